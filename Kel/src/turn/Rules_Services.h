// What the world rules ask of the rules above them (world/World_Rule_Services.h), installed by the
// rules that own it: the lairs, the outposts and survey, a removed city, the battles and their
// winner, and the computer wizards' answer to mercenaries.
#pragma once

// Installs them whole; once at start-up, after the world is allocated. A program of the rules
// alone, without a screen, calls it too and fights its battles.
void Rules_Install_Services(void);
