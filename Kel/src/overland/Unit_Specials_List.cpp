/*
 * Turns the bit words of units, unit types and items into rows of text, picture and help number.
 * The label tables pair a mask with what to show, and their order is the order of the rows.
 * List_Builder appends to the caller's list and enforces its limits; both list functions work
 * through it. Many numbers come from global_battle_unit, which the caller must have loaded for the
 * same unit or type beforehand. The item and enchantment name functions at the end fill plain text
 * arrays and do not use the builder.
 */
#include "overland/Unit_Specials_List.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "heroes/Hero_Popups.h"
#include "shell/Graphics_Cache.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit_Record.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

// Indexed by unit level; the caller caps the index at 5.
const char *const USW_UnitLevels[6] = {"Recruit", "Regular", "Veteran", "Elite", "Ultra Elite", "Champion"};

// Entries hold text, mask, picture and help number. The pictures here index the item power icons
// and not the special pictures used by the other label tables, so look them up with
// Item_Power_Picture.
const Specials_Label USW_Item_UEs[21] = {
    {"Magic Immunity", 0x80000, 0, 556},
    {"Regenerate", 0x40, 1, 557},
    {"Haste", 0x4000, 2, 558},
    {"True Sight", 0x400000, 3, 559},
    {"Path Finding", 0x80, 4, 560},
    {"Water Walking", 0x100, 5, 561},
    {"Bless", 0x2000000, 6, 562},
    {"Lion Heart", 0x4000000, 7, 563},
    {"Invisibility", 0x8000, 8, 564},
    {"Planar Travel", 0x10000000, 9, 565},
    {"Endurance", 0x2000, 10, 566},
    {"Righteousness", 0x40000000, 11, 567},
    {"Invulnerability", 0x80000000, 12, 568},
    {"Resist Elements", 0x200, 13, 569},
    {"Elemental Armor", 0x400, 14, 570},
    {"Cloak Of Fear", 0x8, 15, 571},
    {"Flight", 0x20000, 16, 572},
    {"Resist Magic", 0x40000, 17, 573},
    {"Guardian Wind", 0x2, 21, 574},
    {"Giant Strength", 0x8000000, 20, 575},
    {"Merging", 0x20000000, 18, 576},
};

// Tested against the battle unit's abilities in the unit list but against the type record's in the
// production list.
const Specials_Label USW_Abilities[15] = {
    {"Large Shield", 0x2, 14, 396},     {"Plane Shift", 0x4, 4, 397},      {"Wall Crusher", 0x8, 15, 398},
    {"Healer", 0x10, 16, 399},          {"Create Outpost", 0x20, 17, 400}, {"Invisibility", 0x40, 18, 401},
    {"Create Undead", 0x80, 19, 402},   {"Long Range", 0x100, 129, 403},   {"Land Corruption", 0x200, 21, 404},
    {"Meld With Node", 0x400, 40, 405}, {"Non Corporeal", 0x800, 22, 406}, {"Wind Walking", 0x1000, 23, 407},
    {"Regeneration", 0x2000, 24, 408},  {"Purify", 0x4000, 25, 409},       {"Negate First Strike", 0x8000, 48, 410},
};

const Specials_Label USW_Attributes_1[10] = {
    {"Lucky", 0x400, 127, 411},           {"Poison Immunity", 0x80, 5, 412},  {"Fire Immunity", 0x1, 6, 413},
    {"Stoning Immunity", 0x2, 7, 414},    {"Weapon Immunity", 0x100, 8, 415}, {"Missiles Immunity", 0x4, 9, 416},
    {"Illusions Immunity", 0x8, 10, 417}, {"Cold Immunity", 0x10, 11, 418},   {"Magic Immunity", 0x20, 12, 419},
    {"Death Immunity", 0x40, 49, 420},
};

const Specials_Label USW_Attributes_2[8] = {
    {"Healing Spell", 0x1, 38, 421},      {"Fire Ball Spell", 0x2, 39, 422},    {"Doombolt Spell", 0x4, 41, 423},
    {"Immolation", 0x8, 32, 424},         {"Cause Fear Spell", 0x20, 132, 425}, {"Web Spell", 0x10, 131, 426},
    {"Resistance To All", 0x40, 33, 427}, {"Holy Bonus", 0x80, 34, 428},
};

