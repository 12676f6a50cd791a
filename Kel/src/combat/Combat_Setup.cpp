/*
 * Sets up a battle from a world square and two armies, and keeps the grids that the active unit
 * moves and targets with. Build_Battlefield passes on the floating-island flags that
 * Load_Side_Unit raises while Prepare_All_Battle_Units runs, and it leaves behind the copy of the
 * city's enchantments that Calc_Battlefield_Bonuses reads. The bonuses are gathered from battle
 * units whose status is already bus_Fighting, so the armies have to be loaded and deployed before
 * that. Assign_Combat_Grids depends on the current active unit and on where the units stand, so
 * its maps go stale when either changes.
 */
#include "combat/Combat_Setup.h"

#include <cstring>
#include <initializer_list>

#include "STU_Log.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Path.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Race_Type_Table.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t CITY_WALLS_BUILDING = 35;

// Guards each use of World_Square_Index here. Columns do not wrap: x = -1 counts as off the map,
// not as the far edge.
bool Square_On_Map(int x, int y, int plane)
{
    return x >= 0 && x < WORLD_WIDTH && y >= 0 && y < WORLD_HEIGHT && plane >= 0 && plane < NUM_PLANES;
}

// The unit type is read from the first parameter word of the spell's record; without a spell table
// the answer is -1.
int16_t Floating_Island_Type(void)
{
    return spell_data_table ? spell_data_table[spl_Floating_Island].Param_Words[0] : (int16_t)-1;
}

// count is the number loaded before this unit, so the first unit refused is the one that finds
// BATTLE_SIDE_SLOTS already taken. Each further unit logs its own warning.
bool Side_Full(int count, int16_t owner)
{
    if (count >= BATTLE_SIDE_SLOTS) {
        STU_LOG(SEV_WARN, LC_COMBAT, "Combat: player %d brings more than %d units; the others sit the battle out",
                owner, BATTLE_SIDE_SLOTS);
        return true;
    }
    return false;
}

// Loads one unit into the next battle-unit slot for its side; -1 when the table is full.
int16_t Load_Side_Unit(int16_t unit_idx, int16_t owner, int side_count, int16_t *floating_flag)
{
    // Tested before the counter moves, so slot stays inside the table. Both loading loops stop at
    // the first -1.
    if (_combat_total_unit_count >= MAX_BATTLE_UNITS) {
        STU_LOG(SEV_WARN, LC_COMBAT, "Combat: the battle holds %d units; unit %d sits the battle out", MAX_BATTLE_UNITS,
                unit_idx);
        return -1;
    }
    const int16_t slot = _combat_total_unit_count++;
    Battle_Unit_Record *bu = Prepare_Battle_Unit(slot, owner, unit_idx, 0, 0);
    // The island still takes a battle-unit slot and counts toward its side's limit, but it is kept
    // out of deployment; what reaches the map generator is the side's flag.
    if (_UNITS[unit_idx].type == Floating_Island_Type()) {
        *floating_flag = 1;
        bu->Status = bus_Not_Deployed;
    }
    // A surplus unit keeps its slot and record and just stays undeployed, so a valid slot is still
    // returned and later loops over the battle units will meet it.
    if (Side_Full(side_count, owner)) {
        bu->Status = bus_Not_Deployed;
    }
    return slot;
}

}  // namespace

int16_t Combat_City_At(int16_t x, int16_t y, int16_t plane)
{
    // The count is clamped to 0..NUM_CITIES, so a bad value cannot run the search past the table.
    // The first city matching in column, row and plane wins.
    const int cities = _cities < 0 ? 0 : _cities > NUM_CITIES ? NUM_CITIES : _cities;
    for (int c = 0; c < cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.wx == x && city.wy == y && city.wp == plane) {
            return (int16_t)c;
        }
    }
    return -1;
}

