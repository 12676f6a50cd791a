#include "Glyph_Runs.h"

#include <cstring>

#include "Font_Image.h"

namespace {

constexpr int GLYPHS_KEPT = 16;
constexpr int COLUMNS_MAX = 256;  // a width is one byte
// Every glyph byte is at most one run: a glyph holds at most the image's size in runs, and the
// store takes any glyph after it is emptied.
constexpr uint32_t RUNS_KEPT = 4 * FONTS_LBX_ENTRY_0_SIZE;
// The image's first bytes are the printer's own state (colours, sizes, the current style's
// tables), rewritten as it prints: a glyph that reads them is kept with a copy of those it read.
constexpr uint32_t LIVE_BYTES = FONT_STYLE_HEIGHTS;

struct Kept_Glyph {
    const uint8_t *font;
    uint32_t at;
    int width;
    bool alias;
    uint32_t first_run;
    int first_column;
    uint32_t live_end;  // the state bytes the glyph read, from at up to live_end, are copied in live
    uint8_t live[LIVE_BYTES];
};

struct Glyph_Run_Store {
    Kept_Glyph glyphs[GLYPHS_KEPT];
    int glyphs_kept;
    Glyph_Run runs[RUNS_KEPT];
    uint32_t runs_used;
    uint32_t column_ends[GLYPHS_KEPT * COLUMNS_MAX];
    int columns_used;
};
Glyph_Run_Store m_store;

// Reads width columns from at, up to the image's end; returns where the glyph's bytes end.
uint32_t Read(const uint8_t *font, uint32_t at, int width, bool alias, Glyph_Run *runs, uint32_t *column_ends)
{
    uint32_t n_runs = 0;
    return Glyph_Code_Read(
        font, at, (uint32_t)FONTS_LBX_ENTRY_0_SIZE, width,
        [&](int, int32_t top, int count, int index) {
            if (!(alias && index == 0)) runs[n_runs++] = {top, (uint8_t)count, (uint8_t)index};
        },
        [&](int column) { column_ends[column] = n_runs; });
}

bool Live_Bytes_Alike(const Kept_Glyph &k, const uint8_t *font)
{
    return k.live_end <= k.at || std::memcmp(k.live, font + k.at, k.live_end - k.at) == 0;
}

}  // namespace

Glyph_Runs Glyph_Runs_Read(const uint8_t *font, uint32_t at, int width, bool alias)
{
    if (width < 0) width = 0;
    if (width > COLUMNS_MAX) width = COLUMNS_MAX;
    Glyph_Run_Store &s = m_store;
    for (int i = 0; i < s.glyphs_kept; ++i) {
        const Kept_Glyph &k = s.glyphs[i];
        if (k.at == at && k.font == font && k.width == width && k.alias == alias && Live_Bytes_Alike(k, font))
            return {s.runs + k.first_run, s.column_ends + k.first_column, width};
    }
    uint32_t most = at < (uint32_t)FONTS_LBX_ENTRY_0_SIZE ? (uint32_t)FONTS_LBX_ENTRY_0_SIZE - at : 0;
    if (s.glyphs_kept == GLYPHS_KEPT || RUNS_KEPT - s.runs_used < most) Glyph_Runs_Forget_All();
    Kept_Glyph &k = s.glyphs[s.glyphs_kept++];
    k.font = font;
    k.at = at;
    k.width = width;
    k.alias = alias;
    k.first_run = s.runs_used;
    k.first_column = s.columns_used;
    Glyph_Run *runs = s.runs + k.first_run;
    uint32_t *column_ends = s.column_ends + k.first_column;
    uint32_t end = Read(font, at, width, alias, runs, column_ends);
    k.live_end = end < LIVE_BYTES ? end : LIVE_BYTES;
    if (k.live_end > at) std::memcpy(k.live, font + at, k.live_end - at);
    s.runs_used += width > 0 ? column_ends[width - 1] : 0;
    s.columns_used += width;
    return {runs, column_ends, width};
}

void Glyph_Runs_Forget_All(void)
{
    m_store.glyphs_kept = 0;
    m_store.runs_used = 0;
    m_store.columns_used = 0;
}
