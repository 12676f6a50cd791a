// Fortresses, capitals, neutral cities, their garrisons and names on fixed seeds.
#include <algorithm>
#include <set>
#include <string>

#include "Geometry.h"
#include "Standin_Data.h"
#include "Worldgen_Cities_Fixture.h"

// Google Test cases that put a seed into the random generator, run the capital and neutral-city
// passes over the fixture's island world, and check the shared arrays of cities, fortresses and
// units. The capitals fill the first city records, one for each player, and neutral cities are
// appended behind them, so with three players the loops over neutral cities start at index 3.
// Units are appended too, and tests that generate more than once set _units back to 0 themselves.
// Some cases call one step alone, such as buildings, garrison types, unit creation or naming, on a
// city record filled by hand.
class WorldGen_Cities : public Worldgen_Test {
protected:
    // The order matters: neutral sites are measured against the fortresses and the capitals, so
    // those must stand before the planes are filled. _units is not reset here, so a test that
    // calls this in a loop must clear it or the garrisons pile up.
    void Generate(uint32_t seed)
    {
        Set_Random_Seed(seed);
        Generate_Home_Cities();
        Generate_Neutral_Cities(0);
        Generate_Neutral_Cities(1);
    }
};

TEST_F(WorldGen_Cities, FoodRatingsAndTheAreaOfANewCity)
{
    // Food is counted in halves to stay in whole numbers, so 3 means one and a half. Many of the
    // codes sit next to each other with different results, such as 162 and 163 or 180 and 181,
    // which pins the borders between terrain ranges.
    const struct {
        int16_t tile;
        int16_t food2;
    } cases[] = {{0, 0},   {601, 0}, {700, 0}, {1, 3},   {162, 3}, {180, 3}, {163, 1},
                 {171, 1}, {164, 0}, {167, 0}, {170, 0}, {181, 0}, {270, 0}, {300, 0},
                 {168, 4}, {169, 4}, {190, 4}, {470, 4}, {20, 1},  {280, 1}, {183, 1}};
    for (const auto &c : cases) {
        Set_Square(30, 20, 0, c.tile);
        EXPECT_EQ(Square_Food2_NewGame(30, 20, 0), c.food2) << c.tile;
    }
    int16_t xs[NEWGAME_CITY_AREA_SQUARES];
    int16_t ys[NEWGAME_CITY_AREA_SQUARES];
    // The area is a five by five block without its corners: rows of 3, 5, 5, 5 and 3 squares make
    // 21. Rows beyond the map are dropped while columns wrap, so at y = 0 only 5 + 5 + 3 = 13
    // remain, at y = 1 it is 5 + 5 + 5 + 3 = 18, and at y = 39 again 13.
    EXPECT_EQ(Get_Useable_City_Area_NewGame(30, 20, 0, xs, ys), 21);
    EXPECT_EQ(xs[0], 29);  // row -2 begins one column to the west
    EXPECT_EQ(ys[0], 18);
    EXPECT_EQ(Get_Useable_City_Area_NewGame(0, 0, 0, xs, ys), 13);
    EXPECT_EQ(xs[0], 58);  // columns wrap
    EXPECT_EQ(Get_Useable_City_Area_NewGame(10, 1, 0, xs, ys), 18);
    EXPECT_EQ(Get_Useable_City_Area_NewGame(10, 39, 0, xs, ys), 13);

    // The sum of halves is cut down to whole food: 63 halves give 31. One forest square brings 1
    // instead of 3, so 20 x 3 + 1 = 61 halves give 30.
    Fill_Plane(0, tt_Grasslands);
    EXPECT_EQ(City_Maximum_Size_NewGame(30, 20, 0), 31);  // 21 x 3 halves
    Set_Square(30, 20, 0, tt_Forest);
    EXPECT_EQ(City_Maximum_Size_NewGame(30, 20, 0), 30);  // 61 halves
}

