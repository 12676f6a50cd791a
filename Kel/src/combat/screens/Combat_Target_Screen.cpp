// The combat spell target screen: over the battle, the prompt and a pointer that tells whether a click
// on the cell beneath would be taken; refused clicks give their warning and the player tries again.
#include "combat/screens/Combat_Target_Screen.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Paragraph.h"
#include "STU_Log.h"
#include "Video.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Spell_Targets.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "magic/screens/Spellbook_Draw.h"
#include "shell/Pointer_Images.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/Message_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t POINTER_TARGET = 9;  // + the stage 0..4
// The first screen row treated as the lower panel when the pointer image is chosen.
constexpr int16_t PANEL_TOP = 172;
// The prompt's panel over the right of the battle's lower panel, and its Cancel button.
constexpr int16_t PROMPT_PANEL_X = 238, PROMPT_PANEL_Y = 164;
constexpr int16_t CANCEL_X = 263, CANCEL_Y = 186;

// One region covers the whole 320 by 200 screen; just its image number changes, on each draw of
// the target screen.
Mouse_List_Entry _combat_mouse_grid[1] = {{POINTER_PLAIN, 2, 0, 0, 319, 199}};

// The verdict's own text wins; otherwise its warning number picks a message record, and
// TARGET_WARN_NORMAL_UNIT also gets the spell's name appended.
void Warning_Text(const Combat_Target_Verdict &verdict, int16_t spell, char *text, int size)
{
    if (verdict.text[0] != '\0') {
        snprintf(text, (size_t)size, "%s", verdict.text);
        return;
    }
    char record[MESSAGE_RECORD_SIZE + 1] = {};
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)record, verdict.warning, 1, MESSAGE_RECORD_SIZE);
    // One zeroed byte beyond the field ends a name that fills it completely.
    char name[sizeof spell_data_table[0].name + 1] = {};
    if (verdict.warning == TARGET_WARN_NORMAL_UNIT)
        memcpy(name, spell_data_table[spell].name, sizeof spell_data_table[0].name);
    snprintf(text, (size_t)size, "%s%s", record, name);
}

}  // namespace

void Combat_Screen_Assign_Mouse_Images(void)
{
    const int16_t px = Pointer_X(), py = Pointer_Y();
    int16_t image = POINTER_PLAIN;
    // The 4 pixel offset makes rows up to 168 count as battlefield; from 169 down the pointer is
    // plain.
    if (py + 4 <= PANEL_TOP) {
        int16_t x = 0, y = 0;
        Combat_Mouse_Cell(px, py, &x, &y);
        if (Combat_Target_Cell_Allowed(_combat_spell_target_type, x, y)) {
            // The stage moves one step per call over an allowed cell, giving images 9 to 13 and
            // then 9 again. Over a refused cell it holds its place.
            image = (int16_t)(POINTER_TARGET + g_spellbook_anim_stage);
            g_spellbook_anim_stage = (int16_t)((g_spellbook_anim_stage + 1) % 5);
        } else {
            image = POINTER_REFUSED;
        }
    }
    _combat_mouse_grid[0].image_num = image;
    Set_Mouse_List(1, _combat_mouse_grid);
}

// Paints in layers: battle, panel, prompt, then the pointer choice. The prompt must already be in
// GUI_NearMsgString, and the caller selects the page and flips it.
void Combat_Spell_Target_Screen_Draw(void)
{
    Combat_Screen_Draw();
    // The prompt's panel covers the corner of the battle's panel; it is loaded for the drawing only.
    Mark_Block(_screen_seg);
    // The picture borrows space in _screen_seg between the mark and the release, so the pointer
    // must not be kept after this function. If loading fails, the prompt is still printed, without
    // its panel.
    uint8_t *panel = LBX_Reload_Next_Picture("CMBTFX", 28, _screen_seg);
    if (panel != nullptr) FLIC_Draw(PROMPT_PANEL_X, PROMPT_PANEL_Y, panel);
    Release_Block(_screen_seg);
    Set_Outline_Color(240);
    Set_Alias_Color(227);
    Set_Font_Style_Shadow_Down(0, 15, 15, 15);
    Set_Font_Spacing(1);
    Print_Paragraph(241, 168, 75, GUI_NearMsgString, 0);
    Combat_Screen_Assign_Mouse_Images();
}

