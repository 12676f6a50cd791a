// The combat spell target screen run by a script: what a click on a unit, a cell, the panel or
// Cancel gives back, and the pointer it shows over each.
#include <cstring>
#include <functional>
#include <string>

#include "Fields.h"
#include "Frame_Step.h"
#include "Help.h"
#include "Input.h"
#include "Log_Capture.h"
#include "Mouse.h"
#include "Poll_Script.h"
#include "Screen_Fixture.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "Video.h"
#include "combat/Combat_Setup.h"
#include "combat/Combat_Spell_Targets.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Target_Screen.h"
#include "magic/screens/Spellbook_Draw.h"
#include "sdl2_PFL.h"
#include "shell/Pointer_Images.h"
#include "shell/Screen_Control.h"

namespace {

// The own unit stands in columns 11 to 20, which these tests use as the attacker's half. The enemy
// shares its row but stands six columns off, outside that half, so the two never compete for one
// cell.
constexpr int16_t OWN_X = 14, OWN_Y = 10;
constexpr int16_t ENEMY_X = 8, ENEMY_Y = 10;

// Puts one own unit and one enemy on the grid with three spells to aim. The engine starts once for
// the whole suite. Input, fields, pictures and units are built again for each test, because the
// screen changes them while it runs.
class CombatTargetScreen : public Turn_Test {
protected:
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        Test_Search_Standin_Data();
    }
    void SetUp() override
    {
        Turn_Test::SetUp();
        // Mouse input, the auto function and the help list are global, so whatever an earlier test
        // left on is switched off before scripted input starts.
        Platform_Mouse_Input_Disable();
        Deactivate_Auto_Function();
        Deactivate_Help_List();
        Screen_Input_Start();
        // The battle's pictures, as the combat screen has them when a spell is aimed.
        Combat_Screen_Load_Resources();
        // The numbers are the table slots the tests pass to the screen: 20 aims at an enemy, 30
        // needs an empty cell, and 73 must bring up a warning that contains its name.
        Spell(20, 4, "Fire Bolt");
        Spell(30, 0, "Sprites");
        Spell(73, 5, "Binding");
        Battle_Unit_Record &own = Build_Battle_Unit(0, 0);
        own.Grid_X = OWN_X, own.Grid_Y = OWN_Y;
        Battle_Unit_Record &enemy = Build_Battle_Unit(1, 1);
        enemy.Grid_X = ENEMY_X, enemy.Grid_Y = ENEMY_Y;
        enemy.race = 3;
        _active_battle_unit = 0;
        // Comes after both units have their cells, because the grids are assigned from where the
        // units stand at that moment.
        Assign_Combat_Grids();
    }
    void TearDown() override
    {
        Screen_Input_Stop();
        Clear_Fields();
        Deactivate_Auto_Function();
        // The pointer tests leave a refused or target image behind. The default list goes back so
        // that a later test does not start with it.
        Set_Mouse_List(1, mouse_list_default);
        Turn_Test::TearDown();
    }
    static void Spell(int16_t spell, int type, const char *name)
    {
        Spell_Data_Record &s = spell_data_table[spell];
        // Clearing the whole field and copying at most its size less one keeps the name
        // terminated, whatever the slot held before. A longer name is cut.
        memset(s.name, 0, sizeof s.name);
        strncpy(s.name, name, sizeof s.name - 1);
        s.type = (uint8_t)type;
        s.magic_realm = 2;
    }
};

struct Point {
    int16_t x, y;
};

// A point of the battlefield whose click means the cell: the middle one of its row through the cell.
Point Point_Of(int16_t cell_x, int16_t cell_y)
{
    // Goes down the rows and takes the first where the cell spans at least nine pixels, so the
    // point keeps four or more pixels from either end. With first 100 and last 108 the difference
    // is 8 and x becomes 104. Narrower rows are passed over.
    for (int16_t y = 0; y < COMBAT_GRID_BOTTOM; y++) {
        int16_t first = -1, last = -1;
        for (int16_t x = 0; x < 320; x++) {
            int16_t cx = 0, cy = 0;
            Combat_Mouse_Cell(x, y, &cx, &cy);
            if (cx == cell_x && cy == cell_y) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0 && last - first >= 8) return {(int16_t)((first + last) / 2), y};
    }
    // A negative x means that no row was wide enough. The click test asserts on it before it
    // queues any click.
    return {-1, -1};
}

