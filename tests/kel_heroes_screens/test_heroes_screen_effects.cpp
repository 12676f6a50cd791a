// What the heroes' pop-ups show, play and keep besides their rules: the item view growing out of
// its anchor and keeping to its picture's room whatever its background's size, the node entry box
// sliding its colours, the site's entry box legible in the colours a battle leaves, the level-up
// pop-up's music and help, the colours of the pool view and after a taken site, the treasure box's
// background after a taken site, the screen a pool leaves current, the name field of the
// item-making screen that stops following the composed name once edited, the pictures of its
// charge-spell picker, and the boxes that wait wherever somebody answers.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Screen_Fixture.h"
#include "Test_Contrast.h"
#include "Video.h"
#include "World_Builder.h"
#include "heroes/Hero_Popups.h"
#include "heroes/Heroes_Services.h"
#include "heroes/Item_Making.h"
#include "heroes/Item_Rules.h"
#include "heroes/Item_View.h"
#include "heroes/screens/Heroes_Screen_Services.h"
#include "heroes/screens/Item_Screen.h"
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

// A screen loop that never ends fails its test binary instead of holding the run.
constexpr unsigned TEST_SECONDS_MAX = 120;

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
        alarm(TEST_SECONDS_MAX);
        Load_Palette(0, -1, 0);  // the font colours live in the palette's block
        quit_game_flag = 0;
        g_headless_unattended = 0;
        magic_set.words[GS_EVENT_MUSIC] = 1;
        magic_set.words[GS_BACKGROUND_MUSIC] = 0;
        Cache_Graphics_Things();
        Heroes_Install_Screen_Services();
    }
    void TearDown() override
    {
        Heroes_Set_Services({});
        magic_set.words[GS_EVENT_MUSIC] = 0;
        alarm(0);
        Screen_Test::TearDown();
    }

    // A step that runs at every poll until it returns true (or for 3,000 polls, or the polls
    // given, at most); the steps after it wait.
    static void Until(std::function<bool()> step, int polls = 3000)
    {
        Then([step, polls] { Repeat(step, polls); });
    }
    static void Repeat(const std::function<bool()> &step, int left)
    {
        if (!step() && left > 0) Script().steps.push_front([step, left] { Repeat(step, left - 1); });
    }
};

constexpr uint8_t BACKDROP = 251;  // a colour no heroes picture uses
// The pointer is put in the corner and its pixels are left out of the measures.
constexpr int16_t POINTER_X = 319;
constexpr int16_t POINTER_Y = 199;

struct Box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    int Width() const { return x2 - x1 + 1; }
    int Height() const { return y2 - y1 + 1; }
    bool Empty() const { return x2 < x1; }
    bool operator==(const Box &o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// Where the shown page differs from the backdrop.
Box Shown_Drawing(void)
{
    const uint8_t *shown = video_page_buffer[draw_page_num];
    Box box{320, 200, -1, -1};
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 320; x++) {
            if (x >= POINTER_X - 8 && y >= POINTER_Y - 8) continue;
            if (shown[y * 320 + x] == BACKDROP) continue;
            box.x1 = std::min(box.x1, x);
            box.y1 = std::min(box.y1, y);
            box.x2 = std::max(box.x2, x);
            box.y2 = std::max(box.y2, y);
        }
    }
    return box;
}

void Fill_Pages(uint8_t colour)
{
    for (uint8_t *page : video_page_buffer) memset(page, colour, (size_t)screen_pixel_size);
}

// The view of a right-clicked item grows out of the click over several drawings to its whole size,
// placed inside the screen, and grows anew each time a view opens.
TEST_F(Heroes_Screen_Effects, ItemsScreenViewGrowsOutOfItsAnchor)
{
    ASSERT_NE(item_view_background_seg, nullptr);
    const int width = FLIC_Get_Width(item_view_background_seg);
    const int height = FLIC_Get_Height(item_view_background_seg);
    memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
    snprintf(_ITEMS[0].name, sizeof _ITEMS[0].name, "Blade");
    _ITEMS[0].cost = 300;
    const struct {
        int16_t x, y;
    } anchors[] = {{160, 130}, {300, 150}, {40, 40}, {160, 130}};
    for (const auto &anchor : anchors) {
        SCOPED_TRACE(testing::Message() << anchor.x << "," << anchor.y);
        Script() = Poll_Script{};
        Set_Pointer_Position(POINTER_X, POINTER_Y);
        Fill_Pages(BACKDROP);
        std::vector<Box> frames;
        int polls = 0;
        Until([&] {
            const Box box = Shown_Drawing();
            if (!box.Empty() && (frames.empty() || !(frames.back() == box))) frames.push_back(box);
            return ++polls > 12;
        });
        Press(SDLK_ESCAPE, 0);
        Item_View_Popup(0, anchor.x, anchor.y);
        EXPECT_FALSE(Script().ran_out);
        // Four smaller drawings, then the whole view.
        ASSERT_EQ(frames.size(), 5u);
        const Box &first = frames.front();
        const Box &last = frames.back();
        EXPECT_EQ(last.Width(), width);
        EXPECT_EQ(last.Height(), height);
        EXPECT_LT(first.Width() * first.Height() * 4, width * height);
        for (size_t i = 1; i < frames.size(); i++) {
            EXPECT_GE(frames[i].Width(), frames[i - 1].Width()) << i;
            EXPECT_GE(frames[i].Height(), frames[i - 1].Height()) << i;
        }
        // The first drawing lies between the anchor and the whole view.
        EXPECT_GE(first.x1, std::min<int>(anchor.x, last.x1) - 1);
        EXPECT_LE(first.x2, std::max<int>(anchor.x, last.x2) + 1);
        EXPECT_GE(first.y1, std::min<int>(anchor.y, last.y1) - 1);
        EXPECT_LE(first.y2, std::max<int>(anchor.y, last.y2) + 1);
        const auto distance = [&](const Box &b) {
            return std::abs((b.x1 + b.x2) / 2 - anchor.x) + std::abs((b.y1 + b.y2) / 2 - anchor.y);
        };
        EXPECT_LE(distance(first), distance(last));
    }
}

