/*
 * Runs the wizards' diplomacy: first contacts, talks among the computer wizards, their stance
 * toward the human, and the audiences that follow. What wizard k plans toward the human lies in
 * the human's record at entry k, chiefly in Dipl_Pending_Order, where 0 means nothing is pending.
 * NPC_To_Human_Diplomacy fills these orders and Resolve_Delayed_Diplomacy_Orders plays and clears
 * them, so it has to come later. Choices add goodwill, relation, personality and patience to
 * random draws and compare the sum with fixed bounds. In the war functions the second player, b,
 * is the one who decides and a is the target.
 */
#include "turn/Computer_Diplomacy.h"

#include <algorithm>
#include <cstdlib>

#include "Geometry.h"
#include "magic/Spell_Learning.h"
#include "magic/Spell_Values.h"
#include "player/Diplomacy_Tables.h"
#include "player/Relations.h"
#include "player/Treaties.h"
#include "random.h"
#include "turn/Diplomatic_Statements.h"
#include "turn/Turn_Services.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t SUPERIORITY_BOUND = 100;
constexpr int16_t SURPRISE_WAR_STRENGTH = 2000;
constexpr int ALLIANCE_THRESHOLD = 151;
constexpr int PACT_THRESHOLD = 101;
constexpr int BORDER_DISTANCE = 3;
// Stored in Dipl_Ally_Enemy when no enemy qualifies.
constexpr uint8_t NO_ALLY_ENEMY = 255;

// Wizards take part in diplomacy; the neutral player never does.

bool Alive(int16_t player_idx) { return _FORTRESSES[player_idx].active == 1; }

uint8_t Treaty(int16_t a, int16_t b) { return _players[a].Dipl_Treaty[b]; }

bool At_War(int16_t a, int16_t b) { return Treaty(a, b) == tt_War || Treaty(a, b) == tt_Final_War; }

bool Allied(int16_t a, int16_t b) { return Treaty(a, b) == tt_Alliance; }

bool Has_Treaty(int16_t a, int16_t b) { return Treaty(a, b) == tt_Wizard_Pact || Treaty(a, b) == tt_Alliance; }

bool Met(int16_t a, int16_t b) { return _players[a].Dipl_Contacted[b] == 1; }

int32_t Personality_Mod(int16_t player_idx) { return Diplomacy_Personality_Mod(_players[player_idx].Personality); }

// A truce toward the human of 0 or less is none (the new-game set-up stores 255, read as -1).
bool Truce(int16_t a, int16_t b) { return _players[a].peace_duration[b] > 0; }

// The population score as a divisor: a score of 0 counts as 1.
int32_t Population_Divisor(int16_t player_idx) { return std::max<int32_t>(_players[player_idx].Pop_Div_10k, 1); }

// While the human casts the Spell of Return, the wizards hold their talks.
bool Human_Returning(void) { return _players[HUMAN_PLAYER_IDX].casting_spell_idx == spl_Spell_Of_Return; }

// How computer wizard k feels about the human, from the human's entries.
int32_t Mood(int16_t k)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    return human.Dipl_Goodwill[k] + human.Dipl_Relation[k] + Personality_Mod(k);
}

// The least of the three patiences counts, so one exhausted kind of patience is enough to sour the
// wizard.
int32_t Lowest_Patience_Toward(int16_t k)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    return std::min({human.Dipl_Treaty_Patience[k], human.Dipl_Exchange_Patience[k], human.Dipl_Peace_Patience[k]});
}

// Returns a reference, so an assignment to Order(k) writes straight into the human's record.
uint8_t &Order(int16_t k) { return _players[HUMAN_PLAYER_IDX].Dipl_Pending_Order[k]; }

// k adds a spell or gold to its offer, as far as it has a spell to give.
void Add_Sweetener(int16_t k)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    // The draw settles on spell or gold before the spell list is known. When a spell is drawn but
    // k has none to give, the offer stays without a sweetener and does not fall back to gold.
    if (RANDOM(4) < 2) {
        Exchange_Spell_List spells = Build_Exchange_Spell_List(k, HUMAN_PLAYER_IDX, 0);
        if (spells.count > 0) {
            human.Dipl_Offer_Spell[k] = static_cast<uint8_t>(spells.spells[0]);
        }
        return;
    }
    int32_t share = _players[k].Pop_Div_10k / (RANDOM(3) + 1);
    // The division and multiplication round down to a multiple of 25: a share of 40 on turn 120
    // makes 160, and 150 gold is offered.
    human.Dipl_Offer_Gold[k] = Saturate_I16((share + _turn) / 25 * 25);
}

