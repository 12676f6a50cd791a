// The active stack: selection (none on a square without the player's units, what is left after
// disbanding), special actions, which units move, the next stack with moves, melding and purifying,
// and the warning of a meld that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "Dialog_Boxes.h"
#include "Frame_Step.h"
#include "Poll_Script.h"
#include "STU_Log.h"
#include "Stacks_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Test_Temp_Dir.h"
#include "overland/Stack_Selection.h"
#include "overland/Unit_View_Popup.h"
#include "random.h"
#include "sdl2_PFL.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/Square_Queries.h"
#include "world/Wizard_Economy.h"

using namespace stacks_test;

// Adds nothing to Stacks_Test. The tests place units with Unit, which returns the index in _UNITS,
// choose a selection with Stack_Of or the game's own selecting calls, then run one game function.
// Results are read back from shared globals such as _unit_stack, _unit_stack_count, _unit and the
// map position, so a test that calls several functions in a row depends on what the earlier ones
// left there.
class UnitStacks : public Stacks_Test {};

// The turn counts fit a summed progress of 5, with each purifier adding 1 a turn: alone 1, 2, 3,
// 4, 5 is five turns, while two together make 2, 4, 6 and finish on the third.
TEST_F(UnitStacks, PurifyTakesFiveTurnsAloneAndThreeWithTwo)
{
    for (int purifiers : {1, 2}) {
        // Each group gets its own column, 11 or 12, so the units of the first pass do not help on
        // the square of the second.
        const int x = 10 + purifiers;
        _map_square_flags[World_Square_Index(x, 10, 0)] |= sf_Corruption;
        int16_t units[2];
        for (int i = 0; i < purifiers; i++) {
            units[i] = Unit(T_PURIFIER, 0, x, 10);
            _UNITS[units[i]].Status = us_Purify;
        }
        int turn = 0;
        // The limit of 10 turns ends the loop if the corruption is never removed, so the test then
        // fails on the count instead of hanging.
        while (Square_Has_Corruption((int16_t)x, 10, 0) && turn < 10) {
            Next_Turn_Process_Purify();
            turn++;
        }
        EXPECT_EQ(turn, purifiers == 1 ? 5 : 3) << purifiers << " purifier(s)";
        for (int i = 0; i < purifiers; i++) {
            EXPECT_EQ(_UNITS[units[i]].Status, us_Ready);
            EXPECT_EQ(_UNITS[units[i]].dst_wx, 0) << "the counter starts again";
            EXPECT_EQ(_UNITS[units[i]].Finished, 1);
        }
    }
    // A unit that cannot purify gives up its order.
    const int16_t foot = Unit(T_FOOT, 0, 20, 10);
    _UNITS[foot].Status = us_Purify;
    Next_Turn_Process_Purify();
    EXPECT_EQ(_UNITS[foot].Status, us_Ready);
}

TEST_F(UnitStacks, PurifyUnderTimeStopOnlyForTheCaster)
{
    // The number is the player's index plus one: 2 lets player 1 act, so the purifier of player 0
    // makes no progress in dst_wx while the other one counts its first turn.
    g_timestop_player_num = 2;
    const int16_t mine = Unit(T_PURIFIER, 0, 10, 10);
    const int16_t theirs = Unit(T_PURIFIER, 1, 12, 10);
    _UNITS[mine].Status = _UNITS[theirs].Status = us_Purify;
    Next_Turn_Process_Purify();
    EXPECT_EQ(_UNITS[mine].dst_wx, 0);
    EXPECT_EQ(_UNITS[theirs].dst_wx, 1);
    // The global is put back to 0 so that the time stop does not reach into later tests.
    g_timestop_player_num = 0;
}

