/*
 * Decides which rival the human may aim at, carries out the spell on the two player records and
 * words the result. Target_Wizard_Apply and Target_Wizard_Caption both switch on the subtype read
 * by Subtype_Of, so a new subtype needs a case in each. Apply returns the number that Caption
 * takes as its amount.
 */
#include "magic/Target_Wizard.h"

#include <cstdio>
#include <cstring>

#include "heroes/Text_Lists.h"
#include "magic/Wizard_Spells.h"
#include "player/Magic_Power.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

int16_t Subtype_Of(int16_t spell_idx)
{
    // Failure is -1 because 0 is a real subtype: a missing table or a bad spell number must reach
    // the default cases, not act as a Spell Blast.
    if (spell_data_table == nullptr || spell_idx <= 0 || spell_idx >= NUM_SPELLS) return -1;
    return spell_data_table[spell_idx].Param_Bytes[0];
}

}  // namespace

int16_t Target_Wizard_Slot_Live(int16_t slot)
{
    if (slot < 0 || slot >= GEM_SLOTS) return 0;
    const int16_t wizard = (int16_t)(slot + 1);
    // With _num_players at 3, slots 0 and 1 (wizards 1 and 2) pass and slot 2 (wizard 3) stops
    // here.
    if (wizard >= _num_players) return 0;
    const bool fortress = _FORTRESSES != nullptr && _FORTRESSES[wizard].active == 1;
    return _players[HUMAN_PLAYER_IDX].Dipl_Contacted[wizard] == 1 && fortress ? 1 : 0;
}

int16_t Target_Wizard_Spell_Paid(int16_t target_idx)
{
    if (target_idx < 0 || target_idx >= NUM_PLAYERS) return 0;
    // The subtraction is done in 32 bits and clamped before narrowing: 500 original with 180
    // remaining gives 320, and a remaining cost above the original gives 0.
    const int32_t paid =
        (int32_t)_players[target_idx].casting_cost_original - _players[target_idx].casting_cost_remaining;
    return (int16_t)(paid < 0 ? 0 : paid > INT16_MAX ? INT16_MAX : paid);
}

int16_t Target_Wizard_Apply(int16_t spell_idx, int16_t target_idx)
{
    if (target_idx <= 0 || target_idx >= NUM_PLAYERS) return 0;
    switch (Subtype_Of(spell_idx)) {
    case wss_Spell_Blast: {
        Player_Record &human = _players[HUMAN_PLAYER_IDX];
        Player_Record &target = _players[target_idx];
        // The blast costs the human what the target has paid so far: 320 paid takes a reserve of
        // 500 down to 180. A reserve below that sum leaves both players unchanged.
        const int16_t paid = Target_Wizard_Spell_Paid(target_idx);
        if (human.mana_reserve < paid) return 0;
        human.mana_reserve = (int16_t)(human.mana_reserve - paid);
        // The Spell of Return is not cancelled; its remaining cost goes back to the full casting
        // cost, so the target starts paying again.
        if (target.casting_spell_idx == spl_Spell_Of_Return) {
            target.casting_cost_remaining = Casting_Cost(target_idx, spl_Spell_Of_Return, 0);
        } else {
            target.casting_spell_idx = 0;
            target.casting_cost_remaining = 0;
            target.casting_cost_original = 0;
        }
        return 0;
    }
    case wss_Cruel_Unminding: return Apply_Cruel_Unminding(target_idx);
    case wss_Drain_Power: return Apply_Drain_Power(target_idx);
    case wss_Subversion: Apply_Subversion(target_idx); return 0;
    default: return 0;
    }
}

void Target_Wizard_Caption(char *text, size_t size, int16_t spell_idx, int16_t target_idx, int16_t amount)
{
    const char *spell_name =
        spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS ? spell_data_table[spell_idx].name : "";
    if (target_idx <= 0 || target_idx >= NUM_PLAYERS) {
        snprintf(text, size, "Choose target for a %s spell", spell_name);
        return;
    }
    const char *name = _players[target_idx].name;
    switch (Subtype_Of(spell_idx)) {
    case wss_Spell_Blast: snprintf(text, size, "%s has been spell blasted", name); break;
    case wss_Cruel_Unminding: snprintf(text, size, "%s loses %d points of casting ability", name, (int)amount); break;
    case wss_Drain_Power: snprintf(text, size, "%s loses %d points of mana", name, (int)amount); break;
    case wss_Subversion: {
        // Possessive edits its buffer in place, so it gets a copy and the player's record keeps
        // its name.
        char owner[32];
        snprintf(owner, sizeof owner, "%s", name);
        Possessive(owner, sizeof owner);
        snprintf(text, size, "%s  relations have been subverted", owner);
        break;
    }
    default: snprintf(text, size, "%s", name); break;
    }
}
