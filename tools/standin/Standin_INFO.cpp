#include <string>
#include <vector>

#include "Standin.h"
#include "Standin_Text.h"
#include "world/Unit_Type_Record.h"

// The pictures of the information screens and the end of the game: the hall of fame and score
// (HALOFAM), the wizards' laboratories (WIZLAB), the conquest, lose and win scenes, the Spell Of
// Return's glow (CMBTFX 27). The mirror's gems and books are the magic screen's (LILWIZ, RAROZ).
namespace {

constexpr int NUM_PORTRAITS = 14;

// Words print white (15), or, on the pictures shown in the built-in palette (the laboratory, the
// Spell of Mastery's scenes), in the ink that stands out on their body: white stood at 1.1:1 to
// 3.1:1 on the light bodies of the portraits, the desk and the column.
constexpr uint8_t WHITE_INK = 15;

Bytes Labelled(int width, int height, uint8_t body, const std::string &word, int style = 4, uint8_t ink = WHITE_INK)
{
    return Standin_Picture({Standin_Label(width, height, body, 17, word, ink, style)});
}

Bytes Backdrop(uint8_t body, const std::string &word)
{
    Standin_Frame frame(320, 200, body);
    Standin_Print(frame, 8, 190, word, 1, 15);
    return Standin_Packed_Picture({frame});
}

// A streamed full-screen animation: a band carrying the word sweeps down, one step a frame.
Bytes Sweep(int frames, uint8_t band, const std::string &word, uint8_t ink = WHITE_INK)
{
    std::vector<Standin_Frame> list;
    for (int f = 0; f < frames; ++f) {
        Standin_Frame frame(320, 200);
        int top = 30 + 4 * f;
        frame.Fill_Rect(40, top, 279, top + 9, band);
        Standin_Print(frame, 44, top + 1, word, 1, ink);
        list.push_back(frame);
    }
    return Standin_Picture(list);
}

// A figure of several frames, growing by a row a frame.
Bytes Growing(int width, int height, int frames, uint8_t body, const std::string &word, uint8_t ink = WHITE_INK)
{
    std::vector<Standin_Frame> list;
    for (int f = 0; f < frames; ++f) {
        Standin_Frame frame = Standin_Label(width, height, body, 17, word, ink, 1);
        for (int y = height * (f + 1) / frames; y < height; ++y)
            for (int x = 0; x < width; ++x) frame.pixels[(size_t)(y * width + x)] = 0;
        list.push_back(frame);
    }
    return Standin_Picture(list);
}

std::string Portrait_Word(int portrait) { return Standin_Numbered("W", portrait); }

}  // namespace

void Write_HALOFAM_LBX(const std::string &folder)
{
    static const char *races[NUM_PORTRAITS] = {"Ba", "Be", "DE", "Dr", "Dw", "Gn", "Ha",
                                               "HE", "HM", "Kl", "Li", "No", "Or", "Tr"};
    Standin_Archive archive{"HALOFAM", {}, {}};
    {
        // Below the ten rows of the list: what an empty list means. The body is a dark grey, on which
        // the title's light bronze (colour 49) stands at 5.3:1; on the mid grey it stood at 3.4:1.
        Standin_Frame hall(320, 200, 18);
        Standin_Print(hall, 8, 190, "Hall Of Fame", 1, 15);
        const std::string note = "The list is empty until a game ends.";
        Standin_Print(hall, (320 - Standin_Text_Width(note, 1)) / 2, 176, note, 1, 15);
        // The hall's own colours: the built-in ones, with colour 250, the shadow of its words, a
        // dark bronze below their light inks.
        Bytes picture = Standin_With_Palette(Standin_Packed_Picture({hall}), 0, 256);
        const uint8_t shadow[3] = {14, 8, 3};
        for (int c = 0; c < 3; ++c) picture[picture.size() - 3 * (256 - 250) + c] = shadow[c];
        archive.Add(picture);
    }
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Standin_Thing(32, 34, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait)));
    for (int race = 0; race < NUM_PORTRAITS; ++race)
        archive.Add(Standin_Thing(14, 9, Standin_Clear_Of_Name_Bands(60 + race), races[race]));
    archive.Add(Standin_Thing(16, 16, 46, "Y"));
    archive.Add(Standin_Thing(8, 10, 123, "B"));
    archive.Add(Standin_Thing(16, 16, 201, "F"));
    archive.Add(Standin_Thing(16, 16, 216, "M"));
    Standin_Write_Archive(folder, archive);
}

