// Disbanding for the budget, leaving the home plane, putting boats to sea, and the free square
// beside a site.
#include <gtest/gtest.h>

#include "Army_Fixture.h"
#include "ai/AI_Army_Planning.h"
#include "ai/AI_Budget_Planes_Boats.h"
#include "world/Wizard_Economy.h"

namespace {

using AiDisband = Army_Test;

// Counts over the half-open range [from, to), so callers pass one past the last slot. Slot numbers
// stay usable after a disbanding because a removed unit keeps its record and only its owner
// changes, so the owner test is enough to tell the living from the removed.
int16_t Alive(int16_t owner, int16_t from, int16_t to)
{
    int16_t n = 0;
    for (int16_t k = from; k < to; k++) n += _UNITS[k].owner_idx == owner;
    return n;
}

// The removal has to stop as soon as the budget balances: from -3 one disbanded unit leaves -1,
// still short, and the second leaves 1. Removing one or three units would both fail the test.
TEST_F(AiDisband, AGoldShortfallOfThreeRemovesTwoUnitsOfUpkeepTwo)
{
    _difficulty = 0;
    Land(5, 5, 25, 25, 1);
    const int16_t city = Build_City(1, 10, 10, 0, {.population = 1, .size = 1, .buildings = 0});
    _CITIES[city].food_units = 5;  // feeds the city and the four units, with nothing to sell
    _CITIES[city].gold_units = 5;  // 5 - 4 x 2 = -3
    const int16_t type = Foot_Type();
    Type_Patch patch(type);
    patch->Upkeep = 2;
    for (int i = 0; i < 4; i++) Build_Unit(1, type, (int16_t)(12 + i), 12, 0, AI_UNIT);
    int16_t gold = 0, food = 0, mana = 0;
    Player_Resource_Income_Total(1, &gold, &food, &mana);
    ASSERT_EQ(gold, -3);
    // Food must not be short as well, or units could be removed for hunger and the count of two
    // would prove nothing about gold.
    ASSERT_GE(food, 0);
    AI_Disband_To_Balance_Budget(1);
    EXPECT_EQ(Alive(1, 0, 4), 2);
}

// Both kinds of unit have upkeep here, but the foot soldiers' is not charged to mana. Disbanding
// them could not help a mana shortfall, so they have to survive while the creatures go.
TEST_F(AiDisband, AManaShortfallRemovesSummonedCreaturesOnly)
{
    Land(5, 5, 25, 25, 1);
    const int16_t city = Build_City(1, 10, 10, 0, {.population = 1, .size = 1, .buildings = 0});
    _CITIES[city].food_units = 20;
    _CITIES[city].gold_units = 50;
    const int16_t foot = Foot_Type();
    const int16_t creature =
        Find_Type([](const Unit_Type_Record &r) { return r.Melee > 0; }, (int16_t)NUM_SUMMONED_TYPE_FIRST);
    // Pins the search result to one index, so a change in the type table shows up here and not as
    // a puzzling failure further down.
    ASSERT_EQ(creature, 154);
    Type_Patch creature_patch(creature);
    creature_patch->Upkeep = 3;
    Type_Patch foot_patch(foot);
    foot_patch->Upkeep = 1;
    const int16_t a = Build_Unit(1, foot, 12, 12, 0, AI_UNIT);
    const int16_t b = Build_Unit(1, foot, 13, 12, 0, AI_UNIT);
    const int16_t c1 = Build_Unit(1, creature, 14, 12, 0, AI_UNIT);
    const int16_t c2 = Build_Unit(1, creature, 15, 12, 0, AI_UNIT);
    int16_t gold = 0, food = 0, mana = 0;
    Player_Resource_Income_Total(1, &gold, &food, &mana);
    // Gold and food are in surplus and mana alone is negative, which leaves the mana shortfall as
    // the one reason for a removal.
    ASSERT_GE(gold, 0);
    ASSERT_GE(food, 0);
    ASSERT_LT(mana, 0);
    AI_Disband_To_Balance_Budget(1);
    EXPECT_EQ(_UNITS[a].owner_idx, 1);
    EXPECT_EQ(_UNITS[b].owner_idx, 1);
    EXPECT_EQ(Alive(1, c1, (int16_t)(c2 + 1)), 0);
}

// The unit starts on the tower's square, on the same plane as its wizard's fortress. Without the
// seal it crosses from plane 0 to plane 1; with the seal it stays where it is.
TEST_F(AiDisband, PlanarSealHeldByAnyWizardStopsTheTowerCrossing)
{
    Land(5, 5, 25, 25, 1, 0);
    Land(5, 5, 25, 25, 1, 1);
    _TOWERS[0] = {10, 10, -1, 0};
    _FORTRESSES[1] = {20, 20, 0, 1};
    for (int16_t sealed = 0; sealed <= 1; sealed++) {
        // Each pass needs a new unit and a new stack entry, because the unsealed pass runs first
        // and leaves both on plane 1.
        _units = 0;
        const int16_t u = Build_Unit(1, Foot_Type(), 10, 10, 0, AI_UNIT);
        _players[0].Globals[ge_Planar_Seal] = sealed ? 1 : 0;  // the human's seal counts too
        _ai_all_own_stack_count = 1;
        _ai_all_own_stacks[0] = {};
        _ai_all_own_stacks[0].wx = 10;
        _ai_all_own_stacks[0].wy = 10;
        _ai_all_own_stacks[0].wp = 0;
        AI_Shift_Off_Home_Plane(1);
        EXPECT_EQ(_UNITS[u].wp, sealed ? 0 : 1) << sealed;
        // The planner keeps its own copy of a stack's plane, so the unit record and the stack
        // entry have to change together or later planning would look for the stack on the wrong
        // plane.
        EXPECT_EQ(_ai_all_own_stacks[0].wp, sealed ? 0 : 1) << sealed;
    }
}

// The land is the strip (9..11, 0), so the sea squares beside the port are (9, 1), (10, 1) and
// (11, 1). The boat is sent to the last of them, and row -1 must not be read.
TEST_F(AiDisband, APortOnTheNorthEdgeLooksOnlyAtRowsZeroAndOne)
{
    Land(9, 0, 11, 0, 1);
    const int16_t galley = 36;
    ASSERT_GT(_unit_type_table[galley].Transport, 0);
    const int16_t boat = Build_Unit(1, galley, 10, 0, 0, AI_UNIT);
    const int16_t soldier = Build_Unit(1, Foot_Type(), 10, 0, 0, AI_UNIT);
    _ai_all_own_stack_count = 1;
    _ai_all_own_stacks[0] = {};
    _ai_all_own_stacks[0].wx = 10;
    _ai_all_own_stacks[0].wy = 0;
    _ai_all_own_stacks[0].flags = AI_STACK_TRANSPORT;
    AI_Move_Out_Boats();
    EXPECT_EQ(_UNITS[boat].Status, us_GOTO);
    EXPECT_EQ(_UNITS[boat].dst_wx, 11);
    EXPECT_EQ(_UNITS[boat].dst_wy, 1);
    EXPECT_EQ(_UNITS[soldier].Status, us_Ready);
    // A strength of -1 marks the stack entry once its boat has been sent out.
    EXPECT_EQ(_ai_all_own_stacks[0].strength, -1);
}

// Squares are tried row by row from the top and from left to right within a row, skipping the
// centre. At (0, 0) that gives (1, 0); at (59, 39) it gives (58, 38).
TEST_F(AiDisband, AdjacentFreeSquareStaysOnTheMapAtEveryEdge)
{
    const struct {
        int16_t x, y;
        int16_t free_x, free_y;
    } corners[] = {{0, 0, 1, 0}, {59, 0, 58, 0}, {0, 39, 0, 38}, {59, 39, 58, 38}};
    for (const auto &c : corners) {
        // The world is cleared for each corner, or land left from the previous one would stay on
        // the map.
        SetUp();
        Land(c.x == 0 ? 0 : 58, c.y == 0 ? 0 : 38, c.x == 0 ? 1 : 59, c.y == 0 ? 1 : 39, 1);
        int16_t x = -1, y = -1;
        ASSERT_EQ(Adjacent_Free_Square(c.x, c.y, 0, &x, &y), 1) << c.x << "," << c.y;
        EXPECT_EQ(x, c.free_x);
        EXPECT_EQ(y, c.free_y);
    }
    // Across the east-west seam nothing qualifies; units, cities and lairs take squares.
    SetUp();
    // Columns 59 and 0 touch on a map that wraps, yet the search from (0, 5) must not find (59,
    // 5).
    Land(59, 5, 59, 5, 1);
    Land(0, 5, 0, 5, 1);
    int16_t x = -1, y = -1;
    EXPECT_EQ(Adjacent_Free_Square(0, 5, 0, &x, &y), 0);
    SetUp();
    // The land is three columns by two rows. A foreign unit, a city and a lair fill row 9, so the
    // first square left is (9, 10), to the west of the centre.
    Land(9, 9, 11, 10, 1);
    Build_Unit(2, Foot_Type(), 9, 9, 0, AI_UNIT);
    Build_City(3, 10, 9, 0, AI_CITY);
    _LAIRS[0] = {};
    _LAIRS[0].wx = 11;
    _LAIRS[0].wy = 9;
    _LAIRS[0].Intact = 1;
    _LAIRS[0].wp = 0;
    ASSERT_EQ(Adjacent_Free_Square(10, 10, 0, &x, &y), 1);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 10);
    // The player's own units also take squares: with (9, 10) and (11, 10) filled, no land square
    // is left.
    Build_Unit(1, Foot_Type(), 9, 10, 0, AI_UNIT);
    Build_Unit(1, Foot_Type(), 11, 10, 0, AI_UNIT);
    EXPECT_EQ(Adjacent_Free_Square(10, 10, 0, &x, &y), 0);
}

