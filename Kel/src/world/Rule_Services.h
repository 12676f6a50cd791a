// What a rules layer asks of the rules above it. The rules stand in layers (world/, player/, then
// heroes/, cities/, combat/, ai/, info/, magic/, turn/; CONTRIBUTING.md), and a lower layer never
// calls up directly: where a step of its own hands over to a higher one, it calls through this
// table, which the rules above install whole (Rules_Install_Services, turn/Rules_Services.h), so a
// program built from the rules alone, without a screen, fights its battles. Until then, as in a
// program built from a lower layer alone: no city is found on a square, no site passes the survey,
// no outpost is founded, no battle or lair is fought, no winner is recorded, every computer wizard
// refuses mercenaries, nothing above hears of a removed city, a change of hands never ends a
// wizard, a lair teaches no spell and gives no book, a battle's caster has an empty book, and a computer
// wizard casts nothing.
#pragma once

#include <cstdint>

struct Rule_Services {
    // world/: the cities and outposts on the map.
    int16_t (*player_city_at_square)(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx);
    int16_t (*map_square_survey)(int16_t wx, int16_t wy, int16_t wp);
    int16_t (*create_outpost)(int16_t wx, int16_t wy, int16_t wp, int16_t race, int16_t owner_idx, int16_t unit_idx);
    // world/: a computer wizard's answer to a mercenary offer of that cost: 1 takes it, 0 refuses.
    int16_t (*accept_mercenaries)(int16_t player_idx, int16_t cost);
    // world/: what the layers above keep by city index (turn messages, the shown city): told of
    // each removal, after the table has closed up and before the count falls.
    void (*city_removed)(int16_t city_idx);
    // world/: a stack's battle and its entry into a lair, and the winner reported after an overland
    // battle stored.
    int16_t (*combat)(int16_t attacker_idx, int16_t defender, int16_t count, int16_t *units);
    int16_t (*lair_combat)(int16_t lair_idx, int16_t player_idx);
    void (*record_winner)(void);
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
    // combat/: the caster's combat spellbook built (magic/Spellbook_Pages.h); 0 when it holds no
    // spell the caster can afford.
    int16_t (*combat_spellbook)(int16_t caster);
    // ai/: the computer wizard's finished spell takes effect, and the chosen spell starts.
    void (*cast_overland)(int16_t player_idx);
    int16_t (*start_overland_cast)(int16_t player_idx, int16_t spell_idx);
};
extern Rule_Services rule_services;
void Rules_Set_Services(const Rule_Services &services);

// Survey answer when the cities' survey is not installed: not a free site.
constexpr int16_t WORLD_SURVEY_UNKNOWN = 1;
// Lair battle answer when no battle is installed: not fought.
constexpr int16_t WORLD_LAIR_NOT_FOUGHT = 99;

inline int16_t Rules_Player_City_At_Square(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx)
{
    return rule_services.player_city_at_square ? rule_services.player_city_at_square(wx, wy, wp, player_idx)
                                               : (int16_t)-1;
}
inline int16_t Rules_Map_Square_Survey(int16_t wx, int16_t wy, int16_t wp)
{
    return rule_services.map_square_survey ? rule_services.map_square_survey(wx, wy, wp) : WORLD_SURVEY_UNKNOWN;
}
inline int16_t Rules_Create_Outpost(int16_t wx, int16_t wy, int16_t wp, int16_t race, int16_t owner_idx,
                                    int16_t unit_idx)
{
    return rule_services.create_outpost ? rule_services.create_outpost(wx, wy, wp, race, owner_idx, unit_idx)
                                        : (int16_t)0;
}
inline int16_t Rules_Accept_Mercenaries(int16_t player_idx, int16_t cost)
{
    return rule_services.accept_mercenaries ? rule_services.accept_mercenaries(player_idx, cost) : (int16_t)0;
}
inline void Rules_City_Removed(int16_t city_idx)
{
    if (rule_services.city_removed) rule_services.city_removed(city_idx);
}
inline int16_t Rules_Combat(int16_t attacker_idx, int16_t defender, int16_t count, int16_t *units)
{
    return rule_services.combat ? rule_services.combat(attacker_idx, defender, count, units) : (int16_t)0;
}
inline int16_t Rules_Lair_Combat(int16_t lair_idx, int16_t player_idx)
{
    return rule_services.lair_combat ? rule_services.lair_combat(lair_idx, player_idx) : WORLD_LAIR_NOT_FOUGHT;
}
inline void Rules_Record_Winner(void)
{
    if (rule_services.record_winner) rule_services.record_winner();
}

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
inline int16_t Rules_Combat_Spellbook(int16_t caster)
{
    return rule_services.combat_spellbook ? rule_services.combat_spellbook(caster) : (int16_t)0;
}
inline void Rules_Cast_Overland(int16_t player_idx)
{
    if (rule_services.cast_overland) rule_services.cast_overland(player_idx);
}
inline int16_t Rules_Start_Overland_Cast(int16_t player_idx, int16_t spell_idx)
{
    return rule_services.start_overland_cast ? rule_services.start_overland_cast(player_idx, spell_idx) : (int16_t)0;
}
