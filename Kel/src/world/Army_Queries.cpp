/*
 * Answers questions about places on the map by plain scans of the world tables: units on a square
 * or in a city, the city on a wizard's fortress or summoning square, the node on a square. Unit
 * lists fill in rising unit index and stop at a fixed limit, with the count written after the
 * scan. The outpost check works on such a list, while the remaining functions change the world by
 * exploring squares, revealing both planes or dismissing a unit. All of it reads the global tables
 * directly, so they must be allocated and filled first.
 */
#include "world/Army_Queries.h"

#include <cstddef>
#include <cstring>

#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Record_Indices.h"
#include "world/Rule_Services.h"
#include "world/Scouting.h"
#include "world/Unit_Death.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Type_Record.h"

namespace {

// Clamped to the table, so a negative or oversized _units cannot lead a scan outside _UNITS.
int Unit_Scan_End(void) { return _units < 0 ? 0 : _units > UNIT_TABLE_CAPACITY ? UNIT_TABLE_CAPACITY : _units; }

int City_Scan_End(void) { return _cities < 0 ? 0 : _cities > NUM_CITIES ? NUM_CITIES : _cities; }

bool On_Square(const Unit_Record &unit, int16_t wx, int16_t wy) { return unit.wx == wx && unit.wy == wy; }

// A unit's square, plane and owner are its first four bytes, so one word compares all four.
static_assert(offsetof(Unit_Record, wx) == 0 && offsetof(Unit_Record, wy) == 1 && offsetof(Unit_Record, wp) == 2 &&
              offsetof(Unit_Record, owner_idx) == 3);
// The bytes go in record order, so this key equals the record overload's key on either byte order.
// It serves for equality, not for sorting.
uint32_t Place_Key(uint8_t wx, uint8_t wy, uint8_t wp, int8_t owner_idx)
{
    const uint8_t bytes[4] = {wx, wy, wp, (uint8_t)owner_idx};
    uint32_t key = 0;
    std::memcpy(&key, bytes, sizeof key);
    return key;
}
uint32_t Place_Key(const Unit_Record &unit)
{
    uint32_t key = 0;
    std::memcpy(&key, &unit, sizeof key);
    return key;
}

// The lowest matching city index, or -1 when no city stands there.
int16_t City_On(int16_t wx, int16_t wy, int16_t wp)
{
    for (int c = 0; c < City_Scan_End(); c++) {
        const City_Record &city = _CITIES[c];
        if (city.wx == wx && city.wy == wy && city.wp == wp) {
            return (int16_t)c;
        }
    }
    return -1;
}

}  // namespace

// The index is not checked here: callers pass one from a scan or a list. A unit in a tower matches
// whatever plane is asked for.
bool Unit_On_Plane(int16_t unit_idx, int16_t wp)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    return unit.wp == wp || unit.in_tower == UNIT_IN_TOWER;
}

// The neutral player and an inactive fortress give -1, as does a fortress square without a city.
int16_t Player_Fortress_City(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NEUTRAL_PLAYER_IDX) {
        return -1;
    }
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    if (fortress.active != 1) {
        return -1;
    }
    return City_On(fortress.wx, fortress.wy, fortress.wp);
}

int16_t Player_Summon_City(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NEUTRAL_PLAYER_IDX) {
        return -1;
    }
    const Player_Record &player = _players[player_idx];
    return City_On(player.summon_wx, player.summon_wy, player.summon_wp);
}

// The key holds the stored plane and the owner, so a unit in a tower counts here by its own plane
// alone, unlike in the square queries that use Unit_On_Plane. A bad city index gives a count of 0.
void Army_At_City(int16_t city_idx, int16_t *count, int16_t *list)
{
    int n = 0;
    if (city_idx >= 0 && city_idx < NUM_CITIES) {
        const City_Record &city = _CITIES[city_idx];
        const uint32_t key = Place_Key(city.wx, city.wy, city.wp, city.owner_idx);
        const int end = Unit_Scan_End();
        for (int u = 0; u < end && n < ARMY_LIST_STACK_MAX; u++) {
            if (Place_Key(_UNITS[u]) == key) {
                list[n++] = (int16_t)u;
            }
        }
    }
    *count = (int16_t)n;
}

void Player_Army_At_Square(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx, int16_t *count, int16_t *list)
{
    int n = 0;
    for (int u = 0; u < Unit_Scan_End() && n < ARMY_AT_SQUARE_MAX; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx == player_idx && On_Square(unit, wx, wy) && Unit_On_Plane((int16_t)u, wp)) {
            list[n++] = (int16_t)u;
        }
    }
    *count = (int16_t)n;
}

void Enemy_Army_At_Square(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx, int16_t *count, int16_t *list)
{
    int n = 0;
    for (int u = 0; u < Unit_Scan_End() && n < ARMY_AT_SQUARE_MAX; u++) {
        const Unit_Record &unit = _UNITS[u];
        // Owner -1 marks a unit that is no longer living; without this test it would pass as an
        // enemy, since it differs from player_idx.
        if (unit.owner_idx != player_idx && unit.owner_idx != -1 && On_Square(unit, wx, wy) &&
            Unit_On_Plane((int16_t)u, wp)) {
            list[n++] = (int16_t)u;
        }
    }
    *count = (int16_t)n;
}

