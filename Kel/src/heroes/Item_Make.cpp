// The rules that make items: types, powers, costs and names, prefabs and random items.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "LBX_Load.h"
#include "heroes/Item_Making.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

// All zero until Item_Make_Load_Tables has run; with empty type masks no power fits any type.
Item_Power_Record item_powers[NUM_ITEM_POWERS];
Prefab_Item_Record prefab_items[NUM_PREFAB_ITEMS];
int16_t item_powers_loaded = 0;
int16_t prefab_items_loaded = 0;

// Indexed by type number, so the row order matters. The columns are name, base cost, first icon,
// icon count and slot class; a Sword uses icons 0 to 8 and a Mace 9 to 19.
const Item_Type_Info item_type_table[NUM_ITEM_TYPES] = {
    {"Sword", 100, 0, 9, 1},  {"Mace", 100, 9, 11, 1},  {"Axe", 100, 20, 9, 1},  {"Bow", 100, 29, 9, 2},
    {"Staff", 300, 38, 9, 4}, {"Wand", 200, 107, 9, 4}, {"Misc", 50, 72, 35, 6}, {"Shield", 100, 62, 10, 5},
    {"Chain", 100, 47, 8, 5}, {"Plate", 300, 55, 7, 5},
};

const char *const item_power_group_names[7] = {"Strength", "Accuracy", "Defense",   "Wizardry",
                                               "Power",    "Speed",    "Protection"};

namespace {

// Past this many draws a random item settles for the powers it has, if it has at least one.
constexpr int RANDOM_ITEM_DRAW_LIMIT = 50;
// A type that no stat power fits would draw for ever.
constexpr int RANDOM_ITEM_DRAW_STOP = 1000;
constexpr int NAME_PREFIX_CUT = 26;
constexpr uint8_t GROUP_COMPATIBLE = 9;

// Misc items share one type and are told apart by icon: 72 to 77 are amulets, 78 to 83 rings, and
// so on up to the orbs from 101. An unknown type gives an empty name.
const char *Type_Name(int type, int icon)
{
    if (type == it_Misc) {
        if (icon <= 77) return "Amulet";
        if (icon <= 83) return "Ring";
        if (icon <= 89) return "Cloak";
        if (icon <= 93) return "Gauntlet";
        if (icon <= 100) return "Helm";
        return "Orb";
    }
    return type >= 0 && type < NUM_ITEM_TYPES ? item_type_table[type].name : "";
}

bool Chosen(const Item_Make_Choice &choice, int power)
{
    for (int i = 0; i < choice.power_count; i++) {
        if (choice.powers[i] == power) return true;
    }
    return false;
}

// Closes the gap and marks the freed last place -2. Dropping the charges power also clears its
// spell: {3, 65, 20} without index 1 becomes {3, 20, -2}, with spell and charges 0. The index must
// be below power_count.
void Drop_Power(Item_Make_Choice *choice, int index)
{
    if (choice->powers[index] == ITEM_POWER_CHARGES) {
        choice->spell = 0;
        choice->charges = 0;
    }
    for (int i = index; i + 1 < choice->power_count; i++) choice->powers[i] = choice->powers[i + 1];
    choice->power_count--;
    choice->powers[choice->power_count] = -2;
}

int8_t Clamp_Byte(int value) { return (int8_t)(value > 127 ? 127 : value < -128 ? -128 : value); }

}  // namespace

// Each table has its own flag, so later calls skip the reading. Make_Item calls this itself; the
// other functions here use the tables as they stand, so they need it to have run first.
int16_t Item_Make_Load_Tables(void)
{
    if (!item_powers_loaded) {
        LBX_Load_Data_Static("ITEMPOW", 0, (uint8_t *)item_powers, 0, NUM_ITEM_POWERS, ITEM_POWER_RECORD_SIZE);
        item_powers_loaded = 1;
    }
    if (!prefab_items_loaded) {
        LBX_Load_Data_Static("ITEMDATA", 0, (uint8_t *)prefab_items, 0, NUM_PREFAB_ITEMS, PREFAB_RECORD_SIZE);
        prefab_items_loaded = 1;
    }
    return 1;
}

void Item_Make_Clear_Choice(Item_Make_Choice *choice, int16_t type)
{
    choice->type = type;
    choice->icon = type >= 0 && type < NUM_ITEM_TYPES ? item_type_table[type].first_icon : 0;
    for (int16_t &p : choice->powers) p = -2;
    choice->power_count = 0;
    choice->spell = 0;
    choice->charges = 0;
}

