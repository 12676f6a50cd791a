// The stand-in's battle figures (FIGURES1-9, FIGURE10-14) tell apart the unit types that its map
// pictures (UNITS1, UNITS2) tell apart: a figure of one letter made the Swordsmen and the Spearmen
// of a race, both "S", one figure on the battlefield, where the map showed "Sw" and "Sp". Each
// full unit on the battlefield shows its letters whole on one figure at least, every plate is framed
// in its owner's banner colours, no two figures' letters stand on one plate, and a figure alone on
// its cell stands on the cell's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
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
constexpr uint8_t PLATE = 18, LETTERS = 15;
// The five colours a battle recolours in its owner's banner colours.
constexpr uint8_t BANNER_FIRST = 214, BANNER_LAST = 218;
// Where the combat map puts a figure's picture: its column 13 and row 23 on the figure's point.
constexpr int16_t FIGURE_X_OFFSET = 13, FIGURE_Y_OFFSET = 23;

struct Decoded {
    int width = 0, height = 0;
    Bytes bitmap;
    uint8_t At(int x, int y) const { return bitmap[(size_t)(PICTURE_BITMAP_HEADER + x * height + y)]; }
};

Decoded Figure(int type, int frame, int facing = 0)
{
    Decoded d;
    d.bitmap = Frame(Entry(Figure_Archive(type), (type % TYPES_PER_FIGURE_ARCHIVE) * FACINGS + facing), frame);
    if (d.bitmap.empty()) return d;
    d.width = LE_U16(d.bitmap.data() + PICTURE_WIDTH);
    d.height = LE_U16(d.bitmap.data() + PICTURE_HEIGHT);
    return d;
}

struct Unit_On_Cell {
    int type;
    int16_t x, y;
};

// The units' full figures drawn as the combat map draws them: each at its cell's point plus its
// place in the unit's layout, in the depth order of the map's entity list. Per screen pixel, the
// entity drawn there last (its picture the unit's index), -1 for none.
struct Battle_Scene {
    std::vector<Decoded> pictures;  // per unit
    std::vector<int> drawn;

    Battle_Scene(const std::vector<Unit_On_Cell> &units, int frame) : drawn((size_t)SCREEN_WIDTH * SCREEN_HEIGHT, -1)
    {
        Clear_Combat_Grid_Entities();
        for (size_t u = 0; u < units.size(); ++u) {
            pictures.push_back(Figure(units[u].type, frame));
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
        for (int16_t i = 0; i < combat_grid_entity_count; ++i) {
            const int16_t n = combat_grid_entities_draw_order[i];
            Paint(n, [&](int, int, int &cell) { cell = n; });
        }
    }

    // Visits the pixels entity n draws: its picture's column and row, and the screen pixel's entry.
    template <typename Visit> void Paint(int n, Visit &&visit)
    {
        const Combat_Grid_Entity &e = combat_grid_entities[n];
        const Decoded &p = pictures[(size_t)e.picture];
        for (int x = 0; x < p.width; ++x)
            for (int y = 0; y < p.height; ++y) {
                const int sx = e.x - FIGURE_X_OFFSET + x, sy = e.y - FIGURE_Y_OFFSET + y;
                if (p.At(x, y) != 0 && sx >= 0 && sx < SCREEN_WIDTH && sy >= 0 && sy < SCREEN_HEIGHT)
                    visit(x, y, drawn[(size_t)(sy * SCREEN_WIDTH + sx)]);
            }
    }

    // The colour shown at a screen pixel.
    uint8_t Shown(int at) const
    {
        const int n = drawn[(size_t)at];
        if (n < 0) return 0;
        const Combat_Grid_Entity &e = combat_grid_entities[n];
        const int x = at % SCREEN_WIDTH - (e.x - FIGURE_X_OFFSET), y = at / SCREEN_WIDTH - (e.y - FIGURE_Y_OFFSET);
        return pictures[(size_t)e.picture].At(x, y);
    }

    // Per unit, the figures whose plate (the box of its inside, where the letters are) no figure
    // drawn later covers.
    std::vector<int> Whole_Plates()
    {
        std::vector<int> whole(pictures.size(), 0);
        for (int16_t n = 0; n < combat_grid_entity_count; ++n) {
            const Decoded &p = pictures[(size_t)combat_grid_entities[n].picture];
            int left = p.width, right = -1, top = p.height, bottom = -1;
            for (int x = 0; x < p.width; ++x)
                for (int y = 0; y < p.height; ++y)
                    if (p.At(x, y) == PLATE) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            bool kept = right >= 0;
            Paint(n, [&](int x, int y, int &cell) {
                if (x >= left && x <= right && y >= top && y <= bottom && cell != n) kept = false;
            });
            if (kept) ++whole[(size_t)combat_grid_entities[n].picture];
        }
        return whole;
    }

    // The entities whose letters share one stretch of plate shown on the screen (plate and letter
    // pixels next to each other, whoever drew them) with another entity's letters: such letters
    // read as one word.
    std::set<int> Letters_Sharing_A_Plate() const
    {
        std::set<int> sharing;
        std::vector<bool> seen(drawn.size(), false);
        for (size_t start = 0; start < drawn.size(); ++start) {
            if (seen[start] || (Shown((int)start) != PLATE && Shown((int)start) != LETTERS)) continue;
            std::set<int> lettered;
            std::vector<int> stack = {(int)start};
            seen[start] = true;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                if (Shown(at) == LETTERS) lettered.insert(drawn[(size_t)at]);
                const int x = at % SCREEN_WIDTH, y = at / SCREEN_WIDTH;
                for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    if (x + dx < 0 || x + dx >= SCREEN_WIDTH || y + dy < 0 || y + dy >= SCREEN_HEIGHT) continue;
                    const int next = at + dy * SCREEN_WIDTH + dx;
                    if (seen[(size_t)next] || (Shown(next) != PLATE && Shown(next) != LETTERS)) continue;
                    seen[(size_t)next] = true;
                    stack.push_back(next);
                }
            }
            if (lettered.size() > 1) sharing.insert(lettered.begin(), lettered.end());
        }
        return sharing;
    }
};

