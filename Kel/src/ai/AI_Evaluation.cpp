/*
 * Works out one computer wizard's view of the world: whom it is hostile to, which strategy number
 * it follows, and what cities, stacks and landmasses are worth. The strategy and the choice of
 * target cities both read the hostility words. AI_Player_Calculate_Target_Values fills the shared
 * AI_Data arrays from the city and unit tables, and AI_Landmass_Values_And_Strengths condenses
 * those arrays per landmass, so it has to follow for the same wizard. The arrays must already be
 * carved, and they hold one wizard at a time. Sums are clamped to 16 bits when stored.
 */
#include "ai/AI_Evaluation.h"

#include <cstring>

#include "STU_Wrappers.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Data.h"
#include "player/Unit_Strength.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Movement_Modes.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Record.h"

// Indexed by the personality number. The negative entries, 4 and 5, make war less likely.
const int16_t TBL_AI_PRS_War_Mod[6] = {40, 20, 10, 10, -40, -20};

constexpr int PERSONALITY_MANIACAL = 0;
constexpr int PERSONALITY_RUTHLESS = 1;
constexpr int PERSONALITY_AGGRESSIVE = 2;
constexpr int PERSONALITY_LAWFUL = 4;

// Adds up relation, personality and goodwill without clamping, so the result can lie below 0 or
// above 100. A relation of -40 starts at 70, a relation of 60 at 10. Both player numbers are used
// as indices unchecked, so the caller has to validate them.
int32_t AI_War_Chance(int16_t player_idx, int16_t j)
{
    const Player_Record &wizard = _players[player_idx];
    const int32_t relation = wizard.Dipl_Relation[j];
    int32_t chance = relation < 0 ? -relation / 2 + 50 : (100 - relation) / 4;
    if (wizard.Personality == PERSONALITY_LAWFUL && wizard.Dipl_Goodwill[j] < 0) {
        // The table entry is -40, so subtracting it raises the chance by 40: negative goodwill
        // turns this personality's restraint into its opposite.
        chance -= TBL_AI_PRS_War_Mod[PERSONALITY_LAWFUL];
    } else if (wizard.Personality >= 0 && wizard.Personality < 6) {
        chance += TBL_AI_PRS_War_Mod[wizard.Personality];
    }
    chance += wizard.Dipl_Goodwill[j];
    if (_players[j].casting_spell_idx == spl_Spell_Of_Mastery) chance += 50;
    return chance;
}

