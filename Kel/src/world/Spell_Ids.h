// The spells by number, one row each: X(name, number), in number order. A colour realm's spells are
// numbered realm x 40 + rank + 1 (ranks 0-9 common, 10-19 uncommon, 20-29 rare, 30-39 very rare),
// the Arcane spells 201 to 214. A spell that no rule of this program names keeps its realm, band and
// place in the band (Nature_Common_5 is spell 5); give it its own name when a rule needs it.
#pragma once

#include <cstdint>

#include "world/Spell_Data_Record.h"
#include "world/Unit_Record.h"

// clang-format off
#define SPELL_ROWS(X) \
    X(None,                   0) \
    X(Earth_To_Mud,           1) \
    X(Resist_Elements,        2) \
    X(Wall_Of_Stone,          3) \
    X(Giant_Strength,         4) \
    X(Web,                    5) \
    X(Nature_Common_6,        6) \
    X(Stone_Skin,             7) \
    X(Water_Walking,          8) \
    X(Nature_Common_9,        9) \
    X(Earth_Lore,            10) \
    X(Cracks_Call,           11) \
    X(Natures_Eye,           12) \
    X(Nature_Uncommon_3,     13) \
    X(Nature_Uncommon_4,     14) \
    X(Change_Terrain,        15) \
    X(Path_Finding,          16) \
    X(Nature_Uncommon_7,     17) \
    X(Transmute,             18) \
    X(Natures_Cures,         19) \
    X(Nature_Uncommon_10,    20) \
    X(Elemental_Armor,       21) \
    X(Nature_Rare_2,         22) \
    X(Nature_Rare_3,         23) \
    X(Iron_Skin,             24) \
    X(Nature_Rare_5,         25) \
    X(Earthquake,            26) \
    X(Nature_Rare_7,         27) \
    X(Move_Fortress,         28) \
    X(Gaias_Blessing,        29) \
    X(Nature_Rare_10,        30) \
    X(Regenerate,            31) \
    X(Nature_Very_Rare_2,    32) \
    X(Nature_Very_Rare_3,    33) \
    X(Natures_Awareness,     34) \
    X(Call_Lightning,        35) \
    X(Nature_Very_Rare_6,    36) \
    X(Earth_Gate,            37) \
    X(Nature_Very_Rare_8,    38) \
    X(Nature_Very_Rare_9,    39) \
    X(Natures_Wrath,         40) \
    X(Resist_Magic,          41) \
    X(Sorcery_Common_2,      42) \
    X(Floating_Island,       43) \
    X(Guardian_Wind,         44) \
    X(Sorcery_Common_5,      45) \
    X(Confusion,             46) \
    X(Word_Of_Recall,        47) \
    X(Counter_Magic,         48) \
    X(Sorcery_Common_9,      49) \
    X(Sorcery_Common_10,     50) \
    X(Sorcery_Uncommon_1,    51) \
    X(Disenchant_True,       52) \
    X(Vertigo,               53) \
    X(Spell_Lock,            54) \
    X(Enchant_Road,          55) \
    X(Flight,                56) \
    X(Wind_Mastery,          57) \
    X(Spell_Blast,           58) \
    X(Sorcery_Uncommon_9,    59) \
    X(Sorcery_Uncommon_10,   60) \
    X(Disjunction_True,      61) \
    X(Invisibility,          62) \
    X(Wind_Walking,          63) \
    X(Sorcery_Rare_4,        64) \
    X(Sorcery_Rare_5,        65) \
    X(Sorcery_Rare_6,        66) \
    X(Mind_Storm,            67) \
    X(Stasis,                68) \
    X(Magic_Immunity,        69) \
    X(Haste,                 70) \
    X(Sorcery_Very_Rare_1,   71) \
    X(Spell_Ward,            72) \
    X(Creature_Binding,      73) \
    X(Sorcery_Very_Rare_4,   74) \
    X(Great_Unsummoning,     75) \
    X(Spell_Binding,         76) \
    X(Flying_Fortress,       77) \
    X(Sorcery_Very_Rare_8,   78) \
    X(Suppress_Magic,        79) \
    X(Time_Stop,             80) \
    X(Warp_Wood,             81) \
    X(Disrupt,               82) \
    X(Chaos_Common_3,        83) \
    X(Chaos_Common_4,        84) \
    X(Corruption,            85) \
    X(Eldritch_Weapon,       86) \
    X(Wall_Of_Fire,          87) \
    X(Shatter,               88) \
    X(Warp_Creature,         89) \
    X(Chaos_Common_10,       90) \
    X(Chaos_Uncommon_1,      91) \
    X(Chaos_Uncommon_2,      92) \
    X(Chaos_Channels,        93) \
    X(Flame_Blade,           94) \
    X(Chaos_Uncommon_5,      95) \
    X(Fire_Ball,             96) \
    X(Chaos_Uncommon_7,      97) \
    X(Raise_Volcano,         98) \
    X(Immolation,            99) \
    X(Chaos_Uncommon_10,    100) \
    X(Chaos_Rare_1,         101) \
    X(Chaos_Rare_2,         102) \
    X(Chaos_Rare_3,         103) \
    X(Doom_Bolt,            104) \
    X(Magic_Vortex,         105) \
    X(Chaos_Rare_6,         106) \
    X(Chaos_Rare_7,         107) \
    X(Chaos_Rare_8,         108) \
    X(Flame_Strike,         109) \
    X(Chaos_Rift,           110) \
    X(Chaos_Very_Rare_1,    111) \
    X(Disintegrate,         112) \
    X(Meteor_Storm,         113) \
    X(Great_Wasting,        114) \
    X(Call_Chaos,           115) \
    X(Chaos_Surge,          116) \
    X(Chaos_Very_Rare_7,    117) \
    X(Chaos_Very_Rare_8,    118) \
    X(Call_The_Void,        119) \
    X(Armageddon,           120) \
    X(Bless,                121) \
    X(Life_Common_2,        122) \
    X(Endurance,            123) \
    X(Holy_Weapon,          124) \
    X(Healing,              125) \
    X(Holy_Armor,           126) \
    X(Life_Common_7,        127) \
    X(Light,                128) \
    X(Life_Common_9,        129) \
    X(Heroism,              130) \
    X(True_Sight,           131) \
    X(Plane_Shift,          132) \
    X(Resurrection,         133) \
    X(Life_Uncommon_4,      134) \
    X(Planar_Seal,          135) \
    X(Life_Uncommon_6,      136) \
    X(Raise_Dead,           137) \
    X(Planar_Travel,        138) \
    X(Heavenly_Light,       139) \
    X(Life_Uncommon_10,     140) \
    X(Lion_Heart,           141) \
    X(Incarnation,          142) \
    X(Invulnerability,      143) \
    X(Righteousness,        144) \
    X(Prosperity,           145) \
    X(Altar_Of_Battle,      146) \
    X(Life_Rare_7,          147) \
    X(Stream_Of_Life,       148) \
    X(Mass_Healing,         149) \
    X(Holy_Word,            150) \
    X(Life_Very_Rare_1,     151) \
    X(Inspirations,         152) \
    X(Astral_Gate,          153) \
    X(Holy_Arms,            154) \
    X(Consecration,         155) \
    X(Life_Force,           156) \
    X(Tranquility,          157) \
    X(Crusade,              158) \
    X(Life_Very_Rare_9,     159) \
    X(Charm_Of_Life,        160) \
    X(Death_Common_1,       161) \
    X(Weakness,             162) \
    X(Dark_Rituals,         163) \
    X(Cloak_Of_Fear,        164) \
    X(Black_Sleep,          165) \
    X(Death_Common_6,       166) \
    X(Life_Drain,           167) \
    X(Death_Common_8,       168) \
    X(Darkness,             169) \
    X(Mana_Leak,            170) \
    X(Death_Uncommon_1,     171) \
    X(Death_Uncommon_2,     172) \
    X(Lycantrophy,          173) \
    X(Death_Uncommon_4,     174) \
    X(Black_Channels,       175) \
    X(Death_Uncommon_6,     176) \
    X(Death_Uncommon_7,     177) \
    X(Wall_Of_Darkness,     178) \
    X(Berserk,              179) \
    X(Death_Uncommon_10,    180) \
    X(Wraith_Form,          181) \
    X(Wrack,                182) \
    X(Evil_Presence,        183) \
    X(Death_Rare_4,         184) \
    X(Cloud_Of_Shadow,      185) \
    X(Warp_Node,            186) \
    X(Black_Wind,           187) \
    X(Zombie_Mastery,       188) \
    X(Famine,               189) \
    X(Cursed_Lands,         190) \
    X(Death_Very_Rare_1,    191) \
    X(Death_Very_Rare_2,    192) \
    X(Death_Very_Rare_3,    193) \
    X(Death_Spell,          194) \
    X(Animate_Dead,         195) \
    X(Pestilence,           196) \
    X(Eternal_Night,        197) \
    X(Evil_Omens,           198) \
    X(Death_Wish,           199) \
    X(Death_Very_Rare_10,   200) \
    X(Arcane_1,             201) \
    X(Arcane_2,             202) \
    X(Summoning_Circle,     203) \
    X(Arcane_4,             204) \
    X(Recall_Hero,          205) \
    X(Arcane_6,             206) \
    X(Arcane_7,             207) \
    X(Summon_Hero,          208) \
    X(Awareness,            209) \
    X(Arcane_10,            210) \
    X(Arcane_11,            211) \
    X(Summon_Champion,      212) \
    X(Spell_Of_Mastery,     213) \
    X(Spell_Of_Return,      214)
