/*
 * Checks the functions that feed the battle's windows: the information list, the level icons, the
 * enchantment icons and their pages, the pointer's image, the fighting sounds and the sides'
 * names. The tests put the battle's state straight into the game's globals, call a function, and
 * read the answer from its return value, its out parameters or other globals. Because those
 * globals outlive a test, the tests that read window state begin with Reset_Windows and then set
 * their own values, which a later reset would wipe out.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "Turn_Fixture.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Sounds.h"
#include "combat/screens/Combat_Windows.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Stack_Movement.h"

using CombatWindows = Turn_Test;

namespace {

// The windows read the wizards' global enchantments, the battle's kind and the click map.
void Reset_Windows(void)
{
    for (int p = 0; p < NUM_PLAYERS; p++) memset(_players[p].Globals, 0, sizeof _players[p].Globals);
    // No node has to be -1, since 0 is a real node type: the information window test uses it
    // together with a Sorcery Node.
    _combat_node_type = -1;
    _combat_environ = 0;
    g_center_square_structure = 0;
    _combat_info_cloud_of_shadow = _combat_info_heavenly_light = 0;
    _combat_ai_player = 1;
    _current_player_idx = 0;
    attacker_enchantment_first_shown = defender_enchantment_first_shown = 0;
    memset(attacker_enchantment_fields, 0, sizeof attacker_enchantment_fields);
    memset(defender_enchantment_fields, 0, sizeof defender_enchantment_fields);
    // memset fills byte by byte, so a cell gets exactly this value because the map holds one byte
    // for a cell.
    memset(g_combat_grid_action_map, ACTION_MAP_NOTHING, sizeof g_combat_grid_action_map);
}

// The mouse point whose click means the cell.
void Mouse_Over(int16_t x, int16_t y, int16_t *mx, int16_t *my)
{
    *mx = (int16_t)(158 + 16 * (x - y) - 4);
    *my = (int16_t)(8 * (x + y) - 72 - 4);
}

}  // namespace

// Battle-wide lines come first and are padded to an even number, because the list fills two
// columns by turns: even places left, odd places right. Three lines and one blank take places 0 to
// 3. The shorter left column then gets a blank at place 6, so that Holy Arms lands at 7, under
// Crusade. A blank is an entry whose icon is -1.
TEST_F(CombatWindows, TheInformationWindowListsTheBattleFirstThenEachWizardsOwnColumn)
{
    Reset_Windows();
    EXPECT_EQ(Combat_Info_Effects_Count(), 0) << "nothing to list greys the Info button";
    g_center_square_structure = ccc_Sorcery_Node;
    _combat_node_type = 0;
    _players[2].Globals[ge_Chaos_Surge] = 3;  // any wizard's Chaos Surge counts
    _players[1].Globals[ge_Zombie_Mastery] = 2;
    _players[0].Globals[ge_Crusade] = 1;
    _players[0].Globals[ge_Holy_Arms] = 1;
    _num_players = 3;
    Combat_Info_Effects();
    EXPECT_EQ(_combat_info_item_count, 4) << "three battle-wide lines made even";
    EXPECT_STREQ(_combat_info_effects[0].text, "Dispells Non-Sorcery");
    EXPECT_EQ(_combat_info_effects[0].help, 612);
    EXPECT_STREQ(_combat_info_effects[1].text, "Sorcery Node Aura");
    EXPECT_STREQ(_combat_info_effects[2].text, "Chaos Surge");
    EXPECT_EQ(_combat_info_effects[3].icon, -1);
    EXPECT_STREQ(_combat_info_effects[4].text, "Zombie Mastery") << "the computer's column on the left";
    EXPECT_STREQ(_combat_info_effects[5].text, "Crusade") << "the human's on the right";
    EXPECT_EQ(_combat_info_effects[6].icon, -1);
    EXPECT_STREQ(_combat_info_effects[7].text, "Holy Arms");
    EXPECT_EQ(_combat_per_side_effect_rows, 2);
    EXPECT_EQ(_combat_total_battle_effect_count, 7);

    // Darkness and light of the city only count in a city battle.
    _combat_info_cloud_of_shadow = 1;
    // The cloud's flag is set but the battle is not at a city yet, so there are still three lines,
    // made even to 4.
    EXPECT_EQ(Combat_Info_Effects_Base(), 4);
    _combat_environ = 1;
    // The cloud now fills the place of the blank, so the count is 4 as before and tells nothing by
    // itself. The texts below show the difference.
    EXPECT_EQ(Combat_Info_Effects_Base(), 4);
    EXPECT_STREQ(_combat_info_effects[2].text, "Cloud Of Darkness");
    EXPECT_STREQ(_combat_info_effects[3].text, "Chaos Surge");
}

// Three levels share a kind of icon. Level 5 gives (5 - 1) / 3 = 1, the second kind, 16, and (5 -
// 1) % 3 + 1 = 2 icons. Level 0 has no icons and sets the icon to -1, overwriting the 0 put there
// beforehand.
TEST_F(CombatWindows, TheScanBoxShowsLevelsAsIconsOfThreeKinds)
{
    struct Case {
        int16_t level, count, icon;
    } cases[] = {{0, 0, -1}, {1, 1, 15}, {3, 3, 15}, {4, 1, 16}, {5, 2, 16}, {6, 3, 16}, {7, 1, 17}, {9, 3, 17}};
    for (const Case &c : cases) {
        int16_t icon = 0;
        EXPECT_EQ(Combat_Scan_Level_Icons(c.level, &icon), c.count) << "level " << c.level;
        EXPECT_EQ(icon, c.icon) << "level " << c.level;
    }
}

// Even entries belong to the attacker and odd ones to the defender, two to a pair. The lists keep
// pair numbers, so skipping pair 3 moves the later ones down: the defender's list runs 0, 1, 2, 4
// and so on to 10, which puts 4 at index 3 and 10 at index 9.
TEST_F(CombatWindows, EnchantmentIconsTurnOverByFourAndOnlyThoseCastInBattleAreShown)
{
    Reset_Windows();
    // The defender (odd entries): nine cast in battle, one granted by the city; the attacker five.
    for (int pair = 0; pair < 10; pair++) combat_enchantments[2 * pair + 1] = 1;
    combat_enchantments[2 * 10 + 1] = 2;  // pair 10 (entry 21) is listed at any value
    combat_enchantments[2 * 3 + 1] = 2;   // granted: not an icon
    for (int pair = 0; pair < 5; pair++) combat_enchantments[2 * pair] = 1;
    Update_Combat_Enchantments_Icon_And_Help();
    EXPECT_EQ(attacker_enchantment_count, 5);
    EXPECT_EQ(defender_enchantment_count, 10);
    EXPECT_EQ(_combat_enchantments_defender[3], 4);
    EXPECT_EQ(_combat_enchantments_defender[9], 10);

    defender_enchantment_fields[0] = 7;
    attacker_enchantment_fields[2] = 9;
    // A click adds four to the first icon shown and goes back to 0 once that passes the last icon.
    // With ten icons 8 is still a page, but 12 is not.
    const int16_t pages[] = {4, 8, 0, 4};
    for (int16_t page : pages) {
        EXPECT_EQ(Combat_Enchantment_Field_Clicked(7), 1);
        EXPECT_EQ(defender_enchantment_first_shown, page);
    }
    EXPECT_EQ(Combat_Enchantment_Field_Clicked(9), 1);
    EXPECT_EQ(attacker_enchantment_first_shown, 4);
    EXPECT_EQ(Combat_Enchantment_Field_Clicked(9), 1);
    EXPECT_EQ(attacker_enchantment_first_shown, 0) << "five icons: two pages";
    // 3 is the number of no icon's field, so the click is reported as not handled.
    EXPECT_EQ(Combat_Enchantment_Field_Clicked(3), 0);
}

TEST_F(CombatWindows, ThePointerTellsWhatAClickOnTheCellWouldDo)
{
    Reset_Windows();
    Battle_Unit_Record &archer = Build_Battle_Archer(0, 0, 5, 5);
    Build_Battle_Unit(1, 1).Grid_X = 6, battle_units[1].Grid_Y = 5;  // adjacent
    Build_Battle_Unit(1, 2).Grid_X = 9, battle_units[2].Grid_Y = 9;  // in range
    Build_Battle_Unit(0, 3).Grid_X = 4, battle_units[3].Grid_Y = 5;  // own
    _active_battle_unit = 0;
    // An occupied cell holds its unit's index, and the map is indexed row first, then column.
    for (int i = 1; i <= 3; i++) g_combat_grid_action_map[battle_units[i].Grid_Y][battle_units[i].Grid_X] = (uint8_t)i;
    g_combat_grid_action_map[7][5] = ACTION_MAP_MOVE;
    struct Case {
        int16_t x, y, image, scanned;
    } cases[] = {
        {6, 5, cmi_Melee, 1}, {9, 9, cmi_Ranged, 2},     {4, 5, cmi_Default, 3},
        {5, 7, cmi_Move, -1}, {2, 2, cmi_No_Action, -1},
    };
    for (const Case &c : cases) {
        int16_t mx = 0, my = 0;
        // Cell (6, 5) gives 158 + 16 - 4 = 170 across and 8 * 11 - 72 - 4 = 12 down.
        Mouse_Over(c.x, c.y, &mx, &my);
        EXPECT_EQ(Combat_Mouse_Image_At(mx, my), c.image) << c.x << "," << c.y;
        // The scanned unit is set along with the image, and goes back to -1 over a cell without a
        // unit.
        EXPECT_EQ(_scanned_battle_unit, c.scanned) << c.x << "," << c.y;
    }
    EXPECT_EQ(Combat_Mouse_Image_At(100, 190), cmi_Default) << "over the lower panel";
    archer.Move_Halves = 0;
    int16_t mx = 0, my = 0;
    Mouse_Over(6, 5, &mx, &my);
    EXPECT_EQ(Combat_Mouse_Image_At(mx, my), cmi_No_Action) << "no moves, no attack";
}

TEST_F(CombatWindows, MeleeAndMissileSoundsByTheUnitTypesSoundWordAndTheShot)
{
    const char *archive = nullptr;
    int16_t entry = 0;
    _unit_type_table[BATTLE_FOOT_TYPE].Sound = 0x35;
    Combat_Melee_Sound_Entry(BATTLE_FOOT_TYPE, &archive, &entry);
    // Made a string so that the letters are compared and not the addresses.
    EXPECT_EQ(std::string(archive), "CMBTSND");
    EXPECT_EQ(entry, 5);
    _unit_type_table[BATTLE_FOOT_TYPE].Sound = 0x28;
    // Another sound word can lead to another archive, so the archive and the entry must be used
    // together.
    Combat_Melee_Sound_Entry(BATTLE_FOOT_TYPE, &archive, &entry);
    EXPECT_EQ(std::string(archive), "SOUNDFX");
    EXPECT_EQ(entry, 106);
    EXPECT_EQ(Combat_Ranged_Sound_Entry(20), 17);
    EXPECT_EQ(Combat_Ranged_Sound_Entry(38), 26);
    // A shot without a sound gives -1, which is no entry to load.
    EXPECT_EQ(Combat_Ranged_Sound_Entry(100), -1);
}

TEST_F(CombatWindows, TheComputerSideIsNamedByItsWizardItsLairOrWhatItsUnitsAre)
{
    Reset_Windows();
    Sides(0, NEUTRAL_PLAYER_IDX);
    snprintf(_players[0].name, sizeof _players[0].name, "%s", "Merla");
    Build_Battle_Unit(0, 0);
    Battle_Unit_Record &first = Build_Battle_Unit(NEUTRAL_PLAYER_IDX, 1);
    first.race = rt_Nature;
    // The second unit is of another kind than the first, which shows that the first one decides
    // the name.
    Build_Battle_Unit(NEUTRAL_PLAYER_IDX, 2).race = rt_Barbarian;
    char name[40];
    int16_t y = 0;
    Combat_Side_Name(0, name, sizeof name, &y);
    EXPECT_STREQ(name, "Merla");
    Combat_Side_Name(NEUTRAL_PLAYER_IDX, name, sizeof name, &y);
    EXPECT_STREQ(name, "Monsters") << "its first unit a creature";
    EXPECT_EQ(y, 168);
    first.race = rt_Barbarian;
    Combat_Side_Name(NEUTRAL_PLAYER_IDX, name, sizeof name, &y);
    EXPECT_STREQ(name, "Raiders");

    // The lair's type now goes before the units, which would still be called Raiders. The index
    // picks the lair record, and its name sits one row higher, at 167.
    _combat_environ = cenv_Lair;
    _combat_environ_idx = 3;
    struct Case {
        uint8_t type;
        const char *name;
    } cases[] = {{lt_Cave, "Cave"}, {lt_Ruins, "Ruins"}, {lt_Keep, "Keep"}};
    for (const Case &c : cases) {
        _LAIRS[3].type = c.type;
        Combat_Side_Name(NEUTRAL_PLAYER_IDX, name, sizeof name, &y);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(y, 167);
    }
}
