/*
 * Fills one shared block with the pictures a screen needs and keeps a pointer to each in a global
 * table. A preset resets the block, then runs group loaders that place their pictures one behind
 * the other through Append, so the order of calls fixes the layout. Only the overland preset
 * records what Append hands out, and a later run can give out the same pointers without loading.
 * Its loaders must therefore run in the same order each time, or the rest of the set is really
 * loaded.
 */
#include "shell/Graphics_Cache.h"

#include <cstring>
#include <vector>

#include "Allocate.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Picture_Rows.h"
#include "world/ALLOC.h"
#include "world/Unit_Type_Record.h"

uint8_t *gfx_cityscap_seg[117];
uint8_t *gfx_backgrnd_seg[96];
uint8_t *gfx_unitview_seg[50];
uint8_t *gfx_cmbmagic_seg[121];
uint8_t *gfx_cmbtcity_seg[122];
uint8_t *gfx_chriver_seg[33];
uint8_t *gfx_citywall_seg[64];

uint8_t *item_icons_seg[NUM_ITEM_ICONS];
uint8_t *item_power_icons_seg[22];
uint8_t *item_slot_icons_seg[6];
uint8_t *item_view_background_seg;
uint8_t *item_view_bullet_seg;
uint8_t *item_tile_icons_seg[6];
uint8_t *bldg_picts_seg[35];
uint8_t *special_seg[NUM_SPECIAL_PICTS];
uint8_t *small_spellbook_seg[10];

namespace {

// The overland set is loaded again and again over itself: on resuming a game twice in a row, and
// each time a screen or a pop-up of the turn closes. A load that found every entry already in
// place, each from an archive kept in memory, is remembered: the pictures it handed out and the
// block's bytes as it left them. The next load replays it, handing out the same pictures, while
// nothing has moved: the same block with the same bytes (pictures drawn since may have written
// into them), the same archives kept, and no entry loaded over any part of the set since. The
// loaders' own caches keyed by address (pictures found sound, their origins, their rows) forget
// through the same listeners, so they still hold what a full load would leave them.
struct Remembered_Load {
    // Compared by address, not by text. That works because a call site passes the same literal on
    // every run, and literals live as long as the program.
    const char *lbx_name;
    int16_t entry;
    uint8_t *picture;
    uint16_t used;  // the block's used paragraphs after this load
};

enum class Set_Mode { Load, Record, Replay };

struct Overland_Set {
    bool valid = false;
    // Starts true with a recording and turns false at the first entry the loader did not find
    // unchanged; such a recording is not kept.
    bool all_in_place = false;
    Set_Mode mode = Set_Mode::Load;
    const uint8_t *block = nullptr;
    uint32_t kept_generation = 0;
    std::vector<uint8_t> bytes;
    std::vector<Remembered_Load> loads;
    size_t next = 0;
};
Overland_Set m_overland;

// Clears only the flag. Two ranges overlap when each starts before the other ends: for a set of
// 1000 bytes at 5000, a load of 100 bytes at 5950 clears it, and one at 6000 does not.
void Overland_Set_Forget(const uint8_t *start, uint32_t length)
{
    if (!m_overland.valid) return;
    const uint8_t *end = m_overland.block + m_overland.bytes.size();
    if (start < end && m_overland.block < start + length) m_overland.valid = false;
}

bool Overland_Set_In_Place(void)
{
    const Overland_Set &set = m_overland;
    if (!set.valid || set.block != g_graphics_cache_seg || set.kept_generation != LBX_Kept_Generation()) return false;
    // Used space is counted in paragraphs of 16 bytes, so 100 paragraphs are 1600 bytes. The sizes
    // must agree first, or the comparison below would read past the recorded bytes.
    if ((size_t)SAMB_Used(g_graphics_cache_seg) * 16 != set.bytes.size()) return false;
    return std::memcmp(g_graphics_cache_seg, set.bytes.data(), set.bytes.size()) == 0;
}

// Ends a replay or a recording, also when a refused entry ends the load half-way.
struct Overland_Set_Pass {
    explicit Overland_Set_Pass(Set_Mode mode)
    {
        m_overland.mode = mode;
        m_overland.next = 0;
        if (mode == Set_Mode::Record) {
            // The old record goes at once, since its list is cleared here; a recording that ends
            // half-way then leaves nothing to replay.
            m_overland.valid = false;
            m_overland.all_in_place = true;
            m_overland.loads.clear();
        }
    }
    // The other presets rely on this: with the mode back at Load, their Append calls load without
    // taking notes.
    ~Overland_Set_Pass() { m_overland.mode = Set_Mode::Load; }
    Overland_Set_Pass(const Overland_Set_Pass &) = delete;
    Overland_Set_Pass &operator=(const Overland_Set_Pass &) = delete;
};

void Overland_Set_Remember(void)
{
    Overland_Set &set = m_overland;
    if (!set.all_in_place) return;
    Picture_Rows_Add_Forget_Listener(Overland_Set_Forget);
    set.block = g_graphics_cache_seg;
    set.kept_generation = LBX_Kept_Generation();
    set.bytes.assign(g_graphics_cache_seg, g_graphics_cache_seg + (size_t)SAMB_Used(g_graphics_cache_seg) * 16);
    set.valid = true;
}

uint8_t *Load_Next(const char *lbx_name, int16_t entry)
{
    uint8_t *picture = LBX_Reload_Next_Picture(lbx_name, entry, g_graphics_cache_seg);
    if (m_overland.mode == Set_Mode::Record) {
        if (lbxload_entry_unchanged == 0) m_overland.all_in_place = false;
        m_overland.loads.push_back({lbx_name, entry, picture, SAMB_Used(g_graphics_cache_seg)});
    }
    return picture;
}

}  // namespace

