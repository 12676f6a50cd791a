// The production screen: the entry highlighted for the city's product, the building descriptions,
// a second click on the highlighted entry or OK choosing it, Cancel and Esc keeping the product,
// a full garrison refusing units while OK still takes a highlighted unit, and the screen it
// returns to.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Animation.h"
#include "City_Screens_Fixture.h"
#include "Dialog_Boxes.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "STU_GRAF.h"
#include "Standin_Data.h"
#include "Test_Temp_Dir.h"
#include "Video.h"
#include "World_Builder.h"
#include "cities/Product_Rules.h"
#include "cities/screens/Production_Screen.h"
#include "overland/Game_Resources.h"
#include "overland/Unit_View_Panel.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "world/City_Economy.h"
#include "world/Unit_Record.h"

namespace {

class Production_Screen_Test : public City_Screens_Test {
protected:
    int16_t list[PRODUCT_LIST_MAX] = {};
    int16_t length = 0, producible = 0, units = 0;
    void SetUp() override
    {
        City_Screens_Test::SetUp();
        STU_GRAF_Set_User_Data_Dir(user.path.c_str());
        Load_VEZ_Resources_Once();
        Set_Area(13, 1);
        City().population = 6;
        City().bldg_status[bt_Garrison] = 1;
        quit_game_flag = 0;
        g_headless_unattended = 0;
        production_screen_return_screen = 2;
        Do_City_Calculations(0);
        Calculate_Product_Array(0, &length, &producible, &units, list);
    }
    void TearDown() override
    {
        STU_GRAF_Set_User_Data_Dir(nullptr);
        City_Screens_Test::TearDown();
    }
    // The middle of list entry i: units in the right column, buildings in the left.
    void Entry_Point(int16_t i, int16_t *x, int16_t *y) const
    {
        bool unit = list[i] >= PRODUCT_UNIT_BASE;
        int16_t row = unit ? i : (int16_t)(i - units);
        *x = (int16_t)((unit ? 240 : 0) + 30);
        *y = (int16_t)(4 + 14 * row + 5);
    }
    void Click_Entry(int16_t i)
    {
        int16_t x = 0, y = 0;
        Entry_Point(i, &x, &y);
        Then([x, y] { Click(x, y); });
        Then([] {});
        Then([] { Release(); });
        Then([] {});
    }
    static void Press(char c)
    {
        Then([c] { Key(c, c == KEY_ESCAPE ? 0 : c); });
        Then([] {});
    }
    void Fill_Garrison()
    {
        for (int i = 0; i < 9; ++i) Build_Unit(0, 40, City().wx, City().wy, City().wp);
    }
};

TEST_F(Production_Screen_Test, EntryOfTheProductOrTheFirst)
{
    const int16_t products[] = {105, 3, 2, 1};
    EXPECT_EQ(Production_Screen_Entry_Of(3, products, 4), 1);
    EXPECT_EQ(Production_Screen_Entry_Of(105, products, 4), 0);
    EXPECT_EQ(Production_Screen_Entry_Of(20, products, 4), 0) << "a product not offered highlights the first entry";
    EXPECT_EQ(Production_Screen_Entry_Of(3, products, 0), 0);
}

TEST_F(Production_Screen_Test, DescriptionsComeFromTheArchiveTerminated)
{
    // Record 5 of the archive's entry 0, a table of 200-byte records after its 4-byte head.
    std::ifstream in(TOLVA_BINARY_DIR "/standin/BUILDESC.LBX", std::ios::binary);
    std::vector<uint8_t> lbx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(lbx.size(), 12u);
    const size_t entry = lbx[8] | lbx[9] << 8 | lbx[10] << 16 | (size_t)lbx[11] << 24;
    const size_t record = entry + 4 + 5 * BUILDING_DESCRIPTION_SIZE;
    ASSERT_LE(record + BUILDING_DESCRIPTION_SIZE, lbx.size());
    const std::string stored((const char *)&lbx[record],
                             strnlen((const char *)&lbx[record], BUILDING_DESCRIPTION_SIZE));
    ASSERT_FALSE(stored.empty());
    Production_Screen_Load_Description(5);
    EXPECT_EQ(std::string(building_description), stored);
    EXPECT_LT(std::strlen(building_description), (size_t)BUILDING_DESCRIPTION_SIZE);
    Production_Screen_Load_Description(40);
    EXPECT_STREQ(building_description, "");
}

// The screen draws the small unit-view background and takes its palette, not the palette of the
// statistics window's large background. A copy of UNITVIEW.LBX whose large background carries other
// colours than the small one tells them apart.
TEST_F(Production_Screen_Test, TakesThePaletteOfTheSmallBackgroundItDraws)
{
    std::ifstream in(TOLVA_BINARY_DIR "/standin/UNITVIEW.LBX", std::ios::binary);
    std::vector<uint8_t> lbx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return (uint32_t)(lbx.at(at) | lbx.at(at + 1) << 8); };
    auto entry = [&](int n) { return (size_t)(u16(8 + 4 * n) | u16(10 + 4 * n) << 16); };
    struct Colours {
        size_t data;
        uint32_t first, count;
    };
    auto colours = [&](int n) {
        const size_t at = entry(n), info = at + u16(at + FLIC_PALETTE_INFO);
        return Colours{at + u16(info + FLIC_PALETTE_DATA), u16(info + FLIC_PALETTE_FIRST),
                       u16(info + FLIC_PALETTE_COUNT)};
    };
    const Colours small = colours(UNITVIEW_SMALL_BACKGROUND), large = colours(UNITVIEW_LARGE_BACKGROUND);
    ASSERT_GT(small.count, 0u) << "the small background carries no palette";
    ASSERT_GT(large.count, 0u);
    for (uint32_t i = 0; i < 3 * large.count; ++i) lbx.at(large.data + i) = (uint8_t)(lbx.at(large.data + i) ^ 0x15);
    Test_Temp_Dir data;
    std::ofstream(data / "UNITVIEW.LBX", std::ios::binary).write((const char *)lbx.data(), (std::streamsize)lbx.size());
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(data.path.c_str());
    STU_GRAF_Add_Search_Dir(TOLVA_BINARY_DIR "/standin");
    LBX_Close();

