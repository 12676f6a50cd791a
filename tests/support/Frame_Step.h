// A test's step at the end of every event pass (a poll script, a key pressed for a box): put into
// the platform's services beside the engine's pointer, which stays; nullptr takes it out again.
#pragma once

#include "Platform_Services.h"

inline void Install_Frame_Step(void (*step)(void))
{
    Platform_Services services = platform_services;
    services.frame = step;
    Platform_Set_Services(services);
}
