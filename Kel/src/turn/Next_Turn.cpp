/*
 * Runs the world turn and prepares the human's next one. Next_Turn_Calc wraps World_Turn_Steps in
 * its own random stream; the steps go through cities, computer players, economy, spells and units,
 * and pass their results on through the global tables. Time Stop replaces the whole Economy_Block
 * with its upkeep, and a winner found in that block ends the turn before spells are paid and the
 * turn number moves. Next_Turn_Start_Human_Turn comes afterwards, since the autosave has to hold
 * the refreshed moves.
 */
#include "turn/Next_Turn.h"

#include <cstdio>
#include <vector>

#include "Core_Services.h"
#include "STU_Log.h"
#include "ai/AI_City_Production.h"
#include "ai/AI_Next_Turn.h"
#include "cities/Building_Complete_Messages.h"
#include "cities/City_Records.h"
#include "heroes/Offers.h"
#include "magic/Overland_Casting.h"
#include "magic/Spell_Learning.h"
#include "player/Magic_Power.h"
#include "player/Relations.h"
#include "player/Report_Queues.h"
#include "player/Unit_Strength.h"
#include "player/Winner.h"
#include "random.h"
#include "turn/City_Changes.h"
#include "turn/City_Recalculation.h"
#include "turn/Computer_Diplomacy.h"
#include "turn/Experience_Healing.h"
#include "turn/Random_Events.h"
#include "turn/Treasury_Upkeep.h"
#include "turn/Turn_Services.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Building_Data_Record.h"
#include "world/City_Growth.h"
#include "world/City_Record.h"
#include "world/Game_Settings.h"
#include "world/LOADSAVE.h"
#include "world/Plane_Shift.h"
#include "world/Square_Queries.h"
#include "world/Stack_Movement.h"
#include "world/Stack_Orders.h"
#include "world/Terrain_Changes.h"
#include "world/Unit_Death.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Turn_Refresh.h"
#include "world/Unit_Type_Record.h"
#include "world/Units_By_Square.h"
#include "world/Wizard_Economy.h"
#include "world/Wizard_History.h"

uint32_t RNG_AI_Turn_Seed = RNG_AI_TURN_SEED_START;
int16_t IDK_autosave = 0;

namespace {

constexpr int16_t TIME_STOP_MANA = 200;
constexpr int16_t LAME_UNITS_FIRST_TURN = 100;
// Garrisons are purged, and the average unit costs refreshed, when the turn number divides evenly
// by this.
constexpr int16_t GARRISON_PURGE_PERIOD = 25;
constexpr int16_t LAST_PLAIN_UNIT_TYPE = 35;
constexpr int16_t AUTOSAVE_PERIOD = 4;
constexpr int16_t AUTOSAVE_SLOT = 8;

void Log_Human_Gold(const char *when, const char *step)
{
    STU_LOG(SEV_INFO, LC_NEXTTURN, "[GOLD] %s %s: gold_reserve=%d", when, step,
            _players[HUMAN_PLAYER_IDX].gold_reserve);
}

// Time Stop costs its caster mana every turn and ends when the mana runs out.
void Time_Stop_Upkeep(void)
{
    // g_timestop_player_num holds the caster's index plus one, with 0 for no Time Stop. A number
    // outside the players is reset to 0, which ends the Time Stop.
    int16_t caster = (int16_t)(g_timestop_player_num - 1);
    if (caster < 0 || caster >= NUM_PLAYERS) {
        g_timestop_player_num = 0;
        return;
    }
    Player_Record &player = _players[caster];
    player.mana_reserve = (int16_t)(player.mana_reserve - TIME_STOP_MANA);
    // The spell ends only when the reserve falls below zero: with exactly 200 mana the caster
    // pays, is left with 0 and keeps it another turn, while 150 is set to 0 and time moves again.
    if (player.mana_reserve < 0) {
        player.mana_reserve = 0;
        player.Globals[ge_Time_Stop] = 0;
        if (caster == 0) MSG_GEs_Lost = 1;
        g_timestop_player_num = 0;
    }
}

void Grand_Vizier_Production(void)
{
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        if (city.owner_idx != 0) continue;
        // A cancelled production is replaced at once, but a city on product 1 or housing only on
        // one roll in four, so such cities usually carry on for some turns.
        if (city.construction == PRODUCT_CANCELLED) {
            Player_Colony_Autobuild_HP(city_idx);
        } else if (city.construction == 1 || city.construction == bt_Housing) {
            if (Random(4) == 1) Player_Colony_Autobuild_HP(city_idx);
        }
    }
}

