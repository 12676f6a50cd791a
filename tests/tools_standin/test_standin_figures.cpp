// The stand-in's battle figures (FIGURES1-9, FIGURE10-14) tell apart the unit types that its map
// pictures (UNITS1, UNITS2) tell apart: a figure of one letter made the Swordsmen and the Spearmen
// of a race, both "S", one figure on the battlefield, where the map showed "Sw" and "Sp". And each
// full unit on the battlefield shows its letters whole on one figure at least.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Animation.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Standin.h"
#include "Video.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/screens/Combat_Figures.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

const std::string STANDIN_FOLDER = TOLVA_BINARY_DIR "/standin";
constexpr int FACINGS = 8;
constexpr int TYPES_PER_FIGURE_ARCHIVE = 15;

// One entry of an archive of the stand-in folder, where the archive's offsets table places it.
Bytes Entry(const std::string &archive, int entry)
{
    static std::map<std::string, Bytes> read;
    Bytes &bytes = read[archive];
    if (bytes.empty()) {
        std::ifstream file(STANDIN_FOLDER + "/" + archive + ".LBX", std::ios::binary | std::ios::ate);
        bytes.resize(file ? (size_t)file.tellg() : 0);
        file.seekg(0);
        file.read(reinterpret_cast<char *>(bytes.data()), (std::streamsize)bytes.size());
    }
    if (bytes.size() < 8 || entry >= LE_U16(bytes.data())) return {};
    const size_t start = LE_U32(bytes.data() + 8 + 4 * entry), end = LE_U32(bytes.data() + 12 + 4 * entry);
    if (start >= end || end > bytes.size()) return {};
    return Bytes(bytes.begin() + (std::ptrdiff_t)start, bytes.begin() + (std::ptrdiff_t)end);
}

// A frame of a picture as the game decodes it into a bitmap: its size, then its pixels.
Bytes Frame(Bytes picture, int frame = 0)
{
    if (picture.size() < 4) return {};
    const int width = LE_U16(picture.data()), height = LE_U16(picture.data() + 2);
    Bytes bitmap((size_t)PICTURE_BITMAP_HEADER + (size_t)width * height, 0);
    Set_Animation_Frame(picture.data(), (int16_t)frame);
    Draw_Picture_To_Bitmap(picture.data(), bitmap.data());
    return bitmap;
}

std::string Figure_Archive(int type)
{
    const int number = type / TYPES_PER_FIGURE_ARCHIVE + 1;
    return Standin_Numbered(number <= 9 ? "FIGURES" : "FIGURE", number);
}

}  // namespace

TEST(StandinFigures, TypesWhoseMapPicturesDifferHaveDifferentBattleFigures)
{
    std::vector<Bytes> map(NUM_UNIT_TYPES), battle(NUM_UNIT_TYPES);
    for (int type = 0; type < NUM_UNIT_TYPES; ++type) {
        map[(size_t)type] = Frame(Entry(type < 120 ? "UNITS1" : "UNITS2", type % 120));
        battle[(size_t)type] = Frame(Entry(Figure_Archive(type), (type % TYPES_PER_FIGURE_ARCHIVE) * FACINGS));
        ASSERT_FALSE(map[(size_t)type].empty() || battle[(size_t)type].empty())
            << "no pictures of unit type " << type << " in " << STANDIN_FOLDER;
    }
    std::vector<std::string> alike;
    for (int a = 0; a < NUM_UNIT_TYPES; ++a)
        for (int b = a + 1; b < NUM_UNIT_TYPES; ++b)
            if (map[(size_t)a] != map[(size_t)b] && battle[(size_t)a] == battle[(size_t)b])
                alike.push_back(std::string(_unit_type_names[a]) + " (" + std::to_string(a) + ") and " +
                                _unit_type_names[b] + " (" + std::to_string(b) + ")");
    EXPECT_TRUE(alike.empty()) << alike.size() << " pairs of unit types share a battle figure, the first "
                               << alike.front();
}

