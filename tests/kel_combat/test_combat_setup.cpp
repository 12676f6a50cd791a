/*
 * Checks how a battlefield is generated, how both armies are prepared and placed on it, and how
 * units then find their way and move. Generation fills the global battlefield with terrain, tiles,
 * houses, walls and a cost grid for each way of moving, where 255 closes a cell. Movement turns a
 * grid into a cost map for one unit, then searches that map for a path or for the cells in reach.
 * These maps and results are shared globals that the next call overwrites, so a test reads them
 * right after the call that made them. Most movement tests start from Build_Open_Battlefield() to
 * keep terrain out of the sums.
 */
#include <set>
#include <utility>

#include "Combat_Test.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Path.h"
#include "combat/Combat_Setup.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Stack_Movement.h"

using CombatSetup = Combat_Test;
using CombatDeploy = Combat_Test;
using CombatMove = Combat_Test;
using BattlefieldGen = Combat_Test;
using CombatPath = Combat_Test;

namespace {

// Serves both road arguments of Generate_Combat_Map(), since none of these fields needs a road.
const int16_t NO_ROADS[9] = {};

// Passes on the few inputs the tests vary and holds the rest at 0. The result also depends on the
// current random state, so a test that wants a repeatable field sets the seed first.
void Generate(int16_t structure, int16_t terrain, int16_t walls = 0, int16_t population = 0,
              int16_t attacker_island = 0)
{
    Generate_Combat_Map(structure, 0, NO_ROADS, 0, terrain, NO_ROADS, 0, attacker_island, 0, walls, population, 0);
}

// Collects the house cells as a set, so two houses on one cell would count once. Comparing its
// size with the expected number therefore also shows that no cell is used twice.
std::set<std::pair<int, int>> Houses(void)
{
    std::set<std::pair<int, int>> cells;
    for (int h = 0; h < battlefield->house_count; h++) cells.insert({battlefield->house_x[h], battlefield->house_y[h]});
    return cells;
}

// The four corners of the city square, which covers columns 5 to 8 and rows 10 to 13. A walled
// city puts no house there.
bool Corner(int x, int y) { return (x == 5 || x == 8) && (y == 10 || y == 13); }

}  // namespace

TEST_F(BattlefieldGen, HousesFollowPopulationAndWalls)
{
    Generate(2, 1, 1, 5);
    std::set<std::pair<int, int>> houses = Houses();
    EXPECT_EQ(houses.size(), 5u);
    for (auto [x, y] : houses) EXPECT_FALSE(Corner(x, y)) << x << "," << y;
    EXPECT_EQ(battlefield->walls, 1);
    int standing = 0;
    for (auto &row : battlefield->wall_sections)
        for (int16_t s : row) standing += s == WALL_SECTION_STANDING;
    // The wall is the rim of a 4 x 4 square: 16 sections less the 4 inner ones, which hold 0.
    EXPECT_EQ(standing, 12);
    EXPECT_EQ(battlefield->wall_sections[1][1], 0);

    Generate(2, 1, 1, 20);
    houses = Houses();
    // Population 20 does not give 20 houses; the number stops at 12.
    EXPECT_EQ(houses.size(), 12u);
    for (auto [x, y] : houses) EXPECT_FALSE(Corner(x, y));

    Generate(2, 1, 0, 20);
    // Without walls the count is read directly and not from the set, so this case says nothing
    // about houses sharing a cell.
    EXPECT_EQ(battlefield->house_count, 12);
    for (auto [x, y] : Houses()) EXPECT_TRUE(y >= 10 && y <= 12);
    EXPECT_EQ(battlefield->walls, 0);

    Generate(3, 2, 0, 20);
    EXPECT_EQ(battlefield->centre_code, ccc_Fortress_City);
    // The fortress takes the centre cell itself, so no house may stand there and each cost grid
    // closes it.
    EXPECT_EQ(Houses().count({6, 11}), 0u);
    for (int g = 0; g < NUM_COMBAT_COST_GRIDS; g++) EXPECT_EQ(battlefield->costs[g][Combat_Cell(6, 11)], 255);
}

