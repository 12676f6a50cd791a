// Small builders of animation entries for the picture tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Picture_Writer.h"
#include "Pictures.h"
#include "STU_LE.h"

// One column record with a single plain run: type 0, L, N, skip, pixels.
inline Bytes Plain_Column(uint8_t skip, const Bytes &pixels)
{
    Bytes c(4 + pixels.size());
    c[0] = FRAME_COLUMN_PLAIN;
    c[1] = (uint8_t)(pixels.size() + 2);
    c[2] = (uint8_t)pixels.size();
    c[3] = skip;
    std::copy(pixels.begin(), pixels.end(), c.begin() + 4);
    return c;
}

// One packed column record holding one run of the given data bytes.
inline Bytes Packed_Column(uint8_t skip, const Bytes &data)
{
    Bytes c(4 + data.size());
    c[0] = FRAME_COLUMN_PACKED;
    c[1] = (uint8_t)(data.size() + 2);
    c[2] = (uint8_t)data.size();
    c[3] = skip;
    std::copy(data.begin(), data.end(), c.begin() + 4);
    return c;
}

// Row-major pixels (0 = gap) as column records, plain or packed.
inline Bytes Encode_Frame(int width, int height, const Bytes &pixels, bool packed)
{
    return Picture_Writer_Columns(width, height, pixels, packed);
}

// An animation entry of frames already encoded as column records.
inline Bytes Animation(int width, int height, const std::vector<Bytes> &frames, uint16_t loop = 0, bool whole = true,
                       bool remap = false)
{
    return Picture_Writer_Animation(width, height, frames, loop, whole, remap);
}

inline Bytes Bitmap(int width, int height, uint8_t fill = 0)
{
    Bytes b((size_t)16 + width * height + 64, 0xEE);  // guard bytes after the pixels
    Create_Blank_Picture((int16_t)width, (int16_t)height, b.data(), fill);
    return b;
}
