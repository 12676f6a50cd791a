/*
 * Turns keyboard and mouse state into field numbers. Get_Input makes one platform pass and hands
 * over to one of three steps: a waiting key, a held button or a buffered click. The steps share
 * the field list p_fields, whose entries run from 1 to fields_count - 1, the pressed field in
 * down_mouse_button, and the edit buffer continuous_string, which belongs to
 * active_input_field_number. Fields are hit-tested at the pointer position plus pointer_offset, so
 * the offset has to be refreshed before a scan. Loops that follow a press stop both on its release
 * and when it is given up.
 */
#include "Input.h"

#include <cstring>

#include "Engine_Services.h"
#include "Fields.h"
#include "Help.h"
#include "Mouse.h"
#include "Palette.h"
#include "Release.h"
#include "Video.h"
#include "sdl2_PFL.h"

int16_t input_delay = 0;
int16_t wait_for_input_unattended_frames = 0;

bool Input_Unattended_Frame_Done(int16_t *frames)
{
    int16_t limit = wait_for_input_unattended_frames;
    if (limit <= 0) limit = Engine_Unattended_Frames();
    // The count moves only when a limit is set: with a limit of 3 and *frames at 0, the third call
    // returns true.
    return limit > 0 && ++*frames >= limit;
}
// Distance from the pointer's position to its hot spot, the same on both axes.
int16_t pointer_offset = 0;
int16_t mouse_cancel_disabled = 0;
// Field of the last hot-key match. The next search begins just after it, so fields that share a
// key take turns.
int16_t KD_prev_field_idx = 0;
// Field whose word is partly typed, 0 when there is none.
int16_t multi_hotkey_active_field = 0;

