/*
 * Carries out the overland spells that act on a map square. Each cast gets its square from
 * Square_Target, which runs the spell's refusal test on the human's picks only, then shows a scene
 * if the human may see it, changes the map and sets g_ai_recompute_needed where the change matters
 * to the computer players. Raise Volcano and Corruption also survey nearby cities first, for the
 * counters that may stop them and the relations they spoil. Spells whose square changes during the
 * scene go through Square_Scene_With_Change, which keeps the pending change in m_change.
 */
#include "magic/Terrain_Spells.h"

#include <cstdint>

#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "cities/City_Records.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Counters.h"
#include "magic/Spell_Effect_Support.h"
#include "magic/Spell_Rewards.h"
#include "magic/Spell_Target_Kind.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Army_Services.h"
#include "world/City_Record.h"
#include "world/Game_Settings.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Road_Connections.h"
#include "world/Roads.h"
#include "world/Scouting.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Terrain_Changes.h"
#include "world/Unit_Record.h"

namespace {

constexpr int EARTH_LORE_COLUMNS = 12;
constexpr int EARTH_LORE_ROWS = 10;
constexpr int16_t CHANGE_TERRAIN_FRAMES = 12;
constexpr int16_t CHANGE_TERRAIN_AT_FRAME = 8;
constexpr int16_t CORRUPTION_AT_FRAME = 11;
// Larger than any frame a scene will count to, so the change waits for the call with -1 at the
// end.
constexpr int16_t AFTER_THE_FRAMES = INT16_MAX;

// Asks the human for a square until refusal names no message; the computer's picker otherwise.
// refusal returns 0 for a valid square, else shows its messages and returns 1.
template <typename Refusal>
int16_t Square_Target(int16_t caster_idx, int16_t spell_idx, int16_t *wx, int16_t *wy, int16_t *wp, Refusal refusal)
{
    // The computer's square is returned as picked: refusal is not run on it, so a rule added to a
    // refusal test does not bind computer casters.
    if (caster_idx != HUMAN_PLAYER_IDX) {
        return Get_Map_Square_Target_For_Spell(stk_Map_Square, wx, wy, wp, spell_idx, caster_idx);
    }
    for (;;) {
        const int16_t result = Magic_Spell_Target(stk_Map_Square, wx, wy, wp, spell_idx);
        if (result != 1) return result;
        // Checked before refusal, because the refusal tests index the map arrays with these
        // coordinates.
        if (*wx < 0 || *wx >= WORLD_WIDTH || *wy < 0 || *wy >= WORLD_HEIGHT || *wp < 0 || *wp >= NUM_PLANES) return 0;
        if (!refusal(*wx, *wy, *wp)) return 1;
    }
}

bool Human_City_Near(int16_t wx, int16_t wy, int16_t wp)
{
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.owner_idx != HUMAN_PLAYER_IDX || city.wp != wp) continue;
        const int dx = city.wx > wx ? city.wx - wx : wx - city.wx;
        const int dy = city.wy > wy ? city.wy - wy : wy - city.wy;
        // The map wraps east to west, so columns 0 and WORLD_WIDTH - 1 differ by WORLD_WIDTH - 1
        // yet are neighbours. Rows do not wrap and need only the plain distance.
        if ((dx <= 2 || dx >= WORLD_WIDTH - 2) && dy <= 2) return true;
    }
    return false;
}

// The survey of Raise Volcano and Corruption: the first two cities within 2 squares, and the
// counters of a city on the square itself. False when a counter stopped the spell.
struct City_Survey {
    int16_t cities[2] = {-1, -1};
    int16_t on_square = -1;
};
City_Survey Survey_Cities(int16_t wx, int16_t wy, int16_t wp)
{
    City_Survey survey;
    int found = 0;
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.wp != wp) continue;
        const int dx = city.wx > wx ? city.wx - wx : wx - city.wx;
        const int dy = city.wy > wy ? city.wy - wy : wy - city.wy;
        if (!((dx <= 2 || dx >= WORLD_WIDTH - 2) && dy <= 2)) continue;
        // Only the first two cities by index are kept for the change in relations, but on_square
        // is set outside that limit, so a third city in range still has its counters asked when it
        // stands on the square.
        if (found < 2) survey.cities[found++] = c;
        if (city.wx == wx && city.wy == wy) survey.on_square = c;
    }
    return survey;
}

