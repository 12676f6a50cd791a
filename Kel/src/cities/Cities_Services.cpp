/*
 * Holds the installed hooks; a new set replaces the old entirely.
 */
#include "cities/Cities_Services.h"

Cities_Services cities_services = {};

void Cities_Set_Services(const Cities_Services &services) { cities_services = services; }
