// A small world for the computer players' rules: every square land of landmass 1 unless a test
// says otherwise, no units, no cities, the scratch arrays carved and the continent block clear.
#pragma once

#include <cstring>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Data.h"
#include "ai/AI_Landmass_Lists.h"
#include "ai/AI_Services.h"
#include "ai/AI_Stack_Orders.h"
#include "player/Winner.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

class Ai_Test : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        _units = 0;
        _cities = 0;
        _turn = 100;
        _num_players = 5;
        _difficulty = 2;
        g_timestop_player_num = 0;
        magic_master_idx = -1;
        AI_Set_Services({});
        std::memset(&_ai_continents, 0, sizeof _ai_continents);
        std::memset(_landmasses, 1, NUM_PLANES * WORLD_SIZE);
        for (int i = 0; i < NUM_LAIRS; i++) _LAIRS[i].wp = 9;
        for (int i = 0; i < NUM_NODES; i++) _NODES[i].wp = 9;
        for (int p = 0; p < NUM_PLAYERS; p++) {
            _FORTRESSES[p] = {};
            _FORTRESSES[p].wp = 9;
            _players[p].Personality = 2;
        }
        Allocate_AI_Data();
        AI_Continent_Block *block = CONTXXX_Map();
        std::memset(block, 0, sizeof *block);
        Build_Land_Linked_List();
        Build_Dock_Linked_List();
    }

    // What the computer players' tests build: a unit with a move left, a city of size 1 with
    // population 4 and nothing built, e.g. Build_Unit(1, type, 10, 10, 0, AI_UNIT).
    static constexpr Unit_Build AI_UNIT = {.moves2 = 2, .moves2_max = 2};
    static constexpr City_Build AI_CITY = {.population = 4, .size = 1, .buildings = 0};

    // First unit type from `from` whose record passes the test.
    template <typename Test> static int16_t Find_Type(Test test, int16_t from = 35)
    {
        for (int16_t t = from; t < NUM_UNIT_TYPES; t++) {
            if (test(_unit_type_table[t])) return t;
        }
        return -1;
    }
    static int16_t Settler_Type()
    {
        return Find_Type(
            [](const Unit_Type_Record &r) { return (r.Abilities & UA_CREATEOUTPOST) && r.Construction == 0; });
    }
    static int16_t Builder_Type()
    {
        return Find_Type([](const Unit_Type_Record &r) {
            return r.Construction == 1 && !(r.Abilities & UA_CREATEOUTPOST) && r.Transport == 0;
        });
    }
    // A plain fighting unit on foot: no transport, settling, building, flying or swimming.
    static int16_t Foot_Type()
    {
        return Find_Type(
            [](const Unit_Type_Record &r) {
                return r.Transport == 0 && r.Construction == 0 &&
                       !(r.Abilities & (UA_CREATEOUTPOST | UA_WINDWALKING)) &&
                       (r.Move_Flags & (MV_FLYING | MV_SAILING | MV_SWIMMING)) == 0 && r.Melee > 0;
            },
            40);
    }
};
