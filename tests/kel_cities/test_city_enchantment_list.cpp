// The enchantment list of a city: attribution and order, pages of six with arrows, removal.
#include <vector>

#include "Cities_Fixture.h"
#include "Fields.h"
#include "Fonts.h"
#include "Palette.h"
#include "Test_Engine.h"
#include "Video.h"
#include "cities/City_Records.h"
#include "cities/screens/City_Enchantment_List.h"

namespace {

// Sets up a single city owned by player 1 while the human is player 0, so a test can tell the
// owner of a city from the caster of an enchantment. The engine is started because the list
// creates fields and draws on the video page.
class City_Enchantment_List : public Cities_Test {
protected:
    void SetUp() override
    {
        Cities_Test::SetUp();
        Test_Engine_Start();
        Clear_Fields();
        _city_idx = Rules_City(1, 20, 20, 0, {.race = rt_Orc, .population = 8, .farmers = 2});
    }

    // Sets the first count slots and clears the others, so the list has exactly that many entries.
    // Callers must rebuild the list afterwards, since this changes only the city's record.
    void Enchant(int count)
    {
        memset(_CITIES[_city_idx].enchantments, 0, NUM_CITY_ENCHANTMENTS);
        for (int e = 0; e < count; e++) _CITIES[_city_idx].enchantments[e] = 1;
    }

    // The lines the screen would show now: the page fixed by the field building.
    int16_t Shown_Lines(void)
    {
        // Old fields are cleared first so that they do not pile up. Building the fields also
        // corrects the page: a first entry past the end of the list goes back to 0, so this call
        // can change city_enchantment_display_first.
        Clear_Fields();
        City_Add_Fields_City_Enchantments(140, 51);
        return city_enchantment_display_count;
    }
};

}  // namespace

TEST_F(City_Enchantment_List, NightshadeComesFirstForNobodyThenTheOwnersInNameOrder)
{
    City_Record &city = _CITIES[_city_idx];
    city.enchantments[ce_Famine] = 1;  // cast by the human, attributed to the owner
    // The stored values 4 and 3 name other players, yet neither appears among the owners:
    // Nightshade goes to nobody and the rest to the city's owner.
    city.enchantments[ce_Nightshade] = 4;
    city.enchantments[ce_Evil_Presence] = 3;
    int16_t list[NUM_CITY_ENCHANTMENTS] = {};
    int16_t owners[NUM_CITY_ENCHANTMENTS] = {};
    int16_t count = 0;
    Build_City_Enchantment_List(_city_idx, list, owners, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<int16_t>(list, list + 3), (std::vector<int16_t>{ce_Nightshade, ce_Evil_Presence, ce_Famine}));
    EXPECT_EQ(std::vector<int16_t>(owners, owners + 3), (std::vector<int16_t>{CITY_ENCHANTMENT_OWNER_NOBODY, 1, 1}));
    EXPECT_STREQ(_city_enchantment_names[list[0]], "Nightshade");

    // The count is still 3 from the call above, so 0 proves that it is written even for a city
    // that does not exist.
    Build_City_Enchantment_List(77, list, owners, &count);
    EXPECT_EQ(count, 0) << "a city off the table has none";
}

// A page holds six lines, and the arrows exist only when there are more. With seven entries the
// pages start at 0 and 6, and paging goes round in both directions.
TEST_F(City_Enchantment_List, SixLinesHaveNoArrowsSevenArePagesOfSixAndOne)
{
    Enchant(6);
    Do_Build_City_Enchantment_List();
    EXPECT_EQ(city_enchantment_display_scroll_flag, 0);
    EXPECT_EQ(Shown_Lines(), 6);
    EXPECT_EQ(city_up_button, NO_FIELD);
    EXPECT_EQ(city_dn_button, NO_FIELD);

    Enchant(7);
    Do_Build_City_Enchantment_List();
    EXPECT_EQ(city_enchantment_display_scroll_flag, 1);
    EXPECT_EQ(Shown_Lines(), 6);
    EXPECT_NE(city_up_button, NO_FIELD);
    EXPECT_NE(city_dn_button, NO_FIELD);
    City_Enchantment_Page_Down();
    EXPECT_EQ(city_enchantment_display_first, 6);
    EXPECT_EQ(Shown_Lines(), 1);
    for (int i = 1; i < CITY_ENCHANTMENT_PAGE_LINES; i++)
        EXPECT_EQ(city_enchantment_fields[i], NO_FIELD) << "line " << i << " is not shown";
    City_Enchantment_Page_Down();
    EXPECT_EQ(city_enchantment_display_first, 0) << "down from the last page wraps";
    City_Enchantment_Page_Up();
    EXPECT_EQ(city_enchantment_display_first, 6) << "up from the first page goes to the last";
    EXPECT_EQ(Shown_Lines(), 1);

    Enchant(12);
    Do_Build_City_Enchantment_List();
    // Going up from the first page with twelve entries gives 12, which is one past the last entry;
    // building the fields then brings it back to 0.
    City_Enchantment_Page_Up();
    EXPECT_EQ(city_enchantment_display_first, 12);
    EXPECT_EQ(Shown_Lines(), 6) << "a page past the end shows the first";
    EXPECT_EQ(city_enchantment_display_first, 0);
}

