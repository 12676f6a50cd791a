// Neutral cities: sites, races by landmass, buildings by population, and their garrisons.
#include "worldgen/Neutral_Cities.h"

#include <cstring>

#include "Geometry.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Growth.h"
#include "world/Map_Square_Record.h"
#include "world/Race_Type_Table.h"
#include "world/Unit_Type_Record.h"
#include "worldgen/Home_Cities.h"
#include "worldgen/Landmasses.h"

int16_t m_landmasses_default_race[NUM_LANDMASS_RACES];

namespace {

constexpr int16_t TERRAIN_REQUIREMENT_FIRST = 101;
constexpr int GARRISON_TYPE_FIRST = 40;
constexpr int GARRISON_TYPE_LAST = 153;

// rt_High_Men stands twice and so comes up in 2 draws of 9. Draw_Neutral_Race depends on the
// order: its draw 4 is the first of the two.
const int16_t m_duravav_races[9] = {rt_Barbarian, rt_Gnoll,     rt_Halfling, rt_High_Men, rt_High_Men,
                                    rt_Klackon,   rt_Lizardman, rt_Nomad,    rt_Orc};
const int16_t m_dudaze_races[5] = {rt_Beastmen, rt_Dark_Elf, rt_Draconian, rt_Dwarven, rt_Troll};

// Buildings a neutral city receives from these populations on.
struct Population_Building {
    int population_min;
    int population_max;
    int16_t bldg_idx;
};
// Each row is tested by itself, so a city collects all the rows its population falls in: at 7 it
// gets the five from bt_Garrison to bt_Granary.
const Population_Building m_population_buildings[] = {
    {2, 255, bt_Garrison},    {3, 255, bt_Capital_Hall}, {4, 255, bt_Builders_Lodge}, {5, 255, bt_Building_4},
    {7, 255, bt_Granary},     {8, 255, bt_Building_9},   {10, 255, bt_City_Walls},    {12, 255, bt_Training_Yard},
    {13, 255, bt_Building_6}, {14, 25, bt_Shrine},
};

// Fortresses, nodes, towers and lairs must be placed before this is asked. Fortresses and towers
// keep cities away on both planes, while cities, nodes and lairs count only on their own. The
// least distance is 5 from a fortress and 4 from the rest.
bool Neutral_Site_Is_Bad(int wx, int wy, int wp)
{
    int terrain_class = (uint16_t)_world_maps[World_Square_Index(wx, wy, wp)] % TERRAIN_TILE_SET_SIZE;
    if (terrain_class == 0 || (terrain_class >= tt_Shore_First && terrain_class <= tt_Shore_Last)) {
        return true;
    }
    int players = _num_players < NUM_FORTRESSES ? _num_players : NUM_FORTRESSES;
    for (int p = 0; p < players; p++) {
        if (Range(_FORTRESSES[p].wx, _FORTRESSES[p].wy, wx, wy) < 5) {
            return true;
        }
    }
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        const City_Record &city = _CITIES[c];
        if (city.wp == wp && Delta_XY_With_Wrap(city.wx, city.wy, wx, wy, WORLD_WIDTH) < 4) {
            return true;
        }
    }
    for (int n = 0; n < NUM_NODES; n++) {
        if (_NODES[n].wp == wp && Range(_NODES[n].wx, _NODES[n].wy, wx, wy) < 4) {
            return true;
        }
    }
    for (int t = 0; t < NUM_TOWERS; t++) {
        if (Range(_TOWERS[t].wx, _TOWERS[t].wy, wx, wy) < 4) {
            return true;
        }
    }
    for (int l = 0; l < NUM_LAIRS; l++) {
        if (_LAIRS[l].wp == wp && Range(_LAIRS[l].wx, _LAIRS[l].wy, wx, wy) < 4) {
            return true;
        }
    }
    return false;
}