void Build_Battlefield(int16_t x, int16_t y, int16_t plane)
{
    Battlefield_Record &bf = *battlefield;
    // Cleared first so that a square without a city leaves zeros for Calc_Battlefield_Bonuses
    // instead of the last battle's enchantments.
    memset(bf.city_enchantments, 0, sizeof bf.city_enchantments);
    _wall_rise_on = 0;
    // The blocks below overwrite this code in turn, so the last match counts: 0 for none, 1 for an
    // empty city, 2 for a populated one, 3 if it holds an active fortress, then tower, node and
    // intact lair.
    int16_t structure = 0;
    int16_t house_style = 0;
    int16_t flying = 0;
    int16_t wall_spells = 0;
    int16_t walls = 0;
    int16_t population = 0;
    const int16_t city_idx = Combat_City_At(x, y, plane);
    if (city_idx >= 0) {
        const City_Record &city = _CITIES[city_idx];
        population = city.population;
        // A city without population keeps house style, flying, wall spells and walls at 0, but its
        // enchantments are still copied further down.
        if (population == 0) {
            structure = 1;
        } else {
            structure = 2;
            for (int p = 0; p < NUM_PLAYERS; p++) {
                const Fortress_Record &f = _FORTRESSES[p];
                if (f.active == 1 && f.wx == x && f.wy == y && f.wp == plane) {
                    structure = 3;
                }
            }
            const int16_t kind = city.race < NUM_RACES ? _race_type_table[city.race].house_kind : (int16_t)0;
            // Kinds 1 and 2 change places and other kinds pass through: 1 gives 2, 2 gives 1, 0
            // stays 0.
            house_style = kind == 1 ? 2 : kind == 2 ? 1 : kind;
            flying = city.enchantments[ce_Flying_Fortress] > 0 ? 1 : 0;
            // A two-bit mask: fire adds 1 and darkness adds 2, so a city with both passes 3.
            wall_spells = (int16_t)((city.enchantments[ce_Wall_of_Fire] > 0 ? 1 : 0) +
                                    (city.enchantments[ce_Wall_of_Darkness] > 0 ? 2 : 0));
            walls = City_Building_Stands(city, CITY_WALLS_BUILDING) ? 1 : 0;
        }
        memcpy(bf.city_enchantments, city.enchantments, NUM_CITY_ENCHANTMENTS);
    }
    bf.plane = plane;
    for (int t = 0; t < NUM_TOWERS; t++) {
        // The plane is not compared, so a tower matches from either plane, unlike the nodes and
        // lairs below.
        if (_TOWERS[t].wx == x && _TOWERS[t].wy == y) structure = 4;
    }
    for (int n = 0; n < NUM_NODES; n++) {
        // Node types count downward from 7: type 0 gives 7, type 1 gives 6, type 2 gives 5.
        if (_NODES[n].wx == x && _NODES[n].wy == y && _NODES[n].wp == plane) structure = (int16_t)(7 - _NODES[n].type);
    }
    for (int l = 0; l < NUM_LAIRS; l++) {
        const Lair_Record &lair = _LAIRS[l];
        // Lair types count upward from 4, so type 0 shares the tower's code. A lair that is no
        // longer intact leaves the earlier code alone.
        if (lair.Intact == 1 && lair.wx == x && lair.wy == y && lair.wp == plane) structure = (int16_t)(lair.type + 4);
    }
    // Nine entries, row by row around the battle square: index (dy + 1) * 3 + dx + 1 puts the
    // upper-left neighbour at 0 and the square itself at 4. Neighbours off the map stay 0.
    int16_t roads[COMBAT_NEIGHBOURHOOD] = {};
    const int16_t rivers[COMBAT_NEIGHBOURHOOD] = {};
    int16_t enchanted_road = 0;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (!Square_On_Map(x + dx, y + dy, plane)) {
                continue;
            }
            const uint8_t flags = _map_square_flags[World_Square_Index(x + dx, y + dy, plane)];
            roads[(dy + 1) * 3 + dx + 1] = (flags & sf_Road) ? 1 : 0;
            if (dx == 0 && dy == 0) enchanted_road = (flags & sf_Enchanted_Road) ? 1 : 0;
        }
    }
    // The first matching test decides, so the order of the chain matters where a square answers to
    // more than one. A square that matches none, or lies off the map, keeps 0.
    int16_t terrain = 0;
    if (Square_On_Map(x, y, plane)) {
        if (Square_Is_Forest(x, y, plane))
            terrain = 6;
        else if (Square_Is_Hills(x, y, plane))
            terrain = 2;
        else if (Square_Is_Mountain(x, y, plane))
            terrain = 4;
        else if (Square_Is_Desert(x, y, plane))
            terrain = 3;
        else if (Square_Is_Swamp(x, y, plane) || Square_Is_Grasslands(x, y, plane))
            terrain = 1;
        else if (Square_Is_River(x, y, plane))
            terrain = 1;
        else if (Square_Is_Tundra(x, y, plane))
            terrain = 5;
    }
    // Overrides the square's own terrain. Code 6 comes from a node of type 1 (7 - 1) or a lair of
    // type 2 (2 + 4).
    if (structure == 6) terrain = 6;
    _combat_battlefield_terrain = terrain;
    // Terrains 3 and 4 use bank 0 on both planes; for the others plane 1 selects bank 1.
    _combat_wall_sprite_bank = (terrain == 4 || terrain == 3) ? 0 : (plane == 1 ? 1 : 0);
    const uint32_t seed = Get_Random_Seed();
    // The seed depends on the square alone, so generation starts from the same random state each
    // time this square is fought over. Square (10, 5) on plane 1 gives 10 * 5 * 6 + 10039 = 10339.
    Set_Random_Seed((uint32_t)((int32_t)x * y * (plane + 5) + 10039));
    if (combat_services.load_terrain_pictures) combat_services.load_terrain_pictures(terrain, plane);
    if (!_combat_skip_map_generation) {
        Generate_Combat_Map(structure, house_style, roads, enchanted_road, terrain, rivers, flying,
                            attacker_on_floating_island, defender_on_floating_island, walls, population, wall_spells);
    }
    _vortex_count = 0;
    // Puts back the state saved above; otherwise every later roll would follow from the square's
    // fixed seed.
    Set_Random_Seed(seed);
    if (combat_services.compose_background) combat_services.compose_background();
}

