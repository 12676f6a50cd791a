/*
 * Maps landscapes and entry numbers to cached cityscape pictures and renders one of them into a
 * caller's bitmap, answering -1, null or 0 instead of reading past a table or filling a bitmap
 * that is too small.
 */
#include "cities/screens/Cityscape_Pictures.h"

#include "Animation.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "shell/Graphics_Cache.h"

uint8_t *cityscape_scene_bitmap = nullptr;

namespace {

// clang-format off
constexpr int16_t LANDSCAPE_ENTRIES[2][NUM_CITYSCAPE_LANDSCAPES] = {
    {0, 1, 2,  3,  4,  91,  92,  93},
    {8, 9, 10, 11, 111, 113, 115, 116},
};
// clang-format on

}  // namespace

int16_t Cityscape_Landscape_Entry(int16_t plane, int what)
{
    if (what < 0 || what >= NUM_CITYSCAPE_LANDSCAPES) return -1;
    // Only plane 1 picks the second row: csl_Dark_Cloud (5) gives entry 113 there and 91 for other
    // planes.
    return LANDSCAPE_ENTRIES[plane == 1 ? 1 : 0][what];
}

uint8_t *Cityscape_Picture(int16_t entry)
{
    if (entry < 0 || entry >= (int16_t)(sizeof(gfx_cityscap_seg) / sizeof(gfx_cityscap_seg[0]))) return nullptr;
    return gfx_cityscap_seg[entry];
}

int Cityscape_Render(uint8_t *picture, int16_t frame, uint8_t *bitmap, uint32_t capacity)
{
    if (picture == nullptr || bitmap == nullptr || FLIC_Get_FrameCount(picture) == 0) return 0;
    if (!Picture_Fits(picture, capacity)) return 0;
    if (frame >= 0) Set_Animation_Frame(picture, frame);
    Draw_Picture_To_Bitmap(picture, bitmap);
    return 1;
}
