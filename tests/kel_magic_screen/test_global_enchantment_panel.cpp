// The panel on which the human picks a rival's global enchantment, driven through a poll script on
// the stand-in pictures: its rows for two to six players, the arrows of a rival with more than three
// enchantments, the line a click picks, and the remap colours a binding makes anew.
#include <cstring>
#include <functional>

#include "Palette.h"
#include "Screen_Fixture.h"
#include "Video.h"
#include "magic/Global_Enchantment_Screen.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/screens/Global_Enchantment_Panel.h"
#include "random.h"
#include "sdl2_PFL.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int16_t DISJUNCTION = 60;
constexpr int16_t LINE_CLICK_X = 180;

class GlobalEnchantmentScreen_Panel : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        quit_game_flag = 0;
        g_headless_unattended = 0;
        memset(spell_data_table, 0, sizeof(Spell_Data_Record) * NUM_SPELLS);
        for (int16_t spell = 1; spell < NUM_SPELLS; spell++) {
            snprintf(spell_data_table[spell].name, sizeof spell_data_table[spell].name, "Spell %d", (int)spell);
            spell_data_table[spell].casting_cost = 10;
        }
        for (int p = 0; p < NUM_PLAYERS; p++) {
            _FORTRESSES[p].active = 1;
            memset(_players[p].Globals, 0, sizeof _players[p].Globals);
        }
        // Strength far above the difficulty: every attempt but one in 250 succeeds.
        _players[HUMAN_PLAYER_IDX].casting_cost_original = 30000;
        Set_Random_Seed(99);
        Magic_Services services = {};
        Magic_Install_Global_Enchantment_Panel(services);
        Magic_Set_Services(services);
    }
    void TearDown() override
    {
        magic_services = {};
        Screen_Test::TearDown();
    }
    // The panel's top for the players, and the middle of a rival's line (0-2) as its fields lie.
    static int16_t Top(int16_t players) { return (int16_t)(115 - 23 * players); }
    static int16_t Line_Middle(int16_t players, int16_t rival, int16_t line)
    {
        return (int16_t)(Top(players) + 46 * (rival - 1) + 16 + 13 * line + 6);
    }
    // Clicks that end the attempt's frames and the wait after them.
    static void Dismiss(void)
    {
        Wait(4);
        Click_At(300, 190);
        Wait(4);
        Click_At(300, 190);
    }
};

TEST_F(GlobalEnchantmentScreen_Panel, OneToFiveRivalRowsTakeTheClickedRivalsLine)
{
    struct Case {
        int16_t players, rival, spell;
    };
    const Case cases[] = {{2, 1, DISJUNCTION}, {6, 5, spl_Spell_Binding}, {6, 1, DISJUNCTION}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.players * 100 + c.rival);
        _num_players = c.players;
        for (int p = 1; p < NUM_PLAYERS; p++) memset(_players[p].Globals, 0, sizeof _players[p].Globals);
        memset(_players[0].Globals, 0, sizeof _players[0].Globals);
        for (int16_t rival = 1; rival < c.players; rival++) {
            _players[rival].Globals[rival] = (uint8_t)(rival + 1);
            _players[rival].Globals[10 + rival] = (uint8_t)(rival + 1);
        }
        Script() = Poll_Script{};
        Wait(3);
        Click_At(LINE_CLICK_X, Line_Middle(c.players, c.rival, 2));  // an empty line: nothing
        Click_At(LINE_CLICK_X, Line_Middle(c.players, c.rival, 1));
        Dismiss();
        EXPECT_EQ(Global_Enchantment_Screen(c.spell, HUMAN_PLAYER_IDX), 1);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(_players[c.rival].Globals[10 + c.rival], 0) << "the second line's enchantment is broken";
        EXPECT_EQ(_players[c.rival].Globals[c.rival], c.rival + 1) << "the first is kept";
        EXPECT_EQ(_players[0].Globals[10 + c.rival], c.spell == spl_Spell_Binding ? 1 : 0);
    }
}

