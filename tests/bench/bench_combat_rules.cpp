// Combat_Move_Path_Find on a walled-city battlefield, 30 searches between fixed cells, beside a
// binary-heap Dijkstra over the same cost map and neighbour rule (exits non-zero when any cell's
// cheapest cost differs); and an attack exchange of 8 figures against 8 beside the same number of
// logged draws alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "Battle_Builder.h"
#include "Bench_Times.h"
#include "combat/Attack_Resolution.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Path.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int SEARCHES = 30;

// The one cost map both searches work from. Build_Walled_City fills it, and Run_Path_Find copies
// it into the engine's map.
std::vector<uint8_t> m_costs(COMBAT_GRID_CELLS);
std::vector<std::pair<int, int>> m_searches;  // start and target cells
// Cheapest cost from the start to each cell, as the last Dijkstra run left it.
std::vector<int32_t> m_dist(COMBAT_GRID_CELLS);

using Heap_Item = std::pair<int32_t, int>;
// Kept between runs so that its storage is reused. Each run pops until it is empty, so the next
// one starts clean.
std::priority_queue<Heap_Item, std::vector<Heap_Item>, std::greater<Heap_Item>> m_heap;

// The path search's neighbours: the four diagonals (one more to enter) and the four sides, none
// across the grid's left or right edge.
void Dijkstra(int start)
{
    // The diagonals must stay in the first four places, because the extra cost below is chosen by
    // k < 4.
    static const int offsets[8][2] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // The engine's own mark for an unreached cell serves as infinity here, so cells that no path
    // reaches also compare equal in Same_Costs.
    std::fill(m_dist.begin(), m_dist.end(), (int32_t)COMBAT_PATH_UNREACHED);
    m_dist[start] = 0;
    m_heap.push({0, start});
    while (!m_heap.empty()) {
        const auto [d, cell] = m_heap.top();
        m_heap.pop();
        // A cell is pushed again whenever it gets cheaper, and the old entry stays in the heap. If
        // a cell was pushed at 7 and then at 5, the 5 is handled first and the 7 no longer matches
        // m_dist, so it is dropped.
        if (d != m_dist[cell]) {
            continue;
        }
        const int x = cell % COMBAT_GRID_WIDTH;
        const int y = cell / COMBAT_GRID_WIDTH;
        for (int k = 0; k < 8; k++) {
            const int nx = x + offsets[k][0];
            const int ny = y + offsets[k][1];
            // Tested on column and row, not on the cell index: one step left of column 0 would
            // otherwise be the last cell of the row above.
            if (nx < 0 || nx >= COMBAT_GRID_WIDTH || ny < 0 || ny >= COMBAT_GRID_HEIGHT) {
                continue;
            }
            const int n = ny * COMBAT_GRID_WIDTH + nx;
            // Only entering a cell is tested, so the start may be left whatever its own cost is.
            if (m_costs[n] == COMBAT_COST_BLOCKED) {
                continue;
            }
            // The cost is that of the cell entered. From a cell reached at 4, a neighbour of cost
            // 2 comes to 6 by a side and 7 by a diagonal.
            const int32_t nd = d + m_costs[n] + (k < 4 ? 1 : 0);
            if (nd < m_dist[n]) {
                m_dist[n] = nd;
                m_heap.push({nd, n});
            }
        }
    }
}

void Run_Path_Find(int search)
{
    const auto [start, target] = m_searches[search];
    // Copied afresh for each search, so that none depends on what an earlier one left in the
    // engine's map.
    memcpy(_cmbt_movepath_cost_map, m_costs.data(), COMBAT_GRID_CELLS);
    Combat_Move_Path_Find((int16_t)(start % COMBAT_GRID_WIDTH), (int16_t)(start / COMBAT_GRID_WIDTH),
                          (int16_t)(target % COMBAT_GRID_WIDTH), (int16_t)(target / COMBAT_GRID_WIDTH));
}

