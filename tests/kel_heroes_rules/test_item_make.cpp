// Item making: costs, names, records, prefabs and random items.
#include "Heroes_Fixture.h"
#include "random.h"

using namespace heroes_test;

namespace {

using ItemMake = Heroes_Test;

// Fills the power list directly instead of going through Item_Make_Choose_Power, so neither the
// type mask nor the group rule is applied and the given order is kept. A choice with
// ITEM_POWER_CHARGES still needs its spell and charges set by the caller.
Item_Make_Choice Choice(int16_t type, std::initializer_list<int16_t> powers)
{
    Item_Make_Choice choice;
    Item_Make_Clear_Choice(&choice, type);
    for (int16_t p : powers) choice.powers[choice.power_count++] = p;
    return choice;
}

std::string Name(const Item_Make_Choice &choice)
{
    char name[ITEM_NAME_ROOM];
    Item_Make_Compose_Name(choice, name);
    return name;
}

// The charges add casting cost x charges x 20: 20 x 4 x 20 = 1600 on top of the Staff's 300. Power
// 7 costs 40 x (7 - 5) = 80, which a Misc item pays twice and a Sword once.
TEST_F(ItemMake, CostOfChargesAndOfMiscStatPowers)
{
    spells[10].casting_cost = 20;
    Item_Make_Choice staff = Choice(it_Staff, {ITEM_POWER_CHARGES});
    staff.spell = 10;
    staff.charges = 4;
    EXPECT_EQ(Item_Make_Compute_Cost(staff), 300 + 1600);
    // 500 x 4 x 20 is 40000, more than a signed 16-bit cost can hold, so the sum has to be capped
    // before it is stored.
    spells[10].casting_cost = 500;
    EXPECT_EQ(Item_Make_Compute_Cost(staff), ITEM_COST_CAP) << "500 x 4 x 20 saturates";
    EXPECT_EQ(Item_Make_Compute_Cost(Choice(it_Misc, {7})), 50 + 2 * 80);
    EXPECT_EQ(Item_Make_Compute_Cost(Choice(it_Sword, {7})), 100 + 80);
    EXPECT_EQ(Item_Make_Compute_Cost(Choice(it_Misc, {35})), 50 + 200) << "magic powers are not doubled";
}

TEST_F(ItemMake, Names)
{
    snprintf(spells[10].name, sizeof spells[10].name, "Fire Bolt");
    Item_Make_Choice charged = Choice(it_Wand, {ITEM_POWER_CHARGES});
    charged.spell = 10;
    charged.charges = 3;
    snprintf(item_powers[40].name, sizeof item_powers[40].name, "Invulnerability");
    // With these 17 letters the name without its charge count is 26 characters long; " x2" would
    // bring it to 29, and it is the count that is given up.
    snprintf(spells[11].name, sizeof spells[11].name, "Seventeen Letters");
    Item_Make_Choice long_charged = Choice(it_Staff, {ITEM_POWER_CHARGES});
    long_charged.spell = 11;
    long_charged.charges = 2;
    // The number in front comes from the power's place in its group: power 2 is the third Attack
    // power, hence +3, and power 7 the second Defense power, hence +2. A magic power supplies the
    // "of" part ahead of a stat power, whichever was chosen first. An Attack power on a Shield
    // gives no number, just "of Strength".
    struct Case {
        Item_Make_Choice choice;
        const char *name;
    } cases[] = {
        {Choice(it_Sword, {2, 35}), "+3 Sword of Lightning"},
        {Choice(it_Sword, {35, 2}), "+3 Sword of Lightning"},
        {Choice(it_Sword, {2}), "+3 Sword"},
        {Choice(it_Shield, {7, 20}), "+2 Shield of Protection"},
        {Choice(it_Shield, {2}), "Shield of Strength"},
        {Choice(it_Mace, {13}), "Mace of Accuracy"},
        {Choice(it_Plate, {6}), "+1 Plate"},
        {charged, "Wand of Fire Bolt x3"},
        {long_charged, "Staff of Seventeen Letters"},
        {Choice(it_Chain, {8, 40}), "Chain of Invulnerability"},
    };
    for (const Case &c : cases) EXPECT_EQ(Name(c.choice), c.name);
    // 3 characters of prefix, 9 of "Chain of " and 15 of the power name.
    EXPECT_EQ(std::string("+3 Chain of Invulnerability").size(), 27u) << "so the prefix goes";
}

TEST_F(ItemMake, NameIsCutToTwentyNineCharacters)
{
    snprintf(item_powers[40].name, sizeof item_powers[40].name, "Abcdefghijklmnopq");
    EXPECT_LE(Name(Choice(it_Misc, {40})).size(), 29u);
}

// Power 6 adds 1 to the 2 that Plate brings by itself. Power 16, the second Movement power, stands
// for 2 moves and is stored as 4 because moves2 counts half moves.
TEST_F(ItemMake, RecordFromTheChoice)
{
    Item_Make_Choice plate = Choice(it_Plate, {6, 16});
    Item_Make_Fill_Record(plate, "+1 Plate", ITEM_BEING_BUILT);
    // A reference into the table, so the checks after the second fill read the new record without
    // fetching it again.
    const Item_Record &item = _ITEMS[ITEM_BEING_BUILT];
    EXPECT_EQ(item.defense, 3);
    EXPECT_EQ(item.moves2, 4);
    EXPECT_EQ(item.Slot_Type, 5);
    EXPECT_EQ(item.cost, 300 + 40 + 60);
    // Powers 26 and 30 are the second of their groups, giving spell skill 10 and spell save 2.
    // Magic power 36 becomes bit 36 - 33 = 3.
    Item_Make_Fill_Record(Choice(it_Staff, {26, 30, 36}), "x", ITEM_BEING_BUILT);
    EXPECT_EQ(item.spell_skill, 10);
    EXPECT_EQ(item.spell_save, 2);
    EXPECT_EQ((uint32_t)item.Powers, 1u << 3);
    EXPECT_EQ(item.Slot_Type, 4);
}

// Choosing 3 removes 1, as both are in group 0, and adds 3 at the end, leaving {35, 3}. Powers 35,
// 36 and 37 share group 9 and still stand side by side, so the replacing rule does not cover magic
// powers.
TEST_F(ItemMake, SameGroupReplacesAndTypeChangeDropsWhatTheTypeCannotTake)
{
    Item_Make_Choice choice = Choice(it_Sword, {});
    Item_Make_Choose_Power(&choice, 1);
    Item_Make_Choose_Power(&choice, 35);
    Item_Make_Choose_Power(&choice, 3);
    ASSERT_EQ(choice.power_count, 2);
    EXPECT_EQ(choice.powers[0], 35);
    EXPECT_EQ(choice.powers[1], 3);
    Item_Make_Choose_Power(&choice, 36);
    Item_Make_Choose_Power(&choice, 37);
    EXPECT_EQ(Item_Make_Choose_Power(&choice, 38), 0) << "a fifth power";
    EXPECT_EQ(choice.power_count, 4);
    Item_Make_Choose_Power(&choice, 37);
    EXPECT_EQ(choice.power_count, 3) << "a chosen power clicked again goes";
    // The list is now {35, 3, 36, 7}. A Shield cannot take the Attack power 3, so three remain
    // after the change of type, and the icon moves to the Shield's first picture.
    Item_Make_Choose_Power(&choice, 7);
    Item_Make_Change_Type(&choice, it_Shield);
    EXPECT_EQ(choice.type, it_Shield);
    EXPECT_EQ(choice.icon, 62);
    for (int i = 0; i < choice.power_count; i++) EXPECT_GT(choice.powers[i], 5) << "attack powers dropped";
    EXPECT_EQ(choice.power_count, 3);
}

TEST_F(ItemMake, NoRecordLeftGivesMinusOneAndSpendsNoPrefab)
{
    // A cost above zero marks a record as in use, so this leaves no live record free.
    for (int i = 0; i < NUM_LIVE_ITEMS; i++) Typed_Item(i, it_Sword, {.cost = 100});
    for (int p = 0; p < NUM_PREFAB_ITEMS; p++) prefab_items[p].item.cost = 100;
    const int16_t books[5] = {};
    EXPECT_EQ(Make_Item(0, books, 0), -1);
    // The taken marks must still be clear: a prefab marked before a free record was found would be
    // lost without an item to show for it.
    for (int p = 0; p < NUM_PREFAB_ITEMS; p++) EXPECT_EQ(_prefab_item_table[p], 0) << p;
    // Cost 0 frees this one record, so its index is the answer to expect.
    _ITEMS[77].cost = 0;
    EXPECT_EQ(Make_Item(0, books, 0), 77);
}

TEST_F(ItemMake, PrefabsByKindBooksAndValue)
{
    // The properties follow from p, so the checks can work back from the name: odd numbers are
    // large, multiples of three need two books of realm 2, and the cost climbs by 10.
    for (int p = 0; p < NUM_PREFAB_ITEMS; p++) {
        Prefab_Item_Record &prefab = prefab_items[p];
        snprintf(prefab.item.name, sizeof prefab.item.name, "Prefab %d", p);
        prefab.item.type = it_Misc;
        prefab.item.cost = (int16_t)(100 + 10 * p);
        prefab.item.moves2 = 1;
        prefab.large = (uint8_t)(p % 2);
        prefab.books[2] = (uint8_t)(p % 3 == 0 ? 2 : 0);
    }
    // One book of realm 2, one short of what the multiples of three ask.
    const int16_t books[5] = {0, 0, 1, 0, 0};
    for (int kind = 1; kind <= 2; kind++) {
        for (int n = 0; n < 20; n++) {
            // With a limit of 1000, prefabs from half that value up are accepted: p = 40 costs 500
            // and p = 90 costs 1000. Each one handed out is marked as taken.
            const int16_t item = Make_Item((int16_t)kind, books, 1000);
            ASSERT_GE(item, 0);
            const int p = atoi(_ITEMS[item].name + 7);
            if (strncmp(_ITEMS[item].name, "Prefab", 6) != 0) continue;  // a random item after 50 misses
            EXPECT_EQ(prefab_items[p].large, kind == 2 ? 1 : 0);
            EXPECT_NE(p % 3, 0) << "needs 2 Chaos books";
            EXPECT_LE(_ITEMS[item].cost, 1000);
            EXPECT_GE(_ITEMS[item].cost, 500);
            EXPECT_EQ(_ITEMS[item].moves2, 2) << "whole moves doubled";
            EXPECT_EQ(_prefab_item_table[p], 1);
        }
    }
}

TEST_F(ItemMake, RandomItemsEndForEverySeedKindAndLimit)
{
    // Staff, Wand and Misc take no stat power here but the first ones.
    for (int p = 0; p < ITEM_STAT_POWERS; p++) item_powers[p].type_mask &= 0x38F;
    // Clearing the three mask bits above leaves few powers for some types, a case in which a
    // search for a fitting power could go on without end. The loops make 3 x 4 x 10000 items, and
    // a hang would show as a test that does not finish.
    for (int kind = 0; kind <= 2; kind++) {
        for (int16_t limit : {(int16_t)0, (int16_t)1, (int16_t)200, (int16_t)30000}) {
            for (uint32_t seed = 1; seed <= 10000; seed++) {
                // Seeding before each item makes a failure repeatable from its seed alone.
                Set_Random_Seed(seed);
                Create_Random_Item((int16_t)kind, limit);
                const Item_Record &item = _ITEMS[ITEM_BEING_BUILT];
                // Comes first because the next checks use the type as an index into
                // item_type_table.
                ASSERT_LT(item.type, NUM_ITEM_TYPES);
                ASSERT_GE(item.icon_idx, item_type_table[item.type].first_icon);
                ASSERT_LT(item.icon_idx, item_type_table[item.type].first_icon + item_type_table[item.type].icon_count);
                ASSERT_GT(item.cost, 0);
            }
        }
    }
}

// A Misc item is named by its picture. The pairs 77/78, 89/90 and 100/101 stand on either side of
// a change of name.
TEST_F(ItemMake, TypeNames)
{
    struct Case {
        uint8_t type;
        int16_t icon;
        const char *name;
    } cases[] = {{it_Sword, 0, "Sword"}, {it_Plate, 55, "Plate"},   {it_Misc, 77, "Amulet"}, {it_Misc, 78, "Ring"},
                 {it_Misc, 89, "Cloak"}, {it_Misc, 90, "Gauntlet"}, {it_Misc, 100, "Helm"},  {it_Misc, 101, "Orb"}};
    for (const Case &c : cases) {
        Typed_Item(0, c.type, {.cost = 100});
        // Replaces the first picture that Typed_Item has just set.
        _ITEMS[0].icon_idx = c.icon;
        EXPECT_STREQ(Get_Item_Type_Name(0), c.name);
    }
}

}  // namespace

