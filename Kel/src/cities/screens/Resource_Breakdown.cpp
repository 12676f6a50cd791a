/*
 * Shows a pop-up that splits one city resource into lines of icons and labels. Resource_Breakdown
 * allocates the list and labels, reads the label texts, fills the list for the chosen row and then
 * loops until a click, a key or a quit closes it. Its draw function takes everything from the
 * shared m_state, so the buffers have to be ready before the first redraw. For most rows the list
 * holds amounts by line, while for the building upkeep row it holds building indices and is drawn
 * by a separate path with paging.
 */
#include "cities/screens/Resource_Breakdown.h"

#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Video.h"
#include "cities/screens/City_Screen.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"

namespace {

constexpr int LABEL_FIRST[7] = {0, 0, 15, 30, 30, 45, 60};
// The buildings whose status 0 earns a line its " (Replaced)" mark, per line; 0 none.
// clang-format off
constexpr int8_t REPLACED_FOOD[RESOURCE_BREAKDOWN_LINES] =
    {0, bt_Healers_Grove, bt_Granary, bt_Farm_Market, bt_Woodcraft_Guild};
constexpr int8_t REPLACED_PRODUCTION[RESOURCE_BREAKDOWN_LINES] =
    {0, 0, 0, bt_Sawmill, bt_Woodcraft_Guild, bt_Miners_Guild, bt_Machine_Works};
constexpr int8_t REPLACED_GOLD[RESOURCE_BREAKDOWN_LINES] =
    {0, 0, 0, 0, 0, bt_Miners_Guild, 0, bt_Market, bt_Counting_House, bt_Trade_Guild};
constexpr int8_t REPLACED_POWER[RESOURCE_BREAKDOWN_LINES] =
    {0, 0, bt_Shrine, bt_Temple, bt_Great_Temple, bt_Sanctum, bt_Healers_Grove, bt_Mage_Guild,
     0, 0, 0, 0, bt_Miners_Guild};
constexpr int8_t REPLACED_RESEARCH[RESOURCE_BREAKDOWN_LINES] =
    {bt_Study_Hall, bt_Lore_Hall, bt_Academy, bt_Mage_Guild};
// clang-format on
const uint8_t m_title_colors[16] = {185, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47};
const uint8_t m_text_colors[16] = {184, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55};

struct Breakdown_State {
    // The row chosen by the player; it selects the title, the icons, the table of replaced
    // buildings and the meaning of breakdown.
    int16_t resource_id;
    int16_t line_count;
    // First building shown in the upkeep list: 0 or RESOURCE_MAINTENANCE_PAGE. The other rows do
    // not page.
    int16_t first_line;
    // Amounts by line for most rows, but building indices packed from the start for
    // rr_Gold_Upkeep.
    int16_t *breakdown;  // RESOURCE_BREAKDOWN_LIST_MAX entries
    char (*labels)[RESOURCE_LABEL_SIZE];
    uint8_t *window_top;
    uint8_t *window_bottom;
};
Breakdown_State m_state;

}  // namespace

void Resource_Label_From_Record(const uint8_t *record, char *label)
{
    // Stops at the first zero byte or after 49 characters, which leaves room for the terminator.
    size_t n = 0;
    while (n < RESOURCE_LABEL_SIZE - 1 && record[n] != 0) ++n;
    std::memcpy(label, record, n);
    label[n] = '\0';
}

