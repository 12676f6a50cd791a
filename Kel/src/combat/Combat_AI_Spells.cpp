// The computer's choice of a combat spell: what the caster can pay for, the worth of each spell in the
// battle as it stands, and the realms each side threatens.
#include "combat/Combat_AI_Spells.h"

#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_AI_Measures.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Setup.h"
#include "combat/Combat_Tables.h"
#include "player/Magic_Power.h"
#include "player/Winner.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

// One bit for each realm, bit n for magic_realm n, in which that side's wizard could cast
// something harmful when the battle was prepared. The defender's word below works the same way.
int16_t g_ai_combat_attacker_realm_flags;
int16_t g_ai_combat_defender_realm_flags;
// Percentages of the side's attack strength that come from each realm, indexed by realm. A score
// for one side reads the other side's array.
int16_t g_ai_combat_attacker_unit_realms[AI_UNIT_REALMS];
int16_t g_ai_combat_defender_unit_realms[AI_UNIT_REALMS];

namespace {

constexpr int16_t LAST_WIZARD_CASTER = COMBAT_CASTER_WIZARD + NUM_PLAYERS - 2;  // 24: player 4
constexpr int16_t COMBAT_ONLY_PLACE = 1;  // casting-place code of spells never cast in battle
constexpr int16_t NO_ENEMY = -100;
// On an own unit these bits are not worth lifting, while on an enemy they are worth breaking;
// Dispellable_Count uses the mask in both senses.
constexpr uint16_t KEPT_CURSES = BUC_HASTE | BUC_CREATURE_BINDING | BUC_POSESSION;

// Base scores by kind of spell (rows) and the balance of the battle (columns).
constexpr int16_t SCORE_TABLE[5][6] = {
    {500, 0, 10, 20, 30, 40}, {-900, 30, 20, 15, 10, 0}, {-900, 10, 20, 20, 20, 10},
    {-900, 30, 35, 15, 0, 0}, {0, 10, 20, 25, 10, -10},
};

bool Active(const Battle_Unit_Record &bu) { return bu.Status == bus_Fighting; }
bool Spell_Valid(int16_t spell) { return spell > 0 && spell < NUM_SPELLS; }
bool Castable_In_Battle(int16_t spell) { return spell_data_table[spell].Eligibility != COMBAT_ONLY_PLACE; }
uint16_t All_Attack_Flags(const Battle_Unit_Record &bu)
{
    return (uint16_t)(bu.Attack_Flags | bu.Item_Melee_Attack_Flags | bu.Item_Ranged_Attack_Flags);
}
uint32_t Own_Words(const Battle_Unit_Record &bu)
{
    uint32_t word = bu.Combat_Enchantments;
    if (bu.unit_idx >= 0 && bu.unit_idx < _units) word |= _UNITS[bu.unit_idx].enchantments;
    return word;
}

// Caster numbers below COMBAT_CASTER_WIZARD are battle unit indexes, and those from there on stand
// for wizards, so 24 is player 4. A number that fits neither gives a negative player, which
// callers must test for.
int16_t Caster_Player(int16_t caster)
{
    if (caster >= 0 && caster < COMBAT_CASTER_WIZARD) {
        return caster < _combat_total_unit_count ? (int16_t)battle_units[caster].owner_idx : (int16_t)-1;
    }
    return caster <= LAST_WIZARD_CASTER ? (int16_t)(caster - COMBAT_CASTER_WIZARD) : (int16_t)-1;
}

int16_t Add(int16_t *list, int16_t count, int16_t spell)
{
    // Spells beyond the list's capacity are dropped, so the count returned never runs past the
    // caller's array.
    if (count < AI_CASTABLE_LIST_MAX) list[count++] = spell;
    return count;
}

// A unit's percentages or flags for the side opposing the player.
bool Player_Attacks(int16_t player) { return player == _combat_attacker_player; }

// What the rules need to know about the battle from one player's side, filled in by
// AI_Score_Combat_Spell and then only read.
struct Battle_View {
    int16_t player;
    int16_t mode;
    int16_t enemies = 0;
    // Points at the opposing side's realm percentages and must be set before Spell_Rule runs,
    // since several rules index it without a test.
    const int16_t *V = nullptr;
    int16_t opposing_flags = 0;
    // The mode must lie between 0 and 5, which AI_Score_Combat_Spell checks. In a hopeless battle,
    // mode 0, row 0 gives 500 and rows 1 to 3 give -900, so attack spells crowd out protections
    // and curses.
    int16_t T(int row) const { return SCORE_TABLE[row][mode]; }
};

// Units that do not fly nor pass over the ground another way.
bool Walks(const Battle_Unit_Record &bu) { return !(bu.Move_Flags & (MV_FLYING | MV_TELEPORTING | MV_MERGING)); }

// Counts the fighting units of every owner but the viewer's that pass the given test.
int32_t Count_Enemies(const Battle_View &b, bool (*test)(const Battle_Unit_Record &))
{
    int32_t n = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (Active(bu) && bu.owner_idx != b.player && test(bu)) n++;
    }
    return n;
}

