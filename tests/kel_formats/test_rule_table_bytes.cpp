// SPELLDAT, BUILDDAT and TERRSTAT archives typed by hand from their documented layouts: the archive
// header, the record-table head (u16 count, u16 size) and the records' fields at literal offsets.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "LBX_Load.h"
#include "Poke_Bytes.h"
#include "STU_GRAF.h"
#include "Test_Requirements.h"
#include "Test_Temp_Dir.h"
#include "cities/City_Records.h"
#include "cities/Cityscape_Layout.h"
#include "cities/screens/City_Enchantment_List.h"
#include "cities/screens/City_Screen_Draw.h"
#include "cities/screens/Cityscape_Draw.h"
#include "combat/Combat_Cast_Effects.h"
#include "combat/screens/Combat_Windows.h"
#include "heroes/Hero_Popups.h"
#include "heroes/screens/Item_Screen.h"
#include "info/screens/Mirror_Texts.h"
#include "newgame/Picks_Screen.h"
#include "overland/Unit_Specials_List.h"
#include "world/Building_Data_Record.h"
#include "world/LOADER.h"
#include "world/Spell_Ids.h"
#include "world/Stack_Orders.h"
#include "world/Unit_Type_Record.h"

// The records are packed, and EXPECT_EQ binds its arguments to references: fields are
// compared as +(field) copies so that no reference to a misaligned field is made.
namespace {

using Bytes = std::vector<uint8_t>;

// An archive of one or two entries: u16 entry count, signature AD FE, four unused bytes, then the
// u32 offsets of the entries and of the end, the entries starting at byte 512.
Bytes Archive(const std::vector<Bytes> &entries)
{
    Bytes file(512, 0);
    Poke(file, 0, {(uint8_t)entries.size(), 0x00, 0xAD, 0xFE});
    uint32_t offset = 512;
    for (size_t i = 0; i <= entries.size(); i++) {
        Poke(file, 8 + 4 * i, {(uint8_t)offset, (uint8_t)(offset >> 8), (uint8_t)(offset >> 16), 0x00});
        if (i < entries.size()) offset += (uint32_t)entries[i].size();
    }
    for (const Bytes &entry : entries) file.insert(file.end(), entry.begin(), entry.end());
    return file;
}

// Spells: 215 records (D7 00) of 36 bytes (24 00).
Bytes Spell_Table(void)
{
    Bytes entry(4 + 215 * 36, 0);
    Poke(entry, 0, {0xD7, 0x00, 0x24, 0x00});
    size_t first = 4;
    Poke_Text(entry, first, "Quagmire");
    // group 7, unused 0x55, type 4, section 2, realm nature, both, unused, cost 25, research 300, unused -1
    Poke(entry, first + 19, {0x07, 0x55, 0x04, 0x02, 0x00, 0x02, 0x00, 0x19, 0x00, 0x2C, 0x01, 0xFF, 0xFF});
    Poke(entry, first + 32, {0x00, 0x00, 0x01, 0x00});
    size_t last = 4 + 214 * 36;
    Poke_Text(entry, last, "Spell of Return");
    Poke(entry, last + 21, {0x05, 0x00, 0x05, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00});
    Poke(entry, last + 32, {0x9A, 0x00, 0xFF, 0xFF});
    return entry;
}

// Buildings: 36 records (24 00) of 52 bytes (34 00).
Bytes Building_Table(void)
{
    Bytes entry(4 + 36 * 52, 0);
    Poke(entry, 0, {0x24, 0x00, 0x34, 0x00});
    size_t walls = 4 + 35 * 52;
    Poke_Text(entry, walls, "City Walls");
    Poke(entry, walls + 20, {0x03, 0x00, 0x66, 0x00, 0xFF, 0xFF});  // needs 3 and terrain 102; replaces none
    Poke(entry, walls + 32, {0x02, 0x00});                          // upkeep 2
    Poke(entry, walls + 44, {0x96, 0x00});                          // cost 150
    Poke(entry, walls + 48, {0x05, 0x00, 0x03, 0x00});              // footprint 5, category 3
    return entry;
}

// Terrain costs: 770 records (02 03) of 6 bytes; then the unrest table, 1 record of 196 (C4 00) bytes.
std::vector<Bytes> Terrain_Tables(void)
{
    Bytes costs(4 + 770 * 6, 0);
    Poke(costs, 0, {0x02, 0x03, 0x06, 0x00});
    Poke(costs, 4, {0xFF, 0xFF, 0xFF, 0x02, 0x02, 0x02});
    Poke(costs, 4 + 769 * 6, {0x04, 0x02, 0x02, 0x04, 0xFF, 0x02});
    Bytes unrest(4 + 196, 0);
    Poke(unrest, 0, {0x01, 0x00, 0xC4, 0x00});
    Poke(unrest, 4 + 13, {0x05});   // row 0, column 13
    Poke(unrest, 4 + 182, {0xF6});  // row 13, column 0: -10
    Poke(unrest, 4 + 195, {0x80});  // row 13, column 13: -128
    return {costs, unrest};
}

class Rule_Table_Bytes_Test : public ::testing::Test {
protected:
    Test_Temp_Dir dir;
    std::string folder = dir.path;

