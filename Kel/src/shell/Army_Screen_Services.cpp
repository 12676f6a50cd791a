#include "shell/Army_Screen_Services.h"

#include <set>
#include <string>

#include "Dialog_Boxes.h"
#include "cities/screens/Outpost_Screen.h"
#include "newgame/New_Game_Flow.h"
#include "overland/Explored_Edges.h"
#include "overland/Stack_Movement_Draw.h"
#include "overland/Stack_Selection.h"
#include "sdl2_Init.h"
#include "shell/Map_Window.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Loop.h"
#include "world/Army_Services.h"

namespace {

void Center_Map_View(int16_t wx, int16_t wy, int16_t wp)
{
    _map_plane = wp;
    Center_Map(&_map_x, &_map_y, wx, wy, _map_plane);
}

void Refresh_Map_Window(int16_t map_x, int16_t map_y, int16_t wp)
{
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(map_x, map_y, wp);
}

void Warn_Human(const char *text)
{
    if (Someone_Answers()) {
        Warn0(text);
    }
}

// What went to standard error in place of a box while a script drove the run, each "<title>\n<text>".
std::set<std::string> m_said_without_box;

// 1 when shown in a box; 0 when not, so that the caller asks again once a box can show it (a script
// hands the run over to the player). Headless, the caller has said it on standard error; while a
// script drives, the box's title and text go there, once.
int Tell_Human_In_Desktop_Box(const char *title, const char *text)
{
    if (Platform_Is_Headless()) return 0;
    if (!Platform_Shows_Boxes() && !m_said_without_box.insert(std::string(title) + '\n' + text).second) return 0;
    return Platform_Show_Error(title, text);
}

}  // namespace

void Army_Install_Screen_Services(void)
{
    Army_Screen_Services services = {};
    services.set_square_explored_flags = Set_Square_Explored_Flags;
    services.reset_map_draw = Reset_Map_Draw;
    services.warn_player = Warn_Human;
    services.tell_player_outside_game = Tell_Human_In_Desktop_Box;
    services.move_units_draw = Move_Units_Draw;
    services.select_unit_stack = Select_Unit_Stack;
    services.refresh_map_window = Refresh_Map_Window;
    services.reset_draw_active_stack = Reset_Draw_Active_Stack;
    services.new_outpost_scene = New_Outpost_Scene;
    services.center_map = Center_Map_View;
    services.building_worlds_panel = Newgame_Building_Worlds_Panel;
    services.building_worlds_progress = Newgame_Building_Worlds_Progress;
    Army_Set_Screen_Services(services);
}
