// What the heroes' pop-ups play and keep besides their rules: the level-up music, and the name
// field of the item-making screen that stops following the composed name once edited.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

#include "Fields.h"
#include "Input.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "Pictures.h"
#include "Screen_Fixture.h"
#include "Video.h"
#include "World_Builder.h"
#include "heroes/Hero_Popups.h"
#include "heroes/Heroes_Services.h"
#include "heroes/Item_Making.h"
#include "heroes/Item_Screen.h"
#include "heroes/Item_View.h"
#include "heroes/screens/Heroes_Screen_Services.h"
#include "heroes/screens/Lair_Boxes.h"
#include "sdl2_Audio.h"
#include "sdl2_Video.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"

namespace {

constexpr int EVENT_MUSIC_WORD = 2;

std::vector<uint8_t> Music_Entry(int16_t entry)
{
    uint32_t start = 0, length = 0;
    FILE *file = LBX_Get_Entry_Data("MUSIC", entry, &start, &length);
    std::vector<uint8_t> bytes(length);
    if (file == nullptr || fseek(file, (long)start, SEEK_SET) != 0 || fread(bytes.data(), 1, length, file) != length)
        bytes.clear();
    return bytes;
}

// Whether the music playing is the entry.
bool Playing(const std::vector<uint8_t> &entry)
{
    return ui_data_mus != nullptr && !entry.empty() && memcmp(ui_data_mus, entry.data(), entry.size()) == 0;
}

class Heroes_Screen_Effects : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        quit_game_flag = 0;
        g_headless_unattended = 0;
        magic_set.words[EVENT_MUSIC_WORD] = 1;
        magic_set.words[GS_BACKGROUND_MUSIC] = 0;
        Cache_Graphics_Things();
        Heroes_Install_Screen_Services();
    }
    void TearDown() override
    {
        Heroes_Set_Services({});
        magic_set.words[EVENT_MUSIC_WORD] = 0;
        Screen_Test::TearDown();
    }

    // A step that runs at every poll until it returns true (or for 3,000 polls at most); the
    // steps after it wait.
    static void Until(std::function<bool()> step)
    {
        Then([step] { Repeat(step, 3000); });
    }
    static void Repeat(const std::function<bool()> &step, int left)
    {
        if (!step() && left > 0) Script().steps.push_front([step, left] { Repeat(step, left - 1); });
    }
};

// The level-up pop-up plays its music only with the event music on.
TEST_F(Heroes_Screen_Effects, HeroLevelUpMusicWithEventMusicOnly)
{
    const std::vector<uint8_t> level_music = Music_Entry(115);
    ASSERT_FALSE(level_music.empty());
    for (uint16_t setting : {1, 0}) {
        SCOPED_TRACE(setting);
        Script() = Poll_Script{};
        magic_set.words[EVENT_MUSIC_WORD] = setting;
        _units = 0;
        Build_Unit(0, 3, 0, 0, 0, {.level = 2, .hero_slot = 0, .road_turns = 0});
        _players[0].Heroes[0].unit_idx = 0;
        snprintf(_players[0].Heroes[0].name, sizeof _players[0].Heroes[0].name, "Torvald");
        ui_data_mus = nullptr;
        bool music = false;
        int polls = 0;
        Until([&] {
            music = music || Playing(level_music);
            return ++polls > 100;
        });
        Press(SDLK_ESCAPE, 0);
        Hero_LevelUp_Popup(0);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(_UNITS[0].Level, 3);
        EXPECT_EQ(music, setting == 1);
    }
}

// The name follows the composed name until the human edits it; then it stays through later choices.
TEST_F(Heroes_Screen_Effects, ItemMakeNameFieldKeepsAnEditedName)
{
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        Script() = Poll_Script{};
        _players[0].mana_reserve = 1000;
        if (edit) {
            Click_At(40, 16);
            for (char c : std::string("blade")) Press(c, c);
            Press(SDLK_RETURN, '\r');
        }
        Click_At(20, 44);  // the first power of the first column
        Then([] {});
        Press(SDLK_ESCAPE, 0);
        const int16_t cost = Item_Make_Screen(0, 0);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_GT(cost, 0);
        const char *name = _ITEMS[ITEM_BEING_MADE].name;
        if (edit) {
            // The composed name when the field was opened, with the typed text after it.
            EXPECT_EQ(strcasecmp(name, "swordblade"), 0) << name;
        } else {
            EXPECT_NE(strstr(name, "Sword"), nullptr) << name;
        }
    }
}

}  // namespace
