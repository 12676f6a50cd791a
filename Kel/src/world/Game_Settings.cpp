#include "world/Game_Settings.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "world/Army_Services.h"

Game_Settings magic_set;
Game_Settings *magic_set_ptr = nullptr;

namespace {

void Cut_Name(char *name, size_t size) { name[size - 1] = '\0'; }

void Clear_Hall_Of_Fame(Game_Settings *settings)
{
    memset(settings->hall_names, 0, sizeof settings->hall_names);
    memset(settings->hall_scores, 0, sizeof settings->hall_scores);
    memset(settings->hall_races, 0, sizeof settings->hall_races);
}

// Reads the record from an open settings file: at most one byte more than the record, which is
// enough to tell a file too large. 1 when the read went well; size is then the number of bytes
// read, or for a file too large its own size (what was read of it is not its size).
int Read_Record_Bytes(FILE *file, std::vector<unsigned char> &bytes, size_t *size)
{
    if (!STU_Read_Stream_At_Most(file, bytes, GAME_SETTINGS_SIZE + 1)) return 0;
    *size = bytes.size();
    struct stat info;
    if (bytes.size() > GAME_SETTINGS_SIZE && fstat(fileno(file), &info) == 0 && (uint64_t)info.st_size > *size)
        *size = (size_t)info.st_size;
    return 1;
}

// 1 with the record adopted when the stream holds exactly 466 bytes; else magic_set unchanged.
int Adopt_Stream(FILE *file, const char *where)
{
    std::vector<unsigned char> bytes;
    size_t size = 0;
    if (!Read_Record_Bytes(file, bytes, &size)) {
        STU_LOG(SEV_WARN, LC_LOADSAVE, "could not read the game settings from %s (%s)", where,
                stu_open_error_text(errno));
        return 0;
    }
    if (size != GAME_SETTINGS_SIZE) {
        STU_LOG(SEV_WARN, LC_LOADSAVE, "the game settings in %s are %zu bytes, not %d; not taken", where, size,
                GAME_SETTINGS_SIZE);
        return 0;
    }
    Game_Settings_From_Bytes(&magic_set, bytes.data());
    return 1;
}

// Renames the user's RAROZ.SET to "RAROZ.SET.bad-<date>-<time>" (with "-2" and on when that
// name is taken), or copies it there when it is a symbolic link. True with the new path in aside
// when it was kept aside; else why in aside.
bool Move_Aside(char *aside, size_t size)
{
    char path[GRAF_PATH_MAX];
    if (STU_GRAF_User_Path("RAROZ.SET", path, sizeof path) == STU_GRAF_PATH_TOO_LONG) {
        snprintf(aside, size, "its path would be too long");
        return false;
    }
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr || strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0)
        snprintf(stamp, sizeof stamp, "%lld", (long long)now);
    bool free_name = false;
    for (int n = 1; n <= 99 && !free_name; n++) {
        if (n == 1)
            snprintf(aside, size, "%s.bad-%s", path, stamp);
        else
            snprintf(aside, size, "%s.bad-%s-%d", path, stamp, n);
        struct stat info;
        free_name = stat(aside, &info) != 0;
    }
    if (!free_name) {
        snprintf(aside, size, "no free name");
        return false;
    }
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link stays the user's link: its target's bytes are kept aside, all of them however
        // many, and the record is then written through the link.
        FILE *target = stu_fopen_regular(path, "rb");
        if (target == nullptr) {
            snprintf(aside, size, "its target cannot be read");
            return false;
        }
        const int copied = STU_Copy_Stream_Atomic(target, aside);
        fclose(target);
        if (copied == STU_COPY_OK) return true;
        snprintf(aside, size, "%s", STU_File_Last_Failure());
        return false;
    }
    if (rename(path, aside) == 0) return true;
    snprintf(aside, size, "%s", strerror(errno));
    return false;
}

bool Set_Aside_Damaged_File(size_t size)
{
    char aside[GRAF_PATH_MAX + 64];
    if (Move_Aside(aside, sizeof aside)) {
        STU_LOG(SEV_WARN, LC_LOADSAVE,
                "RAROZ.SET is %zu bytes, not %d: moved aside to \"%s\"; the settings are back to their defaults", size,
                GAME_SETTINGS_SIZE, aside);
        return true;
    }
    STU_LOG(SEV_ERROR, LC_LOADSAVE,
            "RAROZ.SET is %zu bytes, not %d, and could not be moved aside (%s); the default settings are used and the "
            "file is left as it is",
            size, GAME_SETTINGS_SIZE, aside);
    return false;
}

