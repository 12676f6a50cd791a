/*
 * Runs the modal window that shows one unit's statistics and lets the player open a hero's items,
 * remove an enchantment or dismiss the unit. The overland and combat entry points set uv_combat,
 * swap the cached graphics and share one path that marks _screen_seg, fills it, runs the input
 * loop and releases it. The loop adds its input fields afresh on each pass, acts on one input and
 * redraws. Drawing goes through a function without arguments, so position, kind, unit and list
 * travel in the shared uv_ variables, which must be set before it runs.
 */
#include "overland/Unit_View_Popup.h"

#include <cstdio>

#include "Allocate.h"
#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Expanding_Box.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "Palette.h"
#include "STU_Log.h"
#include "Video.h"
#include "heroes/Item_View.h"
#include "overland/Stack_Selection.h"
#include "overland/Unit_Enchantment_Removal.h"
#include "overland/Unit_View_Panel.h"
#include "shell/Graphics_Cache.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Battle_Unit.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

// These numbers hold only for the loop pass that added them, as each pass clears all fields first.
int16_t unitview_ok_button = NO_FIELD;
int16_t unitview_dismiss_button = NO_FIELD;
int16_t unitview_window = NO_FIELD;
int16_t unitview_button_box = NO_FIELD;
int16_t unitview_full_screen = NO_FIELD;

namespace {

constexpr int16_t BACKGRND_RED_BUTTON = 24;
constexpr int16_t WINDOW_WIDTH = 217, WINDOW_HEIGHT = 184;
// The picture is wider than the window because it takes in the button box, which ends at x + 280.
// With x at 37 its right edge falls on 319, the last column of the full screen field; a larger x
// goes past it.
constexpr int16_t BOX_PICTURE_WIDTH = 282;

// A button left out of this pass holds NO_FIELD, so it must never match, even if the input has the
// same value.
bool Hit(int16_t input, int16_t field) { return field != NO_FIELD && input == field; }

// A unit taken out of the game is never the current unit: with no stack left to take its place
// there is none.
void Forget_Current_Unit_If_Gone(void)
{
    if (_unit < 0 || _unit >= _units) return;
    const int8_t owner_idx = _UNITS[_unit].owner_idx;
    // An owner outside 0..NUM_PLAYERS - 1 marks a record that is no longer in play.
    if (owner_idx < 0 || owner_idx >= NUM_PLAYERS) Set_Current_Unit(-1);
}

// After the block was given back (an item pop-up or a removal used it): the work memory and the
// portrait or figure again, and the list rebuilt.
void Reload_And_Rebuild(int16_t unit_idx)
{
    // Release and a new mark keep exactly one mark outstanding, which the Release_Block in
    // Run_Statistics_Window then takes back. Allocation comes before loading because the list
    // pointer is used again below.
    Release_Block(_screen_seg);
    Mark_Block(_screen_seg);
    Unit_View_Allocate();
    Unit_View_Load_Picture(unit_idx);
    uv_specials_list_count = 0;
    if (uv_view_type != uvk_Production) {
        USW_Build_Effect_List(unit_idx, uv_specials_list_array, &uv_specials_list_count);
    }
    // The rebuilt list may be shorter than before, so the old first row could lie past its end.
    uv_specials_list_index = Unit_View_Keep_First_Row(uv_specials_list_index, uv_specials_list_count);
    uv_multipage = UV_Is_Multipage(uv_hero, uv_specials_list_count);
}

void Run_Statistics_Window(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind,
                           int16_t unit_idx)
{
    Mark_Block(_screen_seg);
    Unit_View_Allocate();
    Unit_View_Load_Picture(unit_idx);
    Unit_Statistics_Popup(x, y, x1, y1, x2, y2, kind, unit_idx);
    Release_Block(_screen_seg);
}

}  // namespace

void Overland_Unit_Statistics_Window(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind,
                                     int16_t unit_idx)
{
    Cache_Graphics_Things();
    Allocate_First_Block(_screen_seg, 1);
    // uv_combat is separate from kind: it decides whether the expanding box is drawn, while kind
    // decides which buttons and clicks work.
    uv_combat = 0;
    Run_Statistics_Window(x, y, x1, y1, x2, y2, kind, unit_idx);
    Cache_Graphics_Overland();
}