namespace {

constexpr int16_t KEY_CODE_PLUS = 43;
constexpr int16_t KEY_CODE_MINUS = 45;
constexpr int16_t DIRECTION_CODE_UP_RIGHT = 25;
constexpr int16_t DIRECTION_CODE_DOWN_RIGHT = 29;

int16_t Upper(int16_t key) { return (key >= 'a' && key <= 'z') ? (int16_t)(key - 32) : key; }

bool Field_Holds(const Field_Record &field, int32_t x, int32_t y)
{
    // The edges belong to the field: x1 10 and x2 20 cover 11 pixels.
    return x >= field.x1 && x <= field.x2 && y >= field.y1 && y <= field.y2;
}

// The half width is rounded down: x1 10 and x2 15 give 12.
int16_t Field_Center_X(const Field_Record &field) { return (int16_t)(field.x1 + (field.x2 - field.x1) / 2); }
int16_t Field_Center_Y(const Field_Record &field) { return (int16_t)(field.y1 + (field.y2 - field.y1) / 2); }

// Entry 0 does not count as a field, which leaves 0 free to mean "none"; the -1 used for "nothing
// pressed" fails here as well.
bool Valid_Field(int16_t index) { return p_fields != nullptr && index >= 1 && index < fields_count; }

void Redraw_Pointer_At(int16_t x, int16_t y)
{
    Save_Mouse_State();
    Check_Mouse_Shape(x, y);
    // The old pointer is lifted before the background at the new spot is saved. The other way
    // round, an overlapping old image would be saved as background.
    Restore_Mouse_On_Page();
    Save_Mouse_On_Page(x, y);
    Draw_Mouse_On_Page(x, y);
    Restore_Mouse_State();
}

// Moves the pointer so that its hot spot lies on the field's centre.
void Move_Pointer_To_Field(int16_t index)
{
    const Field_Record &field = p_fields[index];
    int16_t x = (int16_t)(Field_Center_X(field) - pointer_offset);
    int16_t y = (int16_t)(Field_Center_Y(field) - pointer_offset);
    Set_Pointer_Position(x, y);
    Redraw_Pointer_At(x, y);
}

void Screen_Capture_Without_Pointer(void)
{
    Save_Mouse_State();
    // The pointer is off the page during the capture and goes back on afterwards with a newly
    // saved background.
    Restore_Mouse_On_Page();
    Screen_Flic_Capture();
    Save_Mouse_On_Page(pointer_x, pointer_y);
    Draw_Mouse_On_Page(pointer_x, pointer_y);
    Restore_Mouse_State();
}

// ---- string fields ----

int16_t String_Field_Max(const Field_Record &field)
{
    // The field's buffer size, terminator included, capped at the size of the edit buffer. There
    // is no lower bound here, so callers must cope with 0 or less.
    int16_t max_length = field.param[5].value;
    if (max_length > (int16_t)sizeof(continuous_string)) max_length = (int16_t)sizeof(continuous_string);
    return max_length;
}

void Load_Edit_Buffer(int16_t index)
{
    const Field_Record &field = p_fields[index];
    // Clearing the whole buffer supplies the terminator, as strncpy adds none when the text fills
    // its limit. A maximum of 10 copies at most 9 characters.
    std::memset(continuous_string, 0, sizeof(continuous_string));
    int16_t max_length = String_Field_Max(field);
    if (field.param[0].text != nullptr && max_length > 1) {
        std::strncpy(continuous_string, field.param[0].text, (size_t)(max_length - 1));
    }
    Reset_String_Field_Cursor();
}

void Start_String_Editing(int16_t index)
{
    Load_Edit_Buffer(index);
    bool was_active = input_field_active != 0;
    input_field_active = 1;
    active_input_field_number = index;
    // Text input is started only when no edit was open; going from one string field straight to
    // another leaves it running.
    if (!was_active) Hw_Textinput_Start();
}

// The edit buffer, without the cursor, into the edited field's text.
void Commit_Edit_Buffer(void)
{
    if (!Valid_Field(active_input_field_number)) return;
    Field_Record &field = p_fields[active_input_field_number];
    int16_t max_length = String_Field_Max(field);
    // One byte longer than the edit buffer and zeroed, so strlen finds an end even when that
    // buffer is full.
    char text[sizeof(continuous_string) + 1] = {};
    std::memcpy(text, continuous_string, sizeof(continuous_string));
    if (max_length >= 0 && max_length < (int16_t)sizeof(text)) text[max_length] = '\0';
    size_t length = std::strlen(text);
    // The cursor is an underscore at the end: "AB_" is stored as "AB". Input_Character_Accepted
    // refuses the underscore, so typing cannot add one as text.
    if (length > 0 && text[length - 1] == '_') text[--length] = '\0';
    if (field.param[0].text == nullptr || max_length < 1) return;
    // The field's buffer holds max_length bytes: the text is cut to fit with its terminator.
    if ((int)length > max_length - 1) length = (size_t)(max_length - 1);
    std::memcpy(field.param[0].text, text, length);
    field.param[0].text[length] = '\0';
}

void Stop_String_Editing(void)
{
    // Must come first: the commit finds its target through active_input_field_number, which is
    // reset below.
    Commit_Edit_Buffer();
    input_field_active = 0;
    active_input_field_number = -1;
    Hw_Textinput_Stop();
}

// Editing reacts to a hit on field f (0 none) by a click.
void String_Editing_On_Click(int16_t f, bool buffered)
{
    // A click beside the fields leaves an open edit as it is.
    if (f == 0) return;
    if (p_fields[f].kind == ft_String) {
        // A buffered click on the field being edited stores its text. A held press passes through
        // here on every turn of its loop with buffered false, so on a string field it only ever
        // starts editing.
        if (buffered && input_field_active && active_input_field_number == f) {
            Commit_Edit_Buffer();
            active_input_field_number = -1;
        } else {
            Start_String_Editing(f);
        }
    } else if (input_field_active) {
        Stop_String_Editing();
    }
}

void Edit_String_With_Key(int16_t key)
{
    if (!input_field_active || !Valid_Field(active_input_field_number)) return;
    const Field_Record &field = p_fields[active_input_field_number];
    int16_t max_length = String_Field_Max(field);
    // The cursor is cut out before the length is measured; otherwise the new character would land
    // behind it and Backspace would remove the cursor instead of a letter.
    for (size_t i = 0; i < sizeof(continuous_string); ++i) {
        if (continuous_string[i] == '_') {
            continuous_string[i] = '\0';
            break;
        }
    }
    size_t length = strnlen(continuous_string, sizeof(continuous_string) - 1);
    if (key == KEY_BACKSPACE) {
        if (length > 0) continuous_string[length - 1] = '\0';
        Reset_String_Field_Cursor();
    } else if (Input_Character_Accepted(key)) {
        // One byte stays free for the terminator: with a maximum of 10 the ninth character still
        // fits and a tenth is dropped.
        if ((int)length < max_length - 1 && length + 1 < sizeof(continuous_string)) {
            continuous_string[length] = (char)key;
            continuous_string[length + 1] = '\0';
        }
        Reset_String_Field_Cursor();
    }
}

// ---- the three steps ----

int16_t Keyboard_Step(void)
{
    int16_t field = 0;
    int16_t moved = 0;
    int16_t key = Interpret_Keyboard_Input(&field, &moved);
    if (key == KEY_F11) F11_Key();
    if (key == KEY_F12) Screen_Capture_Without_Pointer();
    // Escape is tested before any field result, so it cancels even where a field has it as hot
    // key. With cancelling disabled it goes on like any other key.
    if (key == KEY_ESCAPE && mouse_cancel_disabled == 0) return -1;
    // Interpret_Keyboard_Input reports such a field only once its whole word is typed. It is
    // returned without being pushed.
    if (field != 0 && !moved && p_fields[field].kind == ft_Multi_Hot_Key) return field;
    // A field reached by a direction key has moved set and is kept out here, since the pointer
    // only went there and nothing was chosen.
    if (field != 0 && !moved && p_fields[field].hot_key == key) {
        const Field_Record &hit = p_fields[field];
        if (hit.kind == ft_Scroll_Bar) return 0;
        Push_Field_Down(field, Field_Center_X(hit), Field_Center_Y(hit));
        Quick_Call_Auto_Function();
        return field;
    }
    if (key == KEY_ENTER) {
        // Enter during an edit stores the text and answers with the edited field. If that number
        // is not a valid field, the answer is the same as a cancel.
        if (input_field_active) {
            int16_t edited = active_input_field_number;
            if (!Valid_Field(edited)) return -1;
            Commit_Edit_Buffer();
            Quick_Call_Auto_Function();
            return edited;
        }
        // Without an edit, Enter acts on the field under the pointer: a string field opens for
        // editing, a scroll bar is returned unpushed, and other kinds are pushed as by a click.
        int16_t under = Scan_Field();
        if (under == 0) return 0;
        int16_t kind = p_fields[under].kind;
        if (kind == ft_String) Start_String_Editing(under);
        if (kind != ft_Scroll_Bar && kind != ft_String) Push_Field_Down(under, pointer_x, pointer_y);
        Quick_Call_Auto_Function();
        return under;
    }
    // Away from a scroll bar both keys fall through to the edit below, where minus is an accepted
    // character and plus is not.
    if (key == KEY_CODE_PLUS || key == KEY_CODE_MINUS) {
        int16_t under = Scan_Field();
        if (under != 0 && p_fields[under].kind == ft_Scroll_Bar) {
            if (key == KEY_CODE_PLUS) {
                Increment_Scroll_Bar(under);
            } else {
                Decrement_Scroll_Bar(under);
            }
            return under;
        }
    }
    if (input_field_active && Valid_Field(active_input_field_number)) Edit_String_With_Key(key);
    // Direction keys end here too: the pointer has moved, but no field is reported as chosen.
    return 0;
}

// Decides what a right press means: 0 when help took it or the press was given up, -1 for a
// cancel, 1 when cancelling is disabled and the press should go on to the fields. A buffered click
// passes null because it has no press to wait out.
int16_t Help_Or_Cancel(const Mouse_Press *held)
{
    if (help_list_active && Check_Help_List() == 0) {
        Mouse_Clear_Buffers();
        return 0;
    }
    if (mouse_cancel_disabled == 0) {
        bool given_up = held != nullptr && Wait_For_Press_Release(*held, Quick_Call_Auto_Function);
        Mouse_Clear_Buffers();
        // A press given up cancels nothing: it was not the player's, or the program is ending.
        return given_up ? 0 : -1;
    }
    return 1;
}

// The pressed field drawn up again, the pointer lifted off the page around the redraw; a list item
// or a string field is never drawn pressed.
void Draw_Pressed_Field_Up(int16_t pressed)
{
    // Callers pass down_mouse_button unchecked; -1 for nothing pressed ends here.
    if (!Valid_Field(pressed)) return;
    int16_t kind = p_fields[pressed].kind;
    if (kind == ft_Scroll_Bar) Invoke_Auto_Function();
    if (kind == ft_List_Item || kind == ft_String) return;
    Save_Mouse_State();
    Restore_Mouse_On_Page();
    Draw_Field(pressed, 0);
    Save_Mouse_On_Page(pointer_x, pointer_y);
    Draw_Mouse_On_Page(pointer_x, pointer_y);
    Restore_Mouse_State();
}

// Follows the pointer while the button is down and answers with the field under it at the release.
// Each pass scans, pushes a newly entered field, then asks whether the press still holds. A right
// press gives the negative number, so field 4 returns -4.
int16_t Held_Button_Step(int16_t buttons)
{
    const Mouse_Press press = Mouse_Press_Begin();
    // An injected button added to a real one gives 3; it counts as a left press.
    if (buttons == 3) buttons = 1;
    if (buttons == 2) {
        int16_t answer = Help_Or_Cancel(&press);
        if (answer != 1) return answer;
    }
    int16_t held = 0;
    for (;;) {
        pointer_offset = Get_Pointer_Offset();
        int16_t f = Scan_Field();
        // Leaving the fields ends the step with 0 even if the button is still down. The next
        // Get_Input that finds it down treats it as a new press.
        if (f == 0) {
            Draw_Pressed_Field_Up(down_mouse_button);
            down_mouse_button = -1;
            Set_Buffer_2(pointer_x, pointer_y);
            held = 0;
            break;
        }
        int16_t kind = p_fields[f].kind;
        bool grid_pressed = Valid_Field(down_mouse_button) && p_fields[down_mouse_button].kind == ft_Grid;
        // Push only on entering a field. Input and string fields are left out because the first is
        // pushed after the release and the second opens for editing; going from one grid field to
        // another does not push again.
        if (f != down_mouse_button && kind != ft_Input && kind != ft_String && !(kind == ft_Grid && grid_pressed)) {
            if (Valid_Field(down_mouse_button) && p_fields[down_mouse_button].kind == ft_Scroll_Bar) {
                Invoke_Auto_Function();
            }
            Push_Field_Down(f, pointer_x, pointer_y);
        }
        String_Editing_On_Click(f, false);
        auto_input_variable = f;
        held = f;
        // Asked after the push, so even a press that is already over pushes its field once and
        // returns it.
        int16_t state = Mouse_Press_Held(press);
        if (state == MOUSE_PRESS_GIVEN_UP) {
            // Nothing is chosen: the field comes up as if the pointer had left it, and no click of
            // this press is left to be read.
            Draw_Pressed_Field_Up(down_mouse_button);
            down_mouse_button = -1;
            auto_input_variable = 0;
            Mouse_Clear_Buffers();
            return 0;
        }
        if (state == 0) break;
        Call_Auto_Function();
        // The auto function can change the field list, so the number is checked again before
        // another pass uses it.
        if (!Valid_Field(held)) break;
    }
    if (Valid_Field(held) && p_fields[held].kind == ft_Scroll_Bar) Invoke_Auto_Function();
    auto_input_variable = 0;
    if (held != 0) {
        // Drops the click that belongs to this press; left in the buffer, it could be reported a
        // second time by a later Get_Input.
        Mouse_Clear_Buffers();
        if (Valid_Field(held) && p_fields[held].kind == ft_Input) Push_Field_Down(held, pointer_x, pointer_y);
    }
    down_mouse_button = -1;
    return buttons == 2 ? (int16_t)-held : held;
}

// Handles a click that is no longer held, at the position stored with it, since the pointer may
// have moved on by now.
int16_t Buffered_Click_Step(void)
{
    int16_t button = Mouse_Buffer_Button();
    int16_t x = Mouse_Buffer_X();
    int16_t y = Mouse_Buffer_Y();
    if (button == 3) button = 1;
    if (button == 2) {
        int16_t answer = Help_Or_Cancel(nullptr);
        if (answer != 1) return answer;
    }
    Check_Mouse_Shape(x, y);
    pointer_offset = Get_Pointer_Offset();
    int16_t f = 0;
    for (int16_t i = 1; i < fields_count; ++i) {
        // The stored position is tested here directly, because Scan_Field looks only at the
        // current pointer. The first field that holds the point wins.
        if (Field_Holds(p_fields[i], x + pointer_offset, y + pointer_offset)) {
            f = i;
            break;
        }
    }
    // String fields open for editing below instead of being pushed, and input fields are pushed
    // after any open edit has been closed.
    if (f != 0 && p_fields[f].kind != ft_String && p_fields[f].kind != ft_Input) {
        auto_input_variable = f;
        Push_Field_Down(f, x, y);
        Quick_Call_Auto_Function();
    }
    String_Editing_On_Click(f, true);
    if (f != 0 && p_fields[f].kind == ft_Input) Push_Field_Down(f, x, y);
    if (f != 0) Mouse_Buffer2();
    return button == 2 ? (int16_t)-f : f;
}

// The candidate's distances from the pointer along and across a straight move.
void Straight_Distances(const Field_Record &field, int16_t dx, int16_t dy, int32_t px, int32_t py, int32_t *along,
                        int32_t *across)
{
    int32_t cx = Field_Center_X(field);
    int32_t cy = Field_Center_Y(field);
    // dx and dy are -1, 0 or 1, so along is positive for a field that lies ahead: going left from
    // 100 to a centre at 60 gives (60 - 100) * -1 = 40.
    if (dx != 0) {
        *along = (cx - px) * dx;
        *across = cy - py;
        // A wide or tall field may overlap the pointer's line while its centre is far off it. It
        // then counts as 6 across, just outside the strict band of 5 but mild in the looser pass:
        // 30 ahead and 40 across gives a spread of 20 instead of 133.
        if (py >= field.y1 && py <= field.y2 && (*across > 6 || *across < -6)) *across = 6;
    } else {
        *along = (cy - py) * dy;
        *across = cx - px;
        if (px >= field.x1 && px <= field.x2 && (*across > 6 || *across < -6)) *across = 6;
    }
}

bool Direction_Candidate(int16_t i, int16_t current)
{
    const Field_Record &field = p_fields[i];
    // The kind test is a range, so any kind numbered between ft_Button and ft_String becomes a
    // target of the direction keys. Fields with a hot key are not targets.
    if (i == current || field.kind < ft_Button || field.kind > ft_String || field.hot_key != 0) return false;
    return !(field.kind == ft_List_Item && !field.selectable);
}

}  // namespace

