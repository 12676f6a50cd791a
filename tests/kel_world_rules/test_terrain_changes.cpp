// Terrain changes with their edge re-fit, volcanoes, minerals and city names.
#include "Rules_Fixture.h"
#include "world/Square_Queries.h"

// The tests change terrain through the world functions and then read the raw tile values back from
// the map. A change of class makes the square and its neighbours look up new edge tiles, with an
// index built from the eight surrounding squares, and the results must stay inside the class.
// Volcanoes, grasslands and forests are drawn at random, so those tests repeat the call many times
// and check bounds and sets of values. The rest covers the mineral bits and the choice of city
// names not yet taken.
class TerrainChanges : public Rules_Test {
protected:
    int16_t At(int x, int y, int p = 0) { return _world_maps[World_Square_Index(x, y, p)]; }
};

TEST_F(TerrainChanges, RowZeroChangeRefitsRowsZeroAndOne)
{
    Set_Square(11, 0, 0, tt_Mountain);
    Set_Square(11, 1, 0, tt_Mountain);
    // The mountains in row 2 are there as neighbours to be read: they shape the tile of (11, 1)
    // but must keep their own plain value.
    Set_Square(10, 2, 0, tt_Mountain);
    Set_Square(11, 2, 0, tt_Mountain);
    Set_Terrain_Type_Mountain(10, 0, 0);
    // (10,0): E and SE mountains; (11,0): W and S; (11,1): N, NW and S
    EXPECT_EQ(At(10, 0), rules_test::Test_Edge_Tile(256 + 0x08 + 0x10));
    EXPECT_EQ(At(11, 0), rules_test::Test_Edge_Tile(256 + 0x80 + 0x20));
    // The four bits stand for N, NW, S and also SW, the last from the mountain at (10, 2).
    EXPECT_EQ(At(11, 1), rules_test::Test_Edge_Tile(256 + 0x01 + 0x02 + 0x20 + 0x40));
    EXPECT_EQ(At(10, 2), tt_Mountain);  // row 2 is not re-fitted
    EXPECT_EQ(At(11, 2), tt_Mountain);
}

TEST_F(TerrainChanges, HillsDesertAndTundraKeepTheirClass)
{
    Set_Square(20, 20, 0, tt_Hills);
    Set_Terrain_Type_Hills(21, 20, 0);
    EXPECT_EQ(Square_Is_Hills(20, 20, 0), 1);
    EXPECT_EQ(Square_Is_Hills(21, 20, 0), 1);
    // Hills use the mountain part of the lookup, here with the west bit 0x80 alone, and then shift
    // the tile by 16 into their own class.
    EXPECT_EQ(At(21, 20), rules_test::Test_Edge_Tile(256 + 0x80) + 16);
    Set_Square(30, 20, 0, tt_Desert);
    Set_Square(40, 20, 0, tt_Tundra);
    // A lone desert or tundra square looks up 0xFF, with all eight bits set, whereas for mountains
    // and hills a bit marks a neighbour of the same class. The offsets 290 and 600 move the tile
    // into its class.
    Adjust_Map_Flow(30, 20, 0);
    Adjust_Map_Flow(40, 20, 0);
    EXPECT_EQ(At(30, 20), rules_test::Test_Edge_Tile(0xFF) + 290);
    EXPECT_EQ(Square_Is_Desert(30, 20, 0), 1);
    EXPECT_EQ(At(40, 20), rules_test::Test_Edge_Tile(0xFF) + 600);
    EXPECT_EQ(Square_Is_Tundra(40, 20, 0), 1);
}

// A table value out of its class is read as the plain tile, with a warning.
TEST_F(TerrainChanges, OutOfClassEdgeTilesGiveThePlainTile)
{
    // The two entries are those the test goes on to use: 0xFF for the lone desert, where 500 + 290
    // = 790 is no desert tile, and 256 + 0x80 for a mountain with one to its west, where 40 is no
    // mountain tile.
    Write_Data("TERRTYPE.LBX", rules_test::Terrtype_Archive({{0xFF, 500}, {256 + 0x80, 40}}));
    // The archive is closed so that the table is read again from the file just written.
    LBX_Close();
    Set_Square(30, 20, 0, tt_Desert);
    Adjust_Map_Flow(30, 20, 0);
    EXPECT_EQ(At(30, 20), tt_Desert);
    Set_Square(20, 20, 0, tt_Mountain);
    Set_Terrain_Type_Mountain(21, 20, 0);
    EXPECT_EQ(At(21, 20), tt_Mountain);
    // The rejected value is replaced by 0 in the table itself, so later lookups do not meet it
    // again.
    EXPECT_EQ(Terrain_Edge_Table()[0xFF], 0);
}

