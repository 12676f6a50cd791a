/*
 * Keeps the list of input fields on screen, draws them, tracks which one is held down, and runs
 * the pick list and the per-frame callback. Each adder fills the next record of one shared array
 * and returns its index, or 0 when the list is full. What a param slot means depends on the
 * field's kind, so an adder and the routines that draw or press that kind must agree on the slots.
 * Texts, pictures and result variables are held by pointer and must outlive the field. A screen
 * therefore clears the list, adds its fields and then runs its input loop.
 */
#include "Fields.h"

#include <cstdint>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "Input_Box.h"
#include "Mouse.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_Log.h"
#include "Video.h"
#include "sdl2_PFL.h"

Field_Record *p_fields = nullptr;
// The next free index rather than the number of fields: it starts at 1, which leaves 0 to mean no
// field, so loops run from 1 to below it.
int16_t fields_count = 1;
// Index of the field drawn as pressed, or -1 for none.
int16_t down_mouse_button = -1;
int16_t auto_input_variable = 0;
// How far a button's label moves while pressed: by default one pixel right and one up.
int16_t down_x = 1;
int16_t down_y = -1;
int16_t auto_function_delay = 2;
int16_t list_field_on = 0;
int16_t input_field_active = 0;
int16_t active_input_field_number = -1;
// The one edit buffer, shared by all string fields; only the field in active_input_field_number
// shows it. It holds 29 characters and the end mark.
char continuous_string[30] = {};
int16_t default_help_entry = -1;

