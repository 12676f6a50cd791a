// A world for the map view: the stand-in installation's terrain and map pictures, a private page,
// a reduced-map buffer, and helpers that place units, cities and map features.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GENDRAW.h"
#include "LBX_Load.h"
#include "Memory_Util.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Test_Page_Png.h"
#include "World_Builder.h"
#include "World_Fixture.h"
#include "overland/Game_Resources.h"
#include "overland/Map_Layers.h"
#include "shell/Map_Window.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/Map_Square_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

// Unit types whose strengths the tests set: two fighters and a ship.
constexpr uint8_t TYPE_FIGHTER = 40;
constexpr uint8_t TYPE_STRONG = 41;
constexpr uint8_t TYPE_SHIP = 42;

// Gives each test an empty, all-grass world with no units, cities or owned nodes and nothing
// scouted, so whatever appears on the page comes from what the test itself placed.
class Map_View_Test : public World_Test {
protected:
    Test_Page page;
    // Lent to the engine through _reduced_map_seg, so it must not be resized during a test.
    std::vector<uint8_t> reduced = std::vector<uint8_t>(REDUCED_MAP_PICTURE_BYTES, 0);

    static void SetUpTestSuite()
    {
        // Test classes derived from this one each run the suite set-up; the flag keeps the loading
        // to once per program.
        static bool loaded = false;
        if (loaded) return;
        Test_Engine_Start();
        World_Clear();
        Test_Search_Standin_Data();
        Terrain_Init();
        loaded = true;
    }

    void SetUp() override
    {
        // The base set-up comes first, so that the values below are the ones that stand.
        World_Test::SetUp();
        _num_players = 3;
        // Each player's banner is their own index, so a colour on the map tells whose it is.
        for (int p = 0; p < NUM_PLAYERS; p++) _players[p].banner_id = (uint8_t)p;
        for (int i = 0; i < NUM_NODES; i++) _NODES[i].owner_idx = -1;
        for (int i = 0; i < NUM_TOWERS; i++) _TOWERS[i] = Tower_Record{255, 255, -1, 0};  // off the map
        for (int i = 0; i < WORLD_SIZE * NUM_PLANES; i++) _world_maps[i] = tt_Grasslands;
        Set_Types();
        // One bit per square, hence WORLD_SIZE / 8 bytes for each plane.
        memset(square_scouted_p0, 0, WORLD_SIZE / 8);
        memset(square_scouted_p1, 0, WORLD_SIZE / 8);
        _units = 0;
        _cities = 0;
        _map_x = _map_y = _map_plane = 0;
        _prev_world_x = _prev_world_y = 0;
        _current_player_idx = 0;
        _unit_stack_count = 0;
        all_units_moved = 0;
        current_screen = scr_Main_Screen;
        draw_active_stack_flag = DRAW_ACTIVE_STACK_ALWAYS;
        for (int16_t &entry : entities_on_movement_map) entry = MAP_ENTITY_NONE;
        // All animations start at step 0, so the pictures drawn do not depend on earlier tests.
        map_anim_cycle = terrain_anim_ctr = node_anim_ctr = road_anim_ctr = 0;
        Reduced_Map_Set_Dims(58, 30);
        minimap_x = minimap_y = 0;
        reduced_map_mark_cycle = 0;
        Reset_Map_Draw();
        Reset_Window();
        Map_Layers_Reset_Refused_Latches();
        _reduced_map_seg = reduced.data();
    }

    void TearDown() override
    {
        // The buffer goes with the fixture, so the global must not keep pointing into it.
        _reduced_map_seg = nullptr;
        World_Test::TearDown();
    }

    static void Set_Types()
    {
        auto set = [](uint8_t type, int8_t melee, int8_t ranged, uint8_t transport) {
            _unit_type_table[type].Melee = melee;
            _unit_type_table[type].Ranged = ranged;
            _unit_type_table[type].Transport = transport;
            _unit_type_table[type].Abilities = 0;
        };
        set(TYPE_FIGHTER, 4, 0, 0);
        set(TYPE_STRONG, 30, 19, 0);
        set(TYPE_SHIP, 1, 0, 3);
    }

    // Explored (15) and scouted this turn.
    static void Explore(int x, int y, int plane, uint8_t value = 15)
    {
        _square_explored[World_Square_Index(x, y, plane)] = value;
        // The bit number counts within one plane, row by row, while the explored table above has
        // one index over both planes.
        Set_Bit_Field((int16_t)(x + WORLD_WIDTH * y), plane == 0 ? square_scouted_p0 : square_scouted_p1);
    }
    static void Explore_All(int plane)
    {
        for (int y = 0; y < WORLD_HEIGHT; y++)
            for (int x = 0; x < WORLD_WIDTH; x++) Explore(x, y, plane);
    }

    // Stored row by row: with 12 columns, column 6 of row 5 is entry 5 * 12 + 6 = 66.
    static int16_t Entity(int column, int row) { return entities_on_movement_map[row * MAP_VIEW_COLUMNS + column]; }
    static void Refresh_Entities(int16_t wx, int16_t wy, int16_t plane = 0)
    {
        // The priorities are worked out before the window is filled, so units a test has just
        // placed or changed are ranked afresh. Call this after such changes and before reading
        // Entity.
        Set_Unit_Draw_Priority();
        Reset_Stack_Draw_Priority();
        Set_Entities_On_Map_Window(wx, wy, plane);
    }

    // Pixels of a rectangle that differ from colour 0.
    int Painted(int x1, int y1, int x2, int y2)
    {
        // Both corners are included, so a single pixel is given as the same corner twice.
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += page.At(x, y) != 0;
        return n;
    }
    int Count_Colour(int x1, int y1, int x2, int y2, uint8_t colour)
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += page.At(x, y) == colour;
        return n;
    }
    void Clear_Page() { memset(page.Pixels(), 0, SCREEN_SIZE); }
    // The window square (column, row) of the main map window.
    static int Square_X(int column) { return MAP_VIEW_SCREEN_X + MAP_VIEW_SQUARE_WIDTH * column; }
    static int Square_Y(int row) { return MAP_VIEW_SCREEN_Y + MAP_VIEW_SQUARE_HEIGHT * row; }
    uint8_t Reduced_Pixel(int column, int row, int h = 30) const
    {
        // The picture is stored column by column after its header: column 2, row 5 at height 30 is
        // byte 65. The height must match the one given to Reduced_Map_Set_Dims, or the wrong pixel
        // is read.
        return reduced[PICTURE_BITMAP_HEADER + column * h + row];
    }
};
