// A spell's picture played over a map square, with its sound and the closing sound.
#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Pictures.h"
#include "SOUND.h"
#include "Video.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Spell_Casting_Screen.h"
#include "magic/screens/Spell_Scenes.h"
#include "overland/Stack_Selection.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "shell/Sound_Entries.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"

namespace {

constexpr uint16_t RESERVED_PARAGRAPHS = 1010;
constexpr int16_t PICTURE_FROM_PASS = 3;
constexpr int16_t TAIL_TICKS = 5;

// The count is stored low byte first: bytes 12 and 1 give 12 + 256 = 268. A missing picture counts
// as zero frames.
int16_t Frame_Count(const uint8_t *picture)
{
    return picture != nullptr ? (int16_t)(picture[FLIC_FRAME_COUNT] | (picture[FLIC_FRAME_COUNT + 1] << 8)) : 0;
}

}  // namespace

uint8_t *spell_animation_seg = nullptr;
uint8_t *SND_SpellCast = nullptr;
int32_t SND_SpellCast_size = -1;

void Spell_Scene_Play_Spell_Sound(void)
{
    if (SND_SpellCast != nullptr && SND_SpellCast_size > 0) Play_Sound(SND_SpellCast, (uint32_t)SND_SpellCast_size);
}

void Spell_Scene_Show_Frame(bool reveal)
{
    if (!reveal) {
        Toggle_Pages();
        return;
    }
    _page_flip_effect = 3;
    PageFlip_FX();
    // The effect is set back to 0 so that later page flips do not dissolve as well.
    _page_flip_effect = 0;
}

void Spell_Scene_Play_Music(int16_t entry)
{
    // The entry is loaded even with the music switched off, so the music block's former contents
    // are replaced either way.
    uint8_t *music = LBX_Reload("MUSIC", entry, SND_Music_Segment);
    if (music != nullptr && Game_Settings_Word(GS_BACKGROUND_MUSIC) != 0) Play_Sound(music, lbxload_entry_length);
}

int16_t Spell_Scene_Animations_On(void) { return Game_Settings_Word(GS_SPELL_ANIMATIONS) != 0 ? 1 : 0; }

// The view is saved before anything moves, and the caller must hand it to
// Spell_Scene_Restore_View. The previous position is set equal to the new one so the map is not
// left between two positions.
Spell_Scene_View Spell_Scene_Focus_Square(int16_t wx, int16_t wy, int16_t wp, int16_t *sx, int16_t *sy)
{
    const Spell_Scene_View view = {_map_x, _map_y, _map_plane};
    Bring_Square_Into_View(&_map_x, &_map_y, wx, wy, wp);
    _map_plane = wp;
    _prev_world_x = _map_x;
    _prev_world_y = _map_y;
    Reset_Map_Draw();
    *sx = wx;
    *sy = wy;
    // World_To_Screen works in place, so sx and sy have to hold the world square beforehand.
    World_To_Screen(_map_x, _map_y, sx, sy);
    return view;
}

void Spell_Scene_Restore_View(const Spell_Scene_View &view)
{
    _map_x = view.x;
    _map_y = view.y;
    _map_plane = view.plane;
    _prev_world_x = _map_x;
    _prev_world_y = _map_y;
    Reset_Map_Draw();
}

int16_t Spell_Animation_Load_Graphics(int16_t spell_idx)
{
    const Spell_Picture_Source source = Spell_Animation_Picture(spell_idx);
    // Starts the screen block afresh behind a reserved stretch. The spell sound and the closing
    // sound are loaded after the picture in the same block, so the graphics have to be loaded
    // first.
    Allocate_First_Block(_screen_seg, RESERVED_PARAGRAPHS);
    spell_animation_seg = LBX_Reload_Next_Picture(source.archive, source.entry, _screen_seg);
    return source.large;
}

void Spell_Animation_Load_Sound_Effect__WIP(int16_t spell_idx)
{
    // Cleared before any early return, so that a spell without a sound cannot play the previous
    // spell's.
    SND_SpellCast = nullptr;
    SND_SpellCast_size = -1;
    if (Game_Settings_Word(GS_SOUND_EFFECTS) == 0) return;
    const char *archive = nullptr;
    const int16_t entry = Spell_Sound_Source(spell_idx, &archive);
    if (entry < 0) return;
    SND_SpellCast = LBX_Reload_Next(archive, entry, _screen_seg);
    SND_SpellCast_size = SND_SpellCast != nullptr ? (int32_t)lbxload_entry_length : -1;
}

int16_t Spell_Scene_Square_Frames(uint8_t *picture, int16_t sx, int16_t sy, int16_t lead, int16_t count,
                                  void (*at_frame)(int16_t))
{
    Clear_Fields();
    int unattended = 0;
    int16_t drawn = 0;
    // With a lead of 3 and a count of 12, passes 0 to 14 give frames -3 to 11; the negative ones
    // show the main screen alone.
    for (int16_t pass = 0; pass < lead + count; pass++) {
        const int16_t frame = (int16_t)(pass - lead);
        Mark_Time();
        if (frame >= 0 && at_frame != nullptr) {
            at_frame(frame);
            Reset_Map_Draw();  // a square the call changed is drawn anew
        }
        Set_Page_Off();
        Main_Screen_Draw();
        if (frame >= 0) {
            if (picture != nullptr) Clipped_Draw((int16_t)(sx - 20), (int16_t)(sy - 18), picture);
            // Counts frames shown, with or without a picture to draw in them.
            drawn++;
        }
        PageFlip_FX();
        Release_Time(2);
        // Tested after the page flip, so a scene cut short still counts the frame it has just
        // shown.
        if (quit_game_flag || Unattended_Frame_Done(&unattended)) break;
    }
    return drawn;
}

int16_t Spell_Square_Scene_Run(int16_t wx, int16_t wy, int16_t wp, int16_t most_frames, void (*at_frame)(int16_t))
{
    uint8_t *closing = LBX_Reload_Next("SOUNDFX", SILENT_SOUND, _screen_seg);
    // lbxload_entry_length describes only the latest load, so the size is kept now, before
    // anything else loads.
    const uint32_t closing_size = lbxload_entry_length;
    const int16_t picture_frames = Frame_Count(spell_animation_seg);
    // A scene held to a number of frames shows at most that many of the picture, without the lead.
    const int16_t lead = most_frames > 0 ? (int16_t)0 : PICTURE_FROM_PASS;
    // A limit of 5 gives 5 frames of an 8-frame picture but 3 of a 3-frame one. Without a limit,
    // the lead is subtracted because the pass total includes it.
    const int16_t count = most_frames > 0 ? (picture_frames < most_frames ? picture_frames : most_frames)
                                          : (int16_t)(Spell_Square_Scene_Passes(picture_frames) - PICTURE_FROM_PASS);
    int16_t sx = 0, sy = 0;
    const Spell_Scene_View view = Spell_Scene_Focus_Square(wx, wy, wp, &sx, &sy);
    Spell_Scene_Play_Spell_Sound();
    const int16_t drawn = Spell_Scene_Square_Frames(spell_animation_seg, sx, sy, lead, count, at_frame);
    Mark_Time();
    Release_Time(TAIL_TICKS);
    // The view goes back before the final call with -1, so the callback works on the map as it was
    // before the scene.
    Spell_Scene_Restore_View(view);
    if (at_frame != nullptr) at_frame(-1);
    if (closing != nullptr) Play_Sound(closing, closing_size);
    return drawn;
}

void Spell_Animation_Screen__WIP(int16_t wx, int16_t wy, int16_t wp) { Spell_Square_Scene_Run(wx, wy, wp, 0, nullptr); }
