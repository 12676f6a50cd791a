// A screen ends by itself while a headless script waits through the world turn, whatever screen a
// notice or a spell of the turn has made current; outside the world turn only the next-turn screen
// does.
#include <gtest/gtest.h>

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
    g_headless_unattended = 0;
    struct Case {
        int16_t wait, running, screen;
        bool ends;
    };
    const Case cases[] = {
        {1, 1, scr_Main_Screen, true},  // an item made in the world turn showed the main screen
        {1, 1, scr_City_Screen, true},  // a notice opened a city
        {1, 0, scr_Next_Turn, true},    {1, 0, scr_Main_Screen, false},  // the player's own turn: the script drives
        {0, 1, scr_Main_Screen, false},                                  // a player at the window
    };
    for (const Case &c : cases) {
        g_headless_turn_wait = c.wait;
        g_world_turn_running = c.running;
        current_screen = c.screen;
        EXPECT_EQ(Ends_By_Itself(), c.ends) << "wait " << c.wait << " running " << c.running << " screen " << c.screen;
        EXPECT_EQ(Unattended_Box_Frames() != 0, c.ends);
    }
}

}  // namespace