void Combat_Unit_Statistics_Window(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind,
                                   int16_t unit_idx)
{
    Cache_Graphics_Things();
    uv_combat = 1;
    Run_Statistics_Window(x, y, x1, y1, x2, y2, kind, unit_idx);
    Cache_Graphics_Combat();
}

// Steps back one page at most, which is enough when a single row has gone. With 8 rows left, first
// 8 becomes 0; with 12 left, first 12 becomes 4; with 4 left, first 4 becomes -4 and is raised to
// 0.
int16_t Unit_View_Keep_First_Row(int16_t first, int16_t count)
{
    if (first >= count) first = (int16_t)(first - UV_ROWS_PER_PAGE);
    return first < 0 ? (int16_t)0 : first;
}

void Unit_View_Dismiss_Question(int16_t unit_idx, char *text, int size)
{
    if (text == nullptr || size <= 0) return;
    // Emptied before the checks, so a bad unit index still leaves a terminated string for the
    // caller to show.
    text[0] = '\0';
    if (_UNITS == nullptr || unit_idx < 0 || unit_idx >= UNIT_TABLE_CAPACITY) return;
    const Unit_Record &unit = _UNITS[unit_idx];
    if (unit.Hero_Slot != -1 && unit.Hero_Slot >= 0 && unit.Hero_Slot < NUM_HERO_SLOTS && _current_player_idx >= 0 &&
        _current_player_idx < NUM_PLAYERS) {
        const Hero_Slot_Record &slot = _players[_current_player_idx].Heroes[unit.Hero_Slot];
        // The precision limits the read to the size of the name array, so a name that fills it
        // needs no terminator.
        snprintf(text, (size_t)size, "Do you wish to dismiss \x02%.*s\x01?", (int)sizeof slot.name, slot.name);
    } else {
        const char *type_name = unit.type < NUM_UNIT_TYPES ? _unit_type_names[unit.type] : "";
        snprintf(text, (size_t)size, "Do you wish to disband the unit of \x02%s\x01?", type_name);
    }
}

void Unit_View_Dismiss_Unit(int16_t unit_idx)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    // Copied out first because unit is a reference into the table, and Dismiss_Unit may change
    // that record. The owner and square are then used to look for another stack there; a result of
    // 0 means none took over.
    const int16_t owner = unit.owner_idx, wx = unit.wx, wy = unit.wy, wp = unit.wp;
    Dismiss_Unit(unit_idx);
    if (Select_Unit_Stack(owner, &_map_x, &_map_y, wp, wx, wy) == 0) Forget_Current_Unit_If_Gone();
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
}

// Serves both as the auto function and as the loop's own redraw, so it reads everything from the
// uv_ variables.
void Unit_Statistics_Popup_Do_Draw(void)
{
    int16_t x = UV_x_start, y = UV_y_start;
    if (uv_combat == 0) Redraw_Expanding_Box_Lines();
    Thing_View_Draw__WIP(x, y, uv_view_type, uv_unit_idx, uv_specials_list_array, uv_specials_list_count,
                         UV_item_icon_pict_seg);
    // The offsets must stay equal to those given to Add_Button_Field in the loop, or the clickable
    // areas part from the pictures. Both buttons share one picture, so its frame is set before
    // each draw.
    if (uv_view_type != uvk_Combat && gfx_backgrnd_seg[BACKGRND_RED_BUTTON] != nullptr) {
        Set_Animation_Frame(gfx_backgrnd_seg[BACKGRND_RED_BUTTON], 0);
        FLIC_Draw((int16_t)(x + 222), (int16_t)(y + 162), gfx_backgrnd_seg[BACKGRND_RED_BUTTON]);
        Set_Animation_Frame(gfx_backgrnd_seg[BACKGRND_RED_BUTTON], 0);
        FLIC_Draw((int16_t)(x + 222), (int16_t)(y + 143), gfx_backgrnd_seg[BACKGRND_RED_BUTTON]);
    }
    if (uv_multipage == 1) {
        if (gfx_unitview_seg[3] != nullptr) FLIC_Draw((int16_t)(x + 204), (int16_t)(y + 105), gfx_unitview_seg[3]);
        if (gfx_unitview_seg[4] != nullptr) FLIC_Draw((int16_t)(x + 204), (int16_t)(y + 168), gfx_unitview_seg[4]);
    }
}

