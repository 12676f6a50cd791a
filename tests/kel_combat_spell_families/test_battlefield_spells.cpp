/*
 * Tests what battlefield spells do to units, walls, the battle-wide enchantments and the caster.
 * Most effects roll dice, so a test first works out the coming draws, or the generator state they
 * lead to, then applies the spell and compares. An equal state afterwards shows that the spell
 * made the expected number of draws, also where nothing visible happened. The prediction has to be
 * made directly before the spell is applied, since a draw in between would shift all that follow.
 */
#include <string>

#include "../kel_combat_turn/Turn_Fixture.h"
#include "Log_Capture.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Spell_Effects.h"
#include "world/Player_Record.h"
#include "world/Spell_Ids.h"

using BattlefieldSpells = Turn_Test;

namespace {

// The generator state after the draws, the generator left where it was.
uint32_t State_After(std::initializer_list<std::pair<int16_t, int>> draws)
{
    const uint32_t seed = Get_Random_Seed();
    // Each pair is a die size and how often it is rolled, in the order the spell rolls them. The
    // values are thrown away; only the state they lead to counts.
    for (const auto &[n, times] : draws) {
        for (int i = 0; i < times; i++) RANDOM(n);
    }
    const uint32_t after = Get_Random_Seed();
    Set_Random_Seed(seed);
    return after;
}

}  // namespace

TEST_F(BattlefieldSpells, DeathSpellRollsOncePerStartingFigureOfEachEnemyItMayTouch)
{
    struct Case {
        const char *what;
        int16_t resist;
        uint32_t enchantments;
        uint16_t immunities;
        // The number of rolls is fixed by the four figures at the start, even when figures die
        // along the way. A unit the spell may not touch is skipped before any roll, hence 0.
        int draws;
        int figures_left;
    } cases[] = {
        {"every roll fails", 0, 0, 0, 4, 0},
        {"every roll resists", 12, 0, 0, 4, 4},
        {"Wraith Form", 0, UE_WRAITHFORM, 0, 0, 4},
        {"Death Immunity", 0, 0, UI_DEATH_IMMUNITY, 0, 4},
    };
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &own = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 1, .figures = 4});
        // With resistance 0 the caster's own unit would lose all its figures if the spell reached
        // it, so its four survivors prove that it was spared.
        own.Resist = 0;
        Battle_Unit_Record &enemy = Build_Battle_Unit(1, 1, {.melee = 3, .defense = 2, .hits = 1, .figures = 4});
        enemy.Resist = (int8_t)c.resist;
        enemy.Combat_Enchantments = c.enchantments;
        enemy.Attribs_1 = c.immunities;
        const uint32_t expected = State_After({{10, c.draws}});
        Apply_Death_Spell(0);
        EXPECT_EQ(Get_Random_Seed(), expected) << c.what;
        EXPECT_EQ(enemy.Cur_Figures, c.figures_left) << c.what;
        EXPECT_EQ(own.Cur_Figures, 4) << c.what;
    }
}

TEST_F(BattlefieldSpells, HolyWordSparesNormalUnitsAndHitsUndeadSevenWorse)
{
    struct Case {
        uint8_t race;
        bool undead;
        int16_t modifier;  // -1: no roll
    } cases[] = {{0, false, -1}, {16, false, -2}, {16, true, -7}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &enemy = Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 0, 10, 10);
        enemy.race = c.race;
        enemy.Resist = 8;
        // Undeath is a mutation of the overland unit, so the fighter has to be one that is linked
        // to such a record.
        if (c.undead) _UNITS[enemy.unit_idx].mutations |= UM_UNDEAD;
        const std::vector<int> draws = Next_Draws(enemy.Cur_Figures);
        int expected = enemy.Cur_Figures;
        if (c.modifier != -1) {
            // A figure is lost when its draw exceeds resistance plus modifier: above 8 - 2 = 6 for
            // a fantastic unit, above 8 - 7 = 1 for an undead one. A draw of 5 spares the first
            // and kills the second.
            for (int d : draws) expected -= d > 8 + c.modifier ? 1 : 0;
        }
        const uint32_t before = Get_Random_Seed();
        Apply_Holy_Word(0);
        EXPECT_EQ(enemy.Cur_Figures, expected) << "race " << (int)c.race << " undead " << c.undead;
        if (c.modifier == -1) {
            // An unchanged generator shows that a normal unit is passed over without a roll, not
            // merely lucky.
            EXPECT_EQ(Get_Random_Seed(), before);
        } else if (enemy.Cur_Figures < 4) {
            EXPECT_GT(enemy.Destroy_Damage, 0);
        }
    }
}

