#include "Standin_Text.h"

#include <cmath>
#include <utility>

#include "Font_Image.h"
#include "Palette.h"
#include "STU_LE.h"

namespace {

constexpr int FIRST_GLYPH = 32;

int Glyph_Index(char c)
{
    int code = (unsigned char)c;
    if (code < FIRST_GLYPH || code >= FIRST_GLYPH + FONT_GLYPHS) code = '?';
    return code - FIRST_GLYPH;
}

// Draws one glyph's columns; returns its width.
int Draw_Glyph(Standin_Frame &frame, int x, int y, int style, char c, uint8_t ink)
{
    const uint8_t *font = FONTS_LBX_ENTRY_0();
    int glyph = Glyph_Index(c);
    int width = font[FONT_STYLE_WIDTHS + FONT_GLYPHS * style + glyph];
    size_t at = LE_U16(font + FONT_STYLE_OFFSETS + 2 * (FONT_GLYPHS * style + glyph));
    Glyph_Code_Read(
        font, (uint32_t)at, (uint32_t)FONTS_LBX_ENTRY_0_SIZE, width,
        [&](int column, int32_t top, int count, int index) {
            if (index != 0) frame.Fill_Rect(x + column, y + top, x + column, y + top + count - 1, ink);
        },
        [](int) {});
    return width;
}

int Spacing(int style) { return LE_U16(FONTS_LBX_ENTRY_0() + FONT_STYLE_HSPACING + 2 * style); }

// The rows a style's letters fill below the top of their line, descenders included. The font's
// line height counts blank rows below the letters of some styles (four of its ten in style 4), so
// text centred by it sat high, on the top border of a small picture.
int Drawn_Height(int style)
{
    static int heights[FONT_STYLES] = {};
    if (heights[style] == 0) {
        const int line = Standin_Text_Height(style);
        Standin_Frame glyph(32, line, 0);
        for (int code = FIRST_GLYPH; code < FIRST_GLYPH + FONT_GLYPHS; ++code)
            Draw_Glyph(glyph, 0, 0, style, (char)code, 1);
        for (int y = 0; y < line; ++y)
            for (int x = 0; x < glyph.width; ++x)
                if (glyph.pixels[(size_t)(y * glyph.width + x)] != 0) heights[style] = y + 1;
        if (heights[style] == 0) heights[style] = line;
    }
    return heights[style];
}

}  // namespace

int Standin_Text_Width(const std::string &text, int style)
{
    const uint8_t *font = FONTS_LBX_ENTRY_0();
    int width = 0;
    for (char c : text) width += font[FONT_STYLE_WIDTHS + FONT_GLYPHS * style + Glyph_Index(c)] + Spacing(style);
    return text.empty() ? 0 : width - Spacing(style);
}

int Standin_Text_Height(int style) { return LE_U16(FONTS_LBX_ENTRY_0() + FONT_STYLE_HEIGHTS + 2 * style); }

void Standin_Print(Standin_Frame &frame, int x, int y, const std::string &text, int style, uint8_t ink)
{
    if (style < 0 || style >= FONT_STYLES) Standin_Fail(Standin_Numbered("no font style ", style));
    for (char c : text) x += Draw_Glyph(frame, x, y, style, c, ink) + Spacing(style);
}

