/*
 * Each selector picks one spell, or 0, for one spell group of a computer wizard. The weighing
 * selectors share two parallel tables indexed by entry: they clear both, give weights to known
 * spells whose conditions hold, lower the weights of suppressed realms, and end in Draw_Spell,
 * which draws an entry by weight and returns its spell. The disenchant and disjunction selectors
 * skip the tables and take the first known spell of a fixed pair. Entry numbers matter beyond
 * being slots, because the suppression steps address spells by entry range.
 */
#include "ai/AI_Spell_Selectors.h"

#include <initializer_list>

#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "ai/AI_Evaluation.h"
#include "ai/AI_Spell_Choice.h"
#include "heroes/Offers.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"

// Weight of each entry in the selector that ran last; 0 means the entry is not weighed. Entry 0 is
// never filled, so it stands for spell 0. Entries reach 43 in the summon selector, and
// AI_SELECTOR_ENTRIES must stay above that, since the writes are not range-checked.
int16_t AI_OVL_SplPriorities[AI_SELECTOR_ENTRIES];

namespace {

constexpr int16_t INCARNATION_UNIT_TYPE = 39;

// The spell each entry stands for in the current selector.
int16_t m_entry_spell[AI_SELECTOR_ENTRIES];

// Gives 0 while the spell table is not loaded or the index lies outside 1..NUM_SPELLS-1, so a
// weight derived from the price becomes 0 too.
int32_t Cost(int16_t spell)
{
    if (spell_data_table == nullptr || spell <= 0 || spell >= NUM_SPELLS) return 0;
    return spell_data_table[spell].casting_cost;
}

// Must run before a selector fills its rows: Set_Entry leaves the weight alone for a row that does
// not count, so a weight from the previous selector would otherwise survive into the draw.
void Clear_Priorities(void)
{
    for (int k = 0; k < AI_SELECTOR_ENTRIES; k++) {
        AI_OVL_SplPriorities[k] = 0;
        m_entry_spell[k] = 0;
    }
}

// The entry stands for the spell whether or not it is weighed; a row counts only for a known spell.
bool Set_Entry(int16_t player_idx, int entry, int16_t spell, int32_t priority, bool condition = true)
{
    // Returns true once the row counts, even with a priority of 0. The summon selector relies on
    // this result to let one hero spell shut out the next.
    m_entry_spell[entry] = spell;
    if (!AI_Knows_Spell(player_idx, spell) || !condition) {
        return false;
    }
    AI_OVL_SplPriorities[entry] = (int16_t)AI_Saturate_Weight(priority);
    return true;
}

// Multiplies before dividing, in int, so 32,767 does not overflow, and rounds down: 5 becomes 3,
// 100 becomes 66, 1 becomes 0.
void Two_Thirds(std::initializer_list<int> entries)
{
    for (int e : entries) AI_OVL_SplPriorities[e] = (int16_t)(AI_OVL_SplPriorities[e] * 2 / 3);
}

// Both ends are included; unused entries inside the range stay 0.
void Two_Thirds_Range(int first, int last)
{
    for (int e = first; e <= last; e++) Two_Thirds({e});
}

// The harsher reduction, used for suppressed Death and Chaos; both ends are included. Weights
// above 49 are halved, 20 to 49 drop to a third, and below 20 they vanish: 50 gives 25, 49 gives
// 16, 20 gives 6, 19 gives 0.
void Cut(int first, int last)
{
    for (int e = first; e <= last; e++) {
        int16_t &p = AI_OVL_SplPriorities[e];
        p = p > 49 ? (int16_t)(p / 2) : (p >= 20 ? (int16_t)(p / 3) : (int16_t)0);
    }
}

// Weights must not be negative here, because the unsigned copy would turn a small negative into a
// very large weight.
int16_t Draw_Spell(void)
{
    uint16_t weights[AI_SELECTOR_ENTRIES];
    for (int k = 0; k < AI_SELECTOR_ENTRIES; k++) weights[k] = (uint16_t)AI_OVL_SplPriorities[k];
    return m_entry_spell[Get_Weighted_Choice(weights, AI_SELECTOR_ENTRIES)];
}

// Scans the unit table from the start and stops at the first match, without looking at where the
// unit is or what state it is in.
bool Owns_Unit_Of_Type(int16_t player_idx, int16_t type)
{
    for (int16_t unit_idx = 0; unit_idx < _units; unit_idx++) {
        if (_UNITS[unit_idx].owner_idx == player_idx && _UNITS[unit_idx].type == type) return true;
    }
    return false;
}

struct Fixed_Row {
    int16_t entry;
    int16_t spell;
    int16_t priority;
};

}  // namespace