TEST_F(BattlefieldGen, CostsAndTilesAgreeWithKindsAndTheDiamond)
{
    for (int16_t terrain : {1, 2, 3, 4, 5, 6}) {
        // A fixed seed for each terrain makes a failure repeatable.
        Set_Random_Seed(1000 + terrain);
        Generate(0, terrain);
        for (int y = 0; y < COMBAT_GRID_HEIGHT; y++) {
            for (int x = 0; x < COMBAT_GRID_WIDTH; x++) {
                const int cell = Combat_Cell(x, y);
                // The playable cells form a diamond inside the rectangular grid. Cell 12,12 has
                // sum 24 and difference 0 and is in; cell 0,0 has sum 0 and is out. In row 20 the
                // limits leave one column, 11.
                const bool on = x + y >= 11 && x + y <= 31 && x - y >= -9 && x - y <= 9;
                const uint8_t kind = battlefield->terrain_kinds[cell];
                const int16_t tile = battlefield->tiles[cell];
                const uint8_t ground = battlefield->costs[ccg_Ground][cell];
                if (!on) {
                    for (int g = 0; g < NUM_COMBAT_COST_GRIDS; g++) EXPECT_EQ(battlefield->costs[g][cell], 255);
                    continue;
                }
                EXPECT_EQ(battlefield->costs[ccg_Air][cell], 2);
                EXPECT_EQ(battlefield->costs[ccg_Water][cell], 255);
                // A road sets the base to 1 whatever lies under it, rough ground costs 4 and the
                // rest 2. Trees and rocks can raise a road to 3 and open ground to 4, while rough
                // ground stays at 4.
                const int base = battlefield->roads[cell] ? 1 : kind == ctk_Rough ? 4 : 2;
                EXPECT_GE(ground, base);
                EXPECT_LE(ground, base == 4 ? 4 : base + 2);  // a tree and a rock add one each
                EXPECT_EQ(battlefield->costs[ccg_Second_Ground][cell], ground);
                if (kind == ctk_Plain) {
                    // Tiles 0 to 31 are shared: 4 to 7 belong to dirt and the others to plain
                    // ground, so a plain cell must avoid that gap.
                    EXPECT_TRUE(tile >= 0 && tile <= 31 && !(tile >= 4 && tile <= 7)) << tile;
                }
                if (kind == ctk_Dirt) {
                    EXPECT_TRUE(tile >= 4 && tile <= 7);
                }
                if (kind == ctk_Rough) {
                    EXPECT_TRUE(tile >= 32 && tile <= 47);
                }
            }
        }
    }
}

TEST_F(BattlefieldGen, WaterFieldWithTheAttackersIsland)
{
    // Terrain 0 is open water, and the last argument puts a 3 x 3 island under the attacker. Its
    // cells cost a walker 1; cell 19,12, just past the edge, is closed to walkers and costs a
    // swimmer 2.
    Generate(0, 0, 0, 0, 1);
    for (int y = 10; y <= 12; y++)
        for (int x = 16; x <= 18; x++) EXPECT_EQ(battlefield->costs[ccg_Ground][Combat_Cell(x, y)], 1);
    EXPECT_EQ(battlefield->costs[ccg_Ground][Combat_Cell(19, 12)], 255);
    EXPECT_EQ(battlefield->costs[ccg_Water][Combat_Cell(19, 12)], 2);
    EXPECT_EQ(battlefield->tree_count, 0);
    EXPECT_EQ(battlefield->rock_count, 0);
}

TEST_F(CombatSetup, TheSameSquareGivesTheSameBattlefieldAndKeepsTheRandomState)
{
    Set_Random_Seed(111);
    Build_Battlefield(20, 20, 0);
    Battlefield_Record first = *battlefield;
    EXPECT_EQ(Get_Random_Seed(), 111u);
    // A different seed shows that the field depends on the square and not on the current random
    // state. The seed must also come back unchanged, or entering a battle would alter later rolls.
    Set_Random_Seed(98765);
    Build_Battlefield(20, 20, 0);
    // Compares the whole record byte by byte, so a field that generation left to chance would fail
    // here.
    EXPECT_EQ(memcmp(&first, battlefield, sizeof first), 0);
    EXPECT_EQ(Get_Random_Seed(), 98765u);
    // A tower gives the tower's centre on both planes.
    _TOWERS[0].wx = 20, _TOWERS[0].wy = 20;
    Build_Battlefield(20, 20, 1);
    EXPECT_EQ(battlefield->centre_code, ccc_Tower);
    EXPECT_EQ(battlefield->plane, 1);
}

