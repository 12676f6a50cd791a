/*
 * Checks which attacks are allowed and what a permitted one costs in arrows, half-moves and blows
 * received. Each test builds its units in index order and then calls the attack or check under
 * test by those indexes, so the order of the builders matters. A shot turned down for the human is
 * reported through the refusal hook, which the test class points at a list the tests compare.
 * Where a test loops over cases that need fresh units, it resets the combat tables first so that
 * the same indexes can be built again.
 */
#include <vector>

#include "Turn_Fixture.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_Attack.h"
#include "combat/Combat_Checks.h"

namespace {
std::vector<int16_t> m_refusals;
void Refused(int16_t record) { m_refusals.push_back(record); }
}  // namespace

class AttackChecks : public Turn_Test {
protected:
    void SetUp() override
    {
        // The base class installs an empty set of services, so it has to run before the recorder
        // goes in below, or it would wipe it out.
        Turn_Test::SetUp();
        // The list outlives a single test, so refusals of an earlier one are dropped here.
        m_refusals.clear();
        Combat_Services services = {};
        services.attack_refused = Refused;
        Combat_Set_Services(services);
    }
};

TEST_F(AttackChecks, AnAdjacentArcherShootsUnlessItsTargetIsImmuneToMissiles)
{
    struct Case {
        uint16_t target_attributes;
        bool shoots;
    } cases[] = {{0, true}, {UI_MISSILES_IMMUNITY, false}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &archer = Build_Battle_Archer(0, 0, 5, 5);
        archer.Move_Halves = 30;
        Battle_Unit_Record &target = Build_Battle_Unit(1, 1, {.melee = 3, .defense = 1, .hits = 2, .figures = 4});
        target.Grid_X = 6, target.Grid_Y = 6;
        target.Attribs_1 = c.target_attributes;
        Battle_Unit_Attack(0, 1, 6, 6);
        // The archer starts with 4 arrows. A shot leaves 3, while against the immune target all 4
        // remain, yet the target still counts one attack, so the blow was struck by hand.
        EXPECT_EQ(archer.Ammo, c.shoots ? 3 : 4) << "attributes " << c.target_attributes;
        EXPECT_EQ(target.Times_Attacked, 1);
    }
}

TEST_F(AttackChecks, AShotAtAnUnseenTargetIsRefusedToTheHumanAndDroppedForTheComputer)
{
    struct Case {
        int owner;
        std::vector<int16_t> refusals;
    } cases[] = {{0, {3}}, {1, {}}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        m_refusals.clear();
        Battle_Unit_Record &archer = Build_Battle_Archer(c.owner, 0, 5, 5);
        archer.Move_Halves = 6;
        Battle_Unit_Record &target = Build_Battle_Unit(1 - c.owner, 1);
        target.Grid_X = 8, target.Grid_Y = 5;
        target.Abilities = UA_INVISIBILITY;
        Battle_Unit_Attack(0, 1, 8, 5);
        // The human's refusal arrives as record 3. The computer's attempt leaves the list empty,
        // and neither owner loses an arrow or a half-move.
        EXPECT_EQ(m_refusals, c.refusals) << "owner " << c.owner;
        EXPECT_EQ(archer.Ammo, 4) << "nothing spent";
        EXPECT_EQ(archer.Move_Halves, 6);
        EXPECT_EQ(target.Times_Attacked, 0);
    }
}

TEST_F(AttackChecks, TheLastArrowEndsTheRangedAttack)
{
    Battle_Unit_Record &archer = Build_Battle_Archer(0, 0, 5, 5);
    archer.Ammo = 1;
    archer.Move_Halves = 30;
    Battle_Unit_Record &target = Build_Battle_Unit(1, 1);
    target.Grid_X = 9, target.Grid_Y = 5;
    Battle_Unit_Attack(0, 1, 9, 5);
    EXPECT_EQ(archer.Ammo, 0);
    EXPECT_EQ(Battle_Unit_Ranged_Kind(&archer), -1);
    EXPECT_EQ(archer.Ranged, 0);
    EXPECT_EQ(Battle_Unit_Has_Ranged_Attack(&archer), 0);
    EXPECT_EQ(archer.Move_Halves, 10) << "a volley costs 20 half-moves";
}

TEST_F(AttackChecks, AWalkerOutsideStrikesTheGateAndBrokenWallsButNotAStandingWall)
{
    battlefield->walls = 1;
    for (auto &row : battlefield->wall_sections)
        for (int16_t &section : row) section = WALL_SECTION_STANDING;
    Battle_Unit_Record &walker = Build_Battle_Unit(0, 0);
    walker.Grid_X = 9, walker.Grid_Y = 11;
    Battle_Unit_Record &defender = Build_Battle_Unit(1, 1);
    struct Case {
        int16_t x, y, section;
        int16_t allowed;
    } cases[] = {
        {8, 12, WALL_SECTION_STANDING, 1}, {8, 11, WALL_SECTION_STANDING, 0}, {8, 11, WALL_SECTION_BREACHED, 1}};
    for (const Case &c : cases) {
        // The second and third cases use the same cell, first with its section standing and then
        // breached, so only the section can change the answer from 0 to 1. The gate cell (8, 12)
        // is open to attack although its section stands.
        defender.Grid_X = c.x, defender.Grid_Y = c.y;
        battlefield->wall_sections[c.y - COMBAT_CITY_Y][c.x - COMBAT_CITY_X] = c.section;
        EXPECT_EQ(Check_Attack_Melee_City_Wall(&walker, &defender), c.allowed) << c.x << "," << c.y;
    }
}

TEST_F(AttackChecks, AWallCrushersShotAtAWallLowersItsMovesToNoLessThanNothing)
{
    battlefield->walls = 1;
    for (auto &row : battlefield->wall_sections)
        for (int16_t &section : row) section = WALL_SECTION_STANDING;
    Battle_Unit_Record &crusher = Build_Battle_Archer(0, 0, 8, 16);
    crusher.Abilities = UA_WALLCRUSHER;
    crusher.Move_Halves = 4;
    // The target is the wall constant instead of a unit index. At 20 half-moves a volley, 4 would
    // become -16, so the result has to be held at 0.
    Battle_Unit_Attack(0, ATTACK_TARGET_WALL, 8, 13);
    EXPECT_EQ(crusher.Move_Halves, 0);
    EXPECT_EQ(crusher.Ammo, 3);
}

TEST_F(AttackChecks, TheMouseOffersAShotOnlyAtWhatTheArcherCanSee)
{
    Build_Battle_Archer(0, 0, 5, 5);
    Battle_Unit_Record &target = Build_Battle_Unit(1, 1);
    Build_Battle_Unit(0, 2);  // no ranged attack
    EXPECT_EQ(Ranged_Mouse_Image(0, 1), MOUSE_IMAGE_SHOT);
    EXPECT_EQ(Ranged_Mouse_Image(2, 1), MOUSE_IMAGE_NO_SHOT);
    target.Abilities = UA_INVISIBILITY;
    EXPECT_EQ(Ranged_Mouse_Image(0, 1), MOUSE_IMAGE_NO_SHOT);
    // Player 0 is the attacker here, so this flag lets his archer see the invisible target again.
    _attacker_sees_illusions = 1;
    EXPECT_EQ(Ranged_Mouse_Image(0, 1), MOUSE_IMAGE_SHOT);
}
