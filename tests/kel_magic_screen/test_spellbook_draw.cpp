// The pages of the small and big book composed from the page model, and the learned spell revealed
// on its spread, on the stand-in data.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Allocate.h"
#include "Animation.h"
#include "Fonts.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Log_Capture.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Screen_Fixture.h"
#include "Video.h"
#include "magic/Spellbook_Pages.h"
#include "magic/screens/Learn_Spell_Animation.h"
#include "magic/screens/Spellbook_Draw.h"
#include "player/Magic_Power.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t NATURE_SPELL = 12;
constexpr uint8_t NATURE_DOT = 40;  // the realm symbol drawn when the book's symbol pictures are absent

class SpellbookDraw : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        // Text takes its colours from the palette's colour sets, as on a screen: without a palette
        // the printers keep whatever colours an earlier screen left in the font.
        ASSERT_NE(Load_Palette(0, -1, 0), 0);
        quit_game_flag = 0;
        g_headless_unattended = 0;
        memset(spell_data_table, 0, sizeof(Spell_Data_Record) * NUM_SPELLS);
        for (int16_t s = 1; s < NUM_SPELLS; s++) {
            snprintf(spell_data_table[s].name, sizeof spell_data_table[s].name, "Spell %d", (int)s);
            spell_data_table[s].magic_realm = (uint8_t)(s <= 200 ? (s - 1) / 40 : 5);
            spell_data_table[s].Eligibility = 1;
            spell_data_table[s].casting_cost = 50;
            spell_data_table[s].research_cost = 200;
        }
        std::memcpy(m_saved_pictures, small_spellbook_seg, sizeof m_saved_pictures);
        for (uint8_t *&picture : small_spellbook_seg) picture = nullptr;
        memset(_players[HUMAN_PLAYER_IDX].spells_list, 0, sizeof _players[HUMAN_PLAYER_IDX].spells_list);
        memset(_players[HUMAN_PLAYER_IDX].research_spells, 0, sizeof _players[HUMAN_PLAYER_IDX].research_spells);
        _players[HUMAN_PLAYER_IDX].casting_spell_idx = 0;
        // Rivals' global enchantments change casting costs; other screens' tests leave some.
        for (Player_Record &player : _players) memset(player.Globals, 0, sizeof player.Globals);
    }
    void TearDown() override
    {
        std::memcpy(small_spellbook_seg, m_saved_pictures, sizeof m_saved_pictures);
        Screen_Test::TearDown();
    }
    static void Click(void) { Click_At(160, 100); }
    static uint8_t Pixel(const uint8_t *bitmap, int x, int y)
    {
        int h = LE_U16(bitmap + PICTURE_HEIGHT);
        return bitmap[PICTURE_BITMAP_HEADER + x * h + y];
    }
    static int Count(const uint8_t *bitmap, int x1, int y1, int x2, int y2, uint8_t colour)
    {
        int n = 0;
        for (int x = x1; x <= x2; x++)
            for (int y = y1; y <= y2; y++) n += Pixel(bitmap, x, y) == colour ? 1 : 0;
        return n;
    }
    // Ink right of the first symbol on the line of slot 0: where "Instant" would stand.
    static int Ink_After_Symbol(const uint8_t *bitmap)
    {
        int n = 0;
        for (int x = 9; x < 60; x++)
            for (int y = 8; y <= 16; y++) n += Pixel(bitmap, x, y) != 0 ? 1 : 0;
        return n;
    }
    void One_Spell_Page(Spellbook_Page &page, int16_t spell)
    {
        page = {};
        page.spells[0] = spell;
        page.count = 1;
    }
    uint8_t *m_saved_pictures[10] = {};
    uint8_t m_bitmap[PICTURE_BITMAP_HEADER + 122 * 134] = {};
};