int16_t Draw_Neutral_Race(int wx, int wy, int wp)
{
    int16_t race;
    if (wp == 0) {
        int draw = RANDOM(9);
        race = m_duravav_races[draw - 1];
        // Only the first of the two High Men draws turns to High Elves on forest, so the second
        // still gives High Men there.
        if (draw == 4 && Square_Is_Forest_NewGame((int16_t)wx, (int16_t)wy, (int16_t)wp)) {
            race = rt_High_Elf;
        }
    } else {
        race = m_dudaze_races[RANDOM(5) - 1];
    }
    // Three cities in four take the race of their landmass, which gives a landmass a common people
    // with some exceptions. The defaults are drawn without the forest rule, so High Elves come
    // only from a city's own draw.
    if (RANDOM(4) != 1) {
        // Landmass numbers past the table have no default race: the drawn one stands.
        int landmass = _landmasses[World_Square_Index(wx, wy, wp)];
        if (landmass >= 1 && landmass < NUM_LANDMASS_RACES) {
            race = m_landmasses_default_race[landmass];
        }
    }
    return race;
}

// A required building of a fresh neutral city is there unless it is a building that was not given;
// a terrain code (101 and up) counts as met, since no building status stands behind it.
bool Requirement_Met(const City_Record &city, int16_t required)
{
    if (required < 0 || required >= NUM_BUILDING_TYPES) {
        return true;
    }
    return city.bldg_status[required] != -1;
}

// Stricter than Requirement_Met: a code beyond the building table fails. Status 0 passes, so a
// building that a better one has replaced still supports its units.
bool Garrison_Requirement_Met(const City_Record &city, uint8_t required)
{
    if (required == 0) {
        return true;
    }
    return required < NUM_BUILDING_TYPES && (city.bldg_status[required] == 1 || city.bldg_status[required] == 0);
}

}  // namespace

void Neutral_City_Buildings(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    memset(city.bldg_status, -1, sizeof(city.bldg_status));
    // Requirement_Met refuses only -1, so this 0 lets a requirement of bt_None pass.
    city.bldg_status[bt_None] = 0;
    for (const Population_Building &entry : m_population_buildings) {
        if (city.population >= entry.population_min && city.population <= entry.population_max) {
            city.bldg_status[entry.bldg_idx] = 1;
        }
    }
    // Comes before the requirement pass, so that buildings depending on one the race cannot build
    // are dropped as well.
    for (int b = 1; b < NUM_BUILDING_TYPES; b++) {
        if (!Race_Can_Build(city.race, (int16_t)b)) {
            city.bldg_status[b] = -1;
        }
    }
    // Without the rules table the city keeps what population and race allow, with no requirements
    // checked and nothing marked as replaced.
    if (bldg_data_table == nullptr) {
        return;
    }
    // One pass in rising index: a building removed here is missing for the higher indices, while
    // lower ones have already been judged.
    for (int b = 1; b < NUM_BUILDING_TYPES; b++) {
        const Building_Data_Record &rules = bldg_data_table[b];
        if (city.bldg_status[b] != 1 || rules.reqd_bldg_1 >= TERRAIN_REQUIREMENT_FIRST) {
            continue;
        }
        if (!Requirement_Met(city, rules.reqd_bldg_1) || !Requirement_Met(city, rules.reqd_bldg_2)) {
            city.bldg_status[b] = -1;
        }
    }
    // Runs after all removals, so a building that was taken away cannot mark the one it would have
    // replaced.
    for (int b = 1; b < NUM_BUILDING_TYPES; b++) {
        int16_t replaced = bldg_data_table[b].replace_bldg;
        if (city.bldg_status[b] == 1 && replaced > 0 && replaced < NUM_BUILDING_TYPES &&
            city.bldg_status[replaced] == 1) {
            city.bldg_status[replaced] = 0;
        }
    }
}

