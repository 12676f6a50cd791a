// The itemised resources of a city: food with its cap on the farmers' yield, production, gold,
// power and research lines, the upkeep list, the label reader and the icon row measure, and the
// pop-up's paging through a long upkeep list.
#include <cstring>
#include <vector>

#include "Allocate.h"
#include "City_Screens_Fixture.h"
#include "Video.h"
#include "cities/screens/Resource_Breakdown.h"
#include "world/Building_Data_Record.h"
#include "world/Events_Record.h"
#include "world/Map_Feature_Records.h"

namespace {

// The breakdown tests set up the city and its owner by hand, let a breakdown function fill the
// shared lines array and compare chosen lines with worked figures. The array is reused within a
// test, so a second call also has to replace what the first one left. Build gives a building
// status 1, while single tests write 0 for a replaced building and 2 for a removed one. The pop-up
// tests queue their input with Then before calling Resource_Breakdown, because the queued polls
// run inside that call.
class Resource_Breakdown_Test : public City_Screens_Test {
protected:
    int16_t lines[RESOURCE_BREAKDOWN_LINES] = {};
    void Build(int16_t b) { City().bldg_status[b] = 1; }
};

// High men farmers yield 2 each and halflings 3, so 4 halflings give 12. Above the terrain figure
// half the excess is kept: 7 high men give 14 over a terrain of 10, so 10 + 4 / 2 = 12.
TEST_F(Resource_Breakdown_Test, FoodLinesCapTheFarmersYieldAboveTheTerrain)
{
    struct Case {
        const char *name;
        int grass, forest, terrain;
        uint8_t race, farmers;
        int16_t building;
        int16_t line0, line1, line4;
    } cases[] = {
        {"halfling farmers", 13, 1, 20, rt_Halfling, 4, -1, 12, 0, 0},
        {"halfling with the grove", 13, 1, 20, rt_Halfling, 4, bt_Healers_Grove, 12, 0, 0},
        {"grove gives a third farming share", 13, 1, 20, rt_High_Men, 4, bt_Healers_Grove, 8, 4, 0},
        {"14 over 10 keeps half the excess", 6, 2, 10, rt_High_Men, 7, -1, 12, 0, 0},
        {"woodcraft over the cap gives 1", 6, 2, 10, rt_High_Men, 6, bt_Woodcraft_Guild, 11, 0, 1},
        {"woodcraft under the cap gives 2", 13, 1, 20, rt_High_Men, 6, bt_Woodcraft_Guild, 12, 0, 2},
    };
    for (const Case &c : cases) {
        // Sets the statuses from index 1 on to -1, so that the building of the case before does
        // not count in this one.
        std::memset(City().bldg_status + 1, -1, NUM_BUILDINGS - 1);
        Set_Area(c.grass, c.forest);
        // The cap depends on this terrain figure, so a map that gives another one stops the test
        // before misleading line values are compared.
        ASSERT_EQ(City_Food_Terrain(0), c.terrain) << c.name;
        City().race = c.race;
        City().population = 8;
        City().farmer_count = c.farmers;
        // A building of -1 means none; passed on to Build it would write before the status array.
        if (c.building >= 0) Build(c.building);
        City_Food_Breakdown(0, lines);
        EXPECT_EQ(lines[0], c.line0) << c.name;
        EXPECT_EQ(lines[1], c.line1) << c.name;
        EXPECT_EQ(lines[4], c.line4) << c.name;
    }
}

// The 9 farmers are cut to the 6 people, who give 6 * 2 = 12. The famine line is then expected at
// 6, half of that.
TEST_F(Resource_Breakdown_Test, FoodBuildingsFamineAndPopulationZero)
{
    Set_Area(13, 1);
    City().population = 6;
    City().farmer_count = 9;  // more than the people: cut back in the record
    Build(bt_Granary);
    Build(bt_Farm_Market);
    City().bldg_status[bt_Farm_Market] = 0;  // replaced still counts
    City().enchantments[ce_Famine] = 2;
    City_Food_Breakdown(0, lines);
    EXPECT_EQ(City().farmer_count, 6);
    EXPECT_EQ(lines[0], 12);
    EXPECT_EQ(lines[2], 2);
    EXPECT_EQ(lines[3], 3);
    EXPECT_EQ(lines[7], 6);

    // The buildings and the famine still stand, yet without people the lines must be zero,
    // including those the call above filled.
    City().population = 0;
    City_Food_Breakdown(0, lines);
    for (int16_t v : lines) EXPECT_EQ(v, 0);
}

TEST_F(Resource_Breakdown_Test, ProductionWorkersFarmersAndBuildings)
{
    City().race = rt_Dwarven;
    City().population = 5;
    City().farmer_count = 1;
    _players[0].tax_rate = 0;
    Build(bt_Sawmill);
    Build(bt_Miners_Guild);
    City().enchantments[ce_Inspirations] = 1;
    City().enchantments[ce_Cursed_Lands] = 3;
    // The rebels are asked of the game instead of being written as a number, so the expected
    // workers follow its unrest rules.
    int16_t rebels = City_Rebel_Count(0);
    int w = 5 - 1 - rebels;
    int p = (w * 6 + 1 + 1) / 2;
    City_Production_Breakdown(0, lines);
    EXPECT_EQ(lines[0], w * 6 / 2);
    EXPECT_EQ(lines[1], p - w * 6 / 2);
    EXPECT_EQ(lines[3], p * 25 / 100);
    EXPECT_EQ(lines[5], p * 50 / 100);
    EXPECT_EQ(lines[8], lines[0] + lines[1]);
    int sum = 0;
    for (int i = 0; i <= 8; ++i) sum += lines[i];
    // The curse takes half of the summed gains, not of the basic production alone: 12 + 1 + 3 + 6
    // + 13 = 35 gives 17.
    EXPECT_EQ(lines[9], sum / 2);
}

TEST_F(Resource_Breakdown_Test, GoldTaxesTradeGoodsAndBuildings)
{
    City().population = 6;
    _players[0].tax_rate = 4;
    int16_t people = (int16_t)(6 - City_Rebel_Count(0));
    City().construction = bt_Trade_Goods;
    City().production_units = 9;
    Build(bt_Trade_Guild);
    City_Gold_Breakdown(0, lines);
    EXPECT_EQ(lines[0], people * 4 / 2);
    EXPECT_EQ(lines[1], 4);
    EXPECT_EQ(lines[9], lines[0]);

    City().race = rt_Dwarven;
    City_Gold_Breakdown(0, lines);
    EXPECT_EQ(lines[0], 2 * (people * 4 / 2)) << "dwarves double the taxes line";
}

// With a neutral owner each person who is no rebel pays 1 gold. The rebels are counted after the
// owner and the buildings are set, so the figure fits the city being broken down.
TEST_F(Resource_Breakdown_Test, NeutralCityHasNoPowerNoResearchAndTaxesItsPeople)
{
    City().owner_idx = CITY_OWNER_NEUTRAL;
    City().population = 7;
    Build(bt_Shrine);
    Build(bt_Study_Hall);
    int16_t people = (int16_t)(7 - City_Rebel_Count(0));
    City_Power_Breakdown(0, lines);
    for (int16_t v : lines) EXPECT_EQ(v, 0);
    City_Research_Breakdown(0, lines);
    for (int16_t v : lines) EXPECT_EQ(v, 0);
    City_Gold_Breakdown(0, lines);
    EXPECT_EQ(lines[0], people);
}

// Divine Power raises religious power to 150 percent, rounded down: 1 stays 1, 2 becomes 3 and 4
// becomes 6. The rituals line works on the sum instead, 7 * 150 / 100 = 10.
TEST_F(Resource_Breakdown_Test, PowerReligionRetortsMoonsAndFortress)
{
    City().population = 6;
    City().race = rt_Dark_Elf;
    Build(bt_Shrine);
    Build(bt_Temple);
    Build(bt_Sanctum);
    Build(bt_Mage_Guild);
    City().enchantments[ce_Dark_Rituals] = 1;
    _players[0].retorts[rtr_Divine_Power] = 1;
    _players[0].spellranks[3] = 4;  // life
    _players[0].spellranks[0] = 2;
    _FORTRESSES[0] = Fortress_Record{20, 20, 0, 1};
    City_Power_Breakdown(0, lines);
    EXPECT_EQ(lines[0], 6) << "books on the fortress square";
    EXPECT_EQ(lines[1], 6) << "dark elves give their population";
    EXPECT_EQ(lines[2], 1);
    EXPECT_EQ(lines[3], 3);
    EXPECT_EQ(lines[5], 6);
    EXPECT_EQ(lines[7], 3);
    EXPECT_EQ(lines[13], 7 * 150 / 100);

    events_table->words[ev_Good_Moon_State] = EVENT_STATE_LASTING;
    City_Power_Breakdown(0, lines);
    EXPECT_EQ(lines[2], 2);
    EXPECT_EQ(lines[3], 6);
    EXPECT_EQ(lines[13], 2 * (7 * 150 / 100));

    _players[0].spellranks[4] = 1;  // death as well: halved, then doubled
    City_Power_Breakdown(0, lines);
    EXPECT_EQ(lines[3], 4);

    // The good moon is still set, so this also shows the shortage overriding it, down to the
    // fortress and race lines.
    events_table->words[ev_Mana_Short_State] = EVENT_STATE_LASTING;
    City_Power_Breakdown(0, lines);
    for (int16_t v : lines) EXPECT_EQ(v, 0);
}

// A building's power is a gain: the Mage Guild's line is drawn as the Healers' Grove's is, with no
// sign before its icons.
TEST_F(Resource_Breakdown_Test, PowerOfABuildingIsDrawnWithoutASign)
{
    std::vector<uint8_t> margins[2];
    const int16_t alone[2] = {bt_Healers_Grove, bt_Mage_Guild};
    // The screen arena as the city screen leaves it on entry, whatever the tests before filled it with.
    Reset_First_Block(_screen_seg);
    for (int k = 0; k < 2; ++k) {
        std::memset(City().bldg_status + 1, -1, NUM_BUILDINGS - 1);
        Build(alone[k]);
        // Blank pages keep the picture of the first run out of the strip read in the second.
        for (uint8_t *page : video_page_buffer) std::memset(page, 0, (size_t)screen_pixel_size);
        Then([] {});
        Then([&, k] {
            // The one line's icons start at x 70 on row 103, the pop-up's top being at row 65.
            const uint8_t *page = video_page_buffer[draw_page_num];
            // The strip is 17 rows of 18 pixels, x 52 to 69, just left of the icons where a sign
            // would stand.
            for (int y = 95; y < 112; ++y)
                margins[k].insert(margins[k].end(), page + y * 320 + 52, page + y * 320 + 70);
            Click(10, 10);
        });
        for (int i = 0; i < 8; ++i) Then([] { Release(); });
        // The pop-up loads its frame after what the screen arena holds, which the city screen empties.
        Mark_Block(_screen_seg);
        Resource_Breakdown(rr_Power);
        Release_Block(_screen_seg);
    }
    // Two empty strips would compare equal, so this proves that the capturing poll ran.
    ASSERT_FALSE(margins[0].empty());
    EXPECT_EQ(margins[0], margins[1]);
}

// Status 2 gives the Lore Hall no research, while status 0 keeps the Study Hall in the upkeep
// list, which therefore holds three buildings.
TEST_F(Resource_Breakdown_Test, ResearchBuildingsAndUpkeepList)
{
    Build(bt_Study_Hall);
    Build(bt_Academy);
    Build(bt_Mage_Guild);
    City().bldg_status[bt_Lore_Hall] = 2;  // removed this turn
    City_Research_Breakdown(0, lines);
    EXPECT_EQ(lines[0], 2);
    EXPECT_EQ(lines[1], 0);
    EXPECT_EQ(lines[2], 5);
    EXPECT_EQ(lines[3], 8);

    int16_t list[RESOURCE_BREAKDOWN_LIST_MAX] = {};
    City().bldg_status[bt_Study_Hall] = 0;
    ASSERT_EQ(City_Maintenance_List(0, list), 3);
    EXPECT_EQ(list[0], bt_Study_Hall);
    EXPECT_EQ(list[1], bt_Academy);
    EXPECT_EQ(list[2], bt_Mage_Guild);
}

// The record is first filled without any terminator, so the reader must stop by itself. The 8
// extra bytes of '#' behind the label show a write past its end.
TEST_F(Resource_Breakdown_Test, LabelsAreCutAndTerminated)
{
    uint8_t record[RESOURCE_LABEL_RECORD_SIZE];
    std::memset(record, 'x', sizeof record);
    char label[RESOURCE_LABEL_SIZE + 8];
    std::memset(label, '#', sizeof label);
    Resource_Label_From_Record(record, label);
    EXPECT_EQ(std::strlen(label), (size_t)RESOURCE_LABEL_SIZE - 1);
    EXPECT_EQ(label[RESOURCE_LABEL_SIZE], '#') << "nothing written past the label";
    std::memcpy(record, "Farmers\0", 8);
    Resource_Label_From_Record(record, label);
    EXPECT_STREQ(label, "Farmers");
}

// 23 is drawn as two tens 11 apart and three ones 8 apart: 100 + 22 + 24 + 4 = 150. Seven ones
// move closer, to 6 apart, and zero returns the start unchanged.
TEST_F(Resource_Breakdown_Test, StatIconsMeasure)
{
    struct Case {
        int16_t n, end;
    } cases[] = {{0, 100}, {3, 100 + 3 * 8 + 4}, {7, 100 + 7 * 6 + 4}, {10, 100 + 14}, {23, 100 + 22 + 3 * 8 + 4}};
    for (const Case &c : cases) EXPECT_EQ(Draw_Stat_Icons_10_And_1(100, 50, c.n, nullptr, nullptr), c.end) << c.n;
}

// Buildings 3 to 22 make 20 entries. The first More shows the second page and the next one wraps
// to entry 0, so the list must fit in two pages.
TEST_F(Resource_Breakdown_Test, UpkeepListPagesWithMoreAndEndsOnAClick)
{
    for (int b = 3; b <= 22; ++b) Build((int16_t)b);
    int16_t first = -1, count = -1;
    std::vector<int16_t> firsts;
    auto note = [&] {
        Resource_Breakdown_Shown(&first, &count);
        firsts.push_back(first);
    };
    Then([] {});
    Then([&] {
        note();
        Key('m', 'm');
    });
    Then([] {});
    Then([&] {
        note();
        Key('m', 'm');
    });
    Then([] {});
    Then([&] {
        note();
        Click(10, 10);
    });
    for (int i = 0; i < 8; ++i) Then([] { Release(); });
    Resource_Breakdown(rr_Gold_Upkeep);
    EXPECT_EQ(count, 20);
    ASSERT_EQ(firsts.size(), 3u);
    EXPECT_EQ(firsts[0], 0);
    EXPECT_EQ(firsts[1], RESOURCE_MAINTENANCE_PAGE);
    EXPECT_EQ(firsts[2], 0);
    EXPECT_EQ(fields_count, 1) << "the pop-up clears its fields";
}

}  // namespace
