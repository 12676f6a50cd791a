/*
 * Changes bitmaps in place: recolours, outlines, dissolves, shears and resizes them. A bitmap is a
 * header with a 16-bit width and height, followed by one byte per pixel stored column by column,
 * so a step of 1 goes down and a step of the height goes right. Value 0 is background, which
 * shifting and dissolving leave behind. The gray functions refill the shared
 * palette_intensity_remap_table from current_palette on each call, and Vanish_Bitmap moves a
 * shared random state on.
 */
#include "Bitmap_Transforms.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Fonts.h"
#include "GENDRAW.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_LE.h"

namespace {

int Width(const uint8_t *b) { return LE_U16(b + PICTURE_WIDTH); }
int Height(const uint8_t *b) { return LE_U16(b + PICTURE_HEIGHT); }
uint8_t *Pixels(uint8_t *b) { return b + PICTURE_BITMAP_HEADER; }
// Width and height are 16-bit each: their product, and any offset into the pixels, needs more
// than an int.
int64_t Pixel_Count(const uint8_t *b) { return (int64_t)Width(b) * Height(b); }
uint8_t *Column(uint8_t *b, int x) { return Pixels(b) + (ptrdiff_t)x * Height(b); }

// Thresholds 1..100 spread so that neighbouring entries differ widely.
constexpr std::array<uint8_t, 256> Build_Thresholds()
{
    std::array<uint8_t, 256> t{};
    // Entries 0, 1 and 2 become 1, 62 and 23. The remainder is 0 to 99, so the added 1 gives the 1
    // to 100 that Vanish_Bitmap compares with its percent.
    for (int i = 0; i < 256; ++i) t[(size_t)i] = (uint8_t)(1 + (i * 61 + (i >> 4) * 29 + (i >> 2) * 7) % 100);
    return t;
}
constexpr std::array<uint8_t, 256> THRESHOLDS = Build_Thresholds();

void Gray_Table(uint8_t base, int divisor, int direction)
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t *c = current_palette + i * 3;
        // The first two components weigh one and a half times, the third once. Components of up to
        // 63 sum to 63 + 31 + 63 + 31 + 63 = 251 at most, so for them the mask cuts nothing off.
        int sum = (c[0] + c[0] / 2 + c[1] + c[1] / 2 + c[2]) & 0xFF;
        palette_intensity_remap_table[i] = (uint8_t)(base + direction * (sum / divisor));
    }
}

void Apply_Table_To_Shape(uint8_t *bitmap, const uint8_t *table)
{
    uint8_t *p = Pixels(bitmap);
    for (int64_t i = 0, n = Pixel_Count(bitmap); i < n; ++i)
        if (p[i] != 0) p[i] = table[p[i]];
}

// Walks one line (a column or a row) painting background pixels that touch the shape.
void Outline_Line(uint8_t *first, int step, int count, uint8_t color, int no_glass)
{
    // The outline colour doesn't count as shape; otherwise a painted pixel would get an outline of
    // its own on the next step. With no_glass, values from 224 up count as outside too.
    auto shape = [&](uint8_t v) { return v != 0 && v != color && (!no_glass || v < 224); };
    for (int i = 1; i < count; ++i) {
        uint8_t *previous = first + (ptrdiff_t)(i - 1) * step;
        uint8_t *current = first + (ptrdiff_t)i * step;
        bool prev_shape = shape(*previous), cur_shape = shape(*current);
        if (prev_shape && !cur_shape)
            *current = color;
        else if (!prev_shape && cur_shape)
            *previous = color;
    }
}

void Outline(uint8_t *bitmap, uint8_t color, int no_glass)
{
    int w = Width(bitmap), h = Height(bitmap);
    // The column pass adds only outline colour, so the row pass still sees the same shape, and a
    // pixel that touches the shape just diagonally stays unpainted.
    for (int x = 0; x < w; ++x) Outline_Line(Column(bitmap, x), 1, h, color, no_glass);
    for (int y = 0; y < h; ++y) Outline_Line(Pixels(bitmap) + y, h, w, color, no_glass);
}

