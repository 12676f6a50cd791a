// The item-making screen: the human picks the item's type, icon and up to four powers (one power
// may store a spell with charges) and sees the name and the cost that the rules compose.
#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "heroes/Item_Making.h"
#include "heroes/Item_View.h"
#include "player/Magic_Power.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"
#include "world/Message_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

// The limits decide which powers are listed, through Item_Make_Build_Power_List; they do not cap
// the finished item's cost.
constexpr int16_t SMALL_COST_LIMIT = 200;
constexpr int16_t LARGE_COST_LIMIT = 10000;
// The casting cost reduction is looked up for this spell, whether the small or the large limit is
// in force.
constexpr int16_t ITEM_MAKING_SPELL = spl_Arcane_7;
constexpr int16_t MESSAGE_TOO_MANY_POWERS = 0;
constexpr int16_t MESSAGE_NO_POWERS = 1;
constexpr int16_t MESSAGE_CHOOSE_SPELL = 2;
constexpr int16_t COLUMN_X[ITEM_MAKE_COLUMNS] = {10, 95, 197};
constexpr int16_t COLUMN_WIDTH[ITEM_MAKE_COLUMNS] = {78, 78, 98};
constexpr int16_t ROW_TOP = 41;
constexpr int16_t ROW_STEP = 11;
constexpr int16_t SEPARATOR_STEP = 3;
// Two columns of CHARGE_LIST_ROWS; Spell_X and Spell_Y rely on this, so the two constants must
// change together.
constexpr int SPELLS_A_PAGE = 28;
constexpr int CHARGE_LIST_ROWS = 14;
constexpr int16_t CHARGE_CHOICES = 4;
// The picker's small book at (28,12): its page-turn corners where the other small books have them.
constexpr int16_t PICKER_BOOK_X = 28;
constexpr int16_t PICKER_BOOK_Y = 12;
constexpr int16_t BACK_CORNER_X = PICKER_BOOK_X + 13;
constexpr int16_t FORWARD_CORNER_X = PICKER_BOOK_X + 258;
constexpr int16_t CORNER_Y = PICKER_BOOK_Y + 4;
constexpr int16_t CORNER_SIZE = 14;  // the corner's field when its picture is missing
constexpr int16_t CHARGES_X = 100;
constexpr int16_t CHARGES_Y = 80;
constexpr int16_t CHARGE_BUTTON_Y = 96;
constexpr int16_t ITEM_NAME_X = 30;
constexpr int16_t ITEM_NAME_Y = 13;
constexpr int16_t ITEM_NAME_WIDTH = 118;
constexpr int16_t NAME_LENGTH = 26;
// The name field's edit cursor: colours 177 to 180 repeating.
const uint8_t m_name_cursor[16] = {177, 178, 179, 180, 177, 178, 179, 180, 177, 178, 179, 180, 177, 178, 179, 180};

// Pictures loaded into _screen_seg by Item_Make_Screen_Load. The drawing code tests each pointer,
// so a missing picture is left out and the screen still works.
struct Item_Make_Pictures {
    uint8_t *background;
    uint8_t *types[NUM_ITEM_TYPES];
    uint8_t *types_lit[NUM_ITEM_TYPES];
    uint8_t *ok;
    uint8_t *left;
    uint8_t *right;
    // The charge-spell picker's panel and its buttons for 1 to 4 charges.
    uint8_t *charges;
    uint8_t *charge_buttons[CHARGE_CHOICES];
};
Item_Make_Pictures m_pictures;

