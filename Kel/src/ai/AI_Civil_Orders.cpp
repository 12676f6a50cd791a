/*
 * Gives civil orders to a computer player's units: melding with nodes, founding cities, purifying
 * corrupted land and building roads. The AI_Stacks_Do_* routines walk the landmass stack table,
 * pick a target for a unit with the fitting ability and pass it, with its stack and slot, to the
 * order functions. They read the stack table, the square lists, the landmass types and the square
 * evaluation, so those must be filled beforehand. Settling has the longest path: settle on the
 * spot, else walk to a tower, else go to the best site of the landmass, else leave by sea or air.
 * That last step shares the ferry point arrays, to which it appends pickup squares.
 */
#include "ai/AI_Civil_Orders.h"

#include <vector>

#include "ai/AI_Army_Helpers.h"
#include "ai/AI_Army_Planning.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Data.h"
#include "ai/AI_Ferries.h"
#include "ai/AI_Stack_Orders.h"
#include "cities/Outposts.h"
#include "random.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Plane_Shift.h"
#include "world/Site_Evaluation.h"
#include "world/Square_Queries.h"

namespace {

// Calls fn(stack, slot, unit) for every listed unit of the landmass stack table.
template <typename Fn> void For_Listed_Units(Fn fn)
{
    // Both loops are bounded by the table sizes as well as by the stored counts, so an oversized
    // count cannot read past the arrays. Slots whose unit has no type are skipped, which is why
    // the callbacks can dereference AI_Unit_Type(unit_idx) without a test of their own. A return
    // inside a callback ends the work for that unit alone; the walk goes on with the next slot.
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr) return;
    for (int16_t k = 0; k < _ai_own_stack_count && k < AI_STACK_TABLE_MAX; k++) {
        const int16_t count = block->own_stack_unit_count[k];
        for (int16_t s = 0; s < count && s < AI_STACK_UNITS_MAX; s++) {
            const int16_t unit_idx = block->own_stack_unit_list[k][s];
            if (AI_Unit_Type(unit_idx) != nullptr) fn(k, s, unit_idx);
        }
    }
}

// An index outside the table reads as type 0, so a square without a valid landmass needs no test
// by the caller. The plane is not checked here and must already be valid.
int16_t Landmass_Type_For(int16_t player_idx, int16_t wp, int16_t landmass)
{
    if (player_idx < 0 || player_idx >= AI_CONT_WIZARDS || landmass < 0 || landmass >= AI_CONT_LANDMASSES) return 0;
    return _ai_continents.type[wp][player_idx][landmass];
}

// Scans the whole unit table and needs an exact match of square and plane, so its cost grows with
// the number of units.
int16_t Player_Unit_On(int16_t player_idx, int16_t wx, int16_t wy, int16_t wp)
{
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        if (unit.owner_idx == player_idx && unit.wx == wx && unit.wy == wy && unit.wp == wp) return 1;
    }
    return 0;
}

// Marks the squares of the plane where the city-site survey answers more than "water or free": 2
// where a city stands within the survey's distance (no city may be founded there), 1 where a
// tower, node or lair stands (the survey decides). Elsewhere water alone decides, which spares a
// walk over the site tables for each square.
void Mark_Squares_Near_Sites(int16_t wp, std::vector<uint8_t> &marks)
{
    // The marks are indexed y * WORLD_WIDTH + x. The order of the passes matters: cities come
    // last, so their 2 replaces a 1 left by a tower, node or lair on the same square.
    marks.assign(WORLD_SIZE, 0);
    auto mark = [&](int x, int y, uint8_t value = 1) {
        if (x >= 0 && x < WORLD_WIDTH && y >= 0 && y < WORLD_HEIGHT) marks[y * WORLD_WIDTH + x] = value;
    };
    // Towers are marked without a plane test because a tower stands at the same coordinates on
    // both planes.
    for (int16_t t = 0; t < NUM_TOWERS; t++) mark(_TOWERS[t].wx, _TOWERS[t].wy);
    for (int16_t i = 0; i < NUM_NODES; i++) {
        if (_NODES[i].wp == wp) mark(_NODES[i].wx, _NODES[i].wy);
    }
    for (int16_t i = 0; i < NUM_LAIRS; i++) {
        if (_LAIRS[i].wp == wp) mark(_LAIRS[i].wx, _LAIRS[i].wy);
    }
    for (int16_t j = 0; j < _cities; j++) {
        const City_Record &city = _CITIES[j];
        if (city.wp != wp) continue;
        // The block around a city is a square, corners included. Columns wrap round the map, so
        // for a city at x 0 the offset -1 marks column WORLD_WIDTH - 1; rows do not wrap, and
        // mark() drops those beyond the top or bottom edge.
        for (int dy = -SETTLING_MIN_CITY_DISTANCE; dy <= SETTLING_MIN_CITY_DISTANCE; dy++) {
            for (int dx = -SETTLING_MIN_CITY_DISTANCE; dx <= SETTLING_MIN_CITY_DISTANCE; dx++) {
                mark((city.wx + dx + WORLD_WIDTH) % WORLD_WIDTH, city.wy + dy, 2);
            }
        }
    }
}

