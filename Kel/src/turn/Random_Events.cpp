/*
 * Each turn the code may choose one random event, records it in the shared words of events_table,
 * and then carries out whatever that table holds. Determine_Event rolls against a chance that
 * grows with the turns since the last event, tries up to five event and victim pairs, and stores
 * the accepted one as chosen with its data words. Event_Twiddle then runs every chosen or lasting
 * event in a fixed order. One-shot events go quiet as they run, while plague, population boom and
 * the world events become lasting and count their turns until a roll ends them. Victims are drawn
 * by strength, so misfortune leans toward the strong and luck toward the weak.
 */
#include "turn/Random_Events.h"

#include "cities/City_Records.h"
#include "heroes/Item_Making.h"
#include "magic/City_Spell_Effects.h"
#include "player/Winner.h"
#include "random.h"
#include "turn/Event_Messages.h"
#include "turn/Turn_Services.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Army_Services.h"
#include "world/City_Area.h"
#include "world/City_Economy.h"
#include "world/Events_Record.h"
#include "world/Items.h"
#include "world/LOADER.h"
#include "world/Record_Indices.h"
#include "world/Road_Connections.h"
#include "world/Terrain_Changes.h"
#include "world/Unit_Type_Record.h"

// Counts the calls of Determine_Event since the last accepted event, up to EVENT_DELAY_TURNS.
// Until it gets there the chance is forced to zero, so at least five calls pass between two
// events.
int16_t _event_delay_count = 0;

