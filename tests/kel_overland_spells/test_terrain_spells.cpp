// The map-square, city and node spells, and the chaos channels.
#include <set>
#include <tuple>

#include "Spells_Fixture.h"
#include "magic/City_Node_Spells.h"
#include "magic/Spell_Effect_Support.h"
#include "magic/Terrain_Spells.h"
#include "world/Army_Services.h"
#include "world/Chaos_Channels.h"
#include "world/Game_Settings.h"
#include "world/Map_Feature_Records.h"
#include "world/Road_Connections.h"
#include "world/Roads.h"
#include "world/Square_Queries.h"

using namespace spells_test;

namespace {

using TerrainSpells = Spells_Test;

int16_t Terrain(int x, int y, int p = 0) { return _world_maps[World_Square_Index(x, y, p)]; }
void Set(int x, int y, int16_t t, int p = 0) { _world_maps[World_Square_Index(x, y, p)] = t; }

TEST_F(TerrainSpells, ChangeTerrainMapAndRefusals)
{
    // A forest counts as one only where the human has explored.
    for (int square = 0; square < WORLD_SIZE; square++) _square_explored[square] = 1;
    struct Case {
        int16_t before;
        bool (*after)(void);
    } cases[] = {
        {tt_Grasslands, [] { return Square_Is_Forest(10, 10, 0) != 0; }},
        {tt_Forest, [] { return Square_Is_Grasslands(10, 10, 0) != 0; }},
        {tt_Swamp, [] { return Square_Is_Grasslands(10, 10, 0) != 0; }},
        {tt_Volcano, [] { return Square_Is_Mountain(10, 10, 0) != 0; }},
        {tt_Mountain, [] { return Square_Is_Hills(10, 10, 0) != 0; }},
    };
    for (const Case &c : cases) {
        Set(10, 10, c.before);
        Change_Terrain_Square(10, 10, 0);
        EXPECT_TRUE(c.after()) << c.before << " -> " << Terrain(10, 10);
    }
    // The human: the ocean refused (35), a node refused (34), then grassland taken.
    Install_Recorder();
    Set(5, 5, tt_Ocean);
    Set(6, 6, tt_Nature_Node);
    Set(7, 7, tt_Grasslands);
    picks = {{5, 5, 0}, {6, 6, 0}, {7, 7, 0}};
    EXPECT_EQ(Cast_Change_Terrain(0), 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{35, 34}));
    EXPECT_TRUE(Square_Is_Forest(7, 7, 0));
    // Cancelled: nothing changes.
    EXPECT_EQ(Cast_Change_Terrain(0), 0);
}

// The squares the explore service was asked for, and the map window a screen reports.
using Squares = std::set<std::tuple<int, int, int>>;
Squares revealed;
int16_t window_x = 0, window_y = 0;

// The squares of the 12 by 10 window at (left, top): columns wrap, rows outside the world are left out.
Squares Window_Squares(int left, int top, int plane)
{
    Squares squares;
    for (int column = 0; column < 12; column++) {
        for (int row = 0; row < 10; row++) {
            if (top + row < 40) squares.insert({(left + column) % 60, top + row, plane});
        }
    }
    return squares;
}

