// The stand-in installation: invented archives and user files in the DOS game's formats,
// so the program can be run and tested without the original data. Every archive is checked
// with the program's own loaders before it is put in place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One archive under construction.
struct Standin_Archive {
    std::string name;  // base name, upper case, without ".LBX"
    std::vector<Bytes> entries;
    struct Record_Check {
        int16_t entry;
        int16_t count;
        int16_t size;
    };
    std::vector<Record_Check> record_checks;

    int16_t Add(const Bytes &entry);
    // Adds a record-table entry (u16 count, u16 size, records) and checks it on validation.
    int16_t Add_Record_Table(int16_t count, int16_t size, const Bytes &records);
};

// A prefix and a number, as labels and messages name things ("W3"). Composed in one buffer: gcc 12
// at -O3 misreads the string concatenation it replaces as overlapping copies.
inline std::string Standin_Numbered(const char *prefix, long long value)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s%lld", prefix, value);
    return text;
}

// Validates the archive with the program's loaders in a staging folder, then moves it into
// folder. Ends the generator with a message when anything differs.
void Standin_Write_Archive(const std::string &folder, const Standin_Archive &archive);
// Writes folder/name through a temporary and a rename; a failed write, said on standard error by
// the writer with the file and the reason, ends the generator.
void Standin_Write_File(const std::string &folder, const std::string &name, const Bytes &bytes);
// Makes folder and the folders above it; one that cannot be made ends the generator, named with
// the reason.
void Standin_Make_Folder(const std::string &folder);
[[noreturn]] void Standin_Fail(const std::string &what);
// The plain-text file that marks the folder as the stand-in installation (STANDIN_MARKER_NAME).
void Write_Standin_Marker(const std::string &folder);

// ---- encoders ----
// A picture frame: width x height palette indices, row-major (pixels[y * width + x]); 0 stays transparent.
struct Standin_Frame {
    int width = 0;
    int height = 0;
    Bytes pixels;
    Standin_Frame(int w, int h, uint8_t colour = 0) : width(w), height(h), pixels((size_t)w * h, colour) {}
    void Fill_Rect(int x1, int y1, int x2, int y2, uint8_t colour);
    void Fill_Ellipse(int cx, int cy, int rx, int ry, uint8_t colour);
    // The pixels within rx columns and ry rows of (cx, cy) as a diamond counts them: |dx| / rx + |dy| / ry <= 1.
    void Fill_Diamond(int cx, int cy, int rx, int ry, uint8_t colour);
    // Copies every pixel of from with its corner at (x, y); what falls outside this frame is left out.
    void Put(int x, int y, const Standin_Frame &from);
};
// The battle prints the red and the blue side's names in four colours of their banners, 33-36 and
// 66-69, which the battle panel's colours make light and which stay light after the battle: the
// overland does not load the game's colours again. So that a battle changes nothing outside it, no
// picture draws in them: the encoders below refuse one that does.
constexpr int STANDIN_NAME_BAND_COLOURS = 4;
constexpr int STANDIN_RED_NAME_BAND = 33;
constexpr int STANDIN_BLUE_NAME_BAND = 66;
constexpr bool Standin_In_Name_Band(int colour)
{
    for (int first : {STANDIN_RED_NAME_BAND, STANDIN_BLUE_NAME_BAND})
        if (colour >= first && colour < first + STANDIN_NAME_BAND_COLOURS) return true;
    return false;
}
// A colour counted out for one of a row of things: the colour, or for one in a name band the colour
// below the band, a darker shade of its ramp under which white reads.
constexpr uint8_t Standin_Clear_Of_Name_Bands(int colour)
{
    for (int first : {STANDIN_RED_NAME_BAND, STANDIN_BLUE_NAME_BAND})
        if (colour >= first && colour < first + STANDIN_NAME_BAND_COLOURS) return (uint8_t)(first - 1);
    return (uint8_t)colour;
}
// The animation form of an archive picture: 18-byte header, u32 frame offsets, then frames of
// column records (plain runs over the non-zero pixels).
Bytes Standin_Picture(const std::vector<Standin_Frame> &frames, uint16_t loop_frame = 0, bool whole_frames = true);
// The same with runs of one colour packed, for large pictures of few colours.
Bytes Standin_Packed_Picture(const std::vector<Standin_Frame> &frames);
// A 5,472-byte palette entry: colours, font colour sets, pointer images, remap recipes.
Bytes Standin_Palette(int variant);
// FONTS.LBX entries 0, 1 and 2 exactly as the program carries them.
Bytes Standin_Font_Image(void);
Bytes Standin_Border_Styles(void);
Bytes Standin_Builtin_Palette(void);
// Decodes every frame with the program's own decoders and fails unless each matches its source.
void Standin_Check_Picture(const Bytes &picture, const std::vector<Standin_Frame> &frames, const std::string &what);

