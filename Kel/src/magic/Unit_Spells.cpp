/*
 * Carries out the overland spells that act on a unit or a stack. Unit_Target yields a unit index
 * and Stack_Square a map square; both ask the human again while the spell's refusal test turns his
 * pick down, and use the computer's pickers for other casters. A cast then shows its scene if the
 * human may see it and edits the unit records in place. Stack spells collect the units from the
 * square afresh with Army_At_Square_1 after the target is settled.
 */
#include "magic/Unit_Spells.h"

#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "ai/AI_Unit_Wizard_Targets.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Counters.h"
#include "magic/Spell_Effect_Support.h"
#include "magic/Spell_Target_Kind.h"
#include "player/Unit_Strength.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/City_Record.h"
#include "world/Movement_Modes.h"
#include "world/Player_Record.h"
#include "world/Scouting.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Square_Queries.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Bits 0x04, 0x10 and 0x20 of the mutations byte; having any one of them is enough to refuse the
// unit.
constexpr uint8_t LYCANTHROPY_REFUSED = 0x34;
constexpr int PLANE_SHIFT_STACK_MAX = 9;

// The index is checked before the record is read, and a record with a negative owner does not
// count as a target.
bool Unit_Ok(int16_t unit_idx) { return unit_idx >= 0 && unit_idx < _units && _UNITS[unit_idx].owner_idx >= 0; }

// A unit by the target screen, refusal asked of each pick; the computer's unit picker otherwise.
template <typename Refusal>
int16_t Unit_Target(int16_t caster_idx, int16_t spell_idx, int16_t *unit_idx, Refusal refusal)
{
    if (caster_idx != HUMAN_PLAYER_IDX) {
        const int16_t result = AITP_Unit_Enchantment(stk_Friendly_Unit, unit_idx, spell_idx, caster_idx);
        // A success that names an unusable unit is turned into 0, so callers may index _UNITS
        // whenever they get 1.
        return result == 1 && !Unit_Ok(*unit_idx) ? (int16_t)0 : result;
    }
    for (;;) {
        int16_t wy, wp;
        // For unit targets the first coordinate carries the unit index; wy and wp are only there
        // to fill the call.
        const int16_t result = Magic_Spell_Target(stk_Friendly_Unit, unit_idx, &wy, &wp, spell_idx);
        if (result != 1) return result;
        if (!Unit_Ok(*unit_idx)) return 0;
        if (!refusal(*unit_idx)) return 1;
    }
}

// The square of a stack: the human picks one of its units (a pick refusal turns away is asked
// again), the computer gets a square.
template <typename Refusal>
int16_t Stack_Square(int16_t caster_idx, int16_t kind, int16_t spell_idx, int16_t *wx, int16_t *wy, int16_t *wp,
                     Refusal refusal)
{
    if (caster_idx != HUMAN_PLAYER_IDX) return Get_Map_Square_Target_For_Spell(kind, wx, wy, wp, spell_idx, caster_idx);
    for (;;) {
        int16_t unit_idx;
        // The pick comes back as a unit index, and wy and wp are scratch until the chosen unit's
        // own position overwrites all three coordinates below.
        const int16_t result = Magic_Spell_Target(kind, &unit_idx, wy, wp, spell_idx);
        if (result != 1) return result;
        if (!Unit_Ok(unit_idx)) return 0;
        if (refusal(unit_idx)) continue;
        *wx = _UNITS[unit_idx].wx;
        *wy = _UNITS[unit_idx].wy;
        *wp = _UNITS[unit_idx].wp;
        return 1;
    }
}

bool Unit_Square_Shown(int16_t unit_idx, int16_t caster_idx)
{
    const Unit_Record &unit = _UNITS[unit_idx];
    return caster_idx == HUMAN_PLAYER_IDX || Check_Square_Scouted(unit.wx, unit.wy, unit.wp);
}

}  // namespace

