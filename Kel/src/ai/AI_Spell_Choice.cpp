/*
 * Chooses and starts the overland spell of a computer wizard. AI_Spell_Select first marks the AI
 * groups of the known spells, then weighs the casting groups from the state of the game, draws
 * one, and lets that group's selector name the spell. A mana check may still cancel it before it
 * goes to Rules_Start_Overland_Cast. The marks in g_ai_spell_group_flags must be fresh when the
 * weights are computed. Weighing also has side effects: it sets AI_NodeOpportunity and the
 * wizard's Target_Wizard.
 */
#include "ai/AI_Spell_Choice.h"

#include <initializer_list>

#include "Memory_Util.h"
#include "ai/AI_Data.h"
#include "ai/AI_Evaluation.h"
#include "ai/AI_Spell_Selectors.h"
#include "heroes/Offers.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Rule_Services.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

int16_t AI_NodeOpportunity = 0;

namespace {

// The codes index the flag array directly, so they must stay below AI_GROUP_CODES.
bool Flag_Set(std::initializer_list<int> codes)
{
    for (int c : codes) {
        if (g_ai_spell_group_flags[c] != 0) return true;
    }
    return false;
}

bool Realm_Is(int16_t realm, std::initializer_list<int> realms)
{
    for (int r : realms) {
        if (realm == r) return true;
    }
    return false;
}

bool Either_Realm_Is(const Player_Record &wizard, std::initializer_list<int> realms)
{
    return Realm_Is(wizard.Prim_Realm, realms) || Realm_Is(wizard.Sec_Realm, realms);
}

// True if any player, the asking one included, holds at least one of the slots.
int16_t Any_Wizard_Holds(std::initializer_list<int> slots)
{
    for (int16_t p = 0; p < _num_players && p < NUM_PLAYERS; p++) {
        for (int slot : slots) {
            if (AI_Holds_Enchantment(p, slot)) return 1;
        }
    }
    return 0;
}

// Additions come first and the factors last, so the factors scale everything. With 2 heroes,
// strategy 3, an open node, a matching retort and the summoning circle away from the fortress:
// 140, 170, 200, 300, 1500.
int32_t Summoning_Weight(int16_t player_idx)
{
    const Player_Record &wizard = _players[player_idx];
    int32_t weight = 100 + 10 * (6 - Player_Hero_Count(player_idx));
    if (wizard.Magic_Strategy == 3) weight += 30;

    // Reset on each call, so it describes the wizard weighed last.
    AI_NodeOpportunity = 0;
    int16_t plane = wizard.summon_wp;
    bool has_melder = false;
    for (int16_t unit_idx = 0; unit_idx < _units; unit_idx++) {
        const Unit_Record &unit = _UNITS[unit_idx];
        if (unit.owner_idx == player_idx && unit.wp == plane && (_unit_type_table[unit.type].Abilities & UA_MELD)) {
            has_melder = true;
            break;
        }
    }
    // A node counts only when the wizard has no melding unit on the summoning plane, that is, when
    // summoning one would help. The bonus is given once, however many nodes are open.
    if (!has_melder) {
        for (int node = 0; node < NUM_NODES; node++) {
            if (_NODES[node].wp == plane && _NODES[node].owner_idx != player_idx) {
                AI_NodeOpportunity = 1;
                weight += 30;
                break;
            }
        }
    }
    // Holding both retorts still applies the factor once.
    if (wizard.retorts[rtr_Conjurer] != 0 || wizard.retorts[rtr_Channeler] != 0) {
        weight = weight * 3 / 2;
    }
    if (Player_Summon_City_Is_Fortress_City(player_idx) == 0) {
        weight *= 5;
    }
    return weight;
}

// Adds up what there is to dispel, and gives 0 unless the wizard knows one of the two dispelling
// spells. Two curses on own cities and ten enchanted human units on the fortress landmass make 80
// + 50 = 130.
int32_t Disenchant_Weight(int16_t player_idx)
{
    if (!AI_Knows_Spell(player_idx, spl_Arcane_4) && !AI_Knows_Spell(player_idx, spl_Disenchant_True)) {
        return 0;
    }
    int32_t weight = 0;
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        if (city.owner_idx == player_idx) {
            for (int entry : {ce_Chaos_Rift, ce_Evil_Presence, ce_Cursed_Lands, ce_Pestilence, ce_Famine}) {
                if (city.enchantments[entry] != 0) weight += 40;
            }
        }
        if (city.owner_idx == HUMAN_PLAYER_IDX && city.enchantments[ce_Flying_Fortress] != 0) weight += 300;
    }
    for (int node = 0; node < NUM_NODES; node++) {
        if (_NODES[node].owner_idx == player_idx && (_NODES[node].flags & 1) != 0) weight += 100;
    }
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    // The bounds are checked before the landmass array is indexed, here for the fortress and below
    // for each unit.
    if (fortress.wp <= 1 && fortress.wx < WORLD_WIDTH && fortress.wy < WORLD_HEIGHT) {
        uint8_t landmass = _landmasses[World_Square_Index(fortress.wx, fortress.wy, fortress.wp)];
        for (int16_t unit_idx = 0; unit_idx < _units; unit_idx++) {
            const Unit_Record &unit = _UNITS[unit_idx];
            if (unit.owner_idx == HUMAN_PLAYER_IDX && unit.enchantments != 0 && unit.wp <= 1 && unit.wx < WORLD_WIDTH &&
                unit.wy < WORLD_HEIGHT && _landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)] == landmass) {
                weight += 5;
            }
        }
    }
    return weight;
}

