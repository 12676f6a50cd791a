// Writes through a temporary file and a rename land in the file a symbolic link leads to: the
// link stays, its target gets the new content, and no temporary is left anywhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "File_Size_Limit.h"
#include "Log_Capture.h"
#include "STU_File.h"
#include "STU_Wrappers.h"
#include "Test_Temp_Dir.h"

namespace fs = std::filesystem;

namespace {

// No temporary ("<target>.tmp..." or an older build's "<target>.tmp") left in any folder of the test.
void Expect_No_Temporary(const Test_Temp_Dir &dir)
{
    for (const auto &entry : fs::recursive_directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

std::vector<std::string> Names_In(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The number of a process that has ended (its number is not given out again at once).
long Ended_Process(void)
{
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return (long)child;
}

// A socket bound at path, as a program serving on it would leave it; its descriptor, or -1.
int Bind_Socket(const std::string &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return close(fd), -1;
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (bind(fd, (const struct sockaddr *)&address, sizeof address) != 0) return close(fd), -1;
    return fd;
}

// The temporary "<target>.tmp.<process>.<n>".
std::string Numbered(const std::string &target, long process, int n)
{
    return target + ".tmp." + std::to_string(process) + "." + std::to_string(n);
}

// Begins a write to path, attaches it to stream and writes "new" into it: the write stands open,
// its finish to come. False, said, when the write cannot begin.
testing::AssertionResult Begin_Writing_New(const std::string &path, STU_Atomic_Write *write, STU_Stream *stream)
{
    FILE *file = STU_Atomic_Begin(path.c_str(), write);
    if (file == nullptr) return testing::AssertionFailure() << STU_File_Last_Failure();
    STU_Stream_Attach(stream, file, path.c_str(), write->temp);
    if (STU_Stream_Printf(stream, "%s", "new") != 1) return testing::AssertionFailure() << stream->failure;
    return testing::AssertionSuccess();
}

// Finishes a write, streamed (its failure kept in stream) or not, failures said on standard error:
// what the finish returned, and what it said there.
std::pair<int, std::string> Finish_Saying(STU_Stream *stream, STU_Atomic_Write *write, bool streamed)
{
    STU_File_Say_Failures_On_Stderr(1);
    testing::internal::CaptureStderr();
    const int finished = streamed ? STU_Stream_Finish_Atomic(stream, write) : STU_Atomic_Finish(write, 0);
    std::string said = testing::internal::GetCapturedStderr();
    STU_File_Say_Failures_On_Stderr(0);
    return {finished, said};
}

}  // namespace

TEST(STU_Atomic_Write, WritesThroughLinksToTheirTarget)
{
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    fs::create_directories(dir / "chain");
    Write_Text(dir / "elsewhere/RAROZ.SET", "old");
    Write_Text(dir / "elsewhere/SAVE2.GAM", "old");
    Write_Text(dir / "user/SAVE3.GAM", "old");
    // Absolute link; relative link in a chain through another folder; a plain file.
    fs::create_symlink(dir / "elsewhere/RAROZ.SET", dir / "user/RAROZ.SET");
    fs::create_symlink("../elsewhere/SAVE2.GAM", dir / "chain/SAVE2.GAM");
    fs::create_symlink("../chain/SAVE2.GAM", dir / "user/SAVE2.GAM");
    struct Case {
        const char *name;
        std::string target;
    } cases[] = {{"RAROZ.SET", dir / "elsewhere/RAROZ.SET"},
                 {"SAVE2.GAM", dir / "elsewhere/SAVE2.GAM"},
                 {"SAVE3.GAM", dir / "user/SAVE3.GAM"}};
    for (const Case &c : cases) {
        std::string path = dir / (std::string("user/") + c.name);
        bool was_link = fs::is_symlink(path);
        EXPECT_EQ(STU_Write_File_Atomic(path.c_str(), "new", 3), 1) << c.name << ": " << STU_File_Last_Failure();
        EXPECT_EQ(fs::is_symlink(path), was_link) << c.name;
        EXPECT_EQ(Read_Text(c.target), "new") << c.name;
        EXPECT_STREQ(STU_File_Last_Failure(), "") << c.name;
    }
    EXPECT_EQ(fs::read_symlink(dir / "user/SAVE2.GAM"), "../chain/SAVE2.GAM");

    // A copy (the seeding's and the backup's writer) follows the link the same way.
    FILE *source = tmpfile();
    ASSERT_NE(source, nullptr);
    fputs("copied", source);
    rewind(source);
    EXPECT_EQ(STU_Copy_Stream_Atomic(source, (dir / "user/RAROZ.SET").c_str()), STU_COPY_OK);
    fclose(source);
    EXPECT_TRUE(fs::is_symlink(dir / "user/RAROZ.SET"));
    EXPECT_EQ(Read_Text(dir / "elsewhere/RAROZ.SET"), "copied");
    Expect_No_Temporary(dir);
}

// The replacing file keeps the permissions of the one it replaces; a new file takes the default.
TEST(STU_Atomic_Write, KeepsThePermissionsOfTheFileItReplaces)
{
    Test_Temp_Dir dir;
    const std::string save = dir / "SAVE1.GAM", fresh = dir / "SAVE2.GAM";
    ASSERT_EQ(STU_Write_File_Atomic(save.c_str(), "old", 3), 1);
    ASSERT_EQ(chmod(save.c_str(), 0600), 0);
    ASSERT_EQ(STU_Write_File_Atomic(save.c_str(), "new", 3), 1);
    ASSERT_EQ(STU_Write_File_Atomic(fresh.c_str(), "new", 3), 1);
    struct stat kept, made;
    ASSERT_EQ(stat(save.c_str(), &kept), 0);
    ASSERT_EQ(stat(fresh.c_str(), &made), 0);
    EXPECT_EQ(kept.st_mode & 07777, 0600u);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(made.st_mode & 07777, 0666u & ~mask);
    Expect_No_Temporary(dir);
}

// A link that leads nowhere, round in a loop or to something that is no regular file is not a
// place to write: the write fails, says why, and leaves the link as it was.
TEST(STU_Atomic_Write, RefusesLinksThatLeadToNoRegularFile)
{
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    fs::create_directories(dir / "a folder");
    fs::create_symlink(dir / "missing/RAROZ.SET", dir / "user/RAROZ.SET");
    fs::create_symlink("SAVE2.GAM", dir / "user/SAVE2.GAM");
    fs::create_symlink("/dev/null", dir / "user/SAVE3.GAM");
    fs::create_symlink(dir / "a folder", dir / "user/SAVE4.GAM");
    struct Case {
        const char *name;
        const char *why;
    } cases[] = {{"RAROZ.SET", "it leads to a file that does not exist"},
                 {"SAVE2.GAM", "Too many levels of symbolic links"},
                 {"SAVE3.GAM", "\"/dev/null\", which is not a regular file (a device)"},
                 {"SAVE4.GAM", "a folder\", which is not a regular file (a folder)"}};
    for (const Case &c : cases) {
        std::string path = dir / (std::string("user/") + c.name);
        std::string before = fs::read_symlink(path);
        EXPECT_EQ(STU_Write_File_Atomic(path.c_str(), "new", 3), 0) << c.name;
        std::string failure = STU_File_Last_Failure();
        EXPECT_NE(failure.find("following the link \"" + path + "\" failed"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
        EXPECT_TRUE(fs::is_symlink(path)) << c.name;
        EXPECT_EQ(fs::read_symlink(path), before) << c.name;
        EXPECT_FALSE(fs::exists(dir / "missing")) << c.name;
    }
    Expect_No_Temporary(dir);
}

// Whatever stands under a temporary's name is never opened: a leftover link would send the
// content to a file elsewhere and make the target a link to it, a pipe would block the write for
// ever. Under this process's own name (left by an earlier process of the same number) a link, a
// pipe or a file is removed; a folder stays, and the next name is taken. "<target>.tmp", the name
// older builds wrote through, is left as it is: it may be such a build's write in progress.
TEST(STU_Atomic_Write, NeverOpensWhatStandsUnderTheTemporaryName)
{
    alarm(60);  // a wait on a pipe ends the test run instead of holding it for ever
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    const std::string user = dir / "user";
    const long self = (long)getpid();
    Write_Text(dir / "outside/victim", "kept");
    Write_Text(dir / "user/SAVE1.GAM", "old");
    Write_Text(dir / "user/SAVE2.GAM", "old");
    fs::create_symlink(dir / "outside/victim", Numbered(user + "/SAVE1.GAM", self, 1));
    ASSERT_EQ(mkfifo(Numbered(user + "/SAVE9.GAM", self, 1).c_str(), 0644), 0);
    Write_Text(Numbered(user + "/SAVE2.GAM", self, 1), "half a save");
    fs::create_directories(Numbered(user + "/RAROZ.SET", self, 1) + "/inside");
    fs::create_symlink(dir / "outside/victim", dir / "user/SAVE2.GAM.tmp");
    ASSERT_EQ(mkfifo((dir / "user/RAROZ.SET.tmp").c_str(), 0644), 0);
    for (const char *name : {"SAVE1.GAM", "SAVE9.GAM", "SAVE2.GAM", "RAROZ.SET"}) {
        std::string path = dir / (std::string("user/") + name);
        EXPECT_EQ(STU_Write_File_Atomic(path.c_str(), "new", 3), 1) << name << ": " << STU_File_Last_Failure();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name;
        EXPECT_EQ(Read_Text(path), "new") << name;
    }
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    EXPECT_TRUE(fs::is_directory(Numbered(user + "/RAROZ.SET", self, 1) + "/inside"));
    EXPECT_TRUE(fs::is_symlink(dir / "user/SAVE2.GAM.tmp"));
    EXPECT_TRUE(fs::is_fifo(dir / "user/RAROZ.SET.tmp"));
    // A copy takes its temporary the same way.
    FILE *source = tmpfile();
    ASSERT_NE(source, nullptr);
    fputs("copied", source);
    rewind(source);
    fs::create_symlink(dir / "outside/victim", Numbered(user + "/SAVE1.GAM", self, 1));
    EXPECT_EQ(STU_Copy_Stream_Atomic(source, (dir / "user/SAVE1.GAM").c_str()), STU_COPY_OK);
    fclose(source);
    EXPECT_EQ(Read_Text(dir / "user/SAVE1.GAM"), "copied");
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    // Nothing of the writes is left: only the folder that stood in the way and the older names.
    std::vector<std::string> kept = {
        "RAROZ.SET", "RAROZ.SET.tmp", fs::path(Numbered(user + "/RAROZ.SET", self, 1)).filename(),
        "SAVE1.GAM", "SAVE2.GAM",     "SAVE2.GAM.tmp",
        "SAVE9.GAM"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names_In(user), kept);
    alarm(0);
}

// A write interrupted in "<target>.tmp.<process>.<n>" is cleaned up by a later write, whatever it
// is, once its process has ended, or when it is this process's and no write of its is in
// progress there. Another running process's is its write in progress and stays; a folder stays.
TEST(STU_Atomic_Write, CleansNumberedTemporariesOfEndedProcesses)
{
    alarm(60);
    Test_Temp_Dir dir;
    Write_Text(dir / "outside/victim", "kept");
    const std::string target = dir / "user/SAVE9.GAM";
    const long ended = Ended_Process(), running = (long)getppid(), self = (long)getpid();
    Write_Text(Numbered(target, ended, 1), "half a save");
    fs::create_symlink(dir / "outside/victim", Numbered(target, ended, 2));
    ASSERT_EQ(mkfifo(Numbered(target, self, 1).c_str(), 0644), 0);
    Write_Text(Numbered(target, running, 1), "another run's write");
    fs::create_directories(Numbered(target, ended, 3));
    Write_Text(target + ".tmp.7.1.x", "not a temporary of ours");
    Write_Text(target + ".tmp.0" + std::to_string(ended) + ".1", "not a name of ours either");
    EXPECT_EQ(STU_Write_File_Atomic(target.c_str(), "new", 3), 1) << STU_File_Last_Failure();
    EXPECT_EQ(Read_Text(target), "new");
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    std::vector<std::string> kept = {"SAVE9.GAM", fs::path(Numbered(target, ended, 3)).filename(),
                                     fs::path(Numbered(target, running, 1)).filename(), "SAVE9.GAM.tmp.7.1.x",
                                     "SAVE9.GAM.tmp.0" + std::to_string(ended) + ".1"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names_In(dir / "user"), kept);
    alarm(0);
}

// A write of this process still in progress (a file written through the whole run, as the
// metrics are) is no leftover: another write to the same file takes the next name, and each lands.
TEST(STU_Atomic_Write, AWriteInProgressOfThisProcessIsNoLeftover)
{
    Test_Temp_Dir dir;
    const std::string target = dir / "user/SAVE9.GAM";
    Write_Text(target, "old");
    STU_Atomic_Write first;
    FILE *file = STU_Atomic_Begin(target.c_str(), &first);
    ASSERT_NE(file, nullptr) << STU_File_Last_Failure();
    EXPECT_EQ(std::string(first.temp), Numbered(target, (long)getpid(), 1));
    fputs("first", file);
    EXPECT_EQ(STU_Write_File_Atomic(target.c_str(), "second", 6), 1) << STU_File_Last_Failure();
    EXPECT_EQ(Read_Text(target), "second");
    EXPECT_TRUE(fs::exists(first.temp));
    EXPECT_EQ(STU_Atomic_Finish(&first, 0), 1) << STU_File_Last_Failure();
    EXPECT_EQ(Read_Text(target), "first");
    Expect_No_Temporary(dir);
}

// When every name tried is taken, the failure names what stands in the way under the first one,
// not only the last name tried.
TEST(STU_Atomic_Write, NamesTheFolderInTheWayWhenEveryNameIsTaken)
{
    Test_Temp_Dir dir;
    const std::string target = dir / "user/RAROZ.SET";
    const long self = (long)getpid();
    for (int n = 1; n <= 16; n++) fs::create_directories(Numbered(target, self, n));
    Write_Text(target, "old");
    EXPECT_EQ(STU_Write_File_Atomic(target.c_str(), "new", 3), 0);
    EXPECT_EQ(Read_Text(target), "old");
    std::string failure = STU_File_Last_Failure();
    EXPECT_EQ(failure.find("creating \"" + Numbered(target, self, 1) +
                           "\" failed: a folder is in the way there, and the 15 other names "
                           "tried up to \"" +
                           Numbered(target, self, 16) + "\" are taken too"),
              0u)
        << failure;
}

// Whatever stands under a name and is not a regular file (a pipe, a socket, a folder: a device
// node needs root) is left as it is and the write refused by name, whether links are followed
// (a user's file) or replaced (a scratch file); nothing waits on the pipe. A scratch file's link
// is replaced, never written through.
TEST(STU_Atomic_Write, WhatIsNotARegularFileIsNeverWrittenOver)
{
    alarm(60);
    Test_Temp_Dir dir;
    Write_Text(dir / "outside/victim", "kept");
    fs::create_directories(dir / "user/folder/inside");
    fs::create_symlink(dir / "outside/victim", dir / "user/link");
    ASSERT_EQ(mkfifo((dir / "user/pipe").c_str(), 0644), 0);
    const std::string socket_path = dir / "user/socket";
    const int listener = Bind_Socket(socket_path);
    ASSERT_GE(listener, 0);
    struct Case {
        const char *name, *kind;
    } refused[] = {{"pipe", "a named pipe"}, {"socket", "a socket"}, {"folder", "a folder"}};
    for (bool replace : {true, false}) {
        for (const Case &c : refused) {
            const std::string path = dir / (std::string("user/") + c.name);
            struct stat before;
            ASSERT_EQ(lstat(path.c_str(), &before), 0);
            testing::internal::CaptureStderr();
            STU_File_Say_Failures_On_Stderr(1);
            const int written = replace ? STU_Replace_File_Atomic(path.c_str(), "new", 3)
                                        : STU_Write_File_Atomic(path.c_str(), "new", 3);
            STU_File_Say_Failures_On_Stderr(0);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(written, 0) << c.name;
            const std::string failure = "\"" + path + "\" is not a regular file (" + c.kind + "); it is left as it is";
            EXPECT_EQ(STU_File_Last_Failure(), failure) << c.name;
            EXPECT_EQ(said, "Tolva: could not write \"" + path + "\": " + failure + "\n") << c.name;
            struct stat after;
            ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.name;
            EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
            EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        }
    }
    for (const char *name : {"link", "plain"}) {
        std::string path = dir / (std::string("user/") + name);
        EXPECT_EQ(STU_Replace_File_Atomic(path.c_str(), "new", 3), 1) << name << ": " << STU_File_Last_Failure();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name;
        EXPECT_EQ(Read_Text(path), "new") << name;
    }
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    EXPECT_TRUE(fs::is_directory(dir / "user/folder/inside"));
    close(listener);
    Expect_No_Temporary(dir);
    alarm(0);
}

// What takes the name while a write goes on (a file written through the whole run, the profile) is
// looked at again just before the rename: a pipe, a socket or a folder put under the target, that
// of a link as it was followed at the start, is left as it is, the temporary removed and the
// write failed, said once in the words of a refusal at the start, never marked done.
TEST(STU_Atomic_Write, WhatTakesTheNameDuringTheWriteIsNeverWrittenOver)
{
    alarm(60);
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    fs::create_directories(dir / "outside");
    struct Case {
        const char *kind;
        bool linked, stream;
    } cases[] = {{"a named pipe", false, false},
                 {"a socket", false, true},
                 {"a folder", false, false},
                 {"a named pipe", true, true},
                 {"a folder", true, false}};
    int n = 0;
    for (const Case &c : cases) {
        const std::string name = "file" + std::to_string(n++);
        const std::string path = dir / ("user/" + name);
        std::string target = c.linked ? dir / ("outside/" + name) : path;
        Write_Text(target, "old");
        // The target of a link is where the write lands: its whole way, as the start followed it.
        if (c.linked) {
            fs::create_symlink(target, path);
            target = fs::canonical(path);
        }
        STU_Atomic_Write write;
        STU_Stream stream;
        ASSERT_TRUE(Begin_Writing_New(path, &write, &stream)) << c.kind;
        // Put in place as the write goes on.
        ASSERT_EQ(unlink(target.c_str()), 0);
        int listener = -1;
        if (strcmp(c.kind, "a named pipe") == 0) {
            ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
        } else if (strcmp(c.kind, "a socket") == 0) {
            ASSERT_GE(listener = Bind_Socket(target), 0);
        } else {
            ASSERT_TRUE(fs::create_directory(target));
        }
        struct stat before;
        ASSERT_EQ(lstat(target.c_str(), &before), 0);
        const auto [finished, said] = Finish_Saying(&stream, &write, c.stream);
        EXPECT_EQ(finished, 0) << c.kind;
        const std::string failure = "\"" + target + "\" is not a regular file (" + c.kind + "); it is left as it is";
        EXPECT_EQ(STU_File_Last_Failure(), failure) << c.kind;
        if (c.stream) {
            EXPECT_EQ(stream.failure, failure) << c.kind;
        }
        EXPECT_EQ(said, "Tolva: could not write \"" + path + "\": " + failure + "\n") << c.kind;
        struct stat after;
        ASSERT_EQ(lstat(target.c_str(), &after), 0) << c.kind;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.kind;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.kind;
        if (c.linked) {
            EXPECT_TRUE(fs::is_symlink(path)) << c.kind;
        }
        if (listener >= 0) close(listener);
    }
    Expect_No_Temporary(dir);
    alarm(0);
}

// A link put under the name while a write goes on is followed at the end as the start follows one:
// one that leads nowhere or to what is not a regular file is left as it is, the temporary removed
// and the write failed, said once in the words of the start; one to a regular file is written
// through, keeping that file's permissions, and stays a link.
TEST(STU_Atomic_Write, ALinkPutUnderTheNameDuringTheWriteIsFollowedAsAtTheStart)
{
    alarm(60);
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    fs::create_directories(dir / "outside/folder");
    ASSERT_EQ(mkfifo((dir / "outside/pipe").c_str(), 0644), 0);
    Write_Text(dir / "outside/victim", "old");
    ASSERT_EQ(chmod((dir / "outside/victim").c_str(), 0600), 0);
    struct Case {
        const char *name;
        std::string leads_to;
        std::string why;  // "" when written through
        bool stream;
    } cases[] = {
        {"dangling", dir / "outside/missing", "it leads to a file that does not exist", true},
        {"to a pipe", dir / "outside/pipe",
         "it leads to \"" + dir / "outside/pipe" + "\", which is not a regular file (a named pipe)", false},
        {"to a folder", dir / "outside/folder",
         "it leads to \"" + dir / "outside/folder" + "\", which is not a regular file (a folder)", true},
        {"to a regular file", dir / "outside/victim", "", true},
    };
    for (const Case &c : cases) {
        const std::string path = dir / (std::string("user/") + c.name);
        STU_Atomic_Write write;
        STU_Stream stream;
        ASSERT_TRUE(Begin_Writing_New(path, &write, &stream)) << c.name;
        fs::create_symlink(c.leads_to, path);
        const auto [finished, said] = Finish_Saying(&stream, &write, c.stream);
        EXPECT_TRUE(fs::is_symlink(path)) << c.name;
        EXPECT_EQ(fs::read_symlink(path), c.leads_to) << c.name;
        if (c.why.empty()) {
            EXPECT_EQ(finished, 1) << c.name << ": " << STU_File_Last_Failure();
            EXPECT_EQ(said, "") << c.name;
            EXPECT_EQ(Read_Text(c.leads_to), "new") << c.name;
            struct stat info;
            ASSERT_EQ(stat(c.leads_to.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u) << c.name;
            continue;
        }
        EXPECT_EQ(finished, 0) << c.name;
        const std::string failure = "following the link \"" + path + "\" failed: " + c.why;
        EXPECT_EQ(STU_File_Last_Failure(), failure) << c.name;
        if (c.stream) {
            EXPECT_EQ(stream.failure, failure) << c.name;
        }
        EXPECT_EQ(said, "Tolva: could not write \"" + path + "\": " + failure + "\n") << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "outside/missing"));
    EXPECT_TRUE(fs::is_fifo(dir / "outside/pipe"));
    EXPECT_TRUE(fs::is_empty(dir / "outside/folder"));
    Expect_No_Temporary(dir);
    alarm(0);
}

// The name a write was given is followed again at its end, whatever stood there at its start: a link
// there since the start that now leads nowhere is left and said once, its first target untouched; one
// that now leads to another file writes that file; a file put where the link stood is written; and a
// link to a file on another file system is written through as at the start, not failed by a rename
// across file systems.
TEST(STU_Atomic_Write, TheNameIsFollowedAgainAtTheEndWhateverStoodThereAtTheStart)
{
    alarm(60);
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    fs::create_directories(dir / "outside");
    // A folder on another file system, when the machine has one at hand (a memory file system).
    std::string other;
    struct stat here, shm;
    if (stat(dir.path.c_str(), &here) == 0 && stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev &&
        access("/dev/shm", W_OK) == 0) {
        char name[] = "/dev/shm/tolva-test-XXXXXX";
        if (mkdtemp(name) != nullptr) other = name;
    }
    struct Case {
        const char *name;
        bool linked_at_start;
        std::string now;    // what the link leads to at the end; "" for a regular file put there
        std::string why;    // "" when written
        std::string lands;  // the file that holds the new text
    } cases[] = {
        {"dangling now", true, dir / "outside/missing", "it leads to a file that does not exist", ""},
        {"elsewhere now", true, dir / "outside/second", "", dir / "outside/second"},
        {"a file now", true, "", "", dir / "user/a file now"},
        {"other file system", false, other.empty() ? "" : other + "/victim", "", other + "/victim"},
    };
    for (const Case &c : cases) {
        if (std::string(c.name) == "other file system" && other.empty()) continue;
        const std::string path = dir / (std::string("user/") + c.name);
        const std::string first = dir / (std::string("outside/first ") + c.name);
        Write_Text(first, "old");
        Write_Text(dir / "outside/second", "old");
        if (!other.empty()) Write_Text(other + "/victim", "old");
        if (c.linked_at_start) fs::create_symlink(first, path);
        STU_Atomic_Write write;
        STU_Stream stream;
        ASSERT_TRUE(Begin_Writing_New(path, &write, &stream)) << c.name;
        fs::remove(path);
        if (c.now.empty()) {
            Write_Text(path, "old");
        } else {
            fs::create_symlink(c.now, path);
        }
        const auto [finished, said] = Finish_Saying(&stream, &write, true);
        if (c.linked_at_start) {
            EXPECT_EQ(Read_Text(first), "old") << c.name;
        }
        if (c.why.empty()) {
            EXPECT_EQ(finished, 1) << c.name << ": " << STU_File_Last_Failure();
            EXPECT_EQ(said, "") << c.name;
            EXPECT_EQ(Read_Text(c.lands), "new") << c.name;
        } else {
            EXPECT_EQ(finished, 0) << c.name;
            const std::string failure = "following the link \"" + path + "\" failed: " + c.why;
            EXPECT_EQ(stream.failure, failure) << c.name;
            EXPECT_EQ(said, "Tolva: could not write \"" + path + "\": " + failure + "\n") << c.name;
            EXPECT_TRUE(fs::is_symlink(path)) << c.name;
        }
        EXPECT_EQ(Read_Text(dir / "outside/second"), c.lands == dir / "outside/second" ? "new" : "old") << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "outside/missing"));
    Expect_No_Temporary(dir);
    if (!other.empty()) {
        for (const auto &entry : fs::directory_iterator(other))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        fs::remove_all(other);
    }
    alarm(0);
}

// A file written as the program goes opens new and empty, through a link to a regular file; a
// pipe (with or without a reader), a socket or a folder under the name is refused with its kind,
// left as it is, and never waited on.
TEST(STU_Atomic_Write, AStreamedFileOpensOnlyARegularFile)
{
    alarm(60);
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user/folder");
    Write_Text(dir / "user/old", "old content");
    Write_Text(dir / "outside/target", "old content");
    fs::create_symlink(dir / "outside/target", dir / "user/link");
    ASSERT_EQ(mkfifo((dir / "user/pipe").c_str(), 0644), 0);
    const int listener = Bind_Socket(dir / "user/socket");
    ASSERT_GE(listener, 0);
    for (const char *name : {"old", "link", "new"}) {
        const std::string path = dir / (std::string("user/") + name);
        std::string why = "untouched";
        bool made = false;
        FILE *file = STU_Open_Stream_File(path.c_str(), 1, &why, &made);
        ASSERT_NE(file, nullptr) << name << ": " << why;
        EXPECT_EQ(why, "") << name;
        EXPECT_EQ(made, std::string(name) == "new") << name;
        EXPECT_EQ(fputs("abc", file), 1) << name;
        rewind(file);
        char back[4] = "";
        EXPECT_EQ(fread(back, 1, 3, file), 3u) << name;
        EXPECT_EQ(std::string(back), "abc") << name;
        EXPECT_EQ(fclose(file), 0);
        EXPECT_EQ(Read_Text(path), "abc") << name;
    }
    EXPECT_EQ(Read_Text(dir / "outside/target"), "abc");
    EXPECT_TRUE(fs::is_symlink(dir / "user/link"));
    // Only what the open made is removed again; what stood there, and what is no regular file, stays.
    STU_Remove_Made_Stream_File((dir / "user/old").c_str(), false);
    STU_Remove_Made_Stream_File((dir / "user/pipe").c_str(), true);
    STU_Remove_Made_Stream_File((dir / "user/new").c_str(), true);
    EXPECT_TRUE(fs::exists(dir / "user/old"));
    EXPECT_TRUE(fs::is_fifo(dir / "user/pipe"));
    EXPECT_FALSE(fs::exists(dir / "user/new"));
    // A reader on the pipe: opening it for writing would succeed at once, and is refused all the same.
    const int reader = open((dir / "user/pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const char *name : {"pipe", "socket", "folder"}) {
        const std::string path = dir / (std::string("user/") + name);
        std::string why;
        errno = 0;
        EXPECT_EQ(STU_Open_Stream_File(path.c_str(), 0, &why), nullptr) << name;
        EXPECT_EQ(errno, STU_NOT_REGULAR) << name;
        EXPECT_EQ(why.find("is not a regular file ("), 0u) << name << ": " << why;
    }
    close(reader);
    std::string why;
    EXPECT_EQ(STU_Open_Stream_File((dir / "nowhere/file").c_str(), 0, &why), nullptr);
    EXPECT_EQ(why, "No such file or directory");
    // A link to nothing is not made to lead to a new file.
    fs::create_symlink(dir / "outside/made", dir / "user/dangling");
    EXPECT_EQ(STU_Open_Stream_File((dir / "user/dangling").c_str(), 0, &why), nullptr);
    EXPECT_EQ(errno, STU_DANGLING_LINK);
    EXPECT_EQ(why, "a link to a file that does not exist");
    EXPECT_FALSE(fs::exists(dir / "outside/made"));
    EXPECT_TRUE(fs::is_fifo(dir / "user/pipe"));
    EXPECT_TRUE(fs::is_directory(dir / "user/folder"));
    close(listener);
    alarm(0);
}

// A file opened with its lock is another run's to write while that run holds it: a second open with
// the lock, emptying or keeping, is refused with its reason and leaves the file whole, and never
// removes it; the lock lasts while a descriptor dup'ed from the stream is open, and no longer.
TEST(STU_Atomic_Write, ALockedStreamIsRefusedToAnotherRun)
{
    Test_Temp_Dir dir;
    const std::string path = dir / "run.kpz";
    Write_Text(path, "the first run's frames");
    bool made = true;
    std::string why;
    FILE *first = STU_Open_Stream_File(path.c_str(), STU_STREAM_KEPT | STU_STREAM_LOCK, &why, &made);
    ASSERT_NE(first, nullptr) << why;
    EXPECT_FALSE(made);
    for (int flags :
         {(int)STU_STREAM_LOCK, STU_STREAM_LOCK | STU_STREAM_KEPT, STU_STREAM_LOCK | STU_STREAM_READ_BACK}) {
        errno = 0;
        EXPECT_EQ(STU_Open_Stream_File(path.c_str(), flags, &why, &made), nullptr) << flags;
        EXPECT_EQ(errno, STU_IN_USE) << flags;
        EXPECT_EQ(why, "is being written by another run; it is left as it is") << flags;
        EXPECT_FALSE(made) << flags;
        EXPECT_EQ(Read_Text(path), "the first run's frames") << flags;
    }
    // Without the lock asked for, a file is opened as before.
    FILE *unlocked = STU_Open_Stream_File(path.c_str(), STU_STREAM_KEPT, &why);
    ASSERT_NE(unlocked, nullptr) << why;
    fclose(unlocked);
    const int held = fcntl(fileno(first), F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(held, 0);
    fclose(first);
    EXPECT_EQ(STU_Open_Stream_File(path.c_str(), STU_STREAM_LOCK | STU_STREAM_KEPT, &why), nullptr);
    close(held);
    // A run that only reads the file (a playback's shared lock) is said as that, and the open that
    // asked lets go of the lock it took to tell.
    const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(flock(reader, LOCK_SH | LOCK_NB), 0);
    errno = 0;
    EXPECT_EQ(STU_Open_Stream_File(path.c_str(), STU_STREAM_LOCK, &why), nullptr);
    EXPECT_EQ(errno, STU_IN_USE);
    EXPECT_EQ(why, "is being replayed by another run; it is left as it is");
    EXPECT_EQ(Read_Text(path), "the first run's frames");
    close(reader);
    FILE *second = STU_Open_Stream_File(path.c_str(), STU_STREAM_LOCK, &why);
    ASSERT_NE(second, nullptr) << why;
    fclose(second);
    EXPECT_EQ(Read_Text(path), "");
}

// A stream whose pieces all went out but whose close fails is not whole: the failure is said
// once, the closing step named, and a stream written through a temporary never takes its name.
TEST(STU_Atomic_Write, AStreamWhoseCloseFailsIsNotWhole)
{
    Test_Temp_Dir dir;
    const std::string plain = dir / "user/plain.txt";
    const std::string atomic = dir / "user/atomic.txt";
    Write_Text(plain, "");
    Write_Text(atomic, "old");
    STU_File_Set_Close([](FILE *file) {
        fclose(file);
        errno = EIO;
        return EOF;
    });
    STU_File_Say_Failures_On_Stderr(1);
    testing::internal::CaptureStderr();
    STU_Stream stream;
    STU_Stream_Attach(&stream, fopen(plain.c_str(), "wb"), plain.c_str(), nullptr);
    EXPECT_EQ(STU_Stream_Printf(&stream, "%s", "whole"), 1);
    EXPECT_EQ(STU_Stream_Flush(&stream), 1);
    EXPECT_EQ(STU_Stream_Close(&stream), 0);
    EXPECT_EQ(stream.failure, "closing \"" + plain + "\" failed: Input/output error");
    STU_Atomic_Write write;
    STU_Stream second;
    FILE *temporary = STU_Atomic_Begin(atomic.c_str(), &write);
    ASSERT_NE(temporary, nullptr);
    STU_Stream_Attach(&second, temporary, atomic.c_str(), write.temp);
    EXPECT_EQ(STU_Stream_Printf(&second, "%s", "new"), 1);
    EXPECT_EQ(STU_Stream_Finish_Atomic(&second, &write), 0);
    EXPECT_EQ(second.failure.find("closing \""), 0u) << second.failure;
    const std::string said = testing::internal::GetCapturedStderr();
    STU_File_Say_Failures_On_Stderr(0);
    STU_File_Set_Close(nullptr);
    EXPECT_EQ(said, "Tolva: could not write \"" + plain + "\": " + stream.failure + "\nTolva: could not write \"" +
                        atomic + "\": " + second.failure + "\n");
    EXPECT_EQ(Read_Text(atomic), "old");
    Expect_No_Temporary(dir);
}

// Once a folder is said to be unusable, the writes into it that fail are logged, not said again
// one by one on standard error; a write elsewhere still is.
TEST(STU_Atomic_Write, WritesIntoAFolderAlreadySaidAreNotSaidAgain)
{
    Test_Temp_Dir dir;
    const std::string folder = dir / "gone";
    STU_File_Folder_Said((folder + "/").c_str());
    STU_File_Say_Failures_On_Stderr(1);
    testing::internal::CaptureStderr();
    Log_Capture log;
    EXPECT_EQ(STU_Write_File_Atomic((folder + "/RAROZ.SET").c_str(), "new", 3), 0);
    EXPECT_EQ(STU_Write_File_Atomic((dir / "elsewhere/RAROZ.SET").c_str(), "new", 3), 0);
    const std::string text = log.Finish();
    const std::string said = testing::internal::GetCapturedStderr();
    STU_File_Say_Failures_On_Stderr(0);
    STU_File_Forget_Said_Folders();
    EXPECT_EQ(said.find(folder + "/RAROZ.SET"), std::string::npos) << said;
    EXPECT_NE(said.find("could not write \"" + dir / "elsewhere/RAROZ.SET"), std::string::npos) << said;
    EXPECT_NE(text.find(folder + "/RAROZ.SET.tmp."), std::string::npos) << text;
}

// Two programs writing one file at once (two games on one user folder, each saving again and
// again): every write of each succeeds, and the file read between the writes is always one
// writer's content whole. Processes, not threads: each has its own number in its temporaries.
TEST(STU_Atomic_Write, TwoProcessesWritingOneFileBothSucceed)
{
    alarm(120);
    Test_Temp_Dir dir;
    const std::string target = dir / "user/SAVE9.GAM";
    // Of other sizes and bytes, so that a file made of both, or cut, shows.
    const std::string payloads[2] = {std::string(24000, 'A'), std::string(17000, 'B')};
    Write_Text(target, payloads[0]);
    constexpr int WRITES = 200;
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] != 0) continue;
        int failed = 0, torn = 0;
        for (int i = 0; i < WRITES; i++) {
            if (STU_Write_File_Atomic(target.c_str(), payloads[w].data(), payloads[w].size()) != 1) failed++;
            const std::string back = Read_Text(target);
            if (back != payloads[0] && back != payloads[1]) torn++;
        }
        _exit((failed > 15 ? 15 : failed) * 16 + (torn > 15 ? 15 : torn));
    }
    // The parent reads too, as a third game loading the file would, until both writers are done.
    int torn = 0, running = 2, outcome[2] = {-1, -1};
    while (running > 0) {
        const std::string back = Read_Text(target);
        if (back != payloads[0] && back != payloads[1]) torn++;
        for (int w = 0; w < 2; w++) {
            int status = 0;
            if (outcome[w] != -1 || waitpid(writers[w], &status, WNOHANG) != writers[w]) continue;
            outcome[w] = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
            running--;
        }
    }
    for (int w = 0; w < 2; w++)
        EXPECT_EQ(outcome[w], 0) << "writer " << w << ": " << outcome[w] / 16 << " failed writes, " << outcome[w] % 16
                                 << " reads not whole (at most 15 counted)";
    EXPECT_EQ(torn, 0);
    const std::string last = Read_Text(target);
    EXPECT_TRUE(last == payloads[0] || last == payloads[1]);
    Expect_No_Temporary(dir);
    alarm(0);
}

namespace {

// What the writer's syncs saw: a folder or a file, its inode, and the target's inode then.
struct Sync_Seen {
    bool folder;
    ino_t inode;
    ino_t target_inode;
};
std::vector<Sync_Seen> m_syncs;
std::string m_sync_target;
int m_file_sync_error = 0, m_folder_sync_error = 0;

int Record_Sync(int fd)
{
    struct stat info, target;
    if (fstat(fd, &info) != 0) return -1;
    const ino_t target_inode = stat(m_sync_target.c_str(), &target) == 0 ? target.st_ino : 0;
    m_syncs.push_back({S_ISDIR(info.st_mode), info.st_ino, target_inode});
    const int error = S_ISDIR(info.st_mode) ? m_folder_sync_error : m_file_sync_error;
    if (error == 0) return fsync(fd);
    errno = error;
    return -1;
}

}  // namespace

// The new content is synced before the rename, and the folder after it: the folder of the target
// is opened and synced once the name already holds the new file, so that the name outlasts a power
// cut. A sync that fails is the write's failure for the file; for the folder, the file is written
// and the log says it may not outlast a power cut (a file system that cannot sync a folder, EINVAL,
// is left to itself).
TEST(STU_Atomic_Write, SyncsTheFolderAfterTheRename)
{
    Test_Temp_Dir dir;
    m_sync_target = dir / "user/SAVE9.GAM";
    struct stat folder;
    Write_Text(m_sync_target, "old");
    ASSERT_EQ(stat((dir / "user").c_str(), &folder), 0);
    STU_File_Set_Sync(Record_Sync);
    struct Case {
        int file_error, folder_error, written;
        const char *said;
    } cases[] = {
        {0, 0, 1, nullptr}, {0, EINVAL, 1, nullptr}, {0, EIO, 1, "syncing the folder"}, {EIO, 0, 0, "syncing \""}};
    for (const Case &c : cases) {
        for (bool copy : {false, true}) {
            const std::string row =
                std::to_string(c.file_error) + "/" + std::to_string(c.folder_error) + (copy ? " copy" : " write");
            Write_Text(m_sync_target, "old");
            m_syncs.clear();
            m_file_sync_error = c.file_error;
            m_folder_sync_error = c.folder_error;
            Log_Capture log;
            int written = 0;
            if (copy) {
                FILE *source = tmpfile();
                ASSERT_NE(source, nullptr);
                fputs("new", source);
                rewind(source);
                written = STU_Copy_Stream_Atomic(source, m_sync_target.c_str()) == STU_COPY_OK;
                fclose(source);
            } else {
                written = STU_Write_File_Atomic(m_sync_target.c_str(), "new", 3);
            }
            const std::string text = log.Finish();
            EXPECT_EQ(written, c.written) << row;
            EXPECT_EQ(Read_Text(m_sync_target), c.written ? "new" : "old") << row;
            if (c.said != nullptr) {
                EXPECT_NE(text.find(c.said), std::string::npos) << row << ": " << text;
            } else {
                EXPECT_EQ(text.find("syncing"), std::string::npos) << row << ": " << text;
            }
            if (!c.written) {
                ASSERT_EQ(m_syncs.size(), 1u) << row;
                EXPECT_FALSE(m_syncs[0].folder) << row;
                continue;
            }
            ASSERT_EQ(m_syncs.size(), 2u) << row;
            // The temporary's content, before it has the name; then the folder, once it has it.
            EXPECT_FALSE(m_syncs[0].folder) << row;
            EXPECT_NE(m_syncs[0].target_inode, m_syncs[0].inode) << row;
            EXPECT_TRUE(m_syncs[1].folder) << row;
            EXPECT_EQ(m_syncs[1].inode, folder.st_ino) << row;
            EXPECT_EQ(m_syncs[1].target_inode, m_syncs[0].inode) << row;
        }
    }
    STU_File_Set_Sync(nullptr);
    m_file_sync_error = m_folder_sync_error = 0;
    Expect_No_Temporary(dir);
}

// A run without a window says a failed write on standard error, once, with the file asked for and
// the writer's reason, whichever step failed (the log may be what cannot be written); with a
// window the log alone has it.
TEST(STU_Atomic_Write, FailuresAreSaidOnStandardErrorWhenAsked)
{
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user/folder");
    fs::create_symlink(dir / "missing", dir / "user/dangling");
    Write_Text(dir / "user/SAVE9.GAM", "old");
    const std::string big(64 * 1024, 'x');
    // Only the last row's data passes the file size limit.
    struct Case {
        std::string path;
        bool replace;
        size_t size;
        std::string step;
    } cases[] = {
        {dir / "user/dangling", false, 3, "following the link \"" + dir / "user/dangling"},
        {dir / "nowhere/SAVE1.GAM", false, 3, "creating \"" + Numbered(dir / "nowhere/SAVE1.GAM", getpid(), 1)},
        {dir / "user/folder", true, 3, "\"" + dir / "user/folder" + "\" is not a regular file (a folder)"},
        {dir / "user/SAVE9.GAM", false, big.size(), "writing \"" + Numbered(dir / "user/SAVE9.GAM", getpid(), 1)}};
    for (int say : {1, 0}) {
        STU_File_Say_Failures_On_Stderr(say);
        EXPECT_EQ(STU_File_Says_Failures_On_Stderr(), say);
        for (const Case &c : cases) {
            testing::internal::CaptureStderr();
            int written = 0;
            {
                File_Size_Limit limit(16 * 1024);  // room for the log, not for the data
                ASSERT_TRUE(limit.Set());
                written = c.replace ? STU_Replace_File_Atomic(c.path.c_str(), big.data(), c.size)
                                    : STU_Write_File_Atomic(c.path.c_str(), big.data(), c.size);
            }
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(written, 0) << c.path;
            const std::string failure = STU_File_Last_Failure();
            EXPECT_EQ(failure.find(c.step), 0u) << failure;
            EXPECT_EQ(said, say ? "Tolva: could not write \"" + c.path + "\": " + failure + "\n" : "") << c.path;
        }
    }
    EXPECT_EQ(Read_Text(dir / "user/SAVE9.GAM"), "old");
    Expect_No_Temporary(dir);
}
