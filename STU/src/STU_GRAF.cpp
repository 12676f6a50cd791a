#include "STU_GRAF.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "STU_File.h"
#include "STU_INI.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"

namespace {

char m_search_dirs[GRAF_MAX_SEARCH_DIRS][GRAF_PATH_MAX];
int m_search_count = 0;
int m_search_generation = 0;
int m_profile = GRAF_PROFILE_PLAYER;
char m_settings_path[GRAF_PATH_MAX] = "";
// Kept whole: a save_dir too long for any path in it is refused by name, never cut to another.
std::string m_user_data_override;
// The copy of the player's files the user-data folder moved to for a while ("" while none), over
// the override.
std::string m_scratch_user_data;
// The last names STU_GRAF_User_Data_Dir_Name, _Config_Dir_Name and _State_Dir_Name gave.
std::string m_user_data_name;
std::string m_user_config_name;
std::string m_user_state_name;
char m_app_dir_name[GRAF_PATH_MAX] = "";
// Why the last STU_GRAF_Make_Path failed, and the user-data folder whose failure was last said.
std::string m_make_path_failure;
std::string m_user_folder_said;
int m_app_dir_logged = 0;

bool Ends_With_Separator(const char *text)
{
    size_t length = strlen(text);
    return length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\');
}

// A folder as the user-data folder's name holds it: ending in '/'; "" for null or "".
std::string Folder_Name(const char *folder)
{
    if (folder == nullptr || folder[0] == '\0') return "";
    return Ends_With_Separator(folder) ? std::string(folder) : std::string(folder) + "/";
}

// The installation's files have DOS names: 8 characters, '.' and 3.
constexpr size_t DATA_FILE_NAME_MAX = 12;

bool Has_Separator(const char *text) { return strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr; }

// Per-user folder: the XDG variable when set and non-empty, else HOME + fallback; then the
// application folder name and '/'. Empty when neither variable is set.
std::string User_Folder_Name(const char *xdg_variable, const char *home_fallback)
{
    std::string name;
    const char *base = getenv(xdg_variable);
    if (base != nullptr && base[0] != '\0') {
        name = base;
    } else {
        const char *home = getenv("HOME");
        if (home == nullptr || home[0] == '\0') return "";
        name = std::string(home) + home_fallback;
    }
    return name + "/" + STU_GRAF_App_Dir_Name() + "/";
}

// 1 and the folder in buffer; 0 for none; STU_GRAF_PATH_TOO_LONG, buffer emptied, when it does not fit.
int Folder_Into(const std::string &name, char *buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    if (name.empty()) return 0;
    if (name.size() >= (size_t)size) return STU_GRAF_PATH_TOO_LONG;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return 1;
}

int User_Folder(const char *xdg_variable, const char *home_fallback, char *buffer, int size)
{
    return Folder_Into(User_Folder_Name(xdg_variable, home_fallback), buffer, size);
}

std::string User_Data_Folder_Name(void)
{
    if (!m_scratch_user_data.empty()) return m_scratch_user_data;
    if (!m_user_data_override.empty()) return m_user_data_override;
    return User_Folder_Name("XDG_DATA_HOME", "/.local/share");
}

bool Is_Directory(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool Folder_Has_Fonts(const char *folder)
{
    char path[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(path, sizeof path, folder, "FONTS.LBX")) return false;
    FILE *file = stu_fopen_ci_regular(path, "rb");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

int User_Data_Folder(char *folder, int size) { return STU_GRAF_User_Data_Dir(folder, size); }

}  // namespace

int STU_GRAF_Join(char *out, int size, const char *folder, const char *name)
{
    if (out == nullptr || size <= 0) return 0;
    if (folder == nullptr) folder = "";
    if (name == nullptr) name = "";
    const char *separator = (folder[0] == '\0' || Ends_With_Separator(folder)) ? "" : "/";
    int length = snprintf(out, (size_t)size, "%s%s%s", folder, separator, name);
    if (length >= 0 && length < size) return 1;
    out[0] = '\0';
    return 0;
}

const char *STU_GRAF_App_Dir_Name(void)
{
    const char *value = getenv("TOLVA_APP_DIR");
    if (value == nullptr || value[0] == '\0') return "Tolva";
    if (strcmp(value, ".") == 0 || strcmp(value, "..") == 0) {
        if (m_app_dir_logged++ == 0)
            STU_LOG(SEV_WARN, LC_STU_GRAF,
                    "ignoring TOLVA_APP_DIR=\"%s\": must be a directory name, not a relative path", value);
        return "Tolva";
    }
    if (Has_Separator(value)) {
        if (m_app_dir_logged++ == 0)
            STU_LOG(SEV_WARN, LC_STU_GRAF,
                    "ignoring TOLVA_APP_DIR=\"%s\": must be a bare directory name (no path separators)", value);
        return "Tolva";
    }
    snprintf(m_app_dir_name, sizeof m_app_dir_name, "%s", value);
    if (m_app_dir_logged++ == 0) {
        STU_LOG(SEV_INFO, LC_STU_GRAF, "app directory name overridden to \"%s\" (TOLVA_APP_DIR)", m_app_dir_name);
    }
    return m_app_dir_name;
}

void STU_GRAF_Reset(void)
{
    m_search_count = 0;
    ++m_search_generation;
}

void STU_GRAF_Add_Search_Dir(const char *folder)
{
    if (folder == nullptr || folder[0] == '\0') return;
    if (m_search_count >= GRAF_MAX_SEARCH_DIRS) {
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: search path full, ignoring '%s'", folder);
        return;
    }
    if (strlen(folder) >= GRAF_PATH_MAX) {
        STU_LOG(SEV_WARN, LC_GENERAL,
                "STU_GRAF: a search folder of %zu characters is longer than the %d a path may have; ignored",
                strlen(folder), GRAF_PATH_MAX - 1);
        return;
    }
    snprintf(m_search_dirs[m_search_count++], GRAF_PATH_MAX, "%s", folder);
    ++m_search_generation;
}

int STU_GRAF_Search_Dir_Count(void) { return m_search_count; }

int STU_GRAF_Search_Generation(void) { return m_search_generation; }

const char *STU_GRAF_Search_Dir(int index)
{
    if (index < 0 || index >= m_search_count) return nullptr;
    return m_search_dirs[index];
}

void STU_GRAF_Set_Settings_Ini(const char *path)
{
    snprintf(m_settings_path, sizeof m_settings_path, "%s", path ? path : "");
}

void STU_GRAF_Init(int profile)
{
    STU_GRAF_Reset();
    m_profile = profile;

    const char *env_data = getenv("TOLVA_DATA_DIR");
    struct stat env_data_info;
    if (env_data != nullptr && env_data[0] != '\0') {
        if (stat(env_data, &env_data_info) == 0 && !S_ISDIR(env_data_info.st_mode)) {
            // Said as what it is: otherwise only the game data would be missing, and setting
            // TOLVA_DATA_DIR the advice.
            STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: TOLVA_DATA_DIR '%s' is %s, not a folder; it is not searched",
                    env_data, stu_mode_kind_text(env_data_info.st_mode));
            fprintf(stderr, "Tolva: TOLVA_DATA_DIR '%s' is %s, not a folder; it is not searched.\n", env_data,
                    stu_mode_kind_text(env_data_info.st_mode));
        } else if (strlen(env_data) + 1 + DATA_FILE_NAME_MAX < (size_t)GRAF_PATH_MAX) {
            STU_GRAF_Add_Search_Dir(env_data);
        } else {
            // Said where the player sees it: otherwise only the game data would be missing, and
            // setting TOLVA_DATA_DIR the advice.
            STU_LOG(SEV_WARN, LC_GENERAL,
                    "STU_GRAF: TOLVA_DATA_DIR is too long (%zu characters): the paths of the game files in it would "
                    "be longer than the %d characters a path may have; it is not searched",
                    strlen(env_data), GRAF_PATH_MAX - 1);
            fprintf(stderr,
                    "Tolva: TOLVA_DATA_DIR is too long (%zu characters): the paths of the game files in it would be "
                    "longer than the %d characters a path may have; it is not searched.\n",
                    strlen(env_data), GRAF_PATH_MAX - 1);
        }
    }

    if (profile == GRAF_PROFILE_PLAYER) {
        char folder[GRAF_PATH_MAX];
        if (STU_GRAF_User_Cache_Dir(folder, sizeof folder) == 1) STU_GRAF_Add_Search_Dir(folder);

        char ini_path[GRAF_PATH_MAX] = "";
        if (m_settings_path[0] != '\0') {
            snprintf(ini_path, sizeof ini_path, "%s", m_settings_path);
        } else if (STU_GRAF_User_Config_Dir(folder, sizeof folder) == 1) {
            // A path too long to be named whole stays empty: no settings file is read then.
            (void)STU_GRAF_Join(ini_path, sizeof ini_path, folder, "Tolva.ini");
        }
        char game_data[GRAF_PATH_MAX];
        if (ini_path[0] != '\0' && STU_GRAF_Read_Game_Data_From_Ini(ini_path, game_data, sizeof game_data))
            STU_GRAF_Add_Search_Dir(game_data);

        if (STU_GRAF_Executable_Dir(folder, sizeof folder) == 1) STU_GRAF_Add_Search_Dir(folder);

        static const char *const relative[] = {"assets", "../assets", "../../assets"};
        static const char *const under_home[] = {"%s/GOG Games/Velmora", "%s/Games/Velmora",
                                                 "%s/.steam/steam/steamapps/common/Velmora Classic",
                                                 "%s/.local/share/Steam/steamapps/common/Velmora Classic"};
        char candidates[7][GRAF_PATH_MAX];
        const char *list[8];
        int count = 0;
        for (const char *r : relative) {
            snprintf(candidates[count], GRAF_PATH_MAX, "%s", r);
            list[count] = candidates[count];
            count++;
        }
        const char *home = getenv("HOME");
        if (home != nullptr) {
            for (const char *pattern : under_home) {
                // A folder whose name a path cannot hold is no candidate, never a cut one.
                const int length = snprintf(candidates[count], GRAF_PATH_MAX, pattern, home);
                if (length < 0 || length >= GRAF_PATH_MAX) continue;
                list[count] = candidates[count];
                count++;
            }
        }
        list[count] = nullptr;
        const char *hit = STU_GRAF_First_Game_Data_Dir(list);
        if (hit != nullptr) {
            STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: auto-detected game data at '%s'", hit);
            STU_GRAF_Add_Search_Dir(hit);
        }
    }

    STU_GRAF_Add_Search_Dir(".");
    STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: %s profile, %d search dir(s)",
            profile == GRAF_PROFILE_WINDOWLESS ? "WINDOWLESS" : "PLAYER", m_search_count);
}

