// The demo the main menu plays after its idle time is a show: it plays in a copy of the player's
// files, so it writes none of theirs, and when it ends, however it ends, the player is back at the
// main menu with their own saved games and settings.
#pragma once

// Starts the demo (DEMO.KPZ of the current folder) in a copy of the player's files: 0 when it
// started; -1 when there is no demo, a recording or a playback runs (no copy is made for either),
// it cannot be played, or no copy could be made (then the player's files are used by nothing, and
// nothing is played). Only a demo that starts ends the keeping of the player's files that a
// command-line playback began (STU_GRAF_End_Keeping_Replaced_User_Files).
int Demo_Show_Start(void);
// The program's part when any playback stops: the show's end brings the player back to the main
// menu, every screen leaving as on a quit.
void Demo_Show_Playback_Stopped(void);
// At the screen loop's quit: true when it was the show's end, now done (the player's files in use
// again, the quit taken back, the main menu next); false when the program ends (a quit of the
// player's, the show's copy then removed too).
bool Demo_Show_Finish(void);