// The first of the owner's cities (in city order) within the border distance of the unit, or -1.
int16_t City_Troubled_By(const Unit_Record &unit, const int16_t *owned, int16_t owned_count)
{
    for (int16_t n = 0; n < owned_count; n++) {
        const City_Record &city = _CITIES[owned[n]];
        // A unit in a tower counts on both planes; any other unit troubles only cities on its own
        // plane.
        if (unit.wp != city.wp && unit.in_tower != UNIT_IN_TOWER) {
            continue;
        }
        // The distance is never below the rows between them.
        if (std::abs(unit.wy - city.wy) >= BORDER_DISTANCE) {
            continue;
        }
        if (Delta_XY_With_Wrap(unit.wx, unit.wy, city.wx, city.wy, WORLD_WIDTH) < BORDER_DISTANCE) {
            return owned[n];
        }
    }
    return -1;
}

// Marks, on each plane, the squares within the border distance of one of the cities. 0 when a city
// stands off the map: then no square may be ruled out this way.
bool Mark_Border_Squares(const int16_t *owned, int16_t owned_count, uint8_t *near)
{
    std::fill(near, near + NUM_PLANES * WORLD_SIZE, uint8_t{0});
    for (int16_t n = 0; n < owned_count; n++) {
        const City_Record &city = _CITIES[owned[n]];
        if (city.wx >= WORLD_WIDTH || city.wy >= WORLD_HEIGHT || city.wp >= NUM_PLANES) {
            return false;
        }
        // The offsets run from -2 to 2, a block of 5 by 5 squares around each city. Columns wrap
        // round the map edge, so column 0 also marks the last two columns, while rows beyond the
        // top or bottom are left out.
        for (int dy = 1 - BORDER_DISTANCE; dy < BORDER_DISTANCE; dy++) {
            const int wy = city.wy + dy;
            if (wy < 0 || wy >= WORLD_HEIGHT) {
                continue;
            }
            for (int dx = 1 - BORDER_DISTANCE; dx < BORDER_DISTANCE; dx++) {
                const int wx = (city.wx + dx + WORLD_WIDTH) % WORLD_WIDTH;
                near[World_Square_Index(wx, wy, city.wp)] = 1;
            }
        }
    }
    return true;
}

// The first unit of the intruder that troubles one of the owner's cities, and that city.
bool Find_Border_Violation(int16_t owner, int16_t intruder, int16_t *city_out)
{
    const int16_t unit_count = static_cast<int16_t>(std::clamp<int>(_units, 0, UNIT_MAX_IN_USE));
    const int16_t city_count = static_cast<int16_t>(std::clamp<int>(_cities, 0, NUM_CITIES));
    // The owner's cities, in city order, so that each unit is weighed against them alone.
    int16_t owned[NUM_CITIES];
    int16_t owned_count = 0;
    for (int16_t c = 0; c < city_count; c++) {
        if (_CITIES[c].owner_idx == owner) {
            owned[owned_count++] = c;
        }
    }
    if (owned_count == 0) {
        return false;
    }
    // A unit on a square far from every such city is passed over without weighing the cities.
    static uint8_t near[NUM_PLANES * WORLD_SIZE];
    const bool marked = Mark_Border_Squares(owned, owned_count, near);
    for (int16_t u = 0; u < unit_count; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx != intruder || unit.type >= NUM_UNIT_TYPES) {
            continue;
        }
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        // Units that can found outposts or do construction work may stand near a city without
        // giving offence.
        if ((type.Abilities & UA_CREATEOUTPOST) != 0 || type.Construction > 0) {
            continue;
        }
        if (marked && unit.wx < WORLD_WIDTH && unit.wy < WORLD_HEIGHT) {
            // This numbering must match World_Square_Index, with which the grid was filled. A mark
            // only lets the unit through to City_Troubled_By, which makes the exact test. A unit
            // off the map skips the filter and is tested in full.
            const int square = unit.wy * WORLD_WIDTH + unit.wx;
            const bool in_tower = unit.in_tower == UNIT_IN_TOWER;
            const bool may_trouble = (unit.wp < NUM_PLANES && near[unit.wp * WORLD_SIZE + square] != 0) ||
                                     (in_tower && (near[square] != 0 || near[WORLD_SIZE + square] != 0));
            if (!may_trouble) {
                continue;
            }
        }
        const int16_t city = City_Troubled_By(unit, owned, owned_count);
        if (city >= 0) {
            *city_out = city;
            return true;
        }
    }
    return false;
}