// The symbols count the turns a spell takes at the casting limit; a spell cast within one turn
// shows one symbol, and "Instant" only when both the mana and the skill left cover it.
TEST_F(SpellbookDraw, SymbolsCountTurnsAndInstantNeedsManaAndSkill)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    Spellbook_Page page;
    One_Spell_Page(page, NATURE_SPELL);
    const int16_t cost = Casting_Cost(HUMAN_PLAYER_IDX, NATURE_SPELL, 0);
    ASSERT_GT(cost, 0);
    struct Case {
        const char *name;
        int16_t limit, mana, skill;
        int symbols;
        bool instant;
    } cases[] = {
        {"cost equal to the limit", cost, 1000, 1000, 1, false},
        {"limit above the cost, mana and skill cover it", (int16_t)(cost + 1), 1000, 1000, 1, true},
        {"limit above the cost, skill short", (int16_t)(cost + 1), 1000, (int16_t)(cost - 1), 1, false},
        {"three turns", (int16_t)(cost / 3), 1000, 1000, 3, false},
        {"no limit at all", 0, 1000, 1000, 40, false},
    };
    for (const Case &c : cases) {
        g_spellbook_cast_mana_limit = c.limit;
        human.mana_reserve = c.mana;
        human.Skill_Left = c.skill;
        SmlBook_Compose(m_bitmap, &page);
        EXPECT_EQ(Count(m_bitmap, 0, 7, 121, 21, NATURE_DOT), 16 * c.symbols) << c.name;
        if (c.symbols == 1) {
            EXPECT_EQ(Ink_After_Symbol(m_bitmap) > 0, c.instant) << c.name;
        }
    }
}

// Research pages count turns at the realm's research income; none coming in gives 999. A long
// count is shown as it is (a 20,000 research at 5 a turn takes 4,000 turns), up to the field's top.
TEST_F(SpellbookDraw, TurnsRoundUpAndNoIncomeTakes999)
{
    const struct {
        int32_t cost, per_turn;
        int16_t turns;
    } cases[] = {{500, 0, 999},
                 {100, 100, 1},
                 {101, 100, 2},
                 {0, 7, 0},
                 {20000, 5, 4000},
                 {20001, 5, 4001},
                 {30000, 1, 30000},
                 {10, -5, 999},
                 {INT32_MAX, 1, INT16_MAX},
                 {INT32_MAX, INT32_MAX, 1},
                 {-40, 3, 0}};
    for (const auto &c : cases) EXPECT_EQ(Spellbook_Turns(c.cost, c.per_turn), c.turns) << c.cost << "/" << c.per_turn;
}

// A research page shows the turns as counted, however many: a 20,000 research at 5 a turn reads
// 4,000 turns, and the widest lines the 16-bit costs and incomes can give end on the page, whole
// (a line wider than the page at its usual spacing is printed closer, not cut).
TEST_F(SpellbookDraw, ResearchTurnsShowTheirCountWithinThePage)
{
    g_first_research_page = 0;
    g_spellbook_left_page = 0;
    m_spellbook_page_count = 2;
    One_Spell_Page(m_spellbook_pages[0], NATURE_SPELL);
    const int realm = spell_data_table[NATURE_SPELL].magic_realm;
    const int16_t saved_income = g_research_income_by_realm[realm];
    const struct {
        int16_t cost, income;
        int16_t turns;
    } cases[] = {{20000, 5, 4000}, {INT16_MAX, 1, INT16_MAX}, {22222, 1, 22222}};
    std::vector<uint8_t> page((size_t)PICTURE_BITMAP_HEADER + BIG_BOOK_PAGE_WIDTH * BIG_BOOK_PAGE_HEIGHT);
    for (const auto &c : cases) {
        spell_data_table[NATURE_SPELL].research_cost = c.cost;
        g_research_income_by_realm[realm] = c.income;
        EXPECT_EQ(Spellbook_Turns(c.cost, c.income), c.turns);
        char line[64];
        snprintf(line, sizeof line, "Research Cost:%d (%d turns)", (int)c.cost, (int)c.turns);
        Set_Font_Style(0, 15, 15, 15);
        const int width = Get_String_Width(line);
        BigBook_Compose(0, page.data(), 1);
        // The cost line's ink ends before the page's last column: nothing of it is cut there. A
        // line that fits is printed at its usual spacing, to its whole width.
        int last = -1;
        for (int x = 0; x < BIG_BOOK_PAGE_WIDTH; x++)
            for (int y = 59; y < 65; y++)
                if (Pixel(page.data(), x, y) != 0) last = x;
        if (width <= BIG_BOOK_PAGE_WIDTH) {
            EXPECT_GE(last, width - 3) << line;
        }
        EXPECT_LT(last, BIG_BOOK_PAGE_WIDTH - 1) << line;
    }
    g_research_income_by_realm[realm] = saved_income;
}

