/*
 * Covers the dispel contest and the spells built on it: dispelling at a cell, disenchanting the
 * whole battle, and the attempt to stop a spell as it is cast. A contest compares a draw of 1 to
 * 250 with Dispel_Chance, so tests either pick a seed whose draw is known or repeat a strong cast
 * until it succeeds. Removals are seen in the unit and battle-wide enchantment fields, and in the
 * notices that the fixture records.
 */
#include "Casting_Fixture.h"
#include "world/Dispel_Rules.h"

class CombatDispel : public Casting_Test {};

TEST_F(CombatDispel, ARunemasterDispelsAtTwiceTheManaAndTheStrongDispelAtThreeTimesMore)
{
    Spell(41, 18, 1, 30);
    Spell(42, 18, 1, 30);
    Spell(121, 1, 3, 120);  // Bless, the enchantment to dispel: difficulty 120
    _players[0].retorts[rtr_Runemaster] = 1;
    // A draw that 180 beats and 60 does not.
    uint32_t seed = 1;
    // The 30 mana counts as 60 for a Runemaster, and as 180 for the strong dispel. The search
    // stops at a seed whose draw lies above the chance for 60 but within that for 180.
    // Next_Dispel_Roll puts the seed back, so both halves of the test see the same draw.
    for (Set_Random_Seed(seed);
         !(Next_Dispel_Roll() > Dispel_Chance(60, 120) && Next_Dispel_Roll() <= Dispel_Chance(180, 120));
         Set_Random_Seed(++seed)) {
    }
    struct Case {
        int16_t spell;
        bool removed;
    } cases[] = {{41, false}, {42, true}};
    for (const Case &c : cases) {
        // Both spells must meet the same draw, otherwise the difference could come from luck and
        // not from strength.
        Set_Random_Seed(seed);
        Battle_Unit_Record &target = Build_Battle_Unit(1, 0);
        target.Grid_X = 7, target.Grid_Y = 7;
        target.Combat_Enchantments = UE_BLESS;
        Combat_Cast_Apply_Spell_Effect(c.spell, 0, COMBAT_CASTER_WIZARD, 7, 7, 30, 1);
        EXPECT_EQ((target.Combat_Enchantments & UE_BLESS) == 0, c.removed) << "spell " << c.spell;
    }
}

TEST_F(CombatDispel, SpellLockShieldsEveryOtherEnchantment)
{
    Spell(54, 1, 1, 50);
    Spell(121, 1, 3, 1);
    const int16_t unit = Build_Battle_Overland_Unit(1);
    Battle_Unit_Record &target = Build_Battle_Unit(1, 0);
    target.unit_idx = unit;
    target.Grid_X = 7, target.Grid_Y = 7;
    _UNITS[unit].enchantments = UE_SPELLLOCK | UE_BLESS;
    target.Combat_Enchantments = UE_BLESS;
    // The lock may survive a cast, hence up to forty tries. The checks inside also run on the try
    // that breaks it: even then the Bless in battle stays, though its difficulty is only 1, and no
    // notice is counted.
    for (int attempt = 0; attempt < 40 && (_UNITS[unit].enchantments & UE_SPELLLOCK); attempt++) {
        int16_t notices = 0;
        Combat_Cast_Dispel(7, 7, COMBAT_CASTER_WIZARD, 1000, &notices);
        EXPECT_EQ(target.Combat_Enchantments, UE_BLESS) << "nothing else goes while it holds";
        EXPECT_EQ(notices, 0);
    }
    EXPECT_FALSE(_UNITS[unit].enchantments & UE_SPELLLOCK) << "a strong dispel breaks it in the end";
    EXPECT_TRUE(_UNITS[unit].enchantments & UE_BLESS);
}