// ---- keyboard ----

int16_t Keyboard_Status(void) { return Platform_Keyboard_Buffer_Pending_Count() > 0 ? 1 : 0; }

int16_t Read_Key(void)
{
    Platform_Keyboard_Buffer &kb = platform_keyboard_buffer;
    // Equal indexes mean an empty ring; key_pressed is kept in step with that, here and after the
    // last entry is taken.
    if (kb.read_index == kb.write_index) {
        key_pressed = 0;
        return 0;
    }
    int32_t entry = kb.entries[kb.read_index];
    kb.read_index = (kb.read_index + 1) % KEYBOARD_BUFFER_SIZE;
    if (kb.read_index == kb.write_index) key_pressed = 0;
    // The low byte of an entry is the engine code and the next byte the character.
    int16_t code = (int16_t)(entry & 0xFF);
    int16_t character = (int16_t)((entry >> 8) & 0xFF);
    // Alt with A gives 65 + 95 = 160, in either case of the letter. Interpret_Keyboard_Input takes
    // the 95 off again to match the words of multi-key fields.
    if ((entry & KEY_MOD_ALT) != 0 && code >= 65 && code <= 122) return (int16_t)(Upper(code) + 95);
    return character != 0 ? character : code;
}

int16_t Input_Character_Accepted(int16_t key)
{
    // The ranges hold more than letters and digits: A to backslash takes in the opening bracket,
    // and full stop to colon takes in the slash.
    return (key >= 'A' && key <= '\\') || (key >= '.' && key <= ':') || key == ' ' || key == '-' ||
           (key >= 'a' && key <= 'z');
}

