// Showing a stack's move on the main screen.
#pragma once

#include <cstdint>

// Puts the units on the last route step, shows the move when it may be seen, builds the road
// square, explores and contacts on every step.
void Move_Units_Draw(int16_t player_idx, int16_t wp, int16_t steps, int16_t *map_x, int16_t *map_y,
                     const int16_t *units, int16_t count);
// 0 runs Move_Units_Draw without drawing; the world comes out the same.
void Move_Units_Draw_Set_Drawing(int16_t on);
