/*
 * Draws shapes into a frame's pixels, stored row by row, and encodes lists of frames as picture
 * bytes. Callers paint with the shape methods, where later drawing covers earlier, then hand the
 * frames to one of the two encoders. Both stop on an empty list, a side-name colour or frames of
 * unequal size, turn each frame into columns, join these into one animation and check the result
 * against the source frames.
 */
#include "Picture_Writer.h"
#include "Standin.h"

void Standin_Frame::Fill_Rect(int x1, int y1, int x2, int y2, uint8_t colour)
{
    // Both corners are inclusive, so x1 == x2 gives a line one pixel wide and x2 < x1 paints
    // nothing. Parts outside the frame are dropped.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (x >= 0 && x < width && y >= 0 && y < height) pixels[(size_t)y * width + x] = colour;
}

void Standin_Frame::Put(int x, int y, const Standin_Frame &from)
{
    // Every source pixel is copied, colour 0 included, so a pasted frame leaves nothing of what
    // lay beneath it.
    for (int fy = 0; fy < from.height; ++fy)
        for (int fx = 0; fx < from.width; ++fx)
            if (x + fx >= 0 && x + fx < width && y + fy >= 0 && y + fy < height)
                pixels[(size_t)(y + fy) * width + x + fx] = from.pixels[(size_t)fy * from.width + fx];
}

void Standin_Frame::Fill_Ellipse(int cx, int cy, int rx, int ry, uint8_t colour)
{
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            long dx = x - cx, dy = y - cy;
            // The ellipse equation multiplied out by rx * rx * ry * ry, which avoids fractions and
            // division by a zero radius. With rx 6 and ry 4 the limit is 576: dx 6, dy 0 gives 576
            // and is painted, dx 6, dy 1 gives 612 and is not.
            if (dx * dx * ry * ry + dy * dy * rx * rx <= (long)rx * rx * ry * ry && x >= 0 && x < width && y >= 0 &&
                y < height)
                pixels[(size_t)y * width + x] = colour;
        }
}

void Standin_Frame::Fill_Diamond(int cx, int cy, int rx, int ry, uint8_t colour)
{
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const long dx = x < cx ? cx - x : x - cx, dy = y < cy ? cy - y : y - cy;
            // With rx 4 and ry 2 the limit is 8: dx 2, dy 1 gives 8, on the edge and painted; dx
            // 3, dy 1 gives 10, outside.
            if (dx * ry + dy * rx <= (long)rx * ry && x >= 0 && x < width && y >= 0 && y < height)
                pixels[(size_t)y * width + x] = colour;
        }
}

namespace {

void Check_Clear_Of_Name_Bands(const std::vector<Standin_Frame> &frames)
{
    for (const Standin_Frame &frame : frames)
        for (uint8_t colour : frame.pixels)
            if (Standin_In_Name_Band(colour))
                Standin_Fail(Standin_Numbered("a picture drawn in colour ", colour) +
                             ", one of the battle's side-name colours");
}

}  // namespace

Bytes Standin_Picture(const std::vector<Standin_Frame> &frames, uint16_t loop_frame, bool whole_frames)
{
    // Standin_Fail must not return here, since frames[0] is read just below.
    if (frames.empty()) Standin_Fail("picture without frames");
    Check_Clear_Of_Name_Bands(frames);
    const Standin_Frame &first = frames[0];
    std::vector<Bytes> columns;
    for (const Standin_Frame &frame : frames) {
        // The animation takes a single width and height for all its frames.
        if (frame.width != first.width || frame.height != first.height) Standin_Fail("picture frames differ in size");
        bool fits = true;
        columns.push_back(Picture_Writer_Columns(frame.width, frame.height, frame.pixels, false, &fits));
        if (!fits) Standin_Fail("picture column too busy for one column record");
    }
    Bytes out = Picture_Writer_Animation(first.width, first.height, columns, loop_frame, whole_frames);
    Standin_Check_Picture(out, frames, Standin_Numbered("picture of ", frames.size()) + " frames");
    return out;
}

Bytes Standin_Packed_Picture(const std::vector<Standin_Frame> &frames)
{
    if (frames.empty()) Standin_Fail("picture without frames");
    Check_Clear_Of_Name_Bands(frames);
    std::vector<Bytes> columns;
    for (const Standin_Frame &frame : frames) {
        if (frame.width != frames[0].width || frame.height != frames[0].height)
            Standin_Fail("picture frames differ in size");
        bool fits = true;
        columns.push_back(Picture_Writer_Columns(frame.width, frame.height, frame.pixels, true, &fits));
        if (!fits) Standin_Fail("picture column too busy for one column record");
    }
    // Loop frame 0 and whole frames are fixed here, where Standin_Picture lets its caller choose.
    Bytes out = Picture_Writer_Animation(frames[0].width, frames[0].height, columns, 0, true);
    Standin_Check_Picture(out, frames, Standin_Numbered("packed picture of ", frames.size()) + " frames");
    return out;
}
