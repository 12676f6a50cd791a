#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Automation_Driver.h"
#include "Platform_Services.h"
#include "Replay.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "Test_Temp_Dir.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"

namespace {

// The game's answer to a quit request, as the program installs it.
void Quit_Game(void) { quit_game_flag = 1; }

class Automation : public ::testing::Test {
protected:
    Test_Temp_Dir dir;
    void SetUp() override
    {
        Write_Text(dir / "alias.fwv", "PoC.Ask 30 46\nNoDot 1 2\nnot a line\nX.Y 5\nMain.Map 100 60\n");
        Automation_Driver_Set_Alias_Points_Path((dir / "alias.fwv").c_str());
        Platform_Keyboard_Buffer_Clear();
        quit_game_flag = 0;
        platform_quit_requested = 0;
        Platform_Services services = {};
        services.quit_requested = Quit_Game;
        Platform_Set_Services(services);
        current_screen = scr_Main_Menu_Screen;
    }
    void TearDown() override
    {
        Automation_Driver_Shutdown();
        quit_game_flag = 0;
        platform_quit_requested = 0;
        Platform_Set_Services({});
    }
    int Load(const std::string &name, const std::string &text)
    {
        Write_Text(dir / name, text);
        return Automation_Driver_Load_Scenario((dir / name).c_str());
    }
};

}  // namespace

TEST(Automation_Pieces, Durations)
{
    struct Case {
        const char *text;
        uint64_t ms;
    } cases[] = {{"3f", 165}, {"2 s", 2000}, {"2S", 2000}, {"10ms", 10}, {"1m", 60000}, {"\t4 F", 220},
                 {"5", 0},    {"0ms", 0},    {"3x", 0},    {"", 0},      {"f", 0},      {"-2s", 0}};
    for (const Case &c : cases) EXPECT_EQ(Automation_Parse_Duration(c.text), c.ms) << "'" << c.text << "'";
}

TEST(Automation_Pieces, ScreenNamesAndKeys)
{
    EXPECT_EQ(Automation_Screen_From_Name("main_screen"), 105);
    EXPECT_EQ(Automation_Screen_From_Name("POC_SCREEN"), 240);
    EXPECT_EQ(Automation_Screen_From_Name("MainScreen"), -1) << "a log name names no screen";
    EXPECT_STREQ(Automation_Screen_Short_Name(240), "PoC");
    EXPECT_STREQ(Automation_Screen_Short_Name(0), "?");
    struct Key {
        char c;
        uint32_t packed;
    } keys[] = {{'H', 0x14868}, {'i', 0x6969}, {' ', 0x2020}, {'5', 0x3520},
                {'\t', 0x090D}, {'+', 0x2B2B}, {'-', 0x2D2D}, {'.', 0x2E20}};
    for (const Key &k : keys) EXPECT_EQ(Automation_Pack_Key(k.c), k.packed) << k.c;
}

