/*
 * Scores how well a unit fights by adding the worth of its hits, its ranged attack counted twice
 * and its melee attack. One entry point takes the plain figures of a unit type, the other a unit
 * loaded as a battle record; both use the same three Get_Effective functions. Attack worths start
 * in Strength_Base, are raised by Flag_Worth and are cut to 16 bits last. The remaining functions
 * walk the unit or fortress tables for average cost, sight range and living players.
 */
#include "player/Unit_Strength.h"

#include <initializer_list>

#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Battle_Unit.h"
#include "world/Saturate.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int RANGED_MISSILE_OR_MAGIC_TENS = 4;
constexpr int RANGED_MAGIC_END = 40;
constexpr int RANGED_SPECIAL_FIRST = 100;

// Below kind 100 the ranged strength is withheld and the kind passed as -1, so the melee worth
// gets neither the thrown nor the gaze additions.
int16_t Melee_Term(int16_t melee, int16_t ranged, int16_t figures, int16_t flags, int16_t kind)
{
    if (kind < RANGED_SPECIAL_FIRST) {
        return Get_Effective_Melee_Strength(melee, 0, figures, flags, -1);
    }
    return Get_Effective_Melee_Strength(melee, ranged, figures, flags, kind);
}

// The null test makes the living-player counts 0 while there is no fortress table.
bool Fortress_Alive(int player_idx) { return _FORTRESSES != nullptr && _FORTRESSES[player_idx].active == 1; }

// The worth of a strength from its figures: 1 to 3 weigh less than their value, 4 on grow linearly.
int32_t Strength_Base(int32_t strength, int32_t figures)
{
    // For 6 figures, strengths 1 to 4 give 34, 80, 160 and 240. Strength 0 would come out
    // negative, so both callers return 0 before getting here.
    const int32_t v = 40 * figures;
    switch (strength) {
    case 1: return v / 7;
    case 2: return v / 3;
    case 3: return v * 2 / 3;
    default: return 20 * figures * (strength - 2);
    }
}

// The flag modifiers; a flag word that is negative as a signed value changes nothing.
int32_t Flag_Worth(int32_t v, int32_t figures, int16_t flags, bool melee)
{
    if (flags <= 0) {
        return v;
    }
    // Destruction hides armor piercing; the two never multiply together. The order of steps
    // matters, as later factors also raise the earlier additions: 240 from 6 figures with
    // destruction, life steal and stoning touch gives 480, 840, then 4200.
    if (flags & UAF_DESTRUCTION) {
        v *= 2;
    } else if (flags & UAF_ARMOR_PIERCING) {
        v = v * 5 / 4;
    }
    for (uint16_t bit : {UAF_LIFE_STEAL, UAF_AUTOMATIC_DAMAGE, UAF_ILLUSION, UAF_DEATH_TOUCH, UAF_POWER_DRAIN}) {
        if (flags & bit) {
            v += 60 * figures;
        }
    }
    if (flags & UAF_STONING_TOUCH) {
        v *= 5;
    }
    if (melee && (flags & UAF_POISON)) {
        v = v * 5 / 4;
    }
    if (flags & UAF_ELDRITCH_WEAPON) {
        v = v * 5 / 4;
    }
    return v;
}

}  // namespace

int16_t Effective_Unit_Type_Strength(int16_t unit_type)
{
    if (unit_type < 0 || unit_type >= NUM_UNIT_TYPES) {
        return 0;
    }
    const Unit_Type_Record &type = _unit_type_table[unit_type];
    int16_t kind = type.Ranged_Type;
    int32_t score = Get_Effective_Hits((int16_t)(type.Hits * type.Figures), type.Defense);
    // Whole tens are compared, so kind 39 still adds a ranged worth and kind 40 does not.
    if (kind / 10 < RANGED_MISSILE_OR_MAGIC_TENS) {
        score += 2 * Get_Effective_Ranged_Strength(type.Ranged, type.Figures, (int16_t)type.Attack_Flags);
    }
    score += Melee_Term(type.Melee, type.Ranged, type.Figures, (int16_t)type.Attack_Flags, kind);
    return Saturate_I16(score);
}

int16_t Effective_Unit_Strength(int16_t unit_idx)
{
    if (unit_idx < 0 || unit_idx >= _units || unit_idx >= UNIT_TABLE_CAPACITY) {
        return 0;
    }
    // Uses the shared global_battle_unit as its work space, so a caller must not count on what
    // that record held before.
    Battle_Unit_Record *bu = global_battle_unit;
    Load_Battle_Unit(unit_idx, bu);
    // The cast makes a stored 255 read as -1, which the test below excludes from the ranged worth.
    int16_t kind = (int8_t)bu->Ranged_Type;
    // Damage lowers only the hit total. The attacks below are still counted with Max_Figures, so a
    // wounded unit keeps its full attack worth.
    int16_t hits = Saturate_I16(bu->Hits * bu->Max_Figures - bu->Damage);
    int32_t score = Get_Effective_Hits(hits, bu->Defense);
    if (kind != -1 && kind < RANGED_MAGIC_END) {
        score += 2 * Get_Effective_Ranged_Strength(bu->Ranged, bu->Max_Figures,
                                                   (int16_t)(bu->Attack_Flags | bu->Item_Ranged_Attack_Flags));
    }
    score += Melee_Term(bu->Melee, bu->Ranged, bu->Max_Figures,
                        (int16_t)(bu->Attack_Flags | bu->Item_Melee_Attack_Flags), kind);
    return Saturate_I16(score);
}