namespace {

constexpr int CONTINUOUS_STRING_SIZE = (int)sizeof(continuous_string);

Auto_Function m_auto_function = nullptr;
// There is one slot, so a save must be restored before the next save is made; a second save
// replaces the first.
Auto_Function m_saved_auto_function = nullptr;
int16_t m_auto_function_active = 0;
int16_t m_saved_auto_function_active = 0;
int16_t m_string_cursor_stage = 0;
// The list title's own selection variable, so that drawing or pressing the title does not touch
// the caller's.
int16_t m_list_private_zero = 0;

// A delay outside 1 to 9 becomes 2, so both 0 and 12 give 2.
int16_t Adjusted_Delay(int16_t delay) { return (delay >= 1 && delay <= 9) ? delay : 2; }

// The next record, or nullptr with an ERROR when the list is full.
Field_Record *New_Field(const char *adder)
{
    Fields_Allocate();
    if (fields_count < 1) fields_count = 1;
    // Index 0 is not handed out, so the list takes FIELDS_MAX - 1 fields at most.
    if (fields_count >= FIELDS_MAX) {
        STU_LOG(SEV_ERROR, LC_INPUT, "%s: the field list is full (%d fields); field refused", adder, FIELDS_MAX);
        return nullptr;
    }
    Field_Record *field = &p_fields[fields_count];
    // A record may still hold a field dropped by Clear_Fields_Above. Zeroing it lets the adders
    // set only what their kind uses, with the rest reading as 0 or null.
    std::memset(field, 0, sizeof(*field));
    return field;
}

// The field becomes part of the list only here; until then New_Field would hand out the same
// record again.
int16_t Commit_Field(void) { return fields_count++; }

// The last pixel of `count` cells of `size` from `start`, computed wide and held to the record's
// 16-bit corner.
int16_t Grid_Far_Edge(int16_t start, int16_t size, int16_t count)
{
    // The corner is the last pixel inside the grid: five cells of 20 from 10 end at 109.
    int32_t edge = (int32_t)start + (int32_t)size * count - 1;
    if (edge > INT16_MAX) return INT16_MAX;
    if (edge < INT16_MIN) return INT16_MIN;
    return (int16_t)edge;
}

// The cell `distance` pixels into cells of `size`, held to 0..count - 1 (size, count > 0).
int16_t Grid_Cell_Index(int32_t distance, int16_t size, int16_t count)
{
    // Five cells of 20 give cell 2 for distance 45, and cell 4 for distance 130, which lies past
    // the last cell.
    int32_t index = distance < 0 ? 0 : distance / size;
    return (int16_t)(index < count ? index : count - 1);
}

int16_t Text_Max(int16_t max_length)
{
    if (max_length > CONTINUOUS_STRING_SIZE) return CONTINUOUS_STRING_SIZE;
    return max_length < 0 ? 0 : max_length;
}

// The cursor character lives in the edit buffer while it shows.
void Cut_At_Cursor(int16_t max_length)
{
    int16_t limit = Text_Max(max_length);
    for (int i = 0; i < limit && i < CONTINUOUS_STRING_SIZE; ++i) {
        if (continuous_string[i] == '\0') return;
        if (continuous_string[i] == '_') {
            continuous_string[i] = '\0';
            return;
        }
    }
}

// Runs through four stages, one per call: stage 2 appends the cursor and stage 0 takes it off, so
// it shows for two draws and is hidden for two.
void Blink_String_Cursor(int16_t max_length)
{
    if (m_string_cursor_stage == 2) {
        size_t length = strnlen(continuous_string, CONTINUOUS_STRING_SIZE - 1);
        // Leaves room for both the cursor and the end mark: with max_length 10 the cursor is added
        // to texts of up to 8 characters.
        if ((int)length < max_length - 1 && (int)length + 1 < CONTINUOUS_STRING_SIZE) {
            continuous_string[length] = '_';
            continuous_string[length + 1] = '\0';
        }
    } else if (m_string_cursor_stage == 0) {
        Cut_At_Cursor(max_length);
    }
    m_string_cursor_stage = (int16_t)((m_string_cursor_stage + 1) % 4);
}

void Set_Field_Font(const Field_Record &field, int16_t normal)
{
    Set_Font_Style(field.font_style, normal, field.highlight_color, 0);
}

void Draw_List_Item(const Field_Record &field)
{
    Set_Font_Style(field.font_style, field.normal_color, field.highlight_color, 0);
    const int16_t *selected = field.param[2].value_pointer;
    int16_t item_index = field.param[1].value;
    // The chosen line gets a bar laid down before its text. The test comes before the one for
    // selectable, so a chosen line keeps its normal colours even when it cannot be chosen; other
    // such lines are printed wholly in the highlight colour.
    if (selected != nullptr && *selected == item_index) {
        int16_t spacing = (int16_t)(Get_Font_Vertical_Spacing() / 2);
        if (spacing < 1) spacing = 1;
        Gradient_Fill((int16_t)(field.x1 - 1), (int16_t)(field.y1 + spacing + 1), field.x2,
                      (int16_t)(field.y1 + Get_Font_Height() + 1), field.list_fill_kind, field.param[3].value);
    } else if (!field.selectable) {
        Set_Font_Style(field.font_style, field.highlight_color, field.highlight_color, 0);
    }
    if (field.param[0].word != nullptr) Print(field.x1, field.y1, field.param[0].word);
}

void Draw_String_Field(int16_t index, const Field_Record &field)
{
    int16_t shadow = field.param[6].value;
    if (shadow == -1) {
        Set_Font_Style_Shadow_Down(field.font_style, field.normal_color, field.highlight_color, 0);
    } else if (shadow == 1) {
        Set_Font_Style_Shadow_Up(field.font_style, field.normal_color, field.highlight_color, 0);
    } else {
        Set_Font_Style(field.font_style, field.normal_color, field.highlight_color, 0);
    }
    // Colour 0 means no fill, so whatever is behind the field stays.
    if (field.param[2].value != 0) Fill(field.x1, field.y1, field.x2, field.y2, field.param[2].value);
    // The active field shows the edit buffer with its cursor, the others their own text. The
    // background picture is drawn for the active field alone, and the text starts 10 pixels in
    // either way.
    if (index == active_input_field_number) {
        Set_Highlight_Colors_On();
        Blink_String_Cursor(field.param[5].value);
        if (field.param[1].picture != nullptr) FLIC_Draw(field.x1, field.y1, field.param[1].picture);
        Print((int16_t)(field.x1 + 10), field.y1, continuous_string);
        Set_Normal_Colors_On();
    } else if (field.param[0].text != nullptr) {
        Print((int16_t)(field.x1 + 10), field.y1, field.param[0].text);
    }
}

void Draw_Button(const Field_Record &field, int16_t pressed)
{
    uint8_t *picture = field.param[5].picture;
    if (picture != nullptr) {
        // param[3] is the picture's full-store flag. With it, frame 1 can be drawn by itself;
        // without it, the first frame is drawn before the pressed one goes over it.
        if (pressed && field.param[3].value != 0) {
            Set_Animation_Frame(picture, 1);
        } else if (pressed) {
            Reset_Animation_Frame(picture);
            FLIC_Draw(field.x1, field.y1, picture);
        } else {
            Reset_Animation_Frame(picture);
        }
        FLIC_Draw(field.x1, field.y1, picture);
    }
    Set_Field_Font(field, field.normal_color);
    const char *label = field.param[0].word;
    if (label == nullptr || label[0] == '\0') return;
    int16_t x = (int16_t)(field.x1 + (field.x2 - field.x1) / 2);
    // Centres the label by its font height: a button from y 10 to 29 with a font 9 high puts it at
    // 15.
    int16_t y = (int16_t)(field.y1 + (field.y2 - field.y1) / 2 - (Get_Font_Height() - 1) / 2);
    if (pressed) {
        // Only the label moves by the offsets; the picture stays in its place.
        x = (int16_t)(x + down_x);
        y = (int16_t)(y + down_y);
    }
    Print_Centered(x, y, label);
}

int32_t Bar_Range(const Field_Record &field) { return (int32_t)field.param[4].value - field.param[3].value; }

void Store_Bar_Value(Field_Record &field, int32_t value)
{
    int32_t minimum = field.param[0].value;
    int32_t maximum = field.param[1].value;
    // The minimum is applied last, so it wins when the two limits are the wrong way round.
    if (value > maximum) value = maximum;
    if (value < minimum) value = minimum;
    if (field.param[6].value_pointer != nullptr) *field.param[6].value_pointer = (int16_t)value;
}

}  // namespace