int16_t Road_Connected(const City_Record &city, int16_t other_idx)
{
    // The connections are a bit set of 13 bytes, one bit per city index, so indexes of 104 and up
    // count as not connected. City 19, for example, is bit 3 of byte 2.
    if (other_idx < 0 || other_idx >= 13 * 8) return 0;
    return (city.road_connections[other_idx / 8] >> (other_idx % 8)) & 1;
}

}  // namespace

// The result is a threshold that AI_Stacks_Do_Settle compares with RANDOM(5): the higher it is,
// the more often a settler founds its city where it stands. Objectives not listed get the lowest
// threshold, 1.
int16_t AI_Settle_Chance(int16_t objective)
{
    switch (objective) {
    case 4: return 4;
    case 2: return 3;
    case 0:
    case 1: return 2;
    default: return 1;
    }
}

// Weighted sum of the square's base values, used only to rank sites against each other. With food
// 5, production 20, gold income 2, coastal 1 and the rest 0 it gives 50 + 20 + 6 + 50 = 126. The
// unexplored value is fetched because the call demands it, but it does not count. The sum is 32
// bits wide so that the heavy weights cannot overflow a 16-bit result.
int32_t AI_Settle_Site_Worth(int16_t wx, int16_t wy, int16_t wp)
{
    int16_t food = 0, production = 0, gold_bonus = 0, cost_reduction = 0, gold_income = 0, power = 0, special = 0,
            mithril = 0, adamantium = 0, coastal = 0, unexplored = 0;
    Compute_Base_Values_For_Map_Square(wx, wy, wp, &food, &production, &gold_bonus, &cost_reduction, &gold_income,
                                       &power, &special, &mithril, &adamantium, &coastal, &unexplored);
    return (int32_t)food * 10 + production + gold_bonus + cost_reduction + (int32_t)gold_income * 3 +
           (int32_t)power * 5 + (int32_t)special * 10 + (int32_t)mithril * 20 + (int32_t)adamantium * 50 +
           (int32_t)coastal * 50;
}

