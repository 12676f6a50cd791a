// The names of the two planes and of retort 9 where the player reads them: the race screen's
// headings (its refusal is read where a race is refused), the retort's name, the cartographer's
// title and the last caption of a won game; and no word of the sources, tests or documents that
// names them otherwise.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fonts.h"
#include "Newgame_Fixture.h"
#include "Video.h"
#include "info/Advisors.h"
#include "info/screens/End_Scenes.h"
#include "newgame/Race_Banner_Screens.h"
#include "world/Player_Record.h"

namespace {

using NewGame_Names = Newgame_Test;

// FNV-1a over the lower-cased letters of a word.
uint64_t Word_Hash(const char *word, size_t length)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < length; i++) hash = (hash ^ (uint8_t)(word[i] | 0x20)) * 0x100000001B3ull;
    return hash;
}

// Calls take(word, length) for each word of text: capitals and the small letters after them, so
// that "rtr_DudazanRaces" gives rtr, Dudazan and Races. A tree's worth of text passes through it:
// the library's span functions cross the runs.
template <typename Take> void For_Each_Word(const std::string &text, Take take)
{
    static const char *const CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char *const SMALL = "abcdefghijklmnopqrstuvwxyz";
    static const char *const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const char *at = text.c_str();
    for (at += std::strcspn(at, LETTERS); *at != '\0'; at += std::strcspn(at, LETTERS)) {
        const size_t capitals = std::strspn(at, CAPITALS);
        const size_t length = capitals + std::strspn(at + capitals, SMALL);
        take(at, length);
        at += length;
    }
}

TEST_F(NewGame_Names, TheRaceScreenHeadsItsListsWithThePlanesAndTheHeadingsFit)
{
    EXPECT_STREQ(newgame_race_headings[0], "Duravavan Races:");
    EXPECT_STREQ(newgame_race_headings[1], "Dudazan Races:");
    // Printed at 198 and 202 in font style 3 on the overlay, whose right edge is the screen's.
    Set_Font_Style_Shadow_Down(3, 15, 15, 15);
    const int16_t lefts[2] = {198, 202};
    for (int plane = 0; plane < NUM_PLANES; plane++) {
        const int right = lefts[plane] + Get_String_Width(newgame_race_headings[plane]);
        EXPECT_GT(right, lefts[plane]) << newgame_race_headings[plane];
        EXPECT_LT(right, SCREEN_WIDTH) << newgame_race_headings[plane];
    }
}

TEST_F(NewGame_Names, TheRetortAndThePlanesGoByTheirNames)
{
    EXPECT_EQ(rtr_Dudazan, 9);
    EXPECT_STREQ(wsa_names[rtr_Dudazan], "Dudazan");
    EXPECT_STREQ(Cartograph_Title(0), "Duravav Plane");
    EXPECT_STREQ(Cartograph_Title(1), "Dudaze Plane");
    EXPECT_STREQ(Win_Caption(15), "world of Duravav and Dudaze,");
}

TEST_F(NewGame_Names, WordsAreSplitAtEveryJoin)
{
    const struct {
        const char *text;
        std::vector<std::string> words;
    } cases[] = {
        {"rtr_DudazanRaces", {"rtr", "Dudazan", "Races"}},
        {"NEWGAME_DURAVAVAN_RACES", {"NEWGAME", "DURAVAVAN", "RACES"}},
        {"m_dudaze_races[5]", {"m", "dudaze", "races"}},
        {"\"Dudazan Races:\"", {"Dudazan", "Races"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        const std::string text = c.text;
        std::vector<std::string> words;
        For_Each_Word(text, [&](const char *word, size_t length) { words.emplace_back(word, length); });
        EXPECT_EQ(words, c.words) << c.text;
    }
}

// Words of other works that the tree once used: the planes' and retort 9's names, a hero's, three
// of the stand-in's hero names, two wizards' and two swords'. Kept as hashes (Word_Hash), so that
// the tree spells none of them.
constexpr uint64_t FOREIGN_WORDS[] = {
    0x556B425915BDEC88ull, 0x558D2E5915DAB0F2ull, 0x1AFA035E30B9A9D4ull, 0x2782870C8FBA1E90ull,
    0x3D19F79C05E1352Cull, 0xC49665314A5F254Bull, 0x06420450C560CA96ull, 0xF30ABE53E5C3C339ull,
    0xCE8A688E5573C21Cull, 0x79428DF0384FE570ull, 0x63AED80A611D499Eull, 0x5650ECD205202543ull,
};

// The files under the program's, the tools', the tests' and the CI's folders, the scripts at the top
// and the documents; not the fuzz targets' seeds, which are data the stand-in writes.
std::vector<std::filesystem::path> Tree_Files()
{
    namespace fs = std::filesystem;
    const fs::path root = TOLVA_SOURCE_DIR;
    std::vector<fs::path> files;
    for (const char *folder : {"Kel", "Orv", "STU", "platform", "src", "tools", "tests", "cmake", ".ci"}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end; it.increment(error)) {
            if (it->is_directory() && it->path() == root / "tests" / "fuzz" / "seeds") {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file()) files.push_back(it->path());
        }
    }
    for (const char *document : {"PLAYING.md", "README.md", "CONTRIBUTING.md", "CMakeLists.txt", "test.sh", "run.sh"})
        files.push_back(root / document);
    return files;
}

TEST_F(NewGame_Names, NoWordOfTheTreeNamesThePlanesOrTheirRetortOtherwise)
{
    const uint64_t dudazan = Word_Hash("Dudazan", 7);
    int read = 0;
    int ours = 0;
    std::vector<std::string> found;
    const std::filesystem::path root = TOLVA_SOURCE_DIR;
    const std::vector<std::filesystem::path> files = Tree_Files();
    // The scripts that build and run the program and the suite are read with the rest.
    for (const std::filesystem::path &script : {root / "test.sh", root / "run.sh", root / ".ci" / "run"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), script), files.end()) << script;
    }
    for (const std::filesystem::path &path : files) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string text((size_t)std::max<std::streamoff>(0, in.tellg()), '\0');
        in.seekg(0);
        in.read(text.data(), (std::streamsize)text.size());
        if (text.find('\0') != std::string::npos) continue;  // not text
        read++;
        For_Each_Word(text, [&](const char *word, size_t length) {
            const uint64_t hash = Word_Hash(word, length);
            ours += hash == dudazan;
            for (uint64_t foreign : FOREIGN_WORDS)
                if (hash == foreign) found.push_back(path.string() + ": " + std::string(word, length));
        });
    }
    EXPECT_GT(read, 100) << "the tree is not under " TOLVA_SOURCE_DIR;
    EXPECT_GT(ours, 0) << "no word of the tree is Dudazan";
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

}  // namespace
