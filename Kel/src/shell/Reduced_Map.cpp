/*
 * Makes small pictures of the world at one pixel per square, and a larger grey one at four by four
 * pixels per square, and positions the map window around a given square. For a reduced map,
 * Reduced_Map_Coords finds the top-left square, Create_Reduced_Map_Picture fills the shared
 * picture buffer with terrain, cities and an optional mark, and a draw function then copies it to
 * the screen. Pixels are stored column by column, so a square's pixel is at column times height
 * plus row. Terrain colours are kept between calls and reused while their sources stay the same.
 */
#include "shell/Reduced_Map.h"

#include <cstring>
#include <vector>

#include "GENDRAW.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "overland/Game_Resources.h"
#include "overland/Map_Layers.h"
#include "shell/Map_Window.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Square_Queries.h"

uint8_t *_reduced_map_seg;
int16_t reduced_map_x;
int16_t reduced_map_y;
int16_t reduced_map_mark_cycle;
// Indexed by a player's banner_id; larger values take the neutral colour instead.
const uint8_t COL_MinimapBanners[6] = {171, 216, 205, 201, 210, 50};

namespace {

constexpr uint8_t REDUCED_MAP_UNEXPLORED = 1;
constexpr uint8_t REDUCED_MAP_MARK = 15;
constexpr uint8_t WINDOW_BRACKETS = 13;
constexpr int CARTOGRAPH_BLOCK = 4;
constexpr int CARTOGRAPH_TABLE = 256;

// Guards the fixed size of the picture buffer: the header and one byte per pixel must fit, and
// both sizes must be positive. A 58 by 30 map needs 1740 bytes besides the header.
bool Reduced_Map_Fits(int16_t w, int16_t h)
{
    return w > 0 && h > 0 && PICTURE_BITMAP_HEADER + (int)w * h <= REDUCED_MAP_PICTURE_BYTES;
}

// The pixels of each partly explored value (1..14) that the cartographer blacks out in a square's
// 4 x 4 block, as (column, row); -1 ends a list.
const int8_t m_cartograph_edges[14][8][2] = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 1}},
    {{0, 3}, {1, 3}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 2}},
    {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {-1, -1}},
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 2}},
    {{0, 3}, {3, 0}, {-1, -1}},
    {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {-1, -1}},
    {{3, 3}, {-1, -1}},
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}},
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {-1, -1}},
    {{0, 0}, {3, 3}, {-1, -1}},
    {{0, 3}, {-1, -1}},
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {-1, -1}},
    {{0, 0}, {-1, -1}},
    {{3, 0}, {-1, -1}},
};

// The terrain colours of the last picture made, with everything they were made from: the main
// screen makes the same picture every frame, and comparing what it reads costs a fraction of
// reading it square by square.
struct Kept_Terrain_Colours {
    // Stays false until Paint_Terrain has filled the other fields for the first time.
    bool valid = false;
    int16_t left = 0, top = 0, plane = 0, w = 0, h = 0;
    // The address alone would miss colours changed in place, so the bytes are kept and compared as
    // well.
    const uint8_t *colours = nullptr;
    std::vector<uint8_t> colour_bytes;
    // Rows are kept at the world's full width, because a picture that crosses the seam takes
    // columns from both ends.
    std::vector<int16_t> terrain;  // the world rows the picture covers
    std::vector<uint8_t> explored;
    std::vector<uint8_t> pixels;
};
Kept_Terrain_Colours m_kept;

// Row i starts at byte i, and its next pixel lies h bytes further on, as the column order
// requires.
void Paint_Rows(int16_t left, int16_t top, int16_t plane, uint8_t *pixels, int16_t w, int16_t h)
{
    for (int i = 0; i < h; i++) Terrain_Reduced_Map_Row(left, (int16_t)(top + i), plane, w, pixels + i, h);
}

