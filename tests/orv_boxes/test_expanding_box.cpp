/*
 * Checks the effect that grows a pop-up out of a small origin rectangle, and the trail of lines
 * drawn between the two. The tests paint the visible page and the off page in different colours,
 * make one call, and tell from single pixels which page's content ended up where. The registered
 * setting decides whether the growth is shown; the coordinates are recorded in globals either way,
 * and the trail can later be redrawn from them without arguments. Several tests also compare the
 * use of the scratch block before and after, since the growth borrows it for its bitmap.
 */
#include <cstring>
#include <set>

#include "Boxes_Fixture.h"
#include "GENDRAW.h"
#include "random.h"

namespace {

class Expanding_Test : public Boxes_Test {
protected:
    // Registered by address, so a test can switch the growth off by plain assignment after SetUp
    // has run.
    uint16_t setting = 1;
    void SetUp() override
    {
        Boxes_Test::SetUp();
        Expanding_Box_Register_Setting(&setting);
        // This global outlives a test; without the reset a trail recorded by the previous one
        // could still be pending.
        _draw_expanding_box = 0;
    }
    void TearDown() override
    {
        // The registered address points into this fixture object, which is destroyed after the
        // test, so it has to be withdrawn first.
        Expanding_Box_Register_Setting(nullptr);
        Boxes_Test::TearDown();
    }
    // The visible page in colour 1; the pop-up (colour 77) drawn on the off page over colour 2.
    static void Prepare_Pages()
    {
        std::memset(On_Page(), 1, SCREEN_SIZE);
        Set_Page_Off();
        Fill(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 2);
        // Corners are inclusive: 100 to 219 and 60 to 139 give 120 x 80, the same rectangle the
        // tests then pass as the target.
        Fill(100, 60, 219, 139, 77);
    }
    // Holds only for target 100,60-219,139 and origin 20,20-29,29; a test with other rectangles
    // needs its own checks.
    static void Expect_Recorded(int16_t lines)
    {
        EXPECT_EQ(_draw_expanding_box, lines);
        EXPECT_EQ(expanding_box_x1, 100);
        EXPECT_EQ(expanding_box_y2, 139);
        EXPECT_EQ(expanding_origin_x1, 20);
        EXPECT_EQ(expanding_origin_y2, 29);
    }
};

// Returns a copy, because the next call clears and redraws the same page. The colours passed are
// all above 0, so a pixel that is not 0 belongs to the trail.
std::vector<uint8_t> Trail(int16_t ox1, int16_t oy1, int16_t ox2, int16_t oy2, int16_t x1, int16_t y1, int16_t x2,
                           int16_t y2)
{
    uint8_t *page = Set_Page_Off();
    std::memset(page, 0, SCREEN_SIZE);
    Draw_Expanding_Box_Lines(ox1, oy1, ox2, oy2, x1, y1, x2, y2, 180, 181, 185, 186, 187, 186);
    return std::vector<uint8_t>(page, page + SCREEN_SIZE);
}

}  // namespace

TEST_F(Expanding_Test, SettingOffOnlyRecordsTheBoxes)
{
    setting = 0;
    Prepare_Pages();
    // Taken before the call, as the reference both for "untouched" and for finding the trail's
    // pixels afterwards.
    std::vector<uint8_t> off(Set_Page_Off(), Set_Page_Off() + SCREEN_SIZE);
    Draw_Expanding_Box(100, 60, 219, 139, 20, 20, 29, 29, 1);
    Expect_Recorded(1);
    EXPECT_EQ(Pixel(On_Page(), 160, 100), 1) << "nothing shown";
    EXPECT_TRUE(std::memcmp(off.data(), Set_Page_Off(), SCREEN_SIZE) == 0) << "the pop-up's page untouched";

    Redraw_Expanding_Box_Lines();
    std::set<uint8_t> colours;
    // Compares with the copy rather than with one background colour, since the trail may cross
    // both the 2 of the background and the 77 of the pop-up.
    for (int i = 0; i < SCREEN_SIZE; ++i)
        if (Set_Page_Off()[i] != off[(size_t)i]) colours.insert(Set_Page_Off()[i]);
    EXPECT_FALSE(colours.empty()) << "the recorded trail is drawn all the same";
    for (uint8_t c : colours) EXPECT_TRUE(c == 180 || c == 181 || c == 185 || c == 186 || c == 187) << (int)c;

    // The first half left a trail on the off page, so both pages are painted again before the run
    // without lines.
    Prepare_Pages();
    Draw_Expanding_Box(100, 60, 219, 139, 20, 20, 29, 29, 0);
    Expect_Recorded(0);
    std::vector<uint8_t> before(Set_Page_Off(), Set_Page_Off() + SCREEN_SIZE);
    Redraw_Expanding_Box_Lines();
    EXPECT_TRUE(std::memcmp(before.data(), Set_Page_Off(), SCREEN_SIZE) == 0) << "no lines, no trail";
}

