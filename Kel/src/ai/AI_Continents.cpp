/*
 * Builds the picture of the map from which a computer wizard picks landmasses to hold, settle or
 * attack. The list builders group each plane's land squares and near-shore squares by landmass,
 * and the evaluation pass reduces units, lairs, cities and nodes to one word per square, where 0
 * means clear. The landmass pass reads both to set types and gathering squares; the war pass reads
 * types, near-shore lists and words to draw a target. So lists and evaluation must be ready before
 * those two passes. The shared block holds one wizard's evaluation at a time.
 */
#include "ai/AI_Continents.h"

#include <algorithm>
#include <cstring>

#include "EMM.h"
#include "Geometry.h"
#include "STU_Wrappers.h"
#include "ai/AI_Evaluation.h"
#include "ai/AI_Landmass_Lists.h"
#include "player/Unit_Strength.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Saturate.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Unit_Type_Record.h"

AI_Continents _ai_continents = {};

// Nothing here sets this back to null, so a non-null value tells that the block was mapped at
// least once, not that it is addressable right now.
static AI_Continent_Block *m_block = nullptr;

AI_Continent_Block *CONTXXX_Map(void)
{
    // Four expanded-memory pages of 16 KB fill a 64 KB page frame, and the block starts 16 bytes
    // into it. The lists take 26080 bytes, the evaluation maps 9600 and the stack tables 3360:
    // 39040 in all, 39056 with the offset.
    static_assert(sizeof(AI_Continent_Block) + 16 <= 65536);
    if (EmmHndl_CONTXXX == nullptr) return nullptr;
    EMM_MapFourPages(0, EmmHndl_CONTXXX);
    m_block = reinterpret_cast<AI_Continent_Block *>(static_cast<void *>(EMM_GetPageFrame() + 16));
    return m_block;
}

AI_Continent_Block *AI_Continent_Data(void) { return m_block; }

static int On_Map(int wx, int wy, int wp)
{
    return wx >= 0 && wx < WORLD_WIDTH && wy >= 0 && wy < WORLD_HEIGHT && wp >= 0 && wp < NUM_PLANES;
}

static int16_t Landmass_At(int wx, int wy, int wp)
{
    // An off-map square reads as landmass 0, the ocean. The number can still reach
    // AI_CONT_LANDMASSES or more, so callers that index a table with it check the upper end
    // themselves.
    return On_Map(wx, wy, wp) ? _landmasses[World_Square_Index(wx, wy, wp)] : (int16_t)0;
}

uint16_t AI_Evaluation_Value(int16_t wx, int16_t wy, int16_t wp)
{
    // A block not yet mapped gives 0 as well, the same word as a clear square, so a 0 alone does
    // not prove that the square was evaluated.
    if (m_block == nullptr || !On_Map(wx, wy, wp)) return 0;
    return m_block->evaluation_map[wp][wy * WORLD_WIDTH + wx];
}

int16_t Player_Lacks_Spell(int16_t player_idx, int16_t spell_idx)
{
    if (spell_idx == 0) return 0;
    return Player_Spell_Status(player_idx, spell_idx) != SS_KNOWN ? 1 : 0;
}

int16_t Player_Known_Spell_Count(int16_t player_idx)
{
    int16_t count = 0;
    for (int16_t spell = 1; spell <= NUM_SPELLS_STATUS; spell++) {
        if (Player_Spell_Status(player_idx, spell) == SS_KNOWN) count++;
    }
    return count;
}

// Appends entry n of the plane to landmass's list, keeping the lists in row order. Every link
// starts as -1, the end of a list.
static void Append(AI_Square_List &list, int16_t *tails, int16_t landmass, int16_t n, int wx, int wy)
{
    // The caller keeps n below the list capacity and landmass below AI_CONT_LANDMASSES; neither is
    // checked here.
    list.wx[n] = (uint8_t)wx;
    list.wy[n] = (uint8_t)wy;
    // If entries 0 and 3 are the first two squares of landmass 7, heads[7] becomes 0, then next[0]
    // becomes 3 and tails[7] moves to 3. A tail is read only once its head is set, so the tails
    // need no marker for empty.
    if (list.heads[landmass] == -1) {
        list.heads[landmass] = n;
    } else {
        list.next[tails[landmass]] = n;
    }
    tails[landmass] = n;
}