const char *STU_GRAF_First_Game_Data_Dir(const char *const *list)
{
    if (list == nullptr) return nullptr;
    for (int i = 0; list[i] != nullptr; i++)
        if (Folder_Has_Fonts(list[i])) return list[i];
    return nullptr;
}

int STU_GRAF_Read_Game_Data_From_Ini(const char *path, char *buffer, int size)
{
    if (path == nullptr || buffer == nullptr || size <= 0) return 0;
    FILE *file = stu_fopen_regular(path, "r");
    if (file == nullptr) return 0;
    if (!STU_INI_Stream_Fits(file)) {
        fclose(file);
        return 0;
    }
    char line[STU_LINE_MAX];
    int in_section = 0;
    int result = 0;
    int number = 0;
    int refused = 0;
    while (STU_Read_Line(file, line, sizeof line, &refused)) {
        number++;
        if (refused) {
            STU_LOG(SEV_DEBUG, LC_STU_GRAF, "%s: line %d %s; ignored", path, number, STU_Line_Refusal_Text(refused));
            if (STU_Line_Opens_Section(line)) in_section = 0;
            continue;
        }
        char *p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (*p == '\0' || *p == '#' || *p == ';' || *p == '\r' || *p == '\n') continue;
        if (*p == '[') {
            char *close = strchr(p, ']');
            if (close != nullptr) {
                *close = '\0';
                in_section = stu_stricmp(p + 1, "paths") == 0;
            }
            continue;
        }
        if (!in_section) continue;
        char *equals = strchr(p, '=');
        if (equals == nullptr) continue;
        char *key_end = equals;
        while (key_end > p && (key_end[-1] == ' ' || key_end[-1] == '\t')) key_end--;
        *key_end = '\0';
        if (stu_stricmp(p, "game_data") != 0) continue;
        char *value = equals + 1;
        while (*value == ' ' || *value == '\t') value++;
        size_t length = strlen(value);
        while (length > 0 && strchr(" \t\r\n", value[length - 1]) != nullptr) value[--length] = '\0';
        if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
            value[length - 1] = '\0';
            value++;
            length -= 2;
        }
        if (length > 0 && (int)length < size) {
            memcpy(buffer, value, length + 1);
            result = 1;
        } else if (length > 0) {
            // Never searched under a cut name.
            STU_LOG(SEV_WARN, LC_STU_GRAF,
                    "%s: line %d: game_data is longer than the %d characters a path may have; it is ignored", path,
                    number, size - 1);
            fprintf(stderr,
                    "Tolva: line %d of the settings file '%s': game_data is longer than the %d characters a path may "
                    "have; it is ignored.\n",
                    number, path, size - 1);
        }
        break;
    }
    fclose(file);
    return result;
}

