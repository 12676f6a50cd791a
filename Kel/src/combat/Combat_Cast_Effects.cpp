/*
 * Carries out a combat spell on the battlefield. Combat_Cast_Apply_Spell_Effect works out the
 * casting player, the resistance modifier and the target, then branches on the type in the spell's
 * record; Summon, Special, Battle_Wide and Resist_Or_Die take the longer branches. Note_Full_Moves
 * has to run before a branch changes a unit, because Refresh reads its snapshot when it recomputes
 * statistics. Nothing is charged here: mana arrives as a number that some branches turn into
 * strength.
 */
#include "combat/Combat_Cast_Effects.h"

#include "STU_Log.h"
#include "combat/Battle_Unit_Damage.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Dispel.h"
#include "combat/Combat_Raise_Summon.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Spell_Effects.h"
#include "combat/Combat_Tables.h"
#include "combat/Magic_Vortex.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battle_Unit_Effects.h"
#include "world/Battlefield.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t SUMMON_SOURCE = 2000;

// Battle-wide spells whose animation is their effect over the whole battlefield.
constexpr int16_t INSTANT_SPELLS[] = {spl_Flame_Strike, spl_Call_Chaos, spl_Mass_Healing, spl_Holy_Word,
                                      spl_Death_Spell};

// Disintegrate works while resistance plus modifier stays below this: 9 is destroyed, 10 holds
// out.
constexpr int16_t DISINTEGRATE_THRESHOLD = 10;
constexpr int16_t DISINTEGRATE_DAMAGE = 200;
constexpr int16_t WEB_STRENGTH = 12;
constexpr int16_t HEALING_POINTS = 5;

// Which battle units had their full allowance before the spell changed them.
bool m_had_full_moves[MAX_BATTLE_UNITS];

// Takes the snapshot before the spell acts. Tested later, the allowance might already include the
// spell's own change, and a unit that had not moved would look as if it had. Entries past the unit
// count become false, so a unit added by this spell does not inherit a mark from an earlier cast.
void Note_Full_Moves(void)
{
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) {
        m_had_full_moves[i] =
            i < _combat_total_unit_count && (int8_t)battle_units[i].Move_Halves == Battle_Unit_Moves2(&battle_units[i]);
    }
}

// Recomputes a unit after the spell changed it. It depends on the snapshot of the current cast,
// and bu must point into battle_units, since its offset in that array is the index into
// m_had_full_moves.
void Refresh(Battle_Unit_Record *bu)
{
    // Kept aside first, so that whatever the recomputation does to the field, a unit that had
    // already moved gets back what it had left.
    const uint8_t left = bu->Move_Halves;
    Battle_Unit_Regular_Stats(bu);
    Battle_Unit_Special_Stats(bu);
    bu->Move_Halves = m_had_full_moves[bu - battle_units] ? (uint8_t)Battle_Unit_Moves2(bu) : left;
}

bool Is_Battle_Unit(int16_t idx) { return idx >= 0 && idx < MAX_BATTLE_UNITS && idx < _combat_total_unit_count; }

// A battle unit casts for its present owner, so one that has changed sides casts for the new side.
// From COMBAT_CASTER_WIZARD up the code is that base plus the player: with a base of 20, caster 22
// is player 2.
int16_t Caster_Player(int16_t caster)
{
    if (caster >= 0 && caster < COMBAT_CASTER_WIZARD) return battle_units[caster].owner_idx;
    return (int16_t)(caster - COMBAT_CASTER_WIZARD);
}

// Anyone but the attacker is answered with the attacker, so the result is one of the two sides in
// the battle.
int16_t Other_Side(int16_t player)
{
    return player == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
}

