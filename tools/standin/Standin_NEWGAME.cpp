#include "Standin.h"
#include "Standin_Text.h"
#include "overland/Unit_Figure.h"

// The new-game screens: 0 the background, 1 the options overlay, 2 OK, 3 Quit, 4-7 the option
// buttons, 8 blank, 9-23 the name buttons (Custom last), 24-38 books (three a realm: Life,
// Sorcery, Nature, Death, Chaos), 39 the wizard list overlay, 40 the name panel, 41 the picks
// background, 42 OK, 43 OK greyed, 44-45 the warning box halves, 46 the banners, 47 the spell
// overlay, 48-50 the spell box frames, 51 the spell pages' corner panel, 52 the selection marker,
// 53 the map-building panel, 54 the race overlay, 55 the race panel. Overlays are mostly
// see-through, so that a screen's pictures fit its scratch block together.
namespace {

// The ink of the Nature spell page's title, and the pale blue the spell pages give it.
constexpr int NATURE_TITLE_INK = 216;
constexpr uint8_t nature_title_ink[3] = {44, 50, 63};

// The picks and race screens print a name that cannot be chosen in colour 20 over a shadow in
// colour 31, a pixel right and down, as every name of the set-up screens: the built-in dark grey
// (64) under a mid grey (136), at 1.6:1 on the screens' dark grey (32), its shadow lighter than its
// letters. Their pictures make it a light grey at 5.1:1, dimmer than the names that can be chosen
// (7.8:1); the background of the other set-up screens carries the built-in dark grey back. Every
// set-up screen makes the shadow near-black: the mid grey, lighter than the portrait's frame (48)
// under the wizard's name, ran into the letters of that name and of the retort line below, so that
// they read as other words. The portrait's frame is colour 19, which keeps its dark grey on every
// screen.
constexpr int GREYED_INK = 20;
constexpr int NAME_SHADOW = 31;
constexpr uint8_t PORTRAIT_FRAME = 19;
constexpr uint8_t greyed_ink[3] = {36, 36, 36};
constexpr uint8_t name_shadow[3] = {4, 4, 4};
// The ink of a chosen retort or spell on the picks and spell picks screens.
constexpr int CHOSEN_INK = 198;
constexpr uint8_t chosen_ink[3] = {63, 21, 63};

// The picture carrying colours 20 to 31: the built-in ones but the near-black shadow, and with
// greyed_light the light grey of the names that cannot be chosen.
Bytes With_Name_Colours(Bytes picture, bool greyed_light)
{
    picture = Standin_With_Palette(std::move(picture), GREYED_INK, NAME_SHADOW - GREYED_INK + 1);
    if (greyed_light) Standin_Set_Palette_Colour(picture, GREYED_INK, greyed_ink);
    Standin_Set_Palette_Colour(picture, NAME_SHADOW, name_shadow);
    return picture;
}

// The darkest shade (0 of 16) of hue ramp h of palette 0 that carries no banner colour: surfaces under
// text are dark, so that the light font colours stand out.
uint8_t Dark(int h)
{
    static const int hues[8] = {0, 2, 3, 5, 6, 7, 9, 10};
    return (uint8_t)(32 + 16 * hues[h % 8]);
}

}  // namespace

