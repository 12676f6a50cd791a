/*
 * Fills battle unit slots, places each side on its starting cells, picks whose turn comes next and
 * decides on computer retreat. Deploy_Battle_Units first lets the water check hold units back,
 * then orders the side with melee in front and deals out cells from that order. Units summoned
 * during battle skip this and go through Combat_Place_Summoned_Unit, which finds a slot and hands
 * it to Prepare_Battle_Unit. The functions share battle_units and its count, and a unit's Status
 * decides whether it holds a figure set or can take a turn.
 */
#include "combat/Combat_Deploy.h"

#include <cstdlib>
#include <cstring>

#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_AI_Measures.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Unit_Type_Record.h"

namespace {

// The columns of each side; rows in each column 12, 11, 13, 10.
constexpr int16_t ATTACKER_COLUMNS[3] = {14, 15, 16};
constexpr int16_t DEFENDER_COLUMNS[3] = {8, 7, 6};
constexpr int16_t SLOT_ROWS[4] = {12, 11, 13, 10};

// A figure set for the type: a free one, else one already holding the same type, else -1.
int16_t Figure_Set_For(int16_t unit_type, int16_t self)
{
    // Sharing starts only when every set is in use; a type that is already on the field still gets
    // its own set while one is free.
    const int16_t set = Battle_Unit_Pict_Open();
    if (set >= 0) {
        return set;
    }
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &other = battle_units[i];
        if (i != self && other.Status == bus_Fighting && other.Figure_Set >= 0 && other.unit_idx >= 0 &&
            other.unit_idx < _units && _UNITS[other.unit_idx].type == unit_type) {
            return other.Figure_Set;
        }
    }
    return -1;
}

}  // namespace

// Turns a slot into a fighting unit standing at x, y. The slot and unit_idx must be valid, as both
// index their tables unchecked. Owner and position are written after the load, so the caller's
// values stand over whatever the load put there.
Battle_Unit_Record *Prepare_Battle_Unit(int16_t slot, int16_t owner, int16_t unit_idx, int16_t x, int16_t y)
{
    Battle_Unit_Record *bu = &battle_units[slot];
    bu->Status = bus_Destroyed;  // the slot does not hold a figure set while it is filled
    bu->Figure_Set = -1;
    Load_Battle_Unit(unit_idx, bu);
    const int16_t type = _UNITS[unit_idx].type;
    bu->Status = bus_Fighting;
    const int16_t set = Figure_Set_For(type, slot);
    bu->Figure_Set = set;
    // With no set to be had the unit still fights with Figure_Set -1, and nothing is loaded.
    if (set >= 0 && combat_services.figure_load) combat_services.figure_load(type, set);
    bu->owner_idx = (int8_t)owner;
    bu->Grid_X = x;
    bu->Grid_Y = y;
    bu->Target_X = x;
    bu->Target_Y = y;
    bu->Move_Step = 0;
    bu->Blood_Figures = 0;
    bu->Outline_Colour = 0;
    bu->Moving = 0;
    bu->Action = 0;
    return bu;
}

// Gives the lowest set no fighting unit holds, or -1. Since only fighting units count, a unit that
// falls or leaves frees its set at once, with no separate release.
int16_t Battle_Unit_Pict_Open(void)
{
    bool used[NUM_FIGURE_SETS] = {};
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status == bus_Fighting && bu.Figure_Set >= 0 && bu.Figure_Set < NUM_FIGURE_SETS) {
            used[bu.Figure_Set] = true;
        }
    }
    for (int s = 0; s < NUM_FIGURE_SETS; s++) {
        if (!used[s]) return (int16_t)s;
    }
    return -1;
}