// Sends each melding unit to the nearest node it may take, or has it meld when it already stands
// there. Units choose independently of one another, so two of them may head for the same node.
void AI_Stacks_Do_Meld(int16_t player_idx)
{
    For_Listed_Units([&](int16_t k, int16_t s, int16_t unit_idx) {
        if (!(AI_Unit_Type(unit_idx)->Abilities & UA_MELD)) return;
        const Unit_Record &unit = _UNITS[unit_idx];
        int16_t best = FAR_AWAY, bx = 0, by = 0;
        for (int16_t i = 0; i < NUM_NODES; i++) {
            const Node_Record &node = _NODES[i];
            if (node.wp != unit.wp || node.owner_idx == player_idx) continue;
            // The evaluation must equal the site flag exactly; a node square with anything else in
            // its value is passed over.
            if (AI_Evaluation_Value(node.wx, node.wy, node.wp) != AI_EVAL_SITE) continue;
            // A node qualifies if its landmass is held or its type is ait_Expedition or above. On
            // other landmasses it qualifies only when a unit of the player already stands on it,
            // which lets a unit that has arrived still meld.
            const int16_t type = Landmass_Type_For(player_idx, node.wp, AI_Landmass_At(node.wx, node.wy, node.wp));
            if (type != ait_Held && type < ait_Expedition && !Player_Unit_On(player_idx, node.wx, node.wy, node.wp))
                continue;
            const int16_t d = AI_Distance(unit.wx, unit.wy, node.wx, node.wy);
            // The strict comparison keeps the first node of the table on a tie. Since best starts
            // at FAR_AWAY, a node at that distance or beyond is never chosen, and the test after
            // the loop then leaves the unit without an order.
            if (d < best) {
                best = d;
                bx = node.wx;
                by = node.wy;
            }
        }
        if (best >= FAR_AWAY) return;
        if (best == 0) {
            AI_Stacks_Order_Meld(unit_idx, k, s);
        } else {
            AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, bx, by, k, s);
        }
    });
}

// For each settler the choices are tried in a fixed order and the first that applies ends its
// turn: settle here, go to a tower, go to the best site of the landmass, or leave the landmass.
// The stack table decides which units are considered, while landmass_idx only selects the list of
// candidate sites.
void AI_Stacks_Do_Settle(int16_t player_idx, int16_t landmass_idx)
{
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr || player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    if (landmass_idx < 0 || landmass_idx >= AI_CONT_LANDMASSES) return;
    const int16_t chance = AI_Settle_Chance(_players[player_idx].Objective);
    // The candidate sites of the landmass with their worth, in list order, filled once per call and
    // plane on the first settler that looks elsewhere.
    struct Site {
        int16_t wx;
        int16_t wy;
        int32_t worth;
    };
    std::vector<Site> sites[NUM_PLANES];
    int16_t surveyed[NUM_PLANES] = {0, 0};
    For_Listed_Units([&](int16_t k, int16_t s, int16_t unit_idx) {
        if (!(AI_Unit_Type(unit_idx)->Abilities & UA_CREATEOUTPOST)) return;
        const Unit_Record &unit = _UNITS[unit_idx];
        const int16_t x = unit.wx, y = unit.wy, wp = unit.wp;
        if (wp >= NUM_PLANES) return;
        int16_t elsewhere = 0;
        if (_turn >= 100 && Map_Square_Area_Has_Opponent(x, y, wp, 3, player_idx) && RANDOM(5) != 1) elsewhere = 1;
        // A nonzero survey result means that no city can be founded on this square, so the chance
        // below is not even drawn.
        if (!elsewhere && Map_Square_Survey(x, y, wp) != 0) elsewhere = 1;
        // With a chance of 3, a roll of 3 settles here and a roll of 4 sends the unit elsewhere.
        if (!elsewhere && RANDOM(5) > chance) elsewhere = 1;
        if (!elsewhere) {
            AI_Order_Settle(unit_idx, k, s);
            return;
        }
        int16_t tx = 0, ty = 0;
        if (AI_Find_Tower_To_Settle_Elsewhere(player_idx, unit_idx, &tx, &ty, wp)) {
            AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, tx, ty, k, s);
            return;
        }
        if (!surveyed[wp]) {
            surveyed[wp] = 1;
            const AI_Square_List &land = block->land[wp];
            std::vector<uint8_t> site_near;
            Mark_Squares_Near_Sites(wp, site_near);
            // The list is linked through array indexes. The step count bounds the walk, so it ends
            // after AI_LIST_CAPACITY steps even if the links should form a loop.
            for (int16_t n = land.heads[landmass_idx], steps = 0;
                 n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY; n = land.next[n], ++steps) {
                const int16_t sx = land.wx[n], sy = land.wy[n];
                // Only the strength bits are tested, so a square whose value has other bits set
                // stays a candidate. Adjacent_Land_Square is stricter and wants the whole value to
                // be 0.
                if ((AI_Evaluation_Value(sx, sy, wp) & AI_EVAL_STRENGTH_MASK) != 0) continue;
                const uint8_t near = site_near[sy * WORLD_WIDTH + sx];
                if (near == 2) continue;
                if (near == 1 ? Map_Square_Survey(sx, sy, wp) != 0 : Square_Is_Sailable(sx, sy, wp) != 0) continue;
                sites[wp].push_back({sx, sy, AI_Settle_Site_Worth(sx, sy, wp)});
            }
            block = CONTXXX_Map();
            if (block == nullptr) return;
        }
        // Starting at -1 lets a site with a score of 0 still win, so best stays negative only if
        // no site was usable.
        int32_t best = -1;
        int16_t bx = 0, by = 0;
        for (const Site &site : sites[wp]) {
            const int16_t d = Range(x, y, site.wx, site.wy);
            // Skips the settler's own square, which has just been turned down, and keeps the
            // division below from dividing by zero.
            if (d == 0) continue;
            // Worth is traded against distance: a site worth 120 at distance 4 scores 30 and beats
            // one worth 200 at distance 8, which scores 25. The division drops fractions, and on
            // equal scores the earlier site in the list stays.
            const int32_t score = site.worth / d;
            if (score > best) {
                best = score;
                bx = site.wx;
                by = site.wy;
            }
        }
        if (best >= 0) {
            AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, bx, by, k, s);
        } else {
            AI_Stacks_Reorder_Settle_Elsewhere(unit_idx, x, y, wp, player_idx, k, s);
        }
    });
}