// Sums a price for each listed enchantment that other wizards hold, so the same enchantment held
// by two rivals counts twice. The wizard's own are skipped, and without a suitable spell the
// weight is 0.
int32_t Disjunction_Weight(int16_t player_idx)
{
    if (!AI_Knows_Spell(player_idx, spl_Arcane_10) && !AI_Knows_Spell(player_idx, spl_Disjunction_True)) {
        return 0;
    }
    const Player_Record &caster = _players[player_idx];
    int32_t weight = 0;
    for (int16_t q = 0; q < _num_players && q < NUM_PLAYERS; q++) {
        if (q == player_idx) continue;
        const Player_Record &rival = _players[q];
        auto holds = [q](int slot) { return AI_Holds_Enchantment(q, slot); };
        // This test looks at the caster: a wizard whose primary realm is Death has no wish to end
        // Eternal Night.
        if (holds(ge_Eternal_Night) && caster.Prim_Realm != REALM_DEATH) weight += 100;
        if (holds(ge_Evil_Omens)) {
            if (Realm_Is(rival.Prim_Realm, {REALM_LIFE, REALM_NATURE})) weight += 300;
            if (Realm_Is(rival.Sec_Realm, {REALM_LIFE, REALM_NATURE})) weight += 150;
        }
        if (holds(ge_Zombie_Mastery)) weight += 100;
        if (holds(ge_Slot_3)) weight += 50;
        if (holds(ge_Wind_Mastery)) weight += 25;
        // By far the largest entry, so this enchantment alone usually decides the sum.
        if (holds(ge_Suppress_Magic)) weight += 2000;
        if (holds(ge_Natures_Wrath)) {
            if (Realm_Is(rival.Prim_Realm, {REALM_DEATH, REALM_CHAOS})) weight += 400;
            if (Realm_Is(rival.Sec_Realm, {REALM_DEATH, REALM_CHAOS})) weight += 200;
        }
        if (holds(ge_Unit_Recovery)) weight += 50;
        if (holds(ge_Chaos_Surge) && !Either_Realm_Is(rival, {REALM_CHAOS})) weight += 100;
        if (holds(ge_Slot_11)) weight += 200;
        if (holds(ge_Great_Wasting)) weight += 50;
        if (holds(ge_Meteor_Storm)) weight += 100;
        if (holds(ge_Armageddon)) weight += 200;
        if (holds(ge_Tranquility)) {
            if (rival.Prim_Realm == REALM_CHAOS) weight += 500;
            if (rival.Sec_Realm == REALM_CHAOS) weight += 250;
        }
        if (holds(ge_Life_Force)) {
            if (rival.Prim_Realm == REALM_DEATH) weight += 500;
            if (rival.Sec_Realm == REALM_DEATH) weight += 250;
        }
        if (holds(ge_Crusade)) weight += 100;
        if (holds(ge_Fame_Bonus)) weight += 10;
        if (holds(ge_Holy_Arms)) weight += 100;
        if (holds(ge_Planar_Seal)) {
            // A human holder adds 225 in all. For other rivals the extra 200 comes one time in
            // five, and only then is a random number drawn.
            if (q == HUMAN_PLAYER_IDX || RANDOM(5) == 1) weight += 200;
            weight += 25;
        }
        if (holds(ge_Charm_of_Life)) weight += 200;
    }
    return weight;
}

