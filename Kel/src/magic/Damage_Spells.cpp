/*
 * Damages units and cities on the overland map. Black Wind, Call the Void and Earthquake get a
 * target from the human's choice or the computer's search, run their Apply_ function and then
 * change relations. Unit damage is worked out on a temporary Battle_Unit_Record, and the result
 * goes back to the unit record as a new Damage total or as a kill. Items from kills gather in a
 * list whose count the caller starts at 0, and are handed out after the strikes. Death Wish and
 * Great Unsummoning take no target and share one pass over the unit table.
 */
#include "magic/Damage_Spells.h"

#include <cstring>

#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "cities/City_Records.h"
#include "combat/Battle_Unit_Damage.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_Tables.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Counters.h"
#include "magic/Spell_Effect_Support.h"
#include "magic/Spell_Rewards.h"
#include "magic/Spell_Target_Kind.h"
#include "player/Relations.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Scouting.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Units_By_Square.h"

namespace {

// A battle image of the unit without the holy bonus of any battle.
void Load_Plain_Battle_Unit(int16_t unit_idx, Battle_Unit_Record *bu)
{
    // The holy bonus is global battle state, so it is saved, zeroed for the load and put back; a
    // battle's values survive the call.
    int16_t holy[NUM_BATTLEFIELD_PLAYERS];
    memcpy(holy, _battlefield_holybonus, sizeof holy);
    memset(_battlefield_holybonus, 0, sizeof _battlefield_holybonus);
    // Callers reuse one record for many units, so it is zeroed to keep the previous unit's values
    // out of the next image.
    memset(bu, 0, sizeof *bu);
    Load_Battle_Unit(unit_idx, bu);
    memcpy(_battlefield_holybonus, holy, sizeof holy);
}

// Gives REALM_NONE when the spell table is absent or the index is out of range, so the table is
// never read out of bounds.
int16_t Spell_Realm_Of(int16_t spell_idx)
{
    return spell_data_table != nullptr && spell_idx >= 0 && spell_idx < NUM_SPELLS
               ? spell_data_table[spell_idx].magic_realm
               : REALM_NONE;
}

// Looks at the unit type alone: flight given by an enchantment or an item does not count here.
bool Unit_Flies_Or_Is_Bodiless(int16_t unit_idx)
{
    const Unit_Type_Record &type = _unit_type_table[_UNITS[unit_idx].type];
    return (type.Move_Flags & MV_FLYING) != 0 || (type.Abilities & UA_NONCORPOREAL) != 0;
}

// Tests the index before the record. Loops over saved lists ask again for each unit, because an
// earlier strike of the same spell may have killed it.
bool Live_Unit(int16_t unit_idx)
{
    return unit_idx >= 0 && unit_idx < _units && _UNITS[unit_idx].owner_idx >= 0 &&
           _UNITS[unit_idx].owner_idx < NUM_PLAYERS;
}

// The world-wide strike of Death Wish and Great Unsummoning.
void World_Wide_Strike(int16_t caster_idx, int16_t spell_idx)
{
    g_ai_recompute_needed = 1;
    Magic_Global_Scene(caster_idx, spell_idx);
    static uint8_t exposed[UNIT_TABLE_CAPACITY];
    // Clamped to the size of exposed, which is indexed by unit number.
    const int units = _units < 0 ? 0 : _units > UNIT_TABLE_CAPACITY ? UNIT_TABLE_CAPACITY : _units;
    // Units start out exposed, and only the garrison of a city whose counters stop the spell
    // (result 0) is taken out. Units in the open get no counter check.
    memset(exposed, 1, sizeof exposed);
    static Units_By_Square by_square;
    // Built once, so that listing each city's garrison does not need another scan of the unit
    // table.
    Units_By_Square_Build(&by_square);
    for (int16_t city = 0; city < _cities; city++) {
        if (Apply_Automatic_Spell_Counters(spell_idx, city, caster_idx, 0) != 0) continue;
        int16_t count = 0;
        int16_t list[ARMY_LIST_STACK_MAX];
        Army_At_City_By_Square(&by_square, city, &count, list);
        for (int i = 0; i < count; i++) exposed[list[i]] = 0;
    }
    Battle_Unit_Record bu;
    for (int16_t unit_idx = 0; unit_idx < units; unit_idx++) {
        if (!exposed[unit_idx] || !Live_Unit(unit_idx)) continue;
        const Unit_Record &unit = _UNITS[unit_idx];
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        const bool fantastic = (type.Abilities & UA_FANTASTIC) != 0;
        int16_t failed;
        if (spell_idx == spl_Death_Wish) {
            // Death Wish spares the caster's own units and all fantastic ones. The rest make one
            // resistance check for the whole unit, with no modifier.
            if (unit.owner_idx == caster_idx || fantastic) continue;
            Load_Plain_Battle_Unit(unit_idx, &bu);
            failed = Combat_Resistance_Check(0, REALM_DEATH, &bu);
        } else {
            // Great Unsummoning reaches fantastic units only, the caster's own included, and skips
            // those under UE_SPELLLOCK. The check is made at -3.
            if (!fantastic || (unit.enchantments & UE_SPELLLOCK)) continue;
            Load_Plain_Battle_Unit(unit_idx, &bu);
            failed = Combat_Resistance_Check(-3, REALM_SORCERY, &bu);
        }
        // A positive result is a failed check; the whole unit then dies, however many figures it
        // has.
        if (failed <= 0) continue;
        // Copied before the kill, because the items are handed out afterwards by owner and square.
        const int16_t owner = unit.owner_idx;
        const int16_t wx = unit.wx, wy = unit.wy, wp = unit.wp;
        int16_t item_count = 0;
        int16_t items[FOUND_ITEMS_ROOM];
        Spell_Kill_Unit(unit_idx, &item_count, items);
        // Done unit by unit, since the victims stand on different squares and belong to different
        // players.
        Spell_Hand_Out_Items(owner, wx, wy, wp, &item_count, items);
    }
}

}  // namespace