const Specials_Label USW_ATK_Flags[11] = {
    {"Armor Piercing", 0x1, 28, 429},
    {"Poison", 0x4, 29, 430},
    {"Life Steal", 0x8, 30, 431},
    {"Automatic Damage", 0x10, 31, 432},
    {"Destruction", 0x20, 140, 433},
    {"Illusion", 0x40, 116, 434},
    {"Stoning Touch", 0x80, 35, 435},
    {"Death Touch", 0x200, 27, 436},
    {"Power Drain", 0x400, 141, 437},
    {"Dispel Evil", 0x800, 142, 438},
    {"", 0x2, 133, 439},
};

// The second value is a Ranged_Type to be compared for equality, not a bit mask, so
// List_Builder::Table cannot be used on it. Special_Ranged_Rows also depends on Doom Gaze standing
// between the other two gazes.
const Specials_Label USW_SR_Attacks[6] = {
    {"Thrown", 100, 130, 443},      {"Fire Breath", 101, 138, 444}, {"Lightning", 102, 137, 445},
    {"Stoning Gaze", 103, 26, 446}, {"Doom Gaze", 104, 134, 447},   {"Death Gaze", 105, 135, 448},
};

// Three bits share the name Warp Creature but have their own pictures and help, so a unit with two
// of them gets two rows.
const Specials_Label USW_Combat_FX[15] = {
    {"Vertigo", 0x1, 101, 481},         {"Confusion", 0x2, 111, 482},
    {"Whirlwind", 0x4, 112, 483},       {"Mind Storm", 0x8, 113, 484},
    {"Shatter", 0x10, 95, 485},         {"Weakness", 0x20, 96, 486},
    {"Black Sleep", 0x40, 114, 487},    {"Warp Creature", 0x80, 122, 488},
    {"Warp Creature", 0x100, 123, 489}, {"Warp Creature", 0x200, 124, 490},
    {"Mind Twist", 0x400, 121, 491},    {"Haste", 0x800, 77, 492},
    {"Web", 0x1000, 99, 493},           {"Creature Binding", 0x2000, 100, 494},
    {"Posession", 0x4000, 98, 495},
};

// The three bits have one name between them, and each that is set makes its own row.
const Specials_Label _unit_mutation_data[3] = {
    {"Chaos Channel", 0x4, 62, 440},
    {"Chaos Channel", 0x8, 63, 441},
    {"Chaos Channel", 0x10, 64, 442},
};

const Specials_Label _unit_enchantment_data[32] = {
    {"Immolation", 0x1, 117, 449},
    {"Guardian Wind", 0x2, 118, 450},
    {"Berserk", 0x4, 128, 451},
    {"Cloak Of Fear", 0x8, 97, 452},
    {"Black Channels", 0x10, 67, 453},
    {"Wraith Form", 0x20, 68, 454},
    {"Regenerate", 0x40, 69, 455},
    {"Path Finding", 0x80, 70, 456},
    {"Water Walking", 0x100, 71, 457},
    {"Elemental Armor", 0x400, 73, 458},
    {"Resist Elements", 0x200, 72, 459},
    {"Stone Skin", 0x800, 74, 460},
    {"Iron Skin", 0x1000, 75, 461},
    {"Endurance", 0x2000, 76, 462},
    {"Spell Lock", 0x4000, 119, 463},
    {"Invisibility", 0x8000, 78, 464},
    {"Wind Walking", 0x10000, 79, 465},
    {"Flight", 0x20000, 80, 466},
    {"Resist Magic", 0x40000, 81, 467},
    {"Magic Immunity", 0x80000, 82, 468},
    {"Flame Blade", 0x100000, 83, 469},
    {"Eldritch Weapon", 0x200000, 84, 470},
    {"True Sight", 0x400000, 85, 471},
    {"Holy Weapon", 0x800000, 86, 472},
    {"Heroism", 0x1000000, 87, 473},
    {"Bless", 0x2000000, 88, 474},
    {"Lion Heart", 0x4000000, 89, 475},
    {"Giant Strength", 0x8000000, 65, 476},
    {"Planar Travel", 0x10000000, 91, 477},
    {"Holy Armor", 0x20000000, 92, 478},
    {"Righteousness", 0x40000000, 93, 479},
    {"Invulnerability", 0x80000000, 94, 480},
};

