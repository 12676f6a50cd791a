/*
 * Keeps track of the single item held on the cursor and decides where it may be put down.
 * Move_Item does most of the work: with an empty cursor it picks an item up, with a held one it
 * tests the fit, the risk of drowning and the price of a distant transfer, and writes only after
 * all of them pass. Destroy_Item and Item_Cursor_Drop_Unattended are the other ways off the
 * cursor. The item and its source are set as a pair through Item_Cursor_Take, since the source
 * later decides the price. Functions without a player index work on the human player's heroes and
 * vault.
 */
#include "heroes/Item_Rules.h"

#include <cstdio>

#include "heroes/Hero_Service.h"
#include "heroes/Heroes_Services.h"
#include "heroes/Item_Making.h"
#include "player/Treasury.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Map_Feature_Records.h"
#include "world/Movement_Modes.h"
#include "world/Player_Record.h"
#include "world/Square_Queries.h"
#include "world/Unit_Type_Record.h"

int16_t item_cursor_item_idx = -1;
int16_t item_cursor_source = -1;

namespace {

bool Live_Item(int16_t item_idx)
{
    return _ITEMS != nullptr && item_idx >= 0 && item_idx < NUM_LIVE_ITEMS && _ITEMS[item_idx].cost > 0;
}

// Gives -1 for a slot out of range, an empty slot and a unit index past the unit list, so callers
// can pass a source or place number without testing it first.
int16_t Hero_Unit(int16_t hero_slot)
{
    if (hero_slot < 0 || hero_slot >= NUM_HERO_SLOTS) return -1;
    const int16_t unit_idx = _players[HUMAN_PLAYER_IDX].Heroes[hero_slot].unit_idx;
    return unit_idx >= 0 && unit_idx < _units ? unit_idx : (int16_t)-1;
}

// The place's item index, or nullptr for a place that does not exist.
int16_t *Place_Item(int16_t place, int16_t slot)
{
    Player_Record &wizard = _players[HUMAN_PLAYER_IDX];
    if (place == ITEM_PLACE_VAULT) {
        return slot >= 0 && slot < NUM_VAULT_PLACES ? &wizard.Vault_Items[slot] : nullptr;
    }
    // The pointer leads into the player's record, so writing through it changes the place itself.
    // A hero slot without a unit has no places to click.
    if (Hero_Unit(place) < 0 || slot < 0 || slot >= NUM_ITEM_PLACES) return nullptr;
    return &wizard.Heroes[place].Items[slot];
}

bool Stands_On(int16_t unit_idx, int wx, int wy, int wp)
{
    const Unit_Record &u = _UNITS[unit_idx];
    return u.wx == wx && u.wy == wy && u.wp == wp;
}

bool Floats(uint32_t powers) { return (powers & (ip_Water_Walking | ip_Flight)) != 0; }

}  // namespace

int16_t Move_Item_Slot_Kind(int16_t player_idx, int16_t hero_slot, int16_t item_slot)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || hero_slot < 0 || hero_slot >= NUM_HERO_SLOTS || item_slot < 0 ||
        item_slot >= NUM_ITEM_PLACES) {
        return 0;
    }
    return _players[player_idx].Heroes[hero_slot].Item_Slots[item_slot];
}

// The fit does not work both ways: class 1 goes into kinds 1, 2 and 3, but class 2 is refused by
// kind 1.
int16_t Item_Class_Fits_Kind(int16_t item_class, int16_t kind)
{
    if (item_class == kind) return 1;
    if (kind == 2 && item_class == 1) return 1;
    if (kind == 3 && (item_class == 1 || item_class == 4)) return 1;
    return 0;
}

// The slot number is not tested for the vault; Move_Item has already had Place_Item reject a bad
// one.
int16_t Item_Fits_Place(int16_t item_idx, int16_t place, int16_t slot)
{
    if (!Live_Item(item_idx)) return 0;
    if (place == ITEM_PLACE_VAULT) return 1;
    return Item_Class_Fits_Kind(_ITEMS[item_idx].Slot_Type, Move_Item_Slot_Kind(HUMAN_PLAYER_IDX, place, slot));
}

