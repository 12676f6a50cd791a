/*
 * Plays a battle's music and sounds by turning records into archive entries, loading those entries
 * and handing them to Play_Sound. A unit type's sound word holds two choices, the movement sound
 * above its low four bits and the melee sound in them. Movement sounds and attack or spell sounds
 * each have a block of their own that the next load overwrites, so the silent sound is played
 * before such a load. Combat_Start_Music has to run first, as it alone loads that silent sound.
 */
#include "combat/screens/Combat_Sounds.h"

#include "Allocate.h"
#include "LBX_Load.h"
#include "SOUND.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "shell/Sound_Entries.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Each block is allocated at its first use and then kept for later battles.
SAMB_ptr m_silent_block = nullptr;
SAMB_ptr m_move_block = nullptr;
SAMB_ptr m_attack_block = nullptr;
uint8_t *m_silent = nullptr;
uint32_t m_silent_size = 0;

bool Sound_Effects_On(void) { return magic_set.words[GS_SOUND_EFFECTS] == 1; }

void Play_Silent(void)
{
    if (m_silent != nullptr) Play_Sound(m_silent, m_silent_size);
}

}  // namespace

int16_t Combat_Music_Entry(int16_t computer_player, int16_t variation)
{
    // Without a wizard's record to read, the neutral music is chosen: variation 1 gives entry 102.
    if (computer_player < 0 || computer_player >= NUM_PLAYERS || computer_player == NEUTRAL_PLAYER_IDX ||
        computer_player >= _num_players)
        return (int16_t)(101 + variation);
    // Wizard 3 with variation 2 gives 70 + 6 + 2 = 78; the remainder keeps a portrait number of 14
    // or more within the same 28 entries.
    return (int16_t)(70 + 2 * (_players[computer_player].wizard_id % 14) + variation);
}

void Combat_Start_Music(void)
{
    if (m_silent_block == nullptr) m_silent_block = Allocate_Space(COMBAT_SOUND_BLOCK_PARAS);
    if (m_silent == nullptr) {
        m_silent = LBX_Reload("SOUNDFX", SILENT_SOUND, m_silent_block);
        // The length is copied at once because lbxload_entry_length changes with the next load.
        m_silent_size = lbxload_entry_length;
    }
    // The silent sound is loaded above this test, since sound effects need it even when the music
    // is off.
    if (magic_set.words[GS_BACKGROUND_MUSIC] != 1 || SND_Music_Segment == nullptr) return;
    const int16_t computer =
        _combat_local_player == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
    uint8_t *music = LBX_Reload("MUSIC", Combat_Music_Entry(computer, (int16_t)Random(2)), SND_Music_Segment);
    if (music != nullptr) Play_Sound(music, lbxload_entry_length);
}

void Combat_Move_Sound_Entry(int16_t unit_type, const char **archive, int16_t *entry)
{
    const uint16_t code =
        unit_type >= 0 && unit_type < NUM_UNIT_TYPES ? (uint16_t)_unit_type_table[unit_type].Sound : 0;
    *archive = "SOUNDFX";
    *entry = SILENT_SOUND;
    // A word of 15 or less has only its melee part, so the movement sound stays silent. Word 53 is
    // 3 * 16 + 5: movement entry 3, melee entry 5.
    if (code <= 15) return;
    if (code / 16 == 13) {
        *archive = "NEWSOUND";
        *entry = 0;
        return;
    }
    *entry = (int16_t)(code / 16);
}

void Combat_Move_Sound_Start(Battle_Unit_Record *bu)
{
    if (!Sound_Effects_On() || bu == nullptr) return;
    Play_Silent();
    // A unit index outside the unit list becomes type -1, which the entry lookup turns into the
    // silent sound.
    const int16_t type = bu->unit_idx >= 0 && bu->unit_idx < _units ? _UNITS[bu->unit_idx].type : (int16_t)-1;
    const char *archive = nullptr;
    int16_t entry = 0;
    Combat_Move_Sound_Entry(type, &archive, &entry);
    if (m_move_block == nullptr) m_move_block = Allocate_Space(COMBAT_SOUND_BLOCK_PARAS);
    uint8_t *sound = LBX_Reload(archive, entry, m_move_block);
    if (sound != nullptr) Play_Sound(sound, lbxload_entry_length);
}

void Combat_Move_Sound_Stop(void)
{
    if (Sound_Effects_On()) Play_Silent();
}

void Combat_Melee_Sound_Entry(int16_t unit_type, const char **archive, int16_t *entry)
{
    const uint16_t code =
        unit_type >= 0 && unit_type < NUM_UNIT_TYPES ? (uint16_t)_unit_type_table[unit_type].Sound : 0;
    const int16_t k = (int16_t)(code & 0x0F);
    *archive = k == 8 ? "SOUNDFX" : "CMBTSND";
    *entry = k == 8 ? SILENT_SOUND : k;
}

int16_t Combat_Ranged_Sound_Entry(int16_t ranged_kind)
{
    switch (ranged_kind) {
    case 10: return 15;
    case 11: return 16;
    case 20: return 17;
    case 21: return 18;
    case 30: return 19;
    case 31: return 20;
    case 32: return 21;
    case 33: return 22;
    case 34: return 23;
    case 35: return 24;
    case 36: return 25;
    case 37:
    case 38: return 26;
    // The -1 makes Combat_Ranged_Sound_Play return before it silences whatever is playing.
    default: return -1;
    }
}

namespace {

// Melee, ranged and spell effect sounds share this one block, so a new one always replaces the
// last. Callers test the sound setting first.
void Play_Attack_Sound(const char *archive, int16_t entry)
{
    Play_Silent();
    if (m_attack_block == nullptr) m_attack_block = Allocate_Space(COMBAT_SOUND_BLOCK_PARAS);
    uint8_t *sound = LBX_Reload(archive, entry, m_attack_block);
    if (sound != nullptr) Play_Sound(sound, lbxload_entry_length);
}

}  // namespace

void Combat_Melee_Sound_Play(const Battle_Unit_Record *bu)
{
    if (!Sound_Effects_On() || bu == nullptr) return;
    const int16_t type = bu->unit_idx >= 0 && bu->unit_idx < _units ? _UNITS[bu->unit_idx].type : (int16_t)-1;
    const char *archive = nullptr;
    int16_t entry = 0;
    Combat_Melee_Sound_Entry(type, &archive, &entry);
    Play_Attack_Sound(archive, entry);
}

void Combat_Ranged_Sound_Play(int16_t ranged_kind)
{
    const int16_t entry = Combat_Ranged_Sound_Entry(ranged_kind);
    if (!Sound_Effects_On() || entry < 0) return;
    Play_Attack_Sound("SOUNDFX", entry);
}

void Combat_Sound_Effect_Play(int16_t entry)
{
    if (!Sound_Effects_On() || entry < 0) return;
    Play_Attack_Sound("SOUNDFX", entry);
}
