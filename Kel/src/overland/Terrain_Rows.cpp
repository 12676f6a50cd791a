/*
 * Turns the terrain pictures into row forms once and then answers from tables which form or
 * picture each map square needs. The queries first call Keep_Current, which rebuilds everything
 * when the loaded entries are not the ones the tables were made from, and Forget_Area drops the
 * tables when a reported memory area touches those entries. A query result goes to
 * Terrain_Rows_Draw, which clips and draws it. Form pointers lead into the kept state, so they
 * must be used before the next build or drop.
 */
#include "overland/Terrain_Rows.h"

#include <unordered_map>
#include <vector>

#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Video.h"
#include "dev/Integrity_Check.h"
#include "overland/Game_Resources.h"
#include "overland/Map_Layers.h"
#include "shell/Map_Window.h"
#include "world/ALLOC.h"

namespace {

constexpr int ANIMATION_FRAMES = 4;  // terrain_anim_ctr runs 0..3
constexpr int16_t NO_PICTURE = -1;
constexpr int16_t AS_STORED = -2;  // a picture too large for a row form
// The picture numbers a valid square can give: terrain index 0..INTEGRITY_MAX_TERRAIN on each plane.
constexpr int TERRAIN_VALUES = INTEGRITY_MAX_TERRAIN + 1;
// One more than the highest picture number: the offset of the last plane plus
// INTEGRITY_MAX_TERRAIN, plus 1.
constexpr uint32_t NUMBERS_MAX = (uint32_t)(TERRAIN_PICTURES_PER_PLANE * (NUM_PLANES - 1) + INTEGRITY_MAX_TERRAIN + 1);

// At worst each slot makes a form of its own, so the number of slots bounds the form indexes
// stored as int16_t.
static_assert(NUMBERS_MAX * ANIMATION_FRAMES < 32767, "a slot holds any form number");

// The addresses and lengths identify the entries the tables came from. forms and remap grow
// together and share one index, which is what a slot holds when it is not negative.
struct Kept_Terrain {
    bool built = false;
    const uint8_t *pictures = nullptr;  // the entries the rows were made from
    uint32_t pictures_length = 0;
    const uint8_t *table = nullptr;
    uint32_t table_length = 0;
    uint32_t numbers = 0;
    std::vector<int16_t> slots;  // [number * ANIMATION_FRAMES + frame]: a form, NO_PICTURE or AS_STORED
    // [(plane * ANIMATION_FRAMES + frame) * TERRAIN_VALUES + terrain value]: 1 when the square
    // has a picture; a byte a value, looked up straight from the map (under a kilobyte a frame).
    std::vector<uint8_t> has;
    std::vector<Row_Form> forms;
    std::vector<uint8_t> remap;  // per form: the picture is drawn with the remap rule
};
Kept_Terrain m_terrain;

// Both ranges exclude their end: start 100 with length 50 does not touch an area starting at 150.
// A null area overlaps nothing.
bool Overlaps(const uint8_t *start, uint32_t length, const uint8_t *area, uint32_t area_length)
{
    return area != nullptr && start < area + area_length && area < start + length;
}

void Forget_Area(const uint8_t *start, uint32_t length)
{
    if (!m_terrain.built) return;
    if (Overlaps(start, length, m_terrain.pictures, m_terrain.pictures_length) ||
        Overlaps(start, length, m_terrain.table, m_terrain.table_length))
        Terrain_Rows_Drop();
}

// The rows stand for the entries loaded now.
void Keep_Current(void)
{
    // An unchanged pair of entries costs only these comparisons, also when an entry was null at
    // the build.
    if (m_terrain.built && m_terrain.pictures == m_terrain_lbx_000 &&
        m_terrain.pictures_length == m_terrain_lbx_000_length && m_terrain.table == m_terrain_lbx_001 &&
        m_terrain.table_length == m_terrain_lbx_001_length)
        return;
    Terrain_Rows_Build();
}

}  // namespace