void Write_WIZLAB_LBX(const std::string &folder)
{
    Standin_Archive archive{"WIZLAB", {}, {}};
    // The wizards (0-13, each with a palette block), the familiars by realm (14-18), the room (19),
    // a foreground piece (20) and the blue column (21).
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Standin_With_Palette(Labelled(60, 90, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait), 1,
                                                  Standin_Ink_On((uint8_t)(100 + 5 * portrait))),
                                         0, 224));
    for (int familiar = 0; familiar < 5; ++familiar) archive.Add(Standin_Thing(20, 20, (uint8_t)(60 + familiar), "Fa"));
    archive.Add(Backdrop(22, "Laboratory"));
    archive.Add(Labelled(60, 30, 94, "Desk", 1, Standin_Ink_On(94)));
    archive.Add(Labelled(40, 120, 172, "Column", 1, Standin_Ink_On(172)));
    Standin_Write_Archive(folder, archive);
}

void Write_CONQUEST_LBX(const std::string &folder)
{
    Standin_Archive archive{"CONQUEST", {}, {}};
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Labelled(50, 80, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait), 1));
    archive.Add(Labelled(30, 40, 46, "A14", 1));
    archive.Add(Labelled(30, 40, 201, "A15", 1));
    archive.Add(Growing(40, 40, 4, 216, "Zap"));
    archive.Add(Sweep(8, 216, "Strike"));
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Growing(60, 60, 5, (uint8_t)(120 + 5 * portrait), "Hit"));
    archive.Add(Labelled(30, 40, 46, "A32", 1));
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Labelled(50, 80, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait) + "!", 1));
    Standin_Write_Archive(folder, archive);
}

void Write_LOSE_LBX(const std::string &folder)
{
    Standin_Archive archive{"LOSE", {}, {}};
    archive.Add(Sweep(12, 17, "Limbo"));
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Labelled(40, 60, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait), 1));
    Standin_Write_Archive(folder, archive);
}

void Write_WIN_LBX(const std::string &folder)
{
    Standin_Archive archive{"WIN", {}, {}};
    archive.Add(Backdrop(24, "Victory"));
    archive.Add(Standin_Thing(12, 12, 216, "*"));
    archive.Add(Sweep(12, 46, "Triumph"));
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Growing(120, 130, 4, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait)));
    for (int figure = 17; figure <= 22; ++figure)
        archive.Add(Labelled(60, 50, (uint8_t)(60 + figure), Standin_Numbered("F", figure), 1));
    Standin_Write_Archive(folder, archive);
}

// The combat spells' pictures (0 to 26, 32 and 33; Call Chaos shows 3, 4 and 33): a cell-sized
// box of the entry's colour and number over six frames, a dot running along its foot.
Bytes Combat_Effect(int entry)
{
    std::vector<Standin_Frame> frames;
    for (int f = 0; f < 6; ++f) {
        Standin_Frame frame =
            Standin_Label(28, 28, Standin_Clear_Of_Name_Bands(30 + entry), 1, std::to_string(entry), 15, 4);
        frame.Fill_Rect(2 + 4 * f, 25, 3 + 4 * f, 26, 15);
        frames.push_back(frame);
    }
    return Standin_Picture(frames);
}