std::string Describe(const std::vector<Unit_On_Cell> &units, int frame)
{
    std::string out;
    for (const Unit_On_Cell &u : units)
        out +=
            std::string(_unit_type_names[u.type]) + " on (" + std::to_string(u.x) + ", " + std::to_string(u.y) + "), ";
    return out + "frame " + std::to_string(frame);
}

}  // namespace

// Every figure carries its letters on a dark plate framed all round in the colours the battle gives
// its owner's banner: the frame tells whose figure it is, and where figures stand close it parts
// one plate's letters from another's.
TEST(StandinFigures, EveryFiguresLettersStandOnAPlateFramedInItsOwnersBannerColours)
{
    for (int type = 0; type < NUM_UNIT_TYPES; ++type)
        for (int frame = 0; frame < FIGURE_FRAMES; ++frame) {
            const Decoded d = Figure(type, frame);
            ASSERT_FALSE(d.bitmap.empty()) << "no figure of unit type " << type << " in " << STANDIN_FOLDER;
            auto on_plate = [&](int x, int y) {
                return x >= 0 && x < d.width && y >= 0 && y < d.height &&
                       (d.At(x, y) == PLATE || d.At(x, y) == LETTERS);
            };
            int letters = 0, left = d.width, right = -1, top = d.height, bottom = -1;
            for (int x = 0; x < d.width; ++x)
                for (int y = 0; y < d.height; ++y) {
                    if (!on_plate(x, y)) continue;
                    letters += d.At(x, y) == LETTERS;
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                    bottom = std::max(bottom, y);
                }
            const std::string what = std::string(_unit_type_names[type]) + ", frame " + std::to_string(frame);
            EXPECT_GT(letters, 0) << what << ": no letters";
            ASSERT_GE(right, 0) << what << ": no plate";
            // The plate's inside a box of plate and letters, the ring round it a banner colour.
            int faults = 0;
            std::string first;
            for (int x = left - 1; x <= right + 1; ++x)
                for (int y = top - 1; y <= bottom + 1; ++y) {
                    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                    const uint8_t c = x >= 0 && x < d.width && y >= 0 && y < d.height ? d.At(x, y) : 0;
                    if (inside ? on_plate(x, y) : c >= BANNER_FIRST && c <= BANNER_LAST) continue;
                    if (faults++ == 0)
                        first = "colour " + std::to_string(c) + " at " + std::to_string(x) + ", " + std::to_string(y);
                }
            EXPECT_EQ(faults, 0) << what << ": the plate's inside or its frame broken, first by " << first;
        }
}

