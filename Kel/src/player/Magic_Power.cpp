/*
 * Books each wizard's turn incomes of mana, research and casting skill, and pays for the spell
 * being cast overland out of the mana reserve and Skill_Left. Prices come from Casting_Cost, which
 * applies the percentage found by Casting_Cost_Reduction. Sums are formed in wider integers and
 * bounded before they go back into the records, so large incomes stop at a limit instead of
 * wrapping.
 */
#include "player/Magic_Power.h"

#include <algorithm>

#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Wizard_Economy.h"

namespace {

// Casting places that cost five times as much overland.
constexpr uint8_t PLACE_COMBAT_ONLY = 0;
constexpr uint8_t PLACE_2 = 2;
constexpr uint8_t PLACE_3 = 3;

bool Spell_Valid(int spell_idx) { return spell_data_table != nullptr && spell_idx >= 0 && spell_idx < NUM_SPELLS; }

}  // namespace

void Players_Apply_Magic_Power(void)
{
    for (int16_t player_idx = 0; player_idx < Wizard_Count(); player_idx++) {
        Player_Record &wizard = _players[player_idx];
        int16_t mana = 0;
        int16_t research = 0;
        int16_t skill = 0;
        Player_Magic_Power_Income_Total(&mana, &research, &skill, player_idx);
        // The remaining cost is read as unsigned, so 40000 stays 40000 although the field is a
        // signed word. Research beyond the cost is dropped, leaving 0.
        int32_t needed = (uint16_t)wizard.research_cost_remaining - (int32_t)research;
        wizard.research_cost_remaining = (int16_t)(uint16_t)(needed < 0 ? 0 : needed);
        int32_t reserve = wizard.mana_reserve + (int32_t)mana;
        wizard.mana_reserve = (int16_t)(reserve > INCOME_RESERVE_CAP ? INCOME_RESERVE_CAP : reserve);
        // Archmage adds half again, rounded down: 7 becomes 10. The sum is 64 bits wide so that it
        // can be compared with INT32_MAX before it is stored.
        int64_t gain = wizard.retorts[rtr_Archmage] ? (int64_t)skill * 3 / 2 : skill;
        int64_t points = (int64_t)wizard.spell_casting_skill + gain;
        wizard.spell_casting_skill = (int32_t)(points > INT32_MAX ? INT32_MAX : points);
    }
}

int16_t Player_Hero_Casting_Skill(int16_t player_idx)
{
    if (!Wizard_Index_Valid(player_idx) || _FORTRESSES == nullptr) {
        return 0;
    }
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    int32_t sum = 0;
    for (int slot_idx = 0; slot_idx < NUM_HERO_SLOTS; slot_idx++) {
        int16_t unit_idx = _players[player_idx].Heroes[slot_idx].unit_idx;
        if (unit_idx < 0 || unit_idx >= _units || unit_idx >= UNIT_TABLE_CAPACITY) {
            continue;
        }
        const Unit_Record &hero = _UNITS[unit_idx];
        if (hero.wx == fortress.wx && hero.wy == fortress.wy && hero.wp == fortress.wp) {
            // This overwrites global_battle_unit, so a caller must not expect its earlier contents
            // to survive.
            Load_Battle_Unit(unit_idx, global_battle_unit);
            // Halved hero by hero, so two heroes with 15 mana each give 7 + 7 = 14, not 15.
            sum += global_battle_unit->Caster_Mana / 2;
        }
    }
    return Saturate_I16(sum);
}

int16_t Casting_Cost_Reduction(int16_t player_idx, int16_t spell_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS || !Spell_Valid(spell_idx)) {
        return 0;
    }
    const Player_Record &wizard = _players[player_idx];
    const Spell_Data_Record &spell = spell_data_table[spell_idx];
    int realm = spell.magic_realm;
    int books = realm < REALM_ARCANE ? wizard.spellranks[realm] : 0;
    // Books count from the eighth on: 8 give 10 percent, 9 give 20, 10 give 30. Arcane spells have
    // no book count here and start from 0.
    int32_t reduction = books >= 8 ? books * 10 - 70 : 0;
    if ((realm == 0 && wizard.retorts[rtr_Nature_Mastery]) || (realm == 1 && wizard.retorts[rtr_Sorcery_Mastery]) ||
        (realm == 2 && wizard.retorts[rtr_Chaos_Mastery])) {
        reduction += 15;
    }
    if (wizard.retorts[rtr_Artificer] && spell.type == st_Item_Creation) {
        reduction += 50;
    }
    if (wizard.retorts[rtr_Conjurer] && spell.type == st_Summoning) {
        reduction += 25;
    }
    if (wizard.retorts[rtr_Runemaster] && realm == REALM_ARCANE) {
        reduction += 25;
    }
    // The bonuses add up: 10 books of realm 2 with Chaos Mastery and Conjurer give 30 + 15 + 25 =
    // 70 percent on a summoning spell of that realm.
    return Saturate_I16(reduction);
}

