/*
 * Settles what a battle over a city leaves behind: whether the city is razed, the fame and gold
 * that change hands, or the ruins that raiders make of it. Captured_City_Raze_Fame_And_Gold
 * decides on razing first, since fame and gold depend on it, and leaves its results in
 * destroy_combat_city and combat_results_gold. Rampage_Combat_City puts whatever
 * combat_results_gold then holds into the new lair, so that value must be set before it runs. Both
 * need the city record as it was before any change of owner.
 */
#include "combat/City_Aftermath.h"

#include "STU_Log.h"
#include "cities/City_Records.h"
#include "combat/Combat_Entry.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/End_Of_Combat.h"
#include "player/Treasury.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Battlefield.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/City_Record_Operations.h"
#include "world/Game_Settings.h"
#include "world/Map_Feature_Records.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// A starting chance this low is lifted above 0 only by great superiority on the landmass: 6 units
// to 1 add 250 and leave 50.
constexpr int16_t RAZE_NEVER = -200;
constexpr uint8_t LAIR_TYPE_RUINS = 9;
// Buildings with a lower index add nothing to the gold from razing.
constexpr int FIRST_VALUED_BUILDING = 3;

// Gives the starting percentage that Raze_Check then adjusts. Personality 4 razes readily only
// when its Dipl_Broken_Treaty entry for the city's owner is set; personality 3 starts at 0 here
// and gets its minimum in Raze_Check.
int16_t Personality_Raze_Chance(const Player_Record &wizard, int16_t owner)
{
    switch (wizard.Personality) {
    case 0:  // Maniacal
        return 25;
    case 1:  // Ruthless
        return 10;
    case 4:  // Lawful
        return (owner >= 0 && owner < NUM_PLAYERS && wizard.Dipl_Broken_Treaty[owner] != 0) ? 25 : RAZE_NEVER;
    case 5:  // Peaceful
        return RAZE_NEVER;
    default:  // Aggressive, Chaotic
        return 0;
    }
}

// A type outside the table costs 0, so it ranks lowest among the raiders instead of reading past
// the end.
int Unit_Type_Cost(int type) { return type >= 0 && type < NUM_UNIT_TYPES ? _unit_type_table[type].cost : 0; }

// A wizard's gold falls by the amount, not below 0.
void Gold_Fall(int16_t player_idx, int16_t amount)
{
    if (!Wizard_Index_Valid(player_idx) || amount <= 0) return;
    const int gold = _players[player_idx].gold_reserve - amount;
    _players[player_idx].gold_reserve = (int16_t)(gold < 0 ? 0 : gold);
}

}  // namespace

// With size 4, 60 gold in the city and buildings worth 45, a captor who keeps it gains 2 fame and
// 60 gold; one who razes it loses 4 fame and gains 105 gold. The defender loses 4 fame either way,
// and 60 gold if the city belonged to a wizard. For a city that is not live only
// destroy_combat_city is reset.
void Captured_City_Raze_Fame_And_Gold(int16_t captor, int16_t defender, int16_t city_idx)
{
    destroy_combat_city = 0;
    if (!City_Index_Live(city_idx)) return;
    const City_Record &city = _CITIES[city_idx];
    const int16_t owner = city.owner_idx;
    if (Wizard_Index_Valid(defender)) Combat_Fame_Change(defender, -city.size);
    // A city without population is destroyed with no question and no roll.
    if (city.population == 0) {
        destroy_combat_city = 1;
    } else if (captor == HUMAN_PLAYER_IDX) {
        // The prompt's answer 0 means yes. With the setting off the human player keeps the city
        // unasked.
        if (magic_set.words[GS_RAZE_CITY] != 0 &&
            Combat_Raze_City_Prompt("Do you wish to completely destroy this city?") == 0) {
            destroy_combat_city = 1;
        }
    } else if (Wizard_Index_Valid(captor)) {
        destroy_combat_city = Raze_Check(captor, city_idx);
    }
    // Called once and stored, because City_Gold rolls anew for a neutral city and for a wizard's
    // city reads the treasury that the next line lowers.
    combat_results_gold = City_Gold(city_idx);
    if (Wizard_Index_Valid(owner)) Gold_Fall(defender, combat_results_gold);
    if (destroy_combat_city == 0) {
        if (city.size > 2) Combat_Fame_Change(captor, city.size - 2);
    } else {
        Combat_Fame_Change(captor, -city.size);
        // Added after the defender has paid, so the value of the buildings is the captor's gain
        // alone.
        combat_results_gold = Saturate_I16(combat_results_gold + City_Building_Value(city_idx));
    }
    if (Wizard_Index_Valid(captor)) Player_Add_Gold(captor, combat_results_gold);
}

