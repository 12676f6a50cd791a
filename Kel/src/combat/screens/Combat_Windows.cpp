/*
 * Turns the battle's globals into the information window, the unit box, the enchantment icons and
 * the pointer image. The information window copies the battlefield's values into globals, fills a
 * table of effects in display order, then redraws that table until it is closed. For the icons,
 * the two side lists must be rebuilt first, since drawing, field creation and clicks read them and
 * share a page start for each side. The pointer code does more than choose an image: it sets the
 * scanned unit, which the unit box then describes, and the cells to highlight, so it has to run
 * before both are drawn.
 */
#include "combat/screens/Combat_Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Pictures.h"
#include "Video.h"
#include "combat/Combat_Attack.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

// Slots below _combat_info_item_count hold the battle-wide entries. After them the even slots
// belong to the computer wizard and the odd ones to the other side. At most six battle-wide
// entries and four rows of two make 14, which is the table's size.
Combat_Info_Effect _combat_info_effects[COMBAT_INFO_EFFECTS];
int16_t _combat_info_item_count = 0;
int16_t _combat_per_side_effect_rows = 0;
int16_t _combat_total_battle_effect_count = 0;
int16_t g_center_square_structure = 0;
int16_t _combat_info_cloud_of_shadow = 0;
int16_t _combat_info_heavenly_light = 0;

// The page start of a side is the list index of its leftmost shown icon. It stays at 0, 4 or 8.
int16_t attacker_enchantment_count = 0, defender_enchantment_count = 0;
int16_t attacker_enchantment_first_shown = 0, defender_enchantment_first_shown = 0;
int16_t _combat_enchantments_attacker[COMBAT_SIDE_ICONS_MAX] = {};
int16_t _combat_enchantments_defender[COMBAT_SIDE_ICONS_MAX] = {};
// Field numbers of the four icon places, where 0 marks a place without an icon.
int16_t attacker_enchantment_fields[4] = {}, defender_enchantment_fields[4] = {};

