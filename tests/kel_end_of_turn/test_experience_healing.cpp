// Experience, stasis, training by heroes and healing at the end of a turn.
#include "Computer_Run_Human.h"
#include "End_Of_Turn_Fixture.h"
#include "heroes/Heroes_Services.h"
#include "turn/Experience_Healing.h"
#include "world/Battle_Unit.h"

namespace {

// Indexes into _unit_type_table. SetUp flattens these four records, so the expected numbers below
// come from what a test writes and not from the types' usual values.
constexpr uint8_t SPEARMEN = 39;
constexpr uint8_t SWORDSMEN = 40;
constexpr uint8_t HERO_A = 3;
constexpr uint8_t HERO_B = 4;

// Gives the four test types the same plain record, ten figures of one hit each, so that a unit has
// 10 hits in all unless a test says otherwise. A test that wants healers or bigger units changes
// the record after SetUp, and must do so again whenever it calls SetUp itself.
class EndOfTurn_Healing : public End_Of_Turn_Test {
protected:
    void SetUp() override
    {
        End_Of_Turn_Test::SetUp();
        // Plain test types: no fantastic or healer abilities unless a test sets them.
        for (uint8_t type : {SPEARMEN, SWORDSMEN, HERO_A, HERO_B}) {
            _unit_type_table[type].Abilities = 0;
            _unit_type_table[type].race = 0;
            _unit_type_table[type].Hits = 1;
            _unit_type_table[type].Figures = 10;
        }
    }
    // The figure count comes from the type record and not from the unit, so 8 figures of 5 hits
    // give 40 however many figures still stand.
    static int Total_Hits(int16_t unit_idx)
    {
        return Unit_Hit_Points(unit_idx) * _unit_type_table[_UNITS[unit_idx].type].Figures;
    }
};

TEST_F(EndOfTurn_Healing, ExperienceGrowsOnePointAndSetsTheLevel)
{
    // One point short of the next level: 119 + 1 = 120 has to raise the level from 2 to 3 in the
    // same pass that adds the point.
    int16_t veteran = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    _UNITS[veteran].XP = 119;
    _UNITS[veteran].Level = 2;
    int16_t summoned = Build_Unit(0, 180, 10, 10, 0, TURN_UNIT);
    // An ordinary type that would gain a point; the undead bit in mutations is what denies it.
    int16_t undead = Build_Unit(1, SPEARMEN, 10, 10, 0, TURN_UNIT);
    _UNITS[undead].mutations = UM_UNDEAD;
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[veteran].XP, 120);
    EXPECT_EQ(_UNITS[veteran].Level, 3);
    EXPECT_EQ(_UNITS[summoned].XP, 0) << "summoned creatures gain nothing";
    EXPECT_EQ(_UNITS[undead].XP, 0) << "the undead gain nothing";
}

TEST_F(EndOfTurn_Healing, TimeStopGivesExperienceOnlyToTheCaster)
{
    int16_t mine = Build_Unit(1, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    int16_t theirs = Build_Unit(0, SWORDSMEN, 20, 20, 0, TURN_UNIT);
    // Holds the caster's index plus one, with 0 for no time stop: 2 means player 1, so the unit of
    // player 0 gains nothing.
    g_timestop_player_num = 2;
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[mine].XP, 1);
    EXPECT_EQ(_UNITS[theirs].XP, 0);
}

TEST_F(EndOfTurn_Healing, BestTrainerOfASquareTrainsItsUnitsOnce)
{
    Build_Hero(0, HERO_A, 0, 10, 10, 0, {.sight_range = 1, .level = 2, .xp = TBL_Experience[2]},
               {.in_service = true, .abilities = hab_Armsmaster});
    // At level 0 this hero offers (0 + 1) x 3 = 3 against the other's 6. Adding both would leave
    // the trainee at 1 + 6 + 3 = 10, and letting the later hero win would leave it at 4.
    Build_Hero(0, HERO_B, 1, 10, 10, 0, TURN_UNIT, {.in_service = true, .abilities = hab_Armsmaster_Super});
    int16_t trainee = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    int16_t elsewhere = Build_Unit(0, SWORDSMEN, 30, 30, 0, TURN_UNIT);
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[trainee].XP, 1 + 6) << "the larger of (2 + 1) x 2 and (0 + 1) x 3, once";
    EXPECT_EQ(_UNITS[trainee].Level, 0);
    EXPECT_EQ(_UNITS[elsewhere].XP, 1);
}

