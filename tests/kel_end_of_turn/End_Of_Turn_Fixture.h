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

    // The units and heroes these tests build see one square: Build_Unit(0, type, 10, 10, 0, TURN_UNIT).
    // Their heroes are in service and their cities are named "Town<index>" and sized by population,
    // one size for every four: Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 6, .size = 2}).
    static constexpr Unit_Build TURN_UNIT = {.sight_range = 1};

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
