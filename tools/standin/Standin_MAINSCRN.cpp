#include "Standin.h"
#include "Standin_Text.h"

// Main-menu pictures: entry 0 the animated top (a title band with the program's name and a sun
// moving across the band's right part, clear of the name), entry 5 the bottom panel; the entries
// between are small filler pictures. The bottom panel's dark box, framed on its left, bottom and
// right, holds the credits, which scroll at 85, 35 in a window clipped to rows 40-137; their widest
// line ends some 30 pixels short of the box's right edge.
void Write_MAINSCRN_LBX(const std::string &folder)
{
    Standin_Archive archive{"MAINSCRN", {}, {}};
    std::vector<Standin_Frame> top;
    const int title_width = Standin_Text_Width("TOLVA", 5);
    const int sun_radius = 10, sun_first_x = 160 + title_width / 2 + 48, sun_step = 9;
    for (int f = 0; f < 8; ++f) {
        Standin_Frame frame(320, 41, 17);
        frame.Fill_Rect(0, 30, 319, 40, 58);
        frame.Fill_Ellipse(sun_first_x + f * sun_step, 15, sun_radius, sun_radius, 226);
        Standin_Print(frame, 160 - title_width / 2, 8, "TOLVA", 5, 15);
        top.push_back(frame);
    }
    archive.Add(Standin_Picture(top));
    for (int i = 1; i <= 4; ++i) {
        Standin_Frame filler(16, 16, (uint8_t)(100 + i));
        archive.Add(Standin_Picture({filler}));
    }
    Standin_Frame bottom(320, 159, 22);
    bottom.Fill_Rect(78, 0, 313, 98, 8);
    bottom.Fill_Rect(80, 0, 311, 96, 1);
    archive.Add(Standin_Picture({bottom}));
    Standin_Write_Archive(folder, archive);
}