// A point on the lower panel, clear of Cancel, whose cell would be an empty one of the attacker's half.
Point Panel_Point_Over_The_Attackers_Half(void)
{
    // Combat_Mouse_Cell still works out a cell for points below the battlefield. Choosing one that
    // would be a legal summoning cell means that only the screen's own check for the panel can
    // refuse the click.
    for (int16_t y = COMBAT_GRID_BOTTOM + 2; y < 184; y++) {
        for (int16_t x = 0; x < 250; x++) {
            int16_t cx = 0, cy = 0;
            Combat_Mouse_Cell(x, y, &cx, &cy);
            if (cx >= 11 && cx < 21 && cy >= 0 && cy < 22 && (cx != OWN_X || cy != OWN_Y)) return {x, y};
        }
    }
    return {-1, -1};
}

void Click(Point p) { Click_At(p.x, p.y); }

TEST_F(CombatTargetScreen, AClickGivesTheUnitOrTheCellAndARefusalOrThePanelWaitsForAnother)
{
    const Point own = Point_Of(OWN_X, OWN_Y);
    const Point enemy = Point_Of(ENEMY_X, ENEMY_Y);
    const Point empty = Point_Of(13, 12);
    const Point panel = Panel_Point_Over_The_Attackers_Half();
    ASSERT_GE(own.x, 0);
    ASSERT_GE(enemy.x, 0);
    ASSERT_GE(empty.x, 0);
    ASSERT_GE(panel.x, 0);
    const Point cancel = {270, 190};
    const Point dismiss = {160, 100};  // the warning box waits for a click
    struct Case {
        int16_t spell;
        std::function<void()> script;
        // The result is the battle unit's index for a unit, so 1 is the enemy. Otherwise it is one
        // of the two COMBAT_TARGET codes, and x and y count only when the aim was not cancelled.
        int16_t result, x, y;
        const char *warned;  // what the warning box says in part, nullptr for no warning
        const char *what;
    } cases[] = {
        {20, [&] { Click(enemy); }, 1, ENEMY_X, ENEMY_Y, nullptr, "a bolt at the enemy"},
        {20, [&] { Click(own), Click(empty), Press(27); }, COMBAT_TARGET_CANCEL, -1, -1, nullptr,
         "a bolt refuses the own unit and the empty cell; Esc cancels"},
        {30, [&] { Click(empty); }, COMBAT_TARGET_CELL, 13, 12, nullptr,
         "a summons on an empty cell of the attacker's half"},
        {30, [&] { Click(own), Click(dismiss), Click(cancel); }, COMBAT_TARGET_CANCEL, -1, -1, "",
         "a summons on a taken cell is refused with a warning; Cancel cancels"},
        {30, [&] { Click(panel), Press(27); }, COMBAT_TARGET_CANCEL, -1, -1, nullptr,
         "the panel below the battlefield is no cell"},
        {73, [&] { Click(enemy), Click(dismiss), Press(27); }, COMBAT_TARGET_CANCEL, -1, -1, "Binding",
         "the warning about a normal unit beats the enemy the spell may aim at"},
    };
    for (const Case &c : cases) {
        Script() = Poll_Script{};
        quit_game_flag = 0;
        Wait(2);
        // The input is queued before the screen is called, because the call returns only once a
        // target is taken or the aim is cancelled.
        c.script();
        int16_t x = -1, y = -1;
        Log_Capture log;
        const int16_t result = Combat_Spell_Target_Screen(c.spell, &x, &y);
        const std::string text = log.Finish();
        EXPECT_FALSE(Script().ran_out) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        if (c.result != COMBAT_TARGET_CANCEL) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
        }
        const size_t box = text.find("[BOX] Warn1: ");
        EXPECT_EQ(box != std::string::npos, c.warned != nullptr) << c.what;
        if (c.warned != nullptr && box != std::string::npos) {
            // Keeps just the warning's own line, so that a match elsewhere in the log cannot pass.
            // If no newline follows, the length becomes huge and substr stops at the end of the
            // text.
            const std::string line = text.substr(box, text.find('\n', box) - box);
            EXPECT_NE(line.find(c.warned), std::string::npos) << c.what << ": " << line;
        }
    }
}

