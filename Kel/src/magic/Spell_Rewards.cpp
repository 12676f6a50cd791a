/*
 * Hands a wizard spells and books, prices spells, and shifts other wizards' regard after a cast. A
 * new book first opens spells for research, then has the research candidates refilled. Conquest
 * draws its gifts from Get_Differential_Spell_List, which filters by Calc_Spell_Value, so a change
 * to the pricing also changes what a victor can gain. The relation functions stand apart: they
 * turn a spell id into an amount and a reason for Change_Relations.
 */
#include "magic/Spell_Rewards.h"

#include <cstdio>

#include "magic/Conquest_Spells.h"
#include "magic/Enchantment_Effects.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Learning.h"
#include "magic/Spell_Research.h"
#include "magic/Spell_Values.h"
#include "player/Relations.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int COLOUR_REALMS = 5;
constexpr int BAND_SIZE = 10;
constexpr int BANDS = 4;
constexpr uint8_t STATUS_UNAVAILABLE = 0;
constexpr uint8_t STATUS_RESEARCHABLE = 1;
constexpr uint8_t STATUS_KNOWN = 2;
constexpr int ARCANE_REWARD_SPELLS = 11;  // spells 201..211

// Spells made researchable by the next book, by books already held and band.
constexpr int8_t GRANT_ROWS[11][BANDS] = {
    {3, 1, 0, 0}, {2, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
    {1, 2, 1, 1}, {0, 2, 1, 1}, {0, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 0, 0},
};

}  // namespace

// Draws one of the wizard's realms, then searches it for an unknown spell, starting in the asked
// band and moving up a band per round with wrap-around; a realm that yields nothing is struck off
// and another drawn. The spell returned need not be researchable yet. Rarity must be at least 1,
// or the band index turns negative.
int16_t WIZ_RollSpellReward(int16_t player_idx, int16_t rarity)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return 0;
    const Player_Record &wizard = _players[player_idx];
    int realms[COLOUR_REALMS + 1];
    int realm_count = 0;
    for (int r = 0; r < COLOUR_REALMS; r++) {
        if (wizard.spellranks[r] > 0) realms[realm_count++] = r;
    }
    if (wizard.retorts[0] != 0 || wizard.retorts[1] != 0) realms[realm_count++] = REALM_ARCANE;
    while (realm_count > 0) {
        const int pick = RANDOM(realm_count) - 1;
        const int realm = realms[pick];
        int bands = 3;
        if (realm != REALM_ARCANE) {
            const int books = wizard.spellranks[realm];
            // One book reaches 2 bands, two reach 3, more reach 4. With one book and rarity 3 the
            // first round uses (3 - 1) % 2 = 0, the common band.
            bands = books <= 1 ? 2 : books == 2 ? 3 : 4;
        }
        for (int t = 0; t < 4; t++) {
            // From this random start j steps through the ten spells of the band once each, so an
            // unknown one there cannot be missed.
            const int s = RANDOM(10) - 1;
            for (int j = 0; j < BAND_SIZE; j++) {
                int index;
                if (realm == REALM_ARCANE) {
                    // Arcane ignores the band and draws afresh on each try, so repeats occur and
                    // an unknown spell can be missed.
                    index = RANDOM(ARCANE_REWARD_SPELLS) - 1;
                } else {
                    index = (s + j) % BAND_SIZE + ((rarity + t - 1) % bands) * BAND_SIZE;
                }
                const int spell = realm * SPELLS_PER_REALM + index + 1;
                if (Player_Spell_Status(player_idx, spell) != STATUS_KNOWN) return (int16_t)spell;
            }
        }
        for (int i = pick; i + 1 < realm_count; i++) realms[i] = realms[i + 1];
        realm_count--;
    }
    return 0;
}