// Kills the unit or rewrites its Damage, never both. The item list belongs to the caller, so kills
// from several calls can gather in it, and the caller must hand the items out.
void Cast_Attack_Spell_On_Enemy_Unit(int16_t unit_idx, int16_t spell_idx, int16_t *item_count, int16_t *items,
                                     int16_t strength)
{
    if (!Live_Unit(unit_idx)) return;
    g_ai_recompute_needed = 1;
    Battle_Unit_Record bu;
    Load_Plain_Battle_Unit(unit_idx, &bu);
    int16_t damage[NUM_DAMAGE_KINDS] = {};
    Compute_Battle_Unit_Damage_From_Spell(spell_idx, &bu, damage, strength);
    Unit_Record &unit = _UNITS[unit_idx];
    const uint32_t enchantments = unit.enchantments | bu.Item_Enchantments | bu.Combat_Enchantments;
    // Regeneration, whether from the unit, an item, a combat enchantment or its own abilities,
    // cancels only the first damage kind; the other two still count.
    if ((enchantments & UE_REGENERATE) || (bu.Abilities & UA_REGENERATION)) damage[0] = 0;
    const int32_t hits = Battle_Unit_Hits_Divisor(&bu);
    // Old damage on the front figure is added to the new before dividing into figures. With 2 hits
    // a figure, 4 figures left, 1 old hit and 4 new ones, the total is 5: two figures fall and the
    // next carries 1.
    const int32_t total = (int32_t)damage[0] + damage[1] + damage[2] + bu.Front_Figure_Damage;
    const int32_t figures_left = (int32_t)bu.Cur_Figures - total / hits;
    int32_t front = total % hits;
    if (figures_left <= 0) {
        Spell_Kill_Unit(unit_idx, item_count, items);
        return;
    }
    if (front < 0) front = 0;
    // Damage counts from full strength, so figures lost earlier are included. In the example
    // above, with 6 figures at most and 2 left, it is (6 - 2) * 2 + 1 = 9.
    const int32_t taken = ((int32_t)bu.Max_Figures - figures_left) * hits + front;
    // Damage is stored in a signed byte, so larger totals are held at INT8_MAX instead of wrapping
    // to a negative value.
    unit.Damage = (int8_t)(taken > INT8_MAX ? INT8_MAX : taken < 0 ? 0 : taken);
}