TEST_F(Expanding_Test, SettingOnGrowsThePictureToFourFifths)
{
    Prepare_Pages();
    SAMB_ptr block = Box_Picture_Block();
    uint16_t used = SAMB_Used(block);
    Draw_Expanding_Box(100, 60, 219, 139, 20, 20, 29, 29, 0);
    Expect_Recorded(0);
    EXPECT_EQ(SAMB_Used(block), used) << "the bitmap's block is given back";
    // Step 4 of 5: left edge (100 - 20) * 4 / 5 + 20 = 84, top (60 - 20) * 4 / 5 + 20 = 52,
    // right (219 - 29) * 4 / 5 + 29 = 181, bottom (139 - 29) * 4 / 5 + 29 = 117.
    const uint8_t *shown = On_Page();
    // The probes lie one pixel inside the corners of the step-4 box and two pixels outside its
    // edges, which leaves a little room for rounding. They also show that the visible page is left
    // at step 4: the finished pop-up starts at x 100 and would not cover x 85.
    EXPECT_EQ(Pixel(shown, 85, 53), 77);
    EXPECT_EQ(Pixel(shown, 180, 116), 77);
    EXPECT_EQ(Pixel(shown, 82, 53), 1) << "outside the step-4 box: the screen behind";
    EXPECT_EQ(Pixel(shown, 85, 50), 1);
    EXPECT_EQ(Pixel(shown, 183, 116), 1);
    EXPECT_EQ(Pixel(shown, 180, 119), 1);
}

// 283 x 185 is 52,355 bytes and 320 x 200 is 64,000, or 4,000 paragraphs, which the fixture's
// block of 4,200 can take.
TEST_F(Expanding_Test, AreasOverFiftyThousandBytesGrowUpToTheWholeScreen)
{
    struct Case {
        const char *name;
        int16_t x1, y1, x2, y2;
    } cases[] = {
        {"the unit statistics, 283 x 185", 18, 8, 300, 192},
        {"the whole screen", 0, 0, 319, 199},
    };
    for (const Case &c : cases) {
        std::memset(On_Page(), 1, SCREEN_SIZE);
        Set_Page_Off();
        Fill(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 2);
        Fill(c.x1, c.y1, c.x2, c.y2, 77);
        SAMB_ptr block = Box_Picture_Block();
        uint16_t used = SAMB_Used(block);
        Draw_Expanding_Box(c.x1, c.y1, c.x2, c.y2, 150, 90, 169, 109, 1);
        EXPECT_EQ(Pixel(On_Page(), 160, 100), 77) << c.name << ": grown";
        // For the first case the step-4 left edge is (18 - 150) * 4 / 5 + 150 = 45, so x 20 must
        // still show the old screen. A box grown to full size would put 77 there.
        EXPECT_EQ(Pixel(On_Page(), c.x1 + 2, c.y1 + 2), 1) << c.name << ": four fifths of the way";
        EXPECT_EQ(SAMB_Used(block), used) << c.name << ": the block is given back";
    }
}

TEST_F(Expanding_Test, AnAreaTheBlockCannotHoldIsNotAnimated)
{
    SAMB_ptr block = Box_Picture_Block();
    // Room for 3,200 paragraphs: the customary 3,125, not the 3,274 of a 283 x 185 area.
    ASSERT_GT(Get_Free_Blocks(block), 3200);
    // The assertion before this protects the subtraction: with fewer than 3,200 free, the cast
    // would wrap to a huge request. Nothing here releases the allocation; the fixture's SetUp
    // empties the block for the next test.
    Allocate_Next_Block(block, (uint16_t)(Get_Free_Blocks(block) - 3200));
    Prepare_Pages();
    Draw_Expanding_Box(18, 8, 300, 192, 20, 20, 29, 29, 1);
    EXPECT_EQ(expanding_box_x2, 300) << "recorded all the same";
    EXPECT_EQ(Pixel(On_Page(), 160, 100), 1) << "nothing shown";
    EXPECT_EQ(Pixel(Set_Page_Off(), 160, 100), 77) << "the pop-up stays for its caller";

    Prepare_Pages();
    // 120 x 80 is 9,600 bytes, about 600 paragraphs, so it fits in what is left. It also shows
    // that the refusal before it does not switch later growth off.
    Draw_Expanding_Box(100, 60, 219, 139, 20, 20, 29, 29, 0);
    EXPECT_EQ(Pixel(On_Page(), 160, 100), 77) << "a smaller area still grows";

    Prepare_Pages();
    Draw_Expanding_Box(0, 0, 330, 199, 20, 20, 29, 29, 1);
    EXPECT_EQ(Pixel(On_Page(), 160, 100), 1) << "an area wider than the screen is not captured";
}