// The screen's state is kept at file level because the draw routines are registered as callbacks
// without arguments.
int16_t m_player_idx = 0;
int16_t m_cost_limit = SMALL_COST_LIMIT;
// The human's choice is the source; the cost, the composed name and the item record are derived
// from it by Recompute, and m_list depends on its type.
Item_Make_Choice m_choice;
Item_Make_Power_List m_list;
char m_name[ITEM_NAME_ROOM];
// Once the human has edited the name, it no longer follows the composed name.
bool m_name_edited = false;
// NO_FIELD while the screen is closed, so the draw routine then prints the name itself.
int16_t m_name_field = NO_FIELD;
int16_t m_item_cost = 0;
// Sized for the 19 by 19 picture that Draw_Item_Icon_With_Enchantment_Outline creates.
uint8_t m_icon_picture[PICTURE_BITMAP_HEADER + 19 * 19];
// Runs parallel to m_list.column: the field at [c][i] belongs to the entry at the same place.
// Separators and unused rows hold NO_FIELD.
int16_t m_power_fields[ITEM_MAKE_COLUMNS][ITEM_MAKE_THIRD_ROOM];

// The charge-spell picker.
int16_t m_spells[ITEM_MAKE_CHARGE_ROOM];
int16_t m_spell_count = 0;
int16_t m_spell_page = 0;
// The picker's result, set only when a number of charges is clicked; 0 means nothing was picked.
int16_t m_picked_spell = 0;
char m_title[MESSAGE_RECORD_SIZE + 1];

bool Chosen(int16_t power)
{
    for (int i = 0; i < m_choice.power_count; i++)
        if (m_choice.powers[i] == power) return true;
    return false;
}

// The price after the wizard's reduction in percent: a cost of 500 with 25 percent gives 500 -
// 12500 / 100 = 375. The work is done in 32 bits and held to 0..ITEM_COST_CAP before it is
// narrowed.
int16_t Reduced_Cost(void)
{
    const int32_t reduction = Casting_Cost_Reduction(m_player_idx, ITEM_MAKING_SPELL);
    const int32_t cost = m_item_cost - (int32_t)m_item_cost * reduction / 100;
    return (int16_t)(cost < 0 ? 0 : cost > ITEM_COST_CAP ? ITEM_COST_CAP : cost);
}

// Cost, name and record 137 follow the choice.
void Recompute(void)
{
    // The name must be settled before the record is filled, since the record takes it. The icon
    // and outline are drawn from that record, so a changed choice shows only after this has run.
    m_item_cost = Item_Make_Compute_Cost(m_choice);
    if (!m_name_edited) Item_Make_Compose_Name(m_choice, m_name);
    Item_Make_Fill_Record(m_choice, m_name, ITEM_BEING_MADE);
}

// The caller's buffer needs MESSAGE_RECORD_SIZE + 1 bytes. Zeroing all of it supplies the
// terminator, as the record itself may fill its whole size.
void Message(int16_t record, char *out)
{
    memset(out, 0, MESSAGE_RECORD_SIZE + 1);
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)out, record, 1, MESSAGE_RECORD_SIZE);
}

void Item_Make_Screen_Load(void)
{
    m_pictures = Item_Make_Pictures{};
    Allocate_First_Block(_screen_seg, 1);
    m_pictures.background = LBX_Reload_Next_Picture("SPELLSCR", 13, _screen_seg);
    for (int16_t i = 0; i < NUM_ITEM_TYPES; i++) {
        // The plain pictures start at entry 14 and the lit ones at 25, both in item type order:
        // type 3 uses entries 17 and 28.
        m_pictures.types[i] = LBX_Reload_Next_Picture("SPELLSCR", (int16_t)(14 + i), _screen_seg);
        m_pictures.types_lit[i] = LBX_Reload_Next_Picture("SPELLSCR", (int16_t)(25 + i), _screen_seg);
    }
    m_pictures.ok = LBX_Reload_Next_Picture("SPELLSCR", 24, _screen_seg);
    m_pictures.left = LBX_Reload_Next_Picture("SPELLSCR", 35, _screen_seg);
    m_pictures.right = LBX_Reload_Next_Picture("SPELLSCR", 36, _screen_seg);
    m_pictures.charges = LBX_Reload_Next_Picture("SPELLSCR", 37, _screen_seg);
    for (int16_t n = 0; n < CHARGE_CHOICES; n++)
        m_pictures.charge_buttons[n] = LBX_Reload_Next_Picture("SPELLSCR", (int16_t)(38 + n), _screen_seg);
}