// Rebuilds the wizard's hostility towards each player from 0 whenever the countdown runs out. A
// treaty word of 3 leads straight to 3 or 4, other contacted players are rolled for against
// AI_War_Chance. Before turn 100 it returns ahead of the decrement, so the countdown stands still
// until then.
void AI_Evaluate_Hostility(int16_t player_idx)
{
    if (_turn < 100 || player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    Player_Record &wizard = _players[player_idx];
    wizard.Reevaluate_Hostility_Countdown--;
    if (wizard.Reevaluate_Hostility_Countdown > 0) return;
    wizard.Reevaluate_Hostility_Countdown = (int16_t)(RANDOM(10) + 15);
    for (int16_t j = 0; j < _num_players && j < NUM_PLAYERS; j++) {
        // Cleared before the tests, so the wizard itself, players without contact and those
        // skipped for a treaty or peace end at 0.
        wizard.Hostility[j] = 0;
        if (j == player_idx || wizard.Dipl_Contacted[j] != 1) continue;
        if (wizard.Dipl_Treaty[j] == 3 || wizard.casting_spell_idx == spl_Chaos_Common_10) {
            wizard.Hostility[j] = 3;
            // Raises 3 to 4 with a chance that depends on personality: four in ten for 0, two in
            // ten for 1, none for 2, and one in ten for the rest.
            switch (wizard.Personality) {
            case PERSONALITY_MANIACAL:
                if (RANDOM(10) <= 4) wizard.Hostility[j] = 4;
                break;
            case PERSONALITY_RUTHLESS:
                if (RANDOM(10) <= 2) wizard.Hostility[j] = 4;
                break;
            case PERSONALITY_AGGRESSIVE: break;
            default:
                if (RANDOM(10) == 1) wizard.Hostility[j] = 4;
                break;
            }
            continue;
        }
        const int16_t j_casts_mastery = _players[j].casting_spell_idx == spl_Spell_Of_Mastery;
        // A treaty word of 1 or 2 or a running peace spares the other player, except while that
        // player is casting the Spell of Mastery.
        if ((wizard.Dipl_Treaty[j] == 2 || wizard.Dipl_Treaty[j] == 1 || wizard.peace_duration[j] != 0) &&
            !j_casts_mastery) {
            continue;
        }
        const int32_t chance = AI_War_Chance(player_idx, j);
        // RANDOM(100) starts at 1 and the test is strict, so a chance of 50 passes on 49 values,
        // and one of 1 or less cannot pass. Reaching 3 takes two more passes, about 12 percent
        // overall at a chance of 50.
        if (RANDOM(100) < chance) {
            wizard.Hostility[j] = 2;
            if (RANDOM(100) < chance && RANDOM(100) < chance) wizard.Hostility[j] = 3;
        }
    }
}

// Picks the strategy by letting later tests replace earlier ones: 1 by default, 4 once any
// hostility word is 3 or more, and 5 from the tests on the human player, which therefore outranks
// 4.
void AI_Evaluate_Magic_Power_Strategy(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    Player_Record &wizard = _players[player_idx];
    wizard.Reevaluate_Magic_Strategy_Countdown--;
    if (wizard.Reevaluate_Magic_Strategy_Countdown > 0) return;
    wizard.Reevaluate_Magic_Strategy_Countdown = (int16_t)(RANDOM(10) + 15);
    int16_t strategy = 1;
    for (int j = 0; j < NUM_PLAYERS; j++) {
        if (wizard.Hostility[j] >= 3) strategy = 4;
    }
    if (Player_Lacks_Spell(player_idx, spl_Spell_Blast) || Player_Lacks_Spell(player_idx, spl_Death_Uncommon_1) ||
        Player_Lacks_Spell(player_idx, spl_Death_Very_Rare_1)) {
        if (_players[HUMAN_PLAYER_IDX].casting_spell_idx == spl_Spell_Of_Mastery) strategy = 5;
        const int16_t own = wizard.casting_spell_idx;
        // With no spell being cast, or a number outside the table, the cost counts as 0 instead of
        // indexing spell_data_table out of range.
        const int16_t own_cost = (own > 0 && own < NUM_SPELLS) ? spell_data_table[own].casting_cost : (int16_t)0;
        if (wizard.Hostility[HUMAN_PLAYER_IDX] == 2 && own_cost >= spell_data_table[spl_Death_Very_Rare_1].casting_cost)
            strategy = 5;
    }
    wizard.Magic_Strategy = strategy;
}

// An owner number outside the player table gives 0 before _FORTRESSES is indexed.
static int16_t City_On_Fortress(const City_Record &city, int16_t owner)
{
    if (owner < 0 || owner >= NUM_PLAYERS) return 0;
    const Fortress_Record &fortress = _FORTRESSES[owner];
    return fortress.wx == city.wx && fortress.wy == city.wy && fortress.wp == city.wp;
}

// Population, doubled for the five listed race numbers, plus 2 per building. Population 10 with 5
// buildings gives 20, or 30 for a listed race.
static int32_t City_Base_Value(const City_Record &city)
{
    int32_t value = city.population;
    if (city.race == 1 || city.race == 2 || city.race == 3 || city.race == 4 || city.race == 14) value *= 2;
    return value + 2 * city.bldg_cnt;
}

// The player regards the owner as a target: the neutral player, or hostile without a running peace.
static int16_t Owner_Is_Target(const Player_Record &wizard, int16_t owner)
{
    if (owner == NEUTRAL_PLAYER_IDX) return 1;
    if (owner < 0 || owner >= NUM_PLAYERS) return 0;
    return wizard.Hostility[owner] >= 2 && wizard.peace_duration[owner] == 0;
}

// Adds in 32 bits and clamps, so a large total stays at the 16-bit limit and does not turn
// negative.
static void Add_Saturated(int16_t &sum, int32_t value) { sum = Saturate_I16((int32_t)sum + value); }

// Resets all four per-city arrays and gives a city either an own value, an enemy value or neither,
// the last when its owner is no target. City slots from AI_CITY_SLOTS on are left out.
static void City_Values(int16_t player_idx)
{
    const Player_Record &wizard = _players[player_idx];
    // Where the game reads an owner it never set, a city slot drawn from the unset-value source.
    int16_t human_draw = 0;
    if (_cities > 0) {
        const int16_t slot = Stack_Garbage_Range(0, (int16_t)(_cities - 1));
        human_draw = (slot >= 0 && slot < _cities && _CITIES[slot].owner_idx == HUMAN_PLAYER_IDX);
    }
    for (int16_t j = 0; j < _cities && j < AI_CITY_SLOTS; j++) {
        _ai_all_own_city_values[j] = 0;
        _ai_all_enemy_city_values[j] = 0;
        _ai_all_own_garrison_strengths[j] = 0;
        _ai_all_enemy_garrison_strengths[j] = 0;
        const City_Record &city = _CITIES[j];
        const int16_t owner = city.owner_idx;
        if (owner == player_idx) {
            int32_t value = City_Base_Value(city);
            // The own fortress city gains worth as the game goes on, 300 extra on turn 150, while
            // an enemy fortress city gets a flat 200.
            if (City_On_Fortress(city, player_idx)) value += 2 * _turn;
            _ai_all_own_city_values[j] = Saturate_I16(value);
        } else if (Owner_Is_Target(wizard, owner)) {
            int32_t value = City_Base_Value(city);
            if (owner != NEUTRAL_PLAYER_IDX && City_On_Fortress(city, owner)) value += 200;
            // One draw serves the whole pass, so either all target cities double or none does. The
            // doubling includes the fortress bonus: 20 + 200 becomes 440.
            if (human_draw) value *= 2;
            _ai_all_enemy_city_values[j] = Saturate_I16(value);
        }
    }
}

// Where the cities and this survey's stacks stand, so that each unit finds its square's cities and
// stack without walking the tables: 0 for none, else the index + 1; cities sharing a square are
// chained in table order. With a city off the map the tables are walked as they are.
struct Square_Maps {
    int16_t city_first[NUM_PLANES][WORLD_SIZE];
    // Not cleared with the other maps, because an entry is reached only through a chain that has
    // already set it.
    int16_t city_next[NUM_CITIES];
    int16_t own_stack[NUM_PLANES][WORLD_SIZE];
    int16_t enemy_stack[NUM_PLANES][WORLD_SIZE];
    int16_t cities;
    // Governs the city lookups only. The stack maps stay in use when it is false.
    bool usable;
};
static Square_Maps m_at;

// Has to run before the first unit of each survey, since stack indices left from the previous
// wizard would point into the wrong table.
static void Build_Square_Maps(void)
{
    std::memset(m_at.city_first, 0, sizeof m_at.city_first);
    std::memset(m_at.own_stack, 0, sizeof m_at.own_stack);
    std::memset(m_at.enemy_stack, 0, sizeof m_at.enemy_stack);
    m_at.cities = _cities < 0 ? (int16_t)0 : _cities > NUM_CITIES ? (int16_t)NUM_CITIES : _cities;
    m_at.usable = _cities <= NUM_CITIES;
    // Walks backwards because each city is put at the head of its chain, which leaves the chain in
    // ascending order. For cities 3 and 7 on one square, 7 goes in first, then 3 links to it, and
    // a lookup visits 3 before 7.
    for (int16_t j = (int16_t)(m_at.cities - 1); j >= 0 && m_at.usable; j--) {
        const City_Record &city = _CITIES[j];
        if (city.wx >= WORLD_WIDTH || city.wy >= WORLD_HEIGHT) {
            m_at.usable = false;
            continue;
        }
        if (city.wp >= NUM_PLANES) continue;
        int16_t &first = m_at.city_first[city.wp][city.wy * WORLD_WIDTH + city.wx];
        m_at.city_next[j] = first;
        first = (int16_t)(j + 1);
    }
}

// Calls fn(j) for the cities on the square (on the map), in table order.
template <typename Fn> static void For_Cities_At(int wx, int wy, int wp, Fn fn)
{
    if (m_at.usable) {
        for (int16_t n = m_at.city_first[wp][wy * WORLD_WIDTH + wx]; n > 0; n = m_at.city_next[n - 1]) {
            fn((int16_t)(n - 1));
        }
        return;
    }
    for (int16_t j = 0; j < m_at.cities; j++) {
        if (_CITIES[j].wx == wx && _CITIES[j].wy == wy && _CITIES[j].wp == wp) fn(j);
    }
}

// A type number beyond the table reads as type 0, so the result can index _unit_type_table
// directly.
static int16_t Unit_Type_Of(int16_t unit_idx)
{
    const int16_t type = _UNITS[unit_idx].type;
    return type < NUM_UNIT_TYPES ? type : (int16_t)0;
}

// Merges one unit into the stack on its square, opening a new stack for the first unit there. The
// caller guarantees a square on the map and a free stack slot. Strength t drops to 0 for
// transports, road builders and settlers, so those units add nothing to stack or garrison.
static void Add_Own_Unit(int16_t unit_idx, int32_t t)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    const Unit_Type_Record &type = _unit_type_table[Unit_Type_Of(unit_idx)];
    const int16_t air = Unit_Has_AirTravel(unit_idx);
    const int16_t water = Unit_Has_WaterTravel(unit_idx);
    const int16_t wind = Unit_Has_WindWalking(unit_idx);
    int16_t &at = m_at.own_stack[unit.wp][unit.wy * WORLD_WIDTH + unit.wx];
    // The map stores index + 1. A 0 therefore selects the slot just past the last stack, and the
    // comparison below recognises that as a new one.
    const int16_t k = at > 0 ? (int16_t)(at - 1) : _ai_all_own_stack_count;
    AI_Own_Stack &stack = _ai_all_own_stacks[k];
    if (k == _ai_all_own_stack_count) {
        _ai_all_own_stack_count++;
        at = (int16_t)(k + 1);
        stack.wx = unit.wx;
        stack.wy = unit.wy;
        stack.wp = unit.wp;
        // Starts set and is cleared by the first unit that can neither fly nor swim, so it
        // survives only if every unit in the stack can cross.
        stack.flags = AI_STACK_CROSSES_WATER;
        stack.strength = 0;
        stack.capacity = 0;
        stack.unit_count = 1;
        stack.landmass_idx = _landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)];
        stack.order = unit.Status;
    } else {
        stack.unit_count++;
    }
    int32_t capacity = stack.capacity;
    if (type.Transport > 0) {
        capacity += type.Transport;
        stack.flags |= AI_STACK_TRANSPORT;
        t = 0;
    } else if (!water && !air) {
        // Capacity is room left over: carriers add their Transport and each unit that needs
        // carrying takes one. A carrier of 8 with three walkers leaves 5, and three walkers alone
        // give -3.
        capacity -= 1;
    }
    if (type.Construction > 0) {
        stack.flags |= AI_STACK_ROAD_BUILDER;
        t = 0;
    }
    if (type.Abilities & UA_PURIFY) stack.flags |= AI_STACK_PURIFIER;
    if (type.Abilities & UA_CREATEOUTPOST) {
        stack.flags |= AI_STACK_SETTLER;
        t = 0;
    }
    if (!air && !water) stack.flags &= (uint8_t)~AI_STACK_CROSSES_WATER;
    if (wind) {
        stack.flags |= AI_STACK_WIND_WALKER;
        // Replaces the sum reached so far, while units added later still change it: a walker that
        // follows brings it to 7.
        capacity = 8;
    }
    stack.capacity = (int8_t)(capacity > 127 ? 127 : capacity < -128 ? -128 : capacity);
    if (unit.type < 40) {
        stack.flags |= AI_STACK_HERO_OR_LOW_TYPE;
        // Type numbers below 40 count for two thirds of their strength, 90 becoming 60.
        t = t * 2 / 3;
    }
    if (type.Abilities & UA_MELD) stack.flags |= AI_STACK_MELDER;
    Add_Saturated(stack.strength, t);
    // A road order outranks a move order, and a move order outranks whatever status the first unit
    // brought, whichever order the units come in.
    if (unit.Status == us_BuildRoad) {
        stack.order = us_BuildRoad;
    } else if (unit.Status == us_GOTO && stack.order != us_BuildRoad) {
        stack.order = us_GOTO;
    }
    For_Cities_At(unit.wx, unit.wy, unit.wp, [&](int16_t j) {
        if (j < AI_CITY_SLOTS) Add_Saturated(_ai_all_own_garrison_strengths[j], t);
    });
}

