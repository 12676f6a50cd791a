// Installs, whole, what the lower rules ask of the rules above them (world/Rule_Services.h): the
// cities and outposts on the map, a removed city, the battles and their winner, the computer
// wizards' answer to mercenaries, a wizard's conquest, a lair's battle and spells, a computer
// wizard's cast. The turn stands above every other rules folder, so it is the one place that knows
// them all. The game calls it once at start-up, after the world is allocated; a program built from
// the rules alone, without a screen, calls it too and fights its battles.
#pragma once

void Rules_Install_Services(void);
