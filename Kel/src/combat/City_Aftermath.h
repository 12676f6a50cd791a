// What becomes of a city taken in battle: whether it is destroyed or kept, the fame and gold that
// go with it, whether a computer captor razes it, the gold it yields, the worth of its buildings to a
// razer, and neutral raiders turning it into a lair of their own.
#pragma once

#include <cstdint>

// The captor's decision on a city it has taken, unguarded or after winning the battle for it, and
// the fame and gold that go with it; both ways of taking a city decide here. A wizard defender loses
// fame equal to the size class. A city without people is destroyed without a question; otherwise a
// human captor is asked when the "Raze City" setting is on, a computer wizard rolls Raze_Check and
// the neutral player keeps it. Kept: the captor gains the size class less 2 in fame, if that is
// above 0. Destroyed: the captor loses the size class in fame. The gold is City_Gold, which a wizard
// owner loses, and, when the city is destroyed, a tenth of its standing buildings' cost as well; a
// wizard captor receives it. Leaves the decision in destroy_combat_city (1 destroyed) and the gold
// in combat_results_gold; the human's fame changes move GUI_Multipurpose_Int.
void Captured_City_Raze_Fame_And_Gold(int16_t captor, int16_t defender, int16_t city_idx);
// 1 when the computer captor razes the city. Reads the battle units' statuses.
int16_t Raze_Check(int16_t player_idx, int16_t city_idx);
// The gold taken with the city: its share of the owner's treasury by population; for a neutral city a
// roll of 1..10 per thousand inhabitants. 0 when the owner's cities hold nobody; at most 32,767.
int16_t City_Gold(int16_t city_idx);
// A tenth of the cost of each building from 3 on whose status is not negative.
int16_t City_Building_Value(int16_t city_idx);
// Neutral raiders that won the city may ruin it and hold it as a lair: RAMPAGE_RUINS then, else
// RAMPAGE_NONE.
int16_t Rampage_Combat_City(void);
