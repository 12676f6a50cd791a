// The players' first values of a new game: casting skill, shares, characters, relations, gold.
#include <algorithm>
#include <cstring>
#include <set>

#include "World_Fixture.h"
#include "newgame/New_Game_Resets.h"
#include "newgame/Player_Setup.h"
#include "player/Magic_Power.h"
#include "player/Report_Queues.h"
#include "random.h"
#include "world/Events_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Wizard_Presets.h"

namespace {

// Books in realm order: Nature, Sorcery, Chaos, Life, Death.
struct Books {
    // The rows of the tables below give books in this order, so {0, 0, 4, 4, 0} means four Chaos
    // and four Life.
    int16_t n, s, c, l, d;
};

// Writes all five realms, zeros included, so a table row keeps no books from the row before. Going
// through the realm constants frees the rows from the order of the array.
void Give_Books(int p, Books b)
{
    int16_t *books = _players[p].spellranks;
    books[sbr_Nature] = b.n;
    books[sbr_Sorcery] = b.s;
    books[sbr_Chaos] = b.c;
    books[sbr_Life] = b.l;
    books[sbr_Death] = b.d;
}

// A fixed cost, so that the expected discount does not depend on the spell data.
constexpr int16_t MASTERY_COST = 12000;

}  // namespace

class NewGame_Players : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        // World_Clear wipes this value, so a test that calls it must write the cost again before
        // setting up a game.
        spell_data_table[spl_Spell_Of_Mastery].research_cost = MASTERY_COST;
    }

    // A game of n wizards, each with books, a fortress and a home city of its own.
    void Make_Game(int wizards, int16_t difficulty)
    {
        // Takes at most five wizards, the number of book sets below. The first three hold ten
        // books and the last two nine, which gives casting skills of 20 and 18.
        _num_players = (int16_t)wizards;
        _difficulty = difficulty;
        const Books sets[5] = {{0, 10, 0, 0, 0}, {5, 0, 0, 5, 0}, {0, 0, 10, 0, 0}, {0, 0, 0, 0, 9}, {4, 0, 0, 0, 5}};
        for (int p = 0; p < wizards; p++) {
            Give_Books(p, sets[p]);
            // Every wizard gets its own square, and the plane alternates: wizard 2 stands at 12, 7
            // on plane 0. A mix-up between players therefore shows in the summoning circles.
            _FORTRESSES[p] = {(uint8_t)(10 + p), (uint8_t)(5 + p), (uint8_t)(p % 2), 1};
            // City p belongs to wizard p and has race 3 + p, which the capital races are later
            // checked against.
            _CITIES[p].race = (uint8_t)(3 + p);
        }
        _cities = (int16_t)wizards;
    }
};

TEST_F(NewGame_Players, StartingRelationsFromBooks)
{
    struct Case {
        Books a, b;
        int expected;
    };
    // Each shared realm adds twice the smaller holding, and Chaos costs twice the larger one.
    // Where one has Life and the other Death, -5 for each of those books replaces their usual
    // terms. Traced for the seventh row: -5 x (4 + 6) = -50, then -2 x 4 for Chaos, then +2 x 2
    // for the shared Chaos books, which gives -54.
    const Case cases[] = {
        {{0, 0, 0, 5, 0}, {0, 0, 0, 5, 0}, 30},     // two Life wizards: 2 x 10 + 2 x 5
        {{0, 0, 0, 5, 0}, {0, 0, 0, 0, 5}, -50},    // Life meets Death: -5 x (5 + 5)
        {{0, 0, 0, 11, 0}, {0, 0, 0, 0, 11}, -90},  // floor
        {{0, 0, 10, 0, 0}, {0, 0, 10, 0, 0}, 0},    // -2 x 10 + 2 x 10
        {{5, 0, 0, 0, 0}, {0, 0, 0, 0, 5}, -15},    // Death alone: -3 x 5
        {{5, 6, 0, 0, 0}, {4, 5, 0, 0, 0}, 18},     // 2 x 5 + 2 x 4
        {{0, 0, 4, 4, 0}, {0, 0, 2, 0, 6}, -54},    // -5 x 10 - 2 x 4 + 2 x 2
        {{0, 0, 0, 11, 0}, {0, 0, 0, 11, 0}, 66},   // no upper bound short of the byte
    };
    for (const Case &c : cases) {
        Give_Books(0, c.a);
        Give_Books(1, c.b);
        // The relation must be the same from both sides, since each player keeps a value of its
        // own for the other.
        EXPECT_EQ(Starting_Relation(0, 1), c.expected) << c.expected;
        EXPECT_EQ(Starting_Relation(1, 0), c.expected) << c.expected;
    }
}