TEST_F(UnitStacks, SurplusBoatRidersStayBehindAndHeroesAlwaysBoard)
{
    const int16_t ship = Unit(T_SHIP, 0, 10, 10);  // room for 2
    const int16_t f1 = Unit(T_FOOT, 0, 10, 10);
    const int16_t f2 = Unit(T_FOOT, 0, 10, 10);
    const int16_t f3 = Unit(T_FOOT, 0, 10, 10);
    const int16_t hero = Unit(T_HERO, 0, 10, 10);
    const int16_t flyer = Unit(T_FLYER, 0, 10, 10);
    Stack_Of({ship, f1, f2, f3, hero, flyer});
    int16_t count, list[MAX_STACK];
    // Three foot units compete for two places and board in stack order, so f1 and f2 go and f3 is
    // dropped. The hero and the flyer take no place, which gives 5 of the 6 units, still in stack
    // order.
    Build_Moveable_Stack(&count, list);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(list[0], ship);
    EXPECT_EQ(list[1], f1);
    EXPECT_EQ(list[2], f2);
    EXPECT_EQ(list[3], hero) << "the hero rides free after the ship is full";
    EXPECT_EQ(list[4], flyer);

    // In a city the ships sail alone.
    City(0, 10, 10);
    // The selection is the same as before; the city on the square is what cuts the list from five
    // units to the ship.
    Build_Moveable_Stack(&count, list);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0], ship);

    // Without a ship: the selected units that are not on a go-to order.
    _UNITS[f2].Status = us_GOTO;
    Stack_Of({f1, f2, f3});
    // Each of the two other units is ruled out for a different reason, f2 by its go-to order and
    // f3 by being deselected, so f1 alone is left. The ship still stands on the square but is not
    // in this stack.
    _unit_stack[2].active = 0;
    Build_Moveable_Stack(&count, list);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0], f1);
}

TEST_F(UnitStacks, MovingTheActiveStackToTheTopOrBottomRowDoesNothing)
{
    // The unit starts on row 1, next to row 0, so distance cannot be the reason that the first
    // move is refused.
    const int16_t a = Unit(T_FOOT, 0, 10, 1);
    Stack_Of({a});
    for (int row : {0, 39}) {
        // The return value is 1 here and also for the move that succeeds below, so it does not
        // tell them apart. The unchanged row and the unspent 4 in moves2 show that nothing
        // happened.
        EXPECT_EQ(Move_Stack(10, (int16_t)row, 0, &map_x, &map_y, &map_plane), 1);
        EXPECT_EQ(_UNITS[a].wy, 1);
        EXPECT_EQ(_UNITS[a].moves2, 4);
    }
    // The same unit can take a diagonal step to row 2, which shows that the refusals above came
    // from the target row and not from the unit or the stack.
    EXPECT_EQ(Move_Stack(11, 2, 0, &map_x, &map_y, &map_plane), 1);
    EXPECT_EQ(_UNITS[a].wx, 11);
    EXPECT_EQ(_UNITS[a].wy, 2);
    EXPECT_EQ(_unit, a);
    EXPECT_EQ(_unit_stack_count, 1) << "re-selected on the new square";
}

TEST_F(UnitStacks, MeldAgainstAForeignGuardianSpiritFailsThreeTimesInFour)
{
    Node_Record &node = _NODES[0];
    node.wx = 10;
    node.wy = 10;
    node.wp = 0;
    int failures = 0;
    const int trials = 400;
    // A fixed seed makes every run draw the same numbers, so the failure count does not vary from
    // run to run.
    Set_Random_Seed(12345);
    for (int t = 0; t < trials; t++) {
        // Each trial restores the foreign owner and the guardian bit, since a successful meld
        // changes both and the next trial would otherwise test a different node.
        node.owner_idx = 1;
        node.flags = 0x2;
        // Resetting the count lets every trial reuse the same unit record, so 400 trials do not
        // grow the table.
        _units = 0;
        const int16_t spirit = Unit(T_MELDER, 0, 10, 10);
        int16_t list[1] = {spirit};
        Army_Do_Meld(1, list);
        EXPECT_NE(_UNITS[spirit].owner_idx, 0) << "the spirit is lost either way";
        failures += node.owner_idx == 1;
        if (node.owner_idx == 0) {
            EXPECT_EQ(node.flags & 0x2, 0) << "a plain spirit leaves no guardian";
        }
    }
    // Three failures in four would be 300 of 400. The accepted band lies strictly between 260 and
    // 340, wide enough for chance but far from an even split.
    EXPECT_GT(failures, trials * 65 / 100);
    EXPECT_LT(failures, trials * 85 / 100);

    // A warped node takes nobody; a guardian spirit melding an unowned node guards it.
    _units = 0;
    node.owner_idx = -1;
    // Bit 0x1 marks the node as warped and bit 0x2 as guarded. The refused spirit keeps its owner,
    // so the same unit can be used again once the bit is cleared.
    node.flags = 0x1;
    const int16_t guard = Unit((uint8_t)UNIT_TYPE_GUARDIAN_SPIRIT, 0, 10, 10);
    int16_t list[1] = {guard};
    Army_Do_Meld(1, list);
    EXPECT_EQ(_UNITS[guard].owner_idx, 0);
    node.flags = 0;
    Army_Do_Meld(1, list);
    EXPECT_EQ(node.owner_idx, 0);
    EXPECT_EQ(node.flags, 0x2);
}

