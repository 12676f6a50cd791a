/*
 * Tests how the computer side rates and picks a combat spell. Spell rows and a small battle are
 * built in the global tables, then the code is asked at three levels: the target pickers, the
 * score of one spell in a given battle mode, and the final choice among the castable spells. The
 * pickers share one answer pattern: a slot number when a unit is picked, 99 when the spell is
 * worth casting but names no unit, and -1 when there is nothing to aim at. Scoring and picking
 * draw random numbers, so some tests repeat their checks over many rounds.
 */
#include <cstring>

#include "Combat_Test.h"
#include "combat/Combat_AI_Measures.h"
#include "combat/Combat_AI_Spells.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"

namespace {

// Overwrites the fields of one spell row that these tests depend on. The Eligibility of 2 lets the
// spell into the castable list, which a test further down breaks on purpose by setting 1. A cost
// of 10 stays small against the mana and skill the tests hand out.
void Spell(int16_t spell, int type, int realm = 0, int cost = 10, uint32_t param = 0)
{
    Spell_Data_Record &s = spell_data_table[spell];
    s.type = (uint8_t)type;
    s.magic_realm = (uint8_t)realm;
    s.casting_cost = (int16_t)cost;
    s.Eligibility = 2;
    s.Param_Mask = param;
}

}  // namespace

class CombatSpellChoice : public Combat_Test {
protected:
    void SetUp() override
    {
        Combat_Test::SetUp();
        // Gives each spell from number 1 up a type no test here uses, so a row left over from an
        // earlier test cannot compete. A test must fill the rows it needs after this has run.
        for (int s = 1; s < NUM_SPELLS; s++) Spell((int16_t)s, 99);
        _active_battle_unit = 0;
    }
    // Sets both budgets that limit the castable list: the mana in reserve and the casting skill
    // left for this combat. A test that wants one of them to decide gives the other a large value.
    static void Wizard(int player, int mana, int skill)
    {
        _players[player].mana_reserve = (int16_t)mana;
        _players[player].Cmbt_Skill_Left = (int16_t)skill;
    }
    // A lone weak unit of player 1 against four strong units of player 0: mode 0 for player 1.
    static void Hopeless_Battle(void)
    {
        Build_Battle_Unit(1, 0, {.melee = 1, .defense = 1, .hits = 1, .figures = 1}).Grid_X = 6;
        for (int i = 1; i <= 4; i++)
            Build_Battle_Unit(0, i, {.melee = 9, .defense = 6, .hits = 4, .figures = 8}).Grid_X = (int16_t)(12 + i);
    }
};

TEST_F(CombatSpellChoice, InModeZeroOnlyTheAllOutRowIsChosen)
{
    Hopeless_Battle();
    // The checks below only mean something in mode 0, so the test stops here if the battle is not
    // judged hopeless for player 1.
    ASSERT_EQ(AI_Player_Mode(1), 0);
    Spell(7, 1, 0, 10, UE_STONESKIN);  // an own-unit enchantment of the first row
    Spell(13, 19);                     // cast without a target, all-out row
    Player_Set_Spell_Status(1, 7, SS_KNOWN);
    Wizard(1, 500, 500);
    // A score has a random part, so one pass could succeed by luck; ten rounds check that the draw
    // does not lift the first-row spell above zero or the all-out one below 500.
    for (int round = 0; round < 10; round++) {
        EXPECT_LT(AI_Score_Combat_Spell(1, 7, 0), 0);
        EXPECT_GE(AI_Score_Combat_Spell(1, 13, 0), 500);
        // Caster 21 is the wizard of player 1, that is 20 plus the player number. Spell 13 scores
        // 500 or more just above, yet it is not chosen, because scoring ignores whether the spell
        // is known while the choice does not.
        EXPECT_EQ(AI_Select_Combat_Spell(21), 0) << "only the first-row spell is known";
    }
    Player_Set_Spell_Status(1, 13, SS_KNOWN);
    EXPECT_EQ(AI_Select_Combat_Spell(21), 13);
}

TEST_F(CombatSpellChoice, NoTargetScoresMinusOneAndNoEnemyMinusHundred)
{
    Hopeless_Battle();
    Spell(125, 5);  // Healing: nobody is hurt
    EXPECT_EQ(AI_Score_Combat_Spell(1, 125, 3), -1);
    // Kills the whole army of player 0. The answer then changes from "no target for this spell" to
    // "no enemy at all", which has its own much lower score.
    for (int i = 1; i <= 4; i++) battle_units[i].Status = bus_Dead;
    Spell(13, 19);
    EXPECT_EQ(AI_Score_Combat_Spell(1, 13, 3), -100);
}

