// Where a city may be founded, founding an outpost with its refusals, the outpost view's garrison
// and the naming of new cities, the view and the naming boxes run through keys and clicks.
#include <cstring>
#include <functional>
#include <string>

#include "../kel_city_screens/City_Screens_Fixture.h"
#include "Dialog_Boxes.h"
#include "STU_GRAF.h"
#include "World_Builder.h"
#include "cities/Cities_Services.h"
#include "cities/Outposts.h"
#include "cities/screens/Cities_Screen_Services.h"
#include "cities/screens/City_Naming.h"
#include "cities/screens/Outpost_Screen.h"
#include "overland/Game_Resources.h"
#include "overland/Unit_View_Panel.h"
#include "shell/Army_Screen_Services.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "turn/Rules_Services.h"
#include "turn/Turn_Services.h"
#include "turn/screens/Turn_Screen_Services.h"
#include "world/Army_Services.h"
#include "world/Map_Feature_Records.h"
#include "world/Rule_Services.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stacks.h"

namespace {

// Founds cities on a world whose towers, nodes and units are laid out by the fixture, and checks
// the survey codes, the records changed and the names given. SetUp installs the services of the
// rules, army, turn and cities code, and TearDown replaces them with empty ones before the base
// fixture ends. The derived fixture adds pictures and input helpers for the tests that open
// screens. Those tests queue the whole input first and then make one call that consumes it, so the
// order of the queued polls is the order the screens see.
class City_Sites_Test : public City_Screens_Test {
protected:
    void SetUp() override
    {
        City_Screens_Test::SetUp();
        // Tower 0 lands on (50, 30), the square the survey cases use, and the nodes share the
        // corner (59, 39), away from the squares tested.
        for (int t = 0; t < NUM_TOWERS; t++) _TOWERS[t] = Tower_Record{(uint8_t)(50 + t), 30, -1, 0};
        for (int n = 0; n < NUM_NODES; n++) _NODES[n] = Node_Record{}, _NODES[n].wx = 59, _NODES[n].wy = 39;
        _num_players = 4;
        _units = 0;
        Rules_Install_Services();
        Army_Install_Screen_Services();
        Turn_Install_Screen_Services();
        Cities_Install_Screen_Services();
    }
    void TearDown() override
    {
        Rules_Set_Services({});
        Army_Set_Screen_Services({});
        Turn_Set_Services(Turn_Services{});
        Cities_Set_Services(Cities_Services{});
        City_Screens_Test::TearDown();
    }
    // Returns the new unit's index in _UNITS, which the tests pass to Create_Outpost and use
    // afterwards to see who owns the unit.
    static int16_t Settler(int owner, int x, int y, int p) { return Build_Unit(owner, 40, x, y, p, {.road_turns = 0}); }
};

// A city needs 4 squares of distance on its own plane, counted around the east-west seam: from x
// 59, x 1 is 2 away and x 3 is 4 away. For (3, 13) the larger of the 4 columns and 3 rows decides.
// A tower blocks its square on both planes.
TEST_F(City_Sites_Test, City_Sites_SurveyDistancesPlanesTowersAndLairs)
{
    City().wx = 59, City().wy = 10;  // the home city beside the seam
    _LAIRS[0] = Lair_Record{}, _LAIRS[0].wx = 30, _LAIRS[0].wy = 30, _LAIRS[0].Intact = 1;
    _LAIRS[1] = Lair_Record{}, _LAIRS[1].wx = 32, _LAIRS[1].wy = 30, _LAIRS[1].Intact = 0;
    _world_maps[World_Square_Index(40, 35, 1)] = tt_Ocean;
    struct Case {
        const char *what;
        int x, y, p;
        int16_t code;
    } cases[] = {
        {"4 squares away", 55, 10, 0, sts_Free},
        {"3 squares away", 56, 10, 0, sts_City_Near},
        {"same square on the other plane", 59, 10, 1, sts_Free},
        {"across the seam, 2 apart", 1, 10, 0, sts_City_Near},
        {"across the seam, 4 apart", 3, 13, 0, sts_Free},
        {"tower on the first plane", 50, 30, 0, sts_Tower},
        {"tower on the second plane", 50, 30, 1, sts_Tower},
        {"intact lair", 30, 30, 0, sts_Lair},
        {"cleared lair", 32, 30, 0, sts_Free},
        {"water", 40, 35, 1, sts_Water},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Map_Square_Survey((int16_t)c.x, (int16_t)c.y, (int16_t)c.p), c.code) << c.what;
}

// Player 2 founds here without any queued input: the city takes a random name and nobody is asked
// for one.
TEST_F(City_Sites_Test, City_Sites_ComputerOutpostNamedRoadAndAwareness)
{
    const int16_t settler = Settler(2, 30, 15, 0);
    _players[0].Globals[ge_Awareness] = 1;  // the human: sees the square
    _players[3].Globals[ge_Awareness] = 1;  // a rival: learns of the city
    const int square = World_Square_Index(30, 15, 0);
    // Starts with nothing explored, so a square found explored later was opened by the founding.
    for (int i = 0; i < NUM_PLANES * WORLD_SIZE; ++i) _square_explored[i] = 0;

    ASSERT_EQ(Create_Outpost(30, 15, 0, rt_Dwarven, 2, settler), 1);
    // The fixture's own city is record 0, so the new one must be record 1.
    ASSERT_EQ(_cities, 2);
    const City_Record &city = _CITIES[1];
    EXPECT_EQ(_city_idx, 1);
    EXPECT_EQ(City_House_Count(1), 3);
    EXPECT_EQ(city.size, 0);
    EXPECT_EQ(city.owner_idx, 2);
    EXPECT_EQ(city.race, rt_Dwarven);
    EXPECT_EQ(city.wx, 30);
    EXPECT_EQ(city.wy, 15);
    EXPECT_NE(city.name[0], '\0') << "a random name of the race";
    // Looks for the terminator inside the field itself, so a name filling it to the last byte
    // fails.
    EXPECT_NE(memchr(city.name, 0, sizeof city.name), nullptr);
    EXPECT_NE(_UNITS[settler].owner_idx, 2) << "the settler is gone";
    EXPECT_NE(_map_square_flags[square] & sf_Road, 0);
    EXPECT_NE(_square_explored[square], 0) << "the human holds Awareness";
    EXPECT_EQ(_square_explored[World_Square_Index(33, 15, 0)], 0) << "only around the square itself";
    // The contacts are one bit per player: 1 << 3 is player 3. Neither the human, who holds
    // Awareness too, nor the owner, player 2, has a bit set.
    EXPECT_EQ(city.contacts, 1u << 3) << "only the other holder is told";
}

// The first refusal comes from distance, (22, 20) being 2 squares from the home city, and the
// later ones from the number of cities. Each time the count and the settler's owner must stay as
// they were.
TEST_F(City_Sites_Test, City_Sites_RefusalsChangeNothing)
{
    const int16_t near = Settler(1, 22, 20, 0);
    EXPECT_EQ(Create_Outpost(22, 20, 0, rt_High_Men, 1, near), 0);
    EXPECT_EQ(_cities, 1);
    EXPECT_EQ(_UNITS[near].owner_idx, 1);

    _cities = 99;
    // The filler cities share one far square, so that the refusals below come from the limit of 99
    // and not from a city nearby.
    for (int c = 1; c < 99; ++c) _CITIES[c] = City_Record{}, _CITIES[c].wx = 5, _CITIES[c].wy = 35;
    const int16_t human = Settler(0, 40, 10, 0);
    message_box_text[0] = '\0';
    // Queued before the call, since the message box waits for a key inside it.
    Then([] { Key('x', 'x'); });
    EXPECT_EQ(Create_Outpost(40, 10, 0, rt_High_Men, 0, human), 0);
    EXPECT_STREQ(message_box_text, "No more outposts may be built.");
    EXPECT_EQ(_cities, 99);
    EXPECT_EQ(_UNITS[human].owner_idx, 0) << "the settler lives";

    const int16_t rival = Settler(1, 40, 12, 0);
    // Cleared again, because the human's message would otherwise still be there and look like one
    // for the rival.
    message_box_text[0] = '\0';
    EXPECT_EQ(Create_Outpost(40, 12, 0, rt_High_Men, 1, rival), 0);
    EXPECT_STREQ(message_box_text, "") << "only the human is told";
    EXPECT_EQ(_UNITS[rival].owner_idx, 1);
}

// Pictures are 20 apart across and 24 down, from (36, 103). Picture 8 is column 3 of the second
// row: 36 + 3 * 20 = 96 and 103 + 24 = 127.
TEST_F(City_Sites_Test, Outpost_GarrisonPicturesStandFiveToARow)
{
    struct Case {
        int16_t i, x1, y1;
    } cases[] = {{0, 36, 103}, {4, 116, 103}, {5, 36, 127}, {8, 96, 127}};
    for (const Case &c : cases) {
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Outpost_Garrison_Picture_Coords(c.i, &x1, &y1, &x2, &y2);
        EXPECT_EQ(x1, c.x1) << c.i;
        EXPECT_EQ(y1, c.y1) << c.i;
        EXPECT_EQ(x2, c.x1 + 17) << c.i;
        EXPECT_EQ(y2, c.y1 + 15) << c.i;
    }
}

// A typed name is cut to 12 characters, while a proposal taken over for an empty or blank answer
// may keep 13.
TEST_F(City_Sites_Test, City_Naming_AnswersAreTrimmedLimitedAndTerminated)
{
    struct Case {
        const char *answer, *proposal, *name;
    } cases[] = {
        {"  Avaran", "Tessa", "Avaran"},
        {"", "Tessa", "Tessa"},
        {"   ", "Tessa", "Tessa"},
        {"Abcdefghijklmnop", "Tessa", "Abcdefghijkl"},
        {"", "Abcdefghijklmnop", "Abcdefghijklm"},
    };
    for (const Case &c : cases) {
        char answer[64] = {};
        strcpy(answer, c.answer);
        // With the field full of x, a terminator that was not written shows up below.
        memset(City().name, 'x', sizeof City().name);
        City_Name_From_Answer(0, answer, c.proposal);
        EXPECT_EQ(std::string(City().name, strnlen(City().name, sizeof City().name)), c.name) << c.answer;
        EXPECT_EQ(City().name[sizeof City().name - 1], '\0') << c.answer;
    }
}

// The screens need their pictures; the human's city at (20, 20) is an outpost here.
class Outpost_View_Test : public City_Sites_Test {
protected:
    // Size 0 is what makes the city an outpost. The user data directory is set before the pictures
    // load, and the main screen's stack starts empty so that a later count comes from the test.
    void SetUp() override
    {
        City_Sites_Test::SetUp();
        STU_GRAF_Set_User_Data_Dir(user.path.c_str());
        Load_VEZ_Resources_Once();
        Main_Screen_Load_Pictures();
        Cache_Graphics_Overland();
        City().size = 0;
        City().Pop_10s = 3;
        quit_game_flag = 0;
        g_headless_unattended = 0;
        _unit_stack_count = 0;
    }
    void TearDown() override
    {
        quit_game_flag = 0;
        STU_GRAF_Set_User_Data_Dir(nullptr);
        City_Sites_Test::TearDown();
    }
    // Queues polls without input, which give a screen time to draw or to move on before the next
    // key or click.
    static void Idle(int polls)
    {
        for (int i = 0; i < polls; ++i) Then([] {});
    }
    // One key a poll: the input boxes read a key before they poll again.
    static void Press(int32_t code)
    {
        Then([code] { Key(code, code); });
    }
    static void Type(const char *text)
    {
        for (const char *c = text; *c != '\0'; ++c) Press(*c);
    }
    // Spreads a click over five further polls after the two idle ones' start: press, a poll with
    // the button down, release and a last idle poll.
    static void Click_Held(int16_t x, int16_t y, int16_t button)
    {
        Idle(2);
        Then([x, y, button] { Click(x, y, button); });
        Idle(1);
        Then([] { Release(); });
        Idle(1);
    }
    // Ends a screen that did not leave by its input, which the test then reports.
    static void Give_Up()
    {
        // The idle polls come first, so the quit flag is set only if the screen is still polling
        // long after its input. The tests then expect the flag to be 0.
        Idle(40);
        Then([] { quit_game_flag = 1; });
    }
};

// Units 0 and 1 stand elsewhere, so picture 1 of the garrison is unit 3, not unit 1. A new outpost
// closes on either button and leaves the stack at 2. In a standing one the right button opens the
// unit's window, and the left one puts the three garrison units in the stack.
TEST_F(Outpost_View_Test, Outpost_NewOutpostOffersNoGarrisonClicksAndRightClickShowsThePicturedUnit)
{
    // Two units of another square fill the main screen's stack; the garrison is units 2 to 4.
    Settler(0, 30, 30, 0);
    Settler(0, 30, 30, 0);
    _unit_stack_count = 2;
    _unit_stack[0].unit_idx = 0;
    _unit_stack[1].unit_idx = 1;
    for (int i = 0; i < 3; ++i) Settler(0, 20, 20, 0);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Outpost_Garrison_Picture_Coords(1, &x1, &y1, &x2, &y2);
    // Aims 8 pixels inside the picture's corner, well within its 18 by 16 pixels.
    const int16_t px = (int16_t)(x1 + 8), py = (int16_t)(y1 + 8);

    // Static, so that the lambdas queued below can set them without a capture.
    static int16_t shown;
    static bool still_open;
    struct Case {
        const char *what;
        int16_t new_outpost, button;
        int16_t shown;        // the unit the statistics window showed; -2: the view left at the click
        bool still_open;      // the view stayed after the window
        int16_t stack_after;  // the main screen's stack when the view was left
    } cases[] = {
        {"new outpost, right click", 1, 2, -2, false, 2},
        {"new outpost, left click", 1, 1, -2, false, 2},
        {"standing outpost, right click", 0, 2, 3, true, 2},
        {"standing outpost, left click selects the garrison", 0, 1, -2, false, 3},
    };
    for (const Case &c : cases) {
        // Drops the polls the case before did not use, above all its closing one that would set
        // the quit flag here.
        City_Poll_Script().clear();
        _unit_stack_count = 2;
        // Keeps two outcomes apart: shown stays -2 if the view left before the poll, and becomes
        // -1 if the poll ran with no unit's window opened.
        uv_unit_idx = -1;
        shown = -2;
        still_open = false;
        Click_Held(px, py, c.button);
        Idle(2);
        Then([] {
            shown = uv_unit_idx;  // reached only in the statistics window or a view left open
            Key(KEY_ESCAPE, KEY_ESCAPE);
        });
        Idle(3);
        Then([] {
            still_open = true;
            Key(KEY_ESCAPE, KEY_ESCAPE);
        });
        Give_Up();
        Outpost_Screen(c.new_outpost);
        EXPECT_EQ(quit_game_flag, 0) << c.what;
        quit_game_flag = 0;
        // The garrison is counted for a new outpost as well, although its pictures take no clicks
        // there.
        EXPECT_EQ(CTY_Garrison_Count, 3) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(still_open, c.still_open) << c.what;
        EXPECT_EQ(_unit_stack_count, c.stack_after) << c.what;
    }
}

// The answers typed into both naming boxes: what the city is called afterwards.
TEST_F(Outpost_View_Test, City_Naming_BoxesTakeTheTypedNameTrimmedAndLimited)
{
    struct Popup {
        const char *what;
        std::function<void()> run;
    } popups[] = {
        {"new outpost", [] { Change_City_Name_Popup(0, 0); }},
        {"home city", [] { Change_Home_City_Name_Popup(0); }},
    };
    struct Case {
        const char *typed;
        const char *name;  // nullptr: the proposal
    } cases[] = {
        {" Brennhold", "Brennhold"},
        {"Abcdefghijklmnop", "Abcdefghijkl"},
        {"", nullptr},
    };
    static std::string proposal;
    for (const Popup &popup : popups) {
        for (const Case &c : cases) {
            City_Poll_Script().clear();
            proposal.clear();
            // The filler shows whether the box wrote a proposal of its own into the record.
            std::memset(City().name, 'x', sizeof City().name);
            Idle(2);
            // Runs while the box is open, so it reads the proposal from the record before the
            // typed name replaces it.
            Then([] { proposal.assign(_CITIES[0].name, strnlen(_CITIES[0].name, sizeof _CITIES[0].name)); });
            // Empties the box of the proposal, so that the typed text stands alone; for the empty
            // case Enter then confirms an empty answer.
            for (int i = 0; i < CITY_NAME_TYPED_MAX + 1; ++i) Press(KEY_BACKSPACE);
            Type(c.typed);
            Press(KEY_ENTER);
            Give_Up();
            popup.run();
            EXPECT_EQ(quit_game_flag, 0) << popup.what << ", " << c.typed;
            quit_game_flag = 0;
            ASSERT_FALSE(proposal.empty()) << popup.what << ": a name of the race is proposed";
            EXPECT_NE(proposal, std::string(sizeof City().name, 'x'));
            const std::string expected = c.name != nullptr ? c.name : proposal;
            EXPECT_EQ(std::string(City().name, strnlen(City().name, sizeof City().name)), expected)
                << popup.what << ", \"" << c.typed << "\"";
            EXPECT_EQ(City().name[sizeof City().name - 1], '\0') << popup.what;
        }
    }
}

// The input has to match the order of the founding: first the outpost view, closed with Esc, then
// the naming box, which gets backspaces, the name and Enter. Both run inside Create_Outpost, so
// its results can be checked as soon as it returns.
TEST_F(Outpost_View_Test, City_Sites_HumanFoundsSeesTheNewOutpostNamesItAndExplores)
{
    const int16_t settler = Settler(0, 40, 10, 0);
    for (int i = 0; i < NUM_PLANES * WORLD_SIZE; ++i) _square_explored[i] = 0;
    static int16_t flag_seen;
    // Starts at -1, so a poll that never ran cannot pass for a flag of 0 or 1.
    flag_seen = -1;
    Idle(3);
    Then([] { flag_seen = m_new_outpost_flag; });
    Idle(1);
    Press(KEY_ESCAPE);  // leaves the view
    Idle(2);
    for (int i = 0; i < CITY_NAME_TYPED_MAX + 1; ++i) Press(KEY_BACKSPACE);
    Type("Orvale");
    Press(KEY_ENTER);
    Give_Up();
    ASSERT_EQ(Create_Outpost(40, 10, 0, rt_High_Men, 0, settler), 1);
    EXPECT_EQ(quit_game_flag, 0);
    EXPECT_EQ(flag_seen, 1) << "the view opened as a new outpost";
    ASSERT_EQ(_cities, 2);
    EXPECT_STREQ(_CITIES[1].name, "Orvale");
    EXPECT_EQ(_CITIES[1].owner_idx, 0);
    EXPECT_EQ(City_House_Count(1), 3);
    EXPECT_NE(_UNITS[settler].owner_idx, 0) << "the settler is gone";
    // The square (42, 12) is 2 away on both axes, a corner of the explored area, while (43, 10) is
    // 3 columns away and stays dark.
    EXPECT_NE(_square_explored[World_Square_Index(42, 12, 0)], 0) << "explored within 2";
    EXPECT_EQ(_square_explored[World_Square_Index(43, 10, 0)], 0) << "not beyond";
}

}  // namespace
