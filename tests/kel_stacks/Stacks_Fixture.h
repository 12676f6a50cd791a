// A land world for stacks on the move: every square grassland, explored and walkable at 2
// half-moves, unit kinds of the tests' own, and the screens' hooks installed with drawing off and
// nobody to answer their boxes, as in a headless run nobody drives.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "overland/Stack_Movement_Draw.h"
#include "shell/Army_Screen_Services.h"
#include "shell/Screen_Control.h"
#include "turn/Rules_Services.h"
#include "world/Map_Square_Record.h"
#include "world/Move_Path.h"
#include "world/Move_Path_Cache.h"
#include "world/Stack_Movement.h"
#include "world/Stack_Orders.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

namespace stacks_test {

// Type numbers used as rows of the unit type table. SetUp writes the fields that matter to the
// tests into these rows through Kind, so a test relies on the values given there and not on what
// the table held before.
enum : uint8_t {
    T_HERO = 5,
    T_FOOT = 100,
    T_SHIP = 101,
    T_PURIFIER = 102,
    T_BUILDER = 103,
    T_MELDER = 104,
    T_CHAOS = 105,
    T_FLYER = 106,
    T_STRONG = 107,
};

}  // namespace stacks_test

// Rebuilds one plain world before each test and offers short helpers on top of it. Unit and City
// place the pieces, Stack_Of sets the active stack, and Move sends a list of units through
// Move_Units. Much of the state is global, so SetUp resets it by hand; a new global that movement
// reads should be reset there too.
class Stacks_Test : public World_Test {
protected:
    // The map view passed to Move_Units by address. It is kept in members so that a test can place
    // it before a move and a move can change it.
    int16_t map_x = 0, map_y = 0, map_plane = 0;

    void SetUp() override
    {
        using namespace stacks_test;
        World_Test::SetUp();
        for (int square = 0; square < NUM_PLANES * WORLD_SIZE; square++) {
            _world_maps[square] = tt_Grasslands;
            _square_explored[square] = 15;
            _landmasses[square] = 1;
        }
        for (int p = 0; p < NUM_PLANES; p++) {
            // Starts at 1, so map 0 stays as the base set-up leaves it.
            for (int m = 1; m < MOVEMENT_MAPS; m++) {
                memset(Movement_Cost_Map_Of(p, m), 2, WORLD_SIZE);
            }
        }
        for (int i = 0; i < AI_MOVE_PATH_ENTRIES; i++) {
            // -1 is no column, so no stored entry can match a start square. A route kept from an
            // earlier test might have been worked out over other costs.
            AI_Move_Path_Entries()[i].from_x = -1;
        }
        _ai_move_path_idx = -1;
        Kind(T_HERO, MV_FOOT, 0, 0, 3);
        Kind(T_FOOT, MV_FOOT, 0, 0, 1);
        Kind(T_SHIP, MV_SAILING, 2, 0, 1);
        Kind(T_PURIFIER, MV_FOOT, 0, 0, 1, UA_PURIFY);
        Kind(T_BUILDER, MV_FOOT, 0, 1, 0);
        Kind(T_MELDER, MV_FOOT, 0, 0, 1, UA_MELD);
        Kind(T_CHAOS, MV_FOOT, 0, 0, 1, 0, rt_Chaos);
        Kind(T_FLYER, MV_FLYING, 0, 0, 2);
        Kind(T_STRONG, MV_FOOT, 0, 0, 9);
        Kind((uint8_t)UNIT_TYPE_GUARDIAN_SPIRIT, MV_FOOT, 0, 0, 1, UA_MELD);
        _current_player_idx = 0;
        g_timestop_player_num = 0;
        _unit_stack_count = 0;
        all_units_moved = 0;
        reset_active_stack = 0;
        _active_stack_has_path = 0;
        _active_world_x = _active_world_y = 0;
        _stack_selection_changed = 0;
        _combat_wx = _combat_wy = -1;
        OVL_SWardTriggered = 0;
        memset(spell_ward_stack_realms, 0, sizeof(spell_ward_stack_realms));
        // Installed again for each test, because a test may put in a service of its own and leave
        // it there.
        Rules_Install_Services();
        Army_Install_Screen_Services();
        Move_Units_Draw_Set_Drawing(0);
        g_headless_unattended = 1;
        map_x = map_y = map_plane = 0;
    }
    void TearDown() override
    {
        // These two settings outlive the test, so they are put back for whatever runs next in the
        // same process.
        g_headless_unattended = 0;
        Move_Units_Draw_Set_Drawing(1);
        World_Test::TearDown();
    }
    // Sets the listed fields and leaves the rest of the row as it was. Ranged is set to 0, so the
    // strength given here counts as melee alone.
    void Kind(uint8_t type, uint16_t move_flags, uint8_t transport, int8_t construction, int strength,
              uint16_t abilities = 0, uint8_t race = 0)
    {
        Unit_Type_Record &t = _unit_type_table[type];
        t.Move_Flags = move_flags;
        t.Transport = transport;
        t.Construction = construction;
        t.Melee = (int8_t)strength;
        t.Ranged = 0;
        t.Abilities = abilities;
        t.race = race;
    }
    // A unit at the start of a turn: 4 half-moves left, ready.
    int16_t Unit(uint8_t type, int owner, int wx, int wy, int wp = 0, uint8_t moves2 = 4)
    {
        // The same number serves as the moves left and as the maximum, so a unit asked for with 10
        // has 10 of 10.
        return Build_Unit(owner, type, wx, wy, wp, {.moves2 = moves2, .moves2_max = moves2, .sight_range = 1});
    }
    int16_t City(int owner, int wx, int wy, int wp = 0) { return Build_City(owner, wx, wy, wp); }
    // The active stack as the main screen leaves it: these units, all selected.
    void Stack_Of(std::initializer_list<int16_t> units)
    {
        _unit_stack_count = 0;
        for (int16_t u : units) {
            _unit_stack[_unit_stack_count].unit_idx = u;
            _unit_stack[_unit_stack_count].active = 1;
            _unit_stack_count++;
        }
    }
    // Copies the list into an array of MAX_STACK entries, so no more units than that may be
    // passed. The result is that of Move_Units: the tests expect 1 when the stack set out and 0
    // when it stayed.
    int16_t Move(int player, int tx, int ty, std::initializer_list<int16_t> units, int16_t mode = mum_Normal)
    {
        int16_t list[MAX_STACK];
        int16_t n = 0;
        for (int16_t u : units) list[n++] = u;
        return Move_Units((int16_t)player, (int16_t)tx, (int16_t)ty, mode, &map_x, &map_y, 0, n, list);
    }
};
