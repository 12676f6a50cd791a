/*
 * Tests a few world globals, the terrain map and the memory pool's guard bytes at named points,
 * and logs what is wrong without correcting the values. A latch for each value check lets a
 * failure and its end produce one line apiece, however often the checkpoint is passed. Pool damage
 * has no latch; its guards are reset after a report instead. The terrain test first scans the map
 * quickly and looks for single squares only when that scan finds something.
 */
#include "dev/Integrity_Check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Allocate.h"
#include "STU_Log.h"
#include "shell/Map_Window.h"
#include "world/ALLOC.h"
#include "world/Unit_Stacks.h"

// This has to be a macro so that the line and function logged are those of the failing check.
#define INTEGRITY_LOG(...)                                                                                             \
    STU_Log_Write_At(SEV_ERROR, LC_INTEGRITY, "Kel/src/Integrity_Check", __LINE__, __func__, __VA_ARGS__)

// 1 while a check is failing, so that a failure is logged once and its end once.
struct Integrity_Latches {
    int16_t map_plane;
    int16_t active_world;
    int16_t units;
    int16_t terrain;
};
static Integrity_Latches m_latch;

static const char *const CLEARED = "cleared -- ";

// After this a check that still fails is logged once more, while one that passes stays silent.
void Integrity_Reset_Latches(void) { m_latch = {}; }

// Stores the new state; 1 when it differs from the latched one, so a line is due.
static int Latch_Changed(int16_t *latch, int bad)
{
    // Reduced to 0 or 1, so that two different nonzero values do not look like a change.
    int16_t state = bad ? 1 : 0;
    int changed = *latch != state;
    *latch = state;
    return changed;
}

int Integrity_Terrain_Square_Is_Valid(int16_t wx, int16_t wy, int16_t wp)
{
    // The ranges and the map pointer are tested before the index is formed, so a bad square gives
    // 0 without a read.
    if (wp < 0 || wp >= NUM_PLANES || wx < 0 || wx >= WORLD_WIDTH || wy < 0 || wy >= WORLD_HEIGHT ||
        _world_maps == nullptr) {
        return 0;
    }
    int16_t terrain = _world_maps[World_Square_Index(wx, wy, wp)];
    return terrain >= 0 && terrain <= INTEGRITY_MAX_TERRAIN;
}

// Returns the full number of damaged guards, which may be larger than the report array; the loop
// is therefore held to the array's size and the rest appear as a number. Guard -1 is the one
// before the first arena, -2 the margin after the last, and other values name an arena.
static int Check_Pool_Guards(const char *name)
{
    Pool_Guard_Report reports[INTEGRITY_MAX_GUARD_REPORTS] = {};
    int damaged = Pool_Check_Guards(reports, INTEGRITY_MAX_GUARD_REPORTS);
    int listed = damaged < INTEGRITY_MAX_GUARD_REPORTS ? damaged : INTEGRITY_MAX_GUARD_REPORTS;
    for (int i = 0; i < listed; i++) {
        const Pool_Guard_Report &report = reports[i];
        if (report.guard == -1) {
            INTEGRITY_LOG("[INTEGRITY] %s: pool leading guard written (underrun off the first arena): first changed "
                          "byte at guard +%u, %u bytes changed",
                          name, report.first_changed_byte, (unsigned)report.changed_bytes);
        } else if (report.guard == -2) {
            INTEGRITY_LOG("[INTEGRITY] %s: pool trailing margin written (overrun off the last arena): first changed "
                          "byte at margin +%u, %u bytes changed",
                          name, report.first_changed_byte, (unsigned)report.changed_bytes);
        } else {
            INTEGRITY_LOG("[INTEGRITY] %s: pool arena #%d overran its end -- allocated at %s:%d, %u bytes at %p; "
                          "first changed byte %u past the end, %u guard bytes changed",
                          name, report.guard, report.source_file != nullptr ? report.source_file : "(unknown)",
                          report.source_line, report.arena_size, (void *)report.arena_start, report.first_changed_byte,
                          (unsigned)report.changed_bytes);
            // The second line appears only for an arena that carries a label.
            if (report.label[0] != '\0') {
                INTEGRITY_LOG("[INTEGRITY] %s: pool arena #%d holds LBX \"%s\" entry %d", name, report.guard,
                              report.label, report.label_entry);
            }
        }
    }
    if (damaged > INTEGRITY_MAX_GUARD_REPORTS) {
        INTEGRITY_LOG("[INTEGRITY] %s: %d more damaged pool guards not listed", name,
                      damaged - INTEGRITY_MAX_GUARD_REPORTS);
    }
    // Without the reset the same damage would be reported at the next checkpoint too. This is also
    // why no cleared line exists for guards.
    if (damaged > 0) {
        Pool_Reset_Guards();
    }
    return damaged;
}

