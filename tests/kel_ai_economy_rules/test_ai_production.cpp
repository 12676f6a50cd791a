// What computer, neutral and Grand Vizier cities build, and when a computer wizard buys.
#include "AI_Fixture.h"
#include "ai/AI_City_Production.h"
#include "cities/City_Records.h"
#include "cities/Product_Rules.h"

namespace {

// Checks what a city is told to build under a computer wizard, the Grand Vizier and the neutral
// player, and when a wizard pays to finish it. A test sets up buildings, units on the city's
// square and the current product, runs the chooser for that owner, and reads the construction
// field. Where the choice is a weighted draw, the result is compared with the city's own product
// list or watched over many rounds. Purchases show up as a change in the gold reserve.
class AiProduction : public AI_Test {
protected:
    void SetUp() override
    {
        AI_Test::SetUp();
        // Categories run 0 to 9 in turn by building number, so building 23 gets 3, and the weights
        // do not depend on loaded data.
        for (int b = 0; b < NUM_BUILDING_TYPES; b++) buildings[b].AI_Category = (int16_t)(b % 10);
    }

    std::vector<int16_t> Product_List(int16_t city)
    {
        int16_t length = 0, producible = 0, units = 0;
        int16_t list[PRODUCT_LIST_MAX] = {};
        Calculate_Product_Array(city, &length, &producible, &units, list);
        // Only the first length entries were filled in; the rest of the array is padding.
        return std::vector<int16_t>(list, list + length);
    }
    bool Listed(int16_t city, int16_t product)
    {
        // The list is worked out afresh on each call, so the answer follows the buildings the city
        // has at that moment.
        for (int16_t p : Product_List(city)) {
            if (p == product) return true;
        }
        return false;
    }
};

struct Ladder_Case {
    int units;
    std::initializer_list<int> built;
    int16_t expect;  // -1: the weighted pick follows
};

}  // namespace

TEST_F(AiProduction, GarrisonLadderThenTheWeightedPick)
{
    // From turn 201 no landmass is the human's home, so every computer city climbs the ladder.
    _turn = 250;
    // The number of units says how far up the ladder the city should be: one asks for the first
    // building, five for all five. Rows 1 to 5 each lack just the last building due. With one unit
    // and the Garrison standing nothing more is due, so the weighted pick decides, as it does once
    // all five are built.
    const Ladder_Case cases[] = {
        {1, {}, bt_Garrison},
        {2, {bt_Garrison}, bt_Builders_Lodge},
        {3, {bt_Garrison, bt_Builders_Lodge}, bt_Shrine},
        {4, {bt_Garrison, bt_Builders_Lodge, bt_Shrine}, bt_Capital_Hall},
        {5, {bt_Garrison, bt_Builders_Lodge, bt_Shrine, bt_Capital_Hall}, bt_Granary},
        {1, {bt_Garrison}, -1},
        {6, {bt_Garrison, bt_Builders_Lodge, bt_Shrine, bt_Capital_Hall, bt_Granary}, -1},
    };
    for (const Ladder_Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units");
        _cities = 0;
        _units = 0;
        int16_t city = Rules_City(1, 10, 10, 0, {.race = rt_High_Men, .population = 6});
        for (int b : c.built) _CITIES[city].bldg_status[b] = 1;
        for (int u = 0; u < c.units; u++) Build_Unit(1, 40, 10, 10, 0, RULES_UNIT);
        // Cleared so that the product read afterwards is one this call has chosen.
        _CITIES[city].construction = PRODUCT_NOTHING;
        Player_Colony_Autobuild_CP(1, city);
        int16_t product = _CITIES[city].construction;
        if (c.expect >= 0) {
            EXPECT_EQ(product, c.expect);
        } else {
            // The pick is random, so any product the city can make is accepted, and Trade Goods
            // even if it is not on the list.
            EXPECT_TRUE(product == bt_Trade_Goods || Listed(city, product)) << product;
        }
    }
}

