// What a square is and yields, and the city-wide values built on the squares.
#include "Rules_Fixture.h"
#include "world/Square_Queries.h"

// The tests place single terrain values, minerals and flags on the map and check what the square
// functions make of them, first the class and then the yield. A second group adds cities around a
// square, because a square lying in two city areas gives half of some yields and the whole of
// others. The last tests go one step further, to values a city collects from its area or its
// roads. The squares are changed in place between checks, so each expectation holds for the map as
// it stands at that line.
class SquareQueries : public Rules_Test {};

TEST_F(SquareQueries, ClassPredicatesFollowTheTerrainClass)
{
    struct Case {
        int16_t terrain;
        int sailable, shoreline, oceanlike, land, tundra, forest, hills, mountain;
    };
    // 601, 602 and 603 are neighbouring values with three different answers: 601 is water, 602 is
    // land that still counts as ocean-like, and 603 is tundra. 762 + 163 must answer like 163, so
    // the class is taken after the offset of 762 is removed.
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0, 0, 0, 0},   {601, 1, 1, 1, 0, 0, 0, 0, 0}, {602, 0, 0, 1, 1, 0, 0, 0, 0},
        {603, 0, 0, 0, 1, 1, 0, 0, 0}, {162, 0, 0, 0, 1, 0, 0, 0, 0}, {762 + 163, 0, 0, 0, 1, 0, 1, 0, 0},
        {171, 0, 0, 0, 1, 0, 0, 1, 0}, {164, 0, 0, 0, 1, 0, 0, 0, 1}, {280, 0, 0, 0, 1, 0, 0, 1, 0},
        {265, 0, 0, 0, 1, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        Set_Square(10, 10, 0, c.terrain);
        EXPECT_EQ(Square_Is_Sailable(10, 10, 0), c.sailable) << c.terrain;
        EXPECT_EQ(Square_Is_Shoreline(10, 10, 0), c.shoreline) << c.terrain;
        EXPECT_EQ(Square_Is_OceanLike(10, 10, 0), c.oceanlike) << c.terrain;
        EXPECT_EQ(Square_Is_Land(10, 10, 0), c.land) << c.terrain;
        EXPECT_EQ(Square_Is_Tundra(10, 10, 0), c.tundra) << c.terrain;
        EXPECT_EQ(Square_Is_Forest(10, 10, 0), c.forest) << c.terrain;
        EXPECT_EQ(Square_Is_Hills(10, 10, 0), c.hills) << c.terrain;
        EXPECT_EQ(Square_Is_Mountain(10, 10, 0), c.mountain) << c.terrain;
    }
    Set_Square(10, 10, 0, 762 + 163);
    EXPECT_EQ(Building_Terrain_Type_Prerequisite(10, 10, 0), 101);
    // The terrain is still forest, but the predicate answers 0 once the square is no longer marked
    // as explored.
    _square_explored[World_Square_Index(10, 10, 0)] = 0;
    EXPECT_EQ(Square_Is_Forest(10, 10, 0), 0);
}

TEST_F(SquareQueries, RiverAndOceanLikeTestsWrapTheColumn)
{
    Set_Square(0, 5, 0, 190);
    Set_Square(59, 5, 0, 0);
    // Column 60 is read as column 0 and column -1 as column 59. Rows do not wrap: row 40 and row
    // -1 lie off the map and give 0.
    EXPECT_EQ(Square_Is_River(60, 5, 0), 1);
    EXPECT_EQ(Square_Is_OceanLike(-1, 5, 0), 1);
    EXPECT_EQ(Square_Is_River(0, 40, 0), 0);
    EXPECT_EQ(Square_Is_River(0, -1, 0), 0);
}

