/*
 * Removes or stops battle magic by a draw of a strength against a difficulty built from the target
 * spell's cost, realm and owner. A dispel works on one cell: first the vortices there, then the
 * units, where the caster's own can lose curses and the enemy's can lose enchantments. A
 * disenchant tries battle-wide and city enchantments, warped nodes and enemy vortices, then runs
 * the cell dispel at the cell of each fighting unit. One notice counter is passed through the
 * whole spell, so the cap on notices covers it from start to end.
 */
#include "combat/Combat_Dispel.h"

#include <cstdio>
#include <cstring>

#include "STU_Log.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Dispel_Rules.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Levels.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// The spell behind each bit of the combat-effect word; bit 14 is never dispelled.
constexpr int16_t CURSE_SPELLS[14] = {spl_Vertigo,       spl_Confusion,       spl_None,        spl_Mind_Storm,
                                      spl_Shatter,       spl_Weakness,        spl_Black_Sleep, spl_Warp_Creature,
                                      spl_Warp_Creature, spl_Warp_Creature,   spl_None,        spl_Haste,
                                      spl_Web,           spl_Creature_Binding};
// Bit numbers in the Curses word, which are also indexes into CURSE_SPELLS; these three need
// handling beyond clearing the bit.
constexpr int CURSE_CONFUSION_BIT = 1;
constexpr int CURSE_HASTE_BIT = 11;
constexpr int CURSE_WEB_BIT = 12;
// Bits 0-30 are tried; Invulnerability (bit 31) stays.
constexpr int ENCHANTMENT_BITS_TRIED = 31;
// Bit numbers that hold for both the lasting enchantments of the overland unit and the battle-only
// Combat_Enchantments, and that index UNIT_ENCHANTMENT_SPELLS.
constexpr int HEROISM_BIT = 24;
constexpr int FLIGHT_BIT = 17;
constexpr int INVISIBILITY_BIT = 15;
constexpr int HOLY_WEAPON_BIT = 23;
// The spell behind each pair of the battle-wide enchantments.
constexpr int16_t PAIR_SPELLS[15] = {spl_Light,
                                     spl_Darkness,
                                     spl_Chaos_Rare_8,
                                     spl_Death_Uncommon_4,
                                     spl_Wrack,
                                     spl_Chaos_Rare_2,
                                     spl_Life_Uncommon_10,
                                     spl_Life_Very_Rare_1,
                                     spl_Death_Common_8,
                                     spl_Call_Lightning,
                                     spl_Counter_Magic,
                                     spl_Sorcery_Very_Rare_4,
                                     spl_Nature_Very_Rare_3,
                                     spl_Mana_Leak,
                                     spl_Sorcery_Uncommon_1};
// Index into PAIR_SPELLS. Pair p takes bytes 2p (attacker) and 2p + 1 (defender) of
// combat_enchantments, so this one is bytes 22 and 23.
constexpr int INVISIBILITY_PAIR = 11;
// Used in place of the casting cost when the draw is made against a spell lock.
constexpr int16_t LOCK_DISPEL_STRENGTH = 150;
constexpr int CITY_ENCHANTMENT_BYTES = 26;
// The general texts of the fifth notice, and the pictures of the effects archive.
constexpr int16_t RECORD_DISPEL_MORE = 19;
constexpr int16_t RECORD_BATTLE_WIDE_MORE = 45;
constexpr int16_t RECORD_CITY_MORE = 46;
constexpr int16_t PICTURE_DISPEL = 51;
constexpr int16_t PICTURE_DISENCHANT = 52;

// Guards the three lookups below: without a loaded table, or with a number out of range, they give
// cost 0, REALM_NONE and an empty name, so callers need no check of their own.
bool Spell_Valid(int16_t spell) { return spell_data_table != nullptr && spell >= 0 && spell < NUM_SPELLS; }
int16_t Spell_Cost(int16_t spell) { return Spell_Valid(spell) ? spell_data_table[spell].casting_cost : 0; }
int16_t Spell_Realm(int16_t spell) { return Spell_Valid(spell) ? spell_data_table[spell].magic_realm : REALM_NONE; }
const char *Spell_Name(int16_t spell) { return Spell_Valid(spell) ? spell_data_table[spell].name : ""; }

// One draw against the thing made by the spell at the given cost multiple.
bool Dispelled(int16_t strength, int32_t cost, int16_t owner, int16_t realm)
{
    return Dispel_Roll(strength, Calculate_Dispel_Difficulty(cost, owner, realm)) == 1;
}
bool Dispelled_Spell(int16_t strength, int16_t spell, int16_t owner, int32_t times = 1)
{
    // The multiple scales the cost before the difficulty is worked out: a spell of cost 20 tried
    // with times 5 counts as one of cost 100.
    return Dispelled(strength, times * Spell_Cost(spell), owner, Spell_Realm(spell));
}