// Grants first, then counts the book, then refills the candidates. GRANT_ROWS is indexed by the
// books held before this one, so the count must not rise earlier, and the refill comes last so
// that it can draw on the spells just opened. From ten books on nothing is granted, but the book
// still counts.
void WIZ_AddSpellRank__WIP(int16_t player_idx, int16_t realm)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || realm < 0 || realm >= COLOUR_REALMS) return;
    Player_Record &wizard = _players[player_idx];
    const int held = wizard.spellranks[realm];
    if (held >= 0 && held <= 10) {
        for (int band = 0; band < BANDS; band++) {
            int list[BAND_SIZE];
            int count = 0;
            for (int i = 0; i < BAND_SIZE; i++) {
                const int spell = realm * SPELLS_PER_REALM + band * BAND_SIZE + i + 1;
                if (Player_Spell_Status(player_idx, spell) == STATUS_UNAVAILABLE) list[count++] = spell;
            }
            // The first column adds up to 3 + 2 + 1 + 1 + 1 + 1 + 1 = 10, so seven books taken one
            // by one from none open the whole common band. Any grant beyond the spells left
            // lapses.
            int grant = GRANT_ROWS[held][band];
            while (count > 0 && grant > 0) {
                const int r = RANDOM(count) - 1;
                Player_Set_Spell_Status(player_idx, list[r], STATUS_RESEARCHABLE);
                for (int i = r; i + 1 < count; i++) list[i] = list[i + 1];
                count--;
                grant--;
            }
        }
    }
    if (wizard.spellranks[realm] < 32767) wizard.spellranks[realm]++;
    Player_Research_Spells(player_idx);
}

namespace {

constexpr int CANDIDATES_MAX = 240;
constexpr int DIFFERENTIAL_DRAWS = 100;
constexpr int CONQUEST_SPELLS = 2;
constexpr uint8_t STATUS_RESEARCH_LIST = 3;
constexpr int16_t REASON_BAD_CITY_SPELL = 13;
constexpr int16_t REASON_ENCHANTMENT = 12;
constexpr int16_t REASON_MASTERY = 10;
constexpr int16_t REASON_NONE = 0;

// Books of the spell's colour realm, or -1 for an Arcane spell.
int Colour_Realm_Books(int16_t player_idx, int16_t spell_idx)
{
    // Ids start at 1, hence the subtraction: spell 40 falls in realm 0, spell 41 in realm 1.
    const int realm = (spell_idx - 1) / SPELLS_PER_REALM;
    return realm < COLOUR_REALMS ? _players[player_idx].spellranks[realm] : -1;
}

const char *Spell_Name(int16_t spell_idx)
{
    if (spell_data_table == nullptr || spell_idx <= 0 || spell_idx >= NUM_SPELLS) return "";
    return spell_data_table[spell_idx].name;
}

}  // namespace

// Prices a spell by its research cost and its status: a tenth off on the research list, full cost
// when researchable, half as much again when unavailable. A cost of 250 gives 225, 250 or 375. The
// book test comes first, so a spell beyond the wizard's books is -1 even if he knows it.
int16_t Calc_Spell_Value(int16_t player_idx, int16_t spell_idx)
{
    if (!Player_Index_Valid(player_idx) || spell_idx < 1 || spell_idx > NUM_SPELLS - 1 || spell_data_table == nullptr) {
        return -1;
    }
    const int books = Colour_Realm_Books(player_idx, spell_idx);
    const int index = (spell_idx - 1) % SPELLS_PER_REALM;
    // One book reaches the first 20 spells of a realm, two the first 30. Arcane spells have books
    // at -1 and pass these tests.
    if (books == 0 || (books == 1 && index >= 2 * BAND_SIZE) || (books == 2 && index >= 3 * BAND_SIZE)) return -1;
    const int32_t cost = spell_data_table[spell_idx].research_cost;
    int32_t value = 0;
    switch (Player_Spell_Status(player_idx, spell_idx)) {
    case STATUS_KNOWN: return 0;
    case STATUS_RESEARCH_LIST: value = cost - cost / 10; break;
    case STATUS_RESEARCHABLE: value = cost; break;
    default: value = cost + cost / 2; break;
    }
    return (int16_t)(value > INT16_MAX ? INT16_MAX : value < INT16_MIN ? INT16_MIN : value);
}

