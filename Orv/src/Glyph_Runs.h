// Glyphs read into runs of pixels down each column for the column drawer, which takes the glyphs
// the kept rows do not (wider than 16 columns, taller than 32 rows, longer code, or drawn off the
// page). A damaged font image names glyphs of up to 255 columns, each running on to its end byte
// wherever that lies; a text draws each glyph in up to fourteen passes, and a paragraph may print
// the same line many times: the glyph's bytes are read once, and each drawing goes over its runs.
// Read glyphs are kept under the image's address, the glyph's place and width and the alias rule;
// glyph bytes are not compared, so Glyph_Rows_Forget_All forgets them with the kept rows.
#pragma once

#include <cstdint>

struct Glyph_Run {
    int32_t top;    // rows below the glyph's top
    uint8_t count;  // pixels, 1 to 7
    uint8_t index;  // colour index
};

struct Glyph_Runs {
    const Glyph_Run *runs;
    const uint32_t *column_ends;  // column c holds runs[c == 0 ? 0 : column_ends[c - 1]] up to runs[column_ends[c]]
    int width;
};

// The runs of the glyph whose columns start at font + at (width columns, read up to the end of
// the font image): the drawn runs only, so with alias set no run of colour index 0. The image's
// first bytes are the printer's own state, which changes as it prints: a glyph that reads them is
// read anew when they differ from those it was read from. The runs stay valid until the next call.
Glyph_Runs Glyph_Runs_Read(const uint8_t *font, uint32_t at, int width, bool alias);

void Glyph_Runs_Forget_All(void);
