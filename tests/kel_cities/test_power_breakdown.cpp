// The power breakdown's lines: each building's and mine's gain on its line, adding up to the power
// the city gives.
#include <numeric>
#include <vector>

#include "Cities_Fixture.h"
#include "cities/City_Resource_Breakdown.h"
#include "world/City_Economy.h"
#include "world/Map_Square_Record.h"

namespace {

class Power_Breakdown : public Cities_Test {};

// A High Men or Dwarven city away from its wizard's fortress, with no religion: its power is its
// buildings' and its mine's, one square of quork (3) in its area where a case says so.
TEST_F(Power_Breakdown, LinesAddUpToTheCitysPower)
{
    struct Case {
        const char *name;
        std::vector<int> built;
        int race;
        bool quork;
        int16_t power;
    } cases[] = {
        {"Healers' Grove", {bt_Healers_Grove}, rt_High_Men, false, 3},
        {"Weapon Forge", {bt_Weapon_Forge}, rt_High_Men, false, 0},
        {"Mage Guild", {bt_Mage_Guild}, rt_High_Men, false, 3},
        {"the three", {bt_Healers_Grove, bt_Weapon_Forge, bt_Mage_Guild}, rt_High_Men, false, 6},
        {"a mine", {}, rt_High_Men, true, 3},
        {"a mine with the Miners' Guild", {bt_Miners_Guild}, rt_High_Men, true, 4},
        {"a Dwarven mine", {}, rt_Dwarven, true, 6},
        {"a Dwarven mine with the Miners' Guild", {bt_Miners_Guild}, rt_Dwarven, true, 9},
    };
    int16_t city = Rules_City(0, 20, 20, 0, {.population = 4, .farmers = 2});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        City_Record &record = _CITIES[city];
        record.race = (uint8_t)c.race;
        for (int b = bt_Trade_Goods; b < NUM_BUILDINGS; ++b) record.bldg_status[b] = -1;
        for (int b : c.built) record.bldg_status[b] = 1;
        Set_Square(21, 20, 0, tt_Grasslands, c.quork ? ts_Quork : ts_None);
        int16_t lines[RESOURCE_BREAKDOWN_LINES] = {};
        City_Power_Breakdown(city, lines);
        EXPECT_EQ(City_Mana_Production(city), c.power);
        EXPECT_EQ(std::accumulate(lines, lines + RESOURCE_BREAKDOWN_LINES, 0), c.power);
    }
}

}  // namespace