bool Counters_Stop(int16_t spell_idx, int16_t city_idx, int16_t caster_idx)
{
    // With no city on the square there is nothing to counter the spell.
    if (city_idx < 0) return false;
    // Messages are off only when neither the caster nor the city's owner is the human; a spell by
    // or against him reports its counters.
    const int16_t messages = !(caster_idx != HUMAN_PLAYER_IDX && _CITIES[city_idx].owner_idx != HUMAN_PLAYER_IDX);
    return Apply_Automatic_Spell_Counters(spell_idx, city_idx, caster_idx, messages) == 0;
}

bool Terrain_Changeable(int16_t wx, int16_t wy, int16_t wp)
{
    return Square_Is_Grasslands(wx, wy, wp) || Square_Is_Forest(wx, wy, wp) || Square_Is_Desert(wx, wy, wp) ||
           Square_Is_Volcano(wx, wy, wp) || Square_Is_Hills(wx, wy, wp) || Square_Is_Mountain(wx, wy, wp) ||
           Square_Is_Swamp(wx, wy, wp);
}

uint8_t &Square_Flags(int16_t wx, int16_t wy, int16_t wp) { return _map_square_flags[World_Square_Index(wx, wy, wp)]; }

// The change a square scene makes in its middle: made when the scene reaches its frame, else when
// the scene's frames are over, else (no scene, or one that ended early) right after the scene.
struct Scene_Change {
    int16_t wx, wy, wp;
    int16_t at_frame;
    bool done;
    void (*apply)(int16_t wx, int16_t wy, int16_t wp);
};
// The scene calls back through a plain function pointer with just a frame number, so the square
// and the change wait here. There is room for one pending change at a time.
Scene_Change m_change = {};

void Scene_Change_At(int16_t frame)
{
    // The done flag makes the change happen once, however many later frames call in; a null apply
    // means that no change is pending.
    if (m_change.done || m_change.apply == nullptr) return;
    // With at_frame 8, frames 0 to 7 return here and frame 8 makes the change. Frame -1 stands for
    // the end and passes whatever at_frame is.
    if (frame != -1 && frame < m_change.at_frame) return;
    m_change.done = true;
    m_change.apply(m_change.wx, m_change.wy, m_change.wp);
}

void Square_Scene_With_Change(bool shown, int16_t spell_idx, int16_t wx, int16_t wy, int16_t wp, int16_t frames,
                              int16_t at_frame, void (*apply)(int16_t, int16_t, int16_t))
{
    m_change = {wx, wy, wp, at_frame, false, apply};
    if (shown) Magic_Square_Scene(spell_idx, wx, wy, wp, frames, Scene_Change_At);
    // Makes the change when the scene was not shown or stopped before at_frame; after a scene that
    // reached it, the done flag turns this call into nothing. The map therefore ends up the same
    // whether or not the human watched.
    Scene_Change_At(-1);
    m_change = {};
}

// Earth Lore reveals the map window as it stands once the square is picked.
void Reveal_Map_Window(int16_t wx, int16_t wy, int16_t wp)
{
    int16_t map_x = 0, map_y = 0;
    Magic_Map_Window_Origin(wx, wy, &map_x, &map_y);
    Earth_Lore_Reveal(map_x, map_y, wp);
}

void Corrupt_Square(int16_t wx, int16_t wy, int16_t wp)
{
    // The road is noted and removed while its flag is still set, because the assignment below
    // replaces the whole flag byte and leaves only corruption. The city road connections are
    // rebuilt last, from the map without the road.
    const bool had_road = (Square_Flags(wx, wy, wp) & sf_Road) != 0;
    if (had_road) City_Remove_Road(wx, wy, wp);
    Square_Flags(wx, wy, wp) = sf_Corruption;
    if (had_road) Reset_City_Road_Connection_Bitfields();
}

}  // namespace

