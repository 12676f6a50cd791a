// The world-wide spell's scene: the caster's face in the mirror dissolves into the spell's
// picture, under who cast it and over the spell's name.
#include "magic/screens/Spell_Scenes.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Overland_Casting.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t SCENE_FRAMES = 120;
// These frames must agree with the frame tests in OVL_LoadGlobalAnim: a reload at 21 instead of 20
// would load neither the spell's picture nor an overlay.
constexpr int16_t RELOAD_AT[3] = {10, 20, 30};
constexpr int16_t REVEAL_FRAME = 34;
constexpr int16_t MIRROR_FRAME = 18;
constexpr int16_t BACKDROP = 1;
constexpr int16_t OVERLAY_FIRST = 54;
constexpr int16_t OVERLAY_SECOND = 55;
constexpr int16_t PICTURE_FIRST = 15;
constexpr uint16_t SCRATCH_PARAGRAPHS = 770;
// 770 * 16 = 12320 bytes, the limit for a portrait or overlay that is to be masked.
constexpr uint32_t SCRATCH_BYTES = SCRATCH_PARAGRAPHS * 16;

// The pictures of the current stage, held in _screen_seg. A pointer is null when its stage does
// not use it or the load failed, and none may be used after the block is released.
struct Global_Pictures {
    uint8_t *portrait;  // ge_anim_moodwiz_seg
    uint8_t *mirror;    // diplomacy_mirror_seg
    uint8_t *spell;     // spell_animation_seg of this scene
    uint8_t *backdrop;  // g_spell_screen_backdrop_seg
    uint8_t *overlay;   // GAME_MP_SpellVar_2
    uint8_t *compose;   // spl_anim_compose_seg
    uint8_t *scratch;   // g_gui_scratch_bitmap
};
Global_Pictures m_global = {};
int16_t g_spell_scratch_int = 0;  // the frame
// Once set, OVL_DrawGlobalAnim returns without drawing.
int16_t _osc_leave_screen = 0;
int16_t _temp_sint_1 = 0;  // the caster
int16_t m_spell = 0;

void Draw_If(int16_t x, int16_t y, uint8_t *picture)
{
    if (picture != nullptr) Clipped_Draw(x, y, picture);
}

// The portrait cut to the overlay's shape, at (70, 40); the plain portrait when either is missing
// or too large for the scratch bitmaps.
void Draw_Masked_Portrait(void)
{
    uint8_t *portrait = m_global.portrait;
    uint8_t *overlay = m_global.overlay;
    if (portrait == nullptr) return;
    if (overlay == nullptr || m_global.compose == nullptr || m_global.scratch == nullptr ||
        !Picture_Fits(portrait, SCRATCH_BYTES) || !Picture_Fits(overlay, SCRATCH_BYTES)) {
        Set_Animation_Frame(portrait, 0);
        Clipped_Draw(70, 40, portrait);
        return;
    }
    // The portrait is held at frame 0 in one bitmap and the overlay is drawn into the other
    // without its frame being set here. The mask then works on these copies, leaving the loaded
    // pictures as they are.
    Create_Blank_Picture((int16_t)FLIC_Get_Width(portrait), (int16_t)FLIC_Get_Height(portrait), m_global.compose, 0);
    Set_Animation_Frame(portrait, 0);
    Draw_Picture_To_Bitmap(portrait, m_global.compose);
    Create_Blank_Picture((int16_t)FLIC_Get_Width(overlay), (int16_t)FLIC_Get_Height(overlay), m_global.scratch, 0);
    Draw_Picture_To_Bitmap(overlay, m_global.scratch);
    Clipped_Copy_Mask(0, 0, m_global.scratch, m_global.compose);
    Draw_Picture_Windowed(70, 40, m_global.compose);
}

void Print_Heading(void)
{
    char text[64];
    // A caster out of range is worded like the human, which also keeps the index below inside the
    // array.
    if (_temp_sint_1 == HUMAN_PLAYER_IDX || _temp_sint_1 < 0 || _temp_sint_1 >= NUM_PLAYERS) {
        snprintf(text, sizeof text, "You have completed casting...");
    } else {
        snprintf(text, sizeof text, "%.*s has cast...", (int)sizeof _players[0].name, _players[_temp_sint_1].name);
    }
    Print_Centered(120, 161, text);
}

void Print_Spell_Name(int16_t y)
{
    // The extra byte stays zero and ends a name that fills the field; a spell out of range prints
    // as an empty name.
    char name[sizeof spell_data_table[0].name + 1] = "";
    if (spell_data_table != nullptr && m_spell > 0 && m_spell < NUM_SPELLS) {
        memcpy(name, spell_data_table[m_spell].name, sizeof spell_data_table[0].name);
    }
    Print_Centered(120, y, name);
}

}  // namespace

