/*
 * Chooses where a computer wizard's spell goes, by scanning the shared city, unit, node and player
 * tables and the AI lists of stacks, city values and hostile opponents. Where candidates are
 * ranked, the best starts at zero and gives way only to something strictly greater, so a candidate
 * worth zero is not taken and the earlier of two equals wins. A picker returns 1 with its outputs
 * written, or 0 with them untouched. The AI lists are read without a check of whose they are, so
 * they must have been filled for the wizard being served. The last function is no picker: it edits
 * the wizard's own record.
 */
#include "ai/AI_Unit_Wizard_Targets.h"

#include <cstdio>

#include "EXIT.h"
#include "Geometry.h"
#include "Release.h"
#include "STU_Log.h"
#include "ai/AI_Data.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Own units guard a fixed radius around them against enemy stacks.
constexpr int16_t OWN_UNIT_THREAT_RADIUS = 2;
// Units of this type are passed over unless the spell's row sets mobility_mode, as the rows of
// spells 8, 56 and 138 do.
constexpr int16_t UNIT_TYPE_NO_PLAIN_ENCHANTMENT = 190;

// The rules for one unit spell. The flags stand in another order than the parameters of
// Select_Unit_For_Enchantment, where creatures_only comes before above_type_40_only, so they are
// handed over by name and not by position.
struct Unit_Enchantment_Row {
    int16_t spell;
    // Bit number in the unit's enchantments, 0 to 31. A unit that already has the bit is no
    // target, which keeps the spell from being cast twice on it.
    int8_t bit;  // -1: no enchantment bit excludes a unit
    bool regular_only;
    bool above_type_40_only;
    bool creatures_only;
    bool mobility_mode;
};

// Searched from the top for the spell's index; a spell without a row ends in
// Cast_Spell_Target_Error. For example {4, 27, true, ...} gives the mask 0x08000000 and admits
// only types below NUM_SUMMONED_TYPE_FIRST.
const Unit_Enchantment_Row UNIT_ENCHANTMENT_ROWS[] = {
    {2, 9, false, false, false, false},    {4, 27, true, false, false, false},    {7, 11, false, false, false, false},
    {8, 8, false, false, false, true},     {16, 7, false, false, false, false},   {21, 10, false, false, false, false},
    {24, 12, false, false, false, false},  {31, 6, false, false, false, false},   {41, 18, false, false, false, false},
    {44, 1, false, false, false, false},   {54, 14, false, false, true, false},   {56, 17, false, false, false, true},
    {62, 15, false, false, false, false},  {63, 16, false, false, false, false},  {69, 19, false, false, false, false},
    {86, 21, true, false, false, false},   {93, -1, true, false, false, false},   {94, 20, true, false, false, false},
    {99, 0, false, false, false, false},   {121, 25, false, false, false, false}, {123, 13, false, false, false, false},
    {124, 23, true, false, false, false},  {126, 29, false, false, false, false}, {130, 24, false, false, false, false},
    {131, 22, false, false, false, false}, {138, 28, false, false, false, true},  {141, 26, false, false, false, false},
    {143, 31, false, false, false, false}, {144, 30, false, false, false, false}, {164, 3, false, false, false, false},
    {173, -1, true, true, false, false},   {175, 4, false, false, false, false},  {181, 5, false, false, false, false},
};

bool Has_Realm(const Player_Record &wizard, int realm)
{
    return wizard.Prim_Realm == realm || wizard.Sec_Realm == realm;
}

// A city of any owner counts, since the owner is not compared.
bool On_City_Square(int wx, int wy, int wp)
{
    for (int16_t c = 0; c < _cities; c++) {
        if (_CITIES[c].wx == wx && _CITIES[c].wy == wy && _CITIES[c].wp == wp) return true;
    }
    return false;
}

// Like On_City_Square but on either plane, because a plane shift keeps the column and changes only
// the plane.
bool On_City_Column(int wx, int wy)
{
    for (int16_t c = 0; c < _cities; c++) {
        if (_CITIES[c].wx == wx && _CITIES[c].wy == wy) return true;
    }
    return false;
}

