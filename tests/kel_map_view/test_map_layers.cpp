// The map layers on the stand-in pictures: what each draws where, what a city hides, the seam,
// the node owners' setting, the warped node's own random state, and refused squares.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Animation.h"
#include "Log_Capture.h"
#include "Map_View_Fixture.h"
#include "STU_Log.h"
#include "overland/Unit_Figure.h"
#include "random.h"
#include "world/Game_Settings.h"

namespace {

// Each test fills in world records by hand, calls one layer's drawing function or the whole
// window, then reads the page back by counting pixels. The arguments 0, 20, 12, 10 place a window
// of 12 by 10 squares at screen x 0, y 20; the world square at its top left and the plane follow.
class MapLayers : public Map_View_Test {
protected:
    // Parts of one square of the main window: the far corners of its four quarters.
    int Corner(int column, int row, int corner)
    {
        // Bit 0 of the corner picks the right side and bit 1 the lower one, so 0 to 3 are
        // top-left, top-right, bottom-left and bottom-right. Each block is 8 by 8 pixels: corner 3
        // covers x + 12 to x + 19 and y + 10 to y + 17, ending on the square's last pixel.
        int x = Square_X(column) + ((corner & 1) ? 12 : 0);
        int y = Square_Y(row) + ((corner & 2) ? 10 : 0);
        return Painted(x, y, x + 7, y + 7);
    }
    int Square_Painted(int column, int row)
    {
        // The bounds are inclusive, so 19 and 17 span a square of 20 by 18 pixels without counting
        // its neighbours.
        return Painted(Square_X(column), Square_Y(row), Square_X(column) + 19, Square_Y(row) + 17);
    }
};

// Counts matching lines, not matches: a line holding the text twice still adds one. The match is
// case-sensitive.
int Lines_With(const std::string &text, const std::string &part)
{
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
    return n;
}

TEST_F(MapLayers, ACityHidesMineralsAndGameButNotNightshade)
{
    Explore_All(0);
    // Both squares get the same specials. Only square 2 gets a city, so square 4 shows that the
    // marks are drawn when no city is there.
    for (int x : {2, 4}) {
        _map_square_terrain_specials[World_Square_Index(x, 2, 0)] = ts_Gold | ts_Wild_Game | ts_Nightshade;
    }
    Build_City(0, 2, 2, 0, {.population = 5});
    // The city layer is not drawn here. A blank corner therefore means the layer left the mark
    // out, not that a city picture was painted over it.
    Draw_Map_Minerals(0, 20, 12, 10, 0, 0, 0);
    Draw_Map_Biota(0, 20, 12, 10, 0, 0, 0);
    // Stand-in places: nightshade top-right, the mineral bottom-left, wild game top-left.
    EXPECT_GT(Corner(4, 2, 1), 0);
    EXPECT_GT(Corner(4, 2, 2), 0);
    EXPECT_GT(Corner(4, 2, 0), 0);
    EXPECT_GT(Corner(2, 2, 1), 0) << "nightshade shows under a city";
    EXPECT_EQ(Corner(2, 2, 2), 0) << "a mineral is hidden under a city";
    EXPECT_EQ(Corner(2, 2, 0), 0) << "wild game is hidden under a city";
}

TEST_F(MapLayers, CorruptionAndTheHuntersLodge)
{
    Explore_All(0);
    _map_square_flags[World_Square_Index(1, 1, 0)] = sf_Corruption;
    // The bit 0x10 is set beside ts_Wild_Game, not instead of it, so both marks compete for the
    // square.
    _map_square_terrain_specials[World_Square_Index(3, 1, 0)] = ts_Wild_Game | 0x10;
    _map_square_flags[World_Square_Index(5, 1, 0)] = sf_Corruption;
    // Square 5 carries the same corruption as square 1. Only its cleared explored byte can account
    // for it staying blank.
    _square_explored[World_Square_Index(5, 1, 0)] = 0;
    Draw_Map_Biota(0, 20, 12, 10, 0, 0, 0);
    // Stand-in places and colours: corruption bottom-right, the lodge's dark green body over the
    // wild game's brown.
    EXPECT_GT(Corner(1, 1, 3), 0);
    EXPECT_GT(Count_Colour(Square_X(3), Square_Y(1), Square_X(3) + 19, Square_Y(1) + 17, 80), 0);
    EXPECT_EQ(Count_Colour(Square_X(3), Square_Y(1), Square_X(3) + 19, Square_Y(1) + 17, 52), 0)
        << "the lodge covers the wild game's mark";
    EXPECT_EQ(Square_Painted(5, 1), 0) << "nothing on an unexplored square";
}

TEST_F(MapLayers, CitiesReachOneColumnBeyondTheWindowEdge)
{
    Explore_All(0);
    Build_City(0, 59, 4, 0, {.population = 20});  // the largest frame reaches into the square beside it
    Draw_Map_Cities(0, 20, 12, 10, 0, 0, 0);
    // Only the part of the picture that spills past its own square can land here, since the city's
    // square lies wholly left of the screen.
    EXPECT_GT(Painted(0, Square_Y(4), 5, Square_Y(4) + 17), 0) << "x 59 with the window at 0 is column -1";
    EXPECT_EQ(Painted(0, 0, 319, 19), 0) << "clipped to the map window";

    Clear_Page();
    // Drops the city at x 59; if it stayed, its spill would keep the page from being blank in the
    // second half of the test.
    _cities = 0;
    Build_City(0, 58, 4, 0, {.population = 20});
    Draw_Map_Cities(0, 20, 12, 10, 0, 0, 0);
    EXPECT_EQ(Painted(0, 0, 319, 199), 0) << "two columns left of the window";
}

TEST_F(MapLayers, CitiesTakeTheirOwnersColoursWallsAndSize)
{
    Explore_All(0);
    _players[1].banner_id = 2;
    Build_City(0, 2, 2, 0, {.population = 1});
    Build_City(1, 6, 2, 0, {.population = 20, .built = {bt_City_Walls}});
    // Player 5 is the neutral player, whose colours do not come from a banner set in this test.
    Build_City(5, 2, 6, 0, {.population = 9, .built = {bt_City_Walls}});
    Draw_Map_Cities(0, 20, 12, 10, 0, 0, 0);
    // City pictures are larger than a square, so the count takes in a margin of 6 pixels on each
    // side. The cities stand four squares apart to keep these areas from overlapping.
    auto colours_in = [&](int column, int row, uint8_t colour) {
        return Count_Colour(Square_X(column) - 6, Square_Y(row) - 6, Square_X(column) + 25, Square_Y(row) + 23, colour);
    };
    // Body 215 and wall 218 of banner 0: 97 - 1 and 100 - 1.
    EXPECT_GT(colours_in(2, 2, 96), 0);
    EXPECT_EQ(colours_in(2, 2, 99), 0) << "no walls";
    // Banner 2: 206 - 1 and 209 - 1.
    EXPECT_GT(colours_in(6, 2, 205), 0);
    EXPECT_GT(colours_in(6, 2, 208), 0) << "walls";
    EXPECT_GT(colours_in(6, 2, 205), colours_in(2, 2, 96)) << "a large city draws its largest frame";
    // The neutral player's colours are 51..55.
    EXPECT_GT(colours_in(2, 6, 52), 0);
    EXPECT_GT(colours_in(2, 6, 55), 0);
    // 214 to 218 are the colours stored in the pictures before the owner's are put in. One left on
    // the page would be a pixel that was never recoloured.
    for (int c = 214; c <= 218; c++) EXPECT_EQ(Count_Colour(0, 0, 319, 199, (uint8_t)c), 0);
}

// The map window draws the same city pictures every frame: a city drawn again takes its owner's
// new colours, and a picture rewritten in place draws its new bytes.
TEST_F(MapLayers, ACityDrawnAgainShowsItsNewColoursAndPicture)
{
    Explore_All(0);
    _players[1].banner_id = 2;
    Build_City(1, 6, 2, 0, {.population = 20, .built = {bt_City_Walls}});
    // Returns a copy of the whole page, so that later draws do not change the frames being
    // compared.
    auto draw = [&] {
        Clear_Page();
        Draw_Map_Cities(0, 20, 12, 10, 0, 0, 0);
        return std::vector<uint8_t>(page.Pixels(), page.Pixels() + SCREEN_SIZE);
    };
    auto body = [&](uint8_t colour) {
        return Count_Colour(Square_X(6) - 6, Square_Y(2) - 6, Square_X(6) + 25, Square_Y(2) + 23, colour);
    };
    std::vector<uint8_t> banner_2 = draw();
    // An unchanged world must give an identical page twice; otherwise the later comparisons could
    // not tie a difference to the banner or the picture.
    EXPECT_EQ(draw(), banner_2);
    // Without this check the zero count after the banner change would prove nothing, as colour 205
    // might never have been drawn.
    ASSERT_GT(body(205), 0);
    _players[1].banner_id = 3;
    draw();
    EXPECT_EQ(body(205), 0);
    EXPECT_GT(body(164), 0) << "banner 3's body colour, 165 - 1";
    _players[1].banner_id = 2;
    // Going back to the first banner must give the first page byte for byte, with nothing left of
    // banner 3.
    EXPECT_EQ(draw(), banner_2);

    // One body pixel of the last frame drawn (population 20 shows frame 4) becomes a wall pixel.
    uint8_t *picture = IMG_OVL_Walled_City;
    ASSERT_NE(picture, nullptr);
    const uint8_t *data = nullptr;
    uint32_t length = 0;
    // Stops the test on failure, because the search below reads through the pointer and length set
    // by this call.
    ASSERT_TRUE(FLIC_Frame_Data(picture, 4, &data, &length));
    uint8_t *body_pixel = nullptr;
    // Finds the first byte of value 215 in the frame. FLIC_Frame_Data hands back a const pointer,
    // so the same address is rebuilt from the writable picture: the frame's offset in the picture
    // plus i.
    for (uint32_t i = 0; i < length && body_pixel == nullptr; i++)
        if (data[i] == 215) body_pixel = picture + (data - picture) + i;
    ASSERT_NE(body_pixel, nullptr);
    *body_pixel = 218;
    EXPECT_NE(draw(), banner_2) << "the picture rewritten in place";
    *body_pixel = 215;
    // The loaded picture itself was changed, so the byte is put back, and the first page must
    // return with it.
    EXPECT_EQ(draw(), banner_2);
}

TEST_F(MapLayers, AnOwnedTowerTakesOneBannerColour)
{
    Explore_All(0);
    // The towers are drawn for plane 1 below, so that plane has to be explored as well.
    Explore_All(1);
    _TOWERS[0] = Tower_Record{3, 3, 1, 0};
    _TOWERS[1] = Tower_Record{5, 3, -1, 0};
    Draw_Map_Towers(0, 20, 12, 10, 0, 0, 1);
    int x = Square_X(3), y = Square_Y(3);
    // A square has 20 x 18 = 360 pixels, so more than 200 means that one colour fills most of it.
    EXPECT_GT(Count_Colour(x, y, x + 19, y + 17, 175), 200);
    for (int shade = 224; shade <= 228; shade++) EXPECT_EQ(Count_Colour(x, y, x + 19, y + 17, (uint8_t)shade), 0);
    EXPECT_GT(Square_Painted(5, 3), 0) << "towers stand on both planes";
}

TEST_F(MapLayers, ARoadOnColumnZeroJoinsColumnFiftyNine)
{
    Explore_All(0);
    _map_square_flags[World_Square_Index(0, 5, 0)] = sf_Road;
    // Column 59 lies outside a window that starts at column 0. The road piece can only appear if
    // the neighbour lookup wraps round the world.
    _map_square_flags[World_Square_Index(59, 5, 0)] = sf_Road;
    _map_square_flags[World_Square_Index(8, 5, 0)] = sf_Road;  // no neighbour: nothing
    Draw_Map_Roads(0, 20, 12, 10, 0, 0, 0);
    int y = Square_Y(5);
    EXPECT_GT(Count_Colour(Square_X(0), y, Square_X(0) + 9, y + 17, 6), 0) << "towards the west";
    // Starts at pixel 12, leaving out the two middle columns 10 and 11, where the western piece
    // may end.
    EXPECT_EQ(Count_Colour(Square_X(0) + 12, y, Square_X(0) + 19, y + 17, 6), 0);
    EXPECT_EQ(Square_Painted(8, 5), 0);

    // Enchanted roads take the road animation's frame: 198 + frame in the stand-in.
    Clear_Page();
    _map_square_flags[World_Square_Index(0, 5, 0)] = sf_Road | sf_Enchanted_Road;
    // Picks a frame other than the first: 198 + 3 gives the colour 201 counted below.
    road_anim_ctr = 3;
    Draw_Map_Roads(0, 20, 12, 10, 0, 0, 0);
    EXPECT_GT(Count_Colour(Square_X(0), y, Square_X(0) + 9, y + 17, 201), 0);
}

TEST_F(MapLayers, OnlyLairsOfTypesFourToTenAreDrawn)
{
    Explore_All(0);
    // 4 and 10 are the two ends of the drawn range and 9 lies inside it; 2 and 11 fall outside.
    const uint8_t types[] = {2, 4, 9, 10, 11};
    for (int i = 0; i < 5; i++) {
        _LAIRS[i] = Lair_Record{};
        // The lairs go to columns 1, 3, 5, 7 and 9, with an empty column between neighbours.
        _LAIRS[i].wx = (uint8_t)(1 + 2 * i);
        _LAIRS[i].wy = 1;
        _LAIRS[i].Intact = 1;
        _LAIRS[i].type = types[i];
    }
    // A copy of the type 4 lair, which is drawn at (3, 1). It differs only in its row and in
    // Intact, so Intact has to be what leaves (3, 3) blank.
    _LAIRS[5] = _LAIRS[1];
    _LAIRS[5].wy = 3;
    _LAIRS[5].Intact = 0;
    Draw_Map_Lairs(0, 20, 12, 10, 0, 0, 0);
    EXPECT_EQ(Square_Painted(1, 1), 0);
    EXPECT_GT(Square_Painted(3, 1), 0);
    EXPECT_GT(Square_Painted(5, 1), 0);
    EXPECT_GT(Square_Painted(7, 1), 0);
    EXPECT_EQ(Square_Painted(9, 1), 0);
    EXPECT_EQ(Square_Painted(3, 3), 0) << "a cleared lair";
}

TEST_F(MapLayers, NodeAurasOnlyWithShowNodeOwners)
{
    Explore_All(0);
    Node_Record &node = _NODES[2];
    node = Node_Record{};
    node.wx = 4;
    node.wy = 4;
    node.owner_idx = 1;
    // The power is also the number of aura squares in use: with 2, entries 0 and 1 count and entry
    // 2 is ignored.
    node.power = 2;
    node.Aura_Xs[0] = 4;
    node.Aura_Ys[0] = 4;
    node.Aura_Xs[1] = 5;
    node.Aura_Ys[1] = 4;
    node.Aura_Xs[2] = 6;  // beyond the power
    node.Aura_Ys[2] = 4;
    node.flags = 1;
    Draw_Map_Nodes(0, 20, 12, 10, 0, 0, 0);
    EXPECT_EQ(Painted(0, 0, 319, 199), 0) << "no aura and no warp with the setting off";
    Set_Game_Settings_Word(16, 1);
    // The warp is taken off for the second pass, so the colours counted below come from the aura
    // alone.
    node.flags = 0;
    Draw_Map_Nodes(0, 20, 12, 10, 0, 0, 0);
    EXPECT_GT(Count_Colour(Square_X(4), Square_Y(4), Square_X(4) + 19, Square_Y(4) + 17, COL_Banners[1][2]), 0);
    EXPECT_GT(Count_Colour(Square_X(5), Square_Y(4), Square_X(5) + 19, Square_Y(4) + 17, COL_Banners[1][2]), 0);
    EXPECT_EQ(Square_Painted(6, 4), 0);
}

TEST_F(MapLayers, TheWarpedNodeLeavesTheGamesRandomDrawsAlone)
{
    Explore_All(0);
    Set_Game_Settings_Word(16, 1);
    Node_Record &node = _NODES[0];
    node = Node_Record{};
    node.wx = 4;
    node.wy = 4;
    node.owner_idx = 0;
    node.power = 1;
    node.Aura_Xs[0] = 4;
    node.Aura_Ys[0] = 4;
    node.flags = 1;
    Set_Random_Seed(12345);
    // Read after seeding, so that only calls made while drawing can change it. The counter would
    // also catch a draw that used the game's generator and then put the seed back.
    uint64_t calls = g_random_call_count;
    for (int frame = 0; frame < 5; frame++) Draw_Map_Window(0, 20, 12, 10, 0, 0, 0);
    EXPECT_EQ(Get_Random_Seed(), 12345u);
    EXPECT_EQ(g_random_call_count, calls);
    // The warp's offsets have to stay within -1 to 1 after five frames of changes.
    for (int8_t offset : m_node_warp_shear_array) {
        EXPECT_GE(offset, -1);
        EXPECT_LE(offset, 1);
    }
    EXPECT_GT(Count_Colour(Square_X(4), Square_Y(4), Square_X(4) + 19, Square_Y(4) + 17, 13), 0)
        << "the warped node's picture";
    EXPECT_TRUE(page.Guards_Intact());
}

TEST_F(MapLayers, PartlyExploredSquaresDarkenTheirUnexploredCorners)
{
    Explore_All(0);
    // 5: bottom-left and top-right explored.
    _square_explored[World_Square_Index(3, 3, 0)] = 5;
    _square_explored[World_Square_Index(4, 3, 0)] = 0;
    Draw_Map_Window(0, 20, 12, 10, 0, 0, 0);
    // The four probes sit 2 pixels in from the square's corners. Colour 17 is expected at top-left
    // and bottom-right, the two corners that 5 leaves unexplored.
    int x = Square_X(3), y = Square_Y(3);
    EXPECT_EQ(page.At(x + 2, y + 2), 17);
    EXPECT_EQ(page.At(x + 17, y + 15), 17);
    EXPECT_NE(page.At(x + 17, y + 2), 17);
    EXPECT_NE(page.At(x + 2, y + 15), 17);
    EXPECT_EQ(Square_Painted(4, 3), 0) << "an unexplored square is black";

    // The repaint blacks out what was drawn after the map.
    Fill(Square_X(4), Square_Y(3), Square_X(4) + 19, Square_Y(3) + 17, 40);
    Redraw_Map_Unexplored_Area(0, 20, 12, 10, 0, 0, 0);
    EXPECT_EQ(Square_Painted(4, 3), 0);
    // Nothing was painted over this square, so the repaint must leave its dark corner dark.
    EXPECT_EQ(page.At(x + 2, y + 2), 17);
}

TEST_F(MapLayers, RefusedSquaresAreDrawnUnexploredAndReportedOnce)
{
    Explore_All(0);
    _world_maps[World_Square_Index(3, 3, 0)] = 2000;
    // A terrain index whose place in the picture table points past the pictures.
    std::vector<uint8_t> table(m_terrain_lbx_001, m_terrain_lbx_001 + m_terrain_lbx_001_length);
    // The table has two bytes for each terrain index. They are changed in a copy, and the global
    // pointer is turned to it, so the loaded table keeps its contents.
    table[2 * tt_Swamp] = 0x05;
    table[2 * tt_Swamp + 1] = 200;
    uint8_t *loaded = m_terrain_lbx_001;
    m_terrain_lbx_001 = table.data();
    _world_maps[World_Square_Index(6, 3, 0)] = tt_Swamp;
    // Entry 1 has no place for plane 1's terrain 762.
    Explore_All(1);
    _world_maps[World_Square_Index(2, 2, 1)] = 762;

    Log_Capture log;
    // The same squares are refused in each of the three frames, yet the log may hold one line from
    // each function.
    for (int frame = 0; frame < 3; frame++) {
        int16_t x = 0, y = 0;
        Draw_Maps(0, 20, 12, 10, &x, &y, 0, 0, 0, 0);
    }
    EXPECT_EQ(Square_Painted(3, 3), 0);
    EXPECT_EQ(Square_Painted(6, 3), 0);
    // A refusal affects its own square only; the one between the two refused squares is still
    // drawn.
    EXPECT_GT(Square_Painted(4, 3), 0);
    Clear_Page();
    Draw_Map_Window(0, 20, 12, 10, 0, 0, 1);
    EXPECT_EQ(Square_Painted(2, 2), 0);
    EXPECT_GT(Square_Painted(3, 2), 0);
    // The pointer must go back before the local table is destroyed at the end of the test. The
    // drawing checks above are EXPECTs, which do not leave the test early.
    m_terrain_lbx_001 = loaded;
    std::string text = log.Finish();
    // The two squares are (3, 3) and (6, 3), counted within a single frame.
    EXPECT_EQ(Lines_With(text, "Draw_Map_Terrain: refused to draw 2 squares"), 1) << text;
    EXPECT_EQ(Lines_With(text, "Draw_Map_Unexplored_Area: refused"), 1) << text;
    EXPECT_EQ(Lines_With(text, "Redraw_Map_Unexplored_Area: refused"), 1) << text;
    // This shorter text also matches the line counted first. A total of one therefore means the
    // refusal on plane 1 added no second line.
    EXPECT_EQ(Lines_With(text, "Draw_Map_Terrain: refused"), 1) << "still refusing: no new line\n" << text;
    EXPECT_TRUE(page.Guards_Intact());
}

TEST_F(MapLayers, AnotherPlaneRedrawsNothingAndIsReported)
{
    Log_Capture log;
    Fill(0, 20, 239, 199, 40);
    Redraw_Map_Unexplored_Area(0, 20, 12, 10, 0, 0, 2);
    std::string text = log.Finish();
    // The window is 240 by 180 pixels, and each must keep the fill colour: a refused plane is not
    // blacked out.
    EXPECT_EQ(Count_Colour(0, 20, 239, 199, 40), 240 * 180);
    // The count is the whole window, 12 x 10 = 120 squares.
    EXPECT_EQ(Lines_With(text, "Redraw_Map_Unexplored_Area: refused to draw 120 squares"), 1) << text;
}

}  // namespace
