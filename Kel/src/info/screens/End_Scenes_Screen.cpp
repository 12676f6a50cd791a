/*
 * Plays the conquest, lose, win and return scenes. A scene function loads its pictures into
 * _screen_seg, records them in m_scene, registers its draw function and hands it to Run_Scene. The
 * draw functions choose what to show from m_conquest_anim_stage and raise it by one per call, so
 * that counter is the scene's clock and has to be set to 0 before the loop starts. Conquest, lose
 * and win are framed by Opening_Frame and Closing_Frame, which take over the palette, pointer and
 * sound and give them back.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Fields.h"
#include "File_Animation.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "Paragraph.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Texture_Map.h"
#include "Video.h"
#include "info/Game_End_Scenes.h"
#include "info/screens/End_Scenes.h"
#include "shell/Background_Music.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"

// One row is used per drawn frame. The rotation grows by 10 degrees a row, while the scale holds
// at 100 for the first eight rows and then drops by 5 a row, down to 5 in the last.
const int16_t TBL_DefeatAnimSteps[DEFEAT_ANIM_STEPS][4] = {
    {0, 90, 0, 100},     {12, 73, 10, 100},   {25, 57, 20, 100},   {32, 45, 30, 100},   {40, 29, 40, 100},
    {42, 15, 50, 100},   {55, 3, 60, 100},    {77, -4, 70, 100},   {119, -10, 80, 95},  {147, -8, 90, 90},
    {170, -5, 100, 85},  {190, 7, 110, 80},   {212, 19, 120, 75},  {218, 40, 130, 70},  {227, 59, 140, 65},
    {217, 79, 150, 60},  {212, 97, 160, 55},  {196, 106, 170, 50}, {179, 113, 180, 45}, {160, 109, 190, 40},
    {145, 105, 200, 35}, {135, 100, 210, 30}, {130, 94, 220, 25},  {135, 87, 230, 20},  {147, 87, 240, 15},
    {152, 89, 250, 10},  {159, 98, 260, 5},
};

// Shared by all four scenes, so only one scene can run at a time.
int16_t m_conquest_anim_stage = 0;
// These two hold player indices; Portrait_Of turns them into picture numbers.
int16_t GAME_Conquered_Wiz = 0;
int16_t GAME_Conquering_Wiz = 0;
// Row of TBL_DefeatAnimSteps for the next frame. It keeps counting after the table is used up, so
// it must be checked before indexing.
int16_t GAME_LimboFall_Stage = 0;

namespace {

// 400 paragraphs of 16 bytes, that is 6400 bytes for the bitmap in which the falling wizard is
// scaled.
constexpr uint16_t LIMBO_BITMAP_PARAGRAPHS = 400;

// The pointers refer to blocks inside _screen_seg and own nothing. They go stale as soon as
// Allocate_First_Block starts that segment again, so a scene resets the whole struct and loads
// anew.
struct Scene_Pictures {
    uint8_t *wizard;     // the laboratory figure, the falling or the victorious wizard
    uint8_t *conqueror;  // conquest: the conqueror
    // Both are named after the CONQUEST entry they first come from; the zap scene later puts entry
    // 32 into attendant_14.
    uint8_t *attendant_14;
    uint8_t *attendant_15;
    uint8_t *effect;  // conquest: what the zap does to the conquered wizard; win: the sparkle
    uint8_t *grow_zap;
    uint8_t *limbo_bitmap;
    uint8_t *vortex;
    uint8_t *return_effect;
    uint8_t *scream;
    // Only meaningful while scream is not null.
    uint32_t scream_size;
};
Scene_Pictures m_scene;
// Written once before the conquest or return scene starts and read again on each frame.
char m_caption[100];
// True when the conqueror is the neutral player: no conquering wizard is drawn then and the zap is
// left out.
bool m_raiders = false;

// The result is added to picture entry numbers, so it has to stay below NUM_WIZARD_PORTRAITS. A
// bad player index or wizard number yields portrait 0.
int16_t Portrait_Of(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return 0;
    return _players[player_idx].wizard_id < NUM_WIZARD_PORTRAITS ? _players[player_idx].wizard_id : 0;
}

bool Sound_Effects_On(void) { return magic_set.words[GS_SOUND_EFFECTS] == 1; }
bool Music_On(void) { return magic_set.words[GS_BACKGROUND_MUSIC] == 1; }

void Play_Music_Entry(int16_t entry)
{
    if (!Music_On()) return;
    uint8_t *music = LBX_Reload("MUSIC", entry, SND_Music_Segment);
    // lbxload_entry_length describes the latest load, so it must be used before anything else is
    // loaded.
    Play_Sound(music, lbxload_entry_length);
}

// Fades out before blanking the page, so the scene can load its palette and pictures behind a
// black screen until it calls Apply_Palette.
void Opening_Frame(void)
{
    Stop_All_Sounds();
    Set_Mouse_List(1, mouse_list_none);
    Clear_Fields();
    Fade_Out();
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    Toggle_Pages();
}

// Undoes what a full-screen scene changed. The draw function is taken off here because its
// pictures lie in _screen_seg, which the next screen may reuse.
void Closing_Frame(void)
{
    Stop_All_Sounds();
    Clear_Fields();
    Reset_Window();
    Deactivate_Auto_Function();
    Fade_Out();
    Load_Palette(0, -1, 0);
    Reset_Cycle_Palette_Color();
    Clear_Palette_Changes(0, 255);
    Set_Palette_Changes(0, 223);
    Calculate_Remap_Colors();
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    Toggle_Pages();
    Set_Mouse_List(1, mouse_list_default);
    Play_Background_Music();
}

// The scene's loop: a click (or Esc when esc_ends) or the last stage ends it; an unattended run
// also ends it after its frames.
void Run_Scene(void (*draw)(void), int16_t last_stage, bool esc_ends, int16_t ticks)
{
    Set_Input_Delay(3);
    int frames = 0;
    while (true) {
        Mark_Time();
        Clear_Fields();
        // One field covers the whole screen, so a click anywhere counts; the string adds Esc as
        // its key.
        Add_Hidden_Field(0, 0, 319, 199, esc_ends ? "\x1B" : "", -1);
        // Tested before drawing, so last_stage itself is still shown: with 30, the loop ends once
        // the counter has reached 31.
        if (Get_Input() != 0 || quit_game_flag != 0 || m_conquest_anim_stage > last_stage) break;
        draw();
        Toggle_Pages();
        Release_Time(ticks);
        if (Unattended_Frame_Done(&frames)) break;
    }
    Clear_Fields();
}

void Print_Caption(int16_t x, int16_t y, const char *text, uint8_t outline)
{
    Set_Font_Style_Outline_Heavy(5, 5, 5, 5);
    Set_Outline_Color(outline);
    Print_Centered(x, y, text);
}

// Paints frames 0 up to the current one over each other, because the page has just been restored
// and holds none of the earlier frames. Then it moves the picture on by one frame, stopping at the
// last. With 6 frames and current frame 2 it paints 0, 1 and 2 and sets 3. A negative last_frame
// means no extra limit.
void Draw_Frames_Up_To_Current(int16_t x, int16_t y, uint8_t *picture, int16_t last_frame)
{
    // The picture header stores its numbers low byte first: the current frame in bytes 4 and 5,
    // the frame count in bytes 6 and 7.
    int16_t current = picture[4] | (int16_t)(picture[5] << 8);
    int16_t frames = picture[6] | (int16_t)(picture[7] << 8);
    int16_t upto = std::min<int16_t>(current, (int16_t)(frames - 1));
    if (last_frame >= 0) upto = std::min(upto, last_frame);
    for (int16_t f = 0; f <= upto; f++) {
        Set_Animation_Frame(picture, f);
        FLIC_Draw(x, y, picture);
    }
    Set_Animation_Frame(picture, (int16_t)std::min<int16_t>((int16_t)(upto + 1), (int16_t)(frames - 1)));
}

}  // namespace

// Stages 0 to 14, 15 to 29 and 30 to 44 get one line each; the last line stays until the scene
// ends.
const char *Win_Caption(int16_t stage)
{
    if (stage <= 14) return "Having conquered both the";
    if (stage <= 29) return "world of Duravav and Dudaze,";
    if (stage <= 44) return "I and only I, remain the one";
    return "and true Velmora.";
}

// Moves the figures in straight lines, a fixed step per stage. At stage 7 the conqueror reaches
// 208,60 and attendant_14 reaches 100,120, exactly where Conquest_Animation_Draw_End_Pose draws
// them, so the two must be changed together. Drawing is clipped because the figures come in from
// the screen's edges.
void Conquest_Animation_Draw_Conquerors_Approach(void)
{
    int16_t s = m_conquest_anim_stage;
    FLIC_Draw(69, 75, m_scene.wizard);
    Clipped_Draw((int16_t)(329 - 11 * s), (int16_t)(83 - s), m_scene.attendant_15);
    if (!m_raiders) Clipped_Draw((int16_t)(313 - 15 * s), (int16_t)(151 - 13 * s), m_scene.conqueror);
    Clipped_Draw((int16_t)(135 - 5 * s), (int16_t)(190 - 10 * s), m_scene.attendant_14);
}

// Runs once, at stage 7, to change from the approach to the zap pictures. The approach is drawn a
// last time and saved to the back page, which keeps attendant_15 visible although its picture is
// not loaded again.
void Conquest_Animation_Draw_Setup_Zap_Scene(void)
{
    Conquest_Animation_Draw_Conquerors_Approach();
    Copy_Off_To_Back();
    int16_t conqueror = Portrait_Of(GAME_Conquering_Wiz);
    int16_t conquered = Portrait_Of(GAME_Conquered_Wiz);
    // Restarts the segment, so the approach pictures are lost from here on. attendant_15 is not
    // reassigned and must not be drawn after this.
    Allocate_First_Block(_screen_seg, 1);
    LBX_Reload_Next_Picture("WIZLAB", 19, _screen_seg);
    m_scene.wizard = LBX_Reload_Next_Picture("WIZLAB", conquered, _screen_seg);
    m_scene.conqueror = LBX_Reload_Next_Picture("CONQUEST", (int16_t)(conqueror + 33), _screen_seg);
    m_scene.effect = LBX_Reload_Next_Picture("CONQUEST", (int16_t)(conquered + 18), _screen_seg);
    m_scene.grow_zap = LBX_Reload_Next_Picture("CONQUEST", 16, _screen_seg);
    m_scene.attendant_14 = LBX_Reload_Next_Picture("CONQUEST", 32, _screen_seg);
    m_scene.scream = nullptr;
    if (Sound_Effects_On()) {
        // Portraits 2, 9, 11 and 13 scream with sound entry 34, the others with 35.
        bool shrill = conquered == 2 || conquered == 9 || conquered == 11 || conquered == 13;
        m_scene.scream = LBX_Reload_Next("SOUNDFX", shrill ? 34 : 35, _screen_seg);
        // Kept now because the sound is played only at stage 11, when the global may describe
        // another load.
        m_scene.scream_size = lbxload_entry_length;
    }
}

// With grow set, the zap is drawn over the standing wizard. With 0, the zap runs backwards while
// the effect picture plays on the conquered wizard.
void Conquest_Animation_Draw_Zapped_Wizard(int16_t grow)
{
    if (grow != 0) {
        FLIC_Draw(69, 75, m_scene.wizard);
        FLIC_Draw(177, 62, m_scene.grow_zap);
        return;
    }
    int16_t frame = m_scene.grow_zap[4] | (int16_t)(m_scene.grow_zap[5] << 8);
    FLIC_Draw(177, 62, m_scene.grow_zap);
    // Steps back two frames from the one just drawn and stops at 0: from frame 6 the draws show 6,
    // 4, 2, 0.
    Set_Animation_Frame(m_scene.grow_zap, (int16_t)std::max<int16_t>(0, (int16_t)(frame - 2)));
    int16_t current = m_scene.effect[4] | (int16_t)(m_scene.effect[5] << 8);
    // Frames 0 to 3 build on each other. After frame 3 the helper leaves the picture at frame 4,
    // and from then on single frames are drawn.
    if (current <= 3) {
        Draw_Frames_Up_To_Current(66, 16, m_scene.effect, 3);
    } else {
        FLIC_Draw(66, 16, m_scene.effect);
    }
}

void Conquest_Animation_Draw_Zap_Strike(void)
{
    // Stage 11 is the first stage of the strike, so the scream starts with it and is not restarted
    // on later frames.
    if (m_conquest_anim_stage == 11 && m_scene.scream != nullptr) Play_Sound(m_scene.scream, m_scene.scream_size);
    FLIC_Draw(69, 75, m_scene.wizard);
    Draw_File_Animation();
}

void Conquest_Animation_Draw_End_Pose(void)
{
    FLIC_Draw(208, 60, m_scene.conqueror);
    FLIC_Draw(100, 120, m_scene.attendant_14);
}

// Stage 0 shows the wizard alone, 1 to 6 the approach, 7 to 10 the growing zap, 11 to 18 the
// strike and 19 to 22 its effect. Raiders instead hold their places from stage 7 on.
void Conquest_Animation_Draw(void)
{
    int16_t s = m_conquest_anim_stage;
    Reset_Window();
    Copy_Back_To_Off();
    if (s == 0) {
        FLIC_Draw(69, 75, m_scene.wizard);
    } else if (s <= 6) {
        Conquest_Animation_Draw_Conquerors_Approach();
    } else if (m_raiders) {
        FLIC_Draw(69, 75, m_scene.wizard);
        FLIC_Draw(252, 88, m_scene.attendant_15);
        FLIC_Draw(100, 120, m_scene.attendant_14);
    } else {
        // Must come before the other drawing of stage 7, which already needs grow_zap and the new
        // figures.
        if (s == 7) Conquest_Animation_Draw_Setup_Zap_Scene();
        if (s <= 10) {
            Conquest_Animation_Draw_Zapped_Wizard(1);
            Conquest_Animation_Draw_End_Pose();
        } else if (s <= 18) {
            Conquest_Animation_Draw_Zap_Strike();
            Conquest_Animation_Draw_End_Pose();
        } else if (s <= 22) {
            Conquest_Animation_Draw_Zapped_Wizard(0);
            Conquest_Animation_Draw_End_Pose();
        }
    }
    Print_Caption(160, 6, m_caption, 1);
    // Raised last, since the helpers above read the counter themselves.
    m_conquest_anim_stage++;
}

void Conquest_Scene(int16_t conquered_idx, int16_t conqueror_idx)
{
    GAME_Conquered_Wiz = conquered_idx;
    GAME_Conquering_Wiz = conqueror_idx;
    m_raiders = conqueror_idx == NEUTRAL_PLAYER_IDX;
    Opening_Frame();
    Conquest_Caption(conquered_idx, conqueror_idx, m_caption, sizeof m_caption);
    Load_Palette(3, -1, 0);
    Allocate_First_Block(_screen_seg, 1);
    uint8_t *lab = LBX_Reload_Next_Picture("WIZLAB", 19, _screen_seg);
    Set_Page_Off();
    FLIC_Draw(0, 0, lab);
    // The back page gets the empty laboratory, from which each frame starts before the figures are
    // added.
    Copy_Off_To_Back();
    Copy_Off_To_Page4();
    m_scene = Scene_Pictures{};
    m_scene.wizard = LBX_Reload_Next_Picture("WIZLAB", Portrait_Of(conquered_idx), _screen_seg);
    m_scene.conqueror = LBX_Reload_Next_Picture("CONQUEST", Portrait_Of(conqueror_idx), _screen_seg);
    m_scene.attendant_14 = LBX_Reload_Next_Picture("CONQUEST", 14, _screen_seg);
    m_scene.attendant_15 = LBX_Reload_Next_Picture("CONQUEST", 15, _screen_seg);
    Open_File_Animation("CONQUEST", 17);
    // The human's defeat gets the same music as the lose scene, any other conquest that of the win
    // scene.
    Play_Music_Entry(conquered_idx == HUMAN_PLAYER_IDX ? 110 : 109);
    Apply_Palette();
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Conquest_Scene: %s", m_caption);
    Assign_Auto_Function(Conquest_Animation_Draw, 6);
    for (int opening = 0; opening < 3; opening++) {
        // Drawing raises the counter, so it is set back to 0 after each opening frame and
        // Run_Scene still begins at stage 0.
        m_conquest_anim_stage = 0;
        Conquest_Animation_Draw();
        m_conquest_anim_stage = 0;
        Toggle_Pages();
        Mark_Time();
        Release_Time(5);
    }
    Run_Scene(Conquest_Animation_Draw, 30, true, 5);
    Closing_Frame();
}

// Plays the next background frame and draws the falling wizard over it. After the table's 27 rows
// only the background goes on.
void Lose_Animation_Draw(void)
{
    Set_Page_Off();
    Draw_File_Animation();
    if (GAME_LimboFall_Stage < DEFEAT_ANIM_STEPS && m_scene.limbo_bitmap != nullptr && m_scene.wizard != nullptr) {
        const int16_t *step = TBL_DefeatAnimSteps[GAME_LimboFall_Stage];
        int16_t width = (int16_t)(m_scene.wizard[0] | (m_scene.wizard[1] << 8));
        int16_t height = (int16_t)(m_scene.wizard[2] | (m_scene.wizard[3] << 8));
        // The wizard is unpacked into limbo_bitmap, so a picture too large for that buffer is not
        // drawn at all.
        if (width > 0 && height > 0 && Picture_Fits(m_scene.wizard, LIMBO_BITMAP_PARAGRAPHS * 16)) {
            // Scaling changes the bitmap itself, so it is rebuilt from the full-size wizard each
            // time; otherwise the percentages of successive frames would multiply.
            Create_Blank_Picture(width, height, m_scene.limbo_bitmap, 0);
            Reset_Animation_Frame(m_scene.wizard);
            Draw_Picture_To_Bitmap(m_scene.wizard, m_scene.limbo_bitmap);
            Scale_Bitmap(m_scene.limbo_bitmap, step[3], step[3]);
            Draw_Bitmap_Rotated(step[0], step[1], step[2], m_scene.limbo_bitmap);
        }
    }
    m_conquest_anim_stage++;
    GAME_LimboFall_Stage++;
}

void Lose_Scene(int16_t player_idx)
{
    Opening_Frame();
    Load_Palette(6, -1, 0);
    GAME_LimboFall_Stage = 0;
    m_scene = Scene_Pictures{};
    Allocate_First_Block(_screen_seg, 1);
    // Entry 0 of LOSE is the background animation, so the wizards start at entry 1.
    m_scene.wizard = LBX_Reload_Next_Picture("LOSE", (int16_t)(Portrait_Of(player_idx) + 1), _screen_seg);
    m_scene.limbo_bitmap = Allocate_Next_Block(_screen_seg, LIMBO_BITMAP_PARAGRAPHS);
    Open_File_Animation("LOSE", 0);
    Play_Music_Entry(110);
    Apply_Palette();
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Lose_Scene: wizard %d falls into limbo", (int)player_idx);
    Assign_Auto_Function(Lose_Animation_Draw, 4);
    m_conquest_anim_stage = 0;
    // Esc does not end this scene; a click does, or the stage passing 45.
    Run_Scene(Lose_Animation_Draw, 45, false, 4);
    Closing_Frame();
}

void Win_Animation_Draw(void)
{
    Reset_Window();
    Copy_Back_To_Off();
    // The page was just restored from the back page, so the wizard's frames are built up again
    // from the first; the effect, the file animation and the caption go on top.
    Draw_Frames_Up_To_Current(93, 2, m_scene.wizard, -1);
    FLIC_Draw(0, 0, m_scene.effect);
    Draw_File_Animation();
    Print_Caption(160, 180, Win_Caption(m_conquest_anim_stage), 0);
    m_conquest_anim_stage++;
}

void Win_Scene(int16_t player_idx)
{
    Opening_Frame();
    Load_Palette(5, -1, 0);
    int16_t portrait = Portrait_Of(player_idx);
    // Portraits 1 to 5 have their own second figure and the rest share entry 17; portrait 3, for
    // example, gets entry 21.
    int16_t second = 17;
    switch (portrait) {
    case 1: second = 20; break;
    case 2: second = 19; break;
    case 3: second = 21; break;
    case 4: second = 22; break;
    case 5: second = 18; break;
    default: break;
    }
    Allocate_First_Block(_screen_seg, 1);
    uint8_t *background = LBX_Reload_Next_Picture("WIN", 0, _screen_seg);
    uint8_t *figure = LBX_Reload_Next_Picture("WIN", second, _screen_seg);
    Set_Page_Off();
    FLIC_Draw(0, 0, background);
    FLIC_Draw(22, 143, figure);
    // Background and second figure do not change, so they are stored once in the back page.
    Copy_Off_To_Back();
    Copy_Off_To_Page4();
    m_scene = Scene_Pictures{};
    m_scene.wizard = LBX_Reload_Next_Picture("WIN", (int16_t)(portrait + 3), _screen_seg);
    m_scene.effect = LBX_Reload_Next_Picture("WIN", 1, _screen_seg);
    Open_File_Animation("WIN", 2);
    Play_Music_Entry(109);
    Apply_Palette();
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Win_Scene: player %d stands victorious", (int)player_idx);
    Assign_Auto_Function(Win_Animation_Draw, 4);
    m_conquest_anim_stage = 0;
    Run_Scene(Win_Animation_Draw, 90, true, 4);
    Closing_Frame();
}

void Return_Animation_Draw(void)
{
    Reset_Window();
    Copy_Back_To_Off();
    FLIC_Draw(51, 28, m_scene.return_effect);
    FLIC_Draw(59, 36, m_scene.vortex);
    Set_Font_Style_Shadow_Down(4, 4, 4, 4);
    Set_Outline_Color(16);
    Set_Alias_Color(190);
    char text[100];
    // Print_Paragraph gets a copy, so m_caption stays the same for the next frame.
    snprintf(text, sizeof text, "%s", m_caption);
    Print_Paragraph(58, 142, 165, text, PARAGRAPH_CENTERED);
    m_conquest_anim_stage++;
}

// Plays over the picture the caller left in the back page, with no fade or palette change, and so
// does without Opening_Frame and Closing_Frame. It does restart _screen_seg, so the caller must
// reload any pictures it kept there.
void Return_Scene(int16_t player_idx)
{
    Return_Caption(player_idx, m_caption, sizeof m_caption);
    m_scene = Scene_Pictures{};
    Allocate_First_Block(_screen_seg, 1);
    m_scene.vortex = LBX_Reload_Next_Picture("VORTEX", 0, _screen_seg);
    m_scene.return_effect = LBX_Reload_Next_Picture("CMBTFX", 27, _screen_seg);
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Return_Scene: %s", m_caption);
    Assign_Auto_Function(Return_Animation_Draw, 6);
    m_conquest_anim_stage = 0;
    Run_Scene(Return_Animation_Draw, 40, true, 5);
    Clear_Fields();
    Reset_Window();
    Deactivate_Auto_Function();
}