// The descriptions of the shown spread fill blocks 0 and 1, those of the spread turned to blocks 2
// and 3; an empty slot or a page past the book stays empty.
TEST_F(SpellbookDraw, DescriptionsFollowTheShownAndTheTargetSpread)
{
    m_spellbook_page_count = 4;
    for (int16_t p = 0; p < 4; p++) {
        m_spellbook_pages[p] = {};
        m_spellbook_pages[p].spells[0] = (int16_t)(p == 3 ? -(10 + p) : 10 + p);
        m_spellbook_pages[p].count = 1;
    }
    g_spellbook_left_page = 0;
    BigBook_Load_Spell_Descriptions(2);
    for (int block = 0; block < 4; block++) {
        std::string text = g_spellbook_descriptions[block * 4];
        EXPECT_NE(text.find(": a stand-in"), std::string::npos) << "block " << block << ": " << text;
        EXPECT_EQ(g_spellbook_descriptions[block * 4 + 1][0], '\0') << "block " << block;
    }
    EXPECT_STRNE(g_spellbook_descriptions[0], g_spellbook_descriptions[4]);
    BigBook_Load_Spell_Descriptions(4);
    EXPECT_EQ(g_spellbook_descriptions[8][0], '\0') << "no pages beyond the book";
    EXPECT_NE(g_spellbook_descriptions[0][0], '\0');
}

// What the big book writes on its pages stays on them: right of the right page, where the book's
// cover shows, the drawing of every spread of the spells leaves the book's picture as it was.
TEST_F(SpellbookDraw, BigBookPagesHoldTheirText)
{
    Mark_Block(_screen_seg);
    uint8_t *book = LBX_Reload_Next_Picture("SCROLL", 6, _screen_seg);
    ASSERT_NE(book, nullptr);
    Set_Page_Off();
    FLIC_Draw(0, 0, book);
    Copy_Off_To_Back();
    const std::vector<uint8_t> picture(current_video_page, current_video_page + 320 * 200);
    // The right page's last column: the page's colour, met going left from the right edge.
    const uint8_t page_colour = picture[100 * 320 + 240];
    int right = 319;
    while (right > 240 && picture[100 * 320 + right] != page_colour) right--;
    g_first_research_page = 0;
    g_spellbook_mode = 0;
    m_spellbook_page_count = 2;
    int changed = 0;
    for (int16_t first = 1; first + 8 <= NUM_SPELLS; first = (int16_t)(first + 8)) {
        for (int16_t p = 0; p < 2; p++) {
            m_spellbook_pages[p] = {};
            for (int16_t j = 0; j < 4; j++) m_spellbook_pages[p].spells[j] = (int16_t)(first + 4 * p + j);
            m_spellbook_pages[p].count = 4;
        }
        g_spellbook_left_page = 0;
        BigBook_Load_Spell_Descriptions(0);
        BigBook_Draw();
        for (int y = 0; y < 180; y++)
            for (int x = right + 1; x < 320; x++) changed += current_video_page[y * 320 + x] != picture[y * 320 + x];
    }
    Release_Block(_screen_seg);
    EXPECT_EQ(changed, 0) << "drawn right of the right page, which ends at " << right;
}