int16_t AI_Select_Spell_Group_Summon(int16_t player_idx)
{
    // Pairs of entry and spell. A spell moved to another entry must stay inside its realm's range,
    // or the suppression steps at the end will miss it or hit the wrong one.
    static const int16_t SQUARED_ROWS[][2] = {
        {1, spl_Nature_Common_6},     {2, spl_Nature_Common_9},      {3, spl_Nature_Uncommon_4},
        {4, spl_Nature_Uncommon_10},  {5, spl_Nature_Rare_3},        {6, spl_Nature_Rare_7},
        {7, spl_Nature_Very_Rare_2},  {8, spl_Nature_Very_Rare_6},   {9, spl_Nature_Very_Rare_9},
        {11, spl_Sorcery_Rare_5},     {12, spl_Sorcery_Very_Rare_1}, {13, spl_Sorcery_Very_Rare_8},
        {14, spl_Chaos_Common_4},     {15, spl_Chaos_Uncommon_5},    {16, spl_Chaos_Uncommon_7},
        {17, spl_Chaos_Rare_3},       {18, spl_Chaos_Uncommon_2},    {19, spl_Chaos_Uncommon_10},
        {20, spl_Chaos_Rare_6},       {21, spl_Chaos_Very_Rare_1},   {22, spl_Chaos_Very_Rare_8},
        {23, spl_Life_Uncommon_6},    {24, spl_Life_Rare_7},         {25, spl_Life_Very_Rare_9},
        {27, spl_Death_Common_1},     {28, spl_Death_Common_6},      {29, spl_Death_Uncommon_6},
        {31, spl_Death_Rare_4},       {32, spl_Death_Uncommon_10},   {33, spl_Death_Very_Rare_3},
        {34, spl_Death_Very_Rare_10},
    };
    Clear_Priorities();
    for (const auto &row : SQUARED_ROWS) Set_Entry(player_idx, row[0], row[1], Cost(row[1]) / 10);
    // The whole-number division allows no transport before turn 60. At turn 180 the limit is 3, so
    // a count of 2 passes and 3 does not. Dividing the price by 5 instead of 10 gives about four
    // times the weight after squaring.
    Set_Entry(player_idx, 10, spl_Floating_Island, Cost(spl_Floating_Island) / 5,
              ai_transport_count < 10 && ai_transport_count < _turn / 60);
    // Summons weigh by the square of their price, computed wide and held at the 16-bit limit.
    for (int e = 1; e <= 34; e++) {
        // Entry 11 keeps its plain tenth of the price: a price of 300 weighs 30 here, where a
        // squared row would weigh 900.
        if (e == 11) continue;
        int32_t p = AI_OVL_SplPriorities[e];
        AI_OVL_SplPriorities[e] = (int16_t)AI_Saturate_Weight(p * p);
    }
    const Player_Record &wizard = _players[player_idx];
    // With six heroes or more, Resurrection and the three hero-calling spells get no weight.
    bool hero_room = Player_Hero_Count(player_idx) < 6;
    // Entries from 35 on are set after the squaring loop, so these weights are used as written.
    Set_Entry(player_idx, 35, spl_Resurrection, 100, hero_room && Player_Dead_Hero_Count(player_idx) > 0);
    // AI_NodeOpportunity is only read here; AI_Spell_Group_Weights sets it, so that must have run
    // for this wizard first.
    Set_Entry(player_idx, 36, spl_Life_Common_9, AI_NodeOpportunity == 1 ? 200 : 0);
    // spl_Arcane_1 is weighed only as a stand-by, at half the weight, for a wizard who does not
    // know spl_Life_Common_9.
    if (!AI_Knows_Spell(player_idx, spl_Life_Common_9)) {
        Set_Entry(player_idx, 37, spl_Arcane_1, AI_NodeOpportunity == 1 ? 100 : 0);
    }
    bool artificer = wizard.retorts[rtr_Artificer] != 0;
    Set_Entry(player_idx, 38, spl_Arcane_7, artificer ? 30 : 20);
    Set_Entry(player_idx, 39, spl_Arcane_11, artificer ? 40 : 30);
    // At most one of the three hero-calling spells gets a weight. They are tried in the order
    // Incarnation, Champion, Hero, and the first that counts stops the rest.
    bool hero_spell = Set_Entry(player_idx, 40, spl_Incarnation, 500,
                                hero_room && Owns_Unit_Of_Type(player_idx, INCARNATION_UNIT_TYPE));
    if (!hero_spell) hero_spell = Set_Entry(player_idx, 41, spl_Summon_Champion, 400, hero_room);
    if (!hero_spell) Set_Entry(player_idx, 42, spl_Summon_Hero, 200, hero_room);
    Set_Entry(player_idx, 43, spl_Nature_Uncommon_7, Cost(spl_Nature_Uncommon_7) / 5);

    // Lowering comes after the squaring so that a suppressed spell keeps two thirds of its final
    // weight: 625 becomes 416. Done earlier, the loss would be squared as well, leaving about four
    // ninths.
    if (SPL_IsLifeSupressed()) Two_Thirds({23, 24, 25, 26, 35, 36, 40});
    if (CRP_SPL_IsNatSuppressed()) {
        Two_Thirds_Range(1, 10);
        Two_Thirds({43});
    }
    // Working on squared weights, this drops cheap summons entirely: a price of 40 weighs 16 and
    // falls to 0, while a price of 100 weighs 100 and keeps 50.
    if (SPL_IsDthSuppressed()) Cut(27, 34);
    if (SPL_IsChsSuppressed()) Cut(14, 22);
    return Draw_Spell();
}