// A caster number below COMBAT_CASTER_WIZARD is a battle unit's index and resolves to that unit's
// present owner; from there up it is a wizard, and the player index is what remains after
// subtracting the base.
int16_t Caster_Player(int16_t caster)
{
    if (caster >= 0 && caster < COMBAT_CASTER_WIZARD) return battle_units[caster].owner_idx;
    return (int16_t)(caster - COMBAT_CASTER_WIZARD);
}
int16_t Other_Side(int16_t player)
{
    // Any player who is not the attacker is taken for the defender, so the argument must be one of
    // the two sides.
    return player == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
}

// Shows a notice and counts it. Notices step down and to the right: the first stands at (160, 20),
// the fourth at (190, 95). The fifth, at (200, 120), carries the general text instead of a spell
// name, and later calls return at once, though the magic they would report is still removed.
void Dispel_Notice(int16_t spell, int16_t *notices)
{
    if (*notices >= DISPEL_NOTICES_MAX) return;
    const int16_t x = (int16_t)(160 + 10 * *notices);
    const int16_t y = (int16_t)(20 + 25 * *notices);
    if (*notices < DISPEL_NOTICES_MAX - 1) {
        char text[64];
        snprintf(text, sizeof(text), "%s has been dispelled.", Spell_Name(spell));
        Combat_Dispel_Notice(text, -1, x, y, PICTURE_DISPEL);
    } else {
        Combat_Dispel_Notice(nullptr, RECORD_DISPEL_MORE, x, y, PICTURE_DISPEL);
    }
    (*notices)++;
}

// Works like Dispel_Notice but keeps x at 160 and starts at y 40, and the caller picks the general
// text for the fifth notice. Both advance the same counter, so the cell dispels of a disenchant go
// on from where this one stopped.
void Disenchant_Notice(int16_t spell, int16_t more_record, int16_t *notices)
{
    if (*notices >= DISPEL_NOTICES_MAX) return;
    const int16_t y = (int16_t)(40 + 25 * *notices);
    if (*notices < DISPEL_NOTICES_MAX - 1) {
        char text[64];
        snprintf(text, sizeof(text), "%s has been dispelled.", Spell_Name(spell));
        Combat_Dispel_Notice(text, -1, 160, y, PICTURE_DISENCHANT);
    } else {
        Combat_Dispel_Notice(nullptr, more_record, 160, y, PICTURE_DISENCHANT);
    }
    (*notices)++;
}

void Delete_Vortex(int idx)
{
    // Closes the gap by moving the later vortices down one place, so idx then holds the next
    // vortex and a loop that deletes must not advance.
    for (int i = idx; i + 1 < _vortex_count; i++) _vortexes[i] = _vortexes[i + 1];
    _vortex_count--;
}

const char *Type_Name(int16_t type)
{
    const char *name = type >= 0 && type < NUM_UNIT_TYPES ? _unit_type_table[type].name : nullptr;
    return name != nullptr ? name : "";
}

// The curses of the caster's own unit go without fail (a draw is still made for each).
void Dispel_Own_Unit(Battle_Unit_Record &bu, int16_t strength, int16_t opponent, int16_t *notices)
{
    for (int bit = 0; bit < 14; bit++) {
        const uint16_t mask = (uint16_t)(1u << bit);
        // Haste shares the word with the curses but helps the unit, so the caster's own unit keeps
        // it.
        if (!((uint16_t)bu.Curses & mask) || bit == CURSE_HASTE_BIT) continue;
        // State 2 marks a unit that confusion has brought over to its present owner; lifting it
        // would give the unit back, so the caster's side keeps it.
        if (bit == CURSE_CONFUSION_BIT && bu.Confusion_State == 2) continue;
        const int16_t spell = CURSE_SPELLS[bit];
        const int16_t chance =
            Dispel_Chance(strength, Calculate_Dispel_Difficulty(Spell_Cost(spell), opponent, Spell_Realm(spell)));
        // The draw is measured against the chance plus 500: with a chance of 100 the curse stays
        // only on a draw above 600.
        if (RANDOM(DISPEL_ROLL_SIDES) > chance + 500) continue;
        bu.Curses = (int16_t)((uint16_t)bu.Curses & ~mask);
        // The web's remaining strength is held apart from the bit, so both must go together.
        if (bit == CURSE_WEB_BIT) bu.Web_Strength = 0;
        Dispel_Notice(spell, notices);
    }
}