    void SetUp() override
    {
        STU_GRAF_Reset();
        STU_GRAF_Add_Search_Dir(folder.c_str());
        LBX_Close();
    }
    void TearDown() override
    {
        LBX_Close();
        STU_GRAF_Reset();
    }
    void Write(const char *name, const Bytes &bytes) const
    {
        FILE *file = fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
};

}  // namespace

TEST_F(Rule_Table_Bytes_Test, SpellBuildingAndTerrainRecordsReadIntoTheirFields)
{
    Write("SPELLDAT.LBX", Archive({Spell_Table()}));
    Write("BUILDDAT.LBX", Archive({Building_Table()}));
    Write("TERRSTAT.LBX", Archive(Terrain_Tables()));
    Load_SPELLDAT();
    Load_BUILDDAT();
    Load_TERRSTAT();

    const Spell_Data_Record &quagmire = spell_data_table[0];
    EXPECT_STREQ(quagmire.name, "Quagmire");
    EXPECT_EQ(+(quagmire.AI_Group), 7);
    EXPECT_EQ(+(quagmire.unused_20), 0x55);  // loaded whole, unread bytes included
    EXPECT_EQ(+(quagmire.type), 4);
    EXPECT_EQ(+(quagmire.spell_book_category), 2);
    EXPECT_EQ(+(quagmire.magic_realm), 0);
    EXPECT_EQ(+(quagmire.Eligibility), 2);
    EXPECT_EQ(+(quagmire.casting_cost), 25);
    EXPECT_EQ(+(quagmire.research_cost), 300);
    EXPECT_EQ(+(quagmire.Param_Mask), 0x10000u);
    const Spell_Data_Record &spell_return = spell_data_table[214];
    EXPECT_STREQ(spell_return.name, "Spell of Return");
    EXPECT_EQ(+(spell_return.magic_realm), 5);
    EXPECT_EQ(+(spell_return.casting_cost), 500);
    EXPECT_EQ(+(spell_return.Param_Words[0]), 154);
    EXPECT_EQ(+(spell_return.Param_Words[1]), -1);

    const Building_Data_Record &walls = bldg_data_table[BLDG_CITY_WALLS];
    EXPECT_STREQ(walls.name, "City Walls");
    EXPECT_EQ(+(walls.reqd_bldg_1), 3);
    EXPECT_EQ(+(walls.reqd_bldg_2), 102);
    EXPECT_EQ(+(walls.replace_bldg), -1);
    EXPECT_EQ(+(walls.maintenance_cost), 2);
    EXPECT_EQ(+(walls.construction_cost), 150);
    EXPECT_EQ(+(walls.G_Animation), 5);
    EXPECT_EQ(+(walls.AI_Category), 3);

    // Indexed by the raw terrain value, up to 769, six movement maps each.
    EXPECT_EQ(terrain_stats_table[0], 0xFF);
    EXPECT_EQ(terrain_stats_table[5], 0x02);
    EXPECT_EQ(terrain_stats_table[769 * 6 + 0], 4);
    EXPECT_EQ(terrain_stats_table[769 * 6 + 4], 0xFF);

    int8_t *unrest = reinterpret_cast<int8_t *>(Load_Rule_Table("TERRSTAT", 1, 1, 196));
    EXPECT_EQ(unrest[13], 5);
    EXPECT_EQ(unrest[182], -10);
    EXPECT_EQ(unrest[195], -128);
}

TEST_F(Rule_Table_Bytes_Test, TablesOfTheWrongShapeEndTheProgram)
{
    struct Shape_Case {
        const char *name;
        uint8_t head[4];
        size_t records;
    };
    const Shape_Case cases[] = {
        {"214 spells", {0xD6, 0x00, 0x24, 0x00}, 214},
        {"35-byte records", {0xD7, 0x00, 0x23, 0x00}, 215},
        {"head claims 215, body holds 100", {0xD7, 0x00, 0x24, 0x00}, 100},
    };
    for (const Shape_Case &c : cases) {
        Bytes entry(4 + c.records * 36, 0);
        Poke(entry, 0, {c.head[0], c.head[1], c.head[2], c.head[3]});
        Write("SPELLDAT.LBX", Archive({entry}));
        LBX_Close();
        EXPECT_EXIT(Load_SPELLDAT(), ::testing::ExitedWithCode(1), "") << c.name;
    }
}

// The stand-in installation must follow the original tables' conventions, or code tested on it
// would misread a real installation.
class Standin_Tables_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = TOLVA_BINARY_DIR "/standin";
        FILE *probe = fopen((folder + "/TERRSTAT.LBX").c_str(), "rb");
        if (probe == nullptr) {
            TOLVA_SKIP_OR_FAIL("stand-in installation not built: " << folder);
        }
        fclose(probe);
        STU_GRAF_Reset();
        STU_GRAF_Add_Search_Dir(folder.c_str());
        LBX_Close();
    }
    void TearDown() override
    {
        LBX_Close();
        STU_GRAF_Reset();
    }
};

