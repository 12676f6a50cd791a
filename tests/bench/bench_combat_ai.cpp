// One turn of the computer's conduct of a side, 18 units against 18 at a walled city with nothing
// shown, beside 18 path searches over the same battlefield.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "Battle_Builder.h"
#include "Bench_Times.h"
#include "combat/Combat_AI.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Path.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Unit_Type_Record.h"

namespace {

// Units on each side. The benchmark names and the printed ratio speak of 18, so they change
// together with this.
constexpr int SIDE = 18;

// The position as Set_Up left it. Restore copies both back, so every timed turn starts from the
// same units on the same field.
Battle_Unit_Record m_units[MAX_BATTLE_UNITS];
Battlefield_Record m_field;

// A fighter of 6 figures walking two moves; an archer shoots 3 with 8 arrows.
Battle_Unit_Record &Fighter(int owner, int slot, int x, int y, bool archer)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(owner, slot, {.melee = 4, .defense = 3, .hits = 2, .figures = 6});
    bu.Ranged_Type = archer ? 20 : rk_None;
    bu.Ranged = archer ? 3 : 0;
    bu.Ammo = archer ? 8 : 0;
    bu.Move_Halves = 4;
    bu.Grid_X = (int16_t)x, bu.Grid_Y = (int16_t)y;
    bu.Target_X = bu.Grid_X, bu.Target_Y = bu.Grid_Y;
    return bu;
}

// Builds the battle once: map first, then side 0 in slots 0 to 17 and side 1 in slots 18 to 35.
// The path searches rely on that slot order to pair unit 18 + i with unit i.
void Set_Up(void)
{
    const int16_t roads[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    const int16_t rivers[9] = {};
    Build_Battle();
    // Seeded before the map is generated, so that each run gets the same battlefield.
    Set_Random_Seed(4711);
    Generate_Combat_Map(2, 0, roads, 0, 1, rivers, 0, 0, 0, 1, 8, 0);
    m_field = *battlefield;
    _combat_local_player = 0;
    _combat_remote_player = 1;
    int n = 0;
    // Three rows of six: unit 7 stands at column 14 + 1 = 15, row 6 + 3 = 9. Every third one is an
    // archer.
    for (int i = 0; i < SIDE; i++, n++) Fighter(0, n, 14 + i % 6, 6 + i / 6 * 3, i % 3 == 0);
    for (int i = 0; i < SIDE; i++) {
        // The first four stand two by two inside the city, the others outside in columns 1 to 4,
        // one to a row. Unit 17 lands on row 4 + 17 = 21, so the cap at 21 changes nothing until
        // SIDE grows.
        const int x = i < 4 ? COMBAT_CITY_X + 1 + i % 2 : 1 + i % 4;
        const int y = i < 4 ? COMBAT_CITY_Y + 1 + i / 2 : 4 + i;
        Fighter(1, n++, x, y > 21 ? 21 : y, i % 4 == 0);
    }
    _combat_total_unit_count = (int16_t)n;
    memcpy(m_units, battle_units, sizeof m_units);
}

// The globals below are set by hand because the two copies do not hold them.
void Restore(void)
{
    *battlefield = m_field;
    memcpy(battle_units, m_units, sizeof m_units);
    _combat_total_unit_count = 2 * SIDE;
    _combat_winner = -1;
    _combat_turn = 2;
    _ai_stay_in_city = 1;
    _ai_immobile_counter = 0;
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Allocate_Data_Space(6100);
    Combat_Set_Services({});
    Set_Up();
    benchmark::RegisterBenchmark("Auto_Do_Combat_Turn/18_vs_18_walled_city", [](benchmark::State &s) {
        // Seeded once before the loop, so the turns share a starting position but go on through
        // one random stream.
        Set_Random_Seed(99);
        for (auto _ : s) {
            s.PauseTiming();
            Restore();
            s.ResumeTiming();
            benchmark::DoNotOptimize(Auto_Do_Combat_Turn(1));
        }
    });
    benchmark::RegisterBenchmark("Combat_Move_Path_Find/18_searches", [](benchmark::State &s) {
        Restore();
        for (auto _ : s) {
            for (int i = 0; i < SIDE; i++) {
                const Battle_Unit_Record &bu = battle_units[SIDE + i];
                const Battle_Unit_Record &target = battle_units[i];
                Combat_Build_Unit_Cost_Map(&bu);
                // Written after the cost map is built, which would otherwise overwrite it. It
                // gives the target's own cell a plain cost to enter, although a unit stands there.
                _cmbt_movepath_cost_map[Combat_Cell(target.Grid_X, target.Grid_Y)] = 2;
                Combat_Move_Path_Find(bu.Grid_X, bu.Grid_Y, target.Grid_X, target.Grid_Y);
                benchmark::DoNotOptimize(movement_path_grid_cell_count);
            }
        }
    });
    // The same searches once more, untimed, to show how many of them reach their target and so
    // what the reference measures.
    Restore();
    int found = 0;
    for (int i = 0; i < SIDE; i++) {
        const Battle_Unit_Record &bu = battle_units[SIDE + i];
        Combat_Build_Unit_Cost_Map(&bu);
        _cmbt_movepath_cost_map[Combat_Cell(battle_units[i].Grid_X, battle_units[i].Grid_Y)] = 2;
        Combat_Move_Path_Find(bu.Grid_X, bu.Grid_Y, battle_units[i].Grid_X, battle_units[i].Grid_Y);
        found += movement_path_grid_cell_count > 0 ? 1 : 0;
    }
    printf("searches that find a path: %d of %d\n", found, SIDE);
    Bench_Times reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double turn = reporter.Cpu("Auto_Do_Combat_Turn/18_vs_18_walled_city");
    const double paths = reporter.Cpu("Combat_Move_Path_Find/18_searches");
    // The divisor is the time of all eighteen searches together, not of one.
    if (paths > 0) printf("ratio AI turn / paths: %.1f\n", turn / paths);
    benchmark::Shutdown();
    return 0;
}
