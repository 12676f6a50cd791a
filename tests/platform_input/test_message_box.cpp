// The desktop's message box is shown only where someone can answer it: a headless run and a run a
// script drives give its title and text to standard error (and, while a script drives, to the log)
// and say so by returning 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Log_Capture.h"
#include "Test_Temp_Dir.h"
#include "sdl2_Init.h"

TEST(Message_Box, WhileAScriptDrivesNoBoxIsShownAndItsTextGoesToStandardErrorAndTheLog)
{
    // No display either: were a box tried, it would fail at once and be said as not shown.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    struct Case {
        int headless, script;
        int shows;
    } const cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    for (const Case &c : cases) {
        Platform_Set_Headless(c.headless);
        Platform_Set_Script_Drives(c.script);
        EXPECT_EQ(Platform_Shows_Boxes(), c.shows) << "headless " << c.headless << ", script " << c.script;
    }

    Platform_Set_Headless(0);
    Platform_Set_Script_Drives(1);
    Log_Capture log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Platform_Show_Error("Tolva - A Title", "first line\nsecond line"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string text = log.Finish();
    Platform_Set_Script_Drives(0);
    Platform_Set_Headless(1);
    EXPECT_EQ(err, "Tolva - A Title: first line\nsecond line\n");
    EXPECT_NE(text.find("message box \"Tolva - A Title\" not shown: a script drives the run; its text went to standard "
                        "error: first line second line\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("not shown: Couldn"), std::string::npos) << "a box was tried: " << text;
}
