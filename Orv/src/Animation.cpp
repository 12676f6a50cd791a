/*
 * Plays animations whose playing state, the current and the loop frame, lies in the animation's
 * own header. A draw first moves the current frame on and gets back the frame to show, then loads
 * that frame's colours if there is a palette, then decodes the frame onto the page or into a
 * bitmap. Partial frames build on the ones before them, so a bitmap draw replays them from frame 0
 * unless the bitmap already holds the previous one. Malformed frame data lead to a warning, and
 * drawing goes on.
 */
#include "Animation.h"

#include <cstring>

#include "EMM.h"
#include "GENDRAW.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_LE.h"

namespace {

// Needs a count above 0: for 0 the subtraction would wrap to 65535, so the callers test for an
// empty animation first.
uint16_t Last_Frame_Clamp(uint16_t frame, uint16_t count) { return frame < count ? frame : (uint16_t)(count - 1); }

// Draws frame c with the page decoders; malformed data warn once for the picture.
void Draw_Frame_On_Page(int16_t x, int16_t y, const uint8_t *animation, uint16_t frame)
{
    const uint8_t *data = nullptr;
    uint32_t length = 0;
    if (!FLIC_Frame_Data(animation, frame, &data, &length)) {
        Picture_Warn_Malformed(animation, "frame offsets out of order");
        return;
    }
    uint16_t width = FLIC_Get_Width(animation);
    int ok = animation[FLIC_REMAP] != 0 ? FLIC_Remap_Draw_Frame(x, y, width, data, length)
                                        : FLIC_Draw_Frame(x, y, width, data, length);
    if (!ok) Picture_Warn_Malformed(animation, "frame data run past the frame's end");
}

}  // namespace

int32_t FLIC_Advance_Frame(uint8_t *animation)
{
    uint16_t count = LE_U16(animation + FLIC_FRAME_COUNT);
    if (count == 0) return -1;
    uint16_t shown = Last_Frame_Clamp(LE_U16(animation + FLIC_CURRENT_FRAME), count);
    uint16_t loop = Last_Frame_Clamp(LE_U16(animation + FLIC_LOOP_FRAME), count);
    // With 5 frames and loop frame 2, a current frame of 4 is returned for this draw and 2 is
    // stored for the next.
    uint16_t next = (int16_t)(shown + 1) < (int16_t)count ? (uint16_t)(shown + 1) : loop;
    LE_Put_U16(animation + FLIC_CURRENT_FRAME, next);
    return shown;
}

int32_t FLIC_Shown_Frame(const uint8_t *animation)
{
    uint16_t count = LE_U16(animation + FLIC_FRAME_COUNT);
    return count == 0 ? -1 : Last_Frame_Clamp(LE_U16(animation + FLIC_CURRENT_FRAME), count);
}

void FLIC_Draw(int16_t x, int16_t y, uint8_t *animation)
{
    int32_t shown = FLIC_Advance_Frame(animation);
    if (shown < 0) return;
    if (LE_U16(animation + FLIC_PALETTE_INFO) != 0) FLIC_Load_Palette(animation, (int16_t)shown);
    Draw_Frame_On_Page(x, y, animation, (uint16_t)shown);
}