void Write_CMBTFX_LBX(const std::string &folder)
{
    Standin_Archive archive{"CMBTFX", {}, {}};
    for (int entry = 0; entry < 27; ++entry) archive.Add(Combat_Effect(entry));
    archive.Add(Labelled(218, 110, 123, "Return", 4));
    // 28 the panel on which the combat spell target screen prints its prompt, over the battle's panel
    Standin_Frame prompt_panel(82, 36, 16);
    prompt_panel.Fill_Rect(0, 0, 81, 0, 15);
    prompt_panel.Fill_Rect(0, 0, 0, 35, 15);
    archive.Add(Standin_Picture({prompt_panel}));
    archive.Add(Labelled(180, 110, 0, "", 1));        // 29 the undead scene's mask: see-through
    archive.Add(Labelled(180, 60, 104, "Earth", 1));  // 30 the ground, far layer
    archive.Add(Labelled(180, 60, 136, "Soil", 1));   // 31 the ground, near layer
    for (int entry = 32; entry < 34; ++entry) archive.Add(Combat_Effect(entry));
    Standin_Write_Archive(folder, archive);
}

void Write_MONSTER_LBX(const std::string &folder)
{
    Standin_Archive archive{"MONSTER", {}, {}};
    // Creatures from spell 201's type on, each labelled with its name so the summoning and rising
    // scenes say what came, then the champion, hero, item and undead figures.
    static const char *const specials[4] = {"Cmp", "Hero", "Item", "Undd"};
    for (int entry = 0; entry < 48; ++entry) {
        const std::string word = entry < 44 ? _unit_type_names[NUM_SUMMONED_TYPE_FIRST + entry] : specials[entry - 44];
        archive.Add(Labelled(60, 60, Standin_Clear_Of_Name_Bands(48 + 4 * (entry % 40)), word, 1));
    }
    Standin_Write_Archive(folder, archive);
}

// The Spell of Mastery's victory: 0-13 the rival struck down (streamed, by portrait), 14-27 the
// human's figure (five poses), 28 the twinkle, 29-31 the blue column as it rises and stands.
void Write_SPLMASTR_LBX(const std::string &folder)
{
    Standin_Archive archive{"SPLMASTR", {}, {}};
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Sweep(12, (uint8_t)(120 + 5 * portrait), Portrait_Word(portrait) + " struck",
                          Standin_Ink_On((uint8_t)(120 + 5 * portrait))));
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Growing(60, 90, 5, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait),
                            Standin_Ink_On((uint8_t)(100 + 5 * portrait))));
    archive.Add(Growing(20, 20, 4, 216, "*", Standin_Ink_On(216)));
    for (int column = 29; column <= 31; ++column)
        archive.Add(Labelled(40, 200, (uint8_t)(172 + column - 29), Standin_Numbered("C", column), 1,
                             Standin_Ink_On((uint8_t)(172 + column - 29))));
    Standin_Write_Archive(folder, archive);
}

// The Spell of Mastery's defeat: 0-13 the wizard in the sphere (six frames, by portrait), 14-27 the
// wizard, 28 the backdrop with its palette, 29 the sphere (six frames), 30-34 the familiars by realm.
void Write_SPELLOSE_LBX(const std::string &folder)
{
    Standin_Archive archive{"SPELLOSE", {}, {}};
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Growing(60, 60, 6, (uint8_t)(120 + 5 * portrait), Portrait_Word(portrait) + "o",
                            Standin_Ink_On((uint8_t)(120 + 5 * portrait))));
    for (int portrait = 0; portrait < NUM_PORTRAITS; ++portrait)
        archive.Add(Labelled(50, 80, (uint8_t)(100 + 5 * portrait), Portrait_Word(portrait), 1,
                             Standin_Ink_On((uint8_t)(100 + 5 * portrait))));
    archive.Add(Standin_With_Palette(Backdrop(22, "Sphere"), 0, 256));
    archive.Add(Growing(60, 60, 6, 46, "O", Standin_Ink_On(46)));
    static const char *familiars[5] = {"FN", "FS", "FC", "FL", "FD"};
    for (int familiar = 0; familiar < 5; ++familiar)
        archive.Add(Standin_Thing(24, 24, (uint8_t)(60 + familiar), familiars[familiar]));
    Standin_Write_Archive(folder, archive);
}
