/*
 * Turns the state of the map into orders for one computer wizard by writing status codes and
 * destinations into its unit records. Plane by plane and landmass by landmass, the driver rebuilds
 * a table of the wizard's stacks, then runs a fixed chain of steps over it. An order setter
 * empties the slot of the unit it commits, so steps further down the chain find -1 there and leave
 * that unit alone. The table, its counters and the cp_landmass pointers are shared state that
 * describes only the landmass in hand, so a step makes sense only after the table was built for
 * it.
 */
#include "ai/AI_Stack_Orders.h"

#include <algorithm>
#include <cstring>

#include "EMM.h"
#include "Geometry.h"
#include "STU_Wrappers.h"
#include "ai/AI_Army_Planning.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Data.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Unit_Type_Record.h"

int16_t _ai_own_stack_count;
// Units standing on the landmass's gathering square, counted while the stack table is built.
int16_t cp_staged_unit_count;
// Units of the landmass under a committed order whose destination is the gathering square; they
// hold a slot in the table but are not there yet.
int16_t cp_enroute_unit_count;
int16_t _ai_ferry_count;
int16_t _ai_expedition_size_threshold;
// These three point into _ai_continents, so a write through them, such as marking a landmass
// ait_No_Target, changes the stored landmass data.
uint8_t *cp_landmass_wx_array;
uint8_t *cp_landmass_wy_array;
uint8_t *cp_landmass_type_array;

// The player's units on one plane in table order, taken once for the landmass steps of the plane:
// those steps only give orders, so no unit changes owner or plane meanwhile, and one walk of the
// unit table serves every landmass. A unit added since shows in the table's length.
static int16_t m_plane_units[UNIT_TABLE_CAPACITY];
static int16_t m_plane_unit_count = -1;  // -1: no list, the table is walked
static int16_t m_plane_units_table_length = 0;
static int16_t m_plane_units_player = -1;
static int16_t m_plane_units_wp = -1;

// Keeps the player, the plane and the table length beside the list as its key.
// AI_Stacks_Init_Build_Target_Order compares all three before it relies on the list. Units with
// coordinates off the map are listed too and are dropped there.
static void List_Plane_Units(int16_t player_idx, int16_t wp)
{
    m_plane_unit_count = 0;
    m_plane_units_table_length = _units;
    m_plane_units_player = player_idx;
    m_plane_units_wp = wp;
    for (int16_t unit_idx = 0; unit_idx < _units && unit_idx < UNIT_TABLE_CAPACITY; unit_idx++) {
        const Unit_Record &unit = _UNITS[unit_idx];
        if (unit.owner_idx == player_idx && unit.wp == wp) m_plane_units[m_plane_unit_count++] = unit_idx;
    }
}

// Gives 0 when no type array is set or the index is out of range, so the driver can test the
// result without checks of its own.
static int16_t Landmass_Type(int16_t landmass_idx)
{
    return (cp_landmass_type_array != nullptr && landmass_idx >= 0 && landmass_idx < AI_CONT_LANDMASSES)
               ? cp_landmass_type_array[landmass_idx]
               : (int16_t)0;
}