// Own units under a curse worth lifting plus enemies holding enchantments or effects worth breaking.
int32_t Dispellable_Count(const Battle_View &b, bool holy_arms_rule)
{
    const int16_t enemy = Player_Attacks(b.player) ? _combat_defender_player : _combat_attacker_player;
    const bool holy_arms = enemy >= 0 && enemy < NUM_PLAYERS && _players[enemy].Globals[ge_Holy_Arms] > 0;
    int32_t c = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Active(bu)) continue;
        const uint16_t curses = (uint16_t)bu.Curses;
        if (bu.owner_idx == b.player) {
            // An own unit counts as soon as it bears a curse other than the kept ones.
            if (curses & ~KEPT_CURSES) c++;
        } else if (bu.Combat_Enchantments || Own_Words(bu) || (curses & KEPT_CURSES)) {
            // While the enemy's Holy Arms is in force, a unit whose sole enchantment is the holy
            // weapon does not count when the caller asks for this rule.
            if (holy_arms_rule && holy_arms && bu.Combat_Enchantments == UE_HOLYWEAPON && !(curses & KEPT_CURSES) &&
                !(bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].enchantments)) {
                continue;
            }
            c++;
        }
    }
    return c;
}

// Worth of a protection against realms the enemy uses: a threat of 12 with a table score of 15
// gives 27, and no threat gives -100. The two forms differ only for a negative v.
int32_t Realm_Term(int32_t v, int16_t t1, bool zero_is_minus_100)
{
    if (zero_is_minus_100) return v == 0 ? -100 : v + t1;
    return v < 1 ? v - 100 : v + t1;
}

// The worth of the recall spells: a unit whose loss is near and that is worth saving.
int32_t Recall_Score(const Battle_View &b, int16_t spell, int16_t target_hero)
{
    // Player 0 gets no recall from this rule, whatever the state of its units.
    if (b.player == 0) return -100;
    bool fitting = false;
    for (int i = 0; i < _combat_total_unit_count && !fitting; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Active(bu) || bu.owner_idx != b.player) continue;
        const bool hero = bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].Hero_Slot > -1;
        // The hero spell looks for heroes; the other one accepts any unit that cost at least 200.
        if (target_hero ? !hero : bu.cost < 200) continue;
        // From mode 2 up, the front figure must be within 3 hits of falling: with 10 hits, 7
        // damage qualifies and 6 does not. In modes 0 and 1 the battle is going badly enough that
        // health is not asked about.
        if (b.mode >= 2 && bu.Front_Figure_Damage + 3 < bu.Hits) continue;
        fitting = true;
    }
    const bool returning = b.player < NUM_PLAYERS && _players[b.player].casting_spell_idx == spl_Spell_Of_Return;
    if (spell == spl_Word_Of_Recall && returning) return -100;
    // A wizard busy with the Spell of Return starts at -100 here, so a fitting hero brings the
    // score back to 0 rather than to 100.
    int32_t s = spell == spl_Recall_Hero && returning ? -100 : 0;
    return fitting ? s + 100 : -100;
}