void Army_At_Square_2(int16_t wx, int16_t wy, int16_t wp, int16_t *count, int16_t *list)
{
    int n = 0;
    // On a fuller square the nine lowest unit indexes are kept and the rest are dropped without a
    // sign in the count.
    for (int u = 0; u < Unit_Scan_End() && n < ARMY_LIST_STACK_MAX; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx != -1 && On_Square(unit, wx, wy) && Unit_On_Plane((int16_t)u, wp)) {
            list[n++] = (int16_t)u;
        }
    }
    *count = (int16_t)n;
}

void Army_At_Square_3(int16_t wx, int16_t wy, int16_t wp, int16_t *count, int16_t *list)
{
    int n = 0;
    for (int u = 0; u < Unit_Scan_End() && n < ARMY_AT_SQUARE_MAX; u++) {
        const Unit_Record &unit = _UNITS[u];
        // The plane is compared directly, so a unit in a tower is listed on its stored plane and
        // not on the other.
        if (unit.owner_idx != -1 && On_Square(unit, wx, wy) && unit.wp == wp) {
            list[n++] = (int16_t)u;
        }
    }
    *count = (int16_t)n;
}

int16_t Get_Map_Square_Magic_Node(int16_t wx, int16_t wy, int16_t wp)
{
    for (int i = 0; i < NUM_NODES; i++) {
        const Node_Record &node = _NODES[i];
        if (node.wx == wx && node.wy == wy && node.wp == wp) {
            return (int16_t)i;
        }
    }
    return -1;
}

int16_t Unit_Action_Special_Settle(int16_t count, const int16_t *list)
{
    if (count <= 0) {
        return 0;
    }
    bool settler = false;
    for (int i = 0; i < count && !settler; i++) {
        const Unit_Record &unit = _UNITS[list[i]];
        // The ability comes from the unit's type, but an undead settler does not qualify.
        settler = (_unit_type_table[unit.type].Abilities & UA_CREATEOUTPOST) && !(unit.mutations & UM_UNDEAD);
    }
    if (!settler) {
        return 0;
    }
    const Unit_Record &first = _UNITS[list[0]];
    // The settler may be anywhere in the list, yet the square surveyed is that of the first unit;
    // a survey result of 0 allows the outpost.
    if (Rules_Map_Square_Survey(first.wx, first.wy, first.wp) != 0) {
        return 0;
    }
    // Refusals above leave the flag as it was, so the return value is what tells a caller about
    // this list.
    special_action_flag = 1;
    return 1;
}

void Dismiss_Unit(int16_t unit_idx) { Kill_Unit(unit_idx, kum_Destroyed); }

void Set_Square_Explored_Flags_Range(int16_t wx, int16_t wy, int16_t wp, int16_t radius)
{
    if (radius <= 0) {
        return;
    }
    if (radius == 1) {
        Army_Set_Square_Explored_Flags(wx, wy, wp);
        return;
    }
    // Radius 3 gives side 5: at wx 1 the columns are 59, 0, 1, 2, 3. At wy 1 the top would be -1
    // and becomes 0, so rows 0 to 4 are explored.
    const int side = 2 * radius - 1;
    int top = wy - radius + 1;
    if (top < 0) {
        top = 0;
    }
    // In C++ the remainder of a negative number is negative, hence the added width and the second
    // remainder.
    const int left = ((wx - radius + 1) % WORLD_WIDTH + WORLD_WIDTH) % WORLD_WIDTH;
    for (int y = top; y < top + side && y < WORLD_HEIGHT; y++) {
        for (int i = 0; i < side; i++) {
            int x = (left + i) % WORLD_WIDTH;
            Army_Set_Square_Explored_Flags((int16_t)x, (int16_t)y, wp);
        }
    }
}

void Cheat_Reveal(void)
{
    // The planes lie one after the other in the array, so one run covers both.
    for (int sq = 0; sq < NUM_PLANES * WORLD_SIZE; sq++) {
        _square_explored[sq] = 15;
    }
    const int players = Wizard_Count();
    for (int i = 0; i < players; i++) {
        for (int j = 0; j < players; j++) {
            _players[i].Dipl_Contacted[j] = 1;
            _players[j].Dipl_Contacted[i] = 1;
        }
    }
    if (_current_player_idx >= 0 && _current_player_idx < NUM_PLAYERS) {
        _players[_current_player_idx].Globals[ge_Natures_Awareness] = 1;
    }
    // Comes after the explored squares, contacts and global spell have been written, so the
    // refresh and redraw work from the new state.
    Update_Scouted_And_Contacted();
    Army_Reset_Map_Draw();
}

void o59p10_empty_function(void) {}
void o108p3_empty_function(void) {}
void s146p4_empty_function(void) {}
void s146p5_empty_function(void) {}
