// The whole world turn on a world of 100 cities and 1,000 units (heroes, healers, summoned
// creatures, damaged and dead units) of five wizards and the neutral player at turn 124, with random
// events off, beside one pass of the city calculations over the same world in the same run. The
// world, the computer players' state and the turn's random stream are put back as they were before
// every turn and every pass, outside the timed parts, so every round does the same work. The ratio
// of the medians says how many city passes one world turn costs; the turn itself makes two of them.
// The computer players' step is timed inside the same turn (the link sends the turn's call of
// AI_Next_Turn through this program's wrapper) and taken out of the second ratio: their own goal
// is bench_ai_turn's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "Bench_World.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Landmass_Lists.h"
#include "ai/AI_Next_Turn.h"
#include "cities/Building_Complete_Messages.h"
#include "overland/Main_Screen.h"
#include "player/Winner.h"
#include "random.h"
#include "turn/City_Recalculation.h"
#include "turn/Next_Turn.h"
#include "turn/Random_Events.h"
#include "world/ALLOC.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

// The times are the thread's processor time, so that another program on a busy machine does not
// count: the pieces compared are a fraction of a millisecond.
static double Thread_Nanoseconds(void)
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1e9 + (double)now.tv_nsec;
}

// Nanoseconds the world turn spent in the computer players' step; set back before each turn.
static double m_in_ai_turn_ns = 0;

extern "C" void __real__Z12AI_Next_Turnv(void);

extern "C" void __wrap__Z12AI_Next_Turnv(void)
{
    const double start = Thread_Nanoseconds();
    __real__Z12AI_Next_Turnv();
    m_in_ai_turn_ns += Thread_Nanoseconds() - start;
}

namespace {

// Rounds per run: each is one city pass and one world turn, so the medians stand under load.
constexpr int BENCH_ROUNDS = 31;

std::vector<uint8_t> m_world;
uint32_t m_turn_seed = 0;

void Enchant_Wizards(void)
{
    _players[2].Globals[ge_Natures_Awareness] = 3;
    _players[3].Globals[ge_Unit_Recovery] = 4;
}

void Enchant_Cities(void)
{
    for (int c = 0; c < BENCH_CITIES; c++) {
        City_Record &city = _CITIES[c];
        if (c % 7 == 3 && city.owner_idx < BENCH_WIZARDS) city.enchantments[c % 5] = (uint8_t)(city.owner_idx + 1);
    }
}

// Everything the world turn reads besides the saved world is put back as well.
void Restore_World(void)
{
    Bench_World_Restore(m_world);
    std::memset(&_ai_continents, 0, sizeof _ai_continents);
    RNG_AI_Turn_Seed = m_turn_seed;
    Set_Random_Seed(m_turn_seed);
    _event_delay_count = 0;
    g_bldg_msg_ctr = 0;
}

bool Make_World(void)
{
    if (!m_world.empty()) return true;
    DBG_Alt_A_State = 0;
    m_world = Bench_World_Make(Enchant_Cities, Enchant_Wizards);
    // The computer players' landmass and coast lists, as a loaded game builds them; the turn
    // reads them and never changes them.
    Build_Land_Linked_List();
    Build_Dock_Linked_List();
    m_turn_seed = 0x2A57u;
    return true;
}

// Median of the timings taken.
double Median(std::vector<double> times)
{
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::vector<double> m_city_pass_ns;
std::vector<double> m_world_turn_ns;
std::vector<double> m_ai_turn_ns;
std::vector<double> m_without_ai_ns;

double Nanoseconds_Since(double start) { return Thread_Nanoseconds() - start; }

// FNV-1a of the saved world after the last timed turn: a change that only makes the turn faster
// leaves it as it was.
uint32_t m_world_after_turn = 0;
uint32_t World_Digest(void)
{
    std::vector<uint8_t> image(SAVE_GAM_SIZE);
    Save_Game_Write_Image(image.data());
    uint32_t hash = 2166136261u;
    for (uint8_t byte : image) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// Each round times a city pass and a world turn, each on the world as made, one right after the
// other, so that both meet the same load of a shared machine.
void Bench_World_Turn(benchmark::State &state)
{
    if (!Make_World()) {
        state.SkipWithError("no world");
        return;
    }
    for (auto _ : state) {
        Restore_World();
        double start = Thread_Nanoseconds();
        All_City_Calculations();
        benchmark::ClobberMemory();
        m_city_pass_ns.push_back(Nanoseconds_Since(start));
        Restore_World();
        m_in_ai_turn_ns = 0;
        start = Thread_Nanoseconds();
        Next_Turn_Calc();
        benchmark::ClobberMemory();
        double turn_ns = Nanoseconds_Since(start);
        m_world_turn_ns.push_back(turn_ns);
        m_ai_turn_ns.push_back(m_in_ai_turn_ns);
        m_without_ai_ns.push_back(turn_ns - m_in_ai_turn_ns);
        state.SetIterationTime(turn_ns / 1e9);
    }
    m_world_after_turn = World_Digest();
    state.counters["city_pass_ns"] = Median(m_city_pass_ns);
    state.counters["turn"] = _turn;
    state.counters["units"] = _units;
}
BENCHMARK(Bench_World_Turn)->UseManualTime()->Iterations(BENCH_ROUNDS);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double city = Median(m_city_pass_ns);
    if (city > 0) {
        double turn = Median(m_world_turn_ns);
        double ai = Median(m_ai_turn_ns);
        printf("ratio world turn / city pass: %.1f\n", turn / city);
        printf("ratio world turn without computer players / city pass: %.1f (goal <= 6)\n",
               Median(m_without_ai_ns) / city);
        printf("world turn %.3f ms, computer players %.3f ms, city pass %.3f ms\n", turn / 1e6, ai / 1e6, city / 1e6);
        printf("world after the turn: %08x\n", m_world_after_turn);
    }
    benchmark::Shutdown();
    return 0;
}
