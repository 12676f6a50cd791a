/*
 * Settles which Tolva.ini the program reads, the one in the program folder or the one in the
 * user's config folder, with the program folder's first. The start-up path finds both places,
 * creates the config folder's file when neither place has one, adds missing settings to each file
 * that exists, and then chooses. What happened is kept in the two global locations and in one
 * state record, because the log is not open yet. The logging call comes later and turns those
 * records into messages, so it must follow the start-up call.
 */
#include "Settings_Ini.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_INI.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"

// Each row gives section, key, default value, help text and a flag. The same table feeds the new
// file, the example file and the adding of missing settings, so a new row reaches all three. The
// row count comes from SETTINGS_SCHEMA_ROWS: raise it with each row, since too many rows do not
// compile and too few leave zero-filled ones at the end.
const Settings_Schema g_settings_schema[SETTINGS_SCHEMA_ROWS] = {
    {"Paths", "game_data", "/home/you/Games/Velmora",
     "game_data: the folder with your Velmora files (FONTS.LBX and the other .LBX files).\n"
     "Only needed if Tolva didn't find them by itself.",
     1},
    {"Video", "startup_window", "fullscreen",
     "startup_window: how Tolva starts.  fullscreen | windowed  (default: fullscreen)\n"
     "  fullscreen  covers the whole screen, without changing its resolution.\n"
     "  windowed    a normal window you can move and resize.\n"
     "Alt+Enter switches between them while you play.",
     0},
    {"Video", "scale_mode", "integer",
     "scale_mode: how the picture is enlarged.  integer | fit_nearest | fit_sharp_bilinear  (default: integer)\n"
     "  integer             the sharpest: every pixel the same size, with black bars around the picture.\n"
     "  fit_nearest         as big as the screen allows, hard-edged pixels, some a little wider than others.\n"
     "  fit_sharp_bilinear  as big as the screen allows, every pixel the same size, edges very slightly soft.",
     0},
    {"Video", "aspect_ratio", "16:10",
     "aspect_ratio: the picture's shape.  16:10 | 4:3  (default: 16:10)\n"
     "  16:10  square pixels.\n"
     "  4:3    the shape it had on a 1994 monitor: each pixel a little taller than wide.",
     0},
};

const char *const g_settings_header =
    "Tolva settings.\n\nTo change a setting, remove the ; at the start of its line and edit the value.\n"
    "Tolva_example.ini, next to this file, shows every setting at its default.\n"
    "A setting Tolva doesn't understand is ignored, and the default is used.\n\n"
    "When a new version of Tolva adds settings, they are added to this file, commented out,\n"
    "and a copy of the file as it was is kept as Tolva_backup_<date and time>.ini.";

// This text is part of what the example file is compared with, so changing a word here makes the
// next start rewrite that file.
const char *const g_settings_example_header =
    "Tolva_example.ini: every Tolva setting at its default.\n\n"
    "Tolva never reads this file, and replaces it with each new version.\n"
    "Your settings are in Tolva.ini, next to this file.  To change one, edit it there.";

// Both are cleared and filled again by every search. The chosen path is a pointer into one of
// them, and later code tells the two apart by address, so work on these objects and not on copies.
Settings_Ini_Location g_settings_program;
Settings_Ini_Location g_settings_config;

