/*
 * Describes the map square under the pointer in a side panel and runs the screen loop around it.
 * On each pass Surveyor_Screen rebuilds the input fields, handles one input and redraws; the
 * drawing ends in Surveyor_Window_Display, which turns the pointer position into a world square.
 * The look-ups for cities, lairs and nodes answer with a feature code, 0 for nothing found, and
 * Surveyor_IDK_Print_Terrain_And_Effect turns that code back into text. Names and guardians travel
 * beside the code in the shared survey_near_alloc buffers, so the look-up must run before the
 * printer that reads them.
 */
#include "overland/Surveyor_Screen.h"

#include <cstdio>
#include <cstring>

#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "Mouse.h"
#include "Paragraph.h"
#include "Pictures.h"
#include "STU_Log.h"
#include "Video.h"
#include "cities/Outposts.h"
#include "overland/Game_Resources.h"
#include "overland/Main_Screen.h"
#include "overland/Plane_Button.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Reduced_Map.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Site_Evaluation.h"
#include "world/Square_Queries.h"
#include "world/Unit_Type_Record.h"

Survey_Texts m_survey_texts;
// Name of the lair or node found last; the two buffers after it hold its guardian or spirit lines.
// They keep their text until another look-up succeeds, so they mean something only together with a
// lair or node code.
char survey_near_alloc_1_100[100];
char survey_near_alloc_2_50[50];
char survey_near_alloc_3_50[50];

