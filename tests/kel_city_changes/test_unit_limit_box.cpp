// The unit limit's refusal on the stand-in installation: where somebody answers (a player, a script or
// a playback, with a window or without) the warning box carries the stand-in's message with the
// city's name and a key closes it; a headless run nobody drives passes it by; the turn goes on.
#include <SDL.h>

#include <cstring>
#include <string>

#include "../kel_cities/Cities_Fixture.h"
#include "Dialog_Boxes.h"
#include "Frame_Step.h"
#include "Input.h"
#include "Poll_Script.h"
#include "Test_Engine.h"
#include "cities/City_Records.h"
#include "player/Report_Queues.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "turn/City_Changes.h"
#include "turn/Rules_Services.h"
#include "turn/Turn_Services.h"
#include "turn/screens/Turn_Screen_Services.h"
#include "world/Unit_Record.h"

namespace {

constexpr int16_t BOX_UNIT_TYPE = 40;

class Unit_Limit_Box : public Cities_Test {
protected:
    void SetUp() override
    {
        Cities_Test::SetUp();
        Test_Engine_Start();
        // The stand-in installation comes first, so its MESSAGE.LBX and box pictures are read.
        STU_GRAF_Reset();
        STU_GRAF_Add_Search_Dir(TOLVA_BINARY_DIR "/standin");
        LBX_Close();
        Rules_Install_Services();
        Turn_Install_Screen_Services();
        Initialize_Reports();
        grand_vizier = 0;
        Platform_Keyboard_Buffer_Clear();
        Input_Reset_State();
        Script() = Poll_Script{};
        Install_Frame_Step(Run_Poll_Script);
    }
    void TearDown() override
    {
        Install_Frame_Step(nullptr);
        g_headless_unattended = 0;
        quit_game_flag = 0;
        Turn_Set_Services(Turn_Services{});
        Cities_Test::TearDown();
    }
};

}  // namespace

TEST_F(Unit_Limit_Box, TheRefusalShowsTheStandinMessageWithTheCityWhereSomebodyAnswersAndTheTurnGoesOn)
{
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        g_headless_unattended = unattended;
        _cities = 0;
        _units = 999;
        int16_t idx = Rules_City(0, 10, 20, 0, {.race = rt_Orc, .population = 4, .farmers = 1});
        std::memcpy(_CITIES[idx].name, "Brackwater", 11);
        _CITIES[idx].food_units = 4;
        _CITIES[idx].construction = PRODUCT_UNIT_BASE + BOX_UNIT_TYPE;
        _CITIES[idx].production_units = 30;
        _CITIES[idx].Prod_Accu = 20;
        message_box_text[0] = '\0';
        Script() = Poll_Script{};
        int shown_polls = 0;
        for (int i = 0; i < 3; ++i) Script().steps.push_back([&] { shown_polls++; });
        Script().steps.push_back([] { Platform_Keyboard_Buffer_Add_Key_Press(SDLK_RETURN, 0, '\r'); });

        City_Apply_Production(idx);

        if (unattended) {
            EXPECT_EQ(shown_polls, 0) << "no box";
            EXPECT_STREQ(message_box_text, "");
        } else {
            EXPECT_EQ(shown_polls, 3) << "the box waited for the key";
            EXPECT_TRUE(Script().steps.empty()) << "the key closed the box";
            EXPECT_EQ(std::string(message_box_text),
                      "The world holds too many units to build more in Brackwater. You must disband some units if you "
                      "wish to build or summon any more.");
        }
        EXPECT_EQ(_units, 999) << "no unit made";
        EXPECT_EQ(_CITIES[idx].construction, bt_Trade_Goods) << "the city goes on with trade goods";
        EXPECT_EQ(quit_game_flag, 0);
        Platform_Keyboard_Buffer_Clear();
    }
}
