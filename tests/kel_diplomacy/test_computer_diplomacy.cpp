// The computer wizards' diplomacy of the world turn: first contacts, their treaties with each
// other, wars, border complaints and what they propose to the human.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Diplomacy_Test_Fixture.h"
#include "World_Builder.h"
#include "player/Relations.h"
#include "player/Treaties.h"
#include "turn/Computer_Diplomacy.h"
#include "turn/Diplomatic_Statements.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int UNIT_TYPE = 60;  // a normal unit; its abilities are set by the tests that use it

// Gives the tests a spell table of their own, zeroed, so that a spell has a cost only where a test
// sets one. Many tests call SetUp again in the middle to start over with a fresh world, so it must
// stand being run several times on one object.
class Diplomacy_Computer : public Diplomacy_World {
protected:
    // The game's table pointer points into this object while a test runs, so TearDown has to put
    // the old pointer back before the object goes.
    Spell_Data_Record spells[NUM_SPELLS] = {};
    Spell_Data_Record *saved_spells = nullptr;

    void SetUp() override
    {
        Diplomacy_World::SetUp();
        // Saved on the first call only. On a repeated SetUp the pointer already leads to spells,
        // and saving that would lose the game's own table.
        if (saved_spells == nullptr) {
            saved_spells = spell_data_table;
        }
        // Wipes the costs an earlier case of the same test has set.
        memset(spells, 0, sizeof(spells));
        spell_data_table = spells;
        for (int p = 0; p < NUM_PLAYERS; p++) {
            // A wizard without an active fortress counts as fallen and takes no part in diplomacy,
            // so all of them get one here.
            _FORTRESSES[p].active = 1;
            for (int j = 0; j < NUM_PLAYERS; j++) {
                _players[p].peace_duration[j] = 0;
            }
        }
        // The unit type table is global and some cases change these fields, so they are set afresh
        // for each case. The army strength test counts on 10 for each unit, which is the cost
        // given here.
        _unit_type_table[UNIT_TYPE].Abilities = 0;
        _unit_type_table[UNIT_TYPE].Construction = 0;
        _unit_type_table[UNIT_TYPE].cost = 10;
    }

    void TearDown() override
    {
        spell_data_table = saved_spells;
        Diplomacy_World::TearDown();
    }

    // Puts the stream at the first seed whose next draws of these ranges satisfy wanted, and
    // returns those draws.
    static std::vector<int> Seed_Where(std::initializer_list<int> ranges,
                                       const std::function<bool(const std::vector<int> &)> &wanted)
    {
        // Peek_Draws puts the stream back, so the code under test gets the very draws that were
        // accepted. The ranges must be listed in the order in which that code draws them, and
        // nothing may draw between this call and the code under test, or the draws shift.
        for (uint32_t seed = 1; seed < 200000; seed++) {
            Set_Random_Seed(seed);
            std::vector<int> draws = Peek_Draws(ranges);
            if (wanted(draws)) {
                return draws;
            }
        }
        ADD_FAILURE() << "no seed gives the draws wanted";
        // Zeros in the right number let the caller go on indexing the draws after the failure has
        // been recorded.
        return std::vector<int>(ranges.size(), 0);
    }

    // Patience is kept separately for each direction, so the loop writes a's toward b and then b's
    // toward a.
    static void Set_Patience_Both(int a, int b, int treaty, int exchange, int peace)
    {
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            _players[x].Dipl_Treaty_Patience[y] = static_cast<int16_t>(treaty);
            _players[x].Dipl_Exchange_Patience[y] = static_cast<int16_t>(exchange);
            _players[x].Dipl_Peace_Patience[y] = static_cast<int16_t>(peace);
        }
    }

    // The units these tests build hold hero slot 0 and build no road, e.g.
    // Build_Unit(1, UNIT_TYPE, 10, 10, 0, DIPLOMACY_UNIT); the cities have nothing built.
    static constexpr Unit_Build DIPLOMACY_UNIT = {.hero_slot = 0, .road_turns = 0};
    static constexpr City_Build DIPLOMACY_CITY = {.buildings = 0};

    // A common Nature spell that costs the given research to a wizard who may research it.
    void Set_Spell_Cost(int spell, int cost) { spells[spell].research_cost = static_cast<int16_t>(cost); }

    // Marks spells 1 to 40 as researchable, overwriting their status. Spells a wizard is to know
    // must therefore be set after this call.
    static void Give_Nature_Books(std::initializer_list<int> players)
    {
        for (int p : players) {
            _players[p].spellranks[0] = 3;
            for (int s = 1; s <= 40; s++) {
                Player_Set_Spell_Status(p, s, SS_RESEARCHABLE);
            }
        }
    }
};

// What wizard k is about to say to the human, who is player 0; 0 means nothing.
uint8_t Order(int k) { return _players[0].Dipl_Pending_Order[k]; }

// ---- first contacts and greetings ----