// The spell-target opponent and its weight, or -1 and 0.
int16_t Choose_Spell_Target_Opponent(int16_t player_idx, int32_t *chosen_weight)
{
    *chosen_weight = 0;
    int16_t count = _cp_hostile_opponent_count;
    if (count < 1) {
        return -1;
    }
    // The weights array has six entries.
    if (count > 6) count = 6;
    const Player_Record &caster = _players[player_idx];
    uint16_t weights[6] = {};
    for (int k = 0; k < count; k++) {
        int16_t o = _cp_hostile_opponents[k];
        // A bad entry keeps weight 0, so the weights stay in step with the opponent list.
        if (o < 0 || o >= NUM_PLAYERS) continue;
        // Hostility raises the weight: relation -20 and goodwill 10 give 100 + 20 - 20 = 100, a
        // treaty value of 3 or more makes it 150, and for the human at difficulty 4 it becomes
        // 750.
        int32_t weight = 100 - caster.Dipl_Relation[o] - 2 * caster.Dipl_Goodwill[o];
        if (weight < 0) weight = 0;
        if (caster.Dipl_Treaty[o] >= 3) weight += 50;
        if (o == HUMAN_PLAYER_IDX) weight *= _difficulty + 1;
        // Saturated before the cast, as a plain narrowing to 16 bits could wrap a large weight to
        // a small one.
        weights[k] = (uint16_t)AI_Saturate_Weight(weight);
    }
    int16_t target = Get_Weighted_Choice(weights, count);
    // The draw halves the weights in place; the attack weight reads them as the draw left them.
    *chosen_weight = weights[target];
    return target;
}

// One spell's entry in the weighing of global spells: it adds to its group's weight when known,
// not already in force and, where realms are given, aimed at a human of such a realm.
struct Global_Row {
    int16_t spell;
    int16_t slot;  // -1: no slot to test
    int16_t group;
    int16_t human_realms;  // bit r: the human's primary or secondary realm must be r; 0: no test
};

constexpr int16_t REALM_BITS_DEATH_CHAOS = (1 << REALM_DEATH) | (1 << REALM_CHAOS);
constexpr int16_t REALM_BITS_LIFE_NATURE = (1 << REALM_LIFE) | (1 << REALM_NATURE);

