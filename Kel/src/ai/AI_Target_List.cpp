/*
 * Lists what a wizard could attack on one landmass, with the guarding strength and a worth for
 * each entry, and hands the entries out to roaming stacks. AI_Build_Target_List refills the shared
 * arrays for a landmass, and AI_Stacks_Assign_Target then weighs them by distance and zeroes the
 * worth of the one it gives away. The arrays hold a single landmass at a time, so assigning has to
 * follow the build for that same landmass. AI_Find_Opportunity_City_Target stands apart: it works
 * on the table of all own stacks and uses no target list.
 */
#include "ai/AI_Target_List.h"

#include "ai/AI_Army_Helpers.h"
#include "ai/AI_Army_Planning.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Data.h"
#include "ai/AI_Stack_Orders.h"
#include "player/Unit_Strength.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Saturate.h"

int16_t _ai_targets_count;
int16_t _ai_targets_wx[AI_TARGETS_MAX];
int16_t _ai_targets_wy[AI_TARGETS_MAX];
int16_t _ai_targets_strength[AI_TARGETS_MAX];
int16_t _ai_targets_value[AI_TARGETS_MAX];

namespace {

constexpr int16_t TREATY_WAR = 3;

// Masks off the flag bits of the evaluation word, which leaves the strength alone.
int16_t Strength_At(int16_t wx, int16_t wy, int16_t wp)
{
    return (int16_t)(AI_Evaluation_Value(wx, wy, wp) & AI_EVAL_STRENGTH_MASK);
}

int16_t Fortress_On(int16_t player_idx, int16_t wp, int16_t landmass)
{
    const Fortress_Record &f = _FORTRESSES[player_idx];
    // The plane and map tests come first, so the landmass is looked up only for a fortress that is
    // really on this plane.
    return f.wp == wp && AI_On_Map(f.wx, f.wy, f.wp) && AI_Landmass_At(f.wx, f.wy, f.wp) == landmass;
}

}  // namespace

void AI_Add_Target(int16_t wx, int16_t wy, int16_t strength, int16_t value)
{
    if (_ai_targets_count < 0) _ai_targets_count = 0;
    if (_ai_targets_count >= AI_TARGETS_MAX) return;
    _ai_targets_wx[_ai_targets_count] = wx;
    _ai_targets_wy[_ai_targets_count] = wy;
    _ai_targets_strength[_ai_targets_count] = strength;
    _ai_targets_value[_ai_targets_count] = value;
    _ai_targets_count++;
}