// Rule 1.2 of the talks between two computer wizards: an alliance, a pact, or a trade of spells.
void Negotiate_Treaty_Or_Trade(int16_t i, int16_t j, int32_t score)
{
    // The patience toward treaties is added for the treaty bounds only; the trade below compares
    // the bare score. A score of 90 with patience 65 gives 155 and an alliance, with patience 20
    // it gives 110 and a pact.
    const int32_t total = score + _players[i].Dipl_Treaty_Patience[j];
    if (total >= ALLIANCE_THRESHOLD) {
        if (!Allied(i, j)) {
            Set_Treaty(i, j, tt_Alliance);
        }
        return;
    }
    if (total >= PACT_THRESHOLD) {
        // A pact is made only from no treaty at all; a pair at war with a total from 101 to 150
        // stays at war.
        if (Treaty(i, j) == tt_None) {
            Set_Treaty(i, j, tt_Wizard_Pact);
        }
        return;
    }
    if (score <= _players[i].Dipl_Exchange_Patience[j] + 80) {
        return;
    }
    // Both lists are built before either spell is handed over, so the first gift cannot change
    // what the second side is offered. Unless each side has something to give, neither gives.
    Exchange_Spell_List to_i = Build_Exchange_Spell_List(j, i, 1);
    Exchange_Spell_List to_j = Build_Exchange_Spell_List(i, j, 1);
    if (to_i.count > 0 && to_j.count > 0) {
        Diplomacy_Give_Spell(i, to_i.spells[0]);
        Diplomacy_Give_Spell(j, to_j.spells[0]);
    }
}

// One round of talks, judged from i's record about j. Treaty or trade comes first, then a chance
// of better relations, then peace, and last the reasons for conflict. Later steps read the treaty
// afresh, so they act on what the earlier ones agreed.
void Negotiate_Pair(int16_t i, int16_t j)
{
    Player_Record &pi = _players[i];
    int32_t score =
        pi.Dipl_Goodwill[j] + pi.Dipl_Relation[j] + Personality_Mod(j) + RANDOM(100) + (RANDOM(5) + 3) * _difficulty;
    if (Treaty(i, j) == tt_Wizard_Pact) {
        score += 10;
    } else if (Allied(i, j)) {
        score += 20;
    }
    Negotiate_Treaty_Or_Trade(i, j, score);

    if (RANDOM(20) == 1) {
        Change_Relations(static_cast<int16_t>(5 + RANDOM(5)), i, j, do_Tribute_Thanks, 0, 0);
    }
    if (Treaty(i, j) == tt_War && pi.Dipl_Peace_Patience[j] > 100) {
        Declare_Peace(i, j);
    }
    // Each round of talks wears i's patience with j down three times.
    for (int n = 0; n < 3; n++) {
        Lower_Patience(i, j);
    }
    G_DIPL_PickSides();
    G_DIPL_NeedForWar(i, j);
    // A pending order, perhaps one just set by G_DIPL_NeedForWar, takes precedence over a border
    // complaint. Here j is the owner of the land and i the intruder.
    if (pi.Dipl_Pending_Order[j] == 0) {
        DIPL_GetOffMyLawn(j, i);
    }
}

// Whether b wants war on a. The strengths are those on the landmass of b's fortress, and a weak a
// pulls the sum down: 300 against 600 gives -250, so even a relation of +50 with the rest at 0
// leaves -200, enough for war.
bool Superiority_Calls_For_War(int16_t a, int16_t b)
{
    int32_t sa = 0;
    int32_t sb = 0;
    Army_Strength_Near_Fortress(a, b, &sa, &sb);
    const Player_Record &pa = _players[a];
    int32_t will = pa.Dipl_Relation[b] + Diplomacy_Superiority(sa, sb, SUPERIORITY_BOUND) + Personality_Mod(b) +
                   pa.Dipl_Goodwill[b];
    return will <= -150;
}

int16_t Human_Enemies_Count(void)
{
    int16_t count = 0;
    for (int16_t k = 1; k < Wizard_Count(); k++) {
        if (At_War(k, HUMAN_PLAYER_IDX)) {
            count++;
        }
    }
    return count;
}

// k threatens the human, breaks its treaty or, once threats are spent, declares war.
void Threaten_Or_Declare_War(int16_t k, int32_t strength)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    if (Mood(k) - RANDOM(100) + human.Dipl_Treaty_Patience[k] >= -99) {
        return;
    }
    // The first time only marks the threat as made. The second time breaks an existing treaty;
    // without one, or from the third time on, war may follow.
    if (human.Dipl_Threat_Count[k] == 0) {
        human.Dipl_Threat_Count[k] = 1;
        return;
    }
    // Stops at 255, because wrapping to 0 would read as no threat made yet.
    if (human.Dipl_Threat_Count[k] < UINT8_MAX) {
        human.Dipl_Threat_Count[k]++;
    }
    if (human.Dipl_Threat_Count[k] < 3 && Has_Treaty(k, HUMAN_PLAYER_IDX)) {
        Break_Treaties(k, HUMAN_PLAYER_IDX);
        return;
    }
    // The more negative the strength, the likelier the war: with strength -40 and a personality
    // value of 20 the draw must fall below -(-40 + 10) = 30.
    if (RANDOM(100) < -(strength + Personality_Mod(k) / 2)) {
        Declare_War(k, HUMAN_PLAYER_IDX);
        Order(k) = do_War_Hostile;
        human.Dipl_Threat_Count[k] = 1;
    }
}

