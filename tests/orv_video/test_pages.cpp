/*
 * Exercises the page buffers, the flip and its effects, and the frame timing with its real and
 * simulated clocks. The page tests draw on the hidden page, flip or copy, and then compare page
 * bytes and the uploaded palette. Page numbers, the current drawing page, the palette and the
 * clock mode are shared state, so the fixture initialises video and palette before each page test,
 * and the timing tests put the clock mode back when they finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "GENDRAW.h"
#include "Palette.h"
#include "Video.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"

namespace {

class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        Init_Video_Drivers(3);
        Load_Palette(0, -1, 0);
    }
};

TEST_F(Pages, FlipShowsTheDrawnPageAndDrawingMovesOn)
{
    uint8_t *off = Set_Page_Off();
    EXPECT_EQ(off, video_page_buffer[1]);
    Fill(0, 0, 319, 199, 4);
    Page_Flip();
    // After the flip draw_page is the page being shown, whatever its name suggests; drawing goes
    // to current_video_page, which Set_Page_Off and Set_Page_On choose.
    EXPECT_EQ(draw_page, off);
    EXPECT_EQ(Set_Page_Off(), video_page_buffer[0]) << "drawing moves to the page shown before";
    EXPECT_EQ(Set_Page_On(), off);
    // Uploaded colours take four bytes and palette colours three, so the red of colour 4 sits at
    // 16 here and at 12 in the image. Components of 0 to 63 are multiplied by 4.
    const uint8_t *red = &platform_palette_buffer[4 * 4];
    EXPECT_EQ(red[0], Palette_Builtin_Image()[12] * 4) << "the flip uploads the whole palette";

    // The expectation above left the shown page selected, so the hidden one must be selected again
    // for the read below to look at the copy.
    Set_Page_Off();
    Copy_On_To_Off_Page();
    EXPECT_EQ(current_video_page[12345], 4);
}

TEST_F(Pages, BackPageShiftedCopy)
{
    // The values run from 1 to 200 and never reach 0, so the cleared margin cannot be mistaken for
    // copied pixels. A row is 320 bytes, which moves the pattern by 120, so a copy off by one row
    // shows up too.
    for (int i = 0; i < SCREEN_SIZE; ++i) video_page_buffer[2][i] = (uint8_t)(1 + i % 200);
    Set_Page_Off();
    VGA_PartCopyFromF3(0, 0);
    EXPECT_EQ(std::memcmp(current_video_page, video_page_buffer[2], SCREEN_SIZE), 0);
    VGA_PartCopyFromF3(10, 3);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            uint8_t expected = (x < 10 || y < 3) ? 0 : video_page_buffer[2][(y - 3) * SCREEN_WIDTH + x - 10];
            ASSERT_EQ(current_video_page[y * SCREEN_WIDTH + x], expected) << x << "," << y;
        }
    }
    // A shift wider than the page leaves no source pixel in view, and the whole page must be
    // cleared rather than keep the earlier copy.
    VGA_PartCopyFromF3(1000, -4);
    for (int i = 0; i < SCREEN_SIZE; ++i) ASSERT_EQ(current_video_page[i], 0);
}

TEST_F(Pages, ScreenToBitmapIsColumnOrder)
{
    Set_Page_Off();
    Dot(3, 7, 9);
    static uint8_t pixels[SCREEN_SIZE];
    Copy_Screen_To_Bitmap(pixels);
    // Column order puts x = 3, y = 7 at 3 * 200 + 7 = 607; row order would put it at 7 * 320 + 3 =
    // 2243, which must stay 0.
    EXPECT_EQ(pixels[3 * 200 + 7], 9);
    EXPECT_EQ(pixels[7 * 320 + 3], 0);
}

TEST_F(Pages, FlipEffectFiveOnlyAppliesThePalette)
{
    Set_Page_Off();
    Fill(0, 0, 319, 199, 7);
    // Zeroed so that the 252 below, 63 * 4 for the red of colour 15, can only come from this
    // effect's upload.
    std::memset(platform_palette_buffer, 0, sizeof(platform_palette_buffer));
    Set_Palette_Changes(0, 255);
    int16_t shown = draw_page_num;
    _page_flip_effect = 5;
    PageFlip_FX();
    EXPECT_EQ(draw_page_num, shown);
    EXPECT_EQ(platform_palette_buffer[15 * 4], 252);
    EXPECT_EQ(_page_flip_effect, 0);

    // Effect 5 did not flip, so the page filled with 7 is still the hidden one and is what the
    // dissolve brings in. The effect number has to be set again because each call resets it to 0.
    _page_flip_effect = 3;
    PageFlip_FX();
    EXPECT_NE(draw_page_num, shown) << "the dissolve ends with the new page shown";
    EXPECT_EQ(video_page_buffer[draw_page_num][64000 - 1], 7);
    EXPECT_EQ(_page_flip_effect, 0);

    _page_flip_effect = 99;
    PageFlip_FX();
    // Flips alternate between two pages, so this second real flip returns to the page shown at the
    // start.
    EXPECT_EQ(draw_page_num, shown) << "unknown effects flip plainly";
    EXPECT_EQ(_page_flip_effect, 0);
}

TEST_F(Pages, GrowOutEndsWithTheNewScreenWhole)
{
    Set_Page_On();
    Fill(0, 0, 319, 199, 2);
    Set_Page_Off();
    Draw_Test_Page();
    static uint8_t expected[SCREEN_SIZE];
    // Taken before the effect runs, so the comparison does not depend on what the effect does to
    // the page it reads.
    std::memcpy(expected, current_video_page, SCREEN_SIZE);
    for (uint8_t &p : expected) p = p == 0 ? 1 : p;  // colour 0 is drawn as 1 so nothing is transparent
    static uint8_t picture[16 + SCREEN_SIZE];
    EXPECT_EQ(Draw_Expanding_Bitmap(200, 100, 2, picture), 2);
    EXPECT_EQ(std::memcmp(video_page_buffer[draw_page_num], expected, SCREEN_SIZE), 0);
}

TEST(Frame_Timing, ReleaseTimeWaitsWholeTicksCappedAt220)
{
    // A tick is 55 ms and at most four are waited: 2 ticks from 1000 give 1110, while 5 and 32767
    // both give 1220. Zero and negative counts give the start time, so there is no wait.
    const struct {
        int16_t ticks;
        uint64_t deadline;
    } cases[] = {{1, 1055}, {2, 1110}, {4, 1220}, {5, 1220}, {10, 1220}, {0, 1000}, {-3, 1000}, {32767, 1220}};
    for (const auto &c : cases) {
        EXPECT_EQ(Release_Time_Deadline(1000, c.ticks), c.deadline) << c.ticks;
    }

    // On the real clock a frame waits at least its ticks; how much longer depends on the machine.
    const int simulated = Platform_Simulated_Clock();
    // The clock mode outlives the test. Only EXPECT checks follow, so a failure still reaches the
    // line that restores it.
    Platform_Set_Simulated_Clock(0);
    uint64_t before_total = Video_Requested_Ticks_Total();
    Mark_Time();
    uint64_t start = Platform_Get_Millies();
    Release_Time(5);
    // One millisecond less than 220, as start is read after Mark_Time and the clock may have moved
    // on between the two.
    EXPECT_GE(Platform_Get_Millies() - start, 219u);
    // The total counts the 5 ticks asked for, not the 4 that the cap allows.
    EXPECT_EQ(Video_Requested_Ticks_Total(), before_total + 5);

    // On the simulated clock the waits are exact: a frame that took longer returns at once.
    Platform_Set_Simulated_Clock(1);
    Mark_Time();
    start = Platform_Get_Millies();
    Release_Time(5);
    EXPECT_EQ(Platform_Get_Millies() - start, 220u);
    Mark_Time();
    Platform_Sleep_Millies(70);
    // The mark is at 220 and the sleep ends at 290, past the deadline of 275, so nothing is added.
    Release_Time(1);
    EXPECT_EQ(Platform_Get_Millies() - start, 290u);
    Platform_Set_Simulated_Clock(simulated);
}

// However long the machine takes between two waits, the simulated clock counts only the waits, and
// a millisecond for an input pass that no wait came before, so that polling alone still moves it.
TEST(Frame_Timing, TheSimulatedClockStandsStillWhileTheMachineWorks)
{
    const int simulated = Platform_Simulated_Clock();
    Platform_Set_Simulated_Clock(0);
    const uint64_t real_before = Platform_Get_Millies();
    Platform_Set_Simulated_Clock(1);
    const uint64_t start = Platform_Get_Millies();
    EXPECT_GE(start, real_before) << "the simulated clock starts where the real one stood";

    // Real time is measured with steady_clock because a loop on the simulated clock would never
    // end: that clock does not move while the loop spins.
    const auto busy_from = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - busy_from < std::chrono::milliseconds(30)) {
    }
    EXPECT_EQ(Platform_Get_Millies(), start) << "a busy stretch of 30 ms moved the simulated clock";

    Platform_Sleep_Millies(55);
    Platform_Event_Handler();  // a wait came before this pass
    EXPECT_EQ(Platform_Get_Millies(), start + 55);
    // No wait has come since the last pass, so this pass and the next add 1 ms each: 55 + 2 = 57.
    Platform_Event_Handler();
    Platform_Event_Handler();
    EXPECT_EQ(Platform_Get_Millies(), start + 57);

    Platform_Set_Simulated_Clock(0);
    EXPECT_GE(Platform_Get_Millies(), start + 57) << "the real clock goes on from the simulated one";
    Platform_Set_Simulated_Clock(simulated);
}

}  // namespace
