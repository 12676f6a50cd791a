// Strength scores, average unit costs, sight ranges and living players.
#include "End_Of_Turn_Fixture.h"
#include "player/Unit_Strength.h"

namespace {

class EndOfTurn_Strength : public End_Of_Turn_Test {};

TEST_F(EndOfTurn_Strength, ScoringFormulasOfTheFighters)
{
    // The second argument is defense. Ten hits score 24 at defense 3, 60 at 4 and 120 at 5, yet 30
    // at -1, so the score does not rise evenly with defense.
    EXPECT_EQ(Get_Effective_Hits(10, 4), 60);
    EXPECT_EQ(Get_Effective_Hits(10, 5), 120);
    EXPECT_EQ(Get_Effective_Hits(10, 3), 24);
    EXPECT_EQ(Get_Effective_Hits(10, -1), 30);
    // Without melee strength the score is 0, even with a breath of strength 5.
    EXPECT_EQ(Get_Effective_Melee_Strength(0, 5, 4, 0, 101), 0);
    // Melee 4 times 6 figures times 10.
    EXPECT_EQ(Get_Effective_Melee_Strength(4, 0, 6, 0, -1), 240);
    EXPECT_EQ(Get_Effective_Melee_Strength(4, 0, 6, (int16_t)0x8001, -1), 240) << "negative flags count nothing";
    EXPECT_EQ(Get_Effective_Melee_Strength(4, 0, 1, 0, 104), 40 + 1200);
    EXPECT_EQ(Get_Effective_Ranged_Strength(2, 3, 0), 40);
    // The true score does not fit in 16 bits; it must stop at the largest value instead of
    // wrapping to a negative one.
    EXPECT_EQ(Get_Effective_Hits(30000, 12), 32767) << "saturates";
}

TEST_F(EndOfTurn_Strength, TypeScoreAddsHitsRangedAndMelee)
{
    Unit_Type_Record &type = _unit_type_table[40];
    type.Hits = 2;
    type.Figures = 4;
    type.Defense = 4;
    type.Melee = 5;
    type.Ranged = 3;
    type.Attack_Flags = 0;
    type.Ranged_Type = 20;
    // Hits are passed for the whole unit: 2 per figure times 4 figures.
    int hits = Get_Effective_Hits(8, 4);
    int ranged = Get_Effective_Ranged_Strength(3, 4, 0);
    int melee = Get_Effective_Melee_Strength(5, 0, 4, 0, -1);
    // The ranged term is weighted double, the other two count once.
    EXPECT_EQ(Effective_Unit_Type_Strength(40), hits + 2 * ranged + melee);

    type.Ranged_Type = -1;  // -1 / 10 is 0: the ranged term counts (of its strength)
    EXPECT_EQ(Effective_Unit_Type_Strength(40), hits + 2 * ranged + melee);

    type.Ranged_Type = 101;  // a breath adds to the melee term instead
    // The ranged strength of 3 moves into the melee call's second argument, and the doubled ranged
    // term drops out.
    EXPECT_EQ(Effective_Unit_Type_Strength(40), hits + Get_Effective_Melee_Strength(5, 3, 4, 0, 101));
}

TEST_F(EndOfTurn_Strength, UnitScoreCountsDamageAndRefusesStrayIndices)
{
    Unit_Type_Record &type = _unit_type_table[40];
    type.Hits = 2;
    type.Figures = 4;
    type.Defense = 2;
    type.Melee = 5;
    type.Ranged = 0;
    type.Ranged_Type = -1;
    type.Attack_Flags = 0;
    int16_t unit = Build_Unit(0, 40, 10, 10, 0, TURN_UNIT);
    int16_t fresh = Effective_Unit_Strength(unit);
    // Three of the unit's 8 hits are gone. The check fixes the direction of the change, not its
    // size.
    _UNITS[unit].Damage = 3;
    int16_t damaged = Effective_Unit_Strength(unit);
    EXPECT_LT(damaged, fresh);
    EXPECT_EQ(Effective_Unit_Strength(-1), 0);
    // The unit count is the first index past the last unit, so this tests the upper edge.
    EXPECT_EQ(Effective_Unit_Strength(_units), 0);
}

TEST_F(EndOfTurn_Strength, AverageCostCountsOnlyFightingUnitsOfComputerWizards)
{
    // A value the costs below cannot produce, so an untouched average can be told from a computed
    // one.
    _players[1].average_unit_cost = 77;
    _players[2].average_unit_cost = 77;
    _unit_type_table[40].cost = 30;
    _unit_type_table[41].cost = 50;
    _unit_type_table[42].Abilities = UA_CREATEOUTPOST;
    Build_Unit(1, 42, 10, 10, 0, TURN_UNIT);  // settlers only: the old average stays
    Build_Unit(2, 40, 10, 10, 0, TURN_UNIT);
    Build_Unit(2, 41, 10, 10, 0, TURN_UNIT);
    Build_Unit(2, 42, 10, 10, 0, TURN_UNIT);
    Build_Unit(0, 41, 10, 10, 0, TURN_UNIT);
    // Player 2 averages 30 and 50 to 40, its settlers counting neither as cost nor as unit. Player
    // 1 has nothing to average, and player 0 is human, so his unit is ignored.
    AI_Calculate_Average_Unit_Cost();
    EXPECT_EQ(_players[1].average_unit_cost, 77);
    EXPECT_EQ(_players[2].average_unit_cost, 40);
    EXPECT_EQ(_players[0].average_unit_cost, 0);
}

TEST_F(EndOfTurn_Strength, SightRangeOfASquareAndLivingPlayers)
{
    // The arguments are player, x, y and plane; 1 is the least range returned.
    EXPECT_EQ(Player_Units_Max_Range(0, 10, 10, 0), 1) << "an empty square";
    int16_t scout = Build_Unit(0, 40, 10, 10, 1, TURN_UNIT);
    _UNITS[scout].Sight_Range = 3;
    EXPECT_EQ(Player_Units_Max_Range(0, 10, 10, 0), 1) << "the other plane";
    _UNITS[scout].in_tower = 1;
    EXPECT_EQ(Player_Units_Max_Range(0, 10, 10, 0), 3) << "in a tower on both";
    // Asked on the scout's own plane, so ownership alone rules it out.
    EXPECT_EQ(Player_Units_Max_Range(1, 10, 10, 1), 1) << "another player's unit";

    // A player lives while his fortress is active: players 0 and 2 here, of whom 0 is the human.
    _num_players = 3;
    _FORTRESSES[0].active = 1;
    _FORTRESSES[2].active = 1;
    EXPECT_EQ(N_Living_Players(), 2);
    EXPECT_EQ(N_Living_Human_Players(), 1);
    _FORTRESSES[0].active = 0;
    EXPECT_EQ(N_Living_Human_Players(), 0);
}

}  // namespace