void Clipped_Draw(int16_t x, int16_t y, uint8_t *animation)
{
    int w = FLIC_Get_Width(animation);
    int h = FLIC_Get_Height(animation);
    // A picture wholly outside the window returns before the advance, so its animation stands
    // still until part of it can be seen.
    if (x > screen_window_x2 || y > screen_window_y2 || x + w - 1 < screen_window_x1 || y + h - 1 < screen_window_y1)
        return;
    int dx = x, dy = y, skip_columns = 0, skip_rows = 0;
    if (x < screen_window_x1) {
        skip_columns = screen_window_x1 - x;
        dx = screen_window_x1;
    }
    if (y < screen_window_y1) {
        skip_rows = screen_window_y1 - y;
        dy = screen_window_y1;
    }
    // The visible part is counted from the clipped corner. With a window of 10..100, a picture 20
    // wide at x 5 skips 5 columns and draws 25 - 10 = 15 from x 10; at x 90 it draws 100 - 90 + 1
    // = 11.
    int columns = (x + w - 1 < screen_window_x2) ? x + w - dx : screen_window_x2 - dx + 1;
    int rows = (y + h - 1 < screen_window_y2) ? (y + h - 1) - dy + 1 : screen_window_y2 - dy + 1;

    int32_t shown = FLIC_Advance_Frame(animation);
    if (shown < 0) return;
    if (LE_U16(animation + FLIC_PALETTE_INFO) != 0) FLIC_Load_Palette(animation, (int16_t)shown);
    const uint8_t *data = nullptr;
    uint32_t length = 0;
    if (!FLIC_Frame_Data(animation, (uint16_t)shown, &data, &length)) {
        Picture_Warn_Malformed(animation, "frame offsets out of order");
        return;
    }
    // A remap animation is drawn clipped with the remap rule too, so that its codes never
    // show as plain colours at the window's edges.
    int ok = animation[FLIC_REMAP] != 0
                 ? Clipped_Remap_Draw_Frame((int16_t)dx, (int16_t)dy, (int16_t)columns, (int16_t)rows,
                                            (int16_t)skip_columns, (int16_t)skip_rows, data, length)
                 : Clipped_Draw_Frame((int16_t)dx, (int16_t)dy, (int16_t)columns, (int16_t)rows, (int16_t)skip_columns,
                                      (int16_t)skip_rows, data, length);
    if (!ok) Picture_Warn_Malformed(animation, "frame data run past the frame's end");
}

namespace {

// Draws frames first..shown of the animation over the bitmap, as the shown frame.
void Add_Frames_To_Bitmap(uint8_t *animation, uint8_t *bitmap, uint16_t first, uint16_t shown)
{
    if (LE_U16(animation + FLIC_PALETTE_INFO) != 0) FLIC_Load_Palette(animation, (int16_t)shown);
    // Draw_Next_Frame_To_Bitmap reads this number back to tell whether the bitmap is just one
    // frame behind.
    LE_Put_U16(bitmap + PICTURE_FRAME_NUM, shown);
    // The counter is 32 bits wide so that the loop also ends when shown is 65535. A frame with bad
    // offsets is skipped and the later ones are still added.
    for (uint32_t f = first; f <= shown; ++f) {
        const uint8_t *data = nullptr;
        uint32_t length = 0;
        if (!FLIC_Frame_Data(animation, (uint16_t)f, &data, &length)) {
            Picture_Warn_Malformed(animation, "frame offsets out of order");
            continue;
        }
        if (!Add_Picture_To_Bitmap(data, length, bitmap))
            Picture_Warn_Malformed(animation, "frame data run past the frame or the bitmap");
    }
}

}  // namespace

void Draw_Picture_To_Bitmap(uint8_t *animation, uint8_t *bitmap)
{
    int32_t shown = FLIC_Advance_Frame(animation);
    if (shown < 0) return;
    uint16_t width = FLIC_Get_Width(animation);
    uint16_t height = FLIC_Get_Height(animation);
    LE_Put_U16(bitmap + PICTURE_WIDTH, width);
    LE_Put_U16(bitmap + PICTURE_HEIGHT, height);
    LE_Put_U16(bitmap + PICTURE_MAGIC, PICTURE_BITMAP_MAGIC);
    LE_Put_U16(bitmap + PICTURE_REMAP_WORD, 0);
    // Exactly width x height bytes: rounding the count up to whole words would touch one byte
    // past a bitmap of odd size.
    std::memset(bitmap + PICTURE_BITMAP_HEADER, 0, (size_t)width * height);
    // A whole frame stands alone, but a partial one needs those before it: showing frame 3 adds
    // frames 0, 1, 2 and 3 in turn to the cleared bitmap.
    uint16_t first = animation[FLIC_WHOLE_FRAMES] != 0 ? (uint16_t)shown : 0;
    Add_Frames_To_Bitmap(animation, bitmap, first, (uint16_t)shown);
}

void Draw_Next_Frame_To_Bitmap(uint8_t *animation, uint8_t *bitmap)
{
    const int32_t before = LE_U16(bitmap + PICTURE_FRAME_NUM);
    const int32_t shown = FLIC_Shown_Frame(animation);
    // The short way needs a bitmap exactly one frame behind, such as one holding 3 when 4 comes
    // next. After a loop from 4 back to 2 the test 2 != 5 forces a whole draw, as do frame 0 and
    // whole frames.
    if (shown <= 0 || animation[FLIC_WHOLE_FRAMES] != 0 || shown != before + 1) {
        Draw_Picture_To_Bitmap(animation, bitmap);
        return;
    }
    FLIC_Advance_Frame(animation);
    Add_Frames_To_Bitmap(animation, bitmap, (uint16_t)shown, (uint16_t)shown);
}

