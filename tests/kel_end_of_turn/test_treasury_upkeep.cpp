// Income booking and upkeep enforcement: what a human who cannot pay loses first.
#include "End_Of_Turn_Fixture.h"
#include "player/Report_Queues.h"
#include "turn/Treasury_Upkeep.h"
#include "world/City_Economy.h"

namespace {

constexpr uint8_t PLAIN_A = 40;
constexpr uint8_t PLAIN_B = 41;
constexpr uint8_t SHIP = 44;
constexpr uint8_t HERO = 3;
constexpr uint8_t SUMMONED = 180;

// Gives the upkeep tests unit types whose category is fixed by hand, so that it is clear why a
// unit is spared: plain types have neither abilities nor transport, the ship carries units, and
// the summoned type is marked fantastic.
class EndOfTurn_Treasury : public End_Of_Turn_Test {
protected:
    void SetUp() override
    {
        End_Of_Turn_Test::SetUp();
        // The lost-enchantment reports are globals that outlive a test, and later assertions
        // compare exact counts, so they start from zero here.
        MSG_UEsLost_Count = 0;
        MSG_CEsLost_Count = 0;
        MSG_GEs_Lost = 0;
        // Clears whatever the type table held for these entries. It must run before the ship's
        // transport is set below, since SHIP is in the list too.
        for (uint8_t type : {PLAIN_A, PLAIN_B, SHIP}) {
            _unit_type_table[type].Abilities = 0;
            _unit_type_table[type].Transport = 0;
        }
        _unit_type_table[SHIP].Transport = 3;
        _unit_type_table[SUMMONED].Abilities = UA_FANTASTIC;
    }
    // A disbanded unit keeps its slot and gets a negative owner, so an index taken at build time
    // can still be asked about after the upkeep ran.
    static bool Alive(int16_t unit_idx) { return _UNITS[unit_idx].owner_idx >= 0; }
};

TEST_F(EndOfTurn_Treasury, IncomeFromCitiesSoldFoodAndNobleHeroes)
{
    int16_t city = Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 4, .size = 1});
    _CITIES[city].gold_units = 10;
    _CITIES[city].building_maintenance = 3;
    _CITIES[city].food_units = 9;  // surplus 5, halved to 2
    int16_t hungry = Build_City(0, 8, 8, 0, {.name = "Town%d", .population = 6, .size = 2});
    _CITIES[hungry].food_units = 2;  // a deficit counts as 0
    Build_Hero(0, HERO, 0, 10, 10, 0, TURN_UNIT, {.in_service = true, .abilities = hab_Noble});
    for (int k = 0; k < 3; k++) Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);  // three eaters take 1 of the sold food
    _players[0].gold_reserve = 100;
    // Five below the cap of 32000 that the last assertion expects, so the 50 gold of the city
    // below would overshoot it.
    _players[1].gold_reserve = 31995;
    int16_t rich = Build_City(1, 20, 20, 0, {.name = "Town%d", .population = 1, .size = 1});
    _CITIES[rich].gold_units = 50;
    Update_Players_Gold_Reserve();
    // 10 from the noble hero, 7 from the city (10 gold less 3 maintenance) and 1 from sold food (2
    // less the 1 eaten). The hungry city must not pull the sum down.
    EXPECT_EQ(_players[0].gold_reserve, 100 + 10 + 7 + 1);
    EXPECT_EQ(_players[1].gold_reserve, 32000);
}