TEST_F(WorldGen_Cities, FortressesAndCapitalsFollowTheirRules)
{
    _num_players = 5;
    // Only player 2 has this retort, so exactly one fortress is expected on plane 1 and the others
    // on plane 0.
    _players[2].retorts[rtr_Dudazan] = 1;
    for (uint32_t seed : {1u, 77u, 4242u}) {
        // Without the wipe, records of the previous seed could satisfy the checks below in place
        // of freshly placed ones.
        memset(_FORTRESSES, 0, sizeof(Fortress_Record) * NUM_FORTRESSES);
        _units = 0;
        Set_Random_Seed(seed);
        Generate_Home_Cities();
        for (int f = 0; f < NUM_FORTRESSES; f++) {
            const Fortress_Record &fortress = _FORTRESSES[f];
            EXPECT_EQ(fortress.active, 1);
            EXPECT_EQ(fortress.wp, f == 2 ? 1 : 0) << f;
            EXPECT_NE(_world_maps[World_Square_Index(fortress.wx, fortress.wy, fortress.wp)], 0);
            // Integer division lowers the bar as placing goes on: fortresses 0 to 2 need a site
            // that feeds 8, and 3 to 5 one that feeds 7.
            EXPECT_GE(City_Maximum_Size_NewGame(fortress.wx, fortress.wy, fortress.wp), 8 - f / 3);
            for (int g = 0; g < f; g++) {
                if (_FORTRESSES[g].wp == fortress.wp) {
                    // The 60 is the world width at which columns wrap, so two fortresses on either
                    // side of the seam count as near. Pairs on different planes are not compared.
                    EXPECT_GE(Delta_XY_With_Wrap(_FORTRESSES[g].wx, _FORTRESSES[g].wy, fortress.wx, fortress.wy, 60),
                              10);
                }
            }
        }
        // _cities is not reset in this loop, so the count of 5 also shows that
        // Generate_Home_Cities starts the city list afresh. The assertion stops the test before
        // records that do not exist are read.
        ASSERT_EQ(_cities, 5);
        for (int p = 0; p < 5; p++) {
            const City_Record &city = _CITIES[p];
            EXPECT_EQ(city.owner_idx, p);
            EXPECT_EQ(city.wx, _FORTRESSES[p].wx);
            EXPECT_EQ(city.wp, _FORTRESSES[p].wp);
            EXPECT_EQ(city.population, 4);
            EXPECT_EQ(city.farmer_count, 3);
            EXPECT_EQ(city.size, 1);
            // Only the human's capital starts on housing; -4 is the value that computer and
            // neutral cities alike begin with.
            EXPECT_EQ(city.construction, p == 0 ? bt_Housing : -4);
            // A status of 1 is built, 0 replaced and -1 not built. Slot 0 is no ordinary building
            // and holds 0 in each city.
            for (int b = 0; b < NUM_BUILDINGS; b++) {
                int expected = b == 0                                                                 ? 0
                               : (b == bt_Garrison || b == bt_Capital_Hall || b == bt_Builders_Lodge) ? 1
                                                                                                      : -1;
                EXPECT_EQ(city.bldg_status[b], expected) << b;
            }
            EXPECT_GT(strlen(city.name), 0u);
        }
        EXPECT_EQ(_CITIES[0].race, rt_High_Men);
        // The Dudazan wizard's capital is of a Dudazan race.
        EXPECT_TRUE(std::set<int>({1, 2, 3, 4, 13}).count(_CITIES[2].race)) << (int)_CITIES[2].race;
    }
}

