// The unit and city refreshes a resumed game runs: the unit type patch, the new turn of the
// players not on the move, the contacts of Nature's Awareness, and the cities with their farmers.
#include <gtest/gtest.h>

#include <cstring>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "turn/City_Recalculation.h"
#include "turn/Unit_Type_Patch.h"
#include "world/ALLOC.h"
#include "world/City_Area.h"
#include "world/Unit_Turn_Refresh.h"
#include "world/Unit_Type_Record.h"

namespace {

// The tests address units and cities by the index they expect them to get, starting at 0, so each
// one relies on World_Test handing it an empty world.
class TurnRefresh : public World_Test {};

TEST_F(TurnRefresh, UnitTypePatchSetsUpkeepFromCostAndEverySound)
{
    // Values the patch would not write by itself: a type still showing -7 or 9 afterwards was
    // skipped by that part of the patch.
    for (int type = 0; type < NUM_UNIT_TYPES; type++) {
        _unit_type_table[type].Sound = -7;
        _unit_type_table[type].Upkeep = 9;
    }
    // The expected upkeeps fit cost / 50 rounded up: 1 gives 1, 51 gives 2 and 100 gives 2. Type
    // 39 costs 200, which would give 4, so its upkeep of 0 below can only come from the exemption
    // for a race's first unit.
    _unit_type_table[40].cost = 100;
    _unit_type_table[41].cost = 1;
    _unit_type_table[39].cost = 200;
    _unit_type_table[153].cost = 51;
    Patch_Units_Upkeep_And_Sound();

    EXPECT_EQ(_unit_type_table[40].Upkeep, 2);
    EXPECT_EQ(_unit_type_table[41].Upkeep, 1);
    EXPECT_EQ(_unit_type_table[153].Upkeep, 2);
    for (int type : {39, 46, 57, 66, 76, 83, 89, 95, 104, 114, 120, 127, 137, 147})
        EXPECT_EQ(_unit_type_table[type].Upkeep, 0) << "the first unit of a race is free: " << type;
    // Upkeep is rewritten up to type 153 and left alone from 154 on, a different range from that
    // of the sounds below.
    for (int type = 154; type < NUM_UNIT_TYPES; type++) EXPECT_EQ(_unit_type_table[type].Upkeep, 9) << type;

    // Types 148 to 153 get an upkeep but keep their sound, while 197 gets a sound but keeps its
    // upkeep.
    for (int type = 0; type < NUM_UNIT_TYPES; type++) {
        bool patched = type <= 147 || type == 197;
        if (patched)
            EXPECT_NE(_unit_type_table[type].Sound, -7) << "type " << type << " has no sound";
        else
            EXPECT_EQ(_unit_type_table[type].Sound, -7) << "type " << type << " keeps its sound";
    }
    // The loop above proves only that a sound was written; these samples pin the values.
    const struct {
        int type, sound;
    } samples[] = {{47, 6}, {0, 102}, {1, 103}, {29, 86}, {60, 214}, {94, 214}, {117, 213}, {147, 112}, {197, 146}};
    for (const auto &s : samples) EXPECT_EQ(_unit_type_table[s.type].Sound, s.sound) << s.type;
}

// Only the players not on the move get their new turn; statuses decide who gets moves back and
// who stays finished.
TEST_F(TurnRefresh, RefreshGivesTheOtherPlayersTheirNewTurn)
{
    // Every unit starts with 1 move left and finished, so 4 and 0 afterwards mean a full refresh,
    // and 1 and 1 mean it was passed over.
    _unit_type_table[40].Move_Halves = 4;
    _current_player_idx = 0;
    struct Case {
        int8_t owner;
        uint8_t status, mutations;
        uint8_t moves_after, finished_after;
    };
    // Two outcomes lie between: a unit on GOTO is no longer finished but keeps its 1 move, and a
    // unit under either stasis flag gets its 4 moves back yet stays finished.
    const Case cases[] = {
        {0, us_Ready, 0, 1, 1},  // the current player's unit is untouched
        {1, us_Ready, 0, 4, 0},  {1, us_ReachedDest, 0, 4, 0},        {1, us_Wait, 0, 4, 0},
        {1, us_Patrol, 0, 1, 1}, {1, us_BuildRoad, 0, 1, 1},          {1, us_Casting, 0, 1, 1},
        {1, us_GOTO, 0, 1, 0},   {5, us_Ready, UM_STASIS_INIT, 4, 1}, {2, us_Ready, UM_STASIS_LINGER, 4, 1},
    };
    for (const Case &c : cases) {
        int16_t unit = Build_Unit(c.owner, 40, 0, 0, 0, {.moves2 = 1, .status = c.status, .finished = 1});
        _UNITS[unit].mutations = c.mutations;
    }
    All_AI_Refresh_Units_Movement();
    // Unit i belongs to case i because the units were built in table order. The status must come
    // through unchanged even where moves are restored.
    for (int i = 0; i < (int)(sizeof cases / sizeof cases[0]); i++) {
        EXPECT_EQ(_UNITS[i].moves2, cases[i].moves_after) << "case " << i;
        EXPECT_EQ(_UNITS[i].Finished, cases[i].finished_after) << "case " << i;
        EXPECT_EQ(_UNITS[i].Status, cases[i].status) << "case " << i;
    }
    // The refresh also leaves each player marked as in contact with itself.
    for (int p = 0; p < NUM_PLAYERS; p++) EXPECT_EQ(_players[p].Dipl_Contacted[p], 1) << p;
}

// Contact is recorded in both directions, and only for the holder of the enchantment: player 0 has
// none and meets nobody.
TEST_F(TurnRefresh, NaturesAwarenessMeetsTheWizardsOfVisibleUnits)
{
    _num_players = 4;
    _players[1].Globals[ge_Natures_Awareness] = 2;
    Build_Unit(2, 40, 0, 0, 0, {.moves2 = 1, .status = us_Ready, .finished = 1});
    // Built exactly like player 2's unit, so the invisibility set on the next line is the only
    // reason player 3 stays unmet.
    int16_t hidden = Build_Unit(3, 40, 0, 0, 0, {.moves2 = 1, .status = us_Ready, .finished = 1});
    _UNITS[hidden].enchantments = UE_INVISIBILITY;
    Build_Unit(5, 40, 0, 0, 0, {.moves2 = 1, .status = us_Ready, .finished = 1});
    All_AI_Players_Contacted();
    EXPECT_EQ(_players[1].Dipl_Contacted[2], 1);
    EXPECT_EQ(_players[2].Dipl_Contacted[1], 1);
    EXPECT_EQ(_players[1].Dipl_Contacted[3], 0) << "an invisible unit is not seen";
    EXPECT_EQ(_players[1].Dipl_Contacted[5], 0) << "the neutral player is never met";
    EXPECT_EQ(_players[0].Dipl_Contacted[2], 0);
}

TEST_F(TurnRefresh, ColonyCalculationsFeedEveryCity)
{
    // One city belongs to player 0 and one to player 1, so the calculation is checked for more
    // than the current player.
    for (int i = 0; i < 2; i++) {
        City_Record &city = _CITIES[Build_City(i, 10 + 20 * i, 10, 0, {.population = 8, .size = 3})];
        city.race = 8;
    }
    All_Colony_Calculations();
    // Bounds instead of an exact count: at least the city's minimum, more than none, and no more
    // than its population of 8.
    for (int16_t i = 0; i < _cities; i++) {
        EXPECT_GE(_CITIES[i].farmer_count, City_Minimum_Farmers(i)) << i;
        EXPECT_GT(_CITIES[i].farmer_count, 0) << i;
        EXPECT_LE(_CITIES[i].farmer_count, _CITIES[i].population) << i;
    }
}

}  // namespace
