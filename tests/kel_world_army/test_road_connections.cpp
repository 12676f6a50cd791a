// Cities joined by roads on one landmass, and the road-building path.
#include "Army_Fixture.h"
#include "world/Path_Finder.h"
#include "world/Road_Connections.h"

using namespace army_test;

namespace {

// Adds the road bit and keeps the square's other flags.
void Road(int wx, int wy, int wp) { _map_square_flags[World_Square_Index(wx, wy, wp)] |= sf_Road; }

// Both ends are included; x1 must not exceed x2, since the line does not wrap around the map.
void Road_Line(int x1, int x2, int wy, int wp)
{
    for (int x = x1; x <= x2; x++) Road(x, wy, wp);
}

// Each city keeps a bit set of its partners, eight to a byte: city 9 is bit 1 of byte 1. Reads the
// link from both sides and fails the test if they disagree, so a one-way link cannot pass as
// either answer.
bool Joined(int a, int b)
{
    const bool ab = _CITIES[a].road_connections[b / 8] & (1u << (b % 8));
    const bool ba = _CITIES[b].road_connections[a / 8] & (1u << (a % 8));
    EXPECT_EQ(ab, ba) << a << " " << b;
    return ab && ba;
}

// The joining as the path finder itself decides it, city by city.
void Reference_Connections(uint8_t sets[NUM_CITIES][13])
{
    // The size is spelled out because an array parameter is only a pointer, whose sizeof would not
    // cover the table.
    memset(sets, 0, NUM_CITIES * 13);
    // Holds one plane's costs going in and the predecessors coming out, so the costs must be
    // written again for each city's search.
    static uint8_t buffer[MOVEPATH_FIND_BUFFER_SIZE];
    for (int c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        bool on_road = false;
        // Looks at the eight squares around the city and not at its own. Columns wrap, so column
        // -1 becomes 59, while rows beyond the map are skipped.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int y = city.wy + dy;
                if ((dx || dy) && y >= 0 && y < WORLD_HEIGHT &&
                    (_map_square_flags[World_Square_Index((city.wx + dx + 60) % 60, y, city.wp)] & sf_Road))
                    on_road = true;
            }
        // A city with no road next to it starts no search, though a lower-numbered city may still
        // reach it.
        if (!on_road) continue;
        const uint8_t land = _landmasses[World_Square_Index(city.wx, city.wy, city.wp)];
        for (int sq = 0; sq < WORLD_SIZE; sq++) {
            const int i = city.wp * WORLD_SIZE + sq;
            // Just road squares on the city's own landmass get cost 1. The rest, bare city squares
            // included, get 255 and are closed to the search.
            buffer[sq] = ((_map_square_flags[i] & sf_Road) && _landmasses[i] == land) ? 1 : 255;
        }
        Move_Path_Find(city.wx, city.wy, buffer);
        const int16_t *from = Move_Path_Predecessors(buffer);
        // Looks at higher-numbered cities alone and then sets the bit on both sides. The lower
        // number of a pair thus decides the link, which matters when only one of the two has a
        // road beside it.
        for (int p = c + 1; p < _cities; p++) {
            const City_Record &other = _CITIES[p];
            // The index leaves out the plane, as the buffer covers a single one; the plane has to
            // be compared separately. A square that is its own predecessor was never reached.
            const int sq = other.wy * WORLD_WIDTH + other.wx;
            if (other.wp != city.wp || _landmasses[World_Square_Index(other.wx, other.wy, other.wp)] != land ||
                from[sq] == sq)
                continue;
            sets[c][p / 8] |= (uint8_t)(1u << (p % 8));
            sets[p][c / 8] |= (uint8_t)(1u << (c % 8));
        }
    }
}

}  // namespace

class RoadConnections : public Army_Test {};

// The search has to step onto the partner's own square, so that square needs a road too. Clearing
// it undoes the link, and the second reset also removes the bits left by the first.
TEST_F(RoadConnections, RoadThroughNeighbourSquaresJoinsBothWaysAndOneSquareShortDoesNot)
{
    const int16_t a = Build_City(0, 10, 10, 0);
    const int16_t b = Build_City(0, 16, 10, 0);
    Road(10, 10, 0);
    Road(16, 10, 0);
    Road_Line(11, 15, 10, 0);
    Reset_City_Road_Connection_Bitfields();
    EXPECT_TRUE(Joined(a, b));
    // The road stops one square short of b's square (b's own square carries none).
    _map_square_flags[World_Square_Index(16, 10, 0)] = 0;
    Reset_City_Road_Connection_Bitfields();
    EXPECT_FALSE(Joined(a, b));
    EXPECT_EQ(_CITIES[a].road_connections[0], 0);
}

