// The small square queries of the lairs, combat, cities, the casting screen and the turn, and the
// army rules using them once start-up has installed them.
#include <gtest/gtest.h>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "cities/Outposts.h"
#include "combat/Combat_Entry.h"
#include "magic/screens/Spell_Casting_Screen.h"
#include "overland/Plane_Button.h"
#include "player/Winner.h"
#include "sdl2_Init.h"
#include "shell/Army_Screen_Services.h"
#include "turn/Rules_Services.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Map_Square_Record.h"
#include "world/Rule_Services.h"
#include "world/Square_Queries.h"
#include "world/Unit_Order_Rules.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"

// Gives each test the same plain world, all grassland with towers and nodes in known places, and
// the army rules wired up as start-up does it. TearDown empties both service tables before the
// base class cleans up, so that no later test runs with these services by accident.
class ArmyQueriesServices : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        for (int sq = 0; sq < NUM_PLANES * WORLD_SIZE; sq++) _world_maps[sq] = tt_Grasslands;
        // The towers stand side by side on row 30 from column 50, so the first one is at 50,30,
        // where the survey test looks for it.
        for (int t = 0; t < NUM_TOWERS; t++) _TOWERS[t] = Tower_Record{(uint8_t)(50 + t), 30, -1, 0};
        // The commas make all three assignments the body of the loop. Every node waits in the
        // map's last corner until a test moves it.
        for (int n = 0; n < NUM_NODES; n++) _NODES[n] = Node_Record{}, _NODES[n].wx = 59, _NODES[n].wy = 39;
        Rules_Install_Services();
        Army_Install_Screen_Services();
    }
    void TearDown() override
    {
        Rules_Set_Services({});
        Army_Set_Screen_Services({});
        World_Test::TearDown();
    }
    static int16_t City(int owner, int x, int y, int p) { return Build_City(owner, x, y, p, {.buildings = 0}); }
    static void Lair(int i, int x, int y, int p, int intact)
    {
        // Clearing the record first keeps fields from an earlier use of the slot out of the test.
        _LAIRS[i] = Lair_Record{};
        _LAIRS[i].wx = (uint8_t)x, _LAIRS[i].wy = (uint8_t)y, _LAIRS[i].wp = (uint8_t)p;
        _LAIRS[i].Intact = (uint8_t)intact;
    }
};

TEST_F(ArmyQueriesServices, LairsAndPlayersCities)
{
    // Slots 3 and 7 share a square, but slot 3 isn't intact and is passed over, so the answer is
    // 7. Slot 9 differs only in its plane. The answer is the slot number, or -1 for none.
    Lair(3, 10, 10, 0, 0);
    Lair(7, 10, 10, 0, 1);
    Lair(9, 10, 10, 1, 1);
    EXPECT_EQ(Square_Has_Lair(10, 10, 0), 7);
    EXPECT_EQ(Square_Has_Lair(10, 10, 1), 9);
    EXPECT_EQ(Square_Has_Lair(11, 10, 0), -1);
    City(1, 5, 5, 0);
    // Two cities of different owners share the square, so a search that stopped at the first city
    // found there would return the wrong one.
    const int16_t mine = City(2, 5, 5, 0);
    EXPECT_EQ(Player_City_At_Square(5, 5, 0, 2), mine);
    EXPECT_EQ(Player_City_At_Square(5, 5, 1, 2), -1);
    EXPECT_EQ(Player_City_At_Square(5, 5, 0, 3), -1);
}