// clang-format on

enum Spell_Id : int16_t {
// Turns a row such as X(Web, 5) into spl_Web = 5. The name is pasted into the enumerator, so two
// rows may not share a name, and renaming a row means renaming each use of its spl_ constant. The
// macro is undefined again straight after use, which keeps it out of the files that include this
// header.
#define SPELL_ENUM_ROW(name, number) spl_##name = number,
    // The numbers are written out rather than counted by the compiler. A misplaced row therefore
    // keeps its own number here, although its place in the name table would change; the order
    // check further down is what keeps the two in step.
    SPELL_ROWS(SPELL_ENUM_ROW)
#undef SPELL_ENUM_ROW
};

// Each row's name without its prefix, indexed by spell number.
inline constexpr const char *SPELL_ID_NAMES[] = {
#define SPELL_NAME_ROW(name, number) #name,
    SPELL_ROWS(SPELL_NAME_ROW)
#undef SPELL_NAME_ROW
};
// The name table has no explicit indices: the first row lands at 0, the next at 1, and so on. The
// empty spell None takes place 0, so spells 1 to 214 make 215 entries, as many as SPELLDAT.LBX has
// records. Adding or dropping a row without changing NUM_SPELLS stops the build. This tests the
// count only, not the order.
static_assert(sizeof(SPELL_ID_NAMES) / sizeof(SPELL_ID_NAMES[0]) == NUM_SPELLS);