// Gives the raw worth of a spell that already has a target. A rule that sees no use for it answers
// -100 or lower, far enough down that the random share of up to 20 added afterwards cannot make it
// eligible by itself. Spells without a rule come out at 0.
int32_t Spell_Rule(const Battle_View &b, int16_t spell, int16_t target)
{
    const int16_t P = b.player;
    const bool defends = P == _combat_defender_player;
    const bool walled_city = Player_Attacks(P) && battlefield->walls == 1;
    const int32_t E = b.enemies;
    // Shared counter for the cases below; each case returns, so a count never carries over into
    // another rule.
    int32_t n = 0;
    switch (spell) {
    case spl_Earth_To_Mud: {
        int32_t own = 0, enemy = 0;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (!Active(bu) || !Battle_Unit_Has_Ranged_Attack(&bu)) continue;
            (bu.owner_idx == P ? own : enemy) += (int32_t)bu.Ranged * bu.Cur_Figures;
        }
        // Cast when the enemy's missile fire is less than two thirds of the own: own 60 against 39
        // gives 117 < 120 and scores 15, while 40 gives 120 and scores -100. With no fire on
        // either side the test fails as well.
        return 3 * enemy < 2 * own ? 15 : -100;
    }
    case spl_Resist_Elements: return Realm_Term((b.V[REALM_NATURE] + b.V[REALM_CHAOS]) / 4, b.T(1), true);
    case spl_Wall_Of_Stone:
        if (!defends) return -100;
        // The table score is paid for each enemy on foot, so 4 walkers in mode 3 give 15 * 4 = 60,
        // and an army that flies gives 0.
        return b.T(1) * Count_Enemies(b, Walks);
    case spl_Web:
        return b.T(3) + (Count_Enemies(b, [](const Battle_Unit_Record &bu) { return (bu.Move_Flags & MV_FLYING) != 0; })
                             ? 10
                             : 0);
    case spl_Stone_Skin: return b.T(1) + 15;
    case spl_Iron_Skin: return b.T(1) + 35;
    case spl_Invulnerability: return b.T(1) + 30;
    case spl_Cracks_Call:
        if (_combat_structure == SEA_BATTLE) return -100;
        return b.T(0) + (walled_city ? 20 : 0);
    case spl_Nature_Uncommon_3:
    case spl_Nature_Rare_2:
    case spl_Sorcery_Common_10:
    case spl_Sorcery_Rare_4:
    case spl_Chaos_Common_3:
    case spl_Chaos_Uncommon_1:
    case spl_Chaos_Rare_1:
    case spl_Doom_Bolt:
    case spl_Magic_Vortex:
    case spl_Life_Common_2:
    case spl_Life_Uncommon_4:
    case spl_Death_Very_Rare_2: return b.T(0);
    // Halves the combined threat where Resist Elements quarters it: 30 and 20 percent give 25 here
    // and 12 there.
    case spl_Elemental_Armor: return Realm_Term((b.V[REALM_NATURE] + b.V[REALM_CHAOS]) / 2, b.T(1), false);
    case spl_Nature_Rare_10:
    case spl_Chaos_Common_10: return _combat_structure == SEA_BATTLE ? -100 : b.T(4);
    case spl_Regenerate:
    case spl_Shatter:
    case spl_Holy_Armor:
    case spl_Cloak_Of_Fear:
    case spl_Wraith_Form: return b.T(1);
    // The bonus for each enemy unit is left out in modes 0 and 1.
    case spl_Call_Lightning: return b.T(0) + (b.mode > 1 ? 4 * E : 0);
    case spl_Resist_Magic:
    case spl_Magic_Immunity: {
        int32_t sum = 0;
        for (int r = 0; r < AI_UNIT_REALMS; r++) sum += b.V[r];
        return Realm_Term(sum / (spell == spl_Resist_Magic ? 4 : 2), b.T(1), false);
    }
    case spl_Sorcery_Common_2:
    case spl_Arcane_2: return Dispellable_Count(b, false) > 0 ? (spell == spl_Sorcery_Common_2 ? 35 : 25) : -100;
    case spl_Guardian_Wind: {
        int32_t sum = 0;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            const int16_t kind = Battle_Unit_Ranged_Kind(&bu);
            // Adds up the fire of kinds 20 to 29, the range AITP_WarpWood also looks for; other
            // missiles leave the sum at zero and the spell without worth.
            if (Active(bu) && bu.owner_idx != P && kind >= 20 && kind <= 29) sum += bu.Ranged;
        }
        return sum == 0 ? 0 : b.T(1) + sum;
    }
    case spl_Sorcery_Common_5: {
        bool enchanted = false;
        for (uint8_t e : battlefield->city_enchantments) enchanted = enchanted || e > 0;
        // Refused at sea, and also to an attacker when the city has an enchantment in force.
        if (_combat_structure == SEA_BATTLE || (Player_Attacks(P) && enchanted)) return -100;
        return b.T(4);
    }
    case spl_Confusion:
    case spl_Vertigo:
    case spl_Mind_Storm:
    case spl_Warp_Wood:
    case spl_Warp_Creature:
    case spl_Weakness: return b.T(3);
    case spl_Word_Of_Recall: return Recall_Score(b, spell, 0);
    case spl_Recall_Hero: return Recall_Score(b, spell, 1);
    // Worth nothing if the opposing wizard had no harmful spell within reach when the flags were
    // built.
    case spl_Counter_Magic: return b.opposing_flags == 0 ? -100 : 30 + b.T(1);
    case spl_Disenchant_True:
    case spl_Arcane_4: {
        // Six points for each unit worth dispelling, on either side.
        int32_t s = 6 * Dispellable_Count(b, true);
        bool seen = false;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx != 0 && bu.Display_State != 5) seen = true;
        }
        if (!seen) s += 150;
        // Walks the opposing side's battlefield enchantments: an attacker looks at the odd slots
        // and a defender at the even ones, in steps of two, and each one in force adds 30.
        for (int slot = Player_Attacks(P) ? 1 : 0; slot < NUM_COMBAT_ENCHANTMENTS; slot += 2) {
            if (combat_enchantments[slot] == 1) s += 30;
        }
        return s == 0 ? -100 : s;
    }
    case spl_Flight: {
        n = Count_Enemies(b, [](const Battle_Unit_Record &bu) { return (bu.Move_Flags & MV_FLYING) != 0; });
        // Flying gains 20 when no enemy flies, and otherwise 2 for each enemy that does: three
        // flyers add 6.
        return b.T(1) + 2 * n + (n == 0 ? 20 : 0);
    }
    case spl_Sorcery_Uncommon_10:
    case spl_Sorcery_Rare_6: return b.T(4);
    case spl_Invisibility:
    case spl_Sorcery_Very_Rare_4: {
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (!Active(bu) || bu.owner_idx == P || (bu.Attribs_1 & UI_ILLUSIONS_IMMUNITY)) continue;
            // An enemy adds 1 for itself and its ranged strength if the kind is below 100: a
            // bowman with Ranged 4 adds 5, while a kind of 101 adds 1.
            n += 1 + (Battle_Unit_Ranged_Kind(&bu) < 100 ? bu.Ranged : 0);
        }
        return n < 1 ? -100 : b.T(1) + n + (spell == spl_Invisibility ? 5 : 0);
    }
    case spl_Haste:
    case spl_Heroism: return b.T(2);
    case spl_Creature_Binding:
        n = Count_Enemies(b, [](const Battle_Unit_Record &bu) { return bu.race > 14; });
        return n == 1 ? b.T(0) : b.T(0) + b.T(4) + 20;
    case spl_Disrupt: return walled_city ? 20 : -100;
    case spl_Eldritch_Weapon:
    case spl_Flame_Blade:
    case spl_Holy_Weapon: {
        bool invulnerable = false;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx != P && (Battle_Unit_Enchantments(&bu) & UE_INVULNERABILITY))
                invulnerable = true;
        }
        // An invulnerable enemy makes a better weapon worth 25 more.
        return b.T(2) + (invulnerable ? 25 : 0);
    }
    case spl_Wall_Of_Fire:
        if (!defends) return -100;
        // Half the table score for each walker plus one more half: 3 walkers in mode 3 give 20 * 4
        // / 2 = 40. With no walker the spell still keeps half its score.
        return b.T(2) * (Count_Enemies(b, Walks) + 1) / 2;
    case spl_Fire_Ball: {
        int32_t most = 0;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx != P && bu.Cur_Figures > most) most = bu.Cur_Figures;
        }
        // The largest enemy unit decides: 6 figures add 5 * 6 - 15 = 15, 4 add 5, and 3 or fewer
        // add nothing.
        return b.T(0) + (most > 3 ? 5 * most - 15 : 0);
    }
    case spl_Immolation:
    case spl_Berserk: return b.T(2) + 10;
    case spl_Chaos_Rare_2:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx == P && bu.race < RACE_FANTASTIC) n++;
        }
        return n == 0 ? -100 : b.T(2) + 5 * n;
    case spl_Chaos_Rare_8:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            // Own units of this race count for and the others' against, since both sides are
            // affected: four own and one enemy leave 3, worth 15 points.
            if (Active(bu) && bu.race == 18) n += bu.owner_idx == P ? 1 : -1;
        }
        return n < 1 ? -100 : b.T(0) + 5 * n;
    case spl_Flame_Strike: return b.T(0) + 2 * E;
    case spl_Disintegrate: return b.T(0) + 25;
    case spl_Life_Drain: return b.T(0) + 10;
    case spl_Bless: return Realm_Term((b.V[REALM_CHAOS] + b.V[REALM_DEATH]) / 4, b.T(1), true);
    case spl_Healing:
        // The target may be a value that is no unit index, so the range is checked before
        // battle_units is read. Healing is then worth a quarter of the unit's strength.
        return target >= 0 && target < _combat_total_unit_count
                   ? Effective_Battle_Unit_Strength(&battle_units[target]) / 4
                   : 0;
    case spl_Light:
    case spl_Darkness: {
        const int16_t own_race = spell == spl_Light ? 19 : 20, enemy_race = spell == spl_Light ? 20 : 19;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            // Counts own units of one race together with enemies of the other: two own and one
            // enemy give 3 * 3 = 9.
            if (Active(bu) && bu.race == (bu.owner_idx == P ? own_race : enemy_race)) n++;
        }
        return n == 0 ? -100 : 3 * n;
    }
    case spl_True_Sight: return Realm_Term(b.V[REALM_SORCERY] / 2, b.T(1), true);
    case spl_Raise_Dead:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            // A creature summoned for this battle cannot be raised.
            const bool summoned =
                bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].wp == (uint8_t)COMBAT_GONE_PLANE;
            // Whatever is neither fighting nor destroyed is taken as raisable, provided it is a
            // normal unit of the player's.
            if (bu.owner_idx == P && bu.Status != bus_Fighting && bu.Status != bus_Destroyed &&
                bu.race < RACE_FANTASTIC && !summoned)
                n++;
        }
        return n == 0 ? -100 : b.T(4);
    case spl_Life_Uncommon_10:
    case spl_Life_Very_Rare_1:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            if (Active(battle_units[i]) && battle_units[i].owner_idx == P) n++;
        }
        return b.T(2) + (spell == spl_Life_Uncommon_10 ? 2 : 4) * n;
    case spl_Righteousness: {
        const int32_t v = b.V[REALM_CHAOS] + b.V[REALM_DEATH];
        return v > 0 ? v + b.T(1) : 0;
    }
    case spl_Mass_Healing:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx == P && (bu.Cur_Figures < bu.Max_Figures || bu.Front_Figure_Damage > 0)) n++;
        }
        // One wounded unit gives 5 and three give 25. The -1000 is a stronger refusal than the
        // usual -100.
        return n == 0 ? -1000 : 10 * n - 5;
    case spl_Holy_Word:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx != P && bu.race > 14 && Combat_Effective_Resistance(REALM_LIFE, &bu) < 12) {
                // Adds figures rather than units, so a full unit of small creatures outweighs a
                // lone large one.
                n += bu.Cur_Figures;
            }
        }
        return n == 0 ? -100 : b.T(0) + 3 * n;
    case spl_Black_Sleep: return b.T(0) + b.T(3);
    case spl_Death_Uncommon_2: return b.T(0) + b.T(4);
    case spl_Death_Common_8:
    case spl_Wrack:
    case spl_Death_Spell: {
        // The Death Spell counts units up to resistance 11, the other two only up to 8.
        const int16_t limit = spell == spl_Death_Spell ? 12 : 9;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx != P && !(bu.Attribs_1 & UI_DEATH_IMMUNITY) &&
                Combat_Effective_Resistance(REALM_DEATH, &bu) < limit) {
                n += bu.Cur_Figures;
            }
        }
        if (n == 0) return -100;
        // With 6 figures open to it in mode 3, Wrack scores 20 + 5 * 6 = 50 and the Death Spell 20
        // + 3 * 6 = 38.
        return spell == spl_Death_Common_8 ? b.T(3) + 3 * n : spell == spl_Wrack ? b.T(0) + 5 * n : b.T(0) + 3 * n;
    }
    case spl_Mana_Leak:
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            const int16_t kind = Battle_Unit_Ranged_Kind(&bu);
            if (Active(bu) && bu.owner_idx != P && (bu.Mana_Left > 0 || (kind >= 30 && kind <= 39)))
                n += bu.Cur_Figures;
        }
        // The drain works over time, so its worth falls as the battle goes on: 6 in turn 2, 0 in
        // turn 5 and negative after that. The number of figures decides only whether it is worth
        // casting at all.
        return n == 0 ? -100 : 10 - 2 * _combat_turn;
    case spl_Death_Uncommon_4: return b.T(1) + 4 * E;
    case spl_Wall_Of_Darkness: {
        if (!defends) return -100;
        int32_t sum = 0;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (Active(bu) && bu.owner_idx != P && Battle_Unit_Has_Ranged_Attack(&bu)) sum += bu.Ranged;
        }
        // The enemy's ranged strength counts twice here, taken once for each unit and not for each
        // figure.
        return b.T(1) + 2 * sum;
    }
    default: return 0;  // Animate Dead (195) and every spell without a rule
    }
}

}  // namespace

