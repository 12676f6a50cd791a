/*
 * Works out the damage that two battle units do to each other in one attack.
 * Battle_Unit_Attack_Target sets the order of the strikes and the number of figures in each, and
 * Battle_Unit_Process_Attack rolls a single strike. Damage is not taken off the figures here: it
 * is summed by kind in dd (done to d) and da (done to a), and later strikes read these sums to see
 * who still stands. Extra shots of a hasted unit and life stealing, however, change the attacker's
 * record at once. The order of the strikes matters, since it decides which losses weaken the
 * answer.
 */
#include "combat/Attack_Resolution.h"

#include <cstdlib>

#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Rolls.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t IMMOLATION_STRENGTH = 4;
// The battle-wide enchantment whose side may shrug off each damage point.
constexpr int COMBAT_ENCHANTMENT_PAIR_15 = 28;
constexpr uint16_t ABILITY_NEGATE_FIRST_STRIKE = UA_NEGATEFIRSTSTRIKE;

int Sum(const int16_t d[NUM_DAMAGE_KINDS]) { return d[0] + d[1] + d[2]; }

// Adds with limits: a sum outside the 16-bit range stays at its edge, so large damage cannot wrap
// to a negative number.
void Add_Into(int16_t into[NUM_DAMAGE_KINDS], const int16_t from[NUM_DAMAGE_KINDS])
{
    for (int k = 0; k < NUM_DAMAGE_KINDS; k++) {
        const int value = into[k] + from[k];
        into[k] = (int16_t)(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
    }
}

bool Is_Caster(const Battle_Unit_Record *bu) { return (bu->Attribs_1 & (UI_CASTER_20 | UI_CASTER_40)) != 0; }

bool Kind_Is_Magic(int16_t kind) { return kind >= rk_Magic_First && kind <= rk_Magic_Last; }

// Figures of the defender still standing after the damage so far.
int16_t Survivors(const Battle_Unit_Record *bu, const int16_t damage[NUM_DAMAGE_KINDS])
{
    // With 6 figures, 3 hits each, a front wound of 1 and 7 new damage, 8 / 3 = 2 figures are gone
    // and 4 remain. The result can drop to 0 or below when damage exceeds the unit, so callers
    // have to allow for that.
    const int taken = Sum(damage) + bu->Front_Figure_Damage;
    if (taken < 1) {
        return bu->Cur_Figures;
    }
    return (int16_t)(bu->Cur_Figures - taken / Battle_Unit_Hits_Divisor(bu));
}

bool Overland_Undead(const Battle_Unit_Record *bu)
{
    // The index is checked against the unit count first, because a battle unit may have no valid
    // overland record.
    return bu->unit_idx >= 0 && bu->unit_idx < _units && (_UNITS[bu->unit_idx].mutations & UM_UNDEAD);
}

}  // namespace

int16_t Battle_Unit_Attack_Magic_Realm(int16_t ranged_kind, const Battle_Unit_Record *bu)
{
    // Kind 0 stands for melee, where the realm comes from the race: 15 is arcane and 16 to 20 map
    // to realms 0 to 4, so race 18 gives 2. Other kinds have a fixed realm.
    switch (ranged_kind) {
    case 0:
        if (bu->race < 15) return REALM_NONE;
        if (bu->race == 15) return REALM_ARCANE;
        return bu->race <= 20 ? (int16_t)(bu->race - 16) : REALM_NONE;
    case 30:
    case 31:
    case 33:
    case 36:
    case 101:
    case 102:
    case 104: return REALM_CHAOS;
    case 32: return REALM_SORCERY;
    case 34:
    case 35:
    case 37:
    case 38:
    case 103: return REALM_NATURE;
    case 105: return REALM_DEATH;
    default: return REALM_NONE;
    }
}

