#include <cctype>
#include <utility>

#include "Animation.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"
#include "world/Unit_Type_Record.h"

// The pictures of the shared graphics caches: unit figures (UNITS1 0-119, UNITS2 0-77, one per
// unit type, coloured by race and marked with the type's initials; heroes H and their number),
// item pictures (ITEMS, ITEMISC), unit-view pieces (UNITVIEW) and ability pictures and the small
// spellbook (SPECIAL, SPECIAL2). They stay small: a cache preset holds all of them, with the city
// scene pictures of their own writer, in one block of about 1 MiB.
namespace {

void Write_Things(const std::string &folder, const std::string &name, int count, int width, int height,
                  const std::string &prefix)
{
    Standin_Archive archive{name, {}, {}};
    for (int i = 0; i < count; ++i)
        archive.Add(
            Standin_Thing(width, height, Standin_Clear_Of_Name_Bands(32 + (i * 7) % 180), prefix + std::to_string(i)));
    Standin_Write_Archive(folder, archive);
}

// The empty item slots' pictures (ITEMISC 19-24), each what its slot takes in a light grey on the
// slot's dark body: a sword (19: a sword, a mace or an axe), a sword and a bow (20), a sword and a
// staff (21), a staff (22), a ring (23: an item that is neither a weapon nor armour) and a shield
// (24: armour).
constexpr int ITEM_SLOT_FIRST = 19;
constexpr int ITEM_SLOTS = 6;
constexpr uint8_t SLOT_BODY = 18;
constexpr uint8_t SLOT_EDGE = 24;
constexpr uint8_t SLOT_MARK = 7;

// A sword standing point up in columns x and x + 1, from its point at row top to its pommel at bottom.
void Slot_Sword(Standin_Frame &slot, int x, int top, int bottom)
{
    slot.Fill_Rect(x, top, x, top, SLOT_MARK);
    slot.Fill_Rect(x, top + 1, x + 1, bottom - 5, SLOT_MARK);
    slot.Fill_Rect(x - 2, bottom - 4, x + 3, bottom - 4, SLOT_MARK);
    slot.Fill_Rect(x, bottom - 3, x + 1, bottom - 1, SLOT_MARK);
    slot.Fill_Rect(x - 1, bottom, x + 2, bottom, SLOT_MARK);
}

// A staff in column x from row top down, an orb at its head.
void Slot_Staff(Standin_Frame &slot, int x, int top)
{
    slot.Fill_Ellipse(x, top + 2, 2, 2, SLOT_MARK);
    slot.Fill_Rect(x, top + 4, x, 14, SLOT_MARK);
}

Standin_Frame Item_Slot_Picture(int entry)
{
    Standin_Frame slot = Standin_Label(16, 16, SLOT_BODY, SLOT_EDGE, "", 15);
    switch (entry - ITEM_SLOT_FIRST) {
    case 0: Slot_Sword(slot, 7, 2, 14); break;
    case 1:
        Slot_Sword(slot, 10, 2, 14);
        for (int y = 2; y <= 13; ++y) {
            const int bulge = y < 5 ? y - 2 : (y > 10 ? 13 - y : 3);
            slot.Fill_Rect(3 + bulge, y, 3 + bulge, y, SLOT_MARK);
        }
        slot.Fill_Rect(3, 2, 3, 13, SLOT_MARK);
        break;
    case 2:
        Slot_Sword(slot, 4, 2, 14);
        Slot_Staff(slot, 11, 1);
        break;
    case 3: Slot_Staff(slot, 7, 1); break;
    case 4:
        slot.Fill_Ellipse(7, 9, 5, 5, SLOT_MARK);
        slot.Fill_Ellipse(7, 9, 3, 3, SLOT_BODY);
        slot.Fill_Rect(6, 2, 8, 3, SLOT_MARK);
        slot.Fill_Rect(7, 1, 7, 1, SLOT_MARK);
        break;
    default:
        slot.Fill_Rect(3, 2, 12, 9, SLOT_MARK);
        for (int y = 10; y <= 14; ++y) slot.Fill_Rect(3 + (y - 9), y, 12 - (y - 9), y, SLOT_MARK);
        slot.Fill_Rect(7, 4, 8, 11, SLOT_BODY);
        slot.Fill_Rect(5, 6, 10, 7, SLOT_BODY);
        break;
    }
    return slot;
}

// The statistics window's page arrows (UNITVIEW 3 up, 4 down): a dark arrow on a pale button. They
// stand at x 204 of the window, left of the button box at 213: nine columns wide.
constexpr int PAGE_ARROW_WIDTH = 9;
constexpr int PAGE_ARROW_HEIGHT = 12;

Standin_Frame Page_Arrow(bool up)
{
    Standin_Frame arrow = Standin_Label(PAGE_ARROW_WIDTH, PAGE_ARROW_HEIGHT, 46, 1, "", 15);
    const int middle = PAGE_ARROW_WIDTH / 2;
    // The head clear of the border (one that reached it read as a 4), on a thin shaft.
    for (int row = 0; row < 3; ++row) {
        const int y = up ? 2 + row : PAGE_ARROW_HEIGHT - 3 - row;
        arrow.Fill_Rect(middle - row, y, middle + row, y, 1);
    }
    arrow.Fill_Rect(middle, up ? 5 : 3, middle, up ? 8 : 6, 1);
    return arrow;
}

}  // namespace

