// What start-up gives the replay layer, as the layer calls it: a recording's or a playback's start
// puts back what one game leaves to the next before the generator takes the recording's seed, and a
// scripted wait through the world turn that a playback carried out ends when the playback stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Platform_Services.h"
#include "Replay.h"
#include "STU_Wrappers.h"
#include "Test_Temp_Dir.h"
#include "Tolva.h"
#include "random.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "turn/Next_Turn.h"
#include "turn/Random_Events.h"

namespace {

class Replay_Answers : public ::testing::Test {
protected:
    Test_Temp_Dir dir;
    void SetUp() override
    {
        Platform_Set_Services({});
        Platform_Replay_Register_Random_Seed_Callbacks(Get_Random_Seed, Tolva_Replay_Set_Seed);
        g_headless_turn_wait = 0;
    }
    void TearDown() override
    {
        Platform_Record_Stop();
        Platform_Replay_Stop();
        Platform_Set_Services({});
        g_headless_turn_wait = 0;
    }
    // One event pass of a recording: the waiting key or run event handed over, the frame captured.
    static void Pass(void)
    {
        Platform_Hand_Over_Held_Key();
        Replay_Capture_Frame();
        Platform_Keyboard_Buffer_Clear();
    }
};

// What a game leaves behind, and whether it is as a fresh program holds it: the world turns'
// stream, the substitute values and the turns since the last event.
void Play_A_Game(void)
{
    RNG_AI_Turn_Seed = 0x1234;
    (void)Stack_Garbage();
    _event_delay_count = 3;
}

bool Fresh(void)
{
    return RNG_AI_Turn_Seed == RNG_AI_TURN_SEED_START && stack_garbage_state == STACK_GARBAGE_START &&
           _event_delay_count == 0;
}

TEST_F(Replay_Answers, ARecordingsOrAPlaybacksStartPutsBackWhatAGameLeaves)
{
    const std::string path = dir / "run.rpl";
    Play_A_Game();
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    EXPECT_TRUE(Fresh()) << "at the recording's start";
    const uint32_t seed = Get_Random_Seed();
    Pass();
    Platform_Record_Stop();

    Play_A_Game();
    Set_Random_Seed(seed + 1);
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << Platform_Replay_Start_Error();
    EXPECT_TRUE(Fresh()) << "at the playback's start";
    EXPECT_EQ(Get_Random_Seed(), seed) << "the recording's seed, given after the reset";
}

TEST_F(Replay_Answers, AScriptedWaitThePlaybackCarriedOutEndsWithIt)
{
    Platform_Services services = platform_services;
    services.unattended_wait = Tolva_Unattended_Wait;
    services.replay_stopped = Tolva_Replay_Stopped;
    Platform_Set_Services(services);
    const std::string path = dir / "wait.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Platform_Run_Event(RUN_EVENT_UNATTENDED);
    Pass();
    Pass();
    Platform_Record_Stop();
    g_headless_turn_wait = 0;

    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << Platform_Replay_Start_Error();
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(g_headless_turn_wait, 1) << "the playback carried the wait out";
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(g_headless_turn_wait, 1);
    EXPECT_EQ(Replay_Inject_Frame(), 0);
    EXPECT_EQ(Platform_Replay_Active(), 0);
    EXPECT_EQ(g_headless_turn_wait, 0) << "the player answers once the playback has stopped";
}

}  // namespace
