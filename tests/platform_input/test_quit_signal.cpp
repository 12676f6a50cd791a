// SIGTERM (from timeout or ctest) reaches the program as SDL's quit event: a program that nothing
// takes out on a quit still ends, whatever loop it waits in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Full_Pipe.h"
#include "Platform_Services.h"
#include "STU_Log.h"
#include "Test_Temp_Dir.h"
#include "sdl2_Init.h"
#include "sdl2_PFL.h"

namespace {

void Ignore_Quit(void) {}

// Waits until the thread id sleeps (in a write or a poll that cannot go on).
void Wait_Until_Asleep(pid_t id)
{
    const std::string stat = "/proc/self/task/" + std::to_string(id) + "/stat";
    for (;;) {
        const std::string text = Read_Text(stat);
        const size_t end = text.rfind(')');
        if (end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S') return;
        std::this_thread::yield();
    }
}

// A death test's child with its log in dir, the quit signals installed and SDL's events started;
// an alarm ends it should it wait for ever.
void Start_Logged_Child(const Test_Temp_Dir &dir)
{
    alarm(30);
    setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
    STU_Log_Startup(nullptr);
    Platform_Install_Quit_Signals();
    SDL_Init(SDL_INIT_EVENTS);
}

// A screen loop that never looks at the quit.
[[noreturn]] void Loop_Forever(void)
{
    for (;;) {
        Platform_Event_Handler();
        SDL_Delay(1);
    }
}

TEST(Quit_Signal_Death, SigtermEndsAProgramThatRegisteredNoWayOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_Init(SDL_INIT_EVENTS);
            Platform_Set_Services({});
            std::raise(SIGTERM);
            Loop_Forever();
        },
        ::testing::ExitedWithCode(PLATFORM_UNHEARD_QUIT_STATUS), "nothing is registered to take the program out");
}

TEST(Quit_Signal_Death, AHeadlessGameWhoseScreenIgnoresTheQuitEndsAfterTheGraceTime)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_Init(SDL_INIT_EVENTS);
            Platform_Set_Headless(1);
            Platform_Services services = {};
            services.quit_requested = Ignore_Quit;
            Platform_Set_Services(services);
            std::raise(SIGTERM);
            Loop_Forever();
        },
        ::testing::ExitedWithCode(PLATFORM_UNHEARD_QUIT_STATUS), "the headless run did not end by itself");
}

// On the simulated clock of a test run the grace counts the game's frames: a stretch of a busy
// machine longer than the grace ends nothing, while a screen that goes on ignoring the quit still
// ends once its frames add up to the grace.
TEST(Quit_Signal_Death, OnTheSimulatedClockTheGraceCountsTheGamesFrames)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto start_ignoring = [] {
        SDL_Init(SDL_INIT_EVENTS);
        Platform_Set_Headless(1);
        Platform_Set_Simulated_Clock(1);
        Platform_Services services = {};
        services.quit_requested = Ignore_Quit;
        Platform_Set_Services(services);
        Platform_Request_Quit();
    };
    EXPECT_EXIT(
        {
            start_ignoring();
            SDL_Delay((uint32_t)PLATFORM_QUIT_GRACE_MS + 200);
            Platform_Event_Handler();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            start_ignoring();
            for (;;) {
                Platform_Sleep_Millies(55);
                Platform_Event_Handler();
            }
        },
        ::testing::ExitedWithCode(PLATFORM_UNHEARD_QUIT_STATUS), "the headless run did not end by itself");
}

// The program's own handler covers the whole run: a signal before SDL starts is kept for the first
// event pass, and one after SDL has stopped no longer kills the program by the default action.
TEST(Quit_Signal_Death, TheProgramsHandlerKeepsASignalFromBeforeSdlStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Platform_Install_Quit_Signals();
            std::raise(SIGTERM);
            SDL_Init(SDL_INIT_EVENTS);
            Platform_Set_Services({});
            Loop_Forever();
        },
        ::testing::ExitedWithCode(PLATFORM_UNHEARD_QUIT_STATUS), "nothing is registered to take the program out");
}