// A spell exchange k would offer: the spell it wants from the human and what it gives for it.
bool Offer_Spell_Exchange(int16_t k)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    int32_t v = human.Dipl_Exchange_Patience[k];
    // Positive patience counts for a fifth and at most 30, negative patience in full. The 25 for
    // an ally is added after the cap, so v can reach 55.
    if (v > 0) {
        v /= 5;
    }
    v = std::min(v, 30);
    if (Allied(k, HUMAN_PLAYER_IDX)) {
        v += 25;
    }
    int32_t h = human.Dipl_Goodwill[k] + human.Dipl_Relation[k] / 2 + Personality_Mod(k) + 2 * v + RANDOM(100) - 250;
    // A lower factor means a better price for the human. With h at -50 the factor is 150 and a
    // spell worth 300 is priced at 200; with h at 200 it is 50 and the price is 600. The floor of
    // 50 keeps the price at no more than twice the value.
    int32_t price_factor = h < 0 ? std::abs(h) + 100 : 20000 / (h + 200);
    price_factor = std::max(price_factor, 50);

    Exchange_Spell_List wanted = Build_Exchange_Spell_List(HUMAN_PLAYER_IDX, k, 0);
    if (wanted.count == 0) {
        return false;
    }
    // Only the first wanted spell is asked for, and its price is the most that any offered spell
    // may be worth.
    const int32_t price = std::min<int32_t>(wanted.values[0] * 100 / price_factor, INT16_MAX);
    // Every spell k could give is listed, and those worth no more than the price are offered.
    Exchange_Spell_List offered = Build_Exchange_Spell_List(k, HUMAN_PLAYER_IDX, 0);
    int16_t count = 0;
    for (int16_t n = 0; n < offered.count && count < 6; n++) {
        if (offered.values[n] <= price) {
            human.Dipl_Exchange_Spells[k][count++] = offered.spells[n];
        }
    }
    if (count == 0) {
        return false;
    }
    // The count must be written with the list, since entries beyond it may be left from an earlier
    // offer.
    human.Dipl_Exchange_Count[k] = static_cast<uint8_t>(count);
    human.Dipl_Wanted_Spell[k] = wanted.spells[0];
    Order(k) = do_Offer_Exchange;
    // The offer uses up the patience for exchanges in both records.
    _players[k].Dipl_Exchange_Patience[HUMAN_PLAYER_IDX] = 0;
    human.Dipl_Exchange_Patience[k] = 0;
    return true;
}

}  // namespace

// Moves the contact stage from 0 to 1 and sets the pair to no treaty. NPC_To_Human_Diplomacy later
// turns 1 into 2 with a greeting, so each wizard greets the human once.
void Determine_First_Contacts(void)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    for (int16_t i = 1; i < Wizard_Count(); i++) {
        if (human.Dipl_First_Contact[i] == 0 && Met(HUMAN_PLAYER_IDX, i)) {
            human.Dipl_First_Contact[i] = 1;
            Diplomacy_Set_Pair_Treaty(HUMAN_PLAYER_IDX, i, tt_None);
        }
    }
}

void NPC_To_NPC_Treaty_Negotiations(void)
{
    if (Human_Returning()) {
        return;
    }
    const int16_t wizards = Wizard_Count();
    // Talks become more frequent with difficulty: the range of the draw shrinks from 15 at
    // difficulty 0 to 7 at 4 or above.
    const int16_t chance = static_cast<int16_t>(15 - 2 * std::clamp<int>(_difficulty, 0, 4));
    for (int16_t i = 1; i < wizards; i++) {
        // The pairs are ordered, so i and j get one chance from each side, each time judged from
        // the record of i.
        for (int16_t j = 1; j < wizards; j++) {
            if (i == j || !Alive(i) || !Alive(j)) {
                continue;
            }
            if (RANDOM(chance) == 1 && Met(i, j)) {
                Negotiate_Pair(i, j);
            }
        }
    }
    // Runs after all talks, so that new alliances count. An ally j of i joins the war against any
    // living k that is at war with i; wars declared here are seen by the later steps of the same
    // loops.
    for (int16_t i = 1; i < wizards; i++) {
        for (int16_t j = 1; j < wizards; j++) {
            if (i == j || !Alive(i) || !Alive(j) || !Allied(i, j)) {
                continue;
            }
            for (int16_t k = 1; k < wizards; k++) {
                if (k != i && k != j && Alive(k) && At_War(k, i) && !At_War(k, j)) {
                    Declare_War(j, k);
                }
            }
        }
    }
}

