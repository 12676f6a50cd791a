// The summoning, city and world-wide spell scenes as the game runs them on the stand-in
// installation: each ends by itself in an unattended run, a click ends it at once, and none
// changes the world.
#include "../kel_city_screens/City_Screens_Fixture.h"
#include <algorithm>
#include <map>

#include "Palette.h"
#include "Video.h"
#include "magic/Spell_Animations.h"
#include "overland/Game_Resources.h"
#include "shell/Graphics_Cache.h"
#include "world/Game_Settings.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int16_t GLOBAL_SPELL = spl_Haste;

class SpellSceneScreens : public City_Screens_Test {
protected:
    void SetUp() override
    {
        City_Screens_Test::SetUp();
        Load_VEZ_Resources_Once();
        Main_Screen_Load_Pictures();
        Cache_Graphics_Overland();
        Load_Palette(0, -1, 0);
        quit_game_flag = 0;
        g_headless_unattended = 1;
        magic_set.words[GS_SPELL_ANIMATIONS] = 1;
        std::strcpy(_players[1].name, "Sss");
        _players[1].wizard_id = 4;
    }
    void TearDown() override
    {
        g_headless_unattended = 0;
        quit_game_flag = 0;
        City_Screens_Test::TearDown();
    }
    static uint64_t Ticks(const std::function<void()> &scene)
    {
        const uint64_t before = Video_Requested_Ticks_Total();
        scene();
        return Video_Requested_Ticks_Total() - before;
    }
};

TEST_F(SpellSceneScreens, EveryKindOfSceneEndsByItselfUnattendedAndLeavesTheWorldAsItWas)
{
    const std::vector<uint8_t> before = World_Image();
    const std::function<void()> scenes[] = {
        [] { Summon_Animation(-30, 1, 1); },
        [] {
            City_Enchantment_Anim_1__WIP(0, spl_Move_Fortress, 1);
            City_Enchantment_Anim_2__WIP(0, spl_Move_Fortress);
        },
        [] { WIZ_GlobalSpellAnim(0, 209); },
    };
    int k = 0;
    for (const std::function<void()> &scene : scenes) {
        const uint64_t ticks = Ticks(scene);
        EXPECT_GT(ticks, 0u) << "scene " << k;
        EXPECT_LT(ticks, 400u) << "scene " << k << " ran past its unattended frames";
        EXPECT_EQ(quit_game_flag, 0) << "scene " << k;
        k++;
    }
    EXPECT_EQ(World_Image(), before);
}

TEST_F(SpellSceneScreens, AClickEndsEachSceneAtOnceAndEarthquakeShakesBeforeIt)
{
    g_headless_unattended = 0;
    struct Case {
        std::function<void()> scene;
        uint64_t most_ticks;
    };
    // Unclicked they run 130, 120 and 250 frames of two ticks; the shake takes 30 ticks.
    const Case cases[] = {
        {[] { Summon_Animation(-2, 0, 0); }, 30},
        {[] { WIZ_GlobalSpellAnim(0, GLOBAL_SPELL); }, 30},
        {[] {
             City_Enchantment_Anim_1__WIP(0, spl_Earthquake, 0);
             City_Enchantment_Anim_2__WIP(0, spl_Earthquake);
         },
         90},
    };
    for (const Case &c : cases) {
        Then([] {});
        Then([] {});
        Then([] { Click(160, 100); });
        Then([] { Release(); });
        EXPECT_LT(Ticks(c.scene), c.most_ticks);
        EXPECT_EQ(quit_game_flag, 0);
        City_Poll_Script().clear();
    }
}

// The line naming what was summoned is written on the scene's panel, not on the map below it: the
// colour most common along the line is the panel's own.
TEST_F(SpellSceneScreens, TheSummonedLineStandsOnTheScenesPanel)
{
    g_headless_unattended = 0;
    std::map<uint8_t, int> line;
    uint8_t panel = 0;
    for (int k = 0; k < 6; k++) Then([] {});
    Then([&] {
        const uint8_t *page = video_page_buffer[draw_page_num];
        panel = page[60 * 320 + 215];  // the panel, right of the caster and the rising figure
        for (int y = 158; y <= 168; y++)
            for (int x = 70; x <= 170; x++) line[page[y * 320 + x]]++;
    });
    Then([] { Click(160, 100); });
    Then([] { Release(); });
    Summon_Animation(-2, 0, 0);
    ASSERT_FALSE(line.empty());
    const auto most = std::max_element(line.begin(), line.end(), [](auto a, auto b) { return a.second < b.second; });
    EXPECT_EQ(most->first, panel);
}

// The line naming who cast the city spell is written on the city scene's panel, not on the map
// below it: while the scene waits for the click that ends it (shown at once, without its growing
// picture), the colour most common along the line is the panel's own.
TEST_F(SpellSceneScreens, TheCastLineStandsOnTheCityScenesPanel)
{
    g_headless_unattended = 0;
    magic_set.words[GS_SPELL_ANIMATIONS] = 0;
    std::map<uint8_t, int> line;
    uint8_t panel = 0;
    for (int k = 0; k < 4; k++) {
        Then([&] {
            const uint8_t *page = video_page_buffer[draw_page_num];
            panel = page[40 * 320 + 56];  // the panel's corner, left of the city's name
            line.clear();
            for (int y = 164; y <= 173; y++)
                for (int x = 70; x <= 250; x++) line[page[y * 320 + x]]++;
        });
    }
    Then([] { Click(160, 100); });
    Then([] { Release(); });
    City_Enchantment_Anim_1__WIP(0, spl_Move_Fortress, 0);
    City_Enchantment_Anim_2__WIP(0, spl_Move_Fortress);
    ASSERT_FALSE(line.empty());
    const auto most = std::max_element(line.begin(), line.end(), [](auto a, auto b) { return a.second < b.second; });
    EXPECT_EQ(most->first, panel);
}

}  // namespace
