// Dispelling or binding a rival's global enchantment: the human's choice, and the attempt itself.
#include "magic/Global_Enchantment_Screen.h"

#include <cstdint>
#include <cstdio>

#include "STU_Log.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Casting.h"
#include "magic/Overland_Enchantment_List.h"
#include "random.h"
#include "world/Dispel_Rules.h"
#include "world/Player_Record.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {
// Factors on the mana put in: 50 mana gives a binding a strength of 1000 and a true disjunction
// 150. Another disjunction keeps its mana as its strength.
constexpr int32_t BINDING_STRENGTH_FACTOR = 20;
constexpr int32_t TRUE_DISJUNCTION_FACTOR = 3;

// The slot the listed enchantment holds, as the list was built; -1 for none.
int16_t Slot_Of_Enchantment(int16_t spell_idx)
{
    // Searches the slot-to-spell mapping backwards. The -1 for an unlisted spell needs no test by
    // the caller, since Global_Enchantment_Attempt refuses a negative slot.
    for (int16_t slot = 0; slot < NUM_OVERLAND_ENCHANTMENTS; slot++) {
        if (Overland_Enchantment_Spell_Index(slot) == spell_idx) return slot;
    }
    return -1;
}

}  // namespace

// Returns 0 both for arguments out of range and for a lost roll, and in either case no enchantment
// changes. The difficulty comes from the enchantment's own cost and realm and from the wizard who
// holds it, not from the caster.
int16_t Global_Enchantment_Attempt(int32_t strength, int16_t caster_idx, int16_t target_idx, int16_t slot, int16_t bind)
{
    if (target_idx < 0 || target_idx >= NUM_PLAYERS || caster_idx < 0 || caster_idx >= NUM_PLAYERS || slot < 0 ||
        slot >= NUM_OVERLAND_ENCHANTMENTS || spell_data_table == nullptr) {
        return 0;
    }
    const Spell_Data_Record &enchantment = spell_data_table[Overland_Enchantment_Spell_Index(slot)];
    int16_t difficulty = Calculate_Dispel_Difficulty(enchantment.casting_cost, target_idx, enchantment.magic_realm);
    if (!Dispel_Roll(strength, difficulty)) return 0;
    _players[target_idx].Globals[slot] = 0;
    // A slot holds its owner's index plus one, so that 0 can mean no enchantment: bound by player
    // 2 it becomes 3. Without bind the enchantment is simply gone.
    if (bind) _players[caster_idx].Globals[slot] = (uint8_t)(caster_idx + 1);
    return 1;
}

// The return value is 1 on every path, also when there is nothing to aim at, the choice is
// cancelled or the roll is lost. Success goes only to the log and the outcome scene.
int16_t Global_Enchantment_Screen(int16_t spell_idx, int16_t caster_idx)
{
    g_active_spell_idx = spell_idx;
    // Must come before the rival check and the choice, which both work on entries of this list.
    Build_Overland_Enchantment_List();
    const char *verb = spell_idx == spl_Spell_Binding ? "bind." : "disjunct.";
    if (Magic_First_Rival_Enchantment(caster_idx) < 0) {
        char text[64];
        snprintf(text, sizeof text, "There are no global spells to %s", verb);
        Magic_Warn(text);
        return 1;
    }
    int16_t entry = Magic_Pick_Global_Enchantment(spell_idx, caster_idx);
    // Ends the cast on a cancelled choice (-1), an entry outside the list, the caster's own
    // enchantment or an owner that is no player number, as the owner indexes _players in the
    // attempt.
    if (entry < 0 || entry >= ovl_ench_cnt || ovl_ench_list_players[entry] == caster_idx ||
        ovl_ench_list_players[entry] >= NUM_PLAYERS) {
        return 1;
    }
    int16_t target_idx = ovl_ench_list_players[entry];
    int16_t enchantment = ovl_ench_list_spells[entry];
    int16_t slot = Slot_Of_Enchantment(enchantment);
    int16_t bind = spell_idx == spl_Spell_Binding ? 1 : 0;
    // The strength is the mana put in, raised in the caster's record itself; the record's value
    // lasts only until the cast completes, which clears it.
    int16_t &strength = _players[caster_idx].casting_cost_original;
    if (bind) {
        // Multiplied in 32 bits and then limited to the field's range: 2000 mana would give 40000,
        // more than an int16_t can hold.
        strength = Saturate_Nonnegative_I16((int32_t)strength * BINDING_STRENGTH_FACTOR);
    } else if (spell_idx == spl_Disjunction_True) {
        strength = Saturate_Nonnegative_I16((int32_t)strength * TRUE_DISJUNCTION_FACTOR);
    }
    int16_t success = Global_Enchantment_Attempt(strength, caster_idx, target_idx, slot, bind);
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] %s of spell %d held by %d: %s", bind ? "binding" : "disjunction",
            (int)enchantment, (int)target_idx, success ? "success" : "failure");
    Magic_Global_Enchantment_Outcome(entry, spell_idx, success);
    return 1;
}