TEST_F(CombatDispel, AtMostFiveNoticesAndTheFifthIsTheGeneralRecord)
{
    Battle_Unit_Record &own = Build_Battle_Unit(0, 0);
    own.Grid_X = 4, own.Grid_Y = 4;
    // Seven curses that can be dispelled are set together with haste, which gives more removals
    // than the limit of five notices. A strength of 1 is enough because the unit is the caster's
    // own.
    own.Curses = (int16_t)(BUC_VERTIGO | BUC_MIND_STORM | BUC_SHATTER | BUC_WEAKNESS | BUC_BLACK_SLEEP | BUC_WEB |
                           BUC_CREATURE_BINDING | BUC_HASTE);
    own.Web_Strength = 12;
    int16_t notices = 0;
    Combat_Cast_Dispel(4, 4, COMBAT_CASTER_WIZARD, 1, &notices);
    EXPECT_EQ(own.Curses, (int16_t)BUC_HASTE) << "the caster's own curses always go; haste stays";
    EXPECT_EQ(own.Web_Strength, 0);
    ASSERT_EQ(g_notices.size(), 5u);
    // The first four notices step right and down from (160,20) to (190,95), each with its text.
    // The fifth has none and carries record 19, and the remaining removals go unannounced, so the
    // counter ends at 5.
    for (int i = 0; i < 4; i++) {
        EXPECT_NE(g_notices[i].text.find(" has been dispelled."), std::string::npos);
        EXPECT_EQ(g_notices[i].x, 160 + 10 * i);
        EXPECT_EQ(g_notices[i].y, 20 + 25 * i);
        EXPECT_EQ(g_notices[i].picture, 51);
    }
    EXPECT_EQ(g_notices[0].text, std::string(spell_data_table[53].name) + " has been dispelled.");
    EXPECT_EQ(g_notices[4].text, "");
    EXPECT_EQ(g_notices[4].record, 19);
    EXPECT_EQ(notices, 5);
}

TEST_F(CombatDispel, DisenchantSkipsTheNeutralSidesEnchantmentsButStillWorksOnUnits)
{
    Spell(128, 10, 3, 1);
    Spell(121, 1, 3, 1);
    // Player 5 is the neutral side here, so slot 1, the defender's, must survive every cast that
    // the loop needs to strip the monster's Bless.
    _combat_defender_player = 5;
    combat_enchantments[1] = 1;
    Battle_Unit_Record &monster = Build_Battle_Unit(5, 0);
    monster.Grid_X = 9, monster.Grid_Y = 9;
    monster.Combat_Enchantments = UE_BLESS;
    for (int i = 0; i < 30 && monster.Combat_Enchantments; i++) Combat_Cast_Disenchant(COMBAT_CASTER_WIZARD, 500);
    EXPECT_EQ(combat_enchantments[1], 1);
    EXPECT_EQ(monster.Combat_Enchantments, 0u);
}

TEST_F(CombatDispel, DisenchantRemovesTheOtherSidesBattleWideEnchantmentsWithNotices)
{
    Spell(128, 10, 3, 1);
    Spell(169, 10, 4, 1);
    // Slots go in pairs, the even one for player 0 and the odd one for player 1, so slots 1 and 3
    // are the opponent's.
    combat_enchantments[1] = 1;  // the defender's
    combat_enchantments[0] = 1;  // the caster's own stays
    combat_enchantments[3] = 1;
    for (int i = 0; i < 30 && (combat_enchantments[1] || combat_enchantments[3]); i++) {
        Combat_Cast_Disenchant(COMBAT_CASTER_WIZARD, 1000);
    }
    EXPECT_EQ(combat_enchantments[1], 0);
    EXPECT_EQ(combat_enchantments[3], 0);
    EXPECT_EQ(combat_enchantments[0], 1);
    ASSERT_FALSE(g_notices.empty());
    EXPECT_EQ(g_notices[0].x, 160);
    // Notices for battle-wide enchantments start at row 40 with picture 52, unlike those for
    // units, which start at row 20 with picture 51.
    EXPECT_EQ(g_notices[0].y, 40);
    EXPECT_EQ(g_notices[0].picture, 52);
}

TEST_F(CombatDispel, CounterMagicOfFiftyStopsASpellOfFiftyOnADrawOfAtMost125)
{
    // Equal strength and difficulty give an even chance, 125 out of 250.
    EXPECT_EQ(Dispel_Chance(50, Calculate_Dispel_Difficulty(50, 1, REALM_CHAOS)), 125);
    for (uint32_t seed = 1; seed < 40; seed++) {
        Set_Random_Seed(seed);
        // The draw is read ahead and the seed restored, so the attempt must use this very value as
        // its first draw. A draw of exactly 125 still stops the spell.
        const int r = Next_Dispel_Roll();
        EXPECT_EQ(Combat_Spell_Dispel_Attempt(50, 50, 1, REALM_CHAOS), r <= 125 ? 1 : 0) << "draw " << r;
    }
}