namespace {

// The values from 0 up index m_terrain_lines, so the order here and the order of that table must
// change together.
enum Survey_Terrain : int16_t {
    stt_None = -1,
    stt_Ocean = 0,
    stt_Grasslands,
    stt_Forest,
    stt_Mountain,
    stt_Desert,
    stt_Swamp,
    stt_Tundra,
    stt_Shore,
    stt_River_Mouth,
    stt_Hills,
    stt_River,
    stt_Volcano,
};

struct Terrain_Lines {
    const char *name;
    const char *first;
    const char *second;
};
const Terrain_Lines m_terrain_lines[12] = {
    {"Ocean", "", ""},
    {"Grasslands", "1   1/2 food", ""},
    {"Forest", "1/2 food", "+3% production"},
    {"Mountain", "+5% production", ""},
    {"Desert", "+3% production", ""},
    {"Swamp", "1/2 food", ""},
    {"Tundra", "", ""},
    {"Shore", "1/2 food", "+10% gold"},
    {"River Mouth", "1/2 food", "+30% gold"},
    {"Hills", "1/2 food", "+3% production"},
    {"River", "2 food", "+20% gold"},
    {"Volcano", "", ""},
};

// The code is compared with the feature code: 1 to 9 are the low four bits of the square's
// specials byte as they stand, while 64 and 128 equal SURVEY_WILD_GAME and SURVEY_NIGHTSHADE.
struct Feature_Lines {
    int16_t code;
    const char *name;
    const char *effect;
};
const Feature_Lines m_feature_lines[11] = {
    {1, "Iron Ore", "Reduces normal unit cost by 5%"},
    {2, "Coal", "Reduces normal unit cost by 10%"},
    {3, "Silver Ore", "+2 gold"},
    {4, "Gold Ore", "+3 gold"},
    {5, "Gems", "+5 gold"},
    {6, "Mithril Ore", "+1 power"},
    {7, "Adamantium Ore", "+2 power"},
    {8, "Quork Crystals", "+3 power"},
    {9, "Crysx Crystals", "+5 power"},
    {64, "Wild Game", "+2 food"},
    {128, "Nightshade", "Protects city from spells"},
};

// Indexed by the site result. Entry 0 is a filler, because the sentence is printed only for
// results above 0.
const char *const m_cannot_build_reasons[6] = {
    "", "on water.", "on lairs.", "on towers.", "on magic nodes.", "less than 3 squares from any other city.",
};

constexpr uint8_t CORRUPTION_FLAG = 0x20;
constexpr uint8_t MINERAL_MASK = 0x0F;
constexpr uint8_t WILD_GAME_FLAG = 0x40;
constexpr uint8_t NIGHTSHADE_FLAG = 0x80;
constexpr uint8_t LAIR_GUARDS_KNOWN = 0x02;
constexpr uint8_t LAIR_SECOND_GUARDS_KNOWN = 0x04;

// -1000 marks a field that is not on the screen. The grid tests in Surveyor_Screen also ask for a
// positive number, so the marker cannot be taken for a hit.
int16_t m_map_grid_field = -1000;
int16_t m_reduced_grid_field = -1000;
int16_t m_cancel_button = -1000;
int16_t m_map_grid_x, m_map_grid_y;
int16_t m_reduced_grid_x, m_reduced_grid_y;

// Prints and keeps the text for checking.
void Note(const char *text)
{
    // Once 24 texts are kept, further ones are left out of the record, though the callers still
    // print them.
    if (m_survey_texts.count >= SURVEY_TEXTS_MAX) return;
    snprintf(m_survey_texts.text[m_survey_texts.count++], SURVEY_TEXT_SIZE, "%s", text);
}
void Survey_Centered(int16_t x, int16_t y, const char *text)
{
    Note(text);
    Print_Centered(x, y, text);
}
void Survey_Print(int16_t x, int16_t y, const char *text)
{
    Note(text);
    Print(x, y, text);
}
void Survey_Right(int16_t x, int16_t y, const char *text)
{
    Note(text);
    Print_Right(x, y, text);
}
void Survey_Paragraph(int16_t x, int16_t y, int16_t width, const char *text, int16_t type)
{
    Note(text);
    // Print_Paragraph is given a local copy, so the caller's constant text, which may be a literal
    // from m_feature_lines, is not handed over. Text beyond 99 characters is cut.
    char copy[SURVEY_TEXT_SIZE];
    snprintf(copy, sizeof copy, "%s", text);
    Print_Paragraph(x, y, width, copy, type);
}

uint8_t Square_Byte(const uint8_t *map, int16_t wx, int16_t wy, int16_t wp)
{
    // There is no range check here: the coordinates must already name a real square, as those from
    // Surveyor_Square_At do.
    return map[World_Square_Index(wx, wy, wp)];
}

// The guardian lines of a lair record into the second and third description lines.
void Guardian_Lines(const Lair_Record &lair)
{
    // Both lines are blanked first, because an unexplored lair or a missing second guardian leaves
    // the third line unwritten and the text of an earlier square would show there.
    survey_near_alloc_2_50[0] = '\0';
    survey_near_alloc_3_50[0] = '\0';
    if ((lair.Misc_Flags & LAIR_GUARDS_KNOWN) == 0) {
        snprintf(survey_near_alloc_2_50, sizeof survey_near_alloc_2_50, "%s", "Unexplored");
        return;
    }
    // A type number beyond the name table, or an entry without a name, gives an empty line.
    const char *first = lair.guard1_unit_type < NUM_UNIT_TYPES ? _unit_type_names[lair.guard1_unit_type] : nullptr;
    snprintf(survey_near_alloc_2_50, sizeof survey_near_alloc_2_50, "%s", first != nullptr ? first : "");
    // The second guardian needs its own known flag and a count above 0 in the low four bits: a
    // guard2_count of 0x30 gives 0 there, and the line stays blank.
    if ((lair.Misc_Flags & LAIR_SECOND_GUARDS_KNOWN) != 0 && (lair.guard2_count & 0x0F) > 0) {
        const char *second = lair.guard2_unit_type < NUM_UNIT_TYPES ? _unit_type_names[lair.guard2_unit_type] : nullptr;
        snprintf(survey_near_alloc_3_50, sizeof survey_near_alloc_3_50, "%s", second != nullptr ? second : "");
    }
}

// Relies on the node types lying next to each other in the enum, from lt_Chaos_Node to
// lt_Sorcery_Node.
bool Lair_Is_Node_Type(uint8_t type) { return type >= lt_Chaos_Node && type <= lt_Sorcery_Node; }

// The first matching test wins, so the order decides for a square that answers to more than one. A
// river beside an ocean-like square becomes a river mouth, and a sailable square that is not ocean
// counts as shore. stt_None means that no test matched.
int16_t Square_Terrain(int16_t wx, int16_t wy, int16_t wp)
{
    if (Square_Is_Forest(wx, wy, wp)) return stt_Forest;
    if (Square_Is_Volcano(wx, wy, wp)) return stt_Volcano;
    if (Square_Is_Mountain(wx, wy, wp)) return stt_Mountain;
    if (Square_Is_Hills(wx, wy, wp)) return stt_Hills;
    if (Square_Is_Desert(wx, wy, wp)) return stt_Desert;
    if (Square_Is_Swamp(wx, wy, wp)) return stt_Swamp;
    if (Square_Is_Grasslands(wx, wy, wp)) return stt_Grasslands;
    if (Square_Is_Tundra(wx, wy, wp)) return stt_Tundra;
    if (Square_Is_River(wx, wy, wp)) return Surveyor_IDK_RiverMouth(wx, wy, wp) ? stt_River_Mouth : stt_River;
    if (Square_Is_Sailable(wx, wy, wp)) return Square_Is_Ocean(wx, wy, wp) ? stt_Ocean : stt_Shore;
    return stt_None;
}

void Print_Number_Right(int16_t x, int16_t y, const char *before, int16_t value, const char *after)
{
    char text[24];
    // With "+", 20 and "%" the text is "+20%".
    snprintf(text, sizeof text, "%s%d%s", before, (int)value, after);
    Survey_Right(x, y, text);
}

}  // namespace

