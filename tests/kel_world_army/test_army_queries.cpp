// Unit, city, fortress and node queries; towers joining the planes; plane shifting; exploring a
// block; the Nature Awareness reveal; the settle offer.
#include "Army_Fixture.h"
#include "world/Army_Queries.h"
#include "world/Plane_Shift.h"
#include "world/Unit_Stack.h"

using namespace army_test;

class ArmyQueries : public Army_Test {};

// The unit is stored on plane 0 at tower 0, while the city stands on plane 1 of the same square.
// Three queries find it from both planes; Army_At_Square_3 and Army_At_City go by the stored plane
// and miss it on plane 1.
TEST_F(ArmyQueries, TowerUnitStandsOnBothPlanesForTheTowerAwareQueries)
{
    const int16_t u = Build_Unit(1, WALKER, 50, 30, 0, ARMY_UNIT);
    _UNITS[u].in_tower = UNIT_IN_TOWER;
    Build_City(1, 50, 30, 1);
    int16_t list[ARMY_AT_SQUARE_MAX];
    // Starts at a count no query gives, so a query that leaves n unwritten would show.
    int16_t n = -1;
    for (int16_t plane = 0; plane < 2; plane++) {
        Player_Army_At_Square(50, 30, plane, 1, &n, list);
        EXPECT_EQ(n, 1) << plane;
        Enemy_Army_At_Square(50, 30, plane, 0, &n, list);
        EXPECT_EQ(n, 1) << plane;
        Army_At_Square_2(50, 30, plane, &n, list);
        EXPECT_EQ(n, 1) << plane;
    }
    Army_At_Square_3(50, 30, 1, &n, list);
    EXPECT_EQ(n, 0);
    Army_At_Square_3(50, 30, 0, &n, list);
    EXPECT_EQ(n, 1);
    Army_At_City(0, &n, list);
    EXPECT_EQ(n, 0);
    // Asked on behalf of player 1, the unit's own owner, so it is no enemy.
    Enemy_Army_At_Square(50, 30, 0, 1, &n, list);
    EXPECT_EQ(n, 0);
}

// Unit 0 is on the other plane, units 1 to 12 stand on the city square and unit 13 is dead. The
// lists run in unit order, which is why the first entry is 1 and the twelfth is 12.
TEST_F(ArmyQueries, CityAndSquareTwoStopAtNineTheOthersListAll)
{
    Build_City(0, 5, 5, 0);
    Build_Unit(0, WALKER, 5, 5, 1, ARMY_UNIT);  // other plane
    Build_Units(12, 0, WALKER, 5, 5, 0);
    const int16_t dead = Build_Unit(0, WALKER, 5, 5, 0, ARMY_UNIT);
    // Owner -1 marks a dead unit that still occupies its slot in the table. If the queries counted
    // it, the uncapped ones would give 13 instead of 12.
    _UNITS[dead].owner_idx = -1;
    // The uncapped queries write past nine entries, so the caller's list needs the full
    // ARMY_AT_SQUARE_MAX and not just the size of one army.
    int16_t list[ARMY_AT_SQUARE_MAX];
    int16_t n = 0;
    Army_At_City(0, &n, list);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(list[0], 1);
    Army_At_Square_2(5, 5, 0, &n, list);
    EXPECT_EQ(n, 9);
    Player_Army_At_Square(5, 5, 0, 0, &n, list);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(list[11], 12);
    Army_At_Square_3(5, 5, 0, &n, list);
    EXPECT_EQ(n, 12);
}