// For n 23 at x 70, two tens go to 70 and 78, the ones start at 70 + 16 + 6 = 92 and stand 8
// apart, and the result is 92 + 24 + 4 = 120. A missing picture is skipped, but its space still
// counts.
int16_t Draw_Stat_Icons_10_And_1(int16_t x, int16_t y, int16_t n, uint8_t *one, uint8_t *ten)
{
    int tens = n / 10;
    for (int t = 0; t < tens; ++t)
        if (ten != nullptr) FLIC_Draw((int16_t)(x + 8 * t), y, ten);
    if (tens > 0) {
        x = (int16_t)(x + 8 * tens + 6);
        n = (int16_t)(n % 10);
    }
    // Reached with 0 for a round number: 20 at x 70 returns 92, just past the tens.
    if (n <= 0) return x;
    // Four or more ones are set closer together, at 6 instead of 8, to keep the row short.
    int spacing = n < 4 ? 8 : 6;
    for (int i = 0; i < n; ++i)
        if (one != nullptr) FLIC_Draw((int16_t)(x + spacing * i), y, one);
    return (int16_t)(x + n * spacing + 4);
}

void Resource_Breakdown_Shown(int16_t *first_line, int16_t *line_count)
{
    *first_line = m_state.first_line;
    *line_count = m_state.line_count;
}

namespace {

const char *Breakdown_Title(int16_t row)
{
    switch (row) {
    case rr_Production: return "Production";
    case rr_Gold_Upkeep: return "Building Maintenance";
    case rr_Gold_Income: return "Gold";
    case rr_Power: return "Magical Power";
    case rr_Research: return "Spell Research";
    default: return "Food";
    }
}

// Small (one) and big (ten) icon entries of BACKGRND per row.
void Row_Icons(int16_t row, int16_t amount, uint8_t **one, uint8_t **ten)
{
    int kind = 0;
    switch (row) {
    case rr_Production: kind = 1; break;
    case rr_Gold_Upkeep:
    case rr_Gold_Income: kind = 2; break;
    case rr_Power: kind = 3; break;
    case rr_Research: kind = 4; break;
    default: kind = 0; break;
    }
    // A food shortage has its own pair of icons. The other cases use two parallel runs: gold is
    // kind 2, giving entries 42 and 90, the same ones the upkeep list draws.
    if (kind == 0 && amount < 0) {
        *one = gfx_backgrnd_seg[94];
        *ten = gfx_backgrnd_seg[95];
        return;
    }
    *one = gfx_backgrnd_seg[40 + kind];
    *ten = gfx_backgrnd_seg[88 + kind];
}

const int8_t *Replaced_Table(int16_t row)
{
    switch (row) {
    case rr_Production: return REPLACED_PRODUCTION;
    case rr_Gold_Upkeep:
    case rr_Gold_Income: return REPLACED_GOLD;
    case rr_Power: return REPLACED_POWER;
    case rr_Research: return REPLACED_RESEARCH;
    default: return REPLACED_FOOD;
    }
}

// The value -32768 has no positive partner in 16 bits, so it becomes 32767 instead of staying
// negative.
int16_t Abs16(int16_t v) { return (int16_t)(v < 0 ? (v == -32768 ? 32767 : -v) : v); }

void Draw_Maintenance_Lines(const City_Record &city, int16_t top)
{
    int16_t y = (int16_t)(top + 38);
    // The page's end is cut to the list: with 20 buildings and first_line 17, entries 17 to 19 are
    // drawn.
    int16_t last = (int16_t)(m_state.first_line + RESOURCE_MAINTENANCE_PAGE);
    if (last > m_state.line_count) last = m_state.line_count;
    // Two passes are needed: the first draws the icons and finds the widest row, and the second
    // prints the names from that x, so that they line up in one column.
    int16_t label_x = 70;
    for (int16_t i = m_state.first_line; i < last; ++i, y = (int16_t)(y + 8)) {
        int16_t b = m_state.breakdown[i];
        int16_t upkeep = bldg_data_table != nullptr ? Abs16(bldg_data_table[b].maintenance_cost) : 0;
        int16_t end =
            Draw_Stat_Icons_10_And_1(70, (int16_t)(y - 1), upkeep, gfx_backgrnd_seg[42], gfx_backgrnd_seg[90]);
        if (end > label_x) label_x = end;
    }
    y = (int16_t)(top + 38);
    for (int16_t i = m_state.first_line; i < last; ++i, y = (int16_t)(y + 8)) {
        int16_t b = m_state.breakdown[i];
        char text[64] = "";
        if (bldg_data_table != nullptr) {
            std::memcpy(text, bldg_data_table[b].name, sizeof bldg_data_table[b].name);
            text[sizeof bldg_data_table[b].name] = '\0';
        }
        if (city.bldg_status[b] == 0) std::strcat(text, " (Replaced)");
        Print(label_x, y, text);
    }
    if (m_state.line_count > RESOURCE_MAINTENANCE_PAGE) Print(217, 167, "More");
}

}  // namespace