TEST_F(EndOfTurn_Healing, UnitRecoveryClearsDamageOfLivingUnits)
{
    _players[0].Globals[ge_Unit_Recovery] = 1;
    int16_t living = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    _UNITS[living].Damage = 4;
    // Same owner, same square and same damage as the living unit, and SetUp made the two types
    // alike, so the undead bit alone accounts for the difference.
    int16_t undead = Build_Unit(0, SPEARMEN, 10, 10, 0, TURN_UNIT);
    _UNITS[undead].mutations = UM_UNDEAD;
    _UNITS[undead].Damage = 4;
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[living].Damage, 0);
    EXPECT_EQ(_UNITS[undead].Damage, 4);
}

TEST_F(EndOfTurn_Healing, StasisTakesHoldThenRollsToBreakFree)
{
    int16_t unit = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    // The mark has two stages. The first check only turns UM_STASIS_INIT into UM_STASIS_LINGER;
    // from the second check on the unit rolls its resistance less 5 against a draw of 1..10.
    _UNITS[unit].mutations = UM_STASIS_INIT;
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[unit].mutations, UM_STASIS_LINGER) << "no roll in the first turn";

    // Resistance 30 - 5 beats any draw of 1..10: the unit is free.
    _unit_type_table[SWORDSMEN].Resist = 30;
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[unit].mutations, 0);

    // Resistance 0 - 5 never does.
    _unit_type_table[SWORDSMEN].Resist = 0;
    // Set by hand because the check before cleared it, and straight to the lingering stage so that
    // the next call rolls.
    _UNITS[unit].mutations = UM_STASIS_LINGER;
    Do_All_Units_XP_Check();
    EXPECT_EQ(_UNITS[unit].mutations, UM_STASIS_LINGER);
}

// Rest of the hit total against a draw of 1..divisor settles the fraction.
TEST_F(EndOfTurn_Healing, HealingRateFollowsWhereTheUnitStands)
{
    struct Case {
        const char *where;
        bool in_city, building;
        int divisor;
    };
    const Case cases[] = {
        {"field", false, false, 20}, {"city", true, false, 10}, {"city with building", true, true, 6}};
    for (const Case &c : cases) {
        World_Clear();
        // A fresh world for each case, or the city of one case would still stand in the next.
        // SetUp also flattens the type records, so the figures and hits have to be set after it.
        SetUp();
        int16_t unit = Build_Unit(0, SWORDSMEN, 5, 5, 0, TURN_UNIT);
        _unit_type_table[SWORDSMEN].Figures = 8;
        _unit_type_table[SWORDSMEN].Hits = 5;  // 40 hits in all
        _UNITS[unit].Damage = 20;
        if (c.in_city) {
            int16_t city = Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 4, .size = 1});
            if (c.building) _CITIES[city].bldg_status[10] = 1;
        }
        int total = Total_Hits(unit);
        int whole = 0, rest = total;
        // The strict comparison leaves an exact multiple with a full divisor as its rest, which no
        // draw can beat. 40 hits in the field: whole 1, rest 20, so always 2 healed; in the city 3
        // and rest 10, so always 4; with the building 6 and rest 4, so 7 on a draw of 1..4 and
        // otherwise 6.
        while (rest > c.divisor) {
            whole++;
            rest -= c.divisor;
        }
        // Taken right before the healing: the forecast holds only while this unit's roll is the
        // next draw, which it is with a single unit in the world.
        int draw = Peek_Draws({c.divisor})[0];
        Heal_All_Units();
        EXPECT_EQ(_UNITS[unit].Damage, 20 - whole - (rest >= draw ? 1 : 0)) << c.where;
    }
}

TEST_F(EndOfTurn_Healing, FieldHealingOfTenHitsIsATenInTwentyChance)
{
    _unit_type_table[SWORDSMEN].Figures = 10;
    _unit_type_table[SWORDSMEN].Hits = 1;
    int healed = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        // Each round starts the unit list over, so 400 rounds do not pile up 400 units.
        _units = 0;
        int16_t unit = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
        ASSERT_EQ(Total_Hits(unit), 10);
        _UNITS[unit].Damage = 5;
        Set_Random_Seed(seed);
        // 10 hits against a divisor of 20 give no whole point, so the draw alone decides: 1..10
        // heals one point, 11..20 none.
        int draw = Peek_Draws({20})[0];
        Heal_Unit(unit, 20, 0);
        EXPECT_EQ(_UNITS[unit].Damage, draw <= 10 ? 4 : 5);
        healed += _UNITS[unit].Damage == 4;
    }
    // 200 of 400 are expected with a standard deviation of 10, so the bounds lie five deviations
    // away on either side.
    EXPECT_GT(healed, 150);
    EXPECT_LT(healed, 250);
}