// Records a unit of any other owner, neutral ones included. Outside cities it joins the stack on
// its square. In either case it adds its full strength to cities on its own square and half to
// those up to two squares away, so 50 counts as 50 or 25. The cities' owners are not looked at.
static void Add_Other_Unit(int16_t unit_idx, int32_t t)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    const Unit_Type_Record &type = _unit_type_table[Unit_Type_Of(unit_idx)];
    int16_t on_city = 0;
    For_Cities_At(unit.wx, unit.wy, unit.wp, [&](int16_t) { on_city = 1; });
    if (type.Transport > 0 || (type.Abilities & UA_CREATEOUTPOST) || type.Construction > 0) t = 0;
    if (!on_city) {
        int16_t &at = m_at.enemy_stack[unit.wp][unit.wy * WORLD_WIDTH + unit.wx];
        const int16_t k = at > 0 ? (int16_t)(at - 1) : _ai_all_enemy_stack_count;
        AI_Enemy_Stack &stack = _ai_all_enemy_stacks[k];
        if (k == _ai_all_enemy_stack_count) {
            _ai_all_enemy_stack_count++;
            at = (int16_t)(k + 1);
            stack.wx = unit.wx;
            stack.wy = unit.wy;
            stack.wp = unit.wp;
            stack.spare = 0;
            stack.strength = 0;
        }
        Add_Saturated(stack.strength, t);
    }
    // Without usable maps one walk over the city table gives the same shares, sparing a full walk
    // for each of the 25 squares.
    if (!m_at.usable) {
        for (int16_t j = 0; j < _cities && j < AI_CITY_SLOTS; j++) {
            const City_Record &city = _CITIES[j];
            if (city.wp != unit.wp) continue;
            const int dx = city.wx - unit.wx;
            const int dy = city.wy - unit.wy;
            if (dx == 0 && dy == 0) {
                Add_Saturated(_ai_all_enemy_garrison_strengths[j], t);
            } else if (dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2) {
                Add_Saturated(_ai_all_enemy_garrison_strengths[j], t / 2);
            }
        }
        return;
    }
    // The cities within two squares each way, the map's edge not wrapped.
    for (int y = unit.wy - 2; y <= unit.wy + 2; y++) {
        if (y < 0 || y >= WORLD_HEIGHT) continue;
        for (int x = unit.wx - 2; x <= unit.wx + 2; x++) {
            if (x < 0 || x >= WORLD_WIDTH) continue;
            const int32_t share = x == unit.wx && y == unit.wy ? t : t / 2;
            For_Cities_At(x, y, unit.wp, [&](int16_t j) {
                if (j < AI_CITY_SLOTS) Add_Saturated(_ai_all_enemy_garrison_strengths[j], share);
            });
        }
    }
}