TEST_F(NewGame_Players, RelationsWrittenBothWaysWithPeaceCountdowns)
{
    Make_Game(4, 2);
    // These replace the books from Make_Game, so that the pair 0 and 1 has the known relation of
    // 30.
    Give_Books(0, {0, 0, 0, 5, 0});
    Give_Books(1, {0, 0, 0, 5, 0});
    // Set beforehand so that the 0 checked below must have been written by the set-up calls.
    grand_vizier = 1;
    Init_CP_Strategy();
    Init_Diplomatic_Relations();
    EXPECT_EQ(grand_vizier, 0);
    for (int i = 0; i < 4; i++) {
        // A player's entry for itself holds 255 and its entries for others 0. The cast reads the
        // byte as unsigned, because a signed one would give -1.
        EXPECT_EQ((uint8_t)_players[i].peace_duration[i], 255) << i;
        for (int j = 0; j < 4; j++) {
            if (i == j) continue;
            int expected = Starting_Relation((int16_t)i, (int16_t)j);
            EXPECT_EQ(_players[i].Dipl_Relation[j], expected) << i << " " << j;
            EXPECT_EQ(_players[i].Dipl_Default_Relation[j], expected) << i << " " << j;
            EXPECT_EQ(_players[i].peace_duration[j], 0) << i << " " << j;
        }
    }
    EXPECT_EQ(_players[0].Dipl_Relation[1], 30);
    EXPECT_EQ(_players[1].Dipl_Default_Relation[0], 30);
    EXPECT_EQ(_players[0].Dipl_Relation[4], 0);  // no fifth wizard in this game
}

TEST_F(NewGame_Players, CastingSkillFromBooks)
{
    struct Case {
        Books books;
        bool archmage;
        int16_t skill;
        int32_t points;
    };
    // The target is twice the books, plus 10 for Archmage, and the points are the least that reach
    // it. Skill n from points needs n * (n - 1) + 1 of them: 20 * 19 + 1 = 381, and 24 * 23 + 1 =
    // 553. The retort's 10 come on top and cost no points, so the first row stops at 20 + 10 = 30
    // with 381 points.
    const Case cases[] = {
        {{0, 5, 0, 5, 0}, true, 30, 381},  // 2 x (10 + 5): 20 from the points, 10 from the retort
        {{0, 5, 0, 5, 0}, false, 20, 381},  {{0, 0, 0, 0, 1}, false, 2, 3}, {{0, 0, 0, 0, 0}, false, 0, 0},
        {{0, 0, 0, 0, 0}, true, 11, 1},  // the first point already passes the target of 10
        {{11, 1, 0, 0, 0}, false, 24, 553},
    };
    _num_players = 2;
    for (const Case &c : cases) {
        Give_Books(1, c.books);
        _players[1].retorts[rtr_Archmage] = c.archmage ? 1 : 0;
        // Leftover values that fit no row, so a skill that was added to or left alone would show.
        _players[1].Nominal_Skill = 99;
        _players[1].spell_casting_skill = 12345;
        Init_Players();
        EXPECT_EQ(_players[1].Nominal_Skill, c.skill) << c.skill;
        EXPECT_EQ((int)_players[1].spell_casting_skill, c.points) << c.skill;
    }
}

