/*
 * Prints a title several times with small offsets and changing colours, so that the darker passes
 * show as an edge around the last one.
 */
#include "shell/List_Screen_Title.h"

#include <cstring>

#include "Fonts.h"

void List_Screen_Draw_Title(const char *title, int16_t y)
{
    struct Pass {
        int16_t dx;
        int16_t dy;
        uint8_t colour;
    };
    // Later passes print over earlier ones, so the order counts; with y 10 the first lands at 162,
    // 12.
    static const Pass passes[6] = {{2, 2, 237}, {1, 2, 237}, {2, 1, 237}, {1, 0, 238}, {0, 1, 238}, {1, 1, 239}};
    for (const Pass &p : passes) {
        uint8_t colours[16];
        std::memset(colours, p.colour, sizeof colours);
        Set_Font_Colors_15(4, colours);
        Set_Font_Style(4, 15, 15, 15);
        Print_Centered((int16_t)(160 + p.dx), (int16_t)(y + p.dy), title);
    }
    static const uint8_t last[16] = {236, 177, 178, 177, 176, 176, 176, 176, 176, 176, 176, 176, 176, 176, 176, 176};
    Set_Font_Colors_15(4, last);
    Set_Font_Style(4, 15, 15, 15);
    Print_Centered(160, y, title);
}
