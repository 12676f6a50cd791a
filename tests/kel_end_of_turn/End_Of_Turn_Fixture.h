// Small worlds built in code for the end-of-turn steps: units, cities and wizards placed by hand.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Unit_Death.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

class End_Of_Turn_Test : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        _units = 0;
        _cities = 0;
        _turn = 10;
        g_timestop_player_num = 0;
        msg_unit_lost_ctr = 0;
        Set_Random_Seed(1234);
    }

    // The units these tests build see one square: Build_Unit(0, type, 10, 10, 0, TURN_UNIT).
    static constexpr Unit_Build TURN_UNIT = {.sight_range = 1};

    static int16_t Add_Hero(int8_t owner, uint8_t type, int slot, int8_t level, uint32_t abilities, uint8_t wx = 10,
                            uint8_t wy = 10)
    {
        int16_t idx = Build_Unit(owner, type, wx, wy, 0, TURN_UNIT);
        _UNITS[idx].Hero_Slot = (int8_t)slot;
        _UNITS[idx].Level = level;
        _UNITS[idx].XP = TBL_Experience[level];
        _players[owner].Heroes[slot].unit_idx = idx;
        _HEROES2[owner][type].abilities = abilities;
        _HEROES2[owner][type].Level = -20;
        return idx;
    }

    static int16_t Add_City(int8_t owner, uint8_t wx, uint8_t wy, uint8_t population = 4)
    {
        int16_t idx = Build_City(owner, wx, wy, 0, {.population = population, .size = (population + 3) / 4});
        snprintf(_CITIES[idx].name, sizeof(_CITIES[idx].name), "Town%d", idx);
        return idx;
    }

    // The draws the next calls of Random would give, leaving the generator as it was.
    static std::vector<int> Peek_Draws(std::initializer_list<int> ranges)
    {
        uint32_t seed = Get_Random_Seed();
        std::vector<int> draws;
        for (int n : ranges) draws.push_back(Random((int16_t)n));
        Set_Random_Seed(seed);
        return draws;
    }
};