// Needs at least one hostile opponent, so callers test the count first: RANDOM(0) has no entry to
// name. Half of the picks take the first entry outright and the other half draw evenly from the
// first six at most. With three opponents the first therefore comes up 1/2 + 1/6 = 2/3 of the time
// and the other two 1/6 each.
int16_t Hostile_Opponent_Pick(void)
{
    if (RANDOM(2) == 1) return _cp_hostile_opponents[0];
    int16_t count = _cp_hostile_opponent_count > 6 ? 6 : _cp_hostile_opponent_count;
    return _cp_hostile_opponents[RANDOM(count) - 1];
}

// Has to hold before World_Square_Index is used to read _landmasses, or the read could fall
// outside the map data.
bool Square_On_Map(int wx, int wy, int wp)
{
    return wp >= 0 && wp <= 1 && wx >= 0 && wx < WORLD_WIDTH && wy >= 0 && wy < WORLD_HEIGHT;
}

}  // namespace

// Returns only when the release flag is set, so the callers still need their own return of 0 after
// it.
void Cast_Spell_Target_Error(int16_t spell_idx)
{
    char text[64];
    // An index outside the spell table, or a table not yet loaded, is reported as "?" instead of
    // being read.
    const char *name = (spell_data_table != nullptr && spell_idx >= 0 && spell_idx < NUM_SPELLS)
                           ? spell_data_table[spell_idx].name
                           : "?";
    // The precision caps the name at 19 characters, so the whole text stays well below the 64
    // bytes of the buffer.
    snprintf(text, sizeof(text), "%.19s could not be found for CP.", name);
    if (Check_Release_Version() != 0) {
        STU_LOG(SEV_ERROR, LC_AIDUDES, "%s", text);
        return;
    }
    Exit_With_Message(text);
}

// Works in two passes: first it settles on one stack, then it looks only at the player's units on
// that stack's square. If none of them qualifies the result is 0; the next strongest stack is not
// tried.
int16_t Select_Unit_For_Enchantment(int16_t player_idx, uint32_t enchantment_mask, int16_t *unit_idx,
                                    int16_t regular_only, int16_t creatures_only, int16_t above_type_40_only,
                                    int16_t mobility_mode)
{
    int stack = -1;
    int16_t best_strength = 0;
    int16_t count = _ai_all_own_stack_count > AI_OWN_STACKS_MAX ? AI_OWN_STACKS_MAX : _ai_all_own_stack_count;
    for (int s = 0; s < count; s++) {
        const AI_Own_Stack &own = _ai_all_own_stacks[s];
        // Units inside a city are left out here, so that the enchantment goes to a stack in the
        // field.
        if (own.strength > best_strength && !On_City_Square(own.wx, own.wy, own.wp)) {
            best_strength = own.strength;
            stack = s;
        }
    }
    // Reached when no stack of positive strength stands outside the cities. The stack on the
    // fortress square is then taken whatever its strength.
    if (stack < 0) {
        const Fortress_Record &fortress = _FORTRESSES[player_idx];
        for (int s = 0; s < count; s++) {
            const AI_Own_Stack &own = _ai_all_own_stacks[s];
            if (own.wx == fortress.wx && own.wy == fortress.wy && own.wp == fortress.wp) stack = s;
        }
    }
    if (stack < 0) return 0;
    const AI_Own_Stack &chosen = _ai_all_own_stacks[stack];
    int best_score = 0;
    int16_t found = 0;
    for (int16_t u = 0; u < _units; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx != player_idx || unit.wx != chosen.wx || unit.wy != chosen.wy || unit.wp != chosen.wp) {
            continue;
        }
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        // The two options split the types at NUM_SUMMONED_TYPE_FIRST: regular_only keeps those
        // below it, creatures_only those from it upward. Setting both would leave no unit.
        if (regular_only && unit.type >= NUM_SUMMONED_TYPE_FIRST) continue;
        if (creatures_only && unit.type < NUM_SUMMONED_TYPE_FIRST) continue;
        // Transports, and units that can found an outpost or meld, are no targets under any
        // option.
        if (type.Transport > 0 || (type.Abilities & (UA_CREATEOUTPOST | UA_MELD)) != 0) continue;
        // Type 41 is the first one admitted.
        if (above_type_40_only && unit.type <= 40) continue;
        // One shared bit is enough to exclude the unit. A mask of 0, from a row with bit -1,
        // excludes nothing.
        if ((unit.enchantments & enchantment_mask) != 0) continue;
        if (unit.type == UNIT_TYPE_NO_PLAIN_ENCHANTMENT && !mobility_mode) continue;
        int score = type.Upkeep;
        // A type that already swims or flies gains too little from a mobility spell to be chosen:
        // a score of 0 cannot beat best_score.
        if (mobility_mode && (type.Move_Flags & (MV_SWIMMING | MV_FLYING)) != 0) score = 0;
        // Upkeep has to be above zero, so a unit whose type costs no upkeep is not picked even
        // when it is alone in the stack.
        if (score > best_score) {
            best_score = score;
            *unit_idx = u;
            found = 1;
        }
    }
    return found;
}

