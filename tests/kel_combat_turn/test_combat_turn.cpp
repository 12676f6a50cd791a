/*
 * Plays single combat turns on small hand-built battles and checks who wins, who may move and in
 * which order the sides act. The tests write the global battle state directly, start a turn or ask
 * for the winner, and read the same state back. Check_For_Winner gives -1 while the battle goes on
 * and otherwise the winning player, which Combat_End_Code turns into the human's result. Tests
 * that loop over cases reset the combat tables before placing units, so that no fighter of the
 * previous case is counted.
 */
#include "Turn_Fixture.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Results.h"
#include "combat/Magic_Vortex.h"
#include "world/Player_Record.h"

using CombatTurn = Turn_Test;

TEST_F(CombatTurn, TurnFiftyOneGoesToTheDefender)
{
    struct Case {
        int16_t attacker, defender, code;
    } cases[] = {{0, 1, crc_Turn_Limit}, {1, 0, crc_Won}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Combat_Turn_State_Reset();
        Sides(c.attacker, c.defender);
        Build_Battle_Fighter(c.attacker, BATTLE_FOOT_TYPE, 0, 3, 3);
        Build_Battle_Fighter(c.defender, BATTLE_FOOT_TYPE, 1, 15, 15);
        // Both sides still have a fighter, so only the turn count can decide. The first start
        // makes 49 into 50, which must not end the battle, and the second reaches the limit.
        _combat_turn = 49;
        Begin_Combat_Turn();
        EXPECT_EQ(Check_For_Winner(), -1) << "turn 50 goes on";
        Begin_Combat_Turn();
        EXPECT_EQ(_combat_turn, COMBAT_TURN_LIMIT);
        const int16_t winner = Check_For_Winner();
        EXPECT_EQ(winner, c.defender);
        EXPECT_EQ(Combat_End_Code(winner), c.code) << "human attacks: " << (c.attacker == 0);
    }
}

TEST_F(CombatTurn, AHopelessComputerFleesOnlyFromTurnTwoInTheOpenAndNeverAsNeutral)
{
    // The first three cases each differ from the last, fleeing one in a single condition: the
    // turn, the siege or the neutral owner.
    struct Case {
        int16_t turn, siege, defender;
        bool flees;
    } cases[] = {{1, 0, 1, false}, {2, 1, 1, false}, {2, 0, NEUTRAL_PLAYER_IDX, false}, {2, 0, 1, true}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Combat_Turn_State_Reset();
        Sides(0, c.defender);
        // Six units of melee 20 face one of melee 1, which makes the computer's side hopeless in
        // every case.
        for (int i = 0; i < 6; i++) Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, i, 3, 3 + i).Melee = 20;
        Battle_Unit_Record &hero = Build_Battle_Fighter(c.defender, BATTLE_FOOT_TYPE, 6, 15, 15);
        _UNITS[hero.unit_idx].Hero_Slot = 0;
        hero.Melee = 1;
        _combat_turn = c.turn;
        _computer_player_city_seige = c.siege;
        // The check does more than report: when the computer flees it also sets the flee flag and
        // marks the unit as fled. It is therefore called once and its answer kept.
        const int16_t winner = Check_For_Winner();
        EXPECT_EQ(winner, c.flees ? 0 : -1) << "turn " << c.turn << " siege " << c.siege << " side " << c.defender;
        EXPECT_EQ(_computer_player_did_flee, c.flees ? 1 : 0);
        EXPECT_EQ(hero.Status, c.flees ? bus_Fled : bus_Fighting);
        if (c.flees) {
            EXPECT_EQ(Combat_End_Code(winner), crc_Computer_Fled);
        }
    }
}

TEST_F(CombatTurn, TheComputerDefenderActsBeforeTheHumanAttackerInEveryTurn)
{
    Battle_Unit_Record &human = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 10);
    Battle_Unit_Record &computer = Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 1, 12, 10);
    _combat_turn = 0;
    Begin_Combat_Turn();
    m_cp_took_turn = 1;  // the defender acted at the start of turn 1
    human.Move_Halves = 0;
    // With no moves left for the human, this one call ends turn 1, begins turn 2, lets the
    // defender act and hands control back to the human.
    Combat_Next_Turn();
    EXPECT_EQ(_combat_turn, 2);
    EXPECT_EQ(_combat_winner, -1);
    EXPECT_EQ(m_cp_took_turn, 1);
    EXPECT_EQ(m_turn_is_local, 1);
    EXPECT_LT(computer.Grid_X, 12) << "the defender closed in at the start of turn 2";
    EXPECT_EQ(human.Grid_X, 3);
    EXPECT_EQ(human.Move_Halves, Battle_Unit_Moves2(&human)) << "the human's units still have all their moves";
}