namespace {

constexpr int EVENT_TRIES = 5;
constexpr int EVENT_DELAY_TURNS = 5;
constexpr int16_t EVENT_CHANCE_RANGE = 512;
constexpr int16_t EARLY_EVENTS_TURN = 150;
constexpr int16_t GOLD_LOSS_MINIMUM = 100;
// Get_Event_Victim halves the weights until their sum is no higher than this, which also keeps the
// sum within the int16_t passed to RANDOM.
constexpr int32_t VICTIM_WEIGHT_LIMIT = 500;
// For a good event a wizard's weight is this base less its strength, so one with a strength of 600
// or more has weight 0.
constexpr int32_t GOOD_EVENT_WEIGHT_BASE = 600;
constexpr uint8_t NORMAL_RACE_END = 15;
constexpr int JOIN_EXPLORE_RADIUS = 3;
constexpr int EARTHQUAKE_ITEMS_MAX = 18;

// The numbers index m_event_good_array and m_event_state_word, so a changed or added event needs
// both tables changed with it. Events 13 to 18 share one handler, World_Event.
enum Event_Number : int16_t {
    evt_City_Strike = 1,
    evt_Gift = 2,
    evt_Disjunction = 3,
    evt_Neutral_Joins = 4,
    evt_Earthquake = 5,
    evt_Gold_Loss = 6,
    evt_Plague = 7,
    evt_Rebellion = 8,
    evt_Gold_Found = 9,
    evt_Depletion = 10,
    evt_New_Mineral = 11,
    evt_Population_Boom = 12,
    evt_World_First = 13,
    evt_World_Last = 18,
};

// An event goes from quiet to chosen in Set_Chosen_Event. Its handler then returns it to quiet or,
// for events with a duration, moves it to lasting. A disabled event is refused by Event_Accepted
// and passed over by Event_Twiddle.
enum Event_State : int16_t {
    est_Quiet = 0,
    est_Chosen = 1,
    est_Lasting = 2,
    est_Disabled = 3,
};

// clang-format off
const int16_t m_event_good_array[EVENT_KINDS + 1] = {0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0};
// The state word of each event, and where its data words start.
const int m_event_state_word[EVENT_KINDS + 1] = {0, 1, 4, 7, 8, 12, 15, 18, 22, 25, 28, 31, 34, 38, 40, 42, 44, 46, 48};
// clang-format on

int16_t &Word(int index) { return events_table->words[index]; }
// Returns a reference into events_table, so assigning to State or Data changes the shared record
// itself. Plague, for example, has its state in word 18 and its data in words 19 to 21; word 22 is
// already the state of the rebellion, so a fourth data word would overwrite it.
int16_t &State(int event) { return Word(m_event_state_word[event]); }
// The k-th data word after the event's state.
int16_t &Data(int event, int k) { return Word(m_event_state_word[event] + k); }

bool Is_World_Event(int event) { return event >= evt_World_First && event <= evt_World_Last; }

// The index is tested first, so an invalid player never reaches _FORTRESSES.
bool Fortress_Active(int player_idx) { return Player_Index_Valid(player_idx) && _FORTRESSES[player_idx].active == 1; }

int16_t Type_For(int player_idx) { return player_idx == 0 ? emt_Human : emt_Other_Wizard; }

// data_value depends on the event: the item index for a gift, the amount for the gold events, and
// 0 for the others. The three loss counts are filled in only by the city strike and the
// earthquake.
void Announce(int event, int player_idx, int city_idx, int16_t type, int16_t data_value, int16_t buildings = 0,
              int16_t population = 0, int16_t units = 0)
{
    Event_Announcement announcement{(int16_t)event, (int16_t)player_idx, (int16_t)city_idx, type,
                                    data_value,     buildings,           population,        units};
    Turn_Announce_Event(announcement);
}

// Handlers call this before and after a destructive effect and announce the difference as the
// units lost.
int16_t Units_In_City(int city_idx)
{
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_City((int16_t)city_idx, &count, list);
    return count;
}

// Keeps world events from overlapping. Only the lasting state counts, so a chosen one blocks the
// others once World_Event has run for it.
bool Any_World_Event_Lasting(void)
{
    for (int event = evt_World_First; event <= evt_World_Last; event++) {
        if (State(event) == est_Lasting) {
            return true;
        }
    }
    return false;
}

// A hero in the city, or fewer units of a normal race than of other kinds, keeps it loyal.
bool City_Rebellion_Refused(int victim, int city_idx)
{
    // The city of the victim's fortress never rebels.
    if (city_idx == Player_Fortress_City((int16_t)victim)) {
        return true;
    }
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_City((int16_t)city_idx, &count, list);
    int normal = 0;
    for (int k = 0; k < count; k++) {
        const Unit_Record &unit = _UNITS[list[k]];
        if (unit.Hero_Slot >= 0 || unit.type < NUM_HERO_TYPES) {
            return true;
        }
        // A unit type outside the table is looked up as type 0, which keeps the index in range.
        if (_unit_type_table[unit.type < NUM_UNIT_TYPES ? unit.type : 0].race < NORMAL_RACE_END) {
            normal++;
        }
    }
    // A tie lets the rebellion go on: 2 normal units out of 4 gives 2 < 2, which is false, while 2
    // out of 5 gives 2 < 3 and the city stays loyal. An empty city gives 0 < 0, so it can rebel.
    return normal < count - normal;
}

// What one try has drawn so far, with -1 for anything not picked. city belongs to the victim;
// neutral_city is set only for evt_Neutral_Joins.
struct Choice {
    int16_t victim = -1;
    int16_t city = -1;
    int16_t neutral_city = -1;
};

// Whether the try of event e is accepted; the tests run in a fixed order, and a refusal skips the
// later tests with their draws.
bool Event_Accepted(int event, Choice *choice)
{
    // The victim is drawn first for every event, world events included, although those do not
    // store it. A try therefore fails when no wizard has any weight.
    int victim = Get_Event_Victim(m_event_good_array[event]);
    choice->victim = (int16_t)victim;
    if (victim == -1 || !Fortress_Active(victim)) {
        return false;
    }
    if (State(event) == est_Lasting || State(event) == est_Disabled) {
        return false;
    }
    if (Is_World_Event(event) && Any_World_Event_Lasting()) {
        return false;
    }
    if (event == evt_Gold_Loss && _players[victim].gold_reserve < GOLD_LOSS_MINIMUM) {
        return false;
    }
    // These events need a city of the victim that Pick_Random_City will accept. A neutral city
    // joining needs one too, besides the neutral city itself.
    if (event == evt_City_Strike || event == evt_Neutral_Joins || event == evt_Earthquake || event == evt_Plague ||
        event == evt_Rebellion || event == evt_Population_Boom) {
        choice->city = Pick_Random_City((int16_t)victim);
        if (choice->city == -1) {
            return false;
        }
        if (event == evt_Neutral_Joins) {
            choice->neutral_city = Pick_Random_City(NEUTRAL_PLAYER_IDX);
            if (choice->neutral_city == -1) {
                return false;
            }
        }
    }
    // This test comes after the city draws, so a try refused for being too early has still used up
    // random numbers. Moving it would change the sequence of later draws.
    if ((event == evt_City_Strike || event == evt_Neutral_Joins) && _turn < EARLY_EVENTS_TURN) {
        return false;
    }
    if (event == evt_Rebellion && City_Rebellion_Refused(victim, choice->city)) {
        return false;
    }
    if (event == evt_Depletion && Depletion_Event((int16_t)victim) < 0) {
        return false;
    }
    if (event == evt_New_Mineral && New_Mineral_Event((int16_t)victim) < 0) {
        return false;
    }
    if (event == evt_Disjunction && Any_Overland_Enchantments() == 0) {
        return false;
    }
    // Plague and population boom never share a city. The two events keep their city in different
    // words: word 1 for the boom and word 2 for the plague.
    if (event == evt_Plague && State(evt_Population_Boom) == est_Lasting &&
        Data(evt_Population_Boom, 1) == choice->city) {
        return false;
    }
    if (event == evt_Population_Boom && State(evt_Plague) == est_Lasting && Data(evt_Plague, 2) == choice->city) {
        return false;
    }
    return true;
}

// Writes the data words in the layout that each handler reads back. The order differs between
// events, so a change here must be matched in the handler and in the plague and boom tests of
// Event_Accepted.
void Set_Chosen_Event(int event, const Choice &choice)
{
    State(event) = est_Chosen;
    switch (event) {
    case evt_City_Strike:
    case evt_Earthquake:
    case evt_Plague:
    case evt_Rebellion:
        Data(event, 1) = choice.victim;
        Data(event, 2) = choice.city;
        break;
    case evt_Gift: {
        Data(event, 1) = choice.victim;
        // The item is made now, not when the gift is handed over, so Gift has to pass it on or
        // remove it.
        Data(event, 2) = Make_Item(2, _players[choice.victim].spellranks, 0);
        break;
    }
    case evt_Neutral_Joins:
        Data(event, 1) = choice.victim;
        Data(event, 2) = choice.neutral_city;
        Data(event, 3) = choice.city;
        break;
    case evt_Gold_Loss: {
        // Takes 30 to 50 percent of the gold and rounds it down to a multiple of ten. With 1234
        // gold and a draw of 6 the share is 35 percent, giving 431 and then 430.
        int32_t loss = (int32_t)_players[choice.victim].gold_reserve * (RANDOM(21) + 29) / 100;
        Data(event, 1) = choice.victim;
        Data(event, 2) = (int16_t)(loss / 10 * 10);
        break;
    }
    case evt_Gold_Found:
        Data(event, 1) = choice.victim;
        // Gives 105 to 600 gold in steps of 5.
        Data(event, 2) = (int16_t)(100 + 5 * RANDOM(100));
        break;
    case evt_Depletion: Data(event, 1) = choice.victim; break;
    case evt_New_Mineral: Data(event, 2) = choice.victim; break;
    case evt_Population_Boom:
        Data(event, 1) = choice.city;
        Data(event, 2) = choice.victim;
        break;
    default: break;
    }
}

// ---- carrying the events out ----

void City_Strike(void)
{
    int victim = Data(evt_City_Strike, 1);
    int city_idx = Data(evt_City_Strike, 2);
    // Going quiet before the checks means an event whose city is gone or has changed hands is
    // dropped instead of being tried again next turn.
    State(evt_City_Strike) = est_Quiet;
    if (!Player_Index_Valid(victim) || !City_Index_Live(city_idx) || _CITIES[city_idx].owner_idx != victim) {
        return;
    }
    // Units and population must be read before the effect, since the losses announced are the
    // differences from these values.
    int16_t units_before = Units_In_City(city_idx);
    int population_before = _CITIES[city_idx].population;
    int16_t buildings = Apply_Call_The_Void((int16_t)city_idx);
    int16_t population_lost = (int16_t)(population_before - _CITIES[city_idx].population);
    int16_t units_lost = (int16_t)(units_before - Units_In_City(city_idx));
    Announce(evt_City_Strike, victim, city_idx, Type_For(victim), 0, buildings, population_lost, units_lost);
}

void Gift(void)
{
    int victim = Data(evt_Gift, 1);
    int16_t item_idx = Data(evt_Gift, 2);
    State(evt_Gift) = est_Quiet;
    if (item_idx < 0 || item_idx >= NUM_ITEMS) {
        return;
    }
    // With no valid player to receive it, the item already made is removed so that it does not
    // stay behind without an owner.
    if (!Player_Index_Valid(victim)) {
        Remove_Item(item_idx);
        return;
    }
    Announce(evt_Gift, victim, -1, Type_For(victim), item_idx);
    if (victim != HUMAN_PLAYER_IDX) {
        // A computer wizard is given nothing: the item made for it is no one's.
        Remove_Item(item_idx);
    } else if (Person_Plays((int16_t)victim)) {
        Process_Item_Pool(1, &item_idx);
    } else {
        // The human's wizard while the computer plays it takes the item as a computer wizard would.
        AI_Process_Item_Pool((int16_t)victim, 1, &item_idx);
    }
}

void Disjunction(void)
{
    State(evt_Disjunction) = est_Quiet;
    // Clears the same range that Any_Overland_Enchantments searches, all NUM_PLAYERS records and
    // not just the wizards in play.
    for (int player_idx = 0; player_idx < NUM_PLAYERS; player_idx++) {
        for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) {
            _players[player_idx].Globals[k] = 0;
        }
    }
    Announce(evt_Disjunction, EVENT_WORLD_WIDE, -1, emt_World, 0);
}

