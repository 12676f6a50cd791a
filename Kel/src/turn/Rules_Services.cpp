/*
 * Fills one table of function pointers with the rules of the cities, combat, magic, heroes and
 * players, then hands it to the world layer in a single call. Lower rules can so reach higher ones
 * without including them. Two small adapters stand in where no existing function has the wanted
 * shape.
 */
#include "turn/Rules_Services.h"

#include "ai/AI_Mercenaries.h"
#include "cities/City_Records.h"
#include "cities/Outposts.h"
#include "combat/Combat_Entry.h"
#include "heroes/Lairs.h"
#include "magic/Overland_Casting.h"
#include "magic/Spell_Learning.h"
#include "magic/Spell_Research.h"
#include "magic/Spell_Rewards.h"
#include "magic/Spellbook_Pages.h"
#include "player/Winner.h"
#include "turn/Wizard_Conquest.h"
#include "world/Rule_Services.h"

namespace {

void Record_Winner(void) { magic_master_idx = Get_Winner(); }

// Fixes the third argument at 0, as the table's entry takes only a wizard and a spell.
int16_t Start_Overland_Cast(int16_t player_idx, int16_t spell_idx)
{
    return Cast_Spell_Overland_Do(player_idx, spell_idx, 0);
}

}  // namespace

void Rules_Install_Services(void)
{
    // Starts all null, so an entry not assigned below is handed on as null, not as garbage.
    Rule_Services services = {};
    services.player_city_at_square = Player_City_At_Square;
    services.map_square_survey = Map_Square_Survey;
    services.create_outpost = Create_Outpost;
    services.accept_mercenaries = AI_Accept_Mercenaries;
    services.city_removed = City_Records_City_Removed;
    services.combat = Combat;
    services.lair_combat = Lair_Combat__WIP;
    services.record_winner = Record_Winner;
    services.wizard_conquest = Resolve_Wizard_Conquest;
    services.lair_battle = Lair_Combat_Do;
    services.lair_spell_reward = WIZ_RollSpellReward;
    services.add_spell_rank = WIZ_AddSpellRank__WIP;
    services.learn_spell = Player_Gets_Spell;
    services.research_check = Check_Research_Spell_Is_Known;
    services.combat_spellbook = Combat_Spellbook_Build;
    services.cast_overland = Cast_Spell_Overland;
    services.start_overland_cast = Start_Overland_Cast;
    Rules_Set_Services(services);
}
