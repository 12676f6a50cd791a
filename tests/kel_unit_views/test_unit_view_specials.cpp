// The unit view's specials list, the item power lines and the army list's enchantment names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "overland/Unit_Specials_List.h"
#include "overland/Unit_View_Figures.h"
#include "shell/Graphics_Cache.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit_Record.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"

namespace {

// Checks the rows that the specials list builders give for a unit or a unit type: their order,
// texts, flags, help numbers and pictures, and also the enchantment names and the item power
// lines. The list tests shape unit 0, its type record and global_battle_unit, then call Rows(),
// which builds the list anew from those globals. The globals outlive a test, so the fixture puts
// them in a bare state before each one.
constexpr int16_t PLAIN_TYPE = 40;
// Used both as the unit's type and as the index of the hero's record in _HEROES2[0].
constexpr int16_t HERO_TYPE = 5;

class Unit_View_Specials : public World_Test {
protected:
    Specials_List list{};
    int16_t count = -1;

    // The base goes first: it allocates the tables on the first test of the process and clears
    // them, and the lines after it write into those tables. The plain type loses its attributes,
    // abilities and flags so that a test sees just the rows it asks for.
    void SetUp() override
    {
        World_Test::SetUp();
        Unit_Type_Table_Reset();
        Unit_Type_Record &type = _unit_type_table[PLAIN_TYPE];
        type.Attribs_1 = type.Attribs_2 = 0;
        type.Abilities = type.Attack_Flags = type.Move_Flags = 0;
        type.Sight = 1;
        type.Construction = 0;
        _units = 0;
        Build_Unit(0, PLAIN_TYPE, 0, 0, 0, {.road_turns = 0});
        // World_Clear() does not touch this record, so ammunition or curses set by an earlier test
        // would add rows here. Ranged_Type is set after the zeroing, which would overwrite it.
        memset(global_battle_unit, 0, sizeof *global_battle_unit);
        global_battle_unit->Ranged_Type = rk_None;
    }
    void TearDown() override
    {
        Unit_Type_Table_Reset();
        World_Test::TearDown();
    }
    // The 0x55 fill leaves no zero byte in the list, so a text that the builder did not end shows
    // trailing U letters in the comparison instead of passing by luck.
    std::vector<std::string> Rows()
    {
        memset(&list, 0x55, sizeof list);
        USW_Build_Effect_List(0, &list, &count);
        return Texts();
    }
    // Apart from Rows() so that a list made by another builder can be read without being rebuilt.
    // strnlen keeps a text with no NUL inside its own row.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) texts.emplace_back(list.text[i], strnlen(list.text[i], SPECIALS_TEXT_SIZE));
        return texts;
    }
};

TEST_F(Unit_View_Specials, PlainRecruitHasOneRow)
{
    EXPECT_EQ(Rows(), std::vector<std::string>{"Recruit (0 ep)"});
    EXPECT_EQ(list.flag[0], -1);
    // Help follows the level: 527 for level 0 here, 530 for level 3 below.
    EXPECT_EQ(list.help[0], 527);
    _UNITS[0].Level = 3, _UNITS[0].XP = 140;
    EXPECT_EQ(Rows(), std::vector<std::string>{"Elite (140 ep)"});
    EXPECT_EQ(list.help[0], 530);
    _UNITS[0].type = 160;  // summoned: no level row
    _unit_type_table[160].Attribs_1 = _unit_type_table[160].Attribs_2 = 0;
    EXPECT_TRUE(Rows().empty());
    // The unit still has level 3 and 140 ep, so the lone Undead row shows that the mutation takes
    // away the level row of a type that otherwise has one.
    _UNITS[0].type = PLAIN_TYPE;
    _UNITS[0].mutations = UM_UNDEAD;
    EXPECT_EQ(Rows(), std::vector<std::string>{"Undead"});
}