// The army rules' warning of a spirit lost to the node's guardian is put before the human wherever
// somebody answers, with a window or without, and waits for a key; a headless run nobody drives passes
// it by. Either way the spirit is lost and the node keeps its master.
TEST_F(UnitStacks, TheWarningOfASpiritLostToTheGuardianWaitsWhereSomebodyAnswers)
{
    // The number of steps the script lets pass without a key before it presses Enter.
    constexpr int IDLE = 3;
    Test_Engine_Start();
    Test_Search_Standin_Data();
    Node_Record &node = _NODES[0];
    node.wx = 10;
    node.wy = 10;
    node.wp = 0;
    // The frame step is what plays the script while the warning waits. It is global, so it has to
    // be removed again at the end of the test.
    Install_Frame_Step(Run_Poll_Script);
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        g_headless_unattended = unattended;
        node.owner_idx = 1;
        node.flags = 0x2;
        _units = 0;
        const int16_t spirit = Unit(T_MELDER, 0, 10, 10);
        int16_t list[1] = {spirit};
        // The first seed whose first draw of a hundred is over 25: the guardian wins.
        uint32_t seed = 0;
        // Searching for a seed makes the outcome certain without fixing a number that depends on
        // the generator. It relies on the meld's first draw being the one that decides against the
        // guardian.
        do {
            Set_Random_Seed(++seed);
        } while (RANDOM(100) <= 25);
        // The search has already used up the draw it was looking for. Seeding again rewinds the
        // generator so that Army_Do_Meld gets that same number.
        Set_Random_Seed(seed);
        Script() = Poll_Script{};
        // Emptied so that text from the first pass cannot be mistaken for a warning in the
        // unattended pass, where none may appear.
        message_box_text[0] = '\0';
        int waited = 0;
        // Each idle step adds one to waited. A count of 3 shows that the warning stayed up until
        // Enter came, and 0 shows that the unattended run did not play the script at all.
        for (int i = 0; i < IDLE; i++) Then([&] { waited++; });
        Press(KEY_ENTER, 0);
        Army_Do_Meld(1, list);
        EXPECT_EQ(waited, unattended ? 0 : IDLE);
        EXPECT_STREQ(message_box_text, unattended ? "" : "The Guardian Spirit occupying this node kills your spirit.");
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(node.owner_idx, 1);
        EXPECT_NE(_UNITS[spirit].owner_idx, 0) << "the spirit is lost";
        // No key may carry over into the next pass or test, where it could answer a prompt too
        // early.
        Platform_Keyboard_Buffer_Clear();
    }
    Install_Frame_Step(nullptr);
    // The unattended pass leaves its steps unplayed, and they hold a reference to the loop's
    // waited, which no longer exists here. Emptying the script drops them before anything can run
    // them.
    Script() = Poll_Script{};
}

