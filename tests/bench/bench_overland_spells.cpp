// The overland spells' per-turn effects and Death Wish on a world of 100 cities and 1,000 units
// (heroes among them) of five wizards and the neutral player, every city holding Consecration,
// Chaos Rift, Gaia's Blessing and Nightshade, with Great Wasting, Meteor Storm and Armageddon held
// by three wizards. Each round times one pass of the city changes with the global enchantments'
// turn, one Death Wish, and as the reference the loading of every unit once into a battle unit,
// each on the world as made and one right after the other, so that all meet the same load of a
// shared machine. The ratios of the medians are printed with their goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Bench_World.h"
#include "magic/Damage_Spells.h"
#include "player/Winner.h"
#include "turn/City_Changes.h"
#include "turn/City_Recalculation.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/City_Record.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

namespace {

std::vector<uint8_t> m_world;

// Three wizards hold the world-wide enchantments that act each turn.
void Enchant_Wizards(void)
{
    _players[1].Globals[ge_Great_Wasting] = 2;
    _players[2].Globals[ge_Meteor_Storm] = 3;
    _players[3].Globals[ge_Armageddon] = 4;
}

void Enchant_Cities(void)
{
    for (int c = 0; c < BENCH_CITIES; c++) {
        City_Record &city = _CITIES[c];
        // Every city holds the four enchantments that act each turn, cast by the next wizard.
        uint8_t caster = (uint8_t)((c + 1) % BENCH_WIZARDS + 1);
        city.enchantments[ce_Consecration] = caster;
        city.enchantments[ce_Chaos_Rift] = caster;
        city.enchantments[ce_Gaias_Blessing] = caster;
        city.enchantments[ce_Nightshade] = (uint8_t)(1 + c % 3);
    }
}

void Restore_World(void) { Bench_World_Restore(m_world); }

bool Make_World(void)
{
    if (m_world.empty()) m_world = Bench_World_Make(Enchant_Cities, Enchant_Wizards);
    return true;
}

// Median of the timings taken.
double Median(std::vector<double> times)
{
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::vector<double> m_unit_loads_ns;
std::vector<double> m_turn_effects_ns;
std::vector<double> m_death_wish_ns;

double Nanoseconds_Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void Bench_Overland_Spells(benchmark::State &state)
{
    if (!Make_World()) {
        state.SkipWithError("no world");
        return;
    }
    static Battle_Unit_Record battle_unit;
    for (auto _ : state) {
        Restore_World();
        auto start = std::chrono::steady_clock::now();
        for (int16_t u = 0; u < _units; u++) Load_Battle_Unit(u, &battle_unit);
        benchmark::ClobberMemory();
        m_unit_loads_ns.push_back(Nanoseconds_Since(start));
        Restore_World();
        start = std::chrono::steady_clock::now();
        Apply_City_Changes();
        Diplomacy_Growth_For_Enchantments();
        benchmark::ClobberMemory();
        double turn_ns = Nanoseconds_Since(start);
        m_turn_effects_ns.push_back(turn_ns);
        state.SetIterationTime(turn_ns / 1e9);
        Restore_World();
        start = std::chrono::steady_clock::now();
        Cast_Death_Wish(1);
        benchmark::ClobberMemory();
        m_death_wish_ns.push_back(Nanoseconds_Since(start));
    }
    state.counters["unit_loads_ns"] = Median(m_unit_loads_ns);
    state.counters["death_wish_ns"] = Median(m_death_wish_ns);
    state.counters["units"] = _units;
}
BENCHMARK(Bench_Overland_Spells)->UseManualTime();

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double loads = Median(m_unit_loads_ns);
    if (loads > 0) {
        double turn = Median(m_turn_effects_ns);
        double death_wish = Median(m_death_wish_ns);
        printf("ratio turn effects / unit loads: %.1f (goal <= 4)\n", turn / loads);
        printf("ratio death wish / unit loads: %.1f (goal <= 2)\n", death_wish / loads);
        printf("turn effects %.3f ms, death wish %.3f ms, unit loads %.3f ms\n", turn / 1e6, death_wish / 1e6,
               loads / 1e6);
    }
    benchmark::Shutdown();
    return 0;
}
