/*
 * Brings heroes into a wizard's service by random summoning, by Incarnation or by raising a dead
 * one. Each cast first checks for a free hero slot and room for another unit, then picks the hero
 * type and hires it. A human meets messages, scenes and choices on the way, while a computer
 * wizard's refusals are silent. The hired hero is taken to be the last unit of the unit table, so
 * that index must be read straight after hiring. The Level field of the wizard's hero record
 * doubles as a status, which Incarnation and Resurrection read to tell who is serving or dead.
 */
#include "magic/Hero_Spells.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/AI_Data.h"
#include "heroes/Hero_Popups.h"
#include "heroes/Offers.h"
#include "magic/Magic_Services.h"
#include "magic/Spell_Effect_Support.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Game_Settings.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Unit_Levels.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

// A Level value that marks a hero as serving. Other negative values count as dead in
// Cast_Resurrection.
constexpr int16_t HERO_IN_SERVICE = -20;
constexpr uint32_t HERO_SECOND_PICTURE = 1u << 30;
constexpr int NUM_RESURRECTABLE = 34;

// Valid only right after a hire, while the new hero is still the last unit.
int16_t Newest_Unit(void) { return (int16_t)(_units - 1); }

bool Human_Watches_Summoning(int16_t caster_idx)
{
    // All three must hold: the setting for enemy spells, the human's own Spell Watch, and contact
    // between the human and the caster.
    return Game_Settings_Word(GS_ENEMY_SPELLS) != 0 && _players[HUMAN_PLAYER_IDX].Globals[ge_Spell_Watch] != 0 &&
           _players[HUMAN_PLAYER_IDX].Dipl_Contacted[caster_idx] != 0;
}

// A computer wizard's hero joins at once and leaves an overfull fortress square to its weakest unit.
int16_t Computer_Hero_Joins(int16_t caster_idx, int16_t hero_type, int16_t slot_idx, int16_t mode)
{
    if (!Hire_Hero(caster_idx, hero_type, slot_idx, mode)) return 0;
    // Needs the hero just hired, so nothing that adds or removes units may come between the hire
    // and this call.
    Evict_Weakest_Unit(Newest_Unit());
    _HEROES2[caster_idx][hero_type].Level = HERO_IN_SERVICE;
    g_ai_recompute_needed = 1;
    return 1;
}

}  // namespace

int16_t Cast_Summon_Hero(int16_t caster_idx, int16_t kind)
{
    if (caster_idx < 0 || caster_idx >= NUM_PLAYERS || _HEROES2[caster_idx] == nullptr) return 0;
    const bool human = Person_Plays(caster_idx);
    const int16_t slot_idx = Hero_Slot_Open(caster_idx);
    if (slot_idx < 0) {
        if (human) Magic_Message_Record(47);
        return 0;
    }
    // At the unit limit no hero is drawn at all; the -1 then shares message 48 with a draw that
    // finds nobody.
    const int16_t hero_type =
        Spell_Unit_Limit_Reached(caster_idx) ? (int16_t)-1 : Pick_Random_Hero(caster_idx, 1, kind);
    if (hero_type < 0) {
        if (human) Magic_Message_Record(48);
        return 0;
    }
    const bool second_picture = (_HEROES2[caster_idx][hero_type].abilities & HERO_SECOND_PICTURE) != 0;
    if (human) {
        // Kind 1 uses picture codes -2 and -3, a champion -20 and -30; the second of each pair is
        // for heroes with the second-picture bit.
        const int16_t picture = kind == 1 ? (second_picture ? -3 : -2) : (second_picture ? -30 : -20);
        Magic_Hero_Summon_Scene(picture, hero_type, caster_idx);
        // When the popup returns 0, no unit was added, so the newest unit must not be read.
        if (!Hire_Hero_Popup(slot_idx, hero_type, kind == 1 ? 1 : 3)) return 0;
        const Unit_Record &unit = _UNITS[Newest_Unit()];
        Magic_Redraw_Main(unit.wx, unit.wy, unit.wp);
        return 1;
    }
    if (Human_Watches_Summoning(caster_idx)) Magic_Hero_Summon_Scene(second_picture ? -3 : -2, hero_type, caster_idx);
    return Computer_Hero_Joins(caster_idx, hero_type, slot_idx, 0);
}

