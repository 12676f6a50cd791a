#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Dialog_Boxes.h"
#include "EMM.h"
#include "Expanding_Box.h"
#include "GENDRAW.h"
#include "Game_Services.h"
#include "Init_Drivers.h"
#include "Input.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "Platform.h"
#include "Release.h"
#include "STU_Compat.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "Tolva.h"
#include "Video.h"
#include "overland/Game_Resources.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/LOADER.h"
#include "world/Player_Record.h"

uint16_t config_kel[10];

namespace {

const char *const m_indispensable[] = {"FONTS.LBX", "MAINSCRN.LBX", "WIZARDS.LBX", "SPELLDAT.LBX"};

// Archives that start-up loads before the main menu besides the indispensable ones: without
// them the run would end later in a fatal load error, so they are reported the same way.
const char *const m_before_main_menu[] = {"VORTEX.LBX", "TERRSTAT.LBX", "MUSIC.LBX"};

// 0 when the archive opens; else why not: ENOENT when it is nowhere, STU_NOT_REGULAR when the one
// found is no regular file, any other errno when it is there but cannot be opened.
int Asset_Error(const char *name)
{
    FILE *file = STU_GRAF_Open_Asset(name, "rb");
    if (file == nullptr) return errno != 0 ? errno : ENOENT;
    fclose(file);
    return 0;
}

// A list of names, and of paths with their reasons, grows with what it holds: a long data folder
// never cuts the path or the reason after it.
void Add_Name(std::string &list, const std::string &name)
{
    if (!list.empty()) list += ", ";
    list += name;
}

void Add_Line(std::string &lines, const char *label, const std::string &list)
{
    if (list.empty()) return;
    lines += label;
    lines += ": " + list + "\n\n";
}

int Driver_Number(uint16_t code)
{
    switch (code) {
    case 0: return 0;
    case 1: return 1;
    case 16: return 2;
    case 18: return 3;
    case 24: return 4;
    case 25: return 6;
    case 32: return 5;
    case 33: return 7;
    case 34: return 8;
    case 48:
    case 56: return 10;
    case 49: return 9;
    default: return 0;
    }
}

bool Driver_Known(uint16_t code) { return code == 0 || Driver_Number(code) != 0; }

}  // namespace

int Tolva_Preflight_Game_Data(void)
{
    std::string missing, not_regular, unreadable;
    auto check = [&](const char *name) {
        int error = Asset_Error(name);
        if (error == 0) return;
        if (error == ENOENT) {
            Add_Name(missing, name);
        } else if (error == STU_NOT_REGULAR) {
            Add_Name(not_regular, std::string(name) + " (" + stu_entry_kind_text(STU_GRAF_Asset_Failure_Path()) + ")");
        } else {
            Add_Name(unreadable, std::string(STU_GRAF_Asset_Failure_Path()) + " (" + stu_open_error_text(error) + ")");
        }
    };
    for (const char *name : m_indispensable) check(name);
    for (const char *name : m_before_main_menu) check(name);
    if (missing.empty() && not_regular.empty() && unreadable.empty()) return 0;

    if (!missing.empty()) STU_LOG(SEV_ERROR, LC_GENERAL, "Preflight: missing game data: %s", missing.c_str());
    if (!not_regular.empty())
        STU_LOG(SEV_ERROR, LC_GENERAL, "Preflight: game data that is not a regular file: %s", not_regular.c_str());
    if (!unreadable.empty())
        STU_LOG(SEV_ERROR, LC_GENERAL, "Preflight: game data that is there but cannot be read: %s", unreadable.c_str());
    std::string lines;
    Add_Line(lines, "Missing", missing);
    Add_Line(lines, "Not a regular file", not_regular);
    Add_Line(lines, "There but cannot be read", unreadable);
    if (!missing.empty()) {
        const std::string text =
            "Tolva could not find your Velmora game data.\n\n" + lines +
            "Copy every .LBX file from your original\nVelmora v1.31 installation into the same "
            "folder as\nthe Tolva executable (or set the TOLVA_DATA_DIR environment\nvariable to "
            "point at them).\n\nIn a checkout of Tolva's sources, ./run.sh plays on\nthe stand-in data the build "
            "writes (TOLVA_DATA_DIR=build/standin).\n\nSee PLAYING.md for details.";
        Platform_Show_Error("Tolva - Missing Game Data", text.c_str());
        return 1;
    }
    // Every file is there: copying the installation again is not what they need.
    const std::string text = "Tolva found your Velmora game data, but cannot read all of it.\n\n" + lines +
                             "Each of these must be a regular file that you may read, in a folder\nyou may open (the "
                             "log says more).\n\nSee PLAYING.md for details.";
    Platform_Show_Error("Tolva - Unreadable Game Data", text.c_str());
    return 1;
}

