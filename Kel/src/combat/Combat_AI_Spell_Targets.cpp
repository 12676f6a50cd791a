// Where the computer aims a combat spell. Every picker walks the battle units once in index order and
// keeps the best score; ties stay with the lower index.
#include <cstdlib>

#include "combat/Battle_Unit_Damage.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Battlefield_Record.h"
#include "combat/Combat_AI_Spells.h"
#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// One of these bits is enough for AITP_WarpCreature to pass a unit over, so a unit is not picked a
// second time for another of the three effects.
constexpr uint16_t WARP_CREATURE_BITS = BUC_WARP_CREATURE_MELEE | BUC_WARP_CREATURE_DEFENSE | BUC_WARP_CREATURE_RESIST;
constexpr int16_t SUMMON_DRAWS = 200;

bool Counts(const Battle_Unit_Record &bu) { return bu.Status == bus_Fighting; }
bool Normal(const Battle_Unit_Record &bu) { return bu.race < RACE_FANTASTIC; }
bool Magic_Immune(const Battle_Unit_Record &bu) { return (bu.Attribs_1 & UI_MAGIC_IMMUNITY) != 0; }
bool Righteous(const Battle_Unit_Record &bu) { return (Battle_Unit_Enchantments(&bu) & UE_RIGHTEOUSNESS) != 0; }
bool Visible(const Battle_Unit_Record &bu) { return Target_Is_Visible(&bu) == 1; }
int16_t Realm(int16_t spell) { return spell_data_table[spell].magic_realm; }
// Righteousness shields from chaos and death spells alone; spells of other realms still pass this
// test.
bool Protected(const Battle_Unit_Record &bu, int16_t spell)
{
    return Righteous(bu) && (Realm(spell) == REALM_CHAOS || Realm(spell) == REALM_DEATH);
}
bool Is_Hero(const Battle_Unit_Record &bu)
{
    // The index is checked against _units before _UNITS is read; a battle unit without a valid
    // world record counts as no hero.
    return bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].Hero_Slot > -1;
}
// The overland word and the word cast in battle, not the items'.
uint32_t Own_Enchantments(const Battle_Unit_Record &bu)
{
    uint32_t word = bu.Combat_Enchantments;
    if (bu.unit_idx >= 0 && bu.unit_idx < _units) word |= _UNITS[bu.unit_idx].enchantments;
    return word;
}
// Whole lost figures plus the damage on the front one: 6 figures at most, 4 left, 2 hits each and
// 1 damage in front give 2 * 2 + 1 = 5.
int32_t Lost_Hits(const Battle_Unit_Record &bu)
{
    return (int32_t)(bu.Max_Figures - bu.Cur_Figures) * bu.Hits + bu.Front_Figure_Damage;
}
// Strength weighted by the chance out of ten that resistance r fails, rounded up: strength 47 with
// r 4 gives (282 + 9) / 10 = 29. Callers drop r of 10 or more first, so the factor stays positive;
// a negative r lifts the result above the full strength.
int32_t Scaled_Strength(const Battle_Unit_Record &bu, int16_t r)
{
    return ((int32_t)Effective_Battle_Unit_Strength(&bu) * (10 - r) + 9) / 10;
}
// Used by the two ground spells, Earth to Mud and Crack's Call: units that fly, teleport, merge or
// lack a body are out of their reach.
bool Ground_Bound(const Battle_Unit_Record &bu)
{
    return Counts(bu) && !(bu.Move_Flags & (MV_FLYING | MV_TELEPORTING | MV_MERGING)) &&
           !(bu.Abilities & UA_NONCORPOREAL);
}
bool Attacks_Walled_City(int16_t player) { return player == _combat_attacker_player && battlefield->walls == 1; }
bool Section_Standing(int16_t x, int16_t y)
{
    const int cx = x - COMBAT_CITY_X, cy = y - COMBAT_CITY_Y;
    // Cells outside the city block have no entry in wall_sections and must be turned away before
    // the lookup, which is indexed row first.
    if (cx < 0 || cx >= COMBAT_CITY_SIZE || cy < 0 || cy >= COMBAT_CITY_SIZE) return false;
    return battlefield->wall_sections[cy][cx] == WALL_SECTION_STANDING;
}
// The first standing wall section in the order a breach is tried.
int16_t Wall_Target(int16_t player, int16_t *x, int16_t *y)
{
    static const int16_t cells[][2] = {{8, 13}, {8, 11}, {8, 10}, {7, 13}, {7, 10}};
    // The output cell is written only when a standing section is found; on AITP_NONE the caller's
    // x and y keep their old values.
    if (!Attacks_Walled_City(player)) return AITP_NONE;
    for (const auto &cell : cells) {
        if (Section_Standing(cell[0], cell[1])) {
            *x = cell[0], *y = cell[1];
            return AITP_NO_UNIT;
        }
    }
    return AITP_NONE;
}

