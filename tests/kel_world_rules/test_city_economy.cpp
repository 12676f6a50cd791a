// A city's yields and a wizard's economy.
#include "Rules_Fixture.h"
#include "Test_Requirements.h"
#include "world/City_Economy.h"
#include "world/Road_Connections.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"

// The tests build small cities, nodes and units by hand and check the figures that the economy
// rules draw from them. Two kinds of result are covered: the direct production functions, which
// return a full value, and Do_City_Calculations, which stores the yields as bytes in the city
// record and so adds scaling and saturation. Later tests follow the same yields upward into a
// wizard's power base, its split into mana, skill and research, and the upkeep of armies. Most
// tests change one field and call again on the same city, so the expected values depend on the
// order of the steps. The last test loads saved games instead and compares their stored bytes with
// a fresh calculation.
class CityEconomy : public Rules_Test {
protected:
    // Food 100: 25 Halfling farmers (75 over terrain 31: 31 + 22), +2 +3, wild game on 21 squares.
    int16_t Hundred_Food_City(int owner)
    {
        int16_t city = Rules_City(owner, 20, 20, 0, {.race = rt_Halfling, .population = 25, .farmers = 25});
        _CITIES[city].bldg_status[bt_Granary] = 1;
        _CITIES[city].bldg_status[bt_Farm_Market] = 1;
        // The loop fills a 5 by 5 block, 25 squares, but the corners lie outside the city area, so
        // 21 of them count.
        for (int y = 18; y <= 22; y++) {
            for (int x = 18; x <= 22; x++) Set_Square(x, y, 0, tt_Grasslands, ts_Wild_Game);
        }
        return city;
    }
};

TEST_F(CityEconomy, FoodOfAHundredAtDifficultyFourSaturates)
{
    int16_t city = Hundred_Food_City(1);
    EXPECT_EQ(City_Food_Production(city), 100);
    // The difficulty scales the stored byte of a city that is not the human's, while
    // City_Food_Production returned the plain 100. 400 % gives 400, which would wrap to 400 - 256
    // = 144 in a byte. At difficulty 1 the factor is 125 %, which fits.
    _difficulty = 4;
    Do_City_Calculations(city);
    EXPECT_EQ(_CITIES[city].food_units, 255);  // 400 %: stored saturated, not 144
    _difficulty = 1;
    Do_City_Calculations(city);
    EXPECT_EQ(_CITIES[city].food_units, 125);
    // The difficulty goes back to 4 along with the change of owner, so an unscaled 100 can come
    // from the owner alone.
    _CITIES[city].owner_idx = 0;
    _difficulty = 4;
    Do_City_Calculations(city);
    EXPECT_EQ(_CITIES[city].food_units, 100);  // the human's bytes are not scaled
}

TEST_F(CityEconomy, FarmersAboveThePopulationAreClamped)
{
    // Nine farmers among four citizens is an impossible record. Both production functions write
    // the corrected count back into the city, so calling them changes state as well as returning a
    // value.
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 9});
    City_Food_Production(city);
    EXPECT_EQ(_CITIES[city].farmer_count, 4);
    // The first call has already cut the count to 4, so it is set to 9 again to make the second
    // function do its own clamping.
    _CITIES[city].farmer_count = 9;
    City_Production_Production(city);
    EXPECT_EQ(_CITIES[city].farmer_count, 4);
    // The farmer count is still 4 here, so an empty city must yield 0 even when its record names
    // farmers.
    _CITIES[city].population = 0;
    EXPECT_EQ(City_Food_Production(city), 0);
    EXPECT_EQ(City_Production_Production(city), 0);
}

TEST_F(CityEconomy, GoldFromTaxesSquaresAndTrade)
{
    _players[0].tax_rate = 2;
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 10, .farmers = 4});
    EXPECT_EQ(City_Gold_Production(city), (10 - 2) * 2 / 2);  // 20 % unrest: 2 rebels pay nothing
    // The gold square adds 3 to the 8 from taxes.
    Set_Square(21, 20, 0, tt_Grasslands, ts_Gold);
    EXPECT_EQ(City_Gold_Production(city), 11);
    // The guild turns 11 into 22, so its bonus covers the ore as well as the taxes.
    _CITIES[city].bldg_status[bt_Trade_Guild] = 1;
    EXPECT_EQ(City_Gold_Production(city), 22);
    _CITIES[city].owner_idx = CITY_OWNER_NEUTRAL;
    // The tax rate of player 0 is raised so that a neutral city wrongly using it would show. The
    // expected sum is 10 citizens and 3 from the ore, doubled by the guild that still stands; no
    // rebels are taken off.
    _players[0].tax_rate = 6;
    EXPECT_EQ(City_Gold_Production(city), (10 + 3) * 2);  // a neutral city pays its citizens
    // 21 gems squares at 5 gold make 105, and with the 10 citizens 115. The guild alone would
    // double that to 230, which still fits in a byte, so Prosperity is needed to pass 255.
    for (int y = 18; y <= 22; y++) {
        for (int x = 18; x <= 22; x++) Set_Square(x, y, 0, tt_Grasslands, ts_Gems);
    }
    _CITIES[city].enchantments[ce_Prosperity] = 1;
    EXPECT_EQ(City_Gold_Production(city), 255);  // 300 and more is stored as 255
    Do_City_Calculations(city);
    EXPECT_EQ(_CITIES[city].gold_units, 255);
}