// Weights are fixed numbers rather than shares of the price. Rows with priority 0 name their spell
// but add nothing to the draw.
int16_t AI_Select_Spell_Group_Unit_Enchantment(int16_t player_idx)
{
    static const Fixed_Row ROWS[] = {
        {1, spl_Resist_Elements, 5},
        {2, spl_Stone_Skin, 15},
        {3, spl_Elemental_Armor, 5},
        {4, spl_Iron_Skin, 30},
        {5, spl_Regenerate, 10},
        {6, spl_Resist_Magic, 5},
        {7, spl_Sorcery_Uncommon_1, 0},
        {9, spl_Magic_Immunity, 20},
        {10, spl_Flame_Blade, 30},
        {11, spl_Eldritch_Weapon, 15},
        {12, spl_Immolation, 10},
        {13, spl_Holy_Weapon, 10},
        {14, spl_Bless, 5},
        {15, spl_Holy_Armor, 10},
        {16, spl_Heroism, 10},
        {17, spl_True_Sight, 5},
        {18, spl_Invulnerability, 20},
        {19, spl_Lion_Heart, 30},
        {20, spl_Righteousness, 5},
        {21, spl_Cloak_Of_Fear, 10},
        {23, spl_Wraith_Form, 5},
        {24, spl_Water_Walking, 30},
        {25, spl_Path_Finding, 5},
        {26, spl_Nature_Very_Rare_3, 0},
        {27, spl_Flight, 25},
        {28, spl_Wind_Walking, 50},
        {29, spl_Endurance, 10},
        {31, spl_Planar_Travel, 5},
        {32, spl_Natures_Cures, 5},
        {33, spl_Enchant_Road, 10},
        {34, spl_Spell_Lock, 10},
        {35, spl_Invisibility, 40},
        {38, spl_Black_Channels, 25},
        {39, spl_Guardian_Wind, 10},
        {40, spl_Giant_Strength, 10},
    };
    Clear_Priorities();
    for (const Fixed_Row &row : ROWS) Set_Entry(player_idx, row.entry, row.spell, row.priority);
    bool planar_seal = false;
    // A seal held by any of players 0 to 3, the wizard included, takes Plane Shift out of the
    // draw.
    for (int16_t p = 0; p <= 3; p++) planar_seal = planar_seal || AI_Holds_Enchantment(p, ge_Planar_Seal);
    Set_Entry(player_idx, 30, spl_Plane_Shift, 20, !planar_seal);
    // The same slot that the global selector ties to spl_Chaos_Very_Rare_7; while the wizard holds
    // it, Chaos Channels is not weighed.
    Set_Entry(player_idx, 36, spl_Chaos_Channels, 25, !AI_Holds_Enchantment(player_idx, ge_Slot_11));
    Set_Entry(player_idx, 37, spl_Lycantrophy, 25, !AI_Holds_Enchantment(player_idx, ge_Zombie_Mastery));

    if (SPL_IsLifeSupressed()) {
        Two_Thirds_Range(13, 20);
        Two_Thirds({29, 30, 31});
    }
    if (CRP_SPL_IsNatSuppressed()) {
        Two_Thirds_Range(1, 5);
        Two_Thirds({24, 25, 26, 32});
        // Giant Strength is halved, not cut to two thirds: 10 becomes 5.
        AI_OVL_SplPriorities[40] = (int16_t)(AI_OVL_SplPriorities[40] / 2);
    }
    if (SPL_IsDthSuppressed()) {
        // With these small fixed weights, Cloak of Fear and Wraith Form fall to 0, while Black
        // Channels and Lycantrophy go from 25 to 8.
        Cut(21, 23);
        Cut(37, 38);
    }
    if (SPL_IsChsSuppressed()) {
        Cut(10, 12);
        Cut(36, 36);
    }
    return Draw_Spell();
}

