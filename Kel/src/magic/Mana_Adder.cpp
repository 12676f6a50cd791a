/*
 * Works out how much extra strength a spell can be given, turns a slider position into that extra
 * power, and writes the resulting costs to the human player's record. The range functions only
 * read; the two apply functions share the path from base cost plus extra power to strength, then
 * take off the casting reduction. In combat the caller gets the range first and hands the same
 * value to the apply step, while the overland step works it out itself.
 */
#include "magic/Mana_Adder.h"

#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Tables.h"
#include "magic/Magic_Services.h"
#include "player/Magic_Power.h"
#include "world/Battle_Unit_Record.h"
#include "world/Player_Record.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"

int16_t g_spell_scratch_int = 0;

namespace {

constexpr int16_t FIRST_WIZARD_CASTER = 20;
constexpr int32_t MAX_EXTRA_FACTOR = 4;

int32_t Base_Cost(int16_t spell_idx)
{
    // A missing table or an index outside it costs 0, so the ranges built on it also come to 0 or
    // less.
    if (spell_data_table == nullptr || spell_idx <= 0 || spell_idx >= NUM_SPELLS) return 0;
    return spell_data_table[spell_idx].casting_cost;
}

}  // namespace

int16_t Overland_Mana_Adder_Range(int16_t spell_idx) { return Saturate_I16(Base_Cost(spell_idx)); }

int16_t Combat_Mana_Adder_Range(int16_t spell_idx, int16_t caster)
{
    const int32_t base = Base_Cost(spell_idx);
    int32_t range = 0;
    if (caster >= 0 && caster < FIRST_WIZARD_CASTER) {
        // A battle unit pays from its own mana, with no reduction: 60 mana and a base of 10 leave
        // 50, which the next line cuts to 40.
        range = battle_units != nullptr ? battle_units[caster].Mana_Left - base : 0;
        if (range > MAX_EXTRA_FACTOR * base) range = MAX_EXTRA_FACTOR * base;
    } else {
        const Player_Record &human = _players[HUMAN_PLAYER_IDX];
        const int32_t reduction = Casting_Cost_Reduction(HUMAN_PLAYER_IDX, spell_idx);
        // The wizard's skill left for this battle.
        const int32_t skill = human.Cmbt_Skill_Left;
        range = MAX_EXTRA_FACTOR * base;
        // Only a first estimate; the loop below lowers it until the reduced total fits the skill.
        // With skill 50, reduction 20 and base 30 it gives 60, and the loop stops at 32: 62 less
        // 12 is 50.
        const int32_t by_skill = (reduction + 100) * skill / 100;
        if (by_skill < range) range = by_skill;
        while (range > 0) {
            const int32_t total = range + base;
            if (skill >= total - reduction * total / 100) break;
            range--;
        }
        int32_t multiplier = Combat_Casting_Cost_Multiplier(HUMAN_PLAYER_IDX);
        // Keeps the division below from dividing by zero.
        if (multiplier < 1) multiplier = 1;
        // The multiplier counts in tenths: 100 mana at 20 buys 50 points, from which the spell's
        // own cost is taken.
        const int32_t by_mana =
            (int32_t)human.mana_reserve * 10 / multiplier - Casting_Cost(HUMAN_PLAYER_IDX, spell_idx, 1);
        if (by_mana < range) range = by_mana;
    }
    if (range < 0) range = 0;
    return Saturate_I16(range);
}

int16_t Mana_Adder_Extra_Power(int16_t slider, int16_t range)
{
    if (slider < MANA_ADDER_SLIDER_MIN) slider = MANA_ADDER_SLIDER_MIN;
    if (slider > MANA_ADDER_SLIDER_MAX) slider = MANA_ADDER_SLIDER_MAX;
    // Slider 53 over a range of 45 gives 50 * 45 / 100 = 22, rounded down.
    return Saturate_I16((int32_t)(slider - MANA_ADDER_SLIDER_MIN) * range / 100);
}

int16_t Overland_Mana_Adder_Apply(int16_t spell_idx, int16_t slider)
{
    const int32_t strength =
        Base_Cost(spell_idx) + Mana_Adder_Extra_Power(slider, Overland_Mana_Adder_Range(spell_idx));
    const int32_t reduction = Casting_Cost_Reduction(HUMAN_PLAYER_IDX, spell_idx);
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    g_spell_scratch_int = Saturate_I16(strength);
    human.casting_cost_original = Saturate_I16(strength);
    // The original cost keeps the full strength and only the remainder is reduced: strength 150 at
    // 20 percent leaves 120 to pay.
    human.casting_cost_remaining = Saturate_I16(strength - strength * reduction / 100);
    return g_spell_scratch_int;
}

int16_t Combat_Mana_Adder_Apply(int16_t spell_idx, int16_t slider, int16_t caster, int16_t range)
{
    const int32_t strength = Base_Cost(spell_idx) + Mana_Adder_Extra_Power(slider, range);
    int32_t cost = strength;
    // Only a wizard caster gets the reduction; a battle unit pays the full strength.
    if (caster >= FIRST_WIZARD_CASTER) cost -= strength * Casting_Cost_Reduction(HUMAN_PLAYER_IDX, spell_idx) / 100;
    g_spell_scratch_int = Saturate_I16(strength);
    _players[HUMAN_PLAYER_IDX].casting_cost_remaining = Saturate_I16(cost);
    return g_spell_scratch_int;
}

// The leftmost position adds 0, so this sets the costs for the plain base strength.
void Magic_No_Extra_Mana(int16_t spell_idx) { Overland_Mana_Adder_Apply(spell_idx, MANA_ADDER_SLIDER_MIN); }