int16_t AITP_Unit_Enchantment(int16_t kind, int16_t *unit_idx, int16_t spell_idx, int16_t player_idx)
{
    // Any other kind is reported as an error before the spell is looked at.
    if (kind != 0) {
        Cast_Spell_Target_Error(spell_idx);
        return 0;
    }
    // Has no row, but is turned down quietly; without this line it would reach the error report
    // below and could end the program.
    if (spell_idx == spl_Sorcery_Uncommon_1) return 0;
    for (const Unit_Enchantment_Row &row : UNIT_ENCHANTMENT_ROWS) {
        if (row.spell != spell_idx) continue;
        // The shift is done on an unsigned value because rows go up to bit 31, as for spell 143,
        // which would not fit a signed int.
        uint32_t mask = row.bit < 0 ? 0 : (uint32_t)1 << row.bit;
        return Select_Unit_For_Enchantment(player_idx, mask, unit_idx, row.regular_only, row.creatures_only,
                                           row.above_type_40_only, row.mobility_mode);
    }
    Cast_Spell_Target_Error(spell_idx);
    return 0;
}

// Finds the strongest enemy stack that stands near one of the player's cities or units on the same
// plane. A strong stack that threatens nothing is ignored.
int16_t AITP_Attack_Stack(int16_t player_idx, int16_t *wx, int16_t *wy, int16_t *wp)
{
    int32_t best = 0;
    int16_t found = 0;
    int16_t count = _ai_all_enemy_stack_count > AI_ENEMY_STACKS_MAX ? AI_ENEMY_STACKS_MAX : _ai_all_enemy_stack_count;
    for (int s = 0; s < count; s++) {
        const AI_Enemy_Stack &enemy = _ai_all_enemy_stacks[s];
        // Read as an unsigned 16-bit number, so that a strength above 32767 kept in a signed field
        // does not turn negative: -1 counts as 65535.
        int32_t strength = (uint16_t)enemy.strength;
        // Tested before the scans of cities and units, which are the costly part and cannot matter
        // for a stack no stronger than the best.
        if (strength <= best) continue;
        bool threat = false;
        for (int16_t c = 0; c < _cities && !threat; c++) {
            const City_Record &city = _CITIES[c];
            if (city.owner_idx != player_idx || city.wp != enemy.wp) continue;
            // The guarded distance is 2, or 3 with City Walls, or 5 with a Seers Tower. The tower
            // is tested last, so it wins when both stand.
            int16_t radius = 2;
            if (City_Building_Stands(city, bt_City_Walls)) radius = 3;
            if (City_Building_Stands(city, bt_Seers_Tower)) radius = 5;
            threat = Delta_XY_With_Wrap(enemy.wx, enemy.wy, city.wx, city.wy, WORLD_WIDTH) <= radius;
        }
        // Runs only while no city is threatened; the loop condition also stops it at the first
        // unit in reach.
        for (int16_t u = 0; u < _units && !threat; u++) {
            const Unit_Record &unit = _UNITS[u];
            if (unit.owner_idx != player_idx || unit.wp != enemy.wp) continue;
            threat = Delta_XY_With_Wrap(enemy.wx, enemy.wy, unit.wx, unit.wy, WORLD_WIDTH) <= OWN_UNIT_THREAT_RADIUS;
        }
        if (threat) {
            best = strength;
            *wx = enemy.wx;
            *wy = enemy.wy;
            *wp = enemy.wp;
            found = 1;
        }
    }
    return found;
}

