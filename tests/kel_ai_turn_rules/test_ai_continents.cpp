// Continent types, the capped square lists, spell knowledge, order clearing and the saved i16
// arrays of the neutral record.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Ai_Fixture.h"
#include "ai/AI_Landmass_Lists.h"
#include "world/Stack_Orders.h"

namespace {

using AiContinents = Ai_Test;

// Checks the computer players' view of landmasses, the square lists built from the map, two small
// player rules, and the per-player numbers kept inside the neutral player's record. Map tests
// first write landmass numbers, then rebuild the lists, since those from SetUp describe the old
// map. For continent types they then place cities and units, make the countdown due, run the
// evaluation map and evaluate the continents, reading the types by plane, player and landmass.
TEST_F(AiContinents, TypeHeldUntilEnemyCostsReachATenth)
{
    // A unit type whose cost divides 1,000 and 99 or 100 exactly is not needed: own costs are
    // summed from a unit of cost c repeated, enemy costs likewise.
    const int16_t cheap =
        Find_Type([](const Unit_Type_Record &r) { return r.cost > 0 && !(r.Abilities & UA_CREATEOUTPOST); });
    ASSERT_GE(cheap, 0);
    // Own units cost 1000 in total, so a tenth is 100: an enemy cost of 99 leaves the landmass
    // held, and 100 is enough to make it contested.
    for (int32_t enemy_cost : {99, 100}) {
        SCOPED_TRACE(enemy_cost);
        _units = 0;
        _cities = 0;
        std::memset(_landmasses, 0, NUM_PLANES * WORLD_SIZE);
        for (int x = 10; x < 30; x++) _landmasses[World_Square_Index(x, 10, 0)] = 3;
        Build_Land_Linked_List();
        Build_Dock_Linked_List();
        for (int i = 0; i < 5; i++) Build_City(1, (int16_t)(10 + i), 10, 0, AI_CITY);
        // Costs set on the type table for the test, restored by the fixture's reset.
        _unit_type_table[cheap].cost = 1000;
        Build_Unit(1, cheap, 20, 10, 0, AI_UNIT);
        // The search starts after the first type so that the two differ; with one shared type the
        // enemy cost would overwrite the 1000.
        const int16_t other = Find_Type([](const Unit_Type_Record &r) { return !(r.Abilities & UA_CREATEOUTPOST); },
                                        (int16_t)(cheap + 1));
        _unit_type_table[other].cost = (int16_t)enemy_cost;
        Build_Unit(2, other, 25, 10, 0, AI_UNIT);
        // A countdown of 1 makes the evaluation due now; afterwards it must hold a new value from
        // 27 to 45.
        AI_Set_Reevaluate_Continents_Countdown(1, 1);
        AI_Evaluation_Map(1);
        AI_Evaluate_Continents(1);
        EXPECT_EQ(_ai_continents.type[0][1][3], enemy_cost == 99 ? ait_Held : ait_Contested);
        // Landmass 0 is the number given to all squares outside the strip, and it is unusable on
        // both planes.
        EXPECT_EQ(_ai_continents.type[0][1][0], ait_Unusable);
        EXPECT_EQ(_ai_continents.type[1][1][0], ait_Unusable);
        const int16_t countdown = AI_Reevaluate_Continents_Countdown(1);
        EXPECT_GE(countdown, 27);
        EXPECT_LE(countdown, 45);
    }
}

TEST_F(AiContinents, AlliedCityMakesAnEmptyLandmassUnusable)
{
    std::memset(_landmasses, 0, NUM_PLANES * WORLD_SIZE);
    for (int x = 10; x < 20; x++) _landmasses[World_Square_Index(x, 10, 0)] = 4;
    for (int x = 10; x < 20; x++) _landmasses[World_Square_Index(x, 20, 0)] = 5;
    Build_Land_Linked_List();
    Build_Dock_Linked_List();
    Build_City(2, 12, 10, 0, AI_CITY);
    Build_City(3, 12, 20, 0, AI_CITY);
    // The treaty is the one difference between the two landmasses that matters here: each holds a
    // single foreign city, but player 3 has no such treaty with player 1.
    _players[1].Dipl_Treaty[2] = 2;
    AI_Set_Reevaluate_Continents_Countdown(1, 1);
    AI_Evaluation_Map(1);
    AI_Evaluate_Continents(1);
    EXPECT_EQ(_ai_continents.type[0][1][4], ait_Unusable);
    EXPECT_EQ(_ai_continents.type[0][1][5], ait_No_Own_City);
}

TEST_F(AiContinents, ListsStopAt1600EntriesInRowOrder)
{
    Build_Land_Linked_List();
    Build_Dock_Linked_List();
    const AI_Continent_Block *block = AI_Continent_Data();
    int count = 0;
    int16_t last = -1;
    for (int16_t n = block->land[0].heads[1]; n >= 0; n = block->land[0].next[n]) {
        // Indices that rise strictly also rule out a loop in the links.
        EXPECT_GT(n, last);
        last = n;
        count++;
        ASSERT_LE(count, AI_LIST_CAPACITY);
    }
    EXPECT_EQ(count, AI_LIST_CAPACITY);
    // The map is 60 squares wide and filled row by row, so the last entry is 26 * 60 + 39 = 1599.
    // Later squares are left out although they are land too.
    EXPECT_EQ(block->land[0].wx[1599], 39);
    EXPECT_EQ(block->land[0].wy[1599], 26);
}

TEST_F(AiContinents, LacksSpellAnswersOneWhenNotKnown)
{
    Player_Set_Spell_Status(1, 10, SS_RESEARCH_LIST);
    Player_Set_Spell_Status(1, 11, SS_KNOWN);
    Player_Set_Spell_Status(1, 12, SS_KNOWN);
    EXPECT_EQ(Player_Lacks_Spell(1, 10), 1);
    EXPECT_EQ(Player_Lacks_Spell(1, 11), 0);
    // Spell number 0 stands for no spell and is never reported as lacking.
    EXPECT_EQ(Player_Lacks_Spell(1, 0), 0);
    EXPECT_EQ(Player_Known_Spell_Count(1), 2);
}

TEST_F(AiContinents, ClearingOrdersSparesRoadBuildersAndTheHuman)
{
    const int16_t foot = Foot_Type();
    const int16_t builder = Builder_Type();
    const int16_t a = Build_Unit(1, foot, 3, 3, 0, AI_UNIT);
    const int16_t b = Build_Unit(1, builder, 3, 3, 0, AI_UNIT);
    const int16_t h = Build_Unit(0, foot, 3, 4, 0, AI_UNIT);
    // All three get the same order, so the differences afterwards come from the unit's type and
    // its owner.
    for (int16_t k : {a, b, h}) _UNITS[k].Status = us_GOTO;
    Player_Clear_All_Unit_Orders(1);
    Player_Clear_All_Unit_Orders(0);
    EXPECT_EQ(_UNITS[a].Status, us_Ready);
    EXPECT_EQ(_UNITS[b].Status, us_GOTO);
    EXPECT_EQ(_UNITS[h].Status, us_GOTO);
}

TEST_F(AiContinents, NeutralRecordArraysAreI16PerPlayerAtTheirOffsets)
{
    const uint8_t *record = reinterpret_cast<const uint8_t *>(&_players[NEUTRAL_PLAYER_IDX]);
    // Reads two raw bytes, low byte first, so that the place in the record is tested and not just
    // the accessors. The cast brings back the sign, as for -3.
    auto word = [record](int offset) { return (int16_t)(record[offset] | record[offset + 1] << 8); };
    AI_Set_Landmass_War_Target(1, 2, 0x1234);
    // Player 1's row starts 12 bytes in and each landmass takes 2, so landmass 2 is at 612 + 12 +
    // 4 = 628.
    EXPECT_EQ(word(612 + 12 + 4), 0x1234);
    AI_Set_Reevaluate_Continents_Countdown(3, 45);
    EXPECT_EQ(word(636 + 6), 45);
    AI_Set_Landmass_Settler_Target(1, 4, 17);
    AI_Set_Landmass_Settler_Target_WX(1, 4, 59);
    AI_Set_Landmass_Settler_Target_WY(1, 4, 39);
    EXPECT_EQ(word(732 + 20 + 8), 17);
    EXPECT_EQ(word(772 + 20 + 8), 59);
    // Rows of the y targets are 12 bytes apart, while those of the two arrays before them are 20
    // apart.
    EXPECT_EQ(word(812 + 12 + 8), 39);
    AI_Set_Reevaluate_Summoning_Circle_Countdown(2, -3);
    EXPECT_EQ(word(836 + 4), -3);
    // An index equal to the length is out of range. Offset 624 is where player 1's row begins, and
    // its 0 shows that the write was dropped instead of spilling over.
    AI_Set_Landmass_War_Target(0, AI_WAR_TARGETS_LEN, 7);
    EXPECT_EQ(word(624), 0);
    EXPECT_EQ(AI_Landmass_War_Target(2, 0), 0);
}

}  // namespace

