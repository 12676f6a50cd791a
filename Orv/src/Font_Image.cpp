#include "Font_Image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "STU_LE.h"

namespace {

// The glyph source: a small 3-wide face, one art per character 32..126, rows split by '/',
// '#' a pixel. Rows 0-4 hold capitals; a sixth row is the descender.
const char *const TINY[95] = {
    "..",                             // space
    "#/#/#/./#",                      // !
    "#.#/#.#",                        // "
    "#.#/###/#.#/###/#.#",            // #
    ".##/##./.#./.##/##.",            // $
    "#../..#/.#./#../..#",            // %
    ".#./#.#/.#./#.#/.##",            // &
    "#/#",                            // '
    ".#/#./#./#./#./.#",              // ( (into the descender row, so that it is not a C)
    "#./.#/.#/.#/.#/#.",              // )
    "#.#/.#./#.#",                    // * (raised, so that it is not an x)
    ".../.#./###/.#.",                // +
    "././././#/#",                    // ,
    ".../.../###",                    // -
    "././././#",                      // .
    "..#/..#/.#./#../#..",            // /
    ".#./#.#/#.#/#.#/.#.",            // 0 (round, not the square o)
    ".#./##./.#./.#./.#.",            // 1
    ".#./#.#/..#/.#./###",            // 2
    "##./..#/.##/..#/##.",            // 3
    "#../#.#/###/..#/..#",            // 4
    "###/#../.##/..#/..#/##.",        // 5 (its bowl reaches below the line: not an S, shadowed or not)
    ".##/#../###/#.#/###",            // 6
    "###/..#/.#./.#./.#.",            // 7
    "###/#.#/###/#.#/###",            // 8
    "###/#.#/###/..#/##.",            // 9
    "./#/./#",                        // :
    "./#/./#/#",                      // ;
    "..#/.#./#../.#./..#",            // <
    ".../###/.../###",                // =
    "#../.#./..#/.#./#..",            // >
    "###/..#/.#./.../.#.",            // ?
    ".#./#.#/###/#../.##",            // @
    ".#./#.#/###/#.#/#.#",            // A
    "##./#.#/###/#.#/##.",            // B (its middle bar closes at the right: open there, B read as E)
    ".##/#../#../#../.##",            // C
    "##./#.#/#.#/#.#/##.",            // D
    "###/#../##./#../###",            // E
    "###/#../##./#../#..",            // F
    ".##/#../#.#/#.#/.##",            // G
    "#.#/#.#/###/#.#/#.#",            // H
    "###/.#./.#./.#./###",            // I
    "..#/..#/..#/#.#/.#.",            // J
    "#.#/#.#/##./#.#/#.#",            // K
    "#../#../#../#../###",            // L
    "#...#/##.##/#.#.#/#...#/#...#",  // M
    "#..#/##.#/##.#/#.##/#.##",       // N (its diagonal runs down to the line: halfway, N read as M)
    ".#./#.#/#.#/#.#/.#.",            // O
    "###/#.#/###/#../#..",            // P
    ".#./#.#/#.#/##./.##",            // Q
    "###/#.#/##./#.#/#.#",            // R
    ".##/#../.#./..#/##.",            // S
    "###/.#./.#./.#./.#.",            // T
    "#.#/#.#/#.#/#.#/###",            // U
    "#.#/#.#/#.#/.#./.#.",            // V
    "#...#/#...#/#.#.#/#.#.#/.#.#.",  // W
    "#.#/#.#/.#./#.#/#.#",            // X
    "#.#/#.#/.#./.#./.#.",            // Y
    "###/..#/.#./#../###",            // Z
    "##/#./#./#./##",                 // [
    "#../#../.#./..#/..#",            // backslash
    "##/.#/.#/.#/##",                 // ]
    ".#./#.#",                        // ^
    ".../.../.../.../###",            // _
    "#./.#",                          // `
    ".../##./..#/.##/###",            // a (two storeys: the square o is a bowl alone)
    "#../##./#.#/#.#/##.",            // b
    ".../.##/#../#../.##",            // c
    "..#/.##/#.#/#.#/.##",            // d
    ".../.#./###/#../.##",            // e
    ".##/#../##./#../#..",            // f
    ".../.##/#.#/.##/..#/##.",        // g
    "#../##./#.#/#.#/#.#",            // h
    "#/./#/#/#",                      // i
    ".#/../.#/.#/.#/#.",              // j
    "#../#.#/##./#.#/#.#",            // k
    "#/#/#/#/#",                      // l
    "...../####./#.#.#/#.#.#/#.#.#",  // m
    ".../##./#.#/#.#/#.#",            // n
    ".../###/#.#/#.#/###",            // o
    ".../##./#.#/#.#/##./#..",        // p
    ".../.##/#.#/#.#/.##/..#",        // q
    "../##/#./#./#.",                 // r (two wide, so that a name fits its column)
    ".../.##/#../..#/##.",            // s
    ".#./###/.#./.#./..#",            // t
    ".../#.#/#.#/#.#/.##",            // u
    ".../#.#/#.#/#.#/.#.",            // v
    "...../#...#/#.#.#/#.#.#/.#.#.",  // w
    ".../#.#/.#./.#./#.#",            // x
    ".../#.#/#.#/.##/..#/##.",        // y
    ".../###/.#./#../###",            // z
    ".##/.#./##./.#./.##",            // {
    "#/#/#/#/#",                      // |
    "##./.#./.##/.#./##.",            // }
    "..../.#.#/#.#.",                 // ~
};

// The stretched faces keep square digits: their height keeps them apart from the letters, while
// the small faces' digits take rounder shapes to stay apart from S, Z, B and the like.
const char *const TALL_DIGITS[10] = {
    ".#./#.#/#.#/#.#/.#.", ".#./##./.#./.#./###", "###/..#/###/#../###", "###/..#/.##/..#/###", "#.#/#.#/###/..#/..#",
    "###/#../###/..#/###", "###/#../###/#.#/###", "###/..#/.#./.#./.#.", "###/#.#/###/#.#/###", "###/#.#/###/..#/###",
};

// The tall faces' letters, drawn for their nine rows rather than stretched from the small face:
// capitals seven rows high, the small letters five rows high from row 2 with their descenders in
// rows 7 and 8, so that a small letter is not read as its capital. Bowls and counters are two
// columns wide, so that a shadow one pixel to the lower right still leaves a column of them open.
const char *const TALL_LETTERS[52] = {
    ".##./#..#/#..#/####/#..#/#..#/#..#",            // A
    "###./#..#/#..#/###./#..#/#..#/###.",            // B
    ".###/#.../#.../#.../#.../#.../.###",            // C
    "###./#..#/#..#/#..#/#..#/#..#/###.",            // D
    "####/#.../#.../###./#.../#.../####",            // E
    "####/#.../#.../###./#.../#.../#...",            // F
    ".###/#.../#.../#.##/#..#/#..#/.###",            // G
    "#..#/#..#/#..#/####/#..#/#..#/#..#",            // H
    "###/.#./.#./.#./.#./.#./###",                   // I
    "..##/...#/...#/...#/...#/#..#/.##.",            // J
    "#..#/#..#/#.#./##../#.#./#..#/#..#",            // K
    "#.../#.../#.../#.../#.../#.../####",            // L
    "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#",     // M
    "#..#/##.#/##.#/#.##/#.##/#..#/#..#",            // N
    ".##./#..#/#..#/#..#/#..#/#..#/.##.",            // O
    "###./#..#/#..#/###./#.../#.../#...",            // P
    ".##./#..#/#..#/#..#/#..#/#.#./.#.#",            // Q
    "###./#..#/#..#/###./#.#./#..#/#..#",            // R
    ".###/#.../#.../.##./...#/...#/###.",            // S
    "#####/..#../..#../..#../..#../..#../..#..",     // T
    "#..#/#..#/#..#/#..#/#..#/#..#/.##.",            // U
    "#...#/#...#/#...#/#...#/.#.#./.#.#./..#..",     // V
    "#...#/#...#/#...#/#.#.#/#.#.#/##.##/#...#",     // W
    "#...#/#...#/.#.#./..#../.#.#./#...#/#...#",     // X
    "#...#/#...#/.#.#./..#../..#../..#../..#..",     // Y
    "####/...#/..#./..#./.#../#.../####",            // Z
    "..../..../.##./...#/.###/#..#/.###",            // a
    "#.../#.../###./#..#/#..#/#..#/###.",            // b
    "..../..../.###/#.../#.../#.../.###",            // c
    "...#/...#/.###/#..#/#..#/#..#/.###",            // d
    "..../..../.##./#..#/####/#.../.###",            // e
    ".##/#../###/#../#../#../#..",                   // f
    "..../..../.###/#..#/#..#/#..#/.###/...#/.##.",  // g
    "#.../#.../###./#..#/#..#/#..#/#..#",            // h
    "#/./#/#/#/#/#",                                 // i
    ".#/../.#/.#/.#/.#/.#/.#/#.",                    // j
    "#.../#.../#..#/#.#./##../#.#./#..#",            // k
    "#/#/#/#/#/#/#",                                 // l
    "...../...../####./#.#.#/#.#.#/#.#.#/#.#.#",     // m
    "..../..../###./#..#/#..#/#..#/#..#",            // n
    "..../..../.##./#..#/#..#/#..#/.##.",            // o
    "..../..../###./#..#/#..#/#..#/###./#.../#...",  // p
    "..../..../.###/#..#/#..#/#..#/.###/...#/...#",  // q
    ".../.../#.#/##./#../#../#..",                   // r
    "..../..../.###/#.../.##./...#/###.",            // s
    ".#./.#./###/.#./.#./.#./..#",                   // t
    "..../..../#..#/#..#/#..#/#..#/.###",            // u
    "...../...../#...#/#...#/.#.#./.#.#./..#..",     // v
    "...../...../#...#/#...#/#.#.#/#.#.#/.#.#.",     // w
    "..../..../#..#/#..#/.##./#..#/#..#",            // x
    "..../..../#..#/#..#/#..#/#..#/.###/...#/.##.",  // y
    "..../..../####/...#/.##./#.../####",            // z
};

// The labels' face takes its own 6 and 7, so that a digit after a capital (the function keys
// "F6" and "F7" of the advisors' list) does not read as the e or T of the small face: the 6 is a
// column wider with a curled top, and the 7 is a bar with a stroke bending left that stops a row
// above the line (one that ends bent at the line reads as a 2). Its g closes a loop under the
// bowl: with an open tail like the 3's it read as one.
const char *const LABEL_DIGIT_6 = ".##./##../####/#..#/.##.";
const char *const LABEL_DIGIT_7 = "###/..#/..#/.#.";
const char *const LABEL_G = ".../.##/#.#/.##/#.#/.#.";

// The first small face is printed twice a row apart for the main screen's raised "Moves:" and its
// number, which joins strokes one row apart and so closes every gap one row high: its s reaches a
// row below the line with a diagonal spine, so that the doubled s stays an s rather than closing
// into an a or an 8, and its v ends in a point two rows long, so that the doubled v keeps it rather
// than a u's flat foot. Its e is round, its bowl closed over a gap two rows high in its middle
// column, its foot a point open at the right: doubled, it keeps a hole and its opening where the e
// with a bar closed into a blot (a wider e would carry the face's lines past their panels). Its 2
// is four wide and rounds into its diagonal from the right only: the three-wide 2's left hook
// closed into a loop doubled, read as an a or a 9. Its colon's dots stand two rows apart, so that
// doubled they do not run into one bar. Its 1 bends its flag off the stem's top row: a flag a row
// lower doubled into a square block left of the stem, the crossing of a 4 ("Moves: 1" read
// "Moves: 4"). (The labels' face keeps the four-row s: a paragraph read its lowered s as a g.)
const char *const RAISED_S = ".../.##/#../.#./..#/##.";
const char *const RAISED_V = ".../#.#/#.#/.#./.#.";
const char *const RAISED_E = ".../.#./#.#/#../.#.";
const char *const RAISED_2 = ".##./...#/..#./.#../####";
const char *const RAISED_COLON = "./#/././#";
const char *const RAISED_1 = "##./.#./.#./.#./.#.";

// A glyph as a grid of colour indices, -1 where nothing is drawn.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<int> cells;
    int At(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= width || y >= height) ? -1 : cells[(size_t)y * width + x];
    }
    void Set(int x, int y, int v) { cells[(size_t)y * width + x] = v; }
};