void Neutral_City_Joins(void)
{
    int victim = Data(evt_Neutral_Joins, 1);
    int city_idx = Data(evt_Neutral_Joins, 2);
    State(evt_Neutral_Joins) = est_Quiet;
    if (!Player_Index_Valid(victim) || !City_Index_Live(city_idx)) {
        return;
    }
    City_Record &city = _CITIES[city_idx];
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    // The units on the square go over to the victim together with the city, so the garrison does
    // not remain under the former owner.
    Army_At_Square_2(city.wx, city.wy, city.wp, &count, list);
    for (int k = 0; k < count && k < ARMY_LIST_STACK_MAX; k++) {
        _UNITS[list[k]].owner_idx = (int8_t)victim;
    }
    city.owner_idx = (int8_t)victim;
    city.construction = 1;
    city.Prod_Accu = 0;
    city.bldg_sold = 0;
    if (victim == 0) {
        Set_Square_Explored_Flags_Range(city.wx, city.wy, city.wp, JOIN_EXPLORE_RADIUS);
    }
    // These recalculations must follow the change of owner, because they rebuild the city's
    // figures and the area and road bitfields from the new state.
    Do_City_Calculations((int16_t)city_idx);
    Reset_City_Area_Bitfields();
    Reset_City_Road_Connection_Bitfields();
    Announce(evt_Neutral_Joins, victim, city_idx, Type_For(victim), 0);
}

