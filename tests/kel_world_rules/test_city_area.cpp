// Usable area, shared squares, size, farmers, rebels, growth, product cost and site values.
#include "Rules_Fixture.h"
#include "random.h"
#include "world/City_Economy.h"
#include "world/City_Growth.h"
#include "world/Rule_Services.h"
#include "world/Site_Evaluation.h"
#include "world/Wizard_History.h"

// Checks the city and site rules with worked numbers on the grassland world that Rules_Test sets
// up afresh for each test. A test places cities with Rules_City, edits squares, buildings or
// wizard records directly, and reads the rule function again after each edit, so later
// expectations rest on the earlier edits. Sharing between cities depends on the area bitfields,
// which Rules_City recomputes with every city it adds. The last tests cover the score history, the
// marked squares and mercenary offers, whose answer passes through a replaceable hook.
class CityArea : public Rules_Test {};

TEST_F(CityArea, RowZeroAreaHoldsThirteenAndBothEdgeColumnsWrap)
{
    int16_t xs[CITY_AREA_MAX_SQUARES];
    int16_t ys[CITY_AREA_MAX_SQUARES];
    // A full area has 21 squares, a 5 x 5 block without its corners. On row 0 the two rows above,
    // of 3 and 5 squares, are off the map, which leaves 13.
    EXPECT_EQ(Get_Useable_City_Area(0, 0, 0, xs, ys), 13);
    EXPECT_EQ(Get_Useable_City_Area(10, 10, 0, xs, ys), 21);
    int16_t n = Get_Useable_City_Area(0, 10, 0, xs, ys);
    bool has58 = false, has59 = false;
    for (int i = 0; i < n; i++) {
        has58 = has58 || xs[i] == 58;
        has59 = has59 || xs[i] == 59;
        EXPECT_GE(xs[i], 0);
        EXPECT_LT(xs[i], 60);
    }
    EXPECT_TRUE(has58 && has59);
    n = Get_Useable_City_Area(59, 10, 1, xs, ys);
    EXPECT_EQ(n, 21);
    bool has0 = false, has1 = false;
    for (int i = 0; i < n; i++) {
        has0 = has0 || xs[i] == 0;
        has1 = has1 || xs[i] == 1;
        EXPECT_LT(xs[i], 60);
    }
    EXPECT_TRUE(has0 && has1);
    // A plane number past the last one yields an empty area.
    EXPECT_EQ(Get_Useable_City_Area(10, 10, 2, xs, ys), 0);
    Set_Square(11, 11, 0, tt_Grasslands, 0, sf_Corruption);
    EXPECT_EQ(Get_Useable_City_Area(10, 10, 0, xs, ys), 20);
}

