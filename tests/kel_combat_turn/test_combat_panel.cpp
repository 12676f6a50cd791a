// The lower panel and the magic vortex drawn from the stand-in installation's pictures: the sides'
// names in their banners' colours, the active unit's figure in its owner's colours, the window while
// the human steers a vortex, and a vortex on the map between its cell and the next.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "Fonts.h"
#include "Palette.h"
#include "Pictures.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "Video.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Target_Screen.h"
#include "combat/screens/Combat_Windows.h"
#include "overland/Unit_Figure.h"
#include "world/Player_Record.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Type_Record.h"

namespace {

class Combat_Panel : public Turn_Test {
protected:
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        Load_Font_File("FONTS.LBX");
    }
    void SetUp() override
    {
        Turn_Test::SetUp();
        Test_Search_Standin_Data();
        Load_Palette(0, -1, 0);
        Combat_Pictures_Forget();
        Combat_Screen_Load_Resources();
        for (int p = 0; p < 2; p++) memset(_players[p].Globals, 0, sizeof _players[p].Globals);
        memset(combat_enchantments, 0, sizeof combat_enchantments);
        _combat_node_type = -1;
        _combat_environ = 0;
        _human_handle_immobile = 0;
        _scanned_battle_unit = -1;
        _vortex_count = 0;
        snprintf(_players[0].name, sizeof _players[0].name, "Merla");
        snprintf(_players[1].name, sizeof _players[1].name, "Korven");
        _players[0].banner_id = 2;
        _players[1].banner_id = 4;
        m_saved_abilities = _unit_type_table[BATTLE_FOOT_TYPE].Abilities;
        Set_Page_Off();
        Combat_Compose_Background();
        m_before.assign(current_video_page, current_video_page + SCREEN_SIZE);
    }
    void TearDown() override
    {
        _unit_type_table[BATTLE_FOOT_TYPE].Abilities = m_saved_abilities;
        _vortex_count = 0;
        _active_battle_unit = 0;
        Turn_Test::TearDown();
    }

    // The colours of the pixels the last drawing changed in the rectangle, and where they lie.
    struct Changes {
        std::multiset<uint8_t> colours;
        int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
        size_t Count(uint8_t c) const { return colours.count(c); }
    };
    Changes Changed(int x1, int y1, int x2, int y2) const
    {
        Changes c;
        for (int y = y1; y <= y2; y++) {
            for (int x = x1; x <= x2; x++) {
                const uint8_t now = current_video_page[y * SCREEN_WIDTH + x];
                if (now == m_before[y * SCREEN_WIDTH + x]) continue;
                c.colours.insert(now);
                c.x1 = std::min(c.x1, x), c.y1 = std::min(c.y1, y);
                c.x2 = std::max(c.x2, x), c.y2 = std::max(c.y2, y);
            }
        }
        return c;
    }

    std::vector<uint8_t> m_before;
    uint16_t m_saved_abilities = 0;
};

// Suites apart from the picture-free tests of the same behaviours, which use a lighter fixture.
using CombatWindowsPanel = Combat_Panel;
using CombatDrawPanel = Combat_Panel;
using CombatEntitiesPanel = Combat_Panel;

TEST_F(CombatWindowsPanel, EachSideIsNamedInItsBannersColoursOverAShadowOfTheOutlineColour)
{
    Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 12, 10);
    Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 1, 8, 10);
    _active_battle_unit = 0;
    Combat_Screen_Draw();
    // Banner 4's name colours on the left, the human's banner 2 on the right, both over colour 241.
    const std::set<uint8_t> left = {241, 160, 161, 162, 163};
    const std::set<uint8_t> right = {241, 33, 34, 35, 36};
    const Changes other = Changed(0, 164, 80, 178);
    const Changes human = Changed(240, 164, 319, 178);
    ASSERT_GT(other.colours.size(), 20u) << "the computer wizard's name";
    ASSERT_GT(human.colours.size(), 20u) << "the human's name";
    for (uint8_t c : other.colours) EXPECT_TRUE(left.count(c)) << "left name colour " << (int)c;
    for (uint8_t c : human.colours) EXPECT_TRUE(right.count(c)) << "right name colour " << (int)c;
    EXPECT_GT(other.Count(241), 0u);
    EXPECT_GT(human.Count(241), 0u);
    EXPECT_LT((other.x1 + other.x2) / 2, 44) << "centred at 40";
    EXPECT_GT((other.x1 + other.x2) / 2, 36);
    EXPECT_GT((human.x1 + human.x2) / 2, 274) << "centred at 278";
    EXPECT_LT((human.x1 + human.x2) / 2, 282);
}