// Sets font 1 for the panel's headings and names, while Surveyor_IDK_Set_Font_Stuff__2 sets the
// same font for the detail lines. The printing code calls one or the other whenever the kind of
// line changes, since both alter the one font.
void Surveyor_IDK_Set_Font_Stuff__1(void)
{
    static const uint8_t colours[16] = {8, 161, 161, 161, 161, 161, 161, 161, 161, 161, 161, 161, 161, 161, 161, 161};
    Set_Font_Colors_15(1, colours);
    Set_Font_Style_Shadow_Down(1, 15, 15, 15);
    Set_Outline_Color(148);
    Set_Font_Spacing(1);
    Set_Font_LF(1);
}

void Surveyor_IDK_Set_Font_Stuff__2(void)
{
    Set_Font_Style_Shadow_Down(1, 0, 0, 0);
    Set_Outline_Color(148);
    Set_Font_Spacing(1);
    Set_Font_LF(1);
}

int16_t Surveyor_Square_At(int16_t px, int16_t py, int16_t map_x, int16_t map_y, int16_t *wx, int16_t *wy)
{
    // py must be greater than MAP_VIEW_SCREEN_Y, so the first pixel line of the view is rejected.
    // On a return of 0 wx and wy are left untouched.
    if (px < 0 || px >= MAP_VIEW_COLUMNS * MAP_VIEW_SQUARE_WIDTH || py <= MAP_VIEW_SCREEN_Y) return 0;
    int16_t row = (int16_t)((py - MAP_VIEW_SCREEN_Y) / MAP_VIEW_SQUARE_HEIGHT);
    if (row >= MAP_VIEW_ROWS) return 0;
    int16_t wy_at = (int16_t)(row + map_y);
    // The world does not wrap from top to bottom, so a row beyond either edge is no square;
    // columns do wrap.
    if (wy_at < 0 || wy_at >= WORLD_HEIGHT) return 0;
    *wx = (int16_t)((px / MAP_VIEW_SQUARE_WIDTH + map_x) % WORLD_WIDTH);
    // The remainder keeps the sign of a negative sum: map_x -3 and column 1 give -2, which becomes
    // WORLD_WIDTH - 2.
    if (*wx < 0) *wx = (int16_t)(*wx + WORLD_WIDTH);
    *wy = wy_at;
    return 1;
}

// Returns SURVEY_CITY plus the city's index, so city 0 gives 300 and stays distinct from the 0 for
// no city. The printer subtracts SURVEY_CITY to reach the record again.
int16_t Surveyor_Cities(int16_t wx, int16_t wy, int16_t wp)
{
    // The cap at NUM_CITIES keeps a larger _cities from running past the array.
    for (int16_t i = 0; i < _cities && i < NUM_CITIES; ++i)
        if (_CITIES[i].wx == wx && _CITIES[i].wy == wy && _CITIES[i].wp == wp) return (int16_t)(SURVEY_CITY + i);
    return 0;
}

