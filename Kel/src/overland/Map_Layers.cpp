/*
 * Paints the overland map in layers for a block of w by h world squares whose top left is world
 * square (wx, wy), placed at (sx, sy) on the page. The terrain layer paints or blacks out the
 * block's squares, so it has to come first; the other layers draw over it and would be lost
 * beneath it. World x wraps round while y does not, and an exploration value of 0 hides a square's
 * terrain, sites, roads and cities. Cities, owned towers and warped nodes render through shared
 * scratch buffers, whose content lasts only until the next use. Squares with refused terrain are
 * counted during a pass and reported once at its end.
 */
#include "overland/Map_Layers.h"

#include <cstring>
#include <vector>

#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "GENDRAW.h"
#include "Picture_Fit.h"
#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Video.h"
#include "dev/Integrity_Check.h"
#include "overland/Game_Resources.h"
#include "overland/Terrain_Rows.h"
#include "overland/Unit_Figure.h"
#include "random.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/Game_Settings.h"
#include "world/Map_Feature_Records.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"

// Five shades to a banner, read as entry 5 * banner + k. Draw_Cities takes 1 off each entry before
// use, so banner 1 paints with 71 to 75, not 72 to 76.
const uint8_t COL_City_Banner[35] = {
    96,  97,  98,  99,  100,  // banner 0
    72,  73,  74,  75,  76,   // 1
    205, 206, 207, 208, 209,  // 2
    201, 165, 203, 166, 45,   // 3
    209, 210, 211, 212, 213,  // 4
    29,  29,  28,  28,  27,   // 5
    29,  29,  28,  28,  27,   // 6
};
// Shear offsets, held within -1 to 1. They are carried over from one warped-node draw to the next,
// which makes the distortion drift instead of jump; all warped nodes share them.
int8_t m_node_warp_shear_array[20];
// The effect's generator state as it was when the latest warped-node draw began; the same draw
// also lends it to m_vanish_state.
uint32_t warp_node_seed_save;

