// The tests' one measure of how well two colours stand apart: relative luminance and contrast
// ratio as the legibility checks count them, of colours as the screen shows them (a palette's 6-bit
// channels times 4).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// rgb: three 6-bit channels of a palette.
inline double Test_Luminance(const uint8_t *rgb)
{
    static const double weights[3] = {0.2126, 0.7152, 0.0722};
    double sum = 0;
    for (int c = 0; c < 3; c++) {
        const double v = rgb[c] * 4 / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The contrast of colours a and b of a palette (768 bytes of 6-bit channels), from 1 to 21.
inline double Test_Contrast(const uint8_t *palette, uint8_t a, uint8_t b)
{
    const double la = Test_Luminance(palette + 3 * a), lb = Test_Luminance(palette + 3 * b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