int16_t Cast_Word_Of_Recall(int16_t caster_idx)
{
    int16_t unit_idx = -1;
    const int16_t result = Unit_Target(caster_idx, spl_Word_Of_Recall, &unit_idx, [](int16_t) { return false; });
    if (result != 1) return result;
    Unit_Record &unit = _UNITS[unit_idx];
    // The scene must come before the move, as it is drawn at the position that the next lines
    // overwrite.
    if (Unit_Square_Shown(unit_idx, caster_idx))
        Magic_Square_Scene(spl_Word_Of_Recall, unit.wx, unit.wy, unit.wp, 0, nullptr);
    const Player_Record &caster = _players[caster_idx];
    unit.wx = (uint8_t)caster.summon_wx;
    unit.wy = (uint8_t)caster.summon_wy;
    unit.wp = (uint8_t)caster.summon_wp;
    // Called once the unit stands on the summoning square, so that the stack there is dealt with
    // as it is after the arrival.
    Evict_Weakest_Unit(unit_idx);
    g_ai_recompute_needed = 1;
    return 1;
}

int16_t Cast_Stasis(int16_t caster_idx)
{
    int16_t wx = -1, wy = -1, wp = -1;
    const int16_t result = Stack_Square(caster_idx, stk_Enemy_Group, spl_Stasis, &wx, &wy, &wp, [](int16_t unit_idx) {
        int16_t count = 0;
        int16_t list[ARMY_AT_SQUARE_MAX];
        const Unit_Record &unit = _UNITS[unit_idx];
        Army_At_Square_1(unit.wx, unit.wy, unit.wp, &count, list);
        // A stack already held, judged by the picked unit or the first one on its square, is
        // turned down without a message and the human picks again.
        const uint8_t held = UM_STASIS_INIT | UM_STASIS_LINGER;
        return (unit.mutations & held) != 0 || (count > 0 && (_UNITS[list[0]].mutations & held) != 0);
    });
    if (result != 1) return result;
    for (int16_t c = 0; c < _cities; c++) {
        const City_Record &city = _CITIES[c];
        // Only a city on the very square can counter the spell. If it does, the cast ends with 1
        // and no unit is held.
        if (city.wx == wx && city.wy == wy && city.wp == wp &&
            Apply_Automatic_Spell_Counters(spl_Stasis, c, caster_idx, 1) == 0) {
            return 1;
        }
    }
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    const int16_t owner = count > 0 ? _UNITS[list[0]].owner_idx : -1;
    if (caster_idx == HUMAN_PLAYER_IDX || owner == HUMAN_PLAYER_IDX || Check_Square_Scouted(wx, wy, wp)) {
        Magic_Square_Scene(spl_Stasis, wx, wy, wp, 0, nullptr);
    }
    for (int i = 0; i < count; i++) {
        Unit_Record &unit = _UNITS[list[i]];
        // Clearing the moves and marking the unit finished makes the hold bite at once, not just
        // from a later turn.
        unit.mutations |= UM_STASIS_INIT;
        unit.moves2 = 0;
        unit.Finished = 1;
    }
    g_ai_recompute_needed = 1;
    return 1;
}

int16_t Cast_Natures_Cures(int16_t caster_idx)
{
    int16_t wx = -1, wy = -1, wp = -1;
    const int16_t result =
        Stack_Square(caster_idx, stk_Friendly_Group, spl_Natures_Cures, &wx, &wy, &wp, [](int16_t) { return false; });
    if (result != 1) return result;
    if (caster_idx == HUMAN_PLAYER_IDX || Check_Square_Scouted(wx, wy, wp)) {
        Magic_Square_Scene(spl_Natures_Cures, wx, wy, wp, 0, nullptr);
    }
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    for (int i = 0; i < count; i++) {
        Unit_Record &unit = _UNITS[list[i]];
        // Two tests are needed: the race covers types that belong to Death, the mutation bit
        // covers units of other races that are undead. Both keep their damage while the rest of
        // the stack is healed fully.
        if (_unit_type_table[unit.type].race != rt_Death && !(unit.mutations & UM_UNDEAD)) unit.Damage = 0;
    }
    return 1;
}

