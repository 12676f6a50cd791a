/*
 * Draws the wizard's spellbook in its small overland and combat forms and its big form, both at
 * rest and while a page turns. Each page is first composed into an off-screen bitmap held in
 * _screen_seg, then drawn at its place; a turning page is also scaled and sheared in that bitmap
 * before it is drawn. The pages come from m_spellbook_pages, and g_spellbook_left_page picks the
 * spread; the turn functions read that index but do not change it. Big pages take their spell
 * texts from g_spellbook_descriptions, so BigBook_Load_Spell_Descriptions has to run before they
 * are composed.
 */
#include "magic/screens/Spellbook_Draw.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Fields.h"
#include "File_Animation.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "Paragraph.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "Video.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Tables.h"
#include "magic/screens/Spellbook_Screen.h"
#include "player/Magic_Power.h"
#include "shell/Graphics_Cache.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Type_Record.h"

// Four rows belong to each description block, so slot 1 of block 2 is row 2 * 4 + 1 = 9. The
// loader and Description() must keep using the same layout.
char g_spellbook_descriptions[SPELLBOOK_DESCRIPTIONS][SPELLBOOK_DESCRIPTION_SIZE];
// Runs from 0 to 7 and wraps, moving on by one with each BigBook_Draw.
int16_t g_spellbook_anim_stage = 0;

