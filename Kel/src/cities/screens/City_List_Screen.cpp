/*
 * Runs the list of the current player's cities: a scrolling window of rows, with the name,
 * enchantments and reduced map of the highlighted city below it. Build_City_List collects the city
 * indices, Update_Cities_List copies the visible part, starting at list_first_item, into
 * list_cities, and the fields, the drawing and the clicks all work from that part. The loop
 * refreshes the visible part and the fields at the start of each pass, before reading input. A
 * left click on a row goes to the city, while a right click, reported as the negated field number,
 * goes to its production or opens the outpost window. The screen ends by setting current_screen to
 * the next one.
 */
#include <cctype>
#include <cstdio>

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
#include "Palette.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "cities/City_Records.h"
#include "cities/Product_Rules.h"
#include "cities/screens/CityList_Screen.h"
#include "cities/screens/City_Enchantment_List.h"
#include "cities/screens/City_Screen.h"
#include "cities/screens/Outpost_Screen.h"
#include "cities/screens/Production_Screen.h"
#include "shell/List_Screen_Title.h"
#include "shell/Map_Window.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Race_Type_Table.h"
#include "world/Unit_Type_Record.h"

// Indices into _CITIES in ascending order; only the first m_city_list_count entries are valid.
int16_t m_city_list_array[NUM_CITIES];
int16_t m_city_list_count = 0;
int16_t list_first_item = 0;
// The scroll position to come back to: saved when a row is right-clicked, and clamped on restoring
// because the list may have become shorter since.
int16_t m_citylist_first_item = 0;
// The city index shown on each row, -1 for a row without a city.
int16_t list_cities[CITY_LIST_ROWS];
int16_t list_item_count = 0;
// A row number from 0, not a field number. It keeps its last value when the mouse is over no row,
// so the details below the list stay on the same city.
int16_t citylist_item_scanned_field = 0;

