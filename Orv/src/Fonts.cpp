#include "Fonts.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "File_Animation.h"
#include "Font_Image.h"
#include "GENDRAW.h"
#include "Glyph_Rows.h"
#include "Glyph_Runs.h"
#include "Palette.h"
#include "Pictures.h"
#include "Release.h"
#include "STU_LE.h"
#include "Text_Rows.h"
#include "Video.h"

namespace {
// Until Load_Font_File carves the areas, the engine works on these copies.
uint8_t m_font_until_carved[FONTS_LBX_ENTRY_0_SIZE];
uint8_t m_intensity_until_carved[256];

uint8_t *Initial_Font_Image(void)
{
    std::memcpy(m_font_until_carved, FONTS_LBX_ENTRY_0(), FONTS_LBX_ENTRY_0_SIZE);
    return m_font_until_carved;
}
}  // namespace

uint8_t *font_style_data = Initial_Font_Image();
uint8_t *font_header = font_style_data;
uint8_t *border_style_data = nullptr;
char font_name[FONT_NAME_SIZE] = "";
uint8_t *palette_intensity_remap_table = m_intensity_until_carved;

int16_t print_xpos = 0;
int16_t print_ypos = 0;
uint8_t outline_color = 0;
int16_t draw_alias_flag = 0;

