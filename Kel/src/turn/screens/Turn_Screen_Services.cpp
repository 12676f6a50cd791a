/*
 * Connects the rules of the turn to the screens: a table of function pointers is filled once and
 * handed over, and the turn reaches boxes, audience, music and pointers through it. Most entries
 * are functions of other screens. The menu picker defined here places its list below the wizard's
 * words and swaps the audience's draw function while the list is open.
 */
#include "turn/screens/Turn_Screen_Services.h"

#include <cstdio>

#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "overland/Main_Screen.h"
#include "player/Relations.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Loop.h"
#include "turn/Diplomatic_Statements.h"
#include "turn/Proposals_Answers.h"
#include "turn/Turn_Services.h"
#include "turn/screens/Diplomacy_Screen.h"
#include "turn/screens/Event_Message_Box.h"
#include "turn/screens/Next_Turn_Screen.h"

namespace {

constexpr int16_t MENU_X = 38;
constexpr int16_t MENU_Y = 142;
constexpr int16_t MENU_WIDTH = 245;
constexpr int16_t MENU_FILL_KIND = 15;
constexpr int16_t MENU_REMAP_TABLE = 11;
constexpr int16_t MENU_REDRAW_TICKS = 2;
constexpr int16_t SPEECH_ALIAS_COLOUR = 187;

int16_t Turn_Answered(void) { return Someone_Answers() ? (int16_t)1 : (int16_t)0; }

void Set_Speech_Font(void)
{
    Set_Font_Style_Shadow_Down(4, 4, 4, 4);
    Set_Outline_Color(0);
    Set_Alias_Color(SPEECH_ALIAS_COLOUR);
    Set_Font_LF(1);
}

// Measures in the speech font, so that font is set before the height is asked for, and it stays
// set on return. Text beyond DIPL_MESSAGE_SIZE - 1 characters is cut from the copy and does not
// count.
int16_t Speech_Height(const char *text)
{
    char copy[DIPL_MESSAGE_SIZE];
    std::snprintf(copy, sizeof copy, "%s", text);
    Set_Speech_Font();
    return Get_Paragraph_Max_Height(MENU_WIDTH, copy);
}

// Puts the plain audience drawing back after a menu, since Diplomacy_Engine_Pick returns with its
// own draw function still assigned.
void Diplomacy_Menu_Left(void) { Assign_Auto_Function(Diplomacy_Screen_Draw, MENU_REDRAW_TICKS); }

}  // namespace

int16_t Diplomacy_Engine_Pick(const Diplomacy_Menu &menu)
{
    int16_t y = MENU_Y;
    if (menu.under_statement) {
        // The statement has to be composed before its height is taken, as Diplomacy_Message is
        // what gets measured. A text 20 pixels high puts the list at y 162.
        Get_Diplomacy_Statement(m_IDK_diplomatic_order, Diplomacy_Wizard_On_Screen());
        y = static_cast<int16_t>(MENU_Y + Speech_Height(Diplomacy_Message()));
        Assign_Auto_Function(Diplomacy_Screen_Draw, MENU_REDRAW_TICKS);
    } else {
        // Without below_message the list stays at MENU_Y, yet the message is still set for
        // Diplomacy_Menu_Draw to print.
        if (menu.below_message) y = static_cast<int16_t>(MENU_Y + Speech_Height(menu.message));
        Diplomacy_Set_Menu_Message(menu.message);
        Assign_Auto_Function(Diplomacy_Menu_Draw, MENU_REDRAW_TICKS);
    }
    // The list's own font is chosen only now, because Speech_Height may have left the speech font
    // active.
    Set_Font_Style(1, 4, 3, 3);
    Set_Alias_Color(SPEECH_ALIAS_COLOUR);
    int16_t selected = 0;
    return Get_List_Field(MENU_X, y, MENU_WIDTH, "", &menu.lines[0][0], DIPL_MENU_LINE_SIZE, &selected, menu.enabled,
                          MENU_FILL_KIND, MENU_REMAP_TABLE, 0, 0, 0, -1);
}

void Turn_Install_Screen_Services(void)
{
    // Value-initialised, so a service that gets no assignment below is a null pointer and not
    // garbage.
    Turn_Services services = {};
    services.announce_event = Show_Event_Message;
    services.conquest_redraw = Main_Screen_Draw;
    services.conquest_ask = Confirmation_Box;
    services.diplomacy_pick = Diplomacy_Engine_Pick;
    services.diplomacy_respond = Diplomacy_Display_Response;
    services.diplomacy_menu_left = Diplomacy_Menu_Left;
    services.diplomacy_audience = Npc_Diplomacy_Screen;
    services.diplomacy_mood_music = Diplomacy_Play_Mood_Music;
    services.someone_answers = Turn_Answered;
    services.warn = Warn0;
    services.default_pointer = Set_Mouse_List_Default;
    services.busy_pointer = Next_Turn_Busy_Pointer;
    services.refresh_map = Next_Turn_Refresh_Map;
    services.advance_music = Increment_Background_Music;
    services.quit_asked = Next_Turn_Quit_Asked;
    services.events_held = Next_Turn_Events_Held;
    Turn_Set_Services(services);
}