// Gathers the spells that b knows and a does not, leaving out colour realms where either has no
// book, then draws from them at random. The list needs room for DIFFERENTIAL_LIST_MAX entries,
// since it is zeroed whole even when the result is 0. A minimum of 0 still shuts out spells valued
// at -1.
int16_t Get_Differential_Spell_List(int16_t a, int16_t b, int16_t minimum, uint8_t *list)
{
    for (int k = 0; k < DIFFERENTIAL_LIST_MAX; k++) list[k] = 0;
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b)) return 0;
    uint8_t candidates[CANDIDATES_MAX];
    int count = 0;
    for (int16_t spell = 1; spell <= NUM_SPELLS - 2 && count < CANDIDATES_MAX; spell++) {
        if (Colour_Realm_Books(a, spell) == 0 || Colour_Realm_Books(b, spell) == 0) continue;
        if (Player_Spell_Status(b, spell) == STATUS_KNOWN && Player_Spell_Status(a, spell) != STATUS_KNOWN) {
            candidates[count++] = (uint8_t)spell;
        }
    }
    int16_t taken = 0;
    for (int draw = 0; count > 0 && draw < DIFFERENTIAL_DRAWS && taken < DIFFERENTIAL_LIST_MAX; draw++) {
        const int pick = RANDOM(count) - 1;
        const uint8_t spell = candidates[pick];
        // The slot is emptied, not closed up, so a later draw may hit a 0 and waste one of the 100
        // draws. The result can thus be shorter than the qualifying spells allow.
        candidates[pick] = 0;
        if (spell != 0 && Calc_Spell_Value(a, spell) >= minimum) list[taken++] = spell;
    }
    return taken;
}

void Conquest_Spells(int16_t victor_idx, int16_t loser_idx)
{
    if (!Player_Index_Valid(victor_idx) || !Player_Index_Valid(loser_idx)) return;
    if (victor_idx == NEUTRAL_PLAYER_IDX || loser_idx == NEUTRAL_PLAYER_IDX) return;
    uint8_t list[DIFFERENTIAL_LIST_MAX];
    const int16_t count = Get_Differential_Spell_List(victor_idx, loser_idx, 0, list);
    int16_t found[CONQUEST_SPELLS] = {};
    int16_t taken = 0;
    while (taken < CONQUEST_SPELLS && taken < count) {
        const int pick = RANDOM(count) - 1;
        // The retry ends: the list starts with count non-zero entries and loses one per spell
        // taken, so while taken is below count one remains.
        if (list[pick] == 0) continue;
        found[taken++] = list[pick];
        Player_Gets_Spell(victor_idx, list[pick], 0);
        list[pick] = 0;
    }
    if (victor_idx != HUMAN_PLAYER_IDX) return;
    char text[160];
    if (taken == 0) {
        snprintf(text, sizeof text, "You find no new spells in the ruins.");
    } else if (taken == 1) {
        snprintf(text, sizeof text, "You found a %s spell in the ruins.", Spell_Name(found[0]));
    } else {
        snprintf(text, sizeof text, "You found a %s spell and a %s spell in the ruins.", Spell_Name(found[0]),
                 Spell_Name(found[1]));
    }
    Magic_Notify(40, text, "SPELLSCR", 60);
}