// Sea is open to swimmers and ships only (maps 4 and 5), land is closed to ships.
TEST_F(Standin_Tables_Test, TerrainCostsFollowTheMovementMapOrder)
{
    Load_TERRSTAT();
    const int ocean = 0, grassland = 162;
    const uint8_t ocean_costs[6] = {255, 255, 255, 255, 2, 2};
    for (int map = 1; map < 6; map++) {
        EXPECT_EQ(terrain_stats_table[ocean * 6 + map], ocean_costs[map]) << "map " << map;
    }
    EXPECT_EQ(terrain_stats_table[grassland * 6 + 1], 2);
    EXPECT_NE(terrain_stats_table[grassland * 6 + 4], 255);
    EXPECT_EQ(terrain_stats_table[grassland * 6 + 5], 255);
}

// Spell s of realm r and rank k is record r x 40 + k + 1; record 0 is no spell.
TEST_F(Standin_Tables_Test, SpellsAreNumberedRealmByRealmFromOne)
{
    Load_SPELLDAT();
    EXPECT_STREQ(spell_data_table[0].name, "");
    const struct {
        int spell;
        int realm;
    } cases[] = {{1, 0}, {40, 0}, {41, 1}, {160, 3}, {161, 4}, {200, 4}, {201, 5}, {214, 5}};
    for (const auto &c : cases) {
        EXPECT_EQ(+(spell_data_table[c.spell].magic_realm), c.realm) << "spell " << c.spell;
    }
    EXPECT_EQ(+(spell_data_table[201].Param_Words[0]), 154);
    EXPECT_STREQ(spell_data_table[213].name, "Spell of Mastery");
    EXPECT_STREQ(spell_data_table[214].name, "Spell of Return");
}

