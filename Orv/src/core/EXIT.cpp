/*
 * Exit_With_Message runs the installed hooks, then hands over to Quit_With_Message, which calls
 * none of them.
 */
#include "EXIT.h"

#include <cstdio>
#include <cstdlib>

#include "Core_Services.h"
#include "EMM.h"
#include "STU_Log.h"

void Exit_With_Message(const char *text)
{
    // Runs before anything is stopped, so a hook that throws leaves the platform running.
    Core_Fatal_Exit(text);
    Core_Stop_Platform();
    EMM_ReleaseAll();
    Quit_With_Message(text);
}

void Quit_With_Message(const char *text)
{
    if (text == nullptr) text = "";
    STU_LOG(SEV_FATAL, LC_EXIT, "%s", text);
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    STU_Log_Flush_All();
    exit(1);
}
