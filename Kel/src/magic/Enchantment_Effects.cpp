/*
 * Carries out the effects of enchantments on cities, garrisons and land. The city functions take a
 * city index and do nothing if it is not live, while Meteor Storm, Great Wasting, Armageddon and
 * the force of nature work across the world for one player. Great Wasting and Armageddon share one
 * routine that picks random squares, and differ in the test and the change they pass to it. Unit
 * damage goes through Cast_Attack_Spell_On_Enemy_Unit or Spell_Kill_Unit, and items are handed out
 * after the strikes that yield them.
 */
#include "magic/Enchantment_Effects.h"

#include <cstring>
#include <initializer_list>

#include "Geometry.h"
#include "ai/AI_Data.h"
#include "cities/City_Records.h"
#include "magic/Damage_Spells.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Counters.h"
#include "magic/Spell_Effect_Support.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/City_Record.h"
#include "world/Dispel_Rules.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Terrain_Changes.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Units_By_Square.h"

namespace {

constexpr int16_t CHAOS_RIFT_STRENGTH = 8;
constexpr int16_t CHAOS_RIFT_REPORT = spl_Chaos_Rift;
constexpr int WASTING_TRIES = 50;
constexpr int CITY_KEEP_OUT = 2;

// The rift's bolts strike the units Army_At_City lists (the first nine of the owner's units on the
// city's square and plane), listed anew after each bolt. A bolt changes no unit but the one it
// kills, and five bolts kill at most five, so the first nine left after any bolt are among the
// first fourteen before the first: one scan of the unit table serves all five.
constexpr int CHAOS_RIFT_BOLTS = 5;
constexpr int CHAOS_RIFT_CANDIDATES = ARMY_LIST_STACK_MAX + CHAOS_RIFT_BOLTS;

// The owner must match as well as the square, which is how a unit that has lost its owner drops
// out of the list.
bool Stands_In(const Unit_Record &unit, const City_Record &city)
{
    return unit.wx == city.wx && unit.wy == city.wy && unit.wp == city.wp && unit.owner_idx == city.owner_idx;
}

// Candidates come out in rising unit order, which the later comparison of the lists before and
// after the bolts relies on.
int16_t Rift_Candidates(const City_Record &city, int16_t *candidates)
{
    const int end = _units < 0 ? 0 : _units > UNIT_TABLE_CAPACITY ? UNIT_TABLE_CAPACITY : _units;
    int16_t n = 0;
    for (int u = 0; u < end && n < CHAOS_RIFT_CANDIDATES; u++)
        if (Stands_In(_UNITS[u], city)) candidates[n++] = (int16_t)u;
    return n;
}

// The first nine candidates still standing in the city, as Army_At_City would list them now.
void Rift_Targets(const City_Record &city, const int16_t *candidates, int16_t candidate_count, int16_t *count,
                  int16_t *list)
{
    int16_t n = 0;
    for (int16_t i = 0; i < candidate_count && n < ARMY_LIST_STACK_MAX; i++)
        if (Stands_In(_UNITS[candidates[i]], city)) list[n++] = candidates[i];
    *count = n;
}

// Also used after a strike, to find out whether the unit died of it.
bool Unit_Lives(int16_t unit_idx)
{
    return unit_idx >= 0 && unit_idx < _units && _UNITS[unit_idx].owner_idx >= 0 &&
           _UNITS[unit_idx].owner_idx < NUM_PLAYERS;
}

// True within CITY_KEEP_OUT of a city of the holder on the same plane, measured across the map's
// east-west seam. Cities of other players, and the holder's on the other plane, protect nothing.
bool Near_Holder_City(int16_t holder_idx, int16_t wx, int16_t wy, int16_t wp)
{
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.owner_idx == holder_idx && city.wp == wp &&
            Delta_XY_With_Wrap(wx, wy, city.wx, city.wy, WORLD_WIDTH) <= CITY_KEEP_OUT) {
            return true;
        }
    }
    return false;
}

