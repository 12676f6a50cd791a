#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "Full_Pipe.h"
#include "STU_BRAK.h"
#include "STU_Log.h"
#include "Test_Temp_Dir.h"

namespace {

// In a death test's child: the log starts in dir, and the crash report is installed over its
// handlers, as the program's start does.
void Start_Log_And_Report(const Test_Temp_Dir &dir)
{
    setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
    STU_Log_Startup(nullptr);
    STU_BRAK_Install();
}

}  // namespace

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
            Start_Log_And_Report(dir);
            abort();
        },
        testing::KilledBySignal(SIGABRT), "\\[stu-brak\\] the log of this run: " + dir.path + "/tolva_log_new.txt");
    const std::string log = Read_Text(dir / "tolva_log_new.txt");
    const size_t first = log.find("SIGABRT");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("SIGABRT", first + 1), std::string::npos) << log;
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
            Start_Log_And_Report(dir);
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
    // The line's number, composed by hand on the crash path, and the function after it.
    const size_t number = crash + std::string("[FATAL] [GENERAL                ] STU_BRAK.cpp:").size();
    const size_t space = log.find(' ', number);
    ASSERT_NE(space, std::string::npos) << log;
    EXPECT_GT(space, number) << log;
    EXPECT_EQ(log.find_first_not_of("0123456789", number), space) << log;
    EXPECT_NE(log[number], '0') << log;
    for (const char *note : {"Tolva: recording r2.kpz is not whole\n", "Tolva: the capture in 'cap' is not whole\n"}) {
        const size_t at = log.find(note);
        ASSERT_NE(at, std::string::npos) << note << log;
        EXPECT_LT(crash, at) << note;
        EXPECT_NE(log.rfind("[ERROR] [GENERAL                ] STU_BRAK.cpp:", at), std::string::npos) << note;
    }
    EXPECT_EQ(log.find("'done'"), std::string::npos) << log;
    EXPECT_EQ(log.find("r.kpz"), std::string::npos) << log;
}

namespace {

// From here on the process is killed (by SIGSYS) at its first write to standard error, as a
// standard error that holds it for good would hold it. False when the filter cannot be set.
bool Die_At_First_Write_To_Stderr(void)
{
    struct sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_writev, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDERR_FILENO, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog filter = {sizeof program / sizeof program[0], program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

}  // namespace

// The log is told first: a standard error that holds the process for good at the report's first
// line leaves the crash line and the unfinished files in the log all the same.
TEST(CrashReporterDeathTest, TheLogIsToldBeforeStandardError)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    EXPECT_EXIT(
        {
            Start_Log_And_Report(dir);
            STU_BRAK_Set_Unfinished_File(0, "Tolva: recording r.kpz is not whole\n");
            STU_LOG(SEV_INFO, LC_GENERAL, "the last line logged");
            if (!Die_At_First_Write_To_Stderr()) _exit(5);
            abort();
        },
        testing::KilledBySignal(SIGSYS), "");
    const std::string log = Read_Text(dir / "tolva_log_new.txt");
    const size_t crash = log.find("] [FATAL] [GENERAL                ] STU_BRAK.cpp:");
    ASSERT_NE(crash, std::string::npos) << log;
    EXPECT_NE(log.find("SIGABRT (abort / failed assertion)\n", crash), std::string::npos) << log;
    EXPECT_NE(log.find("Tolva: recording r.kpz is not whole\n", crash), std::string::npos) << log;
}

#if defined(__SANITIZE_ADDRESS__)
#define TOLVA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVA_TEST_ASAN 1
#endif
#endif

// Under a sanitizer, whose handler was there first, its report follows ours; the process ends by
// the signal all the same.
TEST(CrashReporterDeathTest, BusErrorIsNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef TOLVA_TEST_ASAN
    const std::string sanitizer_report = "(.|\\n)*AddressSanitizer: BUS";
#else
    const std::string sanitizer_report;
#endif
    EXPECT_EXIT(
        {
            STU_BRAK_Install();
            raise(SIGBUS);
        },
        testing::KilledBySignal(SIGBUS), "\\[stu-brak\\] SIGBUS \\(bus error\\)\n" + sanitizer_report);
}

namespace {

// The descriptor the log is written through, or -1.
int Log_Descriptor(void)
{
    const std::string log_path = STU_Log_File_Path();
    for (int fd = 3; fd < 1024; fd++) {
        char link[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
        if (length > 0 && std::string(link, (size_t)length) == log_path) return fd;
    }
    return -1;
}

}  // namespace

TEST(CrashReporterDeathTest, FaultWhileReportingExitsWithThree)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    EXPECT_EXIT(
        {
            Start_Log_And_Report(dir);
            // The log's file becomes a full pipe, so the report waits in its first write of the
            // log; a second handled signal then arrives while the report is in progress.
            const int log_fd = Log_Descriptor();
            if (log_fd < 0 || dup2(Full_Pipe(), log_fd) != log_fd) _exit(9);
            STU_LOG(SEV_INFO, LC_GENERAL, "a line for the report to drain");
            struct sigaction reporter {};
            sigaction(SIGABRT, nullptr, &reporter);
            sigaction(SIGALRM, &reporter, nullptr);
            alarm(1);
            abort();
        },
        testing::ExitedWithCode(3), "");
}

// A call through a wild pointer leaves the instruction pointer in unmapped memory, where the
// unwinder faults while it walks the stack: the report goes on without its back-trace, the handler
// before it still runs (a sanitizer's report), and the process ends by its signal, not by the exit
// code of a fault while reporting.
TEST(CrashReporterDeathTest, AJumpIntoUnmappedMemoryEndsByItsSignal)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    EXPECT_EXIT(
        {
            Start_Log_And_Report(dir);
            using Function = void (*)(void);
            volatile std::uintptr_t address = 0x10;
            reinterpret_cast<Function>(address)();
        },
        testing::KilledBySignal(SIGSEGV), "\\[stu-brak\\] SIGSEGV \\(invalid memory access\\)");
    EXPECT_NE(Read_Text(dir / "tolva_log_new.txt").find("[FATAL]"), std::string::npos);
}

