// The one way tests and benchmarks set up a battle: the battle tables reset on an open square with
// two sides, battle units built in code, an open field and the draws to come. Arguments follow
// World_Builder.h: owner first, then what, then where (the battle-unit slot, then the grid cell),
// then what else the record holds, e.g. Build_Battle_Unit(1, 0, {.melee = 5, .hits = 3}).
// A built battle unit has no overland unit, to-hit 0, no ranged attack, resistance 5, and walks
// one move; a test sets anything else on the record it returns.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "World_Builder.h"
#include "combat/Battlefield_Record.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/Map_Square_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Presets.h"

// A plain walking type (see Build_Battle_Overland_Unit) and a type summoning spells never name.
constexpr int BATTLE_FOOT_TYPE = 40;
constexpr int BATTLE_ISLAND_TYPE = 196;

struct Battle_Unit_Build {
    int melee = 3;
    int defense = 2;
    int hits = 2;     // per figure
    int figures = 4;  // current and most
};

// A battle with cleared tables: attacker player 0, defender player 1, on grassland at (20, 20) of
// the first plane, turn 1, with the draws from a fixed seed. The world tables are the caller's.
inline void Build_Battle(void)
{
    Battlefield_Clear();
    Combat_Tables_Reset();
    memset(battlefield, 0, sizeof(Battlefield_Record));
    memset(combat_enchantments, 0, sizeof(combat_enchantments));
    _combat_attacker_player = 0;
    _combat_defender_player = 1;
    _combat_wx = 20;
    _combat_wy = 20;
    _combat_wp = 0;
    _combat_turn = 1;
    _world_maps[World_Square_Index(_combat_wx, _combat_wy, _combat_wp)] = tt_Grasslands;
    // Summoning spells name types no test uses.
    for (int spell :
         {spl_Nature_Rare_10, spl_Sorcery_Common_5, spl_Sorcery_Uncommon_10, spl_Sorcery_Rare_6, spl_Chaos_Common_10}) {
        spell_data_table[spell].Param_Words[0] = 190;
    }
    spell_data_table[spl_Floating_Island].Param_Words[0] = BATTLE_ISLAND_TYPE;
    // The fire of a Wall of Fire, resolved as a Fire Ball: strength 10, fire immunity, Chaos.
    Spell_Data_Record &fire = spell_data_table[spl_Fire_Ball];
    fire.magic_realm = sbr_Chaos;
    fire.Param_Bytes[0] = 10;
    fire.Param_Bytes[1] = UI_FIRE_IMMUNITY;
    fire.Param_Words[1] = 0;
    Set_Random_Seed(4242);
}

// The battle unit in the slot, rebuilt without an overland unit; the battle counts it.
inline Battle_Unit_Record &Build_Battle_Unit(int owner, int slot, const Battle_Unit_Build &build = {})
{
    Battle_Unit_Record &bu = battle_units[slot];
    memset(&bu, 0, sizeof(bu));
    bu.Melee = (int8_t)build.melee;
    bu.Defense = (int8_t)build.defense;
    bu.Hits = (uint8_t)build.hits;
    bu.Cur_Figures = bu.Max_Figures = (uint8_t)build.figures;
    bu.Ranged_Type = rk_None;
    bu.Resist = 5;
    bu.Move_Flags = MV_FOOT;
    bu.Move_Halves = 2;
    bu.owner_idx = (int8_t)owner;
    bu.unit_idx = -1;
    bu.Figure_Set = -1;
    bu.AI_Target = 255;
    bu.Target_Battle_Unit = -1;
    bu.Status = 0;
    if (_combat_total_unit_count <= slot) _combat_total_unit_count = (int16_t)(slot + 1);
    return bu;
}

// An overland unit at the battle square, of a type made plain and walking: melee 4, defence 3,
// resistance 5, 4 figures of 1 hit, 1 move, no ranged attack.
inline int16_t Build_Battle_Overland_Unit(int owner, int type = BATTLE_FOOT_TYPE)
{
    Unit_Type_Record &t = _unit_type_table[type];
    t.Melee = 4, t.Defense = 3, t.Resist = 5, t.Hits = 1, t.Figures = 4, t.Move_Halves = 2, t.Move_Flags = MV_FOOT;
    t.Ranged_Type = (int8_t)rk_None;
    return Build_Unit(owner, type, _combat_wx, _combat_wy, _combat_wp, {.road_turns = 0});
}

// A battle unit of a new overland unit of the type (see Build_Battle_Overland_Unit) in the slot at
// the cell, loaded the way a battle deploys it, so that a new battle turn recomputes it.
inline Battle_Unit_Record &Build_Battle_Fighter(int owner, int type, int slot, int x, int y)
{
    const int16_t unit = Build_Battle_Overland_Unit(owner, type);
    Battle_Unit_Record &bu = *Prepare_Battle_Unit((int16_t)slot, (int16_t)owner, unit, (int16_t)x, (int16_t)y);
    if (_combat_total_unit_count <= slot) _combat_total_unit_count = (int16_t)(slot + 1);
    return bu;
}

// An archer without an overland unit in the slot at the cell: melee 2, ranged 5 of the missile
// kind, 4 arrows, 2 hits, 4 figures.
inline Battle_Unit_Record &Build_Battle_Archer(int owner, int slot, int x, int y)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(owner, slot, {.melee = 2, .defense = 2, .hits = 2, .figures = 4});
    bu.Ranged = 5;
    bu.Ranged_Type = 20;
    bu.Ammo = 4;
    bu.Grid_X = (int16_t)x, bu.Grid_Y = (int16_t)y;
    return bu;
}

// An open battlefield: every cell plain, cost 2 everywhere on the grid, water closed.
inline void Build_Open_Battlefield(void)
{
    memset(battlefield, 0, sizeof(Battlefield_Record));
    for (auto &grid : battlefield->costs) memset(grid, 2, COMBAT_GRID_CELLS);
    memset(battlefield->costs[ccg_Water], 255, COMBAT_GRID_CELLS);
}

// The draws of 1..10 the next n calls of RANDOM(10) will give; the generator is left where it was.
inline std::vector<int> Next_Draws(int n)
{
    const uint32_t seed = Get_Random_Seed();
    std::vector<int> draws;
    for (int i = 0; i < n; i++) draws.push_back(RANDOM(10));
    Set_Random_Seed(seed);
    return draws;
}