// Fills the list with the spells the caster can pay for and returns how many. A unit pays from its
// own mana and a wizard from skill and reserve, so the multiplier matters for wizards alone. The
// list must hold AI_CASTABLE_LIST_MAX entries.
int16_t AI_Build_Castable_Combat_Spell_List(int16_t caster, int16_t *list, int16_t cost_multiplier)
{
    int16_t count = 0;
    // Mirrors the returned count for readers of the global; clearing it first covers the early
    // exit for a caster without a valid player.
    GUI_Multipurpose_Int = 0;
    const int16_t player = Caster_Player(caster);
    if (player < 0 || player >= NUM_PLAYERS) return 0;
    const bool unit_caster = caster < COMBAT_CASTER_WIZARD;
    int32_t mana;
    if (unit_caster) {
        mana = battle_units[caster].Mana_Left;
    } else {
        const Player_Record &wizard = _players[player];
        // The multiplier is in tenths: a reserve of 100 at 25 pays for spells of up to 40 points.
        // Values below 1 are raised to 1 so that the division cannot fail.
        const int32_t by_reserve = (int32_t)wizard.mana_reserve * 10 / (cost_multiplier < 1 ? 1 : cost_multiplier);
        // The smaller of the remaining skill and what the reserve allows is the limit.
        mana = wizard.Cmbt_Skill_Left < by_reserve ? wizard.Cmbt_Skill_Left : by_reserve;
    }
    // A creature with caster attributes draws on the whole realm of its race, not on what its
    // owner knows, and so returns before the wizard's list is read.
    if (unit_caster && (battle_units[caster].Attribs_1 & (UI_CASTER_20 | UI_CASTER_40))) {
        const int16_t race = battle_units[caster].race;
        if (race >= rt_Nature && race < rt_Nature + REALM_ARCANE) {  // the creatures' races follow the realms
            // Spell numbers start at 1 and run realm by realm, so race rt_Nature + 2 begins at 2 *
            // SPELLS_PER_REALM + 1.
            const int16_t first = (int16_t)((race - rt_Nature) * SPELLS_PER_REALM + 1);
            for (int16_t spell = first; spell < first + SPELLS_PER_REALM; spell++) {
                if (Castable_In_Battle(spell) && spell_data_table[spell].casting_cost <= mana)
                    count = Add(list, count, spell);
            }
        }
        GUI_Multipurpose_Int = count;
        return count;
    }
    if (player < _num_players) {
        for (int16_t spell = 1; spell <= 6 * SPELLS_PER_REALM && spell < NUM_SPELLS; spell++) {
            if (Player_Spell_Status(player, spell) != SS_KNOWN || !Castable_In_Battle(spell)) continue;
            // A unit pays the cost in the table, while a wizard pays the cost worked out for that
            // player.
            const int32_t cost = unit_caster ? spell_data_table[spell].casting_cost : Casting_Cost(player, spell, 1);
            if (cost <= mana) count = Add(list, count, spell);
        }
    }
    if (unit_caster) {
        const Battle_Unit_Record &bu = battle_units[caster];
        const int16_t slot = bu.unit_idx >= 0 && bu.unit_idx < _units ? _UNITS[bu.unit_idx].Hero_Slot : (int16_t)-1;
        if (slot >= 0 && slot < NUM_HERO_SLOTS && player < NUM_PLAYERS && _HEROES2[player] != nullptr) {
            // The hero's own spells are added without looking at what is already listed, so one
            // that the wizard also knows stands in the list twice and is scored twice. The slot
            // and the player's hero table are checked before they are read.
            for (uint8_t spell : _HEROES2[player][slot].Spells) {
                if (spell > 0 && spell < NUM_SPELLS && Castable_In_Battle(spell) &&
                    spell_data_table[spell].casting_cost <= mana) {
                    count = Add(list, count, spell);
                }
            }
        }
    }
    GUI_Multipurpose_Int = count;
    return count;
}