// A fortress or summoning circle leads to a city only if that city belongs to the same player.
// Player 5 has an active fortress on player 2's city and a circle on player 1's city, and gets -1
// for both.
TEST_F(ArmyQueries, FortressSummoningCircleAndNode)
{
    Build_City(2, 7, 7, 0);
    const int16_t home = Build_City(1, 8, 8, 1);
    // The last field is the active flag. Player 2 does own the city at (7, 7, 0), so the cleared
    // flag alone makes that lookup fail.
    _FORTRESSES[1] = Fortress_Record{8, 8, 1, 1};
    _FORTRESSES[2] = Fortress_Record{7, 7, 0, 0};  // destroyed
    _FORTRESSES[5] = Fortress_Record{7, 7, 0, 1};
    _players[1].summon_wx = 8, _players[1].summon_wy = 8, _players[1].summon_wp = 1;
    _players[5].summon_wx = 8, _players[5].summon_wy = 8, _players[5].summon_wp = 1;
    EXPECT_EQ(Player_Fortress_City(1), home);
    EXPECT_EQ(Player_Fortress_City(2), -1);
    EXPECT_EQ(Player_Fortress_City(5), -1);
    EXPECT_EQ(Player_Summon_City(1), home);
    EXPECT_EQ(Player_Summon_City(5), -1);
    EXPECT_EQ(Player_Summon_City(0), -1);
    // The lookup compares the plane as well: the same column and row on plane 0 hold no node.
    _NODES[4].wx = 3, _NODES[4].wy = 4, _NODES[4].wp = 1;
    EXPECT_EQ(Get_Map_Square_Magic_Node(3, 4, 1), 4);
    EXPECT_EQ(Get_Map_Square_Magic_Node(3, 4, 0), -1);
}

// Range 3 reaches two squares each way, a block of 5 by 5. At row 0 the block slides down to rows
// 0 to 4 and keeps its 25 squares, while at the bottom edge it is cut off.
TEST_F(ArmyQueries, ExploredBlockKeepsItsSideAtRowZeroAndWrapsAtColumnZero)
{
    Set_Square_Explored_Flags_Range(10, 0, 0, 3);
    ASSERT_EQ(m_recorder.explored.size(), 25u);
    EXPECT_EQ(m_recorder.explored.front(), (Square{8, 0, 0}));
    EXPECT_EQ(m_recorder.explored.back(), (Square{12, 4, 0}));
    m_recorder.explored.clear();
    Set_Square_Explored_Flags_Range(0, 20, 1, 3);
    ASSERT_EQ(m_recorder.explored.size(), 25u);
    std::vector<int> columns;
    // Squares are visited row by row, so the first five entries are the whole top row. Around
    // column 0 it runs 58, 59, 0, 1, 2.
    for (int i = 0; i < 5; i++) columns.push_back(std::get<0>(m_recorder.explored[i]));
    EXPECT_EQ(columns, (std::vector<int>{58, 59, 0, 1, 2}));
    EXPECT_EQ(std::get<1>(m_recorder.explored.front()), 18);
    m_recorder.explored.clear();
    // Range 2 is a block of 3 by 3; the row below 39 is dropped, which leaves 3 columns by 2 rows.
    Set_Square_Explored_Flags_Range(30, 39, 0, 2);  // rows 38 and 39 only
    EXPECT_EQ(m_recorder.explored.size(), 6u);
    m_recorder.explored.clear();
    // Range counts the centre square itself: 0 covers nothing and 1 just that square.
    Set_Square_Explored_Flags_Range(30, 20, 0, 0);
    EXPECT_TRUE(m_recorder.explored.empty());
    Set_Square_Explored_Flags_Range(30, 20, 0, 1);
    EXPECT_EQ(m_recorder.explored, (std::vector<Square>{{30, 20, 0}}));
}