void Earthquake(void)
{
    int victim = Data(evt_Earthquake, 1);
    int city_idx = Data(evt_Earthquake, 2);
    State(evt_Earthquake) = est_Quiet;
    if (!Player_Index_Valid(victim) || !City_Index_Live(city_idx)) {
        return;
    }
    int16_t units_before = Units_In_City(city_idx);
    int population_before = _CITIES[city_idx].population;
    int16_t item_count = 0;
    int16_t items[EARTHQUAKE_ITEMS_MAX];
    int16_t buildings = Apply_Earthquake((int16_t)city_idx, &item_count, items);
    int16_t population_lost = (int16_t)(population_before - _CITIES[city_idx].population);
    int16_t units_lost = (int16_t)(units_before - Units_In_City(city_idx));
    // An earthquake that destroyed nothing passes without an announcement.
    if (buildings == 0 && population_lost == 0 && units_lost == 0) {
        return;
    }
    Announce(evt_Earthquake, victim, city_idx, Type_For(victim), 0, buildings, population_lost, units_lost);
    if (item_count > 0) {
        // Recovered items go to whoever owns the city now, read from the city record and not from
        // the stored victim.
        Player_Process_Item_Pool(_CITIES[city_idx].owner_idx, item_count, items);
    }
}

void Gold_Loss(void)
{
    int victim = Data(evt_Gold_Loss, 1);
    int16_t amount = Data(evt_Gold_Loss, 2);
    State(evt_Gold_Loss) = est_Quiet;
    if (!Player_Index_Valid(victim)) {
        return;
    }
    Announce(evt_Gold_Loss, victim, -1, Type_For(victim), amount);
    int32_t gold = _players[victim].gold_reserve - (int32_t)amount;
    // The amount was fixed when the event was chosen and the reserve may have shrunk since, so the
    // result is held between 0 and 32767.
    _players[victim].gold_reserve = (int16_t)(gold < 0 ? 0 : gold > 32767 ? 32767 : gold);
}

