// A wizard who loses his fortress or his last city: banished while he can come back, eliminated
// otherwise, and the game ends when no rival is left or the human falls.
#include <gtest/gtest.h>

#include <string>

#include "Computer_Run_Human.h"
#include "Diplomacy_Test_Fixture.h"
#include "World_Builder.h"
#include "player/Winner.h"
#include "turn/Turn_Services.h"
#include "turn/Wizard_Conquest.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

// The fakes leave their traces here and SetUp clears them. An empty question means that the human
// was not asked.
std::string m_question;
int16_t m_answer = 0;
int m_redraws = 0;

void Fake_Redraw(void) { m_redraws++; }

// Stands in for the question to the human: keeps the text for checking and returns the answer the
// test has set, without waiting for input.
int16_t Fake_Ask(const char *text)
{
    m_question = text;
    return m_answer;
}

// Two unit types that differ in the fantastic flag, which SetUp forces on for one and off for the
// other, so the tests don't depend on what the table held.
constexpr int16_t SUMMONED_TYPE = 160;
constexpr int16_t PLAIN_TYPE = 40;

class Diplomacy_Conquest : public Diplomacy_World {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the lines after it change the world it has built.
        // Several tests also call SetUp again halfway to start over.
        Diplomacy_World::SetUp();
        // Starting from an empty service table leaves just the two conquest hooks set.
        Turn_Services services = {};
        services.conquest_redraw = Fake_Redraw;
        services.conquest_ask = Fake_Ask;
        Turn_Set_Services(services);
        m_question.clear();
        m_answer = 0;
        m_redraws = 0;
        magic_master_idx = -1;
        g_conquest_winner_idx = -1;
        _unit_type_table[SUMMONED_TYPE].Abilities |= UA_FANTASTIC;
        _unit_type_table[PLAIN_TYPE].Abilities &= static_cast<uint16_t>(~UA_FANTASTIC);
        for (int p = 0; p < 4; p++) {
            _FORTRESSES[p].active = 1;
            // 1640 is 40 * 41, while the case for skill 39 further down uses 1560, which is 39 *
            // 40.
            _players[p].spell_casting_skill = 1640;  // base skill 40
            _players[p].mana_reserve = 300;
            _players[p].gold_reserve = 200;
            _players[p].Nominal_Skill = 40;
        }
        // The relations start at 0, so a value below 0 later can only come from the conquest.
        Set_Relation(1, 3, 0);
        Set_Relation(1, 0, 0);
    }
    void TearDown() override
    {
        // The fake hooks are taken out before the base fixture ends, so that no later test calls
        // into this one.
        Turn_Set_Services({});
        Diplomacy_World::TearDown();
    }

    // Takes the expected cost from the loaded spell table and not from a fixed number. With no
    // table loaded the expected cost is 0.
    static int16_t Return_Cost(void)
    {
        return spell_data_table != nullptr ? spell_data_table[spl_Spell_Of_Return].casting_cost : 0;
    }
};

