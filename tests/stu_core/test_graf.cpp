#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Log_Capture.h"
#include "STU_Compat.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_INI.h"
#include "STU_SHA256.h"
#include "STU_Wrappers.h"
#include "Test_Requirements.h"
#include "Test_Temp_Dir.h"

namespace {

// Points every per-user folder at a temporary home and restores the environment afterwards.
struct Graf_Env {
    Test_Temp_Dir home;
    std::string cwd = std::filesystem::current_path();
    Graf_Env()
    {
        setenv("HOME", home.path.c_str(), 1);
        for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "TOLVA_DATA_DIR",
                              "TOLVA_APP_DIR"})
            unsetenv(v);
        std::filesystem::current_path(home.path);
        STU_GRAF_Set_Settings_Ini(nullptr);
        STU_GRAF_Set_User_Data_Dir(nullptr);
        STU_GRAF_Init(GRAF_PROFILE_PLAYER);
    }
    ~Graf_Env()
    {
        std::filesystem::current_path(cwd);
        unsetenv("TOLVA_DATA_DIR");
        unsetenv("TOLVA_APP_DIR");
        STU_GRAF_Reset();
    }
};

// Runs body in a child process without root's power to write past permissions (as a user runs
// the game), its standard error into the file err. 1 when the child ran body to its end, 0 when it
// could not drop that power, -1 when it failed otherwise.
int Run_Without_Override(const std::function<void()> &body, const std::string &err)
{
    fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            if (syscall(SYS_capget, &header, data) != 0) _exit(2);
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
                data[cap / 32].effective &= ~(1u << (cap % 32));
                data[cap / 32].permitted &= ~(1u << (cap % 32));
            }
            if (syscall(SYS_capset, &header, data) != 0) _exit(2);
        }
        if (freopen(err.c_str(), "w", stderr) == nullptr) _exit(3);
        body();
        fflush(stderr);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 0 ? 1 : WEXITSTATUS(status) == 2 ? 0 : -1;
}

std::string Digest_Of(const std::string &text)
{
    SHA256_State s;
    STU_SHA256_Init(&s);
    STU_SHA256_Update(&s, text.data(), text.size());
    char hex[65];
    STU_SHA256_Final_Hex(&s, hex);
    return hex;
}

}  // namespace

TEST(Graf, SearchPathOrder)
{
    Graf_Env env;
    Write_Text(env.home / "data/FONTS.LBX", "x");
    Write_Text(env.home / "GOG Games/Velmora/fonts.lbx", "x");
    Write_Text(env.home / ".config/Tolva/Tolva.ini", "[paths]\n  game_data = \"/from/ini\"  \n");
    setenv("TOLVA_DATA_DIR", (env.home / "data").c_str(), 1);
    STU_GRAF_Init(GRAF_PROFILE_PLAYER);
    int n = STU_GRAF_Search_Dir_Count();
    ASSERT_GE(n, 5);
    EXPECT_EQ(std::string(STU_GRAF_Search_Dir(0)), env.home / "data");
    EXPECT_EQ(std::string(STU_GRAF_Search_Dir(1)), env.home / ".cache/Tolva/");
    EXPECT_STREQ(STU_GRAF_Search_Dir(2), "/from/ini");
    EXPECT_EQ(std::string(STU_GRAF_Search_Dir(n - 2)), env.home / "GOG Games/Velmora");
    EXPECT_STREQ(STU_GRAF_Search_Dir(n - 1), ".");

    STU_GRAF_Init(GRAF_PROFILE_WINDOWLESS);
    EXPECT_EQ(STU_GRAF_Search_Dir_Count(), 2);
}

// A TOLVA_DATA_DIR too long for the paths of the game files in it is not searched, and said on
// standard error: otherwise the game data would only be missing, and setting it the advice.
TEST(Graf, TolvaDataDirTooLongForItsFilesIsSaid)
{
    Graf_Env env;
    const size_t longest = GRAF_PATH_MAX - 1 - strlen("/FONTS123.LBX");
    struct Case {
        size_t length;
        bool searched;
    } cases[] = {{longest, true}, {longest + 1, false}, {GRAF_PATH_MAX + 100, false}};
    for (const Case &c : cases) {
        const std::string folder = Long_Folder(env.home.path, c.length);
        setenv("TOLVA_DATA_DIR", folder.c_str(), 1);
        testing::internal::CaptureStderr();
        STU_GRAF_Init(GRAF_PROFILE_WINDOWLESS);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(STU_GRAF_Search_Dir(0) == folder, c.searched) << c.length;
        EXPECT_EQ(said, c.searched ? ""
                                   : "Tolva: TOLVA_DATA_DIR is too long (" + std::to_string(c.length) +
                                         " characters): the paths of the game files in it would be longer than the " +
                                         std::to_string(GRAF_PATH_MAX - 1) +
                                         " characters a path may have; it is not searched.\n")
            << c.length;
    }
}

// A TOLVA_DATA_DIR that names what is not a folder (a socket, a file) is not searched, and said on
// standard error as what it is.
TEST(Graf, TolvaDataDirThatIsNoFolderIsSaid)
{
    Graf_Env env;
    const std::string file = env.home / "data.txt";
    Write_Text(file, "not a folder");
    setenv("TOLVA_DATA_DIR", file.c_str(), 1);
    testing::internal::CaptureStderr();
    STU_GRAF_Init(GRAF_PROFILE_WINDOWLESS);
    const std::string said = testing::internal::GetCapturedStderr();
    for (int i = 0; i < STU_GRAF_Search_Dir_Count(); i++) EXPECT_NE(STU_GRAF_Search_Dir(i), file);
    EXPECT_EQ(said, "Tolva: TOLVA_DATA_DIR '" + file + "' is a file, not a folder; it is not searched.\n");
}

TEST(Graf, NinthSearchFolderIsRefused)
{
    Graf_Env env;
    STU_GRAF_Reset();
    for (int i = 0; i < 9; i++) STU_GRAF_Add_Search_Dir(std::string("d").append(std::to_string(i)).c_str());
    EXPECT_EQ(STU_GRAF_Search_Dir_Count(), 8);
    STU_GRAF_Add_Search_Dir("");
    EXPECT_EQ(STU_GRAF_Search_Dir_Count(), 8);
}

