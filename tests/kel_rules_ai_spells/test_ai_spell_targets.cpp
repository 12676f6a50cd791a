// Targets of a computer wizard's completed spells, the error for a spell without a picker, and the
// per-turn check of its overland enchantments.
#include "../kel_ai_economy_rules/AI_Fixture.h"
#include "Log_Capture.h"
#include "Release.h"
#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Unit_Wizard_Targets.h"

namespace {

// A picker returns 1 and writes its target through the pointers, or returns 0 when nothing suits.
// The tests write city values, garrison strengths and stacks straight into the _ai_all_ arrays
// that the pickers read, so no evaluation of the world has to run first.
class AiSpellTargets : public AI_Test {
protected:
    void SetUp() override
    {
        AI_Test::SetUp();
        // With the flag set, a spell without a picker is logged and the call returns; with it
        // clear, the program would end. The flag is global, so TearDown puts it back.
        release_flag = 1;
        for (int n = 0; n < NUM_NODES; n++) {
            _NODES[n] = {};
            // A zeroed record would name player 0 as owner, so the owner is set to -1 after the
            // clearing.
            _NODES[n].owner_idx = -1;
            _NODES[n].wp = 9;
        }
        for (int p = 0; p < NUM_PLAYERS; p++) {
            memset(_players[p].Globals, 0, sizeof(_players[p].Globals));
            _players[p].casting_spell_idx = 0;
        }
        Set_Spell(200, 0, 10);
        snprintf(spells[200].name, sizeof(spells[200].name), "Gorgon Rain");
    }
    void TearDown() override
    {
        release_flag = 0;
        AI_Test::TearDown();
    }
    // The value array is indexed by city number, so the value can be stored only after the city
    // exists. The owner may be a rival despite the name.
    int16_t Own_City(int wx, int16_t value, int owner = 1)
    {
        int16_t c = Rules_City(owner, wx, 10, 0, {.race = rt_Orc, .population = 4});
        _ai_all_own_city_values[c] = value;
        return c;
    }
};

}  // namespace

TEST_F(AiSpellTargets, BestCityRuleTakesTheFirstOfTheGreatestAndNeverAValueOfZero)
{
    using Picker = int16_t (*)(int16_t, int16_t *);
    const Picker pickers[] = {AITP_Gaias_Blessing, AITP_Earth_Gate,       AITP_Wall_Of_Fire,    AITP_Heavenly_Light,
                              AITP_Prosperity,     AITP_Altar_Of_Battle,  AITP_Stream_Of_Life,  AITP_Inspirations,
                              AITP_Astral_Gate,    AITP_Wall_Of_Darkness, AITP_Cloud_Of_Shadow, AITP_Wall_Of_Stone};
    // Both cities are valid but worth 0, and a picker needs a value above 0 to name one.
    Own_City(10, 0);
    Own_City(20, 0);
    for (Picker pick : pickers) {
        int16_t city = -1;
        EXPECT_EQ(pick(1, &city), 0);
    }
    _ai_all_own_city_values[0] = 5;
    _ai_all_own_city_values[1] = 5;
    // The rival's 9 beats the 5 of both own cities, so a picker that ignored ownership would
    // return city 2.
    int16_t rival = Own_City(30, 9, 2);
    (void)rival;
    for (Picker pick : pickers) {
        int16_t city = -1;
        EXPECT_EQ(pick(1, &city), 1);
        EXPECT_EQ(city, 0) << "the first of equals; the rival's city is not the caster's";
    }
    // Cities 0 and 1 are equal at 5 and the first would win, so the enchantment on city 0 is what
    // turns the choice to city 1.
    _CITIES[0].enchantments[ce_Prosperity] = 2;
    int16_t city = -1;
    EXPECT_EQ(AITP_City_Enchantment(5, &city, 145, 1), 1);
    EXPECT_EQ(city, 1) << "Prosperity skips the city that has it";
}