void AI_Calculate_Average_Unit_Cost(void)
{
    int32_t sums[NUM_PLAYERS] = {};
    int32_t counts[NUM_PLAYERS] = {};
    for (int unit_idx = 0; unit_idx < _units && unit_idx < UNIT_TABLE_CAPACITY; unit_idx++) {
        const Unit_Record &unit = _UNITS[unit_idx];
        // Limiting owners to 1 to 4 skips the human and also keeps the indexes into sums and
        // counts in range.
        if (unit.owner_idx < 1 || unit.owner_idx > 4 || unit.type >= NUM_UNIT_TYPES) {
            continue;
        }
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        // Types that found outposts, meld, build or carry others are left out, so their cost does
        // not shift the average.
        if ((type.Abilities & (UA_CREATEOUTPOST | UA_MELD)) || type.Construction != 0 || type.Transport != 0) {
            continue;
        }
        sums[unit.owner_idx] += type.cost;
        counts[unit.owner_idx]++;
    }
    for (int player_idx = 1; player_idx < NUM_PLAYERS; player_idx++) {
        // Avoids dividing by zero. The average is rounded down: costs of 60, 75 and 80 give 71.
        if (counts[player_idx] > 0) {
            _players[player_idx].average_unit_cost = Saturate_I16(sums[player_idx] / counts[player_idx]);
        }
    }
}

int16_t Player_Units_Max_Range(int16_t player_idx, int16_t wx, int16_t wy, int16_t wp)
{
    int16_t range = 1;
    for (int unit_idx = 0; unit_idx < _units && unit_idx < UNIT_TABLE_CAPACITY; unit_idx++) {
        const Unit_Record &unit = _UNITS[unit_idx];
        if (unit.owner_idx != player_idx || unit.wx != wx || unit.wy != wy) {
            continue;
        }
        // A unit in a tower counts whichever plane was asked for.
        if ((unit.wp == wp || unit.in_tower == UNIT_IN_TOWER) && unit.Sight_Range > range) {
            range = unit.Sight_Range;
        }
    }
    return range;
}

int16_t N_Living_Players(void)
{
    int16_t count = 0;
    for (int player_idx = 0; player_idx < _num_players && player_idx < NUM_PLAYERS; player_idx++) {
        if (Fortress_Alive(player_idx)) {
            count++;
        }
    }
    return count;
}

int16_t N_Living_Human_Players(void) { return Fortress_Alive(0) ? 1 : 0; }

int16_t Get_Effective_Hits(int16_t hits, int16_t defence)
{
    // Defence weighs little up to 3 and then grows with its square, the half rounded down before
    // multiplying. With 8 hits v is 24, and defences 0, 3, 4, 5 and 6 give 12, 19, 48, 96 and 192.
    const int32_t v = 3 * (int32_t)hits;
    switch (defence) {
    case 0: return Saturate_I16(v / 2);
    case 1: return Saturate_I16(v * 3 / 5);
    case 2: return Saturate_I16(v * 7 / 10);
    case 3: return Saturate_I16(v * 4 / 5);
    default:
        if (defence < 0) {
            return Saturate_I16(v);
        }
        return Saturate_I16(v * ((int32_t)(defence - 2) * (defence - 2) / 2));
    }
}

int16_t Get_Effective_Ranged_Strength(int16_t ranged, int16_t figures, int16_t flags)
{
    if (ranged == 0) {
        return 0;
    }
    return Saturate_I16(Flag_Worth(Strength_Base(ranged, figures), figures, flags, false));
}

int16_t Get_Effective_Melee_Strength(int16_t melee, int16_t thrown, int16_t figures, int16_t flags, int16_t ranged_kind)
{
    // Without a melee strength the result is 0, whatever thrown or ranged_kind hold.
    if (melee == 0) {
        return 0;
    }
    int32_t v = Strength_Base(melee, figures);
    // A thrown point weighs half as much again as a melee point and is added before the flags,
    // which therefore raise it too. Melee 4 with thrown 3 and 2 figures gives 80 + 80 = 160.
    if (thrown >= 4) {
        v += 30 * (int32_t)figures * (thrown - 2);
    } else if (thrown == 3) {
        v += 60 * (int32_t)figures * 2 / 3;
    } else if (thrown == 2) {
        v += 60 * (int32_t)figures / 3;
    } else if (thrown == 1) {
        v += 60 * (int32_t)figures / 7;
    }
    v = Flag_Worth(v, figures, flags, true);
    // Added after Flag_Worth, so these bonuses are flat: neither the flags nor the number of
    // figures changes them.
    if (ranged_kind >= rk_Stoning_Gaze) {
        v += 300;
    }
    if (ranged_kind == rk_Doom_Gaze) {
        v += 900;
    }
    return Saturate_I16(v);
}
