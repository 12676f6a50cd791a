/*
 * Lets the player plan a road from the selected stack's square and send its builders along it.
 * Opening the screen sums the builders' points and times the start square; a click on an explored
 * square lays a new straight line, whose turns decide its length, colour and panel text. The plan
 * lives in file-level variables and the movepath arrays, from which frames are drawn. OK turns a
 * plan with positive turns into go-to orders and starts the move. Road_Build_Start must run first,
 * because later timing divides by the points it gathers.
 */
#include "overland/Road_Build_Screen.h"

#include <cstdio>

#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Geometry.h"
#include "Help.h"
#include "Input.h"
#include "Mouse.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "overland/Game_Resources.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Movement_Modes.h"
#include "world/Square_Queries.h"
#include "world/Stack_Movement.h"
#include "world/Stack_Orders.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int LINE_BUFFER = 256;  // a straight line on the wrapping map is never longer

int16_t unit_wx, unit_wy;
int16_t m_construction_points;
int16_t m_road_builder_unit_idx = -1;
int16_t m_road_path_length;
int16_t m_road_dst_x, m_road_dst_y;
// Turns for the whole plan: positive when it can be built, 0 for none, ROAD_BUILD_BLOCKED when it
// meets water.
int16_t m_turns_to_build_road;
int16_t m_multi_colored_line_start;

int16_t m_map_grid_field = NO_FIELD;
int16_t m_reduced_grid_field = NO_FIELD;
int16_t m_cancel_button = NO_FIELD;
int16_t m_ok_button = NO_FIELD;
int16_t m_map_grid_x, m_map_grid_y;
int16_t m_reduced_grid_x, m_reduced_grid_y;

const Unit_Type_Record *Unit_Type_Of(int16_t unit_idx)
{
    uint8_t type = _UNITS[unit_idx].type;
    return type < NUM_UNIT_TYPES ? &_unit_type_table[type] : nullptr;
}

int16_t Unit_Construction(int16_t unit_idx)
{
    const Unit_Type_Record *type = Unit_Type_Of(unit_idx);
    return type != nullptr ? type->Construction : 0;
}

// The turns a square's road takes the builders: divided between their points, at least 1, when
// they have any; water stays negative.
int16_t Square_Road_Turns(int16_t wx, int16_t wy, int16_t wp)
{
    int16_t turns = Turns_To_Build_Road(wx, wy, wp);
    if (turns < 0 || m_construction_points <= 0) return turns;
    // Whole division drops the remainder: 8 turns shared by 3 points give 2, while 2 turns give 0,
    // which the next line raises to 1.
    turns = (int16_t)(turns / m_construction_points);
    return turns < 1 ? 1 : turns;
}

// Column of a world x relative to the window's left edge, allowing for the east-west wrap. With
// the window at 55, x = 2 gives -53, which is below -30 and becomes 7; x = 50 gives -5 and stays
// left of the window.
int16_t Square_Column(int16_t wx)
{
    int16_t column = (int16_t)(wx - _map_x);
    if (column < -30) column = (int16_t)(column + WORLD_WIDTH);
    return column;
}

}  // namespace

int16_t Road_Build_Start(void)
{
    // Cleared before the early returns, so a refused opening leaves no old line or turns behind.
    m_road_path_length = 0;
    m_turns_to_build_road = 0;
    m_multi_colored_line_start = 0;
    m_construction_points = 0;
    m_road_builder_unit_idx = -1;
    if (_unit_stack_count <= 0) return 0;
    const Unit_Record &first = _UNITS[_unit_stack[0].unit_idx];
    unit_wx = first.wx;
    unit_wy = first.wy;
    m_road_dst_x = unit_wx;
    m_road_dst_y = unit_wy;
    if (Square_Is_Sailable(unit_wx, unit_wy, first.wp)) return 0;
    int points = 0;
    for (int i = 0; i < _unit_stack_count && i < MAX_STACK; ++i) {
        int16_t unit_idx = _unit_stack[i].unit_idx;
        int16_t construction = Unit_Construction(unit_idx);
        if (construction <= 0) continue;
        // Endurance adds one point per builder: ratings of 2 and 1, the first with Endurance,
        // total 4.
        points += construction + (Unit_Has_Endurance(unit_idx) ? 1 : 0);
        m_road_builder_unit_idx = unit_idx;
    }
    m_construction_points = (int16_t)points;
    m_turns_to_build_road = Square_Road_Turns(unit_wx, unit_wy, first.wp);
    return 1;
}