TEST_F(AiSpellTargets, FortressSpellsNeedAFortressCity)
{
    // The fortress stands at 40, 20 with no city there yet. The city at 10, 10 does not replace
    // it, so both spells fail.
    _FORTRESSES[1] = {40, 20, 0, 1};
    int16_t a = Own_City(10, 5);
    int16_t city = -1;
    EXPECT_EQ(AITP_Move_Fortress(1, &city), 0);
    EXPECT_EQ(AITP_Flying_Fortress(1, &city), 0);

    int16_t fortress = Rules_City(1, 40, 20, 0, {.race = rt_Orc, .population = 6});
    // The garrison must be strictly stronger than the one in the fortress city: 30 against 30 is
    // refused, 31 is accepted.
    _ai_all_own_garrison_strengths[fortress] = 30;
    _ai_all_own_garrison_strengths[a] = 30;
    EXPECT_EQ(AITP_Move_Fortress(1, &city), 0) << "not stronger than the fortress city";
    _ai_all_own_garrison_strengths[a] = 31;
    EXPECT_EQ(AITP_Move_Fortress(1, &city), 1);
    EXPECT_EQ(city, a);
    EXPECT_EQ(AITP_Flying_Fortress(1, &city), 1);
    EXPECT_EQ(city, fortress);
    _CITIES[fortress].enchantments[ce_Flying_Fortress] = 2;
    EXPECT_EQ(AITP_Flying_Fortress(1, &city), 0);
}

TEST_F(AiSpellTargets, ConsecrationDrawsOnlyWhenTheHumanIsNeitherDeathNorChaos)
{
    Own_City(10, 5);
    int16_t city = -1;
    _players[0].Prim_Realm = 4;
    // Counting calls to the random generator shows whether the picker rolled at all, which its
    // result alone cannot tell.
    uint64_t draws = g_random_call_count;
    EXPECT_EQ(AITP_Consecration(1, &city), 1);
    EXPECT_EQ(g_random_call_count, draws);
    _players[0].Prim_Realm = 0;
    // Neither realm is now Chaos (2) or Death (4), so each call must roll exactly once.
    _players[0].Sec_Realm = 3;
    int taken = 0;
    for (int k = 0; k < 100; k++) {
        draws = g_random_call_count;
        taken += AITP_Consecration(1, &city);
        EXPECT_EQ(g_random_call_count, draws + 1);
    }
    // The bounds are loose because the outcome is random: between 1 and 29 successes in 100 calls.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 30);
}

