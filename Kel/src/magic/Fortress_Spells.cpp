/*
 * Sets a wizard's fortress on a chosen city, either as a plain move or as a return that also makes
 * the fortress active again. Both casts first find the city, the human through the target screen
 * and a computer wizard through the AI's choice. They then show the first half of the city scene,
 * settle the summoning circle, write the fortress through one shared helper and show the second
 * half. A choice that fails returns before any wizard or fortress record is changed.
 */
#include "magic/Fortress_Spells.h"

#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Effect_Support.h"
#include "magic/Spell_Target_Kind.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int RETURN_CITY_PICKS = 100;

// Does not touch the summoning circle, whose rule differs between the two spells, so the caller
// settles it first. The capital's race follows the new city, and the flag asks for the AI's data
// to be worked out again.
void Move_Fortress_To(int16_t caster_idx, int16_t city_idx)
{
    Player_Record &player = _players[caster_idx];
    Fortress_Record &fortress = _FORTRESSES[caster_idx];
    const City_Record &city = _CITIES[city_idx];
    fortress.wx = city.wx;
    fortress.wy = city.wy;
    fortress.wp = city.wp;
    player.capital_race = city.race;
    g_ai_recompute_needed = 1;
}

}  // namespace

int16_t Cast_Move_Fortress(int16_t caster_idx)
{
    if (caster_idx < 0 || caster_idx >= NUM_PLAYERS) return 0;
    int16_t city_idx = -1;
    int16_t result;
    const Fortress_Record &fortress = _FORTRESSES[caster_idx];
    if (caster_idx == HUMAN_PLAYER_IDX) {
        for (;;) {
            int16_t wy, wp;
            result = Magic_Spell_Target(stk_Friendly_City, &city_idx, &wy, &wp, spl_Move_Fortress);
            if (result != 1) return result;
            if (!City_Index_Live(city_idx)) return 0;
            const City_Record &city = _CITIES[city_idx];
            // The city the fortress already stands in is no move, so the human gets a message and
            // is asked again.
            if (city.wx != fortress.wx || city.wy != fortress.wy || city.wp != fortress.wp) break;
            Magic_Message_Record(3);
        }
    } else {
        result = AITP_City_Enchantment(stk_Friendly_City, &city_idx, spl_Move_Fortress, caster_idx);
        if (result != 1) return result;
        if (!City_Index_Live(city_idx)) return 0;
    }
    const City_Record &city = _CITIES[city_idx];
    // Worked out once, so both halves of the scene go by the same answer.
    const bool watched = Spell_Watched(city.wx, city.wy, city.wp);
    if (caster_idx == HUMAN_PLAYER_IDX || city.owner_idx == HUMAN_PLAYER_IDX || watched) {
        Magic_City_Scene(1, city_idx, spl_Move_Fortress, caster_idx);
    }
    Player_Record &player = _players[caster_idx];
    // The circle follows only if it shares the fortress's square: with both at (10, 5, 0) and the
    // city at (30, 12, 0) it goes along, while a circle at (20, 5, 0) stays. This must come before
    // the move, because fortress refers to the very record the move overwrites.
    if (player.summon_wx == fortress.wx && player.summon_wy == fortress.wy && player.summon_wp == fortress.wp) {
        player.summon_wx = city.wx;
        player.summon_wy = city.wy;
        player.summon_wp = city.wp;
    }
    Move_Fortress_To(caster_idx, city_idx);
    if (caster_idx == HUMAN_PLAYER_IDX || watched) Magic_City_Scene(2, city_idx, spl_Move_Fortress, caster_idx);
    return 1;
}

int16_t Cast_Spell_Of_Return(int16_t caster_idx)
{
    if (caster_idx < 0 || caster_idx >= NUM_PLAYERS) return 0;
    int16_t city_idx = -1;
    if (caster_idx == HUMAN_PLAYER_IDX) {
        // The screen cannot be cancelled; an unattended run that picks nothing takes the first city
        // of the human, so the wizard is never left without a fortress.
        for (int pick = 0; pick < RETURN_CITY_PICKS && !City_Index_Live(city_idx); pick++) {
            int16_t wy, wp;
            if (Magic_Spell_Target(stk_Friendly_City, &city_idx, &wy, &wp, spl_Spell_Of_Return) != 1) city_idx = -1;
            if (City_Index_Live(city_idx) && _CITIES[city_idx].owner_idx != caster_idx) city_idx = -1;
            // Without a target screen every further question would be cancelled too, so the loop
            // ends and the search below picks the city.
            if (magic_services.spell_target == nullptr) break;
        }
        for (int16_t c = 0; c < _cities && !City_Index_Live(city_idx); c++) {
            if (_CITIES[c].owner_idx == caster_idx) city_idx = c;
        }
        if (!City_Index_Live(city_idx)) return 0;
    } else {
        if (AITP_City_Enchantment(stk_Friendly_City, &city_idx, spl_Move_Fortress, caster_idx) != 1 ||
            !City_Index_Live(city_idx)) {
            return 0;
        }
    }
    Magic_City_Scene(1, city_idx, spl_Spell_Of_Return, caster_idx);
    Player_Record &player = _players[caster_idx];
    const City_Record &city = _CITIES[city_idx];
    // Unlike Move Fortress, the circle goes to the new city wherever it stood before.
    player.summon_wx = city.wx;
    player.summon_wy = city.wy;
    player.summon_wp = city.wp;
    Move_Fortress_To(caster_idx, city_idx);
    _FORTRESSES[caster_idx].active = 1;
    Magic_City_Scene(2, city_idx, spl_Spell_Of_Return, caster_idx);
    return 1;
}