// Cities on both sides of the seam share the squares between them, seen from either side.
TEST_F(CityArea, CitiesAcrossTheSeamShareFromBothSides)
{
    Rules_City(0, 1, 10, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Rules_City(0, 58, 10, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    // In row 10 the city at 1 reaches columns 59 to 3 and the city at 58 reaches 56 to 0, so they
    // share 59 and 0 while 2 belongs to the first alone.
    EXPECT_EQ(City_Area_Square_Is_Shared(59, 10, 0), 1);
    EXPECT_EQ(City_Area_Square_Is_Shared(0, 10, 0), 1);
    EXPECT_EQ(City_Area_Square_Is_Shared(2, 10, 0), 0);
    EXPECT_EQ(City_Area_Square_Is_Shared(0, 10, 1), 0);
}

TEST_F(CityArea, SharedWildGameFeedsEachCityOne)
{
    int16_t a = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Set_Square(22, 20, 0, tt_Grasslands, ts_Wild_Game);
    EXPECT_EQ(City_Food_WildGame(a), 2);
    // The game at column 22 is at the edge of the first city's area and inside that of the new one
    // at 23, so its 2 food are split.
    int16_t b = Rules_City(0, 23, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    EXPECT_EQ(City_Food_WildGame(a), 1);
    EXPECT_EQ(City_Food_WildGame(b), 1);
}

TEST_F(CityArea, TerrainFoodMaximumSizeAndLeastFarmers)
{
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 10, .farmers = 5});
    // 126 / 4 is cut to 31, which is also the maximum size while no building or enchantment
    // changes it.
    EXPECT_EQ(City_Food_Terrain(city), 21 * 6 / 4);
    EXPECT_EQ(City_Maximum_Size(city), 31);
    _CITIES[city].bldg_status[bt_Granary] = 1;
    _CITIES[city].enchantments[ce_Famine] = 2;
    // Famine halves the terrain food only: 31 / 2 = 15, and the granary's 2 are added whole,
    // giving 17.
    EXPECT_EQ(City_Maximum_Size(city), 31 / 2 + 2);
    _CITIES[city].enchantments[ce_Famine] = 0;
    // need 10 - 2 = 8 at 2 food a farmer: 4 farmers
    EXPECT_EQ(City_Minimum_Farmers(city), 4);
    _CITIES[city].race = rt_Halfling;
    // The same 8 food now take three farmers instead of four, so a farmer of this race must yield
    // more than 2.
    EXPECT_EQ(City_Minimum_Farmers(city), 3);
    _CITIES[city].population = 0;
    EXPECT_EQ(City_Minimum_Farmers(city), 0);
}

TEST_F(CityArea, RebelsFromUnrestLessPacification)
{
    unrest[rt_High_Men][rt_Orc] = 2;  // 20 %
    _players[0].capital_race = rt_High_Men;
    _players[0].tax_rate = 4;  // 45 %
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_Orc, .population = 10, .farmers = 2});
    // 20 % and 45 % make 65 %; of 10 people that is 6.5, cut to 6.
    EXPECT_EQ(City_Rebel_Count(city), 6);
    _CITIES[city].bldg_status[bt_Shrine] = 1;
    _CITIES[city].bldg_status[bt_Seers_Tower] = 1;
    // The shrine takes off one rebel and the tower two. With the tower's status back at 0 only the
    // shrine counts, hence 5 below.
    EXPECT_EQ(City_Rebel_Count(city), 3);
    _CITIES[city].bldg_status[bt_Seers_Tower] = 0;  // a replaced tower does not pacify
    EXPECT_EQ(City_Rebel_Count(city), 5);
    Build_Unit(0, 40, 20, 20, 0, RULES_UNIT);
    Build_Unit(0, 41, 20, 20, 0, RULES_UNIT);
    Build_Unit(0, 160, 20, 20, 0, RULES_UNIT);  // a creature does not keep order
    EXPECT_EQ(City_Rebel_Count(city), 4);
    _players[0].Globals[ge_Life_Force] = 1;
    EXPECT_EQ(City_Rebel_Count(city), 0);
}

// Rebels that leave no room for the farmers lower them, and the workers never go negative.
TEST_F(CityArea, RebelsLowerTheFarmersBeforeWorkersAreCounted)
{
    unrest[rt_High_Men][rt_Orc] = 2;  // 20 % + 75 %: 3 rebels of 4
    _players[0].capital_race = rt_High_Men;
    _players[0].tax_rate = 6;
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_Orc, .population = 4, .farmers = 4});
    // 95 % of 4 is 3.8, cut to 3 rebels, which leaves room for one farmer and no workers. The sum
    // is then 0 for workers, 1 for the farmer and 1 to round up, halved to 1. The call also stores
    // the lowered farmer count, so the check below must follow it.
    EXPECT_EQ(City_Production_Production(city), (0 * 4 + 1 + 1) / 2);
    EXPECT_EQ(_CITIES[city].farmer_count, 1);
}

TEST_F(CityArea, StarvingCityOfEightWithSixFoodShrinksByTen)
{
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 8, .farmers = 4});
    _CITIES[city].food_units = 6;
    // With food for 6 of 8 people the city shrinks. Once fed, it grows by half the room left below
    // its maximum size of 31, rounded up: 24 / 2 = 12.
    EXPECT_EQ(City_Growth_Rate(city), -10);
    _CITIES[city].food_units = 20;
    EXPECT_EQ(City_Growth_Rate(city), (31 - 8 + 1) / 2);
    _CITIES[city].owner_idx = 1;
    _difficulty = 4;
    // The computer wizard's city at this difficulty grows four times as fast, 48 instead of 12,
    // yet still gets 0 once it is at its maximum size.
    EXPECT_EQ(City_Growth_Rate(city), 12 * 4);
    _CITIES[city].population = 31;
    EXPECT_EQ(City_Growth_Rate(city), 0);
}

