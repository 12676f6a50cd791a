#include "shell/Run_State.h"

#include <cstring>

#include "Input.h"
#include "STU_Wrappers.h"
#include "ai/AI_Continents.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/screens/CityList_Screen.h"
#include "magic/Alchemy.h"
#include "player/Report_Queues.h"
#include "turn/Next_Turn.h"
#include "turn/Random_Events.h"
#include "world/Move_Path_Cache.h"
#include "world/Unit_Death.h"
#include "world/World_Blocks.h"

namespace {

template <typename T> void Zero(T &object) { memset(&object, 0, sizeof object); }

}  // namespace

void Game_Reset_Run_State(void)
{
    // The world turns draw from a stream of their own, handed on from turn to turn and from one
    // game to the next; no saved game holds it.
    RNG_AI_Turn_Seed = RNG_AI_TURN_SEED_START;
    // The values read where the game reads what it never set come from a second generator, which
    // every such read steps: the computer wizards' reference squares, friendly squares, city slots
    // and planes, the sites weighed and the strategic battles.
    stack_garbage_state = STACK_GARBAGE_START;
    // The computer wizards' landmass types and gathering squares are not saved. A reevaluation
    // compares the types with the new game's map and keeps the squares of landmasses without a
    // city of the wizard, whose searches then start from the last game's squares.
    _ai_continents = {};
    // Turns without a random event count toward the chance of the next one.
    _event_delay_count = 0;
    // A resumed game frees only the first entries of the computer players' path cache; the rest
    // keep routes of the game before, which a lookup reaches once the first are taken again.
    if (_ai_move_path_table != nullptr) memset(_ai_move_path_table, 0, AI_MOVE_PATH_CACHE_SIZE);
    _ai_move_path_idx = -1;
    // Back on the main menu the units, items, cities and lairs are filled with 0xCC and every other
    // block keeps the last game, as do the blocks the new-game screens set for a game not begun.
    // A new game writes only the records it makes: its saved game would carry those bytes, the
    // current unit and the names and experience of the last game's fallen heroes.
    for (int id = 0; id < NUM_WORLD_BLOCKS; id++) {
        void *data = World_Block_Data((World_Block_Id)id);
        if (data != nullptr) memset(data, 0, World_Block_Area_Bytes(id));
    }
    // A city that could no longer build in the human's turn is announced after the next world
    // turn, whichever game that is, and its city screen opens then.
    g_bldg_msg_ctr = 0;
    Zero(MSG_Building_Complete);
    // The chancellor's report of the last world turn stays until the next one, and its pages take
    // the player's clicks.
    Zero(MSG_UnitKilled_Array);
    MSG_UnitKilled_Count = 0;
    Zero(MSG_CityGrowth_Array);
    MSG_CityGrowth_Count = 0;
    Zero(MSG_CityDeath_Array);
    MSG_CityDeath_Count = 0;
    Zero(MSG_BldLost_Array);
    MSG_BldLost_Count = 0;
    Zero(MSG_UEsLost_Array);
    MSG_UEsLost_Count = 0;
    Zero(MSG_CEsLost_Array);
    MSG_CEsLost_Count = 0;
    MSG_GEs_Lost = 0;
    Zero(MSG_CityLost_Names);
    MSG_CityLost_Count = 0;
    Zero(MSG_CityGained_Array);
    MSG_CityGained_Count = 0;
    Zero(msg_unit_lost);
    msg_unit_lost_ctr = 0;
    // Kept between openings of the alchemy box: the same clicks would convert the other way.
    m_alchemy_conversion_direction = ALCHEMY_FIRST_DIRECTION;
    // Kept between visits of the city list: the same clicks would pick other cities.
    m_citylist_first_item = 0;
    // A key looks for its field after the one the last key found, and a word's keys continue the
    // word begun: which field a key gives depends on the keys before.
    KD_prev_field_idx = 0;
    multi_hotkey_active_field = 0;
}
