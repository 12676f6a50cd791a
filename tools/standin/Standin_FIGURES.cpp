#include <algorithm>
#include <string>

#include "Standin.h"
#include "Standin_Overland.h"
#include "Standin_Text.h"
#include "world/Unit_Type_Record.h"

// The unit view's and the battlefield's figure archives: FIGURES1-9 and FIGURE10-14, fifteen unit
// types of eight directions each (120 entries). A figure is a plate with the letters of the type's
// map picture (Swordsmen Sw, Spearmen Sp: their first letter alone would make them one figure), the
// first letter over the rest, on a small body, and a dot that moves over its three walking frames,
// and a fourth frame, the attack and defence pose, with the weapon held out; every frame fits the
// unit view's 960-byte work bitmap. The combat map puts a picture's column 13, row 23 on the point
// where the figure stands: the body's feet are on row 23 and its middle column, and the plate's, is
// column 13, so that a figure alone on its cell stands on the cell's centre. The picture reaches as
// far right of that column as left of it. The unit views and the city's product box draw a picture's
// top left corner at a fixed place: figures so placed stand, a full unit's, within the columns of the
// frame a hero's portrait takes in the unit view, and in the middle of the product box.
//
// The battle recolours 214-218 in the owner's banner colours (lightest first), and so tells whose a
// figure is: the plate's frame is the banner's own colour, 216, and the lower body its five shades,
// lit from the left; the upper body is in the colour of the type's race. The letters stay white on
// the plate's dark inside, 15.9:1, whatever the banner: on the darkest shade of the yellow banner
// they stood at 3.2:1.
//
// The battlefield sets a full unit's figures a few pixels apart and draws those lower and further
// left over the others, and the unit of the next row of a column, 16 pixels left and 8 lower, over
// the whole unit. Where a unit stands behind another, the figures the unit in front leaves clear
// have figures of their own drawn over them close by, the one furthest right 7 pixels left and a
// row lower: a plate wider than 7 pixels was overdrawn on each of them, and the unit's letters read
// on none. So the plate is 7 pixels wide, a hero's alone on its cell wider, and stands on the body,
// which is wider than the plate only below it, where no plate drawn earlier lies. Each unit of two
// full ones side by side keeps its letters whole on a figure or two; the other figures' plates are
// covered in part. Where plates overlap, of the unit's own figures or of units side by side or in
// melee, the frame of the plate drawn later parts its letters from those it covers in part: plates
// that met without one read as one word, "BB" over "Sp" as "BBSp".
namespace {

constexpr int CENTRE = 13;  // the column the combat map puts on the figure's point
constexpr int FIGURE_WIDTH = 2 * CENTRE + 1;
constexpr int FIGURE_HEIGHT = 24;
constexpr int FIGURE_FRAMES = 4;  // three walking frames, then the attack and defence pose
constexpr int FEET_ROW = FIGURE_HEIGHT - 1;
constexpr uint8_t BANNER_FIRST = 214;  // the lightest of the five colours of the owner's banner
// The plate, rows 0 to 13: its frame, the first letter on rows 1 to 5 under the top of the frame,
// and the rest on rows 7 to 12, descenders included. Not colour 1, which the battle turns red on the
// unit under the pointer.
constexpr int PLATE_WIDTH = 7;
constexpr int PLATE_HEIGHT = 14;
constexpr int FIRST_LINE = 1, REST_LINE = 7;
constexpr uint8_t PLATE = 18;
constexpr uint8_t LETTERS = 15;
constexpr uint8_t PLATE_FRAME = BANNER_FIRST + 2;
// The body, rows 15 to 23, 13 columns about the centre: the race's colour above row 19, the
// banner's below, its five shades from the left.
constexpr int BODY_TOP = 15, BODY_LEFT = CENTRE - 6, BODY_RIGHT = CENTRE + 6, BANNER_TOP = 19;
constexpr int BANNER_SHADES = 5;
constexpr int DOT_Y = 16;
constexpr int WEAPON_TOP = 17;
constexpr uint8_t MARKS = 7;  // the walking dot and the weapon: a light grey, apart from the letters' white
// The ground a unit stands on in the unit views (Standin_Unit_Ground).
constexpr int GROUND_RADIUS_X = 13;
constexpr int GROUND_RADIUS_Y = 7;

// The frame round a dark inside, the first letter over the rest. A hero's number, two digits wide,
// widens its plate: a hero is one figure, alone on its cell.
Standin_Frame Letter_Plate(const std::string &letters)
{
    const std::string first = letters.substr(0, 1), rest = letters.size() > 1 ? letters.substr(1) : "";
    const int widest = std::max(Standin_Text_Width(first, 0), Standin_Text_Width(rest, 0));
    const int width = widest + 2 <= PLATE_WIDTH ? PLATE_WIDTH : widest + 4;
    Standin_Frame plate(width, PLATE_HEIGHT, PLATE_FRAME);
    plate.Fill_Rect(1, 1, width - 2, PLATE_HEIGHT - 2, PLATE);
    Standin_Print(plate, (width - Standin_Text_Width(first, 0) + 1) / 2, FIRST_LINE, first, 0, LETTERS);
    Standin_Print(plate, (width - Standin_Text_Width(rest, 0) + 1) / 2, REST_LINE, rest, 0, LETTERS);
    return plate;
}

Bytes Figure_Entry(int type)
{
    bool known = type < NUM_UNIT_TYPES;
    uint8_t race = (uint8_t)(!known ? 8 : type < NUM_HERO_TYPES ? 58 : 32 + (_unit_type_table[type].race * 11) % 180);
    Standin_Frame still(FIGURE_WIDTH, FIGURE_HEIGHT, 0);
    still.Fill_Rect(BODY_LEFT + 1, BODY_TOP, BODY_RIGHT - 1, FEET_ROW, race);
    still.Fill_Rect(BODY_LEFT, BODY_TOP + 1, BODY_RIGHT, FEET_ROW - 1, race);
    for (int x = 0; x < FIGURE_WIDTH; ++x)
        for (int y = BANNER_TOP; y <= FEET_ROW; ++y)
            if (still.pixels[(size_t)(y * FIGURE_WIDTH + x)] == race)
                still.pixels[(size_t)(y * FIGURE_WIDTH + x)] =
                    (uint8_t)(BANNER_FIRST + (x - BODY_LEFT) * BANNER_SHADES / (BODY_RIGHT - BODY_LEFT + 1));
    const Standin_Frame plate = Letter_Plate(known ? Standin_Unit_Letters(type) : "?");
    still.Put(CENTRE - plate.width / 2, 0, plate);
    std::vector<Standin_Frame> frames;
    for (int f = 0; f < FIGURE_FRAMES; ++f) {
        Standin_Frame frame = still;
        if (f < 3) {
            frame.Fill_Rect(CENTRE - 3 + 3 * f, DOT_Y, CENTRE - 3 + 3 * f, DOT_Y, MARKS);
        } else {
            frame.Fill_Rect(CENTRE + 3, WEAPON_TOP, BODY_RIGHT + 1, WEAPON_TOP + 1, MARKS);  // the weapon held out
        }
        frames.push_back(frame);
    }
    return Standin_Picture(frames);
}

}  // namespace

Bytes Standin_Unit_Ground(uint8_t colour, int figures_x, int figures_y)
{
    // The figures of a full unit stand with their corners up to 10 columns either side of the
    // point they are drawn at and 3 to 15 rows below it: the ground reaches a few rows below the
    // feet of those in front.
    const int centre_x = figures_x + CENTRE, centre_y = figures_y + 12 + FEET_ROW;
    Standin_Frame ground(centre_x + GROUND_RADIUS_X + 1, centre_y + GROUND_RADIUS_Y + 1, 0);
    ground.Fill_Diamond(centre_x, centre_y, GROUND_RADIUS_X, GROUND_RADIUS_Y, colour);
    return Standin_Picture({ground});
}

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
