/*
 * Connects the casting rules to the screens the human sees. The rules call through a table of
 * services, and the installer fills that table with the scene functions and with small adapters
 * that reshape arguments, build message text or move the map. The adapters keep no state of their
 * own, but some change the shared map position and current screen.
 */
#include "magic/screens/Cast_Screens.h"

#include <cstdio>
#include <cstring>

#include "Dialog_Boxes.h"
#include "LBX_Load.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Effect_Scenes.h"
#include "magic/screens/Global_Enchantment_Panel.h"
#include "magic/screens/Magic_Choices.h"
#include "magic/screens/Mastery_Scenes.h"
#include "magic/screens/Spell_Casting_Screen.h"
#include "magic/screens/Spell_Scenes.h"
#include "magic/screens/Target_Wizard_Screen.h"
#include "overland/Stack_Orders.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Message_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stacks.h"

namespace {

// The name buffer starts zeroed and is one byte longer than the record's field, so a name that
// fills the field is still terminated. An index out of range gives an empty name. The screen
// position of the chosen square is dropped; the caller gets only the world square and plane.
int16_t Spell_Target(int16_t kind, int16_t *wx, int16_t *wy, int16_t *wp, int16_t spell_idx)
{
    char name[sizeof spell_data_table[0].name + 1] = {};
    if (spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS) {
        memcpy(name, spell_data_table[spell_idx].name, sizeof spell_data_table[0].name);
    }
    int16_t screen_x = 0, screen_y = 0;
    return Spell_Casting_Screen(kind, wx, wy, wp, &screen_x, &screen_y, name);
}

void Show_Warning(const char *text) { Warn0(text); }

// The record is read into a zeroed buffer one byte larger, so it ends in a terminator even when
// full. The message has room for a tail of 79 characters; a longer one is cut.
void Message_Record(int16_t record, const char *tail)
{
    char text[MESSAGE_RECORD_SIZE + 1] = {};
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, record, 1, MESSAGE_RECORD_SIZE);
    char message[MESSAGE_RECORD_SIZE + 80];
    snprintf(message, sizeof message, "%s%s", text, tail);
    Warn0(message);
}

// Half 1 plays before the city changes and needs the caster for its caption; the other half reuses
// that picture, so the caster is ignored.
void City_Scene(int16_t half, int16_t city_idx, int16_t spell_idx, int16_t caster_idx)
{
    if (half == 1) {
        City_Enchantment_Anim_1__WIP(city_idx, spell_idx, caster_idx);
    } else {
        City_Enchantment_Anim_2__WIP(city_idx, spell_idx);
    }
}

// The map is moved to the unit's square and plane before its stack is selected, so the selection
// and the active position agree.
void Select_New_Unit(int16_t unit_idx)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    _active_world_x = unit.wx;
    _active_world_y = unit.wy;
    _map_plane = unit.wp;
    Select_Stack_At_Unit(unit_idx);
}

// A computer wizard's new item comes during the world turn: the next-turn screen stays current, so
// what the rest of the turn shows still ends by itself in an unattended run, and it shows the main
// screen itself when the turn ends.
void Back_To_Main_Screen(void)
{
    if (current_screen != scr_Next_Turn) current_screen = scr_Main_Screen;
}

void Fizzle_Scene(const char *text)
{
    Notify2(160, 80, 0, text, 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0, 0);
}

}  // namespace

// Fills the entries owned here and then lets the other installers add theirs. They run last, so an
// entry set in both places ends up with the installer's function.
void Magic_Install_Cast_Screens(Magic_Services &services)
{
    services.spell_target = Spell_Target;
    services.warn = Show_Warning;
    services.message_record = Message_Record;
    services.fizzle_scene = Fizzle_Scene;
    services.summon_scene = Summon_Animation;
    services.hero_summon_scene = Hero_Summon_Scene;
    services.city_scene = City_Scene;
    services.global_scene = WIZ_GlobalSpellAnim;
    services.target_wizard = Target_Wizard_Screen;
    services.select_new_unit = Select_New_Unit;
    services.back_to_main_screen = Back_To_Main_Screen;
    Magic_Install_Global_Enchantment_Panel(services);
    Magic_Install_Choices(services);
    Magic_Install_Mastery_Scenes(services);
    Magic_Install_Effect_Scenes(services);
}
