/*
 * Computes what armies and enchantments cost a wizard and what magic power, gold, food and mana
 * come in. Players_Update_Magic_Power stores Power_Base in the player records, and the split and
 * both income totals read it from there, so it has to run first whenever nodes, cities or events
 * have changed. The unit functions price one unit, the player functions add them up, and
 * Player_Resource_Income_Total sets those sums against city and hero income. The work is done in
 * 32 bits and mostly saturated to int16_t at the end.
 */
#include "world/Wizard_Economy.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Ids.h"

#include <bit>
#include <cstring>

#include "STU_Wrappers.h"
#include "world/ALLOC.h"
#include "world/City_Economy.h"
#include "world/Events_Record.h"
#include "world/LOADER.h"
#include "world/Unit_Type_Record.h"

int16_t g_timestop_player_num;

namespace {

constexpr uint32_t HA_SAGE = 0x200000;
constexpr uint32_t HA_SAGE_SUPER = 0x400000;
constexpr uint32_t HA_NOBLE = 0x20000000;
constexpr int FAME_BONUS = 10;
// Realms 0 to 4 have an entry in spellranks; realm 5 has no books.
constexpr int NUM_BOOK_REALMS = 5;

bool Unit_Owned_By(const Unit_Record &unit, int player_idx) { return unit.owner_idx == player_idx; }

const Unit_Type_Record &Type_Of(const Unit_Record &unit)
{
    // A type outside the table reads record 0, so the lookup stays in bounds.
    return _unit_type_table[unit.type < NUM_UNIT_TYPES ? unit.type : 0];
}

bool Lasting(int word) { return events_table != nullptr && events_table->words[word] == EVENT_STATE_LASTING; }

// The hero record's ability bits of a hero unit, through the owner's heroes.
uint32_t Hero_Abilities(const Unit_Record &unit)
{
    // The unit type doubles as the index into the owner's hero table, so it must be below
    // NUM_HERO_TYPES, and the owner must be a valid player whose table is allocated. Otherwise the
    // unit counts as having no abilities.
    if (!Player_Index_Valid(unit.owner_idx) || unit.type >= NUM_HERO_TYPES || _HEROES2[unit.owner_idx] == nullptr) {
        return 0;
    }
    return _HEROES2[unit.owner_idx][unit.type].abilities;
}

}  // namespace

