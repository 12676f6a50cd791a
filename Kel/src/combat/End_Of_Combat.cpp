/*
 * Settles a finished battle into the overland world: who lives, what a city or a lair loses, and
 * how fame, relations and experience change. End_Of_Combat first brings each battle unit's owner
 * and status to a final state; the retreat, the raising of the dead and the city's losses follow,
 * and a second pass removes the gone units and writes back the survivors. Later steps read those
 * statuses, so the order is fixed. The pool grows by 2 for an enemy unit lost and serves both fame
 * and experience. Two helpers belong to the start of a combat turn: one drains mana, the other
 * gathers the city damage used here.
 */
#include "combat/End_Of_Combat.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "STU_Log.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/City_Records.h"
#include "combat/City_Aftermath.h"
#include "combat/Combat_AI_Measures.h"
#include "combat/Combat_Entry.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/Retreat.h"
#include "combat/Strategic_Combat.h"
#include "player/Relations.h"
#include "player/Winner.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Items.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Battle units with a race below this can rise as zombies and gain experience.
constexpr uint8_t ORDINARY_RACES = 15;
constexpr int16_t EXPERIENCED_TYPE = 34;
constexpr int16_t BIG_KILL_COST = 600;
constexpr int16_t GUARD_TYPE_NONE = 156;
constexpr int16_t GUARD_TYPE_UNDEAD_FLOOR = 153;
constexpr uint16_t RAMPAGE_MARK = 0x0001;
constexpr int16_t REASON_CITY_ATTACKED = 8;
constexpr int CITY_BUILDING_CHANCE_MAX = 75;
constexpr int CITY_POPULATION_CHANCE_MAX = 50;
constexpr uint16_t FAME_MAX = 65535;

int16_t Other_Side(int16_t owner)
{
    return owner == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
}

int Overland_Hero_Slot(const Battle_Unit_Record &bu)
{
    return Unit_Index_Live(bu.unit_idx) ? _UNITS[bu.unit_idx].Hero_Slot : -1;
}

void Move_To_Battle_Square(Unit_Record &unit)
{
    unit.wx = (uint8_t)_combat_wx;
    unit.wy = (uint8_t)_combat_wy;
    unit.wp = (uint8_t)_combat_wp;
}

// The dead of other sides rise as undead, and with Zombie Mastery the ordinary dead as zombies, while
// the winner's army has room.
void Raise_The_Dead(int16_t winner, int &army, int &pool, int &risen, int &zombies)
{
    if (!Player_Index_Valid(winner)) return;
    const bool mastery = Wizard_Index_Valid(winner) && _players[winner].Globals[ge_Zombie_Mastery] != 0;
    for (int i = 0; i < _combat_total_unit_count && army < COMBAT_ARMY_MAX; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (!Unit_Index_Live(bu.unit_idx)) continue;
        Unit_Record &unit = _UNITS[bu.unit_idx];
        const int slot = Overland_Hero_Slot(bu);
        if (bu.owner_idx != winner && bu.Status == bus_Drained && bu.race != rt_Death && slot == -1) {
            bu.Cur_Figures = bu.Max_Figures;
            bu.Front_Figure_Damage = 0;
            Move_To_Battle_Square(unit);
            unit.owner_idx = (int8_t)winner;
            unit.mutations |= UM_UNDEAD;
            bu.owner_idx = (int8_t)winner;
            bu.Status = bus_Fighting;
            // The changed owner hides this unit from the count in Unit_Gone, so its 2 points join
            // the pool here.
            risen++, army++, pool += 2;
        } else if (mastery && bu.Status == bus_Dead && bu.race < ORDINARY_RACES && slot == -1) {
            // Read before the owner is overwritten: the winner's own dead give a zombie but no
            // points to the pool.
            const bool own = bu.owner_idx == winner;
            unit.type = (uint8_t)ut_Zombie;
            unit.XP = 0;
            unit.Level = 0;
            unit.Damage = 0;
            unit.owner_idx = (int8_t)winner;
            Move_To_Battle_Square(unit);
            // The battle unit keeps the fallen unit's race, so the zombie shares the battle's experience.
            bu.Cur_Figures = bu.Max_Figures = _unit_type_table[ut_Zombie].Figures;
            bu.Front_Figure_Damage = 0;
            bu.owner_idx = (int8_t)winner;
            bu.Status = bus_Fighting;
            zombies++, army++;
            if (!own) pool += 2;
        }
    }
}

