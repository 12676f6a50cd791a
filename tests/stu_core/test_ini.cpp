#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_INI.h"
#include "Test_Temp_Dir.h"

namespace {

const Settings_Schema schema[] = {
    {"Paths", "game_data", "/home/you/Games/Velmora", "game_data: the folder.", 1},
    {"Video", "startup_window", "fullscreen", "startup_window: how.", 0},
    {"Video", "scale_mode", "integer", "scale_mode: enlarged.\n  integer  sharp.", 0},
    {"Video", "aspect_ratio", "16:10", "aspect_ratio: shape.", 0},
};
constexpr int rows = 4;

int Add(const std::string &path, int *count = nullptr, std::string *backup = nullptr, std::string *why = nullptr)
{
    char backup_path[1024];
    char reason[512];
    int added = 0;
    int result =
        STU_INI_Add_Missing(path.c_str(), schema, rows, backup_path, sizeof backup_path, &added, reason, sizeof reason);
    if (count) *count = added;
    if (backup) *backup = backup_path;
    if (why) *why = reason;
    return result;
}

}  // namespace

TEST(Ini, ComposeLaysOutSectionsAndComments)
{
    char *text = STU_INI_Compose("Head line.\n\nSecond.", schema, rows, 1, "\n");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text,
                 "; Head line.\n;\n; Second.\n\n[Paths]\n\n; game_data: the folder.\n; game_data = "
                 "/home/you/Games/Velmora\n\n[Video]\n\n; startup_window: how.\n; startup_window = fullscreen\n\n"
                 "; scale_mode: enlarged.\n;   integer  sharp.\n; scale_mode = integer\n\n; aspect_ratio: shape.\n"
                 "; aspect_ratio = 16:10\n");
    free(text);
    text = STU_INI_Compose("Example.", schema, rows, 0, "\n");
    EXPECT_NE(strstr(text, "\n; game_data = "), nullptr);
    EXPECT_NE(strstr(text, "\nstartup_window = fullscreen\n"), nullptr);
    free(text);
}

TEST(Ini, KeyDetectionCountsCommentedKeysAndIgnoresCase)
{
    const char *text = "[video]\n;  Scale_Mode = fit_nearest\n[Other]\naspect_ratio = 4:3\n";
    EXPECT_EQ(STU_INI_Text_Has_Key(text, "Video", "scale_mode"), 1);
    EXPECT_EQ(STU_INI_Text_Has_Key(text, "Video", "aspect_ratio"), 0);
    EXPECT_EQ(STU_INI_Text_Has_Key(text, "Paths", "game_data"), 0);
}

TEST(Ini, AddMissingInsertsAfterLastLineOfSection)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva.ini";
    Write_Text(path, "[Paths]\ngame_data = /x\n\n[video]\nstartup_window = windowed\n;scale_mode = integer\n\n\n"
                     "[Logging]\nSAVE = off\n");
    int count = 0;
    std::string backup;
    ASSERT_EQ(Add(path, &count, &backup), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Read_Text(path), "[Paths]\ngame_data = /x\n\n[video]\nstartup_window = windowed\n;scale_mode = integer\n"
                               "\n; aspect_ratio: shape.\n; aspect_ratio = 16:10\n\n\n[Logging]\nSAVE = off\n");
    EXPECT_EQ(Read_Text(backup).substr(0, 7), "[Paths]");
    EXPECT_NE(backup.find("Tolva_backup_"), std::string::npos);
    EXPECT_EQ(backup.substr(backup.size() - 4), ".ini");
    EXPECT_EQ(Add(path), 0) << "nothing left to add";
}

TEST(Ini, AddMissingAppendsMissingSectionsAndKeepsCrlf)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva.ini";
    Write_Text(path, "[Paths]\r\ngame_data = /x");
    int count = 0;
    ASSERT_EQ(Add(path, &count), 1);
    EXPECT_EQ(count, 3);
    std::string text = Read_Text(path);
    EXPECT_EQ(text.rfind("[Paths]\r\ngame_data = /x\r\n\r\n[Video]\r\n\r\n; startup_window: how.\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("\r\n\r\n; scale_mode: enlarged.\r\n;   integer  sharp.\r\n; scale_mode = integer\r\n") !=
                  std::string::npos,
              true);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "bare LF at " << i;
        }
    }
}