// Makes two passes, first over the lasting enchantments in the overland record, then over the
// battle-only ones on the battle unit. The lasting ones count at five times their cost, so a spell
// of cost 30 resists as 150 in the first pass and as 30 in the second.
void Dispel_Enemy_Enchantments(Battle_Unit_Record &bu, int16_t strength, int16_t *notices)
{
    const int16_t owner = bu.owner_idx;
    // A battle unit without a live overland record has no lasting enchantments to try and goes
    // straight to the second pass.
    if (Unit_Index_Live(bu.unit_idx)) {
        Unit_Record &unit = _UNITS[bu.unit_idx];
        for (int bit = 0; bit < ENCHANTMENT_BITS_TRIED; bit++) {
            const uint32_t mask = 1u << bit;
            if (!(unit.enchantments & mask)) continue;
            if (!Dispelled_Spell(strength, UNIT_ENCHANTMENT_SPELLS[bit], owner, 5)) continue;
            unit.enchantments &= ~mask;
            // The level is worked out again once the bit is cleared, so that the record no longer
            // counts Heroism.
            if (bit == HEROISM_BIT) unit.Level = (int8_t)Calc_Unit_Level(bu.unit_idx);
            if (bit == FLIGHT_BIT) bu.Move_Flags ^= MV_FLYING;
            Dispel_Notice(UNIT_ENCHANTMENT_SPELLS[bit], notices);
        }
    }
    // While the side-wide enchantment or the global one below holds, the matching bit on the unit
    // is passed over without a draw. The attacker's entry is the even byte of the pair, the
    // defender's the odd one.
    const bool side_invisible =
        combat_enchantments[2 * INVISIBILITY_PAIR + (owner == _combat_attacker_player ? 0 : 1)] > 0;
    const bool holy_arms = owner >= 0 && owner < NUM_PLAYERS && _players[owner].Globals[ge_Holy_Arms] > 0;
    for (int bit = 0; bit < ENCHANTMENT_BITS_TRIED; bit++) {
        const uint32_t mask = 1u << bit;
        if (!(bu.Combat_Enchantments & mask)) continue;
        if (bit == INVISIBILITY_BIT && side_invisible) continue;
        if (bit == HOLY_WEAPON_BIT && holy_arms) continue;
        if (!Dispelled_Spell(strength, UNIT_ENCHANTMENT_SPELLS[bit], owner)) continue;
        bu.Combat_Enchantments &= ~mask;
        if (bit == HEROISM_BIT && Unit_Index_Live(bu.unit_idx)) {
            _UNITS[bu.unit_idx].Level = (int8_t)Calc_Unit_Level(bu.unit_idx);
        }
        if (bit == FLIGHT_BIT) bu.Move_Flags ^= MV_FLYING;
        Dispel_Notice(UNIT_ENCHANTMENT_SPELLS[bit], notices);
    }
}

// A spell lock shields the unit's enchantments: while it holds, only the lock is drawn against,
// and even if it breaks the enchantments are left alone in this call. Haste and a change of sides
// by confusion lie outside the lock and are tried either way.
void Dispel_Enemy_Unit(Battle_Unit_Record &bu, int16_t strength, int16_t *notices)
{
    const int16_t owner = bu.owner_idx;
    const bool spell_locked = Unit_Index_Live(bu.unit_idx) && (_UNITS[bu.unit_idx].enchantments & UE_SPELLLOCK);
    if (spell_locked) {
        if (Dispelled(strength, LOCK_DISPEL_STRENGTH, owner, Spell_Realm(spl_Spell_Lock))) {
            _UNITS[bu.unit_idx].enchantments &= ~(uint32_t)UE_SPELLLOCK;
        }
    } else {
        Dispel_Enemy_Enchantments(bu, strength, notices);
    }
    // On an enemy unit Haste is an advantage, so it is removed here although it is stored among
    // the curses.
    if ((uint16_t)bu.Curses & BUC_HASTE) {
        if (Dispelled_Spell(strength, spl_Haste, owner)) {
            bu.Curses = (int16_t)((uint16_t)bu.Curses & ~BUC_HASTE);
            Dispel_Notice(spl_Haste, notices);
        }
    }
    if (((uint16_t)bu.Curses & BUC_CONFUSION) && bu.Confusion_State == 2) {
        if (Dispelled_Spell(strength, spl_Confusion, owner)) {
            // The unit goes back to the side it was taken from. The draw above used the owner
            // saved at the start, which is the side that gained the unit.
            bu.owner_idx = (int8_t)Other_Side(owner);
            bu.Curses = (int16_t)((uint16_t)bu.Curses & ~BUC_CONFUSION);
            Dispel_Notice(spl_Confusion, notices);
        }
    }
}