namespace {

constexpr int16_t CITY_ENVIRONMENT = 1;
// The pointer counts as over the battlefield while mouse_y + 4 is below this, so from row 164 down
// the image stays the default one.
constexpr int16_t PANEL_LINE = 168;
constexpr int16_t ICON_Y = 179;
constexpr int16_t ICON_STEP = 17;
constexpr int16_t HUMAN_ICONS_X = 247;
constexpr int16_t OTHER_ICONS_X = 8;
// The human's icons take help slots 9 to 12 and the other side's 13 to 16. The two runs must stay
// adjacent, because drawing clears them as one range.
constexpr int HUMAN_HELP_FIRST = 9;
constexpr int OTHER_HELP_FIRST = 13;
constexpr int ICONS_SHOWN = 4;

// The information window's pictures: effect icons 42 to 55, window parts and the entry box.
constexpr int INFO_ICONS = 14;
constexpr uint16_t INFO_BLOCK_PARAS = 6000;
SAMB_ptr m_info_block = nullptr;
uint8_t *_combat_info_effect_icon_segs[INFO_ICONS] = {};
uint8_t *_combat_info_wnd_top_seg = nullptr;
uint8_t *_combat_info_wnd_mid_seg = nullptr;
uint8_t *_combat_info_wnd_bot_seg = nullptr;
uint8_t *_combat_info_wnd_box_seg = nullptr;
int16_t _combat_info_wnd_start_x = 50;
int16_t _combat_info_wnd_start_y = 0;

// The loop is held to the player table's size as well as to the number of players. A stored value
// must be above 0 to count.
bool Any_Player_Holds(int enchantment)
{
    for (int p = 0; p < NUM_PLAYERS && p < _num_players; p++)
        if (_players[p].Globals[enchantment] > 0) return true;
    return false;
}

// Guards the index into _players before a name or an enchantment is read; players from 5 up are
// refused even when the game has more.
bool Wizard(int16_t player) { return player >= 0 && player < 5 && player < _num_players && player < NUM_PLAYERS; }

// Ignores a slot outside the table and cuts text that would not fit its entry, so callers may pass
// a running count without checking it.
void Put_Effect(int slot, Combat_Info_Entry_Kind kind)
{
    if (slot < 0 || slot >= COMBAT_INFO_EFFECTS) return;
    const Combat_Info_Entry &entry = COMBAT_INFO_ENTRIES[kind];
    _combat_info_effects[slot].icon = entry.icon;
    _combat_info_effects[slot].help = entry.help;
    snprintf(_combat_info_effects[slot].text, sizeof _combat_info_effects[slot].text, "%s", entry.text);
}

struct Wizard_Effect {
    int enchantment;
    Combat_Info_Entry_Kind entry;
};
// The order here is the order of the rows in a wizard's column.
constexpr Wizard_Effect WIZARD_EFFECTS[4] = {
    {ge_Crusade, cie_Crusade},
    {ge_Holy_Arms, cie_Holy_Arms},
    {ge_Charm_of_Life, cie_Charm_Of_Life},
    {ge_Zombie_Mastery, cie_Zombie_Mastery},
};

// A wizard's own entries into every second slot from first; their number.
int16_t Add_Wizard_Effects(int16_t player, int first)
{
    // Entries that are not held take no slot, so the column has no gaps: with first 4 and two
    // enchantments held, slots 4 and 6 are filled and 2 is returned.
    if (!Wizard(player)) return 0;
    int16_t count = 0;
    for (const Wizard_Effect &e : WIZARD_EFFECTS) {
        if (_players[player].Globals[e.enchantment] == 0) continue;
        Put_Effect(first + 2 * count, e.entry);
        count++;
    }
    return count;
}

bool City_Battle(void) { return _combat_environ == CITY_ENVIRONMENT; }

// Colour 0 gets the second colour and colours 1 to 15 the first, before the shadow style is
// chosen.
void Set_Font(int16_t style, uint8_t normal, uint8_t other)
{
    uint8_t colours[16];
    memset(colours, normal, sizeof colours);
    colours[0] = other;
    Set_Font_Colors_15(style, colours);
    Set_Font_Style_Shadow_Down(style, 15, 15, 15);
}

void Print_Number_Right(int16_t x, int16_t y, int value)
{
    // Twelve bytes hold the longest 32-bit value, a sign and ten digits, with its terminator.
    char text[12];
    snprintf(text, sizeof text, "%d", value);
    Print_Right(x, y, text);
}

void Draw_Icon(uint8_t *const *icons, int count, int16_t index, int16_t x, int16_t y)
{
    // Callers rely on this to pass -1 for no icon, or a picture that was not loaded, and have
    // nothing drawn.
    if (index < 0 || index >= count || icons[index] == nullptr) return;
    FLIC_Draw(x, y, icons[index]);
}

// While this is true the pointer code neither highlights the active unit nor offers an attack. The
// index tests come first because the owner is then read from battle_units.
bool Immobile_Message_Shows(void)
{
    if (_human_handle_immobile != 1 || _auto_combat_flag || _active_battle_unit < 0 ||
        _active_battle_unit >= _combat_total_unit_count)
        return false;
    return battle_units[_active_battle_unit].owner_idx == _combat_local_player && m_turn_is_local == 1;
}

// One side's shown icons: its list, count, page, fields and the screen place and help slots.
struct Side_Icons {
    int16_t *list;
    int16_t count;
    int16_t *first;
    int16_t *fields;
    int16_t x;
    int help_first;
};

// The lists go by attacker and defender, but the screen place goes by who is human: a human
// defender has side 1 at x 247 and side 0 at x 8. The page start is returned as a pointer so that
// a click can change it through the copy.
Side_Icons Side(int16_t side)
{
    const bool human = side == Combat_Human_Side();
    Side_Icons s{};
    s.list = side == 0 ? _combat_enchantments_attacker : _combat_enchantments_defender;
    s.count = side == 0 ? attacker_enchantment_count : defender_enchantment_count;
    s.first = side == 0 ? &attacker_enchantment_first_shown : &defender_enchantment_first_shown;
    s.fields = side == 0 ? attacker_enchantment_fields : defender_enchantment_fields;
    s.x = human ? HUMAN_ICONS_X : OTHER_ICONS_X;
    s.help_first = human ? HUMAN_HELP_FIRST : OTHER_HELP_FIRST;
    return s;
}

// The block is allocated on the first opening and kept. Later openings reset it and load the 18
// pictures into it again, so the picture pointers must all be set anew here.
void Load_Info_Pictures(void)
{
    if (m_info_block == nullptr) m_info_block = Allocate_Space(INFO_BLOCK_PARAS);
    Reset_First_Block(m_info_block);
    _combat_info_wnd_bot_seg = LBX_Reload_Next_Picture("COMPIX", 56, m_info_block);
    _combat_info_wnd_mid_seg = LBX_Reload_Next_Picture("COMPIX", 57, m_info_block);
    _combat_info_wnd_box_seg = LBX_Reload_Next_Picture("COMPIX", 59, m_info_block);
    for (int i = 0; i < INFO_ICONS; i++)
        _combat_info_effect_icon_segs[i] = LBX_Reload_Next_Picture("COMPIX", (int16_t)(42 + i), m_info_block);
    _combat_info_wnd_top_seg = LBX_Reload_Next_Picture("COMPIX", 58, m_info_block);
}

// Shows the rows top to bottom, both included, of a picture that may be taller. An empty range
// draws nothing, which is how the window leaves out its middle part. The window is reset
// afterwards so that later drawing is not clipped.
void Draw_Clipped_Part(uint8_t *part, int16_t x, int16_t y, int16_t top, int16_t bottom)
{
    if (part == nullptr || bottom < top) return;
    Set_Window(0, top, 319, bottom);
    Clipped_Draw(x, y, part);
    Reset_Window();
}

}  // namespace

