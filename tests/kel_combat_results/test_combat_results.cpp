// The results scroll's lines for the outcomes of a battle, read from the stand-in installation's
// messages; and that the scroll and the raze prompt wait for an answer wherever somebody answers,
// a tick a pass, and are passed by in a headless run nobody drives.
#include <functional>
#include <string>
#include <vector>

#include "../kel_combat_outcome_rules/Outcome_Fixture.h"
#include "Dialog_Boxes.h"
#include "Palette.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Video.h"
#include "combat/Combat_Entry.h"
#include "combat/screens/Combat_Results_Scroll.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "turn/Next_Turn.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"

namespace {

class CombatResults : public Outcome_Test {
protected:
    void SetUp() override
    {
        Outcome_Test::SetUp();
        Test_Search_Standin_Data();
        GUI_Multipurpose_Int = 0;
        destroy_combat_city = 0;
        _active_battle_unit = -1;
    }
    void TearDown() override
    {
        destroy_combat_city = 0;
        Outcome_Test::TearDown();
    }
    static std::vector<std::string> Lines(int16_t city)
    {
        static Combat_Results_Line lines[COMBAT_RESULTS_LINES_MAX];
        const int n = Combat_Results_Scroll_Lines(city, lines);
        std::vector<std::string> out;
        for (int i = 0; i < n; i++) out.push_back(std::to_string(lines[i].kind) + ":" + lines[i].text);
        return out;
    }
};

TEST_F(CombatResults, ARazedCityShowsItsDestructionAndNoLosses)
{
    const int16_t city = City(1, 8, 2);
    combat_results_scroll_message = crc_Won;
    GUI_Multipurpose_Int = -3;
    combat_results_gold = 120;
    combat_results_population_lost = 2;
    combat_results_buildings_lost = 1;
    combat_results_lost_buildings[0] = 5;
    destroy_combat_city = 1;
    const std::vector<std::string> expected = {
        "0:You Are Victorious",
        "3:You have lost 3 fame.",
        "3:120 gold pieces were looted.",
        "3:The city has been completly destroyed.",
    };
    EXPECT_EQ(Lines(city), expected);
}

TEST_F(CombatResults, EachOutcomeHasItsHeadlineAndACityItsLosses)
{
    const int16_t city = City(0, 8, 2);
    static Building_Data_Record buildings[NUM_BUILDINGS] = {};
    Building_Data_Record *const loaded = bldg_data_table;
    bldg_data_table = buildings;
    snprintf(bldg_data_table[5].name, sizeof bldg_data_table[5].name, "Smithy");
    snprintf(bldg_data_table[7].name, sizeof bldg_data_table[7].name, "Barracks");
    snprintf(GUI_NearMsgString, GUI_NEAR_MSG_SIZE, "While fleeing you lost:1 Spearmen.");
    struct Case {
        int16_t code, city, rampage;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {crc_Auto_Lost, -1, -1, {"0:You Have Been Defeated"}},
        {crc_Fled, -1, -1, {"0:Your Forces Retreat", "1:While fleeing you lost:1 Spearmen."}},
        {crc_Turn_Limit, -1, -1, {"0:The Battle Ends Undecided"}},
        {crc_Computer_Fled, -1, -1, {"0:Your Enemy Has Fled"}},
        {crc_City_Conquered, city, RAMPAGE_RAIDERS, {"0:Town0 has been conquered", "2:Town0 has fallen to raiders"}},
        {crc_Auto_Lost, city, RAMPAGE_RUINS, {"0:You Have Been Defeated", "2:Town0 has been reduced to ruins"}},
        {crc_Auto_Lost, city, RAMPAGE_NONE, {"0:You Have Been Defeated", "2:Monsters rampage through the city."}},
    };
    for (const Case &c : cases) {
        combat_results_scroll_message = c.code;
        _active_battle_unit = c.rampage;
        EXPECT_EQ(Lines(c.city), c.lines) << "outcome " << c.code;
    }
    combat_results_scroll_message = crc_Auto_Lost;
    _active_battle_unit = -1;
    GUI_Multipurpose_Int = 2;
    combat_results_population_lost = 3;
    combat_results_buildings_lost = 2;
    combat_results_lost_buildings[0] = 5;
    combat_results_lost_buildings[1] = 7;
    const std::vector<std::string> expected = {
        "0:You Have Been Defeated",
        "3:You have gained 2 fame.",
        "3:3 thousand inhabitants killed.",
        "4:Destroyed Buildings",
        "5:Smithy",
        "6:Barracks",
    };
    EXPECT_EQ(Lines(city), expected);
    bldg_data_table = loaded;
}

// The scroll and the raze prompt as the game runs them on the stand-in installation, without a
// window: the engine started, the input from a poll script.
class CombatResultsShown : public CombatResults {
protected:
    static void SetUpTestSuite() { Test_Engine_Start(); }
    void SetUp() override
    {
        CombatResults::SetUp();
        Load_Palette(0, -1, 0);  // the font colours live in the palette's block
        Screen_Input_Start();
        quit_game_flag = 0;
        g_headless_unattended = 0;
    }
    void TearDown() override
    {
        Screen_Input_Stop();
        g_headless_unattended = 0;
        CombatResults::TearDown();
    }
    // A city of player 1 the human took: its scroll offers to raze it.
    static void Taken_City(void)
    {
        _combat_environ_idx = City(1, 8, 2);
        _combat_environ = cenv_City;
        _combat_attacker_player = HUMAN_PLAYER_IDX;
        combat_results_scroll_message = crc_Won;
    }
};

constexpr const char *RAZE_QUESTION = "Do you wish to completely destroy this city?";

// Wherever somebody answers, with a window or without, the scroll stays until Esc, and R on it asks
// the raze prompt, whose Raze destroys the city; a headless run nobody drives passes both by and the
// city stands.
TEST_F(CombatResultsShown, TheScrollAndTheRazePromptWaitWhereSomebodyAnswers)
{
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        g_headless_unattended = unattended;
        destroy_combat_city = 0;
        Taken_City();
        message_box_text[0] = '\0';
        Script() = Poll_Script{};
        int scroll_polls = 0;
        bool prompt_asked = false, scroll_left = true;
        for (int i = 0; i < 3; i++) Then([&] { scroll_polls++; });
        Press('r');
        Then([&] { prompt_asked = std::string(message_box_text) == RAZE_QUESTION; });
        Press('r');  // the prompt's Raze
        Then([&] { scroll_left = false; });
        Press(KEY_ESCAPE, 0);
        Combat_Results_Scroll();
        EXPECT_EQ(scroll_polls, unattended ? 0 : 3);
        EXPECT_EQ(prompt_asked, unattended == 0);
        EXPECT_EQ(scroll_left, unattended != 0) << "the scroll stayed up after the prompt";
        EXPECT_EQ(destroy_combat_city, unattended ? 0 : 1);
        EXPECT_FALSE(Script().ran_out);
        if (unattended) {
            EXPECT_EQ(Raze_City_Prompt(RAZE_QUESTION), 1) << "nobody answers: the city stands";
        }
        Platform_Keyboard_Buffer_Clear();
    }
}