// Gives b several separate chances to turn on a. The current player cannot be a target before turn
// 100, nor can pairs already at war or that have not met.
void G_DIPL_NeedForWar(int16_t a, int16_t b)
{
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b) || a == b) {
        return;
    }
    if ((a == _current_player_idx && _turn < 100) || At_War(a, b) || !Met(a, b) || !Alive(a)) {
        return;
    }
    Player_Record &pa = _players[a];
    const Player_Record &pb = _players[b];
    // In the draws that test truce_free a truce protects only the human; the later ones test the
    // truce of whichever player a is.
    const bool truce_free = a != HUMAN_PLAYER_IDX || !Truce(HUMAN_PLAYER_IDX, b);

    if (pb.Personality == pt_Chaotic && RANDOM(300) <= _difficulty && truce_free) {
        pa.Dipl_Pending_Order[b] = static_cast<uint8_t>(do_War_Surprise);
        pa.Dipl_Pending_Strength[b] = SURPRISE_WAR_STRENGTH;
        Declare_War(b, a);
        return;
    }

    bool first = RANDOM(20) == 1 && (pb.Objective == obj_Militarist || pb.Objective == obj_Expansionist) &&
                 pb.Personality != pt_Lawful;
    if (first && truce_free && Superiority_Calls_For_War(a, b)) {
        G_DIPL_SuperiorityWar(a, b);
    }
    bool second = RANDOM(20) == 1;
    if (second && truce_free && Superiority_Calls_For_War(a, b)) {
        G_DIPL_SuperiorityWar(a, b);
    }

    // Each wizard allied to b and at war with the human gives b one more draw for turning on a.
    for (int16_t k = 1; k < Wizard_Count(); k++) {
        if (Treaty(k, HUMAN_PLAYER_IDX) != tt_War || !Allied(k, b)) {
            continue;
        }
        if (!Truce(a, b) && RANDOM(10) == 1 && !Allied(b, a)) {
            G_DIPL_SuperiorityWar(a, b);
        }
    }

    // Limits the number of wars against the human to fewer than the difficulty before another may
    // start this way. The chance grows with dislike: a relation of -60 wins on draws up to 6 out
    // of 15.
    if (_difficulty >= 2 && Human_Enemies_Count() < _difficulty && pa.Dipl_Relation[b] < -30 && !Truce(a, b) &&
        RANDOM(15) <= -pa.Dipl_Relation[b] / 10) {
        G_DIPL_SuperiorityWar(a, b);
    }
}

// Takes one step toward conflict: without a pact or alliance b declares war, unless a truce holds,
// while an existing treaty is only broken. War between former partners therefore needs a further
// call.
void G_DIPL_SuperiorityWar(int16_t a, int16_t b)
{
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b) || a == b) {
        return;
    }
    const uint8_t treaty = Treaty(a, b);
    if (treaty != tt_Wizard_Pact && treaty != tt_Alliance) {
        if (!Truce(a, b)) {
            int16_t reason = _players[a].Dipl_Relation[b] < 0 ? do_War_Hostile : do_War_Declared;
            Change_Relations(-10000, a, b, reason, 0, 0);
            Declare_War(b, a);
        }
        return;
    }
    if (_difficulty < 2) {
        return;
    }
    const bool expansionist = _players[b].Objective == obj_Expansionist;
    // An alliance is harder to break than a pact: an expansionist always breaks a pact, but needs
    // a lucky draw to break an alliance.
    bool breaks =
        treaty == tt_Alliance ? RANDOM(4) == 1 || (RANDOM(2) == 1 && expansionist) : RANDOM(2) == 1 || expansionist;
    if (!breaks) {
        return;
    }
    Change_Relations(-10000, a, b, do_Break_Treaty, 0, 0);
    Break_Treaties(b, a);
    // A relation still above 30 after the break is brought down to 30.
    if (_players[a].Dipl_Relation[b] > 30) {
        Diplomacy_Set_Pair_Relation(a, b, 30);
    }
}