TEST_F(TerrainSpells, EarthLoreRevealsTheMapWindowAsPlaced)
{
    Army_Screen_Services army = {};
    army.set_square_explored_flags = [](int16_t x, int16_t y, int16_t p) { revealed.insert({x, y, p}); };
    Army_Set_Screen_Services(army);
    struct Reveal {
        int16_t map_x, map_y, left, top;
    };
    // The window at the top-left, across the seam and the bottom edge, and at column 60 (read as 0).
    for (const Reveal &c : {Reveal{0, 0, 0, 0}, Reveal{55, 35, 55, 35}, Reveal{60, 10, 0, 10}}) {
        revealed.clear();
        Earth_Lore_Reveal(c.map_x, c.map_y, 1);
        EXPECT_EQ(revealed, Window_Squares(c.left, c.top, 1)) << c.map_x << "," << c.map_y;
    }
    struct Cast {
        int16_t caster;
        bool window_service;
        Pick pick;
        int left, top;  // -1: nothing revealed
    };
    const Cast casts[] = {
        {0, true, {5, 5, 1}, 2, 1},    // the window as the screen placed it, not centred on the pick
        {0, false, {5, 2, 0}, 59, 0},  // no screen: centred on the pick, kept within the world
        {0, false, {30, 38, 0}, 24, 30},
        {1, true, {5, 5, 1}, -1, -1},  // a computer caster learns nothing
    };
    for (const Cast &c : casts) {
        SCOPED_TRACE(c.left * 100 + c.top);
        Install_Recorder();
        if (c.window_service) {
            Magic_Services services = magic_services;
            window_x = 2;
            window_y = 1;
            services.map_window_origin = [](int16_t *x, int16_t *y) {
                *x = window_x;
                *y = window_y;
            };
            Magic_Set_Services(services);
        }
        picks = {c.pick};
        revealed.clear();
        EXPECT_EQ(Cast_Earth_Lore(c.caster), c.caster == 0 ? 1 : 0);
        const Squares expected = c.left < 0 ? Squares{} : Window_Squares(c.left, c.top, c.pick.c);
        EXPECT_EQ(revealed, expected);
    }
    Army_Set_Screen_Services({});
}

// The scene's frames as a screen calls them: length frames, then -1 when the scene runs to its end.
int16_t scene_length = 0;
bool scene_ends = true;
int16_t scene_frames_asked = -1;
int16_t first_changed_frame = -1;
bool (*square_changed)(void) = nullptr;

TEST_F(TerrainSpells, ChangeTerrainAndCorruptionChangeTheSquareAtTheirFrameWhateverTheScene)
{
    Set_Game_Settings_Word(GS_SPELL_ANIMATIONS, 1);
    for (int square = 0; square < WORLD_SIZE; square++) _square_explored[square] = 1;  // a forest shows as one
    struct Case {
        int16_t spell;
        int16_t length;
        bool ends;
        bool installed;
        int16_t frames_asked, changed_at;  // changed_at -1: after the scene
    };
    const Case cases[] = {
        {15, 12, true, true, 12, 8},   // held to 12 frames, the terrain changes at frame 8
        {15, 5, false, true, 12, -1},  // a short scene ended early still changes it
        {15, 0, false, false, -1, -1}, {85, 15, true, true, 0, 11},  // Corruption at frame 11 of the scene's own frames
        {85, 3, true, true, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spell * 100 + c.length);
        Set(10, 10, tt_Grasslands);
        Flags(10, 10) = 0;
        square_changed = c.spell == 15 ? +[] { return Square_Is_Forest(10, 10, 0) != 0; }
                                       : +[] { return Flags(10, 10) == sf_Corruption; };
        Install_Recorder();
        if (c.installed) {
            Magic_Services services = magic_services;
            services.square_scene = [](int16_t, int16_t, int16_t, int16_t, int16_t frames, void (*at_frame)(int16_t)) {
                scene_frames_asked = frames;
                for (int16_t f = 0; f < scene_length; f++) {
                    at_frame(f);
                    if (first_changed_frame < 0 && square_changed()) first_changed_frame = f;
                }
                if (scene_ends) at_frame(-1);
            };
            Magic_Set_Services(services);
        }
        scene_length = c.length;
        scene_ends = c.ends;
        scene_frames_asked = -1;
        first_changed_frame = -1;
        picks = {{10, 10, 0}};
        EXPECT_EQ(c.spell == 15 ? Cast_Change_Terrain(0) : Cast_Corruption(0), 1);
        EXPECT_EQ(scene_frames_asked, c.frames_asked);
        EXPECT_EQ(first_changed_frame, c.changed_at);
        EXPECT_TRUE(square_changed());
    }
}