Grid Parse(const char *art, int height)
{
    std::vector<std::string> rows;
    std::string row;
    for (const char *p = art;; ++p) {
        if (*p == '/' || *p == 0) {
            rows.push_back(row);
            row.clear();
            if (*p == 0) break;
        } else {
            row += *p;
        }
    }
    Grid g;
    g.width = (int)rows[0].size();
    g.height = height;
    g.cells.assign((size_t)g.width * height, -1);
    for (int y = 0; y < (int)rows.size() && y < height; ++y)
        for (int x = 0; x < g.width && x < (int)rows[(size_t)y].size(); ++x)
            if (rows[(size_t)y][(size_t)x] == '#') g.Set(x, y, 1);
    return g;
}

// Five rows to seven and the descender doubled: rows 1 and 3 and the descender repeat;
// the middle column repeats so that the face is four wide.
Grid Tall(const Grid &g)
{
    static const int ROW_FROM[9] = {0, 1, 1, 2, 3, 3, 4, 5, 5};
    Grid t;
    t.width = g.width >= 3 ? g.width + 1 : g.width;
    t.height = 9;
    t.cells.assign((size_t)t.width * t.height, -1);
    int middle = g.width / 2;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < t.width; ++x) {
            int sx = (g.width >= 3 && x > middle) ? x - 1 : x;
            t.Set(x, y, g.At(sx, ROW_FROM[y]));
        }
    return t;
}