// Names the parts of the record whose bytes differ between the file and the repaired record
// ("word 7, word 112, hall of fame"); empty when they are the same.
void Repaired_Parts(const uint8_t *file, const uint8_t *repaired, char *out, size_t size)
{
    out[0] = '\0';
    auto add = [&](const char *what, int n) {
        size_t used = strlen(out);
        snprintf(out + used, size - used, "%s%s", used > 0 ? ", " : "", what);
        used = strlen(out);
        if (n >= 0) snprintf(out + used, size - used, " %d", n);
    };
    for (int n = 0; n < 32; n++)
        if (memcmp(file + 2 * n, repaired + 2 * n, 2) != 0) add("word", n);
    for (int k = 0; k < 8; k++) {
        int at = 64 + k * SAVE_SLOT_NAME_SIZE;
        if (memcmp(file + at, repaired + at, SAVE_SLOT_NAME_SIZE) != 0) add("name of save slot", k + 1);
    }
    if (memcmp(file + 224, repaired + 224, 2) != 0) add("word", GS_MOVEMENT_ANIMATIONS);
    if (memcmp(file + 226, repaired + 226, GAME_SETTINGS_SIZE - 226) != 0) add("hall of fame", -1);
}

// The repairs of a record taken from the file: words 112 and 7 and the slot marks are 0 or 1 (a
// non-zero value stands for 1), and a hall of fame whose first score is 0 is empty.
void Repair(Game_Settings *settings)
{
    if (settings->movement_animations != 0) settings->movement_animations = 1;
    if (settings->words[GS_RAZE_CITY] != 0) settings->words[GS_RAZE_CITY] = 1;
    for (int k = 0; k < 8; k++)
        if (settings->words[GS_SLOT_MARK_FIRST + k] != 0) settings->words[GS_SLOT_MARK_FIRST + k] = 1;
    if (settings->hall_scores[0] == 0) Clear_Hall_Of_Fame(settings);
}

// What the repairs changed in the file the settings screens last read, which the next write keeps
// aside first; empty when that file was sound.
char m_unsound_read[512] = "";

// The failed writes of the settings said this run, each "<file>\n<why>": the record is written
// again at each main-menu entry, and a failure that stays is said once. Those shown in a window's
// box are noted apart: a failure met before the screens can show a box (the start's rewrite) is
// shown at the next write that meets it.
std::set<std::string> m_failures_said;
std::set<std::string> m_failures_shown;

// Why the last write of the settings failed; empty after one that wrote.
std::string m_write_failure;

// Notes why a write of the settings failed, for its caller. 0.
int Settings_Refused(const std::string &why)
{
    m_write_failure = why;
    return 0;
}

// why as two failures are told apart by: the name of a temporary beside path
// ("<path>.tmp.<process>.<n>") stands as "<path>.tmp", since the next write may go through another
// one (the first name taken meanwhile) and fail alike.
std::string Reason_Without_Temporary(const char *path, const std::string &why)
{
    const std::string prefix = std::string(path) + ".tmp.";
    auto digits_from = [&](size_t at) {
        while (at < why.size() && why[at] >= '0' && why[at] <= '9') at++;
        return at;
    };
    std::string reason;
    size_t done = 0;
    for (size_t found = why.find(prefix); found != std::string::npos; found = why.find(prefix, found + 1)) {
        const size_t process = found + prefix.size();
        const size_t dot = digits_from(process);
        if (dot == process || dot >= why.size() || why[dot] != '.') continue;
        const size_t end = digits_from(dot + 1);
        if (end == dot + 1) continue;
        reason += why.substr(done, found - done) + path + ".tmp";
        done = end;
        found = end - 1;
    }
    return reason + why.substr(done);
}

// Says a failed write of the settings to path, once a run for the same file and the same reason: in
// the log and, in a run without a window, on standard error; in a window, in a box, unless the
// folder's own message said it. 0.
int Settings_Not_Written(const char *path, const std::string &why)
{
    const std::string failure = std::string(path) + '\n' + Reason_Without_Temporary(path, why);
    if (m_failures_said.insert(failure).second) {
        STU_LOG(SEV_ERROR, LC_LOADSAVE, "could not write the game settings to \"%s\": %s", path, why.c_str());
        STU_File_Say_On_Stderr(path, why.c_str());
    }
    if (m_failures_shown.count(failure) == 0 && !STU_File_In_Said_Folder(path)) {
        const std::string text =
            std::string("Tolva could not write your settings file:\n\n'") + path + "'\n\n(" + why +
            ")\n\nThe file keeps what it had. Your options, save-slot names and hall\nof fame "
            "apply until you quit, and are not kept. This is\nsaid once for this reason (the log has the details).";
        if (Army_Tell_Player_Outside_Game("Tolva - Settings Not Saved", text.c_str())) m_failures_shown.insert(failure);
    }
    return Settings_Refused(why);
}

}  // namespace

uint16_t Game_Settings_Word(int n)
{
    if (n >= 0 && n < 32) return magic_set.words[n];
    if (n == GS_MOVEMENT_ANIMATIONS) return magic_set.movement_animations;
    return 0;
}

