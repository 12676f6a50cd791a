/*
 * Weighs a battle unit's present fighting worth, answers whether it shoots or flies, and rolls its
 * resistance to magic. The functions read the unit record and change nothing in it.
 * Combat_Resistance_Check relies on Combat_Effective_Resistance, which gathers the bonuses afresh
 * on each call, so a changed enchantment or curse needs no separate update here.
 */
#include "combat/Battle_Unit_Scores.h"

#include <initializer_list>

#include "combat/Combat_Tables.h"
#include "player/Unit_Strength.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int32_t WORTH_MAX = 32767;

int16_t Saturate(int32_t value) { return (int16_t)(value > WORTH_MAX ? WORTH_MAX : value < -32768 ? -32768 : value); }

}  // namespace

int16_t Effective_Battle_Unit_Strength(const Battle_Unit_Record *bu)
{
    const int16_t kind = Battle_Unit_Ranged_Kind(bu);
    const bool special = kind >= rk_Thrown;
    // A kind from rk_Thrown up is weighed together with the melee attack; for other kinds 0 and -1
    // stand in its place.
    int32_t total =
        Get_Effective_Melee_Strength(bu->Melee, special ? bu->Ranged : 0, bu->Cur_Figures,
                                     (int16_t)(bu->Attack_Flags | bu->Item_Melee_Attack_Flags), special ? kind : -1);
    // Counts the hits left in the whole unit: 4 figures of 5 hits with 3 damage on the front one
    // give 17.
    total += Get_Effective_Hits((int16_t)(bu->Hits * bu->Cur_Figures - bu->Front_Figure_Damage), bu->Defense);
    if (Battle_Unit_Has_Ranged_Attack(bu)) {
        total += Get_Effective_Ranged_Strength(bu->Ranged, bu->Cur_Figures,
                                               (int16_t)(bu->Attack_Flags | bu->Item_Ranged_Attack_Flags));
    }
    return Saturate(total);
}

int16_t Battle_Unit_Has_Ranged_Attack(const Battle_Unit_Record *bu)
{
    const int16_t kind = Battle_Unit_Ranged_Kind(bu);
    return (kind >= 1 && kind <= 99) ? 1 : 0;
}

int16_t Battle_Unit_Is_Airborne(const Battle_Unit_Record *bu)
{
    if (bu->Curses & (BUC_WEB | BUC_BLACK_SLEEP)) {
        return 0;
    }
    return (bu->Move_Flags & MV_FLYING) ? 1 : 0;
}

int16_t Battle_Unit_Has_Flight(const Battle_Unit_Record *bu)
{
    // Tested first, so being held down overrides every source of flight below.
    if (bu->Curses & (BUC_WEB | BUC_BLACK_SLEEP)) {
        return 0;
    }
    if (Battle_Unit_Enchantments(bu) & (UE_WINDWALKING | UE_FLIGHT)) {
        return 1;
    }
    if (bu->Move_Flags & MV_FLYING) {
        return 1;
    }
    // The unit type's own flag counts even when the battle record's Move_Flags lacks it;
    // Battle_Unit_Is_Airborne does not look there.
    if (bu->unit_idx >= 0 && bu->unit_idx < _units &&
        (_unit_type_table[_UNITS[bu->unit_idx].type].Move_Flags & MV_FLYING)) {
        return 1;
    }
    return 0;
}

int16_t Combat_Effective_Resistance(int16_t realm, const Battle_Unit_Record *bu)
{
    int32_t resistance = bu->Resist;
    const uint32_t enchantments = Battle_Unit_Enchantments(bu);
    const bool chaos_or_death = realm == REALM_CHAOS || realm == REALM_DEATH;
    if (bu->unit_idx >= 0 && bu->unit_idx < _units) {
        const Unit_Record &unit = _UNITS[bu->unit_idx];
        const int owner = unit.owner_idx;
        // The unit type indexes _HEROES2, so it must be a hero type before the table is read.
        if (unit.Hero_Slot >= 0 && owner >= 0 && owner < NUM_PLAYERS && unit.type < NUM_HERO_TYPES &&
            (_HEROES2[owner][unit.type].abilities & hab_Charmed)) {
            resistance += 30;
        }
    }
    if ((bu->Attribs_1 & UI_MAGIC_IMMUNITY) && realm >= 0) {
        resistance += 30;
    }
    if ((enchantments & UE_RIGHTEOUSNESS) && chaos_or_death) {
        resistance += 30;
    }
    if (realm == REALM_CHAOS || realm == REALM_NATURE) {
        // Elemental Armor replaces Resist Elements, while the other bonuses add up: 6 against
        // chaos with Elemental Armor, Bless and Resist Magic becomes 6 + 10 + 3 + 5 = 24.
        resistance += (enchantments & UE_ELEMENTALARMOR) ? 10 : (enchantments & UE_RESISTELEMENTS) ? 3 : 0;
    }
    if ((enchantments & UE_BLESS) && chaos_or_death) {
        resistance += 3;
    }
    if ((enchantments & UE_RESISTMAGIC) && realm >= 0) {
        resistance += 5;
    }
    return Saturate(resistance);
}

int16_t Combat_Resistance_Check(int16_t modifier, int16_t realm, const Battle_Unit_Record *bu)
{
    // A negative modifier makes resisting harder: 4 with -2 is 2, so a draw of 7 fails by 5. At 10
    // or more no draw can fail.
    const int32_t resistance = Combat_Effective_Resistance(realm, bu) + modifier;
    const int32_t draw = RANDOM(10);
    return (int16_t)(draw <= resistance ? 0 : draw - resistance);
}