TEST_F(Automation, ParsingKeepsGoodLinesAndSkipsBadOnes)
{
    ASSERT_EQ(Load("main.txt", "# comment\n"
                               "\n"
                               "WAIT_SCREEN main_screen\n"
                               "wait_screen MainScreen\n"
                               "wait 3f   # three frames\n"
                               "wait 5\n"
                               "type Hi 5\n"
                               "click 10 20\n"
                               "click PoC.Ask\n"
                               "click Nowhere.Name\n"
                               "rclick\n"
                               "wait_turn 5 2s\n"
                               "wait_turn -1\n"
                               "wait_field Main.Map\n"
                               "escape\n"
                               "upleft\n"
                               "fkey 2\n"
                               "fkey 10\n"
                               "fkey 11\n"
                               "fkey F1\n"
                               "next_turn\n"
                               "dance\n"
                               "end\n"),
              0);
    struct Expect {
        int32_t kind;
        int16_t x, y;
        uint64_t ms;
        uint32_t packed;
    } expected[] = {
        {AA_WAIT_SCREEN, 105, 0, 30000, 0},
        {AA_WAIT, 0, 0, 165, 0},
        {AA_KEY, 0, 0, 0, 0x14868},
        {AA_KEY, 0, 0, 0, 0x6969},
        {AA_KEY, 0, 0, 0, 0x2020},
        {AA_KEY, 0, 0, 0, 0x3520},
        {AA_CLICK, 10, 20, 0, 0},
        {AA_CLICK, 30, 46, 0, 0},
        {AA_WAIT_TURN, 5, 0, 2000, 0},
        {AA_WAIT_FIELD, 100, 60, 30000, 0},
        {AA_ESCAPE, 0, 0, 0, 27},
        {AA_KEY, 0, 0, 0, 7},
        {AA_KEY, 0, 0, 0, 15},
        {AA_KEY, 0, 0, 0, 23},
        {AA_KEY, 0, 0, 0, 0x6E6E},
        {AA_END, 0, 0, 0, 0},
    };
    ASSERT_EQ(Automation_Action_Count(), (int)(sizeof(expected) / sizeof(expected[0])));
    for (int i = 0; i < Automation_Action_Count(); ++i) {
        const Automation_Action *a = Automation_Action_At(i);
        EXPECT_EQ(a->kind, expected[i].kind) << i;
        EXPECT_EQ(a->x, expected[i].x) << i;
        EXPECT_EQ(a->y, expected[i].y) << i;
        EXPECT_EQ(a->duration_ms, expected[i].ms) << i;
        if (expected[i].packed != 0) {
            EXPECT_EQ(a->packed_key, expected[i].packed) << i;
        }
    }
    EXPECT_EQ(Automation_Alias_Count(), 2) << "only named points with a dot and two numbers";
}

TEST_F(Automation, IncludesAreRelativeAndStopAtDepthEight)
{
    Write_Text(dir / "sub/inner.txt", "key a\n");
    EXPECT_EQ(Load("outer.txt", "include sub/inner.txt\nkey b\n"), 0);
    EXPECT_EQ(Automation_Action_Count(), 2);

    EXPECT_NE(Load("self.txt", "key a\ninclude self.txt\n"), 0);
    EXPECT_EQ(Automation_Driver_Active(), 0);

    // Seven nested includes below the top file still load.
    for (int i = 1; i <= 7; ++i) {
        char next[32] = "key z\n", name[16];
        if (i < 7) snprintf(next, sizeof next, "include n%d.txt\n", i + 1);
        snprintf(name, sizeof name, "n%d.txt", i);
        Write_Text(dir / name, next);
    }
    EXPECT_EQ(Load("n0.txt", "include n1.txt\n"), 0);
    EXPECT_EQ(Automation_Action_Count(), 1);
    EXPECT_NE(Automation_Driver_Load_Scenario((dir / "missing.txt").c_str()), 0);
    EXPECT_NE(Load("empty.txt", "# nothing\n"), 0);
}

// An include is opened under its whole path beside the file that names it, however long the
// folder; one whose path would be too long is refused by its whole name, the line read whole.
TEST_F(Automation, IncludesKeepTheirWholePath)
{
    const std::string folder = Long_Folder(dir.path, 600);
    Write_Text(folder + "/sub/inner.txt", "key a\nkey b\n");
    Write_Text(folder + "/outer.txt", "include sub/inner.txt\n");
    EXPECT_EQ(Automation_Driver_Load_Scenario((folder + "/outer.txt").c_str()), 0);
    EXPECT_EQ(Automation_Action_Count(), 2);

    const std::string limit = std::to_string(GRAF_PATH_MAX - 1);
    const std::string far = std::string(GRAF_PATH_MAX - 600, 'x');
    const std::string cut = std::string(GRAF_PATH_MAX + 100, 'x');
    struct Case {
        std::string text, error;
    } cases[] = {
        {"key a\ninclude " + far + "\n",
         ":2: the path of include " + far + " would be longer than the " + limit + " characters a path may have"},
        {"include " + cut + "\n",
         ":1: the path of include " + cut + " would be longer than the " + limit + " characters a path may have"},
    };
    for (const Case &c : cases) {
        const std::string path = folder + "/refused.txt";
        Write_Text(path, c.text);
        EXPECT_NE(Automation_Driver_Load_Scenario(path.c_str()), 0);
        EXPECT_EQ(Automation_Driver_Load_Error(), path + c.error);
    }
}

