#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Full_Pipe.h"
#include "Resident_Size.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_INI.h"
#include "STU_Log.h"
#include "Test_Temp_Dir.h"

namespace {

struct Log_Run {
    Test_Temp_Dir dir;
    std::string ini;
    explicit Log_Run(const std::string &settings = "")
    {
        setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
        ini = dir / "Tolva.ini";
        Write_Text(ini, settings);
        STU_Log_Startup(ini.c_str());
    }
    std::string Text()
    {
        STU_Log_Flush_All();
        return Read_Text(dir / "tolva_log_new.txt");
    }
    ~Log_Run()
    {
        STU_Log_Shutdown();
        unsetenv("TOLVA_LOG_DIR");
    }
};

}  // namespace

TEST(Log, LineFormatAndOutOfRangeValues)
{
    Log_Run log;
    STU_Log_Write_At(9, 77, "dir/sub\\file.cpp", 42, "Func", "hello %d", 7);
    std::string text = log.Text();
    EXPECT_NE(text.find("] [INFO ] [GENERAL                ] file.cpp:42 Func: hello 7\n"), std::string::npos) << text;
    ASSERT_GE(text.size(), 22u);
    EXPECT_EQ(text[0], '[');
    EXPECT_EQ(text[20], 'Z');
    EXPECT_EQ(text[21], ']');
}

// A line holds a failed rename's three whole paths and its reason; a longer one is one line still,
// which keeps its start and its end (where the reason is) and says how much was left out.
TEST(Log, ALineHoldsThreeWholePathsAndALongerOneKeepsItsEnd)
{
    Log_Run log;
    const std::string path = "/" + std::string(4094, 'p');
    STU_LOG(SEV_ERROR, LC_GENERAL,
            "could not save to \"%s\" (renaming \"%s.tmp\" to \"%s\" failed: No space left on device)", path.c_str(),
            path.c_str(), path.c_str());
    const std::string whole = "could not save to \"" + path + "\" (renaming \"" + path + ".tmp\" to \"" + path +
                              "\" failed: No space left on device)\n";
    std::string text = log.Text();
    ASSERT_GE(text.size(), whole.size());
    EXPECT_EQ(text.substr(text.size() - whole.size()), whole);
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";

    STU_Log_Shutdown();
    STU_Log_Startup(log.ini.c_str());
    STU_LOG(SEV_INFO, LC_GENERAL, "start %s the reason", std::string(100000, 'x').c_str());
    text = log.Text();
    EXPECT_LE(text.size(), (size_t)LOG_LINE_MAX - 1);
    EXPECT_GE(text.size(), (size_t)LOG_LINE_MAX - 8);
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    EXPECT_NE(text.find(" TestBody: start xxx"), std::string::npos);
    EXPECT_NE(text.find("x [... "), std::string::npos);
    EXPECT_NE(text.find(" bytes left out ...] xxx"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 16), "xxxx the reason\n");
}

TEST(Log, LoggingSectionSwitchesThresholdAndCategories)
{
    Log_Run log("[Logging]\nseverity_threshold = warn\nCOMBAT_TEST = yes\nsave = off # trailing\n");
    EXPECT_EQ(STU_Log_Get_Severity_Threshold(), SEV_WARN);
    EXPECT_EQ(STU_Log_Category_Enabled(LC_COMBAT_TEST), 1);
    EXPECT_EQ(STU_Log_Category_Enabled(LC_SAVE), 0);
    EXPECT_EQ(STU_Log_Category_Enabled(77), 0);
    STU_LOG(SEV_INFO, LC_GENERAL, "dropped info");
    STU_LOG(SEV_WARN, LC_SAVE, "dropped category");
    STU_LOG(SEV_ERROR, LC_GENERAL, "kept error");
    std::string text = log.Text();
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find("kept error"), std::string::npos);
}

TEST(Log, LowerCaseSectionIsNotTheLoggingSection)
{
    Log_Run log("[logging]\nseverity_threshold = fatal\n");
    EXPECT_EQ(STU_Log_Get_Severity_Threshold(), SEV_TRACE);
    EXPECT_EQ(STU_Log_Category_Enabled(LC_COMBAT_TEST), 0);
}

TEST(Log, RotationKeepsTwoEarlierRuns)
{
    Test_Temp_Dir dir;
    setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
    for (int run = 1; run <= 3; run++) {
        STU_Log_Startup(nullptr);
        STU_LOG(SEV_INFO, LC_GENERAL, "run %d", run);
        STU_Log_Shutdown();
    }
    unsetenv("TOLVA_LOG_DIR");
    EXPECT_NE(Read_Text(dir / "tolva_log_new.txt").find("run 3"), std::string::npos);
    EXPECT_NE(Read_Text(dir / "tolva_log_current.txt").find("run 2"), std::string::npos);
    EXPECT_NE(Read_Text(dir / "tolva_log_previous.txt").find("run 1"), std::string::npos);
}

namespace {

// Starts the log in a child process, its standard error into err_path: a start held for ever (a
// pipe opened) fails the test that tried it instead of ending the test binary, and what the start
// changes (the current folder, the environment, the log's folder) stays in the child. "" when the
// child ended well within 30 s; otherwise what became of it.
std::string Start_In_Child(const std::function<void()> &start, const std::string &err_path)
{
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        const int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(3);
        start();
        _exit(0);
    }
    for (int tenth = 0; tenth < 300; tenth++) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
            if (WIFSIGNALED(status)) return "the start ended by signal " + std::to_string(WTERMSIG(status));
            return "the start exited with " + std::to_string(WEXITSTATUS(status));
        }
        usleep(100000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return "the start was held for 30 s";
}

// What a regular file holds; a pipe left standing is never opened (the test would wait on it).
std::string Read_Regular(const std::string &path)
{
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) return "(not a regular file)";
    return Read_Text(path);
}

