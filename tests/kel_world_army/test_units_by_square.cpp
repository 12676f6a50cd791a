// The gathered squares answer exactly as the plain scans: same units, same order, same limits,
// also after units were killed since the gathering.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/City_Record.h"
#include "world/Unit_Death.h"
#include "world/Units_By_Square.h"

namespace {

class UnitsBySquare : public World_Test {
protected:
    // A crowded corner of both planes: one square with more units than any list takes, owners of
    // every kind (dead ones included), units off the map, cities with and without an owner.
    void SetUp() override
    {
        World_Test::SetUp();
        // The fixed seed builds the same world on each run. The helper returns 0 to n - 1 from the
        // bits above the lowest 16, because the low bits of such a generator repeat after short
        // cycles.
        uint32_t state = 12345;
        auto next = [&state](int n) {
            state = state * 1103515245u + 12345u;
            return (int)((state >> 16) % (uint32_t)n);
        };
        const int8_t owners[] = {0, 1, 2, 5, -1, 7};
        _units = 0;
        // Units 0 to 129 crowd onto (3, 3) of plane 0. Later ones scatter over columns 2 to 5 and
        // rows 2 to 4 of both planes, except multiples of 97, such as 194, which go off the map.
        for (int u = 0; u < 700; u++) {
            const int8_t owner = owners[next(6)];
            int wx = 3, wy = 3, wp = 0;
            if (u >= 130 && u % 97 == 0) {
                wx = 200, wp = 0xFF;
            } else if (u >= 130) {
                wx = 2 + next(4), wy = 2 + next(3), wp = next(2);
            }
            Build_Unit(owner, 0, wx, wy, wp, {.road_turns = 0});
        }
        _cities = 0;
        for (int wp = 0; wp < NUM_PLANES; wp++)
            for (int wy = 2; wy < 5; wy++)
                for (int wx = 2; wx < 6; wx++) Build_City(owners[next(6)], wx, wy, wp, {.buildings = 0});
        // This puts a second, ownerless city on the crowded square; the next one lies off the map
        // at column 250.
        Build_City(-1, 3, 3, 0, {.buildings = 0});
        Build_City(1, 250, 3, 0, {.buildings = 0});
    }

    // The plain scan supplies the expected answer, so no list is written down here. Comparing
    // vectors cut to the returned count checks length, units and order together.
    static void Expect_Same_Answers(const Units_By_Square *index, const char *when)
    {
        int16_t count = 0, list[ARMY_AT_SQUARE_MAX];
        int16_t indexed_count = 0, indexed_list[ARMY_AT_SQUARE_MAX];
        for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
            Army_At_City(city_idx, &count, list);
            Army_At_City_By_Square(index, city_idx, &indexed_count, indexed_list);
            EXPECT_EQ(std::vector<int16_t>(list, list + count),
                      std::vector<int16_t>(indexed_list, indexed_list + indexed_count))
                << when << ", city " << city_idx;
        }
        struct Square {
            int16_t wx, wy, wp;
        };
        // These squares each break a bound: column below 0, column 60, row 40, plane 2, and the
        // place given to the units off the map. The loops then add a border of squares around the
        // populated block.
        std::vector<Square> squares = {{-1, 3, 0}, {60, 3, 0}, {3, 40, 0}, {3, 3, 2}, {200, 3, 255}};
        for (int16_t wp = 0; wp < NUM_PLANES; wp++)
            for (int16_t wy = 1; wy < 6; wy++)
                for (int16_t wx = 1; wx < 7; wx++) squares.push_back({wx, wy, wp});
        for (const Square &s : squares) {
            Army_At_Square_1(s.wx, s.wy, s.wp, &count, list);
            Army_At_Square_1_By_Square(index, s.wx, s.wy, s.wp, &indexed_count, indexed_list);
            EXPECT_EQ(std::vector<int16_t>(list, list + count),
                      std::vector<int16_t>(indexed_list, indexed_list + indexed_count))
                << when << ", square " << s.wx << "," << s.wy << "," << s.wp;
        }
    }
};

TEST_F(UnitsBySquare, AnswersAsTheScansBeforeAndAfterKillings)
{
    // Static storage starts the index zeroed and keeps it off the stack.
    static Units_By_Square index;
    Units_By_Square_Build(&index);
    int16_t count = 0, list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1_By_Square(&index, 3, 3, 0, &count, list);
    // Without a full list here, the comparisons could pass without ever reaching the list limit.
    ASSERT_EQ(count, ARMY_AT_SQUARE_MAX) << "the crowded square fills a whole list";
    Expect_Same_Answers(&index, "as gathered");

    // Every third unit dies and the index is deliberately not built again, so its queries must
    // leave out units that died after they were gathered.
    for (int16_t u = 0; u < _units; u += 3) Kill_Unit(u, kum_Plain);
    Expect_Same_Answers(&index, "after killings");
}

}  // namespace