// A line is read whole however long, and one holding a NUL byte is an error naming its file and
// line: never a line cut at the NUL, nor one whose rest swallows the line after it.
// A line is read whole up to the room of a path and its command; a longer one, or one holding a
// NUL byte (which would end its text there), is an error of its file naming the line, in a
// scenario, an include and the alias points table alike.
TEST_F(Automation, ARefusedLineIsAnErrorNamingIt)
{
    using namespace std::string_literals;
    const std::string typed(GRAF_PATH_MAX, 'a');
    ASSERT_EQ(Load("long.txt", "type " + typed + "\nkey b\n"), 0);
    EXPECT_EQ(Automation_Action_Count(), 128) << "the typed text's 127 characters, and the line after it";
    EXPECT_EQ(Automation_Action_At(127)->character, 'b');

    const std::string too_long =
        ": the line is longer than the " + std::to_string(STU_LINE_MAX - 1) + " bytes a line may hold";
    Write_Text(dir / "inner.txt", "key a\n");
    struct Case {
        std::string file, text, error;
    } cases[] = {
        {"nul.txt", "key a\nkey b\0junk\nkey c\n"s, ":2: the line holds a NUL byte"},
        {"include.txt", "include inner.txt\0junk\n"s, ":1: the line holds a NUL byte"},
        {"last.txt", "key a\n\0"s, ":2: the line holds a NUL byte"},
        {"longer.txt", "key a\ntype " + std::string(STU_LINE_MAX, 'a') + "\nkey b\n", ":2" + too_long},
        {"unended.txt", "move " + std::string(STU_LINE_MAX * 40, '1'), ":1" + too_long},
    };
    for (const Case &c : cases) {
        EXPECT_NE(Load(c.file, c.text), 0) << c.file;
        EXPECT_EQ(Automation_Driver_Active(), 0) << c.file;
        EXPECT_EQ(Automation_Driver_Load_Error(), (dir / c.file) + c.error) << c.file;
    }

    // The same in the alias points table, which every load reads until it is mended.
    for (const std::string &table :
         {"PoC.Ask 30 46\nMain.Map\0 100 60\n"s, "PoC.Ask 30 46\nMain.Map " + std::string(STU_LINE_MAX, '1') + "\n"}) {
        Write_Text(dir / "alias.fwv", table);
        Automation_Driver_Set_Alias_Points_Path((dir / "alias.fwv").c_str());
        const std::string why = table.find('\0') != std::string::npos ? ": the line holds a NUL byte" : too_long;
        for (int load = 0; load < 2; load++) {
            EXPECT_NE(Load("good.txt", "key a\n"), 0);
            EXPECT_EQ(Automation_Driver_Load_Error(), (dir / "alias.fwv") + ":2" + why);
        }
    }
    Write_Text(dir / "alias.fwv", "PoC.Ask 30 46\nMain.Map 100 60\n");
    EXPECT_EQ(Load("good.txt", "click Main.Map\n"), 0);
    EXPECT_EQ(Automation_Alias_Count(), 2);
}