// The rows stand in number order with no gap, so a row's place is its spell number.
constexpr bool Spell_Rows_In_Order(void)
{
    // The place the next row should have. It starts at 0 because the None row is part of the list.
    int place = 0;
    bool in_order = true;
// Each row becomes one statement, closed by the semicolon in the macro. With rows 5 and 6
// exchanged, the row at place 5 carries number 6, and in_order turns false. From then on the &&
// stops before the comparison, so place no longer advances and the result stays false, which is
// all the caller needs.
#define SPELL_ORDER_ROW(name, number) in_order = in_order && (number) == place++;
    // The function has no loop: the row list unrolls into one statement per spell, so the check
    // can be worked out while compiling and costs nothing at run time.
    SPELL_ROWS(SPELL_ORDER_ROW)
#undef SPELL_ORDER_ROW
    return in_order;
}
// SPELL_ID_NAMES may be indexed by spell number only while this holds. A gap, a repeated number or
// two exchanged rows all break it, and the build stops instead of showing the wrong name for a
// spell.
static_assert(Spell_Rows_In_Order());

// These are the values Spell_Band returns, in rising order of rarity, so bands can be compared
// with < and >. The underlying int matches its return type.
enum Spell_Band_Index : int {
    sb_Common = 0,
    sb_Uncommon = 1,
    sb_Rare = 2,
    sb_Very_Rare = 3,
};