namespace {

// Copies just the filled part of a column. An entry of -1 is the gap between two groups, not a
// power.
std::vector<int16_t> Column(const Item_Make_Power_List &list, int c)
{
    return std::vector<int16_t>(list.column[c], list.column[c] + list.count[c]);
}

}  // namespace

TEST_F(ItemMake, PowerListColumnsMoveWholeGroupsAndFollowBooksAndLimit)
{
    Item_Make_Power_List list;
    // Column 0 holds 13 entries; a gap and the three To Hit powers would make 17, so that group
    // opens column 1. Movement and the spell groups are missing because their masks exclude a
    // Sword.
    Item_Make_Build_Power_List(0, it_Sword, 10000, &list);
    using V = std::vector<int16_t>;
    EXPECT_EQ(Column(list, 0), (V{0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Column(list, 1), (V{12, 13, 14, -1, 19, 20, 21, 22, 23, 24})) << "To Hit would make 17: it moves whole";
    EXPECT_EQ(list.count[2], 32) << "the magic powers, without the charges a Sword cannot hold";

    // The limit includes a power that costs exactly 200: Attack 3 costs 200 and stays, Attack 4
    // costs 250 and goes, and Defense 11 goes at 240. The shorter groups now leave room for To Hit
    // in column 0.
    Item_Make_Build_Power_List(0, it_Sword, 200, &list);
    EXPECT_EQ(Column(list, 0), (V{0, 1, 2, 3, -1, 6, 7, 8, 9, 10, -1, 12, 13, 14}));
    EXPECT_EQ(Column(list, 1), (V{19, 20, 21, 22, 23, 24}));

    item_powers[40].book_realm = 1;
    item_powers[40].books_needed = 3;
    _players[0].spellranks[1] = 2;
    Item_Make_Build_Power_List(0, it_Staff, 200, &list);
    const V third = Column(list, 2);
    EXPECT_EQ(std::count(third.begin(), third.end(), 40), 0) << "two books of three";
    EXPECT_EQ(std::count(third.begin(), third.end(), ITEM_POWER_CHARGES), 1) << "a Staff holds charges";
    _players[0].spellranks[1] = 3;
    Item_Make_Build_Power_List(0, it_Staff, 200, &list);
    const V with_books = Column(list, 2);
    EXPECT_EQ(std::count(with_books.begin(), with_books.end(), 40), 1);
}

TEST_F(ItemMake, SpellListHoldsKnownSpellsNotBoundToOnePlace)
{
    memset(_players[0].spells_list, 0, sizeof _players[0].spells_list);
    // spells_list counts from 0 and spell numbers from 1, so entry 4 is spell 5, while the spell
    // table is indexed by the number itself. A value of 2 means known.
    _players[0].spells_list[4] = 2;  // spell 5
    _players[0].spells_list[5] = 2;  // spell 6, cast in one place only
    spells[6].Eligibility = 1;
    _players[0].spells_list[6] = 1;    // spell 7, being researched
    _players[0].spells_list[212] = 2;  // spell 213, cast in one place only
    spells[213].Eligibility = 5;
    _players[0].spells_list[213] = 2;  // spell 214, the last of the table
    _players[0].spells_list[229] = 2;  // beyond the table
    int16_t list[ITEM_MAKE_CHARGE_ROOM];
    ASSERT_EQ(Item_Make_Build_Spell_List(0, list), 2);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(list[1], 214);
}
