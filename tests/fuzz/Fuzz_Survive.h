// The engine's fatal path ends the process; a fuzz target turns it into an exception so that one
// refused input does not end the run.
#pragma once

#include "Core_Services.h"
#include "EXIT.h"

struct Fatal_Exit {};

inline void Throw_On_Fatal(const char *) { throw Fatal_Exit{}; }

// Makes every fatal exit throw Fatal_Exit; the engine's start keeps it installed.
inline void Install_Throw_On_Fatal(void)
{
    Core_Services services = core_services;
    services.fatal_exit = Throw_On_Fatal;
    Core_Set_Services(services);
}

template <typename F> void Survive(F f)
{
    try {
        f();
    } catch (const Fatal_Exit &) {
    }
}