void AI_Set_Unit_Orders(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= AI_CONT_WIZARDS) return;
    if (CONTXXX_Map() == nullptr) return;
    _ai_ferry_count = 0;
    // Grows by one every 30 turns: turn 0 gives 2, turn 100 gives 5, and from turn 210 the value
    // stays at 9.
    _ai_expedition_size_threshold = (int16_t)(_turn / 30 + 2);
    if (_ai_expedition_size_threshold > 9) _ai_expedition_size_threshold = 9;
    AI_Disband_To_Balance_Budget(player_idx);
    AI_Shift_Off_Home_Plane(player_idx);
    AI_Move_Out_Boats();
    // The plane is one the game never set: no city stands on it, so nothing is found.
    AI_Find_Opportunity_City_Target(Stack_Garbage_Range(2, 32767), player_idx);
    for (int16_t wp = 0; wp < NUM_PLANES; wp++) {
        // The steps below take the gathering squares and types from these pointers, so they must
        // be set before the first landmass of the plane.
        cp_landmass_wx_array = _ai_continents.wx[wp][player_idx];
        cp_landmass_wy_array = _ai_continents.wy[wp][player_idx];
        cp_landmass_type_array = _ai_continents.type[wp][player_idx];
        List_Plane_Units(player_idx, wp);
        // Landmass 0 gets no pass in this loop; numbering of the landmasses handled here starts at
        // 1.
        for (int16_t j = 1; j < AI_CONT_LANDMASSES; j++) {
            AI_Stacks_Init_Build_Target_Order(player_idx, j, wp);
            AI_Stacks_Move_Out_NonMilitary_Garrisoned(wp);
            AI_Survey_Expedition_Forces();
            AI_Stacks_Do_Meld(player_idx);
            AI_Stacks_Do_Settle(player_idx, j);
            AI_Stacks_Do_Purify(j, wp);
            AI_Stacks_Do_RoadBuild(j);
            AI_Build_Target_List(player_idx, j, wp);
            AI_Stacks_Roamers_Target_Or_Deploy(j, wp, player_idx);
            // The type is read again before each test because the steps in between can change it:
            // AI_Build_Target_List, for one, sets ait_No_Target when it finds nothing to attack.
            int16_t type = Landmass_Type(j);
            if (type == ait_Held || type >= ait_No_Own_City) AI_Stacks_Order_To_War_Landmass(player_idx, wp);
            type = Landmass_Type(j);
            if (type == ait_Held || type >= ait_Expedition) AI_Stacks_Relocate_Roamers(j, wp, player_idx);
            AI_Stacks_Stage_Expedition_Forces(j, wp, player_idx);
            type = Landmass_Type(j);
            if (type == ait_Held || type == ait_Contested || type >= ait_Expedition) {
                AI_Stacks_Garrison_Sites(player_idx, wp, j);
            }
        }
        // Drops the list, so a table built after this point walks the whole unit table instead of
        // relying on a list taken before the landmass steps.
        m_plane_unit_count = -1;
        AI_Stacks_Wartime_Ocean_Movement_And_Cleanup(player_idx, wp);
        AI_Stacks_Ocean_Landmass_Orders(player_idx, wp);
    }
    EMMDATAH_Map();
}

