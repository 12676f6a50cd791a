/*
 * Turns the books and retorts already held in the player records into the rest of a new game's
 * starting state. Init_Runtime drives the steps, and each wizard's results go straight into
 * _players, where later steps read them. The longest chain runs from book counts to a primary
 * realm, from that realm and the retorts to weights, and from the weights to a random personality
 * and objective. Casting skill and relations also come from the books, so books and retorts must
 * be final before Init_Runtime is called.
 */
#include "newgame/Player_Setup.h"

#include <cstring>

#include "newgame/New_Game_Resets.h"
#include "player/Report_Queues.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Wizard_Presets.h"
#include "worldgen/Computer_Wizards.h"
#include "worldgen/World_Generation.h"

// The order must match the columns of TBL_AI_Realm_PRS, because the column that Draw_By_Weights
// picks is the number stored as a wizard's personality.
const char *const _personality_type_names[NUM_PERSONALITIES] = {
    "Maniacal", "Ruthless", "Aggressive", "Chaotic", "Lawful", "Peaceful",
};
const char *const _objective_type_names[NUM_OBJECTIVES] = {
    "Pragmatist", "Militarist", "Theurgist", "Perfectionist", "Expansionist",
};

namespace {

// clang-format off
// Per primary realm (Nature, Sorcery, Chaos, Life, Death).
const uint16_t TBL_AI_Realm_PRS[NUM_REALMS][NUM_PERSONALITIES] = {
    {0, 1, 1, 1, 5, 2},
    {1, 2, 3, 1, 2, 1},
    {1, 2, 2, 5, 0, 0},
    {0, 1, 2, 0, 2, 5},
    {3, 3, 2, 1, 1, 0},
};
const uint16_t TBL_AI_Realm_OBJ[NUM_REALMS][NUM_OBJECTIVES] = {
    {0, 2, 2, 4, 2},
    {0, 1, 4, 2, 3},
    {0, 3, 2, 2, 3},
    {0, 2, 3, 4, 1},
    {0, 4, 1, 1, 4},
};

// What one held retort adds to the weights. Personality_Weights and Objective_Weights each read
// their own pair of fields and skip a row whose index is -1, so that index is never used on a
// weight array.
struct Retort_Leaning {
    int retort;
    int personality;  // -1: none
    uint16_t personality_add;
    int objective;  // -1: none
    uint16_t objective_add;
};
// A retort with two leanings of one kind takes two rows.
const Retort_Leaning RETORT_LEANINGS[] = {
    {rtr_Warlord,        pt_Ruthless,   2, obj_Militarist,    2},
    {rtr_Warlord,        pt_Aggressive, 3, obj_Expansionist,  3},
    {rtr_Chaos_Mastery,  pt_Chaotic,    3, obj_Theurgist,     1},
    {rtr_Nature_Mastery, pt_Lawful,     3, obj_Theurgist,     1},
    {rtr_Infernal_Power, pt_Maniacal,   4, -1,                0},
    {rtr_Divine_Power,   pt_Peaceful,   4, -1,                0},
    {rtr_Channeler,      pt_Aggressive, 2, -1,                0},
    {rtr_Alchemy,        -1,             0, obj_Perfectionist, 2},
    {rtr_Archmage,       -1,             0, obj_Theurgist,     4},
    {rtr_Dudazan,         -1,             0, obj_Expansionist,  4},
    {rtr_Conjurer,       -1,             0, obj_Militarist,    3},
};

// Per primary realm: the spell a computer wizard knows from the start, and the one opened for
// research at Hard and Impossible.
const int16_t PRIMARY_REALM_SPELLS[NUM_REALMS][2] = {
    {spl_Nature_Common_9,  spl_Nature_Uncommon_10},
    {spl_Sorcery_Common_9, spl_Sorcery_Uncommon_10},
    {spl_Chaos_Common_4,   spl_Chaos_Uncommon_10},
    {spl_Life_Common_9,    spl_Life_Uncommon_6},
    {spl_Death_Common_6,   spl_Death_Uncommon_10},
};
// clang-format on

constexpr int16_t DIFFICULTY_HARD = 3;
constexpr int16_t START_TAX_RATE = 2;
constexpr int16_t FAMOUS_START_FAME = 10;
constexpr int16_t ARCHMAGE_SKILL_BOOKS = 5;
// The three shares must add up to 100, so research takes the odd point.
constexpr uint8_t SKILL_SHARE_START = 33;
constexpr uint8_t MANA_SHARE_START = 33;
constexpr uint8_t RESEARCH_SHARE_START = 34;
constexpr int8_t PEACE_COUNTDOWN_NONE = -1;  // 255 as the byte holds it

// The wizards of this game: players 0 to _num_players - 1, never the neutral record.

int Realm_Of(int16_t value) { return (value >= 0 && value < NUM_REALMS) ? value : (int)sbr_Nature; }

int16_t Smaller(int16_t a, int16_t b) { return a < b ? a : b; }
int16_t Larger(int16_t a, int16_t b) { return a > b ? a : b; }

// r from 1 to the sum of the weights; the first index at which the running subtraction is no
// longer positive. All weights 0 gives index 0.
int16_t Draw_By_Weights(const uint16_t *weights, int count)
{
    // With weights {0, 1, 1, 1, 5, 2} the total is 10. A draw of 3 reaches 0 at index 3, while
    // draws 4 to 8 all end at index 4, giving it five chances in ten. An entry of weight 0 cannot
    // be picked, since subtracting nothing leaves r positive.
    int32_t total = 0;
    for (int i = 0; i < count; i++) total += weights[i];
    if (total <= 0) return 0;
    // RANDOM takes a 16-bit bound, so a larger total is capped rather than wrapped to a negative
    // number.
    int32_t r = RANDOM((int16_t)(total > 32767 ? 32767 : total));
    for (int i = 0; i < count; i++) {
        r -= weights[i];
        if (r <= 0) return (int16_t)i;
    }
    return (int16_t)(count - 1);
}

// Ties go to the lower realm index, because only a strictly larger count replaces the current
// choice: Sorcery 5 and Chaos 5 give primary Sorcery and secondary Chaos. A wizard with books in a
// single realm gets that realm as both.
void Set_Primary_And_Secondary_Realm(Player_Record &wizard)
{
    int primary = 0;
    for (int realm = 1; realm < NUM_REALMS; realm++) {
        if (wizard.spellranks[realm] > wizard.spellranks[primary]) primary = realm;
    }
    int secondary = sbr_Nature;
    int16_t secondary_books = wizard.spellranks[sbr_Nature];
    for (int realm = 1; realm < NUM_REALMS; realm++) {
        if (realm != primary && wizard.spellranks[realm] > secondary_books) {
            secondary = realm;
            secondary_books = wizard.spellranks[realm];
        }
    }
    if (secondary_books == 0) secondary = primary;
    wizard.Prim_Realm = (int16_t)primary;
    wizard.Sec_Realm = (int16_t)secondary;
}

}  // namespace

