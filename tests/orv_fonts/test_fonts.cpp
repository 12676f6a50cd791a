#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Font_Image.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_File.h"
#include "STU_LE.h"
#include "Test_Page_Png.h"

namespace {

uint8_t m_sets[256];

// Colour sets of the built-in palette; style 0 in set 0.
void Fonts_Reset()
{
    std::memcpy(m_sets, Palette_Builtin_Image() + PALETTE_FONT_COLORS_OFFSET, 256);
    font_colors = m_sets;
    Reset_Window();
    Set_Outline_Color(0);
    Set_Font_Style(0, 0, 0, 0);
}

struct Font_Test : ::testing::Test {
    void SetUp() override { Fonts_Reset(); }
};

// The leftmost and rightmost columns holding a pixel other than background.
std::pair<int, int> Ink_Columns(Test_Page &page, uint8_t background = 0)
{
    int lo = 1000, hi = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (page.At(x, y) != background) {
                lo = x < lo ? x : lo;
                hi = x > hi ? x : hi;
            }
    return {lo, hi};
}

TEST(FontImage, BuiltInBytesAreTheStandinEntry)
{
    std::vector<unsigned char> file;
    std::string path = std::string(TOLVA_BINARY_DIR "/standin/FONTS.LBX");
    ASSERT_TRUE(STU_Read_File(path.c_str(), file)) << "build the standin_data target first: " << path;
    ASSERT_GE(file.size(), 16u);
    uint32_t start0 = LE_U32(file.data() + 8), start1 = LE_U32(file.data() + 12), start2 = LE_U32(file.data() + 16);
    ASSERT_EQ(start1 - start0, (uint32_t)FONTS_LBX_ENTRY_0_SIZE);
    ASSERT_EQ(start2 - start1, (uint32_t)FONTS_LBX_ENTRY_1_SIZE);
    EXPECT_EQ(std::memcmp(file.data() + start0, FONTS_LBX_ENTRY_0(), FONTS_LBX_ENTRY_0_SIZE), 0);
    EXPECT_EQ(std::memcmp(file.data() + start1, FONTS_LBX_ENTRY_1(), FONTS_LBX_ENTRY_1_SIZE), 0);
    const uint16_t heights[FONT_STYLES] = {6, 6, 9, 9, 10, 16, 5, 10};
    for (int s = 0; s < FONT_STYLES; ++s) {
        EXPECT_EQ(LE_U16(FONTS_LBX_ENTRY_0() + FONT_STYLE_HEIGHTS + 2 * s), heights[s]);
        EXPECT_EQ(LE_U16(FONTS_LBX_ENTRY_0() + FONT_STYLE_HSPACING + 2 * s), 1);
        for (int c = 0; c < 95; ++c)
            ASSERT_GE(LE_U16(FONTS_LBX_ENTRY_0() + FONT_STYLE_OFFSETS + 2 * (FONT_GLYPHS * s + c)), FONT_GLYPH_DATA)
                << "style " << s << " character " << c + 32 << " has no glyph";
    }
}

TEST_F(Font_Test, StringWidthsAndAlignments)
{
    struct Case {
        const char *text;
        int16_t width;
    };
    const Case widths[] = {
        {"AB", 7},
        {"", -1},
        {"A\rB", 3},
        {"A\x15"
         "BC",
         3},
        {"\x02"
         "A\x01",
         3},
        {"A B", 3 + 1 + 2 + 1 + 3},
        {"A\x19", 3},
        // A list entry's tab to x 81 (the position byte reads as 'Q'): only the text before it.
        {"AB\x1d"
         "Q (F7)",
         7},
        {"MW", 5 + 1 + 5},
    };
    for (const Case &c : widths) EXPECT_EQ(Get_String_Width(c.text), c.width) << c.text;

    struct Align {
        const char *name;
        int16_t (*print)(int16_t, int16_t, const char *);
        int first, last, pen;
    };
    // "AB" is 7 wide: columns 0-6 of the text, the pen 1 past the spacing after B.
    const Align aligns[] = {
        {"left", Print, 100, 106, 108},
        {"centred", Print_Centered, 97, 103, 105},
        {"right", Print_Right, 94, 100, 102},
        {"clipped", Clipped_Print, 100, 106, 108},
        {"clipped right", Clipped_Print_Right, 94, 100, 102},
    };
    for (const Align &a : aligns) {
        Test_Page page;
        int16_t pen = a.print(100, 50, "AB");
        auto ink = Ink_Columns(page);
        EXPECT_EQ(ink.first, a.first) << a.name;
        EXPECT_EQ(ink.second, a.last) << a.name;
        EXPECT_EQ(pen, a.pen) << a.name;
    }
    uint8_t bitmap[16 + 200 * 10];
    Create_Picture(200, 10, bitmap);
    Print_Right_To_Bitmap(100, 0, "AB", bitmap);
    int last = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 10; ++y)
            if (bitmap[16 + x * 10 + y] != 0) last = x;
    EXPECT_EQ(last, 99) << "one column further left than on the page";
}