// Squares of one plane that a list keeps, row by row.
using Plane_Mask = uint8_t[WORLD_HEIGHT][WORLD_WIDTH];

// Lists, per plane, the squares of each landmass in row order that the plane's mask keeps (every
// land square without masks), up to the lists' capacity.
static void Build_Square_Lists(AI_Square_List *lists, const Plane_Mask *keep)
{
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        AI_Square_List &list = lists[wp];
        // Resetting heads and links drops the former lists. Old coordinates may remain past the
        // last new entry, but no link leads to them.
        std::fill_n(list.heads, AI_CONT_LANDMASSES, (int16_t)-1);
        std::fill_n(list.next, AI_LIST_CAPACITY, (int16_t)-1);
        int16_t tails[AI_CONT_LANDMASSES] = {};
        int16_t n = 0;
        const uint8_t *landmasses = _landmasses + World_Square_Index(0, 0, wp);
        // Both loops test the capacity because n can reach it in the middle of a row. All
        // landmasses of the plane share the entries, so once they are used up the squares of the
        // later rows are in no list.
        for (int wy = 0; wy < WORLD_HEIGHT && n < AI_LIST_CAPACITY; wy++) {
            const uint8_t *row = landmasses + wy * WORLD_WIDTH;
            for (int wx = 0; wx < WORLD_WIDTH && n < AI_LIST_CAPACITY; wx++) {
                const int16_t landmass = row[wx];
                // Ocean squares and landmass numbers beyond the tables use up no entry.
                if (landmass == 0 || landmass >= AI_CONT_LANDMASSES) continue;
                if (keep != nullptr && keep[wp][wy][wx] == 0) continue;
                Append(list, tails, landmass, n++, wx, wy);
            }
        }
    }
}

void Build_Land_Linked_List(void)
{
    AI_Continent_Block *block = CONTXXX_Map();
    if (block == nullptr) return;
    Build_Square_Lists(block->land, nullptr);
    EMMDATAH_Map();
}

// Land squares with a shoreline square among the eight around them or under them; the map's edges
// do not wrap here. Each square's shoreline is asked once, not once for each of its neighbours;
// the border of the padded map stands for the squares off the map, which are no shoreline.
static void Mark_Near_Shoreline(Plane_Mask *near_shore)
{
    // Holds one plane at a time; the static storage keeps its contents between calls, hence the
    // clearing for each plane.
    static uint8_t shore[WORLD_HEIGHT + 2][WORLD_WIDTH + 2];
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        const int16_t *terrain = _world_maps + World_Square_Index(0, 0, wp);
        const uint8_t *landmasses = _landmasses + World_Square_Index(0, 0, wp);
        std::memset(shore, 0, sizeof shore);
        for (int wy = 0; wy < WORLD_HEIGHT; wy++) {
            for (int wx = 0; wx < WORLD_WIDTH; wx++)
                shore[wy + 1][wx + 1] = Terrain_Is_Shoreline(terrain[wy * WORLD_WIDTH + wx]) ? 1 : 0;
        }
        // Needs the whole plane's shoreline filled in first, since each square also reads the row
        // below it.
        for (int wy = 0; wy < WORLD_HEIGHT; wy++) {
            for (int wx = 0; wx < WORLD_WIDTH; wx++) {
                uint8_t near = 0;
                if (landmasses[wy * WORLD_WIDTH + wx] != 0) {
                    // Square (wx, wy) sits at shore[wy + 1][wx + 1], so its 3 x 3 runs from
                    // shore[wy][wx] to shore[wy + 2][wx + 2]. For square (0, 0) row 0 and column 0
                    // of that box are the zero border, which saves any bounds test.
                    near = shore[wy][wx] | shore[wy][wx + 1] | shore[wy][wx + 2] | shore[wy + 1][wx] |
                           shore[wy + 1][wx + 1] | shore[wy + 1][wx + 2] | shore[wy + 2][wx] | shore[wy + 2][wx + 1] |
                           shore[wy + 2][wx + 2];
                }
                near_shore[wp][wy][wx] = near;
            }
        }
    }
}

void Build_Dock_Linked_List(void)
{
    AI_Continent_Block *block = CONTXXX_Map();
    if (block == nullptr) return;
    // Keeps its contents between calls, but Mark_Near_Shoreline writes every square of each plane,
    // land or not, so nothing has to be cleared.
    static Plane_Mask near_shore[NUM_PLANES];
    Mark_Near_Shoreline(near_shore);
    Build_Square_Lists(block->dock, near_shore);
    EMMDATAH_Map();
}