namespace {

constexpr int16_t SMALL_PAGE_WIDTH = 122;
constexpr int16_t SMALL_PAGE_HEIGHT = 134;
constexpr int16_t SMALL_LINE_HEIGHT = 22;
constexpr int16_t TURNING_WIDTH = 122;
constexpr int16_t TURNING_HEIGHT = 175;
constexpr int MAX_SYMBOLS = 40;
// Block sizes are in paragraphs of 16 bytes: 1050 gives 16800 bytes, enough for the 122 * 134 =
// 16348 pixels of a small page and its header. Raise these together with the page sizes.
constexpr uint16_t SMALL_BITMAP_PARAGRAPHS = 1050;
constexpr uint16_t TURN_BITMAP_PARAGRAPHS = 1400;
constexpr uint16_t BIG_BITMAP_PARAGRAPHS = 1800;
constexpr int BOOK_PICTURE = 0;
constexpr int LEFT_CORNER = 1;
constexpr int RIGHT_CORNER = 2;
// Six realm pictures, for realms 0 to 5, take indexes 3 to 8, which is why the blank page follows
// at 9.
constexpr int FIRST_SYMBOL = 3;
constexpr int BLANK_PAGE = 9;

// A page curls over four frames: each frame shifts column runs of the scaled page vertically
// (x0, y0)-(x1, y1) and is drawn at a place of its own.
struct Shear {
    // The columns x0 to x1 are shifted by an amount that goes from y0 at the first to y1 at the
    // last; a negative shift moves them up.
    int16_t x0, y0, x1, y1;
};
// The column runs are measured on the page after scaling. A small page of 122 columns at 85
// percent is about 103 wide, and the runs of its first frame end at column 101, so a changed scale
// needs new runs.
struct Curl_Frame {
    Shear segments[8];
    // How many of the eight segments are in use; the rest are zero and must not be applied.
    int count;
    int16_t x, y;
};

const Curl_Frame SMALL_CURL[4] = {
    {{{0, 0, 3, -4},
      {4, -5, 9, -10},
      {10, -11, 21, -16},
      {22, -16, 32, -19},
      {33, -19, 40, -19},
      {41, -18, 62, -13},
      {63, -12, 101, 5}},
     7,
     164,
     -18},
    {{{0, 0, 5, -8},
      {6, -11, 16, -21},
      {17, -22, 26, -27},
      {27, -27, 38, -29},
      {39, -29, 49, -27},
      {50, -26, 61, -21},
      {62, -20, 70, -12}},
     7,
     164,
     -20},
    {{{0, -16, 9, -25},
      {10, -25, 17, -29},
      {18, -29, 29, -32},
      {30, -33, 40, -30},
      {41, -29, 52, -25},
      {53, -24, 63, -14},
      {64, -12, 70, 0}},
     7,
     87,
     -18},
    {{{0, 0, 31, -16},
      {32, -16, 47, -22},
      {48, -22, 68, -27},
      {69, -27, 82, -23},
      {83, -23, 92, -18},
      {93, -18, 101, -10}},
     6,
     51,
     -12},
};
// Percentages for the four steps of a turn. The list reads the same in both directions, so a
// backward turn can index it by step while it takes its curl frames in reverse.
const int16_t SMALL_SCALE[4] = {85, 55, 55, 85};

const Curl_Frame BIG_CURL[4] = {
    {{{0, 0, 4, -6},
      {5, -7, 12, -12},
      {13, -13, 29, -19},
      {30, -19, 41, -19},
      {42, -19, 67, -14},
      {68, -13, 84, -7},
      {85, -6, 115, 8}},
     7,
     165,
     -24},
    {{{0, -4, 5, -9},
      {6, -10, 14, -18},
      {15, -19, 32, -26},
      {33, -26, 42, -28},
      {43, -28, 56, -25},
      {57, -25, 69, -18},
      {70, -18, 76, -12}},
     7,
     165,
     -26},
    {{{0, -20, 6, -25},
      {7, -25, 16, -30},
      {17, -30, 24, -32},
      {25, -32, 32, -33},
      {33, -33, 47, -29},
      {48, -29, 61, -21},
      {62, -20, 70, -12},
      {71, -11, 75, 0}},
     8,
     80,
     -20},
    {{{0, 0, 36, -18},
      {37, -18, 64, -26},
      {65, -26, 73, -27},
      {74, -27, 84, -26},
      {85, -25, 92, -23},
      {93, -22, 102, -18},
      {103, -17, 115, -6}},
     7,
     39,
     -22},
};
const int16_t BIG_SCALE[4] = {90, 60, 60, 90};

// Archive pictures are drawn into this bitmap before they are copied into a page.
constexpr int SCRATCH_PIXELS = 160 * 200;
// One buffer shared by Add_Picture and Symbols, so its content lasts only until the next picture
// is drawn into it.
uint8_t m_scratch[PICTURE_BITMAP_HEADER + SCRATCH_PIXELS];

// The five colours of a font's set, the first and then four of one colour.
void Colours(int16_t style, uint8_t first, uint8_t rest)
{
    uint8_t colours[16];
    std::memset(colours, rest, sizeof colours);
    colours[0] = first;
    Set_Font_Colors_15(style, colours);
    // The style is set after the colours. Setting it also resets the line feed, so a caller that
    // needs its own line feed must set that after this call.
    Set_Font_Style(style, 15, 15, 15);
}

// Takes n colours from list and repeats the last one through the remaining entries. n must be from
// 1 to 16, as list[n - 1] is read and n bytes go into a 16-byte array.
void Colours_List(int16_t style, const uint8_t *list, int n)
{
    uint8_t colours[16];
    std::memset(colours, list[n - 1], sizeof colours);
    std::memcpy(colours, list, (size_t)n);
    Set_Font_Colors_15(style, colours);
    Set_Font_Style(style, 15, 15, 15);
}

int16_t Abs16(int16_t v) { return (int16_t)(v < 0 ? -v : v); }

// Index 0 counts as no spell. Code that indexes spell_data_table relies on this check, which also
// covers a table that is not loaded yet.
bool Spell_Exists(int16_t spell) { return spell_data_table != nullptr && spell > 0 && spell < NUM_SPELLS; }

// Returns null for an index off either end of the book, so the drawing code can ask for pages such
// as left - 2 or left + 3 without checking first.
const Spellbook_Page *Page_At(int16_t page_idx)
{
    if (page_idx < 0 || page_idx >= m_spellbook_page_count || page_idx >= SPELLBOOK_PAGES_MAX) return nullptr;
    return &m_spellbook_pages[page_idx];
}

// The section of a page's first spell; 0 for an empty page.
int Page_Section(int16_t page_idx)
{
    const Spellbook_Page *page = Page_At(page_idx);
    if (page == nullptr || page->count == 0) return -1;
    // Entries may be negative, which marks a spell not yet known; the sign is dropped before the
    // table is read.
    int16_t spell = Abs16(page->spells[0]);
    return Spell_Exists(spell) ? spell_data_table[spell].spell_book_category : -1;
}

// A page begins a new section when it is the first or its first spell's section differs from that
// of the page before.
bool Section_Starts(int16_t page_idx) { return page_idx <= 0 || Page_Section(page_idx) != Page_Section(page_idx - 1); }

uint8_t *Small_Picture(int k) { return small_spellbook_seg[k]; }

// Draws an archive picture into bitmap at (x, y); a picture too large for the scratch bitmap is left out.
void Add_Picture(uint8_t *picture, int16_t x, int16_t y, uint8_t *bitmap)
{
    // The size is tested before drawing because Draw_Picture_To_Bitmap writes into the fixed
    // scratch buffer.
    if (!Picture_Fits(picture, PICTURE_BITMAP_HEADER + SCRATCH_PIXELS)) return;
    Draw_Picture_To_Bitmap(picture, m_scratch);
    Clipped_Copy_Bitmap(x, y, bitmap, m_scratch);
}

// Realm symbols in a row from x 1, 6 pixels apart: the first 20 on the row at y, the rest 6 lower.
void Symbols(uint8_t *bitmap, int16_t spell, int16_t count, int16_t y)
{
    int realm = Spell_Exists(spell) ? spell_data_table[spell].magic_realm : 0;
    // A realm outside 0 to 5 falls back to 0, which keeps the picture index within the six
    // symbols.
    if (realm < 0 || realm > 5) realm = 0;
    uint8_t *picture = Small_Picture(FIRST_SYMBOL + realm);
    // Without a usable symbol picture, plain 4 by 4 squares coloured by realm stand in for it, so
    // the count can still be read.
    if (!Picture_Fits(picture, PICTURE_BITMAP_HEADER + SCRATCH_PIXELS)) {
        for (int16_t k = 0; k < count && k < MAX_SYMBOLS; k++) {
            int16_t sx = (int16_t)(1 + 6 * (k % 20));
            int16_t sy = (int16_t)(y + 7 + 6 * (k / 20));
            uint8_t dot[PICTURE_BITMAP_HEADER + 16];
            Create_Blank_Picture(4, 4, dot, (uint8_t)(40 + 4 * realm));
            Clipped_Copy_Bitmap(sx, sy, bitmap, dot);
        }
        return;
    }
    // Drawn into the scratch bitmap once and then copied for each symbol; nothing in the loop may
    // overwrite m_scratch.
    Draw_Picture_To_Bitmap(picture, m_scratch);
    for (int16_t k = 0; k < count && k < MAX_SYMBOLS; k++) {
        // Symbol 25, for example, lands at x 1 + 6 * 5 = 31 on the second row, y + 13.
        Clipped_Copy_Bitmap((int16_t)(1 + 6 * (k % 20)), (int16_t)(y + 7 + 6 * (k / 20)), bitmap, m_scratch);
    }
}

void Start_Small_Page(uint8_t *bitmap)
{
    Create_Blank_Picture(SMALL_PAGE_WIDTH, SMALL_PAGE_HEIGHT, bitmap, 0);
    Add_Picture(Small_Picture(BLANK_PAGE), 0, 0, bitmap);
}

// A name and cost line of one slot; greyed draws every colour 26.
void Slot_Texts(uint8_t *bitmap, int16_t spell, int16_t y, const char *cost, bool highlight, bool greyed,
                int16_t cost_right)
{
    // Grey wins over highlight. The caller must have checked the spell with Spell_Exists, since
    // its name is read straight from the table.
    if (greyed) {
        Colours(1, 26, 26);
    } else if (highlight) {
        Colours(1, SPELLBOOK_HIGHLIGHT, SPELLBOOK_HIGHLIGHT);
    } else {
        Colours(1, 184, 187);
    }
    Print_To_Bitmap(0, y, spell_data_table[spell].name, bitmap);
    Print_Right_To_Bitmap(cost_right, y, cost, bitmap);
}

// The most a caster can still spend in this combat. Casters from COMBAT_CASTER_WIZARD upwards are
// wizards, with the player number added to that base; lower values index battle_units. An invalid
// caster gets 0, which leaves nothing affordable.
int16_t Combat_Limit(int16_t caster)
{
    if (caster >= COMBAT_CASTER_WIZARD) {
        int16_t player = (int16_t)(caster - COMBAT_CASTER_WIZARD);
        if (player < 0 || player >= NUM_PLAYERS) return 0;
        const Player_Record &rec = _players[player];
        int16_t multiplier = Combat_Casting_Cost_Multiplier(player);
        // The multiplier is in tenths: a reserve of 120 at multiplier 15 pays for 80 points of
        // cost. The product is taken in 32 bits because ten times the reserve may not fit in 16.
        int32_t mana = multiplier > 0 ? (int32_t)rec.mana_reserve * 10 / multiplier : 0;
        // Skill and affordable mana both bind, so the smaller is returned, with the mana held to
        // the 16-bit range before it is narrowed.
        return (int16_t)(rec.Cmbt_Skill_Left < mana ? rec.Cmbt_Skill_Left : (mana > 32767 ? 32767 : mana));
    }
    if (caster < 0 || caster >= MAX_BATTLE_UNITS || battle_units == nullptr) return 0;
    return battle_units[caster].Mana_Left;
}

// True for a summoning in a sea battle whose unit neither flies nor is noncorporeal. The unit type
// is the spell's first parameter word, and one outside the unit table counts as failing, so the
// table is not read with it.
bool Summon_Fails_At_Sea(int16_t spell)
{
    if (_combat_structure != SEA_BATTLE || spell_data_table[spell].type != st_Summoning) return false;
    int type = spell_data_table[spell].Param_Words[0];
    if (type < 0 || type >= NUM_UNIT_TYPES) return true;
    const Unit_Type_Record &unit = _unit_type_table[type];
    return (unit.Move_Flags & MV_FLYING) == 0 && (unit.Abilities & UA_NONCORPOREAL) == 0;
}

// Curl frames are placed at negative y, such as -18, so the picture has to go through the windowed
// draw. The window is reset first so that one set by earlier drawing does not cut the page.
void Draw_Clipped(int16_t x, int16_t y, uint8_t *bitmap)
{
    Reset_Window();
    Draw_Picture_Windowed(x, y, bitmap);
}

void Title(int16_t x, int16_t y, const char *title)
{
    if (title == nullptr || title[0] == '\0') return;
    static const uint8_t colours[5] = {53, 46, 46, 46, 46};
    Colours_List(4, colours, 5);
    Print_Centered(x, y, title);
}

// One small page, overland or combat, composed into bitmap.
void Compose_Small(uint8_t *bitmap, const Spellbook_Page *page, bool combat, int16_t caster)
{
    // A null page yields an empty bitmap instead of leaving the last composed page in it, as
    // callers reuse one bitmap for several pages.
    if (page == nullptr) {
        Create_Blank_Picture(SMALL_PAGE_WIDTH, SMALL_PAGE_HEIGHT, bitmap, 0);
        return;
    }
    if (combat) {
        Combat_Spellbook_Compose(bitmap, caster, page);
    } else {
        SmlBook_Compose(bitmap, page);
    }
}

// Puts a small page on a taller canvas. The 48 empty rows above it hold the title, printed at row
// 30, and give the curl room to shift columns upwards.
uint8_t *Turning_Picture(uint8_t *turning, const uint8_t *page_bitmap)
{
    Create_Blank_Picture(TURNING_WIDTH, TURNING_HEIGHT, turning, 0);
    Clipped_Copy_Bitmap(0, 48, turning, page_bitmap);
    return turning;
}

// Shears the bitmap in place, so it must be composed afresh for each frame. It must be scaled
// beforehand, because the segments count scaled columns. The runs of a frame do not overlap, so no
// column is shifted twice.
void Curl(uint8_t *turning, const Curl_Frame &frame)
{
    for (int s = 0; s < frame.count; s++) {
        const Shear &seg = frame.segments[s];
        Shear_Bitmap_Y(seg.x0, seg.y0, seg.x1, seg.y1, turning);
    }
    Draw_Clipped(frame.x, frame.y, turning);
}

// out must hold SPELLBOOK_DESCRIPTION_SIZE bytes. A block or slot outside the table gives an empty
// string, which BigBook_Compose takes as no text to print.
void Description(int16_t block, int16_t slot, char *out)
{
    out[0] = '\0';
    if (block < 0 || block > 3 || slot < 0 || slot >= BIG_BOOK_PER_PAGE) return;
    std::memcpy(out, g_spellbook_descriptions[block * 4 + slot], SPELLBOOK_DESCRIPTION_SIZE);
    out[SPELLBOOK_DESCRIPTION_SIZE - 1] = '\0';
}

// The description block of a page: 0 and 1 for the shown spread, 2 and 3 for the spread turned to.
int16_t Description_Block(int16_t page_idx)
{
    int16_t d = (int16_t)(page_idx - g_spellbook_left_page);
    switch (d) {
    case 0: return 0;
    case 1: return 1;
    case -2: return 2;
    case -1: return 3;
    // Covers the next spread and the jump to research alike: with left page 6, pages 8 and 20 give
    // block 2, and pages 9 and 21 give block 3. This works because the target's left page is an
    // even distance from the shown one.
    default: return (int16_t)(d >= 2 ? ((d % 2) == 0 ? 2 : 3) : 0);
    }
}

// The pictures are loaded into _screen_seg on each call and are freed by the caller's
// Release_Block, so call this between Mark_Block and Release_Block.
void Big_Corners(int16_t left_page)
{
    if (g_spellbook_mode <= 1) return;
    uint8_t *left = LBX_Reload_Next_Picture("SCROLL", 7, _screen_seg);
    uint8_t *right = LBX_Reload_Next_Picture("SCROLL", 8, _screen_seg);
    if (left != nullptr && left_page != 0) FLIC_Draw(15, 9, left);
    // With 8 pages the last spread starts at 6, which is not below 8 - 2, so no forward corner
    // appears there.
    if (right != nullptr && left_page < m_spellbook_page_count - 2) FLIC_Draw(289, 9, right);
}

// left_layout is 1 for a page on the left side and 0 for one on the right; it moves the title's
// centre. An index with no page draws nothing and leaves the book's background showing.
void Draw_Big_Page(int16_t page_idx, int16_t x, int16_t left_layout, uint8_t *bitmap)
{
    if (Page_At(page_idx) == nullptr) return;
    BigBook_Compose(page_idx, bitmap, left_layout);
    Draw_Clipped(x, BIG_BOOK_PAGE_Y, bitmap);
}

}  // namespace