// Reacts to the intruder's units near the owner's cities. The stage lives in the intruder's
// record, so each owner keeps its own count, and a call that finds no trespass sets it back to 0.
void DIPL_GetOffMyLawn(int16_t owner, int16_t intruder)
{
    if (!Player_Index_Valid(owner) || !Player_Index_Valid(intruder) || owner == intruder) {
        return;
    }
    if (At_War(intruder, owner)) {
        return;
    }
    uint8_t &stage = _players[intruder].Dipl_Border_Warning[owner];
    int16_t city = 0;
    if (!Find_Border_Violation(owner, intruder, &city)) {
        stage = 0;
        return;
    }
    // Without a treaty there are no stages, only an occasional small loss of relation, sometimes
    // with a warning.
    if (!Has_Treaty(intruder, owner)) {
        stage = 0;
        if (RANDOM(100) < 6) {
            int16_t amount = static_cast<int16_t>(-RANDOM(5));
            int16_t reason = RANDOM(5) == 1 ? do_Border_Warning : do_None;
            Change_Relations(amount, intruder, owner, reason, city, 0);
        }
        return;
    }
    // With a treaty, three calls in a row that find trespass lead to the break: the first warns
    // and sets stage 1, the second silently sets 2, the third breaks the treaty from both sides
    // and starts over at 0.
    switch (stage) {
    case 1: stage = 2; break;
    case 2:
        stage = 0;
        Change_Relations(-5, intruder, owner, do_Treaty_Broken, city, 0);
        Break_Treaties(owner, intruder);
        Break_Treaties(intruder, owner);
        break;
    default:  // 0, or a stage no turn writes
        Change_Relations(static_cast<int16_t>(-RANDOM(5)), intruder, owner, do_Border_Warning, city, 0);
        stage = 1;
        break;
    }
}

// Decides for each wizard which order, if any, waits for the human. Dead wizards and those in a
// final war get none, a new contact gets a greeting, and pending war or treaty-breaking orders are
// kept untouched.
void NPC_To_Human_Diplomacy(void)
{
    if (Human_Returning()) {
        return;
    }
    Clamp_Treaty_Patience();
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    for (int16_t k = 1; k < Wizard_Count(); k++) {
        if (!Alive(k) || Treaty(HUMAN_PLAYER_IDX, k) == tt_Final_War) {
            Order(k) = 0;
        } else if (human.Dipl_First_Contact[k] == 1) {
            human.Dipl_First_Contact[k] = 2;
            // The clamp keeps the greeting within the six codes that start at do_Greeting_First.
            Order(k) = static_cast<uint8_t>(do_Greeting_First + std::clamp<int>(_players[k].Personality, 0, 5));
        } else if (Order(k) != do_War_Hostile && Order(k) != do_Break_Treaty && Order(k) != do_War_Surprise &&
                   Order(k) != do_War_Declared) {
            // The patience is the human's toward k itself, not toward whoever was last on screen.
            if (Mood(k) + Lowest_Patience_Toward(k) + human.Dipl_Relation[k] < -100) {
                const int32_t strength = human.Dipl_Pending_Strength[k];
                if (strength < 0) {
                    // After a first threat the matter is always taken up again; before that a
                    // strength of -20 needs a draw below 40 out of 75.
                    if (human.Dipl_Threat_Count[k] >= 1 || RANDOM(75) < 2 * std::abs(strength)) {
                        DIPL_HumanWarOrPeace(k);
                    } else {
                        Order(k) = 0;
                    }
                } else if (Treaty(HUMAN_PLAYER_IDX, k) == tt_War && RANDOM(100) + 30 < human.Dipl_Peace_Patience[k]) {
                    DIPL_HumanWarOrPeace(k);
                } else {
                    int32_t g = 2 * strength + (human.Dipl_Threat_Count[k] == 0 ? 3 : 0);
                    if (RANDOM(100) < g && RANDOM(4) == 1) {
                        if (human.Dipl_Threat_Count[k] == 0) {
                            NPC_Diplo_s74420(HUMAN_PLAYER_IDX, k);
                        } else {
                            human.Dipl_Threat_Count[k] = 0;
                        }
                    } else {
                        NPC_Required_Alliances(k);
                    }
                }
            } else {
                Order(k) = 0;
            }
        }
        // Both checks run only while nothing is pending, and the border check only if the war
        // check left no order, so a wizard brings one matter at a time.
        if (Order(k) == 0) {
            G_DIPL_NeedForWar(HUMAN_PLAYER_IDX, k);
            if (Order(k) == 0) {
                DIPL_GetOffMyLawn(k, HUMAN_PLAYER_IDX);
            }
        }
    }
}

