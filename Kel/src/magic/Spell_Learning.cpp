/*
 * Carries wizards from a finished spell to their next research. The sign of researching_spell_idx
 * holds the state: positive is the spell in progress, negative a finished spell whose successor is
 * still to be chosen, and 0 no choice. The turn check hands finished research to
 * Player_Gets_Spell, which marks the spell known, refills the candidates and leaves the negative
 * mark. The same check then sees that mark and asks for the next choice, after which the cost is
 * set.
 */
#include "magic/Spell_Learning.h"

#include "magic/Magic_Services.h"

#include "ai/AI_Spell_Research.h"
#include "magic/Spell_Research.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Wizard_Economy.h"

namespace {

constexpr int16_t CHEAT_AMOUNT = 10000;

bool Spell_Valid(int spell_idx) { return spell_data_table != nullptr && spell_idx >= 0 && spell_idx < NUM_SPELLS; }

int16_t Spell_Research_Cost(int spell_idx)
{
    return Spell_Valid(spell_idx) ? spell_data_table[spell_idx].research_cost : 0;
}

// The cost of Mastery is kept per wizard because learning spells lowers it. An index outside the
// spell table, such as a negative mark, costs 0.
void Set_Research_Cost_Of_Choice(Player_Record &wizard)
{
    int16_t spell = wizard.researching_spell_idx;
    wizard.research_cost_remaining =
        spell == spl_Spell_Of_Mastery ? wizard.som_research_cost : Spell_Research_Cost(spell);
}

// Takes the spell out of the candidates, the later ones moving up; true when it stood there.
bool Remove_Candidate(Player_Record &wizard, int16_t spell_idx)
{
    for (int k = 0; k < NUM_RESEARCH_CANDIDATES; k++) {
        if (wizard.research_spells[k] != spell_idx) {
            continue;
        }
        // Closing the gap keeps the candidates packed at the front, as Sort_Research_List needs
        // when it sorts the first count slots.
        for (int j = k; j < NUM_RESEARCH_CANDIDATES - 1; j++) {
            wizard.research_spells[j] = wizard.research_spells[j + 1];
        }
        wizard.research_spells[NUM_RESEARCH_CANDIDATES - 1] = 0;
        return true;
    }
    return false;
}

bool Has_Candidates(const Player_Record &wizard)
{
    for (int k = 0; k < NUM_RESEARCH_CANDIDATES; k++) {
        if (wizard.research_spells[k] != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Player_Gets_Spell(int16_t player_idx, int16_t spell_idx, int16_t animate)
{
    if (!Wizard_Index_Valid(player_idx) || spell_idx < 1 || spell_idx > NUM_SPELLS_STATUS) {
        return;
    }
    Player_Record &wizard = _players[player_idx];
    // Learning a spell takes half its research cost, rounded down, off the wizard's Spell of
    // Mastery: a cost of 125 takes off 62. The result stops at 0.
    int32_t som_cost = wizard.som_research_cost - Spell_Research_Cost(spell_idx) / 2;
    wizard.som_research_cost = (int16_t)(som_cost < 0 ? 0 : som_cost);
    // The status changes before the refill, so the new list of researchable spells can't offer
    // this one again.
    Player_Set_Spell_Status(player_idx, spell_idx, SS_KNOWN);
    bool was_researched = wizard.researching_spell_idx == spell_idx;
    if (was_researched) {
        Remove_Candidate(wizard, spell_idx);
        // The index still holds the learned spell here. Were it already 0, Player_Research_Spells
        // could ask for a choice itself, before the learning is shown.
        Player_Research_Spells(player_idx);
        wizard.research_cost_remaining = 0;
        wizard.researching_spell_idx = Has_Candidates(wizard) ? (int16_t)-spell_idx : (int16_t)0;
    } else if (Remove_Candidate(wizard, spell_idx)) {
        Player_Research_Spells(player_idx);
    }
    // A computer wizard chooses at once, so its negative mark is replaced here. The human's mark
    // waits until the learning has been shown.
    if (!Person_Plays(player_idx) && was_researched) {
        AI_Spell_Research_Select(player_idx);
        Set_Research_Cost_Of_Choice(wizard);
    }
    if (player_idx == 0 && animate == 1) {
        Learn_Spell_Animation(spell_idx, was_researched ? 1 : 0);
        // After finished research the music stays off until the next spell has been chosen, and
        // Players_Check_Spell_Research restarts it.
        if (!was_researched) {
            Magic_Restart_Music();
        }
    }
}

void Players_Check_Spell_Research(void)
{
    for (int16_t player_idx = 0; player_idx < Wizard_Count(); player_idx++) {
        Player_Record &wizard = _players[player_idx];
        bool learned = false;
        if (wizard.research_cost_remaining == 0 && wizard.researching_spell_idx > 0) {
            Player_Gets_Spell(player_idx, wizard.researching_spell_idx, 1);
            learned = true;
        }
        // An index of 0 is handled here only before turn 2, for the first choice of the game. From
        // turn 2 on, Player_Research_Spells asks for it when it refills the candidates.
        if (wizard.researching_spell_idx < 0 || (wizard.researching_spell_idx == 0 && _turn < 2)) {
            if (!Person_Plays(player_idx)) {
                AI_Spell_Research_Select(player_idx);
            } else {
                Magic_Research_Pointer();
                Spell_Research_Select();
                if (learned) {
                    Magic_Restart_Music();
                }
            }
            // The selection only names a spell, so the remaining cost has to be set after it for
            // computer and human alike.
            Set_Research_Cost_Of_Choice(wizard);
        }
    }
}

void Cheat_Power(void)
{
    // Only the human's candidates and current research are cleared, while the amounts and known
    // spells below go to every wizard.
    for (int k = 0; k < NUM_RESEARCH_CANDIDATES; k++) {
        _players[HUMAN_PLAYER_IDX].research_spells[k] = 0;
    }
    for (int16_t player_idx = 0; player_idx < Wizard_Count(); player_idx++) {
        Player_Record &wizard = _players[player_idx];
        wizard.mana_reserve = CHEAT_AMOUNT;
        wizard.gold_reserve = CHEAT_AMOUNT;
        wizard.spell_casting_skill = CHEAT_AMOUNT;
        wizard.Nominal_Skill = Player_Base_Casting_Skill(player_idx);
        // The skill left this turn starts from the nominal value just computed, so the two lines
        // must keep this order.
        wizard.Skill_Left = wizard.Nominal_Skill;
        for (int spell_idx = 1; spell_idx <= NUM_SPELLS_STATUS; spell_idx++) {
            if (Player_Spell_Status(player_idx, spell_idx) == SS_RESEARCHABLE) {
                Player_Set_Spell_Status(player_idx, spell_idx, SS_KNOWN);
            }
        }
    }
    _players[HUMAN_PLAYER_IDX].Globals[ge_Spell_Watch] = 1;
    _players[HUMAN_PLAYER_IDX].researching_spell_idx = 0;
}
