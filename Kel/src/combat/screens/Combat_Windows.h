// The combat screen's windows around the battlefield: the battle-wide effects and the information
// window that lists them, the box describing the unit under the mouse, both sides' enchantment icons
// with their pages and help, and the mouse pointer that tells what a click on a cell would do.
#pragma once

#include <cstdint>

#include "combat/screens/Combat_Pictures.h"
#include "world/Battle_Unit_Record.h"

constexpr int COMBAT_INFO_EFFECTS = 14;
constexpr int COMBAT_INFO_TEXT = 24;
struct Combat_Info_Effect {
    int16_t icon;  // into the effect icons, -1 an empty entry
    int16_t help;
    char text[COMBAT_INFO_TEXT];
};
extern Combat_Info_Effect _combat_info_effects[COMBAT_INFO_EFFECTS];
extern int16_t _combat_info_item_count;       // battle-wide entries, made even
extern int16_t _combat_per_side_effect_rows;  // the larger count of the two wizards' own entries
extern int16_t _combat_total_battle_effect_count;
// What the window shows of the battlefield, kept when it opens.
extern int16_t g_center_square_structure;
extern int16_t _combat_info_cloud_of_shadow;
extern int16_t _combat_info_heavenly_light;

// An entry the information window can list: its effect icon, help record and words.
struct Combat_Info_Entry {
    int16_t icon;
    int16_t help;
    const char *text;
};
enum Combat_Info_Entry_Kind : int {
    cie_Dispels_Non_Sorcery,
    cie_Dispels_Non_Chaos,
    cie_Dispels_Non_Nature,
    cie_Sorcery_Node_Aura,
    cie_Chaos_Node_Aura,
    cie_Nature_Node_Aura,
    cie_Cloud_Of_Darkness,
    cie_Holy_Light,
    cie_Chaos_Surge,
    cie_Eternal_Night,
    cie_Crusade,
    cie_Holy_Arms,
    cie_Charm_Of_Life,
    cie_Zombie_Mastery,
    COMBAT_INFO_ENTRY_KINDS
};
constexpr Combat_Info_Entry COMBAT_INFO_ENTRIES[COMBAT_INFO_ENTRY_KINDS] = {
    {12, 612, "Dispells Non-Sorcery"},
    {5, 613, "Dispells Non-Chaos"},
    {10, 614, "Dispells Non-Nature"},
    {13, 615, "Sorcery Node Aura"},
    {6, 616, "Chaos Node Aura"},
    {11, 617, "Nature Node Aura"},
    {8, 618, "Cloud Of Darkness"},
    {2, 619, "Holy Light"},
    {4, 620, "Chaos Surge"},
    {7, 621, "Eternal Night"},
    {0, 622, "Crusade"},
    {1, 623, "Holy Arms"},
    {3, 624, "Charm Of Life"},
    {9, 625, "Zombie Mastery"},
};

// The battle-wide entries: node dispelling and aura, the city's darkness and light, Chaos Surge and
// Eternal Night; the count, made even.
int16_t Combat_Info_Effects_Base(void);
// The battle-wide entries, then the computer wizard's own global enchantments in the left column
// and the human's in the right.
void Combat_Info_Effects(void);
// The number of lines the information window would list; 0 greys the Info button.
int16_t Combat_Info_Effects_Count(void);
// Shows the information window until a click or Esc.
void Combat_Information_Window(void);
void Combat_Information_Window_Draw(void);

// The scan box's level icons of a unit level: how many (at most 8) and which scan icon.
int16_t Combat_Scan_Level_Icons(int16_t level, int16_t *icon);
// The box at the top right describing _scanned_battle_unit; nothing when none is scanned.
void Draw_Combat_Unit_Display(void);

// A side's listed enchantment icons: the pair (0 to 14) of each, in order.
constexpr int COMBAT_SIDE_ICONS_MAX = 15;
// The help record of each enchantment pair's icon, in pair order.
constexpr int16_t COMBAT_ENCHANTMENT_HELP[COMBAT_ENCHANTMENT_ICONS] = {600, 601, 602, 603, 604, 605, 606, 607,
                                                                       608, 609, 610, 611, 632, 767, 797};
extern int16_t attacker_enchantment_count, defender_enchantment_count;
extern int16_t attacker_enchantment_first_shown, defender_enchantment_first_shown;
extern int16_t _combat_enchantments_attacker[COMBAT_SIDE_ICONS_MAX];
extern int16_t _combat_enchantments_defender[COMBAT_SIDE_ICONS_MAX];
extern int16_t attacker_enchantment_fields[4], defender_enchantment_fields[4];
// Rebuilds both lists from the battle's enchantments: those cast in this battle (darkness and light
// of either kind).
void Update_Combat_Enchantments_Icon_And_Help(void);
// Draws up to four icons of each side from its page and sets their help entries (9 to 16).
void Draw_Combat_Enchantment_Icons(void);
// Adds the shown icons as picture fields (their numbers in the side's field list, 0 none).
void Add_Combat_Enchantment_Fields(void);
// A click on a field: a side with more than four icons shows its next four (past eight back to the
// first); 1 when the field was one of the icons.
int16_t Combat_Enchantment_Field_Clicked(int16_t field);
// The side (0 attacker, 1 defender) whose icons the human sees on the right.
int16_t Combat_Human_Side(void);

// The pointer images over the battlefield.
enum Combat_Mouse_Image : int16_t {
    cmi_Default = 1,
    cmi_No_Action = 3,
    cmi_Ranged = 4,
    cmi_Melee = 5,
    cmi_Move = 7,
};
// The image for the mouse at (mouse_x, mouse_y) with the active unit; sets the scanned unit and the
// highlighted cells.
int16_t Combat_Mouse_Image_At(int16_t mouse_x, int16_t mouse_y);
// Sets the pointer and the highlights for the current mouse position.
void Assign_Mouse_Images(void);