// Units_In_Tower looks at where the stack stands. On a tower square it sets the tower mark, gives
// the tower to the stack's owner and explores the square on both planes; off it, the units take
// the plane passed in and lose the mark.
TEST_F(ArmyQueries, StackEnteringATowerStandsOnBothPlanesAndLeavesOntoItsPlane)
{
    const int16_t a = Build_Unit(0, WALKER, 51, 30, 1, ARMY_UNIT);
    const int16_t b = Build_Unit(0, WALKER, 51, 30, 1, ARMY_UNIT);
    const int16_t list[2] = {a, b};
    Units_In_Tower(2, list, 1);
    EXPECT_EQ(_UNITS[a].in_tower, UNIT_IN_TOWER);
    EXPECT_EQ(_UNITS[b].in_tower, UNIT_IN_TOWER);
    EXPECT_EQ(_TOWERS[1].owner_idx, 0);
    // Two entries for two units: the squares are explored once for the stack, not once per unit.
    EXPECT_EQ(m_recorder.explored, (std::vector<Square>{{51, 30, 0}, {51, 30, 1}}));
    // Moved off the tower onto plane 0: they take that plane.
    _UNITS[a].wy = _UNITS[b].wy = 31;
    Units_In_Tower(2, list, 0);
    EXPECT_EQ(_UNITS[a].wp, 0);
    EXPECT_EQ(_UNITS[a].in_tower, 0);
    EXPECT_EQ(_UNITS[b].wp, 0);
    // A computer player's stack takes the tower but explores nothing for the human.
    m_recorder.explored.clear();
    const int16_t c = Build_Unit(2, WALKER, 53, 30, 0, ARMY_UNIT);
    Units_In_Tower(1, &c, 0);
    EXPECT_EQ(_TOWERS[3].owner_idx, 2);
    EXPECT_TRUE(m_recorder.explored.empty());
    // With a count of 0 the list is ignored, so the unit keeps plane 0 although plane 1 is passed.
    Units_In_Tower(0, &c, 1);
    EXPECT_EQ(_UNITS[c].wp, 0);
}

// Marks are worked out afresh from positions: a missing one is set at (55, 30), tower 5, and a
// stale one is cleared one row below.
TEST_F(ArmyQueries, AllUnitsInTowersMarksExactlyTheTowerSquares)
{
    const int16_t on = Build_Unit(1, WALKER, 55, 30, 1, ARMY_UNIT);
    const int16_t off = Build_Unit(1, WALKER, 55, 31, 1, ARMY_UNIT);
    _UNITS[off].in_tower = UNIT_IN_TOWER;
    All_Units_In_Towers();
    EXPECT_EQ(_UNITS[on].in_tower, UNIT_IN_TOWER);
    EXPECT_EQ(_UNITS[off].in_tower, 0);
}

// Nine units is the most a square may hold after the shift: 4 + 5 = 9 passes, 4 + 6 = 10 is
// refused.
TEST_F(ArmyQueries, FourMayShiftOntoFiveButNotOntoSix)
{
    struct Case {
        int already;
        int16_t expected;
    } cases[] = {{0, PLANE_SHIFT_ALLOWED}, {5, PLANE_SHIFT_ALLOWED}, {6, PLANE_SHIFT_REFUSED}};
    for (const Case &c : cases) {
        // Emptying the unit table restarts the numbering at 0, so the stack is units 0 to 3 in
        // every case. The units across must be built after it.
        _units = 0;
        const int16_t first = Build_Unit(0, WALKER, 20, 20, 0, ARMY_UNIT);
        Build_Units(3, 0, WALKER, 20, 20, 0);
        Select_Stack({first, 1, 2, 3});
        Build_Units(c.already, 0, WALKER, 20, 20, 1);
        EXPECT_EQ(Check_Stack_Plane_Shift(first, 1), c.expected) << c.already;
    }
}

// Each obstacle is lifted before the next is set, so every refusal has a single cause. The water
// stays at the end, and changing the same unit to a flyer is enough to allow the shift.
TEST_F(ArmyQueries, StackShiftIsRefusedByEnemiesLairsAndWater)
{
    const int16_t first = Build_Unit(0, WALKER, 20, 20, 0, ARMY_UNIT);
    Select_Stack({first});
    EXPECT_EQ(Check_Stack_Plane_Shift(first, 1), PLANE_SHIFT_ALLOWED);
    const int16_t enemy = Build_Unit(3, WALKER, 20, 20, 1, ARMY_UNIT);
    EXPECT_EQ(Check_Stack_Plane_Shift(first, 1), PLANE_SHIFT_REFUSED);
    _UNITS[enemy].owner_idx = -1;
    Place_Lair(20, 20, 1);
    EXPECT_EQ(Check_Stack_Plane_Shift(first, 1), PLANE_SHIFT_REFUSED);
    Clear_Lairs();
    Water(20, 20, 1);
    EXPECT_EQ(Check_Stack_Plane_Shift(first, 1), PLANE_SHIFT_REFUSED);
    _UNITS[first].type = FLYER;
    EXPECT_EQ(Check_Stack_Plane_Shift(first, 1), PLANE_SHIFT_ALLOWED);
}