// Works in two passes. The first groups the player's units on this landmass by square, one row per
// square, and counts those at or bound for the gathering square. The second settles the roaming
// rows: a stack already on the attack is aimed anew or released, and a lone unit becomes free.
void AI_Stacks_Init_Build_Target_Order(int16_t player_idx, int16_t landmass_idx, int16_t wp)
{
    AI_Continent_Block *block = CONTXXX_Map();
    if (block == nullptr) return;
    _ai_own_stack_count = 0;
    cp_staged_unit_count = 0;
    cp_enroute_unit_count = 0;
    // Called for every landmass of every plane: the table is cleared whole, a fill per column.
    std::fill_n(block->own_stack_wx, AI_STACK_TABLE_MAX, (int16_t)255);
    std::fill_n(block->own_stack_wy, AI_STACK_TABLE_MAX, (int16_t)255);
    std::fill_n(block->own_stack_wp, AI_STACK_TABLE_MAX, (int16_t)255);
    std::fill_n(block->own_stack_type, AI_STACK_TABLE_MAX, (int16_t)aist_Free);
    std::memset(block->own_stack_unit_count, 0, sizeof block->own_stack_unit_count);
    std::memset(block->own_stack_unit_list, 0xFF, sizeof block->own_stack_unit_list);  // every entry -1
    const int16_t landmass_ok = landmass_idx >= 0 && landmass_idx < AI_CONT_LANDMASSES;
    // Without a gathering square both coordinates are -1, which no unit on the map matches, so
    // both counters stay at 0.
    const int16_t gather_x = (landmass_ok && cp_landmass_wx_array) ? cp_landmass_wx_array[landmass_idx] : (int16_t)-1;
    const int16_t gather_y = (landmass_ok && cp_landmass_wy_array) ? cp_landmass_wy_array[landmass_idx] : (int16_t)-1;
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    // The list stands in for the unit table only if it was taken for this player and plane and the
    // table has not changed length since. The owner and plane are still tested per unit below,
    // which the full walk needs.
    const int16_t listed = m_plane_unit_count >= 0 && m_plane_units_table_length == _units &&
                           m_plane_units_player == player_idx && m_plane_units_wp == wp;
    const int16_t end = listed ? m_plane_unit_count : _units;
    // The walk ends as soon as the table is full, which keeps the next new row index inside the
    // block.
    for (int16_t n = 0; n < end && _ai_own_stack_count < AI_STACK_TABLE_MAX; n++) {
        const int16_t unit_idx = listed ? m_plane_units[n] : n;
        const Unit_Record &unit = _UNITS[unit_idx];
        if (unit.owner_idx != player_idx || unit.wp != wp) continue;
        if (unit.wx >= WORLD_WIDTH || unit.wy >= WORLD_HEIGHT) continue;
        // Counted ahead of the landmass test and the slot limit, so a unit on the gathering square
        // counts even if it gets no slot.
        if (unit.wx == gather_x && unit.wy == gather_y) cp_staged_unit_count++;
        if (_landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)] != landmass_idx) continue;
        int16_t k = -1;
        // A square has at most one row, so running on after a match cannot change the result.
        for (int16_t i = 0; i < _ai_own_stack_count; i++) {
            if (block->own_stack_wx[i] == unit.wx && block->own_stack_wy[i] == unit.wy &&
                block->own_stack_wp[i] == wp) {
                k = i;
            }
        }
        if (k == -1) {
            k = _ai_own_stack_count++;
            block->own_stack_wx[k] = unit.wx;
            block->own_stack_wy[k] = unit.wy;
            block->own_stack_wp[k] = wp;
            block->own_stack_unit_count[k] = 0;
            // An evaluation word of 0 means nothing is marked on the square, which makes the stack
            // a roaming one. With any bit set it holds a site, or the fortress if the player's own
            // stands there.
            if (AI_Evaluation_Value(unit.wx, unit.wy, wp) == 0) {
                block->own_stack_type[k] = aist_Roaming;
            } else if (fortress.wx == unit.wx && fortress.wy == unit.wy && fortress.wp == wp) {
                block->own_stack_type[k] = aist_Fortress;
            } else {
                block->own_stack_type[k] = aist_Site;
            }
        }
        const int16_t slot = block->own_stack_unit_count[k];
        // Units beyond AI_STACK_UNITS_MAX on one square get no slot and are not counted as on
        // their way.
        if (slot >= AI_STACK_UNITS_MAX) continue;
        // us_MoveToAttack is left out on purpose of this test: such units keep their index in the
        // list so that the second pass can give them a new target.
        const int16_t committed = unit.Status == us_GOTO || unit.Status == us_Purify || unit.Status == us_BuildRoad;
        if (committed && unit.dst_wx == gather_x && unit.dst_wy == gather_y) cp_enroute_unit_count++;
        // A committed unit takes up a slot as -1, so it adds to the size of the stack but cannot
        // be given another order. Units 12, 13 and 15 with 13 on us_GOTO are stored as 12, -1, 15
        // with a count of 3.
        block->own_stack_unit_list[k][slot] = committed ? (int16_t)-1 : unit_idx;
        block->own_stack_unit_count[k]++;
    }
    for (int16_t k = 0; k < _ai_own_stack_count; k++) {
        if (block->own_stack_type[k] != aist_Roaming) continue;
        const int16_t first = block->own_stack_unit_list[k][0];
        // The first slot speaks for the whole stack. If it is -1, the attack branch is passed over
        // and only the size test below applies.
        if (first >= 0 && _UNITS[first].Status == us_MoveToAttack) {
            int16_t x = 0, y = 0;
            const int16_t count = block->own_stack_unit_count[k] < AI_STACK_UNITS_MAX ? block->own_stack_unit_count[k]
                                                                                      : (int16_t)AI_STACK_UNITS_MAX;
            // The old target may have moved or died, so the nearest hostile stack is looked up
            // afresh. The setter empties each slot it uses, which leaves the row in place but with
            // no unit left to order.
            if (AI_Stacks_Target_Nearest_Hostile_Stack(k, landmass_idx, &x, &y, wp)) {
                for (int16_t s = 0; s < count; s++) {
                    AI_Stacks_Order_Attack_Target_Or_Goto_Destination(block->own_stack_unit_list[k][s], x, y, k, s);
                }
            } else {
                // With no hostile stack left on the landmass the units return to us_Ready and the
                // stack becomes free for the steps that follow.
                for (int16_t s = 0; s < count; s++) {
                    const int16_t unit_idx = block->own_stack_unit_list[k][s];
                    if (unit_idx >= 0 && unit_idx < _units) _UNITS[unit_idx].Status = us_Ready;
                }
                block->own_stack_type[k] = aist_Free;
            }
        } else if (block->own_stack_unit_count[k] < 2) {
            block->own_stack_type[k] = aist_Free;
        }
    }
}