// The type buttons stand five to a row: type 7 lands at x = 156 + 33 * 2 = 222 and y = 3 + 15 =
// 18.
int16_t Type_X(int16_t i) { return (int16_t)(156 + 33 * (i % 5)); }
int16_t Type_Y(int16_t i) { return (int16_t)(3 + 15 * (i / 5)); }

// The row of each entry of a column, a separator taking 3 pixels.
int16_t Entry_Y(int column, int index)
{
    // A negative entry is a separator. Two powers, a separator and a power stand at 41, 52, 63 and
    // 66. A third column that opens with a separator starts at 36, so its first power stands at
    // 39. Drawing and click fields both use this, which keeps them aligned.
    int16_t y = (int16_t)(column == 2 && m_list.count[2] > 0 && m_list.column[2][0] < 0 ? 36 : ROW_TOP);
    for (int i = 0; i < index; i++) y = (int16_t)(y + (m_list.column[column][i] < 0 ? SEPARATOR_STEP : ROW_STEP));
    return y;
}

// Draws the whole screen on the off page without flipping; the main loop flips after its own call.
// It reads the state that Recompute and Item_Make_Build_Power_List leave behind, so both must have
// run first.
void Item_Make_Screen_Draw(void)
{
    Set_Page_Off();
    if (m_pictures.background != nullptr) FLIC_Draw(0, 0, m_pictures.background);
    for (int16_t i = 0; i < NUM_ITEM_TYPES; i++) {
        uint8_t *picture = m_choice.type == i ? m_pictures.types_lit[i] : m_pictures.types[i];
        if (picture != nullptr) FLIC_Draw(Type_X(i), Type_Y(i), picture);
    }
    if (m_pictures.ok != nullptr) FLIC_Draw(281, 180, m_pictures.ok);
    if (m_pictures.left != nullptr) FLIC_Draw(4, 24, m_pictures.left);
    if (m_pictures.right != nullptr) FLIC_Draw(17, 24, m_pictures.right);
    Draw_Item_Icon_With_Enchantment_Outline(ITEM_BEING_MADE, m_icon_picture);
    Draw_Picture(4, 5, m_icon_picture);
    // The name field prints the name too; while it is being edited only the field does.
    Set_Font_Style(2, 2, 2, 2);
    if (m_name_field == NO_FIELD || down_mouse_button != m_name_field) Print(ITEM_NAME_X, ITEM_NAME_Y, m_name);
    for (int c = 0; c < ITEM_MAKE_COLUMNS; c++) {
        for (int i = 0; i < m_list.count[c]; i++) {
            const int16_t power = m_list.column[c][i];
            if (power < 0) continue;
            // A chosen power is printed in another colour, which is the human's only sign in the
            // list that it is selected.
            Set_Font_Style(1, Chosen(power) ? 3 : 1, 3, 3);
            // The table's name may fill its array with no terminator, so it is copied into a
            // buffer one byte longer and closed there.
            char name[sizeof item_powers[0].name + 1];
            memcpy(name, item_powers[power].name, sizeof item_powers[0].name);
            name[sizeof item_powers[0].name] = '\0';
            Print(COLUMN_X[c], Entry_Y(c, i), name);
        }
    }
    Set_Font_Style(2, 2, 2, 2);
    char cost[32];
    // Shows the reduced cost, the same figure that the screen returns.
    snprintf(cost, sizeof cost, "Cost: %d", Reduced_Cost());
    Print(198, 185, cost);
    // One animation step per draw, so extra calls of this routine speed the outline up.
    Cycle_Item_Enchantment_Animation();
}

int16_t m_picker_spell = 0;  // the spell whose charges are being chosen, 0 none

// k counts within the page, from 0 to 27, the first column filling before the second: k = 15 gives
// x 166 and y 46.
int16_t Spell_X(int k) { return (int16_t)(k / CHARGE_LIST_ROWS == 0 ? 44 : 166); }
int16_t Spell_Y(int k) { return (int16_t)(36 + 10 * (k % CHARGE_LIST_ROWS)); }

