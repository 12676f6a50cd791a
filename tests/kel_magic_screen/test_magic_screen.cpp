// The magic screen's loop and the big book's research choice, driven through a poll script on the
// stand-in pictures.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Help.h"
#include "Log_Capture.h"
#include "Screen_Fixture.h"
#include "Video.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/Spell_Research.h"
#include "magic/screens/Magic_Screen.h"
#include "magic/screens/Research_Screen.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

// Checks what the player can do on the magic screen by queueing waits, clicks, keys and probes
// first and then calling the screen, which plays the queue while it runs. Probes queued with Then
// read globals between two inputs, since the call returns only once the screen is closed. Game
// state lives in globals shared with other tests, so SetUp writes the values the cases depend on
// and the cases then change a few. What the screen wrote back is checked after it returns.
class MagicScreen_Loop : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        quit_game_flag = 0;
        g_headless_unattended = 0;
        _num_players = 3;
        _turn = 10;
        memset(spell_data_table, 0, sizeof(Spell_Data_Record) * NUM_SPELLS);
        // Gives enchantment slots a spell to be found by: slot 3 is entry 153, named "Global 3",
        // with 3 in its first parameter byte.
        for (int16_t slot = 0; slot < NUM_OVERLAND_ENCHANTMENTS; slot++) {
            Spell_Data_Record &spell = spell_data_table[150 + slot];
            snprintf(spell.name, sizeof spell.name, "Global %d", (int)slot);
            spell.type = 9;
            spell.Param_Bytes[0] = (uint8_t)slot;
        }
        // The three ratios add up to 100, which the stave test relies on when it moves points
        // between them.
        for (int p = 0; p < 3; p++) {
            _FORTRESSES[p].active = 1;
            _players[p].research_ratio = 30;
            _players[p].mana_ratio = 40;
            _players[p].skill_ratio = 30;
        }
        mana_staff_locked = research_staff_locked = skill_staff_locked = 0;
    }
    // The research test installs services into a global, so they are emptied here before the base
    // fixture goes down.
    void TearDown() override
    {
        magic_services = {};
        Screen_Test::TearDown();
    }
    // Queues the key press rather than sending it at once; the two waits after it give the screen
    // passes in which to read it.
    static void Key(char key)
    {
        Then([key] { Platform_Keyboard_Buffer_Add_Key_Press(key, 0, key); });
        Wait(2);
    }
};

TEST_F(MagicScreen_Loop, MoreShowsTheNineteenthEnchantmentAloneAndThenTheFirstAgain)
{
    // Slots 0 to 9 go to player 0 and 10 to 18 to player 1, so the list has to gather from more
    // than one player to reach 19.
    for (int slot = 0; slot < 19; slot++) _players[slot < 10 ? 0 : 1].Globals[slot] = 1;
    std::vector<int16_t> first_items;
    Wait(3);
    Then([&] { first_items.push_back(magic_ovl_ench_list_first_item); });
    Click_At(290, 165);
    Then([&] { first_items.push_back(magic_ovl_ench_list_first_item); });
    Click_At(290, 165);
    Then([&] { first_items.push_back(magic_ovl_ench_list_first_item); });
    Key('o');
    Magic_Screen();
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(current_screen, scr_Main_Screen);
    EXPECT_EQ(ovl_ench_cnt, 19);
    EXPECT_EQ(magic_ovl_ench_list_scroll_flag, 1);
    EXPECT_EQ(first_items, (std::vector<int16_t>{0, 18, 0}));
}

// Skill goes from 30 to 40 and the 10 points come out of research, 30 to 20, while locked mana
// stays at 40, so the total is still 100.
TEST_F(MagicScreen_Loop, ALockedStaveKeepsItsPlaceAndTheSplitIsWrittenBack)
{
    Click_At(34, 90);    // the mana stave's lock
    Click_At(128, 132);  // skill stave to 20: with mana locked, research gives it all
    Key('o');
    Magic_Screen();
    EXPECT_EQ(mana_staff_locked, 1);
    EXPECT_EQ(_players[0].skill_ratio, 40);
    EXPECT_EQ(_players[0].research_ratio, 20);
    EXPECT_EQ(_players[0].mana_ratio, 40);
    mana_staff_locked = 0;
}