namespace {

// False, with the player told, when the user-data folder cannot be made or opened: none of the
// user's files can then be read, and none is copied into it.
// A name too long for a path, or with a part longer than a folder's name may be: no permission
// helps there, a shorter folder does.
bool User_Folder_Name_Too_Long(void)
{
    char folder[GRAF_PATH_MAX];
    if (STU_GRAF_User_Data_Dir(folder, sizeof folder) == STU_GRAF_PATH_TOO_LONG) return true;
    struct stat info;
    return stat(folder, &info) != 0 && errno == ENAMETOOLONG;
}

bool User_Folder_Usable(void)
{
    char reason[256];
    const int state = STU_GRAF_User_Folder_State(reason, sizeof reason);
    const char *folder = STU_GRAF_User_Data_Dir_Name();
    // Made now, before anything is copied into it: a folder that cannot be made (a level above it
    // read-only, or a file) is said once as that, with the level that fails and why, and is not
    // said again by the writes that then fail.
    if (state != 0 && !User_Folder_Name_Too_Long() && !STU_GRAF_Make_User_Data_Folder(0)) {
        const char *why = STU_GRAF_Make_Path_Failure();
        STU_LOG(SEV_ERROR, LC_GENERAL,
                "your Tolva data folder \"%s\" cannot be made: %s: the saved games, RAROZ.SET and CONFIG.KEL are "
                "not read or kept, and nothing is copied",
                folder, why);
        const std::string text = std::string("Your Tolva data folder cannot be made:\n\n'") + folder + "'\n\n(" + why +
                                 ")\n\nYour saved games and settings are not read or kept, and nothing is\ncopied. "
                                 "Choose another folder (Tolva.ini [Paths] save_dir) or check\nthe permissions of "
                                 "the folders above it.";
        Platform_Show_Error("Tolva - Data Folder Cannot Be Made", text.c_str());
        STU_File_Folder_Said(folder);
        return false;
    }
    if (state != -1) return true;
    STU_LOG(SEV_ERROR, LC_GENERAL,
            "the user-data folder \"%s\" cannot be opened (%s): the saved games, RAROZ.SET and CONFIG.KEL in it are "
            "not read, and nothing is copied into it",
            folder, reason);
    const bool too_long = User_Folder_Name_Too_Long();
    std::string text = std::string(too_long ? "Your Tolva data folder's name is too long:\n\n'"
                                            : "Your Tolva data folder cannot be opened:\n\n'") +
                       folder + "'\n\n(" + reason +
                       ")\n\nYour saved games and settings in it are not read, and nothing is\ncopied into it. " +
                       (too_long ? "Choose a shorter folder (Tolva.ini [Paths] save_dir)."
                                 : "Check its permissions (see the log for details).");
    Platform_Show_Error(too_long ? "Tolva - Data Folder Name Too Long" : "Tolva - Unreadable Data Folder",
                        text.c_str());
    STU_File_Folder_Said(folder);
    return false;
}

void Tell_Paths_Too_Long(const char *names)
{
    const char *folder = STU_GRAF_User_Data_Dir_Name();
    std::string text = std::string("Your Tolva data folder's name is too long:\n\n'") + folder + "'\n\nThe paths of " +
                       names + " in it, with the " + std::to_string(STU_ATOMIC_TEMP_SUFFIX_MAX) +
                       " characters a name grows by while its file is written,\nwould be longer than the " +
                       std::to_string(GRAF_PATH_MAX - 1) +
                       " characters a path may have, so these files are not read or written.\nChoose a shorter "
                       "folder (Tolva.ini [Paths] save_dir).";
    Platform_Show_Error("Tolva - Data Folder Name Too Long", text.c_str());
}

void Add_To_List(char *list, size_t size, const char *name)
{
    size_t used = strlen(list);
    snprintf(list + used, size - used, "%s%s", used > 0 ? ", " : "", name);
}

}  // namespace