// The item view's picture takes the size of its background when the background fits the 19,200
// pixels of the view; a background whose size, as read from the archive, holds no pixel or does
// not fit is left out and the view takes its default 160 x 80. The picture is never written past.
TEST_F(Heroes_Screen_Effects, ItemViewPictureKeepsItsRoomWhateverTheBackgroundSize)
{
    ASSERT_NE(item_view_background_seg, nullptr);
    uint8_t *const kept = item_view_background_seg;
    const uint32_t frames = LE_U16(kept + FLIC_FRAME_COUNT);
    const uint32_t length = LE_U32(kept + FLIC_FRAME_OFFSETS + 4 * frames);
    ASSERT_GT(length, (uint32_t)FLIC_FRAME_OFFSETS);
    memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
    snprintf(_ITEMS[0].name, sizeof _ITEMS[0].name, "Blade");
    _ITEMS[0].cost = 300;
    constexpr size_t VIEW_BYTES = PICTURE_BITMAP_HEADER + 19200;
    // Room for a 16-bit pixel count past the view, so that a picture made too large shows here
    // rather than corrupting the heap.
    constexpr size_t SPARE = 1u << 16;
    constexpr uint8_t UNTOUCHED = 0xA5;
    const struct {
        uint16_t width, height;
        int view_width, view_height;
    } cases[] = {
        {0xFFFF, 80, 160, 80},   // read as a signed 16-bit width, -1
        {160, 0x8000, 160, 80},  // read as a signed 16-bit height, -32,768
        {0, 80, 160, 80},        // no pixel
        {160, 121, 160, 80},     // 19,360 pixels
        {240, 80, 240, 80},      // exactly 19,200 pixels
        {160, 80, 160, 80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint8_t> background(kept, kept + length);
        LE_Put_U16(background.data() + PICTURE_WIDTH, c.width);
        LE_Put_U16(background.data() + PICTURE_HEIGHT, c.height);
        item_view_background_seg = background.data();
        std::vector<uint8_t> view(VIEW_BYTES + SPARE, UNTOUCHED);
        Item_View_Prepare(0, view.data());
        EXPECT_EQ(LE_U16(view.data() + PICTURE_WIDTH), c.view_width);
        EXPECT_EQ(LE_U16(view.data() + PICTURE_HEIGHT), c.view_height);
        const size_t written = PICTURE_BITMAP_HEADER + (size_t)c.view_width * c.view_height;
        EXPECT_EQ(std::count(view.begin() + (ptrdiff_t)written, view.end(), UNTOUCHED),
                  (ptrdiff_t)(view.size() - written))
            << "bytes written past the view's " << c.view_width << " x " << c.view_height;
        // Drawn straight onto the page, as the pool view draws it, the background is cut by the page.
        Item_View_Draw(0, 50, 50);
    }
    item_view_background_seg = kept;
}

// An empty item slot's help tells its kind, a filled one has none (a right click there shows the
// item); the screen's help list is on while it runs and off after.
TEST_F(Heroes_Screen_Effects, ItemsScreenEmptySlotsHelpTheirKind)
{
    _units = 1;
    _UNITS[0] = Unit_Record{};
    _UNITS[0].type = 3;
    _UNITS[0].owner_idx = 0;
    _UNITS[0].Hero_Slot = 0;
    Hero_Slot_Record &hero = _players[0].Heroes[0];
    hero.unit_idx = 0;
    hero.Item_Slots[0] = 1;
    hero.Item_Slots[1] = 5;
    hero.Item_Slots[2] = 6;
    memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
    _ITEMS[0].type = it_Shield;
    _ITEMS[0].cost = 300;
    hero.Items[0] = -1;
    hero.Items[1] = 0;
    hero.Items[2] = -1;
    for (int16_t &slot : _players[0].Vault_Items) slot = -1;
    std::vector<int16_t> helps;
    int16_t help_active = 0;
    int polls = 0;
    Until([&] {
        if (++polls < 5) return false;
        for (int i = 5; i < 8; i++) helps.push_back(_help_entries[i].help_idx);
        help_active = help_list_active;
        return true;
    });
    Press(SDLK_ESCAPE, 0);
    Item_Screen();
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(helps, (std::vector<int16_t>{582 + 1, -1, 582 + 6}));
    EXPECT_EQ(help_active, 1);
    EXPECT_EQ(help_list_active, 0);
}

// Every pass of the Items screen waits out its frame, an item carried or not: each pass is an event
// pass, a frame of a recording, and a pass that does not wait spins through thousands a second.
TEST_F(Heroes_Screen_Effects, ItemsScreenWaitsItsFrameWithAnItemCarried)
{
    constexpr int PASSES = 10;
    // Vault place 0 lies at (69, 174)-(88, 189): a click there picks up what it holds.
    constexpr int16_t VAULT_X = 78, VAULT_Y = 180;
    _units = 0;
    memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
    snprintf(_ITEMS[0].name, sizeof _ITEMS[0].name, "Blade");
    _ITEMS[0].type = it_Sword;
    _ITEMS[0].cost = 300;
    for (int16_t vault_item : {(int16_t)-1, (int16_t)0}) {
        SCOPED_TRACE(vault_item < 0 ? "nothing carried" : "an item carried");
        Script() = Poll_Script{};
        for (int16_t &slot : _players[0].Vault_Items) slot = -1;
        _players[0].Vault_Items[0] = vault_item;
        uint64_t first = 0;
        uint64_t ticks = 0;
        int polls = 0;
        int carried = 0;
        Click_At(VAULT_X, VAULT_Y);
        Until([&] {
            if (polls == 0) first = Video_Requested_Ticks_Total();
            carried += item_cursor_item_idx == vault_item;
            ticks = Video_Requested_Ticks_Total() - first;
            return ++polls > PASSES;
        });
        Click_At(VAULT_X, VAULT_Y);
        Press(SDLK_ESCAPE, 0);
        Item_Screen();
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(carried, PASSES + 1);
        EXPECT_EQ(ticks, (uint64_t)PASSES) << "ticks waited over " << PASSES << " passes";
        EXPECT_EQ(_players[0].Vault_Items[0], vault_item);
    }
}

// The entry box of a node slides colours 247..254 one place each drawing, through all eight
// places; other sites leave them; after the box the palette's own colours are shown.
TEST_F(Heroes_Screen_Effects, LairTreasureNodeEntryBoxSlidesItsColours)
{
    constexpr int FIRST = 247;
    constexpr int COUNT = 8;
    // The place each shown colour came from, -1 for a colour not of the ramp.
    const auto shown_offset = [] {
        int reds[COUNT];
        for (int i = 0; i < COUNT; i++) {
            int g = 0, b = 0;
            Platform_Get_Palette_Color(FIRST + i, &reds[i], &g, &b);
        }
        int offset = -1;
        for (int i = 0; i < COUNT; i++) {
            const int rank = (int)std::count_if(reds, reds + COUNT, [&](int r) { return r < reds[i]; });
            const int o = ((i - rank) % COUNT + COUNT) % COUNT;
            if (offset >= 0 && o != offset) return -1;
            offset = o;
        }
        return offset;
    };
    for (uint8_t type : {1, 2, 3, 0, 8}) {
        SCOPED_TRACE((int)type);
        const bool slides = type >= 1 && type <= 3;
        Script() = Poll_Script{};
        memset(&_LAIRS[0], 0, sizeof _LAIRS[0]);
        _LAIRS[0].type = type;
        _LAIRS[0].Intact = 1;
        std::vector<int> offsets;
        // A ramp of distinct reds in the sliding colours, shown as they are.
        std::vector<uint8_t> ramp(COUNT * 3, 0);
        for (int i = 0; i < COUNT; i++) ramp[(size_t)i * 3] = (uint8_t)(7 * i);
        memcpy(current_palette + FIRST * 3, ramp.data(), ramp.size());
        Set_Palette_Changes(FIRST, FIRST + COUNT - 1);
        Apply_Palette();
        int polls = 0;
        Until([&] {
            offsets.push_back(shown_offset());
            return ++polls > 20;
        });
        Press(SDLK_ESCAPE, 0);
        EXPECT_EQ(Lair_Confirm_Box(0, "You have found a node.  Do you wish to enter?", 1), 0);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(std::count(offsets.begin(), offsets.end(), -1), 0);
        std::vector<int> seen = offsets;
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        EXPECT_EQ(seen.size(), slides ? (size_t)COUNT : 1u);
        if (!slides) {
            EXPECT_EQ(seen.front(), 0);
        }
        EXPECT_EQ(shown_offset(), 0);
        EXPECT_EQ(std::vector<uint8_t>(current_palette + FIRST * 3, current_palette + (FIRST + COUNT) * 3), ramp);
    }
}

// The top row at which the first frame of the picture stands on the page with its left edge in
// column x (its see-through pixels left out), -1 when it stands nowhere in that column.
int Row_Of_Picture(const std::vector<uint8_t> &page, int x, uint8_t *picture)
{
    const int width = LE_U16(picture), height = LE_U16(picture + 2);
    std::vector<uint8_t> drawn(SCREEN_SIZE);
    {
        uint8_t *saved = current_video_page;
        current_video_page = drawn.data();
        Set_Animation_Frame(picture, 0);
        FLIC_Draw(0, 0, picture);
        current_video_page = saved;
    }
    for (int top = 0; top + height <= SCREEN_HEIGHT; top++) {
        bool same = true;
        for (int dy = 0; dy < height && same; dy++)
            for (int dx = 0; dx < width && same; dx++) {
                const uint8_t colour = drawn[dy * SCREEN_WIDTH + dx];
                same = colour == 0 || page[(top + dy) * SCREEN_WIDTH + x + dx] == colour;
            }
        if (same) return top;
    }
    return -1;
}

// The contrast of a word on its picture where the picture stands on the page: inside its
// one-pixel border the most common colour is the body, the next the word's.
double Word_Contrast(const std::vector<uint8_t> &page, int x, int y, int width, int height)
{
    std::map<uint8_t, int> counts;
    for (int dy = 1; dy < height - 1; dy++)
        for (int dx = 1; dx < width - 1; dx++) counts[page[(y + dy) * SCREEN_WIDTH + x + dx]]++;
    std::vector<std::pair<int, uint8_t>> colours;
    for (const auto &[colour, count] : counts) colours.push_back({count, colour});
    std::sort(colours.rbegin(), colours.rend());
    if (colours.size() < 2) return 0;
    return Test_Contrast(current_palette, colours[0].second, colours[1].second);
}

// A battle leaves the battle panel's colours in the palette: the overland does not load the game's
// own again. A site's entry box shown after it still reads: the site's word on its picture and the
// Yes and No buttons' words at 4.5:1 at least, for every kind of site.
TEST_F(Heroes_Screen_Effects, LairQuestionReadsAfterABattle)
{
    constexpr int BOX_LEFT = 68;
    // The buttons (RESOURCE 3 and 4) stand 100 and 17 pixels into the box, the site's picture 7.
    const struct {
        const char *word;
        int x;
        int16_t entry;
    } words[] = {{"Yes", BOX_LEFT + 100, 3}, {"No", BOX_LEFT + 17, 4}};
    magic_set.words[GS_EVENT_MUSIC] = 0;
    // The battle's colours as the combat screen sets them: the game's palette, the panel's over it.
    Load_Palette(0, -1, 0);
    uint8_t *panel = LBX_Load_Picture("COMPIX", 0);
    ASSERT_NE(panel, nullptr);
    Load_Palette_From_Animation(panel);
    for (uint8_t type = 0; type < NUM_LAIR_TYPES; type++) {
        SCOPED_TRACE((int)type);
        Script() = Poll_Script{};
        memset(&_LAIRS[0], 0, sizeof _LAIRS[0]);
        _LAIRS[0].type = type;
        _LAIRS[0].Intact = 1;
        Set_Pointer_Position(POINTER_X, POINTER_Y);
        std::vector<uint8_t> page;
        int polls = 0;
        Until([&] {
            if (++polls < 3) return false;
            page.assign(video_page_buffer[draw_page_num], video_page_buffer[draw_page_num] + SCREEN_SIZE);
            return true;
        });
        Press(SDLK_ESCAPE, 0);
        EXPECT_EQ(Lair_Confirm_Box(0, "You have found a site.  Do you wish to enter?", 1), 0);
        ASSERT_EQ(page.size(), (size_t)SCREEN_SIZE);
        for (const auto &w : words) {
            SCOPED_TRACE(w.word);
            uint8_t *button = LBX_Load_Picture("RESOURCE", w.entry);
            ASSERT_NE(button, nullptr);
            const int top = Row_Of_Picture(page, w.x, button);
            ASSERT_GE(top, 0) << "the button is not shown";
            EXPECT_GE(Word_Contrast(page, w.x, top, LE_U16(button), LE_U16(button + 2)), 4.5);
        }
        uint8_t *site = LBX_Load_Picture("RELOAD", (int16_t)(9 + type));
        ASSERT_NE(site, nullptr);
        const int top = Row_Of_Picture(page, BOX_LEFT + 7, site);
        ASSERT_GE(top, 0) << "the site's picture is not shown";
        EXPECT_GE(Word_Contrast(page, BOX_LEFT + 7, top, LE_U16(site), LE_U16(site + 2)), 4.5) << "the site's word";
    }
    Load_Palette(0, -1, 0);
}

// What a level-up pop-up showed a few drawings in: its fields, whether the help list was on, and
// whether the Defense line's place holds ink.
struct Level_Up_Shown {
    std::vector<Field_Record> fields;
    int16_t help_active = 0;
    bool defense_ink = false;
};

constexpr int16_t LEVEL_X = 31;
constexpr int16_t LEVEL_Y = 41;
constexpr uint8_t LEVEL_TEXT_INK = 178;

// Every special's picture field.
int Special_Fields(const std::vector<Field_Record> &fields)
{
    return (int)std::count_if(fields.begin(), fields.end(), [](const Field_Record &f) { return f.kind == ft_Picture; });
}

class Heroes_Level_Up : public Heroes_Screen_Effects {
protected:
    // Runs the pop-up for a hero of type 3 with the abilities from the level; Esc closes it.
    Level_Up_Shown Run(int8_t level, uint32_t abilities)
    {
        Script() = Poll_Script{};
        _units = 1;
        _UNITS[0] = Unit_Record{};
        _UNITS[0].type = 3;
        _UNITS[0].owner_idx = 0;
        _UNITS[0].Hero_Slot = 0;
        _UNITS[0].Level = level;
        _players[0].Heroes[0].unit_idx = 0;
        _HEROES2[0][3].abilities = abilities;
        _HEROES2[0][3].Casting_Skill = 0;
        magic_set.words[GS_EVENT_MUSIC] = 0;
        Level_Up_Shown shown;
        int polls = 0;
        Until([&] {
            if (++polls < 5) return false;
            shown.fields.assign(p_fields + 1, p_fields + 1 + fields_count);
            shown.help_active = help_list_active;
            const uint8_t *page = video_page_buffer[draw_page_num];
            for (int y = LEVEL_Y + 34; y < LEVEL_Y + 42; y++) {
                for (int x = LEVEL_X + 147; x < LEVEL_X + 200; x++) {
                    shown.defense_ink = shown.defense_ink || page[y * 320 + x] == LEVEL_TEXT_INK;
                }
            }
            return true;
        });
        Press(SDLK_ESCAPE, 0);
        Hero_LevelUp_Popup(0);
        EXPECT_FALSE(Script().ran_out);
        return shown;
    }
};

// Each shown special carries its help on its picture and its text, in two columns, under the
// level help list; closing the pop-up leaves no help list behind.
TEST_F(Heroes_Level_Up, HeroLevelUpSpecialsCarryTheirHelp)
{
    const Level_Up_Shown shown = Run(2, 0x1 | 0x40);  // Leadership, Blademaster
    EXPECT_EQ(shown.help_active, 1);
    EXPECT_EQ(help_list_active, 0);
    // Commander (level 3), Leadership +1, Blademaster +2.
    const int16_t helps[] = {533 + 3, 515, 517};
    EXPECT_EQ(Special_Fields(shown.fields), 3);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const int16_t x = (int16_t)(LEVEL_X + (i % 2 == 0 ? 13 : 128));
        const int16_t y = (int16_t)(LEVEL_Y + 48 + 17 * (i / 2));
        const auto picture = std::find_if(shown.fields.begin(), shown.fields.end(), [&](const Field_Record &f) {
            return f.kind == ft_Picture && f.x1 == x && f.y1 == y;
        });
        ASSERT_NE(picture, shown.fields.end());
        EXPECT_EQ(picture->help, helps[i]);
        const auto text = std::find_if(shown.fields.begin(), shown.fields.end(), [&](const Field_Record &f) {
            return f.kind == ft_Hidden && f.x1 == x + 19 && f.y1 == y + 5 && f.x2 == x + 93 && f.y2 == y + 13;
        });
        ASSERT_NE(text, shown.fields.end());
        EXPECT_EQ(text->help, helps[i]);
    }
}

