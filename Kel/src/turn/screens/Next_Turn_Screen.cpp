#include "turn/screens/Next_Turn_Screen.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "Dialog_Boxes.h"
#include "Mouse.h"
#include "STU_Log.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/City_Records.h"
#include "cities/screens/City_Built_Message.h"
#include "cities/screens/City_Screen.h"
#include "dev/Integrity_Check.h"
#include "dev/STU_TST.h"
#include "overland/Main_Screen.h"
#include "player/Winner.h"
#include "shell/Graphics_Cache.h"
#include "shell/Map_Window.h"
#include "shell/Pointer_Images.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "turn/Next_Turn.h"
#include "turn/screens/Chancellor_Screen.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Game_Settings.h"
#include "world/Plane_Shift.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Turn_Refresh.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int GS_END_OF_TURN_SUMMARY = 6;
constexpr int16_t UNIT_PRODUCT_FIRST = 100;
constexpr uint8_t MESSAGE_DONE = 0xFF;

int16_t Starts_With_Vowel(const char *name)
{
    int c = toupper((unsigned char)name[0]);
    return (c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U') ? 1 : 0;
}

// The warning that a city can no longer build its product; a cancelled product falls back to
// housing without a word.
void Cannot_Produce_Warning(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    if (city.construction == PRODUCT_CANCELLED) {
        city.construction = bt_Housing;
        return;
    }
    int16_t product = city.construction;
    char product_name[48] = "";
    if (product >= 0 && product < UNIT_PRODUCT_FIRST) {
        const char *name = (bldg_data_table != nullptr && product < NUM_BUILDINGS) ? bldg_data_table[product].name : "";
        snprintf(product_name, sizeof(product_name), "%s %.20s", Starts_With_Vowel(name) ? "an" : "a", name);
    } else if (product >= UNIT_PRODUCT_FIRST && product - UNIT_PRODUCT_FIRST < NUM_UNIT_TYPES) {
        const char *name = _unit_type_table[product - UNIT_PRODUCT_FIRST].name;
        snprintf(product_name, sizeof(product_name), "%.30s", name != nullptr ? name : "");
    }
    int size = city.size < NUM_CITY_SIZES ? city.size : NUM_CITY_SIZES - 1;
    char text[160];
    snprintf(text, sizeof(text), "The %s of %.14s can no longer produce %s.", _city_size_names[size], city.name,
             product_name);
    Warn(text);
}

void Building_Complete_Notices(void)
{
    int16_t count = g_bldg_msg_ctr;
    if (count > MSG_BUILDING_COMPLETE_MAX) count = MSG_BUILDING_COMPLETE_MAX;
    // After a quit the rest of the notices are not shown: nobody is there to read them.
    for (int16_t msg_idx = 0; msg_idx < count && !quit_game_flag; msg_idx++) {
        Msg_Building_Complete &msg = MSG_Building_Complete[msg_idx];
        if (msg.city_idx == MESSAGE_DONE) continue;
        int16_t city_idx = msg.city_idx;
        if (city_idx >= _cities) {
            msg.city_idx = MESSAGE_DONE;
            continue;
        }
        const City_Record &city = _CITIES[city_idx];
        _city_idx = city_idx;
        int16_t old_plane = _map_plane;
        _map_plane = city.wp;
        if (msg.bldg_idx < 0) {
            Cannot_Produce_Warning(city_idx);
        } else {
            Center_Map(&_map_x, &_map_y, city.wx, city.wy, city.wp);
            City_Built_Building_Message(5, 101, city_idx, msg.bldg_idx);
        }
        // The city opens for the player after its notice. While a headless script waits through the
        // world turn nobody can work it, so it stays closed; the next-turn screen stays current
        // either way, so what the rest of the turn shows still ends by itself.
        if (Unattended_Box_Frames() == 0) {
            current_screen = scr_City_Screen;
            City_Screen();
            if (current_screen != scr_Quit_To_DOS) current_screen = scr_Next_Turn;
        }
        Reset_Draw_Active_Stack();
        _map_plane = old_plane;
        msg.city_idx = MESSAGE_DONE;
    }
    g_bldg_msg_ctr = 0;
}

// The soak test's line for each world turn; a win ends the run.
void Soak_Report(int32_t ms)
{
    Integrity_Checkpoint("soak");
    char line[96];
    snprintf(line, sizeof line, "[SOAK] turn=%d units=%d cities=%d ms=%d", (int)_turn, (int)_units, (int)_cities,
             (int)ms);
    STU_LOG(SEV_INFO, LC_GENERAL, "%s", line);
    printf("%s\n", line);
    if (magic_master_idx != -1) {
        snprintf(line, sizeof line, "[SOAK] game end: winner %d at turn %d", (int)magic_master_idx, (int)_turn);
        STU_LOG(SEV_INFO, LC_GENERAL, "%s", line);
        printf("%s\n", line);
    }
    fflush(stdout);
}

}  // namespace

void Next_Turn_Busy_Pointer(void) { Set_Mouse_List(1, mouse_list_hourglass); }

int16_t Next_Turn_Quit_Asked(void) { return quit_game_flag; }

int16_t Next_Turn_Events_Held(void) { return DBG_Alt_A_State; }

void Next_Turn_Refresh_Map(void)
{
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(_map_x, _map_y, _map_plane);
}

void Next_Turn_Proc(void)
{
    struct World_Turn_Running {
        World_Turn_Running() { g_world_turn_running = 1; }
        ~World_Turn_Running() { g_world_turn_running = 0; }
    } running;
    const int16_t soak = TST_AI_Soak();
    Delete_Dead_Units();
    All_Units_In_Towers();
    Next_Turn_Refresh_Map();
    Reset_Map_Draw();
    const auto started = std::chrono::steady_clock::now();
    Next_Turn_Calc();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    Cache_Graphics_Overland();
    Delete_Dead_Units();
    All_Units_In_Towers();
    Next_Turn_Start_Human_Turn();
    if (soak) {
        // The computer turn completes the human's spell as well.
        Soak_Report((int32_t)ms);
        if (magic_master_idx != -1) {
            current_screen = scr_Quit_To_DOS;
            return;
        }
    } else {
        if (magic_set.words[GS_END_OF_TURN_SUMMARY] == 1) Chancellor_Screen__WIP(0);
        Building_Complete_Notices();
        // After a quit the spell waits in the continue game, which casts it when the game is resumed.
        if (quit_game_flag) {
            current_screen = scr_Quit_To_DOS;
            return;
        }
        Cast_Paid_Human_Spell();
    }
    current_screen = magic_master_idx == -1 ? scr_Main_Screen : scr_Main_Menu_Screen;
    all_units_moved = 0;
    WIZ_NextIdleStack(_current_player_idx, &_map_x, &_map_y, &_map_plane);
    Reset_Draw_Active_Stack();
}
