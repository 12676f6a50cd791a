/*
 * Runs one casting in combat from choice to payment. Combat_Cast_Spell fills a Cast_State, lets
 * Choose_Spell pick by computer or by hand, fixes strength and price, then tests the spell against
 * Counter Magic and the node before it aims and applies it. A countered spell is charged and then
 * set to 0, which makes the later stages skip it. Do_Legal_Spell_Check screens the human's
 * choices, and Summon_Demon serves units that call demons without a spell.
 */
#include "combat/Combat_Casting.h"

#include "combat/Combat_Raise_Summon.h"

#include <cstdio>
#include <cstring>

#include "STU_Log.h"
#include "combat/Combat_AI_Spells.h"
#include "combat/Combat_Cast_Effects.h"
#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Dispel.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "player/Magic_Power.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Rule_Services.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"

// Set at the start of each Combat_Cast_Spell, even when the caster is then turned away.
int16_t _combat_caster_idx = 0;

namespace {

// The Action_Mode that makes a computer-led unit cast its item's spell instead of choosing one.
constexpr int16_t ORDER_CAST_ITEM_SPELL = 107;
// Bits 11 and 12 of Attribs_1 hold a count from 0 to 3: 0x1000 shifted down by 11 is 2.
constexpr uint16_t SUMMONINGS_MASK = 0x1800;
constexpr int SUMMONINGS_SHIFT = 11;
// Pair 10 takes slots 20 for the attacker and 21 for the defender in combat_enchantments.
constexpr int16_t COUNTER_MAGIC_PAIR = 10;
constexpr int16_t NODE_STRENGTH = 50;
constexpr int VORTICES_MAX = 10;
constexpr uint8_t CASTER_MANA_TO_SHOOT = 3;

// Innate-spell bits and their spells, in the order they are tested: the last one set decides.
struct Innate {
    uint8_t bit;
    int16_t spell;
};
// With bits 0x04 and 0x01 both set, Healing is cast first, as it stands last; Doom Bolt follows
// once the Healing bit is spent.
constexpr Innate INNATE_SPELLS[] = {{0x04, spl_Doom_Bolt}, {0x02, spl_Fire_Ball}, {0x10, spl_Web}, {0x01, spl_Healing}};

int16_t Other_Side(int16_t player)
{
    return player == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
}

// Null for anyone but a hero with a live unit record and a real player as owner. Callers index
// Heroes with the result and make no range checks of their own.
const Unit_Record *Hero_Of(const Battle_Unit_Record &bu)
{
    if (!Unit_Index_Live(bu.unit_idx)) return nullptr;
    const Unit_Record &unit = _UNITS[bu.unit_idx];
    if (unit.Hero_Slot < 0 || unit.Hero_Slot >= NUM_HERO_SLOTS || bu.owner_idx < 0 || bu.owner_idx >= NUM_PLAYERS) {
        return nullptr;
    }
    return &unit;
}

// The spell charged in the first item of the battle unit's hero, 0 none.
int16_t Hero_Item_Spell(const Battle_Unit_Record &bu)
{
    const Unit_Record *hero = Hero_Of(bu);
    if (hero == nullptr || _ITEMS == nullptr) return 0;
    const int16_t item = _players[bu.owner_idx].Heroes[hero->Hero_Slot].Items[0];
    return item >= 0 && item < NUM_ITEMS ? (int16_t)_ITEMS[item].Spell : (int16_t)0;
}

int Fighting_Units_Of(int16_t player)
{
    int count = 0;
    for (int i = 0; i < _combat_total_unit_count; i++) {
        if (battle_units[i].Status == bus_Fighting && battle_units[i].owner_idx == player) count++;
    }
    return count;
}

// Creatures conjured for the battle are created on COMBAT_GONE_PLANE, which tells them from units
// that marched in. They cannot be raised or animated.
bool Conjured(const Battle_Unit_Record &bu)
{
    return Unit_Index_Live(bu.unit_idx) && _UNITS[bu.unit_idx].wp == (uint8_t)COMBAT_GONE_PLANE;
}

// Relies on the order of the status values: those above bus_Fighting have left the fight, and
// destroyed units are left out because nothing remains to bring back.
bool Out_Of_Fight(const Battle_Unit_Record &bu) { return bu.Status > bus_Fighting && bu.Status != bus_Destroyed; }

// Looks through the fallen of both sides, leaving out Death creatures, heroes and conjured
// creatures.
bool Animate_Dead_Candidate_Exists(void)
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (!Out_Of_Fight(bu) || bu.race == rt_Death || Hero_Of(bu) != nullptr || Conjured(bu)) continue;
        // Magic immunity protects only units that are not the human's; the human's own fallen
        // qualify in spite of it.
        if (bu.owner_idx != HUMAN_PLAYER_IDX && (bu.Attribs_1 & UI_MAGIC_IMMUNITY)) continue;
        return true;
    }
    return false;
}