TEST_F(EndOfTurn_Treasury, GoldShortfallDisbandsPaidPlainUnitsFromTheLast)
{
    // One citizen and 20 food leave a surplus of 19, more than these few units can eat. Without
    // it, units could be lost to hunger and the gold result would be blurred.
    int16_t granary = Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 1, .size = 1});
    _CITIES[granary].food_units = 20;
    _unit_type_table[PLAIN_A].Upkeep = 3;
    _unit_type_table[PLAIN_B].Upkeep = 1;
    _unit_type_table[SHIP].Upkeep = 2;
    int16_t a = Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);
    int16_t b = Build_Unit(0, PLAIN_B, 10, 10, 0, TURN_UNIT);
    int16_t c = Build_Unit(0, PLAIN_B, 10, 10, 0, TURN_UNIT);
    int16_t d = Build_Unit(0, PLAIN_B, 10, 10, 0, TURN_UNIT);
    // Retyped after building so that the last plain unit differs from b and c. The loss reports
    // name types, not indices, and this is what lets them show the order of disbanding.
    _UNITS[d].type = 42;
    _unit_type_table[42].Upkeep = 2;
    _unit_type_table[42].Abilities = 0;
    _unit_type_table[42].Transport = 0;
    int16_t ship = Build_Unit(0, SHIP, 10, 10, 0, TURN_UNIT);
    int16_t hero = Build_Hero(0, HERO, 0, 10, 10, 0, TURN_UNIT, {.in_service = true});
    int16_t creature = Build_Unit(0, SUMMONED, 10, 10, 0, TURN_UNIT);
    _players[0].gold_reserve = 6;  // owes 3 + 1 + 1 + 2 + 2 (ship) = 9 and the hero's
    // Must be read before the upkeep is applied, because disbanding lowers it.
    int16_t owed = Player_Armies_Gold_Upkeep(0);
    // The 9 listed above exceed the reserve by 3. Going back from the end, the creature, hero and
    // ship are passed over, d frees 2 and c frees the last 1, so b and a stay although a alone
    // would have covered the 3.
    Players_Apply_Upkeeps__WIP();
    EXPECT_TRUE(Alive(a)) << "the exact fit stands first and is kept";
    EXPECT_TRUE(Alive(b));
    EXPECT_FALSE(Alive(c));
    EXPECT_FALSE(Alive(d));
    EXPECT_TRUE(Alive(ship)) << "ships are not disbanded for gold";
    EXPECT_TRUE(Alive(hero)) << "heroes are not disbanded";
    EXPECT_TRUE(Alive(creature)) << "summoned creatures are not disbanded for gold";
    // The 3 is what d and c no longer cost. What remains is paid from the reserve, which stops at
    // 0 rather than going negative.
    EXPECT_EQ(_players[0].gold_reserve, 6 - (owed - 3) < 0 ? 0 : 6 - (owed - 3));
    ASSERT_EQ(msg_unit_lost_ctr, 2);
    EXPECT_EQ(msg_unit_lost[0].unit_type, 42);
    EXPECT_EQ(msg_unit_lost[0].reason, ulr_Gold);
    EXPECT_EQ(msg_unit_lost[1].unit_type, PLAIN_B);
}

TEST_F(EndOfTurn_Treasury, ComputerWizardPaysWhatItCanAndKeepsItsUnits)
{
    _unit_type_table[PLAIN_A].Upkeep = 5;
    int16_t unit = Build_Unit(1, PLAIN_A, 10, 10, 0, TURN_UNIT);
    _players[1].gold_reserve = 2;
    // Player 1 owes 5 and has 2: the reserve is emptied, the missing 3 is let go, and no loss is
    // reported.
    Players_Apply_Upkeeps__WIP();
    EXPECT_EQ(_players[1].gold_reserve, 0);
    EXPECT_TRUE(Alive(unit));
    EXPECT_EQ(msg_unit_lost_ctr, 0);
}

