// Founding outposts, room on a square and eviction from an overfull square.
#include "Army_Fixture.h"
#include "world/Army_Queries.h"
#include "world/Battlefield.h"
#include "world/Unit_Order_Rules.h"

using namespace army_test;

class Settling : public Army_Test {
protected:
    // The battle square is a global that outlasts a test, and one case below moves it to (19, 19).
    // It goes back to -1, off the map, before the base class cleans up, or later evictions would
    // still skip that square.
    void TearDown() override
    {
        _combat_wx = _combat_wy = -1;
        Army_Test::TearDown();
    }
};

TEST_F(Settling, UndeadSettlerFoundsNothing)
{
    const int16_t settler = Build_Unit(0, SETTLER, 12, 12, 0, ARMY_UNIT);
    _UNITS[settler].mutations = UM_UNDEAD;
    EXPECT_EQ(Army_Do_Settle(1, &settler), 0);
    EXPECT_TRUE(m_recorder.outposts.empty());
}

TEST_F(Settling, FirstLivingSettlerFoundsWhereverItStandsInTheList)
{
    const int16_t walker = Build_Unit(2, WALKER, 12, 12, 1, ARMY_UNIT);
    const int16_t undead = Build_Unit(2, SETTLER, 12, 12, 1, ARMY_UNIT);
    _UNITS[undead].mutations = UM_UNDEAD;
    const int16_t settler = Build_Unit(2, SETTLER, 12, 12, 1, ARMY_UNIT);
    // The one able founder stands last, behind a unit that is no settler and an undead settler.
    // The recorded tuple ends in the founder's index, so picking either of the first two entries
    // fails the comparison.
    const int16_t list[3] = {walker, undead, settler};
    EXPECT_EQ(Army_Do_Settle(3, list), 1);
    ASSERT_EQ(m_recorder.outposts.size(), 1u);
    EXPECT_EQ(m_recorder.outposts[0], (std::tuple<int, int, int, int, int, int>{12, 12, 1, rt_Dwarven, 2, settler}));
    m_recorder.outpost_answer = 0;  // the site is refused
    EXPECT_EQ(Army_Do_Settle(3, list), 0);
}

TEST_F(Settling, RoomOnASquare)
{
    Water(40, 5, 0);
    Water(41, 5, 0);
    const int16_t walker = Build_Unit(0, WALKER, 1, 1, 0, ARMY_UNIT);
    const int16_t ship = Build_Unit(0, SHIP, 1, 1, 0, ARMY_UNIT);
    const int16_t flying_ship = Build_Unit(0, SHIP, 1, 1, 0, ARMY_UNIT);
    _UNITS[flying_ship].enchantments = UE_FLIGHT;
    const int16_t swimmer = Build_Unit(0, SWIMMER, 1, 1, 0, ARMY_UNIT);
    Build_Units(3, 0, WALKER, 30, 5, 0);
    Build_Unit(1, WALKER, 31, 5, 0, ARMY_UNIT);
    const int16_t wind_walker = Build_Unit(0, WALKER, 41, 5, 0, ARMY_UNIT);
    _UNITS[wind_walker].enchantments = UE_WINDWALKING;
    // Room is nine less the units already there: three walkers at column 30 leave 6. A foreign
    // unit or ground the mover cannot enter leaves 0. Columns 40 and 41 are both water, but the
    // wind walker at 41 lets a land walker in and takes one place itself, hence 8.
    struct Case {
        int x, unit;
        int16_t room;
    } cases[] = {
        {20, walker, 9}, {20, ship, 0},   {20, flying_ship, 9}, {30, walker, 6}, {31, walker, 0},
        {50, walker, 0}, {40, walker, 0}, {40, swimmer, 9},     {41, walker, 8}, {40, ship, 9},
    };
    for (const Case &c : cases) {
        const int wy = c.x == 50 ? 30 : 5;  // (50, 30) is a tower
        EXPECT_EQ(Unit_Space_At_Square((int16_t)c.x, (int16_t)wy, 0, 0, (int16_t)c.unit), c.room)
            << c.x << " unit " << c.unit;
    }
    // Six more on top of the three make nine, so the room falls to exactly 0.
    Build_Units(6, 0, WALKER, 30, 5, 0);
    EXPECT_EQ(Unit_Space_At_Square(30, 5, 0, 0, walker), 0);
}