void Fields_Allocate(void)
{
    if (p_fields != nullptr) return;
    // Rounds the array's size up to whole 16-byte paragraphs.
    constexpr uint16_t paragraphs = (uint16_t)((FIELDS_MAX * sizeof(Field_Record) + 15) / 16);
    SAMB_ptr block = Allocate_Space(paragraphs);
    // Paragraph 0 is the block's header; the records begin right after it.
    p_fields = reinterpret_cast<Field_Record *>(SAMB_Paragraph(block, 1));
    std::memset(p_fields, 0, FIELDS_MAX * sizeof(Field_Record));
    fields_count = 1;
}

void Clear_Fields(void)
{
    Fields_Allocate();
    // Wipes only the part in use, and holds the count within the array so that the memset cannot
    // run past its end.
    int16_t in_use = fields_count < 1 ? 1 : (fields_count > FIELDS_MAX ? (int16_t)FIELDS_MAX : fields_count);
    std::memset(p_fields, 0, (size_t)in_use * sizeof(Field_Record));
    fields_count = 1;
    down_mouse_button = -1;
    auto_input_variable = 0;
    input_field_active = 0;
    active_input_field_number = -1;
    // The field that was taking typed text is gone, so text input from the platform ends with it.
    Hw_Textinput_Stop();
}

int16_t Clear_Fields_Above(int16_t n)
{
    if (n < 0) n = 0;
    if (n > FIELDS_MAX - 1) n = FIELDS_MAX - 1;
    // n is the last field kept: 5 keeps fields 1 to 5 and the next one added becomes 6, while 0
    // drops them all. Unlike Clear_Fields, this leaves the active text field's state alone.
    fields_count = (int16_t)(n + 1);
    down_mouse_button = -1;
    return fields_count;
}

int16_t Auto_Input(void) { return auto_input_variable; }

void Set_Button_Down_Offsets(int16_t dx, int16_t dy)
{
    down_x = dx;
    down_y = dy;
}

int16_t Field_Hot_Key_From_Text(const char *hot_key)
{
    if (hot_key == nullptr || hot_key[0] == '\0') return 0;
    int16_t key = (uint8_t)hot_key[0];
    // Letters are folded to upper case, so "a" and "A" name the same key; an empty or null text
    // gives 0, no key.
    if (key >= 'a' && key <= 'z') key = (int16_t)(key - 32);
    return key;
}

int16_t Add_Button_Field(int16_t x, int16_t y, const char *label, uint8_t *picture, const char *hot_key, int16_t help)
{
    Field_Record *field = New_Field("Add_Button_Field");
    if (field == nullptr) return 0;
    int16_t width = picture != nullptr ? (int16_t)FLIC_Get_Width(picture) : 0;
    int16_t height = picture != nullptr ? (int16_t)FLIC_Get_Height(picture) : 0;
    field->x1 = x;
    field->y1 = y;
    // The corners are inclusive, so a picture 40 wide at x 10 ends at 49. Without a picture the
    // far corner falls before the near one and the area is empty.
    field->x2 = (int16_t)(x + width - 1);
    field->y2 = (int16_t)(y + height - 1);
    field->kind = ft_Button;
    field->help = help;
    // The font in force now is recorded and used for every later draw, so the caller must set
    // style and colours before adding the field.
    field->font_style = Get_Current_Font_Style();
    field->normal_color = Get_Current_Normal_Color();
    field->param[0].word = label;
    field->param[3].value = picture != nullptr ? Get_Full_Store_Flag(picture) : 0;
    field->param[5].picture = picture;
    field->hot_key = Field_Hot_Key_From_Text(hot_key);
    return Commit_Field();
}

