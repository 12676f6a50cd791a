/*
 * Splits a city's food, production, gold, power and research into separate amounts, worked out
 * from its people, race, buildings, enchantments and the squares around it. A breakdown clears the
 * caller's array and leaves it at 0 for a city without people. Food, production, gold and power
 * gather their lines as int and pass them to Store, which limits them to 16 bits; research writes
 * its fixed amounts directly. The order of steps matters, since later lines are often computed
 * from earlier ones. Food and production also correct the farmer count in the city record, so
 * calling them can change game state.
 */
#include "cities/City_Resource_Breakdown.h"

#include <array>
#include <cstring>

#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Area.h"
#include "world/City_Record.h"
#include "world/Events_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Square_Queries.h"

namespace {

// x when x <= cap, else cap plus half of what lies above it.
int Over_Cap(int x, int cap) { return x <= cap ? x : cap + (x - cap) / 2; }

// Limits instead of wrapping: 40000 becomes 32767, where a plain cast would give a negative
// amount.
int16_t Sat16(int v)
{
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return (int16_t)v;
}

bool Has(const City_Record &city, int bldg) { return City_Building_Stands(city, bldg); }
bool Enchanted(const City_Record &city, int ench) { return city.enchantments[ench] > 0; }
// A null events table counts as no event lasting.
bool Event_Lasting(int word) { return events_table != nullptr && events_table->words[word] == EVENT_STATE_LASTING; }

// Writes to the record itself, so the lower count remains after the breakdown has returned.
void Clamp_Farmers(City_Record &city)
{
    if (city.farmer_count > city.population) city.farmer_count = city.population;
}

// Only the first count entries of xs and ys are filled in by the area query.
struct Area {
    int16_t count;
    int16_t xs[CITY_AREA_MAX_SQUARES];
    int16_t ys[CITY_AREA_MAX_SQUARES];
};
Area Area_Of(const City_Record &city)
{
    Area area{};
    area.count = Get_Useable_City_Area(city.wx, city.wy, city.wp, area.xs, area.ys);
    return area;
}

// Adds up query(x, y, plane) over the usable squares. Callers wrap the square functions in lambdas
// to fix their extra argument.
template <typename Query> int Area_Sum(const City_Record &city, const Area &area, Query query)
{
    int sum = 0;
    for (int i = 0; i < area.count; ++i) sum += query(area.xs[i], area.ys[i], (int16_t)city.wp);
    return sum;
}

// out needs room for RESOURCE_BREAKDOWN_LINES entries.
void Store(int16_t *out, const int *lines)
{
    for (int i = 0; i < RESOURCE_BREAKDOWN_LINES; ++i) out[i] = Sat16(lines[i]);
}

}  // namespace

void City_Food_Breakdown(int16_t city_idx, int16_t *out)
{
    std::memset(out, 0, RESOURCE_BREAKDOWN_LINES * sizeof(int16_t));
    City_Record &city = _CITIES[city_idx];
    if (city.population == 0) return;
    Clamp_Farmers(city);
    int line[RESOURCE_BREAKDOWN_LINES] = {};
    int f = city.farmer_count;
    int full_terrain = City_Food_Terrain(city_idx);
    bool gaia = Enchanted(city, ce_Gaias_Blessing);
    // City_Food_Terrain's figure is taken to hold the blessing's extra half already, so two thirds
    // gives the cap without it: 15 becomes 10.
    int terrain = gaia ? (2 * full_terrain) / 3 : full_terrain;
    bool halfling = city.race == rt_Halfling;
    bool three_each = halfling || Has(city, bt_Healers_Grove);
    // a counts the grove's third food per farmer and b does not, so a - b is the grove's own line.
    // With 6 farmers, a cap of 10 and a grove, a is 10 + 8 / 2 = 14 and b is 10 + 2 / 2 = 11: the
    // lines show 11 and 3. For halflings the two are equal.
    int a = Over_Cap(three_each ? f * 3 : f * 2, terrain);
    int b = Over_Cap(halfling ? f * 3 : f * 2, terrain);
    line[0] = b;
    line[1] = a - b;
    if (Has(city, bt_Woodcraft_Guild)) {
        line[4] = b > terrain ? 1 : 2;
        b += 2;
    }
    if (gaia) {
        b = Over_Cap(three_each ? f * 3 : f * 2, full_terrain);
        line[6] = b - line[0] - line[1];
    }
    // Taken from b before granary, market and wild game, which are not halved. The amount is
    // stored as a positive number.
    if (Enchanted(city, ce_Famine)) line[7] = b / 2;
    if (Has(city, bt_Granary)) line[2] = 2;
    if (Has(city, bt_Farm_Market)) line[3] = 3;
    line[5] = City_Food_WildGame(city_idx);
    Store(out, line);
}

