/*
 * Keeps the state of the overland map window and draws its frames. A frame starts in Draw_Maps,
 * which moves the position one step toward the target, rebuilds the entity table if it moved,
 * makes the reduced map and hands over to Draw_Map_Window for the layers. The entity table depends
 * on draw priorities stored in the unit records, so the priorities are set first, the active
 * stack's are then zeroed, and only then is the table filled. The blink flag decides whether the
 * active stack sits in that table or is drawn separately on top.
 */
#include "shell/Map_Window.h"

#include "GENDRAW.h"
#include "magic/screens/Spell_Casting_Screen.h"
#include "overland/Map_Layers.h"
#include "overland/Unit_Figure.h"
#include "shell/Reduced_Map.h"
#include "world/ALLOC.h"
#include "world/Movement_Modes.h"
#include "world/Scouting.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

int16_t _map_x;
int16_t _map_y;
int16_t _map_plane;
int16_t _prev_world_x;
int16_t _prev_world_y;

int16_t entities_on_movement_map[MAP_VIEW_ENTITIES];
// Nothing is shown until the first table is built.
static const bool m_entities_cleared = [] {
    for (int16_t &entry : entities_on_movement_map) entry = MAP_ENTITY_NONE;
    return true;
}();
int16_t draw_active_stack_flag = DRAW_ACTIVE_STACK_ALWAYS;

// No column or row is -1, so this value makes the next draw count as a new position.
int16_t map_draw_prev_x = -1;
int16_t map_draw_prev_y = -1;
int16_t map_draw_sustain;
int16_t map_draw_full = 1;
// There is one saved set, so a second save before the restore overwrites the first.
int16_t map_draw_prev_x_save = -1;
int16_t map_draw_prev_y_save = -1;
int16_t map_draw_sustain_save;

int16_t map_anim_cycle;
int16_t terrain_anim_ctr;
int16_t node_anim_ctr;
int16_t road_anim_ctr;

int16_t minimap_x;
int16_t minimap_y;
int16_t minimap_width = 58;
int16_t minimap_height = 30;

// A draw priority above this would read as negative in its signed byte.
constexpr int MAX_DRAW_PRIORITY = 127;
constexpr int TRANSPORT_DRAW_PRIORITY = 50;
// The block repainted around a moving figure, in squares each way; the units layer reads a block
// of this width as one of the window's.
constexpr int SQUARES_AROUND = 3;

static_assert(WORLD_WIDTH == 60, "Map_Wrap_X wraps at the world's width");

// The record holds the priority as an unsigned byte; the cast turns 255 back into -1, the value
// for units that are not shown.
static int8_t Unit_Draw_Priority(int unit_idx) { return (int8_t)_UNITS[unit_idx].Draw_Priority; }

static int16_t Units_In_Use(void)
{
    if (_units < 0) return 0;
    return _units > UNIT_TABLE_CAPACITY ? (int16_t)UNIT_TABLE_CAPACITY : _units;
}

// Gives each unit in use the rank by which it competes for its square. A transport gets 50;
// another unit gets melee plus ranged strength held to 1..127, so 4 and 3 give 7, and a unit
// without attacks still gets 1 and is shown. Dead units and unknown types keep -1.
void Set_Unit_Draw_Priority(void)
{
    int16_t units = Units_In_Use();
    for (int j = 0; j < units; j++) {
        Unit_Record &unit = _UNITS[j];
        int priority = -1;
        if (unit.owner_idx != -1 && unit.type < NUM_UNIT_TYPES) {
            const Unit_Type_Record &type = _unit_type_table[unit.type];
            if (type.Transport > 0) {
                priority = TRANSPORT_DRAW_PRIORITY;
            } else {
                priority = type.Melee + type.Ranged;
                if (priority <= 0) priority = 1;
                if (priority > MAX_DRAW_PRIORITY) priority = MAX_DRAW_PRIORITY;
            }
        }
        unit.Draw_Priority = (uint8_t)(int8_t)priority;
    }
    // Another player's invisible units fall back to -1, which keeps them out of the entity table.
    // This must follow the first loop, which would overwrite it.
    for (int j = 0; j < units; j++) {
        Unit_Record &unit = _UNITS[j];
        if (unit.owner_idx != -1 && unit.owner_idx != _current_player_idx && unit.type < NUM_UNIT_TYPES &&
            Unit_Has_Invisibility((int16_t)j)) {
            unit.Draw_Priority = (uint8_t)(int8_t)-1;
        }
    }
}