// A pick that keeps the best score; the first index wins ties.
struct Best {
    // The starting score is the bar to beat, so each picker must choose it: -1 lets a score of 0
    // win, while 0 demands a positive one. If nothing beats it, unit stays AITP_NONE.
    int32_t score;
    int16_t unit = AITP_NONE;
    void Offer(int32_t s, int i)
    {
        if (s > score) score = s, unit = (int16_t)i;
    }
};

bool Cell_Occupied(int16_t x, int16_t y)
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // Units no longer fighting do not hold their cell.
        if (Counts(bu) && bu.Grid_X == x && bu.Grid_Y == y) return true;
    }
    return false;
}

int16_t Summons_Target(int16_t player, int16_t *x, int16_t *y)
{
    int16_t own = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        if (Counts(battle_units[i]) && battle_units[i].owner_idx == player) own++;
    }
    // A summoned creature needs room in three places: the world's unit list, the side's own limit
    // and the battle's unit array.
    if (_units >= UNIT_MAX_IN_USE || own >= SIDE_UNITS_MAX || _combat_total_unit_count >= MAX_BATTLE_UNITS) {
        return AITP_NONE;
    }
    // The draws are bounded so that a crowded landing area cannot hang the battle; when they run
    // out, the last cell drawn stands. Each side draws from its own columns of the field.
    for (int draw = 0; draw < SUMMON_DRAWS; draw++) {
        *x = player == _combat_attacker_player ? (int16_t)(14 - RANDOM(3)) : (int16_t)(7 + RANDOM(3));
        *y = (int16_t)(8 + RANDOM(3));
        if (!Cell_Occupied(*x, *y)) break;
    }
    return AITP_NO_UNIT;
}

int16_t Own_Enchantment_Target(int16_t spell, int16_t player, bool normal_only)
{
    const uint32_t bits = spell_data_table[spell].Param_Mask;
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx != player) continue;
        const uint32_t have = Battle_Unit_Enchantments(&bu);
        // One shared bit is enough to skip the unit, whether the enchantment comes from the world,
        // the battle or an item.
        if (have & bits) continue;
        if (normal_only) {
            if (!Normal(bu)) continue;
            // A unit already at Level 3 or above is passed over for Heroism.
            if (spell == spl_Heroism && bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].Level >= 3) {
                continue;
            }
        } else {
            // These tests catch units that already hold a related enchantment or, for Flight,
            // already fly; the spell's own bit was tested above.
            if (spell == spl_Stone_Skin && (have & UE_IRONSKIN)) continue;
            if (spell == spl_Resist_Elements && (have & UE_ELEMENTALARMOR)) continue;
            if (spell == spl_Resist_Magic && (have & UE_WRAITHFORM)) continue;
            if (spell == spl_Flight && (bu.Move_Flags & MV_FLYING)) continue;
            if (spell == spl_Berserk) {
                const int16_t t = bu.Target_Battle_Unit;
                // Berserk is worth casting only on a unit about to strike: its target index must
                // be valid, not itself, and within reach. With 5 halves of movement the reach is 5
                // / 2 = 2 cells.
                if (Is_Hero(bu) || t < 0 || t >= _combat_total_unit_count || t == i) continue;
                if (Range_To_Battle_Unit(&bu, &battle_units[t]) > bu.Move_Halves / 2) continue;
            }
        }
        // Figures weigh ten times as much as melee: 6 figures with melee 4 score 64, a lone figure
        // with melee 20 scores 30.
        best.Offer((int32_t)bu.Cur_Figures * 10 + bu.Melee, i);
    }
    return best.unit;
}

