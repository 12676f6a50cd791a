/*
 * Turns the report queues of the last world turn into text rows and shows them on a scroll that
 * unrolls over the main screen. Chancellor_Screen__WIP gives the outpost warnings first, takes the
 * heights from Chancellor_Report_Measure, keeps a copy of the main screen, plays the unrolling and
 * then waits for scrolling or closing. The rows are built again from the queues whenever the text
 * is printed, so the queues have to stay as they are while the scroll is up. The scroll position
 * and heights are shared variables, which must be set before anything is drawn.
 */
#include "turn/screens/Chancellor_Screen.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "File_Animation.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "Video.h"
#include "player/Report_Queues.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "turn/Chancellor_Report.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Events_Record.h"
#include "world/Item_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

// Offset of the text against its starting row: 0 shows the beginning, and negative values move the
// text up to show what follows.
int16_t _scroll_text_top = 0;
// A screen row, not a column: it is taken from the measured text_top_row, and the text and its
// clipping window start from it.
int16_t _scroll_start_x = 0;
// Height of the part of the text shown at once; it also sets how many frames the unrolling takes.
int16_t _scroll_text_height = 0;
// Height of the whole text, shown or not; it decides whether there is anything to scroll and how
// far.
int16_t m_report_scroll_text_height = 0;

namespace {

constexpr const char *SCROLL_LBX = "SCROLL";
constexpr int16_t SCROLL_UP_ARROW = 0;
constexpr int16_t SCROLL_DOWN_ARROW = 1;
constexpr int16_t SCROLL_UNROLL = 2;
constexpr int16_t SCROLL_PAPER = 5;

constexpr int16_t PAPER_X = 62;
constexpr int16_t PAPER_Y = 29;
constexpr int16_t BODY_X = 70;
constexpr int16_t WIDE_HEADING_X = 165;
constexpr int16_t HEADING_X = 158;
constexpr char PIECE_BREAK = '\t';  // the pieces of a line are printed one pixel apart

const uint8_t m_heading_colors[16] = {240, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47};
const uint8_t m_body_colors[16] = {247, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55};

struct Screen_Pictures {
    uint8_t *paper;
    uint8_t *up_arrow;
    uint8_t *down_arrow;
};
// Filled by Chancellor_Screen_Load at each opening. The drawing code leaves out a picture whose
// pointer is null.
Screen_Pictures m_pictures;

void City_Name(int idx, char *out, size_t size)
{
    // The result is emptied first, so an index without a live city gives an empty name. The buffer
    // therefore needs room for at least one character.
    out[0] = '\0';
    if (City_Index_Live(idx)) stu_copy_name(out, size, _CITIES[idx].name, sizeof _CITIES[idx].name);
}

int City_Population(int idx) { return City_Index_Live(idx) ? _CITIES[idx].population : 0; }

void Unit_Type_Name(int type, char *out, size_t size)
{
    out[0] = '\0';
    // The table holds a pointer here and not an array as for cities and spells, so the output size
    // serves as the limit for the source too.
    if (type >= 0 && type < NUM_UNIT_TYPES && _unit_type_table[type].name != nullptr) {
        stu_copy_name(out, size, _unit_type_table[type].name, size);
    }
}

void Spell_Name(int idx, char *out, size_t size)
{
    out[0] = '\0';
    if (spell_data_table != nullptr && idx >= 0 && idx < NUM_SPELLS) {
        stu_copy_name(out, size, spell_data_table[idx].name, sizeof spell_data_table[idx].name);
    }
}

void Building_Name(int idx, char *out, size_t size)
{
    out[0] = '\0';
    if (bldg_data_table != nullptr && idx >= 0 && idx < NUM_BUILDING_TYPES) {
        stu_copy_name(out, size, bldg_data_table[idx].name, sizeof bldg_data_table[idx].name);
    }
}

int Queue_Count(int32_t count, int32_t max)
{
    // The result bounds loops over fixed arrays, so a counter beyond the array is cut to its size:
    // a count of 12 with room for 9 gives 9, and a negative count gives 0.
    if (count < 0) return 0;
    return count > max ? max : count;
}

// A true result also proves that events_table is present, which the callers rely on when they read
// further words after the &&.
bool Event_In_Force(int word) { return events_table != nullptr && events_table->words[word] == EVENT_STATE_LASTING; }

// Indexed by the reason stored with the lost unit, so the order must match those codes: reason 1
// is the lack of gold. The leading blanks belong to the text, because it is joined directly to the
// unit's name.
const char *const m_lost_reasons[] = {
    " - deserted: lack of food.",
    " - deserted: lack of gold.",
    " - dispelled: lack of mana.",
    " deserted to make room for new units",
    " drowned because unit carrying it was destroyed.",
};

// Lays the rows out top to bottom as the scroll shows them.
struct Text_Writer {
    Chancellor_Text_Row *rows;
    int16_t count;
    // Position of the next line in pixels from the text top, not a count of lines.
    int16_t r;