// Looks for a tower through which a settler can cross to the other plane. It works only from the
// plane of the player's fortress and while no planar seal is in force. The outputs are written
// only when 1 is returned.
int16_t AI_Find_Tower_To_Settle_Elsewhere(int16_t player_idx, int16_t unit_idx, int16_t *out_x, int16_t *out_y,
                                          int16_t wp)
{
    if (AI_Unit_Type(unit_idx) == nullptr || player_idx < 0 || player_idx >= AI_CONT_WIZARDS) return 0;
    if (AI_Planar_Seal_In_Force() || wp != _FORTRESSES[player_idx].wp) return 0;
    const Unit_Record &unit = _UNITS[unit_idx];
    // A settler already on a tower gets 0, so AI_Stacks_Do_Settle goes on to its site search
    // instead of ordering it to the square it stands on.
    if (Square_Is_Tower(unit.wx, unit.wy)) return 0;
    const int16_t landmass = AI_Landmass_At(unit.wx, unit.wy, unit.wp);
    int16_t best = -1, best_d = 0;
    for (int16_t t = 0; t < NUM_TOWERS; t++) {
        const Tower_Record &tower = _TOWERS[t];
        // The tower must belong to the player and lie on the settler's own landmass.
        if (tower.owner_idx != player_idx || AI_Landmass_At(tower.wx, tower.wy, unit.wp) != landmass) continue;
        const int16_t d = AI_Distance(unit.wx, unit.wy, tower.wx, tower.wy);
        if (best < 0 || d < best_d) {
            best = t;
            best_d = d;
        }
    }
    if (best < 0 || wp < 0 || wp >= NUM_PLANES) return 0;
    const Tower_Record &tower = _TOWERS[best];
    // With two planes numbered 0 and 1, 1 - wp is the opposite one; the range check above keeps
    // the result a valid index. Only the nearest tower is judged by the landmass on its far side:
    // if that one is contested or unusable, the answer is 0 and no farther tower is tried.
    const int16_t other = (int16_t)(1 - wp);
    const int16_t type = Landmass_Type_For(player_idx, other, AI_Landmass_At(tower.wx, tower.wy, other));
    if (type == ait_Contested || type == ait_Unusable) return 0;
    *out_x = tower.wx;
    *out_y = tower.wy;
    return 1;
}

