// Setting up a wizard's overland spell in its record.
#include <cstdio>
#include <cstring>

#include "STU_Log.h"
#include "ai/AI_Data.h"
#include "heroes/Item_Making.h"
#include "heroes/Text_Lists.h"
#include "magic/Enchantment_Effects.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Casting.h"
#include "magic/Spell_Of_Mastery.h"
#include "player/Magic_Power.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Item_Record.h"
#include "world/Items.h"
#include "world/Player_Record.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

// A computer wizard isn't asked for a strength, so its variable-cost spells are set at three times
// the base: a cost of 50 becomes 150.
constexpr int COMPUTER_VARIABLE_COST_FACTOR = 3;
constexpr int16_t ENCHANT_ITEM_LIMIT = 1000;
constexpr int16_t CREATE_ARTIFACT_LIMIT = 30000;
// The record in which a computer wizard's item waits: 136 less the wizard.
constexpr int16_t COMPUTER_ITEM_SLOT_BASE = 136;
constexpr size_t FIZZLE_NAME_MAX = 20;

// The item spells: the human makes the item on the item screen, a computer wizard gets one made
// for its books; the cost left is the item's price (less the wizard's reduction), 0 drops the spell.
void Start_Item_Spell(int16_t player_idx, int16_t spell_idx)
{
    Player_Record &wizard = _players[player_idx];
    const int16_t kind = spell_idx == spl_Arcane_11 ? 2 : 1;
    const int16_t limit = spell_idx == spl_Arcane_11 ? CREATE_ARTIFACT_LIMIT : ENCHANT_ITEM_LIMIT;
    // Cleared first, so that each early return below leaves a cost of 0, which
    // Cast_Spell_Overland_Do takes as a dropped spell.
    wizard.casting_cost_remaining = 0;
    wizard.casting_cost_original = 0;
    if (_ITEMS == nullptr) return;
    if (Person_Plays(player_idx)) {
        // The item screen is given the kind counted from 0, so kinds 1 and 2 become 0 and 1.
        wizard.casting_cost_remaining = Magic_Item_Make(HUMAN_PLAYER_IDX, (int16_t)(kind - 1));
        wizard.casting_cost_original = _ITEMS[ITEM_BEING_MADE].cost;
        return;
    }
    const int16_t item = Make_Item(kind, wizard.spellranks, limit);
    if (item < 0 || item >= NUM_ITEMS) return;
    // Each computer wizard has one record of its own, so a new item overwrites the one waiting
    // there: wizard 2 uses 134.
    const int16_t slot = (int16_t)(COMPUTER_ITEM_SLOT_BASE - player_idx);
    const int32_t price = _ITEMS[item].cost;
    // The price and the copy must both be taken before Remove_Item gives up the source record.
    _ITEMS[slot] = _ITEMS[item];
    Remove_Item(item);
    wizard.casting_cost_original = Saturate_Nonnegative_I16(price);
    // A price of 500 with a reduction of 20 leaves 400 to pay, while the original cost stays 500.
    wizard.casting_cost_remaining =
        Saturate_Nonnegative_I16(price - price * Casting_Cost_Reduction(player_idx, spell_idx) / 100);
}

// Writes the owner's part of a sentence with its trailing space, so the caller's format puts none
// after it. An index outside the players reads as the human, and human_word must bring its own
// space. If the buffer is full, the space is left out and the text stays terminated.
void Name_With_Possessive(char *out, size_t size, int16_t player_idx, const char *human_word)
{
    if (player_idx == HUMAN_PLAYER_IDX || player_idx < 0 || player_idx >= NUM_PLAYERS) {
        snprintf(out, size, "%s", human_word);
        return;
    }
    snprintf(out, size, "%s", _players[player_idx].name);
    Possessive(out, size);
    const size_t length = strlen(out);
    if (length + 1 < size) {
        out[length] = ' ';
        out[length + 1] = '\0';
    }
}

}  // namespace

