/*
 * Keeps a working palette of 256 colours with components from 0 to 63, and carries its marked
 * entries to the platform's buffer of four bytes per colour. Loading copies colours in and marks
 * them; applying, fading or tinting then writes the marked ones out. Glows and rotations write to
 * the shown colours alone and hold them, so that Present_Palette can keep them over a page flip.
 * The remap tables are computed from the working palette and the change marks, so they must be
 * refreshed after a palette change while its marks still stand.
 */
#include "Palette.h"

#include <cstdlib>
#include <cstring>

#include "Fonts.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "STU_Log.h"
#include "sdl2_Video.h"

SAMB_ptr palette_block = nullptr;
uint8_t *palette_data = nullptr;
namespace {
// One array holds 256 three-byte colours followed by one change mark per colour; the two pointers
// below address its parts.
uint8_t m_palette_and_flags[768 + 256];
}
uint8_t *current_palette = m_palette_and_flags;
uint8_t *palette_flags = m_palette_and_flags + 768;
// These three point into the loaded palette entry: null until the first Load_Palette, and set
// again by each successful one.
uint8_t *font_colors = nullptr;
uint8_t *mouse_palette = nullptr;
uint8_t *remap_colors = nullptr;
// Each table maps a colour index to the index of the colour shown in its place.
uint8_t remap_color_palettes[PALETTE_REMAP_TABLES][256];

// -1 makes the next Cycle_Palette_Color start afresh at its first colour; 0 moves toward the
// second colour and 1 back to the first.
int16_t cycle_direction_flag = -1;
int16_t cycle_color_value = 0;
int16_t cycle_step_value = 0;
// The last rotation described as two block copies, pass 1 for the colours moved up and pass 2 for
// those wrapped to the start.
int16_t rotate_pass1_src_color = 0, rotate_pass1_dst_color = 0, rotate_pass1_count = 0;
int16_t rotate_pass2_src_color = 0, rotate_pass2_dst_color = 0, rotate_pass2_count = 0;