TEST_F(EndOfTurn_Treasury, FoodShortfallDisbandsEatersAndReportsTwentyAtMost)
{
    int16_t city = Build_City(0, 5, 5, 0, {.name = "Town%d", .population = 4, .size = 1});
    _CITIES[city].food_units = 6;  // a surplus of 2 for 4 eaters
    // Free of gold upkeep, so that these units can be lost to hunger alone.
    _unit_type_table[PLAIN_A].Upkeep = 0;
    int16_t first = Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);
    int16_t second = Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);
    int16_t last = Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);
    int16_t ship = Build_Unit(0, SHIP, 10, 10, 0, TURN_UNIT);
    // Two eaters too many: the ship stands last but is passed over, then last and second go, and
    // the surplus of 2 feeds first and the ship.
    Players_Apply_Upkeeps__WIP();
    EXPECT_TRUE(Alive(first));
    EXPECT_FALSE(Alive(second));
    EXPECT_FALSE(Alive(last));
    EXPECT_TRUE(Alive(ship)) << "a ship eats but is not disbanded for food";
    ASSERT_EQ(msg_unit_lost_ctr, 2);
    EXPECT_EQ(msg_unit_lost[0].reason, ulr_Food);

    World_Clear();
    // Run again by hand because the second half needs the type entries and counters set up anew on
    // the cleared world.
    SetUp();
    _unit_type_table[PLAIN_A].Upkeep = 0;
    // No city is built this time, so nothing feeds the 21 units and every one must go, one more
    // than the report queue holds.
    for (int k = 0; k < 21; k++) Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);
    Players_Apply_Upkeeps__WIP();
    // The loop counter serves as unit index, which relies on these being the first units built in
    // the cleared world.
    for (int k = 0; k < 21; k++) EXPECT_FALSE(Alive(k)) << k;
    EXPECT_EQ(msg_unit_lost_ctr, 20);
}

TEST_F(EndOfTurn_Treasury, ManaMeasuresEachFreeTheirOwnUpkeep)
{
    // Unit enchantments: a creature's own upkeep stays; only what its enchantments cost is freed.
    _unit_type_table[SUMMONED].Upkeep = 4;
    int16_t creature = Build_Unit(0, SUMMONED, 10, 10, 0, TURN_UNIT);
    _UNITS[creature].enchantments = UE_FLIGHT;
    _unit_type_table[PLAIN_A].Upkeep = 0;
    int16_t plain = Build_Unit(0, PLAIN_A, 10, 10, 0, TURN_UNIT);
    _UNITS[plain].enchantments = UE_FLIGHT;
    int flight = unit_enchantment_upkeep_table[17];
    ASSERT_GT(flight, 0);
    _players[0].mana_reserve = 0;
    // The measure takes the upkeep due and returns what is still due. Two flights are subtracted;
    // the creature's own 4 is not, as it stays in service.
    EXPECT_EQ(Remove_Unit_Enchantments_For_Upkeep(0, 100), 100 - 2 * flight);
    EXPECT_EQ(_UNITS[creature].enchantments, 0u);
    EXPECT_EQ(_UNITS[plain].enchantments, 0u);
    ASSERT_EQ(MSG_UEsLost_Count, 2);
    EXPECT_EQ(MSG_UEsLost_Array[0], SUMMONED);

    // City enchantments: only the ones this wizard cast.
    int16_t city = Build_City(1, 5, 5, 0, {.name = "Town%d", .population = 4, .size = 1});
    int cost = 0;
    // A city enchantment slot stores its caster's player number plus one. The first slot with an
    // upkeep goes to player 0 (value 1), the other costly ones to player 1 (value 2), so player 0
    // may be relieved of a single cost.
    for (int k = 0; k < NUM_CITY_ENCHANTMENTS; k++) {
        if (city_enchantment_upkeep_table[k] > 0 && cost == 0) {
            _CITIES[city].enchantments[k] = 1;
            cost = city_enchantment_upkeep_table[k];
        } else if (city_enchantment_upkeep_table[k] > 0) {
            _CITIES[city].enchantments[k] = 2;
        }
    }
    // Set after the unit measure, which was expected to free the full price. It stays in force for
    // the overland measure below.
    _players[0].retorts[rtr_Channeler] = 1;
    EXPECT_EQ(Remove_City_Enchantments_For_Upkeep(0, 100), 100 - cost / 2) << "Channeler halves what is freed";
    int left = 0;
    for (int k = 0; k < NUM_CITY_ENCHANTMENTS; k++) left += _CITIES[city].enchantments[k] == 1;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(MSG_CEsLost_Count, 1);

    // Overland enchantments go all together, or nothing changes.
    EXPECT_EQ(Remove_Overland_Enchantments_For_Upkeep(0, 100), 100);
    EXPECT_EQ(MSG_GEs_Lost, 0);
    _players[0].Globals[ge_Crusade] = 1;
    _players[0].Globals[ge_Time_Stop] = 1;
    // Taken while both enchantments still stand; after the removal there would be nothing left to
    // measure.
    int16_t overland = Player_Overland_Enchantments_Upkeep(0);
    EXPECT_EQ(Remove_Overland_Enchantments_For_Upkeep(0, 1000), 1000 - overland / 2);
    EXPECT_EQ(_players[0].Globals[ge_Crusade], 0);
    // Two enchantments were set but the value is 1: it marks that the overland enchantments were
    // lost, and does not count them.
    EXPECT_EQ(MSG_GEs_Lost, 1);
}