void Earth_Lore_Reveal(int16_t map_x, int16_t map_y, int16_t wp)
{
    for (int column = 0; column < EARTH_LORE_COLUMNS; column++) {
        // C++ keeps the sign of a remainder, so the width is added and the remainder taken again:
        // column -3 gives WORLD_WIDTH - 3, and column WORLD_WIDTH + 2 gives 2.
        const int16_t x = (int16_t)(((map_x + column) % WORLD_WIDTH + WORLD_WIDTH) % WORLD_WIDTH);
        for (int row = 0; row < EARTH_LORE_ROWS; row++) {
            const int y = map_y + row;
            if (y < 0 || y >= WORLD_HEIGHT) continue;
            Army_Set_Square_Explored_Flags(x, (int16_t)y, wp);
        }
    }
}

void Change_Terrain_Square(int16_t wx, int16_t wy, int16_t wp)
{
    g_ai_recompute_needed = 1;
    // One cast moves a square one step. Hills are turned to grassland before the mountain test, so
    // a mountain that becomes hills below is not carried on to grassland in the same call.
    if (Square_Is_Grasslands(wx, wy, wp)) {
        Set_Terrain_Type_Forest(wx, wy, wp);
    } else if (Square_Is_Swamp(wx, wy, wp) || Square_Is_Forest(wx, wy, wp) || Square_Is_Desert(wx, wy, wp) ||
               Square_Is_Hills(wx, wy, wp)) {
        Set_Terrain_Type_Grasslands(wx, wy, wp);
    }
    // A volcano becomes a mountain and stops there, since the mountain test is the else branch.
    // Volcano_Counts follows the terrain change so that it works from the new map.
    if (Square_Is_Volcano(wx, wy, wp) && !Square_Is_Node(wx, wy, wp)) {
        Set_Terrain_Type_Mountain(wx, wy, wp);
        Volcano_Counts();
    } else if (Square_Is_Mountain(wx, wy, wp)) {
        Set_Terrain_Type_Hills(wx, wy, wp);
    }
}

void Transmute_Square(int16_t wx, int16_t wy, int16_t wp)
{
    // The table pairs 1 with 4, 2 with 5 and 3 with 6, so a second cast restores the first
    // mineral: 2 becomes 5, and 5 becomes 2. Other values are left as they are.
    static const uint8_t swaps[7] = {0, 4, 5, 6, 1, 2, 3};
    uint8_t &specials = _map_square_terrain_specials[World_Square_Index(wx, wy, wp)];
    if (specials >= 1 && specials <= 6) specials = swaps[specials];
    g_ai_recompute_needed = 1;
}

int16_t Cast_Earth_Lore(int16_t caster_idx)
{
    // A computer caster learns nothing, and the computer's pickers name no square for the spell.
    if (caster_idx != HUMAN_PLAYER_IDX) return 0;
    int16_t wx, wy, wp;
    const int16_t result =
        Square_Target(caster_idx, spl_Earth_Lore, &wx, &wy, &wp, [](int16_t, int16_t, int16_t) { return false; });
    if (result != 1) return result;
    // The change is tied to no frame, so the window is worked out and revealed at the end of the
    // scene.
    Square_Scene_With_Change(true, spl_Earth_Lore, wx, wy, wp, 0, AFTER_THE_FRAMES, Reveal_Map_Window);
    return 1;
}

int16_t Cast_Change_Terrain(int16_t caster_idx)
{
    int16_t wx, wy, wp;
    const int16_t result =
        Square_Target(caster_idx, spl_Change_Terrain, &wx, &wy, &wp, [](int16_t x, int16_t y, int16_t p) {
            // The tests do not stop at the first failure: a node on terrain that cannot change
            // shows both messages before the human is asked again.
            bool refused = false;
            if (!Terrain_Changeable(x, y, p)) {
                Magic_Message_Record(35);
                refused = true;
            }
            if (Square_Is_Node(x, y, p)) {
                Magic_Message_Record(34);
                refused = true;
            }
            return refused;
        });
    if (result != 1) return result;
    // This decides only whether the scene is seen. A computer's cast on a square the human has not
    // explored still changes the terrain, without a scene.
    const bool shown = Spell_Animations_On() && (caster_idx == HUMAN_PLAYER_IDX || Check_Square_Explored(wx, wy, wp));
    Square_Scene_With_Change(shown, spl_Change_Terrain, wx, wy, wp, CHANGE_TERRAIN_FRAMES, CHANGE_TERRAIN_AT_FRAME,
                             Change_Terrain_Square);
    Magic_Redraw_Main(-1, -1, -1);
    return 1;
}