TEST_F(BattlefieldSpells, CallLightningGivesUpAfterThirtyFailedPicksInARow)
{
    Build_Battle_Unit(0, 0);
    Battle_Unit_Record &dead = Build_Battle_Unit(1, 1);
    dead.Status = bus_Dead;
    // One draw out of 3 comes first, then thirty out of 2, one for each failed pick. Both units in
    // the table are unfit, one being the caster's own and the other dead, so without the limit the
    // picking would not end.
    const uint32_t expected = State_After({{3, 1}, {2, 30}});
    Apply_Call_Lightning(0);
    EXPECT_EQ(Get_Random_Seed(), expected);
}

TEST_F(BattlefieldSpells, WarpCreatureGivesAMissingEffectAndNothingToAUnitWithAllThree)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(1, 0);
    // Two of the three effects are already there, so the first cast has to give the defence one,
    // whatever is drawn.
    bu.Curses = (int16_t)(BUC_WARP_CREATURE_MELEE | BUC_WARP_CREATURE_RESIST);
    Apply_Warp_Creature(0);
    const int16_t all = (int16_t)(BUC_WARP_CREATURE_MELEE | BUC_WARP_CREATURE_DEFENSE | BUC_WARP_CREATURE_RESIST);
    EXPECT_EQ(bu.Curses, all);
    const uint32_t before = Get_Random_Seed();
    Apply_Warp_Creature(0);
    EXPECT_EQ(bu.Curses, all);
    // With nothing left to give, the spell must return before it draws.
    EXPECT_EQ(Get_Random_Seed(), before);
}

TEST_F(BattlefieldSpells, CracksCallSparesFliersButBreaksTheWallSection)
{
    battlefield->walls = 1;
    for (auto &row : battlefield->wall_sections) {
        for (int16_t &s : row) s = WALL_SECTION_STANDING;
    }
    Battle_Unit_Record &flier = Build_Battle_Unit(1, 0);
    flier.Move_Flags = MV_FLYING;
    flier.Grid_X = 5, flier.Grid_Y = 10;
    // Repeated so that a rolled effect on the flier would have twenty chances to show. Cell (5,
    // 10) belongs to section [0][0]; its neighbour [0][1] must stay standing through all of them.
    for (int i = 0; i < 20; i++) Apply_Cracks_Call(5, 10);
    EXPECT_EQ(flier.Status, bus_Fighting);
    EXPECT_EQ(flier.Cur_Figures, 4);
    EXPECT_EQ(battlefield->wall_sections[0][0], WALL_SECTION_BREACHED);
    EXPECT_EQ(battlefield->wall_sections[0][1], WALL_SECTION_STANDING);
}