TEST_F(Diplomacy_Computer, AWizardMetThisTurnGreetsTheHumanBeforeAnyOtherOrder)
{
    _players[0].Dipl_Contacted[1] = 1;
    _players[0].Dipl_Contacted[2] = 0;
    _players[0].Dipl_First_Contact[3] = 2;
    Set_Treaty_Both(0, 1, tt_War);
    _players[1].Personality = pt_Lawful;
    _players[0].Dipl_Pending_Order[1] = do_Unit_Attacked;

    // A met wizard moves from contact state 0 to 1, and the treaty between the two is cleared on
    // both sides, here a war. State 2 is left alone, so a wizard greets once.
    Determine_First_Contacts();
    EXPECT_EQ(_players[0].Dipl_First_Contact[1], 1);
    EXPECT_EQ(_players[0].Dipl_Treaty[1], tt_None);
    EXPECT_EQ(_players[1].Dipl_Treaty[0], tt_None);
    EXPECT_EQ(_players[0].Dipl_First_Contact[2], 0) << "not met";
    EXPECT_EQ(_players[0].Dipl_First_Contact[3], 2) << "already greeted";

    NPC_To_Human_Diplomacy();
    // The greetings lie in a row by personality, so the order is the first one plus the
    // personality's number. It replaces the attack order that was waiting.
    EXPECT_EQ(Order(1), do_Greeting_First + int{pt_Lawful});
    EXPECT_EQ(_players[0].Dipl_First_Contact[1], 2);
}

TEST_F(Diplomacy_Computer, AFallenWizardOrAFinalWarSaysNothing)
{
    _players[0].Dipl_First_Contact[1] = 1;
    _FORTRESSES[1].active = 0;
    _players[0].Dipl_Pending_Order[1] = do_Unit_Attacked;
    Set_Treaty_Both(0, 2, tt_Final_War);
    _players[0].Dipl_Pending_Order[2] = do_War_Declared;
    // Already greeted, so no greeting can take the place of the waiting declaration of war.
    _players[0].Dipl_First_Contact[3] = 2;
    _players[0].Dipl_Pending_Order[3] = do_War_Surprise;

    NPC_To_Human_Diplomacy();
    EXPECT_EQ(Order(1), 0);
    EXPECT_EQ(_players[0].Dipl_First_Contact[1], 1) << "no greeting from a wizard without a fortress";
    EXPECT_EQ(Order(2), 0);
    EXPECT_EQ(Order(3), do_War_Surprise) << "a declaration of war is kept for its audience";
}

// ---- treaties between computer wizards ----

// Wizards 1 and 2 only; the draws are arranged so that 1 talks to 2 first with a known score.
class Diplomacy_Computer_Talks : public Diplomacy_Computer {
protected:
    // The part of 1's score toward 2 that comes from the draws, before patience and any treaty
    // bonus. SetUp works it out again for each case.
    int score = 0;

    void SetUp() override
    {
        Diplomacy_Computer::SetUp();
        // Leaves one pair of computer wizards, so no other talks use up draws.
        _num_players = 3;
        _players[1].Personality = pt_Peaceful;
        _players[2].Personality = pt_Peaceful;
        // Low treaty patience and a very high exchange patience rule out treaties and trades until
        // a case sets its own values.
        Set_Patience_Both(1, 2, -200, 1000, 0);
        // The first draw decides whether they talk, and 1 means they do. At difficulty 2 its range
        // is 15 - 4 = 11. If the other two draws were 30 and 4, the score would be 50 + 30 + (4 +
        // 3) * 2 = 94.
        std::vector<int> draws = Seed_Where({15 - 2 * _difficulty, 100, 5}, [](auto &d) { return d[0] == 1; });
        score = 50 + draws[1] + (draws[2] + 3) * _difficulty;
    }

    // 1's treaty patience toward 2 that makes score + patience equal total.
    void Set_Total(int total, uint8_t treaty)
    {
        // A standing treaty adds its own bonus to the score, so it is taken off here. With a score
        // of 94 and a pact, a total of 151 needs a patience of 151 - 94 - 10 = 47.
        int bonus = treaty == tt_Wizard_Pact ? 10 : treaty == tt_Alliance ? 20 : 0;
        _players[1].Dipl_Treaty_Patience[2] = static_cast<int16_t>(total - score - bonus);
    }
};

// A total above 150 makes an alliance, and one above 100 a pact. Treaties move upward only: a low
// total leaves a pact or an alliance as it is, and a total of 120 does not turn a war into a pact.
TEST_F(Diplomacy_Computer_Talks, ScoreAndPatienceDecideAllianceAndPact)
{
    struct Case {
        const char *what;
        uint8_t before;
        int total;
        uint8_t after;
    } cases[] = {
        {"151 makes an alliance", tt_None, 151, tt_Alliance},
        {"150 makes a pact", tt_None, 150, tt_Wizard_Pact},
        {"101 makes a pact", tt_None, 101, tt_Wizard_Pact},
        {"100 makes no treaty", tt_None, 100, tt_None},
        {"a pact becomes an alliance at 151", tt_Wizard_Pact, 151, tt_Alliance},
        {"a pact stays a pact below 151", tt_Wizard_Pact, 150, tt_Wizard_Pact},
        {"an alliance is never lowered to a pact", tt_Alliance, 120, tt_Alliance},
        {"an alliance stays at a low score", tt_Alliance, 0, tt_Alliance},
        {"a war is no ground for a pact", tt_War, 120, tt_War},
    };
    for (const Case &c : cases) {
        // Also puts the random stream back at the chosen seed. Without it the second case would go
        // on from where the first stopped, and score would no longer fit the draws. It must come
        // before the case's own values, which it resets.
        SetUp();
        Set_Treaty_Both(1, 2, c.before);
        Set_Total(c.total, c.before);
        NPC_To_NPC_Treaty_Negotiations();
        EXPECT_EQ(_players[1].Dipl_Treaty[2], c.after) << c.what;
        // A treaty is stored in both wizards' records, and both must change together.
        EXPECT_EQ(_players[2].Dipl_Treaty[1], c.after) << c.what;
    }
}

