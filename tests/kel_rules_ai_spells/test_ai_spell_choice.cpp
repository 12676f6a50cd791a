// A computer wizard's choice of spell group, the group selectors and the start of its cast.
#include "../kel_ai_economy_rules/AI_Fixture.h"
#include "ai/AI_Spell_Choice.h"
#include "ai/AI_Spell_Selectors.h"
#include "turn/Rules_Services.h"

namespace {

// The tests feed known spells, mana, turn and diplomacy to the weighing or the selectors, then
// read the weights array, the priority table AI_OVL_SplPriorities or the player's casting fields.
// SetUp clears whatever would shift a weight from outside the test: owned nodes, held global
// enchantments, a cast in progress.
class AiSpellChoice : public AI_Test {
protected:
    int32_t weights[AI_CASTING_GROUPS] = {};

    void SetUp() override
    {
        AI_Test::SetUp();
        // Plane 9 is used by nothing else here, so a node counts only once a test moves it to
        // plane 0 and gives it an owner.
        for (int n = 0; n < NUM_NODES; n++) {
            _NODES[n].owner_idx = -1;
            _NODES[n].wp = 9;
        }
        for (int p = 0; p < NUM_PLAYERS; p++) {
            memset(_players[p].Globals, 0, sizeof(_players[p].Globals));
            _players[p].casting_spell_idx = 0;
            // Zero is a valid wizard, so a -1 read later must have been written by the weighing.
            _players[p].Target_Wizard = 0;
        }
        AI_NodeOpportunity = 0;
        // The chosen spell starts through the overland casting, a rule above the computer players.
        Rules_Install_Services();
    }
    // The spell info is recomputed before the weights are read, so changes a test has made since
    // the last call are taken into account.
    void Weigh(int16_t player = 1)
    {
        AI_Compute_Spells_Info(player);
        AI_Spell_Group_Weights(player, weights);
    }
    // The wizard's fortress city is also its summoning point.
    void Summon_At_Fortress(int16_t player)
    {
        Rules_City(player, 12, 12, 0, {.race = rt_Orc, .population = 4});
        _FORTRESSES[player] = {12, 12, 0, 1};
        _players[player].summon_wx = 12;
        _players[player].summon_wy = 12;
        _players[player].summon_wp = 0;
    }
};

}  // namespace

TEST_F(AiSpellChoice, SummoningWeightGrowsWithConjurerAndFivefoldAwayFromTheFortress)
{
    Weigh();
    EXPECT_EQ(weights[asg_Summon], 160 * 5) << "no heroes: 100 + 60; no fortress city: x5";
    _players[1].retorts[rtr_Conjurer] = 1;
    Weigh();
    EXPECT_EQ(weights[asg_Summon], 240 * 5);
    Summon_At_Fortress(1);
    Weigh();
    EXPECT_EQ(weights[asg_Summon], 240);
    EXPECT_EQ(Player_Summon_City_Is_Fortress_City(1), 1);

    // Clearing the record moves the node from plane 9 to plane 0, where the summoning point lies.
    // It adds 30 to the base before Conjurer's half: (160 + 30) x 3 / 2 = 285, where 240 + 30
    // would give 270.
    _NODES[3] = {};
    _NODES[3].owner_idx = 2;
    Weigh();
    EXPECT_EQ(AI_NodeOpportunity, 1);
    EXPECT_EQ(weights[asg_Summon], 190 * 3 / 2) << "a rival's node on the summoning plane";
}

TEST_F(AiSpellChoice, NoHostileOpponentMeansTargetMinusOneAndNoAttack)
{
    // With the spell known and 1000 mana in reserve, the attack weight of 0 below cannot come from
    // lacking either.
    Set_Spell(25, 9, 100);
    Know(1, {25});
    _players[1].mana_reserve = 1000;
    Weigh();
    EXPECT_EQ(_players[1].Target_Wizard, -1);
    EXPECT_EQ(weights[asg_Attack], 0);

    _cp_hostile_opponents[0] = 0;
    _cp_hostile_opponent_count = 1;
    // The relation of -20 raises 100 to 120, difficulty 1 doubles it to 240, the war mod of 40
    // makes 280, and a quarter of that is 70.
    _players[1].Dipl_Relation[0] = -20;
    _players[1].Personality = pt_Maniacal;
    _difficulty = 1;
    Weigh();
    EXPECT_EQ(_players[1].Target_Wizard, 0);
    EXPECT_EQ(weights[asg_Attack], (120 * 2 + 40) / 4) << "(100 + 20) x (difficulty + 1), plus the war mod, / 4";
}

