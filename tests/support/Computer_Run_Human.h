// For its lifetime the computer plays the human's wizard, as in a soak run: every question the turn
// puts to player 0 is answered by the computer wizards' rules. The world services are restored on
// the way out.
#pragma once

#include <cstdint>

#include "world/Army_Services.h"

class Computer_Run_Human {
public:
    Computer_Run_Human() : m_saved(army_screen_services)
    {
        Army_Screen_Services services = army_screen_services;
        services.computer_plays_human = []() -> int16_t { return 1; };
        Army_Set_Screen_Services(services);
    }
    ~Computer_Run_Human() { Army_Set_Screen_Services(m_saved); }
    Computer_Run_Human(const Computer_Run_Human &) = delete;
    Computer_Run_Human &operator=(const Computer_Run_Human &) = delete;

private:
    Army_Screen_Services m_saved;
};