// At peace this leads toward threats or war, at war toward an offer of peace. A strength of 0 or a
// human who has not met k clears the order and ends the matter.
void DIPL_HumanWarOrPeace(int16_t k)
{
    if (k < 1 || k >= Wizard_Count()) {
        return;
    }
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    const int32_t strength = human.Dipl_Pending_Strength[k];
    if (!Met(HUMAN_PLAYER_IDX, k) || strength == 0) {
        Order(k) = 0;
        return;
    }
    if (!At_War(HUMAN_PLAYER_IDX, k)) {
        // A relation of -75 or worse brings war at once, without the threats that come first
        // otherwise.
        if (human.Dipl_Relation[k] <= -75) {
            Declare_War(k, HUMAN_PLAYER_IDX);
            Order(k) = do_War_Hostile;
        } else {
            Threaten_Or_Declare_War(k, strength);
        }
        return;
    }
    if (Mood(k) + RANDOM(100) + human.Dipl_Peace_Patience[k] > 49 && RANDOM(8) == 1) {
        Order(k) = do_Offer_Peace;
        // The weaker the human is beside k, the likelier a sweetener: scores of 20 for k and 40
        // for the human give 20 * 30 / 40 = 15.
        if (RANDOM(100) <= _players[k].Pop_Div_10k * 30 / Population_Divisor(HUMAN_PLAYER_IDX)) {
            Add_Sweetener(k);
        }
    }
}

// Picks a proposal from k to the human: 1 is a pact, 2 an alliance. If neither is earned, k tries
// a spell exchange, and failing that a wizard with a lower population score and a good relation
// still asks for a pact.
void NPC_Diplo_s74420(int16_t human_idx, int16_t k)
{
    if (human_idx != HUMAN_PLAYER_IDX || k < 1 || k >= Wizard_Count()) {
        return;
    }
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    if (!Met(HUMAN_PLAYER_IDX, k) || !Met(k, HUMAN_PLAYER_IDX)) {
        Order(k) = 0;
        return;
    }
    // An order already waiting is left as it is on one outcome of the draw and may be replaced on
    // the other.
    if (Order(k) != 0 && RANDOM(2) == 1) {
        return;
    }
    const int32_t mood = Mood(k);
    const int32_t patience = human.Dipl_Treaty_Patience[k];
    const int32_t relation = human.Dipl_Relation[k];
    const uint8_t treaty = Treaty(HUMAN_PLAYER_IDX, k);
    int result = 0;
    if (treaty == tt_None && relation > 15 && mood + RANDOM(100) + patience > 49) {
        result = 1;
    }
    // A pact reached just above can rise to an alliance in the same call when the relation is over
    // 50 and a second draw succeeds.
    if ((treaty == tt_Wizard_Pact || result == 1) && relation > 50 && mood + RANDOM(100) + patience > 99) {
        result = 2;
    }

    if (result == 0) {
        // A joint war on an enemy the human has not met is weighed but never proposed.
        bool unmet_enemy = false;
        for (int16_t j = 1; j < Wizard_Count(); j++) {
            if (j != k && At_War(k, j) && !Met(HUMAN_PLAYER_IDX, j)) {
                unmet_enemy = true;
            }
        }
        if (unmet_enemy && RANDOM(10) == 1 && human.Dipl_Named_Wizard[k] == 0 &&
            Build_Exchange_Spell_List(k, HUMAN_PLAYER_IDX, 0).count == 0) {
            RANDOM(3);
        }
    }
    if (result == 0 && mood + RANDOM(100) > 24 && Offer_Spell_Exchange(k)) {
        return;
    }
    if (result == 0 && relation > 0 && _players[k].Pop_Div_10k < human.Pop_Div_10k && treaty == tt_None) {
        result = 1;
    }
    if (result == 0) {
        return;
    }
    Order(k) = static_cast<uint8_t>(result == 1 ? do_Propose_Pact : do_Propose_Alliance);
    const Player_Record &wizard = _players[k];
    // The zero test comes first because the score is the divisor. A stronger human attracts more
    // gifts: 60 against 30 gives a bound of 60.
    if (wizard.Pop_Div_10k != 0 && wizard.Personality > pt_Ruthless &&
        RANDOM(100) <= human.Pop_Div_10k * 30 / wizard.Pop_Div_10k && RANDOM(8) == 1) {
        Add_Sweetener(k);
    }
}