// The possessive of a name: "' " after a final s, else "'s ".
void Append_Possessive(char *buffer, int size, const char *name)
{
    const size_t length = strlen(name);
    const bool ends_in_s = length > 0 && (name[length - 1] == 's' || name[length - 1] == 'S');
    const size_t used = strlen(buffer);
    // Appends after the text already in the buffer, which must be terminated. Text that does not
    // fit is cut, and with no room left nothing is written.
    snprintf(buffer + used, (size_t)size > used ? (size_t)size - used : 0, "%s%s", name, ends_in_s ? "' " : "'s ");
}

}  // namespace

int16_t Combat_Spell_Dispel_Attempt(int16_t counter_strength, int16_t spell_strength, int16_t player, int16_t realm)
{
    // The strength of the spell being cast takes the place that a multiple of the casting cost has
    // in the dispels.
    return Dispel_Roll(counter_strength, Calculate_Dispel_Difficulty(spell_strength, player, realm));
}

// Builds one sentence from who counters, whose spell it is and the spell's name. With player 0
// countering by "Counter Magic" a "Fireball" cast by a unit whose type is named "Magicians", it
// reads "Your Counter Magic spell has caused the Magicians' Fireball spell to fizzle."
void Combat_Spell_Counter_Text(char *buffer, int size, int16_t caster, int16_t countering_player, int16_t spell,
                               const char *counter_name)
{
    if (size <= 0) return;
    buffer[0] = '\0';
    // Measures the buffer afresh at each call, so it can be mixed freely with Append_Possessive.
    const auto append = [&](const char *text) {
        const size_t used = strlen(buffer);
        if ((size_t)size > used) snprintf(buffer + used, (size_t)size - used, "%s", text);
    };
    // Tested before the value is used as a player index, because this number stands for a node and
    // not for a wizard.
    if (countering_player == COUNTER_BY_NODE) {
        append("The power of ");
        const int16_t centre = battlefield != nullptr ? battlefield->centre_code : (int16_t)ccc_None;
        // Whatever is neither Sorcery nor Chaos is worded as Nature, also when no battlefield is
        // loaded.
        append(centre == ccc_Sorcery_Node ? "Sorcery" : centre == ccc_Chaos_Node ? "Chaos" : "Nature");
        append(" Node has caused ");
    } else if (countering_player == 0) {
        append("Your ");
        append(counter_name);
        append(" spell has caused ");
    } else {
        Append_Possessive(buffer, size,
                          countering_player > 0 && countering_player < NUM_PLAYERS ? _players[countering_player].name
                                                                                   : "");
        append(counter_name);
        append(" spell has caused ");
    }
    if (caster == COMBAT_CASTER_WIZARD) {
        append("your ");
    } else if (caster > COMBAT_CASTER_WIZARD && caster - COMBAT_CASTER_WIZARD < NUM_PLAYERS) {
        Append_Possessive(buffer, size, _players[caster - COMBAT_CASTER_WIZARD].name);
    } else if (caster >= 0 && caster < COMBAT_CASTER_WIZARD) {
        const Battle_Unit_Record &bu = battle_units[caster];
        const Unit_Record *unit = Unit_Index_Live(bu.unit_idx) ? &_UNITS[bu.unit_idx] : nullptr;
        // A hero is called by the name in the owner's hero slot; other units go by their type name
        // after "the".
        if (unit != nullptr && unit->Hero_Slot >= 0 && unit->Hero_Slot < NUM_HERO_SLOTS && bu.owner_idx >= 0 &&
            bu.owner_idx < NUM_PLAYERS) {
            // The extra zeroed byte ends the copy even when the stored name fills its whole field,
            // which the strlen in Append_Possessive relies on.
            char name[sizeof(Hero_Slot_Record::name) + 1] = {};
            memcpy(name, _players[bu.owner_idx].Heroes[unit->Hero_Slot].name, sizeof(Hero_Slot_Record::name));
            Append_Possessive(buffer, size, name);
        } else {
            append("the ");
            Append_Possessive(buffer, size, unit != nullptr ? Type_Name(unit->type) : "");
        }
    }
    append(Spell_Name(spell));
    append(" spell to fizzle.");
}

void Combat_Spell_Counter_Message(int16_t caster, int16_t countering_player, int16_t spell, const char *counter_name)
{
    char text[256];
    Combat_Spell_Counter_Text(text, sizeof(text), caster, countering_player, spell, counter_name);
    Combat_Show_Spell_Countered(text);
}