// Holds back the player's units that can neither fly, swim nor carry others when the battle is on
// a sailable square, and returns how many. One windwalker or floating island on the side lifts the
// rule for all of them, so the whole side is searched before any Status changes.
int16_t Undeployable_Battle_Units_On_Water(int16_t player)
{
    if (!Square_Is_Sailable(_combat_wx, _combat_wy, _combat_wp)) {
        return 0;
    }
    const int16_t island = spell_data_table ? spell_data_table[spl_Floating_Island].Param_Words[0] : (int16_t)-1;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.owner_idx != player) {
            continue;
        }
        if (bu.Abilities & UA_WINDWALKING) {
            return 0;
        }
        if (bu.unit_idx >= 0 && bu.unit_idx < _units &&
            ((_UNITS[bu.unit_idx].enchantments & UE_WINDWALKING) || _UNITS[bu.unit_idx].type == island)) {
            return 0;
        }
    }
    int16_t count = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.owner_idx == player && bu.Transport == 0 && !(bu.Move_Flags & (MV_FLYING | MV_SWIMMING))) {
            bu.Status = bus_Not_Deployed;
            count++;
        }
    }
    return count;
}

void Deploy_Battle_Units(int16_t player)
{
    Undeployable_Battle_Units_On_Water(player);
    const bool attacker = player == _combat_attacker_player;
    int16_t melee[MAX_BATTLE_UNITS];
    int16_t ranged[MAX_BATTLE_UNITS];
    int melee_count = 0;
    int ranged_count = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        if (battle_units[i].owner_idx != player) {
            continue;
        }
        if (Battle_Unit_Has_Ranged_Attack(&battle_units[i])) {
            ranged[ranged_count++] = (int16_t)i;
        } else {
            melee[melee_count++] = (int16_t)i;
        }
    }
    // Too many shooters would leave the front thin, so the best melee fighters among them move
    // over until the front has four. With 7 ranged and 2 melee units, up to 3 may move, but the
    // front is full after 2, leaving 4 and 5.
    if (ranged_count > 5) {
        const int moves = ranged_count - 4;
        for (int m = 0; m < moves && melee_count < 4; m++) {
            int best = 0;
            for (int k = 1; k < ranged_count; k++) {
                if (battle_units[ranged[k]].Melee > battle_units[ranged[best]].Melee) best = k;
            }
            melee[melee_count++] = ranged[best];
            // Closing the gap keeps the remaining shooters in slot order.
            for (int k = best; k < ranged_count - 1; k++) ranged[k] = ranged[k + 1];
            ranged_count--;
        }
    }
    int16_t order[MAX_BATTLE_UNITS];
    int total = 0;
    for (int k = 0; k < melee_count; k++) order[total++] = melee[k];
    for (int k = 0; k < ranged_count; k++) order[total++] = ranged[k];
    int slot = 0;
    for (int k = 0; k < total; k++) {
        Battle_Unit_Record &bu = battle_units[order[k]];
        if (!attacker) {
            // Behind walls the defender leaves out slots 2 and 3, which are cells (8, 13) and (8,
            // 10), and goes on at (7, 12).
            if (battlefield->walls == 1 && (slot == 2 || slot == 3)) slot = 4;
            // Slot 9 is cell (6, 11), used only when the centre is a city.
            if (slot == 9 && battlefield->centre_code != ccc_City) slot = 10;
        }
        // Tested after the skips, since they can push the slot past the end. Three columns of four
        // rows give 12 cells, and a higher slot would read beyond the column arrays.
        if (slot >= BATTLE_SIDE_SLOTS) {
            bu.Status = bus_Not_Deployed;
            continue;
        }
        bu.Grid_X = (attacker ? ATTACKER_COLUMNS : DEFENDER_COLUMNS)[slot / 4];
        bu.Grid_Y = SLOT_ROWS[slot % 4];
        slot++;
    }
    for (int k = 0; k < total; k++) {
        Battle_Unit_Record &bu = battle_units[order[k]];
        // Each unit faces the enemy, one cell ahead: an attacker at column 14 looks to 13, a
        // defender at 8 looks to 9.
        bu.Target_X = (int16_t)(bu.Grid_X + (attacker ? -1 : 1));
        bu.Target_Y = bu.Grid_Y;
    }
}