// This query takes a square and looks at the whole army on it, not at the active stack. An army of
// nine is refused even with nobody across, yet smaller armies may join their own units up to nine
// in all.
TEST_F(ArmyQueries, ComputerArmyShiftRules)
{
    // Army of 8 onto empty land: yes; of 9: never.
    Build_Units(8, 1, WALKER, 10, 10, 0);
    EXPECT_EQ(Map_Square_Troops_Can_Plane_Shift(10, 10, 0), 1);
    Build_Unit(1, WALKER, 10, 10, 0, ARMY_UNIT);
    EXPECT_EQ(Map_Square_Troops_Can_Plane_Shift(10, 10, 0), 0);
    EXPECT_EQ(Map_Square_Troops_Can_Plane_Shift(11, 10, 0), 0);  // nobody there

    // One army on plane 0 against one state of the square across. The owner's own city on the far
    // side also refuses the shift.
    struct Case {
        const char *what;
        int army_type;
        int army_count;
        int there_owner;  // -1 none
        int there_count;
        bool water;
        bool lair;
        bool own_city;
        int expected;
    } cases[] = {
        {"own units, sum 9", WALKER, 4, 1, 5, false, false, false, 1},
        {"own units, sum 10", WALKER, 4, 1, 6, false, false, false, 0},
        {"another owner's units", WALKER, 1, 2, 1, false, false, false, 0},
        {"lair", WALKER, 1, -1, 0, false, true, false, 0},
        {"own city", WALKER, 1, -1, 0, false, false, true, 0},
        {"ship onto land", SHIP, 1, -1, 0, false, false, false, 0},
        {"walker onto water", WALKER, 1, -1, 0, true, false, false, 0},
        {"swimmer onto water", SWIMMER, 2, -1, 0, true, false, false, 1},
        {"flyer onto water", FLYER, 1, -1, 0, true, false, false, 1},
    };
    for (const Case &c : cases) {
        // Every case uses the same square, so units, lairs, cities and terrain are all put back
        // first; otherwise one case's obstacle would decide the next.
        _units = 0;
        Clear_Lairs();
        m_recorder.own_cities.clear();
        _world_maps[World_Square_Index(30, 15, 1)] = c.water ? tt_Ocean : tt_Grasslands;
        Build_Units(c.army_count, 1, c.army_type, 30, 15, 0);
        if (c.there_owner >= 0) Build_Units(c.there_count, c.there_owner, WALKER, 30, 15, 1);
        if (c.lair) Place_Lair(30, 15, 1);
        // The city goes into the recorder and not into _CITIES, because the replaced city service
        // answers from that list. Its owner must be 1, like the army.
        if (c.own_city) m_recorder.own_cities.push_back({30, 15, 1, 1});
        EXPECT_EQ(Map_Square_Troops_Can_Plane_Shift(30, 15, 0), c.expected) << c.what;
    }
    // A wind walker already across carries walkers over water.
    _units = 0;
    Water(30, 15, 1);
    Build_Unit(1, WALKER, 30, 15, 0, ARMY_UNIT);
    const int16_t walker = Build_Unit(1, WALKER, 30, 15, 1, ARMY_UNIT);
    _UNITS[walker].enchantments = UE_WINDWALKING;
    EXPECT_EQ(Map_Square_Troops_Can_Plane_Shift(30, 15, 0), 1);
}