// Doubled with the corner rule of the EPX scaler, which rounds the diagonals.
Grid Double(const Grid &g, int height)
{
    Grid d;
    d.width = g.width * 2;
    d.height = height;
    d.cells.assign((size_t)d.width * d.height, -1);
    for (int y = 0; y < g.height && y * 2 + 1 < height; ++y)
        for (int x = 0; x < g.width; ++x) {
            bool p = g.At(x, y) >= 0;
            bool a = g.At(x, y - 1) >= 0, b = g.At(x + 1, y) >= 0, c = g.At(x - 1, y) >= 0, dd = g.At(x, y + 1) >= 0;
            bool e1 = p, e2 = p, e3 = p, e4 = p;
            if (!p) {
                e1 = c && a && !dd && !b;
                e2 = a && b && !c && !dd;
                e3 = dd && c && !a && !b;
                e4 = b && dd && !a && !c;
            }
            if (e1) d.Set(2 * x, 2 * y, 1);
            if (e2) d.Set(2 * x + 1, 2 * y, 1);
            if (e3) d.Set(2 * x, 2 * y + 1, 1);
            if (e4) d.Set(2 * x + 1, 2 * y + 1, 1);
        }
    return d;
}

// Every pixel of a glyph is in colour index 1, the ink of every colour set the screens pass
// (index 0 is their edge colour, the others often unset or dark).
void Colour(Grid &g)
{
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.At(x, y) >= 0) g.Set(x, y, 1);
}