namespace {

constexpr int16_t ROW_X = 30;
// The field of row n starts at 26 + 14 * n and the text one pixel lower, so row 2 has its field at
// 54 and its text at 55.
constexpr int16_t ROW_FIELD_Y = 26;
constexpr int16_t ROW_HEIGHT = 14;
constexpr int16_t ROW_WIDTH = 260;
constexpr int16_t ROW_TEXT_Y = 27;
constexpr int16_t SCROLL_STEP = 5;
constexpr int16_t CITY_LIST_REDUCED_X = 42;
constexpr int16_t CITY_LIST_REDUCED_Y = 162;

uint8_t *m_background = nullptr;
uint8_t *m_ok_button = nullptr;
uint8_t *m_up_arrow = nullptr;
uint8_t *m_down_arrow = nullptr;
int16_t m_row_fields[CITY_LIST_ROWS];
// The highlighted city's enchantments are kept apart from the shared city_enchantment_list, which
// belongs to _city_idx and carries its own page position.
int16_t m_enchantments[NUM_CITY_ENCHANTMENTS];
int16_t m_enchantment_owners[NUM_CITY_ENCHANTMENTS];
int16_t m_enchantment_count = 0;

// The left and right edge of the highlight behind one column. The gaps between the cells stay
// untinted, and the edges must follow the text positions in Draw_Row.
struct Shaded_Cell {
    int16_t x1;
    int16_t x2;
};
const Shaded_Cell m_shaded_cells[7] = {{30, 81}, {86, 130}, {135, 150}, {155, 170}, {175, 190}, {195, 270}, {275, 289}};

// The precision stops the read at the size of the name field, so a name that fills the field
// without a terminator does not run on into the next members.
void City_Name(int16_t city_idx, char *text, size_t size)
{
    const City_Record &city = _CITIES[city_idx];
    snprintf(text, size, "%.*s", (int)sizeof city.name, city.name);
}

// Buildings and units share one number range: values from PRODUCT_UNIT_BASE on are unit types, so
// PRODUCT_UNIT_BASE + 3 is type 3, and lower ones index the building table. An unknown product or
// a table that is not loaded gives an empty text, never null, so the result can go straight to
// Print.
const char *Product_Name(int16_t product)
{
    if (product >= PRODUCT_UNIT_BASE) {
        int16_t type = (int16_t)(product - PRODUCT_UNIT_BASE);
        if (type < NUM_UNIT_TYPES && _unit_type_names[type] != nullptr) return _unit_type_names[type];
        return "";
    }
    if (product >= 0 && product < NUM_BUILDINGS && bldg_data_table != nullptr) return bldg_data_table[product].name;
    return "";
}

void CityList_Add_List_Fields(void)
{
    // All rows are reset first, so that rows beyond list_item_count hold NO_FIELD and not a number
    // from an earlier pass.
    for (int16_t &f : m_row_fields) f = NO_FIELD;
    for (int16_t row = 0; row < list_item_count; ++row) {
        // The field covers the same area as the highlight in Draw_Row: row 2 reaches from y 54 to
        // 62 and x 30 to 289.
        int16_t y = (int16_t)(ROW_FIELD_Y + ROW_HEIGHT * row);
        m_row_fields[row] = Add_Hidden_Field(ROW_X, y, (int16_t)(ROW_X + ROW_WIDTH - 1), (int16_t)(y + 8), "", -1);
    }
}

// Gives the city index of the highlighted row, or -1 when the list is empty. A remembered row that
// no longer exists, as after the list has shrunk, falls back to the first row.
int16_t Highlighted_City(void)
{
    if (m_city_list_count <= 0 || list_item_count <= 0) return -1;
    int16_t row = citylist_item_scanned_field;
    if (row < 0 || row >= list_item_count) row = 0;
    return list_cities[row];
}

void CityList_Draw_Reduced_Map(void)
{
    int16_t city_idx = Highlighted_City();
    if (city_idx >= 0) {
        const City_Record &city = _CITIES[city_idx];
        List_Screen_Draw_Reduced_Map(CITY_LIST_REDUCED_X, CITY_LIST_REDUCED_Y, LIST_REDUCED_MAP_WIDTH,
                                     LIST_REDUCED_MAP_HEIGHT, city.wp, city.wx, city.wy);
        return;
    }
    // Without a city the picture shows the middle of the main map's window, unmarked.
    int16_t cx = Map_Wrap_X((int16_t)(_map_x + MAP_VIEW_COLUMNS / 2));
    int16_t cy = (int16_t)(_map_y + MAP_VIEW_ROWS / 2);
    Reduced_Map_Coords(&reduced_map_x, &reduced_map_y, cx, cy, LIST_REDUCED_MAP_WIDTH, LIST_REDUCED_MAP_HEIGHT);
    Create_Reduced_Map_Picture(reduced_map_x, reduced_map_y, _map_plane, _reduced_map_seg, LIST_REDUCED_MAP_WIDTH,
                               LIST_REDUCED_MAP_HEIGHT, cx, cy, 0);
    Reset_Window();
    if (_reduced_map_seg != nullptr) Draw_Picture(CITY_LIST_REDUCED_X, CITY_LIST_REDUCED_Y, _reduced_map_seg);
}

void Draw_Title(void)
{
    char title[64];
    const Player_Record &player = _players[_current_player_idx];
    snprintf(title, sizeof title, "The Cities Of %.*s", (int)sizeof player.name, player.name);
    List_Screen_Draw_Title(title, 3);
}

// The tint goes down before the texts, so that it lies behind them. Numbers are aligned on their
// right edge and names on their left.
void Draw_Row(int16_t row, int16_t city_idx)
{
    const City_Record &city = _CITIES[city_idx];
    int16_t y = (int16_t)(ROW_TEXT_Y + ROW_HEIGHT * row);
    if (row == citylist_item_scanned_field) {
        for (const Shaded_Cell &c : m_shaded_cells) Tint_Fill(c.x1, (int16_t)(y - 1), c.x2, (int16_t)(y + 7), 1);
    }
    char text[40];
    City_Name(city_idx, text, sizeof text);
    Print(31, y, text);
    if (city.race < NUM_RACES && _race_type_table[city.race].name != nullptr)
        Print(87, y, _race_type_table[city.race].name);
    Print_Integer_Right(148, y, city.population);
    // This is the net income: 5 gold with 8 maintenance shows as -3.
    Print_Integer_Right(168, y, (int16_t)(city.gold_units - city.building_maintenance));
    Print_Integer_Right(188, y, city.production_units);
    Print(196, y, Product_Name(city.construction));
    int16_t turns = City_N_Turns_To_Produce(City_Production_Cost(city.construction, city_idx), city_idx);
    Print_Integer_Right(287, y, turns);
}

}  // namespace