namespace {

// The entry that the last failed asset search found but could not open, and why.
char m_asset_failure_path[GRAF_PATH_MAX] = "";
int m_asset_failure_error = 0;
// The folder the last asset opened was found in.
char m_asset_folder[GRAF_PATH_MAX] = "";

// The installation's files are read as they are found; one that is no regular file (a pipe, a
// device, a folder) would feed bytes without end or wait for ever, so it is refused, named, and
// the search ends there: the file the game would have read is the one that is wrong. One that is
// there but cannot be opened (no permission, a link in a loop) is named with the reason, and the
// search goes on to the next folder.
FILE *Open_Asset_At(const char *path, const char *mode, bool *refused)
{
    errno = 0;
    FILE *file = stu_fopen_ci_regular(path, mode);
    if (file != nullptr) return file;
    int error = errno;
    if (error == STU_NOT_REGULAR) {
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: '%s' is not a regular file (%s); not read", path,
                stu_entry_kind_text(path));
        *refused = true;
    } else if (stu_open_error_is_absence(error)) {
        return nullptr;
    } else {
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: '%s' is there but cannot be read (%s)", path,
                stu_open_error_text(error));
    }
    if (m_asset_failure_error == 0) {
        m_asset_failure_error = error;
        snprintf(m_asset_failure_path, sizeof m_asset_failure_path, "%s", path);
    }
    return nullptr;
}

}  // namespace