// The part of the world turn that Time Stop suspends. 0 when somebody has won and the turn ends.
int16_t Economy_Block(void)
{
    Decrease_Peace_Duration();
    Log_Human_Gold("BEFORE", "Update_Players_Gold_Reserve");
    Update_Players_Gold_Reserve();
    Log_Human_Gold("AFTER ", "Update_Players_Gold_Reserve");
    // These three depend on their order: the power is worked out, then split into incomes, and
    // only then can the research it paid for be completed.
    Players_Update_Magic_Power();
    Players_Apply_Magic_Power();
    Players_Check_Spell_Research();
    Main_Screen_Disable_Income_Warning();
    // A new event is drawn only when none is held back and the setting allows it, but
    // Event_Twiddle below runs every time.
    if (Turn_Events_Held() == 0 && magic_set.words[GS_RANDOM_EVENTS] == 1) Determine_Event();
    Event_Twiddle();
    // magic_master_idx stays -1 while nobody has won. Leaving here skips upkeep, growth and
    // diplomacy, and the caller then drops the rest of the turn.
    if (magic_master_idx != -1) return 0;
    Log_Human_Gold("BEFORE", "Players_Apply_Upkeeps");
    Players_Apply_Upkeeps__WIP();
    Log_Human_Gold("AFTER ", "Players_Apply_Upkeeps");
    All_Outpost_Population_Growth();
    Apply_City_Changes();
    Diplomacy_Growth_For_Enchantments();
    if (grand_vizier == 1) Grand_Vizier_Production();
    Determine_Offer();
    Turn_Busy_Pointer();
    All_City_Nightshade_Count();
    Diplomacy_Growth();
    Determine_First_Contacts();
    Turn_Busy_Pointer();
    NPC_To_NPC_Treaty_Negotiations();
    Turn_Busy_Pointer();
    NPC_To_Human_Diplomacy();
    Resolve_Delayed_Diplomacy_Orders();
    Turn_Busy_Pointer();
    End_Of_Turn_Diplomacy_Adjustments();
    Modifier_Diplomacy_Adjustments();
    Cool_Off_Volcanoes();
    return 1;
}

// Everything of the world turn between installing its random stream and storing it back.
void World_Turn_Steps(void)
{
    // Calculated here so that the steps below work with current city figures, and once more at the
    // end because those steps change the cities.
    All_City_Calculations();
    AI_Kill_Lame_Units();
    AI_Next_Turn();
    Next_Turn_Process_Purify();
    Initialize_Reports();
    // Tested once, before the upkeep. If the upkeep ends the Time Stop, the economy is still
    // skipped this turn, but the casting, experience and healing steps below already see 0 and
    // treat all players alike.
    if (g_timestop_player_num != 0) {
        Time_Stop_Upkeep();
    } else if (Economy_Block() == 0) {
        return;
    }
    All_Players_Apply_Spell_Casting();
    Delete_Dead_Units();
    Turn_Refresh_Map();
    All_City_Removed_Buildings();
    Do_All_Units_XP_Check();
    Heal_All_Units();
    Record_History();
    Turn_Advance_Music();
    // Advances after the history is recorded, so the record is made under the number of the turn
    // that is ending.
    _turn++;
    for (int player_idx = 0; player_idx < NUM_PLAYERS; player_idx++) {
        Player_Record &player = _players[player_idx];
        // Incomes can push the reserves past the cap during the turn; they are cut back here, once
        // everything has been booked.
        if (player.gold_reserve > RESERVE_CAP) player.gold_reserve = RESERVE_CAP;
        if (player.mana_reserve > RESERVE_CAP) player.mana_reserve = RESERVE_CAP;
    }
    Main_Screen_Enable_Income_Warning();
    All_City_Calculations();
}

}  // namespace

void Next_Turn_Calc(void)
{
    Set_Random_Seed(RNG_AI_Turn_Seed);
    Turn_Busy_Pointer();
    World_Turn_Steps();
    // Also when a winner has stopped the turn early: the stream and the pointer stay consistent.
    RNG_AI_Turn_Seed = Get_Random_Seed();
    Turn_Default_Pointer();
    char place[48];
    snprintf(place, sizeof place, "the world turn ended, turn %d begins", (int)_turn);
    Core_Note_Game(place);
}

void Next_Turn_Start_Human_Turn(void)
{
    Update_Units_MvsSts();
    // Written before the turn began, the continue game would hold the human's units as they ended
    // the last turn; written after the turn's opening screens, a quit in one of them would lose the
    // turn. A game that has been won is over.
    if (magic_master_idx == -1) Do_Autosave();
}

int16_t Human_Spell_Paid(void)
{
    if (_current_player_idx < 0 || _current_player_idx >= NUM_PLAYERS) return 0;
    const Player_Record &player = _players[_current_player_idx];
    // A remaining cost of 0 alone is not enough, because it is also 0 when nothing is being cast;
    // the spell index tells the two apart.
    return player.casting_cost_remaining == 0 && player.casting_spell_idx != 0 ? 1 : 0;
}

int16_t Cast_Paid_Human_Spell(void)
{
    if (!Human_Spell_Paid()) return 0;
    Cast_Spell_Overland(_current_player_idx);
    // Looked up after the cast, since the spell may have changed who is still in the game.
    magic_master_idx = Get_Winner();
    return 1;
}