// The first call reloads from the start of _screen_seg and the following ones append to it, so
// their order matters. The whole function must run again after another screen has used that arena,
// since the picture pointers then no longer hold.
void CityList_Screen_Load(void)
{
    m_background = LBX_Reload_Picture("RELOAD", 21, _screen_seg);
    m_ok_button = LBX_Reload_Next_Picture("RELOAD", 22, _screen_seg);
    m_up_arrow = LBX_Reload_Next_Picture("ARMYLIST", 1, _screen_seg);
    m_down_arrow = LBX_Reload_Next_Picture("ARMYLIST", 2, _screen_seg);
    // The reduced map's own block follows the pictures, which took the arena from its start.
    _reduced_map_seg = Allocate_Next_Block(_screen_seg, LIST_REDUCED_MAP_PARAGRAPHS);
}

// Besides collecting the player's cities this writes to them: a city with construction 0 gets
// product 2, so that no listed row has product 0.
void Build_City_List(void)
{
    m_city_list_count = 0;
    // The second bound keeps both the read of _CITIES and the write to m_city_list_array inside
    // their arrays, whatever _cities says.
    for (int16_t i = 0; i < _cities && i < NUM_CITIES; ++i) {
        City_Record &city = _CITIES[i];
        if (city.owner_idx != _current_player_idx) continue;
        if (city.construction == 0) city.construction = 2;
        m_city_list_array[m_city_list_count++] = i;
    }
}

void CityList_Set_List_Item_Count(void)
{
    list_item_count = m_city_list_count < CITY_LIST_ROWS ? m_city_list_count : (int16_t)CITY_LIST_ROWS;
}

// With list_first_item at 5, row 0 shows m_city_list_array[5], row 1 entry 6 and so on. Unused
// rows become -1, which the drawing and the clicks test for.
void Update_Cities_List(void)
{
    CityList_Set_List_Item_Count();
    for (int16_t row = 0; row < CITY_LIST_ROWS; ++row) {
        int16_t item = (int16_t)(list_first_item + row);
        list_cities[row] = row < list_item_count && item < m_city_list_count ? m_city_list_array[item] : (int16_t)-1;
    }
}

// Needs m_city_list_count, so the list must be built first. The last allowed position is the one
// that still fills the window; it is held at 0 or more, so a list shorter than the window starts
// at its first city.
void CityList_Restore_First_Item(void)
{
    int16_t last_first = (int16_t)(m_city_list_count - CITY_LIST_ROWS);
    if (last_first < 0) last_first = 0;
    list_first_item = m_citylist_first_item;
    if (list_first_item > last_first) list_first_item = last_first;
    if (list_first_item < 0) list_first_item = 0;
}

int16_t CityList_Can_Scroll_Up(void) { return list_first_item > 0 ? 1 : 0; }

int16_t CityList_Can_Scroll_Down(void) { return list_first_item + CITY_LIST_ROWS < m_city_list_count ? 1 : 0; }

// Moves up five rows but stops at the top: from 7 to 2, from 4 to 0.
void CityList_Scroll_Up(void)
{
    list_first_item = list_first_item <= SCROLL_STEP - 1 ? (int16_t)0 : (int16_t)(list_first_item - SCROLL_STEP);
}

// A full step of five is taken only while more than five cities lie below the window; otherwise it
// moves a single row, so the window never passes the end. With 6 cities below it moves 5 and
// leaves 1; with 5 below it moves 1 and leaves 4.
void CityList_Scroll_Down(void)
{
    if (!CityList_Can_Scroll_Down()) return;
    if (list_first_item + CITY_LIST_ROWS + SCROLL_STEP < m_city_list_count)
        list_first_item = (int16_t)(list_first_item + SCROLL_STEP);
    else
        list_first_item = (int16_t)(list_first_item + 1);
}