int16_t Damage_Target(int16_t spell, int16_t player)
{
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // The enemy filters run before any damage is computed; an unseen unit is never offered,
        // however good a target it would be.
        if (!Counts(bu) || bu.owner_idx == player || !Visible(bu) || Magic_Immune(bu) || Protected(bu, spell)) continue;
        if (spell == spl_Life_Common_2 && bu.race != rt_Death && bu.race != rt_Chaos) continue;
        if (spell == spl_Sorcery_Common_10 && (bu.Attribs_1 & UI_ILLUSIONS_IMMUNITY)) continue;
        if (spell == spl_Life_Drain && (bu.race == rt_Death || (bu.Attribs_1 & UI_DEATH_IMMUNITY))) continue;
        int32_t damage;
        if (spell == spl_Life_Drain) {
            // Resistance 5 leaves an expected drain of 8, and resistance of 13 or more leaves
            // none.
            damage = 13 - Combat_Effective_Resistance(REALM_DEATH, &bu);
            if (damage < 0) damage = 0;
        } else {
            int16_t kinds[NUM_DAMAGE_KINDS] = {0, 0, 0};
            Compute_Battle_Unit_Damage_From_Spell(spell, &bu, kinds, 25);
            damage = kinds[0] + kinds[1] + kinds[2];
        }
        int32_t score = damage;
        // Favours the unit with the fewest hits left among those that can be hurt: damage 8
        // against 2 figures of 3 hits with 1 already lost scores 8 + 100 - 6 + 1 = 103. A unit
        // that would take no damage keeps a score of 0.
        if (damage > 0) score += 100 - (int32_t)bu.Cur_Figures * bu.Hits + bu.Front_Figure_Damage;
        best.Offer(score, i);
    }
    return best.unit;
}

int16_t Resist_Or_Die_Target(int16_t spell, int16_t player)
{
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx == player || Magic_Immune(bu) || Protected(bu, spell) || !Visible(bu)) continue;
        if (spell == spl_Nature_Rare_2 && (bu.Attribs_1 & UI_STONING_IMMUNITY)) continue;
        if (spell == spl_Life_Uncommon_4 && bu.race != rt_Death && bu.race != rt_Chaos) continue;
        if (spell == spl_Sorcery_Rare_4 && Normal(bu)) continue;
        const int16_t r = (int16_t)(Combat_Effective_Resistance(Realm(spell), &bu) + Spell_Resistance_Modifier(spell));
        // Ten or more means the unit cannot fail its resistance roll, so the spell would be wasted
        // on it; this also keeps Scaled_Strength positive.
        if (r >= 10) continue;
        // Disintegrate takes the strongest unit that can be affected at all, without scaling by
        // the resistance left.
        best.Offer(spell == spl_Disintegrate ? Effective_Battle_Unit_Strength(&bu) : Scaled_Strength(bu, r), i);
    }
    return best.unit;
}