// Rows of the same group add up. Rows with slot -1 count whenever the spell is known, since there
// is no lasting enchantment to test for.
const Global_Row GLOBAL_ROWS[] = {
    {spl_Nature_Very_Rare_8, ge_Unit_Recovery, asg_Global, 0},
    {spl_Natures_Wrath, ge_Natures_Wrath, asg_Suppression, REALM_BITS_DEATH_CHAOS},
    {spl_Wind_Mastery, ge_Wind_Mastery, asg_Global, 0},
    {spl_Awareness, ge_Awareness, asg_Global, 0},
    {spl_Sorcery_Uncommon_9, ge_Slot_3, asg_Global, 0},
    {spl_Suppress_Magic, ge_Suppress_Magic, asg_Suppression, 0},
    {spl_Spell_Binding, -1, asg_Global, 0},
    {spl_Great_Wasting, ge_Great_Wasting, asg_Global, 0},
    {spl_Chaos_Surge, ge_Chaos_Surge, asg_Global, 0},
    {spl_Chaos_Very_Rare_7, ge_Slot_11, asg_Global, 0},
    {spl_Meteor_Storm, ge_Meteor_Storm, asg_Global, 0},
    {spl_Armageddon, ge_Armageddon, asg_Global, 0},
    {spl_Life_Common_7, ge_Fame_Bonus, asg_Global, 0},
    {spl_Holy_Arms, ge_Holy_Arms, asg_Global, 0},
    {spl_Charm_Of_Life, ge_Charm_of_Life, asg_Global, 0},
    {spl_Crusade, ge_Crusade, asg_Global, 0},
    {spl_Great_Unsummoning, -1, asg_Global, 0},
    {spl_Death_Wish, -1, asg_Global, 0},
    {spl_Life_Force, ge_Life_Force, asg_Suppression, 1 << REALM_DEATH},
    {spl_Tranquility, ge_Tranquility, asg_Suppression, 1 << REALM_CHAOS},
    {spl_Eternal_Night, ge_Eternal_Night, asg_Global, 0},
    {spl_Evil_Omens, ge_Evil_Omens, asg_Suppression, REALM_BITS_LIFE_NATURE},
    {spl_Zombie_Mastery, ge_Zombie_Mastery, asg_Global, 0},
};

bool Human_Realm_In(int16_t realm_bits)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    // The range check keeps the shift defined; a realm outside 0 to 15 matches nothing.
    auto in = [realm_bits](int16_t realm) { return realm >= 0 && realm < 16 && (realm_bits & (1 << realm)) != 0; };
    return in(human.Prim_Realm) || in(human.Sec_Realm);
}

}  // namespace

// Finds the city at the fortress and the city at the summoning circle and compares them. The
// answer is 0 when either square holds no city, even if both squares are the same.
int16_t Player_Summon_City_Is_Fortress_City(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return 0;
    }
    const Player_Record &wizard = _players[player_idx];
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    int fortress_city = -1;
    int summon_city = -1;
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        if (city.wx == fortress.wx && city.wy == fortress.wy && city.wp == fortress.wp) fortress_city = city_idx;
        if (city.wx == wizard.summon_wx && city.wy == wizard.summon_wy && city.wp == wizard.summon_wp) {
            summon_city = city_idx;
        }
    }
    return (fortress_city >= 0 && fortress_city == summon_city) ? 1 : 0;
}

// Compares city counts on plane 1 only; a tie gives 0.
int16_t AI_Has_More_Dudaze_Cities(int16_t player_idx)
{
    int human = 0;
    int own = 0;
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        if (city.wp != 1) continue;
        if (city.owner_idx == HUMAN_PLAYER_IDX) human++;
        if (city.owner_idx == player_idx) own++;
    }
    return own > human ? 1 : 0;
}

int16_t SPL_IsLifeSupressed(void) { return Any_Wizard_Holds({ge_Evil_Omens}); }
int16_t CRP_SPL_IsNatSuppressed(void) { return Any_Wizard_Holds({ge_Evil_Omens}); }
// Either of the two enchantments is enough.
int16_t SPL_IsDthSuppressed(void) { return Any_Wizard_Holds({ge_Life_Force, ge_Natures_Wrath}); }
int16_t SPL_IsChsSuppressed(void) { return Any_Wizard_Holds({ge_Natures_Wrath}); }

int16_t AI_Has_Targetable_City(int16_t player_idx)
{
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        // The contacts field is read as a row of bits, one per player.
        if (Test_Bit_Field(player_idx, (const uint8_t *)&_CITIES[city_idx].contacts) != 0) return 1;
    }
    return 0;
}

