// Mana, research and skill incomes, research completing spells, paying for the spell being cast,
// casting costs and the cheat word.
#include <set>

#include "Computer_Run_Human.h"
#include "End_Of_Turn_Fixture.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Learning.h"
#include "player/Magic_Power.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

// Indexes into spell_data_table. The records behind them are the ones SetUp writes, with costs
// chosen for easy sums.
constexpr int16_t NATURE_SPELL = 5;
constexpr int16_t CHAOS_SPELL = 85;
constexpr int16_t OTHER_SPELL = 6;
constexpr int16_t THIRD_SPELL = 7;

// Empties the whole spell table and fills in five spells, so that a research refill finds no
// candidates beyond these and each cost in the tests can be traced to a Set_Spell call. Tests that
// need another type, place or spell change the records after SetUp.
class EndOfTurn_Magic : public End_Of_Turn_Test {
protected:
    void SetUp() override
    {
        End_Of_Turn_Test::SetUp();
        memset(spell_data_table, 0, sizeof(Spell_Data_Record) * NUM_SPELLS);
        Set_Spell(NATURE_SPELL, 0, 100, 40, 1);
        Set_Spell(OTHER_SPELL, 0, 50, 60, 1);
        Set_Spell(THIRD_SPELL, 0, 50, 80, 1);
        Set_Spell(CHAOS_SPELL, 2, 100, 100, 1);
        Set_Spell(spl_Spell_Of_Mastery, 5, 5000, 0, 1);
    }
    // Writes the fields the cost and research rules read. Every spell starts with type 1; the
    // discount for type 11 is tried by changing the record afterwards.
    static void Set_Spell(int16_t spell, uint8_t realm, int16_t casting, int16_t research, uint8_t place)
    {
        Spell_Data_Record &record = spell_data_table[spell];
        record.magic_realm = realm;
        record.casting_cost = casting;
        record.research_cost = research;
        record.Eligibility = place;
        record.type = 1;
    }
};

TEST_F(EndOfTurn_Magic, PowerSplitBooksManaAndSkillWithTheirCaps)
{
    Player_Record &wizard = _players[1];
    // Half of 100 power goes to mana and half to skill. Mana would be 31990 + 50 = 32040 and stops
    // at 32000; skill gains 50 x 3 / 2 = 75.
    wizard.Power_Base = 100;
    wizard.mana_ratio = 50;
    wizard.skill_ratio = 50;
    wizard.mana_reserve = 31990;
    wizard.spell_casting_skill = 10;
    wizard.retorts[rtr_Archmage] = 1;
    _players[0].Power_Base = 100;
    _players[0].research_ratio = 100;
    // All 100 points of player 0 go to a research that lacks only 30, so an unchecked subtraction
    // would end at -70.
    _players[0].research_cost_remaining = 30;
    Players_Apply_Magic_Power();
    EXPECT_EQ(wizard.mana_reserve, 32000);
    EXPECT_EQ((int)wizard.spell_casting_skill, 10 + 75) << "Archmage: skill income x 3 / 2";
    EXPECT_EQ(_players[0].research_cost_remaining, 0) << "never below 0";

    wizard.casting_spell_idx = spl_Spell_Of_Return;
    // Emptied first, since at the cap of 32000 a wrongly booked income would not show.
    wizard.mana_reserve = 0;
    Players_Apply_Magic_Power();
    EXPECT_EQ(wizard.mana_reserve, 0) << "a banished wizard gathers nothing";
}

TEST_F(EndOfTurn_Magic, FinishedResearchTeachesTheSpellAndANewChoiceIsMade)
{
    // Player 0 and a computer wizard must come out alike here, each with the first candidate that
    // remains.
    for (int p : {0, 1}) {
        Player_Record &wizard = _players[p];
        wizard.researching_spell_idx = NATURE_SPELL;
        // Nothing left to pay is what makes the check treat the research as finished. Learning the
        // spell takes half its research cost, 40 / 2 = 20, off the wizard's cost for Spell of
        // Mastery.
        wizard.research_cost_remaining = 0;
        wizard.som_research_cost = 1000;
        // The finished spell lies in the middle slot, so that closing the gap can be seen: slots
        // 6, 5, 7 become 6, 7 and then the refill.
        wizard.research_spells[0] = OTHER_SPELL;
        wizard.research_spells[1] = NATURE_SPELL;
        wizard.research_spells[2] = THIRD_SPELL;
        for (int16_t spell : {NATURE_SPELL, OTHER_SPELL, THIRD_SPELL})
            Player_Set_Spell_Status(p, spell, SS_RESEARCH_LIST);
    }
    Players_Check_Spell_Research();
    for (int p : {0, 1}) {
        const Player_Record &wizard = _players[p];
        EXPECT_EQ(Player_Spell_Status(p, NATURE_SPELL), SS_KNOWN) << p;
        EXPECT_EQ(wizard.som_research_cost, 1000 - 20) << p;
        EXPECT_EQ(wizard.research_spells[0], OTHER_SPELL) << p;
        EXPECT_EQ(wizard.research_spells[1], THIRD_SPELL) << p;
        EXPECT_EQ(wizard.research_spells[2], spl_Spell_Of_Mastery)
            << p << ": the refill adds it, nothing else being left";
        EXPECT_EQ(wizard.researching_spell_idx, OTHER_SPELL) << p << ": the first candidate is chosen";
        EXPECT_EQ(wizard.research_cost_remaining, 60) << p;
    }
}

