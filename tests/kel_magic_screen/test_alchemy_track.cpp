// The alchemy pop-up on the stand-in pictures shows the track its bar runs along, and its bar
// turns cleanly when the pop-up flips it for mana to gold.
#include <algorithm>
#include <map>
#include <vector>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "LBX_Pictures.h"
#include "STU_LE.h"
#include "Screen_Fixture.h"
#include "Video.h"
#include "magic/screens/Alchemy_Popup.h"
#include "world/Player_Record.h"

namespace {

class AlchemyTrack : public Screen_Test {};

uint8_t Most_Common(const std::vector<uint8_t> &page, int x1, int y1, int x2, int y2)
{
    std::map<uint8_t, int> counts;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) counts[page[y * SCREEN_WIDTH + x]]++;
    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

// The pop-up at (80, 60) with nothing yet chosen: where the bar runs (x + 50 to x + 103, rows
// y + 25 to y + 31) the colour is not the pop-up's own, so the player sees where to drag.
TEST_F(AlchemyTrack, ThePopupShowsTheTrackOfItsBar)
{
    constexpr int X = 80, Y = 60;
    _players[HUMAN_PLAYER_IDX].gold_reserve = 300;
    _players[HUMAN_PLAYER_IDX].mana_reserve = 100;
    std::vector<uint8_t> shown;
    Wait(2);
    Then([&] { shown.assign(video_page_buffer[draw_page_num], video_page_buffer[draw_page_num] + SCREEN_SIZE); });
    Press(KEY_ESCAPE);
    Alchemy_Popup(X, Y);
    ASSERT_EQ(shown.size(), (size_t)SCREEN_SIZE);
    const uint8_t body = Most_Common(shown, X, Y, X + 157, Y + 65);
    EXPECT_NE(Most_Common(shown, X + 50, Y + 25, X + 103, Y + 31), body);
}

// The pop-up draws the bar for mana to gold through Flip_Bitmap: the stand-in's bar comes out as its
// own mirror image, its arrows pointing left, not as a scramble of its pixels.
TEST_F(AlchemyTrack, TheFlippedBarIsTheBarMirrored)
{
    Allocate_First_Block(_screen_seg, 1);
    uint8_t *picture = LBX_Reload_Next_Picture("RAROZ", 57, _screen_seg);
    ASSERT_NE(picture, nullptr);
    uint8_t *bitmap = Allocate_Next_Block(_screen_seg, ALCHEMY_BAR_BITMAP_PARAGRAPHS);
    ASSERT_NE(bitmap, nullptr);
    Draw_Picture_To_Bitmap(picture, bitmap);
    const int width = LE_U16(bitmap), height = LE_U16(bitmap + 2);
    ASSERT_GT(width, 8);
    const std::vector<uint8_t> plain(bitmap, bitmap + 16 + width * height);
    Flip_Bitmap(bitmap);
    int wrong = 0;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++)
            wrong += bitmap[16 + x * height + y] != plain[16 + (width - 1 - x) * height + y];
    EXPECT_EQ(wrong, 0) << "of " << width * height << " pixels";
    EXPECT_NE(plain, std::vector<uint8_t>(bitmap, bitmap + 16 + width * height)) << "a bar with no direction";
}

}  // namespace