// Adds fortresses first, then cities, forces in the open, nodes, lairs and towers. The order
// matters because the list takes only AI_TARGETS_MAX entries: on a crowded landmass the later
// kinds are the ones left out. The count is reset before the arguments are checked, so a rejected
// call leaves an empty list and not the previous landmass's.
void AI_Build_Target_List(int16_t player_idx, int16_t landmass_idx, int16_t wp)
{
    _ai_targets_count = 0;
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr || player_idx < 0 || player_idx >= NUM_PLAYERS || wp < 0 || wp >= NUM_PLANES) return;
    if (landmass_idx < 0 || landmass_idx >= AI_CONT_LANDMASSES) return;
    const Player_Record &wizard = _players[player_idx];
    for (int16_t p = 0; p < _num_players && p < NUM_PLAYERS; p++) {
        if (p == player_idx || !Fortress_On(p, wp, landmass_idx) || wizard.Hostility[p] < 3) continue;
        const Fortress_Record &f = _FORTRESSES[p];
        int32_t strength = Strength_At(f.wx, f.wy, wp);
        // The human's fortress is rated a quarter stronger than it looks, 400 becoming 500, so a
        // larger force is needed before it is chosen.
        if (p == HUMAN_PLAYER_IDX) strength = strength * 5 / 4;
        const int16_t value = wizard.Dipl_Treaty[p] == TREATY_WAR ? 5000 : 500;
        AI_Add_Target(f.wx, f.wy, Saturate_I16(strength), value);
    }
    for (int16_t j = 0; j < _cities; j++) {
        const City_Record &city = _CITIES[j];
        const int16_t owner = city.owner_idx;
        if (city.wp != wp || owner == player_idx || owner < 0 || owner >= NUM_PLAYERS) continue;
        const int16_t here = AI_Landmass_At(city.wx, city.wy, city.wp) == landmass_idx;
        // A neutral city only has to stand on this landmass; a wizard's city also needs a
        // hostility of at least 3.
        if (owner == NEUTRAL_PLAYER_IDX ? !here : (wizard.Hostility[owner] < 3 || !here)) continue;
        const int32_t multiplier = owner != NEUTRAL_PLAYER_IDX && wizard.Dipl_Treaty[owner] == TREATY_WAR ? 10 : 1;
        int32_t strength = Strength_At(city.wx, city.wy, wp);
        if (j == 0) strength = strength * 5 / 4;
        // Population 8 with 5 buildings gives 13 * 10 + 100 = 230, or 2300 if its owner is at war
        // with the player. The sum is done in 32 bits and then clamped to fit the 16-bit array.
        const int32_t value = ((int32_t)(city.population + city.bldg_cnt) * 10 + 100) * multiplier;
        AI_Add_Target(city.wx, city.wy, Saturate_I16(strength), Saturate_I16(value));
    }
    const int16_t own_fortress_here = Fortress_On(player_idx, wp, landmass_idx);
    const AI_Square_List &land = block->land[wp];
    for (int16_t n = land.heads[landmass_idx], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
         n = land.next[n], ++steps) {
        const uint16_t word = AI_Evaluation_Value(land.wx[n], land.wy[n], wp);
        const int16_t str = (int16_t)(word & AI_EVAL_STRENGTH_MASK);
        // Sites are left to the other loops, which give them a worth of their own, so only forces
        // in the open are added here.
        if ((word & (AI_EVAL_FRIENDLY_UNIT | AI_EVAL_SITE)) != 0 || str == 0) continue;
        // An enemy force counts in full on the landmass of the player's own fortress and a third
        // elsewhere: strength 90 is worth 90 or 30. Away from the fortress a strength of 1 or 2
        // comes out as 0, and such an entry is never assigned.
        AI_Add_Target(land.wx[n], land.wy[n], str, own_fortress_here ? str : (int16_t)(str / 3));
    }
    for (int16_t i = 0; i < NUM_NODES; i++) {
        const Node_Record &node = _NODES[i];
        if (node.wp != wp || node.owner_idx == player_idx || AI_Landmass_At(node.wx, node.wy, wp) != landmass_idx)
            continue;
        const int16_t str = Strength_At(node.wx, node.wy, wp);
        // A node without an owner is listed only while something guards it. One held by a wizard
        // needs a hostility of 2 and is worth twice as much, guarded or not: power 10 gives 75
        // unowned and 150 owned.
        if (node.owner_idx == -1) {
            if (str != 0) AI_Add_Target(node.wx, node.wy, str, (int16_t)(node.power * 5 + 25));
        } else if (node.owner_idx >= 0 && node.owner_idx < NUM_PLAYERS && wizard.Hostility[node.owner_idx] >= 2) {
            AI_Add_Target(node.wx, node.wy, str, (int16_t)(node.power * 10 + 50));
        }
    }
    for (int16_t i = 0; i < NUM_LAIRS; i++) {
        const Lair_Record &lair = _LAIRS[i];
        if (lair.wp != wp || lair.Intact == 0 || AI_Landmass_At(lair.wx, lair.wy, wp) != landmass_idx) continue;
        AI_Add_Target(lair.wx, lair.wy, Strength_At(lair.wx, lair.wy, wp), 50);
    }
    // Towers are considered only on the plane of the player's fortress. A tower record is used
    // without a plane of its own, so its square is looked up on wp.
    if (_FORTRESSES[player_idx].wp == wp) {
        for (int16_t t = 0; t < NUM_TOWERS; t++) {
            const Tower_Record &tower = _TOWERS[t];
            if (AI_Landmass_At(tower.wx, tower.wy, wp) != landmass_idx) continue;
            if (!AI_Tower_Target_Worthwhile(player_idx, tower.wx, tower.wy, wp)) continue;
            const int16_t str = Strength_At(tower.wx, tower.wy, wp);
            if (tower.owner_idx == player_idx) {
                // The player's own tower needs no force to beat and has the lowest worth that can
                // still be assigned, so stacks can head for it when nothing better is in reach.
                AI_Add_Target(tower.wx, tower.wy, 0, 1);
            } else if (tower.owner_idx == -1) {
                AI_Add_Target(tower.wx, tower.wy, str, 150);
            } else if (tower.owner_idx >= 0 && tower.owner_idx < NUM_PLAYERS &&
                       wizard.Hostility[tower.owner_idx] >= 3) {
                AI_Add_Target(tower.wx, tower.wy, str, 10);
            }
        }
    }
    // Tells the later steps of this landmass that there is nothing to attack; the order driver
    // reads the type again after this call.
    if (_ai_targets_count == 0 && cp_landmass_type_array != nullptr)
        cp_landmass_type_array[landmass_idx] = ait_No_Target;
}