// The range check comes first because the power indexes the table, and it also turns away the -2
// of an empty place. A mask of 3 admits types 0 and 1 but not 2.
int16_t Item_Power_Fits_Type(int16_t power, int16_t type)
{
    if (power < 0 || power >= NUM_ITEM_POWERS || type < 0 || type >= NUM_ITEM_TYPES) return 0;
    return (item_powers[power].type_mask >> type) & 1;
}

// A Sword with one stat power of cost 200 comes to 100 + 200 = 300; a Misc item with the same
// power to 50 + 400 = 450. Four charges of a spell costing 30 add 30 x 4 x 20 = 2400.
int16_t Item_Make_Compute_Cost(const Item_Make_Choice &choice)
{
    if (choice.type < 0 || choice.type >= NUM_ITEM_TYPES) return 0;
    int32_t cost = item_type_table[choice.type].base_cost;
    for (int i = 0; i < choice.power_count; i++) {
        const int p = choice.powers[i];
        if (p < 0 || p >= NUM_ITEM_POWERS) continue;
        if (p == ITEM_POWER_CHARGES) {
            // Without the spell table or a valid spell number the charges add nothing.
            const int32_t spell_cost = spell_data_table != nullptr && choice.spell > 0 && choice.spell < NUM_SPELLS
                                           ? spell_data_table[choice.spell].casting_cost
                                           : 0;
            cost += spell_cost * choice.charges * 20;
        } else if (choice.type == it_Misc && p < ITEM_STAT_POWERS) {
            cost += 2 * (int32_t)item_powers[p].cost;
        } else {
            cost += item_powers[p].cost;
        }
        // Capped after each power, so the running sum stays small before the next one is added.
        if (cost > ITEM_COST_CAP) cost = ITEM_COST_CAP;
    }
    return (int16_t)(cost > ITEM_COST_CAP ? ITEM_COST_CAP : cost);
}

// Builds the name in a roomy buffer as prefix, type and "of" part, then shortens it to fit. One
// power can supply the prefix, and the highest-numbered of the others supplies the ending.
void Item_Make_Compose_Name(const Item_Make_Choice &choice, char name[ITEM_NAME_ROOM])
{
    char text[96];
    int prefix_power = -1;
    // The first attack power (0 to 5) gives the prefix for types below Misc, the first defense
    // power (6 to 11) for types above it. Misc items get no prefix, so such a power can appear in
    // their ending instead.
    for (int i = 0; i < choice.power_count && prefix_power < 0; i++) {
        const int p = choice.powers[i];
        if (choice.type < it_Misc && p >= 0 && p <= 5) prefix_power = p;
        if (choice.type > it_Misc && p >= 6 && p <= 11) prefix_power = p;
    }
    const char *type_name = Type_Name(choice.type, choice.icon);
    if (prefix_power >= 0) {
        // Power 2 on a Sword gives 2 + 1 = 3, and power 8 on a Shield gives 8 - 5 = 3, both
        // written "+3".
        snprintf(text, sizeof text, "+%d %s", choice.type < it_Misc ? prefix_power + 1 : prefix_power - 5, type_name);
    } else {
        snprintf(text, sizeof text, "%s", type_name);
    }
    int top = -1;
    for (int i = 0; i < choice.power_count; i++) {
        const int p = choice.powers[i];
        if (p != prefix_power && p >= 0 && p < NUM_ITEM_POWERS && p > top) top = p;
    }
    if (top >= 0) {
        size_t len = strlen(text);
        if (top < ITEM_STAT_POWERS) {
            const uint8_t group = item_powers[top].group;
            // Groups below 7 have a general name; a stat power of any other group uses its own.
            const char *group_name = group < 7 ? item_power_group_names[group] : item_powers[top].name;
            snprintf(text + len, sizeof text - len, " of %.17s", group_name);
        } else if (top == ITEM_POWER_CHARGES) {
            const char *spell_name = spell_data_table != nullptr && choice.spell > 0 && choice.spell < NUM_SPELLS
                                         ? spell_data_table[choice.spell].name
                                         : "";
            snprintf(text + len, sizeof text - len, " of %.18s", spell_name);
            len = strlen(text);
            // The charge count is added only when it leaves the name within its room: 25
            // characters and " x4" make 28.
            if (len < 26) snprintf(text + len, sizeof text - len, " x%d", choice.charges);
        } else {
            // The name field is 18 bytes, so the precision stops the read inside it even when no
            // terminator is stored.
            snprintf(text + len, sizeof text - len, " of %.17s", item_powers[top].name);
        }
    }
    const char *start = text;
    // The bonus is 1 to 6, so "+N " is exactly three characters; a text of 27 becomes 24. Whatever
    // is still too long is cut at the end.
    if (prefix_power >= 0 && strlen(text) > NAME_PREFIX_CUT) start += 3;
    const size_t len = strnlen(start, ITEM_NAME_ROOM - 1);
    memcpy(name, start, len);
    name[len] = '\0';
}