// One run's start of the log in the child: in the current folder cwd, with what set() chose.
std::function<void()> Start_Run(const std::string &cwd, const std::function<void()> &set)
{
    return [cwd, set] {
        if (chdir(cwd.c_str()) != 0) _exit(4);
        unsetenv("TOLVA_LOG_DIR");
        set();
        STU_Log_Startup(nullptr);
        STU_LOG(SEV_INFO, LC_GENERAL, "this run");
        STU_Log_Shutdown();
    };
}

// What stands under a log's name in place of a log.
enum Entry_Kind { PIPE, SOCKET, FOLDER };

const char *Entry_Kind_Text(Entry_Kind kind)
{
    return kind == PIPE ? "a named pipe" : kind == SOCKET ? "a socket" : "a folder";
}

// Makes a pipe, a socket (bound, then closed: the name stays) or a folder holding "kept" at path.
bool Make_Entry(Entry_Kind kind, const std::string &path)
{
    if (kind == PIPE) return mkfifo(path.c_str(), 0644) == 0;
    if (kind == FOLDER) return std::filesystem::create_directories(path + "/kept");
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return made;
}

// A process waiting in its open of the pipe at path for writing, which only an open of the pipe for
// reading lets through: whether it went through tells whether anything opened the pipe.
struct Pipe_Writer {
    pid_t pid = -1;
    explicit Pipe_Writer(const std::string &path)
    {
        fflush(stdout);
        fflush(stderr);
        pid = fork();
        if (pid == 0) _exit(open(path.c_str(), O_WRONLY) >= 0 ? 0 : 1);
        // Asleep in its open before anything else looks at the pipe.
        const std::string stat_path = "/proc/" + std::to_string(pid) + "/stat";
        for (int tries = 0; pid > 0 && tries < 300; tries++) {
            const std::string stat = Read_Text(stat_path);
            const size_t state = stat.rfind(") ");
            if (stat.empty() || (state != std::string::npos && stat[state + 2] == 'S')) break;
            usleep(10000);
        }
    }
    bool Let_Through() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid; }
    ~Pipe_Writer()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    Pipe_Writer(const Pipe_Writer &) = delete;
    Pipe_Writer &operator=(const Pipe_Writer &) = delete;
};

// The entries of folder, by name.
std::set<std::string> Log_Names_In(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

}  // namespace

// Under each of the log's names in turn, a pipe, a socket or a folder is left as it is (never
// opened: a pipe would hold the start), said once by name on standard error and in the log. The
// logs of the runs before that stand beside it are kept whole: when the run before's log cannot be
// moved away, the last run's stays under the new log's name; then, as when the new log's name is
// taken, the new log goes under a name of this run's own in the log folder, said.
TEST(Log, WhatIsNotALogIsLeftAsItIsAndTheRunsBeforeAreKept)
{
    for (const std::string blocked : {"previous", "current", "new"}) {
        for (Entry_Kind kind : {PIPE, SOCKET, FOLDER}) {
            SCOPED_TRACE(blocked + " " + Entry_Kind_Text(kind));
            Test_Temp_Dir dir, cwd;
            const std::string folder = dir / "logs";
            const auto path = [&](const std::string &name) { return folder + "/tolva_log_" + name + ".txt"; };
            const std::string runs_before[][2] = {
                {"previous", "two runs before\n"}, {"current", "the run before last\n"}, {"new", "the last run\n"}};
            for (const auto &run : runs_before)
                if (run[0] != blocked) Write_Text(path(run[0]), run[1]);
            ASSERT_TRUE(Make_Entry(kind, path(blocked)));
            struct stat before;
            ASSERT_EQ(lstat(path(blocked).c_str(), &before), 0);
            std::unique_ptr<Pipe_Writer> writer;
            if (kind == PIPE) writer = std::make_unique<Pipe_Writer>(path(blocked));
            const std::string err_path = dir / "stderr.txt";
            ASSERT_EQ(
                Start_In_Child(Start_Run(cwd.path, [&] { setenv("TOLVA_LOG_DIR", folder.c_str(), 1); }), err_path), "");

            struct stat after;
            ASSERT_EQ(lstat(path(blocked).c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (writer) {
                EXPECT_FALSE(writer->Let_Through()) << "the pipe was opened";
            }
            if (kind == FOLDER) {
                EXPECT_TRUE(std::filesystem::is_directory(path(blocked) + "/kept"));
            }
            if (blocked == "previous") {
                EXPECT_EQ(Read_Regular(path("current")), "the run before last\n");
                EXPECT_EQ(Read_Regular(path("new")), "the last run\n");
            } else if (blocked == "current") {
                EXPECT_EQ(Read_Regular(path("previous")), "two runs before\n");
                EXPECT_EQ(Read_Regular(path("new")), "the last run\n");
            } else {
                EXPECT_EQ(Read_Regular(path("previous")), "the run before last\n");
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path("current"))));
            }

            std::set<std::string> own = Log_Names_In(folder);
            for (const auto &run : runs_before) own.erase("tolva_log_" + run[0] + ".txt");
            ASSERT_EQ(own.size(), 1u) << "this run's log, and nothing else";
            const std::string own_name = *own.begin(), own_path = folder + "/" + own_name;
            EXPECT_EQ(own_name.rfind("tolva_log_", 0), 0u) << own_name;
            EXPECT_EQ(own_name.find_first_not_of("0123456789", 10), own_name.size() - 4) << own_name;
            EXPECT_EQ(own_name.substr(own_name.size() - 4), ".txt") << own_name;
            const std::string left =
                "'" + path(blocked) + "' is not a regular file (" + Entry_Kind_Text(kind) + "); it is left as it is";
            const std::string logs_to = "; this run logs to '" + own_path + "'";
            const std::vector<std::string> said =
                blocked == "new" ? std::vector<std::string>{left + logs_to}
                                 : std::vector<std::string>{"log rotation: " + left,
                                                            "the last run's log '" + path("new") +
                                                                "' could not be moved away and is kept" + logs_to};
            const std::string err = Read_Text(err_path), log = Read_Text(own_path);
            std::string said_on_stderr;
            for (const std::string &line : said) {
                said_on_stderr += "Tolva: " + line + "\n";
                EXPECT_NE(log.find(": " + line + "\n"), std::string::npos) << log;
            }
            EXPECT_EQ(err, said_on_stderr);
            EXPECT_NE(log.find("[WARN ] [STU_LOG                ] "), std::string::npos) << log;
            EXPECT_EQ(Count_Occurrences(log, left), 1u) << log;
            EXPECT_NE(log.find("this run\n"), std::string::npos) << log;
        }
    }
}