int16_t Prepare_All_Battle_Units(int16_t count, const int16_t *units)
{
    Combat_Tables_Reset();
    int side = 0;
    for (int i = 0; i < count; i++) {
        const int16_t unit_idx = units[i];
        // An index outside the unit table is skipped without using up one of the side's places.
        if (unit_idx < 0 || unit_idx >= _units) {
            continue;
        }
        const int16_t slot = Load_Side_Unit(unit_idx, _combat_attacker_player, side, &attacker_on_floating_island);
        if (slot < 0) {
            break;
        }
        side++;
        battle_units[slot].owner_idx = (int8_t)_combat_attacker_player;
        // Computer attackers have both fields reset in the world record; computer defenders,
        // further down, have just Status reset.
        if (_combat_attacker_player != HUMAN_PLAYER_IDX) {
            _UNITS[unit_idx].Status = 0;
            _UNITS[unit_idx].Rd_Constr_Left = -1;
        }
    }
    if (_combat_attacker_player != HUMAN_PLAYER_IDX) {
        _combat_ai_player = _combat_attacker_player;
    }
    int16_t defenders = 0;
    // Defenders come from no list: every world unit of the defending player on the battle square
    // is taken. A negative defender loads nobody.
    for (int u = 0; u < _units && _combat_defender_player >= 0; u++) {
        const Unit_Record &unit = _UNITS[u];
        if (unit.wx != _combat_wx || unit.wy != _combat_wy || unit.wp != _combat_wp ||
            unit.owner_idx != _combat_defender_player) {
            continue;
        }
        const int16_t slot =
            Load_Side_Unit((int16_t)u, _combat_defender_player, defenders, &defender_on_floating_island);
        if (slot < 0) {
            break;
        }
        battle_units[slot].owner_idx = (int8_t)_combat_defender_player;
        if (_combat_defender_player != HUMAN_PLAYER_IDX) {
            _UNITS[u].Status = 0;
        }
        defenders++;
    }
    // The defender loop relies on a negative number to load nothing, so -1 is replaced after it.
    if (_combat_attacker_player == -1) _combat_attacker_player = COMBAT_NO_SIDE;
    if (_combat_defender_player == -1) _combat_defender_player = COMBAT_NO_SIDE;
    // Overwrites the attacker set earlier, so when neither side is human the defender ends up as
    // the computer player.
    if (_combat_defender_player != HUMAN_PLAYER_IDX) _combat_ai_player = _combat_defender_player;
    if (_combat_ai_player == -1) _combat_ai_player = COMBAT_NO_SIDE;
    // Without a human attacker the defender becomes the local side, even if the defender is not
    // human either.
    _combat_local_player =
        _combat_attacker_player == HUMAN_PLAYER_IDX ? _combat_attacker_player : _combat_defender_player;
    _combat_remote_player =
        _combat_local_player == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        bu.Times_Attacked = 0;
        bu.Confusion_State = 0;
        bu.Web_Strength = 0;
        bu.Target_Battle_Unit = -1;
        bu.Display_State = 0;
        // In environment 1, sailing transports that cannot fly stay out of the battle. This has to
        // be settled before the deployment calls below.
        if (_combat_environ == 1 && bu.Transport > 0 && (bu.Move_Flags & MV_SAILING) && !(bu.Move_Flags & MV_FLYING)) {
            bu.Status = bus_Not_Deployed;
        }
    }
    Deploy_Battle_Units(_combat_attacker_player);
    Deploy_Battle_Units(_combat_defender_player);
    for (int16_t side_player : {_combat_attacker_player, _combat_defender_player}) {
        if (side_player < 0 || side_player >= NUM_PLAYERS) {
            continue;
        }
        Player_Record &wizard = _players[side_player];
        // A wizard busy with the Spell of Return enters combat with no casting skill; others start
        // with their nominal skill.
        wizard.Cmbt_Skill_Left = wizard.casting_spell_idx == spl_Spell_Of_Return ? (int16_t)0 : wizard.Nominal_Skill;
    }
    // Counts loaded defenders, including floating islands, surplus units and transports that were
    // left undeployed.
    return defenders;
}

