// The battle screen draws every frame over its backdrop, the bare battlefield and lower panel, in a
// shown window on the stand-in installation: the human casts from the combat book (a spell of fixed
// price, and one whose slider adds power), then opens the statistics of the enemy unit; each time the
// battle asks for input again the backdrop is the one the battle began with, so no old figure,
// marker or panel number stays behind what is drawn over it.
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fields.h"
#include "Fonts.h"
#include "Frame_Step.h"
#include "Input.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "Video.h"
#include "combat/screens/Combat_Screen.h"
#include "sdl2_Init.h"
#include "sdl2_PFL.h"
#include "turn/Rules_Services.h"
#include "world/Player_Record.h"
#include "world/Rule_Services.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int16_t SPELL = spl_Darkness;
constexpr int WAIT_POLLS_MAX = 400;

bool Field_Up(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    for (int i = 0; i < fields_count; i++) {
        const Field_Record &f = p_fields[i];
        if (f.x1 == x1 && f.y1 == y1 && f.x2 == x2 && f.y2 == y2) return true;
    }
    return false;
}
// The battle's own fields: the active unit's picture; the book's close corner; the statistics
// window's body at (61, 6).
bool Battle_Asks(void) { return Field_Up(83, 173, 116, 198); }
bool Book_Asks(void) { return Field_Up(175, 166, 193, 195); }
bool Window_Asks(void) { return Field_Up(61, 6, 278, 190); }
// The slider: neither the book nor the battle.
bool Slider_Asks(void) { return fields_count > 0 && !Book_Asks() && !Battle_Asks(); }

std::vector<uint8_t> Back_Page(void) { return {video_page_buffer[2], video_page_buffer[2] + SCREEN_SIZE}; }

class Combat_Backdrop : public Turn_Test {
protected:
    void SetUp() override
    {
        Turn_Test::SetUp();
        Test_Engine_Start();
        Test_Search_Standin_Data();
        Load_Font_File("FONTS.LBX");
        Rules_Install_Services();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl2_window = SDL_CreateWindow("battle", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl2_window, nullptr) << SDL_GetError();
        Platform_Set_Headless(0);
        m_waits.clear();
        m_missed.clear();
        Screen_Input_Start();
    }
    void TearDown() override
    {
        Screen_Input_Stop();
        Platform_Set_Headless(1);
        SDL_DestroyWindow(sdl2_window);
        sdl2_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Rules_Set_Services({});
        Turn_Test::TearDown();
    }

    // The step runs at the first poll at which the screen asks; a screen that never asks ends the
    // battle and is noted.
    void When(const char *what, bool (*asks)(void), std::function<void()> step)
    {
        m_waits.push_back(std::make_unique<Wait_For>(Wait_For{what, asks, std::move(step), 0}));
        Wait_For *w = m_waits.back().get();
        std::vector<std::string> *missed = &m_missed;
        Then([w, missed] { Poll_Until(w, missed); });
    }
    struct Wait_For {
        std::string what;
        bool (*asks)(void);
        std::function<void()> step;
        int polls;
    };
    static void Poll_Until(Wait_For *w, std::vector<std::string> *missed)
    {
        if (w->asks()) {
            w->step();
        } else if (++w->polls > WAIT_POLLS_MAX) {
            missed->push_back(w->what);
            quit_game_flag = 1;
        } else {
            Script().steps.push_front([w, missed] { Poll_Until(w, missed); });
        }
    }
    // Input given now, ahead of the steps still waiting.
    static void Key_Now(int key) { Platform_Keyboard_Buffer_Add_Key_Press(key, 0, key); }
    // The button pressed at (x, y) for one poll, then released for one.
    static void Click_Now(int16_t x, int16_t y, int16_t button)
    {
        Script().steps.push_front([] {});
        Script().steps.push_front([] { Platform_Set_Synthetic_Mouse_Button(0); });
        Script().steps.push_front([] {});
        Set_Pointer_Position(x, y);
        Platform_Set_Synthetic_Mouse_Button(button);
        int wx = 0, wy = 0;
        Platform_Game_To_Window(x, y, &wx, &wy);
        User_Mouse_Handler(button, (int16_t)wx, (int16_t)wy);
    }

    // The human wizard knows the spell of the given type; he fights at his fortress with skill and
    // mana to spare.
    static void Human_Knows(uint8_t type)
    {
        Spell_Data_Record &spell = spell_data_table[SPELL];
        spell.type = type;
        spell.magic_realm = REALM_DEATH;
        spell.spell_book_category = 5;
        spell.Eligibility = 2;
        spell.casting_cost = 15;
        spell.Param_Words[0] = 4;
        Player_Record &human = _players[HUMAN_PLAYER_IDX];
        human.spells_list[SPELL - 1] = SS_KNOWN;
        human.Nominal_Skill = 60;
        human.mana_reserve = 200;
        _FORTRESSES[HUMAN_PLAYER_IDX].wx = (uint8_t)_combat_wx;
        _FORTRESSES[HUMAN_PLAYER_IDX].wy = (uint8_t)_combat_wy;
        _FORTRESSES[HUMAN_PLAYER_IDX].wp = (uint8_t)_combat_wp;
    }