// Follows the landmass's linked list of squares and keeps the smallest distance. The outputs are
// written only on a hit, so the caller's values survive a result of 0. Of two squares equally far
// away, the one earlier in the list wins.
int16_t AI_Stacks_Target_Nearest_Hostile_Stack(int16_t stack_idx, int16_t landmass_idx, int16_t *wx, int16_t *wy,
                                               int16_t wp)
{
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr || stack_idx < 0 || stack_idx >= AI_STACK_TABLE_MAX || landmass_idx < 0 ||
        landmass_idx >= AI_CONT_LANDMASSES || wp < 0 || wp >= NUM_PLANES) {
        return 0;
    }
    const AI_Square_List &land = block->land[wp];
    const int16_t sx = block->own_stack_wx[stack_idx];
    const int16_t sy = block->own_stack_wy[stack_idx];
    int16_t best = 1000;
    // The step count bounds the walk at the list's capacity, so a chain that loops back on itself
    // still ends.
    for (int16_t n = land.heads[landmass_idx], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
         n = land.next[n], ++steps) {
        const uint16_t word = AI_Evaluation_Value(land.wx[n], land.wy[n], wp);
        // Squares without strength, with a friendly unit or with a site are passed over, which
        // leaves hostile units in the open.
        if ((word & AI_EVAL_STRENGTH_MASK) == 0 || (word & (AI_EVAL_FRIENDLY_UNIT | AI_EVAL_SITE)) != 0) continue;
        const int16_t d = Delta_XY_With_Wrap(sx, sy, land.wx[n], land.wy[n], WORLD_WIDTH);
        if (d < best) {
            best = d;
            *wx = land.wx[n];
            *wy = land.wy[n];
        }
    }
    return best < 1000;
}

// The bound is fixed and does not follow _units. Since -1 fails it, callers can pass an emptied or
// committed slot straight to a setter and nothing happens.
static int16_t Unit_Ok(int16_t unit_idx) { return unit_idx >= 0 && unit_idx <= 999; }

static void Empty_Slot(int16_t stack_idx, int16_t slot)
{
    AI_Continent_Block *block = AI_Continent_Data();
    if (block != nullptr && stack_idx >= 0 && stack_idx < AI_STACK_TABLE_MAX && slot >= 0 &&
        slot < AI_STACK_UNITS_MAX) {
        block->own_stack_unit_list[stack_idx][slot] = -1;
    }
}

void AI_Stacks_Order_Attack_Target_Or_Goto_Destination(int16_t unit_idx, int16_t wx, int16_t wy, int16_t stack_idx,
                                                       int16_t slot)
{
    if (!Unit_Ok(unit_idx)) return;
    Unit_Record &unit = _UNITS[unit_idx];
    const uint16_t word = AI_Evaluation_Value(wx, wy, unit.wp);
    // Only a force in the open gets us_MoveToAttack; a site gets us_GOTO even when it is defended.
    // The choice matters for the next table: us_GOTO counts as committed and is left to run, while
    // us_MoveToAttack is aimed again.
    unit.Status = ((word & AI_EVAL_SITE) == 0 && (word & AI_EVAL_STRENGTH_MASK) != 0) ? us_MoveToAttack : us_GOTO;
    unit.dst_wx = (uint8_t)wx;
    unit.dst_wy = (uint8_t)wy;
    Empty_Slot(stack_idx, slot);
}

void AI_Stacks_Order_RoadBuild(int16_t unit_idx, int16_t wx, int16_t wy, int16_t stack_idx, int16_t slot)
{
    if (!Unit_Ok(unit_idx)) return;
    Unit_Record &unit = _UNITS[unit_idx];
    unit.Status = us_BuildRoad;
    unit.dst_wx = (uint8_t)wx;
    unit.dst_wy = (uint8_t)wy;
    // The unit's present square is stored as the start of the road, with the destination as its
    // other end.
    unit.Rd_From_X = unit.wx;
    unit.Rd_From_Y = unit.wy;
    Empty_Slot(stack_idx, slot);
}

void AI_Stacks_Order_Purify(int16_t unit_idx, int16_t stack_idx, int16_t slot)
{
    if (!Unit_Ok(unit_idx)) return;
    _UNITS[unit_idx].Status = us_Purify;
    _UNITS[unit_idx].dst_wx = 20;
    Empty_Slot(stack_idx, slot);
}

void AI_Stacks_Order_Meld(int16_t unit_idx, int16_t stack_idx, int16_t slot)
{
    if (!Unit_Ok(unit_idx)) return;
    _UNITS[unit_idx].Status = us_Meld;
    Empty_Slot(stack_idx, slot);
}

void AI_Order_Settle(int16_t unit_idx, int16_t stack_idx, int16_t slot)
{
    if (!Unit_Ok(unit_idx)) return;
    _UNITS[unit_idx].Status = us_Settle;
    Empty_Slot(stack_idx, slot);
}