// Finds a target first and asks for the worth second, so a spell with nowhere to go returns -1
// without a rule being run. Both an invalid spell or mode and a missing target give -1; a field
// without enemies gives NO_ENEMY.
int16_t AI_Score_Combat_Spell(int16_t player, int16_t spell, int16_t mode)
{
    if (!Spell_Valid(spell) || mode < 0 || mode > 5) return -1;
    Assign_Combat_Grids();
    Battle_View b{player, mode};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        if (Active(battle_units[i]) && battle_units[i].owner_idx != player) b.enemies++;
    }
    if (b.enemies == 0) return NO_ENEMY;
    const bool attacks = Player_Attacks(player);
    // The threat is read from the other side: an attacking player looks at the defender's realms
    // and the reverse.
    b.V = attacks ? g_ai_combat_defender_unit_realms : g_ai_combat_attacker_unit_realms;
    b.opposing_flags = attacks ? g_ai_combat_defender_realm_flags : g_ai_combat_attacker_realm_flags;
    int16_t x = 0, y = 0;
    // The target decides whether the spell is possible and feeds the healing rule; the cell is not
    // passed on. For a summoning spell this call already draws random numbers.
    const int16_t target = AITP_Combat_Spell(spell, player, &x, &y);
    if (target < 0) return -1;
    int32_t s = Spell_Rule(b, spell, target);
    // The random share lets spells of nearly equal worth take turns, while a gap of more than 20
    // points is never overturned by it.
    s += Casting_Cost_Reduction(player, spell) / 2 + RANDOM(20);
    return Saturate_I16(s);
}