TEST_F(Diplomacy_Computer_Talks, BelowThePactThresholdTheyTradeOneSpellEach)
{
    struct Case {
        const char *what;
        int margin;  // how far the score exceeds the exchange patience + 80
        bool two_has_one;
        bool traded;
    } cases[] = {
        {"a score above the exchange patience + 80 trades", 1, true, true},
        {"a score just at it does not", 0, true, false},
        {"nothing to receive: no trade at all", 1, false, false},
    };
    for (const Case &c : cases) {
        SetUp();
        Give_Nature_Books({1, 2});
        Set_Spell_Cost(2, 100);
        Set_Spell_Cost(3, 100);
        // Wizard 1 knows spell 2 and, where the case says so, wizard 2 knows spell 3. Each lacks
        // what the other has, which makes a swap possible.
        Player_Set_Spell_Status(1, 2, SS_KNOWN);
        if (c.two_has_one) {
            Player_Set_Spell_Status(2, 3, SS_KNOWN);
        }
        // The highest total that makes no treaty, so that the talk goes on to the trade.
        Set_Total(100, tt_None);
        // Puts the threshold, patience + 80, at score - margin. A margin of 1 leaves the score one
        // above it and the trade is made; a margin of 0 leaves it equal, and it is not.
        _players[1].Dipl_Exchange_Patience[2] = static_cast<int16_t>(score - 80 - c.margin);

        NPC_To_NPC_Treaty_Negotiations();
        EXPECT_EQ(Player_Spell_Status(1, 3) == SS_KNOWN, c.traded) << c.what;
        EXPECT_EQ(Player_Spell_Status(2, 2) == SS_KNOWN, c.traded) << c.what;
        EXPECT_EQ(_players[1].Dipl_Treaty[2], tt_None) << c.what;
    }
}

TEST_F(Diplomacy_Computer_Talks, PeaceComesWhenPeacePatienceExceeds100)
{
    for (int patience : {100, 101}) {
        SetUp();
        Set_Treaty_Both(1, 2, tt_War);
        Set_Relation(1, 2, -60);  // -20 after peace: not cold enough for a new war
        // Only the talker's patience is raised and 2's stays at 0, so the side that opens the talk
        // decides on peace.
        _players[1].Dipl_Peace_Patience[2] = static_cast<int16_t>(patience);
        NPC_To_NPC_Treaty_Negotiations();
        uint8_t expected = patience > 100 ? tt_None : tt_War;
        EXPECT_EQ(_players[1].Dipl_Treaty[2], expected) << patience;
        EXPECT_EQ(_players[2].Dipl_Treaty[1], expected) << patience;
        EXPECT_EQ(_players[0].peace_duration[1], 0) << "no truce between computer wizards";
    }
}

TEST_F(Diplomacy_Computer, AnAllyJoinsTheWarOfItsAlly)
{
    // Brings in wizard 4, who has no treaty with anyone and must stay out of the war.
    _num_players = 5;
    for (int i = 1; i < 5; i++) {
        for (int j = 1; j < 5; j++) {
            _players[i].Dipl_Contacted[j] = 0;  // no talks, only the alliances' duty
        }
    }
    Set_Treaty_Both(1, 2, tt_Alliance);
    // 3 is at war with 1, whose ally is 2, so 2 and 3 must end up at war as well.
    Set_Treaty_Both(3, 1, tt_War);
    NPC_To_NPC_Treaty_Negotiations();
    EXPECT_EQ(_players[2].Dipl_Treaty[3], tt_War);
    EXPECT_EQ(_players[3].Dipl_Treaty[2], tt_War);
    EXPECT_EQ(_players[1].Dipl_Treaty[2], tt_Alliance);
    EXPECT_EQ(_players[4].Dipl_Treaty[2], tt_None);
    EXPECT_EQ(_players[4].Dipl_Treaty[3], tt_None);

    // A dead ally owes nothing.
    SetUp();
    _num_players = 5;
    for (int i = 1; i < 5; i++) {
        for (int j = 1; j < 5; j++) {
            _players[i].Dipl_Contacted[j] = 0;
        }
    }
    Set_Treaty_Both(1, 2, tt_Alliance);
    Set_Treaty_Both(3, 1, tt_War);
    // The treaties are the same as above, so the missing fortress alone keeps 2 out of the war.
    _FORTRESSES[2].active = 0;
    NPC_To_NPC_Treaty_Negotiations();
    EXPECT_EQ(_players[2].Dipl_Treaty[3], tt_None);
}

TEST_F(Diplomacy_Computer, NothingIsNegotiatedWhileTheHumanReturns)
{
    // While this spell is being cast, the diplomacy steps below must leave at once. The waiting
    // offer and the ungreeted wizard are there because either would otherwise give them something
    // to do.
    _players[0].casting_spell_idx = spl_Spell_Of_Return;
    _players[0].Dipl_Pending_Order[1] = do_Offer_Peace;
    _players[0].Dipl_First_Contact[2] = 1;
    Player_Record before[NUM_PLAYERS];
    memcpy(before, _players, sizeof(before));
    // Comparing the seed as well shows that no random number was drawn, which the player records
    // could not tell.
    uint32_t seed = Get_Random_Seed();

    NPC_To_NPC_Treaty_Negotiations();
    NPC_To_Human_Diplomacy();
    Resolve_Delayed_Diplomacy_Orders();
    EXPECT_EQ(memcmp(before, _players, sizeof(before)), 0);
    EXPECT_EQ(Get_Random_Seed(), seed);
}