// One unbroken road runs past all three cities on both planes, so nothing but the plane and the
// landmass number keeps them apart.
TEST_F(RoadConnections, OtherPlanesAndOtherLandmassesAreNeverJoined)
{
    const int16_t a = Build_City(0, 10, 10, 0);
    const int16_t other_plane = Build_City(0, 14, 10, 1);
    const int16_t island = Build_City(0, 12, 10, 0);
    _landmasses[World_Square_Index(12, 10, 0)] = 2;
    for (int p = 0; p < 2; p++) Road_Line(5, 20, 10, p);
    Reset_City_Road_Connection_Bitfields();
    EXPECT_FALSE(Joined(a, other_plane));
    EXPECT_FALSE(Joined(a, island));
    EXPECT_FALSE(Joined(island, other_plane));
}

// The outcome depends on numbering. City a has a road beside it and finds b; after the swap the
// lower number has none and starts no search, and the higher one does not look back at lower
// cities.
TEST_F(RoadConnections, CityWithoutNeighbourRoadIsStillReachedByALowerCity)
{
    // b's neighbours carry no road, so b starts no search; a's search enters b's road square.
    const int16_t a = Build_City(0, 10, 10, 0);
    const int16_t b = Build_City(0, 11, 10, 0);
    const int16_t c = Build_City(0, 30, 30, 0);
    Road(11, 10, 0);
    Road(30, 30, 0);
    Reset_City_Road_Connection_Bitfields();
    EXPECT_TRUE(Joined(a, b));
    EXPECT_FALSE(Joined(b, c));
    EXPECT_FALSE(Joined(a, c));
    // Swapped numbering: the city beside the road now comes first and has no neighbour road.
    std::swap(_CITIES[a], _CITIES[b]);
    Reset_City_Road_Connection_Bitfields();
    EXPECT_FALSE(Joined(a, b));
}

// Ten cities stand at columns 5, 10, up to 50. City 9's partners 0 to 7 fill byte 0 and partner 8
// is bit 0 of byte 1, so clearing the links must reach both bytes.
TEST_F(RoadConnections, CutLinkLosesPartnersAboveIndexEight)
{
    for (int i = 0; i < 10; i++) Build_City(0, 5 + 5 * i, 10, 0);
    Road_Line(0, 59, 10, 0);
    Reset_City_Road_Connection_Bitfields();
    EXPECT_TRUE(Joined(0, 9));
    EXPECT_TRUE(Joined(8, 9));
    EXPECT_EQ(_CITIES[9].road_connections[0], 0xFF);
    EXPECT_EQ(_CITIES[9].road_connections[1], 0x01);
    // Cut the road on both sides of city 9 (x 50), the seam included.
    _map_square_flags[World_Square_Index(49, 10, 0)] = 0;
    // The road circles the whole row. With the gap at 49 alone, city 9 could still go east through
    // 59 to 0 and on to the others.
    _map_square_flags[World_Square_Index(52, 10, 0)] = 0;
    Reset_Landmass_Road_Connection_Bitfields(50, 10, 0);
    for (int c = 0; c < 9; c++) EXPECT_FALSE(Joined(c, 9)) << c;
    EXPECT_TRUE(Joined(0, 8));
    EXPECT_EQ(_CITIES[9].road_connections[0], 0);
    EXPECT_EQ(_CITIES[9].road_connections[1], 0);
}

// The road between the cities is already cut when the first reset runs, so the link that survives
// is the old one: a reset for landmass 1 does not touch cities on landmass 3. The second reset
// starts from their own square and drops it.
TEST_F(RoadConnections, LandmassResetLeavesOtherLandmassesAlone)
{
    const int16_t a = Build_City(0, 10, 10, 0);
    const int16_t b = Build_City(0, 12, 10, 0);
    Road_Line(9, 13, 10, 0);
    Reset_City_Road_Connection_Bitfields();
    ASSERT_TRUE(Joined(a, b));
    for (int x = 8; x <= 14; x++) _landmasses[World_Square_Index(x, 10, 0)] = 3;
    _map_square_flags[World_Square_Index(11, 10, 0)] = 0;
    Reset_Landmass_Road_Connection_Bitfields(30, 30, 0);  // landmass 1: neither city
    EXPECT_TRUE(Joined(a, b));
    Reset_Landmass_Road_Connection_Bitfields(10, 10, 0);
    EXPECT_FALSE(Joined(a, b));
}

TEST_F(RoadConnections, SameSetsAsThePathFinderOnRandomRoadNetworks)
{
    // A fixed start value lets a failing round be repeated. The generator's upper bits are used,
    // the lower ones of such a sequence being far less random.
    uint32_t seed = 77;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 40; round++) {
        memset(_map_square_flags, 0, NUM_PLANES * WORLD_SIZE);
        for (int sq = 0; sq < NUM_PLANES * WORLD_SIZE; sq++) {
            // Three vertical stripes, the same on both planes: columns 0 to 19 are landmass 1, 20
            // to 39 are 2 and 40 to 59 are 3. Column 45 gives 1 + 45 / 20 = 3. Roads crossing a
            // stripe's edge must not join cities.
            _landmasses[sq] = (uint8_t)(1 + (sq % WORLD_WIDTH) / 20);
            if (next(100) < 45) _map_square_flags[sq] = sf_Road;
        }
        _cities = 0;
        // From 20 to 99 cities, so partner numbers spread over nearly all of the 13 bytes in a
        // set.
        const int cities = 20 + (int)next(80);
        for (int c = 0; c < cities; c++) {
            // Rows 0 and 39 and road-less rows now and then, to meet the path finder's row rules.
            const int wy = next(10) == 0 ? (next(2) ? 0 : 39) : (int)next(40);
            Build_City((int)next(5), (int)next(60), wy, (int)next(2));
        }
        if (round % 4 == 0) {
            for (int x = 0; x < WORLD_WIDTH; x++) _map_square_flags[World_Square_Index(x, 20, 0)] = 0;
        }
        static uint8_t expected[NUM_CITIES][13];
        Reference_Connections(expected);
        Reset_City_Road_Connection_Bitfields();
        // Whole sets are compared, so a surplus bit fails as surely as a missing one.
        for (int c = 0; c < _cities; c++)
            ASSERT_EQ(memcmp(_CITIES[c].road_connections, expected[c], 13), 0) << "round " << round << " city " << c;
    }
}