TEST_F(WorldGen_Cities, CapitalGarrisonsComeFirstAndDwarvesHaveNoSpearmen)
{
    NEWG_Clicked_Race = rt_Dwarven;
    // The city records must exist before the expected list is made, because the computer wizards'
    // races are drawn and are read back from _CITIES.
    Generate(9);
    // Pass one: Spearmen for the computer wizards only; pass two: the Dwarven extra, then Swordsmen.
    std::vector<int> expected;
    for (int p = 1; p < 3; p++) expected.push_back(Race_Spearmen_Type_NewGame(_CITIES[p].race));
    expected.push_back(76);
    for (int p = 0; p < 3; p++) expected.push_back(Race_Swordsmen_Type_NewGame(_CITIES[p].race));
    for (size_t u = 0; u < expected.size(); u++) {
        EXPECT_EQ(_UNITS[u].type, expected[u]) << u;
        // Maps a place in the unit list to its owner: units 0 and 1 belong to wizards 1 and 2,
        // units 2 and 3 are the human's extra unit and Swordsmen, and units 4 and 5 belong to
        // wizards 1 and 2 again.
        int owner = u < 2 ? (int)u + 1 : u < 4 ? 0 : (int)u - 3;
        EXPECT_EQ(_UNITS[u].owner_idx, owner) << u;
        EXPECT_EQ(_UNITS[u].wx, _CITIES[owner].wx);
        EXPECT_EQ(_UNITS[u].Hero_Slot, -1);
        EXPECT_EQ(_UNITS[u].Level, 0);
    }
    // Whatever follows the six capital units must be neutral, so the home pass may add nothing
    // after its second round.
    for (int u = (int)expected.size(); u < _units; u++) EXPECT_EQ(_UNITS[u].owner_idx, CITY_OWNER_NEUTRAL) << u;
}

TEST_F(WorldGen_Cities, AComputerHighElfCapitalStandsInForest)
{
    _num_players = 5;
    _difficulty = 3;  // High Elf is one draw in five
    Island_World(tt_Grasslands);
    // With each forest turned to hills no capital can stand in forest, so a High Elf draw by a
    // computer wizard has to be given up.
    for (int p = 0; p < NUM_PLANES; p++) {
        for (int y = 0; y < WORLD_HEIGHT; y++) {
            for (int x = 0; x < WORLD_WIDTH; x++) {
                if (_world_maps[World_Square_Index(x, y, p)] == tt_Forest) {
                    _world_maps[World_Square_Index(x, y, p)] = tt_Hills;
                }
            }
        }
    }
    NEWG_Clicked_Race = rt_High_Elf;
    // Twelve seeds with four computer wizards make 48 capitals. At one draw in five, about ten of
    // them would be High Elf if the terrain were not looked at.
    for (uint32_t seed = 1; seed <= 12; seed++) {
        _units = 0;
        Set_Random_Seed(seed);
        Generate_Home_Cities();
        EXPECT_EQ(_CITIES[0].race, rt_High_Elf);  // the human's choice stands
        for (int p = 1; p < 5; p++) EXPECT_NE(_CITIES[p].race, rt_High_Elf) << seed << " " << p;
    }
    // On forest the draw stands.
    Fill_Plane(0, tt_Forest);
    int high_elves = 0;
    for (uint32_t seed = 1; seed <= 12; seed++) {
        _units = 0;
        Set_Random_Seed(seed);
        Generate_Home_Cities();
        // Counting starts at player 1, because the human is still High Elf by choice and would
        // satisfy the final check alone.
        for (int p = 1; p < 5; p++) high_elves += _CITIES[p].race == rt_High_Elf;
    }
    EXPECT_GT(high_elves, 0);
}

