// Starts the engine on the stand-in installation as a game process is started before its first
// screen, for benchmarks and whole-game tests that each run in a process of their own: SDL's event
// queue, the drivers with no sound and no font file, the game's data space, and the archives
// searched in the stand-in installation with those opened before closed. user_dir, when given,
// holds the user's files. Needs TOLVA_BINARY_DIR, the build folder, from the including target.
#pragma once

#include <SDL.h>

#include "Init_Drivers.h"
#include "STU_GRAF.h"
#include "Standin_Data.h"
#include "world/ALLOC.h"

inline void Standin_Engine_Start(const char *user_dir)
{
    SDL_Init(SDL_INIT_EVENTS);
    Init_Drivers(-1, 0, nullptr);
    Allocate_Data_Space(6100);
    Test_Search_Standin_Data();
    if (user_dir != nullptr) STU_GRAF_Set_User_Data_Dir(user_dir);
}