TEST_F(Unit_View_Specials, AmmunitionCountsAndPlurals)
{
    struct Case {
        uint8_t kind;
        uint8_t ammo;
        const char *text;
    } cases[] = {{20, 8, "Arrows x8"}, {20, 1, "Arrow x1"},  {20, 2, "Arrows x2"},
                 {12, 3, "Rocks x3"},  {25, 1, "Bullet x1"}, {35, 4, "Spells x4"}};
    // Row 0 stays the level row, so the ammunition is row 1. A count of 1 drops the plural s.
    for (const Case &c : cases) {
        global_battle_unit->Ranged_Type = c.kind;
        global_battle_unit->Ammo = c.ammo;
        std::vector<std::string> rows = Rows();
        ASSERT_EQ(rows.size(), 2u) << c.text;
        EXPECT_EQ(rows[1], c.text);
        EXPECT_EQ(list.help[1], 542);
    }
    // A caster's spells are its mana, not ammunition.
    global_battle_unit->Attribs_1 = UI_CASTER_20;
    // The last case left kind 35 with 4 shots, which gave "Spells x4" a moment ago; with the
    // caster attribute set, only the level row remains.
    EXPECT_EQ(Rows().size(), 1u);
    // The caster attribute is still set, yet arrows get their row back: it hides the spells kind,
    // not all ammunition.
    global_battle_unit->Ranged_Type = 20;
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(Unit_View_Specials, DoomGazeBringsDeathAndStoning)
{
    global_battle_unit->Ranged_Type = rk_Doom_Gaze;
    global_battle_unit->Ranged = 7;
    // Ranged and Spec_Att_Attr differ so that the rows show their source: Doom Gaze takes the 7,
    // the two gazes it brings take the 4.
    global_battle_unit->Spec_Att_Attr = 4;
    std::vector<std::string> expected{"Recruit (0 ep)", "Doom Gaze 7", "Death Gaze 4", "Stoning Gaze 4"};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(list.help[1], 447);
    EXPECT_EQ(list.help[2], 448);
    EXPECT_EQ(list.help[3], 446);
    global_battle_unit->Ranged_Type = rk_Stoning_Gaze;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Recruit (0 ep)", "Stoning Gaze 4"}));
}

TEST_F(Unit_View_Specials, HeroSlotsSkillsAndSage)
{
    _units = 0;  // unit 0 again, as a hero
    Build_Hero(0, HERO_TYPE, 0, 0, 0, 0, {.road_turns = 0}, {.item_slots = {1, 2, 3}});
    _HEROES2[0][HERO_TYPE].abilities = hab_Sage;
    std::vector<std::string> expected{"Hero (0 ep)", "", "", "", "Sage 3 rp +3"};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(list.help[0], 533);
    // Empty item slots keep their rows: blank text, flag -99 and a negative help, -577 to -579 for
    // slot kinds 1 to 3.
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(list.flag[p], -99);
        EXPECT_EQ(list.help[p], -(576 + p));
    }
    EXPECT_EQ(list.help[4], 522);
    // Level 2: Legendary (L+1)/3 = 1, super Blademaster (3L+3)/4 = 2, Lucky without a bonus.
    _UNITS[0].Level = 2;
    _HEROES2[0][HERO_TYPE].abilities = hab_Legendary | hab_Blademaster_Super | hab_Lucky;
    // With level 2 the divisions are 3/3 = 1 and 9/4 = 2, rounded down. The } belongs to the
    // expected text of the super skill.
    expected = {"Captain (0 ep)", "", "", "", "Legendary +1", "Blademaster} +2", "Lucky"};
    EXPECT_EQ(Rows(), expected);
}

TEST_F(Unit_View_Specials, PathfindingIsOneRowHereAndTwoOnProduction)
{
    _unit_type_table[PLAIN_TYPE].Move_Flags = MV_FORESTER | MV_MOUNTAINEER;
    _unit_type_table[PLAIN_TYPE].Sight = 2;
    // The battle unit gets the same values as the type record, so the result does not hang on
    // which of the two the builder reads.
    global_battle_unit->Move_Flags = MV_FORESTER | MV_MOUNTAINEER;
    global_battle_unit->Sight = 2;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Recruit (0 ep)", "Scouting II", "Pathfinding"}));
    Prod_Load_Battle_Unit(PLAIN_TYPE, global_battle_unit);
    // This list is asked for by type, not by unit, so it has no level row. Texts() reads it
    // directly, since Rows() would replace it with unit 0's list.
    Prod_Build_Specials_List(PLAIN_TYPE, &list, &count);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Scouting II", "Forester", "Mountaineer"}));
}