void Plague(void)
{
    int victim = Data(evt_Plague, 1);
    int city_idx = Data(evt_Plague, 2);
    if (!Player_Index_Valid(victim) || !City_Index_Live(city_idx)) {
        State(evt_Plague) = est_Quiet;
        return;
    }
    City_Record &city = _CITIES[city_idx];
    // Larger cities lose people more often: a population of 5 shrinks on draws 1 to 4 of 10, and
    // one of 11 or more shrinks every turn. The loss is one per turn and stops at 2. The turn of
    // the announcement takes its toll too.
    if (RANDOM(10) < city.population && city.population > 2) {
        city.population--;
    }
    if (State(evt_Plague) == est_Chosen) {
        Announce(evt_Plague, victim, city_idx, Type_For(victim), 0);
        State(evt_Plague) = est_Lasting;
        Data(evt_Plague, 3) = 0;
        return;
    }
    // The counter starts at 0 on the announcing turn and must have reached 4, so the fifth run
    // after that turn is the first that can end the plague, with a chance of 1 in 20. RANDOM
    // stands first so that it is drawn every turn, whatever the counter says.
    bool ends = RANDOM(20) == 1 && Data(evt_Plague, 3) > 3;
    Data(evt_Plague, 3)++;
    // The plague itself stops at 2, so this covers a city that was smaller from the start or
    // shrank for another reason.
    if (city.population < 2) {
        ends = true;
    }
    if (ends) {
        State(evt_Plague) = est_Quiet;
        // Only player 0 is told that a plague is over; for the others it ends silently.
        if (victim == 0) {
            Announce(evt_Plague, victim, city_idx, emt_Ended, 0);
        }
    }
}

void Rebellion(void)
{
    int victim = Data(evt_Rebellion, 1);
    int city_idx = Data(evt_Rebellion, 2);
    State(evt_Rebellion) = est_Quiet;
    if (!Player_Index_Valid(victim) || !City_Index_Live(city_idx)) {
        return;
    }
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_City((int16_t)city_idx, &count, list);
    for (int k = 0; k < count; k++) {
        Unit_Record &unit = _UNITS[list[k]];
        // Units of normal races stay as the neutral garrison, and all the others are dismissed.
        // City_Rebellion_Refused uses the same race test.
        if (_unit_type_table[unit.type < NUM_UNIT_TYPES ? unit.type : 0].race < NORMAL_RACE_END) {
            unit.owner_idx = NEUTRAL_PLAYER_IDX;
        } else {
            Dismiss_Unit(list[k]);
        }
    }
    Change_City_Ownership((int16_t)city_idx, NEUTRAL_PLAYER_IDX);
    // The winner is worked out again once the city has changed hands, since the loss may alter the
    // result.
    magic_master_idx = Get_Winner();
    Announce(evt_Rebellion, victim, city_idx, Type_For(victim), 0);
}

void Gold_Found(void)
{
    int victim = Data(evt_Gold_Found, 1);
    int16_t amount = Data(evt_Gold_Found, 2);
    State(evt_Gold_Found) = est_Quiet;
    if (!Player_Index_Valid(victim)) {
        return;
    }
    int32_t gold = _players[victim].gold_reserve + (int32_t)amount;
    // The reserve is capped at the int16_t maximum: 32500 and a find of 600 leave 32767, while the
    // announcement still names 600.
    _players[victim].gold_reserve = (int16_t)(gold > 32767 ? 32767 : gold < 0 ? 0 : gold);
    Announce(evt_Gold_Found, victim, -1, Type_For(victim), amount);
}

// The mineral events pick their site again; the world rule that finds it changes the square.
void Mineral_Event(int event, int victim_word, int city_word)
{
    // The two mineral events store their words in opposite order: depletion has the victim in word
    // 1 and the city in word 2, a new mineral the reverse. Event_Twiddle passes the matching
    // positions.
    int victim = Data(event, victim_word);
    State(event) = est_Quiet;
    if (!Player_Index_Valid(victim)) {
        return;
    }
    int16_t city_idx = event == evt_Depletion ? Depletion_Event((int16_t)victim) : New_Mineral_Event((int16_t)victim);
    if (!City_Index_Live(city_idx)) {
        return;
    }
    Data(event, city_word) = city_idx;
    Announce(event, victim, city_idx, Type_For(victim), 0);
}