// Of many specials only the first 8 are shown; the Defense line comes at new levels 1, 3, 5 and 7,
// so not at 8.
TEST_F(Heroes_Level_Up, HeroLevelUpShowsEightSpecialsAndDefenseAtOddLevels)
{
    struct Case {
        int8_t from;
        bool defense;
    } cases[] = {{6, true}, {7, false}, {0, true}, {1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE((int)c.from);
        const Level_Up_Shown shown = Run(c.from, 0xFFFFFFFF);
        EXPECT_EQ(_UNITS[0].Level, c.from + 1);
        EXPECT_EQ(Special_Fields(shown.fields), 8);
        EXPECT_EQ(shown.defense_ink, c.defense);
    }
}

// After a taken site the battle's colours give way: colours 0..223 are marked to be shown again,
// the last 32 not, and the grey remap of colours 0..223 is made anew.
TEST_F(Heroes_Screen_Effects, LairTreasureTakenSiteMarksTheOverlandColours)
{
    Load_Palette(0, -1, 0);
    Update_Remap_Gray_Palette();
    const std::vector<uint8_t> grey(remap_color_palettes[0], remap_color_palettes[0] + 224);
    memset(remap_color_palettes[0], 0xEE, 256);
    memset(palette_flags, 0, 224);
    memset(palette_flags + 224, 1, 32);
    ASSERT_NE(heroes_services.lair_won, nullptr);
    heroes_services.lair_won();
    for (int i = 0; i < 256; i++) EXPECT_EQ(palette_flags[i], i < 224 ? 1 : 0) << i;
    EXPECT_EQ(std::vector<uint8_t>(remap_color_palettes[0], remap_color_palettes[0] + 224), grey);
}

// An unguarded site's finding box gives way to the treasure box over the main screen shown after
// the site is taken: the treasure box's background is that screen, with nothing of the finding box.
TEST_F(Heroes_Screen_Effects, LairTreasureBoxStandsOverTheMainScreenNotTheFindingBox)
{
    memset(&_LAIRS[0], 0, sizeof _LAIRS[0]);
    _LAIRS[0].type = 8;
    _LAIRS[0].Intact = 1;
    magic_set.words[GS_EVENT_MUSIC] = 0;
    Fill_Pages(BACKDROP);
    Set_Pointer_Position(POINTER_X, POINTER_Y);
    Box finding;
    int polls = 0;
    Until([&] {
        if (++polls < 5) return false;
        finding = Shown_Drawing();
        return true;
    });
    Press(SDLK_ESCAPE, 0);
    EXPECT_EQ(Lair_Confirm_Box(0, "You have found a monster lair.", 0), 1);
    ASSERT_FALSE(finding.Empty());
    ASSERT_NE(heroes_services.lair_won, nullptr);
    heroes_services.lair_won();
    const std::vector<uint8_t> main(video_page_buffer[draw_page_num], video_page_buffer[draw_page_num] + SCREEN_SIZE);
    std::vector<uint8_t> background;
    Until([&] {
        background.assign(video_page_buffer[2], video_page_buffer[2] + SCREEN_SIZE);
        return true;
    });
    Press(SDLK_ESCAPE, 0);
    ASSERT_NE(heroes_services.lair_treasure, nullptr);
    heroes_services.lair_treasure(0, "Inside you find 300 gold.", 60);
    EXPECT_FALSE(Script().ran_out);
    int kept = 0;
    for (int y = finding.y1; y <= finding.y2; y++)
        for (int x = finding.x1; x <= finding.x2; x++)
            kept += background[y * SCREEN_WIDTH + x] != main[y * SCREEN_WIDTH + x];
    EXPECT_EQ(kept, 0) << "pixels of the finding box behind the treasure box";
}

// The pool view shows the item in the Items screen's colours, with the grey remap made from them.
TEST_F(Heroes_Screen_Effects, ItemPoolViewTakesTheItemsScreenColours)
{
    uint8_t *background = LBX_Reload_Picture("ARMYLIST", 5, _screen_seg);
    ASSERT_NE(background, nullptr);
    Load_Palette(0, -1, 0);
    Load_Palette_From_Animation(background);
    const std::vector<uint8_t> colours(current_palette, current_palette + 224 * 3);
    memset(current_palette, 0, 224 * 3);
    memset(current_palette + 224 * 3, 63, 32 * 3);
    // Made from the Items screen's colours and the last 32 as the view finds them.
    std::vector<uint8_t> mixed(current_palette, current_palette + 256 * 3);
    memcpy(current_palette, colours.data(), colours.size());
    Update_Remap_Gray_Palette();
    const std::vector<uint8_t> grey(remap_color_palettes[0], remap_color_palettes[0] + 224);
    memcpy(current_palette, mixed.data(), mixed.size());
    memset(remap_color_palettes[0], 0xEE, 256);
    memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
    _ITEMS[0].cost = 300;
    item_pool_item_idx = 0;
    g_headless_unattended = 1;
    Item_Pool_View();
    g_headless_unattended = 0;
    item_pool_item_idx = -1;
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(std::vector<uint8_t>(current_palette, current_palette + 224 * 3), colours);
    EXPECT_EQ(std::vector<uint8_t>(remap_color_palettes[0], remap_color_palettes[0] + 224), grey);
}

// A pool handed to the human leaves the main screen current, but within the world turn the
// next-turn screen stays current until the turn ends.
TEST_F(Heroes_Screen_Effects, ItemPoolHumanPoolLeavesTheMainScreenCurrent)
{
    for (int16_t before : {(int16_t)scr_Armies_Screen, (int16_t)scr_City_Screen, (int16_t)scr_Next_Turn}) {
        SCOPED_TRACE(before);
        Script() = Poll_Script{};
        memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
        snprintf(_ITEMS[0].name, sizeof _ITEMS[0].name, "Blade");
        _ITEMS[0].cost = 300;
        for (int16_t &slot : _players[0].Vault_Items) slot = -1;
        int16_t items[1] = {0};
        current_screen = before;
        g_headless_unattended = 1;
        Player_Process_Item_Pool(0, 1, items);
        g_headless_unattended = 0;
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(_players[0].Vault_Items[0], 0);
        EXPECT_EQ(current_screen, before == scr_Next_Turn ? (int16_t)scr_Next_Turn : (int16_t)scr_Main_Screen);
    }
}

// The level-up pop-up plays its music only with the event music on.
TEST_F(Heroes_Screen_Effects, HeroLevelUpMusicWithEventMusicOnly)
{
    const std::vector<uint8_t> level_music = Music_Entry(115);
    ASSERT_FALSE(level_music.empty());
    for (uint16_t setting : {1, 0}) {
        SCOPED_TRACE(setting);
        Script() = Poll_Script{};
        magic_set.words[GS_EVENT_MUSIC] = setting;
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

// The pixels a picture draws at (x, y) on an empty page; 0 where it leaves the page as it was.
std::vector<uint8_t> Picture_Pixels(uint8_t *picture, int16_t x, int16_t y)
{
    uint8_t *page = Set_Page_Off();
    memset(page, 0, (size_t)SCREEN_SIZE);
    Set_Animation_Frame(picture, 0);
    FLIC_Draw(x, y, picture);
    return std::vector<uint8_t>(page, page + SCREEN_SIZE);
}

// How many of the picture's pixels in rows y1 to y2 the page shows otherwise.
int Pixels_Missing(const std::vector<uint8_t> &page, const std::vector<uint8_t> &picture, int y1, int y2)
{
    int missing = 0;
    for (int i = y1 * SCREEN_WIDTH; i < (y2 + 1) * SCREEN_WIDTH; i++) {
        if (picture[(size_t)i] != 0 && page[(size_t)i] != picture[(size_t)i]) missing++;
    }
    return missing;
}

// The charge-spell picker turns its pages at the small book's corners and shows the charges panel
// and its four buttons as their archive pictures; a button gives the item its spell and charges.
TEST_F(Heroes_Screen_Effects, ItemMakeChargePickerDrawsFromItsPictures)
{
    Cache_Graphics_Overland();  // the small book, as the overland casting has it
    _players[0].spellranks[1] = 1;
    memset(_players[0].spells_list, 0, sizeof _players[0].spells_list);
    for (int s = 0; s < 60; s++) _players[0].spells_list[s] = 2;
    int16_t spells[ITEM_MAKE_CHARGE_ROOM];
    ASSERT_GT(Item_Make_Build_Spell_List(0, spells), 28);  // a second page to turn to
    ASSERT_TRUE(Item_Make_Load_Tables());
    Item_Make_Power_List list{};
    Item_Make_Build_Power_List(0, it_Staff, 200, &list);
    int16_t charges_y = -1;
    int16_t y = (int16_t)(list.count[2] > 0 && list.column[2][0] < 0 ? 36 : 41);
    for (int i = 0; i < list.count[2] && charges_y < 0; i++) {
        if (list.column[2][i] == ITEM_POWER_CHARGES) charges_y = y;
        y = (int16_t)(y + (list.column[2][i] < 0 ? 3 : 11));
    }
    ASSERT_GE(charges_y, 0);

    std::vector<uint8_t> book_page, charges_page;
    Click_At(290, 6);  // the Staff
    Click_At(202, (int16_t)(charges_y + 3));
    Wait(3);
    Then([&] { book_page.assign(video_page_buffer[draw_page_num], video_page_buffer[draw_page_num] + SCREEN_SIZE); });
    Click_At(50, 39);  // the first spell
    Wait(3);
    Then(
        [&] { charges_page.assign(video_page_buffer[draw_page_num], video_page_buffer[draw_page_num] + SCREEN_SIZE); });
    Click_At(140, 100);  // 2 charges
    Wait(2);
    Press(SDLK_ESCAPE, 0);
    EXPECT_GT(Item_Make_Screen(0, 0), 0);
    EXPECT_FALSE(Script().ran_out);
    EXPECT_EQ(_ITEMS[ITEM_BEING_MADE].Spell, spells[0]);
    EXPECT_EQ(_ITEMS[ITEM_BEING_MADE].charges, 2);
    ASSERT_EQ(book_page.size(), (size_t)SCREEN_SIZE);
    ASSERT_EQ(charges_page.size(), (size_t)SCREEN_SIZE);

    ASSERT_NE(small_spellbook_seg[2], nullptr);
    EXPECT_EQ(Pixels_Missing(book_page, Picture_Pixels(small_spellbook_seg[2], 286, 16), 0, 199), 0);
    uint8_t *panel = LBX_Load_Picture("SPELLSCR", 37);
    ASSERT_NE(panel, nullptr);
    // Above the word "Charges" and below the buttons.
    const std::vector<uint8_t> panel_pixels = Picture_Pixels(panel, 100, 80);
    EXPECT_EQ(Pixels_Missing(charges_page, panel_pixels, 80, 82), 0);
    EXPECT_EQ(Pixels_Missing(charges_page, panel_pixels, 110, 199), 0);
    for (int16_t n = 0; n < 4; n++) {
        uint8_t *button = LBX_Load_Picture("SPELLSCR", (int16_t)(38 + n));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Pixels_Missing(charges_page, Picture_Pixels(button, (int16_t)(106 + 28 * n), 96), 0, 199), 0) << n;
    }
}

}  // namespace

// A taken hero is named inside the pop-up: while the name is typed the hire banner and the hero's
// view stay drawn around the name box as they were shown with the offer, and the typed name becomes
// the slot's.
TEST_F(Heroes_Screen_Effects, HireHeroNamedInsideThePopup)
{
    constexpr int HERO_TYPE = 4;
    _FORTRESSES[0] = {8, 8, 0, 1};
    _units = 0;
    _players[0].Heroes[0].unit_idx = -1;
    _HEROES2[0][HERO_TYPE].Level = 0;
    // The banner's rows and the view's left edge, left of the name box at 54,72.
    const auto around_the_name_box = [] {
        const uint8_t *page = video_page_buffer[draw_page_num];
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 16; y++) pixels.insert(pixels.end(), page + y * 320, page + y * 320 + 240);
        for (int y = 17; y < 150; y++) pixels.insert(pixels.end(), page + y * 320 + 25, page + y * 320 + 54);
        return pixels;
    };
    std::vector<uint8_t> offered, naming;
    int polls = 0;
    Until([&] {
        if (++polls < 12) return false;
        offered = around_the_name_box();
        return true;
    });
    Press('a');
    Until([&] {
        if (++polls < 24) return false;
        naming = around_the_name_box();
        return true;
    });
    Press(KEY_BACKSPACE, 0);
    for (char c : std::string("Vessa")) Press(c, c);
    Press(KEY_ENTER, 0);
    EXPECT_EQ(Hire_Hero_Popup(0, HERO_TYPE, 1), 1);
    EXPECT_FALSE(Script().ran_out);
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(naming == offered) << "the pop-up is not drawn behind the name field";
    EXPECT_STREQ(_players[0].Heroes[0].name, "Vessa");
}

