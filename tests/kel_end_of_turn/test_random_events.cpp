// Random events: when one happens, who is struck, what each does, and the composed messages.
#include "End_Of_Turn_Fixture.h"
#include "LBX_Load.h"
#include "Standin_Data.h"
#include "turn/Random_Events.h"
#include "turn/Turn_Services.h"
#include "world/Army_Services.h"
#include "world/Events_Record.h"
#include "world/Item_Record.h"

namespace {

// Collects what Event_Twiddle announces. SetUp empties it, so a test's sizes and positions count
// from its own first announcement.
std::vector<Event_Announcement> g_announced;

// Stores a copy, since the reference need not outlive the call.
void Record_Announcement(const Event_Announcement &announcement) { g_announced.push_back(announcement); }

// Covers the two halves of an event. Determine_Event draws an event and its victim and writes them
// into the words of events_table; Event_Twiddle carries out what the words say and announces it.
// An event's first word is its state: 0 for none, 1 for just begun, 2 for lasting and 3 for never
// to be chosen. Many tests write the words by hand to try the second half without the draws of the
// first.
class EndOfTurn_Events : public End_Of_Turn_Test {
protected:
    void SetUp() override
    {
        End_Of_Turn_Test::SetUp();
        g_announced.clear();
        Turn_Services services = {};
        services.announce_event = Record_Announcement;
        Turn_Set_Services(services);
        // The delay has run out and the gap is 600 - 50 = 550 turns, so the chance draw lets an
        // event through. Seed_For_First_Event counts on this, as it looks only at the draw after
        // it.
        _event_delay_count = 5;
        _difficulty = 4;
        _turn = 600;
        events_table->words[ev_Last_Event_Turn] = 50;
        _num_players = 2;
        for (int p = 0; p < 2; p++) {
            _FORTRESSES[p].active = 1;
            // Equal power gives both wizards a weight of 100, so a victim draw of 1..200 means
            // player 0 up to 100 and player 1 above.
            _players[p].Astr_Magic_Power = 100;
        }
    }
    void TearDown() override
    {
        // The callback is withdrawn before the world is taken down, so that nothing later reports
        // into this file's list.
        Turn_Set_Services({});
        End_Of_Turn_Test::TearDown();
    }
    // Returns a reference, so tests can both read and set a word.
    static int16_t &W(int word) { return events_table->words[word]; }
    // Every event but the given ones never chosen.
    static void Only_Events(std::initializer_list<int> allowed)
    {
        for (int e = 1; e <= 18; e++) {
            bool keep = false;
            for (int a : allowed) keep = keep || a == e;
            if (!keep) W(State_Word(e)) = 3;
        }
    }
    // Maps an event of 1..18 to its state word; entry 0 only fills the place. The steps differ
    // because events keep different data: event 6 has state, victim and amount in 15 to 17, while
    // event 7 needs four words from 18. The index is not checked.
    static int State_Word(int event)
    {
        static const int words[19] = {0, 1, 4, 7, 8, 12, 15, 18, 22, 25, 28, 31, 34, 38, 40, 42, 44, 46, 48};
        return words[event];
    }
    // A seed whose first event draw is the wanted event.
    static void Seed_For_First_Event(int event)
    {
        for (uint32_t seed = 1; seed < 100000; seed++) {
            Set_Random_Seed(seed);
            // Position 0 is the chance draw and position 1 the event. Peek_Draws puts the seed
            // back, so on return the generator stands just before these same draws.
            if (Peek_Draws({512, 18})[1] == event) return;
        }
        // Marks the test as failed but leaves only this helper; the calling test runs on.
        FAIL() << "no seed draws event " << event;
    }
};

TEST_F(EndOfTurn_Events, ChanceFollowsTheGapAndTheDelay)
{
    // The last event this very turn: a chance of 0, one draw and nothing else.
    W(ev_Last_Event_Turn) = _turn;
    // If Determine_Event takes exactly one draw, the next Random(512) gives the second of these.
    std::vector<int> draws = Peek_Draws({512, 512});
    Determine_Event();
    EXPECT_EQ(Random(512), draws[1]);
    for (int e = 1; e <= 18; e++) EXPECT_EQ(W(State_Word(e)), 0);

    // Within five turns of an event the delay counter holds the chance at 0 whatever the gap.
    W(ev_Last_Event_Turn) = -1000;
    // Each call raises the counter by one, so five calls stay within the delay although the gap is
    // 600 + 1000 = 1600 turns.
    _event_delay_count = 0;
    for (int k = 0; k < 5; k++) Determine_Event();
    EXPECT_EQ(_event_delay_count, 5);
    for (int e = 1; e <= 18; e++) EXPECT_EQ(W(State_Word(e)), 0);
    EXPECT_EQ(W(ev_Last_Event_Turn), -1000);
}

TEST_F(EndOfTurn_Events, RefusedTriesSkipTheirLaterDrawsAndLeaveNoTrace)
{
    Only_Events({});
    // Each try draws the event and the victim; a disabled event is refused before any further draw.
    std::vector<int> draws = Peek_Draws({512, 18, 200, 18, 200, 18, 200, 18, 200, 18, 200, 7});
    Determine_Event();
    EXPECT_EQ(Random(7), draws[11]);
    EXPECT_EQ(W(ev_Last_Event_Turn), 50);
}

TEST_F(EndOfTurn_Events, GoldLossTakesThirtyToFiftyPercentInTens)
{
    Only_Events({6});
    _players[0].gold_reserve = 1234;
    _players[1].gold_reserve = 1234;
    Seed_For_First_Event(6);
    // The fourth draw of 1..21 plus 29 gives 30..50 percent. A draw of 21 means 1234 x 50 / 100 =
    // 617, cut to 610 by dividing by ten and multiplying again.
    std::vector<int> draws = Peek_Draws({512, 18, 200, 21});
    int victim = draws[2] <= 100 ? 0 : 1;
    Determine_Event();
    EXPECT_EQ(W(15), 1);
    EXPECT_EQ(W(16), victim);
    EXPECT_EQ(W(17), 1234 * (draws[3] + 29) / 100 / 10 * 10);
    // A successful event records its turn and restarts the delay counter, which together hold back
    // the next one.
    EXPECT_EQ(W(ev_Last_Event_Turn), _turn);
    EXPECT_EQ(_event_delay_count, 0);

    Event_Twiddle();
    EXPECT_EQ(W(15), 0);
    EXPECT_EQ(_players[victim].gold_reserve, 1234 - W(17));
    ASSERT_EQ(g_announced.size(), 1u);
    EXPECT_EQ(g_announced[0].data_value, W(17));
    // Message type 0 addresses the human as the victim, 4 tells of another wizard.
    EXPECT_EQ(g_announced[0].message_type, victim == 0 ? 0 : 4);

    // A loss larger than the treasury leaves 0.
    W(15) = 1;
    // The stored loss can exceed the gold when the event is carried out, so the payment has to
    // stop at the empty treasury.
    W(17) = 5000;
    Event_Twiddle();
    EXPECT_EQ(_players[victim].gold_reserve, 0);
}

TEST_F(EndOfTurn_Events, PoorVictimRefusesGoldLoss)
{
    Only_Events({6});
    // Both wizards are equally poor, so the refusal does not depend on which of them is drawn.
    _players[0].gold_reserve = 99;
    _players[1].gold_reserve = 99;
    Seed_For_First_Event(6);
    Determine_Event();
    EXPECT_EQ(W(15), 0);
}

TEST_F(EndOfTurn_Events, OnlyOneWorldWideEventLastsAtATime)
{
    Only_Events({15});
    // Event 13 is already under way, which is enough to refuse event 15 though its own state is 0.
    W(State_Word(13)) = 2;
    Seed_For_First_Event(15);
    Determine_Event();
    EXPECT_EQ(W(State_Word(15)), 0);

    W(State_Word(13)) = 0;
    // The refused call has used up draws, so the generator must be set again to bring event 15
    // first.
    Seed_For_First_Event(15);
    Determine_Event();
    EXPECT_EQ(W(State_Word(15)), 1);
    Event_Twiddle();
    EXPECT_EQ(W(State_Word(15)), 2);
    ASSERT_EQ(g_announced.size(), 1u);
    EXPECT_EQ(g_announced[0].player_idx, EVENT_WORLD_WIDE);
    EXPECT_EQ(g_announced[0].message_type, emt_World);
}

TEST_F(EndOfTurn_Events, WorldWideEventEndsByChanceAfterThreeTurns)
{
    W(State_Word(16)) = 2;
    // The word after the state counts the turns. At 3 it rises to 4 and the event goes on; only a
    // count above 3 may end it.
    W(State_Word(16) + 1) = 3;
    Event_Twiddle();
    EXPECT_EQ(W(State_Word(16)), 2) << "not more than 3 turns yet";
    EXPECT_EQ(W(State_Word(16) + 1), 4);
    W(State_Word(16) + 1) = 30;  // any draw of 1..20 is at most 28
    Event_Twiddle();
    EXPECT_EQ(W(State_Word(16)), 0);
    // One entry after two calls: the turn in which the event merely went on was silent.
    ASSERT_EQ(g_announced.size(), 1u);
    EXPECT_EQ(g_announced[0].message_type, emt_Ended);
}

TEST_F(EndOfTurn_Events, GoodEventsFavourTheWeak)
{
    // At 600 the weight for a good event is already 0, so each seed has to choose player 1.
    _players[0].Astr_Magic_Power = 600;
    _players[1].Astr_Magic_Power = 100;
    for (uint32_t seed = 1; seed <= 50; seed++) {
        Set_Random_Seed(seed);
        EXPECT_EQ(Get_Event_Victim(1), 1);
    }
    _players[1].Astr_Magic_Power = 700;
    EXPECT_EQ(Get_Event_Victim(1), -1) << "all weights 0";
    int first = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        Set_Random_Seed(seed);
        first += Get_Event_Victim(0) == 0;
    }
    // About 400 x 600 / 1300 = 185 hits are expected, so the bounds leave wide room for chance and
    // still show that power matters.
    EXPECT_GT(first, 120) << "bad events by power: 600 against 700";
    EXPECT_LT(first, 250);
}