// Takes the first intact lair on the square, writes its name and guardians to the shared buffers
// and returns 100 plus its type. When it returns 0 the buffers are unchanged.
int16_t Surveyor_Lairs(int16_t wx, int16_t wy, int16_t wp)
{
    for (int i = 0; i < NUM_LAIRS; ++i) {
        const Lair_Record &lair = _LAIRS[i];
        // Node types are skipped because Surveyor_Nodes describes those squares and fetches their
        // guardians itself.
        if (lair.wp != wp || lair.Intact == 0 || Lair_Is_Node_Type(lair.type)) continue;
        if (lair.wx != wx || lair.wy != wy) continue;
        const char *name = "";
        switch (lair.type) {
        case lt_Tower: name = "Tower"; break;
        case lt_Cave: name = "Cave"; break;
        case lt_Dungeon: name = "Dungeon"; break;
        case lt_Ancient_Temple:
        case lt_Fallen_Temple: name = "Temple"; break;
        case lt_Keep: name = "Keep"; break;
        case lt_Monster_Lair: name = "Lair"; break;
        case lt_Ruins: name = "Ruins"; break;
        default: break;
        }
        snprintf(survey_near_alloc_1_100, sizeof survey_near_alloc_1_100, "%s", name);
        Guardian_Lines(lair);
        return (int16_t)(SURVEY_LAIR + lair.type);
    }
    return 0;
}

// Returns 200 plus the node's index. An owned node shows the spirit holding it; an unowned one
// shows the guardians of an intact lair record on the same square, of whatever type.
int16_t Surveyor_Nodes(int16_t wx, int16_t wy, int16_t wp)
{
    static const char *const realms[3] = {"Sorcery Node", "Nature Node", "Chaos Node"};
    for (int i = 0; i < NUM_NODES; ++i) {
        const Node_Record &node = _NODES[i];
        if (node.wx != wx || node.wy != wy || node.wp != wp) continue;
        snprintf(survey_near_alloc_1_100, sizeof survey_near_alloc_1_100, "%s", node.type < 3 ? realms[node.type] : "");
        // Cleared here because an unowned node without an intact lair writes neither line.
        survey_near_alloc_2_50[0] = '\0';
        survey_near_alloc_3_50[0] = '\0';
        if (node.owner_idx >= 0) {
            // Bit 0 is tested first, so a node with both flags set reads "Warped".
            const char *spirit = (node.flags & 1) ? "Warped" : (node.flags & 2) ? "Guardian Spirit" : "Magic Spirit";
            snprintf(survey_near_alloc_2_50, sizeof survey_near_alloc_2_50, "%s", spirit);
        } else {
            for (int l = 0; l < NUM_LAIRS; ++l) {
                const Lair_Record &lair = _LAIRS[l];
                if (lair.Intact != 0 && lair.wx == wx && lair.wy == wy && lair.wp == wp) {
                    Guardian_Lines(lair);
                    break;
                }
            }
        }
        return (int16_t)(SURVEY_NODE + i);
    }
    return 0;
}

// Only straight neighbours are looked at, not diagonal ones. Columns wrap: at wx 0 the western
// neighbour is WORLD_WIDTH - 1.
int16_t Surveyor_IDK_RiverMouth(int16_t wx, int16_t wy, int16_t wp)
{
    if (wy > 1 && Square_Is_OceanLike(wx, (int16_t)(wy - 1), wp)) return 1;
    if (wy < WORLD_HEIGHT - 1 && Square_Is_OceanLike(wx, (int16_t)(wy + 1), wp)) return 1;
    if (Square_Is_OceanLike((int16_t)((wx + 1) % WORLD_WIDTH), wy, wp)) return 1;
    if (Square_Is_OceanLike((int16_t)(wx == 0 ? WORLD_WIDTH - 1 : wx - 1), wy, wp)) return 1;
    return 0;
}