// Standard error a full pipe nobody reads (a traced run's draws filled it), with or without a quit
// pending, or a pipe whose reader is gone: the crash line and the unfinished files reach the log,
// standard error is given only what it takes at once, and the process ends by its signal at once,
// not by SIGPIPE. Under the sanitizer its own report of a fault follows ours, on standard error
// too, and the process ends as soon, by its signal all the same.
TEST(CrashReporterDeathTest, ACrashWithStandardErrorAFullPipeLogsAndEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    enum Standard_Error { FULL_PIPE, READER_GONE };
    struct Case {
        const char *name;
        Standard_Error standard_error;
        bool quit_pending;
        int signal_number;
        const char *reason;
    };
    const Case cases[] = {
        {"an abort", FULL_PIPE, false, SIGABRT, "SIGABRT (abort / failed assertion)"},
        {"an abort after a quit", FULL_PIPE, true, SIGABRT, "SIGABRT (abort / failed assertion)"},
        {"a fault", FULL_PIPE, false, SIGSEGV, "SIGSEGV (invalid memory access)"},
        {"a fault after a quit", FULL_PIPE, true, SIGSEGV, "SIGSEGV (invalid memory access)"},
        {"an abort, the reader gone", READER_GONE, false, SIGABRT, "SIGABRT (abort / failed assertion)"},
        {"a fault, the reader gone", READER_GONE, false, SIGSEGV, "SIGSEGV (invalid memory access)"},
    };
    for (const Case &c : cases) {
        Test_Temp_Dir dir;
        const auto crash = [&] {
            alarm(30);  // a report that waits on standard error ends the child here, not the test run
            Start_Log_And_Report(dir);
            STU_BRAK_Set_Unfinished_File(0, "Tolva: recording r.kpz is not whole\n");
            STU_LOG(SEV_INFO, LC_GENERAL, "the last line logged");
            int ends[2];
            if (c.standard_error == READER_GONE) {
                if (pipe(ends) != 0) _exit(5);
                close(ends[0]);
            } else {
                ends[1] = Full_Pipe();
            }
            dup2(ends[1], STDERR_FILENO);
            if (c.quit_pending) STU_Log_Note_Quit_Pending();
            if (c.signal_number == SIGABRT) abort();
            // Not null, so that the undefined-behaviour checks leave the fault to the hardware.
            volatile uintptr_t where = 16;
            volatile int *nowhere = reinterpret_cast<volatile int *>(where);
            *nowhere = 1;
        };
        EXPECT_EXIT(crash(), testing::KilledBySignal(c.signal_number), "") << c.name;
        const std::string log = Read_Text(dir / "tolva_log_new.txt");
        const size_t last = log.find("the last line logged\n");
        const size_t crash_line = log.find(std::string("[FATAL] [GENERAL                ] STU_BRAK.cpp:"));
        const size_t reason = log.find(std::string(c.reason) + "\n");
        const size_t note = log.find("] [ERROR] [GENERAL                ] STU_BRAK.cpp:");
        ASSERT_NE(crash_line, std::string::npos) << c.name << log;
        EXPECT_LT(last, crash_line) << c.name;
        EXPECT_NE(reason, std::string::npos) << c.name << log;
        EXPECT_EQ(log.rfind('\n', reason), log.rfind('\n', crash_line)) << c.name << ": the reason is the crash line's";
        ASSERT_NE(note, std::string::npos) << c.name << log;
        EXPECT_LT(crash_line, note) << c.name;
        EXPECT_NE(log.find("Tolva: recording r.kpz is not whole\n", note), std::string::npos) << c.name << log;
    }
}

namespace {

// Calls itself until the stack runs out; the depth only keeps the compiler from seeing that, and
// the frame written after the call keeps each call's frame on the stack.
[[gnu::noinline]] size_t Recurse(size_t depth)
{
    volatile char frame[1024];
    frame[0] = (char)depth;
    if (depth == SIZE_MAX) return 0;
    const size_t below = Recurse(depth + 1);
    frame[1] = (char)below;
    return below + (size_t)frame[0];
}

}  // namespace

// A fault of the stack itself, a recursion past its end, leaves the handler no room on that stack:
// it is reported as any other fault, in the log too, and the process ends by it.
TEST(CrashReporterDeathTest, AStackOverflowIsReported)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    EXPECT_EXIT(
        {
            Start_Log_And_Report(dir);
            STU_LOG(SEV_INFO, LC_GENERAL, "the last line logged");
            _exit((int)Recurse(0));
        },
        testing::KilledBySignal(SIGSEGV), "\\[stu-brak\\] SIGSEGV \\(invalid memory access\\)");
    const std::string log = Read_Text(dir / "tolva_log_new.txt");
    const size_t last = log.find("the last line logged\n");
    const size_t crash = log.find("] [FATAL] [GENERAL                ] STU_BRAK.cpp:");
    ASSERT_NE(crash, std::string::npos) << log;
    EXPECT_LT(last, crash);
    EXPECT_NE(log.find("SIGSEGV (invalid memory access)\n", crash), std::string::npos) << log;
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