    void Cast_Then_Look(uint8_t type);
    void Fight(void)
    {
        const int16_t attacker = Build_Battle_Overland_Unit(HUMAN_PLAYER_IDX);
        Build_Battle_Overland_Unit(NEUTRAL_PLAYER_IDX);
        int16_t troops[1] = {attacker};
        int16_t item_count = 0;
        int16_t items[20] = {};
        Combat_Screen(HUMAN_PLAYER_IDX, NEUTRAL_PLAYER_IDX, troops, 1, _combat_wx, _combat_wy, _combat_wp, &item_count,
                      items);
    }

    std::vector<std::unique_ptr<Wait_For>> m_waits;
    std::vector<std::string> m_missed;
};

// The human casts the spell of the type, then opens the enemy unit's statistics and closes them.
void Combat_Backdrop::Cast_Then_Look(uint8_t type)
{
    Human_Knows(type);
    std::vector<uint8_t> bare, behind_slider, after_cast, after_window;
    int16_t skill_before = -1, skill_after = -1;
    When("battle", Battle_Asks, [&] {
        bare = Back_Page();
        skill_before = _players[HUMAN_PLAYER_IDX].Cmbt_Skill_Left;
        Key_Now('s');
    });
    When("book", Book_Asks, [] { Click_Now(90, 37, 1); });
    // The slider's own Ok, by its key.
    if (type >= FIRST_VARIABLE_COST_TYPE) {
        When("slider", Slider_Asks, [&] {
            behind_slider = Back_Page();
            Key_Now('o');
        });
    }
    When("battle after the cast", Battle_Asks, [&] {
        after_cast = Back_Page();
        skill_after = _players[HUMAN_PLAYER_IDX].Cmbt_Skill_Left;
        for (int16_t i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (bu.owner_idx == HUMAN_PLAYER_IDX || bu.Status != bus_Fighting) continue;
            int16_t sx = 0, sy = 0;
            Combat_Grid_Cell_Screen(bu.Grid_X, bu.Grid_Y, &sx, &sy);
            Click_Now(sx, (int16_t)(sy + 4), 2);
            return;
        }
    });
    When("statistics", Window_Asks, [] { Key_Now(27); });
    When("battle after the window", Battle_Asks, [&] {
        after_window = Back_Page();
        quit_game_flag = 1;
    });
    Fight();
    EXPECT_TRUE(m_missed.empty()) << "never asked: " << (m_missed.empty() ? "" : m_missed.front());
    ASSERT_EQ(bare.size(), (size_t)SCREEN_SIZE);
    EXPECT_LT(skill_after, skill_before) << "the spell was cast";
    if (type >= FIRST_VARIABLE_COST_TYPE) {
        EXPECT_TRUE(behind_slider != bare && !behind_slider.empty()) << "the battle stands behind the slider";
    }
    EXPECT_TRUE(after_cast == bare) << "after the cast the backdrop holds a drawn frame";
    EXPECT_TRUE(after_window == bare) << "after the statistics window the backdrop holds a drawn frame";
}

// The screen a battle comes from leaves its fields behind (the main screen's bar and buttons); the
// battle opens on a cleared page, and none of them is drawn over it while the battle sets up.
constexpr uint8_t CALLER_FILL = 251;
bool g_caller_field_shown = false;
bool Caller_Field_On_Shown_Page(void)
{
    const uint8_t *shown = video_page_buffer[draw_page_num];
    for (int y = 2; y < 6; y++)
        for (int x = 2; x < 40; x++)
            if (shown[y * SCREEN_WIDTH + x] != CALLER_FILL) return false;
    return true;
}
void Watch_Then_Run_Script(void)
{
    if (Caller_Field_On_Shown_Page()) g_caller_field_shown = true;
    Run_Poll_Script();
}

TEST_F(Combat_Backdrop, TheBattleOpensOnAClearedPageWithoutTheFieldsOfTheScreenItCameFrom)
{
    static char caller_text[2] = "";
    Add_Input_Field(0, 0, 60, caller_text, 1, CALLER_FILL, 0, 0, nullptr, "", -1);
    g_caller_field_shown = false;
    Install_Frame_Step(Watch_Then_Run_Script);
    When("battle", Battle_Asks, [] { quit_game_flag = 1; });
    Fight();
    EXPECT_TRUE(m_missed.empty()) << "never asked: " << (m_missed.empty() ? "" : m_missed.front());
    EXPECT_FALSE(g_caller_field_shown) << "the field of the screen before the battle was shown over it";
}

TEST_F(Combat_Backdrop, AfterASpellOfFixedPriceAndAStatisticsWindowTheBattleDrawsOverTheBareBattlefield)
{
    Cast_Then_Look(st_Battlefield_Enchantment);
}

TEST_F(Combat_Backdrop, AfterASpellWithPowerAddedAndAStatisticsWindowTheBattleDrawsOverTheBareBattlefield)
{
    Cast_Then_Look(st_Battlefield_Enchantment_Variable);
}

}  // namespace