namespace {

int16_t m_tint_red = 0;
int16_t m_tint_green = 0;
int16_t m_tint_blue = 0;

// Colours a rotation or a glow wrote into the shown palette without changing current_palette:
// the page flip keeps them shown instead of rebuilding them, until the working palette is loaded
// or applied into them again, or their own colour in it changes (m_held_under: that colour when
// held).
bool m_held[256] = {};
uint8_t m_held_under[256][3];

int Clamp_Color_Index(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

void Put_Platform_Color(int index, int red, int green, int blue)
{
    // Any ordinary write releases a held colour, which is why Hold has to come after the write.
    m_held[index & 0xFF] = false;
    uint8_t *entry = &platform_palette_buffer[(index & 0xFF) * 4];
    entry[0] = (uint8_t)red;
    entry[1] = (uint8_t)green;
    entry[2] = (uint8_t)blue;
    entry[3] = 255;
}

void Put_Platform_Color_6bit(int index, const uint8_t *rgb)
{
    // Scales 0..63 to 0..252 for the platform's 8-bit components.
    Put_Platform_Color(index, rgb[0] * 4, rgb[1] * 4, rgb[2] * 4);
}

void Hold(int index)
{
    m_held[index & 0xFF] = true;
    // Remembers the working colour under the held one, so that Present_Palette can notice when it
    // changes.
    std::memcpy(m_held_under[index & 0xFF], current_palette + (index & 0xFF) * 3, 3);
}

void Hold_Platform_Color_6bit(int index, const uint8_t *rgb)
{
    Put_Platform_Color_6bit(index, rgb);
    Hold(index);
}

void Clear_All_Palette_Changes(void) { std::memset(palette_flags, 0, 256); }

// The palette entry lives 16 bytes into its block; the block is carved on first use when
// the font loader has not carved it yet.
uint8_t *Palette_Block_Entry(void)
{
    if (palette_block == nullptr) {
        palette_block = Allocate_Space(PALETTE_BLOCK_PARAGRAPHS);
    }
    return palette_block + 16;
}

}  // namespace

// Returns 1 when the palette was loaded; a negative number or a short entry returns 0 and changes
// nothing. Palette 0 is built in, and palette n is entry n + 2 of FONTS.LBX, so palette 1 is entry
// 3.
int Load_Palette(int16_t n, int16_t first, int16_t last)
{
    if (n < 0) {
        STU_LOG(SEV_ERROR, LC_ORV2, "Load_Palette: no palette %d; the current palette stays", n);
        return 0;
    }
    uint8_t *entry = nullptr;
    if (n == 0) {
        entry = Palette_Block_Entry();
        std::memcpy(entry, Palette_Builtin_Image(), PALETTE_DATA_SIZE);
        palette_block[10] = 'X';
        palette_block[11] = 1;
    } else {
        // The length is checked before the block is overwritten: a short entry is logged and the
        // current palette survives, whereas LBX_Reload_Palette would take the fatal error path.
        uint32_t length = LBX_Entry_Length("FONTS.LBX", (int16_t)(n + 2));
        if (length < (uint32_t)PALETTE_DATA_SIZE) {
            STU_LOG(SEV_ERROR, LC_ORV2,
                    "Load_Palette: FONTS.LBX entry %d holds %u bytes, a palette needs %d; the current palette stays",
                    n + 2, length, PALETTE_DATA_SIZE);
            return 0;
        }
        Palette_Block_Entry();
        entry = LBX_Reload_Palette("FONTS.LBX", (int16_t)(n + 2), palette_block);
    }
    // Font colours, pointer images and remap recipes switch to the new palette whole, even when
    // first and last limit the colours copied.
    palette_data = entry;
    font_colors = entry + PALETTE_FONT_COLORS_OFFSET;
    mouse_palette = entry + PALETTE_POINTERS_OFFSET;
    remap_colors = entry + PALETTE_REMAP_OFFSET;

    // A first of -1 selects all 256 colours, whatever last says.
    if (first == -1) {
        first = 0;
        last = 255;
    }
    int lo = Clamp_Color_Index(first);
    int hi = Clamp_Color_Index(last);
    // An inverted range copies no colours; 16 to 31 copies 48 bytes starting at byte 48.
    if (lo <= hi) {
        std::memcpy(current_palette + lo * 3, entry + PALETTE_COLORS_OFFSET + lo * 3, (size_t)(hi - lo + 1) * 3);
    }
    Set_Font_Style(0, 0, 0, 0);
    Set_Palette_Changes((int16_t)lo, (int16_t)hi);
    // Loaded colours replace a glow or rotation in their range, so their holds end here.
    for (int i = lo; i <= hi; ++i) m_held[i] = false;
    return 1;
}

void Present_Palette(void)
{
    // The shown colours are set aside because the platform update rebuilds the buffer from which
    // the held ones would otherwise be lost.
    uint8_t held[256 * 4];
    std::memcpy(held, platform_palette_buffer, sizeof held);
    Platform_Palette_Update();
    for (int i = 0; i < 256; ++i) {
        if (!m_held[i]) continue;
        // The working colour beneath has changed since the hold, so the rebuilt colour stays and
        // the hold ends.
        if (std::memcmp(m_held_under[i], current_palette + i * 3, 3) != 0) {
            m_held[i] = false;
            continue;
        }
        std::memcpy(&platform_palette_buffer[i * 4], &held[i * 4], 4);
    }
}

// Marks colours for the next write-out without showing them. Both ends are clamped, so -5 to 300
// marks everything; an inverted range marks nothing.
void Set_Palette_Changes(int16_t first, int16_t last)
{
    for (int i = Clamp_Color_Index(first); i <= Clamp_Color_Index(last); ++i) {
        palette_flags[i] = 1;
    }
}

void Clear_Palette_Changes(int16_t first, int16_t last)
{
    for (int i = Clamp_Color_Index(first); i <= Clamp_Color_Index(last); ++i) {
        palette_flags[i] = 0;
    }
}

// Leaves the marks set, unlike Cycle_Palette and Tint_Palette, so later calls write the same
// colours again.
void Apply_Palette(void)
{
    for (int i = 0; i < 256; ++i) {
        if (palette_flags[i] != 0) {
            Put_Platform_Color_6bit(i, current_palette + i * 3);
        }
    }
}

void Cycle_Palette(int16_t percent)
{
    if (percent <= 0) {
        Apply_Palette();
        return;
    }
    // Fades toward black in 256ths: 25 percent gives a factor of 192, so a component of 40 becomes
    // 30 and is written as 120. From 100 percent on the colours are black.
    int factor = percent >= 100 ? 0 : (100 - percent) * 256 / 100;
    for (int i = 0; i < 256; ++i) {
        if (palette_flags[i] != 0) {
            const uint8_t *c = current_palette + i * 3;
            Put_Platform_Color(i, (c[0] * factor / 256) * 4, (c[1] * factor / 256) * 4, (c[2] * factor / 256) * 4);
        }
    }
    // The marks are used up, so a caller must set them again before the next fade step.
    Clear_All_Palette_Changes();
}

void Tint_Palette(int16_t percent, int16_t red, int16_t green, int16_t blue)
{
    if (percent == 0) {
        Apply_Palette();
        Platform_Video_Update();
        return;
    }
    if (percent > 0 && percent < 100) {
        // Mixes the tint with each working colour: at 50 percent both factors are 128, so a tint
        // red of 60 and a colour red of 40 give 30 + 20 = 50, written as 200.
        int f = percent * 256 / 100;
        m_tint_red = (int16_t)(red * f / 256);
        m_tint_green = (int16_t)(green * f / 256);
        m_tint_blue = (int16_t)(blue * f / 256);
        int m = (100 - percent) * 256 / 100;
        // Colour 0 is left out of a partial tint.
        for (int i = 1; i < 256; ++i) {
            if (palette_flags[i] != 0) {
                const uint8_t *c = current_palette + i * 3;
                Put_Platform_Color(i, (c[0] * m / 256 + m_tint_red) * 4, (c[1] * m / 256 + m_tint_green) * 4,
                                   (c[2] * m / 256 + m_tint_blue) * 4);
            }
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            if (palette_flags[i] != 0) {
                Put_Platform_Color(i, m_tint_red * 4, m_tint_green * 4, m_tint_blue * 4);
            }
        }
    }
    Clear_All_Palette_Changes();
    Platform_Video_Update();
}

void Reset_Cycle_Palette_Color(void) { cycle_direction_flag = -1; }

namespace {

// Steps the leading component back and forth between its two ends. From 10 to 20 with step 4 it
// runs 10, 14, 18, then 19 as 22 overshoots, then 15, 11, and 11 again as 7 undershoots. Turning
// one short of the end keeps the value inside the range.
void Update_Cycle(int lead1, int lead2, int step)
{
    int value = cycle_color_value;
    bool rising_range = lead1 < lead2;
    int low = rising_range ? lead1 : lead2;
    int high = rising_range ? lead2 : lead1;
    // In a rising range direction 0 climbs toward lead2; in a falling one it descends.
    bool climbing = rising_range ? (cycle_direction_flag == 0) : (cycle_direction_flag == 1);
    if (climbing) {
        value += step;
        if (value > high) {
            value = high - 1;
            cycle_direction_flag = (int16_t)(rising_range ? 1 : 0);
        }
    } else {
        value -= step;
        if (value < low) {
            value = low + 1;
            cycle_direction_flag = (int16_t)(rising_range ? 0 : 1);
        }
    }
    cycle_color_value = (int16_t)value;
}

}  // namespace

// Shows one step of a glow between two colours at the given index. Value and direction are kept in
// globals, so one glow runs at a time, and the working palette is not changed.
void Cycle_Palette_Color(int16_t index, int16_t red1, int16_t green1, int16_t blue1, int16_t red2, int16_t green2,
                         int16_t blue2, int16_t step)
{
    int c1[3] = {red1, green1, blue1};
    int c2[3] = {red2, green2, blue2};
    // The component with the widest span leads, with ties going to red, then green. The others
    // follow in proportion, so none of them moves faster than the lead.
    int d[3] = {std::abs(red2 - red1), std::abs(green2 - green1), std::abs(blue2 - blue1)};
    int lead = 2;
    if (d[0] >= d[1] && d[0] >= d[2]) {
        lead = 0;
    } else if (d[1] >= d[0] && d[1] >= d[2]) {
        lead = 1;
    }
    cycle_step_value = step;
    if (cycle_direction_flag == -1) {
        cycle_direction_flag = 0;
        cycle_color_value = (int16_t)c1[lead];
    }
    int out[3] = {c1[0], c1[1], c1[2]};
    if (c1[lead] == c2[lead]) {
        // Nothing to glow between: the first colour is shown steadily (no division by zero).
        out[lead] = c1[lead];
    } else {
        for (int c = 0; c < 3; ++c) {
            if (c == lead) {
                out[c] = cycle_color_value;
            } else {
                // From (0,0,0) to (60,30,0) red leads; when it stands at 20, green is 30 * 20 / 60
                // = 10.
                out[c] = c1[c] + (c2[c] - c1[c]) * (cycle_color_value - c1[lead]) / (c2[lead] - c1[lead]);
            }
        }
        // Advances after the output is computed, so a fresh glow shows its first colour once
        // before moving.
        Update_Cycle(c1[lead], c2[lead], step);
    }
    for (int c = 0; c < 3; ++c) {
        out[c] = out[c] < 0 ? 0 : (out[c] > 63 ? 63 : out[c]);
    }
    Platform_Set_Palette_Color(index, out[0] * 255 / 63, out[1] * 255 / 63, out[2] * 255 / 63);
    // Held after the write, so that the page flip does not put the working colour back.
    Hold(index);
}

// Shows a range of colours shifted by n places. The source is the unchanged working palette, so n
// counts from the original order and does not add up over calls: an animation must pass a growing
// n.
void Rotate_Palette_Colors(int16_t first, int16_t count, int16_t n)
{
    if (count <= 0) {
        return;
    }
    // Brings n into 0..count-1, negative shifts included: -1 in a range of 8 becomes 7.
    n = (int16_t)(((n % count) + count) % count);
    // With first 16, count 8 and n 3, colours 16 to 20 appear at 19 to 23; the second loop puts 21
    // to 23 at 16 to 18.
    for (int i = 0; i <= count - n - 1; ++i) {
        Hold_Platform_Color_6bit((first + n + i) & 0xFF, current_palette + ((first + i) & 0xFF) * 3);
    }
    for (int i = 0; i < n; ++i) {
        Hold_Platform_Color_6bit((first + i) & 0xFF, current_palette + ((first + count - n + i) & 0xFF) * 3);
    }
    rotate_pass1_src_color = first;
    rotate_pass1_dst_color = (int16_t)(first + n);
    rotate_pass1_count = (int16_t)(count - n);
    rotate_pass2_src_color = (int16_t)(first + count - n);
    rotate_pass2_dst_color = first;
    rotate_pass2_count = n;
    // Marks left set would let the next Apply_Palette write the unrotated colours over these.
    Clear_All_Palette_Changes();
}

// Finds the working colour with the smallest squared distance. Candidates more than 20 away in any
// component are skipped, and if none remains the result is 0. On a tie the lowest index wins.
uint8_t Find_Closest_Color(int16_t red, int16_t green, int16_t blue)
{
    // Above any distance that can occur, since three differences of at most 20 give 1200.
    int best = 10000;
    uint8_t result = 0;
    for (int i = 0; i < 256; ++i) {
        const uint8_t *c = current_palette + i * 3;
        int dr = std::abs(red - c[0]);
        int dg = std::abs(green - c[1]);
        int db = std::abs(blue - c[2]);
        if (dr > 20 || dg > 20 || db > 20) {
            continue;
        }
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            result = (uint8_t)i;
        }
    }
    return result;
}