// People and buildings the battle cost the city.
void City_Losses(int16_t winner, int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    const int16_t attacker = _combat_attacker_player;
    const bool attacker_won = winner == attacker && winner != COMBAT_NOBODY;
    // People go at twice the city damage in percent, buildings at the plain figure, each before a
    // bonus. With damage 12 and a winning attacker who is not neutral that is 2 * 12 + 10 = 34 and
    // 12 + 10 = 22. With damage 5, rampaging neutrals get 60, cut to 50, and 55; other neutrals
    // get 10 and 55.
    int chance = 2 * _combat_city_damage;
    if (attacker_won) {
        if (attacker == NEUTRAL_PLAYER_IDX) {
            int first = -1;
            for (int i = 0; i < _combat_total_unit_count; i++) {
                if (battle_units[i].owner_idx == NEUTRAL_PLAYER_IDX) {
                    first = i;
                    break;
                }
            }
            if (first >= 0 && (battle_units[first].Abilities & RAMPAGE_MARK) != 0) {
                chance += 50;
                // From here _active_battle_unit carries the outcome of the neutral attack and no
                // longer a unit index; the check before the damage below reads it.
                _active_battle_unit = Rampage_Combat_City();
            } else {
                _active_battle_unit = RAMPAGE_RAIDERS;
            }
        } else {
            chance += 10;
        }
    }
    if (chance > CITY_POPULATION_CHANCE_MAX) chance = CITY_POPULATION_CHANCE_MAX;
    int lost = 0;
    // One draw for each population point but the last, so the losses counted here leave at least
    // one.
    for (int k = 0; k < city.population - 1; k++) {
        if (RANDOM(100) <= chance) lost++;
    }
    int building_chance = _combat_city_damage;
    if (attacker_won) building_chance += attacker == NEUTRAL_PLAYER_IDX ? 50 : 10;
    if (building_chance > CITY_BUILDING_CHANCE_MAX) building_chance = CITY_BUILDING_CHANCE_MAX;
    // Cleared here because the damage step may be skipped, and the count below would then read an
    // earlier battle's list.
    memset(combat_results_lost_buildings, 0, sizeof(combat_results_lost_buildings));
    // A city the raiders ruined has left the table, its messages with it; its index now names the next
    // city.
    if (_active_battle_unit != RAMPAGE_RUINS) {
        Apply_Damage_To_City(city_idx, (int16_t)lost, (int16_t)building_chance, combat_results_lost_buildings);
        if (winner != _combat_defender_player) City_Drop_Building_Complete_Messages(city_idx);
    }
    int16_t buildings = 0;
    for (int16_t b : combat_results_lost_buildings) buildings += b > 0 ? 1 : 0;
    combat_results_buildings_lost = buildings;
    combat_results_population_lost = (int16_t)lost;
}

