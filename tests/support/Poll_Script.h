// Input for a screen's loop in a test: one step runs at each poll of the platform (install
// Run_Poll_Script as its frame step, Frame_Step.h). A loop still running long after the script ended is
// stopped through quit_game_flag and noted in ran_out. Then, Wait, Press and Click_At write the
// script the way the player would give the input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "Fields.h"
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

// Once a grid field is pressed and has stored its cell, the cell is made (column, row), as a grid
// that did not hold its cell to its squares would store it, and the button is released: the screen
// reads a cell that may lie past its grid. Waits for the press at each poll, up to
// Poll_Script::POLLS_MAX; the flag returned tells whether the cell was put.
inline std::shared_ptr<bool> Then_Release_On_Grid_Cell(int16_t column, int16_t row)
{
    struct Put {
        int16_t column, row;
        std::shared_ptr<bool> put;
        int polls;
        void operator()() const
        {
            const bool pressed = Platform_Get_Mouse_Button_State() != 0 && p_fields != nullptr &&
                                 down_mouse_button >= 1 && down_mouse_button < fields_count &&
                                 p_fields[down_mouse_button].kind == ft_Grid;
            if (!pressed) {
                if (polls < Poll_Script::POLLS_MAX) Script().steps.push_front(Put{column, row, put, polls + 1});
                return;
            }
            const Field_Record &grid = p_fields[down_mouse_button];
            *grid.param[3].value_pointer = column;
            *grid.param[4].value_pointer = row;
            Platform_Set_Synthetic_Mouse_Button(0);
            *put = true;
        }
    };
    auto put = std::make_shared<bool>(false);
    Then(Put{column, row, put, 0});
    return put;
}
