/*
 * Creates, transfers, damages and prices cities by editing the shared _CITIES table. A building's
 * status drives much of it: -1 is absent, 0 replaced by a later building, 1 present, and 2 removed
 * but not yet cleared. A removal only sets 2, which at once stops the building from meeting
 * requirements; All_City_Removed_Buildings later turns 2 into -1 and brings back what the building
 * had replaced. When requirements are lost, City_Check_Production cancels the current product.
 */
#include "cities/City_Records.h"

#include <cstring>

#include "STU_Log.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/Product_Rules.h"
#include "player/Report_Queues.h"
#include "player/Treasury.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Building_Data_Record.h"
#include "world/City_Area.h"
#include "world/City_Economy.h"
#include "world/City_Growth.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Road_Connections.h"
#include "world/Rule_Services.h"
#include "world/Saturate.h"
#include "world/Unit_Type_Record.h"

// Index of the selected city; -1 once that city has left the table.
int16_t _city_idx = 0;

namespace {

// clang-format off
const int16_t m_city_enchantment_help[NUM_CITY_ENCHANTMENTS] = {
    87, 110, 163, 183, 190, 196, 185, 189, 77, 72, 72, 72, 72,
    72, 12, 37, 148, 29, 152, 145, 153, 139, 155, 178, 146, 766,
};
// clang-format on

bool Building_Valid(int16_t bldg_idx) { return bldg_idx >= 0 && bldg_idx < NUM_BUILDINGS; }

// A requirement index stands when it names a building of the city whose status is 0 or 1.
bool Requirement_Stands(const City_Record &city, int req)
{
    // The range test comes first, so a negative or oversized requirement reads no status and
    // counts as not met.
    return req >= 0 && req < NUM_BUILDINGS && City_Building_Stands(city, req);
}

}  // namespace

// Repairs what refers to cities by index after one leaves the table. With city 5 removed, a
// _city_idx of 7 becomes 6 and one of 5 becomes -1.
void City_Records_City_Removed(int16_t city_idx)
{
    City_Delete_Building_Complete_Messages(city_idx);
    Report_Queues_City_Removed(city_idx);
    if (_city_idx == city_idx) {
        _city_idx = -1;
    } else if (_city_idx > city_idx) {
        _city_idx--;
    }
}

// Appends a blank record at the end of the table and returns 1, or 0 when NUM_CITIES - 1 cities
// exist. The caller finds the new city at _cities - 1 and has to set its place, race and owner.
int16_t Init_Outpost(void)
{
    if (_cities < 0 || _cities >= NUM_CITIES - 1) {
        return 0;
    }
    City_Record &city = _CITIES[_cities];
    city.race = 0;
    city.wx = 0;
    city.wy = 0;
    city.wp = 0;
    city.owner_idx = -1;  // 255: no owner yet
    city.size = 0;
    city.population = 0;
    city.bldg_sold = 0;
    city.Pop_10s = 0;
    city.contacts = 0;
    city.construction = bt_Housing;
    city.bldg_cnt = 0;
    // Every building starts absent. bt_None is then set to 0, which counts as standing, so that a
    // requirement of bt_None is met in any city.
    memset(city.bldg_status, -1, sizeof(city.bldg_status));
    city.bldg_status[bt_None] = 0;
    memset(city.enchantments, 0, sizeof(city.enchantments));
    city.production_units = 0;
    city.Prod_Accu = 0;
    city.gold_units = 0;
    city.mana_units = 0;
    city.food_units = 0;
    _cities++;
    return 1;
}

