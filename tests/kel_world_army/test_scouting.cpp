// Scouted squares of the current player and the contacts they make.
#include "Army_Fixture.h"
#include "world/Army_Queries.h"
#include "world/Scouting.h"

using namespace army_test;

namespace {

// Squares count as scouted only where they are explored, so tests that measure scouted blocks call
// this first.
void Explore_All(int wp) { memset(_square_explored + wp * WORLD_SIZE, 15, WORLD_SIZE); }

// Collects row by row, so the first entry is the top left square and the last the bottom right. A
// block that wraps is listed in column order, not from its own left edge.
std::vector<std::pair<int, int>> Scouted_Squares(int wp)
{
    std::vector<std::pair<int, int>> squares;
    for (int y = 0; y < WORLD_HEIGHT; y++)
        for (int x = 0; x < WORLD_WIDTH; x++)
            if (Check_Square_Scouted((int16_t)x, (int16_t)y, (int16_t)wp)) squares.push_back({x, y});
    return squares;
}

}  // namespace

class Scouting : public Army_Test {
protected:
    // Four players are in play here, 0 to 3, and both planes start with nothing scouted.
    void SetUp() override
    {
        Army_Test::SetUp();
        _num_players = 4;
        Clear_Square_Scouted_Flags(0);
        Clear_Square_Scouted_Flags(1);
    }
};

// The last argument is a plain radius: 2 gives 5 by 5 squares, where the exploring call needs
// range 3 for the same block. Around row 1 the block slides to rows 0 to 4, and at row 39 it is
// cut to two rows.
TEST_F(Scouting, BlocksStayOnTheMapAtRowOneAndWrapAtColumnFiftyNine)
{
    Explore_All(0);
    Set_Square_Scouted_Flags(20, 1, 0, 2);
    auto squares = Scouted_Squares(0);
    ASSERT_EQ(squares.size(), 25u);
    EXPECT_EQ(squares.front(), (std::pair<int, int>{18, 0}));
    EXPECT_EQ(squares.back(), (std::pair<int, int>{22, 4}));
    Clear_Square_Scouted_Flags(0);
    Set_Square_Scouted_Flags(59, 20, 0, 2);
    squares = Scouted_Squares(0);
    ASSERT_EQ(squares.size(), 25u);
    std::vector<int> columns;
    for (int i = 0; i < 5; i++) columns.push_back(squares[i].first);
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 57, 58, 59}));
    Clear_Square_Scouted_Flags(0);
    Set_Square_Scouted_Flags(30, 39, 0, 1);
    EXPECT_EQ(Scouted_Squares(0).size(), 6u);
    EXPECT_TRUE(Scouted_Squares(1).empty());
}

// Radius 3 covers 49 squares, of which just the two explored ones count. With Nature Awareness the
// update takes in both planes, yet plane 1 stays empty because nothing there is explored.
TEST_F(Scouting, UnexploredSquaresAreNeverScouted)
{
    _square_explored[World_Square_Index(10, 10, 0)] = 15;
    _square_explored[World_Square_Index(11, 10, 0)] = 3;  // partly explored counts
    Set_Square_Scouted_Flags(10, 10, 0, 3);
    EXPECT_EQ(Scouted_Squares(0), (std::vector<std::pair<int, int>>{{10, 10}, {11, 10}}));
    // Under Nature Awareness too.
    _players[0].Globals[ge_Natures_Awareness] = 1;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(Scouted_Squares(0).size(), 2u);
    EXPECT_TRUE(Scouted_Squares(1).empty());
}

// A block has (2r + 1) squared squares. Flight or patrol lifts value 1 to radius 2, which is 25
// squares, but adds nothing to a flyer's 3, which stays at 49. Value 0 scouts nothing, not even
// the unit's own square.
TEST_F(Scouting, UnitRangesByFlightPatrolAndScoutingValue)
{
    Explore_All(0);
    Explore_All(1);
    struct Case {
        const char *what;
        int type;
        uint8_t sight;
        uint8_t status;
        size_t squares;
    } cases[] = {
        {"flying, value 1", FLYER, 1, us_Ready, 25},   {"patrol, value 1", WALKER, 1, us_Patrol, 25},
        {"standing, value 1", WALKER, 1, us_Ready, 9}, {"value 0", WALKER, 0, us_Ready, 0},
        {"flying, value 3", FLYER, 3, us_Ready, 49},
    };
    for (const Case &c : cases) {
        _units = 0;
        const int16_t u = Build_Unit(0, c.type, 30, 20, 1, ARMY_UNIT);
        _UNITS[u].Sight_Range = c.sight;
        _UNITS[u].Status = c.status;
        // The update starts from cleared flags: the count falls from 25 to 9 between cases without
        // a clearing call here.
        Update_Scouted_And_Contacted();
        EXPECT_EQ(Scouted_Squares(1).size(), c.squares) << c.what;
        EXPECT_TRUE(Scouted_Squares(0).empty()) << c.what;
    }
    // In a tower the unit scouts both planes.
    _units = 0;
    const int16_t u = Build_Unit(0, WALKER, 50, 30, 1, ARMY_UNIT);
    _UNITS[u].Sight_Range = 1;
    _UNITS[u].in_tower = UNIT_IN_TOWER;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(Scouted_Squares(0).size(), 9u);
    EXPECT_EQ(Scouted_Squares(1).size(), 9u);
}