namespace {

int16_t m_current_font_style = 0;
int16_t m_current_normal_color = 0;
int16_t m_current_highlight_color = 0;
int16_t m_current_special_color = 0;
uint8_t old_alias_colors[16];
uint8_t m_old_slot_alias[4];
bool m_pixels_outside = false;  // the column drawer left glyph pixels out, outside its rectangle
uint8_t *Font(void) { return font_style_data; }

// Where glyphs land: pixel (x, y) at base + x * col_step + y * row_step, only inside the
// inclusive rectangle; alias_skip leaves colour index 0 undrawn during outline passes.
struct Text_Target {
    uint8_t *base;
    int col_step, row_step;
    int x1, y1, x2, y2;
    int page;
};

Text_Target Page_Text_Target(void)
{
    return {current_video_page, 1, SCREEN_WIDTH, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 1};
}

Text_Target Window_Text_Target(void)
{
    Text_Target t = Page_Text_Target();
    t.x1 = screen_window_x1 < 0 ? 0 : screen_window_x1;
    t.y1 = screen_window_y1 < 0 ? 0 : screen_window_y1;
    t.x2 = screen_window_x2 > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : screen_window_x2;
    t.y2 = screen_window_y2 > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : screen_window_y2;
    t.page = 0;
    return t;
}

Text_Target Bitmap_Text_Target(uint8_t *bitmap)
{
    int w = LE_U16(bitmap + PICTURE_WIDTH);
    int h = LE_U16(bitmap + PICTURE_HEIGHT);
    return {bitmap + PICTURE_BITMAP_HEADER, h, 1, 0, 0, w - 1, h - 1, 0};
}

// A run's pixels down a column, STEP bytes apart: at most seven, written without a loop at fixed
// offsets.
template <int STEP> void Put_Run_Stepped(uint8_t *to, int count, uint8_t color)
{
    switch (count) {
    case 7: to[6 * STEP] = color; [[fallthrough]];
    case 6: to[5 * STEP] = color; [[fallthrough]];
    case 5: to[4 * STEP] = color; [[fallthrough]];
    case 4: to[3 * STEP] = color; [[fallthrough]];
    case 3: to[2 * STEP] = color; [[fallthrough]];
    case 2: to[STEP] = color; [[fallthrough]];
    default: to[0] = color;
    }
}

// The same for any step; the page's rows and a bitmap's are the steps known here.
void Put_Run(uint8_t *to, std::ptrdiff_t step, int count, uint8_t color)
{
    if (step == SCREEN_WIDTH)
        Put_Run_Stepped<SCREEN_WIDTH>(to, count, color);
    else if (step == 1)
        Put_Run_Stepped<1>(to, count, color);
    else
        for (int k = 0; k < count; ++k) to[k * step] = color;
}

struct Offset {
    int dx, dy;
};

// Passes drawn together, each at its offset from the text's place: the outline passes, which all
// paint the one outline colour, so that their order does not show.
struct Pass_Set {
    const Offset *offsets;
    int count;
};
constexpr int PASSES_MAX = 13;
constexpr Offset ONE_PASS_OFFSET = {0, 0};
constexpr Pass_Set ONE_PASS = {&ONE_PASS_OFFSET, 1};

// The rows of the column at column from row from up to row to (not included), cut to the
// rectangle.
void Put_Rows(const Text_Target &t, std::ptrdiff_t column, int from, int to, uint8_t color)
{
    if (from < t.y1 || to - 1 > t.y2) {
        m_pixels_outside = true;
        if (from < t.y1) from = t.y1;
        if (to - 1 > t.y2) to = t.y2 + 1;
    }
    int count = to - from;
    if (count <= 0) return;
    uint8_t *at = t.base + (column + (std::ptrdiff_t)from * t.row_step);
    for (; count > 7; count -= 7, at += 7 * t.row_step) Put_Run(at, t.row_step, 7, color);
    Put_Run(at, t.row_step, count, color);
}

// The glyph's runs in the passes of one dx (dys ascending), its top left at (x, y) before the
// passes' dys: each run is painted once over the rows its passes cover, cut to the rectangle as a
// whole; rows only grow down a column.
void Put_Glyph_Runs(const Text_Target &t, const Glyph_Runs &glyph, int x, int y, const uint8_t *colours,
                    const Offset *passes, int count)
{
    uint32_t run = 0;
    for (int c = 0; c < glyph.width; ++c) {
        uint32_t end = glyph.column_ends[c];
        if (run == end) continue;
        int px = x + c;
        if (px < t.x1 || px > t.x2) {
            m_pixels_outside = true;
            run = end;
            continue;
        }
        std::ptrdiff_t column = (std::ptrdiff_t)px * t.col_step;
        for (; run < end; ++run) {
            const Glyph_Run &r = glyph.runs[run];
            int from = y + passes[0].dy + r.top;
            if (from > t.y2) {
                m_pixels_outside = true;
                break;
            }
            int to = from + r.count;
            uint8_t color = colours[r.index];
            for (int k = 1; k < count; ++k) {
                int next = y + passes[k].dy + r.top;
                if (next > to) {
                    Put_Rows(t, column, from, to, color);
                    from = next;
                }
                to = next + r.count;
            }
            Put_Rows(t, column, from, to, color);
        }
        run = end;
    }
}

// Draws one character with its top left at (x, y), in each pass at its offset, and returns the pen
// after it.
int Print_Glyph(const Text_Target &t, int x, int y, uint8_t ch, const Pass_Set &passes)
{
    uint8_t *font = Font();
    if (ch < 32 || ch > 126) return x;
    int width = font[FONT_CURRENT_WIDTHS + ch - 32];
    int spacing = (int16_t)LE_U16(font + FONT_HORIZONTAL_SPACING);
    uint32_t at = LE_U16(font + FONT_CURRENT_OFFSETS + 2 * (ch - 32));
    bool alias = draw_alias_flag && t.page;
    const uint8_t *colours = font + FONT_CURRENT_COLORS;
    // The image's first bytes are the printer's own state, rewritten as it prints: a glyph read
    // from them (a damaged image) is never kept expanded, its bytes changing unannounced.
    bool rows = t.base == current_video_page && t.col_step == 1 && t.row_step == SCREEN_WIDTH &&
                at >= (uint32_t)FONT_STYLE_HEIGHTS;
    // The passes the kept rows do not draw, by dx and then dy.
    Offset left[PASSES_MAX];
    int count = 0;
    for (int i = 0; i < passes.count && i < PASSES_MAX; ++i) {
        Offset d = passes.offsets[i];
        if (rows && Glyph_Rows_Draw(font, FONTS_LBX_ENTRY_0_SIZE, at, width, colours, alias, t.base, x + d.dx, y + d.dy,
                                    t.x1, t.y1, t.x2, t.y2))
            continue;
        int k = count++;
        for (; k > 0 && (left[k - 1].dx > d.dx || (left[k - 1].dx == d.dx && left[k - 1].dy > d.dy)); --k)
            left[k] = left[k - 1];
        left[k] = d;
    }
    if (count == 0) return x + spacing + width;
    Glyph_Runs glyph = Glyph_Runs_Read(font, at, width, alias);
    for (int g = 0; g < count;) {
        int e = g + 1;
        while (e < count && left[e].dx == left[g].dx) ++e;
        Put_Glyph_Runs(t, glyph, x + left[g].dx, y, colours, left + g, e - g);
        g = e;
    }
    return x + spacing + width;
}

bool Ends_Measure(uint8_t ch)
{
    return ch == TEXT_END || ch == TEXT_LINE_BREAK || ch == TEXT_LINE_BREAK_2 || ch == TEXT_STOP || ch == TEXT_TAB ||
           ch == TEXT_TAB_2;
}

struct Justify {
    int each = 0;   // pixels every blank adds
    int extra = 0;  // the first this many blanks add one more
};

Justify Plan_Justify(const char *text, int16_t width)
{
    Justify j;
    if (width & 0x8000) return j;
    int blanks = 0;
    for (const uint8_t *p = (const uint8_t *)text; !Ends_Measure(*p); ++p)
        if (*p == ' ') ++blanks;
    int extra = width - Get_String_Width(text);
    if (blanks > 0 && extra > 0) {
        j.each = extra / blanks;
        j.extra = extra % blanks;
    }
    return j;
}

// The string printer: control codes, then every byte to the glyph printer. Colour codes act
// only when colours are honoured (the final pass).
int Print_String_Direct(const Text_Target &t, int x, int y, const char *text, int colours, const Justify &justify,
                        const Pass_Set &passes = ONE_PASS)
{
    const uint8_t *p = (const uint8_t *)text;
    int start_x = x;
    int blank = 0;
    int line_feed = (int16_t)LE_U16(Font() + FONT_LINE_FEED);
    for (;; ++p) {
        uint8_t ch = *p;
        if (ch == TEXT_END || ch == TEXT_STOP) break;
        switch (ch) {
        case TEXT_NORMAL_COLORS:
            if (colours) Set_Normal_Colors_On();
            continue;
        case TEXT_HIGHLIGHT_COLORS:
        case TEXT_HIGHLIGHT_COLORS_2:
            if (colours) Set_Highlight_Colors_On();
            continue;
        case TEXT_SPECIAL_COLORS:
            if (colours) Set_Special_Colors_On();
            continue;
        case TEXT_LINE_BREAK:
        case TEXT_LINE_BREAK_2:
            y += line_feed;
            x = start_x;
            continue;
        case TEXT_TAB:
        case TEXT_TAB_2:
            // The position byte follows; a text ending here has none to read.
            if (p[1] == TEXT_END) return x;
            ++p;
            x = start_x + (int8_t)*p;
            continue;
        default: break;
        }
        x = Print_Glyph(t, x, y, ch, passes);
        if (ch == ' ' && (justify.each > 0 || justify.extra > 0)) {
            x += justify.each + (blank < justify.extra ? 1 : 0);
            ++blank;
        }
    }
    return x;
}

// Texts kept drawn: the key is everything the string printer reads but the glyph bytes: the
// colour state, the spacing, then each byte of the text, a glyph's with its width and offset.
constexpr int TEXT_KEPT_MAX = 256;  // longer texts are printed directly
constexpr int TEXT_KEY_FONT = FONT_CURRENT_WIDTHS;
constexpr int TEXT_KEY_HEAD = 8 + 4 * 4;
constexpr int TEXT_KEY_MAX = TEXT_KEY_HEAD + TEXT_KEY_FONT + 4 * TEXT_KEPT_MAX;
constexpr int TEXT_AREA_STRIDE = 448;
constexpr int TEXT_AREA_HEIGHT = 48;
constexpr int TEXT_AREA_X = 64;  // where a text starts in the areas
constexpr int TEXT_AREA_Y = 8;
// The current colours and the colour set index: what colour codes change.
constexpr int TEXT_COLOUR_STATE = FONT_SET_SLOTS;

uint8_t m_text_area[2][TEXT_AREA_HEIGHT * TEXT_AREA_STRIDE];

// The key bytes of a text, or 0 when it is too long to keep or reads a glyph from the printer's
// own state.
int Text_Key(uint8_t *key, const char *text, int colours, const Justify &justify, bool alias)
{
    const uint8_t *font = Font();
    int32_t head[4] = {colours, alias ? 1 : 0, justify.each, justify.extra};
    std::memcpy(key, &font, 8);
    std::memcpy(key + 8, head, sizeof head);
    std::memcpy(key + TEXT_KEY_HEAD, font, TEXT_KEY_FONT);
    int n = TEXT_KEY_HEAD + TEXT_KEY_FONT;
    for (int i = 0;; ++i) {
        if (i == TEXT_KEPT_MAX) return 0;
        uint8_t ch = (uint8_t)text[i];
        key[n++] = ch;
        if (ch == TEXT_END) break;
        if (ch < 32 || ch > 126) continue;
        // A glyph read from the printer's own state is not kept (Print_Glyph).
        if (LE_U16(font + FONT_CURRENT_OFFSETS + 2 * (ch - 32)) < FONT_STYLE_HEIGHTS) return 0;
        key[n++] = font[FONT_CURRENT_WIDTHS + ch - 32];
        key[n++] = font[FONT_CURRENT_OFFSETS + 2 * (ch - 32)];
        key[n++] = font[FONT_CURRENT_OFFSETS + 2 * (ch - 32) + 1];
    }
    return n;
}

// Draws the text off the page twice, on 0x00 and on 0xFF, and keeps what it drew. Leaves the
// colour state as the text leaves it.
const Text_Run *Keep_Text(const uint8_t *key, int length, const char *text, int colours, const Justify &justify,
                          int alias_page)
{
    uint8_t *font = Font();
    uint8_t before[TEXT_COLOUR_STATE];
    std::memcpy(before, font, TEXT_COLOUR_STATE);
    int end = 0;
    m_pixels_outside = false;
    for (int pass = 0; pass < 2; ++pass) {
        std::memcpy(font, before, TEXT_COLOUR_STATE);
        std::memset(m_text_area[pass], pass == 0 ? 0x00 : 0xFF, sizeof m_text_area[pass]);
        Text_Target area = {m_text_area[pass] + TEXT_AREA_Y * TEXT_AREA_STRIDE + TEXT_AREA_X,
                            1,
                            TEXT_AREA_STRIDE,
                            -TEXT_AREA_X,
                            -TEXT_AREA_Y,
                            TEXT_AREA_STRIDE - TEXT_AREA_X - 1,
                            TEXT_AREA_HEIGHT - TEXT_AREA_Y - 1,
                            alias_page};
        end = Print_String_Direct(area, 0, 0, text, colours, justify);
    }
    bool changes = std::memcmp(before, font, TEXT_COLOUR_STATE) != 0;
    return Text_Rows_Keep(key, length, m_text_area[0], m_text_area[1], TEXT_AREA_STRIDE, TEXT_AREA_HEIGHT, TEXT_AREA_X,
                          TEXT_AREA_Y, m_pixels_outside, end, changes, font[FONT_COLOR_SET]);
}

// The kept run of a text printed onto the page, or nullptr when it is printed directly. Leaves the
// colour state as it was.
const Text_Run *Page_Run(const Text_Target &t, const char *text, int colours, const Justify &justify)
{
    if (t.base != current_video_page || t.col_step != 1 || t.row_step != SCREEN_WIDTH) return nullptr;
    uint8_t key[TEXT_KEY_MAX];
    int length = Text_Key(key, text, colours, justify, draw_alias_flag && t.page);
    if (length == 0) return nullptr;
    bool keep = false;
    const Text_Run *run = Text_Rows_Find(key, length, &keep);
    if (run == nullptr && keep) {
        uint8_t *font = Font();
        uint8_t before[TEXT_COLOUR_STATE];
        std::memcpy(before, font, TEXT_COLOUR_STATE);
        run = Keep_Text(key, length, text, colours, justify, t.page);
        std::memcpy(font, before, TEXT_COLOUR_STATE);
    }
    return run;
}

// Prints the text with its run when the run is usable there, else directly; the page and the
// colour state end as the direct printer leaves them.
int Print_Run(const Text_Run *run, const Text_Target &t, int x, int y, const char *text, int colours,
              const Justify &justify)
{
    if (run == nullptr || !run->usable || !Text_Rows_Draw(*run, t.base, x, y, t.x1, t.y1, t.x2, t.y2))
        return Print_String_Direct(t, x, y, text, colours, justify);
    if (run->set_changes) Set_Color_Set(run->final_set);
    return x + run->end_dx;
}

int Print_String(const Text_Target &t, int x, int y, const char *text, int colours, const Justify &justify)
{
    return Print_Run(Page_Run(t, text, colours, justify), t, x, y, text, colours, justify);
}

// Shadow and outline passes, then the coloured pass.
int Print_Passes(const Text_Target &t, int x, int y, const char *text, int16_t width)
{
    uint8_t *font = Font();
    Justify justify = Plan_Justify(text, width);
    int mode = font[FONT_DRAW_MODE];
    if (mode != 0) {
        static const Offset PASS1[3] = {{1, 1}, {0, 1}, {1, 0}};
        static const Offset PASS2[3] = {{-1, 0}, {-1, -1}, {0, -1}};
        static const Offset PASS3[3] = {{2, 2}, {1, 2}, {2, 1}};
        static const Offset PASS4[2] = {{1, -1}, {-1, 1}};
        static const Offset PASS5[2] = {{2, 0}, {0, 2}};
        std::memset(font + FONT_CURRENT_COLORS, outline_color, 16);
        draw_alias_flag = 1;
        // Without colour codes every pass prints the same pixels from the same state, all in the
        // outline colour: one look-up, and the passes not drawn from the kept text printed together.
        const Text_Run *kept = Page_Run(t, text, 0, justify);
        Offset direct[PASSES_MAX];
        int count = 0;
        auto run = [&](const Offset *offsets, int n) {
            for (int i = 0; i < n; ++i)
                if (kept == nullptr || !kept->usable ||
                    !Text_Rows_Draw(*kept, t.base, x + offsets[i].dx, y + offsets[i].dy, t.x1, t.y1, t.x2, t.y2))
                    direct[count++] = offsets[i];
        };
        if (mode != 2) run(PASS1, 3);
        if (mode != 1 && mode != 3) run(PASS2, 3);
        if (mode == 3 || mode == 5) run(PASS3, 3);
        if (mode == 4 || mode == 5) run(PASS4, 2);
        if (mode == 5) run(PASS5, 2);
        if (count > 0) Print_String_Direct(t, x, y, text, 0, justify, {direct, count});
        Set_Color_Set(font[FONT_COLOR_SET]);
        draw_alias_flag = 0;
    }
    int end = Print_String(t, x, y, text, 1, justify);
    print_xpos = (int16_t)end;
    print_ypos = (int16_t)y;
    return end;
}

// Far texts are copied into the near buffer's first 256 bytes, cut to fit.
const char *Near_Copy(const char *text)
{
    char *buffer = (char *)near_buffer;
    snprintf(buffer, NEAR_BUFFER_START, "%s", text);
    return buffer;
}

int Clipped_Print_String(int x, int y, const char *text)
{
    uint8_t *font = Font();
    int height = (int16_t)LE_U16(font + FONT_CURRENT_HEIGHT);
    int width = Get_String_Width(text);
    if (y > screen_window_y2 || y + height < screen_window_y1) return 0;
    if (x > screen_window_x2) return x;
    if (x + width < screen_window_x1) return x + width;
    Text_Target t = Window_Text_Target();
    for (const uint8_t *p = (const uint8_t *)text; *p != TEXT_END; ++p) {
        uint8_t ch = *p;
        if (ch == TEXT_LINE_BREAK) break;
        if (ch == TEXT_NORMAL_COLORS) {
            Set_Normal_Colors_On();
        } else if (ch == TEXT_HIGHLIGHT_COLORS || ch == TEXT_HIGHLIGHT_COLORS_2) {
            Set_Highlight_Colors_On();
        } else if (ch == TEXT_SPECIAL_COLORS) {
            Set_Special_Colors_On();
        } else {
            x = Print_Glyph(t, x, y, ch, ONE_PASS);
        }
    }
    return x;
}

int Clipped_Print_Display(int x, int y, const char *text)
{
    uint8_t *font = Font();
    int mode = font[FONT_DRAW_MODE];
    if (mode != 0) {
        static const Offset PASSES[13] = {{1, 1}, {0, 1}, {1, 0},  {-1, 0}, {-1, -1}, {0, -1}, {2, 2},
                                          {1, 2}, {2, 1}, {1, -1}, {-1, 1}, {2, 0},   {0, 2}};
        std::memset(font + FONT_CURRENT_COLORS, outline_color, 16);
        draw_alias_flag = 1;
        for (int i = 0; i < 13; ++i) {
            bool on = (i < 3 && mode != 2) || (i >= 3 && i < 6 && mode != 1 && mode != 3) ||
                      (i >= 6 && i < 9 && (mode == 3 || mode == 5)) || (i >= 9 && i < 11 && (mode == 4 || mode == 5)) ||
                      (i >= 11 && mode == 5);
            if (on) {
                // Outline passes must not switch colours: only glyph bytes are drawn.
                char plain[256];
                int n = 0;
                for (const uint8_t *p = (const uint8_t *)text; *p && *p != TEXT_LINE_BREAK && n < 255; ++p)
                    if (*p > TEXT_HIGHLIGHT_COLORS_2) plain[n++] = (char)*p;
                plain[n] = 0;
                Clipped_Print_String(x + PASSES[i].dx, y + PASSES[i].dy, plain);
            }
        }
        Set_Color_Set(font[FONT_COLOR_SET]);
        draw_alias_flag = 0;
    }
    return Clipped_Print_String(x, y, text);
}

}  // namespace