namespace {

constexpr int FIGURE_FRAMES = 4;
constexpr uint8_t PLATE = 18;
// Where the combat map puts a figure's picture: its column 13 and row 23 on the figure's point.
constexpr int16_t FIGURE_X_OFFSET = 13, FIGURE_Y_OFFSET = 23;

struct Decoded {
    int width = 0, height = 0;
    Bytes bitmap;
    uint8_t At(int x, int y) const { return bitmap[(size_t)(PICTURE_BITMAP_HEADER + x * height + y)]; }
};

struct Unit_On_Cell {
    int type;
    int16_t x, y;
};

// Draws the units' full figures as the combat map does (each at its cell's point plus its place in
// the unit's layout, in the depth order of the map's entity list) and counts, for each unit, the
// figures whose plate (the box of the picture's plate colour) no figure drawn later covers.
std::vector<int> Whole_Plates(const std::vector<Unit_On_Cell> &units, const std::vector<Decoded> &pictures)
{
    Clear_Combat_Grid_Entities();
    for (size_t u = 0; u < units.size(); ++u) {
        const int16_t n = (int16_t)_unit_type_table[units[u].type].Figures;
        int16_t sx = 0, sy = 0;
        Combat_Grid_Screen_Coordinates(units[u].x, units[u].y, 0, 0, &sx, &sy);
        for (int16_t k = 0; k < n; ++k) {
            int16_t ox = 0, oy = 0;
            Combat_Map_Figure_Offset(n, k, &ox, &oy);
            const int16_t params[6] = {k, 0, 0, 0, 0, 0};
            Combat_Grid_Entity_Create((int16_t)(sx + ox), (int16_t)(sy + oy), (int16_t)u, FIGURE_X_OFFSET,
                                      FIGURE_Y_OFFSET, 0, cek_Figure, params);
        }
    }
    std::vector<int> owner((size_t)SCREEN_WIDTH * SCREEN_HEIGHT, -1);
    auto paint = [&](const Combat_Grid_Entity &e, auto &&visit) {
        const Decoded &p = pictures[(size_t)e.picture];
        for (int x = 0; x < p.width; ++x)
            for (int y = 0; y < p.height; ++y) {
                const int sx = e.x - FIGURE_X_OFFSET + x, sy = e.y - FIGURE_Y_OFFSET + y;
                if (p.At(x, y) != 0 && sx >= 0 && sx < SCREEN_WIDTH && sy >= 0 && sy < SCREEN_HEIGHT)
                    visit(x, y, owner[(size_t)(sy * SCREEN_WIDTH + sx)]);
            }
    };
    for (int16_t i = 0; i < combat_grid_entity_count; ++i) {
        const int16_t n = combat_grid_entities_draw_order[i];
        paint(combat_grid_entities[n], [&](int, int, int &cell) { cell = n; });
    }
    std::vector<int> whole(units.size(), 0);
    for (int16_t n = 0; n < combat_grid_entity_count; ++n) {
        const Combat_Grid_Entity &e = combat_grid_entities[n];
        const Decoded &p = pictures[(size_t)e.picture];
        int left = p.width, right = -1, top = p.height, bottom = -1;
        for (int x = 0; x < p.width; ++x)
            for (int y = 0; y < p.height; ++y)
                if (p.At(x, y) == PLATE) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        bool kept = right >= 0;
        paint(e, [&](int x, int y, int &cell) {
            if (x >= left && x <= right && y >= top && y <= bottom && cell != n) kept = false;
        });
        if (kept) ++whole[(size_t)e.picture];
    }
    return whole;
}

}  // namespace

// Two full units side by side, as a side deploys them in a column (each pair of neighbouring rows,
// either type in front), in every frame a unit shows: each keeps its letters whole on one figure
// at least. A plate as wide as the body was covered on every figure of the unit behind.
TEST(StandinFigures, EachOfTwoFullUnitsSideBySideShowsItsLettersWhole)
{
    const int types[2] = {ut_Barbarian_Swordsmen, ut_Barbarian_Spearmen};
    for (int frame = 0; frame < FIGURE_FRAMES; ++frame) {
        std::vector<Decoded> pictures;
        for (int type : types) {
            Decoded d;
            d.bitmap = Frame(Entry(Figure_Archive(type), (type % TYPES_PER_FIGURE_ARCHIVE) * FACINGS), frame);
            ASSERT_FALSE(d.bitmap.empty()) << "no figure of unit type " << type << " in " << STANDIN_FOLDER;
            d.width = LE_U16(d.bitmap.data() + PICTURE_WIDTH);
            d.height = LE_U16(d.bitmap.data() + PICTURE_HEIGHT);
            pictures.push_back(d);
        }
        for (int16_t column : {6, 7, 8, 14, 15, 16})
            for (int16_t row : {10, 11, 12})
                for (int front = 0; front < 2; ++front) {
                    const std::vector<Unit_On_Cell> units = {{types[0], column, (int16_t)(row + front)},
                                                             {types[1], column, (int16_t)(row + 1 - front)}};
                    const std::vector<int> whole = Whole_Plates(units, pictures);
                    for (size_t u = 0; u < units.size(); ++u)
                        EXPECT_GT(whole[u], 0)
                            << _unit_type_names[units[u].type] << " on cell (" << column << ", " << units[u].y
                            << ") beside " << _unit_type_names[units[1 - u].type] << " on (" << column << ", "
                            << units[1 - u].y << "), frame " << frame << ": no figure shows its letters whole";
                }
    }
}