// Masks here are for an item's Powers word. They do not all agree with USW_Item_UEs: 0x8000000 is
// Giant Strength in both, but 0x1, 0x4 and 0x10 appear just here. Descriptions begin with a comma
// so that they can follow the name directly.
const Item_Power_Text ITEM_ViewTexts[32] = {
    {"Vampiric", ", life draining", 0x1},
    {"Lightning", ", armor piercing", 0x4},
    {"Cloak of Fear", ", as cloak of fear spell", 0x8},
    {"Destruction", ", resist or be disintegrated", 0x10},
    {"Wraithform", ", as wraithform spell", 0x20},
    {"Regeneration", ", as regeneration spell", 0x40},
    {"Pathfinding", ", as pathfinding spell", 0x80},
    {"Water Walking", ", as water walking spell", 0x100},
    {"Resist Elements", ", as resist elements spell", 0x200},
    {"Elemental Armor", ", as elemental armor spell", 0x400},
    {"Doom", ", ignores armor", 0x800},
    {"Endurance", ", as swiftness spell", 0x2000},
    {"Haste", ", doubles attacks", 0x4000},
    {"Invisibility", ", as the invisibility spell", 0x8000},
    {"Death", ", save at -3 or die", 0x10000},
    {"Flight", ", as flight spell", 0x20000},
    {"Resist Magic", ", as resist magic spell", 0x40000},
    {"Magic Immunity", ", as magic immunity spell", 0x80000},
    {"Power Drain", ", target loses 2-20 mana", 0x1000000},
    {"Holy Avenger", ", as bless & dispel evil spell", 0x200000},
    {"True Sight", ", as true sight spell", 0x400000},
    {"Phantasmal", ", ignores armor & illusion attacks", 0x800000},
    {"Flaming", ", +3 attack strength", 0x100000},
    {"Bless", ", as bless spell", 0x2000000},
    {"Lion Heart", ", as lion heart spell", 0x4000000},
    {"Stoning", ", resist at -1 or be stoned", 0x1000},
    {"Planar Travel", ", as planar travel spell", 0x10000000},
    {"Merging", ", as merging spell", 0x20000000},
    {"Righteousness", ", as righteousness spell", 0x40000000},
    {"Invulnerability", ", as invulnerability spell", 0x80000000},
    {"Guardian Wind", ", as guardian wind spell", 0x2},
    {"Giant Strength", ", as giant strength spell", 0x8000000},
};

// Indexed by Unit_Row, so the order must follow that enumeration. To Hit stands twice because
// bonus and penalty are separate rows with their own help.
const char *const USW_Row_Texts[UNIT_ROWS] = {"To Hit",   "To Hit",        "Construction", "Scouting",
                                              "Merging",  "Teleporting",   "Pathfinding",  "Mountaineer",
                                              "Forester", "Summon Demons", "Undead",       "Stasis"};

namespace {

// Help numbers run in step with Unit_Row, so inserting a row shifts the help of those after it.
int16_t Row_Help(Unit_Row row) { return (int16_t)(UNIT_ROW_HELP_FIRST + row); }

// Indexed by scouting range, up to 4.
const char *const m_roman_numerals[5] = {"", "I", "II", "III", "IV"};

// A write position over a list owned by the caller. Copying a builder copies the position but not
// the list, so two copies would write over each other's rows from then on.
struct List_Builder {
    Specials_List *list;
    int16_t count;

    // Every row is bounded by the list's size; table sections stop one row earlier.
    bool Add(int limit, int32_t flag, uint8_t *picture, int16_t help, const char *format, ...)
        __attribute__((format(printf, 6, 7)))
    {
        // A full list drops the row and returns false. The limit may be lower than the list's size
        // but can never take it past the end.
        if (count >= limit || count >= SPECIALS_LIST_ROWS) return false;
        va_list args;
        va_start(args, format);
        // Text that is too long is cut and still ends in a NUL.
        vsnprintf(list->text[count], SPECIALS_TEXT_SIZE, format, args);
        va_end(args);
        list->flag[count] = flag;
        list->picture[count] = picture;
        list->help[count] = help;
        ++count;
        return true;
    }
    // The text goes through %s, so a percent sign in it is printed as it stands.
    bool Row(uint8_t *picture, int16_t help, const char *text)
    {
        return Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, picture, help, "%s", text);
    }
    // A table section against a bit word.
    void Table(const Specials_Label *table, int size, uint32_t word, bool enchantment_flags = false)
    {
        for (int i = 0; i < size; ++i) {
            if ((word & table[i].mask) == 0) continue;
            // Enchantment rows carry their mask as the flag, so a row can be traced back to its
            // bit. Invulnerability's 0x80000000 turns negative as an int32_t, so a test for flag >
            // 0 would miss it.
            int32_t flag = enchantment_flags ? (int32_t)table[i].mask : SPECIALS_FLAG_PLAIN;
            Add(SPECIALS_TABLE_STOP, flag, Special_Picture(table[i].picture), table[i].help, "%s", table[i].text);
        }
    }
};

