/*
 * Works out what a city may build, what a building opens up, and how much production and time a
 * product still needs. The answers rest on the city's building statuses, the race's permissions
 * and the terrain around the city. A building's first requirement is either a building index or,
 * above PRODUCT_UNIT_BASE, a terrain code, and both list builders branch on that; in the lists
 * themselves a number above that base is a unit type. Building_Allows_List and
 * City_Race_Can_Unlock_Building read the current city from _city_idx, while the other public
 * functions take theirs as an argument.
 */
#include "cities/Product_Rules.h"

#include <strings.h>

#include "cities/City_Records.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Area.h"
#include "world/Map_Square_Record.h"
#include "world/Race_Type_Table.h"
#include "world/Record_Indices.h"
#include "world/Square_Queries.h"
#include "world/Unit_Type_Record.h"

namespace {

// A pass that changes anything bars at least one more building, so the marks settle within as many
// passes as there are buildings.
constexpr int UNLOCK_PASSES = 50;

// A requirement counts as present when it names a building that stands (status 0 or 1).
bool Requirement_Present(const City_Record &city, int req)
{
    return req >= 0 && req < NUM_BUILDINGS && City_Building_Stands(city, req);
}

// An index outside the table, such as a terrain code, reads as -1, the same as a building that is
// not there, so callers may pass any requirement unchecked.
int Building_Status(const City_Record &city, int bldg_idx)
{
    return (bldg_idx >= 0 && bldg_idx < NUM_BUILDINGS) ? city.bldg_status[bldg_idx] : -1;
}

bool Unit_Type_Of_Race(int type, int race)
{
    int unit_race = _unit_type_table[type].race;
    return unit_race == race || unit_race == rt_Any;
}

// With a dozen kinds on offer the two plainest foot soldiers give way to the rest.
bool Unit_Type_Is_Plain_Infantry(int type)
{
    const char *name = _unit_type_table[type].name;
    return name != nullptr && (strcasecmp(name, "Spearmen") == 0 || strcasecmp(name, "Swordsmen") == 0);
}

// Lists unit types in table order and stops when the unit limit is reached, so a full result may
// hide further types that also qualified.
int List_Units(const City_Record &city, bool skip_plain_infantry, int16_t *list)
{
    int listed = 0;
    for (int type = NUM_HERO_TYPES; type < NUM_UNIT_TYPES && listed < PRODUCT_LIST_MAX_UNITS; type++) {
        const Unit_Type_Record &unit = _unit_type_table[type];
        if (!Unit_Type_Of_Race(type, city.race) || !Requirement_Present(city, unit.reqd_bldg_1) ||
            !Requirement_Present(city, unit.reqd_bldg_2)) {
            continue;
        }
        if (skip_plain_infantry && Unit_Type_Is_Plain_Infantry(type)) {
            continue;
        }
        list[listed++] = (int16_t)(PRODUCT_UNIT_BASE + type);
    }
    return listed;
}

}  // namespace