// ---- set-up and state ----

void Load_Font_File(const char *name)
{
    snprintf(font_name, sizeof font_name, "%s", name == nullptr ? "" : name);
    font_style_data = Allocate_Space_No_Header(FONT_STYLE_PARAGRAPHS);
    font_header = font_style_data;
    std::memcpy(font_style_data, FONTS_LBX_ENTRY_0(), FONTS_LBX_ENTRY_0_SIZE);
    Glyph_Rows_Forget_All();
    border_style_data = Allocate_Space_No_Header(BORDER_STYLE_PARAGRAPHS);
    std::memcpy(border_style_data, FONTS_LBX_ENTRY_1(), FONTS_LBX_ENTRY_1_SIZE);

    if (palette_block == nullptr) palette_block = Allocate_Space(PALETTE_BLOCK_PARAGRAPHS);
    // The current palette and its change flags stay in the palette module's own storage: the
    // platform layer holds their address from video start-up on.
    file_animation_header = Allocate_Space_No_Header(2);
    std::memset(file_animation_header, 0, 32);
    palette_intensity_remap_table = Allocate_Space_No_Header(96);
    std::memset(current_palette, 0, 768);
    std::memset(palette_flags, 1, 256);
}

void Set_Font_Style(int16_t style, int16_t normal, int16_t highlight, int16_t special)
{
    uint8_t *font = Font();
    if (style < 0 || style >= FONT_STYLES) style = 0;
    if (normal < 0 || normal > 15) normal = 0;
    if (highlight < 0 || highlight > 15) highlight = 0;
    if (special < 0 || special > 15) special = 0;
    m_current_font_style = style;
    m_current_normal_color = normal;
    m_current_highlight_color = highlight;
    m_current_special_color = special;
    if (font_colors != nullptr) {
        std::memcpy(font + FONT_CURRENT_COLORS, font_colors + normal * 16, 16);
        std::memcpy(font + FONT_SET_SLOTS + 0, font_colors + normal * 16, 16);
        std::memcpy(font + FONT_SET_SLOTS + 16, font_colors + highlight * 16, 16);
        std::memcpy(font + FONT_SET_SLOTS + 32, font_colors + special * 16, 16);
    }
    font[FONT_COLOR_SET] = 0;
    uint16_t height = LE_U16(font + FONT_STYLE_HEIGHTS + 2 * style);
    uint16_t vspacing = LE_U16(font + FONT_STYLE_VSPACING + 2 * style);
    LE_Put_U16(font + FONT_CURRENT_HEIGHT, height);
    LE_Put_U16(font + FONT_HORIZONTAL_SPACING, LE_U16(font + FONT_STYLE_HSPACING + 2 * style));
    LE_Put_U16(font + FONT_VERTICAL_SPACING, vspacing);
    LE_Put_U16(font + FONT_LINE_FEED, (uint16_t)(height + vspacing));
    std::memcpy(font + FONT_CURRENT_WIDTHS, font + FONT_STYLE_WIDTHS + FONT_GLYPHS * style, FONT_GLYPHS);
    std::memcpy(font + FONT_CURRENT_OFFSETS, font + FONT_STYLE_OFFSETS + 2 * FONT_GLYPHS * style, 2 * FONT_GLYPHS);
    font[FONT_DRAW_MODE] = 0;
}