TEST_F(EndOfTurn_Magic, LearningASpellOffTheResearchLeavesTheResearchAlone)
{
    Player_Record &wizard = _players[0];
    Player_Set_Spell_Status(0, spl_Spell_Of_Mastery, SS_KNOWN);  // the refill has nothing to add
    wizard.researching_spell_idx = OTHER_SPELL;
    wizard.research_cost_remaining = 33;
    wizard.research_spells[0] = OTHER_SPELL;
    wizard.research_spells[1] = NATURE_SPELL;
    // Less than the 20 that learning NATURE_SPELL takes off, so the subtraction has to stop at 0.
    wizard.som_research_cost = 10;
    Player_Gets_Spell(0, NATURE_SPELL, 1);
    EXPECT_EQ(wizard.som_research_cost, 0) << "never below 0";
    EXPECT_EQ(wizard.researching_spell_idx, OTHER_SPELL);
    EXPECT_EQ(wizard.research_cost_remaining, 33);
    EXPECT_EQ(wizard.research_spells[1], 0);

    // The last candidate learned: no new choice is due.
    wizard.research_spells[0] = OTHER_SPELL;
    // This is the spell under research and the only candidate. With the list empty the research
    // index falls to 0, which stands for no research.
    Player_Gets_Spell(0, OTHER_SPELL, 0);
    EXPECT_EQ(wizard.researching_spell_idx, 0);

    // Spell of Mastery chosen: its cost is the wizard's own.
    wizard.research_spells[0] = spl_Spell_Of_Mastery;
    // A negative index makes the next check choose again from the slots. Spell of Mastery has a
    // research cost of 0 in the table, so 1234 can only come from som_research_cost.
    wizard.researching_spell_idx = -OTHER_SPELL;
    wizard.som_research_cost = 1234;
    Players_Check_Spell_Research();
    EXPECT_EQ(wizard.researching_spell_idx, spl_Spell_Of_Mastery);
    EXPECT_EQ(wizard.research_cost_remaining, 1234);
}

TEST_F(EndOfTurn_Magic, CostReductionAndCastingCost)
{
    Player_Record &wizard = _players[0];
    // Index 2 is the realm given to CHAOS_SPELL. Each book from the eighth on takes off 10
    // percent, so 11 books give 4 x 10 = 40, and Chaos Mastery adds 15 to make 55.
    wizard.spellranks[2] = 11;
    wizard.retorts[rtr_Chaos_Mastery] = 1;
    EXPECT_EQ(Casting_Cost_Reduction(0, CHAOS_SPELL), 55);
    wizard.spellranks[2] = 7;
    EXPECT_EQ(Casting_Cost_Reduction(0, CHAOS_SPELL), 15) << "fewer than 8 books give nothing";

    spell_data_table[NATURE_SPELL].Eligibility = 0;
    // Held by another wizard, it makes this nature spell half as dear again for player 0: 100 x 3
    // / 2 = 150. With the last argument 0 and an Eligibility of 0 the price is also multiplied by
    // five, giving 750.
    _players[3].Globals[ge_Evil_Omens] = 4;
    EXPECT_EQ(Casting_Cost(0, NATURE_SPELL, 0), 750);
    EXPECT_EQ(Casting_Cost(0, NATURE_SPELL, 1), 150);
    EXPECT_EQ(Casting_Cost(0, CHAOS_SPELL, 1), 85) << "Chaos spells are not made dearer";

    spell_data_table[CHAOS_SPELL].type = 11;
    // 13 books give 6 x 10 = 60, Chaos Mastery 15, and Artificer 50 for a spell of type 11: 125
    // percent in all. The reduction itself is not capped; the cost is, or 100 would become -25.
    wizard.spellranks[2] = 13;
    wizard.retorts[rtr_Artificer] = 1;
    EXPECT_EQ(Casting_Cost_Reduction(0, CHAOS_SPELL), 125);
    EXPECT_EQ(Casting_Cost(0, CHAOS_SPELL, 1), 0) << "never below 0";
}

