// A computer wizard's power shares, reserves, tax rate and farmers, and the neutral cities' farmers.
#include "AI_Fixture.h"
#include "ai/AI_City_Production.h"
#include "ai/AI_Economy.h"
#include "world/City_Area.h"

namespace {

// Checks how a computer wizard splits its power, exchanges gold and mana, sets its tax rate and
// places farmers, and how neutral cities get theirs. Tests write the inputs straight into the
// player and city records, call the rule and read the same records back. Table tests keep one
// world for all rows, so each row must rewrite the fields that the previous call changed. Results
// that hang on a random draw are checked by ranges or by counting over many rounds.
class AiEconomy : public AI_Test {};

struct Shares_Case {
    const char *name;
    int16_t turn;
    bool researchable;
    int16_t researching;
    int16_t casting;
    int research, skill, mana;
};

}  // namespace

TEST_F(AiEconomy, PowerSharesOverridesAndNothingToResearch)
{
    // The rows also fix which rule wins: turn 29 keeps its early shares even while spell 213 is
    // being cast, and casting 213 outranks researching spell 90. In the last row skill is 20, half
    // of the research share of 40 written before the call, and mana takes the other 80.
    const Shares_Case cases[] = {
        {"before turn 30", 29, true, 5, 0, 35, 25, 40},
        {"researching spell 90", 100, true, 90, 0, 70, 10, 20},
        {"casting the Spell of Mastery", 100, true, 90, 213, 0, 10, 90},
        {"turn 29 wins over the Spell of Mastery", 29, true, 5, 213, 35, 25, 40},
        {"nothing to research: skill = research / 2", 100, false, 0, 0, 0, 20, 80},
    };
    for (const Shares_Case &c : cases) {
        SCOPED_TRACE(c.name);
        Player_Record &wizard = _players[1];
        // Wiping every status leaves spell 7 as the one researchable spell, and only in rows that
        // ask for it. Spell 8 is merely on the research list, which must not count as something to
        // research.
        for (int s = 1; s <= NUM_SPELLS_STATUS; s++) Player_Set_Spell_Status(1, s, SS_NOT_OBTAINABLE);
        if (c.researchable) Know(1, {7}, SS_RESEARCHABLE);
        Know(1, {8}, SS_RESEARCH_LIST);
        _turn = c.turn;
        wizard.researching_spell_idx = c.researching;
        wizard.casting_spell_idx = c.casting;
        wizard.research_ratio = 40;
        wizard.skill_ratio = 30;
        wizard.mana_ratio = 30;
        // A countdown of 1 runs out in this call, so the shares are set anew and a fresh countdown
        // of 16 to 25 is left behind.
        wizard.Reevaluate_Magic_Power_Countdown = 1;
        AI_Update_Magic_Power(1);
        EXPECT_EQ(wizard.research_ratio, c.research);
        EXPECT_EQ(wizard.skill_ratio, c.skill);
        EXPECT_EQ(wizard.mana_ratio, c.mana);
        EXPECT_GE(wizard.Reevaluate_Magic_Power_Countdown, 16);
        EXPECT_LE(wizard.Reevaluate_Magic_Power_Countdown, 25);
    }
}

TEST_F(AiEconomy, PowerSharesWaitForTheCountdownAndOtherwiseSumToAHundredInTens)
{
    Player_Record &wizard = _players[1];
    Know(1, {7}, SS_RESEARCHABLE);
    wizard.research_ratio = 33;
    wizard.skill_ratio = 33;
    wizard.mana_ratio = 34;
    // A countdown of 2 only drops to 1. The shares are not multiples of ten, so a re-evaluation
    // would show at once.
    wizard.Reevaluate_Magic_Power_Countdown = 2;
    AI_Update_Magic_Power(1);
    EXPECT_EQ(wizard.research_ratio, 33);
    EXPECT_EQ(wizard.Reevaluate_Magic_Power_Countdown, 1);

    wizard.Objective = obj_Theurgist;
    wizard.retorts[rtr_Alchemy] = 1;
    wizard.mana_reserve = 2000;
    for (uint32_t seed = 1; seed <= 200; seed++) {
        // Each call leaves a new countdown, so it must be set back for the next round to
        // re-evaluate too.
        wizard.Reevaluate_Magic_Power_Countdown = 0;
        AI_Update_Magic_Power(1);
        EXPECT_EQ(wizard.research_ratio + wizard.skill_ratio + wizard.mana_ratio, 100);
        EXPECT_EQ(wizard.research_ratio % 10, 0);
        EXPECT_GE(wizard.research_ratio, 10);
        EXPECT_GE(wizard.skill_ratio, 10);
        EXPECT_GE(wizard.mana_ratio, 30);
    }
}

