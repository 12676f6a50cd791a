// Tolva.ini: found or created at the very start of the process, completed with settings it
// lacks, and its companion Tolva_example.ini kept up to date.
#pragma once

#include <cstdint>

#include "STU_GRAF.h"
#include "STU_INI.h"

constexpr int SETTINGS_SCHEMA_ROWS = 4;
extern const Settings_Schema g_settings_schema[SETTINGS_SCHEMA_ROWS];
extern const char *const g_settings_header;
extern const char *const g_settings_example_header;

struct Settings_Ini_Location {
    char path[GRAF_PATH_MAX];  // empty when the folder is unknown, or too long for the path
    int32_t exists;
    // An entry is there that is not read and never replaced: unreadable, a link to nothing, a
    // folder, a pipe or a device, or too large; why, in reason.
    int32_t unusable;
    char reason[256];
    // 1 added, 0 nothing missing, -1 failed, STU_INI_ADD_TOO_LARGE left as it is for want of room.
    int32_t add_result;
    int32_t added_count;
    char backup_path[GRAF_PATH_MAX];
    char example_path[GRAF_PATH_MAX];
    int32_t example_result;
    // Why adding the settings or writing the example failed.
    char add_failure[2 * GRAF_PATH_MAX + 256];
    char example_failure[2 * GRAF_PATH_MAX + 256];
};

extern Settings_Ini_Location g_settings_program;
extern Settings_Ini_Location g_settings_config;

// Runs before the log is open; its messages wait for Settings_Ini_Log.
const char *Settings_Ini_Startup(void);
const char *Settings_Ini_Path(void);
// The file Settings_Ini_Startup would choose among those that exist now, without creating or
// changing any; for tools that must see what the program sees.
const char *Settings_Ini_Find(void);
// Writes the messages about the choice and both locations into the log; a settings file that is
// there but cannot be used, or that had no room for the new settings, a line of it that is ignored
// (too long, or holding a NUL byte) and a TOLVA_PROGRAM_DIR too long for a path are also said on
// standard error, where the player sees them at once.
void Settings_Ini_Log(void);