// Owner and square are copied and the stack is listed before the first strike, so kills on the way
// change neither the targets nor who receives the items. Strength 0 selects the spell's own.
void Cast_Attack_Spell_On_Enemy_Stack(int16_t unit_idx, int16_t spell_idx)
{
    if (!Live_Unit(unit_idx)) return;
    const Unit_Record &first = _UNITS[unit_idx];
    const int16_t owner = first.owner_idx;
    const int16_t wx = first.wx, wy = first.wy, wp = first.wp;
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    int16_t item_count = 0;
    int16_t items[FOUND_ITEMS_ROOM];
    for (int i = 0; i < count; i++) Cast_Attack_Spell_On_Enemy_Unit(list[i], spell_idx, &item_count, items, 0);
    Spell_Hand_Out_Items(owner, wx, wy, wp, &item_count, items);
}

void Apply_Black_Wind(int16_t wx, int16_t wy, int16_t wp, int16_t spell_idx)
{
    g_ai_recompute_needed = 1;
    const int16_t modifier = spell_idx == spl_Black_Wind ? -1 : 0;
    const int16_t realm = Spell_Realm_Of(spell_idx);
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    int16_t item_count = 0;
    int16_t items[FOUND_ITEMS_ROOM];
    // Stays -1 if no live unit is found; otherwise it is read before the unit can die, for handing
    // out the items.
    int16_t last_owner = -1;
    Battle_Unit_Record bu;
    for (int i = 0; i < count; i++) {
        const int16_t unit_idx = list[i];
        if (!Live_Unit(unit_idx)) continue;
        Unit_Record &unit = _UNITS[unit_idx];
        last_owner = unit.owner_idx;
        Load_Plain_Battle_Unit(unit_idx, &bu);
        const int32_t hits = Battle_Unit_Hits_Divisor(&bu);
        int32_t damage = 0;
        // Each figure checks separately, and a failure costs that figure's full hits, so a unit
        // can lose some figures and survive.
        for (int figure = 0; figure < bu.Cur_Figures; figure++) {
            if (Combat_Resistance_Check(modifier, realm, &bu) > 0) damage += hits;
        }
        if (damage == 0) continue;
        // Old front-figure damage can finish the unit. With 2 hits a figure, 4 figures and 1 old
        // hit, two failures give 5 / 2 = 2 and it survives; four give 9 / 2 = 4 and it dies.
        const int32_t carried = (int32_t)bu.Front_Figure_Damage + damage;
        if (carried / hits >= bu.Cur_Figures) {
            Spell_Kill_Unit(unit_idx, &item_count, items);
            continue;
        }
        // Only the new damage is added here, because unit.Damage already holds the hits on the
        // front figure.
        const int32_t taken = unit.Damage + damage;
        unit.Damage = (int8_t)(taken > INT8_MAX ? INT8_MAX : taken);
    }
    Spell_Hand_Out_Items(last_owner, wx, wy, wp, &item_count, items);
}

