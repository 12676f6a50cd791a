/*
 * Holds the one service table, empty until a caller replaces it whole.
 */
#include "world/Rule_Services.h"

Rule_Services rule_services = {};

void Rules_Set_Services(const Rule_Services &services) { rule_services = services; }