TEST(Graf, CaseInsensitiveOpenMatchesOnlyLastComponent)
{
    Graf_Env env;
    Write_Text(env.home / "Data/fonts.lbx", "font");
    FILE *f = stu_fopen_ci((env.home / "Data/FONTS.LBX").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(stu_fopen_ci((env.home / "DATA/fonts.lbx").c_str(), "rb"), nullptr);
    f = stu_fopen_ci("Data/Fonts.Lbx", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "nowhere").c_str());
    STU_GRAF_Add_Search_Dir((env.home / "Data").c_str());
    f = STU_GRAF_Open_Asset("FONTS.LBX", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(STU_GRAF_Open_Asset("NOPE.LBX", "rb"), nullptr);
}

TEST(Graf, UserFoldersAndAppName)
{
    Graf_Env env;
    char folder[1024];
    ASSERT_EQ(STU_GRAF_User_Data_Dir(folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), env.home / ".local/share/Tolva/");
    setenv("XDG_CONFIG_HOME", (env.home / "cfg").c_str(), 1);
    ASSERT_EQ(STU_GRAF_User_Config_Dir(folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), env.home / "cfg/Tolva/");
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(STU_GRAF_User_State_Dir(folder, sizeof folder), 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    for (const char *bad : {"..", ".", "a/b"}) {
        setenv("TOLVA_APP_DIR", bad, 1);
        EXPECT_STREQ(STU_GRAF_App_Dir_Name(), "Tolva") << bad;
    }
    setenv("TOLVA_APP_DIR", "TolvaTest", 1);
    ASSERT_EQ(STU_GRAF_User_Data_Dir(folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), env.home / ".local/share/TolvaTest/");

    STU_GRAF_Set_User_Data_Dir((env.home / "saves").c_str());
    ASSERT_EQ(STU_GRAF_User_Data_Dir(folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), env.home / "saves/");

    unsetenv("HOME");
    STU_GRAF_Set_User_Data_Dir(nullptr);
    EXPECT_EQ(STU_GRAF_User_Data_Dir(folder, sizeof folder), 0);
    FILE *f = STU_GRAF_Open_User("RAROZ.SET", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(std::filesystem::exists(env.home / "RAROZ.SET")) << "without folders user files live in the CWD";
}

TEST(Graf, MakePathRefusesAFileInTheWay)
{
    Graf_Env env;
    EXPECT_EQ(STU_GRAF_Make_Path((env.home / "a/b/c/").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(env.home / "a/b/c"));
    Write_Text(env.home / "file", "x");
    EXPECT_EQ(STU_GRAF_Make_Path((env.home / "file").c_str()), 0);
    EXPECT_EQ(STU_GRAF_Make_Path(""), 0);
}

// A folder that cannot be made is named by the first folder of its path that could not be, with
// why: the folders below it fail only for want of it.
TEST(Graf, MakePathNamesTheFolderThatCouldNotBeMadeAndWhy)
{
    Graf_Env env;
    Write_Text(env.home / "file", "x");
    std::filesystem::create_symlink(env.home / "nowhere/at/all", env.home / "gone");
    std::filesystem::create_directories(env.home / "read-only");
    std::filesystem::permissions(env.home / "read-only",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        std::string folder, failure;
        int error;               // errno after the failure (0: not checked)
        bool needs_permissions;  // fails only where permissions hold, for root too without its override
    } cases[] = {
        {env.home / "file/a/b", "\"" + (env.home / "file") + "\" is a file, not a folder", EEXIST, false},
        {env.home / "gone/Tolva/", "\"" + (env.home / "gone") + "\" is a symbolic link, not a folder", EEXIST, false},
        {env.home / "read-only/a/b", "making \"" + (env.home / "read-only/a") + "\" failed: Permission denied", EACCES,
         true},
        {Long_Folder(env.home.path, GRAF_PATH_MAX),
         "its name is longer than the " + std::to_string(GRAF_PATH_MAX - 1) + " characters a path may have",
         ENAMETOOLONG, false},
        {"", "no folder was named", 0, false},
    };
    for (const Case &c : cases) {
        const std::string err = env.home / "err";
        const int ran = Run_Without_Override(
            [&] {
                if (STU_GRAF_Make_Path(c.folder.c_str()) != 0) _exit(4);
                if (c.error != 0 && errno != c.error) _exit(5);
                fprintf(stderr, "%s", STU_GRAF_Make_Path_Failure());
            },
            err);
        if (ran == 0) TOLVA_SKIP_OR_FAIL("cannot drop root's permission override here");
        EXPECT_EQ(ran, 1) << c.folder;
        EXPECT_EQ(Read_Text(err), c.failure) << c.folder;
        if (!c.needs_permissions) {
            EXPECT_EQ(STU_GRAF_Make_Path(c.folder.c_str()), 0) << c.folder;
            EXPECT_EQ(STU_GRAF_Make_Path_Failure(), c.failure) << c.folder;
        }
    }
    EXPECT_EQ(STU_GRAF_Make_Path((env.home / "new/a/b").c_str()), 1);
    EXPECT_STREQ(STU_GRAF_Make_Path_Failure(), "");
    std::filesystem::permissions(env.home / "read-only", std::filesystem::perms::owner_all);
}

// A user-data folder that cannot be made (its parent read-only) is said once, with the folder that
// could not be made and why, however many files are then seeded, opened or written into it; no
// copy of the installation's files is tried.
TEST(Graf, UserFolderThatCannotBeMadeIsSaidOnceWithTheReason)
{
    Graf_Env env;
    Write_Text(env.home / "install/SAVE1.GAM", "original");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "install").c_str());
    std::filesystem::create_directories(env.home / "read-only");
    std::filesystem::permissions(env.home / "read-only",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    setenv("XDG_DATA_HOME", (env.home / "read-only/share").c_str(), 1);
    STU_File_Say_Failures_On_Stderr(1);
    const std::string err = env.home / "err";
    const int ran = Run_Without_Override(
        [] {
            if (STU_GRAF_Seed_User_File("SAVE1.GAM") != 0 || STU_GRAF_Seed_User_File("SAVE1.GAM") != 0) _exit(4);
            if (STU_GRAF_Open_User("RAROZ.SET", "wb") != nullptr) _exit(5);
            if (STU_GRAF_Make_User_Data_Folder(1) != 0) _exit(6);
        },
        err);
    STU_File_Say_Failures_On_Stderr(0);
    unsetenv("XDG_DATA_HOME");
    std::filesystem::permissions(env.home / "read-only", std::filesystem::perms::owner_all);
    if (ran == 0) TOLVA_SKIP_OR_FAIL("cannot drop root's permission override here");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Read_Text(err), "Tolva: your Tolva data folder '" + (env.home / "read-only/share/Tolva/") +
                                  "' cannot be made: making \"" + (env.home / "read-only/share") +
                                  "\" failed: Permission denied\n");
}

TEST(Graf, SeedingNeverOverwritesAndReseedingBacksUp)
{
    Graf_Env env;
    Write_Text(env.home / "install/SAVE1.GAM", "original");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "install").c_str());
    std::string user = env.home / ".local/share/Tolva/SAVE1.GAM";

    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE1.GAM"), 1);
    EXPECT_EQ(Read_Text(user), "original");
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE2.GAM"), 0) << "no original";
    Write_Text(user, "mine");
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE1.GAM"), 1);
    EXPECT_EQ(Read_Text(user), "mine");

    EXPECT_EQ(STU_GRAF_Backup_And_Reseed_User_File("SAVE1.GAM", "backup-1"), 1);
    EXPECT_EQ(Read_Text(user), "original");
    EXPECT_EQ(Read_Text(env.home / ".local/share/Tolva/backup-1/SAVE1.GAM"), "mine");

    // A backup that cannot be made leaves the user's copy alone.
    Write_Text(user, "precious");
    Write_Text(env.home / ".local/share/Tolva/blocked", "a file where the backup folder should go");
    EXPECT_EQ(STU_GRAF_Backup_And_Reseed_User_File("SAVE1.GAM", "blocked"), 0);
    EXPECT_EQ(Read_Text(user), "precious");
    for (const auto &entry : std::filesystem::directory_iterator(env.home / ".local/share/Tolva"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A user copy that exists but cannot be read is the user's still: never seeded over, and said.
TEST(Graf, UnreadableUserCopyIsLeftAloneAndReported)
{
    Graf_Env env;
    Write_Text(env.home / "install/SAVE1.GAM", "original");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "install").c_str());
    std::filesystem::create_directories(env.home / ".local/share/Tolva");
    std::string user = env.home / ".local/share/Tolva/SAVE1.GAM";
    // A link to itself cannot be opened, whoever runs the test.
    std::filesystem::create_symlink("SAVE1.GAM", user);
    char reason[256];
    EXPECT_EQ(STU_GRAF_User_File_State("SAVE1.GAM", reason, sizeof reason), -1);
    EXPECT_STRNE(reason, "");
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE1.GAM"), STU_GRAF_SEED_UNREADABLE);
    EXPECT_TRUE(std::filesystem::is_symlink(user)) << "the user's entry was replaced";
    EXPECT_EQ(std::filesystem::read_symlink(user), "SAVE1.GAM");

    // The same under another case of the name.
    std::filesystem::remove(user);
    std::filesystem::create_symlink("save2.gam", env.home / ".local/share/Tolva/save2.gam");
    Write_Text(env.home / "install/SAVE2.GAM", "original");
    EXPECT_EQ(STU_GRAF_User_File_State("SAVE2.GAM", nullptr, 0), -1);
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE2.GAM"), STU_GRAF_SEED_UNREADABLE);
    EXPECT_FALSE(std::filesystem::exists(env.home / ".local/share/Tolva/SAVE2.GAM"));

    // An absent copy is seeded; a readable one is found.
    EXPECT_EQ(STU_GRAF_User_File_State("SAVE1.GAM", nullptr, 0), 0);
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE1.GAM"), 1);
    EXPECT_EQ(STU_GRAF_User_File_State("SAVE1.GAM", nullptr, 0), 1);
    EXPECT_EQ(Read_Text(user), "original");
}

// A pipe, a device or a folder in place of a user file is refused at once, not waited on (a pipe
// without a writer blocks a plain open for ever), and said to be what it is; a regular file under
// any case of its name opens.
TEST(Graf, UserFilesThatAreNotRegularFilesAreRefusedWithoutWaiting)
{
    Graf_Env env;
    std::string folder = env.home / ".local/share/Tolva";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo((folder + "/RAROZ.SET").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder + "/save2.gam").c_str(), 0600), 0);
    std::filesystem::create_directories(folder + "/SAVE3.GAM");
    std::filesystem::create_symlink("/dev/null", folder + "/SAVE4.GAM");
    Write_Text(folder + "/save5.gam", "game");
    struct Case {
        const char *name;
        int state;
        const char *reason;
    } cases[] = {{"RAROZ.SET", -1, "it is not a regular file (a named pipe)"},
                 {"SAVE2.GAM", -1, "it is not a regular file (a named pipe)"},
                 {"SAVE3.GAM", -1, "it is not a regular file (a folder)"},
                 {"SAVE4.GAM", -1, "it is not a regular file (a device)"},
                 {"SAVE5.GAM", 1, ""}};
    for (const Case &c : cases) {
        char reason[256];
        EXPECT_EQ(STU_GRAF_User_File_State(c.name, reason, sizeof reason), c.state) << c.name;
        EXPECT_STREQ(reason, c.reason) << c.name;
        FILE *file = STU_GRAF_Open_User(c.name, "rb");
        EXPECT_EQ(file != nullptr, c.state == 1) << c.name;
        if (file != nullptr) fclose(file);
        EXPECT_EQ(STU_GRAF_User_DIR(c.name, nullptr) != 0, c.state == 1) << c.name;
    }
    std::string pipe = folder + "/RAROZ.SET";
    std::vector<unsigned char> bytes;
    EXPECT_EQ(STU_Read_File(pipe.c_str(), bytes), 0);
    EXPECT_EQ(STU_INI_File_Exists(pipe.c_str(), nullptr, 0), -1);
    EXPECT_EQ(STU_INI_File_Exists((folder + "/SAVE3.GAM").c_str(), nullptr, 0), -1);
    EXPECT_EQ(STU_INI_File_Exists((folder + "/save5.gam").c_str(), nullptr, 0), 1);
    EXPECT_EQ(STU_INI_File_Exists((folder + "/SAVE6.GAM").c_str(), nullptr, 0), 0);
    char value[64];
    EXPECT_EQ(STU_GRAF_Read_Ini_Value(pipe.c_str(), "Video", "scale_mode", value, sizeof value), 0);
    // Nor is it written over: the pipe stays.
    EXPECT_EQ(STU_Write_File_Atomic(pipe.c_str(), "set", 3), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// The installation's files are read only when they are regular files: a pipe (which waits for a
// writer for ever), a link to a device (which never ends) or a folder is refused at once, ends
// the search there rather than reading a later folder's copy, and is neither seeded nor hashed.
TEST(Graf, InstallationFilesThatAreNotRegularFilesAreRefusedWithoutWaiting)
{
    Graf_Env env;
    alarm(60);  // a wait on a pipe ends the test run instead of holding it for ever
    std::string install = env.home / "install", behind = env.home / "behind";
    std::filesystem::create_directories(install);
    ASSERT_EQ(mkfifo((install + "/FONTS.LBX").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((install + "/save1.gam").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/urandom", install + "/SAVE9.GAM");
    std::filesystem::create_directories(install + "/CONFIG.KEL");
    const char *const names[] = {"FONTS.LBX", "SAVE1.GAM", "SAVE9.GAM", "CONFIG.KEL"};
    for (const char *name : names) Write_Text(behind + "/" + name, "good");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(install.c_str());
    STU_GRAF_Add_Search_Dir(behind.c_str());
    std::string good = Digest_Of("good");
    std::vector<Manifest_Row> manifest;
    for (const char *name : names) {
        errno = 0;
        FILE *file = STU_GRAF_Open_Asset(name, "rb");
        EXPECT_EQ(file, nullptr) << name;
        if (file != nullptr) fclose(file);
        EXPECT_EQ(errno, STU_NOT_REGULAR) << name;
        EXPECT_EQ(STU_GRAF_Seed_User_File(name), 0) << name;
        EXPECT_FALSE(std::filesystem::exists(env.home / (std::string(".local/share/Tolva/") + name))) << name;
        EXPECT_EQ(STU_GRAF_Backup_And_Reseed_User_File(name, "backup"), 0) << name;
        manifest.push_back({name, good.c_str(), "v1.31"});
    }
    manifest.push_back({nullptr, nullptr, nullptr});
    Compat_Result result;
    EXPECT_EQ(STU_GRAF_Check_Compat_Against(manifest.data(), &result), 0);
    EXPECT_EQ(result.checked, 0);

    // Found nowhere is told apart; a regular file behind a link opens.
    errno = 0;
    EXPECT_EQ(STU_GRAF_Open_Asset("ABSENT.LBX", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    std::filesystem::create_symlink(behind + "/FONTS.LBX", install + "/MAIN.LBX");
    FILE *linked = STU_GRAF_Open_Asset("MAIN.LBX", "rb");
    EXPECT_NE(linked, nullptr);
    if (linked != nullptr) fclose(linked);
    alarm(0);
}

// An installation file that is there but cannot be opened (here a link to itself, which no one
// can open, root included) is named with the reason, never taken for an absent one: the search
// goes on to a later folder's copy, and without one the failure is that file's. It is neither
// seeded nor re-seeded. An empty installation file is seeded as it is, and said.
TEST(Graf, InstallationFilesThatCannotBeReadAreNamedWithTheReason)
{
    Graf_Env env;
    std::string install = env.home / "install", behind = env.home / "behind";
    std::filesystem::create_directories(install);
    for (const char *name : {"FONTS.LBX", "SAVE1.GAM", "CONFIG.KEL"})
        std::filesystem::create_symlink(name, install + "/" + name);
    Write_Text(behind + "/FONTS.LBX", "font");
    Write_Text(install + "/SAVE9.GAM", "");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(install.c_str());
    STU_GRAF_Add_Search_Dir(behind.c_str());
    std::string user = env.home / ".local/share/Tolva/";
    const std::string why = strerror(ELOOP);
    Log_Capture log;

    FILE *font = STU_GRAF_Open_Asset("FONTS.LBX", "rb");
    EXPECT_NE(font, nullptr) << "a later folder's copy is found";
    if (font != nullptr) fclose(font);
    EXPECT_STREQ(STU_GRAF_Asset_Failure_Path(), "");
    for (const char *name : {"SAVE1.GAM", "CONFIG.KEL"}) {
        errno = 0;
        FILE *file = STU_GRAF_Open_Asset(name, "rb");
        EXPECT_EQ(file, nullptr) << name;
        if (file != nullptr) fclose(file);
        EXPECT_EQ(errno, ELOOP) << name;
        EXPECT_EQ(STU_GRAF_Asset_Failure_Path(), install + "/" + name);
        EXPECT_EQ(STU_GRAF_Seed_User_File(name), 0) << name;
        EXPECT_EQ(STU_GRAF_Backup_And_Reseed_User_File(name, "backup"), 0) << name;
        EXPECT_FALSE(std::filesystem::exists(user + name)) << name;
    }
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE9.GAM"), 1);
    ASSERT_TRUE(std::filesystem::exists(user + "SAVE9.GAM"));
    EXPECT_EQ(std::filesystem::file_size(user + "SAVE9.GAM"), 0u);

    std::string text = log.Finish();
    auto line_of = [&text](const std::string &part) {
        size_t at = text.find(part);
        if (at == std::string::npos) return std::string();
        size_t start = text.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        return text.substr(start, text.find('\n', at) - start);
    };
    const std::string warn = "[WARN ]";
    EXPECT_NE(line_of("'" + install + "/FONTS.LBX' is there but cannot be read (" + why + ")").find(warn),
              std::string::npos)
        << text;
    for (const char *name : {"SAVE1.GAM", "CONFIG.KEL"}) {
        for (const char *step : {"seeded", "re-seeded"}) {
            std::string said = std::string("'") + name + "' not " + step + ": the installation's copy \"" + install +
                               "/" + name + "\" is there but cannot be read (" + why + ")";
            EXPECT_NE(line_of(said).find(warn), std::string::npos) << said << "\n" << text;
        }
        EXPECT_EQ(text.find(std::string("nothing to seed for '") + name), std::string::npos) << text;
        EXPECT_EQ(text.find(std::string("'") + name + "' not found on any search path"), std::string::npos) << text;
    }
    EXPECT_NE(line_of("the installation's copy of 'SAVE9.GAM' is empty (0 bytes); it is copied as it is").find(warn),
              std::string::npos)
        << text;
}

// A link that leads nowhere is there all the same: it is named as such (by itself, under another
// case of its name, in the installation and among the user's files), never taken for absent, and
// it ends the search for a later folder's copy no more than any other unreadable entry does.
TEST(Graf, LinksToNothingAreNamedNotTakenForAbsent)
{
    Graf_Env env;
    std::string install = env.home / "install", behind = env.home / "behind";
    std::filesystem::create_directories(install);
    std::filesystem::create_symlink(install + "/gone", install + "/WIZARDS.LBX");
    std::filesystem::create_symlink("gone", install + "/save1.gam");
    std::filesystem::create_symlink("gone", install + "/FONTS.LBX");
    Write_Text(behind + "/FONTS.LBX", "font");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(install.c_str());
    STU_GRAF_Add_Search_Dir(behind.c_str());
    Log_Capture log;

    for (std::string path : {install + "/WIZARDS.LBX", install + "/SAVE1.GAM"}) {
        errno = 0;
        EXPECT_EQ(stu_fopen_ci_regular(path.c_str(), "rb"), nullptr) << path;
        EXPECT_EQ(errno, STU_DANGLING_LINK) << path;
        EXPECT_FALSE(stu_open_error_is_absence(errno)) << path;
    }
    EXPECT_STREQ(stu_open_error_text(STU_DANGLING_LINK), "a link to a file that does not exist");
    errno = 0;
    EXPECT_EQ(stu_fopen_ci_regular((install + "/ABSENT.LBX").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);

    for (const char *name : {"WIZARDS.LBX", "SAVE1.GAM"}) {
        errno = 0;
        EXPECT_EQ(STU_GRAF_Open_Asset(name, "rb"), nullptr) << name;
        EXPECT_EQ(errno, STU_DANGLING_LINK) << name;
    }
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE1.GAM"), 0);
    FILE *font = STU_GRAF_Open_Asset("FONTS.LBX", "rb");
    EXPECT_NE(font, nullptr) << "a later folder's copy is found";
    if (font != nullptr) fclose(font);

    std::string user = env.home / ".local/share/Tolva";
    std::filesystem::create_directories(user);
    std::filesystem::create_symlink("gone", user + "/SAVE2.GAM");
    char reason[256];
    EXPECT_EQ(STU_GRAF_User_File_State("SAVE2.GAM", reason, sizeof reason), -1);
    EXPECT_STREQ(reason, "it is a link to a file that does not exist");

    std::string text = log.Finish();
    for (std::string said :
         {"'" + install + "/WIZARDS.LBX' is there but cannot be read (a link to a file that does not exist)",
          "'SAVE1.GAM' not seeded: the installation's copy \"" + install +
              "/SAVE1.GAM\" is there but cannot be read (a link to a file that does not exist)"})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    EXPECT_EQ(text.find("'WIZARDS.LBX' not found on any search path"), std::string::npos) << text;
}

// A path is whole or refused: the join says which, and never hands on a shorter name.
TEST(Graf, JoinGivesTheWholePathOrNone)
{
    struct Case {
        const char *folder, *name, *joined;
        int whole;
    } cases[] = {
        {"a", "b", "a/b", 1},
        {"a/", "b", "a/b", 1},
        {"", "b", "b", 1},
        {"folder/123", "SAVE", "folder/123/SAVE", 1},  // 15 characters and the terminator: it just fits
        {"folder/123", "SAVE1", "", 0},
        {"folder/1234567890", "SAVE1.GAM", "", 0},
    };
    for (const Case &c : cases) {
        char out[16] = "left over";
        EXPECT_EQ(STU_GRAF_Join(out, sizeof out, c.folder, c.name), c.whole) << c.folder << " " << c.name;
        EXPECT_STREQ(out, c.joined) << c.folder << " " << c.name;
    }
}

// A user folder of 1,019 characters holds every user file under its own whole name: none is cut
// to a shorter name that another file shares.
TEST(Graf, LongUserFolderKeepsEveryNameWhole)
{
    Graf_Env env;
    const std::string data_home = Long_Folder(env.home.path, 1019 - strlen("/Tolva/"));
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    const std::string folder = data_home + "/Tolva/";
    ASSERT_EQ(folder.size(), 1019u);
    for (const char *name : {"CONFIG.KEL", "RAROZ.SET", "SAVE1.GAM"})
        Write_Text(env.home / ("install/" + std::string(name)), name);
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "install").c_str());
    for (const char *name : {"CONFIG.KEL", "RAROZ.SET", "SAVE1.GAM"})
        EXPECT_EQ(STU_GRAF_Seed_User_File(name), 1) << name;
    FILE *save = STU_GRAF_Open_User("SAVE9.GAM", "wb");
    ASSERT_NE(save, nullptr);
    fclose(save);
    char path[GRAF_PATH_MAX];
    ASSERT_EQ(STU_GRAF_User_Path("SAVE2.GAM", path, sizeof path), 1);
    EXPECT_EQ(path, folder + "SAVE2.GAM");

    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CONFIG.KEL", "RAROZ.SET", "SAVE1.GAM", "SAVE9.GAM"}));
    EXPECT_EQ(Read_Text(folder + "SAVE1.GAM"), "SAVE1.GAM");
    unsetenv("XDG_DATA_HOME");
}

// A user-data folder too long for the paths of its files: each file is refused and the folder
// named, never opened under a cut name nor in the current folder instead. One too long to be a
// folder at all is given by its whole name and refused the same way.
TEST(Graf, UserFolderTooLongForItsFilesIsRefusedByName)
{
    Graf_Env env;
    Log_Capture log;
    const std::string fits = Long_Folder(env.home.path, GRAF_PATH_MAX - 6 - strlen("/Tolva/"));
    setenv("XDG_DATA_HOME", fits.c_str(), 1);
    const std::string folder = fits + "/Tolva/";
    char path[GRAF_PATH_MAX] = "left over";
    ASSERT_EQ(STU_GRAF_User_Data_Dir(path, sizeof path), 1);
    EXPECT_EQ(path, folder);
    EXPECT_EQ(STU_GRAF_User_Path("SAVE1.GAM", path, sizeof path), STU_GRAF_PATH_TOO_LONG);
    EXPECT_STREQ(path, "");
    errno = 0;
    EXPECT_EQ(STU_GRAF_Open_User("SAVE1.GAM", "wb"), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(STU_GRAF_Seed_User_File("SAVE1.GAM"), STU_GRAF_SEED_PATH_TOO_LONG);
    EXPECT_EQ(STU_GRAF_User_File_State("SAVE1.GAM", nullptr, 0), -1);

    const std::string beyond = Long_Folder(env.home.path, GRAF_PATH_MAX + 100);
    setenv("XDG_DATA_HOME", beyond.c_str(), 1);
    EXPECT_EQ(STU_GRAF_User_Data_Dir(path, sizeof path), STU_GRAF_PATH_TOO_LONG);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(STU_GRAF_User_Data_Dir_Name(), beyond + "/Tolva/");
    char reason[256];
    EXPECT_EQ(STU_GRAF_User_Folder_State(reason, sizeof reason), -1);
    EXPECT_STREQ(reason, "its name is longer than a path may be");
    EXPECT_EQ(STU_GRAF_Open_User("RAROZ.SET", "wb"), nullptr);
    EXPECT_EQ(STU_GRAF_Seed_User_File("RAROZ.SET"), STU_GRAF_SEED_PATH_TOO_LONG);
    unsetenv("XDG_DATA_HOME");

    for (const char *name : {"SAVE1.GAM", "RAROZ.SET"})
        EXPECT_FALSE(std::filesystem::exists(env.home / name)) << name << " was opened in the current folder";
    const std::string text = log.Finish();
    const std::string said =
        "STU_GRAF: 'SAVE1.GAM' is not used: its path in the user-data folder \"" + fits.substr(0, 300);
    EXPECT_NE(text.find(said), std::string::npos) << text.substr(0, 2000);
}

// A user file is written through a temporary whose name is up to STU_ATOMIC_TEMP_SUFFIX_MAX
// characters longer than its own: a folder in which the file's name fits but the temporary's does
// not (4,081 to 4,085 characters for CONFIG.KEL) is refused by its name up front, rather than every
// copy and save failing there. At the last length that leaves room, the file is written.
TEST(Graf, UserFolderWithoutRoomForTheTemporaryIsRefused)
{
    Graf_Env env;
    const size_t last = GRAF_PATH_MAX - 1 - STU_ATOMIC_TEMP_SUFFIX_MAX - strlen("CONFIG.KEL");
    for (size_t length : {last, last + 1, (size_t)4081, (size_t)4085}) {
        const std::string data_home = Long_Folder(env.home.path, length - strlen("/Tolva/"));
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        char folder[GRAF_PATH_MAX], path[GRAF_PATH_MAX];
        ASSERT_EQ(STU_GRAF_User_Data_Dir(folder, sizeof folder), 1);
        ASSERT_EQ(strlen(folder), length);
        const int where = STU_GRAF_User_Path("CONFIG.KEL", path, sizeof path);
        if (length > last) {
            EXPECT_EQ(where, STU_GRAF_PATH_TOO_LONG) << length;
            EXPECT_EQ(STU_GRAF_User_File_State("CONFIG.KEL", nullptr, 0), -1) << length;
            continue;
        }
        ASSERT_EQ(where, 1);
        ASSERT_TRUE(STU_GRAF_Make_Path(folder));
        EXPECT_EQ(STU_Write_File_Atomic(path, "new", 3), 1) << STU_File_Last_Failure();
        EXPECT_EQ(Read_Text(path), "new");
    }
    unsetenv("XDG_DATA_HOME");
}

// The user-data folder itself, when it cannot be opened, is named with the reason.
TEST(Graf, UserFolderThatCannotBeOpenedIsNamedWithTheReason)
{
    Graf_Env env;
    const std::string folder = env.home / ".local/share/Tolva";
    char reason[256];
    EXPECT_EQ(STU_GRAF_User_Folder_State(reason, sizeof reason), 1) << "not there yet: it is made when needed";
    Write_Text(folder, "a file where the folder should be");
    EXPECT_EQ(STU_GRAF_User_Folder_State(reason, sizeof reason), -1);
    EXPECT_STREQ(reason, "it is not a folder");
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    EXPECT_EQ(STU_GRAF_User_Folder_State(reason, sizeof reason), 1);
    if (geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::none);
        EXPECT_EQ(STU_GRAF_User_Folder_State(reason, sizeof reason), -1);
        EXPECT_STREQ(reason, strerror(EACCES));
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    unsetenv("HOME");
    EXPECT_EQ(STU_GRAF_User_Folder_State(reason, sizeof reason), 0) << "no folder known";
}

// The copies that re-seeding sets aside go into a folder made new: a link standing under the
// backup folder's name is never followed to wherever it leads; another name is taken, and said.
TEST(Graf, BackupFolderIsMadeNewAndALinkUnderItsNameIsNeverFollowed)
{
    Graf_Env env;
    Write_Text(env.home / "install/SAVE1.GAM", "original");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "install").c_str());
    const std::string user = env.home / ".local/share/Tolva/", elsewhere = env.home / "elsewhere";
    Write_Text(user + "SAVE1.GAM", "mine");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_symlink(elsewhere, user + "backup-1");
    Log_Capture log;

    EXPECT_EQ(STU_GRAF_Backup_And_Reseed_User_File("SAVE1.GAM", "backup-1"), 0);
    EXPECT_EQ(Read_Text(user + "SAVE1.GAM"), "mine") << "overwritten without a backup";

    char made[64];
    ASSERT_EQ(STU_GRAF_Make_Backup_Folder("backup-1", made, sizeof made), 1);
    EXPECT_STREQ(made, "backup-1-2");
    EXPECT_TRUE(std::filesystem::is_directory(user + made) && !std::filesystem::is_symlink(user + made));
    EXPECT_EQ(STU_GRAF_Backup_And_Reseed_User_File("SAVE1.GAM", made), 1);
    EXPECT_EQ(Read_Text(user + "SAVE1.GAM"), "original");
    EXPECT_EQ(Read_Text(user + made + "/SAVE1.GAM"), "mine");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "a copy went where the link leads";
    EXPECT_EQ(std::filesystem::read_symlink(user + "backup-1"), elsewhere);

    ASSERT_EQ(STU_GRAF_Make_Backup_Folder("backup-2", made, sizeof made), 1);
    EXPECT_STREQ(made, "backup-2") << "a free name is taken as it is";
    const std::string text = log.Finish();
    const std::string said = "STU_GRAF: \"" + user +
                             "backup-1\" is already there (a symbolic link); the backups go to \"" + user +
                             "backup-1-2\"";
    EXPECT_NE(text.find(said), std::string::npos) << text;
}

// While a playback keeps the player's files, a file it writes over is copied into a backup folder
// first, once, whatever it writes later; a file it makes, or writes with the bytes it holds, is no
// loss and keeps nothing. One that cannot be kept is not to be written over. Said once on standard
// error, each file in the log; the keeping's end keeps nothing more.
TEST(Graf, APlaybackKeepsEachPlayerFileItWritesOverOnce)
{
    Graf_Env env;
    const std::string user = env.home / ".local/share/Tolva/";
    Write_Text(user + "SAVE9.GAM", "turn 40");
    Write_Text(user + "RAROZ.SET", "settings");
    Write_Text(user + "SAVE1.GAM", "slot one");
    auto keep = [](const char *name, const std::string &data) {
        return STU_GRAF_Keep_User_File(name, data.data(), data.size());
    };
    auto backups = [&]() {
        std::vector<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(user))
            if (entry.is_directory()) found.push_back(entry.path().filename());
        return found;
    };

    EXPECT_EQ(keep("SAVE9.GAM", "turn 0"), 1) << "nothing kept while no playback keeps";
    EXPECT_TRUE(backups().empty());

    testing::internal::CaptureStderr();
    Log_Capture log;
    STU_GRAF_Start_Keeping_Replaced_User_Files("replay game.kpz");
    EXPECT_EQ(keep("SAVE2.GAM", "new slot"), 1) << "a file made new loses nothing";
    EXPECT_EQ(keep("RAROZ.SET", "settings"), 1) << "the same bytes again lose nothing";
    EXPECT_TRUE(backups().empty());
    EXPECT_STREQ(STU_GRAF_Kept_Files_Folder(), "");
    EXPECT_EQ(keep("SAVE9.GAM", "turn 0"), 1);
    // Written over again, by its name in the same case or in another: nothing more is kept.
    for (const char *again : {"SAVE9.GAM", "save9.gam", "Save9.Gam"}) {
        Write_Text(user + "SAVE9.GAM", std::string("the playback's turn, before ") + again);
        EXPECT_EQ(keep(again, std::string("the playback's turn, after ") + again), 1) << again;
    }
    EXPECT_EQ(keep("RAROZ.SET", "new settings"), 1);
    ASSERT_EQ(backups().size(), 1u);
    const std::string kept = user + backups()[0] + "/";
    EXPECT_EQ(backups()[0], STU_GRAF_Kept_Files_Folder());
    EXPECT_EQ(backups()[0].rfind("backup-", 0), 0u) << backups()[0];
    EXPECT_EQ(Read_Text(kept + "SAVE9.GAM"), "turn 40") << "the player's own copy, kept once";
    EXPECT_EQ(Read_Text(kept + "RAROZ.SET"), "settings");
    std::vector<std::string> entries;
    for (const auto &entry : std::filesystem::directory_iterator(kept)) entries.push_back(entry.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"RAROZ.SET", "SAVE9.GAM"})) << "one entry for each file kept";

    // A copy that cannot be made (a folder in the way of its name) forbids the write.
    std::filesystem::create_directories(kept + "SAVE1.GAM");
    EXPECT_EQ(keep("SAVE1.GAM", "another slot"), 0);
    EXPECT_EQ(keep("SAVE1.GAM", "a third slot"), 0) << "refused again, said once";
    EXPECT_EQ(Read_Text(user + "SAVE1.GAM"), "slot one");

    STU_GRAF_End_Keeping_Replaced_User_Files();
    EXPECT_EQ(keep("SAVE1.GAM", "the player's own save"), 1) << "after the playback the player saves as usual";
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string text = log.Finish();
    const std::string said = "Tolva: replay game.kpz writes over your saved games and settings as its recording did; "
                             "each file it replaces is kept first in '" +
                             backups()[0] + "/' in your Tolva data folder '" + user + "'\n";
    EXPECT_EQ(err.find(said), 0u) << err;
    EXPECT_EQ(err.find(said, 1), std::string::npos) << "said more than once: " << err;
    const std::string refused = "Tolva: replay game.kpz would write over SAVE1.GAM in your Tolva data folder";
    EXPECT_NE(err.find(refused), std::string::npos) << err;
    EXPECT_EQ(err.find(refused, err.find(refused) + 1), std::string::npos) << "said more than once: " << err;
    EXPECT_NE(
        text.find("STU_GRAF: replay game.kpz writes over SAVE9.GAM; the player's copy is kept in \"" + kept + "\""),
        std::string::npos)
        << text;
}

// A trace that fills the log's ring leaves none of the keeping's lines out: which file a playback
// wrote over and where the player's copy is, and a file that could not be kept.
TEST(Graf, AFullLogKeepsTheLinesOfTheFilesAPlaybackKeeps)
{
    Graf_Env env;
    const std::string user = env.home / ".local/share/Tolva/";
    Write_Text(user + "SAVE9.GAM", "turn 40");
    Write_Text(user + "SAVE1.GAM", "slot one");
    // Lines of falling lengths, each length until the ring leaves one out: no line fits any more.
    auto fill_the_ring = [&]() {
        int taken = 0;
        for (size_t length = 16000;; length /= 2) {
            const std::string trace(length, 't');
            while (STU_LOG(SEV_INFO, LC_RANDOM, "trace %d %s", taken, trace.c_str()) > 0) taken++;
            if (length == 0) return taken;
        }
    };
    testing::internal::CaptureStderr();
    Log_Capture log;
    STU_GRAF_Start_Keeping_Replaced_User_Files("replay game.kpz");
    EXPECT_GT(fill_the_ring(), 100);
    EXPECT_EQ(STU_GRAF_Keep_User_File("SAVE9.GAM", "turn 0", 6), 1);
    const std::string kept = user + STU_GRAF_Kept_Files_Folder() + "/";
    std::filesystem::create_directories(kept + "SAVE1.GAM");
    fill_the_ring();
    EXPECT_EQ(STU_GRAF_Keep_User_File("SAVE1.GAM", "slot zero", 9), 0);
    STU_GRAF_End_Keeping_Replaced_User_Files();
    testing::internal::GetCapturedStderr();
    const std::string text = log.Finish();
    const size_t dropped = text.find("] [LOGGER] ");
    EXPECT_NE(dropped, std::string::npos) << "the ring was never full";
    for (const std::string &line :
         {"STU_GRAF: replay game.kpz writes over SAVE9.GAM; the player's copy is kept in \"" + kept + "\"",
          "STU_GRAF: replay game.kpz would write over SAVE1.GAM in \"" + user + "\", which is not kept"}) {
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << "left out: " << line;
        if (at != std::string::npos) {
            EXPECT_GT(at, dropped) << "before the ring was full: " << line;
        }
    }
}

// What a failing copy into the keeping's backup folder finds there when it fails: set by the test
// for the sync that fails, which the copy's temporary meets before its rename.
std::string copy_meanwhile;
std::string meanwhile_user_folder;

int Sync_Failing_After_Meanwhile(int)
{
    const std::string folder = meanwhile_user_folder + STU_GRAF_Kept_Files_Folder();
    if (copy_meanwhile == "a file put in it") Write_Text(folder + "/NOTES.TXT", "the player's notes");
    if (copy_meanwhile == "a link in its place") {
        std::filesystem::rename(folder, folder + "-moved");
        std::filesystem::create_directory_symlink(meanwhile_user_folder + "elsewhere", folder);
    }
    errno = ENOSPC;
    return -1;
}

// A backup folder that the keeping made for a copy that then failed, and that holds nothing, is
// removed again: no empty backup-* folder stays in the user-data folder, and the next keep makes
// its own. Only an empty folder goes: one something was put in meanwhile keeps it, a link put in
// its place stays and where it leads is untouched; a folder that already holds a kept file stays
// when a later copy fails.
TEST(Graf, AFolderMadeForACopyThatFailedIsRemovedWhenEmpty)
{
    for (const char *meanwhile : {"nothing", "a file put in it", "a link in its place"}) {
        SCOPED_TRACE(meanwhile);
        Graf_Env env;
        const std::string user = env.home / ".local/share/Tolva/";
        Write_Text(user + "SAVE9.GAM", "turn 40");
        Write_Text(user + "SAVE1.GAM", "slot one");
        std::filesystem::create_directories(user + "elsewhere");
        auto entries = [&]() {
            std::vector<std::string> found;
            for (const auto &entry : std::filesystem::directory_iterator(user))
                found.push_back(entry.path().filename());
            std::sort(found.begin(), found.end());
            return found;
        };
        copy_meanwhile = meanwhile;
        meanwhile_user_folder = user;
        testing::internal::CaptureStderr();
        Log_Capture log;
        STU_GRAF_Start_Keeping_Replaced_User_Files("replay game.kpz");
        STU_File_Set_Sync(Sync_Failing_After_Meanwhile);
        EXPECT_EQ(STU_GRAF_Keep_User_File("SAVE9.GAM", "turn 0", 6), 0);
        const std::string failed = STU_GRAF_Kept_Files_Folder();
        STU_File_Set_Sync(nullptr);
        std::vector<std::string> left = entries();
        if (copy_meanwhile == "nothing") {
            EXPECT_EQ(left, (std::vector<std::string>{"SAVE1.GAM", "SAVE9.GAM", "elsewhere"}));
            EXPECT_STREQ(failed.c_str(), "") << "the keeping still names the folder removed";
            // The next keep makes a folder of its own and fills it.
            EXPECT_EQ(STU_GRAF_Keep_User_File("SAVE1.GAM", "slot zero", 9), 1);
            ASSERT_STRNE(STU_GRAF_Kept_Files_Folder(), "");
            EXPECT_EQ(Read_Text(user + STU_GRAF_Kept_Files_Folder() + "/SAVE1.GAM"), "slot one");
            // A copy that fails into a folder already holding a kept file leaves the folder as it is.
            STU_File_Set_Sync(Sync_Failing_After_Meanwhile);
            EXPECT_EQ(STU_GRAF_Keep_User_File("SAVE9.GAM", "turn 1", 6), 0);
            STU_File_Set_Sync(nullptr);
            const std::string kept = user + STU_GRAF_Kept_Files_Folder();
            ASSERT_TRUE(std::filesystem::is_directory(kept));
            std::vector<std::string> held;
            for (const auto &entry : std::filesystem::directory_iterator(kept)) held.push_back(entry.path().filename());
            EXPECT_EQ(held, std::vector<std::string>{"SAVE1.GAM"});
        } else if (copy_meanwhile == "a file put in it") {
            ASSERT_STRNE(failed.c_str(), "");
            EXPECT_EQ(Read_Text(user + failed + "/NOTES.TXT"), "the player's notes");
        } else {
            ASSERT_STRNE(failed.c_str(), "");
            EXPECT_TRUE(std::filesystem::is_symlink(user + failed)) << "the link put in its place was removed";
            EXPECT_TRUE(std::filesystem::is_directory(user + "elsewhere"));
            EXPECT_TRUE(std::filesystem::is_empty(user + "elsewhere"));
        }
        EXPECT_EQ(Read_Text(user + "SAVE9.GAM"), "turn 40");
        STU_GRAF_End_Keeping_Replaced_User_Files();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string text = log.Finish();
        EXPECT_NE(err.find("Tolva: replay game.kpz would write over SAVE9.GAM in your Tolva data folder"),
                  std::string::npos)
            << err;
        const bool removed = text.find("made for a copy that failed, is empty and removed again") != std::string::npos;
        EXPECT_EQ(removed, copy_meanwhile == "nothing") << text;
        const bool said_removed =
            err.find(", which is removed again, empty), so it is left as it is") != std::string::npos;
        EXPECT_EQ(said_removed, copy_meanwhile == "nothing") << err;
    }
}

// The main menu's demo plays in a private copy of the player's files: what the program writes
// meanwhile goes to the copy, and leaving it removes the copy and puts back the folder that was in
// use (a save_dir of the settings file too). The player's files are never touched. The log says
// each move as a move to or from the copy, never as the settings file's save_dir.
TEST(Graf, AScratchCopyOfTheUserFolderTakesTheWritesAndIsRemoved)
{
    Graf_Env env;
    Log_Capture log;
    std::string said;
    for (const std::string &own : {std::string(""), std::string(env.home / "saves")}) {
        STU_GRAF_Set_User_Data_Dir(own.empty() ? nullptr : own.c_str());
        const std::string user = own.empty() ? env.home / ".local/share/Tolva/" : own + "/";
        if (!own.empty()) said += "user-data dir overridden to \"" + user + "\" (Tolva.ini [Paths] save_dir)\n";
        Write_Text(user + "SAVE9.GAM", "turn 40");
        Write_Text(user + "raroz.set", "settings");
        Write_Text(user + "NOTES.TXT", "not a file of the game's");
        ASSERT_EQ(STU_GRAF_Enter_Scratch_User_Folder(), 1) << own;
        EXPECT_EQ(STU_GRAF_In_Scratch_User_Folder(), 1);
        const std::string scratch = STU_GRAF_User_Data_Dir_Name();
        EXPECT_EQ(scratch.rfind(env.home / ".cache/Tolva/demo-", 0), 0u) << scratch;
        EXPECT_EQ(Read_Text(scratch + "SAVE9.GAM"), "turn 40");
        EXPECT_EQ(Read_Text(scratch + "RAROZ.SET"), "settings");
        EXPECT_FALSE(std::filesystem::exists(scratch + "NOTES.TXT"));
        char path[GRAF_PATH_MAX];
        ASSERT_EQ(STU_GRAF_User_Path("SAVE9.GAM", path, sizeof path), 1);
        ASSERT_EQ(STU_Write_File_Atomic(path, "turn 0", 6), 1);
        ASSERT_EQ(STU_GRAF_User_Path("SAVE2.GAM", path, sizeof path), 1);
        ASSERT_EQ(STU_Write_File_Atomic(path, "new", 3), 1);
        EXPECT_EQ(Read_Text(user + "SAVE9.GAM"), "turn 40");

        STU_GRAF_Leave_Scratch_User_Folder();
        EXPECT_EQ(STU_GRAF_In_Scratch_User_Folder(), 0);
        EXPECT_EQ(std::string(STU_GRAF_User_Data_Dir_Name()), user);
        EXPECT_FALSE(std::filesystem::exists(scratch)) << scratch;
        EXPECT_EQ(Read_Text(user + "SAVE9.GAM"), "turn 40");
        EXPECT_FALSE(std::filesystem::exists(user + "SAVE2.GAM"));
        said += "user-data dir moved to the demo's copy \"" + scratch + "\"\n";
        said += "user-data dir moved back from the demo's copy to \"" + user + "\"\n";
    }
    STU_GRAF_Set_User_Data_Dir(nullptr);
    std::string moves;
    std::istringstream lines(log.Finish());
    for (std::string line; std::getline(lines, line);)
        if (line.find("user-data dir") != std::string::npos) moves += line.substr(line.find("user-data dir")) + "\n";
    EXPECT_EQ(moves, said);
}

// A start removes the copies of the player's files that games killed while in them left in the
// user cache folder, and only those: a copy a running game is in (this one's own, another's held
// by a lock of the test's) stays until it is let go. Anything else named demo-* is left alone, a
// link too, and a link inside a copy is removed, not followed.
TEST(Graf, AStartRemovesTheCopiesOnlyOfGamesThatEnded)
{
    Graf_Env env;
    Log_Capture log;
    const std::string cache = env.home / ".cache/Tolva/";
    Write_Text(env.home / ".local/share/Tolva/SAVE9.GAM", "turn 40");
    // A game killed in its demo: it ends without leaving its copy.
    fflush(stderr);
    const pid_t game = fork();
    if (game == 0) _exit(STU_GRAF_Enter_Scratch_User_Folder() == 1 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(cache)) left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Read_Text(left[0] + "/SAVE9.GAM"), "turn 40");
    // One left by an older game, holding a link to a folder outside.
    Write_Text(env.home / "outside/victim", "kept");
    Write_Text(cache + "demo-older/inner/SAVE1.GAM", "slot one");
    std::filesystem::create_directory_symlink(env.home / "outside", cache + "demo-older/inner/outside");
    // Another running game's copy, and names that are no copy.
    std::filesystem::create_directories(cache + "demo-held");
    const int held = open((cache + "demo-held").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    std::filesystem::create_directory_symlink(env.home / "outside", cache + "demo-link");
    Write_Text(cache + "demo-file", "a file");
    std::filesystem::create_directories(cache + "other");
    ASSERT_EQ(STU_GRAF_Enter_Scratch_User_Folder(), 1);
    const std::string own = STU_GRAF_User_Data_Dir_Name();

    EXPECT_EQ(STU_GRAF_Remove_Abandoned_Scratch_Folders(), 2);
    EXPECT_FALSE(std::filesystem::exists(left[0]));
    EXPECT_FALSE(std::filesystem::exists(cache + "demo-older"));
    EXPECT_EQ(Read_Text(env.home / "outside/victim"), "kept");
    EXPECT_EQ(Read_Text(own + "SAVE9.GAM"), "turn 40") << "the copy in use stays whole";
    EXPECT_TRUE(std::filesystem::is_directory(cache + "demo-held"));
    EXPECT_TRUE(std::filesystem::is_symlink(cache + "demo-link"));
    EXPECT_EQ(Read_Text(cache + "demo-file"), "a file");
    EXPECT_TRUE(std::filesystem::is_directory(cache + "other"));

    // Let go, a copy is one a game left.
    close(held);
    EXPECT_EQ(STU_GRAF_Remove_Abandoned_Scratch_Folders(), 1);
    EXPECT_FALSE(std::filesystem::exists(cache + "demo-held"));
    STU_GRAF_Leave_Scratch_User_Folder();

    // One that cannot be removed whole is said. The log is flushed before the fork, so that the
    // child's flush writes only its own lines.
    Write_Text(cache + "demo-stuck/inner/SAVE1.GAM", "slot one");
    std::filesystem::permissions(cache + "demo-stuck/inner",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    STU_Log_Flush_All();
    const int ran = Run_Without_Override(
        [] {
            const int removed = STU_GRAF_Remove_Abandoned_Scratch_Folders();
            STU_Log_Flush_All();
            if (removed != 0) _exit(4);
        },
        env.home / "err");
    std::filesystem::permissions(cache + "demo-stuck/inner", std::filesystem::perms::owner_all);
    const std::string text = log.Finish();
    std::map<std::string, std::string> said;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t quote = line.find('"');
        if (line.find("a copy of the player's files a game left") != std::string::npos && quote != std::string::npos)
            said[line.substr(quote + 1, line.find('"', quote + 1) - quote - 1)] = line;
    }
    for (const std::string &removed : {left[0], cache + "demo-older", cache + "demo-held"})
        EXPECT_NE(said[removed].find("[INFO ] [STU_GRAF"), std::string::npos) << removed << "\n" << text;
    if (ran == 0) TOLVA_SKIP_OR_FAIL("cannot drop root's permission override here");
    EXPECT_EQ(ran, 1);
    const std::string stuck = said[cache + "demo-stuck"];
    EXPECT_NE(stuck.find("[WARN ] [STU_GRAF"), std::string::npos) << text;
    EXPECT_NE(stuck.find("is not removed whole"), std::string::npos) << text;
    EXPECT_EQ(said.size(), 4u) << text;
}

TEST(Compat, FlagsMismatchesAndSkipsExclusions)
{
    Graf_Env env;
    Write_Text(env.home / "d/GOOD.LBX", "good");
    Write_Text(env.home / "d/OLD.LBX", "old");
    Write_Text(env.home / "d/ODD.LBX", "odd");
    Write_Text(env.home / "d/ITEMDATA.LBX", "changed");
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "d").c_str());
    std::string good = Digest_Of("good"), old = Digest_Of("old"), upper = Digest_Of("good");
    for (char &c : upper) c = (char)toupper(c);
    const Manifest_Row manifest[] = {
        {"GOOD.LBX", upper.c_str(), "v1.31"},
        {"OLD.LBX", old.c_str(), "v1.2"},
        {"ODD.LBX", good.c_str(), "v1.31"},
        {"ITEMDATA.LBX", good.c_str(), "v1.31"},
        {"MISSING.LBX", good.c_str(), "v1.31"},
        {"NODIGEST.LBX", nullptr, "v1.31"},
        {nullptr, nullptr, nullptr},
    };
    Compat_Result result;
    EXPECT_EQ(STU_GRAF_Check_Compat_Against(manifest, &result), 2);
    EXPECT_EQ(result.manifest_present, 1);
    EXPECT_EQ(result.checked, 3);
    EXPECT_EQ(result.ok, 1);
    EXPECT_STREQ(result.flagged, "OLD.LBX (wrong/unsupported version); ODD.LBX (unrecognized)");

    const Manifest_Row empty[] = {{nullptr, nullptr, nullptr}};
    EXPECT_EQ(STU_GRAF_Check_Compat_Against(empty, &result), 0);
    EXPECT_EQ(result.manifest_present, 0);
}