TEST_F(Automation, VariablesExpandInTypedText)
{
    ASSERT_EQ(Load("vars.txt", "type $SAVE_NAME\ntype $NOPE!\ntype cost $\n"), 0);
    std::string typed;
    for (int i = 0; i < Automation_Action_Count(); ++i) typed += (char)Automation_Action_At(i)->character;
    ASSERT_GE(typed.size(), 15u);
    EXPECT_EQ(typed.substr(0, 3), "AD-");
    for (int i = 3; i < 15; ++i) EXPECT_TRUE(std::isdigit((unsigned char)typed[(size_t)i])) << typed;
    EXPECT_EQ(typed.substr(15), "$NOPE!cost $");

    Automation_Set_Variable("A", "1");
    Automation_Set_Variable("B", "2");
    Automation_Set_Variable("C", "3");
    Automation_Set_Variable("D", "4");
    Automation_Set_Variable("A", "one");
    EXPECT_STREQ(Automation_Get_Variable("A"), "one");
    EXPECT_EQ(Automation_Get_Variable("D"), nullptr) << "SAVE_NAME holds one of the four places";
    char out[128];
    Automation_Expand_Variables("$A-$B$C", out, sizeof(out));
    EXPECT_STREQ(out, "one-23");
}

TEST_F(Automation, RunningWaitsKeysEndAndRunningOut)
{
    ASSERT_EQ(Load("run.txt", "wait_screen Main_Menu_Screen\nkey a\nwait 5ms\nkey b\nend\n"), 0);
    Automation_Driver_Frame();  // the state wait holds at once
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);
    Automation_Driver_Frame();
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 1);
    Automation_Driver_Frame();  // starts the wait
    Automation_Driver_Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Automation_Driver_Frame();  // the wait is over and the key goes in the same poll
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 2);
    Automation_Driver_Frame();
    EXPECT_EQ(Automation_Driver_Active(), 0) << "end stops the driver";
    EXPECT_EQ(quit_game_flag, 0) << "and leaves the game running";

    ASSERT_EQ(Load("out.txt", "key c\n"), 0);
    Automation_Driver_Frame();
    Automation_Driver_Frame();
    EXPECT_EQ(quit_game_flag, 1) << "a scenario that runs out ends the game";
    EXPECT_EQ(Automation_Driver_Active(), 0);

    quit_game_flag = 0;
    platform_quit_requested = 0;
    ASSERT_EQ(Load("trailing.txt", "key d\nwait 300ms\n"), 0);
    Automation_Driver_Frame();
    Automation_Driver_Frame();  // starts the last action, the wait
    Automation_Driver_Frame();
    EXPECT_EQ(quit_game_flag, 0) << "a trailing wait is waited out before the scenario completes";
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    Automation_Driver_Frame();
    EXPECT_EQ(quit_game_flag, 1);
}

TEST_F(Automation, StateWaitTimesOut)
{
    ASSERT_EQ(Load("timeout.txt", "wait_screen PoC_Screen 300ms\nkey a\n"), 0);
    Automation_Driver_Frame();
    Automation_Driver_Frame();
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    Automation_Driver_Frame();  // time-out, advancing
    Automation_Driver_Frame();
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 1);
}

