/*
 * Holds the one service table by value; setting it replaces every member.
 */
#include "Engine_Services.h"

Engine_Services engine_services = {};

void Engine_Set_Services(const Engine_Services &services) { engine_services = services; }