TEST_F(WorldGen_Cities, NeutralCitiesKeepTheirDistancesAndGrowGarrisonsWithPopulation)
{
    _difficulty = 4;
    for (uint32_t seed : {3u, 31u, 313u}) {
        _units = 0;
        Generate(seed);
        // There are three capitals, so more than three cities means that at least one neutral city
        // exists and the loop below has something to check.
        ASSERT_GT(_cities, 3);
        int per_plane[2] = {0, 0};
        for (int c = 3; c < _cities; c++) {
            const City_Record &city = _CITIES[c];
            per_plane[city.wp]++;
            EXPECT_EQ(city.owner_idx, CITY_OWNER_NEUTRAL);
            EXPECT_GE(city.wx, 4);
            EXPECT_LE(city.wx, 57);
            int16_t terrain = _world_maps[World_Square_Index(city.wx, city.wy, city.wp)];
            // A city may stand on code 1 or on codes above 161; ocean (0) and the range 2 to 161
            // are refused.
            EXPECT_TRUE(terrain != 0 && (terrain < 2 || terrain > 161));
            // The planes are deliberately not compared: a neutral city keeps 5 squares from a
            // fortress's position even when the fortress is on the other plane.
            for (int p = 0; p < _num_players; p++) {
                EXPECT_GE(Range(_FORTRESSES[p].wx, _FORTRESSES[p].wy, city.wx, city.wy), 5) << c;
            }
            // Starting at 0 takes in the capitals, so the distance of 4 holds between neutral
            // cities and capitals as well as among neutral cities.
            for (int d = 0; d < c; d++) {
                if (_CITIES[d].wp == city.wp) {
                    EXPECT_GE(Delta_XY_With_Wrap(_CITIES[d].wx, _CITIES[d].wy, city.wx, city.wy, 60), 4);
                }
            }
            EXPECT_GE(city.population, 1);
            // Rounding up puts populations 1 to 4 in class 1, 5 to 8 in class 2 and 9 to 11 in
            // class 3.
            EXPECT_LE(city.population, 11);
            // The size class growth gives: no town with people is taken for an outpost (class 0).
            EXPECT_EQ(city.size, (city.population + 3) / 4) << "population " << (int)city.population;
            EXPECT_EQ(city.construction, -4);
            EXPECT_EQ(city.bldg_status[bt_Garrison], city.population >= 2 ? 1 : -1);
            // Each full four people bring two units: population 3 gives none, 4 gives two and 11
            // gives 2 x 2 = four.
            int garrison = city.population / 4;
            EXPECT_EQ(Units_At(city.wx, city.wy, city.wp, CITY_OWNER_NEUTRAL), 2 * garrison) << c;
            if (city.wp == 1) {
                EXPECT_TRUE(std::set<int>({1, 2, 3, 4, 13}).count(city.race));
            }
        }
        EXPECT_LE(per_plane[0], NEUTRAL_CITIES_PER_PLANE);
        EXPECT_LE(per_plane[1], NEUTRAL_CITIES_PER_PLANE);
    }
}

TEST_F(WorldGen_Cities, APlaneRunsOutOfSitesAfterAThousandDraws)
{
    // Land only in a strip: room for few cities.
    for (int p = 0; p < NUM_PLANES; p++) {
        // The strip is eight columns by four rows. With 4 squares between cities, a third one in
        // the same row would need columns 20, 24 and 28, and 28 is already water.
        for (int y = 0; y < WORLD_HEIGHT; y++) {
            for (int x = 0; x < WORLD_WIDTH; x++) {
                _world_maps[World_Square_Index(x, y, p)] =
                    (x >= 20 && x <= 27 && y >= 10 && y <= 13) ? tt_Grasslands : 0;
            }
        }
    }
    // The home pass does not run here, so the fortresses are put by hand far from the strip, where
    // their distance rule cannot rule out a site.
    for (int f = 0; f < NUM_FORTRESSES; f++) _FORTRESSES[f] = Fortress_Record{50, 30, 0, 1};
    _cities = 0;
    Set_Random_Seed(5);
    // The usual number of cities for a plane cannot be reached on this land, so the call returns
    // only because its drawing of sites is bounded.
    Generate_Neutral_Cities(0);
    EXPECT_GE(_cities, 1);
    EXPECT_LE(_cities, 2);
}

