// The battle fixture with what the outcome of a battle touches: wizards that know each other, cities,
// lairs and heroes with items, built in code.
#pragma once

#include <cstring>

#include "Combat_Test.h"
#include "World_Builder.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Services.h"
#include "world/City_Record.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Stack_Movement.h"

class Outcome_Test : public Combat_Test {
protected:
    void SetUp() override
    {
        Combat_Test::SetUp();
        Combat_Set_Services({});
        Combat_Results_Clear();
        _num_players = 3;
        for (int p = 0; p < NUM_PLAYERS; p++) {
            for (int q = 0; q < NUM_PLAYERS; q++) _players[p].Dipl_Contacted[q] = 1;
            snprintf(_players[p].name, sizeof _players[p].name, "Wizard%d", p);
        }
        _combat_environ = cenv_Open;
        _combat_environ_idx = -1;
        _combat_attacker_wx = (int16_t)(_combat_wx - 1);
        _combat_attacker_wy = _combat_wy;
    }
    void TearDown() override
    {
        Combat_Set_Services({});
        _combat_environ = -1;
        _combat_environ_idx = -1;
        Combat_Test::TearDown();
    }

    // A city at the battle square.
    static int16_t City(int owner, int population, int size)
    {
        const int16_t idx =
            Build_City(owner, _combat_wx, _combat_wy, _combat_wp, {.population = population, .size = size});
        snprintf(_CITIES[idx].name, sizeof _CITIES[idx].name, "Town%d", idx);
        return idx;
    }
    // An overland unit at the battle square, loaded into the next battle-unit slot.
    static Battle_Unit_Record &Loaded(int owner, int16_t *unit_out = nullptr)
    {
        const int16_t u = Build_Battle_Overland_Unit(owner);
        const int slot = _combat_total_unit_count;
        Battle_Unit_Record &bu = Build_Battle_Unit(owner, slot);
        Load_Battle_Unit(u, &bu);
        bu.owner_idx = (int8_t)owner;
        bu.Status = bus_Fighting;
        bu.unit_idx = u;
        if (unit_out) *unit_out = u;
        return bu;
    }
};