TEST_F(EndOfTurn_Healing, NoHealingWithoutDamageOrForTheDeadAndUndead)
{
    int16_t healthy = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    int16_t undead = Build_Unit(0, SPEARMEN, 20, 20, 0, TURN_UNIT);
    _UNITS[undead].mutations = UM_UNDEAD;
    _UNITS[undead].Damage = 5;
    // Comparing damage would miss a needless draw, which heals nobody but shifts all later random
    // results.
    uint32_t seed = Get_Random_Seed();
    Heal_All_Units();
    EXPECT_EQ(_UNITS[healthy].Damage, 0);
    EXPECT_EQ(_UNITS[undead].Damage, 5);
    EXPECT_EQ(Get_Random_Seed(), seed) << "no draw for units that do not heal";
}

TEST_F(EndOfTurn_Healing, TwoHealersTreatEachUnitOnce)
{
    _unit_type_table[SPEARMEN].Abilities = UA_HEALER;
    _unit_type_table[SWORDSMEN].Figures = 10;
    _unit_type_table[SWORDSMEN].Hits = 5;  // 50 hits: a treatment heals 10
    Build_Unit(0, SPEARMEN, 10, 10, 0, TURN_UNIT);
    Build_Unit(0, SPEARMEN, 10, 10, 0, TURN_UNIT);
    int16_t patient = Build_Unit(0, SWORDSMEN, 10, 10, 0, TURN_UNIT);
    // One treatment takes 10 and leaves 20, or 19 after the patient's own roll. A second treatment
    // would leave 10 at most and break the lower bound.
    _UNITS[patient].Damage = 30;
    Heal_All_Units();
    // Treated once (-10) before its own turn, then it heals by the treated mark's divisor: 50 / 66
    // leaves a rest of 50 against a draw of 1..66.
    EXPECT_GE(_UNITS[patient].Damage, 19);
    EXPECT_LE(_UNITS[patient].Damage, 20);
}

TEST_F(EndOfTurn_Healing, HealerOnAnOverfullSquareKillsNobody)
{
    _unit_type_table[SPEARMEN].Abilities = UA_HEALER;
    Build_Unit(0, SPEARMEN, 10, 10, 0, TURN_UNIT);
    for (int k = 0; k < 10; k++) {
        // Units 1 to 5 belong to player 0 and 6 to 10 to player 5. Units 6 to 8 are expected to be
        // treated too, so the healer goes by square and not by owner.
        int16_t unit = Build_Unit(k < 5 ? 0 : 5, SWORDSMEN, 10, 10, 0, TURN_UNIT);
        _UNITS[unit].Damage = 5;
    }
    Heal_All_Units();
    // A negative owner_idx marks a dead unit.
    for (int k = 0; k < 11; k++) EXPECT_GE(_UNITS[k].owner_idx, 0) << "unit " << k << " lives";
    // The first nine units on the square (the healer and eight patients) were treated: 10 hits, 2
    // healed; the last two healed only by chance.
    for (int k = 1; k < 9; k++) EXPECT_LE(_UNITS[k].Damage, 3) << k;
    for (int k = 9; k < 11; k++) EXPECT_GE(_UNITS[k].Damage, 4) << k;
}

// A hero of the human reaching a level is shown to the person playing it; while the computer plays
// the human nothing is shown and the hero takes its level as a computer wizard's does.
TEST_F(EndOfTurn_Healing, AHerosNewLevelIsShownOnlyToAPerson)
{
    // Static, so that the lambda can count without capturing anything. It outlives the test body,
    // hence the reset on entry.
    static int shown;
    shown = 0;
    Heroes_Services services = {};
    services.level_up = [](int16_t) { shown++; };
    Heroes_Set_Services(services);
    const int16_t hero = Build_Hero(0, HERO_A, 0, 10, 10, 0, TURN_UNIT, {.in_service = true});
    _UNITS[hero].XP = (int16_t)(TBL_Experience[1] - 1);
    Do_All_Units_XP_Check();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(_UNITS[hero].Level, 1);
    _UNITS[hero].XP = (int16_t)(TBL_Experience[2] - 1);
    {
        // The computer plays the human only while this object lives; the braces end that before
        // the results are checked.
        Computer_Run_Human computer_run;
        Do_All_Units_XP_Check();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(_UNITS[hero].Level, 2);
    // The services are global, so the counting callback must not stay behind for later tests.
    Heroes_Set_Services({});
}

}  // namespace
