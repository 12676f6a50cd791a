/*
 * Runs the settings screen as a loop of its own: it loads the pictures and the settings, registers
 * the mouse fields, then handles one input and redraws until the player leaves. The table
 * settings_options drives every part, and m_option_fields uses the same index, so a hit on field i
 * toggles the word of option i. Toggles change the settings in memory at once, and only the OK
 * button writes them to disk. Settings_Screen_Draw reads those same settings each time, so a
 * toggle shows on the next redraw.
 */
#include "overland/Settings_Screen.h"

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Spellbook_Pages.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/LOADSAVE.h"

int16_t loadsave_settings_flag = -1;
int16_t load_screen_fade_in_flag = 0;

// The field tops come from a table of thirteen (53, 64, 75, 102, 113, 124, 135, 153, 146, 157,
// 167, 163, 174) of which entries 7 and 10 serve no field; "Movement Animations" has its own 74.
const Settings_Option settings_options[SETTINGS_OPTION_COUNT] = {
    {0, "Sound Effects", 0, 53, 54, 52},
    {1, "Background Music", 0, 64, 65, 63},
    {2, "Event Music", 0, 75, 76, 74},
    {3, "City Spell Events", 0, 102, 103, 101},
    {4, "Overland Spell Events", 0, 113, 114, 112},
    {5, "Summoning Events", 0, 124, 125, 123},
    {6, "End of Turn Summary", 0, 135, 136, 134},
    {7, "Raze City", 0, 146, 147, 145},
    {8, "Random Events", 0, 163, 165, 163},
    {9, "End of Turn Wait", 0, 174, 176, 174},
    {10, "Strategic Combat Only", 1, 53, 54, 52},
    {11, "Auto Unit Information", 1, 64, 65, 63},
    {GS_MOVEMENT_ANIMATIONS, "Movement Animations", 1, 74, 76, 74},
    {12, "Enemy Moves", 1, 102, 103, 101},
    {13, "Enemy Spells", 1, 113, 114, 112},
    {14, "Spell Book Ordering", 1, 124, 125, 123},
    {15, "Spell Animations", 1, 135, 136, 134},
    {16, "Show Node Owners", 1, 146, 147, 145},
    {17, "Expanding Help", 1, 157, 158, 156},
};

namespace {

// One rectangle serves twice, as the button's hidden field and as the area filled behind its
// picture, so a change moves both.
constexpr int16_t OK_X1 = 265, OK_Y1 = 175, OK_X2 = 306, OK_Y2 = 189;

uint8_t *m_settings_background;
uint8_t *m_settings_ok;
uint8_t *m_settings_ticked[3];
uint8_t *m_settings_empty[3];
uint8_t *m_settings_pressed[2];
int16_t m_esc_field;
int16_t m_ok_field;
int16_t m_option_fields[SETTINGS_OPTION_COUNT];

void Load_Pictures(void)
{
    m_settings_background = LBX_Reload_Bitmap("LOAD.LBX", 11, _screen_seg);
    m_settings_ok = LBX_Reload_Next_Picture("LOAD.LBX", 4, _screen_seg);
    // Three ticked and three empty boxes are loaded in the same order, because
    // Settings_Screen_Draw picks from either array with one variant number from 0 to 2.
    for (int i = 0; i < 3; i++)
        m_settings_ticked[i] = LBX_Reload_Next_Picture("LOAD.LBX", (int16_t)(13 + i), _screen_seg);
    for (int i = 0; i < 3; i++)
        m_settings_empty[i] = LBX_Reload_Next_Picture("LOAD.LBX", (int16_t)(16 + i), _screen_seg);
    for (int i = 0; i < 2; i++)
        m_settings_pressed[i] = LBX_Reload_Next_Picture("LOAD.LBX", (int16_t)(19 + i), _screen_seg);
}

// Clears the old fields first, so that what Get_Input returns can only be matched against the
// numbers stored here. It has to run before the first draw, which compares the field under the
// mouse with m_ok_field.
void Add_Fields(void)
{
    Clear_Fields();
    m_esc_field = Add_Hot_Key("\x1B");
    m_ok_field = Add_Hidden_Field(OK_X1, OK_Y1, OK_X2, OK_Y2, "O", -1);
    for (int i = 0; i < SETTINGS_OPTION_COUNT; i++) {
        int16_t x1, y1, x2, y2;
        Settings_Option_Rect(i, &x1, &y1, &x2, &y2);
        m_option_fields[i] = Add_Hidden_Field(x1, y1, x2, y2, "", -1);
    }
}

}  // namespace

// The column picks the left and right edges, and the bottom lies 9 below the table's top. Option
// 0, in column 0 with top 53, gives (31, 53) to (175, 62). The index is not checked, so i must lie
// within the table.
void Settings_Option_Rect(int i, int16_t *x1, int16_t *y1, int16_t *x2, int16_t *y2)
{
    const Settings_Option &option = settings_options[i];
    *x1 = option.column == 0 ? 31 : 192;
    *x2 = option.column == 0 ? 175 : 310;
    *y1 = option.field_top;
    *y2 = (int16_t)(option.field_top + 9);
}

