/*
 * Checks the timing statistics, the input-metrics log and the zone profiler through their public
 * calls. The live monitor runs on a hand-moved clock, so its percentiles can be worked out on
 * paper. The two file writers are taken from init to shutdown in temporary folders and their text
 * is read back afterwards, because a file gets its name at shutdown. The profiler takes its path
 * from environment variables, which have to be set before Perf_Init. Clock, variables and the
 * standard-error switch outlive a test, so the tests put them back at their end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "File_Size_Limit.h"
#include "Input_Metrics.h"
#include "Log_Capture.h"
#include "PFL_Perf.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "Test_Temp_Dir.h"

namespace {

// Nearest rank takes the value at position ceil(count * percent / 100), counted from 1, in values
// sorted upwards, so the result is an element and not an interpolation. With the values 1 to 100 a
// percentile equals its own number.
TEST(Percentiles, NearestRank)
{
    uint32_t values[100];
    for (uint32_t i = 0; i < 100; ++i) values[i] = i + 1;
    EXPECT_EQ(Perf_Nearest_Rank(values, 100, 50), 50u);
    EXPECT_EQ(Perf_Nearest_Rank(values, 100, 95), 95u);
    EXPECT_EQ(Perf_Nearest_Rank(values, 100, 99), 99u);
    EXPECT_EQ(Perf_Nearest_Rank(values, 100, 100), 100u);
    // Half of 3 is 1.5, rounded up to position 2. For a single value 0.99 rounds up to position 1,
    // and a count of 0 gives 0.
    EXPECT_EQ(Perf_Nearest_Rank(values, 3, 50), 2u);
    EXPECT_EQ(Perf_Nearest_Rank(values, 1, 99), 1u);
    EXPECT_EQ(Perf_Nearest_Rank(values, 0, 50), 0u);
}

uint64_t g_now = 0;
uint64_t Fake_Clock(void) { return g_now; }

TEST(Live_Monitor, RingStatisticsOverOneHundredIntervals)
{
    unsetenv("TOLVA_FPS_TITLE");
    Perf_Live_Reset();
    Perf_Live_Set_Clock(Fake_Clock);
    g_now = 10000;
    Perf_Live_Note_Present();
    // One present marks a starting point but makes no interval, so there is nothing to report yet
    // and the call returns 0.
    EXPECT_EQ(Perf_Live_Get_Stats(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // Intervals 1..100 ms in a shuffled order.
    for (uint32_t k = 0; k < 100; ++k) {
        // 37 and 100 share no factor, so (k * 37) % 100 meets each number from 0 to 99 once: the
        // steps begin 1, 38, 75, 12. They add up to 5050 ms, which carries the clock past the 5
        // seconds needed for the display lines.
        g_now += (k * 37) % 100 + 1;
        if (k == 50) Perf_Note_Release_Time(2, 30);
        Perf_Live_Note_Present();
    }
    double fps = 0;
    uint32_t p50, p95, p99, max, over;
    ASSERT_EQ(Perf_Live_Get_Stats(&fps, &p50, &p95, &p99, &max, &over), 1);
    EXPECT_EQ(p50, 50u);
    EXPECT_EQ(p95, 95u);
    EXPECT_EQ(p99, 99u);
    EXPECT_EQ(max, 100u);
    // 45 is how many of the intervals last 56 ms or more. The rate below is 100 intervals in 5.05
    // seconds, about 19.8 a second.
    EXPECT_EQ(over, 45u);
    EXPECT_NEAR(fps, 100.0 * 1000.0 / 5050.0, 1e-9);
    char a[32], b[32], c[32];
    ASSERT_EQ(Perf_Live_Get_Display_Lines(a, b, c), 1) << "5 seconds passed, so a window was summarised";
    uint32_t ticks, idle, work_over;
    ASSERT_EQ(Perf_Get_Tick_Accounting(&ticks, &idle, &work_over), 1);
    // The 2 handed to Perf_Note_Release_Time at k == 50 comes back as the idle count, and 102
    // equals the 100 intervals plus those 2.
    EXPECT_EQ(ticks, 102u);
    EXPECT_EQ(idle, 2u);
    Perf_Live_Set_Clock(nullptr);
}

TEST(Live_Monitor, OffWhenAskedAndNothingIsMeasured)
{
    setenv("TOLVA_FPS_TITLE", "0", 1);
    Perf_Live_Reset();
    Perf_Live_Set_Clock(Fake_Clock);
    // These 50 presents would give 49 intervals of 100 ms. With the variable at 0 the statistics
    // call still returns 0.
    for (int i = 0; i < 50; ++i) {
        g_now += 100;
        Perf_Live_Note_Present();
    }
    EXPECT_EQ(Perf_Live_Get_Stats(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    unsetenv("TOLVA_FPS_TITLE");
    Perf_Live_Set_Clock(nullptr);
}

TEST(Input_Metrics_File, RowsViewportAndEnd)
{
    Test_Temp_Dir dir;
    std::string path = dir / "metrics.fwv";
    // Odd arguments are mended, not refused: the header checked below shows the missing driver as
    // ?, scale 0 as 1 and refresh -5 as 0. The second call finds a log active, returns 0 and
    // leaves that header as it was.
    ASSERT_EQ(Input_Metrics_Init(path.c_str(), "SDL2", "", 0, -5), 0);
    EXPECT_EQ(Input_Metrics_Init(path.c_str(), "SDL2", "x11", 2, 60), 0) << "already active";
    Input_Metrics_Note_Viewport(1280, 800, 1280, 800, "integer", "16:10", 4, 0, 0, 1280, 800);
    // Three ticks, with gaps of 12 and 3 ms. Row 1 holds the count, 3, and the longest gap, 12.
    // Row 2 shows 0 for both, so a present starts the counting afresh.
    Input_Metrics_Note_Tick(1000);
    Input_Metrics_Note_Tick(1012);
    Input_Metrics_Note_Tick(1015);
    Input_Metrics_Note_Poll(100, 50);
    Input_Metrics_Record_Present(1020, 1020);
    // The position 40000 is written as 32767. The step is taken from the unclamped values, 40000 -
    // 100 = 39900, and clamped afterwards; taken from the clamped position it would be 32667.
    // Downwards, 45 - 50 gives -5.
    Input_Metrics_Note_Poll(40000, 45);
    Input_Metrics_Set_Reason("cursor");
    // The second time lies 5 ms before the first, and the row shows 0 for that difference instead
    // of a wrapped number. The 50 beside it is 1070 - 1020, the distance from the last present.
    Input_Metrics_Record_Present(1070, 1065);
    Input_Metrics_Shutdown();
    Input_Metrics_Shutdown();
    std::string text = Read_Text(path);
    EXPECT_NE(text.find("#meta backend=SDL2 video_driver=? scale=1 refresh=0 flush_ms=500\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("#viewport after_idx=0 window=1280x800 drawable=1280x800 scale_mode=integer "
                        "aspect_ratio=16:10 scale=4 rect=0,0,1280x800\n"),
              std::string::npos);
    char row1[128], row2[128];
    std::snprintf(row1, sizeof(row1), "%10llu %10llu %7u %8u %6u %8u %5d %5d %6d %6d  %-11s\n", 1ULL, 1020ULL, 0u, 0u,
                  3u, 12u, 100, 50, 100, 50, "frame");
    std::snprintf(row2, sizeof(row2), "%10llu %10llu %7u %8u %6u %8u %5d %5d %6d %6d  %-11s\n", 2ULL, 1070ULL, 50u, 0u,
                  0u, 0u, 32767, -5, 32767, 45, "cursor");
    EXPECT_NE(text.find(row1), std::string::npos) << text;
    EXPECT_NE(text.find(row2), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 12), "#end rows=2\n");
}

TEST(Profiler, ZonesAndNeverTheMetricsFile)
{
    Test_Temp_Dir dir;
    std::string folder = dir.path;
    std::string metrics = folder + "/shared.fwv";
    // With TOLVA_PERF at 0 the profile is named after the metrics file with .perf.fwv added, so
    // the two writers do not share a path.
    setenv("TOLVA_PERF", "0", 1);
    setenv("TOLVA_INPUT_METRICS", metrics.c_str(), 1);
    ASSERT_EQ(Perf_Init("SDL2", "Release"), 0);
    ASSERT_EQ(Perf_Active(), 1);
    EXPECT_NE(std::string(Perf_Path()), metrics) << "the profile must not write the input-metrics file";

    Perf_Zone_End();  // unbalanced
    // 64 zones fit; the 65th begin is counted as an overflow, yet its end is still matched to it.
    // That keeps unbalanced at 2: the stray end above and the zone left open at shutdown. Were the
    // skipped begin forgotten, the 65 ends would leave one more without a partner and the count
    // would be 3.
    for (int i = 0; i < 65; ++i) Perf_Zone_Begin("deep");
    for (int i = 0; i < 65; ++i) Perf_Zone_End();
    Perf_Zone_Begin("outer");
    Perf_Zone_Begin("inner");
    Perf_Zone_End();
    Perf_Zone_End();
    Perf_Zone_Begin("left open");
    Perf_Shutdown();
    unsetenv("TOLVA_PERF");
    unsetenv("TOLVA_INPUT_METRICS");

    std::string text = Read_Text(Perf_Path());
    EXPECT_EQ(text.rfind("#meta backend=SDL2 build=Release perf_instrument=", 0), 0u) << text;
    EXPECT_NE(text.find("#end drains=0 dropped=0 stack_overflows=1 unbalanced=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("#zone     64"), std::string::npos) << "64 deep zones recorded, the 65th skipped";
    EXPECT_NE(text.find(" outer"), std::string::npos);
    EXPECT_NE(text.find(" inner"), std::string::npos);
    EXPECT_NE(text.find(" left open"), std::string::npos);
    // Opening for reading creates nothing, so the check cannot itself produce the file it looks
    // for.
    FILE *shared = std::fopen(metrics.c_str(), "r");
    EXPECT_EQ(shared, nullptr) << "nothing wrote the metrics path";
    if (shared != nullptr) std::fclose(shared);
}

// The profile and the input metrics are written under their whole names up to the longest path;
// a longer one is refused with its name, and nothing is made under a cut name.
TEST(Profiler, FileNamesAreWholeOrRefused)
{
    Test_Temp_Dir dir;
    const std::string limit = std::to_string(GRAF_PATH_MAX - 1);
    const std::string folder = Long_Folder(dir.path, 1100);
    // With ".perf.fwv" after it, the metrics file's name is one character too long.
    const std::string crowded = Long_Folder(dir.path + "/c", GRAF_PATH_MAX - 15);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(crowded);
    struct Case {
        const char *name;
        std::string perf, metrics, written;  // written: "" when refused
        std::string said;                    // on standard error
    };
    const std::string too_long =
        " is longer than the " + limit + " characters a path may have: ignored, no profile is written\n";
    const Case cases[] = {
        {"its own long name", folder + "/perf.fwv", "", folder + "/perf.fwv", ""},
        {"beside the metrics file", "0", folder + "/shared.fwv", folder + "/shared.fwv.perf.fwv", ""},
        {"beside the metrics file, one character too long", "0", crowded + "/m.fwv", "",
         "Tolva: TOLVA_INPUT_METRICS with \".perf.fwv\" added" + too_long},
        {"its own name too long", crowded + "/a-profile-of-a-name-too-long.fwv", "", "",
         "Tolva: TOLVA_PERF" + too_long},
    };
    for (const Case &c : cases) {
        Log_Capture log;
        testing::internal::CaptureStderr();
        setenv("TOLVA_PERF", c.perf.c_str(), 1);
        if (c.metrics.empty())
            unsetenv("TOLVA_INPUT_METRICS");
        else
            setenv("TOLVA_INPUT_METRICS", c.metrics.c_str(), 1);
        EXPECT_EQ(Perf_Init("SDL2", "Release"), c.written.empty() ? -1 : 0) << c.name;
        EXPECT_EQ(Perf_Path(), c.written) << c.name;
        // Called after a refused Perf_Init as well. For an accepted name it has to come before the
        // file is read, since the file has its name only from then on.
        Perf_Shutdown();
        unsetenv("TOLVA_PERF");
        unsetenv("TOLVA_INPUT_METRICS");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.name;
        const std::string text = log.Finish();
        if (!c.written.empty()) {
            EXPECT_EQ(Read_Text(c.written).rfind("#meta backend=SDL2", 0), 0u) << c.name;
        } else {
            // The reason comes first: a log line holds at most LOG_LINE_MAX characters.
            const std::string named = c.metrics.empty() ? c.perf : c.metrics;
            // The pattern stops after 300 characters of the name and has no closing quote, since
            // the log line may cut off the rest.
            EXPECT_NE(text.find("[PERF] no profile is written: its name is longer than the " + limit +
                                " characters a path may have: \"" + named.substr(0, 300)),
                      std::string::npos)
                << text;
            EXPECT_TRUE(std::filesystem::is_empty(crowded)) << c.name;
        }
    }

    const std::string metrics = folder + "/metrics.fwv";
    ASSERT_EQ(Input_Metrics_Init(metrics.c_str(), "SDL2", "", 1, 60), 0);
    EXPECT_EQ(Input_Metrics_Path(), metrics);
    Input_Metrics_Shutdown();
    EXPECT_EQ(Read_Text(metrics).rfind("#meta backend=SDL2", 0), 0u);
    const std::string beyond = crowded + "/metrics-of-a-name-too-long.fwv";
    EXPECT_EQ(Input_Metrics_Init(beyond.c_str(), "SDL2", "", 1, 60), -1);
    EXPECT_TRUE(std::filesystem::is_empty(crowded));
}

// Input metrics and the profile that cannot be written whole: the first failed write is said once,
// when it happens, by the file's own name (whatever other files were written meanwhile), and the
// file is never given its name.
TEST(Metrics_Files, AFailedWriteIsSaidOnceAndNoFileIsMade)
{
    Test_Temp_Dir dir;
    const std::string metrics = dir / "metrics.fwv";
    const std::string profile = dir / "profile.fwv";
    STU_File_Say_Failures_On_Stderr(1);
    testing::internal::CaptureStderr();
    std::string said_before_the_end;
    {
        // Small enough for the metrics to run into it: a row is at least 94 characters, so 10000
        // rows need some 940,000 bytes where 65,536 are allowed. The braces end the limit's life
        // before the checks begin.
        File_Size_Limit limit(64 * 1024);
        setenv("TOLVA_PERF", profile.c_str(), 1);
        ASSERT_EQ(Perf_Init("SDL2", "Release"), 0);
        unsetenv("TOLVA_PERF");
        ASSERT_EQ(Input_Metrics_Init(metrics.c_str(), "SDL2", "", 1, 60), 0);
        for (int i = 0; i < 5000; ++i) {
            Perf_Zone_Begin("zone");
            Perf_Zone_End();
        }
        // Another file written meanwhile, as a saved game is.
        ASSERT_EQ(STU_Write_File_Atomic((dir / "other.txt").c_str(), "x", 1), 1);
        // Steps of 600 ms are longer than the flush_ms=500 of the header, so the log has reason to
        // write during the loop and not just at shutdown.
        for (uint64_t t = 1000; t < 1000 + 10000 * 600; t += 600) Input_Metrics_Record_Present(t, t + 1);
        said_before_the_end = testing::internal::GetCapturedStderr();
        // GetCapturedStderr ends the capture, so a new one is started for the shutdowns. The two
        // halves tell a message given during the run from one given at the end, and are joined
        // below for counting.
        testing::internal::CaptureStderr();
        Input_Metrics_Shutdown();
        Perf_Shutdown();
    }
    const std::string said = said_before_the_end + testing::internal::GetCapturedStderr();
    STU_File_Say_Failures_On_Stderr(0);
    for (const std::string &file : {metrics, profile}) {
        const std::string line = "Tolva: could not write \"" + file + "\": writing \"" + file + ".tmp.";
        size_t count = 0;
        // Searching again from one character further on finds repeats, so a message given at each
        // failed flush would push the count above 1.
        for (size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) count++;
        EXPECT_EQ(count, 1u) << file << "\n" << said;
        EXPECT_NE(said.find("failed: File too large\n", said.find(line)), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    EXPECT_NE(said_before_the_end.find("Tolva: could not write \"" + metrics + "\""), std::string::npos)
        << "said when it fails, not at the end: " << said_before_the_end;
    EXPECT_EQ(said.find("other.txt"), std::string::npos) << said;
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"other.txt"}) << "no temporary is left";
}

// A link put under the profile's or the input metrics' name during the run is treated at the end as
// at the start: one that leads nowhere, or to what is not a regular file, is left as it is and said
// once, and no file is made anywhere.
TEST(Metrics_Files, ALinkPutUnderTheNameDuringTheRunIsLeftAndSaidOnce)
{
    Test_Temp_Dir dir;
    std::filesystem::create_directories(dir / "folder");
    // First a target that is missing, then one that is a folder. The links are removed at the end
    // of a pass, or create_symlink would throw in the next.
    for (const std::string &leads_to : {dir / "missing", dir / "folder"}) {
        const std::string metrics = dir / "metrics.fwv";
        const std::string profile = dir / "profile.fwv";
        STU_File_Say_Failures_On_Stderr(1);
        testing::internal::CaptureStderr();
        setenv("TOLVA_PERF", profile.c_str(), 1);
        ASSERT_EQ(Perf_Init("SDL2", "Release"), 0);
        unsetenv("TOLVA_PERF");
        ASSERT_EQ(Input_Metrics_Init(metrics.c_str(), "SDL2", "", 1, 60), 0);
        Input_Metrics_Record_Present(1000, 1001);
        // Both writers are running, yet their final names are still free, otherwise create_symlink
        // would throw. The links are met at shutdown, when the files are to take these names.
        std::filesystem::create_symlink(leads_to, metrics);
        std::filesystem::create_symlink(leads_to, profile);
        Input_Metrics_Shutdown();
        Perf_Shutdown();
        const std::string said = testing::internal::GetCapturedStderr();
        STU_File_Say_Failures_On_Stderr(0);
        const std::string why = leads_to == dir / "missing"
                                    ? "it leads to a file that does not exist"
                                    : "it leads to \"" + leads_to + "\", which is not a regular file (a folder)";
        for (const std::string &file : {metrics, profile}) {
            const std::string line =
                "Tolva: could not write \"" + file + "\": following the link \"" + file + "\" failed: " + why + "\n";
            EXPECT_EQ(Count_Occurrences(said, line), 1u) << said;
            // is_symlink and read_symlink look at the link itself, where exists would follow it
            // and report the missing target. remove likewise deletes the link and not what it
            // leads to.
            EXPECT_TRUE(std::filesystem::is_symlink(file)) << file;
            EXPECT_EQ(std::filesystem::read_symlink(file), leads_to) << file;
            std::filesystem::remove(file);
        }
        // One message for each of the two files; a further complaint with the same prefix,
        // whatever its wording, would raise the count.
        EXPECT_EQ(Count_Occurrences(said, "Tolva: "), 2u) << said;
        EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    }
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"folder"}) << "no temporary is left";
}

}  // namespace
