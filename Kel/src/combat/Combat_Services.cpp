/*
 * Holds the installed table of screen callbacks and logs notices for the unattended case.
 */
#include "combat/Combat_Services.h"

#include "STU_Log.h"

Combat_Services combat_services = {};

// Replaces the whole table, so members left null are uninstalled.
void Combat_Set_Services(const Combat_Services &services) { combat_services = services; }

void Combat_Log_Message_Record(const char *what, int16_t message_record)
{
    STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] %s: message record %d", what, message_record);
}

void Combat_Log_Text(const char *what, const char *text)
{
    STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] %s: %s", what, text);
}
