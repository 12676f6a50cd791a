// The computer players' turn (AI_Next_Turn, after the cities are recomputed) on a world the
// generator makes in the process (seed 31, land size 1, four opponents), filled to turn 150: cities
// and armies on each wizard's own landmass, every wizard met, two at war. The world, the computer
// players' state and the turn's random stream are restored before every run; the yardstick is one
// search over every square of the same world's plane 0 (walking costs on land, water at a ship's
// cost).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Bench_Times.h"
#include "Bench_World.h"
#include "Plane_Search.h"
#include "STU_GRAF.h"
#include "STU_Wrappers.h"
#include "Test_Temp_Dir.h"
#include "World_Builder.h"
#include "Worldgen_New_Game.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Landmass_Lists.h"
#include "ai/AI_Next_Turn.h"
#include "newgame/New_Game_Resets.h"
#include "newgame/Player_Setup.h"
#include "player/Diplomacy_Tables.h"
#include "player/Winner.h"
#include "random.h"
#include "turn/City_Recalculation.h"
#include "turn/Next_Turn.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/LOADER.h"
#include "world/LOADSAVE.h"
#include "world/Map_Feature_Records.h"
#include "world/Move_Path.h"
#include "world/Move_Path_Cache.h"
#include "world/Player_Record.h"
#include "world/Square_Queries.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"
#include "world/Wizard_Presets.h"
#include "world/World_Blocks.h"
#include "worldgen/Home_Cities.h"
#include "worldgen/World_Generation.h"

namespace {

constexpr uint32_t WORLD_SEED = 31;
constexpr uint32_t TURN_SEED = 0x1234567;
constexpr int16_t BENCH_TURN = 150;
constexpr int WIZARDS = 5;             // the human and four opponents
constexpr int CITIES_PER_WIZARD = 12;  // the capital included
constexpr int UNITS_PER_WIZARD = 120;
// The human's landmass is poorer and its upkeep is not eased by the difficulty: a smaller army and
// a higher tax keep its realm in gold and food, as the computers' realms are.
constexpr int HUMAN_UNITS = 70;
constexpr int16_t HUMAN_TAX_RATE = 4;
constexpr int GARRISON = 6;  // units made in each new city
constexpr int UNITS_PER_STACK = 8;
constexpr int CITY_SPACING = 3;  // squares between two cities, each way

std::vector<uint8_t> m_image(SAVE_GAM_SIZE);
AI_Continents m_continents;
uint32_t m_garbage_state = 0;
std::vector<uint8_t> m_costs(WORLD_SIZE);
constexpr uint8_t WATER_COST = 1;  // what a sailing ship pays for a water square
std::vector<uint8_t> m_region_costs(WORLD_SIZE);
std::vector<uint32_t> m_dist;
int m_search_x = 0;
int m_search_y = 0;
int m_region_x = 0;
int m_region_y = 0;

// A new game as tolva_worldgen makes it: the generator, then the events and the players' first
// values.
bool Generate_World(void)
{
    // A user folder of its own: whatever the game would keep there never reaches the developer's.
    static Test_Temp_Dir user;
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(TOLVA_BINARY_DIR "/standin");
    STU_GRAF_Set_User_Data_Dir(user.path.c_str());
    Make_New_Game({WORLD_SEED, 1, 1, 2, WIZARDS, 0, 8, 0});
    return _cities >= WIZARDS;
}

// Squares a new city or stack may not take: cities, units, lairs, nodes, towers.
std::vector<uint8_t> Taken_Squares(int wp)
{
    std::vector<uint8_t> taken(WORLD_SIZE, 0);
    auto take = [&](int wx, int wy, int p) {
        if (p == wp && wx >= 0 && wx < WORLD_WIDTH && wy >= 0 && wy < WORLD_HEIGHT) taken[wy * WORLD_WIDTH + wx] = 1;
    };
    for (int c = 0; c < _cities; c++) take(_CITIES[c].wx, _CITIES[c].wy, _CITIES[c].wp);
    for (int u = 0; u < _units; u++) take(_UNITS[u].wx, _UNITS[u].wy, _UNITS[u].wp);
    for (int l = 0; l < NUM_LAIRS; l++) {
        if (_LAIRS[l].Intact) take(_LAIRS[l].wx, _LAIRS[l].wy, _LAIRS[l].wp);
    }
    for (int n = 0; n < NUM_NODES; n++) take(_NODES[n].wx, _NODES[n].wy, _NODES[n].wp);
    for (int t = 0; t < NUM_TOWERS; t++) take(_TOWERS[t].wx, _TOWERS[t].wy, wp);
    return taken;
}

bool Near_City(int wx, int wy, int wp)
{
    for (int c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.wp != wp) continue;
        int dx = std::abs(city.wx - wx);
        dx = dx > WORLD_WIDTH / 2 ? WORLD_WIDTH - dx : dx;
        if (dx < CITY_SPACING && std::abs(city.wy - wy) < CITY_SPACING) return true;
    }
    return false;
}