// The resistance modifier of the spell, lowered by the spell saves of a casting hero's items.
int16_t Caster_Modifier(int16_t spell, int16_t caster)
{
    int modifier = Spell_Resistance_Modifier(spell);
    // Wizards have no item slots to add here, so they cast with the spell's plain modifier.
    if (caster < 0 || caster >= COMBAT_CASTER_WIZARD) return (int16_t)modifier;
    const Battle_Unit_Record &bu = battle_units[caster];
    // These checks guard the indexing below: the unit must be live, hold a hero slot and belong to
    // a real player before Heroes is read.
    if (!Unit_Index_Live(bu.unit_idx) || _ITEMS == nullptr) return (int16_t)modifier;
    const Unit_Record &unit = _UNITS[bu.unit_idx];
    if (unit.Hero_Slot < 0 || unit.Hero_Slot >= NUM_HERO_SLOTS || bu.owner_idx < 0 || bu.owner_idx >= NUM_PLAYERS) {
        return (int16_t)modifier;
    }
    // Every item counts, not just the first: a modifier of -1 with items saving 2 and 1 becomes
    // -4, which makes the spell harder to resist. Empty slots fall outside the range test.
    for (int16_t item : _players[bu.owner_idx].Heroes[unit.Hero_Slot].Items) {
        if (item >= 0 && item < NUM_ITEMS) modifier -= _ITEMS[item].spell_save;
    }
    return (int16_t)modifier;
}

void Animation(int16_t x, int16_t y, int16_t spell, int16_t player, int16_t animate, int16_t caster)
{
    if (animate) Combat_Spell_Animation(x, y, spell, player, caster);
}

void Refresh_Fighting_Units(void)
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        if (battle_units[i].Status == bus_Fighting) Refresh(&battle_units[i]);
    }
}

// Switches the owner only; position, status and the remaining fields stay. A unit that comes to
// player 0 also has its Action_Mode cleared, so it does not arrive with the mode it had under its
// former owner.
void Change_Sides(Battle_Unit_Record &bu)
{
    bu.owner_idx = (int8_t)Other_Side(bu.owner_idx);
    if (bu.owner_idx == 0) bu.Action_Mode = 0;
}

// Makes the unit first and places it in the battle afterwards. The slot test comes before
// Create_Unit, so a full battle does not leave a world unit that has no battle slot.
void Summon(int16_t spell, int16_t player, int16_t caster, int16_t x, int16_t y)
{
    if (_combat_total_unit_count >= MAX_BATTLE_UNITS) {
        // No battle-unit slot may be free: only a gone conjured creature's slot can be taken.
        bool reusable = false;
        for (int i = 0; i < MAX_BATTLE_UNITS; i++) {
            const Battle_Unit_Record &bu = battle_units[i];
            // The slot counts as free when its unit is out of the fight and its world unit lies on
            // COMBAT_GONE_PLANE, the plane on which Create_Unit is asked to put summoned creatures
            // below.
            if (bu.Status != bus_Fighting && Unit_Index_Live(bu.unit_idx) &&
                _UNITS[bu.unit_idx].wp == COMBAT_GONE_PLANE) {
                reusable = true;
                break;
            }
        }
        if (!reusable) {
            STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] summons of spell %d: no battle-unit slot; nothing made", spell);
            return;
        }
    }
    if (!Create_Unit(spell_data_table[spell].Param_Words[0], player, 0, 0, COMBAT_GONE_PLANE, SUMMON_SOURCE)) return;
    // The new unit is the last in the table, so this index holds only straight after a successful
    // Create_Unit.
    const int16_t unit = (int16_t)(_units - 1);
    const int16_t slot = Combat_Place_Summoned_Unit(player, unit, x, y);
    // A negative slot means the creature was not placed, so there is nothing to animate.
    if (slot >= 0) Battle_Unit_Summon_Animation(slot, x, y, spell, caster);
}

