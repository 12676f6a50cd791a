/*
 * Plays the computer's share of a turn, for the wizards first and the neutral player after them.
 * Unit coordinates are repaired before anything else, since later code uses them to index the map.
 * Each wizard in play then plans, and a second loop carries out the orders once the planning loop
 * is over. A winner, signalled by magic_master_idx leaving -1, stops either loop and also the
 * closing steps. The turn's working data is set up once at the start, and again in the middle of a
 * plan if a spell calls for it.
 */
#include "ai/AI_Turn.h"

#include "ai/AI_City_Production.h"
#include "ai/AI_Continents.h"
#include "ai/AI_Data.h"
#include "ai/AI_Economy.h"
#include "ai/AI_Evaluation.h"
#include "ai/AI_Execute_Orders.h"
#include "ai/AI_Mercenaries.h"
#include "ai/AI_Neutral_Player.h"
#include "ai/AI_Next_Turn.h"
#include "ai/AI_Spell_Choice.h"
#include "ai/AI_Stack_Orders.h"
#include "ai/AI_Unit_Wizard_Targets.h"
#include "player/Winner.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Map_Feature_Records.h"
#include "world/Record_Indices.h"
#include "world/Rule_Services.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

// Removed units (plane -1) end up parked on (0, 0) of plane 0 without an owner.
static void Repair_Unit_Coordinates(void)
{
    for (int16_t k = 0; k < _units; k++) {
        Unit_Record &unit = _UNITS[k];
        // Reading the bytes as signed makes a stored 255 come out as -1, so one range test catches
        // both removed units and wild values. Each coordinate is mended by itself: a unit with
        // only a bad x keeps its y but still loses its owner.
        const int8_t wp = (int8_t)unit.wp;
        const int8_t wx = (int8_t)unit.wx;
        const int8_t wy = (int8_t)unit.wy;
        if (wp < 0 || wp > 1) {
            unit.wp = 0;
            unit.owner_idx = -1;
        }
        if (wx < 0 || wx >= WORLD_WIDTH) {
            unit.wx = 0;
            unit.owner_idx = -1;
        }
        if (wy < 0 || wy >= WORLD_HEIGHT) {
            unit.wy = 0;
            unit.owner_idx = -1;
        }
    }
}

// A wizard sits out the turn under another's Time Stop, or without its fortress unless it is
// casting the Spell of Return.
static int16_t Wizard_Skipped(int16_t player_idx)
{
    // The global holds the caster's index plus one, with 0 for no Time Stop: a value of 3 lets
    // player 2 act and skips the others.
    if (g_timestop_player_num != 0 && g_timestop_player_num != player_idx + 1) return 1;
    if (_FORTRESSES[player_idx].active == 0 && _players[player_idx].casting_spell_idx != spl_Spell_Of_Return) return 1;
    return 0;
}

// The order of the calls carries the plan. Hostility comes before the list of opponents that
// depends on it, and spells and reserves before city production. Unit orders come near the end,
// and surplus settlers and builders are removed last.
static void Plan_Wizard(int16_t i)
{
    Player_Record &wizard = _players[i];
    AI_Set_Reevaluate_Summoning_Circle_Countdown(i, (int16_t)(AI_Reevaluate_Summoning_Circle_Countdown(i) - 1));
    AI_Evaluate_Hostility(i);
    AI_Evaluate_Magic_Power_Strategy(i);
    Player_Hostile_Opponents(i);
    AI_Player_Calculate_Target_Values(i);
    AI_Landmass_Values_And_Strengths(i);
    AI_Choose_War_Landmass(i);
    // A chosen spell with nothing left to pay is cast now, before the rest of the plan is made.
    if (wizard.casting_cost_remaining == 0 && wizard.casting_spell_idx != 0) {
        g_ai_recompute_needed = 0;
        Rules_Cast_Overland(i);
        // A cast can decide the game, so the winner is worked out at once; the loop in
        // AI_Next_Turn tests it before the next wizard plans.
        magic_master_idx = Get_Winner();
        wizard.casting_spell_idx = 0;
        // The cast can ask for a fresh start through this flag. The working data is then set up
        // again, and the opponents and target values are rebuilt before the next spell is chosen.
        if (g_ai_recompute_needed == 1) {
            g_ai_recompute_needed = 0;
            Allocate_AI_Data();
            Player_Hostile_Opponents(i);
            AI_Player_Calculate_Target_Values(i);
        }
        AI_Spell_Select(i);
    }
    // Serves a wizard that had no spell under way, and tries once more if the choice after a cast
    // came up empty.
    if (wizard.casting_spell_idx == 0) AI_Spell_Select(i);
    AI_Update_Magic_Power(i);
    AI_Sanity_Check_Overland_Enchantments(i);
    AI_Update_Gold_And_Mana_Reserves(i);
    AI_Update_Gold_Income_And_Food_Income(i);
    // Runs after the list of hostile opponents was built, so an opponent whose peace drops from 1
    // to 0 here was still left out of that list.
    for (int16_t j = 0; j < _num_players && j < NUM_PLAYERS; j++) {
        if (wizard.peace_duration[j] > 0) wizard.peace_duration[j]--;
    }
    Player_All_Colony_Autobuild(i);
    // The stack orders read the evaluation words and the landmass data, so both calls have to come
    // before them.
    AI_Evaluation_Map(i);
    AI_Evaluate_Continents(i);
    AI_Set_Unit_Orders(i);
    AI_Kill_Excess_Settlers_And_Engineers(i);
}

