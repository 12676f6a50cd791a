// Tests that run a screen's loop: the engine started once per process with the stand-in data
// found, and before each test the input, fields, auto function and help list as a screen finds
// them when the game opens it, with a poll script feeding the loop. After each test the script is
// gone, no key or button is held and no quit is pending; a fixture resets its own services and
// tables before calling Screen_Test::TearDown.
#pragma once

#include "Fields.h"
#include "Frame_Step.h"
#include "Help.h"
#include "Input.h"
#include "Mouse.h"
#include "Poll_Script.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "World_Fixture.h"
#include "sdl2_PFL.h"

// The input as a screen finds it when the game opens it: no key or button held, no fields, Esc
// reaching the screens' hot keys as the game runs, and an empty poll script feeding the loop.
inline void Screen_Input_Start(void)
{
    Platform_Set_Synthetic_Mouse_Button(0);
    Platform_Keyboard_Buffer_Clear();
    Input_Reset_State();
    Enable_Cancel();
    Clear_Fields();
    Script() = Poll_Script{};
    Install_Frame_Step(Run_Poll_Script);
}

// After a test: the script gone, no key or button held, no quit pending.
inline void Screen_Input_Stop(void)
{
    Install_Frame_Step(nullptr);
    Script() = Poll_Script{};
    Platform_Set_Synthetic_Mouse_Button(0);
    Platform_Keyboard_Buffer_Clear();
    quit_game_flag = 0;
}

class Screen_Test : public World_Test {
protected:
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        Test_Search_Standin_Data();
    }
    void SetUp() override
    {
        World_Test::SetUp();
        Platform_Mouse_Input_Disable();
        Deactivate_Auto_Function();
        Deactivate_Help_List();
        Screen_Input_Start();
    }
    void TearDown() override
    {
        Screen_Input_Stop();
        World_Test::TearDown();
    }
};
