#include <algorithm>
#include <utility>
#include <vector>

#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"

// The main screen's pictures: 0 the frame around the map window (the window itself left clear),
// 1-7 the game buttons (Game, Spells, Armies, Cities, Magic, Info, Plane) at y 4, 8-11 Done,
// Patrol, Wait, Build and 12-15 their locked looks, 42/43 Purify and its locked look, 49 Meld,
// 18-23 and 36-38 the movement-mode icons, 24-32 the unit picture backgrounds, 34/35 the summary
// and next-turn backgrounds, 58 the next-turn button, 40/41/47/44 casting pieces, 45/46/48 road
// building pieces, 57 the surveyor's background, 50 the go-to marker, 51-56 medals and weapons,
// 59-64 the small event icons. The others are fillers.
namespace {

// The right-hand panel below the reduced map: the prompts' backgrounds from row 76 down to the
// button area at row 173, which holds the unit action buttons, or a prompt's Cancel and OK.
constexpr int PANEL_WIDTH = 80;
constexpr int PROMPT_HEIGHT = 97;
constexpr uint8_t PANEL_BODY = 22;
// The prompts' words print in a pale yellow: their panels are a dark grey.
constexpr uint8_t PROMPT_BODY = 19;
// The summary window's body, under the incomes and the lasting events' lines: black.
constexpr uint8_t SUMMARY_BODY = 16;
constexpr int BUTTON_AREA_Y = 173;
// Between the unit pictures, whose third row ends at row 164, and the action buttons at row 181.
constexpr int MOVES_STRIP_TOP = 165;
constexpr int MOVES_STRIP_BOTTOM = 175;
constexpr uint8_t BUTTON_BORDER = 27;

// A locked button: its word a mid grey on a dark grey face, 5.4:1, as the greyed names of the
// set-up screens (the grey on the mid grey stood at 1.3:1).
Bytes Locked(int width, int height, const std::string &word)
{
    return Standin_Picture({Standin_Label(width, height, STANDIN_LOCKED_FACE, 20, word, STANDIN_LOCKED_INK, 3)});
}

// A border drawn at the button area's corner (240, 173): a ring one pixel outside each button, the
// rest clear. Buttons are given as their left edge on the screen; all stand at row 181.
Bytes Button_Border(const std::vector<std::pair<int, int>> &buttons)
{
    constexpr int AREA_X = 240, BUTTON_Y = 181, BUTTON_HEIGHT = 14;
    int width = 0;
    for (const auto &[x, w] : buttons) width = std::max(width, x - AREA_X + w + 1);
    Standin_Frame border(width, BUTTON_Y - BUTTON_AREA_Y + BUTTON_HEIGHT + 1, 0);
    for (const auto &[x, w] : buttons) {
        int left = x - AREA_X - 1, right = x - AREA_X + w, top = BUTTON_Y - BUTTON_AREA_Y - 1;
        int bottom = top + BUTTON_HEIGHT + 1;
        border.Fill_Rect(left, top, right, top, BUTTON_BORDER);
        border.Fill_Rect(left, bottom, right, bottom, BUTTON_BORDER);
        border.Fill_Rect(left, top, left, bottom, BUTTON_BORDER);
        border.Fill_Rect(right, top, right, bottom, BUTTON_BORDER);
    }
    return Standin_Picture({border});
}

}  // namespace

