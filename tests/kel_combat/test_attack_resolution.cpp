/*
 * Checks how one battle unit's attack on another is worked out, and how the computer player weighs
 * attacks, sides and casting costs. The attack tests give an attacker and a defender fixed
 * numbers, run Battle_Unit_Attack_Target() or Battle_Unit_Process_Attack(), and read the damage
 * from arrays of three, one slot for each kind. The value tests fill the same tables and compare
 * returned scores. Units, players and fortresses are global, so a test with several setups resets
 * the combat tables between them. Where a rule must roll no dice, the random call counter is
 * compared before and after.
 */
#include "Combat_Test.h"
#include "World_Builder.h"
#include "combat/Attack_Resolution.h"
#include "combat/Combat_AI_Measures.h"
#include "combat/Combat_Casting_Rules.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"

using AttackResolution = Combat_Test;
using TargetValue = Combat_Test;

namespace {

// Adds the three damage kinds, which Battle_Unit_Commit_Damage() takes in the order ordinary,
// life-draining, destroying. A test that cares about the kind reads the slot itself, since the sum
// hides it.
int Total(const int16_t d[3]) { return d[0] + d[1] + d[2]; }

}  // namespace

// A sleeping target takes the attack at full strength: 4 figures times 3 melee gives 12 ordinary
// points, and its defence of 9 takes nothing off. It deals no damage back.
TEST_F(AttackResolution, BlackSleepTakesFullStrengthWithoutDraws)
{
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 2, .figures = 4});
    Battle_Unit_Record &d = Build_Battle_Unit(1, 1, {.melee = 5, .defense = 9, .hits = 20, .figures = 4});
    a.Grid_X = 13, d.Grid_X = 12;
    d.Curses = BUC_BLACK_SLEEP;
    int16_t to_d[3], to_a[3];
    const uint64_t before = g_random_call_count;
    Battle_Unit_Attack_Target(&a, &d, to_d, to_a, 0, 1);
    EXPECT_EQ(g_random_call_count, before);
    EXPECT_EQ(to_d[0], 4 * 3);
    EXPECT_EQ(Total(to_a), 0);
}

TEST_F(AttackResolution, FirstStrikeKillsBeforeTheCounterUnlessNegated)
{
    // The attacker never misses (to-hit 10) and the defender never blocks; one figure of 1 hit per point.
    auto fight = [&](bool negate) {
        // The lambda runs twice in one test, so the units of the first fight are cleared before
        // the second is built.
        Combat_Tables_Reset();
        Battle_Unit_Record &a = Build_Battle_Unit(0, 0, {.melee = 4, .defense = 0, .hits = 10, .figures = 1});
        Battle_Unit_Record &d = Build_Battle_Unit(1, 1, {.melee = 4, .defense = 0, .hits = 4, .figures = 1});
        a.To_Hit = 10, d.To_Hit = 10;
        a.Attack_Flags = UAF_FIRST_STRIKE;
        d.To_Defend_Bonus = -10, a.To_Defend_Bonus = -10;
        // The ability sits on the defender and cancels the attacker's flag. Both fights deal 4
        // points to a unit of 4 hits; what differs is whether the counter still happens.
        if (negate) d.Abilities = UA_NEGATEFIRSTSTRIKE;
        int16_t to_d[3], to_a[3];
        Battle_Unit_Attack_Target(&a, &d, to_d, to_a, 0, 1);
        return std::make_pair(Total(to_d), Total(to_a));
    };
    auto [first_d, first_a] = fight(false);
    EXPECT_EQ(first_d, 4);
    EXPECT_EQ(first_a, 0);  // the defender died before its counter
    auto [negated_d, negated_a] = fight(true);
    EXPECT_EQ(negated_d, 4);
    EXPECT_GT(negated_a, 0);  // both strike from their figures before the exchange
}

