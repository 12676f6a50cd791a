/*
 * Checks that a fatal exit writes its text to standard error and ends the process with status 1,
 * and that a hook which throws turns that end into an exception the caller can catch.
 */
#include <gtest/gtest.h>

#include "Core_Services.h"
#include "EXIT.h"

namespace {
struct Fatal {};
void Throwing_Hook(const char *text) { throw Fatal{}; }
void Returning_Hook(const char *text) {}
void Install_Fatal_Exit(void (*hook)(const char *text))
{
    Core_Services services = core_services;
    services.fatal_exit = hook;
    Core_Set_Services(services);
}
}  // namespace

TEST(Exit, FatalTextGoesToStandardErrorWithStatusOne)
{
    EXPECT_EXIT(Exit_With_Message("RND no 0's"), testing::ExitedWithCode(1), "RND no 0's\n");
    EXPECT_EXIT(Quit_With_Message(nullptr), testing::ExitedWithCode(1), "");
}

TEST(Exit, HookThatDoesNotReturnMakesTheExitRecoverable)
{
    Install_Fatal_Exit(Throwing_Hook);
    EXPECT_THROW(Exit_With_Message("caught"), Fatal);
    // A hook that returns cannot cancel the exit: the process still ends with status 1.
    Install_Fatal_Exit(Returning_Hook);
    EXPECT_EXIT(Exit_With_Message("still ends"), testing::ExitedWithCode(1), "still ends");
    Install_Fatal_Exit(nullptr);
}
