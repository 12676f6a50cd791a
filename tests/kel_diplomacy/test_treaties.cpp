// Treaties made, broken, war and peace: both records of a pair always agree.
#include <gtest/gtest.h>

#include "Diplomacy_Test_Fixture.h"
#include "World_Builder.h"
#include "player/Treaties.h"

namespace {

using Diplomacy_Treaties = Diplomacy_World;

// Checks the three patience counters in both records of the pair. The caller gives the players in
// either order, and the message names the direction that failed, so a one-sided write shows up as
// "2 toward 1" while the other direction passes.
void Expect_Patience_Both_Ways(int a, int b, int treaty, int exchange, int peace)
{
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        EXPECT_EQ(_players[x].Dipl_Treaty_Patience[y], treaty) << x << " toward " << y;
        EXPECT_EQ(_players[x].Dipl_Exchange_Patience[y], exchange) << x << " toward " << y;
        EXPECT_EQ(_players[x].Dipl_Peace_Patience[y], peace) << x << " toward " << y;
    }
}

TEST_F(Diplomacy_Treaties, SetTreatyWritesBothRecordsAndDropsStandingOrders)
{
    // Both sides start hostile, so the zeros expected after the alliance prove that Set_Treaty
    // cleared them and did not just find them clear.
    _players[1].Hostility[2] = 3;
    _players[2].Hostility[1] = 3;
    int16_t patrol = Build_Unit(1, 0, 0, 0, 0, {.status = us_Patrol, .hero_slot = 0, .road_turns = 0});
    int16_t road = Build_Unit(1, 0, 0, 0, 0, {.status = us_BuildRoad, .hero_slot = 0, .road_turns = 0});
    // Orders are dropped from every unit whose type builds no roads.
    _UNITS[patrol].type = 0;
    // The two units differ in type so that one call covers both outcomes: type 0 is given no
    // construction and type 1 is given some.
    _UNITS[road].type = 1;
    // The unit type table is global, so the changed construction value is kept here and written
    // back further down, once the last check on orders is done.
    const auto construction = _unit_type_table[1].Construction;
    _unit_type_table[0].Construction = 0;
    _unit_type_table[1].Construction = 1;
    // First treaty while neither party is the current player: both records and both hostilities
    // change, but the patrolling unit keeps its order.
    Set_Treaty(1, 2, tt_Alliance);
    EXPECT_EQ(_players[1].Dipl_Treaty[2], tt_Alliance);
    EXPECT_EQ(_players[2].Dipl_Treaty[1], tt_Alliance);
    EXPECT_EQ(_players[1].Hostility[2], 0);
    EXPECT_EQ(_players[2].Hostility[1], 0);
    EXPECT_EQ(_UNITS[patrol].Status, us_Patrol) << "neither is the current player";

    // With wizard 1 as the current player the same kind of call now wakes the patrol. The road
    // builder keeps its work, because its type has construction.
    _current_player_idx = 1;
    Set_Treaty(1, 2, tt_Wizard_Pact);
    EXPECT_EQ(_UNITS[patrol].Status, us_Ready);
    EXPECT_EQ(_UNITS[road].Status, us_BuildRoad);
    _unit_type_table[1].Construction = construction;
    EXPECT_EQ(_players[2].Dipl_Treaty[1], tt_Wizard_Pact);

    // A byte copy of the whole player array catches a stray write to any field of any wizard, not
    // just to the treaty entries. Index 6 must be turned away before anything is stored, on the
    // valid side of the pair too.
    Player_Record before[NUM_PLAYERS];
    memcpy(before, _players, sizeof(before));
    Set_Treaty(1, 6, tt_War);
    EXPECT_EQ(memcmp(before, _players, sizeof(before)), 0);
}

