/*
 * Flattens the players' global-enchantment bytes into one list of spells with their owners. The
 * two arrays run in parallel and ovl_ench_cnt tells how many leading entries are valid. The list
 * is a snapshot, so it must be rebuilt after a player's globals change.
 */
#include "magic/Overland_Enchantment_List.h"

#include "world/Player_Record.h"
#include "world/Spell_Ids.h"

int16_t ovl_ench_list_spells[OVL_ENCH_LIST_MAX];
uint8_t ovl_ench_list_players[OVL_ENCH_LIST_MAX];
int16_t ovl_ench_cnt = 0;

namespace {

// The spell that creates each global-enchantment slot.
// clang-format off
const int16_t Slot_Spells[NUM_OVERLAND_ENCHANTMENTS] = {
    spl_Eternal_Night,      spl_Evil_Omens,         spl_Zombie_Mastery,     spl_Sorcery_Uncommon_9,
    spl_Wind_Mastery,       spl_Suppress_Magic,     spl_Time_Stop,          spl_Natures_Awareness,
    spl_Natures_Wrath,      spl_Nature_Very_Rare_8, spl_Chaos_Surge,        spl_Chaos_Very_Rare_7,
    spl_Great_Wasting,      spl_Meteor_Storm,       spl_Armageddon,         spl_Tranquility,
    spl_Life_Force,         spl_Crusade,            spl_Life_Common_7,      spl_Holy_Arms,
    spl_Planar_Seal,        spl_Charm_Of_Life,      spl_Arcane_6,           spl_Awareness,
};
// clang-format on

}  // namespace

int16_t Overland_Enchantment_Spell_Index(int16_t slot)
{
    // Slot 0 gives spl_Eternal_Night; a slot outside the table gives 0.
    return slot >= 0 && slot < NUM_OVERLAND_ENCHANTMENTS ? Slot_Spells[slot] : 0;
}

void Build_Overland_Enchantment_List(void)
{
    // Clears the whole arrays, so no entry of a longer earlier list survives past the new count.
    for (int k = 0; k < OVL_ENCH_LIST_MAX; k++) {
        ovl_ench_list_spells[k] = 0;
        ovl_ench_list_players[k] = OVL_ENCH_NO_OWNER;
    }
    ovl_ench_cnt = 0;
    for (int player = 0; player < NUM_PLAYERS; player++) {
        for (int16_t slot = 0; slot < NUM_OVERLAND_ENCHANTMENTS; slot++) {
            // The arrays have room for every player holding every slot. Entries come out by
            // player, then slot, and an enchantment held by two players is listed twice.
            if (_players[player].Globals[slot] == 0 || ovl_ench_cnt >= OVL_ENCH_LIST_MAX) continue;
            ovl_ench_list_spells[ovl_ench_cnt] = Overland_Enchantment_Spell_Index(slot);
            ovl_ench_list_players[ovl_ench_cnt] = (uint8_t)player;
            ovl_ench_cnt++;
        }
    }
}
