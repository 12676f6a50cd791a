// SIGTERM (from timeout or ctest) reaches the program as SDL's quit event: a program that nothing
// takes out on a quit still ends, whatever loop it waits in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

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
            Platform_Register_Quit_Callback(nullptr);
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
            Platform_Register_Quit_Callback(Ignore_Quit);
            std::raise(SIGTERM);
            Loop_Forever();
        },
        ::testing::ExitedWithCode(PLATFORM_UNHEARD_QUIT_STATUS), "the headless run did not end by itself");
}

}  // namespace
