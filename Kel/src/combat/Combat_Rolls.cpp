/*
 * Answers the questions an attack asks of the battle records: how many points land or are blocked,
 * what defence applies, whether a shot is allowed and whether one side is gone. The functions keep
 * no state of their own; they read the battle units, the overland units, the battlefield and the
 * spell table. The two rolls advance the random generator once per point.
 */
#include "combat/Combat_Rolls.h"

#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

// The combat summoning spells whose parameter names the unit type they conjure.
constexpr int16_t SUMMONING_SPELLS[] = {spl_Nature_Rare_10, spl_Sorcery_Common_5, spl_Sorcery_Uncommon_10,
                                        spl_Sorcery_Rare_6, spl_Chaos_Common_10};

}  // namespace

// With to-hit 0 the draws 8, 9 and 10 hit; at -3 the threshold is 11 and only the rule for 10
// still hits. Zero or negative points give 0.
int16_t Combat_Roll_Damage_Dealt(int16_t points, int16_t to_hit)
{
    int16_t hits = 0;
    for (int i = 0; i < points; i++) {
        const int16_t draw = RANDOM(10);
        if (draw >= 8 - to_hit || draw == 10) {
            hits++;
        }
    }
    return hits;
}

// There is no sure block: at to-block -3 the threshold is 11 and nothing is blocked.
int16_t Combat_Roll_Damage_Blocked(int16_t points, int16_t to_block)
{
    int16_t blocks = 0;
    for (int i = 0; i < points; i++) {
        if (RANDOM(10) >= 8 - to_block) {
            blocks++;
        }
    }
    return blocks;
}

int16_t Battle_Unit_Defense_Special(const Battle_Unit_Record *bu, int16_t magical, uint16_t immunity_bits,
                                    uint16_t attack_flags, int16_t realm)
{
    const uint32_t enchantments = Battle_Unit_Enchantments(bu);
    int32_t defense = bu->Defense;
    int mode = 0;  // 1 weapon immunity, 2 immune
    if ((immunity_bits & UI_ILLUSIONS_IMMUNITY) && (bu->Attribs_1 & UI_ILLUSIONS_IMMUNITY)) {
        immunity_bits &= (uint16_t)~UI_ILLUSIONS_IMMUNITY;
    }
    // The unit's own immunity has cleared the bit above; if it is still set, the attack ignores
    // all defence.
    if (immunity_bits & UI_ILLUSIONS_IMMUNITY) {
        return 0;
    }
    if ((bu->Abilities & UA_LARGESHIELD) && magical != 0) {
        defense += 2;
    }
    if ((immunity_bits & bu->Attribs_1) && magical != 0) {
        mode = 2;
    }
    // The order of these tests matters: weapon immunity replaces a full immunity found just above,
    // and the later tests can restore it.
    if (immunity_bits & bu->Attribs_1 & UI_WEAPON_IMMUNITY) {
        mode = 1;
    }
    if ((bu->Attribs_1 & UI_MAGIC_IMMUNITY) && realm >= 0 && magical != 0) {
        mode = 2;
    }
    if (realm == REALM_CHAOS || realm == REALM_DEATH) {
        if (enchantments & UE_BLESS) {
            defense += 3;
        }
        uint32_t own = bu->Combat_Enchantments;
        if (bu->unit_idx >= 0 && bu->unit_idx < _units) {
            own |= _UNITS[bu->unit_idx].enchantments;
        }
        if ((own & UE_RIGHTEOUSNESS) && magical != 0) {
            mode = 2;
        }
    }
    if ((realm == REALM_CHAOS || realm == REALM_NATURE) && magical != 0) {
        // The two do not add up: a unit with both gains 10, not 13.
        if (enchantments & UE_ELEMENTALARMOR) {
            defense += 10;
        } else if (enchantments & UE_RESISTELEMENTS) {
            defense += 3;
        }
    }
    // Halving follows the bonuses but precedes the weapon-immunity floor: defence 5 and 2 for a
    // shield become 3, then 10.
    if (attack_flags & UAF_ARMOR_PIERCING) {
        defense /= 2;
    }
    if (mode == 1 && defense < 10) {
        defense = 10;
    }
    if (mode == 2) {
        return DEFENSE_IMMUNE;
    }
    return (int16_t)(defense > 32767 ? 32767 : defense);
}

int16_t Eliminated_Opponent(void)
{
    int attackers = 0;
    int defenders = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status != bus_Fighting) {
            continue;
        }
        // A unit in confusion state 2 counts for the other side.
        const bool swapped = bu.Confusion_State == 2;
        if ((bu.owner_idx == _combat_attacker_player && !swapped) ||
            (bu.owner_idx == _combat_defender_player && swapped)) {
            attackers++;
        } else if ((bu.owner_idx == _combat_defender_player && !swapped) ||
                   (bu.owner_idx == _combat_attacker_player && swapped)) {
            defenders++;
        }
    }
    // Attackers are tested first, so the defender wins when neither side has a unit left.
    if (attackers == 0) {
        return _combat_defender_player;
    }
    if (defenders == 0) {
        return _combat_attacker_player;
    }
    return -1;
}

int16_t Battle_Unit_Is_Summoned_Creature(const Battle_Unit_Record *bu)
{
    if (bu->unit_idx < 0 || bu->unit_idx >= _units) {
        return 0;
    }
    const int16_t type = _UNITS[bu->unit_idx].type;
    // This type is tested apart from the spell table, so it counts even when the table is not
    // loaded.
    if (type == ut_Demon) {
        return 1;
    }
    if (spell_data_table == nullptr) {
        return 0;
    }
    for (int16_t spell : SUMMONING_SPELLS) {
        if (spell_data_table[spell].Param_Words[0] == type) {
            return 1;
        }
    }
    return 0;
}

int16_t Check_Attack_Ranged(const Battle_Unit_Record *attacker, const Battle_Unit_Record *target)
{
    const uint32_t attacker_enchantments = Battle_Unit_Enchantments(attacker);
    const uint32_t target_enchantments = Battle_Unit_Enchantments(target);
    const bool true_sight = (attacker_enchantments & UE_TRUESIGHT) != 0;
    int16_t result = 0;
    if (!true_sight && !(attacker->Attribs_1 & UI_ILLUSIONS_IMMUNITY)) {
        if ((target_enchantments & UE_INVISIBILITY) || (target->Abilities & UA_INVISIBILITY)) {
            result = 1;
        }
    }
    // Only true sight sees past the darkness; immunity to illusions helps against invisibility
    // alone. When both apply, 2 replaces 1.
    if (battlefield->wall_of_darkness == 1 && !true_sight && Battle_Unit_Is_Within_City(target) == 1 &&
        Battle_Unit_Is_Within_City(attacker) == 0) {
        result = 2;
    }
    return result;
}