TEST_F(CombatSpellChoice, AWizardSpendsAtMostItsManaTimesTenOverTheFactor)
{
    Build_Battle_Unit(1, 0);
    Spell(13, 19, 5, 50);
    Spell(14, 19, 5, 51);
    Player_Set_Spell_Status(1, 13, SS_KNOWN);
    Player_Set_Spell_Status(1, 14, SS_KNOWN);
    // The limit is mana x 10 / factor: 100 x 10 / 20 = 50. The spell costing 50 just fits and the
    // one costing 51 does not, while the skill of 1000 stays out of the way.
    Wizard(1, 100, 1000);
    int16_t list[AI_CASTABLE_LIST_MAX];
    ASSERT_EQ(AI_Build_Castable_Combat_Spell_List(21, list, 20), 1);
    EXPECT_EQ(list[0], 13);
    // Now mana would allow 1000 x 10 / 20 = 500, so the skill of 50 is what shuts out the spell
    // costing 51. Skill is compared as it stands: scaled by the same factor it would give 25 and
    // drop both spells.
    Wizard(1, 1000, 50);
    EXPECT_EQ(AI_Build_Castable_Combat_Spell_List(21, list, 20), 1) << "the skill left caps it too";
    spell_data_table[14].Eligibility = 1;
    Wizard(1, 1000, 1000);
    EXPECT_EQ(AI_Build_Castable_Combat_Spell_List(21, list, 20), 1) << "place code 1 is never listed";
    // 25 would mean player 5, and wizards run from 0 to 4, so the list must come back empty.
    EXPECT_EQ(AI_Build_Castable_Combat_Spell_List(25, list, 10), 0) << "no wizard past the fifth";
}

TEST_F(CombatSpellChoice, RealmThreatsAreRebuiltEachBattle)
{
    Build_Battle_Unit(0, 0);
    Build_Battle_Unit(1, 1);
    // Both masks start with all five realm bits set, so the test fails if the preparation merely
    // adds bits to what the last battle left.
    g_ai_combat_attacker_realm_flags = 0x1F;
    g_ai_combat_defender_realm_flags = 0x1F;
    Spell(30, 4, REALM_CHAOS);
    Player_Set_Spell_Status(0, 30, SS_KNOWN);
    Wizard(0, 500, 500);
    AI_Prepare_Combat_Realm_Threats();
    // Player 0 attacks and knows one Chaos spell it can afford, which leaves exactly that bit.
    // Player 1 knows nothing, so the stale 0x1F must drop to 0.
    EXPECT_EQ(g_ai_combat_attacker_realm_flags, 1 << REALM_CHAOS);
    EXPECT_EQ(g_ai_combat_defender_realm_flags, 0);
}

TEST_F(CombatSpellChoice, UnitRealmPercentagesSplitTheArmysThreat)
{
    Battle_Unit_Record &breath = Build_Battle_Unit(0, 0, {.melee = 2, .defense = 2, .hits = 2, .figures = 2});
    breath.Ranged = 4, breath.Ranged_Type = 101;  // fire breath: 8 of Chaos
    Battle_Unit_Record &killer = Build_Battle_Unit(0, 1, {.melee = 0, .defense = 2, .hits = 2, .figures = 1});
    killer.Attack_Flags = UAF_DEATH_TOUCH;  // 5 of Death
    int16_t v[AI_UNIT_REALMS];
    AI_Build_Unit_Realm_Threat_Percentages(0, v);
    // S = 2 x (2 + 4) + 0 + 5 = 17
    EXPECT_EQ(v[REALM_CHAOS], 8 * 100 / 17);
    EXPECT_EQ(v[REALM_DEATH], 5 * 100 / 17);
    EXPECT_EQ(v[REALM_NATURE], 0);
    // Slot 0 is rebuilt without any attack and slot 1 loses its touch below, so the army's total
    // is 0. The percentages must then all be 0 rather than come from a division by zero.
    Build_Battle_Unit(0, 0, {.melee = 0, .defense = 2, .hits = 2, .figures = 2});
    Battle_Unit_Record &idle = battle_units[1];
    idle.Attack_Flags = 0;
    AI_Build_Unit_Realm_Threat_Percentages(0, v);
    for (int r = 0; r < AI_UNIT_REALMS; r++) EXPECT_EQ(v[r], 0);
}

TEST_F(CombatSpellChoice, HealingIgnoresUnitsThatLostFewerThanThreeHits)
{
    struct Case {
        int lost_figures, front_damage;
        // Lost hits are lost figures x 2 hits + damage on the front figure: 2, 3, 2 and 1 x 2 + 1
        // = 3. From 3 upward the unit qualifies, and the expected 0 is its slot, not a failure.
        int16_t expected;
    } cases[] = {{0, 2, -1}, {0, 3, 0}, {1, 0, -1}, {1, 1, 0}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &bu = Build_Battle_Unit(1, 0, {.melee = 3, .defense = 2, .hits = 2, .figures = 4});
        bu.Cur_Figures = (uint8_t)(4 - c.lost_figures);
        bu.Front_Figure_Damage = (uint8_t)c.front_damage;
        EXPECT_EQ(AITP_Healing(1), c.expected) << c.lost_figures << " " << c.front_damage;
    }
}

