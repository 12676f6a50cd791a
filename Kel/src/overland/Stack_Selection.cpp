/*
 * Builds the selected stack from the units on a square and keeps the map window placed around it.
 * Select_Unit_Stack runs the whole sequence: gather the units, sort them, choose the current unit,
 * lay out a go-to route and bring the square into view. The order matters, since sorting sets
 * _unit, which the view step then reads. The result lives in _unit_stack and _unit_stack_count,
 * which the queries at the end and the order code also use.
 */
#include "overland/Stack_Selection.h"

#include "STU_Log.h"
#include "overland/Stack_Orders.h"
#include "shell/Map_Window.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Movement_Modes.h"
#include "world/Plane_Shift.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Type_Record.h"

void Build_Unit_Stack(int16_t player_idx, int16_t wp, int16_t wx, int16_t wy)
{
    static bool overfull_logged = false;
    // Only the active marks are wiped. Unit numbers beyond the new count are left over from
    // earlier, so readers must stop at _unit_stack_count.
    for (int i = 0; i < MAX_STACK; i++) {
        _unit_stack[i].active = 0;
    }
    int16_t n = 0;
    for (int16_t j = 0; j < _units; j++) {
        Unit_Record &u = _UNITS[j];
        // Player -1 matches nobody and gives an empty stack. A unit in a tower is found from
        // either plane.
        if (player_idx == -1 || u.owner_idx != player_idx || u.wx != wx || u.wy != wy ||
            (u.wp != wp && u.in_tower != 1)) {
            continue;
        }
        if (n == MAX_STACK) {
            // The message is logged once per run, while the extra units are left out each time.
            if (!overfull_logged) {
                overfull_logged = true;
                STU_LOG(SEV_WARN, LC_GENERAL,
                        "Integrity: more than %d units of player %d on (%d,%d,%d); the rest left out", MAX_STACK,
                        player_idx, wx, wy, wp);
            }
            break;
        }
        _unit_stack[n].unit_idx = j;
        // Units that can still act start out selected, and one that was told to wait becomes ready
        // again.
        if (u.moves2 > 0 && !u.Finished && u.Status != us_Purify) {
            _unit_stack[n].active = 1;
            if (u.Status == us_Wait) {
                u.Status = us_Ready;
            }
        }
        n++;
    }
    _unit_stack_count = n;
}

// Transports get a fixed 50; other units get the melee and ranged values of their type added up,
// so 4 and 6 give 10.
static int Sort_Key(int16_t unit_idx)
{
    const Unit_Type_Record &type = _unit_type_table[_UNITS[unit_idx].type];
    return type.Transport > 0 ? 50 : type.Melee + type.Ranged;
}

void Sort_Unit_Stack(void)
{
    const int n = _unit_stack_count < MAX_STACK ? _unit_stack_count : MAX_STACK;
    for (int pass = 0; pass < n; pass++) {
        for (int i = 0; i + 1 < n; i++) {
            // The strict comparison leaves units with equal keys in unit table order.
            if (Sort_Key(_unit_stack[i].unit_idx) < Sort_Key(_unit_stack[i + 1].unit_idx)) {
                const Unit_Stack_Entry swap = _unit_stack[i];
                _unit_stack[i] = _unit_stack[i + 1];
                _unit_stack[i + 1] = swap;
            }
        }
    }
    if (n <= 0) {
        return;
    }
    // The top unit is the fallback; the first active one replaces it if there is one.
    Set_Current_Unit(_unit_stack[0].unit_idx);
    for (int i = 0; i < n; i++) {
        if (_unit_stack[i].active == 1) {
            if (_unit != _unit_stack[i].unit_idx) {
                Set_Current_Unit(_unit_stack[i].unit_idx);
            }
            break;
        }
    }
}

int16_t Select_Unit_Stack(int16_t player_idx, int16_t *map_x, int16_t *map_y, int16_t wp, int16_t wx, int16_t wy)
{
    reset_active_stack = 1;
    // A square without the player's units leaves the stack empty: the stack selected before
    // stands elsewhere and must not be taken for this square's.
    Build_Unit_Stack(player_idx, wp, wx, wy);
    if (_unit_stack_count == 0) {
        return 0;
    }
    Sort_Unit_Stack();
    // Drops the mark of the previous stack's route, which Set_Active_Stack_Movement_Path raises
    // again if it finds a new one.
    _active_stack_has_path = 0;
    if (player_idx == _current_player_idx) {
        // A route is shown only if the whole stack is on a go-to; one unit with another status is
        // enough to leave it out.
        bool all_goto = true;
        for (int i = 0; i < _unit_stack_count; i++) {
            all_goto = all_goto && _UNITS[_unit_stack[i].unit_idx].Status == us_GOTO;
        }
        if (all_goto) {
            Set_Active_Stack_Movement_Path(_unit_stack[_unit_stack_count - 1].unit_idx);
        }
    }
    Bring_Square_Into_View(map_x, map_y, _UNITS[_unit].wx, _UNITS[_unit].wy, wp);
    Set_Unit_Action_Special();
    int16_t count;
    int16_t list[MAX_STACK];
    Active_Unit_Stack(&count, list);
    Units_In_Tower(count, list, wp);
    return _unit_stack_count;
}

