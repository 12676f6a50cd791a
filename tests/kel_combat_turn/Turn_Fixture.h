// Battles built in code on an open field: player 0 the human, player 1 a computer wizard; battle units
// built with Battle_Builder.h.
#pragma once

#include "Combat_Test.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Turn.h"

class Turn_Test : public Combat_Test {
protected:
    void SetUp() override
    {
        Combat_Test::SetUp();
        Build_Open_Battlefield();
        Combat_Set_Services({});
        Combat_Turn_State_Reset();
        _auto_combat_flag = 0;
        _combat_turn = 1;
        Sides(0, 1);
        _num_players = 2;
    }
    void TearDown() override
    {
        Combat_Set_Services({});
        Combat_Test::TearDown();
    }

    static void Sides(int16_t attacker, int16_t defender)
    {
        _combat_attacker_player = attacker;
        _combat_defender_player = defender;
        _combat_local_player = attacker == 0 ? attacker : defender;
        _combat_remote_player = attacker == 0 ? defender : attacker;
    }
};