void Unit_Statistics_Popup(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind,
                           int16_t unit_idx)
{
    if (_UNITS == nullptr || unit_idx < 0 || unit_idx >= UNIT_TABLE_CAPACITY) return;
    UV_x_start = x;
    UV_y_start = y;
    uv_view_type = kind;
    uv_unit_idx = unit_idx;
    Clear_Fields();
    Assign_Auto_Function(Unit_Statistics_Popup_Do_Draw, 1);
    Deactivate_Help_List();
    Set_Unit_View_Help(kind);

    uv_specials_list_count = 0;
    if (kind == uvk_Overland || kind == uvk_Combat) {
        USW_Build_Effect_List(unit_idx, uv_specials_list_array, &uv_specials_list_count);
    }
    uv_specials_list_index = 0;
    // A Hero_Slot of -1 means an ordinary unit. This must be known before UV_Is_Multipage, since a
    // hero's first page has fewer rows.
    uv_hero = (int16_t)(_UNITS[unit_idx].Hero_Slot != -1 ? 1 : 0);
    uv_multipage = UV_Is_Multipage(uv_hero, uv_specials_list_count);

    if (gfx_unitview_seg[UNITVIEW_LARGE_BACKGROUND] != nullptr)
        Load_Palette_From_Animation(gfx_unitview_seg[UNITVIEW_LARGE_BACKGROUND]);
    Apply_Palette();
    Set_Palette_Changes(244, 255);
    Calculate_Remap_Colors();
    // The back page receives the screen before the window is drawn on it. Each redraw starts from
    // that copy, so the window never piles up on its own earlier image.
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    Set_Input_Delay(4);

    Set_Page_Off();
    // Set for this one draw only; left at 1 it would also apply to every later redraw.
    uv_fill_base = 1;
    Thing_View_Draw__WIP(x, y, kind, unit_idx, uv_specials_list_array, uv_specials_list_count, UV_item_icon_pict_seg);
    uv_fill_base = 0;
    if (uv_combat == 0) {
        Draw_Expanding_Box_Picture(x, y, (int16_t)(x + WINDOW_WIDTH), (int16_t)(y + WINDOW_HEIGHT), x, y,
                                   (int16_t)(x + BOX_PICTURE_WIDTH), (int16_t)(y + WINDOW_HEIGHT), x1, y1, x2, y2, 1);
    }
    UV_Set_Specials_Help_Fields(uv_specials_list_array, uv_specials_list_count, 0);
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Unit_Statistics_Popup: unit %d, kind %d, %d specials", unit_idx, kind,
            uv_specials_list_count);

    bool leave = false;
    // A headless run that nothing drives any more (a replay played to its end) closes the window.
    int unattended = 0;
    while (!leave) {
        Mark_Time();
        // Fields are rebuilt each pass because paging or a removal changes which rows are shown
        // and what flags they carry.
        Clear_Fields();
        UV_Add_Specials_Fields((int16_t)(x + 8), (int16_t)(y + 108), uv_specials_list_array, uv_specials_list_count,
                               uv_specials_list_index);
        Set_Font_Style(4, 0, 0, 0);
        Set_Alias_Color(203);
        unitview_ok_button = NO_FIELD;
        unitview_dismiss_button = NO_FIELD;
        unitview_button_box = NO_FIELD;
        if (kind != uvk_Combat) {
            unitview_ok_button = Add_Button_Field((int16_t)(x + 222), (int16_t)(y + 162), "Ok",
                                                  gfx_backgrnd_seg[BACKGRND_RED_BUTTON], "O", -1);
        }
        if (kind == uvk_Overland) {
            unitview_dismiss_button = Add_Button_Field((int16_t)(x + 222), (int16_t)(y + 143), "Dismiss",
                                                       gfx_backgrnd_seg[BACKGRND_RED_BUTTON], "D", -1);
        }
        // No branch below tests this field or the button box, so a click they take leaves the
        // window open. The full screen field, added after them, is the one that closes it.
        unitview_window = Add_Hidden_Field(x, y, (int16_t)(x + WINDOW_WIDTH), (int16_t)(y + WINDOW_HEIGHT), "", -1);
        if (kind != uvk_Combat) {
            unitview_button_box = Add_Hidden_Field((int16_t)(x + 213), (int16_t)(y + 133), (int16_t)(x + 280),
                                                   (int16_t)(y + 183), "", -1);
        }
        unitview_full_screen = Add_Hidden_Field(0, 0, 319, 199, "", -1);
        int16_t esc = Add_Hot_Key("\x1B");
        UV_Set_Specials_Help_Fields(uv_specials_list_array, uv_specials_list_count, 0);
        int16_t input = Get_Input();
        // Leaves through the same closing steps as a normal exit, without acting on the input.
        if (quit_game_flag || Unattended_Frame_Done(&unattended)) break;
        int16_t rows = 0;
        UV_Handle_Arrow_Buttons(input, &rows);
        bool redrawn = false;

        for (int16_t slot = 0; slot < UV_ITEM_SLOTS && input > 0; ++slot) {
            if (!Hit(input, uv_item_icon_fields[slot]) && !Hit(input, uv_item_desc_fields[slot])) continue;
            const Unit_Record &unit = _UNITS[unit_idx];
            // Both numbers index tables below, so a unit without a valid owner or hero slot ends
            // the search.
            if (unit.owner_idx < 0 || unit.owner_idx >= NUM_PLAYERS || unit.Hero_Slot < 0 ||
                unit.Hero_Slot >= NUM_HERO_SLOTS) {
                break;
            }
            int16_t item_idx = _players[unit.owner_idx].Heroes[unit.Hero_Slot].Items[slot];
            if (item_idx < 0) break;
            // Slots are 17 lines apart, so the pop-up gets y + 133, y + 150 or y + 167.
            Item_View_Popup(item_idx, (int16_t)(x + 16), (int16_t)(y + 133 + 17 * slot));
            // The pop-up has used the work memory, so the draw function is put back and the memory
            // refilled. Setting redrawn then skips the remaining actions and the redraw for this
            // pass.
            Assign_Auto_Function(Unit_Statistics_Popup_Do_Draw, 1);
            Set_Input_Delay(2);
            Reload_And_Rebuild(unit_idx);
            redrawn = true;
            break;
        }

        for (int16_t p = 0; p < UV_ROWS_PER_PAGE && !redrawn && input > 0 && kind != uvk_Combat; ++p) {
            if (!Hit(input, uv_special_icon_fields[p]) && !Hit(input, uv_special_desc_fields[p])) continue;
            int32_t flag = uv_specials_fields_ability_flags[p];
            // Rows with these values carry no enchantment flag to pass on, so a click on them does
            // nothing.
            if (flag == SPECIALS_FLAG_PLAIN || flag == SPECIALS_FLAG_ITEM_SLOT || flag == NO_FIELD) break;
            // On 1 the window closes without a reload, and the current unit is checked before the
            // next idle stack is sought. Any other result keeps the window, so the battle unit,
            // work memory, draw function and help are all set up again.
            if (UV_Remove_Unit_Enchantment(unit_idx, (uint32_t)flag, GUI_String_1) == 1) {
                leave = true;
                Forget_Current_Unit_If_Gone();
                WIZ_NextIdleStack(HUMAN_PLAYER_IDX, &_map_x, &_map_y, &_map_plane);
            } else {
                Load_Battle_Unit(unit_idx, global_battle_unit);
                Reload_And_Rebuild(unit_idx);
                Assign_Auto_Function(Unit_Statistics_Popup_Do_Draw, 1);
                Set_Unit_View_Help(kind);
                redrawn = true;
            }
            break;
        }

        // Only the overland kind adds this button; for the others it is NO_FIELD and Hit fails.
        if (!leave && !redrawn && Hit(input, unitview_dismiss_button)) {
            Unit_View_Dismiss_Question(unit_idx, GUI_String_1, UV_MESSAGE_SIZE);
            if (Confirmation_Box(GUI_String_1) == 1) {
                STU_LOG(SEV_INFO, LC_KEL_SCR, "Unit_Statistics_Popup: unit %d dismissed", unit_idx);
                Unit_View_Dismiss_Unit(unit_idx);
                leave = true;
            }
            // The question box may have replaced the draw function and help list, so both are set
            // again after either answer.
            Assign_Auto_Function(Unit_Statistics_Popup_Do_Draw, 1);
            Set_Unit_View_Help(kind);
        }

        if (!leave && (Hit(input, unitview_full_screen) || Hit(input, unitview_ok_button) || input == esc)) {
            leave = true;
        }
        if (!leave && !redrawn) {
            Copy_Back_To_Off();
            Unit_Statistics_Popup_Do_Draw();
            Toggle_Pages();
            Release_Time(1);
        }
    }
    _page_flip_effect = 3;
    Leave_Screen();
}
