/*
 * Decides what follows when the human opens the overland spellbook or picks a spell in it. A pick
 * runs through Spellbook_Pick_Spell: first the question about aborting a spell in progress, then
 * the warnings that Questionable_Spell_Records collects and Questionable_Spell_Cast puts to him.
 * The spell in progress lives in the human's player record and is cleared here, but a newly chosen
 * spell is not stored: the result tells the caller to go on. The opening page is found in the
 * pages already laid out in m_spellbook_pages.
 */
#include "magic/Spellbook_Choice.h"

#include <cstdio>

#include "LBX_Load.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Casting.h"
#include "magic/Spellbook_Pages.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"

namespace {

constexpr int16_t SLOT_PLANAR_SEAL = 20;
constexpr int16_t SLOT_HOLY_ARMS = 19;
constexpr int16_t RECORD_PLANES_SEALED = 12;
constexpr int16_t RECORD_NO_HERO_SLOT = 13;
constexpr int16_t RECORD_NO_RIVAL_GLOBAL = 14;
constexpr int16_t RECORD_NO_RIVAL = 15;
constexpr int16_t RECORD_ALREADY_HELD = 16;
constexpr int16_t RECORD_FORBIDDEN = 17;

bool Any_Wizard_Holds(int16_t slot)
{
    for (int p = 0; p < NUM_PLAYERS; p++)
        if (_players[p].Globals[slot] != 0) return true;
    return false;
}

bool Rival_Holds_Any_Global(void)
{
    for (int p = 1; p < _num_players && p < NUM_PLAYERS; p++)
        for (uint8_t slot : _players[p].Globals)
            if (slot != 0) return true;
    return false;
}

// A rival counts when the human's contact with him is exactly 1 and his fortress is active;
// without a fortress table nobody counts.
bool Rival_Reachable(void)
{
    for (int p = 1; p < _num_players && p < NUM_PLAYERS; p++) {
        const bool fortress = _FORTRESSES != nullptr && _FORTRESSES[p].active == 1;
        if (_players[HUMAN_PLAYER_IDX].Dipl_Contacted[p] == 1 && fortress) return true;
    }
    return false;
}

// The buffer needs MESSAGE_RECORD_SIZE + 1 bytes, the last for the terminator set after the load.
// Emptying it first leaves a valid blank text if the load writes nothing.
void Message_Record(int16_t record, char *text)
{
    text[0] = '\0';
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, record, 1, MESSAGE_RECORD_SIZE);
    text[MESSAGE_RECORD_SIZE] = '\0';
}

const char *Name_Of(int16_t spell_idx)
{
    return spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS ? spell_data_table[spell_idx].name
                                                                                  : "";
}

// "Do you wish to abort <spell> spell?"; no is the answer of an unattended run.
int16_t Ask_Abort(int16_t spell_idx)
{
    char text[80];
    snprintf(text, sizeof text, "Do you wish to abort %s spell?", Name_Of(spell_idx));
    return Magic_Confirm(text, 0);
}

}  // namespace

// Searches the built pages for the spell, so they must be laid out beforehand. Signs are dropped
// because spells not known are stored negated. Clearing the lowest bit turns a right page into its
// left one: page 5 opens at 4.
int16_t Spellbook_Opening_Page(int16_t spell_being_cast, int16_t last_left_page)
{
    if (spell_being_cast != 0) {
        for (int16_t page = 0; page < m_spellbook_page_count; page++) {
            const Spellbook_Page &entry = m_spellbook_pages[page];
            for (int k = 0; k < entry.count && k < SPELLBOOK_PAGE_SPELLS; k++) {
                const int16_t spell = entry.spells[k] < 0 ? (int16_t)-entry.spells[k] : entry.spells[k];
                if (spell == spell_being_cast) return (int16_t)(page & ~1);
            }
        }
    }
    return last_left_page;
}

// Each of the six tests adds at most one record, so an array of QUESTIONABLE_RECORDS_MAX is
// enough.
int16_t Questionable_Spell_Records(int16_t spell_idx, int16_t *records)
{
    int16_t count = 0;
    if (spell_data_table == nullptr || spell_idx <= 0 || spell_idx >= NUM_SPELLS) return 0;
    const Spell_Data_Record &spell = spell_data_table[spell_idx];
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    if (spell_idx == spl_Plane_Shift && Any_Wizard_Holds(SLOT_PLANAR_SEAL)) records[count++] = RECORD_PLANES_SEALED;
    if ((spell_idx == spl_Incarnation || spell_idx == spl_Summon_Hero || spell_idx == spl_Summon_Champion) &&
        Hero_Slot_Open(HUMAN_PLAYER_IDX) == -1) {
        records[count++] = RECORD_NO_HERO_SLOT;
    }
    if ((spell_idx == spl_Disjunction_True || spell_idx == spl_Spell_Binding || spell_idx == spl_Arcane_10) &&
        !Rival_Holds_Any_Global()) {
        records[count++] = RECORD_NO_RIVAL_GLOBAL;
    }
    if ((spell.type == st_Wizard || spell.type == st_Wizard_Variable) && !Rival_Reachable()) {
        records[count++] = RECORD_NO_RIVAL;
    }
    // For a global enchantment the first parameter byte is its slot in Globals; the range check
    // guards that array access.
    if (spell.type == st_Global_Enchantment && spell.Param_Bytes[0] < NUM_OVERLAND_ENCHANTMENTS &&
        human.Globals[spell.Param_Bytes[0]] != 0) {
        records[count++] = RECORD_ALREADY_HELD;
    }
    // This test must stay last: Questionable_Spell_Cast overwrites *answer for each record, and a
    // question asked after this one could replace its 0 with a yes.
    if (spell_idx == spl_Holy_Weapon && human.Globals[SLOT_HOLY_ARMS] != 0) records[count++] = RECORD_FORBIDDEN;
    return count;
}

// Without a record *answer is not touched, so the caller must set it to 1 beforehand. The
// forbidden record is shown as a plain warning and forces 0; the others ask.
void Questionable_Spell_Cast(int16_t spell_idx, int16_t *answer)
{
    int16_t records[QUESTIONABLE_RECORDS_MAX];
    const int16_t count = Questionable_Spell_Records(spell_idx, records);
    char text[MESSAGE_RECORD_SIZE + 1];
    for (int16_t k = 0; k < count; k++) {
        Message_Record(records[k], text);
        if (records[k] == RECORD_FORBIDDEN) {
            Magic_Warn(text);
            *answer = 0;
        } else {
            *answer = Magic_Confirm(text, 1);
        }
    }
}

// Picking the spell in progress offers to abort it and close the book; picking another needs the
// abort first. That abort takes effect before the warnings, so sbp_Stay can come back with the old
// spell already gone.
int16_t Spellbook_Pick_Spell(int16_t spell_idx)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    if (spell_idx <= 0) return sbp_Stay;
    if (spell_idx == human.casting_spell_idx) {
        if (Ask_Abort(spell_idx) == 0) return sbp_Stay;
        human.casting_spell_idx = 0;
        human.casting_cost_remaining = 0;
        human.casting_cost_original = 0;
        return sbp_Aborted;
    }
    if (human.casting_spell_idx != 0) {
        if (Ask_Abort(human.casting_spell_idx) == 0) return sbp_Stay;
        // What was paid of the aborted spell is lost; the cost left never stays below 0.
        human.casting_spell_idx = 0;
        human.casting_cost_remaining = 0;
        human.casting_cost_original = 0;
    }
    int16_t answer = 1;
    Questionable_Spell_Cast(spell_idx, &answer);
    return answer == 1 ? sbp_Cast : sbp_Stay;
}