// Replaces the plan with a line towards the clicked square; a square off the map or unexplored
// leaves the old plan as it was. The destination becomes the last square kept, which can be nearer
// than the click.
void Road_Build_Path(int16_t wx, int16_t wy)
{
    if (wx < 0 || wx >= WORLD_WIDTH || wy < 0 || wy >= WORLD_HEIGHT) return;
    if (_square_explored[World_Square_Index(wx, wy, _map_plane)] == 0) return;
    uint8_t xs[LINE_BUFFER], ys[LINE_BUFFER];
    int16_t length = Path_Wrap(unit_wx, unit_wy, wx, wy, xs, ys, LINE_BUFFER, WORLD_WIDTH);
    if (length < 0) length = 0;
    // A click 25 squares away plans only the first 10 squares of the line.
    if (length > ROAD_BUILD_MAX_SQUARES) length = ROAD_BUILD_MAX_SQUARES;
    for (int16_t i = 0; i < length; ++i) {
        // Stored from position 2, where the line drawing reads them; entries past
        // m_road_path_length are leftovers and must not be used.
        movepath_x_array[2 + i] = xs[i];
        movepath_y_array[2 + i] = ys[i];
    }
    int16_t square_turns[ROAD_BUILD_MAX_SQUARES];
    for (int16_t i = 0; i < length; ++i) square_turns[i] = Square_Road_Turns(xs[i], ys[i], _map_plane);
    int16_t total = Road_Build_Line_Turns(Square_Road_Turns(unit_wx, unit_wy, _map_plane), square_turns, &length);
    m_road_path_length = length;
    m_turns_to_build_road = total;
    m_road_dst_x = length > 0 ? xs[length - 1] : unit_wx;
    m_road_dst_y = length > 0 ? ys[length - 1] : unit_wy;
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Road_Build_Screen: line to (%d,%d) of %d squares, %d turns", (int)m_road_dst_x,
            (int)m_road_dst_y, (int)m_road_path_length, (int)m_turns_to_build_road);
}

// Adds up turns until the line ends, meets water or would pass 120. A start of 50 with squares of
// 40 and 40 reaches 90, then 130 is too many, so the length becomes 1 and 90 is returned; a total
// of exactly 120 is kept. The start's own turns are not held to the limit.
int16_t Road_Build_Line_Turns(int16_t start_turns, const int16_t *square_turns, int16_t *length)
{
    if (start_turns < 0) {
        *length = 0;
        return ROAD_BUILD_BLOCKED;
    }
    int16_t total = start_turns;
    for (int16_t i = 0; i < *length; ++i) {
        int16_t turns = square_turns[i];
        // The water square itself is counted, so for squares 4, 5, -1, 6 the length becomes 3 and
        // the drawn line reaches the water.
        if (turns < 0) {
            *length = (int16_t)(i + 1);
            return ROAD_BUILD_BLOCKED;
        }
        if (total + turns > ROAD_BUILD_MAX_TURNS) {
            *length = i;
            return total;
        }
        total = (int16_t)(total + turns);
    }
    return total;
}

Road_Build_Plan Road_Build_Current_Plan(void)
{
    // The values must keep the order of the struct's fields: all are int16_t, so a swap would
    // still compile.
    return Road_Build_Plan{
        unit_wx,      unit_wy,      m_construction_points, m_road_builder_unit_idx, m_road_path_length,
        m_road_dst_x, m_road_dst_y, m_turns_to_build_road};
}

void Road_Build_Turns_Text(int16_t turns, char *text, int size)
{
    if (size <= 0) return;
    if (turns == ROAD_BUILD_BLOCKED) {
        snprintf(text, (size_t)size, "%s", "Blocked.  Roads can not be built across large bodies of water.");
    } else if (turns > 0) {
        snprintf(text, (size_t)size, "It will take %d turn%s to complete the construction of this road.", (int)turns,
                 turns > 1 ? "s" : "");
    } else {
        text[0] = '\0';
    }
}

