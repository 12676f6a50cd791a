/*
 * Applies the fall of a wizard to the world records and decides whether he can come back.
 * Resolve_Wizard_Conquest is the entry: a loser with at least two cities goes through
 * Banish_Wizard first, and a result above zero, or fewer cities, leads on to Eliminate_Wizard.
 * Elimination hands out or clears what he owned, then checks whether the game is over and
 * publishes the winner in g_conquest_winner_idx. Its steps depend on their order, because later
 * passes pick records by the owner that earlier ones have changed.
 */
#include "turn/Wizard_Conquest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "info/Game_End_Scenes.h"
#include "magic/Conquest_Spells.h"
#include "player/Magic_Power.h"
#include "player/Relations.h"
#include "player/Treasury.h"
#include "player/Winner.h"
#include "turn/Turn_Services.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Record_Indices.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Unit_Type_Record.h"

namespace {

// The stored count is held within the table's size, so a loop bounded by it cannot index past the
// last record.
int16_t City_Count(void) { return static_cast<int16_t>(std::clamp<int>(_cities, 0, NUM_CITIES)); }

int16_t Unit_Count(void) { return static_cast<int16_t>(std::clamp<int>(_units, 0, UNIT_TABLE_CAPACITY)); }

void Add_Fame(int16_t player_idx, int32_t amount)
{
    // The sum is made in 32 bits and then clamped, so fame of 32766 plus 5 ends at 32767 and does
    // not wrap to a negative number.
    int16_t &fame = _players[player_idx].fame;
    fame = static_cast<int16_t>(std::clamp<int32_t>(fame + amount, INT16_MIN, INT16_MAX));
}

// Each unit of the loser in one of his cities: summoned creatures and heroes die, the rest join the
// neutral player; the city too, unless the loser is the human played by a person.
void Release_Cities(int16_t loser_idx)
{
    // A city already given to the victor no longer matches the loser and is passed over, with the
    // units in it.
    for (int16_t c = 0; c < City_Count(); c++) {
        City_Record &city = _CITIES[c];
        if (city.owner_idx != loser_idx) {
            continue;
        }
        for (int16_t u = 0; u < Unit_Count(); u++) {
            Unit_Record &unit = _UNITS[u];
            if (unit.owner_idx != loser_idx || unit.wx != city.wx || unit.wy != city.wy || unit.wp != city.wp) {
                continue;
            }
            bool summoned = (_unit_type_table[unit.type].Abilities & UA_FANTASTIC) != 0;
            if (summoned || unit.Hero_Slot != -1) {
                Kill_Unit(u, kum_Destroyed);
            } else {
                // The change of owner also spares the unit from the later pass in Eliminate_Wizard
                // that kills what the loser still owns.
                unit.owner_idx = NEUTRAL_PLAYER_IDX;
            }
        }
        if (!Person_Plays(loser_idx)) {
            city.owner_idx = NEUTRAL_PLAYER_IDX;
        }
    }
}

void Eliminate_Wizard(int16_t loser_idx, int16_t victor_idx, int16_t city_idx, int16_t banish_result)
{
    Player_Record &loser = _players[loser_idx];
    // The taken city changes hands before Release_Cities runs, so it is not turned neutral with
    // the others.
    if (city_idx >= 0 && city_idx < City_Count()) {
        _CITIES[city_idx].owner_idx = static_cast<int8_t>(victor_idx);
    }
    _FORTRESSES[loser_idx].active = 0;
    Add_Fame(victor_idx, 5);
    for (int16_t c = 0; c < City_Count(); c++) {
        for (uint8_t &enchantment : _CITIES[c].enchantments) {
            // An enchantment slot holds the caster's index plus one and 0 when empty, so wizard 2
            // is matched by the value 3.
            if (enchantment == loser_idx + 1) {
                enchantment = 0;
            }
        }
    }
    Release_Cities(loser_idx);
    for (int16_t n = 0; n < NUM_NODES; n++) {
        if (_NODES[n].owner_idx == loser_idx) {
            _NODES[n].owner_idx = -1;
            _NODES[n].flags = 0;
        }
    }
    Player_Add_Gold(victor_idx, loser.gold_reserve / 2);
    Player_Add_Mana(victor_idx, loser.mana_reserve / 2);
    // Runs after Release_Cities, so it reaches the units outside his cities and those in the city
    // the victor took.
    for (int16_t u = 0; u < Unit_Count(); u++) {
        if (_UNITS[u].owner_idx == loser_idx) {
            Kill_Unit(u, kum_Destroyed);
        }
    }
    memset(loser.Globals, 0, sizeof(loser.Globals));
    // A player who resigned has already seen this animation in Banish_Wizard.
    if (banish_result != br_Resigned) {
        Conquest_Animation(loser_idx, victor_idx);
    }
    for (int16_t w = 0; w < Wizard_Count(); w++) {
        _players[w].Dipl_Treaty[loser_idx] = 0;
        loser.Dipl_Treaty[w] = 0;
        _players[w].Dipl_Contacted[loser_idx] = 0;
        loser.Dipl_Contacted[w] = 0;
        if (w != loser_idx && w != victor_idx) {
            Change_Relations(-40, victor_idx, w, 7, 0, 0);
        }
    }
    Conquest_Spells(victor_idx, loser_idx);

    int16_t winner;
    // A fallen person ends the game for the victor; otherwise it ends when CP_Is_Dead reports 1,
    // with player 0 as winner. In other cases the game goes on and g_conquest_winner_idx is left
    // alone.
    if (Person_Plays(loser_idx)) {
        Lose_Animation(0);
        winner = victor_idx;
    } else if (CP_Is_Dead() == 1) {
        Win_Animation(0);
        winner = 0;
    } else {
        return;
    }
    End_Of_Game_Score();
    g_conquest_winner_idx = winner;
}

}  // namespace

