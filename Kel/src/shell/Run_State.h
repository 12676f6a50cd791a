// What one game leaves behind for the next in the same run: state that neither a saved game holds
// nor a loaded or new game sets, and that the game's draws and decisions read later.
#pragma once

// Puts every such piece of state back to what a freshly started program holds when its main menu
// first runs: a recording or a playback that starts later in a run then plays the game it would
// play at start-up. Before the world is carved only the program's own variables are set; the
// carved tables are zero from their carving then. Changes no rule and draws nothing.
void Game_Reset_Run_State(void);