// A mine's gold and power: raised by half with the Miners' Guild, doubled in a Dwarven city, and
// doubled before they are raised with both. A gems square gives 5 gold, a quork square 3 power.
TEST_F(CityEconomy, MinesRaisedByHalfByTheGuildAndDoubledByDwarves)
{
    // Halves are dropped: 5 * 3 / 2 = 7 and 3 * 3 / 2 = 4. The last row settles the order of the
    // two bonuses, since 5 * 2 * 3 / 2 = 15 and 3 * 2 * 3 / 2 = 9, while raising first would give
    // 14 and 8.
    struct Case {
        const char *name;
        bool guild;
        int race;
        int16_t gold, power;
    } cases[] = {
        {"neither", false, rt_High_Men, 5, 3},
        {"the guild alone", true, rt_High_Men, 7, 4},
        {"the race alone", false, rt_Dwarven, 10, 6},
        {"both", true, rt_Dwarven, 15, 9},
    };
    // No taxes, no trade bonus, no other power: the city's gold and power are the mine's.
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        _CITIES[city].race = (uint8_t)c.race;
        // A status of -1 stands for a building the city does not have, so the same city can gain
        // and lose the guild between cases.
        _CITIES[city].bldg_status[bt_Miners_Guild] = c.guild ? 1 : -1;
        // One square is gems for the gold check and then quork for the power check, so neither
        // mineral can leak into the other's figure.
        Set_Square(21, 20, 0, tt_Grasslands, ts_Gems);
        EXPECT_EQ(City_Gold_Production(city), c.gold);
        Set_Square(21, 20, 0, tt_Grasslands, ts_Quork);
        EXPECT_EQ(City_Mana_Production(city), c.power);
    }
}

TEST_F(CityEconomy, UpkeepResearchAndManaByBuildings)
{
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_Dark_Elf, .population = 6, .farmers = 3});
    City_Record &c = _CITIES[city];
    c.bldg_status[bt_Study_Hall] = 1;
    // A status of 0 counts as standing just like 1: the Mage Guild's upkeep and its 8 research are
    // both expected below.
    c.bldg_status[bt_Mage_Guild] = 0;
    c.bldg_status[bt_Temple] = 1;
    c.bldg_status[bt_Sanctum] = 2;  // removed this turn: not standing
    int upkeep = 0;
    // The expected sum takes table entry 0 as well, and abs makes it independent of the sign the
    // costs are stored with. The Sanctum is left out because of its status 2.
    for (int b : {0, (int)bt_Study_Hall, (int)bt_Mage_Guild, (int)bt_Temple})
        upkeep += abs(buildings[b].maintenance_cost);
    EXPECT_EQ(City_Gold_Mainanence(city), upkeep);
    EXPECT_EQ(City_Research_Production(city), 2 + 8);
    EXPECT_EQ(City_Mana_Production(city), 2 + 3 + 6);
    // Divine Power raises the first term by half, from 2 to 3, and leaves the 3 and the 6 as they
    // were.
    _players[0].retorts[rtr_Divine_Power] = 1;
    EXPECT_EQ(City_Mana_Production(city), 3 + 3 + 6);
    _players[0].spellranks[3] = 2;
    // The good moon adds 3 more, as much as the first term already raised by Divine Power.
    Set_Event(ev_Good_Moon_State, EVENT_STATE_LASTING);
    EXPECT_EQ(City_Mana_Production(city), 3 + 3 + 6 + 3);
    // The mana shortage overrides the whole sum, including the terms that came from the buildings
    // and the people.
    Set_Event(ev_Mana_Short_State, EVENT_STATE_LASTING);
    EXPECT_EQ(City_Mana_Production(city), 0);
    // The Study Hall and the Mage Guild still stand, so the 0 comes from the neutral owner alone.
    c.owner_idx = CITY_OWNER_NEUTRAL;
    EXPECT_EQ(City_Research_Production(city), 0);
}

