/*
 * Rebuilds, plane by plane, the bit maps of squares the current player sees, and records contact
 * with the wizards whose cities or units stand on them. Update_Plane clears the map, marks
 * explored squares around the player's own units and cities, and only then looks for others, so
 * contact depends on the finished map. One global enchantment cuts this short by marking
 * everything explored. Contacts are added here but not taken back.
 */
#include "world/Scouting.h"
#include "world/Record_Indices.h"

#include <cstring>

#include "Memory_Util.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Building_Data_Record.h"
#include "world/Movement_Modes.h"

namespace {

constexpr int SCOUTED_MAP_BYTES = WORLD_SIZE / 8;  // 300
constexpr int CITY_SCOUTING_RANGE = 2;
constexpr int CITY_SCOUTING_RANGE_CITY_WALLS = 3;
constexpr int CITY_SCOUTING_RANGE_NATURES_EYE = 5;
constexpr int CITY_SCOUTING_RANGE_SEERS_TOWER = 4;
constexpr int UNIT_SCOUTING_RANGE_AIRBORNE = 2;

uint8_t *Scouted_Map(int16_t wp) { return wp == 0 ? square_scouted_p0 : square_scouted_p1; }

bool On_Map(int16_t wx, int16_t wy, int16_t wp)
{
    return wx >= 0 && wx < WORLD_WIDTH && wy >= 0 && wy < WORLD_HEIGHT && wp >= 0 && wp < NUM_PLANES;
}

// Flight or wind walking, innate or from an item, lifts the range to at least 2 and rules out the
// patrol bonus: on patrol, sight 1 becomes 2 both on foot and in the air, while sight 3 becomes 4
// on foot and stays 3 in the air.
int16_t Unit_Scouting_Range(int16_t unit_idx)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    int range = unit.Sight_Range;
    if (Unit_Has_AirTravel(unit_idx) || Unit_Has_WindWalking(unit_idx) || Unit_Has_WindWalkingItem(unit_idx) ||
        Unit_Has_AirTravel_Item(unit_idx)) {
        if (range < UNIT_SCOUTING_RANGE_AIRBORNE) {
            range = UNIT_SCOUTING_RANGE_AIRBORNE;
        }
    } else if (unit.Status == us_Patrol) {
        range++;
    }
    return (int16_t)range;
}

int16_t City_Scouting_Range(const City_Record &city)
{
    int16_t range = CITY_SCOUTING_RANGE;
    if (city.bldg_status[bt_City_Walls] != -1) range = CITY_SCOUTING_RANGE_CITY_WALLS;
    if (city.enchantments[ce_Natures_Eye] != 0) range = CITY_SCOUTING_RANGE_NATURES_EYE;
    if (city.bldg_status[bt_Seers_Tower] != -1) range = CITY_SCOUTING_RANGE_SEERS_TOWER;
    return range;
}

void Update_Plane(int16_t wp)
{
    Clear_Square_Scouted_Flags(wp);
    const int16_t me = _current_player_idx;
    const int players = Wizard_Count();
    // Nature's Awareness replaces the search by units and cities: everything explored is seen and
    // every wizard in play is contacted, even one with nothing in view.
    if (Player_Index_Valid(me) && _players[me].Globals[ge_Natures_Awareness] != 0) {
        for (int16_t y = 0; y < WORLD_HEIGHT; y++) {
            for (int16_t x = 0; x < WORLD_WIDTH; x++) {
                if (Check_Square_Explored(x, y, wp)) Set_Square_Scouted(x, y, wp);
            }
        }
        for (int j = 0; j < players; j++) {
            Set_Players_Contacted(me, (int16_t)j);
        }
        return;
    }
    const int units = _units < 0 ? 0 : _units > UNIT_TABLE_CAPACITY ? UNIT_TABLE_CAPACITY : _units;
    for (int u = 0; u < units; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx == me && Unit_On_Plane((int16_t)u, wp)) {
            Set_Square_Scouted_Flags(unit.wx, unit.wy, wp, Unit_Scouting_Range((int16_t)u));
        }
    }
    const int cities = _cities < 0 ? 0 : _cities > NUM_CITIES ? NUM_CITIES : _cities;
    for (int c = 0; c < cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.owner_idx == me && city.wp == wp) {
            Set_Square_Scouted_Flags(city.wx, city.wy, wp, City_Scouting_Range(city));
        }
    }
    for (int c = 0; c < cities; c++) {
        const City_Record &city = _CITIES[c];
        // Neutral cities bring no contact; the upper bound on the owner also keeps out numbers
        // past the neutral player's.
        if (city.owner_idx != me && city.owner_idx != NEUTRAL_PLAYER_IDX && city.wp == wp &&
            Check_Square_Scouted(city.wx, city.wy, wp) && city.owner_idx < NEUTRAL_PLAYER_IDX) {
            Set_Players_Contacted(me, city.owner_idx);
        }
    }
    // Passes every unit, the player's own included; Contact_Other_Player turns away those that
    // make no contact.
    for (int u = 0; u < units; u++) {
        Contact_Other_Player((int16_t)u, wp);
    }
}

}  // namespace