// Priority 0 puts the active stack below every other visible unit and lets
// Set_Entities_On_Map_Window tell it apart. Run it after Set_Unit_Draw_Priority, which would
// otherwise replace the zeros.
void Reset_Stack_Draw_Priority(void)
{
    int count = _unit_stack_count > MAX_STACK ? MAX_STACK : _unit_stack_count;
    for (int i = 0; i < count; i++) {
        int16_t unit_idx = _unit_stack[i].unit_idx;
        if (unit_idx >= 0 && unit_idx < UNIT_TABLE_CAPACITY) _UNITS[unit_idx].Draw_Priority = 0;
    }
}

// The window column of world column x for a window whose left column is wx, or -1 outside.
static int Window_Column(int x, int wx)
{
    // The wrap makes one test serve for both sides. With wx 55, world column 3 gives -52, wrapped
    // to 8, and is inside; column 54 gives -1, wrapped to 59, and is outside.
    int column = Map_Wrap_X(x - wx);
    return column < MAP_VIEW_COLUMNS ? column : -1;
}

// Rebuilds the whole table from the unit and city records. It reads the priorities as they stand,
// so they must be current, and it wipes any nodes added earlier.
void Set_Entities_On_Map_Window(int16_t wx, int16_t wy, int16_t plane)
{
    for (int16_t &entry : entities_on_movement_map) entry = MAP_ENTITY_NONE;
    int16_t units = Units_In_Use();
    for (int j = 0; j < units; j++) {
        const Unit_Record &unit = _UNITS[j];
        if (unit.owner_idx == -1 || unit.wx >= WORLD_WIDTH || unit.wy >= WORLD_HEIGHT) continue;
        // A unit in a tower shows on both planes.
        if (unit.wp != plane && unit.in_tower != 1) continue;
        if (!Check_Square_Scouted(unit.wx, unit.wy, plane)) continue;
        int row = unit.wy - wy;
        int column = Window_Column(unit.wx, wx);
        if (row < 0 || row >= MAP_VIEW_ROWS || column < 0) continue;
        int16_t &entry = entities_on_movement_map[row * MAP_VIEW_COLUMNS + column];
        int8_t priority = Unit_Draw_Priority(j);
        if (entry == MAP_ENTITY_NONE) {
            // A stack with priority 0 enters the table only while it is drawn steadily. During
            // blinking it is left out, or it would stay visible through the hidden phases.
            if (priority > 0 || (priority == 0 && draw_active_stack_flag == DRAW_ACTIVE_STACK_ALWAYS)) {
                // On an equal priority the unit found first, with the lower index, keeps the
                // square, because only a strictly higher one replaces it.
                entry = (int16_t)j;
            }
        } else if (entry < MAP_ENTITY_CITY_FIRST && priority > Unit_Draw_Priority(entry)) {
            entry = (int16_t)j;
        }
    }
    // Cities come after the units and overwrite them, so a garrisoned city is found as the city.
    // They need only an explored square, whereas units need a scouted one.
    int16_t cities = _cities < 0 ? 0 : (_cities > NUM_CITIES ? (int16_t)NUM_CITIES : _cities);
    for (int i = 0; i < cities; i++) {
        const City_Record &city = _CITIES[i];
        if (city.wp != plane || city.wx >= WORLD_WIDTH || city.wy >= WORLD_HEIGHT) continue;
        if (_square_explored[World_Square_Index(city.wx, city.wy, city.wp)] == 0) continue;
        int row = city.wy - wy;
        int column = Window_Column(city.wx, wx);
        if (row < 0 || row >= MAP_VIEW_ROWS || column < 0) continue;
        entities_on_movement_map[row * MAP_VIEW_COLUMNS + column] = (int16_t)(MAP_ENTITY_CITY_FIRST + i);
    }
}

// Call this after Set_Entities_On_Map_Window, which clears the table. A node replaces whatever its
// square held, including a unit or city.
void Add_Nodes_To_Entities_On_Map_Window(int16_t wx, int16_t wy, int16_t plane)
{
    for (int i = 0; i < NUM_NODES; i++) {
        const Node_Record &node = _NODES[i];
        if (node.wp != plane || node.wx >= WORLD_WIDTH || node.wy >= WORLD_HEIGHT) continue;
        if (_square_explored[World_Square_Index(node.wx, node.wy, node.wp)] == 0) continue;
        int row = node.wy - wy;
        int column = Window_Column(node.wx, wx);
        if (row < 0 || row >= MAP_VIEW_ROWS || column < 0) continue;
        entities_on_movement_map[row * MAP_VIEW_COLUMNS + column] = (int16_t)(MAP_ENTITY_NODE_FIRST + i);
    }
}