void Item_Make_Fill_Record(const Item_Make_Choice &choice, const char *name, int16_t item_idx)
{
    if (_ITEMS == nullptr || item_idx < 0 || item_idx >= NUM_ITEMS) return;
    Item_Record &item = _ITEMS[item_idx];
    // Spell and charges are saved before the record is zeroed, because they are kept when the
    // charges power is not among the choices. Code starting a new item has to clear them first, as
    // Create_Random_Item does.
    const uint8_t spell = item.Spell;
    const int16_t charges = item.charges;
    memset(&item, 0, sizeof item);
    item.Spell = (uint8_t)(choice.power_count > 0 && Chosen(choice, ITEM_POWER_CHARGES) ? choice.spell : spell);
    item.charges = Chosen(choice, ITEM_POWER_CHARGES) ? choice.charges : charges;
    snprintf(item.name, sizeof item.name, "%s", name);
    item.icon_idx = choice.icon;
    item.type = (uint8_t)choice.type;
    item.cost = Item_Make_Compute_Cost(choice);
    item.Slot_Type = choice.type >= 0 && choice.type < NUM_ITEM_TYPES ? item_type_table[choice.type].slot_class : 0;
    // The power number itself encodes the bonus within its range. Power 13 gives tohit 2, power 16
    // gives moves2 4 (counted in half moves), and power 26 gives spell_skill 5 x 26 - 120 = 10.
    // Stats are assigned, so a later power of the same range wins, while special powers are
    // combined bit by bit.
    for (int i = 0; i < choice.power_count; i++) {
        const int p = choice.powers[i];
        if (p < 0) continue;
        if (p <= 5)
            item.attack = (int8_t)(p + 1);
        else if (p <= 11)
            item.defense = (int8_t)(p - 5);
        else if (p <= 14)
            item.tohit = (int8_t)(p - 11);
        else if (p <= 18)
            item.moves2 = (int8_t)(2 * (p - 14));
        else if (p <= 24)
            item.resistance = (int8_t)(p - 18);
        else if (p <= 28)
            item.spell_skill = (int8_t)(5 * p - 120);
        else if (p <= 32)
            item.spell_save = (int8_t)(p - 28);
        else if (p < NUM_ITEM_POWERS)
            item.Powers |= item_powers[p].powers;
    }
    // The armour's own defense is added after the loop, since the loop assigns that field. Chain
    // with power 8 ends at 3 + 1 = 4.
    if (choice.type == it_Chain) item.defense = Clamp_Byte(item.defense + 1);
    if (choice.type == it_Plate) item.defense = Clamp_Byte(item.defense + 2);
}

// Works as a toggle: choosing a power already present drops it and returns 1.
int16_t Item_Make_Choose_Power(Item_Make_Choice *choice, int16_t power)
{
    if (power < 0 || power >= NUM_ITEM_POWERS) return 0;
    for (int i = 0; i < choice->power_count; i++) {
        if (choice->powers[i] == power) {
            Drop_Power(choice, i);
            return 1;
        }
    }
    const uint8_t group = item_powers[power].group;
    if (group != GROUP_COMPATIBLE) {
        // Runs backwards because Drop_Power moves later entries down, which a forward loop would
        // skip over.
        for (int i = choice->power_count - 1; i >= 0; i--) {
            const int p = choice->powers[i];
            if (p >= 0 && item_powers[p].group == group) Drop_Power(choice, i);
        }
    }
    // Checked after the group's old power has gone, so a full choice can still swap one power for
    // another of its group.
    if (choice->power_count >= ITEM_MAKE_MAX_POWERS) return 0;
    choice->powers[choice->power_count++] = power;
    return 1;
}

void Item_Make_Change_Type(Item_Make_Choice *choice, int16_t type)
{
    if (type < 0 || type >= NUM_ITEM_TYPES) return;
    choice->type = type;
    choice->icon = item_type_table[type].first_icon;
    // Goes through Drop_Power, so losing the charges power also clears the spell and its charges.
    for (int i = choice->power_count - 1; i >= 0; i--) {
        if (!Item_Power_Fits_Type(choice->powers[i], type)) Drop_Power(choice, i);
    }
}

const char *Get_Item_Type_Name(int16_t item_idx)
{
    if (_ITEMS == nullptr || item_idx < 0 || item_idx >= NUM_ITEMS) return "";
    return Type_Name(_ITEMS[item_idx].type, _ITEMS[item_idx].icon_idx);
}