TEST_F(UnitStacks, SpecialActionOfTheSelection)
{
    const int16_t builder = Unit(T_BUILDER, 0, 10, 10);
    const int16_t purifier = Unit(T_PURIFIER, 0, 10, 10);
    const int16_t melder = Unit(T_MELDER, 0, 20, 10);
    Stack_Of({builder, purifier});
    Set_Unit_Action_Special();
    EXPECT_EQ(special_action_flag, sa_Build_Road);
    // Both units are selected and the square now allows both actions, so this checks which one
    // wins.
    _map_square_flags[World_Square_Index(10, 10, 0)] |= sf_Corruption;
    Set_Unit_Action_Special();
    EXPECT_EQ(special_action_flag, sa_Purify) << "purify overwrites build road";
    _world_maps[World_Square_Index(10, 10, 0)] = tt_Ocean;
    // With the purifier deselected the builder alone decides. The corruption is still on the
    // square, but no selected unit can remove it, so the result is no action rather than purify.
    _unit_stack[1].active = 0;
    Set_Unit_Action_Special();
    EXPECT_EQ(special_action_flag, sa_None) << "no road on water";

    _NODES[0].wx = 20;
    _NODES[0].wy = 10;
    _NODES[0].owner_idx = 1;
    _NODES[0].flags = 0x2;  // a foreign guardian does not stop the offer
    Stack_Of({melder});
    Set_Unit_Action_Special();
    EXPECT_EQ(special_action_flag, sa_Meld);
    // This replaces the guardian bit instead of adding to it, so the node is warped and unguarded
    // and the warp alone withdraws the offer.
    _NODES[0].flags = 0x1;
    Set_Unit_Action_Special();
    EXPECT_EQ(special_action_flag, sa_None) << "a warped foreign node";
    _NODES[0].owner_idx = 0;
    _NODES[0].flags = 0x2;
    Set_Unit_Action_Special();
    EXPECT_EQ(special_action_flag, sa_None) << "an own node already guarded";
}

TEST_F(UnitStacks, TogglingTheSelection)
{
    const int16_t a = Unit(T_FOOT, 0, 10, 10);
    const int16_t b = Unit(T_FOOT, 0, 10, 10);
    const int16_t c = Unit(T_FOOT, 0, 10, 10);
    _UNITS[c].Status = us_GOTO;
    _UNITS[c].dst_wx = 30;
    Stack_Of({a, b, c});
    _unit_stack[2].active = 0;
    // The flag marks the selection as fresh. While it is set, toggling a unit keeps that unit and
    // drops the rest; the call clears it, so the next toggle of the same unit simply turns it off.
    reset_active_stack = 1;
    Update_Stack_Active(1);
    EXPECT_EQ(_unit_stack[0].active, 0) << "the first toggle of a fresh selection deselects the others";
    EXPECT_EQ(_unit_stack[1].active, 1);
    EXPECT_EQ(reset_active_stack, 0);
    Update_Stack_Active(1);
    EXPECT_EQ(_unit_stack[1].active, 0);
    // Both flags are set beforehand so that the test can see them cleared: a newly selected unit
    // has no path yet and may still have moves.
    _active_stack_has_path = 1;
    all_units_moved = 1;
    Update_Stack_Active(2);
    EXPECT_EQ(_unit_stack[2].active, 1);
    EXPECT_EQ(_UNITS[c].Status, us_Ready) << "selecting a unit cancels its order";
    EXPECT_EQ(_active_stack_has_path, 0);
    EXPECT_EQ(all_units_moved, 0);
    // This unit was deselected by the first toggle, so the call would turn it on; having no moves
    // left is what prevents that.
    _UNITS[a].moves2 = 0;
    Update_Stack_Active(0);
    EXPECT_EQ(_unit_stack[0].active, 0) << "a unit without moves is never selected";
}

