// Each wizard's gold and mana reserves: every gain and loss that is not an income of the turn goes
// through these adders.
#pragma once

#include <cstdint>

// Add a signed amount; never above RESERVE_CAP by a gain, never below -32,768.
void Player_Add_Gold(int16_t player_idx, int32_t amount);
void Player_Add_Mana(int16_t player_idx, int32_t amount);
