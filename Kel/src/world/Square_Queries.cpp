/*
 * Answers questions about single map squares: what terrain they are, what they yield, how long a
 * road takes and whether a lair stands there. Nearly all of them pass through Square_Index, which
 * wraps x and rejects bad rows and planes, and then work on the terrain class rather than the raw
 * map value. Food, production, forest and sailing come from a table built from the class ranges
 * while compiling. A few functions go on from squares to whole cities, adding up road trade,
 * finding the best weapon ore and counting nightshade. The numeric class ranges recur in several
 * functions, so a change to one group must be carried through to the others.
 */
#include "world/Square_Queries.h"

#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Area.h"
#include "world/City_Record.h"
#include "world/Map_Square_Record.h"

namespace {

// Index of a square in the per-square arrays with x wrapped at the seam, or -1 off the map.
int Square_Index(int wx, int wy, int wp)
{
    // Only x goes round the world. A row above or below the map has no neighbour on the other
    // side, and a bad plane is refused the same way.
    if (wy < 0 || wy >= WORLD_HEIGHT || wp < 0 || wp >= NUM_PLANES) {
        return -1;
    }
    if (wx < 0 || wx >= WORLD_WIDTH) {
        wx %= WORLD_WIDTH;
        // The remainder keeps the sign of wx, so -1 stays -1 and becomes WORLD_WIDTH - 1 only
        // here.
        if (wx < 0) {
            wx += WORLD_WIDTH;
        }
    }
    return World_Square_Index(wx, wy, wp);
}

// Class of the square, or -1 off the map.
int Class_At(int wx, int wy, int wp)
{
    int square = Square_Index(wx, wy, wp);
    // Callers that index the class table or use an open-ended test must rule out -1 themselves;
    // comparisons with ranges from 0 up fail for it on their own.
    return square < 0 ? -1 : Terrain_Class(_world_maps[square]);
}

uint8_t Specials_At(int wx, int wy, int wp)
{
    int square = Square_Index(wx, wy, wp);
    // A square off the map reads as one without specials, so the yield functions return 0 for it
    // with no test of their own.
    return square < 0 ? 0 : _map_square_terrain_specials[square];
}

bool In(int c, int lo, int hi) { return c >= lo && c <= hi; }

// Classes from 602 up are not included; functions that need them as land test for them separately.
bool Class_Is_Landlike(int c) { return c == 1 || c == 18 || In(c, 162, 196) || In(c, 233, 451) || In(c, 468, 472); }

bool Class_Is_River(int c) { return In(c, 185, 196) || In(c, 233, 258) || In(c, 468, 472); }

int16_t Shared_Half(int value, int wx, int wy, int wp)
{
    // Halving rounds down, so a shared square worth 1 yields nothing.
    return (int16_t)(City_Area_Square_Is_Shared((int16_t)wx, (int16_t)wy, (int16_t)wp) ? value / 2 : value);
}

// The order matters because each step rounds down. A value of 3, doubled and then raised by half,
// goes 3, 6, 9 and is 4 on a shared square; raising it by half first would give 4, then 8.
int16_t Scaled_Yield(int value, int wx, int wy, int wp, int half_again, int doubled)
{
    if (doubled) {
        value *= 2;
    }
    if (half_again) {
        value = value * 3 / 2;
    }
    return Shared_Half(value, wx, wy, wp);
}

constexpr int Class_Food(int c)
{
    // Class 0 and those above 600 give nothing and are dealt with first, so the final return of 1
    // cannot reach them.
    if (c == 0 || c > 600) return 0;
    if (c >= 162 && c <= 184) {
        switch (c) {
        case 163:
        case 171:
        case 183:
        case 184: return 1;
        case 164:
        case 165:
        case 166:
        case 167:
        case 170:
        case 174:
        case 175:
        case 176:
        case 177:
        case 178:
        case 179:
        case 181:
        case 182: return 0;
        case 168: return 4;
        case 169: return 5;
        // Left for 162, 172, 173 and 180, the plain grassland classes.
        default: return 3;
        }
    }
    if (c == 1) return 3;
    if ((c >= 185 && c <= 258) || (c >= 468 && c <= 472)) return 4;
    if ((c >= 259 && c <= 274) || (c >= 292 && c <= 451)) return 0;
    // What remains is 2 to 161, 275 to 291, 452 to 467 and 473 to 600.
    return 1;
}

constexpr bool Class_Forest(int c) { return c == 163 || c == 169 || c == 183 || c == 184; }

constexpr int Class_Production(int c)
{
    // Forests go first. Class 169 is both a forest and a node, and this line gives it 3 like the
    // others.
    if (Class_Forest(c)) return 3;
    if (c == 171 || (c >= 174 && c <= 176) || (c >= 275 && c <= 451)) return 3;
    if (c == 164 || c == 170 || (c >= 259 && c <= 274)) return 5;
    return 0;
}

constexpr bool Class_Sailable(int c)
{
    return c == 0 || (c >= 2 && c <= 161) || (c >= 197 && c <= 232) || (c >= 452 && c <= 467) || (c >= 473 && c <= 601);
}

// One entry per terrain class, so a lookup replaces the chains of range tests. The constructor can
// run at compile time, and the constexpr object below requires it to, so the table is ready before
// any start-up code runs.
struct Class_Table {
    Terrain_Class_Info info[TERRAIN_TILE_SET_SIZE];
    constexpr Class_Table() : info()
    {
        for (int c = 0; c < TERRAIN_TILE_SET_SIZE; c++) {
            info[c] = Terrain_Class_Info{(uint8_t)Class_Food(c), (uint8_t)Class_Production(c), (uint8_t)Class_Forest(c),
                                         (uint8_t)Class_Sailable(c)};
        }
    }
};
constexpr Class_Table m_class_table;

}  // namespace