// The number of turns to pay cost at per_turn a turn: 25 at 10 gives 3.
int16_t Spellbook_Turns(int32_t cost, int32_t per_turn)
{
    // Tested before the cost, so with no income even a zero cost shows 999. It also guards the
    // division below.
    if (per_turn <= 0) return 999;
    if (cost <= 0) return 0;
    // Rounded up without the sum that could pass 32 bits; a count past the 16-bit field stops at its top.
    const int32_t turns = cost / per_turn + (cost % per_turn != 0 ? 1 : 0);
    return (int16_t)(turns > INT16_MAX ? INT16_MAX : turns);
}

// Overland version of the small page. Each spell gets a strip 22 rows high with its name and cost
// on top and, from 7 rows down, realm symbols standing for the casting turns.
void SmlBook_Compose(uint8_t *bitmap, const Spellbook_Page *page)
{
    if (bitmap == nullptr || page == nullptr || spell_data_table == nullptr) return;
    Start_Small_Page(bitmap);
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    Set_Font_LF(0);
    for (int16_t p = 0; p < SPELLBOOK_PAGE_SPELLS; p++) {
        int16_t y = (int16_t)(SMALL_LINE_HEIGHT * p);
        int16_t spell = Abs16(page->spells[p]);
        if (p >= page->count || !Spell_Exists(spell)) {
            // An unused slot is cleared so that the printed background of the blank page does not
            // show there.
            Clear_Bitmap_Region(0, y, 121, (int16_t)(y + 17), bitmap);
            continue;
        }
        bool casting = spell == human.casting_spell_idx;
        // The spell being cast shows what is still to be paid, not its full cost.
        int16_t cost = casting ? human.casting_cost_remaining : Casting_Cost(HUMAN_PLAYER_IDX, spell, 0);
        int16_t limit = g_spellbook_cast_mana_limit;
        // Rounds down, unlike Spellbook_Turns: cost 50 at limit 20 gives 2 symbols, and a cost
        // below the limit gives 0, which leads to the instant case below. With no mana to spend
        // the count is the maximum of 40.
        int16_t turns = limit <= 0 ? (int16_t)MAX_SYMBOLS : (int16_t)(cost / limit);
        if (turns > MAX_SYMBOLS) turns = MAX_SYMBOLS;
        if (turns >= 1) {
            // Clears just the strip the symbols will cover: 3 symbols clear x 0 to 18, and more
            // than 20 clear the full width for two rows.
            Clear_Bitmap_Region(0, (int16_t)(y + 7), (int16_t)(turns > 20 ? 121 : 6 * turns), (int16_t)(y + 17),
                                bitmap);
            Symbols(bitmap, spell, turns, y);
        } else {
            Symbols(bitmap, spell, 1, y);
            // One turn's casting needs both mana and skill, so the smaller of the two is compared
            // with the cost before the word is printed beside the single symbol.
            int16_t can = human.mana_reserve < human.Skill_Left ? human.mana_reserve : human.Skill_Left;
            if (can >= cost) {
                Colours(1, 184, 187);
                Print_To_Bitmap(9, (int16_t)(y + 7),
                                spell_data_table[spell].type == st_Item_Creation ? "Special" : "Instant", bitmap);
            }
        }
        char text[16];
        // An item's cost depends on what will be made, so a zero cost here is shown as unknown.
        if (cost == 0 && spell_data_table[spell].type == st_Item_Creation) {
            snprintf(text, sizeof text, "? MP");
        } else {
            snprintf(text, sizeof text, "%d MP", cost < 0 ? 0 : (int)cost);
        }
        Slot_Texts(bitmap, spell, y, text, casting, false, 121);
    }
}

