/*
 * Checks how combat vortexes are created, moved, heard and removed, all through the global
 * _vortexes list and its _vortex_count. Vortex_Combat_Round picks the steps itself, so tests after
 * it check bounds, while Vortex_Move_And_Attack makes one step to a given cell and allows exact
 * results. Redraws and sounds are caught by hooks set through Combat_Set_Services, and their
 * records are reset after creation so that only movement counts.
 */
#include <cstdlib>
#include <vector>

#include "../kel_combat_turn/Turn_Fixture.h"
#include "combat/Combat_Results.h"
#include "combat/Magic_Vortex.h"
#include "world/Game_Settings.h"

using MagicVortex = Turn_Test;

namespace {

int g_redraws = 0;
void Count_Redraw(void) { g_redraws++; }
std::vector<int16_t> g_sounds;
void Record_Sound(int16_t entry) { g_sounds.push_back(entry); }

}  // namespace

TEST_F(MagicVortex, ARoundTakesThreeStepsToNeighbouringCellsAndLeavesTheOtherCellOnIt)
{
    Combat_Services services = {};
    services.redraw = Count_Redraw;
    Combat_Set_Services(services);
    Magic_Vortex_Create(1, 15, 15);
    g_redraws = 0;
    Vortex_Combat_Round();
    // Three steps of eight redraws each give 24, and three one-cell steps can take the vortex at
    // most three cells from 15 on either axis.
    EXPECT_EQ(g_redraws, 3 * 8);
    const Combat_Vortex &v = _vortexes[0];
    EXPECT_LE(abs(v.x - 15), 3);
    EXPECT_LE(abs(v.y - 15), 3);
    EXPECT_FALSE(v.x == 15 && v.y == 15 && g_redraws == 0);
    EXPECT_EQ(v.other_x, v.x);
    EXPECT_EQ(v.other_y, v.y);
    EXPECT_EQ(v.step, 0);
}

TEST_F(MagicVortex, EveryStepIntoTheCityAddsFiveCityDamageAndHurtsTheUnitThere)
{
    _combat_city_damage = 0;
    Magic_Vortex_Create(1, 4, 10);
    Battle_Unit_Record &plain = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 10, .figures = 1});
    plain.Grid_X = 5, plain.Grid_Y = 10;
    Battle_Unit_Record &immune = Build_Battle_Unit(0, 1, {.melee = 3, .defense = 2, .hits = 10, .figures = 1});
    immune.Grid_X = 6, immune.Grid_Y = 11;
    immune.Attribs_1 = UI_MAGIC_IMMUNITY;
    Vortex_Move_And_Attack(0, 5, 10);
    EXPECT_EQ(_combat_city_damage, 5);
    EXPECT_EQ(plain.Damage, 5);
    Vortex_Move_And_Attack(0, 6, 11);
    EXPECT_EQ(_combat_city_damage, 10);
    EXPECT_EQ(immune.Damage, 0);
    // (4,9) does not count as city, so the total stays at 10. A single step leaves other_x and
    // other_y on the cell it came from, here (6,11), whereas a finished round brings them onto the
    // vortex.
    Vortex_Move_And_Attack(0, 4, 9);
    EXPECT_EQ(_combat_city_damage, 10);
    EXPECT_EQ(_vortexes[0].other_x, 6);
    EXPECT_EQ(_vortexes[0].other_y, 11);
}

TEST_F(MagicVortex, AVortexWithNoValidStepStaysPut)
{
    // Steps are tested against the air cost grid, so blocking the eight neighbours there is enough
    // to hold the vortex.
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx || dy) battlefield->costs[ccg_Air][Combat_Cell(10 + dx, 10 + dy)] = COMBAT_COST_BLOCKED;
        }
    }
    Magic_Vortex_Create(0, 10, 10);
    Vortex_Combat_Round();
    EXPECT_EQ(_vortexes[0].x, 10);
    EXPECT_EQ(_vortexes[0].y, 10);
    // At the grid's corner only the on-grid neighbours are candidates.
    Magic_Vortex_Create(0, 0, 0);
    for (int i = 0; i < 20; i++) {
        Vortex_Combat_Round();
        EXPECT_TRUE(Combat_Cell_On_Grid(_vortexes[1].x, _vortexes[1].y));
    }
}

TEST_F(MagicVortex, TheListNeverGrowsPastTwelveAndDeletionKeepsTheOrder)
{
    // Each x is the creation number, which identifies the entry later: the three surplus creations
    // are dropped, and after index 2 is deleted the entry with x 3 has moved down into its place.
    for (int i = 0; i < MAX_VORTEXES + 3; i++) Magic_Vortex_Create(0, (int16_t)i, 10);
    EXPECT_EQ(_vortex_count, MAX_VORTEXES);
    Magic_Vortex_Delete(2);
    EXPECT_EQ(_vortex_count, MAX_VORTEXES - 1);
    EXPECT_EQ(_vortexes[2].x, 3);
    EXPECT_EQ(_vortexes[MAX_VORTEXES - 2].x, MAX_VORTEXES - 1);
}

TEST_F(MagicVortex, EveryStepPlaysTheCastSoundWhileSoundEffectsAreOn)
{
    Combat_Services services = {};
    services.play_sound_effect = Record_Sound;
    Combat_Set_Services(services);
    const uint16_t setting = Game_Settings_Word(GS_SOUND_EFFECTS);
    struct Case {
        uint16_t sound_effects;
        std::vector<int16_t> played;
    } cases[] = {{1, {7, 7, 7, 7}}, {0, {}}};
    for (const Case &c : cases) {
        Set_Game_Settings_Word(GS_SOUND_EFFECTS, c.sound_effects);
        // Emptying the list makes the new vortex entry 0 again, the one moved by hand below.
        _vortex_count = 0;
        Magic_Vortex_Create(1, 15, 15);
        g_sounds.clear();
        Vortex_Combat_Round();
        Vortex_Move_And_Attack(0, (int16_t)(_vortexes[0].x + 1), _vortexes[0].y);
        EXPECT_EQ(g_sounds, c.played) << "sound effects " << c.sound_effects << ": three steps of a round and one more";
    }
    Set_Game_Settings_Word(GS_SOUND_EFFECTS, setting);
}