namespace {

// Copies the colours of frame f of the animation at base, of which limit bytes are readable.
void Load_Palette_At(const uint8_t *base, uint32_t limit, int16_t frame)
{
    uint32_t info = LE_U16(base + FLIC_PALETTE_INFO);
    // Offset 0 stands for no palette. The blocks that the offsets lead to are tested against limit
    // before they are read, so a bad offset leaves the palette as it was.
    if (info == 0 || info + FLIC_PALETTE_FRAME_ENTRIES > limit) return;
    const uint8_t *p = base + info;
    uint32_t data = LE_U16(p + FLIC_PALETTE_DATA);
    uint32_t first = LE_U16(p + FLIC_PALETTE_FIRST);
    uint32_t count = LE_U16(p + FLIC_PALETTE_COUNT);
    if (frame != 0 && p[FLIC_PALETTE_PER_FRAME] != 0) {
        // The entries start with frame 1, as frame 0 uses the general values read above: frame 3
        // has its entry at info + 8 + 4 * 2 = info + 16.
        uint32_t entry = info + FLIC_PALETTE_FRAME_ENTRIES + 4u * (uint32_t)((uint16_t)frame - 1);
        if (entry + 4 > limit) return;
        const uint8_t *e = base + entry;
        count = e[3];
        // A count of 0 means that this frame brings no colours of its own, so the palette stays as
        // it is.
        if (count == 0) return;
        data = LE_U16(e);
        first = e[2];
    }
    // The palette has 256 colours; an entry reaching past the last is cut there.
    if (first >= 256) return;
    if (first + count > 256) count = 256 - first;
    if (data + 3 * count > limit) return;
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(current_palette + (first + i) * 3, base + data + 3 * i, 3);
        palette_flags[first + i] = 1;
    }
}

}  // namespace

// The loaders found an archive picture's palette information inside its entry.
void FLIC_Load_Palette(const uint8_t *animation, int16_t frame) { Load_Palette_At(animation, 0xFFFFFFFFu, frame); }

void FLIC_Load_Streamed_Palette(const uint8_t *header, int16_t frame)
{
    if (_VGAFILEH_seg == nullptr) return;
    uint32_t at = (uint32_t)header[FLIC_STREAM_PAGE] * EMM_PAGE_SIZE + LE_U16(header + FLIC_STREAM_OFFSET);
    if (at + FLIC_FRAME_OFFSETS > EMM_SCREEN_AREA_SIZE) return;
    Load_Palette_At(_VGAFILEH_seg + at, EMM_SCREEN_AREA_SIZE - at, frame);
}

void Load_Palette_From_Animation(const uint8_t *animation)
{
    if (LE_U16(animation + FLIC_PALETTE_INFO) != 0) FLIC_Load_Palette(animation, 0);
}

void Set_Animation_Frame(uint8_t *animation, int16_t frame)
{
    // Dropping the top bit turns a negative frame into a large positive one, -1 into 32767, which
    // is then wrapped like any frame past the end.
    uint16_t f = (uint16_t)frame & 0x7FFF;
    uint16_t count = LE_U16(animation + FLIC_FRAME_COUNT);
    uint16_t loop = LE_U16(animation + FLIC_LOOP_FRAME);
    if (count != 0 && f >= count) {
        // With no frames between the loop frame and the end there is nothing to wrap over:
        // the animation stays on its last frame.
        if (loop >= count) {
            f = (uint16_t)(count - 1);
        } else {
            // Gives the frame that playing on would reach: with 10 frames and loop frame 4, frame
            // 13 becomes 4 + 3 % 6 = 7, as 10, 11, 12 and 13 play as 4, 5, 6 and 7.
            f = (uint16_t)(loop + (f - count) % (count - loop));
        }
    }
    LE_Put_U16(animation + FLIC_CURRENT_FRAME, f);
}

void Reset_Animation_Frame(uint8_t *animation) { LE_Put_U16(animation + FLIC_CURRENT_FRAME, 0); }

void FLIC_Set_LoopFrame_1(uint8_t *animation) { LE_Put_U16(animation + FLIC_LOOP_FRAME, 1); }

uint8_t Get_Full_Store_Flag(const uint8_t *animation) { return animation[FLIC_WHOLE_FRAMES]; }