// Combat version of the small page. The symbols count how many times the caster could cast the
// spell now, and a spell that cannot be cast is greyed.
void Combat_Spellbook_Compose(uint8_t *bitmap, int16_t caster, const Spellbook_Page *page)
{
    if (bitmap == nullptr || page == nullptr || spell_data_table == nullptr) return;
    Start_Small_Page(bitmap);
    bool wizard = caster >= COMBAT_CASTER_WIZARD;
    int16_t player = (int16_t)(caster - COMBAT_CASTER_WIZARD);
    // Stays null for wizards and for an invalid index. The item charges are read only where
    // item_spell is set, and that happens only with a valid unit.
    const Battle_Unit_Record *unit = !wizard && caster >= 0 && caster < MAX_BATTLE_UNITS && battle_units != nullptr
                                         ? &battle_units[caster]
                                         : nullptr;
    int16_t limit = Combat_Limit(caster);
    int16_t item_spell = 0;
    if (unit != nullptr && unit->Item_Charges > 0) {
        int16_t item = Battle_Unit_Hero_Item(unit->unit_idx, 0);
        item_spell = item >= 0 && _ITEMS != nullptr ? _ITEMS[item].Spell : 0;
    }
    bool defending_city = _combat_environ == cenv_City && _combat_defender_player == HUMAN_PLAYER_IDX;
    for (int16_t p = 0; p < SPELLBOOK_PAGE_SPELLS; p++) {
        int16_t y = (int16_t)(SMALL_LINE_HEIGHT * p);
        int16_t spell = Abs16(page->spells[p]);
        if (p >= page->count || !Spell_Exists(spell)) {
            Clear_Bitmap_Region(0, y, 121, (int16_t)(y + 17), bitmap);
            continue;
        }
        // Wizards pay a cost worked out for the player, while a unit pays the plain cost from the
        // spell table.
        int16_t cost = wizard ? Casting_Cost(player, spell, 1) : spell_data_table[spell].casting_cost;
        // A limit of 50 and a cost of 15 give 3 castings. Testing cost > 0 first keeps a zero cost
        // out of the division.
        int16_t castings = cost > 0 && limit >= cost ? (int16_t)(limit / cost) : 0;
        char text[16];
        snprintf(text, sizeof text, "%d MP", cost < 0 ? 0 : (int)cost);
        // The spell stored in the hero's item is paid with charges, so they replace the count
        // worked out from mana.
        if (item_spell != 0 && spell == item_spell) {
            castings = unit->Item_Charges;
            snprintf(text, sizeof text, "Item");
        }
        const uint8_t type = spell_data_table[spell].type;
        // City enchantments and Wall of Stone need a city that the human player is defending;
        // Cracks Call and summoned units that can neither fly nor pass as noncorporeal are ruled
        // out at sea.
        if (((type == st_City_Enchantment || spell == spl_Wall_Of_Stone) && !defending_city) ||
            Summon_Fails_At_Sea(spell) || (spell == spl_Cracks_Call && _combat_structure == SEA_BATTLE)) {
            castings = 0;
        }
        // A zero cost gives no count to divide out, so it is shown as a question mark with the
        // full 40 symbols.
        if (cost == 0) {
            castings = MAX_SYMBOLS;
            snprintf(text, sizeof text, "?");
        }
        if (castings > MAX_SYMBOLS) castings = MAX_SYMBOLS;
        if (castings > 0) {
            Clear_Bitmap_Region(0, (int16_t)(y + 7), (int16_t)(castings > 20 ? 121 : 6 * castings), (int16_t)(y + 17),
                                bitmap);
            Symbols(bitmap, spell, castings, y);
        }
        Slot_Texts(bitmap, spell, y, text, false, castings == 0, 120);
    }
}

