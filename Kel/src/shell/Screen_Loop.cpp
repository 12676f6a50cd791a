/*
 * Gives the screens a common way out, and decides from the headless flags and the replay state
 * whether a wait or the program ends by itself.
 */
#include "shell/Screen_Loop.h"

#include "Fields.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Replay.h"
#include "STU_Log.h"
#include "shell/Screen_Control.h"

void Leave_Screen(void)
{
    Clear_Fields();
    Deactivate_Auto_Function();
    Deactivate_Help_List();
    Reset_Window();
}

namespace {
bool Waiting_Through_World_Turn(void)
{
    return g_headless_turn_wait && (current_screen == scr_Next_Turn || g_world_turn_running);
}
}  // namespace

bool Unattended_Frame_Done(int *frames)
{
    bool counts = g_headless_unattended || Waiting_Through_World_Turn();
    // The counter moves only when counts is true, and before the comparison: with a limit of 36,
    // the 36th counted call returns true.
    return counts && ++*frames >= g_unattended_frames;
}

// Unlike Unattended_Frame_Done, this ignores g_headless_unattended, so that flag alone gives 0.
int16_t Unattended_Box_Frames(void) { return Waiting_Through_World_Turn() ? g_unattended_frames : (int16_t)0; }

bool Someone_Answers(void) { return !g_headless_unattended && !Waiting_Through_World_Turn(); }

bool Program_Ends_Here(void)
{
    if (!Platform_Replay_Active() || Platform_Replay_Ends_Run()) return true;
    STU_LOG(SEV_INFO, LC_KEL_SCR, "the playback has come to where its recorded run ended; it stops, the game goes on");
    Platform_Replay_Stop();
    return false;
}
