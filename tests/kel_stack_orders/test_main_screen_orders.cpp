// The orders of the main screen's action buttons, the direction keys, the Earth Gate shortcut,
// the route shown for a road builder, and the steps that resume a game just read.
#include <gtest/gtest.h>

#include <cstring>

#include "Dialog_Boxes.h"
#include "Frame_Step.h"
#include "LBX_Load.h"
#include "Poll_Script.h"
#include "STU_GRAF.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "World_Builder.h"
#include "World_Fixture.h"
#include "overland/Main_Screen.h"
#include "overland/Resume_Game.h"
#include "overland/Stack_Orders.h"
#include "sdl2_PFL.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Area.h"
#include "world/Game_Settings.h"
#include "world/Move_Path.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

namespace {

// Fixture for tests that work through globals: the active stack, the map view, the current player
// and the unit records. A test builds units, lists them with Stack_Of, gives an order through Act
// or calls the function under test, and then reads the records and globals back.
class MainScreenOrders : public World_Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so what it starts is shared by
    // the tests. State that a test may change belongs in SetUp.
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        Test_Search_Standin_Data();
    }
    void SetUp() override
    {
        // The base set-up goes first so that the values below are the ones a test starts with,
        // whatever it leaves in them.
        World_Test::SetUp();
        _unit_stack_count = 0;
        all_units_moved = 0;
        _map_x = 0;
        _map_y = 0;
        _map_plane = 0;
        _current_player_idx = 0;
    }

    // Fills the active stack from two parallel lists. The second needs at least as many entries as
    // the first, because it is stepped once for each unit. Stack_Of({a, b}, {0, 1}) puts a in slot
    // 0 unselected and b in slot 1 selected.
    static void Stack_Of(std::initializer_list<int16_t> units, std::initializer_list<int16_t> active)
    {
        _unit_stack_count = 0;
        auto mark = active.begin();
        for (int16_t unit_idx : units) {
            _unit_stack[_unit_stack_count].unit_idx = unit_idx;
            _unit_stack[_unit_stack_count].active = *mark++;
            _unit_stack_count++;
        }
    }
    // Hands over the map globals by address, so an order may change the view. The target square is
    // passed only with so_GoTo; the other orders leave it at 0,0.
    static void Act(int16_t action, int16_t wx = 0, int16_t wy = 0)
    {
        Stack_Action(0, &_map_x, &_map_y, &_map_plane, action, wx, wy);
    }
};

TEST_F(MainScreenOrders, DirectionKeysWrapAtTheSeamAndStayOnTheRows)
{
    struct Case {
        int16_t key, x, y, to_x, to_y;
    };
    // The keys lie as on a number pad: 4 is west, 6 east, 7, 8, 9 the row above and 1, 2, 3 the
    // row below. Columns wrap, so west of 0 is 59, while rows are held between 0 and 39: key 8 on
    // row 0 and key 2 on row 39 give back the square they started from.
    const Case cases[] = {
        {4, 0, 10, 59, 10}, {6, 59, 10, 0, 10}, {7, 0, 10, 59, 9}, {9, 59, 10, 0, 9},   {1, 0, 10, 59, 11},
        {3, 59, 10, 0, 11}, {8, 30, 1, 30, 0},  {8, 30, 0, 30, 0}, {2, 30, 39, 30, 39}, {6, 30, 20, 31, 20},
    };
    for (const Case &c : cases) {
        // -1 is no square, so a call that returned 1 without writing a target would fail the
        // checks below.
        int16_t to_x = -1, to_y = -1;
        ASSERT_EQ(Stack_DirKey_Target(c.key, c.x, c.y, &to_x, &to_y), 1) << "key " << c.key;
        EXPECT_EQ(to_x, c.to_x) << "key " << c.key << " from " << c.x << "," << c.y;
        EXPECT_EQ(to_y, c.to_y) << "key " << c.key << " from " << c.x << "," << c.y;
    }
    int16_t to_x = -1, to_y = -1;
    // A result of 0 tells the caller that the key is no direction. The middle key 5 is refused
    // just like the values outside 1 to 9.
    for (int16_t key : {0, 5, 10, 120}) EXPECT_EQ(Stack_DirKey_Target(key, 3, 3, &to_x, &to_y), 0) << key;
}