TEST_F(AiProduction, OnTheHumansHomeLandmassThereIsNoLadder)
{
    // The same landmass number on both squares ties the city to player 0's fortress at (14, 10).
    // The turn is still the fixture's 100, so the home landmass rule applies.
    _landmasses[World_Square_Index(10, 10, 0)] = 3;
    _landmasses[World_Square_Index(14, 10, 0)] = 3;
    _FORTRESSES[0] = {14, 10, 0, 1};
    int16_t city = Rules_City(1, 10, 10, 0, {.race = rt_High_Men, .population = 6});
    Build_Unit(1, 40, 10, 10, 0, RULES_UNIT);
    int garrisons = 0;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        _CITIES[city].construction = PRODUCT_NOTHING;
        Player_Colony_Autobuild_CP(1, city);
        if (_CITIES[city].construction == bt_Garrison) garrisons++;
    }
    // One unit and no Garrison would make the ladder choose it in all 60 rounds; a count below 30
    // shows that the ladder is not in use.
    EXPECT_LT(garrisons, 30) << "building 3 comes only from the weighted pick";
}

TEST_F(AiProduction, AllZeroWeightsGiveTheFirstItem)
{
    // Units cheaper than 10 weigh 0, and with a garrison needed every building weighs 0.
    for (int t = 0; t < NUM_UNIT_TYPES; t++) _unit_type_table[t].cost = 5;
    int16_t city = Rules_City(0, 10, 10, 0, {.race = rt_High_Men, .population = 6});
    _CITIES[city].bldg_status[bt_Garrison] = 1;
    std::vector<int16_t> list = Product_List(city);
    ASSERT_FALSE(list.empty());
    // The list must begin with a unit, so that the expected choice is an item whose own weight is
    // 0.
    ASSERT_GE(list[0], PRODUCT_UNIT_BASE);
    Player_Colony_Autobuild_HP(city);
    EXPECT_EQ(_CITIES[city].construction, list[0]);
}

TEST_F(AiProduction, TheGrandVizierLeavesEmptyCitiesAloneAndClimbsTheLadder)
{
    int16_t outpost = Rules_City(0, 10, 10, 0, {.race = rt_High_Men});
    _CITIES[outpost].construction = bt_Housing;
    // This unit would call for a Garrison if the city had people, as the second city shows, so
    // unchanged housing proves the early exit.
    Build_Unit(0, 40, 10, 10, 0, RULES_UNIT);
    Player_Colony_Autobuild_HP(outpost);
    EXPECT_EQ(_CITIES[outpost].construction, bt_Housing);

    int16_t city = Rules_City(0, 20, 10, 0, {.race = rt_High_Men, .population = 4});
    Build_Unit(0, 40, 20, 10, 0, RULES_UNIT);
    Player_Colony_Autobuild_HP(city);
    EXPECT_EQ(_CITIES[city].construction, bt_Garrison);
}

TEST_F(AiProduction, NeutralCityBuildsItsGarrisonFirstAndNeverShips)
{
    int16_t city = Rules_City(NEUTRAL_PLAYER_IDX, 10, 10, 0, {.race = rt_High_Men, .population = 6});
    Player_Colony_Autobuild_NP(city);
    EXPECT_EQ(_CITIES[city].construction, bt_Garrison);

    for (int b = bt_Garrison; b < NUM_BUILDINGS; b++) _CITIES[city].bldg_status[b] = 1;
    for (int b : {bt_Boat_Builder, bt_Harbour, bt_Sawmill, bt_Study_Hall}) _CITIES[city].bldg_status[b] = -1;
    // Twenty units fill the garrison, which leaves the choice to the buildings.
    for (int u = 0; u < 20; u++) Build_Unit(NEUTRAL_PLAYER_IDX, 40, 10, 10, 0, RULES_UNIT);
    // Both shipping buildings must be on offer, or the checks that they are never chosen would
    // prove nothing.
    ASSERT_TRUE(Listed(city, bt_Boat_Builder));
    ASSERT_TRUE(Listed(city, bt_Harbour));
    for (uint32_t seed = 1; seed <= 100; seed++) {
        Player_Colony_Autobuild_NP(city);
        int16_t product = _CITIES[city].construction;
        EXPECT_LT(product, PRODUCT_UNIT_BASE) << "a full garrison builds no units";
        EXPECT_NE(product, bt_Boat_Builder);
        EXPECT_NE(product, bt_Harbour);
    }
}