// Tries the word already begun, then the other fields, then the direction keys. A hot-key match
// also moves the pointer to its field. While a word is only partly typed, both the result and
// *field_out are 0.
int16_t Interpret_Keyboard_Input(int16_t *field_out, int16_t *moved)
{
    *field_out = 0;
    *moved = 0;
    int16_t read = Read_Key();
    int16_t key = Upper(read);
    int16_t found = 0;
    bool word_in_progress = false;
    // Word letters are typed with Alt and arrive 95 higher: Alt+Q is 176, and 176 - 95 = 81, the
    // code of Q.
    if (Valid_Field(multi_hotkey_active_field) && key - 95 == p_fields[multi_hotkey_active_field].hot_key) {
        found = multi_hotkey_active_field;
    } else {
        multi_hotkey_active_field = 0;
        if (KD_prev_field_idx >= fields_count || KD_prev_field_idx < 0) KD_prev_field_idx = 0;
        // Two passes make a ring that starts after the last match: with fields_count 6 and last
        // match 3, the first looks at 4 and 5, the second at 1, 2 and 3.
        for (int pass = 0; pass < 2 && found == 0; ++pass) {
            int16_t from = pass == 0 ? (int16_t)(KD_prev_field_idx + 1) : (int16_t)1;
            int16_t to = pass == 0 ? fields_count : (int16_t)(KD_prev_field_idx + 1);
            for (int16_t i = from; i < to && i < fields_count; ++i) {
                const Field_Record &field = p_fields[i];
                bool multi = field.kind == ft_Multi_Hot_Key;
                // A field without a hot key holds 0, so key 0 (nothing read) must not be allowed
                // to match.
                if ((!multi && field.hot_key == key && key != 0) || (multi && key - 95 == field.hot_key)) {
                    found = i;
                    break;
                }
            }
        }
        // A miss goes through fields_count to 0, which makes the next search start at field 1.
        KD_prev_field_idx = found != 0 ? found : fields_count;
        if (KD_prev_field_idx >= fields_count) KD_prev_field_idx = 0;
    }
    if (found != 0) {
        Field_Record &field = p_fields[found];
        pointer_offset = Get_Pointer_Offset();
        // A field placed beyond the screen can still be chosen by its key; only the pointer move
        // is left out.
        if (field.x1 < SCREEN_WIDTH && field.y1 < SCREEN_HEIGHT) Move_Pointer_To_Field(found);
        if (field.kind == ft_Multi_Hot_Key) {
            int16_t position = (int16_t)(field.param[1].value + 1);
            int16_t length = field.param[2].value;
            const char *word = field.param[0].word;
            // param[1] is the place reached in the word and hot_key the letter expected next. For
            // "CAT" with length 3, C sets the place to 1 and expects A, A sets it to 2 and expects
            // T, and T reaches 3, which completes the word and resets the field.
            if (position < length && word != nullptr) {
                field.param[1].value = position;
                field.hot_key = Upper((uint8_t)word[position]);
                multi_hotkey_active_field = found;
                return 0;
            }
            field.param[1].value = 0;
            field.hot_key = Field_Hot_Key_From_Text(word);
            multi_hotkey_active_field = 0;
        }
        *field_out = found;
    } else {
        switch (read) {
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_HOME:
        case KEY_END:
        case DIRECTION_CODE_UP_RIGHT:
        case DIRECTION_CODE_DOWN_RIGHT:
            *field_out = Process_Direction_Key(read);
            *moved = 1;
            break;
        default: break;
        }
    }
    // With no word under way, each multi-key field goes back to its first letter, so a wrong key
    // means starting the word again.
    if (multi_hotkey_active_field == 0) {
        for (int16_t i = 1; i < fields_count; ++i) {
            Field_Record &field = p_fields[i];
            if (field.kind != ft_Multi_Hot_Key) continue;
            field.param[1].value = 0;
            field.hot_key = Field_Hot_Key_From_Text(field.param[0].word);
        }
    }
    (void)word_in_progress;
    // A match returns the upper-case key, because Keyboard_Step compares it with hot_key. Without
    // a match the key goes back as read, so that editing keeps lower case.
    if (found != 0 && p_fields[found].kind != ft_Multi_Hot_Key && key == p_fields[found].hot_key) return key;
    if (found != 0 && p_fields[found].kind == ft_Multi_Hot_Key) return key;
    return read;
}