// The unit display names the scanned unit in the small face, centred in its box from x 250 to
// 318: every built-in unit type's name, the summoned creatures' too, stands between the borders.
TEST_F(CombatWindowsPanel, EveryUnitTypesNameFitsBetweenTheUnitDisplaysBorders)
{
    Set_Font_Style(0, 15, 15, 15);
    for (int type = 0; type < NUM_UNIT_TYPES; type++) {
        const int16_t width = Get_String_Width(_unit_type_names[type]);
        EXPECT_GT(284 - width / 2, 250) << _unit_type_names[type];
        EXPECT_LT(284 - width / 2 + width - 1, 318) << _unit_type_names[type];
    }
}

// The display's last row of statistics: the mana or ammunition count right-aligned at x 298 under the
// strengths, its word from x 301. The stand-in face's "ammo" is 19 columns wide, two more than the
// display keeps before its right edge at 318: count and word move left together, by those two, and
// stay two columns apart; "mp" keeps its place.
TEST_F(CombatWindowsPanel, TheCountsWordStaysInsideTheUnitDisplayAndApartFromItsCount)
{
    Battle_Unit_Record &bu = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 12, 10);
    _scanned_battle_unit = 0;
    struct Case {
        uint8_t mana, ammo;
        const char *word;
        int count_end, word_start;
    };
    for (const Case c : {Case{0, 3, "ammo", 296, 299}, Case{12, 0, "mp", 298, 301}, Case{0, 30, "ammo", 296, 299}}) {
        bu.Mana_Left = c.mana, bu.Ammo = c.ammo;
        memcpy(current_video_page, m_before.data(), SCREEN_SIZE);
        Draw_Combat_Unit_Display();
        // The columns the row's ink (colour 177) reaches right of the strengths' icons.
        std::vector<int> ink;
        for (int x = 280; x < SCREEN_WIDTH; x++)
            for (int y = 28; y <= 33; y++)
                if (current_video_page[y * SCREEN_WIDTH + x] == 177) {
                    ink.push_back(x);
                    break;
                }
        ASSERT_FALSE(ink.empty()) << c.word;
        Set_Font_Style(0, 15, 15, 15);
        const int word_width = Get_String_Width(c.word);
        EXPECT_EQ(ink.back(), c.word_start + word_width - 1) << c.word << ": the word's last column";
        EXPECT_LT(ink.back(), 318) << c.word << ": inside the right edge";
        for (int y = 28; y <= 33; y++)
            EXPECT_EQ(current_video_page[y * SCREEN_WIDTH + 318], 237) << c.word << ": the edge is not drawn over";
        const auto first_of_word = std::find(ink.begin(), ink.end(), c.word_start);
        ASSERT_NE(first_of_word, ink.end()) << c.word << ": the word starts at " << c.word_start;
        ASSERT_NE(first_of_word, ink.begin());
        EXPECT_EQ(*(first_of_word - 1), c.count_end) << c.word << ": the count ends two columns before its word";
    }
}

TEST_F(CombatDrawPanel, TheActiveUnitsFigureWearsItsOwnersBannerCentredInItsBoxAndAnInvisibleKindIsOutlined)
{
    Battle_Unit_Record &bu = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 12, 10);
    bu.Figure_Set = 2;
    bu.Outline_Colour = -1;
    bu.Figure_Effect = 0;
    _active_battle_unit = 0;
    Draw_Active_Unit_Window();
    // The figure alone: below the name's line and left of the strengths.
    const Changes figure = Changed(80, 173, 116, 199);
    for (int c = 0; c < NUM_BANNER_COLORS; c++)
        EXPECT_GT(figure.Count(COL_Banners[2][c]), 0u) << "banner 2 colour " << c;
    for (uint8_t raw = 214; raw <= 218; raw++) EXPECT_EQ(figure.Count(raw), 0u) << "unrecoloured " << (int)raw;
    const int width = figure.x2 - figure.x1 + 1, height = figure.y2 - figure.y1 + 1;
    EXPECT_EQ(figure.x1, 84 + (32 - width) / 2) << "the visible figure centred in the 32-pixel box";
    EXPECT_EQ(figure.y1, 173 + (25 - height) / 2) << "and in its 25 rows";
    const size_t plain = figure.Count(1);

    memcpy(current_video_page, m_before.data(), SCREEN_SIZE);
    _unit_type_table[BATTLE_FOOT_TYPE].Abilities = UA_INVISIBILITY;
    Draw_Active_Unit_Window();
    const Changes outlined = Changed(80, 173, 116, 199);
    EXPECT_GT(outlined.Count(1), plain + (size_t)(width + height)) << "a ring of colour 1 around the figure";
    EXPECT_GT(outlined.Count(COL_Banners[2][0]), 0u) << "the figure itself still shows";
}