// A link under the new log's name, left there when the rotation is blocked, is removed, never
// written through: the log is made new under that name. When no log can be made in the log folder
// at all (here: every name of this run's own is taken), the new log goes to the current folder,
// said with the reason the new log's name was not used.
TEST(Log, ALinkUnderTheNewLogsNameIsReplacedAndAFolderWithoutRoomSendsTheLogToTheCurrentFolder)
{
    enum Case { LINK, NO_OWN_NAME };
    for (Case c : {LINK, NO_OWN_NAME}) {
        Test_Temp_Dir dir, cwd;
        const std::string folder = dir / "logs", fresh = folder + "/tolva_log_new.txt";
        const std::string current = folder + "/tolva_log_current.txt", previous = folder + "/tolva_log_previous.txt";
        std::filesystem::create_directories(previous + "/kept");
        Write_Text(current, "the run before last\n");
        Write_Text(dir / "outside/victim", "kept");
        if (c == LINK) std::filesystem::create_symlink(dir / "outside/victim", fresh);
        if (c == NO_OWN_NAME) Write_Text(fresh, "the last run, which crashed\n");
        const auto set = [&] {
            setenv("TOLVA_LOG_DIR", folder.c_str(), 1);
            for (int n = 1; c == NO_OWN_NAME && n < 100; n++)
                Write_Text(folder + "/tolva_log_" + std::to_string(getpid()) +
                               (n > 1 ? "_" + std::to_string(n) : std::string()) + ".txt",
                           "");
        };
        ASSERT_EQ(Start_In_Child(Start_Run(cwd.path, set), dir / "stderr.txt"), "") << c;
        const std::string err = Read_Text(dir / "stderr.txt");
        std::string said =
            "Tolva: log rotation: '" + previous + "' is not a regular file (a folder); it is left as it is\n";
        EXPECT_TRUE(std::filesystem::is_directory(previous + "/kept")) << c;
        EXPECT_EQ(Read_Text(current), "the run before last\n") << c;
        EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept") << c;
        if (c == LINK) {
            EXPECT_EQ(err, said);
            EXPECT_NE(Read_Regular(fresh).find("this run\n"), std::string::npos);
            continue;
        }
        said += "Tolva: the last run's log '" + fresh +
                "' could not be moved away and is kept; logging to the current folder '" + cwd.path + "'\n";
        EXPECT_EQ(err, said);
        EXPECT_EQ(Read_Regular(fresh), "the last run, which crashed\n");
        const std::string log = Read_Text(cwd / "tolva_log_new.txt");
        EXPECT_NE(log.find("could not be moved away and is kept; logging to the current folder"), std::string::npos)
            << log;
        EXPECT_NE(log.find("this run\n"), std::string::npos) << log;
    }
}

// Where the log's folder cannot hold it, the log goes to the current folder, and the first lines on
// standard error and in that log say why: the true reason, named before anything is tried there
// (so no rotation line is said of a file named as the folder).
TEST(Log, AFolderThatCannotHoldTheLogIsNamedWithTheTrueReason)
{
    Test_Temp_Dir dir;
    Write_Text(dir / "file", "not a folder");
    const std::string too_long = dir / std::string(GRAF_PATH_MAX, 'd');
    struct Case {
        std::function<void()> set;
        std::string said;
    } cases[] = {
        {[&] { setenv("TOLVA_LOG_DIR", (dir / "file").c_str(), 1); },
         "TOLVA_LOG_DIR's log folder '" + dir / "file" + "' is a file, not a folder"},
        {[&] { setenv("TOLVA_LOG_DIR", (dir / "none").c_str(), 1); },
         "TOLVA_LOG_DIR's log folder '" + dir / "none" + "' does not exist"},
        {[&] { STU_Log_Set_Base_Dir((dir / "file/logs").c_str()); }, "the log folder '" + dir / "file/logs" +
                                                                         "' cannot be created: '" + dir / "file" +
                                                                         "' is a file, not a folder"},
        {[&] { STU_Log_Set_Base_Dir(too_long.c_str()); },
         "the log folder '" + too_long + "' is longer than the 4095 characters a path may have"},
        {[&] {
             setenv("XDG_STATE_HOME", too_long.c_str(), 1);
             STU_Log_Use_State_Dir();
         },
         "the log folder '" + too_long + "/Tolva/' is longer than the 4095 characters a path may have"},
        {[&] {
             unsetenv("XDG_STATE_HOME");
             unsetenv("HOME");
             STU_Log_Use_State_Dir();
         },
         "no per-user state folder is known (XDG_STATE_HOME and HOME are not set)"},
    };
    for (const Case &c : cases) {
        Test_Temp_Dir cwd;
        ASSERT_EQ(Start_In_Child(Start_Run(cwd.path, c.set), dir / "stderr.txt"), "") << c.said;
        const std::string said = c.said + "; logging to the current folder '" + cwd.path + "'";
        EXPECT_EQ(Read_Text(dir / "stderr.txt"), "Tolva: " + said + "\n");
        const std::string log = Read_Text(cwd / "tolva_log_new.txt");
        const std::string first = log.substr(0, log.find('\n') + 1);
        EXPECT_NE(first.find("] [WARN ] [STU_LOG                ] "), std::string::npos) << log;
        EXPECT_NE(first.find(": " + said + "\n"), std::string::npos) << log;
        EXPECT_NE(log.find("this run"), std::string::npos) << c.said;
    }
}