// Returns the verdict's result or COMBAT_TARGET_CANCEL. The cell is written on every battlefield
// click, refused ones included, so it means something only when the result is not a cancel.
int16_t Combat_Spell_Target_Screen(int16_t spell, int16_t *grid_x, int16_t *grid_y)
{
    // Checked first because the spell number later indexes spell_data_table.
    if (spell < 0 || spell >= NUM_SPELLS) return COMBAT_TARGET_CANCEL;
    Assign_Auto_Function(Combat_Spell_Target_Screen_Draw, 2);
    g_spellbook_anim_stage = 0;
    // Kept in a global because the draw function takes no arguments. The pointer and the click
    // check read the same kind, so both judge a cell by it.
    _combat_spell_target_type = Combat_Spell_Target_Kind(spell);
    int16_t result = -1;
    int frames = 0;
    while (result == -1) {
        Mark_Time();
        Clear_Fields();
        const int16_t grid = Add_Hidden_Field(0, 0, 319, COMBAT_GRID_BOTTOM, "", -1);
        uint8_t *cancel_button = combat_button_segs[cbp_Cancel];
        // Without the button's picture a hidden field takes its place, so the corner and the
        // Escape key still cancel.
        const int16_t cancel = cancel_button != nullptr
                                   ? Add_Button_Field(CANCEL_X, CANCEL_Y, "", cancel_button, "\x1B", -1)
                                   : Add_Hidden_Field(CANCEL_X, CANCEL_Y, 306, 197, "\x1B", -1);
        // Written before the input is read and again on every pass, since the draw function takes
        // the prompt from this shared buffer.
        Combat_Spell_Target_Prompt(spell, GUI_NearMsgString, GUI_NEAR_MSG_SIZE);
        const int16_t hit = Get_Input();
        if (quit_game_flag != 0 || (hit != 0 && hit == cancel)) {
            result = COMBAT_TARGET_CANCEL;
        } else if (hit != 0 && hit == grid) {
            // The grid is one large field, so the cell comes from the pointer's position and not
            // from the field number.
            Combat_Mouse_Cell(Pointer_X(), Pointer_Y(), grid_x, grid_y);
            const Combat_Target_Verdict verdict =
                Combat_Spell_Target_Check(spell, _combat_spell_target_type, *grid_x, *grid_y);
            // A result of 0 or more ends the loop. A negative one with neither warning nor text is
            // ignored without a message, and the player may click again.
            if (verdict.result >= 0) {
                result = verdict.result;
            } else if (verdict.warning != 0 || verdict.text[0] != '\0') {
                char text[MESSAGE_RECORD_SIZE + 40];
                Warning_Text(verdict, spell, text, sizeof text);
                Warn1(text);
                // Redraws at once so the warning box is gone from the screen; the usual frame
                // below follows, because result is still -1.
                Set_Page_Off();
                Combat_Spell_Target_Screen_Draw();
                Toggle_Pages();
                Release_Time(2);
            }
        }
        if (result == -1) {
            Set_Page_Off();
            Combat_Spell_Target_Screen_Draw();
            Toggle_Pages();
            Release_Time(2);
            // With nobody to aim, the spell is cancelled once the frame count runs out, so the
            // loop cannot wait for ever.
            if (Unattended_Frame_Done(&frames)) {
                STU_LOG(SEV_INFO, LC_COMBAT, "Combat_Spell_Target_Screen: unattended; the spell is not aimed");
                result = COMBAT_TARGET_CANCEL;
            }
        }
    }
    Clear_Fields();
    // Gives the battle screen its own pointer list and draw function back; otherwise the prompt
    // would go on being drawn after the return.
    Set_Mouse_List(1, mouse_list_default);
    Assign_Auto_Function(Combat_Screen_Draw, 2);
    return result;
}