// Narrower than the search for Animate Dead: only the human's own units of a normal race count,
// but heroes are allowed.
bool Raise_Dead_Candidate_Exists(void)
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.owner_idx == HUMAN_PLAYER_IDX && Out_Of_Fight(bu) && bu.race < RACE_FANTASTIC && !Conjured(bu))
            return true;
    }
    return false;
}

// With human false it searches fighting units of any owner but the human player.
bool Has_Unit(bool human, bool (*test)(const Battle_Unit_Record &))
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status != bus_Fighting || (bu.owner_idx == HUMAN_PLAYER_IDX) != human) continue;
        if (test(bu)) return true;
    }
    return false;
}

bool Is_Hero(const Battle_Unit_Record &bu) { return Hero_Of(bu) != nullptr; }
bool Is_Normal(const Battle_Unit_Record &bu) { return bu.race < RACE_FANTASTIC; }
bool Is_Chaos_Or_Death(const Battle_Unit_Record &bu) { return bu.race == rt_Chaos || bu.race == rt_Death; }

bool Is_Battle_Wide_Exempt(int16_t spell)
{
    return spell == spl_Flame_Strike || spell == spl_Call_Chaos || spell == spl_Holy_Word || spell == spl_Death_Spell;
}

// What the stages of one cast hand on to each other. A null unit means that a wizard is casting,
// and the later stages test for that.
struct Cast_State {
    int16_t caster;
    int16_t player;
    Battle_Unit_Record *unit;
    // 0 when nothing is cast, or when the spell has been countered.
    int16_t spell;
    bool innate;
    // What the caster pays, while strength is what the spell works with; a wizard's discount can
    // make the two differ.
    int16_t price;
    int16_t strength;
};

// The bit is known to be set, as the spell was chosen by it, so the exclusive or clears it.
void Lose_Innate(Cast_State &s, bool countered)
{
    for (const Innate &innate : INNATE_SPELLS) {
        if (innate.spell != s.spell) continue;
        // An innate Web that was countered is kept for another try.
        if (countered && innate.bit == 0x10) return;
        s.unit->Innate_Spells ^= innate.bit;
        return;
    }
}

