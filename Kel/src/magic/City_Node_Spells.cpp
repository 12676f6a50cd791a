/*
 * Carries out overland spells that change a city, a magic node, a unit or the global enchantments.
 * Most casts run the same course: find a target through the target screen for the human or an AI
 * picker for a computer, check the index, show a scene if the human may see it, then change the
 * record and raise g_ai_recompute_needed. In the targeted casts a target result other than 1 is
 * handed back unchanged, and a result of 1 with an unusable index becomes 0. Holy Arms and
 * Nature's Awareness take no target and go straight to their effect.
 */
#include "magic/City_Node_Spells.h"

#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "ai/AI_Unit_Wizard_Targets.h"
#include "magic/Global_Enchantment_Screen.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/Spell_Effect_Support.h"
#include "magic/Spell_Target_Kind.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Building_Data_Record.h"
#include "world/Chaos_Channels.h"
#include "world/City_Record.h"
#include "world/Dispel_Rules.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Turn_Refresh.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr uint8_t CHAOS_CHANNELS_REFUSED = 0x3C;
// The wards fill five city enchantment slots in a row from ce_Nature_Ward, in the order of the
// ward names below; slot and name are both found from the same number.
constexpr int NUM_WARDS = 5;

// The human's own city through the target screen, refusal asked of each pick; the computer's picker.
template <typename Refusal>
int16_t Own_City_Target(int16_t caster_idx, int16_t spell_idx, int16_t *city_idx, Refusal refusal)
{
    // The computer's answer is returned without the live check or the refusal, so callers have to
    // test the index again.
    if (caster_idx != HUMAN_PLAYER_IDX)
        return AITP_City_Enchantment(stk_Friendly_City, city_idx, spell_idx, caster_idx);
    for (;;) {
        int16_t wy, wp;
        const int16_t result = Magic_Spell_Target(stk_Friendly_City, city_idx, &wy, &wp, spell_idx);
        if (result != 1) return result;
        if (!City_Index_Live(*city_idx)) return 0;
        // The refusal shows its own message and returns true to send the human back to the map;
        // false accepts the city.
        if (!refusal(*city_idx)) return 1;
    }
}

bool City_Shown(int16_t city_idx, int16_t caster_idx)
{
    const City_Record &city = _CITIES[city_idx];
    return caster_idx == HUMAN_PLAYER_IDX || city.owner_idx == HUMAN_PLAYER_IDX ||
           Spell_Watched(city.wx, city.wy, city.wp);
}

}  // namespace

int16_t Cast_Wall_Of_Stone(int16_t caster_idx)
{
    int16_t city_idx = -1;
    const int16_t result = Own_City_Target(caster_idx, spl_Wall_Of_Stone, &city_idx, [](int16_t city) {
        if (_CITIES[city].bldg_status[bt_City_Walls] <= 0) return false;
        Magic_Message_Record(65);
        return true;
    });
    // Covers both a cancelled pick and a picked index that is not a live city.
    if (result != 1 || !City_Index_Live(city_idx)) return result == 1 ? 0 : result;
    const City_Record &city = _CITIES[city_idx];
    const bool shown = caster_idx == HUMAN_PLAYER_IDX || Spell_Watched(city.wx, city.wy, city.wp);
    // The scene is played in two parts around the change, so the city is drawn first without the
    // wall and then with it.
    if (shown) Magic_City_Scene(1, city_idx, spl_Wall_Of_Stone, caster_idx);
    _CITIES[city_idx].bldg_status[bt_City_Walls] = 1;
    g_ai_recompute_needed = 1;
    if (shown) Magic_City_Scene(2, city_idx, spl_Wall_Of_Stone, caster_idx);
    return 1;
}

int16_t Cast_Spell_Ward(int16_t caster_idx)
{
    static const char *const ward_names[NUM_WARDS] = {"Nature Ward", "Sorcery Ward", "Chaos Ward", "Life Ward",
                                                      "Death Ward"};
    int16_t city_idx = -1;
    int16_t ward = -1;
    int16_t result;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        // The ward is chosen inside the refusal, and reaches the outer variable by reference. City
        // and ward are thus settled in one loop.
        result = Own_City_Target(caster_idx, spl_Spell_Ward, &city_idx, [&ward](int16_t city) {
            const char *names[NUM_WARDS];
            int16_t wards[NUM_WARDS];
            int16_t count = 0;
            for (int16_t w = 0; w < NUM_WARDS; w++) {
                if (_CITIES[city].enchantments[ce_Nature_Ward + w] != 0) continue;
                names[count] = ward_names[w];
                // Maps menu rows to ward numbers, as wards already present are left out. With only
                // the Sorcery Ward in place, row 1 is the Chaos Ward, number 2.
                wards[count++] = w;
            }
            if (count == 0) {
                Magic_Message_Record(44);
                return true;
            }
            const int16_t choice = Magic_Selection(count, names, "Select a Spell Ward To Cast");
            // Leaving the ward menu does not end the spell: it counts as a refusal and returns to
            // choosing a city.
            if (choice < 0 || choice >= count) return true;
            ward = wards[choice];
            return false;
        });
    } else {
        result = AITP_Spell_Ward_Wrapper(&city_idx, &ward, caster_idx);
    }
    if (result != 1 || !City_Index_Live(city_idx) || ward < 0 || ward >= NUM_WARDS) return result == 1 ? 0 : result;
    const bool shown = City_Shown(city_idx, caster_idx);
    if (shown) Magic_City_Scene(1, city_idx, spl_Spell_Ward, caster_idx);
    // The caster's index plus 1, since the menu above takes 0 for a free slot.
    _CITIES[city_idx].enchantments[ce_Nature_Ward + ward] = (uint8_t)(caster_idx + 1);
    g_ai_recompute_needed = 1;
    if (shown) Magic_City_Scene(2, city_idx, spl_Earthquake, caster_idx);
    return 1;
}