TEST_F(Unit_View_Specials, EnchantmentRowsCarryTheirBit)
{
    _UNITS[0].enchantments = UE_WATERWALKING | UE_FLIGHT;
    _UNITS[0].mutations = UM_CHAOS_CHANNELS_DEMON_WINGS;
    global_battle_unit->Curses = BUC_WEB;
    std::vector<std::string> expected{"Recruit (0 ep)", "Web", "Chaos Channel", "Water Walking", "Flight"};
    EXPECT_EQ(Rows(), expected);
    // Web comes from the battle unit's curses, not from the unit's enchantments, so it has no bit
    // to carry and gets -1 like the level row.
    EXPECT_EQ(list.flag[1], -1);
    EXPECT_EQ(list.flag[3], (int32_t)UE_WATERWALKING);
    EXPECT_EQ(list.flag[4], (int32_t)UE_FLIGHT);
    EXPECT_EQ(list.help[4], 466);

    char names[UNIT_ENCHANTMENT_NAME_SLOTS][UNIT_ENCHANTMENT_NAME_SIZE];
    int16_t n = 0;
    Get_Unit_Enchantment_Names(0, names, &n);
    // The names are in another order than the rows: enchantments first, then the mutation, and no
    // Web. The assertion stops the test before it reads a name that was not filled.
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(names[0], "Water Walking");
    EXPECT_STREQ(names[1], "Flight");
    EXPECT_STREQ(names[2], "Chaos Channel");
}

TEST_F(Unit_View_Specials, PicturesComeFromTheCachedArchives)
{
    uint8_t pictures[NUM_SPECIAL_PICTS];
    // Only the addresses are compared, so the bytes need no contents.
    for (int i = 0; i < NUM_SPECIAL_PICTS; ++i) special_seg[i] = &pictures[i];
    EXPECT_EQ(Special_Picture(110), &pictures[110]);
    EXPECT_EQ(Special_Picture(111), &pictures[111]);
    // Every slot was filled above, so this null comes from Special_Picture() itself and not from
    // an empty slot.
    EXPECT_EQ(Special_Picture(145), nullptr);
    _UNITS[0].Level = 2;
    Rows();
    EXPECT_EQ(list.picture[0], &pictures[104]);
    // The array lives on this test's stack, so the pointers must not outlast it. The checks above
    // are EXPECTs, which do not leave the test early.
    for (int i = 0; i < NUM_SPECIAL_PICTS; ++i) special_seg[i] = nullptr;
}

// Every bit a hero can show at once: the list stops at its 40 rows and every text ends in a NUL,
// even item names that fill their 30 bytes.
TEST_F(Unit_View_Specials, CraftedHeroFillsTheListWithoutOverflow)
{
    _units = 0;  // unit 0 again, as a hero
    Build_Hero(0, HERO_TYPE, 0, 0, 0, 0, {.level = 8, .road_turns = 0}, {.item_slots = {1, 2, 3}});
    _UNITS[0].XP = 32767;
    _UNITS[0].enchantments = 0xFFFFFFFF;
    _UNITS[0].mutations = (uint8_t)~UM_UNDEAD;  // an undead hero has no level row
    _HEROES2[0][HERO_TYPE].abilities = 0xFFFFFFFF;
    _HEROES2[0][HERO_TYPE].Casting_Skill = 5;
    for (int p = 0; p < 3; ++p) {
        _players[0].Heroes[0].Items[p] = (int16_t)p;
        // The letters fill the whole field and leave no NUL; a copy that trusted one would run on
        // into the next field.
        memset(_ITEMS[p].name, 'A' + p, sizeof _ITEMS[p].name);
        _ITEMS[p].icon_idx = 9999;
    }
    Unit_Type_Record &type = _unit_type_table[HERO_TYPE];
    type.Attribs_1 = 0xFFFF, type.Attribs_2 = 0xFF;
    Battle_Unit_Record &bu = *global_battle_unit;
    bu.Item_Enchantments = 0xFFFFFFFF;
    bu.Ranged_Type = rk_Doom_Gaze;
    bu.Move_Flags = 0xFFFF, bu.Abilities = 0xFFFF, bu.Attack_Flags = 0xFFFF, bu.Curses = 0x7FFF;
    bu.To_Hit = 3, bu.Construction = 5, bu.Sight = 9;

    // The guard lies directly behind the list, so a row written past its end changes bytes that
    // are checked for 0x55 afterwards.
    struct Guarded {
        Specials_List list;
        uint8_t guard[64];
    } guarded;
    memset(&guarded, 0x55, sizeof guarded);
    USW_Build_Effect_List(0, &guarded.list, &count);
    EXPECT_EQ(count, SPECIALS_LIST_ROWS);
    for (uint8_t byte : guarded.guard) ASSERT_EQ(byte, 0x55);
    for (int i = 0; i < count; ++i)
        EXPECT_LT(strnlen(guarded.list.text[i], SPECIALS_TEXT_SIZE), (size_t)SPECIALS_TEXT_SIZE);
    // One letter of the 30 gives way to the NUL.
    EXPECT_EQ(std::string(guarded.list.text[1]), std::string(29, 'A'));
    EXPECT_EQ(guarded.list.flag[1], -99);
    // Row 3 shows the slot holding item 2: a filled slot has the item's number as its help.
    EXPECT_EQ(guarded.list.help[3], 2);
    EXPECT_EQ(guarded.list.picture[1], nullptr);
    EXPECT_STREQ(guarded.list.text[0], "Demi-God (32767 ep)");

    // The production list of the same type stays inside its rows too.
    Prod_Build_Specials_List(HERO_TYPE, &guarded.list, &count);
    EXPECT_LE(count, SPECIALS_LIST_ROWS);
    // The guard still has its first fill, so it covers both builds.
    for (uint8_t byte : guarded.guard) ASSERT_EQ(byte, 0x55);
}