// The anvil's question and a warning of the items' rules are asked wherever somebody answers, with a
// window or without: the question waits for its answer and Yes destroys the item for half its cost
// in mana, the warning waits for the next key. A headless run nobody drives keeps the item and
// passes the warning by.
TEST_F(Heroes_Screen_Effects, TheAnvilsQuestionAndTheWarningsWaitWhereSomebodyAnswers)
{
    constexpr int IDLE = 3;
    for (const int16_t unattended : {0, 1}) {
        SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
        g_headless_unattended = unattended;
        memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
        snprintf(_ITEMS[0].name, sizeof _ITEMS[0].name, "Blade");
        _ITEMS[0].cost = 200;
        _players[HUMAN_PLAYER_IDX].mana_reserve = 250;
        item_cursor_item_idx = 0;
        item_cursor_source = ITEM_PLACE_VAULT;
        Script() = Poll_Script{};
        int waited = 0;
        for (int i = 0; i < IDLE; i++) Then([&] { waited++; });
        Press('y');
        Destroy_Item();
        EXPECT_EQ(waited, unattended ? 0 : IDLE) << "the anvil's question";
        EXPECT_EQ(_players[HUMAN_PLAYER_IDX].mana_reserve, unattended ? 250 : 350);
        EXPECT_EQ(_ITEMS[0].cost, unattended ? 200 : -1);
        EXPECT_EQ(item_cursor_item_idx, unattended ? 0 : -1);

        Script() = Poll_Script{};
        Platform_Keyboard_Buffer_Clear();
        waited = 0;
        for (int i = 0; i < IDLE; i++) Then([&] { waited++; });
        Press(KEY_ENTER, 0);
        Heroes_Warn("You do not have enough mana crystals to transfer this item.");
        EXPECT_EQ(waited, unattended ? 0 : IDLE) << "the warning";
        EXPECT_FALSE(Script().ran_out);
        Platform_Keyboard_Buffer_Clear();
    }
    g_headless_unattended = 0;
    item_cursor_item_idx = -1;
    item_cursor_source = -1;
}

