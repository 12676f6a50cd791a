// The statistics panel: paging of the specials list, the icon rows, the questions of the window
// and the panel drawn for a unit, a unit type and a building on the stand-in pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Allocate.h"
#include "Fields.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Video.h"
#include "World_Builder.h"
#include "World_Fixture.h"
#include "cities/screens/City_Screen.h"
#include "cities/screens/City_Screen_Draw.h"
#include "cities/screens/Production_Screen.h"
#include "heroes/Text_Lists.h"
#include "overland/Unit_View_Figures.h"
#include "overland/Unit_View_Panel.h"
#include "overland/Unit_View_Popup.h"
#include "shell/Graphics_Cache.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battle_Unit_Record.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/LOADER.h"
#include "world/Player_Record.h"

namespace {

constexpr int16_t UP = 11, DOWN = 12;

// Pages through a list of count rows with the arrow fields; returns the first row after each press.
std::vector<int16_t> Press_Keys(int16_t hero, int16_t count, int16_t first, const std::vector<int16_t> &keys)
{
    uv_hero = hero;
    uv_specials_list_count = count;
    uv_specials_list_index = first;
    unitview_up_button = UP;
    unitview_dn_button = DOWN;
    std::vector<int16_t> seen;
    for (int16_t key : keys) {
        int16_t rows = -1;
        UV_Handle_Arrow_Buttons(key, &rows);
        seen.push_back(uv_specials_list_index);
        EXPECT_EQ(rows, UV_Rows_On_Page(uv_specials_list_index, count));
        EXPECT_GT(rows, 0) << "never an empty page";
    }
    return seen;
}

TEST(Unit_View_Paging, PagesOfUnitsAndHeroes)
{
    struct Case {
        const char *what;
        int16_t hero, count, first;
        std::vector<int16_t> keys, firsts;
    } cases[] = {
        {"16 rows page down 0, 8, 0", 0, 16, 0, {DOWN, DOWN}, {8, 0}},
        {"16 rows up from 0 to 8, then 0", 0, 16, 0, {UP, UP}, {8, 0}},
        {"9 rows up from 0 to the last page", 0, 9, 0, {UP}, {8}},
        {"hero of 5 rows: 4 on the first page, 1 on the second", 1, 5, 0, {DOWN, DOWN}, {4, 0}},
        {"hero of 5 rows up to its last page", 1, 5, 0, {UP, UP}, {4, 0}},
        {"hero of 12 rows: the last page starts at 4", 1, 12, 0, {UP, DOWN}, {4, 0}},
        {"hero of 13 rows: the last page starts at 12", 1, 13, 0, {UP, UP, UP}, {12, 4, 0}},
        {"other fields do not page", 0, 16, 8, {0, 5, NO_FIELD}, {8, 8, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Press_Keys(c.hero, c.count, c.first, c.keys), c.firsts);
    }
    unitview_up_button = unitview_dn_button = NO_FIELD;
}

TEST(Unit_View_Paging, RowsOnPageAndArrows)
{
    uv_hero = 1;
    EXPECT_EQ(UV_Rows_On_Page(0, 5), 4);
    EXPECT_EQ(UV_Rows_On_Page(4, 5), 1);
    EXPECT_EQ(UV_Is_Multipage(1, 4), 0) << "a hero with exactly 4 rows has one page";
    EXPECT_EQ(UV_Is_Multipage(1, 5), 1);
    uv_hero = 0;
    EXPECT_EQ(UV_Rows_On_Page(0, 16), 8);
    EXPECT_EQ(UV_Rows_On_Page(8, 11), 3);
    EXPECT_EQ(UV_Rows_On_Page(0, 0), 0);
    EXPECT_EQ(UV_Is_Multipage(0, 8), 0);
    EXPECT_EQ(UV_Is_Multipage(0, 9), 1);
    // A rebuilt list keeps its first row unless the row now lies at or past the end.
    EXPECT_EQ(Unit_View_Keep_First_Row(8, 12), 8);
    EXPECT_EQ(Unit_View_Keep_First_Row(8, 8), 0);
    EXPECT_EQ(Unit_View_Keep_First_Row(4, 4), 0);
}

std::vector<int> Row_Of(const Stat_Icon_Place *places, int16_t n, int dy)
{
    std::vector<int> xs;
    for (int16_t i = 0; i < n; ++i)
        if (places[i].dy == dy) xs.push_back(places[i].dx);
    return xs;
}

TEST(Unit_View_Icons, StatisticRows)
{
    Stat_Icon_Place places[UV_MAX_ROW_ICONS];
    int16_t n = UV_Stat_Icon_Layout(31, 15, 0, 0, places);
    ASSERT_EQ(n, 30) << "a statistic of 31 draws 30 icons";
    EXPECT_EQ(Row_Of(places, n, 0), (std::vector<int>{0, 10, 20, 30, 40, 52, 62, 72, 82, 92, 104, 114, 124, 134, 144}));
    EXPECT_EQ(Row_Of(places, n, 2), (std::vector<int>{3, 13, 23, 33, 43, 55, 65, 75, 85, 95, 107, 117, 127, 137, 147}));
    EXPECT_EQ(UV_Stat_Icon_Layout(0, 15, 0, 0, places), 0);
    EXPECT_EQ(UV_Stat_Icon_Layout(-2, 15, 3, 0, places), 0);
    EXPECT_EQ(UV_Stat_Icon_Layout(25, 10, 0, 0, places), 20) << "two rows of the production screen's ten";

    // Value 5, bonus 2, lost 1: six icons, the last two gold, the lost one shaded.
    n = UV_Stat_Icon_Layout(5, 15, 2, 1, places);
    ASSERT_EQ(n, 6);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(places[i].gold, i >= 4) << i;
        EXPECT_EQ(places[i].shaded, i >= 5) << i;
    }
}

TEST(Unit_View_Icons, HitsRows)
{
    Stat_Icon_Place places[UV_MAX_ROW_ICONS];
    EXPECT_EQ(UV_Hits_Icon_Layout(0, 0, 15, 0, places), 0);

    // One row: the damaged icons at the end are shaded, the bonus ones gold.
    int16_t n = UV_Hits_Icon_Layout(6, 2, 15, 1, places);
    ASSERT_EQ(n, 6);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(places[i].shaded, i >= 4) << i;
        EXPECT_EQ(places[i].gold, i >= 5) << i;
        EXPECT_EQ(places[i].dy, 0);
    }