TEST_F(UnitStacks, NextIdleStackNearestFirstWaitingLastThenNone)
{
    _active_world_x = 10;
    _active_world_y = 10;
    // The map is 60 columns wide and wraps, so from column 10 to 58 the short way is 60 - 48 = 12.
    const int16_t far = Unit(T_FOOT, 0, 58, 10);  // 12 columns away across the seam
    const int16_t near_wait = Unit(T_FOOT, 0, 11, 10);
    _UNITS[near_wait].Status = us_Wait;
    const int16_t purifying = Unit(T_PURIFIER, 0, 10, 10);
    _UNITS[purifying].Status = us_Purify;
    // Being nearest is not enough: the purifying unit at distance 0 is skipped for its order and
    // the waiting one at distance 1 is put off, so the ready unit at 12 is taken. A result of 0
    // means that a unit was found.
    EXPECT_EQ(Next_Unit_Nearest_Available(0, &map_plane), 0);
    EXPECT_EQ(_unit, far);
    EXPECT_EQ(_active_world_x, 58);
    // With no ready unit left on this plane, the search turns to the waiting one.
    _UNITS[far].Finished = 1;
    EXPECT_EQ(Next_Unit_Nearest_Available(0, &map_plane), 0);
    EXPECT_EQ(_unit, near_wait);
    EXPECT_EQ(_UNITS[near_wait].Status, us_Ready) << "waiting units become ready";
    _UNITS[near_wait].Finished = 1;
    // Once the units on plane 0 are finished or under orders, the search goes on to the other
    // plane and writes that plane back through map_plane.
    const int16_t other_plane = Unit(T_FOOT, 0, 10, 10, 1);
    EXPECT_EQ(Next_Unit_Nearest_Available(0, &map_plane), 0);
    EXPECT_EQ(_unit, other_plane);
    EXPECT_EQ(map_plane, 1);
    _UNITS[other_plane].Finished = 1;

    // A stack and a path are set up first so that their clearing shows. The purifying unit keeps
    // its order and does not count as idle, so nothing is left to select.
    Stack_Of({far});
    _active_stack_has_path = 1;
    WIZ_NextIdleStack(0, &map_x, &map_y, &map_plane);
    EXPECT_EQ(all_units_moved, 1);
    EXPECT_EQ(_unit_stack_count, 0);
    EXPECT_EQ(_active_stack_has_path, 0);
    EXPECT_EQ(_stack_selection_changed, 1);
}

TEST_F(UnitStacks, NextIdleStackWalksGotoStacksFirst)
{
    _active_world_x = 10;
    _active_world_y = 10;
    // The last argument gives 4 movement points. The walker covers two squares with them, from
    // column 10 to 12, at 2 points a square, and stays on its order towards column 20.
    const int16_t walker = Unit(T_FOOT, 0, 10, 10, 0, 4);
    _UNITS[walker].Status = us_GOTO;
    _UNITS[walker].dst_wx = 20;
    _UNITS[walker].dst_wy = 10;
    const int16_t idle = Unit(T_FOOT, 0, 14, 10);
    WIZ_NextIdleStack(0, &map_x, &map_y, &map_plane);
    EXPECT_EQ(_UNITS[walker].wx, 12) << "the go-to stack walked as far as its moves go";
    EXPECT_EQ(_UNITS[walker].Status, us_GOTO);
    // Marking the walker finished keeps it out of the search for an idle stack this turn, although
    // its go-to order is still open.
    EXPECT_EQ(_UNITS[walker].Finished, 1);
    EXPECT_EQ(_unit, idle);
    EXPECT_EQ(_unit_stack_count, 1);
    EXPECT_EQ(_unit_stack[0].unit_idx, idle);
    EXPECT_EQ(all_units_moved, 0);
}

