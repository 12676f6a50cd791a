// How a computer wizard regards the other players, which magic strategy it follows, and what every
// city, stack and landmass is worth to it.
#pragma once

#include <cstdint>

// War leaning by personality (Maniacal, Ruthless, Aggressive, Chaotic, Lawful, Peaceful).
extern const int16_t TBL_AI_PRS_War_Mod[6];

// Chance in percent that the wizard turns hostile towards j (both valid player numbers).
int32_t AI_War_Chance(int16_t player_idx, int16_t j);
// Re-rolls the hostility words every 16 to 25 turns, from turn 100 on.
void AI_Evaluate_Hostility(int16_t player_idx);
// Re-rolls the strategy word (1, 4 or 5) every 16 to 25 turns.
void AI_Evaluate_Magic_Power_Strategy(int16_t player_idx);
// Fills the city values, garrison strengths, own and enemy stacks and ai_transport_count.
void AI_Player_Calculate_Target_Values(int16_t player_idx);
// Fills the per-landmass strengths and values and the strength ratios.
void AI_Landmass_Values_And_Strengths(int16_t player_idx);

// The largest weight of the computer's weighted picks and spell priorities: the i16 range.
constexpr int32_t AI_WEIGHT_MAX = 32767;
// A weight or priority clamped to 0 .. AI_WEIGHT_MAX.
inline int32_t AI_Saturate_Weight(int32_t weight)
{
    return weight > AI_WEIGHT_MAX ? AI_WEIGHT_MAX : (weight < 0 ? 0 : weight);
}