namespace {

// The dock list of plane 0 on an all-land map where a few squares are water: the land squares at
// most one square from water, the water squares themselves among them, the map's edges not wrapping.
TEST_F(AiContinents, DockListHoldsTheSquaresBesideWaterWithoutWrapping)
{
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        for (int y = 0; y < WORLD_HEIGHT; y++) {
            for (int x = 0; x < WORLD_WIDTH; x++) {
                _world_maps[World_Square_Index(x, y, wp)] = 1;
                // Plane 1 has no landmass 1, so its water square must add nothing to that list.
                _landmasses[World_Square_Index(x, y, wp)] = (uint8_t)(wp == 0 ? 1 : 0);
            }
        }
    }
    // Water at the left and right edges tests the borders: wrapping would add squares in column 59
    // for the first and column 0 for the second. Without it each gives 2 columns by 3 rows, six
    // squares.
    _world_maps[World_Square_Index(0, 5, 0)] = 0;
    _world_maps[World_Square_Index(WORLD_WIDTH - 1, 20, 0)] = 0;
    _world_maps[World_Square_Index(30, 30, 1)] = 0;
    Build_Dock_Linked_List();
    const AI_Continent_Block *block = AI_Continent_Data();
    std::vector<std::pair<int, int>> docks;
    for (int16_t n = block->dock[0].heads[1]; n >= 0; n = block->dock[0].next[n])
        docks.emplace_back(block->dock[0].wx[n], block->dock[0].wy[n]);
    const std::vector<std::pair<int, int>> expected = {{0, 4},   {1, 4},   {0, 5},   {1, 5},   {0, 6},   {1, 6},
                                                       {58, 19}, {59, 19}, {58, 20}, {59, 20}, {58, 21}, {59, 21}};
    EXPECT_EQ(docks, expected);
    EXPECT_EQ(block->dock[1].heads[1], -1);
}

}  // namespace