// Scores every spell the caster can pay for and returns the best, or 0 when none is worth casting.
// The realm globals must already hold this battle's values.
int16_t AI_Select_Combat_Spell(int16_t caster)
{
    if (caster < 0 || caster > LAST_WIZARD_CASTER) return 0;
    // A unit caster must be an index within the current battle, because the list builder reads its
    // record.
    if (caster < COMBAT_CASTER_WIZARD && caster >= _combat_total_unit_count) return 0;
    const int16_t player = Caster_Player(caster);
    if (player < 0 || player >= NUM_PLAYERS) return 0;
    const int16_t multiplier = caster < COMBAT_CASTER_WIZARD ? (int16_t)1 : Combat_Casting_Cost_Multiplier(player);
    int16_t list[AI_CASTABLE_LIST_MAX];
    const int16_t count = AI_Build_Castable_Combat_Spell_List(caster, list, multiplier);
    // The balance is measured once, so all spells in the list are judged against the same mode.
    const int16_t mode = AI_Player_Mode(player);
    // Starting from 0 means that a spell must score above zero to be chosen; on a tie the earlier
    // one in the list stays.
    int16_t best = 0, chosen = 0;
    for (int i = 0; i < count; i++) {
        const int16_t score = AI_Score_Combat_Spell(player, list[i], mode);
        if (score > best) best = score, chosen = list[i];
    }
    return chosen;
}

