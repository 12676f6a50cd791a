// Writes through a temporary file and a rename land in the file a symbolic link leads to: the
// link stays, its target gets the new content, and no temporary is left anywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