// The log's own folder, the state folder above all, is made with the folders above it, silently.
TEST(Log, TheStateFolderIsTheLogsFolderMadeWhenNotThere)
{
    Test_Temp_Dir dir, cwd;
    const auto set = [&] {
        setenv("XDG_STATE_HOME", (dir / "a/b/state").c_str(), 1);
        STU_Log_Use_State_Dir();
    };
    ASSERT_EQ(Start_In_Child(Start_Run(cwd.path, set), dir / "stderr.txt"), "");
    EXPECT_EQ(Read_Text(dir / "stderr.txt"), "");
    EXPECT_NE(Read_Text(dir / "a/b/state/Tolva/tolva_log_new.txt").find("this run"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cwd / "tolva_log_new.txt"));
}

// The log file reaches a file size limit (SIGXFSZ ignored, as the game does) at each of its
// writes: a drain of the event pump, the whole flush, the dropped-messages notice, the shutdown's
// last drain and the crash path's straight writes. The first failure is said once on standard
// error with the file and the reason; the file then stays as it was, and later lines are
// discarded, even once the limit is gone, rather than written after a gap.
TEST(Log, AWriteOfTheLogFileThatFailsIsSaidOnceAndTheFileStopsThere)
{
    enum Step { PUMP, FLUSH, NOTICE, SHUTDOWN, CRASH };
    for (Step step : {PUMP, FLUSH, NOTICE, SHUTDOWN, CRASH}) {
        Test_Temp_Dir dir;
        const std::string log_path = dir / "tolva_log_new.txt";
        const auto run = [&] {
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            signal(SIGXFSZ, SIG_IGN);
            STU_Log_Startup(nullptr);
            // Well over what standard error then says, which the limit holds to as well.
            for (int i = 0; i < 20; i++) STU_LOG(SEV_INFO, LC_GENERAL, "%s", std::string(900, 'b').c_str());
            STU_LOG(SEV_INFO, LC_GENERAL, "before the limit");
            STU_Log_Flush_All();
            struct stat info;
            if (stat(log_path.c_str(), &info) != 0) _exit(5);
            struct rlimit limit = {(rlim_t)info.st_size, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(6);
            const std::string line(900, 'x');
            if (step == NOTICE)
                while (STU_LOG(SEV_INFO, LC_GENERAL, "%s", std::string(LOG_LINE_MAX, 'n').c_str()) > 0) {
                }
            for (int i = 0; i < 100; i++) STU_LOG(SEV_INFO, LC_GENERAL, "past the limit %d %s", i, line.c_str());
            if (step == PUMP || step == NOTICE) STU_Log_Pump();
            if (step == FLUSH) STU_Log_Flush_All();
            if (step == SHUTDOWN) STU_Log_Shutdown();
            if (step == CRASH) raise(SIGABRT);
            limit.rlim_cur = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &limit);
            for (int pass = 0; pass < 3; pass++) {
                STU_LOG(SEV_INFO, LC_GENERAL, "after the limit");
                STU_Log_Pump();
                STU_Log_Flush_All();
            }
            STU_Log_Shutdown();
        };
        const std::string ended = Start_In_Child(run, dir / "stderr.txt");
        EXPECT_EQ(ended, step == CRASH ? "the start ended by signal " + std::to_string(SIGABRT) : "") << step;
        const std::string err = Read_Text(dir / "stderr.txt");
        const std::string said =
            "Tolva: could not write \"" + log_path + "\": File too large; nothing more is logged\n";
        EXPECT_EQ(Count_Occurrences(err, said), 1u) << step << err;
        EXPECT_EQ(Count_Occurrences(err, "could not write"), 1u) << step << err;
        const std::string log = Read_Text(log_path);
        EXPECT_NE(log.find("before the limit\n"), std::string::npos) << step;
        EXPECT_EQ(log.find("limit", log.find("before the limit") + 16), std::string::npos)
            << step << log.substr(log.find("before the limit"));
        EXPECT_EQ(log.back(), '\n') << step;
    }
}

// A tool that logs without the game's crash reporter still ends its log with the signal that ended
// it, by name, at FATAL, says it on standard error with where its log is, and ends by that signal.
TEST(Log, ACrashSignalIsNamedInTheLogAndEndsTheRunByItself)
{
    const struct {
        int signal_number;
        const char *name;
    } cases[] = {
        {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGBUS, "SIGBUS"}};
    for (const auto &c : cases) {
        Test_Temp_Dir dir;
        const auto run = [&] {
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            STU_Log_Startup(nullptr);
            STU_LOG(SEV_INFO, LC_GENERAL, "before the crash");
            raise(c.signal_number);
        };
        EXPECT_EQ(Start_In_Child(run, dir / "stderr.txt"),
                  "the start ended by signal " + std::to_string(c.signal_number))
            << c.name;
        const std::string log = Read_Text(dir / "tolva_log_new.txt");
        EXPECT_NE(log.find("before the crash\n"), std::string::npos) << c.name;
        EXPECT_NE(log.find(std::string("] [FATAL] [CRASH] ") + c.name + "\n"), std::string::npos) << c.name << log;
        const std::string said = Read_Text(dir / "stderr.txt");
        EXPECT_NE(said.find(std::string(": [CRASH] ") + c.name + "; the log of this run: " + dir / "tolva_log_new.txt" +
                            "\n"),
                  std::string::npos)
            << c.name << said;
    }
}