void Active_Stack_Roadbuilders(int16_t *count, int16_t *list)
{
    // The caller's list needs room for MAX_STACK entries, since the whole stack may qualify.
    int16_t n = 0;
    for (int i = 0; i < _unit_stack_count && i < MAX_STACK; ++i) {
        int16_t unit_idx = _unit_stack[i].unit_idx;
        if (_unit_stack[i].active == 1 && _UNITS[unit_idx].moves2 > 0 && Unit_Construction(unit_idx) > 0)
            list[n++] = unit_idx;
    }
    *count = n;
}

// Lays the path from the first listed unit's square, then gives the destination to every listed
// unit. Builders also get the turns for their own square, which rely on the construction points
// set by Road_Build_Start.
void Set_Army_Road_Building(int16_t count, const int16_t *list, int16_t wx, int16_t wy)
{
    if (count <= 0) return;
    const Unit_Record &first = _UNITS[list[0]];
    uint8_t xs[LINE_BUFFER], ys[LINE_BUFFER];
    int16_t length = Path_Wrap(first.wx, first.wy, wx, wy, xs, ys, LINE_BUFFER, WORLD_WIDTH);
    // The path is stored from position 1, one earlier than the plan, so one entry less than the
    // array holds will fit.
    if (length > MOVEPATH_ARRAY_SIZE - 1) length = MOVEPATH_ARRAY_SIZE - 1;
    for (int16_t i = 0; i < length; ++i) {
        movepath_x_array[1 + i] = xs[i];
        movepath_y_array[1 + i] = ys[i];
    }
    if (Square_Is_Sailable(first.wx, first.wy, first.wp)) return;
    for (int16_t i = 0; i < count; ++i) {
        Unit_Record &unit = _UNITS[list[i]];
        unit.Status = us_GOTO;
        unit.dst_wx = (uint8_t)wx;
        unit.dst_wy = (uint8_t)wy;
        if (Unit_Construction(list[i]) <= 0) continue;
        int16_t turns = Square_Road_Turns(unit.wx, unit.wy, _map_plane);
        unit.Rd_Constr_Left = (int8_t)(turns < 0 ? 0 : turns);
        unit.Rd_From_X = unit.wx;
        unit.Rd_From_Y = unit.wy;
        unit.wp = (uint8_t)_map_plane;
    }
}

int16_t Road_Build_Moves2_Max(void)
{
    int16_t least = 0;
    for (int i = 0; i < _unit_stack_count && i < MAX_STACK; ++i) {
        if (_unit_stack[i].active != 1) continue;
        const Unit_Record &unit = _UNITS[_unit_stack[i].unit_idx];
        if (unit.Finished == 0) continue;
        // A least of 0 marks that no unit has counted yet; finished units with 6, 4 and 8 give 4.
        if (least == 0 || unit.moves2_max < least) least = unit.moves2_max;
    }
    return least;
}

void Road_Build_Screen_Add_Fields(void)
{
    m_map_grid_field = NO_FIELD;
    m_reduced_grid_field = NO_FIELD;
    m_cancel_button = NO_FIELD;
    m_ok_button = NO_FIELD;
    // Map clicks are taken only once the window has reached its scroll target, so none is matched
    // to squares still moving.
    if (_map_x == _prev_world_x && _map_y == _prev_world_y) {
        m_map_grid_field =
            Add_Grid_Field(MAP_VIEW_SCREEN_X, MAP_VIEW_SCREEN_Y, MAP_VIEW_SQUARE_WIDTH, MAP_VIEW_SQUARE_HEIGHT,
                           MAP_VIEW_COLUMNS, MAP_VIEW_ROWS, &m_map_grid_x, &m_map_grid_y, -1);
        m_reduced_grid_field = Add_Grid_Field(REDUCED_MAP_X, REDUCED_MAP_Y, 1, 1, REDUCED_MAP_WIDTH, REDUCED_MAP_HEIGHT,
                                              &m_reduced_grid_x, &m_reduced_grid_y, -1);
    }
    if (cast_cancel_button != nullptr)
        m_cancel_button = Add_Button_Field(280, 181, "", cast_cancel_button, "C", -1);
    else
        m_cancel_button = Add_Hidden_Field(280, 181, 311, 194, "C", -1);
    if (road_ok_button != nullptr)
        m_ok_button = Add_Button_Field(246, 181, "", road_ok_button, "O", -1);
    else
        m_ok_button = Add_Hidden_Field(246, 181, 277, 194, "O", -1);
}