TEST_F(WorldGen_Cities, NeutralBuildingsByPopulationRaceAndRequirements)
{
    // The fixture cleared requirements and replacements, so here population and race alone decide.
    // The numbers are building types in the order in which a growing Orc city gains them.
    const struct {
        int race;
        int population;
        std::vector<int> built;
        std::vector<int> replaced;
    } cases[] = {
        {rt_Orc, 1, {}, {}},
        {rt_Orc, 2, {3}, {}},
        {rt_Orc, 4, {3, 8, 32}, {}},
        {rt_Orc, 11, {3, 8, 32, 4, 29, 9, 35}, {}},
        {rt_Dwarven, 8, {3, 8, 32, 4, 29}, {}},               // Dwarves never build 9
        {rt_Halfling, 14, {3, 8, 32, 4, 29, 35, 5, 22}, {}},  // nor Halflings 6 and 9
        {rt_Orc, 14, {3, 8, 32, 4, 29, 9, 35, 5, 6, 22}, {}},
    };
    for (const auto &c : cases) {
        _cities = 1;
        _CITIES[0].race = (uint8_t)c.race;
        _CITIES[0].population = (uint8_t)c.population;
        // The same record is used for each case, so the call must write all statuses anew: going
        // from the Orc city of 11 to the Dwarven city of 8 has to take 9 and 35 away again.
        Neutral_City_Buildings(0);
        for (int b = 1; b < NUM_BUILDINGS; b++) {
            bool built = std::find(c.built.begin(), c.built.end(), b) != c.built.end();
            EXPECT_EQ(_CITIES[0].bldg_status[b], built ? 1 : -1) << c.race << "/" << c.population << " b" << b;
        }
        EXPECT_EQ(_CITIES[0].bldg_status[0], 0);
    }

    // 4 needs 29 (missing at population 5); 32 needs a terrain code, counted as met; 9 needs 8 and a
    // terrain code; 8 replaces 3; 35 needs 8 and 6 (6 missing).
    buildings[4].reqd_bldg_1 = 29;
    buildings[32].reqd_bldg_1 = 110;
    buildings[32].reqd_bldg_2 = 29;
    buildings[9].reqd_bldg_1 = 8;
    buildings[9].reqd_bldg_2 = 104;
    // When 8 is built, 3 must drop from 1 to 0, so it is neither standing nor free to be taken as
    // never built.
    buildings[8].replace_bldg = 3;
    buildings[35].reqd_bldg_1 = 8;
    buildings[35].reqd_bldg_2 = 6;
    _CITIES[0].race = rt_Orc;
    _CITIES[0].population = 10;
    Neutral_City_Buildings(0);
    // This points into the live record, so after the second call below it shows the new statuses
    // without being fetched again.
    const int8_t *status = _CITIES[0].bldg_status;
    EXPECT_EQ(status[4], 1);   // 29 stands at 10
    EXPECT_EQ(status[32], 1);  // a first requirement beyond the buildings: no test at all
    EXPECT_EQ(status[9], 1);   // a terrain code as second requirement counts as met
    EXPECT_EQ(status[3], 0);   // replaced
    EXPECT_EQ(status[8], 1);
    EXPECT_EQ(status[35], -1);
    _CITIES[0].population = 5;
    Neutral_City_Buildings(0);
    EXPECT_EQ(status[4], -1);
}