TEST_F(NewGame_Players, PlayerFieldsStartClean)
{
    Make_Game(3, 1);
    // Every record is filled, also those of players outside this game and the neutral one. This
    // proves the clearing for players 0 to 2 and the leaving alone for the others.
    for (int p = 0; p < NUM_PLAYERS; p++) {
        Player_Record &w = _players[p];
        memset(w.Globals, 1, sizeof(w.Globals));
        w.mana_reserve = 40;
        w.research_cost_remaining = 7;
        w.researching_spell_idx = 9;
        w.casting_spell_idx = 11;
        w.casting_cost_remaining = 12;
        w.volcanoes = 3;
        for (Hero_Slot_Record &slot : w.Heroes) slot.unit_idx = 4;
        for (int16_t &item : w.Vault_Items) item = 2;
    }
    // Only player 2 has the retort, which is worth 10 fame at the start.
    _players[2].retorts[rtr_Famous] = 1;
    Init_Players();
    for (int p = 0; p < 3; p++) {
        const Player_Record &w = _players[p];
        EXPECT_EQ(w.fame, p == 2 ? 10 : 0);
        // The odd point goes to research so that the three shares add up to 100: 34 + 33 + 33.
        EXPECT_EQ(w.research_ratio, 34);
        EXPECT_EQ(w.mana_ratio, 33);
        EXPECT_EQ(w.skill_ratio, 33);
        EXPECT_EQ(w.tax_rate, 2);
        // The list is indexed by spell id minus 1, as ids start at 1.
        EXPECT_EQ(w.spells_list[spl_Spell_Of_Mastery - 1], SS_RESEARCH_LIST);
        EXPECT_EQ(w.mana_reserve, 0);
        EXPECT_EQ(w.research_cost_remaining, 0);
        EXPECT_EQ(w.researching_spell_idx, 0);
        EXPECT_EQ(w.casting_spell_idx, 0);
        EXPECT_EQ(w.casting_cost_remaining, 0);
        EXPECT_EQ(w.volcanoes, 0);
        for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) EXPECT_EQ(w.Globals[k], 0) << p << " " << k;
        // An empty hero slot or vault place is -1 and not 0, so clearing the record to zeros would
        // not be enough.
        for (const Hero_Slot_Record &slot : w.Heroes) EXPECT_EQ(slot.unit_idx, -1);
        for (int16_t item : w.Vault_Items) EXPECT_EQ(item, -1);
    }
    // Records of players outside the game are left alone.
    EXPECT_EQ(_players[3].mana_reserve, 40);
    EXPECT_EQ(_players[NEUTRAL_PLAYER_IDX].Globals[0], 1);
}

TEST_F(NewGame_Players, PrimaryAndSecondaryRealms)
{
    struct Case {
        Books books;
        int primary, secondary;
    };
    // The primary realm has the most books. The secondary has the most among the rest, or repeats
    // the primary if there are none. In {2, 3, 6, 0, 4} Chaos leads with 6 and Death follows with
    // 4. A Nature primary is the exception and stays Nature even beside five Life books.
    const Case cases[] = {
        {{5, 0, 0, 5, 0}, sbr_Nature, sbr_Nature},  // a tie keeps the first; Nature primary keeps Nature
        {{5, 6, 0, 0, 0}, sbr_Sorcery, sbr_Nature}, {{0, 0, 0, 0, 9}, sbr_Death, sbr_Death},  // one realm only
        {{0, 0, 4, 4, 0}, sbr_Chaos, sbr_Life},     {{0, 5, 0, 0, 5}, sbr_Sorcery, sbr_Death},
        {{2, 3, 6, 0, 4}, sbr_Chaos, sbr_Death},    {{0, 0, 0, 0, 0}, sbr_Nature, sbr_Nature},
    };
    _num_players = 2;
    for (const Case &c : cases) {
        Give_Books(0, c.books);
        Init_Magic_Personalities_Objectives();
        EXPECT_EQ(_players[0].Prim_Realm, c.primary) << c.primary << c.secondary;
        EXPECT_EQ(_players[0].Sec_Realm, c.secondary) << c.primary << c.secondary;
    }
}