TEST_F(Unit_View_Specials, ItemPowerLinesStopAtFive)
{
    Item_Record &item = _ITEMS[4];
    item = Item_Record{};
    // Seven bonuses for five lines: resistance takes the last one, and the spell skill and spell
    // save are dropped.
    item.attack = 2, item.tohit = 1, item.defense = 3, item.moves2 = 1, item.resistance = 4, item.spell_skill = 5;
    item.spell_save = 2;
    char names[ITEM_POWER_LINES][ITEM_POWER_NAME_SIZE];
    char descriptions[ITEM_POWER_LINES][ITEM_POWER_TEXT_SIZE];
    // Filled with letters so that the empty descriptions expected below must have been written by
    // the call.
    memset(descriptions, 'x', sizeof descriptions);
    int16_t n = 0;
    ITEM_GetPowerNames(4, names, descriptions, &n);
    ASSERT_EQ(n, 5);
    EXPECT_STREQ(names[0], "+2 Attack");
    EXPECT_STREQ(names[4], "+4 Resistance");
    for (auto &d : descriptions) EXPECT_STREQ(d, "");

    item = Item_Record{};
    // A positive spell_save is shown with a minus sign.
    item.spell_save = 2;
    item.Powers = ip_Vampiric | ip_Guardian_Wind;
    ITEM_GetPowerNames(4, names, descriptions, &n);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(names[0], "-2 Spell Save");
    EXPECT_STREQ(names[1], "Vampiric");
    EXPECT_STREQ(descriptions[1], ", life draining");
    EXPECT_STREQ(names[2], "Guardian Wind");

    // A charged spell: a name too long for the line gives way to the charges.
    ASSERT_NE(spell_data_table, nullptr);
    // Both shortened lines come to 19 characters: 14 letters of the name with " x 12", or 12 with
    // " x 1234".
    const struct {
        const char *spell;
        int16_t charges;
        const char *line;
    } charged[] = {
        {"Fire Bolt", 3, "Fire Bolt x 3"},
        {"Very Long Spellname", 12, "Very Long Spel x 12"},
        {"Very Long Spellname", 1234, "Very Long Sp x 1234"},
    };
    for (const auto &c : charged) {
        item = Item_Record{};
        item.Spell = 5;
        item.charges = c.charges;
        // The copy below brings no NUL, so without the zeroing a short name could keep the tail of
        // a longer one.
        memset(spell_data_table[5].name, 0, sizeof spell_data_table[5].name);
        memcpy(spell_data_table[5].name, c.spell, std::min(strlen(c.spell), sizeof spell_data_table[5].name));
        ITEM_GetPowerNames(4, names, descriptions, &n);
        ASSERT_EQ(n, 1);
        EXPECT_STREQ(names[0], c.line) << c.spell << " x " << c.charges;
    }
}

}  // namespace