    // Two rows, damage within the second row: first row plain at the corner, second offset.
    n = UV_Hits_Icon_Layout(20, 3, 15, 0, places);
    ASSERT_EQ(n, 20);
    EXPECT_EQ(places[0].dx, 0);
    EXPECT_EQ(places[0].dy, 0);
    EXPECT_FALSE(places[14].shaded);
    EXPECT_EQ(places[15].dx, 3);
    EXPECT_EQ(places[15].dy, 2);
    EXPECT_FALSE(places[16].shaded);
    EXPECT_TRUE(places[17].shaded);

    // Damage reaching the first row: the second row goes first, all shaded, at the corner.
    n = UV_Hits_Icon_Layout(20, 7, 15, 0, places);
    ASSERT_EQ(n, 20);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(places[i].dy, 0);
        EXPECT_TRUE(places[i].shaded);
    }
    for (int i = 5; i < 20; ++i) {
        EXPECT_EQ(places[i].dy, 2);
        EXPECT_EQ(places[i].shaded, i - 5 >= 13) << i;
    }
}

TEST(Unit_View_Icons, IconChoices)
{
    struct Case {
        void (*choose)(int16_t, int16_t *);
        int16_t value, icon;
    } cases[] = {
        {Melee_Type_Icon, 0, uvi_Melee},          {Melee_Type_Icon, 1, uvi_Melee},
        {Melee_Type_Icon, 2, uvi_Melee_2},        {Melee_Type_Icon, 3, uvi_Melee_3},
        {Melee_Type_Icon, 4, uvi_Melee_4},        {Ranged_Type_Icon, 10, uvi_Rocks_Bullets},
        {Ranged_Type_Icon, 20, uvi_Arrows},       {Ranged_Type_Icon, 22, uvi_Rocks_Bullets},
        {Ranged_Type_Icon, 30, uvi_Magic_Ranged}, {Ranged_Type_Icon, 39, uvi_Arrows},
        {Ranged_Type_Icon, 100, uvi_Thrown},      {Ranged_Type_Icon, 103, uvi_Breath},
    };
    for (const Case &c : cases) {
        int16_t icon = -1;
        c.choose(c.value, &icon);
        EXPECT_EQ(icon, c.icon) << c.value;
    }
    struct Move {
        uint16_t flags;
        int16_t icon;
    } moves[] = {{0, uvi_Moves_Foot},
                 {0x1 | 0x8, uvi_Moves_Foot},
                 {0x2 | 0x8, uvi_Moves_Water},
                 {0x8 | 0x4, uvi_Moves_Flying},
                 {0x4, uvi_Moves_Water}};
    for (const Move &m : moves) {
        int16_t icon = -1;
        Moves_Type_Icon(m.flags, &icon);
        EXPECT_EQ(icon, m.icon) << m.flags;
    }
}