// The player regards j as a target: no pact, alliance or running peace, and hostile.
static int16_t Player_Targets(int16_t player_idx, int16_t j)
{
    const Player_Record &wizard = _players[player_idx];
    // An index outside the player table is no target, so the evaluation marks such a unit as
    // friendly. Owner -1 does not get here; the caller handles it first.
    if (j < 0 || j >= NUM_PLAYERS) return 0;
    if (wizard.Dipl_Treaty[j] == 1 || wizard.Dipl_Treaty[j] == 2) return 0;
    if (wizard.peace_duration[j] > 0) return 0;
    return wizard.Hostility[j] >= 2;
}

static void Add_Strength(uint16_t &word, int32_t amount)
{
    // Works on the low 14 bits alone and puts the two flag bits back unchanged. The sum stops at
    // 16383: 16380 plus 10 stays 16383, where a plain addition would carry into the friendly-unit
    // bit.
    int32_t strength = (word & AI_EVAL_STRENGTH_MASK) + amount;
    if (strength > AI_EVAL_STRENGTH_MASK) strength = AI_EVAL_STRENGTH_MASK;
    if (strength < 0) strength = 0;
    word = (uint16_t)((word & ~AI_EVAL_STRENGTH_MASK) | strength);
}

void AI_Evaluation_Map(int16_t player_idx)
{
    AI_Continent_Block *block = CONTXXX_Map();
    if (block == nullptr || player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    // Clears both planes, so the words of the wizard evaluated before are lost; whoever reads the
    // map must have had it built for the same player.
    std::memset(block->evaluation_map, 0, sizeof block->evaluation_map);
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        // The player's own units leave no trace, so a square holding only them still counts as
        // clear.
        if (unit.owner_idx == player_idx || !On_Map(unit.wx, unit.wy, unit.wp)) continue;
        uint16_t &word = block->evaluation_map[unit.wp][unit.wy * WORLD_WIDTH + unit.wx];
        // The division drops the remainder: a strength of 47 adds 4. Units sharing a square add up
        // in the same word.
        Add_Strength(word, Effective_Unit_Strength(k) / 10);
        int16_t friendly;
        if (unit.owner_idx == -1) {
            // Owner -1 has no treaty or hostility entry to look up, so the answer comes from the
            // source that stands for unset values.
            friendly = Stack_Garbage() == 1;
        } else {
            friendly = !Player_Targets(player_idx, unit.owner_idx);
        }
        // The flag alone makes the word non-zero, so the square of a friendly unit is not clear
        // however weak the unit is.
        if (friendly) word |= AI_EVAL_FRIENDLY_UNIT;
    }
    for (int i = 0; i < NUM_LAIRS; i++) {
        const Lair_Record &lair = _LAIRS[i];
        // A first guard count of 0 skips the lair's second guard too; the site flag is set in a
        // separate loop below.
        if (lair.Intact != 1 || lair.guard1_count == 0 || !On_Map(lair.wx, lair.wy, lair.wp)) continue;
        uint16_t &word = block->evaluation_map[lair.wp][lair.wy * WORLD_WIDTH + lair.wx];
        // Only the low four bits of the count are used. A type strength of 35 with a count byte of
        // 0x23 gives 35 / 10 = 3, times 3, so 9.
        Add_Strength(word,
                     (int32_t)(Effective_Unit_Type_Strength(lair.guard1_unit_type) / 10) * (lair.guard1_count & 0x0F));
        Add_Strength(word,
                     (int32_t)(Effective_Unit_Type_Strength(lair.guard2_unit_type) / 10) * (lair.guard2_count & 0x0F));
    }
    for (int16_t j = 0; j < _cities; j++) {
        const City_Record &city = _CITIES[j];
        if (!On_Map(city.wx, city.wy, city.wp)) continue;
        uint16_t &word = block->evaluation_map[city.wp][city.wy * WORLD_WIDTH + city.wx];
        word |= AI_EVAL_SITE;
        // The extra point gives a foreign city a strength above 0 even without a garrison; the
        // player's own city gets the site flag alone.
        if (city.owner_idx != player_idx) Add_Strength(word, 1);
    }
    for (int i = 0; i < NUM_LAIRS; i++) {
        const Lair_Record &lair = _LAIRS[i];
        // Accepts any non-zero Intact and asks for no guards, so a lair that added no strength
        // above is still marked as a site.
        if (lair.Intact != 0 && On_Map(lair.wx, lair.wy, lair.wp)) {
            block->evaluation_map[lair.wp][lair.wy * WORLD_WIDTH + lair.wx] |= AI_EVAL_SITE;
        }
    }
    for (int i = 0; i < NUM_NODES; i++) {
        const Node_Record &node = _NODES[i];
        if (On_Map(node.wx, node.wy, node.wp))
            block->evaluation_map[node.wp][node.wy * WORLD_WIDTH + node.wx] |= AI_EVAL_SITE;
    }
    EMMDATAH_Map();
}