// A stack standing on the other plane is never carried onto the shown one by a key, whether or
// not it could travel between planes; without a stack or moves nothing happens either. The
// refusal's warning waits for the next key wherever somebody answers, with a window or without; a
// headless run nobody drives only logs it.
TEST_F(MainScreenOrders, DirectionKeysLeaveAStackOnTheOtherPlaneOrWithoutMoves)
{
    // The unit has its full 4 half-moves, so the loop below can't pass merely because it is too
    // tired to step.
    int16_t unit = Build_Unit(0, 40, 59, 10, 1, {.moves2 = 4, .moves2_max = 4});
    Stack_Of({unit}, {1});
    // The script is driven from the frame hook, so its steps run while the warning waits for a
    // key. That makes the number of steps run a measure of whether it waited.
    Install_Frame_Step(Run_Poll_Script);
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        g_headless_unattended = unattended;
        // Each pass starts with an empty script, so that steps queued by the other pass are not
        // counted in this one.
        Script() = Poll_Script{};
        int waited = 0;
        // Four counting steps come before the Enter that closes the box, so a warning that really
        // waits leaves the count at 4.
        for (int i = 0; i < 4; i++) Then([&] { waited++; });
        Then([] { Platform_Keyboard_Buffer_Add_Key_Press(KEY_ENTER, 0, 0); });
        // The driven pass fills this text and the unattended pass expects it empty, so it must be
        // cleared before each call.
        message_box_text[0] = '\0';
        _map_plane = 0;
        Move_Stack_DirKey(6);
        EXPECT_EQ(waited, unattended ? 0 : 4);
        EXPECT_STREQ(message_box_text, unattended ? "" : "The selected units cannot move on this plane.");
        EXPECT_EQ(_UNITS[unit].wx, 59);
        EXPECT_EQ(_UNITS[unit].wp, 1);
        EXPECT_EQ(_UNITS[unit].moves2, 4);
        // A key left in the buffer could answer the box of the next pass at once, before its
        // counting steps have run.
        Platform_Keyboard_Buffer_Clear();
    }
    Install_Frame_Step(nullptr);
    // The unattended pass leaves its steps unrun, and they refer to a local of the loop that no
    // longer exists. They are dropped here so that nothing can run them later.
    Script() = Poll_Script{};
    g_headless_unattended = 0;

    // The stack's own plane is shown now, so the missing half-moves are what must hold it back.
    _map_plane = 1;
    _UNITS[unit].moves2 = 0;
    Move_Stack_DirKey(6);
    EXPECT_EQ(_UNITS[unit].wx, 59);
    _unit_stack_count = 0;
    Move_Stack_DirKey(6);
    EXPECT_EQ(_UNITS[unit].wx, 59);
}

// East of column 59 is column 0: the key moves the stack across the seam on open land.
TEST_F(MainScreenOrders, DirectionKeyMovesTheStackAcrossTheSeam)
{
    _unit_type_table[40].Move_Halves = 4;
    // Filling all the movement maps of plane 0 makes the step cost 2 whichever map is used for
    // this unit. It starts with 4 half-moves and can pay for the step.
    for (int map = 0; map < MOVEMENT_MAPS; map++) memset(Movement_Cost_Map_Of(0, map), 2, WORLD_SIZE);
    memset(_landmasses, 1, WORLD_SIZE);
    int16_t unit = Build_Unit(0, 40, 59, 10, 0, {.moves2 = 4, .moves2_max = 4});
    Stack_Of({unit}, {1});
    Move_Stack_DirKey(6);
    EXPECT_EQ(_UNITS[unit].wx, 0);
    EXPECT_EQ(_UNITS[unit].wy, 10);
    EXPECT_EQ(_UNITS[unit].wp, 0);
    EXPECT_LT(_UNITS[unit].moves2, 4);
}