void Update_Units_MvsSts(void)
{
    for (int16_t unit_idx = 0; unit_idx < _units; unit_idx++) {
        Unit_Record &unit = _UNITS[unit_idx];
        unit.Finished = 0;
        // Units with a standing order keep it and count as finished; those that arrived or waited
        // become ready again below.
        if (unit.Status == us_Patrol || unit.Status == us_BuildRoad || unit.Status == us_Casting) unit.Finished = 1;
        if (unit.Status == us_ReachedDest || unit.Status == us_Wait) unit.Status = us_Ready;
        unit.moves2_max = (uint8_t)Unit_Moves2(unit_idx);
        unit.moves2 = unit.moves2_max;
    }
    All_AI_Players_Contacted();
}

void AI_Kill_Lame_Units(void)
{
    GUI_Multipurpose_Int = 0;
    if (_turn < LAME_UNITS_FIRST_TURN || _units <= 0) return;
    // One flag per unit, set for units found in computer cities, so that the second loop kills
    // only units in the field.
    std::vector<uint8_t> protected_units((size_t)_units, 0);
    int16_t purge_garrisons = (_turn % GARRISON_PURGE_PERIOD == 0) ? 1 : 0;
    // Between purge turns the stored averages are used. Turn 100 is itself a multiple of 25, so
    // they are fresh when the culling first runs.
    if (purge_garrisons) AI_Calculate_Average_Unit_Cost();
    // Units are only killed here, never moved onto a square, so the squares are gathered once.
    static Units_By_Square units_by_square;
    Units_By_Square_Build(&units_by_square);
    for (int16_t city_idx = 0; city_idx < _cities; city_idx++) {
        int16_t owner = _CITIES[city_idx].owner_idx;
        // Leaves out the human (0) and the neutral player, here and in the second loop.
        if (owner < 1 || owner >= NEUTRAL_PLAYER_IDX) continue;
        int16_t count = 0;
        int16_t list[ARMY_AT_SQUARE_MAX];
        Army_At_City_By_Square(&units_by_square, city_idx, &count, list);
        int16_t killed = 0;
        for (int16_t i = 0; i < count; i++) {
            int16_t unit_idx = list[i];
            if (unit_idx < 0 || unit_idx >= _units) continue;
            // Set before the purge test, so the whole garrison is protected on ordinary turns too,
            // and the unit killed below is not killed and counted again by the second loop.
            protected_units[(size_t)unit_idx] = 1;
            if (!purge_garrisons || killed) continue;
            const Unit_Record &unit = _UNITS[unit_idx];
            // Integer halving: with an average of 75 the limit is 37, so a unit costing 36 goes
            // and one costing 37 stays.
            if (_unit_type_table[unit.type].cost < _players[owner].average_unit_cost / 2) {
                Kill_Unit(unit_idx, kum_Plain);
                killed = 1;
            }
        }
    }
    for (int16_t unit_idx = 0; unit_idx < _units; unit_idx++) {
        if (protected_units[(size_t)unit_idx]) continue;
        const Unit_Record &unit = _UNITS[unit_idx];
        int16_t owner = unit.owner_idx;
        if (owner < 1 || owner >= NEUTRAL_PLAYER_IDX) continue;
        if (unit.type <= LAST_PLAIN_UNIT_TYPE || unit.type >= NUM_UNIT_TYPES) continue;
        const Unit_Type_Record &type = _unit_type_table[unit.type];
        // Units that found outposts, meld, build or carry others are kept however cheap they are,
        // because their worth is not in fighting.
        if (type.Abilities & (UA_CREATEOUTPOST | UA_MELD)) continue;
        if (type.Construction > 0 || type.Transport > 0) continue;
        if (type.cost < _players[owner].average_unit_cost / 2) {
            Kill_Unit(unit_idx, kum_Plain);
            // Counts only the field units killed, not those of the garrison purge.
            GUI_Multipurpose_Int++;
        }
    }
}

void Cool_Off_Volcanoes(void)
{
    for (int16_t wp = 0; wp < NUM_PLANES; wp++) {
        for (int16_t wx = 0; wx < WORLD_WIDTH; wx++) {
            for (int16_t wy = 0; wy < WORLD_HEIGHT; wy++) {
                if (Terrain_Class(_world_maps[World_Square_Index(wx, wy, wp)]) != tt_Volcano) continue;
                // The roll is made only for volcano squares, so the number of draws taken from the
                // turn's stream depends on the map.
                if (Random(100) < 3) Set_Terrain_Type_Mountain(wx, wy, wp);
            }
        }
    }
    Volcano_Counts();
}

void Do_Autosave(void)
{
    // The turn number has already advanced when this runs after the world turn, so the test is on
    // the turn about to be played.
    if (_turn % AUTOSAVE_PERIOD != 0) return;
    // A quit asked for during the turn saves nothing the player did not save.
    if (Turn_Quit_Asked()) {
        STU_LOG(SEV_INFO, LC_NEXTTURN, "Do_Autosave: quit requested; the game of turn %d is not saved", _turn);
        return;
    }
    Turn_Busy_Pointer();
    // A failed write has already been shown to the player by the save itself; one box is enough.
    if (Save_SAVE_GAM(AUTOSAVE_SLOT) == 0) {
        STU_LOG(SEV_ERROR, LC_NEXTTURN, "Do_Autosave: the game of turn %d was not saved", _turn);
    }
    Turn_Default_Pointer();
    IDK_autosave = 0;
}