void Set_Players_Contacted(int16_t player_a, int16_t player_b)
{
    if (!Player_Index_Valid(player_a) || !Player_Index_Valid(player_b)) {
        return;
    }
    _players[player_a].Dipl_Contacted[player_b] = 1;
    _players[player_b].Dipl_Contacted[player_a] = 1;
}

void Clear_Square_Scouted_Flags(int16_t wp) { memset(Scouted_Map(wp), 0, SCOUTED_MAP_BYTES); }

int16_t Check_Square_Explored(int16_t wx, int16_t wy, int16_t wp)
{
    if (!On_Map(wx, wy, wp)) {
        return 0;
    }
    return _square_explored[World_Square_Index(wx, wy, wp)] != 0 ? 1 : 0;
}

// Both tests are needed, as Set_Square_Scouted marks a square without asking whether it is
// explored.
int16_t Check_Square_Scouted(int16_t wx, int16_t wy, int16_t wp)
{
    if (!On_Map(wx, wy, wp)) {
        return 0;
    }
    return Test_Bit_Field((int16_t)(wy * WORLD_WIDTH + wx), Scouted_Map(wp)) && Check_Square_Explored(wx, wy, wp) ? 1
                                                                                                                  : 0;
}

void Set_Square_Scouted(int16_t wx, int16_t wy, int16_t wp)
{
    if (!On_Map(wx, wy, wp)) {
        return;
    }
    // The bit number is row times width plus column: column 5 of row 2 is bit 125.
    Set_Bit_Field((int16_t)(wy * WORLD_WIDTH + wx), Scouted_Map(wp));
}

// A range of 0 or less scouts nothing, not even the square itself; range 1 covers 3 by 3.
void Set_Square_Scouted_Flags(int16_t wx, int16_t wy, int16_t wp, int16_t range)
{
    if (range <= 0 || wp < 0 || wp >= NUM_PLANES) {
        return;
    }
    const int side = 2 * range + 1;
    // Near the top edge the block slides down instead of shrinking: wy 1 with range 2 covers rows
    // 0 to 4. At the bottom it is cut off: wy 39 covers rows 37 to 39.
    int top = wy - range;
    if (top < 0) {
        top = 0;
    }
    // The remainder can be negative in C++, hence the second wrap: wx 1 with range 2 gives -1,
    // then 59.
    const int left = ((wx - range) % WORLD_WIDTH + WORLD_WIDTH) % WORLD_WIDTH;
    for (int y = top; y < top + side && y < WORLD_HEIGHT; y++) {
        for (int i = 0; i < side; i++) {
            const int16_t x = (int16_t)((left + i) % WORLD_WIDTH);
            if (Check_Square_Explored(x, (int16_t)y, wp)) Set_Square_Scouted(x, (int16_t)y, wp);
        }
    }
}

void Update_Scouted_And_Contacted(void)
{
    Update_Plane(0);
    Update_Plane(1);
}

void Contact_Other_Player(int16_t unit_idx, int16_t wp)
{
    if (unit_idx < 0 || unit_idx >= UNIT_TABLE_CAPACITY) {
        return;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    const int16_t owner = unit.owner_idx;
    if (owner == _current_player_idx || owner == -1 || owner == NEUTRAL_PLAYER_IDX || !Player_Index_Valid(owner)) {
        return;
    }
    // An invisible unit makes no contact even on a scouted square.
    if (!Unit_On_Plane(unit_idx, wp) || (unit.enchantments & UE_INVISIBILITY)) {
        return;
    }
    if (!Check_Square_Scouted(unit.wx, unit.wy, wp)) {
        return;
    }
    Set_Players_Contacted(_current_player_idx, owner);
}
