// The one way tests put units and cities into the world tables: owner first, then what, then
// where, then what else the record holds. A record starts zeroed; by default a unit has no hero
// slot and builds no road, a city has no buildings. A fixture whose tests were written on other
// values names them in the options, e.g. Build_Unit(0, 40, 5, 5, 0, {.moves2 = 2, .road_turns = 0}).
// Fixtures add anything else their tests need on top (names, levels, enchantments).
#pragma once

#include <cstdint>

#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Unit_Record.h"

struct Unit_Build {
    int moves2 = 0;      // half-moves left this turn
    int moves2_max = 0;  // half-moves a turn
    int status = 0;      // Unit_Status
    int finished = 0;
    int sight_range = 0;
    int level = 0;
    int in_tower = 0;
    uint32_t enchantments = 0;
    int8_t hero_slot = -1;   // -1: not a hero
    int8_t road_turns = -1;  // Rd_Constr_Left; -1: builds no road
};

struct City_Build {
    int population = 0;
    int size = 0;
    int8_t buildings = -1;  // every entry of bldg_status; -1: none built
};

// The next unit of the table: the index.
inline int16_t Build_Unit(int owner, int type, int wx, int wy, int wp = 0, const Unit_Build &build = {})
{
    const int16_t idx = _units++;
    Unit_Record &unit = _UNITS[idx];
    unit = Unit_Record{};
    unit.owner_idx = (int8_t)owner;
    unit.type = (uint8_t)type;
    unit.wx = (uint8_t)wx;
    unit.wy = (uint8_t)wy;
    unit.wp = (uint8_t)wp;
    unit.moves2 = (uint8_t)build.moves2;
    unit.moves2_max = (uint8_t)build.moves2_max;
    unit.Status = (uint8_t)build.status;
    unit.Finished = (uint8_t)build.finished;
    unit.Sight_Range = (uint8_t)build.sight_range;
    unit.Level = (int8_t)build.level;
    unit.in_tower = (int16_t)build.in_tower;
    unit.enchantments = build.enchantments;
    unit.Hero_Slot = build.hero_slot;
    unit.Rd_Constr_Left = build.road_turns;
    return idx;
}

// The next city of the table: the index.
inline int16_t Build_City(int owner, int wx, int wy, int wp = 0, const City_Build &build = {})
{
    const int16_t idx = _cities++;
    City_Record &city = _CITIES[idx];
    city = City_Record{};
    city.owner_idx = (int8_t)owner;
    city.wx = (uint8_t)wx;
    city.wy = (uint8_t)wy;
    city.wp = (uint8_t)wp;
    city.population = (uint8_t)build.population;
    city.size = (uint8_t)build.size;
    for (int8_t &status : city.bldg_status) status = build.buildings;
    return idx;
}