// Land surrounds the city, so the settler gets the first square in search order, (9, 9), while the
// soldier on the same square keeps its place in the garrison.
TEST_F(AiDisband, SettlersAndBuildersLeaveTheGarrisonForAFreeSquare)
{
    Land(5, 5, 25, 25, 1);
    Point_At(1);
    Build_City(1, 10, 10, 0, AI_CITY);
    Eval(10, 10) = AI_EVAL_SITE;
    const int16_t settler = Build_Unit(1, Settler_Type(), 10, 10, 0, AI_UNIT);
    const int16_t soldier = Build_Unit(1, Foot_Type(), 10, 10, 0, AI_UNIT);
    AI_Stacks_Init_Build_Target_Order(1, 1, 0);
    // The move applies to garrisoned stacks, so the stack has to be classed as a site before the
    // orders mean anything.
    ASSERT_EQ(AI_Continent_Data()->own_stack_type[0], aist_Site);
    AI_Stacks_Move_Out_NonMilitary_Garrisoned(0);
    EXPECT_EQ(_UNITS[settler].Status, us_GOTO);
    EXPECT_EQ(_UNITS[settler].dst_wx, 9);
    EXPECT_EQ(_UNITS[settler].dst_wy, 9);
    EXPECT_EQ(_UNITS[soldier].Status, us_Ready);
}

}  // namespace