void Calculate_Product_Array(int16_t city_idx, int16_t *length, int16_t *producible, int16_t *unit_count, int16_t *list)
{
    *length = 0;
    *producible = 0;
    *unit_count = 0;
    if (!City_Index_Live(city_idx) || bldg_data_table == nullptr) {
        return;
    }
    City_Record &city = _CITIES[city_idx];
    int built = 0;
    for (int b = 1; b < NUM_BUILDINGS; b++) {
        if (city.bldg_status[b] != -1) {
            built++;
        }
    }
    city.bldg_cnt = (uint8_t)built;

    // The second run overwrites the list from its start. A city with exactly 12 matching types
    // also takes it, and can then end up with fewer than 12 units.
    int units = List_Units(city, false, list);
    if (units == PRODUCT_LIST_MAX_UNITS) {
        units = List_Units(city, true, list);
    }
    int total = units;
    // The shared limit of 20 can bite before the building limit: after 12 units only 8 buildings
    // fit.
    for (int16_t k = 1; k < NUM_BUILDINGS && total < PRODUCT_LIST_MAX; k++) {
        if (city.bldg_status[k] != -1 && city.bldg_status[k] != 2) {
            continue;
        }
        const Building_Data_Record &bldg = bldg_data_table[k];
        if (!Race_Can_Build(city.race, k) || !Requirement_Present(city, bldg.reqd_bldg_2)) {
            continue;
        }
        // The comparison must come first, because a terrain code is no index into the statuses and
        // Requirement_Present would reject it.
        bool first_met = bldg.reqd_bldg_1 > PRODUCT_UNIT_BASE
                             ? City_Check_Terrain_Requisite(city_idx, bldg.reqd_bldg_1) == 1
                             : Requirement_Present(city, bldg.reqd_bldg_1);
        if (first_met) {
            list[total++] = k;
        }
    }
    // Surplus buildings are cut from the end, so the lowest indices stay: 3 units and 15 buildings
    // give 18, trimmed to 15.
    if (total - units > PRODUCT_LIST_MAX_BUILDINGS) {
        total = units + PRODUCT_LIST_MAX_BUILDINGS;
    }
    *length = (int16_t)total;
    *producible = (int16_t)total;
    *unit_count = (int16_t)units;
}

int16_t City_Check_Terrain_Requisite(int16_t city_idx, int16_t terrain_code)
{
    if (!City_Index_Live(city_idx)) {
        return 0;
    }
    const City_Record &city = _CITIES[city_idx];
    if (terrain_code == TERRAIN_CODE_WATER) {
        int first_row = city.wy > 0 ? city.wy - 1 : 0;
        for (int wy = first_row; wy <= first_row + 2 && wy < WORLD_HEIGHT; wy++) {
            for (int dx = -1; dx <= 1; dx++) {
                // Adding the width before the remainder keeps the column from going negative: west
                // of column 0 is the last column.
                int wx = (city.wx + dx + WORLD_WIDTH) % WORLD_WIDTH;
                if (Square_Is_OceanLike((int16_t)wx, (int16_t)wy, city.wp)) {
                    return 1;
                }
            }
        }
        return 0;
    }
    int16_t xs[CITY_AREA_MAX_SQUARES];
    int16_t ys[CITY_AREA_MAX_SQUARES];
    // Codes other than water are matched against each square of the city's usable area, and one
    // match is enough.
    int16_t squares = Get_Useable_City_Area(city.wx, city.wy, city.wp, xs, ys);
    for (int s = 0; s < squares; s++) {
        if (Building_Terrain_Type_Prerequisite(xs[s], ys[s], city.wp) == terrain_code) {
            return 1;
        }
    }
    return 0;
}

int16_t City_Race_Can_Unlock_Building(int16_t bldg_idx, int16_t candidate)
{
    if (!City_Index_Live(_city_idx) || candidate < 0 || candidate >= NUM_BUILDINGS || bldg_data_table == nullptr) {
        return -1;
    }
    const City_Record &city = _CITIES[_city_idx];
    const Building_Data_Record &wanted = bldg_data_table[candidate];
    // Only status 1 counts here, unlike Requirement_Present, which also takes 0. A requirement
    // outside the table reads as -1, so such a candidate goes on to the race test.
    if (Building_Status(city, wanted.reqd_bldg_1) == 1 && Building_Status(city, wanted.reqd_bldg_2) == 1) {
        return -1;
    }
    // Starts from what the race may build itself, then bars whatever rests on a barred building.
    // If B needs A and C needs B, barring A bars B and then C.
    bool allowed[NUM_BUILDINGS];
    for (int b = 0; b < NUM_BUILDINGS; b++) {
        allowed[b] = Race_Can_Build(city.race, (int16_t)b) != 0;
    }
    for (int pass = 0; pass < UNLOCK_PASSES; pass++) {
        for (int b = 0; b < NUM_BUILDINGS; b++) {
            int req_1 = bldg_data_table[b].reqd_bldg_1;
            int req_2 = bldg_data_table[b].reqd_bldg_2;
            // A requirement outside the building table bars nothing here; terrain is left to the
            // callers.
            bool first_barred = req_1 >= 0 && req_1 < NUM_BUILDINGS && !allowed[req_1];
            bool second_barred = req_2 >= 0 && req_2 < NUM_BUILDINGS && !allowed[req_2];
            if (first_barred || second_barred) {
                allowed[b] = false;
            }
        }
    }
    return allowed[candidate] ? candidate : (int16_t)-1;
}