struct Reserves_Case {
    const char *name;
    bool alchemy;
    int16_t turn;
    int16_t casting;
    int16_t gold, mana;
    int16_t expect_gold, expect_mana;
};

TEST_F(AiEconomy, ReservesWithAlchemySpellOfReturnAndAnEmptyManaPool)
{
    // With Alchemy the sum is split without loss: 1000 becomes 300 and 700, or 900 and 100 before
    // turn 150. In the capped row, 90% of 40,000 would be 36,000, more than int16_t holds, so gold
    // stops at 30,000 and mana gets the rest. Without Alchemy 400 gold gives up 200 and mana gains
    // 100. While spell 214 is cast the old mana is replaced, not added to: 77 becomes 100 / 2 =
    // 50, and in the last row the 5 vanishes, leaving 1000 to split.
    const Reserves_Case cases[] = {
        {"Alchemy from turn 150: 70% mana", true, 200, 0, 1000, 0, 300, 700},
        {"Alchemy before turn 150: 90% gold", true, 149, 0, 1000, 0, 900, 100},
        {"Alchemy keeps both under the cap", true, 100, 0, 30000, 10000, 30000, 10000},
        {"no Alchemy, empty mana pool: a quarter is lost", false, 100, 0, 400, 0, 200, 100},
        {"Spell of Return without Alchemy: mana becomes half the gold", false, 100, 214, 100, 77, 0, 50},
        {"Spell of Return with Alchemy: all the gold, then split", true, 200, 214, 1000, 5, 300, 700},
    };
    for (const Reserves_Case &c : cases) {
        SCOPED_TRACE(c.name);
        Player_Record &wizard = _players[1];
        wizard.retorts[rtr_Alchemy] = c.alchemy ? 1 : 0;
        _turn = c.turn;
        wizard.casting_spell_idx = c.casting;
        wizard.gold_reserve = c.gold;
        wizard.mana_reserve = c.mana;
        AI_Update_Gold_And_Mana_Reserves(1);
        EXPECT_EQ(wizard.gold_reserve, c.expect_gold);
        EXPECT_EQ(wizard.mana_reserve, c.expect_mana);
    }
}

TEST_F(AiEconomy, OneInTenTurnsTheReservesAreRebalanced)
{
    Player_Record &wizard = _players[1];
    _turn = 150;
    int moved = 0;
    for (uint32_t seed = 1; seed <= 100; seed++) {
        // Both reserves are restored each round, so gold still at 1000 means that no exchange took
        // place.
        wizard.gold_reserve = 1000;
        wizard.mana_reserve = 10;
        AI_Update_Gold_And_Mana_Reserves(1);
        if (wizard.gold_reserve == 1000) {
            EXPECT_EQ(wizard.mana_reserve, 10);
        } else {
            moved++;
            EXPECT_EQ(wizard.gold_reserve, 500);
            // The exchange takes 500 gold and credits half of it: 10 + 500 / 2 = 260.
            EXPECT_EQ(wizard.mana_reserve, 260);
        }
    }
    // One chance in ten over 100 rounds gives about 10 exchanges; the bounds leave room for the
    // luck of the stream.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 30);
}

struct Tax_Case {
    int16_t gold_income;
    int16_t tax_before;
    int16_t expect_tax;
};

TEST_F(AiEconomy, TaxFollowsTheGoldIncomeAndNeverEndsAboveFour)
{
    // Turn 100: income below 150 raises the rate, above 200 lowers it.
    const Tax_Case cases[] = {{100, 2, 3}, {300, 3, 2}, {300, 1, 1}, {170, 2, 2},
                              {100, 5, 4}, {100, 6, 4}, {300, 6, 4}};
    int16_t first = Rules_City(1, 10, 10, 0, {.race = rt_Orc, .population = 4});
    int16_t second = Rules_City(1, 20, 10, 0, {.race = rt_Orc, .population = 4});
    // Food equal to the population leaves no deficit, so the farmer step stays out of the tax
    // rows.
    _CITIES[first].food_units = 4;
    _CITIES[second].food_units = 4;
    for (const Tax_Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "income " << c.gold_income << ", rate " << c.tax_before);
        // The income is spread over two cities because the cast to uint8_t keeps at most 255: 300
        // is stored as 150 and 150.
        _CITIES[first].gold_units = (uint8_t)(c.gold_income / 2);
        _CITIES[second].gold_units = (uint8_t)(c.gold_income - c.gold_income / 2);
        _players[1].tax_rate = c.tax_before;
        AI_Update_Gold_Income_And_Food_Income(1);
        EXPECT_EQ(_players[1].tax_rate, c.expect_tax);
    }
}

