/*
 * Carries out combat spells that strike many units, a cell or the whole battle.
 * Combat_Spell_Animation sends the instant battlefield spells to Combat_Battlefield_Instant and
 * the rest to the animation service. The instant spells, Call Chaos and Wrack store their spell,
 * player or rolled results in file-level variables, because the callback handed to the animation
 * takes no arguments; with no service installed the callback runs at once. The Apply functions
 * pick their own victims from battle_units, and most harm goes through Commit or
 * Commit_Spell_Roll. Since that stored state is shared, one such cast must finish before the next
 * begins.
 */
#include "combat/Combat_Spell_Effects.h"

#include "STU_Log.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Chaos_Channels.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t DESTROY_DAMAGE = 200;
constexpr int CALL_LIGHTNING_TRIES = 30;

// The spell and player the staggered animations apply at their middle frame.
int16_t m_instant_spell = 0;
int16_t m_instant_player = 0;
// Kept apart from the instant pair, as Call Chaos has its own callback and one drawn effect per
// unit.
int16_t m_chaos_player = 0;
int16_t m_chaos_effects[MAX_BATTLE_UNITS] = {};
// Failed figures by battle unit index, which is also the damage each unit takes.
int16_t m_wrack_failures[MAX_BATTLE_UNITS] = {};

// Clamps the count to 0 through MAX_BATTLE_UNITS, so loops bounded by it stay inside the arrays of
// that size.
int Unit_Count(void)
{
    return _combat_total_unit_count < 0                  ? 0
           : _combat_total_unit_count > MAX_BATTLE_UNITS ? MAX_BATTLE_UNITS
                                                         : _combat_total_unit_count;
}

// The player a caster code stands for, -1 for a code that never casts.
int16_t Caster_Player(int16_t caster)
{
    if (caster >= 0 && caster < COMBAT_CASTER_WIZARD) {
        return caster < Unit_Count() ? (int16_t)battle_units[caster].owner_idx : (int16_t)-1;
    }
    if (caster >= COMBAT_CASTER_WIZARD && caster < COMBAT_CASTER_WIZARD + NUM_PLAYERS) {
        return (int16_t)(caster - COMBAT_CASTER_WIZARD);
    }
    return -1;
}

bool Has_Wraith_Form(const Battle_Unit_Record &bu) { return (Battle_Unit_Enchantments(&bu) & UE_WRAITHFORM) != 0; }

bool Is_Enemy_Fighting(const Battle_Unit_Record &bu, int16_t player)
{
    return bu.owner_idx != player && bu.Status == bus_Fighting;
}

// Puts the amount under one damage kind and leaves the others 0; kind must be below
// NUM_DAMAGE_KINDS.
void Commit(Battle_Unit_Record &bu, int16_t kind, int16_t amount)
{
    int16_t damage[NUM_DAMAGE_KINDS] = {};
    damage[kind] = amount;
    Battle_Unit_Commit_Damage(&bu, damage);
}

void Commit_Spell_Roll(Battle_Unit_Record &bu, int16_t spell, int16_t strength)
{
    int16_t damage[NUM_DAMAGE_KINDS] = {};
    Compute_Battle_Unit_Damage_From_Spell(spell, &bu, damage, strength);
    Battle_Unit_Commit_Damage(&bu, damage);
}

bool Is_Undead(const Battle_Unit_Record &bu)
{
    return bu.unit_idx >= 0 && bu.unit_idx < _units && (_UNITS[bu.unit_idx].mutations & UM_UNDEAD) != 0;
}

// Call Chaos is absent because Combat_Battlefield_Instant hands it over before m_instant_spell is
// set.
void Apply_Instant(void)
{
    switch (m_instant_spell) {
    case spl_Death_Spell: Apply_Death_Spell(m_instant_player); break;
    case spl_Holy_Word: Apply_Holy_Word(m_instant_player); break;
    case spl_Flame_Strike: Apply_Flame_Strike(m_instant_player); break;
    case spl_Mass_Healing: Apply_Mass_Healing(m_instant_player); break;
    default: break;
    }
}

void Apply_Chaos_Drawn(void) { Apply_Call_Chaos(m_chaos_player, m_chaos_effects); }

void Apply_Wrack_Failures(void)
{
    for (int i = 0; i < Unit_Count(); i++) {
        if (m_wrack_failures[i] > 0) Commit(battle_units[i], 0, m_wrack_failures[i]);
    }
}

}  // namespace

int16_t Combat_Spell_Is_Battlefield_Instant(int16_t spell)
{
    return spell == spl_Flame_Strike || spell == spl_Call_Chaos || spell == spl_Mass_Healing ||
           spell == spl_Holy_Word || spell == spl_Death_Spell;
}