// Keeps only the announcement and duration of the boom; the population is not changed here. The
// timing follows Plague, with no end before the fifth run after the announcement and then 1 chance
// in 20 each turn.
void Population_Boom(void)
{
    int city_idx = Data(evt_Population_Boom, 1);
    int victim = Data(evt_Population_Boom, 2);
    if (!Player_Index_Valid(victim) || !City_Index_Live(city_idx)) {
        State(evt_Population_Boom) = est_Quiet;
        return;
    }
    if (State(evt_Population_Boom) == est_Chosen) {
        Announce(evt_Population_Boom, victim, city_idx, Type_For(victim), 0);
        State(evt_Population_Boom) = est_Lasting;
        Data(evt_Population_Boom, 3) = 0;
        return;
    }
    bool ends = RANDOM(20) == 1 && Data(evt_Population_Boom, 3) > 3;
    Data(evt_Population_Boom, 3)++;
    if (ends) {
        State(evt_Population_Boom) = est_Quiet;
        if (victim == 0) {
            Announce(evt_Population_Boom, victim, city_idx, emt_Ended, 0);
        }
    }
}

void World_Event(int event)
{
    if (State(event) == est_Chosen) {
        Announce(event, EVENT_WORLD_WIDE, -1, emt_World, 0);
        State(event) = est_Lasting;
        Data(event, 1) = 0;
        return;
    }
    int turns = Data(event, 1);
    // The chance of ending rises with age. At a count of 4, the first that passes, draws 1 and 2
    // of 20 end it; at 10 it is 8 in 20, and at 22 the end is certain.
    bool ends = RANDOM(20) <= turns - 2 && turns > 3;
    Data(event, 1)++;
    if (ends) {
        State(event) = est_Quiet;
        Announce(event, EVENT_WORLD_WIDE, -1, emt_Ended, 0);
    }
}

}  // namespace

int16_t Any_Overland_Enchantments(void)
{
    for (int player_idx = 0; player_idx < NUM_PLAYERS; player_idx++) {
        for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) {
            if (_players[player_idx].Globals[k]) {
                return 1;
            }
        }
    }
    return 0;
}

// Draws a wizard with a probability proportional to its weight, or returns -1 when all weights are
// zero. Strengths of 100, 200 and 300 give a bad event a sum of 600, halved to 50, 100 and 150. A
// draw of r = 120 passes the running total of 50 and stops at 150, so player 1 is hit.
int16_t Get_Event_Victim(int16_t good)
{
    int32_t weights[NUM_PLAYERS] = {};
    int count = _num_players < 0 ? 0 : _num_players > NUM_PLAYERS ? NUM_PLAYERS : _num_players;
    int32_t sum = 0;
    for (int player_idx = 0; player_idx < count; player_idx++) {
        const Player_Record &wizard = _players[player_idx];
        int32_t weight = (int32_t)wizard.Astr_Magic_Power + wizard.Astr_Research + wizard.Astr_Army_Strength;
        if (good) {
            weight = GOOD_EVENT_WEIGHT_BASE - weight;
        }
        weights[player_idx] = weight < 0 ? 0 : weight;
        sum += weights[player_idx];
    }
    while (sum > VICTIM_WEIGHT_LIMIT) {
        sum = 0;
        for (int player_idx = 0; player_idx < count; player_idx++) {
            weights[player_idx] /= 2;
            sum += weights[player_idx];
        }
    }
    // Returning here also keeps RANDOM from being called with a range of 0.
    if (sum == 0) {
        return -1;
    }
    int32_t r = RANDOM((int16_t)sum) - 1;
    int32_t running = 0;
    for (int player_idx = 0; player_idx < count; player_idx++) {
        running += weights[player_idx];
        if (running > r) {
            return (int16_t)player_idx;
        }
    }
    return (int16_t)(count - 1);
}