void Resource_Breakdown_Draw(void)
{
    const City_Record &city = _CITIES[_city_idx];
    int16_t shown = m_state.line_count < RESOURCE_MAINTENANCE_PAGE ? m_state.line_count : RESOURCE_MAINTENANCE_PAGE;
    // The window grows with the lines and is centered on y 100. Five lines give a = 55 and top =
    // 100 - 103 / 2 = 49; a full page of 17 gives a = 151 and top = 1.
    int16_t a = (int16_t)(8 * shown + 15);
    int16_t top = (int16_t)(100 - (a + 48) / 2);
    Set_Page_Off();
    Copy_Back_To_Off();
    if (m_state.window_top != nullptr) {
        // Cuts the top picture off one row above where the bottom picture starts, so the two meet
        // without overlap at any height.
        Set_Window(0, 0, 319, (int16_t)(top + a + 23));
        Clipped_Draw(50, top, m_state.window_top);
        Reset_Window();
    }
    if (m_state.window_bottom != nullptr) FLIC_Draw(50, (int16_t)(top + a + 24), m_state.window_bottom);
    Set_Font_Colors_15(4, m_title_colors);
    Print_Centered(153, (int16_t)(top + 26), Breakdown_Title(m_state.resource_id));
    Set_Font_Colors_15(1, m_text_colors);
    // The list holds building indices here, so the code below, which reads amounts, must not run
    // on it.
    if (m_state.resource_id == rr_Gold_Upkeep) {
        Draw_Maintenance_Lines(city, top);
        return;
    }
    int16_t label_x = 70;
    int16_t y = (int16_t)(top + 38);
    for (int i = 0; i < RESOURCE_BREAKDOWN_LINES; ++i) {
        int16_t amount = m_state.breakdown[i];
        // Empty lines take up no row. The label pass below skips the same lines, which keeps icons
        // and labels side by side.
        if (amount == 0) continue;
        uint8_t *one = nullptr;
        uint8_t *ten = nullptr;
        Row_Icons(m_state.resource_id, amount, &one, &ten);
        int16_t end = Draw_Stat_Icons_10_And_1(70, (int16_t)(y - 1), Abs16(amount), one, ten);
        if (end > label_x) label_x = end;
        y = (int16_t)(y + 8);
    }
    const int8_t *replaced = Replaced_Table(m_state.resource_id);
    y = (int16_t)(top + 38);
    for (int i = 0; i < RESOURCE_BREAKDOWN_LINES; ++i) {
        if (m_state.breakdown[i] == 0) continue;
        // A label has at most 49 characters and the mark adds 11, so with the terminator 61 bytes
        // are used at most.
        char text[RESOURCE_LABEL_SIZE + 16];
        std::strcpy(text, m_state.labels[i]);
        // Zero stands for no building, so it must not be looked up in the status array.
        if (replaced[i] > 0 && city.bldg_status[replaced[i]] == 0) std::strcat(text, " (Replaced)");
        Print(label_x, y, text);
        y = (int16_t)(y + 8);
    }
}