// A const object at namespace scope is private to its file by default; extern makes this pointer
// visible to the others.
extern const Terrain_Class_Info *const terrain_class_info = m_class_table.info;

int16_t Square_Terrain_Class(int16_t wx, int16_t wy, int16_t wp) { return (int16_t)Class_At(wx, wy, wp); }

int16_t Square_Is_Sailable(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    // The test for a negative class must come first, as -1 would read in front of the table.
    return c >= 0 && terrain_class_info[c].sailable;
}

int16_t Square_Is_Ocean(int16_t wx, int16_t wy, int16_t wp) { return Class_At(wx, wy, wp) == tt_Ocean; }

// Takes the raw map value and finds the class itself. The limit of 602 is needed because
// Class_Is_Landlike does not claim the classes above it.
bool Terrain_Is_Shoreline(int16_t terrain)
{
    int c = Terrain_Class(terrain);
    return c < 602 && !Class_Is_Landlike(c);
}

int16_t Square_Is_Shoreline(int16_t wx, int16_t wy, int16_t wp)
{
    int square = Square_Index(wx, wy, wp);
    return square >= 0 && Terrain_Is_Shoreline(_world_maps[square]);
}

int16_t Square_Is_OceanLike(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c >= 0 && c <= 602 && !Class_Is_Landlike(c);
}

// Narrower than Square_Is_Sailable: classes 18, 50 to 97 and 197 to 216, among others, can be
// sailed but are not accepted here.
int16_t Square_Is_Embarkable(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == 0 || In(c, 2, 17) || In(c, 19, 49) || In(c, 98, 161) || In(c, 217, 232) || In(c, 473, 503);
}

int16_t Square_Is_Land(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    // The open end at 602 takes in the high classes that Class_Is_Landlike leaves out. Off the
    // map, -1 fails each part.
    return c == 1 || In(c, 162, 196) || In(c, 233, 451) || In(c, 468, 472) || c >= 602;
}

int16_t Square_Is_River(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c >= 0 && Class_Is_River(c);
}

int16_t Square_Is_Grasslands(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == 162 || c == 168 || c == 172 || c == 173 || c == 180;
}

int16_t Square_Is_Forest(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    // This test also stops squares off the map, whose class is -1, so the index used below cannot
    // be negative. An unexplored forest answers 0.
    if (!(c == 163 || c == 169 || c == 183 || c == 184)) {
        return 0;
    }
    return _square_explored[Square_Index(wx, wy, wp)] != 0;
}

int16_t Square_Is_Hills(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == tt_Hills || In(c, 275, 291);
}

int16_t Square_Is_Mountain(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    // Includes both volcano classes, 170 and 179, so a volcano is also a mountain.
    return c == 164 || c == 170 || c == 179 || In(c, 259, 274);
}

int16_t Square_Is_Volcano(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == 170 || c == 179;
}

int16_t Square_Is_Desert(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == 165 || In(c, 174, 176) || In(c, 292, 451);
}

int16_t Square_Is_Swamp(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == 166 || c == 177 || c == 178;
}

