#include "Standin.h"

// Help rectangles per screen: entry n is a table of 10-byte records {i16 help index, x1, y1,
// x2, y2} with as many records as the screen that reads it asks for. Each area has a help record
// of its own (Standin_Help_Area_Record); the records of a list follow each other, past every
// record the program names itself (spells, races, buildings, enchantments, events and the main
// menu's), so no two screens share a topic. Screens whose areas are not placed are tiled with
// 40x25 cells. The main screen's entry 1
// covers its buttons and panels and leaves the map window (0,20)-(239,199) free, so right clicks
// there reach the map; over the unit window's pictures only records the main screen empties lie.
namespace {

// clang-format off
const int16_t main_screen_rectangles[25][4] = {
    {  7,   4,  45,  17}, { 47,   4,  87,  17}, { 89,   4, 138,  17}, {140,   4, 182,  17},  // game buttons
    {184,   4, 224,  17}, {226,   4, 268,  17}, {270,   4, 312,  17},
    {240,  76, 319,  77},  // 7 strip above the unit window, so right clicks reach its pictures
    {240, 166, 319, 174},  // 8 moves line
    {280, 186, 312, 195},  // 9 build
    {314, 176, 319, 199},  // 10 panel edge
    {251,  21, 308,  50},  // 11 reduced map
    {246, 176, 278, 185}, {280, 176, 312, 185}, {246, 186, 278, 195},  // 12-14 done, patrol, wait
    {240,  95, 319, 108},  // 15 gold income
    {240, 127, 319, 140},  // 16 food income
    {240,  60, 319,  75},  // 17 gold and mana
    {260, 157, 300, 163}, {260, 157, 300, 163}, {260, 157, 300, 163},  // 18-23 lasting events
    {260, 157, 300, 163}, {260, 157, 300, 163}, {260, 157, 300, 163},
    {240, 164, 319, 172},  // 24 mana income
};
// The city list's entry 4 keeps clear of its rows (30,26)-(289,146), so right clicks reach them.
const int16_t city_list_rectangles[10][4] = {
    {  0,   0, 319,  15}, {  0,  16, 319,  24}, {  0,  26,  29, 160}, {290,  26, 319, 160},  // title, headings, sides
    { 30, 148, 289, 160}, { 42, 162,  90, 194}, { 95, 161, 230, 199}, {239, 182, 279, 195},  // name, map, spells, OK
    {231, 162, 319, 180}, {  0, 161,  41, 199},  // treasury, corner
};
// The army list's entry 2 keeps clear of its rows (76,23)-(242,156) and the hero portraits, so
// right clicks reach them.
const int16_t army_list_rectangles[16][4] = {
    {  0,   0, 319,   4}, { 46,   5, 275,  22}, {  0, 160,  75, 199}, { 86, 164, 135, 197},  // title, upkeep, map
    {140, 158, 268, 199}, {273, 163, 312, 178}, {273, 182, 312, 196}, { 46,  23,  75, 156},  // unit, Items, OK, left
    {243,  23, 275, 156}, {  0, 158,  75, 159}, {  0, 158,  75, 159}, {  0, 158,  75, 159},  // right, spare
    {  0, 158,  75, 159}, {  0, 158,  75, 159}, {  0, 158,  75, 159}, {  0, 158,  75, 159},
};
constexpr int ARMY_LIST_SPARE_FIRST = 9;
// The Items screen's entry 3: Alchemy, OK, the anvil, gold and mana, then the heroes' item slots
// (three a hero, in hero order), whose help the screen sets; the portraits and the vault stay
// clear, so right clicks reach the hero's statistics and the items' views.
const int16_t items_screen_rectangles[23][4] = {
    {236, 157, 275, 171}, {236, 177, 275, 191}, { 26, 157,  65, 191}, {140, 164, 198, 172},  // Alchemy, OK, anvil, gold
    {200, 164, 232, 172},  // mana
    { 71,  30,  92,  47}, {100,  30, 121,  47}, {129,  30, 150,  47},  // hero 0
    {206,  30, 227,  47}, {235,  30, 256,  47}, {264,  30, 285,  47},  // hero 1
    { 71,  76,  92,  93}, {100,  76, 121,  93}, {129,  76, 150,  93},  // hero 2
    {206,  76, 227,  93}, {235,  76, 256,  93}, {264,  76, 285,  93},  // hero 3
    { 71, 122,  92, 139}, {100, 122, 121, 139}, {129, 122, 150, 139},  // hero 4
    {206, 122, 227, 139}, {235, 122, 256, 139}, {264, 122, 285, 139},  // hero 5
};
constexpr int ITEMS_SCREEN_SLOT_FIRST = 5;
// The spellbook's entry 0 (the overland and the battle book): the page corners, the clasp that
// closes it, then the twelve spell slots, whose help the screen sets.
const int16_t spellbook_rectangles[15][4] = {
    { 29,  14,  42,  26}, {275,  14, 288,  27}, {175, 166, 193, 195},  // previous, next, close
    { 32,  29, 153,  46}, { 32,  51, 153,  68}, { 32,  73, 153,  90},  // left page
    { 32,  95, 153, 112}, { 32, 117, 153, 134}, { 32, 139, 153, 156},
    {164,  29, 284,  46}, {164,  51, 284,  68}, {164,  73, 284,  90},  // right page
    {164,  95, 284, 112}, {164, 117, 284, 134}, {164, 139, 284, 156},
};
// The combat screen's entry 21: the six buttons, the active unit's figures (its picture stays
// clear, so right clicks reach its statistics), the casting figures and the opposing side's name; the enchantment icons' areas (9 on) the screen places itself.
const int16_t combat_rectangles[17][4] = {
    {144, 168, 168, 176}, {170, 168, 194, 176}, {144, 178, 168, 186}, {170, 178, 194, 186},  // Spell, Wait, Info, Auto
    {144, 188, 168, 196}, {170, 188, 194, 196}, {117, 170, 141, 198}, {200, 170, 243, 198},  // Flee, Done, unit, casting
    {  0, 164,  80, 177}, {  0,   0,   0,   0}, {  0,   0,   0,   0}, {  0,   0,   0,   0},  // side, icons
    {  0,   0,   0,   0}, {  0,   0,   0,   0}, {  0,   0,   0,   0}, {  0,   0,   0,   0},
    {  0,   0,   0,   0},
};
constexpr int COMBAT_ICON_FIRST = 9;
constexpr int CITY_SCREEN_GARRISON = 12;
// The magic screen's entry 5: the four rivals' gems (0-3) and their relation lines (10-13), whose
// help the screen sets, OK, Alchemy, the mana, research and skill staves with their locks, the
// magic figures, the casting lines and the list of world enchantments; the rest empty.
const int16_t magic_screen_rectangles[16][4] = {
    { 29,  10,  59,  42}, {106,  10, 136,  42}, {183,  10, 213,  42}, {260,  10, 290,  42},  // gems
    {291, 181, 318, 195}, {232, 181, 287, 195}, { 26,  79,  52, 166}, { 72,  79,  98, 166},  // OK, Alchemy, mana, research
    {119,  79, 145, 166}, {  4, 176,  92, 199}, { 15,  51,  75,  59}, { 92,  51, 152,  59},  // skill, figures, relations
    {169,  51, 229,  59}, {246,  51, 306,  59}, {100, 176, 230, 199}, {165,  76, 310, 170},  // casting, enchantments
};
constexpr int MAGIC_SCREEN_PLACED = 16;
// The production screen's entry 12: the fourteen rows of each list (buildings on the left, units
// on the right), Cancel, OK and the chosen product's panel; the rest, and the unit's abilities below
// the panel, stay clear, so right clicks reach the abilities' own help.
constexpr int PRODUCTION_LIST_ROWS = STANDIN_PRODUCTION_HELP_ROWS;
constexpr int PRODUCTION_FIXED_FIRST = 2 * PRODUCTION_LIST_ROWS;
constexpr int PRODUCTION_FIXED_AREAS = 3;
const int16_t production_fixed_rectangles[PRODUCTION_FIXED_AREAS][4] = {
    { 99, 181, 146, 194}, {172, 181, 219, 194}, { 74,   0, 239, 106},  // Cancel, OK, panel
};
// The city screen's entry 6: the rows whose help the screen sets (the race, the five resource rows,
// the enchantments, the cityscape and the six enchantment lines) where it draws them, and around
// them its buttons, people, map and product. The garrison (12) stays clear, so right clicks reach
// its units.
const int16_t city_screen_rectangles[22][4] = {
    {214, 188, 245, 199}, {  4,  17, 100,  26}, {  6,  52, 132,  59}, {  6,  60, 132,  67},  // Buy, race, food, production
    {  6,  68, 132,  75}, {  6,  76, 132,  83}, {  6,  84, 132,  91}, {139,  51, 199,  92},  // gold, power, research, spells
    {247, 188, 284, 199}, {  4, 101, 208, 196}, {  4,  27, 210,  47}, {215,   4, 314,  93},  // Change, cityscape, people, map
    {  0,   0,   0,   0}, {215, 137, 319, 186}, {  0,   0, 210,  15}, {286, 188, 319, 199},  // units, product, title, OK
    {139,  51, 199,  57}, {139,  58, 199,  64}, {139,  65, 199,  71}, {139,  72, 199,  78},  // enchantment lines
    {139,  79, 199,  85}, {139,  86, 199,  92},
};
// clang-format on

}  // namespace