namespace {

// The scratch buffers as Terrain_Init carves them.
constexpr uint32_t MAP_SQUARE_SCRATCH_BYTES = 70 * 16;
constexpr uint32_t NODE_WARP_SCRATCH_BYTES = 24 * 16;
// A terrain picture starts at page * 16384 + index * 384 - 576 in m_terrain_lbx_000, so page 0
// with index 2 gives byte 192, and a smaller index there gives a negative place that is refused.
constexpr int TERRAIN_PAGE_BYTES = 16384;
constexpr int TERRAIN_PICTURE_STRIDE = 384;
constexpr int TERRAIN_PICTURE_BIAS = 576;
// Top bit of a terrain entry's page byte. It must be cleared before the page number is used.
constexpr uint8_t TERRAIN_PAGE_ANIMATED = 0x80;
constexpr int GS_SHOW_NODE_OWNERS = 16;
// Size of the city mark arrays that the mineral and biota layers put on the stack; Block_Fits
// holds blocks to it.
constexpr int MAX_BLOCK_SQUARES = 64 * 64;
// Map rows are looked up this many squares at a time.
constexpr int ROW_CHUNK = 16;

// The warped-node effect draws from a generator state of its own, so that play never depends on
// how many frames were drawn.
uint32_t m_warp_random_state = 0x5A17C3E9u;

// Latches of the refused-squares reports, one per reporting layer, and in each one for whole map
// windows and one for the small blocks repainted under moving figures, so that the two kinds of
// draw taking turns do not log each frame.
int16_t m_terrain_refused_latch[2];
int16_t m_unexplored_refused_latch[2];
int16_t m_redraw_refused_latch[2];

// Entry 0 serves a block of exactly the map window's size, entry 1 a block of another size.
int16_t *Latch(int16_t *latches, int16_t w, int16_t h)
{
    return &latches[w == MAP_VIEW_COLUMNS && h == MAP_VIEW_ROWS ? 0 : 1];
}

// Keeps the number of refused squares but the position of the first one only, which is enough for
// a single report per draw.
struct Refused_Squares {
    int count = 0;
    int16_t first_x = 0;
    int16_t first_y = 0;
    void Add(int16_t x, int16_t y)
    {
        if (count++ == 0) {
            first_x = x;
            first_y = y;
        }
    }
};

// Does not wrap x: callers pass x through Map_Wrap_X first when it may lie beyond the world's
// seam.
inline bool In_World(int x, int y, int plane)
{
    return plane >= 0 && plane < NUM_PLANES && x >= 0 && x < WORLD_WIDTH && y >= 0 && y < WORLD_HEIGHT;
}

// The explored values of world row y, or nullptr off the world.
inline const uint8_t *Explored_Row(int y, int plane)
{
    // The row starts at world x 0, so it has to be indexed with a wrapped x. Testing x as 0 leaves
    // only the row and the plane to decide.
    return In_World(0, y, plane) && _square_explored != nullptr ? _square_explored + World_Square_Index(0, y, plane)
                                                                : nullptr;
}

// A square off the world reads as 0, the same as an unexplored one, so layers skip it without a
// bounds test of their own.
inline uint8_t Explored_Value(int x, int y, int plane)
{
    return In_World(x, y, plane) ? _square_explored[World_Square_Index(x, y, plane)] : 0;
}

// The block position of world square (x, y): 1 with its column and row when it lies in the block.
bool In_Block(int x, int y, int16_t w, int16_t h, int16_t wx, int16_t wy, int *c, int *r)
{
    *c = Map_Wrap_X(x - wx);
    *r = y - wy;
    // The wrapped distance needs no test against 0. A block that starts two columns before the
    // seam finds world x 0 at column 2. Column and row are written even when the answer is false.
    return *c < w && *r >= 0 && *r < h;
}

// Limits the stored count to 0 up to NUM_CITIES, so that loops over _CITIES stay inside the array.
int16_t City_Count(void) { return _cities < 0 ? 0 : (_cities > NUM_CITIES ? (int16_t)NUM_CITIES : _cities); }

// Marks the block squares on which a city stands.
void Mark_City_Squares(bool *marks, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    // marks must have room for w * h entries, which is why callers ask Block_Fits first. Cities
    // are marked whether explored or not.
    std::memset(marks, 0, (size_t)w * h);
    int16_t cities = City_Count();
    for (int i = 0; i < cities; i++) {
        const City_Record &city = _CITIES[i];
        int c = 0, r = 0;
        if (city.wp == plane && In_Block(city.wx, city.wy, w, h, wx, wy, &c, &r)) marks[r * w + c] = true;
    }
}

// Also turns away zero and negative sizes, which would otherwise reach the memset of
// Mark_City_Squares as a huge length.
bool Block_Fits(int16_t w, int16_t h) { return w > 0 && h > 0 && w * h <= MAX_BLOCK_SQUARES; }

// An owner outside the player table gets banner 0. The id itself is returned as stored, so
// Draw_Map_Nodes tests it before indexing with it.
int16_t Owner_Banner(int owner)
{
    if (owner < 0 || owner >= NUM_PLAYERS) return 0;
    return _players[owner].banner_id;
}

// The frame is set in the picture's own data, so it has to be set again before each draw. A null
// picture draws nothing.
void Draw_Frame_At(int x, int y, uint8_t *picture, int frame)
{
    if (picture == nullptr) return;
    Set_Animation_Frame(picture, (int16_t)frame);
    FLIC_Draw((int16_t)x, (int16_t)y, picture);
}

// The picture's frame rendered into a scratch bitmap of the given size; false when it would not fit.
bool Frame_To_Scratch(uint8_t *picture, int frame, uint8_t *scratch, uint32_t scratch_bytes)
{
    if (picture == nullptr || scratch == nullptr) return false;
    // The size has to be tested before rendering, because Draw_Picture_To_Bitmap is not told how
    // large the scratch buffer is.
    if (!Picture_Fits(picture, scratch_bytes)) return false;
    Set_Animation_Frame(picture, (int16_t)frame);
    Draw_Picture_To_Bitmap(picture, scratch);
    return true;
}

// Replaces a run of at most 8 consecutive colours: first 214 with count 5 turns 214 to 218 into
// colours[0] to colours[4].
void Replace_Colours(uint8_t *bitmap, uint8_t first, int count, const uint8_t *colours)
{
    uint8_t olds[8];
    for (int k = 0; k < count && k < 8; k++) olds[k] = (uint8_t)(first + k);
    Replace_Colors(bitmap, olds, colours, count < 8 ? count : 8);
}

// The square at (x, y) on the page into a 20 x 18 bitmap; pixels off the page are 0.
void Capture_Square(int x, int y, uint8_t *bitmap)
{
    Create_Picture(MAP_VIEW_SQUARE_WIDTH, MAP_VIEW_SQUARE_HEIGHT, bitmap);
    uint8_t *pixels = bitmap + PICTURE_BITMAP_HEADER;
    for (int c = 0; c < MAP_VIEW_SQUARE_WIDTH; c++) {
        for (int r = 0; r < MAP_VIEW_SQUARE_HEIGHT; r++) {
            int px = x + c, py = y + r;
            bool on_page = px >= 0 && px < SCREEN_WIDTH && py >= 0 && py < SCREEN_HEIGHT;
            // Bitmaps are stored column by column and the page row by row, so the two indexes
            // differ: column 2, row 3 is pixel 2 * 18 + 3 = 39 of the bitmap.
            pixels[c * MAP_VIEW_SQUARE_HEIGHT + r] = on_page ? current_video_page[py * SCREEN_WIDTH + px] : 0;
        }
    }
}

// Distorts what the page already shows at the square and lays the node picture over it, so the
// layers that should shimmer must have been drawn before. Does nothing when a scratch buffer is
// missing or the node picture does not fit.
void Draw_Warped_Node(int x, int y)
{
    uint8_t *node = map_square_scratchpad_seg;
    uint8_t *warp = node_warp_scratchpad_seg;
    if (warp == nullptr || !Frame_To_Scratch(node_warped_seg, 0, node, MAP_SQUARE_SCRATCH_BYTES)) return;
    static_assert(PICTURE_BITMAP_HEADER + MAP_VIEW_SQUARE_WIDTH * MAP_VIEW_SQUARE_HEIGHT <= NODE_WARP_SCRATCH_BYTES);
    Capture_Square(x, y, warp);

    // Random works on random_seed, so the game's value is set aside and the effect's own state put
    // in its place. Both must be swapped back before anything returns, or drawing would change the
    // course of play.
    uint32_t game_seed = random_seed;
    random_seed = m_warp_random_state;
    warp_node_seed_save = random_seed;
    // Each offset moves up or down by at most 1 per draw and is then held to -1 to 1. An offset of
    // 1 that is raised goes back to 1; one that is both raised and lowered keeps its value.
    for (int8_t &offset : m_node_warp_shear_array) {
        int value = offset;
        if (Random(4) == 1) value++;
        if (Random(4) == 1) value--;
        offset = (int8_t)(value < -1 ? -1 : (value > 1 ? 1 : value));
    }
    // The advanced state is kept, so the next draw goes on with new numbers instead of repeating
    // these.
    m_warp_random_state = random_seed;
    random_seed = game_seed;

    // The vanish generator is borrowed in the same way: its state is replaced for this one call
    // and put back after it.
    uint32_t vanish_state = m_vanish_state;
    m_vanish_state = warp_node_seed_save;
    Vanish_Bitmap(warp, 50);
    m_vanish_state = vanish_state;

    // Only the captured background is sheared. The node picture is added afterwards and so keeps
    // its shape.
    Shear_Array_Bitmap_X(m_node_warp_shear_array, warp);
    Shear_Array_Bitmap_Y(m_node_warp_shear_array, warp);
    int w = LE_U16(node + PICTURE_WIDTH), h = LE_U16(node + PICTURE_HEIGHT);
    for (int c = 0; c < w && c < MAP_VIEW_SQUARE_WIDTH; c++) {
        for (int r = 0; r < h && r < MAP_VIEW_SQUARE_HEIGHT; r++) {
            // Each bitmap is stepped by its own height, h for the node and the square's height for
            // the background. Colour 0 in the node picture is transparent and lets the distorted
            // background show.
            uint8_t value = node[PICTURE_BITMAP_HEADER + c * h + r];
            if (value != 0) warp[PICTURE_BITMAP_HEADER + c * MAP_VIEW_SQUARE_HEIGHT + r] = value;
        }
    }
    Draw_Picture((int16_t)x, (int16_t)y, warp);
}

// The cities' pictures recoloured, kept with the picture bytes they were made from: the map
// window draws the same few every frame, and a kept bitmap at an address of its own stays in
// row form where the shared scratch bitmap, rewritten city by city, would not.
struct Kept_City_Picture {
    // The address alone does not identify a picture, since other bytes may later stand at the same
    // place; the frame, the colours and the source bytes have to match as well.
    const uint8_t *picture;
    int frame;
    uint8_t colours[5];
    std::vector<uint8_t> source;  // the picture's bytes, header to the end of the frame shown
    // City_Picture hands out a pointer into this buffer. It stays good when m_city_pictures grows,
    // because the entries are moved, but not once the list is cleared.
    std::vector<uint8_t> bitmap;
};
// When the list is full it is emptied as a whole, and the cities then drawn fill it again.
constexpr size_t KEPT_CITY_PICTURES_MAX = 16;
std::vector<Kept_City_Picture> m_city_pictures;

// The bytes of the picture that Draw_Picture_To_Bitmap reads for the frame it shows next, or 0
// when it would load a palette or meet frames it warns about.
uint32_t City_Picture_Source_Length(const uint8_t *picture)
{
    if (LE_U16(picture + FLIC_PALETTE_INFO) != 0) return 0;
    uint16_t count = LE_U16(picture + FLIC_FRAME_COUNT);
    uint16_t shown = LE_U16(picture + FLIC_CURRENT_FRAME);
    if (count == 0 || shown >= count) return 0;
    // A picture with whole frames needs only the frame shown; otherwise that frame is built up
    // from frame 0. With frame 3 shown, the first kind reads frame 3 and the second frames 0 to 3.
    uint16_t first = picture[FLIC_WHOLE_FRAMES] != 0 ? shown : 0;
    // Starts behind the offset table, which has one entry more than there are frames: 5 frames
    // take 24 bytes. The furthest frame end then wins, so the frames need not lie in order.
    uint32_t end = FLIC_FRAME_OFFSETS + 4u * ((uint32_t)count + 1);
    for (uint16_t f = first; f <= shown; ++f) {
        const uint8_t *data = nullptr;
        uint32_t length = 0;
        if (!FLIC_Frame_Data(picture, f, &data, &length)) return 0;
        uint32_t frame_end = (uint32_t)(data - picture) + length;
        if (frame_end > end) end = frame_end;
    }
    return end;
}

// The city picture's frame recoloured, as Frame_To_Scratch and Replace_Colours leave it in the
// scratch bitmap (which holds it afterwards too); nullptr when it does not fit there.
uint8_t *City_Picture(uint8_t *picture, int frame, const uint8_t colours[5], uint8_t *scratch)
{
    if (scratch == nullptr || !Picture_Fits(picture, MAP_SQUARE_SCRATCH_BYTES)) return nullptr;
    const size_t size = (size_t)Picture_Bitmap_Bytes(FLIC_Get_Width(picture), FLIC_Get_Height(picture));
    // Every path moves the picture's frame as Frame_To_Scratch does: set, then one step on.
    Set_Animation_Frame(picture, (int16_t)frame);
    // Has to follow Set_Animation_Frame, because the length depends on the current frame stored in
    // the picture.
    uint32_t length = City_Picture_Source_Length(picture);
    if (length != 0) {
        // Takes the step that rendering would have taken. The kept source bytes were copied after
        // that step, header included, so without it here the comparison would be made against a
        // different frame number.
        FLIC_Advance_Frame(picture);
        for (Kept_City_Picture &k : m_city_pictures) {
            if (k.picture != picture || k.frame != frame || std::memcmp(k.colours, colours, 5) != 0 ||
                k.source.size() != length || std::memcmp(k.source.data(), picture, length) != 0)
                continue;
            // The scratch bitmap is filled on a hit too, so callers find the same content there as
            // after a fresh rendering.
            std::memcpy(scratch, k.bitmap.data(), k.bitmap.size());
            return k.bitmap.data();
        }
    }
    // Sets the frame anew, so the step taken above for the comparison does no harm here.
    Frame_To_Scratch(picture, frame, scratch, MAP_SQUARE_SCRATCH_BYTES);
    Replace_Colours(scratch, 214, 5, colours);
    // A length of 0 means that the source bytes cannot be compared later, so the result stays in
    // the scratch buffer and is good only until that is used again.
    if (length == 0) return scratch;
    if (m_city_pictures.size() >= KEPT_CITY_PICTURES_MAX) m_city_pictures.clear();
    Kept_City_Picture k{picture,
                        frame,
                        {},
                        std::vector<uint8_t>(picture, picture + length),
                        std::vector<uint8_t>(scratch, scratch + size)};
    std::memcpy(k.colours, colours, 5);
    m_city_pictures.push_back(std::move(k));
    return m_city_pictures.back().bitmap.data();
}

void Draw_Cities(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane,
                 bool city_screen_clip)
{
    // Draw_Picture_Windowed clips to the window set here, which must therefore be set before the
    // loop. It is still in force when the function returns.
    if (city_screen_clip) {
        Set_Window(215, 4, 454, 183);
    } else {
        Set_Window(MAP_VIEW_SCREEN_X, MAP_VIEW_SCREEN_Y, 239, 199);
    }
    uint8_t *scratch = map_square_scratchpad_seg;
    int16_t cities = City_Count();
    for (int i = 0; i < cities; i++) {
        const City_Record &city = _CITIES[i];
        if (city.wp != plane || Explored_Value(city.wx, city.wy, city.wp) == 0) continue;
        int c = Map_Wrap_X(city.wx - wx);
        // A city one column left of the block comes out of the wrap as the last world column and
        // is turned into -1.
        if (c == WORLD_WIDTH - 1) c = -1;  // one column of margin on the left too
        int r = city.wy - wy;
        // One square of margin on each side is let through, because a city picture starts 6 pixels
        // left of and above its square and can reach into the block from outside.
        if (r < -1 || r > h || c < -1 || c > w) continue;
        uint8_t *picture = City_Building_Stands(city, bt_City_Walls) ? IMG_OVL_Walled_City : IMG_OVL_NoWall_City;
        // Population 1 to 4 gives frame 0, 5 to 8 gives frame 1, and 17 or more gives frame 4, the
        // largest. Population 0 also gives frame 0, since the division rounds towards zero.
        int frame = (city.population - 1) / 4;
        if (frame > 4) frame = 4;
        uint8_t colours[5] = {51, 52, 53, 54, 55};  // a neutral city's
        if (city.owner_idx != NEUTRAL_PLAYER_IDX && city.owner_idx >= 0 && city.owner_idx < NUM_PLAYERS) {
            int banner = Owner_Banner(city.owner_idx);
            if (banner > 6) banner = 6;
            for (int k = 0; k < 5; k++) colours[k] = (uint8_t)(COL_City_Banner[5 * banner + k] - 1);
        }
        uint8_t *bitmap = City_Picture(picture, frame, colours, scratch);
        if (bitmap == nullptr) continue;
        Draw_Picture_Windowed((int16_t)(sx + MAP_VIEW_SQUARE_WIDTH * c - 6),
                              (int16_t)(sy + MAP_VIEW_SQUARE_HEIGHT * r - 6), bitmap);
    }
}

}  // namespace