// Charges the caster; at a node the wizard pays the strength instead of the price.
void Charge(Cast_State &s, bool countered, bool by_node)
{
    if (s.unit == nullptr) {
        Player_Record &wizard = _players[s.player];
        const int32_t paid = by_node ? s.strength : s.price;
        // Skill falls by the amount itself, the reserve by that amount times the multiplier in
        // tenths. At 15 paid and a multiplier of 15 the skill loses 15 and the mana 225 / 10 = 22.
        wizard.Cmbt_Skill_Left = Saturate_I16((int32_t)wizard.Cmbt_Skill_Left - paid);
        // The product is taken wide: in 16 bits it could wrap and add mana.
        const int32_t mana = (int32_t)wizard.mana_reserve - paid * Combat_Casting_Cost_Multiplier(s.player) / 10;
        wizard.mana_reserve = Saturate_I16(mana < 0 ? 0 : mana);
        STU_LOG(SEV_INFO, LC_COMBAT, "[CAST] wizard %d paid %d for spell %d: mana now %d, skill left %d", s.player,
                paid, s.spell, wizard.mana_reserve, wizard.Cmbt_Skill_Left);
        return;
    }
    Battle_Unit_Record &bu = *s.unit;
    // A unit pays in one way only: an innate use first, then an item charge when the spell matches
    // the item's, and mana last.
    if (s.innate) {
        Lose_Innate(s, countered);
    } else if (bu.Item_Charges > 0 && s.spell == Hero_Item_Spell(bu)) {
        bu.Item_Charges--;
    } else {
        // Tested before subtracting, because the field is unsigned and would wrap to a large
        // amount.
        bu.Mana_Left = (uint8_t)(bu.Mana_Left > s.price ? bu.Mana_Left - s.price : 0);
    }
    // Casting ends the unit's movement, however the spell was paid for.
    bu.Move_Halves = 0;
}

// Strength is what the spell works with and what counter attempts are rolled against; price is
// what Charge takes. Only variable-cost types let the caster add mana. The computer works out its
// extra, while the human sets it through Combat_Mana_Adder.
void Choose_Strength_And_Price(Cast_State &s, bool computer, int16_t slot)
{
    const Spell_Data_Record &record = spell_data_table[s.spell];
    const int32_t base = record.casting_cost;
    // Innate spells are cast at their plain cost, even when the type would allow more.
    if (record.type < FIRST_VARIABLE_COST_TYPE || s.innate) {
        s.price = s.unit != nullptr ? (int16_t)base : Casting_Cost(s.player, s.spell, 1);
        s.strength = s.price;
        return;
    }
    int32_t strength;
    if (computer) {
        int32_t extra;
        if (s.unit != nullptr) {
            extra = s.unit->Mana_Left - base;
            // Extra is limited to four times the cost, so a spell reaches at most five times its
            // base: with base 10 and 90 mana left, 80 is cut to 40.
            if (extra > 4 * base) extra = 4 * base;
        } else {
            const Player_Record &wizard = _players[s.player];
            extra = wizard.Cmbt_Skill_Left;
            if (extra > 4 * base) extra = 4 * base;
            int32_t factor = Combat_Casting_Cost_Multiplier(s.player);
            // Keeps the division below from a zero divisor.
            if (factor < 1) factor = 1;
            // Undoes the multiplier that Charge applies: a reserve of 60 at factor 15 covers 40,
            // and less a base of 10 leaves 30 to add.
            const int32_t affordable = (int32_t)wizard.mana_reserve * 10 / factor - base;
            if (extra > affordable) extra = affordable;
        }
        // Too little mana must not pull the strength under the base cost.
        if (extra < 0) extra = 0;
        if (s.spell == spl_Sorcery_Rare_4 || s.spell == spl_Life_Drain || s.spell == spl_Counter_Magic) {
            // These three get a random share of the extra, in steps of five.
            extra = 5 * (RANDOM(Saturate_I16(extra / 5 + 1)) - 1);
        }
        strength = base + extra;
    } else {
        Player_Record &human = _players[HUMAN_PLAYER_IDX];
        // The human's casting fields are borrowed for the dialog and put back straight after.
        // Without this the spell already being cast would be lost, and Do_Legal_Spell_Check reads
        // the same field to detect Spell of Return.
        const int16_t saved_spell = human.casting_spell_idx;
        const int16_t saved_cost = human.casting_cost_remaining;
        human.casting_spell_idx = s.spell;
        human.casting_cost_remaining = s.unit != nullptr ? (int16_t)base : Casting_Cost(HUMAN_PLAYER_IDX, s.spell, 1);
        strength = Combat_Mana_Adder(s.spell, slot, s.caster, (int16_t)base);
        human.casting_spell_idx = saved_spell;
        human.casting_cost_remaining = saved_cost;
        Combat_Redraw();
    }
    s.strength = Saturate_I16(strength);
    // The discount touches only the price: strength 40 with a reduction of 25 costs 30 but still
    // works as 40. Units get no discount.
    s.price = s.unit != nullptr ? s.strength
                                : Saturate_I16(strength - strength * Casting_Cost_Reduction(s.player, s.spell) / 100);
}