void Write_MAIN_LBX(const std::string &folder)
{
    std::vector<Bytes> entries(65);
    Standin_Frame frame(320, 200, 0);
    frame.Fill_Rect(0, 0, 319, 19, 20);      // button bar
    frame.Fill_Rect(240, 20, 319, 199, 22);  // right-hand panel
    frame.Fill_Rect(250, 25, 309, 56, 17);   // reduced map place
    // The moves of the selected stack print raised (white, twice a row apart, over a black shadow
    // at their right) below the unit pictures, from row 167 to 173: on a near-black strip the
    // shadow sinks into it, where on the panel's grey it filled the gaps between the letters and in
    // them.
    frame.Fill_Rect(242, MOVES_STRIP_TOP, 317, MOVES_STRIP_BOTTOM, 17);
    entries[0] = Standin_Picture({frame});
    static const char *game_words[7] = {"Game", "Spells", "Armies", "Cities", "Magic", "Info", "Plane"};
    static const int game_widths[7] = {39, 41, 50, 43, 41, 43, 43};
    for (int b = 0; b < 7; ++b)
        entries[(size_t)(1 + b)] = Standin_Word_Button(game_widths[b], 14, 27, game_words[b], 3, STANDIN_BUTTON_INK);
    // The enemy city view and the outpost view make colour 1 a pale blue and leave it so: the Game
    // button, drawn on every frame of the main screen and the casting prompt, brings the dark blue
    // back before the first frame after them shows.
    entries[1] = Standin_With_Palette(entries[1], STANDIN_CITY_NOBODY_INK, 1);
    // So does the Spells button with the red banner's colour, which the historian makes a light red:
    // the walking icon's white letters stand on it at 6.0:1, on the light red at 3.2:1.
    entries[2] = Standin_With_Palette(entries[2], STANDIN_RED_BANNER_INK, 1);
    static const char *action_words[4] = {"Done", "Patrol", "Wait", "Build"};
    for (int b = 0; b < 4; ++b) {
        entries[(size_t)(8 + b)] = Standin_Word_Button(33, 10, 46, action_words[b], 3, STANDIN_BUTTON_INK);
        entries[(size_t)(12 + b)] = Locked(33, 10, action_words[b]);
    }
    entries[42] = Standin_Word_Button(33, 10, 46, "Purify", 3, STANDIN_BUTTON_INK);
    entries[43] = Locked(33, 10, "Purify");
    entries[49] = Standin_Word_Button(33, 10, 46, "Meld", 3, STANDIN_BUTTON_INK);
    static const char *moves[9] = {"Sa", "Sw", "Mt", "Fo", "Fl", "Pa", "As", "Wi", "Wk"};
    static const int move_entries[9] = {18, 19, 20, 21, 22, 23, 36, 37, 38};
    for (int m = 0; m < 9; ++m)
        entries[(size_t)move_entries[m]] = Standin_Thing(12, 9, (uint8_t)(100 + 3 * m), moves[m]);
    for (int b = 0; b < 9; ++b) entries[(size_t)(24 + b)] = Standin_Picture({Standin_Frame(23, 29, (uint8_t)(24 + b))});
    {
        // The summary window, drawn at (240, 76): its heading at the top, above the incomes the
        // screen prints at rows 101 (gold), 133 (food) and 165 (mana). Centred down the window, it
        // stood between the gold line and the others. Its body is black: a falling income prints in
        // the warning colour 198, a magenta at 5.2:1 there (the red it glows up to at 5.1:1), and
        // the lasting events' lines at 4.6:1 at least (Mana Short, colour 123); on the mid grey they
        // stood at 1.3:1 to 3.1:1. The heading begins at x 266 of the screen, clear of the rods of
        // the turn's event scroll, which opens over the window and reaches x 263: centred, its S
        // began at x 262, under the rods.
        constexpr int SUMMARY_HEADING_X = 266 - 240;
        Standin_Frame summary = Standin_Label(PANEL_WIDTH, PROMPT_HEIGHT, SUMMARY_BODY, 20, "", 15);
        if (SUMMARY_HEADING_X + Standin_Text_Width("Summary", 3) > summary.width - 1)
            Standin_Fail("the summary's heading runs past the window's border");
        Standin_Print(summary, SUMMARY_HEADING_X, 4, "Summary", 3, 15);
        entries[34] = Standin_Picture({summary});
    }
    // The next-turn area says what it is also where the button is not drawn over it.
    entries[35] = Standin_Picture({Standin_Label(80, 27, 22, 20, "Next Turn", 15)});
    entries[58] = Standin_Word_Button(72, 22, 58, "Next Turn", 4, STANDIN_BUTTON_INK);
    // The casting and road prompts print their own words over their backgrounds: the pictures hold
    // none. Cancel stands at x 263 (casting, the surveyor) and 280 (roads), OK at 246.
    constexpr int CANCEL_WIDTH = 32, OK_WIDTH = 30;
    entries[40] = Standin_Picture({Standin_Label(PANEL_WIDTH, PROMPT_HEIGHT, PROMPT_BODY, 20, "", 15)});
    entries[41] = Standin_Word_Button(CANCEL_WIDTH, 14, 46, "Cancel", 3, STANDIN_BUTTON_INK);
    entries[47] = Button_Border({{263, CANCEL_WIDTH}});
    // The blank over the unit action buttons (x 246 to 312, rows 176 to 195) reaches the screen's
    // edges.
    entries[44] = Standin_Picture({Standin_Frame(320 - 242, 200 - BUTTON_AREA_Y, PANEL_BODY)});
    entries[45] = Standin_Picture({Standin_Label(PANEL_WIDTH, PROMPT_HEIGHT, PROMPT_BODY, 20, "", 15)});
    entries[46] = Standin_Word_Button(OK_WIDTH, 14, 46, "OK", 3, STANDIN_BUTTON_INK);
    entries[48] = Button_Border({{246, OK_WIDTH}, {280, CANCEL_WIDTH}});
    // The surveyor's panel, from row 76 down to the next-turn area at row 173: its title and the
    // square's description are printed over it.
    entries[57] = Standin_Picture({Standin_Label(PANEL_WIDTH, PROMPT_HEIGHT, PROMPT_BODY, 20, "", 15)});
    entries[50] = Standin_Thing(8, 8, 14, "");
    // Medals stand four pixels apart: white, gold and red differ by colour only.
    entries[51] = Standin_Picture({Standin_Frame(4, 5, 15)});
    entries[52] = Standin_Picture({Standin_Frame(4, 5, 14)});
    entries[53] = Standin_Picture({Standin_Frame(4, 5, 12)});
    entries[54] = Standin_Thing(9, 9, 9, "M");
    entries[55] = Standin_Thing(9, 9, 7, "Mi");
    entries[56] = Standin_Thing(9, 9, 5, "A");
    for (int e = 0; e < 6; ++e)
        entries[(size_t)(59 + e)] = Standin_Thing(16, 12, (uint8_t)(40 + 6 * e), Standin_Numbered("E", e + 1));
    for (Bytes &entry : entries)
        if (entry.empty()) entry = Standin_Picture({Standin_Frame(4, 4, 8)});
    Standin_Archive archive{"MAIN", {}, {}};
    for (const Bytes &entry : entries) archive.Add(entry);
    Standin_Write_Archive(folder, archive);
}