int16_t Combat_Info_Effects_Base(void)
{
    // Emptying the whole table first leaves icon -1 in slots that get no entry, and the window
    // draws these as bare boxes.
    for (Combat_Info_Effect &e : _combat_info_effects) {
        e.icon = -1;
        e.help = -1;
        e.text[0] = '\0';
    }
    int count = 0;
    switch (g_center_square_structure) {
    case ccc_Sorcery_Node: Put_Effect(count++, cie_Dispels_Non_Sorcery); break;
    case ccc_Chaos_Node: Put_Effect(count++, cie_Dispels_Non_Chaos); break;
    case ccc_Nature_Node: Put_Effect(count++, cie_Dispels_Non_Nature); break;
    default: break;
    }
    // Node types 0, 1 and 2 are Sorcery, Nature and Chaos, an order that differs from the entry
    // enum, so the value cannot be used as an offset into it. Other values add no aura.
    switch (_combat_node_type) {
    case 0: Put_Effect(count++, cie_Sorcery_Node_Aura); break;
    case 1: Put_Effect(count++, cie_Nature_Node_Aura); break;
    case 2: Put_Effect(count++, cie_Chaos_Node_Aura); break;
    default: break;
    }
    // Both city effects need a city battle as well as a positive value.
    if (City_Battle() && _combat_info_cloud_of_shadow > 0) Put_Effect(count++, cie_Cloud_Of_Darkness);
    if (City_Battle() && _combat_info_heavenly_light > 0) Put_Effect(count++, cie_Holy_Light);
    if (Any_Player_Holds(ge_Chaos_Surge)) Put_Effect(count++, cie_Chaos_Surge);
    if (Any_Player_Holds(ge_Eternal_Night)) Put_Effect(count++, cie_Eternal_Night);
    // The two columns need an even start: three entries become 4 and slot 3 stays empty, so the
    // computer wizard's first entry lands in slot 4, on the left.
    if (count % 2 == 1) count++;
    _combat_info_item_count = (int16_t)count;
    return _combat_info_item_count;
}

// Must run after the battlefield values are copied to their globals. With 2 battle-wide entries, 1
// on the left and 3 on the right, slot 2 and slots 3, 5 and 7 are filled, there are 3 rows and the
// total is 6. That total includes an entry added to make the first part even.
void Combat_Info_Effects(void)
{
    Combat_Info_Effects_Base();
    const int16_t left = Add_Wizard_Effects(_combat_ai_player, _combat_info_item_count);
    const int16_t right = Add_Wizard_Effects(_current_player_idx, _combat_info_item_count + 1);
    _combat_per_side_effect_rows = left > right ? left : right;
    _combat_total_battle_effect_count = (int16_t)(_combat_info_item_count + left + right);
}

// Counts without touching the table, and reads the battlefield itself instead of the copies made
// when the window opens, so it can be called beforehand. The padding entry is not counted.
int16_t Combat_Info_Effects_Count(void)
{
    int count = 0;
    const int16_t wizards[2] = {_combat_ai_player, _combat_local_player};
    for (int16_t w : wizards) {
        if (!Wizard(w)) continue;
        for (const Wizard_Effect &e : WIZARD_EFFECTS)
            if (_players[w].Globals[e.enchantment] != 0) count++;
    }
    const int16_t centre = battlefield != nullptr ? battlefield->centre_code : (int16_t)0;
    if (centre == ccc_Sorcery_Node || centre == ccc_Chaos_Node || centre == ccc_Nature_Node) count++;
    if (_combat_node_type >= 0 && _combat_node_type <= 2) count++;
    if (City_Battle() && battlefield != nullptr) {
        if (battlefield->city_enchantments[ce_Cloud_of_Shadow] > 0) count++;
        if (battlefield->city_enchantments[ce_Heavenly_Light] > 0) count++;
    }
    if (Any_Player_Holds(ge_Chaos_Surge)) count++;
    if (Any_Player_Holds(ge_Eternal_Night)) count++;
    return (int16_t)count;
}

