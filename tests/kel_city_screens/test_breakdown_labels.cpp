// The breakdown labels of the stand-in installation, read from its LISTDAT archive as the pop-up
// reads them, each against what its line counts. Each case sets the city up, adds one cause (a
// building, a city enchantment, a mineral in the city's area, farmers, a race, taxes) and finds the
// one line that the cause brings into the breakdown; that line's label names the cause: a building
// its name in the installation's BUILDDAT, a city enchantment its name on the city screen. A label
// whose line no cause brings is blank.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "City_Screens_Fixture.h"
#include "LBX_Load.h"
#include "cities/screens/City_Enchantment_List.h"
#include "cities/screens/Resource_Breakdown.h"
#include "world/Map_Feature_Records.h"

namespace {

// The values index two tables: breakdown_kind_names and, times RESOURCE_BREAKDOWN_LINES, the label
// records in LISTDAT. A new kind must therefore go in at the same place in the enum, the names and
// the archive.
enum Breakdown_Kind { bk_Food, bk_Production, bk_Gold, bk_Power, bk_Research, BREAKDOWN_KINDS };
const char *const breakdown_kind_names[BREAKDOWN_KINDS] = {"food", "production", "gold", "power", "research"};
// Each kind owns a full block of RESOURCE_BREAKDOWN_LINES records, whether or not all its lines
// are used, so a record's place follows from kind and line alone.
constexpr int LABEL_RECORDS = BREAKDOWN_KINDS * RESOURCE_BREAKDOWN_LINES;
// The last food label runs past a label's room on purpose, to try the reader's cut; no line uses it.
constexpr int OVERLONG_LABEL = RESOURCE_BREAKDOWN_LINES - 1;

// A square of the city's area beside its centre, where a case puts a mineral or wild game.
constexpr int16_t SPECIAL_X = 21, SPECIAL_Y = 20;

// Supplies a city in which as few breakdown lines as possible count anything, and one call that
// reaches the five breakdown functions by kind.
class Breakdown_Labels_Test : public City_Screens_Test {
protected:
    // High Men, 8 people, no farmers, no building, no enchantment, no tax, a wizard without books
    // whose fortress stands elsewhere; ten grassland squares in the area and nothing under them.
    void Plain_City()
    {
        City_Record &city = City();
        // Entry 0 is skipped and keeps the 0 that SetUp gave it; the others become -1, the status
        // of a building that is not there. The cases write 1 for one that stands.
        std::memset(city.bldg_status + 1, -1, NUM_BUILDINGS - 1);
        std::memset(city.enchantments, 0, sizeof city.enchantments);
        city.race = rt_High_Men;
        city.population = 8;
        city.farmer_count = 0;
        city.construction = bt_Housing;
        city.production_units = 0;
        Player_Record &owner = _players[city.owner_idx];
        owner.tax_rate = 0;
        for (int16_t &books : owner.spellranks) books = 0;
        _FORTRESSES[city.owner_idx] = Fortress_Record{};
        // The city is on plane 0, so a fortress on plane 1 can't share its square. The Fortress
        // case moves it there, and this puts it back for the cases that follow.
        _FORTRESSES[city.owner_idx].wp = 1;
        // Restores the tiles as well, since an earlier case may have turned the area to forest:
        // the first ten squares become grassland, the rest desert.
        Set_Area(10, 0);
        for (int i = 0; i < NUM_PLANES * WORLD_SIZE; ++i) _map_square_terrain_specials[i] = 0;
        // Set_Area deals out tiles in the order the area lists its squares, so this square is set
        // on its own to be grassland wherever it falls in that order.
        _world_maps[World_Square_Index(SPECIAL_X, SPECIAL_Y, 0)] = tt_Grasslands;
    }
    static void Breakdown(int kind, int16_t *lines)
    {
        // City 0 is the fixture's only city. Research has no case of its own and is reached
        // through the default, so a new kind without a case would be read as research.
        switch (kind) {
        case bk_Food: City_Food_Breakdown(0, lines); break;
        case bk_Production: City_Production_Breakdown(0, lines); break;
        case bk_Gold: City_Gold_Breakdown(0, lines); break;
        case bk_Power: City_Power_Breakdown(0, lines); break;
        default: City_Research_Breakdown(0, lines); break;
        }
    }
};

// What a label names: a building, a city enchantment or words of its own.
struct Named {
    // The id fields start at -1 because 0 could be a real index. name_of tries the building first,
    // then the enchantment, and reads words only when both are negative, so words must be set in
    // that case.
    int building = -1;
    int enchantment = -1;
    const char *words = nullptr;
};
Named Building(int b) { return {.building = b}; }
Named Enchantment(int e) { return {.enchantment = e}; }
Named Words(const char *words) { return {.words = words}; }

// Runs the breakdown before and after each cause, takes the lines that went from zero to
// something, and compares that line's label with the cause's name. Afterwards it checks that the
// labels no case claimed are blank.
TEST_F(Breakdown_Labels_Test, EveryLabelNamesWhatItsLineCounts)
{
    std::vector<uint8_t> records((size_t)LABEL_RECORDS * RESOURCE_LABEL_RECORD_SIZE);
    LBX_Load_Data_Static("LISTDAT", 0, records.data(), 0, LABEL_RECORDS, RESOURCE_LABEL_RECORD_SIZE);
    auto label = [&](int kind, int line) {
        char text[RESOURCE_LABEL_SIZE];
        Resource_Label_From_Record(
            &records[(size_t)(kind * RESOURCE_BREAKDOWN_LINES + line) * RESOURCE_LABEL_RECORD_SIZE], text);
        return std::string(text);
    };
    std::vector<uint8_t> buildings((size_t)NUM_BUILDINGS * BUILDING_DATA_RECORD_SIZE);
    LBX_Load_Data_Static("BUILDDAT", 0, buildings.data(), 0, NUM_BUILDINGS, BUILDING_DATA_RECORD_SIZE);
    auto name_of = [&](const Named &named) {
        if (named.building >= 0) {
            const char *name = (const char *)&buildings[(size_t)named.building * BUILDING_DATA_RECORD_SIZE];
            // The length is bounded by the field's size, so a name that fills the field without a
            // closing zero doesn't run on into the rest of the record.
            return std::string(name, strnlen(name, sizeof(Building_Data_Record::name)));
        }
        if (named.enchantment >= 0) return std::string(_city_enchantment_names[named.enchantment]);
        return std::string(named.words);
    };

    using Change = std::function<void()>;
    const Change nothing = [] {};
    // These helpers only build a change; nothing touches the city until the case runs it. The
    // inner lambdas copy the argument, because the helper's own parameter is gone by then.
    auto build = [&](int b) -> Change { return [this, b] { City().bldg_status[b] = 1; }; };
    auto enchant = [&](int e) -> Change { return [this, e] { City().enchantments[e] = 1; }; };
    auto farmers = [&](int n) -> Change { return [this, n] { City().farmer_count = (uint8_t)n; }; };
    auto race = [&](int r) -> Change { return [this, r] { City().race = (uint8_t)r; }; };
    auto taxes = [&]() -> Change { return [] { _players[0].tax_rate = 2; }; };
    auto special = [&](uint8_t s) -> Change {
        return [s] { _map_square_terrain_specials[World_Square_Index(SPECIAL_X, SPECIAL_Y, 0)] = s; };
    };
    auto forests = [&]() -> Change { return [this] { Set_Area(0, 10); }; };
    // Runs the two changes in the order given, so a case can have two conditions in place before
    // its first breakdown is taken.
    auto both = [](Change first, Change second) -> Change {
        return [first = std::move(first), second = std::move(second)] {
            first();
            second();
        };
    };

    // The state in given is set before the first breakdown and the change in cause after it, so
    // lines that given brings are already non-zero and are not put down to the cause.
    struct Case {
        int kind;
        int line;
        Named named;
        Change given;
        Change cause;
    };
    // Most rows need no given. Where one stands, it supplies what the cause acts on: Market needs
    // taxes to raise, for example. The Workers row goes from 8 farmers to 2, since 8 farmers among
    // 8 people leave no workers.
    const Case cases[] = {
        {bk_Food, 0, Words("Farmers"), nothing, farmers(2)},
        {bk_Food, 1, Building(bt_Healers_Grove), farmers(2), build(bt_Healers_Grove)},
        {bk_Food, 2, Building(bt_Granary), nothing, build(bt_Granary)},
        {bk_Food, 3, Building(bt_Farm_Market), nothing, build(bt_Farm_Market)},
        {bk_Food, 4, Building(bt_Woodcraft_Guild), farmers(2), build(bt_Woodcraft_Guild)},
        {bk_Food, 5, Words("Wild Game"), nothing, special(ts_Wild_Game)},
        // Seven farmers growing more than the land gives (10), whose cap the blessing raises by half.
        {bk_Food, 6, Enchantment(ce_Gaias_Blessing), both(farmers(7), [this] { Set_Area(6, 2); }),
         enchant(ce_Gaias_Blessing)},
        {bk_Food, 7, Enchantment(ce_Famine), farmers(2), enchant(ce_Famine)},

        {bk_Production, 0, Words("Workers"), farmers(8), farmers(2)},
        {bk_Production, 1, Words("Farmers"), nothing, farmers(2)},
        {bk_Production, 2, Words("Terrain"), nothing, forests()},
        {bk_Production, 3, Building(bt_Sawmill), nothing, build(bt_Sawmill)},
        {bk_Production, 4, Building(bt_Woodcraft_Guild), nothing, build(bt_Woodcraft_Guild)},
        {bk_Production, 5, Building(bt_Miners_Guild), nothing, build(bt_Miners_Guild)},
        {bk_Production, 6, Building(bt_Machine_Works), nothing, build(bt_Machine_Works)},
        {bk_Production, 7, Enchantment(ce_Gaias_Blessing), forests(), enchant(ce_Gaias_Blessing)},
        {bk_Production, 8, Enchantment(ce_Inspirations), nothing, enchant(ce_Inspirations)},
        {bk_Production, 9, Enchantment(ce_Cursed_Lands), nothing, enchant(ce_Cursed_Lands)},

        {bk_Gold, 0, Words("Taxes"), nothing, taxes()},
        {bk_Gold, 1, Building(bt_Trade_Goods), nothing,
         [this] {
             // Plain_City leaves the city on housing with no production, so the product and the
             // production it turns into gold are both set here.
             City().construction = bt_Trade_Goods;
             City().production_units = 10;
         }},
        {bk_Gold, 2, Words("Silver Ore"), nothing, special(ts_Silver)},
        {bk_Gold, 3, Words("Gold Ore"), nothing, special(ts_Gold)},
        {bk_Gold, 4, Words("Gems"), nothing, special(ts_Gems)},
        {bk_Gold, 5, Building(bt_Miners_Guild), special(ts_Gems), build(bt_Miners_Guild)},
        {bk_Gold, 6, Words("Trade Routes"), taxes(), race(rt_Nomad)},
        {bk_Gold, 7, Building(bt_Market), taxes(), build(bt_Market)},
        {bk_Gold, 8, Building(bt_Counting_House), taxes(), build(bt_Counting_House)},
        {bk_Gold, 9, Building(bt_Trade_Guild), taxes(), build(bt_Trade_Guild)},
        {bk_Gold, 10, Enchantment(ce_Prosperity), taxes(), enchant(ce_Prosperity)},

        {bk_Power, 0, Words("Fortress"), [] { _players[0].spellranks[0] = 5; },
         [this] {
             Fortress_Record &fortress = _FORTRESSES[0];
             fortress.wx = City().wx;
             fortress.wy = City().wy;
             fortress.wp = City().wp;
         }},
        {bk_Power, 1, Words("Townsfolk"), nothing, race(rt_Dark_Elf)},
        {bk_Power, 2, Building(bt_Shrine), nothing, build(bt_Shrine)},
        {bk_Power, 3, Building(bt_Temple), nothing, build(bt_Temple)},
        {bk_Power, 4, Building(bt_Great_Temple), nothing, build(bt_Great_Temple)},
        {bk_Power, 5, Building(bt_Sanctum), nothing, build(bt_Sanctum)},
        {bk_Power, 6, Building(bt_Healers_Grove), nothing, build(bt_Healers_Grove)},
        {bk_Power, 7, Building(bt_Mage_Guild), nothing, build(bt_Mage_Guild)},
        {bk_Power, 8, Words("Mithril Ore"), nothing, special(ts_Mithril)},
        {bk_Power, 9, Words("Adamantium Ore"), nothing, special(ts_Adamantium)},
        {bk_Power, 10, Words("Quork Crystals"), nothing, special(ts_Quork)},
        {bk_Power, 11, Words("Crysx Crystals"), nothing, special(ts_Crysx)},
        {bk_Power, 12, Building(bt_Miners_Guild), special(ts_Quork), build(bt_Miners_Guild)},
        {bk_Power, 13, Enchantment(ce_Dark_Rituals), build(bt_Shrine), enchant(ce_Dark_Rituals)},
        {bk_Power, 14, Enchantment(ce_Evil_Presence), both(build(bt_Shrine), [] { _players[0].spellranks[4] = 1; }),
         enchant(ce_Evil_Presence)},

        {bk_Research, 0, Building(bt_Study_Hall), nothing, build(bt_Study_Hall)},
        {bk_Research, 1, Building(bt_Lore_Hall), nothing, build(bt_Lore_Hall)},
        {bk_Research, 2, Building(bt_Academy), nothing, build(bt_Academy)},
        {bk_Research, 3, Building(bt_Mage_Guild), nothing, build(bt_Mage_Guild)},
    };

    // Collects the (kind, line) pairs the table covers, for the blank-label check after the loop.
    std::set<std::pair<int, int>> named_lines;
    for (const Case &c : cases) {
        const std::string expected = name_of(c.named);
        SCOPED_TRACE(std::string(breakdown_kind_names[c.kind]) + " line " + std::to_string(c.line) + ": " + expected);
        // All cases share one city, so each starts by wiping what the case before it did.
        Plain_City();
        c.given();
        // Both arrays start at zero, so a line that a breakdown leaves unwritten reads as counting
        // nothing.
        int16_t before[RESOURCE_BREAKDOWN_LINES] = {}, after[RESOURCE_BREAKDOWN_LINES] = {};
        Breakdown(c.kind, before);
        c.cause();
        Breakdown(c.kind, after);
        std::vector<int> brought;
        for (int line = 0; line < RESOURCE_BREAKDOWN_LINES; ++line) {
            // Only a step from zero counts. A line whose figure merely changes is left out, such
            // as the farmers' line when the farmers drop from 8 to 2. Negative figures count too,
            // as the test is for non-zero.
            if (before[line] == 0 && after[line] != 0) brought.push_back(line);
        }
        // Comparing whole lists fails on a missing line, a wrong line and an extra line alike.
        EXPECT_EQ(brought, std::vector<int>{c.line}) << "the line the cause brings";
        EXPECT_EQ(label(c.kind, c.line), expected);
        named_lines.insert({c.kind, c.line});
    }
    for (int kind = 0; kind < BREAKDOWN_KINDS; ++kind) {
        for (int line = 0; line < RESOURCE_BREAKDOWN_LINES; ++line) {
            // Skips the lines proved above and the overlong food label, which has text although no
            // line uses it. The last line of the other kinds is still checked.
            if (named_lines.count({kind, line}) != 0 || (kind == bk_Food && line == OVERLONG_LABEL)) continue;
            EXPECT_EQ(label(kind, line), "") << breakdown_kind_names[kind] << " line " << line << " counts nothing";
        }
    }
}

}  // namespace