// Tries four kinds of target in a fixed order and returns at the first that yields one: a human
// city with a Flying Fortress, the player's own warped node, its own cursed city, then an
// enchanted human unit. A later kind is considered only when the earlier ones gave nothing.
int16_t AITP_Disenchant(int16_t player_idx, int16_t *wx, int16_t *wy, int16_t *wp)
{
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        // The coin is tossed anew for each such city. With two of them the first is taken in 1/2
        // of the cases, the second in 1/4, and the remaining 1/4 go on to the nodes.
        if (city.owner_idx == HUMAN_PLAYER_IDX && city.enchantments[ce_Flying_Fortress] != 0 && RANDOM(2) == 1) {
            *wx = city.wx;
            *wy = city.wy;
            *wp = city.wp;
            return 1;
        }
    }
    int best = 0;
    int node_found = -1;
    for (int n = 0; n < NUM_NODES; n++) {
        const Node_Record &node = _NODES[n];
        // Only nodes that the caster itself holds count, as the aim is to win back their use; the
        // most powerful goes first.
        if (node.owner_idx == player_idx && (node.flags & NODE_WARPED) != 0 && node.power > best) {
            best = node.power;
            node_found = n;
        }
    }
    if (node_found >= 0) {
        *wx = _NODES[node_found].wx;
        *wy = _NODES[node_found].wy;
        *wp = _NODES[node_found].wp;
        return 1;
    }
    int16_t best_value = 0;
    int city_found = -1;
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        bool cursed = city.enchantments[ce_Cursed_Lands] != 0 || city.enchantments[ce_Famine] != 0 ||
                      city.enchantments[ce_Chaos_Rift] != 0 || city.enchantments[ce_Evil_Presence] != 0;
        // The value list is indexed by city index, like _CITIES, and a cursed city whose value is
        // 0 or less is passed over.
        if (city.owner_idx == player_idx && cursed && _ai_all_own_city_values[c] > best_value) {
            best_value = _ai_all_own_city_values[c];
            city_found = c;
        }
    }
    if (city_found >= 0) {
        *wx = _CITIES[city_found].wx;
        *wy = _CITIES[city_found].wy;
        *wp = _CITIES[city_found].wp;
        return 1;
    }
    // The last choice is limited to the landmass of the caster's fortress. Without a fortress
    // square on the map there is no landmass to compare, so nothing is picked.
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    if (!Square_On_Map(fortress.wx, fortress.wy, fortress.wp)) return 0;
    uint8_t landmass = _landmasses[World_Square_Index(fortress.wx, fortress.wy, fortress.wp)];
    int best_cost = 0;
    int unit_found = -1;
    for (int16_t u = 0; u < _units; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx != HUMAN_PLAYER_IDX || unit.enchantments == 0 || !Square_On_Map(unit.wx, unit.wy, unit.wp) ||
            _landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)] != landmass) {
            continue;
        }
        int cost = _unit_type_table[unit.type].cost;
        // Ranks by the cost of the unit's type, not by the number or worth of the enchantments on
        // it.
        if (cost > best_cost) {
            best_cost = cost;
            unit_found = u;
        }
    }
    if (unit_found < 0) return 0;
    *wx = _UNITS[unit_found].wx;
    *wy = _UNITS[unit_found].wy;
    *wp = _UNITS[unit_found].wp;
    return 1;
}