// A gone unit: experience, anger, its hero's items and fame, then the unit itself.
void Unit_Gone(Battle_Unit_Record &bu, int16_t winner, int16_t *item_count, int16_t *item_list, int &pool,
               int &big_kill, int &anger)
{
    if (!Unit_Index_Live(bu.unit_idx)) return;
    Unit_Record &unit = _UNITS[bu.unit_idx];
    const int16_t owner = unit.owner_idx;
    if (bu.owner_idx != winner) {
        pool += 2;
        if (_unit_type_table[unit.type].cost >= BIG_KILL_COST) big_kill = 1;
    }
    const bool hero = unit.Hero_Slot >= 0 && unit.Hero_Slot < NUM_HERO_SLOTS && Player_Index_Valid(owner);
    if (bu.owner_idx == _combat_defender_player && unit.wp != COMBAT_GONE_PLANE) {
        anger += hero ? 20 : RANDOM(20);
        if (bu.Construction > 0 || (bu.Abilities & UA_CREATEOUTPOST) != 0) anger += RANDOM(10);
    }
    if (hero) {
        Hero_Slot_Record &slot = _players[owner].Heroes[unit.Hero_Slot];
        for (int16_t &item : slot.Items) {
            if (item < 0) continue;
            // Items of a destroyed hero are lost, and so are those beyond the list's size, which
            // keeps the writes inside the caller's array; the rest pass to that list.
            if (bu.Status == bus_Destroyed || *item_count >= COMBAT_ITEM_LIST_MAX) {
                Remove_Item(item);
            } else {
                item_list[(*item_count)++] = item;
            }
            // The slot lets go of the item before Kill_Unit runs, so the hero no longer holds what
            // the list now does.
            item = -1;
        }
        // Only a hero on a side that did not win costs fame: level 4 gives (4 + 1) / 2 = 2, level
        // 0 nothing.
        if (bu.owner_idx != winner) Combat_Fame_Change(owner, -((unit.Level + 1) / 2));
    }
    const bool undead = (unit.mutations & UM_UNDEAD) != 0;
    Kill_Unit(bu.unit_idx, (bu.Status == bus_Destroyed || undead) ? kum_Hero_Leaves : kum_Plain);
}

// A survivor carries its damage home and has no moves left.
void Unit_Survives(Battle_Unit_Record &bu)
{
    if (!Unit_Index_Live(bu.unit_idx)) return;
    bu.Extra_Hits = 0;
    bu.Combat_Enchantments = 0;
    // The battle's own bonuses are cleared before hit points are asked again, and the drop from
    // bu.Hits to h is taken off the front figure's damage first. With 8 hits falling to 6, 3
    // damage becomes 1; with 3 of 4 figures left the unit then carries 1 * 6 + 1 = 7. A front
    // damage of 1 would give -1, which is held at 0.
    const int h = Battle_Unit_Hit_Points(&bu);
    int top = bu.Front_Figure_Damage - (bu.Hits - h);
    if (top < 0) top = 0;
    bu.Front_Figure_Damage = (uint8_t)top;
    Unit_Record &unit = _UNITS[bu.unit_idx];
    const int damage = (bu.Max_Figures - bu.Cur_Figures) * h + top;
    unit.Damage = (int8_t)(damage > 127 ? 127 : damage < 0 ? 0 : damage);
    unit.moves2 = 0;
}

void Undead_Messages(int16_t winner, int risen, int zombies)
{
    if (zombies > 0) {
        snprintf(GUI_NearMsgString, sizeof GUI_NearMsgString, "%d%s been transformed into zombies.", zombies,
                 zombies == 1 ? " unit has" : " units have");
        STU_LOG(SEV_INFO, LC_COMBAT, "%s", GUI_NearMsgString);
        Combat_Undead_Animation(ut_Zombie);
    }
    if (risen > 0) {
        const char *serve = risen == 1 ? " unit rises from the dead to serve " : " units rise from the dead to serve ";
        char whom[40];
        if (winner == HUMAN_PLAYER_IDX) {
            snprintf(whom, sizeof whom, "you.");
        } else if (winner == NEUTRAL_PLAYER_IDX || !Player_Index_Valid(winner)) {
            snprintf(whom, sizeof whom, "%s", risen == 1 ? " its creator." : " their creator.");
        } else {
            snprintf(whom, sizeof whom, "%.20s.", _players[winner].name);
        }
        snprintf(GUI_NearMsgString, sizeof GUI_NearMsgString, "%d%s%s", risen, serve, whom);
        STU_LOG(SEV_INFO, LC_COMBAT, "%s", GUI_NearMsgString);
        Combat_Undead_Animation(Find_Undead_Creator_Type(winner));
    }
}

}  // namespace

void Combat_Fame_Change(int16_t player_idx, int delta)
{
    if (!Player_Index_Valid(player_idx)) return;
    // Stored in a signed field but read as unsigned, so 40000 is a valid fame and not a negative
    // number; the sum is held between 0 and 65535.
    int fame = (uint16_t)_players[player_idx].fame;
    fame += delta;
    fame = fame < 0 ? 0 : fame > FAME_MAX ? FAME_MAX : fame;
    _players[player_idx].fame = (int16_t)(uint16_t)fame;
    // Adds up the human's changes for the battle. It takes the whole delta even where fame stops
    // at 0: fame 1 with -3 ends at 0 and still counts -3.
    if (player_idx == HUMAN_PLAYER_IDX) GUI_Multipurpose_Int = Saturate_I16(GUI_Multipurpose_Int + delta);
}

