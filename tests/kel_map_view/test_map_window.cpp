// The map window: scrolling a square a frame with the wrap, draw priorities and the entity
// table, the blinking active stack, the redraw state and the animation counters.
#include "Map_View_Fixture.h"

namespace {

using MapWindow = Map_View_Test;

// A start, a target and the position expected after each call of Draw_Maps. The last step is
// listed twice in each case, to show that the window stays put once it arrives.
struct Scroll_Case {
    int16_t from_x, from_y, target_x, target_y;
    std::vector<std::pair<int16_t, int16_t>> steps;
};

TEST_F(MapWindow, ScrollsOneSquareAFrameTheShortWayAcrossTheSeam)
{
    // From 55 to 2 is 7 squares east across the seam but 53 west, so the first case goes east. The
    // fourth case moves on both axes in one frame, then holds x at 21 while y goes on to 30.
    const Scroll_Case cases[] = {
        {55, 0, 2, 0, {{56, 0}, {57, 0}, {58, 0}, {59, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}}},
        {3, 0, 58, 0, {{2, 0}, {1, 0}, {0, 0}, {59, 0}, {58, 0}, {58, 0}}},
        {12, 5, 10, 5, {{11, 5}, {10, 5}, {10, 5}}},
        {20, 28, 21, 30, {{21, 29}, {21, 30}, {21, 30}}},
        {20, 3, 20, 0, {{20, 2}, {20, 1}, {20, 0}, {20, 0}}},
        // After the clamp: column 60 is column 0, and the window goes west.
        {60, 0, 57, 0, {{59, 0}, {58, 0}, {57, 0}, {57, 0}}},
    };
    for (const Scroll_Case &c : cases) {
        int16_t x = c.from_x, y = c.from_y;
        for (const auto &step : c.steps) {
            // The position is passed by address and moved by the call, so each step starts where
            // the one before ended.
            Draw_Maps(0, 20, 12, 10, &x, &y, 0, c.target_x, c.target_y, 0);
            EXPECT_EQ(x, step.first) << "from " << c.from_x << " to " << c.target_x;
            EXPECT_EQ(y, step.second) << "from " << c.from_y << " to " << c.target_y;
            // With player 0 as the last argument the main position follows the caller's. The next
            // test passes 3 and expects it to stay.
            EXPECT_EQ(_map_x, x);
            EXPECT_EQ(_map_y, y);
        }
    }
    EXPECT_TRUE(page.Guards_Intact());
}

TEST_F(MapWindow, AnotherPlayersViewLeavesTheMainPositionAlone)
{
    _map_x = 7;
    _map_y = 4;
    int16_t x = 10, y = 10;
    Draw_Maps(0, 20, 12, 10, &x, &y, 0, 12, 10, 3);
    // The caller's own position still scrolls one square towards 12; only the shared one is left
    // alone.
    EXPECT_EQ(x, 11);
    EXPECT_EQ(_map_x, 7);
    EXPECT_EQ(_map_y, 4);
}

TEST_F(MapWindow, AUnitAcrossTheSeamTakesItsWrappedColumn)
{
    Explore_All(0);
    // With the window at 55 the column is (x - 55 + 60) % 60. World column 1 gives 6, 55 gives 0,
    // and 7 gives 12, the first column past the window's 0 to 11.
    int16_t east = Build_Unit(0, TYPE_FIGHTER, 1, 3);
    int16_t west = Build_Unit(0, TYPE_FIGHTER, 55, 4);
    int16_t outside = Build_Unit(0, TYPE_FIGHTER, 7, 3);
    Refresh_Entities(55, 0);
    EXPECT_EQ(Entity(6, 3), east);
    EXPECT_EQ(Entity(0, 4), west);
    // The unit outside has no cell to look at, so the whole table is searched for it.
    for (int16_t e : entities_on_movement_map) EXPECT_NE(e, outside);
    // The clamp's column 60 reads as column 0.
    Refresh_Entities(60, 0);
    EXPECT_EQ(Entity(1, 3), east);
}

TEST_F(MapWindow, PrioritiesDecideWhichUnitASquareShows)
{
    Explore_All(0);
    // Equal priorities: the lower index stays.
    int16_t first = Build_Unit(0, TYPE_FIGHTER, 2, 2);
    Build_Unit(0, TYPE_FIGHTER, 2, 2);
    // A ship (50) over fighters of strength up to 49.
    Build_Unit(1, TYPE_STRONG, 4, 2);
    // The ship is built between the two other units, so it can win neither by coming first nor by
    // coming last.
    int16_t ship = Build_Unit(1, TYPE_SHIP, 4, 2);
    Build_Unit(1, TYPE_FIGHTER, 4, 2);
    // A city over the units in it.
    Build_Unit(0, TYPE_STRONG, 6, 2);
    int16_t city = Build_City(0, 6, 2, 0, {.population = 5});
    Refresh_Entities(0, 0);
    EXPECT_EQ(Entity(2, 2), first);
    EXPECT_EQ(Entity(4, 2), ship);
    // One table holds units, cities and nodes: a unit is stored as its own index, a city as its
    // index added to MAP_ENTITY_CITY_FIRST.
    EXPECT_EQ(Entity(6, 2), MAP_ENTITY_CITY_FIRST + city);
    // Read as signed, since a unit that is not to be drawn has the priority -1.
    EXPECT_EQ((int8_t)_UNITS[ship].Draw_Priority, 50);
    EXPECT_EQ((int8_t)_UNITS[first].Draw_Priority, 4);
}

TEST_F(MapWindow, WhoEntersTheTable)
{
    Explore_All(0);
    Explore(9, 9, 1);
    // The owner -1 marks a dead unit. Refreshing gives it the priority -1, which keeps it out of
    // the table.
    int16_t dead = Build_Unit(-1, TYPE_STRONG, 1, 1);
    int16_t enemy_invisible = Build_Unit(1, TYPE_FIGHTER, 2, 1);
    _UNITS[enemy_invisible].enchantments = UE_INVISIBILITY;
    // Invisibility hides a unit from other players only. Player 0's own unit has the same
    // enchantment and still enters.
    int16_t own_invisible = Build_Unit(0, TYPE_FIGHTER, 3, 1);
    _UNITS[own_invisible].enchantments = UE_INVISIBILITY;
    int16_t other_plane = Build_Unit(0, TYPE_FIGHTER, 4, 1, 1);
    // This unit is on plane 1 like the one before it, but with in_tower set it must also appear
    // when plane 0 is refreshed.
    int16_t in_tower = Build_Unit(0, TYPE_FIGHTER, 9, 9, 1);
    _UNITS[in_tower].in_tower = 1;
    // Explored but not seen this turn.
    int16_t unseen = Build_Unit(1, TYPE_FIGHTER, 5, 1);
    // Clearing the square's explored byte is what keeps this enemy unit out of the table.
    _square_explored[World_Square_Index(5, 1, 0)] = 0;
    Refresh_Entities(0, 0);
    EXPECT_EQ((int8_t)_UNITS[dead].Draw_Priority, -1);
    EXPECT_EQ(Entity(1, 1), MAP_ENTITY_NONE);
    EXPECT_EQ(Entity(2, 1), MAP_ENTITY_NONE);
    EXPECT_EQ(Entity(3, 1), own_invisible);
    EXPECT_EQ(Entity(4, 1), MAP_ENTITY_NONE) << other_plane;
    EXPECT_EQ(Entity(9, 9), in_tower) << "a tower shows its units on both planes";
    EXPECT_EQ(Entity(5, 1), MAP_ENTITY_NONE) << unseen;
}

TEST_F(MapWindow, TheActiveStackIsLeftToTheBlinkingUnlessDrawnAlways)
{
    Explore_All(0);
    int16_t a = Build_Unit(0, TYPE_FIGHTER, 3, 3);
    int16_t b = Build_Unit(0, TYPE_STRONG, 3, 3);
    _unit_stack[0] = {a, 1};
    _unit_stack[1] = {b, 1};
    _unit_stack_count = 2;
    // With the flag at 0 the stack's units are kept out of the table, so their square reads as
    // empty.
    draw_active_stack_flag = 0;
    Refresh_Entities(0, 0);
    EXPECT_EQ(Entity(3, 3), MAP_ENTITY_NONE);
    draw_active_stack_flag = DRAW_ACTIVE_STACK_ALWAYS;
    Refresh_Entities(0, 0);
    // The square shows a, the stack's first entry, and not b, although b is of TYPE_STRONG.
    EXPECT_EQ(Entity(3, 3), a);
}

TEST_F(MapWindow, NodesEnterOverWhatWasThere)
{
    Explore_All(0);
    Build_Unit(0, TYPE_FIGHTER, 8, 6);
    _NODES[4] = Node_Record{};
    _NODES[4].wx = 8;
    _NODES[4].wy = 6;
    _NODES[4].owner_idx = -1;
    _NODES[7] = Node_Record{};
    _NODES[7].wx = 9;
    _NODES[7].wy = 6;
    // The second node differs by standing on an unexplored square, and so must not enter.
    _square_explored[World_Square_Index(9, 6, 0)] = 0;
    Refresh_Entities(0, 0);
    // Runs after the refresh, which has already put the unit at (8, 6); the node then takes over
    // that cell.
    Add_Nodes_To_Entities_On_Map_Window(0, 0, 0);
    EXPECT_EQ(Entity(8, 6), MAP_ENTITY_NODE_FIRST + 4);
    EXPECT_EQ(Entity(9, 6), MAP_ENTITY_NONE);
}

TEST_F(MapWindow, TheBlinkingStackShowsInFourFramesOfEight)
{
    Explore_All(0);
    int16_t a = Build_Unit(0, TYPE_FIGHTER, 3, 3);
    _unit_stack[0] = {a, 1};
    _unit_stack_count = 1;
    Reset_Draw_Active_Stack();
    ASSERT_EQ(draw_active_stack_flag, 0);
    int marked = 0;
    // Eight frames make one full round of the blinking. The total of 4 below therefore does not
    // depend on the frame at which the stack first shows.
    for (int frame = 0; frame < 8; frame++) {
        int16_t x = 0, y = 0;
        Draw_Maps(0, 20, 12, 10, &x, &y, 0, 0, 0, 0);
        // The reduced map's window covers squares 0..57 around column 6: the stack's square is
        // column 3 - minimap_x wrapped.
        int column = (3 - minimap_x + 60) % 60, row = 3 - minimap_y;
        // Adding 60 before the remainder keeps the column from going negative: with minimap_x at
        // 37 it is (3 - 37 + 60) % 60 = 26. Rows do not wrap. Colour 15 marks the stack's square.
        marked += Reduced_Pixel(column, row) == 15;
    }
    EXPECT_EQ(marked, 4);
    Set_Draw_Active_Stack_Never();
    EXPECT_EQ(draw_active_stack_flag, DRAW_ACTIVE_STACK_NEVER);
    all_units_moved = 1;
    Reset_Draw_Active_Stack();
    // The reset brings the blinking back only while a unit can still move; with all_units_moved
    // set, the flag keeps its value.
    EXPECT_EQ(draw_active_stack_flag, DRAW_ACTIVE_STACK_NEVER) << "nothing left to move: no blinking";
}

TEST_F(MapWindow, RedrawStateAndAnimationCounters)
{
    Draw_Map_Window(0, 20, 12, 10, 5, 5, 0);
    EXPECT_EQ(map_draw_prev_x, 5);
    EXPECT_EQ(map_draw_sustain, 1);
    Explore(5, 5, 0);
    // Cleared by hand, so that the value 1 found below must have been set by the second draw.
    map_draw_full = 0;
    Draw_Map_Window(0, 20, 12, 10, 5, 5, 0);
    EXPECT_EQ(map_draw_sustain, 0);
    EXPECT_EQ(map_draw_full, 1) << "an explored square switches full drawing on";

    Save_Map_Draw_State();
    // Saving also clears the previous position to -1, so the next draw does not take the window
    // for unmoved. Restoring brings the 5 back.
    EXPECT_EQ(map_draw_prev_x, -1);
    Restore_Map_Draw_State();
    EXPECT_EQ(map_draw_prev_x, 5);
    EXPECT_EQ(map_draw_prev_y, 5);

    map_anim_cycle = terrain_anim_ctr = node_anim_ctr = road_anim_ctr = 0;
    // The counters step once in four frames. 24 frames take the node and road counters through all
    // six values and back to 0, while the terrain counter, with four values, has gone round once
    // and stands at 2.
    for (int frame = 1; frame <= 24; frame++) {
        Cycle_Map_Animations();
        EXPECT_EQ(terrain_anim_ctr, (frame / 4) % 4);
        EXPECT_EQ(node_anim_ctr, (frame / 4) % 6);
        EXPECT_EQ(road_anim_ctr, (frame / 4) % 6);
    }
}

TEST_F(MapWindow, SquaresAroundAPointRepaintInPlaceAndKeepTheDrawState)
{
    Explore_All(0);
    int16_t x = 10, y = 5;
    // The position already equals the target, so this call draws without scrolling.
    Draw_Maps(0, 20, 12, 10, &x, &y, 0, 10, 5, 0);
    std::vector<uint8_t> full(page.Pixels(), page.Pixels() + SCREEN_SIZE);
    int16_t prev_x = map_draw_prev_x, prev_y = map_draw_prev_y, sustain = map_draw_sustain;
    // A figure at the square (3, 4) of the window: the 3 x 3 squares around it come back as they were.
    Fill(40, 74, 99, 127, 0);
    // The point (60, 92) is the top left of column 60 / 20 = 3 and row (92 - 20) / 18 = 4. The
    // area blanked above covers columns 2 to 4 and rows 3 to 5.
    Draw_Map_Squares_Around_Screen_Point(60, 92, 0, 10, 5);
    EXPECT_EQ(map_draw_prev_x, prev_x);
    EXPECT_EQ(map_draw_prev_y, prev_y);
    EXPECT_EQ(map_draw_sustain, sustain);
    int differing = 0;
    for (int py = 74; py < 128; py++)
        for (int px = 40; px < 100; px++) differing += page.At(px, py) != full[py * SCREEN_WIDTH + px];
    EXPECT_EQ(differing, 0);
}

// A figure between squares, on the window's edges, across the seam and on the world's last row:
// the squares repainted around it are whole squares of the window's grid, each as the whole
// window draws it, the figure's place among them, and nothing outside the map window is touched.
TEST_F(MapWindow, SquaresAroundAPointAreWholeSquaresOfTheWindow)
{
    static const int16_t kinds[] = {tt_Grasslands, tt_Forest, tt_Hills, tt_Mountain, tt_Desert, tt_Swamp, tt_Tundra};
    // One step along a row adds 3 and one step down adds 5, modulo 7, so a square differs in kind
    // from all its neighbours, diagonal ones included. A square repainted one place off would show
    // up.
    for (int y = 0; y < WORLD_HEIGHT; y++)
        for (int x = 0; x < WORLD_WIDTH; x++) _world_maps[World_Square_Index(x, y, 0)] = kinds[(x * 3 + y * 5) % 7];
    Explore_All(0);
    Build_City(0, 12, 8, 0, {.population = 6});
    Build_City(1, 57, 1, 0, {.population = 3});
    Build_Unit(0, TYPE_FIGHTER, 14, 10);
    // Fills the page before the repaint, so that a pixel still holding it counts as untouched.
    const uint8_t JUNK = 0xFD;
    struct Case {
        int16_t wx, wy, sx, sy;
        const char *what;
    } cases[] = {
        {10, 5, 70, 101, "halfway through a diagonal step by a city"},
        {10, 5, 72, 92, "through a step east"},
        {10, 5, 60, 98, "through a step south"},
        {10, 5, 60, 92, "on a square"},
        {10, 5, 8, 101, "between the first two columns"},
        {10, 5, 0, 20, "on the top-left square"},
        {10, 5, 220, 182, "on the bottom-right square"},
        {10, 5, 210, 173, "between the last two columns and rows"},
        {55, 0, 30, 29, "across the seam, between the first two rows"},
        {20, 30, 100, 182, "on the world's last row"},
    };
    // A point between squares touches up to four of them. At (70, 101) the figure is half a square
    // past column 3 and row 4, so it overlaps columns 3 and 4 and rows 4 and 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        _map_x = c.wx;
        _map_y = c.wy;
        Refresh_Entities(c.wx, c.wy);
        map_anim_cycle = terrain_anim_ctr = node_anim_ctr = road_anim_ctr = 0;
        Reset_Map_Draw();
        Draw_Map_Window(0, 20, 12, 10, c.wx, c.wy, 0);
        const std::vector<uint8_t> full(page.Pixels(), page.Pixels() + SCREEN_SIZE);
        memset(page.Pixels(), JUNK, SCREEN_SIZE);
        // Set to zero again, as before the full draw, so that both draws show the same animation
        // frame and the pixels can be compared.
        map_anim_cycle = terrain_anim_ctr = node_anim_ctr = road_anim_ctr = 0;
        Draw_Map_Squares_Around_Screen_Point(c.sx, c.sy, 0, c.wx, c.wy);
        int off_grid = 0, outside = 0, uncovered = 0;
        for (int py = 0; py < SCREEN_HEIGHT; py++) {
            for (int px = 0; px < SCREEN_WIDTH; px++) {
                const uint8_t pixel = page.At(px, py), drawn = full[py * SCREEN_WIDTH + px];
                // No lower bound is needed: ten rows of 18 pixels from y 20 end at y 199, the last
                // line of the screen.
                const bool in_window = px < Square_X(MAP_VIEW_COLUMNS) && py >= Square_Y(0);
                const bool figure =
                    px >= c.sx && px < c.sx + MAP_VIEW_SQUARE_WIDTH && py >= c.sy && py < c.sy + MAP_VIEW_SQUARE_HEIGHT;
                if (!in_window) {
                    outside += pixel != JUNK;
                } else if (figure) {
                    // Under the figure each pixel must match the full draw, because anything left
                    // over would be a trace of the figure.
                    uncovered += pixel != drawn;
                } else {
                    // Elsewhere in the window a pixel may be untouched or repainted, but a
                    // repainted one must match the full draw. This leaves open how many squares
                    // are repainted.
                    off_grid += pixel != JUNK && pixel != drawn;
                }
            }
        }
        EXPECT_EQ(off_grid, 0) << "pixels painted other than the window shows them";
        EXPECT_EQ(uncovered, 0) << "pixels of the figure's place left as they were";
        EXPECT_EQ(outside, 0) << "pixels painted outside the map window";
        EXPECT_TRUE(page.Guards_Intact());
        if (off_grid + uncovered + outside != 0) {
            // c refers to an element of the array, so subtracting the array's start gives the
            // case's index: the third case writes squares_around_2.png.
            Write_Test_Png(std::string(TOLVA_BINARY_DIR "/squares_around_") + std::to_string(&c - cases) + ".png",
                           page.Pixels(), SCREEN_WIDTH, SCREEN_HEIGHT);
        }
    }
}

}  // namespace
