/*
 * Keeps the turn's city messages packed at the front of a fixed array, with g_bldg_msg_ctr as
 * their number.
 */
#include "cities/Building_Complete_Messages.h"

Msg_Building_Complete MSG_Building_Complete[MSG_BUILDING_COMPLETE_MAX];
int8_t g_bldg_msg_ctr = 0;

void City_Drop_Building_Complete_Messages(int16_t city_idx)
{
    int count = g_bldg_msg_ctr;
    if (count > MSG_BUILDING_COMPLETE_MAX) {
        count = MSG_BUILDING_COMPLETE_MAX;
    }
    int kept = 0;
    for (int i = 0; i < count; i++) {
        if (MSG_Building_Complete[i].city_idx != city_idx) MSG_Building_Complete[kept++] = MSG_Building_Complete[i];
    }
    // A negative counter is left as it stands.
    if (count >= 0) {
        g_bldg_msg_ctr = (int8_t)kept;
    }
}

void City_Delete_Building_Complete_Messages(int16_t city_idx)
{
    // Dropping comes first: lowering first would turn city_idx + 1 into city_idx and lose its
    // messages.
    City_Drop_Building_Complete_Messages(city_idx);
    for (int i = 0; i < g_bldg_msg_ctr; i++) {
        if (MSG_Building_Complete[i].city_idx > city_idx) MSG_Building_Complete[i].city_idx--;
    }
}