// The spells the rules reach by number carry the type, casting place and parameter they are
// dispatched on, and no two spells make the same city enchantment or global enchantment.
TEST_F(Standin_Tables_Test, TheSpellsTheRulesNameCarryTheirTypeAndParameter)
{
    Load_SPELLDAT();
    const int global_spells[24] = {197, 198, 188, 59,  57,  79,  80,  34,  40,  38,  116, 117,
                                   114, 113, 120, 157, 156, 158, 127, 154, 135, 160, 206, 209};
    for (int slot = 0; slot < 24; slot++) {
        const Spell_Data_Record &spell = spell_data_table[global_spells[slot]];
        EXPECT_EQ(+spell.type, 9) << "slot " << slot;
        EXPECT_EQ(+spell.Param_Words[0], slot) << "slot " << slot;
    }
    for (int s : {3,  10, 15,  18,  19,  26,  28,  47,  55,  68,  72,  75,  76,  85,
                  93, 98, 119, 132, 133, 142, 173, 186, 187, 199, 208, 212, 213, 214}) {
        EXPECT_EQ(+spell_data_table[s].type, 5) << "spell " << s;
    }
    int makers[26] = {};
    for (int s = 1; s < NUM_SPELLS; s++) {
        const Spell_Data_Record &spell = spell_data_table[s];
        if ((spell.type == 2 || spell.type == 3) && s != 203) {
            ASSERT_GE(spell.Param_Words[0], 0) << "spell " << s;
            ASSERT_LT(spell.Param_Words[0], 25) << "spell " << s;
            makers[spell.Param_Words[0]]++;
        }
        if (spell.type == 9) {
            EXPECT_EQ(global_spells[spell.Param_Words[0]], s) << "a second maker of a global";
        }
        const bool combat_only = spell.type == 7 || spell.type == 8 || spell.type == 10 || spell.type == 12 ||
                                 spell.type == 13 || spell.type == 14 || spell.type == 16 || spell.type == 18 ||
                                 spell.type >= 21;
        const bool overland_only = spell.type == 2 || spell.type == 3 || spell.type == 6 || spell.type == 9 ||
                                   spell.type == 11 || spell.type == 17 || spell.type == 20;
        if (combat_only) {
            EXPECT_LT((int8_t)spell.Eligibility, 0) << "spell " << s << " type " << +spell.type;
        }
        if (overland_only) {
            EXPECT_GE((int8_t)spell.Eligibility, 0) << "spell " << s << " type " << +spell.type;
        }
        if (spell.type == 0) {
            EXPECT_GE(spell.Param_Words[0], 154) << "spell " << s << " summons no creature";
            if (s != spl_Floating_Island) {
                EXPECT_NE(spell.Param_Words[0], spell_data_table[spl_Floating_Island].Param_Words[0])
                    << "spell " << s << " summons the island";
            }
        }
    }
    for (int index = 0; index < 25; index++) {
        EXPECT_EQ(makers[index], index >= 9 && index <= 13 ? 0 : 1) << "city enchantment " << index;
    }
    for (int s : {207, 211}) {
        EXPECT_EQ(+spell_data_table[s].type, 11) << "spell " << s;
        EXPECT_EQ(+spell_data_table[s].casting_cost, 0) << "spell " << s;
    }
    for (int s : {30, 45, 60, 66, 90, 1, 11, 137, 195}) {
        EXPECT_LT((int8_t)spell_data_table[s].Eligibility, 0) << "spell " << s << " is cast in battle only";
    }
    for (int s : {91, 115}) EXPECT_GT(+spell_data_table[s].Param_Bytes[0], 0) << "spell " << s << " strikes";
    EXPECT_EQ(+spell_data_table[111].type, 0) << "spell 111 summons the creature drawn as one figure";
    EXPECT_EQ(+spell_data_table[43].type, 0);
    // The island carries units over the sea; the battle keeps every unit of its type out, so that type
    // is a summoned one no city builds and none of the world's guards, and not the node-melding spirit.
    const int island_type = spell_data_table[spl_Floating_Island].Param_Words[0];
    const Unit_Type_Record &island = _unit_type_table[island_type];
    EXPECT_GT(+island.Transport, 0);
    EXPECT_NE(island.Move_Flags & MV_SAILING, 0);
    EXPECT_EQ(+island.Melee, 0);
    EXPECT_EQ(+island.Ranged, 0);
    EXPECT_NE(island_type, UNIT_TYPE_GUARDIAN_SPIRIT);
}

