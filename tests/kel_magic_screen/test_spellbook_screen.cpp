// The small spellbook over the main screen: the main screen drawn under it keeps its reduced map
// at the start of the screen block, so the book's picture must lie beyond it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Frame_Step.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "Screen_Fixture.h"
#include "magic/screens/Spellbook_Screen.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

std::vector<uint8_t> Entry_Bytes(const char *archive, int16_t entry)
{
    uint32_t start = 0, length = 0;
    FILE *file = LBX_Get_Entry_Data(archive, entry, &start, &length);
    std::vector<uint8_t> bytes(length);
    if (file == nullptr || fseek(file, (long)start, SEEK_SET) != 0 || fread(bytes.data(), 1, length, file) != length)
        bytes.clear();
    return bytes;
}

bool Screen_Block_Holds(const std::vector<uint8_t> &bytes)
{
    const uint8_t *begin = _screen_seg;
    const uint8_t *end = _screen_seg + ((size_t)SAMB_Size(_screen_seg) + 1) * 16;
    return std::search(begin, end, bytes.begin(), bytes.end()) != end;
}

class Spellbook_Screen_Test : public Screen_Test {
protected:
    void TearDown() override
    {
        Install_Frame_Step(nullptr);
        Script() = Poll_Script{};
        quit_game_flag = 0;
        g_headless_unattended = 0;
        World_Test::TearDown();
    }
};

TEST_F(Spellbook_Screen_Test, TheBookPictureOutlivesTheMainScreenDrawnUnderIt)
{
    ASSERT_NE(Load_Palette(0, -1, 0), 0);
    quit_game_flag = 0;
    g_headless_unattended = 1;  // the book closes by itself
    for (int16_t s = 1; s < NUM_SPELLS; s++) {
        snprintf(spell_data_table[s].name, sizeof spell_data_table[s].name, "Spell %d", (int)s);
        spell_data_table[s].magic_realm = (uint8_t)(s <= 200 ? (s - 1) / 40 : 5);
    }
    _players[HUMAN_PLAYER_IDX].casting_spell_idx = 0;
    // As the main screen leaves it: the reduced map at the start of the screen block.
    Allocate_Reduced_Map();
    uint8_t *const reduced_map = _reduced_map_seg;
    const std::vector<uint8_t> book = Entry_Bytes("SPECIAL2", 34);
    ASSERT_GT(book.size(), 16u);
    bool checked = false;
    bool intact = false;
    Script().steps.push_back([&] {
        checked = true;
        intact = Screen_Block_Holds(book);
    });
    Spellbook_Screen();
    ASSERT_TRUE(checked) << "the book's loop never polled";
    EXPECT_TRUE(intact) << "the main screen's reduced map overwrote the book's picture";
    EXPECT_EQ(_reduced_map_seg, reduced_map) << "the reduced map stays first in the screen block";
}

}  // namespace