namespace {

// A power's place on the item-making screen, as the screen lists the powers of a sword of up to 200.
struct Listed_Power {
    int16_t x, y;
};

// Four powers of four groups, then a fifth of a fifth group, which the item cannot take.
std::vector<Listed_Power> Five_Groups_Of_Powers(void)
{
    constexpr int16_t COLUMN_X[ITEM_MAKE_COLUMNS] = {10, 95, 197};
    Item_Make_Power_List list{};
    Item_Make_Build_Power_List(HUMAN_PLAYER_IDX, it_Sword, 200, &list);
    Item_Make_Choice choice{};
    Item_Make_Clear_Choice(&choice, it_Sword);
    std::vector<Listed_Power> powers;
    for (int c = 0; c < ITEM_MAKE_COLUMNS; c++) {
        int16_t y = (int16_t)(c == 2 && list.count[2] > 0 && list.column[2][0] < 0 ? 36 : 41);
        for (int i = 0; i < list.count[c] && powers.size() < 5; i++) {
            const int16_t power = list.column[c][i];
            const int16_t row = y;
            y = (int16_t)(y + (power < 0 ? 3 : 11));
            if (power < 0 || power == ITEM_POWER_CHARGES) continue;
            Item_Make_Choice trial = choice;
            const int16_t taken = Item_Make_Choose_Power(&trial, power);
            const bool wanted = powers.size() < 4 ? taken && trial.power_count == choice.power_count + 1 : !taken;
            if (!wanted) continue;
            powers.push_back({(int16_t)(COLUMN_X[c] + 5), (int16_t)(row + 4)});
            choice = trial;
        }
    }
    return powers;
}

}  // namespace

