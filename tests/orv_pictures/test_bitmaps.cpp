/*
 * Checks the bitmap routines on small bitmaps built in memory: clearing, copying, colour
 * replacement, drawing to the page, transforms in place, and the angle helpers with the rotated
 * draw. A bitmap is a 16-byte header that begins with width and height, followed by the pixels
 * column by column. The fixture puts 64 bytes of 0xEE behind the pixels, and many checks look
 * there for writes past the end. The drawing window is global, so a test that narrows it must
 * reset it before going on.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "Bitmap_Transforms.h"
#include "GENDRAW.h"
#include "Test_Page_Png.h"
#include "Test_Requirements.h"
#include "Texture_Map.h"
#include "picture_fixture.h"

namespace {

// Pixels are stored by column, so x is multiplied by the height at offset 2: in a 10 x 10 bitmap
// (3, 5) lies at 16 + 3 * 10 + 5 = 51. No range check is made.
uint8_t &Px(Bytes &b, int x, int y) { return b[16 + (size_t)x * LE_U16(b.data() + 2) + y]; }

// The end of the pixels comes from the current header, so after a call that changes the size the
// guard is looked for behind the new size, not the old one.
bool Guard_Intact(const Bytes &b)
{
    size_t end = 16 + (size_t)LE_U16(b.data()) * LE_U16(b.data() + 2);
    for (size_t i = end; i < b.size(); ++i)
        if (b[i] != 0xEE) return false;
    return true;
}

TEST(BitmapUtilities, RegionsBoxesAndCopies)
{
    Bytes b = Bitmap(10, 10, 3);
    Clear_Bitmap_Region(0, 0, 0, 9, b.data());
    EXPECT_EQ(Px(b, 0, 0), 3) << "an x2 of 0 clears nothing";
    // The rectangle is cut to columns 0 to 9 and rows 8 to 9, which leaves row 7 at 3.
    Clear_Bitmap_Region(-5, 8, 40, 40, b.data());
    EXPECT_EQ(Px(b, 9, 9), 0);
    EXPECT_EQ(Px(b, 0, 7), 3);
    EXPECT_TRUE(Guard_Intact(b));

    Bytes one = Bitmap(8, 8);
    Px(one, 3, 5) = 9;
    int16_t x, y, w, h;
    Get_Bitmap_Actual_Size(one.data(), &x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{3, 5, 1, 1}));
    Bytes none = Bitmap(8, 8);
    Get_Bitmap_Actual_Size(none.data(), &x, &y, &w, &h);
    // With no pixel set the result is no usable rectangle: the start stays at 1000 and the size is
    // negative, so a caller has to test for it.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{1000, 1000, -999, -999}));

    // A 4 x 4 source with a hole, copied over each corner of a 6 x 6 target.
    Bytes source = Bitmap(4, 4, 7);
    Px(source, 1, 1) = 0;
    // At -2 the source's columns and rows 2 to 3 land on the target, four sevens. At 4 its columns
    // and rows 0 to 1 land there, and the hole at (1, 1) leaves three.
    for (int at : {-2, 4}) {
        Bytes target = Bitmap(6, 6, 1);
        Clipped_Copy_Bitmap((int16_t)at, (int16_t)at, target.data(), source.data());
        int sevens = 0;
        for (int i = 0; i < 36; ++i) sevens += target[16 + (size_t)i] == 7;
        EXPECT_EQ(sevens, at < 0 ? 4 : 3) << at;  // the hole shows only at 4
        EXPECT_TRUE(Guard_Intact(target));
        Bytes masked = Bitmap(6, 6, 1);
        // Here the source comes before the target, the other way round from Clipped_Copy_Bitmap.
        // Zero pixels of the source are what gets written, so the hole clears one target pixel at
        // 4 and none at -2.
        Clipped_Copy_Mask((int16_t)at, (int16_t)at, source.data(), masked.data());
        int zeros = 0;
        for (int i = 0; i < 36; ++i) zeros += masked[16 + (size_t)i] == 0;
        EXPECT_EQ(zeros, at < 0 ? 0 : 1) << at;
    }
}

// Several replacements in one pass act as the single ones in turn: a colour replaced by the next
// old colour is replaced again, and the pixels past the last whole 16 are reached.
TEST(BitmapUtilities, ReplaceColorsActsAsReplaceColorInTurn)
{
    // The pairs form chains: with all nine, 214 goes to 215, 216 and then 9, while 217 goes to
    // 218, 214 and then 3. The last two turn 1 into 2 and back into 1, so the order of the pairs
    // matters.
    const uint8_t olds[9] = {214, 215, 216, 217, 218, 7, 214, 1, 2};
    const uint8_t news[9] = {215, 216, 9, 218, 214, 8, 3, 2, 1};
    for (int count : {1, 5, 9}) {
        // The pixel counts are 9, 63 and 117, none a multiple of 16: one is below a single group
        // of 16 and the others leave 15 and 5 over.
        for (int w : {1, 7, 13}) {
            Bytes one = Bitmap(w, 9);
            for (int i = 0; i < w * 9; ++i) one[16 + (size_t)i] = (uint8_t)(i % 3 == 0 ? 214 + i % 7 : i % 11);
            Bytes many = one;
            for (int k = 0; k < count; ++k) Replace_Color(one.data(), olds[k], news[k]);
            Replace_Colors(many.data(), olds, news, count);
            // Comparing whole vectors covers the header and the guard bytes as well as the pixels.
            EXPECT_EQ(many, one) << count << " colours, width " << w;
            EXPECT_TRUE(Guard_Intact(many));
        }
    }
}

TEST(BitmapDrawing, ZeroIsTransparentAndRemapStartsAt233)
{
    // Each table gives a different result for the same background, so the colour on the page tells
    // which table was used.
    for (int t = 0; t < PALETTE_REMAP_TABLES; ++t)
        for (int p = 0; p < 256; ++p) remap_color_palettes[t][p] = (uint8_t)(p + 10 + t);
    Test_Page page;
    std::memset(page.Pixels(), 40, SCREEN_SIZE);
    Bytes b = Bitmap(3, 1);
    b[16] = 0, b[17] = 232, b[18] = 233;
    Draw_Picture(0, 0, b.data());
    EXPECT_EQ(page.At(1, 0), 232);
    EXPECT_EQ(page.At(2, 0), 233);
    LE_Put_U16(b.data() + PICTURE_REMAP_WORD, 1);
    Draw_Picture(0, 1, b.data());
    EXPECT_EQ(page.At(0, 1), 40);
    EXPECT_EQ(page.At(1, 1), 232);
    // 233 picks table 1, which turns the background 40 into 40 + 10 + 1 = 51. 232 is still drawn
    // as a plain colour.
    EXPECT_EQ(page.At(2, 1), 40 + 11);
    // Windowed drawing keeps inside the window; unclipped drawing off the page stays on it.
    Bytes big = Bitmap(30, 30, 5);
    Set_Window(10, 10, 20, 20);
    Draw_Picture_Windowed(0, 0, big.data());
    // Both window edges are inclusive: 10 and 20 are drawn, 9 and 21 are not. Without the reset
    // the two draws below would be cut to this window as well.
    Reset_Window();
    EXPECT_EQ(page.At(10, 10), 5);
    EXPECT_EQ(page.At(20, 20), 5);
    EXPECT_EQ(page.At(21, 20), 40);
    EXPECT_EQ(page.At(9, 15), 40);
    Draw_Picture(310, 190, big.data());
    Draw_Picture(-20, -20, big.data());
    EXPECT_TRUE(page.Guards_Intact());
}

TEST(BitmapTransforms, EdgeCases)
{
    Bytes b = Bitmap(4, 4);
    for (int i = 0; i < 16; ++i) b[16 + (size_t)i] = (uint8_t)(3 + i);
    Transparent_Color_Range(b.data(), 5, 9);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b[16 + (size_t)i], (3 + i >= 5 && 3 + i <= 9) ? 0 : 3 + i);

    Bytes v = Bitmap(9, 9, 4);
    // The number is the percentage of pixels kept: 100 changes nothing and 0 clears everything.
    Vanish_Bitmap(v.data(), 100);
    for (int i = 0; i < 81; ++i) ASSERT_EQ(v[16 + (size_t)i], 4);
    Vanish_Bitmap(v.data(), 0);
    for (int i = 0; i < 81; ++i) ASSERT_EQ(v[16 + (size_t)i], 0);
    Bytes half = Bitmap(20, 20, 4);
    Vanish_Bitmap(half.data(), 50);
    int kept = 0;
    for (int i = 0; i < 400; ++i) kept += half[16 + (size_t)i] != 0;
    // Which pixels go is left open; the test only asks for something near half of the 400, from
    // 121 to 279.
    EXPECT_GT(kept, 120);
    EXPECT_LT(kept, 280);

    Bytes dot = Bitmap(5, 5);
    Px(dot, 2, 2) = 9;
    Outline_Bitmap_Pixels(dot.data(), 1);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            // Only the four side neighbours take the outline colour; the diagonal ones stay 0.
            bool side = (x == 2 && (y == 1 || y == 3)) || (y == 2 && (x == 1 || x == 3));
            EXPECT_EQ(Px(dot, x, y), x == 2 && y == 2 ? 9 : (side ? 1 : 0)) << x << "," << y;
        }

    Bytes s = Bitmap(2, 4);
    for (int y = 0; y < 4; ++y) Px(s, 0, y) = Px(s, 1, y) = (uint8_t)(1 + y);
    const int8_t offsets[2] = {4, 5};
    Shear_Array_Bitmap_Y(offsets, s.data());
    EXPECT_EQ(Px(s, 0, 0), 1) << "an offset equal to the height leaves the column";
    EXPECT_EQ(Px(s, 1, 3), 0) << "one more clears it";

    Bytes shear = Bitmap(4, 4, 2);
    Shear_Bitmap_Y(40, 1, 2, 1, shear.data());  // ends exchanged, the far end cut to the bitmap
    // Columns 2 and 3 are the ones that move, so the top of column 3 is emptied while column 1
    // lies outside the range and keeps its colour.
    EXPECT_EQ(Px(shear, 3, 0), 0);
    EXPECT_EQ(Px(shear, 1, 0), 2);
    EXPECT_TRUE(Guard_Intact(shear));

    Bytes grow = Bitmap(10, 10, 6);
    // Scaling works in place, so the buffer needs room for 10 x 20 pixels before the call, with
    // new guard bytes behind them.
    grow.resize(16 + 10 * 20 + 64, 0xEE);
    Scale_Bitmap(grow.data(), 50, 200);
    // The height grows to 200 percent while the width stays 10 despite the 50. When both shrink,
    // as below, each is applied: 10 x 10 becomes 5 x 3.
    EXPECT_EQ(LE_U16(grow.data()), 10);
    EXPECT_EQ(LE_U16(grow.data() + 2), 20);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(grow[16 + (size_t)i], 6);
    Bytes shrink = Bitmap(10, 10, 6);
    Scale_Bitmap(shrink.data(), 50, 30);
    EXPECT_EQ(LE_U16(shrink.data()), 5);
    EXPECT_EQ(LE_U16(shrink.data() + 2), 3);
    // A scale of 0 clears the pixels but leaves the width in the header at 5.
    Scale_Bitmap(shrink.data(), 0, 50);
    EXPECT_EQ(LE_U16(shrink.data()), 5);
    EXPECT_EQ(shrink[16], 0);
}

// The largest bitmap the header can describe, 65535 x 65535, in a mapping that takes memory only
// for the pages touched: its last columns start more than 2^31 bytes in.
TEST(BitmapTransforms, ColumnsOfTheLargestBitmapAreReachedWide)
{
    constexpr int SIDE = 65535;
    // The product is about 4.29 * 10^9, too large for int, hence the cast before multiplying.
    const size_t bytes = 16 + (size_t)SIDE * SIDE;
    void *mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) TOLVA_SKIP_OR_FAIL("no address space for a bitmap of 65535 x 65535");
    uint8_t *b = static_cast<uint8_t *>(mapping);
    LE_Put_U16(b, SIDE);
    LE_Put_U16(b + 2, SIDE);
    // The last column starts 4294770706 bytes in, beyond the range of a signed 32-bit offset.
    uint8_t *last = b + 16 + (size_t)(SIDE - 1) * SIDE;
    uint8_t *before_last = last - SIDE;
    last[0] = 7;
    before_last[0] = 8;

    std::vector<int8_t> offsets(SIDE, 0);
    // Only the last column moves, one row down: its 7 goes from row 0 to row 1 and a 0 takes its
    // place. The column before it has offset 0 and must keep its 8.
    offsets[SIDE - 1] = 1;
    Shear_Array_Bitmap_Y(offsets.data(), b);
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[1], 7);
    EXPECT_EQ(before_last[0], 8);
    munmap(mapping, bytes);
}

TEST(Trigonometry, AnglesSinesAndCosines)
{
    // Angles are whole degrees from the positive x axis towards positive dy, so (10, 10) gives 45
    // and (0, -5) gives 270. A zero vector has no direction and gives 90.
    struct Angle_Case {
        int16_t dx, dy, angle;
    };
    for (const Angle_Case &c :
         {Angle_Case{0, 0, 90}, {10, 0, 0}, {0, -5, 270}, {-10, 0, 180}, {10, 10, 45}, {-3, -3, 225}})
        EXPECT_EQ(Get_Angle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
    // The second argument scales the result and may be negative: half of 1000 for 30 degrees, -7
    // for a cosine of 1.
    EXPECT_EQ(Sin(90, 100), 100);
    EXPECT_EQ(Sin(270, 100), -100);
    EXPECT_EQ(Cos(0, -7), -7);
    EXPECT_EQ(Cos(180, 50), -50);
    EXPECT_EQ(Sin(30, 1000), 500);
    EXPECT_EQ(Tangents_0_44[1], 4);
    EXPECT_EQ(Tangents_0_44[44], 247);
    EXPECT_EQ(angle_to_sin[89], 65526);
    EXPECT_EQ(angle_to_cos[0], 65526);
}

TEST(Trigonometry, RotatedDrawStaysInTheWindow)
{
    Test_Page page;
    Bytes b = Bitmap(20, 10, 9);
    Draw_Bitmap_Rotated(100, 100, 0, b.data());
    // At angle 0 the given point is the top left corner, so 20 x 10 pixels cover columns 100 to
    // 119 and rows 100 to 109.
    EXPECT_EQ(page.At(100, 100), 9);
    EXPECT_EQ(page.At(119, 109), 9);
    EXPECT_EQ(page.At(120, 100), 0);
    Set_Window(0, 0, 50, 50);
    // From column 40 the 20 pixels of width would reach column 59 at angle 0, past the window's
    // edge at 50.
    for (int16_t a = 0; a <= 360; a += 15) Draw_Bitmap_Rotated(40, 40, a, b.data());
    Reset_Window();
    // The scan stops before column 100 because the first draw, made without this window, left its
    // pixels from there on.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 51; x < 100; ++x) ASSERT_EQ(page.At(x, y), 0);
    EXPECT_TRUE(page.Guards_Intact());
}

}  // namespace