// Fills a table that mixes each working colour with the given one. At 100 percent all entries
// become the match for that colour, and outside 1..100 each colour maps to itself.
void Create_Remap_Palette(int16_t table, int16_t red, int16_t green, int16_t blue, int16_t percent)
{
    if (table < 0 || table >= PALETTE_REMAP_TABLES) {
        STU_LOG(SEV_ERROR, LC_ORV2, "Create_Remap_Palette: no remap table %d", table);
        return;
    }
    uint8_t *out = remap_color_palettes[table];
    if (percent == 100) {
        std::memset(out, Find_Closest_Color(red, green, blue), 256);
        return;
    }
    if (percent <= 0 || percent > 100) {
        for (int i = 0; i < 256; ++i) {
            out[i] = (uint8_t)i;
        }
        return;
    }
    // At 50 percent both factors are 128, so black over (40,20,10) looks for the closest match to
    // (20,10,5).
    int m = percent * 256 / 100;
    int o = (100 - percent) * 256 / 100;
    // Only colours marked changed are recomputed; the others keep the entry they already have.
    for (int i = 0; i < 256; ++i) {
        if (palette_flags[i] == 0) {
            continue;
        }
        const uint8_t *c = current_palette + i * 3;
        out[i] =
            Find_Closest_Color((int16_t)(red * m / 256 + c[0] * o / 256), (int16_t)(green * m / 256 + c[1] * o / 256),
                               (int16_t)(blue * m / 256 + c[2] * o / 256));
    }
}

