// The audience with a wizard: the greeting by patience and mood, the log line and the loop of each
// mode, the responses to the human, the eyes by the clamped relation, the portrait by mood group,
// and the world records left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Fields.h"
#include "Fonts.h"
#include "Help.h"
#include "Input.h"
#include "Log_Capture.h"
#include "Mouse.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Video.h"
#include "World_Fixture.h"
#include "player/Diplomacy_Tables.h"
#include "player/Relations.h"
#include "random.h"
#include "sdl2_Audio.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "turn/Diplomatic_Statements.h"
#include "turn/Proposals_Answers.h"
#include "turn/Turn_Services.h"
#include "turn/screens/Diplomacy_Screen.h"
#include "turn/screens/Turn_Screen_Services.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"

namespace {

constexpr int16_t W = 1;  // the wizard on screen

// Stand-in picture colours and where the screen puts them.
constexpr uint8_t HALL = 20;       // the background behind the portrait
// The face and mouth colours differ, so one pixel tells whether the portrait is there and another
// whether its mouth is open.
constexpr uint8_t FACE = 213;      // every portrait's face
constexpr uint8_t MOUTH_OPEN = 1;  // the talking portrait's even frames
const uint8_t mood_marks[3] = {70, 80, 90};
// Each point is the portrait's position (107, 13) plus an offset within the picture. The face is
// sampled at (165, 53), the mouth 30 rows below it and the mood mark at (212, 110).
constexpr int FACE_X = 107 + 58, FACE_Y = 13 + 40;
constexpr int MOUTH_X = 107 + 58, MOUTH_Y = 13 + 70;
constexpr int MARK_X = 107 + 105, MARK_Y = 13 + 97;
constexpr int LEFT_EYE_X = 64 + 10, RIGHT_EYE_X = 233 + 10, EYE_Y = 58 + 10;  // below the band's number

// The human's menus answered without the list picker: the first line of each menu offered is kept,
// and the answer is always the last line (Good Bye, Reject, Forget It).
std::vector<std::string> &Menus_Offered()
{
    // The list lives inside the function and is handed out by reference, so the picker and the
    // tests share it. It outlives a single test, which is why SetUp clears it.
    static std::vector<std::string> menus;
    return menus;
}
int16_t Pick_Last_Line(const Diplomacy_Menu &menu)
{
    Menus_Offered().push_back(menu.lines[0]);
    // Lines count from 0, so a menu of five lines is answered with 4.
    return static_cast<int16_t>(menu.count - 1);
}

// The page is stored row by row with one byte for each pixel, so the result is a palette index.
// The caller keeps x and y on the screen.
uint8_t Pixel(int x, int y) { return current_video_page[y * SCREEN_WIDTH + x]; }

class Diplomacy_Screen : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        quit_game_flag = 0;
        g_headless_unattended = 0;
        _num_players = 3;
        _turn = 30;
        std::strcpy(_players[0].name, "Merla");
        std::strcpy(_players[1].name, "Dravo");
        std::strcpy(_players[2].name, "Sayre");
        for (int p = 0; p < 3; ++p) {
            _players[p].wizard_id = (uint8_t)(p + 2);
            _players[p].Personality = pt_Lawful;
            for (int j = 0; j < 3; ++j) {
                // A wizard's entries toward itself are left alone, so the contacts and counters
                // set here are those between two different players.
                if (j == p) continue;
                _players[p].Dipl_Contacted[j] = 1;
                _players[p].Dipl_Treaty_Patience[j] = 50;
                _players[p].Dipl_Exchange_Patience[j] = 50;
                _players[p].Dipl_Peace_Patience[j] = 50;
            }
        }
        Diplomacy_Set_Wizard_On_Screen(W);
        // The real screen services go in first; then a copy with just the menu picker replaced is
        // put back. In the opposite order the installation would undo the replacement.
        Turn_Install_Screen_Services();
        Turn_Services services = turn_services;
        services.diplomacy_pick = Pick_Last_Line;
        Turn_Set_Services(services);
        Menus_Offered().clear();
        // A fixed seed makes random choices come out the same on each run.
        Set_Random_Seed(0x2468ACE);
    }
    void TearDown() override
    {
        Turn_Set_Services({});
        Screen_Test::TearDown();
    }

    // A cancel (input -1): Escape where the game allows cancelling.
    static void Escape(void)
    {
        // Cancelling is switched on in the same step that presses the key, while the screen is
        // already running, so a setting the screen made on opening doesn't block the Escape.
        Then([] {
            mouse_cancel_disabled = 0;
            Platform_Keyboard_Buffer_Add_Key_Press(KEY_ESCAPE, 0, 0);
        });
        // An empty step gives the screen one more poll in which to act on the key.
        Then([] {});
    }
    // Writes both records, because the relation of a pair has to agree. The value must fit a
    // signed byte, -128 to 127; the tests go past the game's ±100 on purpose.
    static void Set_Relation(int relation)
    {
        _players[0].Dipl_Relation[W] = (int8_t)relation;
        _players[W].Dipl_Relation[0] = (int8_t)relation;
    }
    // The counters are set in the human's record toward the wizard on screen, and not in the
    // wizard's own record.
    static void Set_Patience(int16_t treaty, int16_t exchange, int16_t peace)
    {
        _players[0].Dipl_Treaty_Patience[W] = treaty;
        _players[0].Dipl_Exchange_Patience[W] = exchange;
        _players[0].Dipl_Peace_Patience[W] = peace;
    }
    // A seed whose first draw of 1..4 is (or is not) 1.
    static uint32_t Seed_With_First_Quarter(bool one)
    {
        // Tries seeds from 1 upward until one fits. The search has already used up the first draw
        // when it returns, so the caller must set the returned seed again before the code under
        // test runs.
        for (uint32_t seed = 1;; ++seed) {
            Set_Random_Seed(seed);
            if ((Random(4) == 1) == one) return seed;
        }
    }
};

