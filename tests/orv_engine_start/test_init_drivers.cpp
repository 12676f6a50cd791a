#include <gtest/gtest.h>

#include "EMM.h"
#include "Init_Drivers.h"
#include "ORV2.h"
#include "Platform_Services.h"
#include "Replay.h"
#include "Test_Temp_Dir.h"
#include "Video.h"
#include "random.h"

// Engine start-up seeds from the clock and then, when the command line gave one, from the
// seed; drawing is left on the off-screen page and the screen area is taken.
TEST(Init_Drivers, CommandLineSeedReplacesTheClockSeed)
{
    _cmd_line_seed = 0x10;
    uint64_t segment = g_rng_segment;
    Init_Drivers(1, 2, "FONTS.LBX");
    EXPECT_EQ(Get_Random_Seed(), 16u);
    EXPECT_EQ(g_rng_segment, segment + 2);
    EXPECT_NE(_VGAFILEH_seg, nullptr);
    uint8_t *drawn_on = current_video_page;
    EXPECT_EQ(Set_Page_Off(), drawn_on);
    _cmd_line_seed = 0;
}

// While a playback runs, the game's clock seedings take the replay file's seed, as they did while it
// was recorded, however many came before. After the playback the clock seeds again.
TEST(Init_Drivers, ClockSeedingsDuringAPlaybackTakeTheFilesSeed)
{
    Test_Temp_Dir dir;
    const std::string path = dir / "seeded.rpl";
    Write_Text(path, "# Tolva Replay v2\n# random_seed=12345\n# screen_scale=1\n# scale_mode=integer\n"
                     "# aspect_ratio=16:10\n# frame_count=0\n"
                     "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...\n");
    Engine_Install_Core_Services();
    const Platform_Services kept = platform_services;
    Platform_Replay_Register_Random_Seed_Callbacks(Get_Random_Seed, Set_Random_Seed);
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << Platform_Replay_Start_Error();
    EXPECT_EQ(Get_Random_Seed(), 12345u);
    for (int k = 0; k < 2; k++) {
        Set_Random_Seed(1);
        Randomize();
        EXPECT_EQ(Get_Random_Seed(), 12345u) << "clock seeding " << k;
    }
    Platform_Replay_Stop();
    Platform_Set_Services(kept);
    Randomize();
    EXPECT_NE(Get_Random_Seed(), 12345u);
}
