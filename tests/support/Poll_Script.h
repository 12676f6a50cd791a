// Input for a screen's loop in a test: one step runs at each poll of the platform (install
// Run_Poll_Script as its frame step, Frame_Step.h). A loop still running long after the script ended is
// stopped through quit_game_flag and noted in ran_out. Then, Wait, Press and Click_At write the
// script the way the player would give the input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "Mouse.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"

struct Poll_Script {
    static constexpr int POLLS_MAX = 600;
    std::deque<std::function<void()>> steps;
    int polls = 0;
    bool ran_out = false;
};

inline Poll_Script &Script()
{
    static Poll_Script script;
    return script;
}

inline void Run_Poll_Script(void)
{
    Poll_Script &s = Script();
    if (!s.steps.empty()) {
        std::function<void()> step = s.steps.front();
        s.steps.pop_front();
        step();
    } else if (++s.polls > Poll_Script::POLLS_MAX) {
        s.ran_out = true;
        quit_game_flag = 1;
    }
}

// The step runs at the next poll after the steps already written.
inline void Then(std::function<void()> step) { Script().steps.push_back(std::move(step)); }

// Polls in which nothing happens.
inline void Wait(int polls)
{
    for (int k = 0; k < polls; k++) Then([] {});
}

// A key pressed (its code and character), and one poll to read it.
inline void Press(int key, int character)
{
    Then([key, character] { Platform_Keyboard_Buffer_Add_Key_Press(key, 0, character); });
    Wait(1);
}
// A key whose character is its code.
inline void Press(int key) { Press(key, key); }

// The button pressed at (x, y) of the game's screen for one poll, then released for one.
inline void Click_At(int16_t x, int16_t y, int button = 1)
{
    Then([x, y, button] {
        Set_Pointer_Position(x, y);
        Platform_Set_Synthetic_Mouse_Button((int16_t)button);
        int wx = 0, wy = 0;
        Platform_Game_To_Window(x, y, &wx, &wy);
        User_Mouse_Handler((int16_t)button, (int16_t)wx, (int16_t)wy);
    });
    Wait(1);
    Then([] { Platform_Set_Synthetic_Mouse_Button(0); });
    Wait(1);
}