// Last resort of AI_Stacks_Do_Settle, when the landmass offers no site. It does nothing unless a
// settler target is set for this player and plane. Flying and water units go straight to that
// target; others board a transport within reach, ask for a ferry at the shore, or walk towards the
// shore.
void AI_Stacks_Reorder_Settle_Elsewhere(int16_t unit_idx, int16_t wx, int16_t wy, int16_t wp, int16_t player_idx,
                                        int16_t stack_idx, int16_t slot)
{
    if (AI_Unit_Type(unit_idx) == nullptr || wp < 0 || wp >= NUM_PLANES) return;
    if (AI_Landmass_Settler_Target(wp, player_idx) == 0) return;
    if (AI_Unit_Air_Or_Water(unit_idx)) {
        AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, AI_Landmass_Settler_Target_WX(wp, player_idx),
                                                          AI_Landmass_Settler_Target_WY(wp, player_idx), stack_idx,
                                                          slot);
        return;
    }
    int16_t found = 0, ex = 0, ey = 0;
    // Searches the 3 by 3 block around the unit, leaving out row 0 and wrapping columns. The loop
    // does not stop at a hit, so the last embarkable square in scan order becomes the pickup
    // point.
    for (int16_t y = (int16_t)(wy - 1); y <= wy + 1; y++) {
        if (y < 1 || y >= WORLD_HEIGHT) continue;
        for (int16_t dx = -1; dx <= 1; dx++) {
            const int16_t x = (int16_t)((wx + dx + WORLD_WIDTH) % WORLD_WIDTH);
            if (Square_Is_Embarkable(x, y, wp)) {
                found = 1;
                ex = x;
                ey = y;
            }
        }
    }
    if (found) {
        // A transport on or next to the unit's square is preferred to a new ferry request; the
        // first one in the list is taken.
        for (int16_t s = 0; s < _ai_all_own_stack_count && s < AI_OWN_STACKS_MAX && _ai_all_own_stacks != nullptr;
             s++) {
            const AI_Own_Stack &stack = _ai_all_own_stacks[s];
            if (stack.wp != wp || !(stack.flags & AI_STACK_TRANSPORT)) continue;
            if (stack.wx - wx > 1 || wx - stack.wx > 1 || stack.wy - wy > 1 || wy - stack.wy > 1) continue;
            AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, stack.wx, stack.wy, stack_idx, slot);
            return;
        }
        // The ferry order and its pickup point are recorded together, so the count grows by one
        // per order given here. When the arrays are full, the unit gets no order from this
        // function.
        if (_ai_ferry_count >= 0 && _ai_ferry_count < AI_FERRY_POINTS_MAX) {
            AI_Stacks_Order_Ferry(unit_idx, stack_idx, slot);
            _ai_ferry_wx_array[_ai_ferry_count] = ex;
            _ai_ferry_wy_array[_ai_ferry_count] = ey;
            _ai_ferry_wp_array[_ai_ferry_count] = wp;
            _ai_ferry_count++;
        }
        return;
    }
    int16_t fx = wx, fy = wy;
    // The return value can be ignored because the function sets the outputs to the starting square
    // when it finds nothing. The search below then looks for clear land around the unit itself.
    Next_Nearest_Ferry_Square(wx, wy, wp, &fx, &fy);
    int16_t lx = 0, ly = 0;
    if (Adjacent_Land_Square(fx, fy, wp, &lx, &ly))
        AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, lx, ly, stack_idx, slot);
}

int16_t Map_Square_Area_Has_Opponent(int16_t wx, int16_t wy, int16_t wp, int16_t radius, int16_t owner)
{
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        if (unit.owner_idx != owner || unit.wp != wp) continue;
        if (unit.wx - wx > radius || wx - unit.wx > radius || unit.wy - wy > radius || wy - unit.wy > radius) continue;
        return 1;
    }
    return 0;
}