// Looks for the strongest settler stack on plane 0 that could stand on the same column of plane 1.
// The caster's index is not read: the own-stack list alone decides whose stacks these are. The
// square handed back is the one the stack leaves, so wp is 0.
int16_t AITP_Plane_Shift(int16_t player_idx, int16_t *wx, int16_t *wy, int16_t *wp)
{
    int16_t best = 0;
    int16_t found = 0;
    int16_t count = _ai_all_own_stack_count > AI_OWN_STACKS_MAX ? AI_OWN_STACKS_MAX : _ai_all_own_stack_count;
    for (int s = 0; s < count; s++) {
        const AI_Own_Stack &own = _ai_all_own_stacks[s];
        if (own.wp != 0 || (own.flags & AI_STACK_SETTLER) == 0 || own.strength <= best ||
            On_City_Column(own.wx, own.wy)) {
            continue;
        }
        // The square on the far plane has to carry the stack: water that can be sailed when a
        // transport is with it, otherwise land.
        bool suits = (own.flags & AI_STACK_TRANSPORT) != 0 ? Square_Is_Sailable(own.wx, own.wy, 1) != 0
                                                           : Square_Is_OceanLike(own.wx, own.wy, 1) == 0;
        if (!suits) continue;
        best = own.strength;
        *wx = own.wx;
        *wy = own.wy;
        *wp = own.wp;
        found = 1;
    }
    return found;
}

// A spell other than Warp Node gets 0 without an error report, unlike in the wizard pickers.
int16_t AITP_Node(int16_t *node_idx, int16_t spell_idx)
{
    if (spell_idx != spl_Warp_Node || _cp_hostile_opponent_count < 1) return 0;
    int16_t owner = Hostile_Opponent_Pick();
    int best = 0;
    int16_t found = 0;
    for (int16_t n = 0; n < NUM_NODES; n++) {
        const Node_Record &node = _NODES[n];
        // Nodes already warped are skipped, since a second casting on them would add nothing;
        // among the rest the most powerful wins. Only the one opponent drawn is searched, so the
        // result can be 0 while another opponent has a fitting node.
        if (node.owner_idx == owner && (node.flags & NODE_WARPED) == 0 && node.power > best) {
            best = node.power;
            *node_idx = n;
            found = 1;
        }
    }
    return found;
}

// Draws a single opponent and accepts or refuses it; a refusal is not followed by another draw.
int16_t AITP_Attack_Wizard(int16_t *wizard_idx, int16_t spell_idx, int16_t caster_idx)
{
    if (spell_idx != spl_Spell_Blast && spell_idx != spl_Death_Uncommon_1 && spell_idx != spl_Death_Uncommon_7 &&
        spell_idx != spl_Death_Very_Rare_1) {
        Cast_Spell_Target_Error(spell_idx);
        return 0;
    }
    if (_cp_hostile_opponent_count < 1 || caster_idx < 0 || caster_idx >= NUM_PLAYERS) return 0;
    int16_t victim = Hostile_Opponent_Pick();
    if (victim < 0 || victim >= NUM_PLAYERS) return 0;
    const Player_Record &target = _players[victim];
    // Mana already put into the victim's current spell. A cost of 300 with 120 remaining means 180
    // invested.
    int32_t invested = (int32_t)target.casting_cost_original - target.casting_cost_remaining;
    // The victim must be casting, and the caster must hold the invested mana plus 50: for 180
    // invested a reserve of 230 passes and 229 does not. The same test covers all four spells.
    if (target.casting_spell_idx == 0 || (int32_t)_players[caster_idx].mana_reserve - 50 < invested) return 0;
    *wizard_idx = victim;
    return 1;
}