TEST_F(EndOfTurn_Events, PlagueNeverTakesACityBelowTwo)
{
    int16_t city = Build_City(1, 5, 5, 0, {.name = "Town%d", .population = 2, .size = 1});
    // Words 18 to 21 hold the plague's state, victim, city and turns.
    W(18) = 2;
    W(19) = 1;
    W(20) = city;
    W(21) = 0;
    for (int k = 0; k < 3; k++) Event_Twiddle();
    EXPECT_EQ(_CITIES[city].population, 2);

    // Already under the limit of two: forcing the result up to 2 would add a person. The state is
    // set to 2 again as the plague may have ended in the loop.
    _CITIES[city].population = 1;
    W(18) = 2;
    Event_Twiddle();
    EXPECT_EQ(_CITIES[city].population, 1) << "a plague never raises a population";
    EXPECT_EQ(W(18), 0);

    // A big city loses a point when the draw of 1..10 is below its population.
    _CITIES[city].population = 12;
    W(18) = 1;
    Event_Twiddle();
    EXPECT_EQ(_CITIES[city].population, 11);
    EXPECT_EQ(W(18), 2);
}

TEST_F(EndOfTurn_Events, StoredIndicesOutOfRangeEndTheEventQuietly)
{
    W(1) = 1;
    W(2) = 0;
    W(3) = 57;  // no such city
    W(25) = 1;
    W(26) = 9;  // no such player
    W(27) = 300;
    W(34) = 2;
    // A negative index, in an event already lasting. Each stored index has to be checked at both
    // ends before it is used on an array, and a bad one clears the state without an announcement.
    W(35) = -3;
    W(36) = 0;
    Event_Twiddle();
    EXPECT_EQ(W(1), 0);
    EXPECT_EQ(W(25), 0);
    EXPECT_EQ(W(34), 0);
    EXPECT_TRUE(g_announced.empty());
}