void Tolva_Seed_User_Files(void)
{
    if (!User_Folder_Usable()) return;
    std::string unreadable;
    char too_long[256] = "";
    for (const char *name : STU_GRAF_USER_FILES) {
        const int seeded = STU_GRAF_Seed_User_File(name);
        if (seeded == STU_GRAF_SEED_UNREADABLE) {
            // Each file with its reason: a socket is no matter of permissions.
            char reason[256];
            STU_GRAF_User_File_State(name, reason, sizeof reason);
            unreadable += std::string(name) + ": " + (reason[0] != '\0' ? reason : "it cannot be opened") + "\n";
        }
        if (seeded == STU_GRAF_SEED_PATH_TOO_LONG) Add_To_List(too_long, sizeof too_long, name);
    }
    if (too_long[0] != '\0') Tell_Paths_Too_Long(too_long);
    if (unreadable.empty()) return;
    char folder[GRAF_PATH_MAX] = "";
    STU_GRAF_User_Data_Dir(folder, sizeof folder);
    const std::string text = "These files in your Tolva data folder exist but cannot be read:\n\n" + unreadable +
                             "\nin '" + folder +
                             "'.\n\nThey are left as they are, and the game goes on without them (see the log for "
                             "details).";
    Platform_Show_Error("Tolva - Unreadable Files", text.c_str());
}

void Tolva_Reseed_User_Files(void)
{
    char wanted[64];
    STU_GRAF_Backup_Folder_Name(wanted, sizeof wanted);
    if (!User_Folder_Usable()) return;
    // The folder is made new for this run: no copy ever goes where a link of that name leads.
    char backup[96] = "";
    if (!STU_GRAF_Make_Backup_Folder(wanted, backup, sizeof backup)) {
        fprintf(stderr,
                "Tolva: --orig-files re-copied nothing: no backup folder could be made in your Tolva data\n       "
                "folder for the copies there (the log says why).\n");
        return;
    }
    if (strcmp(backup, wanted) != 0)
        fprintf(stderr, "Tolva: '%s' is already in your Tolva data folder; the backups go to '%s/' instead.\n", wanted,
                backup);
    int count = 0;
    for (const char *name : STU_GRAF_USER_FILES)
        if (STU_GRAF_Backup_And_Reseed_User_File(name, backup)) count++;
    // Nothing was there to set aside: no empty folder is left behind.
    char made[GRAF_PATH_MAX];
    if (STU_GRAF_User_Path(backup, made, sizeof made) == 1) rmdir(made);
    STU_LOG(SEV_INFO, LC_GENERAL, "--orig-files: re-copied %d file(s) from originals (prior copies backed up to %s/)",
            count, backup);
    fprintf(stderr,
            "Tolva: --orig-files re-copied %d file(s) from your original Velmora\n       data; any existing copies "
            "were backed up to '%s/' in your Tolva\n       data folder.\n",
            count, backup);
}

void Tolva_Check_Data_Compat(void)
{
    Compat_Result result;
    STU_GRAF_Check_Data_Compat(&result);
    if (!result.manifest_present || result.problems == 0) return;
    STU_LOG(SEV_WARN, LC_GENERAL, "Data compatibility: %d file(s) flagged: %s", result.problems, result.flagged);
    // The project's own stand-in is never the game's data, and no box waits at each of its starts to
    // say so: the start says it as run.sh says it uses the stand-in. A real installation that
    // differs is still shown its box.
    if (result.standin == result.problems) {
        STU_LOG(SEV_INFO, LC_GENERAL,
                "Data compatibility: the flagged files are Tolva's stand-in installation in \"%s\" (its %s): "
                "said here and on standard error, in no box",
                result.standin_folder, STANDIN_MARKER_NAME);
        fprintf(stderr,
                "Tolva: playing on the stand-in data in '%s', not on Velmora v1.31: the data compatibility check "
                "flags %s (see PLAYING.md).\n",
                result.standin_folder, result.flagged);
        return;
    }
    char text[1024];
    snprintf(text, sizeof text,
             "Tolva is built for Velmora v1.31, but some of your game\ndata files don't match a recognized v1.31 "
             "distribution:\n\n%s\n\nThe game will still start, but may behave unexpectedly.\nSee PLAYING.md for the "
             "supported versions.",
             result.flagged);
    Platform_Show_Error("Tolva - Data Compatibility", text);
}