// Estimates how much of a side's attack comes from each realm. V collects the share of each realm
// and S the whole, so whatever is added to V beyond the plain ranged strength must be added to S
// as well, or the percentages would no longer be parts of the same total.
void AI_Build_Unit_Realm_Threat_Percentages(int16_t player, int16_t percentages[AI_UNIT_REALMS])
{
    int32_t V[AI_UNIT_REALMS] = {0, 0, 0, 0, 0};
    int32_t S = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Active(bu) || bu.owner_idx != player) continue;
        const int32_t F = bu.Cur_Figures;
        const int16_t kind = Battle_Unit_Ranged_Kind(&bu);
        // Ranged attacks are already part of S through the sum further down, so these two lines
        // add to V alone.
        if (kind == 101 || kind == 102) V[REALM_CHAOS] += bu.Ranged * F;
        if (kind == 103) V[REALM_NATURE] += bu.Ranged * F;
        S += F * (bu.Melee + bu.Ranged);
        if (bu.Attribs_2 & (UI2_FIRE_BALL_SPELL | UI2_DOOMBOLT_SPELL)) V[REALM_CHAOS] += 10, S += 10;
        if ((bu.Attribs_2 & UI2_IMMOLATION) || (Battle_Unit_Enchantments(&bu) & UE_IMMOLATION))
            V[REALM_CHAOS] += 20, S += 20;
        const uint16_t flags = All_Attack_Flags(bu);
        if (flags & UAF_LIFE_STEAL) {
            const int32_t drain = (bu.Spec_Att_Attr + 3) * F;
            V[REALM_DEATH] += drain, S += drain;
        }
        // A touch attack counts 5 for each figure: 4 figures with melee 5 and destruction give S =
        // 20 + 20 and V = 20, so chaos makes up 50 percent.
        if (flags & UAF_DESTRUCTION) V[REALM_CHAOS] += 5 * F, S += 5 * F;
        if (flags & UAF_STONING_TOUCH) V[REALM_NATURE] += 5 * F, S += 5 * F;
        if ((bu.Attribs_2 & UI2_CAUSE_FEAR_SPELL) || (Battle_Unit_Enchantments(&bu) & UE_CLOAKOFFEAR))
            V[REALM_DEATH] += F, S += F;
        if (flags & UAF_DEATH_TOUCH) V[REALM_DEATH] += 5 * F, S += 5 * F;
        if (flags & UAF_DISPEL_EVIL) V[REALM_LIFE] += 5 * F, S += 5 * F;
    }
    // A side without attack strength has S at 0 and keeps its raw values instead of dividing by
    // zero; the results are cut to 16 bits.
    for (int r = 0; r < AI_UNIT_REALMS; r++) percentages[r] = Saturate_I16(S != 0 ? V[r] * 100 / S : V[r]);
}

