// The overland spells' effect scenes: a spell's picture over a map square (Earth Lore and Enchant
// Road with pictures of their own), the main screen drawn again after an effect, and Nature's Wrath
// striking the wizard who cast a Chaos or Death spell: its music, the mirror with the spell's
// picture over the main screen, the caption and the shaking screen.
#include "magic/screens/Effect_Scenes.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Paragraph.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "magic/screens/Spell_Casting_Screen.h"
#include "magic/screens/Spell_Scenes.h"
#include "overland/Stack_Selection.h"
#include "random.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "shell/Sound_Entries.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"

namespace {

constexpr int16_t WRATH_MUSIC = 27;
constexpr int16_t WRATH_SOUND_SPELL = spl_Earthquake;
constexpr int16_t WRATH_FRAMES = 120;
constexpr int16_t WRATH_SHAKE_FRAMES = 16;
constexpr int16_t WRATH_CAPTION_X = 45;
constexpr int16_t WRATH_CAPTION_Y = 166;
constexpr int16_t WRATH_CAPTION_WIDTH = 152;
constexpr int16_t TERRAIN_SCENE_FRAMES = 22;

// Earth Lore's and Enchant Road's scene: 22 frames of their own picture over the square (or at most
// frames when given), the map view put back, then the closing sound. Earth Lore then dissolves to
// the main screen.
void Terrain_Scene(int16_t spell_idx, int16_t wx, int16_t wy, int16_t wp, int16_t frames, void (*at_frame)(int16_t))
{
    // The main screen drawn under the scene keeps its reduced map at the start of the screen block.
    Allocate_Reduced_Map();
    uint8_t *picture = LBX_Reload_Next_Picture("SPECFX", spell_idx == spl_Earth_Lore ? 45 : 46, _screen_seg);
    uint8_t *closing = LBX_Reload_Next("SOUNDFX", SILENT_SOUND, _screen_seg);
    const uint32_t closing_size = closing != nullptr ? lbxload_entry_length : 0;
    int16_t sx = 0, sy = 0;
    const Spell_Scene_View view = Spell_Scene_Focus_Square(wx, wy, wp, &sx, &sy);
    const int16_t count = frames > 0 && frames < TERRAIN_SCENE_FRAMES ? frames : TERRAIN_SCENE_FRAMES;
    const int16_t drawn = Spell_Scene_Square_Frames(picture, sx, sy, 0, count, at_frame);
    Spell_Scene_Restore_View(view);
    if (at_frame != nullptr) at_frame(-1);
    if (closing != nullptr && closing_size > 0) Play_Sound(closing, closing_size);
    if (spell_idx == spl_Earth_Lore) {
        Dissolve_Main_Screen();
    } else {
        Full_Draw_Main_Screen();
    }
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "Terrain scene: spell %d at %d,%d,%d, %d frames", (int)spell_idx, (int)wx, (int)wy,
            (int)wp, (int)drawn);
}

void Square_Scene(int16_t spell_idx, int16_t wx, int16_t wy, int16_t wp, int16_t frames, void (*at_frame)(int16_t))
{
    if (spell_idx == spl_Earth_Lore || spell_idx == spl_Enchant_Road) {
        Terrain_Scene(spell_idx, wx, wy, wp, frames, at_frame);
        return;
    }
    Spell_Animation_Load_Graphics(spell_idx);
    Spell_Animation_Load_Sound_Effect__WIP(spell_idx);
    const int16_t drawn = Spell_Square_Scene_Run(wx, wy, wp, frames, at_frame);
    Full_Draw_Main_Screen();
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "Square scene: spell %d at %d,%d,%d, %d frames", (int)spell_idx, (int)wx, (int)wy,
            (int)wp, (int)drawn);
}

void Map_Window_Origin(int16_t *map_x, int16_t *map_y)
{
    *map_x = _map_x;
    *map_y = _map_y;
}

// The stack's square as it is drawn, copied from the off page into a bitmap of one map square.
void Capture_Square(int16_t sx, int16_t sy, uint8_t *bitmap)
{
    Create_Blank_Picture(MAP_VIEW_SQUARE_WIDTH, MAP_VIEW_SQUARE_HEIGHT, bitmap, 0);
    Set_Page_Off();
    const uint8_t *page = current_video_page;
    for (int16_t c = 0; c < MAP_VIEW_SQUARE_WIDTH; c++) {
        for (int16_t r = 0; r < MAP_VIEW_SQUARE_HEIGHT; r++) {
            const int x = sx + c, y = sy + r;
            const bool on = x >= 0 && x < 320 && y >= 0 && y < 200;
            bitmap[16 + c * MAP_VIEW_SQUARE_HEIGHT + r] = on ? page[y * 320 + x] : (uint8_t)0;
        }
    }
}

