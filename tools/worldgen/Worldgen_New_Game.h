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

// The choices of the new-game screens that tolva_worldgen takes as options.
struct New_Game_Choices {
    uint32_t seed;
    int16_t landsize;
    int16_t magic;
    int16_t difficulty;
    int16_t players;  // the human and the opponents
    int16_t wizard;   // the human's preset wizard
    int16_t race;
    int16_t banner;
};
// A whole new game from the game data on the search path: the tables loaded, the records reset,
// the human set up, the worlds generated from the seed and the set-up after the generator.
void Make_New_Game(const New_Game_Choices &choices);