TEST_F(CombatTargetScreen, ThePromptStandsOnItsOwnPanelOverTheBattlesPanel)
{
    // The stand-in panel: a light edge along its top and left, dark within.
    uint8_t corner = 0, inside = 0;
    Script() = Poll_Script{};
    Wait(2);
    // Draws and reads from within the screen's own polling, while the spell is still being aimed.
    // The two pixels are copied out because later passes may draw over the page.
    Then([&] {
        Set_Page_Off();
        Combat_Spell_Target_Screen_Draw();
        // The offset is row times width plus column: row 164, column 238 is the panel's top left
        // corner and must show the light edge. Row 198, column 316 lies in the dark part.
        corner = draw_page[164 * SCREEN_WIDTH + 238];
        inside = draw_page[198 * SCREEN_WIDTH + 316];
    });
    Press(27);
    int16_t x = -1, y = -1;
    EXPECT_EQ(Combat_Spell_Target_Screen(20, &x, &y), COMBAT_TARGET_CANCEL);
    EXPECT_EQ(corner, 15);
    EXPECT_EQ(inside, 16);
}

// While the player aims, each pass waits out its two ticks: a pass that did not wait would spin
// through thousands of event passes a second.
TEST_F(CombatTargetScreen, EachPassWaitsOutItsFrameWhileThePlayerAims)
{
    constexpr uint64_t PASSES = 8;
    uint64_t first = 0, last = 0;
    Script() = Poll_Script{};
    Wait(2);
    Then([&] { first = Platform_Get_Millies(); });
    // Seven waits and the step that reads the clock again make the eight passes between the two
    // readings.
    Wait((int)PASSES - 1);
    Then([&] { last = Platform_Get_Millies(); });
    Press(27);
    int16_t x = -1, y = -1;
    EXPECT_EQ(Combat_Spell_Target_Screen(20, &x, &y), COMBAT_TARGET_CANCEL);
    EXPECT_FALSE(Script().ran_out);
    // Eight passes of two ticks make 16 ticks, less one millisecond a pass for clock rounding.
    // Only a lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(last - first, PASSES * 2 * TICK_MILLISECONDS - PASSES) << "milliseconds over " << PASSES << " passes";
}

// Calls the pointer routine directly, without running the target screen, so the kind of target and
// the pointer's position are set by hand.
TEST_F(CombatTargetScreen, ThePointerTellsWhetherAClickWouldBeTaken)
{
    const Point own = Point_Of(OWN_X, OWN_Y);
    const Point enemy = Point_Of(ENEMY_X, ENEMY_Y);
    const Point empty = Point_Of(13, 12);
    struct Case {
        int16_t kind;
        Point at;
        int16_t image;
        const char *what;
    } cases[] = {
        {ctk_Enemy, enemy, 9, "an enemy for a unit spell"},
        {ctk_Enemy, own, POINTER_REFUSED, "the own unit for an enemy spell"},
        {ctk_Enemy, empty, POINTER_REFUSED, "an empty cell for a unit spell"},
        {ctk_Empty_Cell, empty, 9, "an empty cell for a cell spell"},
        {ctk_Defender_Half, empty, POINTER_REFUSED, "the attacker's half for the defender's summons"},
        {ctk_Enemy, {160, 172}, POINTER_PLAIN, "over the panel"},
    };
    for (const Case &c : cases) {
        _combat_spell_target_type = c.kind;
        // Each accepted target moves the animation on by one stage. Starting from 0 makes an
        // accepted case show image 9, whatever the case before it did.
        g_spellbook_anim_stage = 0;
        Set_Pointer_Position(c.at.x, c.at.y);
        Combat_Screen_Assign_Mouse_Images();
        EXPECT_EQ(Get_Pointer_Image_Number(), c.image) << c.what;
    }
    // The target picture runs through five stages.
    _combat_spell_target_type = ctk_Enemy;
    Set_Pointer_Position(enemy.x, enemy.y);
    // The last case above set the stage to 0 and showed the plain pointer, so the run starts at 9.
    // The sixth call checks that 13 is followed by 9 again.
    for (int16_t image : {9, 10, 11, 12, 13, 9}) {
        Combat_Screen_Assign_Mouse_Images();
        EXPECT_EQ(Get_Pointer_Image_Number(), image);
    }
}

}  // namespace