// Starts at a random city and walks the list with wraparound, returning the first that qualifies:
// with 10 cities and start 7 the order is 7, 8, 9, 0 and so on. Returns -1 when none does.
int16_t Pick_Random_City(int16_t player_idx)
{
    int cities = _cities > NUM_CITIES ? NUM_CITIES : _cities;
    if (cities <= 0 || !Player_Index_Valid(player_idx)) {
        return -1;
    }
    int start = RANDOM((int16_t)cities) - 1;
    int capital_race = _players[player_idx].capital_race;
    for (int k = 0; k < cities; k++) {
        int city_idx = (start + k) % cities;
        const City_Record &city = _CITIES[city_idx];
        if (city.owner_idx != player_idx) {
            continue;
        }
        int unrest = 0;
        // A race outside the table, or one without a row, counts as no unrest, so its city
        // qualifies.
        if (capital_race < NUM_UNREST_RACES && city.race < NUM_UNREST_RACES && TBL_Unrest[capital_race] != nullptr) {
            unrest = TBL_Unrest[capital_race][city.race];
        }
        // Cities whose race has an unrest value above 1 toward the owner's capital race are passed
        // over.
        if (unrest <= 1) {
            return (int16_t)city_idx;
        }
    }
    return -1;
}

// Chooses at most one event per call and only records it; Event_Twiddle has to run afterwards for
// it to take effect.
void Determine_Event(void)
{
    int32_t chance = (int32_t)_turn - Word(ev_Last_Event_Turn);
    if (chance < 0) {
        chance = 0;
    }
    if (_event_delay_count < EVENT_DELAY_TURNS) {
        _event_delay_count++;
        chance = 0;
    }
    // Lower difficulties see fewer events. Sixty turns after the last event the chance out of 512
    // is 30 at difficulty 0, 40 at 1, 45 at 2, 48 at 3 and the full 60 above that.
    switch (_difficulty) {
    case 0: chance /= 2; break;
    case 1: chance = chance * 2 / 3; break;
    case 2: chance = chance * 3 / 4; break;
    case 3: chance = chance * 4 / 5; break;
    default: break;
    }
    // RANDOM starts at 1, so a chance of 0 always returns here.
    if (RANDOM(EVENT_CHANCE_RANGE) > chance) {
        return;
    }
    // Each try draws a new event with a fresh Choice. If all five are refused, the last event turn
    // stays as it was and the chance keeps growing.
    for (int tries = 0; tries < EVENT_TRIES; tries++) {
        int event = RANDOM(EVENT_KINDS);
        Choice choice;
        if (!Event_Accepted(event, &choice)) {
            continue;
        }
        Word(ev_Last_Event_Turn) = _turn;
        _event_delay_count = 0;
        Set_Chosen_Event(event, choice);
        return;
    }
}

// Runs the events in a fixed order, which also fixes the order of their random draws and lets
// later events see what earlier ones did. A lasting event is run on every call until its handler
// sets it quiet.
void Event_Twiddle(void)
{
    if (State(evt_City_Strike) == est_Chosen || State(evt_City_Strike) == est_Lasting) {
        City_Strike();
    }
    if (State(evt_Gift) == est_Chosen) {
        Gift();
    }
    if (State(evt_Disjunction) == est_Chosen) {
        Disjunction();
    }
    if (State(evt_Neutral_Joins) == est_Chosen) {
        Neutral_City_Joins();
    }
    if (State(evt_Earthquake) == est_Chosen) {
        Earthquake();
    }
    if (State(evt_Gold_Loss) == est_Chosen) {
        Gold_Loss();
    }
    if (State(evt_Plague) == est_Chosen || State(evt_Plague) == est_Lasting) {
        Plague();
    }
    if (State(evt_Rebellion) == est_Chosen) {
        Rebellion();
    }
    if (State(evt_Gold_Found) == est_Chosen) {
        Gold_Found();
    }
    if (State(evt_Depletion) == est_Chosen) {
        Mineral_Event(evt_Depletion, 1, 2);
    }
    if (State(evt_New_Mineral) == est_Chosen) {
        Mineral_Event(evt_New_Mineral, 2, 1);
    }
    if (State(evt_Population_Boom) == est_Chosen || State(evt_Population_Boom) == est_Lasting) {
        Population_Boom();
    }
    for (int event = evt_World_First; event <= evt_World_Last; event++) {
        if (State(event) == est_Chosen || State(event) == est_Lasting) {
            World_Event(event);
        }
    }
}