void SmlBook_Draw(int16_t x, int16_t y)
{
    // The mark and the release at the end bracket the temporary bitmap, so each draw returns its
    // memory to _screen_seg. An early return between them would skip the release.
    Mark_Block(_screen_seg);
    uint8_t *page_bitmap = Allocate_Next_Block(_screen_seg, SMALL_BITMAP_PARAGRAPHS);
    Cycle_Palette_Color(SPELLBOOK_HIGHLIGHT, 41, 33, 29, 48, 43, 43, 3);
    if (Small_Picture(BOOK_PICTURE) != nullptr) FLIC_Draw(x, y, Small_Picture(BOOK_PICTURE));
    if (g_spellbook_mode == 1) {
        if (g_spellbook_left_page != 0 && Small_Picture(LEFT_CORNER) != nullptr)
            FLIC_Draw((int16_t)(x + 13), (int16_t)(y + 4), Small_Picture(LEFT_CORNER));
        if (g_spellbook_left_page < m_spellbook_page_count - 2 && Small_Picture(RIGHT_CORNER) != nullptr)
            FLIC_Draw((int16_t)(x + 258), (int16_t)(y + 4), Small_Picture(RIGHT_CORNER));
    }
    for (int16_t side = 0; side < 2; side++) {
        int16_t page_idx = (int16_t)(g_spellbook_left_page + side);
        const Spellbook_Page *page = Page_At(page_idx);
        if (page == nullptr) continue;
        // Both sides share one bitmap, so each page must be drawn before the next is composed.
        Compose_Small(page_bitmap, page, false, 0);
        Draw_Clipped((int16_t)(x + (side == 0 ? 16 : 148)), (int16_t)(y + 21), page_bitmap);
        Title((int16_t)(x + (side == 0 ? 70 : 208)), (int16_t)(y + 6), page->title);
    }
    Release_Block(_screen_seg);
}