// Serves both as the auto function and as the loop's own draw. It reads list_cities and
// list_item_count, so Update_Cities_List must have run before it.
void CityList_Screen_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    if (m_background != nullptr) FLIC_Draw(0, 0, m_background);
    // Without a second window's worth of cities no arrows are drawn. Otherwise an arrow shows
    // frame 0 when it can be used and frame 1 when it cannot; the frame is set before each of its
    // two draws, so the second does not depend on what the first left behind.
    if (m_city_list_count > CITY_LIST_ROWS) {
        if (m_up_arrow != nullptr) {
            Set_Animation_Frame(m_up_arrow, CityList_Can_Scroll_Up() ? 0 : 1);
            FLIC_Draw(11, 26, m_up_arrow);
            Set_Animation_Frame(m_up_arrow, CityList_Can_Scroll_Up() ? 0 : 1);
            FLIC_Draw(299, 26, m_up_arrow);
        }
        if (m_down_arrow != nullptr) {
            Set_Animation_Frame(m_down_arrow, CityList_Can_Scroll_Down() ? 0 : 1);
            FLIC_Draw(11, 139, m_down_arrow);
            Set_Animation_Frame(m_down_arrow, CityList_Can_Scroll_Down() ? 0 : 1);
            FLIC_Draw(299, 139, m_down_arrow);
        }
    }
    Draw_Title();

    static const uint8_t column_colours[16] = {236, 129, 129, 129, 129, 129, 129, 129,
                                               129, 129, 129, 129, 129, 129, 129, 129};
    Set_Outline_Color(231);
    Set_Font_Colors_15(1, column_colours);
    Set_Font_Style_Shadow_Down(1, 15, 15, 15);
    Print(32, 17, "Name");
    Print(88, 17, "Race");
    Print(136, 17, "Pop");
    Print(154, 17, "Gold");
    Print(176, 17, "Prd");
    Print(197, 17, "Producing");
    Print(272, 17, "Time");
    char text[32];
    const Player_Record &player = _players[_current_player_idx];
    snprintf(text, sizeof text, "%dGP", (int)player.gold_reserve);
    Print_Centered(242, 172, text);
    snprintf(text, sizeof text, "%dMP", (int)player.mana_reserve);
    Print_Centered(276, 172, text);

    for (int16_t row = 0; row < list_item_count; ++row)
        if (list_cities[row] >= 0) Draw_Row(row, list_cities[row]);

    int16_t city_idx = Highlighted_City();
    if (city_idx >= 0) {
        char name[40];
        City_Name(city_idx, name, sizeof name);
        // The cast matters: toupper is undefined for negative values, which a plain char above 127
        // may have.
        for (char *c = name; *c != '\0'; ++c) *c = (char)std::toupper((unsigned char)*c);
        Print(99, 158, name);
        Build_City_Enchantment_List(city_idx, m_enchantments, m_enchantment_owners, &m_enchantment_count);
        // The list may hold up to NUM_CITY_ENCHANTMENTS entries, but the space here takes only
        // CITY_ENCHANTMENT_PRINT_MAX, so the rest is not shown.
        int16_t shown = m_enchantment_count < CITY_ENCHANTMENT_PRINT_MAX ? m_enchantment_count
                                                                         : (int16_t)CITY_ENCHANTMENT_PRINT_MAX;
        Print_City_Enchantment_List(100, 168, m_enchantments, m_enchantment_owners, shown);
    }
    CityList_Draw_Reduced_Map();
}