void Combat_Information_Window_Draw(void)
{
    const int16_t items = _combat_info_item_count;
    const int16_t rows = _combat_per_side_effect_rows;
    const int16_t x0 = _combat_info_wnd_start_x;
    const int16_t y0 = _combat_info_wnd_start_y;
    Set_Page_Off();
    // The top part covers 19 rows for each pair of battle-wide entries and 9 more, or 4 when there
    // are none. With y0 41 and 4 entries it ends before row 41 + 38 + 9 = 88.
    const int16_t top_end = (int16_t)(y0 + (items > 0 ? (items / 2) * 19 + 9 : 4));
    Draw_Clipped_Part(_combat_info_wnd_top_seg, x0, y0, y0, (int16_t)(top_end - 1));
    // The middle part adds 20 for each wizard row and 21 for the headings. Two rows starting at 88
    // give 88 + 40 + 21 = 149. With no rows mid_end equals top_end and the part is skipped.
    const int16_t mid_end = (int16_t)(top_end + rows * 20 + (rows > 0 ? 21 : 0));
    Draw_Clipped_Part(_combat_info_wnd_mid_seg, x0, top_end, top_end, (int16_t)(mid_end - 1));
    if (_combat_info_wnd_bot_seg != nullptr) {
        // Without a middle part the bottom moves up two rows to overlap the top part.
        const int16_t y = (int16_t)(rows > 0 ? mid_end : mid_end - 2);
        Draw_Clipped_Part(_combat_info_wnd_bot_seg, x0, y, y, 199);
    }
    Set_Font(2, 250, 177);
    Set_Outline_Color(254);
    Set_Font_Spacing(2);
    if (rows > 0) {
        char heading[48];
        const int16_t y = (int16_t)(y0 + (items > 0 ? (items / 2) * 19 + 15 : 11));
        if (Wizard(_combat_ai_player)) {
            snprintf(heading, sizeof heading, "%s Spells", _players[_combat_ai_player].name);
            Print_Centered((int16_t)(x0 + 54), y, heading);
        }
        if (Wizard(_combat_local_player)) {
            snprintf(heading, sizeof heading, "%s Spells", _players[_combat_local_player].name);
            Print_Centered((int16_t)(x0 + 170), y, heading);
        }
    }
    int16_t offset = items > 0 ? 10 : 26;
    const int last = items + rows * 2;
    for (int i = 0; i < last && i < COMBAT_INFO_EFFECTS; i++) {
        // The wizards' entries move down by 21 against the battle-wide ones, the height that the
        // middle part reserves for the headings. With 2 battle-wide entries, slot 2 is drawn at y0
        // + 31 + 19 = y0 + 50.
        if (i == items) offset = 31;
        // Even slots go left and odd ones 112 columns further right, two slots to a row: with x0
        // 50, slot 3 is at x 173 in the second row.
        const int16_t x = (int16_t)(x0 + (i % 2) * 112 + 11);
        const int16_t y = (int16_t)(y0 + offset + (i / 2) * 19);
        if (_combat_info_wnd_box_seg != nullptr)
            FLIC_Draw((int16_t)(x - 1), (int16_t)(y - 1), _combat_info_wnd_box_seg);
        const Combat_Info_Effect &e = _combat_info_effects[i];
        // The box has already been drawn, so an empty slot still shows its frame but gets no text
        // or help area.
        if (e.icon < 0) continue;
        Draw_Icon(_combat_info_effect_icon_segs, INFO_ICONS, e.icon, x, y);
        Print((int16_t)(x + 20), (int16_t)(y + 5), e.text);
        // The help entry has the same number as the slot. Its position depends on the window's
        // start, so it is set while drawing.
        if (i < HELP_ENTRIES_MAX) {
            _help_entries[i] = {e.help, x, y, (int16_t)(x + 100), (int16_t)(y + 15)};
        }
    }
}

