/*
 * Carries a battle from the attack order to its results on the world map. The caller first sets
 * the kind of setting, its index and the attacker's square in shared globals; Combat then finds
 * the battle square and the defender, settles treaties, and gets a result from the combat screen,
 * the automatic resolution or the plain capture of an empty city. Afterwards it moves the winners,
 * hands out items, and updates relations, city ownership and hostility. The setting globals are
 * back at -1 whenever Combat returns, so they must be set anew for the next battle.
 */
#include "combat/Combat_Entry.h"

#include <cstdio>

#include "Core_Services.h"
#include "STU_Log.h"
#include "cities/City_Records.h"
#include "combat/City_Aftermath.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/End_Of_Combat.h"
#include "combat/Strategic_Combat.h"
#include "heroes/Item_Making.h"
#include "player/Diplomacy_Tables.h"
#include "player/Relations.h"
#include "player/Treaties.h"
#include "player/Winner.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/City_Record_Operations.h"
#include "world/Game_Settings.h"
#include "world/Items.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

// A value of 1 after the fighting makes Combat remove the city instead of letting it change hands.
// Combat zeroes it on entry and again at the end, so a request never carries over into the next
// battle.
int16_t destroy_combat_city = 0;

namespace {

// Upper limit on the guardians made for one lair, both groups together.
constexpr int GUARDIANS_MAX = 9;
constexpr int16_t PLAIN_UNIT = 2000;
constexpr int16_t GUARD_MUTATION_TYPE_LIMIT = 154;
constexpr uint8_t TREATY_PACT = 1;
constexpr int16_t REASON_TREATY_BROKEN = 5;
constexpr int16_t REASON_CITY = 9;
// Written into the production of a city won by anyone but the human player, in place of what the
// former owner was building.
constexpr int16_t PRODUCTION_CHOOSE_AGAIN = -4;

void Clear_Battle_Globals(void)
{
    _combat_environ = -1;
    _combat_environ_idx = -1;
}

// Clears the orders of units whose attack is dropped before it begins; indexes that are not live
// are skipped.
void Orders_Off(int16_t count, const int16_t *units)
{
    for (int i = 0; i < count; i++) {
        if (Unit_Index_Live(units[i])) _UNITS[units[i]].Status = 0;
    }
}

bool Fantastic(int16_t unit_idx)
{
    // The index test comes first so that a dead index never reaches the unit or type table.
    return Unit_Index_Live(unit_idx) && (_unit_type_table[_UNITS[unit_idx].type].Abilities & UA_FANTASTIC) != 0;
}

// The combat screen is used only when the human player takes part, the setting for automatic
// battles is off and a screen is installed; otherwise the battle is worked out automatically. In
// that case the item list comes back empty, so Hand_Out_Items has nothing to give.
int16_t Battle_Resolution(int16_t attacker_idx, int16_t defender, int16_t *units, int16_t count, int16_t *item_count,
                          int16_t *items)
{
    const bool human = attacker_idx == HUMAN_PLAYER_IDX || defender == HUMAN_PLAYER_IDX;
    if (human && magic_set.words[GS_STRATEGIC_COMBAT_ONLY] == 0 && combat_services.combat_screen != nullptr) {
        return combat_services.combat_screen(attacker_idx, defender, units, count, _combat_wx, _combat_wy, _combat_wp,
                                             item_count, items);
    }
    const int16_t result = Strategic_Combat(units, count, _combat_wx, _combat_wy, _combat_wp, item_count, items);
    // Items of heroes fallen in an automatic battle are lost; none stays allocated without an owner.
    for (int i = 0; i < *item_count; i++) Remove_Item(items[i]);
    *item_count = 0;
    return result;
}

// Gives the battle's items to the winner. The in-process flag stays up for the whole hand-out and
// must be lowered at the end. For an invalid player index the items are removed, so none is left
// without an owner.
void Hand_Out_Items(int16_t player, int16_t item_count, int16_t *items, bool at_battle_square)
{
    item_pool_in_process = 1;
    // Only a winning attacker moves the pool to the battle square; after a defender's win its
    // place is left as it was.
    if (at_battle_square) {
        item_pool_wx = _combat_wx;
        item_pool_wy = _combat_wy;
        item_pool_wp = _combat_wp;
    }
    if (Player_Index_Valid(player)) {
        Player_Process_Item_Pool(player, item_count, items);
    } else {
        for (int i = 0; i < item_count; i++) Remove_Item(items[i]);
    }
    item_pool_in_process = 0;
}

}  // namespace