// A known spell gets its weight only if a target search succeeds for it now, so each call may run
// a search for every known row.
int16_t AI_Select_Spell_Group_City_Enchantment(int16_t player_idx)
{
    struct City_Row {
        int16_t entry;
        int16_t spell;
        int32_t priority;
    };
    // Built anew on each call because several weights grow with the turn. At turn 100 Wall of
    // Stone weighs 16 and Heavenly Light 4; before turn 25 Heavenly Light weighs 0.
    const City_Row rows[] = {
        {1, spl_Wall_Of_Stone, _turn / 6},
        {2, spl_Transmute, 200},
        {3, spl_Change_Terrain, 50},
        {5, spl_Move_Fortress, _turn / 15},
        {6, spl_Earth_Gate, _turn / 15},
        {7, spl_Gaias_Blessing, 300},
        {8, spl_Flying_Fortress, 100},
        {9, spl_Wall_Of_Fire, _turn / 20},
        {10, spl_Heavenly_Light, _turn / 25},
        {11, spl_Stream_Of_Life, _turn / 10},
        {12, spl_Inspirations, 300},
        {13, spl_Prosperity, 300},
        {14, spl_Astral_Gate, 0},
        {15, spl_Dark_Rituals, 100},
        {16, spl_Cloud_Of_Shadow, _turn / 20},
        {17, spl_Spell_Ward, 100},
        {18, spl_Consecration, 100},
        {19, spl_Wall_Of_Darkness, _turn / 20},
        {20, spl_Altar_Of_Battle, 50},
    };
    Clear_Priorities();
    for (const City_Row &row : rows) {
        m_entry_spell[row.entry] = row.spell;
        // Tested before the searches, so no target is sought for a spell the wizard cannot cast.
        if (!AI_Knows_Spell(player_idx, row.spell)) continue;
        int16_t city = 0;
        int16_t ward = 0;
        int16_t wx = 0, wy = 0, wp = 0;
        int16_t found = 0;
        switch (row.spell) {
        case spl_Transmute: found = AITP_Transmute(player_idx, &wx, &wy, &wp); break;
        case spl_Change_Terrain: found = AITP_Change_Terrain(player_idx, &wx, &wy, &wp); break;
        case spl_Spell_Ward: found = AITP_Spell_Ward(player_idx, &city, &ward); break;
        default: found = AITP_City_Enchantment(5, &city, row.spell, player_idx); break;
        }
        // Only a result of exactly 1 counts. The city, ward or square found is dropped when the
        // row ends; it serves here just to show that a target exists.
        if (found == 1) AI_OVL_SplPriorities[row.entry] = (int16_t)AI_Saturate_Weight(row.priority);
    }
    if (SPL_IsLifeSupressed()) {
        Two_Thirds_Range(10, 14);
        Two_Thirds({18, 20});
    }
    if (CRP_SPL_IsNatSuppressed()) Two_Thirds_Range(1, 7);
    if (SPL_IsDthSuppressed()) {
        // Cloud of Shadow weighs a twentieth of the turn, so under suppression it stays at 0 until
        // turn 400, when 20 becomes 6.
        Cut(15, 16);
        Cut(19, 19);
    }
    if (SPL_IsChsSuppressed()) Cut(9, 9);
    return Draw_Spell();
}