// What is not a regular file is refused as what it is (a socket too, which no open reaches, and
// what a name in other capitals reaches); a file whose read fails says why, not that it is empty;
// a line of gigabytes is refused where it passes the limit, the rest of it not read (the time
// limit ends a run that reads it through).
TEST_F(Automation, UnusableScenariosSayWhy)
{
    alarm(60);
    std::filesystem::create_directories(dir / "folder.txt");
    const std::string socket_path = dir / "scenario.sock";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    ASSERT_EQ(bind(listener, (const struct sockaddr *)&address, sizeof address), 0);
    // One action, then a line of 64 GiB without an end: a sparse file, nothing of it on the disk.
    const std::string huge = dir / "huge.txt";
    Write_Text(huge, "key a\n");
    ASSERT_EQ(truncate(huge.c_str(), (off_t)64 << 30), 0);
    struct Case {
        const char *name;
        std::string path;
        const char *text;  // written when not null
        std::string error;
    } cases[] = {
        {"missing", dir / "missing.txt", nullptr,
         "could not open " + (dir / "missing.txt") + " (No such file or directory)"},
        {"folder", dir / "folder.txt", nullptr, (dir / "folder.txt") + " is not a regular file (a folder)"},
        {"device", "/dev/zero", nullptr, "/dev/zero is not a regular file (a device)"},
        {"socket", socket_path, nullptr, socket_path + " is not a regular file (a socket)"},
        // Reached by the name without regard to case: said as what stands there all the same.
        {"socket named in capitals", dir / "SCENARIO.SOCK", nullptr,
         (dir / "SCENARIO.SOCK") + " is not a regular file (a socket)"},
        {"folder named in capitals", dir / "FOLDER.TXT", nullptr,
         (dir / "FOLDER.TXT") + " is not a regular file (a folder)"},
        // A regular file whose every read fails (its own process's memory at address 0).
        {"read fails", "/proc/self/mem", nullptr, "could not read /proc/self/mem (Input/output error)"},
        {"line of 64 GiB", huge, nullptr,
         huge + ":2: the line is longer than the " + std::to_string(STU_LINE_MAX - 1) + " bytes a line may hold"},
        {"empty", dir / "empty.txt", "", "the scenario is empty (no line holds an action)"},
        {"no good line", dir / "bad.txt", "jump\nwait forever\n\x01\x02\x03\n",
         "the scenario is empty (no line holds an action)"},
        {"include loop", dir / "a.txt", "include b.txt\n",
         "include depth exceeded (limit 8) at " + (dir / "a.txt") + "; do the includes form a loop?"},
    };
    Write_Text(dir / "b.txt", "key x\ninclude a.txt\n");
    for (const Case &c : cases) {
        if (c.text != nullptr) Write_Text(c.path, c.text);
        EXPECT_NE(Automation_Driver_Load_Scenario(c.path.c_str()), 0) << c.name;
        EXPECT_EQ(Automation_Driver_Active(), 0) << c.name;
        EXPECT_EQ(Automation_Driver_Load_Error(), c.error) << c.name;
    }
    EXPECT_EQ(Load("good.txt", "key a\n"), 0);
    EXPECT_STREQ(Automation_Driver_Load_Error(), "");
    close(listener);
    alarm(0);
}

TEST_F(Automation, ActionsBeyondTheTableAreToldAsACut)
{
    auto keys = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "key a\n";
        return s;
    };
    Write_Text(dir / "full.txt", keys(AUTOMATION_ACTIONS_MAX));
    struct Case {
        const char *name;
        std::string text;
        int cut;
    } cases[] = {
        {"exactly full", keys(AUTOMATION_ACTIONS_MAX), 0},
        {"full, then comments", keys(AUTOMATION_ACTIONS_MAX) + "# done\n\n", 0},
        {"one more", keys(AUTOMATION_ACTIONS_MAX) + "key b\n", 1},
        {"typed text overflows", keys(AUTOMATION_ACTIONS_MAX - 1) + "type abc\n", 1},
        {"more after a full include", "include full.txt\nkey b\n", 1},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(Load("long.txt", c.text), 0) << c.name;
        EXPECT_EQ(Automation_Action_Count(), AUTOMATION_ACTIONS_MAX) << c.name;
        EXPECT_EQ(Automation_Driver_Scenario_Cut(), c.cut) << c.name;
    }
    EXPECT_EQ(Load("short.txt", "key a\n"), 0);
    EXPECT_EQ(Automation_Driver_Scenario_Cut(), 0);
}