void Read_CONFIG_KEL(void)
{
    memset(config_kel, 0, sizeof config_kel);
    FILE *config = STU_GRAF_Open_User("CONFIG.KEL", "rb");
    if (config == nullptr) return;
    // A short file fills what it holds, an odd last byte included; the rest stays zero.
    uint8_t bytes[18] = {};
    errno = 0;
    size_t got = fread(bytes, 1, sizeof bytes, config);
    const int error = ferror(config) ? (errno != 0 ? errno : EIO) : 0;
    fclose(config);
    // A file whose read fails is no short file: none of it is taken, and why is said.
    if (error != 0) {
        STU_LOG(SEV_ERROR, LC_GENERAL, "could not read CONFIG.KEL (%s); every word is taken as 0", strerror(error));
        return;
    }
    for (size_t i = 0; i < got; i += 2) config_kel[i / 2] = (uint16_t)(bytes[i] | (bytes[i + 1] << 8));

    // A damaged file is still taken as it is; what the start-up makes of it is said here.
    if (got < sizeof bytes)
        STU_LOG(SEV_INFO, LC_GENERAL, "CONFIG.KEL holds %zu of its %zu bytes; the missing words are taken as 0", got,
                sizeof bytes);
    const struct {
        int word;
        const char *what;
    } drivers[] = {{1, "MIDI"}, {4, "digital sound"}};
    for (const auto &driver : drivers) {
        uint16_t code = config_kel[driver.word];
        if (Driver_Known(code)) continue;
        STU_LOG(SEV_INFO, LC_GENERAL,
                "CONFIG.KEL: the %s driver code (word %d) is %u, not one the game knows; driver 0 is used instead",
                driver.what, driver.word, (unsigned)code);
    }
}

void Tolva_Init_Engine(void)
{
    EMM_Pages_Reserved = 158;

    Read_CONFIG_KEL();
    Load_MAGIC_SET();

    int midi_driver = Driver_Number(config_kel[1]);
    (void)Driver_Number(config_kel[4]);
    if (midi_driver == 9) {
        Mark_Time();
        Release_Time(2);
    }

    if (magic_set.words[GS_SOUND_CONFIG_A] > 2) magic_set.words[GS_SOUND_CONFIG_A] = 0;
    magic_set.words[GS_SOUND_CONFIG_B] = 1;

    bool rewrite = false;
    for (int slot = 1; slot <= 8; slot++) {
        uint16_t &mark = magic_set.words[GS_SLOT_MARK_FIRST + slot - 1];
        if (mark == 0) continue;
        char name[16], found[64];
        snprintf(name, sizeof name, "SAVE%d.GAM", slot);
        // A saved game that is there but cannot be read keeps its mark and name.
        if (STU_GRAF_User_DIR(name, found) != 0 || STU_GRAF_User_File_State(name, nullptr, 0) == -1) continue;
        mark = 0;
        memset(magic_set.save_names[slot - 1], 0, SAVE_SLOT_NAME_SIZE);
        rewrite = true;
    }
    if (rewrite) Write_MAGIC_SET_User();

    EMM_Set_Minimum(2700);
    RAM_Set_Minimum(583);

    magic_set.words[GS_SOUND_CONFIG_B] = 1;
    magic_set.words[GS_SOUND_CONFIG_A] = 2;
    Init_Drivers((int16_t)magic_set.words[GS_SOUND_CONFIG_B], (int16_t)magic_set.words[GS_SOUND_CONFIG_A], "FONTS.LBX");

    Release_Version();
    Allocate_Data_Space(6100);
    Install_Game_Services();
    // The engine's boxes read the human's books by realm, the front-end flag and the
    // "Expanding Help" word through these.
    const uint8_t *human_record = reinterpret_cast<const uint8_t *>(&_players[0]);
    Dialog_Boxes_Register_Game_Data(human_record + offsetof(Player_Record, spellranks), &g_magic_exe_context);
    Expanding_Box_Register_Setting(&magic_set.words[GS_EXPANDING_HELP]);
    Enable_Cancel();

    Load_Palette(0, -1, 0);
    Apply_Palette();

    Load_DOD_Resources();
    Load_TERRSTAT();
    Load_SPELLDAT();
}