int16_t Square_Is_Tundra(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    return c == 167 || c == 181 || c == 182 || c > 602;
}

int16_t Square_Is_Node(int16_t wx, int16_t wy, int16_t wp)
{
    int c = Class_At(wx, wy, wp);
    // The terrain groups overlap: 168 is also grassland, 169 also forest and 170 also mountain and
    // volcano. Code that sorts squares into one kind must test for a node first.
    return c == 168 || c == 169 || c == 170;
}

int16_t Square_Has_Corruption(int16_t wx, int16_t wy, int16_t wp)
{
    int square = Square_Index(wx, wy, wp);
    return square >= 0 && (_map_square_flags[square] & sf_Corruption) != 0;
}

void Square_Clear_Corruption(int16_t wx, int16_t wy, int16_t wp)
{
    int square = Square_Index(wx, wy, wp);
    if (square >= 0) {
        _map_square_flags[square] &= (uint8_t)~sf_Corruption;
    }
}

Square_Facts Square_Facts_At(int16_t wx, int16_t wy, int16_t wp)
{
    int square = Square_Index(wx, wy, wp);
    if (square < 0) {
        return Square_Facts{-1, 0, 0};
    }
    // Recovers the wrapped column from the index, since wx itself may lie beyond the seam. The bit
    // number below needs a column on the map.
    int x = square % WORLD_WIDTH;
    int bit = wy * WORLD_WIDTH + x;
    const uint8_t *shared_bits = city_area_shared_bits + wp * CITY_AREA_BITS_PLANE_BYTES;
    // Without the shared-area array, every square counts as not shared.
    uint8_t shared = city_area_shared_bits != nullptr && (shared_bits[bit >> 3] & (1u << (bit & 7))) ? 1 : 0;
    return Square_Facts{Terrain_Class(_world_maps[square]), _map_square_terrain_specials[square], shared};
}

static int16_t Gold_Of(uint8_t specials, uint8_t only)
{
    // An only of 0 accepts whatever is there; otherwise the square must hold exactly that mineral.
    // The whole byte is compared, so a mineral together with another special gives no gold.
    if (only != 0 && specials != only) {
        return 0;
    }
    switch (specials) {
    case ts_Gems: return 5;
    case ts_Gold: return 3;
    case ts_Silver: return 2;
    default: return 0;
    }
}

int16_t Square_Food_x2(int16_t wx, int16_t wy, int16_t wp) { return Square_Facts_Food_x2(Square_Facts_At(wx, wy, wp)); }

int16_t Square_Production_Bonus(int16_t wx, int16_t wy, int16_t wp, int16_t forest_flag)
{
    return Square_Facts_Production_Bonus(Square_Facts_At(wx, wy, wp), forest_flag);
}

int16_t Square_Gold_Income(int16_t wx, int16_t wy, int16_t wp, int16_t half_again, int16_t doubled)
{
    return Square_Facts_Gold_Income(Square_Facts_At(wx, wy, wp), half_again, doubled);
}

int16_t Square_Silver_Gold_Income(int16_t wx, int16_t wy, int16_t wp, int16_t half_again, int16_t doubled)
{
    // Silver is worth 2: doubled and raised by half it becomes 4, then 6, and 3 on a shared
    // square.
    return Scaled_Yield(Gold_Of(Specials_At(wx, wy, wp), ts_Silver), wx, wy, wp, half_again, doubled);
}

int16_t Square_Gold_Ore_Gold_Income(int16_t wx, int16_t wy, int16_t wp, int16_t half_again, int16_t doubled)
{
    return Scaled_Yield(Gold_Of(Specials_At(wx, wy, wp), ts_Gold), wx, wy, wp, half_again, doubled);
}

int16_t Square_Gems_Gold_Income(int16_t wx, int16_t wy, int16_t wp, int16_t half_again, int16_t doubled)
{
    return Scaled_Yield(Gold_Of(Specials_At(wx, wy, wp), ts_Gems), wx, wy, wp, half_again, doubled);
}

int16_t Square_Magic_Power(int16_t wx, int16_t wy, int16_t wp, int16_t half_again, int16_t doubled)
{
    return Square_Facts_Magic_Power(Square_Facts_At(wx, wy, wp), half_again, doubled);
}

