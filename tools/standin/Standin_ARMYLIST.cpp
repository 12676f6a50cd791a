#include "Standin.h"
#include "Standin_Text.h"
#include "heroes/Item_Rules.h"

// The army list and the items window: 0 the army list background, 1/2 the up and down arrows
// (two frames each: usable, then greyed; 1 carries the list's colours), 3 the Items button, 4 the
// OK button, 5 the items window background (with colours of its own), 6 a hero's portrait frame,
// 7 the Alchemy button and 8 the items window's OK button.
namespace {

// A usable arrow's letter is black on its pale face (17.4:1), as the buttons' words; a greyed one's
// a mid grey on a dark grey (5.4:1), as a locked button's. White on the pale face stood at 1.2:1,
// the dark blue on near-black at 1.4:1.
constexpr uint8_t ARROW_BODY = 46;

Bytes Arrow(const std::string &letter)
{
    Standin_Frame usable = Standin_Label(9, 10, ARROW_BODY, 15, letter, STANDIN_BUTTON_INK, 0);
    Standin_Frame greyed = Standin_Label(9, 10, STANDIN_LOCKED_FACE, 1, letter, STANDIN_LOCKED_INK, 0);
    return Standin_Picture({usable, greyed});
}

// The items window's anvil, where an item is dropped to be destroyed: the screen's field for it
// lies from (9, 155) to (48, 189) of the window, and an item dropped there shows from (18, 160),
// its name below it. A light steel anvil (face, horn to the right, waist and two feet) fills most of
// a near-black plate there, at 11.4:1, on the window's mid grey body. The name's near-white letters
// print from row 179 of the window, over the foot and the base: from the row above them down the
// anvil is a mid grey, under which they stand at 5.6:1 (on the light steel at 1.6:1), still apart
// from the plate at 3.2:1.
constexpr int ANVIL_LEFT = 9, ANVIL_TOP = 155, ANVIL_RIGHT = 48, ANVIL_BOTTOM = 189;
constexpr int ANVIL_NAME_TOP = 179;
constexpr uint8_t ANVIL_PLATE = 17;
constexpr uint8_t ANVIL_STEEL = 28;
constexpr uint8_t ANVIL_BASE = 22;

void Draw_Anvil(Standin_Frame &window)
{
    const int x = ANVIL_LEFT, y = ANVIL_TOP;  // the field's corner
    window.Fill_Rect(x, y, ANVIL_RIGHT, ANVIL_BOTTOM, ANVIL_PLATE);
    window.Fill_Rect(x + 5, y + 3, x + 30, y + 10, ANVIL_STEEL);  // the face
    // The horn: its top level with the face's, its underside rising to the tip.
    static const int horn_bottoms[8] = {9, 8, 7, 6, 5, 4, 4, 3};
    for (int column = 0; column < 8; ++column)
        window.Fill_Rect(x + 31 + column, y + 3, x + 31 + column, y + horn_bottoms[column], ANVIL_STEEL);
    window.Fill_Rect(x + 8, y + 11, x + 27, y + 11, ANVIL_STEEL);  // the waist, narrowing below the face
    window.Fill_Rect(x + 10, y + 12, x + 25, y + 12, ANVIL_STEEL);
    window.Fill_Rect(x + 11, y + 13, x + 24, y + 20, ANVIL_STEEL);
    for (int row = 0; row < 4; ++row)  // the foot, widening to the base
        window.Fill_Rect(x + 9 - 2 * row + (row == 3), y + 21 + row, x + 26 + 2 * row - (row == 3), y + 21 + row,
                         ANVIL_STEEL);
    window.Fill_Rect(x + 3, y + 25, x + 32, y + 31, ANVIL_STEEL);
    window.Fill_Rect(x + 13, y + 28, x + 22, y + 31, ANVIL_PLATE);  // the arch between the feet
    for (int row = ANVIL_NAME_TOP - 1; row <= ANVIL_BOTTOM; ++row)
        for (int column = ANVIL_LEFT; column <= ANVIL_RIGHT; ++column) {
            uint8_t &pixel = window.pixels[(size_t)(row * window.width + column)];
            if (pixel == ANVIL_STEEL) pixel = ANVIL_BASE;
        }
}

// The vault's places, where the screen draws the wizard's spare items from (52, 170) of the window,
// 21 columns apart: dark wells of the anvil's plate, framed in the anvil's base grey, so that a
// player sees where an item can be laid down. An item's name on the anvil is centred on column 30
// and may be wider than the anvil's plate: under the name's rows the plate's dark runs on from the
// window's left edge to the wells, so that a name as wide as the room to that edge (60 columns)
// reads on the dark (17.9:1) or the frames' grey (5.6:1), never on the window's mid grey (4.4:1).
constexpr int VAULT_LEFT = 52, VAULT_TOP = 170, VAULT_STEP = 21, VAULT_PLACE_WIDTH = 20, VAULT_BOTTOM = 189;
constexpr int ANVIL_NAME_BOTTOM = 189;

void Draw_Vault(Standin_Frame &window)
{
    const int right = VAULT_LEFT + (NUM_VAULT_PLACES - 1) * VAULT_STEP + VAULT_PLACE_WIDTH;
    window.Fill_Rect(VAULT_LEFT - 1, VAULT_TOP - 1, right, VAULT_BOTTOM + 1, ANVIL_BASE);
    for (int place = 0; place < NUM_VAULT_PLACES; ++place) {
        const int x = VAULT_LEFT + place * VAULT_STEP;
        window.Fill_Rect(x, VAULT_TOP, x + VAULT_PLACE_WIDTH - 1, VAULT_BOTTOM, ANVIL_PLATE);
    }
    window.Fill_Rect(0, ANVIL_NAME_TOP - 1, ANVIL_LEFT - 1, ANVIL_NAME_BOTTOM, ANVIL_PLATE);
    window.Fill_Rect(ANVIL_RIGHT + 1, ANVIL_NAME_TOP - 1, VAULT_LEFT - 2, ANVIL_NAME_BOTTOM, ANVIL_PLATE);
}

}  // namespace