TEST_F(AiProduction, EveryRoundAChoiceIsDueForNothingAndRoutineProductsAreNeverBought)
{
    _turn = 250;
    int16_t done = Rules_City(1, 10, 10, 0, {.race = rt_High_Men, .population = 6});
    _CITIES[done].construction = PRODUCT_NOTHING;
    int16_t housing = Rules_City(1, 20, 10, 0, {.race = rt_High_Men, .population = 6});
    _CITIES[housing].construction = bt_Housing;
    _players[1].gold_reserve = 30000;
    for (uint32_t seed = 1; seed <= 20; seed++) {
        Player_All_Colony_Autobuild(1);
        EXPECT_NE(_CITIES[done].construction, PRODUCT_NOTHING);
        // Set back so that a choice is due again next round.
        _CITIES[done].construction = PRODUCT_NOTHING;
        // The round may have chosen something new here; housing is restored so that the next one
        // meets a routine product again.
        if (_CITIES[housing].construction != bt_Housing) _CITIES[housing].construction = bt_Housing;
        // The unchanged gold also means that the product just chosen for the first city is not
        // paid for in the same call.
        EXPECT_EQ(_players[1].gold_reserve, 30000) << "housing is never bought";
    }
}

struct Buy_Case {
    const char *name;
    int16_t product;
    int price_multiple;  // gold = price x this, plus the extra
    int extra;
    bool bought;
};

TEST_F(AiProduction, APurchaseNeedsStrictlyMoreGoldThanTheThreshold)
{
    _unit_type_table[40].Abilities = 0;
    // This ability is what makes type 41 count as a settler; type 40 has none and is judged as an
    // ordinary unit.
    _unit_type_table[41].Abilities = UA_CREATEOUTPOST;
    // The rows stand at the two ends of each threshold: a building is never bought with exactly 2
    // times its price and always with 5 times plus 1. The ends are 1 and 4 for settlers, 4 and 8
    // for other units. Amounts in between are not pinned down, and ten rounds per row let the
    // draws vary.
    const Buy_Case cases[] = {
        {"building at twice the price", bt_Granary, 2, 0, false},
        {"building above five times the price", bt_Granary, 5, 1, true},
        {"settler at the price", PRODUCT_UNIT_BASE + 41, 1, 0, false},
        {"settler above four times the price", PRODUCT_UNIT_BASE + 41, 4, 1, true},
        {"other unit at four times the price", PRODUCT_UNIT_BASE + 40, 4, 0, false},
        {"other unit above eight times the price", PRODUCT_UNIT_BASE + 40, 8, 1, true},
    };
    for (const Buy_Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 10; seed++) {
            // Each round gets a new city, so nothing is carried over from an earlier purchase.
            _cities = 0;
            int16_t city = Rules_City(1, 10, 10, 0, {.race = rt_High_Men, .population = 6});
            _CITIES[city].construction = c.product;
            int32_t price = City_Cost_To_Buy_Product(city);
            ASSERT_GT(price, 0);
            // The largest row, 8 times the price plus 1, must fit in int16_t, so the price may be
            // at most 4095.
            int16_t gold = (int16_t)(price * c.price_multiple + c.extra);
            _players[1].gold_reserve = gold;
            AI_Player_City_Buy_Production(1, city);
            EXPECT_EQ(_players[1].gold_reserve != gold, c.bought);
        }
    }
}

TEST_F(AiProduction, UnitCountOfASquareCountsEveryOwner)
{
    Build_Unit(1, 40, 10, 10, 0, RULES_UNIT);
    // Player 5's unit counts together with player 1's, while the other plane and the neighbouring
    // square stay out of the total.
    Build_Unit(5, 40, 10, 10, 0, RULES_UNIT);
    Build_Unit(1, 40, 10, 10, 1, RULES_UNIT);
    Build_Unit(1, 40, 11, 10, 0, RULES_UNIT);
    EXPECT_EQ(Map_Square_Unit_Count(10, 10, 0), 2);
    EXPECT_EQ(Map_Square_Unit_Count(10, 10, 1), 1);
    EXPECT_EQ(Map_Square_Unit_Count(12, 10, 0), 0);
}