// The order matters: the battlefield values are copied before the table is built from them, and
// the table's counts are needed for the height. The pictures are loaded before the first frame is
// drawn.
void Combat_Information_Window(void)
{
    g_center_square_structure = battlefield != nullptr ? battlefield->centre_code : (int16_t)0;
    _combat_info_cloud_of_shadow =
        battlefield != nullptr ? (int16_t)battlefield->city_enchantments[ce_Cloud_of_Shadow] : (int16_t)0;
    _combat_info_heavenly_light =
        battlefield != nullptr ? (int16_t)battlefield->city_enchantments[ce_Heavenly_Light] : (int16_t)0;
    Clear_Fields();
    Assign_Auto_Function(Combat_Information_Window_Draw, 1);
    Set_Mouse_List(1, mouse_list_default);
    Load_Info_Pictures();
    Combat_Info_Effects();
    // This adds up the parts as drawn, with 10 rows for the bottom. Four battle-wide entries and
    // two wizard rows give 47 + 71 = 118, so the window starts at row 100 - 59 = 41. The largest
    // case, 6 and 4, gives 177 and starts at row 12.
    const int16_t height = (int16_t)((_combat_info_item_count > 0 ? (_combat_info_item_count / 2) * 19 + 9 : 4) +
                                     (_combat_per_side_effect_rows > 0 ? _combat_per_side_effect_rows * 20 + 31 : 10));
    _combat_info_wnd_start_x = 50;
    _combat_info_wnd_start_y = (int16_t)(100 - height / 2);
    // The help table is shared with the enchantment icons, so their slots 9 to 16 are emptied too.
    // Drawing the icons again fills them.
    for (int i = 0; i < 20; i++) _help_entries[i] = {-1, 0, 0, 0, 0};
    Set_Help_List(_help_entries, 20);
    const int16_t whole = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
    int frames = 0;
    for (;;) {
        Mark_Time();
        Copy_Back_To_Off();
        Combat_Information_Window_Draw();
        Toggle_Pages();
        const int16_t hit = Get_Input();
        // The test against 0 keeps a frame without input from passing as a click. Quitting or the
        // end of an unattended run also leaves the loop, so the window cannot hold up either.
        if ((hit != 0 && hit == whole) || quit_game_flag != 0 || Unattended_Frame_Done(&frames)) break;
        Release_Time(1);
    }
    Clear_Fields();
    // The battle comes back with a dissolve at the screen's next show.
    _page_flip_effect = 3;
    Deactivate_Help_List();
}

// Three levels share an icon picture and the number of icons restarts with the next: level 3 gives
// three of icon 15, level 5 two of icon 16, level 8 two of icon 17. From level 14 the number stays
// at 8. Below level 1 the icon is -1 and the number 0.
int16_t Combat_Scan_Level_Icons(int16_t level, int16_t *icon)
{
    if (level < 1) {
        *icon = -1;
        return 0;
    }
    if (level <= 3) {
        *icon = 15;
        return level;
    }
    if (level <= 6) {
        *icon = 16;
        return (int16_t)(level - 3);
    }
    *icon = 17;
    return (int16_t)(level - 6 > 8 ? 8 : level - 6);
}

namespace {

// The unit display's right edge: nothing the display prints reaches it.
constexpr int16_t UNIT_DISPLAY_RIGHT = 318;

// The count of the last row (mana or ammunition) right-aligned under the strengths, its word three
// columns after it. A word that would reach the display's right edge in the installed face (the
// stand-in's five-wide m makes "ammo" 19 columns where 17 are left) takes its count left with it
// by what it overruns, so that both stay inside the display and as far apart as ever.
void Print_Count_And_Word(int16_t X, int16_t Y, int count, const char *word)
{
    // With X 250 and a word 19 columns wide, last is 319 and the overrun 2, so the count's right
    // edge moves from 298 to 296 and the word from 301 to 299. A word of 17 columns ends at 317
    // and moves nothing.
    const int last = X + 51 + Get_String_Width(word) - 1;
    const int overrun = std::max(0, last - (UNIT_DISPLAY_RIGHT - 1));
    Print_Number_Right((int16_t)(X + 48 - overrun), (int16_t)(Y + 24), count);
    Print((int16_t)(X + 51 - overrun), (int16_t)(Y + 24), word);
}

}  // namespace

