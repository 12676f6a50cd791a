/*
 * Holds the player records and guards access to two parts of them. The AI accessors share one
 * path: a pointer and an index become a checked address or null, and the word is then copied in or
 * out, with null reading as 0 and swallowing writes. Spell status has its own check, which shuts
 * out the neutral player because those bytes serve as the AI arrays. The casting skill is computed
 * from the stored points on each call and written nowhere.
 */
#include "world/Player_Record.h"

#include <cstring>

#include "world/ALLOC.h"

Player_Record _players[NUM_PLAYERS];

// The position is the Retort_Index value, so entry 10, "Archmage", belongs to rtr_Archmage. A name
// left out would shift the later ones and leave a null pointer at the end.
const char *const wsa_names[NUM_RETORTS] = {
    "Alchemy",      "Warlord",     "Chaos Mastery", "Nature Mastery", "Sorcery Mastery", "Infernal Power",
    "Divine Power", "Sage Master", "Channeler",     "Dudazan",        "Archmage",        "Mana Focusing",
    "Node Mastery", "Famous",      "Runemaster",    "Conjurer",       "Charismatic",     "Artificer",
};

// These start as null, and until they are set the accessors below read 0 and drop writes. They own
// no memory, as they point into the neutral player's record.
int16_t *_ai_landmass_war_targets[2];
int16_t *_ai_reevaluate_continents_countdown;
uint8_t *Wiz5_Spell_28h;
uint8_t *Wiz5_Spell_3Ch;
uint8_t *Wiz5_Spell_50h;
uint8_t *Wiz5_Spell_64h;
int16_t *_ai_landmass_settler_targets[2];
int16_t *_ai_landmass_settler_targets_wx_array[2];
int16_t *_ai_landmass_settler_targets_wy_array[2];
int16_t *_ai_reevaluate_summoning_circle_countdown;

// The arrays lie inside a packed record: words are copied, never dereferenced in place.
static int16_t *AI_Word(int16_t *array, int index, int length)
{
    // Only the address is formed here. Callers must go through Read_Word or Write_Word, since a
    // word in the packed record may lie at an odd address.
    return (array != nullptr && index >= 0 && index < length) ? array + index : nullptr;
}
static int16_t *AI_Plane_Word(int16_t *const *arrays, int plane, int index, int length)
{
    // The plane is checked before arrays[plane] is read, because the pointer tables have just two
    // entries.
    return (plane < 0 || plane > 1) ? nullptr : AI_Word(arrays[plane], index, length);
}
static int16_t Read_Word(const int16_t *p)
{
    int16_t value = 0;
    if (p != nullptr) std::memcpy(&value, p, sizeof value);
    return value;
}
static void Write_Word(int16_t *p, int16_t value)
{
    if (p != nullptr) std::memcpy(p, &value, sizeof value);
}

int16_t AI_Landmass_War_Target(int plane, int index)
{
    return Read_Word(AI_Plane_Word(_ai_landmass_war_targets, plane, index, AI_WAR_TARGETS_LEN));
}
void AI_Set_Landmass_War_Target(int plane, int index, int16_t value)
{
    Write_Word(AI_Plane_Word(_ai_landmass_war_targets, plane, index, AI_WAR_TARGETS_LEN), value);
}
int16_t AI_Landmass_Settler_Target(int plane, int index)
{
    return Read_Word(AI_Plane_Word(_ai_landmass_settler_targets, plane, index, AI_SETTLER_TARGETS_LEN));
}
void AI_Set_Landmass_Settler_Target(int plane, int index, int16_t value)
{
    Write_Word(AI_Plane_Word(_ai_landmass_settler_targets, plane, index, AI_SETTLER_TARGETS_LEN), value);
}
int16_t AI_Landmass_Settler_Target_WX(int plane, int index)
{
    return Read_Word(AI_Plane_Word(_ai_landmass_settler_targets_wx_array, plane, index, AI_SETTLER_TARGETS_LEN));
}
void AI_Set_Landmass_Settler_Target_WX(int plane, int index, int16_t value)
{
    Write_Word(AI_Plane_Word(_ai_landmass_settler_targets_wx_array, plane, index, AI_SETTLER_TARGETS_LEN), value);
}
int16_t AI_Landmass_Settler_Target_WY(int plane, int index)
{
    // This array is shorter than its WX partner: index 7 is valid there but reads 0 here, so a
    // target's two coordinates are both stored only for indexes 0 to 5.
    return Read_Word(AI_Plane_Word(_ai_landmass_settler_targets_wy_array, plane, index, AI_SETTLER_TARGETS_WY_LEN));
}
void AI_Set_Landmass_Settler_Target_WY(int plane, int index, int16_t value)
{
    Write_Word(AI_Plane_Word(_ai_landmass_settler_targets_wy_array, plane, index, AI_SETTLER_TARGETS_WY_LEN), value);
}