// Marks the AI group of every known spell, for Flag_Set to read. Groups in the excluded list stay
// 0 even when known, so testing one of those codes in Flag_Set would never succeed.
void AI_Compute_Spells_Info(int16_t player_idx)
{
    static const int EXCLUDED[] = {0, 1, 5, 12, 16, 17, 19, 20, 24, 31, 35, 36, 43, 47, 55, 59, 60, 70, 77, 81, 82};
    for (int c = 0; c < AI_GROUP_CODES; c++) g_ai_spell_group_flags[c] = 0;
    if (spell_data_table == nullptr) {
        return;
    }
    for (int16_t spell = 1; spell < NUM_SPELLS; spell++) {
        if (!AI_Knows_Spell(player_idx, spell)) continue;
        int code = spell_data_table[spell].AI_Group;
        // Codes beyond the array count as excluded, which keeps the write below in bounds.
        bool excluded = code >= AI_GROUP_CODES;
        for (int e : EXCLUDED) excluded = excluded || code == e;
        if (!excluded) g_ai_spell_group_flags[code] = 1;
    }
}

// Fills one weight per casting group, 0 meaning the group cannot be drawn. Later steps overwrite,
// add to or clear earlier ones, so their order matters. For an invalid player the weights are all
// 0.
void AI_Spell_Group_Weights(int16_t player_idx, int32_t *weights)
{
    for (int g = 0; g < AI_CASTING_GROUPS; g++) weights[g] = 0;
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return;
    }
    Player_Record &wizard = _players[player_idx];
    weights[asg_Summon] = Summoning_Weight(player_idx);
    weights[asg_Disenchant] = Disenchant_Weight(player_idx);
    weights[asg_Disjunction] = Disjunction_Weight(player_idx);
    if (AI_Knows_Spell(player_idx, spl_Spell_Of_Mastery)) weights[asg_Spell_Of_Mastery] = 500;

    int32_t opponent_weight = 0;
    // Stored whether or not an attack spell is known; -1 means there is no hostile opponent, and
    // the attack group then keeps weight 0.
    wizard.Target_Wizard = Choose_Spell_Target_Opponent(player_idx, &opponent_weight);
    if (wizard.Target_Wizard != -1 && Flag_Set({9, 14, 28, 33, 38, 39, 41, 52, 57, 74, 79, 84, 86})) {
        // An unknown personality uses entry 0, so the table is not read out of range.
        int16_t personality = (wizard.Personality >= 0 && wizard.Personality < 6) ? wizard.Personality : 0;
        // An opponent weight of 200 and a modifier of 40 would give 60. A negative sum is raised
        // to 0, because the draw takes unsigned weights.
        int32_t weight = (opponent_weight + TBL_AI_PRS_War_Mod[personality]) / 4;
        weights[asg_Attack] = weight < 0 ? 0 : weight;
    }

    if (Flag_Set({8, 27})) {
        weights[asg_City_Enchantment] = _players[HUMAN_PLAYER_IDX].Dipl_Contacted[player_idx] == 1 ? 50 : 5;
    }
    // Replaces the 50 or 5 from above and does not add to it.
    if (Flag_Set({37, 51, 66, 73})) weights[asg_City_Enchantment] = 150;

    if (Flag_Set({6, 25, 48, 71})) {
        weights[asg_Unit_Enchantment] = _turn < 50 ? 0 : (_turn < 200 ? 100 : 200);
    }
    if (Flag_Set({7, 10, 18, 26, 29, 50, 53, 72, 75})) {
        // Adds to the weight set above. On turn 50 this part gives (250 - 50) / 2 = 100, so a
        // wizard with spells of both kinds reaches 200; by turn 199 it has sunk to 25.
        weights[asg_Unit_Enchantment] += (_turn >= 21 && _turn <= 199) ? (250 - _turn) / 2 : 25;
    }

    for (const Global_Row &row : GLOBAL_ROWS) {
        if (!AI_Knows_Spell(player_idx, row.spell)) continue;
        // An enchantment already in force is not worth casting again.
        if (row.slot >= 0 && AI_Holds_Enchantment(player_idx, row.slot)) continue;
        if (row.human_realms != 0 && !Human_Realm_In(row.human_realms)) continue;
        weights[row.group] += row.spell == spl_Awareness ? 500 : (row.spell == spl_Wind_Mastery ? 75 : 100);
    }
    // Four ordinary global spells keep their 400, while five drop from 500 to 300. The Planar Seal
    // bonus is added afterwards and is not capped.
    if (weights[asg_Global] > 400) weights[asg_Global] = 300;
    if (AI_Knows_Spell(player_idx, spl_Planar_Seal) && !AI_Holds_Enchantment(player_idx, ge_Planar_Seal) &&
        AI_Has_More_Dudaze_Cities(player_idx) == 1) {
        weights[asg_Global] += 50;
    }
    // Comes after all additions to these two groups, so a low reserve rules them out completely.
    if (wizard.mana_reserve < 200) {
        weights[asg_Suppression] = 0;
        weights[asg_Global] = 0;
    }

    bool owns_city = false;
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        if (_CITIES[city_idx].owner_idx == player_idx) owns_city = true;
    }
    // The countdown is consulted only when the spell is known, because the conditions are tested
    // from left to right.
    if (AI_Knows_Spell(player_idx, spl_Summoning_Circle) && AI_Reevaluate_Summoning_Circle_Countdown(player_idx) < 0 &&
        owns_city) {
        weights[asg_Summoning_Circle] = 100;
    }
    // Gives the draw at least one nonzero weight, so that a wizard with nothing useful to cast
    // ends up casting nothing.
    weights[asg_None] = 1;
    // Callers narrow the weights to 16 bits for the draw, so they are limited here.
    for (int g = 0; g < AI_CASTING_GROUPS; g++) weights[g] = AI_Saturate_Weight(weights[g]);
}