void Draw_Combat_Unit_Display(void)
{
    const int16_t idx = _scanned_battle_unit;
    // The scanned unit is -1 when the pointer is over no unit, and then the box is not drawn.
    if (idx < 0 || idx > 35 || idx >= _combat_total_unit_count) return;
    const Battle_Unit_Record &bu = battle_units[idx];
    constexpr int16_t X = 250, Y = 4;
    Gradient_Fill(X, Y, UNIT_DISPLAY_RIGHT, 43, 15, 8);
    Line(X, Y, X, 43, 230);
    Line(X, Y, UNIT_DISPLAY_RIGHT, Y, 230);
    Line(UNIT_DISPLAY_RIGHT, Y, UNIT_DISPLAY_RIGHT, 43, 237);
    Line(X, 43, UNIT_DISPLAY_RIGHT, 43, 237);
    uint8_t colours[16];
    memset(colours, 182, sizeof colours);
    colours[1] = 177;
    Set_Font_Colors_15(0, colours);
    Set_Font_Style(0, 15, 15, 15);
    Set_Alias_Color(182);
    Set_Outline_Color(2);
    // A battle unit may have no valid world record. Its name is then empty and its level 0, while
    // the strengths still come from the battle record.
    const bool overland = bu.unit_idx >= 0 && bu.unit_idx < _units;
    const int16_t type = overland ? _UNITS[bu.unit_idx].type : (int16_t)-1;
    const char *name = type >= 0 && type < NUM_UNIT_TYPES && _unit_type_names[type] ? _unit_type_names[type] : "";
    Print_Centered((int16_t)(X + 34), (int16_t)(Y + 2), name);
    const int16_t melee = Battle_Unit_Melee_Attack_Icon(&bu);
    // A negative icon means that the attack has no line at all, neither number nor picture.
    if (melee >= 0) {
        Print_Number_Right((int16_t)(X + 9), (int16_t)(Y + 10), bu.Melee);
        Draw_Icon(combat_scan_icon_segs, COMBAT_SCAN_ICONS, melee, (int16_t)(X + 11), (int16_t)(Y + 8));
    }
    const int16_t ranged = Battle_Unit_Ranged_Attack_Icon(&bu);
    if (ranged >= 0) {
        Print_Number_Right((int16_t)(X + 9), (int16_t)(Y + 17), bu.Ranged);
        Draw_Icon(combat_scan_icon_segs, COMBAT_SCAN_ICONS, ranged, (int16_t)(X + 11), (int16_t)(Y + 15));
    }
    // The cast makes the value signed, so a byte of 255 counts as -1 and prints as 0.
    if ((int8_t)bu.Move_Halves > 0) {
        Print_Moves_String((int16_t)(X + 9), (int16_t)(Y + 24), (int8_t)bu.Move_Halves, 1);
    } else {
        Print_Right((int16_t)(X + 9), (int16_t)(Y + 24), "0");
    }
    const int16_t mode = Battle_Unit_Movement_Mode(&bu);
    // Modes 4 and 5 share an icon, and a mode not tested here gets icon 11.
    const int16_t move_icon = mode == 2 ? 12 : (mode == 4 || mode == 5) ? 13 : 11;
    Draw_Icon(combat_scan_icon_segs, COMBAT_SCAN_ICONS, move_icon, (int16_t)(X + 11), (int16_t)(Y + 22));
    Print((int16_t)(X + 3), (int16_t)(Y + 32), "Hits");
    Gradient_Fill((int16_t)(X + 19), (int16_t)(Y + 34), (int16_t)(X + 38), (int16_t)(Y + 34), 3, 0);
    Line((int16_t)(X + 19), (int16_t)(Y + 35), (int16_t)(X + 38), (int16_t)(Y + 35), 1);
    // The empty bar is drawn first and the coloured part over it, so a negative length leaves it
    // empty. From 13 up the colour is 217, from 6 to 12 it is 211 and below 6 it is 202.
    const int16_t n = Combat_Damage_Bar_Length(&bu);
    if (n >= 0)
        Line((int16_t)(X + 19), (int16_t)(Y + 34), (int16_t)(X + 19 + n), (int16_t)(Y + 34),
             n >= 13 ? 217
             : n < 6 ? 202
                     : 211);
    Print_Number_Right((int16_t)(X + 48), (int16_t)(Y + 10), bu.Defense);
    Draw_Icon(combat_scan_icon_segs, COMBAT_SCAN_ICONS, 9, (int16_t)(X + 50), (int16_t)(Y + 8));
    Print_Number_Right((int16_t)(X + 48), (int16_t)(Y + 17), bu.Resist);
    Draw_Icon(combat_scan_icon_segs, COMBAT_SCAN_ICONS, 14, (int16_t)(X + 50), (int16_t)(Y + 15));
    // Mana and ammunition share one row. A unit with both shows its mana, and one with neither
    // leaves the row blank.
    if (bu.Mana_Left > 0) {
        Print_Count_And_Word(X, Y, bu.Mana_Left, "mp");
    } else if (bu.Ammo > 0) {
        Print_Count_And_Word(X, Y, bu.Ammo, "ammo");
    }
    int16_t level_icon = -1;
    const int16_t levels =
        Combat_Scan_Level_Icons(overland ? (int16_t)_UNITS[bu.unit_idx].Level : (int16_t)0, &level_icon);
    for (int16_t k = 0; k < levels; k++)
        Draw_Icon(combat_scan_icon_segs, COMBAT_SCAN_ICONS, level_icon, (int16_t)(X + 48 + 5 * k), (int16_t)(Y + 33));
}

