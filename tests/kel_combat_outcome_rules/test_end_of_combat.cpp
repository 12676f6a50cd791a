// The end of combat and flight: items of fallen heroes, the undead, experience and fame, and the
// fleeing units with their loss message.
#include "Outcome_Fixture.h"
#include "cities/Building_Complete_Messages.h"
#include "combat/End_Of_Combat.h"
#include "combat/Retreat.h"
#include "combat/Strategic_Combat.h"
#include "player/Winner.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"

namespace {

// Loaded fills the battle slots in the order of its calls, and the tests then set each slot's
// status to describe how the fighting went. End_Of_Combat takes the winner and carries that state
// over into the overland units, the players' fame, the item list and the message in
// GUI_NearMsgString. Because slots follow call order, a test that reads battle_units by number
// depends on the order in which it loaded its units.
class EndOfCombat : public Outcome_Test {};
// These tests cover the wording of the loss message and the fate of units marked bus_Fled. Both
// Build_Flee_Loss_Message and Retreat_From_Combat leave their text in GUI_NearMsgString.
class Retreat : public Outcome_Test {};

TEST_F(EndOfCombat, TheNineteenthItemOfFallenHeroesIsDestroyed)
{
    int16_t next_item = 1;
    std::vector<int16_t> heroes;
    // Seven heroes with three items each make 21 items. Six belong to player 0 and the seventh to
    // player 1, whose items 19 to 21 come after the 18 the list can hold.
    for (int k = 0; k < 7; k++) {
        int16_t u = 0;
        const int owner = k < 6 ? 0 : 1;
        Battle_Unit_Record &bu = Loaded(owner, &u);
        bu.Status = bus_Dead;
        // Loaded as a plain fighter, then made the owner's hero holding three fresh items.
        const int slot = k < 6 ? k : 0;
        Build_Hero_Slot(owner, slot, u);
        for (int16_t &item : _players[owner].Heroes[slot].Items)
            item = Build_Item(next_item++, it_Sword, {.cost = 100});
        heroes.push_back(u);
    }
    // Four spare entries filled with -7 lie behind the list, so a write past its end shows up.
    int16_t items[COMBAT_ITEM_LIST_MAX + 4];
    for (int16_t &i : items) i = -7;
    int16_t count = 0;
    // With nobody as the winner, the items of both sides' heroes go into the same list.
    End_Of_Combat(COMBAT_NOBODY, &count, items, crc_Auto_Lost);
    EXPECT_EQ(count, COMBAT_ITEM_LIST_MAX);
    EXPECT_EQ(items[COMBAT_ITEM_LIST_MAX], -7);  // nothing written past the list
    for (int i = 0; i < COMBAT_ITEM_LIST_MAX; i++) EXPECT_EQ(items[i], i + 1);
    // A cost of 0 marks an item as destroyed; the 18 listed ones keep their 100.
    for (int i = 19; i <= 21; i++) EXPECT_EQ(_ITEMS[i].cost, 0) << "item " << i;
    for (int i = 1; i <= 18; i++) EXPECT_EQ(_ITEMS[i].cost, 100) << "item " << i;
    for (int16_t u : heroes) EXPECT_EQ(_UNITS[u].owner_idx, -1);
}

TEST_F(EndOfCombat, NobodyWinningMakesNoZombiesGainsNoFameAndCostsTheAttackerAPoint)
{
    // Player 0 holds the enchantment but did not win, so the fallen must not rise for him.
    _players[0].Globals[ge_Zombie_Mastery] = 1;
    _players[0].fame = 30;
    _players[1].fame = 30;
    // The owners alternate, which gives each side three dead units.
    for (int k = 0; k < 6; k++) Loaded(k % 2).Status = bus_Dead;
    // A drained unit would rise for a winner; without one it is lost like the dead.
    Battle_Unit_Record &drained = Loaded(1);
    drained.Status = bus_Drained;
    int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
    End_Of_Combat(COMBAT_NOBODY, &count, items, crc_Auto_Lost);
    for (int i = 0; i < _combat_total_unit_count; i++) {
        EXPECT_EQ(_UNITS[battle_units[i].unit_idx].owner_idx, -1) << "unit " << i;
    }
    EXPECT_EQ(_players[0].fame, 29) << "the attacker of a battle nobody won loses a point of fame";
    EXPECT_EQ(_players[1].fame, 30);
    EXPECT_EQ(GUI_Multipurpose_Int, -1);
}

// A city taken in battle leaves its notices behind; the other cities' notices keep their cities, as
// the taken one stays in the table.
TEST_F(EndOfCombat, ATakenCitysBuildingNoticesGoAndTheOthersKeepTheirCities)
{
    const int16_t taken = City(1, 4, 1);
    const int16_t other = City(1, 4, 1);
    _CITIES[other].wx = (uint8_t)(_combat_wx + 10);
    // The taken city's notice sits between two others, so its removal must close the gap and keep
    // the order. The notices left still name the same city index, because no city was removed from
    // the table.
    MSG_Building_Complete[0] = {(uint8_t)other, 7};
    MSG_Building_Complete[1] = {(uint8_t)taken, 5};
    MSG_Building_Complete[2] = {(uint8_t)other, 9};
    g_bldg_msg_ctr = 3;
    _combat_environ = cenv_City;
    _combat_environ_idx = taken;
    Loaded(0);
    int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
    End_Of_Combat(0, &count, items, crc_Auto_Won);
    ASSERT_EQ(_cities, 2);
    ASSERT_EQ(g_bldg_msg_ctr, 2);
    // The record is packed: its fields are read into values before they are compared.
    const int left[2][2] = {{MSG_Building_Complete[0].city_idx, MSG_Building_Complete[0].bldg_idx},
                            {MSG_Building_Complete[1].city_idx, MSG_Building_Complete[1].bldg_idx}};
    EXPECT_EQ(left[0][0], other);
    EXPECT_EQ(left[0][1], 7);
    EXPECT_EQ(left[1][0], other);
    EXPECT_EQ(left[1][1], 9);
    // The counter is global, so it is cleared to keep these notices from outlasting the test.
    g_bldg_msg_ctr = 0;
}

TEST_F(EndOfCombat, TheUndeadRiseOnlyUntilTheWinnersArmyHoldsNine)
{
    // Five survivors leave room for four more in a stack of nine, so of the six drained enemies
    // four rise and two are lost.
    for (int k = 0; k < 5; k++) Loaded(0);
    std::vector<int16_t> fallen;
    for (int k = 0; k < 6; k++) {
        int16_t u = 0;
        Loaded(1, &u).Status = bus_Drained;
        fallen.push_back(u);
    }
    int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
    End_Of_Combat(0, &count, items, crc_Auto_Won);
    int risen = 0, gone = 0;
    for (int16_t u : fallen) {
        if (_UNITS[u].owner_idx == 0) {
            risen++;
            EXPECT_NE(_UNITS[u].mutations & UM_UNDEAD, 0);
            EXPECT_EQ(_UNITS[u].wx, _combat_wx);
        } else {
            gone++;
        }
    }
    EXPECT_EQ(risen, 4);
    EXPECT_EQ(gone, 2);
    EXPECT_STREQ(GUI_NearMsgString, "4 units rise from the dead to serve you.");
}

TEST_F(EndOfCombat, NewZombiesKeepTheFallensRaceAndShareTheExperience)
{
    Unit_Type_Record &zombie = _unit_type_table[ut_Zombie];
    zombie.race = rt_Death;
    zombie.Figures = 6;
    // Experience is 2 for each fallen enemy, and the winner's own dead add nothing: two enemies
    // give 4, one gives 2, none gives 0. The units that rise as zombies get the same amount as the
    // survivor.
    struct Case {
        int own_fallen, enemy_fallen;
        int16_t xp;  // of the survivor and of every zombie
    } cases[] = {{0, 2, 4}, {1, 1, 2}, {2, 0, 0}};
    for (const Case &c : cases) {
        // Each case starts a new battle, so the survivor takes slot 0 and the fallen follow from
        // slot 1.
        Build_Battle();
        _players[0].Globals[ge_Zombie_Mastery] = 1;
        int16_t survivor = 0;
        Loaded(0, &survivor);
        std::vector<int16_t> fallen;
        for (int k = 0; k < c.own_fallen + c.enemy_fallen; k++) {
            int16_t u = 0;
            // The winner's own dead are loaded first, then the enemy's. Both kinds must end as
            // zombies of player 0.
            Battle_Unit_Record &bu = Loaded(k < c.own_fallen ? 0 : 1, &u);
            bu.race = rt_Barbarian;
            bu.Status = bus_Dead;
            fallen.push_back(u);
        }
        int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
        End_Of_Combat(0, &count, items, crc_Auto_Won);
        EXPECT_EQ(_UNITS[survivor].XP, c.xp) << c.own_fallen << " own, " << c.enemy_fallen << " enemy";
        for (size_t k = 0; k < fallen.size(); k++) {
            // The offset of one skips the survivor in slot 0.
            const Battle_Unit_Record &bu = battle_units[k + 1];
            EXPECT_EQ(_UNITS[fallen[k]].type, ut_Zombie);
            EXPECT_EQ(_UNITS[fallen[k]].owner_idx, 0);
            EXPECT_EQ(bu.race, rt_Barbarian) << "the battle unit keeps the fallen unit's race";
            EXPECT_EQ(bu.Max_Figures, 6);
            EXPECT_EQ(_UNITS[fallen[k]].XP, c.xp)
                << "zombie " << k << " of " << c.own_fallen << " own, " << c.enemy_fallen << " enemy";
        }
    }
}

TEST_F(EndOfCombat, SurvivorsGainTwoExperiencePerFallenEnemyAndCarryTheirDamage)
{
    int16_t a = 0, b = 0;
    Battle_Unit_Record &hurt = Loaded(0, &a);
    // One figure is missing and the front figure is unhurt, so the damage carried over comes from
    // the lost figure alone. The second unit is untouched and must carry 0.
    hurt.Cur_Figures = (uint8_t)(hurt.Max_Figures - 1);
    hurt.Front_Figure_Damage = 0;
    Loaded(0, &b);
    for (int k = 0; k < 5; k++) Loaded(1).Status = bus_Dead;
    _players[0].fame = 10;
    int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
    End_Of_Combat(0, &count, items, crc_Auto_Won);
    // Five fallen enemies at 2 each give 10, and each survivor gets the full amount rather than a
    // part of it.
    EXPECT_EQ(_UNITS[a].XP, 10);
    EXPECT_EQ(_UNITS[b].XP, 10);
    EXPECT_EQ(_UNITS[a].Damage, Battle_Unit_Hit_Points(&hurt));
    EXPECT_EQ(_UNITS[b].Damage, 0);
    EXPECT_EQ(_players[0].fame, 11);  // a pool above 7 is worth a point of fame
}

TEST_F(EndOfCombat, ARegeneratingLoserStaysDeadWithItsFiguresBack)
{
    Loaded(0);
    int16_t u = 0;
    Battle_Unit_Record &troll = Loaded(1, &u);
    // Regeneration restores the figures even on the losing side, but it does not save the unit:
    // the overland unit still loses its owner.
    troll.Abilities |= UA_REGENERATION;
    troll.Status = bus_Dead;
    troll.Cur_Figures = 0;
    int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
    End_Of_Combat(0, &count, items, crc_Auto_Won);
    EXPECT_EQ(_UNITS[u].owner_idx, -1);
    EXPECT_EQ(troll.Cur_Figures, troll.Max_Figures);
}

TEST_F(EndOfCombat, ManaLeakDrainsTheVictimSideAndItsWizard)
{
    Battle_Unit_Record &ours = Loaded(0);
    Battle_Unit_Record &theirs = Loaded(1);
    // Both units start with the same mana, so a difference afterwards comes from the side alone.
    // The leak takes 5 from the unit, 7 to 2, and 5 from its wizard, 20 to 15.
    ours.Mana_Left = theirs.Mana_Left = 7;
    _players[0].mana_reserve = 3;
    _players[1].mana_reserve = 20;
    combat_enchantments[26] = 1;  // on the defender's side
    Apply_Mana_Leak();
    EXPECT_EQ(ours.Mana_Left, 7);
    EXPECT_EQ(theirs.Mana_Left, 2);
    EXPECT_EQ(_players[0].mana_reserve, 3);
    EXPECT_EQ(_players[1].mana_reserve, 15);
}

TEST_F(Retreat, TheLossMessageCountsTypesInOrderOfFirstAppearance)
{
    _unit_type_names[50] = "Spearmen";
    _unit_type_names[51] = "Halberdiers";
    _unit_type_names[8] = "Priests";
    struct Case {
        std::vector<int16_t> types;
        const char *text;
    };
    // A count of one drops the final s of type 51 but not that of type 8, and the name of type 50
    // has none to drop. Commas separate the entries except for the last, which is joined with
    // "and". No losses give an empty text.
    const Case cases[] = {
        {{50, 50, 51}, "While fleeing you lost:2 Spearmen and 1 Halberdier."},
        {{51, 50, 8}, "While fleeing you lost:1 Halberdier, 1 Spearmen and 1 Priests."},
        {{}, ""},
    };
    for (const Case &c : cases) {
        Build_Flee_Loss_Message((int16_t)c.types.size(), c.types.data());
        EXPECT_STREQ(GUI_NearMsgString, c.text);
    }
}

TEST_F(Retreat, AnEasyHumanAttackerKeepsItsFleeingUnitsButNotTheSleepers)
{
    _difficulty = 1;
    _combat_attacker_player = 0;
    _combat_defender_player = 1;
    Loaded(1);
    std::vector<int16_t> fleeing;
    // The opponent holds slot 0, so the fleeing units are in slots 1 to 4 and the sleeper is the
    // last of them.
    for (int k = 0; k < 4; k++) {
        int16_t u = 0;
        Loaded(0, &u).Status = bus_Fled;
        fleeing.push_back(u);
    }
    battle_units[4].Curses = BUC_BLACK_SLEEP;
    _unit_type_names[BATTLE_FOOT_TYPE] = "Swordsmen";
    // The argument is the player who stays on the field, not the one who flees.
    Retreat_From_Combat(1);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(battle_units[k].Status, bus_Fighting) << k;
    // The sleeper is not returned to bus_Fighting like the other three, and it is the one unit the
    // message counts as lost.
    EXPECT_EQ(battle_units[4].Status, bus_Fled);
    EXPECT_STREQ(GUI_NearMsgString, "While fleeing you lost:1 Swordsmen.");
}

TEST_F(Retreat, ADefenderWithNowhereToGoLosesEveryFleeingUnit)
{
    _difficulty = 3;
    _combat_attacker_player = 0;
    _combat_defender_player = 1;
    Loaded(0);
    for (int k = 0; k < 3; k++) Loaded(1).Status = bus_Fled;
    // Every square around the battle holds a unit of the attacker.
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) continue;
            const int16_t u = Build_Battle_Overland_Unit(0);
            _UNITS[u].wx = (uint8_t)(_combat_wx + dx);
            _UNITS[u].wy = (uint8_t)(_combat_wy + dy);
        }
    }
    Retreat_From_Combat(0);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(battle_units[k].Status, bus_Dead) << k;
    // Only the first 25 characters are compared, up to the space after the count, since this test
    // sets no unit name.
    EXPECT_EQ(strncmp(GUI_NearMsgString, "While fleeing you lost:3 ", 25), 0) << GUI_NearMsgString;
}

}  // namespace