    std::vector<uint8_t> shown;
    Then([&] { shown.assign(current_palette + 3 * small.first, current_palette + 3 * (small.first + small.count)); });
    Press(KEY_ESCAPE);
    Production_Screen();
    LBX_Close();
    Test_Search_Standin_Data();
    const std::vector<uint8_t> expected(lbx.begin() + (std::ptrdiff_t)small.data,
                                        lbx.begin() + (std::ptrdiff_t)(small.data + 3 * small.count));
    EXPECT_EQ(shown, expected);
}

TEST_F(Production_Screen_Test, SecondClickChoosesAndCancelKeeps)
{
    int16_t entry = units;
    while (entry < length && list[entry] <= bt_Housing) ++entry;
    ASSERT_LT(entry, length);
    City().construction = bt_Housing;
    int16_t pick = list[entry];
    Then([] {});
    Click_Entry(entry);
    Then([&] { EXPECT_EQ(City().construction, bt_Housing) << "one click only highlights"; });
    Click_Entry(entry);
    Production_Screen();
    EXPECT_EQ(City().construction, pick);
    EXPECT_EQ(current_screen, scr_City_Screen);

    struct Case {
        const char *name;
        char key;
        int16_t from, screen;
    } cases[] = {{"Esc from the city screen", 27, 2, scr_City_Screen},
                 {"Cancel from the city list", 'c', 1, scr_Cities_Screen}};
    for (const Case &c : cases) {
        City().construction = bt_Housing;
        production_screen_return_screen = c.from;
        Then([] {});
        Click_Entry(entry);
        Press(c.key);
        Production_Screen();
        EXPECT_EQ(City().construction, bt_Housing) << c.name;
        EXPECT_EQ(current_screen, c.screen) << c.name;
    }
}

TEST_F(Production_Screen_Test, FullGarrisonRefusesUnitsButOkTakesTheHighlightedOne)
{
    ASSERT_GE(units, 2);
    Fill_Garrison();
    City().construction = list[0];
    std::string warning;
    Then([] {});
    Click_Entry(1);
    Then([&] { warning = message_box_text; });
    Press('\r');
    Then([] {});
    Press('o');
    Production_Screen();
    EXPECT_EQ(warning, "There are already too many units currently in the city.");
    EXPECT_EQ(City().construction, list[0]);
    EXPECT_EQ(current_screen, scr_City_Screen);
}