// Applies a fixed loss of regard for the spells in the switch and does nothing for others. The
// owner is looked up here, so the city must still belong to the wizard who was harmed.
void Change_Relations_For_Bad_City_Spell(int16_t caster_idx, int16_t spell_idx, int16_t city_idx)
{
    if (city_idx < 0 || city_idx >= _cities || _CITIES == nullptr) return;
    int16_t amount = 0;
    switch (spell_idx) {
    case spl_Earthquake: amount = -9; break;
    case spl_Corruption: amount = -25; break;
    case spl_Raise_Volcano: amount = -50; break;
    case spl_Chaos_Rift:
    case spl_Evil_Presence:
    case spl_Famine:
    case spl_Cursed_Lands: amount = -5; break;
    case spl_Call_The_Void: amount = -20; break;
    case spl_Pestilence: amount = -8; break;
    default: return;
    }
    Change_Relations(amount, caster_idx, _CITIES[city_idx].owner_idx, REASON_BAD_CITY_SPELL, 0, 0);
}

// Takes the spell's base amount, checks by the wizard's books whether he minds, and divides. Both
// outputs are set before the first return. Callers must go by *applies, not by the amount: -4
// divided by 5 truncates to 0 and still applies.
int16_t Enchantment_Relation_Change(int16_t spell_idx, int16_t wizard_idx, int16_t divisor, int16_t *reason,
                                    int16_t *applies)
{
    *reason = REASON_ENCHANTMENT;
    *applies = 0;
    if (!Player_Index_Valid(wizard_idx)) return 0;
    const Player_Record &wizard = _players[wizard_idx];
    const auto books = [&wizard](int realm) { return wizard.spellranks[realm] > 0; };
    int16_t amount = 0;
    bool towards = true;
    switch (spell_idx) {
    case spl_Spell_Of_Mastery:
        amount = -50;
        *reason = REASON_MASTERY;
        break;
    case spl_Eternal_Night: amount = -12; break;
    case spl_Evil_Omens:
        amount = -20;
        towards = books(REALM_LIFE) || books(REALM_NATURE);
        break;
    case spl_Zombie_Mastery: amount = -14; break;
    case spl_Sorcery_Uncommon_9:
        amount = 10;
        *reason = REASON_NONE;
        break;
    case spl_Wind_Mastery:
    case spl_Suppress_Magic: amount = -4; break;
    // These apply with an amount of 0, so Change_Relations is still called; a spell missing from
    // the switch never gets that far.
    case spl_Time_Stop:
    case spl_Natures_Awareness:
    case spl_Nature_Very_Rare_8:
    case spl_Life_Common_7: amount = 0; break;
    case spl_Natures_Wrath:
        amount = -20;
        towards = books(REALM_CHAOS) || books(REALM_DEATH);
        break;
    case spl_Chaos_Surge:
        amount = -10;
        towards = !books(REALM_CHAOS);
        break;
    case spl_Chaos_Very_Rare_7: amount = -8; break;
    case spl_Great_Wasting: amount = -20; break;
    case spl_Meteor_Storm: amount = -15; break;
    case spl_Armageddon: amount = -25; break;
    case spl_Tranquility:
        amount = -20;
        towards = books(REALM_CHAOS);
        break;
    case spl_Life_Force:
        amount = -20;
        towards = books(REALM_DEATH);
        break;
    case spl_Crusade: amount = -10; break;
    case spl_Holy_Arms: amount = -5; break;
    default: return 0;
    }
    if (!towards) return 0;
    *applies = 1;
    return (int16_t)(amount / (divisor == 0 ? 1 : divisor));
}

// Applies the change to each wizard in play but the caster. The parameter amount is handed on as
// the divisor, so a larger value weakens the effect: with 2, Armageddon costs 12 instead of 25.
void Change_Relations_For_Enchantments(int16_t player_idx, int16_t spell_idx, int16_t amount)
{
    for (int16_t wizard = 0; wizard < _num_players && wizard < NUM_PLAYERS; wizard++) {
        if (wizard == player_idx) continue;
        int16_t reason = 0;
        int16_t applies = 0;
        const int16_t change = Enchantment_Relation_Change(spell_idx, wizard, amount, &reason, &applies);
        if (applies != 0) Change_Relations(change, player_idx, wizard, reason, 0, 0);
    }
}