// The order matters: what belongs to the old owner is looked up and settled while the record still
// names it, and the recalculations at the end run with the new owner in place.
void Change_City_Ownership(int16_t city_idx, int16_t new_owner_idx)
{
    if (!City_Index_Live(city_idx) || new_owner_idx < 0 || new_owner_idx >= NUM_PLAYERS) {
        STU_LOG(SEV_WARN, LC_GENERAL, "Change_City_Ownership: refused city %d to player %d", city_idx, new_owner_idx);
        return;
    }
    City_Record &city = _CITIES[city_idx];
    int16_t old_owner_idx = city.owner_idx;
    for (int e = 0; e < NUM_CITY_ENCHANTMENTS; e++) {
        // An enchantment slot holds its caster's index plus one, 0 meaning none. When player 2
        // loses the city the slots holding 3 are cleared, while those of other casters stay.
        if (city.enchantments[e] == old_owner_idx + 1) {
            city.enchantments[e] = 0;
        }
    }
    bool old_is_player = old_owner_idx >= 0 && old_owner_idx < NUM_PLAYERS;
    // Both are looked up before the conquest rule runs and the owner changes, since either could
    // alter the answer.
    int16_t fortress_city = old_is_player ? Player_Fortress_City(old_owner_idx) : (int16_t)-1;
    int16_t summon_city = old_is_player ? Player_Summon_City(old_owner_idx) : (int16_t)-1;
    int owned = 0;
    // Stops at two, because only the question whether this is the owner's last city matters.
    for (int c = 0; c < _cities && owned < 2; c++) {
        if (_CITIES[c].owner_idx == old_owner_idx) {
            owned++;
        }
    }
    // The city itself is still counted, so owned < 2 means that nothing else is left. Neutral
    // cities have no wizard to defeat.
    if (old_is_player && old_owner_idx != NEUTRAL_PLAYER_IDX && (city_idx == fortress_city || owned < 2)) {
        Rules_Wizard_Conquest(old_owner_idx, new_owner_idx, city_idx);
    }
    // Moves the summoning circle to the fortress city. A city without a real old owner gives -1
    // for summon_city, which a live index never equals, so _players is not read with a bad index.
    if (city_idx == summon_city && fortress_city != -1) {
        Player_Record &old_owner = _players[old_owner_idx];
        const City_Record &fortress = _CITIES[fortress_city];
        old_owner.summon_wx = fortress.wx;
        old_owner.summon_wy = fortress.wy;
        old_owner.summon_wp = fortress.wp;
    }
    if (new_owner_idx == _current_player_idx) {
        Set_Square_Explored_Flags_Range(city.wx, city.wy, city.wp, 2);
    }
    city.owner_idx = (int8_t)new_owner_idx;
    city.construction = bt_Trade_Goods;
    city.Prod_Accu = 0;
    city.bldg_sold = 0;
    // Needs the new owner and product already in the record.
    Do_City_Calculations(city_idx);
    Reset_City_Road_Connection_Bitfields();
    Reset_City_Area_Bitfields();
}

// Buildings are rolled for first, then the population falls, and last the city is checked for
// survival. list may be null when the caller does not need the names of the lost buildings.
void Apply_Damage_To_City(int16_t city_idx, int16_t population_loss, int16_t percent, int16_t *list)
{
    if (!City_Index_Live(city_idx)) {
        return;
    }
    City_Record &city = _CITIES[city_idx];
    int listed = 0;
    if (percent > 0) {
        for (int16_t b = 1; b < NUM_BUILDINGS; b++) {
            if (city.bldg_status[b] < 1) {
                continue;
            }
            // With percent 25 the rolls 1 to 25 hit. A hit building still survives if another
            // standing one requires it. The removal is evaluated before the list tests, so a full
            // or absent list does not stop the destruction.
            if (RANDOM(100) <= percent && City_Remove_Building(b, city_idx) && list != nullptr &&
                listed < CITY_DAMAGE_LIST_SIZE) {
                list[listed++] = b;
            }
        }
    }
    // Our population byte is unsigned: the loss is taken in int so that one above it empties the city.
    int population = city.population;
    if (population_loss > 0) {
        population -= population_loss;
    }
    // Clamped before it goes back into the byte: 10 less 12 gives -2, stored as 0, where a plain
    // cast would have stored 254.
    city.population = (uint8_t)(population > 0 ? population : 0);
    const int16_t size = City_Size_Class(city.population);
    city.size = (uint8_t)size;
    // Lost buildings may have been required by the current product. This runs before Destroy_City,
    // while the index still names this city.
    City_Check_Production(city_idx);
    if (population < 1 || size < 1) {
        city.size = 0;
        Destroy_City(city_idx);
    }
}

// Refuses with 0 while any standing building names bldg_idx as a requirement, so dependent
// buildings have to go first.
int16_t City_Remove_Building(int16_t bldg_idx, int16_t city_idx)
{
    if (!City_Index_Live(city_idx) || bldg_idx < 1 || bldg_idx >= NUM_BUILDINGS || bldg_data_table == nullptr) {
        return 0;
    }
    City_Record &city = _CITIES[city_idx];
    for (int i = 1; i < NUM_BUILDINGS; i++) {
        if (City_Building_Stands(city, i) &&
            (bldg_data_table[i].reqd_bldg_1 == bldg_idx || bldg_data_table[i].reqd_bldg_2 == bldg_idx)) {
            return 0;
        }
    }
    // Marked rather than erased, so that the later clearing step can still find what the building
    // replaced.
    city.bldg_status[bldg_idx] = 2;
    return 1;
}