// The half-again step is fixed at 0, so only doubling and sharing change the power of a mineral.
// That is why the four functions below ignore their fourth argument.
static int16_t Mineral_Power(int wx, int wy, int wp, uint8_t mineral, int power, int doubled)
{
    if (Specials_At(wx, wy, wp) != mineral) {
        return 0;
    }
    return Scaled_Yield(power, wx, wy, wp, 0, doubled);
}

int16_t Square_Mithril_Power(int16_t wx, int16_t wy, int16_t wp, int16_t, int16_t doubled)
{
    return Mineral_Power(wx, wy, wp, ts_Mithril, 1, doubled);
}
int16_t Square_Adamantium_Power(int16_t wx, int16_t wy, int16_t wp, int16_t, int16_t doubled)
{
    return Mineral_Power(wx, wy, wp, ts_Adamantium, 2, doubled);
}
int16_t Square_Quork_Power(int16_t wx, int16_t wy, int16_t wp, int16_t, int16_t doubled)
{
    return Mineral_Power(wx, wy, wp, ts_Quork, 3, doubled);
}
int16_t Square_Crysx_Power(int16_t wx, int16_t wy, int16_t wp, int16_t, int16_t doubled)
{
    return Mineral_Power(wx, wy, wp, ts_Crysx, 5, doubled);
}

int16_t Square_Has_Mithril(int16_t wx, int16_t wy, int16_t wp) { return Specials_At(wx, wy, wp) == ts_Mithril; }
int16_t Square_Has_Adamantium(int16_t wx, int16_t wy, int16_t wp) { return Specials_At(wx, wy, wp) == ts_Adamantium; }

int16_t Square_Unit_Cost_Reduction(int16_t wx, int16_t wy, int16_t wp, int16_t coal_flag, int16_t doubled)
{
    return Square_Facts_Unit_Cost_Reduction(Square_Facts_At(wx, wy, wp), coal_flag, doubled);
}

int16_t Square_Gold_Bonus(int16_t wx, int16_t wy, int16_t wp)
{
    int river = Square_Is_River(wx, wy, wp);
    int shore = 0;
    for (int dy = -1; dy <= 1 && !shore; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            // The centre is left out, so a square needs a sailable neighbour to count as shore.
            // Columns past the seam need no care here, as the query wraps them.
            if ((dx != 0 || dy != 0) && wy + dy >= 0 && wy + dy < WORLD_HEIGHT &&
                Square_Is_Sailable((int16_t)(wx + dx), (int16_t)(wy + dy), wp)) {
                shore = 1;
                break;
            }
        }
    }
    if (river && shore) {
        return 30;
    }
    return river ? 20 : shore ? 10 : 0;
}

int16_t City_Road_Trade_Bonus(int16_t city_idx)
{
    if (city_idx < 0 || city_idx >= NUM_CITIES) {
        return 0;
    }
    const City_Record &city = _CITIES[city_idx];
    int32_t bonus = 0;
    for (int other = 0; other < _cities && other < NUM_CITIES; other++) {
        if (city.road_connections[other / 8] == 0) {
            // Moves to the last city of this byte, and the loop's own step then reaches the next
            // byte: from 8 to 15, then 16.
            other |= 7;  // no connection in this byte
            continue;
        }
        if (other == city_idx || !(city.road_connections[other / 8] & (1u << (other % 8)))) {
            continue;
        }
        const City_Record &c = _CITIES[other];
        // A connected city of the same race brings half as much as one of another race.
        bonus += (c.race == city.race) ? c.population / 2 : c.population;
    }
    // With population 5 the limit is 15. A city of the same race with 10 and another race's city
    // with 12 bring 5 + 12 = 17, which is cut to 15.
    int32_t cap = 3 * city.population;
    return (int16_t)(bonus > cap ? cap : bonus);
}

// Gives 0 without a Weapon Forge, 1 with one, 2 if mithril lies in the usable area and 3 for
// adamantium. Ore without the forge counts for nothing.
int16_t City_Best_Weapon(int16_t city_idx)
{
    if (city_idx < 0 || city_idx >= NUM_CITIES) {
        return 0;
    }
    const City_Record &city = _CITIES[city_idx];
    if (!City_Building_Stands(city, bt_Weapon_Forge)) {
        return 0;
    }
    int16_t xs[CITY_AREA_MAX_SQUARES];
    int16_t ys[CITY_AREA_MAX_SQUARES];
    int count = Get_Useable_City_Area(city.wx, city.wy, city.wp, xs, ys);
    int best = 1;
    for (int i = 0; i < count; i++) {
        uint8_t specials = Specials_At(xs[i], ys[i], city.wp);
        if (specials == ts_Adamantium) {
            // Nothing ranks above 3, so the search can end here, while mithril has to go on
            // looking.
            return 3;
        }
        if (specials == ts_Mithril) {
            best = 2;
        }
    }
    return (int16_t)best;
}