TEST_F(EndOfTurn_Treasury, SummonsGoFromTheLastUntilTheManaSuffices)
{
    _unit_type_table[SUMMONED].Upkeep = 4;
    int16_t c0 = Build_Unit(0, SUMMONED, 10, 10, 0, TURN_UNIT);
    int16_t c1 = Build_Unit(0, SUMMONED, 10, 10, 0, TURN_UNIT);
    int16_t c2 = Build_Unit(0, SUMMONED, 10, 10, 0, TURN_UNIT);
    _players[0].retorts[rtr_Channeler] = 1;
    _players[0].mana_reserve = 5;
    // Each creature costs 2 after Channeler's halving, 6 together. Dropping c2 leaves 4, which the
    // reserve of 5 covers, so c1 is spared. The second argument is the whole upkeep due, not the
    // gap.
    EXPECT_EQ(WIZ_DisbandSummons(0, 6), 4);
    EXPECT_TRUE(Alive(c0));
    EXPECT_TRUE(Alive(c1));
    EXPECT_FALSE(Alive(c2));
    ASSERT_EQ(msg_unit_lost_ctr, 1);
    EXPECT_EQ(msg_unit_lost[0].reason, ulr_Mana);
}

TEST_F(EndOfTurn_Treasury, ManaShortfallTakesMeasuresInDrawnOrderUntilPaid)
{
    _unit_type_table[SUMMONED].Upkeep = 4;
    int16_t creature = Build_Unit(0, SUMMONED, 10, 10, 0, TURN_UNIT);
    _players[0].Globals[ge_Crusade] = 1;
    _players[0].mana_reserve = 0;
    // Only the overland measure (2) and the summons (3) free anything; the debt is paid once both ran.
    std::vector<int> draws = Peek_Draws({4, 4, 4, 4, 4, 4, 4, 4});
    bool used[4] = {};
    int taken = 0;
    // Replays the choice of measures from the peeked draws. Each pass marks a new measure, so it
    // ends after at most four, well within the eight peeked.
    while (!(used[2] && used[3])) {
        // Draws run from 1 to 4, measures from 0 to 3. A measure already taken passes the turn to
        // the next free one, wrapping round: draws of 3 and 3 give measures 2 and 3.
        int measure = draws[taken] - 1;
        while (used[measure]) measure = (measure + 1) % 4;
        used[measure] = true;
        taken++;
    }
    Players_Apply_Upkeeps__WIP();
    EXPECT_FALSE(Alive(creature));
    EXPECT_EQ(_players[0].Globals[ge_Crusade], 0);
    EXPECT_EQ(_players[0].mana_reserve, 0);
    std::vector<int> after = Peek_Draws({4, 4, 4, 4, 4, 4, 4, 4});
    // The sequence must have moved on by exactly the number of measures taken. A draw repeated for
    // a used measure, or made after the debt was paid, would shift it.
    for (int k = 0; k + taken < 8; k++) EXPECT_EQ(after[k], draws[k + taken]) << "one draw per measure taken";
}

}  // namespace
