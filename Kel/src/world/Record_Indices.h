// Whether an index names a record of the world's tables. A slot is any row the table was carved
// with; a live record is one of the rows in use (below the table's count). Callers check before
// they index, so a bad index from a saved game or a stale list is passed over, never read.
#pragma once

#include <cstdint>

#include "world/ALLOC.h"

// The wizards playing: _num_players held to 0..NEUTRAL_PLAYER_IDX, as a saved game must have it
// (the neutral player's record, the last, is never a wizard's).
inline int16_t Wizard_Count(void)
{
    return (int16_t)(_num_players < 0 ? 0 : _num_players > NEUTRAL_PLAYER_IDX ? NEUTRAL_PLAYER_IDX : _num_players);
}

// One of the six player records, the neutral player's included.
inline bool Player_Index_Valid(int player_idx) { return player_idx >= 0 && player_idx < NUM_PLAYERS; }

// A wizard playing this game.
inline bool Wizard_Index_Valid(int player_idx) { return player_idx >= 0 && player_idx < Wizard_Count(); }

inline bool City_Slot_Valid(int city_idx) { return _CITIES != nullptr && city_idx >= 0 && city_idx < NUM_CITIES; }

inline bool City_Index_Live(int city_idx) { return City_Slot_Valid(city_idx) && city_idx < _cities; }

inline bool Unit_Slot_Valid(int unit_idx)
{
    return _UNITS != nullptr && unit_idx >= 0 && unit_idx < UNIT_TABLE_CAPACITY;
}

inline bool Unit_Index_Live(int unit_idx) { return Unit_Slot_Valid(unit_idx) && unit_idx < _units; }