int16_t Unit_Gold_Upkeep(int16_t unit_idx)
{
    if (!Unit_Index_Live(unit_idx)) {
        return 0;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    const Unit_Type_Record &type = Type_Of(unit);
    // These units cost no gold; a fantastic unit is charged in Unit_Mana_Upkeep instead.
    if ((type.Abilities & UA_FANTASTIC) || unit.type == ht_Incarnation_Hero || (unit.mutations & UM_UNDEAD)) {
        return 0;
    }
    if (unit.type < NUM_HERO_TYPES) {
        bool noble = unit.owner_idx == -1 ? (Stack_Garbage() & 1) != 0 : (Hero_Abilities(unit) & HA_NOBLE) != 0;
        if (noble) {
            return 0;
        }
    }
    int32_t upkeep = type.Upkeep;
    // Player 0 pays in full. Other owners get a cut that rounds down: an upkeep of 5 becomes 2 on
    // difficulty 4 and 3 on difficulty 3.
    if (unit.owner_idx != 0) {
        if (_difficulty == 4) {
            upkeep /= 2;
        } else if (_difficulty == 3) {
            upkeep = upkeep * 3 / 4;
        }
    }
    return (int16_t)upkeep;
}

int16_t Unit_Mana_Upkeep(int16_t unit_idx)
{
    if (!Unit_Index_Live(unit_idx)) {
        return 0;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    const Unit_Type_Record &type = Type_Of(unit);
    int32_t upkeep = 0;
    // Only fantastic units have a base mana cost; for the rest just the enchantments count. Undead
    // adds half, rounded down, so 5 becomes 7.
    if (type.Abilities & UA_FANTASTIC) {
        upkeep = type.Upkeep;
        if (unit.mutations & UM_UNDEAD) {
            upkeep = upkeep * 3 / 2;
        }
    }
    if (unit.owner_idx >= 0 && unit.owner_idx < _num_players && unit.owner_idx < NUM_PLAYERS &&
        _players[unit.owner_idx].retorts[rtr_Conjurer]) {
        // Three quarters, rounded up: 5 gives 18 / 4 = 4. This stands before the enchantment loop,
        // so enchantments keep their full price.
        upkeep = (upkeep * 3 + 3) / 4;
    }
    static_assert(NUM_UNIT_ENCHANTMENTS == 32, "one enchantment a bit of the word");
    // Clearing the lowest set bit each time makes one pass per enchantment. Bits 1 and 3 set, for
    // example, add table entries 1 and 3 in two passes.
    for (uint32_t bits = unit.enchantments; bits != 0; bits &= bits - 1) {
        upkeep += unit_enchantment_upkeep_table[std::countr_zero(bits)];
    }
    return (int16_t)upkeep;
}

int16_t Player_Fame(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    const Player_Record &wizard = _players[player_idx];
    return Saturate_I16(wizard.fame + (wizard.Globals[ge_Fame_Bonus] ? FAME_BONUS : 0));
}

int16_t Player_Armies_Gold_Upkeep(int16_t player_idx)
{
    int32_t upkeep = 0;
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        if (Unit_Owned_By(_UNITS[u], player_idx)) {
            upkeep += Unit_Gold_Upkeep((int16_t)u);
        }
    }
    // Fame pays part of the army's gold. A cost of 30 with fame 12 leaves 18, while fame 40 leaves
    // 0 and the excess earns nothing.
    upkeep -= Player_Fame(player_idx);
    return Saturate_I16(upkeep < 0 ? 0 : upkeep);
}

// Heroes, fantastic units and undead eat nothing. All the food counts here go through this test,
// so a change reaches them together.
static bool Unit_Eats_Food(const Unit_Record &unit)
{
    return !(Type_Of(unit).Abilities & UA_FANTASTIC) && unit.type >= NUM_HERO_TYPES && !(unit.mutations & UM_UNDEAD);
}

int16_t Player_Armies_Food_Upkeep(int16_t player_idx)
{
    int count = 0;
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        if (Unit_Owned_By(_UNITS[u], player_idx) && Unit_Eats_Food(_UNITS[u])) {
            count++;
        }
    }
    return (int16_t)count;
}

// The caller's array must have room for NUM_PLAYERS entries, since all of them are cleared before
// counting.
void Players_Normal_Units(int16_t *counts)
{
    for (int p = 0; p < NUM_PLAYERS; p++) {
        counts[p] = 0;
    }
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.owner_idx >= 0 && unit.owner_idx <= _num_players && unit.owner_idx < NUM_PLAYERS &&
            Unit_Eats_Food(unit)) {
            counts[unit.owner_idx]++;
        }
    }
}

int16_t Player_City_Enchantments_Upkeep(int16_t city_idx, int16_t player_idx)
{
    if (city_idx < 0 || city_idx >= NUM_CITIES) {
        return 0;
    }
    const uint8_t *enchantments = _CITIES[city_idx].enchantments;
    // An enchantment byte holds the caster's player index + 1, so player 0 is looked up as 1. The
    // search skips the summing loop for cities where this player has cast nothing.
    if (std::memchr(enchantments, player_idx + 1, NUM_CITY_ENCHANTMENTS) == nullptr) {
        return 0;
    }
    int upkeep = 0;
    for (int k = 0; k < NUM_CITY_ENCHANTMENTS; k++) {
        if (enchantments[k] == player_idx + 1) {
            upkeep += city_enchantment_upkeep_table[k];
        }
    }
    return (int16_t)upkeep;
}

int16_t Player_Overland_Enchantments_Upkeep(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    int upkeep = 0;
    for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) {
        if (_players[player_idx].Globals[k]) {
            upkeep += overland_enchantment_upkeep_table[k];
        }
    }
    return (int16_t)upkeep;
}

int16_t Player_Armies_And_Enchantments_Mana_Upkeep(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    int32_t upkeep = 0;
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        if (Unit_Owned_By(_UNITS[u], player_idx)) {
            upkeep += Unit_Mana_Upkeep((int16_t)u);
        }
    }
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        upkeep += Player_City_Enchantments_Upkeep((int16_t)c, player_idx);
    }
    upkeep += Player_Overland_Enchantments_Upkeep(player_idx);
    // The Channeler halving applies to the whole sum, rounded down once: 31 becomes 15. Halving
    // each part separately would lose more to rounding.
    if (_players[player_idx].retorts[rtr_Channeler]) {
        upkeep /= 2;
    }
    return Saturate_I16(upkeep);
}

