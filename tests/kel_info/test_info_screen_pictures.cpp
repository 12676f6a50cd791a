// The information screens as the player sees them on the stand-in pictures: the cartographer's
// legend shows each owner's flag in the colour its cities have on the map, and the mirror's
// picture leaves the fame line clear.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Screen_Fixture.h"
#include "Video.h"
#include "info/screens/Advisor_Screen.h"
#include "info/screens/Mirror_Texts.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"

namespace {

constexpr int NUM_BANNERS = 5;

class InfoScreenPictures : public Screen_Test {
protected:
    static uint8_t Most_Common(const uint8_t *page, int x1, int y1, int x2, int y2)
    {
        std::map<uint8_t, int> counts;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) counts[page[y * SCREEN_WIDTH + x]]++;
        return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })
            ->first;
    }
    static void Add_City(int16_t owner, int16_t wx, int16_t wy)
    {
        City_Record &city = _CITIES[_cities++];
        memset(&city, 0, sizeof city);
        std::strcpy(city.name, "Town");
        city.owner_idx = (int8_t)owner;
        city.wx = (uint8_t)wx;
        city.wy = (uint8_t)wy;
        city.population = 2;
        _square_explored[World_Square_Index(wx, wy, 0)] = 15;
    }
};

// Five wizards, one of each banner, all met, each with a city on the map, and a neutral town: the
// flag of each legend row (8 by 8 at (260, 80 + 9 row)) is mostly the colour of the block its
// owner's city has on the map, the neutral row last.
TEST_F(InfoScreenPictures, EachLegendFlagHasTheColourOfItsOwnersCitiesOnTheMap)
{
    _num_players = NUM_BANNERS;
    _current_player_idx = 0;
    _cities = 0;
    for (int16_t p = 0; p < NUM_BANNERS; p++) {
        _players[p].banner_id = (uint8_t)p;
        std::strcpy(_players[p].name, "Wizard");
        _players[0].Dipl_Contacted[p] = 1;
        Add_City(p, (int16_t)(10 + 3 * p), 10);
    }
    Add_City(NEUTRAL_PLAYER_IDX, 30, 10);
    Cartograph_Screen_Draw_Map(0);
    const uint8_t *page = video_page_buffer[2];
    for (int row = 0; row <= NUM_BANNERS; row++) {
        const City_Record &city = _CITIES[row];
        const uint8_t on_map = page[(27 + 4 * city.wy) * SCREEN_WIDTH + 16 + 4 * city.wx];
        const int top = 80 + 9 * row;
        EXPECT_EQ(Most_Common(page, 260, top, 267, top + 7), on_map) << "legend row " << row;
    }
}

// What the fame line covers when the wizard has fame shows only the mirror's plain body when he
// has none: nothing of the picture's own lies under the line.
TEST_F(InfoScreenPictures, TheMirrorsPictureLeavesTheFameLineClear)
{
    // The mirror shows player 0 until Mirror_Screen names another.
    _current_player_idx = 0;
    std::strcpy(_players[0].name, "Aldren");
    Mirror_Screen_Load();
    auto shown = [](int16_t fame) {
        _players[0].fame = fame;
        uint8_t *page = Set_Page_Off();
        memset(page, 0, SCREEN_SIZE);
        Mirror_Screen_Draw();
        return std::vector<uint8_t>(page, page + SCREEN_SIZE);
    };
    const std::vector<uint8_t> without = shown(0), with = shown(40);
    int x1 = SCREEN_WIDTH, y1 = SCREEN_HEIGHT, x2 = -1, y2 = -1;
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            if (without[y * SCREEN_WIDTH + x] != with[y * SCREEN_WIDTH + x]) {
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    ASSERT_GE(x2, x1) << "the fame line was not drawn";
    std::map<uint8_t, int> under;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) under[without[y * SCREEN_WIDTH + x]]++;
    EXPECT_EQ(under.size(), 1u) << "the fame line's box (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") holds "
                                << under.size() << " colours of the picture";
}

}  // namespace