// Returns the spell, 0 for none, or -1 when the cast is over already, in which case result holds
// the answer for Combat_Cast_Spell to pass on. A human's unit tries innate spells first, then
// demon summoning, and the spellbook only when it has neither.
int16_t Choose_Spell(Cast_State &s, bool computer, int16_t *slot, int16_t *result)
{
    if (computer) {
        AI_Prepare_Combat_Realm_Threats();
        int16_t spell;
        if (s.unit != nullptr && s.unit->Item_Charges > 0 && s.unit->Action_Mode == ORDER_CAST_ITEM_SPELL) {
            spell = Hero_Item_Spell(*s.unit);
        } else {
            spell = AI_Select_Combat_Spell(s.caster);
        }
        if (spell > 0 && s.unit != nullptr) {
            s.unit->Cast_Marker = (uint8_t)s.caster;
            // Left alone for the human's units, which also come through here in automatic combat.
            if (s.unit->owner_idx != HUMAN_PLAYER_IDX) _ai_immobile_counter = -1;
        }
        return spell;
    }
    if (s.unit != nullptr) {
        int16_t spell = 0;
        for (const Innate &innate : INNATE_SPELLS) {
            if (s.unit->Innate_Spells & innate.bit) spell = innate.spell;
        }
        if (spell > 0) {
            s.innate = true;
            return spell;
        }
        if (s.unit->Attribs_1 & SUMMONINGS_MASK) {
            // Tested before summoning because the demon needs a place in the world's unit table.
            if (_units >= UNIT_MAX_IN_USE) {
                *result = 0;
                return -1;
            }
            Summon_Demon(s.caster);
            s.unit->Move_Halves = 0;
            *result = 1;
            return -1;
        }
    }
    if (!Rules_Combat_Spellbook(s.caster)) {
        *result = 0;
        return -1;
    }
    int16_t spell;
    // Asks again until the choice is legal. A cancelled choice of 0 or less passes the check and
    // so ends the loop.
    do {
        spell = Combat_Spellbook_Choice(s.caster, slot);
    } while (Do_Legal_Spell_Check(spell) != 0);
    return spell;
}

}  // namespace