// Must run once the battle units are in place and before a spell is scored, since it fills the
// four globals the scoring reads. The flags come from what each wizard can afford at that moment,
// the percentages from the units on the field.
void AI_Prepare_Combat_Realm_Threats(void)
{
    // Rebuilt from nothing each battle, so no earlier battle's realms linger.
    g_ai_combat_attacker_realm_flags = 0;
    g_ai_combat_defender_realm_flags = 0;
    int16_t list[AI_CASTABLE_LIST_MAX];
    const int16_t sides[2] = {_combat_attacker_player, _combat_defender_player};
    for (int side = 0; side < 2; side++) {
        const int16_t player = sides[side];
        // A side that belongs to no wizard keeps flags of 0, but its units still get their
        // percentages at the end.
        if (player < 0 || player >= NUM_PLAYERS) continue;
        const int16_t count = AI_Build_Castable_Combat_Spell_List((int16_t)(COMBAT_CASTER_WIZARD + player), list,
                                                                  Combat_Casting_Cost_Multiplier(player));
        int16_t &flags = side == 0 ? g_ai_combat_attacker_realm_flags : g_ai_combat_defender_realm_flags;
        for (int i = 0; i < count; i++) {
            const Spell_Data_Record &spell = spell_data_table[list[i]];
            const int type = spell.type;
            // Only spells aimed at the other side's units count as a threat, with Chaos Channels
            // added for the defender alone.
            const bool harmful = type == st_Attack_Stack || type == st_Resist_Or_Die || type == st_Curse ||
                                 type == st_Curse_Normal || type == st_Damage_Variable ||
                                 list[i] == spl_Creature_Binding || (side == 1 && list[i] == spl_Chaos_Channels);
            // Realm 2 sets bit 0x4. The limit of 16 keeps the shift within the width of the flag
            // word.
            if (harmful && spell.magic_realm < 16) flags = (int16_t)(flags | (1 << spell.magic_realm));
        }
    }
    AI_Build_Unit_Realm_Threat_Percentages(_combat_attacker_player, g_ai_combat_attacker_unit_realms);
    AI_Build_Unit_Realm_Threat_Percentages(_combat_defender_player, g_ai_combat_defender_unit_realms);
}
