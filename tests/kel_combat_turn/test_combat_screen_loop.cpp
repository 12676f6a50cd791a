#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Frame_Step.h"
#include "PFL_Perf.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "Video.h"
#include "combat/Combat_Results.h"
#include "combat/screens/Combat_Screen.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"

using CombatScreenLoop = Turn_Test;

TEST_F(CombatScreenLoop, AClickFindsTheCellUnderTheMousesPoint)
{
    struct Case {
        int16_t mouse_x, mouse_y, x, y;
    } cases[] = {{74, 52, 6, 11}, {154, 76, 10, 10}, {0, 0, 0, 10}};
    for (const Case &c : cases) {
        int16_t x = -1, y = -1;
        Combat_Mouse_Cell(c.mouse_x, c.mouse_y, &x, &y);
        EXPECT_EQ(x, c.x) << c.mouse_x << "," << c.mouse_y;
        EXPECT_EQ(y, c.y) << c.mouse_x << "," << c.mouse_y;
    }
}

TEST_F(CombatScreenLoop, TheHumanFleeingGivesTheBattleToTheOtherSide)
{
    Battle_Unit_Record &own = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 3);
    Battle_Unit_Record &waiting = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 1, 3, 5);
    waiting.Status = bus_Not_Deployed;
    Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 2, 15, 15);
    Combat_Human_Flees();
    EXPECT_EQ(_combat_winner, 1);
    EXPECT_EQ(own.Status, bus_Fled);
    EXPECT_EQ(waiting.Status, bus_Fled);
    EXPECT_EQ(own.Action, BUA_FLED);
    EXPECT_EQ(Combat_End_Code(_combat_winner), crc_Fled);
}

TEST_F(CombatScreenLoop, TheNextUnitIsTheNearestThatCanStillMoveAndNoneLeftEndsTheHumansPart)
{
    Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 3);
    Battle_Unit_Record &near = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 1, 4, 4);
    Battle_Unit_Record &far = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 2, 12, 12);
    Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 3, 18, 18);
    _active_battle_unit = 0;
    battle_units[0].Move_Halves = 0;
    Next_Battle_Unit(0);
    EXPECT_EQ(_active_battle_unit, 1);
    EXPECT_EQ(_human_out_of_moves, 0);
    near.Move_Halves = 0;
    far.Move_Halves = 0;
    Next_Battle_Unit(0);
    EXPECT_EQ(_human_out_of_moves, 1);
}

namespace {

// What each present showed: the battle's turn, the active unit, and whether the lower panel was on
// the shown page. The live monitor reads its clock once per present, so its clock sees them all.
struct Shown {
    int16_t turn, active;
    bool panel;
};
std::vector<Shown> m_shown;
int m_presents_before_input = -1;

uint64_t Note_Shown_Frame(void)
{
    int lit = 0;
    for (int i = 164 * SCREEN_WIDTH; i < SCREEN_SIZE; i++) lit += draw_page[i] != 0;
    m_shown.push_back({_combat_turn, _active_battle_unit, lit > SCREEN_WIDTH});
    return 0;
}

// The combat screen of a battle of the human's one unit against a neutral one, step run at each
// poll of its input.
void Fight_A_Neutral_Unit(void (*step)(void))
{
    const int16_t attacker = Build_Battle_Overland_Unit(0);
    Build_Battle_Overland_Unit(NEUTRAL_PLAYER_IDX);
    _num_players = 2;
    int16_t troops[1] = {attacker};
    int16_t item_count = 0;
    int16_t items[20] = {};
    Clear_Fields();
    Install_Frame_Step(step);
    Combat_Screen(0, NEUTRAL_PLAYER_IDX, troops, 1, _combat_wx, _combat_wy, _combat_wp, &item_count, items);
    Install_Frame_Step(nullptr);
}

// At the first poll of the screen's input (its fields are up) the presents so far are counted and
// the game is left, which ends the battle.
void Leave_At_First_Input(void)
{
    if (fields_count == 0 || m_presents_before_input >= 0) return;
    m_presents_before_input = (int)m_shown.size();
    quit_game_flag = 1;
}

}  // namespace