int16_t Cast_Raise_Volcano(int16_t caster_idx)
{
    int16_t wx, wy, wp;
    const int16_t result =
        Square_Target(caster_idx, spl_Raise_Volcano, &wx, &wy, &wp, [](int16_t x, int16_t y, int16_t p) {
            bool refused = false;
            // The order of the table is the order of the messages, and each test that fails shows
            // its own: hills with a river show 38 and then 86.
            const struct {
                bool fails;
                int16_t record;
            } tests[] = {{Square_Is_Sailable(x, y, p) != 0, 36},
                         {Square_Is_Mountain(x, y, p) != 0, 37},
                         {Square_Is_Hills(x, y, p) != 0, 38},
                         {Square_Is_River(x, y, p) != 0, 86},
                         {Square_Is_Node(x, y, p) != 0, 39}};
            for (const auto &test : tests) {
                if (!test.fails) continue;
                Magic_Message_Record(test.record);
                refused = true;
            }
            return refused;
        });
    if (result != 1) return result;
    const City_Survey survey = Survey_Cities(wx, wy, wp);
    // A countered spell still returns 1, as a cast that is over, but the terrain, the volcano
    // count and the relations stay untouched.
    if (Counters_Stop(spl_Raise_Volcano, survey.on_square, caster_idx)) return 1;
    g_ai_recompute_needed = 1;
    if (caster_idx == HUMAN_PLAYER_IDX || Human_City_Near(wx, wy, wp) || Check_Square_Explored(wx, wy, wp)) {
        Magic_Square_Scene(spl_Raise_Volcano, wx, wy, wp, 0, nullptr);
    }
    if (survey.on_square >= 0) {
        // The owner is read before the damage, so the report goes by who held the city when it was
        // struck.
        const int16_t owner = _CITIES[survey.on_square].owner_idx;
        int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
        Apply_Damage_To_City(survey.on_square, 0, 15, lost);
        Spell_Report_Buildings_Lost(survey.on_square, owner, lost);
    }
    Set_Terrain_Type_Volcano_With_Owner(wx, wy, wp, caster_idx);
    // The caster's own tally goes up together with the ownership set on the square; the two must
    // stay in step.
    _players[caster_idx].volcanoes++;
    Volcano_Counts();
    // Unused places in the survey hold -1 and are skipped. Cities near the square count here as
    // well as one standing on it.
    for (int16_t city : survey.cities) {
        if (city >= 0) Change_Relations_For_Bad_City_Spell(caster_idx, spl_Raise_Volcano, city);
    }
    return 1;
}

int16_t Cast_Transmute(int16_t caster_idx)
{
    int16_t wx, wy, wp;
    const int16_t result = Square_Target(caster_idx, spl_Transmute, &wx, &wy, &wp, [](int16_t x, int16_t y, int16_t p) {
        // Accepts the same range, 1 to 6, that Transmute_Square swaps, so a square the human is
        // allowed to pick does change.
        const uint8_t mineral = _map_square_terrain_specials[World_Square_Index(x, y, p)];
        if (mineral >= 1 && mineral <= 6) return false;
        Magic_Message_Record(40);
        return true;
    });
    if (result != 1) return result;
    if (caster_idx == HUMAN_PLAYER_IDX || (Spell_Watched(wx, wy, wp) && Spell_Animations_On())) {
        Magic_Square_Scene(spl_Change_Terrain, wx, wy, wp, 0, nullptr);
    }
    Transmute_Square(wx, wy, wp);
    return 1;
}