void Battle_Wide(int16_t spell, int16_t player, int16_t mana)
{
    // Slots come in pairs, the attacker's first: a spell whose parameter word is 6 sets slot 6 for
    // the attacker and slot 7 for the defender. Do_Legal_Spell_Check works out the same slot to
    // see whether the spell is already in force.
    int slot = spell_data_table[spell].Param_Words[0] + (player != _combat_attacker_player ? 1 : 0);
    if (slot < 0 || slot >= NUM_COMBAT_ENCHANTMENTS) {
        STU_LOG(SEV_WARN, LC_COMBAT, "[COMBAT] spell %d names battle-wide slot %d: nothing changed", spell, slot);
        return;
    }
    // Counter Magic keeps the mana spent on it, because Combat_Cast_Spell uses the slot as a
    // strength that wears down; for other spells the slot is a plain flag.
    if (spell == spl_Counter_Magic) {
        combat_enchantments[slot] = (int8_t)mana;
    } else {
        combat_enchantments[slot] = 1;
    }
    Combat_Refresh_Enchantment_Icons();
    // A battle-wide enchantment can alter units on both sides, so all that still fight are
    // recomputed.
    Refresh_Fighting_Units();
}

// Rolls once for each figure and commits the losses as one sum, so the roll for a later figure is
// not affected by the fall of an earlier one. Disintegrate is the exception, a fixed threshold
// with no roll.
void Resist_Or_Die(int16_t spell, Battle_Unit_Record &target, int16_t modifier, int16_t mana)
{
    int16_t damage[NUM_DAMAGE_KINDS] = {};
    const int16_t realm = spell_data_table[spell].magic_realm;
    if (spell == spl_Disintegrate) {
        // The realm is fixed as Chaos here. Resistance 11 with modifier -2 gives 9, below 10, and
        // the unit takes 200 points.
        if (Combat_Effective_Resistance(REALM_CHAOS, &target) + modifier < DISINTEGRATE_THRESHOLD) {
            damage[2] = DISINTEGRATE_DAMAGE;
            Battle_Unit_Commit_Damage(&target, damage);
        }
        return;
    }
    int r = modifier;
    if (spell == spl_Life_Uncommon_4 && Unit_Index_Live(target.unit_idx) &&
        (_UNITS[target.unit_idx].mutations & UM_UNDEAD)) {
        r -= 5;
    }
    // Extra mana makes this spell harder to resist, one point for each full 15 above the casting
    // cost: 50 extra gives 50 / 15 = 3.
    if (spell == spl_Sorcery_Rare_4) r -= (mana - spell_data_table[spl_Sorcery_Rare_4].casting_cost) / 15;
    if (spell == spl_Nature_Rare_2 && (target.Attribs_1 & UI_STONING_IMMUNITY)) return;
    const int figures = target.Cur_Figures;
    int32_t total = 0;
    for (int f = 0; f < figures; f++) {
        // A result above zero means the figure failed to resist and loses its full Hits: three
        // failures at 10 Hits add up to 30.
        if (Combat_Resistance_Check((int16_t)r, realm, &target) > 0) total += target.Hits;
    }
    // Summed in 32 bits and capped here, because a large sum would wrap to a negative number in
    // the 16-bit damage entry.
    damage[2] = (int16_t)(total > 32767 ? 32767 : total);
    if (total > 0) Battle_Unit_Commit_Damage(&target, damage);
}