// A crossing costs 2 in moves2, and the result stops at 0: 5 becomes 3, while 1 becomes 0 and the
// unit is Finished. Units in the stack that are not active stay behind.
TEST_F(ArmyQueries, PlaneButtonCrossingMovesTheSelectedUnitsAndChargesTwoHalfMoves)
{
    const int16_t a = Build_Unit(0, WALKER, 51, 30, 0, ARMY_UNIT);
    const int16_t b = Build_Unit(0, WALKER, 51, 30, 0, ARMY_UNIT);
    const int16_t c = Build_Unit(0, WALKER, 51, 30, 0, ARMY_UNIT);
    _UNITS[a].moves2 = 5;
    _UNITS[b].moves2 = 1;
    Select_Stack({a, b, c});
    // Takes c out of the selection while it remains in the stack.
    _unit_stack[2].active = 0;
    Active_Stack_Take_Plane(1);
    EXPECT_EQ(_UNITS[a].wp, 1);
    EXPECT_EQ(_UNITS[a].moves2, 3);
    EXPECT_EQ(_UNITS[a].Finished, 0);
    EXPECT_EQ(_UNITS[b].wp, 1);
    EXPECT_EQ(_UNITS[b].moves2, 0);
    EXPECT_EQ(_UNITS[b].Finished, 1);
    EXPECT_EQ(_UNITS[c].wp, 0);
    // Standing on a tower they are in it again.
    EXPECT_EQ(_UNITS[a].in_tower, UNIT_IN_TOWER);
    // None selected: all cross.
    Select_Stack({a, c}, false);
    Active_Stack_Take_Plane(0);
    EXPECT_EQ(_UNITS[a].wp, 0);
    EXPECT_EQ(_UNITS[c].wp, 0);
}

// With three players in play, indices 0 to 2 are contacted in all nine pairs, each with itself
// included, and index 3 is left out in both directions. The call also sets the global enchantment
// and asks for one redraw.
TEST_F(ArmyQueries, NatureAwarenessRevealsBothPlanesAndContactsEveryWizardInPlay)
{
    _num_players = 3;
    _current_player_idx = 0;
    Cheat_Reveal();
    // Stops at the first unexplored square instead of reporting thousands of them.
    for (int sq = 0; sq < NUM_PLANES * WORLD_SIZE; sq++) ASSERT_EQ(_square_explored[sq], 15) << sq;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_EQ(_players[i].Dipl_Contacted[j], 1) << i << " " << j;
    EXPECT_EQ(_players[0].Dipl_Contacted[3], 0);
    EXPECT_EQ(_players[3].Dipl_Contacted[0], 0);
    EXPECT_EQ(_players[0].Globals[ge_Natures_Awareness], 1);
    EXPECT_EQ(m_recorder.redraws, 1);
}

// The offer needs a unit that can found an outpost and is not undead, and a survey answer of 0.
// The walker in the list does not get in the way.
TEST_F(ArmyQueries, SettleOfferNeedsALivingSettlerAndAFreeSite)
{
    const int16_t walker = Build_Unit(0, WALKER, 12, 12, 0, ARMY_UNIT);
    const int16_t settler = Build_Unit(0, SETTLER, 12, 12, 0, ARMY_UNIT);
    const int16_t list[2] = {walker, settler};
    // A value set beforehand to show that a refused offer leaves the flag alone.
    special_action_flag = -1;
    _UNITS[settler].mutations = UM_UNDEAD;
    EXPECT_EQ(Unit_Action_Special_Settle(2, list), 0);
    EXPECT_EQ(special_action_flag, -1);
    _UNITS[settler].mutations = 0;
    m_recorder.survey = 5;
    EXPECT_EQ(Unit_Action_Special_Settle(2, list), 0);
    m_recorder.survey = 0;
    EXPECT_EQ(Unit_Action_Special_Settle(2, list), 1);
    EXPECT_EQ(special_action_flag, 1);
}