// The squares' terrain colours into the column-ordered pixels of a w x h picture (plane valid).
void Paint_Terrain(int16_t left, int16_t top, int16_t plane, uint8_t *pixels, int16_t w, int16_t h)
{
    // Only rows inside the world can be compared. With top -3 and height 30 they are 0 to 26,
    // which makes 27 rows of 60 squares.
    int first = top < 0 ? 0 : top;
    int last = top + h < WORLD_HEIGHT ? top + h : WORLD_HEIGHT;
    // Without source data, or with no row inside the world, there is nothing to compare, so the
    // rows are painted directly and the kept picture is left as it was.
    if (_world_maps == nullptr || _square_explored == nullptr || m_terrain_lbx_002 == nullptr || first >= last) {
        Paint_Rows(left, top, plane, pixels, w, h);
        return;
    }
    const int16_t *terrain = _world_maps + World_Square_Index(0, first, plane);
    const uint8_t *explored = _square_explored + World_Square_Index(0, first, plane);
    const size_t squares = (size_t)(last - first) * WORLD_WIDTH;
    const size_t count = (size_t)w * h;
    Kept_Terrain_Colours &k = m_kept;
    // The cheap comparisons come first, and the sizes must match before memcmp reads the kept
    // bytes. The explored bytes need no size test of their own, as they are stored together with
    // the terrain at the same count.
    if (k.valid && k.left == left && k.top == top && k.plane == plane && k.w == w && k.h == h &&
        k.colours == m_terrain_lbx_002 && k.colour_bytes.size() == m_terrain_lbx_002_length &&
        k.terrain.size() == squares &&
        // An empty entry has no bytes to compare (memcmp takes no null pointer, even for 0 bytes).
        (m_terrain_lbx_002_length == 0 ||
         std::memcmp(k.colour_bytes.data(), m_terrain_lbx_002, m_terrain_lbx_002_length) == 0) &&
        std::memcmp(k.terrain.data(), terrain, squares * sizeof(int16_t)) == 0 &&
        std::memcmp(k.explored.data(), explored, squares) == 0) {
        std::memcpy(pixels, k.pixels.data(), count);
        return;
    }
    Paint_Rows(left, top, plane, pixels, w, h);
    k.valid = true;
    k.left = left;
    k.top = top;
    k.plane = plane;
    k.w = w;
    k.h = h;
    k.colours = m_terrain_lbx_002;
    k.colour_bytes.assign(m_terrain_lbx_002, m_terrain_lbx_002 + m_terrain_lbx_002_length);
    k.terrain.assign(terrain, terrain + squares);
    k.explored.assign(explored, explored + squares);
    // Copied before the caller adds cities and the mark, so the kept pixels hold terrain only and
    // those additions are made anew on each call.
    k.pixels.assign(pixels, pixels + count);
}

}  // namespace

// Finds the top-left square of a view centred on (cx, cy). With cx 10 and w 58 the left column is
// -19, wrapped to 41. The top is not held inside the world and can be negative near the north
// edge.
void Reduced_Map_Coords(int16_t *x, int16_t *y, int16_t cx, int16_t cy, int16_t w, int16_t h)
{
    int left = cx - w / 2;
    if (left <= 0) left = Map_Wrap_X(left);
    *x = (int16_t)left;
    *y = (int16_t)(cy - h / 2);
}

// Builds the picture in layers: blank, terrain, cities, mark. A null or oversized request leaves
// the buffer untouched, while an invalid plane yields a blank picture of the right size.
void Create_Reduced_Map_Picture(int16_t left, int16_t top, int16_t plane, uint8_t *picture, int16_t w, int16_t h,
                                int16_t mark_x, int16_t mark_y, int16_t mark_on)
{
    if (picture == nullptr || !Reduced_Map_Fits(w, h)) return;
    Create_Blank_Picture(w, h, picture, REDUCED_MAP_UNEXPLORED);
    if (plane < 0 || plane >= NUM_PLANES) return;
    uint8_t *pixels = picture + PICTURE_BITMAP_HEADER;
    Paint_Terrain(left, top, plane, pixels, w, h);
    int16_t cities = _cities < 0 ? 0 : (_cities > NUM_CITIES ? (int16_t)NUM_CITIES : _cities);
    for (int i = 0; i < cities; i++) {
        const City_Record &city = _CITIES[i];
        if (city.wp != plane || city.wx >= WORLD_WIDTH || city.wy >= WORLD_HEIGHT) continue;
        if (_square_explored[World_Square_Index(city.wx, city.wy, city.wp)] == 0) continue;
        // Wrapping places cities beyond the seam: with left 41, a city at column 5 gives -36,
        // wrapped to 24. A city outside the view lands at w or more and is skipped.
        int column = Map_Wrap_X(city.wx - left);
        int row = city.wy - top;
        if (column >= w || row < 0 || row >= h) continue;
        uint8_t colour = COL_MinimapNeutral;
        // The test keeps the index within the players who have banners; every other owner gets the
        // neutral colour.
        if (city.owner_idx >= 0 && city.owner_idx < NEUTRAL_PLAYER_IDX) {
            uint8_t banner = _players[city.owner_idx].banner_id;
            colour = banner < 6 ? COL_MinimapBanners[banner] : COL_MinimapNeutral;
        }
        pixels[column * h + row] = colour;
    }
    // The mark is painted last so that it stays visible on a city's square.
    if (mark_on) {
        int column = Map_Wrap_X(mark_x - left);
        int row = mark_y - top;
        if (column < w && row >= 0 && row < h) pixels[column * h + row] = REDUCED_MAP_MARK;
    }
}