TEST_F(CityArea, ProductCostLoweredByIronAndCoalNotBelowHalf)
{
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    _CITIES[city].construction = bt_Sawmill;
    EXPECT_EQ(City_Current_Product_Cost(city), buildings[bt_Sawmill].construction_cost);
    _unit_type_table[40].cost = 100;
    _unit_type_table[40].Transport = 0;
    _unit_type_table[40].Abilities = 0;
    _unit_type_table[40].Attribs_1 = 0;
    _CITIES[city].construction = PRODUCT_UNIT_BASE + 40;
    Set_Square(21, 20, 0, tt_Grasslands, ts_Iron_Ore);
    // One iron ore square takes 5 % off the unit's cost of 100.
    EXPECT_EQ(City_Current_Product_Cost(city), 95);
    // All five coal squares lie within the city's area. With the miners' guild added, the
    // reduction stops at half the cost.
    for (int x = 18; x <= 22; x++) Set_Square(x, 21, 0, tt_Grasslands, ts_Coal);
    _CITIES[city].bldg_status[bt_Miners_Guild] = 1;
    EXPECT_EQ(City_Current_Product_Cost(city), 50);
}

TEST_F(CityArea, SiteValuesCountSharedSquaresHalf)
{
    EXPECT_EQ(Site_Evaluate(30, 20, 0).food, 25);  // 31 capped
    for (int y = 16; y <= 24; y++) {
        // Forest under both areas brings food down to 42 / 4 = 10, below the cap of 25, which
        // would otherwise hide the loss from sharing.
        for (int x = 26; x <= 38; x++) Set_Square(x, y, 0, tt_Forest);
    }
    Site_Values alone = Site_Evaluate(30, 20, 0);
    EXPECT_EQ(alone.food, 21 * 2 / 4);
    EXPECT_EQ(alone.production_bonus, 21 * 3);
    EXPECT_EQ(alone.unexplored, 0);
    Rules_City(0, 33, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Site_Values shared = Site_Evaluate(30, 20, 0);
    // The areas around columns 30 and 33 overlap in six squares. At half value the sum is 15 * 2 +
    // 6 * 1 = 36, and 36 / 4 = 9 is below 10.
    EXPECT_LT(shared.food, alone.food);
    _square_explored[World_Square_Index(31, 21, 0)] = 0;
    EXPECT_EQ(Site_Evaluate(30, 20, 0).unexplored, 1);
    Set_Square(29, 19, 0, tt_Grasslands, ts_Adamantium);
    Set_Square(29, 21, 0, tt_Grasslands, ts_Mithril);
    Site_Values metals = Site_Evaluate(30, 20, 0);
    EXPECT_EQ(metals.adamantium, 1);
    EXPECT_EQ(metals.coastal, 0);
    Set_Square(31, 19, 0, 0);
    EXPECT_EQ(Site_Evaluate(30, 20, 0).coastal, 1);
    EXPECT_EQ(Site_Evaluate(50, 1, 0).food, 13 * 6 / 4);  // row 0 is not counted
}

TEST_F(CityArea, HistoryKeepsTheLatest288Scores)
{
    _num_players = 2;
    // The remainder keeps each score within a byte while neighbours still differ, so a shift by
    // one place shows.
    for (int i = 0; i < HISTORY_TURNS; i++) _players[0].Historian[i] = (uint8_t)(i % 200);
    Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 20, .farmers = 2});
    _turn = 300;
    Record_History();
    // Past the last free turn the scores move down one place: the old second entry comes first,
    // the old last one, 287 % 200 = 87, is next to last, and the new score 2 / 7 = 0 fills the
    // end.
    EXPECT_EQ(_players[0].Historian[0], 1);
    EXPECT_EQ(_players[0].Historian[HISTORY_TURNS - 2], (HISTORY_TURNS - 1) % 200);
    EXPECT_EQ(_players[0].Historian[HISTORY_TURNS - 1], 2 / 7);
    EXPECT_EQ(_players[0].Pop_Div_10k, 2);
}