static int16_t Distance(int x1, int y1, int x2, int y2)
{
    return Delta_XY_With_Wrap((int16_t)x1, (int16_t)y1, (int16_t)x2, (int16_t)y2, WORLD_WIDTH);
}

static uint16_t Eval(const AI_Continent_Block *block, int wp, int wx, int wy)
{
    return block->evaluation_map[wp][wy * WORLD_WIDTH + wx];
}

// The square of the landmass's list with evaluation value 0 nearest to (x, y), plus a draw of 1 to
// 20 per square when jitter is set; the first wins ties. 0 when there is none.
static int16_t Nearest_Clear_Square(const AI_Continent_Block *block, const AI_Square_List &list, int wp, int landmass,
                                    int x, int y, int jitter, int16_t *out_x, int16_t *out_y)
{
    // -1 means no clear square found yet. In that case the outputs are left untouched, so the
    // caller may use them only when the result is 1.
    int32_t best = -1;
    // Nothing else draws while the list is walked: the draws run in one batch.
    Random_Run draws = Random_Run_Begin();
    // The step count bounds the walk to the list's capacity, so even links that formed a loop
    // would end it.
    for (int16_t n = list.heads[landmass], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
         n = list.next[n], ++steps) {
        if (Eval(block, wp, list.wx[n], list.wy[n]) != 0) continue;
        int32_t score = Distance(x, y, list.wx[n], list.wy[n]);
        // The draw can outweigh distance: a square 5 away with a draw of 18 scores 23 and loses to
        // one 12 away with a draw of 3, which scores 15.
        if (jitter) score += RANDOM_RUN(draws, 20);
        if (best < 0 || score < best) {
            best = score;
            *out_x = list.wx[n];
            *out_y = list.wy[n];
        }
    }
    Random_Run_End(draws);
    return best >= 0;
}