TEST_F(AiSpellTargets, CursesSkipNeutralConsecratedWardedAndUnknownCities)
{
    // An enchantment of -1 stands for none, and known sets the caster's contact bit. The first row
    // is a valid target; most of the others change one condition, so a refusal points to its
    // cause.
    struct Case {
        const char *name;
        int owner;
        int enchantment;
        bool known;
        int16_t spell;
        bool target;
    };
    const Case cases[] = {
        {"a known rival city", 2, -1, true, 26, true},
        {"neutral", NEUTRAL_PLAYER_IDX, -1, true, 26, false},
        {"consecrated", 2, ce_Consecration, true, 26, false},
        {"unknown", 2, -1, false, 26, false},
        {"Chaos Ward stops class 0", 2, ce_Chaos_Ward, true, 110, false},
        {"Chaos Ward lets class 1 pass", 2, ce_Chaos_Ward, true, 189, true},
        {"Death Ward stops class 1", 2, ce_Death_Ward, true, 189, false},
        {"the curse already there", 2, ce_Famine, true, 189, false},
        {"Evil Presence needs Death books", 2, -1, true, 183, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the count drops the city of the row before, leaving the new one as the only
        // candidate.
        _cities = 0;
        int16_t city = Rules_City(c.owner, 10, 10, 0, {.race = rt_Orc, .population = 4});
        _ai_all_enemy_city_values[city] = 50;
        if (c.enchantment >= 0) _CITIES[city].enchantments[c.enchantment] = 3;
        _CITIES[city].contacts = c.known ? (1 << 1) : 0;
        int16_t found = -1;
        EXPECT_EQ(AITP_City_Enchantment(6, &found, c.spell, 1), c.target ? 1 : 0);
    }
    // The last row's city is still there, known and free of enchantments. One Death book for its
    // owner is all that changes, and spell 183 now finds it.
    _players[2].spellranks[4] = 1;
    int16_t found = -1;
    EXPECT_EQ(AITP_City_Enchantment(6, &found, 183, 1), 1);
}

TEST_F(AiSpellTargets, FloatingIslandSquareClassesAndTheDrawLimit)
{
    struct Case {
        int16_t tile;
        int16_t legal;
    };
    // Most entries sit on the edges of the legal ranges: 161 passes and 162 fails, 200 fails and
    // 201 passes, 467 passes and 468 fails.
    const Case cases[] = {{0, 1},   {1, 0},   {18, 0},  {161, 1}, {162, 0}, {200, 0}, {201, 1}, {232, 1},
                          {233, 0}, {452, 1}, {467, 1}, {468, 0}, {473, 1}, {601, 1}, {602, 0}, {762 + 100, 1}};
    for (const Case &c : cases) {
        Set_Square(5, 5, 0, c.tile);
        EXPECT_EQ(Square_Is_Legal_For_Floating_Island(5, 5, 0), c.legal) << c.tile;
    }
    // The map is 60 squares wide and 40 high, so these lie just outside it. Column 60 is refused,
    // not wrapped round to column 0.
    EXPECT_EQ(Square_Is_Legal_For_Floating_Island(-1, 5, 0), 0);
    EXPECT_EQ(Square_Is_Legal_For_Floating_Island(60, 5, 0), 0);
    EXPECT_EQ(Square_Is_Legal_For_Floating_Island(5, 40, 0), 0);

    int16_t x = 0, y = 0, p = 0;
    EXPECT_EQ(AITP_Floating_Island(1, &x, &y, &p), 0) << "no cities: no draw";
    // A rival's city is enough to start the draws but can never serve, so the picker uses up its
    // limit of 200 and gives up.
    Own_City(10, 1, 2);
    uint64_t draws = g_random_call_count;
    EXPECT_EQ(AITP_Floating_Island(1, &x, &y, &p), 0);
    EXPECT_EQ(g_random_call_count, draws + 200);

    Own_City(20, 1);
    // The city at 20, 10 needs a legal square beside it; the one to its east is made water here.
    Set_Square(21, 10, 0, tt_Ocean_Edge);
    EXPECT_EQ(AITP_Floating_Island(1, &x, &y, &p), 1);
    EXPECT_EQ(x, 21) << "east of the city first";
    EXPECT_EQ(y, 10);
}

TEST_F(AiSpellTargets, AttackTerrainKeepsOffColumnZeroAndRowZero)
{
    int16_t city = Rules_City(2, 1, 1, 0, {.race = rt_Orc, .population = 4});
    _CITIES[city].contacts = 1 << 1;
    _ai_all_enemy_city_values[city] = 10;
    int found = 0;
    // The squares are drawn at random, so either outcome is allowed in a round, but at least one
    // of the fifty must succeed.
    for (int k = 0; k < 50; k++) {
        // Starting from -1 makes the lower bounds fail if the picker reports success without
        // writing a square.
        int16_t x = -1, y = -1, p = -1;
        uint64_t draws = g_random_call_count;
        if (AITP_Attack_Terrain(1, &x, &y, &p, 85) == 1) {
            found++;
            EXPECT_GE(x, 1);
            EXPECT_GE(y, 1);
            EXPECT_LE(x, 3);
            EXPECT_LE(y, 3);
        } else {
            // A failed call uses all 25 tries, and 25 x 2 draws make 50.
            EXPECT_EQ(g_random_call_count, draws + 50) << "two draws per try";
        }
    }
    EXPECT_GT(found, 0);
    // Only the owner changes; a neutral city is no target although it is still known and still has
    // its value.
    _CITIES[city].owner_idx = NEUTRAL_PLAYER_IDX;
    int16_t x = -1, y = -1, p = -1;
    EXPECT_EQ(AITP_Attack_Terrain(1, &x, &y, &p, 85), 0);
}

TEST_F(AiSpellTargets, WizardSpellsNeedManaBeyondWhatTheVictimInvested)
{
    int16_t victim = -1;
    EXPECT_EQ(AITP_Attack_Wizard(&victim, 58, 1), 0) << "no hostile opponents";
    _cp_hostile_opponents[0] = 2;
    _cp_hostile_opponent_count = 1;
    _players[2].casting_spell_idx = 0;
    _players[1].mana_reserve = 1000;
    EXPECT_EQ(AITP_Attack_Wizard(&victim, 58, 1), 0) << "the victim casts nothing";
    _players[2].casting_spell_idx = 40;
    // The victim has invested 300 - 100 = 200. A reserve of 249 is refused and 250 is enough, so
    // merely matching the investment does not do.
    _players[2].casting_cost_original = 300;
    _players[2].casting_cost_remaining = 100;
    _players[1].mana_reserve = 249;
    EXPECT_EQ(AITP_Attack_Wizard(&victim, 58, 1), 0);
    _players[1].mana_reserve = 250;
    EXPECT_EQ(AITP_Attack_Wizard(&victim, 58, 1), 1);
    EXPECT_EQ(victim, 2);
}

TEST_F(AiSpellTargets, DisjunctionTakesSuppressMagicFirst)
{
    // The higher score of slot 0 makes the first check meaningful: spell 61 must still take slot
    // 5, Suppress Magic, from wizard 2.
    _players[1].Prim_Realm = 3;  // Life: slot 0 scores 200
    _players[0].Globals[0] = 1;
    _players[2].Globals[5] = 3;
    _players[2].Globals[21] = 3;
    int16_t wizard = -1, slot = -1;
    EXPECT_EQ(AITP_Disjunction(&wizard, &slot, 61, 1), 1);
    EXPECT_EQ(wizard, 2);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(AITP_Disjunction(&wizard, &slot, 76, 1), 1);
    EXPECT_EQ(wizard, 0) << "Spell Binding: slot 0 scores 100 beside Suppress Magic's 100; the first wins";
    EXPECT_EQ(slot, 0);
    // Wizard 1 now holds Suppress Magic himself and the other wizards' slots are cleared, so
    // nothing is left to dispel.
    _players[1].Globals[5] = 2;
    memset(_players[0].Globals, 0, sizeof(_players[0].Globals));
    memset(_players[2].Globals, 0, sizeof(_players[2].Globals));
    EXPECT_EQ(AITP_Disjunction(&wizard, &slot, 61, 1), 0) << "the caster's own enchantments do not count";
}

TEST_F(AiSpellTargets, EnchantmentCheckDropsWhatDoesNotSuitAndEverythingWithoutMana)
{
    Player_Record &wizard = _players[1];
    wizard.Prim_Realm = 2;  // Chaos
    wizard.Sec_Realm = 3;   // Life
    // Any mana above zero keeps the second rule out, so the first pass drops enchantments for
    // their realms alone.
    wizard.mana_reserve = 10;
    for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) wizard.Globals[k] = 2;
    AI_Sanity_Check_Overland_Enchantments(1);
    EXPECT_EQ(wizard.Globals[0], 0) << "no Death realm";
    EXPECT_EQ(wizard.Globals[1], 0) << "a Life realm";
    EXPECT_EQ(wizard.Globals[10], 2) << "a Chaos realm keeps it";
    EXPECT_EQ(wizard.Globals[15], 0) << "Tranquility with Chaos";
    EXPECT_EQ(wizard.Globals[16], 2);
    EXPECT_EQ(wizard.Globals[5], 2);
    // Slots 5, 10 and 16 came through the first pass; without mana they go as well.
    wizard.mana_reserve = 0;
    AI_Sanity_Check_Overland_Enchantments(1);
    for (int k = 0; k < NUM_OVERLAND_ENCHANTMENTS; k++) EXPECT_EQ(wizard.Globals[k], 0) << k;
}