void Draw_Road_Building_Window(void)
{
    if (deselect_button_blockout != nullptr) FLIC_Draw(242, 173, deselect_button_blockout);
    if (road_background != nullptr) FLIC_Draw(240, 76, road_background);
    if (road_button_border != nullptr) FLIC_Draw(240, 173, road_button_border);
    static const uint8_t title_colours[16] = {8,   161, 161, 161, 161, 161, 161, 161,
                                              161, 161, 161, 161, 161, 161, 161, 161};
    Set_Font_Colors_15(4, title_colours);
    Set_Font_Style_Shadow_Down(4, 15, 15, 15);
    Set_Outline_Color(148);
    Print_Centered(280, 80, "Road");
    Print_Centered(280, 90, "Building");
    Set_Font_Style_Shadow_Down(1, 15, 15, 15);
    Set_Outline_Color(148);
    char text[100];
    Road_Build_Turns_Text(m_turns_to_build_road, text, (int)sizeof text);
    if (text[0] != '\0') Print_Paragraph(250, 106, 60, text, PARAGRAPH_LEFT);
}

// Draws the plan as segments joining square centres. Column 3 gives x = 3 * 20 + 10 = 70, and row
// 4 gives y = 4 * 18 + 20 + 9 = 101.
void Draw_Road_Build_Path_Line(void)
{
    static const uint8_t planned[4] = {108, 109, 110, 111};
    static const uint8_t blocked[4] = {200, 201, 202, 203};
    const uint8_t *colours = m_turns_to_build_road == ROAD_BUILD_BLOCKED ? blocked : planned;
    // Clips at x = 239 so the line cannot run into the panel on the right, which starts at 240.
    Set_Window(MAP_VIEW_SCREEN_X, MAP_VIEW_SCREEN_Y, MAP_VIEW_SCREEN_X + MAP_VIEW_COLUMNS * MAP_VIEW_SQUARE_WIDTH - 1,
               199);
    int16_t x1 = (int16_t)(Square_Column(unit_wx) * MAP_VIEW_SQUARE_WIDTH + MAP_VIEW_SQUARE_WIDTH / 2);
    int16_t y1 =
        (int16_t)((unit_wy - _map_y) * MAP_VIEW_SQUARE_HEIGHT + MAP_VIEW_SCREEN_Y + MAP_VIEW_SQUARE_HEIGHT / 2);
    for (int16_t i = 0; i < m_road_path_length; ++i) {
        int16_t x2 =
            (int16_t)(Square_Column(movepath_x_array[2 + i]) * MAP_VIEW_SQUARE_WIDTH + MAP_VIEW_SQUARE_WIDTH / 2);
        int16_t y2 = (int16_t)((movepath_y_array[2 + i] - _map_y) * MAP_VIEW_SQUARE_HEIGHT + MAP_VIEW_SCREEN_Y +
                               MAP_VIEW_SQUARE_HEIGHT / 2);
        Clipped_Multi_Colored_Line(x1, y1, x2, y2, colours, 4, m_multi_colored_line_start);
        x1 = x2;
        y1 = y2;
    }
    // The colour offset runs 0, 3, 2, 1, 0 from one draw to the next, which makes the line's
    // colours travel.
    m_multi_colored_line_start = (int16_t)(m_multi_colored_line_start == 0 ? 3 : m_multi_colored_line_start - 1);
    Reset_Window();
}

// Builds the full frame from back to front. The map is made to redraw every square so the previous
// line is wiped, and the new line comes after Draw_Maps because it uses the window position that
// call may have moved.
void Road_Build_Screen_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    Reset_Map_Draw();
    Draw_Maps(MAP_VIEW_SCREEN_X, MAP_VIEW_SCREEN_Y, MAP_VIEW_COLUMNS, MAP_VIEW_ROWS, &_map_x, &_map_y, _map_plane,
              _prev_world_x, _prev_world_y, _current_player_idx);
    if (main_background_seg != nullptr) FLIC_Draw(0, 0, main_background_seg);
    Draw_World_Window(REDUCED_MAP_X, REDUCED_MAP_Y, REDUCED_MAP_WIDTH, REDUCED_MAP_HEIGHT);
    Main_Screen_Draw_Game_Buttons();
    Main_Screen_Draw_Status_Window();
    Draw_Road_Building_Window();
    Draw_Road_Build_Path_Line();
}

