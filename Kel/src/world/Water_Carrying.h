// Who keeps a unit on the water: a transport or a wind walker in its stack, or its own flight,
// swimming or sailing. Used when an enchantment is switched off, a carrier is disbanded and a unit
// is left on the water.
#pragma once

#include <cstdint>

#include "world/Unit_Death.h"  // ARMY_AT_SQUARE_MAX

// The unit's owner's units on its square; only the first 9 (one stack) count as carried.
struct Square_Army {
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
};

// A unit of the table owned by a player.
bool Water_Unit_Alive(int16_t unit_idx);
void Gather_Square_Army(int16_t unit_idx, Square_Army *army);
// Another unit of the army is a transport, or walks on the wind.
bool Other_Has_Transport(int16_t unit_idx, const Square_Army &army);
bool Other_Has_Wind_Walking(int16_t unit_idx, const Square_Army &army);
// The unit flies or crosses water by itself (own ability or item).
bool Crosses_Water_Or_Flies(int16_t unit_idx);
// The unit stands on a sailable square and is no transport.
bool On_Water(int16_t unit_idx);

// Removes the unit when nothing keeps it on the water it stands on.
void IDK_Drown_Units(int16_t unit_idx);
// The units that stay on the water only through this unit's wind walking; the list holds 9.
void UNIT_GetDependants__WIP(int16_t unit_idx, int16_t *count, int16_t *list);