// Collects the immunities that would work against this attack, not the ones the unit itself has. A
// mode of 0 or less reads the melee item flags, and a higher one the ranged flags and the ranged
// kind.
uint16_t Battle_Unit_Attack_Immunity_Bits(const Battle_Unit_Record *bu, int16_t mode)
{
    uint16_t bits = (bu->Attack_Flags & UAF_ILLUSION) ? UI_ILLUSIONS_IMMUNITY : 0;
    const int16_t kind = Battle_Unit_Ranged_Kind(bu);
    if (mode <= 0) {
        if (bu->Weapon_Quality == 0) bits |= UI_WEAPON_IMMUNITY;
        if (bu->Item_Melee_Attack_Flags & UAF_ILLUSION) bits |= UI_ILLUSIONS_IMMUNITY;
    } else {
        if (bu->Item_Ranged_Attack_Flags & UAF_ILLUSION) bits |= UI_ILLUSIONS_IMMUNITY;
        if (kind >= rk_Bow_First && kind <= rk_Bow_Last) bits |= UI_MISSILES_IMMUNITY;
        if (kind == rk_Fire_Breath) bits |= UI_FIRE_IMMUNITY;
        if (Kind_Is_Magic(kind)) bits |= UI_MAGIC_IMMUNITY;
        // Weapon immunity applies to plain weapons only: a magic kind is left out even when the
        // weapon quality is 0.
        if (kind < rk_Magic_First && bu->Weapon_Quality == 0) bits |= UI_WEAPON_IMMUNITY;
    }
    return bits;
}

// Counts the target's figures that fail a resistance check, one roll per figure. Neither unit is
// changed; the caller has to strike with that many fewer figures.
int16_t Apply_Fear_Attack(const Battle_Unit_Record *source, const Battle_Unit_Record *target)
{
    const bool fearsome =
        (source->Attribs_2 & UI2_CAUSE_FEAR_SPELL) || (Battle_Unit_Enchantments(source) & UE_CLOAKOFFEAR);
    if (!fearsome || (target->Attribs_1 & UI_DEATH_IMMUNITY)) {
        return 0;
    }
    int16_t frightened = 0;
    for (int f = 0; f < target->Cur_Figures; f++) {
        if (Combat_Resistance_Check(0, REALM_DEATH, target) > 0) {
            frightened++;
        }
    }
    return frightened;
}