TEST_F(Expanding_Test, TrailIsTheSameEveryTimeAndLeavesTheGamesSequenceAlone)
{
    struct Case {
        const char *name;
        // Origin x1, y1, x2, y2, then the target in the same order.
        int16_t box[8];
    } cases[] = {
        {"origin left of and above", {10, 10, 20, 20, 100, 80, 200, 150}},
        {"origin right of and above", {280, 10, 300, 20, 100, 80, 200, 150}},
        {"origin above, within the target's width", {140, 10, 160, 20, 100, 80, 200, 150}},
        {"origin below and left", {10, 180, 20, 190, 100, 40, 200, 120}},
        {"origin below, within the width", {140, 180, 160, 190, 100, 40, 200, 120}},
        {"origin level with the target, to its right", {280, 90, 300, 100, 100, 40, 200, 150}},
    };
    for (const Case &c : cases) {
        const int16_t *b = c.box;
        Set_Random_Seed(4242);
        std::vector<uint8_t> first = Trail(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
        EXPECT_EQ(Get_Random_Seed(), 4242u) << c.name;
        // Moves the game's sequence on between the two trails, so their equality also proves that
        // the trail does not depend on the game's seed.
        int16_t next = RANDOM(100);
        std::vector<uint8_t> second = Trail(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
        EXPECT_EQ(first, second) << c.name;
        Set_Random_Seed(4242);
        EXPECT_EQ(RANDOM(100), next) << c.name << ": the game's next draw as without the trail";

        int drawn = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                uint8_t p = first[(size_t)y * SCREEN_WIDTH + x];
                if (p == 0) continue;
                ++drawn;
                // The allowed area is the smallest rectangle around origin and target; for the
                // first case x 10 to 200 and y 10 to 150.
                bool inside = x >= std::min(b[0], b[4]) && x <= std::max(b[2], b[6]) && y >= std::min(b[1], b[5]) &&
                              y <= std::max(b[3], b[7]);
                EXPECT_TRUE(inside) << c.name << " at " << x << "," << y;
                // Leaves the current row only, which limits a stray trail to one failure message
                // per row.
                if (!inside) break;
            }
        // An empty page would pass all the checks above, so a minimum of drawn pixels is required.
        EXPECT_GT(drawn, 100) << c.name;
    }
}

TEST_F(Expanding_Test, ItemViewGrowsFromItsStartPoint)
{
    Bytes picture = Bitmap(40, 30, 5);
    // The expected place has the full-size picture centred over the start point and ending at it:
    // 160 - 40 / 2 = 140 and 100 - 30 = 70. For 10, 20 the same sums give -10 and -10, and the
    // result is held at 5, 5.
    struct Case {
        int16_t start_x, start_y, x, y;
    } cases[] = {{160, 100, 140, 70}, {10, 20, 5, 5}};
    for (const Case &c : cases) {
        // The stage is not an argument but is kept between calls, so each case has to start the
        // count afresh.
        ITEM_ResetViewGrow();
        int16_t x = 0, y = 0;
        // The caller draws a fresh copy each stage: the picture is scaled in place before the last.
        for (int stage = 1; stage <= 3; ++stage) {
            Bytes copy = picture;
            Expanding_Picture_Position(c.start_x, c.start_y, copy.data(), 3, &x, &y);
        }
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// The block keeps one mark: a box grown while its caller holds a mark of its own (the unit
// statistics window around its portrait and item pictures) gives the caller's mark back, so the
// caller's release frees the caller's pictures too.
TEST_F(Expanding_Test, ACallersMarkOutlastsTheBox)
{
    Prepare_Pages();
    SAMB_ptr block = Box_Picture_Block();
    const uint16_t before = SAMB_Used(block);
    Mark_Block(block);
    Allocate_Next_Block(block, 100);
    Draw_Expanding_Box(100, 60, 219, 139, 20, 20, 29, 29, 0);
    // If the box's own mark were still in force, this would fall back only to the level above the
    // 100 paragraphs, and the count would stay higher than before.
    Release_Block(block);
    EXPECT_EQ(SAMB_Used(block), before);
}