TEST_F(AiSpellChoice, GlobalAndSuppressionNeedTwoHundredMana)
{
    Set_Spell(38, 0, 500);
    Set_Spell(79, 0, 500);
    Know(1, {38, 79});
    _players[1].mana_reserve = 200;
    Weigh();
    EXPECT_EQ(weights[asg_Global], 100);
    EXPECT_EQ(weights[asg_Suppression], 100);
    // A Globals slot holds the owner's index plus one, so 2 means wizard 1 and 0 means a free
    // slot. Mana is still 200 here, which leaves the held slot as the only cause of the drop.
    _players[1].Globals[9] = 2;
    Weigh();
    EXPECT_EQ(weights[asg_Global], 0) << "slot 9 held";
    // Slot 9 is still held and keeps the global weight at 0 by itself, so only the suppression
    // weight can show the mana limit.
    _players[1].mana_reserve = 199;
    Weigh();
    EXPECT_EQ(weights[asg_Suppression], 0);
    EXPECT_EQ(weights[asg_None], 1);
}

TEST_F(AiSpellChoice, UnitAndCityEnchantmentWeightsByTurnAndContact)
{
    struct Case {
        int16_t turn;
        std::initializer_list<int> codes;
        int32_t unit, city;
    };
    // The rows sit on both sides of the turn limits: code 6 gives nothing on turn 49 and 100 on
    // turn 50, and code 7 gives 25 on turn 20 but 114 on turn 21.
    const Case cases[] = {
        {49, {6}, 0, 0},  {50, {6}, 100, 0},     {200, {6}, 200, 0}, {21, {7}, 114, 0},
        {20, {7}, 25, 0}, {100, {6, 7}, 175, 0}, {100, {8}, 0, 5},   {100, {8, 37}, 0, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn);
        // Spells known from the row before would add their groups to this one, so they are
        // forgotten first.
        for (int s = 1; s <= 40; s++) Player_Set_Spell_Status(1, s, SS_NOT_OBTAINABLE);
        int spell = 1;
        for (int code : c.codes) {
            Set_Spell(spell, (uint8_t)code, 10);
            // Know takes the current number and then advances it, so codes {6, 7} become spells 1
            // and 2.
            Know(1, {spell++});
        }
        _turn = c.turn;
        Weigh();
        EXPECT_EQ(weights[asg_Unit_Enchantment], c.unit);
        EXPECT_EQ(weights[asg_City_Enchantment], c.city);
    }
    // The spells and turn of the last row still apply, so contact is tested against its city
    // weight of 150.
    _players[0].Dipl_Contacted[1] = 1;
    Weigh();
    EXPECT_EQ(weights[asg_City_Enchantment], 150);
}

TEST_F(AiSpellChoice, AnUnaffordableSpellIsDroppedAndFixedGroupsNeedNoTarget)
{
    Set_Spell(213, 0, 30000);
    Know(1, {213});
    _players[1].mana_reserve = 5999;
    // The group is drawn at random, so one call proves nothing; a hundred must all leave the spell
    // unchosen.
    for (int k = 0; k < 100; k++) {
        AI_Spell_Select(1);
        EXPECT_EQ(_players[1].casting_spell_idx, 0) << "599 mana / 10 is below 30,000 / 50";
    }
    // 6000 / 10 = 600 just reaches 30,000 / 50 = 600; with 5999 the integer division gave 599.
    _players[1].mana_reserve = 6000;
    int mastery = 0;
    for (int k = 0; k < 100 && mastery == 0; k++) {
        AI_Spell_Select(1);
        if (_players[1].casting_spell_idx == 213) mastery++;
    }
    EXPECT_EQ(mastery, 1);
    EXPECT_GE(_players[1].casting_cost_original, 30000);
    EXPECT_GE(_players[1].casting_cost_original, _players[1].casting_cost_remaining);

    Set_Spell(203, 0, 100);
    Know(1, {203});
    Rules_City(1, 5, 5, 0, {.race = rt_Orc, .population = 3});
    // A countdown of -1 lets the group weigh 100, while 0 switches it off with the same city and
    // spell.
    AI_Set_Reevaluate_Summoning_Circle_Countdown(1, -1);
    Weigh();
    EXPECT_EQ(weights[asg_Summoning_Circle], 100);
    AI_Set_Reevaluate_Summoning_Circle_Countdown(1, 0);
    Weigh();
    EXPECT_EQ(weights[asg_Summoning_Circle], 0);
}

TEST_F(AiSpellChoice, SummonSelectorSquaresBeforeSuppressionAndSaturates)
{
    // 2000 / 10 = 200, and 200 x 200 = 40,000 does not fit a signed 16-bit priority, so it is held
    // at 32767.
    Set_Spell(6, 10, 2000);  // 200 squared saturates
    Set_Spell(9, 10, 150);   // 15 squared
    Set_Spell(65, 10, 150);  // entry 11 keeps cost / 10
    Know(1, {6, 9, 65});
    AI_Select_Spell_Group_Summon(1);
    EXPECT_EQ(AI_OVL_SplPriorities[1], 32767);
    EXPECT_EQ(AI_OVL_SplPriorities[2], 225);
    EXPECT_EQ(AI_OVL_SplPriorities[11], 15);

    // The enchantment belongs to wizard 2, yet it lowers wizard 1's priorities. The order of steps
    // shows in entry 2: 225 x 2 / 3 = 150, whereas reducing 15 to 10 first would give 100.
    _players[2].Globals[ge_Evil_Omens] = 3;
    AI_Select_Spell_Group_Summon(1);
    EXPECT_EQ(AI_OVL_SplPriorities[1], 32767 * 2 / 3);
    EXPECT_EQ(AI_OVL_SplPriorities[2], 150) << "squared first, then two thirds";
}