std::string Standin_Unit_Letters(int type)
{
    if (type < NUM_HERO_TYPES) return Standin_Numbered("H", type);
    const char *name = _unit_type_names[type];
    std::string letters;
    for (const char *c = name; *c != '\0' && letters.size() < 2; ++c) {
        if (std::isalpha((unsigned char)*c) && (c == name || *(c - 1) == ' ')) letters.push_back(*c);
    }
    if (letters.size() < 2 && name[0] != '\0' && name[1] != '\0') letters = std::string(name, 2);
    return letters;
}

void Write_UNITS_LBX(const std::string &folder)
{
    Standin_Archive first{"UNITS1", {}, {}};
    Standin_Archive second{"UNITS2", {}, {}};
    for (int type = 0; type < NUM_UNIT_TYPES; ++type) {
        uint8_t colour = (uint8_t)(type < NUM_HERO_TYPES ? 58 : 32 + (_unit_type_table[type].race * 11) % 180);
        Standin_Frame figure(18, 16, 0);
        figure.Fill_Ellipse(9, 8, 8, 7, colour);
        figure.Fill_Rect(4, 14, 13, 15, 215);  // the owner's banner colour
        // In the ink that stands out on the figure: white on the heroes' pale peach stood at 1.6:1.
        Standin_Print_Centred(figure, Standin_Unit_Letters(type), 2, Standin_Ink_On(colour));
        (type < 120 ? first : second).Add(Standin_Picture({figure}));
    }
    Standin_Write_Archive(folder, first);
    Standin_Write_Archive(folder, second);
}

void Write_ITEMS_LBX(const std::string &folder)
{
    Write_Things(folder, "ITEMS", 116, 16, 16, "");
    Standin_Archive misc{"ITEMISC", {}, {}};
    for (int i = 0; i < 36; ++i) {
        if (i == 25) {
            // The item view: a dark body under the light name and power lines (a word of its own
            // would sit among the lines), framed in a mid grey apart from the dark panels it opens on.
            misc.Add(Standin_Picture({Standin_Label(160, 80, 18, 24, "", 15, 4)}));
        } else if (i == 26) {
            misc.Add(Standin_Thing(5, 5, 15, ""));
        } else if (i >= ITEM_SLOT_FIRST && i < ITEM_SLOT_FIRST + ITEM_SLOTS) {
            misc.Add(Standin_Picture({Item_Slot_Picture(i)}));
        } else {
            misc.Add(Standin_Thing(16, 16, Standin_Clear_Of_Name_Bands(60 + 3 * i), Standin_Numbered("i", i)));
        }
    }
    Standin_Write_Archive(folder, misc);
}