// Draws the picture as last made, then corner brackets just outside the 12 by 10 squares of the
// map window. The brackets stand at a fixed place, which is right only if the picture was centred
// on the window's middle.
void Draw_World_Window(int16_t x, int16_t y, int16_t w, int16_t h)
{
    Reset_Window();
    if (_reduced_map_seg != nullptr) Draw_Picture(x, y, _reduced_map_seg);
    // At x 251 and width 58 this gives 274, column 23 of the picture. Reduced_Map_Coords puts its
    // left edge 29 squares before the window's centre, which is itself 6 past the window's left,
    // and 29 - 6 is 23 too.
    int16_t fx = (int16_t)(x + w / 2 - MAP_VIEW_COLUMNS / 2);
    int16_t fy = (int16_t)(y + h / 2 - MAP_VIEW_ROWS / 2);
    Line(fx - 1, fy - 1, fx + 1, fy - 1, WINDOW_BRACKETS);
    Line(fx - 1, fy - 1, fx - 1, fy + 1, WINDOW_BRACKETS);
    Line(fx + 10, fy - 1, fx + 12, fy - 1, WINDOW_BRACKETS);
    Line(fx + 12, fy - 1, fx + 12, fy + 1, WINDOW_BRACKETS);
    Line(fx - 1, fy + 10, fx - 1, fy + 8, WINDOW_BRACKETS);
    Line(fx - 1, fy + 10, fx + 1, fy + 10, WINDOW_BRACKETS);
    Line(fx + 12, fy + 10, fx + 12, fy + 8, WINDOW_BRACKETS);
    Line(fx + 12, fy + 10, fx + 10, fy + 10, WINDOW_BRACKETS);
}

// Steps the blink on each call and shows the mark for four calls out of eight, so its speed
// follows how often the screen is drawn.
void List_Screen_Draw_Reduced_Map(int16_t x, int16_t y, int16_t w, int16_t h, int16_t plane, int16_t cx, int16_t cy)
{
    reduced_map_mark_cycle = (int16_t)((reduced_map_mark_cycle + 1) % 8);
    Reduced_Map_Coords(&reduced_map_x, &reduced_map_y, cx, cy, w, h);
    Create_Reduced_Map_Picture(reduced_map_x, reduced_map_y, plane, _reduced_map_seg, w, h, cx, cy,
                               reduced_map_mark_cycle < 4);
    Reset_Window();
    // A size that does not fit made no new picture, so drawing is skipped rather than showing the
    // buffer's old contents.
    if (_reduced_map_seg != nullptr && Reduced_Map_Fits(w, h)) Draw_Picture(x, y, _reduced_map_seg);
}

// Jumps to a window with (x, y) at column 6, row 5, wrapping across the seam: x 3 gives left
// column 57. Near the north and south edges the top is held inside the world, so the square sits
// off centre.
void Center_Map(int16_t *wx, int16_t *wy, int16_t x, int16_t y, int16_t plane)
{
    int16_t left = Map_Wrap_X(Map_Wrap_X(x) - MAP_VIEW_COLUMNS / 2);
    int top = y - MAP_VIEW_ROWS / 2;
    if (top < 0) top = 0;
    if (top + MAP_VIEW_ROWS >= WORLD_HEIGHT) top = WORLD_HEIGHT - MAP_VIEW_ROWS;
    *wx = left;
    *wy = (int16_t)top;
    // The scroll target moves along with the position; otherwise Draw_Maps would scroll back
    // toward the old one.
    _prev_world_x = left;
    _prev_world_y = (int16_t)top;
    // The entity table still describes the old window until these three have run, in this order.
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(left, (int16_t)top, plane);
}

// Like Center_Map, but places the square at column 2, row 2, away from the edges; x 1 gives left
// column 59.
void City_Center_Map(int16_t *wx, int16_t *wy, int16_t x, int16_t y, int16_t plane)
{
    int16_t left = Map_Wrap_X(Map_Wrap_X(x) - 2);
    int top = y - 2;
    if (top < 0) top = 0;
    if (top > 34) top = 35;
    *wx = left;
    *wy = (int16_t)top;
    _prev_world_x = left;
    _prev_world_y = (int16_t)top;
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(left, (int16_t)top, plane);
}

void Clamp_Map_Window_Position(void)
{
    if (_prev_world_y > WORLD_HEIGHT - MAP_VIEW_ROWS) _prev_world_y = WORLD_HEIGHT - MAP_VIEW_ROWS;
    if (_prev_world_y < 0) _prev_world_y = 0;
    // One world width is added or taken once, which suffices for a target less than one width out
    // of range: -3 becomes 57.
    if (_prev_world_x >= WORLD_WIDTH) _prev_world_x = (int16_t)(_prev_world_x - WORLD_WIDTH);
    if (_prev_world_x < 0) _prev_world_x = (int16_t)(_prev_world_x + WORLD_WIDTH);
    // Column 60 shows as column 0, so that the next scroll goes the short way west.
    if (_map_x == 0 && _prev_world_x >= 50) _map_x = WORLD_WIDTH;
}