namespace {

struct Settings_Ini_State {
    int program_from_env;
    // Kept for the message about a path that is too long, which is written long after the search
    // has ended.
    size_t program_from_env_length;
    int program_too_long;       // the program folder is known, but a path to Tolva.ini in it would be too long
    mode_t program_not_folder;  // what TOLVA_PROGRAM_DIR names when it is no folder, else 0
    int config_too_long;
    int config_created;
    char create_failure[2 * GRAF_PATH_MAX + 256];  // why the config folder's file could not be made
    // Points into the path of one of the two global locations, or is null when no file can be
    // used. Comparing it by address with g_settings_program.path tells which one won.
    const char *chosen;
    std::vector<STU_INI_Refused_Line> refused_lines;  // of the chosen file, as it is after the start
};
Settings_Ini_State m_state;

// Zero bytes are a valid empty location because the struct holds just character arrays and
// integers; a member with a constructor, such as a string, would rule out memset here.
void Clear_Location(Settings_Ini_Location *location) { memset(location, 0, sizeof *location); }

// Adds the missing settings to one existing file, then refreshes the example beside it. The two
// results are stored apart, so a failure to add settings does not stop the example from being
// written.
void Update_Location(Settings_Ini_Location *location)
{
    location->add_result = STU_INI_Add_Missing(
        location->path, g_settings_schema, SETTINGS_SCHEMA_ROWS, location->backup_path, sizeof location->backup_path,
        &location->added_count, location->add_failure, sizeof location->add_failure);
    // The folder is all up to and including the last slash. For /opt/tolva/Tolva.ini the slash is
    // at index 10, so 11 characters are kept and the example becomes /opt/tolva/Tolva_example.ini.
    // Without a slash the length is 0 and the bare name remains.
    const char *slash = strrchr(location->path, '/');
    const int folder_length = slash ? (int)(slash - location->path) + 1 : 0;
    const int length = snprintf(location->example_path, sizeof location->example_path, "%.*sTolva_example.ini",
                                folder_length, location->path);
    // The example's name is 8 characters longer than Tolva.ini, so it may not fit where the
    // settings file did. snprintf returns the length it wanted, and a value equal to the buffer
    // size already means that the last character was cut. The path is emptied so that a cut one is
    // not written to; the log then shows the bare name.
    if (length < 0 || length >= (int)sizeof location->example_path) {
        location->example_path[0] = '\0';
        location->example_result = -1;
        snprintf(location->example_failure, sizeof location->example_failure,
                 "its path beside %s would be longer than %d characters", location->path, GRAF_PATH_MAX - 1);
        return;
    }
    char *example =
        STU_INI_Compose(g_settings_example_header, g_settings_schema, SETTINGS_SCHEMA_ROWS, 0, STU_INI_Native_Eol());
    // A text that could not be composed counts as a failed write, -1, and the message below tells
    // the two cases apart by whether the text is null. Freeing a null text does nothing.
    location->example_result = example ? STU_INI_Write_If_Different(location->example_path, example) : -1;
    if (location->example_result == -1)
        snprintf(location->example_failure, sizeof location->example_failure, "%s",
                 example ? STU_File_Last_Failure() : "out of memory");
    free(example);
}

void Log_Location_Results(const Settings_Ini_Location *location)
{
    // A result of 0, nothing missing, matches no branch and is passed over in silence, so an
    // ordinary start adds no lines here.
    if (location->add_result == 1) {
        STU_LOG(SEV_INFO, LC_TOLVA, "settings: added %d new setting(s) to %s, commented out; the file as it was is %s",
                location->added_count, location->path, location->backup_path);
    } else if (location->add_result == -1) {
        STU_LOG(SEV_WARN, LC_TOLVA,
                "settings: could not add the new settings to %s (could not read it, back it up, or write it); it is "
                "unchanged",
                location->path);
        if (location->add_failure[0] != '\0')
            STU_LOG(SEV_WARN, LC_TOLVA, "settings: the new settings were not added to %s: %s", location->path,
                    location->add_failure);
    } else if (location->add_result == STU_INI_ADD_TOO_LARGE) {
        STU_LOG(SEV_WARN, LC_TOLVA, "settings: the new settings were not added to %s: %s; it is left as it is",
                location->path, location->add_failure);
        // Said on every start until the file has room; of a file that stands unused behind the
        // program folder's, only the log says it.
        if (location == &g_settings_program || m_state.chosen != g_settings_program.path)
            fprintf(stderr,
                    "Tolva: the new settings were not added to the settings file '%s': %s; it is left as it is, and "
                    "its settings are used.\n",
                    location->path, location->add_failure);
    }
    if (location->example_result == 1)
        STU_LOG(SEV_INFO, LC_TOLVA, "settings: wrote %s", location->example_path);
    else if (location->example_result == -1)
        STU_LOG(SEV_WARN, LC_TOLVA, "settings: could not write %s (%s)",
                location->example_path[0] ? location->example_path : "Tolva_example.ini", location->example_failure);
}

// Turns the three-way answer into two flags of which at most one is set. Both at 0 means that
// nothing stands at the path, the one case in which start-up may create a file in the config
// folder.
void Find_File(Settings_Ini_Location *location)
{
    const int state = STU_INI_File_Exists(location->path, location->reason, sizeof location->reason);
    location->exists = state == STU_INI_FILE_USABLE;
    location->unusable = state == STU_INI_FILE_UNUSABLE;
}

// The two locations, their paths and whether their files exist; nothing is written.
void Find_Locations(char *config_folder, int config_folder_size)
{
    // Everything from an earlier search is dropped first, the chosen path and the refused lines
    // included, so that no old flag mixes with the new results.
    Clear_Location(&g_settings_program);
    Clear_Location(&g_settings_config);
    m_state = {};

    const char *env_program = getenv("TOLVA_PROGRAM_DIR");
    // program_folder may point into this buffer, so it has to live until the path has been joined
    // below.
    char folder[GRAF_PATH_MAX];
    const char *program_folder = nullptr;
    struct stat env_program_info;
    if (env_program != nullptr && env_program[0] != '\0' && stat(env_program, &env_program_info) == 0 &&
        !S_ISDIR(env_program_info.st_mode)) {
        // Said as what it is: Tolva.ini cannot stand in a file or a socket.
        m_state.program_not_folder = env_program_info.st_mode;
        // program_folder stays null here, so the folder of the executable is not tried in its
        // place: a variable that is set but wrong is reported, not quietly passed over.
        m_state.program_from_env = 1;
    } else if (env_program != nullptr && env_program[0] != '\0') {
        // Also reached when stat fails, for instance because the folder does not exist. The name
        // is then taken as given, and the search for the file in it decides. An empty variable
        // counts as unset and goes on to the executable's folder.
        program_folder = env_program;
        m_state.program_from_env = 1;
        m_state.program_from_env_length = strlen(env_program);
    } else if (STU_GRAF_Executable_Dir(folder, sizeof folder) == 1) {
        program_folder = folder;
    }
    if (program_folder != nullptr) {
        if (STU_GRAF_Join(g_settings_program.path, sizeof g_settings_program.path, program_folder, "Tolva.ini"))
            Find_File(&g_settings_program);
        else
            m_state.program_too_long = 1;
    }

    config_folder[0] = '\0';
    const int config_known = STU_GRAF_User_Config_Dir(config_folder, config_folder_size);
    // The join runs inside the condition, so a path that fits is filled in here and neither branch
    // is taken. Too long can mean two things: the folder is known but the file name no longer fits
    // behind it, or the folder alone is already too long.
    if (config_known == 1 &&
        !STU_GRAF_Join(g_settings_config.path, sizeof g_settings_config.path, config_folder, "Tolva.ini"))
        m_state.config_too_long = 1;
    else if (config_known == STU_GRAF_PATH_TOO_LONG)
        m_state.config_too_long = 1;
    if (g_settings_config.path[0] == '\0') return;
    // Both places can be the same, for example when TOLVA_PROGRAM_DIR names the config folder. The
    // file then counts as the program folder's alone, so it is not completed and reported twice.
    if (strcmp(g_settings_config.path, g_settings_program.path) == 0)
        Clear_Location(&g_settings_config);
    else
        Find_File(&g_settings_config);
}

// Goes by the exists flags alone, so it must run after a file may have been created. With no file
// in either place at first, a successful creation sets the config folder's flag and that path is
// returned.
const char *Choose_Location(void)
{
    if (g_settings_program.exists)
        m_state.chosen = g_settings_program.path;
    else if (g_settings_config.exists)
        m_state.chosen = g_settings_config.path;
    else
        m_state.chosen = nullptr;
    return m_state.chosen;
}

// The config folder's file, every setting commented out; why not, in the state, when it cannot be made.
void Create_Config_File(const char *config_folder)
{
    char *text = STU_INI_Compose(g_settings_header, g_settings_schema, SETTINGS_SCHEMA_ROWS, 1, "\n");
    // The folder is made before the text is checked, so when both fail the message names the
    // folder. Each way through ends at the free below, which accepts a null text.
    if (!STU_GRAF_Make_Path(config_folder)) {
        snprintf(m_state.create_failure, sizeof m_state.create_failure, "the folder \"%s\" cannot be made: %s",
                 config_folder, STU_GRAF_Make_Path_Failure());
    } else if (text == nullptr) {
        snprintf(m_state.create_failure, sizeof m_state.create_failure, "out of memory");
    } else if (STU_INI_Write_If_Different(g_settings_config.path, text) == 1) {
        // Setting the flag by hand stands in for a second search: start-up then treats the new
        // file like one that was found, writes the example beside it and can choose it.
        g_settings_config.exists = 1;
        m_state.config_created = 1;
    } else {
        snprintf(m_state.create_failure, sizeof m_state.create_failure, "%s", STU_File_Last_Failure());
    }
    free(text);
}

// A line that no reader applies is said with its setting, on standard error where the player sees
// it at once: the setting then takes its default, never a value cut short.
void Tell_Refused_Line(const STU_INI_Refused_Line &line)
{
    const char *why = STU_Line_Refusal_Text(line.why);
    // Without a key there is no setting to name, so the message gives the line number alone and
    // makes no promise about a default.
    if (line.key.empty()) {
        STU_LOG(SEV_WARN, LC_TOLVA, "settings: line %d of %s %s; it is ignored", line.number, m_state.chosen, why);
        fprintf(stderr, "Tolva: line %d of the settings file '%s' %s; it is ignored.\n", line.number, m_state.chosen,
                why);
        return;
    }
    STU_LOG(SEV_WARN, LC_TOLVA, "settings: line %d of %s %s; the setting on it, %s, is ignored and takes its default",
            line.number, m_state.chosen, why, line.key.c_str());
    fprintf(stderr,
            "Tolva: line %d of the settings file '%s' %s; the setting on it, %s, is ignored and takes its default.\n",
            line.number, m_state.chosen, why, line.key.c_str());
}

// Needs the choice to be settled, because the message says what is used instead. If the program
// folder's file is unusable and the config folder's exists, the player reads that the second is
// used; if neither can be used, that the defaults apply.
void Tell_Unusable(const Settings_Ini_Location *location)
{
    STU_LOG(SEV_WARN, LC_TOLVA, "settings: %s cannot be used (%s); it is left as it is", location->path,
            location->reason);
    // The config folder's file stands unused behind the program folder's anyway: only the log says it.
    if (location == &g_settings_config && m_state.chosen == g_settings_program.path) return;
    if (m_state.chosen != nullptr)
        fprintf(stderr, "Tolva: the settings file '%s' cannot be used (%s); it is left as it is, and '%s' is used.\n",
                location->path, location->reason, m_state.chosen);
    else
        fprintf(stderr,
                "Tolva: the settings file '%s' cannot be used (%s); it is left as it is, and every setting takes its "
                "default.\n",
                location->path, location->reason);
}

}  // namespace