FILE *STU_GRAF_Open_Asset(const char *name, const char *mode)
{
    m_asset_failure_path[0] = '\0';
    m_asset_failure_error = 0;
    m_asset_folder[0] = '\0';
    if (name == nullptr || mode == nullptr) return nullptr;
    bool refused = false;
    FILE *file = nullptr;
    if (Has_Separator(name) || m_search_count == 0) {
        file = Open_Asset_At(name, mode, &refused);
        if (file != nullptr) {
            const char *slash = strrchr(name, '/');
            if (slash == nullptr)
                snprintf(m_asset_folder, sizeof m_asset_folder, ".");
            else
                snprintf(m_asset_folder, sizeof m_asset_folder, "%.*s", slash == name ? 1 : (int)(slash - name), name);
        }
    } else {
        for (int i = 0; i < m_search_count && file == nullptr && !refused; i++) {
            if (strcmp(m_search_dirs[i], ".") == 0) {
                file = Open_Asset_At(name, mode, &refused);
                if (file != nullptr) snprintf(m_asset_folder, sizeof m_asset_folder, ".");
            } else {
                char path[GRAF_PATH_MAX];
                if (STU_GRAF_Join(path, sizeof path, m_search_dirs[i], name)) {
                    file = Open_Asset_At(path, mode, &refused);
                    if (file != nullptr) snprintf(m_asset_folder, sizeof m_asset_folder, "%s", m_search_dirs[i]);
                } else {
                    STU_LOG(SEV_WARN, LC_GENERAL,
                            "STU_GRAF: '%s' is not looked for in '%s': the path would be longer than %d characters",
                            name, m_search_dirs[i], GRAF_PATH_MAX - 1);
                }
            }
        }
        if (file == nullptr && m_asset_failure_error == 0)
            STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: '%s' not found on any search path", name);
    }
    if (file != nullptr) {
        m_asset_failure_path[0] = '\0';
        m_asset_failure_error = 0;
    } else {
        errno = m_asset_failure_error != 0 ? m_asset_failure_error : ENOENT;
    }
    return file;
}

const char *STU_GRAF_Asset_Failure_Path(void) { return m_asset_failure_path; }

const char *STU_GRAF_Asset_Folder(void) { return m_asset_folder; }

void STU_GRAF_Set_User_Data_Dir(const char *folder)
{
    m_user_data_override = Folder_Name(folder);
    if (!m_user_data_override.empty())
        STU_LOG(SEV_INFO, LC_STU_GRAF, "user-data dir overridden to \"%s\" (Tolva.ini [Paths] save_dir)",
                m_user_data_override.c_str());
}

void STU_GRAF_Set_Scratch_User_Data_Dir(const char *folder) { m_scratch_user_data = Folder_Name(folder); }

const char *STU_GRAF_User_Data_Override(void) { return m_user_data_override.c_str(); }

int STU_GRAF_User_Data_Dir(char *buffer, int size) { return Folder_Into(User_Data_Folder_Name(), buffer, size); }

const char *STU_GRAF_User_Data_Dir_Name(void)
{
    m_user_data_name = User_Data_Folder_Name();
    return m_user_data_name.c_str();
}

const char *STU_GRAF_User_Config_Dir_Name(void)
{
    m_user_config_name = User_Folder_Name("XDG_CONFIG_HOME", "/.config");
    return m_user_config_name.c_str();
}

const char *STU_GRAF_User_State_Dir_Name(void)
{
    m_user_state_name = User_Folder_Name("XDG_STATE_HOME", "/.local/state");
    return m_user_state_name.c_str();
}

int STU_GRAF_User_Config_Dir(char *buffer, int size)
{
    return User_Folder("XDG_CONFIG_HOME", "/.config", buffer, size);
}
int STU_GRAF_User_Cache_Dir(char *buffer, int size) { return User_Folder("XDG_CACHE_HOME", "/.cache", buffer, size); }

int STU_GRAF_User_State_Dir(char *buffer, int size)
{
    const int known = User_Folder("XDG_STATE_HOME", "/.local/state", buffer, size);
    if (known == 1) STU_GRAF_Make_Path(buffer);
    return known;
}

