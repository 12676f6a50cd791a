/*
 * Translates stored diplomacy numbers into bands, names and modifiers, and writes the values that
 * a pair of players shares. Lookups fall back to a default when the index is out of range, while
 * the writers test both indices before touching _players. The adders change one field passed by
 * reference, so keeping a pair's two records equal is left to their caller.
 */
#include "player/Diplomacy_Tables.h"

#include <algorithm>

#include "random.h"
#include "world/ALLOC.h"
#include "world/Record_Indices.h"

const char diplo_state[NUM_RELATION_LABELS][DIPL_LABEL_SIZE] = {
    "Hate", "Troubled", "Tense", "Restless", "Unease", "Neutral", "Relaxed", "Calm", "Peaceful", "Friendly", "Harmony",
};

const char *const _treaty_type_names[NUM_TREATY_TYPES] = {"No Treaty", "Wizard Pact", "Alliance", "War", "Final War"};

const int16_t TBL_AI_PRS_IDK_Mod[NUM_PERSONALITIES] = {0, 10, 20, 30, 40, 50};

int16_t Diplomacy_Personality_Mod(int16_t personality)
{
    if (personality < 0 || personality >= NUM_PERSONALITIES) {
        return 0;
    }
    return TBL_AI_PRS_IDK_Mod[personality];
}

int16_t Diplomacy_Relation_Band(int16_t relation)
{
    int clamped = std::clamp<int>(relation, DIPL_RELATION_MIN, DIPL_RELATION_MAX);
    // Shifts -100..100 to 0..200 and cuts it into steps of 20: -81 gives 0, 0 gives 5, and only
    // 100 itself reaches 10. Without the clamp a stored 127 would give 11, one past the last
    // label.
    return static_cast<int16_t>((clamped + 100) / 20);
}

const char *Diplomacy_Relation_Label(int16_t relation) { return diplo_state[Diplomacy_Relation_Band(relation)]; }

const char *Diplomacy_Treaty_Name(int16_t treaty)
{
    if (treaty < 0 || treaty >= NUM_TREATY_TYPES) {
        return _treaty_type_names[tt_None];
    }
    return _treaty_type_names[treaty];
}

void Diplomacy_Set_Pair_Relation(int16_t a, int16_t b, int32_t relation)
{
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b)) {
        return;
    }
    // Clamped while still 32 bits wide; narrowing first would wrap 300 to 44 instead of stopping
    // at 100.
    int8_t value = static_cast<int8_t>(std::clamp<int32_t>(relation, DIPL_RELATION_MIN, DIPL_RELATION_MAX));
    _players[a].Dipl_Relation[b] = value;
    _players[b].Dipl_Relation[a] = value;
}

void Diplomacy_Set_Pair_Treaty(int16_t a, int16_t b, uint8_t treaty)
{
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b)) {
        return;
    }
    _players[a].Dipl_Treaty[b] = treaty;
    _players[b].Dipl_Treaty[a] = treaty;
}

void Diplomacy_Mirror_Relation(int16_t a, int16_t b)
{
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b)) {
        return;
    }
    _players[b].Dipl_Relation[a] = _players[a].Dipl_Relation[b];
}

void Diplomacy_Add_I16(int16_t &field, int32_t amount)
{
    field = static_cast<int16_t>(std::clamp<int32_t>(field + amount, INT16_MIN, INT16_MAX));
}

void Diplomacy_Add_I8(int8_t &field, int32_t amount)
{
    field = static_cast<int8_t>(std::clamp<int32_t>(field + amount, INT8_MIN, INT8_MAX));
}

void Diplomacy_Reset_Hostility_Countdown(int16_t player_idx)
{
    // Drawn before the index test, so a call that writes nothing still uses up one random number.
    int16_t countdown = static_cast<int16_t>(15 + RANDOM(10));
    if (Player_Index_Valid(player_idx)) {
        _players[player_idx].Reevaluate_Hostility_Countdown = countdown;
    }
}