int16_t AI_Reevaluate_Continents_Countdown(int player_idx)
{
    // Countdowns have no plane, so the index goes straight to AI_Word.
    return Read_Word(AI_Word(_ai_reevaluate_continents_countdown, player_idx, AI_CONTINENTS_COUNTDOWN_LEN));
}
void AI_Set_Reevaluate_Continents_Countdown(int player_idx, int16_t value)
{
    Write_Word(AI_Word(_ai_reevaluate_continents_countdown, player_idx, AI_CONTINENTS_COUNTDOWN_LEN), value);
}
int16_t AI_Reevaluate_Summoning_Circle_Countdown(int player_idx)
{
    return Read_Word(AI_Word(_ai_reevaluate_summoning_circle_countdown, player_idx, AI_SUMMONING_COUNTDOWN_LEN));
}
void AI_Set_Reevaluate_Summoning_Circle_Countdown(int player_idx, int16_t value)
{
    Write_Word(AI_Word(_ai_reevaluate_summoning_circle_countdown, player_idx, AI_SUMMONING_COUNTDOWN_LEN), value);
}

static int Wizard_Spell_Index_Valid(int player_idx, int spell_idx)
{
    // The neutral index is refused even when _num_players is 6; otherwise setting a spell status
    // there would overwrite the AI arrays. Spell 1 maps to byte 0 and spell 240 to byte 239.
    return player_idx >= 0 && player_idx < _num_players && player_idx < NEUTRAL_PLAYER_IDX && spell_idx >= 1 &&
           spell_idx <= NUM_SPELLS_STATUS;
}

uint8_t Player_Spell_Status(int player_idx, int spell_idx)
{
    return Wizard_Spell_Index_Valid(player_idx, spell_idx) ? _players[player_idx].spells_list[spell_idx - 1] : 0;
}

void Player_Set_Spell_Status(int player_idx, int spell_idx, uint8_t status)
{
    if (Wizard_Spell_Index_Valid(player_idx, spell_idx)) {
        _players[player_idx].spells_list[spell_idx - 1] = status;
    }
}

// Counts n upward until n * (n + 1) reaches the points. With 30 points it stops at 5, since 5 * 6
// = 30; with 31 it goes on to 6. Zero or negative points give 0 before the Archmage bonus.
int16_t Player_Base_Casting_Skill(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) {
        return 0;
    }
    const int32_t points = _players[player_idx].spell_casting_skill;
    // n * (n + 1) in 64 bits, and no further than the result can show: skill points near
    // INT32_MAX (where the yearly gain saturates, or a damaged saved game) overflowed it in 32 bits,
    // and the loop never ended.
    int64_t n = 0;
    while (n < 32767 && n * (n + 1) < points) {
        n++;
    }
    if (_players[player_idx].retorts[rtr_Archmage]) {
        n += 10;
    }
    // The bonus is added after the loop's bound, so 32767 + 10 would no longer fit the 16-bit
    // result without this cap.
    return (int16_t)(n > 32767 ? 32767 : n);
}