// Prints the terrain, its two effect lines and then one feature; feature 0 matches nothing and
// adds no text. A lair or node code is good only while the buffers still hold the texts of the
// look-up that gave it.
void Surveyor_IDK_Print_Terrain_And_Effect(int16_t terrain, int16_t feature)
{
    if (terrain < 0 || terrain >= 12) return;
    const Terrain_Lines &lines = m_terrain_lines[terrain];
    const char *first = lines.first;
    const char *second = lines.second;
    Surveyor_IDK_Set_Font_Stuff__1();
    Survey_Centered(280, 91, lines.name);
    Surveyor_IDK_Set_Font_Stuff__2();
    // Corruption takes the place of both terrain effect lines. A code above 1000 is a corrupted
    // city and is brought back by 1332 - 300 = 1032, so 1335 becomes 303, the city at index 3.
    if (feature == SURVEY_CORRUPTION || feature > 1000) {
        first = "Corruption";
        second = "";
        if (feature > 1000) feature = (int16_t)(feature - (SURVEY_CORRUPTED_CITY - SURVEY_CITY));
    }
    Survey_Centered(280, 98, first);
    Survey_Centered(280, 105, second);
    Surveyor_IDK_Set_Font_Stuff__1();
    if (feature < SURVEY_CITY) {
        for (const Feature_Lines &f : m_feature_lines) {
            if (f.code != feature) continue;
            Survey_Centered(280, 114, f.name);
            Surveyor_IDK_Set_Font_Stuff__2();
            Survey_Paragraph(247, 121, 66, f.effect, PARAGRAPH_CENTERED);
            return;
        }
        // Accepts codes 100 and 104 to 110. Node codes need no upper test, since this branch holds
        // only codes below 300. Plain corruption, 32, matches neither and adds nothing below the
        // terrain.
        bool lair = feature == SURVEY_LAIR || (feature >= SURVEY_LAIR + 4 && feature <= SURVEY_LAIR + 10);
        if (lair || feature >= SURVEY_NODE) {
            Survey_Centered(280, 114, survey_near_alloc_1_100);
            Surveyor_IDK_Set_Font_Stuff__2();
            Survey_Centered(280, 121, survey_near_alloc_2_50);
            Survey_Centered(280, 128, survey_near_alloc_3_50);
        }
        return;
    }
    int16_t city = (int16_t)(feature - SURVEY_CITY);
    if (city < 0 || city >= NUM_CITIES) return;
    char line[40];
    // A size beyond the name table is shown with the last name in it.
    uint8_t size = _CITIES[city].size < NUM_CITY_SIZES ? _CITIES[city].size : NUM_CITY_SIZES - 1;
    snprintf(line, sizeof line, "%s of", _city_size_names[size]);
    Survey_Centered(280, 114, line);
    // One byte longer than the record's array, so the copy is terminated even when the name fills
    // the whole array.
    char name[sizeof _CITIES[city].name + 1];
    std::memcpy(name, _CITIES[city].name, sizeof _CITIES[city].name);
    name[sizeof _CITIES[city].name] = '\0';
    Survey_Centered(280, 121, name);
}