// Equal to four bands of ten ranks. The realm, rank and band functions all divide by these sizes,
// so a change here would need the whole row list renumbered.
constexpr int SPELLS_PER_REALM = 40;
constexpr int SPELLS_PER_BAND = 10;
// The colour realms are 0 to 4, Nature to Death, in the order of the REALM_ constants. Arcane
// follows as 5 and is not counted here.
constexpr int NUM_COLOUR_REALMS = 5;
// The 1 is added because spell numbers begin at 1: five realms of 40 fill 1 to 200, and the Arcane
// spells start right after them.
constexpr int16_t FIRST_ARCANE_SPELL = NUM_COLOUR_REALMS * SPELLS_PER_REALM + 1;  // 201

// Realm of a spell 1..240 in the realm order of books (5 Arcane), rank within the realm (0..39) and
// band of the rank (0 common, 1 uncommon, 2 rare, 3 very rare).
constexpr int Spell_Realm(int spell) { return (spell - 1) / SPELLS_PER_REALM; }
// One is taken off first so that the last spell of a realm stays in it: spell 40 has rank 39,
// spell 41 rank 0. Fire_Ball, 96, gives 95 % 40 = 15, and its realm is 95 / 40 = 2, Chaos. None
// must be kept out by the caller: 0 gives rank -1, while its realm comes out as 0, the same as
// Nature.
constexpr int Spell_Rank(int spell) { return (spell - 1) % SPELLS_PER_REALM; }
// Ranks 0 to 9 give 0, 10 to 19 give 1, and so on; Fire_Ball with rank 15 is uncommon. The sum
// works for Arcane spells too, so 211, with rank 10, falls in band 1, although the row names of
// that realm carry no band.
constexpr int Spell_Band(int spell) { return Spell_Rank(spell) / SPELLS_PER_BAND; }

// The spell behind each bit of the unit-enchantment words, bit 0 first.
// clang-format off
inline constexpr int16_t UNIT_ENCHANTMENT_SPELLS[NUM_UNIT_ENCHANTMENTS] = {
    spl_Immolation,    spl_Guardian_Wind,  spl_Berserk,       spl_Cloak_Of_Fear,   spl_Black_Channels,  spl_Wraith_Form,
    spl_Regenerate,    spl_Path_Finding,   spl_Water_Walking, spl_Resist_Elements, spl_Elemental_Armor, spl_Stone_Skin,
    spl_Iron_Skin,     spl_Endurance,      spl_Spell_Lock,    spl_Invisibility,    spl_Wind_Walking,    spl_Flight,
    spl_Resist_Magic,  spl_Magic_Immunity, spl_Flame_Blade,   spl_Eldritch_Weapon, spl_True_Sight,      spl_Holy_Weapon,
    spl_Heroism,       spl_Bless,          spl_Lion_Heart,    spl_Giant_Strength,  spl_Planar_Travel,   spl_Holy_Armor,
    spl_Righteousness, spl_Invulnerability};
// clang-format on
