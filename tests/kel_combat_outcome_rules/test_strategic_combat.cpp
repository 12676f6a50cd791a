// The automatic resolution: the computer players' bonus, the exchanges and their ends, the wizards'
// spells, and whole battles fought on the fixture's square.
#include "Outcome_Fixture.h"
#include "combat/Strategic_Combat.h"
#include "world/ALLOC.h"

namespace {

// The tests go from the parts to the whole: the bonus and the spell coefficients prepare a
// Strategic_Side, the exchanges wear two sides down, and Strategic_Combat resolves a battle from
// overland units. The coefficients must be computed before the exchanges, which draw on the side's
// budget. The results are coded differently: the exchanges return 0 for the attacker, 1 for the
// defender and -1 for nobody, while Strategic_Combat returns 1 when the attacker wins and 0
// otherwise.
class StrategicCombat : public Outcome_Test {};

// Fields not set here stay zero, so a side has no spell budget until the coefficients are
// computed.
Strategic_Side Side(int32_t hits, int32_t ranged, int32_t melee)
{
    Strategic_Side side = {};
    side.hits = side.hits_start = hits;
    side.ranged = ranged;
    side.melee = melee;
    side.hit_points = hits;
    return side;
}

TEST_F(StrategicCombat, TheBonusGoesToComputerSidesThatAreNotNeutral)
{
    struct Case {
        int16_t side, attacker, defender, expected;
    };
    const Case cases[] = {
        {1, 1, 2, 1}, {2, 1, 2, 1},  // two computer wizards: both
        {1, 1, 5, 1}, {5, 1, 5, 0},  // against the neutral player only the wizard
        {5, 5, 2, 0}, {2, 5, 2, 1},  // the neutral player attacking
        {0, 0, 1, 0}, {1, 0, 1, 0},  // the human takes part: nobody
        {1, 1, 0, 0}, {0, 1, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Strategic_Combat_Bonus_Applies(c.side, c.attacker, c.defender), c.expected)
            << "side " << c.side << " in " << c.attacker << " against " << c.defender;
    }
    // Odd values show that the bonus of one half is rounded down: 101 becomes 151, 21 becomes 31
    // and 5 becomes 7.
    Strategic_Side side = Side(101, 21, 33);
    side.damage = 10, side.boost = 5, side.heal = 3;
    Strategic_Combat_Bonus(&side);
    EXPECT_EQ(side.hits, 151);
    EXPECT_EQ(side.hits_start, 151);
    EXPECT_EQ(side.ranged, 31);
    EXPECT_EQ(side.melee, 49);
    EXPECT_EQ(side.damage, 15);
    EXPECT_EQ(side.boost, 7);
    EXPECT_EQ(side.heal, 4);
}

TEST_F(StrategicCombat, TheRangedPhaseEndsAfterThreeExchanges)
{
    // The hits are far larger than the ranged strength, so the phase ends by its limit of three
    // and not because a side falls.
    Strategic_Side a = Side(100000, 500, 0);
    Strategic_Side d = Side(100000, 500, 0);
    int16_t exchanges = 0;
    const int16_t won = Strategic_Combat_Exchanges(&a, &d, -1, -1, &exchanges);
    EXPECT_EQ(exchanges, 3);
    EXPECT_GT(a.ranged, 10);  // still strength left
    EXPECT_EQ(won, -1);       // no melee on either side: nobody wins
}

TEST_F(StrategicCombat, ASideOfZeroHitsEndsBothPhasesAtOnce)
{
    Strategic_Side a = Side(50, 40, 40);
    Strategic_Side d = Side(0, 40, 40);
    // The start value of -1 shows that the count is written even when no exchange takes place.
    int16_t exchanges = -1;
    EXPECT_EQ(Strategic_Combat_Exchanges(&a, &d, -1, -1, &exchanges), 0);  // melee 40 left against 40: the attacker
    EXPECT_EQ(exchanges, 0);
    EXPECT_EQ(a.melee, 40);
}

TEST_F(StrategicCombat, AMeleeOfTenOrLessLosesEvenWithRangedLeft)
{
    // A melee of exactly 10 is already too little, and 400 ranged strength does not make up for
    // it.
    Strategic_Side a = Side(1000, 400, 10);
    Strategic_Side d = Side(1000, 0, 60);
    EXPECT_EQ(Strategic_Combat_Exchanges(&a, &d, -1, -1, nullptr), 1);
}

TEST_F(StrategicCombat, ABudgetOfTenComputesCoefficientsButCastsNothing)
{
    Player_Record &wizard = _players[1];
    wizard.Nominal_Skill = 10;
    wizard.mana_reserve = 500;
    wizard.spellranks[2] = 3;  // Chaos
    Strategic_Side a = Side(1000, 100, 100);
    Strategic_Combat_Spell_Coefficients(1, 0, 0, &a);
    // The budget follows the skill of 10, not the 500 mana in reserve. Three Chaos books give 30
    // damage and 9 boost, which is 10 and 3 for each book.
    EXPECT_EQ(a.budget, 10);
    EXPECT_EQ(a.spend, 3);
    EXPECT_EQ(a.damage, 30);
    EXPECT_EQ(a.boost, 9);
    Strategic_Side d = Side(1000, 100, 100);
    // Player 1 is named as the caster for the first side; -1 means the other side has none.
    Strategic_Combat_Exchanges(&a, &d, 1, -1, nullptr);
    EXPECT_EQ(wizard.mana_reserve, 500);
    EXPECT_EQ(a.budget, 10);
    // With skill enough the same wizard casts and pays.
    wizard.Nominal_Skill = 60;
    // The exchanges change the sides they are given, so the second run starts with new ones.
    Strategic_Side b = Side(1000, 100, 100);
    Strategic_Combat_Spell_Coefficients(1, 0, 0, &b);
    Strategic_Side e = Side(1000, 100, 100);
    Strategic_Combat_Exchanges(&b, &e, 1, -1, nullptr);
    EXPECT_LT(wizard.mana_reserve, 500);
}

TEST_F(StrategicCombat, OnlyTheAttackersBooksAreSilencedOnANode)
{
    Player_Record &wizard = _players[1];
    wizard.Nominal_Skill = 100;
    wizard.mana_reserve = 1000;
    wizard.spellranks[0] = 2;  // Nature, silenced at codes 2 and 4
    Strategic_Side attacker = {}, defender = {};
    // The same wizard is computed twice at node code 2, first as attacker and then as defender, so
    // only the role can cause the difference. As defender the two Nature books give 10 damage, 5
    // for each.
    Strategic_Combat_Spell_Coefficients(1, 1, 2, &attacker);
    Strategic_Combat_Spell_Coefficients(1, 0, 2, &defender);
    EXPECT_EQ(attacker.damage, 0);
    EXPECT_EQ(defender.damage, 10);
    EXPECT_EQ(defender.boost, 2);
    EXPECT_EQ(defender.heal, 2);
}

TEST_F(StrategicCombat, WhenBothSidesAreSpentEveryUnitDiesAndNobodyWins)
{
    _unit_type_table[BATTLE_FOOT_TYPE].Melee = 0;
    int16_t troops[2] = {Build_Battle_Overland_Unit(0), Build_Battle_Overland_Unit(0)};
    const int16_t defender = Build_Battle_Overland_Unit(1);
    _unit_type_table[BATTLE_FOOT_TYPE].Melee = 0;  // Overland_Unit sets it again
    int16_t items[COMBAT_ITEM_LIST_MAX];
    int16_t count = 0;
    _players[0].fame = 5;
    // Without melee neither side gets above the 10 needed to win, so both are wiped out and the
    // attacker gets 0, as for a defeat.
    EXPECT_EQ(Strategic_Combat(troops, 2, _combat_wx, _combat_wy, _combat_wp, &count, items), 0);
    for (int16_t u : {troops[0], troops[1], defender}) EXPECT_EQ(_UNITS[u].owner_idx, -1) << "unit " << u;
    EXPECT_EQ(_players[0].fame, 5);
    EXPECT_EQ(combat_results_scroll_message, crc_Auto_Lost);
}

TEST_F(StrategicCombat, AStrongStackBeatsAWeakOneAndKeepsItsUnits)
{
    int16_t troops[3] = {Build_Battle_Overland_Unit(0), Build_Battle_Overland_Unit(0), Build_Battle_Overland_Unit(0)};
    _unit_type_table[BATTLE_FOOT_TYPE].Melee = 8;
    _unit_type_table[BATTLE_FOOT_TYPE].Hits = 4;
    // The lone defender gets a type of its own, so its weak values do not touch the attackers'
    // type. They are set after the unit is built, since building it sets the melee again.
    const int16_t lone = Build_Battle_Overland_Unit(2, BATTLE_FOOT_TYPE + 1);
    _unit_type_table[BATTLE_FOOT_TYPE + 1].Melee = 1;
    _unit_type_table[BATTLE_FOOT_TYPE + 1].Figures = 1;
    _unit_type_table[BATTLE_FOOT_TYPE + 1].Hits = 1;
    int16_t items[COMBAT_ITEM_LIST_MAX];
    int16_t count = 0;
    EXPECT_EQ(Strategic_Combat(troops, 3, _combat_wx, _combat_wy, _combat_wp, &count, items), 1);
    EXPECT_EQ(_UNITS[lone].owner_idx, -1);
    for (int16_t t : troops) {
        EXPECT_EQ(_UNITS[t].owner_idx, 0);
        EXPECT_EQ(_UNITS[t].XP, 2);  // one unit of the loser fell
        EXPECT_EQ(_UNITS[t].moves2, 0);
    }
}

}  // namespace