TEST_F(NewGame_Players, ComputerWizardsKnowTheirRealmsSpell)
{
    // The known field is the spell a computer wizard is given outright. The opened one is made
    // researchable at difficulty 3 and 4, and 0 means that none is expected.
    struct Case {
        Books books;
        int16_t difficulty;
        int known, opened;
    };
    const Case cases[] = {
        {{10, 0, 0, 0, 0}, 2, 9, 0},    {{10, 0, 0, 0, 0}, 3, 9, 20},    {{0, 10, 0, 0, 0}, 4, 49, 60},
        {{0, 0, 10, 0, 0}, 3, 84, 100}, {{0, 0, 0, 10, 0}, 4, 129, 136}, {{0, 0, 0, 0, 10}, 1, 166, 0},
    };
    _num_players = 2;
    for (const Case &c : cases) {
        // Both lists are emptied for each row, or the spells of the row before would be counted
        // too.
        memset(_players[1].spells_list, 0, NUM_SPELLS_STATUS);
        memset(_players[0].spells_list, 0, NUM_SPELLS_STATUS);
        // The human gets the same books, so being human is the one thing that can keep the spell
        // from it.
        Give_Books(0, c.books);
        Give_Books(1, c.books);
        _difficulty = c.difficulty;
        Init_Magic_Personalities_Objectives();
        EXPECT_EQ(_players[1].spells_list[c.known - 1], SS_KNOWN) << c.known;
        EXPECT_EQ(_players[0].spells_list[c.known - 1], SS_NOT_OBTAINABLE) << "the human is not given it";
        // Counting the entries that are not 0 shows that nothing beyond the expected one or two
        // spells was touched.
        int count = 0;
        for (int s = 0; s < NUM_SPELLS_STATUS; s++) count += _players[1].spells_list[s] != 0;
        EXPECT_EQ(count, c.opened != 0 ? 2 : 1) << c.known;
        if (c.opened != 0) {
            EXPECT_EQ(_players[1].spells_list[c.opened - 1], SS_RESEARCHABLE);
        }
    }
    // A spell already known stays known.
    memset(_players[1].spells_list, 0, NUM_SPELLS_STATUS);
    Give_Books(1, {0, 0, 10, 0, 0});
    // Spell 100 is the one that Chaos opens at this difficulty. Opening it must not lower it from
    // known to researchable.
    _players[1].spells_list[100 - 1] = SS_KNOWN;
    _difficulty = 4;
    Init_Magic_Personalities_Objectives();
    EXPECT_EQ(_players[1].spells_list[100 - 1], SS_KNOWN);
}

TEST_F(NewGame_Players, PersonalityAndObjectiveWeights)
{
    uint16_t prs[NUM_PERSONALITIES];
    uint16_t obj[NUM_OBJECTIVES];
    // Life primary with Infernal Power: the Maniacal weight goes back to 0.
    _players[1].Prim_Realm = sbr_Life;
    // The primary realm is set by hand because the weights are worked out from it and the retorts.
    // No books are needed, and the set-up that would derive the realm from them is not run.
    _players[1].retorts[rtr_Infernal_Power] = 1;
    _players[1].retorts[rtr_Warlord] = 1;
    Personality_Weights(1, prs);
    const uint16_t life_warlord[NUM_PERSONALITIES] = {0, 3, 5, 0, 2, 5};
    for (int i = 0; i < NUM_PERSONALITIES; i++) EXPECT_EQ(prs[i], life_warlord[i]) << i;
    Objective_Weights(1, obj);
    // Objective 0 has no weight here nor in the Death case below, so neither the realm nor these
    // retorts can bring it up.
    const uint16_t life_warlord_obj[NUM_OBJECTIVES] = {0, 4, 3, 4, 4};
    for (int i = 0; i < NUM_OBJECTIVES; i++) EXPECT_EQ(obj[i], life_warlord_obj[i]) << i;
    // Death primary with Divine Power: Peaceful goes back to 0.
    memset(_players[1].retorts, 0, NUM_RETORTS);
    // The retorts were cleared just before, so Infernal Power and Warlord add nothing to the Death
    // weights.
    _players[1].Prim_Realm = sbr_Death;
    _players[1].retorts[rtr_Divine_Power] = 1;
    _players[1].retorts[rtr_Archmage] = 1;
    _players[1].retorts[rtr_Dudazan] = 1;
    Personality_Weights(1, prs);
    const uint16_t death[NUM_PERSONALITIES] = {3, 3, 2, 1, 1, 0};
    for (int i = 0; i < NUM_PERSONALITIES; i++) EXPECT_EQ(prs[i], death[i]) << i;
    Objective_Weights(1, obj);
    const uint16_t death_obj[NUM_OBJECTIVES] = {0, 4, 5, 1, 8};
    for (int i = 0; i < NUM_OBJECTIVES; i++) EXPECT_EQ(obj[i], death_obj[i]) << i;
}