void AI_Player_Calculate_Target_Values(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    const Player_Record &wizard = _players[player_idx];
    // Comes before the units are counted because it zeroes the garrison strengths that they add
    // to.
    City_Values(player_idx);
    Build_Square_Maps();
    _ai_all_own_stack_count = 0;
    _ai_all_enemy_stack_count = 0;
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        // Units off the map are skipped, since the square maps are indexed by these coordinates
        // without another check.
        if (unit.wx >= WORLD_WIDTH || unit.wy >= WORLD_HEIGHT || unit.wp >= NUM_PLANES) continue;
        const int32_t t = Effective_Unit_Strength(k);
        if (unit.owner_idx == player_idx) {
            // The unit may need a new slot, so it is taken only while one is free. With the table
            // full, later units are left out even if their square already has a stack.
            if (_ai_all_own_stack_count < AI_OWN_STACKS_MAX) Add_Own_Unit(k, t);
        } else if (_ai_all_enemy_stack_count < AI_ENEMY_STACKS_MAX) {
            Add_Other_Unit(k, t);
        }
    }
    // What this doubling is meant to cover is not known; it keeps its saturated 16-bit range.
    if (_cities > 0) {
        const int16_t last_owner = _CITIES[_cities - 1].owner_idx;
        if (last_owner >= 0 && last_owner < NUM_PLAYERS && wizard.Hostility[last_owner] == 2) {
            for (int16_t l = 0; l < _ai_all_enemy_stack_count && l < AI_CITY_SLOTS; l++) {
                Add_Saturated(_ai_all_enemy_garrison_strengths[l], _ai_all_enemy_garrison_strengths[l]);
            }
        }
    }
    // Waits until all units are in, because a walker added after the wind walker would clear the
    // flag again.
    for (int16_t k = 0; k < _ai_all_own_stack_count; k++) {
        if (_ai_all_own_stacks[k].flags & AI_STACK_WIND_WALKER) _ai_all_own_stacks[k].flags |= AI_STACK_CROSSES_WATER;
    }
    // Counted in a separate pass over all units, so the total does not depend on the stack limit
    // or on the square being on the map.
    ai_transport_count = 0;
    for (int16_t k = 0; k < _units; k++) {
        if (_UNITS[k].owner_idx == player_idx && _unit_type_table[Unit_Type_Of(k)].Transport > 0) ai_transport_count++;
    }
}

