// Writers of the archives that the game proper reads when it is first entered (terrain, map
// overlays, the main screen's pictures) and that the shared graphics caches read.
#pragma once

#include <cstdint>
#include <string>

#include "Standin.h"

void Write_TERRAIN_LBX(const std::string &folder);
void Write_MAPBACK_LBX(const std::string &folder);
void Write_MAIN_LBX(const std::string &folder);
void Write_BACKGRND_LBX(const std::string &folder);
void Write_UNITS_LBX(const std::string &folder);
void Write_ITEMS_LBX(const std::string &folder);
void Write_CITYSCAP_LBX(const std::string &folder);
void Write_UNITVIEW_LBX(const std::string &folder);
void Write_SPECIAL_LBX(const std::string &folder);
void Write_PORTRAIT_LBX(const std::string &folder);
void Write_FIGURES_LBX(const std::string &folder);
// The letters a unit type's pictures carry on the map and in battle: a hero's H and its number,
// another type's initials, or its name's first two letters when it is one word ("Sw" Swordsmen,
// "Sp" Spearmen, "BR" Bone Rat).
std::string Standin_Unit_Letters(int type);
// The ground a unit's figures stand on in the statistics window, the production screen and a city's
// product box, grass (CITYSCAP 103) or water (UNITVIEW 34): a diamond of the colour under their
// feet, the figures drawn with their pictures' corner at (figures_x, figures_y) of it. A picture of
// ground, without letters: the figures cover most of it.
Bytes Standin_Unit_Ground(uint8_t colour, int figures_x, int figures_y);
void Write_INTRO_LBX(const std::string &folder);

// A map square's terrain letter (TERRAIN) stands with its top-left at this place of the 20 x 18
// square, in a box of at most this size, and the corner marks (MAPBACK) keep off that box and the
// ring of pixels around it: the marks of the top corners lie above it, the mineral's left of it and
// corruption's right of it.
constexpr int STANDIN_TERRAIN_LETTER_X = 9;
constexpr int STANDIN_TERRAIN_LETTER_Y = 8;
constexpr int STANDIN_TERRAIN_LETTER_WIDTH = 5;
constexpr int STANDIN_TERRAIN_LETTER_HEIGHT = 9;
