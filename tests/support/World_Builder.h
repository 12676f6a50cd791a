// The one way tests put units and cities into the world tables: owner first, then what, then
// where. A record starts zeroed; a unit has no hero slot and builds no road, a city has no
// buildings. Fixtures add what their tests need on top (moves, population, names).
#pragma once

#include <cstdint>

#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Unit_Record.h"

// The next unit of the table: the index.
inline int16_t Build_Unit(int owner, int type, int wx, int wy, int wp = 0)
{
    const int16_t idx = _units++;
    Unit_Record &unit = _UNITS[idx];
    unit = Unit_Record{};
    unit.owner_idx = (int8_t)owner;
    unit.type = (uint8_t)type;
    unit.wx = (uint8_t)wx;
    unit.wy = (uint8_t)wy;
    unit.wp = (uint8_t)wp;
    unit.Hero_Slot = -1;
    unit.Rd_Constr_Left = -1;
    return idx;
}

// The next city of the table: the index.
inline int16_t Build_City(int owner, int wx, int wy, int wp = 0)
{
    const int16_t idx = _cities++;
    City_Record &city = _CITIES[idx];
    city = City_Record{};
    city.owner_idx = (int8_t)owner;
    city.wx = (uint8_t)wx;
    city.wy = (uint8_t)wy;
    city.wp = (uint8_t)wp;
    for (int8_t &status : city.bldg_status) status = -1;
    return idx;
}