// 4 to 6 squares, each the first of up to 50 random tries that the test accepts.
template <typename Valid, typename Change> void Strike_Random_Squares(int16_t holder_idx, Valid valid, Change change)
{
    const int squares = RANDOM(3) + 3;
    for (int s = 0; s < squares; s++) {
        // If all 50 tries fail, that square is given up, so a crowded world may see fewer strikes
        // and the loop still ends.
        for (int attempt = 0; attempt < WASTING_TRIES; attempt++) {
            // RANDOM counts from 1, so 1 is taken off to get coordinates and a plane that start at
            // 0.
            const int16_t wx = (int16_t)(RANDOM(WORLD_WIDTH) - 1);
            const int16_t wy = (int16_t)(RANDOM(WORLD_HEIGHT) - 1);
            const int16_t wp = (int16_t)(RANDOM(NUM_PLANES) - 1);
            if (Near_Holder_City(holder_idx, wx, wy, wp) || !valid(wx, wy, wp)) continue;
            change(wx, wy, wp);
            break;
        }
    }
}

}  // namespace

// Lifts the five listed curses whoever cast them, and cleans the corruption from the land around
// the city. Other enchantments stay.
void Apply_Consecration(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) return;
    City_Record &city = _CITIES[city_idx];
    for (int curse : {ce_Chaos_Rift, ce_Evil_Presence, ce_Cursed_Lands, ce_Famine, ce_Pestilence})
        city.enchantments[curse] = 0;
    Spell_For_Area(city.wx, city.wy, [&](int16_t wx, int16_t wy) { Square_Clear_Corruption(wx, wy, city.wp); });
}

void Apply_Stream_Of_Life(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) return;
    int16_t count = 0;
    int16_t list[ARMY_LIST_STACK_MAX];
    Army_At_City(city_idx, &count, list);
    for (int i = 0; i < count; i++) {
        Unit_Record &unit = _UNITS[list[i]];
        // Heals the garrison completely, except units of the death race and those turned undead.
        if (_unit_type_table[unit.type].race != rt_Death && !(unit.mutations & UM_UNDEAD)) unit.Damage = 0;
    }
}

// Fires up to five bolts at random garrison units, then damages buildings. The garrison is listed
// again after each bolt, so a dead unit is not drawn twice and an empty city stops the bolts
// early.
void Apply_Chaos_Rift(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) return;
    const City_Record &city = _CITIES[city_idx];
    const int16_t owner = city.owner_idx;
    int16_t candidates[CHAOS_RIFT_CANDIDATES];
    const int16_t candidate_count = Rift_Candidates(city, candidates);
    int16_t count = 0;
    int16_t list[ARMY_LIST_STACK_MAX];
    Rift_Targets(city, candidates, candidate_count, &count, list);
    // The first list is kept so that the human can be told which units are gone once the bolts are
    // over.
    int16_t before_count = count;
    int16_t before[ARMY_LIST_STACK_MAX];
    memcpy(before, list, sizeof before);
    int16_t item_count = 0;
    int16_t items[FOUND_ITEMS_ROOM];
    for (int bolt = 0; bolt < CHAOS_RIFT_BOLTS && count > 0; bolt++) {
        const int16_t target = list[RANDOM(count) - 1];
        // The bolt uses another spell's index with its own strength of 8, while losses are
        // reported under CHAOS_RIFT_REPORT.
        Cast_Attack_Spell_On_Enemy_Unit(target, spl_Chaos_Uncommon_1, &item_count, items, CHAOS_RIFT_STRENGTH);
        Rift_Targets(city, candidates, candidate_count, &count, list);
    }
    Spell_Hand_Out_Items(owner, city.wx, city.wy, city.wp, &item_count, items);
    if (owner == HUMAN_PLAYER_IDX && count != before_count) {
        int k = 0;
        for (int i = 0; i < before_count; i++) {
            // Both lists are in rising order, so one walk finds the missing units. With 3, 7, 9
            // before and 3, 9 after, 3 matches, 7 is reported and 9 matches.
            if (k < count && list[k] == before[i]) {
                k++;
                continue;
            }
            // The type is read from the record after the death, so this depends on the kill
            // leaving that field alone.
            Spell_Report_Unit_Killed(owner, _UNITS[before[i]].type, city_idx, CHAOS_RIFT_REPORT);
        }
    }
    int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
    Apply_Damage_To_City(city_idx, 0, 5, lost);
    Spell_Report_Buildings_Lost(city_idx, owner, lost);
}

