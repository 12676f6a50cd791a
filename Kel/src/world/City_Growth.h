// Population growth of cities and outposts.
#pragma once

#include <cstdint>

// The largest size class, a "Capital".
constexpr int16_t CITY_SIZE_MAX = 5;

// Each race's growth modifiers (the race table's values; 0 until the race table is read).
struct Race_Growth_Modifiers {
    int16_t outpost_growth;
    int16_t growth;
};
extern Race_Growth_Modifiers race_growth_modifiers[14];

// The size class of a city of this population: (population + 3) / 4, at most CITY_SIZE_MAX. Only a
// city without people has size class 0: the rules take that class for an outpost.
int16_t City_Size_Class(int16_t population);
// Population points per turn; negative while the city starves.
int16_t City_Growth_Rate(int16_t city_idx);
// Every outpost (population 0) may gain or lose houses; draws random numbers.
void All_Outpost_Population_Growth(void);