// Must give the same figures as the three Player_Armies functions, whose rules are repeated here
// to avoid a pass over the units for each player. A change to fame, Channeler or city enchantment
// handling has to be made in both places.
void Players_Armies_Upkeeps(Armies_Upkeeps *upkeeps)
{
    int32_t gold[NUM_PLAYERS] = {};
    int32_t food[NUM_PLAYERS] = {};
    int32_t mana[NUM_PLAYERS] = {};
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        const Unit_Record &unit = _UNITS[u];
        // The owner indexes the three sum arrays, so units without a valid owner have to be
        // skipped first.
        if (!Player_Index_Valid(unit.owner_idx)) {
            continue;
        }
        gold[unit.owner_idx] += Unit_Gold_Upkeep((int16_t)u);
        food[unit.owner_idx] += Unit_Eats_Food(unit) ? 1 : 0;
        mana[unit.owner_idx] += Unit_Mana_Upkeep((int16_t)u);
    }
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        for (int k = 0; k < NUM_CITY_ENCHANTMENTS; k++) {
            // An empty slot holds 0, which becomes -1 here and fails the index check.
            const int caster = _CITIES[c].enchantments[k] - 1;
            if (Player_Index_Valid(caster)) {
                mana[caster] += city_enchantment_upkeep_table[k];
            }
        }
    }
    for (int p = 0; p < NUM_PLAYERS; p++) {
        // Fame is taken off once per player after the pass, not once per unit.
        const int32_t gold_owed = gold[p] - Player_Fame((int16_t)p);
        upkeeps->gold[p] = Saturate_I16(gold_owed < 0 ? 0 : gold_owed);
        upkeeps->food[p] = (int16_t)food[p];
        int32_t mana_owed = mana[p] + Player_Overland_Enchantments_Upkeep((int16_t)p);
        if (_players[p].retorts[rtr_Channeler]) {
            mana_owed /= 2;
        }
        upkeeps->mana[p] = Saturate_I16(mana_owed);
    }
}

void Players_Update_Magic_Power(void)
{
    // Cleared before the event check, so a lasting mana short leaves every player at zero power.
    for (int p = 0; p < NUM_PLAYERS; p++) {
        _players[p].Power_Base = 0;
    }
    if (Lasting(ev_Mana_Short_State)) {
        return;
    }
    int32_t power[NUM_PLAYERS] = {0, 0, 0, 0, 0, 0};
    for (int n = 0; n < NUM_NODES; n++) {
        const Node_Record &node = _NODES[n];
        if (!Player_Index_Valid(node.owner_idx)) {
            continue;
        }
        // A node with this flag costs its owner 5 power and yields nothing, whatever its type or
        // strength.
        if (node.flags & 1) {
            power[node.owner_idx] -= 5;
            continue;
        }
        // Multiplied before halving to keep precision: power 5 with _magic 2 gives 15 / 2 = 7.
        int32_t strength = node.power * (_magic + 1) / 2;
        // Each lasting conjunction doubles its own node type and halves the others, and they act
        // one after another. Under red and blue together, a chaos node of 7 goes to 14 and back to
        // 7, while a nature node drops to 3 and then 1.
        if (Lasting(ev_Red_Conjunction_State)) {
            strength = node.type == nt_Chaos ? strength * 2 : strength / 2;
        }
        if (Lasting(ev_Blue_Conjunction_State)) {
            strength = node.type == nt_Sorcery ? strength * 2 : strength / 2;
        }
        if (Lasting(ev_Green_Conjunction_State)) {
            strength = node.type == nt_Nature ? strength * 2 : strength / 2;
        }
        const Player_Record &owner = _players[node.owner_idx];
        // The realm mastery and Node Mastery multiply, so an owner with both gets four times the
        // strength.
        if ((node.type == nt_Sorcery && owner.retorts[rtr_Sorcery_Mastery]) ||
            (node.type == nt_Chaos && owner.retorts[rtr_Chaos_Mastery]) ||
            (node.type == nt_Nature && owner.retorts[rtr_Nature_Mastery])) {
            strength *= 2;
        }
        if (owner.retorts[rtr_Node_Mastery]) {
            strength *= 2;
        }
        power[node.owner_idx] += strength;
    }
    // Starts at 1, so player 0 is not scaled. It runs before city and volcano power is added, so
    // only node power is affected.
    for (int p = 1; p < _num_players && p < NUM_PLAYERS; p++) {
        power[p] = power[p] * Difficulty_Modifier_Percent(dm_Mana) / 100;
    }
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        const City_Record &city = _CITIES[c];
        if (city.owner_idx >= 0 && city.owner_idx < NEUTRAL_PLAYER_IDX) {
            power[city.owner_idx] += city.mana_units;
        }
    }
    for (int p = 0; p < NUM_PLAYERS; p++) {
        // Power_Base was cleared at the top and stays 0 while this spell is being cast.
        if (_players[p].casting_spell_idx == spl_Spell_Of_Return) {
            power[p] = 0;
            continue;
        }
        power[p] += _players[p].volcanoes;
        // Flagged nodes can push the sum below zero; the stored power stops at 0.
        _players[p].Power_Base = Saturate_I16(power[p] < 0 ? 0 : power[p]);
    }
}

