// What the world rules ask of the rules above them, installed by those rules: a program linked
// without any screen moves a stack into an enemy and fights the battle.
#include <gtest/gtest.h>

#include <cstring>

#include "Combat_Test.h"
#include "turn/Rules_Services.h"
#include "world/Move_Path.h"
#include "world/Move_Path_Cache.h"
#include "world/Rule_Services.h"
#include "world/Stack_Movement.h"

namespace {

constexpr int STRONG_TYPE = BATTLE_FOOT_TYPE;
constexpr int WEAK_TYPE = BATTLE_FOOT_TYPE + 1;

class RulesServices : public Combat_Test {
protected:
    void SetUp() override
    {
        Combat_Test::SetUp();
        for (int square = 0; square < NUM_PLANES * WORLD_SIZE; square++) {
            _world_maps[square] = tt_Grasslands;
            _square_explored[square] = 15;
            _landmasses[square] = 1;
        }
        for (int p = 0; p < NUM_PLANES; p++) {
            for (int m = 1; m < MOVEMENT_MAPS; m++) memset(Movement_Cost_Map_Of(p, m), 2, WORLD_SIZE);
        }
        for (int i = 0; i < AI_MOVE_PATH_ENTRIES; i++) AI_Move_Path_Entries()[i].from_x = -1;
        _ai_move_path_idx = -1;
        _num_players = 3;
        Kind(STRONG_TYPE, 8, 4, 4);
        Kind(WEAK_TYPE, 1, 1, 1);
        Rules_Set_Services({});
    }
    void TearDown() override
    {
        Rules_Set_Services({});
        Combat_Test::TearDown();
    }
    static void Kind(int type, int melee, int hits, int figures)
    {
        Unit_Type_Record &t = _unit_type_table[type];
        t = Unit_Type_Record{};
        t.Melee = (int8_t)melee, t.Defense = 3, t.Resist = 5, t.Hits = (uint8_t)hits, t.Figures = (uint8_t)figures;
        t.Move_Halves = 2, t.Move_Flags = MV_FOOT, t.Ranged_Type = (int8_t)rk_None;
    }
    static int16_t Unit(int owner, int type, int wx, int wy)
    {
        return Build_Unit(owner, type, wx, wy, 0, {.moves2 = 10, .moves2_max = 10, .sight_range = 1});
    }
};

TEST_F(RulesServices, AStackMovingIntoAnEnemyFightsOnceTheRulesAreInstalled)
{
    struct Case {
        bool installed;
        int16_t defender_owner;  // after the move
        int16_t attacker_x;
    } cases[] = {
        {false, 1, 12},  // nothing installed: no battle, the stack waits on the attack square
        {true, -1, 13},  // the rules' battle: the lone defender falls and the stack moves in
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.installed ? "installed" : "not installed");
        World_Clear();
        SetUp();
        if (c.installed) Rules_Install_Services();
        int16_t stack[3] = {Unit(0, STRONG_TYPE, 10, 10), Unit(0, STRONG_TYPE, 10, 10), Unit(0, STRONG_TYPE, 10, 10)};
        const int16_t defender = Unit(1, WEAK_TYPE, 13, 10);
        int16_t map_x = 0, map_y = 0;
        EXPECT_EQ(Move_Units(0, 13, 10, mum_Normal, &map_x, &map_y, 0, 3, stack), 1);
        EXPECT_EQ(_UNITS[defender].owner_idx, c.defender_owner);
        for (int16_t u : stack) {
            EXPECT_EQ(_UNITS[u].owner_idx, 0);
            EXPECT_EQ(_UNITS[u].wx, c.attacker_x);
        }
    }
}

}  // namespace