// Handles the spells that share one record type but have little else in common. Those that need a
// unit test target for null and do nothing without one; the others work from the cell.
void Special(int16_t spell, int16_t target_idx, int16_t player, int16_t caster, int16_t x, int16_t y, int16_t modifier,
             int16_t animate)
{
    // For these three no animation is started here; their own routines are handed the caster
    // instead.
    if (spell != spl_Wall_Of_Stone && spell != spl_Raise_Dead && spell != spl_Animate_Dead) {
        Animation(x, y, spell, player, animate, caster);
    }
    Battle_Unit_Record *target = Is_Battle_Unit(target_idx) ? &battle_units[target_idx] : nullptr;
    switch (spell) {
    case spl_Earth_To_Mud: Apply_Earth_To_Mud(x, y); break;
    case spl_Wall_Of_Stone: Wall_Rise(spl_Wall_Of_Stone, caster); break;
    case spl_Cracks_Call: Apply_Cracks_Call(x, y); break;
    case spl_Word_Of_Recall:
    case spl_Recall_Hero:
        if (target != nullptr) target->Status = bus_Recalled;
        break;
    case spl_Creature_Binding:
        // Only a failed resistance check binds the creature; the curse bit is set along with the
        // change of owner.
        if (target != nullptr &&
            Combat_Resistance_Check(modifier, spell_data_table[spl_Creature_Binding].magic_realm, target) > 0) {
            target->Curses = (int16_t)((uint16_t)target->Curses | BUC_CREATURE_BINDING);
            Change_Sides(*target);
        }
        break;
    case spl_Warp_Wood:
        if (target != nullptr) {
            target->Ammo = 0;
            // With the ammunition gone the ranged type goes as well, and Refresh then recomputes
            // the unit from the changed record.
            target->Ranged_Type = rk_None;
            Refresh(target);
        }
        break;
    case spl_Disrupt:
        // The city test also guards the array: wall_sections is indexed relative to the city's
        // corner, so a cell outside would give an index out of range.
        if (battlefield != nullptr && Combat_Cell_In_City(x, y)) {
            battlefield->wall_sections[y - COMBAT_CITY_Y][x - COMBAT_CITY_X] = WALL_SECTION_BREACHED;
        } else {
            STU_LOG(SEV_WARN, LC_COMBAT, "[COMBAT] Disrupt at (%d, %d) outside the city block: nothing changed", x, y);
        }
        break;
    case spl_Warp_Creature:
        if (target != nullptr) {
            const uint16_t warps = BUC_WARP_CREATURE_MELEE | BUC_WARP_CREATURE_DEFENSE | BUC_WARP_CREATURE_RESIST;
            // A creature that already carries all three warps is not warped again, though the
            // check is still rolled because it stands first.
            if (Combat_Resistance_Check(modifier, spell_data_table[spl_Warp_Creature].magic_realm, target) > 0 &&
                ((uint16_t)target->Curses & warps) != warps) {
                Apply_Warp_Creature(target_idx);
            }
            Refresh(target);
        }
        break;
    case spl_Magic_Vortex: Magic_Vortex_Create(player, x, y); break;
    case spl_Healing:
        if (target != nullptr) Battle_Unit_Heal(target, HEALING_POINTS, 0);
        break;
    case spl_Raise_Dead: Cast_Raise_Dead(player, caster, x, y); break;
    case spl_Animate_Dead: Cast_Animate_Dead(player, caster); break;
    default: break;
    }
}

}  // namespace

bool Combat_Spell_Is_Instant(int16_t spell)
{
    for (int16_t s : INSTANT_SPELLS) {
        if (s == spell) return true;
    }
    return false;
}

// Unlike Refresh it needs no snapshot: whether the allowance was full is judged from the record as
// it stands on entry. That test must come before the statistics are recomputed.
void Battle_Unit_Refresh(Battle_Unit_Record *bu)
{
    const bool full = (int8_t)bu->Move_Halves == Battle_Unit_Moves2(bu);
    const uint8_t left = bu->Move_Halves;
    Battle_Unit_Regular_Stats(bu);
    Battle_Unit_Special_Stats(bu);
    bu->Move_Halves = full ? (uint8_t)Battle_Unit_Moves2(bu) : left;
}

// Covers a square of five by five cells, from two before to two after in each direction. Cells
// before the start or past the end of the grid are skipped.
void Apply_Earth_To_Mud(int16_t x, int16_t y)
{
    if (battlefield == nullptr) return;
    for (int dy = -2; dy <= 2; dy++) {
        for (int dx = -2; dx <= 2; dx++) {
            // Only the index is tested: a cell past a row's end lies in the neighbouring row.
            const int cell = (y + dy) * COMBAT_GRID_WIDTH + (x + dx);
            if (cell < 0 || cell >= COMBAT_GRID_CELLS) continue;
            const uint8_t kind = battlefield->terrain_kinds[cell];
            // Only plain and dirt cells turn to mud; others keep both their look and their costs.
            if (kind != ctk_Plain && kind != ctk_Dirt) continue;
            battlefield->mud[cell] = 1;
            // The cost tables are separate from the mud flag, so all three named here have to
            // change with it for movement to feel the mud.
            battlefield->costs[ccg_Ground][cell] = COMBAT_COST_MUD;
            battlefield->costs[ccg_Second_Ground][cell] = COMBAT_COST_MUD;
            battlefield->costs[ccg_Water][cell] = COMBAT_COST_MUD;
        }
    }
}