namespace {
void Set_Font_Style_Mode(int16_t style, int16_t normal, int16_t highlight, int16_t special, uint8_t mode)
{
    Set_Font_Style(style, normal, highlight, special);
    Font()[FONT_DRAW_MODE] = mode;
}
}  // namespace

void Set_Font_Style_Shadow_Down(int16_t style, int16_t normal, int16_t highlight, int16_t special)
{
    Set_Font_Style_Mode(style, normal, highlight, special, 1);
}
void Set_Font_Style_Shadow_Up(int16_t style, int16_t normal, int16_t highlight, int16_t special)
{
    Set_Font_Style_Mode(style, normal, highlight, special, 2);
}
void Set_Font_Style_Outline(int16_t style, int16_t normal, int16_t highlight, int16_t special)
{
    Set_Font_Style_Mode(style, normal, highlight, special, 4);
}
void Set_Font_Style_Outline_Heavy(int16_t style, int16_t normal, int16_t highlight, int16_t special)
{
    Set_Font_Style_Mode(style, normal, highlight, special, 5);
}

void Set_Font_Colors_15(int16_t style, const uint8_t *colors)
{
    if (font_colors != nullptr) std::memcpy(font_colors + 15 * 16, colors, 16);
    Set_Font_Style(style, 15, 0, 0);
}