// Starts from the primary realm's row and adds the leanings of the held retorts. A Chaos wizard
// with Warlord goes from {1, 2, 2, 5, 0, 0} to {1, 4, 5, 5, 0, 0}. Prim_Realm must already be set.
// A player index out of range leaves all weights 0.
void Personality_Weights(int16_t player_idx, uint16_t weights[NUM_PERSONALITIES])
{
    memset(weights, 0, sizeof(uint16_t) * NUM_PERSONALITIES);
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    const Player_Record &wizard = _players[player_idx];
    int realm = Realm_Of(wizard.Prim_Realm);
    for (int i = 0; i < NUM_PERSONALITIES; i++) weights[i] = TBL_AI_Realm_PRS[realm][i];
    for (const Retort_Leaning &leaning : RETORT_LEANINGS) {
        if (wizard.retorts[leaning.retort] != 0 && leaning.personality >= 0) {
            weights[leaning.personality] += leaning.personality_add;
        }
    }
    // These two come after the leanings so that they override them: Infernal Power adds 4 to
    // Maniacal, but a Life wizard still ends with 0 there.
    if (realm == sbr_Life) weights[pt_Maniacal] = 0;
    if (realm == sbr_Death) weights[pt_Peaceful] = 0;
}

void Objective_Weights(int16_t player_idx, uint16_t weights[NUM_OBJECTIVES])
{
    memset(weights, 0, sizeof(uint16_t) * NUM_OBJECTIVES);
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    const Player_Record &wizard = _players[player_idx];
    int realm = Realm_Of(wizard.Prim_Realm);
    for (int i = 0; i < NUM_OBJECTIVES; i++) weights[i] = TBL_AI_Realm_OBJ[realm][i];
    for (const Retort_Leaning &leaning : RETORT_LEANINGS) {
        if (wizard.retorts[leaning.retort] != 0 && leaning.objective >= 0) {
            weights[leaning.objective] += leaning.objective_add;
        }
    }
}