// The wizard's own units: the unit types of its capital's people a realm of this size keeps up
// (one gold a turn), settlers left out, which the computer players thin to one a landmass.
std::vector<int16_t> People_Unit_Types(int race)
{
    std::vector<int16_t> types;
    for (int t = 0; t < NUM_UNIT_TYPES; t++) {
        const Unit_Type_Record &type = _unit_type_table[t];
        if (type.race == race && type.Move_Halves > 0 && type.Upkeep <= 1 && !(type.Abilities & UA_CREATEOUTPOST)) {
            types.push_back((int16_t)t);
        }
    }
    return types;
}

// Cities and armies of one wizard on the free land squares of the landmass its fortress stands on,
// walked in rows from the fortress so the realm grows around it.
void Fill_Wizard(int p)
{
    const Fortress_Record &fortress = _FORTRESSES[p];
    const int wp = fortress.wp;
    const uint8_t *landmass = _landmasses + wp * WORLD_SIZE;
    const uint8_t home = landmass[fortress.wy * WORLD_WIDTH + fortress.wx];
    int capital = -1;
    for (int c = 0; c < _cities; c++) {
        if (_CITIES[c].owner_idx == p && _CITIES[c].wx == fortress.wx && _CITIES[c].wy == fortress.wy) capital = c;
    }
    const int race = capital >= 0 ? _CITIES[capital].race : _players[p].capital_race;
    const std::vector<int16_t> types = People_Unit_Types(race);
    if (home == 0 || types.empty()) return;
    std::vector<uint8_t> taken = Taken_Squares(wp);
    std::vector<int> squares;
    for (int ring = 1; ring < WORLD_WIDTH / 2; ring++) {
        for (int dy = -ring; dy <= ring; dy++) {
            for (int dx = -ring; dx <= ring; dx++) {
                if (std::abs(dx) != ring && std::abs(dy) != ring) continue;
                const int wy = fortress.wy + dy;
                if (wy < 1 || wy >= WORLD_HEIGHT - 1) continue;
                const int wx = (fortress.wx + dx + WORLD_WIDTH) % WORLD_WIDTH;
                const int sq = wy * WORLD_WIDTH + wx;
                if (landmass[sq] != home || taken[sq] || !Square_Is_Land(wx, wy, wp)) continue;
                squares.push_back(sq);
            }
        }
    }
    int own_cities = 0;
    for (int c = 0; c < _cities; c++) own_cities += _CITIES[c].owner_idx == p ? 1 : 0;
    const int army = p == HUMAN_PLAYER_IDX ? HUMAN_UNITS : UNITS_PER_WIZARD;
    int made = 0;
    auto unit_type = [&](int k) { return types[(size_t)(k * 7 + p) % types.size()]; };
    std::vector<int> stack_squares;
    for (int sq : squares) {
        const int wx = sq % WORLD_WIDTH;
        const int wy = sq / WORLD_WIDTH;
        if (own_cities < CITIES_PER_WIZARD && _cities < NUM_CITIES && !Near_City(wx, wy, wp)) {
            const int pop = 10 + (_cities * 5) % 6;
            const int16_t c = Build_City(p, wx, wy, wp, {.population = pop, .size = pop / 4 + 1});
            City_Record &city = _CITIES[c];
            Random_City_Name_By_Race_NewGame((int16_t)race, c);
            city.race = (uint8_t)race;
            city.farmer_count = (uint8_t)(pop - 3);
            city.Pop_10s = (int16_t)(c * 7 % 90);
            city.bldg_status[0] = 0;
            for (int b : {bt_Sawmill, bt_Shrine, bt_Healers_Grove, bt_Market, bt_Counting_House, bt_Granary,
                          bt_Farm_Market, bt_Builders_Lodge}) {
                city.bldg_status[b] = 1;
            }
            city.construction = (int16_t)(c % 2 == 0 ? bt_Housing : PRODUCT_UNIT_BASE + unit_type(c));
            city.Prod_Accu = (int16_t)(c * 13 % 60);
            own_cities++;
            for (int g = 0; g < GARRISON && made < army && _units < UNIT_TABLE_CAPACITY - 100; g++, made++) {
                Create_Unit_NewGame(unit_type(made), (int16_t)p, (int16_t)wx, (int16_t)wy, (int16_t)wp, c);
            }
        } else {
            stack_squares.push_back(sq);
        }
    }
    for (int sq : stack_squares) {
        for (int k = 0; k < UNITS_PER_STACK && made < army && _units < UNIT_TABLE_CAPACITY - 100; k++, made++) {
            Create_Unit_NewGame(unit_type(made), (int16_t)p, (int16_t)(sq % WORLD_WIDTH), (int16_t)(sq / WORLD_WIDTH),
                                (int16_t)wp, capital);
        }
    }
}