// The source may lie outside the live records, as ITEM_BEING_BUILT does, and keeps its contents. A
// live record with a cost below 1 counts as free.
int16_t Activate_Item(int16_t item_idx)
{
    if (_ITEMS == nullptr || item_idx < 0 || item_idx >= NUM_ITEMS) return -1;
    for (int i = 0; i < NUM_LIVE_ITEMS; i++) {
        if (_ITEMS[i].cost < 1) {
            // When the source is itself the first free live record, it already stands in place.
            if (i != item_idx) _ITEMS[i] = _ITEMS[item_idx];
            return (int16_t)i;
        }
    }
    return -1;
}

// Draws stat powers at random and rebuilds the record after each one taken. The value limit ends
// the drawing but does not bound the cost: with a limit of 800, an item at 700 may take a power of
// 300 and finish at 1000.
void Create_Random_Item(int16_t kind, int16_t value_limit)
{
    if (_ITEMS == nullptr) return;
    int32_t limit = value_limit;
    // RANDOM counts from 1, so a limit of 0 becomes 800 to 1700 in steps of 100.
    if (limit == 0) limit = RANDOM(10) * 100 + 700;
    const int power_cap = kind == 1 ? 200 : 20000;
    const int max_powers = kind == 1 ? 2 : 4;
    Item_Make_Choice choice;
    Item_Make_Clear_Choice(&choice, (int16_t)(RANDOM(NUM_ITEM_TYPES) - 1));
    choice.icon =
        (int16_t)(item_type_table[choice.type].first_icon + RANDOM(item_type_table[choice.type].icon_count) - 1);
    // Cleared here because Item_Make_Fill_Record would otherwise carry over the spell and charges
    // of the last item built.
    _ITEMS[ITEM_BEING_BUILT].Spell = 0;
    _ITEMS[ITEM_BEING_BUILT].charges = 0;
    char name[ITEM_NAME_ROOM];
    auto refresh = [&]() {
        Item_Make_Compose_Name(choice, name);
        Item_Make_Fill_Record(choice, name, ITEM_BEING_BUILT);
    };
    refresh();
    for (int draws = 1; draws <= RANDOM_ITEM_DRAW_STOP; draws++) {
        const int16_t p = (int16_t)(RANDOM(ITEM_STAT_POWERS) - 1);
        bool take = Item_Power_Fits_Type(p, choice.type) && item_powers[p].cost <= power_cap;
        // A power sharing a group with one already taken is passed over, not swapped in.
        for (int i = 0; take && i < choice.power_count; i++) {
            if (item_powers[choice.powers[i]].group == item_powers[p].group) take = false;
        }
        if (take) {
            choice.powers[choice.power_count++] = p;
            refresh();
        }
        // At least one power is needed before any of the three conditions can end the loop. If
        // nothing fits, the outer limit ends it and the item stays plain.
        if (choice.power_count >= 1 && (choice.power_count >= max_powers || Item_Make_Compute_Cost(choice) > limit ||
                                        draws > RANDOM_ITEM_DRAW_LIMIT)) {
            break;
        }
    }
}

int16_t Make_Item_Finish(int16_t prefab_idx)
{
    // With prefab_idx -1 the record being built is activated as it stands, which is how a random
    // item from Make_Item arrives here.
    if (_ITEMS == nullptr) return -1;
    // A full table takes nothing, and no prefab is spent on it.
    bool room = false;
    for (int i = 0; i < NUM_LIVE_ITEMS && !room; i++) room = _ITEMS[i].cost < 1;
    if (!room) return -1;
    if (prefab_idx >= 0 && prefab_idx < NUM_PREFAB_ITEMS) {
        // Marks the prefab as spent, so Make_Item passes over it from now on.
        if (_prefab_item_table != nullptr) _prefab_item_table[prefab_idx] = 1;
        // Works on a copy so that the loaded prefab stays unchanged. Its movement bonus is in
        // whole moves and the record's in half moves, so 1 becomes 2.
        Item_Record item = prefab_items[prefab_idx].item;
        item.moves2 = Clamp_Byte(2 * item.moves2);
        // The loaded name may fill its field, so the last byte is forced to end it.
        item.name[sizeof item.name - 1] = '\0';
        _ITEMS[ITEM_BEING_BUILT] = item;
    }
    return Activate_Item(ITEM_BEING_BUILT);
}