void End_Of_Combat(int16_t winner, int16_t *item_count, int16_t *item_list, int16_t code)
{
    combat_results_scroll_message = code;
    combat_results_population_lost = 0;
    combat_results_buildings_lost = 0;
    combat_results_gold = 0;
    *item_count = 0;
    const int16_t attacker = _combat_attacker_player;
    const int16_t defender = _combat_defender_player;
    const bool human = attacker == HUMAN_PLAYER_IDX || defender == HUMAN_PLAYER_IDX;
    // Null stands for a battle outside a lair or with an index out of range, and each lair step
    // below tests this pointer first.
    Lair_Record *lair = (_combat_environ == cenv_Lair && _LAIRS != nullptr && _combat_environ_idx >= 0 &&
                         _combat_environ_idx < NUM_LAIRS)
                            ? &_LAIRS[_combat_environ_idx]
                            : nullptr;
    const bool city_battle = _combat_environ == cenv_City && _combat_environ_idx >= 0 &&
                             _combat_environ_idx < _cities && _combat_environ_idx < NUM_CITIES;
    bool guard2_was_empty = false;
    if (lair != nullptr) {
        guard2_was_empty = (lair->guard2_count & LAIR_COUNT_MASK) == 0;
        // Only the counting bits are cleared; the other bits of the byte stay. When the neutral
        // side wins, the second pass counts the surviving guards back in; otherwise the count
        // remains zero.
        lair->guard1_count &= (uint8_t)~LAIR_COUNT_MASK;
        lair->guard2_count &= (uint8_t)~LAIR_COUNT_MASK;
    }

    int army = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        const bool valid = Unit_Index_Live(bu.unit_idx);
        // Confusion does not touch the overland owner, so that record decides: the winner's own
        // unit comes home with its status, any other is counted dead.
        if ((bu.Curses & BUC_CONFUSION) != 0) {
            if (valid && _UNITS[bu.unit_idx].owner_idx == winner) {
                bu.owner_idx = (int8_t)winner;
            } else {
                bu.Status = bus_Dead;
            }
        }
        if (bu.Status == bus_Not_Deployed) bu.Status = bu.owner_idx == winner ? bus_Fighting : bus_Dead;
        // A bound or possessed unit still serving the winner is destroyed; one serving the loser
        // goes back to the side it was taken from.
        if ((bu.Curses & (BUC_CREATURE_BINDING | BUC_POSESSION)) != 0) {
            if (bu.owner_idx == winner) {
                bu.Status = bus_Destroyed;
            } else {
                bu.owner_idx = (int8_t)Other_Side(bu.owner_idx);
            }
        }
        const bool regenerates =
            (bu.Abilities & UA_REGENERATION) != 0 || (Battle_Unit_Enchantments(&bu) & UE_REGENERATE) != 0;
        // Statuses 5 and 6 are beyond regeneration, so drained units and the bound ones destroyed
        // just above stay lost. The winner's other units return to the fight, even from death; a
        // loser's are healed but keep their status.
        if (regenerates && bu.Status < bus_Drained) {
            if (bu.owner_idx == winner) bu.Status = bus_Fighting;
            bu.Cur_Figures = bu.Max_Figures;
            bu.Front_Figure_Damage = 0;
        }
        if (bu.Status == bus_Recalled && valid) {
            Unit_Record &unit = _UNITS[bu.unit_idx];
            const int16_t owner = unit.owner_idx;
            if (Player_Index_Valid(owner)) {
                unit.wx = (uint8_t)_players[owner].summon_wx;
                unit.wy = (uint8_t)_players[owner].summon_wy;
                unit.wp = (uint8_t)_players[owner].summon_wp;
            }
            unit.Finished = 1;
            Evict_Weakest_Unit(bu.unit_idx);
            // Fighting here means alive: the second pass treats a higher status as gone.
            bu.Status = bus_Fighting;
            if (owner == winner && owner == attacker) unit.owner_idx = COMBAT_OWNER_AT_SUMMONING_SQUARE;
        }
        if (bu.owner_idx == winner && bu.Status == bus_Fighting) army++;
    }

    Retreat_From_Combat(winner);
    // Combat_Fame_Change adds to this total, so it is cleared before the dead, the city and the
    // units are settled.
    GUI_Multipurpose_Int = 0;

    int pool = 0, risen = 0, zombies = 0, big_kill = 0, anger = 0;
    Raise_The_Dead(winner, army, pool, risen, zombies);

    if (city_battle) {
        const int16_t city_idx = _combat_environ_idx;
        if (winner == attacker && winner != COMBAT_NOBODY) {
            Captured_City_Raze_Fame_And_Gold(winner, _combat_defender_player, city_idx);
        }
        if (_CITIES[city_idx].population > 0) City_Losses(winner, city_idx);
    }

    bool guard2_filled = false;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        // Surviving guards go back to being a count in the lair. Marking them dead then removes
        // their overland units, which would otherwise exist beside the count.
        if (lair != nullptr && winner == NEUTRAL_PLAYER_IDX && bu.owner_idx == NEUTRAL_PLAYER_IDX &&
            bu.Status == bus_Fighting && Unit_Index_Live(bu.unit_idx)) {
            const uint8_t type = _UNITS[bu.unit_idx].type;
            if (type == lair->guard1_unit_type) {
                lair->guard1_count = (uint8_t)((lair->guard1_count & ~LAIR_COUNT_MASK) |
                                               (((lair->guard1_count & LAIR_COUNT_MASK) + 1) & LAIR_COUNT_MASK));
            } else if (type == lair->guard2_unit_type) {
                lair->guard2_count = (uint8_t)((lair->guard2_count & ~LAIR_COUNT_MASK) |
                                               (((lair->guard2_count & LAIR_COUNT_MASK) + 1) & LAIR_COUNT_MASK));
            } else if (guard2_was_empty && !guard2_filled) {
                // The first survivor of a third type claims the slot that was empty before the
                // battle. Later ones of that type match it in the branch above, and further types
                // are not counted.
                guard2_filled = true;
                lair->guard2_unit_type = type;
                lair->guard2_count = (uint8_t)(lair->guard2_count + 17);
            }
            bu.Status = bus_Dead;
        }
        const bool on_gone_plane = Unit_Index_Live(bu.unit_idx) && _UNITS[bu.unit_idx].wp == COMBAT_GONE_PLANE;
        // Neutral units of a lair battle, or with the rampage mark in a city battle, do not stay
        // on the map, even alive and victorious.
        const bool neutral_away =
            bu.owner_idx == NEUTRAL_PLAYER_IDX &&
            (_combat_environ == cenv_Lair || (_combat_environ == cenv_City && (bu.Abilities & RAMPAGE_MARK) != 0));
        if (bu.Status > bus_Fighting || on_gone_plane || neutral_away) {
            Unit_Gone(bu, winner, item_count, item_list, pool, big_kill, anger);
        } else {
            Unit_Survives(bu);
        }
    }

    if (Wizard_Index_Valid(defender) && defender != HUMAN_PLAYER_IDX && defender != NEUTRAL_PLAYER_IDX &&
        Player_Index_Valid(attacker) && attacker != NEUTRAL_PLAYER_IDX && anger != 0) {
        Change_Relations((int16_t) - (anger > 32767 ? 32767 : anger), attacker, defender, REASON_CITY_ATTACKED, 0, 0);
    }
    if (lair != nullptr && winner == NEUTRAL_PLAYER_IDX) {
        // With no first guards left the second group moves up, so after a neutral win the first
        // slot is empty only when both are.
        if ((lair->guard1_count & LAIR_COUNT_MASK) == 0 && (lair->guard2_count & LAIR_COUNT_MASK) != 0) {
            lair->guard1_unit_type = lair->guard2_unit_type;
            lair->guard1_count = lair->guard2_count;
            lair->guard2_unit_type = (uint8_t)GUARD_TYPE_NONE;
            lair->guard2_count = 0;
        }
        // Clearing risen drops the message about the risen dead when both guard types are 154 or
        // higher.
        if (risen > 0 && lair->guard1_unit_type > GUARD_TYPE_UNDEAD_FLOOR &&
            lair->guard2_unit_type > GUARD_TYPE_UNDEAD_FLOOR) {
            risen = 0;
        }
    }
    // A battle nobody won (-1) still costs the attacker a point of fame; it gains nobody any.
    if (winner != NEUTRAL_PLAYER_IDX && pool > COMBAT_FAME_POOL_FLOOR) {
        if (winner >= 0 && winner < NEUTRAL_PLAYER_IDX) Combat_Fame_Change(winner, 1);
        const int16_t loser = winner == attacker ? defender : attacker;
        // Fame of 20 or less is spared, so this rule alone never takes a player below 20.
        if (Player_Index_Valid(loser) && (uint16_t)_players[loser].fame >= 21) Combat_Fame_Change(loser, -1);
    }
    // big_kill is a flag and not a count, so several costly kills still earn one point.
    if (big_kill && Player_Index_Valid(winner)) Combat_Fame_Change(winner, big_kill);
    if (human) Combat_Show_Results();
    if (Player_Index_Valid(winner)) {
        for (int i = 0; i < _combat_total_unit_count; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            if (bu.owner_idx != winner || bu.Status != bus_Fighting || !Unit_Index_Live(bu.unit_idx)) continue;
            Unit_Record &unit = _UNITS[bu.unit_idx];
            if (bu.race < ORDINARY_RACES || unit.type == EXPERIENCED_TYPE) {
                // Each survivor gets the whole pool and not a share: three enemy units lost make 6
                // points apiece.
                const int xp = unit.XP + pool;
                unit.XP = (int16_t)(xp > 32767 ? 32767 : xp);
            }
        }
    }
    if (human) Undead_Messages(winner, risen, zombies);
    if (attacker != HUMAN_PLAYER_IDX) Combat_Busy_Mouse();
}