TEST_F(Diplomacy_Screen, GreetingFollowsPatienceGoodwillPersonalityAndRelation)
{
    struct Case {
        const char *name;
        // The lowest counter plus goodwill decides whether the wizard talks at all. -100 alone is
        // refused, -100 + 1 = -99 is heard, and -95 - 5 = -100 is refused again, even though -95
        // by itself would do. A ruthless wizard at -100 still listens, but in a poor mood.
        int16_t lowest;  // the lowest of three patience counters
        int8_t goodwill;
        int16_t personality;
        int relation;
        int16_t mode;
        int16_t statement;
    } cases[] = {
        {"fair", 0, 0, pt_Maniacal, 0, dm_Greeting_Menu, do_Greeting_Fair},
        {"poor mood at -50", 0, 0, pt_Maniacal, -50, dm_Greeting_Menu, do_Greeting_Poor},
        {"fair at -49", 0, 0, pt_Maniacal, -49, dm_Greeting_Menu, do_Greeting_Fair},
        {"personality lifts it", -60, 0, pt_Peaceful, -39, dm_Greeting_Menu, do_Greeting_Fair},
        {"exhausted at -100", -100, 0, pt_Maniacal, 100, dm_Refuse_Talk, do_Refuse_Talk},
        {"goodwill lifts it", -100, 1, pt_Maniacal, 100, dm_Greeting_Menu, do_Greeting_Fair},
        {"goodwill sinks it", -95, -5, pt_Maniacal, 0, dm_Refuse_Talk, do_Refuse_Talk},
        {"a ruthless wizard listens", -100, 0, pt_Ruthless, 0, dm_Greeting_Menu, do_Greeting_Poor},
    };
    for (const Case &c : cases) {
        for (int which = 0; which < 3; ++which) {
            // Each of the three counters takes its turn as the lowest, with the other two at 120.
            // A greeting that looked at a single counter would fail two rounds out of three.
            Set_Patience(which == 0 ? c.lowest : 120, which == 1 ? c.lowest : 120, which == 2 ? c.lowest : 120);
            _players[0].Dipl_Goodwill[W] = c.goodwill;
            _players[W].Personality = c.personality;
            Set_Relation(c.relation);
            // Both results start at -1, so a call that sets nothing can't pass on values left by
            // the round before.
            m_IDK_diplomatic_flag = -1;
            m_IDK_diplomatic_order = -1;
            Diplomacy_Choose_Greeting();
            EXPECT_EQ(m_IDK_diplomatic_flag, c.mode) << c.name << ", lowest counter " << which;
            EXPECT_EQ(m_IDK_diplomatic_order, c.statement) << c.name << ", lowest counter " << which;
        }
    }
}