// The building view joins what a building allows with these.
TEST(Unit_View_Texts, ArticlesAndListJoints)
{
    struct Article {
        const char *word, *article;
    } articles[] = {{"Orc", "an"}, {"elf", "an"}, {"Unicorn", "an"}, {"Barracks", "a"}, {"", "a"}, {"yeti", "a"}};
    for (const Article &a : articles) EXPECT_STREQ(An(a.word), a.article) << a.word;

    char text[40] = "";
    int16_t counter = 0;
    for (const char *name : {"Spearmen", "Swordsmen", "Bowmen"}) {
        Add_Comma_Or_And(&counter, 3, text, sizeof text);
        strncat(text, name, sizeof text - strlen(text) - 1);
    }
    EXPECT_STREQ(text, "Spearmen, Swordsmen and Bowmen");
    EXPECT_EQ(counter, 3);
    // The joint never runs past the text's room.
    char small[8] = "Abcdef";
    counter = 1;
    Add_Comma_Or_And(&counter, 2, small, sizeof small);
    EXPECT_STREQ(small, "Abcdef ");
}

class Unit_View_Panel : public World_Test {
protected:
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        World_Clear();
        Test_Search_Standin_Data();
    }
    void SetUp() override
    {
        World_Test::SetUp();
        Unit_Type_Table_Reset();
        _units = 0;
        _current_player_idx = 0;
        Build_Unit(0, 40, 10, 10, 0, {.road_turns = 0});
        Build_Unit(0, 3, 10, 10, 0, {.hero_slot = 0, .road_turns = 0});
        snprintf(_players[0].Heroes[0].name, sizeof _players[0].Heroes[0].name, "Torvald");
        _players[0].Heroes[0].unit_idx = 1;
        uv_fill_base = 0;
        uv_hero = 0;
        uv_specials_list_index = 0;
    }
    void TearDown() override
    {
        Unit_Type_Table_Reset();
        World_Test::TearDown();
    }
};

TEST_F(Unit_View_Panel, DismissQuestions)
{
    char text[UV_MESSAGE_SIZE];
    Unit_View_Dismiss_Question(0, text, sizeof text);
    EXPECT_EQ(std::string(text),
              std::string("Do you wish to disband the unit of \x02") + _unit_type_names[40] + "\x01?");
    Unit_View_Dismiss_Question(1, text, sizeof text);
    EXPECT_STREQ(text, "Do you wish to dismiss \x02Torvald\x01?");
    // A name that fills its 14 bytes without a terminator is cut there.
    memset(_players[0].Heroes[0].name, 'N', sizeof _players[0].Heroes[0].name);
    Unit_View_Dismiss_Question(1, text, sizeof text);
    std::string expected = "Do you wish to dismiss \x02";
    expected.append(14, 'N');
    expected += "\x01?";
    EXPECT_EQ(std::string(text), expected);
}

// The panel on the stand-in pictures: a unit with its specials, a unit type and a building all
// draw inside the window and leave the rest of the page alone.
TEST_F(Unit_View_Panel, DrawsUnitTypeAndBuildingInsideTheWindow)
{
    Cache_Graphics_Things();
    // The window and the list take the palettes of their backgrounds.
    for (int entry : {1, 28}) {
        ASSERT_NE(gfx_unitview_seg[entry], nullptr);
        EXPECT_NE(LE_U16(gfx_unitview_seg[entry] + FLIC_PALETTE_INFO), 0) << entry;
    }
    Mark_Block(_screen_seg);
    Unit_View_Allocate();
    // Each where its screen puts it: the windows at 31,6, the production screen's panel at 74,0
    // between its two lists.
    struct Case {
        int16_t kind, index, x, y, width, height;
    } cases[] = {{uvk_Overland, 0, 31, 6, 282, 185},
                 {uvk_Overland, 1, 31, 6, 282, 185},
                 {uvk_Combat, 0, 31, 6, 282, 185},
                 {uvk_Production, 100 + 40, 74, 0, 166, 200},
                 {uvk_Production, 3, 74, 0, 166, 200}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        Set_Page_Off();
        memset(current_video_page, 0, SCREEN_SIZE);
        int16_t count = 0;
        if (c.kind == uvk_Production) {
            Prod_Load_Battle_Unit((int16_t)(c.index >= 100 ? c.index - 100 : 40), global_battle_unit);
            UV_Setup_ProdScr(0);
        } else {
            Load_Battle_Unit(c.index, global_battle_unit);
            Unit_View_Load_Picture(c.index);
            USW_Build_Effect_List(c.index, uv_specials_list_array, &count);
            uv_hero = (int16_t)(_UNITS[c.index].Hero_Slot != -1);
        }
        Thing_View_Draw__WIP(c.x, c.y, c.kind, c.index, uv_specials_list_array, count, UV_item_icon_pict_seg);
        int inside = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                bool in = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                if (current_video_page[y * 320 + x] != 0) (in ? inside : outside)++;
            }
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(outside, 0);
    }
    Release_Block(_screen_seg);
    unit_figure_seg = nullptr;
}