int16_t Curse_Target(int16_t spell, int16_t player, bool normal_only)
{
    const uint16_t bits = (uint16_t)spell_data_table[spell].Param_Mask;
    const int16_t realm = Realm(spell);
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // A unit already under this curse is skipped, since a second casting would set bits it
        // already has.
        if (!Counts(bu) || bu.owner_idx == player || ((uint16_t)bu.Curses & bits) || Magic_Immune(bu)) continue;
        if (Protected(bu, spell)) continue;
        if (realm == REALM_SORCERY && (bu.Attribs_1 & UI_ILLUSIONS_IMMUNITY)) continue;
        if (!normal_only && realm == REALM_DEATH && (bu.Attribs_1 & UI_DEATH_IMMUNITY)) continue;
        if (!Visible(bu)) continue;
        if (normal_only && !Normal(bu)) continue;
        if (spell == spl_Creature_Binding && Normal(bu)) continue;
        // Shatter needs an attack above 1 to bring down, in melee or at range.
        if (spell == spl_Shatter && bu.Melee <= 1 && bu.Ranged <= 1) continue;
        int16_t r = Combat_Effective_Resistance(realm, &bu);
        // The spell's own modifier counts for the general curses; a curse confined to normal units
        // is judged on the unit's resistance as it stands.
        if (!normal_only) r = (int16_t)(r + Spell_Resistance_Modifier(spell));
        if (r >= 10) continue;
        best.Offer(Scaled_Strength(bu, r), i);
    }
    return best.unit;
}

// Resistance plays no part here, so the strongest unit that passes the filters wins. For Web
// itself neither magic nor illusion immunity is asked about, only whether the unit has a body and
// is free of webs.
int16_t Web_Target(int16_t spell, int16_t player)
{
    const uint16_t bits = (uint16_t)spell_data_table[spell].Param_Mask;
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx == player) continue;
        if (spell == spl_Web) {
            if ((bu.Abilities & UA_NONCORPOREAL) || bu.Web_Strength >= 1) continue;
        } else {
            if (((uint16_t)bu.Curses & bits) || Magic_Immune(bu)) continue;
            if (Realm(spell) == REALM_SORCERY && (bu.Attribs_1 & UI_ILLUSIONS_IMMUNITY)) continue;
        }
        if (Protected(bu, spell) || !Visible(bu)) continue;
        int32_t score = Effective_Battle_Unit_Strength(&bu);
        // The bonus sets flying units ahead of walking ones: a flyer of strength 50 scores 2050
        // and beats a walker of strength 300.
        if (spell == spl_Web && (bu.Move_Flags & MV_FLYING)) score += 2000;
        best.Offer(score, i);
    }
    return best.unit;
}

int16_t Special_Target(int16_t spell, int16_t player, int16_t *x, int16_t *y)
{
    switch (spell) {
    case spl_Healing: return AITP_Healing(player);
    // The healing picker serves as a yes or no here: the whole side is healed, so one unit worth
    // healing is enough and its index is dropped.
    case spl_Mass_Healing: return AITP_Healing(player) >= 0 ? AITP_NO_UNIT : AITP_NONE;
    case spl_Warp_Wood: return AITP_WarpWood(player);
    case spl_Warp_Creature: return AITP_WarpCreature(player);
    case spl_Earth_To_Mud: return AITP_EarthToMud(player, x, y);
    case spl_Disrupt: return AITP_Disrupt(player, x, y);
    case spl_Recall_Hero: return AITP_RecallHero(player);
    case spl_Cracks_Call: return AITP_CracksCall(player, x, y);
    case spl_Raise_Dead: *x = 0, *y = 0; return AITP_NO_UNIT;
    default: return AITP_NONE;
    }
}

int16_t Battlefield_Target(int16_t spell, int16_t player)
{
    // Each battlefield enchantment owns two neighbouring slots, the first for the attacker and the
    // next for the other side. With a base of 6 the attacker looks at slot 6 and the defender at
    // slot 7.
    const int slot = spell_data_table[spell].Param_Words[0] + (player == _combat_attacker_player ? 0 : 1);
    // An enchantment already up for this side is not cast again.
    if (slot >= 0 && slot < NUM_COMBAT_ENCHANTMENTS && combat_enchantments[slot] > 0) return AITP_NONE;
    if (spell == spl_Light || spell == spl_Darkness) return AITP_DarknessLight(spell);
    if (spell == spl_Holy_Word) return AITP_HolyWord(player);
    return AITP_NO_UNIT;
}

}  // namespace

