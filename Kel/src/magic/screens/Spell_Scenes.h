// What the overland spell scenes share: the loaded spell picture and sound, the scene's music, the
// captions' colours and the options the scenes obey.
#pragma once

#include <cstdint>

// The font colour set of the scenes' captions: the palette's light text colours.
constexpr int16_t SCENE_CAPTION_COLOURS = 5;

// The spell's picture and sound of the last Spell_Animation_Load_Graphics and
// Spell_Animation_Load_Sound_Effect__WIP, in the screen block (size -1: no sound).
extern uint8_t *spell_animation_seg;
extern uint8_t *SND_SpellCast;
extern int32_t SND_SpellCast_size;

// Plays the loaded spell sound, if there is one.
void Spell_Scene_Play_Spell_Sound(void);
// Loads MUSIC entry into the music block and plays it when the background music is on.
void Spell_Scene_Play_Music(int16_t entry);
// The "Spell Animations" option.
int16_t Spell_Scene_Animations_On(void);
// Shows the frame just drawn: the frame that reveals the scene dissolves in (page-flip effect 3),
// any other frame comes with a plain page toggle.
void Spell_Scene_Show_Frame(bool reveal);

// The map view a square scene moves and puts back.
struct Spell_Scene_View {
    int16_t x, y, plane;
};
// Brings the square into the map view (remembering the view as it was) and gives the square's
// place on the screen.
Spell_Scene_View Spell_Scene_Focus_Square(int16_t wx, int16_t wy, int16_t wp, int16_t *sx, int16_t *sy);
// Puts the remembered map view back.
void Spell_Scene_Restore_View(const Spell_Scene_View &view);
// The frames of a square scene: lead passes of the main screen alone, then count frames with the
// picture's next frame over the square's cell at (sx, sy), less (20, 18). at_frame (may be null) is
// called with each picture frame's number before that frame is drawn. Ends early when the game
// quits or an unattended run has drawn its frames. The picture frames drawn.
int16_t Spell_Scene_Square_Frames(uint8_t *picture, int16_t sx, int16_t sy, int16_t lead, int16_t count,
                                  void (*at_frame)(int16_t));
// The loaded spell picture and sound over the world square: most_frames 0 for the square scene's
// own frames (the picture's count, at least 12, after three passes without it), else at most that
// many of the picture's frames with no lead. at_frame as for Spell_Scene_Square_Frames, and once
// more with -1 after the frames, with the map view put back, before the closing sound. The
// picture frames drawn.
int16_t Spell_Square_Scene_Run(int16_t wx, int16_t wy, int16_t wp, int16_t most_frames, void (*at_frame)(int16_t));

// The summoning scene's loading and drawing (Summon_Animation of magic/Spell_Animations.h runs it).
void Summon_Animation_Load(int16_t subject, int16_t caster_idx);
void Summon_Animation_Draw(void);
// A hero's summoning (picture code -2, -3, -20 or -30) to the music of the spell being completed.
void Hero_Summon_Scene(int16_t picture, int16_t unit_type, int16_t caster_idx);

// The city scene's music, loading and drawing.
void Load_City_Enchantment_Music(int16_t spell_idx, int16_t base);
void Load_City_Enchantment_Anim(int16_t spell_idx, int16_t caster_idx);
void Draw_City_Enchantment_Anim(void);

// The world-wide scene's loading (by its frame counter) and drawing.
void OVL_LoadGlobalAnim(int16_t spell_idx, int16_t caster_idx);
void OVL_DrawGlobalAnim(void);