// The way into the block for the loaders below. During a replay it takes the next note if archive
// and entry match; otherwise it loads.
static uint8_t *Append(const char *lbx_name, int16_t entry)
{
    Overland_Set &set = m_overland;
    if (set.mode == Set_Mode::Replay) {
        if (set.next < set.loads.size() && set.loads[set.next].lbx_name == lbx_name &&
            set.loads[set.next].entry == entry) {
            const Remembered_Load &load = set.loads[set.next++];
            // The block's own count must move on as in a real load: a later append starts from it,
            // and the next check compares it with the record.
            SAMB_Set_Word(g_graphics_cache_seg, SAMB_WORD_USED, load.used);
            return load.picture;
        }
        // Another sequence than the one remembered: the rest is loaded.
        set.valid = false;
        // If three pictures were replayed and the fourth request differs, the used count is that
        // of the third, so the fourth is loaded right behind it. The mode stays Load, so this pass
        // is not remembered.
        set.mode = Set_Mode::Load;
    }
    return Load_Next(lbx_name, entry);
}

// Appends the listed entries of one archive into a table indexed by entry number.
static void Append_By_Entry(const char *lbx_name, const int16_t *entries, int count, uint8_t **table)
{
    for (int i = 0; i < count; i++) {
        table[entries[i]] = Append(lbx_name, entries[i]);
    }
}

static void Append_Range(const char *lbx_name, int16_t first, int16_t last, uint8_t **table)
{
    for (int16_t entry = first; entry <= last; entry++) {
        table[entry] = Append(lbx_name, entry);
    }
}

// The tables are not cleared, so old pointers remain until a loader writes them anew; draw only
// what the current preset loaded.
void Graphics_Cache_Reset(void) { Allocate_First_Block(g_graphics_cache_seg, 1); }

void Load_Unit_StatFigs(void)
{
    for (int type = 0; type < NUM_UNIT_TYPES; type++) {
        uint8_t *picture = (type < 120) ? Append("UNITS1", (int16_t)type) : Append("UNITS2", (int16_t)(type - 120));
        // Kept as a distance from the block's start, so a reader has to add g_graphics_cache_seg.
        _unit_type_table[type].pict_ofs = (uint32_t)(picture - g_graphics_cache_seg);
    }
}