std::vector<uint8_t> Encode(const Grid &g)
{
    std::vector<uint8_t> out;
    for (int x = 0; x < g.width; ++x) {
        int y = 0;
        while (y < g.height) {
            int v = g.At(x, y);
            int n = 1;
            while (y + n < g.height && g.At(x, y + n) == v && n < (v < 0 ? 127 : 7)) ++n;
            bool trailing = true;
            for (int k = y; k < g.height; ++k)
                if (g.At(x, k) >= 0) trailing = false;
            if (v < 0 && trailing) break;
            out.push_back(v < 0 ? (uint8_t)(0x80 | n) : (uint8_t)(n * 16 + v));
            y += n;
        }
        out.push_back(GLYPH_END_COLUMN);
    }
    return out;
}

// The five-row face has no row below the line: a character that reaches below it keeps its bowl
// in the small letters' rows and its tail in the last row, so that g and y are not read as G and 9
// nor p and q as P and 9; the 5 closes its bowl on the line, with a bar in its middle row that the
// S has not.
const char *Five_Row_Art(int ch)
{
    switch (ch) {
    case '5': return "###/#../##./..#/##.";
    case '(': return ".#/#./#./#./.#";
    case ')': return "#./.#/.#/.#/#.";
    case ',': return "./././#/#";
    case ';': return "./#/./#/#";
    case 'g': return ".../###/#.#/###/..#";
    case 'j': return ".#/../.#/.#/#.";
    case 'p': return ".../###/#.#/###/#..";
    case 'q': return ".../.##/#.#/.##/..#";
    case 'y': return ".../#.#/.#./.#./#..";
    default: return TINY[ch - 32];
    }
}