TEST(Ini, BackupsInTheSameSecondGetNumbered)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva.ini";
    std::string first, second;
    for (std::string *backup : {&first, &second}) {
        Write_Text(path, "[Video]\n");
        ASSERT_EQ(Add(path, nullptr, backup), 1);
    }
    if (first.substr(0, first.size() - 4) + "_2.ini" != second) {
        // The clock moved on between the two runs: both names then carry the time alone.
        EXPECT_EQ(second.find("_2.ini"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
}

TEST(Ini, FailedAddLeavesFileUnchanged)
{
    Test_Temp_Dir dir;
    EXPECT_EQ(Add(dir / "missing.ini"), -1);
    std::string path = dir / "ro/Tolva.ini";
    Write_Text(path, "[Video]\n");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_EQ(Add(path), -1);
        EXPECT_EQ(Read_Text(path), "[Video]\n");
    }
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
}

// A settings file whose name fits a path but whose backup's name would not: named for that, and
// left as it is.
TEST(Ini, ABackupNameTooLongIsSaidAsSuch)
{
    Test_Temp_Dir dir;
    const std::string path = Long_Folder(dir.path, PATH_MAX - 16) + "/Tolva.ini";
    ASSERT_LT(path.size(), (size_t)PATH_MAX);
    Write_Text(path, "[Video]\n");
    char backup[PATH_MAX];
    char reason[512] = "";
    int added = 0;
    EXPECT_EQ(STU_INI_Add_Missing(path.c_str(), schema, rows, backup, sizeof backup, &added, reason, sizeof reason),
              -1);
    EXPECT_NE(std::string(reason).find("the name of its backup would be longer than a path may be"), std::string::npos)
        << reason;
    EXPECT_EQ(Read_Text(path), "[Video]\n");
}

TEST(Ini, WriteIfDifferent)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva_example.ini";
    EXPECT_EQ(STU_INI_Write_If_Different(path.c_str(), "a\n"), 1);
    EXPECT_EQ(STU_INI_Write_If_Different(path.c_str(), "a\n"), 0);
    EXPECT_EQ(STU_INI_Write_If_Different(path.c_str(), "b\n"), 1);
    EXPECT_EQ(Read_Text(path), "b\n");
    EXPECT_EQ(STU_INI_Write_If_Different(nullptr, "b"), -1);
    for (const auto &entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(Ini, ReadValueCutsComments)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva.ini";
    Write_Text(path, "[Paths]\nscale_mode = wrong\n[VIDEO]\n  scale_mode = fit_nearest ;note\nbroken line\n"
                     "[Video\naspect_ratio = 4:3 # hash\n");
    char value[64];
    ASSERT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "SCALE_MODE", value, sizeof value), 1);
    EXPECT_STREQ(value, "fit_nearest");
    ASSERT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "aspect_ratio", value, sizeof value), 1);
    EXPECT_STREQ(value, "4:3");
    EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "startup_window", value, sizeof value), 0);
    char tiny[4];
    ASSERT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "scale_mode", tiny, sizeof tiny), 1);
    EXPECT_STREQ(tiny, "fit");
}

// A line over STU_LINE_MAX - 1 bytes is one line, ignored whole: its tail never reads as another key.
TEST(Ini, OverlongLineIsIgnoredWholeNotReadInPieces)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva.ini";
    const size_t longest = STU_LINE_MAX - 1;
    auto hiding = [&](const std::string &tail) { return "note = " + std::string(longest - 7, 'x') + tail + "\n"; };
    std::string fits = "aspect_ratio = 4:3";
    fits += std::string(longest - fits.size(), ' ');  // exactly the longest line before the line end
    // A NUL byte early in a long line does not end it either.
    std::string nul_early = hiding("startup_window = windowed");
    nul_early[7] = '\0';
    Write_Text(path, "[Paths]\n" + hiding("game_data = /elsewhere") + "[Video]\n" + hiding("scale_mode = fit_nearest") +
                         nul_early + fits + "\r\n");
    char value[64];
    EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "scale_mode", value, sizeof value), 0);
    EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "startup_window", value, sizeof value), 0);
    ASSERT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "aspect_ratio", value, sizeof value), 1);
    EXPECT_STREQ(value, "4:3");
    char folder[GRAF_PATH_MAX];
    EXPECT_EQ(STU_GRAF_Read_Game_Data_From_Ini(path.c_str(), folder, sizeof folder), 0);
}

