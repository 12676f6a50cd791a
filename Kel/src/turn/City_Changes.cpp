/*
 * Carries out the cities' share of the world turn. Apply_City_Changes walks the city table once: a
 * populated city grows or shrinks, suffers pestilence and then produces, an outpost is deserted or
 * becomes a hamlet, and the enchantments act on whatever is still in the table. Production ends in
 * Complete_Unit or Complete_Building, which also choose what the city does next.
 * Diplomacy_Growth_For_Enchantments is a separate pass over the players. City indices are
 * positions in a table that closes up when a city is destroyed, so none may be kept across a
 * removal.
 */
#include "turn/City_Changes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "LBX_Load.h"
#include "STU_Log.h"
#include "ai/AI_City_Production.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/City_Records.h"
#include "magic/Enchantment_Effects.h"
#include "magic/Overland_Enchantment_List.h"
#include "player/Report_Queues.h"
#include "random.h"
#include "turn/Turn_Services.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Building_Data_Record.h"
#include "world/City_Area.h"
#include "world/City_Economy.h"
#include "world/City_Growth.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"
#include "world/Saturate.h"
#include "world/Spell_Ids.h"
#include "world/Terrain_Changes.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"

namespace {

constexpr int16_t CITY_POPULATION_MAX = 25;
constexpr int16_t NEUTRAL_POPULATION_MAX = 8;
// Growth points an outpost needs above to become a hamlet.
constexpr int16_t OUTPOST_HAMLET_POINTS = 9;
// A unit is made only while the table holds at most this many.
constexpr int16_t UNITS_ROOM_FOR_ONE_MORE = 998;
constexpr int16_t SEERS_TOWER_REVEAL_RADIUS = 6;
constexpr int16_t MASTERY_RELATION_AMOUNT = 2;
constexpr int16_t GLOBAL_RELATION_AMOUNT = 10;
constexpr int16_t MESSAGE_TOO_MANY_UNITS = 66;

// The spell of each global-enchantment slot that the other wizards react to.
// The global enchantments whose holders lose the other wizards' regard each turn: the first 20
// slots (the last four, Planar Seal to Awareness, cost no regard).
constexpr int16_t REGARD_GLOBAL_SLOTS = 20;

bool Human_City(const City_Record &city) { return city.owner_idx == HUMAN_PLAYER_IDX; }

// Tells the player through Turn_Warn, or only writes to the log when Turn_Someone_Answers gives 0.
// The name is copied into a zeroed buffer one byte longer than the field, so it is terminated even
// when it fills the field.
void Too_Many_Units_Warning(const City_Record &city)
{
    char name[sizeof(city.name) + 1] = {};
    std::memcpy(name, city.name, sizeof(city.name));
    if (Turn_Someone_Answers() == 0) {
        STU_LOG(SEV_INFO, LC_GENERAL, "%s cannot build: too many units", name);
        return;
    }
    char record[MESSAGE_RECORD_SIZE + 1] = {};
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)record, MESSAGE_TOO_MANY_UNITS, 1, MESSAGE_RECORD_SIZE);
    char text[MESSAGE_RECORD_SIZE + 160];
    std::snprintf(text, sizeof(text), "%s%s. You must disband some units if you wish to build or summon any more.",
                  record, name);
    Turn_Warn(text);
}

void Grow(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    // The minimum must be read before the population rises. The farmers then move by the change in
    // the minimum, which keeps any extra ones the city had: with 4 farmers and a minimum going
    // from 2 to 3, the city ends with 5.
    int16_t old_minimum = City_Minimum_Farmers(city_idx);
    int16_t old_farmers = city.farmer_count;
    city.population++;
    city.Pop_10s = 0;
    int32_t farmers = old_farmers + (City_Minimum_Farmers(city_idx) - old_minimum);
    if (farmers > city.population) {
        farmers = city.population;
    }
    city.farmer_count = (uint8_t)(farmers < 0 ? 0 : farmers);
    city.size = (uint8_t)City_Size_Class(city.population);
    if (city.owner_idx == CITY_OWNER_NEUTRAL && city.population > NEUTRAL_POPULATION_MAX) {
        city.population = NEUTRAL_POPULATION_MAX;
    }
    if (Human_City(city)) {
        Report_City_Growth(city_idx);
    }
}

void Shrink(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    if (city.population > 1) {
        city.population--;
        city.size = (uint8_t)City_Size_Class(city.population);
        if (Human_City(city)) {
            Report_City_Death(city_idx);
        }
        // The debt is carried into the next lower population: at -7 points the city loses one
        // population and goes on with 93. A city of population 1 is not reduced here; its points
        // are set to 5 instead.
        city.Pop_10s = Saturate_I16(city.Pop_10s + 100);
    } else {
        city.Pop_10s = 5;
    }
}