// The apprentice's page turns, forward and back, each give back all they took of the screen's
// memory, corners included: browsing the book many times never runs it out.
TEST_F(SpellbookDraw, ApprenticePageTurnsGiveBackTheScreensMemory)
{
    g_first_research_page = 4;
    g_spellbook_mode = 2;
    m_spellbook_page_count = 6;
    for (int16_t p = 0; p < 6; p++) One_Spell_Page(m_spellbook_pages[p], NATURE_SPELL);
    // The screen's start: the book's picture first in the block, as the apprentice loads it.
    ASSERT_NE(LBX_Reload_Picture("SCROLL", 6, _screen_seg), nullptr);
    const uint16_t free_before = Get_Free_Blocks(_screen_seg);
    const struct {
        int16_t direction, left;
    } turns[] = {{0, 4}, {0, 2}, {1, 0}, {1, 2}, {0, 4}, {0, 2}};
    for (const auto &turn : turns) {
        g_spellbook_left_page = turn.left;
        BigBook_PageTurn(turn.direction);
        EXPECT_EQ(Get_Free_Blocks(_screen_seg), free_before) << "after the turn from " << turn.left;
    }
    g_spellbook_mode = 0;
}

// A spell's description on a big-book page prints its lines one font height apart: a line of I's
// shows its top bar in the page's first column once per line.
TEST_F(SpellbookDraw, BigBookDescriptionLinesStandOneFontHeightApart)
{
    g_first_research_page = 2;
    g_spellbook_left_page = 0;
    m_spellbook_page_count = 4;
    One_Spell_Page(m_spellbook_pages[0], NATURE_SPELL);
    std::string text;
    while (text.size() + 2 < (size_t)SPELLBOOK_DESCRIPTION_SIZE) text += "I ";
    std::memcpy(g_spellbook_descriptions[0], text.c_str(), text.size() + 1);
    std::vector<uint8_t> page((size_t)PICTURE_BITMAP_HEADER + BIG_BOOK_PAGE_WIDTH * BIG_BOOK_PAGE_HEIGHT);
    BigBook_Compose(0, page.data(), 1);
    std::vector<int> tops;
    for (int y = 65; y < 100; y++)
        if (Pixel(page.data(), 0, y) != 0 && Pixel(page.data(), 0, y + 1) == 0 && Pixel(page.data(), 0, y - 1) == 0 &&
            (tops.empty() || y - tops.back() > 4))
            tops.push_back(y);
    ASSERT_GE(tops.size(), 3u) << "fewer description lines than the text fills";
    EXPECT_EQ(tops[0], 65);
    for (size_t i = 1; i < tops.size(); i++) EXPECT_EQ(tops[i] - tops[i - 1], 6) << "line " << i;
}

class LearnSpell : public SpellbookDraw {};

// A learned spell on an odd page is revealed on the right page of the spread before it; a learned
// research spell then turns the book to the research spread.
TEST_F(LearnSpell, OnAnOddPageOpensTheSpreadBeforeIt)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    for (int16_t s = 1; s <= 6; s++) human.spells_list[s - 1] = SS_KNOWN;  // pages 0 and 1 of Nature
    human.research_spells[0] = 20;
    human.spells_list[20 - 1] = 3;
    Set_Game_Settings_Word(15, 1);
    Click();  // ends the laboratory
    Click();  // ends the reveal
    Log_Capture log;
    Learn_Spell_Scene(6, 1);
    std::string text = log.Finish();
    EXPECT_NE(text.find("[RESEARCH] reveal spell=6 page=1 left=0 slot=1"), std::string::npos) << text;
    EXPECT_EQ(g_spellbook_left_page, g_first_research_page);
    EXPECT_EQ(g_spellbook_mode, 1);
}

TEST_F(LearnSpell, WithoutAnimationsAnnouncesTheSpell)
{
    _players[HUMAN_PLAYER_IDX].spells_list[5 - 1] = SS_KNOWN;
    Set_Game_Settings_Word(15, 0);
    // Nobody reads the notice: it ends by itself.
    wait_for_input_unattended_frames = 3;
    Log_Capture log;
    Learn_Spell_Scene(5, 0);
    std::string text = log.Finish();
    wait_for_input_unattended_frames = 0;
    EXPECT_NE(text.find("[BOX] Notify2: You have mastered the spell of Spell 5"), std::string::npos) << text;
}

}  // namespace