TEST_F(CombatSpellChoice, HolyWordWantsAFightingFantasticEnemyWithoutSpellLock)
{
    struct Case {
        int race;
        uint32_t enchantments;
        int status;
        int16_t expected;
    } cases[] = {{16, 0, bus_Fighting, 99},
                 {16, UE_SPELLLOCK, bus_Fighting, -1},
                 {3, 0, bus_Fighting, -1},
                 {16, 0, bus_Dead, -1}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Build_Battle_Unit(1, 0);
        Battle_Unit_Record &enemy = Build_Battle_Unit(0, 1);
        enemy.race = (uint8_t)c.race;
        enemy.Combat_Enchantments = c.enchantments;
        enemy.Status = (uint8_t)c.status;
        EXPECT_EQ(AITP_HolyWord(1), c.expected) << "race " << c.race;
    }
}

TEST_F(CombatSpellChoice, SummonsLandOnTheCastersSide)
{
    Spell(30, 0);
    Build_Battle_Unit(0, 0);
    Build_Battle_Unit(1, 1);
    // The cell is drawn at random, so forty rounds per side give a cell outside the allowed block
    // many chances to show up.
    for (int round = 0; round < 40; round++) {
        for (int16_t player : {0, 1}) {
            int16_t x = -1, y = -1;
            // Stops the test unless a cell was found, because the range checks below would
            // otherwise judge the -1 start values.
            ASSERT_EQ(AITP_Combat_Spell(30, player, &x, &y), 99);
            if (player == _combat_attacker_player) {
                EXPECT_TRUE(x >= 11 && x <= 13) << x;
            } else {
                EXPECT_TRUE(x >= 8 && x <= 10) << x;
            }
            EXPECT_TRUE(y >= 9 && y <= 11) << y;
        }
    }
    // Slots 2 to 9 add eight units to the one player 1 already has in slot 1, which makes nine and
    // leaves no room for a summoned one.
    for (int i = 2; i < 10; i++) Build_Battle_Unit(1, i);
    int16_t x, y;
    EXPECT_EQ(AITP_Combat_Spell(30, 1, &x, &y), -1) << "nine own units already fight";
}

TEST_F(CombatSpellChoice, ABattlefieldEnchantmentTheSideHoldsIsNotCastAgain)
{
    Spell(40, 10, 0, 10, 4);  // the attacker's slot 4, the defender's 5
    Build_Battle_Unit(0, 0);
    Build_Battle_Unit(1, 1);
    int16_t x, y;
    // Marks the defender's slot alone. Player 0 may still cast the same spell, which shows that
    // each side is checked against its own slot.
    combat_enchantments[5] = 1;
    EXPECT_EQ(AITP_Combat_Spell(40, 0, &x, &y), 99);
    EXPECT_EQ(AITP_Combat_Spell(40, 1, &x, &y), -1);
}

TEST_F(CombatSpellChoice, EarthToMudGoesWhereEnemiesOutnumberOwnUnits)
{
    Battle_Unit_Record &a = Build_Battle_Unit(1, 0);
    a.Grid_X = 5, a.Grid_Y = 5;
    Battle_Unit_Record &e = Build_Battle_Unit(0, 1);
    e.Grid_X = 6, e.Grid_Y = 5;
    int16_t x = -1, y = -1;
    // Sums reach 1 at best; scanning column by column, the enemy's own cell comes first.
    EXPECT_EQ(AITP_EarthToMud(1, &x, &y), 99);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 5);
    // The enemy's plus and the own unit's minus now cover the same cells and cancel out. A best
    // sum of 0 is not enough to cast.
    a.Grid_X = 6;  // the same cell: every sum is 0
    EXPECT_EQ(AITP_EarthToMud(1, &x, &y), -1);
    // Moves the own unit back first, so that the flying flag is the one difference from the case
    // that succeeded.
    a.Grid_X = 5;
    e.Move_Flags = MV_FLYING;
    EXPECT_EQ(AITP_EarthToMud(1, &x, &y), -1) << "a flier is not bogged down";
    // Puts the enemy back on foot, so the refusal that follows can only come from the structure.
    e.Move_Flags = MV_FOOT;
    _combat_structure = 6;
    EXPECT_EQ(AITP_EarthToMud(1, &x, &y), -1);
}

