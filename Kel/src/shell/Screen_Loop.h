// What every screen's loop does on its way out and while a headless run waits unattended.
#pragma once

#include <cstdint>

// Leaves a screen: clears the fields, stops the auto function and the help list and resets the
// drawing window to the whole page.
void Leave_Screen(void);

// Counts one idle frame of an unattended headless run in *frames; true once there were enough
// for the screen to leave by itself. Counts nothing and is false while a player or a script drives,
// except in the world turn while a run's script waits for a turn or a screen.
bool Unattended_Frame_Done(int *frames);

// For the engine's boxes: the frames a box lasts while nobody can answer it (a run whose
// script waits through the world turn), 0 while someone can.
int16_t Unattended_Box_Frames(void);

// Whether anybody answers what the game asks and sees what it shows: a player, a script or a
// playback. False only in a headless run that nobody drives, and while a script waits through the
// world turn: the boxes, scrolls and animations that wait on the player or show the game to them
// are then passed over, and their defaults taken. Whether a window shows the game decides nothing:
// a driven run asks, waits and reads alike with a window and without, so that its recording is
// the same game in either.
bool Someone_Answers(void);

// Whether the program ends here: where a run nobody drives gives up waiting (the main menu and the
// main screen after their idle frames) and where the game's own Quit is chosen. A playback that
// does not end the run (a demo, a replay in a window) stops here instead, where its recorded run
// ended, and the game goes on under the player's hand: a playback never ends the program it is
// shown in. A headless replay ends here as its recording did.
bool Program_Ends_Here(void);