// The spell number is checked before it indexes spell_data_table. Both the table type and the
// instant list must agree for the battle-wide route; any other spell is only drawn here, and
// nothing is drawn without a service.
void Combat_Spell_Animation(int16_t x, int16_t y, int16_t spell, int16_t player, int16_t caster)
{
    if (spell < 0 || spell >= NUM_SPELLS) return;
    const uint8_t type = spell_data_table[spell].type;
    const bool battle_wide = type == st_Battlefield_Enchantment || type == st_Battlefield_Enchantment_Variable ||
                             type == st_Disenchant_Area || spell == spl_Raise_Dead || spell == spl_Animate_Dead;
    if (battle_wide && Combat_Spell_Is_Battlefield_Instant(spell)) {
        Combat_Battlefield_Instant(player, spell, caster);
        return;
    }
    if (combat_services.spell_animation) combat_services.spell_animation(x, y, spell, player, caster);
}

// The delays only tell the animation which units to show and when: -1 leaves a unit out, 0 to 4
// staggers it. They do not choose who is affected, as the Apply function scans the units again.
void Combat_Battlefield_Instant(int16_t player, int16_t spell, int16_t caster)
{
    if (spell == spl_Call_Chaos) {
        Cast_Call_Chaos(caster);
        return;
    }
    int16_t delays[MAX_BATTLE_UNITS];
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) delays[i] = -1;
    for (int i = 0; i < Unit_Count(); i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        const bool target = spell == spl_Mass_Healing ? bu.owner_idx == player : bu.owner_idx != player;
        if (bu.Status == bus_Fighting && target) delays[i] = (int16_t)(RANDOM(5) - 1);
    }
    // Must be set before the service is called, because Apply_Instant reads them from inside the
    // animation.
    m_instant_spell = spell;
    m_instant_player = player;
    if (combat_services.battlefield_instant) {
        combat_services.battlefield_instant(spell, caster, delays, Apply_Instant);
    } else {
        Apply_Instant();
    }
}

void Apply_Death_Spell(int16_t player)
{
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (!Is_Enemy_Fighting(bu, player) || Has_Wraith_Form(bu) || (bu.Attribs_1 & UI_DEATH_IMMUNITY)) continue;
        // Taken once, so that the number of rolls stays the same even if a commit lowers
        // Cur_Figures during the loop.
        const int figures = bu.Cur_Figures;
        for (int f = 0; f < figures; f++) {
            // A result above 0 is a failed roll and costs one figure's hits: with Hits 3 and two
            // failures out of four figures, 3 is committed twice.
            if (Combat_Resistance_Check(-2, REALM_DEATH, &bu) > 0) Commit(bu, 0, bu.Hits);
        }
    }
}

// Touches only units with a race of RACE_FANTASTIC or above. Undead roll at -7 instead of -2, and
// the damage goes under kind 2 where the Death Spell uses kind 0.
void Apply_Holy_Word(int16_t player)
{
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (!Is_Enemy_Fighting(bu, player) || bu.race < RACE_FANTASTIC) continue;
        if (Battle_Unit_Enchantments(&bu) & (UE_WRAITHFORM | UE_SPELLLOCK)) continue;
        const int16_t modifier = Is_Undead(bu) ? -7 : -2;
        const int figures = bu.Cur_Figures;
        for (int f = 0; f < figures; f++) {
            if (Combat_Resistance_Check(modifier, REALM_LIFE, &bu) > 0) Commit(bu, 2, bu.Hits);
        }
    }
}

// Each unit gets its own damage roll, with no resistance check before it.
void Apply_Flame_Strike(int16_t player)
{
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (!Is_Enemy_Fighting(bu, player)) continue;
        if (Battle_Unit_Enchantments(&bu) & (UE_WRAITHFORM | UE_RIGHTEOUSNESS)) continue;
        Commit_Spell_Roll(bu, spl_Flame_Strike, 0);
    }
}

// Heals 5 on the player's own fighting units, leaving out the race rt_Death.
void Apply_Mass_Healing(int16_t player)
{
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.owner_idx == player && bu.Status == bus_Fighting && bu.race != rt_Death) {
            Battle_Unit_Heal(&bu, 5, 0);
        }
    }
}

// Draws every unit's effect before the animation starts, so what is shown and what is applied come
// from the same array. Friendly units get a number too, which Apply_Call_Chaos ignores.
void Cast_Call_Chaos(int16_t caster)
{
    const int16_t player = Caster_Player(caster);
    if (player < 0) {
        STU_LOG(SEV_WARN, LC_COMBAT, "Cast_Call_Chaos: caster code %d casts nothing", caster);
        return;
    }
    int16_t delays[MAX_BATTLE_UNITS];
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) delays[i] = -1;
    for (int i = 0; i < Unit_Count(); i++) {
        if (Is_Enemy_Fighting(battle_units[i], player)) delays[i] = (int16_t)(RANDOM(5) - 1);
    }
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) m_chaos_effects[i] = 0;
    for (int i = 0; i < Unit_Count(); i++) m_chaos_effects[i] = (int16_t)(RANDOM(NUM_CALL_CHAOS_EFFECTS) - 1);
    m_chaos_player = player;
    if (combat_services.call_chaos) {
        combat_services.call_chaos(caster, delays, m_chaos_effects, Apply_Chaos_Drawn);
    } else {
        Apply_Chaos_Drawn();
    }
}