// Once a quit is pending, standard error takes only what it can at once: a line longer than the
// room the pipe has goes as far as that room, and the log's own notice of a failed write is left
// out when the pipe is full; neither waits for a reader that never comes.
TEST(Log, AfterAQuitStandardErrorIsNeverWaitedOn)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    enum Case { LONG_LINE, WRITE_FAILURE_NOTICE };
    for (Case c : {LONG_LINE, WRITE_FAILURE_NOTICE}) {
        Test_Temp_Dir dir;
        const auto run = [&] {
            alarm(30);  // a write that waits ends the child here, not the test run
            int ends[2];
            ends[1] = Full_Pipe(&ends[0]);
            if (dup2(ends[1], STDERR_FILENO) < 0) _exit(5);
            STU_Log_Note_Quit_Pending();
            if (c == LONG_LINE) {
                // Room for one piece of PIPE_BUF bytes.
                static char block[4096];
                if (read(ends[0], block, sizeof block) != (ssize_t)sizeof block) _exit(6);
                const std::string line(4 * PIPE_BUF, 'x');
                STU_Log_Say_On_Stderr(line.c_str(), line.size());
                int held = 0;
                ioctl(ends[0], FIONREAD, &held);
                _exit(held == fcntl(ends[1], F_GETPIPE_SZ) ? 0 : 7);
            }
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            signal(SIGXFSZ, SIG_IGN);
            STU_Log_Startup(nullptr);
            STU_Log_Flush_All();
            struct stat info;
            if (stat((dir / "tolva_log_new.txt").c_str(), &info) != 0) _exit(6);
            struct rlimit limit = {(rlim_t)info.st_size, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(6);
            STU_LOG(SEV_INFO, LC_GENERAL, "past the limit");
            STU_Log_Flush_All();
            _exit(0);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "")
            << (c == LONG_LINE ? "a long line" : "the notice of a failed write");
    }
}

namespace {

// A game that holds its log: its log started in a child process, which wrote "game <n>" and
// waits until released (its pipe closed, by the test or by the test's end) or killed.
struct Running_Game {
    pid_t pid = -1;
    int release = -1;
};

Running_Game Start_Running_Game(const std::string &folder, int n, const std::vector<Running_Game> &others)
{
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return {};
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        for (const Running_Game &other : others) close(other.release);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDERR_FILENO) < 0) _exit(3);
        setenv("TOLVA_LOG_DIR", folder.c_str(), 1);
        STU_Log_Startup(nullptr);
        STU_LOG(SEV_INFO, LC_GENERAL, "game %d", n);
        STU_Log_Flush_All();
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        while (read(release[0], &byte, 1) > 0) {
        }
        STU_LOG(SEV_INFO, LC_GENERAL, "game %d ends", n);
        STU_Log_Shutdown();
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char byte = 0;
    const bool started = child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!started) {
        close(release[1]);
        if (child > 0) waitpid(child, nullptr, 0);
        return {};
    }
    return {child, release[1]};
}

void End_Running_Game(Running_Game &game, bool crash)
{
    if (game.pid < 0) return;
    if (crash) kill(game.pid, SIGKILL);
    close(game.release);
    waitpid(game.pid, nullptr, 0);
    game = {};
}

}  // namespace

// Games started one after another on one folder: the fourth start would remove the first game's
// log while it still writes it. It leaves the three names alone and logs under a name of its own,
// said on standard error and in that log. Once the first game has ended (killed, or at its end:
// the system lets its lock go), the next start rotates again.
TEST(Log, ALogStillWrittenByARunningGameIsNeverRemovedByAnotherStart)
{
    for (bool crash : {true, false}) {
        Test_Temp_Dir dir, cwd;
        std::vector<Running_Game> games;
        for (int n = 1; n <= 3; n++) {
            games.push_back(Start_Running_Game(dir.path, n, games));
            ASSERT_GT(games.back().pid, 0) << n;
        }
        const std::string previous = dir / "tolva_log_previous.txt";
        const auto start_fourth = [&] {
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            STU_Log_Startup(nullptr);
            STU_LOG(SEV_INFO, LC_GENERAL, "game 4 in %s", STU_Log_File_Path());
            STU_Log_Shutdown();
        };
        EXPECT_EQ(Start_In_Child(start_fourth, dir / "stderr.txt"), "");
        EXPECT_NE(Read_Text(previous).find("game 1\n"), std::string::npos);
        EXPECT_NE(Read_Text(dir / "tolva_log_current.txt").find("game 2\n"), std::string::npos);
        EXPECT_NE(Read_Text(dir / "tolva_log_new.txt").find("game 3\n"), std::string::npos);
        std::vector<std::string> others;
        for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            if (name != "stderr.txt" && name.find("_new.") == std::string::npos &&
                name.find("_current.") == std::string::npos && name.find("_previous.") == std::string::npos)
                others.push_back(name);
        }
        ASSERT_EQ(others.size(), 1u) << "the fourth game's log, and nothing else";
        const std::string own = dir / others[0];
        EXPECT_EQ(others[0].substr(0, 10), "tolva_log_") << own;
        EXPECT_EQ(others[0].find_first_not_of("0123456789", 10), others[0].size() - 4) << own;
        EXPECT_EQ(others[0].substr(others[0].size() - 4), ".txt") << own;
        const std::string said = "the log '" + previous +
                                 "' is still written by a running program, so the logs are not rotated; this run "
                                 "logs to '" +
                                 own + "'";
        EXPECT_EQ(Read_Text(dir / "stderr.txt"), "Tolva: " + said + "\n");
        const std::string log = Read_Text(own);
        EXPECT_NE(log.find("[WARN ] [STU_LOG                ] "), std::string::npos) << log;
        EXPECT_NE(log.find(": " + said + "\n"), std::string::npos) << log;
        EXPECT_NE(log.find("game 4 in " + own + "\n"), std::string::npos) << log;

        End_Running_Game(games[0], crash);
        EXPECT_EQ(Start_In_Child(Start_Run(cwd.path, [&] { setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1); }),
                                 dir / "stderr.txt"),
                  "");
        EXPECT_EQ(Read_Text(dir / "stderr.txt"), "") << crash;
        EXPECT_NE(Read_Text(dir / "tolva_log_new.txt").find("this run"), std::string::npos) << crash;
        EXPECT_NE(Read_Text(dir / "tolva_log_current.txt").find("game 3\n"), std::string::npos) << crash;
        EXPECT_NE(Read_Text(previous).find("game 2\n"), std::string::npos) << crash;
        EXPECT_NE(Read_Text(own).find("game 4 in"), std::string::npos) << "a log of its own name stays";
        for (Running_Game &game : games) End_Running_Game(game, false);
        // The games still running wrote to the end, under whatever name their log has now.
        EXPECT_NE(Read_Text(previous).find("game 2 ends\n"), std::string::npos) << crash;
        EXPECT_NE(Read_Text(dir / "tolva_log_current.txt").find("game 3 ends\n"), std::string::npos) << crash;
    }
}

