// The overland spell scenes: a spell over a square, a summoning, a city spell, a global enchantment.
#pragma once

#include <cstdint>

#include "world/Spell_Ids.h"

// The spell whose unit-type parameter is the first creature type of the "MONSTER" figures.
constexpr int16_t SUMMON_BOUND_SPELL = spl_Arcane_1;
// Figure entries of "MONSTER".
constexpr int16_t MONSTER_ENTRIES = 48;

// Loads the spell's picture; 1 for the large pictures.
int16_t Spell_Animation_Load_Graphics(int16_t spell_idx);
// Loads the spell's sound, or none when sound effects are off.
void Spell_Animation_Load_Sound_Effect__WIP(int16_t spell_idx);
// Plays the loaded picture and sound over the world square.
void Spell_Animation_Screen__WIP(int16_t wx, int16_t wy, int16_t wp);
// Subject: a unit type (above 0), -1 an item, -2 and -3 a hero, -20 and -30 a champion.
void Summon_Animation(int16_t subject, int16_t music_offset, int16_t caster_idx);
void City_Enchantment_Anim_1__WIP(int16_t city_idx, int16_t spell_idx, int16_t caster_idx);
void City_Enchantment_Anim_2__WIP(int16_t city_idx, int16_t spell_idx);
void WIZ_GlobalSpellAnim(int16_t caster_idx, int16_t spell_idx);

// Where a spell's picture comes from: the archive and entry, and 1 for the large pictures (the
// realm pictures and spells 1 and 187).
struct Spell_Picture_Source {
    const char *archive;
    int16_t entry;
    int16_t large;
};
Spell_Picture_Source Spell_Animation_Picture(int16_t spell_idx);
// Where a spell's sound comes from: the low byte of its record's sound field, signed; a negative n
// is entry -n of NEWSOUND, else that entry of SOUNDFX. The entry, or -1 for a spell outside the table.
int16_t Spell_Sound_Source(int16_t spell_idx, const char **archive);
// The square scene's passes for a picture of frames frames: at least 12 frames, plus 3.
int16_t Spell_Square_Scene_Passes(int16_t frames);

// ---- the summoning scene ----
constexpr int16_t SUMMON_ITEM = -1;
constexpr int16_t SUMMON_HERO = -2;
constexpr int16_t SUMMON_HERO_SECOND = -3;
constexpr int16_t SUMMON_CHAMPION = -20;
constexpr int16_t SUMMON_CHAMPION_SECOND = -30;
// 130 frames with the spell animations on, 40 with them off.
int16_t Summon_Scene_Frames(int16_t animations_on);
// The subject's figure in MONSTER: 44 the second hero picture, 45 the first, 46 an item, else the
// unit type less the type spell 201 summons; -1 when that falls outside the archive's 48 entries.
int16_t Summon_Subject_Figure(int16_t subject);
// The subject's top: rising from y 152 by 3 a frame for the first 30 frames when it rises (the
// animations on and the human's summoning), else 60.
int16_t Summon_Subject_Y(int16_t frame, int16_t rises);
// "Item Enchanted", "Champion Summoned", "Hero Summoned", or the creature's name + " Summoned":
// the creature that the caster's spell being cast summons, else the subject's own type.
void Summon_Caption(char *text, int size, int16_t subject, int16_t caster_idx);

// ---- the city scene ----
// The magic building the scene shows for the spell (100..106), 0 for none.
int16_t City_Scene_Magic_Building(int16_t spell_idx);
// MUSIC entry base + the realm's offset (Nature 4, Sorcery 5, Chaos 1, Life 3, Death 2, Arcane 0).
int16_t City_Enchantment_Music_Entry(int16_t spell_idx, int16_t base);

// ---- the world-wide scene ----
// The scene's number: 23 for spell 199, 24 for 75, else the spell's slot; its picture is SPECFX
// entry number + 15, the number taken as 41 for spell 209.
int16_t Global_Scene_Picture(int16_t spell_idx);
// The scene's MUSIC entry: number + 19 below 22, else 40 (spell 209 by its slot).
int16_t Global_Scene_Music_Entry(int16_t spell_idx);