int16_t Process_Direction_Key(int16_t key)
{
    int16_t dx = 0;
    int16_t dy = 0;
    switch (key) {
    case KEY_LEFT: dx = -1; break;
    case KEY_RIGHT: dx = 1; break;
    case KEY_UP: dy = -1; break;
    case KEY_DOWN: dy = 1; break;
    case KEY_HOME:
        dx = -1;
        dy = -1;
        break;
    case DIRECTION_CODE_UP_RIGHT:
        dx = 1;
        dy = -1;
        break;
    case KEY_END:
        dx = -1;
        dy = 1;
        break;
    case DIRECTION_CODE_DOWN_RIGHT:
        dx = 1;
        dy = 1;
        break;
    default: return 0;
    }
    // While a list is on, straight up and down step through its items; sideways and diagonal moves
    // still use the search by position.
    if (list_field_on && dx == 0) return Move_Dialog_Highlight(dy > 0 ? 1 : 0);
    return Get_Next_Field_In_Direction(dx, dy);
}

// Picks the best field in the given direction and moves the pointer to it. If nothing qualifies,
// the pointer stays and the field under it is returned, 0 when there is none.
int16_t Get_Next_Field_In_Direction(int16_t dx, int16_t dy)
{
    if (p_fields == nullptr) return 0;
    pointer_offset = Get_Pointer_Offset();
    int32_t px = pointer_x + pointer_offset;
    int32_t py = pointer_y + pointer_offset;
    int16_t current = 0;
    for (int16_t i = 1; i < fields_count; ++i) {
        const Field_Record &field = p_fields[i];
        // Unlike a target, the current field may have a hot key.
        if (field.kind < ft_Button || field.kind > ft_String) continue;
        if (field.kind == ft_List_Item && !field.selectable) continue;
        if (Field_Holds(field, px, py)) {
            current = i;
            break;
        }
    }
    int16_t winner = 0;
    if (dx == 0 || dy == 0) {
        int32_t best = 0;
        for (int16_t i = 1; i < fields_count; ++i) {
            if (!Direction_Candidate(i, current)) continue;
            int32_t along = 0;
            int32_t across = 0;
            Straight_Distances(p_fields[i], dx, dy, px, py, &along, &across);
            // First choice on a straight move: centres at most 5 pixels off the pointer's line,
            // the nearest ahead winning. On a tie the lower field number stays.
            if (across >= -5 && across <= 5 && along > 0 && (winner == 0 || along < best)) {
                winner = i;
                best = along;
            }
        }
        if (winner == 0) {
            for (int16_t i = 1; i < fields_count; ++i) {
                if (!Direction_Candidate(i, current)) continue;
                int32_t along = 0;
                int32_t across = 0;
                Straight_Distances(p_fields[i], dx, dy, px, py, &along, &across);
                // Avoids a division by zero for a centre level with the pointer. Such a field
                // passes only with 0 across, since even 1 across gives a spread of 100.
                int32_t along1 = along == 0 ? 1 : along;
                int32_t magnitude = across < 0 ? -across : across;
                // Sideways distance in percent of the forward one: 30 ahead and 12 across gives 40
                // and passes, 15 across gives 50 and fails. Fields behind get 500 and drop out.
                int32_t spread = along < 0 ? 500 : magnitude * 100 / along1;
                if (spread > 43) continue;
                // The squared distance is enough, as it is only compared.
                int32_t metric = along1 * along1 + across * across;
                if (winner == 0 || metric < best) {
                    winner = i;
                    best = metric;
                }
            }
        }
    } else {
        int32_t best = 0;
        for (int16_t i = 1; i < fields_count; ++i) {
            if (!Direction_Candidate(i, current)) continue;
            // Multiplying by dx and dy makes both distances positive for a field in the quarter
            // the move points to.
            int32_t h = (Field_Center_X(p_fields[i]) - px) * dx;
            int32_t v = (Field_Center_Y(p_fields[i]) - py) * dy;
            if (h < 0 || v < 0) continue;
            int32_t smaller = h < v ? h : v;
            int32_t larger = h < v ? v : h;
            // The field must lie roughly on the diagonal: 60 and 30 give 50 and pass, 60 and 15
            // give 25 and fail. A distance of 0 skips the division and passes.
            int32_t ratio = (h == 0 || v == 0) ? 500 : smaller * 100 / larger;
            if (ratio <= 33) continue;
            int32_t metric = h * h + v * v;
            if (winner == 0 || metric < best) {
                winner = i;
                best = metric;
            }
        }
    }
    if (winner == 0) return current;
    int16_t cx = Field_Center_X(p_fields[winner]);
    int16_t cy = Field_Center_Y(p_fields[winner]);
    // The pointer is never sent to a centre outside the screen; the move is dropped instead.
    if (cx < 1 || cx > SCREEN_WIDTH - 1 || cy < 1 || cy > SCREEN_HEIGHT - 1) return current;
    Move_Pointer_To_Field(winner);
    return winner;
}

