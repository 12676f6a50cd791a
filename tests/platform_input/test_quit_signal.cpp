// SIGTERM (from timeout or ctest) reaches the program as SDL's quit event: a program that nothing
// takes out on a quit still ends, whatever loop it waits in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "Platform_Services.h"
#include "sdl2_Init.h"
#include "sdl2_PFL.h"

namespace {

void Ignore_Quit(void) {}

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

// A second signal ends the process at once, wherever it is: a loop that never comes to the event
// pass, or a program already on its way out. It says what the run leaves unfinished (a recording,
// a capture), and nothing of what was finished or given up.
TEST(Quit_Signal_Death, ASecondSignalEndsTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int second : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                Platform_Install_Quit_Signals();
                Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, "Tolva: recording r.kpz is not whole\n");
                Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, "Tolva: the capture in 'cap' is not whole\n");
                Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, nullptr);
                std::raise(SIGTERM);
                std::raise(second);
                for (;;) SDL_Delay(1);
            },
            ::testing::ExitedWithCode(128 + second),
            "a second quit signal: the program ends at once\nTolva: recording r.kpz is not whole\n$");
    }
}

// The first signal is noted, and a wait it interrupts is not taken up again: a write to a pipe
// nobody reads returns instead of holding the program for ever.
TEST(Quit_Signal_Death, TheFirstSignalEndsAWaitInAWrite)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);  // a wait taken up again ends the child here, not the test run
            Platform_Install_Quit_Signals();
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(5);
            static char block[65536];
            const pthread_t waiting = pthread_self();
            std::thread signaller([waiting] {
                SDL_Delay(200);
                pthread_kill(waiting, SIGTERM);
            });
            // Fills the pipe, then waits in the write until the signal comes.
            for (;;) {
                if (write(ends[1], block, sizeof block) < 0) break;
            }
            signaller.join();
            std::_Exit(errno == EINTR ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