// Finds the nearest dock square of the landmass that has clear land around it, so that a unit can
// stand there to be picked up. Returns 0 with the starting square in the outputs if there is none.
int16_t Next_Nearest_Ferry_Square(int16_t wx, int16_t wy, int16_t wp, int16_t *out_x, int16_t *out_y)
{
    *out_x = wx;
    *out_y = wy;
    AI_Continent_Block *block = AI_Continent_Data();
    const int16_t landmass = AI_Landmass_At(wx, wy, wp);
    if (block == nullptr || !AI_On_Map(wx, wy, wp) || landmass >= AI_CONT_LANDMASSES) return 0;
    const AI_Square_List &dock = block->dock[wp];
    // The start value is also a limit: docks at a distance of 2000 or more are ignored.
    int16_t best = 2000, found = 0;
    for (int16_t n = dock.heads[landmass], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
         n = dock.next[n], ++steps) {
        const int16_t d = AI_Distance(wx, wy, dock.wx[n], dock.wy[n]);
        // The distance is tested first, so the nine squares around a dock are examined only if it
        // would beat the best one so far.
        if (d >= best) continue;
        int16_t clear_land = 0;
        for (int y = dock.wy[n] - 1; y <= dock.wy[n] + 1 && !clear_land; y++) {
            for (int x = dock.wx[n] - 1; x <= dock.wx[n] + 1 && !clear_land; x++) {
                // Clear means land whose evaluation is exactly 0. Both loops stop at the first
                // such square, as one is enough.
                clear_land = AI_On_Map(x, y, wp) && Square_Is_Land((int16_t)x, (int16_t)y, wp) &&
                             AI_Evaluation_Value((int16_t)x, (int16_t)y, wp) == 0;
            }
        }
        if (!clear_land) continue;
        best = d;
        *out_x = dock.wx[n];
        *out_y = dock.wy[n];
        found = 1;
    }
    return found;
}

// Returns the first clear land square in scan order, row by row from the top left, not the best
// one. The centre is part of the scan, so the starting square itself can be the answer. The
// outputs stay untouched when 0 is returned.
int16_t Adjacent_Land_Square(int16_t wx, int16_t wy, int16_t wp, int16_t *out_x, int16_t *out_y)
{
    if (wp < 0 || wp >= NUM_PLANES) return 0;
    for (int16_t y = (int16_t)(wy - 1); y <= wy + 1; y++) {
        if (y < 1 || y >= WORLD_HEIGHT) continue;
        for (int16_t dx = -1; dx <= 1; dx++) {
            // The remainder is taken twice because C++ gives a negative one for a negative column:
            // -1 stays -1 after the first, and adding WORLD_WIDTH turns it into the last column.
            const int16_t x = (int16_t)(((wx + dx) % WORLD_WIDTH + WORLD_WIDTH) % WORLD_WIDTH);
            if (Square_Is_Land(x, y, wp) && AI_Evaluation_Value(x, y, wp) == 0) {
                *out_x = x;
                *out_y = y;
                return 1;
            }
        }
    }
    return 0;
}