void Terrain_Rows_Build(void)
{
    Terrain_Rows_Drop();
    Picture_Rows_Add_Forget_Listener(Forget_Area);
    // Set before the null test, so a missing entry counts as a finished, empty build and is not
    // tried again until an address or length changes.
    m_terrain.built = true;
    m_terrain.pictures = m_terrain_lbx_000;
    m_terrain.pictures_length = m_terrain_lbx_000_length;
    m_terrain.table = m_terrain_lbx_001;
    m_terrain.table_length = m_terrain_lbx_001_length;
    if (m_terrain_lbx_000 == nullptr || m_terrain_lbx_001 == nullptr) return;
    // The table holds two bytes for each number. A longer table is cut to the numbers a valid
    // square can give.
    uint32_t numbers = m_terrain_lbx_001_length / 2;
    m_terrain.numbers = numbers < NUMBERS_MAX ? numbers : NUMBERS_MAX;
    m_terrain.slots.assign((size_t)m_terrain.numbers * ANIMATION_FRAMES, NO_PICTURE);
    // Keyed by picture address: numbers and frames that share a picture share one form, and an
    // oversized picture is measured only once.
    std::unordered_map<const uint8_t *, int16_t> made;
    for (uint32_t number = 0; number < m_terrain.numbers; ++number) {
        for (int frame = 0; frame < ANIMATION_FRAMES; ++frame) {
            uint8_t *picture = Terrain_Number_Picture(number, (int16_t)frame);
            if (picture == nullptr) continue;
            int16_t &slot = m_terrain.slots[(size_t)number * ANIMATION_FRAMES + frame];
            auto seen = made.find(picture);
            if (seen != made.end()) {
                slot = seen->second;
                continue;
            }
            if (!Picture_Rows_Bitmap_Fits(LE_U16(picture + PICTURE_WIDTH), LE_U16(picture + PICTURE_HEIGHT))) {
                slot = AS_STORED;
            } else {
                // The index is taken before the form is added, so it names the new last element;
                // remap must get its entry in the same step.
                slot = (int16_t)m_terrain.forms.size();
                m_terrain.forms.emplace_back();
                Picture_Rows_Form_Bitmap(m_terrain.forms.back(), picture);
                m_terrain.remap.push_back(LE_U16(picture + PICTURE_REMAP_WORD) != 0 ? 1 : 0);
            }
            made.emplace(picture, slot);
        }
    }
    // Derived from the finished slots, so it must come after the loop above. Numbers beyond the
    // table stay 0.
    m_terrain.has.assign((size_t)NUM_PLANES * ANIMATION_FRAMES * TERRAIN_VALUES, 0);
    for (int plane = 0; plane < NUM_PLANES; ++plane) {
        for (int frame = 0; frame < ANIMATION_FRAMES; ++frame) {
            uint8_t *row = &m_terrain.has[((size_t)plane * ANIMATION_FRAMES + frame) * TERRAIN_VALUES];
            for (int value = 0; value < TERRAIN_VALUES; ++value) {
                uint32_t number = (uint32_t)(value + TERRAIN_PICTURES_PER_PLANE * plane);
                // A slot kept as stored was made only for a picture that Terrain_Number_Picture gives.
                row[value] = number < m_terrain.numbers &&
                             m_terrain.slots[(size_t)number * ANIMATION_FRAMES + frame] != NO_PICTURE;
            }
        }
    }
}

// Resets built as well, so the next query builds again. Form pointers handed out earlier no longer
// hold after this.
void Terrain_Rows_Drop(void) { m_terrain = Kept_Terrain{}; }

// Returns true when the square has a form or a stored picture. Unlike Terrain_Rows_Row it does not
// wrap wx, and a column outside the world gives false.
bool Terrain_Rows_Square(int16_t wx, int16_t wy, int16_t plane, Terrain_Square_Form *square)
{
    *square = Terrain_Square_Form{nullptr, nullptr, false};
    Keep_Current();
    // The tables cover frames 0 to 3 only; for another counter value the picture is looked up
    // directly.
    if (terrain_anim_ctr < 0 || terrain_anim_ctr >= ANIMATION_FRAMES) {
        square->picture = Terrain_Square_Picture(wx, wy, plane);
        return square->picture != nullptr;
    }
    if (plane < 0 || plane >= NUM_PLANES || wx < 0 || wx >= WORLD_WIDTH || wy < 0 || wy >= WORLD_HEIGHT ||
        _world_maps == nullptr)
        return false;
    int terrain = _world_maps[World_Square_Index(wx, wy, plane)];
    if (terrain < 0 || terrain > INTEGRITY_MAX_TERRAIN) return false;
    uint32_t number = (uint32_t)(terrain + TERRAIN_PICTURES_PER_PLANE * plane);
    if (number >= m_terrain.numbers) return false;
    int slot = m_terrain.slots[(size_t)number * ANIMATION_FRAMES + terrain_anim_ctr];
    if (slot == NO_PICTURE) return false;
    // No pointer is kept for an oversized picture, so it is fetched again at each query.
    if (slot == AS_STORED) {
        square->picture = Terrain_Number_Picture(number, terrain_anim_ctr);
        return square->picture != nullptr;
    }
    square->form = &m_terrain.forms[(size_t)slot];
    square->remap = m_terrain.remap[(size_t)slot] != 0;
    return true;
}