// Puts units through a chain of orders: one free, one on a go-to, one purifying, one unselected
// and one without moves. The blocks build on the statuses left by those before, so they can't be
// reordered or run alone.
TEST_F(MainScreenOrders, ActionButtonsTouchOnlyTheUnitsTheirOrderNames)
{
    _unit_type_table[41].Abilities = UA_PURIFY;
    int16_t ready = Build_Unit(0, 40, 5, 5, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t going = Build_Unit(0, 40, 5, 5, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t purifying = Build_Unit(0, 41, 5, 5, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t unselected = Build_Unit(0, 40, 5, 5, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t spent = Build_Unit(0, 40, 5, 5, 0, {.moves2 = 0, .moves2_max = 0});
    _UNITS[going].Status = us_GOTO;
    _UNITS[going].dst_wx = 9;
    _UNITS[purifying].Status = us_Purify;

    Stack_Of({ready, going, purifying, unselected, spent}, {1, 1, 1, 0, 1});
    Act(so_Done);
    EXPECT_EQ(_UNITS[ready].Status, us_ReachedDest);
    EXPECT_EQ(_UNITS[ready].moves2, 0);
    EXPECT_EQ(_UNITS[ready].Finished, 1);
    // Done also takes the unit out of the selection, which is why the stack is listed again before
    // the next order.
    EXPECT_EQ(_unit_stack[0].active, 0);
    EXPECT_EQ(_UNITS[going].Status, us_GOTO) << "done leaves go-to orders";
    EXPECT_EQ(_UNITS[going].dst_wx, 9);
    EXPECT_EQ(_UNITS[purifying].Status, us_Purify) << "done leaves purify orders";
    EXPECT_EQ(_UNITS[unselected].Status, us_Ready);
    EXPECT_EQ(_stack_selection_changed, 1);
    EXPECT_EQ(_move_stack_hook_called, 0);

    Stack_Of({ready, going, unselected, spent}, {1, 1, 0, 1});
    // The two records were built alike and Done left the unselected unit alone, so copying the
    // whole record undoes status, moves and the finished mark in one go.
    _UNITS[ready] = _UNITS[unselected];
    // Marked finished by hand, so that the later check can show that clearing orders doesn't wake
    // a unit without moves.
    _UNITS[spent].Finished = 1;
    Act(so_Wait);
    EXPECT_EQ(_UNITS[ready].Status, us_Wait);
    EXPECT_EQ(_unit_stack[0].active, 0);
    EXPECT_EQ(_UNITS[unselected].Status, us_Ready) << "wait skips the unselected";
    EXPECT_EQ(_UNITS[spent].Status, us_ReachedDest) << "wait skips a unit without moves";

    // Clearing orders reaches past the selection: the unit that was never selected and the one
    // Wait dropped both come back active. Destinations go back to 0 along with the status.
    Act(so_Clear_Orders);
    for (int16_t unit : {ready, going, unselected}) {
        EXPECT_EQ(_UNITS[unit].Status, us_Ready) << unit;
        EXPECT_EQ(_UNITS[unit].Finished, 0) << unit;
        EXPECT_EQ(_UNITS[unit].dst_wx, 0) << unit;
    }
    EXPECT_EQ(_UNITS[spent].Status, us_ReachedDest);
    EXPECT_EQ(_UNITS[spent].Finished, 1);
    for (int i = 0; i < 3; i++) EXPECT_EQ(_unit_stack[i].active, 1) << i;

    // Its slot was made active by the clearing above, so if the go-to passes it by, the patrol is
    // the reason and not the selection.
    _UNITS[unselected].Status = us_Patrol;
    Act(so_GoTo, 20, 21);
    EXPECT_EQ(_UNITS[ready].Status, us_GOTO);
    EXPECT_EQ(_UNITS[ready].dst_wx, 20);
    EXPECT_EQ(_UNITS[ready].dst_wy, 21);
    EXPECT_EQ(_UNITS[spent].Status, us_GOTO) << "a done unit takes the go-to";
    EXPECT_EQ(_UNITS[unselected].Status, us_Patrol) << "a patrol keeps its order";

    Stack_Of({ready, purifying}, {1, 1});
    // Reset first, so that a purify status afterwards can come only from the order. The other unit
    // keeps its go-to, which serves as the mark that the order passed it by.
    _UNITS[purifying].Status = us_Ready;
    Act(so_Purify);
    EXPECT_EQ(_UNITS[ready].Status, us_GOTO) << "only a purifier purifies";
    EXPECT_EQ(_UNITS[purifying].Status, us_Purify);
    EXPECT_EQ(_UNITS[purifying].moves2, 0);

    _UNITS[ready].Status = us_Ready;
    Stack_Of({ready}, {1});
    Act(so_Patrol);
    EXPECT_EQ(_UNITS[ready].Status, us_Patrol);
    // Patrol ends the unit's turn as well as setting its status, and the next check shows that it
    // leaves the selection.
    EXPECT_EQ(_UNITS[ready].Finished, 1);
    EXPECT_EQ(_unit_stack[0].active, 0);
}

// With 8 of the human's units in the target city only one more may come through the gate; both
// cities need the gate, the same owner and the same plane.
TEST_F(MainScreenOrders, EarthGateWithEightUnitsThere)
{
    int16_t origin = Build_City(0, 10, 10, 0, {.population = 4, .size = 2, .buildings = 0});
    int16_t target = Build_City(0, 30, 12, 0, {.population = 4, .size = 2, .buildings = 0});
    _CITIES[origin].enchantments[ce_Earth_Gate] = 1;
    _CITIES[target].enchantments[ce_Earth_Gate] = 1;
    // Eight units leave room for one more under the limit of nine: 8 + 1 = 9 fits, 8 + 2 = 10
    // doesn't.
    for (int i = 0; i < 8; i++) Build_Unit(0, 40, 30, 12, 0, {.moves2 = 2, .moves2_max = 2});
    int16_t a = Build_Unit(0, 40, 10, 10, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t b = Build_Unit(0, 40, 10, 10, 0, {.moves2 = 2, .moves2_max = 2});

    Stack_Of({a, b}, {1, 1});
    // The refusal covers the whole selection. Neither unit goes, although one of them alone would
    // have fitted.
    EXPECT_EQ(EarthGateTeleport__WIP(30, 12, 0), 0) << "two more would make ten";
    EXPECT_EQ(_UNITS[a].wx, 10);
    EXPECT_EQ(_UNITS[b].wx, 10);

    // With one unit selected the numbers fit, so each refusal below is due to the one condition
    // broken there. That condition is restored before the next is tried.
    Stack_Of({a, b}, {0, 1});
    _CITIES[target].enchantments[ce_Earth_Gate] = 0;
    EXPECT_EQ(EarthGateTeleport__WIP(30, 12, 0), 0) << "the target has no gate";
    _CITIES[target].enchantments[ce_Earth_Gate] = 1;
    _CITIES[target].owner_idx = 1;
    EXPECT_EQ(EarthGateTeleport__WIP(30, 12, 0), 0) << "another owner's city";
    _CITIES[target].owner_idx = 0;
    EXPECT_EQ(EarthGateTeleport__WIP(31, 12, 0), 0) << "no city there";
    EXPECT_EQ(_UNITS[b].wx, 10);

    // The same call succeeds once everything is restored, which shows that the refusals above
    // didn't come from a mistake in the set-up.
    EXPECT_EQ(EarthGateTeleport__WIP(30, 12, 0), 1);
    EXPECT_EQ(_UNITS[b].wx, 30);
    EXPECT_EQ(_UNITS[b].wy, 12);
    EXPECT_EQ(_UNITS[b].moves2, 0);
    EXPECT_EQ(_UNITS[b].Finished, 1) << "a unit the gate leaves without moves is finished";
    EXPECT_EQ(_UNITS[a].wx, 10) << "an unselected unit stays";
    // The active square follows the units through the gate.
    EXPECT_EQ(_active_world_x, 30);
    EXPECT_EQ(_active_world_y, 12);
    (void)origin;
}

// A road builder's route shows the rest of its road line after its own square; a stack with no
// go-to unit gets no route.
TEST_F(MainScreenOrders, RoadBuilderRouteStartsAfterItsSquare)
{
    int16_t builder = Build_Unit(0, 40, 12, 5, 0, {.moves2 = 2, .moves2_max = 2});
    Stack_Of({builder}, {1});
    _active_stack_has_path = 0;
    // The builder has no go-to yet, so the flag must stay 0.
    Set_Active_Stack_Movement_Path(builder);
    EXPECT_EQ(_active_stack_has_path, 0);

    _UNITS[builder].Status = us_GOTO;
    // The road line runs from 10,5 to 15,5 and the builder stands at 12,5. The squares still ahead
    // are 13, 14 and 15, which gives a length of 3.
    _UNITS[builder].Rd_Constr_Left = 2;
    _UNITS[builder].Rd_From_X = 10;
    _UNITS[builder].Rd_From_Y = 5;
    _UNITS[builder].dst_wx = 15;
    _UNITS[builder].dst_wy = 5;
    Set_Active_Stack_Movement_Path(builder);
    EXPECT_EQ(_active_stack_has_path, 1);
    // This must hold before the loop, which reads three entries from index 2 of the path arrays
    // on.
    ASSERT_EQ(_active_stack_path_length, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(movepath_x_array[2 + i], 13 + i);
        EXPECT_EQ(movepath_y_array[2 + i], 5);
    }
}

// Selecting by a unit or by the summoning square takes the human's stack there and clears "all
// units moved", so the stack can be ordered at once.
TEST_F(MainScreenOrders, SelectingByUnitOrSummoningSquareTakesTheHumansStackThere)
{
    // A rival's unit stands on the same square. The count of 1 below shows that it is not taken
    // into the human's stack.
    Build_Unit(1, 40, 7, 8, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t summoned = Build_Unit(0, 40, 7, 8, 0, {.moves2 = 4, .moves2_max = 4});
    int16_t other = Build_Unit(0, 40, 30, 30, 0, {.moves2 = 4, .moves2_max = 4});
    _players[0].summon_wx = 7;
    _players[0].summon_wy = 8;
    _players[0].summon_wp = 0;
    // Set by hand before each selection, so that the 0 read afterwards shows it was cleared.
    all_units_moved = 1;
    Select_Stack_At_Summon();
    ASSERT_EQ(_unit_stack_count, 1);
    EXPECT_EQ(_unit_stack[0].unit_idx, summoned);
    EXPECT_EQ(all_units_moved, 0);

    all_units_moved = 1;
    Select_Stack_At_Unit(other);
    ASSERT_EQ(_unit_stack_count, 1);
    EXPECT_EQ(_unit_stack[0].unit_idx, other);
    EXPECT_EQ(all_units_moved, 0);
}

// The resume: the human becomes the current player first, so the other players' units get their
// new turn and his keep theirs; dead units go, area bits are rebuilt from the cities, and the
// computer players' averages, random events at difficulty 0 and time stop are settled.
TEST_F(MainScreenOrders, ResumeStepsStartWithTheHumanAsCurrentPlayer)
{
    _num_players = 3;
    _difficulty = 0;
    // Switched on although the difficulty is 0, so that the 0 expected at the end must come from
    // the resume.
    magic_set.words[GS_RANDOM_EVENTS] = 1;
    // The fortress lies on plane 1 while SetUp shows plane 0, so the resume has to change the
    // shown plane.
    _FORTRESSES[0] = {20, 15, 1, 1};
    Build_City(0, 20, 15, 1, {.population = 4, .size = 2, .buildings = 0});
    int16_t human = Build_Unit(0, 40, 20, 15, 1, {.moves2 = 1, .moves2_max = 1});
    // The human's unit has 1 half-move left out of 4. If it were given a new turn by mistake, the
    // 1 would change.
    _UNITS[human].moves2_max = 4;
    // Both its moves and its maximum are 0, so the new turn must work out the maximum afresh and
    // not merely copy it; hence the check for more than 0 below.
    int16_t rival = Build_Unit(2, 40, 40, 30, 0, {.moves2 = 0, .moves2_max = 0});
    _UNITS[rival].Finished = 1;
    _UNITS[rival].Status = us_ReachedDest;
    int16_t patrol = Build_Unit(2, 40, 41, 30, 0, {.moves2 = 0, .moves2_max = 0});
    _UNITS[patrol].Status = us_Patrol;
    int16_t dead = Build_Unit(1, 40, 1, 1, 0, {.moves2 = 1, .moves2_max = 1});
    // An owner of -1 marks a dead unit. This one was built last, so removing it leaves the indices
    // of the other three valid for the checks.
    _UNITS[dead].owner_idx = -1;
    for (int p = 1; p < NUM_PLAYERS; p++) _players[p].average_unit_cost = 77;
    _players[2].Globals[ge_Time_Stop] = 3;
    // Starts on a computer player. If the resume handed out the new turn before changing this,
    // player 2's units would be passed over and the human's refilled.
    _current_player_idx = 2;
    _unit_stack_count = 4;
    _combat_wx = 5;
    // Both planes are cleared, so a byte set afterwards must come from the rebuilding.
    memset(city_area_bits, 0, 2 * CITY_AREA_BITS_PLANE_BYTES);

    Loaded_Game_Update();

    EXPECT_EQ(_current_player_idx, 0);
    EXPECT_EQ(_units, 3) << "the dead unit is compacted away";
    EXPECT_EQ(_UNITS[human].moves2, 1) << "the human's units keep their moves";
    EXPECT_EQ(_UNITS[rival].moves2, _UNITS[rival].moves2_max);
    EXPECT_GT(_UNITS[rival].moves2, 0);
    EXPECT_EQ(_UNITS[rival].Finished, 0);
    EXPECT_EQ(_UNITS[patrol].Finished, 1);
    for (int p = 1; p < NUM_PLAYERS; p++) EXPECT_EQ(_players[p].average_unit_cost, 0) << p;
    EXPECT_EQ(magic_set.words[GS_RANDOM_EVENTS], 0);
    // The number is one more than the index of player 2, who holds the enchantment.
    EXPECT_EQ(g_timestop_player_num, 3);
    EXPECT_EQ(_map_plane, 1) << "the map shows the fortress's plane";
    EXPECT_EQ(_unit_window_start_x, 247);
    EXPECT_EQ(_unit_window_start_y, 79);
    EXPECT_EQ(_combat_wx, -1);
    EXPECT_EQ(_combat_wy, -1);
    EXPECT_EQ(_players[0].Dipl_Contacted[0], 1);
    int area_bits = 0;
    // Adds one for each byte that is not 0, so this counts touched bytes and not single bits.
    for (int i = 0; i < 2 * CITY_AREA_BITS_PLANE_BYTES; i++) area_bits += city_area_bits[i] != 0;
    EXPECT_GT(area_bits, 0) << "the cities' area bits are rebuilt, not merely cleared";
}

}  // namespace
