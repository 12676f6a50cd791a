#include <algorithm>

#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"
#include "overland/Unit_Figure.h"

// Map overlays, drawn over the 20 x 18 terrain squares: 0-13 the unexplored corners of partly explored squares,
// 14-19 the unit backgrounds by banner, 20/21 the city with and without walls (five frames by size,
// in the banner colours 214-218 that the map replaces), 45-53 roads and 54-62 enchanted roads
// (six frames) towards each direction, 63-67 node auras (six frames), 69/70 towers (70 in the
// owner colours 224-228), 71-75 lairs, 77 corruption, 78-86 minerals, 90-93 wild game, nightshade,
// hunters' lodge and warped node. Things carry a letter or two; the other entries are fillers.
namespace {

constexpr int W = 20;
constexpr int H = 18;
// The dark plate under a city's letter: a near-black that no banner takes.
constexpr uint8_t CITY_PLATE = 17;

// A small labelled thing in one corner of an otherwise transparent square: its letters white in the
// small face on a dark body, in a box as wide as they are with a border. Corner 0 top-left, 1
// top-right, 2 bottom-left, 3 bottom-right. The marks keep off the terrain letter's place and the
// ring of pixels around it (Standin_Overland.h), so that the letter reads under any marks a square
// holds; centred, the letter lay under every mark. The top corners' boxes, wild game or a hunters'
// lodge and nightshade (the widest pair, which meet on a shared border column), are seven rows high,
// their letters between the borders, and end above the ring. In the bottom corners a row of the body
// lies above and below the letters (a mineral's may reach a row below the line); the mineral's box
// has no border at the square's left edge, so that it ends left of the ring, and corruption's narrow
// x lies right of it. The marks of one square never cover each other's letters.
constexpr int MARKER_FACE = 1;
constexpr int TOP_MARKER_HEIGHT = 7;
constexpr int BOTTOM_MARKER_HEIGHT = 9;
constexpr int BOTTOM_LEFT = 2;

int Marker_Width(const std::string &letters) { return Standin_Text_Width(letters, MARKER_FACE) + 2; }

// width is at least the letters' (a hunters' lodge covers the whole wild game's mark it is drawn over).
Bytes Small_Thing(uint8_t body, const std::string &letters, int corner, int width = 0)
{
    const int height = (corner & 2) ? BOTTOM_MARKER_HEIGHT : TOP_MARKER_HEIGHT;
    Standin_Frame label(std::max(width, Marker_Width(letters)), height, 1);
    label.Fill_Rect(1, 1, label.width - 2, label.height - 2, body);
    Standin_Print(label, (label.width - Standin_Text_Width(letters, MARKER_FACE)) / 2,
                  (height - Standin_Text_Height(MARKER_FACE) + 1) / 2, letters, MARKER_FACE, 15);
    Standin_Frame square(W, H, 0);
    int left = (corner & 1) ? W - label.width : 0;
    if (corner == BOTTOM_LEFT) left = -1;  // its left border outside the square
    square.Put(left, (corner & 2) ? H - label.height : 0, label);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t pixel = square.pixels[(size_t)(y * W + x)];
            // The city map's mark of a square two cities share lies on rows 7 to 10 of the square
            // (BACKGRND): no letter of a corner's mark reaches them.
            if (pixel == 15 && y >= 7 && y <= 10)
                Standin_Fail("the letters " + letters + " reach the rows of the shared square's mark");
            if (pixel != 0 && x >= STANDIN_TERRAIN_LETTER_X - 1 &&
                x <= STANDIN_TERRAIN_LETTER_X + STANDIN_TERRAIN_LETTER_WIDTH && y >= STANDIN_TERRAIN_LETTER_Y - 1 &&
                y <= STANDIN_TERRAIN_LETTER_Y + STANDIN_TERRAIN_LETTER_HEIGHT)
                Standin_Fail("the mark " + letters + " reaches the terrain letter's place");
        }
    return Standin_Picture({square});
}

Standin_Frame Road(int direction, uint8_t colour)
{
    static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    Standin_Frame frame(W, H, 0);
    for (int step = 0; step <= 9; ++step) {
        int x = 10 + dx[direction] * step, y = 9 + dy[direction] * step;
        frame.Fill_Rect(x - 1, y - 1, x, y, colour);
    }
    return frame;
}

}  // namespace

