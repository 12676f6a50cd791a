// What a cast shows and sounds on the combat screen: the banner naming the caster and the spell at
// the top of the battlefield, the box telling that a spell fizzled, and the spell's own sound.
#pragma once

#include <cstdint>

// The spell's cast sound (SND_SpellCast, SND_SpellCast_size) is the one the overland scenes load.
#include "magic/screens/Spell_Scenes.h"

// Draws the banner on the current page: caster below 20 a battle unit, 20 + n wizard n; spell 0
// stands for Summon Demon.
void Combat_Cast_Spell_Message(int16_t caster, int16_t spell);
// Draws GUI_NearMsgString in the fizzle box on the current page.
void Combat_Spell_Counter_Message_Box_Draw(void);
// Loads the spell's sound (from where the overland scenes take it) into SND_SpellCast; none with
// sound effects off, for a spell outside the table, or when the entry is missing.
void Combat_Load_Spell_Sound_Effect(int16_t spell);
// Loads an entry of SOUNDFX as the cast sound, as the summoning and teleport effects do.
void Combat_Load_Cast_Sound(int16_t soundfx_entry);
// Plays the cast sound when one is loaded.
void Combat_Play_Spell_Sound(void);
