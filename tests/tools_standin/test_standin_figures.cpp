// The stand-in's battle figures (FIGURES1-9, FIGURE10-14) tell apart the unit types that its map
// pictures (UNITS1, UNITS2) tell apart: a figure of one letter made the Swordsmen and the Spearmen
// of a race, both "S", one figure on the battlefield, where the map showed "Sw" and "Sp".
#include <gtest/gtest.h>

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

// The first frame of a picture as the game decodes it into a bitmap: its size, then its pixels.
Bytes First_Frame(Bytes picture)
{
    if (picture.size() < 4) return {};
    const int width = LE_U16(picture.data()), height = LE_U16(picture.data() + 2);
    Bytes bitmap((size_t)PICTURE_BITMAP_HEADER + (size_t)width * height, 0);
    Set_Animation_Frame(picture.data(), 0);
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
        map[(size_t)type] = First_Frame(Entry(type < 120 ? "UNITS1" : "UNITS2", type % 120));
        battle[(size_t)type] = First_Frame(Entry(Figure_Archive(type), (type % TYPES_PER_FIGURE_ARCHIVE) * FACINGS));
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