void Put_Name(Bytes &record, size_t offset, size_t width, const std::string &name);

// The help scroll's width, dark body and sand-coloured frame (HELP.LBX 0 and 1, 4 pixels wide at the
// sides). The battle results papers (SCROLL.LBX 9 to 11) are drawn above its bottom piece and
// continue it.
constexpr int STANDIN_SCROLL_WIDTH = 220;
constexpr int STANDIN_SCROLL_FRAME_WIDTH = 4;
constexpr uint8_t STANDIN_SCROLL_BODY = 17;
constexpr uint8_t STANDIN_SCROLL_FRAME = 248;

// ---- writers, one per archive or user file ----
void Write_FONTS_LBX(const std::string &folder);
void Write_MAINSCRN_LBX(const std::string &folder);
void Write_WIZARDS_LBX(const std::string &folder);
void Write_SPELLDAT_LBX(const std::string &folder);
void Write_BUILDDAT_LBX(const std::string &folder);
// The stand-in's buildings as BUILDDAT holds them: name, production cost, the one needed first (0
// none), the gold each costs a turn to keep, the second one needed (0 none) and the one it replaces
// (-1 none).
constexpr int STANDIN_BUILDINGS = 36;
const char *Standin_Building_Name(int building);
int Standin_Building_Cost(int building);
int Standin_Building_Prerequisite(int building);
int Standin_Building_Upkeep(int building);
int Standin_Building_Second_Prerequisite(int building);
int Standin_Building_Replaces(int building);
// What the rules make a building do for its city, in a sentence; that it has no effect of its own
// where the rules give its number none.
const char *Standin_Building_Effect(int building);
// "the Kiln", "the Kiln and the Granary": the buildings named as a sentence lists them.
std::string Standin_Building_Names(const std::vector<int> &buildings);
// "It is needed for the Scribe Hall and the City Walls."; "" when no building needs it.
std::string Standin_Building_Needed_By(int building);
void Write_TERRSTAT_LBX(const std::string &folder);
void Write_TERRTYPE_LBX(const std::string &folder);
void Write_CITYNAME_LBX(const std::string &folder);
void Write_CONFIG_KEL(const std::string &folder);
void Write_SOUNDFX_LBX(const std::string &folder);
void Write_MUSIC_LBX(const std::string &folder);
void Write_VORTEX_LBX(const std::string &folder);
void Write_LOAD_LBX(const std::string &folder);
void Write_RESOURCE_LBX(const std::string &folder);
void Write_HELP_LBX(const std::string &folder);
void Write_HLPENTRY_LBX(const std::string &folder);
// The help of what the rules name and the screens show one by one: the buildings of the cityscape,
// the city and battle enchantments, the retorts and the units' abilities. The spell table is the
// one written, which names the battle enchantments.
struct Spell_Data_Record;
struct Standin_Help_Topic {
    int record;
    std::string title;
    std::string text;
};
std::vector<Standin_Help_Topic> Standin_Rules_Help_Topics(const std::vector<Spell_Data_Record> &spells);
// A help title: the name in capitals, as every scroll names its topic.
std::string Standin_Capitals(std::string name);
// A spell record's name, which fills its field without an ending zero when it is long.
std::string Standin_Spell_Name(const Spell_Data_Record &record);
// The help lists of HLPENTRY: how many areas each entry holds, and the help record of each area.
// Each entry has a range of records of its own, past every record the program names itself.
constexpr int STANDIN_HELP_LISTS = 41;
extern const int16_t standin_help_list_counts[STANDIN_HELP_LISTS];
int Standin_Help_Area_Record(int entry, int area);
int Standin_Help_Area_Records_End(void);
// The production screen's help list: so many building rows, then as many unit rows.
constexpr int STANDIN_PRODUCTION_HELP_ROWS = 14;
// The picture with a palette block of its own: colours first..first+count-1 of the built-in palette.
Bytes Standin_With_Palette(Bytes picture, int first, int count);
// Gives colour index of the picture's palette block (one of Standin_With_Palette) the colour rgb
// (0 to 63 each).
void Standin_Set_Palette_Colour(Bytes &picture, int index, const uint8_t rgb[3]);
// The city list prints a city enchantment that nobody owns (Nightshade) in colour 6, which the
// built-in palette holds as a deep brown, the shadow under the city screen's enchantment lines,
// at 1.4:1 on the list's dark fill. The lists' pictures that carry colours (the city list's
// background and the arrows it shares with the army list) make it a light tan, at 4.9:1 on the
// fill; the city screen and the outpost view, opened from the city list in its colours, carry the
// deep brown back.
constexpr int STANDIN_NOBODY_INK = 6;
constexpr uint8_t standin_list_nobody_ink[3] = {56, 42, 24};
// The city screen, the enemy city view and the outpost view print that enchantment in colour 1 over
// the deep brown shadow: the built-in palette's dark blue, the dark of the stand-in's pictures (the
// words on light buttons, the edges of things), at 1.0:1 on the dark box of the enchantment lines.
// Their pictures make it a pale blue there, at 5.6:1 on the box (the edges of things turn pale with
// it, and so does the shadow of the outpost view's white title). The two views open over the main
// screen, which shows beside them and goes on in their colours after them: its buttons print their
// words in black, as the city screen's do, and its Game button, drawn on every frame of it,
// carries the dark blue back.
constexpr int STANDIN_CITY_NOBODY_INK = 1;
constexpr uint8_t standin_city_nobody_ink[3] = {40, 40, 63};
constexpr uint8_t STANDIN_BUTTON_INK = 16;
// A locked or greyed button's face and word: a mid grey on a dark grey, 5.4:1.
constexpr uint8_t STANDIN_LOCKED_FACE = 18;
constexpr uint8_t STANDIN_LOCKED_INK = 25;
// The historian prints the red banner's name in colour 124, which the built-in palette holds as a
// dark red, at 2.6:1 on the screen's dark grey body; its background makes it a light red, at 5.0:1.
// The screen leaves it so: the main screen's Spells button, drawn on every frame of it, carries the
// dark red back, on which the walking icon (body 124) prints its white letters.
constexpr uint8_t STANDIN_RED_BANNER_INK = 124;
constexpr uint8_t standin_historian_red_ink[3] = {63, 21, 18};
// The picture carrying colours 1 to 6: the pale blue of nobody's enchantment, then the built-in ones
// up to the deep brown of the lines' shadow.
Bytes Standin_With_Pale_Nobody_Ink(Bytes picture);
void Write_LISTDAT_LBX(const std::string &folder);
void Write_BUILDESC_LBX(const std::string &folder);
void Write_EVENTS_LBX(const std::string &folder);
void Write_EVENTMSG_LBX(const std::string &folder);
void Write_MESSAGE_LBX(const std::string &folder);
void Write_SCROLL_LBX(const std::string &folder);
void Write_COMPIX_LBX(const std::string &folder);
void Write_CMBMAGIC_LBX(const std::string &folder);
void Write_CMBTCITY_LBX(const std::string &folder);
void Write_CHRIVER_LBX(const std::string &folder);
void Write_CITYWALL_LBX(const std::string &folder);
void Write_WALLRISE_LBX(const std::string &folder);
void Write_Combat_Terrain_LBX(const std::string &folder);
void Write_Combat_Sounds_LBX(const std::string &folder);
void Write_DIPLOMSG_LBX(const std::string &folder);
void Write_DIPLOMAC_LBX(const std::string &folder);
void Write_NEWGAME_LBX(const std::string &folder);
void Write_RELOAD_LBX(const std::string &folder);
void Write_ARMYLIST_LBX(const std::string &folder);
void Write_HIRE_LBX(const std::string &folder);
void Write_ITEMPOW_LBX(const std::string &folder);
void Write_ITEMDATA_LBX(const std::string &folder);
void Write_NAMES_LBX(const std::string &folder);
void Write_RAROZ_LBX(const std::string &folder);
void Write_LILWIZ_LBX(const std::string &folder);
void Write_SPELLSCR_LBX(const std::string &folder);
void Write_HALOFAM_LBX(const std::string &folder);
void Write_WIZLAB_LBX(const std::string &folder);
void Write_CONQUEST_LBX(const std::string &folder);
void Write_LOSE_LBX(const std::string &folder);
void Write_WIN_LBX(const std::string &folder);
void Write_SPLMASTR_LBX(const std::string &folder);
void Write_SPELLOSE_LBX(const std::string &folder);
void Write_CMBTFX_LBX(const std::string &folder);
void Write_MONSTER_LBX(const std::string &folder);
void Write_DESC_LBX(const std::string &folder);
void Write_BOOK_LBX(const std::string &folder);
void Write_SPECFX_LBX(const std::string &folder);

// Sound entries (16-byte sound header, then the data).
Bytes Standin_VOC_Entry(const Bytes &samples, uint8_t time_constant);
Bytes Standin_XMIDI_Entry(const Bytes &events);
// The saved games and the fixtures, each written as one saved game below.
void Write_Saved_Games(const std::string &folder);
// Before any saved game: the game's memory, and the rule tables the cities are settled by, read
// from the archives in rules_folder.
void Start_Saved_Games(const std::string &rules_folder);
// Writes file_name into folder: the game at the start of the human's turn, then what fixture
// changes. A game the game's own checks refuse (a hero's item places or items, the saved-game
// image, a load and save), or one in which the human has met a wizard whose first meeting is not
// marked, is not written: the generator ends naming the file and why.
void Write_Saved_Game(const std::string &folder, const char *file_name, int16_t turn, void (*fixture)(void) = nullptr);