int16_t Player_City_At_Square(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx)
{
    // The stored count is held between 0 and NUM_CITIES, so a bad count cannot lead the search
    // outside the table.
    const int cities = _cities < 0 ? 0 : _cities > NUM_CITIES ? NUM_CITIES : _cities;
    for (int c = 0; c < cities; c++) {
        const City_Record &city = _CITIES[c];
        if (city.wx == wx && city.wy == wy && city.wp == wp && city.owner_idx == player_idx) {
            return (int16_t)c;
        }
    }
    return -1;
}

// Sets how the defender now regards the attacker, from the treaty in the defender's own record: 3
// for a treaty value above alliance, 0 for an alliance, 2 for anything lower. The countdown to the
// next evaluation starts at 15 plus a random part.
void Update_Defender_Hostility(int16_t attacker_idx, int16_t defender_idx)
{
    if (!Player_Index_Valid(attacker_idx) || !Player_Index_Valid(defender_idx)) return;
    Player_Record &defender = _players[defender_idx];
    const uint8_t treaty = defender.Dipl_Treaty[attacker_idx];
    defender.Hostility[attacker_idx] = treaty > tt_Alliance ? 3 : treaty == tt_Alliance ? 0 : 2;
    defender.Reevaluate_Hostility_Countdown = (int16_t)(15 + RANDOM(10));
}

void Lair_Make_Guardians(int16_t lair_idx)
{
    if (_LAIRS == nullptr || lair_idx < 0 || lair_idx >= NUM_LAIRS) return;
    const Lair_Record &lair = _LAIRS[lair_idx];
    int made = 0;
    const uint8_t types[2] = {lair.guard1_unit_type, lair.guard2_unit_type};
    const int counts[2] = {lair.guard1_count & LAIR_COUNT_MASK, lair.guard2_count & LAIR_COUNT_MASK};
    for (int g = 0; g < 2; g++) {
        // The first group is served first and the second gets what is left of the limit: counts of
        // 6 and 5 give 6 and 3. A unit that could not be created does not use up a place.
        for (int k = 0; k < counts[g] && made < GUARDIANS_MAX; k++) {
            if (!Create_Unit(types[g], NEUTRAL_PLAYER_IDX, lair.wx, lair.wy, lair.wp, PLAIN_UNIT)) continue;
            made++;
            // The new unit is the last in the table, so it must be marked before another is
            // created.
            if (types[g] < GUARD_MUTATION_TYPE_LIMIT) _UNITS[_units - 1].mutations |= UM_UNDEAD;
        }
    }
}

// Gathers the player's units on the lair's square and sends them against the neutral player. It
// does not set the setting globals or the attacker's square, which Combat reads, so the caller
// must have done so.
int16_t Lair_Combat_Do(int16_t lair_idx, int16_t player_idx)
{
    // Static, so its contents are overwritten by the next call.
    static int16_t army[ARMY_SQUARE_ROOM];
    int16_t count = 0;
    if (_LAIRS == nullptr || lair_idx < 0 || lair_idx >= NUM_LAIRS) return 0;
    const Lair_Record &lair = _LAIRS[lair_idx];
    Player_Army_At_Square(lair.wx, lair.wy, lair.wp, player_idx, &count, army);
    return Combat(player_idx, NEUTRAL_PLAYER_IDX, count, army);
}