TEST_F(UnitStacks, BuildAndSortTheStackOnASquare)
{
    const int16_t foot = Unit(T_FOOT, 0, 10, 10);
    const int16_t strong = Unit(T_STRONG, 0, 10, 10);
    const int16_t ship = Unit(T_SHIP, 0, 10, 10);
    const int16_t foot2 = Unit(T_FOOT, 0, 10, 10);
    _UNITS[strong].Finished = 1;
    _UNITS[foot2].Status = us_Wait;
    Unit(T_FOOT, 1, 10, 10);  // another player's
    Build_Unit_Stack(0, 0, 10, 10);
    // The fifth unit on the square belongs to another player and is left out.
    ASSERT_EQ(_unit_stack_count, 4);
    EXPECT_EQ(_UNITS[foot2].Status, us_Ready);
    Sort_Unit_Stack();
    EXPECT_EQ(_unit_stack[0].unit_idx, ship) << "transports first, whatever the fighters' strength";
    EXPECT_EQ(_unit_stack[1].unit_idx, strong);
    EXPECT_EQ(_unit_stack[2].unit_idx, foot) << "equal keys keep their order";
    EXPECT_EQ(_unit_stack[3].unit_idx, foot2);
    EXPECT_EQ(_unit, ship);
    // With the ship deselected, the strong unit is next in order, but it had finished its turn and
    // is not selected. The current unit therefore becomes foot, at place 2.
    _unit_stack[0].active = 0;
    Sort_Unit_Stack();
    EXPECT_EQ(_unit, foot) << "the first selected unit";

    // This makes 12 units of the player on one square, three more than a stack can hold.
    for (int i = 0; i < 8; i++) Unit(T_FOOT, 0, 10, 10);
    Build_Unit_Stack(0, 0, 10, 10);
    EXPECT_EQ(_unit_stack_count, MAX_STACK) << "an overfull square still gives at most 9";
}

TEST_F(UnitStacks, ASquareWithoutThePlayersUnitsLeavesNoStack)
{
    const int16_t foot = Unit(T_FOOT, 0, 10, 10);
    const int16_t strong = Unit(T_STRONG, 0, 10, 10);
    Unit(T_FOOT, 1, 20, 20);  // another player's
    struct Case {
        const char *what;
        int16_t wp, wx, wy;
    } cases[] = {
        {"another player's units", 0, 20, 20},
        {"no units", 0, 30, 5},
        {"the player's units on the other plane", 1, 10, 10},
    };
    for (const Case &c : cases) {
        // The same starting view is set for each case, and what the valid selection makes of it is
        // saved below, so a scroll by the empty selection would show.
        map_x = 4;
        map_y = 5;
        ASSERT_EQ(Select_Unit_Stack(0, &map_x, &map_y, 0, 10, 10), 2);
        ASSERT_EQ(_unit, strong);
        reset_active_stack = 0;
        const int16_t shown_x = map_x, shown_y = map_y;
        EXPECT_EQ(Select_Unit_Stack(0, &map_x, &map_y, c.wp, c.wx, c.wy), 0) << c.what;
        EXPECT_EQ(_unit_stack_count, 0) << c.what << ": the stack chosen before is not put back";
        EXPECT_EQ(reset_active_stack, 1) << c.what;
        // The current unit can outlive its stack: _unit still names a unit while _unit_stack_count
        // is 0, so code that needs a selected stack has to look at the count.
        EXPECT_EQ(_unit, strong) << c.what << ": nothing else changes";
        EXPECT_EQ(map_x, shown_x) << c.what;
        EXPECT_EQ(map_y, shown_y) << c.what;
    }
    EXPECT_EQ(_UNITS[foot].owner_idx, 0);
}

// Disbanding from the statistics window selects what is left on the unit's square.
TEST_F(UnitStacks, DisbandingSelectsWhatIsLeftOnTheSquare)
{
    const int16_t pair_a = Unit(T_FOOT, 0, 10, 10);
    const int16_t pair_b = Unit(T_STRONG, 0, 10, 10);
    const int16_t alone = Unit(T_FOOT, 0, 30, 10);
    const int16_t elsewhere = Unit(T_FOOT, 0, 40, 10);

    Select_Unit_Stack(0, &_map_x, &_map_y, 0, 10, 10);
    // The strong unit sorts first and is therefore the current unit. Dismissing it has to move
    // _unit on to the one that stays.
    Unit_View_Dismiss_Unit(pair_b);
    EXPECT_EQ(_UNITS[pair_b].owner_idx, -1);
    ASSERT_EQ(_unit_stack_count, 1);
    EXPECT_EQ(_unit_stack[0].unit_idx, pair_a);
    EXPECT_EQ(_unit, pair_a);

    // The last unit of the selected stack: no stack and no current unit are left.
    Select_Unit_Stack(0, &_map_x, &_map_y, 0, 30, 10);
    // Here _unit names the dismissed unit itself, so it is set to -1 instead of being kept.
    Unit_View_Dismiss_Unit(alone);
    EXPECT_EQ(_unit_stack_count, 0);
    EXPECT_EQ(_unit, -1);

    // A lone unit away from the selection (its window opened from a list): the square is left
    // empty and the current unit, still in the game, stays.
    Select_Unit_Stack(0, &_map_x, &_map_y, 0, 10, 10);
    Unit_View_Dismiss_Unit(elsewhere);
    EXPECT_EQ(_unit_stack_count, 0);
    EXPECT_EQ(_unit, pair_a);
}