TEST_F(EndOfTurn_Magic, CastingPaysFromSkillAndManaAndPaysARestInAdvance)
{
    struct Case {
        const char *what;
        int16_t cost_left, mana;
        int32_t skill_points;  // base skill n needs n x (n + 1) points
        int16_t cost_after, mana_after, skill_left_after;
    };
    // First case: 20 skill pay 20 of 30, leaving a cost of 10 and 80 mana. The rest of 10 fits
    // both the mana and the next turn's skill of 20, so it is paid at once, leaving 70 mana and 20
    // - 10 = 10 skill. In the second case the rest of 30 exceeds 20, and in the last the rest of
    // 10 exceeds the 5 mana left, so neither pays ahead and the skill is back at 20.
    const Case cases[] = {
        {"the rest fits next turn's skill", 30, 100, 420, 0, 70, 10},
        {"the rest is too large", 50, 100, 420, 30, 80, 20},
        {"no mana, no progress", 30, 0, 420, 30, 0, 20},
        {"mana short of the rest", 30, 25, 420, 10, 5, 20},
    };
    for (const Case &c : cases) {
        Player_Record &wizard = _players[1];
        // All five inputs are written anew for each case, so the wizard can be reused without a
        // fresh world.
        wizard.casting_spell_idx = NATURE_SPELL;
        wizard.casting_cost_remaining = c.cost_left;
        wizard.mana_reserve = c.mana;
        wizard.spell_casting_skill = c.skill_points;
        wizard.Skill_Left = 20;
        All_Players_Apply_Spell_Casting();
        EXPECT_EQ(wizard.casting_cost_remaining, c.cost_after) << c.what;
        EXPECT_EQ(wizard.mana_reserve, c.mana_after) << c.what;
        EXPECT_EQ(wizard.Skill_Left, c.skill_left_after) << c.what;
    }
}

TEST_F(EndOfTurn_Magic, AComputerWizardsSpellOfReturnStopsAtNothingLeft)
{
    // Base skill 20 (420 points), without mana: the rest is never paid in advance, so the cost left
    // steps down by the base skill each turn and must end at 0, where the computer player's turn
    // casts the spell.
    struct Case {
        int16_t cost_left, cost_after;
    } cases[] = {{100, 80}, {20, 0}, {10, 0}, {0, 0}};
    // The cost of 10 is the telling case: a plain step of 20 would pass 0 and end at -10. A cost
    // already at 0 has to stay there.
    for (const Case &c : cases) {
        Player_Record &wizard = _players[1];
        // This spell advances without mana, unlike NATURE_SPELL in the test above, whose cost
        // stood still when the reserve was empty.
        wizard.casting_spell_idx = spl_Spell_Of_Return;
        wizard.casting_cost_remaining = c.cost_left;
        wizard.mana_reserve = 0;
        wizard.spell_casting_skill = 420;
        wizard.Skill_Left = 20;
        All_Players_Apply_Spell_Casting();
        EXPECT_EQ(wizard.casting_cost_remaining, c.cost_after) << c.cost_left;
        EXPECT_EQ(wizard.mana_reserve, 0) << c.cost_left;
    }
}

TEST_F(EndOfTurn_Magic, TimeStopPaysOnlyForTheCaster)
{
    for (int p : {0, 1}) {
        _players[p].casting_spell_idx = NATURE_SPELL;
        _players[p].casting_cost_remaining = 100;
        _players[p].mana_reserve = 100;
        _players[p].Skill_Left = 10;
        // 10 x 11 = 110 points make a base skill of 10. The caster's cost falls from 100 to 90,
        // and a rest of 90 is far too large to be paid ahead.
        _players[p].spell_casting_skill = 110;
    }
    // Index plus one again: 1 is player 0.
    g_timestop_player_num = 1;
    All_Players_Apply_Spell_Casting();
    EXPECT_EQ(_players[0].casting_cost_remaining, 90);
    EXPECT_EQ(_players[1].casting_cost_remaining, 100);
}