int16_t Move_Dialog_Highlight(int16_t direction)
{
    // The last field is not treated as an item: fields_count 7 makes items of fields 1 to 5.
    int16_t last_item = (int16_t)(fields_count - 2);
    if (p_fields == nullptr || last_item < 1) return 0;
    // Points to the dialog's selected index, which counts from 0 while fields count from 1; hence
    // the + 1 and - 1 below.
    int16_t *selected = p_fields[1].param[2].value_pointer;
    int16_t start = Scan_Input();
    // The start is the item under the pointer, else the selected one, else the first selectable
    // one. With none selectable there is nothing to move to.
    if (start < 1 || start > last_item) {
        start = 0;
        if (selected != nullptr && *selected >= 0) start = (int16_t)(*selected + 1);
        if (start < 1 || start > last_item) {
            start = 0;
            for (int16_t i = 1; i <= last_item; ++i) {
                if (p_fields[i].selectable) {
                    start = i;
                    break;
                }
            }
            if (start == 0) return 0;
        }
    }
    int16_t next = start;
    for (int16_t step = 1; step <= last_item; ++step) {
        // Wraps at both ends. With 5 items, down from 5 gives (4 + 1) % 5 + 1 = 1, and up from 1
        // gives (0 - 1 + 10) % 5 + 1 = 5. Adding twice the count keeps the left side of % from
        // going negative.
        int16_t candidate = direction == 1 ? (int16_t)((start - 1 + step) % last_item + 1)
                                           : (int16_t)((start - 1 - step + last_item * 2) % last_item + 1);
        if (p_fields[candidate].selectable) {
            next = candidate;
            break;
        }
    }
    pointer_offset = Get_Pointer_Offset();
    const Field_Record &field = p_fields[next];
    int16_t x = (int16_t)(Field_Center_X(field) - pointer_offset);
    int16_t y = (int16_t)(Field_Center_Y(field) - pointer_offset);
    if (x != pointer_x || y != pointer_y) {
        Move_Pointer_To_Field(next);
        if (selected != nullptr) *selected = (int16_t)(next - 1);
    }
    return next;
}