// ---- wars ----

TEST_F(Diplomacy_Computer, AChaoticNeighbourStartsSurpriseWarsOnlyAboveDifficulty0)
{
    // Past turn 100, before which the human is spared such wars.
    _turn = 150;
    _players[2].Personality = pt_Chaotic;
    _difficulty = 0;
    // The war hangs on a draw, so one quiet seed would prove little; 600 of them are tried.
    for (uint32_t seed = 1; seed <= 600; seed++) {
        Set_Random_Seed(seed);
        G_DIPL_NeedForWar(1, 2);
        ASSERT_EQ(_players[1].Dipl_Treaty[2], tt_None) << "seed " << seed;
    }

    _difficulty = 4;
    // The war comes when a draw of 300 is no higher than the difficulty, here 4. At difficulty 0
    // no draw is low enough.
    Seed_Where({300}, [](auto &d) { return d[0] <= 4; });
    G_DIPL_NeedForWar(0, 2);
    EXPECT_EQ(_players[0].Dipl_Treaty[2], tt_War);
    EXPECT_EQ(_players[2].Dipl_Treaty[0], tt_War);
    EXPECT_EQ(Order(2), do_War_Surprise);
    EXPECT_EQ(_players[0].Dipl_Pending_Strength[2], 2000);

    // A truce with the human holds it back.
    SetUp();
    _turn = 150;
    _difficulty = 4;
    _players[2].Personality = pt_Chaotic;
    _players[0].peace_duration[2] = 5;
    // The same draw that brought war above, so the truce of 5 turns is what prevents it.
    Seed_Where({300}, [](auto &d) { return d[0] <= 4; });
    G_DIPL_NeedForWar(0, 2);
    EXPECT_EQ(_players[0].Dipl_Treaty[2], tt_None);
    EXPECT_EQ(Order(2), 0);
}

TEST_F(Diplomacy_Computer, TheHumanIsSparedWarsOfChoiceBeforeTurn100)
{
    _difficulty = 4;
    // The last turn of the protection. The difficulty, the personality and a relation of -90 all
    // speak for war, so the turn alone holds it back.
    _turn = 99;
    _players[2].Personality = pt_Chaotic;
    Set_Relation(0, 2, -90);
    for (uint32_t seed = 1; seed <= 300; seed++) {
        Set_Random_Seed(seed);
        G_DIPL_NeedForWar(0, 2);
        ASSERT_EQ(_players[0].Dipl_Treaty[2], tt_None) << "seed " << seed;
    }
}

TEST_F(Diplomacy_Computer, SuperiorityWarDeclaresOrBreaksByTreaty)
{
    // Without a treaty the war comes either way, and the sign of the relation picks the words:
    // hostile below zero, declared above it. A pact is not turned into war at once but broken
    // first, and that from difficulty 2 on.
    struct Case {
        const char *what;
        uint8_t treaty;
        int relation, difficulty, truce;
        uint8_t after;
        int order;
    } cases[] = {
        {"hostile, no treaty", tt_None, -10, 0, 0, tt_War, do_War_Hostile},
        {"friendly, no treaty", tt_None, 10, 0, 0, tt_War, do_War_Declared},
        {"a truce holds", tt_None, -10, 0, 3, tt_None, 0},
        {"a pact at difficulty 1 holds", tt_Wizard_Pact, 60, 1, 0, tt_Wizard_Pact, 0},
        {"an expansionist breaks a pact", tt_Wizard_Pact, 60, 2, 0, tt_None, do_Break_Treaty},
    };
    for (const Case &c : cases) {
        SetUp();
        _players[2].Objective = 4;  // Expansionist
        Set_Treaty_Both(0, 2, c.treaty);
        Set_Relation(0, 2, c.relation);
        // Set after SetUp, which puts the difficulty back to 2.
        _difficulty = static_cast<int16_t>(c.difficulty);
        _players[0].peace_duration[2] = static_cast<int8_t>(c.truce);
        G_DIPL_SuperiorityWar(0, 2);
        EXPECT_EQ(_players[0].Dipl_Treaty[2], c.after) << c.what;
        EXPECT_EQ(_players[2].Dipl_Treaty[0], c.after) << c.what;
        EXPECT_EQ(Order(2), c.order) << c.what;
        if (c.order == do_Break_Treaty) {
            // Breaking the pact brings the relation from 60 down to 30 on both sides, and the
            // human's record keeps which treaty was broken.
            EXPECT_EQ(_players[0].Dipl_Relation[2], 30) << c.what;
            EXPECT_EQ(_players[2].Dipl_Relation[0], 30) << c.what;
            EXPECT_EQ(_players[0].Dipl_Broken_Treaty[2], tt_Wizard_Pact) << c.what;
        }
    }
}

// ---- border complaints ----