// Every help area of every screen reaches a record of its own: no two areas share one, none is a
// record the program shows for a spell or names itself (all below 800), every one is in the
// table and has a topic. The areas laid over buttons show those buttons' topics, and the spells'
// records theirs.
TEST_F(Standin_Tables_Test, EachHelpAreaReachesATopicOfItsOwn)
{
    auto record_count = [](const char *name, int16_t entry) {
        uint32_t start = 0;
        FILE *file = LBX_Get_Entry_Data(name, entry, &start, nullptr);
        uint8_t head[2] = {};
        EXPECT_EQ(fseek(file, (long)start, SEEK_SET), 0);
        EXPECT_EQ(fread(head, 1, 2, file), 2u);
        return (int)(head[0] | (head[1] << 8));
    };
    auto title = [](int record) {
        std::vector<uint8_t> bytes(1048);
        LBX_Load_Data_Static("HELP", 2, bytes.data(), (int16_t)record, 1, 1048);
        return std::string((const char *)bytes.data(), strnlen((const char *)bytes.data(), 30));
    };
    const int help_records = record_count("HELP", 2);
    std::vector<int> owner(help_records, -1);
    std::vector<std::string> titles[41];
    for (int16_t entry = 0; entry < 41; ++entry) {
        const int count = record_count("HLPENTRY", entry);
        std::vector<uint8_t> areas((size_t)count * 10);
        LBX_Load_Data_Static("HLPENTRY", entry, areas.data(), 0, (int16_t)count, 10);
        for (int area = 0; area < count; ++area) {
            const int record = (int16_t)(areas[(size_t)area * 10] | (areas[(size_t)area * 10 + 1] << 8));
            titles[entry].push_back(record >= 0 && record < help_records ? title(record) : "");
            if (record == -1) continue;
            ASSERT_GE(record, 800) << "entry " << entry << " area " << area;
            ASSERT_LT(record, help_records) << "entry " << entry << " area " << area;
            EXPECT_EQ(owner[(size_t)record], -1) << "record " << record << " of entry " << entry << " area " << area;
            owner[(size_t)record] = entry;
            EXPECT_NE(titles[entry].back().rfind("HELP ", 0), 0u) << "entry " << entry << " area " << area;
        }
    }
    const struct {
        int entry, area;
        const char *title;
    } buttons[] = {{1, 0, "GAME"},  {1, 2, "ARMIES"},  {1, 13, "PATROL"},
                   {2, 5, "ITEMS"}, {3, 0, "ALCHEMY"}, {4, 7, "OK"}};
    for (const auto &b : buttons) EXPECT_EQ(titles[b.entry].at((size_t)b.area), b.title) << "entry " << b.entry;
    // The spells' records keep their own topics, the low numbers too.
    Load_SPELLDAT();
    for (int spell : {1, 2, 18, 25, 212}) {
        std::string name(spell_data_table[spell].name,
                         strnlen(spell_data_table[spell].name, sizeof spell_data_table[spell].name));
        for (char &c : name) c = (char)toupper((unsigned char)c);
        EXPECT_EQ(title(spell), name) << "spell " << spell;
    }
}

namespace {

std::string Capitals(const char *name, size_t width)
{
    std::string text(name, strnlen(name, width));
    for (char &c : text) c = (char)toupper((unsigned char)c);
    return text;
}

// Title and text of a written help record.
std::pair<std::string, std::string> Help_Record(int record)
{
    std::vector<uint8_t> bytes(1048);
    LBX_Load_Data_Static("HELP", 2, bytes.data(), (int16_t)record, 1, 1048);
    const char *raw = (const char *)bytes.data();
    return {std::string(raw, strnlen(raw, 30)), std::string(raw + 48, strnlen(raw + 48, 1000))};
}

// The battle-wide spell of the installation that lays pair on a side; 0 when none does.
int Spell_Laying_Pair(int pair)
{
    for (int s = 1; s < NUM_SPELLS; s++) {
        const Spell_Data_Record &spell = spell_data_table[s];
        if ((spell.type == st_Battlefield_Enchantment || spell.type == st_Battlefield_Enchantment_Variable) &&
            !Combat_Spell_Is_Instant((int16_t)s) && spell.Param_Words[0] == 2 * pair)
            return s;
    }
    return 0;
}

}  // namespace

