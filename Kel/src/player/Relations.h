// How one wizard's regard for another changes: every cause goes through Change_Relations; the
// turn steps let relations drift and the patience counters recover.
#pragma once

#include <cstdint>

// Order strength of an order set directly (amount -10,000), which no later change replaces.
constexpr int16_t DIPL_ORDER_DIRECT = 10000;

// Changes how wizard b regards wizard a by amount. reason is the statement b will make to the
// human when a is the human; city and param go with that order. Only wizards below _num_players
// that have met take part, never b = 0 (the human's regard is not kept) and never at Final War.
void Change_Relations(int16_t amount, int16_t a, int16_t b, int16_t reason, int16_t city, int16_t param);

// Turn steps: growth under treaties, fear of the human's army, the human's expansion, drift
// toward the default relation, then every pair mirrored.
void Diplomacy_Growth(void);
// Every patience counter below 100 grows by 10.
void End_Of_Turn_Diplomacy_Adjustments(void);
// Negative and low patience recovers by chance; the turn's orders and offers are cleared.
void Modifier_Diplomacy_Adjustments(void);
// Every truce toward another wizard shortens by a turn and stops at 0.
void Decrease_Peace_Duration(void);

// Every treaty patience held toward another wizard is kept within -200..120.
void Clamp_Treaty_Patience(void);
// a's treaty, exchange and peace patience toward b each drop by 10.
void Lower_Patience(int16_t a, int16_t b);

// The wizard on the diplomacy screen, the one the human speaks with (0 until one is set).
int16_t Diplomacy_Wizard_On_Screen(void);
void Diplomacy_Set_Wizard_On_Screen(int16_t player_idx);
// The smallest of the human's treaty, exchange and peace patience toward the wizard on screen;
// 0 when that is not a wizard of the records.
int16_t Lowest_Patience(void);

// Statement numbers; each is also the order a computer wizard holds for the human and the reason
// of a change of relations.
enum Diplomacy_Order : int16_t {
    do_None = 0,
    do_Tribute_Thanks = 1,
    do_Treaty_Broken = 5,
    do_Army_Fear = 7,
    do_Unit_Attacked = 8,
    do_City_Attacked = 9,
    do_Spell_Of_Mastery = 10,
    do_Overland_Spell = 12,
    do_City_Spell = 13,
    do_Expansion = 14,
    do_Greeting_First = 15,  // 15 + personality
    do_Break_Treaty = 30,
    do_War_Hostile = 39,
    do_War_Surprise = 40,
    do_War_Declared = 41,
    do_Greeting_Fair = 42,
    do_Greeting_Poor = 43,
    do_Refuse_Talk = 44,
    do_Propose_Pact = 45,
    do_Propose_Alliance = 46,
    do_Request_About_Wizard = 47,
    do_Offer_Exchange = 48,
    do_Offer_Peace = 49,
    do_Answer_Pact = 51,
    do_Answer_Alliance = 52,
    do_Answer_Peace = 53,
    do_Answer_Break_Alliance = 55,
    do_Answer_War = 56,
    do_Refusal = 57,
    do_Refusal_Broken_Treaty = 58,
    do_Threat_Unmoved = 67,
    do_Threat_Pays_Gold = 69,
    do_Threat_Gives_Spell = 70,
    do_Refuse_Listen = 71,
    do_Nothing_To_Exchange = 72,
    do_Border_Warning = 73,
};