    void Add(int16_t kind, int16_t x, int16_t row, const char *text)
    {
        // A full array drops the line without a report, while Heading and Body still move r on.
        if (count >= CHANCELLOR_TEXT_ROWS_MAX) return;
        Chancellor_Text_Row &out = rows[count++];
        out.kind = kind;
        out.x = x;
        out.row = row;
        stu_copy_name(out.text, sizeof out.text, text, sizeof out.text);  // a longer line is cut
    }
    void Heading(int16_t x, const char *text)
    {
        // A heading at 0 puts its first body line at 11 and a second at 18. r is then 25, and
        // after End_Section the next heading stands at 27.
        Add(crk_Heading, x, r, text);
        r = (int16_t)(r + 11);
    }
    void Body(const char *text)
    {
        Add(crk_Body, BODY_X, r, text);
        r = (int16_t)(r + 7);
    }
    void End_Section() { r = (int16_t)(r + 2); }
};

void Events_Section(Text_Writer &w)
{
    // Leaving before the heading keeps an empty section from taking any space; the other sections
    // follow the same pattern.
    if (Chancellor_Events_In_Force() == 0) return;
    w.Heading(WIDE_HEADING_X, "RANDOM EVENTS");
    char name[32];
    char line[CHANCELLOR_TEXT_SIZE];
    // Plague and population boom strike one player's city, so they are listed when that player is
    // the human; the events further down are listed whoever is playing.
    if (Event_In_Force(ev_Plague_State) && events_table->words[ev_Plague_Player] == HUMAN_PLAYER_IDX) {
        City_Name(events_table->words[ev_Plague_City], name, sizeof name);
        std::snprintf(line, sizeof line, "Plague in %s", name);
        w.Body(line);
    }
    if (Event_In_Force(ev_Population_Boom_State) &&
        events_table->words[ev_Population_Boom_Player] == HUMAN_PLAYER_IDX) {
        City_Name(events_table->words[ev_Population_Boom_City], name, sizeof name);
        std::snprintf(line, sizeof line, "Population Boom in %s", name);
        w.Body(line);
    }
    const struct {
        int word;
        const char *text;
    } world_wide[] = {
        {ev_Good_Moon_State, "Good Moon"},
        {ev_Bad_Moon_State, "Bad Moon"},
        {ev_Red_Conjunction_State, "Red Conjunction"},
        {ev_Green_Conjunction_State, "Green Conjunction"},
        {ev_Blue_Conjunction_State, "Blue Conjunction"},
        {ev_Mana_Short_State, "Mana Short"},
    };
    for (const auto &event : world_wide) {
        if (Event_In_Force(event.word)) w.Body(event.text);
    }
    w.End_Section();
}

void Disbanded_Section(Text_Writer &w)
{
    int n = Queue_Count(msg_unit_lost_ctr, MSG_UNIT_LOST_MAX);
    if (n == 0) return;
    w.Heading(WIDE_HEADING_X, "UNITS DISBANDED");
    for (int i = 0; i < n; ++i) {
        char name[40];
        char line[CHANCELLOR_TEXT_SIZE];
        Unit_Type_Name(msg_unit_lost[i].unit_type, name, sizeof name);
        int16_t reason = msg_unit_lost[i].reason;
        // A reason outside the list adds nothing, and the line shows just the unit's name.
        const char *why = reason >= 0 && reason < (int16_t)(sizeof m_lost_reasons / sizeof m_lost_reasons[0])
                              ? m_lost_reasons[reason]
                              : "";
        std::snprintf(line, sizeof line, "%s%s", name, why);
        w.Body(line);
    }
    w.End_Section();
}

void Killed_Section(Text_Writer &w)
{
    int n = Queue_Count(MSG_UnitKilled_Count, REPORT_QUEUE_MAX);
    if (n == 0) return;
    w.Heading(WIDE_HEADING_X, "UNITS KILLED");
    for (int i = 0; i < n; ++i) {
        const Msg_Unit_Killed &entry = MSG_UnitKilled_Array[i];
        char name[40];
        char spell[32];
        char city[32];
        char line[sizeof name + sizeof spell + sizeof city + 16];  // whole; the row cuts it to its size
        // The first NUM_HERO_TYPES unit types are heroes and appear under their personal names.
        // Without the names table they fall back to the name of the type.
        if (entry.unit_type >= 0 && entry.unit_type < NUM_HERO_TYPES && hero_names_table != nullptr) {
            stu_copy_name(name, sizeof name, hero_names_table[entry.unit_type].name,
                          sizeof hero_names_table[entry.unit_type].name);
        } else {
            Unit_Type_Name(entry.unit_type, name, sizeof name);
        }
        Spell_Name(entry.spell_idx, spell, sizeof spell);
        // A negative city index means that the unit was not lost in a city, so the place is left
        // out.
        if (entry.city_idx >= 0) {
            City_Name(entry.city_idx, city, sizeof city);
            std::snprintf(line, sizeof line, "%s killed by %s in %s", name, spell, city);
        } else {
            std::snprintf(line, sizeof line, "%s killed by %s", name, spell);
        }
        w.Body(line);
    }
    w.End_Section();
}

void Population_Section(Text_Writer &w, const char *heading, const uint8_t *cities, int count, const char *middle)
{
    int n = Queue_Count(count, REPORT_QUEUE_MAX);
    if (n == 0) return;
    w.Heading(HEADING_X, heading);
    for (int i = 0; i < n; ++i) {
        char name[32];
        char line[CHANCELLOR_TEXT_SIZE];
        City_Name(cities[i], name, sizeof name);
        // The three pieces are joined by PIECE_BREAK for Print_Body to split again. The population
        // is read from the city record when the text is built, not from the report.
        std::snprintf(line, sizeof line, "%s%c%s%c%d", name, PIECE_BREAK, middle, PIECE_BREAK,
                      City_Population(cities[i]));
        w.Body(line);
    }
    w.End_Section();
}

void Buildings_Section(Text_Writer &w)
{
    int n = Queue_Count(MSG_BldLost_Count, REPORT_QUEUE_MAX);
    if (n == 0) return;
    w.Heading(HEADING_X, "Destroyed Buildings");
    for (int i = 0; i < n; ++i) {
        char city[32];
        char building[32];
        char line[CHANCELLOR_TEXT_SIZE];
        City_Name(MSG_BldLost_Array[i].city_idx, city, sizeof city);
        Building_Name(MSG_BldLost_Array[i].bldg_idx, building, sizeof building);
        std::snprintf(line, sizeof line, "%s has lost its %s", city, building);
        w.Body(line);
    }
    w.End_Section();
}

void Dissipated_Sections(Text_Writer &w)
{
    int units = Queue_Count(MSG_UEsLost_Count, REPORT_QUEUE_MAX);
    if (units > 0) {
        w.Heading(HEADING_X, "UNIT SPELLS DISSIPATED");
        for (int i = 0; i < units; ++i) {
            char name[40];
            Unit_Type_Name(MSG_UEsLost_Array[i], name, sizeof name);
            w.Body(name);
        }
        w.End_Section();
    }
    int cities = Queue_Count(MSG_CEsLost_Count, REPORT_QUEUE_MAX);
    if (cities > 0) {
        w.Heading(HEADING_X, "CITY SPELLS DISSIPATED");
        for (int i = 0; i < cities; ++i) {
            char name[32];
            City_Name(MSG_CEsLost_Array[i], name, sizeof name);
            w.Body(name);
        }
        w.End_Section();
    }
    if (MSG_GEs_Lost != 0) {
        // No names are listed for global spells, so the heading and the section's gap are taken in
        // one step: 11 + 2 = 13.
        w.Add(crk_Heading, HEADING_X, w.r, "GLOBAL SPELLS DISSIPATED");
        w.r = (int16_t)(w.r + 13);
    }
}

// A body line: its pieces one pixel after each other.
void Print_Body(int16_t x, int16_t y, const char *text)
{
    char piece[CHANCELLOR_TEXT_SIZE];
    const char *at = text;
    while (true) {
        const char *end = std::strchr(at, PIECE_BREAK);
        size_t length = end != nullptr ? (size_t)(end - at) : std::strlen(at);
        // A piece longer than the buffer is cut, leaving one byte for the terminator.
        if (length >= sizeof piece) length = sizeof piece - 1;
        std::memcpy(piece, at, length);
        piece[length] = '\0';
        // Print returns the column where the piece ended, and the next piece starts one pixel
        // beyond it. With proportional letters this position is not known before printing.
        x = (int16_t)(Print(x, y, piece) + 1);
        if (end == nullptr) break;
        at = end + 1;
    }
}

void Outpost_Warning(const char *text)
{
    // With nobody to answer, the message goes to the log and no warning box is opened.
    if (Someone_Answers()) {
        Warn0(text);
    } else {
        STU_LOG(SEV_INFO, LC_GENERAL, "%s", text);
    }
}

void Outpost_Warnings(void)
{
    char text[CHANCELLOR_TEXT_SIZE];
    int lost = Queue_Count(MSG_CityLost_Count, REPORT_QUEUE_MAX);
    for (int i = 0; i < lost; ++i) {
        // The entry carries the outpost's name itself, so no live city record is needed for it.
        // The extra byte is for the terminator after a name that fills the whole field.
        char name[REPORT_OUTPOST_NAME_SIZE + 1];
        stu_copy_name(name, sizeof name, MSG_CityLost_Names[i], REPORT_OUTPOST_NAME_SIZE);
        std::snprintf(text, sizeof text, "The outpost of %s has been deserted.", name);
        Outpost_Warning(text);
    }
    int gained = Queue_Count(MSG_CityGained_Count, REPORT_QUEUE_MAX);
    for (int i = 0; i < gained; ++i) {
        // An outpost that has grown still exists, so its name is looked up by index.
        char name[32];
        City_Name(MSG_CityGained_Array[i], name, sizeof name);
        std::snprintf(text, sizeof text, "The outpost of %s has grown into a hamlet.", name);
        Outpost_Warning(text);
    }
}

// The main screen, the paper and the text clipped to the rows the scroll has opened.
void Unroll_Frame(int16_t from_advisor, int16_t frame)
{
    Set_Page_Off();
    Copy_Back_To_Off();
    // The opening grows by four rows up and down with each frame: rows 88 to 108 at frame 0, rows
    // 48 to 148 at frame 10.
    Set_Window(0, (int16_t)(88 - 4 * frame), 319, (int16_t)(108 + 4 * frame));
    if (m_pictures.paper != nullptr) Clipped_Draw(PAPER_X, PAPER_Y, m_pictures.paper);
    Chancellor_Screen_Scroll_Draw__WIP(from_advisor);
    // The window is lifted before the animation is drawn, otherwise the rolled ends would be
    // clipped to the opening.
    Reset_Window();
    Set_File_Animation_Frame(frame);
    Draw_File_Animation();
}

// The main screen under the scroll, as the unrolling started from it.
uint8_t m_main_screen[SCREEN_SIZE];

// The finished scroll again, with the text at the present text top: the paper as the last frame of
// the unrolling left it, the text within its shown rows, the rolled ends over both.
void Redraw_Finished_Scroll(int16_t from_advisor)
{
    // Must agree with the frame count in Chancellor_Screen__WIP: a height of 100 gives 107 / 8 =
    // 13 frames, so the last one is 12.
    int16_t last_frame = (int16_t)((_scroll_text_height + 7) / 8 - 1);
    Set_Page_Off();
    // The saved main screen is the starting point because the background page already holds the
    // scroll with its former text, which would show through the new.
    std::memcpy(draw_page, m_main_screen, SCREEN_SIZE);
    Set_Window(0, (int16_t)(88 - 4 * last_frame), 319, (int16_t)(108 + 4 * last_frame));
    if (m_pictures.paper != nullptr) Clipped_Draw(PAPER_X, PAPER_Y, m_pictures.paper);
    // The text gets a tighter window than the paper: starting at row 48 with a height of 100, it
    // is confined to rows 48 to 147.
    Set_Window(0, _scroll_start_x, 319, (int16_t)(_scroll_start_x + _scroll_text_height - 1));
    Chancellor_Screen_Scroll_Draw__WIP(from_advisor);
    Reset_Window();
    Set_File_Animation_Frame(last_frame);
    Draw_File_Animation();
    // The new picture becomes the background, from which Chancellor_Screen_Draw restores the
    // following frames.
    Copy_Off_To_Back();
}

// "U" and "D" move the text a line a step, never past its first or last shown row.
void Scroll_Text(int16_t from_advisor, int16_t step)
{
    // The lowest offset brings the end of the text to the bottom of the shown area. If the text is
    // 20 pixels too tall, the limit is -20, and a step of -7 from -18 stops there and not at -25.
    int16_t lowest = (int16_t)(CHANCELLOR_SHOWN_HEIGHT_MAX - m_report_scroll_text_height);
    int16_t top = (int16_t)(_scroll_text_top + step);
    if (top < lowest) top = lowest;
    // Applied last, so a text that fits, whose limit is positive, stays at 0.
    if (top > 0) top = 0;
    // At either end nothing changes and the redrawing is skipped.
    if (top == _scroll_text_top) return;
    _scroll_text_top = top;
    Redraw_Finished_Scroll(from_advisor);
}

}  // namespace