int16_t Add_Input_Field(int16_t x, int16_t y, int16_t width, char *text, int16_t max_length, int16_t fill_color,
                        int16_t right_align, int16_t cursor_style, const uint8_t *cursor_colors, const char *hot_key,
                        int16_t help)
{
    Field_Record *field = New_Field("Add_Input_Field");
    if (field == nullptr) return 0;
    field->x1 = x;
    field->y1 = y;
    field->x2 = (int16_t)(x + width);
    // The height follows the current font, another reason to set the font before this call.
    field->y2 = (int16_t)(y + Get_Font_Height());
    field->kind = ft_Input;
    field->help = help;
    field->font_style = Get_Current_Font_Style();
    field->normal_color = Get_Current_Normal_Color();
    field->highlight_color = Get_Current_Highlight_Color();
    field->param[0].text = text;
    field->param[2].value = fill_color;
    field->param[3].value = right_align;
    field->param[4].value = cursor_style;
    field->param[5].value = max_length;
    field->param[6].colors = cursor_colors;
    field->hot_key = Field_Hot_Key_From_Text(hot_key);
    return Commit_Field();
}

int16_t Add_Continuous_String_Input_Field(int16_t x, int16_t y, int16_t width, char *text, int16_t max_length,
                                          int16_t fill_color, uint8_t *background, int16_t help, int16_t shadow_mode)
{
    Field_Record *field = New_Field("Add_Continuous_String_Input_Field");
    if (field == nullptr) return 0;
    field->x1 = x;
    field->y1 = y;
    field->x2 = (int16_t)(x + width);
    field->y2 = (int16_t)(y + Get_Font_Height());
    field->kind = ft_String;
    field->help = help;
    field->font_style = Get_Current_Font_Style();
    field->normal_color = Get_Current_Normal_Color();
    field->highlight_color = Get_Current_Highlight_Color();
    field->param[0].text = text;
    field->param[1].picture = background;
    field->param[2].value = fill_color;
    field->param[5].value = max_length;
    field->param[6].value = shadow_mode;
    return Commit_Field();
}

// Draw_Fields paints nothing for this kind; the picture only gives the field its size, and the
// screen has to draw it.
int16_t Add_Picture_Field(int16_t x, int16_t y, uint8_t *picture, const char *hot_key, int16_t help)
{
    Field_Record *field = New_Field("Add_Picture_Field");
    if (field == nullptr) return 0;
    field->x1 = x;
    field->y1 = y;
    field->x2 = (int16_t)(x + (picture != nullptr ? FLIC_Get_Width(picture) : 0));
    field->y2 = (int16_t)(y + (picture != nullptr ? FLIC_Get_Height(picture) : 0));
    field->kind = ft_Picture;
    field->help = help;
    field->param[5].picture = picture;
    field->hot_key = Field_Hot_Key_From_Text(hot_key);
    return Commit_Field();
}

int16_t Add_Hidden_Field(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char *hot_key, int16_t help)
{
    Field_Record *field = New_Field("Add_Hidden_Field");
    if (field == nullptr) return 0;
    field->x1 = x1;
    field->y1 = y1;
    field->x2 = x2;
    field->y2 = y2;
    field->kind = ft_Hidden;
    field->help = help;
    field->hot_key = Field_Hot_Key_From_Text(hot_key);
    return Commit_Field();
}

int16_t Add_Hot_Key(const char *hot_key)
{
    // All corners lie off the screen, so the field answers to its key and not to the pointer.
    return Add_Hidden_Field(OFF_SCREEN_FIELD, OFF_SCREEN_FIELD, OFF_SCREEN_FIELD, OFF_SCREEN_FIELD, hot_key, -1);
}

int16_t Add_Multi_Hot_Key_Field(const char *word)
{
    Field_Record *field = New_Field("Add_Multi_Hot_Key_Field");
    if (field == nullptr) return 0;
    field->x1 = field->y1 = field->x2 = field->y2 = OFF_SCREEN_FIELD;
    field->kind = ft_Multi_Hot_Key;
    field->help = -1;
    field->param[0].word = word;
    field->param[1].value = 0;
    // Counts at most 30 characters, and none for a null word. The first letter doubles as the
    // field's hot key.
    field->param[2].value = word != nullptr ? (int16_t)strnlen(word, 30) : 0;
    field->hot_key = Field_Hot_Key_From_Text(word);
    return Commit_Field();
}

int16_t Add_Grid_Field(int16_t x, int16_t y, int16_t cell_width, int16_t cell_height, int16_t columns, int16_t rows,
                       int16_t *column_result, int16_t *row_result, int16_t help)
{
    Field_Record *field = New_Field("Add_Grid_Field");
    if (field == nullptr) return 0;
    field->x1 = x;
    field->y1 = y;
    field->x2 = Grid_Far_Edge(x, cell_width, columns);
    field->y2 = Grid_Far_Edge(y, cell_height, rows);
    field->kind = ft_Grid;
    field->help = help;
    field->param[1].value = cell_width;
    field->param[2].value = cell_height;
    field->param[3].value_pointer = column_result;
    field->param[4].value_pointer = row_result;
    // The counts are stored besides the corner so that Grid_Field_Store_Cell can hold a point on
    // or past the edge to the last cell.
    field->param[5].value = columns;
    field->param[6].value = rows;
    return Commit_Field();
}