TEST_F(CityEconomy, MagicPowerFromNodesCitiesAndVolcanoes)
{
    _magic = 1;
    // The first node is worth its power of 10, doubled to 20 by Chaos Mastery. The second carries
    // flag 1 and enters the sum as -5, its power of 8 playing no part.
    _NODES[0].owner_idx = 0;
    _NODES[0].power = 10;
    _NODES[0].type = nt_Chaos;
    _NODES[1].owner_idx = 0;
    _NODES[1].power = 8;
    _NODES[1].flags = 1;
    // The remaining nodes get no owner, so they cannot add to the power of player 0.
    for (int n = 2; n < NUM_NODES; n++) _NODES[n].owner_idx = -1;
    _players[0].retorts[rtr_Chaos_Mastery] = 1;
    _players[0].volcanoes = 3;
    int16_t city = Rules_City(0, 20, 20, 0, {.race = rt_High_Men, .population = 4, .farmers = 2});
    // The byte is written by hand and turns up unchanged in the total, which shows that the power
    // update reads the stored value and does not recalculate the city. City bytes must therefore
    // be current before it runs.
    _CITIES[city].mana_units = 7;
    Players_Update_Magic_Power();
    EXPECT_EQ(_players[0].Power_Base, 10 * 2 - 5 + 7 + 3);
    // The conjunction doubles the Chaos node once more, to 40; the flagged node, the city and the
    // 3 volcanoes keep their values, so the base goes from 25 to 45.
    Set_Event(ev_Red_Conjunction_State, EVENT_STATE_LASTING);
    Players_Update_Magic_Power();
    EXPECT_EQ(_players[0].Power_Base, 10 * 2 * 2 - 5 + 7 + 3);
    _players[0].casting_spell_idx = spl_Spell_Of_Return;
    Players_Update_Magic_Power();
    EXPECT_EQ(_players[0].Power_Base, 0);
    // The results start at 1 so that a function which returned without writing them would fail the
    // check. The order of the outputs here is mana, research, skill, unlike
    // Player_Magic_Power_Distribution, which takes mana, skill, research.
    int16_t mana = 1, research = 1, skill = 1;
    Player_Magic_Power_Income_Total(&mana, &research, &skill, 0);
    EXPECT_EQ(mana + research + skill, 0);
}

TEST_F(CityEconomy, PowerSplitGivesTheResearchRemainderAway)
{
    // 40 % of 33 is 13 for mana and 13 for skill, which leaves 7. Research has a ratio of 0, so
    // the 7 go to skill, making 20.
    _players[0].Power_Base = 33;
    _players[0].mana_ratio = 40;
    _players[0].skill_ratio = 40;
    _players[0].research_ratio = 0;
    int16_t mana = 0, skill = 0, research = 0;
    Player_Magic_Power_Distribution(&mana, &skill, &research, 0);
    EXPECT_EQ(mana, 13);
    EXPECT_EQ(skill, 20);
    EXPECT_EQ(research, 0);
    // With skill at 0 too, the remainder falls to mana: 13 + 20 = 33, so no power is lost.
    _players[0].skill_ratio = 0;
    Player_Magic_Power_Distribution(&mana, &skill, &research, 0);
    EXPECT_EQ(mana, 33);
    EXPECT_EQ(skill, 0);
    _players[0].mana_ratio = 30;
    _players[0].skill_ratio = 30;
    _players[0].research_ratio = 40;
    // 30 % of 33 is 9.9 and comes out as 10 for mana and for skill; research takes the remaining
    // 13. Mana Focusing then adds a quarter, 10 / 4 = 2, on top without taking it from the others,
    // so the three results sum to 35 and not 33.
    _players[0].retorts[rtr_Mana_Focusing] = 1;
    Player_Magic_Power_Distribution(&mana, &skill, &research, 0);
    EXPECT_EQ(mana, 10 + 10 / 4);
    EXPECT_EQ(skill, 10);
    EXPECT_EQ(research, 13);
}