int STU_GRAF_Executable_Dir(char *buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    char link[GRAF_PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", link, sizeof link - 1);
    if (length <= 0 || length >= (ssize_t)sizeof link - 1) return 0;
    link[length] = '\0';
    char *slash = strrchr(link, '/');
    if (slash == nullptr) return 0;
    slash[1] = '\0';
    int written = snprintf(buffer, (size_t)size, "%s", link);
    return written < size ? 1 : 0;
}

int STU_GRAF_Make_Path(const char *folder)
{
    m_make_path_failure.clear();
    if (folder == nullptr || folder[0] == '\0') {
        m_make_path_failure = "no folder was named";
        return 0;
    }
    if (strlen(folder) >= GRAF_PATH_MAX) {
        m_make_path_failure =
            "its name is longer than the " + std::to_string(GRAF_PATH_MAX - 1) + " characters a path may have";
        errno = ENAMETOOLONG;
        return 0;
    }
    char path[GRAF_PATH_MAX];
    snprintf(path, sizeof path, "%s", folder);
    size_t length = strlen(path);
    while (length > 1 && (path[length - 1] == '/' || path[length - 1] == '\\')) path[--length] = '\0';

    // The first level that could not be made is the cause: the levels below it fail only for want
    // of it ("No such file or directory").
    std::string first_failure;
    int first_error = 0;
    auto make_level = [&first_failure, &first_error](const char *level) -> int {
        if (mkdir(level, 0777) == 0) return 1;
        const int error = errno;
        std::string why;
        if (error == EEXIST) {
            if (Is_Directory(level)) return 1;
            struct stat info;
            why = std::string("\"") + level + "\" is " +
                  (lstat(level, &info) == 0 ? stu_mode_kind_text(info.st_mode) : "something") + ", not a folder";
            STU_LOG(SEV_ERROR, LC_STU_GRAF,
                    "cannot create directory \"%s\": a non-directory of that name already exists", level);
        } else {
            why = std::string("making \"") + level + "\" failed: " + strerror(error);
        }
        if (first_failure.empty()) {
            first_failure = why;
            first_error = error;
        }
        return 0;
    };
    for (size_t i = 1; i < length; i++) {
        if (path[i] != '/' && path[i] != '\\') continue;
        if (i == 2 && path[1] == ':') continue;
        char saved = path[i];
        path[i] = '\0';
        make_level(path);
        path[i] = saved;
    }
    if (make_level(path)) return 1;
    m_make_path_failure = first_failure;
    errno = first_error;
    return 0;
}

const char *STU_GRAF_Make_Path_Failure(void) { return m_make_path_failure.c_str(); }

int STU_GRAF_Make_User_Data_Folder(int tell)
{
    if (m_profile == GRAF_PROFILE_WINDOWLESS) return 1;
    char folder[GRAF_PATH_MAX];
    const int known = User_Data_Folder(folder, sizeof folder);
    if (known == 0) return 1;
    if (known != 1) return 0;  // a name too long for a path is told where it is found
    if (STU_GRAF_Make_Path(folder)) return 1;
    // Said once for each folder: every write into it fails after this, and would name only its own
    // file and "No such file or directory".
    if (m_user_folder_said != folder) {
        m_user_folder_said = folder;
        if (!tell) return 0;
        STU_LOG(SEV_ERROR, LC_STU_GRAF, "your Tolva data folder \"%s\" cannot be made: %s", folder,
                m_make_path_failure.c_str());
        fprintf(stderr, "Tolva: your Tolva data folder '%s' cannot be made: %s\n", folder, m_make_path_failure.c_str());
    }
    return 0;
}

namespace {

// The path of a user file: 1 and the path; 0 and the bare name when no user-data folder is known;
// STU_GRAF_PATH_TOO_LONG, path emptied and errno ENAMETOOLONG, when it would not fit (an ERROR
// naming the folder unless quiet). It fits with the name of the temporary it is written through,
// so that a file that is read can also be written.
constexpr int USER_PATH_ROOM = GRAF_PATH_MAX - (int)STU_ATOMIC_TEMP_SUFFIX_MAX;

int User_File_Path(const char *name, char *path, int size, bool quiet)
{
    if (name == nullptr) name = "";
    char folder[GRAF_PATH_MAX];
    const int known = m_profile == GRAF_PROFILE_WINDOWLESS ? 0 : User_Data_Folder(folder, sizeof folder);
    if (known == 0 && STU_GRAF_Join(path, size, "", name)) return 0;
    if (known == 1 && STU_GRAF_Join(path, size < USER_PATH_ROOM ? size : USER_PATH_ROOM, folder, name)) return 1;
    if (size > 0) path[0] = '\0';
    if (!quiet)
        STU_LOG(SEV_ERROR, LC_STU_GRAF,
                "STU_GRAF: '%s' is not used: its path in the user-data folder \"%s\", with the %d characters its "
                "temporary name adds while it is written, would be longer than the %d characters a path may have",
                name, STU_GRAF_User_Data_Dir_Name(), (int)STU_ATOMIC_TEMP_SUFFIX_MAX, GRAF_PATH_MAX - 1);
    errno = ENAMETOOLONG;
    return STU_GRAF_PATH_TOO_LONG;
}

}  // namespace

int STU_GRAF_User_Path(const char *name, char *buffer, int size) { return User_File_Path(name, buffer, size, false); }

int STU_GRAF_User_Folder_State(char *reason, int size)
{
    if (reason != nullptr && size > 0) reason[0] = '\0';
    auto unusable = [&](const char *why) {
        if (reason != nullptr && size > 0) snprintf(reason, (size_t)size, "%s", why);
        return -1;
    };
    if (m_profile == GRAF_PROFILE_WINDOWLESS) return 0;
    char folder[GRAF_PATH_MAX];
    const int known = User_Data_Folder(folder, sizeof folder);
    if (known == STU_GRAF_PATH_TOO_LONG) return unusable("its name is longer than a path may be");
    if (known == 0) return 0;
    // Without its trailing '/', a file under the folder's name shows as what it is.
    size_t length = strlen(folder);
    while (length > 1 && folder[length - 1] == '/') folder[--length] = '\0';
    struct stat info;
    if (stat(folder, &info) != 0) return errno == ENOENT ? 1 : unusable(strerror(errno));
    if (!S_ISDIR(info.st_mode)) return unusable("it is not a folder");
    // The user's files are opened by their names, which needs the right to search the folder
    // (reaching "." inside it does); listing it is needed only for a name in another case.
    char inside[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(inside, sizeof inside, folder, ".")) return unusable("its name is longer than a path may be");
    if (stat(inside, &info) != 0) return unusable(strerror(errno));
    return 1;
}

namespace {

// Opens one path of a user file; a failure is named with its reason unless quiet, and leaves
// errno as the open set it.
FILE *Open_User_At(const char *path, const char *mode, bool quiet)
{
    errno = 0;
    FILE *file = stu_fopen_ci_regular(path, mode);
    if (file == nullptr && !quiet) {
        int error = errno;
        STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF_Open_User() failed to open file \"%s\" (%s)", path,
                stu_open_error_text(error));
        errno = error;
    }
    return file;
}

// quiet: an existence probe, for which an absent file is an answer rather than a failure.
FILE *Open_User(const char *name, const char *mode, bool quiet)
{
    if (!quiet) STU_LOG(SEV_INFO, LC_STU_GRAF, "name: \"%s\"", name ? name : "(null)");
    if (name == nullptr || mode == nullptr) return nullptr;
    if (Has_Separator(name)) return Open_User_At(name, mode, quiet);
    if (m_profile == GRAF_PROFILE_WINDOWLESS) return stu_fopen_ci_regular(name, mode);
    char path[GRAF_PATH_MAX];
    const int where = User_File_Path(name, path, sizeof path, quiet);
    if (where == STU_GRAF_PATH_TOO_LONG) return nullptr;
    if (where == 0) {
        if (!quiet) STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: no user-data dir; opening '%s' in CWD", name);
        return Open_User_At(name, mode, quiet);
    }
    if (strchr("wWaA", mode[0]) != nullptr) STU_GRAF_Make_User_Data_Folder(1);
    return Open_User_At(path, mode, quiet);
}

}  // namespace

