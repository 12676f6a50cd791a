/*
 * Connects the game's subsystems at run time: one function calls the installer of each, the other
 * hands the same nine an empty table in place of what was installed.
 */
#include "Game_Services.h"

#include "ai/AI_Services.h"
#include "ai/screens/AI_Screen_Services.h"
#include "cities/Cities_Services.h"
#include "cities/screens/Cities_Screen_Services.h"
#include "combat/Combat_Services.h"
#include "combat/screens/Combat_Results_Scroll.h"
#include "heroes/Heroes_Services.h"
#include "heroes/screens/Heroes_Screen_Services.h"
#include "info/Info_Services.h"
#include "info/screens/Info_Screen_Services.h"
#include "magic/Magic_Services.h"
#include "magic/screens/Research_Screen.h"
#include "shell/Army_Screen_Services.h"
#include "turn/Rules_Services.h"
#include "turn/Turn_Services.h"
#include "turn/screens/Turn_Screen_Services.h"
#include "world/Army_Services.h"
#include "world/Rule_Services.h"

void Install_Game_Services(void)
{
    Rules_Install_Services();
    AI_Install_Screen_Services();
    Army_Install_Screen_Services();
    Cities_Install_Screen_Services();
    Combat_Install_Screen_Services();
    Heroes_Install_Screen_Services();
    Info_Install_Screen_Services();
    Magic_Install_Screens();
    Turn_Install_Screen_Services();
}

// A subsystem installed above needs its line here too, or a test that follows an install would
// still reach its services.
void Reset_Game_Services(void)
{
    // The empty braces build a fresh table of default values, and passing it replaces the whole
    // table rather than single entries.
    AI_Set_Services({});
    Army_Set_Screen_Services({});
    Cities_Set_Services({});
    Combat_Set_Services({});
    Heroes_Set_Services({});
    Info_Set_Screen_Services({});
    Magic_Set_Services({});
    Turn_Set_Services({});
    Rules_Set_Services({});
}