// Gives each overland enchantment a score from the caster's realms, then takes the highest scored
// one held by any other player. Spell Binding has its own table, because there the caster gains
// the enchantment instead of ending it.
int16_t AITP_Disjunction(int16_t *wizard_idx, int16_t *slot, int16_t spell_idx, int16_t caster_idx)
{
    bool binding = spell_idx == spl_Spell_Binding;
    if (!binding && spell_idx != spl_Disjunction_True && spell_idx != spl_Arcane_10) {
        Cast_Spell_Target_Error(spell_idx);
        return 0;
    }
    if (caster_idx < 0 || caster_idx >= NUM_PLAYERS) return 0;
    const Player_Record &caster = _players[caster_idx];
    bool life = Has_Realm(caster, REALM_LIFE);
    bool nature = Has_Realm(caster, REALM_NATURE);
    bool chaos = Has_Realm(caster, REALM_CHAOS);
    bool death = Has_Realm(caster, REALM_DEATH);
    int16_t scores[NUM_OVERLAND_ENCHANTMENTS] = {};
    if (binding) {
        // One score per slot of Globals, in slot order. Only slots 0 and 10 depend on the caster:
        // 30 instead of 100 when it has Death or Chaos respectively.
        const int16_t table[NUM_OVERLAND_ENCHANTMENTS] = {(int16_t)(death ? 30 : 100),
                                                          10,
                                                          50,
                                                          20,
                                                          15,
                                                          100,
                                                          10,
                                                          10,
                                                          20,
                                                          20,
                                                          (int16_t)(chaos ? 30 : 100),
                                                          50,
                                                          20,
                                                          30,
                                                          40,
                                                          30,
                                                          30,
                                                          20,
                                                          15,
                                                          30,
                                                          10,
                                                          60,
                                                          1,
                                                          1};
        for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) scores[k] = table[k];
    } else {
        // A score of 0 protects an enchantment from being chosen at all. For a Chaos caster slot
        // 10 falls from 100 to 0 while slots 8 and 15 rise from 0 to 200.
        const int16_t table[NUM_OVERLAND_ENCHANTMENTS] = {(int16_t)(life ? 200 : 50),
                                                          (int16_t)(life || nature ? 200 : 0),
                                                          50,
                                                          20,
                                                          15,
                                                          250,
                                                          10,
                                                          10,
                                                          (int16_t)(death || chaos ? 200 : 0),
                                                          (int16_t)(caster.Prim_Realm == REALM_DEATH ? 0 : 50),
                                                          (int16_t)(chaos ? 0 : 100),
                                                          50,
                                                          20,
                                                          30,
                                                          40,
                                                          (int16_t)(chaos ? 200 : 0),
                                                          (int16_t)(death ? 200 : 0),
                                                          20,
                                                          15,
                                                          30,
                                                          10,
                                                          60,
                                                          1,
                                                          1};
        for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) scores[k] = table[k];
    }
    int16_t best = 0;
    int16_t found = 0;
    // The best score carries over from player to player, so equal scores go to the lower player
    // index, then to the lower slot.
    for (int16_t k = 0; k < _num_players && k < NUM_PLAYERS; k++) {
        if (k == caster_idx) continue;
        for (int16_t s = 0; s < NUM_OVERLAND_ENCHANTMENTS; s++) {
            if (_players[k].Globals[s] != 0 && scores[s] > best) {
                best = scores[s];
                *wizard_idx = k;
                *slot = s;
                found = 1;
            }
        }
    }
    return found;
}

// Works directly on the Globals of the player record, so a dropped enchantment is gone at once.
// Eternal Night and Chaos Surge stay only with a wizard who has their realm; the other three
// tested here go when the wizard has a realm that clashes with them.
void AI_Sanity_Check_Overland_Enchantments(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    Player_Record &wizard = _players[player_idx];
    uint8_t *held = wizard.Globals;
    if (held[ge_Eternal_Night] != 0 && !Has_Realm(wizard, REALM_DEATH)) held[ge_Eternal_Night] = 0;
    if (held[ge_Evil_Omens] != 0 && (Has_Realm(wizard, REALM_LIFE) || Has_Realm(wizard, REALM_NATURE))) {
        held[ge_Evil_Omens] = 0;
    }
    if (held[ge_Chaos_Surge] != 0 && !Has_Realm(wizard, REALM_CHAOS)) held[ge_Chaos_Surge] = 0;
    if (held[ge_Tranquility] != 0 && Has_Realm(wizard, REALM_CHAOS)) held[ge_Tranquility] = 0;
    if (held[ge_Life_Force] != 0 && Has_Realm(wizard, REALM_DEATH)) held[ge_Life_Force] = 0;
    // Comes after the realm tests but overrides them: a reserve of exactly 0 clears every slot.
    if (wizard.mana_reserve == 0) {
        for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) held[k] = 0;
    }
}