void Building_Allows_List(int16_t bldg_idx, int16_t *count, int16_t *list)
{
    *count = 0;
    if (!City_Index_Live(_city_idx) || bldg_data_table == nullptr) {
        return;
    }
    const City_Record &city = _CITIES[_city_idx];
    int listed = 0;
    for (int16_t i = 0; i < NUM_BUILDINGS; i++) {
        const Building_Data_Record &bldg = bldg_data_table[i];
        if ((bldg.reqd_bldg_1 != bldg_idx && bldg.reqd_bldg_2 != bldg_idx) || !Race_Can_Build(city.race, i)) {
            continue;
        }
        // The unlock test ignores terrain, so a building with a terrain code is judged here
        // instead: the land must suit it and its second requirement must not have status 1.
        bool unlocks = bldg.reqd_bldg_1 <= PRODUCT_UNIT_BASE
                           ? City_Race_Can_Unlock_Building(bldg_idx, i) != -1
                           : City_Check_Terrain_Requisite(_city_idx, bldg.reqd_bldg_1) == 1 &&
                                 Building_Status(city, bldg.reqd_bldg_2) != 1;
        if (unlocks) {
            list[listed++] = i;
        }
    }
    for (int type = NUM_HERO_TYPES; type < NUM_UNIT_TYPES; type++) {
        const Unit_Type_Record &unit = _unit_type_table[type];
        if (!Unit_Type_Of_Race(type, city.race) || (unit.reqd_bldg_1 != bldg_idx && unit.reqd_bldg_2 != bldg_idx)) {
            continue;
        }
        if (Building_Status(city, unit.reqd_bldg_1) != -1 || Building_Status(city, unit.reqd_bldg_2) != -1) {
            list[listed++] = (int16_t)(PRODUCT_UNIT_BASE + type);
        }
    }
    *count = (int16_t)listed;
}

// The cost call takes only a city, so the product is put into the record for its duration and the
// real one restored before any return. The stored production is then subtracted: a cost of 100
// with 130 stored gives -30, returned as 0.
int16_t City_Production_Cost(int16_t product, int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) {
        return 0;
    }
    City_Record &city = _CITIES[city_idx];
    int16_t current = city.construction;
    city.construction = product;
    int32_t missing = (int32_t)City_Current_Product_Cost(city_idx) - city.Prod_Accu;
    city.construction = current;
    if (missing < 0) {
        return 0;
    }
    // The difference is held in 32 bits and capped so that a large cost cannot turn negative in
    // the 16-bit result.
    return (int16_t)(missing > 32767 ? 32767 : missing);
}

int16_t City_N_Turns_To_Produce(int16_t cost, int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) {
        return 1;
    }
    const City_Record &city = _CITIES[city_idx];
    int production = city.production_units;
    if (production > 0) {
        // Rounds up, since a part turn takes a whole one: a cost of 61 at 20 a turn gives 80 / 20
        // = 4, while 60 gives 3. A cost of 0 still shows 1.
        int turns = cost > 0 ? (cost + production - 1) / production : 0;
        return (int16_t)(turns == 0 ? 1 : turns);
    }
    // Without production the cost argument is not used; what counts is whether the city's present
    // construction still lacks anything.
    return City_Production_Cost(city.construction, city_idx) != 0 ? PRODUCTION_TURNS_NEVER : (int16_t)1;
}