void AI_Stacks_Order_Ferry(int16_t unit_idx, int16_t stack_idx, int16_t slot)
{
    if (!Unit_Ok(unit_idx)) return;
    _UNITS[unit_idx].Status = us_SeekTransport;
    _UNITS[unit_idx].dst_wx = 10;
    Empty_Slot(stack_idx, slot);
}

// Checks first whether the player is at peace with whoever holds the destination, then whether the
// stack may leave its own square, and only then writes any order. Each refusal leaves the units
// and the stack record untouched.
void AI_Stack_Set_Destination(int16_t stack_idx, int16_t wx, int16_t wy, int16_t player_idx)
{
    if (_ai_all_own_stacks == nullptr || stack_idx < 0 || stack_idx >= AI_OWN_STACKS_MAX || player_idx < 0 ||
        player_idx >= NUM_PLAYERS) {
        return;
    }
    AI_Own_Stack &stack = _ai_all_own_stacks[stack_idx];
    // The first unit found on the destination square decides, and the search ends there. A neutral
    // or own unit never blocks the move; another wizard's does while peace lasts or the treaty
    // code is 1 or 2.
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        if (unit.wx != wx || unit.wy != wy || unit.wp != stack.wp) continue;
        const int16_t owner = unit.owner_idx;
        if (owner != player_idx && owner != NEUTRAL_PLAYER_IDX && owner >= 0 && owner < NUM_PLAYERS) {
            const Player_Record &wizard = _players[player_idx];
            if (wizard.peace_duration[owner] != 0 || wizard.Dipl_Treaty[owner] == 1 || wizard.Dipl_Treaty[owner] == 2) {
                return;
            }
        }
        break;
    }
    if (!AI_Stack_Can_Mobilize(stack_idx, stack.wx, stack.wy, stack.wp)) return;
    for (int16_t k = 0; k < _units; k++) {
        Unit_Record &unit = _UNITS[k];
        if (unit.wx != stack.wx || unit.wy != stack.wy || unit.wp != stack.wp || unit.type >= NUM_UNIT_TYPES) continue;
        // Units that can found an outpost keep their orders and do not go along.
        if (_unit_type_table[unit.type].Abilities & UA_CREATEOUTPOST) continue;
        unit.Status = us_GOTO;
        unit.dst_wx = (uint8_t)wx;
        unit.dst_wy = (uint8_t)wy;
    }
    // Reached only when the orders were written, so a strength of -1 tells a stack that was sent
    // from one that was refused.
    stack.strength = -1;
}

// Outside a city the answer is 1 at once. In a city the square must hold a number of fighting
// units set by the difficulty, and late in the game a stack on its owner's fortress square may not
// leave at all.
int16_t AI_Stack_Can_Mobilize(int16_t stack_idx, int16_t wx, int16_t wy, int16_t wp)
{
    (void)stack_idx;
    int16_t city_there = 0;
    for (int16_t j = 0; j < _cities; j++) {
        if (_CITIES[j].wx == wx && _CITIES[j].wy == wy && _CITIES[j].wp == wp) city_there = 1;
    }
    if (!city_there) return 1;
    // Difficulty 0 or 1 asks for one fighting unit, 2 for two and anything higher for three.
    int16_t needed = _difficulty <= 1 ? 1 : _difficulty == 2 ? 2 : 3;
    int16_t owner = -1;
    for (int16_t k = 0; k < _units && needed > 0; k++) {
        const Unit_Record &unit = _UNITS[k];
        if (unit.wx != wx || unit.wy != wy || unit.wp != wp) continue;
        // Taken before the type test, so a unit of an unknown type still tells whose square it is.
        owner = unit.owner_idx;
        if (unit.type >= NUM_UNIT_TYPES) continue;
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        // Settlers, builders and transports do not count. At difficulty 2, two fighting units and
        // a settler bring needed from 2 to 0 and the stack may go; one fighting unit and a settler
        // leave it at 1 and the stack stays.
        if (!(type.Abilities & UA_CREATEOUTPOST) && type.Construction == 0 && type.Transport == 0) needed--;
    }
    // From turn 121 on this overrides the count, however many units stand there.
    if (owner >= 0 && owner < NUM_PLAYERS && owner != NEUTRAL_PLAYER_IDX && _FORTRESSES[owner].wx == wx &&
        _FORTRESSES[owner].wy == wy && _FORTRESSES[owner].wp == wp && _turn > 120) {
        return 0;
    }
    return needed <= 0;
}