void Grid_Field_Store_Cell(const Field_Record &field, int32_t x, int32_t y)
{
    if (field.kind != ft_Grid) return;
    int16_t cell_width = field.param[1].value;
    int16_t cell_height = field.param[2].value;
    int16_t columns = field.param[5].value;
    int16_t rows = field.param[6].value;
    // Each axis is handled on its own and skipped when it has no size, count or result variable,
    // which also rules out a division by zero. With x1 10 and cells 20 wide, x 55 stores column 2.
    if (cell_width > 0 && columns > 0 && field.param[3].value_pointer != nullptr) {
        *field.param[3].value_pointer = Grid_Cell_Index(x - field.x1, cell_width, columns);
    }
    if (cell_height > 0 && rows > 0 && field.param[4].value_pointer != nullptr) {
        *field.param[4].value_pointer = Grid_Cell_Index(y - field.y1, cell_height, rows);
    }
}

int16_t Add_Scroll_Field_Far(int16_t x, int16_t y, int16_t bar_start, int16_t bar_end, int16_t minimum, int16_t maximum,
                             int16_t width, int16_t height, int16_t *value, const char *hot_key, int16_t help)
{
    Field_Record *field = New_Field("Add_Scroll_Field");
    if (field == nullptr) return 0;
    field->x1 = x;
    field->y1 = y;
    field->x2 = (int16_t)(x + width);
    field->y2 = (int16_t)(y + height);
    field->kind = ft_Scroll_Bar;
    field->help = help;
    field->param[0].value = minimum;
    field->param[1].value = maximum;
    // bar_start and bar_end are the values at the two ends of the bar, while minimum and maximum
    // limit what may be stored; a bar scaled 0 to 100 can thus be held to 20 to 80.
    field->param[3].value = bar_start;
    field->param[4].value = bar_end;
    // A bar at least as high as it is wide counts as vertical, so a square one does too.
    field->param[5].value = height >= width ? 1 : 0;
    field->param[6].value_pointer = value;
    field->hot_key = Field_Hot_Key_From_Text(hot_key);
    return Commit_Field();
}

int16_t Add_Scroll_Field(int16_t x, int16_t y, int16_t bar_start, int16_t bar_end, int16_t minimum, int16_t maximum,
                         int16_t width, int16_t height, int16_t *value, const char *hot_key, int16_t help)
{
    return Add_Scroll_Field_Far(x, y, bar_start, bar_end, minimum, maximum, width, height, value, hot_key, help);
}

int16_t Add_List_Item_Field(int16_t x, int16_t y, int16_t width, const char *text, int16_t selectable,
                            int16_t *selected, int16_t item_index, int16_t fill_kind, int16_t remap_table,
                            int16_t gradient1, int16_t gradient2, int16_t gradient3, const char *hot_key, int16_t help)
{
    Field_Record *field = New_Field("Add_List_Item_Field");
    if (field == nullptr) return 0;
    field->x1 = x;
    // The field reaches one pixel above the given y, and Draw_List_Item prints at this raised
    // corner.
    field->y1 = (int16_t)(y - 1);
    field->x2 = (int16_t)(x + width);
    field->y2 = (int16_t)(y + Get_Font_Height() + 1);
    field->kind = ft_List_Item;
    field->help = help;
    field->font_style = Get_Current_Font_Style();
    field->normal_color = Get_Current_Normal_Color();
    field->highlight_color = Get_Current_Highlight_Color();
    field->list_fill_kind = fill_kind;
    field->selectable = selectable;
    field->param[0].word = text;
    field->param[1].value = item_index;
    field->param[2].value_pointer = selected;
    field->param[3].value = remap_table;
    field->param[4].value = gradient1;
    field->param[5].value = gradient2;
    field->param[6].value = gradient3;
    field->hot_key = Field_Hot_Key_From_Text(hot_key);
    return Commit_Field();
}