// Games started at once log under names of their own; at each start, of the earlier logs of the
// starting program's stem (the rotated names and those names of its own: regular files only), the
// ones no running program writes are removed, the oldest first, until two remain besides this
// run's. A log still written, another stem's logs, other names and what is not a regular file stay.
TEST(Log, EarlierLogsNoProgramWritesAreRemovedOldestFirstDownToTwo)
{
    for (const std::string stem : {"tolva_log", "tolva_tool_log"}) {
        SCOPED_TRACE(stem);
        Test_Temp_Dir dir, cwd;
        const std::string folder = dir / "logs";
        // Each stem's earlier logs, with the second of their last write.
        const std::pair<std::string, int> earlier[] = {
            {"_previous.txt", 100}, {"_current.txt", 200}, {"_new.txt", 300}, {"_1001.txt", 400}, {"_1002_2.txt", 50},
            {"_1003.txt", 500},     {"_1004_3.txt", 600},  {"_12a.txt", 10},  {"_1_2_3.txt", 10}, {"_notes.txt", 10},
        };
        for (const std::string each : {"tolva_log", "tolva_tool_log"}) {
            for (const auto &[suffix, second] : earlier) {
                const std::string path = folder + "/" + each + suffix;
                Write_Text(path, each + suffix);
                const struct timespec times[2] = {{second, 0}, {second, 0}};
                ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
            }
        }
        const std::string pipe_path = folder + "/" + stem + "_1005.txt";
        ASSERT_EQ(mkfifo(pipe_path.c_str(), 0644), 0);
        const struct timespec pipe_times[2] = {{5, 0}, {5, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, pipe_path.c_str(), pipe_times, AT_SYMLINK_NOFOLLOW), 0);
        // The oldest is still written by a running program (the lock its writer holds).
        const int held = open((folder + "/" + stem + "_1002_2.txt").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        const std::set<std::string> before = Log_Names_In(folder);

        const auto set = [&] {
            setenv("TOLVA_LOG_DIR", folder.c_str(), 1);
            STU_Log_Set_File_Stem(stem.c_str());
        };
        EXPECT_EQ(Start_In_Child(Start_Run(cwd.path, set), dir / "stderr.txt"), "");
        close(held);
        EXPECT_EQ(Read_Text(dir / "stderr.txt"), "");

        // The rotation moved the runs before one name on; the two newest unheld earlier logs stay.
        std::set<std::string> expected = before;
        for (const char *removed : {"_previous.txt", "_current.txt", "_1001.txt"}) expected.erase(stem + removed);
        expected.insert(stem + "_new.txt");
        EXPECT_EQ(Log_Names_In(folder), expected);
        EXPECT_NE(Read_Text(folder + "/" + stem + "_new.txt").find("this run\n"), std::string::npos);
        for (const char *kept : {"_1002_2.txt", "_1003.txt", "_1004_3.txt", "_12a.txt", "_1_2_3.txt", "_notes.txt"})
            EXPECT_EQ(Read_Text(folder + "/" + stem + kept), stem + kept);
        const std::string other = stem == "tolva_log" ? "tolva_tool_log" : "tolva_log";
        for (const auto &[suffix, second] : earlier)
            EXPECT_EQ(Read_Text(folder + "/" + other + suffix), other + suffix);
        struct stat pipe_info;
        EXPECT_TRUE(lstat(pipe_path.c_str(), &pipe_info) == 0 && S_ISFIFO(pipe_info.st_mode));
    }
}

// A program of its own (a tool) names its logs by its own stem: however often it runs in the
// game's log folder, the game's logs stay as they were.
TEST(Log, AToolsLogsOfItsOwnNamesLeaveTheGamesLogsAlone)
{
    Test_Temp_Dir dir, cwd;
    const auto set = [&] { setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1); };
    ASSERT_EQ(Start_In_Child(Start_Run(cwd.path, set), dir / "stderr.txt"), "");
    const std::string game_log = Read_Text(dir / "tolva_log_new.txt");
    for (int run = 0; run < 3; run++)
        ASSERT_EQ(Start_In_Child(Start_Run(cwd.path,
                                           [&] {
                                               set();
                                               STU_Log_Set_File_Stem("tolva_tool_log");
                                           }),
                                 dir / "stderr.txt"),
                  "");
    EXPECT_EQ(Read_Text(dir / "stderr.txt"), "");
    EXPECT_EQ(Read_Text(dir / "tolva_log_new.txt"), game_log);
    EXPECT_FALSE(std::filesystem::exists(dir / "tolva_log_current.txt"));
    for (const char *name : {"tolva_tool_log_new.txt", "tolva_tool_log_current.txt", "tolva_tool_log_previous.txt"})
        EXPECT_NE(Read_Text(dir / name).find("this run"), std::string::npos) << name;
}