TEST_F(Font_Test, ControlCodes)
{
    Test_Page page;
    int line_feed = LE_U16(font_header + FONT_LINE_FEED);
    Print(10, 10, "A\rB");
    EXPECT_NE(page.At(11, 10 + line_feed), 0) << "B one line lower at the starting x";
    Test_Page clipped;
    Clipped_Print(10, 10, "A\rB");
    EXPECT_EQ(clipped.At(11, 10 + line_feed), 0) << "clipped printing ends at the break";

    Set_Font_Style(0, 1, 2, 3);
    Print(0, 0, "\x02");
    EXPECT_EQ(font_header[FONT_COLOR_SET], 1);
    Print(0, 0, "\x04");
    EXPECT_EQ(font_header[FONT_COLOR_SET], 0) << "highlight twice is normal again";
    Print(0, 0, "\x03");
    EXPECT_EQ(font_header[FONT_COLOR_SET], 2);

    // Tab codes at the very end have no position byte: nothing past the terminator is read.
    char tail[3] = {'A', 25, 0};
    EXPECT_EQ(Print(0, 100, tail), 4);
    char tab[5] = {'A', 25, 20, 'B', 0};
    EXPECT_EQ(Print(0, 120, tab), 24);

    Set_Font_Style(0, 16, 0, 0);
    EXPECT_EQ(std::memcmp(font_header + FONT_CURRENT_COLORS, m_sets, 16), 0) << "colour 16 falls back to set 0";
}

TEST_F(Font_Test, JustificationSpreadsTheExtraOverTheBlanks)
{
    const char *text = "AB AB AB";
    int16_t width = Get_String_Width(text);
    Test_Page plain;
    Print(0, 0, text);
    Test_Page full;
    Print_Full(0, 0, text, (int16_t)(width + 5));
    // The second word moves right by 3, the third by 3 + 2.
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(full.At(10 + 3, y), plain.At(10, y));
        EXPECT_EQ(full.At(20 + 5, y), plain.At(20, y));
    }
    EXPECT_EQ(Ink_Columns(full).second, Ink_Columns(plain).second + 5);
}

TEST_F(Font_Test, OutlineModesDrawAroundTheGlyph)
{
    Set_Outline_Color(7);
    Set_Font_Style_Outline(0, 0, 0, 0);
    Test_Page page;
    Print(20, 20, "I");
    // The vertical stroke of I at column 21: outline on both sides, above and below.
    EXPECT_EQ(page.At(21, 19), 7);
    EXPECT_EQ(page.At(21, 25), 7);
    EXPECT_EQ(page.At(19, 20), 7);
    EXPECT_EQ(page.At(23, 20), 7);
    EXPECT_NE(page.At(21, 22), 7);
    Set_Font_Style_Shadow_Down(0, 0, 0, 0);
    Test_Page shadow;
    Print(20, 20, "I");
    EXPECT_EQ(shadow.At(21, 19), 0) << "no shadow above";
    EXPECT_EQ(shadow.At(21, 25), 7);
}

