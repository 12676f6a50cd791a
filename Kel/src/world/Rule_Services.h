// What a rules subsystem asks of a subsystem above it. The rules stand in layers (world/, player/,
// then heroes/, cities/, combat/, ai/, info/, magic/, turn/; CONTRIBUTING.md), and a lower layer
// never calls up directly: where a step of its own must hand over to a higher one, it calls through
// this table, which the rules above install whole (Rules_Install_Services, turn/Rules_Services.h).
// Until then, as in a program built from a lower layer alone: a change of hands never ends a wizard,
// no lair battle is fought or won, a lair teaches no spell and gives no book, a computer wizard
// casts nothing.
#pragma once

#include <cstdint>

struct Rule_Services {
    // cities/: a wizard lost the fortress city or the last city to the victor (-1: no city
    // changes hands); banishment, elimination and the end of the game.
    void (*wizard_conquest)(int16_t loser_idx, int16_t victor_idx, int16_t city_idx);
    // heroes/: the battle against a lair's guards, 1 when the player won it.
    int16_t (*lair_battle)(int16_t lair_idx, int16_t player_idx);
    // heroes/: a lair's spell of the rarity (0 none), a spell book of the realm, the spell learned
    // (animate 1 shows the human the learning) and the human's research checked after it.
    int16_t (*lair_spell_reward)(int16_t player_idx, int16_t rarity);
    void (*add_spell_rank)(int16_t player_idx, int16_t realm);
    void (*learn_spell)(int16_t player_idx, int16_t spell_idx, int16_t animate);
    void (*research_check)(int16_t fade);
    // ai/: the computer wizard's finished spell takes effect, and the chosen spell starts.
    void (*cast_overland)(int16_t player_idx);
    int16_t (*start_overland_cast)(int16_t player_idx, int16_t spell_idx);
};
extern Rule_Services rule_services;
void Rules_Set_Services(const Rule_Services &services);

inline void Rules_Wizard_Conquest(int16_t loser_idx, int16_t victor_idx, int16_t city_idx)
{
    if (rule_services.wizard_conquest) rule_services.wizard_conquest(loser_idx, victor_idx, city_idx);
}
inline int16_t Rules_Lair_Battle(int16_t lair_idx, int16_t player_idx)
{
    return rule_services.lair_battle ? rule_services.lair_battle(lair_idx, player_idx) : (int16_t)0;
}
inline int16_t Rules_Lair_Spell_Reward(int16_t player_idx, int16_t rarity)
{
    return rule_services.lair_spell_reward ? rule_services.lair_spell_reward(player_idx, rarity) : (int16_t)0;
}
inline void Rules_Add_Spell_Rank(int16_t player_idx, int16_t realm)
{
    if (rule_services.add_spell_rank) rule_services.add_spell_rank(player_idx, realm);
}
inline void Rules_Learn_Spell(int16_t player_idx, int16_t spell_idx, int16_t animate)
{
    if (rule_services.learn_spell) rule_services.learn_spell(player_idx, spell_idx, animate);
}
inline void Rules_Research_Check(int16_t fade)
{
    if (rule_services.research_check) rule_services.research_check(fade);
}
inline void Rules_Cast_Overland(int16_t player_idx)
{
    if (rule_services.cast_overland) rule_services.cast_overland(player_idx);
}
inline int16_t Rules_Start_Overland_Cast(int16_t player_idx, int16_t spell_idx)
{
    return rule_services.start_overland_cast ? rule_services.start_overland_cast(player_idx, spell_idx) : (int16_t)0;
}