// Builds the panel anew at each draw and restarts the text record. The title is printed before the
// tests, so it stands alone when the pointer is off the map or the square is unexplored.
void Surveyor_Window_Display(void)
{
    m_survey_texts.count = 0;
    Set_Font_Style_Shadow_Down(4, 0, 0, 0);
    Set_Outline_Color(148);
    Survey_Centered(280, 80, "Surveyor");

    int16_t wx = 0, wy = 0;
    if (!Surveyor_Square_At(Pointer_X(), Pointer_Y(), _map_x, _map_y, &wx, &wy)) return;
    int16_t wp = _map_plane;
    if (Square_Byte(_square_explored, wx, wy, wp) == 0) return;

    int16_t city = Surveyor_Cities(wx, wy, wp);
    int16_t site = Map_Square_Survey(wx, wy, wp);
    // A city's own square can be refused for being too near a city, namely itself. Treating it as
    // free shows the resources of the standing city instead of that refusal.
    if (site == sts_City_Near && city != 0) site = sts_Free;
    if (site == sts_Free) {
        Site_Values values = Site_Evaluate(wx, wy, wp);
        Surveyor_IDK_Set_Font_Stuff__1();
        Survey_Centered(280, 143, "City Resources");
        Surveyor_IDK_Set_Font_Stuff__2();
        Survey_Print(245, 151, "Maximum Pop");
        Print_Number_Right(306, 151, "", values.food, "");
        Survey_Print(245, 158, "Prod Bonus");
        Print_Number_Right(312, 158, "+", values.production_bonus, "%");
        Survey_Print(245, 165, "Gold Bonus");
        Print_Number_Right(312, 165, "+", values.gold_bonus, "%");
    } else if (site > 0 && site <= sts_City_Near) {
        char text[SURVEY_TEXT_SIZE];
        // A result of 1 reads "Cities cannot be built on water." Any result that fits neither
        // branch leaves this part of the panel empty.
        snprintf(text, sizeof text, "Cities cannot be built %s", m_cannot_build_reasons[site]);
        Surveyor_IDK_Set_Font_Stuff__2();
        Survey_Paragraph(246, 143, 67, text, PARAGRAPH_LEFT);
    }

    uint8_t flags = Square_Byte(_map_square_flags, wx, wy, wp);
    uint8_t specials = Square_Byte(_map_square_terrain_specials, wx, wy, wp);
    int16_t feature = 0;
    // One feature at most is shown, in the order city, corruption, mineral, wild game, nightshade,
    // lair, node. A corrupted city 303 becomes 303 + 1032 = 1335, which carries both facts in one
    // number.
    if (city != 0)
        feature = (flags & CORRUPTION_FLAG) ? (int16_t)(city + (SURVEY_CORRUPTED_CITY - SURVEY_CITY)) : city;
    else if (flags & CORRUPTION_FLAG)
        feature = SURVEY_CORRUPTION;
    if (feature == 0) {
        // A specials byte of 0x43 gives mineral 3, silver ore, and its wild game bit is not shown.
        // Values 0 and 10 to 15 fall through to the flags.
        uint8_t mineral = specials & MINERAL_MASK;
        if (mineral >= 1 && mineral <= 9)
            feature = mineral;
        else if (specials & WILD_GAME_FLAG)
            feature = SURVEY_WILD_GAME;
        else if (specials & NIGHTSHADE_FLAG)
            feature = SURVEY_NIGHTSHADE;
        // The look-up that succeeds also leaves its texts in the shared buffers for the printer.
        if (feature == 0) feature = Surveyor_Lairs(wx, wy, wp);
        if (feature == 0) feature = Surveyor_Nodes(wx, wy, wp);
    }

    int16_t terrain = Square_Terrain(wx, wy, wp);
    if (terrain == stt_None) {
        // Terrain that matched no test ends the panel here even if a feature was found, except for
        // the node at index 1, which is described as forest.
        if (feature != SURVEY_NODE + 1) return;
        terrain = stt_Forest;
    }
    Surveyor_IDK_Print_Terrain_And_Effect(terrain, feature);
}

void Surveyor_Screen_Add_Fields(void)
{
    // Both grids count as absent until the shown position equals the one asked for in
    // _prev_world_x and _prev_world_y, so a click is not read against a map that is still to move.
    m_map_grid_field = -1000;
    m_reduced_grid_field = -1000;
    if (_map_x == _prev_world_x && _map_y == _prev_world_y) {
        m_map_grid_field =
            Add_Grid_Field(MAP_VIEW_SCREEN_X, MAP_VIEW_SCREEN_Y, MAP_VIEW_SQUARE_WIDTH, MAP_VIEW_SQUARE_HEIGHT,
                           MAP_VIEW_COLUMNS, MAP_VIEW_ROWS, &m_map_grid_x, &m_map_grid_y, -1);
        m_reduced_grid_field = Add_Grid_Field(REDUCED_MAP_X, REDUCED_MAP_Y, 1, 1, REDUCED_MAP_WIDTH, REDUCED_MAP_HEIGHT,
                                              &m_reduced_grid_x, &m_reduced_grid_y, -1);
    }
    Add_Game_Button_Fields();
    // Without the picture a hidden field takes the button's place, so pointer and C key work
    // either way.
    if (cast_cancel_button != nullptr)
        m_cancel_button = Add_Button_Field(263, 181, "", cast_cancel_button, "C", -1);
    else
        m_cancel_button = Add_Hidden_Field(263, 181, 310, 194, "C", -1);
}

