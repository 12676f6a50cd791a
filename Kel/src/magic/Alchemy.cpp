/*
 * Works out how much of a gold or mana reserve a bar position takes, then moves that amount to the
 * other reserve at the wizard's rate.
 */
#include "magic/Alchemy.h"

#include "player/Treasury.h"
#include "world/Player_Record.h"

int16_t m_alchemy_conversion_direction = ALCHEMY_FIRST_DIRECTION;

int16_t Alchemy_Amount(int16_t source, int16_t bar)
{
    if (source <= 0 || bar <= ALCHEMY_BAR_START) return 0;
    if (bar > ALCHEMY_BAR_END) bar = ALCHEMY_BAR_END;
    int32_t divisor = source >= 1000 ? (int32_t)source * 50 / 999 : 50;
    // With 200 in reserve and the bar at 28 this is 200 x 25 / 50 = 100. From 1000 up the divisor
    // grows with the reserve, so 1500 gives 1500 x 25 / 75 = 500.
    int32_t amount = (int32_t)source * (bar - ALCHEMY_BAR_START) / divisor;
    if (amount > source) amount = source;
    return (int16_t)(amount > ALCHEMY_AMOUNT_MAX ? ALCHEMY_AMOUNT_MAX : amount);
}

int16_t Alchemy_Divisor(int16_t player_idx) { return _players[player_idx].retorts[rtr_Alchemy] != 0 ? 1 : 2; }

void Alchemy_Convert(int16_t player_idx, int16_t direction, int16_t amount)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || amount <= 0) return;
    Player_Record &wizard = _players[player_idx];
    // Whole division drops the remainder: 101 at divisor 2 gains 50.
    int16_t gained = (int16_t)(amount / Alchemy_Divisor(player_idx));
    if (direction == 1) {
        if (amount > wizard.gold_reserve) return;
        wizard.gold_reserve = (int16_t)(wizard.gold_reserve - amount);
        Player_Add_Mana(player_idx, gained);
    } else {
        if (amount > wizard.mana_reserve) return;
        Player_Add_Gold(player_idx, gained);
        wizard.mana_reserve = (int16_t)(wizard.mana_reserve - amount);
    }
}