int16_t Combat_Structure(int16_t x, int16_t y, int16_t plane, int16_t city_wanted)
{
    int16_t code = 0;
    if (!Square_On_Map(x, y, plane)) {
        return 0;
    }
    if (Square_Is_Sailable(x, y, plane)) {
        // The weakest code: a wanted city battle replaces it with 1, and the tile tests at the end
        // can replace either.
        code = 6;
    }
    // The light and shadow entries are set even when city_wanted is 0; that argument affects just
    // the returned code.
    if (_combat_environ == 1 && _combat_environ_idx >= 0 && _combat_environ_idx < NUM_CITIES) {
        const City_Record &city = _CITIES[_combat_environ_idx];
        if (city.enchantments[ce_Heavenly_Light] > 0) combat_enchantments[1] = 2;
        if (city.enchantments[ce_Cloud_of_Shadow] > 0) combat_enchantments[3] = 2;
        if (city_wanted) code = 1;
    }
    // The remainder folds higher tile numbers onto the same range, so 930 is treated like 168.
    const int tile = _world_maps[World_Square_Index(x, y, plane)] % 762;
    if (tile == 168) code = 2;
    if (tile == 169) code = 3;
    if (tile == 170) code = 4;
    return code;
}

void Combat_Node_Type(void)
{
    _combat_node_type = COMBAT_NO_NODE;
    for (int n = 0; n < NUM_NODES; n++) {
        const Node_Record &node = _NODES[n];
        if (node.wp != _combat_wp) {
            continue;
        }
        // Power is capped at the length of the aura arrays, so a stronger node is not read past
        // their end. The first node covering the square ends the search.
        const int squares = node.power < NODE_MAX_AURA ? node.power : NODE_MAX_AURA;
        for (int k = 0; k < squares; k++) {
            if (node.Aura_Xs[k] == _combat_wx && node.Aura_Ys[k] == _combat_wy) {
                _combat_node_type = node.type;
                return;
            }
        }
    }
}