// Runs a whole audience for each case: the opening, one input, and the way out. The mode, the
// statement on screen and the statement in the log are checked apart, since a proposal shows a
// greeting while the log names the proposal itself.
TEST_F(Diplomacy_Screen, EachModeLogsItsStatementAndEndsAsItShould)
{
    struct Case {
        const char *name;
        bool npc;
        uint8_t order;
        int16_t lowest_patience;
        std::function<void()> input;
        int16_t mode;
        int16_t shown;
        int16_t logged;
        const char *menu;  // the first line of the menu the human was offered, if any
    } cases[] = {
        {"a complaint from the magic screen, one click", false, do_Border_Warning, 50, [] { Click_At(160, 100); },
         dm_Statement, do_Border_Warning, do_Border_Warning, nullptr},
        {"a greeting, then the menu", false, 0, 50, [] { Click_At(200, 150); }, dm_Greeting_Menu, do_Greeting_Fair,
         do_Greeting_Fair, "[ Propose Treaty"},
        {"a greeting, dismissed", false, 0, 50, [] { Escape(); }, dm_Greeting_Menu, do_Greeting_Fair, do_Greeting_Fair,
         nullptr},
        {"a refusal, clicked away", false, 0, -200, [] { Click_At(10, 190); }, dm_Refuse_Talk, do_Refuse_Talk,
         do_Refuse_Talk, nullptr},
        {"a refusal, dismissed", true, 0, -200, [] { Escape(); }, dm_Refuse_Talk, do_Refuse_Talk, do_Refuse_Talk,
         nullptr},
        {"a first greeting at the end of turn", true, 18, 50, [] { Click_At(160, 100); }, dm_Statement, 18, 18,
         nullptr},
        {"a proposal waits for the answer", true, do_Propose_Alliance, 50, [] { Click_At(300, 20); }, dm_Proposal,
         do_Greeting_Fair, do_Propose_Alliance, "[ Accept"},
        {"a proposal dismissed is still answered", true, do_Propose_Pact, 50, [] { Escape(); }, dm_Proposal,
         do_Greeting_Fair, do_Propose_Pact, "[ Accept"},
    };
    for (const Case &c : cases) {
        // A fresh script for each case; steps or a ran_out mark left from the last one would spoil
        // the next.
        Script() = Poll_Script{};
        Enable_Cancel();
        // Just the treaty counter varies, which is enough for a refusal, because the lowest of the
        // three counts.
        Set_Patience(c.lowest_patience, 50, 50);
        // An order of 0 means that nothing is pending, and the screen then chooses its own
        // greeting or refusal.
        _players[0].Dipl_Pending_Order[W] = c.order;
        _players[0].Dipl_Ally_Enemy[W] = 2;
        // The world turn opens the computer's audience; the player opens his from the magic screen.
        current_screen = c.npc ? scr_Next_Turn : scr_Diplomacy_Screen;
        int16_t mode = -1, shown = -1;
        // This step comes before the case's input, so it sees the mode and statement the audience
        // opened with, before a click can change them.
        Then([&] {
            mode = m_IDK_diplomatic_flag;
            shown = m_IDK_diplomatic_order;
        });
        c.input();
        Log_Capture log;
        if (c.npc) {
            Npc_Diplomacy_Screen();
        } else {
            Diplomacy_Screen__WIP();
        }
        std::string text = log.Finish();
        // The audience must end within the steps given. A loop that waits for more input than the
        // case provides shows up here.
        EXPECT_FALSE(Script().ran_out) << c.name;
        EXPECT_EQ(mode, c.mode) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        std::string line = "[DIPLOMACY] audience with player 1: statement " + std::to_string(c.logged) + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << c.name << "\n" << text;
        // The player's own audience goes back to the magic screen, while the computer's leaves the
        // world turn as the current screen.
        EXPECT_EQ(current_screen, c.npc ? scr_Next_Turn : scr_Magic_Screen) << c.name;
        if (c.menu != nullptr) {
            // The whole list is compared, so exactly one menu was offered. A second one, after
            // Good Bye or Reject, would fail the case.
            EXPECT_EQ(Menus_Offered(), std::vector<std::string>{c.menu}) << c.name;
        } else {
            EXPECT_TRUE(Menus_Offered().empty()) << c.name;
        }
        Menus_Offered().clear();
        // The loop puts a greeting on screen first, so the proposal has to be kept apart until it
        // is answered, along with the ally's enemy set above as wizard 2.
        if (c.mode == dm_Proposal) {
            EXPECT_EQ(m_IDK_old_diplomatic_order, c.order) << c.name;
            EXPECT_EQ(Diplomacy_Break_Treaty_Player(), 2) << c.name;
        }
    }
}