// Clears the latches of all three reporting layers, for whole windows and small blocks alike.
void Map_Layers_Reset_Refused_Latches(void)
{
    for (int k = 0; k < 2; k++) {
        m_terrain_refused_latch[k] = 0;
        m_unexplored_refused_latch[k] = 0;
        m_redraw_refused_latch[k] = 0;
    }
}

// Looks up the two-byte entry of the terrain number, a page and an index, and turns it into a
// place in the picture data. Returns null whenever the entry or the picture would lie outside the
// loaded data.
uint8_t *Terrain_Number_Picture(uint32_t number, int16_t animation_frame)
{
    if (m_terrain_lbx_000 == nullptr || m_terrain_lbx_001 == nullptr) return nullptr;
    // Worked out in 64 bits so that a very large number cannot wrap round and pass the test.
    if (2 * (uint64_t)number + 2 > m_terrain_lbx_001_length) return nullptr;
    int page = m_terrain_lbx_001[2 * number];
    int index = m_terrain_lbx_001[2 * number + 1];
    if (page & TERRAIN_PAGE_ANIMATED) {
        page &= ~TERRAIN_PAGE_ANIMATED;
        // The frames of an animated square follow one another, so index 10 at animation frame 2
        // shows picture 12.
        index += animation_frame;
    }
    int64_t at = (int64_t)page * TERRAIN_PAGE_BYTES + (int64_t)index * TERRAIN_PICTURE_STRIDE - TERRAIN_PICTURE_BIAS;
    // The header must be known to lie inside the data before the width and height are read from
    // it; only then can the pixels be tested.
    if (at < 0 || at + PICTURE_BITMAP_HEADER > (int64_t)m_terrain_lbx_000_length) return nullptr;
    uint8_t *picture = m_terrain_lbx_000 + at;
    int64_t pixels = (int64_t)LE_U16(picture + PICTURE_WIDTH) * LE_U16(picture + PICTURE_HEIGHT);
    if (at + PICTURE_BITMAP_HEADER + pixels > (int64_t)m_terrain_lbx_000_length) return nullptr;
    return picture;
}

