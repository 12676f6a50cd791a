#include <algorithm>
#include <cstddef>
#include <string>

#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"
#include "world/Unit_Type_Record.h"

// The unit view's and the battlefield's figure archives: FIGURES1-9 and FIGURE10-14, fifteen unit
// types of eight directions each (120 entries). A figure is a small body in the type's colour with a
// band of the banner colours 214-218, the letters of the type's map picture (Swordsmen Sw, Spearmen
// Sp: their first letter alone would make them one figure) white on a dark plate across the body,
// at 15.9:1 whatever the body's colour, and a dot that moves over its three walking frames, and a fourth frame, the
// attack and defence pose, with the weapon held out; every frame fits the unit view's 960-byte work
// bitmap. The body stands at the bottom of its picture with its feet on row 23, the row the combat
// map puts on the point where the figure stands.
namespace {

constexpr int FIGURE_WIDTH = 14;
constexpr int BODY_HEIGHT = 18;
constexpr int FIGURE_HEIGHT = 24;
constexpr int FIGURE_FRAMES = 4;  // three walking frames, then the attack and defence pose
// The plate of the letters, rows 3 to 11 of the body. Not colour 1, which the battle turns red on
// the unit under the pointer.
constexpr int PLATE_TOP = 3;
constexpr int PLATE_HEIGHT = 9;
constexpr uint8_t PLATE = 18;
constexpr uint8_t LETTERS = 15;

Standin_Frame Standing(const Standin_Frame &body)
{
    Standin_Frame frame(FIGURE_WIDTH, FIGURE_HEIGHT, 0);
    const size_t above = (size_t)(FIGURE_HEIGHT - BODY_HEIGHT) * FIGURE_WIDTH;
    std::copy(body.pixels.begin(), body.pixels.end(), frame.pixels.begin() + (std::ptrdiff_t)above);
    return frame;
}

Bytes Figure_Entry(int type)
{
    bool known = type < NUM_UNIT_TYPES;
    uint8_t body = (uint8_t)(!known ? 8 : type < NUM_HERO_TYPES ? 58 : 32 + (_unit_type_table[type].race * 11) % 180);
    const Standin_Frame plate =
        Standin_Label(FIGURE_WIDTH, PLATE_HEIGHT, PLATE, PLATE, known ? Standin_Unit_Letters(type) : "?", LETTERS, 3);
    std::vector<Standin_Frame> frames;
    for (int f = 0; f < FIGURE_FRAMES; ++f) {
        Standin_Frame frame(FIGURE_WIDTH, BODY_HEIGHT, 0);
        frame.Fill_Ellipse(FIGURE_WIDTH / 2, 9, 6, 8, body);
        frame.Put(0, PLATE_TOP, plate);
        for (int c = 0; c < 5; ++c) frame.Fill_Rect(2 + 2 * c, 14, 3 + 2 * c, 15, (uint8_t)(214 + c));
        if (f < 3) {
            frame.Fill_Rect(3 + 3 * f, 1, 3 + 3 * f, 1, 15);
        } else {
            frame.Fill_Rect(10, 12, 13, 13, 15);  // the weapon held out
        }
        frames.push_back(Standing(frame));
    }
    return Standin_Picture(frames);
}

}  // namespace

void Write_FIGURES_LBX(const std::string &folder)
{
    for (int number = 1; number <= 14; ++number) {
        Standin_Archive archive{Standin_Numbered(number <= 9 ? "FIGURES" : "FIGURE", number), {}, {}};
        for (int slot = 0; slot < 15; ++slot) {
            Bytes figure = Figure_Entry((number - 1) * 15 + slot);
            for (int direction = 0; direction < 8; ++direction) archive.Add(figure);
        }
        Standin_Write_Archive(folder, archive);
    }
}