// Like SmlBook_Draw but without corners or highlight cycling, since combat pages draw no slot
// highlighted.
void Combat_Spellbook_Draw(int16_t x, int16_t y, int16_t caster)
{
    Mark_Block(_screen_seg);
    uint8_t *page_bitmap = Allocate_Next_Block(_screen_seg, SMALL_BITMAP_PARAGRAPHS);
    if (Small_Picture(BOOK_PICTURE) != nullptr) FLIC_Draw(x, y, Small_Picture(BOOK_PICTURE));
    for (int16_t side = 0; side < 2; side++) {
        const Spellbook_Page *page = Page_At((int16_t)(g_spellbook_left_page + side));
        if (page == nullptr) continue;
        Combat_Spellbook_Compose(page_bitmap, caster, page);
        Draw_Clipped((int16_t)(x + (side == 0 ? 16 : 148)), (int16_t)(y + 21), page_bitmap);
        Title((int16_t)(x + (side == 0 ? 70 : 208)), (int16_t)(y + 6), page->title);
    }
    Release_Block(_screen_seg);
}

// Plays the turn in four frames. Moving forward from left page 4, pages 4 and 7 lie flat while the
// turning leaf shows page 5 for two frames and then its back, page 6. Moving backward, pages 2 and
// 5 lie flat and the leaf shows 4, then 3. The caller has to change g_spellbook_left_page itself.
void SmlBook_PageTurn(int16_t forward, int16_t combat, int16_t caster)
{
    // The combat book's screen has its draw registered when the page turns; it is registered again.
    if (combat) Save_Auto_Function();
    Mark_Block(_screen_seg);
    uint8_t *page_bitmap = Allocate_Next_Block(_screen_seg, TURN_BITMAP_PARAGRAPHS);
    uint8_t *turning = Allocate_Next_Block(_screen_seg, TURN_BITMAP_PARAGRAPHS);
    Open_File_Animation("BOOK", 0);
    if (!combat) Cycle_Palette_Color(SPELLBOOK_HIGHLIGHT, 39, 31, 25, 50, 46, 47, 3);
    const int16_t left = g_spellbook_left_page;
    const bool in_casting = g_spellbook_mode == 1;
    for (int16_t pos = 0; pos < 4; pos++) {
        // Mark_Time and the Release_Time at the end of the loop pace the frames, so time spent
        // composing counts towards a frame's wait.
        Mark_Time();
        Set_Page_Off();
        Copy_Back_To_Off();
        int16_t under_left = (int16_t)(forward ? left : left - 2);
        if (in_casting && under_left != 0 && Small_Picture(LEFT_CORNER) != nullptr)
            FLIC_Draw((int16_t)(SMALL_BOOK_X + 13), (int16_t)(SMALL_BOOK_Y + 4), Small_Picture(LEFT_CORNER));
        if (const Spellbook_Page *page = Page_At(under_left)) {
            Compose_Small(page_bitmap, page, combat != 0, caster);
            Draw_Clipped(32, 31, page_bitmap);
            Title(86, 16, page->title);
        }
        int16_t under_right = (int16_t)(forward ? left + 3 : left + 1);
        if (in_casting && under_right < m_spellbook_page_count && Small_Picture(RIGHT_CORNER) != nullptr)
            FLIC_Draw((int16_t)(SMALL_BOOK_X + 258), (int16_t)(SMALL_BOOK_Y + 4), Small_Picture(RIGHT_CORNER));
        if (const Spellbook_Page *page = Page_At(under_right)) {
            Compose_Small(page_bitmap, page, combat != 0, caster);
            Draw_Clipped(164, 31, page_bitmap);
            if (Section_Starts(under_right)) Title(224, 16, page->title);
        }
        // A backward turn plays the same book animation from frame 3 down to 0, so the frame is
        // set by hand before each draw.
        if (!forward) Set_File_Animation_Frame((int16_t)(3 - pos));
        Draw_File_Animation();
        int16_t turning_idx = (int16_t)(pos < 2 ? (forward ? left + 1 : left) : (forward ? left + 2 : left - 1));
        if (const Spellbook_Page *page = Page_At(turning_idx)) {
            Compose_Small(page_bitmap, page, combat != 0, caster);
            Turning_Picture(turning, page_bitmap);
            // The page two places from the left one becomes a left page and always carries its
            // title; others carry it where a section begins.
            if (Abs16((int16_t)(turning_idx - left)) == 2 || Section_Starts(turning_idx)) {
                static const uint8_t colours[5] = {53, 46, 46, 46, 46};
                Colours_List(4, colours, 5);
                Print_Centered_To_Bitmap(62, 30, page->title, turning);
            }
            // Scaling comes after the title is printed, so the title shrinks with the page, and
            // before the curl, whose columns are in scaled units.
            Scale_Bitmap(turning, SMALL_SCALE[pos], 100);
            Curl(turning, SMALL_CURL[forward ? pos : 3 - pos]);
        }
        Toggle_Pages();
        Release_Time(2);
    }
    Release_Block(_screen_seg);
    if (combat) {
        Restore_Auto_Function();
    } else {
        Assign_Auto_Function(Spellbook_Screen_Draw, 1);
    }
}