// A line holds a whole path with its key: a save_dir of 1,100 characters and a quoted game_data as
// long as a path may be are read whole. A line with a NUL byte is refused whole, never applied as
// the text before the NUL, and the line after it is read as itself. Every line no reader applies is
// listed with its setting, for saying it; comment lines are not.
TEST(Ini, LinesAreWholeUpToTheLongestPathAndANulRefusesItsLine)
{
    using namespace std::string_literals;
    Test_Temp_Dir dir;
    const std::string path = dir / "Tolva.ini";
    const std::string save_dir = Long_Folder("/saves", 1100);
    const std::string game_data = Long_Folder("/games", GRAF_PATH_MAX - 1);
    const std::string too_long = std::string(STU_LINE_MAX, 'x');
    const std::string text_lines[] = {"[Paths]",
                                      "save_dir = " + save_dir,
                                      "game_data = \"" + game_data + "\"",
                                      "log_dir = /logs\0/elsewhere"s,
                                      "[Video]",
                                      "scale_mode = fit_nearest\0"s,
                                      "startup_window = windowed",
                                      "aspect\0_ratio = 4:3"s,
                                      "; " + too_long,
                                      "  note = " + too_long,
                                      "[" + too_long + "]"};
    std::string text;
    for (const std::string &line : text_lines) text += line + "\n";
    Write_Text(path, text);
    std::vector<char> value(STU_LINE_MAX);
    ASSERT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Paths", "save_dir", value.data(), (int)value.size()), 1);
    EXPECT_EQ(value.data(), save_dir);
    char folder[GRAF_PATH_MAX];
    ASSERT_EQ(STU_GRAF_Read_Game_Data_From_Ini(path.c_str(), folder, sizeof folder), 1);
    EXPECT_EQ(folder, game_data);
    // One character more than a path may have: never searched under a cut name, and said.
    const std::string longer = dir / "longer.ini";
    Write_Text(longer, "[Paths]\ngame_data = " + game_data + "d\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(STU_GRAF_Read_Game_Data_From_Ini(longer.c_str(), folder, sizeof folder), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tolva: line 2 of the settings file '" + longer + "': game_data is longer than the " +
                  std::to_string(GRAF_PATH_MAX - 1) + " characters a path may have; it is ignored.\n");
    EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Paths", "log_dir", value.data(), (int)value.size()), 0);
    EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "scale_mode", value.data(), (int)value.size()), 0);
    ASSERT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "startup_window", value.data(), (int)value.size()), 1);
    EXPECT_STREQ(value.data(), "windowed");

    struct Line {
        int number;
        int why;
        std::string key;
    };
    const std::vector<Line> expected = {{4, STU_LINE_HOLDS_NUL, "log_dir"},
                                        {6, STU_LINE_HOLDS_NUL, "scale_mode"},
                                        {8, STU_LINE_HOLDS_NUL, ""},
                                        {10, STU_LINE_TOO_LONG, "note"},
                                        {11, STU_LINE_TOO_LONG, ""}};
    const std::vector<STU_INI_Refused_Line> lines = STU_INI_Refused_Lines(path.c_str());
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].number, expected[i].number) << i;
        EXPECT_EQ(lines[i].why, expected[i].why) << i;
        EXPECT_EQ(lines[i].key, expected[i].key) << i;
    }
    EXPECT_STREQ(STU_Line_Refusal_Text(STU_LINE_HOLDS_NUL), "holds a NUL byte");
    EXPECT_EQ(STU_Line_Refusal_Text(STU_LINE_TOO_LONG),
              "is longer than the " + std::to_string(STU_LINE_MAX - 1) + " bytes a line may hold");
}

