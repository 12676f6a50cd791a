// The engraved title of the list screens (the cities, the armies): six passes of the labels' face
// a pixel apart in the dark shades, then the title itself in the light ones.
#pragma once

#include <cstdint>

// The title centred on x 160, its face's top at y.
void List_Screen_Draw_Title(const char *title, int16_t y);
