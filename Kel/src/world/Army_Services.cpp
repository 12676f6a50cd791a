/*
 * Holds the table of screen callbacks, all null until replaced whole.
 */
#include "world/Army_Services.h"

Army_Screen_Services army_screen_services = {};

void Army_Set_Screen_Services(const Army_Screen_Services &services) { army_screen_services = services; }