// A settings file that is there but cannot be used is told apart from an absent one (which the
// program would create over it) and named for what it is; a pipe is not waited on.
TEST(Ini, FileThereButUnusableIsNamedForWhatItIs)
{
    Test_Temp_Dir dir;
    alarm(60);  // a wait on a pipe ends the test run instead of holding it for ever
    Write_Text(dir / "plain.ini", "[Video]\n");
    Write_Text(dir / "full.ini", "[Video]\n");
    std::filesystem::resize_file(dir / "full.ini", STU_INI_FILE_MAX);
    Write_Text(dir / "large.ini", "[Paths]\ngame_data = /elsewhere\n[Video]\nscale_mode = fit_nearest\n");
    std::filesystem::resize_file(dir / "large.ini", 100u << 20);
    std::filesystem::create_directories(dir / "folder.ini");
    ASSERT_EQ(mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "moved/away.ini", dir / "dangling.ini");
    std::filesystem::create_symlink("loop.ini", dir / "loop.ini");
    struct Case {
        const char *name;
        int state;
        std::string reason;
    } cases[] = {
        {"absent.ini", STU_INI_FILE_ABSENT, ""},
        {"plain.ini", STU_INI_FILE_USABLE, ""},
        {"full.ini", STU_INI_FILE_USABLE, ""},
        {"large.ini", STU_INI_FILE_UNUSABLE, "104857600 bytes, more than the 1048576 a settings file may hold"},
        {"folder.ini", STU_INI_FILE_UNUSABLE, "a folder"},
        {"pipe.ini", STU_INI_FILE_UNUSABLE, "a named pipe"},
        {"dangling.ini", STU_INI_FILE_UNUSABLE, "a link to a file that does not exist"},
        {"loop.ini", STU_INI_FILE_UNUSABLE, strerror(ELOOP)},
        {"absent/Tolva.ini", STU_INI_FILE_ABSENT, ""},
        // It opens, but its read fails: said with the system's reason, not used as a file of no setting.
        {"/proc/self/clear_refs", STU_INI_FILE_UNUSABLE, std::string("reading it failed: ") + strerror(EINVAL)},
    };
    for (const Case &c : cases) {
        char reason[256] = "left over";
        const std::string path = c.name[0] == '/' ? std::string(c.name) : std::string(dir / c.name);
        EXPECT_EQ(STU_INI_File_Exists(path.c_str(), reason, sizeof reason), c.state) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    char value[64];
    EXPECT_EQ(STU_GRAF_Read_Ini_Value((dir / "large.ini").c_str(), "Video", "scale_mode", value, sizeof value), 0)
        << "a file too large is not read either";
    EXPECT_EQ(STU_GRAF_Read_Game_Data_From_Ini((dir / "large.ini").c_str(), value, sizeof value), 0);
    alarm(0);
}

// A settings file too large for one is never completed from its first part: it is refused, named
// with its size, and left whole, and no partial backup is made.
TEST(Ini, AddMissingRefusesAFileTooLargeAndKeepsItWhole)
{
    Test_Temp_Dir dir;
    std::string path = dir / "Tolva.ini";
    Write_Text(path, "[Video]\nscale_mode = fit_nearest\n");
    const uintmax_t size = 100u << 20;
    std::filesystem::resize_file(path, size);
    std::string why;
    EXPECT_EQ(Add(path, nullptr, nullptr, &why), -1);
    EXPECT_EQ(why, "it is 104857600 bytes, more than the 1048576 a settings file may hold");
    EXPECT_EQ(std::filesystem::file_size(path), size);
    for (const auto &entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "Tolva.ini") << "left beside it: " << entry.path();
}

namespace {

// Exactly size bytes of comment lines, none over a line's limit.
std::string Comment_Lines(size_t size)
{
    std::string text;
    while (text.size() < size) {
        size_t length = std::min<size_t>(size - text.size(), 1000);
        text += length == 1 ? "\n" : ";" + std::string(length - 2, 'x') + "\n";
    }
    return text;
}

std::vector<std::string> Files_In(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

}  // namespace

// The reader refuses a file past the limit, so the missing settings are added only while the file
// stays within it; otherwise it is left byte for byte, no backup is made, the size it would have
// had is said, and its settings read as before.
TEST(Ini, AddMissingNeverTakesTheFileOverTheLimit)
{
    const std::string settings = "[Video]\nscale_mode = fit_nearest\n";
    Test_Temp_Dir measure;
    Write_Text(measure / "Tolva.ini", settings);
    ASSERT_EQ(Add(measure / "Tolva.ini"), 1);
    const size_t growth = Read_Text(measure / "Tolva.ini").size() - settings.size();

    struct Case {
        size_t size;
        int result;
    } cases[] = {
        {STU_INI_FILE_MAX - growth, 1},  // completed, it holds exactly the limit
        {STU_INI_FILE_MAX - growth + 1, STU_INI_ADD_TOO_LARGE},
        {STU_INI_FILE_MAX - 1, STU_INI_ADD_TOO_LARGE},
        {STU_INI_FILE_MAX, STU_INI_ADD_TOO_LARGE},
    };
    for (const Case &c : cases) {
        Test_Temp_Dir dir;
        const std::string path = dir / "Tolva.ini";
        const std::string old_text = Comment_Lines(c.size - settings.size()) + settings;
        ASSERT_EQ(old_text.size(), c.size);
        Write_Text(path, old_text);
        std::string why;
        EXPECT_EQ(Add(path, nullptr, nullptr, &why), c.result) << c.size;
        const std::string text = Read_Text(path);
        if (c.result == 1) {
            EXPECT_EQ(text.size(), STU_INI_FILE_MAX);
            EXPECT_EQ(text.compare(0, old_text.size(), old_text), 0);
            EXPECT_EQ(Files_In(dir.path).size(), 2u) << "the file and its backup";
        } else {
            EXPECT_EQ(text, old_text) << c.size;
            EXPECT_EQ(why, "with them it would hold " + std::to_string(c.size + growth) +
                               " bytes, more than the 1048576 a settings file may hold");
            EXPECT_EQ(Files_In(dir.path), std::vector<std::string>{"Tolva.ini"}) << "no backup of a file left as it is";
        }
        char value[64] = "";
        EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "scale_mode", value, sizeof value), 1) << c.size;
        EXPECT_STREQ(value, "fit_nearest");
    }
}