int16_t AI_Select_Spell_Group(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return asg_None;
    }
    int32_t weights[AI_CASTING_GROUPS] = {};
    AI_Spell_Group_Weights(player_idx, weights);
    uint16_t draw[AI_CASTING_GROUPS] = {};
    for (int g = 0; g < AI_CASTING_GROUPS; g++) draw[g] = (uint16_t)weights[g];
    int16_t group = Get_Weighted_Choice(draw, AI_CASTING_GROUPS);
    // The drawn group is kept in the wizard's record as well as returned.
    _players[player_idx].Spell_Group_Target = group;
    return group;
}

int16_t AI_Spell_Select(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return 0;
    }
    // Must come before the group is drawn, since the weights read the flags it sets.
    AI_Compute_Spells_Info(player_idx);
    int16_t spell = 0;
    switch (AI_Select_Spell_Group(player_idx)) {
    case asg_Summon: spell = AI_Select_Spell_Group_Summon(player_idx); break;
    case asg_Unit_Enchantment: spell = AI_Select_Spell_Group_Unit_Enchantment(player_idx); break;
    case asg_City_Enchantment: spell = AI_Select_Spell_Group_City_Enchantment(player_idx); break;
    case asg_Disenchant: spell = AI_Select_Spell_Group_Disenchant(player_idx); break;
    case asg_Disjunction: spell = AI_Select_Spell_Group_Disjunction(player_idx); break;
    // This group and Spell of Mastery hold a single spell, so they need no selector.
    case asg_Summoning_Circle: spell = spl_Summoning_Circle; break;
    case asg_Attack: spell = AI_Select_Spell_Group_Attack(player_idx); break;
    case asg_Suppression: spell = AI_Select_Spell_Group_Suppression(player_idx); break;
    case asg_Global: spell = AI_Select_Spell_Group_Global(player_idx); break;
    case asg_Spell_Of_Mastery: spell = spl_Spell_Of_Mastery; break;
    default: spell = 0; break;
    }
    int16_t gold_income = 0;
    int16_t food_income = 0;
    int16_t mana_income = 0;
    Player_Resource_Income_Total(player_idx, &gold_income, &food_income, &mana_income);
    // Drops a spell the wizard could not pay for in reasonable time. A reserve of 200 and an
    // income of 5 give 25, enough for a cost of 1000 (20) but not for 1500 (30).
    if (spell > 0 && spell < NUM_SPELLS && spell_data_table != nullptr &&
        _players[player_idx].mana_reserve / 10 + mana_income < spell_data_table[spell].casting_cost / 50) {
        spell = 0;
    }
    // Called even when no spell was chosen or the mana check cancelled it; the spell passed is
    // then 0.
    return Rules_Start_Overland_Cast(player_idx, spell);
}