TEST_F(UnitStacks, EveryChangeOfTheCurrentUnitIsLogged)
{
    Test_Temp_Dir dir;
    // Set before the log starts, so that it writes into the temporary directory the test reads
    // from.
    setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
    std::string ini = dir / "Tolva.ini";
    Write_Text(ini, "");
    STU_Log_Startup(ini.c_str());
    // A plain assignment sets the old value without using the logging setter, so the expected line
    // starts from 3.
    _unit = 3;
    Set_Current_Unit(7);
    // Lines still held in memory have to reach the file before it is read.
    STU_Log_Flush_All();
    std::string text = Read_Text(dir / "tolva_log_new.txt");
    STU_Log_Shutdown();
    unsetenv("TOLVA_LOG_DIR");
    EXPECT_NE(text.find("[_unit ASSIGN] 3 -> 7"), std::string::npos) << text;
    EXPECT_EQ(_unit, 7);
}

TEST_F(UnitStacks, MovesOfTheSelectionAndPlanarTravel)
{
    const int16_t slow = Unit(T_FOOT, 0, 10, 10, 0, 2);
    const int16_t ship = Unit(T_SHIP, 0, 10, 10, 0, 6);
    const int16_t fast = Unit(T_FOOT, 0, 10, 10, 0, 8);
    Stack_Of({slow, ship, fast});
    // The foot unit with 2 moves does not slow the stack, because the ship carries it. Without a
    // ship the slowest selected unit decides, which gives 2 for the next stack.
    EXPECT_EQ(Stack_Moves_Active(), 6) << "the carrier's moves";
    Stack_Of({fast, slow});
    EXPECT_EQ(Stack_Moves_Active(), 2);
    _unit_stack[0].active = _unit_stack[1].active = 0;
    EXPECT_EQ(Stack_Moves_Active(), 0) << "nothing selected";

    EXPECT_EQ(Stack_Has_PlanarTravel(), 0);
    // The slow unit is last in this stack, so its enchantment gives the answer while nothing is
    // selected. Once the fast unit is selected, it alone counts and the answer is 0 again.
    _UNITS[slow].enchantments = UE_PLANARTRAVEL;
    EXPECT_EQ(Stack_Has_PlanarTravel(), 1) << "nothing selected counts as all; the last one answers";
    EXPECT_EQ(_unit_stack[1].active, 0) << "and is unmarked afterwards";
    _unit_stack[0].active = 1;
    EXPECT_EQ(Stack_Has_PlanarTravel(), 0);
}