// The small faces' a and o (styles 0, 1, 4 and 6) differ by more than a corner or two: readers took
// "Homridge" for "Hamridge" when they did not.
TEST_F(Font_Test, TheSmallFacesTellAFromO)
{
    Test_Page page;
    for (int16_t style : {0, 1, 4, 6}) {
        Set_Font_Style(style, 0, 0, 0);
        Print(10, 10, "a");
        Print(30, 10, "o");
        int differ = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x) differ += (page.At(10 + x, 10 + y) != 0) != (page.At(30 + x, 10 + y) != 0);
        EXPECT_GE(differ, 4) << "style " << style;
        std::memset(page.Pixels(), 0, SCREEN_SIZE);
    }
}

// The small faces' B closes its middle bar at the right, between its bowls: open there, the B read
// as an E ("Beastmen" read "Ecastmen").
TEST_F(Font_Test, TheSmallFacesCloseTheMiddleOfB)
{
    Test_Page page;
    for (int16_t style : {0, 1, 4, 6}) {
        Set_Font_Style(style, 0, 0, 0);
        Print(10, 10, "B");
        int top = 1000, bottom = -1, right = -1;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 20; ++x)
                if (page.At(x, y) != 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    right = std::max(right, x);
                }
        ASSERT_GE(bottom, top) << "style " << style << " draws no B";
        EXPECT_NE(page.At(right, (top + bottom) / 2), 0) << "style " << style << ": the B's middle is open";
        std::memset(page.Pixels(), 0, SCREEN_SIZE);
    }
}

// The main screen prints "Moves:" and its number in style 0 raised: the plain face at y + 1, then
// at y, which joins strokes one row apart. The rows of ch printed so, width columns from the left,
// from its first row with a pixel to its last.
std::vector<std::string> Raised_Rows(char ch, int width)
{
    Test_Page page;
    Set_Font_Style(0, 0, 0, 0);
    const char text[2] = {ch, 0};
    Print(10, 11, text);
    Print(10, 10, text);
    std::vector<std::string> rows;
    for (int y = 10; y < 18; ++y) {
        std::string row;
        for (int x = 10; x < 10 + width; ++x) row += page.At(x, y) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    const std::string empty(width, '.');
    while (!rows.empty() && rows.back() == empty) rows.pop_back();
    while (!rows.empty() && rows.front() == empty) rows.erase(rows.begin());
    return rows;
}

// Whether the row holds a gap with ink on both sides of it.
bool Row_Closes_A_Gap(const std::string &row, size_t from = 0)
{
    size_t ink = row.find('#', from);
    size_t gap = ink == std::string::npos ? ink : row.find('.', ink);
    return gap != std::string::npos && row.find('#', gap) != std::string::npos;
}

// Raised, the s must keep its diagonal spine (no row holding both sides with a gap between, which
// reads as the bowl of an a or an e) and the v its point (its last two rows one pixel wide, where
// the u's foot is two): readers took "Moves:" for "Mouea:".
TEST_F(Font_Test, TheRaisedSmallFaceKeepsSAndVApart)
{
    std::vector<std::string> s = Raised_Rows('s', 3);
    ASSERT_FALSE(s.empty());
    for (const std::string &row : s) EXPECT_NE(row, "#.#") << "the raised s closes a bowl";
    EXPECT_NE(s, Raised_Rows('a', 3));
    std::vector<std::string> v = Raised_Rows('v', 3);
    std::vector<std::string> u = Raised_Rows('u', 3);
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[v.size() - 1], ".#.");
    EXPECT_EQ(v[v.size() - 2], ".#.");
    EXPECT_NE(v, u);
}

// Raised, the e keeps a hole (the three-wide e closed into a blot), the 2 closes no bowl from its
// left edge (the three-wide 2's hook closed into the loop of an a or a 9: "Moves: 2" read "Moves:
// a"), and the colon's dots keep a row between them (they ran into one bar, read as an i or a !).
TEST_F(Font_Test, TheRaisedSmallFaceKeepsTheGapsOfEAndTwoAndTheColon)
{
    std::vector<std::string> e = Raised_Rows('e', 4);
    EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string &row) { return Row_Closes_A_Gap(row); }))
        << "the raised e is a blot";
    EXPECT_NE(e, Raised_Rows('o', 4));
    std::vector<std::string> two = Raised_Rows('2', 4);
    ASSERT_FALSE(two.empty());
    for (const std::string &row : two)
        EXPECT_FALSE(row[0] == '#' && Row_Closes_A_Gap(row)) << "the raised 2 closes a bowl: " << row;
    EXPECT_NE(two, Raised_Rows('a', 4));
    EXPECT_NE(two, Raised_Rows('9', 4));
    std::vector<std::string> colon = Raised_Rows(':', 1);
    EXPECT_NE(std::find(colon.begin(), colon.end(), "."), colon.end()) << "the raised colon is one bar";
}