TEST_F(Diplomacy_Screen, ARefusingWizardArrivesWithoutPortraitAndNobodyElseIsReceived)
{
    Set_Patience(-200, -200, -200);
    uint8_t face = 0;
    // The screen is drawn and sampled during the audience, before Escape closes it. The background
    // colour at the face's place shows that no portrait was drawn.
    Then([&] {
        Diplomacy_Screen_Draw();
        face = Pixel(FACE_X, FACE_Y);
    });
    Escape();
    Diplomacy_Screen__WIP();
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(face, HALL);

    // Neither the human nor a player beyond the game's wizards holds an audience.
    for (int16_t w : {0, 3, 6, -1}) {
        Script() = Poll_Script{};
        Diplomacy_Set_Wizard_On_Screen(w);
        Log_Capture log;
        current_screen = scr_Diplomacy_Screen;
        Diplomacy_Screen__WIP();
        Npc_Diplomacy_Screen();
        std::string text = log.Finish();
        EXPECT_EQ(current_screen, scr_Magic_Screen) << w;
        EXPECT_EQ(text.find("audience with"), std::string::npos) << w;
        // No poll at all means that the call returned before waiting for input. That matters as
        // the script here is empty.
        EXPECT_EQ(Script().polls, 0) << w;
    }
}

TEST_F(Diplomacy_Screen, TheWizardArrivesInTheMirrorUnlessItRefusesToTalk)
{
    // The arrival is a disc of the wizard's colour over the middle of the mirror.
    const uint8_t wizard_colour = static_cast<uint8_t>(16 + 15 * _players[W].wizard_id);
    struct Case {
        const char *name;
        uint8_t order;
        int16_t patience;
        bool arrives;
    } cases[] = {
        {"a complaint", do_Border_Warning, 50, true},
        {"a greeting", 0, 50, true},
        {"a refusal", 0, -200, false},
    };
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        _players[0].Dipl_Pending_Order[W] = c.order;
        Set_Patience(c.patience, c.patience, c.patience);
        bool arrived = false;
        // The disc is there for part of the arrival only, so the drawing page is watched over six
        // polls and one sighting is enough.
        for (int k = 0; k < 6; ++k) {
            Then([&] { arrived = arrived || draw_page[FACE_Y * SCREEN_WIDTH + FACE_X] == wizard_colour; });
        }
        Escape();
        Npc_Diplomacy_Screen();
        EXPECT_FALSE(Script().ran_out) << c.name;
        EXPECT_EQ(arrived, c.arrives) << c.name;
    }
}

TEST_F(Diplomacy_Screen, OpeningKeepsEveryTreatyPatienceWithinItsRange)
{
    _players[0].Dipl_Pending_Order[W] = do_Border_Warning;
    // The values lie outside the range on both sides: 500 comes down to 120 and -300 comes up to
    // -200, while 120 is already at the limit and stays.
    _players[0].Dipl_Treaty_Patience[W] = 500;
    // This entry belongs to wizard 2, who takes no part in the audience: opening it brings the
    // whole table into range, not just the pair that is talking.
    _players[2].Dipl_Treaty_Patience[1] = -300;
    _players[1].Dipl_Treaty_Patience[2] = 120;
    _players[1].Dipl_Treaty_Patience[1] = 900;  // a wizard's entry toward itself is not a patience
    Click_At(160, 100);
    Npc_Diplomacy_Screen();
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(_players[0].Dipl_Treaty_Patience[W], 120);
    EXPECT_EQ(_players[2].Dipl_Treaty_Patience[1], -200);
    EXPECT_EQ(_players[1].Dipl_Treaty_Patience[2], 120);
    EXPECT_EQ(_players[1].Dipl_Treaty_Patience[1], 900);
}

