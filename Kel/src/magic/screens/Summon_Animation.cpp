// The summoning scene: the caster before the flames, the summoned creature, hero or item rising
// out of them, and the caption naming what came.
#include "magic/screens/Spell_Scenes.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "dev/Integrity_Check.h"
#include "magic/Overland_Casting.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Pointer_Images.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

// Plays the summoning scene frame by frame until its time is up or the player leaves it. Loading
// puts the still backdrop on the back page once; each frame copies it and layers caster, effects,
// creature and caption on top. The redraw function takes no arguments, so the pictures, frame
// counter, rise flag and caption are kept at file level and must be set before it is assigned. The
// pictures live in the screen block between Mark_Block and Release_Block, so their pointers are of
// no use after the scene.
constexpr int16_t MUSIC_FIRST = 13;
constexpr int16_t FLAME_FRAME = 9;
constexpr int16_t BACK_EFFECT = 10;
constexpr int16_t FRONT_EFFECT = 11;
constexpr int16_t FIGURES_FIRST = 46;
constexpr int16_t NEGATIVE_SUBJECT_RACE = 15;
constexpr uint8_t CAPTION_OUTLINE = 16;
constexpr uint8_t CAPTION_ALIAS = 190;

struct Summon_Pictures {
    uint8_t *back_effect;
    uint8_t *front_effect;
    uint8_t *subject;
    uint8_t *caster;
};
Summon_Pictures m_summon = {};
int16_t _osc_anim_ctr = 0;
int16_t m_rises = 0;
char m_caption[64] = "";

void Draw_If(int16_t x, int16_t y, uint8_t *picture)
{
    // A picture that is absent is left out and the rest of the scene still plays.
    if (picture != nullptr) Clipped_Draw(x, y, picture);
}

}  // namespace

void Summon_Animation_Load(int16_t subject, int16_t caster_idx)
{
    // A subject outside the unit table, such as a negative one, keeps race 15 and so takes its
    // palette from entry 46 + 15 = 61.
    int16_t race = NEGATIVE_SUBJECT_RACE;
    if (subject >= 0 && subject < NUM_UNIT_TYPES) race = _unit_type_table[subject].race;
    const int16_t portrait = caster_idx >= 0 && caster_idx < NUM_PLAYERS ? _players[caster_idx].wizard_id : 0;
    uint8_t *flame = LBX_Reload_Next_Picture("SPELLSCR", FLAME_FRAME, _screen_seg);
    Set_Page_Off();
    Main_Screen_Draw();
    Reset_Window();
    Set_Page_Off();
    if (flame != nullptr) FLIC_Draw(30, 42, flame);
    // From here on the main screen with the flame over it is the backdrop that each frame copies.
    Copy_Off_To_Back();
    m_summon.back_effect = LBX_Reload_Next_Picture("SPELLSCR", BACK_EFFECT, _screen_seg);
    m_summon.front_effect = LBX_Reload_Next_Picture("SPELLSCR", FRONT_EFFECT, _screen_seg);
    const int16_t figure = Summon_Subject_Figure(subject);
    // A negative figure means no creature picture; caster, effects and caption are still drawn.
    m_summon.subject = figure >= 0 ? LBX_Reload_Next_Picture("MONSTER", figure, _screen_seg) : nullptr;
    m_summon.caster = LBX_Reload_Next_Picture("SPELLSCR", (int16_t)(FIGURES_FIRST + portrait), _screen_seg);
    // Loaded for its palette alone and never drawn. It comes from the same run of entries as the
    // caster's picture, but is picked by the subject's race.
    uint8_t *palette = LBX_Reload_Next_Picture("SPELLSCR", (int16_t)(FIGURES_FIRST + race), _screen_seg);
    if (palette != nullptr) FLIC_Load_Palette(palette, 0);
}