TEST_F(MagicScreen_Loop, ABanishedWizardsGemWarnsAndARivalsEnchantmentCannotBeCancelled)
{
    Log_Capture log;
    // Rival 1 counts as contacted, so the missing audience is down to the banishment and not to an
    // unmet wizard.
    _players[0].Dipl_Contacted[1] = 1;
    _players[0].casting_spell_idx = 214;
    _players[1].Globals[3] = 2;
    Click_At(171, 82);  // the rival's enchantment: nothing
    Click_At(44, 26);   // gem 0: the warning
    Click_At(160, 100);
    Wait(3);
    Key('o');
    Magic_Screen();
    EXPECT_EQ(current_screen, scr_Main_Screen) << "never to diplomacy";
    std::string text = log.Finish();
    EXPECT_NE(text.find("[BOX] Warn1: You may not contact other wizards while you are banished."), std::string::npos);
    // No confirmation box in the log means the click on the rival's enchantment did not even ask
    // about cancelling.
    EXPECT_EQ(text.find("[BOX] Confirmation_Box"), std::string::npos);
    EXPECT_EQ(_players[1].Globals[3], 2);
}

TEST_F(MagicScreen_Loop, TheGemsHelpSaysWhatEachGemIsAndLeavesAContactedGemToTheMirror)
{
    // Rival 1 met, rival 2 not yet, rival 3's fortress gone; the fourth gem has no rival.
    _num_players = 4;
    _FORTRESSES[3].active = 0;
    _players[0].Dipl_Contacted[1] = 1;
    std::vector<int16_t> gems, relations;
    int16_t active = 0;
    std::vector<int16_t> counts;
    // Runs twice, so gems and relations end up with eight values, four from before the pop-up and
    // four from after it. Entries 0 to 3 are the gems' help and 10 to 13 their relations.
    auto look = [&] {
        active = help_list_active;
        counts.push_back(help_list_count);
        for (int n = 0; n < 4; n++) {
            gems.push_back(_help_entries[n].help_idx);
            relations.push_back(_help_entries[10 + n].help_idx);
        }
    };
    Wait(3);
    Then(look);
    // The alchemy pop-up has its own six areas; closed, the screen's list and gems are back.
    Click_At(258, 188);
    Wait(3);
    Then([&] { counts.push_back(help_list_count); });
    Key('\x1B');
    Wait(3);
    Then(look);
    Key('o');
    Magic_Screen();
    EXPECT_FALSE(Script().ran_out);
    EXPECT_NE(active, 0);
    EXPECT_EQ(counts, (std::vector<int16_t>{47, 6, 47}));
    // Contacted gem 0 has -1 here and 271 in its relation entry, so the two areas do not compete;
    // the unmet rival and the gem without a rival share 262, and the fallen fortress gives 263.
    EXPECT_EQ(gems, (std::vector<int16_t>{-1, 262, 263, 262, -1, 262, 263, 262}));
    EXPECT_EQ(relations, (std::vector<int16_t>{271, -1, -1, -1, 271, -1, -1, -1}));
    EXPECT_EQ(help_list_active, 0) << "the list is put away on leaving";
}

TEST_F(MagicScreen_Loop, TheResearchSpreadTakesTheClickedCandidate)
{
    for (int16_t k = 0; k < 8; k++) {
        snprintf(spell_data_table[1 + k].name, sizeof spell_data_table[1 + k].name, "Candidate %d", (int)k);
        spell_data_table[1 + k].research_cost = 100;
    }
    memset(_players[0].research_spells, 0, sizeof _players[0].research_spells);
    // Called before any click is queued, so an empty candidate list must return by itself without
    // taking script input.
    EXPECT_EQ(Research_Choice_Screen(), -1) << "no candidates: nothing shown";
    for (int16_t k = 0; k < 6; k++) _players[0].research_spells[k] = (int16_t)(1 + k);
    Magic_Install_Screens();
    Click_At(80, 41 + 37 * 2);  // slot 2
    // A value no candidate has, so the 3 found later must have been written by the selection: slot
    // 2 holds spell 1 + 2.
    _players[0].researching_spell_idx = -9;
    EXPECT_EQ(Spell_Research_Select(), 1);
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(_players[0].researching_spell_idx, 3);
}

}  // namespace
