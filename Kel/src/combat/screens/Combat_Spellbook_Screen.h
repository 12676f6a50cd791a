// The combat spellbook and the screen side of casting in battle.
#pragma once

#include <cstdint>

#include "combat/Combat_Services.h"

// Runs the combat spellbook for the caster: the chosen spell, 0 for the close button; slot 0-11.
int16_t Combat_Spellbook_Screen(int16_t caster, int16_t *slot);
// Redraws the book over the composed background.
void Combat_Spellbook_Screen_Draw(void);
// Puts the casting screens into the services the combat screen installs for a battle it shows.
void Combat_Install_Casting_Screens(Combat_Services &services);