// Builds a percentage from personality, units still fighting and the balance of units on the
// city's landmass, then rolls against it. A neutral city is not razed by this check.
int16_t Raze_Check(int16_t player_idx, int16_t city_idx)
{
    if (!City_Index_Live(city_idx) || player_idx < 0 || player_idx >= NUM_PLAYERS) return 0;
    const City_Record &city = _CITIES[city_idx];
    if (city.owner_idx == NEUTRAL_PLAYER_IDX) return 0;
    const Player_Record &wizard = _players[player_idx];
    int chance = Personality_Raze_Chance(wizard, city.owner_idx);
    int active = 0;
    for (int i = 0; i < _combat_total_unit_count && i < MAX_BATTLE_UNITS; i++) {
        // Counts fighting units of either side, as the owner is not tested.
        if (battle_units[i].Status == bus_Fighting) active++;
    }
    if (active < 3) chance += 10;
    int ours = 0, theirs = 0;
    if (_landmasses != nullptr) {
        const uint8_t land = _landmasses[World_Square_Index(city.wx, city.wy, city.wp)];
        for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
            const Unit_Record &unit = _UNITS[u];
            // Units off the map must be skipped before their position indexes _landmasses.
            if (unit.wp >= NUM_PLANES || unit.wx >= WORLD_WIDTH || unit.wy >= WORLD_HEIGHT) continue;
            if (_landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)] != land) continue;
            if (unit.owner_idx == player_idx) ours++;
            if (unit.owner_idx == city.owner_idx) theirs++;
        }
    }
    // Also avoids a division by zero. It applies too when _landmasses is null, since both counts
    // then stay 0.
    if (theirs == 0) {
        chance -= 200;
    } else {
        // Equal numbers change nothing; 3 against 2 give 75 - 50 = +25, and 1 against 2 give -25.
        chance += ours * 50 / theirs - 50;
    }
    // Comes after all the adjustments, so it lifts even a chance lowered by 200.
    if (wizard.Personality == 3 && chance < 10) chance = 10;
    return chance >= RANDOM(100) ? 1 : 0;
}

int16_t City_Gold(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) return 0;
    const City_Record &city = _CITIES[city_idx];
    int32_t gold = 0;
    if (city.owner_idx == NEUTRAL_PLAYER_IDX) {
        for (int k = 0; k < city.population; k++) gold += RANDOM(10);
    } else if (city.owner_idx >= 0 && city.owner_idx < NUM_PLAYERS) {
        int32_t total = 0;
        for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
            if (_CITIES[c].owner_idx == city.owner_idx) total += _CITIES[c].population;
        }
        const int32_t treasury = _players[city.owner_idx].gold_reserve;
        // The city yields its share of the treasury by population: 300 gold, 5 of 20 people, gives
        // 75. Multiplying first keeps the division from rounding the share to 0.
        if (total > 0 && treasury > 0) gold = treasury * city.population / total;
    }
    return (int16_t)(gold > 32767 ? 32767 : gold);
}

int16_t City_Building_Value(int16_t city_idx)
{
    if (!City_Index_Live(city_idx) || bldg_data_table == nullptr) return 0;
    const City_Record &city = _CITIES[city_idx];
    int32_t value = 0;
    for (int b = FIRST_VALUED_BUILDING; b < NUM_BUILDINGS; b++) {
        // Each tenth is rounded down by itself: costs of 25 and 38 give 2 + 3 = 5.
        if (city.bldg_status[b] >= 0) value += bldg_data_table[b].construction_cost / 10;
    }
    return (int16_t)(value > 32767 ? 32767 : value);
}