// Before the human's first input the screen shows the battle twice: once the first active unit is
// chosen (turn 0), and again once the first turn has begun; the computer's defenders then act in turn
// 1 and the human's first input comes in turn 2.
TEST_F(CombatScreenLoop, TheBattleIsShownWhenTheFirstUnitIsChosenAndAgainWhenTheFirstTurnBegins)
{
    Test_Engine_Start();
    Test_Search_Standin_Data();
    m_shown.clear();
    m_presents_before_input = -1;
    unsetenv("TOLVA_FPS_TITLE");
    Perf_Live_Reset();
    Perf_Live_Set_Clock(Note_Shown_Frame);
    Fight_A_Neutral_Unit(Leave_At_First_Input);
    Perf_Live_Set_Clock(nullptr);
    Perf_Live_Reset();
    quit_game_flag = 0;

    ASSERT_GE(m_presents_before_input, 0) << "the screen asked for input";
    int chosen = -1, begun = -1;
    for (int i = 0; i < m_presents_before_input; i++) {
        const Shown &s = m_shown[(size_t)i];
        if (!s.panel) continue;
        if (s.turn == 0 && s.active == 0 && chosen < 0) chosen = i;
        if (s.turn == 1 && s.active == 0 && begun < 0) begun = i;
    }
    EXPECT_GE(chosen, 0) << "the battle shown with the first active unit before the first turn";
    EXPECT_GT(begun, chosen) << "the battle shown again once the first turn has begun";
    EXPECT_EQ(_combat_turn, 2) << "the computer's defenders acted in turn 1";
}

namespace {

// A step that runs at every poll until it returns true (or for 3,000 polls, or the polls given, at
// most); the steps after it wait.
void Repeat(const std::function<bool()> &step, int left)
{
    if (!step() && left > 0) Script().steps.push_front([step, left] { Repeat(step, left - 1); });
}
void Until(std::function<bool()> step, int polls = 3000)
{
    Then([step, polls] { Repeat(step, polls); });
}

bool Flee_Asked(void) { return std::string(message_box_text) == "Do you wish to flee?"; }

}  // namespace

// Flee asks "Do you wish to flee?" wherever somebody answers, with a window or without: No fights
// on, Yes flees. A headless run nobody drives flees at once.
TEST_F(CombatScreenLoop, FleeAsksWhereSomebodyAnswersAndFleesAtOnceWhereNobodyDoes)
{
    Test_Engine_Start();
    Test_Search_Standin_Data();
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        if (unattended) {
            TearDown();
            SetUp();
        }
        g_headless_unattended = unattended;
        message_box_text[0] = '\0';
        Script() = Poll_Script{};
        int asked = 0;
        Press('f');
        if (!unattended) {
            Until(Flee_Asked);
            Then([&] { asked++; });
            Wait(3);
            Press('n');
            Then([] { message_box_text[0] = '\0'; });
            Press('f');
            Until(Flee_Asked);
            Then([&] { asked++; });
            Press('y');
        }
        Fight_A_Neutral_Unit(Run_Poll_Script);
        g_headless_unattended = 0;
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(asked, unattended ? 0 : 2);
        EXPECT_EQ(message_box_text[0] == '\0', unattended != 0);
        EXPECT_EQ(combat_results_scroll_message, crc_Fled);
        quit_game_flag = 0;
        Script() = Poll_Script{};
        Platform_Keyboard_Buffer_Clear();
    }
}

