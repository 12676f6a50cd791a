#include "Standin.h"
#include "Standin_Text.h"

// The load and save screen and the settings screen: entry 0 the load background, 1 Load,
// 2 Quit, 3 Save, 4 OK, 6 Load greyed, 7 Save greyed, 9 the slot-name fill, 10 the name
// marker, 11 the settings background, 12 Settings, 13-15 ticked boxes, 16-18 empty boxes,
// 19-20 pressed boxes. Entries 5 and 8 are small fillers.
void Write_LOAD_LBX(const std::string &folder)
{
    Standin_Archive archive{"LOAD", {}, {}};
    // The screen shows under palette 1 of FONTS.LBX: dark words (colour 1, a near-black) on the light
    // bodies, white ones on the dark red, olive and brown, where the dark words stood at 2.5:1 to 3.1:1.
    auto button = [](int width, uint8_t colour, const char *word, uint8_t ink = 1) {
        return Standin_Picture({Standin_Label(width, 13, colour, 15, word, ink, 3)});
    };
    // The settings' three rows of boxes (13-15 ticked, 16-18 empty) look alike: one kind of box.
    auto box = [](bool ticked) {
        Standin_Frame frame(10, 10, 2);
        frame.Fill_Rect(1, 1, 8, 8, 1);
        if (ticked) frame.Fill_Rect(3, 3, 6, 6, 40);
        return Standin_Picture({frame});
    };

    Standin_Frame load_background(320, 200, 20);
    for (int slot = 0; slot < 8; ++slot) load_background.Fill_Rect(40, 45 + 15 * slot, 305, 58 + 15 * slot, 24);
    Standin_Print(load_background, 40, 20, "Load or Save a Game", 4, 15);
    archive.Add(Standin_Picture({load_background}));             // 0
    archive.Add(button(38, 70, "Load"));                         // 1 Load
    archive.Add(button(39, 160, "Quit", 15));                    // 2 Quit
    archive.Add(button(37, 100, "Save", 15));                    // 3 Save
    archive.Add(button(40, 46, "OK"));                           // 4 OK
    archive.Add(Standin_Picture({Standin_Frame(8, 8, 9)}));      // 5
    archive.Add(button(38, 8, "Load"));                          // 6 Load greyed
    archive.Add(button(37, 8, "Save"));                          // 7 Save greyed
    archive.Add(Standin_Picture({Standin_Frame(8, 8, 9)}));      // 8
    archive.Add(Standin_Picture({Standin_Frame(258, 12, 30)}));  // 9 slot-name fill
    // The field being typed in, or of a named slot picked to load, prints its name in font colour
    // set 3's pink over the marker: a maroon (colour 88), at 9.0:1, distinct from the rows' blues.
    archive.Add(Standin_Picture({Standin_Frame(260, 12, 88)}));  // 10 name marker

    Standin_Frame settings_background(320, 200, 21);
    settings_background.Fill_Rect(25, 38, 180, 190, 27);
    settings_background.Fill_Rect(186, 38, 315, 170, 27);
    Standin_Print(settings_background, 25, 14, "Settings", 5, 15);
    archive.Add(Standin_Picture({settings_background}));                    // 11
    archive.Add(button(58, 130, "Settings", 15));                           // 12 Settings
    for (int variant = 0; variant < 3; ++variant) archive.Add(box(true));   // 13-15
    for (int variant = 0; variant < 3; ++variant) archive.Add(box(false));  // 16-18
    archive.Add(box(true));                                                 // 19
    archive.Add(box(false));                                                // 20
    Standin_Write_Archive(folder, archive);
}