// The stack on the square moved to the other plane, or back.
void Flip_Stack(const int16_t *list, int16_t count)
{
    for (int16_t k = 0; k < count; k++) {
        Unit_Record &unit = _UNITS[list[k]];
        unit.wp = (uint8_t)(1 - unit.wp);
    }
    Reset_Map_Draw();
}

// A stack fading towards the other plane: to nothing when it crosses, there and back when the
// crossing is refused. The square without the stack dissolves in over the stack; the map view is
// put back afterwards.
void Plane_Shift_Scene(int16_t wx, int16_t wy, int16_t wp, int16_t crossed)
{
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    int16_t sx = 0, sy = 0;
    const Spell_Scene_View view = Spell_Scene_Focus_Square(wx, wy, wp, &sx, &sy);
    const uint16_t paragraphs = (MAP_VIEW_SQUARE_WIDTH * MAP_VIEW_SQUARE_HEIGHT + 16) / 16 + 1;
    Allocate_Reduced_Map();  // the main screen drawn under the fade keeps its reduced map there
    uint8_t *empty = Allocate_Next_Block(_screen_seg, paragraphs);
    uint8_t *faded = Allocate_Next_Block(_screen_seg, paragraphs);
    Flip_Stack(list, count);
    Set_Page_Off();
    Main_Screen_Draw();
    Capture_Square(sx, sy, empty);
    Flip_Stack(list, count);
    const int16_t step = crossed ? 5 : 10;
    const int16_t passes = (int16_t)(crossed ? 100 / step + 1 : 2 * (100 / step) + 1);
    Clear_Fields();
    int frames = 0;
    for (int16_t pass = 0; pass < passes; pass++) {
        const int16_t shown = (int16_t)(pass * step <= 100 ? pass * step : 200 - pass * step);
        Mark_Time();
        Set_Page_Off();
        Main_Screen_Draw();
        memcpy(faded, empty, 16 + MAP_VIEW_SQUARE_WIDTH * MAP_VIEW_SQUARE_HEIGHT);
        Vanish_Bitmap(faded, (int16_t)(100 - shown));
        Draw_Picture(sx, sy, faded);
        Toggle_Pages();
        Release_Time(1);
        if (quit_game_flag || Unattended_Frame_Done(&frames)) break;
    }
    Spell_Scene_Restore_View(view);
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "Plane shift scene: %d units at %d,%d,%d, %s", (int)count, (int)wx, (int)wy,
            (int)wp, crossed ? "crossing" : "refused");
}

// The main screen drawn again, brought over the square first when one is named.
void Redraw_Main(int16_t wx, int16_t wy, int16_t wp)
{
    if (wx >= 0 && wy >= 0 && wp >= 0 && wp < NUM_PLANES) {
        Bring_Square_Into_View(&_map_x, &_map_y, wx, wy, wp);
        _map_plane = wp;
        _prev_world_x = _map_x;
        _prev_world_y = _map_y;
        Reset_Map_Draw();
    }
    Full_Draw_Main_Screen();
}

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
    Allocate_Reduced_Map();  // the main screen drawn under the scene keeps its reduced map there
    uint8_t *mirror = LBX_Reload_Next_Picture("BACKGRND", 18, _screen_seg);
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
    // A caption that would run past the screen's last row is lifted until it fits.
    char measured[sizeof caption];
    memcpy(measured, caption, sizeof caption);
    const int16_t height = Get_Paragraph_Max_Height(WRATH_CAPTION_WIDTH, measured);
    int16_t caption_y = WRATH_CAPTION_Y;
    if (caption_y + height > 199) caption_y = (int16_t)(199 - height);
    Print_Paragraph(WRATH_CAPTION_X, caption_y, WRATH_CAPTION_WIDTH, caption, PARAGRAPH_LEFT);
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

void Magic_Install_Effect_Scenes(Magic_Services &services)
{
    services.square_scene = Square_Scene;
    services.map_window_origin = Map_Window_Origin;
    services.redraw_main = Redraw_Main;
    services.natures_wrath_scene = Natures_Wrath_Scene;
    services.plane_shift_scene = Plane_Shift_Scene;
}