TEST_F(AttackResolution, VampiricItemHealsItsHero)
{
    Unit_Type_Record &hero_type = _unit_type_table[3];
    hero_type.Melee = 6, hero_type.Hits = 10, hero_type.Figures = 1, hero_type.Defense = 0, hero_type.Resist = 0;
    hero_type.Ranged_Type = (int8_t)rk_None, hero_type.Move_Halves = 2, hero_type.To_Hit = 0;
    const int16_t hero = Build_Unit(0, 3, 0, 0, 0, {.hero_slot = 0, .road_turns = 0});
    // The wound is set on the world unit before loading, and Load_Battle_Unit() carries it over as
    // Front_Figure_Damage: 6 points on a single figure of 10 hits kill nobody.
    _UNITS[hero].Damage = 6;
    _players[0].Heroes[0].unit_idx = hero;
    _ITEMS[0] = {};
    _ITEMS[0].type = 0, _ITEMS[0].cost = 100, _ITEMS[0].Powers = ip_Vampiric;
    _players[0].Heroes[0].Items[0] = 0;
    Battle_Unit_Record &a = battle_units[0];
    Load_Battle_Unit(hero, &a);
    ASSERT_TRUE(a.Item_Melee_Attack_Flags & UAF_LIFE_STEAL);
    a.Status = 0;
    a.Kept_Spec_Att_Attr = 0;
    _combat_total_unit_count = 1;
    Battle_Unit_Record &d = Build_Battle_Unit(1, 1, {.melee = 0, .defense = 0, .hits = 3, .figures = 8});
    d.Resist = -20;  // every life-steal check fails by its whole draw
    a.Grid_X = 13, d.Grid_X = 12;
    EXPECT_EQ(a.Front_Figure_Damage, 6);
    int16_t to_d[3], to_a[3];
    Battle_Unit_Attack_Target(&a, &d, to_d, to_a, 0, 1);
    // Slot 1 holds the life-drained points. The healing is part of the attack call, with no commit
    // by the test, and has to restore at least 6 points to clear the wound.
    EXPECT_GT(to_d[1], 0);
    EXPECT_EQ(a.Front_Figure_Damage, 0);  // healed
}

// Haste gives a second volley when the unit can pay for it: mana 6 yields one and 7 yields two,
// ammunition 1 yields one and 2 yields two. Strength 10 with certain hits against no defence makes
// a volley worth 10 points, and 100 hits keep the target standing through both.
TEST_F(AttackResolution, HastedVolleysPayManaOrAmmunition)
{
    struct Case {
        uint8_t kind;
        uint8_t mana;
        uint8_t ammo;
        int volleys;
    } cases[] = {
        {rk_Magic_First, 6, 0, 1}, {rk_Magic_First, 7, 0, 2}, {rk_Bow_First, 0, 1, 1}, {rk_Bow_First, 0, 2, 2}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &a = Build_Battle_Unit(0, 0, {.melee = 1, .defense = 0, .hits = 1, .figures = 1});
        Battle_Unit_Record &d = Build_Battle_Unit(1, 1, {.melee = 0, .defense = 0, .hits = 100, .figures = 1});
        a.Ranged_Type = c.kind, a.Ranged = 10, a.Mana_Left = c.mana, a.Ammo = c.ammo;
        a.To_Hit = 10, a.Curses = BUC_HASTE;
        a.Grid_X = 14, d.Grid_X = 12;
        int16_t to_d[3], to_a[3];
        Battle_Unit_Attack_Target(&a, &d, to_d, to_a, 1, 1);
        EXPECT_EQ(Total(to_d), 10 * c.volleys) << (int)c.kind << " " << (int)c.mana << " " << (int)c.ammo;
        if (c.volleys == 2) {
            // After a double volley the price of one has been taken by the call: mana goes from 7
            // to 4, or ammunition from 2 to 1.
            EXPECT_TRUE(a.Mana_Left == c.mana - 3 || a.Ammo == c.ammo - 1);
        }
    }
    // A volley that cannot be made gives -5 in each kind.
    Combat_Tables_Reset();
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0);
    Battle_Unit_Record &d = Build_Battle_Unit(1, 1);
    int16_t to_d[3], to_a[3];
    Battle_Unit_Attack_Target(&a, &d, to_d, to_a, 1, 1);
    EXPECT_EQ(to_d[0], -5);
    EXPECT_EQ(to_d[2], -5);
}