// The notice before a pool of found items, and the item-making screen's warning (a fifth power of a
// fifth group) and question (Ok with no power chosen), are put before the human wherever somebody
// answers, with a window or without, and wait for the answer: Enter closes the notice and the
// warning, No to the question goes back to the screen and Yes leaves it without an item. A headless
// run nobody drives passes them by, and the screen leaves without an item.
TEST_F(Heroes_Screen_Effects, ThePoolNoticeAndTheItemMakingBoxesWaitWhereSomebodyAnswers)
{
    constexpr const char *NOTICE = "Your heroes have found items: hand them out, or they are lost.";
    constexpr const char *WARNING = "An item can hold at most four powers.";
    constexpr const char *QUESTION = "You have chosen no powers. Stop making this item?";
    ASSERT_TRUE(Item_Make_Load_Tables());
    _players[HUMAN_PLAYER_IDX].mana_reserve = 1000;
    // Books of every realm: the powers of the books join the four groups of stat powers a sword
    // may carry up to 200.
    for (int16_t &books : _players[HUMAN_PLAYER_IDX].spellranks) books = 11;
    const std::vector<Listed_Power> five = Five_Groups_Of_Powers();
    ASSERT_EQ(five.size(), 5u);
    int asked = 0;
    // The box with the text is answered by the key once it is up.
    const auto answer = [&asked](const char *text, int key) {
        Until(
            [&asked, text] {
                if (strcmp(message_box_text, text) != 0) return false;
                asked++;
                return true;
            },
            200);
        Press(key, 0);
        Then([] { message_box_text[0] = '\0'; });
    };
    const struct Case {
        const char *what;
        std::function<void()> script;
        std::function<int16_t()> run;  // the item's cost, 0 for none
        int asked;                     // boxes asked where somebody answers
        bool made;                     // an item made where somebody answers
    } cases[] = {
        {"the pool's notice", [&] { answer(NOTICE, KEY_ENTER); },
         [] {
             Heroes_Pool_Notice();
             return (int16_t)0;
         },
         1, false},
        {"the warning of a fifth power",
         [&] {
             for (const Listed_Power &power : five) Click_At(power.x, power.y);
             answer(WARNING, KEY_ENTER);
             Press(SDLK_ESCAPE, 0);
         },
         [] { return Item_Make_Screen(HUMAN_PLAYER_IDX, 0); }, 1, true},
        {"the question of an item without powers",
         [&] {
             Press(SDLK_ESCAPE, 0);
             answer(QUESTION, 'n');
             Press(SDLK_ESCAPE, 0);
             answer(QUESTION, 'y');
         },
         [] { return Item_Make_Screen(HUMAN_PLAYER_IDX, 0); }, 2, false},
    };
    for (const Case &c : cases) {
        for (const int16_t unattended : {0, 1}) {
            SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
            SCOPED_TRACE(c.what);
            g_headless_unattended = unattended;
            Script() = Poll_Script{};
            message_box_text[0] = '\0';
            asked = 0;
            c.script();
            const int16_t cost = c.run();
            EXPECT_EQ(asked, unattended ? 0 : c.asked);
            EXPECT_EQ(cost > 0, !unattended && c.made) << cost;
            EXPECT_FALSE(Script().ran_out);
            Platform_Keyboard_Buffer_Clear();
            Platform_Set_Synthetic_Mouse_Button(0);
        }
    }
    g_headless_unattended = 0;
}
