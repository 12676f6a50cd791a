// Where a city's food, production, gold, power and research come from, line by line: the lines the
// city screen's breakdown shows, each an amount for the line's label (0: the line is not shown).
#pragma once

#include <cstdint>

constexpr int RESOURCE_BREAKDOWN_LINES = 15;

// Each fills out[15] (all 0 first) for one city; a city of population 0 keeps all 0. The food and
// production breakdowns cut the farmers down to the population in the record.
void City_Food_Breakdown(int16_t city_idx, int16_t *out);
void City_Production_Breakdown(int16_t city_idx, int16_t *out);
void City_Gold_Breakdown(int16_t city_idx, int16_t *out);
// Lines 6 and 7 are the power of bt_Healers_Grove and bt_Mage_Guild; 12 what bt_Miners_Guild adds to the mines'.
void City_Power_Breakdown(int16_t city_idx, int16_t *out);
void City_Research_Breakdown(int16_t city_idx, int16_t *out);

// The buildings standing in the city (status 1 or 0), 1..35 in order; returns their number.
int16_t City_Maintenance_List(int16_t city_idx, int16_t *out);
