#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"

// Backgrounds and city-screen pieces: 0 the mark on a square two cities share, 3 the combat screen's bottom, 4 the
// mirror, 6 the city screen, 7-9 Buy, Change and OK, 10 the new-building grass panel, 11/12 resources,
// 13 block-out, 14 locked Buy, 15/16 spell arrows, 18 the mirror frame, 24 the red button, 25-27
// lair border and bottoms, 32 the outpost view, 33 the name panel, 34-39 outpost icons, 40-44 small and 88-93
// big resource icons, 94/95 grey bread, 45-58 workers, 59-72 farmers and 74-87 rebels by race,
// 73 black gold. The others are fillers.
namespace {
constexpr uint8_t LAIR_BOX_BODY = 17;  // a near-black grey under the box's light text
constexpr uint8_t LAIR_BOX_EDGE = 12;
// The city screen's buttons stand at row 188 of 200.
constexpr int CITY_BUTTON_HEIGHT = 12;
// The city screen's body, a dark grey.
constexpr uint8_t CITY_BODY = 20;
// The block-out the city screen draws at (260, 149) under the product's description when the city
// produces Trade Goods or Housing, in place of the production's coins (from (262, 151)): in the
// city's own body colour, it blanks the coin area under the whole paragraph, to x 317 and down to
// the row above the buttons (row 188, drawn before it), where a lighter box of 30 x 14 covered only
// the paragraph's top left.
constexpr int BLOCK_OUT_X = 260, BLOCK_OUT_Y = 149;
constexpr int BLOCK_OUT_RIGHT = 317, BLOCK_OUT_BOTTOM = 186;
}  // namespace