// Shares its state with start-up: it clears what start-up recorded, and Settings_Ini_Path then
// returns this choice. A call between start-up and the log would lose the messages about added
// settings, a created file and refused lines.
const char *Settings_Ini_Find(void)
{
    char config_folder[GRAF_PATH_MAX];
    Find_Locations(config_folder, sizeof config_folder);
    return Choose_Location();
}

// The order matters: search, create, complete, choose, then read the refused lines. It returns the
// chosen path, or null when each setting is to take its default.
const char *Settings_Ini_Startup(void)
{
    char config_folder[GRAF_PATH_MAX];
    Find_Locations(config_folder, sizeof config_folder);

    // An entry of that name that cannot be used is the user's still: never created over.
    if (!g_settings_program.exists && !g_settings_config.exists && !g_settings_config.unusable &&
        g_settings_config.path[0] != '\0')
        Create_Config_File(config_folder);

    // Both files are completed, even the config folder's when it stands behind the other, so it
    // has the new settings if the program folder's file is later removed.
    if (g_settings_program.exists) Update_Location(&g_settings_program);
    if (g_settings_config.exists) Update_Location(&g_settings_config);
    const char *chosen = Choose_Location();
    // Read after the missing settings were added, since added lines can move those below them; the
    // numbers told to the player then match the file on disk.
    if (chosen != nullptr) m_state.refused_lines = STU_INI_Refused_Lines(chosen);
    return chosen;
}

