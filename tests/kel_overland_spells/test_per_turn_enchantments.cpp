// What city and global enchantments do each turn.
#include "Geometry.h"
#include "Spells_Fixture.h"
#include "cities/City_Records.h"
#include "magic/Damage_Spells.h"
#include "magic/Enchantment_Effects.h"
#include "magic/Spell_Effect_Support.h"
#include "world/Army_Queries.h"
#include "world/Square_Queries.h"

using namespace spells_test;

namespace {

using PerTurnEnchantments = Spells_Test;

// Applies the turn effects of city and global enchantments straight to the global tables and
// checks units, cities, map flags and the loss reports. An enchantment slot holds its holder's
// player index plus one, so 1 is the human's and 2 is player 1's. Since many of the effects are
// random, the tests make the outcome certain through damage or cost, repeat the effect many times,
// or replay it from the same seed. The chaos rift is also compared with a plainer version of
// itself kept here as a reference.
TEST_F(PerTurnEnchantments, ConsecrationLiftsCursesAndCleansTheArea)
{
    const int16_t city = Build_City(0, 1, 10, 0, TARGET_CITY);
    for (int e : {ce_Chaos_Rift, ce_Evil_Presence, ce_Cursed_Lands, ce_Famine, ce_Pestilence, ce_Dark_Rituals}) {
        // All six come from the same holder, so Dark Rituals surviving shows that the kind of
        // enchantment decides and not who cast it.
        _CITIES[city].enchantments[e] = 2;
    }
    // The city is in column 1 of a world 60 wide, so column 59 is two squares to the west; column
    // 4 is three to the east.
    Flags(59, 10) |= sf_Corruption;  // across the seam, in the area
    Flags(4, 10) |= sf_Corruption;   // outside it
    Apply_Consecration(city);
    for (int e : {ce_Chaos_Rift, ce_Evil_Presence, ce_Cursed_Lands, ce_Famine, ce_Pestilence}) {
        EXPECT_EQ(_CITIES[city].enchantments[e], 0) << e;
    }
    EXPECT_EQ(_CITIES[city].enchantments[ce_Dark_Rituals], 2);
    EXPECT_FALSE(Flags(59, 10) & sf_Corruption);
    EXPECT_TRUE(Flags(4, 10) & sf_Corruption);
}

TEST_F(PerTurnEnchantments, StreamOfLifeHealsTheLivingOnly)
{
    const int16_t city = Build_City(0, 10, 10, 0, TARGET_CITY);
    const int16_t living = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    const int16_t undead = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    _UNITS[living].Damage = 5;
    _UNITS[undead].Damage = 5;
    _UNITS[undead].mutations = UM_UNDEAD;
    Apply_Stream_Of_Life(city);
    EXPECT_EQ(_UNITS[living].Damage, 0);
    EXPECT_EQ(_UNITS[undead].Damage, 5);
}

TEST_F(PerTurnEnchantments, ChaosRiftReStrikesAndReportsTheHumansLosses)
{
    Set_Damage_Spell(91, 2, 8);
    const int16_t city = Build_City(0, 10, 10, 0, TARGET_CITY);
    const int16_t a = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    const int16_t b = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    Set_Type(FOOT, 3, 2, 0, 0, 0);  // 6 hits: one bolt of 8 kills
    Apply_Chaos_Rift(city);
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(b));
    // Up to five bolts fall, but two are enough here and the strike ends with the army.
    ASSERT_EQ(MSG_UnitKilled_Count, 2);
    EXPECT_EQ(MSG_UnitKilled_Array[0].unit_type, FOOT);
    EXPECT_EQ(MSG_UnitKilled_Array[0].city_idx, city);
    // The bolts use the data of spell 91, while the report names spell 110.
    EXPECT_EQ(MSG_UnitKilled_Array[0].spell_idx, 110);
}

// The rift as first written: the city's army listed anew by Army_At_City after every bolt.
void Rift_Listing_After_Each_Bolt(int16_t city_idx)
{
    const City_Record &city = _CITIES[city_idx];
    const int16_t owner = city.owner_idx;
    int16_t count = 0, list[ARMY_LIST_STACK_MAX], before[ARMY_LIST_STACK_MAX];
    Army_At_City(city_idx, &count, list);
    const int16_t before_count = count;
    // The starting army is kept because list is overwritten after the first bolt and the reports
    // need both.
    memcpy(before, list, sizeof before);
    int16_t item_count = 0, items[FOUND_ITEMS_ROOM];
    for (int bolt = 0; bolt < 5 && count > 0; bolt++) {
        // RANDOM(count) gives 1 to count, hence the -1 for the index.
        Cast_Attack_Spell_On_Enemy_Unit(list[RANDOM(count) - 1], 91, &item_count, items, 8);
        // Listing again drops a killed unit, so the next draw picks among the living only.
        Army_At_City(city_idx, &count, list);
    }
    Spell_Hand_Out_Items(owner, city.wx, city.wy, city.wp, &item_count, items);
    // Both lists are in the same order, so one walk finds the dead. With before = {4, 5, 6} and
    // list = {4, 6}, 4 matches, 5 differs from 6 and is reported, then 6 matches. Only the human
    // gets reports.
    for (int i = 0, k = 0; owner == HUMAN_PLAYER_IDX && count != before_count && i < before_count; i++) {
        if (k < count && list[k] == before[i]) {
            k++;
            continue;
        }
        // The type is read from the dead unit's record, which must therefore still hold it after
        // the kill.
        Spell_Report_Unit_Killed(owner, _UNITS[before[i]].type, city_idx, 110);
    }
    int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
    Apply_Damage_To_City(city_idx, 0, 5, lost);
    Spell_Report_Buildings_Lost(city_idx, owner, lost);
}

