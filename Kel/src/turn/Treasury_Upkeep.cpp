/*
 * Adds each player's income to its gold and takes food, gold and mana upkeep from it, resource by
 * resource. When the human falls short, a matching step gives up units or enchantments and passes
 * back the upkeep still due, which is then charged with a floor of 0. Every step shares the same
 * pattern: a running amount owed is lowered by each loss, and the scan stops once the reserve
 * covers it. The reserves themselves are changed only by the two booking functions, not by the
 * matching steps.
 */
#include "turn/Treasury_Upkeep.h"

#include "player/Report_Queues.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Saturate.h"
#include "world/Unit_Death.h"
#include "world/Unit_Type_Record.h"
#include "world/Water_Carrying.h"
#include "world/Wizard_Economy.h"

namespace {

constexpr int NUM_MANA_MEASURES = 4;
constexpr int DEPENDANTS_MAX = 9;

// Clamps the unit count to the table, so a bad count can't send a scan outside it. The loops call
// it again on each forward test, so they follow a count that changes.
int Unit_Scan_End(void) { return _units < 0 ? 0 : _units > UNIT_TABLE_CAPACITY ? UNIT_TABLE_CAPACITY : _units; }

int City_Scan_End(void) { return _cities < 0 ? 0 : _cities > NUM_CITIES ? NUM_CITIES : _cities; }

const Unit_Type_Record &Type_Of(const Unit_Record &unit)
{
    // A type number beyond the table reads row 0 instead of memory past the end.
    return _unit_type_table[unit.type < NUM_UNIT_TYPES ? unit.type : 0];
}

bool Is_Summoned(const Unit_Record &unit) { return (Type_Of(unit).Abilities & UA_FANTASTIC) != 0; }

// A unit that may be disbanded for food or gold: no summoned creature, no hero, no carrier.
bool Plain_Unit_Of(const Unit_Record &unit, int player_idx)
{
    return unit.owner_idx == player_idx && !Is_Summoned(unit) && unit.type >= NUM_HERO_TYPES &&
           Type_Of(unit).Transport == 0;
}

// Used as a divisor, so a wizard with this retort pays half, rounded down: 7 mana becomes 3.
int Mana_Divisor(int player_idx) { return _players[player_idx].retorts[rtr_Channeler] ? 2 : 1; }

// Kills the units that go down with a carrier, each lowering the amount owed by what cost(unit) gives.
template <typename Cost> void Kill_Dependants(int16_t player_idx, int16_t unit_idx, int32_t *owed, Cost cost)
{
    int16_t count = 0;
    // One slot more than the loop below will use; at most nine dependants are handled.
    int16_t list[DEPENDANTS_MAX + 1];
    UNIT_GetDependants__WIP(unit_idx, &count, list);
    for (int k = 0; k < count && k < DEPENDANTS_MAX; k++) {
        *owed -= cost(list[k]);
        // The cost and the type are both read before Kill_Unit, while the record still describes
        // the living unit.
        Report_Unit_Lost(player_idx, _UNITS[list[k]].type, ulr_Drowned);
        Kill_Unit(list[k], kum_Plain);
    }
}

void Report_Unit_Enchantments_Lost(int16_t player_idx, uint8_t unit_type)
{
    if (player_idx == 0 && MSG_UEsLost_Count < REPORT_QUEUE_MAX) {
        MSG_UEsLost_Array[MSG_UEsLost_Count++] = unit_type;
    }
}

void Report_City_Enchantments_Lost(int16_t player_idx, uint8_t city_idx)
{
    // The counter is tested before it is used as an index, so it never passes 20 and the array is
    // never overrun.
    if (player_idx == 0 && MSG_CEsLost_Count < REPORT_QUEUE_MAX) {
        MSG_CEsLost_Array[MSG_CEsLost_Count++] = city_idx;
    }
}

}  // namespace