int16_t Computer_Plays_Human(void) { return 1; }

TEST_F(EndOfTurn_Events, TheGiftIsTheHumansAndAComputerVictimsItemIsNoOnes)
{
    struct Case {
        int16_t victim;
        bool computer_plays_human;
        bool in_vault;  // the item lies in the human's vault
        int16_t mana;   // the victim's mana after the gift
        bool live;      // the item's record stays taken
    } cases[] = {
        {0, false, true, 0, true},
        {0, true, false, 150, false},  // the computer turns it into mana for the human's wizard
        {1, false, false, 0, false},
    };
    for (const Case &c : cases) {
        g_announced.clear();
        // -1 marks an empty vault slot, so an accepted item goes into slot 0.
        for (int16_t &v : _players[0].Vault_Items) v = -1;
        _players[c.victim].mana_reserve = 0;
        Army_Screen_Services army = {};
        if (c.computer_plays_human) army.computer_plays_human = Computer_Plays_Human;
        Army_Set_Screen_Services(army);
        // An item broken up yields half its cost, 300 / 2 = 150 mana.
        const int16_t item = Build_Item(5, it_Sword, {.cost = 300});
        W(4) = 1;
        W(5) = c.victim;
        W(6) = item;
        Event_Twiddle();
        // Withdrawn before the first ASSERT, which would leave the test at once and let the
        // setting reach later tests.
        Army_Set_Screen_Services({});
        EXPECT_EQ(W(4), 0);
        ASSERT_EQ(g_announced.size(), 1u) << "victim " << c.victim;
        EXPECT_EQ(g_announced[0].data_value, item);
        EXPECT_EQ(_players[0].Vault_Items[0] == item, c.in_vault) << "victim " << c.victim;
        EXPECT_EQ(_players[c.victim].mana_reserve, c.mana) << "victim " << c.victim;
        // A cost above 0 marks a record in use, so a released item reads as 0 or less.
        EXPECT_EQ(_ITEMS[item].cost > 0, c.live) << "victim " << c.victim;
    }
}