void Combat_Cast_Apply_Spell_Effect(int16_t spell, int16_t target_idx, int16_t caster, int16_t x, int16_t y,
                                    int16_t mana, int16_t animate)
{
    // Spell 0 means no spell, and the upper bound keeps the table lookup below within range.
    if (spell_data_table == nullptr || spell <= 0 || spell >= NUM_SPELLS) return;
    const Spell_Data_Record &record = spell_data_table[spell];
    const int16_t player = Caster_Player(caster);
    const int16_t modifier = Caster_Modifier(spell, caster);
    Battle_Unit_Record *target = Is_Battle_Unit(target_idx) ? &battle_units[target_idx] : nullptr;
    // Read once before the branches, so the immunity tests see the unit as it was before this
    // spell.
    const uint32_t enchantments = target != nullptr ? Battle_Unit_Enchantments(target) : 0;
    const int16_t realm = record.magic_realm;
    // Starts as zeros, since a damage routine may fill only some kinds while the whole array is
    // committed.
    int16_t damage[NUM_DAMAGE_KINDS] = {};
    Note_Full_Moves();
    STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] spell %d (%s) by caster %d at (%d, %d), target %d, mana %d", spell,
            record.name, caster, x, y, target_idx, mana);

    switch (record.type) {
    case st_Summoning: Summon(spell, player, caster, x, y); break;
    case st_Unit_Enchantment:
    case st_Unit_Enchantment_Normal:
        Animation(x, y, spell, player, animate, caster);
        if (target == nullptr) break;
        // Haste is held as a bit among the Curses, so it cannot go through the enchantment mask
        // like the rest.
        if (spell == spl_Haste) {
            target->Curses = (int16_t)((uint16_t)target->Curses | BUC_HASTE);
        } else {
            target->Combat_Enchantments |= record.Param_Mask;
        }
        Combat_Redraw();
        Refresh(target);
        break;
    case st_City_Enchantment: Wall_Rise(spell, caster); break;
    case st_Attack_Stack:
        Animation(x, y, spell, player, animate, caster);
        if (target == nullptr) break;
        Compute_Battle_Unit_Damage_From_Spell(spell, target, damage, 0);
        Battle_Unit_Commit_Damage(target, damage);
        break;
    case st_Special: Special(spell, target_idx, player, caster, x, y, modifier, animate); break;
    case st_Battlefield_Enchantment:
    case st_Battlefield_Enchantment_Variable:
        // Instant spells leave before Battle_Wide, so they set no slot in combat_enchantments.
        if (Combat_Spell_Is_Instant(spell)) {
            // Their animation carries them out over the whole battlefield.
            Combat_Battlefield_Instant(player, spell, caster);
            break;
        }
        Animation(x, y, spell, player, animate, caster);
        Battle_Wide(spell, player, mana);
        break;
    case st_Resist_Or_Die:
    case st_Resist_Or_Die_Variable:
        if (target == nullptr) break;
        // Spell lock stops these two outright, before animation or roll. Combat_Cast_Spell still
        // charges for them, as it does not learn that nothing happened.
        if ((spell == spl_Sorcery_Rare_4 || spell == spl_Life_Uncommon_4) && (enchantments & UE_SPELLLOCK)) break;
        Animation(x, y, spell, player, animate, caster);
        Resist_Or_Die(spell, *target, modifier, mana);
        break;
    case st_Curse:
    case st_Curse_Normal:
        Animation(x, y, spell, player, animate, caster);
        // Zero means the target resisted. The animation has run by then, so a resisted curse is
        // still seen.
        if (target == nullptr || Combat_Resistance_Check(modifier, realm, target) == 0) break;
        // Works in uint16_t so that the top bit is handled as an ordinary flag rather than as a
        // sign.
        target->Curses = (int16_t)((uint16_t)target->Curses | (uint16_t)record.Param_Words[0]);
        if (spell == spl_Death_Uncommon_2 || spell == spl_Creature_Binding) Change_Sides(*target);
        if (spell == spl_Black_Sleep) {
            target->Action_Mode = BUA_DONE;
            target->Move_Halves = 0;
        }
        Combat_Redraw();
        Refresh(target);
        break;
    // No resistance is rolled here; immunity alone decides. Magic immunity stops the spells of
    // this type except Web itself, righteousness stops Chaos and Death, and illusion immunity
    // stops Sorcery.
    case st_Web: {
        if (target == nullptr) break;
        const bool immune = (target->Attribs_1 & UI_MAGIC_IMMUNITY) && spell != spl_Web;
        const bool righteous = (enchantments & UE_RIGHTEOUSNESS) && (realm == REALM_CHAOS || realm == REALM_DEATH);
        const bool illusion = realm == REALM_SORCERY && (target->Attribs_1 & UI_ILLUSIONS_IMMUNITY);
        if (immune || righteous || illusion) break;
        Animation(x, y, spell, player, animate, caster);
        target->Curses = (int16_t)((uint16_t)target->Curses | (uint16_t)record.Param_Words[0]);
        if (spell == spl_Web) {
            target->Web_Strength = WEB_STRENGTH;
            target->Action_Mode = BUA_DONE;
            target->Move_Halves = 0;
        }
        Combat_Redraw();
        Refresh(target);
        break;
    }
    case st_Dispel:
    case st_Disenchant_Area: {
        Animation(x, y, spell, player, animate, caster);
        Combat_Redraw();
        int32_t strength = mana;
        // Only a wizard's own casting gains from Runemaster, not that of a unit the wizard owns.
        // The two factors multiply: 20 mana becomes 40, and 120 with a tripling spell.
        if (caster >= COMBAT_CASTER_WIZARD && player >= 0 && player < NUM_PLAYERS &&
            _players[player].retorts[rtr_Runemaster]) {
            strength *= 2;
        }
        if (spell == spl_Sorcery_Common_2 || spell == spl_Disenchant_True) strength *= 3;
        // Kept in 32 bits until here, because six times the mana may exceed 16 bits.
        const int16_t power = (int16_t)(strength > 32767 ? 32767 : strength);
        if (record.type == st_Dispel) {
            int16_t notices = 0;
            Combat_Cast_Dispel(x, y, caster, power, &notices);
            if (target != nullptr) Refresh(target);
        } else {
            Combat_Cast_Disenchant(caster, power);
            Refresh_Fighting_Units();
        }
        break;
    }
    case st_Damage_Variable: {
        Animation(x, y, spell, player, animate, caster);
        if (target == nullptr) break;
        // Life Drain hands its mana and damage array to its own routine and skips the strength sum
        // below.
        if (spell == spl_Life_Drain) {
            Apply_Life_Drain(target_idx, damage, caster, mana);
            break;
        }
        int strength = record.Param_Bytes[0];
        const int extra = mana - record.casting_cost;
        if (mana > 0) {
            // The extra mana counts in full, by half or by a third, rounded down. With a base of
            // 5, a cost of 10 and 25 mana, extra is 15 and the strength becomes 20, 12 or 10.
            if (spell == spl_Chaos_Common_3 || spell == spl_Nature_Uncommon_3 || spell == spl_Chaos_Uncommon_1)
                strength += extra;
            if (spell == spl_Sorcery_Common_10) strength += extra / 2;
            if (spell == spl_Fire_Ball) strength += extra / 3;
        }
        Compute_Battle_Unit_Damage_From_Spell(spell, target, damage, (int16_t)strength);
        Battle_Unit_Commit_Damage(target, damage);
        break;
    }
    default: break;
    }
    // Reached by each branch that breaks out, so the screen is redrawn even when the spell had no
    // effect.
    Combat_Redraw();
}