// Every figure, in every facing and frame, stands alone on its cell on the cell's centre, where the
// dotted diamond under the pointer or the active unit is drawn: its lower body, in its owner's banner
// colours below the plate, centred within two pixels of the centre's column and its feet within two
// rows of the centre's row, where the combat map draws a unit of one figure. A body centred on the
// picture's column 6.5 stood each figure half a cell's width left of where it stands.
TEST(StandinFigures, AFigureAloneOnItsCellStandsOnTheCellsCentre)
{
    const int16_t column = 8, row = 12;
    int16_t point_x = 0, point_y = 0, centre_x = 0, centre_y = 0, place_x = 0, place_y = 0;
    Combat_Grid_Screen_Coordinates(column, row, 0, 0, &point_x, &point_y);
    // The cell's centre: half a cell's step along either axis from its point (as the spells take it).
    Combat_Grid_Screen_Coordinates(column, row, 4, 4, &centre_x, &centre_y);
    Combat_Map_Figure_Offset(1, 0, &place_x, &place_y);
    const int left_x = point_x + place_x - FIGURE_X_OFFSET, top_y = point_y + place_y - FIGURE_Y_OFFSET;
    int faults = 0;
    std::string first;
    for (int type = 0; type < NUM_UNIT_TYPES; ++type)
        for (int facing = 0; facing < FACINGS; ++facing)
            for (int frame = 0; frame < FIGURE_FRAMES; ++frame) {
                const Decoded d = Figure(type, frame, facing);
                ASSERT_FALSE(d.bitmap.empty()) << "no figure of unit type " << type << " in " << STANDIN_FOLDER;
                int plate_bottom = -1;
                for (int x = 0; x < d.width; ++x)
                    for (int y = 0; y < d.height; ++y)
                        if (d.At(x, y) == PLATE) plate_bottom = std::max(plate_bottom, y + 1);  // and its frame
                int left = d.width, right = -1, feet = -1;
                for (int x = 0; x < d.width; ++x)
                    for (int y = plate_bottom + 1; y < d.height; ++y)
                        if (d.At(x, y) >= BANNER_FIRST && d.At(x, y) <= BANNER_LAST) {
                            left = std::min(left, x), right = std::max(right, x), feet = std::max(feet, y);
                        }
                auto what = [&] {
                    return std::string(_unit_type_names[type]) + ", facing " + std::to_string(facing) + ", frame " +
                           std::to_string(frame);
                };
                ASSERT_GE(right, 0) << what() << ": no body in banner colours below the plate";
                // Twice the body's middle column on the screen, which may lie between two columns.
                const int middle_twice = 2 * left_x + left + right;
                if (std::abs(middle_twice - 2 * centre_x) <= 4 && std::abs(top_y + feet - centre_y) <= 2) continue;
                if (faults++ == 0)
                    first = what() + ": the body's middle on column " + std::to_string(middle_twice / 2) +
                            (middle_twice % 2 != 0 ? ".5" : "") + ", its feet on row " + std::to_string(top_y + feet) +
                            "; the cell's centre " + std::to_string(centre_x) + ", " + std::to_string(centre_y);
            }
    EXPECT_EQ(faults, 0) << faults << " figures stand off their cell's centre, the first " << first;
}

// Two full units side by side, as a side deploys them in a column (each pair of neighbouring rows,
// either type in front), in every frame a unit shows: each keeps its letters whole on one figure
// at least. A plate as wide as the body was covered on every figure of the unit behind.
TEST(StandinFigures, EachOfTwoFullUnitsSideBySideShowsItsLettersWhole)
{
    const int types[2] = {ut_Barbarian_Swordsmen, ut_Barbarian_Spearmen};
    for (int frame = 0; frame < FIGURE_FRAMES; ++frame)
        for (int16_t column : {6, 7, 8, 14, 15, 16})
            for (int16_t row : {10, 11, 12})
                for (int front = 0; front < 2; ++front) {
                    const std::vector<Unit_On_Cell> units = {{types[0], column, (int16_t)(row + front)},
                                                             {types[1], column, (int16_t)(row + 1 - front)}};
                    Battle_Scene scene(units, frame);
                    const std::vector<int> whole = scene.Whole_Plates();
                    for (size_t u = 0; u < units.size(); ++u)
                        EXPECT_GT(whole[u], 0) << _unit_type_names[units[u].type] << ": no figure shows its letters "
                                               << "whole; " << Describe(units, frame);
                }
}

// The human's swordsmen and spearmen side by side in a column, in melee with a full unit or a
// creature of one figure on any cell beside either, in every frame: no two figures' letters stand on
// one stretch of plate. Plates without a frame of their own met there and read as one word, the
// creature's "BB" over the spearmen's "Sp" as "BBSp".
TEST(StandinFigures, InMeleeNoTwoFiguresLettersShareAPlate)
{
    const int16_t column = 11, row = 10;
    for (int enemy : {(int)ut_Beastmen_Spearmen, (int)ut_Nature_Creature_4})
        for (int frame = 0; frame < FIGURE_FRAMES; ++frame)
            for (int16_t dx = -1; dx <= 1; ++dx)
                for (int16_t dy = -1; dy <= 2; ++dy) {
                    if (dx == 0 && (dy == 0 || dy == 1)) continue;
                    const std::vector<Unit_On_Cell> units = {{ut_Barbarian_Swordsmen, column, row},
                                                             {ut_Barbarian_Spearmen, column, (int16_t)(row + 1)},
                                                             {enemy, (int16_t)(column + dx), (int16_t)(row + dy)}};
                    const std::set<int> sharing = Battle_Scene(units, frame).Letters_Sharing_A_Plate();
                    EXPECT_TRUE(sharing.empty())
                        << sharing.size() << " figures' letters share a plate; " << Describe(units, frame);
                }
}
