// The chancellor's scroll: its text rows for each queue, its heights and arrows, and its input loop
// closing on a click or Escape while the up and down keys leave it open and the text in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Help.h"
#include "Input.h"
#include "Mouse.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Video.h"
#include "World_Builder.h"
#include "World_Fixture.h"
#include "player/Report_Queues.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "turn/Chancellor_Report.h"
#include "turn/screens/Chancellor_Screen.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Events_Record.h"
#include "world/Item_Record.h"
#include "world/Map_Square_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Prepares three named cities with populations 4, 5 and 6, in index order, and swaps the building,
// spell and hero tables for small ones of its own. The expected rows can then be written out in
// full without depending on the game's data for those names.
class EndOfTurn_Chancellor : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        for (int i = 0; i < NUM_PLANES * WORLD_SIZE; ++i) {
            _world_maps[i] = tt_Grasslands;
            _square_explored[i] = 1;
        }
        _current_player_idx = 0;
        _cities = 0;
        const char *names[3] = {"Tessa", "Orlin", "Vask"};
        for (int c = 0; c < 3; ++c)
            std::strcpy(_CITIES[Build_City(0, 10 + 5 * c, 20, 0, {.population = 4 + c})].name, names[c]);
        // The pointers must be saved before they are redirected below, since TearDown restores
        // them from here.
        saved = {bldg_data_table, spell_data_table, hero_names_table};
        // The tables are static and shared by the tests of this class, so each test starts by
        // wiping them.
        std::memset(buildings, 0, sizeof buildings);
        std::memset(spells, 0, sizeof spells);
        std::memset(heroes, 0, sizeof heroes);
        std::strcpy(buildings[3].name, "Smithy");
        // Copies the 11 letters without a terminator; the bytes after them are already zero from
        // the memset.
        std::memcpy(spells[5].name, "Cracks Call", 11);
        std::strcpy(heroes[2].name, "Baxo");
        bldg_data_table = buildings;
        spell_data_table = spells;
        hero_names_table = heroes;
        // Empties the report queues, so that a test sees only what it queues itself. TearDown does
        // the same for the tests that follow.
        Initialize_Reports();
        quit_game_flag = 0;
    }
    void TearDown() override
    {
        // The game's tables go back before the base class tears down, so nothing there reads the
        // test's names.
        bldg_data_table = saved.buildings;
        spell_data_table = saved.spells;
        hero_names_table = saved.heroes;
        Initialize_Reports();
        Screen_Test::TearDown();
    }
    struct Saved_Tables {
        Building_Data_Record *buildings;
        Spell_Data_Record *spells;
        Hero_Name_Record *heroes;
    } saved{};
    static inline Building_Data_Record buildings[NUM_BUILDING_TYPES];
    static inline Spell_Data_Record spells[NUM_SPELLS];
    static inline Hero_Name_Record heroes[NUM_HERO_TYPES];
    // The rows as text: heading rows as "#x@row text", body rows as "x@row text", pieces joined by '|'.
    static std::vector<std::string> Rows(int16_t from_advisor)
    {
        static Chancellor_Text_Row rows[CHANCELLOR_TEXT_ROWS_MAX];
        int16_t n = Chancellor_Report_Text(from_advisor, rows);
        std::vector<std::string> out;
        for (int16_t i = 0; i < n; ++i) {
            std::string text = rows[i].text;
            // A tab divides a row into pieces. It is made visible so that the expected strings
            // show where the pieces break.
            for (char &ch : text)
                if (ch == '\t') ch = '|';
            char place[24];
            // The prefix carries kind and position, so a comparison of strings also checks the
            // layout: a heading at x 165 in row 0 begins with "#165@0 ".
            snprintf(place, sizeof place, "%s%d@%d ", rows[i].kind == crk_Heading ? "#" : "", (int)rows[i].x,
                     (int)rows[i].row);
            out.push_back(place + text);
        }
        return out;
    }
    // Unit names are read from the loaded type table, which this fixture does not replace.
    static std::string Unit_Name(int type) { return _unit_type_table[type].name; }
};

using Rows_T = std::vector<std::string>;

