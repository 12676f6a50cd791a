#include <algorithm>
#include <string>

#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"
#include "world/Unit_Type_Record.h"

// The unit view's and the battlefield's figure archives: FIGURES1-9 and FIGURE10-14, fifteen unit
// types of eight directions each (120 entries). A figure is a dark plate with the letters of the
// type's map picture (Swordsmen Sw, Spearmen Sp: their first letter alone would make them one
// figure) in white, 15.9:1, on a small body in the type's colour with a band of the banner colours
// 214-218, and a dot that moves over its three walking frames, and a fourth frame, the attack and
// defence pose, with the weapon held out; every frame fits the unit view's 960-byte work bitmap. The
// body's feet are on row 23, the row the combat map puts on the point where the figure stands.
//
// The battlefield sets a full unit's figures a few pixels apart and draws those lower and further
// left over the others, and the unit of the next row of a column, 16 pixels left and 8 lower, over
// the whole unit. Where a unit stands behind another, the figures the unit in front leaves clear
// have figures of their own drawn over them close by, the one furthest right 7 pixels left and a
// row lower: a plate wider than 7 pixels was overdrawn on each of them, and the unit's letters read
// on none. So the plate is 7 pixels wide, the first letter over the rest, and stands on the body,
// which is wider than the plate only below it, where no plate drawn earlier lies. Each unit of two
// full ones side by side keeps its letters whole on a figure or two; the other figures' plates are
// covered in part.
namespace {

constexpr int FIGURE_WIDTH = 14;
constexpr int FIGURE_HEIGHT = 24;
constexpr int FIGURE_FRAMES = 4;  // three walking frames, then the attack and defence pose
constexpr int CENTRE = FIGURE_WIDTH / 2;
// The plate of the letters, rows 0 to 12, a line of 7 rows for each of its two lines of letters,
// the lines sharing a row of the plate. Not colour 1, which the battle turns red on the unit under
// the pointer.
constexpr int PLATE_WIDTH = 7;
constexpr int LINE_HEIGHT = 7;
constexpr int PLATE_HEIGHT = 2 * LINE_HEIGHT - 1;
constexpr uint8_t PLATE = 18;
constexpr uint8_t LETTERS = 15;
// The body below the plate, rows 13 to 23.
constexpr int BODY_CENTRE_Y = 18;
constexpr int BODY_RADIUS_X = 6;
constexpr int BODY_RADIUS_Y = 5;
constexpr int BAND_TOP = 20;
constexpr int DOT_Y = 14;
constexpr int WEAPON_TOP = 17;

// The first letter over the rest. A hero's number, two digits wide, widens its plate: a hero is one
// figure, alone on its cell.
Standin_Frame Letter_Plate(const std::string &letters)
{
    const std::string first = letters.substr(0, 1), rest = letters.size() > 1 ? letters.substr(1) : "";
    const int width = std::max(PLATE_WIDTH, std::max(Standin_Text_Width(first, 0), Standin_Text_Width(rest, 0)) + 2);
    Standin_Frame plate(width, PLATE_HEIGHT, PLATE);
    plate.Put(0, 0, Standin_Label(width, LINE_HEIGHT, PLATE, PLATE, first, LETTERS, 0));
    plate.Put(0, LINE_HEIGHT - 1, Standin_Label(width, LINE_HEIGHT, PLATE, PLATE, rest, LETTERS, 0));
    return plate;
}

Bytes Figure_Entry(int type)
{
    bool known = type < NUM_UNIT_TYPES;
    uint8_t body = (uint8_t)(!known ? 8 : type < NUM_HERO_TYPES ? 58 : 32 + (_unit_type_table[type].race * 11) % 180);
    const Standin_Frame plate = Letter_Plate(known ? Standin_Unit_Letters(type) : "?");
    std::vector<Standin_Frame> frames;
    for (int f = 0; f < FIGURE_FRAMES; ++f) {
        Standin_Frame frame(FIGURE_WIDTH, FIGURE_HEIGHT, 0);
        frame.Fill_Ellipse(CENTRE, BODY_CENTRE_Y, BODY_RADIUS_X, BODY_RADIUS_Y, body);
        frame.Put(CENTRE - plate.width / 2, 0, plate);
        for (int c = 0; c < 5; ++c) frame.Fill_Rect(2 + 2 * c, BAND_TOP, 3 + 2 * c, BAND_TOP + 1, (uint8_t)(214 + c));
        if (f < 3) {
            frame.Fill_Rect(CENTRE - 3 + 3 * f, DOT_Y, CENTRE - 3 + 3 * f, DOT_Y, 15);
        } else {
            frame.Fill_Rect(10, WEAPON_TOP, 13, WEAPON_TOP + 1, 15);  // the weapon held out
        }
        frames.push_back(frame);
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