// The square is checked before _world_maps is read. Plane 1 has its own run of numbers, starting
// TERRAIN_PICTURES_PER_PLANE after plane 0's.
uint8_t *Terrain_Square_Picture(int16_t wx, int16_t wy, int16_t plane)
{
    if (!Integrity_Terrain_Square_Is_Valid(wx, wy, plane)) return nullptr;
    uint32_t number = (uint32_t)(_world_maps[World_Square_Index(wx, wy, plane)] + TERRAIN_PICTURES_PER_PLANE * plane);
    return Terrain_Number_Picture(number, terrain_anim_ctr);
}

// Returns the colour as 0 to 255, or -1 when there is none; the wider return type keeps the two
// apart.
int16_t Terrain_Square_Reduced_Map_Colour(int16_t wx, int16_t wy, int16_t plane)
{
    if (!Integrity_Terrain_Square_Is_Valid(wx, wy, plane) || m_terrain_lbx_002 == nullptr) return -1;
    uint32_t number = (uint32_t)(_world_maps[World_Square_Index(wx, wy, plane)] + TERRAIN_PICTURES_PER_PLANE * plane);
    if (number >= m_terrain_lbx_002_length) return -1;
    return m_terrain_lbx_002[number];
}

// Writes w squares from world column left on, moving step bytes per square, so the same code can
// fill a row of a picture stored by rows or by columns. Pixels of unexplored or unusable squares
// are left as the caller had them.
void Terrain_Reduced_Map_Row(int16_t left, int16_t wy, int16_t plane, int16_t w, uint8_t *pixels, int step)
{
    if (plane < 0 || plane >= NUM_PLANES || wy < 0 || wy >= WORLD_HEIGHT || _world_maps == nullptr ||
        _square_explored == nullptr || m_terrain_lbx_002 == nullptr)
        return;
    const int16_t *terrain = _world_maps + World_Square_Index(0, wy, plane);
    const uint8_t *explored = _square_explored + World_Square_Index(0, wy, plane);
    const uint8_t *colours = m_terrain_lbx_002;
    const uint32_t colour_count = m_terrain_lbx_002_length;
    const uint32_t plane_first = (uint32_t)(TERRAIN_PICTURES_PER_PLANE * plane);
    int x = Map_Wrap_X(left);
    for (int j = 0; j < w; j++, pixels += step) {
        // The column moves on before the tests, so a square that is skipped still uses up its
        // place and the rest of the row stays aligned.
        int at = x;
        if (++x == WORLD_WIDTH) x = 0;
        if (explored[at] == 0) continue;
        int value = terrain[at];
        if (value < 0 || value > INTEGRITY_MAX_TERRAIN) continue;
        uint32_t number = (uint32_t)value + plane_first;
        if (number < colour_count) *pixels = colours[number];
    }
}