void Combat_Cast_Dispel(int16_t x, int16_t y, int16_t caster, int16_t strength, int16_t *notices)
{
    const int16_t player = Caster_Player(caster);
    const int16_t opponent = Other_Side(player);
    // After a deletion the same index is tested again, since the next vortex has moved into it. A
    // vortex on this cell is tried whoever owns it.
    for (int i = 0; i < _vortex_count;) {
        if (_vortexes[i].x == x && _vortexes[i].y == y &&
            Dispelled_Spell(strength, spl_Magic_Vortex, _vortexes[i].owner)) {
            Delete_Vortex(i);
        } else {
            i++;
        }
    }
    for (int i = 0; i < _combat_total_unit_count; i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.Grid_X != x || bu.Grid_Y != y) continue;
        // The owner is read once per unit, so a unit that returns to the caster's side in
        // Dispel_Enemy_Unit is not handled again as an own unit in this call.
        if (bu.owner_idx == player) {
            Dispel_Own_Unit(bu, strength, opponent, notices);
        } else {
            Dispel_Enemy_Unit(bu, strength, notices);
        }
    }
}

void Combat_Cast_Disenchant(int16_t caster, int16_t strength)
{
    const int16_t player = Caster_Player(caster);
    const bool attacker = player == _combat_attacker_player;
    // Selects the opponent's byte in each pair: 1, the defender's, when the caster is the
    // attacker, otherwise 0.
    const int side = attacker ? 1 : 0;
    const int16_t opponent = attacker ? _combat_defender_player : _combat_attacker_player;
    int16_t notices = 0;
    // Against the neutral player the battle-wide pairs are not looked at; the later steps still
    // run.
    if (opponent != NEUTRAL_PLAYER_IDX) {
        for (int pair = 0; pair < 15; pair++) {
            int8_t &entry = combat_enchantments[2 * pair + side];
            if (entry <= 0 || !Dispelled_Spell(strength, PAIR_SPELLS[pair], opponent)) continue;
            entry = 0;
            if (pair == INVISIBILITY_PAIR) {
                for (int i = 0; i < _combat_total_unit_count; i++) {
                    if (battle_units[i].owner_idx == opponent) battle_units[i].Combat_Enchantments ^= UE_INVISIBILITY;
                }
            }
            Disenchant_Notice(PAIR_SPELLS[pair], RECORD_BATTLE_WIDE_MORE, &notices);
        }
        Combat_Refresh_Enchantment_Icons();
    }
    if (_NODES != nullptr) {
        for (int n = 0; n < NUM_NODES; n++) {
            Node_Record &node = _NODES[n];
            // Only a warped node that the caster owns and that lies on the battle square is freed,
            // and no notice is shown for it.
            if (!(node.flags & NODE_WARPED) || node.owner_idx != player || node.wx != _combat_wx ||
                node.wy != _combat_wy || node.wp != _combat_wp)
                continue;
            if (Dispelled_Spell(strength, spl_Warp_Node, -1)) node.flags &= (uint8_t)~NODE_WARPED;
        }
    }
    for (int i = 0; i < _vortex_count;) {
        if (_vortexes[i].owner != player && Dispelled_Spell(strength, spl_Magic_Vortex, _vortexes[i].owner)) {
            Delete_Vortex(i);
        } else {
            i++;
        }
    }
    if (battlefield != nullptr) {
        for (int16_t e = 0; e < CITY_ENCHANTMENT_BYTES; e++) {
            const uint8_t holder = battlefield->city_enchantments[e];
            // A byte holds the player index plus one, with 0 for no enchantment: player 2 is
            // stored as 3. The caster's own enchantments are kept.
            if (holder == 0 || holder == player + 1) continue;
            const int16_t spell = Get_Spell_For_City_Enchantment(e);
            if (!Dispelled_Spell(strength, spell, (int16_t)(holder - 1))) continue;
            battlefield->city_enchantments[e] = 0;
            // The two walls also have a field of their own on the battlefield, which has to be
            // cleared along with the byte.
            if (spell == spl_Wall_Of_Fire) battlefield->wall_of_fire = 0;
            if (spell == spl_Wall_Of_Darkness) battlefield->wall_of_darkness = 0;
            Disenchant_Notice(spell, RECORD_CITY_MORE, &notices);
        }
    }
    // Only fighting units choose the cells, but the dispel of a cell then covers whatever vortices
    // and units are found on it.
    for (int i = 0; i < _combat_total_unit_count; i++) {
        if (battle_units[i].Status != bus_Fighting) continue;
        Combat_Cast_Dispel(battle_units[i].Grid_X, battle_units[i].Grid_Y, caster, strength, &notices);
    }
}