namespace {

// The first and last rows text draws in a style, from the top of its line; {-1, -1} for text that
// draws none.
std::pair<int, int> Drawn_Rows(const std::string &text, int style)
{
    const int line = Standin_Text_Height(style);
    Standin_Frame drawn(Standin_Text_Width(text, style) + 1, line, 0);
    Standin_Print(drawn, 0, 0, text, style, 1);
    int first = -1, last = -1;
    for (int y = 0; y < line; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if (drawn.pixels[(size_t)(y * drawn.width + x)] != 0) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

// Prints text centred in the frame, clear of a margin of edge pixels on every side (a label's
// border): the largest style from start_style down whose letters, set where the style's rows centre
// them, stay within it. A style fits by the rows its letters draw, not by its line height: a face
// whose line is as tall as a small picture draws its letters on the picture's border. Centred by
// the style's rows, not the text's, the labels of a set keep their letters on one line.
void Print_Centred_Within(Standin_Frame &frame, int edge, const std::string &text, int start_style, uint8_t ink)
{
    // Styles from the largest down that still read as words.
    static const int by_size[] = {5, 4, 7, 3, 2, 1, 0, 6};
    int style = -1, y = 0;
    bool started = false;
    for (int candidate : by_size) {
        if (candidate == start_style) started = true;
        if (!started) continue;
        y = (frame.height - Drawn_Height(candidate) + 1) / 2;
        const auto [first, last] = Drawn_Rows(text, candidate);
        if (Standin_Text_Width(text, candidate) <= frame.width - 2 &&
            (first < 0 || (y + first >= edge && y + last <= frame.height - 1 - edge))) {
            style = candidate;
            break;
        }
    }
    if (style < 0)
        Standin_Fail("\"" + text + Standin_Numbered("\" does not fit a picture of ", frame.width) + " x " +
                     std::to_string(frame.height));
    Standin_Print(frame, (frame.width - Standin_Text_Width(text, style)) / 2, y, text, style, ink);
}

}  // namespace

void Standin_Print_Centred(Standin_Frame &frame, const std::string &text, int start_style, uint8_t ink)
{
    Print_Centred_Within(frame, 0, text, start_style, ink);
}

Standin_Frame Standin_Label(int width, int height, uint8_t body, uint8_t border, const std::string &text, uint8_t ink,
                            int style)
{
    Standin_Frame frame(width, height, border);
    frame.Fill_Rect(1, 1, width - 2, height - 2, body);
    if (!text.empty()) Print_Centred_Within(frame, 1, text, style, ink);
    return frame;
}

namespace {

constexpr uint8_t WHITE_INK = 15;
constexpr uint8_t BLACK_INK = 16;
constexpr double LEGIBLE_CONTRAST = 4.5;

// The relative luminance of a colour of the built-in palette (channels of 0 to 63).
double Builtin_Luminance(uint8_t index)
{
    static const double weights[3] = {0.2126, 0.7152, 0.0722};
    const uint8_t *colours = Palette_Builtin_Image() + PALETTE_COLORS_OFFSET;
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
        double value = colours[index * 3 + c] * 4 / 255.0;
        sum += weights[c] * (value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double Contrast(uint8_t a, uint8_t b)
{
    double la = Builtin_Luminance(a), lb = Builtin_Luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace

uint8_t Standin_Ink_On(uint8_t body)
{
    const double on_white = Contrast(body, WHITE_INK);
    return on_white >= LEGIBLE_CONTRAST || on_white >= Contrast(body, BLACK_INK) ? WHITE_INK : BLACK_INK;
}

uint8_t Standin_Body_Under_White(int colour)
{
    constexpr int FIRST = 20, LAST = 213;
    int body = colour < FIRST || colour > LAST ? FIRST : colour;
    for (int tried = 0; tried <= LAST - FIRST; ++tried) {
        if (!Standin_In_Name_Band(body) && Contrast((uint8_t)body, WHITE_INK) >= LEGIBLE_CONTRAST) return (uint8_t)body;
        body = body == LAST ? FIRST : body + 1;
    }
    Standin_Fail("no colour of the built-in palette is dark enough under white");
}

Bytes Standin_Thing(int width, int height, uint8_t body, const std::string &letters)
{
    return Standin_Picture({Standin_Label(width, height, body, 1, letters, Standin_Ink_On(body), 4)});
}

Bytes Standin_Word_Button(int width, int height, uint8_t body, const std::string &word, int style, uint8_t dark)
{
    Standin_Frame up = Standin_Label(width, height, body, 15, word, dark, style);
    // Lit: white words on the dark colour, as far from the light face as the words are.
    Standin_Frame down = Standin_Label(width, height, dark, 15, word, 15, style);
    return Standin_Picture({up, down});
}