TEST_F(CombatSetup, PreparesBothSidesAndTheirBonuses)
{
    _combat_defender_player = -1;
    const int16_t a = Build_Battle_Overland_Unit(0);
    const int16_t island = Build_Battle_Overland_Unit(0, BATTLE_ISLAND_TYPE);
    // The temporary vector lives until the end of the full expression, so its pointer is good for
    // the whole call. The test relies on nothing keeping it afterwards.
    EXPECT_EQ(Prepare_All_Battle_Units(2, std::vector<int16_t>{a, island}.data()), 0);
    // With no defending player the call replaces -1 by the constant for an empty side.
    EXPECT_EQ(_combat_defender_player, COMBAT_NO_SIDE);
    EXPECT_EQ(_combat_total_unit_count, 2);
    // The island carries the attacker and sets attacker_on_floating_island, but takes no place on
    // the field itself.
    EXPECT_EQ(battle_units[1].Status, bus_Not_Deployed);
    EXPECT_EQ(attacker_on_floating_island, 1);
    EXPECT_EQ(battle_units[0].Grid_X, 14);
    EXPECT_EQ(battle_units[0].Target_X, 13);
    // Slot 2 lies past the two units in use and is marked destroyed, so a loop over the table does
    // not take it for a fighter.
    EXPECT_EQ(battle_units[2].Status, bus_Destroyed);

    // City defenders gain 3 defence in the automatic resolution only.
    Combat_Tables_Reset();
    _combat_defender_player = 1;
    Battle_Unit_Record &d = Build_Battle_Unit(1, 0, {.melee = 3, .defense = 2});
    // The bonus is written into the unit: 2 becomes 5. The second call therefore starts from 5 and
    // has to leave it there.
    Calc_Battlefield_Bonuses(1);
    EXPECT_EQ(d.Defense, 5);
    Calc_Battlefield_Bonuses(0);
    EXPECT_EQ(d.Defense, 5);
}

TEST_F(CombatSetup, ActionMapMarksUnitsAndReachableCells)
{
    Build_Open_Battlefield();
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0);
    a.Grid_X = 14, a.Grid_Y = 12, a.Move_Halves = 2;
    Battle_Unit_Record &d = Build_Battle_Unit(1, 1);
    d.Grid_X = 12, d.Grid_Y = 12;
    // The map is drawn for the active unit, so the index is set before Assign_Combat_Grids() runs.
    _active_battle_unit = 0;
    Assign_Combat_Grids();
    // The map is indexed row first. A cell with a unit holds that unit's index, so 0 here is the
    // mover itself and 1 the enemy.
    EXPECT_EQ(g_combat_grid_action_map[12][14], 0);
    EXPECT_EQ(g_combat_grid_action_map[12][12], 1);
    EXPECT_EQ(g_combat_grid_action_map[12][13], ACTION_MAP_MOVE);
    // A diagonal step is in reach with 2 half moves as well as a straight one, while column 16,
    // two cells away, is not.
    EXPECT_EQ(g_combat_grid_action_map[11][13], ACTION_MAP_MOVE);
    EXPECT_EQ(g_combat_grid_action_map[12][16], ACTION_MAP_NOTHING);
}

TEST_F(CombatDeploy, SlotsOfBothSides)
{
    std::vector<int16_t> army;
    for (int i = 0; i < 9; i++) army.push_back(Build_Battle_Overland_Unit(0));
    battlefield->walls = 1;
    battlefield->centre_code = ccc_City;
    for (int i = 0; i < 9; i++) Build_Battle_Overland_Unit(1);
    battlefield->centre_code = ccc_Fortress_City;
    // Keeps the walls and centre set by hand above; generating a map would replace them. The flag
    // is a global, so it is put back to 0 straight after the call.
    _combat_skip_map_generation = 1;
    Prepare_All_Battle_Units((int16_t)army.size(), army.data());
    _combat_skip_map_generation = 0;
    // Attackers fill column 14 first, from row 12 outward to 11, 13 and 10, then columns 15 and 16
    // behind it.
    const int expected[9][2] = {{14, 12}, {14, 11}, {14, 13}, {14, 10}, {15, 12},
                                {15, 11}, {15, 13}, {15, 10}, {16, 12}};
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(battle_units[i].Grid_X, expected[i][0]) << i;
        EXPECT_EQ(battle_units[i].Grid_Y, expected[i][1]) << i;
    }
    // The first defender takes the gate at 8,12 and the rest stand inside the walls. Cell 6,11 is
    // absent from the list because the fortress occupies it.
    const int walled[9][2] = {{8, 12}, {8, 11}, {7, 12}, {7, 11}, {7, 13}, {7, 10}, {6, 12}, {6, 13}, {6, 10}};
    for (int i = 0; i < 9; i++) {
        // Just the attacking army is passed in; the defenders are found by the call and follow at
        // indices 9 to 17. They face one column to the right, toward the attacker.
        EXPECT_EQ(battle_units[9 + i].Grid_X, walled[i][0]) << i;
        EXPECT_EQ(battle_units[9 + i].Grid_Y, walled[i][1]) << i;
        EXPECT_EQ(battle_units[9 + i].Target_X, walled[i][0] + 1);
    }
}