// A [Logging] line too long for a line, or holding a NUL byte, is ignored whole, with a line saying so.
TEST(Log, OverlongSettingsLineIsIgnoredWhole)
{
    using namespace std::string_literals;
    const std::string tail = "severity_threshold = FATAL";
    const std::string cases[][2] = {
        {"note = " + std::string(STU_LINE_MAX - 2 - 7, 'x') + tail + "\n",
         "line 2 is longer than the " + std::to_string(STU_LINE_MAX - 1) + " bytes a line may hold; ignored"},
        {tail + "\0junk\n"s, "line 2 holds a NUL byte; ignored"},
    };
    for (const auto &c : cases) {
        Log_Run log("[Logging]\n" + c[0]);
        EXPECT_EQ(STU_Log_Get_Severity_Threshold(), SEV_TRACE);
        EXPECT_NE(log.Text().find(c[1]), std::string::npos) << c[1];
    }
}

// A refused line that begins with '[' still ends the section before it: the keys below it belong
// to no section until the next section line read, in every reader of the settings file.
TEST(Log, ARefusedSectionLineEndsTheSectionBeforeIt)
{
    using namespace std::string_literals;
    for (const std::string &refused : {"[Video] ; " + std::string(STU_LINE_MAX, 'x'), "  [Video]\0 ; note"s}) {
        {
            Log_Run log("[Logging]\nseverity_threshold = WARN\n" + refused + "\nseverity_threshold = TRACE\n");
            EXPECT_EQ(STU_Log_Get_Severity_Threshold(), SEV_WARN);
        }
        Test_Temp_Dir dir;
        const std::string path = dir / "Tolva.ini";
        Write_Text(path, "[Paths]\nsave_dir = /saves\n" + refused + "\nlog_dir = /logs\ngame_data = /games\n[Paths]\n");
        char value[64];
        EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Paths", "save_dir", value, sizeof value), 1);
        EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Paths", "log_dir", value, sizeof value), 0);
        EXPECT_EQ(STU_GRAF_Read_Game_Data_From_Ini(path.c_str(), value, sizeof value), 0);
    }
}

// A long game logs a few dozen kilobytes a turn, drained at every event pass: 20 MiB of lines so
// drained keep the resident size within 1 MiB of what the first 2 MiB took.
TEST(Log, ALongRunDrainedAsItGoesKeepsTheResidentSizeFlat)
{
    if (Resident_Kilobytes() < 0) GTEST_SKIP() << "no /proc/self/status";
    Log_Run log;
    std::string line(900, 'x');
    long early = 0;
    for (int turn = 1; turn <= 1000; turn++) {
        for (int i = 0; i < 20; i++) STU_LOG(SEV_INFO, LC_GENERAL, "turn %d: %s", turn, line.c_str());
        STU_Log_Pump();
        if (turn == 100) early = Resident_Kilobytes();
    }
    long late = Resident_Kilobytes();
    EXPECT_LE(late - early, 1024) << early << " KiB after 2 MiB of lines, " << late << " KiB after 20 MiB";
}

namespace {

// Fills the ring with lines "buffered <i> ..." until one is left out; the index of the last taken.
int Fill_Ring(void)
{
    const std::string body(16000, 'f');
    int taken = -1;
    while (STU_LOG(SEV_INFO, LC_RANDOM, "buffered %d %s", taken + 1, body.c_str()) > 0) taken++;
    return taken;
}

// The last bytes of the file at path (all of it when it is shorter).
std::string Read_End(const std::string &path, size_t bytes)
{
    std::string end;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0) return end;
    if (fstat(fd, &info) == 0) {
        const off_t from = info.st_size > (off_t)bytes ? info.st_size - (off_t)bytes : 0;
        end.resize((size_t)(info.st_size - from));
        const ssize_t got = pread(fd, end.data(), end.size(), from);
        end.resize(got > 0 ? (size_t)got : 0);
    }
    close(fd);
    return end;
}

}  // namespace

// A full ring leaves out an ordinary line and counts it, but never a line at WARN or above nor one
// its caller marks as kept: that one makes its room by writing what came before it to the file.
// Every line keeps its place, and the count of the lines left out stands where they were left out,
// ahead of the next line taken (a kept one, or an ordinary one once a pump has made room).
TEST(Log, AFullRingKeepsWarningsErrorsAndKeptLinesInOrderAndCountsWhatItLeavesOut)
{
    Log_Run log;
    const int last = Fill_Ring();
    ASSERT_GT(last, 100);
    const std::string big(8000, 'o');
    for (int i = 0; i < 2; i++) EXPECT_EQ(STU_LOG(SEV_INFO, LC_RANDOM, "left out %s", big.c_str()), 0);
    EXPECT_GT(STU_LOG(SEV_WARN, LC_GENERAL, "a warning"), 0);
    EXPECT_EQ(STU_LOG(SEV_DEBUG, LC_RANDOM, "left out %s", big.c_str()), 0);
    EXPECT_GT(STU_Log_Write_Kept_At(SEV_INFO, LC_REPLAY, "Replay", 1, "Compare", "a kept line"), 0);
    EXPECT_GT(STU_LOG(SEV_ERROR, LC_GENERAL, "an error"), 0);
    EXPECT_EQ(STU_LOG(SEV_TRACE, LC_RANDOM, "left out %s", big.c_str()), 0);
    STU_Log_Pump();
    EXPECT_GT(STU_LOG(SEV_INFO, LC_GENERAL, "after the pump"), 0);

    const std::string text = log.Text();
    EXPECT_EQ(text.find("left out"), std::string::npos);
    EXPECT_EQ(Count_Occurrences(text, " buffered "), (size_t)last + 1);
    EXPECT_EQ(text.find(" buffered " + std::to_string(last + 1) + " "), std::string::npos);
    EXPECT_EQ(text.find(" buffered 0 "), text.find(" buffered "));
    // The 3 left out first: the line that found the ring full, then the two after it.
    size_t at = text.find(" buffered " + std::to_string(last) + " ");
    for (const char *next :
         {"] [LOGGER] 3 messages dropped since last drain\n", "] [WARN ] [GENERAL", ": a warning\n",
          "] [LOGGER] 1 messages dropped since last drain\n", "] [INFO ] [REPLAY", " Replay:1 Compare: a kept line\n",
          ": an error\n", "] [LOGGER] 1 messages dropped since last drain\n", ": after the pump\n"}) {
        if (at != std::string::npos) at = text.find(next, at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "'" << next << "' is not where it belongs";
            break;
        }
    }
    EXPECT_EQ(Count_Occurrences(text, "[LOGGER]"), 3u);
    EXPECT_EQ(text.substr(text.size() - 17), ": after the pump\n");
}