// Takes a city that has no defending units. The city comes from the setting index, which must
// still be set, and the first unit stands for the whole stack when the owner and kind of attacker
// are decided.
void Combat_City_Capture(int16_t count, int16_t *units)
{
    const int16_t city_idx = _combat_environ_idx;
    if (count < 1 || !Unit_Index_Live(units[0]) || !City_Index_Live(city_idx)) return;
    const int16_t attacker = _UNITS[units[0]].owner_idx;
    const int16_t defender = _CITIES[city_idx].owner_idx;
    Combat_Main_Screen_Backdrop();
    GUI_Multipurpose_Int = 0;
    Captured_City_Raze_Fame_And_Gold(attacker, defender, city_idx);
    Combat_Tables_Reset();
    _active_battle_unit = -1;
    // Neutral fantastic creatures do not occupy the city but ravage it. They are loaded as battle
    // units because no battle has filled the table, and n counts only live units so that the table
    // has no gaps.
    if (attacker == NEUTRAL_PLAYER_IDX && Fantastic(units[0])) {
        int16_t n = 0;
        for (int i = 0; i < count && n < MAX_BATTLE_UNITS; i++) {
            if (!Unit_Index_Live(units[i])) continue;
            Battle_Unit_Record &bu = battle_units[n++];
            Load_Battle_Unit(units[i], &bu);
            // Set after the load, so these values stand whatever the load has written.
            bu.owner_idx = NEUTRAL_PLAYER_IDX;
            bu.Status = bus_Fighting;
            bu.unit_idx = units[i];
        }
        _combat_total_unit_count = n;
        _active_battle_unit = Rampage_Combat_City();
        // The whole stack is removed after the rampage, including units beyond the battle table's
        // limit.
        for (int i = 0; i < count; i++) Kill_Unit(units[i], kum_Plain);
    }
    if (attacker == HUMAN_PLAYER_IDX) combat_results_scroll_message = crc_Won;
    if (defender == HUMAN_PLAYER_IDX) combat_results_scroll_message = crc_City_Conquered;
    combat_results_population_lost = 0;
    combat_results_buildings_lost = 0;
    if (attacker == HUMAN_PLAYER_IDX || defender == HUMAN_PLAYER_IDX) Combat_Show_Results();
}