// A right click on a building, an enchantment, a retort or an ability shows the scroll the program
// names for it: the thing's name as the screen shows it, over words of its own. Every record the
// program names for them is written, save the battle enchantments no spell of the installation lays.
TEST_F(Standin_Tables_Test, BuildingsEnchantmentsRetortsAndAbilitiesHaveTheirOwnHelp)
{
    Load_BUILDDAT();
    Load_SPELLDAT();
    const int light = Spell_Laying_Pair(0);
    ASSERT_NE(light, 0);
    const struct {
        const char *family;
        int record;
        std::string name;
    } cases[] = {
        {"building", CITY_HELP_BUILDING_FIRST + bt_Study_Hall, Capitals(bldg_data_table[bt_Study_Hall].name, 20)},
        {"city walls", CITY_HELP_BUILDING_FIRST + bt_City_Walls, Capitals(bldg_data_table[bt_City_Walls].name, 20)},
        {"magic building", CITY_HELP_MAGIC_FIRST + mb_Fortress, "FORTRESS"},
        {"magic building", CITY_HELP_MAGIC_FIRST + mb_Altar_Of_Battle,
         Capitals(_magic_building_names[mb_Altar_Of_Battle - mb_Summoning_Circle], 30)},
        {"city enchantment", City_Enchantment_HelpIdx(ce_Nightshade), "NIGHTSHADE"},
        {"city enchantment of a spell", City_Enchantment_HelpIdx(ce_Famine),
         Capitals(spell_data_table[City_Enchantment_HelpIdx(ce_Famine)].name, 19)},
        {"combat enchantment", COMBAT_ENCHANTMENT_HELP[0], Capitals(spell_data_table[light].name, 19)},
        {"retort", mirror_retort_helps[rtr_Node_Mastery], Capitals(wsa_names[rtr_Node_Mastery], 30)},
        {"ability", USW_Abilities[0].help, "LARGE SHIELD"},
        {"attack", USW_SR_Attacks[5].help, Capitals(USW_SR_Attacks[5].text, 30)},
        {"hero ability", hero_ability_labels[1].help, Capitals(hero_ability_labels[1].text, 30)},
    };
    for (const auto &c : cases) {
        const auto [title, text] = Help_Record(c.record);
        EXPECT_EQ(title, c.name) << c.family << " record " << c.record;
        EXPECT_NE(text, "Stand-in help text.") << c.family << " record " << c.record;
        EXPECT_GT(text.size(), 20u) << c.family << " record " << c.record;
    }

    std::vector<int> named;
    for (int b = bt_Garrison; b <= bt_City_Walls; b++) named.push_back(CITY_HELP_BUILDING_FIRST + b);
    for (int b = mb_Summoning_Circle; b <= mb_Altar_Of_Battle; b++) named.push_back(CITY_HELP_MAGIC_FIRST + b);
    for (int e = 0; e < NUM_CITY_ENCHANTMENTS; e++) named.push_back(City_Enchantment_HelpIdx((int16_t)e));
    for (int pair = 0; pair < COMBAT_ENCHANTMENT_ICONS; pair++)
        if (Spell_Laying_Pair(pair) != 0) named.push_back(COMBAT_ENCHANTMENT_HELP[pair]);
    for (int16_t help : mirror_retort_helps) named.push_back(help);
    // The label without words (the first strike) names no thing to write about.
    const std::pair<const Specials_Label *, size_t> tables[] = {{USW_Abilities, std::size(USW_Abilities)},
                                                                {USW_Attributes_1, std::size(USW_Attributes_1)},
                                                                {USW_Attributes_2, std::size(USW_Attributes_2)},
                                                                {USW_ATK_Flags, std::size(USW_ATK_Flags)},
                                                                {USW_SR_Attacks, std::size(USW_SR_Attacks)}};
    for (const auto &[labels, count] : tables)
        for (size_t i = 0; i < count; i++)
            if (labels[i].text[0] != '\0') named.push_back(labels[i].help);
    for (const Hero_Ability_Label &label : hero_ability_labels) named.push_back(label.help);
    for (int record : named) {
        const auto [title, text] = Help_Record(record);
        EXPECT_NE(text, "Stand-in help text.") << "record " << record << " " << title;
        EXPECT_NE(title.rfind("HELP ", 0), 0u) << "record " << record;
    }
}