TEST(Quit_Signal_Death, ASignalAfterSdlStoppedLetsTheProgramEndItsOwnWay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Platform_Install_Quit_Signals();
            SDL_Init(SDL_INIT_EVENTS);
            SDL_Quit();
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A signal that comes while the program ends (its screens done, the platform shut down) is never
// taken at an event pass: the program ends its own way, and the log says the signal came.
TEST(Quit_Signal_Death, ASignalWhileTheProgramEndsIsSaidInTheLog)
{
    // Forked without a new start, so the child writes its log where this test reads it.
    GTEST_FLAG_SET(death_test_style, "fast");
    Test_Temp_Dir dir;
    EXPECT_EXIT(
        {
            Start_Logged_Child(dir);
            std::raise(SIGTERM);
            Shutdown_Platform();
            STU_Log_Flush_All();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Count_Occurrences(Read_Text(dir / "tolva_log_new.txt"),
                                "graphics: a quit signal came while the program was ending\n"),
              1u);
}

// A second signal ends the process at once, wherever it is: a loop that never comes to the event
// pass, or a program already on its way out. It says what the run leaves unfinished (a recording,
// a capture), and nothing of what was finished or given up.
TEST(Quit_Signal_Death, ASecondSignalEndsTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *name;
        int second;
        bool capture_finished;
        bool recording_finished;
        const char *said;
    } const cases[] = {
        {"a recording unfinished, SIGTERM", SIGTERM, true, false,
         "a second quit signal: the program ends at once\nTolva: recording r.kpz is not whole\n$"},
        {"a recording unfinished, SIGINT", SIGINT, true, false,
         "a second quit signal: the program ends at once\nTolva: recording r.kpz is not whole\n$"},
        {"both unfinished", SIGTERM, false, false,
         "at once\nTolva: recording r.kpz is not whole\nTolva: the capture in 'cap' is not whole\n$"},
        {"both finished", SIGTERM, true, true, "a second quit signal: the program ends at once\n$"},
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                Platform_Install_Quit_Signals();
                Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, "Tolva: recording r.kpz is not whole\n");
                Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, "Tolva: the capture in 'cap' is not whole\n");
                if (c.capture_finished) Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, nullptr);
                if (c.recording_finished) Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, "");
                std::raise(SIGTERM);
                std::raise(c.second);
                for (;;) SDL_Delay(1);
            },
            ::testing::ExitedWithCode(128 + c.second), c.said)
            << c.name;
    }
}

// Standard error a full pipe nobody reads, or a pipe whose reader is gone: what the second signal
// says goes to the log, which keeps it, after the lines the log held, and the program ends by the
// signal's status, not by SIGPIPE.
TEST(Quit_Signal_Death, ASecondSignalsNotesReachTheLogWhenStandardErrorTakesNothing)
{
    // Forked without a new start, so the child writes its log where this test reads it.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool reader_gone : {false, true}) {
        Test_Temp_Dir dir;
        EXPECT_EXIT(
            {
                alarm(30);  // a handler that waits on standard error ends the child here, not the test run
                setenv("TOLVA_LOG_DIR", dir.path.c_str(), 1);
                STU_Log_Startup(nullptr);
                Platform_Install_Quit_Signals();
                Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, "Tolva: recording r.kpz is not whole\n");
                int ends[2];
                if (reader_gone) {
                    if (pipe(ends) != 0) std::_Exit(5);
                    close(ends[0]);
                } else {
                    ends[1] = Full_Pipe();
                }
                dup2(ends[1], STDERR_FILENO);
                STU_LOG(SEV_INFO, LC_GENERAL, "the last line logged");
                std::raise(SIGTERM);
                std::raise(SIGTERM);
            },
            ::testing::ExitedWithCode(128 + SIGTERM), "")
            << (reader_gone ? "the reader gone" : "a full pipe");
        const std::string log = Read_Text(dir / "tolva_log_new.txt");
        // The whole line holding text, its position in the log.
        auto line_with = [&log](const char *text, size_t *at) {
            const size_t found = log.find(text);
            if (found == std::string::npos) return std::string();
            *at = log.rfind('\n', found) + 1;
            return log.substr(*at, log.find('\n', found) - *at);
        };
        size_t last = 0, second = 0, note = 0;
        EXPECT_NE(line_with("the last line logged", &last), "") << log;
        const std::string second_line = line_with("tolva: a second quit signal: the program ends at once", &second);
        const std::string note_line = line_with("Tolva: recording r.kpz is not whole", &note);
        EXPECT_NE(second_line.find("] [WARN ] [SDL2_PFL               ] sdl2_PFL.cpp:"), std::string::npos) << log;
        EXPECT_NE(note_line.find("] [ERROR] [GENERAL                ] STU_BRAK.cpp:"), std::string::npos) << log;
        EXPECT_LT(last, second);
        EXPECT_LT(second, note);
    }
}

