// The combat screen: the battle fought by the human on the battlefield.
#pragma once

#include <cstdint>

// The battlefield's lowest screen row where a spell or a magic vortex is aimed; a bolt from the sky ends on it.
constexpr int16_t COMBAT_GRID_BOTTOM = 168;

// Fights the battle; 1 when the attacker won. The items of fallen heroes go to item_list.
int16_t Combat_Screen(int16_t attacker_idx, int16_t defender_idx, int16_t *troops, int16_t troop_count, int16_t wx,
                      int16_t wy, int16_t wp, int16_t *item_count, int16_t *item_list);
// Draws the battle as it stands on the off page.
void Combat_Screen_Draw(void);
// The active unit's window on the panel: its figure in its owner's colours, name, strengths, moves and
// strength bar; with no active unit (-1, the human steering a magic vortex) the vortex and what to do.
void Draw_Active_Unit_Window(void);

// The grid cell under a screen point.
int16_t Get_Combat_Grid_Cell_X(int16_t screen_x, int16_t screen_y);
int16_t Get_Combat_Grid_Cell_Y(int16_t screen_x, int16_t screen_y);
// The cell a click with the mouse at the point means (the pointer's hot spot lies 4 pixels in).
void Combat_Mouse_Cell(int16_t mouse_x, int16_t mouse_y, int16_t *x, int16_t *y);
// The screen point of a cell's top corner.
void Combat_Grid_Cell_Screen(int16_t x, int16_t y, int16_t *screen_x, int16_t *screen_y);
// A side's name on the panel: a wizard's own; else the city's, the lair's (from its second word,
// capitalised), or "Monsters" or "Raiders" by what the neutral side's first unit is; *y its line.
void Combat_Side_Name(int16_t player, char *name, int size, int16_t *y);
