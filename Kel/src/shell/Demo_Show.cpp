#include "shell/Demo_Show.h"

#include "Replay.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"

namespace {

enum Show_State { SHOW_NONE, SHOW_PLAYING, SHOW_ENDING };
Show_State m_show = SHOW_NONE;

}  // namespace

int Demo_Show_Start(void)
{
    // No demo, no copy: the menu looks for one every idle time. Nor one while a recording or a
    // playback runs, which the demo's start would refuse.
    FILE *demo = stu_fopen_regular(DEMO_FILE_NAME, "rb");
    if (demo == nullptr) return -1;
    fclose(demo);
    if (Platform_Record_Active() || Platform_Replay_Active() || m_show != SHOW_NONE) return -1;
    if (!STU_GRAF_Enter_Scratch_User_Folder()) return -1;
    m_show = SHOW_PLAYING;
    if (Platform_Demo_Start() == 0) {
        // The show has started: the player has left a command-line playback's game idle at the
        // menu, so what is saved from here on is the player's, and the show writes only its copy.
        // A demo that does not start leaves the keeping as it is, until the player acts.
        STU_GRAF_End_Keeping_Replaced_User_Files();
        return 0;
    }
    m_show = SHOW_NONE;
    STU_GRAF_Leave_Scratch_User_Folder();
    return -1;
}

void Demo_Show_Playback_Stopped(void)
{
    if (m_show != SHOW_PLAYING) return;
    m_show = SHOW_ENDING;
    STU_LOG(SEV_INFO, LC_REPLAY, "DEMO: the demo has ended; back to the main menu with the player's own files");
    Platform_Request_Return();
}

bool Demo_Show_Finish(void)
{
    if (m_show == SHOW_NONE) return false;
    // A quit of the player's while the show plays ends the show here.
    if (m_show == SHOW_PLAYING && Platform_Replay_Active()) Platform_Replay_Stop();
    m_show = SHOW_NONE;
    STU_GRAF_Leave_Scratch_User_Folder();
    if (!Platform_Take_Back_Return()) return false;
    quit_game_flag = 0;
    current_screen = scr_Main_Menu_Screen;
    return true;
}