// ---- the loop ----

int16_t Get_Input(void)
{
    // Runs before the early returns, so events are handled even during a delay or with no fields.
    Platform_Event_Handler();
    // A delay of 3 makes three calls report nothing; the fourth reads input again.
    if (input_delay > 0) {
        --input_delay;
        return 0;
    }
    input_delay = 0;
    if (fields_count <= 1 || p_fields == nullptr) return 0;
    down_mouse_button = -1;
    auto_input_variable = 0;
    pointer_offset = Get_Pointer_Offset();
    int16_t result = 0;
    // One action a call: a waiting key leaves the mouse for a later one.
    if (Keyboard_Status()) {
        result = Keyboard_Step();
    } else {
        int16_t buttons = Platform_Get_Mouse_Button_State();
        if (buttons != 0) {
            result = Held_Button_Step(buttons);
        } else if (Mouse_Buffer2()) {
            result = Buffered_Click_Step();
        }
    }
    Set_Page_Off();
    return result;
}

int16_t Scan_Field(void)
{
    if (p_fields == nullptr) return 0;
    // The shape is settled first, because the offset is then taken for it. Where fields overlap,
    // the lowest number wins.
    Check_Mouse_Shape(pointer_x, pointer_y);
    pointer_offset = Get_Pointer_Offset();
    for (int16_t i = 1; i < fields_count; ++i) {
        if (Field_Holds(p_fields[i], pointer_x + pointer_offset, pointer_y + pointer_offset)) return i;
    }
    return 0;
}

int16_t Scan_Input(void)
{
    int16_t f = Scan_Field();
    if (f == 0) return 0;
    Field_Record &field = p_fields[f];
    // An item that cannot be selected counts as no field, though Scan_Field reports it.
    if (field.kind == ft_List_Item && !field.selectable) return 0;
    bool grid_pressed = Valid_Field(down_mouse_button) && p_fields[down_mouse_button].kind == ft_Grid;
    if (field.kind == ft_Grid && !grid_pressed) Grid_Field_Store_Cell(field, pointer_x, pointer_y);
    return f;
}