TEST_F(CityEconomy, UnitUpkeepFameAndNetIncome)
{
    // The type table is overwritten so that the expected upkeeps rest on the numbers here and not
    // on the loaded data.
    _unit_type_table[40].Upkeep = 2;
    _unit_type_table[40].Abilities = 0;
    _unit_type_table[160].Upkeep = 4;
    _unit_type_table[160].Abilities = UA_FANTASTIC;
    int16_t soldier = Build_Unit(0, 40, 20, 20, 0, RULES_UNIT);
    int16_t creature = Build_Unit(0, 160, 20, 20, 0, RULES_UNIT);
    EXPECT_EQ(Unit_Gold_Upkeep(soldier), 2);
    EXPECT_EQ(Unit_Mana_Upkeep(soldier), 0);  // a normal unit pays no mana
    EXPECT_EQ(Unit_Gold_Upkeep(creature), 0);
    EXPECT_EQ(Unit_Mana_Upkeep(creature), 4);  // once, not twice
    // Undeath raises the creature's 4 mana by half.
    _UNITS[creature].mutations = UM_UNDEAD;
    EXPECT_EQ(Unit_Mana_Upkeep(creature), 6);
    // The soldier's 10 mana is the price of the enchantment alone, since its type costs it gold
    // and no mana.
    _UNITS[soldier].enchantments = UE_REGENERATE;
    EXPECT_EQ(Unit_Mana_Upkeep(soldier), 10);
    // Conjurer leaves three quarters, rounded up: 6 * 3 / 4 = 4.5 becomes 5, which is what the
    // added 3 before the division does.
    _players[0].retorts[rtr_Conjurer] = 1;
    EXPECT_EQ(Unit_Mana_Upkeep(creature), (6 * 3 + 3) / 4);
    // The fame of 5 is set against the soldier's 2 gold. The food upkeep of 1 is the soldier's, as
    // the fantastic creature eats nothing.
    _players[0].fame = 5;
    EXPECT_EQ(Player_Armies_Gold_Upkeep(0), 0);  // fame above the upkeep gives 0, never less
    EXPECT_EQ(Player_Armies_Food_Upkeep(0), 1);
    _players[0].Globals[ge_Fame_Bonus] = 1;
    EXPECT_EQ(Player_Fame(0), 15);

    // The caster is kept as the player index plus one, so 1 means player 0. While time is stopped
    // the normal income is replaced: gold and food stand at 0 and mana falls by 200.
    g_timestop_player_num = 1;
    int16_t gold = 1, food = 1, mana = 1;
    Player_Resource_Income_Total(0, &gold, &food, &mana);
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(food, 0);
    EXPECT_EQ(mana, -200);
}

// The upkeeps gathered for all players at once are each player's own, dead units and foreign
// enchantments left out.
TEST_F(CityEconomy, AllPlayersUpkeepsInOnePassMatchEachPlayers)
{
    _unit_type_table[40].Upkeep = 3;
    _unit_type_table[40].Abilities = 0;
    _unit_type_table[160].Upkeep = 5;
    _unit_type_table[160].Abilities = UA_FANTASTIC;
    // The remainders overlap on purpose-built cases: unit 13 is dead and has Regenerate, whose
    // upkeep must not be charged, and unit 12 is both fantastic and undead.
    for (int k = 0; k < 14; k++) {
        int16_t unit = Build_Unit(k % 7 == 6 ? -1 : k % NUM_PLAYERS, k % 3 == 0 ? 160 : 40, 20, 20, 0, RULES_UNIT);
        if (k % 4 == 1) _UNITS[unit].enchantments = UE_REGENERATE;
        if (k % 5 == 2) _UNITS[unit].mutations = UM_UNDEAD;
    }
    int16_t city = Rules_City(1, 10, 10, 0, {.race = rt_Halfling, .population = 4, .farmers = 2});
    // The three enchantments carry different values, so the single pass must assign or skip city
    // enchantments exactly as the per-player function does.
    _CITIES[city].enchantments[ce_Wall_of_Fire] = 2;
    _CITIES[city].enchantments[ce_Famine] = 4;
    _CITIES[city].enchantments[ce_Pestilence] = 9;
    // Fame, Channeler and Crusade go to three different players, so a modifier applied to the
    // wrong index makes two totals disagree.
    _players[2].fame = 4;
    _players[3].retorts[rtr_Channeler] = 1;
    _players[4].Globals[ge_Crusade] = 1;
    Armies_Upkeeps upkeeps = {};
    Players_Armies_Upkeeps(&upkeeps);
    for (int16_t p = 0; p < NUM_PLAYERS; p++) {
        EXPECT_EQ(upkeeps.gold[p], Player_Armies_Gold_Upkeep(p)) << "player " << p;
        EXPECT_EQ(upkeeps.food[p], Player_Armies_Food_Upkeep(p)) << "player " << p;
        EXPECT_EQ(upkeeps.mana[p], Player_Armies_And_Enchantments_Mana_Upkeep(p)) << "player " << p;
    }
    // Equal totals would also pass if both sides were 0. Player 1 owns unit 1, a soldier with
    // Regenerate, so its mana upkeep must be above 0.
    EXPECT_GT(upkeeps.mana[1], 0);
}