TEST_F(CombatDeploy, ArchersToTheFrontAndUnitsOnWater)
{
    for (int i = 0; i < 6; i++) {
        Battle_Unit_Record &bu = Build_Battle_Unit(0, i, {.melee = i == 3 ? 5 : i == 1 ? 4 : 1});
        bu.Ranged_Type = rk_Bow_First;
        bu.Ranged = 3;
    }
    // With archers alone, melee strength decides the order: unit 3 with 5 takes the first slot,
    // unit 1 with 4 the second, and unit 0 is first among the equals at 1.
    Deploy_Battle_Units(0);
    EXPECT_EQ(battle_units[3].Grid_X, 14);
    EXPECT_EQ(battle_units[3].Grid_Y, 12);
    EXPECT_EQ(battle_units[1].Grid_Y, 11);
    EXPECT_EQ(battle_units[0].Grid_Y, 13);

    Combat_Tables_Reset();
    const int16_t ocean = (int16_t)World_Square_Index(_combat_wx, _combat_wy, _combat_wp);
    // Turns the square of the battle into water before the units are checked.
    _world_maps[ocean] = tt_Ocean_Edge;
    Build_Battle_Unit(0, 0);
    Battle_Unit_Record &walker = Build_Battle_Unit(0, 1);
    EXPECT_EQ(Undeployable_Battle_Units_On_Water(0), 2);
    EXPECT_EQ(walker.Status, bus_Not_Deployed);
    // Both units are built again, because the check above has already taken them off the field.
    Build_Battle_Unit(0, 0);
    Battle_Unit_Record &wind = Build_Battle_Unit(0, 1);
    wind.Abilities = UA_WINDWALKING;
    // One wind walker carries its whole side, so the plain unit beside it stays in the fight too.
    EXPECT_EQ(Undeployable_Battle_Units_On_Water(0), 0);
    EXPECT_EQ(battle_units[0].Status, bus_Fighting);
}

TEST_F(CombatDeploy, FigureSetsAndRetreat)
{
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0);
    a.Figure_Set = 0;
    Build_Battle_Unit(0, 1).Figure_Set = 1;
    EXPECT_EQ(Battle_Unit_Pict_Open(), 2);
    a.Status = bus_Dead;
    EXPECT_EQ(Battle_Unit_Pict_Open(), 0);
    // A side of builders may flee when it is hopeless.
    Combat_Tables_Reset();
    Battle_Unit_Record &settler = Build_Battle_Unit(1, 0, {.melee = 0});
    settler.Abilities = UA_CREATEOUTPOST;
    Build_Battle_Unit(0, 1, {.melee = 9, .defense = 9});
    EXPECT_EQ(AI_Retreat_Check(1), 1);
    // The new unit has no melee either, so the side is as weak as before, but it is no longer made
    // up of builders alone and may not flee.
    Build_Battle_Unit(1, 2, {.melee = 0});
    EXPECT_EQ(AI_Retreat_Check(1), 0);
}

TEST_F(CombatMove, WalkingPaysThePathAndTeleportingPaysTwo)
{
    Build_Open_Battlefield();
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0);
    bu.Grid_X = 14, bu.Grid_Y = 12, bu.Move_Halves = 6;
    // Two open cells at 2 each cost 4 of the 6 half moves. The unit ends facing on in the
    // direction it walked, so Target_X is 11.
    Move_Battle_Unit(&bu, 12, 12);
    EXPECT_EQ(bu.Grid_X, 12);
    EXPECT_EQ(bu.Move_Halves, 2);
    EXPECT_EQ(bu.Target_X, 11);
    // An unreachable target changes nothing.
    Battle_Unit_Record &blocker = Build_Battle_Unit(1, 1);
    blocker.Grid_X = 11, blocker.Grid_Y = 12;
    Move_Battle_Unit(&bu, 11, 12);
    EXPECT_EQ(bu.Grid_X, 12);
    EXPECT_EQ(bu.Move_Halves, 2);
    EXPECT_EQ(bu.Target_X, 11);

    Battle_Unit_Record &port = Build_Battle_Unit(0, 2);
    port.Move_Flags = MV_TELEPORTING;
    port.Grid_X = 15, port.Grid_Y = 12, port.Move_Halves = 6;
    // A teleporter pays a flat 2 however far it goes: 6 becomes 4 here, and its last 2 are enough
    // for another jump.
    Move_Battle_Unit(&port, 8, 8);
    EXPECT_EQ(port.Grid_X, 8);
    EXPECT_EQ(port.Move_Halves, 4);
    port.Move_Halves = 2;
    Move_Battle_Unit(&port, 9, 9);
    EXPECT_EQ(port.Move_Halves, 0);
}