// Turn 150: the realms filled, treasuries grown, every wizard met, the first two opponents at war.
void Fill_To_Turn(void)
{
    _turn = BENCH_TURN;
    for (int p = 0; p < WIZARDS; p++) Fill_Wizard(p);
    _players[HUMAN_PLAYER_IDX].tax_rate = HUMAN_TAX_RATE;
    for (int p = 0; p < WIZARDS; p++) {
        Player_Record &wizard = _players[p];
        wizard.gold_reserve = (int16_t)(600 + 120 * p);
        wizard.mana_reserve = (int16_t)(400 + 90 * p);
        wizard.fame = (int16_t)(4 * p);
        for (int q = 0; q < WIZARDS; q++) wizard.Dipl_Contacted[q] = 1;
    }
    Diplomacy_Set_Pair_Treaty(1, 2, tt_War);
    Diplomacy_Set_Pair_Relation(1, 2, -80);
    Build_Land_Linked_List();
    Build_Dock_Linked_List();
    // The wizards' magic power from their nodes and cities, as a loaded game starts with.
    All_City_Calculations();
    Players_Update_Magic_Power();
}

void Restore_World(void)
{
    Bench_World_Restore(m_image);
    _ai_continents = m_continents;
    // As a loaded game starts: no computer routes kept. The stand-in for values the game read
    // before setting them starts where it did, so every round makes the same turn.
    Free_AI_Move_Path_Entries();
    stack_garbage_state = m_garbage_state;
    Set_Random_Seed(TURN_SEED);
    RNG_AI_Turn_Seed = TURN_SEED;  // the world turn installs its own stream
}

// FNV-1a of the saved world, the continents and the random stream.
uint32_t Turn_Digest(void)
{
    std::vector<uint8_t> image(SAVE_GAM_SIZE);
    Save_Game_Write_Image(image.data());
    uint32_t digest = 2166136261u;
    auto add = [&](const void *bytes, size_t size) {
        for (size_t i = 0; i < size; i++) digest = (digest ^ static_cast<const uint8_t *>(bytes)[i]) * 16777619u;
    };
    add(image.data(), image.size());
    add(&_ai_continents, sizeof _ai_continents);
    add(&random_seed, sizeof random_seed);
    return digest;
}

void Bench_AI_Next_Turn(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Restore_World();
        All_City_Calculations();
        state.ResumeTiming();
        AI_Next_Turn();
    }
}

// The whole world turn from the same world, the computer players' step included.
void Bench_World_Turn(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Restore_World();
        state.ResumeTiming();
        Next_Turn_Calc();
    }
}

void Bench_Plane_Search(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Plane_Search(m_costs.data(), m_search_x, m_search_y, m_dist));
    }
}