void NPC_Required_Alliances(int16_t k)
{
    if (k < 1 || k >= Wizard_Count()) {
        return;
    }
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    if (Allied(HUMAN_PLAYER_IDX, k) && RANDOM(10) == 1) {
        uint8_t enemy = NO_ALLY_ENEMY;
        for (int16_t w = 1; w < Wizard_Count(); w++) {
            if (w != k && Treaty(k, w) == tt_War && Met(HUMAN_PLAYER_IDX, w) && !At_War(HUMAN_PLAYER_IDX, w)) {
                // The last match wins, so the wizard with the highest index is named. The entry is
                // also rewritten when nobody matches, which clears an earlier name.
                enemy = static_cast<uint8_t>(w);
            }
        }
        human.Dipl_Ally_Enemy[k] = enemy;
    }
    Order(k) = 0;
}

void Resolve_Delayed_Diplomacy_Orders(void)
{
    if (Human_Returning()) {
        return;
    }
    for (int16_t k = 1; k < Wizard_Count(); k++) {
        if (Order(k) == 0) {
            continue;
        }
        Diplomacy_Set_Wizard_On_Screen(k);
        Turn_Diplomacy_Audience();
        // Cleared only after the audience, which can thus still read the order, and cleared
        // whatever the outcome, so no order is played twice.
        Order(k) = 0;
    }
}

// Lists what giver can hand to receiver, with spells and values at matching positions. An invalid
// player gives an empty list, so callers need only test count. The values are reckoned for the
// receiver, not the giver.
Exchange_Spell_List Build_Exchange_Spell_List(int16_t giver, int16_t receiver, int16_t minimum)
{
    Exchange_Spell_List list{};
    if (!Player_Index_Valid(giver) || !Player_Index_Valid(receiver)) {
        return list;
    }
    uint8_t spells[DIFFERENTIAL_LIST_MAX] = {};
    int16_t count = Get_Differential_Spell_List(receiver, giver, minimum, spells);
    count = static_cast<int16_t>(std::clamp<int>(count, 0, std::min(DIFFERENTIAL_LIST_MAX, EXCHANGE_LIST_MAX)));
    for (int16_t n = 0; n < count; n++) {
        list.spells[n] = spells[n];
        list.values[n] = Calc_Spell_Value(receiver, spells[n]);
    }
    list.count = count;
    return list;
}

void Diplomacy_Give_Spell(int16_t wizard_idx, int16_t spell_idx) { Player_Gets_Spell(wizard_idx, spell_idx, 0); }

// Adds up the unit costs of a and b on the landmass of b's fortress, on that plane only. Both sums
// are zeroed first, so they are defined on every return. The result is 0 for invalid or neutral
// players and 1 otherwise, even when the fortress lies off the map and nothing is counted.
int16_t Army_Strength_Near_Fortress(int16_t a, int16_t b, int32_t *sa, int32_t *sb)
{
    *sa = 0;
    *sb = 0;
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b) || a == NEUTRAL_PLAYER_IDX || b == NEUTRAL_PLAYER_IDX) {
        return 0;
    }
    const Fortress_Record &fortress = _FORTRESSES[b];
    if (fortress.wx >= WORLD_WIDTH || fortress.wy >= WORLD_HEIGHT || fortress.wp >= NUM_PLANES) {
        return 1;
    }
    const uint8_t landmass = _landmasses[World_Square_Index(fortress.wx, fortress.wy, fortress.wp)];
    const int16_t unit_count = static_cast<int16_t>(std::clamp<int>(_units, 0, UNIT_MAX_IN_USE));
    for (int16_t u = 0; u < unit_count; u++) {
        const Unit_Record &unit = _UNITS[u];
        if ((unit.owner_idx != a && unit.owner_idx != b) || unit.wp != fortress.wp || unit.wx >= WORLD_WIDTH ||
            unit.wy >= WORLD_HEIGHT || unit.type >= NUM_UNIT_TYPES) {
            continue;
        }
        if (_landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)] != landmass) {
            continue;
        }
        int32_t cost = _unit_type_table[unit.type].cost;
        *(unit.owner_idx == a ? sa : sb) += cost;
    }
    return 1;
}

// Gives the stronger side's strength as a percentage of the weaker, negative when b is ahead: 600
// against 300 gives 200 - 50 = 150, the reverse -250. The bound stands in only where the divisor
// would be 0 or less; other ratios may exceed it. Two empty sides give +bound.
int32_t Diplomacy_Superiority(int32_t sa, int32_t sb, int16_t bound)
{
    int64_t superiority = 0;
    if (sa < sb) {
        superiority = sa <= 0 ? -bound : -(int64_t{sb} * 100 / sa) - 50;
    } else {
        superiority = sb <= 0 ? bound : int64_t{sa} * 100 / sb - 50;
    }
    // The products are formed in 64 bits, since a strength times 100 can exceed 32 bits, and
    // clamped on the way back.
    return static_cast<int32_t>(std::clamp<int64_t>(superiority, INT32_MIN, INT32_MAX));
}