// Loads what the stage starting at the current frame needs, so g_spell_scratch_int must be set
// before the call. The caller releases the earlier pictures first.
void OVL_LoadGlobalAnim(int16_t spell_idx, int16_t caster_idx)
{
    const int16_t frame = g_spell_scratch_int;
    int16_t portrait = caster_idx >= 0 && caster_idx < NUM_PLAYERS ? _players[caster_idx].wizard_id : 0;
    if (portrait >= NUM_WIZARD_PORTRAITS) portrait = 0;
    // The stages load different pictures. Without this, the backdrop's pointer would still lead
    // into the released block at frame 20.
    m_global = {};
    m_global.portrait = LBX_Reload_Next_Picture("MOODWIZ", portrait, _screen_seg);
    m_global.mirror = LBX_Reload_Next_Picture("BACKGRND", MIRROR_FRAME, _screen_seg);
    m_global.compose = Allocate_Next_Block(_screen_seg, SCRATCH_PARAGRAPHS);
    m_global.scratch = Allocate_Next_Block(_screen_seg, SCRATCH_PARAGRAPHS);
    const int16_t picture = (int16_t)(Global_Scene_Picture(spell_idx) + PICTURE_FIRST);
    // With animations off the spell's picture is needed from the first frame. With them on, the
    // backdrop serves frames 0 to 19 and the spell's picture follows from 20, each with the first
    // overlay and ten frames later the second.
    if (!Spell_Scene_Animations_On() || frame == 20) {
        m_global.spell = LBX_Reload_Next_Picture("SPECFX", picture, _screen_seg);
        m_global.overlay = LBX_Reload_Next_Picture("SPECFX", OVERLAY_FIRST, _screen_seg);
    } else if (frame == 30) {
        m_global.spell = LBX_Reload_Next_Picture("SPECFX", picture, _screen_seg);
        m_global.overlay = LBX_Reload_Next_Picture("SPECFX", OVERLAY_SECOND, _screen_seg);
    } else if (frame < 10) {
        m_global.backdrop = LBX_Reload_Next_Picture("DIPLOMAC", BACKDROP, _screen_seg);
        m_global.overlay = LBX_Reload_Next_Picture("SPECFX", OVERLAY_FIRST, _screen_seg);
    } else if (frame < 20) {
        m_global.backdrop = LBX_Reload_Next_Picture("DIPLOMAC", BACKDROP, _screen_seg);
        m_global.overlay = LBX_Reload_Next_Picture("SPECFX", OVERLAY_SECOND, _screen_seg);
    }
}

// Paints the frame in g_spell_scratch_int: the portrait masked over the backdrop up to 13, plain
// from 14 to 19, masked over the spell's picture from 20 to 33, then the spell's picture alone
// from 34.
void OVL_DrawGlobalAnim(void)
{
    if (_osc_leave_screen) return;
    const int16_t frame = g_spell_scratch_int;
    Main_Screen_Draw();
    Reset_Window();
    Set_Page_Off();
    Set_Font_Style_Outline(5, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS);
    Set_Outline_Color(16);
    if (!Spell_Scene_Animations_On()) {
        Print_Heading();
        Draw_If(58, 28, m_global.mirror);
        Draw_If(68, 36, m_global.spell);
        Print_Spell_Name(181);
        return;
    }
    if (frame < REVEAL_FRAME) Print_Heading();
    if (frame <= 13) {
        Draw_If(68, 36, m_global.backdrop);
        Draw_Masked_Portrait();
    } else if (frame <= 19) {
        Draw_If(68, 36, m_global.backdrop);
        if (m_global.portrait != nullptr) {
            Set_Animation_Frame(m_global.portrait, 0);
            Clipped_Draw(70, 40, m_global.portrait);
        }
    } else if (frame < REVEAL_FRAME) {
        Draw_If(68, 36, m_global.spell);
        Draw_Masked_Portrait();
    }
    // Drawn after the portrait, so the mirror lies over it; from frame 34 the spell's picture is
    // drawn over the mirror instead.
    Draw_If(58, 28, m_global.mirror);
    if (frame >= REVEAL_FRAME) {
        Draw_If(68, 36, m_global.spell);
        // The name takes the heading's place at row 161, since the heading stops at the same
        // frame.
        Print_Spell_Name(161);
    }
}

void WIZ_GlobalSpellAnim(int16_t caster_idx, int16_t spell_idx)
{
    Stop_All_Sounds();
    Spell_Scene_Play_Music(Global_Scene_Music_Entry(spell_idx));
    g_active_spell_idx = spell_idx;
    m_spell = spell_idx;
    _temp_sint_1 = caster_idx;
    _osc_leave_screen = 0;
    g_spell_scratch_int = 0;
    Allocate_First_Block(_screen_seg, 1);
    Allocate_Reduced_Map();
    // Marked after the reduced map is allocated, so releasing the block drops the pictures but
    // keeps the map that Main_Screen_Draw uses in each frame.
    Mark_Block(_screen_seg);
    OVL_LoadGlobalAnim(spell_idx, caster_idx);
    Clear_Fields();
    const int16_t leave = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
    // Installed after the load, because the function draws from m_global.
    Assign_Auto_Function(OVL_DrawGlobalAnim, 1);
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] WIZ_GlobalSpellAnim: caster=%d spell=%d picture=%d", (int)caster_idx,
            (int)spell_idx, (int)Global_Scene_Picture(spell_idx));
    int unattended = 0;
    // The shared variable is the loop counter itself, since loading and drawing both read the
    // frame from it.
    for (g_spell_scratch_int = 0; g_spell_scratch_int < SCENE_FRAMES; g_spell_scratch_int++) {
        Mark_Time();
        const int16_t hit = Get_Input();
        if (quit_game_flag || (hit != 0 && (hit == leave || hit == -leave))) {
            _osc_leave_screen = 1;
            break;
        }
        for (int16_t at : RELOAD_AT) {
            if (g_spell_scratch_int != at) continue;
            Release_Block(_screen_seg);
            Mark_Block(_screen_seg);
            // Done before the frame is drawn: frame 20 already needs the spell's picture.
            OVL_LoadGlobalAnim(spell_idx, caster_idx);
        }
        OVL_DrawGlobalAnim();
        Spell_Scene_Show_Frame(g_spell_scratch_int == REVEAL_FRAME);
        Release_Time(2);
        if (Unattended_Frame_Done(&unattended)) break;
    }
    Clear_Fields();
    // The drawing function is taken out before the block is released, so it cannot draw from
    // pictures that are gone.
    Deactivate_Auto_Function();
    Release_Block(_screen_seg);
    m_global = {};
    Stop_All_Sounds();
    Play_Background_Music();
    Dissolve_Main_Screen();
}