void Set_Outline_Color(uint8_t color) { outline_color = color; }

void Set_Font_LF(int16_t n)
{
    uint8_t *font = Font();
    LE_Put_U16(font + FONT_LINE_FEED, (uint16_t)(LE_U16(font + FONT_CURRENT_HEIGHT) + n));
}

void Set_Font_Spacing(int16_t n) { LE_Put_U16(Font() + FONT_HORIZONTAL_SPACING, (uint16_t)n); }

void Set_Font_Spacing_Width(int16_t n) { Font()[FONT_CURRENT_WIDTHS] = (uint8_t)n; }

void Set_Alias_Color(uint8_t color)
{
    uint8_t *font = Font();
    if (font_colors != nullptr)
        for (int s = 0; s < 16; ++s) font_colors[s * 16] = color;
    font[FONT_CURRENT_COLORS] = color;
    for (int slot = 0; slot < 3; ++slot) font[FONT_SET_SLOTS + slot * 16] = color;
}

void Save_Alias_Colors(void)
{
    uint8_t *font = Font();
    if (font_colors != nullptr)
        for (int s = 0; s < 16; ++s) old_alias_colors[s] = font_colors[s * 16];
    m_old_slot_alias[0] = font[FONT_CURRENT_COLORS];
    for (int slot = 0; slot < 3; ++slot) m_old_slot_alias[1 + slot] = font[FONT_SET_SLOTS + slot * 16];
}