// Answers 2 when a spell was carried out or countered, and 1 when nothing was cast or the caster
// is not valid. Choose_Spell may set 0, when there is no spellbook to open or no room for a demon.
int16_t Combat_Cast_Spell(int16_t caster, int16_t wx, int16_t wy, int16_t wp)
{
    (void)wx, (void)wy, (void)wp;
    _combat_caster_idx = caster;
    // No player record is read past the wizards, and only the first 20 battle units can cast.
    if (caster < 0 || caster > COMBAT_CASTER_LAST || spell_data_table == nullptr) return 1;
    Cast_State s = {};
    s.caster = caster;
    if (caster < COMBAT_CASTER_WIZARD) {
        if (caster >= _combat_total_unit_count) return 1;
        s.unit = &battle_units[caster];
        s.player = s.unit->owner_idx;
    } else {
        s.player = (int16_t)(caster - COMBAT_CASTER_WIZARD);
    }
    if (s.player < 0 || s.player >= NUM_PLAYERS) return 1;
    // In automatic combat the computer also plays the human's side.
    const bool computer = s.player != HUMAN_PLAYER_IDX || _auto_combat_flag != 0;
    int16_t result = 1;
    int16_t slot = 0;
    s.spell = Choose_Spell(s, computer, &slot, &result);
    if (s.spell < 0) return result;
    // An index past the table becomes no spell before any record is read.
    if (s.spell >= NUM_SPELLS) s.spell = 0;
    if (!computer && s.spell > 0 && (spell_data_table[s.spell].type < FIRST_VARIABLE_COST_TYPE || s.innate)) {
        Combat_Redraw();
    }
    if (s.spell <= 0) return result;

    Choose_Strength_And_Price(s, computer, slot);
    const int16_t realm = spell_data_table[s.spell].magic_realm;
    STU_LOG(SEV_INFO, LC_COMBAT, "[CAST] caster %d (player %d) casts spell %d (%s): strength %d, price %d", caster,
            s.player, s.spell, spell_data_table[s.spell].name, s.strength, s.price);

    // An innate Web is not subject to Counter Magic and does not wear it down.
    if (!(s.spell == spl_Web && s.innate)) {
        // A reference to the opponent's slot: when the attacker casts, it is 21, where the
        // defender's Counter Magic lies. Changes to counter go straight into the table.
        int8_t &counter = combat_enchantments[2 * COUNTER_MAGIC_PAIR + (s.player == _combat_attacker_player ? 1 : 0)];
        if (counter > 0) {
            if (Combat_Spell_Dispel_Attempt(counter, s.strength, s.player, realm)) {
                Combat_Redraw();
                Combat_Spell_Counter_Message(caster, Other_Side(s.player), s.spell, "Counter Magic");
                // Has to come before the spell is set to 0, because Charge looks up the innate bit
                // or item charge by it.
                Charge(s, true, false);
                result = 2;
                s.spell = 0;
            }
            // Each spell tested costs the enchantment 5, whether stopped or not, and the attempt
            // uses the strength before the loss: 12 goes to 7, then 2, then 0.
            counter = (int8_t)(counter - 5);
            if (counter <= 0) {
                counter = 0;
                Combat_Refresh_Enchantment_Icons();
            }
        }
    }

    if (s.spell > 0 && battlefield != nullptr) {
        const int16_t centre = battlefield->centre_code;
        const int16_t node_realm = centre == ccc_Sorcery_Node  ? REALM_SORCERY
                                   : centre == ccc_Chaos_Node  ? REALM_CHAOS
                                   : centre == ccc_Nature_Node ? REALM_NATURE
                                                               : REALM_NONE;
        const bool master = s.player < _num_players && _players[s.player].retorts[rtr_Node_Mastery];
        // The node resists only spells of a realm other than its own, and Node Mastery lifts that.
        // The conditions come first, so no attempt is rolled where the node has no say.
        if (node_realm != REALM_NONE && !master && realm != node_realm &&
            Combat_Spell_Dispel_Attempt(NODE_STRENGTH, s.strength, s.player, realm)) {
            Combat_Redraw();
            Combat_Spell_Counter_Message(caster, COUNTER_BY_NODE, s.spell, "");
            Charge(s, true, true);
            result = 2;
            s.spell = 0;
        }
    }

    if (s.spell > 0) {
        const uint8_t type = spell_data_table[s.spell].type;
        int16_t target;
        int16_t x = 0;
        int16_t y = 0;
        // These spells work on a side, the city or the whole field, so nobody is asked for a
        // target.
        if (type == st_City_Enchantment || type == st_Battlefield_Enchantment || type == st_Disenchant_Area ||
            type == st_Battlefield_Enchantment_Variable || s.spell == spl_Animate_Dead) {
            target = CAST_TARGET_NO_UNIT;
        } else if (computer) {
            target = AITP_Combat_Spell(s.spell, s.player, &x, &y);
            if (target >= 0 && target < _combat_total_unit_count) {
                // The unit's own cell replaces the coordinates. For the code that names no unit,
                // those filled in by the computer's choice stand.
                x = battle_units[target].Grid_X;
                y = battle_units[target].Grid_Y;
            } else if (target != CAST_TARGET_NO_UNIT) {
                // No target after all: nothing is cast and nothing paid.
                target = 999;
            }
        } else {
            target = Combat_Spell_Target(s.spell, &x, &y);
        }
        // 999 means no target was given: nothing is paid and the result stays 1.
        if (target != 999) {
            // The strength goes in as mana, so the effect works with the full amount even when the
            // price was discounted.
            Combat_Cast_Apply_Spell_Effect(s.spell, target, caster, x, y, s.strength, 1);
            result = 2;
            Charge(s, false, false);
        }
    }

    // A unit with less than 3 mana and no ammunition can no longer shoot, so its ranged attack is
    // removed. This is tested after the charge, which may have used up the mana.
    if (s.unit != nullptr && s.unit->Mana_Left < CASTER_MANA_TO_SHOOT && s.unit->Ammo == 0) {
        s.unit->Ranged = 0;
        s.unit->Ranged_Type = rk_None;
    }
    return result;
}

