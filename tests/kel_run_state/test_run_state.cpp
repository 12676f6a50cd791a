// The state one game leaves to the next in a run goes back to a fresh program's when a recording
// or a playback starts: each piece as a game would leave it, then the reset, then its start value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "Input.h"
#include "STU_Wrappers.h"
#include "World_Fixture.h"
#include "ai/AI_Continents.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/screens/CityList_Screen.h"
#include "magic/Alchemy.h"
#include "player/Report_Queues.h"
#include "random.h"
#include "shell/Run_State.h"
#include "turn/Next_Turn.h"
#include "turn/Random_Events.h"
#include "world/ALLOC.h"
#include "world/Move_Path_Cache.h"
#include "world/Unit_Death.h"
#include "world/World_Blocks.h"

namespace {

bool All_Bytes(const void *data, size_t size, uint8_t value)
{
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < size; i++) {
        if (bytes[i] != value) return false;
    }
    return true;
}

template <typename T> bool Zero(const T &object) { return All_Bytes(&object, sizeof object, 0); }

// Before start-up carves the world (a recording or playback named on the command line starts
// then), the reset sets the program's own variables and leaves the tables to their carving. Runs
// first, while this process has carved nothing.
TEST(Run_State, BeforeTheWorldIsCarvedOnlyTheProgramsVariablesAreSet)
{
    if (_UNITS != nullptr || _ai_move_path_table != nullptr) GTEST_SKIP() << "the world is already carved";
    _turn = 7;
    RNG_AI_Turn_Seed = 1;
    Game_Reset_Run_State();
    EXPECT_EQ(_turn, 0);
    EXPECT_EQ(RNG_AI_Turn_Seed, RNG_AI_TURN_SEED_START);
    EXPECT_EQ(_UNITS, nullptr);
}

struct Run_State_Case {
    const char *name;
    std::function<void()> play;  // leaves the state as a game can
    std::function<bool()> fresh;
};

const Run_State_Case CASES[] = {
    {"world turn stream", [] { RNG_AI_Turn_Seed = 0x1234; }, [] { return RNG_AI_Turn_Seed == RNG_AI_TURN_SEED_START; }},
    {"substitute values", [] { (void)Stack_Garbage(); }, [] { return stack_garbage_state == STACK_GARBAGE_START; }},
    {"computer landmasses",
     [] {
         _ai_continents.type[1][4][59] = ait_No_Own_City;
         _ai_continents.wx[0][2][7] = 33;
         _ai_continents.wy[1][0][1] = 12;
     },
     [] { return Zero(_ai_continents); }},
    {"turns without an event", [] { _event_delay_count = 3; }, [] { return _event_delay_count == 0; }},
    {"building notices",
     [] {
         MSG_Building_Complete[2].city_idx = 5;
         MSG_Building_Complete[2].bldg_idx = -9;
         g_bldg_msg_ctr = 3;
     },
     [] { return g_bldg_msg_ctr == 0 && Zero(MSG_Building_Complete); }},
    {"chancellor's report",
     [] {
         Report_City_Growth(4);
         Report_City_Death(2);
         Report_City_Gained(1);
         Report_Outpost_Lost("Velmarsh");
         MSG_UnitKilled_Array[0] = {3, 1, 9};
         MSG_UnitKilled_Count = 1;
         MSG_BldLost_Array[0] = {2, 17};
         MSG_BldLost_Count = 1;
         MSG_UEsLost_Array[0] = 8;
         MSG_UEsLost_Count = 1;
         MSG_CEsLost_Array[0] = 6;
         MSG_CEsLost_Count = 1;
         MSG_GEs_Lost = 1;
         msg_unit_lost[0].unit_type = 40;
         msg_unit_lost_ctr = 1;
     },
     [] {
         return MSG_UnitKilled_Count == 0 && MSG_CityGrowth_Count == 0 && MSG_CityDeath_Count == 0 &&
                MSG_BldLost_Count == 0 && MSG_UEsLost_Count == 0 && MSG_CEsLost_Count == 0 && MSG_GEs_Lost == 0 &&
                MSG_CityLost_Count == 0 && MSG_CityGained_Count == 0 && msg_unit_lost_ctr == 0 &&
                Zero(MSG_UnitKilled_Array) && Zero(MSG_CityGrowth_Array) && Zero(MSG_CityDeath_Array) &&
                Zero(MSG_BldLost_Array) && Zero(MSG_UEsLost_Array) && Zero(MSG_CEsLost_Array) &&
                Zero(MSG_CityLost_Names) && Zero(MSG_CityGained_Array) && Zero(msg_unit_lost);
     }},
    {"alchemy direction", [] { m_alchemy_conversion_direction = 0; },
     [] { return m_alchemy_conversion_direction == ALCHEMY_FIRST_DIRECTION; }},
    {"city list's first row", [] { m_citylist_first_item = 5; }, [] { return m_citylist_first_item == 0; }},
    {"key search", [] { KD_prev_field_idx = 4; }, [] { return KD_prev_field_idx == 0; }},
    {"word hot key", [] { multi_hotkey_active_field = 2; }, [] { return multi_hotkey_active_field == 0; }},
};