// The stages feed one another: cities and units give sums, sums give types, and types decide which
// list supplies the gathering square. Most calls only count down and leave the stored results as
// they are; the random draws depend on the order of the stages and of the lists.
void AI_Evaluate_Continents(int16_t player_idx)
{
    AI_Continent_Block *block = CONTXXX_Map();
    if (block == nullptr || player_idx < 0 || player_idx >= AI_CONT_WIZARDS) return;
    const int p = player_idx;
    int16_t triggered = 0;
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        for (int m = 0; m < AI_CONT_LANDMASSES; m++) {
            // A gathering square on a landmass without own cities that is no longer clear forces a
            // new evaluation. The remainders keep the stored bytes inside the plane.
            if (_ai_continents.type[wp][p][m] == ait_No_Own_City &&
                Eval(block, wp, _ai_continents.wx[wp][p][m] % WORLD_WIDTH,
                     _ai_continents.wy[wp][p][m] % WORLD_HEIGHT) != 0) {
                triggered = 1;
            }
        }
    }
    if (triggered) AI_Set_Reevaluate_Continents_Countdown(p, 0);
    // A forced countdown of 0 becomes -1 here and passes the test below in this same call. A
    // stored 1 becomes 0 and passes as well, while a stored 2 only waits.
    int16_t countdown = (int16_t)(AI_Reevaluate_Continents_Countdown(p) - 1);
    AI_Set_Reevaluate_Continents_Countdown(p, countdown);
    if (countdown > 0) {
        EMMDATAH_Map();
        return;
    }
    countdown = (int16_t)(RANDOM(10) + 25);
    // With draws of 1 to 10 the new countdown lies between 27 and 45, and the two draws make
    // middle values likelier than the ends.
    countdown = (int16_t)(countdown + RANDOM(10));
    AI_Set_Reevaluate_Continents_Countdown(p, countdown);

    for (int16_t k = 0; k < _units; k++) {
        Unit_Record &unit = _UNITS[k];
        if (unit.owner_idx != player_idx || unit.type >= NUM_UNIT_TYPES) continue;
        if (_unit_type_table[unit.type].Construction != 0) continue;
        if (unit.dst_wx >= WORLD_WIDTH || unit.dst_wy >= WORLD_HEIGHT || unit.wp >= NUM_PLANES) continue;
        // A word of 0 means that the destination, taken on the unit's own plane, holds no
        // strength, flag or site, so the unit is freed for new orders. A city there keeps the site
        // bit, and with it the unit's order.
        if (Eval(block, unit.wp, unit.dst_wx, unit.dst_wy) == 0) unit.Status = us_Ready;
    }

    int32_t sum_x[2][AI_CONT_LANDMASSES] = {};
    int32_t sum_y[2][AI_CONT_LANDMASSES] = {};
    int32_t own_cities[2][AI_CONT_LANDMASSES] = {};
    for (int16_t j = 0; j < _cities; j++) {
        const City_Record &city = _CITIES[j];
        if (city.owner_idx != player_idx || !On_Map(city.wx, city.wy, city.wp)) continue;
        const int m = Landmass_At(city.wx, city.wy, city.wp);
        if (m >= AI_CONT_LANDMASSES) continue;
        own_cities[city.wp][m]++;
        sum_x[city.wp][m] += city.wx;
        sum_y[city.wp][m] += city.wy;
    }
    int32_t own_strength[2][AI_CONT_LANDMASSES] = {};
    int32_t enemy_strength[2][AI_CONT_LANDMASSES] = {};
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        if (!On_Map(unit.wx, unit.wy, unit.wp) || unit.type >= NUM_UNIT_TYPES) continue;
        // Units that can found an outpost count for neither side.
        if (_unit_type_table[unit.type].Abilities & UA_CREATEOUTPOST) continue;
        const int m = Landmass_At(unit.wx, unit.wy, unit.wp);
        if (m >= AI_CONT_LANDMASSES) continue;
        // Everything not owned by the player goes to the enemy sum, neutral and allied units
        // included.
        int32_t &sum = unit.owner_idx == player_idx ? own_strength[unit.wp][m] : enemy_strength[unit.wp][m];
        // Adds the unit type's cost, not its combat strength, and holds the running sum to the
        // 16-bit range.
        sum = Saturate_I16(sum + _unit_type_table[unit.type].cost);
    }
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        for (int m = 0; m < AI_CONT_LANDMASSES; m++) {
            const int32_t count = own_cities[wp][m];
            // The mean drops fractions: columns 10 and 21 give 15. It may fall on water, on
            // another landmass or on a city, which the loop over owned landmasses below corrects.
            // Without own cities the old square stays and serves as the start of the coast search.
            if (count > 0) {
                _ai_continents.wx[wp][p][m] = (uint8_t)(sum_x[wp][m] / count);
                _ai_continents.wy[wp][p][m] = (uint8_t)(sum_y[wp][m] / count);
            }
            if (count == 6 && enemy_strength[wp][m] == 0) {
                _ai_continents.type[wp][p][m] = ait_No_Target;
            } else if (count == 0) {
                // Held needs more than ten times the enemy's cost. Against 500 of its own, an
                // enemy sum of 49 gives 490 and the landmass is held; 50 gives 500 and it is
                // contested. Two sums of 0 also give contested.
                _ai_continents.type[wp][p][m] = ait_No_Own_City;
            } else if (enemy_strength[wp][m] * 10 < own_strength[wp][m]) {
                _ai_continents.type[wp][p][m] = ait_Held;
            } else {
                _ai_continents.type[wp][p][m] = ait_Contested;
            }
        }
    }
    for (int16_t j = 0; j < _cities; j++) {
        const City_Record &city = _CITIES[j];
        const int16_t owner = city.owner_idx;
        if (owner < 0 || owner >= NEUTRAL_PLAYER_IDX || owner == player_idx) continue;
        if (_players[player_idx].Dipl_Treaty[owner] != 2 || !On_Map(city.wx, city.wy, city.wp)) continue;
        const int m = Landmass_At(city.wx, city.wy, city.wp);
        // A city of a wizard with treaty value 2 takes the landmass out of settling, but only
        // where the player has no city of its own.
        if (m < AI_CONT_LANDMASSES && _ai_continents.type[city.wp][p][m] == ait_No_Own_City) {
            _ai_continents.type[city.wp][p][m] = ait_Unusable;
        }
    }
    // The ocean is given a type above like any landmass; this overrides it, and the later loops
    // start at 1.
    _ai_continents.type[0][p][0] = ait_Unusable;
    _ai_continents.type[1][p][0] = ait_Unusable;

    // Where the game reads a reference square it never set: the unset-value source, x first.
    const int16_t ref_x = Stack_Garbage_Range(0, WORLD_WIDTH - 1);
    const int16_t ref_y = Stack_Garbage_Range(0, WORLD_HEIGHT - 1);
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        const AI_Square_List &land = block->land[wp];
        const AI_Square_List &dock = block->dock[wp];
        int32_t best = -1;
        int16_t best_m = 0, best_x = 0, best_y = 0;
        Random_Run draws = Random_Run_Begin();
        for (int m = 1; m < AI_CONT_LANDMASSES; m++) {
            // Looks at types before the loops below change them, and skips landmasses where anyone
            // else's counted units stand, so settlers are not sent against a defender.
            if (_ai_continents.type[wp][p][m] != ait_No_Own_City || enemy_strength[wp][m] != 0) continue;
            for (int16_t n = land.heads[m], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
                 n = land.next[n], ++steps) {
                if (Eval(block, wp, land.wx[n], land.wy[n]) != 0) continue;
                const int32_t score = Distance(ref_x, ref_y, land.wx[n], land.wy[n]) + RANDOM_RUN(draws, 20);
                // One best square is kept across all the landmasses of the plane, so the nearest
                // coast does not matter, only the lowest distance plus draw.
                if (best < 0 || score < best) {
                    best = score;
                    best_m = (int16_t)m;
                    best_x = land.wx[n];
                    best_y = land.wy[n];
                }
            }
        }
        Random_Run_End(draws);
        // Landmass 0 stands for no target. A forced evaluation clears the target even if a square
        // was found, and the stored coordinates then keep their old values.
        if (best < 0 || triggered) {
            AI_Set_Landmass_Settler_Target(wp, p, 0);
        } else {
            AI_Set_Landmass_Settler_Target(wp, p, best_m);
            AI_Set_Landmass_Settler_Target_WX(wp, p, best_x);
            AI_Set_Landmass_Settler_Target_WY(wp, p, best_y);
        }

        for (int m = 1; m < AI_CONT_LANDMASSES; m++) {
            uint8_t &type = _ai_continents.type[wp][p][m];
            uint8_t &gx = _ai_continents.wx[wp][p][m];
            uint8_t &gy = _ai_continents.wy[wp][p][m];
            if (type != ait_Held && type != ait_Contested && type != ait_Unusable) continue;
            const int on_map = gx < WORLD_WIDTH && gy < WORLD_HEIGHT;
            // A square that is still clear and on the right landmass is kept, so the gathering
            // point does not wander between evaluations. The landmass test catches a mean that
            // fell on a neighbouring landmass.
            if (on_map && Eval(block, wp, gx, gy) == 0 && Landmass_At(gx, gy, wp) == m) continue;
            int16_t x = 0, y = 0;
            if (Nearest_Clear_Square(block, land, wp, m, gx, gy, 0, &x, &y)) {
                gx = (uint8_t)x;
                gy = (uint8_t)y;
            } else {
                // With no clear square left the landmass cannot gather units, so it loses its held
                // or contested type until the next evaluation.
                gx = 0;
                gy = 0;
                type = ait_Unusable;
            }
        }
        for (int m = 1; m < AI_CONT_LANDMASSES; m++) {
            uint8_t &type = _ai_continents.type[wp][p][m];
            if (type != ait_No_Own_City) continue;
            uint8_t &gx = _ai_continents.wx[wp][p][m];
            uint8_t &gy = _ai_continents.wy[wp][p][m];
            int16_t x = 0, y = 0;
            // Landmasses without own cities gather on the near-shore list. The search starts from
            // the former square and uses the draw, so the landing place can shift at each
            // evaluation.
            if (Nearest_Clear_Square(block, dock, wp, m, gx, gy, 1, &x, &y)) {
                gx = (uint8_t)x;
                gy = (uint8_t)y;
            } else {
                gx = 0;
                gy = 0;
                type = ait_Unusable;
            }
        }
        // Uses the war landmass as last stored. Held landmasses then move their gathering square
        // to the clear near-shore square closest to the mean of the target's near-shore squares.
        const int16_t war = AI_Landmass_War_Target(wp, p);
        if (war >= 1 && war < AI_CONT_LANDMASSES) {
            int32_t cx = 0, cy = 0, count = 0;
            for (int16_t n = dock.heads[war], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
                 n = dock.next[n], ++steps) {
                cx += dock.wx[n];
                cy += dock.wy[n];
                count++;
            }
            if (count > 0) {
                cx /= count;
                cy /= count;
            }
            for (int m = 1; m < AI_CONT_LANDMASSES; m++) {
                if (_ai_continents.type[wp][p][m] != ait_Held) continue;
                int16_t x = 0, y = 0;
                // When nothing is found, the square chosen in the loop above stays in force.
                if (Nearest_Clear_Square(block, dock, wp, m, cx, cy, 0, &x, &y)) {
                    _ai_continents.wx[wp][p][m] = (uint8_t)x;
                    _ai_continents.wy[wp][p][m] = (uint8_t)y;
                }
            }
        }
    }
    EMMDATAH_Map();
}