// Goes from the chance to hit and the strength, through effects rolled once per strike, to one
// pass per attacking figure. The output is zeroed first, so an early return means no damage.
void Battle_Unit_Process_Attack(Battle_Unit_Record *a, int16_t figures, Battle_Unit_Record *d, int16_t mode,
                                int16_t out[NUM_DAMAGE_KINDS], int16_t counter, int16_t effects)
{
    out[0] = out[1] = out[2] = 0;
    // Damage from special effects that waits to be added to the totals; it does not pass through
    // the defense roll.
    int32_t pool[NUM_DAMAGE_KINDS] = {0, 0, 0};
    const uint32_t enchantments = Battle_Unit_Enchantments(d);
    // Damage already on the front figure. It starts with the old wound and is carried from one
    // attacking figure to the next, so small hits add up to a fallen figure.
    int32_t carried = d->Front_Figure_Damage;
    int32_t to_hit = a->To_Hit;
    int32_t to_block = d->To_Defend_Bonus;
    if (figures < 1) {
        return;
    }
    uint16_t flags = a->Attack_Flags;
    const uint16_t bits = Battle_Unit_Attack_Immunity_Bits(a, mode);
    int32_t strength;
    int16_t realm;
    int16_t kind;
    if (mode == STRIKE_MELEE) {
        flags |= a->Item_Melee_Attack_Flags;
        to_hit += a->Melee_To_Hit_Bonus - d->To_Defend_Bonus;
        strength = a->Melee;
        realm = Battle_Unit_Attack_Magic_Realm(0, a);
        kind = 0;
    } else {
        flags |= a->Item_Ranged_Attack_Flags;
        strength = a->Ranged;
        kind = Battle_Unit_Ranged_Kind(a);
        realm = Battle_Unit_Attack_Magic_Realm(kind, a);
        if (kind == rk_Lightning) flags |= UAF_ARMOR_PIERCING;
        if (kind == rk_Doom_Gaze) flags |= UAF_AUTOMATIC_DAMAGE;
        if (mode == STRIKE_RANGED) {
            if (Battle_Unit_Has_Ranged_Attack(a)) {
                to_hit += a->Ranged_To_Hit_Bonus;
                if (!Kind_Is_Magic(kind)) {
                    // One point of penalty for each 3 squares: distance 7 gives 2, and distance 2
                    // gives none. Long range holds it at 1, and magic kinds skip it.
                    int penalty = Range_To_Battle_Unit(a, d) / 3;
                    if ((a->Abilities & UA_LONGRANGE) && penalty > 0) penalty = 1;
                    to_hit -= penalty;
                }
            } else {
                strength = 0;
            }
        }
    }
    if (((d->Abilities & UA_INVISIBILITY) || (enchantments & UE_INVISIBILITY)) &&
        !(a->Attribs_1 & UI_ILLUSIONS_IMMUNITY)) {
        to_hit -= 1;
    }
    // A unit that strikes back gets less accurate the more often it has been attacked: after 5
    // attacks it loses 2.
    if (counter) {
        to_hit -= a->Times_Attacked / 2;
    }
    // A unit on the ground cannot open melee against a flyer unless it has a thrown, breath or
    // gaze attack. Striking back is exempt.
    if ((d->Move_Flags & MV_FLYING) && mode == STRIKE_MELEE && !(a->Move_Flags & MV_FLYING) && !counter &&
        Battle_Unit_Ranged_Kind(a) < rk_Thrown) {
        return;
    }
    const int hits = Battle_Unit_Hits_Divisor(d);
    const bool magic_immune = (d->Attribs_1 & UI_MAGIC_IMMUNITY) != 0;
    // The sign is dropped, so 3 and -3 both make the target's checks harder by 3.
    const int special = abs((int)a->Spec_Att_Attr);
    if (!magic_immune) {
        if (a->Attribs_2 & UI2_IMMOLATION) {
            int16_t fire[NUM_DAMAGE_KINDS];
            Compute_Battle_Unit_Damage_From_Spell(spl_Fire_Ball, d, fire, IMMOLATION_STRENGTH);
            for (int k = 0; k < NUM_DAMAGE_KINDS; k++) pool[k] += fire[k];
        }
        if ((kind == rk_Stoning_Gaze || kind == rk_Doom_Gaze) && !(d->Attribs_1 & UI_STONING_IMMUNITY)) {
            // Each defending figure rolls for itself, and a failure adds its full hits. Doom gaze
            // passes this test and the next one, so it can strike in both ways.
            for (int f = 0; f < d->Cur_Figures; f++) {
                if (Combat_Resistance_Check((int16_t)-special, REALM_NATURE, d) > 0) pool[2] += d->Hits;
            }
        }
        if ((kind == rk_Doom_Gaze || kind == rk_Death_Gaze) && !(d->Attribs_1 & UI_DEATH_IMMUNITY)) {
            for (int f = 0; f < d->Cur_Figures; f++) {
                if (Combat_Resistance_Check((int16_t)-special, REALM_DEATH, d) > 0) pool[0] += d->Hits;
            }
        }
    }
    if (d->Curses & BUC_BLACK_SLEEP) {
        flags |= UAF_AUTOMATIC_DAMAGE;
    }
    if (strength <= 0) {
        return;
    }
    // Has to follow all the changes to flags above, since piercing, illusion and automatic damage
    // bits are passed in here.
    int32_t defense = Battle_Unit_Defense_Special(d, kind, bits, flags, realm);
    if (flags & UAF_ELDRITCH_WEAPON) {
        to_block -= 1;
    }
    // The wall helps only against an attacker outside the city: 3 points on a wall square and 1
    // elsewhere inside.
    if (Battle_Unit_Is_Within_City(d) && !Battle_Unit_Is_Within_City(a) && battlefield->walls == 1) {
        defense += Combat_Grid_Cell_Has_City_Wall(d->Grid_X, d->Grid_Y) ? 3 : 1;
    }
    const uint16_t own_word = mode == STRIKE_MELEE ? a->Item_Melee_Attack_Flags : a->Item_Ranged_Attack_Flags;
    const bool automatic = (flags & UAF_AUTOMATIC_DAMAGE) != 0;
    const bool invulnerable = (enchantments & UE_INVULNERABILITY) != 0;
    const bool undead_maker = (a->Abilities & UA_CREATEUNDEAD) && !magic_immune;
    // A unit that creates undead books its ordinary damage as kind 1 instead of 0, unless the
    // target is immune to magic.
    const int ordinary_kind = undead_maker ? 1 : 0;
    // Slot 28 is used when the defender belongs to the attacking player, and slot 29 otherwise.
    const int side_slot = COMBAT_ENCHANTMENT_PAIR_15 + (d->owner_idx == _combat_attacker_player ? 0 : 1);
    const int16_t clamped_strength = (int16_t)(strength > 32767 ? 32767 : strength);
    const int16_t clamped_defense = (int16_t)(defense > 32767 ? 32767 : defense);
    // Rolls the defense afresh at each call, takes 2 more off for invulnerability and stops at 0.
    // It runs once per attacking figure and again after a figure falls.
    auto block = [&](int32_t damage) {
        damage -= Combat_Roll_Damage_Blocked(clamped_defense, (int16_t)to_block);
        damage -= invulnerable ? 2 : 0;
        return damage < 0 ? 0 : damage;
    };
    int32_t total[NUM_DAMAGE_KINDS] = {0, 0, 0};
    // Touch effects are rolled for each attacking figure, so a larger unit gets more chances.
    for (int n = 0; n < figures; n++) {
        if (!magic_immune) {
            if ((flags & UAF_DISPEL_EVIL) && (d->race == 18 || d->race == 20)) {
                // A unit turned undead overland resists far worse than one of these races by
                // nature: -9 against -4.
                const int16_t modifier = Overland_Undead(d) ? -9 : -4;
                if (Combat_Resistance_Check(modifier, REALM_LIFE, d) > 0) pool[2] += d->Hits;
            }
            if ((flags & UAF_STONING_TOUCH) && !(d->Attribs_1 & UI_STONING_IMMUNITY)) {
                // A touch that comes from an item is 1 stronger: with special 2 the modifier is
                // -3. The death touch below adds 3 in the same way.
                const int modifier = -special - ((own_word & UAF_STONING_TOUCH) ? 1 : 0);
                if (Combat_Resistance_Check((int16_t)modifier, REALM_NATURE, d) > 0) pool[2] += d->Hits;
            }
            if ((flags & UAF_DEATH_TOUCH) && !(d->Attribs_1 & UI_DEATH_IMMUNITY)) {
                const int modifier = -special - ((own_word & UAF_DEATH_TOUCH) ? 3 : 0);
                if (Combat_Resistance_Check((int16_t)modifier, REALM_DEATH, d) > 0) pool[0] += d->Hits;
            }
            if ((flags & UAF_LIFE_STEAL) && !(d->Attribs_1 & UI_DEATH_IMMUNITY)) {
                const int16_t stolen = Combat_Resistance_Check((int16_t)-special, REALM_DEATH, d);
                pool[1] += stolen;
                // Healing happens only with effects on, so a call without them leaves the
                // attacker's health alone.
                if (effects && stolen > 0) Battle_Unit_Heal(a, stolen, 1);
            }
            if (flags & UAF_DESTRUCTION) {
                if (Combat_Resistance_Check(0, REALM_CHAOS, d) > 0) pool[2] += d->Hits;
            }
        }
        int32_t damage;
        if (!automatic) {
            damage = Combat_Roll_Damage_Dealt(clamped_strength, (int16_t)to_hit);
            if (combat_enchantments[side_slot] > 0 && !(d->Attribs_1 & UI_ILLUSIONS_IMMUNITY)) {
                // The losses are counted in a copy, because damage is the loop's limit and must
                // not shrink while the points are rolled.
                int32_t kept = damage;
                for (int p = 0; p < damage; p++) {
                    if (RANDOM(10) == 10) kept--;
                }
                damage = kept;
            }
            damage = block(damage);
        } else {
            // Automatic damage skips both the hit roll and the defense. When it comes from the
            // item, half the strength is used, so 9 gives 4.
            damage = (own_word & UAF_AUTOMATIC_DAMAGE) ? strength / 2 : strength;
        }
        if ((a->Attack_Flags & UAF_POISON) && !(d->Attribs_1 & UI_POISON_IMMUNITY)) {
            // One roll per point of poison strength, each worth 1 damage on a failure, whatever
            // the target's defense.
            for (int p = 0; p < a->Kept_Spec_Att_Attr; p++) {
                if (Combat_Resistance_Check(0, REALM_NONE, d) > 0) pool[undead_maker ? 1 : 0] += 1;
            }
        }
        int32_t pooled = pool[0] + pool[1] + pool[2] + carried;
        // Fells one figure per turn. With hits 3, pooled 1 and damage 7, the first figure uses 3
        // and the remaining 4 must pass a new defense roll before they reach the next.
        while (hits <= damage + pooled) {
            damage -= hits;
            // Ordinary damage has run out and the pool pays the rest. With hits 3, damage 1 and
            // pooled 5, only 1 is booked here and pooled drops to 3, which fells one more figure
            // without ordinary damage.
            if (damage < 0) {
                total[ordinary_kind] += hits + damage;
                pooled += damage;
                damage = 0;
            } else {
                total[ordinary_kind] += hits;
                if (!automatic) damage = block(damage);
            }
        }
        total[ordinary_kind] += damage;
        // What is left is less than one figure's hits and becomes the wound that the next
        // attacking figure builds on.
        carried = pooled + damage;
        for (int k = 0; k < NUM_DAMAGE_KINDS; k++) {
            // The special damage is booked under its own kinds and then cleared, so effects rolled
            // before the loop count once and not again for later figures.
            total[k] += pool[k];
            pool[k] = 0;
        }
    }
    for (int k = 0; k < NUM_DAMAGE_KINDS; k++) {
        out[k] = (int16_t)(total[k] > 32767 ? 32767 : total[k] < -32768 ? -32768 : total[k]);
    }
}

