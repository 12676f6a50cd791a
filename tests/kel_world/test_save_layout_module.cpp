// The end-to-end scripts' table of saved-game offsets (tests/e2e/save_layout.py) against the
// world blocks and the records: a block moved, resized or added, or a field moved, fails here.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "World_Fixture.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/World_Blocks.h"

namespace {

// Reads the whole module as one string, so the regular expressions can look across line ends. A
// file that can't be opened raises no error here: the text comes back empty, and the tests fail on
// their row count, empty list or map comparison.
std::string Module_Text(void)
{
    std::ifstream in(std::string(TOLVA_SOURCE_DIR "/tests/e2e/save_layout.py"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One parsed row of the module's block table; the two sizes are the bytes of one element and the
// number of elements, as in WORLD_BLOCK_LAYOUTS.
struct Block_Row {
    std::string name;
    size_t element_size;
    size_t count;
};

// Collects the rows in the order they stand in the text, which matters because the test pairs them
// with the world blocks by index. A row in another shape is skipped without a message, and the row
// count in the test then shows it.
std::vector<Block_Row> Block_Rows(const std::string &text)
{
    std::vector<Block_Row> rows;
    // Takes text such as ("abc", 32, 10), and yields the name abc, element size 32 and count 10.
    // The single spaces and the closing comma are part of the shape.
    const std::regex row(R"re(\("([^"]+)", (\d+), (\d+)\),)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
        rows.push_back({(*it)[1].str(), std::stoul((*it)[2].str()), std::stoul((*it)[3].str())});
    }
    return rows;
}

// Every `NAME = number  # what it is` line of the module: the map size and where the computer
// players' arrays lie.
std::map<std::string, long> Number_Lines(const std::string &text)
{
    std::map<std::string, long> numbers;
    // The line must follow a newline, have a name of capitals and underscores only, and carry two
    // spaces before the #. Digits must follow the equals sign, so Field lines don't match.
    const std::regex line(R"re(\n([A-Z_]+) = (\d+)  #)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        // A name written twice keeps its last number.
        numbers[(*it)[1].str()] = std::stol((*it)[2].str());
    }
    return numbers;
}

// A `NAME = Field(offset, "fmt"[, count])  # Record.member[..last]` line of the module.
struct Field_Line {
    std::string name;
    // Bytes from the start of the record, not of the saved game.
    size_t offset;
    std::string fmt;
    // Number of elements of the format, 1 when the line gives none.
    size_t count;
    std::string record;
    std::string first;
    std::string last;  // empty for one member
};

// Parses only the lines that match the full shape, comment included, since the record and member
// names are taken from that comment. The caller counts the Field lines separately to notice those
// left out.
std::vector<Field_Line> Field_Lines(const std::string &text)
{
    std::vector<Field_Line> lines;
    // The closing newline is only looked at, not consumed, because the next match needs it as its
    // own leading newline. If it were consumed, every second one of a block of adjacent lines
    // would be missed.
    const std::regex line(
        R"re(\n([A-Z0-9_]+) = Field\((\d+), "([^"]+)"(?:, (\d+))?\)  # (\w+)\.(\w+)(?:\.\.(\w+))?(?=\n))re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch &m = *it;
        // Groups 4 and 7 are optional. An unmatched count must not reach stoul, which throws on an
        // empty string, while an unmatched last member simply gives an empty string.
        lines.push_back({m[1].str(), std::stoul(m[2].str()), m[3].str(), m[4].matched ? std::stoul(m[4].str()) : 1,
                         m[5].str(), m[6].str(), m[7].str()});
    }
    return lines;
}

// What the module's struct format of one element must be for a member: "s" for text, "x" for the
// bytes of a record within the record, "b"/"B" for bytes, "<h"/"<H" for words, "<i"/"<I" for
// double words.
struct Member {
    size_t offset;
    // Bytes of the whole member, all array elements included, whereas fmt describes a single
    // element.
    size_t size;
    std::string fmt;
};

// Derives the expected format from the member's C++ type, so a changed type shows up as well as a
// changed offset. All array dimensions are stripped for the format but kept in the size:
// int16_t[6] gives "<h" with size 12.
template <typename M> Member Describe(size_t offset)
{
    using E = std::remove_all_extents_t<M>;
    std::string fmt;
    // Plain char is tested before the one-byte case, which would otherwise call text "b" or "B".
    // Records likewise come before the size tests, or a two-byte record would pass for a word.
    if constexpr (std::is_same_v<E, char>) {
        fmt = "s";
    } else if constexpr (std::is_class_v<E>) {
        fmt = "x";  // a record within the record: its bytes
    } else if constexpr (sizeof(E) == 1) {
        fmt = std::is_signed_v<E> ? "b" : "B";
    } else if constexpr (sizeof(E) == 2) {
        fmt = std::is_signed_v<E> ? "<h" : "<H";
    } else {
        // An element of any other size stops the build here rather than getting a wrong format.
        static_assert(sizeof(E) == 4);
        fmt = std::is_signed_v<E> ? "<i" : "<I";
    }
    return {offset, sizeof(M), fmt};
}

// Returns the exact value type of the map, const key included, so the table below can be written
// as a plain initialiser list.
template <typename M> std::pair<const std::string, Member> Entry(const char *name, size_t offset)
{
    return {name, Describe<M>(offset)};
}

// Takes the key, type and offset from the same two words, so they can't drift apart.
// MEMBER(City_Record, wx) gets the key "City_Record.wx", the same form the test builds from a
// line's comment.
#define MEMBER(record, member) Entry<decltype(record::member)>(#record "." #member, offsetof(record, member))

// The members the module may name. A line naming one missing here fails until it is added.
const std::map<std::string, Member> &Members(void)
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // and iterators into it stay valid. Renaming or removing a listed member breaks the build
    // here.
    static const std::map<std::string, Member> members = {
        MEMBER(Player_Record, wizard_id),
        MEMBER(Player_Record, name),
        MEMBER(Player_Record, capital_race),
        MEMBER(Player_Record, banner_id),
        MEMBER(Player_Record, Personality),
        MEMBER(Player_Record, Objective),
        MEMBER(Player_Record, som_research_cost),
        MEMBER(Player_Record, fame),
        MEMBER(Player_Record, research_ratio),
        MEMBER(Player_Record, skill_ratio),
        MEMBER(Player_Record, summon_wx),
        MEMBER(Player_Record, summon_wp),
        MEMBER(Player_Record, research_spells),
        MEMBER(Player_Record, raider_counter),
        MEMBER(Player_Record, casting_cost_remaining),
        MEMBER(Player_Record, casting_cost_original),
        MEMBER(Player_Record, casting_spell_idx),
        MEMBER(Player_Record, Skill_Left),
        MEMBER(Player_Record, Nominal_Skill),
        MEMBER(Player_Record, tax_rate),
        MEMBER(Player_Record, spellranks),
        MEMBER(Player_Record, retorts),
        MEMBER(Player_Record, Heroes),
        MEMBER(Player_Record, Vault_Items),
        MEMBER(Player_Record, Dipl_Contacted),
        MEMBER(Player_Record, Dipl_Relation),
        MEMBER(Player_Record, Dipl_Treaty),
        MEMBER(Player_Record, Dipl_Pending_Strength),
        MEMBER(Player_Record, Dipl_Pending_Order),
        MEMBER(Player_Record, Dipl_Default_Relation),
        MEMBER(Player_Record, Dipl_First_Contact),
        MEMBER(Player_Record, Dipl_Broken_Treaty),
        MEMBER(Player_Record, research_cost_remaining),
        MEMBER(Player_Record, mana_reserve),
        MEMBER(Player_Record, spell_casting_skill),
        MEMBER(Player_Record, researching_spell_idx),
        MEMBER(Player_Record, spells_list),
        MEMBER(Player_Record, gold_reserve),
        MEMBER(Player_Record, Globals),
        MEMBER(Player_Record, Magic_Strategy),
        MEMBER(Player_Record, Hostility),
        MEMBER(Player_Record, Reevaluate_Hostility_Countdown),
        MEMBER(Player_Record, peace_duration),
        MEMBER(Player_Record, Target_Wizard),
        MEMBER(Player_Record, Prim_Realm),
        MEMBER(Player_Record, Sec_Realm),
        MEMBER(Hero_Slot_Record, unit_idx),
        MEMBER(City_Record, name),
        MEMBER(City_Record, race),
        MEMBER(City_Record, wx),
        MEMBER(City_Record, wy),
        MEMBER(City_Record, wp),
        MEMBER(City_Record, owner_idx),
        MEMBER(City_Record, size),
        MEMBER(City_Record, population),
        MEMBER(City_Record, farmer_count),
        MEMBER(City_Record, Pop_10s),
        MEMBER(City_Record, construction),
        MEMBER(City_Record, bldg_status),
        MEMBER(City_Record, enchantments),
        MEMBER(City_Record, Prod_Accu),
        MEMBER(City_Record, road_connections),
        MEMBER(Unit_Record, wx),
        MEMBER(Unit_Record, wy),
        MEMBER(Unit_Record, wp),
        MEMBER(Unit_Record, owner_idx),
        MEMBER(Unit_Record, moves2_max),
        MEMBER(Unit_Record, type),
        MEMBER(Unit_Record, Hero_Slot),
        MEMBER(Unit_Record, Finished),
        MEMBER(Unit_Record, moves2),
        MEMBER(Unit_Record, dst_wx),
        MEMBER(Unit_Record, dst_wy),
        MEMBER(Unit_Record, Status),
        MEMBER(Unit_Record, XP),
        MEMBER(Unit_Record, Damage),
        MEMBER(Unit_Record, enchantments),
        MEMBER(Unit_Record, Rd_Constr_Left),
        MEMBER(Unit_Record, Rd_From_X),
        MEMBER(Unit_Record, Rd_From_Y),
        MEMBER(Fortress_Record, wx),
        MEMBER(Fortress_Record, wp),
        MEMBER(Fortress_Record, active),
        MEMBER(Tower_Record, wx),
        MEMBER(Tower_Record, wy),
        MEMBER(Tower_Record, owner_idx),
        MEMBER(Node_Record, wx),
        MEMBER(Node_Record, wp),
        MEMBER(Node_Record, owner_idx),
        MEMBER(Node_Record, power),
        MEMBER(Node_Record, Aura_Xs),
        MEMBER(Node_Record, Aura_Ys),
        MEMBER(Node_Record, type),
        MEMBER(Node_Record, flags),
        MEMBER(Lair_Record, wx),
        MEMBER(Lair_Record, wp),
        MEMBER(Lair_Record, Intact),
        MEMBER(Lair_Record, type),
        MEMBER(Lair_Record, guard1_unit_type),
        MEMBER(Lair_Record, guard1_count),
        MEMBER(Lair_Record, guard2_unit_type),
        MEMBER(Lair_Record, guard2_count),
        MEMBER(Lair_Record, Spell_n_Special),
        MEMBER(Lair_Record, Loot_Gold),
        MEMBER(Lair_Record, Loot_Mana),
        MEMBER(Lair_Record, Misc_Flags),
        MEMBER(Lair_Record, Item_Count),
        MEMBER(Lair_Record, Item_Values),
        MEMBER(Item_Record, icon_idx),
        MEMBER(Item_Record, type),
        MEMBER(Item_Record, cost),
        MEMBER(Hero_Record, Level),
        MEMBER(Hero_Record, abilities),
        MEMBER(Hero_Record, Casting_Skill),
        MEMBER(Hero_Record, Spells),
    };
    return members;
}

#undef MEMBER

// Bytes of one element for the formats that Describe can produce; a new format there needs its
// size here too.
size_t Format_Size(const std::string &fmt)
{
    if (fmt == "s" || fmt == "x" || fmt == "b" || fmt == "B") {
        return 1;
    }
    if (fmt == "<h" || fmt == "<H") {
        return 2;
    }
    if (fmt == "<i" || fmt == "<I") {
        return 4;
    }
    // An unknown format makes the size product 0, which can't equal the size of a member.
    return 0;
}

TEST(SaveLayoutModule, BlocksAreTheWorldBlocksInFileOrder)
{
    const std::vector<Block_Row> rows = Block_Rows(Module_Text());
    // Stops the test on a wrong count, because the loop indexes rows up to NUM_WORLD_BLOCKS. The
    // checks within the loop go on after a failure, so one run lists all differing rows.
    ASSERT_EQ(rows.size(), (size_t)NUM_WORLD_BLOCKS);
    for (int i = 0; i < NUM_WORLD_BLOCKS; i++) {
        EXPECT_EQ(rows[i].name, WORLD_BLOCK_LAYOUTS[i].name) << "row " << i;
        EXPECT_EQ(rows[i].element_size, WORLD_BLOCK_LAYOUTS[i].element_size) << rows[i].name;
        EXPECT_EQ(rows[i].count, WORLD_BLOCK_LAYOUTS[i].count) << rows[i].name;
    }
}

TEST(SaveLayoutModule, FieldsAreTheRecordMembers)
{
    const std::string text = Module_Text();
    const std::vector<Field_Line> lines = Field_Lines(text);
    // A Field line in another shape would go unchecked.
    size_t written = 0;
    // Counts Field lines by a looser pattern than the parser's, so a line with a missing comment
    // or a single space before the # makes the two counts differ.
    for (size_t at = text.find(" = Field("); at != std::string::npos; at = text.find(" = Field(", at + 1)) {
        written++;
    }
    EXPECT_EQ(lines.size(), written)
        << "a Field line is not in the shape NAME = Field(offset, \"fmt\"[, count])  # Record.member";
    // With no Field lines at all both counts would be 0 and agree, and the loop would check
    // nothing.
    ASSERT_FALSE(lines.empty());
    const std::map<std::string, Member> &members = Members();
    for (const Field_Line &line : lines) {
        // Adds the line's name to failures inside the loop, whose own messages mostly show bare
        // numbers.
        SCOPED_TRACE(line.name);
        auto first = members.find(line.record + "." + line.first);
        ASSERT_NE(first, members.end()) << line.record << "." << line.first << " is not in the test's member table";
        Member member = first->second;
        if (!line.last.empty()) {
            auto last = members.find(line.record + "." + line.last);
            ASSERT_NE(last, members.end()) << line.record << "." << line.last << " is not in the test's member table";
            // The last member must lie strictly after the first. Offsets are unsigned, so a
            // reversed run would wrap round in the size computed below.
            ASSERT_GT(last->second.offset, member.offset);
            EXPECT_EQ(last->second.fmt, member.fmt) << "a run of members of different types";
            // The run spans from the start of the first member to the end of the last, with
            // whatever lies between. A first member at 4 and a two-byte last one at 8 give 8 + 2 -
            // 4 = 6 bytes.
            member.size = last->second.offset + last->second.size - member.offset;
        }
        EXPECT_EQ(line.offset, member.offset);
        EXPECT_EQ(line.fmt, member.fmt);
        // Ties the count to the C++ size: "<h" with a count of 3 covers 6 bytes. A member that
        // grew fails here even if its offset stayed the same.
        EXPECT_EQ(Format_Size(line.fmt) * line.count, member.size);
    }
}

// Checks the module's plain numbers: the map size, and the places of the computer players' arrays
// as byte distances from the neutral player's spells_list.
TEST(SaveLayoutModule, NumbersAreTheWorlds)
{
    World_Clear();  // points the computer players' arrays into the neutral record
    const uint8_t *spells = reinterpret_cast<const uint8_t *>(_players[NEUTRAL_PLAYER_IDX].spells_list);
    // Both pointers are to bytes, so the difference counts bytes whatever the array's element
    // type. World_Clear must have run before, since the distances depend on where it pointed the
    // arrays.
    auto within_spells = [spells](const void *array) { return (long)(static_cast<const uint8_t *>(array) - spells); };
    const std::map<std::string, long> numbers = Number_Lines(Module_Text());
    const std::map<std::string, long> expected = {
        {"WORLD_WIDTH", (long)WORLD_WIDTH},
        {"WORLD_HEIGHT", (long)WORLD_HEIGHT},
        {"AI_WAR_TARGETS", within_spells(_ai_landmass_war_targets[0])},
        {"AI_CONTINENT_COUNTDOWNS", within_spells(_ai_reevaluate_continents_countdown)},
        {"AI_SETTLER_TARGETS", within_spells(_ai_landmass_settler_targets[0])},
        {"AI_SETTLER_WX", within_spells(_ai_landmass_settler_targets_wx_array[0])},
        {"AI_SETTLER_WY", within_spells(_ai_landmass_settler_targets_wy_array[0])},
        {"AI_SUMMONING_COUNTDOWNS", within_spells(_ai_reevaluate_summoning_circle_countdown)},
    };
    // Compares whole maps, so a number line added to the module without an entry here fails just
    // as a missing or wrong one does.
    EXPECT_EQ(numbers, expected);
}

}  // namespace