int16_t Chancellor_Report_Text(int16_t from_advisor, Chancellor_Text_Row *rows)
{
    // The order of these calls is the order on the paper, since the writer carries its position
    // from one section to the next.
    Text_Writer w{rows, 0, 0};
    if (from_advisor != 0) Events_Section(w);
    Disbanded_Section(w);
    Killed_Section(w);
    Population_Section(w, "CITY GROWTH", MSG_CityGrowth_Array, MSG_CityGrowth_Count, " has grown to a population of ");
    Population_Section(w, "CITY DEATHS", MSG_CityDeath_Array, MSG_CityDeath_Count, " now has a population of ");
    Buildings_Section(w);
    Dissipated_Sections(w);
    // After a world turn an empty report stays at zero rows; the advisor, who was asked, gets a
    // line that says so.
    if (w.count == 0 && from_advisor != 0) {
        w.Add(crk_Heading, HEADING_X, w.r, "NO EVENTS THIS MONTH");
    }
    return w.count;
}

void Chancellor_Screen_Load(void)
{
    Allocate_Reduced_Map();
    MainScr_Create_Reduced_Map_Picture();
    m_pictures.paper = LBX_Reload_Next_Picture(SCROLL_LBX, SCROLL_PAPER, _screen_seg);
    m_pictures.up_arrow = LBX_Reload_Next_Picture(SCROLL_LBX, SCROLL_UP_ARROW, _screen_seg);
    m_pictures.down_arrow = LBX_Reload_Next_Picture(SCROLL_LBX, SCROLL_DOWN_ARROW, _screen_seg);
}