void Calc_Battlefield_Bonuses(int16_t structure)
{
    if (battlefield->city_enchantments[ce_Cloud_of_Shadow] > 0) combat_enchantments[3] = 2;
    if (battlefield->city_enchantments[ce_Heavenly_Light] > 0) combat_enchantments[1] = 2;
    for (int p = 0; p < NUM_PLAYERS; p++) {
        // Heavenly Light cancels Eternal Night for both sides, which is why the city's entries are
        // set before this loop.
        if (_players[p].Globals[ge_Eternal_Night] == 0 || combat_enchantments[1] == 2) {
            continue;
        }
        if (p == _combat_attacker_player) {
            combat_enchantments[2] = 3;
        } else if (p == _combat_defender_player) {
            combat_enchantments[3] = 3;
        } else {
            // Entry 2 is the attacker's and entry 3 the defender's. A caster outside the battle
            // gives both sides the value 3, which also replaces a 2 from Cloud of Shadow.
            combat_enchantments[2] = combat_enchantments[3] = 3;
        }
    }
    for (int p = 0; p < NUM_BATTLEFIELD_PLAYERS; p++) {
        // Needed because raise can increase an entry but not lower it; old values would survive
        // into this battle.
        _battlefield_holybonus[p] = _battlefield_resistall[p] = _battlefield_leadership[p] = 0;
    }
    // Auras of one side do not add up, the strongest counts: 3 followed by 5 leaves 5, and a later
    // 4 changes nothing. Owners outside the table are ignored.
    auto raise = [](int16_t *table, int owner, int value) {
        if (owner >= 0 && owner < NUM_BATTLEFIELD_PLAYERS && table[owner] < value) table[owner] = (int16_t)value;
    };
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status != bus_Fighting) {
            continue;
        }
        const int owner = bu.owner_idx;
        // Code 1 is the one Combat_Structure gives for a wanted city battle. The 3 goes into the
        // unit's own Defense, not a side table, so a second call in the same battle would add it
        // again.
        if (structure == 1 && owner == _combat_defender_player) {
            Battle_Unit_Add(bu.Defense, 3);
        }
        if (bu.Attribs_2 & UI2_HOLY_BONUS) raise(_battlefield_holybonus, owner, bu.Spec_Att_Attr);
        if (bu.Attribs_2 & UI2_RESISTANCE_TO_ALL) raise(_battlefield_resistall, owner, bu.Spec_Att_Attr);
        if (bu.unit_idx < 0 || bu.unit_idx >= _units) {
            continue;
        }
        const Unit_Record &unit = _UNITS[bu.unit_idx];
        // These tests also keep the _HEROES2 lookup in bounds.
        if (unit.Hero_Slot < 0 || unit.owner_idx < 0 || unit.owner_idx >= NUM_PLAYERS || unit.type >= NUM_HERO_TYPES) {
            continue;
        }
        const uint32_t abilities = _HEROES2[unit.owner_idx][unit.type].abilities;
        // Level counts from 0. A hero with Level 4 works as 5: Prayermaster gives 5 and its super
        // form 5 * 3 / 2 = 7, Leadership gives 5 / 3 = 1 and its super form 5 / 2 = 2. Division
        // drops the fraction, so plain Leadership gives nothing below Level 2.
        const int level = unit.Level + 1;
        if (abilities & hab_Prayermaster_Super) {
            raise(_battlefield_resistall, owner, level * 3 / 2);
        } else if (abilities & hab_Prayermaster) {
            raise(_battlefield_resistall, owner, level);
        }
        if (abilities & hab_Leadership_Super) {
            raise(_battlefield_leadership, owner, level / 2);
        } else if (abilities & hab_Leadership) {
            raise(_battlefield_leadership, owner, level / 3);
        }
    }
    for (int p = 0; p < NUM_BATTLEFIELD_PLAYERS; p++) {
        // The side's best holy bonus also counts as resistance: 2 and 1 give 3. It waits until the
        // loop is done because both maxima must be final.
        _battlefield_resistall[p] = (int16_t)(_battlefield_resistall[p] + _battlefield_holybonus[p]);
    }
}

