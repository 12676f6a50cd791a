// The combat spells as the human watches them: the palette flash of battle-wide spells, the staggered
// effects of the instant battlefield spells, Call Chaos and Wrack, bolts, lightning, Cracks Call, a
// spell's default animation over its cell, walls rising, units appearing, teleporting and tunnelling,
// and the steering of the human's vortex.
#pragma once

#include <cstdint>

struct Combat_Services;

constexpr int WALL_RISE_PIECES = 14;
// The rising pictures of the wall being raised, one per piece; nullptr where none is loaded.
extern uint8_t *_wallrise_seg[WALL_RISE_PIECES];

// The effect the map draws on one cell's ground, under the figures: cmbt_cell_effect_seg at frame
// cmbt_cell_effect_frame / 7, 18 pixels above the cell's tile, while cmbt_cell_effect_active is 1.
extern int16_t cmbt_cell_effect_cgx, cmbt_cell_effect_cgy;
extern uint8_t *cmbt_cell_effect_seg;
extern int16_t cmbt_cell_effect_frame;
extern int16_t cmbt_cell_effect_active;

// A teleport's frames: how much of the unit shows (per cent of its pixels) at the old cell and at the
// new one, -1 where it is not drawn; the count, 8 with movement animations on and 3 with them off.
constexpr int TELEPORT_FRAMES_MAX = 8;
int16_t Combat_Teleport_Fades(int16_t animations_on, int16_t old_shown[TELEPORT_FRAMES_MAX],
                              int16_t new_shown[TELEPORT_FRAMES_MAX]);

// Draws the battle unit's picture (Battle_Unit_Compose_Bitmap, composed as it fights) with the per
// cent of its pixels showing, as a summoned, teleporting or tunnelling unit is shown: with (x, y) its
// cell's centre less (13, 27) each figure stands where the map draws the figure of the same layout
// place; nothing below the row cut.
void Combat_Draw_Unit_Picture(int16_t battle_unit_idx, int16_t shown, int16_t x, int16_t y, int16_t cut);

// Loads the rising pictures of a wall kind (0 stone in the battle's wall style, 1 fire, 2 darkness)
// from WALLRISE into _wallrise_seg and sets _wall_rise_type.
void Wall_Rise_Load(int16_t rise_type);

// Puts the combat spells' pictures into the combat rules' services.
void Combat_Install_Spell_Animations(Combat_Services &services);

void Combat_Spell_Animation_Bolt(int16_t x, int16_t y, int16_t spell, int16_t caster);
void Animate_Lightning_Bolt(int16_t x, int16_t y, int16_t caster);
void Animate_Cracks_Call(int16_t x, int16_t y, int16_t caster);
void Combat_Spell_Animation_Default(int16_t x, int16_t y, int16_t large, int16_t caster, int16_t spell);
// The steering cursor: the active-cell frame on the vortex, its frames cycling through three phases,
// and where the pointer is over a cell the vortex may step to, the scanned-cell frame there and the
// targeting image; else the plain image.
void Vortex_Move_Screen_Assign_Mouse_Images(int16_t vortex);
// Lets the human steer the vortex one cell; 1 with the chosen cell.
int16_t Vortex_Move_Screen(int16_t vortex, int16_t *x, int16_t *y);