void Update_Players_Gold_Reserve(void)
{
    int16_t normal_units[NUM_PLAYERS];
    Players_Normal_Units(normal_units);
    for (int16_t player_idx = 0; player_idx < NUM_PLAYERS; player_idx++) {
        Player_Record &player = _players[player_idx];
        int32_t gold_income = 0;
        int32_t food_income = 0;
        for (int slot_idx = 0; slot_idx < NUM_HERO_SLOTS; slot_idx++) {
            int16_t unit_idx = player.Heroes[slot_idx].unit_idx;
            // Skips slots that hold a negative index or one past the last unit.
            if (unit_idx < 0 || unit_idx >= Unit_Scan_End()) {
                continue;
            }
            const Unit_Record &hero = _UNITS[unit_idx];
            // The type test comes first because the type indexes the hero table; a unit with a
            // higher type has no row there.
            if (hero.type < NUM_HERO_TYPES && (_HEROES2[player_idx][hero.type].abilities & hab_Noble)) {
                gold_income += NOBLE_GOLD;
            }
        }
        for (int city_idx = 0; city_idx < City_Scan_End(); city_idx++) {
            const City_Record &city = _CITIES[city_idx];
            if (city.owner_idx != player_idx) {
                continue;
            }
            // Maintenance may exceed the city's gold, so a city can lower the total.
            gold_income += city.gold_units - city.building_maintenance;
            int surplus = city.food_units - city.population;
            // Surplus is halved city by city, and a hungry city counts as 0 rather than eating
            // another's surplus. Two cities with 3 spare food each give 1 + 1 = 2 gold, not 3.
            food_income += surplus < 0 ? 0 : surplus / 2;
        }
        // Units eat from the sold food at the same half rate: 5 units take off 2. The floor below
        // keeps hungry armies from costing gold here.
        food_income -= normal_units[player_idx] / 2;
        if (food_income < 0) {
            food_income = 0;
        }
        // Summed in 32 bits and clamped before narrowing, so 31,990 plus 50 is stored as 32,000
        // and a loss larger than the reserve as 0.
        int32_t gold = player.gold_reserve + gold_income + food_income;
        player.gold_reserve = (int16_t)(gold > INCOME_RESERVE_CAP ? INCOME_RESERVE_CAP : gold < 0 ? 0 : gold);
    }
}

void Players_Apply_Upkeeps__WIP(void)
{
    int32_t food_surplus[NUM_PLAYERS] = {};
    for (int city_idx = 0; city_idx < City_Scan_End(); city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        // The owner indexes the array, so cities with an owner outside the player range must be
        // left out.
        if (city.owner_idx >= 0 && city.owner_idx < NUM_PLAYERS && city.food_units > city.population) {
            food_surplus[city.owner_idx] += city.food_units - city.population;
        }
    }
    // Only the human's shortfalls disband units or lose enchantments, so the others' upkeeps are
    // gathered together once the human's are settled.
    Armies_Upkeeps others = {};
    for (int16_t player_idx = 0; player_idx < NUM_PLAYERS; player_idx++) {
        Player_Record &player = _players[player_idx];
        if (player_idx == 1) {
            Players_Armies_Upkeeps(&others);
        }
        // Player 0 is read afresh at each resource; the shared figures are still zero during its
        // pass.
        int16_t food_needed = player_idx == 0 ? Player_Armies_Food_Upkeep(0) : others.food[player_idx];
        if (player_idx == 0 && food_surplus[0] < food_needed) {
            WIZ_MatchFoodUpkeep__WIP(0, Saturate_I16(food_surplus[0]), food_needed);
        }
        // Worked out after the food step, so it counts the army that is left once hungry units
        // have gone.
        int32_t gold_upkeep = player_idx == 0 ? Player_Armies_Gold_Upkeep(0) : others.gold[player_idx];
        if (player_idx == 0 && player.gold_reserve < gold_upkeep) {
            gold_upkeep = WIZ_MatchGoldUpkeep(0, (int16_t)gold_upkeep);
        }
        // The matching step can run out of units to disband, leaving more due than there is gold;
        // the reserve then ends at 0, not below.
        int32_t gold = player.gold_reserve - gold_upkeep;
        player.gold_reserve = (int16_t)(gold < 0 ? 0 : gold > 32767 ? 32767 : gold);
        int32_t mana_upkeep = player_idx == 0 ? Player_Armies_And_Enchantments_Mana_Upkeep(0) : others.mana[player_idx];
        if (player_idx == 0 && player.mana_reserve < mana_upkeep) {
            mana_upkeep = WIZ_MatchManaUpkeep__WIP(0, (int16_t)mana_upkeep);
        }
        int32_t mana = player.mana_reserve - mana_upkeep;
        player.mana_reserve = (int16_t)(mana < 0 ? 0 : mana > 32767 ? 32767 : mana);
    }
}

