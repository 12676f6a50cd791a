// The one way tests put units, heroes, cities and items into the world tables: owner first, then
// what, then where, then what else the record holds. A record starts zeroed; by default a unit has
// no hero slot and builds no road, a hero's item places are empty and its hero record is not in
// service, a city has no name and no buildings. A fixture whose tests were written on other values
// names them in the options, e.g. Build_Unit(0, 40, 5, 5, 0, {.moves2 = 2, .road_turns = 0}).
// Fixtures add anything else their tests need on top (enchantments, damage, orders).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"

struct Unit_Build {
    int moves2 = 0;      // half-moves left this turn
    int moves2_max = 0;  // half-moves a turn
    int status = 0;      // Unit_Status
    int finished = 0;
    int sight_range = 0;
    int level = 0;
    int xp = 0;
    int in_tower = 0;
    uint32_t enchantments = 0;
    int8_t hero_slot = -1;   // -1: not a hero
    int8_t road_turns = -1;  // Rd_Constr_Left; -1: builds no road
};

struct Hero_Build {
    int16_t item_slots[NUM_ITEM_PLACES] = {};  // the kind of item each place takes
    bool in_service = false;                   // the hero record's level: HERO_LEVEL_IN_SERVICE, else 0
    uint32_t abilities = 0;
    int casting_skill = 0;
};

struct City_Build {
    const char *name = nullptr;  // printf format of the name given the city's index, e.g. "Town%d"
    int race = 0;
    int population = 0;
    int size = 0;
    int farmers = 0;
    int construction = 0;                   // building below 100, unit type + 100 above
    int8_t buildings = -1;                  // every entry of bldg_status; -1: none built
    std::initializer_list<int> built = {};  // then these built (status 1)
};

struct Item_Build {
    const char *name = nullptr;
    int icon = 0;
    int slot_type = 0;  // the kind of item place it fits
    int cost = 0;       // below 1: a free record
    int attack = 0;
    int tohit = 0;
    uint32_t powers = 0;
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
    unit.XP = (int16_t)build.xp;
    unit.in_tower = (int16_t)build.in_tower;
    unit.enchantments = build.enchantments;
    unit.Hero_Slot = build.hero_slot;
    unit.Rd_Constr_Left = build.road_turns;
    return idx;
}

// The owner's hero slot holds the unit, which becomes a hero: the slot record starts zeroed with
// its item places empty. The hero record of the unit's type is left to the caller.
inline void Build_Hero_Slot(int owner, int slot, int16_t unit_idx)
{
    _UNITS[unit_idx].Hero_Slot = (int8_t)slot;
    Hero_Slot_Record &record = _players[owner].Heroes[slot];
    record = Hero_Slot_Record{};
    record.unit_idx = unit_idx;
    for (int16_t &item : record.Items) item = -1;
}

// The next unit of the table as the owner's hero of the hero type in the slot (Build_Hero_Slot),
// and the owner's hero record of the type rewritten: the index.
inline int16_t Build_Hero(int owner, int type, int slot, int wx, int wy, int wp = 0, const Unit_Build &unit = {},
                          const Hero_Build &hero = {})
{
    const int16_t idx = Build_Unit(owner, type, wx, wy, wp, unit);
    Build_Hero_Slot(owner, slot, idx);
    Hero_Slot_Record &places = _players[owner].Heroes[slot];
    for (int p = 0; p < NUM_ITEM_PLACES; p++) places.Item_Slots[p] = hero.item_slots[p];
    Hero_Record &record = _HEROES2[owner][type];
    record = Hero_Record{};
    record.Level = hero.in_service ? HERO_LEVEL_IN_SERVICE : 0;
    record.abilities = hero.abilities;
    record.Casting_Skill = (int8_t)hero.casting_skill;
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
    if (build.name != nullptr) snprintf(city.name, sizeof city.name, build.name, idx);
    city.race = (uint8_t)build.race;
    city.population = (uint8_t)build.population;
    city.size = (uint8_t)build.size;
    city.farmer_count = (uint8_t)build.farmers;
    city.construction = (int16_t)build.construction;
    for (int8_t &status : city.bldg_status) status = build.buildings;
    for (int bldg_idx : build.built) city.bldg_status[bldg_idx] = 1;
    return idx;
}

// The item record at the index, of the type: the index.
inline int16_t Build_Item(int index, int type, const Item_Build &build = {})
{
    Item_Record &item = _ITEMS[index];
    item = Item_Record{};
    if (build.name != nullptr) snprintf(item.name, sizeof item.name, "%s", build.name);
    item.icon_idx = (int16_t)build.icon;
    item.Slot_Type = (uint8_t)build.slot_type;
    item.type = (uint8_t)type;
    item.cost = (int16_t)build.cost;
    item.attack = (int8_t)build.attack;
    item.tohit = (int8_t)build.tohit;
    item.Powers = build.powers;
    return (int16_t)index;
}