// Each case breaks one treaty from a fresh world and checks what it costs. An alliance costs twice
// what a pact does, and a lawful wizard pays twice what a chaotic one pays: 40 and 20 for an
// alliance, 20 and 10 for a pact.
TEST_F(Diplomacy_Treaties, BreakingATreatyCostsGoodwillByKindAndPersonality)
{
    struct Case {
        const char *what;
        uint8_t treaty;
        // The default relation falls with a broken alliance but not with a broken pact. The mark
        // left in both records is 2 for an alliance, 1 for a pact and 0 when there was nothing to
        // break.
        int personality, goodwill, default_relation, mark;
    } cases[] = {
        {"lawful breaks an alliance", tt_Alliance, pt_Lawful, -40, -40, 2},
        {"chaotic breaks an alliance", tt_Alliance, pt_Chaotic, -20, -20, 2},
        {"chaotic breaks a pact", tt_Wizard_Pact, pt_Chaotic, -10, 0, 1},
        {"lawful breaks a pact", tt_Wizard_Pact, pt_Lawful, -20, 0, 1},
        {"no treaty to break", tt_None, pt_Lawful, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The world is built again for each case, since goodwill, marks and countdowns from the
        // case before would otherwise add up.
        SetUp();
        Set_Treaty_Both(1, 2, c.treaty);
        Set_Relation(1, 2, 30);
        _players[1].Personality = static_cast<int16_t>(c.personality);
        _players[1].Dipl_Named_Wizard[2] = 3;
        _players[2].Dipl_Named_Wizard[1] = 3;
        // The expected draws are taken just before the call and must be listed in the order the
        // call makes them: the relation drop, then two countdowns. Without a treaty there is no
        // drop to draw, so the list is one shorter.
        std::vector<int> draws = c.treaty != tt_None ? Peek_Draws({20, 10, 10}) : Peek_Draws({10, 10});
        int drop = c.treaty != tt_None ? draws[0] : 0;

        Break_Treaties(1, 2);

        EXPECT_EQ(_players[1].Dipl_Goodwill[2], c.goodwill) << c.what;
        EXPECT_EQ(_players[2].Dipl_Goodwill[1], 0) << c.what;
        // The entries of the four other players toward wizard 2 fall by 5 in each case, even when
        // no treaty stood. The entry of wizard 2 toward wizard 1 stays at 0.
        for (int k : {0, 3, 4, 5}) EXPECT_EQ(_players[k].Dipl_Goodwill[2], -5) << c.what << " " << k;
        EXPECT_EQ(_players[1].Dipl_Default_Relation[2], c.default_relation) << c.what;
        EXPECT_EQ(_players[2].Dipl_Default_Relation[1], c.default_relation) << c.what;
        EXPECT_EQ(_players[1].Dipl_Broken_Treaty[2], c.mark) << c.what;
        EXPECT_EQ(_players[2].Dipl_Broken_Treaty[1], c.mark) << c.what;
        // One draw serves both directions. A drop of 12, for example, leaves 18 in each record, so
        // the pair still agrees.
        EXPECT_EQ(_players[1].Dipl_Relation[2], 30 - drop) << c.what;
        EXPECT_EQ(_players[2].Dipl_Relation[1], 30 - drop) << c.what;
        EXPECT_EQ(_players[1].Dipl_Treaty[2], tt_None) << c.what;
        EXPECT_EQ(_players[2].Dipl_Treaty[1], tt_None) << c.what;
        EXPECT_EQ(_players[1].Dipl_Named_Wizard[2], 0) << c.what;
        EXPECT_EQ(_players[2].Dipl_Named_Wizard[1], 0) << c.what;
        // The patience counters go to -200 whether or not there was a treaty to break.
        Expect_Patience_Both_Ways(1, 2, -200, -200, -200);
        // The countdowns are the last two draws in both list lengths, so they are indexed from the
        // end. Wizard 1 draws before wizard 2; a draw of 7 gives 22.
        EXPECT_EQ(_players[1].Reevaluate_Hostility_Countdown, 15 + draws[draws.size() - 2]) << c.what;
        EXPECT_EQ(_players[2].Reevaluate_Hostility_Countdown, 15 + draws[draws.size() - 1]) << c.what;
    }
}

TEST_F(Diplomacy_Treaties, BreakingLeavesWarsAndStrayIndicesAlone)
{
    // Neither kind of war counts as a treaty that can be broken. The two stray calls share the
    // same snapshot, so an index of 6 or -1 on either side must also leave the records byte for
    // byte the same.
    for (uint8_t treaty : {tt_War, tt_Final_War}) {
        Set_Treaty_Both(1, 2, treaty);
        Player_Record before[NUM_PLAYERS];
        memcpy(before, _players, sizeof(before));
        Break_Treaties(1, 2);
        Break_Treaties(6, 1);
        Break_Treaties(1, -1);
        EXPECT_EQ(memcmp(before, _players, sizeof(before)), 0);
    }
    // A goodwill already at the bottom of its byte stays there.
    Set_Treaty_Both(1, 3, tt_Alliance);
    // A lawful wizard loses 40 for an alliance. Goodwill would go from -120 to -160 and stops at
    // -128, the lowest value an int8_t holds, instead of wrapping round to a positive number. The
    // default relation would go from -90 to -130 and stops at -100.
    _players[1].Personality = pt_Lawful;
    _players[1].Dipl_Goodwill[3] = -120;
    _players[1].Dipl_Default_Relation[3] = -90;
    Break_Treaties(1, 3);
    EXPECT_EQ(_players[1].Dipl_Goodwill[3], INT8_MIN);
    EXPECT_EQ(_players[1].Dipl_Default_Relation[3], -100);
    // The -90 was set in wizard 1's record alone, yet both records end at -100: the new value is
    // worked out once and written to both sides.
    EXPECT_EQ(_players[3].Dipl_Default_Relation[1], -100);
}

TEST_F(Diplomacy_Treaties, WarOnAnAllyBreaksTheAllianceThenSetsTheWarRelation)
{
    Set_Treaty_Both(0, 2, tt_Alliance);
    Set_Relation(0, 2, 60);
    _players[0].Dipl_Default_Relation[2] = 20;
    _players[2].Dipl_Default_Relation[0] = 20;
    // Breaking: relation drop, two countdowns; war: relation, two countdowns.
    std::vector<int> draws = Peek_Draws({20, 10, 10, 25, 10, 10});

    // Declaring war runs the whole treaty break first and then writes its own values over some of
    // the results, so the checks below mix the effects of both steps.
    Declare_War(2, 0);

    EXPECT_EQ(_players[0].Dipl_First_Contact[2], 1);
    EXPECT_EQ(_players[0].Dipl_Broken_Treaty[2], 2);
    EXPECT_EQ(_players[2].Dipl_Broken_Treaty[0], 2);
    EXPECT_EQ(_players[2].Dipl_Goodwill[0], -20);
    // The default relation goes from 20 to 0 for the broken alliance, then down 5 more for the
    // war.
    EXPECT_EQ(_players[2].Dipl_Default_Relation[0], -5);
    EXPECT_EQ(_players[0].Dipl_Default_Relation[2], -5);
    // The war relation replaces the old one, so neither the starting 60 nor the drop in draws[0]
    // shows in it. A draw of 10 gives -85 on both sides.
    EXPECT_EQ(_players[2].Dipl_Relation[0], -75 - draws[3]);
    EXPECT_EQ(_players[0].Dipl_Relation[2], -75 - draws[3]);
    EXPECT_EQ(_players[0].Dipl_Treaty[2], tt_War);
    EXPECT_EQ(_players[2].Dipl_Treaty[0], tt_War);
    // Breaking the alliance puts the three counters at -200, and the war then sets the peace
    // counter to -130. In the opposite order the peace counter would end at -200.
    Expect_Patience_Both_Ways(0, 2, -200, -200, -130);
    EXPECT_EQ(_players[0].Hostility[2], 3);
    EXPECT_EQ(_players[2].Hostility[0], 3);
    // These come from the war's own draws and replace the countdowns drawn while breaking. Player
    // 0 draws first here, although it is the second argument.
    EXPECT_EQ(_players[0].Reevaluate_Hostility_Countdown, 15 + draws[4]);
    EXPECT_EQ(_players[2].Reevaluate_Hostility_Countdown, 15 + draws[5]);

    // A second declaration changes nothing and draws nothing.
    Player_Record before[NUM_PLAYERS];
    memcpy(before, _players, sizeof(before));
    // The random seed is compared as well as the records, because a draw made before an early
    // return would shift later random results without changing any player.
    uint32_t seed = Get_Random_Seed();
    Declare_War(0, 2);
    Declare_War(0, 9);
    Declare_War(-2, 0);
    EXPECT_EQ(memcmp(before, _players, sizeof(before)), 0);
    EXPECT_EQ(Get_Random_Seed(), seed);
}

TEST_F(Diplomacy_Treaties, PeaceGivesTheHumanATruceAndEndsTheEnemysCityEnchantments)
{
    Set_Treaty_Both(0, 1, tt_War);
    Set_Relation(0, 1, -80);
    _players[0].Hostility[1] = 3;
    _players[1].Hostility[0] = 3;
    _cities = 3;
    _CITIES[0].owner_idx = 0;
    // An enchantment slot holds the caster's index plus one, so that 0 can mean an empty slot.
    // Mixed casters in one city show that the peace clears just the slots of the other party.
    _CITIES[0].enchantments[2] = 2;  // cast by wizard 1 on the human's city
    _CITIES[0].enchantments[3] = 3;  // cast by wizard 2
    _CITIES[0].enchantments[4] = 1;  // the human's own
    _CITIES[1].owner_idx = 1;
    _CITIES[1].enchantments[0] = 1;  // cast by the human on wizard 1's city
    _CITIES[1].enchantments[1] = 2;
    _CITIES[2].owner_idx = 2;
    _CITIES[2].enchantments[5] = 1;
    // The truce length is drawn before the two countdowns, and here the first argument, wizard 1,
    // gets the earlier countdown.
    std::vector<int> draws = Peek_Draws({6, 10, 10});

    Declare_Peace(1, 0);

    EXPECT_EQ(_players[0].Dipl_Treaty[1], tt_None);
    EXPECT_EQ(_players[1].Dipl_Treaty[0], tt_None);
    // Peace adds 40 to the relation: -80 becomes -40 in both records.
    EXPECT_EQ(_players[1].Dipl_Relation[0], -40);
    EXPECT_EQ(_players[0].Dipl_Relation[1], -40);
    // The truce is kept in the human's record, under the rival's index. A draw of 4 gives 11.
    EXPECT_EQ(_players[0].peace_duration[1], 7 + draws[0]);
    EXPECT_EQ(_players[0].Hostility[1], 0);
    EXPECT_EQ(_players[1].Hostility[0], 0);
    EXPECT_EQ(_players[1].Reevaluate_Hostility_Countdown, 15 + draws[1]);
    EXPECT_EQ(_players[0].Reevaluate_Hostility_Countdown, 15 + draws[2]);
    EXPECT_EQ(_CITIES[0].enchantments[2], 0);
    EXPECT_EQ(_CITIES[0].enchantments[3], 3);
    EXPECT_EQ(_CITIES[0].enchantments[4], 1);
    EXPECT_EQ(_CITIES[1].enchantments[0], 0);
    EXPECT_EQ(_CITIES[1].enchantments[1], 2);
    EXPECT_EQ(_CITIES[2].enchantments[5], 1) << "a third wizard's city keeps what it holds";

    // Between two rivals: no truce; the relation stops at 100.
    Set_Treaty_Both(2, 3, tt_War);
    // 80 plus 40 would be 120, which the limit cuts to 100. It would still fit the signed byte, so
    // the limit is a rule of the game and not of the storage.
    Set_Relation(2, 3, 80);
    _players[2].peace_duration[3] = 0;
    Declare_Peace(2, 3);
    EXPECT_EQ(_players[2].Dipl_Relation[3], 100);
    EXPECT_EQ(_players[3].Dipl_Relation[2], 100);
    EXPECT_EQ(_players[2].peace_duration[3], 0);
    EXPECT_EQ(_players[0].peace_duration[2], 0);
    EXPECT_EQ(_players[0].peace_duration[3], 0);
}

TEST_F(Diplomacy_Treaties, AWizardAlliedToBothSidesOfAWarDropsBoth)
{
    // Wizard 4 takes part below, so the game needs five players.
    _num_players = 5;
    Set_Treaty_Both(1, 2, tt_Alliance);
    Set_Treaty_Both(1, 3, tt_Alliance);
    Set_Treaty_Both(2, 3, tt_War);
    Set_Treaty_Both(1, 4, tt_Alliance);
    Set_Treaty_Both(0, 2, tt_Alliance);  // the human is not bound by this rule
    Set_Treaty_Both(0, 3, tt_Alliance);
    // Wizard 1 is allied to wizards 2 and 3, who are at war, so both alliances go. Its alliance
    // with wizard 4 stays, since wizard 4 has no part in that war.
    G_DIPL_PickSides();
    EXPECT_EQ(_players[1].Dipl_Treaty[2], tt_None);
    EXPECT_EQ(_players[3].Dipl_Treaty[1], tt_None);
    // The alliance ends as a broken treaty, with the mark of 2 that Break_Treaties leaves for an
    // alliance.
    EXPECT_EQ(_players[2].Dipl_Broken_Treaty[1], 2);
    EXPECT_EQ(_players[1].Dipl_Treaty[4], tt_Alliance);
    EXPECT_EQ(_players[0].Dipl_Treaty[2], tt_Alliance);
    EXPECT_EQ(_players[0].Dipl_Treaty[3], tt_Alliance);
    EXPECT_EQ(_players[2].Dipl_Treaty[3], tt_War);

    // Allies of two wizards at peace keep both alliances.
    Set_Treaty_Both(2, 4, tt_None);
    Set_Treaty_Both(3, 4, tt_Alliance);
    Set_Treaty_Both(3, 2, tt_Alliance);
    Set_Treaty_Both(2, 4, tt_Wizard_Pact);
    // Wizard 3 is now allied to wizards 2 and 4, who hold a pact with each other. Two allies alone
    // are no reason to drop either; it takes a war between them.
    G_DIPL_PickSides();
    EXPECT_EQ(_players[3].Dipl_Treaty[4], tt_Alliance);
    EXPECT_EQ(_players[2].Dipl_Treaty[3], tt_Alliance);
}

}  // namespace