// After the attempt's frames the panel waits for a click, each pass waiting out its two ticks: a
// pass that did not wait would spin through thousands of event passes a second.
TEST_F(GlobalEnchantmentScreen_Panel, TheWaitAfterTheAttemptTakesItsFrames)
{
    constexpr uint64_t PASSES = 8;
    uint64_t first = 0, last = 0;
    _num_players = 2;
    _players[1].Globals[3] = 2;
    Script() = Poll_Script{};
    Wait(3);
    Click_At(LINE_CLICK_X, Line_Middle(2, 1, 0));
    Wait(4);
    Click_At(300, 190);  // ends the attempt's frames
    Then([&] { first = Platform_Get_Millies(); });
    Wait((int)PASSES - 1);
    Then([&] { last = Platform_Get_Millies(); });
    Click_At(300, 190);
    Global_Enchantment_Screen(DISJUNCTION, HUMAN_PLAYER_IDX);
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(_players[1].Globals[3], 0);
    EXPECT_GE(last - first, PASSES * 2 * TICK_MILLISECONDS - PASSES) << "milliseconds over " << PASSES << " passes";
}

TEST_F(GlobalEnchantmentScreen_Panel, ArrowsScrollARivalsLinesAndShowOnlyWhereThereIsMore)
{
    _num_players = 3;
    for (int16_t slot = 0; slot < 5; slot++) _players[1].Globals[slot] = 2;
    _players[2].Globals[6] = 3;
    const int16_t top = Top(3);
    const int16_t down_y = (int16_t)(top + 43 + 2), up_y = (int16_t)(top + 19 + 2);
    Wait(3);
    Click_At(113, up_y);  // no up arrow before scrolling: nothing
    Click_At(113, down_y);
    Click_At(113, down_y);
    Click_At(113, down_y);  // the last three are shown: the down arrow is gone
    Click_At(113, up_y);
    Click_At(LINE_CLICK_X, Line_Middle(3, 1, 1));  // first shown 1: the third enchantment
    Dismiss();
    Global_Enchantment_Screen(DISJUNCTION, HUMAN_PLAYER_IDX);
    EXPECT_FALSE(Script().ran_out);
    const uint8_t expected[5] = {2, 2, 0, 2, 2};
    for (int16_t slot = 0; slot < 5; slot++) EXPECT_EQ(_players[1].Globals[slot], expected[slot]) << slot;
    EXPECT_EQ(_players[2].Globals[6], 3);
}

TEST_F(GlobalEnchantmentScreen_Panel, ABindingMakesRemapColoursNineAndTenAnewADisjunctionLeavesThem)
{
    ASSERT_EQ(Load_Palette(0, -1, 0), 1);
    const uint8_t recipes[3][4] = {{63, 0, 0, 100}, {0, 63, 0, 100}, {63, 0, 0, 100}};  // tables 9, 10, 11
    memcpy(remap_colors + 9 * 4, recipes, sizeof recipes);
    constexpr uint8_t STALE = 0xAB;
    _num_players = 2;
    for (int16_t spell : {DISJUNCTION, (int16_t)spl_Spell_Binding}) {
        SCOPED_TRACE(spell);
        for (int table = 9; table <= 11; table++) memset(remap_color_palettes[table], STALE, 256);
        memset(_players[0].Globals, 0, sizeof _players[0].Globals);
        _players[1].Globals[3] = 2;
        Script() = Poll_Script{};
        Wait(3);
        Click_At(LINE_CLICK_X, Line_Middle(2, 1, 0));
        Dismiss();
        Global_Enchantment_Screen(spell, HUMAN_PLAYER_IDX);
        EXPECT_FALSE(Script().ran_out);
        const bool binding = spell == spl_Spell_Binding;
        for (int table = 9; table <= 10; table++) {
            EXPECT_EQ(remap_color_palettes[table][0] != STALE, binding) << table;
            EXPECT_EQ(remap_color_palettes[table][255] != STALE, binding) << table;
        }
        EXPECT_EQ(remap_color_palettes[11][0], STALE);
    }
    EXPECT_NE(remap_color_palettes[9][0], remap_color_palettes[10][0]) << "each table from its own recipe";
}

}  // namespace
