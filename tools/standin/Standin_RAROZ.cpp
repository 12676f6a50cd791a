#include <cstdlib>

#include "Standin.h"
#include "Standin_Text.h"

// The magic screen: 0 the screen (with colours of its own), 1-5 fillers, 6 the grey gem, 7-12 the
// staves empty and full (mana blue, research green, skill red), 13/14 the Alchemy and OK buttons,
// 15-17 the locks, 18-32 fillers, 33-50 the mirror's books (three per realm), 51 the broken gem, 52 the alchemy pop-up,
// 53/54 its Cancel and OK, 55/56 the arrows, 57 the bar, 58 the star, 59 the mana-to-gold words, 60-74 the treaty
// icons (three per banner: W for a wizard pact, A alliance, X war).
namespace {

Bytes Stave(uint8_t body, const std::string &letter, bool full)
{
    Standin_Frame frame(full ? 5 : 11, full ? 50 : 70, full ? body : 18);
    if (!full) frame.Fill_Rect(3, 0, 7, 69, 20);
    Standin_Print(frame, full ? 0 : 2, 2, letter, 1, 15);
    return Standin_Picture({frame});
}

// Where the alchemy pop-up says which way the conversion goes: the mana-to-gold picture's place
// relative to the pop-up's corner, on the pop-up's body, as wide as the body between its rims.
constexpr int ALCHEMY_TITLE_X = 7, ALCHEMY_TITLE_Y = 10, ALCHEMY_TITLE_WIDTH = 141, ALCHEMY_TITLE_HEIGHT = 12;

Standin_Frame Alchemy_Direction(const std::string &words)
{
    Standin_Frame frame(ALCHEMY_TITLE_WIDTH, ALCHEMY_TITLE_HEIGHT, 19);
    Standin_Print_Centred(frame, words, 2, 15);
    return frame;
}

}  // namespace

void Write_RAROZ_LBX(const std::string &folder)
{
    std::vector<Bytes> entries(75);
    {
        // The rivals' gems stand on dark panels, under which their relations to the human print in
        // yellow (colour 190): on a mid grey it stood at 4.2:1.
        Standin_Frame screen(320, 200, 20);
        for (int n = 0; n < 4; ++n) screen.Fill_Rect(n * 77 + 20, 0, n * 77 + 70, 62, 19);
        screen.Fill_Rect(20, 76, 150, 170, 18);   // the staves
        screen.Fill_Rect(166, 76, 312, 172, 18);  // the enchantments
        entries[0] = Standin_With_Palette(Standin_Packed_Picture({screen}), 0, 224);
    }
    for (int k = 1; k <= 5; ++k) entries[(size_t)k] = Standin_Picture({Standin_Frame(4, 4, 8)});
    entries[6] = Standin_Thing(40, 40, 8, "?");
    static const uint8_t stave_colours[3] = {201, 123, 45};
    static const char *const stave_letters[3] = {"M", "R", "S"};
    for (int k = 0; k < 3; ++k) {
        entries[(size_t)(7 + 2 * k)] = Stave(stave_colours[k], stave_letters[k], false);
        entries[(size_t)(8 + 2 * k)] = Stave(stave_colours[k], stave_letters[k], true);
        entries[(size_t)(15 + k)] = Standin_Thing(14, 20, 14, "L");
    }
    entries[13] = Standin_Word_Button(52, 14, 46, "Alchemy", 1);
    entries[14] = Standin_Word_Button(24, 14, 46, "OK", 1);
    for (int k = 18; k <= 32; ++k) entries[(size_t)k] = Standin_Picture({Standin_Frame(4, 4, 8)});
    // The mirror's spell books, three per realm, each the realm's colour and letter: white on the
    // dark ones, black on the light ones (Sorcery's blue, Chaos's purple and Life's white, where
    // white stood at 3.3:1, 2.7:1 and 1:1).
    static const uint8_t realm_colours[6] = {123, 216, 201, 15, 1, 8};
    static const uint8_t realm_inks[6] = {15, 16, 16, 16, 15, 15};
    static const char *const realm_letters[6] = {"N", "S", "C", "L", "D", "A"};
    for (int realm = 0; realm < 6; ++realm)
        for (int k = 0; k < 3; ++k)
            entries[(size_t)(33 + realm * 3 + k)] = Standin_Picture(
                {Standin_Label(8, 24, realm_colours[realm], 1, realm_letters[realm], realm_inks[realm], 4)});
    entries[51] = Standin_Thing(42, 42, 7, "X");
    {
        // The alchemy pop-up, drawn 5 pixels left of the pop-up's corner: light numbers on a dark
        // body, and the track the bar runs along (the corner's x + 50 to x + 103, rows 25 to 31), a
        // black groove with a light rim above, below and at its end ("GP" ends just left of it).
        // Above them the way gold goes, which the mana-to-gold picture covers (see 59).
        Standin_Frame popup = Standin_Label(165, 66, 19, 26, "", 15);
        popup.Fill_Rect(55, 24, 109, 32, 26);
        popup.Fill_Rect(55, 25, 108, 31, 16);
        popup.Put(ALCHEMY_TITLE_X + 5, ALCHEMY_TITLE_Y, Alchemy_Direction("Gold To Mana"));
        entries[52] = Standin_Picture({popup});
    }
    entries[53] = Standin_Word_Button(50, 14, 46, "Cancel", 1);
    entries[54] = Standin_Word_Button(50, 14, 46, "OK", 1);
    entries[55] = Standin_Thing(24, 14, 45, ">");
    entries[56] = Standin_Thing(24, 14, 45, "<");
    {
        // The bar: arrows pointing right every 8 pixels, which the pop-up moves a pixel a frame.
        // For mana to gold the pop-up flips it with Flip_Bitmap, which reverses runs of width
        // bytes of a bitmap stored by columns: 56 wide and 7 high, each run is 8 whole columns,
        // mirrored and turned upside down, so arrows 8 apart and the same above and below their
        // middle row come out pointing left, each where its mirror image stands.
        constexpr int BAR_WIDTH = 56, BAR_HEIGHT = 7;
        Standin_Frame bar(BAR_WIDTH, BAR_HEIGHT, 201);
        for (int y = 0; y < BAR_HEIGHT; ++y)
            for (int x = 0; x < BAR_WIDTH; ++x)
                if ((x + std::abs(y - 3)) % 8 < 2) bar.pixels[(size_t)y * BAR_WIDTH + x] = 45;
        entries[57] = Standin_Picture({bar});
    }
    entries[58] = Standin_Thing(7, 7, 14, "");
    // Shown at the pop-up's corner + (7, 10) for mana to gold only, over the pop-up's own words.
    entries[59] = Standin_Picture({Alchemy_Direction("Mana To Gold")});
    // In the colours the gems and the enchantment lines of the same screen wear.
    static const uint8_t banner_colours[5] = {172, 216, 123, 201, 211};
    static const char *const treaty_letters[3] = {"W", "A", "X"};
    for (int banner = 0; banner < 5; ++banner)
        for (int k = 0; k < 3; ++k)
            entries[(size_t)(60 + banner * 3 + k)] = Standin_Thing(10, 10, banner_colours[banner], treaty_letters[k]);
    Standin_Archive archive{"RAROZ", {}, {}};
    for (const Bytes &entry : entries) archive.Add(entry);
    Standin_Write_Archive(folder, archive);
}