// Half the time, given a free lair slot and a city that is not its owner's fortress city, the
// raiders ruin the city and become the guards of a lair on its square. Otherwise nothing changes.
int16_t Rampage_Combat_City(void)
{
    const int16_t city_idx = _combat_environ_idx;
    int slot = -1;
    for (int l = 0; l < NUM_LAIRS && _LAIRS != nullptr; l++) {
        // A slot that is not intact is free for reuse. If none is found, slot stays -1 and the
        // function returns before using it.
        if (_LAIRS[l].Intact == 0) {
            slot = l;
            break;
        }
    }
    const int16_t roll = RANDOM(2);
    if (roll == 1 || slot < 0 || !City_Index_Live(city_idx)) return RAMPAGE_NONE;
    const int16_t owner = _CITIES[city_idx].owner_idx;
    // Needs the former owner, so it must come before the city turns neutral.
    if (owner >= 0 && Player_Fortress_City(owner) == city_idx) return RAMPAGE_NONE;
    Change_City_Ownership(city_idx, NEUTRAL_PLAYER_IDX);
    Destroy_City(city_idx);
    // The two most costly kinds among the raiders, with their numbers.
    int first = -1, second = -1, first_count = 0, second_count = 0;
    for (int i = 0; i < _combat_total_unit_count && i < MAX_BATTLE_UNITS; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status != bus_Fighting || bu.owner_idx != NEUTRAL_PLAYER_IDX) continue;
        // The raider leaves the battle here and lives on only in the lair's guard counts.
        bu.Status = bus_Dead;
        const int type = (bu.unit_idx >= 0 && bu.unit_idx < UNIT_TABLE_CAPACITY) ? _UNITS[bu.unit_idx].type : 0;
        if (type == first) {
            first_count++;
        } else if (type == second) {
            second_count++;
        } else if (first < 0) {
            first = type, first_count = 1;
        } else if (second < 0) {
            // Raiders costing 30, 50 and 40, met in that order: 50 pushes 30 to second place, then
            // 40 replaces 30.
            if (Unit_Type_Cost(type) >= Unit_Type_Cost(first)) {
                second = first, second_count = first_count;
                first = type, first_count = 1;
            } else {
                second = type, second_count = 1;
            }
        } else if (Unit_Type_Cost(type) > Unit_Type_Cost(first)) {
            second = first, second_count = first_count;
            first = type, first_count = 1;
        } else if (Unit_Type_Cost(type) > Unit_Type_Cost(second)) {
            second = type, second_count = 1;
        }
    }
    Lair_Record &lair = _LAIRS[slot];
    lair.guard1_unit_type = (uint8_t)(first < 0 ? 0 : first);
    // Times 17 writes the same number into both halves of the byte: 5 becomes 0x55. The limit of
    // 15 is the most that half a byte holds.
    lair.guard1_count = (uint8_t)((first_count > 15 ? 15 : first_count) * 17);
    lair.guard2_unit_type = (uint8_t)(second < 0 ? 0 : second);
    lair.guard2_count = (uint8_t)((second_count > 15 ? 15 : second_count) * 17);
    lair.wx = (uint8_t)_combat_wx;
    lair.wy = (uint8_t)_combat_wy;
    lair.wp = (uint8_t)_combat_wp;
    // Marks the slot as taken, so the search above passes over it next time.
    lair.Intact = 1;
    lair.type = LAIR_TYPE_RUINS;
    lair.Loot_Gold = combat_results_gold;
    lair.Loot_Mana = 0;
    lair.Spell_n_Special = 0;
    lair.Misc_Flags = 0;
    lair.Item_Count = 0;
    for (int16_t &value : lair.Item_Values) value = 0;
    STU_LOG(SEV_INFO, LC_COMBAT, "Rampage: raiders ruined city %d and hold it as lair %d", city_idx, slot);
    return RAMPAGE_RUINS;
}