void Set_Game_Settings_Word(int n, uint16_t value)
{
    if (n >= 0 && n < 32) magic_set.words[n] = value;
    if (n == GS_MOVEMENT_ANIMATIONS) magic_set.movement_animations = value;
}

void Game_Settings_From_Bytes(Game_Settings *settings, const uint8_t *bytes)
{
    for (int i = 0; i < 32; i++) settings->words[i] = LE_U16(bytes + 2 * i);
    memcpy(settings->save_names, bytes + 64, sizeof settings->save_names);
    settings->movement_animations = LE_U16(bytes + 224);
    memcpy(settings->hall_names, bytes + 226, sizeof settings->hall_names);
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; i++) {
        settings->hall_scores[i] = LE_U16(bytes + 426 + 2 * i);
        settings->hall_races[i] = LE_U16(bytes + 446 + 2 * i);
    }
    // Names are at most 19 characters and a terminator, whatever the file holds.
    for (auto &name : settings->save_names) Cut_Name(name, sizeof name);
    for (auto &name : settings->hall_names) Cut_Name(name, sizeof name);
}

void Game_Settings_To_Bytes(const Game_Settings *settings, uint8_t *bytes)
{
    for (int i = 0; i < 32; i++) LE_Put_U16(bytes + 2 * i, settings->words[i]);
    memcpy(bytes + 64, settings->save_names, sizeof settings->save_names);
    LE_Put_U16(bytes + 224, settings->movement_animations);
    memcpy(bytes + 226, settings->hall_names, sizeof settings->hall_names);
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; i++) {
        LE_Put_U16(bytes + 426 + 2 * i, settings->hall_scores[i]);
        LE_Put_U16(bytes + 446 + 2 * i, settings->hall_races[i]);
    }
}

void Set_Default_Game_Settings(void)
{
    STU_LOG(SEV_INFO, LC_NEWGAME, "BEGIN: Set_Default_Game_Settings()");
    for (int i = 0; i <= 9; i++) magic_set.words[i] = 1;
    magic_set.words[10] = 0;
    for (int i = 11; i <= 17; i++) magic_set.words[i] = 1;
    magic_set.words[18] = 2;
    magic_set.words[19] = 1;
    magic_set.words[20] = 0;
    magic_set.words[21] = 4;
    magic_set.words[22] = 1;
    magic_set.words[23] = 1;
    for (int i = 24; i <= 31; i++) magic_set.words[i] = 0;
    magic_set.movement_animations = 1;
    Clear_Hall_Of_Fame(&magic_set);
}

int Write_MAGIC_SET_User(void)
{
    m_write_failure.clear();
    char path[GRAF_PATH_MAX];
    if (STU_GRAF_User_Path("RAROZ.SET", path, sizeof path) == STU_GRAF_PATH_TOO_LONG) {
        STU_LOG(SEV_ERROR, LC_LOADSAVE, "RAROZ.SET is not written: its path in the user-data folder is too long");
        return Settings_Refused("its path in the user-data folder is too long");
    }
    STU_GRAF_Make_User_Data_Folder(1);
    char reason[256];
    if (STU_GRAF_User_File_State("RAROZ.SET", reason, sizeof reason) == -1)
        return Settings_Not_Written(path, std::string("it exists but cannot be read: ") + reason +
                                              "; it is not written over");
    // Gone since it was read: nothing to keep.
    if (m_unsound_read[0] != '\0' && STU_GRAF_User_File_State("RAROZ.SET", nullptr, 0) == 0) m_unsound_read[0] = '\0';
    if (m_unsound_read[0] != '\0') {
        char aside[GRAF_PATH_MAX + 64];
        if (!Move_Aside(aside, sizeof aside))
            return Settings_Not_Written(path, std::string("it held values out of range (") + m_unsound_read +
                                                  ") and could not be moved aside (" + aside +
                                                  "); it is not written over");
        STU_LOG(SEV_WARN, LC_LOADSAVE, "RAROZ.SET held values out of range (%s): moved aside to \"%s\" before writing",
                m_unsound_read, aside);
        m_unsound_read[0] = '\0';
    }
    uint8_t bytes[GAME_SETTINGS_SIZE];
    Game_Settings_To_Bytes(&magic_set, bytes);
    if (!STU_GRAF_Keep_User_File("RAROZ.SET", bytes, sizeof bytes))
        return Settings_Refused("it could not be kept first; the keeping said why at its first refusal");
    if (!STU_Write_File_Atomic_Unsaid(path, bytes, sizeof bytes))
        return Settings_Not_Written(path, STU_File_Last_Failure());
    return 1;
}

const char *Write_MAGIC_SET_User_Failure(void) { return m_write_failure.c_str(); }

