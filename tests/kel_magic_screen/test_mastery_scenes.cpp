// The Spell of Mastery's scenes on the stand-in pictures: the human's wizard bent into the sphere
// runs its 43 frames, each held 2 ticks, whatever the wizard's portrait and familiar, whatever the
// player clicks or presses and whether or not a headless script waits through the world turn; the
// victory's frames are held 3 ticks each, a script waiting or not.
#include <cstring>

#include "Screen_Fixture.h"
#include "Video.h"
#include "magic/Magic_Services.h"
#include "magic/screens/Mastery_Scenes.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"

namespace {

class SpellOfMastery_Scenes : public Screen_Test {
protected:
    void TearDown() override
    {
        g_headless_turn_wait = 0;
        current_screen = scr_Main_Screen;
        magic_services = {};
        Screen_Test::TearDown();
    }
};

TEST_F(SpellOfMastery_Scenes, TheDefeatRunsItsFortyThreeFramesWhateverThePlayerDoes)
{
    quit_game_flag = 0;
    _num_players = 2;
    snprintf(_players[1].name, sizeof _players[1].name, "Vessa");
    Magic_Services services = {};
    Magic_Install_Mastery_Scenes(services);
    // The fade-out's and the fade-in's four ticks each, then the 43 frames held 2 ticks each.
    constexpr uint64_t TICKS = 4 + 4 + 43 * 2;
    struct Case {
        uint8_t portrait;
        bool unattended;  // drawn during an unattended world turn: its frames paced all the same
        bool player_acts;
    };
    const Case cases[] = {
        {0, true, false}, {7, true, false}, {13, true, false}, {0, false, false}, {7, false, true}, {13, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "portrait " << (int)c.portrait << " unattended " << c.unattended
                                        << " player acts " << c.player_acts);
        Script() = Poll_Script{};
        if (c.player_acts) {
            Wait(2);
            Click_At(160, 100);
            Press(KEY_ESCAPE);
            Click_At(5, 195, 2);
        }
        g_headless_turn_wait = c.unattended ? 1 : 0;
        current_screen = c.unattended ? scr_Next_Turn : scr_Main_Screen;
        _players[HUMAN_PLAYER_IDX].wizard_id = c.portrait;
        _players[HUMAN_PLAYER_IDX].Prim_Realm = (int16_t)(c.portrait % 5);
        const uint64_t before = Video_Requested_Ticks_Total();
        EXPECT_EQ(services.mastery_defeat_scene(1), 43);
        EXPECT_EQ(Video_Requested_Ticks_Total() - before, TICKS);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(quit_game_flag, 0);
    }
}

// The victory holds each of its frames 3 ticks, whether or not a headless script waits through the
// world turn; while one waits, nobody can end it early, and it runs its full length held.
TEST_F(SpellOfMastery_Scenes, TheVictoryHoldsEachFrameWhileAScriptWaits)
{
    quit_game_flag = 0;
    _num_players = 2;
    Magic_Services services = {};
    Magic_Install_Mastery_Scenes(services);
    constexpr int16_t LENGTH = 12;
    // The fades before and after the frames, four ticks each, then each frame's 3 ticks.
    constexpr uint64_t TICKS = 4 * 4 + LENGTH * 3;
    struct Case {
        bool unattended;
        bool player_acts;
        uint64_t shown;  // the ticks of the field system's own frames: the click's press and Esc's
    };
    const Case cases[] = {{true, false, 0}, {true, true, 2}, {false, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "unattended " << c.unattended << " player acts " << c.player_acts);
        Script() = Poll_Script{};
        Mouse_Clear_Buffers();
        if (c.player_acts) {
            Wait(2);
            Click_At(160, 100);
            Press(KEY_ESCAPE);
        }
        g_headless_turn_wait = c.unattended ? 1 : 0;
        current_screen = c.unattended ? scr_Next_Turn : scr_Main_Screen;
        const uint64_t before = Video_Requested_Ticks_Total();
        EXPECT_EQ(services.mastery_victory_scene(LENGTH, nullptr, 0), LENGTH);
        EXPECT_EQ(Video_Requested_Ticks_Total() - before, TICKS + c.shown);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(quit_game_flag, 0);
    }
}

}  // namespace