// Tries up to 50 random prefabs, possibly the same one more than once, and takes the first that
// passes every test. If none does, a random item is made instead, so -1 means that no live record
// was free or there is no item table.
int16_t Make_Item(int16_t kind, const int16_t *requirements, int16_t value_limit)
{
    if (_ITEMS == nullptr) return -1;
    Item_Make_Load_Tables();
    int16_t chosen = -1;
    for (int t = 0; t < 50 && chosen < 0; t++) {
        const int16_t p = (int16_t)(RANDOM(NUM_PREFAB_ITEMS) - 1);
        const Prefab_Item_Record &prefab = prefab_items[p];
        if (_prefab_item_table != nullptr && _prefab_item_table[p] != 0) continue;
        bool ok = true;
        // A null requirements pointer skips the book test; otherwise each realm must cover the
        // prefab's need.
        for (int r = 0; r < 5 && ok; r++) {
            if (requirements != nullptr && prefab.books[r] > requirements[r]) ok = false;
        }
        if (kind == 1 && prefab.large != 0) ok = false;
        if (kind == 2 && prefab.large == 0) ok = false;
        // The price must lie between half the limit and the limit: 500 to 1000 for a limit of
        // 1000.
        if (value_limit > 0 && (prefab.item.cost > value_limit || prefab.item.cost < value_limit / 2)) ok = false;
        if (ok) chosen = p;
    }
    if (chosen < 0) Create_Random_Item(kind, value_limit);
    return Make_Item_Finish(chosen);
}

void Item_Make_Build_Power_List(int16_t player_idx, int16_t type, int16_t cost_limit, Item_Make_Power_List *list)
{
    *list = Item_Make_Power_List{};
    int column = 0;
    int power = 0;
    // The stat powers, one group at a time.
    while (power < ITEM_STAT_POWERS) {
        const uint8_t group = item_powers[power].group;
        int16_t run[ITEM_STAT_POWERS];
        int n = 0;
        int next = power;
        // Steps over the whole run of a group even where powers do not fit. Groups are found as
        // neighbours, so a group's powers must stand together in the table.
        for (; next < ITEM_STAT_POWERS && item_powers[next].group == group; next++) {
            if (Item_Power_Fits_Type((int16_t)next, type) && item_powers[next].cost <= cost_limit)
                run[n++] = (int16_t)next;
        }
        power = next;
        if (n == 0) continue;
        int16_t &count = list->count[column];
        // The extra 1 is the separator: with 12 entries used, a group of 4 needs 12 + 1 + 4 = 17
        // and moves to the second column. Later groups stay there, and entries beyond its 16
        // places are left out.
        if (count > 0 && count + 1 + n > ITEM_MAKE_COLUMN_ROOM && column == 0) column = 1;
        // Taken again because the column may just have changed.
        int16_t &used = list->count[column];
        if (used > 0 && used < ITEM_MAKE_COLUMN_ROOM) list->column[column][used++] = -1;
        for (int i = 0; i < n && used < ITEM_MAKE_COLUMN_ROOM; i++) list->column[column][used++] = run[i];
    }
    const Player_Record *wizard = player_idx >= 0 && player_idx < NUM_PLAYERS ? &_players[player_idx] : nullptr;
    int16_t &third = list->count[2];
    for (int p = ITEM_STAT_POWERS; p <= ITEM_POWER_CHARGES && third < ITEM_MAKE_THIRD_ROOM; p++) {
        const Item_Power_Record &record = item_powers[p];
        if (!Item_Power_Fits_Type((int16_t)p, type) || record.cost > cost_limit) continue;
        // Powers needing books require a valid player with enough of that realm; without one, only
        // powers free of books are listed. The realm check also guards the index into spellranks.
        if (record.books_needed > 0) {
            if (wizard == nullptr || record.book_realm >= 5 ||
                wizard->spellranks[record.book_realm] < record.books_needed)
                continue;
        }
        list->column[2][third++] = (int16_t)p;
    }
}

int16_t Item_Make_Build_Spell_List(int16_t player_idx, int16_t spells[ITEM_MAKE_CHARGE_ROOM])
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || spell_data_table == nullptr) return 0;
    int16_t count = 0;
    for (int s = 1; s < NUM_SPELLS && s <= NUM_SPELLS_STATUS && count < ITEM_MAKE_CHARGE_ROOM; s++) {
        // Spells are numbered from 1 but their states are stored from 0, hence s - 1. State 2 is
        // the one that counts as known.
        if (_players[player_idx].spells_list[s - 1] != 2) continue;
        const uint8_t place = spell_data_table[s].Eligibility;
        if (place == 1 || place == 5) continue;
        spells[count++] = (int16_t)s;
    }
    return count;
}
