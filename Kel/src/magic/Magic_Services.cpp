/*
 * Holds the table of screen callbacks and the fallbacks that stand in when a callback is not
 * installed. The inline wrappers of the header test the pointer for their callback, so the rules
 * can run without screens.
 */
#include "magic/Magic_Services.h"

#include <cstdio>

#include "LBX_Load.h"
#include "STU_Log.h"
#include "magic/Overland_Enchantment_List.h"
#include "world/ALLOC.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"

// Starts with all pointers null, which selects the fallbacks.
Magic_Services magic_services = {};
int16_t magic_research_fade = 0;

void Magic_Set_Services(const Magic_Services &services) { magic_services = services; }

// Columns wrap round the world and rows do not: wx 2 gives column -4, which becomes WORLD_WIDTH -
// 4, while wy 3 gives row -2, which is held at 0.
void Magic_Centred_Map_Window(int16_t wx, int16_t wy, int16_t *map_x, int16_t *map_y)
{
    constexpr int columns = 12, rows = 10;
    *map_x = (int16_t)(((wx - columns / 2) % WORLD_WIDTH + WORLD_WIDTH) % WORLD_WIDTH);
    const int top = wy - rows / 2;
    *map_y = (int16_t)(top < 0 ? 0 : top > WORLD_HEIGHT - rows ? WORLD_HEIGHT - rows : top);
}

int16_t Magic_First_Candidate_Slot(void)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    for (int16_t slot = 0; slot < 8; slot++) {
        if (human.research_spells[slot] != 0) return slot;
    }
    return -1;
}

int16_t Magic_First_Rival_Enchantment(int16_t caster_idx)
{
    for (int16_t entry = 0; entry < ovl_ench_cnt && entry < OVL_ENCH_LIST_MAX; entry++) {
        if (ovl_ench_list_players[entry] != caster_idx && ovl_ench_list_players[entry] != OVL_ENCH_NO_OWNER) {
            return entry;
        }
    }
    return -1;
}

void Magic_Log_Message_Record(int16_t record, const char *tail)
{
    char text[MESSAGE_RECORD_SIZE + 1] = {};
    // A negative record loads nothing, so just the tail is logged.
    if (record >= 0) LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, record, 1, MESSAGE_RECORD_SIZE);
    text[MESSAGE_RECORD_SIZE] = '\0';
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[MESSAGE] record %d: %s%s", record, text, tail != nullptr ? tail : "");
}