int16_t Apply_Call_The_Void(int16_t city_idx)
{
    if (city_idx < 0 || city_idx >= _cities) return 0;
    g_ai_recompute_needed = 1;
    City_Record &city = _CITIES[city_idx];
    Spell_For_Area(city.wx, city.wy, [&](int16_t wx, int16_t wy) {
        // Each square of the area has an even chance of corruption. The roll comes before the
        // terrain test, so sailable squares use up a random number too.
        if (RANDOM(2) == 1 && !Square_Is_Sailable(wx, wy, city.wp)) {
            _map_square_flags[World_Square_Index(wx, wy, city.wp)] |= sf_Corruption;
        }
    });
    int16_t count = 0;
    int16_t list[ARMY_LIST_STACK_MAX];
    Army_At_City(city_idx, &count, list);
    // One garrison unit is enough as a target, because the stack spell strikes everything on its
    // square.
    if (count > 0) Cast_Attack_Spell_On_Enemy_Stack(list[0], spl_Call_The_Void);
    int16_t loss = 0;
    // One draw fewer than the population, so at least one always remains: a city of 5 makes 4
    // draws and loses 0 to 4.
    for (int draw = 1; draw < city.population; draw++) {
        if (RANDOM(2) == 1) loss++;
    }
    // Read before the damage is applied, so the report goes to the player who held the city when
    // it was struck.
    const int16_t owner = city.owner_idx;
    int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
    Apply_Damage_To_City(city_idx, loss, 50, lost);
    return Spell_Report_Buildings_Lost(city_idx, owner, lost);
}

// Each garrison unit that neither flies nor is bodiless has a one in four chance of dying
// outright, with no resistance check. Items are only collected here; the caller hands them out.
int16_t Apply_Earthquake(int16_t city_idx, int16_t *item_count, int16_t *items)
{
    if (city_idx < 0 || city_idx >= _cities) return 0;
    g_ai_recompute_needed = 1;
    int16_t count = 0;
    int16_t list[ARMY_LIST_STACK_MAX];
    Army_At_City(city_idx, &count, list);
    for (int i = 0; i < count; i++) {
        if (Unit_Flies_Or_Is_Bodiless(list[i])) continue;
        if (RANDOM(4) == 1) Spell_Kill_Unit(list[i], item_count, items);
    }
    const int16_t owner = _CITIES[city_idx].owner_idx;
    int16_t lost[CITY_DAMAGE_LIST_SIZE] = {};
    Apply_Damage_To_City(city_idx, 0, 15, lost);
    return Spell_Report_Buildings_Lost(city_idx, owner, lost);
}

int16_t Cast_Black_Wind(int16_t caster_idx)
{
    int16_t wx = -1, wy = -1, wp = -1;
    int16_t picked_unit = -1;
    int16_t result;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        result = Magic_Spell_Target(stk_Enemy_Group, &wx, &wy, &wp, spl_Black_Wind);
        // For this target kind the human's pick comes back as a unit index in wx, which is then
        // replaced by the unit's real position. The computer's search returns a square directly.
        if (result != 1 || !Live_Unit(wx)) return result == 1 ? 0 : result;
        picked_unit = wx;
        const Unit_Record &unit = _UNITS[picked_unit];
        wx = unit.wx;
        wy = unit.wy;
        wp = unit.wp;
    } else {
        result = Get_Map_Square_Target_For_Spell(stk_Enemy_Group, &wx, &wy, &wp, spl_Black_Wind, caster_idx);
        if (result != 1) return result;
    }
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    if (picked_unit < 0 && count > 0) picked_unit = list[0];
    // Noted before the strike, since relations are changed after the units may be dead.
    const int16_t stack_owner = picked_unit >= 0 ? _UNITS[picked_unit].owner_idx : -1;
    for (int16_t city = 0; city < _cities; city++) {
        const City_Record &c = _CITIES[city];
        if (c.wx != wx || c.wy != wy || c.wp != wp) continue;
        // Messages are wanted when the caster or the city's owner is the human, and not when two
        // computer players are involved.
        const int16_t messages = !(c.owner_idx != HUMAN_PLAYER_IDX && caster_idx != HUMAN_PLAYER_IDX);
        // A countered spell still returns 1: it was cast at a valid target, but no unit is touched
        // and relations stay as they were.
        if (Apply_Automatic_Spell_Counters(spl_Black_Wind, city, caster_idx, messages) == 0) return 1;
    }
    if (caster_idx == HUMAN_PLAYER_IDX || stack_owner == HUMAN_PLAYER_IDX || Check_Square_Scouted(wx, wy, wp)) {
        Magic_Square_Scene(spl_Black_Wind, wx, wy, wp, 0, nullptr);
    }
    Apply_Black_Wind(wx, wy, wp, spl_Black_Wind);
    if (stack_owner >= 0)
        Change_Relations(HARMED_UNIT_RELATION, caster_idx, stack_owner, do_Unit_Attacked, 0, picked_unit);
    return 1;
}