// The item power icons have 22 places; other numbers give null instead of reading outside the
// array.
uint8_t *Item_Power_Picture(int16_t n) { return n >= 0 && n < 22 ? item_power_icons_seg[n] : nullptr; }

void Caster_Mana_Text(char *text, size_t size, const Battle_Unit_Record *bu)
{
    // With 5 of 20 mana left the text is 5 (20). At full mana, or above it, the total stands
    // alone.
    if (bu->Mana_Left < bu->Caster_Mana) {
        snprintf(text, size, "%d (%d)", bu->Mana_Left, bu->Caster_Mana);
    } else {
        snprintf(text, size, "%d", bu->Caster_Mana);
    }
}

void Movement_Rows(List_Builder &rows, uint16_t move_flags)
{
    if (move_flags & MV_MERGING) rows.Row(Item_Power_Picture(18), Row_Help(ur_Merging), USW_Row_Texts[ur_Merging]);
    if (move_flags & MV_TELEPORTING)
        rows.Row(Special_Picture(0), Row_Help(ur_Teleporting), USW_Row_Texts[ur_Teleporting]);
    // A unit with both kinds of movement gets a single Pathfinding row in place of Forester and
    // Mountaineer, so this test must come before the two single ones.
    if ((move_flags & MV_FORESTER) && (move_flags & MV_MOUNTAINEER)) {
        rows.Row(Special_Picture(20), Row_Help(ur_Pathfinding), USW_Row_Texts[ur_Pathfinding]);
    } else if (move_flags & MV_FORESTER) {
        rows.Row(Special_Picture(1), Row_Help(ur_Forester), USW_Row_Texts[ur_Forester]);
    } else if (move_flags & MV_MOUNTAINEER) {
        rows.Row(Special_Picture(2), Row_Help(ur_Mountaineer), USW_Row_Texts[ur_Mountaineer]);
    }
}

void Scouting_Row(List_Builder &rows, int range)
{
    // Range 1 or less gives no row. Range 3 reads Scouting III, and anything above 4 is shown as
    // IV.
    if (range <= 1) return;
    rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(37), Row_Help(ur_Scouting), "%s %s",
             USW_Row_Texts[ur_Scouting], m_roman_numerals[range > 4 ? 4 : range]);
}

// Works like List_Builder::Table except that poison and stoning touch get a strength after the
// name. These strengths come from two different fields, so a unit with both shows two independent
// numbers.
void Attack_Flag_Rows(List_Builder &rows, uint16_t attack_flags, const Battle_Unit_Record *bu)
{
    for (const Specials_Label &label : USW_ATK_Flags) {
        if ((attack_flags & label.mask) == 0) continue;
        uint8_t *picture = Special_Picture(label.picture);
        if (label.mask == UAF_POISON) {
            rows.Add(SPECIALS_TABLE_STOP, SPECIALS_FLAG_PLAIN, picture, label.help, "%s %d", label.text,
                     bu->Kept_Spec_Att_Attr);
        } else if (label.mask == UAF_STONING_TOUCH) {
            rows.Add(SPECIALS_TABLE_STOP, SPECIALS_FLAG_PLAIN, picture, label.help, "%s %d", label.text,
                     bu->Spec_Att_Attr);
        } else {
            rows.Add(SPECIALS_TABLE_STOP, SPECIALS_FLAG_PLAIN, picture, label.help, "%s", label.text);
        }
    }
}

// A unit has one Ranged_Type, so at most one table entry matches; Doom Gaze is the entry that
// yields three rows.
void Special_Ranged_Rows(List_Builder &rows, const Battle_Unit_Record *bu)
{
    for (int i = 0; i < 6; ++i) {
        const Specials_Label &label = USW_SR_Attacks[i];
        if (bu->Ranged_Type != label.mask) continue;
        // Stoning and death gazes take their number from Spec_Att_Attr; the thrown, breath,
        // lightning and doom attacks show the ranged strength.
        bool gaze = label.mask == rk_Stoning_Gaze || label.mask == rk_Death_Gaze;
        int strength = gaze ? bu->Spec_Att_Attr : bu->Ranged;
        rows.Add(SPECIALS_TABLE_STOP, SPECIALS_FLAG_PLAIN, Special_Picture(label.picture), label.help, "%s %d",
                 label.text, strength);
        if (label.mask == rk_Doom_Gaze) {
            // Doom Gaze carries the next gaze and the previous one.
            for (int other : {i + 1, i - 1}) {
                // Doom Gaze is entry 4, so this reads entries 5 and 3. Moving it to the end of the
                // table would read past it.
                const Specials_Label &more = USW_SR_Attacks[other];
                rows.Add(SPECIALS_TABLE_STOP, SPECIALS_FLAG_PLAIN, Special_Picture(more.picture), more.help, "%s %d",
                         more.text, bu->Spec_Att_Attr);
            }
        }
    }
}

