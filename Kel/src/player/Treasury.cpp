#include "player/Treasury.h"

#include "world/ALLOC.h"
#include "world/Player_Record.h"

namespace {

// The cap only stops gains: a reserve above it (set elsewhere) keeps what it has and loses normally.
void Treasury_Add(int16_t &reserve, int32_t amount)
{
    int32_t value = reserve;
    if (value < RESERVE_CAP) {
        value = (RESERVE_CAP - value < amount) ? RESERVE_CAP : value + amount;
    } else {
        value = amount > 0 ? RESERVE_CAP : value + amount;
    }
    reserve = (int16_t)(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

}  // namespace

void Player_Add_Gold(int16_t player_idx, int32_t amount)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return;
    }
    Treasury_Add(_players[player_idx].gold_reserve, amount);
}

void Player_Add_Mana(int16_t player_idx, int32_t amount)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return;
    }
    Treasury_Add(_players[player_idx].mana_reserve, amount);
}