TEST_F(TerrainChanges, VolcanoClearsTheSpecialsAndMayGrowOre)
{
    int fresh = 0;
    for (int i = 0; i < 60; i++) {
        Set_Square(i, 10, 0, tt_Grasslands, ts_Gems | ts_Wild_Game);
        Set_Terrain_Type_Volcano_With_Owner((int16_t)i, 10, 0, 1);
        uint8_t specials = _map_square_terrain_specials[World_Square_Index(i, 10, 0)];
        // Whatever is left must be a bare ore value: the gems and the wild game flag are both
        // gone, and a nonzero byte is new ore.
        EXPECT_LE(specials, ts_Adamantium);
        fresh += specials != 0;
        EXPECT_EQ(At(i, 10), tt_Volcano);
        // The owner is stored as the player index plus one, so player 1 appears as 2 and 0 means
        // no owner.
        EXPECT_EQ(_map_square_flags[World_Square_Index(i, 10, 0)] & sf_Volcano_Owner_Mask, 2);
    }
    EXPECT_GT(fresh, 0);
    // The ore is drawn at random, so the bounds are wide: some of the 60 volcanoes must have it,
    // but fewer than 40.
    EXPECT_LT(fresh, 40);
    _num_players = 3;
    // The count is taken from the owner bits on the map, one for each of the 60 squares. The
    // grassland below is set after the count and so does not lower it.
    Volcano_Counts();
    EXPECT_EQ(_players[1].volcanoes, 60);
    EXPECT_EQ(_players[0].volcanoes, 0);
    Set_Terrain_Type_Grasslands(5, 10, 0);
    EXPECT_EQ(_map_square_flags[World_Square_Index(5, 10, 0)] & sf_Volcano_Owner_Mask, 0);
}

TEST_F(TerrainChanges, GrasslandsNeverTheThirdKindAndForests)
{
    bool seen[3] = {false, false, false};
    // 200 rounds give each random kind ample chance to turn up. The final check needs both
    // grassland kinds and the forest tile 184, so a draw stuck on one value fails as well as a
    // value outside the set.
    for (int i = 0; i < 200; i++) {
        Set_Terrain_Type_Grasslands(10, 10, 0);
        int16_t t = At(10, 10);
        ASSERT_TRUE(t == 162 || t == 172) << t;
        seen[t == 162 ? 0 : 1] = true;
        Set_Terrain_Type_Forest(12, 10, 0);
        ASSERT_TRUE(At(12, 10) == 163 || At(12, 10) == 183 || At(12, 10) == 184);
        seen[2] = seen[2] || At(12, 10) == 184;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(TerrainChanges, MineralsReplacedAndClearedKeepTheFlags)
{
    Set_Square(5, 5, 0, tt_Grasslands, ts_Nightshade | ts_Gold);
    // Only the ore part of the byte is exchanged, gold for coal, and clearing likewise leaves the
    // nightshade flag in place.
    Replace_Minerals(5, 5, 0, ts_Coal);
    EXPECT_EQ(_map_square_terrain_specials[World_Square_Index(5, 5, 0)], ts_Nightshade | ts_Coal);
    Clear_Terrain_Specials(5, 5, 0);
    EXPECT_EQ(_map_square_terrain_specials[World_Square_Index(5, 5, 0)], ts_Nightshade);
    EXPECT_EQ(Depletion_Event(0), -1);
    EXPECT_EQ(New_Mineral_Event(0), -1);
}

TEST_F(TerrainChanges, CityNamesAreFreshAndComeFromOtherRacesAfter200Tries)
{
    char name[CITY_NAME_SIZE];
    Random_City_Name_By_Race(rt_Orc, name);
    EXPECT_EQ(std::string(name).rfind("R12N", 0), 0u) << name;
    // Cities take up every name of the race, so the next draw cannot succeed within it and must
    // turn to another race, whose names lack the prefix R12N but still begin with R.
    for (int k = 0; k < CITYNAME_NAMES_PER_RACE; k++) {
        int16_t c = Rules_City(0, 2 * k, 5, 0, {.race = rt_Orc, .population = 1});
        std::string taken = rules_test::Test_City_Name(rt_Orc, k);
        for (char &ch : taken) ch = (char)tolower(ch);  // compared ignoring case
        snprintf(_CITIES[c].name, sizeof(_CITIES[c].name), "%s", taken.c_str());
    }
    Random_City_Name_By_Race(rt_Orc, name);
    EXPECT_NE(std::string(name).rfind("R12N", 0), 0u) << name;
    EXPECT_EQ(name[0], 'R');
}