// Null means there is no hero record to show: owner or type out of range, or no table for that
// player. Both callers test for it.
const Hero_Record *Hero_Record_Of(const Unit_Record &unit)
{
    if (unit.owner_idx < 0 || unit.owner_idx >= NUM_PLAYERS || unit.type >= NUM_HERO_TYPES) return nullptr;
    if (_HEROES2[unit.owner_idx] == nullptr) return nullptr;
    return &_HEROES2[unit.owner_idx][unit.type];
}

// Adds items first, then item enchantments, abilities and casting. The owner and hero slot index
// arrays without a check here, so call it just for a unit whose slot and owner have been found
// valid.
void Hero_Rows(List_Builder &rows, const Unit_Record &unit, const Battle_Unit_Record *bu)
{
    const Hero_Slot_Record &slot = _players[unit.owner_idx].Heroes[unit.Hero_Slot];
    // Every item place yields a row, filled or empty, so places keep fixed positions in the list
    // as long as there is room.
    for (int place = 0; place < NUM_ITEM_PLACES; ++place) {
        int16_t item_idx = slot.Items[place];
        if (item_idx >= 0 && item_idx < NUM_ITEMS) {
            // Item names are 30 bytes in the saved game and need not end in a NUL.
            const Item_Record &item = _ITEMS[item_idx];
            char name[SPECIALS_TEXT_SIZE];
            memcpy(name, item.name, SPECIALS_TEXT_SIZE - 1);
            name[SPECIALS_TEXT_SIZE - 1] = '\0';
            uint8_t *icon =
                item.icon_idx >= 0 && item.icon_idx < NUM_ITEM_ICONS ? item_icons_seg[item.icon_idx] : nullptr;
            // For an item row the help field carries the item's index, not a help number.
            rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_ITEM_SLOT, icon, item_idx, "%s", name);
        } else {
            // An empty place shows its slot kind, 1 to 6, which maps to icons 0 to 5; other kinds
            // have no picture.
            int16_t kind = slot.Item_Slots[place];
            uint8_t *picture = kind >= 1 && kind <= 6 ? item_slot_icons_seg[kind - 1] : nullptr;
            rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_ITEM_SLOT, picture,
                     (int16_t) - (UNIT_VIEW_SLOT_KIND_HELP + kind), "%s", "");
        }
    }
    for (const Specials_Label &label : USW_Item_UEs) {
        if (bu->Item_Enchantments & label.mask) {
            rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Item_Power_Picture(label.picture), label.help, "%s",
                     label.text);
        }
    }
    const Hero_Record *hero = Hero_Record_Of(unit);
    if (hero == nullptr) return;
    int level = unit.Level;
    for (const Hero_Ability_Label &label : hero_ability_labels) {
        if ((hero->abilities & label.mask) == 0) continue;
        int bonus = Hero_Ability_Bonus(label.mask, level);
        char text[SPECIALS_TEXT_SIZE];
        // The super form of an ability is marked by a brace after its name.
        const char *star = label.super ? "}" : "";
        if (label.mask == hab_Sage || label.mask == hab_Sage_Super) {
            snprintf(text, sizeof text, "%s%s %d rp", label.text, star, bonus);
        } else {
            snprintf(text, sizeof text, "%s%s", label.text, star);
        }
        // The bonus is added for level 0 and upward when it is positive; otherwise the name stands
        // alone.
        if (level >= 0 && bonus > 0) {
            rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(label.picture), label.help, "%s +%d",
                     text, bonus);
        } else {
            rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(label.picture), label.help, "%s", text);
        }
    }
    if (hero->Casting_Skill > 0) {
        // Stays empty for a hero below level 0, so the row reads Caster mp without a number.
        char mana[SPECIALS_TEXT_SIZE] = "";
        if (hero->Level >= 0) {
            // The leading space is stored with the number, since the row's format has none between
            // Caster and the text. The mana text starts one byte in and gets one byte less room.
            mana[0] = ' ';
            Caster_Mana_Text(mana + 1, sizeof mana - 1, bu);
        }
        rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(55), CASTER_HELP, "Caster%s mp", mana);
    }
}

}  // namespace

// Numbers out of range give null, so callers may pass computed numbers such as 102 + level; a null
// picture is stored in the row as it is.
uint8_t *Special_Picture(int16_t n) { return n >= 0 && n < NUM_SPECIAL_PICTS ? special_seg[n] : nullptr; }