// A right click on a unit view's level, enchantment, curse, mutation, single row, empty item slot or
// item power line, or on an entry of the battle's information window, shows a scroll of its own
// under the line's name.
TEST_F(Standin_Tables_Test, UnitViewAndBattleInformationEntriesHaveTheirOwnHelp)
{
    Load_SPELLDAT();
    const struct {
        const char *family;
        int record;
        std::string name;
    } cases[] = {
        {"mutation", _unit_mutation_data[1].help, "CHAOS CHANNEL"},
        {"unit enchantment", _unit_enchantment_data[31].help, Capitals(_unit_enchantment_data[31].text, 30)},
        {"curse", USW_Combat_FX[14].help, Capitals(USW_Combat_FX[14].text, 30)},
        {"unit level", UNIT_LEVEL_HELP_FIRST + 3, Capitals(USW_UnitLevels[3], 30)},
        {"top unit level", UNIT_LEVEL_HELP_FIRST + 5, Capitals(USW_UnitLevels[5], 30)},
        {"hero level", HERO_LEVEL_HELP_FIRST + 8, Capitals(USW_HeroLevels[8], 30)},
        {"caster", CASTER_HELP, "CASTER"},
        {"row", UNIT_ROW_HELP_FIRST + ur_Stasis, Capitals(USW_Row_Texts[ur_Stasis], 30)},
        {"row with a number", UNIT_ROW_HELP_FIRST + ur_To_Hit_Penalty, "TO HIT"},
        {"item power of a unit enchantment", USW_Item_UEs[0].help, Capitals(USW_Item_UEs[0].text, 30)},
        {"item power of a battle state", USW_Item_UEs[2].help, "HASTE"},
        {"item power of its own", USW_Item_UEs[20].help, "MERGING"},
        {"battle information", COMBAT_INFO_ENTRIES[cie_Dispels_Non_Sorcery].help, "DISPELLS NON-SORCERY"},
        {"wizard's battle information", COMBAT_INFO_ENTRIES[cie_Zombie_Mastery].help, "ZOMBIE MASTERY"},
    };
    for (const auto &c : cases) {
        const auto [title, text] = Help_Record(c.record);
        EXPECT_EQ(title, c.name) << c.family << " record " << c.record;
        EXPECT_GT(text.size(), 20u) << c.family << " record " << c.record;
    }
    // A level's words name the experience that reaches it.
    EXPECT_NE(Help_Record(UNIT_LEVEL_HELP_FIRST + 3).second.find(std::to_string(TBL_Experience[3])), std::string::npos);
    // Records that share a label still say what each of them does.
    for (const auto &[first, last] : {std::pair{_unit_mutation_data[0].help, _unit_mutation_data[2].help},
                                      std::pair{USW_Combat_FX[7].help, USW_Combat_FX[9].help}})
        for (int a = first; a <= last; a++)
            for (int b = a + 1; b <= last; b++)
                EXPECT_NE(Help_Record(a).second, Help_Record(b).second) << a << " " << b;

    std::vector<int> named;
    for (const Specials_Label &label : _unit_mutation_data) named.push_back(label.help);
    for (const Specials_Label &label : _unit_enchantment_data) named.push_back(label.help);
    // The whirlwind mark comes from no spell or rule and names no thing to write about.
    for (const Specials_Label &label : USW_Combat_FX)
        if (label.mask != BUC_WHIRLWIND) named.push_back(label.help);
    for (int level = 0; level < (int)std::size(USW_UnitLevels); level++) named.push_back(UNIT_LEVEL_HELP_FIRST + level);
    for (int level = 0; level < (int)std::size(USW_HeroLevels); level++) named.push_back(HERO_LEVEL_HELP_FIRST + level);
    named.push_back(CASTER_HELP);
    // An empty item slot shows in the unit view the scroll it shows on the Items screen.
    for (int kind = 1; kind <= 6; kind++) {
        named.push_back(UNIT_VIEW_SLOT_KIND_HELP + kind);
        EXPECT_EQ(Help_Record(UNIT_VIEW_SLOT_KIND_HELP + kind), Help_Record(SLOT_KIND_HELP + kind)) << kind;
    }
    for (int row = 0; row < UNIT_ROWS; row++) named.push_back(UNIT_ROW_HELP_FIRST + row);
    for (const Specials_Label &label : USW_Item_UEs) named.push_back(label.help);
    for (const Combat_Info_Entry &entry : COMBAT_INFO_ENTRIES) named.push_back(entry.help);
    for (int record : named) {
        const auto [title, text] = Help_Record(record);
        EXPECT_NE(text, "Stand-in help text.") << "record " << record << " " << title;
        EXPECT_NE(title.rfind("HELP ", 0), 0u) << "record " << record;
        EXPECT_LT(text.size(), 200u) << "record " << record << " " << title;
    }
}
