/*
 * Covers the palette from loading to display: change marks, fades, tints, closest-colour search,
 * remap tables, rotation and glow, and what a flip does to them. Colours are edited in
 * current_palette with components of 0 to 63, the operations write four-byte entries to
 * platform_palette_buffer, and the tests compare the two. The marks in palette_flags decide which
 * colours many of the operations touch, and several of them clear the marks, so tests set them
 * again before the next call. The closing tests check palette entries read from an archive and
 * effects that must outlast a flip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Palette.h"
#include "STU_LE.h"
#include "Test_Requirements.h"
#include "sdl2_Video.h"

namespace {

class Palette : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Load_Palette(0, -1, 0), 1);
        // Zeroing makes the fourth byte of an entry tell whether it was written: uploads set it to
        // 255, so a 0 there means the colour was left alone.
        std::memset(platform_palette_buffer, 0, sizeof(platform_palette_buffer));
    }
    // Changes only the working palette. It neither marks the colour as changed nor uploads it, so
    // a test has to do both itself where the operation depends on marks.
    void Set_Color(int i, int r, int g, int b)
    {
        current_palette[i * 3] = (uint8_t)r;
        current_palette[i * 3 + 1] = (uint8_t)g;
        current_palette[i * 3 + 2] = (uint8_t)b;
    }
    const uint8_t *Shown(int i) const { return &platform_palette_buffer[i * 4]; }
};

TEST_F(Palette, BuiltInPaletteIsWellFormed)
{
    const uint8_t *image = Palette_Builtin_Image();
    for (int i = 0; i < 768; ++i) ASSERT_LE(image[i], 63) << "colour byte " << i;
    for (int i = 0; i < 256; ++i) ASSERT_LE(image[PALETTE_FONT_COLORS_OFFSET + i], 255);
    // Recipes are four bytes each with the percentage last. The loop starts at 1 because table 0
    // is the grey one, built by Update_Remap_Gray_Palette.
    for (int t = 1; t < 24; ++t) ASSERT_LE(image[PALETTE_REMAP_OFFSET + t * 4 + 3], 100) << "recipe " << t;
    // Pointer 1 is an arrow whose tip is the hot spot at 0,0 (stored column by column).
    EXPECT_NE(image[PALETTE_POINTERS_OFFSET + 0], 0);
    // Column 15, row 0 of the 16 by 16 picture, the corner across from the tip, must be
    // transparent.
    EXPECT_EQ(image[PALETTE_POINTERS_OFFSET + 15 * 16 + 0], 0);
    EXPECT_EQ(std::memcmp(current_palette, image, 768), 0);
    EXPECT_EQ(palette_block[10], 'X');
    EXPECT_EQ(palette_block[11], 1);
    EXPECT_EQ(mouse_palette, palette_data + PALETTE_POINTERS_OFFSET);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(palette_flags[i], 1);
}

TEST_F(Palette, ChangeFlagsMarkExactlyTheRange)
{
    Clear_Palette_Changes(0, 255);
    Set_Palette_Changes(198, 198);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(palette_flags[i], i == 198 ? 1 : 0) << i;
    Set_Palette_Changes(0, 255);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(palette_flags[i], 1) << i;
    Load_Palette(0, 10, 20);
    Clear_Palette_Changes(0, 255);
    // With the marks just cleared, only this load can have set any: 10 and 20 are marked while 9
    // and 21 are not, so both ends of the range belong to it.
    Load_Palette(0, 10, 20);
    EXPECT_EQ(palette_flags[9], 0);
    EXPECT_EQ(palette_flags[10], 1);
    EXPECT_EQ(palette_flags[20], 1);
    EXPECT_EQ(palette_flags[21], 0);
}

TEST_F(Palette, FadesScaleChangedColoursOnly)
{
    Set_Color(100, 40, 20, 63);
    Set_Color(101, 40, 20, 63);
    Clear_Palette_Changes(0, 255);
    Set_Palette_Changes(100, 100);
    // A percent is how far the fade has gone towards black: 50 gives f = 128, so 63 becomes 31 and
    // shows as 124. Above 100 it is held at black instead of going negative.
    struct Case {
        int percent;
        uint8_t r, g, b;
        bool flags_kept;
    } cases[] = {
        {0, 160, 80, 252, true},    // full brightness
        {25, 120, 60, 188, false},  // f = 192: 40 -> 30, 20 -> 15, 63 -> 47, times 4
        {50, 80, 40, 124, false},  {100, 0, 0, 0, false}, {150, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        // A fade that scales the colour clears its mark, so without this the next case would skip
        // colour 100.
        Set_Palette_Changes(100, 100);
        Cycle_Palette((int16_t)c.percent);
        EXPECT_EQ(Shown(100)[0], c.r) << c.percent;
        EXPECT_EQ(Shown(100)[1], c.g) << c.percent;
        EXPECT_EQ(Shown(100)[2], c.b) << c.percent;
        EXPECT_EQ(Shown(100)[3], 255) << c.percent;
        EXPECT_EQ(palette_flags[100], c.flags_kept ? 1 : 0) << c.percent;
        EXPECT_EQ(Shown(101)[3], 0) << "an unchanged colour is left alone";
    }
}

TEST_F(Palette, TintsBlendTowardTheColourAndSpareColourZero)
{
    Set_Color(0, 10, 10, 10);
    Set_Color(7, 40, 0, 20);
    Set_Palette_Changes(0, 255);
    Tint_Palette(50, 63, 0, 0);  // f = 128: tint (31, 0, 0); m = 128
    // Half of 40 is 20, plus the tint's 31 gives 51, shown as 204. Blue gets no tint and only
    // halves, from 20 to 10.
    EXPECT_EQ(Shown(7)[0], (40 * 128 / 256 + 31) * 4);
    EXPECT_EQ(Shown(7)[2], (20 * 128 / 256) * 4);
    EXPECT_EQ(Shown(0)[3], 0) << "colour 0 is not tinted";
    EXPECT_EQ(palette_flags[7], 0);
    Set_Palette_Changes(0, 255);
    // The black passed here is not what appears. At 100 percent the tint worked out by the
    // previous call is shown, so the 31 below depends on the order of these two calls.
    Tint_Palette(100, 0, 0, 0);
    EXPECT_EQ(Shown(0)[0], 31 * 4) << "full tint shows the last tint, colour 0 included";
    EXPECT_EQ(Shown(7)[1], 0);
}

TEST_F(Palette, ClosestColourAndRemapTables)
{
    std::memset(current_palette, 63, 768);
    Set_Color(3, 10, 10, 10);
    Set_Color(4, 12, 10, 10);
    Set_Color(200, 10, 10, 10);
    EXPECT_EQ(Find_Closest_Color(10, 10, 10), 3) << "ties go to the lower index";
    // Colour 4 differs by 1 in green alone, while colours 3 and 200 also differ by 2 in red.
    EXPECT_EQ(Find_Closest_Color(12, 11, 10), 4);
    Set_Color(5, 0, 0, 0);
    EXPECT_EQ(Find_Closest_Color(0, 0, 0), 5);
    std::memset(current_palette, 63, 768);
    // Every component is 63 away, so no colour qualifies. A result of 0 can therefore mean either
    // colour 0 or no match.
    EXPECT_EQ(Find_Closest_Color(0, 0, 0), 0) << "nothing within 20 on every component gives 0";

    Load_Palette(0, -1, 0);
    Create_Remap_Palette(2, 0, 0, 0, 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(remap_color_palettes[2][i], i);
    // At 100 percent nothing of the original colour is left, so all 256 entries lead to the one
    // colour nearest pure red.
    Create_Remap_Palette(2, 63, 0, 0, 100);
    uint8_t red = Find_Closest_Color(63, 0, 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(remap_color_palettes[2][i], red);

    // Grey table: each colour to the one nearest half its brightness; white goes to a mid grey.
    Update_Remap_Gray_Palette();
    uint8_t white_half = remap_color_palettes[0][15];
    const uint8_t *c = current_palette + white_half * 3;
    EXPECT_NEAR(c[0], 31, 3);
    EXPECT_EQ(c[0], c[1]);
    EXPECT_EQ(remap_color_palettes[0][0], 0);

    // Only colours marked changed are recomputed.
    std::memset(remap_color_palettes[3], 77, 256);
    Clear_Palette_Changes(0, 255);
    Set_Palette_Changes(15, 15);
    // Half-way to black is the same target as half brightness for white, so colour 15 must land on
    // the entry found in the grey table.
    Create_Remap_Palette(3, 0, 0, 0, 50);
    EXPECT_EQ(remap_color_palettes[3][15], white_half);
    EXPECT_EQ(remap_color_palettes[3][14], 77);
}

TEST_F(Palette, RotationAndGlow)
{
    for (int i = 0; i < 8; ++i) Set_Color(247 + i, i, i, i);
    // The step is larger than the run and wraps: 9 places in a run of 8 is the same as 1.
    Rotate_Palette_Colors(247, 8, 9);
    EXPECT_EQ(Shown(248)[0], 0) << "colour 247 moved one place up";
    EXPECT_EQ(Shown(254)[0], 6 * 4);
    EXPECT_EQ(Shown(247)[0], 7 * 4) << "the last colour wraps to the front";
    // Loading marked every colour, and 0 lies outside the rotated run, so the rotation clears
    // marks beyond the colours it moves.
    EXPECT_EQ(palette_flags[0], 0);

    // Glow from (40,0,0) to (63,0,0) by 8: 40, 48, 56, then turn at 63 -> 62, 54, 46, then turn.
    Reset_Cycle_Palette_Color();
    // A step that would pass a limit stops one inside it and turns: 56 + 8 passes 63 and gives 62,
    // and 46 - 8 passes 40 and gives 41.
    const int reds[] = {40, 48, 56, 62, 54, 46, 41, 49};
    for (int expected : reds) {
        Cycle_Palette_Color(198, 40, 0, 0, 63, 0, 0, 8);
        // The glow stretches 0 to 63 over the full 0 to 255, so 40 shows as 161 rather than the
        // 160 that the other uploads give by multiplying by 4.
        EXPECT_EQ(Shown(198)[0], expected * 255 / 63);
    }
    // Green follows the leading red channel proportionally.
    Reset_Cycle_Palette_Color();
    Cycle_Palette_Color(198, 0, 0, 0, 60, 30, 0, 20);
    // The first call shows the starting colour and only the second takes a step: red 20 of 60 is a
    // third of the way, so green is 10 of 30.
    Cycle_Palette_Color(198, 0, 0, 0, 60, 30, 0, 20);
    EXPECT_EQ(Shown(198)[0], 20 * 255 / 63);
    EXPECT_EQ(Shown(198)[1], 10 * 255 / 63);
    // Equal leading components: a steady colour instead of a division by zero.
    Reset_Cycle_Palette_Color();
    Cycle_Palette_Color(198, 30, 5, 5, 30, 5, 5, 4);
    EXPECT_EQ(Shown(198)[0], 30 * 255 / 63);
}

}  // namespace

namespace {

// The stand-in installation carries palette 0 as FONTS.LBX entry 2, byte for byte.
TEST(Builtin_Palette, StandinFontsEntryTwoIsTheBuiltInImage)
{
    FILE *file = std::fopen(TOLVA_BINARY_DIR "/standin/FONTS.LBX", "rb");
    if (file == nullptr) {
        TOLVA_SKIP_OR_FAIL("no stand-in installation in " TOLVA_BINARY_DIR "/standin");
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    ASSERT_GE(bytes.size(), 512u);
    // The archive begins with its entry count, and a table of four-byte offsets starts at byte 8.
    // An entry ends where the next begins, so entry 2 needs offsets 2 and 3.
    ASSERT_GE(LE_U16(bytes.data()), 3);
    uint32_t start = LE_U32(bytes.data() + 8 + 2 * 4);
    uint32_t end = LE_U32(bytes.data() + 8 + 3 * 4);
    ASSERT_EQ(end - start, (uint32_t)PALETTE_DATA_SIZE);
    // Checked before the comparison, which would otherwise read past the end of the vector if the
    // file were cut short.
    ASSERT_LE(end, bytes.size());
    EXPECT_EQ(std::memcmp(bytes.data() + start, Palette_Builtin_Image(), PALETTE_DATA_SIZE), 0);
}

}  // namespace

#include "../orv_lbx/lbx_fixture.h"

namespace {

// A palette entry too short for the 5,472-byte layout is refused and the palette in use stays.
TEST(Palette_Loading, ShortArchiveEntryLeavesThePaletteInUse)
{
    LBX_Folder folder;
    Bytes good(PALETTE_DATA_SIZE, 0);
    for (int i = 0; i < 768; ++i) good[i] = (uint8_t)(i % 64);
    // Palette n is entry n + 2, so palette 1 meets the 100-byte entry and palette 2 the good one.
    // Entry 2 is all zeros on purpose: palette 0 still has to match the built-in image below, so
    // it is not taken from the archive.
    folder.Write("FONTS.LBX", LBX_Writer_Archive({Bytes(16), Bytes(16), Bytes(PALETTE_DATA_SIZE), Bytes(100), good}));
    ASSERT_EQ(Load_Palette(0, -1, 0), 1);
    uint8_t *pointers = mouse_palette;
    uint8_t before[768];
    std::memcpy(before, current_palette, 768);

    EXPECT_EQ(Load_Palette(1, -1, 0), 0);
    EXPECT_EQ(std::memcmp(current_palette, before, 768), 0);
    // The pointer pictures live inside the loaded block, so a refused load must leave this pointer
    // alone as well as the colours.
    EXPECT_EQ(mouse_palette, pointers);
    EXPECT_EQ(std::memcmp(palette_data, Palette_Builtin_Image(), PALETTE_DATA_SIZE), 0);

    EXPECT_EQ(Load_Palette(2, -1, 0), 1);
    EXPECT_EQ(std::memcmp(current_palette, good.data(), 768), 0);
    // Later tests share these globals, so the made-up colours must not stay in use.
    Load_Palette(0, -1, 0);
}

// A screen rotates or glows colours while it draws and then flips: the flip rebuilds the shown
// palette from current_palette, and would wipe the effect out before it was ever seen.
TEST_F(Palette, TheFlipKeepsARotationAndAGlowUntilTheirColoursAreWrittenAgain)
{
    // Present_Palette rebuilds the shown colours from the registered source, so the edits below
    // reach the screen only if that source is current_palette.
    Platform_Set_Palette_Source(current_palette);
    for (int i = 0; i < 8; ++i) Set_Color(247 + i, i, i, i);
    Set_Color(100, 5, 5, 5);
    Rotate_Palette_Colors(247, 8, 1);
    Reset_Cycle_Palette_Color();
    Cycle_Palette_Color(198, 40, 0, 0, 63, 0, 0, 8);
    Present_Palette();
    EXPECT_EQ(Shown(248)[0], 0) << "the rotation survives the flip";
    EXPECT_EQ(Shown(247)[0], 7 * 4);
    EXPECT_EQ(Shown(198)[0], 40 * 255 / 63) << "the glow survives the flip";
    EXPECT_EQ(Shown(100)[0], 5 * 4) << "the other colours come from current_palette";

    // Applying the run again ends the rotation; the glow, not applied, stays.
    Set_Palette_Changes(247, 254);
    Apply_Palette();
    Present_Palette();
    // The rotation changed only the shown colours, so applying the run brings back the unrotated
    // values from current_palette.
    EXPECT_EQ(Shown(248)[0], 1 * 4);
    EXPECT_EQ(Shown(247)[0], 0);
    EXPECT_EQ(Shown(198)[0], 40 * 255 / 63);

    // A new colour put into the working palette under the glow shows at the next flip.
    Set_Color(198, 9, 9, 9);
    Present_Palette();
    EXPECT_EQ(Shown(198)[0], 9 * 4);
    // Starts the glow again, so that the load below has an effect to override.
    Cycle_Palette_Color(198, 40, 0, 0, 63, 0, 0, 8);

    // So does a palette loaded over it.
    ASSERT_EQ(Load_Palette(0, -1, 0), 1);
    Present_Palette();
    EXPECT_EQ(Shown(198)[0], current_palette[198 * 3] * 4);
}

}  // namespace