TEST_F(CityArea, MarkedSquaresRecordsTheFirstFive)
{
    for (int x = 0; x < 7; x++) _map_square_flags[World_Square_Index(x, 3, 1)] = sf_Marked;
    _map_square_flags[World_Square_Index(50, 39, 0)] = sf_Marked;
    Record_Unknown_40H_Squares();
    ASSERT_EQ(unknown_40h_square_count, 5);
    // Eight squares are marked and five kept. Plane 0 is scanned first, so (50,39) leads although
    // it was marked last, and columns 0 to 3 of plane 1 fill the other four places.
    EXPECT_EQ(unknown_40h_square_wx[0], 50);
    EXPECT_EQ(unknown_40h_square_wp[0], 0);
    EXPECT_EQ(unknown_40h_square_wx[4], 3);
    EXPECT_EQ(unknown_40h_square_wp[4], 1);
}

namespace {

// The hook's arguments carry no test state, so the answer to give and the arguments received pass
// through these variables. An asked player of -1 means the hook was not called.
int16_t m_mercenary_answer;
int m_mercenary_asked_player;
int m_mercenary_asked_cost;

int16_t Recorded_Mercenary_Answer(int16_t player_idx, int16_t cost)
{
    m_mercenary_asked_player = player_idx;
    m_mercenary_asked_cost = cost;
    return m_mercenary_answer;
}

}  // namespace

// A computer wizard's offer stands only when the installed answer takes it; with no answer
// installed it is refused; the human is never asked.
TEST_F(CityArea, MercenaryOfferAsksTheComputerWizardThroughTheHook)
{
    for (int t = NUM_HERO_TYPES; t < NUM_UNIT_TYPES; t++) {
        Unit_Type_Record &type = _unit_type_table[t];
        // Makes every type past the heroes an ordinary unit of cost 20. The table is global, so
        // the test resets it on its last line.
        type.Abilities &= (uint16_t) ~(UA_FANTASTIC | UA_CREATEOUTPOST);
        type.Move_Flags &= (uint16_t)~MV_SAILING;
        type.Construction = 0;
        type.cost = 20;
    }
    for (int p : {0, 1}) {
        Build_Unit(p, NUM_HERO_TYPES, 5, 5, 0, RULES_UNIT);
        Build_Unit(p, NUM_HERO_TYPES, 5, 5, 1, RULES_UNIT);
        _players[p].gold_reserve = 1000;
    }
    _turn = 400;
    // One offer reached the answer (a garbage value may hold it back; a few tries get past it).
    auto offer = [](int16_t player_idx, int16_t answer, int16_t *count, int16_t *cost) {
        m_mercenary_answer = answer;
        m_mercenary_asked_player = m_mercenary_asked_cost = -1;
        int16_t unit_type = 0, level = 0;
        for (int tries = 0; tries < 200; tries++) {
            Generate_Mercenaries(player_idx, count, &unit_type, cost, &level);
            // True means that a unit type was drawn, not that the offer stands. A refused offer
            // still sets the type but leaves count at 0, which separates a refusal from no offer
            // at all.
            if (unit_type != 0) return true;
        }
        return false;
    };
    int16_t count = 0, cost = 0;

    // Starts from the installed services so that only the mercenary answer is replaced.
    Rule_Services services = rule_services;
    services.accept_mercenaries = Recorded_Mercenary_Answer;
    Rules_Set_Services(services);
    ASSERT_TRUE(offer(1, 1, &count, &cost));
    EXPECT_GT(count, 0);
    EXPECT_EQ(m_mercenary_asked_player, 1);
    EXPECT_EQ(m_mercenary_asked_cost, cost);
    ASSERT_TRUE(offer(1, 0, &count, &cost));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_mercenary_asked_player, 1);
    // The answer is set to refuse, so a count above 0 shows that the human's offer does not depend
    // on it.
    ASSERT_TRUE(offer(0, 0, &count, &cost));
    EXPECT_GT(count, 0);
    EXPECT_EQ(m_mercenary_asked_player, -1) << "the human is not asked here";

    // Empty services remove the hook. The ready answer of 1 is then not consulted and the offer
    // falls to a refusal.
    Rules_Set_Services({});
    ASSERT_TRUE(offer(1, 1, &count, &cost));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_mercenary_asked_player, -1);
    Unit_Type_Table_Reset();
}
