// Clicks on the map window whose cell, once the grid stored it, lies past the window (a grid that
// did not hold its cell to its squares): each screen with a map window ignores them.
#pragma once

#include <cstdint>
#include <memory>

#include "Poll_Script.h"
#include "shell/Map_Window.h"

struct Map_Cell_Past_Window {
    const char *what;
    int16_t button, column, row;
};

inline constexpr Map_Cell_Past_Window MAP_CELLS_PAST_WINDOW[] = {
    {"left, the column past the last", 1, MAP_VIEW_COLUMNS, 0},  {"left, the row past the last", 1, 5, MAP_VIEW_ROWS},
    {"right, the column past the last", 2, MAP_VIEW_COLUMNS, 0}, {"right, the column before the first", 2, -1, 4},
    {"right, the row past the last", 2, 5, MAP_VIEW_ROWS},
};

// Scripts the case's press on the map window's square under (100, 100), its release on the case's
// cell, then the screen's quit. The flag returned tells whether the press reached the grid.
inline std::shared_ptr<bool> Script_Click_On_Cell_Past_Window(const Map_Cell_Past_Window &c)
{
    Wait(2);
    Then([c] {
        Set_Pointer_Position(100, 100);
        Platform_Set_Synthetic_Mouse_Button(c.button);
    });
    std::shared_ptr<bool> put = Then_Release_On_Grid_Cell(c.column, c.row);
    Wait(2);
    Then([] { quit_game_flag = 1; });
    return put;
}