// Fills the unit view's list from three sources: the unit record for level, mutations and
// enchantments, its type record for the innate attributes, and global_battle_unit for values in
// their current state. The battle unit must be loaded for this unit already, as nothing here loads
// it or checks that it matches. The count is 0 for an invalid index.
void USW_Build_Effect_List(int16_t unit_idx, Specials_List *list, int16_t *count)
{
    List_Builder rows{list, 0};
    *count = 0;
    if (unit_idx < 0 || unit_idx >= UNIT_TABLE_CAPACITY || _UNITS == nullptr) return;
    const Unit_Record &unit = _UNITS[unit_idx];
    const Battle_Unit_Record *bu = global_battle_unit;
    // An unknown type is treated as type 0 so that the table lookup stays in range.
    int type = unit.type < NUM_UNIT_TYPES ? unit.type : 0;
    const Unit_Type_Record &type_record = _unit_type_table[type];
    int level = unit.Level;
    // Both slot and owner are checked here, which is what Hero_Rows relies on.
    bool hero =
        unit.Hero_Slot >= 0 && unit.Hero_Slot < NUM_HERO_SLOTS && unit.owner_idx >= 0 && unit.owner_idx < NUM_PLAYERS;

    // Types from NUM_SUMMONED_TYPE_FIRST on and undead units get no level row.
    if (level >= 0 && type < NUM_SUMMONED_TYPE_FIRST && (unit.mutations & UM_UNDEAD) == 0) {
        // The name stops at index 8 for heroes and 5 for other units, so a normal unit of level 6
        // is still a Champion.
        const char *name = hero ? USW_HeroLevels[level > 8 ? 8 : level] : USW_UnitLevels[level > 5 ? 5 : level];
        int16_t help = (int16_t)((hero ? HERO_LEVEL_HELP_FIRST : UNIT_LEVEL_HELP_FIRST) + level);
        rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture((int16_t)(102 + level)), help, "%s (%d ep)",
                 name, unit.XP);
    }

    const Hero_Record *hero_record = hero ? Hero_Record_Of(unit) : nullptr;
    if (hero) Hero_Rows(rows, unit, bu);

    int kind = bu->Ranged_Type;
    if (kind >= 10 && kind <= 39) {
        bool spells = kind >= rk_Magic_First;
        // Casters get no Spells row, whether by their attributes or by a hero's casting skill;
        // their Caster row shows mana instead.
        bool skip = spells && ((bu->Attribs_1 & (UI_CASTER_20 | UI_CASTER_40)) != 0 ||
                               (hero_record != nullptr && hero_record->Casting_Skill > 0));
        if (!skip) {
            // Kinds 10 to 19 are rocks, 20 arrows, 21 to 29 bullets and the rest up to 39 spells.
            const char *what = kind < 20 ? "Rock" : kind == 20 ? "Arrow" : kind < 30 ? "Bullet" : "Spell";
            // The plural depends on the ammunition: Arrows x8, but Arrow x1.
            rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(136), 542, "%s%s x%d", what,
                     bu->Ammo > 1 ? "s" : "", bu->Ammo);
        }
    }
    if (bu->To_Hit > 0) {
        // The plus sign is written out for a bonus; a penalty prints with its own minus, as in -1
        // To Hit.
        rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(125), Row_Help(ur_To_Hit_Bonus), "+%d %s",
                 bu->To_Hit, USW_Row_Texts[ur_To_Hit_Bonus]);
    } else if (bu->To_Hit < 0) {
        rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(126), Row_Help(ur_To_Hit_Penalty), "%d %s",
                 bu->To_Hit, USW_Row_Texts[ur_To_Hit_Penalty]);
    }
    if (bu->Construction > 0) rows.Row(Special_Picture(36), Row_Help(ur_Construction), USW_Row_Texts[ur_Construction]);
    Scouting_Row(rows, bu->Sight);
    Movement_Rows(rows, bu->Move_Flags);
    rows.Table(USW_Abilities, 15, bu->Abilities);

    // The two bits form a number: 0x800 alone gives 1, 0x1000 gives 2 and both give 3.
    int demons = ((type_record.Attribs_1 & 0x1000) ? 2 : 0) + ((type_record.Attribs_1 & 0x800) ? 1 : 0);
    if (demons > 0)
        rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(139), Row_Help(ur_Summon_Demons), "%s %d",
                 USW_Row_Texts[ur_Summon_Demons], demons);
    if (type_record.Attribs_1 & (UI_CASTER_20 | UI_CASTER_40)) {
        char mana[SPECIALS_TEXT_SIZE];
        Caster_Mana_Text(mana, sizeof mana, bu);
        rows.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(55), CASTER_HELP, "Caster %s mp", mana);
    }
    // Attributes are read from the type record, while the attack flags below come from the battle
    // unit.
    rows.Table(USW_Attributes_1, 10, type_record.Attribs_1);
    rows.Table(USW_Attributes_2, 8, type_record.Attribs_2);
    Attack_Flag_Rows(rows, bu->Attack_Flags, bu);
    Special_Ranged_Rows(rows, bu);
    // The cast keeps a signed value from spreading its top bit when widened to the 32-bit word.
    rows.Table(USW_Combat_FX, 15, (uint16_t)bu->Curses);
    rows.Table(_unit_mutation_data, 3, unit.mutations);
    if (unit.mutations & UM_UNDEAD) rows.Row(Special_Picture(120), Row_Help(ur_Undead), USW_Row_Texts[ur_Undead]);
    if (unit.mutations & (UM_STASIS_INIT | UM_STASIS_LINGER))
        rows.Row(Special_Picture(115), Row_Help(ur_Stasis), USW_Row_Texts[ur_Stasis]);
    // Enchantments come last, so they are the first rows to be lost once the list reaches
    // SPECIALS_TABLE_STOP. They are also the one table section that passes masks as flags.
    rows.Table(_unit_enchantment_data, 32, unit.enchantments, true);
    *count = rows.count;
}