int Read_MAGIC_SET_User(void)
{
    char found[GRAF_PATH_MAX];
    if (STU_GRAF_User_DIR("RAROZ.SET", found) == 0) return 0;
    FILE *file = STU_GRAF_Open_User("RAROZ.SET", "rb");
    if (file == nullptr) return 0;
    int taken = Adopt_Stream(file, "the user folder's RAROZ.SET");
    fclose(file);
    if (!taken) return 0;
    uint8_t read[GAME_SETTINGS_SIZE], repaired[GAME_SETTINGS_SIZE];
    Game_Settings_To_Bytes(&magic_set, read);
    Repair(&magic_set);
    Game_Settings_To_Bytes(&magic_set, repaired);
    Repaired_Parts(read, repaired, m_unsound_read, sizeof m_unsound_read);
    if (m_unsound_read[0] != '\0')
        STU_LOG(SEV_WARN, LC_LOADSAVE,
                "RAROZ.SET held values out of range, repaired in memory: %s; kept aside when written", m_unsound_read);
    return 1;
}

int Read_MAGIC_SET(void)
{
    FILE *file = stu_fopen_ci_regular("RAROZ.SET", "rb");
    if (file == nullptr) return 0;
    int taken = Adopt_Stream(file, "RAROZ.SET of the current folder");
    fclose(file);
    return taken;
}

int Write_MAGIC_SET(void)
{
    uint8_t bytes[GAME_SETTINGS_SIZE];
    Game_Settings_To_Bytes(&magic_set, bytes);
    if (!STU_Write_File_Atomic("RAROZ.SET", bytes, sizeof bytes)) {
        STU_LOG(SEV_ERROR, LC_LOADSAVE, "could not write the game settings to \"RAROZ.SET\" in the current folder (%s)",
                STU_File_Last_Failure());
        return 0;
    }
    return 1;
}

void Load_MAGIC_SET(void)
{
    bool loaded = false;
    bool write_back = true;
    std::vector<unsigned char> file_bytes;
    char reason[256];
    // A path too long to be named is said as such (User_Path logs it), never as a file that exists.
    char path[GRAF_PATH_MAX];
    const bool too_long = STU_GRAF_User_Path("RAROZ.SET", path, sizeof path) == STU_GRAF_PATH_TOO_LONG;
    if (too_long) write_back = false;
    int state = too_long ? 0 : STU_GRAF_User_File_State("RAROZ.SET", reason, sizeof reason);
    FILE *file = state == 1 ? STU_GRAF_Open_User("RAROZ.SET", "rb") : nullptr;
    if (state == -1) {
        STU_LOG(SEV_ERROR, LC_LOADSAVE,
                "RAROZ.SET exists but cannot be read (%s); the default settings are used and the file is left as it is",
                reason);
        write_back = false;
    }
    if (file != nullptr) {
        std::vector<unsigned char> bytes;
        size_t size = 0;
        bool read = Read_Record_Bytes(file, bytes, &size) != 0;
        const int error = errno;
        fclose(file);
        if (!read) {
            // Unreadable is not the same as damaged: keep whatever is there.
            STU_LOG(SEV_ERROR, LC_LOADSAVE,
                    "could not read RAROZ.SET (%s); the default settings are used and the file is left as it is",
                    stu_open_error_text(error));
            write_back = false;
        } else if (size == GAME_SETTINGS_SIZE) {
            Game_Settings_From_Bytes(&magic_set, bytes.data());
            loaded = true;
            file_bytes = std::move(bytes);
        } else {
            // Any other length is replaced by the defaults, but the old file (slot names, hall of
            // fame) is kept aside under a name of its own first.
            write_back = Set_Aside_Damaged_File(size);
        }
    }
    if (!loaded) Set_Default_Game_Settings();
    Repair(&magic_set);
    m_unsound_read[0] = '\0';
    if (loaded) {
        // A repair changes the user's file: the file as it was is kept aside first.
        uint8_t repaired[GAME_SETTINGS_SIZE];
        Game_Settings_To_Bytes(&magic_set, repaired);
        char parts[512];
        Repaired_Parts(file_bytes.data(), repaired, parts, sizeof parts);
        if (parts[0] != '\0') {
            char aside[GRAF_PATH_MAX + 64];
            if (Move_Aside(aside, sizeof aside)) {
                STU_LOG(SEV_WARN, LC_LOADSAVE,
                        "RAROZ.SET held values out of range, repaired: %s; moved aside to \"%s\"", parts, aside);
            } else {
                STU_LOG(SEV_ERROR, LC_LOADSAVE,
                        "RAROZ.SET held values out of range, repaired in memory: %s; it could not be moved aside (%s) "
                        "and is left as it is",
                        parts, aside);
                write_back = false;
            }
        }
    }
    if (write_back) Write_MAGIC_SET_User();
}
