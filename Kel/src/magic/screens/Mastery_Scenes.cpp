// The Spell of Mastery's full-screen sequences: the announcement of its casting, the human's
// victory with every rival struck down in turn, and the human drawn into the sphere in defeat.
// Their pictures live in the screen block, outside the world records. A click or Esc ends the
// announcement or the victory early; the defeat runs its full length. While nobody can answer (an
// unattended headless run) the frames are drawn without being held.
#include "magic/screens/Mastery_Scenes.h"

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
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"

namespace {

constexpr int16_t NUM_FAMILIARS = 5;
constexpr int16_t ANNOUNCEMENT_FRAMES = 200;
// The frames at which the announcement moves on to the next animation entry: 68 at frame 17, 69 at
// 33 and 70 at 49.
constexpr int16_t ANNOUNCEMENT_SWITCH[3] = {17, 33, 49};
constexpr int16_t ANNOUNCEMENT_FIRST_ANIMATION = 67;
constexpr int16_t MUSIC_MASTERY = 12;
constexpr int16_t MUSIC_DEFEAT = 111;
constexpr int16_t ANNOUNCEMENT_PALETTE = 4;
constexpr int16_t FRAMES_PER_RIVAL = 60;
// 900 paragraphs of 16 bytes give 14400 bytes for each work bitmap; Fits_Work_Bitmap checks
// pictures against the same figure.
constexpr uint16_t WORK_BITMAP_PARAGRAPHS = 900;

// The pointers lead into the screen block, which the victory and the defeat each start afresh, so
// both clear the struct first. Any of them may be null after a failed load, and the draw functions
// then leave that part out.
struct Mastery_Pictures {
    uint8_t *column, *figure, *twinkle;               // victory
    uint8_t *sphere, *in_sphere, *wizard, *familiar;  // defeat
    uint8_t *work, *fade;                             // defeat: the bent wizard, the fading sphere
};
Mastery_Pictures m_pictures;
// The visible box of the wizard's picture in the defeat (left, width, height).
int16_t m_wizard_left = 0, m_wizard_width = 1, m_wizard_height = 1;
char m_caption[2][64];
int16_t m_counter = 0;
// The rival whose animation is open; -1 until the first one is opened, which keeps Victory_Draw
// from drawing an animation too early.
int16_t m_rival = -1;

// A player outside the table, or a wizard id beyond the portraits, gets portrait 0, as callers use
// the result directly as a picture entry.
int16_t Portrait_Of(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return 0;
    return _players[player_idx].wizard_id < NUM_WIZARD_PORTRAITS ? _players[player_idx].wizard_id : 0;
}

void Name_Of(int16_t player_idx, char *name, size_t size)
{
    // The precision stops the read at the end of the name field, so a name that fills it without a
    // terminator is still copied correctly. A player outside the table gives an empty name.
    snprintf(name, size, "%.*s", (int)sizeof _players[0].name,
             player_idx >= 0 && player_idx < NUM_PLAYERS ? _players[player_idx].name : "");
}

void Play_Music(int16_t entry)
{
    if (magic_set.words[GS_BACKGROUND_MUSIC] != 1) return;
    // lbxload_entry_length describes the latest load, so no other load may come between this line
    // and Play_Sound.
    uint8_t *music = LBX_Reload("MUSIC", entry, SND_Music_Segment);
    if (music != nullptr) Play_Sound(music, lbxload_entry_length);
}

// One frame held; false once a click or Esc ends the sequence.
bool Next_Frame(int16_t ticks)
{
    // The caller must have called Mark_Time before drawing, so that the wait in Release_Time
    // covers the drawing as well.
    Toggle_Pages();
    int16_t hit = Get_Input();
    if (quit_game_flag != 0) return false;
    // Nobody can end it while a headless script waits through the world turn: the full length.
    if (hit != 0 && Unattended_Box_Frames() == 0) return false;
    Release_Time(ticks);
    return true;
}

// One frame held whatever the player does; false only when the game is closing.
bool Held_Frame(int16_t ticks)
{
    Toggle_Pages();
    Get_Input();
    if (quit_game_flag != 0) return false;
    Release_Time(ticks);
    return true;
}

void Cover_Screen(void)
{
    // Older fields go first, leaving one invisible field over the whole 320 x 200 screen with Esc
    // as its key. Any hit that Next_Frame sees therefore means that the player wants to end the
    // sequence.
    Clear_Fields();
    Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
}

void Print_Caption(int16_t y1, int16_t y2, uint8_t outline)
{
    Set_Font_Style_Outline_Heavy(5, 5, 5, 5);
    Set_Outline_Color(outline);
    Print_Centered(160, y1, m_caption[0]);
    Print_Centered(160, y2, m_caption[1]);
}

void Back_To_Main_Screen(int16_t wizard_idx)
{
    Stop_All_Sounds();
    Clear_Fields();
    Deactivate_Auto_Function();
    Play_Background_Music();
    // The palette changes while the screen is dark, and the main screen is drawn and flipped
    // before the fade in. In another order the old picture would appear in the new colours.
    Fade_Out();
    Load_Palette(0, -1, 0);
    Apply_Palette();
    Set_Mouse_List(1, wizard_idx == HUMAN_PLAYER_IDX ? mouse_list_default : mouse_list_init);
    Full_Draw_Main_Screen();
    Fade_In();
}

// ---- the announcement ----

void Announcement_Draw(void)
{
    Set_Page_Off();
    // The pages alternate, so the off page may hold an older picture. Drawing frame 0 up to the
    // current one, each over the last, rebuilds the image in order: a current frame of 3 takes
    // four draws.
    int16_t current = Get_File_Animation_Frame();
    for (int16_t frame = 0; frame <= current; frame++) {
        Set_File_Animation_Frame(frame);
        Draw_File_Animation();
    }
    Print_Caption(160, 180, 1);
    m_counter++;
}

void Announcement(int16_t wizard_idx)
{
    Deactivate_Auto_Function();
    Stop_All_Sounds();
    char name[sizeof _players[0].name + 1];
    Name_Of(wizard_idx, name, sizeof name);
    snprintf(m_caption[0], sizeof m_caption[0], "%s has started casting the", name);
    snprintf(m_caption[1], sizeof m_caption[1], "Spell of Mastery");
    Open_File_Animation("SPELLSCR", ANNOUNCEMENT_FIRST_ANIMATION);
    Fade_Out();
    // Both pages are filled while the screen is dark, so no flip can bring back the previous
    // screen.
    Set_Page_On();
    Fill(0, 0, 319, 199, 1);
    Set_Page_Off();
    Fill(0, 0, 319, 199, 1);
    Load_Palette(ANNOUNCEMENT_PALETTE, -1, 0);
    Apply_Palette();
    m_counter = 0;
    Announcement_Draw();
    Toggle_Pages();
    Fade_In();
    Play_Music(MUSIC_MASTERY);
    Cover_Screen();
    // Frame 0 was already drawn for the fade in, so counting starts at 1. A full run leaves the
    // loop with 200, which is the number logged; an early end logs the frame it stopped on.
    int16_t frame = 1;
    for (; frame < ANNOUNCEMENT_FRAMES; frame++) {
        for (int16_t k = 0; k < 3; k++) {
            if (frame == ANNOUNCEMENT_SWITCH[k])
                Open_File_Animation("SPELLSCR", (int16_t)(ANNOUNCEMENT_FIRST_ANIMATION + 1 + k));
        }
        Mark_Time();
        Announcement_Draw();
        if (!Next_Frame(3)) break;
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Mastery announcement: %s, %d frames", m_caption[0], (int)frame);
    Back_To_Main_Screen(wizard_idx);
}

// ---- the victory ----

void Victory_Draw(int16_t f)
{
    Set_Page_Off();
    Copy_Back_To_Off();
    if (m_pictures.column != nullptr) FLIC_Draw(90, 0, m_pictures.column);
    // Each rival has a cycle of 60 frames, the first starting at frame 6; m is the place within
    // the cycle. Frame 66 starts the second cycle with m = 0.
    int16_t m = f >= 6 ? (int16_t)((f - 6) % FRAMES_PER_RIVAL) : 0;
    // The figure rises through poses 0-4 while m is 0-9, holds pose 4 up to m = 50 and sinks back
    // to 0. At f = 61, m is 55 and the pose is (60 - 55) / 2 = 2.
    int16_t pose = f <= 6 ? 0 : m <= 9 ? (int16_t)(m / 2) : m <= 50 ? 4 : (int16_t)((FRAMES_PER_RIVAL - m) / 2);
    if (m_pictures.figure != nullptr) {
        Set_Animation_Frame(m_pictures.figure, pose);
        FLIC_Draw(69, 75, m_pictures.figure);
    }
    // The limit equals 6 + 60 * (players - 1), the end of the last cycle when everyone but the
    // human is a rival. With 5 players it is 246 = 6 + 4 * 60.
    if (m_rival >= 0 && f < FRAMES_PER_RIVAL * _num_players - 54) {
        Draw_File_Animation();
        if (m <= 8 && m_pictures.twinkle != nullptr) FLIC_Draw(95, 55, m_pictures.twinkle);
    }
}

// Plays up to length frames, striking the rivals in the order given, and returns how many frames
// were drawn, including the one on which the player ended it. It leaves a black screen with
// palette 0 rather than the main screen.
int16_t Victory(int16_t length, const int16_t *rivals, int16_t rival_count)
{
    Deactivate_Auto_Function();
    Stop_All_Sounds();
    Fade_Out();
    m_pictures = {};
    // Starts the screen block over; the pictures loaded below are then placed one after another in
    // it.
    Allocate_First_Block(_screen_seg, 1);
    uint8_t *lab = LBX_Reload_Next_Picture("WIZLAB", 19, _screen_seg);
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    if (lab != nullptr) FLIC_Draw(0, 0, lab);
    // The laboratory is kept in the back page, from which Victory_Draw restores the background on
    // each frame before drawing the moving parts.
    Copy_Off_To_Back();
    m_pictures.column = LBX_Reload_Next_Picture("SPLMASTR", 29, _screen_seg);
    m_pictures.figure = LBX_Reload_Next_Picture(
        "SPLMASTR", (int16_t)(Portrait_Of(HUMAN_PLAYER_IDX) + NUM_WIZARD_PORTRAITS), _screen_seg);
    m_pictures.twinkle = LBX_Reload_Next_Picture("SPLMASTR", 28, _screen_seg);
    m_rival = -1;
    int16_t next_rival = 0;
    Set_Page_On();
    Fill(0, 0, 319, 199, 0);
    Victory_Draw(0);
    Toggle_Pages();
    Fade_In();
    Play_Music(MUSIC_MASTERY);
    Cover_Screen();
    int16_t drawn = 0;
    for (int16_t f = 0; f < length; f++) {
        // True at frames 6, 66, 126 and so on, in step with the cycles in Victory_Draw. Once the
        // list is used up, the last rival's animation stays open.
        if ((f - 6) % FRAMES_PER_RIVAL == 0 && f >= 6 && next_rival < rival_count) {
            m_rival = rivals[next_rival++];
            Open_File_Animation("SPLMASTR", Portrait_Of(m_rival));
            // The twinkle runs for the first nine frames of each cycle and has to start from its
            // beginning for every rival.
            if (m_pictures.twinkle != nullptr) Reset_Animation_Frame(m_pictures.twinkle);
        }
        // The column is exchanged before the frame is drawn, so the new picture shows at once. It
        // is loaded behind the others, whose pointers stay valid.
        if (f == 7) m_pictures.column = LBX_Reload_Next_Picture("SPLMASTR", 30, _screen_seg);
        if (f == length - 6) m_pictures.column = LBX_Reload_Next_Picture("SPLMASTR", 31, _screen_seg);
        Mark_Time();
        Victory_Draw(f);
        drawn++;
        if (!Next_Frame(3)) break;
    }
    Stop_All_Sounds();
    Clear_Fields();
    Play_Background_Music();
    Fade_Out();
    Load_Palette(0, -1, 0);
    Apply_Palette();
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    Toggle_Pages();
    Fade_In();
    return drawn;
}

// ---- the defeat ----

// Whether the picture, as a bitmap, fits the work bitmaps of the defeat.
bool Fits_Work_Bitmap(const uint8_t *picture) { return Picture_Fits(picture, (uint64_t)WORK_BITMAP_PARAGRAPHS * 16); }

// How far the column of the wizard's picture is lifted on frame c: over four bands of its visible
// width the lift grows to H / k1, then to H / k2, falls back to H / k1 and to nothing.
int16_t Wizard_Lift(int16_t c, int16_t x)
{
    // Frames 12-23 give steps 0-5, and the peak lift H / k2 grows in pairs of steps from H / 3
    // through H / 2 to H. For c = 16, H = 80, left 10 and width 40, the step is 2 and the bands
    // are 10 wide; column 25 lies 5 into the second band, so it is lifted 20 + 20 * 5 / 10 = 30
    // and the result is -30.
    const int16_t step = (int16_t)((c - 12) / 2);
    const int16_t k1 = step <= 1 ? 6 : step <= 3 ? 4 : 2;
    const int16_t k2 = step <= 1 ? 3 : step <= 3 ? 2 : 1;
    // A picture narrower than 4 pixels still gets bands of one column, which avoids a division by
    // zero.
    const int32_t band = m_wizard_width / 4 > 0 ? m_wizard_width / 4 : 1;
    const int32_t into = x - m_wizard_left;
    // Columns outside the four bands stay in place, including the up to three left over when the
    // width is not a multiple of 4.
    if (into < 0 || into > 4 * band) return 0;
    const int32_t low = m_wizard_height / k1, high = m_wizard_height / k2;
    const int32_t part = into / band, along = into % band;
    int32_t lift = part == 0   ? low * along / band
                   : part == 1 ? low + (high - low) * along / band
                   : part == 2 ? high - (high - low) * along / band
                   : part == 3 ? low - low * along / band
                               : 0;
    // Negative because y grows downwards and the column moves up.
    return (int16_t)-lift;
}

// Draws one of three phases: up to frame 11 the sphere appears beside the whole wizard, in frames
// 12-23 the wizard is pulled into it, and from frame 24 only the wizard inside the sphere moves.
// Each animation frame is kept for two calls.
void Defeat_Draw(int16_t c)
{
    Set_Page_Off();
    Copy_Back_To_Off();
    Print_Caption(5, 25, 5);
    // The wizard is drawn at x 61, so this puts the sphere 26 pixels left of the middle of his
    // visible box: with left 10 and width 40 the middle is 91 and s is 65. All phases share s, so
    // the sphere does not jump between them.
    const int16_t s = (int16_t)(m_wizard_left + 35 + m_wizard_width / 2);
    if (c <= 11) {
        if (m_pictures.wizard != nullptr) FLIC_Draw(61, 68, m_pictures.wizard);
        if (m_pictures.sphere != nullptr) {
            Set_Animation_Frame(m_pictures.sphere, (int16_t)(c / 2));
            FLIC_Draw(s, 34, m_pictures.sphere);
        }
    } else if (c <= 23) {
        if (m_pictures.sphere != nullptr) {
            Set_Animation_Frame(m_pictures.sphere, 5);
            FLIC_Draw(s, 34, m_pictures.sphere);
        }
        // The wizard is bent upward and shrinks towards the sphere; the wizard within it fades in.
        if (Fits_Work_Bitmap(m_pictures.wizard) && m_pictures.work != nullptr) {
            // Shearing and scaling change the work bitmap in place, so it is made anew from the
            // picture on every frame; otherwise the distortions would add up.
            Reset_Animation_Frame(m_pictures.wizard);
            Draw_Picture_To_Bitmap(m_pictures.wizard, m_pictures.work);
            const int16_t width = (int16_t)FLIC_Get_Width(m_pictures.wizard);
            for (int16_t x = 0; x < width; x++) {
                const int16_t lift = Wizard_Lift(c, x);
                if (lift != 0) Shear_Bitmap_Y(x, lift, x, lift, m_pictures.work);
            }
            // The first scale falls from 100 at frame 12 to 34 at frame 23, while the left edge
            // below moves from x 61 to 61 + 11 * 714 / 200 = 100.
            Scale_Bitmap(m_pictures.work, (int16_t)(172 - 6 * c), 100);
            Draw_Picture((int16_t)((c - 12) * 714 / 200 + 61), 68, m_pictures.work);
        }
        if (Fits_Work_Bitmap(m_pictures.in_sphere) && m_pictures.fade != nullptr) {
            Reset_Animation_Frame(m_pictures.in_sphere);
            Draw_Picture_To_Bitmap(m_pictures.in_sphere, m_pictures.fade);
            // The share that vanishes drops from 100 at frame 12 to 12 at frame 23, so the picture
            // is nearly complete when the next phase draws it whole.
            Vanish_Bitmap(m_pictures.fade, (int16_t)(100 - (c - 12) * 8));
            Draw_Picture(s, 34, m_pictures.fade);
        }
    } else if (m_pictures.in_sphere != nullptr) {
        Set_Animation_Frame(m_pictures.in_sphere, (int16_t)((c - 24) / 2));
        FLIC_Draw(s, 34, m_pictures.in_sphere);
    }
    if (m_pictures.familiar != nullptr) FLIC_Draw(190, 160, m_pictures.familiar);
}

// Returns the number of frames drawn. It neither fades out nor restores the palette or the main
// screen, so the last picture is still showing when the caller takes over.
int16_t Defeat(int16_t winner_idx)
{
    Clear_Fields();
    Deactivate_Auto_Function();
    Stop_All_Sounds();
    Play_Music(MUSIC_DEFEAT);
    Fade_Out();
    Set_Page_On();
    Fill(0, 0, 319, 199, 0);
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    m_pictures = {};
    Allocate_First_Block(_screen_seg, 1);
    int16_t portrait = Portrait_Of(HUMAN_PLAYER_IDX);
    // The familiar is chosen by the human's Prim_Realm; a value outside 0-4 falls back to the
    // first, keeping the entry within 30-34.
    int16_t familiar = _players[HUMAN_PLAYER_IDX].Prim_Realm;
    if (familiar < 0 || familiar >= NUM_FAMILIARS) familiar = 0;
    uint8_t *backdrop = LBX_Reload_Next_Picture("SPELLOSE", 28, _screen_seg);
    m_pictures.sphere = LBX_Reload_Next_Picture("SPELLOSE", 29, _screen_seg);
    m_pictures.in_sphere = LBX_Reload_Next_Picture("SPELLOSE", portrait, _screen_seg);
    m_pictures.wizard = LBX_Reload_Next_Picture("SPELLOSE", (int16_t)(portrait + NUM_WIZARD_PORTRAITS), _screen_seg);
    m_pictures.familiar = LBX_Reload_Next_Picture("SPELLOSE", (int16_t)(30 + familiar), _screen_seg);
    m_pictures.work = Allocate_Next_Block(_screen_seg, WORK_BITMAP_PARAGRAPHS);
    m_pictures.fade = Allocate_Next_Block(_screen_seg, WORK_BITMAP_PARAGRAPHS);
    m_wizard_left = 0;
    m_wizard_width = m_wizard_height = 1;
    // The visible box is measured once from an undistorted copy, because Wizard_Lift and the
    // sphere's position depend on it in every frame. If the picture is missing or too large, the
    // box keeps its width and height of 1, so no division fails.
    if (Fits_Work_Bitmap(m_pictures.wizard) && m_pictures.work != nullptr) {
        Draw_Picture_To_Bitmap(m_pictures.wizard, m_pictures.work);
        int16_t top = 0;
        Get_Bitmap_Actual_Size(m_pictures.work, &m_wizard_left, &top, &m_wizard_width, &m_wizard_height);
        if (m_wizard_width <= 0 || m_wizard_height <= 0) {  // nothing drawn: the whole picture
            m_wizard_left = 0;
            m_wizard_width = (int16_t)FLIC_Get_Width(m_pictures.wizard);
            m_wizard_height = (int16_t)FLIC_Get_Height(m_pictures.wizard);
        }
        Reset_Animation_Frame(m_pictures.wizard);
    }
    if (backdrop != nullptr) {
        // The backdrop brings its own palette. It is needed only here: the back page keeps its
        // image for Defeat_Draw.
        Load_Palette_From_Animation(backdrop);
        FLIC_Draw(0, 0, backdrop);
    }
    Apply_Palette();
    Copy_Off_To_Back();
    char name[sizeof _players[0].name + 1];
    Name_Of(winner_idx, name, sizeof name);
    snprintf(m_caption[0], sizeof m_caption[0], "%s has cast the", name);
    snprintf(m_caption[1], sizeof m_caption[1], "Spell of Mastery");
    // The first frame is drawn and flipped while the screen is dark, so the fade in reveals a
    // finished picture; the loop then draws frame 0 again.
    Defeat_Draw(0);
    Toggle_Pages();
    Fade_In();
    // Nothing on the screen answers the player: the defeat runs its full length.
    int16_t drawn = 0;
    for (int16_t c = 0; c < MASTERY_DEFEAT_FRAMES; c++) {
        Mark_Time();
        Defeat_Draw(c);
        drawn++;
        if (!Held_Frame(2)) break;
    }
    Stop_All_Sounds();
    Clear_Fields();
    return drawn;
}

}  // namespace

// Hands the scenes over as callbacks, so the caller of the services needs no knowledge of the
// screen code. The scenes share the captions, pictures and screen block, so only one may run at a
// time.
void Magic_Install_Mastery_Scenes(Magic_Services &services)
{
    services.mastery_announcement = Announcement;
    services.mastery_victory_scene = Victory;
    services.mastery_defeat_scene = Defeat;
}