TEST_F(NewGame_Players, PersonalitiesAndObjectivesFollowTheirWeights)
{
    // Many draws: a choice of weight 0 never comes, and every choice of positive weight does.
    _num_players = 5;
    _difficulty = 2;
    // One strong realm for each of wizards 1 to 4, in the order Life, Death, Nature, Chaos. This
    // is not the realm order, and the counts further down follow the rows here.
    const Books realms[4] = {{0, 0, 0, 9, 0}, {0, 0, 0, 0, 9}, {9, 0, 0, 0, 0}, {0, 0, 9, 0, 0}};
    std::set<int> seen_prs[4], seen_obj[4];
    for (int p = 1; p < 5; p++) Give_Books(p, realms[p - 1]);
    // A fixed seed makes the 300 draws the same on each run, so the demand that every possible
    // choice turns up cannot fail by chance from one run to the next.
    Set_Random_Seed(4321);
    for (int game = 0; game < 300; game++) {
        Init_Magic_Personalities_Objectives();
        for (int p = 1; p < 5; p++) {
            uint16_t prs[NUM_PERSONALITIES];
            uint16_t obj[NUM_OBJECTIVES];
            // Asked for after the set-up, since that is what writes the primary realm the weights
            // depend on.
            Personality_Weights((int16_t)p, prs);
            Objective_Weights((int16_t)p, obj);
            int personality = _players[p].Personality;
            int objective = _players[p].Objective;
            // These stop the test at a value out of range, because both numbers index the weight
            // arrays just below.
            ASSERT_GE(personality, 0);
            ASSERT_LT(personality, NUM_PERSONALITIES);
            ASSERT_GE(objective, 0);
            ASSERT_LT(objective, NUM_OBJECTIVES);
            EXPECT_GT(prs[personality], 0) << p << " " << game;
            EXPECT_GT(obj[objective], 0) << p << " " << game;
            seen_prs[p - 1].insert(personality);
            seen_obj[p - 1].insert(objective);
        }
    }
    // Every value drawn was shown to have a positive weight. If the number of different values
    // then equals the number of positive weights, each of them must have come up.
    const int positive_prs[4] = {4, 5, 5, 4};  // Life, Death, Nature, Chaos rows
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ((int)seen_prs[k].size(), positive_prs[k]) << k;
        EXPECT_EQ((int)seen_obj[k].size(), 4) << k;  // Pragmatist weighs 0 in every realm
    }
}

TEST_F(NewGame_Players, SummoningCirclesAndMasteryCost)
{
    Make_Game(3, 2);
    // Eleven books in a single realm lower the cost by 3000, to 9000. Wizard 2 also holds eleven,
    // but as 10 + 1 in two realms, and wizard 0 has ten in one, so both pay in full.
    Give_Books(1, {11, 0, 0, 0, 0});
    Give_Books(2, {0, 0, 0, 10, 1});
    Init_Summoning_Circle_And_Spell_Of_Mastery();
    for (int p = 0; p < 3; p++) {
        EXPECT_EQ(_players[p].summon_wx, 10 + p);
        EXPECT_EQ(_players[p].summon_wy, 5 + p);
        EXPECT_EQ(_players[p].summon_wp, p % 2);
    }
    EXPECT_EQ(_players[0].som_research_cost, MASTERY_COST);
    EXPECT_EQ(_players[1].som_research_cost, MASTERY_COST - 3000);
    EXPECT_EQ(_players[2].som_research_cost, MASTERY_COST);
}

TEST_F(NewGame_Players, RuntimeSetUpOfAWholeGame)
{
    // The human's gold falls by 25 with each difficulty step, 125 - 25 * difficulty, whereas
    // computer wizards start with 150 on every level.
    const int16_t human_gold[5] = {125, 100, 75, 50, 25};
    for (int16_t difficulty = 0; difficulty <= 4; difficulty++) {
        // Each difficulty begins from an empty world, so no value checked below can be left from
        // the round before.
        World_Clear();
        spell_data_table[spl_Spell_Of_Mastery].research_cost = MASTERY_COST;
        Make_Game(5, difficulty);
        // Queues left over from a game played before.
        uint8_t *counters[] = {&MSG_UnitKilled_Count, &MSG_CityGrowth_Count, &MSG_CityDeath_Count,
                               &MSG_BldLost_Count,    &MSG_UEsLost_Count,    &MSG_CEsLost_Count,
                               &MSG_GEs_Lost,         &MSG_CityLost_Count,   &MSG_CityGained_Count};
        // Init_Runtime has to empty these queues itself, or the new game would open with the
        // reports of the old one.
        for (uint8_t *counter : counters) *counter = 3;
        msg_unit_lost_ctr = 5;
        // A mark that Init_Runtime must leave alone, as clearing the events belongs to
        // Initialize_Events.
        events_table->words[ev_Last_Event_Turn] = 77;
        Set_Random_Seed(1000u + (uint32_t)difficulty);
        Init_Runtime();
        EXPECT_EQ(_players[0].gold_reserve, human_gold[difficulty]);
        EXPECT_EQ(AI_Reevaluate_Summoning_Circle_Countdown(0), 0);
        for (int p = 0; p < 5; p++) {
            // The capital race is taken from the wizard's city, so wizard 4 gets race 7.
            EXPECT_EQ(_players[p].capital_race, 3 + p);
            EXPECT_EQ(_players[p].tax_rate, 2);
            // The remaining checks hold for computer wizards, and the human's gold and countdown
            // were checked before the loop.
            if (p == 0) continue;
            EXPECT_EQ(_players[p].gold_reserve, 150);
            // The countdown is random within 81 to 120 and keeps these bounds on every difficulty.
            int16_t countdown = AI_Reevaluate_Summoning_Circle_Countdown(p);
            EXPECT_GE(countdown, 81);
            EXPECT_LE(countdown, 120);
            // Having no target is -1, because 0 would name the human player.
            EXPECT_EQ(_players[p].Target_Wizard, -1);
            EXPECT_EQ(_players[p].Secondary_Target, -1);
        }
        EXPECT_EQ(msg_unit_lost_ctr, 0);
        for (size_t q = 0; q < sizeof counters / sizeof counters[0]; q++) EXPECT_EQ(*counters[q], 0) << "queue " << q;
        EXPECT_EQ(events_table->words[ev_Last_Event_Turn], 77) << "the events are reset before, not here";
        // The world was cleared above, so a filled roster entry shows that Init_Runtime rolls the
        // heroes as well.
        EXPECT_EQ((uint32_t)_HEROES2[0][0].abilities, (uint32_t)hab_Constitution);
    }
}