TEST_F(EndOfTurn_Events, NeutralCityJoinsWithItsGarrison)
{
    int16_t city = Build_City(NEUTRAL_PLAYER_IDX, 7, 7, 0, {.name = "Town%d", .population = 5, .size = 2});
    // Neither the old order nor the stored production may pass to the new owner: the city starts
    // again at construction 1 with 0 accumulated.
    _CITIES[city].construction = 140;
    _CITIES[city].Prod_Accu = 33;
    int16_t guard = Build_Unit(NEUTRAL_PLAYER_IDX, 40, 7, 7, 0, TURN_UNIT);
    W(8) = 1;
    W(9) = 1;
    W(10) = city;
    Event_Twiddle();
    EXPECT_EQ(_CITIES[city].owner_idx, 1);
    EXPECT_EQ(_UNITS[guard].owner_idx, 1);
    EXPECT_EQ(_CITIES[city].construction, 1);
    EXPECT_EQ(_CITIES[city].Prod_Accu, 0);
    EXPECT_EQ(W(8), 0);
}

TEST_F(EndOfTurn_Events, RebellionTurnsTheCityAndItsSoldiersNeutral)
{
    int16_t city = Build_City(1, 7, 7, 0, {.name = "Town%d", .population = 5, .size = 2});
    // The race decides who joins the rebels: a unit of race 2 follows its city, one of race 16
    // does not.
    _unit_type_table[40].race = 2;
    _unit_type_table[180].race = 16;
    int16_t soldier = Build_Unit(1, 40, 7, 7, 0, TURN_UNIT);
    int16_t creature = Build_Unit(1, 180, 7, 7, 0, TURN_UNIT);
    W(22) = 1;
    W(23) = 1;
    W(24) = city;
    Event_Twiddle();
    EXPECT_EQ(_CITIES[city].owner_idx, NEUTRAL_PLAYER_IDX);
    EXPECT_EQ(_UNITS[soldier].owner_idx, NEUTRAL_PLAYER_IDX);
    // Checks only that player 1 has lost the creature, leaving open what its record then holds.
    EXPECT_NE(_UNITS[creature].owner_idx, 1) << "the creature is dismissed";
}

TEST_F(EndOfTurn_Events, PickRandomCityLooksRoundFromARandomStart)
{
    EXPECT_EQ(Pick_Random_City(0), -1) << "no cities";
    Build_City(1, 1, 1, 0, {.name = "Town%d", .population = 4, .size = 1});
    // The wanted city has index 1 of 0..2. A search that did not go round past the end of the list
    // would miss it from some starting points.
    int16_t mine = Build_City(0, 2, 2, 0, {.name = "Town%d", .population = 4, .size = 1});
    Build_City(1, 3, 3, 0, {.name = "Town%d", .population = 4, .size = 1});
    for (uint32_t seed = 1; seed <= 10; seed++) {
        Set_Random_Seed(seed);
        EXPECT_EQ(Pick_Random_City(0), mine);
    }
    EXPECT_EQ(Pick_Random_City(2), -1);
}

TEST_F(EndOfTurn_Events, MessageCodesAreReplacedAndTheTextStaysBounded)
{
    int16_t city = Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 9, .size = 3});
    snprintf(_players[1].name, sizeof(_players[1].name), "Merla");
    Event_Announcement a{1, 1, city, 4, 350, 1, 3, 0};
    // Zero-filled, and the codes are copied without a closing zero, so the zeros behind them end
    // the text.
    uint8_t record[200] = {};
    const uint8_t codes[] = {0x8C, ':', ' ',  0x80, '(', 0x8B, ')', ' ', 0x91, ' ', 'b',  0x94,
                             ',',  ' ', 0x90, ',',  ' ', 0x8F, ' ', 'u', 0x93, ' ', 0x83, '.'};
    memcpy(record, codes, sizeof(codes));
    char text[EVENT_MESSAGE_SIZE];
    Get_Event_Message(a, record, text);
    EXPECT_STREQ(text, "Merla: Town0(Town) 1 b, 3 thousand, no us 350.");

    a.data_value = 2;
    // Brings its own zero, because the record still holds the longer text from before.
    const uint8_t ore[] = {'a', 0x89, 0};
    memcpy(record, ore, sizeof(ore));
    Get_Event_Message(a, record, text);
    EXPECT_STREQ(text, "a coal");

    // No zero is left in the record and each code grows into several characters, so only the limit
    // of the buffer can stop the text, with one place kept for the closing zero.
    memset(record, 0x90, sizeof(record));
    a.lost_population = 30000;
    Get_Event_Message(a, record, text);
    EXPECT_EQ(strlen(text), (size_t)EVENT_MESSAGE_SIZE - 1);
}