void Player_Magic_Power_Distribution(int16_t *mana, int16_t *skill, int16_t *research, int16_t player_idx)
{
    *mana = *skill = *research = 0;
    if (!Player_Index_Valid(player_idx)) {
        return;
    }
    const Player_Record &wizard = _players[player_idx];
    int32_t power = wizard.Power_Base;
    // Mana and skill round to nearest and research takes the remainder, so the three add up to the
    // power. Power 25 split 50/25/25 gives 13, 6 and 6.
    int32_t m = (power * wizard.mana_ratio + 50) / 100;
    int32_t s = (power * wizard.skill_ratio + 50) / 100;
    int32_t r = power - m - s;
    // With no research share, leftover power goes to skill, or to mana when skill has no share
    // either. Power 10 with mana 30 and skill 60 splits into 3 and 6, and the spare 1 makes skill
    // 7.
    if (wizard.research_ratio == 0 && r > 0) {
        if (wizard.skill_ratio != 0) {
            s = power - m;
        } else {
            m = power - s;
        }
        r = 0;
    }
    // City and hero research is added after the split, so the ratios don't touch it.
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        if (_CITIES[c].owner_idx == player_idx) {
            r += _CITIES[c].research_units;
        }
    }
    for (int slot = 0; slot < NUM_HERO_SLOTS; slot++) {
        int u = wizard.Heroes[slot].unit_idx;
        if (u < 0 || u >= _units || u >= UNIT_TABLE_CAPACITY) {
            continue;
        }
        const Unit_Record &hero = _UNITS[u];
        uint32_t abilities = Hero_Abilities(hero);
        // The two bits are tested separately, so a hero with both adds 12 research per level.
        if (abilities & HA_SAGE) {
            r += 3 * hero.Level;
        }
        if (abilities & HA_SAGE_SUPER) {
            r += 9 * hero.Level;
        }
    }
    // Adds a quarter, rounded down: 13 becomes 16.
    if (wizard.retorts[rtr_Mana_Focusing]) {
        m += m / 4;
    }
    *mana = Saturate_I16(m);
    *skill = Saturate_I16(s);
    *research = Saturate_I16(r);
}

// Returns a percentage in which all matching bonuses add up. An index outside the spell table
// gives 0, so the caller may pass researching_spell_idx unchecked.
int16_t Player_Spell_Research_Bonus(int16_t player_idx, int16_t spell_idx)
{
    if (!Player_Index_Valid(player_idx) || spell_idx < 0 || spell_idx >= NUM_SPELLS || spell_data_table == nullptr) {
        return 0;
    }
    const Player_Record &wizard = _players[player_idx];
    const Spell_Data_Record &spell = spell_data_table[spell_idx];
    int bonus = 0;
    if (wizard.retorts[rtr_Sage_Master]) {
        bonus += 25;
    }
    if (wizard.retorts[rtr_Conjurer] && spell.type == st_Summoning) {
        bonus += 25;
    }
    int realm = spell.magic_realm;
    if ((realm == 0 && wizard.retorts[rtr_Nature_Mastery]) || (realm == 1 && wizard.retorts[rtr_Sorcery_Mastery]) ||
        (realm == 2 && wizard.retorts[rtr_Chaos_Mastery])) {
        bonus += 15;
    }
    // Each book beyond the seventh adds 10: 8 books give 10 and 10 books give 30. The realm test
    // comes first because it guards the spellranks index.
    if (realm < NUM_BOOK_REALMS && wizard.spellranks[realm] > 7) {
        bonus += wizard.spellranks[realm] * 10 - 70;
    }
    if (realm == 5 && wizard.retorts[rtr_Runemaster]) {
        bonus += 25;
    }
    return (int16_t)bonus;
}

