// One frame of the combat screen at a walled city: 9 against 9 units of eight figures, the houses,
// the walls and 8 missiles in flight; beside copying a background page to the off page and drawing
// 144 figure pictures of 28 x 30 pixels unsorted.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Battle_Builder.h"
#include "Bench_Standin.h"
#include "Bench_Times.h"
#include "Init_Drivers.h"
#include "LBX_Load.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "Video.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Player_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int SIDE = 9;
// Two sides of 9 units with 8 figures each: 2 * 9 * 8 = 144. It is a plain number, so a change of
// SIDE or of the figures must be carried over here.
constexpr int FIGURES = 144;

uint8_t m_background[SCREEN_SIZE];
uint8_t m_page[SCREEN_SIZE];
// One picture, header and pixels together, which the reference draws again and again.
std::vector<uint8_t> m_figure;

// A fighter of 8 figures, its figure pictures shared among the side's units.
void Fighter(int owner, int slot, int x, int y)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(owner, slot, {.melee = 4, .defense = 3, .hits = 1, .figures = 8});
    // Side 0 gets sets 0 to 3 and side 1 sets 4 to 7, since 9 / 2 is 4 in whole numbers. A unit of
    // side 1 at x + y = 21 gets 4 + 21 % 4 = 5. The result must stay below the SIDE sets that
    // Set_Up loads.
    bu.Figure_Set = (int16_t)(owner * SIDE / 2 + (x + y) % (SIDE / 2));
    bu.Grid_X = (int16_t)x, bu.Grid_Y = (int16_t)y;
    bu.Target_X = bu.Grid_X, bu.Target_Y = bu.Grid_Y;
}

// Prepares both benchmarks: the battle and the loaded pictures for the combat screen, and the
// made-up picture and background for the reference.
void Set_Up(void)
{
    Bench_Standin_Engine_Start();
    _num_players = 2;
    const int16_t roads[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    const int16_t rivers[9] = {};
    Build_Battle();
    Set_Random_Seed(4711);
    Generate_Combat_Map(2, 0, roads, 0, 1, rivers, 0, 0, 0, 1, 8, 0);
    _combat_local_player = 0;
    _combat_remote_player = 1;
    int n = 0;
    // Side 0 stands three by three on every second row, side 1 in rows of four from the city's
    // corner.
    for (int i = 0; i < SIDE; i++) Fighter(0, n++, 12 + i % 3, 8 + i / 3 * 2);
    for (int i = 0; i < SIDE; i++) Fighter(1, n++, COMBAT_CITY_X + i % 4, COMBAT_CITY_Y + i / 4);
    _combat_total_unit_count = (int16_t)n;
    // Fills every missile slot. The index shifts two of the values, so no two records are alike.
    for (int i = 0; i < COMBAT_MISSILES_MAX; i++) {
        _missiles[i] = {(int16_t)(200 + i), 80, (int16_t)(120 + i), 100, 1, 50, 6};
    }
    m_missile_count = COMBAT_MISSILES_MAX;
    m_figure.assign(PICTURE_BITMAP_HEADER + 28 * 30, 0);
    Create_Picture(28, 30, m_figure.data());
    // Written after Create_Picture has set up the same buffer. Every third pixel is 0 and the
    // others run from 40 to 46: pixel 4 becomes 40 + 4 = 44.
    for (int i = 0; i < 28 * 30; i++) m_figure[PICTURE_BITMAP_HEADER + i] = (uint8_t)(i % 3 == 0 ? 0 : 40 + i % 7);
    memset(m_background, 81, sizeof m_background);
    // The pictures of the stand-in installation: panel, battle cache, terrain and figure sets.
    Combat_Screen_Load_Resources();
    Load_Combat_Terrain_Pictures(1, 0);
    // Loads slots 0 to 8, which covers each Figure_Set that Fighter hands out.
    for (int16_t set = 0; set < SIDE; set++) Combat_Figure_Load((int16_t)(60 + set), set);
    Combat_Compose_Background();
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const Bench_Standin_Guard standin;
    Set_Up();
    Combat_Set_Services({});
    benchmark::RegisterBenchmark("Combat_Screen_Draw/walled_city_9_vs_9", [](benchmark::State &s) {
        for (auto _ : s) {
            Combat_Screen_Draw();
            benchmark::ClobberMemory();
        }
    });
    benchmark::RegisterBenchmark("Reference/page_copy_and_144_figures", [](benchmark::State &s) {
        // Draw_Picture has no page argument, so the reference points the current page at its own
        // buffer first.
        current_video_page = m_page;
        for (auto _ : s) {
            memcpy(m_page, m_background, SCREEN_SIZE);
            // The strides 37 and 53 scatter the pictures: number 8 goes to x = 8 + 296 % 280 = 24
            // and y = 4 + 424 % 130 = 38. The largest x is 287 and the largest y 133, so a picture
            // ends by column 314 and row 162.
            for (int i = 0; i < FIGURES; i++)
                Draw_Picture((int16_t)(8 + (i * 37) % 280), (int16_t)(4 + (i * 53) % 130), m_figure.data());
            benchmark::ClobberMemory();
        }
    });
    Bench_Times reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Asked before the ratio is printed, so a run that changed the installation ends with an error
    // and no result.
    const std::string written = standin.Changes();
    if (!written.empty()) {
        fprintf(stderr, "bench_combat_frame: the stand-in installation was written: %s\n", written.c_str());
        benchmark::Shutdown();
        return 1;
    }
    const double frame = reporter.Real("Combat_Screen_Draw/walled_city_9_vs_9");
    const double reference = reporter.Real("Reference/page_copy_and_144_figures");
    if (reference > 0) printf("ratio combat frame / reference: %.1f\n", frame / reference);
    benchmark::Shutdown();
    return 0;
}
