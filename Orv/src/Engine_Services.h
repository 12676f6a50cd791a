// What the engine asks of the game above it. Set by value by the program; each unset member has the
// default written beside it, and `= {}` restores them all.
#pragma once

#include <cstdint>

struct Engine_Services {
    // How many frames a box or a wait lasts before it ends as if answered, while the game says so
    // (a run whose script waits through the world turn); 0 or less: until answered.
    // Consulted only while wait_for_input_unattended_frames sets no count of its own.
    int16_t (*unattended_frames)(void);
};

extern Engine_Services engine_services;

void Engine_Set_Services(const Engine_Services &services);

inline int16_t Engine_Unattended_Frames(void)
{
    return engine_services.unattended_frames != nullptr ? engine_services.unattended_frames() : (int16_t)0;
}