// Moves count pixels spaced step apart by n places (positive towards the end), clearing what
// is left behind; |n| above count clears the line and |n| equal to count leaves it.
void Shift_Line(uint8_t *first, int step, int count, int n)
{
    if (n == 0 || n == count || -n == count) return;
    if (n > count || -n > count) {
        for (int i = 0; i < count; ++i) first[(ptrdiff_t)i * step] = 0;
        return;
    }
    if (n > 0) {
        // Copies from the far end back, so that a pixel is read before it is overwritten: a b c d
        // e moved by 2 becomes 0 0 a b c. The other direction runs forwards for the same reason.
        for (int i = count - 1; i >= n; --i) first[(ptrdiff_t)i * step] = first[(ptrdiff_t)(i - n) * step];
        for (int i = 0; i < n; ++i) first[(ptrdiff_t)i * step] = 0;
    } else {
        int m = -n;
        for (int i = 0; i + m < count; ++i) first[(ptrdiff_t)i * step] = first[(ptrdiff_t)(i + m) * step];
        for (int i = count - m; i < count; ++i) first[(ptrdiff_t)i * step] = 0;
    }
}

}  // namespace

const uint8_t m_dither_threshold_matrix[256] = {
#define T(i) THRESHOLDS[i]
#define T8(i) T(i), T(i + 1), T(i + 2), T(i + 3), T(i + 4), T(i + 5), T(i + 6), T(i + 7)
#define T64(i) T8(i), T8(i + 8), T8(i + 16), T8(i + 24), T8(i + 32), T8(i + 40), T8(i + 48), T8(i + 56)
    T64(0), T64(64), T64(128), T64(192)
#undef T64
#undef T8
#undef T
};
// Kept between calls, so that each Vanish_Bitmap goes on in the random sequence where the last one
// stopped.
uint32_t m_vanish_state = 0xA2893;

// Screens recolour small pictures several times a frame; sixteen pixels a step, without a
// branch per pixel.
void Replace_Color(uint8_t *bitmap, uint8_t old_color, uint8_t new_color)
{
    uint8_t *p = Pixels(bitmap);
    const int64_t n = Pixel_Count(bitmap);
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i from = _mm_set1_epi8((char)old_color);
    const __m128i to = _mm_set1_epi8((char)new_color);
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128((const __m128i *)(p + i));
        __m128i hit = _mm_cmpeq_epi8(v, from);
        _mm_storeu_si128((__m128i *)(p + i), _mm_or_si128(_mm_andnot_si128(hit, v), _mm_and_si128(hit, to)));
    }
#endif
    for (; i < n; ++i) p[i] = p[i] == old_color ? new_color : p[i];
}

void Replace_Colors(uint8_t *bitmap, const uint8_t *old_colors, const uint8_t *new_colors, int count)
{
    constexpr int AT_ONCE = 8;
    // Each group of up to eight pairs runs over the whole bitmap. Pairs apply in list order to the
    // value the earlier ones left, so 5 to 7 followed by 7 to 9 turns a 5 into 9, within a group
    // or across two.
    for (int first = 0; first < count; first += AT_ONCE) {
        const int k_end = count - first < AT_ONCE ? count - first : AT_ONCE;
        const uint8_t *from_colors = old_colors + first;
        const uint8_t *to_colors = new_colors + first;
        uint8_t *p = Pixels(bitmap);
        const int64_t n = Pixel_Count(bitmap);
        int64_t i = 0;
#if defined(__SSE2__)
        __m128i from[AT_ONCE], to[AT_ONCE];
        for (int k = 0; k < k_end; ++k) {
            from[k] = _mm_set1_epi8((char)from_colors[k]);
            to[k] = _mm_set1_epi8((char)to_colors[k]);
        }
        for (; i + 16 <= n; i += 16) {
            __m128i v = _mm_loadu_si128((const __m128i *)(p + i));
            // A pixel changes only when it holds one of the old colours to begin with.
            __m128i any = _mm_cmpeq_epi8(v, from[0]);
            for (int k = 1; k < k_end; ++k) any = _mm_or_si128(any, _mm_cmpeq_epi8(v, from[k]));
            if (_mm_movemask_epi8(any) == 0) continue;
            for (int k = 0; k < k_end; ++k) {
                __m128i hit = _mm_cmpeq_epi8(v, from[k]);
                v = _mm_or_si128(_mm_andnot_si128(hit, v), _mm_and_si128(hit, to[k]));
            }
            _mm_storeu_si128((__m128i *)(p + i), v);
        }
#endif
        for (; i < n; ++i) {
            uint8_t v = p[i];
            for (int k = 0; k < k_end; ++k) v = v == from_colors[k] ? to_colors[k] : v;
            p[i] = v;
        }
    }
}