// Plays out a whole attack by a on d. A ranged attack gets no answer. Otherwise thrown, breath and
// gaze attacks come first, then the defender's gaze, then melee, where first strike decides
// whether the attacker's blow lands before the defender answers.
void Battle_Unit_Attack_Target(Battle_Unit_Record *a, Battle_Unit_Record *d, int16_t dd[NUM_DAMAGE_KINDS],
                               int16_t da[NUM_DAMAGE_KINDS], int16_t ranged, int16_t effects)
{
    int16_t out[NUM_DAMAGE_KINDS];
    dd[0] = dd[1] = dd[2] = 0;
    da[0] = da[1] = da[2] = 0;
    const int16_t blocked = Check_Attack_Ranged(a, d);
    const bool a_haste = (a->Curses & BUC_HASTE) != 0;
    const int16_t kind = Battle_Unit_Ranged_Kind(a);
    if (ranged == 1) {
        if (a->Ranged < 1 || blocked) {
            // A shot that cannot be made reports -5 in all three kinds, which sets it apart from a
            // shot that did 0 damage.
            dd[0] -= 5, dd[1] -= 5, dd[2] -= 5;
            return;
        }
        Battle_Unit_Process_Attack(a, a->Cur_Figures, d, STRIKE_RANGED, out, 0, effects);
        Add_Into(dd, out);
        if (a_haste) {
            bool paid = false;
            if (Kind_Is_Magic(kind) || Is_Caster(a)) {
                // The second shot of a hasted unit has to be paid for: a caster needs more than 6
                // mana and loses 3, so 7 becomes 4. Others need at least 2 shots and lose one.
                if (a->Mana_Left > 6) {
                    a->Mana_Left = (uint8_t)(a->Mana_Left - 3);
                    paid = true;
                }
            } else if (a->Ammo > 1) {
                a->Ammo--;
                paid = true;
            }
            if (paid) {
                Battle_Unit_Process_Attack(a, a->Cur_Figures, d, STRIKE_RANGED, out, 0, effects);
                Add_Into(dd, out);
            }
        }
        return;
    }
    if (kind >= rk_Thrown) {
        Battle_Unit_Process_Attack(a, a->Cur_Figures, d, STRIKE_SPECIAL, out, 0, effects);
        Add_Into(dd, out);
        // Haste repeats thrown and breath attacks, but not gazes.
        if (a_haste && kind < rk_Stoning_Gaze) {
            Battle_Unit_Process_Attack(a, a->Cur_Figures, d, STRIKE_SPECIAL, out, 0, effects);
            Add_Into(dd, out);
        }
    }
    int gaze = 0;
    const bool d_asleep = (d->Curses & BUC_BLACK_SLEEP) != 0;
    if (!d_asleep && Battle_Unit_Ranged_Kind(d) > rk_Lightning) {
        // Only figures that survived the opening attack gaze back, and a sleeping defender does
        // not. The damage is kept in gaze for the melee count below.
        Battle_Unit_Process_Attack(d, Survivors(d, dd), a, STRIKE_SPECIAL, out, 1, effects);
        Add_Into(da, out);
        gaze = Sum(out);
    }
    if (effects) {
        Check_Wall_Of_Fire_Attack(a);
    }
    // The wall of fire check may have taken the attacker out of the fight; the damage gathered so
    // far still stands.
    if (a->Status != bus_Fighting) {
        return;
    }
    const bool first_strike = (a->Attack_Flags & UAF_FIRST_STRIKE) && !(d->Abilities & ABILITY_NEGATE_FIRST_STRIKE);
    const int a_hits = Battle_Unit_Hits_Divisor(a);
    int frightened = 0;
    if (first_strike) {
        // Frightened figures and those lost to the defender's gaze do not strike. Fear is rolled
        // only when effects is exactly 1.
        frightened = (effects == 1 ? Apply_Fear_Attack(d, a) : 0) + da[0] / a_hits + da[1] / a_hits + da[2] / a_hits;
        Battle_Unit_Process_Attack(a, (int16_t)(a->Cur_Figures - frightened), d, STRIKE_MELEE, out, 0, effects);
        Add_Into(dd, out);
    }
    if (!d_asleep) {
        // Counts d's figures after all damage so far. With first strike this includes the melee
        // blow, so fewer figures hit back.
        int survivors = Survivors(d, dd);
        if (effects == 1) survivors -= Apply_Fear_Attack(a, d);
        if (survivors > 0) {
            Battle_Unit_Process_Attack(d, (int16_t)survivors, a, STRIKE_MELEE, out, 1, effects);
            Add_Into(da, out);
            if (d->Curses & BUC_HASTE) {
                Battle_Unit_Process_Attack(d, (int16_t)survivors, a, STRIKE_MELEE, out, 1, effects);
                Add_Into(da, out);
            }
        }
    }
    if (!first_strike) {
        // The defender's melee damage is left out on purpose of the count, so both sides strike as
        // if at once. With gaze 5, a front wound of 1 and 3 hits per figure, 2 figures are
        // missing.
        frightened = (effects == 1 ? Apply_Fear_Attack(d, a) : 0) + (gaze + a->Front_Figure_Damage) / a_hits;
        Battle_Unit_Process_Attack(a, (int16_t)(a->Cur_Figures - frightened), d, STRIKE_MELEE, out, 0, effects);
        Add_Into(dd, out);
    }
    if (a_haste) {
        // The second blow of a hasted attacker uses the same number of figures as the first;
        // losses from the defender's answer do not reduce it.
        Battle_Unit_Process_Attack(a, (int16_t)(a->Cur_Figures - frightened), d, STRIKE_MELEE, out, 0, effects);
        Add_Into(dd, out);
    }
}