// A walled city of population 8 on grassland with roads, closed to a walker standing outside.
void Build_Walled_City(void)
{
    const int16_t roads[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    const int16_t rivers[9] = {};
    Set_Random_Seed(31337);
    Generate_Combat_Map(2, 0, roads, 0, 1, rivers, 0, 0, 0, 1, 8, 0);
    Battle_Unit_Record walker = {};
    walker.Move_Flags = MV_FOOT;
    walker.Grid_X = 15, walker.Grid_Y = 12;
    // The order matters: the terrain costs are laid down first, then the city's restrictions are
    // applied to them for the same walker.
    Set_Movement_Cost_Map(&walker);
    Update_Move_Map_City_Area_Restrictions(&walker);
    memcpy(m_costs.data(), _cmbt_movepath_cost_map, COMBAT_GRID_CELLS);
    std::vector<int> open;
    // Starts and targets are drawn from open cells only, so no search begins or ends on a blocked
    // one. The remainders below need at least one such cell.
    for (int c = 0; c < COMBAT_GRID_CELLS; c++) {
        if (m_costs[c] != COMBAT_COST_BLOCKED) open.push_back(c);
    }
    for (int s = 0; s < SEARCHES; s++) {
        // Fixed strides give the same pairs in every run. With 400 open cells, search 1 would go
        // from entry 37 to entry (101 + 200) % 400 = 301.
        m_searches.push_back({open[(s * 37) % open.size()], open[(s * 101 + open.size() / 2) % open.size()]});
    }
}

// Compares the costs of the whole grid, not the paths, since two different paths may be equally
// cheap. It stops at the first cell that differs and prints it.
bool Same_Costs(void)
{
    for (int s = 0; s < SEARCHES; s++) {
        Run_Path_Find(s);
        Dijkstra(m_searches[s].first);
        for (int c = 0; c < COMBAT_GRID_CELLS; c++) {
            if (_cmbt_mvpth_c[c] != m_dist[c]) {
                fprintf(stderr, "search %d: cell (%d, %d) costs %d, the reference %d\n", s, c % COMBAT_GRID_WIDTH,
                        c / COMBAT_GRID_WIDTH, _cmbt_mvpth_c[c], m_dist[c]);
                return false;
            }
        }
    }
    return true;
}

// Both fighters as they were before the fight, and the number of random draws one exchange took.
Battle_Unit_Record m_attacker;
Battle_Unit_Record m_defender;
uint64_t m_draws = 0;

// A fighter of 8 figures in the slot, on row 12 of the column.
Battle_Unit_Record &Fighter(int owner, int slot, int x)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(owner, slot, {.melee = 5, .defense = 4, .hits = 3, .figures = 8});
    bu.Resist = 6, bu.To_Hit = 1;
    bu.Grid_X = (int16_t)x, bu.Grid_Y = 12;
    return bu;
}

// Puts both fighters back before the attack, so losses from one exchange do not make the next one
// smaller. The two copies are part of the timed work.
void Exchange(void)
{
    battle_units[0] = m_attacker;
    battle_units[1] = m_defender;
    int16_t to_d[3], to_a[3];
    Battle_Unit_Attack_Target(&battle_units[0], &battle_units[1], to_d, to_a, 0, 1);
    benchmark::DoNotOptimize(to_d);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Allocate_Data_Space(6100);
    Build_Battle();
    Build_Walled_City();
    // Checked before anything is timed, so no ratio is printed for a search that gives other costs
    // than the reference.
    if (!Same_Costs()) {
        fprintf(stderr, "bench_combat_rules: Combat_Move_Path_Find differs from the reference\n");
        return 1;
    }
    m_attacker = Fighter(0, 0, 13);
    m_defender = Fighter(1, 1, 12);
    // The flags are set on the copies, because Exchange writes these over the battle slots each
    // time.
    m_defender.Attack_Flags = UAF_FIRST_STRIKE;
    m_attacker.Abilities = UA_NEGATEFIRSTSTRIKE;
    Set_Random_Seed(777);
    // The draws are counted as the difference of the global call counter around one exchange. The
    // seed is the one the timed loops start from.
    const uint64_t before = g_random_call_count;
    Exchange();
    m_draws = g_random_call_count - before;

    benchmark::RegisterBenchmark("Combat_Move_Path_Find/walled_city", [](benchmark::State &s) {
        for (auto _ : s) {
            for (int k = 0; k < SEARCHES; k++) Run_Path_Find(k);
        }
    });
    benchmark::RegisterBenchmark("Dijkstra/walled_city", [](benchmark::State &s) {
        for (auto _ : s) {
            for (int k = 0; k < SEARCHES; k++) {
                // Dijkstra reads m_costs and does not need this copy. It is made so that both
                // sides of the ratio carry the same copying.
                memcpy(_cmbt_movepath_cost_map, m_costs.data(), COMBAT_GRID_CELLS);
                Dijkstra(m_searches[k].first);
                benchmark::DoNotOptimize(m_dist.data());
            }
        }
    });
    benchmark::RegisterBenchmark("Battle_Unit_Attack_Target/8_vs_8", [](benchmark::State &s) {
        Set_Random_Seed(777);
        for (auto _ : s) Exchange();
    });
    benchmark::RegisterBenchmark("Random_at/same_draws", [](benchmark::State &s) {
        Set_Random_Seed(777);
        for (auto _ : s) {
            int sum = 0;
            // Makes as many draws as the counted exchange. The sum is handed to DoNotOptimize so
            // that the compiler keeps the loop.
            for (uint64_t k = 0; k < m_draws; k++) sum += RANDOM(10);
            benchmark::DoNotOptimize(sum);
        }
    });
    Bench_Times reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names must match the registered ones letter for letter, as the reporter looks the
    // times up by name.
    const double path = reporter.Cpu("Combat_Move_Path_Find/walled_city");
    const double dijkstra = reporter.Cpu("Dijkstra/walled_city");
    const double exchange = reporter.Cpu("Battle_Unit_Attack_Target/8_vs_8");
    const double draws = reporter.Cpu("Random_at/same_draws");
    printf("draws per exchange: %llu\n", (unsigned long long)m_draws);
    if (dijkstra > 0) printf("ratio combat path / Dijkstra: %.2f\n", path / dijkstra);
    if (draws > 0) printf("ratio attack exchange / draws: %.2f\n", exchange / draws);
    benchmark::Shutdown();
    return 0;
}