void Draw_Field(int16_t index, int16_t pressed)
{
    if (p_fields == nullptr || index < 1 || index >= fields_count) return;
    Field_Record &field = p_fields[index];
    // Pressing does more than draw: it opens the input box, moves a bar to the pointer, chooses a
    // list item or stores a grid cell. Hidden, picture and hot-key fields have nothing to do here.
    switch (field.kind) {
    case ft_Button: Draw_Button(field, pressed); break;
    case ft_Input:
        if (pressed) Input_Box_Popup(index);
        break;
    case ft_Scroll_Bar:
        if (pressed) Find_Bar_Position(index);
        break;
    case ft_List_Item:
        if (field.param[2].value_pointer != nullptr) {
            // Releasing an item writes 0 to the selection it shares with the other items, so the
            // release of the old item must come before the press of the new one, as in
            // Push_Field_Down.
            if (!pressed) {
                *field.param[2].value_pointer = 0;
            } else if (field.selectable) {
                *field.param[2].value_pointer = field.param[1].value;
            }
        }
        Draw_List_Item(field);
        break;
    case ft_Grid:
        if (pressed) {
            int32_t offset = Get_Pointer_Offset();
            Grid_Field_Store_Cell(field, Pointer_X() + offset, Pointer_Y() + offset);
        }
        break;
    default: break;
    }
}

void Draw_Fields(void)
{
    if (p_fields == nullptr) return;
    // The fields are drawn with the clipping window reset, so the caller's window is kept here and
    // put back at the end.
    int16_t wx1 = screen_window_x1;
    int16_t wy1 = screen_window_y1;
    int16_t wx2 = screen_window_x2;
    int16_t wy2 = screen_window_y2;
    Reset_Window();
    Set_Page_Off();
    for (int16_t i = 1; i < fields_count && i < FIELDS_MAX; ++i) {
        Field_Record &field = p_fields[i];
        // A held field is drawn pressed each time, which makes a held scroll bar follow the
        // pointer. Input and grid fields are left out, because a press would open the input box or
        // store the cell again on every frame.
        if (i == down_mouse_button && field.kind != ft_Input && field.kind != ft_Grid) {
            Draw_Field(i, 1);
            continue;
        }
        switch (field.kind) {
        case ft_Button: Draw_Field(i, 0); break;
        case ft_Input:
            if (i == down_mouse_button) break;
            Set_Font_Style(field.font_style, field.normal_color, field.highlight_color, 0);
            if (field.param[2].value != 0) Fill(field.x1, field.y1, field.x2, field.y2, field.param[2].value);
            if (field.param[0].text != nullptr) {
                if (field.param[3].value != 0) {
                    Print_Right(field.x2, field.y1, field.param[0].text);
                } else {
                    Print(field.x1, field.y1, field.param[0].text);
                }
            }
            break;
        case ft_Scroll_Bar: {
            // Nothing is painted for a bar; its value is only brought back within its limits, in
            // case the program changed it since. With limits that meet or cross, the minimum is
            // stored.
            int16_t *value = field.param[6].value_pointer;
            if (value == nullptr) break;
            int16_t minimum = field.param[0].value;
            int16_t maximum = field.param[1].value;
            if (minimum >= maximum || *value < minimum) {
                *value = minimum;
            } else if (*value > maximum) {
                *value = maximum;
            }
            break;
        }
        case ft_List_Item: Draw_List_Item(field); break;
        case ft_String: Draw_String_Field(i, field); break;
        default: break;
        }
    }
    Set_Window(wx1, wy1, wx2, wy2);
}

// Moves the pressed state from one field to another and redraws both straight away, without
// waiting for the next full draw. A point off the screen or an index outside the list changes
// nothing.
void Push_Field_Down(int16_t index, int16_t x, int16_t y)
{
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return;
    if (p_fields == nullptr || index < 1 || index >= fields_count) return;
    Save_Mouse_State();
    // The field is already down; pressing it again would repeat its action, such as opening the
    // input box.
    if (index == down_mouse_button) {
        Restore_Mouse_State();
        return;
    }
    // Takes the pointer off the page before the fields are drawn, since the background saved under
    // it would otherwise be put back over the new drawing.
    Restore_Mouse_On_Page();
    int16_t old = down_mouse_button;
    if (old >= 1 && old < fields_count) {
        const Field_Record &previous = p_fields[old];
        // Releasing a list item clears the shared selection, so a line that could not be chosen is
        // not released and leaves the selection alone.
        if (!(previous.kind == ft_List_Item && !previous.selectable)) Draw_Field(old, 0);
    }
    down_mouse_button = index;
    Draw_Field(index, 1);
    // The input box ran during the press and the pointer may have moved meanwhile, so its present
    // position replaces the one passed in.
    if (p_fields[index].kind == ft_Input) {
        x = Pointer_X();
        y = Pointer_Y();
    }
    // The background has to be saved before the pointer is drawn over it, or the pointer itself
    // would be saved.
    Save_Mouse_On_Page(x, y);
    Draw_Mouse_On_Page(x, y);
    Set_Pointer_Position(x, y);
    Restore_Mouse_State();
}

