/*
 * Decides which units on a sailable square stay afloat. A unit without transport capacity stays if
 * it crosses water, flies or wind walks itself, or if another unit in its owner's army there
 * carries or wind walks; otherwise it is dismissed. The dependants query looks from the other side
 * and lists the units that rely on a given wind walker.
 */
#include "world/Water_Carrying.h"

#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Movement_Modes.h"
#include "world/Square_Queries.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

int Type_Transport(int16_t unit_idx)
{
    uint8_t type = _UNITS[unit_idx].type;
    // A type number past the table counts as capacity 0, so such a unit carries nobody.
    return type < NUM_UNIT_TYPES ? _unit_type_table[type].Transport : 0;
}

}  // namespace

bool Water_Unit_Alive(int16_t unit_idx)
{
    // The pointer and range tests must come before the record is read. A slot with a negative
    // owner counts as not alive.
    return _UNITS != nullptr && unit_idx >= 0 && unit_idx < UNIT_TABLE_CAPACITY && _UNITS[unit_idx].owner_idx >= 0 &&
           _UNITS[unit_idx].owner_idx < NUM_PLAYERS;
}

void Gather_Square_Army(int16_t unit_idx, Square_Army *army)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    Player_Army_At_Square(unit.wx, unit.wy, unit.wp, unit.owner_idx, &army->count, army->list);
    if (army->count > ARMY_LIST_STACK_MAX) army->count = ARMY_LIST_STACK_MAX;
}

bool Other_Has_Transport(int16_t unit_idx, const Square_Army &army)
{
    for (int i = 0; i < army.count; ++i) {
        if (army.list[i] != unit_idx && Type_Transport(army.list[i]) > 0) return true;
    }
    return false;
}

bool Other_Has_Wind_Walking(int16_t unit_idx, const Square_Army &army)
{
    for (int i = 0; i < army.count; ++i) {
        if (army.list[i] != unit_idx &&
            (Unit_Has_WindWalking(army.list[i]) || Unit_Has_WindWalkingItem(army.list[i]))) {
            return true;
        }
    }
    return false;
}

bool Crosses_Water_Or_Flies(int16_t unit_idx)
{
    return Unit_Has_AirTravel(unit_idx) || Unit_Has_AirTravel_Item(unit_idx) || Unit_Has_WaterTravel(unit_idx) ||
           Unit_Has_WaterTravel_Item(unit_idx);
}

bool On_Water(int16_t unit_idx)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    // A unit with transport capacity does not count as on water even at sea, so a ship never gets
    // dependants below.
    return Square_Is_Sailable(unit.wx, unit.wy, unit.wp) && Type_Transport(unit_idx) == 0;
}

void IDK_Drown_Units(int16_t unit_idx)
{
    if (!Water_Unit_Alive(unit_idx)) return;
    const Unit_Record &unit = _UNITS[unit_idx];
    if (!Square_Is_Sailable(unit.wx, unit.wy, unit.wp) || Type_Transport(unit_idx) > 0) return;
    Square_Army army;
    Gather_Square_Army(unit_idx, &army);
    // Capacity is only tested for being above zero: one Trireme (capacity 2) keeps every Spearmen
    // unit in the army afloat, whatever their number.
    if (Other_Has_Transport(unit_idx, army) || Other_Has_Wind_Walking(unit_idx, army)) return;
    if (Unit_Has_WindWalking(unit_idx) || Unit_Has_WindWalkingItem(unit_idx)) return;
    if (Crosses_Water_Or_Flies(unit_idx)) return;
    Dismiss_Unit(unit_idx);
}

void UNIT_GetDependants__WIP(int16_t unit_idx, int16_t *count, int16_t *list)
{
    *count = 0;
    if (!Water_Unit_Alive(unit_idx)) return;
    if (!Unit_Has_WindWalking(unit_idx) && !Unit_Has_WindWalkingItem(unit_idx)) return;
    if (!On_Water(unit_idx)) return;
    Square_Army army;
    Gather_Square_Army(unit_idx, &army);
    // A second wind walker would still hold the army up, so nobody depends on this one and the
    // count stays 0.
    if (Other_Has_Wind_Walking(unit_idx, army)) return;
    for (int i = 0; i < army.count; ++i) {
        // The caller's list needs room for ARMY_LIST_STACK_MAX entries, the most the gathered army
        // can hold.
        if (!Crosses_Water_Or_Flies(army.list[i])) list[(*count)++] = army.list[i];
    }
}
