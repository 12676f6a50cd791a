/*
 * Weighs a dispel's strength against an enchantment's difficulty and rolls the outcome. The
 * difficulty comes from the cost and the owner's retorts, and the caller passes it on to the
 * chance or the roll.
 */
#include "world/Dispel_Rules.h"

#include "random.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

}  // namespace

int16_t Calculate_Dispel_Difficulty(int32_t cost, int16_t owner, int16_t realm)
{
    int32_t difficulty = cost;
    if (owner >= 0 && owner < NUM_PLAYERS) {
        const Player_Record &wizard = _players[owner];
        int32_t multiplier = 1;
        if ((realm == REALM_NATURE && wizard.retorts[rtr_Nature_Mastery] != 0) ||
            (realm == REALM_SORCERY && wizard.retorts[rtr_Sorcery_Mastery] != 0) ||
            (realm == REALM_CHAOS && wizard.retorts[rtr_Chaos_Mastery] != 0)) {
            multiplier++;
        }
        // Both bonuses add up: a cost of 200 becomes 400 with one of them and 600 with both.
        if (wizard.retorts[rtr_Archmage] != 0) multiplier++;
        difficulty = cost * multiplier;
    }
    if (difficulty < 0) difficulty = 0;
    if (difficulty > INT16_MAX) difficulty = INT16_MAX;
    return (int16_t)difficulty;
}

int16_t Dispel_Chance(int32_t strength, int32_t difficulty)
{
    if (strength < 0) strength = 0;
    if (difficulty < 0) difficulty = 0;
    int32_t divisor = strength + difficulty;
    if (divisor < 1) divisor = 1;
    // Strength 100 against difficulty 400 gives 25000 / 500 = 50, one roll in five. The 64-bit
    // product keeps a large strength from overflowing.
    return (int16_t)((int64_t)strength * DISPEL_ROLL_SIDES / divisor);
}

int16_t Dispel_Roll(int32_t strength, int32_t difficulty)
{
    const int16_t chance = Dispel_Chance(strength, difficulty);
    // The lowest roll is 1, so a chance of 0 never succeeds.
    return RANDOM(DISPEL_ROLL_SIDES) <= chance ? 1 : 0;
}