TEST_F(NewGame_Players, SameSeedSameGame)
{
    // Each run rebuilds the same game from an empty world, which leaves the seed as the one
    // difference between the results.
    auto run = [this](uint32_t seed) {
        World_Clear();
        spell_data_table[spl_Spell_Of_Mastery].research_cost = MASTERY_COST;
        Make_Game(5, 4);
        Set_Random_Seed(seed);
        Init_Runtime();
        return World_Image();
    };
    std::vector<uint8_t> a = run(99);
    std::vector<uint8_t> b = run(99);
    std::vector<uint8_t> c = run(100);
    EXPECT_TRUE(a == b);
    // Without this the check above would also pass if the set-up ignored the seed altogether.
    EXPECT_FALSE(a == c);
}

TEST_F(NewGame_Players, FirstTurnPaysTheSpellFromTheStartingSkill)
{
    // Every wizard of a new game casts on its first turn with its whole casting skill: the turn's
    // casting step pays the smallest of mana, skill and cost left.
    struct Case {
        int16_t mana, cost;
    };
    // With skills of 20, 20, 20, 18 and 18 the five wizards pay 15, 20, 12, 18 and 0. Wizard 3
    // goes from 50 mana to 32 and from a cost of 300 to 282, while wizard 2 pays off its spell and
    // keeps 188 mana.
    const Case cases[5] = {
        {15, 100},   // the mana is the smallest
        {200, 100},  // the skill is the smallest
        {200, 12},   // the cost is the smallest
        {50, 300},   // skill again, for a wizard with less of it
        {0, 50},     // no mana, no progress
    };
    Make_Game(5, 1);
    Init_Runtime();
    int16_t skill[5];
    for (int p = 0; p < 5; p++) {
        skill[p] = _players[p].Nominal_Skill;
        // A skill of 0 would make every payment 0, and the rows could no longer tell the three
        // limits apart.
        ASSERT_GT(skill[p], 0) << p;
        EXPECT_EQ(_players[p].Skill_Left, skill[p]) << p;
        // Set after Init_Runtime, which empties the mana reserve and the spell being cast.
        _players[p].mana_reserve = cases[p].mana;
        _players[p].casting_spell_idx = spl_Earth_Gate;
        _players[p].casting_cost_remaining = cases[p].cost;
    }
    All_Players_Apply_Spell_Casting();
    for (int p = 0; p < 5; p++) {
        const Case &c = cases[p];
        int16_t paid = std::min({c.mana, skill[p], c.cost});
        EXPECT_EQ(_players[p].mana_reserve, c.mana - paid) << p;
        EXPECT_EQ(_players[p].casting_cost_remaining, c.cost - paid) << p;
        // The casting step ends with the skill whole again and not lowered by what was paid, so
        // the next turn starts with the full amount.
        EXPECT_EQ(_players[p].Skill_Left, skill[p]) << p;
    }
}