int16_t Banish_Wizard(int16_t loser_idx, int16_t victor_idx)
{
    if (!Player_Index_Valid(loser_idx) || !Player_Index_Valid(victor_idx)) {
        return br_Banished;
    }
    Player_Record &loser = _players[loser_idx];
    // The spell is entered with its full cost both as remaining and as original, so no progress is
    // counted yet. The turns shown below are rounded down: a cost of 1000 with a skill of 30 gives
    // 33.
    int16_t cost = Casting_Cost(loser_idx, spl_Spell_Of_Return, 0);
    loser.casting_spell_idx = spl_Spell_Of_Return;
    loser.casting_cost_remaining = cost;
    loser.casting_cost_original = cost;
    // A casting skill of 0 counts as 1, so the question always has a number to show.
    uint32_t turns = static_cast<uint16_t>(loser.casting_cost_remaining) /
                     std::max<uint32_t>(1, static_cast<uint16_t>(loser.Nominal_Skill));

    if (!Person_Plays(loser_idx)) {
        int32_t skill = Player_Base_Casting_Skill(loser_idx) + Player_Hero_Casting_Skill(loser_idx);
        // A computer wizard needs a skill of 40 and some mana to be banished. Leaving here comes
        // before the fame and mana transfer, so Eliminate_Wizard alone hands those out for him.
        if (skill < 40 || loser.mana_reserve < 1) {
            return br_Too_Weak;
        }
    }
    _FORTRESSES[loser_idx].active = 0;
    Add_Fame(victor_idx, 5);
    // The reserve is halved first and the victor is given the same amount: from 101 the loser
    // keeps 50 and the victor is credited with 50.
    loser.mana_reserve = static_cast<int16_t>(loser.mana_reserve / 2);
    Player_Add_Mana(victor_idx, loser.mana_reserve);
    Conquest_Animation(loser_idx, victor_idx);
    for (int16_t w = 0; w < Wizard_Count(); w++) {
        if (w != loser_idx && w != victor_idx) {
            Change_Relations(-20, victor_idx, w, 7, 0, 0);
        }
    }

    Turn_Conquest_Redraw();
    if (Person_Plays(loser_idx)) {
        char question[160];
        snprintf(question, sizeof(question),
                 "There are at least %u turns remaining until you may return. Do you wish to resign?",
                 static_cast<unsigned>(turns));
        return Turn_Conquest_Ask(question) == 1 ? br_Resigned : br_Banished;
    }
    if (loser_idx != NEUTRAL_PLAYER_IDX) {
        Return_Animation(loser_idx);
        Conquest_Spells(victor_idx, loser_idx);
    }
    return br_Banished;
}

void Resolve_Wizard_Conquest(int16_t loser_idx, int16_t victor_idx, int16_t city_idx)
{
    if (magic_master_idx != -1) {
        return;
    }
    if (!Player_Index_Valid(loser_idx) || loser_idx == NEUTRAL_PLAYER_IDX || !Player_Index_Valid(victor_idx)) {
        return;
    }
    int16_t cities = 0;
    // Counting stops at two, since the choice below asks no more than whether he holds several
    // cities.
    for (int16_t c = 0; c < City_Count() && cities < 2; c++) {
        if (_CITIES[c].owner_idx == loser_idx) {
            cities++;
        }
    }
    // With fewer than two cities this value goes straight to Eliminate_Wizard, where it means that
    // he did not resign and the animation still has to play.
    int16_t result = br_Banished;
    if (cities >= 2) {
        result = Banish_Wizard(loser_idx, victor_idx);
        // br_Banished is 0 and stops here; br_Resigned (1) and br_Too_Weak (99) go on to
        // elimination.
        if (result <= 0) {
            return;
        }
    }
    Eliminate_Wizard(loser_idx, victor_idx, city_idx, result);
}