// The result is the same with the players swapped, as it uses only sums, maxima and minima. Life
// on one side and Death on either costs five points per book counted: Life 5 against Death 5 gives
// -50, and 11 against 11 gives -110, raised to the floor of -90. Shared books earn two points
// each, so two wizards with 5 Chaos books come out at 0, while 5 against none gives -10.
int16_t Starting_Relation(int16_t player_a, int16_t player_b)
{
    if (player_a < 0 || player_a >= NUM_PLAYERS || player_b < 0 || player_b >= NUM_PLAYERS) return 0;
    const int16_t *a = _players[player_a].spellranks;
    const int16_t *b = _players[player_b].spellranks;
    int32_t death = Larger(a[sbr_Death], b[sbr_Death]);
    int32_t life = (int32_t)a[sbr_Life] + b[sbr_Life];
    int32_t chaos = Larger(a[sbr_Chaos], b[sbr_Chaos]);
    int32_t v = (life > 0 && death > 0) ? -5 * (life + death) : 2 * life - 3 * death;
    v = v - 2 * chaos + 2 * Smaller(a[sbr_Sorcery], b[sbr_Sorcery]) + 2 * Smaller(a[sbr_Chaos], b[sbr_Chaos]) +
        2 * Smaller(a[sbr_Nature], b[sbr_Nature]) + 2 * Smaller(a[sbr_Life], b[sbr_Life]);
    if (v < STARTING_RELATION_FLOOR) v = STARTING_RELATION_FLOOR;
    return (int16_t)(v > 32767 ? 32767 : v);
}

void Init_Players(void)
{
    for (int p = 0; p < Wizard_Count(); p++) {
        Player_Record &wizard = _players[p];
        wizard.fame = wizard.retorts[rtr_Famous] != 0 ? FAMOUS_START_FAME : 0;

        wizard.Nominal_Skill = 0;
        wizard.spell_casting_skill = 0;
        int32_t books = 0;
        for (int realm = 0; realm < NUM_REALMS; realm++) books += wizard.spellranks[realm];
        if (wizard.retorts[rtr_Archmage] != 0) books += ARCHMAGE_SKILL_BOOKS;
        uint16_t target = (uint16_t)(2 * books);
        // Raises the stored skill one point at a time until the base skill derived from it reaches
        // twice the books. Ten books with Archmage aim for 2 * (10 + 5) = 30. The loop ends only
        // because Player_Base_Casting_Skill grows with spell_casting_skill; a wizard with a target
        // of 0 skips it.
        while ((uint16_t)wizard.Nominal_Skill < target) {
            wizard.spell_casting_skill++;
            wizard.Nominal_Skill = Player_Base_Casting_Skill((int16_t)p);
        }
        // The first turn casts from the skill a turn's end leaves: the base skill, nothing charged in
        // advance.
        wizard.Skill_Left = Player_Base_Casting_Skill((int16_t)p);

        wizard.research_cost_remaining = 0;
        wizard.mana_reserve = 0;
        wizard.researching_spell_idx = 0;
        wizard.skill_ratio = SKILL_SHARE_START;
        wizard.mana_ratio = MANA_SHARE_START;
        wizard.research_ratio = RESEARCH_SHARE_START;
        // The list is indexed by spell id less one.
        wizard.spells_list[spl_Spell_Of_Mastery - 1] = SS_RESEARCH_LIST;
        wizard.casting_spell_idx = 0;
        wizard.casting_cost_remaining = 0;
        // Every overland enchantment byte: a new game inherits none from the previous one.
        memset(wizard.Globals, 0, sizeof(wizard.Globals));
        wizard.volcanoes = 0;
        wizard.tax_rate = START_TAX_RATE;
        for (int16_t &item : wizard.Vault_Items) item = -1;
        for (Hero_Slot_Record &slot : wizard.Heroes) slot.unit_idx = -1;
    }
}

void Init_CP_Strategy(void)
{
    for (int p = 0; p < Wizard_Count(); p++) {
        Player_Record &wizard = _players[p];
        wizard.Reevaluate_Hostility_Countdown = 0;
        wizard.Reevaluate_Magic_Strategy_Countdown = 0;
        wizard.Reevaluate_Magic_Power_Countdown = 0;
        for (int other = 0; other < Wizard_Count(); other++) wizard.peace_duration[other] = PEACE_COUNTDOWN_NONE;
        wizard.Target_Wizard = -1;
        wizard.Primary_Target = -1;
        wizard.Spell_Group_Target = -1;
        wizard.Secondary_Target = -1;
    }
}

