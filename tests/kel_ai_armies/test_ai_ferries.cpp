// Ferry meeting points, units at sea and the re-rating of a landmass.
#include <gtest/gtest.h>

#include "Army_Fixture.h"
#include "ai/AI_Army_Planning.h"
#include "ai/AI_Ferries.h"

namespace {

// Every test starts with an empty list of ferry points. Tests that build a second world call SetUp
// again, which clears the points along with the units and cities of the first.
class AiFerry : public Army_Test {
protected:
    void SetUp() override
    {
        Army_Test::SetUp();
        _ai_ferry_count = 0;
        Point_At(1);
    }
};

constexpr int16_t GALLEY = 36;

// A repeated point is dropped without using up a place, and the plane is part of the comparison.
TEST_F(AiFerry, TheSixteenthPointAndARepeatedPointAreRefused)
{
    AI_Stacks_Ferry_Add_Location(3, 4, 0);
    AI_Stacks_Ferry_Add_Location(3, 4, 0);
    EXPECT_EQ(_ai_ferry_count, 1);
    AI_Stacks_Ferry_Add_Location(3, 4, 1);  // the same square on the other plane is another point
    EXPECT_EQ(_ai_ferry_count, 2);
    // Two places are already taken, so 13 of the 20 new points fit: i = 0 to 12. The last place,
    // index 14, therefore holds x = 12, and the later points are dropped without overwriting it.
    for (int16_t i = 0; i < 20; i++) AI_Stacks_Ferry_Add_Location(i, 30, 0);
    EXPECT_EQ(_ai_ferry_count, 15);
    EXPECT_EQ(_ai_ferry_wx_array[14], 12);
}

// Ships already under way count against a point's room of nine. A full point is withdrawn by
// setting its plane to -1 and keeps its place in the list.
TEST_F(AiFerry, TwoGalleysSailingToAPointFillIt)
{
    Type_Patch galley(GALLEY);
    // The capacity is fixed at 5 so that the sum does not depend on the type table: one galley
    // fills 6 of 9, the second takes it past the limit.
    galley->Transport = 5;
    AI_Stacks_Ferry_Add_Location(20, 20, 0);
    AI_Stacks_Ferry_Add_Location(30, 30, 0);
    for (int i = 0; i < 2; i++) {
        const int16_t k = Build_Unit(1, GALLEY, (int16_t)(22 + i), 22, 0, AI_UNIT);
        _UNITS[k].Status = us_GOTO;
        _UNITS[k].dst_wx = 20;
        _UNITS[k].dst_wy = 20;
    }
    // An empty galley at sea goes to the nearest point still offered.
    const int16_t empty = Build_Unit(1, GALLEY, 21, 21, 0, AI_UNIT);
    AI_Stacks_Ocean_Landmass_Orders(1, 0);
    EXPECT_EQ(_ai_ferry_wp_array[0], -1);  // 2 x (1 + 5) = 12 of 9
    EXPECT_EQ(_UNITS[empty].Status, us_GOTO);
    // The empty galley at (21, 21) is next to the first point, so a destination of 30 shows that
    // the two ships under way were counted before it was given its orders.
    EXPECT_EQ(_UNITS[empty].dst_wx, 30);
}

// Three squares at sea hold the three cases: a soldier alone, a soldier with a swimmer and a
// soldier with a ship. The first alone may be removed, and not until the wizard has a war
// landmass.
TEST_F(AiFerry, StrandedUnitsAreRemovedOnlyWithAWarLandmassAndNeverBesideASwimmer)
{
    Land(40, 5, 50, 15, 2);
    const int16_t foot = Foot_Type();
    // The search starts above the foot type, so patching the result as a swimmer cannot change the
    // foot soldiers as well.
    const int16_t swimmer =
        Find_Type([](const Unit_Type_Record &r) { return r.Transport == 0 && r.Melee > 0 && r.Construction == 0; },
                  (int16_t)(foot + 1));
    ASSERT_GT(swimmer, foot);
    Type_Patch patch(swimmer);
    patch->Move_Flags = MV_SWIMMING;
    patch->Abilities = 0;
    const int16_t lost = Build_Unit(1, foot, 10, 30, 0, AI_UNIT);
    const int16_t carried = Build_Unit(1, foot, 12, 30, 0, AI_UNIT);
    const int16_t with_swimmer = Build_Unit(1, swimmer, 12, 30, 0, AI_UNIT);
    const int16_t aboard = Build_Unit(1, foot, 14, 30, 0, AI_UNIT);
    const int16_t ship = Build_Unit(1, GALLEY, 14, 30, 0, AI_UNIT);
    AI_Stacks_Wartime_Ocean_Movement_And_Cleanup(1, 0);
    EXPECT_EQ(_UNITS[lost].owner_idx, 1);  // no war landmass: left alone

    AI_Set_Landmass_War_Target(0, 1, 2);
    // The gathering square of the war landmass is the destination for swimmers at sea, which is
    // why the swimmer is later expected to head for x = 45.
    _ai_continents.wx[0][1][2] = 45;
    _ai_continents.wy[0][1][2] = 10;
    AI_Stacks_Wartime_Ocean_Movement_And_Cleanup(1, 0);
    EXPECT_EQ(_UNITS[lost].owner_idx, -1);
    EXPECT_EQ(_UNITS[carried].owner_idx, 1);
    EXPECT_EQ(_UNITS[with_swimmer].owner_idx, 1);
    EXPECT_EQ(_UNITS[with_swimmer].Status, us_GOTO);  // a swimmer at sea heads for the war landmass
    EXPECT_EQ(_UNITS[with_swimmer].dst_wx, 45);
    EXPECT_EQ(_UNITS[aboard].owner_idx, 1);
    EXPECT_EQ(_UNITS[ship].owner_idx, 1);
    EXPECT_EQ(_UNITS[ship].Status, us_Ready);
}

// Own units must outnumber ten times the foreign ones for a landmass with an own city to count as
// held. One enemy gives 10: nine units leave it contested, eleven hold it.
TEST_F(AiFerry, ReEvaluationRatesTheLandmassByCitiesAndStrength)
{
    Land(5, 5, 15, 15, 3);
    const int16_t foot = Foot_Type();
    struct Case {
        int own_cities;
        int own_units;
        int enemy_units;
        bool allied_city;
        uint8_t type;
    };
    const Case cases[] = {
        {1, 1, 0, false, ait_Held},       // no foreign strength
        {1, 9, 1, false, ait_Contested},  // 10 x 1 is not below 9
        {1, 11, 1, false, ait_Held},     {0, 3, 0, false, ait_No_Own_City}, {0, 0, 0, true, ait_Unusable},
    };
    for (const Case &c : cases) {
        // Units, cities and the treaty of the previous case must go first, since each of them
        // feeds into the rating.
        SetUp();
        Land(5, 5, 15, 15, 3);
        if (c.own_cities) Build_City(1, 8, 8, 0, AI_CITY);
        if (c.allied_city) {
            Build_City(2, 12, 12, 0, AI_CITY);
            _players[1].Dipl_Treaty[2] = 2;
        }
        for (int i = 0; i < c.own_units; i++) Build_Unit(1, foot, 10, 10, 0, AI_UNIT);
        for (int i = 0; i < c.enemy_units; i++) Build_Unit(3, foot, 6, 14, 0, AI_UNIT);
        AI_Reevaluate_Continent(1, 3, 0);
        EXPECT_EQ(_ai_continents.type[0][1][3], c.type) << c.own_cities << c.own_units << c.enemy_units;
        // Index 0 is not the landmass being rated and has to stay unusable in each case.
        EXPECT_EQ(_ai_continents.type[0][1][0], ait_Unusable);
        // An unusable landmass is not checked for a gathering square; with the other ratings the
        // square must be a real place on landmass 3.
        if (c.type != ait_Unusable) {
            const int at = World_Square_Index(_ai_continents.wx[0][1][3], _ai_continents.wy[0][1][3], 0);
            EXPECT_EQ(_landmasses[at], 3);  // the gathering square lies on the landmass
        }
    }
}

// The ship lies at (19, 12), one column west of the coast. Of the shore squares (20, 11), (20, 12)
// and (20, 13) the soldier is sent to the last, and the ship gets a status of its own instead of a
// destination.
TEST_F(AiFerry, ALoadedShipBesideAnEmptyLandmassPutsItsArmyAshore)
{
    Land(20, 10, 25, 15, 4);
    _ai_continents.type[0][1][4] = ait_No_Target;
    const int16_t ship = Build_Unit(1, GALLEY, 19, 12, 0, AI_UNIT);
    const int16_t soldier = Build_Unit(1, Foot_Type(), 19, 12, 0, AI_UNIT);
    AI_Stacks_Ocean_Landmass_Orders(1, 0);
    EXPECT_EQ(_UNITS[soldier].Status, us_GOTO);
    EXPECT_EQ(_UNITS[soldier].dst_wx, 20);
    EXPECT_EQ(_UNITS[soldier].dst_wy, 13);
    EXPECT_EQ(_UNITS[ship].Status, us_SeekTransport);

    // A landmass with one of the player's cities is home: without a war landmass nobody lands.
    SetUp();
    Land(20, 10, 25, 15, 4);
    // This city is what differs from the first half: the same ship and soldier beside the same
    // coast now stay ready.
    Build_City(1, 23, 12, 0, AI_CITY);
    const int16_t ship2 = Build_Unit(1, GALLEY, 19, 12, 0, AI_UNIT);
    const int16_t soldier2 = Build_Unit(1, Foot_Type(), 19, 12, 0, AI_UNIT);
    AI_Stacks_Ocean_Landmass_Orders(1, 0);
    EXPECT_EQ(_UNITS[soldier2].Status, us_Ready);
    EXPECT_EQ(_UNITS[ship2].Status, us_Ready);
}

}  // namespace
