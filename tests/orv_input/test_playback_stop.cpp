// Where a playback stops, the click its last frame made and the game has not read yet is the
// recording's, not the player's: the engine drops it, and the first click the game takes after
// the stop is one given after it.
#include <string>

#include "Input_Fixture.h"
#include "Replay.h"
#include "Test_Temp_Dir.h"

TEST_F(Input_Test, AClickThePlaybacksLastFrameMadeIsNotTakenAfterItsStop)
{
    const int16_t field = Add_Hidden_Field(100, 100, 120, 120, "", -1);
    mouse_cancel_disabled = 1;
    Test_Temp_Dir dir;
    const std::string path = dir.path + "/click_last.rpl";
    // Two frames: the pointer still, then a left click on the field, released within the pass.
    const std::string recording = "# Tolva Replay v2\n# random_seed=0\n# screen_scale=1\n# scale_mode=integer\n"
                                  "# aspect_ratio=16:10\n# frame_count=2\n"
                                  "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,"
                                  "keys...\n0,0,0,110,110,0,0,0\n1,50,50,110,110,1,0,0\n";
    Write_Text(path, recording);
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    ASSERT_EQ(Replay_Inject_Frame(), 0) << "the recording has ended";
    ASSERT_EQ(Platform_Replay_Active(), 0);
    EXPECT_EQ(Get_Input(), 0) << "the recording's click answered the game after the stop";
    EXPECT_EQ(Mouse_Buffer(), 0) << "the recording's click waits to be read";
    // The player's own click after the stop is taken.
    Set_Pointer_Position(110, 110);
    Buffered_Click(110, 110, 1);
    EXPECT_EQ(Get_Input(), field);
}