int16_t Cast_Lycantrophy(int16_t caster_idx)
{
    int16_t unit_idx = -1;
    const int16_t result = Unit_Target(caster_idx, spl_Lycantrophy, &unit_idx, [](int16_t u) {
        const Unit_Record &unit = _UNITS[u];
        // The first reason that fits wins, so a refused unit gives one message; 0 means that the
        // unit is accepted.
        int16_t record = 0;
        if (unit.type < NUM_HERO_TYPES) {
            record = 62;
        } else if (_unit_type_table[unit.type].Abilities & UA_FANTASTIC) {
            record = 63;
        } else if (unit.mutations & LYCANTHROPY_REFUSED) {
            record = 64;
        }
        if (record == 0) return false;
        Magic_Message_Record(record);
        return true;
    });
    if (result != 1) return result;
    Unit_Record &unit = _UNITS[unit_idx];
    if (Unit_Square_Shown(unit_idx, caster_idx))
        Magic_Square_Scene(spl_Lycantrophy, unit.wx, unit.wy, unit.wp, 0, nullptr);
    // Without a spell table the unit keeps its type. The range test protects the narrowing to a
    // byte and later look-ups in the unit type table.
    const int type = spell_data_table != nullptr ? spell_data_table[spl_Lycantrophy].Param_Bytes[0] : unit.type;
    if (type >= 0 && type < NUM_UNIT_TYPES) unit.type = (uint8_t)type;
    unit.XP = 0;
    unit.Level = 0;
    g_ai_recompute_needed = 1;
    return 1;
}

// Returns 0 when the stack can cross, 1 when water awaits units with no way over it, 2 when
// another owner's units stand there and 3 when the joined stack would be too large. Water is
// tested first, so 1 hides the other reasons. It changes nothing.
int16_t Cast_Plane_Shift_Check(int16_t wx, int16_t wy, int16_t wp)
{
    const int16_t other = (int16_t)(1 - wp);
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    if (Square_Is_Sailable(wx, wy, other)) {
        int16_t modes[NUM_MOVEMENT_MODES] = {};
        Army_Movement_Modes(modes, list, count);
        if (!modes[mm_Swimming] && !modes[mm_Sailing] && !modes[mm_Flying]) return 1;
    }
    int16_t there = 0;
    int16_t there_list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, other, &there, there_list);
    if (there == 0) return 0;
    const int16_t owner = count > 0 ? _UNITS[list[0]].owner_idx : -1;
    // Stacks of 5 and 4 make 9 and may join; 5 and 5 make 10 and give 3.
    if (_UNITS[there_list[0]].owner_idx == owner) return count + there > PLANE_SHIFT_STACK_MAX ? 3 : 0;
    return 2;
}

int16_t Cast_Plane_Shift(int16_t caster_idx)
{
    const bool human = caster_idx == HUMAN_PLAYER_IDX;
    for (int16_t p = 0; p < NUM_PLAYERS; p++) {
        // A Planar Seal of any player, the caster included, stops the spell before a target is
        // asked for.
        if (_players[p].Globals[ge_Planar_Seal] != 0) {
            if (human) Magic_Message_Record(54);
            return 0;
        }
    }
    int16_t wx = -1, wy = -1, wp = -1;
    const int16_t result =
        Stack_Square(caster_idx, stk_Friendly_Group, spl_Plane_Shift, &wx, &wy, &wp, [](int16_t) { return false; });
    if (result != 1) return result;
    const int16_t check = Cast_Plane_Shift_Check(wx, wy, wp);
    if (check != 0) {
        if (human) {
            Magic_Plane_Shift_Scene(wx, wy, wp, 0);
            // Results 1, 2 and 3 become messages 55, 56 and 57, following 54 for the seal, so the
            // check's numbers and the message records must keep the same order.
            Magic_Message_Record((int16_t)(54 + check));
        }
        // A failed crossing still returns 1, unlike the seal's 0: the target was chosen and the
        // cast is over.
        return 1;
    }
    if (human || Check_Square_Scouted(wx, wy, wp)) Magic_Plane_Shift_Scene(wx, wy, wp, 1);
    const int16_t other = (int16_t)(1 - wp);
    int16_t count = 0;
    int16_t list[ARMY_AT_SQUARE_MAX];
    Army_At_Square_1(wx, wy, wp, &count, list);
    // The list was gathered before the first unit changes plane, so the loop does not depend on
    // who is still on the old square.
    for (int i = 0; i < count; i++) _UNITS[list[i]].wp = (uint8_t)other;
    if (human) {
        // Scouting follows the move because the range is asked for the arrival square on the other
        // plane, where the units now stand.
        Set_Square_Scouted_Flags(wx, wy, other, Player_Units_Max_Range(HUMAN_PLAYER_IDX, wx, wy, other));
        Update_Scouted_And_Contacted();
    }
    g_ai_recompute_needed = 1;
    Magic_Redraw_Main(-1, -1, -1);
    return 1;
}