TEST_F(EndOfTurn_Chancellor, EachQueueHasItsHeadingAndLines)
{
    const int16_t spearmen = 35;
    std::string unit = Unit_Name(spearmen);
    std::string killer = "Cracks Call";
    std::string bldg = "Smithy";
    struct Case {
        const char *name;
        std::function<void()> fill;
        Rows_T rows;
    } cases[] = {
        {"disbanded, every reason and one past the last",
         [&] {
             // Each record holds the unit type and the reason. Reasons 0 to 4 have their own
             // wording, and 5 lies past the last, so its row shows the bare unit name.
             for (int r = 0; r < 6; ++r) msg_unit_lost[r] = {spearmen, (int16_t)r};
             msg_unit_lost_ctr = 6;
         },
         {"#165@0 UNITS DISBANDED", "70@11 " + unit + " - deserted: lack of food.",
          "70@18 " + unit + " - deserted: lack of gold.", "70@25 " + unit + " - dispelled: lack of mana.",
          "70@32 " + unit + " deserted to make room for new units",
          "70@39 " + unit + " drowned because unit carrying it was destroyed.", "70@46 " + unit}},
        {"killed: a hero by name, a city only when given",
         [&] {
             // The fields are unit type, city and killing spell: hero 2 is Baxo, city 1 is Orlin
             // and spell 5 is Cracks Call. A city of -1 drops the "in" part of the next line.
             MSG_UnitKilled_Array[0] = {2, 1, 5};
             MSG_UnitKilled_Array[1] = {spearmen, -1, 5};
             MSG_UnitKilled_Count = 2;
         },
         {"#165@0 UNITS KILLED", "70@11 Baxo killed by " + killer + " in Orlin",
          "70@18 " + unit + " killed by " + killer}},
        {"growth and deaths with the population",
         [] {
             // The rows show the populations set up by the fixture, 4 for city 0 and 6 for city 2;
             // reporting a growth or a death does not change them.
             Report_City_Growth(0);
             Report_City_Death(2);
         },
         {"#158@0 CITY GROWTH", "70@11 Tessa| has grown to a population of |4", "#158@20 CITY DEATHS",
          "70@31 Vask| now has a population of |6"}},
        {"buildings",
         [] {
             // City 1 lost building 3.
             MSG_BldLost_Array[0] = {1, 3};
             MSG_BldLost_Count = 1;
         },
         {"#158@0 Destroyed Buildings", "70@11 Orlin has lost its " + bldg}},
        {"spells dissipated",
         [] {
             MSG_UEsLost_Array[0] = (uint8_t)spearmen;
             MSG_UEsLost_Count = 1;
             MSG_CEsLost_Array[0] = 2;
             MSG_CEsLost_Count = 1;
             // Global spells produce a heading without lines, unlike the unit and city groups
             // above it.
             MSG_GEs_Lost = 1;
         },
         {"#158@0 UNIT SPELLS DISSIPATED", "70@11 " + unit, "#158@20 CITY SPELLS DISSIPATED", "70@31 Vask",
          "#158@40 GLOBAL SPELLS DISSIPATED"}},
    };
    for (const Case &c : cases) {
        // The queues are emptied before each fill, or the groups of the previous case would appear
        // as well.
        Initialize_Reports();
        c.fill();
        EXPECT_EQ(Rows(0), c.rows) << c.name;
    }
}

TEST_F(EndOfTurn_Chancellor, EventsAreListedFromTheAdvisorOnlyAndAnEmptyMonthSaysSo)
{
    // With nothing queued, the report after a turn has no rows at all, while the one opened from
    // the advisor has to say that nothing happened.
    EXPECT_TRUE(Rows(0).empty());
    EXPECT_EQ(Rows(1), (Rows_T{"#158@0 NO EVENTS THIS MONTH"}));

    events_table->words[ev_Mana_Short_State] = EVENT_STATE_LASTING;
    events_table->words[ev_Plague_State] = EVENT_STATE_LASTING;
    events_table->words[ev_Plague_Player] = 0;
    events_table->words[ev_Plague_City] = 1;
    events_table->words[ev_Population_Boom_State] = EVENT_STATE_LASTING;
    events_table->words[ev_Population_Boom_Player] = 3;  // not the human's: not listed
    events_table->words[ev_Population_Boom_City] = 2;
    events_table->words[ev_Good_Moon_State] = 1;  // announced, not yet in force
    EXPECT_TRUE(Rows(0).empty());
    // The plague comes first although the mana shortage was set first, so the order is the
    // report's own. The rows after the turn stay empty, since events alone do not fill them.
    EXPECT_EQ(Rows(1), (Rows_T{"#165@0 RANDOM EVENTS", "70@11 Plague in Orlin", "70@18 Mana Short"}));

    // A city that grew and lost people in the same turn is told only as grown.
    Report_City_Growth(0);
    Report_City_Death(0);
    // Measuring with no row buffer comes first, and the text built afterwards must still list the
    // city once, under growth.
    Chancellor_Report_Measure(0, nullptr);
    EXPECT_EQ(Rows(0), (Rows_T{"#158@0 CITY GROWTH", "70@11 Tessa| has grown to a population of |4"}));
}