// Shows one response for each case and checks which statement came out and what was used up.
// Recalling a broken treaty clears its mark, and thanking for a spell clears the tribute; when the
// draw fails, both stay for a later response.
TEST_F(Diplomacy_Screen, ResponsesRefuseRecallBrokenTreatiesOrThankForTribute)
{
    struct Case {
        const char *name;
        int16_t statement;
        int16_t tier;
        uint8_t broken;
        int16_t tribute;
        // Recalling and thanking each happen on a 1 out of 1..4, so both outcomes of that draw
        // need a case of their own.
        int first_quarter;  // 1: the first draw of 1..4 is 1; 0: it is not; -1: not drawn on
        int16_t shown;
        uint8_t broken_after;
        int16_t tribute_after;
    } cases[] = {
        {"an answer to a proposal is shown as given", 52, 0, 1, 12, -1, 52, 1, 12},
        {"a plain refusal", do_Treaty_Broken, 0, 0, 0, -1, do_Refusal, 0, 0},
        {"a refusal recalls the broken treaty", do_Treaty_Broken, 1, 2, 0, 1, do_Refusal_Broken_Treaty, 0, 0},
        {"a refusal that forgets it this time", do_Treaty_Broken, 2, 2, 0, 0, do_Refusal, 2, 0},
        {"thanks for a tributed spell", do_Border_Warning, 3, 1, 12, 1, do_Propose_Pact, 1, 0},
        {"no thanks on another draw", do_Border_Warning, 3, 0, 12, 0, do_Border_Warning, 0, 12},
        {"no thanks without a tribute", do_Border_Warning, 3, 0, 0, 1, do_Border_Warning, 0, 0},
    };
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        _players[0].Dipl_Broken_Treaty[W] = c.broken;
        _players[0].Dipl_Tribute_Spell[W] = c.tribute;
        Spell_Index = 0;
        // Where the outcome doesn't hang on the draw, a fixed seed will do. Otherwise a seed is
        // searched for, and setting it again on the next line puts the wanted draw back in first
        // place.
        uint32_t seed = c.first_quarter < 0 ? 99u : Seed_With_First_Quarter(c.first_quarter == 1);
        Set_Random_Seed(seed);
        Click_At(160, 100);
        Diplomacy_Display_Response(c.statement, c.tier);
        EXPECT_FALSE(Script().ran_out) << c.name;
        EXPECT_EQ(m_IDK_diplomatic_order, c.shown) << c.name;
        EXPECT_EQ(_players[0].Dipl_Broken_Treaty[W], c.broken_after) << c.name;
        EXPECT_EQ(_players[0].Dipl_Tribute_Spell[W], c.tribute_after) << c.name;
        if (c.shown == do_Propose_Pact) {
            // The spell named in the thanks is the tribute itself, 12. It has to be read before
            // the record is cleared.
            EXPECT_EQ(Spell_Index, c.tribute) << c.name;
        }
    }
}