int16_t Casting_Cost(int16_t player_idx, int16_t spell_idx, int16_t in_battle)
{
    if (!Spell_Valid(spell_idx)) {
        return 0;
    }
    const Spell_Data_Record &spell = spell_data_table[spell_idx];
    int32_t cost = spell.casting_cost;
    if (spell.magic_realm == 0 || spell.magic_realm == 3) {
        // One player with Evil Omens is enough, and the break keeps a second one from raising the
        // cost again.
        for (int p = 0; p < NUM_PLAYERS; p++) {
            if (_players[p].Globals[ge_Evil_Omens]) {
                cost = cost * 3 / 2;
                break;
            }
        }
    }
    if (in_battle == 0 &&
        (spell.Eligibility == PLACE_COMBAT_ONLY || spell.Eligibility == PLACE_2 || spell.Eligibility == PLACE_3)) {
        cost *= 5;
    }
    // The percentage is taken from the cost after both surcharges: 50 becomes 75 under Evil Omens,
    // 375 overland, and 300 with 20 percent off. A reduction above 100 makes the cost negative,
    // which the saturation below turns into 0.
    cost -= cost * Casting_Cost_Reduction(player_idx, spell_idx) / 100;
    return Saturate_Nonnegative_I16(cost);
}

void All_Players_Apply_Spell_Casting(void)
{
    for (int16_t player_idx = 0; player_idx < Wizard_Count(); player_idx++) {
        // g_timestop_player_num is the caster's index plus one, and 0 means no Time Stop. Skipped
        // wizards keep their Skill_Left and their spell as they are.
        if (g_timestop_player_num != 0 && g_timestop_player_num != player_idx + 1) {
            continue;
        }
        Player_Record &wizard = _players[player_idx];
        wizard.Skill_Left = Saturate_I16((int32_t)wizard.Skill_Left + Player_Hero_Casting_Skill(player_idx));
        int32_t base = Player_Base_Casting_Skill(player_idx);
        int32_t advance = 0;
        if (wizard.casting_spell_idx != 0) {
            int32_t mana = wizard.mana_reserve;
            int32_t cost_left = wizard.casting_cost_remaining;
            if (player_idx != 0 && wizard.casting_spell_idx == spl_Spell_Of_Return) {
                // Not below 0: the computer player's turn completes the spell at a cost left of 0
                // exactly, so one that stepped past it was never cast and the wizard stayed banished.
                cost_left = std::max<int32_t>(cost_left - base, 0);
                // This branch does not limit the payment by the mana at hand: the cost falls by
                // the full base skill, and a reserve driven below 0 is set to 0 further down.
                mana -= base;
            } else {
                int32_t pay = std::min({mana, (int32_t)wizard.Skill_Left, cost_left});
                if (pay > 0) {
                    cost_left -= pay;
                    mana -= pay;
                }
            }
            if (mana < 0) {
                mana = 0;
            }
            // If the rest fits both the remaining mana and the coming turn's base skill, it is
            // paid now and taken off that skill. With Skill_Left 20, cost 50, mana 100 and base
            // 40, the first payment leaves cost 30 and mana 80; the advance of 30 then finishes
            // the cost, leaving mana 50 and Skill_Left 10.
            if (cost_left > 0 && std::min({mana, base, cost_left}) == cost_left) {
                advance = cost_left;
                mana -= advance;
                cost_left = 0;
            }
            wizard.mana_reserve = Saturate_I16(mana);
            wizard.casting_cost_remaining = Saturate_I16(cost_left);
        }
        // Assigned, not added, so skill unused this turn is lost. The advance never exceeds a base
        // it was drawn from, so it cannot push this below 0.
        wizard.Skill_Left = Saturate_I16(base - advance);
    }
}
