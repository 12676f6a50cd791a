// A city taken by the human stays his when he keeps it, through the battle and the world turn; an
// outpost, which has no people, is destroyed without a question. Both hold whether the city is taken
// unguarded or after a battle against its guard. The town here comes from a saved game that stored
// it with size class 0, as world generation once gave neutral towns of 2 or 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Combat_Test.h"
#include "World_Builder.h"
#include "combat/Combat_Entry.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Services.h"
#include "player/Report_Queues.h"
#include "turn/Next_Turn.h"
#include "turn/Turn_Services.h"
#include "world/City_Record.h"
#include "world/Game_Settings.h"
#include "world/LOADSAVE.h"
#include "world/Stack_Movement.h"

namespace {

std::vector<std::string> m_questions;
int16_t Keep_The_City(const char *text)
{
    m_questions.push_back(text);
    return 1;
}

class CityCapture : public Combat_Test {
protected:
    void SetUp() override
    {
        Combat_Test::SetUp();
        m_questions.clear();
        Combat_Services services = {};
        services.raze_city_prompt = Keep_The_City;
        Combat_Set_Services(services);
        Turn_Set_Services({});
        magic_set.words[GS_RAZE_CITY] = 1;
        _turn = 10;
    }
    void TearDown() override
    {
        Combat_Set_Services({});
        _combat_environ = -1;
        _combat_environ_idx = -1;
        Combat_Test::TearDown();
    }
    // The human's stack on the square west of the battle moves into the city there, which a weak
    // neutral unit guards when asked: the battle is fought unattended and the human wins it.
    static int16_t Take_City(int16_t city_idx, bool guarded, std::vector<int16_t> &troops)
    {
        _combat_attacker_wx = (int16_t)(_combat_wx - 1);
        _combat_attacker_wy = _combat_wy;
        for (int k = 0; k < 2; k++) {
            troops.push_back(Build_Battle_Overland_Unit(HUMAN_PLAYER_IDX));
            _UNITS[troops.back()].wx = (uint8_t)_combat_attacker_wx;
        }
        if (guarded) {
            constexpr int GUARD_TYPE = BATTLE_FOOT_TYPE + 1;
            _unit_type_table[GUARD_TYPE] = _unit_type_table[BATTLE_FOOT_TYPE];
            _unit_type_table[GUARD_TYPE].Melee = 1;
            _unit_type_table[GUARD_TYPE].Figures = 1;
            Build_Unit(NEUTRAL_PLAYER_IDX, GUARD_TYPE, _combat_wx, _combat_wy, _combat_wp);
        }
        _combat_environ = cenv_City;
        _combat_environ_idx = city_idx;
        return Combat(HUMAN_PLAYER_IDX, NEUTRAL_PLAYER_IDX, (int16_t)troops.size(), troops.data());
    }
    static int Neutral_Units(void)
    {
        int count = 0;
        for (int u = 0; u < _units; u++) count += _UNITS[u].owner_idx == NEUTRAL_PLAYER_IDX ? 1 : 0;
        return count;
    }
};

TEST_F(CityCapture, ATownOfTwoIsKeptThroughTheTurnAndAnOutpostIsDestroyedUnasked)
{
    const struct Case {
        const char *name;
        int population;
        bool guarded;
        bool kept;
    } cases[] = {
        {"Brennow", 2, false, true},
        {"Brennow", 2, true, true},
        {"Farrow", 0, false, false},
        {"Farrow", 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.guarded ? ", guarded" : ", unguarded"));
        World_Clear();
        SetUp();
        Build_City(HUMAN_PLAYER_IDX, 5, 5, 0, {.name = "Avaran", .population = 4, .size = 1});
        const int16_t city = Build_City(NEUTRAL_PLAYER_IDX, _combat_wx, _combat_wy, _combat_wp,
                                        {.name = c.name, .population = c.population, .size = 0});
        ASSERT_EQ(Save_SAVE_GAM(3), 1);
        ASSERT_EQ(Load_SAVE_GAM(3), 1) << Load_SAVE_GAM_Refusal();
        _players[HUMAN_PLAYER_IDX].gold_reserve = 100;
        _players[HUMAN_PLAYER_IDX].fame = 5;

        std::vector<int16_t> troops;
        EXPECT_EQ(Take_City(city, c.guarded, troops), 1);
        for (int16_t u : troops) EXPECT_EQ(_UNITS[u].wx, _combat_wx);
        EXPECT_EQ(Neutral_Units(), 0) << "the guard fell";
        // The captor takes the city's gold; a neutral town of size class 1 or an outpost moves no fame.
        EXPECT_EQ(_players[HUMAN_PLAYER_IDX].gold_reserve, 100 + combat_results_gold);
        EXPECT_EQ(_players[HUMAN_PLAYER_IDX].fame, 5);
        EXPECT_EQ(combat_results_scroll_message, c.guarded ? crc_Auto_Won : crc_Won) << "taken after a battle or not";
        if (!c.kept) {
            EXPECT_TRUE(m_questions.empty()) << "the raze question was asked";
            EXPECT_EQ(_cities, 1) << "the outpost is gone";
            continue;
        }
        EXPECT_EQ(m_questions, std::vector<std::string>{"Do you wish to completely destroy this city?"});
        ASSERT_EQ(_cities, 2);
        EXPECT_EQ(_CITIES[city].owner_idx, HUMAN_PLAYER_IDX);
        // The battle may cost the town a person, never its size class: one is still a hamlet.
        if (c.guarded) {
            EXPECT_GE(_CITIES[city].population, 1);
        } else {
            EXPECT_EQ(_CITIES[city].population, 2);
        }
        EXPECT_EQ(_CITIES[city].size, 1) << "a hamlet";

        Next_Turn_Calc();
        EXPECT_EQ(_turn, 11);
        ASSERT_EQ(_cities, 2);
        EXPECT_STREQ(_CITIES[city].name, c.name);
        EXPECT_EQ(_CITIES[city].owner_idx, HUMAN_PLAYER_IDX);
        EXPECT_GE(_CITIES[city].population, 1) << "a town on a bare map may starve, never to an outpost";
        EXPECT_GE(_CITIES[city].size, 1);
        EXPECT_EQ(MSG_CityLost_Count, 0);
    }
}

}  // namespace