TEST_F(AiSpellChoice, SummonSelectorNodeSpellsAndOneHeroSpell)
{
    Know(1, {129, 201, 142, 212, 208});
    // Set by hand because the selector is called directly, without the weighing that would
    // otherwise set it.
    AI_NodeOpportunity = 1;
    AI_Select_Spell_Group_Summon(1);
    EXPECT_EQ(AI_OVL_SplPriorities[36], 200);
    EXPECT_EQ(AI_OVL_SplPriorities[37], 0) << "201 is never weighed beside 129";
    EXPECT_EQ(AI_OVL_SplPriorities[40], 0);
    EXPECT_EQ(AI_OVL_SplPriorities[41], 400) << "no unit of type 39: the champion";
    EXPECT_EQ(AI_OVL_SplPriorities[42], 0);

    // One unit of type 39 moves the hero choice from entry 41 to entry 40; only one of the hero
    // entries is above zero at a time.
    Build_Unit(1, 39, 3, 3, 0, RULES_UNIT);
    AI_Select_Spell_Group_Summon(1);
    EXPECT_EQ(AI_OVL_SplPriorities[40], 500);
    EXPECT_EQ(AI_OVL_SplPriorities[41], 0);

    Player_Set_Spell_Status(1, 129, SS_NOT_OBTAINABLE);
    AI_Select_Spell_Group_Summon(1);
    EXPECT_EQ(AI_OVL_SplPriorities[37], 100);

    for (int k = 0; k < NUM_HERO_SLOTS; k++) _players[1].Heroes[k].unit_idx = Build_Unit(1, 1, 3, 3, 0, RULES_UNIT);
    AI_Select_Spell_Group_Summon(1);
    EXPECT_EQ(AI_OVL_SplPriorities[40] + AI_OVL_SplPriorities[41] + AI_OVL_SplPriorities[42], 0) << "six heroes";
}

TEST_F(AiSpellChoice, AttackSelectorWithoutAKnownCity)
{
    Set_Spell(25, 9, 100);
    Set_Spell(26, 9, 100);
    Set_Spell(85, 9, 100);
    Know(1, {25, 26, 85});
    AI_Select_Spell_Group_Attack(1);
    EXPECT_EQ(AI_OVL_SplPriorities[1], 10);
    EXPECT_EQ(AI_OVL_SplPriorities[2], 0);
    EXPECT_EQ(AI_OVL_SplPriorities[6], 0);
    int16_t city = Rules_City(2, 5, 5, 0, {.race = rt_Orc, .population = 3});
    // Bit 1 of contacts stands for player 1; without it the rival city would stay unknown to the
    // chooser.
    _CITIES[city].contacts = 1 << 1;
    AI_Select_Spell_Group_Attack(1);
    EXPECT_EQ(AI_OVL_SplPriorities[2], 10);
    EXPECT_EQ(AI_OVL_SplPriorities[6], 20);
}

TEST_F(AiSpellChoice, SelectorsOfOneSpellPreferTheCheaperAndUnknownGroupsGiveNothing)
{
    EXPECT_EQ(AI_Select_Spell_Group_Disenchant(1), 0);
    EXPECT_EQ(AI_Select_Spell_Group_Global(1), 0);
    // Both spells of each pair are known, so the selector has to choose. Its answer is the
    // returned spell number, with 0 for none.
    Know(1, {52, 204, 61, 210});
    EXPECT_EQ(AI_Select_Spell_Group_Disenchant(1), 52);
    EXPECT_EQ(AI_Select_Spell_Group_Disjunction(1), 61);
}

TEST_F(AiSpellChoice, SuppressionTestsReadEveryWizard)
{
    EXPECT_EQ(SPL_IsDthSuppressed() + SPL_IsChsSuppressed() + SPL_IsLifeSupressed(), 0);
    _players[2].Globals[ge_Life_Force] = 3;
    EXPECT_EQ(SPL_IsDthSuppressed(), 1);
    EXPECT_EQ(SPL_IsChsSuppressed(), 0);
    _players[0].Globals[ge_Natures_Wrath] = 1;
    EXPECT_EQ(SPL_IsChsSuppressed(), 1);
    // Evil Omens held by wizard 2 does count in the summoning test; here the holder's index lies
    // beyond the three players, so the slot is ignored.
    _players[4].Globals[ge_Evil_Omens] = 5;
    EXPECT_EQ(CRP_SPL_IsNatSuppressed(), 0) << "wizard 4 is not in a game of three";
}