TEST_F(UnitStacks, BringingASquareIntoView)
{
    // The view is 12 columns by 10 rows, and a square on its edge scrolls it by one. A square out
    // of view is centred by subtracting 6 and 5: (40, 2) gives column 34 and row -3, clamped to 0;
    // (2, 38) gives column -4, wrapped to 56, and row 33, clamped to 30, the last row where ten
    // rows still fit.
    struct Case {
        int16_t map_x, map_y, x, y;
        int16_t want_x, want_y;
    } cases[] = {
        {10, 10, 15, 15, 10, 10},  // inside: no scroll
        {10, 10, 10, 15, 9, 10},   // left column
        {0, 10, 0, 15, 59, 10},    // left column at the seam
        {10, 10, 21, 15, 11, 10},  // right column
        {10, 10, 15, 19, 10, 11},  // bottom row
        {10, 10, 15, 10, 10, 9},   // top row
        {10, 0, 15, 0, 10, 0},     // top row at the top of the map
        {10, 10, 40, 2, 34, 0},    // out of view: centred, clamped at the top
        {10, 10, 2, 38, 56, 30},   // out of view: wrapped and clamped at the bottom
        {55, 10, 2, 15, 55, 10},   // inside across the seam
    };
    for (const Case &c : cases) {
        int16_t mx = c.map_x, my = c.map_y;
        Bring_Square_Into_View(&mx, &my, c.x, c.y, 0);
        EXPECT_EQ(mx, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(my, c.want_y) << c.x << "," << c.y;
    }
}

TEST_F(UnitStacks, AnyUnitsNotBusy)
{
    const int16_t a = Unit(T_FOOT, 0, 10, 10);
    _UNITS[a].Status = us_Patrol;
    const int16_t b = Unit(T_FOOT, 0, 10, 10);
    _UNITS[b].Status = us_Purify;
    Unit(T_FOOT, 1, 10, 10);
    // Patrolling and purifying both count as busy, and the other player's unit without orders is
    // not considered. A waiting unit counts as not busy.
    EXPECT_EQ(Any_Units_Not_Busy(), 0);
    _UNITS[b].Status = us_Wait;
    EXPECT_EQ(Any_Units_Not_Busy(), 1);
    // The result is the index of the city, so 0 is a valid find and -1 means no city.
    EXPECT_EQ(Square_Has_City_Dupe(10, 10, 0), -1);
    City(0, 10, 10);
    EXPECT_EQ(Square_Has_City_Dupe(10, 10, 0), 0);
}

TEST_F(UnitStacks, AGotoThatCannotMoveIsDroppedAndMarkedFailed)
{
    // The target square is walled in by impassable land.
    for (int dx = -1; dx <= 1; dx++) {
        for (int dy = -1; dy <= 1; dy++) {
            // The eight squares around (30, 20) are closed while the target itself stays open, so
            // the go-to fails because no path leads in. The cost map is indexed by row times width
            // plus column.
            if (dx || dy) Movement_Cost_Map_Of(0, mcm_Walking)[(20 + dy) * WORLD_WIDTH + 30 + dx] = 255;
        }
    }
    const int16_t a = Unit(T_FOOT, 0, 10, 20);
    const int16_t b = Unit(T_FOOT, 0, 10, 20);
    const int16_t other = Unit(T_FOOT, 0, 10, 20);  // going elsewhere: not a companion
    for (int16_t u : {a, b, other}) {
        _UNITS[u].Status = us_GOTO;
        _UNITS[u].dst_wx = 30;
        _UNITS[u].dst_wy = 20;
    }
    _UNITS[other].dst_wx = 12;
    int16_t count, list[MAX_STACK];
    // Collects the units that stand with a and share its destination. The third unit is heading
    // for column 12, so the count is 2.
    Build_RoadBuilder_Stack(&count, list, 30, 20, 0, a);
    ASSERT_EQ(count, 2);
    // The result 0 means that no move was made. The order is dropped for both companions, not just
    // for the unit passed in, and ai_flag keeps the failure on record.
    EXPECT_EQ(Stack_Move_To(0, a, 30, 20, &map_x, &map_y, 0), 0);
    for (int16_t u : {a, b}) {
        EXPECT_EQ(_UNITS[u].Status, us_Ready);
        EXPECT_EQ(_UNITS[u].ai_flag, 1) << "the failed go-to is marked";
        EXPECT_EQ(_UNITS[u].dst_wx, 0);
    }
    EXPECT_EQ(_UNITS[other].Status, us_GOTO);
    // The unit's own order leads elsewhere, so no unit is gathered for (30, 20), not even the one
    // passed in.
    EXPECT_EQ(Stack_Move_To(0, other, 30, 20, &map_x, &map_y, 0), 0) << "no companion goes there";
}
