// Nature's Wrath striking the wizard who cast a Chaos or Death spell: its music, the mirror with
// the spell's picture over the main screen, the caption and the shaking screen.
#include "magic/screens/Effect_Scenes.h"

#include <cstdio>

#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Spell_Animations.h"
#include "random.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"

namespace {

constexpr int16_t WRATH_MUSIC = 27;
constexpr int16_t WRATH_SOUND_SPELL = 26;  // Earthquake's sound
constexpr int16_t WRATH_FRAMES = 120;
constexpr int16_t WRATH_SHAKE_FRAMES = 16;

void Natures_Wrath_Scene(int16_t caster_idx)
{
    Stop_All_Sounds();
    if (Game_Settings_Word(GS_BACKGROUND_MUSIC) == 1) {
        uint8_t *music = LBX_Reload("MUSIC", WRATH_MUSIC, SND_Music_Segment);
        if (music != nullptr) Play_Sound(music, lbxload_entry_length);
    }
    char caption[64];
    if (caster_idx == HUMAN_PLAYER_IDX || caster_idx < 0 || caster_idx >= NUM_PLAYERS) {
        snprintf(caption, sizeof caption, "Nature's Wrath strikes you");
    } else {
        snprintf(caption, sizeof caption, "Nature's Wrath strikes %.*s", (int)sizeof _players[0].name,
                 _players[caster_idx].name);
    }
    uint8_t *mirror = LBX_Reload_Picture("BACKGRND", 18, _screen_seg);
    uint8_t *picture = LBX_Reload_Next_Picture("SPECFX", 23, _screen_seg);
    uint8_t *sound = nullptr;
    uint32_t sound_size = 0;
    if (Game_Settings_Word(GS_SOUND_EFFECTS) != 0) {
        const char *archive = nullptr;
        const int16_t entry = Spell_Sound_Source(WRATH_SOUND_SPELL, &archive);
        if (entry >= 0) sound = LBX_Reload_Next(archive, entry, _screen_seg);
        sound_size = sound != nullptr ? lbxload_entry_length : 0;
    }
    // The picture is put together once on the back page; each frame copies it, shaken at first.
    Set_Page_Off();
    Main_Screen_Draw();
    if (mirror != nullptr) FLIC_Draw(58, 33, mirror);
    if (picture != nullptr) FLIC_Draw(68, 41, picture);
    Set_Font_Style_Outline(5, 5, 5, 5);
    Print_Paragraph(45, 166, 152, caption, PARAGRAPH_LEFT);
    Copy_Off_To_Back();
    Toggle_Pages();
    if (sound != nullptr && sound_size > 0) Play_Sound(sound, sound_size);
    Clear_Fields();
    Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
    int frames = 0;
    int16_t frame = 0;
    for (; frame < WRATH_FRAMES; frame++) {
        Mark_Time();
        Set_Page_Off();
        if (frame < WRATH_SHAKE_FRAMES) {
            const int16_t dx = (int16_t)(1 + Random(4)), dy = (int16_t)(1 + Random(3));
            VGA_ShiftCopyFromF3(dx, dy);
        } else {
            Copy_Back_To_Off();
        }
        Toggle_Pages();
        if (Get_Input() != 0 || quit_game_flag != 0) break;
        Release_Time(2);
        if (Unattended_Frame_Done(&frames)) break;
    }
    Clear_Fields();
    Stop_All_Sounds();
    Play_Background_Music();
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "Nature's Wrath scene: %s, %d frames", caption, (int)frame);
}

}  // namespace

void Magic_Install_Effect_Scenes(Magic_Services &services) { services.natures_wrath_scene = Natures_Wrath_Scene; }