void Chancellor_Screen_Draw(void)
{
    Set_Page_Off();
    Copy_Back_To_Off();
    // The up arrow shows once text has moved off the top, the down arrow while some is still
    // hidden below. The text itself is not printed here, as it is already part of the background.
    if (_scroll_text_top < 0 && m_pictures.up_arrow != nullptr) FLIC_Draw(156, 13, m_pictures.up_arrow);
    if (CHANCELLOR_SHOWN_HEIGHT_MAX - m_report_scroll_text_height < _scroll_text_top &&
        m_pictures.down_arrow != nullptr) {
        FLIC_Draw(156, 172, m_pictures.down_arrow);
    }
}

void Chancellor_Screen_Scroll_Draw__WIP(int16_t from_advisor)
{
    // Static storage keeps some 18 KB, 178 rows of 102 bytes, off the stack. The array is refilled
    // by each call, so nothing may hold on to a row between calls.
    static Chancellor_Text_Row rows[CHANCELLOR_TEXT_ROWS_MAX];
    int16_t count = Chancellor_Report_Text(from_advisor, rows);
    int16_t top = (int16_t)(_scroll_start_x + _scroll_text_top);
    for (int16_t i = 0; i < count; ++i) {
        const Chancellor_Text_Row &row = rows[i];
        int16_t y = (int16_t)(top + row.row);
        if (row.kind == crk_Heading) {
            Set_Font_Colors_15(4, m_heading_colors);
            Set_Font_Style(4, 15, 15, 15);
            Print_Centered(row.x, y, row.text);
        } else {
            Set_Font_Colors_15(1, m_body_colors);
            Set_Font_Style(1, 15, 15, 15);
            Set_Font_Spacing_Width(2);
            Print_Body(row.x, y, row.text);
        }
    }
}