TEST_F(WorldGen_Cities, GarrisonTypesAreTheLastFittingOfTheRace)
{
    _cities = 1;
    City_Record &city = _CITIES[0];
    city.race = rt_Barbarian;
    city.population = 4;
    // The garrison search reads the city's building statuses, so these must be filled first. At
    // population 4 the city has 3, 8 and 32.
    Neutral_City_Buildings(0);
    // Barbarian kinds 39..45: melee 44 (the last without missiles, settlers or construction), ranged 45.
    EXPECT_EQ(Neutral_Garrison_Type(0, 0), 44);
    // The second argument chooses the kind: 0 asks for a melee type and 1 for a ranged one.
    EXPECT_EQ(Neutral_Garrison_Type(0, 1), 45);
    // With 44 ruled out, the search falls back to 40, as 41 to 43 do not fit either. 45 keeps its
    // place because its own requirement is met.
    _unit_type_table[44].reqd_bldg_1 = bt_City_Walls;  // not built at 4
    _unit_type_table[45].reqd_bldg_2 = bt_Garrison;    // built
    EXPECT_EQ(Neutral_Garrison_Type(0, 0), 40);
    EXPECT_EQ(Neutral_Garrison_Type(0, 1), 45);
    // Type 45 now counts as melee, which makes it the last fitting melee type and leaves nothing
    // for the ranged search. The answer is then 0, and Create_Unit_NewGame makes no unit for type
    // 0.
    _unit_type_table[41].Ranged_Type = 100;  // thrown weapons count as melee
    _unit_type_table[45].Ranged_Type = 105;
    EXPECT_EQ(Neutral_Garrison_Type(0, 0), 45);
    EXPECT_EQ(Neutral_Garrison_Type(0, 1), 0);
    // Spearmen 39 lie below the searched types.
    for (int t = 40; t <= 45; t++) _unit_type_table[t].race = rt_Troll;
    EXPECT_EQ(Neutral_Garrison_Type(0, 0), 0);
}

TEST_F(WorldGen_Cities, NewGameUnitsTakeTheirCitysTrainingAndTheOwnersRetorts)
{
    _cities = 1;
    // A status of -1 throughout means that no building can raise the first unit's experience.
    memset(_CITIES[0].bldg_status, -1, NUM_BUILDINGS);
    _players[1].retorts[rtr_Alchemy] = 1;
    _players[2].retorts[rtr_Warlord] = 1;
    Create_Unit_NewGame(0, 1, 5, 5, 0, 0);
    EXPECT_EQ(_units, 0);
    // The arguments are type, owner, x, y, plane and city. The city index only supplies the
    // training; the position is taken from the coordinates.
    Create_Unit_NewGame(40, 1, 5, 6, 1, 0);
    ASSERT_EQ(_units, 1);
    EXPECT_EQ(_UNITS[0].wx, 5);
    EXPECT_EQ(_UNITS[0].wy, 6);
    EXPECT_EQ(_UNITS[0].wp, 1);
    EXPECT_EQ(_UNITS[0].moves2, _unit_type_table[40].Move_Halves);
    EXPECT_EQ(_UNITS[0].moves2_max, _unit_type_table[40].Move_Halves);
    EXPECT_EQ(_UNITS[0].Finished, 0);
    // Owner 1 has Alchemy, which sets this to 1; the next unit, of owner 2 without it, gets 0.
    EXPECT_EQ(_UNITS[0].mutations, 1);
    EXPECT_EQ(_UNITS[0].Rd_Constr_Left, -1);
    EXPECT_EQ(_UNITS[0].XP, 0);
    _CITIES[0].bldg_status[bt_Training_Yard] = 1;
    Create_Unit_NewGame(40, 2, 5, 6, 0, 0);
    // Warlord raises the level but not the experience: the yard gives 20 points and level 1, and
    // the retort makes it level 2 while the points stay at 20.
    EXPECT_EQ(_UNITS[1].XP, 20);
    EXPECT_EQ(_UNITS[1].Level, 2);  // 1 from the yard, 1 from Warlord
    EXPECT_EQ(_UNITS[1].mutations, 0);
    // The yard is still standing, so 60 points show that the better building counts alone and the
    // two are not added up.
    _CITIES[0].bldg_status[bt_War_Academy] = 1;
    Create_Unit_NewGame(40, 3, 5, 6, 0, 0);
    EXPECT_EQ(_UNITS[2].XP, 60);
    EXPECT_EQ(_UNITS[2].Level, 2);
    _CITIES[0].bldg_status[bt_War_Academy] = 0;  // replaced is not built
    Create_Unit_NewGame(40, 3, 5, 6, 0, 0);
    EXPECT_EQ(_UNITS[3].XP, 20);
    // The count is set straight to the limit without filling the records, as only the refusal is
    // tested. City -1 stands for no city.
    _units = UNIT_MAX_IN_USE;
    Create_Unit_NewGame(40, 3, 5, 6, 0, -1);
    EXPECT_EQ(_units, UNIT_MAX_IN_USE);
}