// Effects are indexed by battle unit and need an entry for each of them. Effect 0 matches no case
// and leaves the unit alone.
void Apply_Call_Chaos(int16_t player, const int16_t effects[])
{
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (!Is_Enemy_Fighting(bu, player)) continue;
        switch (effects[i]) {
        case 1:
            if (bu.race != rt_Death) Battle_Unit_Heal(&bu, 5, 0);
            break;
        case 2:
            if (bu.unit_idx >= 0 && bu.unit_idx < _units && Unit_Is_Normal(bu.unit_idx)) {
                // Takes the index into _UNITS, hence the range test, while the warp below takes
                // the battle unit index.
                Apply_Chaos_Channels(bu.unit_idx);
            }
            break;
        case 3:
            if (Combat_Resistance_Check(-1, REALM_CHAOS, &bu) > 0) Apply_Warp_Creature((int16_t)i);
            break;
        case 4: Commit_Spell_Roll(bu, spl_Chaos_Common_3, 15); break;
        case 5: Commit_Spell_Roll(bu, spl_Chaos_Rare_1, 0); break;
        case 6: Commit_Spell_Roll(bu, spl_Doom_Bolt, 0); break;
        case 7:
            // No roll here: an effective resistance of 9 is struck for the full 200, while 10
            // escapes entirely.
            if (Combat_Effective_Resistance(REALM_CHAOS, &bu) < 10) Commit(bu, 2, DESTROY_DAMAGE);
            break;
        default: break;
        }
    }
}

// The cell alone picks the victims, whichever side owns them; flyers and noncorporeal units are
// passed over. Each unit has one chance in four of being struck, but a city wall on the cell is
// breached without a roll.
void Apply_Cracks_Call(int16_t x, int16_t y)
{
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (bu.Grid_X != x || bu.Grid_Y != y) continue;
        if ((bu.Move_Flags & MV_FLYING) || (bu.Abilities & UA_NONCORPOREAL)) continue;
        if (RANDOM(4) == 1) Commit(bu, 2, DESTROY_DAMAGE);
    }
    if (Combat_Grid_Cell_Has_City_Wall(x, y)) {
        battlefield->wall_sections[y - COMBAT_CITY_Y][x - COMBAT_CITY_X] = WALL_SECTION_BREACHED;
    }
}

// Adds one warp the unit does not have yet, leaving its other curses in place.
void Apply_Warp_Creature(int16_t battle_unit_idx)
{
    if (battle_unit_idx < 0 || battle_unit_idx >= Unit_Count()) return;
    Battle_Unit_Record &bu = battle_units[battle_unit_idx];
    constexpr uint16_t WARPS[3] = {BUC_WARP_CREATURE_MELEE, BUC_WARP_CREATURE_DEFENSE, BUC_WARP_CREATURE_RESIST};
    const uint16_t curses = (uint16_t)bu.Curses;
    // Without this exit a unit already carrying all three warps would keep the loop below
    // redrawing forever.
    if ((curses & WARPS[0]) && (curses & WARPS[1]) && (curses & WARPS[2])) return;
    for (;;) {
        const uint16_t bit = WARPS[RANDOM(3) - 1];
        if ((curses & bit) == 0) {
            bu.Curses = (int16_t)(curses | bit);
            return;
        }
    }
}

// Only fills damage, which the caller must commit; the caster's gain, however, is applied here at
// once. An invalid target or a resisted spell leaves the array all zero.
void Apply_Life_Drain(int16_t target, int16_t damage[NUM_DAMAGE_KINDS], int16_t caster, int16_t strength)
{
    for (int k = 0; k < NUM_DAMAGE_KINDS; k++) damage[k] = 0;
    if (target < 0 || target >= Unit_Count()) return;
    // Every 5 points of strength above the casting cost lower resistance by 1: 15 extra gives a
    // modifier of -3, and 14 extra only -2. Strength below the cost counts as no bonus, so it does
    // not help the target.
    int bonus = (strength - spell_data_table[spl_Life_Drain].casting_cost) / 5;
    if (bonus < 0) bonus = 0;
    const int16_t margin = Combat_Resistance_Check((int16_t)-bonus, REALM_DEATH, &battle_units[target]);
    if (margin < 1) return;
    // The margin of failure sets the size of everything: a margin of 4 deals 4 damage of kind 1
    // and either heals the casting unit by 4 or adds 12 to the wizard's casting skill.
    damage[1] = margin;
    if (caster >= 0 && caster < COMBAT_CASTER_WIZARD) {
        if (caster < Unit_Count()) Battle_Unit_Heal(&battle_units[caster], margin, 1);
    } else if (caster >= COMBAT_CASTER_WIZARD && caster < COMBAT_CASTER_WIZARD + NUM_PLAYERS) {
        _players[caster - COMBAT_CASTER_WIZARD].spell_casting_skill += 3 * margin;
    }
}