// Clears the combat tables, the enchantments and the three bonuses of each side, so that nothing
// carries over from an earlier battle.
void Strategic_Combat_Allocate(void)
{
    Combat_Tables_Reset();
    memset(combat_enchantments, 0, sizeof combat_enchantments);
    for (int p = 0; p < NUM_BATTLEFIELD_PLAYERS; p++) {
        _battlefield_holybonus[p] = _battlefield_resistall[p] = _battlefield_leadership[p] = 0;
    }
}

// Makes the player's nearest unit with moves left the active one and returns 0, or returns 1 with
// the active unit unchanged when none is left. Units told to wait come up only after all others.
// Ties go to the lower index, as they do when there is no active unit and every distance is 0.
int16_t Next_Battle_Unit_Nearest_Available(int16_t player)
{
    const Battle_Unit_Record *active = (_active_battle_unit >= 0 && _active_battle_unit < MAX_BATTLE_UNITS)
                                           ? &battle_units[_active_battle_unit]
                                           : nullptr;
    int nearest_waiting = -1;
    int nearest_other = -1;
    int waiting_distance = 0;
    int other_distance = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // The signed read makes a byte above 127 count as negative, thus as no moves left.
        if (bu.owner_idx != player || bu.Status != bus_Fighting || (int8_t)bu.Move_Halves <= 0) {
            continue;
        }
        int distance = 0;
        if (active) {
            const int dx = abs(bu.Grid_X - active->Grid_X);
            const int dy = abs(bu.Grid_Y - active->Grid_Y);
            distance = dx > dy ? dx : dy;
        }
        if (bu.Action == BUA_WAITING) {
            if (nearest_waiting < 0 || distance < waiting_distance) nearest_waiting = i, waiting_distance = distance;
        } else if (nearest_other < 0 || distance < other_distance) {
            nearest_other = i, other_distance = distance;
        }
    }
    if (nearest_other >= 0) {
        Switch_Active_Battle_Unit((int16_t)nearest_other);
        return 0;
    }
    if (nearest_waiting >= 0) {
        Switch_Active_Battle_Unit((int16_t)nearest_waiting);
        // Once a waiting unit is taken, the wait ends for every unit on both sides, so the rest
        // compete by distance alone next time.
        for (int i = 0; i < _combat_total_unit_count; i++) {
            if (battle_units[i].Action == BUA_WAITING) battle_units[i].Action = 0;
        }
        return 0;
    }
    return 1;
}

// Returns 1 when a computer side in mode 0 should withdraw: it has a hero to save, or nothing but
// units that build or found outposts. Units held back from deployment count too. A side with no
// such units left also gets 1, because nothing clears all_build.
int16_t AI_Retreat_Check(int16_t player)
{
    if (AI_Player_Mode(player) != 0) {
        return 0;
    }
    bool all_build = true;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.owner_idx != player || (bu.Status != bus_Fighting && bu.Status != bus_Not_Deployed)) {
            continue;
        }
        if (bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].Hero_Slot >= 0) {
            return 1;
        }
        if (!(bu.Abilities & UA_CREATEOUTPOST) && bu.Construction <= 0) {
            all_build = false;
        }
    }
    return all_build ? 1 : 0;
}

// Returns the slot taken, or -1 with nothing changed when there is no room. New slots are added at
// the end until the array is full; after that a slot is reused only if its unit is no longer
// fighting and its plane is COMBAT_GONE_PLANE, so units that merely stopped fighting keep their
// records.
int16_t Combat_Place_Summoned_Unit(int16_t owner, int16_t unit_idx, int16_t x, int16_t y)
{
    int16_t slot = -1;
    if (_combat_total_unit_count < MAX_BATTLE_UNITS) {
        slot = _combat_total_unit_count++;
    } else {
        for (int i = 0; i < MAX_BATTLE_UNITS; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (bu.Status != bus_Fighting && bu.unit_idx >= 0 && bu.unit_idx < _units &&
                _UNITS[bu.unit_idx].wp == (uint8_t)COMBAT_GONE_PLANE) {
                slot = (int16_t)i;
                break;
            }
        }
    }
    if (slot >= 0) {
        Prepare_Battle_Unit(slot, owner, unit_idx, x, y);
    }
    return slot;
}
