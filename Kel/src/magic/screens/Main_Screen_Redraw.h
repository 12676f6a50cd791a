// The redraws of the main screen that the magic screens and their callers share.
#pragma once

// Draws the main screen and shows it with the current page-flip effect.
void Full_Draw_Main_Screen(void);
// Draws the main screen and shows it with the dissolve.
void Dissolve_Main_Screen(void);