void WIZ_MatchFoodUpkeep__WIP(int16_t player_idx, int16_t food_available, int16_t food_needed)
{
    // Held in 32 bits because the helper lowers it through a pointer. Each plain unit counts as
    // one food: with 3 available and 5 needed, two units without dependants go.
    int32_t needed = food_needed;
    for (int16_t unit_idx = (int16_t)(Unit_Scan_End() - 1); unit_idx >= 0 && needed > food_available; unit_idx--) {
        const Unit_Record &unit = _UNITS[unit_idx];
        if (!Plain_Unit_Of(unit, player_idx)) {
            continue;
        }
        needed -= 1;
        Kill_Dependants(player_idx, unit_idx, &needed, [](int16_t dependant) {
            const Unit_Record &other = _UNITS[dependant];
            // Summoned creatures and heroes that drown free no food, matching the units this step
            // may disband.
            return (!Is_Summoned(other) && other.type >= NUM_HERO_TYPES) ? 1 : 0;
        });
        // Reported before the kill, since unit refers straight into the table.
        Report_Unit_Lost(player_idx, unit.type, ulr_Food);
        Kill_Unit(unit_idx, kum_Destroyed);
    }
}

int16_t WIZ_MatchGoldUpkeep(int16_t player_idx, int16_t upkeep)
{
    int32_t owed = upkeep;
    for (int16_t unit_idx = (int16_t)(Unit_Scan_End() - 1); unit_idx >= 0 && _players[player_idx].gold_reserve < owed;
         unit_idx--) {
        const Unit_Record &unit = _UNITS[unit_idx];
        int16_t cost = Unit_Gold_Upkeep(unit_idx);
        // Units that cost nothing are spared, as losing them would save no gold. With 10 gold, 14
        // owed and costs of 0, 3 and 2 from the end, the first stays, the next two go, and 9 is
        // returned.
        if (!Plain_Unit_Of(unit, player_idx) || cost <= 0) {
            continue;
        }
        owed -= cost;
        Kill_Dependants(player_idx, unit_idx, &owed, [](int16_t dependant) { return Unit_Gold_Upkeep(dependant); });
        Report_Unit_Lost(player_idx, unit.type, ulr_Gold);
        Kill_Unit(unit_idx, kum_Destroyed);
    }
    return Saturate_I16(owed);
}

int16_t WIZ_MatchManaUpkeep__WIP(int16_t player_idx, int16_t upkeep)
{
    bool used[NUM_MANA_MEASURES] = {};
    int used_count = 0;
    // Stops as soon as the mana suffices, so later measures may never run: with 20 mana and 50
    // due, a first measure that saves 35 leaves 15 and ends it.
    while (_players[player_idx].mana_reserve < upkeep && used_count < NUM_MANA_MEASURES) {
        int measure = RANDOM(NUM_MANA_MEASURES) - 1;
        // Steps on to the next unused measure, wrapping from 3 to 0. The outer test guarantees
        // that one is left, without which this would loop forever.
        while (used[measure]) {
            measure = (measure + 1) % NUM_MANA_MEASURES;
        }
        switch (measure) {
        case 0: upkeep = Remove_Unit_Enchantments_For_Upkeep(player_idx, upkeep); break;
        case 1: upkeep = Remove_City_Enchantments_For_Upkeep(player_idx, upkeep); break;
        case 2: upkeep = Remove_Overland_Enchantments_For_Upkeep(player_idx, upkeep); break;
        default: upkeep = WIZ_DisbandSummons(player_idx, upkeep); break;
        }
        used[measure] = true;
        used_count++;
    }
    return upkeep;
}

int16_t Remove_Unit_Enchantments_For_Upkeep(int16_t player_idx, int16_t upkeep)
{
    int divisor = Mana_Divisor(player_idx);
    int32_t owed = upkeep;
    // Scans from the first unit, unlike the disbanding steps, which start at the last.
    for (int16_t unit_idx = 0; unit_idx < Unit_Scan_End() && _players[player_idx].mana_reserve < owed; unit_idx++) {
        Unit_Record &unit = _UNITS[unit_idx];
        if (unit.owner_idx != player_idx) {
            continue;
        }
        int32_t amount = Unit_Mana_Upkeep(unit_idx) / divisor;
        if (Is_Summoned(unit)) {
            // Takes off the creature's own upkeep, which stays due because the unit lives on. With
            // divisor 2, a total of 7 and an own upkeep of 4 free 3 - 2 = 1.
            amount -= Type_Of(unit).Upkeep / divisor;
        }
        if (amount > 0) {
            // All of the unit's enchantments go together, even if dropping one would have been
            // enough.
            unit.enchantments = 0;
            Report_Unit_Enchantments_Lost(player_idx, unit.type);
            owed -= amount;
        }
    }
    return Saturate_I16(owed);
}