TEST_F(EndOfTurn_Magic, CheatPowerGivesEverythingResearchable)
{
    _players[0].research_spells[0] = NATURE_SPELL;
    _players[0].researching_spell_idx = NATURE_SPELL;
    Player_Set_Spell_Status(1, CHAOS_SPELL, SS_RESEARCHABLE);
    // Set beside a researchable spell to show where the gift ends: a spell the wizard cannot
    // obtain stays out of reach.
    Player_Set_Spell_Status(1, OTHER_SPELL, SS_NOT_OBTAINABLE);
    Cheat_Power();
    EXPECT_EQ(Player_Spell_Status(1, CHAOS_SPELL), SS_KNOWN);
    EXPECT_EQ(Player_Spell_Status(1, OTHER_SPELL), SS_NOT_OBTAINABLE);
    EXPECT_EQ(_players[1].mana_reserve, 10000);
    EXPECT_EQ(_players[1].gold_reserve, 10000);
    // 99 x 100 = 9,900 would fall short, so 100 is the smallest base skill that covers the points.
    EXPECT_EQ(_players[1].Skill_Left, 100) << "100 x 101 covers 10,000 points";
    // The old list and the current research must go as well, or the wizard would go on researching
    // a spell from before the gift.
    EXPECT_EQ(_players[0].research_spells[0], 0);
    EXPECT_EQ(_players[0].researching_spell_idx, 0);
    EXPECT_NE(_players[0].Globals[ge_Spell_Watch], 0);
}

// While the computer plays the human's wizard, its finished research is followed by the spell the
// computer's rule picks from the same state and draws (which varies with the draws), and the
// research screen, which would always answer its first slot, is never asked.
TEST_F(EndOfTurn_Magic, TheComputerRunHumanResearchesWhatTheComputersRulePicks)
{
    static int asked;
    asked = 0;
    Magic_Services services = {};
    services.research_choice = []() -> int16_t {
        asked++;
        return 0;
    };
    Magic_Set_Services(services);
    constexpr int16_t candidates[] = {OTHER_SPELL, THIRD_SPELL, CHAOS_SPELL, 8};
    // Puts the given player into the state both runs start from. It has to follow SetUp, which
    // empties the spell table and with it spell 8 and the AI groups.
    auto ready = [&](int p) {
        Set_Spell(8, 1, 60, 30, 1);
        uint8_t group = 7;
        for (int16_t spell : candidates) spell_data_table[spell].AI_Group = group++;
        Player_Record &wizard = _players[p];
        wizard.Power_Base = 40;
        wizard.researching_spell_idx = NATURE_SPELL;
        wizard.research_cost_remaining = 0;
        wizard.som_research_cost = 1000;
        Player_Set_Spell_Status(p, NATURE_SPELL, SS_RESEARCH_LIST);
        int slot = 0;
        // The finished spell takes the first slot and the four candidates the rest, so the choice
        // is made among all four once it is learned.
        wizard.research_spells[slot++] = NATURE_SPELL;
        for (int16_t spell : candidates) {
            wizard.research_spells[slot++] = spell;
            Player_Set_Spell_Status(p, spell, SS_RESEARCH_LIST);
        }
    };
    std::set<int16_t> picks;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        World_Clear();
        SetUp();
        _num_players = 2;
        ready(1);  // a computer wizard
        // The large odd factor spreads the small consecutive seeds over 32 bits; the unsigned
        // product simply wraps. The second run must use the same value to get the same draws.
        Set_Random_Seed(seed * 2654435761u);
        Players_Check_Spell_Research();
        const int16_t pick = _players[1].researching_spell_idx;
        picks.insert(pick);
        const int16_t cost = _players[1].research_cost_remaining;

        // Cleared again so that nothing of the first run reaches the second. The player count
        // stays at 2 in both, which keeps the two states alike.
        World_Clear();
        SetUp();
        _num_players = 2;
        ready(0);  // the same wizard in the human's place
        Set_Random_Seed(seed * 2654435761u);
        {
            Computer_Run_Human computer_run;
            Players_Check_Spell_Research();
        }
        EXPECT_EQ(_players[0].researching_spell_idx, pick) << seed;
        EXPECT_EQ(_players[0].research_cost_remaining, cost) << seed;
    }
    Magic_Set_Services({});
    EXPECT_EQ(asked, 0);
    // With a single pick for all seeds, the comparison above would pass even for a rule that
    // ignores the draws.
    EXPECT_GE(picks.size(), 2u) << "the draws decide among the candidates";
}

}  // namespace