// Zero polls shows that the input loop was never entered. Without this the player would have to
// dismiss an empty scroll after a quiet turn.
TEST_F(EndOfTurn_Chancellor, AReportWithoutLinesAfterTheTurnReturnsAtOnce)
{
    Chancellor_Screen__WIP(0);
    EXPECT_EQ(Script().polls, 0);
    EXPECT_FALSE(Script().ran_out);
}

// An outpost's news comes in a warning box before the report wherever somebody answers, with a
// window or without, and waits for the next key; a headless run nobody drives only logs it.
TEST_F(EndOfTurn_Chancellor, AnOutpostsNewsWaitsForAKeyWhereSomebodyAnswers)
{
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        Initialize_Reports();
        Report_Outpost_Lost("Fenmoor");
        g_headless_unattended = unattended;
        // Emptied so that the text found afterwards can only come from this pass.
        message_box_text[0] = '\0';
        Script() = Poll_Script{};
        int waited = 0;
        // Three steps are queued ahead of the key. If the box really waits, all three run before
        // Enter closes it; the unattended run must return without running any.
        for (int i = 0; i < 3; ++i) Then([&] { waited++; });
        Press(KEY_ENTER, 0);
        Chancellor_Screen__WIP(0);
        // Reset before the checks, because the flag is global and would otherwise reach later
        // tests.
        g_headless_unattended = 0;
        EXPECT_EQ(waited, unattended ? 0 : 3);
        EXPECT_STREQ(message_box_text, unattended ? "" : "The outpost of Fenmoor has been deserted.");
        EXPECT_FALSE(Script().ran_out);
        // Empties the keyboard so that no key from this pass can answer the box in the next.
        Platform_Keyboard_Buffer_Clear();
    }
}

// A hash of the shown text rows as the scroll's own drawing leaves them.
uint32_t Text_Rows_Hash(void)
{
    // Draws first, so the hash belongs to the current text position and not to an earlier frame.
    Chancellor_Screen_Draw();
    // An FNV-1a hash over columns 64 to 255 of the visible text rows. Equal hashes stand for
    // unchanged text, and different hashes prove that it changed.
    uint32_t hash = 2166136261u;
    for (int y = _scroll_start_x; y < _scroll_start_x + _scroll_text_height; ++y)
        for (int x = 64; x < 256; ++x) hash = (hash ^ draw_page[y * SCREEN_WIDTH + x]) * 16777619u;
    return hash;
}

// Whether the scroll's drawing puts an arrow at (156, y) over the kept picture (the back page).
bool Arrow_Drawn(int y)
{
    // Compares a block of 10 by 9 pixels, where one differing pixel is enough. At full height the
    // text fills rows 38 to 164, so the blocks tested at 13 and 172 lie outside it and text cannot
    // pass for an arrow.
    Chancellor_Screen_Draw();
    for (int dy = 0; dy < 9; ++dy)
        for (int x = 156; x < 166; ++x)
            if (draw_page[(y + dy) * SCREEN_WIDTH + x] != video_page_buffer[2][(y + dy) * SCREEN_WIDTH + x])
                return true;
    return false;
}