TEST_F(WorldGen_Cities, NamesAreBoundedAndFresh)
{
    // Names of 14 letters without a terminator are cut to 13 and a NUL.
    rules_test::Bytes records(NUM_RACES * CITYNAME_RECORD_SIZE, 0);
    // The 13th letter names the race and the 14th the entry. The copy takes exactly the 14 letters
    // and leaves the string's terminator behind, so each field runs straight into the next.
    for (int r = 0; r < NUM_RACES; r++) {
        for (int k = 0; k < CITYNAME_NAMES_PER_RACE; k++) {
            std::string name = std::string("ABCDEFGHIJKL") + (char)('a' + r) + (char)('a' + k);
            memcpy(&records[r * CITYNAME_RECORD_SIZE + k * CITY_NAME_SIZE], name.c_str(), CITY_NAME_SIZE);
        }
    }
    Write_Data("CITYNAME.LBX",
               rules_test::Archive({rules_test::Record_Table_Entry(NUM_RACES, CITYNAME_RECORD_SIZE, records)}));
    // The archive on disk has just been replaced, so the loader must let go of what it holds
    // before names are read again.
    LBX_Close();
    // Filling the field with letters makes a missing terminator visible, which a zeroed record
    // would hide.
    memset(_CITIES[0].name, 'x', CITY_NAME_SIZE);
    _cities = 0;
    Random_City_Name_By_Race_NewGame(rt_Orc, 0);
    EXPECT_EQ(strnlen(_CITIES[0].name, CITY_NAME_SIZE), 13u);
    // The letter m is a + 12, the Orc row. The letter that tells the entries apart is the one cut
    // off, so the result is the same whichever name is drawn.
    EXPECT_EQ(std::string(_CITIES[0].name).substr(0, 13), "ABCDEFGHIJKLm");
}

TEST_F(WorldGen_Cities, LandmassesBeyondTheRaceTableKeepTheDrawnRace)
{
    // 250 lies outside the landmass race table, so there is no default race to look up and the
    // city's own draw has to stand.
    for (int square = 0; square < WORLD_SIZE; square++) {
        if (_landmasses[square] != 0) _landmasses[square] = 250;
    }
    // Filling the plane also covers the ocean, so the loop after it puts water back wherever the
    // landmass number is 0.
    Fill_Plane(0, tt_Forest);
    for (int square = 0; square < WORLD_SIZE; square++) {
        if (_landmasses[square] == 0) _world_maps[square] = 0;
    }
    int high_elves = 0;
    int cities = 0;
    for (uint32_t seed = 1; seed <= 6; seed++) {
        _cities = 0;
        _units = 0;
        Set_Random_Seed(seed);
        Generate_Neutral_Cities(0);
        for (int c = 0; c < _cities; c++) {
            EXPECT_LT(_CITIES[c].race, NUM_RACES);
            high_elves += _CITIES[c].race == rt_High_Elf;
        }
        cities += _cities;
        // Index 0 is left out, as landmass 0 is the ocean. Since no entry is High Elf, a High Elf
        // city can only come from a draw that was kept.
        for (int l = 1; l < NUM_LANDMASS_RACES; l++) EXPECT_NE(m_landmasses_default_race[l], rt_High_Elf);
    }
    // No default race ever is High Elf; on forest a fourth draw of nine is.
    EXPECT_GT(high_elves, cities / 20);

    // One landmass in the table: most cities take its race.
    for (int square = 0; square < WORLD_SIZE; square++) {
        if (_landmasses[square] != 0) _landmasses[square] = 1;
    }
    _cities = 0;
    Set_Random_Seed(11);
    Generate_Neutral_Cities(0);
    int same = 0;
    for (int c = 0; c < _cities; c++) same += _CITIES[c].race == m_landmasses_default_race[1];
    // Not all cities need to follow the landmass, so the check asks only for half of them.
    EXPECT_GE(same * 2, _cities);
}