TEST_F(AttackResolution, StrikeRulesFlightAndCarriedDamage)
{
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0, {.melee = 5, .defense = 0, .hits = 3, .figures = 1});
    Battle_Unit_Record &d = Build_Battle_Unit(1, 1, {.melee = 0, .defense = 0, .hits = 3, .figures = 2});
    d.Move_Flags = MV_FLYING;
    int16_t out[3];
    // A walker may not start a melee against a flyer, and the refusal costs no draw. The sixth
    // argument marks a counter, which goes ahead and rolls at least once for each of its 5 points
    // of strength.
    const uint64_t before = g_random_call_count;
    Battle_Unit_Process_Attack(&a, 1, &d, STRIKE_MELEE, out, 0, 1);
    EXPECT_EQ(Total(out), 0);
    EXPECT_EQ(g_random_call_count, before);
    Battle_Unit_Process_Attack(&a, 1, &d, STRIKE_MELEE, out, 1, 1);  // a counter is not barred
    EXPECT_GE(g_random_call_count, before + 5);
    // A top figure carrying 2 of 3 hits dies from one more point.
    d.Move_Flags = MV_FOOT;
    d.Front_Figure_Damage = 2;
    a.Melee = 1;
    a.Attack_Flags = UAF_AUTOMATIC_DAMAGE;
    Battle_Unit_Process_Attack(&a, 1, &d, STRIKE_MELEE, out, 0, 1);
    EXPECT_EQ(out[0], 1);
    // The commit applies the array to the target: 2 carried points plus 1 make 3, the hits of one
    // figure, so one of the two figures falls and the carry returns to 0.
    Battle_Unit_Commit_Damage(&d, out);
    EXPECT_EQ(d.Cur_Figures, 1);
    EXPECT_EQ(d.Front_Figure_Damage, 0);
    EXPECT_EQ(Battle_Unit_Attack_Magic_Realm(0, &d), REALM_NONE);
    d.race = 18;
    EXPECT_EQ(Battle_Unit_Attack_Magic_Realm(0, &d), REALM_CHAOS);
    // A kind of attack with its own realm wins over the race: the same unit gives chaos for kind 0
    // and death for the gaze.
    EXPECT_EQ(Battle_Unit_Attack_Magic_Realm(rk_Death_Gaze, &d), REALM_DEATH);
    a.Ranged_Type = rk_Thrown;
    EXPECT_EQ(Battle_Unit_Attack_Immunity_Bits(&a, STRIKE_SPECIAL) & UI_WEAPON_IMMUNITY, 0);
}

TEST_F(TargetValue, SideMeasures)
{
    Battle_Unit_Record &first = Build_Battle_Unit(1, 0, {.melee = 2});
    first.Ranged_Type = rk_Bow_First, first.Ranged = 8;
    Battle_Unit_Record &second = Build_Battle_Unit(1, 1, {.melee = 2});
    second.Ranged_Type = rk_Bow_First, second.Ranged = 3;
    EXPECT_EQ(Total_Ranged_Attack_Strength(1), 3);
    EXPECT_EQ(Total_Ranged_Attack_Strength(0), 0);
    // Heroes raise no dead of their own type.
    EXPECT_EQ(Find_Undead_Creator_Type(1), 10);
}

