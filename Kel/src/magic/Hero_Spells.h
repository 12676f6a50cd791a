// The hero spells: a hero, a champion, Incarnation and Resurrection.
#pragma once

#include <cstdint>

#include "heroes/Hero_Service.h"

// The hero spells; each returns 1 when a hero joined (or was offered to the human), else 0.
// kind 1 an ordinary hero, 2 a champion.
int16_t Cast_Summon_Hero(int16_t caster_idx, int16_t kind);
int16_t Cast_Incarnation(int16_t caster_idx);
int16_t Cast_Resurrection(int16_t caster_idx);