TEST_F(CombatMove, WallsAndTheFlyingCityCloseCells)
{
    Build_Open_Battlefield();
    battlefield->walls = 1;
    battlefield->centre_code = ccc_City;
    for (auto &row : battlefield->wall_sections)
        for (int16_t &s : row) s = WALL_SECTION_STANDING;
    // Clears the four inner sections, which are no wall, and leaves the rim standing.
    battlefield->wall_sections[1][1] = battlefield->wall_sections[1][2] = 0;
    battlefield->wall_sections[2][1] = battlefield->wall_sections[2][2] = 0;
    Battle_Unit_Record &outside = Build_Battle_Unit(0, 0);
    outside.Grid_X = 12, outside.Grid_Y = 12;
    Combat_Build_Unit_Cost_Map(&outside);
    // The cost map belongs to one unit at a time and depends on which side of the wall it stands.
    // From outside, the wall cells close except for the gate.
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(8, 11)], 255);
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(8, 12)], 2);  // the gate
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(7, 12)], 2);
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(6, 11)], 255);  // the centre
    Battle_Unit_Record &inside = Build_Battle_Unit(1, 1);
    inside.Grid_X = 6, inside.Grid_Y = 11;
    Combat_Build_Unit_Cost_Map(&inside);
    // From inside, the cells just beyond the wall close instead, the diagonal one at the corner
    // included. A flyer ignores the wall both ways.
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(9, 11)], 255);
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(4, 9)], 255);
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(9, 12)], 2);  // beyond the gate
    inside.Move_Flags = MV_FLYING;
    Combat_Build_Unit_Cost_Map(&inside);
    EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(9, 11)], 2);

    // A flying city without walls: no walker crosses its edge either way, the gate included.
    Build_Open_Battlefield();
    battlefield->centre_code = ccc_City;
    battlefield->city_enchantments[ce_Flying_Fortress] = 1;
    Combat_Build_Unit_Cost_Map(&outside);
    for (int y = 10; y <= 13; y++)
        for (int x = 5; x <= 8; x++) EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(x, y)], 255) << x << "," << y;
    // The unit was made a flyer for the wall check and has to walk again here, or the city's edge
    // would not hold it.
    inside.Move_Flags = MV_FOOT;
    Combat_Build_Unit_Cost_Map(&inside);
    for (int y = 9; y <= 14; y++) {
        EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(4, y)], 255);
        EXPECT_EQ(_cmbt_movepath_cost_map[Combat_Cell(9, y)], 255);
    }
    Move_Battle_Unit(&inside, 12, 11);
    EXPECT_EQ(inside.Grid_X, 6);
}

TEST_F(CombatMove, WallOfFireBurnsWalkersOnTheWayIn)
{
    Build_Open_Battlefield();
    battlefield->wall_of_fire = 1;
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 0, .hits = 1, .figures = 1});
    bu.Grid_X = 10, bu.Grid_Y = 12, bu.Move_Halves = 10;
    spell_data_table[96].Param_Words[1] = 0x0010;  // no rolls: 10 points
    Move_Battle_Unit(&bu, 7, 12);
    EXPECT_EQ(bu.Status, bus_Dead);
    // Row 12 leads through the gate cell at column 8, the first one inside the fire. The 10 points
    // kill there, so the walk stops short of its goal at 7.
    EXPECT_EQ(bu.Grid_X, 8);
    Battle_Unit_Record &flyer = Build_Battle_Unit(0, 1, {.melee = 3, .defense = 0, .hits = 1, .figures = 1});
    flyer.Move_Flags = MV_FLYING;
    flyer.Grid_X = 10, flyer.Grid_Y = 11, flyer.Move_Halves = 10;
    Move_Battle_Unit(&flyer, 7, 11);
    // The flyer crosses the same ring with the same single hit and arrives unharmed.
    EXPECT_EQ(flyer.Status, bus_Fighting);
    EXPECT_EQ(flyer.Grid_X, 7);
}

