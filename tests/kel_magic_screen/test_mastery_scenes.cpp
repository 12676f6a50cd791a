// The Spell of Mastery's defeat on the stand-in pictures: the human's wizard bent into the sphere
// runs its 43 frames, each held 2 ticks while someone watches, whatever the wizard's portrait and
// familiar and whatever the player clicks or presses.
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
    struct Case {
        uint8_t portrait;
        bool unattended;  // drawn as during an unattended world turn: every frame, none held
        bool player_acts;
        uint64_t ticks_held;  // past the fades, which every run waits through
    };
    const Case cases[] = {
        {0, true, false, 0},   {7, true, false, 0},  {13, true, false, 0},
        {0, false, false, 86}, {7, false, true, 86}, {13, false, true, 86},
    };
    uint64_t fades = 0;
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
        const uint64_t ticks = Video_Requested_Ticks_Total() - before;
        if (&c == &cases[0]) fades = ticks;
        EXPECT_EQ(ticks - fades, c.ticks_held);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(quit_game_flag, 0);
    }
}

}  // namespace