void Apply_Call_Lightning(int16_t player)
{
    const int count = Unit_Count();
    // Leaves early because the draw below needs at least one unit to choose from.
    if (count == 0) return;
    // Gives 3 to 5 strikes.
    int strikes = RANDOM(3) + 2;
    int tries = 0;
    // Thirty fruitless draws in a row end the spell, which keeps it from looping forever once no
    // enemy can be hit. Each strike resets the count, so the limit is per strike and not for the
    // whole spell.
    while (strikes > 0 && tries < CALL_LIGHTNING_TRIES) {
        tries++;
        Battle_Unit_Record &bu = battle_units[RANDOM((int16_t)count) - 1];
        if (bu.owner_idx == player || bu.Status != bus_Fighting || Has_Wraith_Form(bu)) continue;
        // Even a valid target is passed over half the time, and that counts as a used try.
        if (RANDOM(2) != 1) continue;
        int16_t damage[NUM_DAMAGE_KINDS] = {};
        Compute_Battle_Unit_Damage_From_Spell(CALL_LIGHTNING_DAMAGE_SPELL, &bu, damage, 0);
        if (combat_services.lightning_bolt) combat_services.lightning_bolt(bu.Grid_X, bu.Grid_Y, -1);
        Battle_Unit_Commit_Damage(&bu, damage);
        Combat_Pause((int16_t)(RANDOM(10) + 3));
        strikes--;
        tries = 0;
    }
    Combat_Pause(12);
}

// Rolls each figure at +1 and deals one point per failure, so four failures among six figures cost
// the unit 4. The points are committed together in Apply_Wrack_Failures, after all units have
// rolled.
void Apply_Wrack(int16_t player)
{
    int16_t listed[MAX_BATTLE_UNITS];
    int16_t count = 0;
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) m_wrack_failures[i] = 0;
    for (int i = 0; i < Unit_Count(); i++) {
        Battle_Unit_Record &bu = battle_units[i];
        if (!Is_Enemy_Fighting(bu, player) || Has_Wraith_Form(bu) || (bu.Attribs_1 & UI_DEATH_IMMUNITY)) continue;
        const int figures = bu.Cur_Figures;
        for (int f = 0; f < figures; f++) {
            if (Combat_Resistance_Check(1, REALM_DEATH, &bu) > 0) {
                m_wrack_failures[i]++;
                // Lists a unit once per failed figure for the animation. The limit protects only
                // this list; m_wrack_failures keeps counting, so the damage is not cut short.
                if (count < MAX_BATTLE_UNITS) listed[count++] = (int16_t)i;
            }
        }
    }
    if (combat_services.wrack) {
        combat_services.wrack(listed, count, Apply_Wrack_Failures);
    } else {
        Apply_Wrack_Failures();
    }
}

// Each enchantment owns two neighbouring slots, the attacker's first: parameter 4 means slot 4 for
// the attacker and slot 5 for any other player.
void Combat_Set_Battle_Enchantment(int16_t parameter, int16_t player, int16_t value)
{
    const int slot = parameter + (player != _combat_attacker_player ? 1 : 0);
    if (slot < 0 || slot >= NUM_COMBAT_ENCHANTMENTS) {
        STU_LOG(SEV_WARN, LC_COMBAT, "Combat_Set_Battle_Enchantment: slot %d of parameter %d is no battle-wide slot",
                slot, parameter);
        return;
    }
    // The slot is a signed byte: Counter Magic's mana beyond 127 is kept at 127, never wrapped.
    combat_enchantments[slot] = (int8_t)(value > 127 ? 127 : value < -128 ? -128 : value);
}

// Breaches the section without a roll. The city test comes first because the subtraction below
// would otherwise index outside wall_sections.
void Apply_Disrupt(int16_t x, int16_t y)
{
    if (!Combat_Cell_In_City(x, y)) {
        STU_LOG(SEV_WARN, LC_COMBAT, "Apply_Disrupt: cell (%d, %d) lies outside the city block", x, y);
        return;
    }
    battlefield->wall_sections[y - COMBAT_CITY_Y][x - COMBAT_CITY_X] = WALL_SECTION_BREACHED;
}