// Composes one big page. Pages from g_first_research_page on show research costs and turns;
// earlier ones show casting costs. The bitmap is blanked even when there is no page, so it never
// keeps an older picture.
void BigBook_Compose(int16_t page_idx, uint8_t *bitmap, int16_t left_layout)
{
    if (bitmap == nullptr) return;
    Create_Blank_Picture(BIG_BOOK_PAGE_WIDTH, BIG_BOOK_PAGE_HEIGHT, bitmap, 0);
    const Spellbook_Page *page = Page_At(page_idx);
    if (page == nullptr || spell_data_table == nullptr) return;
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    const bool research_page = page_idx >= g_first_research_page;
    const int16_t block = Description_Block(page_idx);
    for (int16_t j = 0; j < page->count && j < BIG_BOOK_PER_PAGE; j++) {
        int16_t signed_spell = page->spells[j];
        int16_t spell = Abs16(signed_spell);
        if (!Spell_Exists(spell)) continue;
        int16_t y = (int16_t)(BIG_BOOK_LINE_HEIGHT * j);
        // A positive entry is a known spell and a negative one is not; the sign picks the fonts
        // for the name and the cost line.
        bool known = signed_spell > 0;
        bool highlight = spell == human.researching_spell_idx;
        int16_t name_font = known ? 4 : 7;
        Colours(name_font, highlight ? SPELLBOOK_HIGHLIGHT : 186, highlight ? SPELLBOOK_HIGHLIGHT : 186);
        Print_To_Bitmap(0, (int16_t)(y + 48), spell_data_table[spell].name, bitmap);
        char text[64];
        if (!research_page) {
            int16_t cost = Casting_Cost(HUMAN_PLAYER_IDX, spell, 0);
            // A cost of 120 with 50 mana to spend each turn prints as "Casting Cost:120 (3
            // turns)".
            int16_t turns = Spellbook_Turns(cost, g_spellbook_cast_mana_limit);
            snprintf(text, sizeof text, "Casting Cost:%d (%d %s", (int)cost, (int)turns,
                     turns == 1 ? "turn)" : "turns)");
        } else {
            // The spell under research shows what is left to pay, and Spell of Mastery takes its
            // cost from the player record instead of the spell table.
            int32_t value = highlight                       ? human.research_cost_remaining
                            : spell == spl_Spell_Of_Mastery ? human.som_research_cost
                                                            : spell_data_table[spell].research_cost;
            int realm = spell_data_table[spell].magic_realm;
            // Research income differs by realm. A realm outside 0 to 5 counts as no income, which
            // Spellbook_Turns reports as 999.
            int16_t income = realm >= 0 && realm < 6 ? g_research_income_by_realm[realm] : 0;
            int16_t turns = Spellbook_Turns(value, income);
            snprintf(text, sizeof text, "Research Cost:%d (%d %s", (int)value, (int)turns,
                     turns == 1 ? "turn)" : "turns)");
        }
        int16_t cost_font = known ? 0 : 6;
        if (highlight) {
            Colours(cost_font, SPELLBOOK_HIGHLIGHT, SPELLBOOK_HIGHLIGHT);
        } else {
            Colours(cost_font, 184, 185);
        }
        // Thousands of turns at a five-digit cost may make the line wider than the page: its
        // letters then stand closer, so that the count is never cut at the page's edge.
        if (Get_String_Width(text) > BIG_BOOK_PAGE_WIDTH) Set_Font_Spacing(0);
        Print_To_Bitmap(0, (int16_t)(y + 59), text, bitmap);
        char description[SPELLBOOK_DESCRIPTION_SIZE];
        Description(block, j, description);
        if (description[0] != '\0') {
            // Setting a style resets the line feed: the description's lines stand one font
            // height apart, set after the style.
            Colours(0, 184, 185);
            Set_Font_LF(0);
            Set_Font_Spacing(1);
            Print_Paragraph_To_Bitmap(0, (int16_t)(y + 65), 128, description, 0, bitmap);
        }
    }
    // Research pages show any title they have. A spell page needs at least one spell and must also
    // be the left page, be two places from it, or begin a section; this keeps a right page from
    // repeating its section's title.
    bool spell_page = page_idx < g_first_research_page;
    bool show_title = page->title[0] != '\0';
    if (spell_page && page->count == 0) show_title = false;
    if (spell_page && page_idx != g_spellbook_left_page && Abs16((int16_t)(page_idx - g_spellbook_left_page)) != 2 &&
        !Section_Starts(page_idx))
        show_title = false;
    if (show_title) {
        static const uint8_t colours[6] = {184, 55, 47, 39, 46, 46};
        Colours_List(5, colours, 6);
        Print_Centered_To_Bitmap((int16_t)(left_layout ? 66 : 58), 30, page->title, bitmap);
    }
}