TEST_F(Diplomacy_Computer, AUnitNearAPartnersCityDrawsAComplaintThenSilenceThenABreak)
{
    Set_Treaty_Both(0, 1, tt_Wizard_Pact);
    Set_Relation(0, 1, 20);
    // A city out of the unit's reach comes first, so that the complaint has to name the right one
    // and not simply the wizard's first.
    Build_City(1, 30, 20, 0, DIPLOMACY_CITY);
    int16_t city = Build_City(1, 10, 10, 0, DIPLOMACY_CITY);
    // Two columns and one row from the second city, which is near enough to count.
    Build_Unit(0, UNIT_TYPE, 12, 11, 0, DIPLOMACY_UNIT);

    DIPL_GetOffMyLawn(1, 0);
    EXPECT_EQ(Order(1), do_Border_Warning);
    EXPECT_EQ(_players[0].Dipl_Pending_City[1], city);
    EXPECT_EQ(_players[0].Dipl_Border_Warning[1], 1);
    Modifier_Diplomacy_Adjustments();

    DIPL_GetOffMyLawn(1, 0);
    EXPECT_EQ(Order(1), 0) << "a silent turn";
    EXPECT_EQ(_players[0].Dipl_Border_Warning[1], 2);
    EXPECT_EQ(_players[0].Dipl_Treaty[1], tt_Wizard_Pact);

    // The third turn in a row. The count went from 1 to 2 in silence; now the pact is broken, the
    // count starts again from 0, and both records remember the lost treaty.
    DIPL_GetOffMyLawn(1, 0);
    EXPECT_EQ(Order(1), do_Treaty_Broken);
    EXPECT_EQ(_players[0].Dipl_Border_Warning[1], 0);
    for (auto [x, y] : {std::pair{0, 1}, std::pair{1, 0}}) {
        EXPECT_EQ(_players[x].Dipl_Treaty[y], tt_None) << x;
        EXPECT_EQ(_players[x].Dipl_Broken_Treaty[y], tt_Wizard_Pact) << x;
    }
}

TEST_F(Diplomacy_Computer, WhichUnitsTroubleACity)
{
    struct Case {
        const char *what;
        int dx, wp, in_tower, abilities, construction;
        bool violation;
    } cases[] = {
        {"two squares away", -2, 0, 0, 0, 0, true},
        {"two squares away across the wrap", 2, 0, 0, 0, 0, true},
        {"three squares away across the wrap", 3, 0, 0, 0, 0, false},
        {"on the other plane", 1, 1, 0, 0, 0, false},
        {"in a tower, seen from both planes", 1, 1, 1, 0, 0, true},
        {"a settler", 1, 0, 0, UA_CREATEOUTPOST, 0, false},
        {"a road builder", 1, 0, 0, 0, 2, false},
    };
    for (const Case &c : cases) {
        // Removes the last case's city and unit and clears the abilities and construction it gave
        // the unit type.
        SetUp();
        // With a treaty the units near a city are weighed without a draw; without one it would
        // happen by chance.
        Set_Treaty_Both(0, 1, tt_Alliance);
        // Starting from 1 makes both outcomes visible: a violation raises the count to 2, and a
        // turn without one clears it to 0.
        _players[0].Dipl_Border_Warning[1] = 1;
        Build_City(1, 59, 10, 0, DIPLOMACY_CITY);
        // The map is 60 columns wide and closes on itself. From column 59 a dx of 2 gives (59 + 2
        // + 60) % 60 = 1, which is two squares away and not 58.
        int16_t unit = Build_Unit(0, UNIT_TYPE, (59 + c.dx + 60) % 60, 10, c.wp, DIPLOMACY_UNIT);
        _UNITS[unit].in_tower = static_cast<int16_t>(c.in_tower);
        _unit_type_table[UNIT_TYPE].Abilities = static_cast<uint16_t>(c.abilities);
        _unit_type_table[UNIT_TYPE].Construction = static_cast<int8_t>(c.construction);
        DIPL_GetOffMyLawn(1, 0);
        EXPECT_EQ(_players[0].Dipl_Border_Warning[1], c.violation ? 2 : 0) << c.what;
    }
}

TEST_F(Diplomacy_Computer, NoComplaintsInWarAndOnlyRareOnesWithoutATreaty)
{
    Build_City(1, 10, 10, 0, DIPLOMACY_CITY);
    Build_Unit(0, UNIT_TYPE, 11, 10, 0, DIPLOMACY_UNIT);
    Set_Treaty_Both(0, 1, tt_War);
    _players[0].Dipl_Border_Warning[1] = 1;
    DIPL_GetOffMyLawn(1, 0);
    // Had the units been looked at, the count would now be 2 or 0. A count still at 1 means the
    // war ended the matter before that.
    EXPECT_EQ(_players[0].Dipl_Border_Warning[1], 1) << "at war nothing is weighed";

    Set_Treaty_Both(0, 1, tt_None);
    // Without a treaty a first draw of 100 below 6 is needed for a complaint. It then costs
    // relation but starts no count, as there is no treaty to break.
    Seed_Where({100, 5, 5}, [](auto &d) { return d[0] < 6 && d[2] == 1; });
    DIPL_GetOffMyLawn(1, 0);
    EXPECT_EQ(_players[0].Dipl_Border_Warning[1], 0);
    EXPECT_EQ(Order(1), do_Border_Warning);
    EXPECT_LT(_players[1].Dipl_Relation[0], 0);

    Modifier_Diplomacy_Adjustments();
    // Undoes the loss from the complaint above, so the last check can show that a quiet turn
    // leaves the relation alone.
    Set_Relation(0, 1, 0);
    // The other side of the same limit: from 6 upward the unit is passed over.
    Seed_Where({100}, [](auto &d) { return d[0] >= 6; });
    DIPL_GetOffMyLawn(1, 0);
    EXPECT_EQ(Order(1), 0);
    EXPECT_EQ(_players[1].Dipl_Relation[0], 0);
}

