// The combat spells as the human watches them: the palette flash of battle-wide spells, the staggered
// effects of the instant battlefield spells, Call Chaos and Wrack, bolts, lightning, Cracks Call, a
// spell's default animation over its cell, walls rising, units appearing, teleporting and tunnelling,
// and the steering of the human's vortex.
#pragma once

#include <cstdint>

constexpr int WALL_RISE_PIECES = 14;
// The rising pictures of the wall being raised, one per piece; nullptr where none is loaded.
extern uint8_t *_wallrise_seg[WALL_RISE_PIECES];

// Loads the rising pictures of a wall kind (0 stone in the battle's wall style, 1 fire, 2 darkness)
// from WALLRISE into _wallrise_seg and sets _wall_rise_type.
void Wall_Rise_Load(int16_t rise_type);

// Installs the combat spells' pictures into the combat rules' hooks.
void Combat_Spell_Animations_Install(void);

void Combat_Spell_Animation_Bolt(int16_t x, int16_t y, int16_t spell, int16_t caster);
void Animate_Lightning_Bolt(int16_t x, int16_t y, int16_t caster);
void Animate_Cracks_Call(int16_t x, int16_t y, int16_t caster);
void Combat_Spell_Animation_Default(int16_t x, int16_t y, int16_t large, int16_t caster, int16_t spell);
// Lets the human steer the vortex one cell; 1 with the chosen cell.
int16_t Vortex_Move_Screen(int16_t vortex, int16_t *x, int16_t *y);
