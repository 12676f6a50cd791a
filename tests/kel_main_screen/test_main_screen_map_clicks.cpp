// A right click on the main screen's map, taken while the pointer lies on the map's bottom edge,
// as a playback leaves it after a click it replayed elsewhere: the square read is one of the map
// window's, and the view moves by that square. A click whose cell lies past the window is ignored.
#include <gtest/gtest.h>

#include "Map_Cells_Past_Window.h"
#include "Mouse.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "World_Builder.h"
#include "overland/Game_Resources.h"
#include "overland/Main_Screen.h"
#include "sdl2_PFL.h"
#include "shell/Graphics_Cache.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Type_Ids.h"

namespace {

class MainScreenMapClicks : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        Load_VEZ_Resources_Once();
        Main_Screen_Load_Pictures();
        Cache_Graphics_Overland();
        _given_chance_to_rename_home_city = 1;
        current_screen = scr_Main_Screen;
    }
    void TearDown() override
    {
        Set_Mouse_List(1, mouse_list_default);
        Screen_Test::TearDown();
    }
};

TEST_F(MainScreenMapClicks, RightClickReadsASquareOfTheWindowWhereverThePointerLies)
{
    struct Case {
        const char *what;
        int16_t pointer_x, pointer_y, offset;
        int16_t column, row;
    };
    const Case cases[] = {
        {"the bottom row plus an offset", 100, 199, 1, 5, 9},
        {"the bottom right square plus an offset", 239, 199, 4, 11, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Screen_Input_Start();
        _map_plane = 0;
        _map_x = _prev_world_x = 20;
        _map_y = _prev_world_y = 10;
        static Mouse_List_Entry offset_pointer[1];
        offset_pointer[0] = {1, c.offset, 0, 0, 319, 199};
        Wait(2);
        Then([c] {
            Set_Mouse_List(1, offset_pointer);
            int wx = 0, wy = 0;
            Platform_Game_To_Window(100, 100, &wx, &wy);
            User_Mouse_Handler(2, (int16_t)wx, (int16_t)wy);
            Set_Pointer_Position(c.pointer_x, c.pointer_y);
        });
        Wait(2);
        Then([] { quit_game_flag = 1; });
        Main_Screen();
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(_main_map_grid_x, c.column);
        EXPECT_EQ(_main_map_grid_y, c.row);
        EXPECT_EQ(_prev_world_x, 20 + c.column - 6) << "the view moves by the square clicked";
        EXPECT_EQ(_prev_world_y, 10 + c.row - 5);
        Screen_Input_Stop();
    }
}

// A press on the map whose cell, once the grid stored it, lies past the map window (a grid that did not
// hold its cell to its squares): the left and the right click ignore it, the view and the active
// stack stay; neither reads a square of the entity table that is not the cell's (past its end under
// the sanitizers).
TEST_F(MainScreenMapClicks, AClickWhoseCellLiesPastTheWindowIsIgnored)
{
    for (const Map_Cell_Past_Window &c : MAP_CELLS_PAST_WINDOW) {
        SCOPED_TRACE(c.what);
        Screen_Input_Start();
        _map_plane = 0;
        _map_x = _prev_world_x = 20;
        _map_y = _prev_world_y = 10;
        // The player's stack, active, on the window's square (6, 5).
        const int16_t unit = Build_Unit(0, ut_Barbarian_Swordsmen, 26, 15);
        _unit_stack[0].unit_idx = unit;
        _unit_stack_count = 1;
        all_units_moved = 0;
        const Unit_Record before = _UNITS[unit];
        const std::shared_ptr<bool> put = Script_Click_On_Cell_Past_Window(c);
        Main_Screen();
        EXPECT_FALSE(Script().ran_out);
        EXPECT_TRUE(*put) << "the press never reached the map's grid";
        EXPECT_EQ(_prev_world_x, 20) << "the view moved";
        EXPECT_EQ(_prev_world_y, 10) << "the view moved";
        EXPECT_EQ((int)_UNITS[unit].wx, (int)before.wx) << "the stack moved";
        EXPECT_EQ((int)_UNITS[unit].wy, (int)before.wy) << "the stack moved";
        EXPECT_EQ((int)_UNITS[unit].dst_wx, (int)before.dst_wx) << "the stack was sent";
        EXPECT_EQ((int)_UNITS[unit].dst_wy, (int)before.dst_wy) << "the stack was sent";
        EXPECT_EQ((int)_UNITS[unit].Status, (int)before.Status) << "the stack was given an order";
        _unit_stack_count = 0;
        Screen_Input_Stop();
    }
}

}  // namespace