TEST_F(CombatPath, CostsNeighboursAndReach)
{
    Build_Open_Battlefield();
    memcpy(_cmbt_movepath_cost_map, battlefield->costs[ccg_Ground], COMBAT_GRID_CELLS);
    Combat_Move_Path_Find(10, 10, 11, 11);
    // The path leaves out the starting cell, so one diagonal step is a path of one.
    ASSERT_EQ(movement_path_grid_cell_count, 1);
    EXPECT_EQ(_cmbt_mvpth_c[Combat_Cell(11, 11)], 3);  // diagonal: the entry cost plus 1
    EXPECT_EQ(_cmbt_mvpth_c[Combat_Cell(11, 10)], 2);
    // The bottom row's one playable cell is reachable.
    memcpy(_cmbt_movepath_cost_map, battlefield->costs[ccg_Ground], COMBAT_GRID_CELLS);
    Combat_Move_Path_Find(11, 11, 11, 20);
    // Nine steps down from row 11 end in row 20; the arrays start with the first step, so the
    // target sits at index 8.
    EXPECT_EQ(movement_path_grid_cell_count, 9);
    EXPECT_EQ(_cmbt_mvpth_x[8], 11);
    EXPECT_EQ(_cmbt_mvpth_y[8], 20);
    // A blocked target needs no search.
    _cmbt_movepath_cost_map[Combat_Cell(12, 12)] = 255;
    Combat_Move_Path_Find(11, 11, 12, 12);
    EXPECT_EQ(movement_path_grid_cell_count, 0);
    // With 2 moves a rough neighbour is still enterable.
    memcpy(_cmbt_movepath_cost_map, battlefield->costs[ccg_Ground], COMBAT_GRID_CELLS);
    _cmbt_movepath_cost_map[Combat_Cell(11, 10)] = 4;
    Combat_Move_Path_Valid(10, 10, 2);
    // Having some movement left is enough to enter a cell, even if it costs 4 and the unit has 2.
    // Nothing remains after that, so the cell beyond is out of reach.
    EXPECT_EQ(_cmbt_path_data[Combat_Cell(11, 10)], 1);
    EXPECT_EQ(_cmbt_path_data[Combat_Cell(12, 10)], 0);
    // Column 0 looks at no neighbour on its left: nothing wraps into the row above.
    memset(_cmbt_movepath_cost_map, 1, COMBAT_GRID_CELLS);
    Combat_Move_Path_Valid(0, 5, 1);
    // Rows of 21 cells lie end to end, so the cell before 0,5 in memory is 20,4. A search that
    // stepped left without checking the column would mark it.
    EXPECT_EQ(_cmbt_path_data[Combat_Cell(20, 4)], 0);
    EXPECT_EQ(_cmbt_path_data[Combat_Cell(1, 5)], 1);
}

TEST_F(CombatPath, ALongPathKeepsItsFirstThirtyCells)
{
    memset(_cmbt_movepath_cost_map, 255, COMBAT_GRID_CELLS);
    // A winding corridor: rows 0, 2, 4 joined at alternate ends.
    for (int x = 0; x < 21; x++) _cmbt_movepath_cost_map[Combat_Cell(x, 0)] = 1;
    // Joins rows 0 and 2 at column 20. The target lies two rows below the start, but the one way
    // there runs the length of both rows.
    _cmbt_movepath_cost_map[Combat_Cell(20, 1)] = 1;
    for (int x = 0; x < 21; x++) _cmbt_movepath_cost_map[Combat_Cell(x, 2)] = 1;
    Combat_Move_Path_Find(0, 0, 0, 2);
    // The stored path stops at its limit and keeps the part nearest the start, so its last cell is
    // not the target. The cost still covers the whole way: 20 cells out, 2 down and 20 back make
    // 42.
    ASSERT_EQ(movement_path_grid_cell_count, COMBAT_PATH_MAX);
    EXPECT_EQ(_cmbt_mvpth_x[0], 1);
    EXPECT_EQ(_cmbt_mvpth_y[0], 0);
    EXPECT_GT(_cmbt_mvpth_c[Combat_Cell(0, 2)], COMBAT_PATH_MAX);
}