// Null before the first search and when no file can be used. The text belongs to a global
// location, so the caller must not free it, and a new search overwrites it.
const char *Settings_Ini_Path(void) { return m_state.chosen; }

// Reports in a fixed order: places that could not be searched, files that could not be used or
// made, the choice, then what was done to each file. It changes none of the records.
void Settings_Ini_Log(void)
{
    if (m_state.program_not_folder != 0) {
        // The search kept the kind of entry but not its name, so the variable is read again; the
        // null checks below cover one that has been unset since.
        const char *env_program = getenv("TOLVA_PROGRAM_DIR");
        const char *kind = stu_mode_kind_text(m_state.program_not_folder);
        STU_LOG(SEV_WARN, LC_TOLVA,
                "settings: TOLVA_PROGRAM_DIR '%s' is %s, not a folder; Tolva.ini is not looked for there",
                env_program != nullptr ? env_program : "", kind);
        fprintf(stderr, "Tolva: TOLVA_PROGRAM_DIR '%s' is %s, not a folder; Tolva.ini is not looked for there.\n",
                env_program != nullptr ? env_program : "", kind);
    }
    // The player can shorten the variable, so that case also goes to standard error with its
    // length. The same trouble with the executable's own folder goes to the log alone.
    if (m_state.program_too_long && m_state.program_from_env) {
        const size_t length = m_state.program_from_env_length;
        STU_LOG(SEV_WARN, LC_TOLVA,
                "settings: TOLVA_PROGRAM_DIR is too long (%zu characters): the path of Tolva.ini in it would be longer "
                "than the %d characters a path may have; Tolva.ini is not looked for there",
                length, GRAF_PATH_MAX - 1);
        fprintf(stderr,
                "Tolva: TOLVA_PROGRAM_DIR is too long (%zu characters): the path of Tolva.ini in it would be longer "
                "than the %d characters a path may have; Tolva.ini is not looked for there.\n",
                length, GRAF_PATH_MAX - 1);
    } else if (m_state.program_too_long) {
        STU_LOG(SEV_WARN, LC_TOLVA,
                "settings: Tolva.ini is not looked for next to the program: its path would be longer than the %d "
                "characters a path may have",
                GRAF_PATH_MAX - 1);
    }
    if (m_state.config_too_long) {
        STU_LOG(SEV_WARN, LC_TOLVA,
                "settings: Tolva.ini is not looked for in the config folder \"%s\": its path would be longer than the "
                "%d characters a path may have",
                STU_GRAF_User_Config_Dir_Name(), GRAF_PATH_MAX - 1);
        // Behind the program folder's file in use, the config folder's does not count.
        if (m_state.chosen == nullptr)
            fprintf(stderr,
                    "Tolva: Tolva.ini is not looked for in the config folder '%s': its path would be longer than the "
                    "%d characters a path may have; every setting takes its default.\n",
                    STU_GRAF_User_Config_Dir_Name(), GRAF_PATH_MAX - 1);
    }
    // At most one message for each place, the program folder's first. A place that was cleared or
    // has no path has its flag at 0 and is skipped.
    for (const Settings_Ini_Location *location : {&g_settings_program, &g_settings_config})
        if (location->unusable) Tell_Unusable(location);
    if (m_state.create_failure[0] != '\0')
        STU_LOG(SEV_WARN, LC_TOLVA, "settings: could not create %s: %s", g_settings_config.path,
                m_state.create_failure);
    // Exactly one of the branches below runs, so the log holds a single statement of the choice.
    // Past the test for the program folder's path, the chosen file must be the config folder's.
    if (m_state.chosen == nullptr) {
        if (g_settings_program.unusable || g_settings_config.unusable)
            STU_LOG(SEV_WARN, LC_TOLVA, "settings: no Tolva.ini that can be used -- using the defaults");
        else
            STU_LOG(SEV_WARN, LC_TOLVA,
                    "settings: no Tolva.ini (looked for %s and %s, and could not create the second) -- using the "
                    "defaults",
                    g_settings_program.path[0] ? g_settings_program.path : "(program folder unknown)",
                    g_settings_config.path[0] ? g_settings_config.path
                    : m_state.config_too_long ? "(config folder too long for a path)"
                                              : "(config folder unknown)");
    } else if (m_state.chosen == g_settings_program.path) {
        STU_LOG(SEV_INFO, LC_TOLVA, "settings: using %s (%s)", g_settings_program.path,
                m_state.program_from_env ? "next to the program, TOLVA_PROGRAM_DIR" : "next to the program");
        if (g_settings_config.exists)
            STU_LOG(SEV_INFO, LC_TOLVA, "settings: %s is not used while %s exists", g_settings_config.path,
                    g_settings_program.path);
    } else if (m_state.config_created) {
        // Tested before the unusable program file: if both hold, this line tells of the creation,
        // and the loop above has already told of the file that cannot be used.
        STU_LOG(SEV_INFO, LC_TOLVA, "settings: using %s (config folder; created, every setting at its default)",
                g_settings_config.path);
    } else if (g_settings_program.unusable) {
        STU_LOG(SEV_INFO, LC_TOLVA, "settings: using %s (config folder; %s cannot be used)", g_settings_config.path,
                g_settings_program.path);
    } else {
        STU_LOG(SEV_INFO, LC_TOLVA, "settings: using %s (config folder; there is no %s)", g_settings_config.path,
                g_settings_program.path[0] ? g_settings_program.path : "Tolva.ini next to the program");
    }
    // Works from the exists flags and not from the choice, so the config folder's file is reported
    // as well when it was completed but is not in use.
    if (g_settings_program.exists) Log_Location_Results(&g_settings_program);
    if (g_settings_config.exists) Log_Location_Results(&g_settings_config);
    // The list is empty when no file was chosen, so the messages below can count on a chosen path
    // that is not null.
    for (const STU_INI_Refused_Line &line : m_state.refused_lines) Tell_Refused_Line(line);
}