void Find_Bar_Position(int16_t index)
{
    if (p_fields == nullptr || index < 1 || index >= fields_count) return;
    Field_Record &field = p_fields[index];
    int32_t start = field.param[3].value;
    int32_t end = field.param[4].value;
    int32_t value = 0;
    int16_t offset = Get_Pointer_Offset();
    if (field.param[5].value == 0) {
        int32_t p = Pointer_X() + offset;
        // Points at or past the ends give the end values, which also keeps a bar without width
        // away from the division below. Between them the value is proportional: a bar from x 100
        // to 150 scaled 0 to 100 gives 40 at x 120.
        if (p >= field.x2) {
            value = end;
        } else if (p <= field.x1) {
            value = start;
        } else {
            value = start + (p - field.x1) * (end - start) / (field.x2 - field.x1);
        }
    } else {
        int32_t p = Pointer_Y() + offset;
        // A vertical bar runs upwards, with its start value at the bottom edge and its end value
        // at the top.
        if (p >= field.y2) {
            value = start;
        } else if (p <= field.y1) {
            value = end;
        } else {
            value = start + (field.y2 - p) * (end - start) / (field.y2 - field.y1);
        }
    }
    Store_Bar_Value(field, value);
}

// Works in whole percent of the bar's scale and adds five: on a bar from 0 to 200 the value 50 is
// 25 percent, becomes 30 and is stored as 60. Past 100 percent the maximum is stored.
void Increment_Scroll_Bar(int16_t index)
{
    if (p_fields == nullptr || index < 1 || index >= fields_count) return;
    Field_Record &field = p_fields[index];
    if (field.param[6].value_pointer == nullptr) return;
    int32_t range = Bar_Range(field);
    int32_t start = field.param[3].value;
    // A bar whose start and end coincide has no percentage; a step reaches the end at once.
    int32_t percent = range == 0 ? 101 : ((int32_t)*field.param[6].value_pointer - start) * 100 / range + 5;
    int32_t value = percent > 100 ? field.param[1].value : range * percent / 100 + start;
    if (value > field.param[1].value) value = field.param[1].value;
    *field.param[6].value_pointer = (int16_t)value;
}

void Decrement_Scroll_Bar(int16_t index)
{
    if (p_fields == nullptr || index < 1 || index >= fields_count) return;
    Field_Record &field = p_fields[index];
    if (field.param[6].value_pointer == nullptr) return;
    int32_t range = Bar_Range(field);
    int32_t start = field.param[3].value;
    // The counterpart of the increment: on a bar from 0 to 200 the value 50 goes from 25 to 20
    // percent and is stored as 40. Below 0 percent the minimum is stored, and a bar without range
    // goes there at once.
    int32_t percent = range == 0 ? -1 : ((int32_t)*field.param[6].value_pointer - start) * 100 / range - 5;
    int32_t value = percent < 0 ? field.param[0].value : range * percent / 100 + start;
    if (value < field.param[0].value) value = field.param[0].value;
    *field.param[6].value_pointer = (int16_t)value;
}