void Bring_Square_Into_View(int16_t *map_x, int16_t *map_y, int16_t wx, int16_t wy, int16_t wp)
{
    const bool row_shown = wy >= *map_y && wy < *map_y + MAP_VIEW_ROWS;
    // The second test covers a window that crosses the seam: with the window starting at column
    // 55, column 2 is tested as 62.
    const bool column_shown =
        (wx >= *map_x && wx < *map_x + MAP_VIEW_COLUMNS) || (wx + 60 >= *map_x && wx + 60 < *map_x + MAP_VIEW_COLUMNS);
    if (row_shown && column_shown) {
        Scroll_Map_If_Square_On_Edge(map_x, map_y, wx, wy, MAP_VIEW_COLUMNS, MAP_VIEW_ROWS);
    } else {
        // Puts the square near the middle of the window. Columns wrap, so 3 gives -3 and then 57;
        // rows are held to 0 to 30, so 38 gives 33 and then 30.
        int16_t x = (int16_t)(wx - 6);
        if (x < 0) x += 60;
        int16_t y = (int16_t)(wy - 5);
        if (y < 0) y = 0;
        if (y > 30) y = 30;
        *map_x = x;
        *map_y = y;
        _prev_world_x = x;
        _prev_world_y = y;
    }
    // The entity table depends on the window, so it is rebuilt whichever way the map was placed.
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(*map_x, *map_y, wp);
}

// Shifts the window by one column or row when the square lies on its border, and answers 1 so that
// the caller knows its entity table is out of date.
int16_t Scroll_Map_If_Square_On_Edge(int16_t *map_x, int16_t *map_y, int16_t wx, int16_t wy, int16_t width,
                                     int16_t height)
{
    const int16_t first_x = *map_x;
    bool scrolled = false;
    if (wx == first_x) {
        *map_x = (int16_t)(first_x == 0 ? 59 : first_x - 1);
        scrolled = true;
    }
    // Uses the origin from before any shift. A window of 12 columns starting at 55 ends at 66 %
    // 60, which is column 6.
    if (wx == (first_x + width - 1) % 60) {
        *map_x = (int16_t)((*map_x + 1) % 60);
        scrolled = true;
    }
    if (*map_y + height == wy + 1 && *map_y + height < 39) {
        *map_y = (int16_t)(*map_y + 1);
        scrolled = true;
    }
    if (wy == *map_y && *map_y != 0) {
        *map_y = (int16_t)(*map_y - 1);
        scrolled = true;
    }
    if (scrolled) {
        _prev_world_x = *map_x;
        _prev_world_y = *map_y;
    }
    return scrolled ? 1 : 0;
}

// A stack is as fast as its slowest selected unit: 4 and 2 give 2. The answer is also left in
// stack_moves.
int16_t Stack_Moves_Active(void)
{
    int figure = 1000;
    for (int i = 0; i < _unit_stack_count && i < MAX_STACK; i++) {
        if (_unit_stack[i].active != 1) {
            continue;
        }
        const int16_t u = _unit_stack[i].unit_idx;
        const int moves = _UNITS[u].moves2;
        if (moves < figure) {
            figure = moves;
        }
        // The transport carries the rest, so its moves alone count and the search ends.
        if (_unit_type_table[_UNITS[u].type].Transport > 0) {
            figure = moves;
            break;
        }
        if (Unit_Has_WindWalking(u)) {
            figure = moves;
        }
    }
    // The starting value of 1000 survives only when no unit is selected, and that is reported as
    // 0.
    stack_moves = (int16_t)(figure == 1000 ? 0 : figure);
    return stack_moves;
}

int16_t Stack_Has_PlanarTravel(void)
{
    // With nobody selected the question is asked for the whole stack, so all units are marked for
    // the moment.
    bool none_selected = true;
    for (int i = 0; i < _unit_stack_count && i < MAX_STACK; i++) {
        none_selected = none_selected && _unit_stack[i].active != 1;
    }
    if (none_selected) {
        for (int i = 0; i < _unit_stack_count && i < MAX_STACK; i++) _unit_stack[i].active = 1;
    }
    Active_Stack_On_Astral_Gate();
    int16_t answer = 0;
    for (int i = 0; i < _unit_stack_count && i < MAX_STACK; i++) {
        if (_unit_stack[i].active != 1) {
            continue;
        }
        const int16_t u = _unit_stack[i].unit_idx;
        answer = (_unit_type_table[_UNITS[u].type].Abilities & UA_PLANESHIFT) ||
                 (_UNITS[u].enchantments & UE_PLANARTRAVEL) || Unit_Has_PlanarTravel_Item(u);
    }
    // Takes the temporary marks off again, so that asking does not change the selection.
    if (none_selected) {
        for (int i = 0; i < _unit_stack_count && i < MAX_STACK; i++) _unit_stack[i].active = 0;
    }
    return answer;
}

// Hands on the answer of Square_Has_City unchanged; EarthGateTeleport__WIP takes a negative one to
// mean no city and any other as an index into _CITIES.
int16_t Square_Has_City_Dupe(int16_t wx, int16_t wy, int16_t wp) { return Square_Has_City(wx, wy, wp); }