TEST_F(TerrainSpells, TransmuteTwiceGivesBackTheMineral)
{
    for (uint8_t mineral = 1; mineral <= 6; mineral++) {
        _map_square_terrain_specials[World_Square_Index(3, 3, 0)] = mineral;
        Transmute_Square(3, 3, 0);
        EXPECT_NE(_map_square_terrain_specials[World_Square_Index(3, 3, 0)], mineral);
        Transmute_Square(3, 3, 0);
        EXPECT_EQ(_map_square_terrain_specials[World_Square_Index(3, 3, 0)], mineral);
    }
    _map_square_terrain_specials[World_Square_Index(3, 3, 0)] = 4;
    Transmute_Square(3, 3, 0);
    EXPECT_EQ(_map_square_terrain_specials[World_Square_Index(3, 3, 0)], 1);
    Install_Recorder();
    _map_square_terrain_specials[World_Square_Index(4, 4, 0)] = 8;  // Quork: refused
    picks = {{4, 4, 0}};
    EXPECT_EQ(Cast_Transmute(0), 0);
    EXPECT_EQ(messages, (std::vector<int16_t>{40}));
}

TEST_F(TerrainSpells, CorruptionRemovesARoadAndItsTradeLink)
{
    const int16_t a = Build_City(0, 10, 10, 0, TARGET_CITY);
    const int16_t b = Build_City(0, 14, 10, 0, TARGET_CITY);
    for (int x = 10; x <= 14; x++) Make_Road((int16_t)x, 10, 0);
    Reset_City_Road_Connection_Bitfields();
    ASSERT_TRUE(_CITIES[a].road_connections[b / 8] & (1u << (b % 8)));
    Install_Recorder();
    picks = {{12, 10, 0}};
    EXPECT_EQ(Cast_Corruption(0), 1);
    EXPECT_EQ(Flags(12, 10), sf_Corruption);
    EXPECT_FALSE(_CITIES[a].road_connections[b / 8] & (1u << (b % 8)));
    // Already corrupted, and water: refused with their records.
    Set(13, 13, tt_Ocean);
    picks = {{12, 10, 0}, {13, 13, 0}};
    EXPECT_EQ(Cast_Corruption(0), 0);
    EXPECT_EQ(messages, (std::vector<int16_t>{42, 43}));
}

TEST_F(TerrainSpells, RaiseVolcanoOnAWardedCityDoesNothing)
{
    spells[98].magic_realm = 2;
    const int16_t city = Build_City(1, 20, 20, 0, TARGET_CITY);
    _CITIES[city].enchantments[ce_Chaos_Ward] = 2;
    Install_Recorder();
    picks = {{20, 20, 0}};
    EXPECT_EQ(Cast_Raise_Volcano(0), 1);
    EXPECT_TRUE(Square_Is_Grasslands(20, 20, 0));
    EXPECT_EQ(_players[0].volcanoes, 0);
    // Unwarded: the volcano rises and the caster owns it.
    picks = {{25, 25, 0}};
    EXPECT_EQ(Cast_Raise_Volcano(0), 1);
    EXPECT_TRUE(Square_Is_Volcano(25, 25, 0));
    EXPECT_EQ(Flags(25, 25) & sf_Volcano_Owner_Mask, 1);
    EXPECT_EQ(_players[0].volcanoes, 1);
}

TEST_F(TerrainSpells, EnchantRoadReachesAcrossTheSeam)
{
    Make_Road(58, 10, 0);
    Make_Road(1, 10, 0);
    Make_Road(3, 10, 0);  // outside the 5 by 5 square
    Install_Recorder();
    picks = {{0, 10, 0}};
    EXPECT_EQ(Cast_Enchant_Road(0), 1);
    EXPECT_TRUE(Flags(58, 10) & sf_Enchanted_Road);
    EXPECT_TRUE(Flags(1, 10) & sf_Enchanted_Road);
    EXPECT_FALSE(Flags(3, 10) & sf_Enchanted_Road);
    EXPECT_FALSE(Flags(59, 10) & sf_Enchanted_Road);  // no road there
}