// The output order here is mana, research, skill, but Player_Magic_Power_Distribution takes mana,
// skill, research. All are int16_t pointers, so the compiler won't catch a swap.
void Player_Magic_Power_Income_Total(int16_t *mana, int16_t *research, int16_t *skill, int16_t player_idx)
{
    *mana = *research = *skill = 0;
    if (!Player_Index_Valid(player_idx) || _players[player_idx].casting_spell_idx == spl_Spell_Of_Return) {
        return;
    }
    Player_Magic_Power_Distribution(mana, skill, research, player_idx);
    if (*mana < 0) *mana = 0;
    if (*skill < 0) *skill = 0;
    // Rounding can leave research negative: power 25 split 50/50/0 gives 13, 13 and -1.
    if (*research < 0) *research = 0;
    // The bonus also covers city and hero research: 40 with a bonus of 35 becomes 54.
    int32_t bonus = Player_Spell_Research_Bonus(player_idx, _players[player_idx].researching_spell_idx);
    *research = Saturate_I16(*research + (int32_t)*research * bonus / 100);
}

void Player_Resource_Income_Total(int16_t player_idx, int16_t *gold, int16_t *food, int16_t *mana)
{
    *gold = *food = *mana = 0;
    if (!Player_Index_Valid(player_idx)) {
        return;
    }
    int16_t mana_income = 0;
    int16_t research = 0;
    int16_t skill = 0;
    Player_Magic_Power_Income_Total(&mana_income, &research, &skill, player_idx);
    // During this player's own time stop, mana is a flat -200 and gold and food stay 0; no other
    // income or upkeep counts.
    if (g_timestop_player_num == player_idx + 1) {
        *mana = -200;
        return;
    }
    int32_t mana_upkeep = Player_Armies_And_Enchantments_Mana_Upkeep(player_idx);
    int32_t gold_upkeep = Player_Armies_Gold_Upkeep(player_idx);
    int32_t food_upkeep = Player_Armies_Food_Upkeep(player_idx);
    if (player_idx != 0) {
        // This comes on top of the per-unit gold cut in Unit_Gold_Upkeep, and after fame was taken
        // off.
        int percent = Difficulty_Modifier_Percent(dm_Upkeep);
        mana_upkeep = mana_upkeep * percent / 100;
        gold_upkeep = gold_upkeep * percent / 100;
        food_upkeep = food_upkeep * percent / 100;
    }
    int32_t g = 0;
    int32_t f = 0;
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        const City_Record &city = _CITIES[c];
        if (city.owner_idx == player_idx) {
            g += city.gold_units - city.building_maintenance;
            // Each point of population eats one food.
            f += city.food_units - city.population;
        }
    }
    const Player_Record &wizard = _players[player_idx];
    for (int slot = 0; slot < NUM_HERO_SLOTS; slot++) {
        int u = wizard.Heroes[slot].unit_idx;
        if (u >= 0 && u < _units && u < UNIT_TABLE_CAPACITY && (Hero_Abilities(_UNITS[u]) & HA_NOBLE)) {
            g += NOBLE_GOLD;
        }
    }
    f -= food_upkeep;
    // Surplus food left after the army has eaten also brings in half its amount as gold, so 7 adds
    // 3, yet the full 7 is still reported as food. A shortage costs no gold here.
    if (f > 0) {
        g += f / 2;
    }
    g -= gold_upkeep;
    *gold = Saturate_I16(g);
    *food = Saturate_I16(f);
    *mana = Saturate_I16(mana_income - mana_upkeep);
}