void Write_BACKGRND_LBX(const std::string &folder)
{
    std::vector<Bytes> entries(96);
    {
        // Drawn 7 pixels right of and 4 below a 20 x 18 square of the city's map: a yellow bar in a
        // black edge at the square's right edge, on its rows 7 to 10, plain on any terrain. Those rows
        // hold only the blank rows and borders of the marks in the square's corners, and the columns
        // lie right of the terrain letter's place and the ring of terrain around it (Standin_Overland.h),
        // so the bar covers no letter and leaves a pixel of terrain beside it; centred on the square it
        // hid the terrain's letter and the wild game's G.
        constexpr int LEFT = 8, TOP = 3;  // the bar's top-left pixel in the picture: square column 15, row 7
        Standin_Frame shared(13, 7, 0);
        shared.Fill_Rect(LEFT, TOP, 12, 6, 16);
        shared.Fill_Rect(LEFT + 1, TOP + 1, 11, 5, 14);
        entries[0] = Standin_Picture({shared});
        if (STANDIN_TERRAIN_LETTER_X + STANDIN_TERRAIN_LETTER_WIDTH >= 7 + LEFT)
            Standin_Fail("the shared square's mark reaches the terrain letter's place");
    }
    entries[3] = Standin_Picture({Standin_Label(320, 36, 22, 17, "Combat", 15, 4)});
    {
        // The mirror: its word on a darker plate under the wizard's gem (11 to 48 across and down),
        // clear of every line the screen prints on it: the relations right of the gem, the books
        // from row 66, the treasury at row 75 and the fame line at row 96. The lines print white,
        // and the name yellow, over a dark green shadow: on a dark grey body, at 12.9:1 and 6.4:1,
        // where on a mid grey they stood at 3.7:1 and 1.8:1.
        Standin_Frame mirror = Standin_Label(180, 196, 19, 17, "", 15);
        mirror.Put(11, 52, Standin_Label(38, 12, 17, 17, "Mirror", 15, 4));
        entries[4] = Standin_Picture({mirror});
    }
    {
        Standin_Frame city(320, 200, 0);
        city.Fill_Rect(0, 0, 319, 199, CITY_BODY);
        city.Fill_Rect(4, 100, 210, 195, 22);
        // The enchantment lines print in their owner's banner colour, or the pale ink of nobody's,
        // over a deep brown shadow: a dark grey box, just above the shadow, under them and their
        // arrows.
        city.Fill_Rect(136, 48, 212, 94, 19);
        Standin_Print(city, 8, 104, "City", 5, 15);
        city.Fill_Rect(215, 4, 314, 93, 0);  // the map window shows through
        entries[6] = Standin_With_Pale_Nobody_Ink(Standin_Picture({city}));
    }
    entries[7] = Standin_Word_Button(30, CITY_BUTTON_HEIGHT, 46, "Buy", 3, STANDIN_BUTTON_INK);
    entries[8] = Standin_Word_Button(38, CITY_BUTTON_HEIGHT, 46, "Change", 3, STANDIN_BUTTON_INK);
    entries[9] = Standin_Word_Button(30, CITY_BUTTON_HEIGHT, 46, "OK", 3, STANDIN_BUTTON_INK);
    {
        Standin_Frame grass(45, 52, 0);  // the new-building panel: a grass square below a clear top
        grass.Fill_Rect(0, 30, 44, 51, 58);
        grass.Fill_Rect(2, 32, 42, 49, 57);
        entries[10] = Standin_Picture({grass});
    }
    entries[11] = Standin_Thing(10, 10, 10, "+");
    entries[12] = Standin_Thing(10, 10, 12, "!");
    entries[13] = Standin_Picture(
        {Standin_Frame(BLOCK_OUT_RIGHT - BLOCK_OUT_X + 1, BLOCK_OUT_BOTTOM - BLOCK_OUT_Y + 1, CITY_BODY)});
    entries[14] =
        Standin_Picture({Standin_Label(30, CITY_BUTTON_HEIGHT, STANDIN_LOCKED_FACE, 20, "Buy", STANDIN_LOCKED_INK, 3)});
    entries[15] = Standin_Thing(8, 10, 27, "<");
    entries[16] = Standin_Thing(8, 10, 27, ">");
    {
        Standin_Frame mirror(140, 130, 6);  // a frame 12 pixels wide around the audience's portrait
        mirror.Fill_Rect(12, 12, 127, 117, 0);
        Standin_Print(mirror, 52, 120, "Mirror", 1, 15);
        entries[18] = Standin_Picture({mirror});
    }
    // The red button: wide enough for "Dismiss" and "Accept", whose labels are centred 25 pixels in.
    entries[24] = Standin_Word_Button(50, 14, 37, "", 3);
    {
        // The lair box: its top is drawn clipped to the rows the text needs, so it is a whole box of
        // 200 rows with an opaque dark body; a bottom (26 with Yes and No, 27 without) closes it.
        Standin_Frame top(185, 200, LAIR_BOX_BODY);
        top.Fill_Rect(0, 0, 184, 1, LAIR_BOX_EDGE);
        top.Fill_Rect(0, 0, 1, 199, LAIR_BOX_EDGE);
        top.Fill_Rect(183, 0, 184, 199, LAIR_BOX_EDGE);
        entries[25] = Standin_Picture({top});
        for (int entry = 26; entry <= 27; ++entry) {
            Standin_Frame bottom(185, 28, LAIR_BOX_BODY);
            bottom.Fill_Rect(0, 26, 184, 27, LAIR_BOX_EDGE);
            bottom.Fill_Rect(0, 0, 1, 27, LAIR_BOX_EDGE);
            bottom.Fill_Rect(183, 0, 184, 27, LAIR_BOX_EDGE);
            entries[(size_t)entry] = Standin_Picture({bottom});
        }
    }
    {
        Standin_Frame outpost(250, 104, 20);
        outpost.Fill_Rect(4, 28, 245, 44, 22);   // houses
        outpost.Fill_Rect(4, 50, 108, 100, 24);  // garrison
        // The enchantment lines print in their owner's banner colour, or the pale ink of nobody's,
        // over a deep brown shadow: a dark grey box, just above the shadow.
        outpost.Fill_Rect(112, 50, 180, 100, 19);  // enchantments
        outpost.Fill_Rect(184, 28, 245, 100, 21);  // scene
        entries[32] = Standin_With_Pale_Nobody_Ink(Standin_Picture({outpost}));
    }
    {
        // The naming panel and its field: dark greys under the light title and the typed name.
        Standin_Frame name(110, 36, 20);
        name.Fill_Rect(14, 19, 94, 31, 17);  // the name field
        entries[33] = Standin_Picture({name});
    }
    static const char *house_letters[3] = {"A", "B", "C"};  // the three house kinds
    for (int i = 0; i < 3; ++i) {
        entries[(size_t)(34 + i)] = Standin_Thing(12, 12, 14, house_letters[i]);
        entries[(size_t)(37 + i)] = Standin_Thing(12, 12, 8, house_letters[i]);
    }
    static const char *resources[5] = {"F", "P", "G", "M", "R"};  // food, production, gold, power, research
    static const uint8_t resource_colours[5] = {10, 6, 14, 13, 9};
    for (int r = 0; r < 5; ++r) {
        entries[(size_t)(40 + r)] = Standin_Thing(7, 8, resource_colours[r], resources[r]);
        entries[(size_t)(88 + r)] = Standin_Thing(12, 12, resource_colours[r], resources[r]);
    }
    entries[93] = Standin_Thing(12, 12, 14, "G");
    entries[94] = Standin_Thing(7, 8, 8, "F");
    entries[95] = Standin_Thing(12, 12, 8, "F");
    for (int race = 0; race < 14; ++race) {
        uint8_t colour = (uint8_t)(100 + 9 * race);
        entries[(size_t)(45 + race)] = Standin_Thing(9, 12, colour, "W");
        entries[(size_t)(59 + race)] = Standin_Thing(9, 12, colour, "F");
        entries[(size_t)(74 + race)] = Standin_Thing(9, 12, colour, "R");
    }
    entries[73] = Standin_Thing(10, 10, 17, "G");
    for (Bytes &entry : entries)
        if (entry.empty()) entry = Standin_Picture({Standin_Frame(4, 4, 8)});
    Standin_Archive archive{"BACKGRND", {}, {}};
    for (const Bytes &entry : entries) archive.Add(entry);
    Standin_Write_Archive(folder, archive);
}