// A quit is said in the log however full its ring is: a traced run's draws may fill the ring
// between two event passes (while a world is made), and a full ring drops the lines that come.
TEST(Quit_Signal_Death, AQuitIsSaidInTheLogWhenItsRingIsFull)
{
    // Forked without a new start, so the child writes its log where this test reads it.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char *name;
        bool taken;
        int status;
        const char *said;
    } const cases[] = {
        {"a quit the game takes", true, 0, "graphics: quit requested\n"},
        {"a quit nothing takes", false, PLATFORM_UNHEARD_QUIT_STATUS,
         "graphics: quit requested, nothing is registered to take the program out: the program ends here\n"},
    };
    for (const Case &c : cases) {
        Test_Temp_Dir dir;
        EXPECT_EXIT(
            {
                Start_Logged_Child(dir);
                Platform_Services services = {};
                if (c.taken) services.quit_requested = Ignore_Quit;
                Platform_Set_Services(services);
                platform_quit_requested = 0;  // forked from this test run, which may have asked for one
                const std::string draw(200, 'd');
                while (STU_LOG(SEV_INFO, LC_RANDOM, "%s", draw.c_str()) > 0) {
                }
                std::raise(SIGTERM);
                Platform_Event_Handler();
                STU_Log_Flush_All();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.status), "")
            << c.name;
        EXPECT_EQ(Count_Occurrences(Read_Text(dir / "tolva_log_new.txt"), c.said), 1u) << c.name;
    }
}

// Where the first signal lands.
enum Landing { ON_THE_MAIN_THREAD, ON_THE_PROCESS, ON_ANOTHER_THREAD };

void Send_Quit(Landing landing, pthread_t main_thread)
{
    if (landing == ON_THE_MAIN_THREAD) pthread_kill(main_thread, SIGTERM);
    if (landing == ON_THE_PROCESS) kill(getpid(), SIGTERM);
    if (landing == ON_ANOTHER_THREAD) std::raise(SIGTERM);  // the calling thread's own
}

// The first signal is noted, and a wait of the main thread in a write is not taken up again,
// whichever thread the signal lands on: a write to a pipe nobody reads returns instead of holding
// the program for ever.
TEST(Quit_Signal_Death, TheFirstSignalEndsAWaitInAWrite)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (Landing landing : {ON_THE_MAIN_THREAD, ON_THE_PROCESS, ON_ANOTHER_THREAD}) {
        EXPECT_EXIT(
            {
                alarm(30);  // a wait taken up again ends the child here, not the test run
                Platform_Install_Quit_Signals();
                int ends[2];
                if (pipe(ends) != 0) std::_Exit(5);
                static char block[65536];
                const pthread_t waiting = pthread_self();
                const pid_t waiting_id = gettid();
                std::thread signaller([waiting, waiting_id, landing] {
                    Wait_Until_Asleep(waiting_id);
                    Send_Quit(landing, waiting);
                });
                // Fills the pipe, then waits in the write until the signal comes.
                for (;;) {
                    if (write(ends[1], block, sizeof block) < 0) break;
                }
                const int error = errno;
                signaller.join();
                std::_Exit(error == EINTR && STU_Log_Quit_Pending() ? 0 : 6);
            },
            ::testing::ExitedWithCode(0), "")
            << "landing " << landing;
    }
}

// Standard error a full pipe nobody reads, written through stdio: a line waits for room until one
// signal comes, whichever thread waits in the write and wherever the signal lands; from then on a
// line it cannot take at once is left out, and one it can take still goes.
TEST(Quit_Signal_Death, AfterOneSignalStandardErrorTakesOnlyWhatGoesAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *name;
        bool writer_on_main_thread;
        Landing landing;
    } const cases[] = {
        {"the main thread writes, the signal comes to the process", true, ON_THE_PROCESS},
        {"another thread writes, the signal lands on the main thread", false, ON_THE_MAIN_THREAD},
        {"another thread writes, the signal lands on it", false, ON_ANOTHER_THREAD},
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                alarm(30);  // a line that waits on for room ends the child here, not the test run
                Platform_Install_Quit_Signals();
                int ends[2];
                if (pipe(ends) != 0) std::_Exit(5);
                Fill_Pipe(ends[1]);
                dup2(ends[1], STDERR_FILENO);
                const pthread_t main_thread = pthread_self();
                std::atomic<pid_t> writer_id{0};
                auto write_lines = [&writer_id] {
                    writer_id = gettid();
                    for (int i = 0; i < 1000; i++) std::fprintf(stderr, "a line nobody reads %d\n", i);
                };
                std::thread other([&] {
                    if (c.writer_on_main_thread) {
                        Wait_Until_Asleep(getpid());
                        Send_Quit(c.landing, main_thread);
                        return;
                    }
                    write_lines();
                });
                if (c.writer_on_main_thread) {
                    write_lines();
                } else {
                    while (writer_id == 0) std::this_thread::yield();
                    Wait_Until_Asleep(writer_id);
                    if (c.landing == ON_THE_MAIN_THREAD) std::raise(SIGTERM);
                    if (c.landing == ON_ANOTHER_THREAD) pthread_kill(other.native_handle(), SIGTERM);
                }
                other.join();
                // Room again: a line that fits goes whole.
                static char drained[65536 * 2];
                fcntl(ends[0], F_SETFL, O_NONBLOCK);
                while (read(ends[0], drained, sizeof drained) > 0) {
                }
                std::fprintf(stderr, "the line after the quit\n");
                const ssize_t got = read(ends[0], drained, sizeof drained);
                const bool whole = got == 24 && std::memcmp(drained, "the line after the quit\n", 24) == 0;
                std::_Exit(whole && STU_Log_Quit_Pending() ? 0 : 6);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// A child that waits for ever, as SDL's box waits for its answer; it ends with the test's child, so
// that nothing is left holding the death test's pipe.
pid_t Fork_Waiting_Child(void)
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) pause();
    }
    return child;
}