int16_t Charge_Button_X(int16_t n) { return (int16_t)(106 + 28 * n); }

// With 30 spells page 0 has a successor, since 28 < 30, and page 1 has none, since 56 is not below
// 30.
bool More_Pages(void) { return (m_spell_page + 1) * SPELLS_A_PAGE < m_spell_count; }

uint8_t *Back_Corner(void) { return small_spellbook_seg[1]; }
uint8_t *Forward_Corner(void) { return small_spellbook_seg[2]; }

// A field over a picture drawn at (x, y), or over a square of the given size without it.
int16_t Field_Over(int16_t x, int16_t y, uint8_t *picture, int16_t width, int16_t height, const char *key)
{
    if (picture != nullptr) {
        width = FLIC_Get_Width(picture);
        height = FLIC_Get_Height(picture);
    }
    // The field's corners are inclusive, hence the -1: a width of 21 from x 106 covers 106 to 126.
    return Add_Hidden_Field(x, y, (int16_t)(x + width - 1), (int16_t)(y + height - 1), key, -1);
}

void Spell_Picker_Draw(void)
{
    // The item screen is redrawn beneath the book. This also selects the off page, on which the
    // rest of this routine relies.
    Item_Make_Screen_Draw();
    if (small_spellbook_seg[0] != nullptr) {
        FLIC_Draw(PICKER_BOOK_X, PICKER_BOOK_Y, small_spellbook_seg[0]);
    } else {
        Fill(PICKER_BOOK_X, PICKER_BOOK_Y, 291, 199, 18);
    }
    Set_Font_Style(4, 4, 4, 4);
    Print_Centered(160, 18, m_title);
    Set_Font_Style(1, 1, 3, 3);
    for (int k = 0; k < SPELLS_A_PAGE; k++) {
        const int index = m_spell_page * SPELLS_A_PAGE + k;
        if (index >= m_spell_count) break;
        const int16_t spell = m_spells[index];
        char name[sizeof spell_data_table[0].name + 1];
        memcpy(name, spell_data_table[spell].name, sizeof spell_data_table[0].name);
        name[sizeof spell_data_table[0].name] = '\0';
        // The spell whose charges are being chosen is lit while the charge panel is open.
        Set_Font_Style(1, spell == m_picker_spell ? 3 : 1, 3, 3);
        Print(Spell_X(k), Spell_Y(k), name);
    }
    if (m_spell_page > 0 && Back_Corner() != nullptr) FLIC_Draw(BACK_CORNER_X, CORNER_Y, Back_Corner());
    if (More_Pages() && Forward_Corner() != nullptr) FLIC_Draw(FORWARD_CORNER_X, CORNER_Y, Forward_Corner());
    if (m_picker_spell > 0) {
        if (m_pictures.charges != nullptr) FLIC_Draw(CHARGES_X, CHARGES_Y, m_pictures.charges);
        Set_Font_Style(4, 4, 4, 4);
        Print_Centered(160, 84, "Charges");
        // A button is drawn up: a picture of several frames would otherwise step through them.
        for (int16_t n = 0; n < CHARGE_CHOICES; n++) {
            if (m_pictures.charge_buttons[n] == nullptr) continue;
            Set_Animation_Frame(m_pictures.charge_buttons[n], 0);
            FLIC_Draw(Charge_Button_X(n), CHARGE_BUTTON_Y, m_pictures.charge_buttons[n]);
        }
    }
}

}  // namespace

