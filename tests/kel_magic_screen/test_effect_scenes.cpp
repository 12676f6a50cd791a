// The effect scenes on the stand-in pictures: Earth Lore's and Enchant Road's 22 frames, a square
// scene held to a number of frames calling back at each frame, Nature's Wrath's caption naming the
// struck wizard, ended by a click, and the Plane Shift fade.
#include <cstring>
#include <string>
#include <vector>

#include "Log_Capture.h"
#include "Screen_Fixture.h"
#include "World_Builder.h"
#include "magic/Magic_Services.h"
#include "magic/screens/Effect_Scenes.h"
#include "shell/Map_Window.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"

namespace {

// Scenes are installed into a Magic_Services structure and played through its function pointers,
// as a caller of the services would play them. A script of steps, cleared before each play,
// supplies the input while a scene runs. What happened is read afterwards from the captured log,
// from the frame callback and from the map globals, which a scene may change while it plays but
// must leave as it found them.
class Effect_Scenes : public Screen_Test {
protected:
    void TearDown() override
    {
        // The services are global, so they are emptied here to keep a scene from staying installed
        // for a later test.
        magic_services = {};
        Screen_Test::TearDown();
    }
};

TEST_F(Effect_Scenes, NaturesWrathsCaptionNamesTheStruckWizardAndAClickEndsIt)
{
    quit_game_flag = 0;
    g_headless_unattended = 0;
    _num_players = 2;
    snprintf(_players[1].name, sizeof _players[1].name, "Vessa");
    Magic_Services services = {};
    Magic_Install_Effect_Scenes(services);
    Log_Capture log;
    for (int16_t caster : {1, 0}) {
        Script() = Poll_Script{};
        // Five empty steps let the scene run a little before the click arrives.
        for (int k = 0; k < 5; k++) Script().steps.push_back([] {});
        Script().steps.push_back([] {
            int wx = 0, wy = 0;
            // The click is given in window coordinates, so the game point 160, 100 is converted
            // first.
            Platform_Game_To_Window(160, 100, &wx, &wy);
            Platform_Set_Synthetic_Mouse_Button(1);
            User_Mouse_Handler(1, (int16_t)wx, (int16_t)wy);
        });
        // The button is released in a step of its own, so the press is there to be seen for at
        // least one step and does not carry over into the next play.
        Script().steps.push_back([] { Platform_Set_Synthetic_Mouse_Button(0); });
        services.natures_wrath_scene(caster);
        EXPECT_FALSE(Script().ran_out) << caster;
    }
    const std::string text = log.Finish();
    const size_t rival = text.find("Nature's Wrath scene: Nature's Wrath strikes Vessa, ");
    // With two players the struck wizard is the one who did not cast: caster 0 strikes Vessa,
    // caster 1 strikes the human, whom the caption calls "you".
    const size_t human = text.find("Nature's Wrath scene: Nature's Wrath strikes you, ");
    ASSERT_NE(rival, std::string::npos) << text;
    ASSERT_NE(human, std::string::npos) << text;
    // The first comma after the match follows the name Vessa, and the frame count starts two
    // characters on. The assertions above guarantee that the match exists.
    const int frames = atoi(text.c_str() + text.find(", ", rival) + 2);
    EXPECT_LT(frames, 20) << "the click ended it";
}

TEST_F(Effect_Scenes, EarthLoreAndEnchantRoadPlayTwentyTwoFramesAndPutTheMapViewBack)
{
    quit_game_flag = 0;
    g_headless_unattended = 0;
    Magic_Services services = {};
    Magic_Install_Effect_Scenes(services);
    Log_Capture log;
    // The view differs from the square at 40, 30 on plane 1 in all three values, so each one shows
    // whether it was put back.
    _map_x = 3;
    _map_y = 4;
    _map_plane = 0;
    for (int16_t spell : {10, 55}) {
        Script() = Poll_Script{};
        // The 0 leaves the number of frames to the scene, and the null pointer asks for no
        // callback.
        services.square_scene(spell, 40, 30, 1, 0, nullptr);
        EXPECT_FALSE(Script().ran_out) << spell;
        EXPECT_EQ(_map_x, 3);
        EXPECT_EQ(_map_y, 4);
        EXPECT_EQ(_map_plane, 0);
    }
    const std::string text = log.Finish();
    EXPECT_NE(text.find("Terrain scene: spell 10 at 40,30,1, 22 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("Terrain scene: spell 55 at 40,30,1, 22 frames"), std::string::npos) << text;
}

// The frames a scene calls back with, and the map view at its closing call (-1).
std::vector<int16_t> frames_called;
int16_t view_at_end[3] = {-1, -1, -1};

TEST_F(Effect_Scenes, ASquareSceneCallsBackAtEachFrameItDrawsThenOnceWithTheMapViewPutBack)
{
    quit_game_flag = 0;
    g_headless_unattended = 0;
    Magic_Services services = {};
    Magic_Install_Effect_Scenes(services);
    struct Case {
        int16_t spell, frames, expected;  // the stand-in pictures have 22 frames
    };
    // Change Terrain held to 12, Corruption with the scene's own count, Earth Lore's own scene.
    const Case cases[] = {{15, 12, 12}, {85, 0, 22}, {10, 0, 22}, {10, 30, 22}};
    for (const Case &c : cases) {
        // The trace joins both numbers: spell 15 held to 12 frames shows as 1512.
        SCOPED_TRACE(c.spell * 100 + c.frames);
        _map_x = 3;
        _map_y = 4;
        _map_plane = 0;
        frames_called.clear();
        Script() = Poll_Script{};
        // The lambda captures nothing, so it reports through the variables at namespace scope.
        services.square_scene(c.spell, 40, 30, 1, c.frames, [](int16_t frame) {
            frames_called.push_back(frame);
            if (frame == -1) {
                view_at_end[0] = _map_x;
                view_at_end[1] = _map_y;
                view_at_end[2] = _map_plane;
            } else {
                EXPECT_EQ(_map_plane, 1) << "the frames are drawn over the square";
            }
        });
        EXPECT_FALSE(Script().ran_out);
        std::vector<int16_t> expected;
        for (int16_t f = 0; f < c.expected; f++) expected.push_back(f);
        // A scene of 12 frames gives 0 to 11 and then -1, thirteen calls in all. Comparing the
        // whole sequence also catches a missing closing call, which would leave view_at_end with
        // the previous case's values.
        expected.push_back(-1);
        EXPECT_EQ(frames_called, expected);
        EXPECT_EQ(view_at_end[0], 3);
        EXPECT_EQ(view_at_end[1], 4);
        EXPECT_EQ(view_at_end[2], 0);
    }
}

TEST_F(Effect_Scenes, APlaneShiftFadeLeavesTheStackAndTheMapViewWhereTheyWere)
{
    quit_game_flag = 0;
    g_headless_unattended = 0;
    Magic_Services services = {};
    Magic_Install_Effect_Scenes(services);
    // Emptying the unit list makes the two new units _UNITS[0] and _UNITS[1], the ones examined
    // below.
    _units = 0;
    for (int k = 0; k < 2; k++) Build_Unit(0, 35, 20, 10, 1, {.road_turns = 0});
    _map_x = 3;
    _map_y = 4;
    _map_plane = 0;
    Log_Capture log;
    // The last argument selects a crossing or a refused shift, as the log lines tell.
    for (int16_t crossed : {1, 0}) {
        Script() = Poll_Script{};
        services.plane_shift_scene(20, 10, 1, crossed);
        EXPECT_FALSE(Script().ran_out);
        // Both units stay on plane 1 even when the shift is shown as crossing: the scene only
        // plays the fade and does not move the stack.
        EXPECT_EQ(_UNITS[0].wp, 1);
        EXPECT_EQ(_UNITS[1].wp, 1);
        EXPECT_EQ(_map_x, 3);
        EXPECT_EQ(_map_plane, 0);
    }
    const std::string text = log.Finish();
    EXPECT_NE(text.find("Plane shift scene: 2 units at 20,10,1, crossing"), std::string::npos) << text;
    EXPECT_NE(text.find("Plane shift scene: 2 units at 20,10,1, refused"), std::string::npos) << text;
}

}  // namespace