TEST_F(Diplomacy_Screen, EyesShowTheBandOfTheClampedRelation)
{
    struct Case {
        int relation;
        int16_t band;
    } cases[] = {{-128, 0}, {-100, 0}, {-81, 0}, {-80, 1}, {-1, 4}, {0, 5}, {99, 9}, {100, 10}, {127, 10}};
    // The relation is first held within -100 to 100, then moved up by 100 and divided by 20
    // without the remainder. -81 gives 19 / 20 = 0, -80 gives 20 / 20 = 1, -1 gives 99 / 20 = 4,
    // and 127 counts as 100, which gives 10.
    for (const Case &c : cases) {
        Set_Relation(c.relation);
        EXPECT_EQ(Diplomacy_Eyes_Band(), c.band) << c.relation;
    }

    // On screen: the stand-in eyes are red for hatred and green for harmony, on both sides.
    struct Shown {
        int relation;
        uint8_t colour;
    } shown[] = {{-128, 32}, {127, 50}, {0, 8}};
    for (const Shown &s : shown) {
        Script() = Poll_Script{};
        Set_Relation(s.relation);
        _players[0].Dipl_Pending_Order[W] = do_Border_Warning;
        uint8_t left = 0, right = 0;
        // Draws and samples inside the audience, while its pictures are loaded. Both eyes are
        // read, since each side is placed on its own.
        Then([&] {
            Diplomacy_Response_Draw();
            left = Pixel(LEFT_EYE_X, EYE_Y);
            right = Pixel(RIGHT_EYE_X, EYE_Y);
        });
        Click_At(160, 100);
        Npc_Diplomacy_Screen();
        EXPECT_FALSE(Script().ran_out) << s.relation;
        EXPECT_EQ(left, s.colour) << s.relation;
        EXPECT_EQ(right, s.colour) << s.relation;
    }
}

// Follows the portrait frame by frame through its mood groups. Groups 0 and 2 talk for 24 frames
// and then turn into the silent groups 3 and 4 by themselves; 3 and 7 hold a calm face, and 5
// shows no portrait.
TEST_F(Diplomacy_Screen, PortraitTalksThenFallsSilentByMoodGroup)
{
    struct Seen {
        int16_t group;
        uint8_t face, mouth, mark;
    };
    auto draw = [] {
        // Drawing moves the animation on and may change the group, so the group is read after the
        // draw. It is then the group that the sampled pixels belong to.
        Diplomacy_Response_Draw();
        return Seen{Diplomacy_Statement_Mood_Group(), Pixel(FACE_X, FACE_Y), Pixel(MOUTH_X, MOUTH_Y),
                    Pixel(MARK_X, MARK_Y)};
    };
    std::vector<Seen> talk_0, talk_2, still_3, still_7, none_5;
    _players[0].Dipl_Pending_Order[W] = do_Border_Warning;
    // The frames are drawn within one poll step, so the screen's own loop can't slip a frame in
    // between and upset the count.
    Then([&] {
        Diplomacy_Response_Draw();  // the statement's own group is set as its words are composed
        Diplomacy_Set_Statement_Mood_Group(5);
        for (int k = 0; k < 2; ++k) none_5.push_back(draw());
        Diplomacy_Set_Statement_Mood_Group(0);
        // 24 talking frames and two more, to see the calm face hold.
        for (int k = 0; k < 26; ++k) talk_0.push_back(draw());
        Diplomacy_Set_Statement_Mood_Group(2);
        // 24 talking frames and three more: the fewest that show the mood face change and change
        // back.
        for (int k = 0; k < 27; ++k) talk_2.push_back(draw());
        Diplomacy_Set_Statement_Mood_Group(3);
        for (int k = 0; k < 2; ++k) still_3.push_back(draw());
        Diplomacy_Set_Statement_Mood_Group(7);
        for (int k = 0; k < 2; ++k) still_7.push_back(draw());
    });
    Click_At(160, 100);
    Npc_Diplomacy_Screen();
    // These two stop the test at once, because the checks below index the lists and would read
    // past the end if the step had not run.
    ASSERT_FALSE(Script().ran_out);
    ASSERT_EQ(talk_0.size(), 26u);

    // Talking: the mouth opens on even frames, for 24 frames; then the calm face of mood frame 0.
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(talk_0[k].group, 0) << k;
        EXPECT_EQ(talk_0[k].face, FACE) << k;
        // Frame 0 has the open mouth, frame 1 the plain face, and so on up to frame 23, which is
        // odd and closed.
        EXPECT_EQ(talk_0[k].mouth, k % 2 == 0 ? MOUTH_OPEN : FACE) << k;
        EXPECT_NE(talk_0[k].mark, mood_marks[0]) << k;
    }
    for (int k = 24; k < 26; ++k) {
        // The switch happens on the 25th draw itself, so index 24 already reports the silent
        // group.
        EXPECT_EQ(talk_0[k].group, 3) << k;
        EXPECT_EQ(talk_0[k].mark, mood_marks[0]) << k;
        EXPECT_EQ(talk_0[k].mouth, FACE) << k;
    }
    // An angry statement talks afresh, then alternates mood frames 0 and 1.
    EXPECT_EQ(talk_2[0].mouth, MOUTH_OPEN);
    EXPECT_EQ(talk_2[23].group, 2);
    EXPECT_EQ(talk_2[24].group, 4);
    EXPECT_EQ(talk_2[24].mark, mood_marks[0]);
    EXPECT_EQ(talk_2[25].mark, mood_marks[1]);
    EXPECT_EQ(talk_2[26].mark, mood_marks[0]);
    for (const Seen &s : still_3) EXPECT_EQ(s.mark, mood_marks[0]);
    for (const Seen &s : still_7) EXPECT_EQ(s.mark, mood_marks[0]);
    for (const Seen &s : none_5) {
        // Group 5 keeps its number after two draws, and the hall shows through where the face
        // would be.
        EXPECT_EQ(s.group, 5);
        EXPECT_EQ(s.face, HALL);
    }
}