// Later matches overwrite earlier ones, so the highest fitting type index wins. It reads race and
// building statuses from the record, so both must be set first.
int16_t Neutral_Garrison_Type(int16_t city_idx, int16_t ranged)
{
    const City_Record &city = _CITIES[city_idx];
    int16_t found = 0;
    for (int t = GARRISON_TYPE_FIRST; t <= GARRISON_TYPE_LAST; t++) {
        const Unit_Type_Record &type = _unit_type_table[t];
        if (type.race != city.race || !Garrison_Requirement_Met(city, type.reqd_bldg_1) ||
            !Garrison_Requirement_Met(city, type.reqd_bldg_2) || (type.Abilities & UA_CREATEOUTPOST) ||
            type.Construction != 0 || type.Transport != 0) {
            continue;
        }
        // Ranged types 1..99 count as ranged, -1 and values above 99 as melee. A type with 0 fits
        // neither kind.
        bool is_ranged = type.Ranged_Type >= 1 && type.Ranged_Type <= 99;
        bool is_melee = type.Ranged_Type == -1 || type.Ranged_Type > 99;
        if (ranged ? is_ranged : is_melee) {
            found = (int16_t)t;
        }
    }
    return found;
}

void Generate_Neutral_Cities(int16_t wp)
{
    // Starts at 1 because landmass 0 means the square has no number.
    for (int landmass = 1; landmass < NUM_LANDMASS_RACES; landmass++) {
        m_landmasses_default_race[landmass] = wp == 0 ? m_duravav_races[RANDOM(9) - 1] : m_dudaze_races[RANDOM(5) - 1];
    }
    // The tries are shared by all the cities of the plane, so a crowded map ends with fewer cities
    // instead of a long search.
    int tries = 0;
    for (int made = 0; made < NEUTRAL_CITIES_PER_PLANE && _cities < NUM_CITIES; made++) {
        int wx = 0;
        int wy = 0;
        bool bad = true;
        while (bad && tries < NEUTRAL_CITY_SITE_TRIES) {
            tries++;
            wx = RANDOM(54) + 3;
            wy = RANDOM(34) + 3;
            bad = Neutral_Site_Is_Bad(wx, wy, wp);
        }
        // Reaching the limit is the sign of failure, so a site that fits on the very last try is
        // given up too.
        if (tries >= NEUTRAL_CITY_SITE_TRIES) {
            break;
        }
        int16_t race = Draw_Neutral_Race(wx, wy, wp);

        // The record is filled in the first free slot, and _cities rises only at the end. The
        // helpers therefore take the index explicitly.
        int16_t city_idx = _cities;
        City_Record &city = _CITIES[city_idx];
        memset(&city, 0, sizeof(city));
        city.race = (uint8_t)race;
        city.wx = (uint8_t)wx;
        city.wy = (uint8_t)wy;
        city.wp = (uint8_t)wp;
        city.owner_idx = CITY_OWNER_NEUTRAL;
        // At difficulty 4 the bonus is (4 + 1) / 3 = 1, so the usual population is 3..6. One city
        // in five draws 2..11 instead, which can be smaller as well as larger.
        int population = RANDOM(4) + (_difficulty + 1) / 3 + 1;
        if (_difficulty > 2 && RANDOM(5) == 1) {
            population = RANDOM(10) + (_difficulty + 1) / 3;
        }
        city.population = (uint8_t)population;
        // The size class growth gives: a town of 2 or 3 people is a hamlet, not taken for an outpost.
        city.size = (uint8_t)City_Size_Class((int16_t)population);
        city.construction = -4;
        Neutral_City_Buildings(city_idx);

        // This many melee units and as many ranged ones are made: population 11 gives 2 + 2, and
        // below 4 there is no garrison. The types are chosen after Neutral_City_Buildings because
        // they depend on the buildings.
        int count = population / 4 < NEUTRAL_GARRISON_MAX ? population / 4 : NEUTRAL_GARRISON_MAX;
        int16_t melee = Neutral_Garrison_Type(city_idx, 0);
        int16_t ranged = Neutral_Garrison_Type(city_idx, 1);
        for (int k = 0; k < count; k++) {
            Create_Unit_NewGame(melee, CITY_OWNER_NEUTRAL, (int16_t)wx, (int16_t)wy, wp, city_idx);
        }
        for (int k = 0; k < count; k++) {
            // When the race and buildings allow no ranged unit, the second half of the garrison is
            // melee too.
            Create_Unit_NewGame(ranged != 0 ? ranged : melee, CITY_OWNER_NEUTRAL, (int16_t)wx, (int16_t)wy, wp,
                                city_idx);
        }
        Random_City_Name_By_Race_NewGame(race, city_idx);
        _cities++;
    }
}