// Each pass of the scroll and of the raze prompt waits out a tick: each pass is an event pass, a
// frame of a recording, and one that did not wait would spin through thousands of them a second.
TEST_F(CombatResultsShown, EveryPassOfTheScrollAndTheRazePromptWaitsATick)
{
    constexpr int IDLE = 8;
    struct Case {
        const char *name;
        int key;
        std::function<void()> wait;
    } cases[] = {
        {"the results scroll", KEY_ESCAPE, [] { Combat_Results_Scroll(); }},
        {"the raze prompt", 'n', [] { EXPECT_EQ(Raze_City_Prompt(RAZE_QUESTION), 1); }},
    };
    Taken_City();
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        int idle = 0;
        for (int i = 0; i < IDLE; i++) Then([&] { idle++; });
        Press(c.key, c.key == KEY_ESCAPE ? 0 : c.key);
        const uint64_t before = Video_Requested_Ticks_Total();
        c.wait();
        EXPECT_EQ(idle, IDLE) << c.name << " ended before its answer";
        EXPECT_GE(Video_Requested_Ticks_Total() - before, (uint64_t)IDLE) << c.name;
        EXPECT_EQ(destroy_combat_city, 0) << c.name;
        Platform_Keyboard_Buffer_Clear();
    }
}

}  // namespace