bool Wait_For_Press_Release(const Mouse_Press &press, void (*each_pass)(void))
{
    for (;;) {
        int16_t state = Mouse_Press_Held(press);
        if (state == MOUSE_PRESS_GIVEN_UP) return true;
        if (state == 0) return false;
        each_pass();
    }
}

void Reset_Wait_For_Input(void)
{
    Platform_Drop_Typed_Keys();
    key_pressed = 0;
    Wait_For_Press_Release(Mouse_Press_Begin(), Call_Auto_Function);
    // Cleared after the wait, so that the click of the press just waited out goes too.
    Mouse_Clear_Buffers();
}

namespace {
void Wait_One_Tick(void)
{
    Mark_Time();
    Release_Time(1);
}
}  // namespace

bool Wait_For_Button_Release(void) { return Wait_For_Press_Release(Mouse_Press_Begin(), Wait_One_Tick); }

int16_t Wait_For_Input(void)
{
    // Input from before the wait is dropped, so that an old key or click cannot answer it.
    Reset_Wait_For_Input();
    int16_t kept = fields_count;
    // A count of 1 means no fields, which hides the list from scans during the wait. The real
    // count is put back after the loop, so leave the loop with break and not with return.
    fields_count = 1;
    int16_t frames = 0;
    for (;;) {
        Call_Auto_Function();
        if (Input_Unattended_Frame_Done(&frames)) break;
        if (Mouse_Button() != 0 || Mouse_Buffer() != 0) {
            // The press is taken once it is seen, so that a click of the player's that stopped a
            // window playback answers. One given up at a playback's stop answers nothing: the wait
            // goes on for the player, with no click of the playback's left behind.
            bool given_up = Wait_For_Press_Release(Mouse_Press_Begin(), Call_Auto_Function);
            if (!given_up || Platform_Quit_Requested()) break;
            Mouse_Clear_Buffers();
            continue;
        }
        if (Keyboard_Status()) {
            int16_t key = Read_Key();
            // These two keys do their work without ending the wait.
            if (key == KEY_F11) {
                F11_Key();
                continue;
            }
            if (key == KEY_F12) {
                Screen_Capture_Without_Pointer();
                continue;
            }
            break;
        }
        if (Platform_Quit_Requested()) break;
    }
    fields_count = kept;
    // The click that answered must not reach the caller's next poll. The return value is the same
    // whatever ended the wait.
    Mouse_Clear_Buffers();
    return -1;
}

void Set_Input_Delay(int16_t n)
{
    input_delay = n;
    // Clicks made before the delay would otherwise act once it has run out.
    Mouse_Clear_Buffers();
}

void Toggle_Pages(void)
{
    Save_Mouse_State();
    // The fields are drawn before the background under the pointer is saved, so that lifting the
    // pointer later does not erase them.
    Draw_Fields();
    Check_Mouse_Shape(pointer_x, pointer_y);
    Save_Mouse_Off_Page(pointer_x, pointer_y);
    Draw_Mouse_Off_Page(pointer_x, pointer_y);
    Page_Flip();
    Restore_Mouse_Off_Page();
    Copy_Mouse_Off_To_Mouse_Back();
    Restore_Mouse_State();
}

// The same sequence as Toggle_Pages, for a page whose fields need no redraw.
void Toggle_Pages_No_Draw_Fields(void)
{
    Save_Mouse_State();
    Check_Mouse_Shape(pointer_x, pointer_y);
    Save_Mouse_Off_Page(pointer_x, pointer_y);
    Draw_Mouse_Off_Page(pointer_x, pointer_y);
    Page_Flip();
    Restore_Mouse_Off_Page();
    Copy_Mouse_Off_To_Mouse_Back();
    Restore_Mouse_State();
}

void Init_Mouse_Keyboard(int16_t input_type)
{
    Fields_Allocate();
    Set_Mouse_List(1, mouse_list_init);
    Init_Mouse_Driver();
    mouse_driver_installed = 1;
    // Saves the background at the start position, so that the first lifting of the pointer has
    // something to put back.
    Save_Mouse_On_Page_(init_pointer_x, init_pointer_y);
    input_delay = 0;
    down_mouse_button = -1;
    mouse_cancel_disabled = 0;
    Clear_Fields();
}

void Enable_Cancel(void) { mouse_cancel_disabled = 1; }

void Center_Emulated_Pointer_On_Field(int16_t field) {}

void Input_Reset_State(void)
{
    // wait_for_input_unattended_frames is not touched, so a limit set for the run outlasts the
    // reset.
    input_delay = 0;
    pointer_offset = 0;
    mouse_cancel_disabled = 0;
    KD_prev_field_idx = 0;
    multi_hotkey_active_field = 0;
    Platform_Drop_Typed_Keys();
    key_pressed = 0;
}