void Restore_Alias_Colors(void)
{
    uint8_t *font = Font();
    if (font_colors != nullptr)
        for (int s = 0; s < 16; ++s) font_colors[s * 16] = old_alias_colors[s];
    font[FONT_CURRENT_COLORS] = m_old_slot_alias[0];
    for (int slot = 0; slot < 3; ++slot) font[FONT_SET_SLOTS + slot * 16] = m_old_slot_alias[1 + slot];
}

void Set_Color_Set(int16_t n)
{
    uint8_t *font = Font();
    if (n < 0 || n > 2) n = 0;
    std::memcpy(font + FONT_CURRENT_COLORS, font + FONT_SET_SLOTS + n * 16, 16);
    font[FONT_COLOR_SET] = (uint8_t)n;
}

void Set_Normal_Colors_On(void) { Set_Color_Set(0); }
void Set_Highlight_Colors_On(void) { Set_Color_Set(Font()[FONT_COLOR_SET] == 1 ? 0 : 1); }
void Set_Special_Colors_On(void) { Set_Color_Set(2); }

int16_t Get_Current_Font_Style(void) { return m_current_font_style; }
int16_t Get_Current_Normal_Color(void) { return m_current_normal_color; }
int16_t Get_Current_Highlight_Color(void) { return m_current_highlight_color; }
int16_t Get_Current_Special_Color(void) { return m_current_special_color; }
int16_t Get_Font_Height(void) { return (int16_t)LE_U16(Font() + FONT_CURRENT_HEIGHT); }
int16_t Get_Font_Vertical_Spacing(void) { return (int16_t)LE_U16(Font() + FONT_VERTICAL_SPACING); }

