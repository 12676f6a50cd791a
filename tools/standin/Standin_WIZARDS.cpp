#include "Standin.h"

// Fourteen wizard portraits: a robed figure whose robe and background colours follow the index.
// The new-game screens draw a portrait at x 24 and centre the wizard's name on x 77 below it, so a
// portrait is 106 pixels wide, its figure in the middle.
void Write_WIZARDS_LBX(const std::string &folder)
{
    Standin_Archive archive{"WIZARDS", {}, {}};
    for (int w = 0; w < 14; ++w) {
        Standin_Frame portrait(106, 100, (uint8_t)(16 + w * 15));
        portrait.Fill_Ellipse(53, 30, 15, 18, 213);                                  // face
        portrait.Fill_Rect(28, 52, 78, 99, (uint8_t)(16 + ((w * 47 + 100) % 216)));  // robe
        portrait.Fill_Rect(44 - (w % 3), 6, 62 + (w % 3), 12, (uint8_t)(232 + w));   // hat band
        archive.Add(Standin_Picture({portrait}));
    }
    Standin_Write_Archive(folder, archive);
}
