// The Spell of Mastery's defeat on the stand-in pictures: the human's wizard bent into the sphere
// runs its 43 frames whatever the wizard's portrait and familiar.
#include <cstring>

#include "Screen_Fixture.h"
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

TEST_F(SpellOfMastery_Scenes, TheDefeatDrawsItsFortyThreeFramesForEveryPortrait)
{
    quit_game_flag = 0;
    // Drawn as during an unattended world turn: every frame, none held.
    g_headless_turn_wait = 1;
    current_screen = scr_Next_Turn;
    _num_players = 2;
    snprintf(_players[1].name, sizeof _players[1].name, "Vessa");
    Magic_Services services = {};
    Magic_Install_Mastery_Scenes(services);
    for (uint8_t portrait : {0, 7, 13}) {
        SCOPED_TRACE(portrait);
        Script() = Poll_Script{};
        _players[HUMAN_PLAYER_IDX].wizard_id = portrait;
        _players[HUMAN_PLAYER_IDX].Prim_Realm = (int16_t)(portrait % 5);
        EXPECT_EQ(services.mastery_defeat_scene(1), 43);
        EXPECT_FALSE(Script().ran_out);
    }
}

}  // namespace