// Realms are set for the human too, but spells, personality and objective only for players 1 and
// up. The realms must come first, as both the starting spell and the weights are looked up by
// Prim_Realm.
void Init_Magic_Personalities_Objectives(void)
{
    for (int p = 0; p < Wizard_Count(); p++) Set_Primary_And_Secondary_Realm(_players[p]);
    for (int p = 1; p < Wizard_Count(); p++) {
        Player_Record &wizard = _players[p];
        const int16_t *spells = PRIMARY_REALM_SPELLS[Realm_Of(wizard.Prim_Realm)];
        Player_Set_Spell_Status(p, spells[0], SS_KNOWN);
        // Only an unobtainable spell is opened, so one that already has a better status keeps it.
        if (_difficulty >= DIFFICULTY_HARD && Player_Spell_Status(p, spells[1]) == SS_NOT_OBTAINABLE) {
            Player_Set_Spell_Status(p, spells[1], SS_RESEARCHABLE);
        }
        uint16_t personality[NUM_PERSONALITIES];
        uint16_t objective[NUM_OBJECTIVES];
        Personality_Weights((int16_t)p, personality);
        Objective_Weights((int16_t)p, objective);
        wizard.Personality = Draw_By_Weights(personality, NUM_PERSONALITIES);
        wizard.Objective = Draw_By_Weights(objective, NUM_OBJECTIVES);
    }
}

void Init_Summoning_Circle_And_Spell_Of_Mastery(void)
{
    int32_t mastery_cost = spell_data_table != nullptr ? spell_data_table[spl_Spell_Of_Mastery].research_cost : 0;
    for (int p = 0; p < Wizard_Count(); p++) {
        Player_Record &wizard = _players[p];
        if (_FORTRESSES != nullptr) {
            wizard.summon_wx = _FORTRESSES[p].wx;
            wizard.summon_wy = _FORTRESSES[p].wy;
            wizard.summon_wp = _FORTRESSES[p].wp;
        }
        // One full realm is enough, and further full realms do not lower the cost again.
        bool full_realm = false;
        for (int realm = 0; realm < NUM_REALMS; realm++) full_realm |= wizard.spellranks[realm] == REALM_BOOKS_MAX;
        int32_t cost = mastery_cost - (full_realm ? MASTERY_COST_RELIEF : 0);
        wizard.som_research_cost = (int16_t)(cost < -32768 ? -32768 : cost);
    }
}

// A new game starts with empty report queues, as every world turn does.
void Initialize_Messages(void) { Initialize_Reports(); }

// Each pair is visited once, with j above i, and the value is written in both directions, which is
// right because Starting_Relation is symmetric. The default relation starts equal to the current
// one.
void Init_Diplomatic_Relations(void)
{
    grand_vizier = 0;
    for (int i = 0; i < Wizard_Count(); i++) {
        for (int j = i + 1; j < Wizard_Count(); j++) {
            int8_t v = (int8_t)Starting_Relation((int16_t)i, (int16_t)j);
            _players[i].Dipl_Relation[j] = v;
            _players[j].Dipl_Relation[i] = v;
            _players[i].Dipl_Default_Relation[j] = v;
            _players[j].Dipl_Default_Relation[i] = v;
            _players[i].peace_duration[j] = 0;
            _players[j].peace_duration[i] = 0;
        }
    }
}

void Init_Runtime(void)
{
    Draw_Building_The_Worlds(100);
    Initialize_Items();
    Init_Heroes();
    Init_Players();
    Init_CP_Strategy();
    Init_Magic_Personalities_Objectives();
    Init_Summoning_Circle_And_Spell_Of_Mastery();
    Initialize_Messages();
    // Takes city p to be the capital of player p, so the city table must begin with the wizards'
    // starting cities in player order.
    for (int p = 0; p < Wizard_Count(); p++) {
        if (_CITIES != nullptr && p < _cities) _players[p].capital_race = _CITIES[p].race;
    }
    Init_Diplomatic_Relations();
    // The human's treasury shrinks as difficulty rises: 125 at 0, 50 at Hard (3) and 25 at 4.
    _players[HUMAN_PLAYER_IDX].gold_reserve = (int16_t)((5 - _difficulty) * 25);
    for (int p = 1; p < Wizard_Count(); p++) {
        _players[p].gold_reserve = COMPUTER_WIZARD_START_GOLD;
        // The random part spreads the first reviews over 81 to 120, so the computer wizards need
        // not all review at once.
        AI_Set_Reevaluate_Summoning_Circle_Countdown(
            p, (int16_t)(SUMMONING_CIRCLE_REVIEW_BASE + RANDOM(SUMMONING_CIRCLE_REVIEW_SPREAD)));
    }
}
