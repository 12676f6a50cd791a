/*
 * Turns experience into a level and adds the owner's bonuses. Unit_Level_Type_Bound splits the
 * types: those below it have a level computed from XP, the others keep the Level byte of their
 * record. Calc_Unit_Level builds on Unit_Base_Level, and both may write to the unit, capping XP or
 * clearing Heroism, so neither is a pure query.
 */
#include "world/Unit_Levels.h"
#include "world/Record_Indices.h"

#include "STU_Log.h"
#include "world/ALLOC.h"
#include "world/LOADER.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t DEFAULT_LEVEL_BOUND = NUM_SUMMONED_TYPE_FIRST;
constexpr int NORMAL_UNIT_TOP_LEVEL = 3;
constexpr int HERO_TOP_LEVEL = 8;

bool m_bound_warned = false;

}  // namespace

int16_t Unit_Level_Type_Bound(void)
{
    // A null table gives 0, which fails the range check and selects the default.
    int16_t bound = spell_data_table != nullptr ? spell_data_table[spl_Arcane_1].Param_Words[0] : 0;
    if (bound >= 1 && bound <= NUM_UNIT_TYPES) {
        return bound;
    }
    if (!m_bound_warned) {
        m_bound_warned = true;
        STU_LOG(SEV_WARN, LC_GENERAL, "Unit levels: the spell table's level bound %d is outside 1..%d; using %d", bound,
                NUM_UNIT_TYPES, DEFAULT_LEVEL_BOUND);
    }
    return DEFAULT_LEVEL_BOUND;
}

int16_t Unit_Base_Level(int16_t unit_idx)
{
    if (!Unit_Slot_Valid(unit_idx)) {
        return 0;
    }
    Unit_Record &unit = _UNITS[unit_idx];
    if (unit.type >= Unit_Level_Type_Bound()) {
        return unit.Level;
    }
    bool hero = unit.type < NUM_HERO_TYPES;
    int top = hero ? HERO_TOP_LEVEL : NORMAL_UNIT_TOP_LEVEL;
    if (unit.XP > TBL_Experience[top]) {
        unit.XP = TBL_Experience[top];
    }
    int level = 0;
    while (level < top && unit.XP >= TBL_Experience[level + 1]) {
        level++;
    }
    return (int16_t)level;
}

int16_t Calc_Unit_Level(int16_t unit_idx)
{
    if (!Unit_Slot_Valid(unit_idx)) {
        return 0;
    }
    Unit_Record &unit = _UNITS[unit_idx];
    if (unit.type >= Unit_Level_Type_Bound()) {
        return unit.Level;
    }
    int level = Unit_Base_Level(unit_idx);
    if (level >= 3) {
        unit.enchantments &= ~(uint32_t)UE_HEROISM;
    }
    // Heroism raises the level to 3 before the bonuses, so they add to it: base level 1 with
    // Heroism, Warlord and Crusade gives 3 + 1 + 1 = 5.
    if ((unit.enchantments & UE_HEROISM) && level < 3) {
        level = 3;
    }
    if (unit.owner_idx >= 0 && unit.owner_idx < NUM_PLAYERS) {
        const Player_Record &owner = _players[unit.owner_idx];
        if (owner.retorts[rtr_Warlord]) {
            level++;
        }
        if (owner.Globals[ge_Crusade] && unit.type < NUM_SUMMONED_TYPE_FIRST && !(unit.mutations & UM_UNDEAD)) {
            level++;
        }
    }
    // A hero at 8 with Warlord reaches 9 and is brought back to 8.
    if (level > HERO_TOP_LEVEL) {
        level = HERO_TOP_LEVEL;
    }
    return (int16_t)level;
}