// Picks one corrupted square of the landmass and sends the purifiers of all free stacks there. If
// no square qualifies, no orders are given, not even to a purifier standing on corruption.
void AI_Stacks_Do_Purify(int16_t landmass_idx, int16_t wp)
{
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr || landmass_idx < 0 || landmass_idx >= AI_CONT_LANDMASSES || wp < 0 || wp >= NUM_PLANES)
        return;
    // The square search below has no effect unless a free stack holds a unit that purifies, and
    // it runs for every landmass of every plane each turn: look for such a unit first.
    int16_t purifiers = 0;
    for (int16_t k = 0; k < _ai_own_stack_count && k < AI_STACK_TABLE_MAX && !purifiers; k++) {
        if (block->own_stack_type[k] != aist_Free) continue;
        const int16_t count = block->own_stack_unit_count[k];
        for (int16_t s = 0; s < count && s < AI_STACK_UNITS_MAX && !purifiers; s++) {
            const Unit_Type_Record *type = AI_Unit_Type(block->own_stack_unit_list[k][s]);
            purifiers = type != nullptr && (type->Abilities & UA_PURIFY) != 0;
        }
    }
    if (!purifiers) return;
    const AI_Square_List &land = block->land[wp];
    int16_t found = 0, px = 0, py = 0;
    for (int16_t n = land.heads[landmass_idx], steps = 0;
         n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY && !found; n = land.next[n], ++steps) {
        const int16_t x = land.wx[n], y = land.wy[n];
        // A candidate must be corrupted and have no strength bits in its evaluation, and the loops
        // below also want a site within two squares of it. The first match in list order is taken,
        // whatever its distance from the units.
        if (!Square_Has_Corruption(x, y, wp) || (AI_Evaluation_Value(x, y, wp) & AI_EVAL_STRENGTH_MASK) != 0) continue;
        for (int16_t yy = (int16_t)(y - 2); yy <= y + 2 && !found; yy++) {
            for (int16_t xx = (int16_t)(x - 2); xx <= x + 2 && !found; xx++) {
                if (AI_On_Map(xx, yy, wp) && AI_Evaluation_Value(xx, yy, wp) == AI_EVAL_SITE) found = 1;
            }
        }
        if (found) {
            px = x;
            py = y;
        }
    }
    if (!found) return;
    for (int16_t k = 0; k < _ai_own_stack_count && k < AI_STACK_TABLE_MAX; k++) {
        if (block->own_stack_type[k] != aist_Free) continue;
        const int16_t count = block->own_stack_unit_count[k];
        for (int16_t s = 0; s < count && s < AI_STACK_UNITS_MAX; s++) {
            const int16_t unit_idx = block->own_stack_unit_list[k][s];
            const Unit_Type_Record *type = AI_Unit_Type(unit_idx);
            if (type == nullptr || !(type->Abilities & UA_PURIFY)) continue;
            const Unit_Record &unit = _UNITS[unit_idx];
            // A purifier already on corruption cleans its own square first, even if that is not
            // the chosen one.
            if (Square_Has_Corruption(unit.wx, unit.wy, unit.wp)) {
                AI_Stacks_Order_Purify(unit_idx, k, s);
            } else {
                AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, px, py, k, s);
            }
        }
    }
}

// Works in two stages: a builder first goes to the nearest city of the landmass, and once it is
// there or next to it, it is ordered to build a road to the nearest city not yet connected. Cities
// on other landmasses or planes are ignored, and without a city on this one the unit gets no
// order.
void AI_Stacks_Do_RoadBuild(int16_t landmass_idx)
{
    For_Listed_Units([&](int16_t k, int16_t s, int16_t unit_idx) {
        if (AI_Unit_Type(unit_idx)->Construction <= 0) return;
        const Unit_Record &unit = _UNITS[unit_idx];
        const int16_t wp = unit.wp;
        int16_t nearest = -1, nearest_d = FAR_AWAY;
        for (int16_t j = 0; j < _cities; j++) {
            const City_Record &city = _CITIES[j];
            if (city.wp != wp || AI_Landmass_At(city.wx, city.wy, city.wp) != landmass_idx) continue;
            const int16_t d = AI_Distance(unit.wx, unit.wy, city.wx, city.wy);
            if (d < nearest_d) {
                nearest_d = d;
                nearest = j;
            }
        }
        if (nearest < 0) return;
        const City_Record &from = _CITIES[nearest];
        // At distance 5 the unit is sent to the city; at distance 0 or 1 it counts as arrived and
        // a road is planned.
        if (nearest_d >= 2) {
            AI_Stacks_Order_Attack_Target_Or_Goto_Destination(unit_idx, from.wx, from.wy, k, s);
            return;
        }
        int16_t to = -1, to_d = FAR_AWAY;
        for (int16_t j = 0; j < _cities; j++) {
            const City_Record &city = _CITIES[j];
            if (j == nearest || city.wp != wp || AI_Landmass_At(city.wx, city.wy, city.wp) != landmass_idx) continue;
            if (Road_Connected(from, j)) continue;
            // Distance is measured from the starting city, not from the unit, so builders at the
            // same city choose the same destination as long as its connections do not change.
            const int16_t d = AI_Distance(from.wx, from.wy, city.wx, city.wy);
            if (d < to_d) {
                to_d = d;
                to = j;
            }
        }
        // When the starting city is connected to all others of the landmass, to stays -1 and the
        // unit gets no order here.
        if (to >= 0) AI_Stacks_Order_RoadBuild(unit_idx, _CITIES[to].wx, _CITIES[to].wy, k, s);
    });
}