// Thirteen entries make pages of 6, 6 and 1, and two steps down reach entry 12. Once that is
// removed, twelve remain, the page start of 12 lies past the end, and the first page is shown.
TEST_F(City_Enchantment_List, TurningOffTheLastLineOfAPageReturnsToTheFirstPage)
{
    Enchant(13);
    Do_Build_City_Enchantment_List();
    City_Enchantment_Page_Down();
    City_Enchantment_Page_Down();
    ASSERT_EQ(Shown_Lines(), 1);
    Turn_Off_City_Enchantment(_city_idx, city_enchantment_list[12]);
    EXPECT_EQ(_CITIES[_city_idx].enchantments[12], 0);
    // Turning an enchantment off changes the city's record, so the list and its count are right
    // again only after this rebuild.
    City_Enchantment_List_Rebuild(_city_idx);
    EXPECT_EQ(city_enchantment_list_count, 12);
    EXPECT_EQ(city_enchantment_display_scroll_flag, 1);
    EXPECT_EQ(Shown_Lines(), 6);
    EXPECT_EQ(city_enchantment_display_first, 0);

    Enchant(7);
    Do_Build_City_Enchantment_List();
    City_Enchantment_Page_Down();
    Turn_Off_City_Enchantment(_city_idx, city_enchantment_list[6]);
    City_Enchantment_List_Rebuild(_city_idx);
    EXPECT_EQ(city_enchantment_list_count, 6);
    EXPECT_EQ(city_enchantment_display_scroll_flag, 0) << "the arrows go";
    // Read before the fields are built again, so here the rebuild itself must have gone back to
    // the first page.
    EXPECT_EQ(city_enchantment_display_first, 0);
    EXPECT_EQ(Shown_Lines(), 6);

    // One past the last enchantment, one before the first, and a city that does not exist.
    Turn_Off_City_Enchantment(_city_idx, NUM_CITY_ENCHANTMENTS);
    Turn_Off_City_Enchantment(_city_idx, -1);
    Turn_Off_City_Enchantment(99, 0);
    EXPECT_EQ(_CITIES[_city_idx].enchantments[0], 1) << "indices off the tables change nothing";
}

namespace {

// Pixels of the colour in the rows y .. y + rows - 1 of the drawing page.
int Pixels_Of(uint8_t colour, int y, int rows)
{
    int n = 0;
    for (int i = y * SCREEN_WIDTH; i < (y + rows) * SCREEN_WIDTH; i++) n += current_video_page[i] == colour;
    return n;
}

}  // namespace

TEST_F(City_Enchantment_List, LinesAreInTheOwnersBannerColourAndTheNeutralsIsTheSixth)
{
    static uint8_t sets[256] = {};
    font_colors = sets;
    struct Case {
        int owner;
        uint8_t banner;
        uint8_t colour;
    };
    // Banner 0 gives colour 222 and banner 3 gives 201. The neutral player starts with banner 0 as
    // well but must be drawn in 50, because its banner is changed to 5, the sixth.
    const Case cases[] = {{0, 0, 222}, {1, 3, 201}, {NEUTRAL_PLAYER_IDX, 0, 50}};
    for (const Case &c : cases) {
        _CITIES[_city_idx].owner_idx = (int8_t)c.owner;
        _players[c.owner].banner_id = c.banner;
        Enchant(2);
        // Must follow Enchant, which clears every slot.
        _CITIES[_city_idx].enchantments[ce_Nightshade] = 1;
        Do_Build_City_Enchantment_List();
        // Called for its effect, not its result: it fixes the page that is drawn next.
        Shown_Lines();
        memset(current_video_page, 0, SCREEN_SIZE);
        City_Screen_Draw_City_Enchantments(140, 51);
        EXPECT_EQ(Pixels_Of(c.colour, 51, 7), 0) << "the first line is Nightshade's, for nobody";
        EXPECT_GT(Pixels_Of(1, 51, 7), 0);
        // Lines are 7 rows high, so rows 51 to 57 belong to Nightshade and the 14 rows from 58 to
        // the two lines after it.
        EXPECT_GT(Pixels_Of(c.colour, 58, 14), 0) << "owner " << c.owner;
    }
    EXPECT_EQ(_players[NEUTRAL_PLAYER_IDX].banner_id, 5) << "the neutral player's banner is set for its colour";
    font_colors = nullptr;
}

TEST_F(City_Enchantment_List, ShortListPrintsTwoColumnsOfFourInBannerColours)
{
    static uint8_t sets[256] = {};
    font_colors = sets;
    _players[1].banner_id = 1;
    // Nine entries, one more than can be printed, so the last one tests the limit.
    const int16_t list[9] = {ce_Nightshade, 0, 1, 2, 3, 4, 5, 6, 7};
    const int16_t owners[9] = {CITY_ENCHANTMENT_OWNER_NOBODY, 1, 1, 1, 1, 1, 1, 1, 1};
    memset(current_video_page, 0, SCREEN_SIZE);
    Print_City_Enchantment_List(20, 100, list, owners, 9);
    // Counts within a rectangle with both corners included, because the two columns share the same
    // rows and whole rows would mix them.
    auto count = [](uint8_t colour, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += current_video_page[y * SCREEN_WIDTH + x] == colour;
        return n;
    };
    EXPECT_GT(count(6, 20, 100, 82, 106), 0) << "Nightshade's line is for nobody";
    EXPECT_EQ(count(218, 20, 100, 82, 106), 0);
    // Four lines of 7 rows fill rows 100 to 127, and the second column starts at x 83. A ninth
    // entry would show below row 127, which must stay empty in both columns.
    EXPECT_GT(count(218, 20, 107, 82, 127), 0) << "the owner's banner colour";
    EXPECT_GT(count(218, 83, 100, 160, 127), 0) << "entries from the fifth on in the second column";
    EXPECT_EQ(count(218, 83, 128, 160, 140), 0) << "eight entries at most";
    EXPECT_EQ(count(218, 20, 128, 82, 140), 0);
    font_colors = nullptr;
}