int16_t Get_String_Width(const char *text)
{
    uint8_t *font = Font();
    int spacing = (int16_t)LE_U16(font + FONT_HORIZONTAL_SPACING);
    int width = 0;
    for (const uint8_t *p = (const uint8_t *)text; !Ends_Measure(*p); ++p)
        if (*p >= 32 && *p <= 127) width += font[FONT_CURRENT_WIDTHS + *p - 32] + spacing;
    return (int16_t)(width - spacing);
}

// ---- printing ----

int16_t Print_Display(int16_t x, int16_t y, const char *text, int16_t width)
{
    return (int16_t)Print_Passes(Page_Text_Target(), x, y, text, width);
}

int16_t Print(int16_t x, int16_t y, const char *text) { return Print_Display(x, y, text, (int16_t)0x8000); }

int16_t Print_Centered(int16_t x, int16_t y, const char *text)
{
    return Print((int16_t)(x + Get_String_Width(text) / -2), y, text);
}

int16_t Print_Right(int16_t x, int16_t y, const char *text)
{
    return Print((int16_t)(x - Get_String_Width(text) + 1), y, text);
}

int16_t Print_Full(int16_t x, int16_t y, const char *text, int16_t width) { return Print_Display(x, y, text, width); }

int16_t Print_Integer(int16_t x, int16_t y, int16_t value)
{
    char buffer[8];
    snprintf(buffer, sizeof buffer, "%d", (int)value);
    return Print(x, y, buffer);
}

