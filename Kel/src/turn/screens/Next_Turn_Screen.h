// Screen 110: the world turn the human starts, with the end-of-turn summary, the notices of
// finished and impossible buildings and the soak test's report around it.
#pragma once

#include <cstdint>

// The screen function of screen 110; leaves current_screen at the main screen or the main menu.
void Next_Turn_Proc(void);

// The hourglass pointer while the world turn runs.
void Next_Turn_Busy_Pointer(void);
// The map window's entities set anew.
void Next_Turn_Refresh_Map(void);
// The player's quit (no autosave then), and the developer switch that holds back random events.
int16_t Next_Turn_Quit_Asked(void);
int16_t Next_Turn_Events_Held(void);