int16_t Cast_Call_The_Void(int16_t caster_idx)
{
    int16_t city_idx = -1, wy = -1, wp = -1;
    int16_t result;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        result = Magic_Spell_Target(stk_Enemy_City, &city_idx, &wy, &wp, spl_Call_The_Void);
    } else {
        result = AITP_City_Enchantment(stk_Enemy_City, &city_idx, spl_Call_The_Void, caster_idx);
    }
    if (result != 1) return result;
    if (city_idx < 0 || city_idx >= _cities) return 0;
    // Counters are tried before the scene and the damage; if they stop the spell, it ends here and
    // still counts as cast.
    if (Apply_Automatic_Spell_Counters(spl_Call_The_Void, city_idx, caster_idx, 1) == 0) return 1;
    const City_Record &city = _CITIES[city_idx];
    if (caster_idx == HUMAN_PLAYER_IDX || city.owner_idx == HUMAN_PLAYER_IDX ||
        Check_Square_Explored(city.wx, city.wy, city.wp)) {
        Magic_Square_Scene(spl_Call_The_Void, city.wx, city.wy, city.wp, 0, nullptr);
    }
    Apply_Call_The_Void(city_idx);
    Magic_Redraw_Main(-1, -1, -1);
    Change_Relations_For_Bad_City_Spell(caster_idx, spl_Call_The_Void, city_idx);
    return 1;
}

int16_t Cast_Earthquake(int16_t caster_idx)
{
    int16_t city_idx = -1, wy = -1, wp = -1;
    int16_t result;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        result = Magic_Spell_Target(stk_Enemy_City, &city_idx, &wy, &wp, spl_Earthquake);
    } else {
        result = AITP_City_Enchantment(stk_Enemy_City, &city_idx, spl_Earthquake, caster_idx);
    }
    if (result != 1) return result;
    if (city_idx < 0 || city_idx >= _cities) return 0;
    City_Record &city = _CITIES[city_idx];
    const int16_t wx = city.wx, cy = city.wy, cp = city.wp;
    const bool shown =
        caster_idx == HUMAN_PLAYER_IDX || city.owner_idx == HUMAN_PLAYER_IDX || Spell_Watched(wx, cy, cp);
    if (shown) Magic_City_Scene(1, city_idx, spl_Earthquake, caster_idx);
    // The population is put back after the strike, so the cast spell costs buildings and units but
    // no inhabitants. Direct callers of Apply_Earthquake do not get this.
    const uint8_t population = city.population;
    int16_t item_count = 0;
    int16_t items[FOUND_ITEMS_ROOM];
    Apply_Earthquake(city_idx, &item_count, items);
    city.population = population;
    // The scene runs in two parts, 1 before the damage and 2 after it, so both calls must stay on
    // their side of Apply_Earthquake.
    if (shown) Magic_City_Scene(2, city_idx, spl_Earthquake, caster_idx);
    Change_Relations_For_Bad_City_Spell(caster_idx, spl_Earthquake, city_idx);
    Spell_Hand_Out_Items(caster_idx, wx, cy, cp, &item_count, items);
    return 1;
}

void Cast_Death_Wish(int16_t caster_idx) { World_Wide_Strike(caster_idx, spl_Death_Wish); }

void Cast_Great_Unsummoning(int16_t caster_idx) { World_Wide_Strike(caster_idx, spl_Great_Unsummoning); }
