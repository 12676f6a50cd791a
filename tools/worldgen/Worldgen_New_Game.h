// A new game as the menus make it, around the world generator: the records reset, the human a
// preset wizard, and the set-up that follows the generator. Shared by tolva_worldgen and the
// benchmarks that start from a generated world.
#pragma once

#include <cstdint>

// The world records as the main menu leaves them before a new game.
void Reset_Game_Records(void);
// The human as the wizard screens leave a preset wizard, with the race and banner screens' choices.
void Human_Preset_Wizard(int16_t preset, int16_t race, int16_t banner);
// What the new game does after the map generator: quiet events, then the players' first values.
void Finish_New_Game(void);
