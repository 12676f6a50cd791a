// A bound on a test whose fault is a wait that never ends. Past it the running test is named on
// standard error as GoogleTest names a failure (a brief run prints no test's start), with the step
// it was in when one was named, and the binary ends failed, instead of holding the run until its
// time-out. Put one at the start of the test: it is taken back when the test ends, however it
// ends, so that it cannot ring in a later test of the same binary (a binary runs its tests in
// shuffled order).
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

class Test_Alarm {
public:
    explicit Test_Alarm(unsigned seconds) : m_seconds(seconds)
    {
        Compose(nullptr);
        struct sigaction ring = {};
        ring.sa_handler = Ring;
        sigemptyset(&ring.sa_mask);
        sigaction(SIGALRM, &ring, &m_before);
        alarm(seconds);
    }
    ~Test_Alarm()
    {
        alarm(0);
        sigaction(SIGALRM, &m_before, nullptr);
    }
    Test_Alarm(const Test_Alarm &) = delete;
    Test_Alarm &operator=(const Test_Alarm &) = delete;

    // Names the step now under way (a test of several waits), so that the message says which held.
    void Step(const char *what) { Compose(what); }

private:
    // The message is made before the wait, in the buffer the handler does not read, and then
    // handed over: a signal handler may only write and leave.
    void Compose(const char *step)
    {
        const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
        const int next = 1 - s_shown;
        const int length =
            std::snprintf(s_message[next], sizeof s_message[next], "[  FAILED  ] %s.%s: still running after %u s%s%s\n",
                          test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?",
                          m_seconds, step != nullptr ? ", in " : "", step != nullptr ? step : "");
        if (length < 0)
            s_length[next] = 0;
        else
            s_length[next] = (size_t)length < sizeof s_message[next] ? (size_t)length : sizeof s_message[next] - 1;
        s_shown = next;
    }
    static void Ring(int)
    {
        const int shown = s_shown;
        ssize_t written = write(STDERR_FILENO, s_message[shown], s_length[shown]);
        (void)written;
        _exit(1);
    }
    static inline char s_message[2][256];
    static inline size_t s_length[2] = {0, 0};
    static inline volatile sig_atomic_t s_shown = 0;
    unsigned m_seconds;
    struct sigaction m_before = {};
};