void Reload_Item_Pictures(void)
{
    for (int16_t i = 0; i < NUM_ITEM_ICONS; i++) {
        item_icons_seg[i] = Append("ITEMS", i);
    }
    for (int16_t i = 0; i <= 18; i++) {
        item_power_icons_seg[i] = Append("ITEMISC", i);
    }
    // Entries 19 to 32 go to the slots, the view and the tiles below, so power icons 19 to 21 come
    // from entries 33 to 35.
    for (int16_t i = 0; i < 3; i++) {
        item_power_icons_seg[19 + i] = Append("ITEMISC", (int16_t)(33 + i));
    }
    // The last two are exchanged: slot 4 takes entry 24 and slot 5 entry 23. The tile icons below
    // do the same with 32 and 31.
    static const int16_t slot_entries[6] = {19, 20, 21, 22, 24, 23};
    for (int i = 0; i < 6; i++) {
        item_slot_icons_seg[i] = Append("ITEMISC", slot_entries[i]);
    }
    item_view_background_seg = Append("ITEMISC", 25);
    item_view_bullet_seg = Append("ITEMISC", 26);
    static const int16_t tile_entries[6] = {27, 28, 29, 30, 32, 31};
    for (int i = 0; i < 6; i++) {
        item_tile_icons_seg[i] = Append("ITEMISC", tile_entries[i]);
    }
}

void Reload_Cityscape_Graphics_Cache(void)
{
    static const int16_t backgrounds[] = {0,   1,  2,  3,  4,  7,  91, 92, 93, 8,  9,  10, 11,  111, 112, 113, 115,
                                          116, 87, 88, 89, 90, 86, 94, 95, 96, 97, 98, 99, 100, 101, 77,  80,  79};
    Append_By_Entry("CITYSCAP", backgrounds, (int)(sizeof(backgrounds) / sizeof(backgrounds[0])), gfx_cityscap_seg);
    // Each picture is reached by entry and by building slot: entry 45 is slot 3 and entry 72 is
    // slot 30. Entries 78 and 73 to 75 then fill slots 31 to 34; slots 0 to 2 are not set here.
    for (int16_t i = 0; i < 28; i++) {
        bldg_picts_seg[3 + i] = gfx_cityscap_seg[45 + i] = Append("CITYSCAP", (int16_t)(45 + i));
    }
    bldg_picts_seg[31] = gfx_cityscap_seg[78] = Append("CITYSCAP", 78);
    for (int16_t i = 0; i < 3; i++) {
        bldg_picts_seg[32 + i] = gfx_cityscap_seg[73 + i] = Append("CITYSCAP", (int16_t)(73 + i));
    }
    static const int16_t pieces[] = {5,  25, 26, 27, 28, 29,  30,  31,  32,  33,  34,  35,  36,  37, 38,
                                     39, 19, 20, 21, 22, 23,  24,  6,   83,  84,  85,  12,  81,  82, 76,
                                     40, 41, 42, 43, 44, 103, 104, 105, 106, 107, 108, 109, 110, 114};
    Append_By_Entry("CITYSCAP", pieces, (int)(sizeof(pieces) / sizeof(pieces[0])), gfx_cityscap_seg);
    // In Cache_Graphics_Things, GFX_Swap_AppendUView has loaded these two already; the tables then
    // point at the later copy.
    gfx_unitview_seg[34] = Append("UNITVIEW", 34);
    gfx_backgrnd_seg[73] = Append("BACKGRND", 73);
}

void City_Screen_Load_Pictures(void)
{
    static const int16_t singles[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24};
    Append_By_Entry("BACKGRND", singles, (int)(sizeof(singles) / sizeof(singles[0])), gfx_backgrnd_seg);
    // Entry 73 is left out between the two ranges; Reload_Cityscape_Graphics_Cache, which the
    // overland preset runs before this, loads it.
    Append_Range("BACKGRND", 45, 72, gfx_backgrnd_seg);
    Append_Range("BACKGRND", 74, 87, gfx_backgrnd_seg);
    Append_Range("BACKGRND", 40, 44, gfx_backgrnd_seg);
    gfx_backgrnd_seg[94] = Append("BACKGRND", 94);
    Append_Range("BACKGRND", 88, 93, gfx_backgrnd_seg);
    gfx_backgrnd_seg[95] = Append("BACKGRND", 95);
    Append_Range("BACKGRND", 32, 39, gfx_backgrnd_seg);
    Append_Range("BACKGRND", 25, 27, gfx_backgrnd_seg);
    gfx_backgrnd_seg[0] = Append("BACKGRND", 0);
}