void Apply_Gaias_Blessing(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) return;
    const City_Record &city = _CITIES[city_idx];
    const int16_t wp = city.wp;
    // Each square gets a separate roll for every condition it meets: 10 in 100 for desert and for
    // volcano, 20 in 100 for corruption. A square can be both transformed and cleansed in one
    // call.
    Spell_For_Area(city.wx, city.wy, [&](int16_t wx, int16_t wy) {
        if (Square_Is_Desert(wx, wy, wp) && RANDOM(100) <= 10) Set_Terrain_Type_Grasslands(wx, wy, wp);
        if (Square_Is_Volcano(wx, wy, wp) && RANDOM(100) <= 10) Set_Terrain_Type_Hills(wx, wy, wp);
        if (Square_Has_Corruption(wx, wy, wp) && RANDOM(100) <= 20) Square_Clear_Corruption(wx, wy, wp);
    });
}

void Apply_Nightshade_Dispel(int16_t city_idx)
{
    if (!City_Index_Live(city_idx) || spell_data_table == nullptr) return;
    City_Record &city = _CITIES[city_idx];
    const int16_t nightshade = city.enchantments[ce_Nightshade];
    for (int e = 0; e < NUM_CITY_ENCHANTMENTS; e++) {
        const int16_t value = city.enchantments[e];
        // An entry holds the caster's index plus one, and 0 means none. The city owner's own
        // enchantments are left alone: in a city of player 2, entries of 3 are skipped.
        if (value <= 0 || value == city.owner_idx + 1) continue;
        const int16_t spell = Get_Spell_For_City_Enchantment((int16_t)e);
        // An enchantment without a valid spell falls back to record 0, which keeps the table
        // access within bounds.
        const Spell_Data_Record &record = spell_data_table[spell >= 0 && spell < NUM_SPELLS ? spell : 0];
        // Turns the entry back into a player index; values beyond the player range become -1.
        const int16_t owner = value - 1 < NUM_PLAYERS ? (int16_t)(value - 1) : (int16_t)-1;
        const int16_t difficulty = Calculate_Dispel_Difficulty(record.casting_cost, owner, record.magic_realm);
        // The roll runs from 1 to 250, so a chance of 50 removes the enchantment one time in five.
        if (RANDOM(250) <= Nightshade_Chance(nightshade, difficulty)) city.enchantments[e] = 0;
    }
}