// A NUL byte belongs to the line it stands in: the lines after it are seen, and new settings go
// after the whole line, every byte of the file before them kept.
TEST(Ini, AddMissingKeepsALineWithANulWhole)
{
    using namespace std::string_literals;
    struct Case {
        std::string old_text;
        int result;
        std::string added;
    } cases[] = {
        {"[Video]\nscale_mode = fit_nearest\nnote = a\0b = c"s, 1,
         "\n\n; startup_window: how.\n; startup_window = fullscreen\n\n; aspect_ratio: shape.\n; aspect_ratio = 16:10\n"
         "\n[Paths]\n\n; game_data: the folder.\n; game_data = /home/you/Games/Velmora\n"},
        {"[Paths]\ngame_data = /x\0y\n[Video]\nstartup_window = windowed\nscale_mode = fit_nearest\naspect_ratio = 4:3"s,
         0, ""},
    };
    for (const Case &c : cases) {
        Test_Temp_Dir dir;
        const std::string path = dir / "Tolva.ini";
        Write_Text(path, c.old_text);
        EXPECT_EQ(Add(path), c.result);
        EXPECT_EQ(Read_Text(path), c.old_text + c.added);
        char value[64] = "";
        EXPECT_EQ(STU_GRAF_Read_Ini_Value(path.c_str(), "Video", "scale_mode", value, sizeof value), 1);
        EXPECT_STREQ(value, "fit_nearest");
    }
}