TEST_F(Diplomacy_Screen, MoodTunesPlayOnAChangeOfMusicAndOnlyWithBackgroundMusicOn)
{
    // The wizard's two tunes are loaded one after the other: the first lies before the second.
    struct Played {
        // What the music pointer held after each step. Null means that the step started no tune,
        // since the pointer is cleared before the steps where that matters.
        const uint8_t *statement, *same, *first, *first_again, *none, *second;
    };
    for (uint16_t setting : {1, 0}) {
        Script() = Poll_Script{};
        magic_set.words[GS_BACKGROUND_MUSIC] = setting;
        _players[0].Dipl_Pending_Order[W] = do_Border_Warning;  // said to the second tune
        // The pointer is cleared before the audience, so whatever it holds afterwards was set by
        // the screen.
        ui_data_mus = nullptr;
        Played p{};
        // Empty steps let the arrival and the first words pass, so that the statement's tune has
        // had its chance to start before it is looked at.
        for (int k = 0; k < 12; ++k) Then([] {});  // the arrival and the first words
        Then([&] {
            p.statement = ui_data_mus;
            ui_data_mus = nullptr;
            // Group 2 is already playing for this statement, so asking for it again leaves the
            // cleared pointer alone and the tune isn't restarted.
            Diplomacy_Play_Mood_Music(2);
            p.same = ui_data_mus;
            Diplomacy_Play_Mood_Music(0);
            p.first = ui_data_mus;
            ui_data_mus = nullptr;
            // Group 1 uses the same tune as group 0, yet it starts that tune again: what counts as
            // a change is the group and not the tune.
            Diplomacy_Play_Mood_Music(1);
            p.first_again = ui_data_mus;
            ui_data_mus = nullptr;
            // Group 3 has no tune. Asking for it still counts as a change, so group 2 can start
            // its tune again on the next call.
            Diplomacy_Play_Mood_Music(3);
            p.none = ui_data_mus;
            Diplomacy_Play_Mood_Music(2);
            p.second = ui_data_mus;
        });
        Click_At(160, 100);
        Npc_Diplomacy_Screen();
        EXPECT_FALSE(Script().ran_out) << setting;
        if (setting == 1) {
            // With a null first tune the comparisons below would prove little, so the test stops
            // here.
            ASSERT_NE(p.first, nullptr);
            EXPECT_EQ(p.statement, p.second);
            EXPECT_GT(p.second, p.first);
            EXPECT_EQ(p.same, nullptr);
            EXPECT_EQ(p.first_again, p.first);
            EXPECT_EQ(p.none, nullptr);
        } else {
            // With background music off, not one of the steps may set the pointer, the statement's
            // own included.
            for (const uint8_t *tune : {p.statement, p.same, p.first, p.first_again, p.none, p.second})
                EXPECT_EQ(tune, nullptr);
        }
    }
}