// Stops at the first mismatch, and writes to why only on failure, so its text means nothing after
// a result of 1.
int Hero_Items_Check(int16_t player_idx, int16_t hero_slot, char *why, int why_size)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || hero_slot < 0 || hero_slot >= NUM_HERO_SLOTS) {
        snprintf(why, (size_t)why_size, "player %d has no hero slot %d", player_idx, hero_slot);
        return 0;
    }
    const Hero_Slot_Record &hero = _players[player_idx].Heroes[hero_slot];
    if (hero.unit_idx == -1) return 1;
    if (hero.unit_idx < 0 || hero.unit_idx >= _units) {
        snprintf(why, (size_t)why_size, "player %d hero slot %d holds unit %d, expected -1..%d", player_idx, hero_slot,
                 hero.unit_idx, _units - 1);
        return 0;
    }
    const int16_t type = _UNITS[hero.unit_idx].type;
    int16_t kinds[NUM_ITEM_PLACES];
    // The kinds are worked out afresh from the unit type, so the stored ones are proven before the
    // items are judged by them.
    Hero_Slot_Types(type, kinds);
    for (int k = 0; k < NUM_ITEM_PLACES; k++) {
        if (hero.Item_Slots[k] != kinds[k]) {
            snprintf(why, (size_t)why_size,
                     "player %d hero slot %d (unit type %d) has item places of kinds %d, %d, %d; its type gives %d, "
                     "%d, %d",
                     player_idx, hero_slot, type, hero.Item_Slots[0], hero.Item_Slots[1], hero.Item_Slots[2], kinds[0],
                     kinds[1], kinds[2]);
            return 0;
        }
    }
    for (int k = 0; k < NUM_ITEM_PLACES; k++) {
        const int16_t item_idx = hero.Items[k];
        // Only -1 stands for an empty place; another negative index falls through to the live test
        // and is reported.
        if (item_idx == -1) continue;
        if (!Live_Item(item_idx)) {
            snprintf(why, (size_t)why_size, "player %d hero slot %d holds item %d in place %d, which is no live item",
                     player_idx, hero_slot, item_idx, k);
            return 0;
        }
        const Item_Record &item = _ITEMS[item_idx];
        if (!Item_Class_Fits_Kind(item.Slot_Type, kinds[k])) {
            snprintf(why, (size_t)why_size,
                     "player %d hero slot %d holds item %d (\"%.30s\", class %d) in place %d of kind %d, "
                     "which does not take it",
                     player_idx, hero_slot, item_idx, item.name, item.Slot_Type, k, kinds[k]);
            return 0;
        }
    }
    return 1;
}

// The vault takes items from anywhere for nothing. For a hero as target the source picks the
// square it must stand on: the fortress, the site of the pool, or the square of the hero who gave
// the item. Putting an item back on the hero it came from is therefore free.
int16_t Check_Same_Location(int16_t source, int16_t target)
{
    if (target == ITEM_PLACE_VAULT) return 1;
    const int16_t target_unit = Hero_Unit(target);
    if (target_unit < 0) return 0;
    if (source == ITEM_SOURCE_VAULT) {
        const Fortress_Record &fortress = _FORTRESSES[HUMAN_PLAYER_IDX];
        return Stands_On(target_unit, fortress.wx, fortress.wy, fortress.wp) ? 1 : 0;
    }
    if (source == ITEM_SOURCE_LAIR) {
        return Stands_On(target_unit, item_pool_wx, item_pool_wy, item_pool_wp) ? 1 : 0;
    }
    const int16_t source_unit = Hero_Unit(source);
    if (source_unit < 0) return 0;
    const Unit_Record &u = _UNITS[source_unit];
    return Stands_On(target_unit, u.wx, u.wy, u.wp) ? 1 : 0;
}

// Looks for one reason why the hero stays afloat and returns 1 at the first it finds: no unit, a
// square that is not sailable, a transport or wind walker in the stack, another floating item, or
// an ability of its own.
int16_t Check_Wont_Drown(int16_t hero_slot, int16_t item_idx)
{
    const int16_t unit_idx = Hero_Unit(hero_slot);
    if (unit_idx < 0) return 1;
    const Unit_Record &hero = _UNITS[unit_idx];
    if (!Square_Is_Sailable(hero.wx, hero.wy, hero.wp)) return 1;
    int16_t army[ARMY_AT_SQUARE_MAX];
    int16_t army_count = 0;
    Player_Army_At_Square(hero.wx, hero.wy, hero.wp, hero.owner_idx, &army_count, army);
    bool other_wind_walker = false;
    for (int i = 0; i < army_count; i++) {
        if (army[i] == unit_idx) continue;
        if (_UNITS[army[i]].type < NUM_UNIT_TYPES && _unit_type_table[_UNITS[army[i]].type].Transport > 0) return 1;
        if (Unit_Has_WindWalking(army[i])) other_wind_walker = true;
    }
    const Hero_Slot_Record &slot = _players[HUMAN_PLAYER_IDX].Heroes[hero_slot];
    for (int place = 0; place < NUM_ITEM_PLACES; place++) {
        const int16_t other = slot.Items[place];
        if (other != item_idx && Live_Item(other) && Floats(_ITEMS[other].Powers)) return 1;
    }
    // During a swap this is the item about to take the place of the leaving one. When an item is
    // only picked up the cursor is empty and the test fails.
    if (Live_Item(item_cursor_item_idx) && Floats(_ITEMS[item_cursor_item_idx].Powers)) return 1;
    const bool wind = Unit_Has_WindWalking(unit_idx) || Unit_Has_WindWalkingItem(unit_idx);
    if (wind || other_wind_walker) return 1;
    // The hero's own ability to fly or to travel on water counts none of its items.
    if (Unit_Has_WaterTravel(unit_idx) || Unit_Has_AirTravel(unit_idx)) return 1;
    const uint32_t leaving = Live_Item(item_idx) ? _ITEMS[item_idx].Powers : 0;
    if ((leaving & ip_Flight) && Unit_Has_WaterTravel_Item(unit_idx)) return 1;
    if ((leaving & ip_Water_Walking) && Unit_Has_AirTravel_Item(unit_idx)) return 1;
    // The warning appears on this path alone, so call the check only when the item is really about
    // to leave.
    Heroes_Warn("This unit will drown if the item is removed.");
    return 0;
}