TEST_F(TerrainSpells, FloatingIslandTakesEightButNotNine)
{
    spells[43].Param_Bytes[0] = FOOT;
    Set(30, 30, tt_Ocean);
    Set(31, 31, tt_Ocean);
    for (int i = 0; i < 9; i++) Build_Unit(0, FOOT, 30, 30, 0, TARGET_UNIT);
    for (int i = 0; i < 8; i++) Build_Unit(0, FOOT, 31, 31, 0, TARGET_UNIT);
    Install_Recorder();
    picks = {{30, 30, 0}, {31, 31, 0}};
    const int16_t before = _units;
    EXPECT_EQ(Cast_Floating_Island(0), 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{60}));
    ASSERT_EQ(_units, before + 1);
    EXPECT_EQ(_UNITS[before].wx, 31);
}

TEST_F(TerrainSpells, ChaosChannelsOnAFlyingArcherGivesFieryBreath)
{
    _unit_type_table[FLYER].Ranged_Type = 20;
    for (int i = 0; i < 20; i++) {
        _units = 0;
        const int16_t unit = Build_Unit(0, FLYER, 5, 5, 0, TARGET_UNIT);
        EXPECT_EQ(Apply_Chaos_Channels(unit), 2);
        EXPECT_EQ(_UNITS[unit].mutations, UM_CHAOS_CHANNELS_FIERY_BREATH);
    }
    // A creature is refused (29), then a plain unit takes a channel.
    Install_Recorder();
    const int16_t creature = Build_Unit(0, CREATURE, 6, 6, 0, TARGET_UNIT);
    const int16_t soldier = Build_Unit(0, FOOT, 6, 6, 0, TARGET_UNIT);
    picks = {{creature, -1, -1}, {soldier, -1, -1}};
    EXPECT_EQ(Cast_Chaos_Channels(0), 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{29}));
    EXPECT_NE(_UNITS[soldier].mutations & 0x1C, 0);
    EXPECT_EQ(_UNITS[creature].mutations, 0);
}

TEST_F(TerrainSpells, CityAndNodeSpellsRefuseWhatTheyCannotAdd)
{
    Install_Recorder();
    const int16_t walled = Build_City(0, 10, 10, 0, TARGET_CITY);
    _CITIES[walled].bldg_status[35] = 1;
    const int16_t open = Build_City(0, 12, 12, 0, TARGET_CITY);
    picks = {{walled, -1, -1}, {open, -1, -1}};
    EXPECT_EQ(Cast_Wall_Of_Stone(0), 1);
    EXPECT_EQ(_CITIES[open].bldg_status[35], 1);

    // Spell Ward: a city with every ward is refused (44); the unattended choice takes the first missing.
    for (int w = 0; w < 5; w++) _CITIES[walled].enchantments[ce_Nature_Ward + w] = 1;
    _CITIES[open].enchantments[ce_Nature_Ward] = 1;
    picks = {{walled, -1, -1}, {open, -1, -1}};
    EXPECT_EQ(Cast_Spell_Ward(0), 1);
    EXPECT_EQ(_CITIES[open].enchantments[ce_Sorcery_Ward], 1);

    _NODES[0].owner_idx = -1;
    _NODES[1].owner_idx = 0;
    _NODES[2].owner_idx = 1;
    _NODES[2].flags = 1;
    _NODES[3].owner_idx = 1;
    picks = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {3, -1, -1}};
    EXPECT_EQ(Cast_Warp_Node(0), 1);
    EXPECT_EQ(_NODES[3].flags & 1, 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{65, 44, 31, 32, 30}));
}

}  // namespace