namespace {

// Walks the window's squares row by row, ROW_CHUNK squares at a time: load(first_wx, wy, n) fetches
// what a chunk of n squares needs, then visit(k, x, wy, px, py, explored) takes its k-th square,
// x wrapped round the world, (px, py) its place on the page, explored the row's exploration (or
// null).
template <typename Load, typename Visit>
void Walk_Window_Squares(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane, Load load,
                         Visit visit)
{
    for (int r = 0; r < h; r++) {
        int16_t y = (int16_t)(wy + r);
        int py = sy + MAP_VIEW_SQUARE_HEIGHT * r;
        // A row of 20 squares is taken as chunks of 16 and 4. The callers' chunk buffers hold
        // ROW_CHUNK entries, so n must not exceed that.
        for (int first = 0; first < w; first += ROW_CHUNK) {
            int n = w - first < ROW_CHUNK ? w - first : ROW_CHUNK;
            // load receives x unwrapped and has to deal with the world's seam itself, while visit
            // gets it wrapped.
            load((int16_t)(wx + first), y, n);
            // Rows off the world are visited as well, with a null explored pointer, so that a
            // layer can still black them out.
            const uint8_t *explored = Explored_Row(y, plane);
            int x = Map_Wrap_X(wx + first);
            for (int k = 0; k < n; k++, x = x + 1 == WORLD_WIDTH ? 0 : x + 1)
                visit(k, x, y, sx + MAP_VIEW_SQUARE_WIDTH * (first + k), py, explored);
        }
    }
}

}  // namespace

