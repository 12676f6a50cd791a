// What the cities' rules ask of the screens: a warning to the human. The cities' screens install it
// at start-up (Cities_Install_Screen_Services); until then, as in an unattended run, a warning goes
// unshown.
#pragma once

struct Cities_Services {
    // A warning box ("No more outposts may be built.").
    void (*warn)(const char *text);
};
extern Cities_Services cities_services;
void Cities_Set_Services(const Cities_Services &services);

inline void Cities_Warn(const char *text)
{
    if (cities_services.warn) cities_services.warn(text);
}