void Replace_Color_All(uint8_t *bitmap, uint8_t color)
{
    uint8_t *p = Pixels(bitmap);
    const int64_t n = Pixel_Count(bitmap);
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i to = _mm_set1_epi8((char)color);
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128((const __m128i *)(p + i));
        __m128i clear = _mm_cmpeq_epi8(v, zero);
        _mm_storeu_si128((__m128i *)(p + i), _mm_andnot_si128(clear, to));
    }
#endif
    for (; i < n; ++i) p[i] = p[i] != 0 ? color : 0;
}

void Transparent_Color_Range(uint8_t *bitmap, uint8_t low, uint8_t high)
{
    uint8_t *p = Pixels(bitmap);
    for (int64_t i = 0, n = Pixel_Count(bitmap); i < n; ++i)
        if (p[i] >= low && p[i] <= high) p[i] = 0;
}

void Gray_Scale_Bitmap(uint8_t *bitmap, uint8_t base)
{
    // The masked sum is at most 255, so the shades run from base for the darkest colours to base +
    // 15 for the brightest.
    Gray_Table(base, 16, 1);
    Apply_Table_To_Shape(bitmap, palette_intensity_remap_table);
}

void Inverse_Gray_Scale_Bitmap(uint8_t *bitmap, uint8_t base)
{
    // Counts downwards in eight shades: the darkest colours give base and the brightest base - 7.
    Gray_Table(base, 32, -1);
    Apply_Table_To_Shape(bitmap, palette_intensity_remap_table);
}

void Outline_Bitmap_Pixels(uint8_t *bitmap, uint8_t color) { Outline(bitmap, color, 0); }

void Outline_Bitmap_Pixels_No_Glass(uint8_t *bitmap, uint8_t color) { Outline(bitmap, color, 1); }

// Spreads the eight colours by position: k moves on at every pixel, matching or not, by a step c
// that itself grows by 1 modulo 8. The first pixels would pick entries 0, 0, 1, 3, 6, 2, 7, 5 and
// 4.
void Bitmap_Aura_Pixels(uint8_t *bitmap, uint8_t color, const uint8_t *colors8)
{
    uint8_t c = 0, k = 0;
    uint8_t *p = Pixels(bitmap);
    for (int64_t i = 0, n = Pixel_Count(bitmap); i < n; ++i) {
        if (p[i] == color) p[i] = colors8[k];
        k = (uint8_t)((k + c) % 8);
        c = (uint8_t)((c + 1) % 8);
    }
}