// Gives the index [plane * 60 + landmass], so plane 1 and landmass 5 make 65. Numbers out of range
// give -1, which callers must test before indexing.
static int Landmass_Slot(int wp, int landmass)
{
    return (wp >= 0 && wp < NUM_PLANES && landmass >= 0 && landmass < AI_LANDMASSES) ? wp * AI_LANDMASSES + landmass
                                                                                     : -1;
}

// Sums in 32-bit locals and writes the shared arrays only at the end, clamped. It reads the stacks
// and city values of the last survey, so player_idx has to be the wizard that survey was made for.
void AI_Landmass_Values_And_Strengths(int16_t player_idx)
{
    int32_t own_strength[NUM_PLANES * AI_LANDMASSES] = {};
    int32_t enemy_strength[NUM_PLANES * AI_LANDMASSES] = {};
    int32_t own_value[NUM_PLANES * AI_LANDMASSES] = {};
    int32_t enemy_value[NUM_PLANES * AI_LANDMASSES] = {};
    for (int16_t k = 0; k < _ai_all_own_stack_count; k++) {
        const AI_Own_Stack &s = _ai_all_own_stacks[k];
        const int slot = Landmass_Slot(s.wp, _landmasses[World_Square_Index(s.wx, s.wy, s.wp)]);
        // Divided per stack before adding, so remainders are dropped each time: two stacks of 19
        // add 2, not 3.
        if (slot >= 0) own_strength[slot] += s.strength / 10;
    }
    for (int16_t k = 0; k < _ai_all_enemy_stack_count; k++) {
        const AI_Enemy_Stack &s = _ai_all_enemy_stacks[k];
        const int slot = Landmass_Slot(s.wp, _landmasses[World_Square_Index(s.wx, s.wy, s.wp)]);
        if (slot >= 0) enemy_strength[slot] += s.strength / 10;
    }
    for (int i = 0; i < NUM_LAIRS; i++) {
        const Lair_Record &lair = _LAIRS[i];
        // Only lairs whose Intact is exactly 1 add their guards to the enemy strength.
        if (lair.Intact != 1 || lair.wx >= WORLD_WIDTH || lair.wy >= WORLD_HEIGHT) continue;
        const int slot = Landmass_Slot(lair.wp, _landmasses[World_Square_Index(lair.wx, lair.wy, lair.wp % 2)]);
        if (slot < 0) continue;
        const int16_t t1 = lair.guard1_unit_type < NUM_UNIT_TYPES ? lair.guard1_unit_type : 0;
        const int16_t t2 = lair.guard2_unit_type < NUM_UNIT_TYPES ? lair.guard2_unit_type : 0;
        // The low four bits hold the number of guards that counts. Three guards of cost 120 add 3
        // * 12 = 36.
        enemy_strength[slot] += (lair.guard1_count & 0x0F) * (_unit_type_table[t1].cost / 10);
        enemy_strength[slot] += (lair.guard2_count & 0x0F) * (_unit_type_table[t2].cost / 10);
    }
    for (int16_t j = 0; j < _cities && j < AI_CITY_SLOTS; j++) {
        const City_Record &city = _CITIES[j];
        if (city.wx >= WORLD_WIDTH || city.wy >= WORLD_HEIGHT || city.wp >= NUM_PLANES) continue;
        const int slot = Landmass_Slot(city.wp, _landmasses[World_Square_Index(city.wx, city.wy, city.wp)]);
        if (slot < 0) continue;
        own_value[slot] = _ai_all_own_city_values[j];
        enemy_value[slot] = _ai_all_enemy_city_values[j];
    }
    for (int i = 0; i < NUM_NODES; i++) {
        const Node_Record &node = _NODES[i];
        if (node.wx >= WORLD_WIDTH || node.wy >= WORLD_HEIGHT || node.wp >= NUM_PLANES) continue;
        const int slot = Landmass_Slot(node.wp, _landmasses[World_Square_Index(node.wx, node.wy, node.wp)]);
        if (slot < 0) continue;
        // A node of power 10 with _magic at 2 is worth 60. Nodes without an owner fall on the
        // enemy side, as any owner but the wizard does. The sums build on what the city loop
        // stored, so this loop has to come after it.
        const int32_t value = node.power * (_magic + 1) * 2;
        if (node.owner_idx == player_idx) {
            own_value[slot] += value;
        } else {
            enemy_value[slot] += value;
        }
    }
    for (int slot = 0; slot < NUM_PLANES * AI_LANDMASSES; slot++) {
        _ai_landmass_own_strengths[slot] = Saturate_I16(own_strength[slot]);
        _ai_landmass_own_values[slot] = Saturate_I16(own_value[slot]);
        _ai_landmass_enemy_values[slot] = Saturate_I16(enemy_value[slot]);
        const int32_t enemy = Saturate_I16(enemy_strength[slot]);
        // Despite the name this is a difference: own strength less a tenth of the own value less
        // enemy strength. A surplus must exceed 25 to count, and only the part above 25 is kept,
        // while a deficit stays whole. Strength 100, value 200 and enemy 30 leave 50, stored as
        // 25.
        int32_t ratio = (int32_t)_ai_landmass_own_strengths[slot] - _ai_landmass_own_values[slot] / 10 - enemy;
        if (ratio > 0) ratio = ratio > 25 ? ratio - 25 : 0;
        _ai_landmass_strength_ratios[slot] = Saturate_I16(ratio);
    }
}