int16_t Cast_Incarnation(int16_t caster_idx)
{
    if (caster_idx < 0 || caster_idx >= NUM_PLAYERS || _HEROES2[caster_idx] == nullptr) return 0;
    const bool human = Person_Plays(caster_idx);
    const int16_t slot_idx = Hero_Slot_Open(caster_idx);
    int16_t record = 0;
    // The first obstacle found decides the message; record 0 means there is none. The last test
    // keeps the same hero from serving twice.
    if (slot_idx < 0) {
        record = 49;
    } else if (Spell_Unit_Limit_Reached(caster_idx)) {
        record = 50;
    } else if (_HEROES2[caster_idx][ht_Incarnation_Hero].Level == HERO_IN_SERVICE) {
        record = 51;
    }
    if (record != 0) {
        if (human) Magic_Message_Record(record);
        return 0;
    }
    if (!human) return Computer_Hero_Joins(caster_idx, ht_Incarnation_Hero, slot_idx, 0);
    if (!Hire_Hero_Popup(slot_idx, ht_Incarnation_Hero, 1)) return 0;
    const Player_Record &player = _players[caster_idx];
    Magic_Redraw_Main(player.summon_wx, player.summon_wy, player.summon_wp);
    return 1;
}

int16_t Cast_Resurrection(int16_t caster_idx)
{
    if (caster_idx < 0 || caster_idx >= NUM_PLAYERS || _HEROES2[caster_idx] == nullptr) return 0;
    const bool human = Person_Plays(caster_idx);
    if (Spell_Unit_Limit_Reached(caster_idx)) {
        if (human) Magic_Message_Record(50);
        return 0;
    }
    int16_t dead[NUM_RESURRECTABLE];
    int16_t count = 0;
    for (int16_t type = 0; type < NUM_RESURRECTABLE; type++) {
        const int16_t level = _HEROES2[caster_idx][type].Level;
        // A Level of -3 is a dead hero and is listed; -20 is one in service, and 0 or above is not
        // dead, so both are passed over.
        if (level < 0 && level != HERO_IN_SERVICE) dead[count++] = type;
    }
    const int16_t slot_idx = Hero_Slot_Open(caster_idx);
    if (count == 0 || slot_idx < 0) return 0;
    // The human is asked only when there is a real choice. Otherwise the last entry is taken,
    // which is the highest type number: from types 4 and 19 a computer wizard gets 19.
    const int16_t hero_type = human && count > 1 ? Magic_Resurrection_Choice(count, dead) : dead[count - 1];
    // A closed choice, or a type not offered, brings no hero back.
    if (std::find(dead, dead + count, hero_type) == dead + count) return 0;
    if (!Hire_Hero(caster_idx, hero_type, slot_idx, 1)) return 0;
    const int16_t unit_idx = Newest_Unit();
    if (human) {
        // A human's hero is put on the summoning circle's square before the eviction below, which
        // is called for the unit where it then stands.
        Unit_Record &unit = _UNITS[unit_idx];
        const Player_Record &player = _players[caster_idx];
        unit.wx = (uint8_t)player.summon_wx;
        unit.wy = (uint8_t)player.summon_wy;
        unit.wp = (uint8_t)player.summon_wp;
    }
    Evict_Weakest_Unit(unit_idx);
    if (human) {
        Unit_Record &unit = _UNITS[unit_idx];
        Magic_Square_Scene(spl_Resurrection, unit.wx, unit.wy, unit.wp, 0, nullptr);
        // The raised hero can act at once, with its full moves.
        unit.Finished = 0;
        unit.moves2 = unit.moves2_max;
        Magic_Redraw_Main(unit.wx, unit.wy, unit.wp);
    }
    // From here on the hero no longer counts as dead, so a later Resurrection does not offer him
    // again.
    _HEROES2[caster_idx][hero_type].Level = HERO_IN_SERVICE;
    g_ai_recompute_needed = 1;
    return 1;
}