// The mode grows with the ratio of own to enemy strength. Both sides share the same numbers apart
// from figures, so 1 against 5 gives 0, an even fight 3 and 5 against 1 gives 5.
TEST_F(TargetValue, PlayerModeFromStrengthRatios)
{
    struct Case {
        int own_figures;
        int enemy_figures;
        int16_t mode;
    } cases[] = {{1, 0, 5}, {0, 1, 0}, {1, 5, 0}, {1, 3, 1}, {2, 3, 2}, {1, 1, 3}, {3, 1, 4}, {5, 1, 5}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        // A count of 0 leaves the side out altogether, which covers the empty cases: no enemy
        // gives the top mode, no units of its own the lowest.
        if (c.own_figures) Build_Battle_Unit(1, 0, {.melee = 4, .defense = 4, .hits = 2, .figures = c.own_figures});
        if (c.enemy_figures) Build_Battle_Unit(0, 1, {.melee = 4, .defense = 4, .hits = 2, .figures = c.enemy_figures});
        EXPECT_EQ(AI_Player_Mode(1), c.mode) << c.own_figures << " vs " << c.enemy_figures;
    }
}

TEST_F(TargetValue, WorthOfAnAttack)
{
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0, {.melee = 6, .defense = 2});
    Battle_Unit_Record &t = Build_Battle_Unit(1, 1, {.melee = 4, .defense = 3});
    a.Grid_X = 12, t.Grid_X = 10, a.Grid_Y = t.Grid_Y = 12, a.Move_Halves = 4;
    // Melee 6 less defence 3 plus 25 gives 28. Being the attacker's remembered AI_Target adds 10,
    // for 38, and a flyer that a walker cannot reach drops to -200.
    EXPECT_EQ(Target_Unit_Value(0, 1, 0), 6 - 3 + 25);
    a.AI_Target = 1;
    EXPECT_EQ(Target_Unit_Value(0, 1, 0), 6 - 3 + 25 + 10);
    t.Move_Flags = MV_FLYING;
    EXPECT_EQ(Target_Unit_Value(0, 1, 0), -200);
    a.Ranged_Type = rk_Stoning_Gaze;
    // A gaze lifts the bar on flyers, so the value is no longer the fixed refusal.
    EXPECT_NE(Target_Unit_Value(0, 1, 0), -200);
    t.Move_Flags = MV_FOOT;
    t.Attribs_1 = UI_MISSILES_IMMUNITY;
    a.Ranged_Type = rk_Bow_First, a.Ranged = 4;
    EXPECT_LT(Target_Unit_Value(0, 1, 1), -30);
}

TEST_F(TargetValue, DistanceFactorsAndSpellModifiers)
{
    _FORTRESSES[0] = {};
    _FORTRESSES[0].wx = 20, _FORTRESSES[0].wy = 20, _FORTRESSES[0].wp = 0, _FORTRESSES[0].active = 1;
    // The multiplier rises with the distance of the fortress from the battle: 5 at first, 10 after
    // a shift of 4 columns, 20 after 12 rows, 30 after 30 columns or on the other plane. The
    // Channeler retort leaves 5 alone but brings the 30 of the other plane down to 10.
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 5);
    _players[0].retorts[rtr_Channeler] = 1;
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 5);
    _players[0].retorts[rtr_Channeler] = 0;
    _FORTRESSES[0].wx = 24;
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 10);
    _FORTRESSES[0].wx = 50;  // 30 away the other way round
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 30);
    _FORTRESSES[0].wx = 20, _FORTRESSES[0].wy = 32;
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 20);
    _FORTRESSES[0].wp = 1;
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 30);
    _players[0].retorts[rtr_Channeler] = 1;
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(0), 10);
    EXPECT_EQ(Combat_Casting_Cost_Multiplier(5), 1);
    EXPECT_EQ(Spell_Resistance_Modifier(68), -5);
    EXPECT_EQ(Spell_Resistance_Modifier(168), 1);
    EXPECT_EQ(Spell_Resistance_Modifier(22), 0);
}