// Answers with a battle unit's index, with AITP_NO_UNIT when the spell may be cast but aims at no
// unit, or with AITP_NONE. AITP_NONE must stay negative, because callers reject a spell by the
// sign of the result. The grid cell is written only by the pickers that aim at the ground, so
// callers should set it beforehand.
int16_t AITP_Combat_Spell(int16_t spell, int16_t player, int16_t *grid_x, int16_t *grid_y)
{
    if (spell <= 0 || spell >= NUM_SPELLS) return AITP_NONE;
    switch (spell_data_table[spell].type) {
    case st_Summoning: return Summons_Target(player, grid_x, grid_y);
    case st_Unit_Enchantment: return Own_Enchantment_Target(spell, player, false);
    case st_Unit_Enchantment_Normal: return Own_Enchantment_Target(spell, player, true);
    case st_Attack_Stack:
    case st_Damage_Variable: return Damage_Target(spell, player);
    case st_Special: return Special_Target(spell, player, grid_x, grid_y);
    case st_Battlefield_Enchantment:
    case st_Battlefield_Enchantment_Variable: return Battlefield_Target(spell, player);
    case st_Resist_Or_Die:
    case st_Resist_Or_Die_Variable: return Resist_Or_Die_Target(spell, player);
    case st_Curse: return Curse_Target(spell, player, false);
    case st_Curse_Normal: return Curse_Target(spell, player, true);
    case st_Web: return Web_Target(spell, player);
    case st_Dispel: return AITP_DispelMagic(player);
    case st_Disenchant_Area: return AITP_NO_UNIT;
    default: return AITP_NONE;
    }
}

int16_t AITP_DarknessLight(int16_t spell)
{
    (void)spell;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // One such unit on either side is enough; whether the spell helps or harms the caster is
        // weighed later in Spell_Rule.
        if (Counts(bu) && (bu.race == rt_Life || bu.race == rt_Death)) return AITP_NO_UNIT;
    }
    return AITP_NONE;
}

int16_t AITP_HolyWord(int16_t player)
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // Spell lock is looked for among the unit's own enchantments, so one granted by an item
        // does not count here.
        if (Counts(bu) && bu.owner_idx != player && !Normal(bu) && !(Own_Enchantments(bu) & UE_SPELLLOCK)) {
            return AITP_NO_UNIT;
        }
    }
    return AITP_NONE;
}

int16_t AITP_Healing(int16_t player)
{
    Best best{0};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx != player || bu.race == rt_Death) continue;
        const int32_t lost = Lost_Hits(bu);
        // Fewer than 3 lost hits score 0, which cannot beat the starting 0. Otherwise the loss is
        // weighed by attack: 5 hits lost with melee 4 and ranged 3 score 35.
        best.Offer(lost < 3 ? 0 : lost * (bu.Melee + bu.Ranged), i);
    }
    return best.unit;
}

int16_t AITP_WarpWood(int16_t player)
{
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx == player || !Visible(bu) || Magic_Immune(bu) || Righteous(bu)) continue;
        const int16_t kind = Battle_Unit_Ranged_Kind(&bu);
        // Worth is the fire still to come, ranged strength times ammunition times figures: 3 * 8 *
        // 6 = 144. Kinds outside 20 to 29 get -10, below the starting -1, and so are never chosen.
        best.Offer(kind >= 20 && kind <= 29 ? (int32_t)bu.Ranged * bu.Ammo * bu.Cur_Figures : -10, i);
    }
    return best.unit;
}

int16_t AITP_WarpCreature(int16_t player)
{
    Best best{-1};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx == player || !Normal(bu) || !Visible(bu) || Magic_Immune(bu) || Righteous(bu) ||
            ((uint16_t)bu.Curses & WARP_CREATURE_BITS)) {
            continue;
        }
        const int16_t r = Combat_Effective_Resistance(Realm(spl_Warp_Creature), &bu);
        if (r >= 10) continue;
        // Attack of the whole unit scaled by the chance to fail, rounded up: attack 5, 6 figures
        // and r 6 give (120 + 9) / 10 = 12.
        best.Offer(((int32_t)(bu.Melee + bu.Ranged) * bu.Cur_Figures * (10 - r) + 9) / 10, i);
    }
    return best.unit;
}