namespace {

bool Field_Is_Up(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    for (int i = 0; i < fields_count; i++) {
        const Field_Record &f = p_fields[i];
        if (f.x1 == x1 && f.y1 == y1 && f.x2 == x2 && f.y2 == y2) return true;
    }
    return false;
}

// The battle asks for the human's input: the active unit's picture is a field.
bool Battle_Waits_For_Input(void) { return Field_Is_Up(83, 173, 116, 198); }

// A cell inside the city's square of the battlefield and one outside it, four cells apart.
constexpr int16_t CITY_CELL_X = COMBAT_CITY_X + 1;
constexpr int16_t CITY_CELL_Y = COMBAT_CITY_Y + 1;
constexpr int16_t OUTSIDE_CELL_X = CITY_CELL_X;
constexpr int16_t OUTSIDE_CELL_Y = COMBAT_CITY_Y + COMBAT_CITY_SIZE + 1;

// The human's active unit, made an archer outside the city, shoots at the enemy inside it behind a
// Wall of Darkness.
void Shoot_Through_A_Wall_Of_Darkness(void)
{
    Then([] {
        Battle_Unit_Record &own = battle_units[_active_battle_unit];
        own.Ranged = 5;
        own.Ranged_Type = 20;
        own.Ammo = 4;
        own.Grid_X = OUTSIDE_CELL_X;
        own.Grid_Y = OUTSIDE_CELL_Y;
        for (int16_t i = 0; i < _combat_total_unit_count; i++) {
            if (battle_units[i].owner_idx != NEUTRAL_PLAYER_IDX) continue;
            battle_units[i].Grid_X = CITY_CELL_X;
            battle_units[i].Grid_Y = CITY_CELL_Y;
        }
        battlefield->wall_of_darkness = 1;
        Assign_Combat_Grids();
    });
    int16_t x = 0, y = 0;
    Combat_Grid_Cell_Screen(CITY_CELL_X, CITY_CELL_Y, &x, &y);
    Click_At(x, (int16_t)(y + 4));
}

}  // namespace

// A run a script or a playback drives without a window asks and shows in battle what a run in a
// window does: who casts, while a unit that can cast is active and the wizard may still cast; that
// the wizard cannot cast now; that a shot at a target behind a Wall of Darkness is refused; and the
// statistics window of the active unit. Each waits for the human's key.
TEST_F(CombatScreenLoop, ADrivenRunWithoutAWindowAsksAndShowsWhatAWindowedRunDoes)
{
    Test_Engine_Start();
    Test_Search_Standin_Data();
    const struct Case {
        const char *what;
        std::function<void()> act;    // the human's input once the battle asks
        std::function<bool()> shown;  // whether the box or window is up
        int close;                    // the key that closes it
    } cases[] = {
        // The selection box's field over the whole screen, which Esc answers.
        {"who casts",
         [] {
             Then([] { battle_units[_active_battle_unit].Mana_Left = 10; });
             Press('s');
         },
         [] { return Field_Is_Up(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }, KEY_ESCAPE},
        {"the wizard cannot cast", [] { Press('s'); },
         [] { return std::string(message_box_text) == "You are unable to throw spells at this time."; }, KEY_ENTER},
        {"a shot refused", Shoot_Through_A_Wall_Of_Darkness,
         [] { return std::string(message_box_text) == "The Wall of Darkness hides that target from your missiles."; },
         KEY_ENTER},
        // A right click on the active unit's picture; the window's body at (61, 6).
        {"the active unit's statistics", [] { Click_At(100, 185, 2); }, [] { return Field_Is_Up(61, 6, 278, 190); },
         KEY_ESCAPE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        Screen_Input_Start();
        message_box_text[0] = '\0';
        bool shown = false;
        Until(Battle_Waits_For_Input);
        c.act();
        Until([&] { return shown = c.shown(); }, 200);
        Press(c.close, 0);
        Until(Battle_Waits_For_Input);
        Then([] { quit_game_flag = 1; });
        Fight_A_Neutral_Unit(Run_Poll_Script);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(Script().ran_out);
        Screen_Input_Stop();
    }
}
