// Texts kept drawn: a string printed onto the page a second time is drawn, off the page, into rows of
// pixels and masks, and kept under everything its pixels depend on (the font image's address,
// colours, colour sets, spacing, the alias rule, the justification, the text's bytes and its
// glyphs' widths and offsets). Printing it again is one masked 16-byte write per 16 columns of each row.
// Glyph bytes are not part of the key: whoever writes glyph bytes into a font image forgets
// every kept text (Text_Rows_Forget_All, which Glyph_Rows_Forget_All calls).
#pragma once

#include <cstdint>
#include <vector>

struct Text_Run {
    bool usable = false;       // false: the text drew outside its off-page area; print it directly
    bool set_changes = false;  // the text's colour codes leave another colour set current
    uint8_t final_set = 0;
    int end_dx = 0;                     // the pen after the text, from its start
    int first_row = 0, rows = 0;        // rows from the text's top holding pixels
    int first_column = 0, columns = 0;  // columns from the text's start, a multiple of 16
    int last_column = 0;                // the last column holding a pixel
    std::vector<uint8_t> pixels;        // rows x columns, then the masks of those drawn
};

// The kept run for these key bytes, or nullptr; then keep says whether the text is worth
// keeping (it has been looked up before).
const Text_Run *Text_Rows_Find(const uint8_t *key, int length, bool *keep);

// Keeps a run built from two drawings of the text into areas of stride bytes a row, first
// filled with 0x00 and 0xFF: a pixel drawn reads alike in both. origin_x, origin_y is where the
// text started; clipped says some pixel fell outside the areas (the run is then kept unusable).
const Text_Run *Text_Rows_Keep(const uint8_t *key, int length, const uint8_t *on_00, const uint8_t *on_ff, int stride,
                               int height, int origin_x, int origin_y, bool clipped, int end_dx, bool set_changes,
                               uint8_t final_set);

// Draws the run with the text's start at page (x, y). Returns false, drawing nothing, when some
// pixel would fall outside (x1, y1)-(x2, y2) or a row write outside the page.
bool Text_Rows_Draw(const Text_Run &run, uint8_t *page, int x, int y, int x1, int y1, int x2, int y2);

void Text_Rows_Forget_All(void);
int Text_Rows_Kept(void);