FILE *STU_GRAF_Open_User(const char *name, const char *mode) { return Open_User(name, mode, false); }

int STU_GRAF_User_DIR(const char *name, char *found_name)
{
    FILE *file = Open_User(name, "rb", true);
    if (file == nullptr) {
        if (found_name) found_name[0] = '\0';
        return 0;
    }
    fclose(file);
    if (found_name) strcpy(found_name, name);
    return -1;
}

long STU_GRAF_User_LOF(const char *name)
{
    FILE *file = STU_GRAF_Open_User(name, "rb");
    if (file == nullptr) return 0;
    long length = 0;
    if (fseek(file, 0, SEEK_END) == 0) {
        length = ftell(file);
        if (length < 0) length = 0;
    }
    fclose(file);
    return length;
}

namespace {

// An entry of that name in the folder, matched exactly or else without regard to case; a link
// counts even when it leads nowhere.
bool Entry_Exists(const char *path)
{
    struct stat info;
    if (lstat(path, &info) == 0) return true;
    const char *slash = strrchr(path, '/');
    const char *name = slash != nullptr ? slash + 1 : path;
    char folder[GRAF_PATH_MAX];
    if (slash == nullptr)
        snprintf(folder, sizeof folder, ".");
    else if (slash == path)
        snprintf(folder, sizeof folder, "/");
    else
        snprintf(folder, sizeof folder, "%.*s", (int)(slash - path), path);
    DIR *dir = opendir(folder);
    if (dir == nullptr) return false;
    bool found = false;
    for (struct dirent *entry = readdir(dir); entry != nullptr && !found; entry = readdir(dir))
        found = name[0] != '\0' && stu_stricmp(entry->d_name, name) == 0;
    closedir(dir);
    return found;
}

int Path_State(const char *path, char *reason, int size)
{
    if (reason != nullptr && size > 0) reason[0] = '\0';
    errno = 0;
    FILE *file = stu_fopen_ci_regular(path, "rb");
    int error = errno;
    if (file != nullptr) {
        fclose(file);
        return 1;
    }
    if (!Entry_Exists(path)) return 0;
    if (reason != nullptr && size > 0)
        snprintf(reason, (size_t)size, "%s",
                 error == STU_DANGLING_LINK ? "it is a link to a file that does not exist"
                 : error == STU_NOT_REGULAR ? stu_read_error_text(path, error)
                 : error != 0               ? strerror(error)
                                            : "it cannot be opened");
    return -1;
}

// An empty installation file is copied as it is, but said: the game reads it as a damaged one.
void Warn_If_Empty_Original(FILE *original, const char *name)
{
    struct stat info;
    if (fstat(fileno(original), &info) == 0 && info.st_size == 0)
        STU_LOG(SEV_WARN, LC_GENERAL,
                "STU_GRAF: the installation's copy of '%s' is empty (0 bytes); it is copied as it is", name);
}

}  // namespace