void Draw_Map_Terrain(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    Refused_Squares refused;
    Terrain_Square_Form squares[ROW_CHUNK];
    Walk_Window_Squares(
        sx, sy, w, h, wx, wy, plane,
        [&](int16_t first_x, int16_t y, int n) { Terrain_Rows_Row(first_x, y, plane, n, squares); },
        [&](int k, int x, int16_t y, int px, int py, const uint8_t *explored) {
            const Terrain_Square_Form &square = squares[k];
            bool has_picture = square.form != nullptr || square.picture != nullptr;
            // Counted even when the square is unexplored, so bad terrain is reported before the
            // player can see it.
            if (!has_picture) refused.Add((int16_t)x, y);
            if (has_picture && explored != nullptr && explored[x] != 0) {
                map_draw_full = 1;
                // The quick row drawing is tried first; when there is no row form, or it reports
                // that it did not draw, the general drawing does the work.
                if (square.form == nullptr || !Row_Form_Draw_Whole_Opaque(*square.form, px, py, square.remap))
                    Terrain_Rows_Draw(square, (int16_t)px, (int16_t)py);
            } else {
                // Unexplored and refused squares are painted in colour 0, which wipes out what an
                // earlier frame left there.
                Fill((int16_t)px, (int16_t)py, (int16_t)(px + MAP_VIEW_SQUARE_WIDTH - 1),
                     (int16_t)(py + MAP_VIEW_SQUARE_HEIGHT - 1), 0);
            }
        });
    Integrity_Report_Refused_Squares("Draw_Map_Terrain", Latch(m_terrain_refused_latch, w, h), refused.count,
                                     refused.first_x, refused.first_y, plane);
}

// Draws a mineral on explored squares that have no city; a block too large for the mark array gets
// no minerals.
void Draw_Map_Minerals(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    if (!Block_Fits(w, h)) return;
    bool cities[MAX_BLOCK_SQUARES];
    Mark_City_Squares(cities, w, h, wx, wy, plane);
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            int x = Map_Wrap_X(wx + c), y = wy + r;
            if (Explored_Value(x, y, plane) == 0 || cities[r * w + c]) continue;
            // The low part of the specials byte picks the mineral, and 0 means none. Values above
            // 9 are left out before mineral_site_segs is indexed.
            int mineral = _map_square_terrain_specials[World_Square_Index(x, y, plane)] & ts_Mineral_Mask;
            if (mineral >= 1 && mineral <= 9) {
                Draw_Frame_At(sx + MAP_VIEW_SQUARE_WIDTH * c, sy + MAP_VIEW_SQUARE_HEIGHT * r,
                              mineral_site_segs[mineral], 0);
            }
        }
    }
}

// Corruption and nightshade are drawn on city squares too; only the wild game is hidden by a city.
void Draw_Map_Biota(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    if (!Block_Fits(w, h)) return;
    bool cities[MAX_BLOCK_SQUARES];
    Mark_City_Squares(cities, w, h, wx, wy, plane);
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            int x = Map_Wrap_X(wx + c), y = wy + r;
            if (Explored_Value(x, y, plane) == 0) continue;
            int square = World_Square_Index(x, y, plane);
            int px = sx + MAP_VIEW_SQUARE_WIDTH * c, py = sy + MAP_VIEW_SQUARE_HEIGHT * r;
            uint8_t specials = _map_square_terrain_specials[square];
            if (_map_square_flags[square] & sf_Corruption) Draw_Frame_At(px, py, IMG_OVL_Corruption, 0);
            if ((specials & ts_Wild_Game) && !cities[r * w + c]) {
                Draw_Frame_At(px, py, IMG_OVL_WildGame, 0);
                // Laid over the wild game picture, so bit 0x10 without visible game shows nothing.
                if (specials & 0x10) Draw_Frame_At(px, py, UU_hunters_lodge_seg, 0);
            }
            if (specials & ts_Nightshade) Draw_Frame_At(px, py, IMG_OVL_Nightshade, 0);
        }
    }
}