// Gold is paid only after the removal has succeeded, so a refused sale changes nothing.
int16_t City_Sell_Building(int16_t bldg_idx, int16_t city_idx, int16_t price)
{
    if (!City_Remove_Building(bldg_idx, city_idx)) {
        return 0;
    }
    Player_Add_Gold(_CITIES[city_idx].owner_idx, price);
    return 1;
}

// A third of the construction cost, halved again for City Walls, and at least 1. A cost of 100
// gives 33, or 16 for walls.
int16_t City_Sell_Building_Value(int16_t bldg_idx)
{
    if (!Building_Valid(bldg_idx) || bldg_data_table == nullptr) {
        return 1;
    }
    int16_t value = (int16_t)(bldg_data_table[bldg_idx].construction_cost / 3);
    if (bldg_idx == BLDG_CITY_WALLS) {
        value = (int16_t)(value / 2);
    }
    return value < 1 ? (int16_t)1 : value;
}

// Each return means that the product may stay; falling out of the branches means that a
// requirement is missing and the product is cancelled.
void City_Check_Production(int16_t city_idx)
{
    if (!City_Index_Live(city_idx) || bldg_data_table == nullptr) {
        return;
    }
    const City_Record &city = _CITIES[city_idx];
    int16_t product = city.construction;
    if (product >= PRODUCT_UNIT_BASE) {
        int type = product - PRODUCT_UNIT_BASE;
        if (type >= NUM_UNIT_TYPES) {
            return;
        }
        const Unit_Type_Record &unit = _unit_type_table[type];
        if (Requirement_Stands(city, unit.reqd_bldg_1) && Requirement_Stands(city, unit.reqd_bldg_2)) {
            return;
        }
    } else if (product > 0 && product < NUM_BUILDINGS) {
        const Building_Data_Record &bldg = bldg_data_table[product];
        // A first requirement above PRODUCT_UNIT_BASE is not a building index, so only the second
        // one is tested in that case.
        if (bldg.reqd_bldg_1 <= PRODUCT_UNIT_BASE) {
            if (Requirement_Stands(city, bldg.reqd_bldg_1) && Requirement_Stands(city, bldg.reqd_bldg_2)) {
                return;
            }
        } else if (Requirement_Stands(city, bldg.reqd_bldg_2)) {
            return;
        }
    } else {
        return;  // nothing to check: cancelled already, or not a product
    }
    City_Cancel_Production(city_idx);
}

// For another player's city the product is replaced by a marker. For the current player's city the
// product stays in the record and a message with its negated number is queued, 12 becoming -12.
void City_Cancel_Production(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) {
        return;
    }
    City_Record &city = _CITIES[city_idx];
    if (city.owner_idx != _current_player_idx) {
        city.construction = PRODUCT_CANCELLED;
        return;
    }
    if (g_bldg_msg_ctr >= 0 && g_bldg_msg_ctr < MSG_BUILDING_COMPLETE_MAX) {
        MSG_Building_Complete[g_bldg_msg_ctr].city_idx = (uint8_t)city_idx;
        MSG_Building_Complete[g_bldg_msg_ctr].bldg_idx = (int16_t)-city.construction;
        g_bldg_msg_ctr++;
    } else {
        // No room for a message, so the city falls back to Housing without notice.
        city.construction = bt_Housing;
    }
}

// The result runs against the name: 1 means that no standing building requires bldg_idx. 0 means
// that one does, that the input is invalid, or that the building is already marked removed.
int16_t City_Building_Has_Requirement(int16_t bldg_idx, int16_t city_idx, int16_t *requiring_bldg)
{
    int16_t requirer = -1;
    if (requiring_bldg != nullptr) {
        *requiring_bldg = -1;
    }
    if (!City_Index_Live(city_idx) || !Building_Valid(bldg_idx) || bldg_data_table == nullptr) {
        return 0;
    }
    const City_Record &city = _CITIES[city_idx];
    if (city.bldg_status[bldg_idx] == 2) {
        return 0;
    }
    for (int i = 1; i < NUM_BUILDINGS && requirer == -1; i++) {
        if (!City_Building_Stands(city, i) ||
            (bldg_data_table[i].reqd_bldg_1 != bldg_idx && bldg_data_table[i].reqd_bldg_2 != bldg_idx)) {
            continue;
        }
        // A replaced requirer is named by the next building that does not stand replaced.
        int j = i;
        while (j < NUM_BUILDINGS && city.bldg_status[j] == 0) {
            j++;
        }
        // When the walk runs off the table nothing is named, and the outer loop goes on to the
        // next requirer.
        if (j < NUM_BUILDINGS) {
            requirer = (int16_t)j;
        }
    }
    if (requiring_bldg != nullptr) {
        *requiring_bldg = requirer;
    }
    return requirer == -1 ? 1 : 0;
}

