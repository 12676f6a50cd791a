// Every line of Tolva.ini is applied whole or said: a path as long as a path may be is read whole,
// and a line that no reader applies (one holding a NUL byte, one too long) is named on standard
// error with its file, its number and its setting, which takes its default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "Settings_Ini.h"
#include "Test_Temp_Dir.h"
#include "Tolva.h"

namespace {

// Settings_Ini_Startup and Settings_Ini_Log with the program folder's Tolva.ini holding text; what
// they say on standard error.
std::string Start_With(const Test_Temp_Dir &dir, const std::string &program_dir, const std::string &text)
{
    setenv("TOLVA_PROGRAM_DIR", program_dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    if (!text.empty()) Write_Text(program_dir + "/Tolva.ini", text);
    testing::internal::CaptureStderr();
    Settings_Ini_Startup();
    Settings_Ini_Log();
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("TOLVA_PROGRAM_DIR");
    unsetenv("XDG_CONFIG_HOME");
    return said;
}

}  // namespace

TEST(Settings_Lines, AWholePathIsAppliedAndARefusedLineIsSaid)
{
    using namespace std::string_literals;
    Test_Temp_Dir dir;
    const std::string save_dir = Long_Folder("/saves", 1100);
    struct Case {
        const char *name;
        std::string line, save_dir, said;
    } cases[] = {
        {"1,100 characters", "save_dir = " + save_dir + "\n", save_dir, ""},
        {"a NUL byte", "save_dir = /saves\0/elsewhere\n"s, "",
         " holds a NUL byte; the setting on it, save_dir, is ignored and takes its default.\n"},
        {"too long", "save_dir = " + Long_Folder("/saves", STU_LINE_MAX) + "\n", "",
         " is longer than the " + std::to_string(STU_LINE_MAX - 1) +
             " bytes a line may hold; the setting on it, save_dir, is ignored and takes its default.\n"},
    };
    for (const Case &c : cases) {
        const std::string ini = dir / "program/Tolva.ini";
        const std::string said = Start_With(dir, dir / "program", "[Paths]\n" + c.line + "[Video]\n");
        ASSERT_STREQ(Settings_Ini_Path(), ini.c_str()) << c.name;
        EXPECT_EQ(said, c.said.empty() ? "" : "Tolva: line 2 of the settings file '" + ini + "'" + c.said) << c.name;
        std::vector<char> applied(GRAF_PATH_MAX + STU_LINE_MAX);
        EXPECT_EQ(Tolva_Save_Dir_From_Ini(ini.c_str(), applied.data(), (int)applied.size()), c.save_dir.empty() ? 0 : 1)
            << c.name;
        EXPECT_EQ(applied.data(), c.save_dir) << c.name;
    }
}

// A TOLVA_PROGRAM_DIR in which Tolva.ini's path would be too long is said by its name; the config
// folder's file is used.
TEST(Settings_Lines, TolvaProgramDirTooLongIsSaid)
{
    Test_Temp_Dir dir;
    const std::string said = Start_With(dir, Long_Folder(dir.path, GRAF_PATH_MAX - 5), "");
    EXPECT_EQ(said, "Tolva: TOLVA_PROGRAM_DIR is too long (" + std::to_string(GRAF_PATH_MAX - 5) +
                        " characters): the path of Tolva.ini in it would be longer than the " +
                        std::to_string(GRAF_PATH_MAX - 1) +
                        " characters a path may have; Tolva.ini is not looked for there.\n");
    EXPECT_EQ(Settings_Ini_Path(), dir / "config/Tolva/Tolva.ini");
}

// A TOLVA_PROGRAM_DIR that names no folder is said as what it names; the config folder's file is used.
TEST(Settings_Lines, TolvaProgramDirThatIsNoFolderIsSaid)
{
    Test_Temp_Dir dir;
    const std::string file = dir / "program.txt";
    Write_Text(file, "not a folder");
    const std::string said = Start_With(dir, file, "");
    EXPECT_EQ(said,
              "Tolva: TOLVA_PROGRAM_DIR '" + file + "' is a file, not a folder; Tolva.ini is not looked for there.\n");
    EXPECT_EQ(Settings_Ini_Path(), dir / "config/Tolva/Tolva.ini");
}