TEST_F(Diplomacy_Conquest, LosingTheFortressWithAnotherCityBanishes)
{
    int16_t fortress = Build_City(2, 5, 10, 0, {.buildings = 0});
    int16_t other = Build_City(2, 30, 10, 0, {.buildings = 0});
    // A city for wizard 3 keeps it among the living, so its opinion of the conqueror can be
    // checked.
    Build_City(3, 50, 10, 0, {.buildings = 0});
    int16_t guard = Build_Unit(2, PLAIN_TYPE, 30, 10);

    // The arguments are the loser, the conqueror and the city taken.
    Resolve_Wizard_Conquest(2, 1, fortress);

    EXPECT_EQ(_FORTRESSES[2].active, 0);
    EXPECT_EQ(_players[2].casting_spell_idx, spl_Spell_Of_Return);
    // The remaining and the original cost both start at the full price of the return spell, since
    // nothing has been paid toward it yet.
    EXPECT_EQ(_players[2].casting_cost_remaining, Return_Cost());
    EXPECT_EQ(_players[2].casting_cost_original, Return_Cost());
    // Half of the loser's mana moves to the conqueror: 300 becomes 150 here, and 300 becomes 450
    // there.
    EXPECT_EQ(_players[2].mana_reserve, 150);
    EXPECT_EQ(_players[1].mana_reserve, 450);
    EXPECT_EQ(_players[1].fame, 5);
    EXPECT_LT(_players[3].Dipl_Relation[1], 0) << "a third wizard thinks worse of the conqueror";
    EXPECT_EQ(_players[1].Dipl_Relation[3], _players[3].Dipl_Relation[1]);
    EXPECT_EQ(_players[0].Dipl_Relation[1], 0) << "the human's regard is not kept";
    EXPECT_EQ(_CITIES[fortress].owner_idx, 2) << "the city changes hands after the conquest";
    EXPECT_EQ(_CITIES[other].owner_idx, 2);
    EXPECT_EQ(_UNITS[guard].owner_idx, 2);
    // A banished wizard stays in contact with the others; the elimination test below expects
    // contact to be cleared.
    EXPECT_EQ(_players[2].Dipl_Contacted[1], 1);
    EXPECT_EQ(g_conquest_winner_idx, -1);
    EXPECT_EQ(m_redraws, 1);
    EXPECT_TRUE(m_question.empty());
}

// Each case leaves the loser no way back for one reason alone: no city, too little skill, or no
// mana. The other values stay good enough for banishment, so a failure points at the condition
// that broke.
TEST_F(Diplomacy_Conquest, TheLastCityOrAWizardTooWeakToReturnIsEliminated)
{
    struct Case {
        const char *what;
        int32_t skill_points;
        int16_t mana;
        bool second_city;
    } cases[] = {
        {"last city, fortress elsewhere", 1640, 300, false},
        {"casting skill 39", 1560, 300, true},
        {"no mana", 1640, 0, true},
    };
    for (const Case &c : cases) {
        SetUp();
        _players[2].spell_casting_skill = c.skill_points;
        _players[2].mana_reserve = c.mana;
        Set_Treaty_Both(2, 3, tt_Alliance);
        int16_t taken = Build_City(2, 5, 10, 0, {.buildings = 0});
        // In each case a city stands at (30, 10). It belongs either to the loser or to wizard 3,
        // so the same units are tested once as a garrison and once as strangers there.
        int16_t kept =
            c.second_city ? Build_City(2, 30, 10, 0, {.buildings = 0}) : Build_City(3, 30, 10, 0, {.buildings = 0});
        Build_City(3, 50, 10, 0, {.buildings = 0});  // wizard 3 lives on
        // The slots hold the caster's index plus one, so 3 is the loser's spell and must go, while
        // 4 is wizard 3's and must stay.
        _CITIES[kept].enchantments[1] = 3;           // cast by wizard 2
        _CITIES[kept].enchantments[2] = 4;
        // Three units share the kept city's square and one stands in the open. Of these only the
        // plain soldier can pass to the neutral player; the summoned unit, the hero and the one
        // abroad are lost in each case.
        int16_t soldier = Build_Unit(2, PLAIN_TYPE, 30, 10);
        int16_t summoned = Build_Unit(2, SUMMONED_TYPE, 30, 10);
        int16_t hero = Build_Hero(2, 3, 0, 30, 10);
        int16_t abroad = Build_Unit(2, PLAIN_TYPE, 44, 10);
        _NODES[4].owner_idx = 2;
        _NODES[4].flags = 3;
        _players[2].Globals[ge_Crusade] = 3;

        Resolve_Wizard_Conquest(2, 1, taken);

        // An eliminated wizard's city changes hands inside the call, unlike the fortress city of a
        // banished one, which still has its old owner when the call returns.
        EXPECT_EQ(_CITIES[taken].owner_idx, 1) << c.what;
        EXPECT_EQ(_FORTRESSES[2].active, 0) << c.what;
        // The conqueror takes half of the loser's 200 gold: 200 + 100 = 300.
        EXPECT_EQ(_players[1].gold_reserve, 300) << c.what;
        EXPECT_EQ(_CITIES[kept].enchantments[1], 0) << c.what;
        EXPECT_EQ(_CITIES[kept].enchantments[2], 4) << c.what;
        if (c.second_city) {
            EXPECT_EQ(_CITIES[kept].owner_idx, NEUTRAL_PLAYER_IDX) << c.what;
            EXPECT_EQ(_UNITS[soldier].owner_idx, NEUTRAL_PLAYER_IDX) << c.what;
        } else {
            EXPECT_EQ(_UNITS[soldier].owner_idx, -1) << c.what << ": a unit outside the loser's cities dies";
        }
        EXPECT_EQ(_UNITS[summoned].owner_idx, -1) << c.what;
        EXPECT_EQ(_UNITS[hero].owner_idx, -1) << c.what;
        EXPECT_EQ(_UNITS[abroad].owner_idx, -1) << c.what;
        EXPECT_EQ(_NODES[4].owner_idx, -1) << c.what;
        EXPECT_EQ(_NODES[4].flags, 0) << c.what;
        EXPECT_EQ(_players[2].Globals[ge_Crusade], 0) << c.what;
        // Both directions are checked for each wizard, because a leftover entry on one side would
        // make the pair disagree. The alliance with wizard 3 set above is the one treaty that has
        // to be cleared.
        for (int w = 0; w < 4; w++) {
            EXPECT_EQ(_players[w].Dipl_Treaty[2], 0) << c.what;
            EXPECT_EQ(_players[2].Dipl_Treaty[w], 0) << c.what;
            EXPECT_EQ(_players[w].Dipl_Contacted[2], 0) << c.what;
            EXPECT_EQ(_players[2].Dipl_Contacted[w], 0) << c.what;
        }
        EXPECT_LT(_players[3].Dipl_Relation[1], 0) << c.what;
        EXPECT_EQ(g_conquest_winner_idx, -1) << c.what << ": wizard 3 is still in the game";
    }
}