int16_t Remove_City_Enchantments_For_Upkeep(int16_t player_idx, int16_t upkeep)
{
    int divisor = Mana_Divisor(player_idx);
    int32_t owed = upkeep;
    for (int16_t city_idx = 0; city_idx < City_Scan_End() && _players[player_idx].mana_reserve < owed; city_idx++) {
        // Cities of every owner are looked at, since a wizard's enchantment may lie on another's
        // city.
        int32_t amount = Player_City_Enchantments_Upkeep(city_idx, player_idx) / divisor;
        if (amount <= 0) {
            continue;
        }
        City_Record &city = _CITIES[city_idx];
        for (int k = 0; k < NUM_CITY_ENCHANTMENTS; k++) {
            // A slot holds the caster's index plus one, so 0 can mean empty; player 0 is stored as
            // 1. Other wizards' enchantments on the city stay.
            if (city.enchantments[k] == player_idx + 1) {
                city.enchantments[k] = 0;
            }
        }
        Report_City_Enchantments_Lost(player_idx, (uint8_t)city_idx);
        owed -= amount;
    }
    return Saturate_I16(owed);
}

int16_t Remove_Overland_Enchantments_For_Upkeep(int16_t player_idx, int16_t upkeep)
{
    int32_t amount = Player_Overland_Enchantments_Upkeep(player_idx) / Mana_Divisor(player_idx);
    // With nothing to save, the enchantments are kept and no loss is flagged.
    if (amount <= 0) {
        return upkeep;
    }
    // All or nothing: the whole set is cleared, however small the shortfall.
    for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) {
        _players[player_idx].Globals[k] = 0;
    }
    if (player_idx == 0) {
        MSG_GEs_Lost = 1;
    }
    return Saturate_I16(upkeep - amount);
}

int16_t WIZ_DisbandSummons(int16_t player_idx, int16_t upkeep)
{
    int divisor = Mana_Divisor(player_idx);
    int32_t owed = upkeep;
    for (int16_t unit_idx = (int16_t)(Unit_Scan_End() - 1); unit_idx >= 0 && _players[player_idx].mana_reserve < owed;
         unit_idx--) {
        const Unit_Record &unit = _UNITS[unit_idx];
        if (unit.owner_idx != player_idx || !Is_Summoned(unit)) {
            continue;
        }
        // The full mana upkeep is freed here, enchantments included, because the unit itself goes.
        owed -= Unit_Mana_Upkeep(unit_idx) / divisor;
        Kill_Dependants(player_idx, unit_idx, &owed,
                        [divisor](int16_t dependant) { return Unit_Mana_Upkeep(dependant) / divisor; });
        Report_Unit_Lost(player_idx, unit.type, ulr_Mana);
        Kill_Unit(unit_idx, kum_Destroyed);
    }
    return Saturate_I16(owed);
}

int16_t Human_Gold_Upkeep_Shortfall__NIU(void)
{
    int32_t available = _players[HUMAN_PLAYER_IDX].gold_reserve;
    for (int city_idx = 0; city_idx < City_Scan_End(); city_idx++) {
        if (_CITIES[city_idx].owner_idx == 0) {
            available += _CITIES[city_idx].gold_units;
        }
    }
    // For example, 60 upkeep against 30 gold and cities yielding 20 gives 10.
    int32_t shortfall = Player_Armies_Gold_Upkeep(0) - available;
    return Saturate_I16(shortfall > 0 ? shortfall : 0);
}

int16_t Human_Mana_Upkeep_Shortfall__NIU(void)
{
    // Must come before Power_Base is read below, so that the income rests on updated power.
    Players_Update_Magic_Power();
    // Multiplies before dividing, or a ratio below 100 would give 0: power 50 at ratio 30 adds 15
    // mana.
    int32_t available = _players[HUMAN_PLAYER_IDX].mana_reserve +
                        (int32_t)_players[HUMAN_PLAYER_IDX].Power_Base * _players[HUMAN_PLAYER_IDX].mana_ratio / 100;
    int32_t shortfall = Player_Armies_And_Enchantments_Mana_Upkeep(0) - available;
    return Saturate_I16(shortfall > 0 ? shortfall : 0);
}