TEST_F(BattlefieldSpells, LifeDrainLowersResistanceByOneEveryFiveExtraManaAndFeedsTheWizard)
{
    spell_data_table[spl_Life_Drain].casting_cost = 10;
    struct Case {
        int16_t strength;
        int16_t bonus;
    } cases[] = {{10, 0}, {14, 0}, {15, 1}, {30, 4}, {5, 0}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &target = Build_Battle_Unit(1, 0);
        target.Resist = 6;
        const int draw = Next_Draws(1)[0];
        // The damage is how far the draw exceeds the lowered resistance. At strength 30 that
        // resistance is 6 - 4 = 2, so a draw of 9 does 7 damage and raises the wizard's skill from
        // 100 to 121.
        const int margin = draw > 6 - c.bonus ? draw - (6 - c.bonus) : 0;
        _players[0].spell_casting_skill = 100;
        // Filled with 7s to show that the spell overwrites all three kinds instead of adding to
        // them.
        int16_t damage[NUM_DAMAGE_KINDS] = {7, 7, 7};
        Apply_Life_Drain(0, damage, COMBAT_CASTER_WIZARD, c.strength);
        EXPECT_EQ(damage[0], 0);
        EXPECT_EQ(damage[1], margin) << "strength " << c.strength;
        EXPECT_EQ(damage[2], 0);
        // The unary plus makes a temporary int of the field, so the macro binds no reference to
        // the record's own member.
        EXPECT_EQ(+_players[0].spell_casting_skill, 100 + 3 * margin);
    }
}

TEST_F(BattlefieldSpells, WrackHurtsEachEnemyOncePerFailedFigureRoll)
{
    Battle_Unit_Record &enemy = Build_Battle_Unit(1, 1, {.melee = 3, .defense = 2, .hits = 3, .figures = 4});
    enemy.Resist = 4;
    const std::vector<int> draws = Next_Draws(4);
    int failures = 0;
    // Resistance 4 counts as 5 here: a draw of 5 resists, a draw of 6 fails. Each failure costs
    // one hit.
    for (int d : draws) failures += d > 5 ? 1 : 0;
    Apply_Wrack(0);
    EXPECT_EQ(enemy.Damage, failures);
}

TEST_F(BattlefieldSpells, SlotsOutsideTheBattleWideTableAndDisruptOutsideTheCityChangeNothing)
{
    Log_Capture log;
    // The slot is the parameter plus the player number, 4 + 1 = 5.
    Combat_Set_Battle_Enchantment(4, 1, 1);
    EXPECT_EQ(combat_enchantments[5], 1);
    // The table holds signed bytes, so 200 is capped at 127; a plain conversion would wrap to a
    // negative value.
    Combat_Set_Battle_Enchantment(20, 1, 200);
    EXPECT_EQ(combat_enchantments[21], 127);
    int8_t before[NUM_COMBAT_ENCHANTMENTS];
    memcpy(before, combat_enchantments, sizeof before);
    // 29 + 1 = 30 lies past the end of the table and -1 + 0 = -1 before its start. Both calls must
    // leave the table as it was and log the slot they refused.
    Combat_Set_Battle_Enchantment(29, 1, 1);
    Combat_Set_Battle_Enchantment(-1, 0, 1);
    EXPECT_EQ(memcmp(before, combat_enchantments, sizeof before), 0);
    // Cell (6, 11) is section [11 - 10][6 - 5] = [1][1]. The two cells after it miss the block by
    // one column, x 9 on the right and x 4 on the left, and must not breach a neighbouring
    // section.
    Apply_Disrupt(6, 11);
    EXPECT_EQ(battlefield->wall_sections[1][1], WALL_SECTION_BREACHED);
    Apply_Disrupt(9, 11);
    Apply_Disrupt(4, 13);
    int breached = 0;
    for (auto &row : battlefield->wall_sections) {
        for (int16_t s : row) breached += s == WALL_SECTION_BREACHED;
    }
    EXPECT_EQ(breached, 1);
    const std::string text = log.Finish();
    EXPECT_NE(text.find("slot 30 of parameter 29"), std::string::npos);
    EXPECT_NE(text.find("slot -1 of parameter -1"), std::string::npos);
    EXPECT_NE(text.find("cell (9, 11) lies outside the city block"), std::string::npos);
    EXPECT_NE(text.find("cell (4, 13) lies outside the city block"), std::string::npos);
}