TEST_F(AiEconomy, FoodDeficitAddsFarmersToTheWizardsOwnCities)
{
    int16_t hungry = Rules_City(1, 10, 10, 0, {.race = rt_Orc, .population = 6});
    int16_t rival = Rules_City(2, 20, 10, 0, {.race = rt_Orc, .population = 6});
    // Both inhabitants already farm, so this city cannot take a farmer whatever the wizard lacks.
    int16_t full = Rules_City(1, 30, 10, 0, {.race = rt_Orc, .population = 2, .farmers = 2});
    _CITIES[full].food_units = 2;
    AI_Update_Gold_Income_And_Food_Income(1);
    EXPECT_EQ(_CITIES[hungry].farmer_count, 3) << "a deficit of 6 takes three farmers";
    EXPECT_EQ(_CITIES[rival].farmer_count, 0);
    EXPECT_EQ(_CITIES[full].farmer_count, 2);
}

TEST_F(AiEconomy, FoodDeficitWithoutCitiesDrawsNothing)
{
    _cities = 0;
    // Units without a city eat food that nothing supplies, giving a deficit with nowhere to put
    // farmers.
    Build_Unit(1, 40, 10, 10, 0, RULES_UNIT);
    Build_Unit(1, 40, 10, 10, 0, RULES_UNIT);
    int16_t gold = 0, food = 0, mana = 0;
    Player_Resource_Income_Total(1, &gold, &food, &mana);
    ASSERT_LT(food, 0);
    _players[1].tax_rate = 2;
    uint64_t draws = g_random_call_count;
    AI_Update_Gold_Income_And_Food_Income(1);
    // Counting calls reveals even a draw whose result is thrown away; an extra one would shift
    // every later random decision.
    EXPECT_EQ(g_random_call_count, draws);
}

TEST_F(AiEconomy, NeutralFarmersFeedPopulationAndGarrisonHalflingsAndHealersByThirds)
{
    struct Farmers_Case {
        int race;
        bool healers;
        int units;
        int population;
    };
    const Farmers_Case cases[] = {
        {rt_Orc, false, 0, 6}, {rt_Orc, false, 5, 6}, {rt_Halfling, false, 5, 6},
        {rt_Orc, true, 5, 6},  {rt_Orc, false, 9, 3},
    };
    for (const Farmers_Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.race << " healers " << c.healers << " units " << c.units);
        _cities = 0;
        _units = 0;
        int16_t city = Rules_City(NEUTRAL_PLAYER_IDX, 10, 10, 0, {.race = c.race, .population = c.population});
        if (c.healers) _CITIES[city].bldg_status[bt_Healers_Grove] = 1;
        // A wizard's city with one farmer shows that the neutral pass leaves other owners' cities
        // alone.
        int16_t wizard_city = Rules_City(1, 30, 10, 0, {.race = c.race, .population = c.population, .farmers = 1});
        for (int u = 0; u < c.units; u++) Build_Unit(NEUTRAL_PLAYER_IDX, 40, 10, 10, 0, RULES_UNIT);
        int need = City_Minimum_Farmers(city) + c.units;
        int third = c.race == rt_Halfling || c.healers;
        // Both divisions round up. A need of 11 takes 12 / 2 = 6 farmers at two food each, or 13 /
        // 3 = 4 at three.
        int expect = third ? (need + 2) / 3 : (need + 1) / 2;
        // Nine units and 3 inhabitants call for at least (9 + 1) / 2 = 5 farmers, so the
        // population is the limit.
        if (expect > c.population) expect = c.population;
        NPC_Farmers();
        EXPECT_EQ(_CITIES[city].farmer_count, expect);
        EXPECT_EQ(_CITIES[wizard_city].farmer_count, 1);
    }
}
