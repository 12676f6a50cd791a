// What the human is asked to target when casting a spell overland.
#pragma once

#include <cstdint>

enum Spell_Target_Kind : int16_t {
    stk_Friendly_Unit = 0,
    stk_Friendly_Group = 1,
    stk_Enemy_Unit = 2,
    stk_Enemy_Group = 3,
    stk_Map_Square = 4,
    stk_Friendly_City = 5,
    stk_Enemy_City = 6,
    stk_Magic_Node = 7,
};
constexpr int16_t NUM_TARGET_KINDS = 8;