// The stand-in installation is told by its marker: a regular file of the marker's name whose first
// line is the marker's line, in the folder the flagged archive was read from. A link to one, a
// folder, a pipe (never waited on) or a file that says something else is no marker; an archive
// flagged in another folder of the search is not the stand-in's.
TEST(Compat, FlaggedFilesInTheStandinsMarkedFolderAreCountedApart)
{
    Graf_Env env;
    const std::string standin = env.home / "standin", real = env.home / "real", elsewhere = env.home / "elsewhere";
    for (const std::string &folder : {standin, real, elsewhere}) std::filesystem::create_directories(folder);
    const std::string line = std::string(STANDIN_MARKER_LINE) + "\nwhat the folder is\n";
    Write_Text(elsewhere + "/marker", line);
    const std::string marker = standin + "/" + STANDIN_MARKER_NAME;
    struct Case {
        const char *name;
        std::function<void()> make;
        int standin;
    } const cases[] = {
        {"the marker", [&] { Write_Text(marker, line); }, 1},
        {"its line alone, without a line end", [&] { Write_Text(marker, STANDIN_MARKER_LINE); }, 1},
        {"a link to a marker", [&] { std::filesystem::create_symlink(elsewhere + "/marker", marker); }, 0},
        {"a folder", [&] { std::filesystem::create_directory(marker); }, 0},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(marker.c_str(), 0644), 0); }, 0},
        {"another first line", [&] { Write_Text(marker, "Velmora v1.31\n" + line); }, 0},
        {"a longer first line", [&] { Write_Text(marker, std::string(STANDIN_MARKER_LINE) + "s\n"); }, 0},
        {"an empty file", [&] { Write_Text(marker, ""); }, 0},
        {"no marker", [] {}, 0},
    };
    std::string none(64, '0');
    const Manifest_Row manifest[] = {
        {"ARMYLIST.LBX", none.c_str(), "v1.31"},
        {"FONTS.LBX", none.c_str(), "v1.31"},
        {nullptr, nullptr, nullptr},
    };
    Write_Text(standin + "/ARMYLIST.LBX", "invented");
    Write_Text(real + "/FONTS.LBX", "the player's");
    alarm(30);  // a pipe waited on ends the test here
    for (const Case &c : cases) {
        std::filesystem::remove_all(marker);
        c.make();
        Compat_Result result;
        STU_GRAF_Reset();
        STU_GRAF_Add_Search_Dir(standin.c_str());
        STU_GRAF_Add_Search_Dir(real.c_str());
        EXPECT_EQ(STU_GRAF_Check_Compat_Against(manifest, &result), 2) << c.name;
        EXPECT_EQ(result.standin, c.standin) << c.name;
        EXPECT_EQ(STU_GRAF_Folder_Is_Standin(standin.c_str()), c.standin) << c.name;
        EXPECT_STREQ(result.standin_folder, c.standin ? standin.c_str() : "") << c.name;
    }
    alarm(0);
    // Both archives in the marked folder: every problem is the stand-in's.
    std::filesystem::remove_all(marker);
    Write_Text(marker, line);
    std::filesystem::rename(real + "/FONTS.LBX", standin + "/FONTS.LBX");
    Compat_Result result;
    EXPECT_EQ(STU_GRAF_Check_Compat_Against(manifest, &result), 2);
    EXPECT_EQ(result.standin, 2);
}

TEST(Compat, FlaggedListStopsBeforeItsEnd)
{
    Graf_Env env;
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir((env.home / "d").c_str());
    std::vector<std::string> names;
    std::vector<Manifest_Row> manifest;
    std::string none(64, '0');
    for (int i = 0; i < 40; i++) names.push_back("LONGFILENAME" + std::to_string(i) + ".LBX");
    for (const std::string &n : names) {
        Write_Text(env.home / ("d/" + n), n);
        manifest.push_back({n.c_str(), none.c_str(), "v1.31"});
    }
    manifest.push_back({nullptr, nullptr, nullptr});
    Compat_Result result;
    EXPECT_EQ(STU_GRAF_Check_Compat_Against(manifest.data(), &result), 40);
    EXPECT_LT(strlen(result.flagged), 512u);
    EXPECT_GT(strlen(result.flagged), 400u);
}

TEST(Compat, BuiltInManifest)
{
    int rows = 0, with_digest = 0;
    for (const Manifest_Row *r = g_lbx_manifest; r->name; r++, rows++) {
        EXPECT_STREQ(r->version, "v1.31");
        if (r->sha256) with_digest++;
    }
    EXPECT_EQ(rows, 101);
    EXPECT_EQ(with_digest, 1);
}