TEST_F(Diplomacy_Conquest, TheGameEndsWhenNoRivalIsLeft)
{
    _num_players = 3;
    // Wizard 2 has no fortress and no city is built for it here, so wizard 1 is the last rival.
    // Wizard 3 lies beyond the three players and doesn't count, though its fortress is active.
    _FORTRESSES[2].active = 0;
    int16_t last = Build_City(1, 5, 10, 0, {.buildings = 0});
    Resolve_Wizard_Conquest(1, 0, last);
    EXPECT_EQ(g_conquest_winner_idx, 0);
    EXPECT_EQ(_CITIES[last].owner_idx, 0);
}

TEST_F(Diplomacy_Conquest, TheHumanBanishedMayResignAndLosesTheGame)
{
    for (int16_t answer : {0, 1}) {
        SetUp();
        // The answer must be set after SetUp, which puts it back to 0.
        m_answer = answer;
        // With a skill of 1 the number of turns in the question equals the whole cost of the
        // return spell.
        _players[0].Nominal_Skill = 0;  // counts as 1
        int16_t fortress = Build_City(0, 5, 10, 0, {.buildings = 0});
        int16_t other = Build_City(0, 30, 10, 0, {.buildings = 0});
        Build_City(3, 50, 10, 0, {.buildings = 0});
        Resolve_Wizard_Conquest(0, 2, fortress);

        // The cast matches the way the question prints the number, as an unsigned 16-bit value.
        std::string turns = std::to_string(static_cast<uint16_t>(Return_Cost()));
        EXPECT_EQ(m_question,
                  "There are at least " + turns + " turns remaining until you may return. Do you wish to resign?");
        if (answer == 0) {
            EXPECT_EQ(g_conquest_winner_idx, -1);
            EXPECT_EQ(_CITIES[other].owner_idx, 0);
        } else {
            // Resigning gives the game to the conqueror, and the fortress city changes hands
            // within the call. After a refusal no winner is set and the other city stays with the
            // human.
            EXPECT_EQ(g_conquest_winner_idx, 2);
            EXPECT_EQ(_CITIES[fortress].owner_idx, 2);
            EXPECT_EQ(_CITIES[other].owner_idx, 0) << "the human's cities are not handed to the neutral player";
        }
    }

    // Falling with the last city ends the game at once, with no question.
    SetUp();
    int16_t last = Build_City(0, 5, 10, 0, {.buildings = 0});
    Resolve_Wizard_Conquest(0, 3, last);
    EXPECT_TRUE(m_question.empty());
    EXPECT_EQ(g_conquest_winner_idx, 3);
}

