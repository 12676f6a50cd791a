// What the world rules ask of the rules above them: the lairs, the cities and outposts, the battles
// and the computer players' answers. Those rules install them at start-up (Rules_Install_Services),
// so a program of the rules alone, without a screen, fights its battles. Until then: no lair or city
// is found on a square, no site passes the survey, no outpost is founded, no battle or lair is
// fought, no winner is recorded, every computer wizard refuses mercenaries and nothing above hears
// of a removed city.
#pragma once

#include <cstdint>

struct World_Rule_Services {
    int16_t (*square_has_lair)(int16_t wx, int16_t wy, int16_t wp);
    int16_t (*player_city_at_square)(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx);
    int16_t (*map_square_survey)(int16_t wx, int16_t wy, int16_t wp);
    int16_t (*create_outpost)(int16_t wx, int16_t wy, int16_t wp, int16_t race, int16_t owner_idx, int16_t unit_idx);

    // A computer wizard's answer to a mercenary offer of that cost: 1 takes it, 0 refuses.
    int16_t (*accept_mercenaries)(int16_t player_idx, int16_t cost);
    // What the layers above keep by city index (turn messages, the shown city): told of each
    // removal, after the table has closed up and before the count falls.
    void (*city_removed)(int16_t city_idx);

    int16_t (*combat)(int16_t attacker_idx, int16_t defender, int16_t count, int16_t *units);
    int16_t (*lair_combat)(int16_t lair_idx, int16_t player_idx);
    // Stores the winner reported after an overland battle.
    void (*record_winner)(void);
};

extern World_Rule_Services world_rule_services;

void World_Set_Rule_Services(const World_Rule_Services &services);

// Survey answer when the cities' survey is not installed: not a free site.
constexpr int16_t WORLD_SURVEY_UNKNOWN = 1;
// Lair battle answer when no battle is installed: not fought.
constexpr int16_t WORLD_LAIR_NOT_FOUGHT = 99;

inline int16_t World_Square_Has_Lair(int16_t wx, int16_t wy, int16_t wp)
{
    return world_rule_services.square_has_lair ? world_rule_services.square_has_lair(wx, wy, wp) : (int16_t)-1;
}
inline int16_t World_Player_City_At_Square(int16_t wx, int16_t wy, int16_t wp, int16_t player_idx)
{
    return world_rule_services.player_city_at_square ? world_rule_services.player_city_at_square(wx, wy, wp, player_idx)
                                                     : (int16_t)-1;
}
inline int16_t World_Map_Square_Survey(int16_t wx, int16_t wy, int16_t wp)
{
    return world_rule_services.map_square_survey ? world_rule_services.map_square_survey(wx, wy, wp)
                                                 : WORLD_SURVEY_UNKNOWN;
}
inline int16_t World_Create_Outpost(int16_t wx, int16_t wy, int16_t wp, int16_t race, int16_t owner_idx,
                                    int16_t unit_idx)
{
    return world_rule_services.create_outpost
               ? world_rule_services.create_outpost(wx, wy, wp, race, owner_idx, unit_idx)
               : (int16_t)0;
}
inline int16_t World_Accept_Mercenaries(int16_t player_idx, int16_t cost)
{
    return world_rule_services.accept_mercenaries ? world_rule_services.accept_mercenaries(player_idx, cost)
                                                  : (int16_t)0;
}
inline void World_City_Removed(int16_t city_idx)
{
    if (world_rule_services.city_removed) world_rule_services.city_removed(city_idx);
}
inline int16_t World_Combat(int16_t attacker_idx, int16_t defender, int16_t count, int16_t *units)
{
    return world_rule_services.combat ? world_rule_services.combat(attacker_idx, defender, count, units) : (int16_t)0;
}
inline int16_t World_Lair_Combat(int16_t lair_idx, int16_t player_idx)
{
    return world_rule_services.lair_combat ? world_rule_services.lair_combat(lair_idx, player_idx)
                                           : WORLD_LAIR_NOT_FOUGHT;
}
inline void World_Record_Winner(void)
{
    if (world_rule_services.record_winner) world_rule_services.record_winner();
}