// Keeps a pixel only if its threshold is no higher than percent: 100 clears nothing, 0 clears
// everything, 40 keeps thresholds up to 40. Cleared pixels are gone, so another call on the same
// bitmap can only thin it further.
void Vanish_Bitmap(uint8_t *bitmap, int16_t percent)
{
    for (int step = 0; step < 9; ++step) {
        // A state of 0 would stay 0 for good, as the bit shifted in is the XOR of its own bits.
        if (m_vanish_state == 0) m_vanish_state = 12478;
        uint32_t s = m_vanish_state;
        uint32_t bit = (s ^ (s >> 1) ^ (s >> 2) ^ (s >> 4) ^ (s >> 6) ^ (s >> 31)) & 1u;
        m_vanish_state = (s >> 1) | (bit << 31);
    }
    uint16_t seed = (uint16_t)(m_vanish_state & 0x3FF);
    while (seed >= 1000) seed = (uint16_t)(seed - 1000);
    int w = Width(bitmap), h = Height(bitmap);
    for (int x = 0; x < w; ++x) {
        seed = Dither_Scramble_Seed(seed);
        // Each column starts at another place in the thresholds. Being 8 bits wide, j wraps from
        // 255 to 0 and stays inside the table on columns of any height.
        uint8_t j = (uint8_t)(seed >> 8);
        uint8_t *column = Column(bitmap, x);
        for (int y = 0; y < h; ++y, ++j)
            if (percent < m_dither_threshold_matrix[j]) column[y] = 0;
    }
}

void Flip_Bitmap(uint8_t *bitmap)
{
    int w = Width(bitmap), h = Height(bitmap);
    uint8_t *p = Pixels(bitmap);
    for (int i = 0; i < h; ++i) {
        uint8_t *a = p + (ptrdiff_t)i * w, *b = a + w - 1;
        while (a < b) {
            uint8_t t = *a;
            *a++ = *b;
            *b-- = t;
        }
    }
}

void Shear_Bitmap_Y(int16_t x1, int16_t shift1, int16_t x2, int16_t shift2, uint8_t *bitmap)
{
    int w = Width(bitmap), h = Height(bitmap);
    int a = x1, b = x2, sa = shift1, sb = shift2;
    if (a < 0) a = 0;
    if (b > w - 1) b = w - 1;
    if (b < a) {
        int t = a;
        a = b;
        b = t;
        t = sa;
        sa = sb;
        sb = t;
    }
    // Exchanged ends are cut to the bitmap again so that no column outside it is touched.
    if (a < 0) a = 0;
    if (b > w - 1) b = w - 1;
    // Shifts are kept in thousandths of a pixel. From shift 0 at column 0 to 2 at column 4 the
    // slope is 500, and the columns move by 0, 0, 1, 1 and 2. Equal ends take slope 0, as they
    // would divide by 0.
    int32_t slope = (a == b) ? 0 : (int32_t)(sb - sa) * 1000 / (b - a);
    int32_t acc = (int32_t)sa * 1000;
    for (int x = a; x <= b; ++x, acc += slope) {
        int n = acc / 1000;
        // Cleared here because Shift_Line leaves a line as it is when the shift equals its length.
        if (n >= h || -n >= h) {
            std::memset(Column(bitmap, x), 0, (size_t)h);
        } else {
            Shift_Line(Column(bitmap, x), 1, h, n);
        }
    }
}

// Needs one offset per column; a positive one moves the column down.
void Shear_Array_Bitmap_Y(const int8_t *offsets, uint8_t *bitmap)
{
    int w = Width(bitmap), h = Height(bitmap);
    for (int x = 0; x < w; ++x) Shift_Line(Column(bitmap, x), 1, h, offsets[x]);
}

// Needs one offset per row; a positive one moves the row right. Neighbours in a row lie h bytes
// apart, hence the step.
void Shear_Array_Bitmap_X(const int8_t *offsets, uint8_t *bitmap)
{
    int w = Width(bitmap), h = Height(bitmap);
    for (int y = 0; y < h; ++y) Shift_Line(Pixels(bitmap) + y, h, w, offsets[y]);
}