// ---- offers to the human ----

TEST_F(Diplomacy_Computer, ProposalsOfPactAndAlliance)
{
    struct Case {
        const char *what;
        uint8_t treaty;
        int relation;
        int order;
    } cases[] = {
        {"a friendly wizard without a treaty proposes a pact", tt_None, 40, do_Propose_Pact},
        {"a warm partner proposes an alliance", tt_Wizard_Pact, 60, do_Propose_Alliance},
        {"a warm wizard without a treaty goes straight to an alliance", tt_None, 60, do_Propose_Alliance},
        {"a cool partner proposes nothing", tt_Wizard_Pact, 40, 0},
    };
    // The treaty and the relation are all that differ between the cases. At 40 a wizard without a
    // treaty offers a pact, while a partner, who has one already, has nothing to offer until the
    // relation is warmer, as it is at 60.
    for (const Case &c : cases) {
        SetUp();
        _players[1].Personality = pt_Maniacal;
        Set_Treaty_Both(0, 1, c.treaty);
        Set_Relation(0, 1, c.relation);
        _players[0].Dipl_Treaty_Patience[1] = 100;
        _players[0].Dipl_Goodwill[1] = 0;
        _players[1].Pop_Div_10k = 0;  // no sweetener, no division by it
        _players[0].Pop_Div_10k = 5;
        // Keeps a spell exchange from being offered in place of a treaty, as the two share one
        // order.
        _players[0].Dipl_Exchange_Patience[1] = -200;
        NPC_Diplo_s74420(0, 1);
        EXPECT_EQ(Order(1), c.order) << c.what;
    }
}

TEST_F(Diplomacy_Computer, ASpellExchangeOffersOnlySpellsWorthNoMoreThanThePrice)
{
    _players[1].Personality = pt_Peaceful;  // mood 50: an exchange is always weighed
    Give_Nature_Books({0, 1});
    const int wanted = 4, cheap = 5, dear = 6;
    Set_Spell_Cost(wanted, 1000);
    Set_Spell_Cost(cheap, 300);
    Set_Spell_Cost(dear, 520);  // its low byte (8) would pass any price
    // The human knows the wanted spell, and wizard 1 knows the other two. Since Give_Nature_Books
    // made the rest researchable for both, these are the spells that can change hands.
    Player_Set_Spell_Status(0, wanted, SS_KNOWN);
    Player_Set_Spell_Status(1, cheap, SS_KNOWN);
    Player_Set_Spell_Status(1, dear, SS_KNOWN);
    _players[0].Dipl_Exchange_Patience[1] = 0;
    _players[1].Dipl_Exchange_Patience[0] = 40;

    // Lists what wizard 1 could give the human, with the costs as values. Both spells appear here,
    // as the price is applied later.
    Exchange_Spell_List list = Build_Exchange_Spell_List(1, 0, 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.values[0], 300);
    EXPECT_EQ(list.values[1], 520);

    // The price is 1000 x 100 / (200 .. 299): 334 .. 500.
    NPC_Diplo_s74420(0, 1);
    EXPECT_EQ(Order(1), do_Offer_Exchange);
    EXPECT_EQ(_players[0].Dipl_Exchange_Count[1], 1);
    EXPECT_EQ(_players[0].Dipl_Exchange_Spells[1][0], cheap);
    EXPECT_EQ(_players[0].Dipl_Wanted_Spell[1], wanted);
    EXPECT_EQ(_players[0].Dipl_Exchange_Patience[1], 0);
    // Making the offer uses up the patience on both sides, here from 40 down to 0.
    EXPECT_EQ(_players[1].Dipl_Exchange_Patience[0], 0);
}

TEST_F(Diplomacy_Computer, PeaceOfferWithSweetenerWhenTheHumansPopulationIsZero)
{
    _turn = 40;
    Set_Treaty_Both(0, 1, tt_War);
    Set_Relation(0, 1, -60);
    _players[1].Personality = pt_Peaceful;
    _players[0].Dipl_Peace_Patience[1] = 100;
    _players[0].Dipl_Pending_Strength[1] = -5;
    _players[0].Pop_Div_10k = 0;  // counts as 1
    _players[1].Pop_Div_10k = 90;
    // The second draw lets the offer come about and the fourth adds the gold. The fifth is left
    // free, since the sum expected below is worked out from it.
    std::vector<int> draws = Seed_Where({100, 8, 100, 4, 3}, [](auto &d) { return d[1] == 1 && d[3] >= 2; });

    DIPL_HumanWarOrPeace(1);
    EXPECT_EQ(Order(1), do_Offer_Peace);
    // Population over the draw + 1, plus the turn, rounded down to a multiple of 25. A draw of 2
    // gives 90 / 3 + 40 = 70, so 50 gold; a draw of 1 gives 45 + 40 = 85, so 75.
    EXPECT_EQ(_players[0].Dipl_Offer_Gold[1], (90 / (draws[4] + 1) + 40) / 25 * 25);
}