// Returns 0 only when the current product names bldg_idx as one of its two requirements. Products
// that are neither unit nor building leave both at -1.
int16_t City_Building_Not_Needed_For_Product(int16_t city_idx, int16_t bldg_idx)
{
    if (!City_Index_Live(city_idx)) {
        return 1;
    }
    int16_t product = _CITIES[city_idx].construction;
    int req_1 = -1;
    int req_2 = -1;
    if (product >= PRODUCT_UNIT_BASE && product - PRODUCT_UNIT_BASE < NUM_UNIT_TYPES) {
        req_1 = _unit_type_table[product - PRODUCT_UNIT_BASE].reqd_bldg_1;
        req_2 = _unit_type_table[product - PRODUCT_UNIT_BASE].reqd_bldg_2;
    } else if (product > 0 && product < NUM_BUILDINGS && bldg_data_table != nullptr) {
        req_1 = bldg_data_table[product].reqd_bldg_1;
        req_2 = bldg_data_table[product].reqd_bldg_2;
    }
    return (bldg_idx == req_1 || bldg_idx == req_2) ? 0 : 1;
}

// Compares the gold with the plain production cost, without the factor of 2 to 4 that
// City_Cost_To_Buy_Product applies.
int16_t Player_Gold_Covers_Production_Cost__NIU(int16_t player_idx, int16_t city_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || !City_Index_Live(city_idx)) {
        return 0;
    }
    int16_t missing = City_Production_Cost(_CITIES[city_idx].construction, city_idx);
    return _players[player_idx].gold_reserve >= missing ? 1 : 0;
}

int16_t City_Cost_To_Buy_Product(int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) {
        return 0;
    }
    const City_Record &city = _CITIES[city_idx];
    int32_t missing = City_Production_Cost(city.construction, city_idx);
    // The factor falls as work builds up: with 60 missing, nothing done costs 4 x 60 = 240, 20
    // done costs 180, and 30 or more costs 120.
    int32_t factor = 2;
    if (city.Prod_Accu <= 0) {
        factor = 4;
    } else if (city.Prod_Accu < missing / 2) {
        factor = 3;
    }
    // Multiplied in 32 bits and then limited, since four times a large cost would overflow 16
    // bits.
    return Saturate_I16(factor * missing);
}

void Player_City_Buy_Production(int16_t player_idx, int16_t city_idx)
{
    if (!City_Index_Live(city_idx)) {
        return;
    }
    City_Record &city = _CITIES[city_idx];
    // The price has to be taken before Prod_Accu is raised, because both the factor and the
    // missing cost depend on it. Whether the player can pay is not tested here.
    Player_Add_Gold(player_idx, -(int32_t)City_Cost_To_Buy_Product(city_idx));
    city.Prod_Accu = Saturate_I16((int32_t)city.Prod_Accu + City_Production_Cost(city.construction, city_idx));
}

// Finishes the removals that City_Remove_Building marked, in the cities of all players. The sold
// flag, however, is reset only for the current player's cities.
void All_City_Removed_Buildings(void)
{
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        City_Record &city = _CITIES[c];
        if (city.owner_idx == _current_player_idx) {
            city.bldg_sold = 0;
        }
        for (int j = 0; j < NUM_BUILDINGS; j++) {
            if (city.bldg_status[j] != 2) {
                continue;
            }
            int16_t replaced = bldg_data_table != nullptr ? bldg_data_table[j].replace_bldg : (int16_t)-1;
            // The building that had been replaced, standing at 0 until now, becomes a present one
            // again.
            if (Building_Valid(replaced)) {
                city.bldg_status[replaced] = 1;
            }
            city.bldg_status[j] = -1;
        }
    }
}

// Gives -1 for an index outside the table, which callers can tell from a help entry.
int16_t City_Enchantment_HelpIdx(int16_t enchantment)
{
    if (enchantment < 0 || enchantment >= NUM_CITY_ENCHANTMENTS) {
        return -1;
    }
    return m_city_enchantment_help[enchantment];
}