void Scale_Bitmap(uint8_t *bitmap, int16_t x_percent, int16_t y_percent)
{
    int w = Width(bitmap), h = Height(bitmap);
    if (x_percent <= 0 || y_percent <= 0 || w * x_percent / 100 <= 0 || h * y_percent / 100 <= 0) {
        Create_Picture((int16_t)w, (int16_t)h, bitmap);
        return;
    }
    // One axis never shrinks while the other grows.
    if (x_percent < 100 && y_percent > 100) x_percent = 100;
    // Reduce_Bitmap and Enlarge_Bitmap each work in one direction, so 50 by 150 percent becomes
    // 100 by 150, and 150 by 50 becomes 150 by 100.
    if (x_percent > 100 && y_percent < 100) y_percent = 100;
    if (x_percent > 100 || y_percent > 100) {
        Enlarge_Bitmap(bitmap, x_percent, y_percent);
    } else if (x_percent < 100 || y_percent < 100) {
        Reduce_Bitmap(bitmap, x_percent, y_percent);
    }
}

void Reduce_Bitmap(uint8_t *bitmap, int16_t x_percent, int16_t y_percent)
{
    int w = Width(bitmap), h = Height(bitmap);
    int nw = (uint16_t)(w * x_percent / 100), nh = (uint16_t)(h * y_percent / 100);
    if (x_percent <= 0 || y_percent <= 0 || nw > w || nh > h) return;
    // Source steps in 1/256 of a pixel: 75 percent gives 341, which picks rows 0, 1, 2, 3 and 5.
    int x_step = 25600 / x_percent, y_step = 25600 / y_percent;
    uint8_t *p = Pixels(bitmap);
    int64_t out = 0;
    int sx = 0, x_frac = 0;
    for (int c = 0; c < nw; ++c) {
        int sy = 0, y_frac = 0;
        for (int r = 0; r < nh; ++r) {
            int col = sx < w ? sx : w - 1, row = sy < h ? sy : h - 1;
            // The result is written over the source. With percentages up to 100 the read position
            // is never behind out, so no pixel is lost before it is read.
            p[out++] = p[(ptrdiff_t)col * h + row];
            int a = y_frac + y_step;
            sy += a >> 8;
            y_frac = a & 255;
        }
        int a = x_frac + x_step;
        sx += a >> 8;
        x_frac = a & 255;
    }
    LE_Put_U16(bitmap + PICTURE_WIDTH, (uint16_t)nw);
    LE_Put_U16(bitmap + PICTURE_HEIGHT, (uint16_t)nh);
}

// The buffer must already have room for the enlarged pixels. They are written over the source, so
// both loops run from the end; going forwards would overwrite pixels still to be read.
void Enlarge_Bitmap(uint8_t *bitmap, int16_t x_percent, int16_t y_percent)
{
    int w = Width(bitmap), h = Height(bitmap);
    int nw = (uint16_t)(w * x_percent / 100), nh = (uint16_t)(h * y_percent / 100);
    if (x_percent <= 0 || y_percent <= 0 || nw < w || nh < h || w == 0 || h == 0) return;
    // 200 percent gives a step of 128, half a pixel, so the rows a b become a a b b.
    int x_step = 25600 / x_percent, y_step = 25600 / y_percent;
    uint8_t *p = Pixels(bitmap);
    int sx = w - 1, x_frac = 0;
    for (int c = nw - 1; c >= 0; --c) {
        int sy = h - 1, y_frac = 0;
        for (int r = nh - 1; r >= 0; --r) {
            p[(ptrdiff_t)c * nh + r] = p[(ptrdiff_t)(sx > 0 ? sx : 0) * h + (sy > 0 ? sy : 0)];
            int a = y_frac + y_step;
            sy -= a >> 8;
            y_frac = a & 255;
        }
        int a = x_frac + x_step;
        sx -= a >> 8;
        x_frac = a & 255;
    }
    LE_Put_U16(bitmap + PICTURE_WIDTH, (uint16_t)nw);
    LE_Put_U16(bitmap + PICTURE_HEIGHT, (uint16_t)nh);
}