// Returns 1 when the attacker wins, and 0 when he loses or no battle takes place. In the open,
// defender arrives as the index of a unit and is replaced by that unit's owner; in a city or lair
// it is a player from the start.
int16_t Combat(int16_t attacker_idx, int16_t defender, int16_t count, int16_t *units)
{
    destroy_combat_city = 0;
    _unit_stack_count = 0;
    for (int i = 0; i < count; i++) {
        if (!Unit_Index_Live(units[i])) continue;
        // Puts the attackers on the square they attack from. If the attack is called off or lost
        // they stay there; a win moves them on further below.
        _UNITS[units[i]].wx = (uint8_t)_combat_attacker_wx;
        _UNITS[units[i]].wy = (uint8_t)_combat_attacker_wy;
    }
    // Local copies, used for the steps after the battle; the globals stay set until the end
    // because Combat_City_Capture reads the index from them.
    const int16_t environ = _combat_environ;
    const int16_t environ_idx = _combat_environ_idx;
    // Neutral units do not fight neutral units, cities or lairs: their orders are cleared and no
    // battle follows.
    if (attacker_idx == NEUTRAL_PLAYER_IDX) {
        const bool neutral_target =
            (environ == cenv_Open && Unit_Index_Live(defender) && _UNITS[defender].owner_idx == NEUTRAL_PLAYER_IDX) ||
            (environ == cenv_City && City_Index_Live(environ_idx) &&
             _CITIES[environ_idx].owner_idx == NEUTRAL_PLAYER_IDX) ||
            environ == cenv_Lair;
        if (neutral_target) {
            Orders_Off(count, units);
            Clear_Battle_Globals();
            return 0;
        }
    }
    int16_t defenders = 0;
    if (environ == cenv_Open) {
        if (!Unit_Index_Live(defender)) {
            Clear_Battle_Globals();
            return 0;
        }
        const Unit_Record &target = _UNITS[defender];
        _combat_wx = target.wx, _combat_wy = target.wy, _combat_wp = target.wp;
        defender = target.owner_idx;
        // The count matters only in a city, where 0 means capture without a fight; here and for a
        // lair 1 simply says that there is a battle.
        defenders = 1;
    } else if (environ == cenv_City && City_Index_Live(environ_idx)) {
        _players[NEUTRAL_PLAYER_IDX].banner_id = NEUTRAL_PLAYER_IDX;
        const City_Record &city = _CITIES[environ_idx];
        _combat_wx = city.wx, _combat_wy = city.wy, _combat_wp = city.wp;
        for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
            const Unit_Record &unit = _UNITS[u];
            if (unit.wx == city.wx && unit.wy == city.wy && unit.wp == city.wp && unit.owner_idx == defender)
                defenders++;
        }
    } else if (environ == cenv_Lair && _LAIRS != nullptr && environ_idx >= 0 && environ_idx < NUM_LAIRS) {
        _players[NEUTRAL_PLAYER_IDX].banner_id = NEUTRAL_PLAYER_IDX;
        // The guardians become real units at this point. No later check gives up a lair battle,
        // since the treaty question leaves lairs out, so none are made for an attack that is then
        // dropped.
        Lair_Make_Guardians(environ_idx);
        const Lair_Record &lair = _LAIRS[environ_idx];
        _combat_wx = lair.wx, _combat_wy = lair.wy, _combat_wp = lair.wp;
        defenders = 1;
    } else {
        STU_LOG(SEV_WARN, LC_COMBAT, "Combat: no battle at setting %d, index %d", environ, environ_idx);
        Clear_Battle_Globals();
        return 0;
    }
    const bool wizards =
        attacker_idx >= 0 && attacker_idx < NEUTRAL_PLAYER_IDX && defender >= 0 && defender < NEUTRAL_PLAYER_IDX;
    if (wizards && environ != cenv_Lair) {
        const uint8_t treaty = _players[defender].Dipl_Treaty[attacker_idx];
        if (treaty == TREATY_PACT || treaty == tt_Alliance) {
            // A computer player never attacks through a pact or alliance; its orders are cleared.
            // The human player may go on, at the cost of 40 points of relations and the treaty
            // itself.
            if (attacker_idx != HUMAN_PLAYER_IDX) {
                Orders_Off(count, units);
                Clear_Battle_Globals();
                return 0;
            }
            char text[120];
            // The name is cut at 20 characters, which keeps the whole question within the buffer.
            snprintf(text, sizeof text, "You have a treaty with %.20s.  Do you still wish to attack?",
                     _players[defender].name);
            if (Combat_Treaty_Question(text) == 0) {
                Clear_Battle_Globals();
                return 0;
            }
            Change_Relations(-40, attacker_idx, defender, REASON_TREATY_BROKEN, 0, 0);
            Break_Treaties(defender, attacker_idx);
        }
    }

    static int16_t items[COMBAT_ITEM_LIST_MAX];
    int16_t item_count = 0;
    // The list is static and would otherwise still hold the items of an earlier battle.
    for (int16_t &item : items) item = 0;
    int16_t result;
    if (environ == cenv_City && defenders == 0) {
        result = 1;
        Combat_City_Capture(count, units);
    } else {
        result = Battle_Resolution(attacker_idx, defender, units, count, &item_count, items);
    }

    // Creatures that ruined the city have removed it, and its index may now name the next city: the
    // steps below act only on the city that still stands on the battle square.
    const bool city_battle = environ == cenv_City && City_Index_Live(environ_idx) &&
                             _CITIES[environ_idx].wx == _combat_wx && _CITIES[environ_idx].wy == _combat_wy &&
                             _CITIES[environ_idx].wp == _combat_wp;
    bool destroy = false;
    const bool neutral_creatures = attacker_idx == NEUTRAL_PLAYER_IDX && count > 0 && Fantastic(units[0]);
    if (result == 1) {
        for (int i = 0; i < count; i++) {
            if (!Unit_Index_Live(units[i])) continue;
            Unit_Record &unit = _UNITS[units[i]];
            // Units with this owner mark return to the attacker but are not moved to the battle
            // square, and their turn is over.
            if (unit.owner_idx == COMBAT_OWNER_AT_SUMMONING_SQUARE) {
                unit.owner_idx = (int8_t)attacker_idx;
                unit.Finished = 1;
            } else if (Player_Index_Valid(unit.owner_idx)) {
                // Survivors move in, plane included; units whose owner is no longer a valid player
                // are left where they are.
                unit.wx = (uint8_t)_combat_wx, unit.wy = (uint8_t)_combat_wy, unit.wp = (uint8_t)_combat_wp;
            }
        }
        Hand_Out_Items(attacker_idx, item_count, items, true);
        if (city_battle && _CITIES[environ_idx].owner_idx != attacker_idx) {
            if (_CITIES[environ_idx].size == 0) {
                // A city of size 0 is not taken over but removed, except when neutral creatures
                // won.
                destroy = !neutral_creatures;
            } else {
                if (Player_Index_Valid(attacker_idx) && Player_Index_Valid(defender)) {
                    Change_Relations(-40, attacker_idx, defender, REASON_CITY, environ_idx, 0);
                }
                if (!neutral_creatures) {
                    if (Player_Index_Valid(attacker_idx) && Player_Index_Valid(defender))
                        Declare_War(attacker_idx, defender);
                    // When destruction was asked for, the change of owner is left to the common
                    // step below.
                    if (destroy_combat_city == 0) {
                        Change_City_Ownership(environ_idx, attacker_idx);
                        if (attacker_idx != HUMAN_PLAYER_IDX)
                            _CITIES[environ_idx].construction = PRODUCTION_CHOOSE_AGAIN;
                    }
                }
            }
        }
    } else {
        Hand_Out_Items(defender, item_count, items, false);
        if (city_battle) {
            City_Record &city = _CITIES[environ_idx];
            if (city.owner_idx == defender) {
                if (Player_Index_Valid(attacker_idx) && Player_Index_Valid(defender) && city.size != 0) {
                    // An attack that failed still sours relations, by 60 points for the defender's
                    // fortress city and by 20 for another one.
                    const int16_t amount = Player_Fortress_City(defender) == environ_idx ? -60 : -20;
                    Change_Relations(amount, attacker_idx, defender, REASON_CITY, environ_idx, 0);
                }
            } else if (city.size == 0) {
                // Here the city belongs to someone other than the winning defender: at size 0 it
                // is removed, otherwise it goes to the defender unless its destruction was asked
                // for.
                destroy = true;
            } else if (destroy_combat_city == 0 && Player_Index_Valid(defender)) {
                Change_City_Ownership(environ_idx, defender);
            }
        }
    }
    Update_Defender_Hostility(attacker_idx, defender);
    if (city_battle && (destroy || destroy_combat_city == 1)) {
        // The city passes to the attacker before it is removed, and this must come first because
        // the index may name another city afterwards.
        if (Player_Index_Valid(attacker_idx)) Change_City_Ownership(environ_idx, attacker_idx);
        Destroy_City(environ_idx);
        destroy_combat_city = 0;
    }
    // Needed apart from the reset above, which is skipped when the battle was not over a city or
    // the city is already gone.
    destroy_combat_city = 0;
    // Clears only the setting and its index; the battle square keeps its values and is still used
    // in the log line below.
    Clear_Battle_Globals();
    const bool human = attacker_idx == HUMAN_PLAYER_IDX || defender == HUMAN_PLAYER_IDX;
    Combat_World_View_Refresh(human ? 1 : 0);
    STU_LOG(SEV_INFO, LC_COMBAT, "Combat: player %d against %d at (%d, %d, %d): %s", attacker_idx, defender, _combat_wx,
            _combat_wy, _combat_wp, result == 1 ? "won" : "lost");
    char place[64];
    snprintf(place, sizeof place, "a battle ended, player %d against %d, %s", attacker_idx, defender,
             result == 1 ? "won" : "lost");
    Core_Note_Game(place);
    return result;
}
