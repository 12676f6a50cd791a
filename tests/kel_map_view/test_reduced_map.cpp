// The reduced map and its brackets, the list screens' blinking mark, centring and clamping the map
// window, the cartographer's picture and the tower test.

#include "Map_View_Fixture.h"
#include "Palette.h"
#include "Test_Contrast.h"

namespace {

using ReducedMap = Map_View_Test;

// The left column is cx - w/2 wrapped into 0 to 59, the top row cy - h/2 left as it falls. For 20,
// 20 in a 58 by 30 map, 20 - 29 = -9 becomes 51 and 20 - 15 gives 5. A centre in row 2 gives -13,
// and the picture has to cope with rows outside the world. Odd sizes halve downwards: 49 and 33
// give 24 and 16.
TEST_F(ReducedMap, CoordsCentreTheMapAndWrapOnlyTheColumn)
{
    struct Case {
        int16_t cx, cy, w, h, left, top;
    } cases[] = {
        {20, 20, 58, 30, 51, 5},  {29, 20, 58, 30, 0, 5},   {30, 20, 58, 30, 1, 5},
        {59, 2, 58, 30, 30, -13}, {10, 38, 49, 33, 46, 22},
    };
    for (const Case &c : cases) {
        // Neither -99 is a possible answer here, so an output left unwritten fails the comparison.
        int16_t left = -99, top = -99;
        Reduced_Map_Coords(&left, &top, c.cx, c.cy, c.w, c.h);
        EXPECT_EQ(left, c.left) << c.cx;
        EXPECT_EQ(top, c.top) << c.cy;
    }
}

TEST_F(ReducedMap, ThePictureShowsExploredTerrainAndCitiesThere)
{
    Explore(10, 5, 0);
    Explore(12, 5, 0);
    Explore(59, 6, 0);
    // The forest lies under the city of player 1, so the pixel at 17, 5 also proves that a city's
    // colour goes over the terrain's.
    _world_maps[World_Square_Index(12, 5, 0)] = tt_Forest;
    Build_City(1, 12, 5, 0, {.population = 5});
    Build_City(5, 59, 6, 0, {.population = 5});
    Build_City(0, 14, 5, 0, {.population = 5});  // unexplored: not shown
    _players[1].banner_id = 3;
    // With its left edge at 55 the picture shows column x at (x - 55) modulo 60: 10 lands at 15,
    // 12 at 17 and 59 at 4, while the mark asked for at 11, 5 lands at 16. The seam between
    // columns 59 and 0 therefore falls inside the picture.
    Create_Reduced_Map_Picture(55, 0, 0, reduced.data(), 58, 30, 11, 5, 1);
    // The buffer starts with the width and height as little-endian words, and a reader of the
    // picture relies on them.
    EXPECT_EQ(LE_U16(reduced.data()), 58);
    EXPECT_EQ(LE_U16(reduced.data() + 2), 30);
    EXPECT_EQ(Reduced_Pixel(15, 5), m_terrain_lbx_002[tt_Grasslands]);
    EXPECT_EQ(Reduced_Pixel(17, 5), 201) << "banner 3";
    EXPECT_EQ(Reduced_Pixel(4, 6), 50) << "neutral, across the seam";
    EXPECT_EQ(Reduced_Pixel(19, 5), 1) << "a city on an unexplored square";
    EXPECT_EQ(Reduced_Pixel(16, 5), 15) << "the mark";
    EXPECT_EQ(Reduced_Pixel(0, 0), 1);

    // Plane 1 takes its own colours; rows above the world stay blank.
    Explore(12, 0, 1);
    // A top of -3 puts world row 0 in picture row 3, so row 2 lies above the world and keeps the
    // blank colour 1. Plane 1 looks its terrain up 762 entries further on in the same table.
    Create_Reduced_Map_Picture(10, -3, 1, reduced.data(), 58, 30, 0, 0, 0);
    EXPECT_EQ(Reduced_Pixel(2, 3), m_terrain_lbx_002[762 + tt_Grasslands]);
    EXPECT_EQ(Reduced_Pixel(2, 2), 1);
}

// The main screen makes the same picture every frame: a change to any square it read, or to the
// colour table in place, shows in the next one.
TEST_F(ReducedMap, APictureMadeAgainShowsWhatChangedSinceTheLast)
{
    Explore(12, 5, 0);
    Explore(13, 5, 0);
    // Left edge 55 puts the world columns 12, 13 and 14 at picture columns 17, 18 and 19.
    auto make = [&] { Create_Reduced_Map_Picture(55, 0, 0, reduced.data(), 58, 30, 0, 0, 0); };
    make();
    make();
    ASSERT_EQ(Reduced_Pixel(17, 5), m_terrain_lbx_002[tt_Grasslands]);
    EXPECT_EQ(Reduced_Pixel(19, 5), 1);

    Explore(14, 5, 0);
    make();
    EXPECT_EQ(Reduced_Pixel(19, 5), m_terrain_lbx_002[tt_Grasslands]) << "a square explored";
    _world_maps[World_Square_Index(13, 5, 0)] = tt_Forest;
    make();
    EXPECT_EQ(Reduced_Pixel(18, 5), m_terrain_lbx_002[tt_Forest]) << "terrain changed";
    // The table is shared, so its entry is kept and put back; the picture made after that must
    // return to the old colour too.
    uint8_t was = m_terrain_lbx_002[tt_Grasslands];
    m_terrain_lbx_002[tt_Grasslands] = (uint8_t)(was + 1);
    make();
    EXPECT_EQ(Reduced_Pixel(17, 5), was + 1) << "the colour table rewritten in place";
    m_terrain_lbx_002[tt_Grasslands] = was;
    make();
    EXPECT_EQ(Reduced_Pixel(17, 5), was);
    // The squares are unchanged but the left edge moves to 54, so picture column 18 now shows
    // world column 12, grassland, where the picture before showed the forest of column 13.
    Create_Reduced_Map_Picture(54, 0, 0, reduced.data(), 58, 30, 0, 0, 0);
    EXPECT_EQ(Reduced_Pixel(18, 5), was) << "another window";
}

TEST_F(ReducedMap, TheWorldWindowDrawsBracketsAroundTheMapWindow)
{
    Explore_All(0);
    Create_Reduced_Map_Picture(0, 0, 0, reduced.data(), 58, 30, 0, 0, 0);
    // The brackets stand one pixel outside the 12 by 10 map window centred in the picture. The
    // window takes picture columns 23 to 34 and rows 10 to 19, so the corners fall at 22 and 35,
    // and at 9 and 20; adding 251 and 21 gives the screen positions below.
    Draw_World_Window(251, 21, 58, 30);
    // Corners at columns 273 and 286, rows 30 and 41, with arms two pixels long.
    const int corners[][2] = {{273, 30}, {274, 30}, {275, 30}, {273, 31}, {273, 32}, {286, 30}, {285, 30},
                              {284, 30}, {286, 31}, {286, 32}, {273, 41}, {273, 40}, {273, 39}, {274, 41},
                              {275, 41}, {286, 41}, {286, 40}, {286, 39}, {285, 41}, {284, 41}};
    for (const auto &p : corners) EXPECT_EQ(page.At(p[0], p[1]), 13) << p[0] << "," << p[1];
    // Halfway between two arms nothing may be drawn, otherwise the brackets have become a closed
    // frame.
    EXPECT_NE(page.At(280, 30), 13);
    EXPECT_NE(page.At(273, 35), 13);
    // The picture covers columns 251 to 308 and rows 21 to 50. Its first and last pixels carry
    // terrain, and the columns just outside stay untouched.
    EXPECT_EQ(page.At(251, 21), m_terrain_lbx_002[tt_Grasslands]);
    EXPECT_EQ(page.At(250, 21), 0);
    EXPECT_EQ(page.At(308, 50), m_terrain_lbx_002[tt_Grasslands]);
    EXPECT_EQ(page.At(309, 50), 0);
}

TEST_F(ReducedMap, TheListScreensMarkIsWhiteInFourFramesOfEight)
{
    Explore_All(0);
    int white = 0;
    for (int frame = 0; frame < 8; frame++) {
        List_Screen_Draw_Reduced_Map(100, 100, 49, 33, 0, 30, 20);
        // The mark sits at the middle of the 49 by 33 map, offset 24, 16. That is the square 30,
        // 20 less the map's origin 6, 4, which the checks after the loop read.
        white += page.At(100 + 24, 100 + 16) == 15;
    }
    EXPECT_EQ(white, 4);
    EXPECT_EQ(reduced_map_x, 6);
    EXPECT_EQ(reduced_map_y, 4);
}

// The left column is x - 6 wrapped round the 60 columns, and the top row is y - 5 held between 0
// and 30, as ten rows must fit in a world of 40. So 3 gives 57, row 2 gives 0 and row 38 gives 30.
// A column past the seam is taken too: 63 gives 57.
TEST_F(ReducedMap, CenterMapPlacesTheSquareInColumnSixAndRowFive)
{
    Explore_All(0);
    int16_t unit = Build_Unit(0, TYPE_FIGHTER, 3, 20);
    struct Case {
        int16_t x, y, left, top;
    } cases[] = {{3, 20, 57, 15}, {30, 2, 24, 0}, {30, 38, 24, 30}, {63, 35, 57, 30}, {6, 5, 0, 0}};
    for (const Case &c : cases) {
        int16_t wx = -1, wy = -1;
        Center_Map(&wx, &wy, c.x, c.y, 0);
        EXPECT_EQ(wx, c.left) << c.x;
        EXPECT_EQ(wy, c.top) << c.y;
        EXPECT_EQ(_prev_world_x, wx);
        EXPECT_EQ(_prev_world_y, wy);
    }
    int16_t wx = 0, wy = 0;
    // The last case left the window at 0, 0, so this call has to move it and refill the entity
    // table before the unit is found in its cell.
    Center_Map(&wx, &wy, 3, 20, 0);
    EXPECT_EQ(Entity(6, 5), unit) << "the entity table follows";
    // No scrolling afterwards.
    Draw_Maps(0, 20, 12, 10, &wx, &wy, 0, _prev_world_x, _prev_world_y, 0);
    // The target equals the position already held, so drawing the maps has no distance to cover
    // and must leave both coordinates alone.
    EXPECT_EQ(wx, 57);
    EXPECT_EQ(wy, 15);
}

// The city view takes two squares on each side of the centre: left is x - 2 with wrapping, top is
// y - 2 held at 0 or more. Row 37 gives 35, the lowest top that still fits five rows in 40.
TEST_F(ReducedMap, CityCenterMapPlacesAFiveByFiveView)
{
    struct Case {
        int16_t x, y, left, top;
    } cases[] = {{1, 1, 59, 0}, {30, 20, 28, 18}, {30, 37, 28, 35}, {30, 36, 28, 34}};
    for (const Case &c : cases) {
        int16_t wx = -1, wy = -1;
        City_Center_Map(&wx, &wy, c.x, c.y, 0);
        EXPECT_EQ(wx, c.left) << c.x;
        EXPECT_EQ(wy, c.top) << c.y;
    }
}

// The target column wraps into 0 to 59 and the row is held between 0 and 30. When the way west
// over the seam is short, the current column 0 is renamed 60: towards 55 the map then moves 5
// columns west instead of 55 east. From column 10, or towards 49, the current column stays as it
// is.
TEST_F(ReducedMap, TheClampKeepsTheTargetOnTheMapAndScrollsTheShortWayWest)
{
    struct Case {
        int16_t map_x, target_x, target_y, clamped_x, clamped_y, map_x_after;
    } cases[] = {
        {0, 55, 35, 55, 30, 60}, {0, -3, -2, 57, 0, 60}, {0, 64, 10, 4, 10, 0},
        {10, 55, 3, 55, 3, 10},  {0, 49, 3, 49, 3, 0},
    };
    for (const Case &c : cases) {
        _map_x = c.map_x;
        _prev_world_x = c.target_x;
        _prev_world_y = c.target_y;
        Clamp_Map_Window_Position();
        EXPECT_EQ(_prev_world_x, c.clamped_x) << c.target_x;
        EXPECT_EQ(_prev_world_y, c.clamped_y) << c.target_y;
        EXPECT_EQ(_map_x, c.map_x_after) << c.target_x;
    }
    // Column 60 is drawn exactly as column 0.
    Explore_All(0);
    // Neighbouring columns get different terrain, so a drawing shifted by a column would change
    // the hash.
    for (int x = 0; x < 12; x++) _world_maps[World_Square_Index(x, 3, 0)] = (int16_t)(tt_Grasslands + x % 6);
    // This city is one column west of the window's left edge. From 60 that is plain 59, but from 0
    // it is -1 and needs wrapping, so the two drawings reach it by different sums.
    Build_City(0, 59, 4, 0, {.population = 5});
    Reset_Map_Draw();
    Draw_Map_Window(0, 20, 12, 10, 0, 0, 0);
    uint64_t at_zero = page.Hash();
    // Without the clearing, pixels left by the first drawing could hide something the second fails
    // to draw.
    Clear_Page();
    // The animation goes back to its first step so that only the column differs between the two
    // drawings.
    map_anim_cycle = 0;
    Reset_Map_Draw();
    Draw_Map_Window(0, 20, 12, 10, 60, 0, 0);
    EXPECT_EQ(page.Hash(), at_zero);
}

TEST_F(ReducedMap, TheCartographerDrawsExploredSquaresFourByFour)
{
    // The filler 0xEE makes a byte that the drawing should have written but did not stand out from
    // a genuine 0.
    std::vector<uint8_t> buffer(CARTOGRAPH_BUFFER_BYTES, 0xEE);
    Explore(0, 0, 0);
    Explore(59, 39, 0);
    Explore(10, 10, 0, 9);  // bottom-left and bottom-right explored: the top row is blacked out
    ASSERT_NE(current_palette, nullptr);
    Cartograph_Screen_Draw_Map_Terrain(0, buffer.data());
    const uint8_t *table = buffer.data();
    for (int k = 0; k < 256; k++) {
        if (k == 102 || k == 103) {
            EXPECT_EQ(table[k], 0);
        } else {
            const uint8_t *rgb = current_palette + 3 * k;
            // Division is by whole numbers and blue counts half: a colour of 63, 63, 63 gives (63
            // + 63 + 31) / 5 = 31, so 255, the highest value a byte holds.
            EXPECT_EQ(table[k], (rgb[0] + rgb[1] + rgb[2] / 2) / 5 + 224) << k;
        }
    }
    const uint8_t *picture = buffer.data() + 256;
    EXPECT_EQ(LE_U16(picture), 240);
    EXPECT_EQ(LE_U16(picture + 2), 160);
    // Pixels are stored column by column, 160 to a column, so x is the factor and y the offset.
    auto pixel = [&](int x, int y) { return picture[PICTURE_BITMAP_HEADER + x * 160 + y]; };
    const uint8_t *grass = Terrain_Square_Picture(0, 0, 0);
    ASSERT_NE(grass, nullptr);
    // Each square takes every fifth pixel of its terrain picture, columns and rows 0, 5, 10 and
    // 15, passed through the colour table. The terrain picture is also stored by columns, 18
    // pixels each.
    for (int k = 0; k < 4; k++)
        for (int m = 0; m < 4; m++) EXPECT_EQ(pixel(k, m), table[grass[PICTURE_BITMAP_HEADER + 5 * k * 18 + 5 * m]]);
    // Square 59, 39 starts at 4 * 59 = 236 and 4 * 39 = 156, the last block of the picture.
    EXPECT_EQ(pixel(236, 156), pixel(0, 0));
    EXPECT_EQ(pixel(4, 0), 0) << "unexplored";
    for (int k = 0; k < 4; k++) EXPECT_EQ(pixel(40 + k, 40), 0) << "value 9 blacks out the top row";
    EXPECT_EQ(pixel(40, 41), pixel(0, 1));
}

// The cartographer draws a colour as the palette's colour at 224 plus its lightness: on the stand-in
// terrain and the built-in palette, most of a square's sixteen pixels wear its kind's colour, on both
// planes (the sea blue, not tan; grassland green, not near black).
TEST_F(ReducedMap, TheCartographersTerrainWearsTheColoursOfItsKinds)
{
    Load_Palette(0, -1, 0);
    using Looks = bool (*)(int r, int g, int b);
    // The bounds keep like colours apart: forest must have green under 25 where grassland needs 28
    // or more, and hills keep red under 40 where desert needs 50.
    const struct {
        int16_t terrain;
        const char *kind;
        Looks looks;
    } cases[] = {
        {tt_Ocean, "sea", [](int r, int g, int b) { return b > r + 10 && b > g + 10; }},
        {tt_Shore_First, "shore", [](int r, int g, int b) { return g > r + 10 && b > r + 10; }},
        {tt_Grasslands, "grassland", [](int r, int g, int b) { return g > r + 10 && g > b + 10 && g >= 28; }},
        {tt_Forest, "forest", [](int r, int g, int b) { return g > r + 10 && g > b + 10 && g < 25; }},
        {tt_Hills, "hills", [](int r, int g, int b) { return r > g && g > b && r < 40; }},
        {tt_Mountain, "mountain", [](int r, int g, int b) { return r == g && g == b && r >= 30 && r < 50; }},
        {tt_Desert, "desert", [](int r, int g, int b) { return r > g && g > b + 10 && r >= 50; }},
        {tt_Tundra, "tundra", [](int r, int g, int b) { return r >= 45 && g >= 45 && b >= 45; }},
    };
    std::vector<uint8_t> buffer(CARTOGRAPH_BUFFER_BYTES, 0);
    for (int16_t plane = 0; plane < NUM_PLANES; plane++) {
        int16_t x = 0;
        for (const auto &c : cases) {
            _world_maps[World_Square_Index(x, 0, plane)] = c.terrain;
            Explore(x, 0, plane);
            x++;
        }
        Cartograph_Screen_Draw_Map_Terrain(plane, buffer.data());
        const uint8_t *pixels = buffer.data() + 256 + PICTURE_BITMAP_HEADER;
        x = 0;
        for (const auto &c : cases) {
            int alike = 0;
            for (int k = 0; k < 4; k++)
                for (int m = 0; m < 4; m++) {
                    // The case's place in the list is its world column, four picture columns wide.
                    // Hills, the fifth, have x = 4 and so take columns 16 to 19. The pixel found
                    // there is an index into the palette at three bytes a colour.
                    const uint8_t *rgb = current_palette + 3 * pixels[(4 * x + k) * CARTOGRAPH_HEIGHT + m];
                    alike += c.looks(rgb[0], rgb[1], rgb[2]) ? 1 : 0;
                }
            // Four of the sixteen pixels may be of another colour, which leaves room for detail in
            // the terrain picture.
            EXPECT_GE(alike, 12) << c.kind << " on plane " << plane;
            x++;
        }
    }
}

// 224 to 250 rise in lightness, so the cartographer's map keeps the terrain's light and dark; 251
// to 255 stay darker than the light inks they shadow and outline.
TEST_F(ReducedMap, TheCartographersColoursRiseInLightness)
{
    // The relative luminance of the built-in palette's colour.
    auto lightness = [](int index) {
        // The colour is read from the built-in image itself, so the result does not depend on
        // which palette is loaded.
        return Test_Luminance(Palette_Builtin_Image() + PALETTE_COLORS_OFFSET + 3 * index);
    };
    for (int index = 225; index <= 250; index++) EXPECT_GT(lightness(index), lightness(index - 1)) << index;
    // Colour 243 stands for the light inks here.
    for (int index = 251; index <= 255; index++) EXPECT_LT(lightness(index), lightness(243)) << index;
}

TEST_F(ReducedMap, TowersArePassableUntilAPlanarSeal)
{
    // The tower goes into slot 2, so the search has to look past the first records to find it.
    _TOWERS[2] = Tower_Record{14, 9, -1, 0};
    EXPECT_EQ(IsPassableTower(14, 9), 1);
    EXPECT_EQ(IsPassableTower(15, 9), 0);
    // The seal belongs to player 2, not player 0, and still closes the tower.
    _players[2].Globals[ge_Planar_Seal] = 1;
    EXPECT_EQ(IsPassableTower(14, 9), 0);
    _world_maps[World_Square_Index(5, 5, 1)] = tt_Ocean;
    EXPECT_EQ(Square_Is_Sailable__NIU(5, 5, 1), 1);
    EXPECT_EQ(Square_Is_Sailable__NIU(6, 5, 1), 0);
}

}  // namespace