// Runs a modal list over a table of texts lying stride bytes apart and returns the chosen index,
// or -1 for a cancel. Since the field list is emptied first, item i is field i + 1 and the title
// comes after the items; the loop relies on this numbering. The caller's fields are gone on return
// and must be added again.
int16_t Get_List_Field(int16_t x, int16_t y, int16_t width, const char *title, const char *table, int16_t stride,
                       int16_t *selected, const int16_t *selectable, int16_t fill_kind, int16_t remap_table,
                       int16_t gradient1, int16_t gradient2, int16_t gradient3, int16_t help)
{
    list_field_on = 1;
    Set_Input_Delay(1);
    Clear_Fields();
    int16_t line_step = (int16_t)(Get_Font_Height() + Get_Font_Vertical_Spacing());
    int16_t count = 0;
    int16_t first_selectable = -1;
    if (table != nullptr && stride > 0) {
        // The title takes one more field, so at most FIELDS_MAX - 2 items fit.
        while (count < FIELDS_MAX - 2) {
            const char *entry = table + (ptrdiff_t)count * stride;
            // Two zero bytes end the table, so an entry with an empty text can still stand as a
            // blank line if its second byte is not zero.
            if (entry[0] == '\0' && entry[1] == '\0') break;
            int16_t can_choose = selectable != nullptr ? selectable[count] : 1;
            // The first item lies one line below y, where the title goes: with a font 8 high and a
            // spacing of 2, items stand at y + 10, y + 20 and so on.
            Add_List_Item_Field(x, (int16_t)(y + (count + 1) * line_step), width, entry, can_choose, selected, count,
                                fill_kind, remap_table, gradient1, gradient2, gradient3, "", help);
            if (can_choose && first_selectable < 0) first_selectable = count;
            ++count;
        }
    }
    // The adder records the font colours in force, so the title's colours are set only after the
    // items have been added.
    Set_Font_Style(Get_Current_Font_Style(), Get_Current_Normal_Color(), Get_Current_Special_Color(),
                   Get_Current_Special_Color());
    m_list_private_zero = 0;
    // The title is no item: it has no index its private selection could equal, so it is never
    // drawn as the chosen line.
    int16_t title_field = Add_List_Item_Field(x, y, width, title, 0, &m_list_private_zero, -1, fill_kind, remap_table,
                                              gradient1, gradient2, gradient3, "", default_help_entry);
    // A starting selection outside the list or before the first selectable item moves to that
    // item, or to -1 when there is none.
    if (selected != nullptr && (*selected < 0 || *selected >= count || *selected < first_selectable)) {
        *selected = first_selectable;
    }
    int16_t result = 0;
    int first_flip = 1;
    int16_t unattended_frames = 0;
    for (;;) {
        Mark_Time();
        result = Get_Input();
        // A quit request closes the list as a cancel does, and so does an unattended run after its
        // frames.
        if (Platform_Quit_Requested() || Input_Unattended_Frame_Done(&unattended_frames)) {
            result = -1;
            break;
        }
        if (result != 0) {
            // A negative result names a field as well and passes the same test, so neither
            // choosing nor cancelling on the title or on an unselectable line ends the list.
            int16_t field = result < 0 ? (int16_t)-result : result;
            bool unselectable = field >= 1 && field <= count && !p_fields[field].selectable;
            if (field != title_field && !unselectable) break;
        }
        Invoke_Auto_Function();
        int16_t under = Scan_Input();
        // The selection follows the pointer before any click, and keeps its last item while the
        // pointer is elsewhere.
        if (under >= 1 && under <= count && selected != nullptr) *selected = (int16_t)(under - 1);
        Apply_Palette();
        Toggle_Pages();
        // After the first flip the new screen is visible while the off page still holds the
        // previous one; copying it across once lets later frames start from the same picture.
        if (first_flip) {
            Copy_On_To_Off_Page();
            first_flip = 0;
        }
        Release_Time(auto_function_delay);
    }
    Clear_Fields();
    list_field_on = 0;
    Mouse_Clear_Buffers();
    // Turns the field number back into an item index, so field 3 returns 2.
    return result < 0 ? (int16_t)-1 : (int16_t)(result - 1);
}

void Assign_Auto_Function(Auto_Function callback, int16_t delay)
{
    m_auto_function = callback;
    // Assigning also switches the function on, even after Deactivate_Auto_Function.
    m_auto_function_active = 1;
    auto_function_delay = Adjusted_Delay(delay);
}

// The save keeps whether the function was on: a function a closed box switched off (its pictures
// given back with the screen's block) stays off after a pop-up that saved and restored it.
void Save_Auto_Function(void)
{
    m_saved_auto_function = m_auto_function;
    m_saved_auto_function_active = m_auto_function_active;
}

void Restore_Auto_Function(void)
{
    m_auto_function = m_saved_auto_function;
    m_auto_function_active = m_saved_auto_function_active;
}

// Drops only the flag and keeps the pointer; an assignment, or restoring a save made while the
// function was on, switches it on again.
void Deactivate_Auto_Function(void) { m_auto_function_active = 0; }

int16_t Auto_Function_Active(void) { return m_auto_function_active; }

// The bare call, without timing, page choice or flip, for loops that do these themselves as
// Get_List_Field does.
void Invoke_Auto_Function(void)
{
    if (m_auto_function_active && m_auto_function != nullptr) m_auto_function();
}

// Runs one whole frame: the function draws on the off page, then the palette is applied, the pages
// are flipped and the rest of the frame's time is waited out.
void Call_Auto_Function(void)
{
    Mark_Time();
    // Read before the call, so a function that switches itself off still gets its full delay for
    // this frame.
    const bool active = m_auto_function_active && m_auto_function != nullptr;
    if (active) {
        Set_Page_Off();
        m_auto_function();
    }
    Apply_Palette();
    Toggle_Pages();
    Release_Time(active ? auto_function_delay : (int16_t)1);
}

// The same frame with a wait of one tick whatever delay was assigned, for callers that must not be
// slowed by it.
void Quick_Call_Auto_Function(void)
{
    Mark_Time();
    if (m_auto_function_active && m_auto_function != nullptr) {
        Set_Page_Off();
        m_auto_function();
    }
    Apply_Palette();
    Toggle_Pages();
    Release_Time(1);
}

// Stage 0 makes the next draw remove a showing cursor, and a new one appears on the third draw.
void Reset_String_Field_Cursor(void) { m_string_cursor_stage = 0; }