int16_t Combat_Human_Side(void) { return _combat_local_player == _combat_attacker_player ? 0 : 1; }

// Even indices belong to the attacker and odd ones to the defender, and half the index is the pair
// that selects icon and help record: 21 becomes pair 10 of the defender. Indices 20 and 21 are
// listed for any positive value, the others for exactly 1.
void Update_Combat_Enchantments_Icon_And_Help(void)
{
    attacker_enchantment_count = 0;
    defender_enchantment_count = 0;
    for (int k = 0; k < NUM_COMBAT_ENCHANTMENTS; k++) {
        const bool listed = (k == 20 || k == 21) ? combat_enchantments[k] > 0 : combat_enchantments[k] == 1;
        if (!listed) continue;
        if (k % 2 == 0) {
            _combat_enchantments_attacker[attacker_enchantment_count++] = (int16_t)(k / 2);
        } else {
            _combat_enchantments_defender[defender_enchantment_count++] = (int16_t)(k / 2);
        }
    }
    // A list may have shrunk since the last call. A page starting at 4 is kept while five icons
    // remain, but with four it would be empty, so it goes back to the first.
    if (attacker_enchantment_first_shown >= attacker_enchantment_count) attacker_enchantment_first_shown = 0;
    if (defender_enchantment_first_shown >= defender_enchantment_count) defender_enchantment_first_shown = 0;
}

void Draw_Combat_Enchantment_Icons(void)
{
    // Slots 9 to 16 are cleared first, so that a place whose icon has gone gives no help.
    for (int i = HUMAN_HELP_FIRST; i < OTHER_HELP_FIRST + ICONS_SHOWN; i++) _help_entries[i].help_idx = -1;
    for (int16_t side = 0; side < 2; side++) {
        const Side_Icons s = Side(side);
        for (int n = 0; n < ICONS_SHOWN && *s.first + n < s.count; n++) {
            const int16_t pair = s.list[*s.first + n];
            const int16_t x = (int16_t)(s.x + ICON_STEP * n);
            Draw_Icon(combat_enchantment_icon_segs, COMBAT_ENCHANTMENT_ICONS, pair, x, ICON_Y);
            _help_entries[s.help_first + n] = {COMBAT_ENCHANTMENT_HELP[pair], x, ICON_Y, (int16_t)(x + 15),
                                               (int16_t)(ICON_Y + 12)};
        }
    }
}

void Add_Combat_Enchantment_Fields(void)
{
    for (int16_t side = 0; side < 2; side++) {
        const Side_Icons s = Side(side);
        for (int n = 0; n < ICONS_SHOWN; n++) {
            // Zeroed before the count is tested, so a place without an icon cannot keep a number
            // from an earlier screen.
            s.fields[n] = 0;
            if (*s.first + n >= s.count) continue;
            const int16_t pair = s.list[*s.first + n];
            const int16_t x = (int16_t)(s.x + ICON_STEP * n);
            uint8_t *icon = combat_enchantment_icon_segs[pair];
            // When the picture is not loaded, a hidden field of the same place and help record
            // keeps the icon clickable.
            s.fields[n] = icon != nullptr ? Add_Picture_Field(x, ICON_Y, icon, "", COMBAT_ENCHANTMENT_HELP[pair])
                                          : Add_Hidden_Field(x, ICON_Y, (int16_t)(x + 15), (int16_t)(ICON_Y + 12), "",
                                                             COMBAT_ENCHANTMENT_HELP[pair]);
        }
    }
}

int16_t Combat_Enchantment_Field_Clicked(int16_t field)
{
    // Places without an icon hold 0, so without this test a call with no field would match one of
    // them.
    if (field == 0) return 0;
    for (int16_t side = 0; side < 2; side++) {
        const Side_Icons s = Side(side);
        for (int n = 0; n < ICONS_SHOWN; n++) {
            if (s.fields[n] != field) continue;
            // With 10 icons the page start goes 0, 4, 8 and back to 0; with 6 it goes 0, 4, 0. The
            // fields keep the old page's help records until they are added again.
            if (s.count > ICONS_SHOWN)
                *s.first =
                    (int16_t)(*s.first + ICONS_SHOWN > 8 || *s.first + ICONS_SHOWN >= s.count ? 0
                                                                                              : *s.first + ICONS_SHOWN);
            return 1;
        }
    }
    return 0;
}