namespace {

// The production screen's list tabs: a dark grey for the buildings, a dark blue for the units.
constexpr uint8_t BUILDING_TAB = 19;
constexpr uint8_t UNIT_TAB = 144;
// The unit list's body and frame (its background and bottom strip): black in a mid grey.
constexpr uint8_t UNIT_LIST_BODY = 16;
constexpr uint8_t UNIT_LIST_FRAME = 22;
// The water a ship's figures float on in the statistics window and a city's product box: a deep
// blue, which the screens draw with the figures' corner 5 columns right of and 21 rows above its own.
constexpr int UNITVIEW_UNIT_WATER = 34;
constexpr uint8_t UNIT_WATER = 148;
// The frame round a hero's portrait in the statistics window, drawn over the portrait one pixel up
// and to the left of it: a line round the portrait's 32 x 30 pixels, open inside, so that the
// portrait's own label reads whole.
constexpr int UNITVIEW_PORTRAIT_BORDER = 33;
constexpr int PORTRAIT_WIDTH = 32, PORTRAIT_HEIGHT = 30;
constexpr uint8_t PORTRAIT_BORDER_LINE = 17;

Bytes Portrait_Border()
{
    Standin_Frame frame(PORTRAIT_WIDTH + 2, PORTRAIT_HEIGHT + 2, PORTRAIT_BORDER_LINE);
    frame.Fill_Rect(1, 1, PORTRAIT_WIDTH, PORTRAIT_HEIGHT, 0);
    return Standin_Picture({frame});
}

// The production screen's panel, with the screen's colours: the built-in ones from colour 1 on, but
// those of the lists' names. The screen prints a name in colour 1 over a shadow in colour 244, and
// the chosen one in colour 255 over a shadow in colour 248: built-in, a dark blue over a green, and
// a dark brown over a light tan, at 1.6:1 to 3.3:1 on the tabs' mid greys. Colour 1 is the pale blue
// the city screen leaves (the city list leaves the dark blue), the chosen name a pale gold, and both
// shadows near-black.
Bytes Production_Panel()
{
    static const uint8_t shadow[3] = {2, 2, 2}, chosen[3] = {63, 59, 40};
    Bytes panel = Standin_With_Palette(Standin_Picture({Standin_Label(166, 200, 16, 17, "", 15, 4)}), 1, 255);
    Standin_Set_Palette_Colour(panel, STANDIN_CITY_NOBODY_INK, standin_city_nobody_ink);
    Standin_Set_Palette_Colour(panel, 244, shadow);
    Standin_Set_Palette_Colour(panel, 248, shadow);
    Standin_Set_Palette_Colour(panel, 255, chosen);
    return panel;
}

}  // namespace

void Write_UNITVIEW_LBX(const std::string &folder)
{
    Standin_Archive archive{"UNITVIEW", {}, {}};
    for (int entry = 0; entry < 50; ++entry) {
        if (entry == 0) {
            // The production screen's panel fills the screen between its two lists, the buttons'
            // row included. The screen takes its palette, as the statistics window takes entry 1's.
            archive.Add(Production_Panel());
        } else if (entry == 1) {
            // The statistics window, the button background overlapping its right edge 133 rows
            // down. The hire window shows them from row 17, so that both end on the screen's last row.
            archive.Add(Standin_With_Palette(Standin_Picture({Standin_Label(218, 183, 16, 17, "", 15, 4)}), 244, 12));
        } else if (entry == 2) {
            archive.Add(Standin_Picture({Standin_Label(68, 50, 24, 17, "", 15)}));
        } else if (entry == 28) {
            // The unit list: tall enough for nine rows, cut at the window's bottom edge. Its heading
            // prints in the owner's banner colour, and its rows in pale inks, over a black body in a
            // grey frame: the green banner's heading at 6.4:1, the blue's 6.2:1, the red's 4.7:1,
            // the brown neutral's 5.0:1; no body lifts the purple banner's (colour 43, 4.3:1 on
            // black) higher.
            archive.Add(Standin_With_Palette(
                Standin_Picture({Standin_Label(238, 200, UNIT_LIST_BODY, UNIT_LIST_FRAME, "Units", 15, 4)}), 244, 12));
        } else if (entry == 31 || entry == 32) {
            // The production screen's list tabs: buildings on the left, units on the right, dark
            // under the light names (see Production_Panel).
            archive.Add(Standin_Picture({Standin_Label(74, 11, entry == 31 ? BUILDING_TAB : UNIT_TAB, 17, "", 15)}));
        } else if (entry == 3 || entry == 4) {
            archive.Add(Standin_Picture({Page_Arrow(entry == 3)}));
        } else if (entry == UNITVIEW_PORTRAIT_BORDER) {
            archive.Add(Portrait_Border());
        } else if (entry == UNITVIEW_UNIT_WATER) {
            archive.Add(Standin_Unit_Ground(UNIT_WATER, 5, -21));
        } else if (entry == 29) {
            archive.Add(Standin_Picture({Standin_Label(238, 5, UNIT_LIST_BODY, UNIT_LIST_FRAME, "", 15)}));
        } else if ((entry >= 13 && entry <= 27) || entry >= 35) {
            std::string letter(1, (char)('a' + entry % 26));
            archive.Add(Standin_Thing(9, 9, (uint8_t)(entry >= 35 ? 14 : 27), letter));
        } else {
            archive.Add(Standin_Thing(20, 14, (uint8_t)(40 + entry), std::to_string(entry)));
        }
    }
    Standin_Write_Archive(folder, archive);
}