// Looks at both sides in one walk: own units under a curse and enemies held up by magic compete on
// one score, strength plus the weights of what a dispel could remove.
int16_t AITP_DispelMagic(int16_t player)
{
    struct Weight {
        uint32_t bit;
        int16_t score;
        int16_t realm_flags;  // 0: always counted
    };
    // Added for each curse an own unit bears; a unit under several adds up their weights.
    static const Weight own_curses[] = {
        {BUC_VERTIGO, 20, 0},
        {BUC_MIND_STORM, 40, 0},
        {BUC_SHATTER, 10, 0},
        {BUC_WEAKNESS, 10, 0},
        {BUC_BLACK_SLEEP, 40, 0},
        {BUC_WARP_CREATURE_MELEE, 15, 0},
        {BUC_WARP_CREATURE_DEFENSE, 10, 0},
        {BUC_WARP_CREATURE_RESIST, 10, 0},
        {BUC_MIND_TWIST, 10, 0},
    };
    // Added for each enchantment an enemy holds. Spell lock counts against the target, so strength
    // 50 with iron skin and spell lock scores 50 + 20 - 10 = 60.
    static const Weight enemy_enchantments[] = {
        {UE_IMMOLATION, 20, 0},
        {UE_GUARDIANWIND, 10, 0},
        {UE_CLOAKOFFEAR, 10, 0},
        {UE_WRAITHFORM, 10, 0},
        {UE_ELEMENTALARMOR, 20, 0x2},
        {UE_STONESKIN, 10, 0},
        {UE_IRONSKIN, 20, 0},
        {UE_SPELLLOCK, -10, 0},
        {UE_INVISIBILITY, 10, 0},
        {UE_MAGICIMMUNITY, 25, 0},
        {UE_TRUESIGHT, 30, 0x1},
        {UE_LIONHEART, 30, 0},
        {UE_RIGHTEOUSNESS, 30, 0x2 | 0x8},
        {UE_INVULNERABILITY, 40, 0},
    };
    // These flags are set by AI_Prepare_Combat_Realm_Threats, which must have run for this battle
    // before the realm-dependent weights mean anything.
    const int16_t flags = g_ai_combat_attacker_realm_flags;
    constexpr uint16_t ENEMY_CURSES = BUC_HASTE | BUC_CREATURE_BINDING | BUC_POSESSION;
    int32_t best_score = 0;
    int16_t result = AITP_NONE;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu)) continue;
        const uint16_t curses = (uint16_t)bu.Curses;
        const bool confused_over = (curses & BUC_CONFUSION) && bu.Confusion_State == 2;
        int32_t score = -1;
        if (bu.owner_idx == player) {
            if (!(curses & 0x87FF)) continue;
            score = Effective_Battle_Unit_Strength(&bu);
            for (const Weight &w : own_curses) {
                if (curses & w.bit) score += w.score;
            }
            if ((curses & BUC_CONFUSION) && bu.Confusion_State != 2) score += 30;
        } else {
            const uint32_t words = Own_Enchantments(bu);
            // An enemy needs an enchantment of its own, one of the three listed curses, or
            // confusion in state 2 to be considered at all.
            if (!words && !(curses & ENEMY_CURSES) && !confused_over) continue;
            if (!Visible(bu)) continue;
            score = Effective_Battle_Unit_Strength(&bu);
            for (const Weight &w : enemy_enchantments) {
                // A weight with realm flags counts only if they share a bit with the attacker's:
                // flags of 0x2 bring in elemental armor but not true sight.
                if ((words & w.bit) && (w.realm_flags == 0 || (flags & w.realm_flags))) score += w.score;
            }
            if ((curses & BUC_CONFUSION) && bu.Confusion_State != 2) score += 30;
            if (curses & BUC_CREATURE_BINDING) score += 70;
            if (curses & BUC_POSESSION) score += 70;
        }
        if (score > best_score) best_score = score, result = (int16_t)i;
    }
    return result;
}