void All_City_Nightshade_Count(void)
{
    static const int nightshade_buildings[] = {bt_Healers_Grove, bt_Lore_Hall,    bt_Seers_Tower,
                                               bt_Weapon_Forge,  bt_Mage_Guild,   bt_Shrine,
                                               bt_Temple,        bt_Great_Temple, bt_Sanctum};
    for (int city_idx = 0; city_idx < _cities && city_idx < NUM_CITIES; city_idx++) {
        City_Record &city = _CITIES[city_idx];
        if (city.population == 0) {
            continue;
        }
        bool any = false;
        for (int b : nightshade_buildings) {
            any = any || city.bldg_status[b] != -1;
        }
        // A city with none of these buildings is passed over, and its stored count is left as it
        // was.
        if (!any) {
            continue;
        }
        int16_t xs[CITY_AREA_MAX_SQUARES];
        int16_t ys[CITY_AREA_MAX_SQUARES];
        int count = Get_Useable_City_Area(city.wx, city.wy, city.wp, xs, ys);
        int nightshade = 0;
        for (int i = 0; i < count; i++) {
            nightshade += (Specials_At(xs[i], ys[i], city.wp) & ts_Nightshade) ? 1 : 0;
        }
        // Holds a number of squares, not just a yes or no. It is written even when it is 0, which
        // clears an earlier count.
        city.enchantments[ce_Nightshade] = (uint8_t)nightshade;
    }
}

// Gathers several classes under one value each, and returns the raw map value, not the class, for
// all others. Water is tested first; off the map the result is 0.
int16_t Building_Terrain_Type_Prerequisite(int16_t wx, int16_t wy, int16_t wp)
{
    if (Square_Is_OceanLike(wx, wy, wp)) {
        return 110;
    }
    int c = Class_At(wx, wy, wp);
    if (c == 1 || c == 162 || c == 172 || c == 173 || c == 180) {
        return 104;
    }
    if (c == 163 || c == 169 || c == 183 || c == 184) {
        return 101;
    }
    if (c == 171 || In(c, 275, 291)) {
        return 200;
    }
    int square = Square_Index(wx, wy, wp);
    return square < 0 ? 0 : _world_maps[square];
}

// 0 means a road is already there, and -1 means none can be built or the square is off the map, so
// callers must tell the two apart from a real number of turns. Single classes are settled by the
// switch, the wide ranges after it: class 260 takes 8 turns, 280 takes 6 and 300 takes 4.
int16_t Turns_To_Build_Road(int16_t wx, int16_t wy, int16_t wp)
{
    int square = Square_Index(wx, wy, wp);
    if (square < 0) {
        return -1;
    }
    if (_map_square_flags[square] & sf_Road) {
        return 0;
    }
    int c = Terrain_Class(_world_maps[square]);
    switch (c) {
    case 1: return 2;
    case 162:
    case 172:
    case 173:
    case 180: return 3;
    case 165:
    case 168:
    case 174:
    case 175:
    case 176: return 4;
    case 169:
    case 170: return 5;
    case 163:
    case 167:
    case 171:
    case 181:
    case 182:
    case 183:
    case 184: return 6;
    case 164:
    case 166:
    case 177:
    case 178:
    case 179: return 8;
    default: break;
    }
    if (Class_Is_River(c)) {
        return 5;
    }
    if (In(c, 259, 274)) {
        return 8;
    }
    if (In(c, 275, 291)) {
        return 6;
    }
    if (In(c, 292, 451)) {
        return 4;
    }
    if (c >= 602) {
        return 6;
    }
    return -1;
}

// Index 0 is a valid lair, so the result must be compared with -1 and not used as a truth value.
// Lairs whose Intact is not 1 are passed over, and x is not wrapped here.
int16_t Square_Has_Lair(int16_t wx, int16_t wy, int16_t wp)
{
    for (int i = 0; i < NUM_LAIRS; i++) {
        const Lair_Record &lair = _LAIRS[i];
        if (lair.wx == wx && lair.wy == wy && lair.wp == wp && lair.Intact == 1) {
            return (int16_t)i;
        }
    }
    return -1;
}