// The shaded city screen shows only beside the two lists: everything between them, the buttons'
// row included, is the panel's, whatever the screen behind it held.
TEST_F(Production_Screen_Test, PanelCoversTheScreenBetweenTheLists)
{
    Load_Palette(0, -1, 0);  // the game's colours, which the shading darkens
    std::vector<uint8_t> between[2];
    for (int k = 0; k < 2; k++) {
        for (uint8_t *page : video_page_buffer) memset(page, k == 0 ? 0 : 15, (size_t)screen_pixel_size);
        Then([] {});
        Then([] {});
        Then([&, k] {
            const uint8_t *page = video_page_buffer[draw_page_num];
            for (int y = 0; y < 200; y++)
                between[k].insert(between[k].end(), page + y * 320 + 74, page + y * 320 + 240);
        });
        Press(KEY_ESCAPE);
        Production_Screen();
    }
    ASSERT_EQ(between[0].size(), (size_t)166 * 200);
    // Compared outside the building's picture (44 by 36 at 80,4), which animates.
    int differing = 0;
    for (size_t i = 0; i < between[0].size(); i++) {
        const int x = 74 + (int)(i % 166), y = (int)(i / 166);
        const bool picture = x >= 80 && x < 124 && y >= 4 && y < 40;
        differing += !picture && between[0][i] != between[1][i];
    }
    EXPECT_EQ(differing, 0);
}

// Every building's name stays on its tab in the list, whose right edge meets the panel at x 74: while
// the screen runs, each name of the table in turn takes the place of an offered building's (the
// highlighted product's kept, as the panel names it too), and the screen drawn with the names differs
// from the screen drawn without them nowhere right of the tabs, the panel's animated picture aside.
TEST_F(Production_Screen_Test, EveryBuildingNameStaysOnItsTab)
{
    City().construction = bt_Housing;
    std::vector<int16_t> rows;
    for (int16_t i = units; i < length; ++i)
        if (list[i] != bt_Housing) rows.push_back(list[i]);
    ASSERT_GE(rows.size(), 3u);
    // The table as loaded, put back however the test ends.
    struct Kept_Table {
        std::vector<Building_Data_Record> records;
        ~Kept_Table() { std::copy(records.begin(), records.end(), bldg_data_table); }
    } table{{bldg_data_table, bldg_data_table + NUM_BUILDING_TYPES}};
    const std::vector<Building_Data_Record> &kept = table.records;
    auto name_rows = [&](int first) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const size_t b = first > 0 && first + (int)r < NUM_BUILDING_TYPES ? (size_t)first + r : 0;
            std::memcpy(bldg_data_table[rows[r]].name, kept[b].name, sizeof kept[0].name);
        }
    };
    const int bottom = 4 + 14 * (length - units);
    // Each poll finds the page drawn after the one before it shown, and names the rows anew.
    std::vector<uint8_t> bare;
    auto check_then_name = [&](int drawn, int next) {
        Then([&, drawn, next] {
            const uint8_t *page = video_page_buffer[draw_page_num];
            if (drawn == 0) bare.assign(page, page + 320 * 200);
            if (drawn > 0) {
                int past = 0;
                for (int y = 0; y < bottom; ++y)
                    for (int x = 74; x < 240; ++x) {
                        const bool picture = x >= 80 && x < 124 && y >= 4 && y < 40;
                        past += !picture && page[y * 320 + x] != bare[(size_t)(y * 320 + x)];
                    }
                EXPECT_EQ(past, 0) << "a name of buildings " << drawn << " to " << drawn + (int)rows.size() - 1
                                   << " runs past its tab";
            }
            if (next >= 0) name_rows(next);
        });
    };
    // Every row named as building 0, with no name, then the names of the table a batch at a time.
    check_then_name(-1, 0);
    int drawn = 0;
    for (int first = 1; first < NUM_BUILDING_TYPES; first += (int)rows.size()) {
        check_then_name(drawn, first);
        drawn = first;
    }
    check_then_name(drawn, -1);
    Press(KEY_ESCAPE);
    Production_Screen();
    EXPECT_EQ(bare.size(), (size_t)320 * 200);
}

}  // namespace
