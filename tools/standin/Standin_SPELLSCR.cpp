#include "Standin.h"
#include "Standin_Text.h"

// Spell screens' pictures: fillers, 1 the global enchantment panel and 7 its strike-through mark, 60
// the picture beside a learned spell's notice, 67-70 the streamed scenes of the Spell of Mastery's
// announcement.
// The summoning scene: 9 the flames, 10 and 11 the effects behind and before the rising figure,
// 46..59 the casters' figures by portrait (46 + race for 46..66 are read for their palettes, which
// the stand-ins do not carry), each labelled in the ink that stands out on its body in the game's
// palette (white stood at 1.3:1 on the third caster's yellow); 73 the city scene's panel.
// The item-making screen: 13 its background, 14..23 the type buttons, 24 OK, 25..34 the type
// buttons lit, 35 and 36 the icon arrows; its charge-spell picker: 37 the panel on which the game
// prints "Charges", 38..41 the buttons for 1 to 4 charges.
// The mana adder: 3 the slider's knob, 4 its running arrows, 5 its panel, 42 its OK button.
void Write_SPELLSCR_LBX(const std::string &folder)
{
    static const char *const types[10] = {"Sword", "Mace", "Axe",    "Bow",   "Staff",
                                          "Wand",  "Misc", "Shield", "Chain", "Plate"};
    Standin_Archive archive{"SPELLSCR", {}, {}};
    for (int k = 0; k < 60; ++k) {
        if (k == 0) {
            archive.Add(Standin_Picture({Standin_Label(230, 180, 22, 17, "Target wizard", 15, 4)}));
        } else if (k == 1) {
            // Five rows of 46 pixels under a title band: the panel is cut to fit the players.
            Standin_Frame panel(220, 230, 21);
            panel.Fill_Rect(0, 0, 219, 14, 23);
            for (int row = 0; row < 5; ++row) panel.Fill_Rect(70, 20 + 46 * row, 196, 58 + 46 * row, 18);
            archive.Add(Standin_Packed_Picture({panel}));
        } else if (k == 3) {
            archive.Add(Standin_Picture({Standin_Label(5, 9, 46, 15, "", 15, 1)}));
        } else if (k == 4) {
            // The running arrows: one period of 48 pixels, repeated by the game.
            Standin_Frame arrows(48, 5);
            for (int a = 0; a < 48; a += 8) {
                arrows.Fill_Rect(a, 0, a + 1, 0, 201);
                arrows.Fill_Rect(a, 1, a + 3, 3, 201);
                arrows.Fill_Rect(a, 4, a + 1, 4, 201);
            }
            archive.Add(Standin_Picture({arrows}));
        } else if (k == 5) {
            // The mana adder's panel: "Additional Power:" is printed on its top band, the slider runs in
            // the groove below it and OK stands at its right end. The screen prints the words and the
            // extra power in colour 251, one of the dark shadows: the band is a pale parchment.
            Standin_Frame panel = Standin_Label(156, 32, 16, 15, "", 15);
            panel.Fill_Rect(1, 1, 154, 17, 55);
            panel.Fill_Rect(15, 20, 123, 28, 18);
            archive.Add(Standin_Picture({panel}));
        } else if (k == 42) {
            archive.Add(Standin_Word_Button(20, 11, 46, "OK", 1));
        } else if (k == 7) {
            Standin_Frame mark(120, 7);
            mark.Fill_Rect(0, 3, 119, 3, 216);
            archive.Add(Standin_Picture({mark}));
        } else if (k == 13) {
            Standin_Frame screen(320, 200, 20);
            screen.Fill_Rect(2, 36, 317, 178, 18);  // the power columns
            Standin_Print(screen, 100, 186, "Item making", 2, 15);
            archive.Add(Standin_Packed_Picture({screen}));
        } else if (k >= 14 && k <= 23) {
            archive.Add(Standin_Word_Button(31, 13, 46, types[k - 14], 1));
        } else if (k == 24) {
            archive.Add(Standin_Word_Button(34, 16, 46, "OK"));
        } else if (k >= 25 && k <= 34) {
            archive.Add(Standin_Word_Button(31, 13, 60, types[k - 25], 1));
        } else if (k == 35 || k == 36) {
            archive.Add(Standin_Word_Button(12, 10, 46, k == 35 ? "<" : ">", 1));
        } else if (k == 37) {
            Standin_Frame panel(121, 33, 21);
            panel.Fill_Rect(0, 0, 120, 0, 15);
            panel.Fill_Rect(0, 32, 120, 32, 15);
            panel.Fill_Rect(0, 0, 0, 32, 15);
            panel.Fill_Rect(120, 0, 120, 32, 15);
            archive.Add(Standin_Picture({panel}));
        } else if (k >= 38 && k <= 41) {
            archive.Add(Standin_Picture({Standin_Label(21, 13, 46, 15, std::to_string(k - 37), 1, 2)}));
        } else if (k == 9) {
            // Drawn at 30,42: its foot holds the line that names what was summoned (centred at
            // 120,159).
            archive.Add(Standin_Picture({Standin_Label(200, 136, 20, 17, "Summoning", 15, 4)}));
        } else if (k == 10 || k == 11) {
            std::vector<Standin_Frame> frames;
            for (int f = 0; f < 4; ++f) {
                Standin_Frame effect(k == 10 ? 90 : 72, 12);
                effect.Fill_Rect(6 * f, 2, 6 * f + 40, 9, (uint8_t)(k == 10 ? 201 : 46));
                frames.push_back(effect);
            }
            archive.Add(Standin_Picture(frames));
        } else if (k >= 46) {
            archive.Add(
                Standin_Picture({Standin_Label(46, 100, (uint8_t)(160 + k - 46), 17, Standin_Numbered("W", k - 46),
                                               Standin_Ink_On((uint8_t)(160 + k - 46)), 2)}));
        } else {
            archive.Add(Standin_Picture({Standin_Frame(4, 4, 8)}));
        }
    }
    archive.Add(Standin_Picture({Standin_Label(60, 40, 123, 17, "Spell", 15, 4)}));
    for (int k = 61; k < 67; ++k) {
        archive.Add(Standin_Picture({Standin_Label(46, 100, (uint8_t)(160 + k - 46), 17, Standin_Numbered("R", k - 46),
                                                   Standin_Ink_On((uint8_t)(160 + k - 46)), 2)}));
    }
    for (int k = 67; k <= 70; ++k) {
        std::vector<Standin_Frame> frames;
        for (int f = 0; f < 16; ++f) {
            Standin_Frame frame(320, 200);
            int top = 20 + 7 * f;
            frame.Fill_Rect(60, top, 259, top + 9, Standin_Clear_Of_Name_Bands(46 + 10 * (k - 67)));
            Standin_Print(frame, 64, top + 1, Standin_Numbered("Mastery ", k - 66), 1, 15);
            frames.push_back(frame);
        }
        archive.Add(Standin_Picture(frames));
    }
    // The Target Wizard screen: 71 its cancel button, 72 its panel for Spell Blast (0 for the others).
    archive.Add(Standin_Word_Button(40, 14, 46, "Cancel", 1));
    archive.Add(Standin_Picture({Standin_Label(230, 180, 21, 17, "Blast whom?", 15, 4)}));
    // The city scene's panel, drawn at (53, 38): the name band above, the cityscape's place, and
    // below it the band of the caster's line, which the scene prints 10 rows high from row 164.
    Standin_Frame city(216, 141, 20);
    city.Fill_Rect(5, 27, 210, 122, 0);
    archive.Add(Standin_Picture({city}));
    Standin_Write_Archive(folder, archive);
}
