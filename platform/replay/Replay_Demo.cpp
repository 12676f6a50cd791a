#include "Replay_Internal.h"

#include "STU_Wrappers.h"

using namespace replay;

namespace {
// Whether the idle timer runs, apart from its start: a clock may read 0 when it is started (the
// simulated clock before the program's first wait).
bool m_demo_idle_started = false;
uint64_t m_demo_idle_start = 0;
}  // namespace

int Platform_Demo_Start(void)
{
    FILE *probe = stu_fopen_regular(DEMO_FILE_NAME, "rb");
    if (probe == nullptr) return -1;
    fclose(probe);
    const int started = Platform_Replay_Start(DEMO_FILE_NAME);
    if (started == 0) m_play.menu_demo = true;
    return started;
}

void Platform_Demo_Reset_Idle_Timer(void)
{
    m_demo_idle_start = Now();
    m_demo_idle_started = true;
}

int Platform_Demo_Idle_Expired(uint64_t milliseconds)
{
    if (!m_demo_idle_started) {
        Platform_Demo_Reset_Idle_Timer();
        return 0;
    }
    return Now() - m_demo_idle_start >= milliseconds ? 1 : 0;
}

void Platform_Demo_Forget_Idle_Timer(void)
{
    m_demo_idle_started = false;
    m_demo_idle_start = 0;
}