TEST_F(CombatTurn, WebAndSleepHoldAUnitThatStillCountsAsAlive)
{
    struct Case {
        uint8_t web;
        int16_t curses;
        uint8_t web_after;
        bool done, moves;
    } cases[] = {
        {0, 0, 0, false, true},
        {10, 0, 6, true, false},
        {3, 0, 0, false, false},  // torn free, but the turn went in tearing
        {0, BUC_BLACK_SLEEP, 0, true, false},
    };
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 3);
        Battle_Unit_Record &held = Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 1, 15, 15);
        held.Web_Strength = c.web;
        held.Curses = c.curses;
        Begin_Combat_Turn();
        EXPECT_EQ(held.Web_Strength, c.web_after) << "web " << (int)c.web;
        EXPECT_EQ(held.Action == BUA_DONE, c.done) << "web " << (int)c.web << " curses " << c.curses;
        EXPECT_EQ(held.Move_Halves > 0, c.moves) << "web " << (int)c.web << " curses " << c.curses;
        EXPECT_EQ(Check_For_Winner(), -1);
    }
}

TEST_F(CombatTurn, WindMasteryQuickensTheHoldersShipsAndSlowsTheOthers)
{
    struct Case {
        bool owner_holds, enemy_holds;
        int moves;
    } cases[] = {{false, false, 4}, {true, false, 6}, {false, true, 2}, {true, true, 4}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &ship = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 3);
        _unit_type_table[BATTLE_FOOT_TYPE].Move_Halves = 4;
        ship.Transport = 2;
        // Both flags are written in every case, so none depends on the one before. From a base of
        // 4, the owner's mastery adds 2, the enemy's takes 2 away, and together they cancel out.
        _players[0].Globals[ge_Wind_Mastery] = c.owner_holds ? 1 : 0;
        _players[1].Globals[ge_Wind_Mastery] = c.enemy_holds ? 1 : 0;
        EXPECT_EQ(Battle_Unit_Moves2(&ship), c.moves) << c.owner_holds << c.enemy_holds;
    }
}

TEST_F(CombatTurn, AConfusedUnitServingTheOtherSideStillCountsForItsOwnAndGoesBackWhenClosed)
{
    Battle_Unit_Record &own = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 3);
    Battle_Unit_Record &confused = Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 1, 15, 15);
    confused.Curses = BUC_CONFUSION;
    confused.Confusion_State = 2;
    // owner_idx now names the side the unit serves, which differs from the side it was built for.
    confused.owner_idx = 0;
    EXPECT_EQ(Check_For_Winner(), -1) << "the defender still has its confused unit";
    // The only fighter still serving player 0 is the confused one, and it must not keep the
    // attacker in the battle.
    own.Status = bus_Dead;
    EXPECT_EQ(Check_For_Winner(), 1) << "the attacker has no unit of its own left";
    Combat_Close_Battle_Unit(&confused);
    EXPECT_EQ(confused.owner_idx, 1);
    EXPECT_EQ(confused.Action, BUA_DONE);
    EXPECT_EQ(confused.Move_Halves, 0);
}

namespace {
// 99 is neither a unit index nor -1, so it would show that the steering hook never ran.
int16_t g_active_while_steering = 99;
int16_t Record_Steering(int16_t, int16_t *, int16_t *)
{
    g_active_while_steering = _active_battle_unit;
    return 0;
}
}  // namespace

TEST_F(CombatTurn, NoUnitIsActiveWhileTheHumanSteersHisVortexAndTheTurnGivesTheActiveUnitBack)
{
    Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 3, 10);
    Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 1, 3, 12);
    Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 2, 15, 10);
    Build_Open_Battlefield();
    _vortex_count = 0;
    Magic_Vortex_Create(0, 10, 10);
    Combat_Services services = {};
    services.vortex_steer = Record_Steering;
    Combat_Set_Services(services);
    // Unit 1 rather than 0, so that giving the active unit back cannot be confused with a reset to
    // the first one.
    _active_battle_unit = 1;
    g_active_while_steering = 99;
    Begin_Combat_Turn();
    EXPECT_EQ(g_active_while_steering, -1) << "the panel shows the vortex, not a unit";
    EXPECT_EQ(_active_battle_unit, 1);
    // The vortex count is global, so it is cleared to keep this vortex out of later tests.
    _vortex_count = 0;
}