// The stand-in saves hold consistent cities whose yield bytes are what the rules give.
TEST_F(CityEconomy, StandinSavesHoldTheYieldsTheRulesGive)
{
    std::string folder = std::string(TOLVA_BINARY_DIR "/standin");
    FILE *probe = fopen((folder + "/SAVE9.GAM").c_str(), "rb");
    if (probe == nullptr) {
        TOLVA_SKIP_OR_FAIL("stand-in installation not built: " << folder);
    }
    fclose(probe);
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(folder.c_str());
    LBX_Close();
    Load_BUILDDAT();
    uint8_t *table = Load_Rule_Table("TERRSTAT", 1, 1, NUM_UNREST_RACES * NUM_UNREST_RACES);
    // The rows are pointers into the loaded block, not copies, so the block has to outlive every
    // use of TBL_Unrest.
    for (int r = 0; r < NUM_UNREST_RACES; r++) TBL_Unrest[r] = reinterpret_cast<int8_t *>(table + NUM_UNREST_RACES * r);
    for (const char *name : {"SAVE1.GAM", "SAVE9.GAM"}) {
        FILE *file = fopen((folder + "/" + name).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<uint8_t> image(SAVE_GAM_SIZE);
        ASSERT_EQ(fread(image.data(), 1, image.size(), file), image.size());
        fclose(file);
        Save_Game_Read_Image(image.data(), image.size());
        Reset_City_Area_Bitfields();
        // The road bits are those the rules give: the road joins Avaran and Tolmir and nothing else.
        std::vector<City_Record> before(_CITIES, _CITIES + _cities);
        // The records are copied first because this call rewrites the road bits that the loop
        // compares with them.
        Reset_City_Road_Connection_Bitfields();
        bool owners[NUM_PLAYERS] = {};
        for (int16_t c = 0; c < _cities; c++) {
            // This must be a copy and not a reference: Do_City_Calculations below overwrites the
            // record it is compared with.
            City_Record saved = _CITIES[c];
            EXPECT_EQ(memcmp(before[c].road_connections, saved.road_connections, 13), 0) << name << " " << saved.name;
            owners[saved.owner_idx] = true;
            EXPECT_GE(saved.farmer_count, City_Minimum_Farmers(c)) << name << " " << saved.name;
            EXPECT_LE(saved.farmer_count + City_Rebel_Count(c), saved.population) << name << " " << saved.name;
            Do_City_Calculations(c);
            const City_Record &now = _CITIES[c];
            EXPECT_EQ(memcmp(&saved.production_units, &now.production_units, 1), 0) << name << " " << saved.name;
            // The comparison runs over five consecutive bytes starting at gold_units, so it
            // depends on the layout of City_Record; moving a field there changes what is checked.
            EXPECT_EQ(memcmp(&saved.gold_units, &now.gold_units, 5), 0) << name << " " << saved.name;
            // Bit n of the road bytes stands for city n: city 0 holds 0x02 for city 1, and city 1
            // holds 0x01 for city 0. Neither has its own bit set.
            const uint8_t joined = c == 0 ? 0x02 : c == 1 ? 0x01 : 0x00;
            EXPECT_EQ(saved.road_connections[0], joined) << name << " " << saved.name;
            for (int k = 1; k < 13; k++) EXPECT_EQ(saved.road_connections[k], 0) << name;
        }
        EXPECT_TRUE(owners[0] && owners[1] && owners[NEUTRAL_PLAYER_IDX]) << name;
        // The rule cases: shared squares, a river city beside water, corruption, minerals and game.
        EXPECT_EQ(City_Area_Square_Is_Shared(21, 16, 0), 1);
        EXPECT_EQ(Square_Gold_Bonus(_CITIES[0].wx, _CITIES[0].wy, _CITIES[0].wp), 30);
        EXPECT_EQ(Square_Has_Corruption(18, 15, 0), 1);
        EXPECT_GT(City_Food_WildGame(0), 0);
        EXPECT_GT(_CITIES[0].building_maintenance, 0);
        EXPECT_GT(_CITIES[0].gold_units, 0);
        EXPECT_GT(_CITIES[0].food_units, 0);
    }
}