// Draws the big book at rest on the hidden page. It does not flip the pages, so showing the result
// is left to the caller.
void BigBook_Draw(void)
{
    g_spellbook_anim_stage = (int16_t)((g_spellbook_anim_stage + 1) % 8);
    Cycle_Palette_Color(SPELLBOOK_HIGHLIGHT, 29, 41, 63, 44, 56, 63, 2);
    Mark_Block(_screen_seg);
    uint8_t *bitmap = Allocate_Next_Block(_screen_seg, BIG_BITMAP_PARAGRAPHS);
    Reset_Window();
    Set_Page_Off();
    // The stored background is copied back first, since pages and corners are drawn over it and
    // traces of the last frame would otherwise remain.
    Copy_Back_To_Off();
    Big_Corners(g_spellbook_left_page);
    Draw_Big_Page(g_spellbook_left_page, BIG_BOOK_LEFT_X, 1, bitmap);
    Draw_Big_Page((int16_t)(g_spellbook_left_page + 1), BIG_BOOK_RIGHT_X, 0, bitmap);
    if (g_spellbook_mode == 0) {
        Set_Outline_Color(1);
        Colours(5, 184, 184);
        // Must follow Colours(), which sets the plain style of the same font and would undo the
        // outline.
        Set_Font_Style_Outline_Heavy(5, 15, 15, 15);
        Print(43, 183, "Choose a new spell to research");
    }
    Release_Block(_screen_seg);
}

// Direction 0 turns back, BIG_BOOK_TO_RESEARCH jumps to the first research page and other values
// turn forward. Call BigBook_Load_Spell_Descriptions with the target spread first, because both
// the flat and the turning pages print their descriptions.
void BigBook_PageTurn(int16_t direction)
{
    Mark_Block(_screen_seg);
    uint8_t *bitmap = Allocate_Next_Block(_screen_seg, BIG_BITMAP_PARAGRAPHS);
    uint8_t *turning = Allocate_Next_Block(_screen_seg, BIG_BITMAP_PARAGRAPHS);
    // The apprentice's corners are read once, within the turn's own mark: a mark set inside it
    // would take the place of the turn's, and its release would keep the turn's bitmaps held.
    uint8_t *left_corner = g_spellbook_mode > 1 ? LBX_Reload_Next_Picture("SCROLL", 7, _screen_seg) : nullptr;
    uint8_t *right_corner = g_spellbook_mode > 1 ? LBX_Reload_Next_Picture("SCROLL", 8, _screen_seg) : nullptr;
    Open_File_Animation("BOOK", 1);
    const int16_t left = g_spellbook_left_page;
    const bool backward = direction == 0;
    const bool jump = direction == BIG_BOOK_TO_RESEARCH;
    for (int16_t pos = 0; pos < 4; pos++) {
        Mark_Time();
        Reset_Window();
        Set_Page_Off();
        Copy_Back_To_Off();
        int16_t under_left = (int16_t)(backward ? left - 2 : left);
        // For a jump from page 4 to research page 20, page 21 lies flat on the right while the
        // leaf shows page 5 and then page 20.
        int16_t under_right = (int16_t)(jump ? g_first_research_page + 1 : backward ? left + 1 : left + 3);
        if (left_corner != nullptr && under_left != 0) FLIC_Draw(15, 9, left_corner);
        if (right_corner != nullptr && under_right < m_spellbook_page_count - 2) FLIC_Draw(289, 9, right_corner);
        Draw_Big_Page(under_left, BIG_BOOK_LEFT_X, 1, bitmap);
        Draw_Big_Page(under_right, BIG_BOOK_RIGHT_X, 0, bitmap);
        if (backward) Set_File_Animation_Frame((int16_t)(3 - pos));
        Draw_File_Animation();
        int16_t turning_idx;
        int16_t left_layout;
        // The first two frames show the front of the leaf and the last two its back. The back lies
        // on the other side of the book, so left_layout flips with it.
        if (pos < 2) {
            turning_idx = backward ? left : (int16_t)(left + 1);
            left_layout = backward ? 1 : 0;
        } else {
            turning_idx = backward ? (int16_t)(left - 1) : jump ? g_first_research_page : (int16_t)(left + 2);
            left_layout = backward ? 0 : 1;
        }
        if (Page_At(turning_idx) != nullptr) {
            BigBook_Compose(turning_idx, turning, left_layout);
            Scale_Bitmap(turning, BIG_SCALE[pos], 100);
            Curl(turning, BIG_CURL[backward ? 3 - pos : pos]);
        }
        Toggle_Pages();
        Release_Time(2);
    }
    Release_Block(_screen_seg);
}

// Fills blocks 0 and 1 for the shown spread and 2 and 3 for the target, the order
// Description_Block expects. Call it while g_spellbook_left_page still names the shown spread, and
// again once that changes, because blocks are found by distance from it.
void BigBook_Load_Spell_Descriptions(int16_t target_left_page)
{
    // Clearing first leaves slots without a spell or page empty, so no text from an earlier spread
    // is printed there.
    std::memset(g_spellbook_descriptions, 0, sizeof g_spellbook_descriptions);
    const int16_t pages[4] = {g_spellbook_left_page, (int16_t)(g_spellbook_left_page + 1), target_left_page,
                              (int16_t)(target_left_page + 1)};
    for (int block = 0; block < 4; block++) {
        const Spellbook_Page *page = Page_At(pages[block]);
        if (page == nullptr) continue;
        for (int j = 0; j < BIG_BOOK_PER_PAGE && j < page->count; j++) {
            int16_t spell = Abs16(page->spells[j]);
            if (!Spell_Exists(spell)) continue;
            // The spell number is also the record number in the archive entry, and one record of
            // SPELLBOOK_DESCRIPTION_SIZE bytes is read straight into its row.
            LBX_Load_Data_Static("DESC", 0, reinterpret_cast<uint8_t *>(g_spellbook_descriptions[block * 4 + j]), spell,
                                 1, SPELLBOOK_DESCRIPTION_SIZE);
            // A record may fill the whole row, so the last byte is forced to end the string.
            g_spellbook_descriptions[block * 4 + j][SPELLBOOK_DESCRIPTION_SIZE - 1] = '\0';
        }
    }
}