void Road_Build_Screen(void)
{
    if (!Road_Build_Start()) {
        // The screen that opened it must not be chosen again.
        current_screen = scr_Main_Screen;
        STU_LOG(SEV_INFO, LC_KEL_SCR, "Road_Build_Screen: no road can start on this square");
        return;
    }
    Reset_Draw_Active_Stack();
    Set_Outline_Color(0);
    Assign_Auto_Function(Road_Build_Screen_Draw, 1);
    Allocate_Reduced_Map();
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(_map_x, _map_y, _map_plane);
    Reset_Map_Draw();
    MainScr_Create_Reduced_Map_Picture();
    Set_Road_Build_Screen_Help_List();
    Set_Input_Delay(1);
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Road_Build_Screen: opened at (%d,%d) with %d construction points, %d turns",
            (int)unit_wx, (int)unit_wy, (int)m_construction_points, (int)m_turns_to_build_road);

    int frames = 0;
    bool leave = false;
    while (!leave) {
        Mark_Time();
        Clear_Fields();
        Road_Build_Screen_Add_Fields();
        int16_t hit = Get_Input();
        if (quit_game_flag) {
            current_screen = scr_Quit_To_DOS;
            leave = true;
        } else if (hit == m_cancel_button) {
            Play_Left_Click();
            current_screen = scr_Main_Screen;
            leave = true;
        } else if (hit == m_ok_button) {
            Play_Left_Click();
            // A blocked or empty plan gives no orders; OK then only closes the screen.
            if (m_turns_to_build_road > 0) {
                Clear_Fields();
                // Stops Road_Build_Screen_Draw from running as the auto function while the stack
                // moves.
                Deactivate_Auto_Function();
                int16_t count = 0;
                int16_t list[MAX_STACK];
                Active_Stack_Roadbuilders(&count, list);
                if (count > 0) {
                    Set_Army_Road_Building(count, list, m_road_dst_x, m_road_dst_y);
                    STU_LOG(SEV_INFO, LC_KEL_SCR, "Road_Build_Screen: %d builders ordered to (%d,%d)", (int)count,
                            (int)m_road_dst_x, (int)m_road_dst_y);
                    Stack_Move_To(_current_player_idx, list[0], m_road_dst_x, m_road_dst_y, &_map_x, &_map_y,
                                  _map_plane);
                    WIZ_NextIdleStack(_current_player_idx, &_map_x, &_map_y, &_map_plane);
                }
            }
            current_screen = scr_Main_Screen;
            leave = true;
        } else if (hit == m_map_grid_field && hit > 0) {
            Play_Left_Click();
            // Column 9 with the window at 55 is 64, wrapped to 4. Rows do not wrap;
            // Road_Build_Path refuses one past the map.
            int16_t wx = Map_Wrap_X(m_map_grid_x + _map_x);
            int16_t wy = (int16_t)(m_map_grid_y + _map_y);
            Reset_Map_Draw();
            Road_Build_Path(wx, wy);
        } else if (hit == m_reduced_grid_field && hit > 0) {
            Play_Left_Click();
            MainScr_Center_On_Reduced_Map(m_reduced_grid_x, m_reduced_grid_y);
            Set_Mouse_List(1, mouse_list_default);
            Reset_Map_Draw();
        } else if (hit == -m_map_grid_field && m_map_grid_field > 0) {
            // Moves only the scroll target, so that the picked square lands at column 6, row 5:
            // picking column 9, row 2 shifts it by 3 and -3. The clamp must follow because the sum
            // can leave the map.
            _prev_world_x = (int16_t)(_prev_world_x + m_map_grid_x - 6);
            _prev_world_y = (int16_t)(_prev_world_y + m_map_grid_y - 5);
            Clamp_Map_Window_Position();
        }
        if (!leave) {
            Road_Build_Screen_Draw();
            PageFlip_FX();
            Release_Time(1);
            // The counter lives outside the loop, so an unattended run can leave here although no
            // button is pressed.
            if (Unattended_Frame_Done(&frames)) {
                current_screen = scr_Main_Screen;
                leave = true;
            }
        }
    }
    Leave_Screen();
}
