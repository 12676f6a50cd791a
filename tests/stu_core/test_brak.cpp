#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

#include "STU_BRAK.h"
#include "STU_Log.h"
#include "Test_Temp_Dir.h"

TEST(CrashReporterDeathTest, AbortIsReportedAndKillsBySignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            STU_BRAK_Install();
            abort();
        },
        testing::KilledBySignal(SIGABRT), "\\[stu-brak\\] SIGABRT \\(abort / failed assertion\\)");
}

// The log's crash line is written once, by the report, and standard error says where the log is.
TEST(CrashReporterDeathTest, TheLogHoldsOneCrashLineAndStandardErrorNamesIt)
{
    // Forked without a new start, so the child writes its log where this test reads it.
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    EXPECT_EXIT(
        {
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            STU_Log_Startup(nullptr);
            STU_BRAK_Install();
            abort();
        },
        testing::KilledBySignal(SIGABRT), "\\[stu-brak\\] the log of this run: " + dir.path + "/tolva_log_new.txt");
    std::ifstream log(dir.path + "/tolva_log_new.txt");
    int crash_lines = 0;
    for (std::string line; std::getline(log, line);) crash_lines += line.find("SIGABRT") != std::string::npos;
    EXPECT_EQ(crash_lines, 1);
}

// The files being written when the crash comes are said as not whole, after where the log is and
// before the back-trace, and in the log after the crash line; a note cleared (its file finished)
// is not said.
TEST(CrashReporterDeathTest, TheReportSaysWhichFilesAreNotWhole)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    const std::string log_path = dir / "tolva_log_new.txt";
    EXPECT_EXIT(
        {
            setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
            STU_Log_Startup(nullptr);
            STU_BRAK_Install();
            STU_BRAK_Set_Unfinished_File(0, "Tolva: recording r.kpz is not whole\n");
            STU_BRAK_Set_Unfinished_File(1, "Tolva: the capture in 'done' is not whole\n");
            STU_BRAK_Set_Unfinished_File(3, "Tolva: the capture in 'cap' is not whole\n");
            STU_BRAK_Set_Unfinished_File(1, nullptr);
            STU_BRAK_Set_Unfinished_File(0, "Tolva: recording r2.kpz is not whole\n");
            abort();
        },
        testing::KilledBySignal(SIGABRT),
        "\\[stu-brak\\] the log of this run: " + log_path +
            "\nTolva: recording r2.kpz is not whole\nTolva: the capture in 'cap' is not whole\n\n");
    const std::string log = Read_Text(log_path);
    const size_t crash = log.find("[FATAL] [GENERAL                ] STU_BRAK.cpp:");
    ASSERT_NE(crash, std::string::npos) << log;
    for (const char *note : {"Tolva: recording r2.kpz is not whole\n", "Tolva: the capture in 'cap' is not whole\n"}) {
        const size_t at = log.find(note);
        ASSERT_NE(at, std::string::npos) << note << log;
        EXPECT_LT(crash, at) << note;
        EXPECT_NE(log.rfind("[ERROR] [GENERAL                ] STU_BRAK.cpp:", at), std::string::npos) << note;
    }
    EXPECT_EQ(log.find("'done'"), std::string::npos) << log;
    EXPECT_EQ(log.find("r.kpz"), std::string::npos) << log;
}

#if defined(__SANITIZE_ADDRESS__)
#define TOLVA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVA_TEST_ASAN 1
#endif
#endif

TEST(CrashReporterDeathTest, BusErrorIsAnUnknownSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef TOLVA_TEST_ASAN
    // The sanitizer's handler was there first: its report follows ours, and it ends the process.
    EXPECT_EXIT(
        {
            STU_BRAK_Install();
            raise(SIGBUS);
        },
        testing::ExitedWithCode(1), "\\[stu-brak\\] unknown signal(.|\\n)*AddressSanitizer: BUS");
#else
    EXPECT_EXIT(
        {
            STU_BRAK_Install();
            raise(SIGBUS);
        },
        testing::KilledBySignal(SIGBUS), "\\[stu-brak\\] unknown signal");
#endif
}

TEST(CrashReporterDeathTest, FaultWhileReportingExitsWithThree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            STU_BRAK_Install();
            // Standard error becomes a full pipe, so the report blocks in its first write; a
            // second handled signal then arrives while the report is in progress.
            int fds[2];
            if (pipe(fds) != 0) _exit(9);
            fcntl(fds[1], F_SETFL, O_NONBLOCK);
            char block[4096] = {};
            while (write(fds[1], block, sizeof block) > 0) {
            }
            fcntl(fds[1], F_SETFL, 0);
            dup2(fds[1], STDERR_FILENO);
            struct sigaction reporter {};
            sigaction(SIGABRT, nullptr, &reporter);
            sigaction(SIGALRM, &reporter, nullptr);
            alarm(1);
            abort();
        },
        testing::ExitedWithCode(3), "");
}

namespace {
void Previous_Handler(int)
{
    static const char text[] = "previous handler ran\n";
    if (write(STDERR_FILENO, text, sizeof text - 1) < 0) _exit(8);
    _exit(7);
}
}  // namespace

// A sanitizer installs its fault handler before main; the report must not swallow it. Both a
// true fault and a sent signal reach the handler that was there before, after the report.
TEST(CrashReporterDeathTest, TheHandlerBeforeItStillRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            signal(SIGSEGV, Previous_Handler);
            STU_BRAK_Install();
            // Not null, so that the undefined-behaviour checks leave the fault to the hardware.
            volatile uintptr_t where = 16;
            volatile int *nowhere = reinterpret_cast<volatile int *>(where);
            *nowhere = 1;
        },
        testing::ExitedWithCode(7), "\\[stu-brak\\] SIGSEGV[^\\n]*\\n(.|\\n)*previous handler ran");
    EXPECT_EXIT(
        {
            signal(SIGFPE, Previous_Handler);
            STU_BRAK_Install();
            raise(SIGFPE);
        },
        testing::ExitedWithCode(7), "\\[stu-brak\\] SIGFPE(.|\\n)*previous handler ran");
}