void Assign_Combat_Grids(void)
{
    if (_active_battle_unit < 0 || _active_battle_unit >= MAX_BATTLE_UNITS) {
        return;
    }
    Battle_Unit_Record &active = battle_units[_active_battle_unit];
    Combat_Build_Unit_Cost_Map(&active);
    // The map is painted in layers, later ones covering earlier ones: nothing, wall, units,
    // reachable cells, and last the active unit.
    memset(g_combat_grid_action_map, ACTION_MAP_NOTHING, sizeof g_combat_grid_action_map);
    // Wall sections are marked just for an attacking wall crusher. Units are painted afterwards,
    // so an occupied wall cell shows its unit.
    if (battlefield->walls == 1 && active.owner_idx == _combat_attacker_player && (active.Abilities & UA_WALLCRUSHER)) {
        for (int y = COMBAT_CITY_Y; y < COMBAT_CITY_Y + COMBAT_CITY_SIZE; y++) {
            for (int x = COMBAT_CITY_X; x < COMBAT_CITY_X + COMBAT_CITY_SIZE; x++) {
                if (Combat_Grid_Cell_Has_City_Wall((int16_t)x, (int16_t)y))
                    g_combat_grid_action_map[y][x] = ACTION_MAP_WALL;
            }
        }
    }
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // A unit in display state 5 is left off the map, so its cell looks empty to whatever reads
        // the map.
        if (bu.Status == bus_Fighting && bu.Display_State != 5 && Combat_Cell_On_Grid(bu.Grid_X, bu.Grid_Y)) {
            g_combat_grid_action_map[bu.Grid_Y][bu.Grid_X] = (uint8_t)i;
        }
    }
    const int16_t instant = Battle_Unit_Instant_Movement_Mode(&active);
    // Read as signed, so a byte above 127 turns negative and fails the test for remaining moves.
    int16_t moves = (int8_t)active.Move_Halves;
    if ((instant == 6 || instant == 7) && moves > 0) {
        // Movement modes 6 and 7 get 20 halves as long as anything is left; a unit with no moves
        // stays at none.
        moves = 20;
    }
    Combat_Move_Path_Valid(active.Grid_X, active.Grid_Y, moves);
    for (int j = 0; j < COMBAT_GRID_CELLS; j++) {
        if (_cmbt_path_data[j] == 1) {
            // The path table is flat, row after row: index COMBAT_GRID_WIDTH + 3 is row 1, column
            // 3.
            g_combat_grid_action_map[j / COMBAT_GRID_WIDTH][j % COMBAT_GRID_WIDTH] = ACTION_MAP_MOVE;
        }
    }
    if (Combat_Cell_On_Grid(active.Grid_X, active.Grid_Y)) {
        // Done last so that the unit's own cell names the unit even if the path search marked it
        // reachable.
        g_combat_grid_action_map[active.Grid_Y][active.Grid_X] = (uint8_t)_active_battle_unit;
    }
}