TEST_F(Diplomacy_Screen, AnAudienceLeavesTheWorldRecordsAndWritesNoScratchFile)
{
    _players[0].Dipl_Pending_Order[W] = do_Border_Warning;
    _players[0].Dipl_Pending_City[W] = 0;
    _cities = 1;
    std::strcpy(_CITIES[0].name, "Tessa");
    // The image is taken after the test's own changes and before the audience opens, so any
    // difference at the end comes from the screen. Opening pulls patience into range, but the 50s
    // from SetUp are already inside it.
    std::vector<uint8_t> before = World_Image();
    Then([] {});
    Click_At(160, 100);
    Npc_Diplomacy_Screen();
    EXPECT_FALSE(Script().ran_out);
    // The city's name in the message shows that the pending city was looked up, so the unchanged
    // records are not the result of a screen that did nothing.
    EXPECT_NE(std::string(Diplomacy_Message()).find("Tessa"), std::string::npos) << Diplomacy_Message();
    EXPECT_TRUE(World_Image() == before);
    // Both places are searched, the user's folder and the working folder, since a scratch file
    // could land in either.
    EXPECT_FALSE(std::filesystem::exists(User_Path("COMBAT.TMP")));
    EXPECT_FALSE(std::filesystem::exists("COMBAT.TMP"));
}

// The engine's list picker under the human's menus: a click on a line picks it, a click on a line
// that is off does nothing, and each menu comes back after its dialogue.
TEST_F(Diplomacy_Screen, TheHumansMenusTakeClicksOnTheirLines)
{
    // Puts the engine's own list picker back in place of the one from SetUp that always answers
    // with the last line.
    Turn_Install_Screen_Services();
    _players[0].Dipl_Pending_Order[W] = 0;
    // A click on line n of a menu, placed as the picker lays its lines out in the menus' font.
    auto click_line = [](int n) {
        // The dialogue before a menu takes some polls of its own, so the click waits three steps
        // for the lines to appear.
        for (int settle = 0; settle < 3; ++settle) Then([] {});
        Then([n] {
            // The height of a line depends on the current font, so the menus' font has to be
            // chosen before the position is worked out.
            Set_Font_Style(1, 4, 3, 3);
            int16_t x = 60;
            // Line n lies n + 1 line heights below 142, because the title takes the first one. The
            // extra 2 moves the pointer off the edge and into the line.
            int16_t y = static_cast<int16_t>(142 + (n + 1) * (Get_Font_Height() + Get_Font_Vertical_Spacing()) + 2);
            Set_Pointer_Position(x, y);
            // The button state and the mouse handler are both fed. The pointer is set in game
            // coordinates, while the handler takes window coordinates, hence the conversion in
            // between.
            Platform_Set_Synthetic_Mouse_Button(1);
            int wx = 0, wy = 0;
            Platform_Game_To_Window(x, y, &wx, &wy);
            User_Mouse_Handler(1, (int16_t)wx, (int16_t)wy);
        });
        // The button stays down for one whole poll before it is let go, and an empty step follows
        // the release, so the next click is seen as a new press.
        Then([] {});
        Then([] { Platform_Set_Synthetic_Mouse_Button(0); });
        Then([] {});
    };
    Click_At(200, 150);  // the greeting opens the menu
    click_line(1);       // "[ Threaten/Break Treaty"
    // The click on a line that is off must leave the menu open. Were it to close the menu, the
    // clicks after it would land on the wrong lines and the final counters would not match.
    click_line(0);       // "[ Break Wizard Pact": off without a pact
    click_line(3);       // "[ Forget It": ten patience drops
    click_line(4);       // "[ Good Bye"
    Diplomacy_Screen__WIP();
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(current_screen, scr_Magic_Screen);
    // Forget It costs 100 points in all over its ten drops, which takes the counter from 50 to
    // -50. That is still inside the range, so the limit at -200 doesn't hide a wrong amount.
    EXPECT_EQ(_players[0].Dipl_Treaty_Patience[W], 50 - 100);
    EXPECT_EQ(_players[0].Dipl_Exchange_Patience[W], 50 - 100);
    EXPECT_EQ(_players[0].Dipl_Treaty[W], tt_None);
}

}  // namespace
