// One spell of SPELLDAT.LBX entry 0 (215 records of 36 bytes), loaded whole.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int NUM_SPELLS = 215;
constexpr int SPELL_DATA_RECORD_SIZE = 36;

// The spell record's type byte: how the spell takes effect, overland and in battle. Types 10, 12,
// 13, 14, 16, 18 and from 21 on take effect only in battle.
enum Spell_Type : uint8_t {
    st_Summoning = 0,
    st_Unit_Enchantment = 1,
    st_City_Enchantment = 2,  // in battle, a wall
    st_City_Curse = 3,
    st_Attack_Stack = 4,  // in battle, direct damage to one unit
    st_Special = 5,
    st_Wizard = 6,
    st_Global_Enchantment = 9,
    st_Battlefield_Enchantment = 10,
    st_Item_Creation = 11,
    st_Resist_Or_Die = 12,
    st_Curse = 13,
    st_Web = 14,  // Web and the like: combat-effect bits laid on an enemy
    st_Unit_Enchantment_Normal = 15,
    st_Curse_Normal = 16,
    st_Wizard_Variable = 17,
    st_Dispel = 18,
    st_Disenchant_Area = 19,
    st_Disjunction = 20,
    st_Battlefield_Enchantment_Variable = 21,
    st_Damage_Variable = 22,  // drain and damage that grows with the mana spent
    st_Resist_Or_Die_Variable = 23,
};

// Spell types from this one on take a variable amount of mana.
constexpr uint8_t FIRST_VARIABLE_COST_TYPE = st_Wizard_Variable;

// Realms of spells, attacks and spellbooks (the spell record's realm byte); -1 none.
constexpr int16_t REALM_NONE = -1;
constexpr int16_t REALM_NATURE = 0;
constexpr int16_t REALM_SORCERY = 1;
constexpr int16_t REALM_CHAOS = 2;
constexpr int16_t REALM_LIFE = 3;
constexpr int16_t REALM_DEATH = 4;
constexpr int16_t REALM_ARCANE = 5;

#pragma pack(push, 1)
struct Spell_Data_Record {
    char name[19];
    uint8_t AI_Group;
    uint8_t unused_20;
    uint8_t type;                 // decides how the spell takes effect
    uint8_t spell_book_category;  // 0 special .. 5 combat
    uint8_t magic_realm;          // 0 nature .. 4 death, 5 arcane
    uint8_t Eligibility;          // overland, combat, both
    uint8_t unused_25;
    int16_t casting_cost;
    int16_t research_cost;
    int16_t Sound;
    union {
        uint8_t Param_Bytes[4];
        int16_t Param_Words[2];
        uint32_t Param_Mask;
    };
};
#pragma pack(pop)

static_assert(sizeof(Spell_Data_Record) == SPELL_DATA_RECORD_SIZE);
static_assert(offsetof(Spell_Data_Record, type) == 21);
static_assert(offsetof(Spell_Data_Record, magic_realm) == 23);
static_assert(offsetof(Spell_Data_Record, casting_cost) == 26);
static_assert(offsetof(Spell_Data_Record, research_cost) == 28);
static_assert(offsetof(Spell_Data_Record, Param_Bytes) == 32);

extern Spell_Data_Record *spell_data_table;