int STU_GRAF_User_File_State(const char *name, char *reason, int size)
{
    if (reason != nullptr && size > 0) reason[0] = '\0';
    if (name == nullptr) return 0;
    char path[GRAF_PATH_MAX];
    if (User_File_Path(name, path, sizeof path, true) == STU_GRAF_PATH_TOO_LONG) {
        if (reason != nullptr && size > 0)
            snprintf(reason, (size_t)size, "its path, with its temporary name's %d characters, would be longer than %d",
                     (int)STU_ATOMIC_TEMP_SUFFIX_MAX, GRAF_PATH_MAX - 1);
        return -1;
    }
    return Path_State(path, reason, size);
}

int STU_GRAF_Seed_User_File(const char *name)
{
    if (m_profile == GRAF_PROFILE_WINDOWLESS) return 1;
    char folder[GRAF_PATH_MAX];
    if (name == nullptr || User_Data_Folder(folder, sizeof folder) == 0) return 0;
    char path[GRAF_PATH_MAX];
    if (User_File_Path(name, path, sizeof path, false) != 1) return STU_GRAF_SEED_PATH_TOO_LONG;
    // Nothing can be copied into a folder that is not there; why it is not is said once.
    if (!STU_GRAF_Make_User_Data_Folder(1)) return 0;
    char reason[256];
    int state = Path_State(path, reason, sizeof reason);
    if (state == 1) return 1;
    if (state == -1) {
        // Only a file that is not there is seeded: one that cannot be read is still the user's.
        STU_LOG(SEV_ERROR, LC_GENERAL,
                "STU_GRAF: \"%s\" exists but cannot be read (%s); it is left as it is and the game goes on without it",
                path, reason);
        return STU_GRAF_SEED_UNREADABLE;
    }
    FILE *original = STU_GRAF_Open_Asset(name, "rb");
    if (original == nullptr) {
        int error = errno;
        if (error == STU_NOT_REGULAR)
            STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: '%s' not seeded: the installation's copy is not a regular file",
                    name);
        else if (error == ENOENT)
            STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: nothing to seed for '%s' (no original found)", name);
        else
            STU_LOG(SEV_WARN, LC_GENERAL,
                    "STU_GRAF: '%s' not seeded: the installation's copy \"%s\" is there but cannot be read (%s)", name,
                    m_asset_failure_path, stu_open_error_text(error));
        return 0;
    }
    Warn_If_Empty_Original(original, name);
    int result = STU_Copy_Stream_Atomic(original, path);
    fclose(original);
    if (result != STU_COPY_OK) {
        const char *why = STU_File_Last_Failure();
        if (result == STU_COPY_CANNOT_CREATE)
            STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: cannot create user copy of '%s' (%s)", name, why);
        else
            STU_LOG(SEV_ERROR, LC_GENERAL, "STU_GRAF: short write seeding '%s' (%s)", name, why);
        // Said where the player sees it at once: the game runs on, but without this file. A run
        // without a window has had the writer say it there.
        if (!STU_File_Says_Failures_On_Stderr())
            fprintf(stderr, "Tolva: could not copy %s from your Velmora data into your Tolva data folder '%s' (%s)\n",
                    name, folder, why);
        return 0;
    }
    STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: seeded user copy of '%s'", name);
    return 1;
}