// Advances the blink by one phase per call and, in phases 4 to 7, draws the stack's figure and
// marks its square on the reduced map. From a flag of 0 the first three calls show nothing and the
// fourth does.
void Draw_Active_Unit_Stack(int16_t wx, int16_t wy, int16_t plane)
{
    if (draw_active_stack_flag == DRAW_ACTIVE_STACK_NEVER || _unit_stack_count <= 0) return;
    int16_t first = _unit_stack[0].unit_idx;
    if (first < 0 || first >= UNIT_TABLE_CAPACITY) return;
    const Unit_Record &unit = _UNITS[first];
    if (unit.owner_idx == -1 || (unit.wp != plane && unit.in_tower != 1)) return;
    // Drawn steadily, the stack is in the entity table with the other units.
    if (draw_active_stack_flag == DRAW_ACTIVE_STACK_ALWAYS) return;
    int16_t screen_x = unit.wx;
    int16_t screen_y = unit.wy;
    int16_t inside = World_To_Screen(wx, wy, &screen_x, &screen_y);
    // The phase moves on even if the stack is outside the window, so its mark on the reduced map
    // keeps blinking there.
    draw_active_stack_flag = (int16_t)((draw_active_stack_flag + 1) % 8);
    if (draw_active_stack_flag < 4) return;
    if (inside) {
        // The first active unit stands for the stack; if none is active, the stack's first unit
        // does.
        int16_t shown = first;
        int count = _unit_stack_count > MAX_STACK ? MAX_STACK : _unit_stack_count;
        for (int i = 0; i < count; i++) {
            if (_unit_stack[i].active == 1) {
                shown = _unit_stack[i].unit_idx;
                break;
            }
        }
        Draw_Unit_Picture(screen_x, screen_y, shown, 2);
    }
    // The picture is made again from scratch, this time with the mark on, replacing the unmarked
    // one Draw_Maps made earlier in the frame.
    if (_reduced_map_seg != nullptr) {
        Create_Reduced_Map_Picture(minimap_x, minimap_y, plane, _reduced_map_seg, minimap_width, minimap_height,
                                   unit.wx, unit.wy, 1);
    }
}

// Only the flag changes here. The stack enters the entity table when Set_Entities_On_Map_Window
// next runs.
void Set_Draw_Active_Stack_Always(void) { draw_active_stack_flag = DRAW_ACTIVE_STACK_ALWAYS; }

void Set_Draw_Active_Stack_Never(void) { draw_active_stack_flag = DRAW_ACTIVE_STACK_NEVER; }

// Forces a full repaint and starts the blink at its hidden half, provided units are left to move
// and a stack is selected. Otherwise the flag keeps its value.
void Reset_Draw_Active_Stack(void)
{
    Reset_Map_Draw();
    if (all_units_moved == 0 && _unit_stack_count >= 1) draw_active_stack_flag = 0;
}

void Reset_Map_Draw(void)
{
    map_draw_prev_x = -1;
    map_draw_prev_y = -1;
}

void Save_Map_Draw_State(void)
{
    map_draw_prev_x_save = map_draw_prev_x;
    map_draw_prev_y_save = map_draw_prev_y;
    map_draw_sustain_save = map_draw_sustain;
    // Column -1 alone is enough to force a full draw, since both coordinates must match for a
    // position to count as unchanged.
    map_draw_prev_x = -1;
}

void Restore_Map_Draw_State(void)
{
    map_draw_prev_x = map_draw_prev_x_save;
    map_draw_prev_y = map_draw_prev_y_save;
    map_draw_sustain = map_draw_sustain_save;
}

// The counters step on every fourth call, so the terrain repeats after 16 calls and nodes and
// roads after 24.
void Cycle_Map_Animations(void)
{
    map_anim_cycle = (int16_t)((map_anim_cycle + 1) % 4);
    if (map_anim_cycle == 0) {
        terrain_anim_ctr = (int16_t)((terrain_anim_ctr + 1) % 4);
        node_anim_ctr = (int16_t)((node_anim_ctr + 1) % 6);
        road_anim_ctr = (int16_t)((road_anim_ctr + 1) % 6);
    }
}

void Reduced_Map_Set_Dims(int16_t width, int16_t height)
{
    minimap_width = width;
    minimap_height = height;
}