// Paints from back to front, with the panel text after the survey background that would otherwise
// cover it. The loop calls Toggle_Pages afterwards to show the page.
void Surveyor_Screen_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    Draw_Maps(MAP_VIEW_SCREEN_X, MAP_VIEW_SCREEN_Y, MAP_VIEW_COLUMNS, MAP_VIEW_ROWS, &_map_x, &_map_y, _map_plane,
              _prev_world_x, _prev_world_y, _current_player_idx);
    if (main_background_seg != nullptr) FLIC_Draw(0, 0, main_background_seg);
    Draw_World_Window(REDUCED_MAP_X, REDUCED_MAP_Y, REDUCED_MAP_WIDTH, REDUCED_MAP_HEIGHT);
    Main_Screen_Draw_Game_Buttons();
    Main_Screen_Draw_Status_Window();
    if (deselect_button_blockout != nullptr) FLIC_Draw(242, 173, deselect_button_blockout);
    if (survey_background != nullptr) FLIC_Draw(240, 76, survey_background);
    if (cast_button_border != nullptr) FLIC_Draw(240, 173, cast_button_border);
    Surveyor_Window_Display();
    Reset_Map_Draw();
}

void Surveyor_Screen(void)
{
    Set_Draw_Active_Stack_Always();
    Set_Outline_Color(0);
    Assign_Auto_Function(Surveyor_Screen_Draw, 1);
    // The plane button can change _map_plane during the survey, so the plane on entry is kept for
    // the way out.
    int16_t saved_plane = _map_plane;
    Set_Unit_Draw_Priority();
    Reset_Stack_Draw_Priority();
    Set_Entities_On_Map_Window(_map_x, _map_y, _map_plane);
    Reset_Map_Draw();
    MainScr_Create_Reduced_Map_Picture();
    Set_Input_Delay(1);
    Set_Surveyor_Screen_Help_List();
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Surveyor_Screen: opened on plane %d", (int)saved_plane);

    int frames = 0;
    bool leave = false;
    while (!leave) {
        Mark_Time();
        // The fields are rebuilt on each pass because the grids come and go with the map position;
        // the numbers compared below must come from this same pass.
        Clear_Fields();
        Surveyor_Screen_Add_Fields();
        int16_t esc = Add_Hot_Key("\x1B");
        int16_t hit = Get_Input();
        if (quit_game_flag) {
            current_screen = scr_Quit_To_DOS;
            leave = true;
        } else if (hit == m_cancel_button || hit == esc) {
            current_screen = scr_Main_Screen;
            leave = true;
        } else if (hit == _plane_button) {
            Do_Plane_Button__WIP(_current_player_idx, &_map_x, &_map_y, &_map_plane);
            Reset_Map_Draw();
            MainScr_Create_Reduced_Map_Picture();
            Assign_Auto_Function(Surveyor_Screen_Draw, 1);
            STU_LOG(SEV_INFO, LC_KEL_SCR, "Surveyor_Screen: plane %d shown", (int)_map_plane);
        } else if (hit == m_reduced_grid_field && hit > 0) {
            // The test for a positive hit keeps the -1000 of an absent grid from matching.
            MainScr_Center_On_Reduced_Map(m_reduced_grid_x, m_reduced_grid_y);
            Set_Mouse_List(1, mouse_list_default);
            Reset_Map_Draw();
        } else if (hit == -m_map_grid_field && m_map_grid_field > 0) {
            // Column 6 and row 5 leave the 12 by 10 window where it is; column 8 and row 2 move
            // the target 2 right and 3 up. The clamp must follow, since the sum can lie outside
            // the world.
            _prev_world_x = (int16_t)(_prev_world_x + m_map_grid_x - 6);
            _prev_world_y = (int16_t)(_prev_world_y + m_map_grid_y - 5);
            Clamp_Map_Window_Position();
        }
        if (!leave) {
            Surveyor_Screen_Draw();
            Toggle_Pages();
            Release_Time(1);
            // Lets the loop end without input, by the same way out as the cancel button.
            if (Unattended_Frame_Done(&frames)) {
                current_screen = scr_Main_Screen;
                leave = true;
            }
        }
    }
    Leave_Screen();
    // Only the plane is put back here; the map position stays where the survey moved it.
    _map_plane = saved_plane;
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Surveyor_Screen: back to the main screen on plane %d", (int)_map_plane);
}