// While the computer plays every wizard (the soak), the human's wizard falls as a computer wizard
// does: no question, its other cities go to the neutral player and the game goes on.
TEST_F(Diplomacy_Conquest, TheComputerPlayedHumanFallsAsAComputerWizard)
{
    // This object lives to the end of the test, so the computer also plays the human after the
    // second SetUp.
    Computer_Run_Human computer_run;
    int16_t last = Build_City(0, 5, 10, 0, {.buildings = 0});
    Build_City(3, 50, 10, 0, {.buildings = 0});
    // Losing the last city eliminates player 0 without naming a winner, where the same fall of a
    // human at the controls ends the game.
    Resolve_Wizard_Conquest(0, 3, last);
    EXPECT_EQ(g_conquest_winner_idx, -1);
    EXPECT_EQ(_CITIES[last].owner_idx, 3);
    EXPECT_EQ(_FORTRESSES[0].active, 0);

    SetUp();
    int16_t fortress = Build_City(0, 5, 10, 0, {.buildings = 0});
    int16_t other = Build_City(0, 30, 10, 0, {.buildings = 0});
    Build_City(3, 50, 10, 0, {.buildings = 0});
    // With a second city, enough skill and mana, player 0 is banished and starts the return spell
    // without being asked to resign.
    Resolve_Wizard_Conquest(0, 2, fortress);
    EXPECT_TRUE(m_question.empty());
    EXPECT_EQ(g_conquest_winner_idx, -1);
    EXPECT_EQ(_FORTRESSES[0].active, 0);
    EXPECT_EQ(_players[0].casting_spell_idx, spl_Spell_Of_Return);
    EXPECT_EQ(_CITIES[other].owner_idx, 0) << "banished, not eliminated: the wizard keeps its other city";
}

TEST_F(Diplomacy_Conquest, AMasteryWinnerOrAStrayIndexChangesNothing)
{
    int16_t fortress = Build_City(2, 5, 10, 0, {.buildings = 0});
    // With a winner by mastery already set, a valid conquest must do nothing: the fortress stays
    // active and the city keeps its owner.
    magic_master_idx = 1;
    Resolve_Wizard_Conquest(2, 1, fortress);
    EXPECT_EQ(_FORTRESSES[2].active, 1);
    EXPECT_EQ(_CITIES[fortress].owner_idx, 2);

    // The mastery winner is cleared first, so the calls below can be turned away for nothing but
    // their indices: the neutral player, an index too high, and a negative conqueror.
    magic_master_idx = -1;
    Resolve_Wizard_Conquest(NEUTRAL_PLAYER_IDX, 1, fortress);
    Resolve_Wizard_Conquest(9, 1, fortress);
    Resolve_Wizard_Conquest(2, -4, fortress);
    EXPECT_EQ(_FORTRESSES[2].active, 1);
    EXPECT_EQ(_CITIES[fortress].owner_idx, 2);
    EXPECT_EQ(g_conquest_winner_idx, -1);
}

}  // namespace