void Draw_Map_Window(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    // A new position is painted in full for two draws: the first sets the count to 1, the second
    // lowers it to 0 and is still full, and the third reaches -1 and is not.
    if (wx == map_draw_prev_x && wy == map_draw_prev_y) {
        map_draw_sustain--;
        map_draw_full = map_draw_sustain >= 0;
    } else {
        map_draw_sustain = 1;
        map_draw_full = 1;
    }
    map_draw_prev_x = wx;
    map_draw_prev_y = wy;
    // The layers go from the ground upward, each over those before it, so their order decides what
    // covers what.
    Draw_Map_Terrain(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Minerals(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Biota(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Roads(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Cities(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Towers(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Lairs(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Units(sx, sy, w, h, wx, wy);
    Draw_Map_Nodes(sx, sy, w, h, wx, wy, plane);
    Draw_Map_Unexplored_Area(sx, sy, w, h, wx, wy, plane);
    Cycle_Map_Animations();
}

// Moves at most one square per axis, so a distant target takes several calls. The entity table is
// rebuilt only on a move; after other changes the caller must do it.
void Draw_Maps(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t *pwx, int16_t *pwy, int16_t plane, int16_t tx,
               int16_t ty, int16_t player)
{
    int16_t x = *pwx;
    int16_t y = *pwy;
    int moved = 0;
    if (tx != x) {
        bool left = tx < x;
        bool wrap = false;
        // Takes the short way across the world's seam. From column 5 to target 55 the step goes
        // left through 0 to 59, after which the plain comparison finishes the journey.
        if (tx > 50 && x < 20) {
            left = true;
            wrap = true;
        } else if (x > 50 && tx < 20) {
            left = false;
            wrap = true;
        }
        if (left) {
            x--;
            if (x < 0) x = (int16_t)(WORLD_WIDTH - 1);
            if (!wrap && x < tx) x = tx;
        } else {
            x++;
            if (x >= WORLD_WIDTH) x = (int16_t)(x - WORLD_WIDTH);
            if (!wrap && x > tx) x = tx;
        }
        moved = 1;
    }
    if (ty != y) {
        y = (int16_t)(ty > y ? y + 1 : y - 1);
        moved = 1;
    }
    if (moved) {
        Set_Unit_Draw_Priority();
        Reset_Stack_Draw_Priority();
        Set_Entities_On_Map_Window(x, y, plane);
        if (player == _current_player_idx) {
            _map_x = x;
            _map_y = y;
        }
    }
    if (_reduced_map_seg != nullptr) {
        // The reduced map is centred on the window's middle, six columns and five rows from its
        // top-left square.
        Reduced_Map_Coords(&minimap_x, &minimap_y, Map_Wrap_X(x + MAP_VIEW_COLUMNS / 2),
                           (int16_t)(y + MAP_VIEW_ROWS / 2), minimap_width, minimap_height);
        Create_Reduced_Map_Picture(minimap_x, minimap_y, plane, _reduced_map_seg, minimap_width, minimap_height, 0, 0,
                                   0);
    }
    Draw_Map_Window(sx, sy, w, h, x, y, plane);
    // On a frame that scrolled, neither the blink phase nor the separate figure is touched.
    if (!moved) Draw_Active_Unit_Stack(x, y, plane);
    Redraw_Map_Unexplored_Area(sx, sy, w, h, x, y, plane);
    Reset_Window();
    *pwx = x;
    *pwy = y;
}

// The first window column or row of the block around a figure whose place starts offset pixels
// into the window: the square before the figure's, the block kept inside the window so that a
// figure on its edge is still covered by whole squares.
static int Squares_Around_First(int offset, int square, int count)
{
    // Division is rounded down for negative offsets too. An offset of 50 with squares of 20 gives
    // 2, so the block starts at 1; an offset of 230 gives 10, held to 9 among 12 columns.
    int first = (offset >= 0 ? offset / square : -((square - 1 - offset) / square)) - 1;
    if (first > count - SQUARES_AROUND) first = count - SQUARES_AROUND;
    return first < 0 ? 0 : first;
}

void Draw_Map_Squares_Around_Screen_Point(int16_t sx, int16_t sy, int16_t plane, int16_t wx, int16_t wy)
{
    // Whole squares of the window's grid: a figure between two squares lies inside the block,
    // and a block off the grid would leave its squares half a square off their places.
    const int column = Squares_Around_First(sx - MAP_VIEW_SCREEN_X, MAP_VIEW_SQUARE_WIDTH, MAP_VIEW_COLUMNS);
    const int row = Squares_Around_First(sy - MAP_VIEW_SCREEN_Y, MAP_VIEW_SQUARE_HEIGHT, MAP_VIEW_ROWS);
    int rows = SQUARES_AROUND;
    // Rows below the world's south edge are cut off, and nothing is drawn if none remain.
    if (wy + row + rows > WORLD_HEIGHT) rows = WORLD_HEIGHT - (wy + row);
    if (rows <= 0) return;
    // Drawing the block records its own position as the last one drawn. Saving and restoring
    // around it keeps the window's redraw count intact, and the reset makes the block paint fully.
    Save_Map_Draw_State();
    Reset_Map_Draw();
    Draw_Map_Window((int16_t)(MAP_VIEW_SCREEN_X + MAP_VIEW_SQUARE_WIDTH * column),
                    (int16_t)(MAP_VIEW_SCREEN_Y + MAP_VIEW_SQUARE_HEIGHT * row), SQUARES_AROUND, (int16_t)rows,
                    Map_Wrap_X(wx + column), (int16_t)(wy + row), plane);
    Restore_Map_Draw_State();
}