void CityList_Screen(void)
{
    // The list comes first because restoring the scroll position needs the number of cities.
    Build_City_List();
    CityList_Screen_Load();
    if (m_background != nullptr) Load_Palette_From_Animation(m_background);
    Clear_Palette_Changes(0, 243);
    Set_Palette_Changes(0, 255);
    Calculate_Remap_Colors();
    CityList_Restore_First_Item();
    Update_Cities_List();
    Assign_Auto_Function(CityList_Screen_Draw, 1);
    Set_Mouse_List(1, mouse_list_default);
    citylist_item_scanned_field = 0;
    Set_CityList_Screen_Help();
    Set_Input_Delay(2);
    STU_LOG(SEV_INFO, LC_KEL_SCR, "CityList_Screen: %d cities, first row %d", (int)m_city_list_count,
            (int)list_first_item);

    int frames = 0;
    bool leave = false;
    while (!leave) {
        Mark_Time();
        // Fields are made anew each pass, because scrolling changes which rows and arrows exist.
        // Field numbers are therefore good for one pass only.
        Clear_Fields();
        Update_Cities_List();
        CityList_Add_List_Fields();
        Set_Font_Style(2, 15, 15, 15);
        int16_t ok_button = Add_Button_Field(239, 182, "", m_ok_button, "O", -1);
        int16_t esc = Add_Hot_Key("\x1B");
        // An arrow that is not offered keeps NO_FIELD, and the hit > 0 tests below stop an idle or
        // negative input from being taken for it.
        int16_t up_key = NO_FIELD, up_left = NO_FIELD, up_right = NO_FIELD;
        int16_t down_key = NO_FIELD, down_left = NO_FIELD, down_right = NO_FIELD;
        if (CityList_Can_Scroll_Up()) {
            up_key = Add_Hot_Key("U");
            up_left = Add_Button_Field(11, 26, "", m_up_arrow, "", -1);
            up_right = Add_Button_Field(299, 26, "", m_up_arrow, "", -1);
        }
        if (CityList_Can_Scroll_Down()) {
            down_key = Add_Hot_Key("D");
            down_left = Add_Button_Field(11, 139, "", m_down_arrow, "", -1);
            down_right = Add_Button_Field(299, 139, "", m_down_arrow, "", -1);
        }
        int16_t hit = Get_Input();
        int16_t scanned = Scan_Input();
        bool reloaded = false;
        if (quit_game_flag) {
            current_screen = scr_Quit_To_DOS;
            leave = true;
        } else if (hit == ok_button || hit == esc || (hit == -1 && mouse_cancel_disabled == 0)) {
            // Reached by the OK button, Escape, or an input of -1 while mouse cancelling is not
            // disabled.
            Play_Left_Click();
            current_screen = scr_Main_Screen;
            leave = true;
        } else if (hit > 0 && (hit == up_key || hit == up_left || hit == up_right)) {
            CityList_Scroll_Up();
        } else if (hit > 0 && (hit == down_key || hit == down_left || hit == down_right)) {
            CityList_Scroll_Down();
        }
        // The loop stops as soon as the screen is left or the list rebuilt, because the field
        // numbers of this pass then no longer match list_cities.
        for (int16_t row = 0; row < list_item_count && !leave && !reloaded; ++row) {
            if (m_row_fields[row] == NO_FIELD || list_cities[row] < 0) continue;
            int16_t city_idx = list_cities[row];
            const City_Record &city = _CITIES[city_idx];
            if (hit == m_row_fields[row]) {
                Play_Left_Click();
                // City, plane and map position are set before leaving, so that the next screen
                // opens on this city.
                _city_idx = city_idx;
                _map_plane = city.wp;
                Center_Map(&_map_x, &_map_y, city.wx, city.wy, _map_plane);
                // Size 0 is an outpost, which has no city screen; the main map, centred on it, is
                // shown instead.
                current_screen = city.size == 0 ? scr_Main_Screen : scr_City_Screen;
                leave = true;
            } else if (hit == -m_row_fields[row]) {
                Play_Left_Click();
                // Saved before anything else is opened, so that the list comes back at the same
                // place.
                m_citylist_first_item = list_first_item;
                _city_idx = city_idx;
                if (city.size != 0) {
                    production_screen_return_screen = 1;
                    current_screen = scr_Production_Screen;
                    leave = true;
                } else {
                    // The outpost window runs inside this loop and takes over the display.
                    // Afterwards the draw function, the list, the pictures and the visible rows
                    // are set up again in that order, and reloaded skips the rest of this pass.
                    Outpost_Screen(0);
                    Assign_Auto_Function(CityList_Screen_Draw, 1);
                    Build_City_List();
                    CityList_Screen_Load();
                    CityList_Restore_First_Item();
                    Update_Cities_List();
                    reloaded = true;
                }
            }
        }
        // Only a scan that meets a row changes the highlight; anything else leaves it as it was.
        for (int16_t row = 0; row < list_item_count; ++row)
            if (scanned != 0 && scanned == m_row_fields[row]) citylist_item_scanned_field = row;
        if (!leave && !reloaded) {
            CityList_Screen_Draw();
            Toggle_Pages();
            Release_Time(1);
            // Can end the screen without any input, in which case the main screen follows.
            if (Unattended_Frame_Done(&frames)) {
                current_screen = scr_Main_Screen;
                leave = true;
            }
        }
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "CityList_Screen: leaving to screen %d", (int)current_screen);
    Leave_Screen();
    Set_Palette_Changes(0, 223);
    Update_Remap_Gray_Palette();
}