TEST_F(ArmyQueriesServices, WorldToScreenWrapsColumns)
{
    // A column is 20 pixels wide and a row 18, below a top edge of 20: square 21,14 seen from 10,5
    // lands at 11 * 20 = 220 and 20 + 9 * 18 = 182. Column 2 seen from 55 is 7 columns on, past
    // the wrap, so 140. The view is 12 columns by 10 rows.
    struct Case {
        int map_x, map_y, x, y;
        int16_t shown, sx, sy;
    } cases[] = {
        {10, 5, 10, 5, 1, 0, 20}, {10, 5, 21, 14, 1, 220, 182}, {55, 0, 2, 3, 1, 140, 74},
        {10, 5, 22, 5, 0, 0, 0},  {10, 5, 10, 15, 0, 0, 0},     {10, 5, 9, 5, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The call replaces the square with its screen position in the same two variables, or with
        // 0,0 when it is out of view, so each case works on copies.
        int16_t x = (int16_t)c.x, y = (int16_t)c.y;
        EXPECT_EQ(World_To_Screen((int16_t)c.map_x, (int16_t)c.map_y, &x, &y), c.shown) << c.x << "," << c.y;
        EXPECT_EQ(x, c.sx);
        EXPECT_EQ(y, c.sy);
    }
}

TEST_F(ArmyQueriesServices, SurveyAnswersInItsOrder)
{
    _world_maps[World_Square_Index(20, 20, 0)] = tt_Ocean;
    Lair(0, 50, 30, 0, 1);  // on a tower: the tower answers first
    _NODES[2].wx = 30, _NODES[2].wy = 20, _NODES[2].wp = 0;
    Lair(1, 30, 20, 0, 1);  // on a node: the node answers first
    Lair(2, 35, 20, 0, 1);
    // A city makes squares up to three away count as near, across the wrap as well: column 1 is
    // three from 58 and column 2 is four. The same square on the other plane is free, whereas a
    // tower answers on both.
    City(1, 58, 5, 1);
    struct Case {
        int x, y, p;
        int16_t code;
    } cases[] = {
        {20, 20, 0, sts_Water}, {50, 30, 0, sts_Tower},   {50, 30, 1, sts_Tower}, {30, 20, 0, sts_Node},
        {35, 20, 0, sts_Lair},  {1, 8, 1, sts_City_Near}, {2, 8, 1, sts_Free},    {1, 8, 0, sts_Free},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Map_Square_Survey((int16_t)c.x, (int16_t)c.y, (int16_t)c.p), c.code) << c.x << "," << c.y;
}

TEST_F(ArmyQueriesServices, WinnerByMasteryFirst)
{
    m_magic_winner_idx = -1;
    g_conquest_winner_idx = -1;
    EXPECT_EQ(Get_Winner(), -1);
    g_conquest_winner_idx = 2;
    EXPECT_EQ(Get_Winner(), 2);
    m_magic_winner_idx = 1;
    EXPECT_EQ(Get_Winner(), 1);
    // The winners are globals, so they go back to -1 or a later test would find the game already
    // won.
    m_magic_winner_idx = g_conquest_winner_idx = -1;
}

TEST_F(ArmyQueriesServices, EvictionAvoidsRealLairsAndOwnCities)
{
    for (int i = 0; i < 10; i++) Build_Unit(1, 40, 20, 20, 0, {.hero_slot = 0, .road_turns = 0});
    // The lair blocks 19,19 and the owner's city blocks 20,19, the first two squares of the row
    // above the stack, so the tenth unit ends up on the third, 21,19.
    Lair(4, 19, 19, 0, 1);
    City(1, 20, 19, 0);
    Evict_Unit(9);
    EXPECT_EQ(_UNITS[9].wx, 21);
    EXPECT_EQ(_UNITS[9].wy, 19);
}

TEST_F(ArmyQueriesServices, PlaneButtonWithoutPlanarTravelOnlyTurnsTheView)
{
    int16_t map_x = 5, map_y = 6, plane = 0;
    _unit_stack_count = 0;
    // The path mark is set by hand so that the first press has something to clear, even with no
    // stack selected.
    _active_stack_has_path = 1;
    Do_Plane_Button__WIP(0, &map_x, &map_y, &plane);
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(_active_stack_has_path, 0);
    Do_Plane_Button__WIP(0, &map_x, &map_y, &plane);
    EXPECT_EQ(plane, 0);
    EXPECT_EQ(map_x, 5);
    EXPECT_EQ(map_y, 6);
}

// While a script drives a window run, what the rules tell the player outside the game is shown in no
// box: its title and text go to standard error once, and the answer says it was not shown, so that
// it is shown once a box can be (the script handed over).
TEST_F(ArmyQueriesServices, WhileAScriptDrivesATextForTheDesktopGoesToStandardErrorOnceAndIsNotShown)
{
    // Headless is switched off so that the script alone is the reason why no box appears.
    Platform_Set_Headless(0);
    Platform_Set_Script_Drives(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Army_Tell_Player_Outside_Game("Tolva - Told", "the same text"), 0);
    // A repeat of the same title and text prints nothing more but still answers 0, so the caller
    // knows that the player hasn't seen it. A new text under the same title is printed.
    EXPECT_EQ(Army_Tell_Player_Outside_Game("Tolva - Told", "the same text"), 0);
    EXPECT_EQ(Army_Tell_Player_Outside_Game("Tolva - Told", "another text"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // Both switches are put back before the comparison, so they are restored whatever its result.
    Platform_Set_Script_Drives(0);
    Platform_Set_Headless(1);
    EXPECT_EQ(err, "Tolva - Told: the same text\nTolva - Told: another text\n");
}