void Settings_Screen_Toggle(int16_t word)
{
    // Outside the settings screen magic_set_ptr may be null, and the toggle then works on
    // magic_set itself.
    Game_Settings *settings = magic_set_ptr != nullptr ? magic_set_ptr : &magic_set;
    // This option has a member of its own and its word number lies above 17, so it must be handled
    // before the range check below, which would drop it.
    if (word == GS_MOVEMENT_ANIMATIONS) {
        settings->movement_animations = (uint16_t)(1 - settings->movement_animations);
        return;
    }
    if (word < 0 || word > 17) return;
    settings->words[word] = settings->words[word] != 0 ? 0 : 1;
    // The remembered page numbers were counted under the former ordering and would open the books
    // at other spells.
    if (word == GS_SPELL_BOOK_ORDERING) {
        g_spellbook_last_left_page = 0;
        g_combat_spellbook_left_page = 0;
        g_first_research_page = 0;
    }
}

void Set_Settings_Screen_Help_List(void) { Set_Help_List_From_Entry(34, 21); }

void Settings_Screen_Draw(void)
{
    // The field under the mouse is taken once, before drawing, and decides below how the OK button
    // looks.
    int16_t under = Scan_Input();
    FLIC_Draw(0, 0, m_settings_background);
    Fill(OK_X1, OK_Y1, OK_X2, OK_Y2, 0);
    Set_Outline_Color(45);
    Set_Font_Style_Shadow_Down(2, 2, 2, 2);
    for (int i = 0; i < SETTINGS_OPTION_COUNT; i++) {
        const Settings_Option &option = settings_options[i];
        // The box pictures cycle with the word number: word 5 uses variant 2 and word 6 variant 0.
        // Movement Animations is set to variant 0 by hand, since 112 % 3 would give 1.
        int variant = option.word == GS_MOVEMENT_ANIMATIONS ? 0 : option.word % 3;
        uint8_t *box = Game_Settings_Word(option.word) != 0 ? m_settings_ticked[variant] : m_settings_empty[variant];
        FLIC_Draw(option.column == 0 ? 31 : 192, option.box_y, box);
    }
    // While the mouse is on the button it is drawn one pixel further right and down, which makes
    // it look pushed in.
    if (under == m_ok_field)
        FLIC_Draw(267, 177, m_settings_ok);
    else
        FLIC_Draw(266, 176, m_settings_ok);
    // Labels start 16 pixels to the right of their boxes: 31 becomes 47 and 192 becomes 208.
    for (const Settings_Option &option : settings_options)
        Print(option.column == 0 ? 47 : 208, option.label_y, option.label);
    uint8_t heading_colours[16];
    for (uint8_t &colour : heading_colours) colour = 98;
    Set_Font_Colors_15(3, heading_colours);
    Set_Outline_Color(45);
    Set_Font_Style_Shadow_Down(3, 15, 15, 15);
    Print(31, 42, "Sound and Music");
    Print(31, 92, "Messages");
    Print(192, 42, "Combat");
    Print(192, 92, "Display");
}

void Settings_Screen(void)
{
    Load_Pictures();
    // The file is read again here, so settings changed elsewhere on disk show; a file of the
    // wrong size is not taken (see Read_MAGIC_SET_User).
    char found[64];
    if (STU_GRAF_User_DIR("RAROZ.SET", found) != 0)
        Read_MAGIC_SET_User();
    else
        Set_Default_Game_Settings();
    magic_set_ptr = &magic_set;

    Set_Mouse_List(1, mouse_list_default);
    Add_Fields();
    load_screen_fade_in_flag = 0;
    // From here the draw function can also be called from outside this loop, so the pictures,
    // magic_set_ptr and the fields must all be ready by now.
    Assign_Auto_Function(Settings_Screen_Draw, 1);
    Set_Settings_Screen_Help_List();

    bool done = false;
    bool first = true;
    int frames = 0;
    while (!done) {
        int16_t hit = Get_Input();
        Mark_Time();
        // Escape and quitting end the loop without writing the file.
        if (quit_game_flag || hit == m_esc_field) {
            done = true;
        } else if (hit == m_ok_field) {
            if (Write_MAGIC_SET_User()) {
                STU_LOG(SEV_INFO, LC_KEL_SCR, "Settings_Screen: OK; RAROZ.SET written");
            } else {
                // The options stay in effect for this run; the file on disk keeps the old ones.
                STU_LOG(SEV_ERROR, LC_KEL_SCR,
                        "Settings_Screen: OK, but RAROZ.SET could not be written; it is unchanged");
                LOADSAVE_Warn_Player("The settings could not be saved. They apply until you quit.");
            }
            done = true;
        } else if (hit > 0) {
            // The position in m_option_fields leads back to the table entry, whose word may differ
            // from i: entry 12 holds Movement Animations and entry 13 holds word 12.
            for (int i = 0; i < SETTINGS_OPTION_COUNT; i++) {
                if (hit != m_option_fields[i]) continue;
                Settings_Screen_Toggle(settings_options[i].word);
                STU_LOG(SEV_INFO, LC_KEL_SCR, "Settings_Screen: \"%s\" is now %u", settings_options[i].label,
                        (unsigned)Game_Settings_Word(settings_options[i].word));
            }
        }
        if (!done && Unattended_Frame_Done(&frames)) done = true;
        if (!done) {
            Settings_Screen_Draw();
            Toggle_Pages();
            // After the first flip only one page holds this screen, so it is copied to the other
            // as well.
            if (first) {
                Copy_On_To_Off_Page();
                first = false;
            }
            Release_Time(1);
        }
    }

    // The draw function must be taken off before the next screen runs, or it would go on painting
    // this one.
    Deactivate_Auto_Function();
    Deactivate_Help_List();
    // Only a visit that began at the load screen sets the next screen here; otherwise
    // current_screen keeps its value.
    if (loadsave_settings_flag == 2) current_screen = scr_Load_Screen;
    loadsave_settings_flag = 3;
    magic_set_ptr = nullptr;
}