// Entry 26 drains the defender's side and 27 the attacker's; both can be active in the same turn.
void Apply_Mana_Leak(void)
{
    const bool on_defender = combat_enchantments[26] > 0;
    const bool on_attacker = combat_enchantments[27] > 0;
    if (!on_defender && !on_attacker) return;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status != bus_Fighting) continue;
        const bool victim = (on_defender && bu.owner_idx == _combat_defender_player) ||
                            (on_attacker && bu.owner_idx == _combat_attacker_player);
        if (!victim) continue;
        // A unit with 7 mana keeps 2, one with 4 drops to 0.
        bu.Mana_Left = (uint8_t)(bu.Mana_Left > 4 ? bu.Mana_Left - 5 : 0);
        const int16_t kind = Battle_Unit_Ranged_Kind(&bu);
        if (kind >= 30 && kind < 40) {
            if (bu.Ammo > 0) bu.Ammo--;
            // Both must run out: a unit of kinds 30 to 39 with no ammo but 3 mana left keeps its
            // ranged attack.
            if (bu.Ammo == 0 && bu.Mana_Left < 3) {
                bu.Ranged_Type = (uint8_t)rk_None;
                bu.Ranged = 0;
            }
        }
    }
    for (int16_t p :
         {on_defender ? _combat_defender_player : (int16_t)-1, on_attacker ? _combat_attacker_player : (int16_t)-1}) {
        if (!Wizard_Index_Valid(p) || p == NEUTRAL_PLAYER_IDX) continue;
        const int mana = _players[p].mana_reserve - 5;
        _players[p].mana_reserve = (int16_t)(mana < 0 ? 0 : mana);
    }
}

// Adds one point a turn for each fighting attacker in the city block, and City_Losses turns the
// total into percentages: three units there for four turns make 12 points, or 24 percent for
// people before any bonus.
void Add_City_Damage_From_Battle_Units_Within(void)
{
    if (_combat_environ != cenv_City) return;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status == bus_Fighting && bu.owner_idx == _combat_attacker_player && Battle_Unit_Is_Within_City(&bu)) {
            if (_combat_city_damage < 32767) _combat_city_damage++;
        }
    }
}