namespace {

// Fills the ring to its last bytes: lines "filler <i> ..." of falling lengths, each length until the
// ring leaves one out, down to an empty body, so that no line at all fits any more. The lines taken;
// left_out counts those left out since the last line taken (the ones before it are counted ahead of it).
int Fill_Ring_To_Its_Last_Bytes(unsigned *left_out)
{
    int taken = 0;
    *left_out = 0;
    for (size_t body = 16000;; body /= 2) {
        const std::string text(body, 'f');
        for (; STU_LOG(SEV_INFO, LC_RANDOM, "filler %d %s", taken, text.c_str()) > 0; taken++) *left_out = 0;
        ++*left_out;
        if (body == 0) break;
    }
    return taken;
}

}  // namespace

// A warning and a line marked as kept meeting a ring that has no room left for either make their
// room: the oldest lines go to the file at once, as much of them as the line and the count of the
// lines left out before it need. Each of the two reaches the file whole, in its place, each behind
// the count of the lines left out just before it; no line the ring held is lost or written over.
TEST(Log, AWarningAndAKeptLineMakeTheirRoomInARingFullToItsLastBytes)
{
    Log_Run log;
    unsigned left_out = 0;
    const int taken = Fill_Ring_To_Its_Last_Bytes(&left_out);
    ASSERT_GT(taken, 1000);
    const std::string words(300, 'w');
    EXPECT_GT(STU_LOG(SEV_WARN, LC_GENERAL, "a warning %s", words.c_str()), 0);
    EXPECT_EQ(STU_LOG(SEV_INFO, LC_RANDOM, "left out %s", words.c_str()), 0);
    EXPECT_GT(STU_Log_Write_Kept_At(SEV_INFO, LC_REPLAY, "Replay", 1, "Compare", "a kept line %s", words.c_str()), 0);

    const std::string text = log.Text();
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("left out"), std::string::npos);
    EXPECT_EQ(Count_Occurrences(text, " filler "), (size_t)taken);
    EXPECT_EQ(text.find(" filler " + std::to_string(taken) + " "), std::string::npos);
    EXPECT_LT(text.find(" filler 0 "), text.find('\n')) << "the first line is whole";
    size_t broken = 0;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
        if (text[at] != '[') broken++;
    EXPECT_EQ(broken, 0u) << "lines written over";
    const size_t last_filler = text.find(" filler " + std::to_string(taken - 1) + " ");
    size_t at = last_filler;
    for (const std::string &next : {"] [LOGGER] " + std::to_string(left_out) + " messages dropped since last drain\n",
                                    std::string("] [WARN ] [GENERAL"), ": a warning " + words + "\n",
                                    std::string("] [LOGGER] 1 messages dropped since last drain\n"),
                                    " Replay:1 Compare: a kept line " + words + "\n"}) {
        if (at != std::string::npos) at = text.find(next, at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "'" << next.substr(0, 60) << "' is not where it belongs";
            break;
        }
    }
    if (last_filler != std::string::npos) {
        EXPECT_EQ(Count_Occurrences(text.substr(last_filler), "[LOGGER]"), 2u) << "the counts after the last filler";
    }
}

// Lines left out just before the run ends are counted in the log, behind every line it took: at the
// shutdown, at the exit (its handler), and on the crash path.
TEST(Log, TheCountOfLinesLeftOutReachesTheFileHoweverTheRunEnds)
{
    enum End { SHUTDOWN, EXIT, CRASH };
    for (End end : {SHUTDOWN, EXIT, CRASH}) {
        Test_Temp_Dir dir;
        const auto run = [&] {
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            STU_Log_Startup(nullptr);
            Fill_Ring();
            for (int i = 0; i < 2; i++) STU_LOG(SEV_INFO, LC_RANDOM, "left out %s", std::string(8000, 'o').c_str());
            if (end == SHUTDOWN) STU_Log_Shutdown();
            if (end == EXIT) exit(0);
            if (end == CRASH) raise(SIGABRT);
        };
        const std::string ended = Start_In_Child(run, dir / "stderr.txt");
        EXPECT_EQ(ended, end == CRASH ? "the start ended by signal " + std::to_string(SIGABRT) : "") << end;
        // The lines the ring took fill the file; the end of the run is in its last lines.
        const std::string text = Read_End(dir / "tolva_log_new.txt", 65536);
        EXPECT_EQ(text.find("left out"), std::string::npos) << end;
        const size_t notice = text.find("] [LOGGER] 3 messages dropped since last drain\n");
        if (notice == std::string::npos) {
            ADD_FAILURE() << end << ": no count at the end of the log";
            continue;
        }
        EXPECT_EQ(Count_Occurrences(text, "[LOGGER]"), 1u) << end;
        const size_t last_taken = text.rfind(" buffered ");
        EXPECT_NE(last_taken, std::string::npos) << end;
        EXPECT_LT(last_taken, notice) << end;
        if (end == CRASH) {
            EXPECT_NE(text.find("] [FATAL] [CRASH] SIGABRT\n", notice), std::string::npos) << end;
        } else {
            EXPECT_EQ(text.find('\n', notice), text.size() - 1) << end << ": the notice is the last line";
        }
    }
}