// Table 0 has a fixed recipe, half black, and does not read the loaded one.
void Update_Remap_Gray_Palette(void) { Create_Remap_Palette(0, 0, 0, 0, 50); }

void Update_Remap_Color_Range(int16_t first, int16_t last)
{
    if (first > last) {
        int16_t t = first;
        first = last;
        last = t;
    }
    if (first < 0) {
        first = 0;
    }
    if (last > PALETTE_REMAP_TABLES - 1) {
        last = PALETTE_REMAP_TABLES - 1;
    }
    if (first == 0) {
        Update_Remap_Gray_Palette();
        first = 1;
    }
    for (int t = first; t <= last; ++t) {
        // No recipes exist before the first successful Load_Palette.
        if (remap_colors == nullptr) {
            break;
        }
        // A recipe is four bytes, red, green, blue and percent; table 3 starts at byte 12.
        const uint8_t *recipe = remap_colors + t * 4;
        Create_Remap_Palette((int16_t)t, recipe[0], recipe[1], recipe[2], recipe[3]);
    }
}

// Mixed tables refresh marked colours alone, so call this after loading and before a fade, tint or
// rotation clears the marks.
void Calculate_Remap_Colors(void) { Update_Remap_Color_Range(0, PALETTE_REMAP_TABLES - 1); }