TEST_F(CombatSpellChoice, RecallHeroPrefersTheBadlyHurtHeroAndNeverAtHome)
{
    auto hero = [](int slot, int melee, int front_damage) {
        Battle_Unit_Record &bu = Build_Battle_Unit(1, slot, {.melee = melee, .defense = 2, .hits = 10, .figures = 1});
        // Being a hero is recorded in the overland unit, not in the battle record, so the battle
        // unit must be linked to one before Hero_Slot can be set.
        bu.unit_idx = Build_Battle_Overland_Unit(1);
        _UNITS[bu.unit_idx].Hero_Slot = (int8_t)slot;
        bu.Front_Figure_Damage = (uint8_t)front_damage;
        return &bu;
    };
    hero(0, 12, 0);
    // Half as strong in melee as the hero in slot 0, but 8 of its 10 hits are gone, and that
    // outweighs the strength.
    hero(1, 6, 8);
    Build_Battle_Unit(1, 2, {.melee = 30, .defense = 9, .hits = 10, .figures = 1});  // strongest of all, but no hero
    Build_Battle_Unit(0, 3);
    _FORTRESSES[1] = {1, 1, 0, 1};
    EXPECT_EQ(AITP_RecallHero(1), 1);
    // Moves the fortress of player 1 onto the square and plane of the battle. The heroes are as
    // hurt as before, but there is nowhere else to recall them to.
    _FORTRESSES[1] = {(uint8_t)_combat_wx, (uint8_t)_combat_wy, (uint8_t)_combat_wp, 1};
    EXPECT_EQ(AITP_RecallHero(1), -1);
}

TEST_F(CombatSpellChoice, DisruptAndCracksCallAgainstWalls)
{
    Build_Battle_Unit(0, 0);
    // The defender's one unit flies, so Cracks Call finds no walking enemy for the attacker and
    // must fall back on the wall.
    Build_Battle_Unit(1, 1).Move_Flags = MV_FLYING;
    battlefield->walls = 1;
    // Section [row][column] lies at cell (5 + column, 10 + row). The breached section is there as
    // a decoy: the picker must pass it over and return the standing one.
    battlefield->wall_sections[3][3] = WALL_SECTION_BREACHED;  // (8, 13)
    battlefield->wall_sections[1][3] = WALL_SECTION_STANDING;  // (8, 11)
    int16_t x = 0, y = 0;
    EXPECT_EQ(AITP_Disrupt(0, &x, &y), 99);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 11);
    EXPECT_EQ(AITP_Disrupt(1, &x, &y), -1) << "a defender never breaches its own walls";
    EXPECT_EQ(AITP_CracksCall(1, &x, &y), 0) << "the defender aims at units only";
    EXPECT_EQ(AITP_CracksCall(0, &x, &y), 99) << "no walking enemy: the wall";
}

TEST_F(CombatSpellChoice, RaiseDeadCountsOnlyFallenOrdinaryUnitsNotSummonedForTheBattle)
{
    Spell(137, 5);  // a special spell, aimed at no unit
    struct Case {
        uint8_t status;
        int8_t race;
        bool summoned;
        bool counted;
        const char *what;
    } cases[] = {
        {bus_Dead, rt_Barbarian, false, true, "a fallen ordinary unit"},
        {bus_Drained, rt_Orc, false, true, "a drained ordinary unit"},
        {bus_Dead, rt_Barbarian, true, false, "a unit summoned for this battle"},
        {bus_Destroyed, rt_Barbarian, false, false, "a destroyed unit"},
        {bus_Dead, rt_Chaos, false, false, "a creature of a realm"},
        {bus_Fighting, rt_Barbarian, false, false, "a unit still fighting"},
    };
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        // An enemy has to be fighting, or the score would be the one for an empty field whatever
        // lies fallen on the own side.
        Build_Battle_Unit(0, 0).Grid_X = 14;
        Battle_Unit_Record &bu = Build_Battle_Unit(1, 1);
        bu.unit_idx = Build_Battle_Overland_Unit(1);
        bu.Status = c.status;
        bu.race = c.race;
        // A unit summoned for this battle is known by the plane stored in its overland record,
        // which is why each case links one.
        if (c.summoned) _UNITS[bu.unit_idx].wp = (uint8_t)COMBAT_GONE_PLANE;
        // In mode 1 a counted unit scores 10 and more; none scores -100 plus at most 20 drawn.
        const int16_t score = AI_Score_Combat_Spell(1, 137, 1);
        // The sign is enough to tell the cases apart: a counted unit gives at least 10, none gives
        // at most -100 + 20 = -80, so the draw cannot blur them.
        EXPECT_EQ(score > 0, c.counted) << c.what << ": " << score;
    }
}