// A letter of the tall faces from its own art; every other character stretched from the small face.
Grid Tall_Letter(int ch, const Grid &base)
{
    if (ch >= 'A' && ch <= 'Z') return Parse(TALL_LETTERS[ch - 'A'], 9);
    if (ch >= 'a' && ch <= 'z') return Parse(TALL_LETTERS[26 + ch - 'a'], 9);
    return Tall(base);
}

struct Style_Plan {
    int height;
    int space;
};

const Style_Plan PLANS[FONT_STYLES] = {
    {6, 2}, {6, 2}, {9, 3}, {9, 3}, {10, 3}, {16, 4}, {5, 2}, {10, 3},
};

Grid Style_Glyph(int style, int ch)
{
    // The square o of the small faces reads as a blot once stretched: the tall faces take a
    // round one.
    bool stretched = style == 2 || style == 3 || style == 5 || style == 7;
    const char *art = TINY[ch - 32];
    if (stretched && ch == 'o') art = ".../.#./#.#/#.#/.#.";
    if (stretched && ch >= '0' && ch <= '9') art = TALL_DIGITS[ch - '0'];
    if (style == 4 && ch == '6') art = LABEL_DIGIT_6;
    if (style == 4 && ch == '7') art = LABEL_DIGIT_7;
    if (style == 4 && ch == 'g') art = LABEL_G;
    if (style == 0 && ch == 's') art = RAISED_S;
    if (style == 0 && ch == 'v') art = RAISED_V;
    if (style == 0 && ch == 'e') art = RAISED_E;
    if (style == 0 && ch == '2') art = RAISED_2;
    if (style == 0 && ch == ':') art = RAISED_COLON;
    if (style == 0 && ch == '1') art = RAISED_1;
    Grid base = Parse(art, 6);
    Grid g;
    switch (style) {
    case 0:
    case 1: g = base; break;
    case 2:
    case 3: g = Tall_Letter(ch, base); break;
    case 4:
        // The labels' face: the small face in a taller line, capitals five rows high, so that
        // label lines seven rows apart and a number printed a few pixels after a short label
        // stay apart.
        g = base;
        g.height = 10;
        g.cells.resize((size_t)g.width * 10, -1);
        break;
    case 7:
        // The face of what is not known yet (spells not learned): the tall face over a dotted
        // line, one dot every other column of the text.
        g = Tall_Letter(ch, base);
        g.height = 10;
        g.cells.resize((size_t)g.width * 10, -1);
        for (int x = 0; x < g.width; x += 2) g.Set(x, 9, 1);
        break;
    case 5: g = Double(base, 12); break;
    default: g = Parse(Five_Row_Art(ch), 5); break;
    }
    if (ch == 32) {
        g.width = PLANS[style].space;
        g.cells.assign((size_t)g.width * g.height, -1);
    }
    Colour(g);
    return g;
}