void Draw_Map_Roads(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    // Directions run clockwise from north, and the same number picks the picture in roads_seg and
    // eroads_seg: 0 is north, 2 east, 4 south, 6 west.
    static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            int x = Map_Wrap_X(wx + c), y = wy + r;
            if (Explored_Value(x, y, plane) == 0) continue;
            uint8_t flags = _map_square_flags[World_Square_Index(x, y, plane)];
            if (!(flags & sf_Road)) continue;
            bool enchanted = (flags & sf_Enchanted_Road) != 0;
            // One piece is drawn towards each neighbour that has a road, explored or not. Whether
            // it looks enchanted depends on this square alone, so a road can change its look
            // halfway between two squares.
            for (int d = 0; d < 8; d++) {
                int nx = Map_Wrap_X(x + dx[d]), ny = y + dy[d];
                if (ny < 0 || ny >= WORLD_HEIGHT) continue;
                if (!(_map_square_flags[World_Square_Index(nx, ny, plane)] & sf_Road)) continue;
                int px = sx + MAP_VIEW_SQUARE_WIDTH * c, py = sy + MAP_VIEW_SQUARE_HEIGHT * r;
                if (enchanted) {
                    Draw_Frame_At(px, py, eroads_seg[d], road_anim_ctr);
                } else {
                    Draw_Frame_At(px, py, roads_seg[d], 0);
                }
            }
        }
    }
}

// The city screen shows its map elsewhere on the page, so the clip window depends on the current
// screen.
void Draw_Map_Cities(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    Draw_Cities(sx, sy, w, h, wx, wy, plane, current_screen == scr_City_Screen);
}

// Clips to the main map window whatever the current screen is.
void Draw_Map_Cities_In_Map_Window(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    Draw_Cities(sx, sy, w, h, wx, wy, plane, false);
}

// Towers have no plane test: the same position is drawn on either plane, subject to that plane's
// own exploration.
void Draw_Map_Towers(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    for (int i = 0; i < NUM_TOWERS; i++) {
        const Tower_Record &tower = _TOWERS[i];
        int c = 0, r = 0;
        if (Explored_Value(tower.wx, tower.wy, plane) == 0 || !In_Block(tower.wx, tower.wy, w, h, wx, wy, &c, &r)) {
            continue;
        }
        int px = sx + MAP_VIEW_SQUARE_WIDTH * c, py = sy + MAP_VIEW_SQUARE_HEIGHT * r;
        if (tower.owner_idx == -1) {
            Draw_Frame_At(px, py, tower_unowned_seg, 0);
            continue;
        }
        uint8_t *scratch = map_square_scratchpad_seg;
        if (!Frame_To_Scratch(tower_owned_seg, 0, scratch, MAP_SQUARE_SCRATCH_BYTES)) continue;
        // All five marker colours 224 to 228 become one colour of the owner's banner; banner 2
        // gives 170 + 10 = 180.
        uint8_t colour = (uint8_t)(170 + 5 * Owner_Banner(tower.owner_idx));
        static const uint8_t olds[5] = {224, 225, 226, 227, 228};
        const uint8_t news[5] = {colour, colour, colour, colour, colour};
        Replace_Colors(scratch, olds, news, 5);
        Draw_Picture((int16_t)px, (int16_t)py, scratch);
    }
}

void Draw_Map_Lairs(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    for (int i = 0; i < NUM_LAIRS; i++) {
        const Lair_Record &lair = _LAIRS[i];
        if (lair.wp != plane || lair.Intact != 1) continue;
        uint8_t *picture = nullptr;
        switch (lair.type) {
        case lt_Cave: picture = IMG_OVL_EZ_Cave; break;
        case lt_Dungeon: picture = IMG_OVL_EZ_Dung; break;
        case lt_Ancient_Temple: picture = IMG_OVL_EZ_ATmpl; break;
        case lt_Keep: picture = IMG_OVL_EZ_AKeep; break;
        case lt_Monster_Lair: picture = IMG_OVL_EZ_MLair; break;
        case lt_Ruins: picture = IMG_OVL_EZ_Ruins; break;
        case lt_Fallen_Temple: picture = IMG_OVL_EZ_FTmpl; break;
        // Inside the switch, continue goes on to the next lair, so an unknown type is skipped
        // before its position is looked at.
        default: continue;
        }
        int c = 0, r = 0;
        if (Explored_Value(lair.wx, lair.wy, plane) == 0 || !In_Block(lair.wx, lair.wy, w, h, wx, wy, &c, &r)) {
            continue;
        }
        Draw_Frame_At(sx + MAP_VIEW_SQUARE_WIDTH * c, sy + MAP_VIEW_SQUARE_HEIGHT * r, picture, 0);
    }
}

// Reads entities_on_movement_map, which is laid out for the whole map window, and does not test
// exploration itself.
void Draw_Map_Units(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy)
{
    int first_column = 0;
    int first_row = 0;
    // A block 3 squares wide is a part of the map window, so its offset in the entity table has to
    // be found: with _map_x at 10 and wx at 12 it starts at column 2. Blocks of other widths are
    // read from the table's first entry.
    if (w == 3) {
        first_column = wx - _map_x;
        if (first_column < 0) first_column += WORLD_WIDTH;
        if (first_column >= WORLD_WIDTH) first_column -= WORLD_WIDTH;
        first_row = wy - _map_y;
    }
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            int row = first_row + r, column = first_column + c;
            if (row < 0 || row >= MAP_VIEW_ROWS || column < 0 || column >= MAP_VIEW_COLUMNS) continue;
            int16_t entity = entities_on_movement_map[row * MAP_VIEW_COLUMNS + column];
            // Negative entries and those from MAP_ENTITY_CITY_FIRST on are not units and are
            // passed over.
            if (entity >= 0 && entity < MAP_ENTITY_CITY_FIRST) {
                Draw_Unit_Picture((int16_t)(sx + MAP_VIEW_SQUARE_WIDTH * c), (int16_t)(sy + MAP_VIEW_SQUARE_HEIGHT * r),
                                  entity, 2);
            }
        }
    }
}

