/*
 * Holds the shared hook table, null until an install replaces it whole.
 */
#include "world/World_Rule_Services.h"

World_Rule_Services world_rule_services = {};

void World_Set_Rule_Services(const World_Rule_Services &services) { world_rule_services = services; }
