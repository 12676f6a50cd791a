// Research completing spells: a wizard learning a spell and choosing the next one to research.
#pragma once

#include <cstdint>

// Completes finished research and has every wizard that needs one choose its next spell.
void Players_Check_Spell_Research(void);

// The wizard learns a spell; animate 1 shows the human the learning.
void Player_Gets_Spell(int16_t player_idx, int16_t spell_idx, int16_t animate);
// Every wizard gets plenty of mana, gold and skill and knows every researchable spell.
void Cheat_Power(void);