// Works in two steps: a click on a spell opens the charge panel, and a click on a charge button
// ends the picker. Only then are the spell and charges written to m_choice and the spell returned.
// Cancelling in either step, quitting, or running out of unattended frames returns 0 and leaves
// m_choice alone.
int16_t Item_Make_Pick_Charge_Spell(void)
{
    m_spell_count = Item_Make_Build_Spell_List(m_player_idx, m_spells);
    m_spell_page = 0;
    m_picker_spell = 0;
    m_picked_spell = 0;
    Message(MESSAGE_CHOOSE_SPELL, m_title);
    // The picker's draw routine replaces the item screen's for the length of the loop; it is put
    // back before returning.
    Assign_Auto_Function(Spell_Picker_Draw, 1);
    int frames = 0;
    bool done = false;
    while (!done) {
        Mark_Time();
        // The fields are rebuilt on each pass, because the page and the current step decide which
        // ones exist.
        Clear_Fields();
        int16_t spell_fields[SPELLS_A_PAGE];
        for (int k = 0; k < SPELLS_A_PAGE; k++) {
            spell_fields[k] = NO_FIELD;
            // Once a spell is picked its list has no fields, so a click on the panel cannot also
            // pick another spell underneath.
            if (m_picker_spell > 0 || m_spell_page * SPELLS_A_PAGE + k >= m_spell_count) continue;
            spell_fields[k] = Add_Hidden_Field(Spell_X(k), Spell_Y(k), (int16_t)(Spell_X(k) + 110),
                                               (int16_t)(Spell_Y(k) + 8), "", -1);
        }
        int16_t charge_fields[CHARGE_CHOICES] = {NO_FIELD, NO_FIELD, NO_FIELD, NO_FIELD};
        if (m_picker_spell > 0) {
            for (int16_t n = 0; n < CHARGE_CHOICES; n++)
                charge_fields[n] =
                    Field_Over(Charge_Button_X(n), CHARGE_BUTTON_Y, m_pictures.charge_buttons[n], 21, 13, "");
        }
        const int16_t forward = Add_Hot_Key("F");
        const int16_t back = Add_Hot_Key("B");
        // The corners have fields on the first and last pages too, where they are not drawn; the
        // page tests after the input make such clicks do nothing.
        const int16_t forward_corner =
            Field_Over(FORWARD_CORNER_X, CORNER_Y, Forward_Corner(), CORNER_SIZE, CORNER_SIZE, "");
        const int16_t back_corner = Field_Over(BACK_CORNER_X, CORNER_Y, Back_Corner(), CORNER_SIZE, CORNER_SIZE, "");
        const int16_t cancel = Add_Hidden_Field(187, 168, 205, 199, "\x1B", -1);
        const int16_t hit = Get_Input();
        if (quit_game_flag || (hit != 0 && hit == cancel)) {
            Play_Left_Click();
            done = true;
        } else if (hit != 0 && (hit == forward || hit == forward_corner)) {
            if (More_Pages()) m_spell_page++;
        } else if (hit != 0 && (hit == back || hit == back_corner)) {
            if (m_spell_page > 0) m_spell_page--;
        } else if (hit > 0) {
            for (int k = 0; k < SPELLS_A_PAGE; k++) {
                if (hit == spell_fields[k]) {
                    Play_Left_Click();
                    // The row on the page is turned back into a place in the full list: row 3 of
                    // page 1 is entry 31.
                    m_picker_spell = m_spells[m_spell_page * SPELLS_A_PAGE + k];
                }
            }
            for (int16_t n = 0; n < CHARGE_CHOICES; n++) {
                if (hit == charge_fields[n]) {
                    Play_Left_Click();
                    m_choice.spell = m_picker_spell;
                    // Buttons count from 0 and charges from 1, so the third button gives 3
                    // charges.
                    m_choice.charges = (int16_t)(n + 1);
                    m_picked_spell = m_picker_spell;
                    done = true;
                }
            }
        }
        if (done) break;
        Spell_Picker_Draw();
        Toggle_Pages();
        Release_Time(1);
        // Leaves with m_picked_spell still 0, which the caller treats as a cancel.
        if (Unattended_Frame_Done(&frames)) break;
    }
    // The picker's fields are dropped here; the item screen adds its own again on its next pass.
    Clear_Fields();
    Assign_Auto_Function(Item_Make_Screen_Draw, 1);
    return m_picked_spell;
}