void Resource_Breakdown(int16_t row)
{
    // Leaves before any buffer is allocated, since the row is used as an index into LABEL_FIRST.
    if (row < rr_Food_Consumed || row > rr_Research) return;
    m_state = {};
    m_state.resource_id = row;
    m_state.breakdown = (int16_t *)(void *)Near_Allocate_First(RESOURCE_BREAKDOWN_LIST_MAX * sizeof(int16_t));
    m_state.labels =
        (char(*)[RESOURCE_LABEL_SIZE])(void *)Near_Allocate_Next(RESOURCE_BREAKDOWN_LINES * RESOURCE_LABEL_SIZE);
    uint8_t *record = Near_Allocate_Next(RESOURCE_LABEL_RECORD_SIZE);
    std::memset(m_state.breakdown, 0, RESOURCE_BREAKDOWN_LIST_MAX * sizeof(int16_t));
    for (int i = 0; i < RESOURCE_BREAKDOWN_LINES; ++i) {
        LBX_Load_Data_Static("LISTDAT", 0, record, (int16_t)(LABEL_FIRST[row] + i), 1, RESOURCE_LABEL_RECORD_SIZE);
        Resource_Label_From_Record(record, m_state.labels[i]);
    }
    m_state.window_top = LBX_Reload_Next_Picture("HELP", 0, _screen_seg);
    m_state.window_bottom = LBX_Reload_Next_Picture("HELP", 1, _screen_seg);
    Clear_Fields();
    Deactivate_Help_List();
    Assign_Auto_Function(Resource_Breakdown_Draw, 1);
    // Keeps the screen under the pop-up as the back page; the draw function restores it first, so
    // a shorter page leaves nothing of a longer one behind.
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();

    switch (row) {
    case rr_Production: City_Production_Breakdown(_city_idx, m_state.breakdown); break;
    case rr_Gold_Upkeep:
    case rr_Gold_Income: City_Gold_Breakdown(_city_idx, m_state.breakdown); break;
    case rr_Power: City_Power_Breakdown(_city_idx, m_state.breakdown); break;
    case rr_Research: City_Research_Breakdown(_city_idx, m_state.breakdown); break;
    default: City_Food_Breakdown(_city_idx, m_state.breakdown); break;
    }
    // Only lines with an amount are counted, as this number sets the window's height.
    for (int i = 0; i < RESOURCE_BREAKDOWN_LINES; ++i)
        if (m_state.breakdown[i] != 0) ++m_state.line_count;
    // For upkeep the amounts are cleared and replaced by the list of buildings, and the count is
    // replaced with them.
    if (row == rr_Gold_Upkeep) {
        std::memset(m_state.breakdown, 0, RESOURCE_BREAKDOWN_LIST_MAX * sizeof(int16_t));
        m_state.line_count = City_Maintenance_List(_city_idx, m_state.breakdown);
    }

    bool leave = false;
    // An unattended headless run closes the window after its frames.
    int unattended = 0;
    while (!leave) {
        Mark_Time();
        Clear_Fields();
        // A value that cannot pass the test more > 0, for the case where no "More" field is added.
        int16_t more = -1000;
        if (m_state.line_count > RESOURCE_MAINTENANCE_PAGE) more = Add_Hidden_Field(217, 166, 240, 175, "M", -1);
        // Covers the whole screen, so a click elsewhere or Escape closes the pop-up.
        Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
        int16_t input = Get_Input();
        if (quit_game_flag || Unattended_Frame_Done(&unattended)) {
            leave = true;
        } else if (input == more && more > 0) {
            // Switches between the two pages: from 0 to 17, and from 17 back to 0.
            m_state.first_line = (int16_t)(m_state.first_line == 0 ? RESOURCE_MAINTENANCE_PAGE : 0);
        } else if (input > 0) {
            leave = true;
        }
        if (!leave) {
            Resource_Breakdown_Draw();
            Toggle_Pages();
            Release_Time(1);
        }
    }
    // Takes down the fields and the draw function, so that the pop-up is not redrawn after it has
    // closed.
    Clear_Fields();
    Deactivate_Help_List();
    Deactivate_Auto_Function();
}