TEST_F(EndOfTurn_Events, CityStrikeOnACityThatChangedHandsIsDropped)
{
    int16_t city = Build_City(1, 5, 5, 0, {.name = "Town%d", .population = 6, .size = 2});
    W(1) = 1;
    W(2) = 0;  // the human was chosen, but the city is the other wizard's now
    W(3) = city;
    Event_Twiddle();
    EXPECT_EQ(W(1), 0);
    EXPECT_TRUE(g_announced.empty());

    // The dropped strike cleared the state, so it is set again; the city word still holds its
    // value, and victim and owner now agree.
    W(1) = 1;
    W(2) = 1;
    Event_Twiddle();
    ASSERT_EQ(g_announced.size(), 1u);
    EXPECT_EQ(g_announced[0].city_idx, city);
    EXPECT_EQ(g_announced[0].message_type, emt_Other_Wizard);
}

// A rebellion needs a city away from the fortress, with no hero and mostly soldiers of a people.
TEST_F(EndOfTurn_Events, RebellionIsRefusedWhereAHeroStands)
{
    Only_Events({8});
    // Leaves player 1 as the only possible victim, since the seed search fixes the event but not
    // who is struck.
    _FORTRESSES[0].active = 0;
    int16_t city = Build_City(1, 9, 9, 0, {.name = "Town%d", .population = 6, .size = 2});
    // Moved away from 9, 9, or the fortress itself would be a reason to refuse.
    _FORTRESSES[1].wx = 30;
    _FORTRESSES[1].wy = 30;
    _unit_type_table[40].race = 2;
    Build_Unit(1, 40, 9, 9, 0, TURN_UNIT);
    int16_t hero = Build_Hero(1, 3, 0, 9, 9, 0, TURN_UNIT, {.in_service = true});
    Seed_For_First_Event(8);
    Determine_Event();
    EXPECT_EQ(W(22), 0);

    // Changing one coordinate takes the hero off the city's square. Nothing else differs from the
    // refused attempt, so the hero was the cause.
    _UNITS[hero].wx = 20;
    Seed_For_First_Event(8);
    Determine_Event();
    EXPECT_EQ(W(22), 1);
    EXPECT_EQ(W(23), 1);
    EXPECT_EQ(W(24), city);
}

// The stand-in messages: every event the human can meet has its text, with the values it names.
TEST_F(EndOfTurn_Events, StandinMessagesNameWhatEachEventNeeds)
{
    Test_Search_Standin_Data();
    int16_t city = Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 9, .size = 3});
    snprintf(_players[1].name, sizeof(_players[1].name), "Merla");
    struct Case {
        int16_t event, type;
        const char *must_hold;
    };
    const Case cases[] = {{1, 0, "Town0"}, {1, 4, "Merla"}, {4, 0, "Town0"},  {6, 0, "250"},   {7, 1, "Town0"},
                          {9, 4, "250"},   {10, 0, "coal"}, {12, 1, "Town0"}, {3, 3, "every"}, {13, 3, "moon"},
                          {18, 1, "mana"}, {5, 0, "no"},    {11, 4, "A coal"}};
    for (const Case &c : cases) {
        uint8_t record[EVENTMSG_RECORD_SIZE];
        // The records lie event by event with EVENTMSG_TYPES to each, counted from event 1: event
        // 4 with type 0 is record 3 x EVENTMSG_TYPES.
        LBX_Load_Data_Static("EVENTMSG", 0, record, (int16_t)((c.event - 1) * EVENTMSG_TYPES + c.type), 1,
                             EVENTMSG_RECORD_SIZE);
        // Events 10 and 11 read the value as a kind of ore, where 2 is coal; for the others 250 is
        // a plain amount.
        int16_t value = c.event == 10 || c.event == 11 ? 2 : 250;
        Event_Announcement a{c.event, 1, city, c.type, value, 0, 0, 0};
        char text[EVENT_MESSAGE_SIZE];
        Get_Event_Message(a, record, text);
        EXPECT_NE(strstr(text, c.must_hold), nullptr) << c.event << "/" << c.type << ": " << text;
    }
    STU_GRAF_Reset();
}

}  // namespace
