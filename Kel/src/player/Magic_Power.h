// Each wizard's magic power: the turn's mana and casting-skill incomes, the casting skill that pays
// the spell being cast overland together with the mana reserve, and what a spell costs the wizard.
#pragma once

#include <cstdint>

// Books the turn's mana, research and casting-skill incomes of every wizard.
void Players_Apply_Magic_Power(void);
// Pays every wizard's spell being cast (only the caster's during Time Stop) and sets the next
// turn's casting skill.
void All_Players_Apply_Spell_Casting(void);

// Half the casting mana of each hero that stands on the wizard's fortress square.
int16_t Player_Hero_Casting_Skill(int16_t player_idx);
// Percent off the spell's casting cost; not capped.
int16_t Casting_Cost_Reduction(int16_t player_idx, int16_t spell_idx);
// The spell's casting cost for the wizard, in a battle (1) or overland (0); never below 0.
int16_t Casting_Cost(int16_t player_idx, int16_t spell_idx, int16_t in_battle);