TEST_F(EndOfTurn_Chancellor, TheScrollClosesOnAClickOrEscapeAndTheArrowKeysMoveTheTextWithinItsEnds)
{
    // 25 lines in two groups: 199 rows, taller than the 127 shown, so the text top runs from -72 to 0.
    msg_unit_lost_ctr = 20;
    for (int i = 0; i < 20; ++i) msg_unit_lost[i] = {35, 0};
    // The growth queue is filled directly with cities 0, 1, 2, 0, 1, which gives five lines from
    // only three cities.
    for (int c = 0; c < 5; ++c) MSG_CityGrowth_Array[c] = (uint8_t)(c % 3);
    MSG_CityGrowth_Count = 5;
    struct Case {
        const char *name;
        std::function<void()> close;
    } cases[] = {
        {"a click anywhere", [] { Click_At(300, 5); }},
        {"Escape", [] { Press(27); }},
    };
    // Each key moves the text by one line of 7 rows. Ten downs reach -70, where only 2 rows
    // remain, so the next stops at -72 and another changes nothing; going up from there gives -65.
    // The up arrow shows while the top is below 0 and the down arrow while it is above -72.
    const struct {
        char key;
        int16_t top;
        bool up_arrow, down_arrow;
    } steps[] = {
        {'u', 0, false, true},   {'d', -7, true, true},  {'d', -14, true, true}, {'d', -21, true, true},
        {'d', -28, true, true},  {'d', -35, true, true}, {'d', -42, true, true}, {'d', -49, true, true},
        {'d', -56, true, true},  {'d', -63, true, true}, {'d', -70, true, true}, {'d', -72, true, false},
        {'d', -72, true, false}, {'u', -65, true, true},
    };
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        std::vector<int16_t> tops;
        std::vector<bool> ups, downs;
        std::vector<uint32_t> hashes;
        Then([] {});
        // The text before any key, kept as hashes[0]; the hash taken after step i is therefore
        // hashes[i + 1].
        Then([&] { hashes.push_back(Text_Rows_Hash()); });
        for (const auto &step : steps) {
            Press(step.key);
            // These steps run later, inside the screen's input loop, so they see the state just
            // after the key was handled. They hold the vectors by reference, which is valid
            // because the screen runs before the pass ends.
            Then([&] {
                tops.push_back(_scroll_text_top);
                ups.push_back(Arrow_Drawn(13));
                downs.push_back(Arrow_Drawn(172));
                hashes.push_back(Text_Rows_Hash());
            });
        }
        // Queued after the steps, so the scroll must survive every key above and close only on
        // this.
        c.close();
        Chancellor_Screen__WIP(0);
        // A script that ran out would mean that the closing input had not closed the scroll.
        EXPECT_FALSE(Script().ran_out) << c.name;
        EXPECT_EQ(quit_game_flag, 0) << c.name;
        // Must stop the test on a mismatch, as the loop below uses the same index for the results
        // and the steps.
        ASSERT_EQ(tops.size(), std::size(steps)) << c.name;
        for (size_t i = 0; i < tops.size(); ++i) {
            EXPECT_EQ(tops[i], steps[i].top) << c.name << ", step " << i;
            EXPECT_EQ(ups[i], steps[i].up_arrow) << c.name << ", step " << i;
            EXPECT_EQ(downs[i], steps[i].down_arrow) << c.name << ", step " << i;
        }
        EXPECT_EQ(hashes[1], hashes[0]) << "the first 'u' leaves the text where it is";
        EXPECT_NE(hashes[2], hashes[1]) << "'d' moves the text";
        EXPECT_EQ(hashes[13], hashes[12]) << "the last row is already shown";
        // Each line takes 7 rows and each of the two groups adds 12: 175 + 24 = 199.
        EXPECT_EQ(m_report_scroll_text_height, 25 * 7 + 2 * 12) << c.name;
        EXPECT_EQ(_scroll_text_height, 127) << c.name;
        // Half of the 127 visible rows, 63, is taken from row 99 and 2 is added, so the text
        // starts at row 38.
        EXPECT_EQ(_scroll_start_x, 99 - 63 + 2) << c.name;
    }
}

// One line and its heading take 19 rows, far fewer than the 127 that can be shown, so neither
// arrow is needed. The height also shows that the advisor's "no events" heading is not added once
// there is something to report.
TEST_F(EndOfTurn_Chancellor, AShortReportHasNoArrowsAndClosesFromTheAdvisor)
{
    Report_City_Growth(1);
    bool arrow_drawn = false;
    Then([] {});
    // The arrows are looked for while the scroll is open, since its drawing depends on the state
    // the screen sets up.
    Then([&] { arrow_drawn = Arrow_Drawn(13) || Arrow_Drawn(172); });
    Press(27);
    Chancellor_Screen__WIP(1);
    EXPECT_FALSE(Script().ran_out);
    EXPECT_FALSE(arrow_drawn);
    EXPECT_EQ(m_report_scroll_text_height, 7 + 12);
}

}  // namespace