TEST_F(AiSpellTargets, UnitEnchantmentSkipsStacksInCitiesShipsSettlersAndEnchantedUnits)
{
    Rules_City(1, 10, 10, 0, {.race = rt_Orc, .population = 4});
    // This stack's 500 is far above the 50 of the next one, but it stands on the city's square and
    // stays passed over after the second is added.
    _ai_all_own_stacks[0] = {10, 10, 0, 0, 500, 0, 1, 0, 0};
    _ai_all_own_stack_count = 1;
    int16_t unit = -1;
    EXPECT_EQ(AITP_Unit_Enchantment(0, &unit, 7, 1), 0) << "the only stack stands in a city";

    _ai_all_own_stacks[1] = {20, 10, 0, 0, 50, 0, 4, 0, 0};
    _ai_all_own_stack_count = 2;
    // Upkeep ranks the units. Types 41 and 42 lead with 9 but are ruled out as a transport and an
    // outpost builder, type 43 with 8 already has Stoneskin, and the plain unit with 3 is left for
    // spell 7.
    _unit_type_table[40].Upkeep = 3;
    _unit_type_table[41].Upkeep = 9;
    _unit_type_table[41].Transport = 2;
    _unit_type_table[42].Upkeep = 9;
    _unit_type_table[42].Abilities = UA_CREATEOUTPOST;
    _unit_type_table[43].Upkeep = 8;
    Build_Unit(1, 41, 20, 10, 0, RULES_UNIT);
    Build_Unit(1, 42, 20, 10, 0, RULES_UNIT);
    int16_t enchanted = Build_Unit(1, 43, 20, 10, 0, RULES_UNIT);
    _UNITS[enchanted].enchantments = UE_STONESKIN;
    int16_t plain = Build_Unit(1, 40, 20, 10, 0, RULES_UNIT);
    EXPECT_EQ(AITP_Unit_Enchantment(0, &unit, 7, 1), 1);
    EXPECT_EQ(unit, plain);
    // Spell 93 has no enchantment bit to find on a unit, so Stoneskin no longer rules out type 43,
    // and its 8 beats 3.
    EXPECT_EQ(AITP_Unit_Enchantment(0, &unit, 93, 1), 1) << "no bit: the enchanted unit counts";
    EXPECT_EQ(unit, enchanted);
    EXPECT_EQ(AITP_Unit_Enchantment(0, &unit, 51, 1), 0);
}

TEST_F(AiSpellTargets, ASpellWithoutAPickerIsLoggedWithTheReleaseFlagAndEndsTheProgramWithout)
{
    int16_t x = 0, y = 0, p = 0;
    {
        Log_Capture log;
        // The caller gets 0, the same answer as for a spell that found no target; only the log
        // tells the two apart.
        EXPECT_EQ(Get_Map_Square_Target_For_Spell(0, &x, &y, &p, 200, 1), 0);
        std::string text = log.Finish();
        EXPECT_NE(text.find("Gorgon Rain could not be found for CP."), std::string::npos) << text;
        EXPECT_NE(text.find("ERROR"), std::string::npos) << text;
    }
    release_flag = 0;
    // The death test runs the call in a child process, so the exit with code 1 does not end the
    // test program. The message is matched against the child's error output.
    EXPECT_EXIT(Get_Map_Square_Target_For_Spell(0, &x, &y, &p, 200, 1), testing::ExitedWithCode(1),
                "Gorgon Rain could not be found for CP.");
}