TEST_F(Diplomacy_Computer, AnOffendedWizardThreatensThenBreaksThenDeclaresWar)
{
    // Begins with a pact, so that the three steps can be seen one after the other: a threat, the
    // break, and war. The threat count carries the wizard from one call to the next.
    Set_Treaty_Both(0, 1, tt_Wizard_Pact);
    Set_Relation(0, 1, -50);
    _players[1].Personality = pt_Maniacal;
    _players[0].Dipl_Goodwill[1] = -100;
    _players[0].Dipl_Treaty_Patience[1] = -200;
    _players[0].Dipl_Pending_Strength[1] = -40;

    DIPL_HumanWarOrPeace(1);
    EXPECT_EQ(_players[0].Dipl_Threat_Count[1], 1) << "first a threat";
    EXPECT_EQ(_players[0].Dipl_Treaty[1], tt_Wizard_Pact);

    // Nothing is reset before this call, because the count of 1 left by the threat is what makes
    // the wizard act now.
    DIPL_HumanWarOrPeace(1);
    EXPECT_EQ(_players[0].Dipl_Threat_Count[1], 2);
    EXPECT_EQ(_players[0].Dipl_Treaty[1], tt_None) << "then the pact is broken";
    EXPECT_EQ(_players[1].Dipl_Treaty[0], tt_None);

    // The pact's end may have moved both values, so they are set again to leave the wizard as
    // offended as before.
    _players[0].Dipl_Treaty_Patience[1] = -200;
    Set_Relation(0, 1, -50);
    // With no treaty left, war follows when the second draw of 100 is below 40.
    Seed_Where({100, 100}, [](auto &d) { return d[1] < 40; });
    DIPL_HumanWarOrPeace(1);
    EXPECT_EQ(_players[0].Dipl_Treaty[1], tt_War);
    EXPECT_EQ(Order(1), do_War_Hostile);
    EXPECT_EQ(_players[0].Dipl_Threat_Count[1], 1);

    // A hated wizard declares war outright; without contact or an offence nothing happens.
    SetUp();
    Set_Relation(0, 1, -75);
    // The offence. At a relation of -75 even -1 is enough for war without a threat first.
    _players[0].Dipl_Pending_Strength[1] = -1;
    DIPL_HumanWarOrPeace(1);
    EXPECT_EQ(Order(1), do_War_Hostile);
    EXPECT_EQ(_players[1].Dipl_Treaty[0], tt_War);
    SetUp();
    Set_Relation(0, 1, -90);
    // The relation is worse than above but no offence was given, so there is no war. The old order
    // is dropped all the same.
    _players[0].Dipl_Pending_Order[1] = do_Unit_Attacked;
    DIPL_HumanWarOrPeace(1);
    EXPECT_EQ(Order(1), 0);
    EXPECT_EQ(_players[1].Dipl_Treaty[0], tt_None);
}

TEST_F(Diplomacy_Computer, AnAllyNamesTheEnemyItWantsTheHumanToFight)
{
    _num_players = 5;
    Set_Treaty_Both(0, 1, tt_Alliance);
    // Wizard 1 has three enemies to choose from. 4 is ruled out because the human fights it
    // already, which leaves 2 and 3, and the later one is kept.
    Set_Treaty_Both(1, 2, tt_War);
    Set_Treaty_Both(1, 3, tt_War);
    Set_Treaty_Both(1, 4, tt_War);
    Set_Treaty_Both(0, 4, tt_War);  // already the human's enemy
    // Left waiting to show that it is cleared. The request itself goes into Dipl_Ally_Enemy and
    // not into an order.
    _players[0].Dipl_Pending_Order[1] = do_Unit_Attacked;
    Seed_Where({10}, [](auto &d) { return d[0] == 1; });
    NPC_Required_Alliances(1);
    EXPECT_EQ(_players[0].Dipl_Ally_Enemy[1], 3) << "the last enemy the human knows and is not fighting";
    EXPECT_EQ(Order(1), 0);

    _players[0].Dipl_Contacted[2] = 0;
    _players[0].Dipl_Contacted[3] = 0;
    Seed_Where({10}, [](auto &d) { return d[0] == 1; });
    NPC_Required_Alliances(1);
    // The human has not met 2 or 3 and already fights 4, so no enemy is left to name, which is
    // stored as 255.
    EXPECT_EQ(_players[0].Dipl_Ally_Enemy[1], 255);
}

// ---- army strength ----

TEST_F(Diplomacy_Computer, ArmyStrengthCountsUnitsOnTheFortressLandmass)
{
    // Column 20, row 20, plane 0, active. The landmass under this square is the one whose units
    // are counted.
    _FORTRESSES[2] = {20, 20, 0, 1};
    // The strip has the same landmass number on both planes, so the unit on plane 1 can be left
    // out by its plane alone.
    for (int x = 15; x <= 25; x++) {
        _landmasses[World_Square_Index(x, 20, 0)] = 3;
        _landmasses[World_Square_Index(x, 20, 1)] = 3;
    }
    _landmasses[World_Square_Index(40, 20, 0)] = 4;
    Build_Unit(1, UNIT_TYPE, 16, 20, 0, DIPLOMACY_UNIT);
    Build_Unit(1, UNIT_TYPE, 17, 20, 0, DIPLOMACY_UNIT);
    Build_Unit(1, UNIT_TYPE, 40, 20, 0, DIPLOMACY_UNIT);  // another landmass
    Build_Unit(1, UNIT_TYPE, 16, 20, 1, DIPLOMACY_UNIT);  // the other plane
    Build_Unit(2, UNIT_TYPE, 20, 20, 0, DIPLOMACY_UNIT);
    Build_Unit(3, UNIT_TYPE, 20, 20, 0, DIPLOMACY_UNIT);  // a third wizard

    int32_t sa = -1, sb = -1;
    // Two of wizard 1's units stand on the landmass, at 10 each, against one of wizard 2's. The
    // third wizard's unit adds to neither side.
    EXPECT_EQ(Army_Strength_Near_Fortress(1, 2, &sa, &sb), 1);
    EXPECT_EQ(sa, 20);
    EXPECT_EQ(sb, 10);
    // When the answer is 0 both strengths are still written, replacing the 20 and 10 from the call
    // before.
    EXPECT_EQ(Army_Strength_Near_Fortress(1, 5, &sa, &sb), 0);
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(sb, 0);
}

