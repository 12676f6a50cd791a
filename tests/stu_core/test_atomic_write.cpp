// Writes through a temporary file and a rename land in the file a symbolic link leads to: the
// link stays, its target gets the new content, and no temporary is left anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "STU_File.h"
#include "Test_Temp_Dir.h"

namespace fs = std::filesystem;

namespace {

// No "*.tmp" left in any folder of the test.
void Expect_No_Temporary(const Test_Temp_Dir &dir)
{
    for (const auto &entry : fs::recursive_directory_iterator(dir.path))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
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
                 {"SAVE3.GAM", "\"/dev/null\", which is not a regular file"},
                 {"SAVE4.GAM", "a folder\", which is not a regular file"}};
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

// Whatever stands under the temporary's name is never opened: a leftover link would send the
// content to a file elsewhere and make the target a link to it, a pipe would block the write for
// ever. A link, a pipe or a file there is removed; a folder stays, and another name is taken.
TEST(STU_Atomic_Write, NeverOpensWhatStandsUnderTheTemporaryName)
{
    alarm(60);  // a wait on a pipe ends the test run instead of holding it for ever
    Test_Temp_Dir dir;
    fs::create_directories(dir / "user");
    Write_Text(dir / "outside/victim", "kept");
    Write_Text(dir / "user/SAVE1.GAM", "old");
    Write_Text(dir / "user/SAVE2.GAM", "old");
    fs::create_symlink(dir / "outside/victim", dir / "user/SAVE1.GAM.tmp");
    ASSERT_EQ(mkfifo((dir / "user/SAVE9.GAM.tmp").c_str(), 0644), 0);
    Write_Text(dir / "user/SAVE2.GAM.tmp", "half a save");
    fs::create_directories(dir / "user/RAROZ.SET.tmp/inside");
    for (const char *name : {"SAVE1.GAM", "SAVE9.GAM", "SAVE2.GAM", "RAROZ.SET"}) {
        std::string path = dir / (std::string("user/") + name);
        EXPECT_EQ(STU_Write_File_Atomic(path.c_str(), "new", 3), 1) << name << ": " << STU_File_Last_Failure();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name;
        EXPECT_EQ(Read_Text(path), "new") << name;
    }
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    EXPECT_TRUE(fs::is_directory(dir / "user/RAROZ.SET.tmp/inside"));
    // A copy takes its temporary the same way.
    FILE *source = tmpfile();
    ASSERT_NE(source, nullptr);
    fputs("copied", source);
    rewind(source);
    fs::create_symlink(dir / "outside/victim", dir / "user/SAVE1.GAM.tmp");
    EXPECT_EQ(STU_Copy_Stream_Atomic(source, (dir / "user/SAVE1.GAM").c_str()), STU_COPY_OK);
    fclose(source);
    EXPECT_EQ(Read_Text(dir / "user/SAVE1.GAM"), "copied");
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    // Nothing of the writes is left: only the folder that stood in the way.
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(dir / "user")) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"RAROZ.SET", "RAROZ.SET.tmp", "SAVE1.GAM", "SAVE2.GAM", "SAVE9.GAM"}));
    alarm(0);
}

namespace {

// The number of a process that has ended (its number is not given out again at once).
long Ended_Process(void)
{
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return (long)child;
}

std::string Numbered(const std::string &temp, long process, int n)
{
    return temp + "." + std::to_string(process) + "." + std::to_string(n);
}

}  // namespace

// A write that found "<target>.tmp" in the way went through "<target>.tmp.<process>.<n>"; one
// interrupted there is cleaned up by a later write as "<target>.tmp" is, whatever it is, unless
// its process still runs (then it is that process's write in progress). A folder stays.
TEST(STU_Atomic_Write, CleansNumberedTemporariesOfEndedProcesses)
{
    alarm(60);
    Test_Temp_Dir dir;
    Write_Text(dir / "outside/victim", "kept");
    const std::string temp = dir / "user/SAVE9.GAM.tmp";
    const long ended = Ended_Process(), running = (long)getppid(), self = (long)getpid();
    Write_Text(Numbered(temp, ended, 1), "half a save");
    fs::create_symlink(dir / "outside/victim", Numbered(temp, ended, 2));
    ASSERT_EQ(mkfifo(Numbered(temp, self, 1).c_str(), 0644), 0);
    Write_Text(Numbered(temp, running, 1), "another run's write");
    fs::create_directories(Numbered(temp, ended, 3));
    Write_Text(temp + ".7.1.x", "not a temporary of ours");
    EXPECT_EQ(STU_Write_File_Atomic((dir / "user/SAVE9.GAM").c_str(), "new", 3), 1) << STU_File_Last_Failure();
    EXPECT_EQ(Read_Text(dir / "user/SAVE9.GAM"), "new");
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(dir / "user")) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept = {"SAVE9.GAM", fs::path(Numbered(temp, ended, 3)).filename(),
                                     fs::path(Numbered(temp, running, 1)).filename(), "SAVE9.GAM.tmp.7.1.x"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    alarm(0);
}

// When "<target>.tmp" and every other name tried are taken, the failure names what stands in the
// way under the temporary's own name, not only the last name tried.
TEST(STU_Atomic_Write, NamesTheFolderInTheWayWhenEveryNameIsTaken)
{
    Test_Temp_Dir dir;
    const std::string temp = dir / "user/RAROZ.SET.tmp";
    fs::create_directories(temp);
    for (int n = 1; n <= 16; n++) fs::create_directories(Numbered(temp, (long)getpid(), n));
    Write_Text(dir / "user/RAROZ.SET", "old");
    EXPECT_EQ(STU_Write_File_Atomic((dir / "user/RAROZ.SET").c_str(), "new", 3), 0);
    EXPECT_EQ(Read_Text(dir / "user/RAROZ.SET"), "old");
    std::string failure = STU_File_Last_Failure();
    EXPECT_EQ(failure.find("creating \"" + temp +
                           "\" failed: a folder is in the way there, and the 16 other names "
                           "tried up to \"" +
                           Numbered(temp, (long)getpid(), 16) + "\" are taken too"),
              0u)
        << failure;
}

// A scratch file is replaced whatever stands under its name: a link is replaced, not written
// through, a pipe is not waited on; a folder there is not a place to write, and stays.
TEST(STU_Atomic_Write, AReplacedFileNeverGoesThroughALink)
{
    alarm(60);
    Test_Temp_Dir dir;
    Write_Text(dir / "outside/victim", "kept");
    fs::create_directories(dir / "user/folder/inside");
    fs::create_symlink(dir / "outside/victim", dir / "user/link");
    ASSERT_EQ(mkfifo((dir / "user/pipe").c_str(), 0644), 0);
    for (const char *name : {"link", "pipe", "plain"}) {
        std::string path = dir / (std::string("user/") + name);
        EXPECT_EQ(STU_Replace_File_Atomic(path.c_str(), "new", 3), 1) << name << ": " << STU_File_Last_Failure();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name;
        EXPECT_EQ(Read_Text(path), "new") << name;
    }
    EXPECT_EQ(Read_Text(dir / "outside/victim"), "kept");
    EXPECT_EQ(STU_Replace_File_Atomic((dir / "user/folder").c_str(), "new", 3), 0);
    EXPECT_NE(std::string(STU_File_Last_Failure()).find("renaming"), std::string::npos) << STU_File_Last_Failure();
    EXPECT_TRUE(fs::is_directory(dir / "user/folder/inside"));
    Expect_No_Temporary(dir);
    alarm(0);
}