void AI_Next_Turn(void)
{
    Repair_Unit_Coordinates();
    Allocate_AI_Data();
    // A test run lets the computer play the human wizard as well.
    const int16_t first = Person_Plays(HUMAN_PLAYER_IDX) ? (int16_t)1 : (int16_t)0;
    const int16_t last = Wizard_Count();
    for (int16_t i = first; i < last; i++) {
        if (magic_master_idx != -1) break;
        if (Wizard_Skipped(i)) continue;
        Plan_Wizard(i);
    }
    // Clears the flag between planning and execution for all units but the human's.
    for (int16_t k = 0; k < _units; k++) {
        if (_UNITS[k].owner_idx != HUMAN_PLAYER_IDX) _UNITS[k].ai_flag = 0;
    }
    for (int16_t i = first; i < last; i++) {
        if (magic_master_idx != -1) break;
        // Tested again because a spell cast during the planning loop may have changed who can act.
        if (Wizard_Skipped(i)) continue;
        AI_Execute_Orders(i);
    }
    Player_All_Colony_Autobuild(NEUTRAL_PLAYER_IDX);
    NPC_Farmers();
    NPC_Destinations();
    AI_Execute_Orders(NEUTRAL_PLAYER_IDX);
    if (magic_master_idx != -1) return;
    Make_Raiders();
    Make_Monsters();
    NPC_Excess_Garrison();
    AI_Hopeless_Stasis();
}

// Refuses before turn 50, then accepts if half the gold covers the cost: 301 gold allows a cost of
// up to 150.
int16_t AI_Accept_Mercenaries(int16_t player_idx, int16_t cost)
{
    if (_turn < 50 || player_idx < 0 || player_idx >= NUM_PLAYERS) return 0;
    return _players[player_idx].gold_reserve / 2 >= cost ? 1 : 0;
}

// Lists the players with a hostility of at least 2 and no peace running. The list is shared and
// belongs to the player of the latest call; a bad index leaves it empty.
void Player_Hostile_Opponents(int16_t player_idx)
{
    _cp_hostile_opponent_count = 0;
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    const Player_Record &wizard = _players[player_idx];
    for (int16_t j = 0; j < _num_players && j < NUM_PLAYERS; j++) {
        if (j == player_idx || wizard.Hostility[j] <= 1 || wizard.peace_duration[j] != 0) continue;
        _cp_hostile_opponents[_cp_hostile_opponent_count++] = j;
    }
}

// Keeps the first settler of each landmass in table order and kills the others. After turn 200 the
// same holds for builders.
void AI_Kill_Excess_Settlers_And_Engineers(int16_t player_idx)
{
    int16_t settlers[AI_LANDMASSES] = {};
    int16_t builders[AI_LANDMASSES] = {};
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        if (unit.owner_idx != player_idx || unit.type >= NUM_UNIT_TYPES) continue;
        if (unit.wx >= WORLD_WIDTH || unit.wy >= WORLD_HEIGHT || unit.wp >= NUM_PLANES) continue;
        const int16_t landmass = _landmasses[World_Square_Index(unit.wx, unit.wy, unit.wp)];
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        const int16_t on_land = landmass >= 1 && landmass < AI_LANDMASSES;
        // Units on landmass 0 or beyond the counters are neither counted nor killed.
        if ((type.Abilities & UA_CREATEOUTPOST) && on_land) {
            if (++settlers[landmass] > 1) {
                Kill_Unit(k, kum_Plain);
                // A settler that was just killed must not be counted as a builder as well, nor
                // killed twice.
                continue;
            }
        }
        if (type.Construction > 0 && _turn > 200 && on_land) {
            if (++builders[landmass] > 1) Kill_Unit(k, kum_Plain);
        }
    }
}

void AI_Hopeless_Stasis(void)
{
    for (int16_t k = 0; k < _units; k++) {
        const Unit_Record &unit = _UNITS[k];
        // Only the human's units are spared; Kill_Unit passes over a slot without an owner.
        if (unit.owner_idx == HUMAN_PLAYER_IDX || unit.type >= NUM_UNIT_TYPES) continue;
        if ((unit.mutations & (UM_STASIS_INIT | UM_STASIS_LINGER)) == 0) continue;
        // Compares the resistance of the unit type and not of the unit itself, so bonuses the unit
        // has gained do not save it. A type with 6 dies, one with 7 lives on in stasis.
        if (_unit_type_table[unit.type].Resist < 7) Kill_Unit(k, kum_Plain);
    }
}