int16_t Print_Integer_Right(int16_t x, int16_t y, int16_t value)
{
    char buffer[8];
    snprintf(buffer, sizeof buffer, "%d", (int)value);
    return Print_Right(x, y, buffer);
}

int16_t Print_Integer_Centered(int16_t x, int16_t y, int16_t value)
{
    char buffer[8];
    snprintf(buffer, sizeof buffer, "%d", (int)value);
    return Print_Centered(x, y, buffer);
}

int16_t Print_Far(int16_t x, int16_t y, const char *text) { return Print(x, y, Near_Copy(text)); }

int16_t Print_Centered_Far(int16_t x, int16_t y, const char *text) { return Print_Centered(x, y, Near_Copy(text)); }

int16_t Clipped_Print(int16_t x, int16_t y, const char *text) { return (int16_t)Clipped_Print_Display(x, y, text); }

int16_t Clipped_Print_Centered(int16_t x, int16_t y, const char *text)
{
    return Clipped_Print((int16_t)(x + Get_String_Width(text) / -2), y, text);
}

int16_t Clipped_Print_Right(int16_t x, int16_t y, const char *text)
{
    return Clipped_Print((int16_t)(x - Get_String_Width(text) + 1), y, text);
}

int16_t Clipped_Print_Integer(int16_t x, int16_t y, int16_t value)
{
    char buffer[8];
    snprintf(buffer, sizeof buffer, "%d", (int)value);
    return Clipped_Print(x, y, buffer);
}

int16_t Clipped_Print_Far(int16_t x, int16_t y, const char *text) { return Clipped_Print(x, y, Near_Copy(text)); }

int16_t Print_Full_To_Bitmap(int16_t x, int16_t y, const char *text, int16_t width, uint8_t *bitmap)
{
    return (int16_t)Print_Passes(Bitmap_Text_Target(bitmap), x, y, text, width);
}

int16_t Print_To_Bitmap(int16_t x, int16_t y, const char *text, uint8_t *bitmap)
{
    return Print_Full_To_Bitmap(x, y, text, (int16_t)0x8000, bitmap);
}

int16_t Print_Centered_To_Bitmap(int16_t x, int16_t y, const char *text, uint8_t *bitmap)
{
    return Print_To_Bitmap((int16_t)(x + Get_String_Width(text) / -2), y, text, bitmap);
}

// One column further left than Print_Right: a faithful difference between the two.
int16_t Print_Right_To_Bitmap(int16_t x, int16_t y, const char *text, uint8_t *bitmap)
{
    return Print_To_Bitmap((int16_t)(x - Get_String_Width(text)), y, text, bitmap);
}

int16_t Print_To_Bitmap_Far(int16_t x, int16_t y, const char *text, uint8_t *bitmap)
{
    return Print_To_Bitmap(x, y, Near_Copy(text), bitmap);
}

int16_t Trim(char *text)
{
    size_t lead = 0;
    while (text[lead] == ' ') ++lead;
    size_t length = std::strlen(text + lead);
    std::memmove(text, text + lead, length + 1);
    if (length == 0 || text[length - 1] != ' ') return -1;
    text[length - 1] = 0;
    return (int16_t)(length - 1);
}

void String_Copy_Far(char *destination, const char *source) { std::strcpy(destination, source); }

void Disp_PSTR(int16_t x, int16_t y, const char *text)
{
    if (release_flag) return;
    Print(x, y, text);
}
void DBG_Disp_PSTR(int16_t x, int16_t y, const char *text) { Disp_PSTR(x, y, text); }
void ST_PSTR(int16_t x, int16_t y, const char *text) { Disp_PSTR(x, y, text); }
void ST_PSTRM(int16_t x, int16_t y, const char *text) { Disp_PSTR(x, y, text); }