void Write_SPECIAL_LBX(const std::string &folder)
{
    constexpr uint8_t BOOK_PAGE = 224;  // the darkest earth tone
    Write_Things(folder, "SPECIAL", 111, 18, 16, "");
    Standin_Archive second{"SPECIAL2", {}, {}};
    // The small spellbook: the open book (34) with a palette block, the page-turn corners (35, 36),
    // the realm symbols in realm order (37-42, 5 x 5 in the realm's colour with a dark dot) and the
    // blank page (43).
    static const uint8_t realm_colours[6] = {216, 172, 123, 15, 46, 201};
    for (int entry = 0; entry < 44; ++entry) {
        if (entry == 34) {
            Standin_Frame book(288, 180, 0);
            book.Fill_Rect(0, 0, 287, 179, 130);
            book.Fill_Rect(12, 16, 141, 175, BOOK_PAGE);  // dark pages under the light spell names
            book.Fill_Rect(146, 16, 275, 175, BOOK_PAGE);
            book.Fill_Rect(142, 16, 145, 175, 94);
            second.Add(Standin_With_Palette(Standin_Packed_Picture({book}), 0, 224));
        } else if (entry == 35 || entry == 36) {
            second.Add(Standin_Thing(16, 16, 130, entry == 35 ? "<" : ">"));
        } else if (entry >= 37 && entry <= 42) {
            Standin_Frame symbol(5, 5, realm_colours[entry - 37]);
            symbol.Fill_Rect(2, 2, 2, 2, 1);
            second.Add(Standin_Picture({symbol}));
        } else if (entry == 43) {
            second.Add(Standin_Picture({Standin_Frame(122, 132, BOOK_PAGE)}));
        } else {
            second.Add(
                Standin_Thing(18, 16, Standin_Clear_Of_Name_Bands(40 + 4 * entry), Standin_Numbered("s", entry)));
        }
    }
    Standin_Write_Archive(folder, second);
}

void Write_PORTRAIT_LBX(const std::string &folder)
{
    Standin_Archive archive{"PORTRAIT", {}, {}};
    for (int entry = 0; entry < NUM_HERO_TYPES; ++entry) {
        const uint8_t body = Standin_Body_Under_White(60 + 5 * entry);
        archive.Add(Standin_Picture(
            {Standin_Label(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, body, 17, Standin_Numbered("P", entry), 15, 1)}));
    }
    Standin_Write_Archive(folder, archive);
}

// The picture with a palette block of its own: colours first..first+count-1 as the built-in
// palette holds them, so showing it changes no colour the other pictures use.
Bytes Standin_With_Palette(Bytes picture, int first, int count)
{
    Bytes palette = Standin_Builtin_Palette();
    size_t info = picture.size();
    size_t data = info + FLIC_PALETTE_FRAME_ENTRIES;
    if (data + 3 * (size_t)count > 0xFFFF) Standin_Fail("picture too large for a palette block");
    picture.resize(data, 0);
    LE_Put_U16(picture.data() + FLIC_PALETTE_INFO, (uint16_t)info);
    LE_Put_U16(picture.data() + info + FLIC_PALETTE_DATA, (uint16_t)data);
    LE_Put_U16(picture.data() + info + FLIC_PALETTE_FIRST, (uint16_t)first);
    LE_Put_U16(picture.data() + info + FLIC_PALETTE_COUNT, (uint16_t)count);
    picture.insert(picture.end(), palette.begin() + 3 * first, palette.begin() + 3 * (first + count));
    return picture;
}

void Standin_Set_Palette_Colour(Bytes &picture, int index, const uint8_t rgb[3])
{
    const size_t info = LE_U16(picture.data() + FLIC_PALETTE_INFO);
    if (info == 0) Standin_Fail("a colour set in a picture without colours of its own");
    const size_t data = LE_U16(picture.data() + info + FLIC_PALETTE_DATA);
    const int first = LE_U16(picture.data() + info + FLIC_PALETTE_FIRST);
    const int count = LE_U16(picture.data() + info + FLIC_PALETTE_COUNT);
    if (index < first || index >= first + count)
        Standin_Fail(Standin_Numbered("no colour ", index) + " in a picture's colours");
    for (int c = 0; c < 3; ++c) picture[data + 3 * (size_t)(index - first) + (size_t)c] = rgb[c];
}

Bytes Standin_With_Pale_Nobody_Ink(Bytes picture)
{
    static_assert(STANDIN_CITY_NOBODY_INK < STANDIN_NOBODY_INK);
    picture = Standin_With_Palette(std::move(picture), STANDIN_CITY_NOBODY_INK,
                                   STANDIN_NOBODY_INK - STANDIN_CITY_NOBODY_INK + 1);
    Standin_Set_Palette_Colour(picture, STANDIN_CITY_NOBODY_INK, standin_city_nobody_ink);
    return picture;
}