void Chancellor_Screen__WIP(int16_t from_advisor)
{
    // Cleared before any drawing, so a new report starts at its beginning and not where the last
    // one was left.
    _scroll_text_top = 0;
    Chancellor_Screen_Load();
    Reset_Map_Draw();
    Main_Screen_Draw();
    Copy_Off_To_Back();

    Outpost_Warnings();

    Chancellor_Report_Size size{};
    // A size of 0 means that there is nothing to put on the scroll. The outpost warnings have been
    // given by then, so they appear even without a report.
    if (Chancellor_Report_Measure(from_advisor, &size) == 0) {
        Main_Screen_Draw();
        return;
    }
    m_report_scroll_text_height = size.full_height;
    _scroll_text_height = size.shown_height;
    _scroll_start_x = size.text_top_row;

    // Drawn again after the warnings so that the copy kept for Redraw_Finished_Scroll shows the
    // plain main screen, without a box or a scroll.
    Main_Screen_Draw();
    Copy_Off_To_Back();
    std::memcpy(m_main_screen, draw_page, SCREEN_SIZE);
    Open_File_Animation(SCROLL_LBX, SCROLL_UNROLL);
    // Each frame opens eight rows and the division rounds up, so the last rows are not cut off: a
    // height of 97 to 104 takes 13 frames.
    for (int16_t frame = 0; frame < (_scroll_text_height + 7) / 8; ++frame) {
        Mark_Time();
        Unroll_Frame(from_advisor, frame);
        // The first frame sets the palette and dissolves in; the later ones replace each other
        // directly.
        if (frame == 0) {
            Apply_Palette();
            PageFlip_Dissolve();
        } else {
            Page_Flip();
        }
        Release_Time(1);
    }
    // Chancellor_Screen_Draw does no more than copy the background and add arrows, so the opened
    // scroll has to be stored there before the input loop.
    Set_Page_Off();
    Copy_Off_To_Back();

    Clear_Fields();
    int16_t up = 0;  // no field: input is never 0 here
    int16_t down = 0;
    // The scrolling fields exist just for a text taller than the shown area. Otherwise both
    // numbers stay 0, and the tests for a nonzero input below keep them from matching.
    if (m_report_scroll_text_height >= CHANCELLOR_SHOWN_HEIGHT_MAX + 1) {
        up = Add_Hidden_Field(28, 9, 288, 25, "U", -1);
        down = Add_Hidden_Field(28, 170, 288, 190, "D", -1);
    }
    // Covers the whole screen and answers to Escape, so a click on the scroll closes it too.
    int16_t close = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
    Assign_Auto_Function(Chancellor_Screen_Draw, 1);
    Set_Input_Delay(1);
    int frames = 0;
    bool leave = false;
    while (!leave) {
        Mark_Time();
        int16_t input = Get_Input();
        // A field counts with either sign of its number, here and for the scrolling fields.
        if (quit_game_flag || (input != 0 && (input == close || input == -close))) {
            leave = true;
        } else {
            // Moving towards the beginning raises the offset, so the step for up is positive and
            // the one for down negative.
            if (input != 0 && (input == up || input == -up)) Scroll_Text(from_advisor, CHANCELLOR_LINE_HEIGHT);
            if (input != 0 && (input == down || input == -down)) Scroll_Text(from_advisor, -CHANCELLOR_LINE_HEIGHT);
            Chancellor_Screen_Draw();
            PageFlip_FX();
            Release_Time(1);
            // Ends the loop when no one is there to close the scroll, which would otherwise wait
            // for input without end.
            if (Unattended_Frame_Done(&frames)) leave = true;
        }
    }
    // The drawing function is taken off before the main screen returns, or it could paint the
    // scroll over it again.
    Deactivate_Auto_Function();
    Clear_Fields();
    Reset_Window();
    Reset_Map_Draw();
    Main_Screen_Draw();
}