TEST_F(CombatWindowsPanel, WhileTheHumanSteersAVortexTheWindowShowsItAndWhatToDo)
{
    Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 12, 10);
    Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 1, 8, 10);
    _vortex_count = 1;
    _vortexes[0] = {10, 10, 10, 10, 0, 0};
    _active_battle_unit = -1;
    ASSERT_NE(Combat_Magic_Vortex_Picture(), nullptr);
    Combat_Screen_Draw();
    const Changes picture = Changed(82, 170, 113, 194);
    EXPECT_GT(picture.Count(189), 20u) << "the vortex's own colour in its box";
    EXPECT_EQ(picture.Count(COL_Banners[2][0]), 0u) << "no unit's figure";
    // Four lines of words at x 115, six rows apart.
    for (int16_t y : {172, 178, 184, 190}) EXPECT_GT(Changed(115, y, 150, y + 4).colours.size(), 5u) << y;
}

// The target prompt is written on its own panel in the lower right corner, where nothing of the
// human's name beneath it shows.
TEST_F(CombatWindowsPanel, TheTargetPromptCoversTheHumansNameWithItsPanel)
{
    Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 12, 10);
    Build_Battle_Fighter(1, BATTLE_FOOT_TYPE, 1, 8, 10);
    _active_battle_unit = 0;
    snprintf(GUI_NearMsgString, GUI_NEAR_MSG_SIZE, "Select a target for a Mire Field spell.");
    Combat_Spell_Target_Screen_Draw();
    const Changes corner = Changed(238, 164, 319, 199);
    EXPECT_GT(corner.colours.size(), 1000u) << "the prompt's panel";
    for (uint8_t c = 33; c <= 36; c++) EXPECT_EQ(corner.Count(c), 0u) << "the human's name colour " << (int)c;
}

TEST_F(CombatEntitiesPanel, AVortexStandsBetweenItsCellAndTheNextWithItsFramesStaggered)
{
    _vortex_count = 2;
    _vortexes[0] = {5, 5, 6, 5, 4, 0};
    _vortexes[1] = {10, 12, 10, 12, 0, 1};
    const int16_t frames = (int16_t)FLIC_Get_FrameCount(Combat_Magic_Vortex_Picture());
    ASSERT_GT(frames, 2);
    _combat_vortex_anim_frame = (int16_t)(frames - 1);
    Combat_Grid_Entities();
    std::vector<const Combat_Grid_Entity *> found;
    for (int i = 0; i < combat_grid_entity_count; i++)
        if (combat_grid_entities[i].image == Combat_Magic_Vortex_Picture()) found.push_back(&combat_grid_entities[i]);
    ASSERT_EQ(found.size(), 2u);
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    Combat_Grid_Screen_Coordinates(5, 5, 0, 0, &ax, &ay);
    Combat_Grid_Screen_Coordinates(6, 5, 0, 0, &bx, &by);
    EXPECT_EQ(found[0]->x, (ax + bx) / 2) << "half way at step 4";
    EXPECT_EQ(found[0]->y, (ay + by) / 2 + 8);
    EXPECT_EQ(found[0]->frame, frames - 1);
    EXPECT_EQ(found[1]->frame, 0) << "the second vortex one frame on, wrapped";
    EXPECT_EQ(found[0]->x_offset, 13);
    EXPECT_EQ(found[0]->y_offset, 25);
}

TEST_F(CombatEntitiesPanel, AFigurePastItsLastBloodFrameIsNotDrawnWhileTheOtherStays)
{
    Battle_Unit_Record &bu = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 10, 10);
    bu.Cur_Figures = bu.Max_Figures = 2;
    _active_battle_unit = -1;
    int16_t sx = 0, sy = 0;
    Combat_Grid_Screen_Coordinates(10, 10, 0, 0, &sx, &sy);
    // The banner-coloured pixels of the unit with figure 0's counter at the value given.
    auto banner_pixels = [&](int16_t loss_level, int16_t counter) {
        memcpy(current_video_page, m_before.data(), SCREEN_SIZE);
        combat_unit_animation[0] = {0, loss_level};
        bu.Blood_Figures = 2;
        for (int16_t &c : m_gibs_frames) c = 0;
        m_gibs_frames[0] = counter;
        Combat_Grid_Entities();
        Combat_Screen_Map_Draw();
        const Changes c =
            Changed(std::max(0, sx - 40), std::max(0, sy - 40), std::min(319, sx + 40), std::min(163, sy + 40));
        size_t n = 0;
        for (int k = 0; k < NUM_BANNER_COLORS; k++) n += c.Count(COL_Banners[2][k]);
        return n;
    };
    const size_t both = banner_pixels(0, 5);
    const size_t one_gone = banner_pixels(1, 5);
    const size_t still_bleeding = banner_pixels(1, 4);
    combat_unit_animation[0] = {0, 0};
    ASSERT_GT(both, 0u);
    EXPECT_GT(one_gone, 0u) << "the last bloodied figure stays";
    EXPECT_LT(one_gone, both) << "the figure at blood frame 3 is gone";
    EXPECT_GT(still_bleeding, one_gone) << "at blood frame 2 the figure still shows";
}

}  // namespace