static int16_t Landmass_Cities_Of(int wp, int landmass, int16_t owner)
{
    int16_t count = 0;
    for (int16_t j = 0; j < _cities; j++) {
        const City_Record &city = _CITIES[j];
        // The caller passes a landmass of at least 1, so an off-map city, which reads as landmass
        // 0, cannot match.
        if (city.owner_idx == owner && city.wp == wp && Landmass_At(city.wx, city.wy, city.wp) == landmass) count++;
    }
    return count;
}

static int16_t Keep_War_Target(int16_t player_idx, int wp, int16_t target, int16_t war_enemy)
{
    // A result of 0 makes the caller draw a new target; 0 as the stored target means there is
    // none.
    if (target < 1 || target >= AI_CONT_LANDMASSES) return 0;
    const uint8_t type = _ai_continents.type[wp][player_idx][target];
    if (type == ait_Expedition) return 0;
    // Any other type keeps the target at once, without looking at whose cities stand there.
    if (type != ait_No_Own_City && type != ait_Unusable) return 1;
    // With a war enemy known, only that wizard's cities justify staying; neutral cities no longer
    // do.
    if (war_enemy >= 0) return Landmass_Cities_Of(wp, target, war_enemy) > 0;
    for (int16_t owner = 0; owner < NUM_PLAYERS; owner++) {
        if (owner == player_idx || Landmass_Cities_Of(wp, target, owner) == 0) continue;
        // A neutral city is reason enough by itself, while a wizard's city needs hostility of 2 or
        // more.
        if (owner == NEUTRAL_PLAYER_IDX || _players[player_idx].Hostility[owner] >= 2) return 1;
    }
    return 0;
}