// Whether any of the n values lies outside 0..INTEGRITY_MAX_TERRAIN. How far each value lies
// past the largest (0 inside, negatives counted as large) is ORed: a saturating subtract and an
// OR per eight values, in four independent chains.
static bool Any_Terrain_Out_Of_Range(const int16_t *values, int n)
{
    // The index is shared by both loops: with 70 values the vector loop takes 64 in two rounds and
    // the plain loop the last 6. Without SSE2 the plain loop takes them all.
    int i = 0;
    uint16_t out = 0;
#if defined(__SSE2__)
    const __m128i largest = _mm_set1_epi16((int16_t)INTEGRITY_MAX_TERRAIN);
    __m128i a = _mm_setzero_si128(), b = a, c = a, d = a;
    for (; i + 32 <= n; i += 32) {
        const __m128i *p = (const __m128i *)(values + i);
        // Unaligned loads are used, so the map may start at any address.
        a = _mm_or_si128(a, _mm_subs_epu16(_mm_loadu_si128(p), largest));
        b = _mm_or_si128(b, _mm_subs_epu16(_mm_loadu_si128(p + 1), largest));
        c = _mm_or_si128(c, _mm_subs_epu16(_mm_loadu_si128(p + 2), largest));
        d = _mm_or_si128(d, _mm_subs_epu16(_mm_loadu_si128(p + 3), largest));
    }
    __m128i all = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    // The comparison turns each zero lane into ones, so a mask of 0xFFFF means that no value lay
    // outside. Any other mask ends the search before the remaining values are read.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(all, _mm_setzero_si128())) != 0xFFFF) return true;
#endif
    for (; i < n; i++) {
        // As an unsigned value -1 becomes 65535, so one comparison catches negative and too large
        // values.
        uint16_t value = (uint16_t)values[i];
        out |= (uint16_t)(value > (uint16_t)INTEGRITY_MAX_TERRAIN ? value - INTEGRITY_MAX_TERRAIN : 0);
    }
    return out != 0;
}

// The result is the number of failing value checks plus the damaged guards. It does not depend on
// the latches: a lasting failure is logged once but counted at each call.
int Integrity_Checkpoint(const char *name)
{
    if (name == nullptr) {
        name = "(unnamed checkpoint)";
    }
    int failing = 0;

    int bad = _map_plane < 0 || _map_plane > 1;
    failing += bad;
    if (Latch_Changed(&m_latch.map_plane, bad)) {
        INTEGRITY_LOG("[INTEGRITY] %s: %s_map_plane = %d, expected 0..%d", name, bad ? "" : CLEARED, _map_plane, 1);
    }

    bad =
        _active_world_x < 0 || _active_world_x >= WORLD_WIDTH || _active_world_y < 0 || _active_world_y >= WORLD_HEIGHT;
    failing += bad;
    if (Latch_Changed(&m_latch.active_world, bad)) {
        INTEGRITY_LOG("[INTEGRITY] %s: %s_active_world = (%d,%d), expected (0..%d, 0..%d)", name, bad ? "" : CLEARED,
                      _active_world_x, _active_world_y, WORLD_WIDTH - 1, WORLD_HEIGHT - 1);
    }

    // This is a number of units and not an index, so the upper limit itself is allowed.
    bad = _units < 0 || _units > UNIT_MAX_IN_USE;
    failing += bad;
    if (Latch_Changed(&m_latch.units, bad)) {
        INTEGRITY_LOG("[INTEGRITY] %s: %s_units = %d, expected 0..%d", name, bad ? "" : CLEARED, _units,
                      UNIT_MAX_IN_USE);
    }

    // These stay 0 when the map passes, so the cleared line reports 0 squares and (0,0,0) = 0. A
    // null map also passes.
    int count = 0;
    int first_x = 0, first_y = 0, first_p = 0, first_value = 0;
    // Every frame passes here: one branch-free pass over the map finds whether any square is
    // out of range, and only then are they counted.
    bool out_of_range = _world_maps != nullptr && Any_Terrain_Out_Of_Range(_world_maps, NUM_PLANES * WORLD_SIZE);
    if (out_of_range) {
        for (int wp = 0; wp < NUM_PLANES; wp++) {
            for (int wy = 0; wy < WORLD_HEIGHT; wy++) {
                for (int wx = 0; wx < WORLD_WIDTH; wx++) {
                    int16_t terrain = _world_maps[World_Square_Index(wx, wy, wp)];
                    if (terrain < 0 || terrain > INTEGRITY_MAX_TERRAIN) {
                        // The first square is the lowest in plane, then row, then column,
                        // following the loops.
                        if (count == 0) {
                            first_x = wx;
                            first_y = wy;
                            first_p = wp;
                            first_value = terrain;
                        }
                        count++;
                    }
                }
            }
        }
    }
    bad = count > 0;
    failing += bad;
    if (Latch_Changed(&m_latch.terrain, bad)) {
        INTEGRITY_LOG("[INTEGRITY] %s: %s_world_maps has %d squares with a terrain index outside 0..%d; first at "
                      "(%d,%d,%d) = %d",
                      name, bad ? "" : CLEARED, count, INTEGRITY_MAX_TERRAIN, first_x, first_y, first_p, first_value);
    }

    return failing + Check_Pool_Guards(name);
}

// The caller owns the latch and does the counting. Counts of 0, 3, 5 and 0 in turn give two lines,
// one at the 3 and one at the last 0. The square is used only when something was refused.
void Integrity_Report_Refused_Squares(const char *name, int16_t *latch, int count, int16_t wx, int16_t wy, int16_t wp)
{
    if (name == nullptr) {
        name = "(unnamed checkpoint)";
    }
    // The null test comes first because Latch_Changed writes through the pointer; without a latch
    // nothing is logged.
    if (latch == nullptr || !Latch_Changed(latch, count > 0)) {
        return;
    }
    if (count > 0) {
        INTEGRITY_LOG("[INTEGRITY] %s: refused to draw %d squares with an invalid plane/square/terrain index (wp = %d; "
                      "first at (%d,%d)) -- drawn as unexplored instead of reading outside the map data",
                      name, count, wp, wx, wy);
    } else {
        INTEGRITY_LOG("[INTEGRITY] %s: cleared -- drawing every square again (wp = %d)", name, wp);
    }
}