TEST_F(SquareQueries, SharedGrasslandFeedsHalf)
{
    EXPECT_EQ(Square_Food_x2(20, 20, 0), 6);
    // City areas reach two columns to each side, so these cities cover columns 16 to 20 and 19 to
    // 23 and share column 20. Column 15 lies outside both and keeps its full 6.
    Rules_City(0, 18, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Rules_City(0, 21, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    EXPECT_EQ(City_Area_Square_Is_Shared(20, 20, 0), 1);
    EXPECT_EQ(Square_Food_x2(20, 20, 0), 3);
    EXPECT_EQ(Square_Food_x2(15, 20, 0), 6);
}

TEST_F(SquareQueries, MithrilDoubledAndShared)
{
    Set_Square(30, 10, 0, tt_Grasslands, ts_Mithril);
    EXPECT_EQ(Square_Magic_Power(30, 10, 0, 0, 1), 2);
    EXPECT_EQ(Square_Mithril_Power(30, 10, 0, 0, 1), 2);
    // The last argument is what doubles the power: the same square gives 1 without it.
    EXPECT_EQ(Square_Mithril_Power(30, 10, 0, 0, 0), 1);
    EXPECT_EQ(Square_Has_Mithril(30, 10, 0), 1);
    // Both cities have the square in their area, which halves the doubled value, 2 / 2 = 1.
    Rules_City(0, 29, 10, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Rules_City(0, 31, 11, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    EXPECT_EQ(Square_Magic_Power(30, 10, 0, 0, 1), 1);
    EXPECT_EQ(Square_Mithril_Power(30, 10, 0, 0, 1), 1);
}

TEST_F(SquareQueries, GoldIncomeAndUnitCostReductionBySpecial)
{
    Set_Square(30, 10, 0, tt_Grasslands, ts_Gems);
    EXPECT_EQ(Square_Gold_Income(30, 10, 0, 0, 0), 5);
    EXPECT_EQ(Square_Gold_Income(30, 10, 0, 1, 1), 15);
    EXPECT_EQ(Square_Gems_Gold_Income(30, 10, 0, 0, 0), 5);
    EXPECT_EQ(Square_Silver_Gold_Income(30, 10, 0, 0, 0), 0);
    Set_Square(30, 10, 0, tt_Grasslands, ts_Gems | ts_Nightshade);
    EXPECT_EQ(Square_Gold_Income(30, 10, 0, 0, 0), 0);  // the whole byte is compared
    Set_Square(30, 10, 0, tt_Grasslands, ts_Coal | ts_Wild_Game);
    // Here the mineral is found although a wild game flag shares its byte, unlike the gold income
    // above. Either of the last two arguments lifts the reduction from 10 to 20.
    EXPECT_EQ(Square_Unit_Cost_Reduction(30, 10, 0, 1, 0), 20);
    EXPECT_EQ(Square_Unit_Cost_Reduction(30, 10, 0, 0, 1), 20);
    EXPECT_EQ(Square_Unit_Cost_Reduction(30, 10, 0, 0, 0), 10);
}

TEST_F(SquareQueries, RiverBonusHoldsWhenShared)
{
    Set_Square(20, 20, 0, 190);
    // The water touches the square only at a corner, which is enough for the shore bonus. The 30
    // is 20 for the river and 10 for the shore, as the two later checks show one by one.
    Set_Square(21, 21, 0, 0);
    EXPECT_EQ(Square_Gold_Bonus(20, 20, 0), 30);
    Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Rules_City(0, 22, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    ASSERT_EQ(City_Area_Square_Is_Shared(20, 20, 0), 1);
    EXPECT_EQ(Square_Gold_Bonus(20, 20, 0), 30);
    Set_Square(21, 21, 0, tt_Grasslands);
    EXPECT_EQ(Square_Gold_Bonus(20, 20, 0), 20);
    Set_Square(40, 20, 0, tt_Grasslands);
    Set_Square(41, 19, 0, 0);
    EXPECT_EQ(Square_Gold_Bonus(40, 20, 0), 10);
}

// The shore test wraps at the seam: a city on column 0 sees the sea on column 59 of its own row.
TEST_F(SquareQueries, GoldBonusSeesTheSeaAcrossTheSeam)
{
    Set_Square(59, 20, 0, 0);
    EXPECT_EQ(Square_Gold_Bonus(0, 20, 0), 10);
    Set_Square(59, 20, 0, tt_Grasslands);
    // In a flat row-by-row map, one step left from column 0 lands at the end of the row above.
    // From (0, 21) the north-west step would then reach (59, 19), two rows up, so a bonus here
    // would mean the column was not wrapped within its row.
    Set_Square(59, 19, 0, 0);  // not a neighbour of (0, 21)
    EXPECT_EQ(Square_Gold_Bonus(0, 21, 0), 0);
}

TEST_F(SquareQueries, RoadTurnsByClass)
{
    struct Case {
        int16_t terrain;
        int16_t turns;
    };
    // Edge tiles cost the same as the plain tile of their class, for example 265 and 164 both 8
    // for mountains. Water gives -1, which keeps it apart from the 0 for a square that needs no
    // work.
    const Case cases[] = {{1, 2},   {162, 3}, {165, 4}, {169, 5}, {163, 6}, {164, 8}, {190, 5},
                          {265, 8}, {280, 6}, {300, 4}, {610, 6}, {0, -1},  {601, -1}};
    for (const Case &c : cases) {
        Set_Square(5, 5, 0, c.terrain);
        EXPECT_EQ(Turns_To_Build_Road(5, 5, 0), c.turns) << c.terrain;
    }
    // The mountain would take 8 turns, but an existing road brings the answer to 0.
    Set_Square(5, 5, 0, 164, 0, sf_Road);
    EXPECT_EQ(Turns_To_Build_Road(5, 5, 0), 0);
}

TEST_F(SquareQueries, BestWeaponNeedsTheForgeAndTakesTheBestMetal)
{
    int16_t city = Rules_City(0, 30, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    Set_Square(31, 21, 0, tt_Grasslands, ts_Mithril);
    // Mithril within reach is worth nothing until the Weapon Forge stands.
    EXPECT_EQ(City_Best_Weapon(city), 0);
    _CITIES[city].bldg_status[bt_Weapon_Forge] = 1;
    EXPECT_EQ(City_Best_Weapon(city), 2);
    Set_Square(29, 19, 0, tt_Grasslands, ts_Adamantium);
    EXPECT_EQ(City_Best_Weapon(city), 3);
    // Corruption takes the adamantium out of the choice, and the answer drops to the mithril, not
    // to 0.
    Set_Square(29, 19, 0, tt_Grasslands, ts_Adamantium, sf_Corruption);
    EXPECT_EQ(City_Best_Weapon(city), 2);
}

TEST_F(SquareQueries, NightshadeCountAndRoadTradeBonus)
{
    int16_t a = Rules_City(0, 30, 20, 0, {.race = rt_High_Men, .population = 6, .farmers = 2});
    int16_t b = Rules_City(0, 40, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    int16_t c = Rules_City(1, 50, 20, 0, {.race = rt_Orc, .population = 5, .farmers = 2});
    Set_Square(31, 20, 0, tt_Grasslands, ts_Nightshade);
    // Nightshade is tested as a bit, so it counts beside gems too and the total is 2. The old 9 is
    // replaced, not added to.
    Set_Square(30, 22, 0, tt_Grasslands, ts_Nightshade | ts_Gems);
    _CITIES[a].enchantments[ce_Nightshade] = 9;
    _CITIES[b].enchantments[ce_Nightshade] = 7;
    // Status 0 counts as a standing building, which is what lets city a be recounted.
    _CITIES[a].bldg_status[bt_Shrine] = 0;
    All_City_Nightshade_Count();
    EXPECT_EQ(_CITIES[a].enchantments[ce_Nightshade], 2);
    EXPECT_EQ(_CITIES[b].enchantments[ce_Nightshade], 7);  // no building: kept
    // The city's own bit is set as well and must add nothing. City b has the same race and gives
    // half its population, 4 / 2 = 2; city c has another race and gives its full 5.
    _CITIES[a].road_connections[0] = (uint8_t)((1 << b) | (1 << c) | (1 << a));
    EXPECT_EQ(City_Road_Trade_Bonus(a), 4 / 2 + 5);
    // The bonus is limited to three times the city's own population: 2 * 3 = 6 cuts the 7, while
    // the earlier population of 6 allowed 18.
    _CITIES[a].population = 2;
    EXPECT_EQ(City_Road_Trade_Bonus(a), 6);
}