TEST_F(Settling, EvictionAtTheTopRowLooksAtRowsZeroToTwo)
{
    // Ten units now share (10, 0), one over the limit. With (9, 0) full as well, the first free
    // square in row order is (11, 0).
    Build_Units(9, 0, WALKER, 10, 0, 0);
    const int16_t unit = Build_Unit(0, WALKER, 10, 0, 0, ARMY_UNIT);
    Build_Units(9, 0, WALKER, 9, 0, 0);
    Evict_Unit(unit);
    EXPECT_EQ(_UNITS[unit].wx, 11);
    EXPECT_EQ(_UNITS[unit].wy, 0);
    // Rows 0 and 1 taken: the block still has three rows.
    _UNITS[unit].wx = 10;
    // With rows 0 and 1 full from column 9 to 11, the unit lands on (9, 2), two rows away. A block
    // clipped to rows 0 and 1 would find nothing.
    Build_Units(9, 0, WALKER, 11, 0, 0);
    for (int x = 9; x <= 11; x++) Build_Units(9, 0, WALKER, x, 1, 0);
    Evict_Unit(unit);
    EXPECT_EQ(_UNITS[unit].wx, 9);
    EXPECT_EQ(_UNITS[unit].wy, 2);
    EXPECT_EQ(_UNITS[unit].wp, 0);
}

TEST_F(Settling, EvictionAtColumnZeroTriesColumnFiftyNineFirst)
{
    Build_Units(9, 0, WALKER, 0, 10, 1);
    const int16_t unit = Build_Unit(0, WALKER, 0, 10, 1, ARMY_UNIT);
    // The map wraps from column 0 to 59, so the upper left neighbour of (0, 10) is (59, 9).
    Evict_Unit(unit);
    EXPECT_EQ(_UNITS[unit].wx, 59);
    EXPECT_EQ(_UNITS[unit].wy, 9);
    EXPECT_EQ(_UNITS[unit].wp, 1);
}

TEST_F(Settling, EvictionSkipsTheBattleSquareLairsOwnCitiesAndFullSquares)
{
    // The neighbours are ruled out in scan order, each for a different reason, until (19, 21) is
    // the first one left.
    Build_Units(9, 0, WALKER, 20, 20, 0);
    const int16_t unit = Build_Unit(0, WALKER, 20, 20, 0, ARMY_UNIT);
    _combat_wx = 19, _combat_wy = 19;                 // on plane 1 it would still count
    Place_Lair(20, 19, 0);                            // lair
    m_recorder.own_cities.push_back({21, 19, 0, 0});  // own city
    Build_Unit(3, WALKER, 19, 20, 0, ARMY_UNIT);      // another owner
    Water(21, 20, 0);                                 // water
    Evict_Unit(unit);
    EXPECT_EQ(_UNITS[unit].wx, 19);
    EXPECT_EQ(_UNITS[unit].wy, 21);
    EXPECT_EQ(_UNITS[unit].owner_idx, 0);
}

TEST_F(Settling, UnitWithNowhereToGoIsRemoved)
{
    Build_Units(9, 0, WALKER, 20, 20, 0);
    const int16_t unit = Build_Unit(0, WALKER, 20, 20, 0, ARMY_UNIT);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy) Water(20 + dx, 20 + dy, 0);
    Evict_Unit(unit);
    // Owner -1 marks the removed unit, which is still read through its old index.
    EXPECT_EQ(_UNITS[unit].owner_idx, -1);
}

TEST_F(Settling, UnitEvictedFromATowerLeavesOntoItsPlane)
{
    Build_Units(9, 0, WALKER, 52, 30, 0);
    const int16_t unit = Build_Unit(0, WALKER, 52, 30, 1, ARMY_UNIT);
    _UNITS[unit].in_tower = UNIT_IN_TOWER;
    // The nine others stand on plane 0 and the evicted unit on plane 1. It keeps its own plane and
    // loses the tower mark as it steps to the first neighbour.
    Evict_Unit(unit);
    EXPECT_EQ(_UNITS[unit].wx, 51);
    EXPECT_EQ(_UNITS[unit].wy, 29);
    EXPECT_EQ(_UNITS[unit].wp, 1);
    EXPECT_EQ(_UNITS[unit].in_tower, 0);
}