void AI_Choose_War_Landmass(int16_t player_idx)
{
    AI_Continent_Block *block = CONTXXX_Map();
    if (block == nullptr || player_idx < 0 || player_idx >= AI_CONT_WIZARDS) return;
    const Player_Record &wizard = _players[player_idx];
    int16_t war_enemy = -1;
    for (int16_t k = 0; k < _num_players && k < NUM_PLAYERS; k++) {
        if (k == player_idx) continue;
        // The first match in player order is taken, so the lowest number wins if several wizards
        // qualify.
        if (wizard.Dipl_Treaty[k] > 2 || _players[k].casting_spell_idx == spl_Chaos_Common_10) {
            war_enemy = k;
            break;
        }
    }
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        if (Keep_War_Target(player_idx, wp, AI_Landmass_War_Target(wp, player_idx), war_enemy)) continue;
        int32_t count[AI_CONT_LANDMASSES] = {};
        for (int16_t j = 0; j < _cities; j++) {
            const City_Record &city = _CITIES[j];
            if (city.wp != wp || !On_Map(city.wx, city.wy, city.wp)) continue;
            const int m = Landmass_At(city.wx, city.wy, city.wp);
            if (m >= AI_CONT_LANDMASSES) continue;
            // Two cities of the war enemy and three neutral ones give 23. Cities of other wizards
            // count for nothing.
            if (war_enemy >= 0 && city.owner_idx == war_enemy) count[m] += 10;
            if (city.owner_idx == NEUTRAL_PLAYER_IDX) count[m] += 1;
        }
        int32_t ref_x = 0, ref_y = 0, own = 0;
        for (int16_t j = 0; j < _cities; j++) {
            const City_Record &city = _CITIES[j];
            if (city.owner_idx != player_idx || city.wp != wp) continue;
            ref_x += city.wx;
            ref_y += city.wy;
            own++;
        }
        if (own > 0) {
            ref_x /= own;
            ref_y /= own;
        } else {
            // With no own city on this plane, distances are measured from the coordinates of the
            // player's fortress.
            ref_x = _FORTRESSES[player_idx].wx;
            ref_y = _FORTRESSES[player_idx].wy;
        }
        int32_t weights[AI_CONT_LANDMASSES] = {};
        int32_t total = 0;
        int16_t enemy_fortress_landmass = -1;
        if (war_enemy >= 0 && wizard.Hostility[war_enemy] == 4 && _FORTRESSES[war_enemy].wp == wp) {
            enemy_fortress_landmass = Landmass_At(_FORTRESSES[war_enemy].wx, _FORTRESSES[war_enemy].wy, wp);
        }
        const AI_Square_List &dock = block->dock[wp];
        for (int m = 1; m < AI_CONT_LANDMASSES; m++) {
            // Also the distance of a landmass with no clear near-shore square, which keeps its
            // weight low without ruling it out.
            int32_t distance = 1000;
            for (int16_t n = dock.heads[m], steps = 0; n >= 0 && n < AI_LIST_CAPACITY && steps < AI_LIST_CAPACITY;
                 n = dock.next[n], ++steps) {
                if (Eval(block, wp, dock.wx[n], dock.wy[n]) != 0) continue;
                const int32_t d = Distance(ref_x, ref_y, dock.wx[n], dock.wy[n]);
                if (d < distance) distance = d;
            }
            // Guards the divisions below against a reference point lying on a near-shore square.
            if (distance == 0) distance = 1;
            int32_t weight = 0;
            if (count[m] > 0) {
                // Without a war enemy more neutral cities weigh more: 3 at distance 12 give 3000 /
                // 12 = 250. With one, a higher count weighs less: 23 at distance 20 gives 1770 /
                // 20 = 88. The floor of 10 leaves every landmass with a counted city some chance.
                weight = war_enemy < 0 ? count[m] * 1000 / distance : (2000 - count[m] * 10) / distance;
                if (weight < 10) weight = 10;
            }
            // Added even when the landmass has no counted city. The initial -1 matches no
            // landmass.
            if (m == enemy_fortress_landmass) weight += 1000;
            weights[m] = weight;
            total += weight;
        }
        // No landmass has a city worth attacking, so the draw goes by size in squares instead.
        if (total == 0) {
            int16_t fortress_landmass = -1;
            if (_FORTRESSES[player_idx].active == 0 && _FORTRESSES[player_idx].wp == wp) {
                fortress_landmass = Landmass_At(_FORTRESSES[player_idx].wx, _FORTRESSES[player_idx].wy, wp);
            }
            int32_t squares[AI_CONT_LANDMASSES] = {};
            for (int i = 0; i < WORLD_SIZE; i++) {
                const int m = _landmasses[wp * WORLD_SIZE + i];
                if (m < AI_CONT_LANDMASSES) squares[m]++;
            }
            for (int m = 0; m < AI_CONT_LANDMASSES; m++) {
                const uint8_t type = _ai_continents.type[wp][player_idx][m];
                weights[m] = 0;
                if (type == ait_Held || type == ait_No_Target || m == fortress_landmass) continue;
                // Landmasses below 10 squares are left out: 9 squares weigh 0, 10 weigh 10. The
                // loop starts at 0, so the ocean's squares take part too, and drawing 0 stores no
                // target.
                weights[m] = squares[m] < 10 ? 0 : squares[m];
                total += weights[m];
            }
        }
        int16_t target = 0;
        if (total > 0) {
            uint16_t choice[AI_CONT_LANDMASSES];
            for (int m = 0; m < AI_CONT_LANDMASSES; m++)
                choice[m] = (uint16_t)(weights[m] > 32767 ? 32767 : weights[m]);
            target = Get_Weighted_Choice(choice, AI_CONT_LANDMASSES);
        }
        AI_Set_Landmass_War_Target(wp, player_idx, target);
    }
    EMMDATAH_Map();
}