// A message box of the desktop's stands as SDL shows one: a child forked while the box is up, which
// waits for ever, and the showing thread waiting for it (waitpid, taken up again after EINTR).
// Returns the child's wait status.
int Box_Child_Waited_For(pid_t box)
{
    int status = 0;
    while (waitpid(box, &status, 0) == -1 && errno == EINTR) {
    }
    return status;
}

// The first quit signal, wherever it lands, takes down a box that is up: its own process ends, the
// wait for it returns, and the quit stands for the next event pass. A child the thread had before
// the box is left alone.
TEST(Quit_Signal_Death, TheFirstSignalTakesDownABoxThatIsUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (Landing landing : {ON_THE_MAIN_THREAD, ON_THE_PROCESS, ON_ANOTHER_THREAD}) {
        EXPECT_EXIT(
            {
                alarm(30);  // a box left up ends the child here, not the test run
                Platform_Install_Quit_Signals();
                const pid_t before = Fork_Waiting_Child();
                sdl2_Box_Up();
                const pid_t box = Fork_Waiting_Child();
                const pthread_t waiting = pthread_self();
                const pid_t waiting_id = gettid();
                std::thread signaller([waiting, waiting_id, landing] {
                    Wait_Until_Asleep(waiting_id);
                    Send_Quit(landing, waiting);
                });
                const int status = Box_Child_Waited_For(box);
                signaller.join();
                const int end = sdl2_Box_Down();
                const bool left = kill(before, 0) == 0;
                kill(before, SIGKILL);
                const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                std::_Exit(killed && end == SDL2_BOX_TAKEN_DOWN && left && Platform_Quit_Signalled() ? 0 : 6);
            },
            ::testing::ExitedWithCode(0), "")
            << "landing " << landing;
    }
}

// The box's own process inherits the program's handler: a quit signal sent to it (as a terminal's
// Ctrl+C reaches every process of the group) ends it, and with it its box. One forked while a box is
// up after the signal came (SDL's next way to show the box) ends at once.
TEST(Quit_Signal_Death, TheBoxsOwnProcessEndsOnAQuitSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            Platform_Install_Quit_Signals();
            sdl2_Box_Up();
            const pid_t box = Fork_Waiting_Child();
            kill(box, SIGTERM);
            const int status = Box_Child_Waited_For(box);
            std::raise(SIGTERM);
            const pid_t next = fork();
            if (next == 0) std::_Exit(0);
            const int next_status = Box_Child_Waited_For(next);
            sdl2_Box_Down();
            const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM;
            const bool next_ended = WIFEXITED(next_status) && WEXITSTATUS(next_status) == PLATFORM_UNHEARD_QUIT_STATUS;
            std::_Exit(ended && next_ended ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {
int m_quits_heard = 0;
void Hear_Quit(void) { m_quits_heard++; }
}  // namespace

// The program's return to its main menu is a quit every screen takes, which the program takes back
// once they have left; a quit of the player's that comes meanwhile (here a script's) stands, and one
// standing already is never turned into a return.
TEST(Quit_Return, AReturnIsTakenBackUnlessAQuitOfThePlayersCameMeanwhile)
{
    Platform_Services services = {};
    services.quit_requested = Hear_Quit;
    Platform_Set_Services(services);
    m_quits_heard = 0;
    platform_quit_requested = 0;
    EXPECT_EQ(Platform_Take_Back_Return(), 0) << "nothing to take back";

    Platform_Request_Return();
    EXPECT_EQ(Platform_Quit_Requested(), 1);
    EXPECT_EQ(m_quits_heard, 1) << "the screens leave as on a quit";
    EXPECT_EQ(Platform_Take_Back_Return(), 1);
    EXPECT_EQ(Platform_Quit_Requested(), 0);

    Platform_Request_Return();
    Platform_Request_Quit();
    EXPECT_EQ(Platform_Take_Back_Return(), 0) << "the player's quit was taken back";
    EXPECT_EQ(Platform_Quit_Requested(), 1);

    Platform_Request_Return();
    EXPECT_EQ(Platform_Take_Back_Return(), 0) << "a quit standing became a return";
    EXPECT_EQ(Platform_Quit_Requested(), 1);
    EXPECT_EQ(m_quits_heard, 2);

    platform_quit_requested = 0;
    Platform_Set_Services({});
}