// Fills w squares eastward from left, wrapping at the world's edge: starting at the last column, w
// of 3 gives the last column, then 0 and 1. Squares without a picture keep the empty value set at
// the start.
void Terrain_Rows_Row(int16_t left, int16_t wy, int16_t plane, int w, Terrain_Square_Form *squares)
{
    if (w <= 0) return;
    for (int c = 0; c < w; ++c) squares[c] = Terrain_Square_Form{nullptr, nullptr, false};
    Keep_Current();
    const int frame = terrain_anim_ctr;
    int x = Map_Wrap_X(left);
    if (frame < 0 || frame >= ANIMATION_FRAMES) {
        for (int c = 0; c < w; ++c) {
            squares[c].picture = Terrain_Square_Picture((int16_t)x, wy, plane);
            if (++x == WORLD_WIDTH) x = 0;
        }
        return;
    }
    if (plane < 0 || plane >= NUM_PLANES || wy < 0 || wy >= WORLD_HEIGHT || _world_maps == nullptr) return;
    const int16_t *terrain = _world_maps + World_Square_Index(0, wy, plane);
    const uint32_t plane_first = (uint32_t)(TERRAIN_PICTURES_PER_PLANE * plane);
    const uint32_t numbers = m_terrain.numbers;
    const int16_t *slots = m_terrain.slots.data();
    for (int c = 0; c < w; ++c) {
        int value = terrain[x];
        // Advanced before the tests, so that a skipped square still moves on to the next column.
        if (++x == WORLD_WIDTH) x = 0;
        if (value < 0 || value > INTEGRITY_MAX_TERRAIN) continue;
        uint32_t number = (uint32_t)value + plane_first;
        if (number >= numbers) continue;
        int slot = slots[(size_t)number * ANIMATION_FRAMES + frame];
        if (slot == NO_PICTURE) continue;
        if (slot == AS_STORED) {
            squares[c].picture = Terrain_Number_Picture(number, (int16_t)frame);
        } else {
            squares[c].form = &m_terrain.forms[(size_t)slot];
            squares[c].remap = m_terrain.remap[(size_t)slot] != 0;
        }
    }
}

// Tells for each square whether Terrain_Rows_Row would give it a form or picture, normally by one
// byte look-up without touching the forms.
void Terrain_Rows_Row_Has(int16_t left, int16_t wy, int16_t plane, int w, bool *has)
{
    if (w <= 0) return;
    Keep_Current();
    const int frame = terrain_anim_ctr;
    if (frame < 0 || frame >= ANIMATION_FRAMES || plane < 0 || plane >= NUM_PLANES || wy < 0 || wy >= WORLD_HEIGHT ||
        _world_maps == nullptr) {
        // Cases outside the tables go through Terrain_Rows_Row in batches that fit the local
        // array: w of 20 runs as 16 and then 4.
        Terrain_Square_Form squares[16];
        for (int first = 0; first < w; first += 16) {
            int n = w - first < 16 ? w - first : 16;
            Terrain_Rows_Row((int16_t)(left + first), wy, plane, n, squares);
            for (int k = 0; k < n; ++k) has[first + k] = squares[k].form != nullptr || squares[k].picture != nullptr;
        }
        return;
    }
    // The table is empty when an entry was null at the build, and then no square has a picture.
    if (m_terrain.has.empty()) {
        for (int c = 0; c < w; ++c) has[c] = false;
        return;
    }
    const int16_t *terrain = _world_maps + World_Square_Index(0, wy, plane);
    const uint8_t *row = &m_terrain.has[((size_t)plane * ANIMATION_FRAMES + frame) * TERRAIN_VALUES];
    int x = Map_Wrap_X(left);
    for (int c = 0; c < w; ++c) {
        // As an unsigned number -1 becomes 65535, so the single comparison below rejects negative
        // values as well as those too large.
        uint16_t value = (uint16_t)terrain[x];
        if (++x == WORLD_WIDTH) x = 0;
        has[c] = value < TERRAIN_VALUES && row[value] != 0;
    }
}

void Terrain_Rows_Draw(const Terrain_Square_Form &square, int16_t x, int16_t y)
{
    if (square.form == nullptr) {
        if (square.picture != nullptr) Draw_Picture(x, y, square.picture);
        return;
    }
    const Row_Form &f = *square.form;
    // Cuts the form to the screen: at x -5 a form 20 wide covers columns 0 to 14. One wholly
    // outside gets a start beyond its end and is not drawn.
    int x1 = x > 0 ? x : 0;
    int y1 = y > 0 ? y : 0;
    int x2 = x + f.width - 1 < SCREEN_WIDTH - 1 ? x + f.width - 1 : SCREEN_WIDTH - 1;
    int y2 = y + f.height - 1 < SCREEN_HEIGHT - 1 ? y + f.height - 1 : SCREEN_HEIGHT - 1;
    if (x1 <= x2 && y1 <= y2) Row_Form_Draw(f, x, y, x1, y1, x2, y2, square.remap);
}

// Counts distinct forms, without the pictures kept as stored.
int Terrain_Rows_Kept(void) { return (int)m_terrain.forms.size(); }