// The radius goes 2, 3, 5 and then 4. The last step shrinks the block from 121 to 81 squares while
// the earlier conditions still hold, so the final matching test sets the radius and not the
// largest one.
TEST_F(Scouting, CityRangesLastTestWins)
{
    Explore_All(0);
    const int16_t c = Build_City(0, 30, 20, 0);
    Update_Scouted_And_Contacted();
    EXPECT_EQ(Scouted_Squares(0).size(), 25u);
    _CITIES[c].bldg_status[35] = 1;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(Scouted_Squares(0).size(), 49u);
    _CITIES[c].enchantments[ce_Natures_Eye] = 1;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(Scouted_Squares(0).size(), 121u);
    _CITIES[c].bldg_status[18] = 0;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(Scouted_Squares(0).size(), 81u);
}

// The scout sees columns 28 to 32 and rows 18 to 22. The invisible unit and everything of owner 5
// lie inside that block, and player 2's unit at column 35 lies outside.
TEST_F(Scouting, NoContactWithInvisibleUnitsOrNeutrals)
{
    Explore_All(0);
    const int16_t scout = Build_Unit(0, WALKER, 30, 20, 0, ARMY_UNIT);
    _UNITS[scout].Sight_Range = 2;
    const int16_t invisible = Build_Unit(1, WALKER, 31, 20, 0, ARMY_UNIT);
    _UNITS[invisible].enchantments = UE_INVISIBILITY;
    Build_Unit(5, WALKER, 32, 20, 0, ARMY_UNIT);
    Build_City(5, 29, 21, 0);
    Build_Unit(2, WALKER, 35, 20, 0, ARMY_UNIT);  // out of sight
    Update_Scouted_And_Contacted();
    for (int j = 1; j < NUM_PLAYERS; j++) {
        EXPECT_EQ(_players[0].Dipl_Contacted[j], 0) << j;
        EXPECT_EQ(_players[j].Dipl_Contacted[0], 0) << j;
    }
    // The same wizard's visible unit, or its city, makes contact both ways.
    _UNITS[invisible].enchantments = 0;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(_players[0].Dipl_Contacted[1], 1);
    EXPECT_EQ(_players[1].Dipl_Contacted[0], 1);
    // Column 28, row 19 is within the scout's block, so a city is enough for contact without a
    // unit.
    Build_City(3, 28, 19, 0);
    Update_Scouted_And_Contacted();
    EXPECT_EQ(_players[0].Dipl_Contacted[3], 1);
    EXPECT_EQ(_players[3].Dipl_Contacted[0], 1);
    // Contacts are never withdrawn.
    _units = 0;
    _cities = 0;
    Update_Scouted_And_Contacted();
    EXPECT_EQ(_players[0].Dipl_Contacted[1], 1);
    EXPECT_EQ(_players[3].Dipl_Contacted[0], 1);
    EXPECT_EQ(_players[0].Dipl_Contacted[2], 0);
}

// Needs no explored squares or units. Contact goes both ways between the current player and each
// index below _num_players, itself included, but players 1 and 2 do not meet each other, unlike
// after Cheat_Reveal.
TEST_F(Scouting, NatureAwarenessContactsEveryWizardInPlay)
{
    _players[0].Globals[ge_Natures_Awareness] = 1;
    Update_Scouted_And_Contacted();
    for (int j = 0; j < 4; j++) {
        EXPECT_EQ(_players[0].Dipl_Contacted[j], 1) << j;
        EXPECT_EQ(_players[j].Dipl_Contacted[0], 1) << j;
    }
    EXPECT_EQ(_players[0].Dipl_Contacted[4], 0);
    EXPECT_EQ(_players[1].Dipl_Contacted[2], 0);
}

// Contact needs the unit to be on the plane passed in, and it is written on both sides. The
// current player's own unit on the same scouted square makes no contact with itself.
TEST_F(Scouting, ContactThroughOneUnit)
{
    Explore_All(1);
    // Scouts this one square directly, with no unit or city of the current player needed nearby.
    Set_Square_Scouted(40, 10, 1);
    const int16_t enemy = Build_Unit(2, WALKER, 40, 10, 1, ARMY_UNIT);
    Contact_Other_Player(enemy, 0);  // not on that plane
    EXPECT_EQ(_players[0].Dipl_Contacted[2], 0);
    Contact_Other_Player(enemy, 1);
    EXPECT_EQ(_players[0].Dipl_Contacted[2], 1);
    EXPECT_EQ(_players[2].Dipl_Contacted[0], 1);
    const int16_t mine = Build_Unit(0, WALKER, 40, 10, 1, ARMY_UNIT);
    Contact_Other_Player(mine, 1);
    EXPECT_EQ(_players[0].Dipl_Contacted[0], 0);
}