// Raised, the 1 keeps its flag in its top rows, over the stem alone below: a flag a row lower
// doubled into a block left of the stem under its tip, the crossing of a 4 ("Moves: 1" read
// "Moves: 4").
TEST_F(Font_Test, TheRaisedOneKeepsItsFlagOnTop)
{
    std::vector<std::string> one = Raised_Rows('1', 3);
    ASSERT_GE(one.size(), 4u);
    EXPECT_EQ(one[0][0], '#') << "the raised 1's flag stands below its top";
    for (size_t row = 2; row < one.size(); ++row) EXPECT_EQ(one[row], ".#.") << "row " << row;
}

TEST_F(Font_Test, TrimAndFarCopies)
{
    char word[] = "  word  ";
    EXPECT_EQ(Trim(word), 5);
    EXPECT_STREQ(word, "word ");
    char bare[] = "word";
    EXPECT_EQ(Trim(bare), -1);
    // A far text longer than the near buffer's 256 bytes is cut, not copied past it.
    std::string long_text(600, 'I');
    Test_Page page;
    Print_Far(0, 0, long_text.c_str());
    EXPECT_TRUE(page.Guards_Intact());
}

// The faces of what is not known yet (style 7 for a spell's name, beside style 4 for a known one)
// must not pass for the known faces: style 7 underlines its words with dots; every glyph of every
// style draws in colour 1, the ink of the colour sets the screens pass.
TEST_F(Font_Test, UnknownFaceIsDottedAndGlyphsDrawInTheInk)
{
    uint8_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = (uint8_t)(0x40 + i);
    auto ink_rows = [&](int16_t style, std::vector<int> &rows, std::vector<int> &indices) {
        Test_Page page;
        Set_Font_Colors_15(style, colours);
        Print(10, 10, "Stone Ring");
        rows.assign(20, 0);
        indices.clear();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (page.At(x, 10 + y) != 0) {
                    ++rows[(size_t)y];
                    indices.push_back(page.At(x, 10 + y) - 0x40);
                }
    };
    std::vector<int> rows, indices;
    for (int16_t style = 0; style < FONT_STYLES; ++style) {
        ink_rows(style, rows, indices);
        for (int index : indices) EXPECT_EQ(index, 1) << "style " << style;
        if (style == 7) {
            EXPECT_GE(rows[9], 15) << "the unknown face's dotted line";
        } else if (style != 5) {  // style 5's letters reach row 9
            EXPECT_EQ(rows[9], 0) << "style " << style;
        }
    }
}

TEST_F(Font_Test, GoldenEightStylesWithShadowAndOutline)
{
    Test_Page page;
    std::memset(page.Pixels(), 16 + 3, SCREEN_SIZE);
    Set_Outline_Color(16);
    int y = 2;
    for (int style = 0; style < FONT_STYLES; ++style) {
        Set_Font_Style(style, 1 + style, 0, 0);
        Print(2, (int16_t)y, "Aa Zz 09 !?");
        Set_Font_Style_Shadow_Down(style, 5, 0, 0);
        Print(110, (int16_t)y, "Shadow gjpqy");
        Set_Font_Style_Outline_Heavy(style, 9, 0, 0);
        Print(215, (int16_t)y, "Outline");
        y += Get_Font_Height() + 6;
    }
    Set_Font_Style(4, 2, 0, 0);
    Print(2, 170, "The quick brown fox jumps over the lazy dog.");
    EXPECT_TRUE(Page_Matches_Golden(page, "fonts_eight_styles", 0xc7f7a7ad9c8fb5c8ull));
}

}  // namespace