void City_Production_Breakdown(int16_t city_idx, int16_t *out)
{
    std::memset(out, 0, RESOURCE_BREAKDOWN_LINES * sizeof(int16_t));
    City_Record &city = _CITIES[city_idx];
    if (city.population == 0) return;
    Clamp_Farmers(city);
    int line[RESOURCE_BREAKDOWN_LINES] = {};
    int rebels = City_Rebel_Count(city_idx);
    int f = city.farmer_count;
    int w = city.population - f - rebels;
    // Farmers and rebels together can outnumber the population; without this the workers would
    // turn negative.
    if (w < 0) w = 0;
    int rate = (city.race == rt_Dwarven || city.race == rt_Klackon) ? 6 : 4;
    // Rates are in half units: a worker gives 2 or 3, a farmer a half, and the total is rounded
    // up. 5 workers at rate 4 and 3 farmers give (20 + 3 + 1) / 2 = 12.
    int p = (w * rate + f + 1) / 2;
    line[0] = (w * rate) / 2;
    line[1] = p - line[0];
    Area area = Area_Of(city);
    int bonus =
        Area_Sum(city, area, [](int16_t x, int16_t y, int16_t wp) { return Square_Production_Bonus(x, y, wp, 0); });
    line[2] = bonus * p / 100;
    if (Enchanted(city, ce_Gaias_Blessing)) {
        int forest =
            Area_Sum(city, area, [](int16_t x, int16_t y, int16_t wp) { return Square_Production_Bonus(x, y, wp, 1); });
        line[7] = forest * p / 100 - line[2];
    }
    if (Has(city, bt_Woodcraft_Guild)) line[4] = p * 25 / 100;
    if (Has(city, bt_Sawmill)) line[3] = p * 25 / 100;
    if (Has(city, bt_Miners_Guild)) line[5] = p * 50 / 100;
    if (Has(city, bt_Machine_Works)) line[6] = p * 50 / 100;
    if (Enchanted(city, ce_Inspirations)) line[8] = line[0] + line[1];
    if (Enchanted(city, ce_Cursed_Lands)) {
        int sum = 0;
        for (int i = 0; i <= 8; ++i) sum += line[i];
        line[9] = sum / 2;
    }
    Store(out, line);
}

void City_Gold_Breakdown(int16_t city_idx, int16_t *out)
{
    std::memset(out, 0, RESOURCE_BREAKDOWN_LINES * sizeof(int16_t));
    City_Record &city = _CITIES[city_idx];
    if (city.population == 0) return;
    int line[RESOURCE_BREAKDOWN_LINES] = {};
    int16_t d = city.race == rt_Dwarven ? 1 : 0;
    int16_t m = Has(city, bt_Miners_Guild) ? 1 : 0;
    int people = city.population - City_Rebel_Count(city_idx);
    // An owner outside the player table has no tax rate, so each loyal person counts 1. Otherwise
    // the rate is in half gold: 7 people at rate 3 give 21 / 2 = 10.
    int taxes = city.owner_idx == CITY_OWNER_NEUTRAL || city.owner_idx < 0 || city.owner_idx >= NUM_PLAYERS
                    ? people
                    : people * _players[city.owner_idx].tax_rate / 2;
    line[0] = taxes;
    Area area = Area_Of(city);
    // Sums the three kinds of mine separately. It runs once without the guild for the lines shown,
    // and once with it for the base of the percentages.
    auto incomes = [&](int16_t half_again) {
        int sums[3] = {};
        for (int i = 0; i < area.count; ++i) {
            sums[0] += Square_Silver_Gold_Income(area.xs[i], area.ys[i], city.wp, half_again, d);
            sums[1] += Square_Gold_Ore_Gold_Income(area.xs[i], area.ys[i], city.wp, half_again, d);
            sums[2] += Square_Gems_Gold_Income(area.xs[i], area.ys[i], city.wp, half_again, d);
        }
        return std::array<int, 3>{sums[0], sums[1], sums[2]};
    };
    std::array<int, 3> plain = incomes(0);
    line[2] = plain[0];
    line[3] = plain[1];
    line[4] = plain[2];
    if (m) line[5] = (line[2] + line[3] + line[4]) / 2;
    std::array<int, 3> mined = incomes(m);
    int s = taxes + mined[0] + mined[1] + mined[2];
    if (d) line[0] = 2 * line[0];
    int trade = Square_Gold_Bonus(city.wx, city.wy, city.wp) + City_Road_Trade_Bonus(city_idx);
    if (city.race == rt_Nomad) trade += 50;
    // The percentage is limited to 3 per population: 10 people with 35 + 50 = 85 get only 30.
    if (trade > 3 * city.population) trade = 3 * city.population;
    line[6] = trade * s / 100;
    if (Has(city, bt_Market)) line[7] = s * 50 / 100;
    if (Has(city, bt_Counting_House)) line[8] = s * 50 / 100;
    if (Has(city, bt_Trade_Guild)) line[9] = line[0];
    if (Enchanted(city, ce_Prosperity)) {
        line[10] = line[0] + line[2] + line[3] + line[4] + line[5];
        if (d) line[10] += line[0];
    }
    if (city.construction == bt_Trade_Goods) line[1] = city.production_units / 2;
    Store(out, line);
}

