#include "Standin.h"
#include "Standin_Text.h"

// The wizards' gems of the magic screen, the mirror and the wizard-targeting screen: entry
// portrait x 5 + banner, a ring of the banner's colour around a near-black plate with the
// portrait's number in white. The ring's colours are those the magic screen writes each banner's
// enchantments in (banner 4 in 211, where the map draws its cities in 179), so a gem matches its
// wizard's lines. White on the lighter of them stood at 1.9:1 to 3.4:1 (2.7:1 on the purple); on
// the plate it stands at 18.6:1.
void Write_LILWIZ_LBX(const std::string &folder)
{
    static const uint8_t banner_colours[5] = {172, 216, 123, 201, 211};
    constexpr int SIZE = 38, RING = 4;
    constexpr uint8_t PLATE = 17;
    Standin_Archive archive{"LILWIZ", {}, {}};
    for (int portrait = 0; portrait < 14; ++portrait)
        for (int banner = 0; banner < 5; ++banner) {
            Standin_Frame gem(SIZE, SIZE, 1);
            gem.Fill_Rect(1, 1, SIZE - 2, SIZE - 2, banner_colours[banner]);
            Standin_Frame plate =
                Standin_Label(SIZE - 2 * RING, SIZE - 2 * RING, PLATE, 1, Standin_Numbered("W", portrait), 15, 4);
            gem.Put(RING, RING, plate);
            archive.Add(Standin_Picture({gem}));
        }
    Standin_Write_Archive(folder, archive);
}