namespace {

void Add_Power_Fields(void)
{
    for (int c = 0; c < ITEM_MAKE_COLUMNS; c++) {
        for (int i = 0; i < ITEM_MAKE_THIRD_ROOM; i++) {
            m_power_fields[c][i] = NO_FIELD;
            // Separators and rows past the column's end stay without a field, so they cannot be
            // clicked.
            if (i >= m_list.count[c] || m_list.column[c][i] < 0) continue;
            const int16_t y = Entry_Y(c, i);
            // The field is ten pixels high, from 41 to 50 for the first row, leaving one free
            // pixel before the next row at 52.
            m_power_fields[c][i] = Add_Hidden_Field(COLUMN_X[c], y, (int16_t)(COLUMN_X[c] + COLUMN_WIDTH[c] - 1),
                                                    (int16_t)(y + ROW_STEP - 2), "", -1);
        }
    }
}

// Toggles a power. An addition is tried on a copy and stored only when it succeeds, so a refused
// power or a cancelled spell picker leaves the chosen powers as they were.
void Power_Clicked(int16_t power)
{
    if (Chosen(power)) {
        Item_Make_Choose_Power(&m_choice, power);  // a second click takes it back
        return;
    }
    // A power of another group than those chosen, with four chosen already: the warning.
    Item_Make_Choice trial = m_choice;
    if (!Item_Make_Choose_Power(&trial, power)) {
        char text[MESSAGE_RECORD_SIZE + 1];
        Message(MESSAGE_TOO_MANY_POWERS, text);
        if (Someone_Answers()) Warn0(text);
        return;
    }
    if (power == ITEM_POWER_CHARGES) {
        // The picker writes to m_choice, not to the copy. Its spell and charges must be carried
        // over to trial, or the final assignment would overwrite them with the old values.
        if (Item_Make_Pick_Charge_Spell() == 0) {
            m_choice.spell = 0;
            m_choice.charges = 0;
            return;
        }
        trial.spell = m_choice.spell;
        trial.charges = m_choice.charges;
    }
    m_choice = trial;
}

}  // namespace