void City_Power_Breakdown(int16_t city_idx, int16_t *out)
{
    std::memset(out, 0, RESOURCE_BREAKDOWN_LINES * sizeof(int16_t));
    City_Record &city = _CITIES[city_idx];
    if (city.population == 0 || Event_Lasting(ev_Mana_Short_State)) return;
    // Everything below reads the owner's player record, which a neutral city does not have.
    if (city.owner_idx < 0 || city.owner_idx >= CITY_OWNER_NEUTRAL) return;
    const Player_Record &owner = _players[city.owner_idx];
    int line[RESOURCE_BREAKDOWN_LINES] = {};
    // A percentage; holding both retorts still gives 150. Integer division then makes temple,
    // great temple and sanctum 3, 4 and 6.
    int k = (owner.retorts[rtr_Infernal_Power] || owner.retorts[rtr_Divine_Power]) ? 150 : 100;
    int r = 0;
    if (Has(city, bt_Shrine)) {
        line[2] = 1;
        r += 1;
    }
    if (Has(city, bt_Temple)) {
        line[3] = 2 * k / 100;
        r += 2;
    }
    if (Has(city, bt_Great_Temple)) {
        line[4] = 3 * k / 100;
        r += 3;
    }
    if (Has(city, bt_Sanctum)) {
        line[5] = 4 * k / 100;
        r += 4;
    }
    // r holds the unraised sum, so rounding happens once: all four buildings give 10 * 150 / 100 =
    // 15.
    if (Enchanted(city, ce_Dark_Rituals)) line[13] = r * k / 100;
    bool life = owner.spellranks[3] > 0;
    bool death = owner.spellranks[4] > 0;
    bool good_moon = Event_Lasting(ev_Good_Moon_State);
    bool bad_moon = Event_Lasting(ev_Bad_Moon_State);
    static const int religious[5] = {2, 3, 4, 5, 13};
    // Halving rounds up and comes before doubling. An owner with both life and death ranks meets
    // both conditions under one moon, so 3 becomes 2 and then 4.
    if ((death && good_moon) || (life && bad_moon))
        for (int i : religious) line[i] = (line[i] + 1) / 2;
    if ((life && good_moon) || (death && bad_moon))
        for (int i : religious) line[i] *= 2;
    if (Enchanted(city, ce_Evil_Presence) && death) line[14] = line[2] + line[3] + line[4] + line[5] + line[13];
    if (Has(city, bt_Healers_Grove)) line[6] = 3;
    if (Has(city, bt_Mage_Guild)) line[7] = 3;
    if (city.race == rt_Dark_Elf) line[1] = city.population;
    if (city.race == rt_High_Elf || city.race == rt_Beastmen || city.race == rt_Draconian)
        line[1] = city.population / 2;
    const Fortress_Record &fortress = _FORTRESSES[city.owner_idx];
    if (fortress.wx == city.wx && fortress.wy == city.wy && fortress.wp == city.wp) {
        int books = 0;
        for (int b = 0; b < 5; ++b) books += owner.spellranks[b];
        line[0] = books + (city.wp == 1 ? 5 : 0);
    }
    int16_t d = city.race == rt_Dwarven ? 1 : 0;
    int16_t m = Has(city, bt_Miners_Guild) ? 1 : 0;
    Area area = Area_Of(city);
    for (int i = 0; i < area.count; ++i) {
        int16_t x = area.xs[i], y = area.ys[i], wp = city.wp;
        line[8] += Square_Mithril_Power(x, y, wp, 0, d);
        line[9] += Square_Adamantium_Power(x, y, wp, 0, d);
        line[10] += Square_Quork_Power(x, y, wp, 0, d);
        line[11] += Square_Crysx_Power(x, y, wp, 0, d);
        line[12] += Square_Magic_Power(x, y, wp, m, d) - Square_Magic_Power(x, y, wp, 0, d);
    }
    Store(out, line);
}

void City_Research_Breakdown(int16_t city_idx, int16_t *out)
{
    std::memset(out, 0, RESOURCE_BREAKDOWN_LINES * sizeof(int16_t));
    const City_Record &city = _CITIES[city_idx];
    if (city.population == 0) return;
    if (city.owner_idx < 0 || city.owner_idx >= CITY_OWNER_NEUTRAL) return;
    if (Has(city, bt_Study_Hall)) out[0] = 2;
    if (Has(city, bt_Lore_Hall)) out[1] = 3;
    if (Has(city, bt_Academy)) out[2] = 5;
    if (Has(city, bt_Mage_Guild)) out[3] = 8;
}

int16_t City_Maintenance_List(int16_t city_idx, int16_t *out)
{
    int16_t count = 0;
    const City_Record &city = _CITIES[city_idx];
    // Index 0 is skipped. Entries of out beyond the returned count are left untouched.
    for (int b = 1; b < NUM_BUILDINGS; ++b)
        if (Has(city, b)) out[count++] = (int16_t)b;
    return count;
}