// clang-format off
const int16_t standin_help_list_counts[STANDIN_HELP_LISTS] = {
    15, 25, 16, 23, 10, 47, 22, 18, 5, 1, 1, 6,  43, 23, 11, 8,  10, 4,  12, 13, 12,
    17, 23, 23, 10, 10, 10, 6,  10, 6, 1, 1, 15, 25, 21, 14, 30, 7,  10, 1,  7};
// clang-format on

// Past the last record the program names itself (the Hall of Fame's 798).
constexpr int HELP_AREA_RECORD_FIRST = 800;

int Standin_Help_Area_Record(int entry, int area)
{
    int record = HELP_AREA_RECORD_FIRST;
    for (int e = 0; e < entry; ++e) record += standin_help_list_counts[e];
    return record + area;
}

int Standin_Help_Area_Records_End(void) { return Standin_Help_Area_Record(STANDIN_HELP_LISTS, 0); }

void Write_HLPENTRY_LBX(const std::string &folder)
{
    Standin_Archive archive{"HLPENTRY", {}, {}};
    for (int entry = 0; entry < STANDIN_HELP_LISTS; ++entry) {
        int16_t count = standin_help_list_counts[entry];
        Bytes records((size_t)count * 10, 0);
        for (int i = 0; i < count; ++i) {
            int16_t values[5] = {(int16_t)Standin_Help_Area_Record(entry, i), (int16_t)((i % 8) * 40),
                                 (int16_t)((i / 8) * 25), (int16_t)((i % 8) * 40 + 39), (int16_t)((i / 8) * 25 + 24)};
            if (entry == 1)
                for (int v = 0; v < 4; ++v) values[v + 1] = main_screen_rectangles[i][v];
            if (entry == 2) {
                for (int v = 0; v < 4; ++v) values[v + 1] = army_list_rectangles[i][v];
                if (i >= ARMY_LIST_SPARE_FIRST) values[0] = -1;
            }
            if (entry == 3) {
                for (int v = 0; v < 4; ++v) values[v + 1] = items_screen_rectangles[i][v];
                if (i >= ITEMS_SCREEN_SLOT_FIRST) values[0] = -1;
            }
            if (entry == 0)
                for (int v = 0; v < 4; ++v) values[v + 1] = spellbook_rectangles[i][v];
            if (entry == 21) {
                for (int v = 0; v < 4; ++v) values[v + 1] = combat_rectangles[i][v];
                if (i >= COMBAT_ICON_FIRST) values[0] = -1;
            }
            if (entry == 12) {
                const int row = i % PRODUCTION_LIST_ROWS;
                const int16_t list_x = i < PRODUCTION_LIST_ROWS ? 0 : 240;
                const int16_t rows[4] = {list_x, (int16_t)(4 + 14 * row), (int16_t)(list_x + 73),
                                         (int16_t)(14 + 14 * row)};
                const int fixed = i - PRODUCTION_FIXED_FIRST;
                for (int v = 0; v < 4; ++v)
                    values[v + 1] = fixed < 0                        ? rows[v]
                                    : fixed < PRODUCTION_FIXED_AREAS ? production_fixed_rectangles[fixed][v]
                                                                     : 0;
                if (fixed >= PRODUCTION_FIXED_AREAS) values[0] = -1;
            }
            if (entry == 5) {
                for (int v = 0; v < 4; ++v) values[v + 1] = i < MAGIC_SCREEN_PLACED ? magic_screen_rectangles[i][v] : 0;
                if (i >= MAGIC_SCREEN_PLACED) values[0] = -1;
            }
            if (entry == 6) {
                for (int v = 0; v < 4; ++v) values[v + 1] = city_screen_rectangles[i][v];
                if (i == CITY_SCREEN_GARRISON) values[0] = -1;
            }
            if (entry == 4)
                for (int v = 0; v < 4; ++v) values[v + 1] = city_list_rectangles[i][v];
            for (int v = 0; v < 5; ++v) {
                records[(size_t)i * 10 + v * 2] = (uint8_t)(values[v] & 0xFF);
                records[(size_t)i * 10 + v * 2 + 1] = (uint8_t)((values[v] >> 8) & 0xFF);
            }
        }
        archive.Add_Record_Table(count, 10, records);
    }
    Standin_Write_Archive(folder, archive);
}
