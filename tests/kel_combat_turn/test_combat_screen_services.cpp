// What the combat screens install for the rules: the pointer the end of a battle leaves while the
// computer goes on, and the sound a rule asks for.
#include "Mouse.h"
#include "Turn_Fixture.h"
#include "combat/Combat_Results.h"
#include "combat/End_Of_Combat.h"
#include "combat/Strategic_Combat.h"
#include "combat/screens/Combat_Results_Scroll.h"
#include "shell/Pointer_Images.h"

using CombatScreenServices = Turn_Test;

TEST_F(CombatScreenServices, AComputersAttackLeavesTheHourglassAndTheHumansDoesNot)
{
    Combat_Install_Screen_Services();
    // The scroll and the risen dead's scene are the human's; they are not what is looked at here.
    Combat_Services services = combat_services;
    services.results_scroll = nullptr;
    services.undead_animation = nullptr;
    Combat_Set_Services(services);
    _num_players = 3;
    struct Case {
        int16_t attacker, defender;
        bool hourglass;
    } cases[] = {{1, 2, true}, {1, 0, true}, {0, 1, false}};
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Sides(c.attacker, c.defender);
        Build_Battle_Fighter(c.attacker, BATTLE_FOOT_TYPE, 0, 14, 12);
        Set_Mouse_List(1, mouse_list_default);
        int16_t items[COMBAT_ITEM_LIST_MAX], count = 0;
        End_Of_Combat(c.attacker, &count, items, crc_Auto_Won);
        EXPECT_EQ(Get_Pointer_Image_Number() == POINTER_HOURGLASS, c.hourglass)
            << "attacker " << c.attacker << " defender " << c.defender;
    }
    Set_Mouse_List(1, mouse_list_default);
}

TEST_F(CombatScreenServices, TheScreensPlayTheSoundsTheRulesAskFor)
{
    ASSERT_EQ(combat_services.play_sound_effect, nullptr);
    Combat_Install_Screen_Services();
    EXPECT_NE(combat_services.play_sound_effect, nullptr);
    Combat_Play_Sound_Effect(7);  // no window: nothing is heard, nothing fails
}