void Summon_Animation_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    Copy_Back_To_Off();
    // Clips at row 50, so the caster, placed at y 45, loses the five rows above it.
    Set_Window(37, 50, 319, 199);
    Draw_If(38, 45, m_summon.caster);
    Draw_If(85, 96, m_summon.back_effect);
    // The second window ends at row 147, which cuts off the part of the creature still below the
    // flames. Drawing it between the back and front effects makes it stand inside them.
    Set_Window(0, 0, 319, 147);
    Draw_If(106, Summon_Subject_Y(_osc_anim_ctr, m_rises), m_summon.subject);
    Draw_If(94, 122, m_summon.front_effect);
    // The caption at y 159 lies below the clip's last row, so the full window comes back first.
    Reset_Window();
    Set_Font_Style_Outline(4, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS);
    Set_Outline_Color(CAPTION_OUTLINE);
    Set_Alias_Color(CAPTION_ALIAS);
    Print_Centered(120, 159, m_caption);
}

void Summon_Animation(int16_t subject, int16_t music_offset, int16_t caster_idx)
{
    Integrity_Checkpoint("Summon_Animation enter");
    Stop_All_Sounds();
    // A negative offset counts as 0: -1 plays entry 13, and 2 plays entry 15.
    Spell_Scene_Play_Music((int16_t)(MUSIC_FIRST + (music_offset < 0 ? 0 : music_offset)));
    Allocate_Reduced_Map();
    // The mark is set after the reduced map is allocated, so releasing the block drops the scene's
    // pictures and keeps the map.
    Mark_Block(_screen_seg);
    m_summon = {};
    Summon_Caption(m_caption, sizeof m_caption, subject, caster_idx);
    Summon_Animation_Load(subject, caster_idx);
    const int16_t animations = Spell_Scene_Animations_On();
    // The creature rises only in the human's own summoning and only with animations on.
    m_rises = (int16_t)(animations && caster_idx == HUMAN_PLAYER_IDX);
    const int16_t frames = Summon_Scene_Frames(animations);
    Clear_Fields();
    // Covers the whole screen, so a click anywhere ends the scene; the loop accepts the field's
    // negative number as well.
    const int16_t leave = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
    Assign_Auto_Function(Summon_Animation_Draw, 1);
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] Summon_Animation: subject=%d caster=%d frames=%d caption=%s", (int)subject,
            (int)caster_idx, (int)frames, m_caption);
    int unattended = 0;
    // The file-level counter is also the creature's clock: Summon_Animation_Draw computes its
    // height from it.
    for (_osc_anim_ctr = 0; _osc_anim_ctr < frames; _osc_anim_ctr++) {
        Mark_Time();
        const int16_t hit = Get_Input();
        if (quit_game_flag || (hit != 0 && (hit == leave || hit == -leave))) break;
        Summon_Animation_Draw();
        Spell_Scene_Show_Frame(_osc_anim_ctr == 0);
        Release_Time(2);
        if (Unattended_Frame_Done(&unattended)) break;
    }
    Clear_Fields();
    // Every way out of the loop comes through here. The redraw function has to go before the block
    // is released, because it draws from pictures in that block.
    Deactivate_Auto_Function();
    Dissolve_Main_Screen();
    Stop_All_Sounds();
    Release_Block(_screen_seg);
    Play_Background_Music();
    // After another wizard's summoning the hourglass is set; after the human's own, the default
    // pointer.
    Set_Mouse_List(1, caster_idx != HUMAN_PLAYER_IDX ? mouse_list_hourglass : mouse_list_default);
    Integrity_Checkpoint("Summon_Animation exit");
}

// A hero's or champion's summoning plays to the music of the spell that brought him.
void Hero_Summon_Scene(int16_t picture, int16_t unit_type, int16_t caster_idx)
{
    (void)unit_type;
    // The picture number is passed as the subject, so it decides figure, caption and palette;
    // unit_type plays no part.
    Summon_Animation(picture, (int16_t)Spell_Band(g_active_spell_idx), caster_idx);
}