namespace {

// The keys the frames of a recording hold, one a frame (0 for a frame without one).
std::vector<uint32_t> Recorded_Keys(const std::string &path)
{
    std::vector<uint32_t> keys;
    std::stringstream in(Read_Text(path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
        keys.push_back(fields.size() == 9 && fields[7] == "1" ? (uint32_t)std::stoul(fields[8]) : 0u);
    }
    return keys;
}

}  // namespace

// While a recording runs, a quit waits its turn behind the keys typed before it, whatever asks for
// it (a script's quit or its end, a closed window, a quit signal), and is taken in the event pass
// whose frame records it; behind a full queue of waiting keys it is taken at once, unrecorded,
// rather than dropped.
TEST_F(Automation, AQuitWhileRecordingWaitsItsTurnAfterTheKeysBeforeIt)
{
    constexpr uint32_t A = 'a' | ('a' << 8), B = 'b' | ('b' << 8), X = 'x' | ('x' << 8);
    constexpr int PASSES_MAX = 8;
    const auto closed_window = [] {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    struct Case {
        const char *name;
        const char *scenario;         // the script driving the run; null: none
        int waiting;                  // keys typed before the first pass, a, b, a, b, ...
        std::function<void()> ask;    // before the first pass
        bool signal;                  // a quit signal, in a child of its own
        std::vector<uint32_t> taken;  // what the frames up to the quit's hold
    };
    const Case cases[] = {
        {"a script's quit", "quit\n", 2, nullptr, false, {A, B, RUN_EVENT_QUIT}},
        {"a script that runs out", "key x\n", 2, nullptr, false, {A, B, X, RUN_EVENT_QUIT}},
        {"a closed window", nullptr, 3, closed_window, false, {A, B, A, RUN_EVENT_QUIT}},
        {"a quit signal", nullptr, 2, [] { std::raise(SIGTERM); }, true, {A, B, RUN_EVENT_QUIT}},
        // The held queue takes one key fewer than its size: the last of these is dropped.
        {"a full queue of keys", nullptr, KEYBOARD_BUFFER_SIZE, closed_window, false, {A}},
    };
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "quit.rpl";
        quit_game_flag = 0;
        platform_quit_requested = 0;
        if (c.scenario != nullptr) {
            ASSERT_EQ(Load("quit.txt", c.scenario), 0);
        }
        Platform_Register_Frame_Callback(Automation_Driver_Frame);
        // The pass that takes the quit (0: none).
        const auto run = [&c, &path] {
            if (Platform_Record_Start(path.c_str()) != 0) return -1;
            if (c.signal) Platform_Install_Quit_Signals();
            for (int i = 0; i < c.waiting; i++) Platform_Keyboard_Buffer_Add_Key_Press('a' + i % 2, 0, 'a' + i % 2);
            if (c.ask) c.ask();
            int taken = 0;
            for (int pass = 1; pass <= PASSES_MAX && taken == 0; pass++) {
                Platform_Event_Handler();
                if (quit_game_flag != 0) taken = pass;
            }
            Platform_Record_Stop();
            return taken;
        };
        const int expected = c.taken.back() == RUN_EVENT_QUIT ? (int)c.taken.size() : 1;
        if (c.signal) {
            // Forked without a new start: the child records into the folder this test reads.
            GTEST_FLAG_SET(death_test_style, "fast");
            EXPECT_EXIT(std::_Exit(run()), ::testing::ExitedWithCode(expected), "");
        } else {
            EXPECT_EQ(run(), expected) << "the pass that took the quit";
        }
        const std::vector<uint32_t> recorded = Recorded_Keys(path);
        const size_t held = std::min(recorded.size(), c.taken.size());
        EXPECT_EQ(std::vector<uint32_t>(recorded.begin(), recorded.begin() + (long)held), c.taken);
        const long quits = c.taken.back() == RUN_EVENT_QUIT ? 1 : 0;
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), (uint32_t)RUN_EVENT_QUIT), quits)
            << "the quit recorded once, or not at all when taken at once";
        // The keys still waiting are handed over and dropped: the next row starts with none.
        do {
            Platform_Hand_Over_Held_Key();
            Platform_Keyboard_Buffer_Clear();
        } while (Platform_Pass_Key() != 0);
        Automation_Driver_Shutdown();
    }
    SDL_Quit();
}