// The stronger side's percentage of the weaker, negative when the second side is stronger, less
// 50: 10 against 5 gives 200 - 50 = 150, and 5 against 10 gives -200 - 50 = -250. The bound stands
// in where a side has 0 and nothing can be divided. 1 against 30000000 would be about -3000000000,
// too low for 32 bits, so it stops at INT32_MIN.
TEST_F(Diplomacy_Computer, SuperiorityIsBoundedOnlyWhereOneSideHasNothing)
{
    struct Case {
        int32_t sa, sb;
        int16_t bound;
        int32_t superiority;
    } cases[] = {
        {0, 0, 100, 100},
        {0, 5, 100, -100},
        {5, 0, 50, 50},
        {10, 5, 100, 150},
        {5, 10, 100, -250},
        {10, 10, 100, 50},
        {1, 30000000, 100, INT32_MIN},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Diplomacy_Superiority(c.sa, c.sb, c.bound), c.superiority) << c.sa << " vs " << c.sb;
    }
}

// ---- many turns ----

TEST_F(Diplomacy_Computer, ManyTurnsKeepEveryPairMirrored)
{
    _num_players = 5;
    _turn = 120;
    _difficulty = 4;
    Give_Nature_Books({0, 1, 2, 3, 4});
    for (int s = 1; s <= 10; s++) {
        Set_Spell_Cost(s, 50 * s);
        // Deals the ten spells out among the five wizards, two to each, so that all have something
        // to trade. Spell 7, which costs 350, goes to wizard 7 % 5 = 2.
        Player_Set_Spell_Status(s % 5, s, SS_KNOWN);
    }
    for (int p = 0; p < 5; p++) {
        _players[p].Personality = static_cast<int16_t>(p);
        _players[p].Objective = static_cast<int16_t>(p % 5);
        _players[p].Pop_Div_10k = static_cast<uint16_t>(p * 3);
        // Counts as greeted, so greetings do not take the place of other orders in the first turn.
        _players[0].Dipl_First_Contact[p] = 2;
        _FORTRESSES[p] = {static_cast<uint8_t>(10 * p), 10, 0, 1};
        Build_City(static_cast<int8_t>(p), 10 * p, 12, 0, DIPLOMACY_CITY);
        // Puts a unit of the next wizard one square from each city, wizard 0's beside 4's, so that
        // border complaints arise too.
        Build_Unit(static_cast<int8_t>((p + 1) % 5), UNIT_TYPE, 10 * p + 1, 12, 0, DIPLOMACY_UNIT);
    }
    // A fixed seed makes the 150 turns the same in each run, so a failure can be repeated.
    Set_Random_Seed(77);
    bool seen[NUM_TREATY_TYPES] = {};
    for (int turn = 0; turn < 150; turn++) {
        Decrease_Peace_Duration();
        Diplomacy_Growth();
        Determine_First_Contacts();
        NPC_To_NPC_Treaty_Negotiations();
        NPC_To_Human_Diplomacy();
        End_Of_Turn_Diplomacy_Adjustments();
        Modifier_Diplomacy_Adjustments();
        _turn++;
        // Checked after each turn, so that a failure names the first turn that broke the rule.
        // Treaties and relations must read the same from both sides, relations must stay within
        // -100 and 100, truces within 0 and 20, and a wizard's relation to itself must stay 0.
        for (int a = 0; a < 5; a++) {
            ASSERT_EQ(_players[a].Dipl_Relation[a], 0) << "turn " << turn;
            ASSERT_GE(_players[0].peace_duration[a], 0);
            ASSERT_LE(_players[0].peace_duration[a], 20);
            for (int b = 0; b < 5; b++) {
                ASSERT_EQ(_players[a].Dipl_Treaty[b], _players[b].Dipl_Treaty[a]) << a << "-" << b << " turn " << turn;
                ASSERT_EQ(_players[a].Dipl_Relation[b], _players[b].Dipl_Relation[a])
                    << a << "-" << b << " turn " << turn;
                ASSERT_GE(_players[a].Dipl_Relation[b], -100);
                ASSERT_LE(_players[a].Dipl_Relation[b], 100);
                // The remainder keeps an unexpected treaty value from writing outside the array.
                seen[_players[a].Dipl_Treaty[b] % NUM_TREATY_TYPES] = true;
            }
        }
    }
    // Without this and the next check the loop would also pass if the wizards had done nothing at
    // all.
    EXPECT_TRUE(seen[tt_Wizard_Pact] || seen[tt_Alliance]) << "the wizards made no treaty at all";
    EXPECT_TRUE(seen[tt_War]) << "the wizards went to no war at all";
}

}  // namespace