TEST_F(RoadConnections, RoadPathPrefersRoadsAndStaysOnTheLandmass)
{
    int8_t xs[ROAD_PATH_MAX_STEPS], ys[ROAD_PATH_MAX_STEPS];
    // Straight across is 4 steps of open land (cost 8); the road bends by a row and costs 6 for 5 steps.
    for (int x = 11; x <= 14; x++) Road(x, 11, 0);
    Road(15, 10, 0);
    // The straight route has five steps as well, so the length proves little; the first step down
    // to row 11 shows that the road was taken. The list leaves out the start and ends with the
    // goal.
    ASSERT_EQ(OVL_GetRoadPath(10, 10, 15, 10, 0, xs, ys), 5);
    EXPECT_EQ(xs[0], 11);
    EXPECT_EQ(ys[0], 11);
    EXPECT_EQ(xs[4], 15);
    EXPECT_EQ(ys[4], 10);
    // A ring of another landmass around the goal leaves it unreachable.
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy) _landmasses[World_Square_Index(30 + dx, 30 + dy, 0)] = 2;
    // The goal keeps landmass 1 and only its ring differs, so here the search itself must fail. In
    // the next call the goal's own number differs. No path is reported as 0 steps, as is a goal
    // equal to the start.
    EXPECT_EQ(OVL_GetRoadPath(10, 10, 30, 30, 0, xs, ys), 0);
    _landmasses[World_Square_Index(40, 30, 0)] = 2;
    EXPECT_EQ(OVL_GetRoadPath(10, 10, 40, 30, 0, xs, ys), 0);  // goal on another island
    _landmasses[World_Square_Index(5, 5, 0)] = 0;
    EXPECT_EQ(OVL_GetRoadPath(5, 5, 10, 10, 0, xs, ys), 0);  // start on water
    EXPECT_EQ(OVL_GetRoadPath(10, 10, 10, 10, 0, xs, ys), 0);
}

TEST_F(RoadConnections, LongRoadPathWritesOnlyTheCallersRoom)
{
    // One winding corridor of land: rows 1, 3, ..., 37 joined at alternate ends, the seam cut.
    for (int sq = 0; sq < WORLD_SIZE; sq++) _landmasses[sq] = 0;
    // Fills columns 0 to 58 and leaves column 59 as water, so the path cannot slip around the
    // seam.
    for (int y = 1; y <= 37; y += 2)
        for (int x = 0; x < WORLD_WIDTH - 1; x++) _landmasses[y * WORLD_WIDTH + x] = 1;
    // Row 2 opens at column 58, row 4 at column 0, and so on in turn. The way to row 37 therefore
    // runs the length of eighteen rows, about 58 steps each and over a thousand in all.
    for (int y = 2; y <= 36; y += 2) _landmasses[y * WORLD_WIDTH + ((y / 2) % 2 ? WORLD_WIDTH - 2 : 0)] = 1;
    // The guard bytes lie directly behind the steps. 127 is neither a column nor a row of the map,
    // so a coordinate written past the end changes them.
    struct Guarded {
        int8_t steps[ROAD_PATH_MAX_STEPS];
        int8_t guard[16];
    } xs, ys;
    memset(&xs, 0x7F, sizeof(xs));
    memset(&ys, 0x7F, sizeof(ys));
    // A path longer than the room is cut to ROAD_PATH_MAX_STEPS. The checks below show that it is
    // the beginning that is kept, the part next to the start.
    ASSERT_EQ(OVL_GetRoadPath(0, 1, 0, 37, 0, xs.steps, ys.steps), ROAD_PATH_MAX_STEPS);
    for (int8_t g : xs.guard) EXPECT_EQ(g, 0x7F);
    for (int8_t g : ys.guard) EXPECT_EQ(g, 0x7F);
    // The first steps of the path: along row 1 eastward.
    EXPECT_EQ(xs.steps[0], 1);
    EXPECT_EQ(ys.steps[0], 1);
    EXPECT_EQ(xs.steps[56], 57);
    EXPECT_EQ(ys.steps[56], 1);
}
