// The heroes rules ask the human through the engine's boxes and the heroes' own screens. The boxes
// keep the declining answers of the rules where nobody answers; the screens run in every run and
// end by themselves in an unattended one.
#include "heroes/screens/Heroes_Screen_Services.h"

#include <cstdio>

#include "Dialog_Boxes.h"
#include "LBX_Load.h"
#include "Mouse.h"
#include "Palette.h"
#include "Video.h"
#include "heroes/Hero_Popups.h"
#include "heroes/Heroes_Services.h"
#include "heroes/screens/Item_Screen.h"
#include "heroes/screens/Lair_Boxes.h"
#include "heroes/screens/Offer_Popups.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"
#include "world/Message_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t MESSAGE_POOL_NOTICE = 67;

// Record 67 of the messages over the main screen: the notice before the pool. The main screen
// then dissolves back in.
void Pool_Notice_Box(void)
{
    if (!Someone_Answers()) return;
    Allocate_Reduced_Map();
    Full_Draw_Main_Screen();
    char text[MESSAGE_RECORD_SIZE + 1] = "";
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, MESSAGE_POOL_NOTICE, 1, MESSAGE_RECORD_SIZE);
    text[MESSAGE_RECORD_SIZE] = '\0';
    Warn0(text);
    Allocate_Reduced_Map();
    Dissolve_Main_Screen();
}

// After a pool that came with the notice, the main screen is current and dissolves back in. During
// the world turn the next-turn screen stays current: it shows the main screen itself when the turn
// ends, and the boxes of the rest of the turn are still the turn's.
void Pool_Done(void)
{
    if (current_screen == scr_Quit_To_DOS) return;
    if (current_screen != scr_Next_Turn) current_screen = scr_Main_Screen;
    if (!Someone_Answers()) return;
    Allocate_Reduced_Map();
    Dissolve_Main_Screen();
}

// The pool is handed out on the Items screen; the screen that was current stays current.
void Items_Screen_Pool(void)
{
    const int16_t screen = current_screen;
    Item_Screen();
    if (current_screen != scr_Quit_To_DOS) current_screen = screen;
    // Back to the overland colours, the next flip without a transition.
    Load_Palette(0, -1, 0);
    Apply_Palette();
    _page_flip_effect = 0;
    Set_Mouse_List(1, mouse_list_default);
}

void Warn_Box(const char *text)
{
    if (Someone_Answers()) Warn0(text);
}

int16_t Confirm_Box(const char *text) { return Someone_Answers() ? Confirmation_Box(text) : (int16_t)0; }

}  // namespace

void Heroes_Install_Screen_Services(void)
{
    Heroes_Services services = {};
    services.pool_notice = Pool_Notice_Box;
    services.items_screen_pool = Items_Screen_Pool;
    services.pool_done = Pool_Done;
    services.lair_confirm = Lair_Confirm_Box;
    services.lair_won = Lair_Won_Backdrop;
    services.lair_treasure = Lair_Treasure_Popup_Box;
    Heroes_Install_Offer_Popups(&services);
    services.warn = Warn_Box;
    services.confirm = Confirm_Box;
    Heroes_Set_Services(services);
}