// Tries every cell of the field as the centre and adds up who would be caught within two cells of
// it, enemies for and own units against.
int16_t AITP_EarthToMud(int16_t player, int16_t *grid_x, int16_t *grid_y)
{
    if (_combat_structure == SEA_BATTLE) return AITP_NONE;
    int32_t best = 0;
    int16_t result = AITP_NONE;
    for (int16_t x = 0; x < COMBAT_GRID_WIDTH; x++) {
        for (int16_t y = 0; y < COMBAT_GRID_HEIGHT; y++) {
            int32_t sum = 0;
            for (int i = 0; i < _combat_total_unit_count; i++) {
                const Battle_Unit_Record &bu = battle_units[i];
                if (!Ground_Bound(bu)) continue;
                const int dx = abs(bu.Grid_X - x), dy = abs(bu.Grid_Y - y);
                // Distance is the larger of the two offsets, so the area is a square. Weights fall
                // from 3 at the centre to 1 at the edge: enemies at distances 0 and 2 and an own
                // unit at 1 give 3 + 1 - 2 = 2.
                const int d = dx > dy ? dx : dy;
                if (d > 2) continue;
                sum += bu.owner_idx == player ? -(3 - d) : 3 - d;
            }
            // A cell must come out above zero, so mud that would hinder both sides alike is not
            // cast; ties stay with the first cell tried.
            if (sum > best) {
                best = sum, result = AITP_NO_UNIT;
                *grid_x = x, *grid_y = y;
            }
        }
    }
    return result;
}

int16_t AITP_Disrupt(int16_t player, int16_t *grid_x, int16_t *grid_y) { return Wall_Target(player, grid_x, grid_y); }

// A unit is preferred, and the wall is tried only when no enemy on the ground can be seen. The
// answer then changes from a unit index to AITP_NO_UNIT, while the grid cell is filled in both
// cases.
int16_t AITP_CracksCall(int16_t player, int16_t *grid_x, int16_t *grid_y)
{
    Best best{0};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Ground_Bound(bu) || bu.owner_idx == player || !Visible(bu)) continue;
        int32_t value = Effective_Battle_Unit_Strength(&bu);
        if (Attacks_Walled_City(player) && bu.Grid_X >= 5 && bu.Grid_X <= 7 && bu.Grid_Y >= 11 && bu.Grid_Y <= 13 &&
            Section_Standing(bu.Grid_X, bu.Grid_Y)) {
            // An enemy standing on an intact wall section is worth more, since the same cell is
            // also part of the wall.
            value += 30;
        }
        best.Offer(value, i);
    }
    if (best.unit >= 0) {
        *grid_x = battle_units[best.unit].Grid_X, *grid_y = battle_units[best.unit].Grid_Y;
        return best.unit;
    }
    return Wall_Target(player, grid_x, grid_y);
}

int16_t AITP_RecallHero(int16_t player)
{
    if (player < 0 || player >= NUM_FORTRESSES) return AITP_NONE;
    const Fortress_Record &home = _FORTRESSES[player];
    // A battle at the player's own fortress leaves nowhere to recall the hero to.
    if (home.wx == _combat_wx && home.wy == _combat_wy && home.wp == _combat_wp) return AITP_NONE;
    Best best{0};
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Counts(bu) || bu.owner_idx != player || !Is_Hero(bu)) continue;
        const int32_t strength = Effective_Battle_Unit_Strength(&bu);
        // Each product is a 16-bit quantity, held there rather than wrapped.
        int32_t whole = (int32_t)bu.Max_Figures * bu.Hits;
        int32_t left = (int32_t)bu.Cur_Figures * bu.Hits - bu.Front_Figure_Damage;
        if (whole > 32767) whole = 32767;
        if (left > 32767) left = 32767;
        // Multiplies before dividing to keep precision: strength 60 with 4 of 10 hits left scores
        // 150, so a strong hero close to death comes first. The zero test guards the division.
        best.Offer(left == 0 ? strength : strength * whole / left, i);
    }
    return best.unit;
}