void Write_ARMYLIST_LBX(const std::string &folder)
{
    Standin_Archive archive{"ARMYLIST", {}, {}};
    {
        Standin_Frame list(320, 200, 20);
        list.Fill_Rect(76, 23, 242, 156, 18);  // the rows
        list.Fill_Rect(12, 5, 44, 157, 22);    // the hero portraits, left and right
        list.Fill_Rect(277, 5, 309, 157, 22);
        // The upkeep rows: gold, mana and food, each number centred on x 45 with its mark after it.
        static const char *const upkeep_marks[3] = {"gold", "mana", "food"};
        static const uint8_t upkeep_inks[3] = {14, 188, 10};  // yellow, lavender, green
        static const int upkeep_rows[3] = {173, 183, 192};
        for (int row = 0; row < 3; ++row)
            Standin_Print(list, 56, upkeep_rows[row], upkeep_marks[row], 1, upkeep_inks[row]);
        archive.Add(Standin_Packed_Picture({list}));
    }
    {
        Bytes up = Standin_With_Palette(Arrow("U"), 0, 224);
        Standin_Set_Palette_Colour(up, STANDIN_NOBODY_INK, standin_list_nobody_ink);
        archive.Add(up);
    }
    archive.Add(Arrow("D"));
    archive.Add(Standin_Word_Button(40, 16, 46, "Items"));
    archive.Add(Standin_Word_Button(40, 14, 46, "OK"));
    {
        Standin_Frame window(284, 196, 23);
        window.Fill_Rect(8, 8, 275, 150, 18);  // the heroes' panels
        // The window's heading, white on a tab of the panels' dark grey above them (15.9:1; on the
        // window's mid grey it stood at 4.5:1), clear of the anvil's corner.
        const int heading_width = Standin_Text_Width("Items", 4);
        const int heading_x = (window.width - heading_width) / 2;
        window.Fill_Rect(heading_x - 4, 0, heading_x + heading_width + 3, 7, 18);
        Standin_Print(window, heading_x, 1, "Items", 4, 15);
        Draw_Anvil(window);
        Draw_Vault(window);
        archive.Add(Standin_With_Palette(Standin_Packed_Picture({window}), 0, 224));
    }
    {
        Standin_Frame frame(34, 34, 17);
        frame.Fill_Rect(1, 1, 32, 32, 0);
        archive.Add(Standin_Picture({frame}));
    }
    archive.Add(Standin_Word_Button(60, 18, 60, "Alchemy"));
    archive.Add(Standin_Word_Button(60, 18, 46, "OK"));
    Standin_Write_Archive(folder, archive);
}