// No draw takes place: the first known spell wins, and 0 means neither is known. The shared tables
// keep what the last weighing selector left.
int16_t AI_Select_Spell_Group_Disenchant(int16_t player_idx)
{
    if (AI_Knows_Spell(player_idx, spl_Disenchant_True)) return spl_Disenchant_True;
    if (AI_Knows_Spell(player_idx, spl_Arcane_4)) return spl_Arcane_4;
    return 0;
}

int16_t AI_Select_Spell_Group_Disjunction(int16_t player_idx)
{
    if (AI_Knows_Spell(player_idx, spl_Disjunction_True)) return spl_Disjunction_True;
    if (AI_Knows_Spell(player_idx, spl_Arcane_10)) return spl_Arcane_10;
    return 0;
}

int16_t AI_Select_Spell_Group_Attack(int16_t player_idx)
{
    struct Attack_Row {
        int16_t entry;
        int16_t spell;
        int16_t divisor;
        bool needs_city;
    };
    // The divisor sets how strongly the price counts: at a price of 300, a divisor of 2 weighs 150
    // and a divisor of 10 weighs 30.
    static const Attack_Row ROWS[] = {
        {1, spl_Nature_Rare_5, 10, false}, {2, spl_Earthquake, 10, true},         {3, spl_Spell_Blast, 2, false},
        {4, spl_Stasis, 5, false},         {6, spl_Corruption, 5, true},          {7, spl_Chaos_Rare_7, 10, false},
        {10, spl_Chaos_Rift, 3, true},     {11, spl_Call_The_Void, 2, true},      {12, spl_Famine, 5, true},
        {13, spl_Warp_Node, 3, true},      {14, spl_Black_Wind, 10, false},       {15, spl_Death_Uncommon_1, 5, false},
        {16, spl_Evil_Presence, 5, true},  {17, spl_Death_Uncommon_7, 10, false}, {18, spl_Pestilence, 2, true},
        {19, spl_Cursed_Lands, 5, true},   {20, spl_Death_Very_Rare_1, 5, false},
    };
    Clear_Priorities();
    // Asked once for all rows; without a known city, the rows marked needs_city and Raise Volcano
    // stay at 0.
    bool known_city = AI_Has_Targetable_City(player_idx) != 0;
    for (const Attack_Row &row : ROWS) {
        Set_Entry(player_idx, row.entry, row.spell, Cost(row.spell) / row.divisor, known_city || !row.needs_city);
    }
    // Time Stop is weighed only with at least 3000 mana in reserve.
    Set_Entry(player_idx, 5, spl_Time_Stop, Cost(spl_Time_Stop) / 10, _players[player_idx].mana_reserve >= 3000);
    Set_Entry(player_idx, 8, spl_Raise_Volcano, Cost(spl_Raise_Volcano) / 10,
              known_city && !AI_Holds_Enchantment(player_idx, ge_Armageddon));
    if (CRP_SPL_IsNatSuppressed()) Two_Thirds({1, 2});
    if (SPL_IsDthSuppressed()) Cut(12, 20);
    if (SPL_IsChsSuppressed()) Cut(7, 11);
    return Draw_Spell();
}

