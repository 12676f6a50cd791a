// Order setters, the landmass stack table, mobilisation, the expedition threshold, and carrying the
// orders out: road force, ferry waits and Time Stop.
#include <gtest/gtest.h>

#include "Ai_Fixture.h"
#include "ai/AI_Execute_Orders.h"
#include "world/Square_Queries.h"

namespace {

using AiOrders = Ai_Test;
using AiExecute = Ai_Test;

// One unit takes every order in turn without being reset, so each check also shows what the last
// setter left behind. The two numbers at the end of each call are the stack and the place in that
// stack's unit list. A setter empties that place to -1, which takes the unit out of the stacks
// still waiting for orders.
TEST_F(AiOrders, SettersWriteCodesAndEmptyTheSlot)
{
    const int16_t foot = Foot_Type();
    const int16_t u = Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    AI_Continent_Block *block = AI_Continent_Data();
    block->own_stack_unit_list[2][3] = u;
    // The map is indexed as row times 60 plus column, so 12 * 60 + 12 is square 12,12. The same
    // strength of 5 stands on both targets, and only the AI_EVAL_SITE bit turns the second order
    // from an attack into a plain walk.
    block->evaluation_map[0][12 * 60 + 12] = 5;                 // enemy strength: attack
    block->evaluation_map[0][14 * 60 + 14] = AI_EVAL_SITE | 5;  // a city: go to
    AI_Stacks_Order_Attack_Target_Or_Goto_Destination(u, 12, 12, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_MoveToAttack);
    EXPECT_EQ(block->own_stack_unit_list[2][3], -1);
    AI_Stacks_Order_Attack_Target_Or_Goto_Destination(u, 14, 14, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_GOTO);
    EXPECT_EQ(_UNITS[u].dst_wx, 14);
    AI_Stacks_Order_RoadBuild(u, 20, 21, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_BuildRoad);
    // The road runs from the unit's own square at column 10, stored in Rd_From_X, to the target
    // 20,21 stored as its destination.
    EXPECT_EQ(_UNITS[u].Rd_From_X, 10);
    EXPECT_EQ(_UNITS[u].dst_wy, 21);
    AI_Stacks_Order_Purify(u, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_Purify);
    // Purify takes no target and leaves the destination alone, so the 20 is still the one from the
    // road order.
    EXPECT_EQ(_UNITS[u].dst_wx, 20);
    AI_Stacks_Order_Ferry(u, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_SeekTransport);
    // Under us_SeekTransport dst_wx is no column but the wait that AI_Execute_Orders counts down,
    // so the ferry order has to replace the 20 left by the road.
    EXPECT_EQ(_UNITS[u].dst_wx, 10);
    AI_Stacks_Order_Meld(u, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_Meld);
    AI_Order_Settle(u, 2, 3);
    EXPECT_EQ(_UNITS[u].Status, us_Settle);
    // An index off the table writes nothing, not even the slot.
    block->own_stack_unit_list[2][4] = 7;
    // The slot was given 7 beforehand because -1 is what an emptied slot holds. A setter that
    // cleared the slot before checking the unit index would show up here.
    AI_Stacks_Order_Meld(1000, 2, 4);
    AI_Stacks_Order_Purify(-1, 2, 4);
    EXPECT_EQ(block->own_stack_unit_list[2][4], 7);
}

// Three squares give three stacks, numbered in the order their first units stand in the unit
// table: the lone unit is 0, the attacking pair 1 and the walker 2. The evaluation map is given no
// enemy, so the pair has nothing to attack and is set back to us_Ready, while the walker keeps its
// order.
TEST_F(AiOrders, StackTableFreesLoneRoamersAndReleasesAttackersWithoutTarget)
{
    const int16_t foot = Foot_Type();
    const int16_t lone = Build_Unit(1, foot, 5, 5, 0, AI_UNIT);
    const int16_t a1 = Build_Unit(1, foot, 8, 8, 0, AI_UNIT);
    const int16_t a2 = Build_Unit(1, foot, 8, 8, 0, AI_UNIT);
    _UNITS[a1].Status = us_MoveToAttack;
    _UNITS[a2].Status = us_MoveToAttack;
    const int16_t walking = Build_Unit(1, foot, 9, 9, 0, AI_UNIT);
    _UNITS[walking].Status = us_GOTO;
    cp_landmass_wx_array = _ai_continents.wx[0][1];
    cp_landmass_wy_array = _ai_continents.wy[0][1];
    cp_landmass_type_array = _ai_continents.type[0][1];
    AI_Stacks_Init_Build_Target_Order(1, 1, 0);
    const AI_Continent_Block *block = AI_Continent_Data();
    ASSERT_EQ(_ai_own_stack_count, 3);
    EXPECT_EQ(block->own_stack_unit_list[0][0], lone);
    EXPECT_EQ(block->own_stack_type[0], aist_Free);
    EXPECT_EQ(block->own_stack_type[1], aist_Free);
    EXPECT_EQ(_UNITS[a1].Status, us_Ready);
    EXPECT_EQ(_UNITS[a2].Status, us_Ready);
    // A unit already under way still counts toward its stack's place in the table, but its list
    // entry is -1, so no later step can hand it a second order.
    EXPECT_EQ(block->own_stack_unit_list[2][0], -1);  // committed
    EXPECT_EQ(_UNITS[walking].Status, us_GOTO);
}

TEST_F(AiOrders, RoamingAttackersReAimAtTheNearestHostileStack)
{
    const int16_t foot = Foot_Type();
    const int16_t a1 = Build_Unit(1, foot, 8, 8, 0, AI_UNIT);
    const int16_t a2 = Build_Unit(1, foot, 8, 8, 0, AI_UNIT);
    _UNITS[a1].Status = us_MoveToAttack;
    _UNITS[a2].Status = us_MoveToAttack;
    AI_Continent_Block *block = AI_Continent_Data();
    // From column 8 this target is 12 squares off. The next two are nearer, at 4 and 3 squares,
    // but the friendly and site bits rule them out. Column 59 is 51 squares away directly and 60 -
    // 59 + 8 = 9 across the wrap, so it wins.
    block->evaluation_map[0][8 * 60 + 20] = 3;
    block->evaluation_map[0][8 * 60 + 12] = 3 | AI_EVAL_FRIENDLY_UNIT;
    block->evaluation_map[0][8 * 60 + 11] = 3 | AI_EVAL_SITE;
    block->evaluation_map[0][8 * 60 + 59] = 3;  // nearest across the wrap: 9 squares
    AI_Stacks_Init_Build_Target_Order(1, 1, 0);
    EXPECT_EQ(_UNITS[a1].Status, us_MoveToAttack);
    EXPECT_EQ(_UNITS[a1].dst_wx, 59);
    // The whole stack is re-aimed together; if only its first unit were, the pair would split up
    // on the way.
    EXPECT_EQ(_UNITS[a2].dst_wx, 59);
}

TEST_F(AiOrders, MobilizeLeavesEnoughDefenders)
{
    const int16_t foot = Foot_Type();
    const int16_t settler = Settler_Type();
    _difficulty = 3;
    Build_City(1, 10, 10, 0, AI_CITY);
    Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    Build_Unit(1, settler, 10, 10, 0, AI_UNIT);
    // At difficulty 3, two foot units and a settler are too few to let the stack leave the city.
    // The third foot unit, added next, tips the answer to 1.
    EXPECT_EQ(AI_Stack_Can_Mobilize(0, 10, 10, 0), 0);
    Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    EXPECT_EQ(AI_Stack_Can_Mobilize(0, 10, 10, 0), 1);
    EXPECT_EQ(AI_Stack_Can_Mobilize(0, 11, 10, 0), 1);  // no city
    _difficulty = 1;
    // Shortening the unit table to one entry leaves a single foot unit in the city. At difficulty
    // 1 the stack may still go, so the number of defenders required depends on the difficulty.
    _units = 1;
    EXPECT_EQ(AI_Stack_Can_Mobilize(0, 10, 10, 0), 1);
}

TEST_F(AiOrders, ExpeditionThresholdByTurn)
{
    // The pairs are turn and expected threshold, and they fit 2 + turn / 30 in whole numbers, held
    // at 9: turn 29 gives 2, turn 30 gives 3, turn 210 gives 2 + 7 = 9, and turn 240 would give 10
    // but stays at 9.
    const int16_t cases[][2] = {{0, 2}, {29, 2}, {30, 3}, {210, 9}, {240, 9}, {400, 9}};
    for (const auto &c : cases) {
        _turn = c[0];
        AI_Set_Unit_Orders(1);
        EXPECT_EQ(_ai_expedition_size_threshold, c[1]) << c[0];
    }
}

// The units taken for the landmass steps of a plane serve those steps alone: a stack table built
// afterwards sees a unit that has changed hands since, with the table's length unchanged.
TEST_F(AiOrders, StackTableAfterThePlaneStepsSeesTodaysOwners)
{
    const int16_t foot = Foot_Type();
    // Plane 1 is the last the orders walk.
    Build_Unit(1, foot, 5, 5, 1, AI_UNIT);
    Build_Unit(1, foot, 5, 5, 1, AI_UNIT);
    const int16_t taken = Build_Unit(2, foot, 12, 12, 1, AI_UNIT);
    AI_Set_Unit_Orders(1);
    // Only the owner changes here and the table still holds three units, so a kept list that was
    // checked by length alone would pass as current and miss this unit. Read afresh, the first two
    // units share stack 0 and this one forms stack 1.
    _UNITS[taken].owner_idx = 1;
    AI_Stacks_Init_Build_Target_Order(1, 1, 1);
    const AI_Continent_Block *block = AI_Continent_Data();
    ASSERT_EQ(_ai_own_stack_count, 2);
    EXPECT_EQ(block->own_stack_wx[1], 12);
    EXPECT_EQ(block->own_stack_unit_list[1][0], taken);
}

TEST_F(AiExecute, RoadForceDividesTheFirstSquaresTurns)
{
    const int16_t builder = Builder_Type();
    for (int x = 5; x < 20; x++) _world_maps[World_Square_Index(x, 10, 0)] = 164;  // 8 turns of road
    const int16_t b1 = Build_Unit(1, builder, 10, 10, 0, AI_UNIT);
    const int16_t b2 = Build_Unit(1, builder, 10, 10, 0, AI_UNIT);
    _UNITS[b2].enchantments = UE_ENDURANCE;
    for (int16_t k : {b1, b2}) {
        _UNITS[k].Status = us_BuildRoad;
        _UNITS[k].dst_wx = 14;
        _UNITS[k].dst_wy = 10;
    }
    // Each builder adds its Construction, and Endurance adds one more for the second unit. With a
    // Construction of 1 that makes 2 * 1 + 1 = 3.
    const int16_t force = (int16_t)(2 * _unit_type_table[builder].Construction + 1);
    // The call names one builder but works for all road builders on the square, so both must end
    // with the same order and the same turns left.
    AI_Unit_Army_Do_Road(b1);
    const int16_t turns = Turns_To_Build_Road(11, 10, 0);
    ASSERT_EQ(turns, 8);
    EXPECT_EQ(force, 3);
    for (int16_t k : {b1, b2}) {
        EXPECT_EQ(_UNITS[k].Status, us_GOTO);
        // Whole-number division drops the rest: 8 turns shared by a force of 3 leave 2.
        EXPECT_EQ(_UNITS[k].Rd_Constr_Left, turns / force);
        EXPECT_EQ(_UNITS[k].Rd_From_X, 10);
    }
}

TEST_F(AiExecute, EmptyRoadPathEndsTheRoadOrder)
{
    const int16_t builder = Builder_Type();
    // Giving the target square another landmass number leaves the path to it empty. The order has
    // to be dropped then, or the builder would stay bound to a road it can't start.
    _landmasses[World_Square_Index(30, 30, 0)] = 2;
    const int16_t b = Build_Unit(1, builder, 10, 10, 0, AI_UNIT);
    _UNITS[b].Status = us_BuildRoad;
    _UNITS[b].dst_wx = 30;
    _UNITS[b].dst_wy = 30;
    AI_Unit_Army_Do_Road(b);
    EXPECT_EQ(_UNITS[b].Status, us_Ready);
}

TEST_F(AiExecute, FerryWaitCountsDownAloneAndEndsInCompany)
{
    const int16_t foot = Foot_Type();
    const int16_t u = Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    _UNITS[u].Status = us_SeekTransport;
    // The wait goes 3, 2, 1 over the first two calls, and the third call brings it to 0 and frees
    // the unit in the same step.
    _UNITS[u].dst_wx = 3;
    AI_Execute_Orders(1);
    EXPECT_EQ(_UNITS[u].Status, us_SeekTransport);
    AI_Execute_Orders(1);
    EXPECT_EQ(_UNITS[u].Status, us_SeekTransport);
    EXPECT_EQ(_UNITS[u].dst_wx, 1);
    AI_Execute_Orders(1);
    EXPECT_EQ(_UNITS[u].Status, us_Ready);
    EXPECT_EQ(_UNITS[u].dst_wx, 0);
    // A counter already at 0 ends the wait without wrapping.
    _UNITS[u].Status = us_SeekTransport;
    _UNITS[u].dst_wx = 0;
    AI_Execute_Orders(1);
    EXPECT_EQ(_UNITS[u].Status, us_Ready);
    EXPECT_EQ(_UNITS[u].dst_wx, 0);
    // A second unit on the square ends it at once.
    _UNITS[u].Status = us_SeekTransport;
    // With 10 turns still to wait, the counter can't be what ends the order, so us_Ready must come
    // from the second unit.
    _UNITS[u].dst_wx = 10;
    Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    AI_Execute_Orders(1);
    EXPECT_EQ(_UNITS[u].Status, us_Ready);
}

TEST_F(AiExecute, TimeStopFinishedUnitsAndAWinnerStopOrders)
{
    const int16_t foot = Foot_Type();
    const int16_t u = Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
    struct Case {
        const char *what;
        int16_t timestop_player_num;
        uint8_t finished;
        int16_t winner;
        int16_t acts;
    };
    // The Time Stop number is one above the caster's player index, with 0 for none: 2 is player
    // 1's own and 3 belongs to player 2. For the winner -1 means none, and any player's win stops
    // the orders.
    const Case cases[] = {
        {"free", 0, 0, -1, 1},     {"own Time Stop", 2, 0, -1, 1}, {"another's Time Stop", 3, 0, -1, 0},
        {"finished", 0, 1, -1, 0}, {"a winner", 0, 0, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Status and counter are set again for each case, because a case that acts has already
        // lowered the counter to 4.
        _UNITS[u].Status = us_SeekTransport;
        _UNITS[u].dst_wx = 5;
        _UNITS[u].Finished = c.finished;
        g_timestop_player_num = c.timestop_player_num;
        magic_master_idx = c.winner;
        AI_Execute_Orders(1);
        EXPECT_EQ(_UNITS[u].dst_wx, c.acts ? 4 : 5);
    }
}

TEST_F(AiExecute, MapViewIsRestored)
{
    // The two lambdas capture nothing, so what they record has to be static. Statics outlive the
    // test, which is why the call count is zeroed by hand in case the test is repeated in one run.
    static int16_t view[3];
    static int set_calls;
    set_calls = 0;
    AI_Services services = {};
    services.get_map_view = [](int16_t *x, int16_t *y, int16_t *p) {
        *x = 11;
        *y = 12;
        *p = 1;
    };
    services.set_map_view = [](int16_t x, int16_t y, int16_t p) {
        view[0] = x;
        view[1] = y;
        view[2] = p;
        set_calls++;
    };
    AI_Set_Services(services);
    AI_Execute_Orders(1);
    // The view is put back once for the whole run of orders, with the same three values that were
    // read from get_map_view.
    EXPECT_EQ(set_calls, 1);
    EXPECT_EQ(view[0], 11);
    EXPECT_EQ(view[1], 12);
    EXPECT_EQ(view[2], 1);
}

}  // namespace