void Draw_Map_Nodes(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    // Leaves before the warp effect as well, so with the setting off neither auras nor warped
    // nodes are drawn.
    if (Game_Settings_Word(GS_SHOW_NODE_OWNERS) != 1) return;
    for (int i = 0; i < NUM_NODES; i++) {
        const Node_Record &node = _NODES[i];
        if (node.wp != plane || node.owner_idx == -1) continue;
        int banner = Owner_Banner(node.owner_idx);
        // Only banners 0 to 4 have an aura picture. For another banner the null picture draws
        // nothing, but the warp effect below still applies.
        uint8_t *aura = banner >= 0 && banner < 5 ? node_auras_seg[banner] : nullptr;
        int power = node.power > NODE_MAX_AURA ? NODE_MAX_AURA : node.power;
        for (int j = 0; j < power; j++) {
            int c = 0, r = 0;
            int x = node.Aura_Xs[j], y = node.Aura_Ys[j];
            if (Explored_Value(x, y, plane) == 0 || !In_Block(x, y, w, h, wx, wy, &c, &r)) continue;
            // Neighbouring entries of the aura list are one frame apart, so the sparkle travels:
            // entry 4 with the counter at 3 shows frame 7 % 6 = 1.
            Draw_Frame_At(sx + MAP_VIEW_SQUARE_WIDTH * c, sy + MAP_VIEW_SQUARE_HEIGHT * r, aura,
                          (j + node_anim_ctr) % 6);
        }
        // Comes after the aura, because the effect captures the page and is meant to distort the
        // aura along with the terrain. It is placed on the first aura square.
        if (node.flags & NODE_WARPED) {
            int c = 0, r = 0;
            int x = node.Aura_Xs[0], y = node.Aura_Ys[0];
            if (Explored_Value(x, y, plane) == 0 || !In_Block(x, y, w, h, wx, wy, &c, &r)) continue;
            Draw_Warped_Node(sx + MAP_VIEW_SQUARE_WIDTH * c, sy + MAP_VIEW_SQUARE_HEIGHT * r);
        }
    }
}

namespace {

// The edge masks of partly explored squares; with fill_unexplored, unexplored squares are also
// painted black. Squares whose terrain picture is refused count as unexplored and are reported.
void Draw_Unexplored_Squares(const char *caller, int16_t *latches, bool fill_unexplored, int16_t sx, int16_t sy,
                             int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    Refused_Squares refused;
    bool has[ROW_CHUNK];
    Walk_Window_Squares(
        sx, sy, w, h, wx, wy, plane,
        [&](int16_t first_x, int16_t y, int n) { Terrain_Rows_Row_Has(first_x, y, plane, n, has); },
        [&](int k, int x, int16_t y, int px, int py, const uint8_t *explored) {
            int value = 0;
            if (!has[k]) {
                refused.Add((int16_t)x, y);
            } else if (explored != nullptr) {
                value = explored[x];
            }
            // Values 1 to 14 pick mask 0 to 13. A higher value draws no mask and leaves the square
            // fully visible.
            if (value >= 1 && value <= 14) {
                Draw_Frame_At(px, py, unexplored_mask_seg[value - 1], 0);
            } else if (value == 0 && fill_unexplored) {
                Clipped_Fill((int16_t)px, (int16_t)py, (int16_t)(px + MAP_VIEW_SQUARE_WIDTH - 1),
                             (int16_t)(py + MAP_VIEW_SQUARE_HEIGHT - 1), 0);
            }
        });
    Integrity_Report_Refused_Squares(caller, Latch(latches, w, h), refused.count, refused.first_x, refused.first_y,
                                     plane);
}

}  // namespace

// Adds the edge masks only and leaves unexplored squares as they are, since Draw_Map_Terrain has
// already painted them black.
void Draw_Map_Unexplored_Area(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    Draw_Unexplored_Squares("Draw_Map_Unexplored_Area", m_unexplored_refused_latch, false, sx, sy, w, h, wx, wy, plane);
}

void Redraw_Map_Unexplored_Area(int16_t sx, int16_t sy, int16_t w, int16_t h, int16_t wx, int16_t wy, int16_t plane)
{
    // On another plane the whole block is reported as refused, in a single report, and nothing is
    // painted.
    if (plane != 0 && plane != 1) {
        int count = w > 0 && h > 0 ? w * h : 0;
        Integrity_Report_Refused_Squares("Redraw_Map_Unexplored_Area", Latch(m_redraw_refused_latch, w, h), count,
                                         Map_Wrap_X(wx), wy, plane);
        return;
    }
    Draw_Unexplored_Squares("Redraw_Map_Unexplored_Area", m_redraw_refused_latch, true, sx, sy, w, h, wx, wy, plane);
}