int16_t AI_Select_Spell_Group_Suppression(int16_t player_idx)
{
    Clear_Priorities();
    Set_Entry(player_idx, 1, spl_Natures_Wrath, Cost(spl_Natures_Wrath) / 10);
    Set_Entry(player_idx, 2, spl_Life_Force, Cost(spl_Life_Force) / 10);
    Set_Entry(player_idx, 3, spl_Tranquility, Cost(spl_Tranquility) / 10);
    Set_Entry(player_idx, 4, spl_Evil_Omens, Cost(spl_Evil_Omens) / 10);
    if (SPL_IsLifeSupressed()) Two_Thirds({2, 3});
    if (CRP_SPL_IsNatSuppressed()) Two_Thirds({1});
    // Evil Omens needs a price of at least 200 to survive this: 200 weighs 20 and keeps 6, while
    // 199 weighs 19 and drops to 0.
    if (SPL_IsDthSuppressed()) Cut(4, 4);
    return Draw_Spell();
}

// Enchantments weigh a tenth of their price, and a row tied to a slot counts only while the wizard
// does not already hold that slot.
int16_t AI_Select_Spell_Group_Global(int16_t player_idx)
{
    static const int16_t ROWS[][3] = {
        // entry, spell, slot that must not be held (-1 none)
        {1, spl_Nature_Very_Rare_8, ge_Unit_Recovery},
        {2, spl_Wind_Mastery, ge_Wind_Mastery},
        {3, spl_Sorcery_Uncommon_9, ge_Slot_3},
        {4, spl_Great_Unsummoning, -1},
        {5, spl_Suppress_Magic, ge_Suppress_Magic},
        {6, spl_Spell_Binding, -1},
        {7, spl_Great_Wasting, ge_Great_Wasting},
        {8, spl_Chaos_Surge, ge_Chaos_Surge},
        {9, spl_Chaos_Very_Rare_7, ge_Slot_11},
        {10, spl_Meteor_Storm, ge_Meteor_Storm},
        {11, spl_Armageddon, ge_Armageddon},
        {12, spl_Life_Common_7, ge_Fame_Bonus},
        {14, spl_Holy_Arms, ge_Holy_Arms},
        {15, spl_Charm_Of_Life, ge_Charm_of_Life},
        {16, spl_Crusade, ge_Crusade},
        {17, spl_Eternal_Night, ge_Eternal_Night},
        {18, spl_Death_Wish, -1},
        {19, spl_Zombie_Mastery, ge_Zombie_Mastery},
        {20, spl_Awareness, ge_Awareness},
    };
    Clear_Priorities();
    for (const auto &row : ROWS) {
        // The test for a negative slot must come first: it keeps -1 from being used as an index
        // into Globals, which AI_Holds_Enchantment does not check.
        Set_Entry(player_idx, row[0], row[1], Cost(row[1]) / 10,
                  row[2] < 0 || !AI_Holds_Enchantment(player_idx, row[2]));
    }
    // Planar Seal weighs half of what other rows would at the same price, and only for a wizard
    // ahead of the human in cities on plane 1.
    Set_Entry(player_idx, 13, spl_Planar_Seal, Cost(spl_Planar_Seal) / 20,
              !AI_Holds_Enchantment(player_idx, ge_Planar_Seal) && AI_Has_More_Dudaze_Cities(player_idx) == 1);
    if (SPL_IsLifeSupressed()) Two_Thirds_Range(12, 16);
    if (CRP_SPL_IsNatSuppressed()) Two_Thirds({1});
    if (SPL_IsDthSuppressed()) Cut(17, 19);
    if (SPL_IsChsSuppressed()) Cut(7, 11);
    return Draw_Spell();
}