// Runs the screen until the human accepts or leaves, and returns the reduced cost of the item,
// whose record is then in ITEM_BEING_MADE. It returns 0 when the tables cannot be loaded, on
// quitting, when leaving without powers, and when an unattended run ends.
int16_t Item_Make_Screen(int16_t player_idx, int16_t large_flag)
{
    if (_ITEMS == nullptr || !Item_Make_Load_Tables()) return 0;
    // An index out of range falls back to player 0, so later lookups by player stay in bounds.
    m_player_idx = player_idx >= 0 && player_idx < NUM_PLAYERS ? player_idx : 0;
    // Clears what an earlier item left in the record before the new choice is filled in.
    memset(&_ITEMS[ITEM_BEING_MADE], 0, sizeof _ITEMS[0]);
    m_cost_limit = large_flag ? LARGE_COST_LIMIT : SMALL_COST_LIMIT;
    Item_Make_Clear_Choice(&m_choice, it_Sword);
    Item_Make_Screen_Load();
    if (m_pictures.background != nullptr) {
        Load_Palette_From_Animation(m_pictures.background);
        Apply_Palette();
    }
    // The power list and the record must be ready before the draw routine is registered, since it
    // reads both.
    Item_Make_Build_Power_List(m_player_idx, m_choice.type, m_cost_limit, &m_list);
    m_name_edited = false;
    Recompute();
    Assign_Auto_Function(Item_Make_Screen_Draw, 1);
    _page_flip_effect = 3;
    Set_Mouse_List(1, mouse_list_default);
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Item_Make_Screen: player %d, powers up to %d", (int)m_player_idx, (int)m_cost_limit);

    int frames = 0;
    // -1 keeps the loop running; 0 or more is the value to return.
    int16_t result = -1;
    while (result < 0) {
        Mark_Time();
        // The fields are made anew on each pass: a change of type alters the power rows, and the
        // spell picker clears the fields.
        Clear_Fields();
        int16_t type_fields[NUM_ITEM_TYPES];
        for (int16_t i = 0; i < NUM_ITEM_TYPES; i++)
            type_fields[i] = Add_Button_Field(Type_X(i), Type_Y(i), "", m_pictures.types[i], "", -1);
        const int16_t ok = Add_Button_Field(281, 180, "", m_pictures.ok, "\x1B", -1);
        const int16_t left = Add_Button_Field(4, 24, "", m_pictures.left, "", -1);
        const int16_t right = Add_Button_Field(17, 24, "", m_pictures.right, "", -1);
        Add_Power_Fields();
        Set_Font_Style(2, 2, 2, 2);
        const int16_t name_field = Add_Input_Field(ITEM_NAME_X, ITEM_NAME_Y, ITEM_NAME_WIDTH, m_name, NAME_LENGTH, 0, 0,
                                                   0, m_name_cursor, "", -1);
        // Tells the draw routine which field holds the name, so it can leave the printing to the
        // field during an edit.
        m_name_field = name_field;
        const int16_t hit = Get_Input();
        bool finish = false;
        if (quit_game_flag) {
            result = 0;
            break;
        }
        if (hit != 0 && hit == ok) {
            Play_Left_Click();
            finish = true;
        } else if (hit != 0 && hit == name_field) {
            // From now on Recompute keeps the typed name, even when powers or the type change,
            // until the screen is opened again.
            m_name_edited = true;
        } else if (hit != 0 && (hit == left || hit == right)) {
            Play_Left_Click();
            const Item_Type_Info &info = item_type_table[m_choice.type];
            int16_t icon = (int16_t)(m_choice.icon + (hit == left ? -1 : 1));
            // The icon wraps within the type's own range. With first_icon 10 and icon_count 5,
            // left from 10 gives 9 and so 14, and right from 14 gives 15 and so 10.
            if (icon < info.first_icon) icon = (int16_t)(info.first_icon + info.icon_count - 1);
            if (icon >= info.first_icon + info.icon_count) icon = info.first_icon;
            m_choice.icon = icon;
        } else if (hit > 0) {
            for (int16_t i = 0; i < NUM_ITEM_TYPES; i++) {
                // A click on the type already selected is ignored, so it does not disturb the
                // powers chosen so far.
                if (hit != type_fields[i] || i == m_choice.type) continue;
                Play_Left_Click();
                Item_Make_Change_Type(&m_choice, i);
                // Which powers are listed depends on the type, so the list is rebuilt at once; the
                // matching fields follow on the next pass.
                Item_Make_Build_Power_List(m_player_idx, i, m_cost_limit, &m_list);
            }
            for (int c = 0; c < ITEM_MAKE_COLUMNS; c++) {
                for (int k = 0; k < m_list.count[c]; k++) {
                    if (hit != m_power_fields[c][k]) continue;
                    Play_Left_Click();
                    Power_Clicked(m_list.column[c][k]);
                }
            }
        }
        // Runs before the finish test, so the returned cost and the record both reflect the last
        // change.
        Recompute();
        if (finish) {
            // An item without powers is not made. The human is asked and may go back to choosing;
            // when nobody answers, the screen closes with 0 and does not wait.
            if (m_choice.power_count > 0) {
                result = Reduced_Cost();
                break;
            }
            char text[MESSAGE_RECORD_SIZE + 1];
            Message(MESSAGE_NO_POWERS, text);
            if (!Someone_Answers() || Confirmation_Box(text)) {
                result = 0;
                break;
            }
            // The screen goes on after a refusal, so its draw routine is registered again
            // following the box.
            Assign_Auto_Function(Item_Make_Screen_Draw, 1);
        }
        Item_Make_Screen_Draw();
        PageFlip_FX();
        Release_Time(1);
        // Ends an unattended run with 0, as if no item had been made.
        if (Unattended_Frame_Done(&frames)) result = 0;
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Item_Make_Screen: \"%s\" at %d", m_name, (int)result);
    Clear_Fields();
    // The field no longer exists, so its number must not be compared with the mouse's on a later
    // visit.
    m_name_field = NO_FIELD;
    Deactivate_Auto_Function();
    return result;
}
