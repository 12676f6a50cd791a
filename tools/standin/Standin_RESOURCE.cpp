#include "Standin.h"
#include "Standin_Text.h"

// The boxes' pictures: confirmation top and bottom (0, 1), Yes and No buttons with a pressed
// frame (3, 4), the selection box's borders, rows and scroll pieces (5-37), the warning looks
// (38/39, 49/50) and the notification frames and mascots (40-48, 51-58). The scroll pieces 32
// and 33 are the up and down arrows, shared with the rival wizards' enchantment lists.
namespace {

constexpr int SELECTION_RIGHT_BORDER = 44;

Standin_Frame Framed(int width, int height, uint8_t body, uint8_t border)
{
    Standin_Frame frame(width, height, body);
    frame.Fill_Rect(0, 0, width - 1, 0, border);
    frame.Fill_Rect(0, height - 1, width - 1, height - 1, border);
    frame.Fill_Rect(0, 0, 0, height - 1, border);
    frame.Fill_Rect(width - 1, 0, width - 1, height - 1, border);
    return frame;
}

// White words on a dark body, pressed on a darker one.
Bytes Button(uint8_t body, uint8_t pressed, const char *word)
{
    Standin_Frame up = Standin_Label(62, 14, body, 12, word, 15, 4);
    Standin_Frame down = Standin_Label(62, 14, pressed, 15, word, 15, 4);
    return Standin_Picture({up, down});
}

// The rows of a list, one after another: five dark magentas.
constexpr uint8_t FIRST_ROW_BODY = 192;

// A list row: a dark body under the list's white text, a dark blue one under the pointer, on which
// the pointed row's gold words stand at 5.7:1 (on a dark purple they stood at 4.4:1).
constexpr uint8_t POINTED_ROW_BODY = 146;

Bytes Row(int width, uint8_t body)
{
    return Standin_Picture({Standin_Frame(width, 12, body), Standin_Frame(width, 12, POINTED_ROW_BODY)});
}

constexpr int SCROLL_PIECE = 10;
constexpr uint8_t SCROLL_PIECE_BODY = 25;
constexpr uint8_t SCROLL_ARROW_BODY = 17;  // near-black, under a white arrow
constexpr uint8_t SCROLL_ARROW_INK = 15;

// A white triangle on a near-black square, its point up or down.
Bytes Scroll_Arrow(bool up)
{
    Standin_Frame frame(SCROLL_PIECE, SCROLL_PIECE, SCROLL_ARROW_BODY);
    for (int row = 0; row < 4; ++row) {
        int y = up ? 3 + row : 6 - row;
        frame.Fill_Rect(4 - row, y, 5 + row, y, SCROLL_ARROW_INK);
    }
    return Standin_Picture({frame});
}

// The list's right border: the box is as wide as its texts up to their first tab plus both
// borders, so the texts placed past a tab (the advisors' keys, the tax collector's unrest)
// run on into the border's width; its inner columns are left clear for the rows beneath.
Standin_Frame Right_Border(void)
{
    Standin_Frame frame(SELECTION_RIGHT_BORDER, 200, 0);
    frame.Fill_Rect(SELECTION_RIGHT_BORDER - 8, 0, SELECTION_RIGHT_BORDER - 1, 199, 20);
    return frame;
}

}  // namespace

void Write_RESOURCE_LBX(const std::string &folder)
{
    std::vector<Bytes> entries(59);
    // The question box: a near-black body under the boxes' light text.
    entries[0] = Standin_Picture({Framed(186, 120, 17, 12)});
    entries[1] = Standin_Picture({Framed(186, 30, 17, 12)});
    entries[2] = Standin_Picture({Standin_Frame(8, 8, 27)});
    // An olive and a dark red, each 7.9:1 at least under its white word.
    entries[3] = Button(65, 64, "Yes");
    entries[4] = Button(4, 32, "No");
    entries[5] = Standin_Picture({Standin_Frame(8, 200, 20)});
    entries[6] = Standin_Picture({Standin_Frame(8, 8, 21)});
    entries[7] = Standin_Picture({Framed(320, 18, 17, 20)});
    entries[8] = Standin_Picture({Right_Border()});
    entries[9] = Standin_Picture({Standin_Frame(320, 8, 22)});
    entries[10] = Standin_Picture({Standin_Frame(8, 8, 21)});
    entries[11] = Standin_Picture({Standin_Frame(10, 200, 23)});
    for (int i = 0; i < 5; ++i) {
        entries[12 + i] = Row(300, (uint8_t)(FIRST_ROW_BODY + i));
        entries[17 + i] = Standin_Picture({Standin_Frame(4, 4, 24)});
        entries[22 + i] = Row(SELECTION_RIGHT_BORDER, (uint8_t)(FIRST_ROW_BODY + i));
        entries[27 + i] = Standin_Picture({Standin_Frame(4, 4, 24)});
    }
    entries[32] = Scroll_Arrow(true);
    entries[33] = Scroll_Arrow(false);
    for (int i = 34; i <= 37; ++i)
        entries[(size_t)i] = Standin_Picture({Standin_Frame(SCROLL_PIECE, SCROLL_PIECE, SCROLL_PIECE_BODY)});
    entries[38] = Standin_Picture({Framed(186, 120, 44, 12)});
    entries[39] = Standin_Picture({Framed(186, 30, 44, 12)});
    entries[49] = Standin_Picture({Framed(186, 120, 52, 12)});
    entries[50] = Standin_Picture({Framed(186, 30, 52, 12)});
    // Notification boxes are cut by the text width, so they are wider than any box shown; the
    // mascots are small figures, one colour a realm.
    for (int box : {40, 43, 46, 56}) entries[(size_t)box] = Standin_Picture({Framed(300, 56, (uint8_t)(60 + box), 12)});
    for (int m = 0; m < 5; ++m) {
        Standin_Frame mascot(36, 48, 0);
        mascot.Fill_Ellipse(18, 24, 16, 22, (uint8_t)(130 + 8 * m));
        entries[(size_t)(51 + m)] = Standin_Picture({mascot});
    }
    for (int i = 40; i <= 58; ++i) {
        if (entries[(size_t)i].empty()) entries[(size_t)i] = Standin_Picture({Framed(50, 56, (uint8_t)(60 + i), 12)});
    }
    Standin_Archive archive{"RESOURCE", {}, {}};
    for (const Bytes &entry : entries) archive.Add(entry);
    Standin_Write_Archive(folder, archive);
}