// Answers 0 for legal and 1 for refused, showing a message for each refusal. It judges for the
// human player only, since Choose_Spell does not call it on the computer's path.
int16_t Do_Legal_Spell_Check(int16_t spell)
{
    if (spell <= 0 || spell >= NUM_SPELLS || spell_data_table == nullptr) return 0;
    int16_t refused = 0;
    const auto refuse = [&refused](int16_t record) {
        Combat_Spell_Refused(record);
        refused = 1;
    };
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    const uint8_t type = spell_data_table[spell].type;
    // While the human is casting Spell of Return, both recall spells are refused.
    const bool returning = human.casting_spell_idx == spl_Spell_Of_Return;
    if (spell == spl_Magic_Vortex && _vortex_count >= VORTICES_MAX) refuse(76);
    if (spell == spl_Word_Of_Recall && returning) refuse(85);
    if (spell == spl_Recall_Hero) {
        if (returning) {
            // Recall Hero is also refused when the battle is at the summoning place itself, where
            // a recalled hero already is.
            refuse(85);
        } else if (human.summon_wx == _combat_wx && human.summon_wy == _combat_wy && human.summon_wp == _combat_wp) {
            refuse(77);
        } else if (!Has_Unit(true, Is_Hero)) {
            refuse(78);
        }
    }
    if (spell == spl_Life_Common_2 && !Has_Unit(false, Is_Chaos_Or_Death)) refuse(79);
    if (spell == spl_Animate_Dead) {
        if (!Animate_Dead_Candidate_Exists()) {
            refuse(80);
        } else if (Fighting_Units_Of(HUMAN_PLAYER_IDX) >= SIDE_UNITS_MAX) {
            // Looked at only when a candidate exists, so the player gets one message and not two.
            refuse(84);
        }
    }
    if (spell == spl_Raise_Dead) {
        if (!Raise_Dead_Candidate_Exists()) {
            refuse(81);
        } else if (Fighting_Units_Of(HUMAN_PLAYER_IDX) >= SIDE_UNITS_MAX) {
            refuse(84);
        }
    }
    if ((type == st_Battlefield_Enchantment || type == st_Battlefield_Enchantment_Variable) &&
        !Is_Battle_Wide_Exempt(spell)) {
        // The same slot that Battle_Wide would set; a value of 1 or more means the human's
        // enchantment is already in force.
        const int slot = spell_data_table[spell].Param_Words[0] + (_combat_attacker_player == HUMAN_PLAYER_IDX ? 0 : 1);
        if (slot >= 0 && slot < NUM_COMBAT_ENCHANTMENTS && combat_enchantments[slot] >= 1) refuse(82);
    }
    // Enchantments for normal units need one among the human's, curses one among the enemy's.
    if (type == st_Unit_Enchantment_Normal && !Has_Unit(true, Is_Normal)) refuse(83);
    if (type == st_Curse_Normal && !Has_Unit(false, Is_Normal)) refuse(83);
    if (type == st_Summoning) {
        // Two limits apply: the world's unit table, then the number of units a side may have
        // fighting.
        if (_units >= UNIT_MAX_IN_USE) {
            refuse(50);
        } else if (Fighting_Units_Of(HUMAN_PLAYER_IDX) >= SIDE_UNITS_MAX) {
            refuse(84);
        }
    }
    return refused;
}