// 1 when the outpost was deserted and left the table.
int16_t Outpost_Changes(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    if (city.Pop_10s <= 0) {
        if (Human_City(city)) {
            char name[sizeof(city.name) + 1] = {};
            std::memcpy(name, city.name, sizeof(city.name));
            // The name is copied and reported before Destroy_City, because afterwards this index
            // may belong to another city. For the same reason nothing may use the city reference
            // after the call.
            Report_Outpost_Lost(name);
        }
        Destroy_City(city_idx);
        return 1;
    }
    // An outpost with 9 points stays an outpost and one with 10 becomes a hamlet. Size and farmers
    // are set before Do_City_Calculations so that it works on the new values.
    if (city.Pop_10s > OUTPOST_HAMLET_POINTS) {
        city.population = 1;
        city.size = 1;
        city.farmer_count = (uint8_t)City_Minimum_Farmers(city_idx);
        Do_City_Calculations(city_idx);
        if (Human_City(city)) {
            Report_City_Gained(city_idx);
        }
    }
    return 0;
}

// Each flag is read from the table just before its own effect, so an enchantment that an earlier
// effect removed is no longer applied.
void City_Enchantment_Effects(int16_t city_idx)
{
    if (_CITIES[city_idx].enchantments[ce_Consecration] != 0) {
        Apply_Consecration(city_idx);
    }
    if (_CITIES[city_idx].enchantments[ce_Stream_of_Life] != 0) {
        Apply_Stream_Of_Life(city_idx);
    }
    if (_CITIES[city_idx].enchantments[ce_Chaos_Rift] != 0) {
        Apply_Chaos_Rift(city_idx);
    }
    if (_CITIES[city_idx].enchantments[ce_Gaias_Blessing] != 0) {
        Apply_Gaias_Blessing(city_idx);
    }
    if (_CITIES[city_idx].enchantments[ce_Nightshade] != 0) {
        Apply_Nightshade_Dispel(city_idx);
    }
}

// Tries to turn the finished product into a unit and then settles the next product. When
// Create_Unit refuses, the function returns before Prod_Accu is cleared, so the city tries again
// next turn. On the other paths the gathered production is set to 0 and any surplus is lost.
void Complete_Unit(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    bool human = Human_City(city);
    if (_units <= UNITS_ROOM_FOR_ONE_MORE) {
        if (Create_Unit((int16_t)(city.construction - PRODUCT_UNIT_BASE), city.owner_idx, city.wx, city.wy, city.wp,
                        city_idx) == 0) {
            // A unit that was not made is not paid for: the city keeps its product and what it gathered.
            // The human is told when the number of units stood in the way (settlers that would
            // empty a fortress city are refused for another reason).
            if (human && _units > UNIT_SOFT_CAP_ALL) Too_Many_Units_Warning(city);
            return;
        }
        Evict_Weakest_Unit((int16_t)(_units - 1));
        // A human city without the grand vizier keeps its product and starts on another unit of
        // the same type. The others are marked cancelled, which asks for a new choice.
        if (!human || grand_vizier == 1) {
            city.construction = PRODUCT_CANCELLED;
        }
    } else if (!human) {
        city.construction = PRODUCT_CANCELLED;
    } else {
        Too_Many_Units_Warning(city);
        // With the unit table full, the human's city goes over to trade goods, so the same warning
        // does not come back every turn; under the vizier it is left to choose anew.
        city.construction = grand_vizier == 1 ? PRODUCT_CANCELLED : (int16_t)bt_Trade_Goods;
    }
    city.Prod_Accu = 0;
}

void Complete_Building(int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    int16_t bldg_idx = city.construction;
    // A negative status means the building does not stand yet: it becomes 1 and the building it
    // replaces, if that index is valid, goes to 0. Any other status is counted up by one.
    if (city.bldg_status[bldg_idx] < 0) {
        city.bldg_status[bldg_idx] = 1;
        int16_t replaced = bldg_data_table[bldg_idx].replace_bldg;
        if (replaced >= 0 && replaced < NUM_BUILDINGS) {
            city.bldg_status[replaced] = 0;
        }
    } else {
        city.bldg_status[bldg_idx]++;
    }
    bool human = Human_City(city);
    if (human && bldg_idx == bt_Seers_Tower) {
        Set_Square_Explored_Flags_Range(city.wx, city.wy, city.wp, SEERS_TOWER_REVEAL_RADIUS);
    }
    city.bldg_cnt++;
    city.Prod_Accu = 0;
    if (!human) {
        city.construction = PRODUCT_CANCELLED;
        return;
    }
    // When the message queue is full the building is still completed; only its message is dropped.
    if (g_bldg_msg_ctr >= 0 && g_bldg_msg_ctr < MSG_BUILDING_COMPLETE_MAX) {
        MSG_Building_Complete[g_bldg_msg_ctr].city_idx = (uint8_t)city_idx;
        MSG_Building_Complete[g_bldg_msg_ctr].bldg_idx = bldg_idx;
        g_bldg_msg_ctr++;
    }
    city.construction = grand_vizier == 1 ? PRODUCT_CANCELLED : (int16_t)bt_Housing;
}

}  // namespace