int STU_GRAF_Make_Backup_Folder(const char *name, char *made, int size)
{
    if (made != nullptr && size > 0) made[0] = '\0';
    if (m_profile == GRAF_PROFILE_WINDOWLESS || name == nullptr || name[0] == '\0' || made == nullptr) return 0;
    char folder[GRAF_PATH_MAX];
    if (User_Data_Folder(folder, sizeof folder) != 1) {
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: no backup folder made: the user-data folder is %s",
                STU_GRAF_User_Data_Dir_Name()[0] != '\0' ? "too long for a path" : "not known");
        return 0;
    }
    STU_GRAF_Make_User_Data_Folder(1);
    char taken[GRAF_PATH_MAX] = "";
    const char *taken_by = "";
    for (int n = 1; n <= 99; n++) {
        char candidate[GRAF_PATH_MAX], path[GRAF_PATH_MAX];
        const int length = n == 1 ? snprintf(candidate, sizeof candidate, "%s", name)
                                  : snprintf(candidate, sizeof candidate, "%s-%d", name, n);
        if (length < 0 || length >= size || length >= (int)sizeof candidate ||
            !STU_GRAF_Join(path, sizeof path, folder, candidate)) {
            STU_LOG(SEV_WARN, LC_GENERAL,
                    "STU_GRAF: no backup folder made: \"%s\" in \"%s\" would be longer than a path may be", candidate,
                    folder);
            return 0;
        }
        // mkdir makes the folder new or fails: whatever has the name, a link above all, is left alone.
        if (mkdir(path, 0777) == 0) {
            snprintf(made, (size_t)size, "%s", candidate);
            if (taken[0] != '\0')
                STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: \"%s\" is already there (%s); the backups go to \"%s\"", taken,
                        taken_by, path);
            return 1;
        }
        if (errno != EEXIST) {
            STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: cannot create the backup folder \"%s\" (%s)", path,
                    strerror(errno));
            return 0;
        }
        if (taken[0] == '\0') {
            snprintf(taken, sizeof taken, "%s", path);
            struct stat info;
            taken_by = lstat(path, &info) != 0 ? "something of that name" : stu_mode_kind_text(info.st_mode);
        }
    }
    STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: no backup folder made: \"%s\" and the 98 names after it are taken", taken);
    return 0;
}

int STU_GRAF_Backup_And_Reseed_User_File(const char *name, const char *backup_name)
{
    if (m_profile == GRAF_PROFILE_WINDOWLESS || name == nullptr || backup_name == nullptr || backup_name[0] == '\0')
        return 0;
    char folder[GRAF_PATH_MAX];
    if (User_Data_Folder(folder, sizeof folder) == 0) return 0;
    char path[GRAF_PATH_MAX];
    if (User_File_Path(name, path, sizeof path, false) != 1) return 0;
    FILE *original = STU_GRAF_Open_Asset(name, "rb");
    if (original == nullptr) {
        int error = errno;
        if (error != ENOENT && error != STU_NOT_REGULAR)
            STU_LOG(SEV_WARN, LC_GENERAL,
                    "STU_GRAF: '%s' not re-seeded: the installation's copy \"%s\" is there but cannot be read (%s)",
                    name, m_asset_failure_path, stu_open_error_text(error));
        return 0;
    }
    Warn_If_Empty_Original(original, name);

    STU_GRAF_Make_User_Data_Folder(1);
    if (Path_State(path, nullptr, 0) == -1) {
        // There but unreadable (or no regular file): it cannot be backed up, so it stays.
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: cannot back up '%s'", name);
        fclose(original);
        return 0;
    }
    FILE *existing = stu_fopen_ci_regular(path, "rb");
    if (existing != nullptr) {
        char backup_folder[GRAF_PATH_MAX], backup_path[GRAF_PATH_MAX];
        // The copy goes into a folder of that name itself: one not there is made new, and a link
        // of that name is never followed to wherever it leads.
        struct stat info;
        const bool named = STU_GRAF_Join(backup_folder, sizeof backup_folder, folder, backup_name) &&
                           STU_GRAF_Join(backup_path, sizeof backup_path, backup_folder, name);
        const bool made = named && (mkdir(backup_folder, 0777) == 0 || errno == EEXIST);
        const bool own_folder = made && lstat(backup_folder, &info) == 0 && S_ISDIR(info.st_mode);
        int backed_up = own_folder ? STU_Copy_Stream_Atomic(existing, backup_path) : STU_COPY_CANNOT_CREATE;
        fclose(existing);
        if (backed_up != STU_COPY_OK) {
            // The user's copy is never overwritten unless a backup of it exists.
            STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: cannot back up '%s'", name);
            fclose(original);
            return 0;
        }
    }
    int result = STU_Copy_Stream_Atomic(original, path);
    fclose(original);
    if (result == STU_COPY_CANNOT_CREATE) {
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: cannot overwrite user copy of '%s'", name);
        return 0;
    }
    if (result != STU_COPY_OK) {
        STU_LOG(SEV_ERROR, LC_GENERAL, "STU_GRAF: short write re-seeding '%s'", name);
        return 0;
    }
    STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: re-seeded '%s' from original", name);
    return 1;
}