// Describes a unit type where no unit exists yet, so there are no level, hero, mutation or
// enchantment rows. The type record decides which rows appear, but poison, stoning and special
// ranged values are read from global_battle_unit, which must hold a unit of this type.
void Prod_Build_Specials_List(int16_t unit_type, Specials_List *list, int16_t *count)
{
    List_Builder rows{list, 0};
    *count = 0;
    if (unit_type < 0 || unit_type >= NUM_UNIT_TYPES) return;
    const Unit_Type_Record &type = _unit_type_table[unit_type];
    const Battle_Unit_Record *bu = global_battle_unit;
    if (type.Construction > 0) rows.Row(Special_Picture(36), Row_Help(ur_Construction), USW_Row_Texts[ur_Construction]);
    Scouting_Row(rows, type.Sight);
    if (type.Move_Flags & MV_TELEPORTING)
        rows.Row(Special_Picture(0), Row_Help(ur_Teleporting), USW_Row_Texts[ur_Teleporting]);
    // Forester and Mountaineer stay separate rows here; they are not merged into Pathfinding as in
    // Movement_Rows.
    if (type.Move_Flags & MV_FORESTER) rows.Row(Special_Picture(1), Row_Help(ur_Forester), USW_Row_Texts[ur_Forester]);
    if (type.Move_Flags & MV_MOUNTAINEER)
        rows.Row(Special_Picture(2), Row_Help(ur_Mountaineer), USW_Row_Texts[ur_Mountaineer]);
    // Only the special ranged attack rows keep the table stop here; the rest are bounded by the list.
    List_Builder unchecked = rows;
    // The lambda adds through the copied builder by reference, so its count moves on while that of
    // rows stays behind. Anything added through rows after this point would overwrite these
    // entries, and the final count has to come from the copy.
    auto table = [&unchecked](const Specials_Label *labels, int size, uint32_t word) {
        for (int i = 0; i < size; ++i) {
            if (word & labels[i].mask) {
                unchecked.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, Special_Picture(labels[i].picture),
                              labels[i].help, "%s", labels[i].text);
            }
        }
    };
    table(USW_Abilities, 15, type.Abilities);
    table(USW_Attributes_1, 10, type.Attribs_1);
    table(USW_Attributes_2, 8, type.Attribs_2);
    for (const Specials_Label &label : USW_ATK_Flags) {
        if ((type.Attack_Flags & label.mask) == 0) continue;
        uint8_t *picture = Special_Picture(label.picture);
        if (label.mask == UAF_POISON) {
            unchecked.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, picture, label.help, "%s %d", label.text,
                          bu->Kept_Spec_Att_Attr);
        } else if (label.mask == UAF_STONING_TOUCH) {
            unchecked.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, picture, label.help, "%s %d", label.text,
                          bu->Spec_Att_Attr);
        } else {
            unchecked.Add(SPECIALS_LIST_ROWS, SPECIALS_FLAG_PLAIN, picture, label.help, "%s", label.text);
        }
    }
    Special_Ranged_Rows(unchecked, bu);
    *count = unchecked.count;
}