// Checks everything before it creates the demon, and lowers the count only once Create_Unit has
// succeeded, so a refusal costs no summoning.
void Summon_Demon(int16_t battle_unit_idx)
{
    if (battle_unit_idx < 0 || battle_unit_idx >= _combat_total_unit_count) return;
    Battle_Unit_Record &caster = battle_units[battle_unit_idx];
    const int summonings = (caster.Attribs_1 & SUMMONINGS_MASK) >> SUMMONINGS_SHIFT;
    int16_t x = 0;
    int16_t y = 0;
    const char *refusal = nullptr;
    if (summonings == 0) {
        refusal = "no summonings left";
    } else if (_combat_total_unit_count >= MAX_BATTLE_UNITS) {
        refusal = "no battle-unit slot";
    } else if (!Combat_Free_Summon_Cell(caster.owner_idx, &x, &y)) {
        refusal = "no free cell";
    }
    if (refusal != nullptr) {
        STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] Summon_Demon: battle unit %d: %s; nothing spent", battle_unit_idx,
                refusal);
        return;
    }
    const int16_t owner = caster.owner_idx;
    if (!Create_Unit(ut_Demon, owner, 0, 0, COMBAT_GONE_PLANE, UNIT_SOURCE_UNCAPPED)) return;
    const int16_t unit = (int16_t)(_units - 1);
    // Rewrites only the two count bits, since the rest of Attribs_1 holds other flags such as
    // immunities. A count of 3, 0x1800, becomes 2, 0x1000.
    caster.Attribs_1 =
        (uint16_t)((caster.Attribs_1 & ~SUMMONINGS_MASK) | (uint16_t)((summonings - 1) << SUMMONINGS_SHIFT));
    const int16_t slot = Combat_Place_Summoned_Unit(owner, unit, x, y);
    if (slot >= 0) Battle_Unit_Summon_Animation(slot, x, y, 0, battle_unit_idx);
}

// Writes the message for a wizard, a hero by name or a unit by type, cut to fit the buffer. Spell
// 0 stands for a summoned demon. A caster below COMBAT_CASTER_WIZARD must be the index of a battle
// unit.
void Combat_Cast_Spell_Message_Text(char *buffer, int size, int16_t caster, int16_t spell)
{
    if (size <= 0) return;
    const char *spell_name = spell == 0 ? "summon demon"
                             : spell_data_table != nullptr && spell > 0 && spell < NUM_SPELLS
                                 ? spell_data_table[spell].name
                                 : "";
    if (caster >= COMBAT_CASTER_WIZARD) {
        const int16_t player = (int16_t)(caster - COMBAT_CASTER_WIZARD);
        const char *name = player >= 0 && player < NUM_PLAYERS ? _players[player].name : "";
        snprintf(buffer, (size_t)size, "%s has cast %s", name, spell_name);
        return;
    }
    const Battle_Unit_Record &bu = battle_units[caster];
    const Unit_Record *hero = Hero_Of(bu);
    if (hero != nullptr) {
        // One byte longer than the field and zeroed, so the name is terminated even if it fills
        // the field.
        char name[sizeof(Hero_Slot_Record::name) + 1] = {};
        memcpy(name, _players[bu.owner_idx].Heroes[hero->Hero_Slot].name, sizeof(Hero_Slot_Record::name));
        snprintf(buffer, (size_t)size, "%s has cast %s", name, spell_name);
        return;
    }
    const int16_t type = Unit_Index_Live(bu.unit_idx) ? _UNITS[bu.unit_idx].type : -1;
    const char *type_name =
        type >= 0 && type < NUM_UNIT_TYPES && _unit_type_table[type].name != nullptr ? _unit_type_table[type].name : "";
    const int figures = type >= 0 && type < NUM_UNIT_TYPES ? _unit_type_table[type].Figures : 1;
    // One figure takes the singular, several the plural: a type with six figures reads "have
    // cast".
    snprintf(buffer, (size_t)size, "The %s %s %s", type_name, figures < 2 ? "has cast" : "have cast", spell_name);
}
