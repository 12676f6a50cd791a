/*
 * Rates each wizard by magic power, army strength, research and population, and keeps a score per
 * turn in the player record. Record_History gathers the raw figures first, because scaling them
 * needs the highest value among all wizards, then stores the scaled figures and the score. It
 * reads Power_Base, so that must be up to date before the call. Separately, the marked map squares
 * are collected into a small set of global arrays.
 */
#include "world/Wizard_History.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"

#include <cstring>

#include "world/ALLOC.h"
#include "world/Map_Square_Record.h"
#include "world/Spell_Ids.h"
#include "world/Wizard_Economy.h"

// Entries of the three arrays below belong together by index and are valid only below this count.
int16_t unknown_40h_square_count;
uint8_t unknown_40h_square_wx[MARKED_SQUARES_MAX];
uint8_t unknown_40h_square_wy[MARKED_SQUARES_MAX];
uint8_t unknown_40h_square_wp[MARKED_SQUARES_MAX];

namespace {

constexpr int SPELL_REALMS = 6;
// Highest value a stored power, strength or research figure may take before all wizards are scaled
// down.
constexpr int FIGURE_TOP = 200;
// Highest history score; it keeps every score within the one byte a turn has.
constexpr int SCORE_TOP = 160;

}  // namespace

int16_t Astrologer_Power(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    // The first 10 points of power don't count: 35 rates 25, and anything up to 10 rates 0.
    int power = _players[player_idx].Power_Base - 10;
    return (int16_t)(power < 0 ? 0 : power);
}

int16_t Astrologer_Strength(int16_t player_idx)
{
    int32_t sum = 0;
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        if (_UNITS[u].owner_idx == player_idx) {
            // Mana upkeep weighs double, so a unit costing 3 gold and 4 mana adds 11. The division
            // by 5 waits for the full sum so that cheap units still count.
            sum += Unit_Gold_Upkeep((int16_t)u) + 2 * Unit_Mana_Upkeep((int16_t)u);
        }
    }
    return Saturate_Nonnegative_I16(sum / 5);
}

int16_t Astrologer_Research(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    int32_t sum = 0;
    for (int s = 0; s < SPELL_REALMS * SPELLS_PER_REALM; s++) {
        if (_players[player_idx].spells_list[s] == SS_KNOWN) {
            // A known spell weighs its position within its realm, counted from 1, so later spells
            // are worth more.
            sum += s % SPELLS_PER_REALM + 1;
        }
    }
    return Saturate_Nonnegative_I16(sum / 8);
}

int16_t Empire_Population_Points(int16_t player_idx)
{
    int32_t sum = 0;
    for (int c = 0; c < _cities && c < NUM_CITIES; c++) {
        if (_CITIES[c].owner_idx == player_idx) {
            sum += _CITIES[c].population;
        }
    }
    // Divided after summing: cities of 7 and 8 give 1 together, where dividing each would give 0.
    return Saturate_Nonnegative_I16(sum / 10);
}

void Record_History(void)
{
    int wizards = Wizard_Count();
    if (wizards <= 0) {
        return;
    }
    // The armies' strengths of all wizards in one pass over the units.
    int32_t upkeeps[NUM_PLAYERS] = {};
    for (int u = 0; u < _units && u < UNIT_TABLE_CAPACITY; u++) {
        const int owner = _UNITS[u].owner_idx;
        if (owner >= 0 && owner < wizards) {
            // Same weighting as Astrologer_Strength, including the division by 5 below; keep the
            // two in step.
            upkeeps[owner] += Unit_Gold_Upkeep((int16_t)u) + 2 * Unit_Mana_Upkeep((int16_t)u);
        }
    }
    int32_t power[NUM_PLAYERS] = {};
    int32_t strength[NUM_PLAYERS] = {};
    int32_t research[NUM_PLAYERS] = {};
    int32_t score[NUM_PLAYERS] = {};
    int32_t top_power = 0, top_strength = 0, top_research = 0;
    for (int p = 0; p < wizards; p++) {
        power[p] = Astrologer_Power((int16_t)p);
        strength[p] = Saturate_Nonnegative_I16(upkeeps[p] / 5);
        research[p] = Astrologer_Research((int16_t)p);
        int32_t population = Empire_Population_Points((int16_t)p);
        _players[p].Pop_Div_10k = (uint16_t)population;
        // Uses the raw figures, so the scaling in the next loop doesn't affect the score.
        score[p] = power[p] + strength[p] + research[p] + population;
        top_power = power[p] > top_power ? power[p] : top_power;
        top_strength = strength[p] > top_strength ? strength[p] : top_strength;
        top_research = research[p] > top_research ? research[p] : top_research;
    }
    int32_t top_score = 0;
    for (int p = 0; p < wizards; p++) {
        // Scaling keeps the wizards' proportions: with a top of 400, a figure of 300 is stored as
        // 150. If the top is 200 or less, nothing changes.
        if (top_power > FIGURE_TOP) power[p] = power[p] * FIGURE_TOP / top_power;
        if (top_strength > FIGURE_TOP) strength[p] = strength[p] * FIGURE_TOP / top_strength;
        if (top_research > FIGURE_TOP) research[p] = research[p] * FIGURE_TOP / top_research;
        _players[p].Astr_Magic_Power = (int16_t)power[p];
        _players[p].Astr_Army_Strength = (int16_t)strength[p];
        _players[p].Astr_Research = (int16_t)research[p];
        score[p] /= 7;
        top_score = score[p] > top_score ? score[p] : top_score;
    }
    for (int p = 0; p < wizards; p++) {
        // With a top score of 320, a score of 200 becomes 100.
        if (top_score > SCORE_TOP) {
            score[p] = score[p] * SCORE_TOP / top_score;
        }
        uint8_t *history = _players[p].Historian;
        if (_turn >= 0 && _turn < HISTORY_TURNS) {
            history[_turn] = (uint8_t)score[p];
        } else if (_turn >= HISTORY_TURNS) {
            // Once the table is full, the oldest score drops out and the newest goes last, so an
            // index no longer equals its turn. The ranges overlap, hence memmove.
            memmove(history, history + 1, HISTORY_TURNS - 1);
            history[HISTORY_TURNS - 1] = (uint8_t)score[p];
        }
    }
}

void Record_Unknown_40H_Squares(void)
{
    unknown_40h_square_count = 0;
    for (int wp = 0; wp < NUM_PLANES; wp++) {
        for (int wy = 0; wy < WORLD_HEIGHT; wy++) {
            for (int wx = 0; wx < WORLD_WIDTH; wx++) {
                // Checked before each write, so the arrays can't overflow; the return leaves all
                // three loops at once.
                if (unknown_40h_square_count >= MARKED_SQUARES_MAX) {
                    return;
                }
                if (_map_square_flags[World_Square_Index(wx, wy, wp)] & sf_Marked) {
                    unknown_40h_square_wx[unknown_40h_square_count] = (uint8_t)wx;
                    unknown_40h_square_wy[unknown_40h_square_count] = (uint8_t)wy;
                    unknown_40h_square_wp[unknown_40h_square_count] = (uint8_t)wp;
                    unknown_40h_square_count++;
                }
            }
        }
    }
}