// Records the spell, lets one of three branches set its costs (a person's variable-cost spell, an
// item spell, or the rest), then tries to pay a person's spell in full at once. The branches may
// clear casting_spell_idx, so the later steps read it from the record and not from the parameter.
int16_t Cast_Spell_Overland_Do(int16_t player_idx, int16_t spell_idx, int16_t spellbook_slot)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return 0;
    }
    Player_Record &wizard = _players[player_idx];
    if (spell_idx <= 0 || spell_idx >= NUM_SPELLS || spell_data_table == nullptr) {
        wizard.casting_spell_idx = 0;
        wizard.casting_cost_original = 0;
        return 0;
    }
    wizard.casting_spell_idx = spell_idx;
    // The strength, the item and the casting at once are asked of a person; the computer's choice,
    // the human's too while the computer plays it, takes the computer's cost and waits for the turn.
    const bool person = Person_Plays(player_idx);
    // Casting uses up mana and skill alike, so the smaller one is the limit: 80 mana with 30 skill
    // left can pay 30.
    const int16_t payable = wizard.mana_reserve < wizard.Skill_Left ? wizard.mana_reserve : wizard.Skill_Left;
    const Spell_Data_Record &spell = spell_data_table[spell_idx];
    if (person && spell.type >= FIRST_VARIABLE_COST_TYPE) {
        // The plain cost is in place before the mana adder runs.
        wizard.casting_cost_remaining = Casting_Cost(HUMAN_PLAYER_IDX, spell_idx, 0);
        Magic_Mana_Adder(spell_idx, spellbook_slot);
    } else if (spell.type == st_Item_Creation) {
        if (spell_idx == spl_Arcane_7 || spell_idx == spl_Arcane_11) {
            Start_Item_Spell(player_idx, spell_idx);
        } else {
            // An item spell other than the two handled above gets no cost, and the next test drops
            // it.
            wizard.casting_cost_remaining = 0;
        }
        if (wizard.casting_cost_remaining == 0) {
            wizard.casting_cost_original = 0;
            wizard.casting_spell_idx = 0;
        }
    } else {
        // These two calls run when the spell is started, not when it has been paid for.
        if (spell_idx == spl_Spell_Of_Mastery) {
            Cast_Spell_Of_Mastery(player_idx);
            Change_Relations_For_Enchantments(player_idx, spl_Spell_Of_Mastery, 1);
        }
        // Kept in 32 bits so that tripling can't overflow before the result is saturated to 16
        // bits.
        int32_t original = spell.casting_cost;
        int32_t remaining = Casting_Cost(player_idx, spell_idx, 0);
        if (!person && spell.type >= FIRST_VARIABLE_COST_TYPE) {
            original *= COMPUTER_VARIABLE_COST_FACTOR;
            remaining *= COMPUTER_VARIABLE_COST_FACTOR;
        }
        wizard.casting_cost_original = Saturate_Nonnegative_I16(original);
        wizard.casting_cost_remaining = Saturate_Nonnegative_I16(remaining);
        // Keeps the original cost from being below what is left to pay: a table cost of 100 with a
        // casting cost of 150 records 150 for both.
        if (wizard.casting_cost_remaining > wizard.casting_cost_original) {
            wizard.casting_cost_original = wizard.casting_cost_remaining;
            STU_LOG(SEV_INFO, LC_GENERAL, "_players[player_idx].casting_cost_original: %d",
                    wizard.casting_cost_original);
        }
    }
    int16_t completed = 0;
    if (wizard.casting_spell_idx != 0 && person) {
        int16_t paid = payable < wizard.casting_cost_remaining ? payable : wizard.casting_cost_remaining;
        if (paid < 0) paid = 0;
        // All or nothing: with 30 payable, a cost of 30 is paid and cast now, but for a cost of 31
        // nothing is taken here.
        if (paid == wizard.casting_cost_remaining) {
            wizard.Skill_Left = (int16_t)(wizard.Skill_Left - paid);
            wizard.mana_reserve = (int16_t)(wizard.mana_reserve - paid);
            Magic_Dissolve_Main_Screen();
            Cast_Spell_Overland(player_idx);
            completed = 1;
        }
    }
    if (wizard.casting_spell_idx == 0) {
        wizard.casting_cost_original = 0;
    }
    // The index is read again because Cast_Spell_Overland may have run in between; testing it
    // above 0 first keeps a cleared spell out of the table lookup.
    if (person && wizard.casting_spell_idx > 0 && spell_data_table[wizard.casting_spell_idx].type < st_Item_Creation) {
        Magic_Dissolve_Main_Screen();
    }
    return completed;
}

// With the human as causer and "Suppress Magic" as cause, the text opens "Your Suppress Magic
// spell has caused". A null cause or an unknown spell leaves its place empty.
void Fizzle_Text(char *text, size_t size, int16_t victim_idx, int16_t causer_idx, int16_t spell_idx, const char *cause)
{
    char causer[32];
    char victim[32];
    char spell_name[FIZZLE_NAME_MAX + 1] = "";
    Name_With_Possessive(causer, sizeof causer, causer_idx, "Your ");
    Name_With_Possessive(victim, sizeof victim, victim_idx, "your ");
    if (spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS) {
        // The precision stops the read after 20 characters, even if the name has no terminator
        // within them.
        snprintf(spell_name, sizeof spell_name, "%.*s", (int)FIZZLE_NAME_MAX, spell_data_table[spell_idx].name);
    }
    snprintf(text, size, "%s%s spell has caused %s%s spell to fizzle.", causer, cause != nullptr ? cause : "", victim,
             spell_name);
}

void Fizzle_Notification(int16_t victim_idx, int16_t causer_idx, int16_t spell_idx, const char *cause)
{
    if (victim_idx != HUMAN_PLAYER_IDX && causer_idx != HUMAN_PLAYER_IDX) return;
    // Set before the scene is shown, and only for fizzles that involve the human.
    g_ai_recompute_needed = 1;
    char text[200];
    Fizzle_Text(text, sizeof text, victim_idx, causer_idx, spell_idx, cause);
    Magic_Fizzle_Scene(text);
}