// Every building of the stand-in says what it does in words of its own: Trade Goods and Housing
// what the city screen says of them, the others naming the buildings BUILDDAT makes them need and
// replace, each whole (ended, not cut at the record's end). The panel lays every one out inside the
// description area: below the "Allows" lines and above the screen's buttons, which stand from row 181.
TEST_F(Unit_View_Panel, EveryBuildingDescriptionSaysWhatItDoesInsideItsArea)
{
    Building_Data_Record *const kept = bldg_data_table;
    Load_BUILDDAT();
    Cache_Graphics_Things();
    Mark_Block(_screen_seg);
    Unit_View_Allocate();
    Prod_Load_Battle_Unit(40, global_battle_unit);
    UV_Setup_ProdScr(0);
    Set_Page_Off();
    const int16_t x1 = 85, y1 = 105, x2 = 236, y2 = 178;
    for (int16_t b = bt_Trade_Goods; b < NUM_BUILDING_TYPES; ++b) {
        Production_Screen_Load_Description(b);
        const std::string text = building_description;
        SCOPED_TRACE(std::to_string(b) + ": " + text);
        EXPECT_EQ(text.find("Stand-in"), std::string::npos);
        ASSERT_GT(text.size(), 10u);
        EXPECT_EQ(text.back(), '.');
        if (b == bt_Trade_Goods || b == bt_Housing) {
            EXPECT_EQ(text, City_Product_Note(b));
        }
        // One sentence at least says what the building does, or that it does nothing of its own,
        // besides those of what it needs, what needs it and what it replaces (whose effects it gives).
        int own_sentences = 0;
        for (size_t start = 0; start < text.size();) {
            const size_t stop = std::min(text.find(". ", start), text.size());
            const std::string sentence = text.substr(start, stop - start);
            bool listing = false;
            for (const char *opening : {"It needs ", "It is needed for ", "It also gives "})
                listing = listing || sentence.rfind(opening, 0) == 0;
            own_sentences += listing ? 0 : 1;
            start = stop + 2;
        }
        EXPECT_GT(own_sentences, 0);
        const Building_Data_Record &record = bldg_data_table[b];
        for (int16_t other : {record.reqd_bldg_1, record.reqd_bldg_2, record.replace_bldg}) {
            if (other <= 0 || other >= NUM_BUILDING_TYPES) continue;
            const std::string name(bldg_data_table[other].name, strnlen(bldg_data_table[other].name, 20));
            EXPECT_NE(text.find(other == record.replace_bldg ? "It also gives the " + name + "'s effects and upkeep"
                                                             : "the " + name + "."),
                      std::string::npos)
                << "names " << name;
        }
        // What the words add to the panel drawn without them lies in the area (from the maintenance
        // row down: the building's picture above it moves from one draw to the next).
        std::vector<uint8_t> bare;
        for (const std::string &words : {std::string(), text}) {
            bare.assign(current_video_page, current_video_page + SCREEN_SIZE);
            snprintf(building_description, sizeof building_description, "%s", words.c_str());
            memset(current_video_page, 0, SCREEN_SIZE);
            Thing_View_Draw__WIP(74, 0, uvk_Production, b, uv_specials_list_array, 0, UV_item_icon_pict_seg);
        }
        int inside = 0, outside = 0;
        for (int y = 47; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (current_video_page[y * 320 + x] != bare[y * 320 + x])
                    (x >= x1 && x <= x2 && y >= y1 && y <= y2 ? inside : outside)++;
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
    Release_Block(_screen_seg);
    unit_figure_seg = nullptr;
    bldg_data_table = kept;
}

}  // namespace