void Apply_City_Changes(void)
{
    // _cities is read again on each pass because a deserted outpost shortens the table during the
    // walk.
    for (int16_t city_idx = 0; city_idx < _cities && city_idx < NUM_CITIES; city_idx++) {
        City_Record &city = _CITIES[city_idx];
        if (city.population > 0) {
            city.Pop_10s = Saturate_I16(city.Pop_10s + City_Growth_Rate(city_idx));
            // Growth needs 100 points and happens at most once per turn, since Grow sets the
            // points back to 0. A city already at 25 keeps its points.
            if (city.Pop_10s > 99 && city.population < CITY_POPULATION_MAX) {
                Grow(city_idx);
            }
            if (city.Pop_10s < 0) {
                Shrink(city_idx);
            }
            if (city.enchantments[ce_Pestilence] != 0 && RANDOM(10) < city.population) {
                city.population--;
                if (Human_City(city)) {
                    Report_City_Death(city_idx);
                }
            }
            City_Apply_Production(city_idx);
        } else if (Outpost_Changes(city_idx) != 0) {
            // The later cities moved up one place: the next one now sits at this index.
            city_idx--;
            continue;
        }
        City_Enchantment_Effects(city_idx);
    }
    Volcano_Counts();
}

// Adds one turn's production and completes at most one product. The cost is compared after the
// addition, so a product can be finished in the turn that pays for it. Outposts and indices
// outside the table produce nothing.
void City_Apply_Production(int16_t city_idx)
{
    if (city_idx < 0 || city_idx >= _cities || city_idx >= NUM_CITIES) {
        return;
    }
    City_Record &city = _CITIES[city_idx];
    int16_t cost = City_Current_Product_Cost(city_idx);
    if (city.population == 0) {
        return;
    }
    bool human = Human_City(city);
    int16_t product = city.construction;
    if (product >= PRODUCT_UNIT_BASE && product < PRODUCT_UNIT_BASE + NUM_UNIT_TYPES) {
        city.Prod_Accu = Saturate_I16(city.Prod_Accu + city.production_units);
        if (city.Prod_Accu >= cost) {
            Complete_Unit(city_idx);
        }
    } else if (product > bt_Housing && product < NUM_BUILDINGS && bldg_data_table != nullptr) {
        int16_t production = city.production_units;
        if (city.owner_idx == CITY_OWNER_NEUTRAL) {
            production /= 2;
        }
        city.Prod_Accu = Saturate_I16(city.Prod_Accu + production);
        if (city.Prod_Accu >= cost) {
            Complete_Building(city_idx);
        }
    } else if (!human) {
        city.construction = PRODUCT_CANCELLED;
    }
    // Checked last, so that a product cancelled by a completion above is replaced in the same
    // turn.
    if (human && city.construction == PRODUCT_CANCELLED && grand_vizier == 1) {
        Player_Colony_Autobuild_HP(city_idx);
    }
}

void Diplomacy_Growth_For_Enchantments(void)
{
    for (int16_t player_idx = 0; player_idx < _num_players && player_idx < NUM_PLAYERS; player_idx++) {
        Player_Record &player = _players[player_idx];
        if (player.casting_spell_idx == 0) {
            player.casting_cost_original = 0;
        }
        if (player.casting_spell_idx == spl_Spell_Of_Mastery) {
            Change_Relations_For_Enchantments(player_idx, spl_Spell_Of_Mastery, MASTERY_RELATION_AMOUNT);
        }
        // Any of these slots in use costs regard; three of them also act on the world first. The
        // slot is looked up afresh in the player table for each test.
        for (int16_t slot = 0; slot < REGARD_GLOBAL_SLOTS; slot++) {
            if (_players[player_idx].Globals[slot] == 0) {
                continue;
            }
            if (slot == ge_Great_Wasting) {
                Apply_Great_Wasting(player_idx);
            } else if (slot == ge_Meteor_Storm) {
                Apply_Meteor_Storm(player_idx);
            } else if (slot == ge_Armageddon) {
                Apply_Armageddon(player_idx);
            }
            Change_Relations_For_Enchantments(player_idx, Overland_Enchantment_Spell_Index(slot),
                                              GLOBAL_RELATION_AMOUNT);
        }
    }
}
