// The entry into battle and the city's aftermath: treaties asked about or honoured, empty cities taken,
// relations after a failed attack, the computer's raze roll, the gold of a city and the raiders'
// rampage.
#include <string>

#include "Outcome_Fixture.h"
#include "combat/City_Aftermath.h"
#include "combat/Combat_Entry.h"
#include "combat/End_Of_Combat.h"
#include "random.h"
#include "world/ALLOC.h"

namespace {

// The tests call Combat, City_Gold, Raze_Check and Rampage_Combat_City directly and read the
// results back from the global tables the fixture prepares. Combat takes its battle square from
// _combat_environ and _combat_environ_idx, and a refused attack resets them to -1, so a test must
// set them again before a second call. Random outcomes are handled in one of three ways: by
// checking bounds, by trying seeds until the wanted branch has been seen, or by reading the coming
// draw with Peek and deriving the expected result from it.
class CombatEntry : public Outcome_Test {
protected:
    // Troops of the player on the square west of the battle.
    std::vector<int16_t> Troops(int owner, int n)
    {
        std::vector<int16_t> troops;
        for (int k = 0; k < n; k++) {
            const int16_t u = Build_Battle_Overland_Unit(owner);
            // Only the column changes, because the fixture puts the attacker's square in the same
            // row as the battle.
            _UNITS[u].wx = (uint8_t)_combat_attacker_wx;
            troops.push_back(u);
        }
        return troops;
    }
};
class CityAftermath : public Outcome_Test {};

// The next draw of RANDOM(n), the generator left where it was.
int Peek(int n)
{
    // The seed is restored after the draw, so the code under test gets the same number. This
    // predicts a branch only while that code's first draw is RANDOM with the same n.
    const uint32_t seed = Get_Random_Seed();
    const int draw = RANDOM(n);
    Set_Random_Seed(seed);
    return draw;
}

// Answer stores the question here and returns m_answer. Both outlive a test, so a test sets
// m_answer before it relies on the reply.
std::string m_question;
int16_t m_answer = 0;
int16_t Answer(const char *text)
{
    m_question = text;
    return m_answer;
}

TEST_F(CombatEntry, AHumanIsAskedAboutATreatyAndNoLeavesEverythingAsItWas)
{
    // Each wizard's record holds its own view of the treaty, so both directions are set.
    _players[1].Dipl_Treaty[0] = 1;
    _players[0].Dipl_Treaty[1] = 1;
    const int16_t target = Build_Battle_Overland_Unit(1);
    std::vector<int16_t> troops = Troops(0, 2);
    Combat_Services services = {};
    services.treaty_question = Answer;
    Combat_Set_Services(services);
    // An answer of 0 means no: Combat must return 0 before treaty, relation, owner or position
    // changes.
    m_answer = 0;
    EXPECT_EQ(Combat(0, target, 2, troops.data()), 0);
    EXPECT_EQ(m_question, "You have a treaty with Wizard1.  Do you still wish to attack?");
    EXPECT_EQ(_players[1].Dipl_Treaty[0], 1);
    EXPECT_EQ(_players[1].Dipl_Relation[0], 0);
    EXPECT_EQ(_UNITS[target].owner_idx, 1);
    EXPECT_EQ(_UNITS[troops[0]].wx, _combat_attacker_wx);
    EXPECT_EQ(_combat_environ, -1);
    EXPECT_EQ(_combat_environ_idx, -1);
    // Unattended, nothing is installed: the question takes its default answer, no.
    Combat_Set_Services({});
    // The refused attack above left this at -1, so the battle square has to be described again.
    _combat_environ = cenv_Open;
    EXPECT_EQ(Combat(0, target, 2, troops.data()), 0);
    EXPECT_EQ(_players[1].Dipl_Treaty[0], 1);
}

TEST_F(CombatEntry, AComputerWizardHonoursATreatyAndTheNeutralsDoNotFightEachOther)
{
    // The treaty is entered only in the target's record, indexed by the attacker, and that is
    // enough to make the computer wizard hold back.
    _players[2].Dipl_Treaty[1] = 2;
    const int16_t target = Build_Battle_Overland_Unit(2);
    std::vector<int16_t> troops = Troops(1, 2);
    // A nonzero status beforehand makes the reset to 0 visible when the attack is called off.
    for (int16_t u : troops) _UNITS[u].Status = 5;
    EXPECT_EQ(Combat(1, target, 2, troops.data()), 0);
    for (int16_t u : troops) EXPECT_EQ(_UNITS[u].Status, 0);
    EXPECT_EQ(_UNITS[target].owner_idx, 2);

    const int16_t neutral_target = Build_Battle_Overland_Unit(NEUTRAL_PLAYER_IDX);
    std::vector<int16_t> raiders = Troops(NEUTRAL_PLAYER_IDX, 1);
    _UNITS[raiders[0]].Status = 5;
    _combat_environ = cenv_Open;
    EXPECT_EQ(Combat(NEUTRAL_PLAYER_IDX, neutral_target, 1, raiders.data()), 0);
    EXPECT_EQ(_UNITS[raiders[0]].Status, 0);
    EXPECT_EQ(_combat_environ, -1);
}

TEST_F(CombatEntry, AnEmptyCityIsTakenWithItsShareOfGold)
{
    // The second city is moved away so that only one stands on the battle square. It still counts
    // in the owner's total population, 4 + 8 = 12, so the taken city's share is 300 * 8 / 12 =
    // 200.
    const int16_t other = City(1, 4, 1);
    _CITIES[other].wx = (uint8_t)(_combat_wx + 10);
    const int16_t city = City(1, 8, 2);
    _players[1].gold_reserve = 300;
    _players[0].gold_reserve = 50;
    _players[1].fame = 10;
    std::vector<int16_t> troops = Troops(0, 2);
    _combat_environ = cenv_City;
    _combat_environ_idx = city;
    // In a city battle the second argument is the defending player, here 1, while the open-field
    // tests pass the index of a target unit.
    EXPECT_EQ(Combat(0, 1, 2, troops.data()), 1);
    EXPECT_EQ(_CITIES[city].owner_idx, 0);
    EXPECT_EQ(_players[1].gold_reserve, 100);
    EXPECT_EQ(_players[0].gold_reserve, 250);
    EXPECT_EQ(_players[1].fame, 8);
    EXPECT_EQ(_players[0].Dipl_Treaty[1], 3);
    EXPECT_EQ(_players[1].Dipl_Treaty[0], 3);
    EXPECT_EQ(_players[1].Hostility[0], 3);
    // The countdown is drawn at random, so only its range of 16 to 25 can be checked.
    EXPECT_GE(_players[1].Reevaluate_Hostility_Countdown, 16);
    EXPECT_LE(_players[1].Reevaluate_Hostility_Countdown, 25);
    for (int16_t u : troops) {
        EXPECT_EQ(_UNITS[u].wx, _combat_wx);
        EXPECT_EQ(_UNITS[u].wy, _combat_wy);
    }
    EXPECT_EQ(combat_results_scroll_message, crc_Won);
    EXPECT_EQ(combat_results_gold, 200);
}

// Creatures that ruin the city they took leave it a lair; the city after it in the table, which
// takes its index, is not destroyed in its place.
TEST_F(CombatEntry, RaidersThatRuinAnOutpostLeaveTheNextCityStanding)
{
    int ruined = 0;
    for (uint32_t seed = 1; seed < 40 && ruined < 3; seed++) {
        // Each seed needs a fresh world, so the fixture is rebuilt by hand. A failed ASSERT_EQ
        // leaves the test before the TearDown below, and the framework's own TearDown then takes
        // its place.
        SetUp();
        // The outpost is built first and the other city directly after it. Removing the outpost
        // moves the other city to index 0, where a second removal with the old index would hit it.
        const int16_t outpost = City(1, 0, 0);
        const int16_t next = City(1, 4, 1);
        _CITIES[next].wx = (uint8_t)(_combat_wx + 10);
        std::vector<int16_t> raiders = Troops(NEUTRAL_PLAYER_IDX, 2);
        _unit_type_table[BATTLE_FOOT_TYPE].Abilities |= UA_FANTASTIC;
        _combat_environ = cenv_City;
        _combat_environ_idx = outpost;
        Set_Random_Seed(seed);
        EXPECT_EQ(Combat(NEUTRAL_PLAYER_IDX, 1, 2, raiders.data()), 1);
        ASSERT_EQ(_cities, 1) << "seed " << seed;
        EXPECT_EQ(_CITIES[0].wx, _combat_wx + 10) << "seed " << seed << ": the other city is gone";
        EXPECT_EQ(_CITIES[0].population, 4);
        // A lair is only counted, not demanded for each seed, while the checks above hold whether
        // or not one appears.
        if (_LAIRS[0].Intact == 1) ruined++;
        TearDown();
    }
    EXPECT_GT(ruined, 0) << "no seed ruined the outpost";
    // The loop ended with a TearDown, so the fixture is set up once more for the TearDown that the
    // framework runs after the test.
    SetUp();
}

TEST_F(CombatEntry, AFailedAttackOnTheFortressCityCostsSixtyOnAnotherCityTwenty)
{
    struct Case {
        bool fortress;
        int relation;
    };
    for (const Case c : {Case{true, -60}, Case{false, -20}}) {
        SetUp();
        _players[1].Personality = 2;
        const int16_t spare = City(1, 4, 1);
        _CITIES[spare].wx = (uint8_t)(_combat_wx + 10);
        const int16_t city = City(1, 8, 2);
        if (c.fortress) _FORTRESSES[1] = {(uint8_t)_combat_wx, (uint8_t)_combat_wy, (uint8_t)_combat_wp, 1};
        Build_Battle_Overland_Unit(1);
        std::vector<int16_t> troops = Troops(0, 1);
        // The attackers' type gets no melee and a copy of it gets 9 for the garrison, so the
        // attack fails. This comes after the units are built, because building a unit sets its
        // type's melee.
        _unit_type_table[BATTLE_FOOT_TYPE].Melee = 0;
        _unit_type_table[BATTLE_FOOT_TYPE + 1] = _unit_type_table[BATTLE_FOOT_TYPE];
        _unit_type_table[BATTLE_FOOT_TYPE + 1].Melee = 9;
        _UNITS[troops[0]].type = BATTLE_FOOT_TYPE;
        // Units of player 1 are switched to the stronger type; the attacker keeps the one without
        // melee.
        for (int u = 0; u < _units; u++) {
            if (_UNITS[u].owner_idx == 1) _UNITS[u].type = BATTLE_FOOT_TYPE + 1;
        }
        _combat_environ = cenv_City;
        _combat_environ_idx = city;
        EXPECT_EQ(Combat(0, 1, 1, troops.data()), 0);
        EXPECT_EQ(_players[1].Dipl_Relation[0], c.relation) << (c.fortress ? "fortress" : "city");
        EXPECT_EQ(_CITIES[city].owner_idx, 1);
        EXPECT_EQ(_players[1].Hostility[0], 2);
        TearDown();
    }
    SetUp();
}

TEST_F(CityAftermath, TheCitysGoldIsItsShareOfTheOwnersTreasury)
{
    const int16_t small = City(1, 4, 1);
    const int16_t big = City(1, 8, 2);
    _players[1].gold_reserve = 300;
    // Populations of 4 and 8 split the 300 gold into 300 * 4 / 12 = 100 and 300 * 8 / 12 = 200.
    // The second result also shows that City_Gold only computes: a deduction by the first call
    // would have lowered it.
    EXPECT_EQ(City_Gold(small), 100);
    EXPECT_EQ(City_Gold(big), 200);
    const int16_t empty = City(2, 0, 0);
    _players[2].gold_reserve = 300;
    EXPECT_EQ(City_Gold(empty), 0);  // no people anywhere: no share, no division
    const int16_t neutral = City(NEUTRAL_PLAYER_IDX, 7, 2);
    for (int seed = 1; seed < 20; seed++) {
        Set_Random_Seed((uint32_t)seed);
        const int16_t gold = City_Gold(neutral);
        // The bounds are 1 and 10 times the population of 7.
        EXPECT_GE(gold, 7);
        EXPECT_LE(gold, 70);
    }
    EXPECT_EQ(City_Gold(-1), 0);
}

TEST_F(CityAftermath, ThePersonalityAndTheArmiesOnTheLandmassSetTheRazeChance)
{
    // Every square of both the map and its planes gets landmass 1, so all units count as standing
    // on the city's landmass.
    memset(_landmasses, 1, WORLD_WIDTH * WORLD_HEIGHT * NUM_PLANES);
    const int16_t city = City(2, 8, 2);
    for (int k = 0; k < 5; k++) Build_Battle_Overland_Unit(1);
    Build_Battle_Overland_Unit(2);
    Build_Battle_Unit(1, 0);  // one fighter left in the battle: fewer than 3
    struct Case {
        int personality;
        int chance;  // -200 + 10 + 5 * 50 / 1 - 50 = 10 for the Peaceful wizard
    };
    // Chances of 210 and more beat any roll out of 100 and must raze for every seed. Only the two
    // cases at 10 depend on the roll.
    const Case cases[] = {{5, 10}, {0, 235}, {1, 220}, {2, 210}, {3, 210}, {4, 10}};
    for (const Case &c : cases) {
        _players[1].Personality = (int16_t)c.personality;
        for (int seed = 1; seed < 12; seed++) {
            Set_Random_Seed((uint32_t)seed * 7919);
            const int roll = Peek(100);
            EXPECT_EQ(Raze_Check(1, city), c.chance >= roll ? 1 : 0) << "personality " << c.personality;
        }
    }
    // Without the owner's units on the landmass only a Chaotic wizard may raze, at 10.
    for (int u = 0; u < _units; u++) {
        // The owner's unit count is the divisor in the sum above, so a count of zero needs a rule
        // of its own.
        if (_UNITS[u].owner_idx == 2) _UNITS[u].owner_idx = 3;
    }
    _players[1].Personality = 3;
    Set_Random_Seed(5);
    const int roll = Peek(100);  // before the check draws it: argument order is unspecified
    EXPECT_EQ(Raze_Check(1, city), roll <= 10 ? 1 : 0);
    _players[1].Personality = 0;
    EXPECT_EQ(Raze_Check(1, city), 0);
    // A neutral city is spared under all six personalities, whatever is rolled.
    const int16_t neutral = City(NEUTRAL_PLAYER_IDX, 8, 2);
    for (int p = 0; p < 6; p++) {
        _players[1].Personality = (int16_t)p;
        EXPECT_EQ(Raze_Check(1, neutral), 0);
    }
}

TEST_F(CityAftermath, RaidersEitherPassOnOrRuinTheCityIntoALair)
{
    const int16_t city = City(1, 6, 2);
    _combat_environ = cenv_City;
    _combat_environ_idx = city;
    // The first lair slot is occupied, so the new lair must go into slot 1.
    _LAIRS[0].Intact = 1;
    // The costlier type must become the first guard even though the cheaper one is more numerous:
    // one unit of 151 against two of 150.
    _unit_type_table[150].cost = 300;
    _unit_type_table[151].cost = 500;
    int seen666 = 0, seen668 = 0;
    for (uint32_t seed = 1; seed < 40 && (seen666 == 0 || seen668 == 0); seed++) {
        Combat_Tables_Reset();
        // City count, owner and lair slot are put back for each seed, since an earlier seed may
        // have ruined the city.
        _cities = city + 1;
        _CITIES[city].owner_idx = 1;
        _LAIRS[1].Intact = 0;
        for (int k = 0; k < 3; k++) {
            const int16_t u = Build_Battle_Overland_Unit(NEUTRAL_PLAYER_IDX, k == 2 ? 151 : 150);
            Battle_Unit_Record &bu = Build_Battle_Unit(NEUTRAL_PLAYER_IDX, k);
            bu.unit_idx = u;
        }
        combat_results_gold = 77;
        Set_Random_Seed(seed);
        const int roll = Peek(2);
        const int16_t code = Rampage_Combat_City();
        if (roll == 1) {
            EXPECT_EQ(code, RAMPAGE_NONE);
            EXPECT_EQ(_LAIRS[1].Intact, 0);
            seen666++;
        } else {
            EXPECT_EQ(code, RAMPAGE_RUINS);
            const Lair_Record &lair = _LAIRS[1];
            EXPECT_EQ(lair.Intact, 1);
            EXPECT_EQ(lair.type, 9);
            EXPECT_EQ(lair.guard1_unit_type, 151);
            // Multiplying by 17 puts the same count into both four-bit halves of the byte: 1 gives
            // 0x11 and 2 gives 0x22.
            EXPECT_EQ(lair.guard1_count, 1 * 17);
            EXPECT_EQ(lair.guard2_unit_type, 150);
            EXPECT_EQ(lair.guard2_count, 2 * 17);
            EXPECT_EQ(lair.Loot_Gold, 77);
            EXPECT_EQ(lair.wx, _combat_wx);
            // The raiders stay behind as the lair's guards, so their battle units end up dead.
            for (int k = 0; k < 3; k++) EXPECT_EQ(battle_units[k].Status, bus_Dead);
            seen668++;
        }
    }
    EXPECT_GT(seen666, 0);
    EXPECT_GT(seen668, 0);
}

}  // namespace
