#include "turn/Rules_Services.h"

#include "ai/AI_Mercenaries.h"
#include "cities/City_Records.h"
#include "cities/Outposts.h"
#include "combat/Combat_Entry.h"
#include "heroes/Lairs.h"
#include "turn/End_Of_Turn.h"
#include "world/World_Rule_Services.h"

namespace {

void Record_Winner(void) { magic_master_idx = Get_Winner(); }

}  // namespace

void Rules_Install_Services(void)
{
    World_Rule_Services services = {};
    services.square_has_lair = Square_Has_Lair;
    services.player_city_at_square = Player_City_At_Square;
    services.map_square_survey = Map_Square_Survey;
    services.create_outpost = Create_Outpost;
    services.accept_mercenaries = AI_Accept_Mercenaries;
    services.city_removed = City_Records_City_Removed;
    services.combat = Combat;
    services.lair_combat = Lair_Combat__WIP;
    services.record_winner = Record_Winner;
    World_Set_Rule_Services(services);
}