void Put_Current_Style(uint8_t *image, int style)
{
    LE_Put_U16(image + FONT_CURRENT_HEIGHT, LE_U16(image + FONT_STYLE_HEIGHTS + 2 * style));
    LE_Put_U16(image + FONT_HORIZONTAL_SPACING, LE_U16(image + FONT_STYLE_HSPACING + 2 * style));
    LE_Put_U16(image + FONT_VERTICAL_SPACING, LE_U16(image + FONT_STYLE_VSPACING + 2 * style));
    LE_Put_U16(image + FONT_LINE_FEED,
               (uint16_t)(LE_U16(image + FONT_CURRENT_HEIGHT) + LE_U16(image + FONT_VERTICAL_SPACING)));
    std::memcpy(image + FONT_CURRENT_WIDTHS, image + FONT_STYLE_WIDTHS + FONT_GLYPHS * style, FONT_GLYPHS);
    std::memcpy(image + FONT_CURRENT_OFFSETS, image + FONT_STYLE_OFFSETS + 2 * FONT_GLYPHS * style, 2 * FONT_GLYPHS);
}

std::array<uint8_t, FONTS_LBX_ENTRY_0_SIZE> Build_Font_Image()
{
    std::array<uint8_t, FONTS_LBX_ENTRY_0_SIZE> image{};
    std::vector<std::pair<std::vector<uint8_t>, uint16_t>> written;  // identical glyphs share their bytes
    size_t at = FONT_GLYPH_DATA;
    auto place = [&](const std::vector<uint8_t> &bytes) -> uint16_t {
        for (const auto &w : written)
            if (w.first == bytes) return w.second;
        if (at + bytes.size() > image.size()) return 0;
        if (!bytes.empty()) std::memcpy(image.data() + at, bytes.data(), bytes.size());
        written.push_back({bytes, (uint16_t)at});
        at += bytes.size();
        return written.back().second;
    };
    uint16_t empty = place({});
    for (int s = 0; s < FONT_STYLES; ++s) {
        LE_Put_U16(image.data() + FONT_STYLE_HEIGHTS + 2 * s, (uint16_t)PLANS[s].height);
        LE_Put_U16(image.data() + FONT_STYLE_HSPACING + 2 * s, 1);
        LE_Put_U16(image.data() + FONT_STYLE_VSPACING + 2 * s, PLANS[s].height >= 9 ? 2 : 1);
        for (int ch = 32; ch < 128; ++ch) {
            uint8_t width = 0;
            uint16_t offset = empty;
            if (ch < 127) {
                Grid g = Style_Glyph(s, ch);
                width = (uint8_t)g.width;
                offset = place(Encode(g));
            }
            image[(size_t)FONT_STYLE_WIDTHS + FONT_GLYPHS * s + (ch - 32)] = width;
            LE_Put_U16(image.data() + FONT_STYLE_OFFSETS + 2 * (FONT_GLYPHS * s + (ch - 32)), offset);
        }
    }
    // Colour set 0 as the current colours, style 0 current.
    for (int i = 0; i < 16; ++i) image[(size_t)FONT_CURRENT_COLORS + i] = (uint8_t)i;
    Put_Current_Style(image.data(), 0);
    return image;
}

}  // namespace

const uint8_t *FONTS_LBX_ENTRY_0(void)
{
    static const std::array<uint8_t, FONTS_LBX_ENTRY_0_SIZE> image = Build_Font_Image();
    return image.data();
}

// Border styles: no engine service reads them; the entry is carried at its size, empty.
const uint8_t *FONTS_LBX_ENTRY_1(void)
{
    static const std::array<uint8_t, FONTS_LBX_ENTRY_1_SIZE> borders{};
    return borders.data();
}
