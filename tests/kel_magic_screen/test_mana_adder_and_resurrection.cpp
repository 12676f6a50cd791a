// The overland mana adder run by a script: the slider on the spell's line sets the strength the spell
// is cast at, and OK alone leaves it at the base cost; and the choice of the hero a resurrection brings back.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "Palette.h"
#include "Screen_Fixture.h"
#include "Test_Contrast.h"
#include "Video.h"
#include "magic/Resurrection_Choice.h"
#include "magic/screens/Mana_Adder_Screen.h"
#include "player/Magic_Power.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t SPELL = 9;
constexpr int16_t BASE = 40;

class ManaAdderScreen : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        ASSERT_NE(Load_Palette(0, -1, 0), 0);
        spell_data_table[SPELL].casting_cost = BASE;
        spell_data_table[SPELL].type = 17;
    }
};

// The slider of a book line: its left end, and the OK button's middle.
struct Slider {
    int16_t bar_x, bar_y, ok_x, ok_y;
};
Slider Slider_Of(int16_t line)
{
    const int16_t x0 = line < 6 ? 165 : 5;
    const int16_t y0 = (int16_t)(22 * (line % 6));
    return {(int16_t)(x0 + 12), (int16_t)(y0 + 46), (int16_t)(x0 + 128), (int16_t)(y0 + 44)};
}

TEST_F(ManaAdderScreen, TheSliderSetsTheStrengthAndOkAloneKeepsTheBaseCost)
{
    const int16_t reduction = Casting_Cost_Reduction(HUMAN_PLAYER_IDX, SPELL);
    struct Case {
        int16_t line;
        int16_t slider_offset;  // pixels from the bar's left end, -1 for no click on the bar
        int16_t strength;
    } cases[] = {
        {2, -1, BASE},
        {2, 0, BASE},  // the bar's left end holds the slider at its least
        {2, 53, BASE + BASE / 2},
        {8, 53, BASE + BASE / 2},
        {8, 104, 2 * BASE},  // and its right end at its most
    };
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        quit_game_flag = 0;
        const Slider s = Slider_Of(c.line);
        Wait(2);
        if (c.slider_offset >= 0) Click_At((int16_t)(s.bar_x + c.slider_offset), s.bar_y);
        Click_At(s.ok_x, s.ok_y);
        Spellbook_Mana_Adder_Screen(SPELL, c.line);
        EXPECT_FALSE(Script().ran_out) << "line " << c.line << ": OK ends the adder";
        EXPECT_EQ(_players[HUMAN_PLAYER_IDX].casting_cost_original, c.strength) << "line " << c.line;
        EXPECT_EQ(_players[HUMAN_PLAYER_IDX].casting_cost_remaining, c.strength - c.strength * reduction / 100)
            << "line " << c.line;
    }
}

// The screen prints "Additional Power:" and the extra power in colour 251, one of the palette's dark
// shadows: on the stand-in panel they stand at 4.5:1 at least against the band they are printed on.
TEST_F(ManaAdderScreen, TheWordsStandOutOnThePanel)
{
    constexpr uint8_t WORDS = 251;
    const Slider s = Slider_Of(8);
    std::vector<uint8_t> band;
    Wait(2);
    Then([&] {
        for (int y = s.bar_y - 17; y < s.bar_y - 11; y++)
            for (int x = s.bar_x - 8; x < s.bar_x + 136; x++) band.push_back(draw_page[y * SCREEN_WIDTH + x]);
    });
    Click_At(s.ok_x, s.ok_y);
    Spellbook_Mana_Adder_Screen(SPELL, 8);
    ASSERT_FALSE(band.empty());
    EXPECT_GT(std::count(band.begin(), band.end(), WORDS), 20) << "the words are printed in colour 251";
    std::map<uint8_t, int> counts;
    for (uint8_t c : band) counts[c]++;
    const uint8_t body =
        std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    EXPECT_GE(Test_Contrast(current_palette, WORDS, body), 4.5) << "on colour " << (int)body;
}

using ResurrectionChoice = ManaAdderScreen;

// A field's middle clicked, once the box has made its fields.
void Click_Field(int16_t field)
{
    Then([field] {
        const Field_Record &f = p_fields[field];
        const int16_t x = (int16_t)((f.x1 + f.x2) / 2), y = (int16_t)((f.y1 + f.y2) / 2);
        Set_Pointer_Position(x, y);
        Platform_Set_Synthetic_Mouse_Button(1);
        int wx = 0, wy = 0;
        Platform_Game_To_Window(x, y, &wx, &wy);
        User_Mouse_Handler(1, (int16_t)wx, (int16_t)wy);
    });
    Wait(1);
    Then([] { Platform_Set_Synthetic_Mouse_Button(0); });
    Wait(1);
}

TEST_F(ResurrectionChoice, ShowsSixRowsAtMostAndAnswersTheChosenHeroType)
{
    ASSERT_NE(hero_names_table, nullptr);
    for (int16_t t = 0; t < 30; t++)
        snprintf(hero_names_table[t].name, sizeof hero_names_table[t].name, "Hero%d", (int)t);
    // Dead heroes are rarely the first types: a row's answer is its hero's type.
    const int16_t types[8] = {2, 5, 6, 11, 17, 20, 23, 29};
    struct Case {
        int16_t count;
        int click_row;  // 0-based row clicked, -1 for Esc
        int rows;
        int scroll_downs;  // clicks on the scroll column's down arrow first
        int16_t answer;
    } cases[] = {{3, 1, 3, 0, 5}, {8, 5, 6, 0, 20}, {8, -1, 6, 0, -1}, {8, 5, 6, 2, 29}, {8, 0, 6, 1, 5}};
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        quit_game_flag = 0;
        int offered_rows = -1;
        Wait(2);
        // Rows are the box's first fields, all as wide; the scroll arrows, the box and the whole
        // screen follow them.
        Then([&offered_rows] {
            offered_rows = 1;
            while (offered_rows + 1 < fields_count && p_fields[offered_rows + 1].x1 == p_fields[1].x1 &&
                   p_fields[offered_rows + 1].x2 == p_fields[1].x2)
                ++offered_rows;
        });
        for (int i = 0; i < c.scroll_downs; i++) Click_Field((int16_t)(c.rows + 2));
        if (c.click_row >= 0) {
            Click_Field((int16_t)(c.click_row + 1));
        } else {
            Press(27);
        }
        const int16_t answer = Select_Hero_To_Ressurect(c.count, types);
        EXPECT_FALSE(Script().ran_out) << c.count << " heroes";
        EXPECT_EQ(offered_rows, c.rows) << c.count << " heroes";
        EXPECT_EQ(answer, c.answer) << c.count << " heroes";
    }
}

}  // namespace
