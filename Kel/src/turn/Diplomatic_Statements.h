// What a wizard says in an audience: numbered statements whose texts live in DIPLOMSG, one
// variant drawn, names and numbers filled in, and the mood (portrait and music) they set.
#pragma once

#include <cstdint>

#include "player/Relations.h"

// The statement being shown in the audience (also the proposal an answer menu answers).
extern int16_t m_IDK_diplomatic_order;

// DIPLOMSG entry 0: one 6-byte record per statement {i16 music, i16 mood group, i16 variants}.
constexpr int DIPLOMSG_NUM_STATEMENTS = 74;
constexpr int DIPLOMSG_STATEMENT_RECORD_SIZE = 6;
// DIPLOMSG entry 1: 200-byte texts, variant v of statement s at record s x 15 + v.
constexpr int DIPLOMSG_MAX_VARIANTS = 15;
constexpr int DIPLOMSG_TEXT_SIZE = 200;
constexpr int DIPLOMSG_NUM_TEXTS = DIPLOMSG_NUM_STATEMENTS * DIPLOMSG_MAX_VARIANTS;
// Text bytes 0x80 + c with c in 0..20 are substitution codes.
constexpr uint8_t DIPLOMSG_CODE_FIRST = 0x80;
constexpr int DIPLOMSG_NUM_CODES = 21;
constexpr int DIPL_NUM_MOOD_GROUPS = 8;
// The composed statement, always NUL-terminated within this size.
constexpr int DIPL_MESSAGE_SIZE = 220;

// The spell and wizard that an answer or proposal names (codes 17 and 18).
extern int16_t Spell_Index;
extern int16_t Target_Player;

// Composes statement as wizard w says it to the human. The first call after a reset draws the
// variant and fills in the codes; later calls keep the same words. An unknown statement or
// wizard says nothing and draws nothing.
void Get_Diplomacy_Statement(int16_t statement, int16_t w);
// The next statement draws its variant afresh.
void Diplomacy_Statement_Reset(void);
// The statement being shown.
const char *Diplomacy_Message(void);
// The mood group (0..7) of the last composed statement.
int16_t Diplomacy_Statement_Mood_Group(void);
// The audience's portrait moves a talking group on to a silent one once the words are said.
void Diplomacy_Set_Statement_Mood_Group(int16_t group);
// The wizard named by code 19 and the gold named by code 20.
void Diplomacy_Set_Break_Treaty_Player(int16_t player_idx);
int16_t Diplomacy_Break_Treaty_Player(void);
void Diplomacy_Set_Threat_Gold(int16_t gold);
// When gold is not 0, adds the spell's name and " spell" (spell not 0) or the gold and " gold".
void Diplomacy_Add_Incentive_To_Message(int16_t spell, int16_t gold);
