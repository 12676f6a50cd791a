// A land world of grassland on both planes with a few made-up unit kinds, the world rules' services
// replaced by recorders (lairs and cities listed by the test, every survey free, outposts counted),
// and helpers that place units and cities.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Map_Feature_Records.h"
#include "world/Map_Square_Record.h"
#include "world/Rule_Services.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

namespace army_test {

// Slots of _unit_type_table that SetUp overwrites with the made-up kinds; a unit's type field
// holds one of these numbers.
constexpr int WALKER = 100;
constexpr int FLYER = 101;
constexpr int SHIP = 102;
constexpr int SETTLER = 103;
constexpr int SWIMMER = 104;

using Square = std::tuple<int, int, int>;

// What the replaced services answer and what they were asked. The tests set own_cities, survey and
// outpost_answer before a call, and read outposts, explored and redraws after it.
struct Recorder {
    std::vector<std::tuple<int, int, int, int>> own_cities;  // x, y, plane, owner
    int16_t survey = 0;
    int16_t outpost_answer = 1;
    std::vector<std::tuple<int, int, int, int, int, int>> outposts;
    std::vector<Square> explored;
    int redraws = 0;
};
// The service lambdas capture nothing, so they reach their answers and logs through this one
// global, which Install_Recorders resets before each test.
inline Recorder m_recorder;

// The world's own lair records: an intact lair on the square, or none anywhere.
inline void Place_Lair(int x, int y, int p)
{
    // Takes the first slot that holds no intact lair, so earlier lairs stay. With every slot in
    // use the loop ends and nothing is placed.
    for (int i = 0; i < NUM_LAIRS; i++) {
        if (_LAIRS[i].Intact == 0) {
            _LAIRS[i] = Lair_Record{};
            _LAIRS[i].wx = (uint8_t)x;
            _LAIRS[i].wy = (uint8_t)y;
            _LAIRS[i].wp = (uint8_t)p;
            _LAIRS[i].Intact = 1;
            return;
        }
    }
}
inline void Clear_Lairs(void)
{
    for (int i = 0; i < NUM_LAIRS; i++) _LAIRS[i] = Lair_Record{};
}

// Starts from empty records, then hands over service tables in which just the entries named here
// are filled. It must run again for each test, since TearDown puts empty tables back.
inline void Install_Recorders(void)
{
    Clear_Lairs();
    m_recorder = Recorder{};
    Rule_Services rules = {};
    // The answer is a position in own_cities, not an index into _CITIES. All four values must
    // match, the owner too, and -1 means no such city.
    rules.player_city_at_square = [](int16_t x, int16_t y, int16_t p, int16_t owner) -> int16_t {
        for (size_t i = 0; i < m_recorder.own_cities.size(); i++)
            if (m_recorder.own_cities[i] == std::tuple<int, int, int, int>{x, y, p, owner}) return (int16_t)i;
        return -1;
    };
    rules.map_square_survey = [](int16_t, int16_t, int16_t) -> int16_t { return m_recorder.survey; };
    rules.create_outpost = [](int16_t x, int16_t y, int16_t p, int16_t race, int16_t owner, int16_t unit) -> int16_t {
        m_recorder.outposts.push_back({x, y, p, race, owner, unit});
        return m_recorder.outpost_answer;
    };
    Rules_Set_Services(rules);
    Army_Screen_Services screens = {};
    // Logs the call and also marks the square as explored, so that code reading _square_explored
    // afterwards sees the effect.
    screens.set_square_explored_flags = [](int16_t x, int16_t y, int16_t p) {
        m_recorder.explored.push_back({x, y, p});
        _square_explored[World_Square_Index(x, y, p)] = 15;
    };
    screens.reset_map_draw = [] { m_recorder.redraws++; };
    Army_Set_Screen_Services(screens);
}

class Army_Test : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        for (int sq = 0; sq < NUM_PLANES * WORLD_SIZE; sq++) {
            _world_maps[sq] = tt_Grasslands;
            _landmasses[sq] = 1;
        }
        // Tower t stands at column 50 + t of row 30, owned by nobody: tower 1 is at (51, 30),
        // tower 3 at (53, 30). Tests that need a tower place their units on these squares.
        for (int t = 0; t < NUM_TOWERS; t++) _TOWERS[t] = Tower_Record{(uint8_t)(50 + t), 30, -1, 0};
        // All nodes are parked on one corner square of plane 1, away from the squares the tests
        // play on.
        for (int n = 0; n < NUM_NODES; n++) _NODES[n].wy = 39, _NODES[n].wx = 59, _NODES[n].wp = 1;
        Unit_Type_Record *types = _unit_type_table;
        // WALKER must be filled first, because the other kinds are copies of it with a few fields
        // changed. The settler therefore keeps MV_FOOT.
        types[WALKER] = Unit_Type_Record{};
        types[WALKER].Move_Flags = MV_FOOT;
        types[FLYER] = types[WALKER];
        types[FLYER].Move_Flags = MV_FLYING;
        types[SHIP] = types[WALKER];
        types[SHIP].Move_Flags = MV_SAILING;
        types[SETTLER] = types[WALKER];
        types[SETTLER].Abilities = UA_CREATEOUTPOST;
        types[SETTLER].race = rt_Dwarven;
        types[SWIMMER] = types[WALKER];
        types[SWIMMER].Move_Flags = MV_SWIMMING;
        _unit_stack_count = 0;
        _current_player_idx = 0;
        Install_Recorders();
    }
    void TearDown() override
    {
        Rules_Set_Services({});
        Army_Set_Screen_Services({});
        World_Test::TearDown();
    }

    // The units these tests build walk one move a turn: Build_Unit(0, type, wx, wy, wp, ARMY_UNIT).
    static constexpr Unit_Build ARMY_UNIT = {.moves2 = 2, .moves2_max = 2};

    // Drops the new indices. Units are numbered from 0 in building order, and tests that name them
    // by number count on that.
    static void Build_Units(int n, int owner, int type, int wx, int wy, int wp)
    {
        for (int i = 0; i < n; i++) Build_Unit(owner, type, wx, wy, wp, ARMY_UNIT);
    }
    // Changes the terrain alone; the square keeps its landmass number.
    static void Water(int wx, int wy, int wp) { _world_maps[World_Square_Index(wx, wy, wp)] = tt_Ocean; }
    // Replaces the whole active stack. With selected false the units are in the stack but none is
    // marked active.
    static void Select_Stack(std::initializer_list<int16_t> units, bool selected = true)
    {
        _unit_stack_count = 0;
        for (int16_t u : units) _unit_stack[_unit_stack_count++] = Unit_Stack_Entry{u, (int16_t)(selected ? 1 : 0)};
    }
};

}  // namespace army_test