// More units than a list holds, some killed by one bolt and some by two, beside a foreign unit
// and one on the other plane: whatever the draws, the same units die in the same order with the
// same reports and the same random numbers used as when the army is listed anew after each bolt.
TEST_F(PerTurnEnchantments, ChaosRiftStrikesAsWhenTheArmyIsListedAnewAfterEachBolt)
{
    Set_Damage_Spell(91, 2, 8);
    Set_Type(FOOT, 3, 2, 0, 0, 0);  // 6 hits: one bolt kills; a creature takes two
    // Owner 0 is the human, whose losses are reported; owner 1 runs the same strikes without unit
    // reports.
    for (int16_t owner : {0, 1}) {
        for (uint32_t seed = 1; seed <= 40; seed++) {
            _units = 0;
            _cities = 0;
            const int16_t city = Build_City(owner, 10, 10, 0, TARGET_CITY);
            // The foreign unit takes index 0, so a unit's place in the army list differs from its
            // index in the table.
            Build_Unit(2, FOOT, 10, 10, 0, TARGET_UNIT);
            // Of the 13 units, number 4 stands on the other plane. That leaves 12 at the city:
            // creatures for i = 1, 7 and 10, and nine foot units.
            for (int i = 0; i < 13; i++)
                Build_Unit(owner, i % 3 == 1 ? CREATURE : FOOT, 10, 10, i == 4 ? 1 : 0, TARGET_UNIT);
            // Units and city are saved before the reference run, because both versions must start
            // from identical records.
            std::vector<Unit_Record> start(_UNITS, _UNITS + _units);
            const City_Record city_start = _CITIES[city];

            MSG_UnitKilled_Count = MSG_BldLost_Count = 0;
            Set_Random_Seed(seed);
            Rift_Listing_After_Each_Bolt(city);
            std::vector<Unit_Record> expected(_UNITS, _UNITS + _units);
            const uint32_t expected_seed = Get_Random_Seed();
            std::vector<Msg_Unit_Killed> expected_reports(MSG_UnitKilled_Array,
                                                          MSG_UnitKilled_Array + MSG_UnitKilled_Count);

            std::copy(start.begin(), start.end(), _UNITS);
            _CITIES[city] = city_start;
            MSG_UnitKilled_Count = MSG_BldLost_Count = 0;
            // The same seed gives both runs the same draws, so any difference comes from the
            // strike itself.
            Set_Random_Seed(seed);
            Apply_Chaos_Rift(city);
            ASSERT_EQ(Get_Random_Seed(), expected_seed) << "owner " << owner << ", seed " << seed;
            ASSERT_EQ(0, memcmp(expected.data(), _UNITS, expected.size() * sizeof(Unit_Record))) << seed;
            // Equal counts are required before the loop below indexes both report lists together.
            ASSERT_EQ(MSG_UnitKilled_Count, expected_reports.size()) << seed;
            for (size_t i = 0; i < expected_reports.size(); i++)
                EXPECT_EQ(0, memcmp(&expected_reports[i], &MSG_UnitKilled_Array[i], sizeof(Msg_Unit_Killed)));
        }
    }
}

TEST_F(PerTurnEnchantments, NightshadeDispelsForeignEnchantmentsOnly)
{
    const int16_t city = Build_City(0, 10, 10, 0, TARGET_CITY);
    _CITIES[city].enchantments[ce_Cursed_Lands] = 2;
    _CITIES[city].enchantments[ce_Wall_of_Fire] = 1;  // the owner's own
    _CITIES[city].enchantments[ce_Nightshade] = 3;
    // Describes the spell behind the curse: its first parameter names the enchantment slot that it
    // fills.
    spells[5].type = 3;
    spells[5].Param_Bytes[0] = ce_Cursed_Lands;
    spells[5].casting_cost = 0;  // difficulty 0: certain
    Apply_Nightshade_Dispel(city);
    EXPECT_EQ(_CITIES[city].enchantments[ce_Cursed_Lands], 0);
    EXPECT_EQ(_CITIES[city].enchantments[ce_Wall_of_Fire], 1);
}