class Run_State_Test : public ::testing::Test {
protected:
    void SetUp() override { World_Clear(); }
};

TEST_F(Run_State_Test, EachPieceAGameLeavesGoesBackToAFreshPrograms)
{
    for (const Run_State_Case &c : CASES) {
        SCOPED_TRACE(c.name);
        c.play();
        ASSERT_FALSE(c.fresh()) << "the case leaves nothing to reset";
        Game_Reset_Run_State();
        EXPECT_TRUE(c.fresh());
    }
}

// The main menu leaves the last game's records, 0xCC where it cleared them; a new game writes
// only the records it makes. Every saved block is zero again, to the end of its carving, as the
// carving left it.
TEST_F(Run_State_Test, TheWorldIsZeroAsCarved)
{
    for (int id = 0; id < NUM_WORLD_BLOCKS; id++) {
        memset(World_Block_Data((World_Block_Id)id), 0xCC, World_Block_Area_Bytes(id));
    }
    _turn = 12;
    Game_Reset_Run_State();
    for (int id = 0; id < NUM_WORLD_BLOCKS; id++) {
        SCOPED_TRACE(WORLD_BLOCK_LAYOUTS[id].name);
        EXPECT_TRUE(All_Bytes(World_Block_Data((World_Block_Id)id), World_Block_Area_Bytes(id), 0));
    }
}

// A resumed game frees the first hundred entries only: the reset empties the cache as the carving
// did, so the entries behind them hold no route of an earlier game.
TEST_F(Run_State_Test, ThePathCacheHoldsNoRouteOfAnEarlierGame)
{
    AI_Move_Path_Record &kept = AI_Move_Path_Entries()[AI_MOVE_PATH_ENTRIES - 1];
    kept.from_x = 3;
    kept.to_x = 9;
    kept.count = 2;
    kept.x[0] = 4;
    _ai_move_path_idx = AI_MOVE_PATH_ENTRIES - 1;
    Game_Reset_Run_State();
    EXPECT_TRUE(All_Bytes(_ai_move_path_table, AI_MOVE_PATH_CACHE_SIZE, 0));
    EXPECT_EQ(_ai_move_path_idx, -1);
}

// What start-up sets, and what the callback that calls the reset sets, the reset leaves alone:
// right-click and Esc are the screens' own from start-up on, and the seed is the recording's.
TEST_F(Run_State_Test, WhatStartUpAndTheSeedSetIsLeftAlone)
{
    Enable_Cancel();
    Set_Random_Seed(0xBEEF);
    Game_Reset_Run_State();
    EXPECT_EQ(mouse_cancel_disabled, 1);
    EXPECT_EQ(Get_Random_Seed(), 0xBEEFu);
}

}  // namespace