void Write_NEWGAME_LBX(const std::string &folder)
{
    Standin_Archive archive{"NEWGAME", {}, {}};
    auto label = [](int width, int height, uint8_t body, const char *word, int style = 1) {
        return Standin_Picture({Standin_Label(width, height, body, 15, word, 15, style)});
    };
    auto outline = [](int width, int height, uint8_t colour) {
        Standin_Frame frame(width, height, 0);
        frame.Fill_Rect(0, 0, width - 1, 0, colour);
        frame.Fill_Rect(0, height - 1, width - 1, height - 1, colour);
        frame.Fill_Rect(0, 0, 0, height - 1, colour);
        frame.Fill_Rect(width - 1, 0, width - 1, height - 1, colour);
        return frame;
    };

    Standin_Frame background(320, 200, 18);
    // The portrait's frame, centred on x 77 as the name is, and the shelf board.
    background.Fill_Rect(18, 4, 136, 132, PORTRAIT_FRAME);
    background.Fill_Rect(30, 150, 130, 156, 26);
    archive.Add(With_Name_Colours(Standin_Packed_Picture({background}), false));  // 0

    Standin_Frame options = outline(155, 200, 40);
    Standin_Print(options, 8, 40, "Difficulty", 1, 15);
    Standin_Print(options, 8, 67, "Opponents", 1, 15);
    Standin_Print(options, 8, 94, "Land Size", 1, 15);
    Standin_Print(options, 8, 121, "Magic", 1, 15);
    archive.Add(Standin_Picture({options}));      // 1
    archive.Add(label(60, 14, Dark(0), "OK"));    // 2
    archive.Add(label(60, 14, Dark(6), "Quit"));  // 3
    // 4-7: the option buttons, whose words the screen prints over their middles: they carry none,
    // where a letter of their own showed in bits around those words.
    for (int i = 0; i < 4; ++i) archive.Add(label(63, 14, Dark(1 + i), ""));
    archive.Add(Standin_Picture({Standin_Frame(4, 4, 9)}));  // 8

    for (int preset = 0; preset < 15; ++preset) {
        Standin_Frame button(68, 15, (uint8_t)(Dark(preset) + 7));
        button.Fill_Rect(1, 1, 66, 13, Dark(preset));
        archive.Add(Standin_Picture({button}));  // 9-23
    }

    // Books: a realm colour, the variant as the height of the spine band.
    const uint8_t realm_colours[5] = {13, 172, 216, 114, 201};  // Life, Sorcery, Nature, Death, Chaos
    for (int realm = 0; realm < 5; ++realm) {
        for (int variant = 0; variant < 3; ++variant) {
            Standin_Frame book(7, 18, realm_colours[realm]);
            book.Fill_Rect(1, 3 + 3 * variant, 5, 4 + 3 * variant, 15);
            archive.Add(Standin_Picture({book}));  // 24-38
        }
    }

    archive.Add(Standin_Picture({outline(155, 183, 41)}));  // 39
    Standin_Frame name_panel = outline(130, 40, 42);
    Standin_Print(name_panel, 6, 4, "Name", 1, 15);
    archive.Add(Standin_Picture({name_panel}));  // 40

    // The realms' shelves, one a slider's field (x 190, 96 wide and 22 high), each named at its
    // left and ending a few pixels short of it.
    Standin_Frame picks(320, 200, 18);
    picks.Fill_Rect(18, 4, 136, 132, PORTRAIT_FRAME);
    constexpr int SHELF_X = 190, SHELF_LABEL_GAP = 3;
    const char *realm_rows[5] = {"Life", "Death", "Chaos", "Nature", "Sorcery"};
    for (int i = 0; i < 5; ++i) {
        picks.Fill_Rect(SHELF_X, 47 + 26 * i, SHELF_X + 96, 69 + 26 * i, 21);
        Standin_Print(picks, SHELF_X - SHELF_LABEL_GAP - Standin_Text_Width(realm_rows[i], 0), 52 + 26 * i,
                      realm_rows[i], 0, 15);
    }
    archive.Add(With_Name_Colours(Standin_Packed_Picture({picks}), true));  // 41
    // OK is drawn at (252, 182), or a pixel lower and to the right while held, inside the black
    // field of 251..282 x 181..196.
    constexpr int OK_WIDTH = 30, OK_HEIGHT = 14;
    archive.Add(label(OK_WIDTH, OK_HEIGHT, Dark(0), "OK"));  // 42
    archive.Add(label(OK_WIDTH, OK_HEIGHT, 8, "OK"));        // 43
    archive.Add(label(186, 30, Dark(7), "", 1));             // 44
    archive.Add(label(186, 12, Dark(7), "", 1));             // 45

    Standin_Frame banners(162, 200, 0);
    // The bands give banners 1, 0, 3, 2, 4 from the top; each flag shows the colour that banner's
    // units and cities get on the map.
    const int band_banners[5] = {1, 0, 3, 2, 4};
    const int band_middles[5] = {38, 74, 111, 145, 181};
    for (int band = 0; band < 5; ++band) {
        int y = band_middles[band];
        banners.Fill_Rect(60, y - 10, 61, y + 10, 15);  // pole
        banners.Fill_Rect(62, y - 10, 100, y + 2, COL_Banners[band_banners[band]][2]);
    }
    archive.Add(Standin_Picture({banners}));  // 46
    // 47: the spell overlay lies under the boxes' right halves, so it draws no line of its own. It
    // carries the colour of the Nature page's title (216, the blue banner's mark on the reduced map):
    // a pale blue. The built-in blue, as light as the built-in mid grey of the shadow under the
    // title (31), closed the title's letters and their shadow into one blot.
    {
        Bytes overlay = Standin_With_Palette(Standin_Picture({Standin_Frame(139, 160, 0)}), NATURE_TITLE_INK, 1);
        Standin_Set_Palette_Colour(overlay, NATURE_TITLE_INK, nature_title_ink);
        archive.Add(overlay);  // 47
    }
    // 48-50: the spell boxes, drawn at rows 37, 88 and 139 around five lines 7 rows apart from two
    // rows below the top. The last line's shadow ends at the box's row 35 (36 under a descender):
    // the foot, at row 38, stands clear of both, where at row 36 the shadow of a descender lay on it.
    for (int box = 0; box < 3; ++box) archive.Add(Standin_Picture({outline(150, 39, (uint8_t)(44 + box))}));
    {
        // 51: the panel of the spell pages' bottom right corner, drawn at (196, 180) under the picks
        // left and OK's black field: a dark body to the screen's edges under the light words.
        Standin_Frame panel = outline(320 - 196, 200 - 180, 47);
        panel.Fill_Rect(1, 1, panel.width - 2, panel.height - 2, Dark(7));
        archive.Add(Standin_Picture({panel}));  // 51
    }
    {
        // 52: the mark before a chosen retort or spell, drawn in colour 198, the ink of the chosen
        // name beside it. The built-in magenta stands at 4.1:1 on the screens' dark grey; the mark,
        // drawn before the name whenever one is chosen, makes it a light magenta at 6.1:1.
        Bytes marker = Standin_With_Palette(Standin_Picture({Standin_Frame(5, 5, CHOSEN_INK)}), CHOSEN_INK, 1);
        Standin_Set_Palette_Colour(marker, CHOSEN_INK, chosen_ink);
        archive.Add(marker);  // 52
    }
    Standin_Frame map_panel = outline(170, 40, 15);
    map_panel.Fill_Rect(1, 1, 168, 38, 24);
    map_panel.Fill_Rect(14, 21, 151, 28, 0);
    archive.Add(Standin_Picture({map_panel}));              // 53
    archive.Add(Standin_Picture({outline(156, 180, 48)}));  // 54
    {
        // Drawn at (208, 34), after the background and the overlay: one outline around the
        // Duravavan rows and one around the Dudazan rows, the Dudazan heading (row 134) standing
        // between them as the Duravavan one stands above. The last Dudazan name's shadow reaches
        // row 192: the outline's foot is at row 195, two rows below it as below the last Duravavan
        // name, where at row 193 the shadow lay against it.
        Standin_Frame race_panel(70, 162, 0);
        race_panel.Put(0, 0, outline(70, 93, 49));
        race_panel.Put(0, 111, outline(70, 51, 49));
        archive.Add(With_Name_Colours(Standin_Picture({race_panel}), true));  // 55
    }
    Standin_Write_Archive(folder, archive);
}