TEST_F(PerTurnEnchantments, MeteorStormSparesGarrisonsAndStrikesTheHoldersFieldUnits)
{
    // Strength 50 is far above what a foot unit can take, so a unit that is struck dies and a
    // survivor was spared.
    Set_Damage_Spell(115, 2, 50);
    spells[113].magic_realm = 2;
    const int16_t city = Build_City(0, 10, 10, 0, TARGET_CITY);
    const int16_t garrison = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    const int16_t field = Build_Unit(0, FOOT, 20, 20, 0, TARGET_UNIT);
    // Player 1 holds the storm, and its own unit in the open is not exempt.
    const int16_t own_field = Build_Unit(1, FOOT, 30, 30, 0, TARGET_UNIT);
    const int16_t own_city = Build_City(1, 40, 30, 0, TARGET_CITY);
    const int16_t own_garrison = Build_Unit(1, FOOT, 40, 30, 0, TARGET_UNIT);
    Apply_Meteor_Storm(1);
    EXPECT_TRUE(Alive(garrison));
    EXPECT_EQ(_UNITS[garrison].Damage, 0);
    EXPECT_TRUE(Alive(own_garrison));
    EXPECT_FALSE(Alive(field));
    EXPECT_FALSE(Alive(own_field));
    // Two units die, but only the human's loss is reported.
    ASSERT_EQ(MSG_UnitKilled_Count, 1);
    // The unit died in the open, so the report carries -1 in place of a city.
    EXPECT_EQ(MSG_UnitKilled_Array[0].city_idx, -1);
    EXPECT_EQ(MSG_UnitKilled_Array[0].spell_idx, 113);
    (void)city;
    (void)own_city;
}

TEST_F(PerTurnEnchantments, MeteorStormCounterFollowsTheHumansCastingCost)
{
    // The check runs as if the human cast it: with nothing being cast, Nightshade always counters.
    spells[113].magic_realm = 2;
    const int16_t city = Build_City(0, 10, 10, 0, TARGET_CITY);
    _CITIES[city].bldg_status[5] = 1;
    _CITIES[city].enchantments[ce_Nightshade] = 1;
    _players[0].casting_cost_original = 0;
    // One storm might miss the building by chance; surviving 300 shows the counter at work.
    for (int i = 0; i < 300; i++) Apply_Meteor_Storm(1);
    EXPECT_EQ(_CITIES[city].bldg_status[5], 1);
    // A huge cost of the human's spell lets the storm through: the building falls sooner or later.
    _players[0].casting_cost_original = 30000;
    // Stops at the first loss, and the bound of 2000 lets the test fail instead of running
    // forever.
    for (int i = 0; i < 2000 && _CITIES[city].bldg_status[5] == 1; i++) Apply_Meteor_Storm(1);
    EXPECT_NE(_CITIES[city].bldg_status[5], 1);
}

TEST_F(PerTurnEnchantments, WastingAndArmageddonKeepAwayFromTheHoldersCities)
{
    const int16_t city = Build_City(1, 30, 20, 0, TARGET_CITY);
    // Water everywhere but a ring of land 2 squares out, and a node and a river in it.
    for (int square = 0; square < NUM_PLANES * WORLD_SIZE; square++) _world_maps[square] = tt_Ocean;
    for (int y = 17; y <= 23; y++) {
        // The land reaches three squares from the city each way, so there are squares on both
        // sides of the distance of 2 checked below.
        for (int x = 27; x <= 33; x++) _world_maps[World_Square_Index(x, y, 0)] = tt_Grasslands;
    }
    _world_maps[World_Square_Index(33, 23, 0)] = tt_Chaos_Node;
    // The squares are drawn at random, so many rounds are needed to give a forbidden one the
    // chance to be hit.
    for (int i = 0; i < 200; i++) {
        Apply_Great_Wasting(1);
        Apply_Armageddon(1);
    }
    int corrupted = 0, volcanoes = 0;
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 60; x++) {
            if (Flags(x, y) & sf_Corruption) {
                corrupted++;
                EXPECT_GT(Delta_XY_With_Wrap((int16_t)x, (int16_t)y, 30, 20, 60), 2);
            }
            if (Square_Is_Volcano((int16_t)x, (int16_t)y, 0)) {
                volcanoes++;
                EXPECT_GT(Delta_XY_With_Wrap((int16_t)x, (int16_t)y, 30, 20, 60), 2);
            }
        }
    }
    // Without these two counts the distance checks would also pass if nothing had been struck at
    // all.
    EXPECT_GT(corrupted, 0);
    EXPECT_GT(volcanoes, 0);
    // The node lies outside the spared area, so its survival is a separate rule from the distance.
    EXPECT_EQ(_world_maps[World_Square_Index(33, 23, 0)], tt_Chaos_Node);
    EXPECT_EQ(_CITIES[city].owner_idx, 1);
}

TEST_F(PerTurnEnchantments, NaturesWrathNeverHarmsFlyers)
{
    const int16_t city = Build_City(1, 10, 10, 0, TARGET_CITY);
    int16_t flyers[6];
    for (int16_t &f : flyers) f = Build_Unit(1, FLYER, 10, 10, 0, TARGET_UNIT);
    // Twenty rounds against six flyers give a random strike many chances to show itself.
    for (int i = 0; i < 20; i++) Call_Forth_The_Force_Of_Nature(1);
    for (int16_t f : flyers) EXPECT_TRUE(Alive(f));
    (void)city;
}

}  // namespace