TEST_F(WorldGen_Cities, OneSeedOneWorld)
{
    _num_players = 5;
    Generate(2024);
    std::vector<uint8_t> first = World_Image();
    // The second run must not append to the first run's units or build on its city records, as the
    // two images are compared byte by byte.
    _units = 0;
    memset(_CITIES, 0, sizeof(City_Record) * NUM_CITIES);
    Generate(2024);
    EXPECT_EQ(World_Image(), first);
}

TEST_F(WorldGen_Cities, TheStandinNamesServeAWholeWorld)
{
    Test_Search_Standin_Data();
    std::set<std::string> names;
    for (int race = 0; race < NUM_RACES; race++) {
        uint8_t record[CITYNAME_RECORD_SIZE];
        LBX_Load_Data_Static("CITYNAME", 0, record, (int16_t)race, 1, CITYNAME_RECORD_SIZE);
        for (int k = 0; k < CITYNAME_NAMES_PER_RACE; k++) {
            const char *name = reinterpret_cast<const char *>(record) + k * CITY_NAME_SIZE;
            // The field may lack a terminator, so the length is bounded by its size. A length
            // below that size shows that the terminator is there.
            size_t length = strnlen(name, CITY_NAME_SIZE);
            EXPECT_GT(length, 0u);
            EXPECT_LT(length, (size_t)CITY_NAME_SIZE);
            std::string folded(name, length);
            for (char &ch : folded) ch = (char)tolower((unsigned char)ch);
            // One set serves all races, so a name may not occur twice even across races or with
            // different capitals.
            EXPECT_TRUE(names.insert(folded).second) << folded;
        }
    }
    _num_players = 5;
    _difficulty = 4;
    Generate(99);
    EXPECT_GT(_cities, 20);
    std::set<std::string> used;
    for (int c = 0; c < _cities; c++) {
        std::string folded(_CITIES[c].name, strnlen(_CITIES[c].name, CITY_NAME_SIZE));
        for (char &ch : folded) ch = (char)tolower((unsigned char)ch);
        // Each city must carry a name from the archive, so a name made up for want of fresh ones
        // would fail here.
        EXPECT_TRUE(names.count(folded)) << folded;
        EXPECT_TRUE(used.insert(folded).second) << "two cities named " << folded;
    }
}

TEST_F(WorldGen_Cities, FortressPlacementEndsOnPoorOrMissingLand)
{
    // A strip of tundra: every site is too poor, so the passes give up and any land serves.
    Fill_Plane(0, 0);
    for (int x = 10; x < 50; x++) Set_Square(x, 20, 0, tt_Tundra);
    Set_Random_Seed(3);
    Generate_Home_Cities();
    for (int f = 0; f < NUM_FORTRESSES; f++) {
        EXPECT_EQ(_FORTRESSES[f].active, 1);
        // Land exists only in row 20, so this row shows that the fallback still insists on land.
        EXPECT_EQ(_FORTRESSES[f].wy, 20);
        EXPECT_EQ(_world_maps[World_Square_Index(_FORTRESSES[f].wx, 20, 0)], tt_Tundra);
    }
    // All fortresses are placed and active, but only the three players in the game get a capital.
    EXPECT_EQ(_cities, 3);
    // No land at all: the fortresses still stand somewhere inside the drawn area.
    Fill_Plane(0, 0);
    _units = 0;
    // With no land to find, this also checks that the search for a site comes to an end.
    Generate_Home_Cities();
    for (int f = 0; f < NUM_FORTRESSES; f++) {
        EXPECT_EQ(_FORTRESSES[f].active, 1);
        EXPECT_GE(_FORTRESSES[f].wx, 3);
        EXPECT_LE(_FORTRESSES[f].wy, 36);
    }
}