void GFX_Swap_AppendUView(void)
{
    for (int16_t i = 0; i <= 110; i++) {
        special_seg[i] = Append("SPECIAL", i);
    }
    for (int16_t i = 0; i <= 33; i++) {
        special_seg[111 + i] = Append("SPECIAL2", i);
    }
    Append_Range("UNITVIEW", 0, 27, gfx_unitview_seg);
    Append_Range("UNITVIEW", 35, 49, gfx_unitview_seg);
    Append_Range("UNITVIEW", 28, 34, gfx_unitview_seg);
    static const int16_t backgrnd[] = {24, 73, 42, 40, 41, 43, 44, 94, 88, 89, 90, 91, 92, 93, 95};
    Append_By_Entry("BACKGRND", backgrnd, (int)(sizeof(backgrnd) / sizeof(backgrnd[0])), gfx_backgrnd_seg);
    gfx_cityscap_seg[103] = Append("CITYSCAP", 103);
}

void Spellbook_Load_Small_Pictures(void)
{
    for (int16_t i = 0; i < 10; i++) {
        small_spellbook_seg[i] = Append("SPECIAL2", (int16_t)(34 + i));
    }
}

void Reload_Combat_Graphics_Cache(void)
{
    Append_Range("CMBMAGIC", 0, 120, gfx_cmbmagic_seg);
    static const int16_t city[] = {24, 25,  26, 27, 28, 119, 120, 2,   3,   4,   5,   6,   7,  8,  9,
                                   10, 11,  12, 13, 14, 15,  16,  17,  18,  19,  20,  21,  22, 23, 0,
                                   1,  121, 65, 66, 67, 68,  118, 117, 113, 109, 110, 111, 112};
    Append_By_Entry("CMBTCITY", city, (int)(sizeof(city) / sizeof(city[0])), gfx_cmbtcity_seg);
    Append_Range("CMBTCITY", 69, 108, gfx_cmbtcity_seg);
    Append_Range("CHRIVER", 0, 15, gfx_chriver_seg);
    Append_Range("CHRIVER", 24, 32, gfx_chriver_seg);
    Append_Range("CHRIVER", 16, 23, gfx_chriver_seg);
    Append_Range("CITYWALL", 36, 63, gfx_citywall_seg);
    Append_Range("CITYWALL", 0, 35, gfx_citywall_seg);
}

void Cache_Graphics_Overland(void)
{
    // Checked before the reset, which starts the block's used count over and would make the sizes
    // differ.
    const bool replay = Overland_Set_In_Place();
    Graphics_Cache_Reset();
    Overland_Set_Pass pass(replay ? Set_Mode::Replay : Set_Mode::Record);
    Load_Unit_StatFigs();
    Reload_Item_Pictures();
    Reload_Cityscape_Graphics_Cache();
    City_Screen_Load_Pictures();
    Spellbook_Load_Small_Pictures();
    // False after a replay, whose record still holds, and after a replay that broke off into
    // loading.
    if (m_overland.mode == Set_Mode::Record) Overland_Set_Remember();
}

void Cache_Graphics_Things(void)
{
    Graphics_Cache_Reset();
    GFX_Swap_AppendUView();
    Reload_Item_Pictures();
    Reload_Cityscape_Graphics_Cache();
}

void Cache_Graphics_Unit_List_Window(void)
{
    Graphics_Cache_Reset();
    Load_Unit_StatFigs();
    GFX_Swap_AppendUView();
}

void Cache_Graphics_Combat(void)
{
    Graphics_Cache_Reset();
    Reload_Combat_Graphics_Cache();
    Spellbook_Load_Small_Pictures();
}

void Cache_Graphics_Diplomacy(void) { Graphics_Cache_Reset(); }