void Write_MAPBACK_LBX(const std::string &folder)
{
    std::vector<Bytes> entries(94);
    for (int v = 1; v <= 14; ++v) {
        // Exploration value v names the explored corners (1 bottom-left, 2 top-left, 4 top-right,
        // 8 bottom-right); the mask darkens the quarter of each corner that is not explored.
        Standin_Frame mask(W, H, 0);
        if (!(v & 1)) mask.Fill_Rect(0, H / 2, W / 2 - 1, H - 1, 17);
        if (!(v & 2)) mask.Fill_Rect(0, 0, W / 2 - 1, H / 2 - 1, 17);
        if (!(v & 4)) mask.Fill_Rect(W / 2, 0, W - 1, H / 2 - 1, 17);
        if (!(v & 8)) mask.Fill_Rect(W / 2, H / 2, W - 1, H - 1, 17);
        entries[(size_t)(v - 1)] = Standin_Picture({mask});
    }
    // Unit backgrounds and node auras in the banner's own colour, the one its units' figures get.
    uint8_t banner_colours[6];
    for (int b = 0; b < 6; ++b) banner_colours[b] = COL_Banners[b][2];
    for (int b = 0; b < 6; ++b) entries[(size_t)(14 + b)] = Standin_Picture({Standin_Frame(18, 16, banner_colours[b])});
    for (int walled = 0; walled < 2; ++walled) {
        std::vector<Standin_Frame> sizes;
        for (int size = 0; size < 5; ++size) {
            Standin_Frame city(32, 30, 0);
            int half = 6 + 2 * size;
            city.Fill_Rect(16 - half, 15 - half, 15 + half, 14 + half, 215);
            city.Fill_Rect(16 - half, 15 - half, 15 + half, 15 - half, 217);
            if (walled == 1) city.Fill_Rect(16 - half, 14 + half, 15 + half, 14 + half, 218);  // the wall
            // The letter on a dark plate in the middle of the box, whose banner colours frame it:
            // white stood at 1.4:1 to 3.7:1 on the banners' bodies.
            Standin_Frame letter(32, 30, 0);
            Standin_Print_Centred(letter, "C", 4, 15);
            int x1 = 32, y1 = 30, x2 = -1, y2 = -1;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 32; ++x)
                    if (letter.pixels[(size_t)(y * 32 + x)] != 0)
                        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            // The box below its top edge: columns 16 - half to 15 + half, rows 16 - half to 14 + half.
            const int dx = (16 - half + 15 + half - x1 - x2) / 2, dy = (16 - half + 14 + half - y1 - y2) / 2;
            city.Fill_Rect(x1 + dx - 1, y1 + dy - 1, x2 + dx + 1, y2 + dy + 1, CITY_PLATE);
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    if (letter.pixels[(size_t)(y * 32 + x)] != 0)
                        city.pixels[(size_t)((y + dy) * 32 + x + dx)] = letter.pixels[(size_t)(y * 32 + x)];
            sizes.push_back(city);
        }
        entries[(size_t)(20 + (1 - walled))] = Standin_Picture(sizes);  // 20 walled, 21 without walls
    }
    entries[45] = Standin_Picture({Standin_Frame(2, 2, 6)});
    for (int d = 0; d < 8; ++d) entries[(size_t)(46 + d)] = Standin_Picture({Road(d, 6)});
    entries[54] = Standin_Picture({Standin_Frame(2, 2, 14)});
    for (int d = 0; d < 8; ++d) {
        std::vector<Standin_Frame> frames;
        for (int f = 0; f < 6; ++f) frames.push_back(Road(d, (uint8_t)(198 + f)));
        entries[(size_t)(55 + d)] = Standin_Picture(frames);
    }
    for (int banner = 0; banner < 5; ++banner) {
        std::vector<Standin_Frame> frames;
        for (int f = 0; f < 6; ++f) {
            Standin_Frame aura(W, H, 0);
            aura.Fill_Rect(0, 0, W - 1, 0, banner_colours[banner]);
            aura.Fill_Rect(0, H - 1, W - 1, H - 1, banner_colours[banner]);
            aura.Fill_Rect(f * 3, 1, f * 3 + 1, 2, 15);
            frames.push_back(aura);
        }
        entries[(size_t)(63 + banner)] = Standin_Picture(frames);
    }
    entries[69] = Standin_Thing(W, H, 24, "Tw");
    {
        // Shades 224..228 take the owner's colour; the letters stay white.
        Standin_Frame tower = Standin_Label(W, H, 226, 224, "Tw", 15, 2);
        tower.Fill_Rect(1, H - 3, W - 2, H - 2, 228);
        entries[70] = Standin_Picture({tower});
    }
    entries[71] = Standin_Thing(16, 14, 20, "Cv");
    entries[72] = Standin_Thing(16, 14, 146, "AT");
    entries[73] = Standin_Thing(16, 14, 4, "Kp");
    entries[74] = Standin_Thing(16, 14, 22, "Dn");
    entries[75] = Standin_Thing(16, 14, 65, "FT");
    entries[77] = Small_Thing(32, "x", 3);
    // Gems are Ge: the m is five columns wide, and Gm reached the terrain letter.
    static const char *minerals[9] = {"Fe", "Co", "Ag", "Au", "Ge", "Mi", "Ad", "Qu", "Cr"};
    static const uint8_t mineral_bodies[9] = {4, 19, 22, 65, 176, 148, 130, 194, 114};
    for (int m = 0; m < 9; ++m) entries[(size_t)(78 + m)] = Small_Thing(mineral_bodies[m], minerals[m], BOTTOM_LEFT);
    if (Marker_Width("WG") + Marker_Width("NS") - 1 > W) Standin_Fail("the wild game's mark covers the nightshade's");
    entries[90] = Small_Thing(80, "HL", 0, Marker_Width("WG"));
    entries[91] = Small_Thing(5, "NS", 1);
    entries[92] = Small_Thing(52, "WG", 0);
    entries[93] = Standin_Thing(W, H, 13, "WN");
    for (Bytes &entry : entries)
        if (entry.empty()) entry = Standin_Picture({Standin_Frame(4, 4, 8)});
    Standin_Archive archive{"MAPBACK", {}, {}};
    for (const Bytes &entry : entries) archive.Add(entry);
    Standin_Write_Archive(folder, archive);
}