// Fills the buffer with a 256-byte colour table followed by the picture, so the picture starts at
// byte 256. Unexplored squares keep the blank value 0.
void Cartograph_Screen_Draw_Map_Terrain(int16_t plane, uint8_t *buffer)
{
    if (buffer == nullptr) return;
    uint8_t *table = buffer;
    for (int k = 0; k < CARTOGRAPH_TABLE; k++) {
        const uint8_t *rgb = current_palette != nullptr ? current_palette + 3 * k : nullptr;
        // Blue counts half. Components of 63 give 63 + 63 + 31 = 157, divided by 5 is 31, hence
        // entry 255, the top of the range. A weighted sum of 160 or more would no longer fit the
        // byte.
        int grey = rgb != nullptr ? (rgb[0] + rgb[1] + rgb[2] / 2) / 5 : 0;
        table[k] = (uint8_t)(grey + 224);
    }
    // These two entries override the computed greys, so they must be set after the loop.
    table[102] = 0;
    table[103] = 0;
    uint8_t *picture = buffer + CARTOGRAPH_TABLE;
    Create_Blank_Picture(CARTOGRAPH_WIDTH, CARTOGRAPH_HEIGHT, picture, 0);
    if (plane < 0 || plane >= NUM_PLANES) return;
    uint8_t *pixels = picture + PICTURE_BITMAP_HEADER;
    for (int y = 0; y < WORLD_HEIGHT; y++) {
        for (int x = 0; x < WORLD_WIDTH; x++) {
            if (_square_explored[World_Square_Index(x, y, plane)] == 0) continue;
            const uint8_t *square = Terrain_Square_Picture((int16_t)x, (int16_t)y, plane);
            if (square == nullptr) continue;
            int height = LE_U16(square + PICTURE_HEIGHT);
            int width = LE_U16(square + PICTURE_WIDTH);
            for (int k = 0; k < CARTOGRAPH_BLOCK; k++) {
                for (int m = 0; m < CARTOGRAPH_BLOCK; m++) {
                    // Takes every fifth pixel, at 0, 5, 10 and 15 each way, to shrink the square
                    // to 4 by 4. Samples outside a smaller picture are skipped.
                    int column = 5 * k, row = 5 * m;
                    if (column >= width || row >= height) continue;
                    uint8_t value = square[PICTURE_BITMAP_HEADER + column * height + row];
                    int px = CARTOGRAPH_BLOCK * x + k, py = CARTOGRAPH_BLOCK * y + m;
                    pixels[px * CARTOGRAPH_HEIGHT + py] = table[value];
                }
            }
        }
    }
    // A second pass, because it blacks out pixels the first one painted. Values outside 1..14 have
    // no list and leave their squares whole.
    for (int y = 0; y < WORLD_HEIGHT; y++) {
        for (int x = 0; x < WORLD_WIDTH; x++) {
            int value = _square_explored[World_Square_Index(x, y, plane)];
            if (value < 1 || value > 14) continue;
            for (const auto &pixel : m_cartograph_edges[value - 1]) {
                // The lists with eight pixels have no -1 and end with the array instead.
                if (pixel[0] < 0) break;
                int px = CARTOGRAPH_BLOCK * x + pixel[0], py = CARTOGRAPH_BLOCK * y + pixel[1];
                pixels[px * CARTOGRAPH_HEIGHT + py] = 0;
            }
        }
    }
}

// Returns 1 if a tower stands at (x, y) and no player in the game has a nonzero Planar Seal entry;
// a single such entry closes the towers for everyone. No plane is asked for, as towers are matched
// by column and row alone.
int16_t IsPassableTower(int16_t x, int16_t y)
{
    bool tower = false;
    for (int i = 0; i < NUM_TOWERS; i++) {
        if (_TOWERS[i].wx == x && _TOWERS[i].wy == y) tower = true;
    }
    if (!tower) return 0;
    int players = _num_players < 0 ? 0 : (_num_players > NUM_PLAYERS ? NUM_PLAYERS : _num_players);
    for (int p = 0; p < players; p++) {
        if (_players[p].Globals[ge_Planar_Seal] != 0) return 0;
    }
    return 1;
}

int16_t Square_Is_Sailable__NIU(int16_t x, int16_t y, int16_t plane) { return Square_Is_Sailable(x, y, plane); }