int16_t Cast_Corruption(int16_t caster_idx)
{
    int16_t wx, wy, wp;
    const int16_t result =
        Square_Target(caster_idx, spl_Corruption, &wx, &wy, &wp, [](int16_t x, int16_t y, int16_t p) {
            // All three tests run, so a square that fails several of them shows a message for
            // each.
            bool refused = false;
            if (Square_Is_Node(x, y, p)) {
                Magic_Message_Record(41);
                refused = true;
            }
            if (Square_Has_Corruption(x, y, p)) {
                Magic_Message_Record(42);
                refused = true;
            }
            if (Square_Is_Sailable(x, y, p)) {
                Magic_Message_Record(43);
                refused = true;
            }
            return refused;
        });
    if (result != 1) return result;
    const City_Survey survey = Survey_Cities(wx, wy, wp);
    // Asked before anything is shown or changed; when a counter holds, the cast ends with 1 and
    // the square keeps its flags and road.
    if (Counters_Stop(spl_Corruption, survey.on_square, caster_idx)) return 1;
    g_ai_recompute_needed = 1;
    const bool shown = caster_idx == HUMAN_PLAYER_IDX || Human_City_Near(wx, wy, wp) || Spell_Watched(wx, wy, wp);
    // The square is corrupted at frame 11 of the scene, or at once when none is shown. In both
    // cases it is done before the relations change and the redraw below.
    Square_Scene_With_Change(shown, spl_Corruption, wx, wy, wp, 0, CORRUPTION_AT_FRAME, Corrupt_Square);
    for (int16_t city : survey.cities) {
        if (city >= 0) Change_Relations_For_Bad_City_Spell(caster_idx, spl_Corruption, city);
    }
    Magic_Redraw_Main(-1, -1, -1);
    return 1;
}

int16_t Cast_Enchant_Road(int16_t caster_idx)
{
    int16_t wx, wy, wp;
    const int16_t result =
        Square_Target(caster_idx, spl_Enchant_Road, &wx, &wy, &wp, [](int16_t, int16_t, int16_t) { return false; });
    if (result != 1) return result;
    if (caster_idx == HUMAN_PLAYER_IDX ||
        (Game_Settings_Word(GS_ENEMY_SPELLS) != 0 && Check_Square_Explored(wx, wy, wp))) {
        Magic_Square_Scene(spl_Enchant_Road, wx, wy, wp, 0, nullptr);
    }
    // The area walk hands over only x and y, so the plane is captured from the target.
    Spell_For_Area(wx, wy, [wp](int16_t x, int16_t y) { Make_Road_Enchanted(x, y, wp); });
    g_ai_recompute_needed = 1;
    return 1;
}

int16_t Cast_Floating_Island(int16_t caster_idx)
{
    int16_t wx, wy, wp;
    const int16_t result =
        Square_Target(caster_idx, spl_Floating_Island, &wx, &wy, &wp, [](int16_t x, int16_t y, int16_t p) {
            if (!Square_Is_Sailable(x, y, p)) {
                Magic_Message_Record(58);
                return true;
            }
            int16_t count = 0;
            int16_t list[ARMY_AT_SQUARE_MAX];
            Army_At_Square_1(x, y, p, &count, list);
            // The first unit's owner stands for the whole stack. The count is tested first because
            // the list holds no unit on an empty square. Comparing with the human is enough, as
            // this test runs only on his picks.
            if (count > 0 && _UNITS[list[0]].owner_idx != HUMAN_PLAYER_IDX) {
                Magic_Message_Record(59);
                return true;
            }
            // The island is itself a unit and needs a free place: a stack one below the limit is
            // accepted and becomes full.
            if (count >= ARMY_LIST_STACK_MAX) {
                Magic_Message_Record(60);
                return true;
            }
            return false;
        });
    if (result != 1) return result;
    if (Spell_Animations_On() && (caster_idx == HUMAN_PLAYER_IDX || Check_Square_Scouted(wx, wy, wp))) {
        Magic_Square_Scene(spl_Floating_Island, wx, wy, wp, 0, nullptr);
    }
    // The type of unit to create comes from the spell's first parameter byte, so the spell table
    // decides what appears.
    const int16_t type = spell_data_table != nullptr ? spell_data_table[spl_Floating_Island].Param_Bytes[0] : 0;
    Create_Unit(type, caster_idx, wx, wy, wp, -1);
    g_ai_recompute_needed = 1;
    return 1;
}