// The highlights and the scanned unit are cleared first and set again as found, so nothing remains
// from the last position when the pointer leaves a unit or the grid.
int16_t Combat_Mouse_Image_At(int16_t mouse_x, int16_t mouse_y)
{
    const bool immobile = Immobile_Message_Shows();
    const bool active_valid = _active_battle_unit >= 0 && _active_battle_unit < _combat_total_unit_count;
    frame_active_flag = 0;
    frame_scanned_flag = 0;
    _scanned_battle_unit = -1;
    if (active_valid && !immobile) {
        frame_active_flag = 1;
        frame_active_cgx = battle_units[_active_battle_unit].Grid_X;
        frame_active_cgy = battle_units[_active_battle_unit].Grid_Y;
    }
    int16_t image = cmi_Default;
    if (mouse_y + 4 < PANEL_LINE && active_valid) {
        int16_t x = 0, y = 0;
        Combat_Mouse_Cell(mouse_x, mouse_y, &x, &y);
        // This test has to come before the action map is read, which is indexed by row first.
        if (Combat_Cell_On_Grid(x, y)) {
            const Battle_Unit_Record &a = battle_units[_active_battle_unit];
            const bool moves = (int8_t)a.Move_Halves > 0;
            const int16_t kind = Battle_Unit_Ranged_Kind(&a);
            const bool shooter = kind >= 10 && kind <= 39;
            // A cell holds one of three markers or the index of a battle unit. The markers are
            // compared first, so that none is taken for an index.
            const uint8_t cell = g_combat_grid_action_map[y][x];
            if (cell == ACTION_MAP_NOTHING) {
                image = cmi_No_Action;
            } else if (cell == ACTION_MAP_MOVE) {
                image = cmi_Move;
                frame_scanned_flag = 1, frame_scanned_cgx = x, frame_scanned_cgy = y;
            } else if (cell == ACTION_MAP_WALL) {
                image = cmi_No_Action;
                // A wall within one cell, diagonals included, can be struck. Further off it takes
                // a shooter: from (10,10) the wall at (11,11) gives the melee image and one at
                // (12,10) the ranged image. Both need movement left.
                if (moves && abs(a.Grid_X - x) < 2 && abs(a.Grid_Y - y) < 2) {
                    image = cmi_Melee;
                } else if (moves && shooter) {
                    image = cmi_Ranged;
                }
            } else if (cell < _combat_total_unit_count) {
                const Battle_Unit_Record &t = battle_units[cell];
                // Set for units of both sides, so the box describes friend and foe. The pointer
                // changes over another player's unit only.
                _scanned_battle_unit = cell;
                frame_scanned_flag = 1, frame_scanned_cgx = t.Grid_X, frame_scanned_cgy = t.Grid_Y;
                if (t.owner_idx != _combat_local_player && !immobile) {
                    image = cmi_No_Action;
                    // Without movement, or when the first check fails, the no-action image stays.
                    // An adjacent target behind a city wall that stops the melee is treated like a
                    // distant one, and Ranged_Mouse_Image decides.
                    if (moves && Check_Attack_Melee(&a, &t) == 1) {
                        const bool adjacent = Range_To_Battle_Unit(&a, &t) < 2;
                        image = adjacent && Check_Attack_Melee_City_Wall(&a, &t) == 1
                                    ? (int16_t)cmi_Melee
                                    : Ranged_Mouse_Image(_active_battle_unit, cell);
                    }
                }
            }
        }
    }
    // Automatic combat drops the highlights but keeps the scanned unit and the image.
    if (_auto_combat_flag) frame_active_flag = frame_scanned_flag = 0;
    return image;
}

void Assign_Mouse_Images(void)
{
    // The single entry covers the whole screen and is static, so it outlives the call. Its image
    // is replaced on each call.
    static Mouse_List_Entry combat_mouse_grid[1] = {{cmi_Default, 2, 0, 0, 319, 199}};
    combat_mouse_grid[0].image_num = Combat_Mouse_Image_At(Pointer_X(), Pointer_Y());
    Set_Mouse_List(1, combat_mouse_grid);
}