int16_t Item_Screen_Reserve_Font(int16_t gold, int16_t mana) { return gold > 19999 || mana > 19999 ? 0 : 1; }

void Item_Cursor_Take(int16_t item_idx, int16_t source)
{
    item_cursor_item_idx = item_idx;
    item_cursor_source = source;
}

void Move_Item(int16_t place, int16_t slot)
{
    int16_t *target = Place_Item(place, slot);
    if (target == nullptr) return;
    if (item_cursor_item_idx < 0) {
        if (!Live_Item(*target)) return;
        if (place != ITEM_PLACE_VAULT && !Check_Wont_Drown(place, *target)) return;
        // The index has to be on the cursor before the place is cleared, or the item would belong
        // to nobody.
        Item_Cursor_Take(*target, place);
        *target = -1;
        return;
    }
    if (!Item_Fits_Place(item_cursor_item_idx, place, slot)) return;
    // A place that still holds the index of a dead item counts as empty and is simply overwritten.
    const bool occupied = Live_Item(*target);
    if (occupied && place != ITEM_PLACE_VAULT && !Check_Wont_Drown(place, *target)) return;
    // Payment comes after the other refusals, and both returns below leave cursor, place and mana
    // as they were. A reserve of 30 drops to 10; one of 19 is turned away.
    if (!Check_Same_Location(item_cursor_source, place)) {
        Player_Record &wizard = _players[HUMAN_PLAYER_IDX];
        if (wizard.mana_reserve < ITEM_TELEPORT_MANA) {
            Heroes_Warn("You do not have enough mana crystals to transfer this item.");
            return;
        }
        if (!Heroes_Confirm("Do you wish to make this transfer at a cost of \x02"
                            "20 mana crystals\x01?")) {
            return;
        }
        wizard.mana_reserve = (int16_t)(wizard.mana_reserve - ITEM_TELEPORT_MANA);
    }
    const int16_t former = occupied ? *target : (int16_t)-1;
    *target = item_cursor_item_idx;
    // In a swap the former item moves to the cursor with this place as its source. That works for
    // the vault as well because ITEM_PLACE_VAULT and ITEM_SOURCE_VAULT are both 6.
    if (former >= 0) {
        Item_Cursor_Take(former, place);
    } else {
        Item_Cursor_Take(-1, -1);
    }
}

// Whole-number division: an item of cost 251 gives 125.
int16_t Destroy_Item_Mana(int16_t item_idx) { return Live_Item(item_idx) ? (int16_t)(_ITEMS[item_idx].cost / 2) : 0; }

void Destroy_Item(void)
{
    const int16_t item_idx = item_cursor_item_idx;
    if (!Live_Item(item_idx)) return;
    char text[160];
    snprintf(text, sizeof text, "Do you want to destroy your \x02%s\x01 and gain %d mana crystals?",
             _ITEMS[item_idx].name, Destroy_Item_Mana(item_idx));
    if (!Heroes_Confirm(text)) return;
    // The mana must be paid before the cost is overwritten, because a dead item is worth 0. The
    // cost of -1 then makes each live test fail for this index.
    Player_Add_Mana(HUMAN_PLAYER_IDX, Destroy_Item_Mana(item_idx));
    _ITEMS[item_idx].cost = -1;
    Item_Cursor_Take(-1, -1);
}

void Item_Cursor_Drop_Unattended(void)
{
    const int16_t item_idx = item_cursor_item_idx;
    if (item_idx < 0) return;
    Player_Record &wizard = _players[HUMAN_PLAYER_IDX];
    for (int k = 0; k < NUM_VAULT_PLACES; k++) {
        // A vault place with a dead item's index counts as free too. The first free place is used,
        // and only a full vault leads to the breaking below.
        if (!Live_Item(wizard.Vault_Items[k])) {
            wizard.Vault_Items[k] = item_idx;
            Item_Cursor_Take(-1, -1);
            return;
        }
    }
    Player_Add_Mana(HUMAN_PLAYER_IDX, Destroy_Item_Mana(item_idx));
    if (Live_Item(item_idx)) _ITEMS[item_idx].cost = -1;
    Item_Cursor_Take(-1, -1);
}
