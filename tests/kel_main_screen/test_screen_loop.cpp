// A screen ends by itself while a script waits through the world turn, whatever screen a notice or
// a spell of the turn has made current; outside the world turn only the next-turn screen does. Nobody
// answers there, nor in a headless run nobody drives; anywhere else somebody does.
#include <gtest/gtest.h>

#include <string>

#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"

namespace {

struct Saved_Screen_State {
    int16_t screen = current_screen;
    int16_t wait = g_headless_turn_wait;
    int16_t running = g_world_turn_running;
    int16_t unattended = g_headless_unattended;
    ~Saved_Screen_State()
    {
        current_screen = screen;
        g_headless_turn_wait = wait;
        g_world_turn_running = running;
        g_headless_unattended = unattended;
    }
};

bool Ends_By_Itself(void)
{
    int frames = 0;
    bool done = false;
    for (int i = 0; i < HEADLESS_UNATTENDED_FRAMES && !done; i++) done = Unattended_Frame_Done(&frames);
    return done;
}

TEST(ScreenLoop, AWaitingScriptSeesTheWorldTurnsScreensEndWhicheverScreenIsCurrent)
{
    Saved_Screen_State saved;
    struct Case {
        int16_t unattended, wait, running, screen;
        bool ends, boxes_end;
    };
    const Case cases[] = {
        {0, 1, 1, scr_Main_Screen, true, true},  // an item made in the world turn showed the main screen
        {0, 1, 1, scr_City_Screen, true, true},  // a notice opened a city
        {0, 1, 0, scr_Next_Turn, true, true},
        {0, 1, 0, scr_Main_Screen, false, false},  // the player's own turn: the script drives
        {0, 0, 1, scr_Main_Screen, false, false},  // a player, a script or a playback answers
        {1, 0, 0, scr_Main_Screen, true, false},   // a headless run nobody drives
    };
    for (const Case &c : cases) {
        g_headless_unattended = c.unattended;
        g_headless_turn_wait = c.wait;
        g_world_turn_running = c.running;
        current_screen = c.screen;
        const std::string name = "unattended " + std::to_string(c.unattended) + " wait " + std::to_string(c.wait) +
                                 " running " + std::to_string(c.running) + " screen " + std::to_string(c.screen);
        EXPECT_EQ(Ends_By_Itself(), c.ends) << name;
        EXPECT_EQ(Unattended_Box_Frames() != 0, c.boxes_end) << name;
        EXPECT_EQ(Someone_Answers(), !c.ends) << name;
    }
}

}  // namespace
