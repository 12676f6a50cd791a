/*
 * Holds the shared callback table, which starts all null.
 */
#include "Platform_Services.h"

Platform_Services platform_services = {};

// Overwrites every member, so nulls clear earlier callbacks.
void Platform_Set_Services(const Platform_Services &services) { platform_services = services; }