// Judges a tower by the landmass at the same square on the other plane. It is worth going if a
// neutral city or one of a sufficiently hostile wizard is found for that landmass, or failing
// that, if the landmass is large enough.
int16_t AI_Tower_Target_Worthwhile(int16_t player_idx, int16_t wx, int16_t wy, int16_t wp)
{
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr || player_idx < 0 || player_idx >= AI_CONT_WIZARDS || wp < 0 || wp >= NUM_PLANES) return 0;
    // Swaps the two planes: 0 gives 1 and 1 gives 0.
    const int16_t other = (int16_t)(1 - wp);
    const int16_t landmass = AI_Landmass_At(wx, wy, other);
    if (landmass >= AI_CONT_LANDMASSES) return 0;
    const int16_t type = _ai_continents.type[other][player_idx][landmass];
    int16_t worthwhile = 0;
    // A landmass the player already holds, or cannot use, skips the city search and can pass on
    // size alone.
    if (type != ait_Held && type != ait_Unusable) {
        for (int16_t j = 0; j < _cities && !worthwhile; j++) {
            const City_Record &city = _CITIES[j];
            if (AI_Landmass_At(city.wx, city.wy, city.wp) != landmass) continue;
            const int16_t owner = city.owner_idx;
            worthwhile = owner == NEUTRAL_PLAYER_IDX || (owner >= 0 && owner < NUM_PLAYERS && owner != player_idx &&
                                                         _players[player_idx].Hostility[owner] >= 2);
        }
    }
    if (!worthwhile && type != ait_No_Own_City) {
        const AI_Square_List &land = block->land[other];
        int16_t squares = 0;
        // Counting stops at 11 squares, which is enough to settle the test for more than 10 and
        // also ends a chain that loops.
        for (int16_t n = land.heads[landmass]; n >= 0 && n < AI_LIST_CAPACITY && squares <= 10; n = land.next[n]) {
            squares++;
        }
        worthwhile = squares > 10;
    }
    return worthwhile;
}

// Sums up the stack's force, drops targets that are taken or too strong, and picks the best worth
// per distance. The outputs are written only when a target is found.
int16_t AI_Stacks_Assign_Target(int16_t wx, int16_t wy, int16_t *out_x, int16_t *out_y, int16_t stack_idx)
{
    AI_Continent_Block *block = AI_Continent_Data();
    if (block == nullptr || stack_idx < 0 || stack_idx >= AI_STACK_TABLE_MAX) return 0;
    int32_t force = 0;
    const int16_t count = block->own_stack_unit_count[stack_idx];
    for (int16_t s = 0; s < count && s < AI_STACK_UNITS_MAX; s++) {
        const int16_t unit_idx = block->own_stack_unit_list[stack_idx][s];
        // Each unit is divided by 10 before it is added, which drops its remainder: three units of
        // 95 give 27 and not 28. Slots of committed units hold -1 and add nothing.
        if (unit_idx >= 0) force += Effective_Unit_Strength(unit_idx) / 10;
    }
    int16_t best = -1;
    int32_t best_score = 0;
    for (int16_t t = 0; t < _ai_targets_count && t < AI_TARGETS_MAX; t++) {
        // The force has to exceed three quarters of the target's strength: a strength of 40 needs
        // a force of 31.
        if (_ai_targets_value[t] <= 0 || (int32_t)_ai_targets_strength[t] * 3 / 4 >= force) continue;
        int32_t d = AI_Distance(wx, wy, _ai_targets_wx[t], _ai_targets_wy[t]);
        if (d < 1) d = 1;
        // Worth 230 at distance 5 scores 230 / 20 = 11, while worth 50 at distance 1 scores 50 / 4
        // = 12, so a poor target close by can beat a rich one further off.
        int32_t score = _ai_targets_value[t] / (4 * d);
        // Keeps a far or cheap target above the starting score of 0, so it can still be chosen. On
        // equal scores the entry added first wins.
        if (score < 1) score = 1;
        if (score > best_score) {
            best_score = score;
            best = t;
        }
    }
    if (best < 0) return 0;
    *out_x = _ai_targets_wx[best];
    *out_y = _ai_targets_wy[best];
    _ai_targets_value[best] = 0;
    return 1;
}

// Looks through the stacks under order 3 for a city on plane wp that is not the player's, lies
// within one square and holds fewer than four units. A stack that has one is released from its
// order.
void AI_Find_Opportunity_City_Target(int16_t wp, int16_t player_idx)
{
    if (_ai_all_own_stacks == nullptr) return;
    for (int16_t s = 0; s < _ai_all_own_stack_count && s < AI_OWN_STACKS_MAX; s++) {
        AI_Own_Stack &stack = _ai_all_own_stacks[s];
        if (stack.order != 3) continue;
        int16_t found = 0;
        for (int16_t j = 0; j < _cities && !found; j++) {
            const City_Record &city = _CITIES[j];
            if (city.wp != wp || city.owner_idx == player_idx) continue;
            if (city.wx - stack.wx > 1 || stack.wx - city.wx > 1 || city.wy - stack.wy > 1 || stack.wy - city.wy > 1)
                continue;
            int16_t units = 0;
            for (int16_t k = 0; k < _units; k++) {
                const Unit_Record &unit = _UNITS[k];
                if (unit.owner_idx >= 0 && unit.wx == city.wx && unit.wy == city.wy && unit.wp == wp) units++;
            }
            // The first such city ends the search; with four or more units inside, the next city
            // is tried.
            found = units < 4;
        }
        if (!found) continue;
        // Frees the units along with the stack record, so that both agree that no order is
        // pending.
        for (int16_t k = 0; k < _units; k++) {
            Unit_Record &unit = _UNITS[k];
            if (unit.owner_idx >= 0 && unit.wx == stack.wx && unit.wy == stack.wy && unit.wp == stack.wp)
                unit.Status = us_Ready;
        }
        stack.order = 0;
    }
}