// Builds an item's lines in a fixed order: number bonuses, spell save, spell with charges, then
// powers. Names and descriptions share an index. Lines beyond ITEM_POWER_LINES are dropped, and
// names from count on are left untouched, so read no further than count.
void ITEM_GetPowerNames(int16_t item_idx, char names[ITEM_POWER_LINES][ITEM_POWER_NAME_SIZE],
                        char descriptions[ITEM_POWER_LINES][ITEM_POWER_TEXT_SIZE], int16_t *count)
{
    // Bonus and spell lines never write a description, so clearing them first leaves those lines
    // with an empty one.
    for (int i = 0; i < ITEM_POWER_LINES; ++i) descriptions[i][0] = '\0';
    *count = 0;
    if (item_idx < 0 || item_idx >= NUM_ITEMS || _ITEMS == nullptr) return;
    const Item_Record &item = _ITEMS[item_idx];
    int lines = 0;
    const struct {
        int8_t value;
        const char *what;
    } bonuses[6] = {{item.attack, " Attack"},   {item.tohit, " To Hit"},          {item.defense, " Defense"},
                    {item.moves2, " Movement"}, {item.resistance, " Resistance"}, {item.spell_skill, " Spell Skill"}};
    for (const auto &bonus : bonuses) {
        // Zero and negative values produce no line.
        if (bonus.value > 0 && lines < ITEM_POWER_LINES) {
            snprintf(names[lines++], ITEM_POWER_NAME_SIZE, "+%d%s", bonus.value, bonus.what);
        }
    }
    if (item.spell_save > 0 && lines < ITEM_POWER_LINES) {
        // A positive spell save is shown with a minus sign: a stored 2 reads -2 Spell Save.
        snprintf(names[lines++], ITEM_POWER_NAME_SIZE, "-%d Spell Save", item.spell_save);
    }
    if (item.Spell > 0 && lines < ITEM_POWER_LINES) {  // 0: no spell
        char spell[20] = "";
        // Without a spell table, or with a number outside it, the name stays empty and the line
        // holds the charges alone.
        if (spell_data_table != nullptr && item.Spell < NUM_SPELLS) {
            memcpy(spell, spell_data_table[item.Spell].name, sizeof spell - 1);
            spell[sizeof spell - 1] = '\0';
        }
        // The name gives way to the charges, so that a long spell name still shows how many are left.
        char charges[16];
        snprintf(charges, sizeof charges, " x %d", (int)item.charges);
        const size_t charges_length = strlen(charges);
        // The name gets what is left after the charges and the closing NUL. For 4 charges the
        // suffix is 4 characters long, so the name may take ITEM_POWER_NAME_SIZE - 5.
        const size_t name_length = strnlen(spell, ITEM_POWER_NAME_SIZE - 1 - charges_length);
        char *line = names[lines++];
        memcpy(line, spell, name_length);
        // One byte more than the length brings the closing NUL along.
        memcpy(line + name_length, charges, charges_length + 1);
    }
    for (const Item_Power_Text &power : ITEM_ViewTexts) {
        if ((item.Powers & power.power) && lines < ITEM_POWER_LINES) {
            // Both texts are written at the same index before it moves on, which keeps a power's
            // description beside its name.
            snprintf(names[lines], ITEM_POWER_NAME_SIZE, "%s", power.name);
            snprintf(descriptions[lines], ITEM_POWER_TEXT_SIZE, "%s", power.description);
            ++lines;
        }
    }
    *count = (int16_t)lines;
}

// Lists enchantments first and chaos mutations after them, in table order. The function takes no
// size for names: with every bit set it writes 32 + 3 = 35 entries, so the caller's array must
// have room for that many.
void Get_Unit_Enchantment_Names(int16_t unit_idx, char names[][UNIT_ENCHANTMENT_NAME_SIZE], int16_t *count)
{
    *count = 0;
    if (unit_idx < 0 || unit_idx >= UNIT_TABLE_CAPACITY || _UNITS == nullptr) return;
    const Unit_Record &unit = _UNITS[unit_idx];
    int n = 0;
    for (const Specials_Label &label : _unit_enchantment_data) {
        if (unit.enchantments & label.mask) snprintf(names[n++], UNIT_ENCHANTMENT_NAME_SIZE, "%s", label.text);
    }
    for (const Specials_Label &label : _unit_mutation_data) {
        if (unit.mutations & label.mask) snprintf(names[n++], UNIT_ENCHANTMENT_NAME_SIZE, "%s", label.text);
    }
    *count = (int16_t)n;
}