// The walkers' largest region alone, for comparison with the yardstick.
void Bench_Region_Search(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Plane_Search(m_region_costs.data(), m_region_x, m_region_y, m_dist));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (!Generate_World()) {
        fprintf(stderr, "bench_ai_turn: the generator made %d cities for %d wizards\n", (int)_cities, WIZARDS);
        return 1;
    }
    Fill_To_Turn();
    // No random events, music or grand vizier: every round does the same work without a screen.
    magic_set.words[GS_RANDOM_EVENTS] = 0;
    magic_set.words[GS_BACKGROUND_MUSIC] = 0;
    grand_vizier = 0;
    Save_Game_Write_Image(m_image.data());
    const int units = _units;
    const int cities = _cities;
    m_continents = _ai_continents;
    m_garbage_state = stack_garbage_state;
    // The yardstick is a search that reaches every square of the plane: the goal is set against a
    // 2,400-square search, and the walkers' largest region of this world is only a small part of
    // it. Land keeps its walking costs; water, which walkers cannot enter, costs what sailing does.
    const uint8_t *walking = Movement_Cost_Map_Of(0, mcm_Walking);
    for (int sq = 0; sq < WORLD_SIZE; sq++) {
        const bool water = !Square_Is_Land((int16_t)(sq % WORLD_WIDTH), (int16_t)(sq / WORLD_WIDTH), 0);
        m_costs[sq] = walking[sq] == PATH_IMPASSABLE && water ? WATER_COST : walking[sq];
    }
    m_search_x = _FORTRESSES[0].wp == 0 ? _FORTRESSES[0].wx : 0;
    m_search_y = _FORTRESSES[0].wp == 0 ? _FORTRESSES[0].wy : WORLD_HEIGHT / 2;
    const uint32_t reached = Plane_Search(m_costs.data(), m_search_x, m_search_y, m_dist);
    if (reached != WORLD_SIZE) {
        fprintf(stderr, "bench_ai_turn: the plane search reached %u of %d squares\n", reached, WORLD_SIZE);
        return 1;
    }
    // For information: the walkers' largest region, searched over their own costs alone.
    std::memcpy(m_region_costs.data(), walking, WORLD_SIZE);
    uint32_t region_squares = 0;
    std::vector<uint8_t> seen(WORLD_SIZE, 0);
    for (int sq = 0; sq < WORLD_SIZE; sq++) {
        if (seen[sq] || m_region_costs[sq] == PATH_IMPASSABLE) continue;
        const uint32_t region = Plane_Search(m_region_costs.data(), sq % WORLD_WIDTH, sq / WORLD_WIDTH, m_dist);
        for (int n = 0; n < WORLD_SIZE; n++) seen[n] |= m_dist[n] != UINT32_MAX ? 1 : 0;
        if (region > region_squares)
            region_squares = region, m_region_x = sq % WORLD_WIDTH, m_region_y = sq / WORLD_WIDTH;
    }
    benchmark::RegisterBenchmark("AI_Next_Turn", Bench_AI_Next_Turn);
    benchmark::RegisterBenchmark("Plane_Search", Bench_Plane_Search);
    benchmark::RegisterBenchmark("Region_Search", Bench_Region_Search);
    benchmark::RegisterBenchmark("Next_Turn_Calc", Bench_World_Turn);
    Restore_World();
    All_City_Calculations();
    // Each realm's balance a turn: a wizard short of gold or food disbands units or sells
    // buildings, which would change the turn the figure stands for.
    for (int16_t p = 0; p < WIZARDS; p++) {
        int16_t gold = 0, food = 0, mana = 0;
        Player_Resource_Income_Total(p, &gold, &food, &mana);
        printf("wizard %d: gold %+d, food %+d, mana %+d a turn\n", p, gold, food, mana);
    }
    AI_Next_Turn();
    // A change that only makes the turn faster leaves the world, the computer players' state and
    // the random stream as they were.
    const uint32_t digest = Turn_Digest();
    printf("world after one computer turn: %08x\n", digest);
    int alive = 0;
    for (int u = 0; u < _units; u++) alive += _UNITS[u].owner_idx >= 0 ? 1 : 0;
    Restore_World();
    All_City_Calculations();
    AI_Next_Turn();
    if (Turn_Digest() != digest) {
        fprintf(stderr, "bench_ai_turn: a second round from the restored world made another turn\n");
        return 1;
    }
    // The realms keep their armies: a computer player short of gold or food disbands units.
    printf("units alive after one computer turn: %d of %d\n", alive, units);
    Bench_Times reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double turn = reporter.Cpu("AI_Next_Turn");
    const double search = reporter.Cpu("Plane_Search");
    const double region = reporter.Cpu("Region_Search");
    const double world_turn = reporter.Cpu("Next_Turn_Calc");
    if (search > 0) printf("ratio computer turn / plane search: %.2f (goal <= 100)\n", turn / search);
    printf("computer turn %.3f ms, plane search %.4f ms (%u squares), world turn %.3f ms; units %d, cities %d\n",
           turn / 1e6, search / 1e6, reached, world_turn / 1e6, units, cities);
    if (region > 0) {
        printf("walkers' largest region: %u squares searched in %.4f ms; computer turn / region search: %.2f\n",
               region_squares, region / 1e6, turn / region);
    }
    benchmark::Shutdown();
    return 0;
}
