// The offers of merchants, heroes and mercenaries, and the computer wizards' answer to a hero.
#include <cstdint>

#include "heroes/Hero_Popups.h"
#include "heroes/Hero_Service.h"
#include "heroes/Heroes_Services.h"
#include "heroes/Item_Making.h"
#include "player/Treasury.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"
#include "world/Items.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

// Carries the offered item's index into Merchant_Popup, where the starting -1 means no offer.
// Hire_Hero_Popup reuses it as a flag, 0 until the hero is taken and then 1, so the index must be
// set afresh before each merchant's offer.
int16_t GUI_InHeroNaming = -1;
int16_t GAME_HeroHireType = 0;
int16_t GAME_AssetCost = 0;

namespace {

constexpr int RETURNING_LEVEL_LIMIT = 4;

bool Halves_Prices(int16_t player_idx) { return _players[player_idx].retorts[rtr_Charismatic] > 0; }

// A unit made only for the offer leaves no trace: its record is the last one.
void Remove_Newest_Unit(int16_t unit_idx, int16_t kill_type)
{
    // The count drops only when the unit holds the last record; otherwise the records above it
    // would be cut off.
    Kill_Unit(unit_idx, kill_type);
    if (unit_idx == _units - 1) _units--;
}

// The hero goes away, a level higher below level 4 when raise is set, and keeps its level.
void Turn_Hero_Away(int16_t unit_idx, bool raise)
{
    Unit_Record &unit = _UNITS[unit_idx];
    if (raise && unit.Level < RETURNING_LEVEL_LIMIT) {
        unit.Level = (int8_t)(unit.Level + 1);
        // Experience is set to the new level's threshold so that the two fields agree.
        unit.XP = TBL_Experience[unit.Level];
    }
    Remove_Newest_Unit(unit_idx, kum_Destroyed);
}

}  // namespace

// A quarter of the base cost is added for each level, multiplying before dividing: cost 150 at
// level 1 gives 150 + 37 = 187. The sum is worked out wide and capped to fit the 16-bit result.
int16_t Hire_Hero_Price(int16_t unit_idx)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    const int32_t cost = unit.type < NUM_UNIT_TYPES ? _unit_type_table[unit.type].cost : 0;
    const int32_t price = cost + unit.Level * cost / 4;
    return (int16_t)(price > 32767 ? 32767 : price);
}

void Merchant_Popup(void)
{
    const int16_t item_idx = GUI_InHeroNaming;
    // A cost below 1 marks a free record, so there is nothing to sell.
    if (_ITEMS == nullptr || item_idx < 0 || item_idx >= NUM_LIVE_ITEMS || _ITEMS[item_idx].cost < 1) return;
    int16_t price = _ITEMS[item_idx].cost;
    if (Halves_Prices(0)) price = (int16_t)(price / 2);
    GAME_AssetCost = price;
    if (!Heroes_Merchant_Offer(item_idx, price)) {
        // The refused item was already a live record; removing it gives the record back.
        Remove_Item(item_idx);
        return;
    }
    Player_Add_Gold(0, -(int32_t)price);
    int16_t pool[1] = {item_idx};
    Process_Item_Pool(1, pool);
}

// The hero is made before the question is asked, so each way out after that must turn it away
// again. Returns 1 only when it stays.
int16_t Hire_Hero_Popup(int16_t slot_idx, int16_t hero_type, int16_t kind)
{
    GUI_InHeroNaming = 0;
    GAME_HeroHireType = kind;
    if (!Hire_Hero(0, hero_type, slot_idx, 0)) return 0;
    // Relies on Hire_Hero having put the new unit in the last record.
    const int16_t unit_idx = (int16_t)(_units - 1);
    int16_t price = Hire_Hero_Price(unit_idx);
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    if (kind == 0 && human.gold_reserve < price) {
        Turn_Hero_Away(unit_idx, true);
        return 0;
    }
    if (Halves_Prices(0)) price = (int16_t)(price / 2);
    GAME_AssetCost = price;
    if (!Heroes_Hero_Offer(slot_idx, kind, price)) {
        // A refused hero of kind 0 leaves a level higher; the other kinds go as they came.
        Turn_Hero_Away(unit_idx, kind == 0);
        return 0;
    }
    GUI_InHeroNaming = 1;
    _HEROES2[HUMAN_PLAYER_IDX][hero_type].Level = HERO_LEVEL_IN_SERVICE;
    if (kind == 0) Player_Add_Gold(0, -(int32_t)price);
    // These kinds appear at the summoning circle instead of the fortress where Hire_Hero put them.
    if (kind == 1 || kind == 3) {
        Unit_Record &unit = _UNITS[unit_idx];
        unit.wx = (uint8_t)human.summon_wx;
        unit.wy = (uint8_t)human.summon_wy;
        unit.wp = (uint8_t)human.summon_wp;
    }
    // Whatever brought it, the hero's square keeps to the stack limit; a tenth unit there would be
    // left out of the stack and could not be moved.
    Evict_Weakest_Unit(unit_idx);
    return 1;
}

// The unit made here is a sample for the offer and is removed whatever the answer. No gold is
// taken and no band is created; a 1 just reports the acceptance.
int16_t Hire_Merc_Popup(int16_t unit_type, int16_t count, int16_t level, int16_t price)
{
    const Fortress_Record &fortress = _FORTRESSES[HUMAN_PLAYER_IDX];
    if (!Create_Unit(unit_type, 0, fortress.wx, fortress.wy, fortress.wp, -1)) return 0;
    const int16_t unit_idx = (int16_t)(_units - 1);
    // The level indexes TBL_Experience, so it is held inside the table.
    const int clamped = level < 0 ? 0 : level >= NUM_UNIT_LEVELS ? NUM_UNIT_LEVELS - 1 : level;
    _UNITS[unit_idx].Level = (int8_t)clamped;
    _UNITS[unit_idx].XP = TBL_Experience[clamped];
    GAME_AssetCost = price;
    const int16_t answer = Heroes_Merc_Offer(count, price) ? (int16_t)1 : (int16_t)0;
    Remove_Newest_Unit(unit_idx, kum_Plain);
    return answer;
}

void AI_Accept_Hero(int16_t player_idx, int16_t slot_idx, int16_t hero_type)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || hero_type < 0 || hero_type >= NUM_HERO_TYPES) return;
    Player_Record &wizard = _players[player_idx];
    int32_t price = _unit_type_table[hero_type].cost;
    if (Halves_Prices(player_idx)) price /= 2;
    // The wizard spends at most nine tenths of its gold: with 200 in reserve, a price of 180 is
    // accepted and 181 is not.
    if ((int32_t)wizard.gold_reserve * 90 / 100 < price) return;
    if (!Hire_Hero(player_idx, hero_type, slot_idx, 0)) return;
    Evict_Weakest_Unit((int16_t)(_units - 1));
    // Paid after Hire_Hero has succeeded, so a failed hiring costs nothing.
    Player_Add_Gold(player_idx, -price);
    _HEROES2[player_idx][hero_type].Level = HERO_LEVEL_IN_SERVICE;
}