void Apply_Meteor_Storm(int16_t player_idx)
{
    g_ai_recompute_needed = 1;
    // Marks every city's garrison before anything is struck. Those units are left out of the unit
    // pass even where the city's counters fail; the storm hits only buildings there.
    static uint8_t sheltered[UNIT_TABLE_CAPACITY];
    memset(sheltered, 0, sizeof sheltered);
    static Units_By_Square by_square;
    Units_By_Square_Build(&by_square);
    for (int16_t c = 0; c < _cities; c++) {
        int16_t count = 0;
        int16_t list[ARMY_LIST_STACK_MAX];
        Army_At_City_By_Square(&by_square, c, &count, list);
        for (int i = 0; i < count; i++) sheltered[list[i]] = 1;
    }
    for (int16_t c = 0; c < _cities; c++) {
        // The player's own cities are spared, but its units in the open are not: the unit pass
        // below does not look at who owns them.
        if (_CITIES[c].owner_idx == player_idx) continue;
        if (Apply_Automatic_Spell_Counters(spl_Meteor_Storm, c, HUMAN_PLAYER_IDX, 0) == 0) continue;
        const int16_t owner = _CITIES[c].owner_idx;
        int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
        Apply_Damage_To_City(c, 0, 1, lost);
        Spell_Report_Buildings_Lost(c, owner, lost);
    }
    const int units = _units < 0 ? 0 : _units > UNIT_TABLE_CAPACITY ? UNIT_TABLE_CAPACITY : _units;
    for (int16_t u = 0; u < units; u++) {
        if (sheltered[u] || !Unit_Lives(u)) continue;
        const Unit_Record &unit = _UNITS[u];
        // Owner, type and position are copied first, because the report and the items need them
        // after the unit may be dead.
        const int16_t owner = unit.owner_idx, type = unit.type;
        const int16_t wx = unit.wx, wy = unit.wy, wp = unit.wp;
        int16_t item_count = 0;
        int16_t items[FOUND_ITEMS_ROOM];
        Cast_Attack_Spell_On_Enemy_Unit(u, spl_Call_Chaos, &item_count, items, 0);
        if (!Unit_Lives(u)) Spell_Report_Unit_Killed(owner, type, NO_CITY_REPORTED, spl_Meteor_Storm);
        Spell_Hand_Out_Items(owner, wx, wy, wp, &item_count, items);
    }
}

// Corrupts random land away from the player's cities. Squares already corrupted fail the test, so
// no strike is spent on them.
void Apply_Great_Wasting(int16_t player_idx)
{
    g_ai_recompute_needed = 1;
    Strike_Random_Squares(
        player_idx,
        [](int16_t wx, int16_t wy, int16_t wp) {
            return !Square_Is_Sailable(wx, wy, wp) && !Square_Has_Corruption(wx, wy, wp);
        },
        [](int16_t wx, int16_t wy, int16_t wp) { _map_square_flags[World_Square_Index(wx, wy, wp)] |= sf_Corruption; });
}

// Raises volcanoes in the player's name on random land, leaving out nodes, rivers, sailable
// squares and existing volcanoes.
void Apply_Armageddon(int16_t player_idx)
{
    g_ai_recompute_needed = 1;
    Strike_Random_Squares(
        player_idx,
        [](int16_t wx, int16_t wy, int16_t wp) {
            return !Square_Is_Node(wx, wy, wp) && !Square_Is_Sailable(wx, wy, wp) && !Square_Is_Volcano(wx, wy, wp) &&
                   !Square_Is_River(wx, wy, wp);
        },
        [player_idx](int16_t wx, int16_t wy, int16_t wp) {
            Set_Terrain_Type_Volcano_With_Owner(wx, wy, wp, player_idx);
        });
    // Comes after all the strikes, so that it sees the finished terrain.
    Volcano_Counts();
}

// Strikes the cities of the given player itself, not those of its rivals. Each garrison unit that
// neither flies nor is bodiless dies with a chance of 15 in 100, then the buildings take damage.
void Call_Forth_The_Force_Of_Nature(int16_t caster_idx)
{
    Magic_Natures_Wrath_Scene(caster_idx);
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.owner_idx != caster_idx) continue;
        int16_t count = 0;
        int16_t list[ARMY_LIST_STACK_MAX];
        Army_At_City(c, &count, list);
        // Started anew for each city, so the items found there are handed out on that city's own
        // square.
        int16_t item_count = 0;
        int16_t items[FOUND_ITEMS_ROOM];
        for (int i = 0; i < count; i++) {
            const Unit_Type_Record &type = _unit_type_table[_UNITS[list[i]].type];
            if ((type.Move_Flags & MV_FLYING) || (type.Abilities & UA_NONCORPOREAL)) continue;
            if (RANDOM(100) <= 15) Spell_Kill_Unit(list[i], &item_count, items);
        }
        int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
        Apply_Damage_To_City(c, 0, 5, lost);
        Spell_Report_Buildings_Lost(c, caster_idx, lost);
        Spell_Hand_Out_Items(caster_idx, city.wx, city.wy, city.wp, &item_count, items);
    }
}