int16_t Cast_Warp_Node(int16_t caster_idx)
{
    int16_t node_idx = -1;
    int16_t result;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        for (;;) {
            int16_t wy, wp;
            result = Magic_Spell_Target(stk_Magic_Node, &node_idx, &wy, &wp, spl_Warp_Node);
            if (result != 1) return result;
            if (node_idx < 0 || node_idx >= NUM_NODES) return 0;
            const Node_Record &node = _NODES[node_idx];
            // The human may warp only a node that is not warped yet and belongs to a rival. Each
            // other case has its own message and asks again.
            if (node.flags & NODE_WARPED) {
                Magic_Message_Record(30);
            } else if (node.owner_idx < 0) {
                Magic_Message_Record(31);
            } else if (node.owner_idx == HUMAN_PLAYER_IDX) {
                Magic_Message_Record(32);
            } else {
                break;
            }
        }
    } else {
        result = AITP_Node(&node_idx, spl_Warp_Node);
        if (result != 1) return result;
        // The computer's node is tested for range alone; the three rules above apply to the
        // human's picks.
        if (node_idx < 0 || node_idx >= NUM_NODES) return 0;
    }
    Node_Record &node = _NODES[node_idx];
    if (caster_idx == HUMAN_PLAYER_IDX || node.owner_idx == HUMAN_PLAYER_IDX ||
        Spell_Watched(node.wx, node.wy, node.wp)) {
        Magic_Square_Scene(spl_Warp_Node, node.wx, node.wy, node.wp, 0, nullptr);
    }
    node.flags |= NODE_WARPED;
    g_ai_recompute_needed = 1;
    return 1;
}

int16_t Cast_Chaos_Channels(int16_t caster_idx)
{
    int16_t unit_idx = -1;
    int16_t result;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        for (;;) {
            int16_t wy, wp;
            result = Magic_Spell_Target(stk_Friendly_Unit, &unit_idx, &wy, &wp, spl_Chaos_Channels);
            if (result != 1) return result;
            if (unit_idx < 0 || unit_idx >= _units) return 0;
            const Unit_Record &unit = _UNITS[unit_idx];
            // Refuses fantastic units and those carrying a mutation from the mask; any one of its
            // bits is enough.
            if (!(_unit_type_table[unit.type].Abilities & UA_FANTASTIC) && !(unit.mutations & CHAOS_CHANNELS_REFUSED))
                break;
            Magic_Message_Record(29);
        }
        const Unit_Record &unit = _UNITS[unit_idx];
        Magic_Square_Scene(spl_Chaos_Channels, unit.wx, unit.wy, unit.wp, 0, nullptr);
    } else {
        result = AITP_Unit_Enchantment(stk_Friendly_Unit, &unit_idx, spl_Chaos_Channels, caster_idx);
        if (result != 1) return result;
        if (unit_idx < 0 || unit_idx >= _units) return 0;
    }
    // The change itself is made there, for human and computer alike; here only the target is
    // settled.
    Apply_Chaos_Channels(unit_idx);
    g_ai_recompute_needed = 1;
    return 1;
}

int16_t Cast_Spell_Binding(int16_t caster_idx)
{
    if (caster_idx == HUMAN_PLAYER_IDX) return Global_Enchantment_Screen(spl_Spell_Binding, caster_idx);
    int16_t target = -1, slot = -1;
    const int16_t result = AITP_Disjunction(&target, &slot, spl_Spell_Binding, caster_idx);
    if (result != 1) return result;
    if (target < 0 || target >= NUM_PLAYERS || slot < 0 || slot >= NUM_OVERLAND_ENCHANTMENTS ||
        spell_data_table == nullptr) {
        return 0;
    }
    const int16_t spell = Overland_Enchantment_Spell_Index(slot);
    if (spell <= 0 || spell >= NUM_SPELLS) return 0;
    const Spell_Data_Record &record = spell_data_table[spell];
    const int32_t strength = _players[caster_idx].casting_cost_original;
    // Rated from the table cost of the enchantment under attack and from its holder, not from the
    // cost of this spell.
    const int32_t difficulty = Calculate_Dispel_Difficulty(record.casting_cost, target, record.magic_realm);
    int32_t divisor = difficulty + strength;
    if (divisor < 1) divisor = 1;
    // The chance is the caster's share of the two numbers: strength 500 against difficulty 500
    // gives 125 in 250, and 1500 against 500 gives 187.
    if (RANDOM(250) <= strength * 250 / divisor) {
        // The enchantment changes hands: the holder's slot is emptied and the same slot of the
        // caster is filled. After a failed roll neither changes, but the result is still 1.
        _players[target].Globals[slot] = 0;
        _players[caster_idx].Globals[slot] = (uint8_t)(caster_idx + 1);
        g_ai_recompute_needed = 1;
    }
    return 1;
}

int16_t Cast_Holy_Arms(int16_t caster_idx)
{
    for (int16_t u = 0; u < _units; u++) {
        if (_UNITS[u].owner_idx == caster_idx) _UNITS[u].enchantments &= ~(uint32_t)UE_PATHFINDING;
    }
    return 1;
}

int16_t Cast_Natures_Awareness(int16_t caster_idx)
{
    // For a computer caster there is nothing more to do here; Cast_Global_Enchantment has already
    // marked the enchantment as his.
    if (caster_idx != HUMAN_PLAYER_IDX) return 1;
    Cheat_Reveal();
    All_AI_Players_Contacted();
    return 1;
}
