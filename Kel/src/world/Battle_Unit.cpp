/*
 * Builds a unit's battle record from its type, level, hero skills, items, enchantments and global
 * spells. Load_Battle_Unit copies the type's bytes, clears the per-load fields and calls
 * Battle_Unit_Regular_Stats, which starts again from the type's values and adds each source in a
 * fixed order; figures and damage are worked out afterwards from the finished hits. The order
 * matters because several bonuses apply only to an attack already above zero, and item
 * enchantments must be gathered before they take effect. Results go into the caller's record,
 * while units, players, heroes and items are read from the global tables.
 */
#include "world/Battle_Unit.h"

#include <cstring>

#include "world/ALLOC.h"
#include "world/Battle_Unit_Effects.h"
#include "world/Record_Indices.h"
#include "world/Wizard_Economy.h"

namespace {

// Also sizes the hero gain and level hits tables. Raising it without new rows would compile and
// leave the added levels with zero gains.
constexpr int TOP_LEVEL = 8;
constexpr int HEROISM_LEVEL = 3;
constexpr int NORMAL_TOP_LEVEL = 5;
constexpr uint8_t CASTER_40_MANA = 40;
constexpr uint8_t CASTER_20_MANA = 20;
// Counted in half moves, like Move_Halves, so 6 is three whole moves.
constexpr int FLIGHT_MOVES = 6;

// Decided by the hero slot, whereas Hero_Record_Of goes by the unit type; code that needs the
// hero's record must still check it for null.
bool Is_Hero(const Unit_Record &unit) { return unit.Hero_Slot >= 0 && unit.Hero_Slot < NUM_HERO_SLOTS; }

const Unit_Type_Record &Type_Of(const Unit_Record &unit)
{
    // An unknown type falls back to type 0, so the reference can be used without a check.
    return _unit_type_table[unit.type < NUM_UNIT_TYPES ? unit.type : 0];
}

// The hero's record, or null: a unit without an owner reads no player's records.
const Hero_Record *Hero_Record_Of(const Unit_Record &unit)
{
    // Hero records are indexed by unit type within the owner's table, so the hero types must be
    // the lowest type numbers.
    if (!Player_Index_Valid(unit.owner_idx) || unit.type >= NUM_HERO_TYPES || _HEROES2[unit.owner_idx] == nullptr) {
        return nullptr;
    }
    return &_HEROES2[unit.owner_idx][unit.type];
}

int Clamp_Level(int level) { return level < 0 ? 0 : level > TOP_LEVEL ? TOP_LEVEL : level; }

// The stored level, lifted to 3 under Heroism.
int Level_With_Heroism(int level, uint32_t enchantments)
{
    // Clamping first keeps the result within 0 to 8, fit to index the level tables. Heroism lifts
    // level 1 to 3 but leaves level 4 alone.
    level = Clamp_Level(level);
    if (level < HEROISM_LEVEL && (enchantments & UE_HEROISM)) {
        level = HEROISM_LEVEL;
    }
    return level;
}

bool Kind_In(uint8_t kind, int lo, int hi) { return kind >= lo && kind <= hi; }
bool Missile_Or_Thrown(uint8_t kind) { return Kind_In(kind, rk_Missile_First, rk_Bow_Last) || kind == rk_Thrown; }

// What reaching a level adds; an attack step is resistance +1 and +1 to melee and ranged where above 0.
struct Level_Gain {
    uint8_t to_hit;
    uint8_t resist;
    uint8_t defense;
    uint8_t attack_step;
};
// Rows add up, one for each level reached, and row 0 is not applied. A normal unit at level 3 has
// to hit +1, resistance +3, defense +1 and +2 to each attack it has.
constexpr Level_Gain m_normal_level_gains[NORMAL_TOP_LEVEL + 1] = {
    {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 0}, {1, 0, 0, 1},
};
// A hero at level 8 sums to to hit +3, defense +4, resistance +8 and +8 to each attack it has.
constexpr Level_Gain m_hero_level_gains[TOP_LEVEL + 1] = {
    {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1},
    {1, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1},
};

// Hits per figure added by the level itself.
constexpr int8_t m_level_hits[TOP_LEVEL + 1] = {0, 0, 0, 1, 1, 2, 3, 4, 5};

// A skill in its normal form adds L + 1, in its super form (3L + 3) / 2.
int Skill_Gain(uint32_t abilities, uint32_t normal, uint32_t super_form, int level)
{
    // The super form wins when both bits are set. At level 4 the normal form gives 5 and the super
    // form 15 / 2, rounded down to 7.
    if (abilities & super_form) {
        return (3 * level + 3) / 2;
    }
    if (abilities & normal) {
        return level + 1;
    }
    return 0;
}

// Hits per figure: type, Black Channels, Lion Heart, hero skills and level, Charm of Life. The shown
// hits bonus, when given, gains what Black Channels and Lion Heart add.
int Hit_Points(const Unit_Record &unit, int owner_idx, int level, uint32_t enchantments, int8_t *shown_hits)
{
    int hits = Type_Of(unit).Hits;
    if (enchantments & UE_BLACKCHANNELS) {
        hits += 1;
        if (shown_hits != nullptr) Battle_Unit_Add(*shown_hits, 1);
    }
    if (enchantments & UE_LIONHEART) {
        hits += 3;
        if (shown_hits != nullptr) Battle_Unit_Add(*shown_hits, 3);
    }
    // Heroes gain one hit more at levels 1, 2 and 4, on top of the level table. At level 4 without
    // Constitution that is 3 + 1 = 4 extra hits per figure.
    if (Is_Hero(unit)) {
        if (level > 0) hits += 1;
        const Hero_Record *hero = Hero_Record_Of(unit);
        if (hero != nullptr) {
            hits += Skill_Gain(hero->abilities, hab_Constitution, hab_Constitution_Super, level);
        }
        if (level > 3) hits += 1;
        if (level > 1) hits += 1;
    }
    // The level is used as an index unchecked, so callers must pass one already clamped to 0 to 8.
    hits += m_level_hits[level];
    // Applied last, so the quarter is taken of all the hits above: 10 become 12, and 3 become 4
    // through the minimum of 1. The owner is a parameter because the battle record's owner may
    // differ from the world unit's.
    if (Player_Index_Valid(owner_idx) && _players[owner_idx].Globals[ge_Charm_of_Life]) {
        int quarter = hits / 4;
        hits += quarter < 1 ? 1 : quarter;
    }
    return hits;
}

}  // namespace

// The item is reached through the owner's hero slot. An empty place, a unit that is no hero or an
// item number outside the table all give -1, so a result of 0 or more can index _ITEMS directly.
int16_t Battle_Unit_Hero_Item(int16_t unit_idx, int place)
{
    if (!Unit_Slot_Valid(unit_idx) || place < 0 || place >= NUM_ITEM_PLACES) {
        return -1;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    if (!Is_Hero(unit) || !Player_Index_Valid(unit.owner_idx) || _ITEMS == nullptr) {
        return -1;
    }
    int16_t item_idx = _players[unit.owner_idx].Heroes[unit.Hero_Slot].Items[place];
    return (item_idx >= 0 && item_idx < NUM_ITEMS) ? item_idx : (int16_t)-1;
}

void Load_Battle_Unit(int16_t unit_idx, Battle_Unit_Record *bu)
{
    // A bad index still leaves a defined record: all zero, with owner -1 so that it belongs to no
    // player.
    if (!Unit_Slot_Valid(unit_idx)) {
        memset(bu, 0, sizeof(*bu));
        bu->unit_idx = unit_idx;
        bu->owner_idx = -1;
        return;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    // One block copy starting at Melee, so the battle record must begin with the same fields in
    // the same layout as the type record has from there on.
    memcpy(bu, &Type_Of(unit).Melee, BATTLE_UNIT_TYPE_BYTES);
    // Combat's own bookkeeping bytes are left as they are: combat loads a unit again in battle.
    bu->Curses = 0;
    bu->To_Hit = 0;
    bu->Melee_To_Hit_Bonus = bu->Ranged_To_Hit_Bonus = bu->To_Defend_Bonus = 0;
    bu->Weapon_Quality = wq_None;
    bu->Item_Melee_Attack_Flags = bu->Item_Ranged_Attack_Flags = 0;
    bu->Item_Enchantments = 0;
    bu->Extra_Hits = 0;
    bu->reserved_57 = 0;
    bu->Shown_Melee_Bonus = bu->Shown_Ranged_Bonus = bu->Shown_Defense_Bonus = 0;
    bu->Shown_Resist_Bonus = bu->Shown_Hits_Bonus = 0;
    bu->Shown_Melee_Penalty = bu->Shown_Ranged_Penalty = 0;
    bu->Shown_Defense_Penalty = bu->Shown_Resist_Penalty = 0;
    bu->Status = 0;
    bu->Drain_Damage = bu->Destroy_Damage = 0;
    bu->Combat_Enchantments = 0;
    bu->reserved_68 = 0;
    bu->Caster_Mana = 0;
    bu->Item_Charges = 0;
    bu->Kept_Spec_Att_Attr = 0;
    bu->Figure_Set = -1;
    bu->AI_Target = 0xFF;
    bu->unit_idx = unit_idx;
    bu->owner_idx = unit.owner_idx;

    // Stored before the stats are computed, because hero skills may then set it to 0. It is held
    // in a byte, hence the clamp.
    int16_t upkeep = Unit_Gold_Upkeep(unit_idx);
    bu->Upkeep = (uint8_t)(upkeep < 0 ? 0 : upkeep > 255 ? 255 : upkeep);

    // A poisonous unit's value is kept aside in Kept_Spec_Att_Attr and cleared from Spec_Att_Attr,
    // except with a doom gaze, where both fields hold it.
    if (bu->Attack_Flags & UAF_POISON) {
        bu->Kept_Spec_Att_Attr = bu->Spec_Att_Attr;
        if (bu->Ranged_Type != rk_Doom_Gaze) {
            bu->Spec_Att_Attr = 0;
        }
    }

    // Needs unit_idx and the cleared fields from above, and supplies the Caster_Mana and Hits used
    // below.
    Battle_Unit_Regular_Stats(bu);
    bu->Mana_Left = bu->Caster_Mana;

    // A type without hits counts one per figure here, so damage never divides by zero.
    int hits = bu->Hits > 0 ? bu->Hits : 1;
    bu->Damage = (uint8_t)unit.Damage;
    // Damage is the total for the whole unit. With 6 figures of 3 hits and damage 7, the front
    // figure has taken 1, two figures are lost and 4 remain.
    bu->Front_Figure_Damage = (uint8_t)(bu->Damage % hits);
    int alive = bu->Max_Figures - bu->Damage / hits;
    bu->Cur_Figures = (uint8_t)(alive < 0 ? 0 : alive);
    memset((uint8_t *)bu + BATTLE_UNIT_COMBAT_WORDS_OFFSET, 0, BATTLE_UNIT_COMBAT_WORDS_BYTES);

    // Charges come from the first item place alone. The low byte is read as signed, so 128 to 255
    // turn negative and, like 0, leave Item_Charges at 0.
    int16_t item_idx = Battle_Unit_Hero_Item(unit_idx, 0);
    if (item_idx >= 0) {
        int8_t charges = (int8_t)(_ITEMS[item_idx].charges & 0xFF);
        if (charges >= 1) {
            bu->Item_Charges = charges;
        }
    }
}

// May be run again on a loaded record: the fields reset below start over from the type. Abilities,
// Combat_Enchantments and Weapon_Quality are not reset, so what they hold on entry carries over.
void Battle_Unit_Regular_Stats(Battle_Unit_Record *bu)
{
    int16_t unit_idx = bu->unit_idx;
    if (!Unit_Slot_Valid(unit_idx)) {
        return;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    const Unit_Type_Record &type = Type_Of(unit);
    uint8_t mutations = unit.mutations;

    bu->To_Hit = type.To_Hit;
    bu->Defense = type.Defense;
    bu->Resist = type.Resist;
    bu->Melee = type.Melee;
    bu->Ranged = type.Ranged;
    bu->Melee_To_Hit_Bonus = 0;
    bu->Ranged_To_Hit_Bonus = 0;
    bu->To_Defend_Bonus = 0;
    bu->Shown_Melee_Bonus = bu->Shown_Ranged_Bonus = bu->Shown_Defense_Bonus = 0;
    bu->Shown_Resist_Bonus = bu->Shown_Hits_Bonus = 0;
    bu->Shown_Melee_Penalty = bu->Shown_Ranged_Penalty = 0;
    bu->Shown_Defense_Penalty = bu->Shown_Resist_Penalty = 0;

    // With both caster flags the later test wins and gives 20. For a hero with a record,
    // Battle_Unit_Hero_Skill_Stats replaces the value either way.
    if (bu->Attribs_1 & UI_CASTER_40) {
        bu->Caster_Mana = CASTER_40_MANA;
    }
    if (bu->Attribs_1 & UI_CASTER_20) {
        bu->Caster_Mana = CASTER_20_MANA;
    }

    // Levels come before items because a level step raises only an attack already above zero; an
    // attack that an item supplies must not earn level gains.
    Battle_Unit_Level_Stats(unit_idx, bu);

    if (bu->Attribs_1 & UI_LUCKY) {
        Battle_Unit_Add(bu->To_Hit, 1);
        Battle_Unit_Add(bu->To_Defend_Bonus, 1);
        Battle_Unit_Add(bu->Resist, 1);
        Battle_Unit_Add(bu->Shown_Resist_Bonus, 1);
    }

    if (Is_Hero(unit)) {
        if (bu->Weapon_Quality == wq_None) {
            bu->Weapon_Quality = wq_Magic;
        }
        // Skills go before items: item spell skill is added only when Caster_Mana is not zero, and
        // the skills settle that value.
        Battle_Unit_Hero_Skill_Stats(unit_idx, bu);
        Battle_Unit_Item_Stats(unit_idx, bu);
    }

    // Read after the item pass, which fills Item_Enchantments for heroes.
    uint32_t enchantments = bu->Item_Enchantments | unit.enchantments;

    int quality = mutations & UM_WEAPON_MASK;
    if (quality > 0) {
        // Quality 1 brings just the to hit bonus; quality 2 also adds 1 to attacks and defense,
        // and quality 3 adds 2. A missing attack stays missing, and Weapon_Quality is stored one
        // higher than the mutation value.
        int gain = quality - 1;
        if (bu->Melee > 0) {
            Battle_Unit_Add(bu->Melee, gain);
            Battle_Unit_Add(bu->Shown_Melee_Bonus, gain);
            Battle_Unit_Add(bu->Melee_To_Hit_Bonus, 1);
        }
        if (Missile_Or_Thrown(bu->Ranged_Type)) {
            Battle_Unit_Add(bu->Ranged, gain);
            Battle_Unit_Add(bu->Shown_Ranged_Bonus, gain);
            Battle_Unit_Add(bu->Ranged_To_Hit_Bonus, 1);
        }
        Battle_Unit_Add(bu->Defense, gain);
        Battle_Unit_Add(bu->Shown_Defense_Bonus, gain);
        bu->Weapon_Quality = (uint8_t)(quality + 1);
    }

    if (bu->race == rt_Chaos) {
        bool chaos_surge = false;
        // One player with the spell is enough. It strengthens chaos units of every owner, and a
        // second casting adds nothing.
        for (int p = 0; p < _num_players && p < NUM_PLAYERS; p++) {
            chaos_surge = chaos_surge || _players[p].Globals[ge_Chaos_Surge] != 0;
        }
        if (chaos_surge) {
            if (bu->Ranged > 0) {
                Battle_Unit_Add(bu->Ranged, 2);
                Battle_Unit_Add(bu->Shown_Ranged_Bonus, 2);
            }
            if (bu->Melee > 0) {
                Battle_Unit_Add(bu->Melee, 2);
                Battle_Unit_Add(bu->Shown_Melee_Bonus, 2);
            }
        }
    }

    // The global spell passes over fantastic and undead units, but a Holy Weapon enchantment of
    // their own still works. Having both gives the bonus once.
    bool holy_arms = Player_Index_Valid(unit.owner_idx) && (int8_t)_players[unit.owner_idx].Globals[ge_Holy_Arms] > 0 &&
                     !(bu->Abilities & UA_FANTASTIC) && !(mutations & UM_UNDEAD);
    if (holy_arms || (enchantments & UE_HOLYWEAPON)) {
        // Recorded as a Holy Weapon even when it comes from the global spell, so readers of
        // Combat_Enchantments see the same bit in both cases.
        bu->Combat_Enchantments |= UE_HOLYWEAPON;
        Battle_Unit_Add(bu->Melee_To_Hit_Bonus, 1);
        if (Missile_Or_Thrown(bu->Ranged_Type)) {
            Battle_Unit_Add(bu->Ranged_To_Hit_Bonus, 1);
        }
        if (bu->Weapon_Quality == wq_None) {
            bu->Weapon_Quality = wq_Magic;
        }
    }

    if (bu->Weapon_Quality == wq_None && ((bu->Abilities & UA_FANTASTIC) || bu->race >= rt_Any)) {
        bu->Weapon_Quality = wq_Magic;
    }
    if (bu->Abilities & UA_NONCORPOREAL) {
        bu->Move_Flags |= MV_SWIMMING;
    }

    // Receives the unit's and the items' enchantments as one mask, so one granted by both is a
    // single bit, and works on stats that already include levels, items and weapons.
    Apply_Enchantment_And_Mutation_Effects(bu, enchantments, mutations);

    int moves = Unit_Moves2(unit_idx);
    // Flight sets 6 half moves for a unit with fewer than 3 and does not change faster ones: 2
    // becomes 6, while 4 stays 4.
    if (moves < 3 && (enchantments & UE_FLIGHT)) {
        moves = FLIGHT_MOVES;
    }
    bu->Move_Halves = (uint8_t)(moves < 0 ? 0 : moves > 255 ? 255 : moves);
    int16_t hits = Unit_Hit_Points(unit_idx);
    bu->Hits = (uint8_t)(hits < 0 ? 0 : hits > 255 ? 255 : hits);
}

void Battle_Unit_Level_Stats(int16_t unit_idx, Battle_Unit_Record *bu)
{
    if (!Unit_Slot_Valid(unit_idx)) {
        return;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    // Heroism counts from the world record or from Combat_Enchantments, so casting it in battle
    // lifts the level too.
    int level = Level_With_Heroism(unit.Level, unit.enchantments | bu->Combat_Enchantments);
    bool hero = Is_Hero(unit);
    int top = hero ? TOP_LEVEL : NORMAL_TOP_LEVEL;
    for (int reached = 1; reached <= level && reached <= top; reached++) {
        const Level_Gain &gain = hero ? m_hero_level_gains[reached] : m_normal_level_gains[reached];
        Battle_Unit_Add(bu->To_Hit, gain.to_hit);
        Battle_Unit_Add(bu->Resist, gain.resist);
        Battle_Unit_Add(bu->Defense, gain.defense);
        if (gain.attack_step) {
            // A step adds its resistance even to a unit without attacks, on top of the row's own
            // resistance gain.
            Battle_Unit_Add(bu->Resist, 1);
            if (bu->Melee > 0) Battle_Unit_Add(bu->Melee, 1);
            if (bu->Ranged > 0) Battle_Unit_Add(bu->Ranged, 1);
        }
    }
}

void Battle_Unit_Hero_Skill_Stats(int16_t unit_idx, Battle_Unit_Record *bu)
{
    if (!Unit_Slot_Valid(unit_idx)) {
        return;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    const Hero_Record *hero = Hero_Record_Of(unit);
    if (hero == nullptr) {
        return;
    }
    uint32_t abilities = hero->abilities;
    // Skills use the stored level, without the Heroism lift applied in Battle_Unit_Level_Stats.
    int level = Clamp_Level(unit.Level);

    // Hero_Record_Of has already checked the owner, so _players can be indexed here. This
    // overrides the gold upkeep set while loading.
    if ((abilities & hab_Noble) || _players[unit.owner_idx].retorts[rtr_Famous]) {
        bu->Upkeep = 0;
    }
    Battle_Unit_Add(bu->Defense, Skill_Gain(abilities, hab_Agility, hab_Agility_Super, level));
    // At level 4 the super form gives 15 / 4 = 3 and the normal form 5 / 2 = 2.
    if (abilities & hab_Blademaster_Super) {
        Battle_Unit_Add(bu->To_Hit, (3 * level + 3) / 4);
    } else if (abilities & hab_Blademaster) {
        Battle_Unit_Add(bu->To_Hit, (level + 1) / 2);
    }
    Battle_Unit_Add(bu->Melee, Skill_Gain(abilities, hab_Might, hab_Might_Super, level));
    if (Kind_In(bu->Ranged_Type, rk_Magic_First, rk_Magic_Last)) {
        Battle_Unit_Add(bu->Ranged, Skill_Gain(abilities, hab_Arcane_Power, hab_Arcane_Power_Super, level));
    }
    if (hero->Casting_Skill >= 1) {
        // Multiplied before halving to lose as little as possible: casting skill 2 at level 3
        // gives 3 * 4 * 5 / 2 = 30. The cap keeps the result within its byte.
        int mana = (hero->Casting_Skill + 1) * (level + 1) * 5 / 2;
        bu->Caster_Mana = (uint8_t)(mana > 255 ? 255 : mana);
    } else {
        bu->Caster_Mana = 0;
    }
    if (abilities & hab_Lucky) {
        Battle_Unit_Add(bu->To_Hit, 1);
        Battle_Unit_Add(bu->To_Defend_Bonus, 1);
        Battle_Unit_Add(bu->Resist, 1);
        Battle_Unit_Add(bu->Shown_Resist_Bonus, 1);
    }
}

// Gathers the three item masks from nothing, so powers of an item no longer carried drop out. For
// a unit that is no hero every place gives -1, and the result is 0.
uint32_t Battle_Unit_Item_Stats(int16_t unit_idx, Battle_Unit_Record *bu)
{
    bu->Item_Enchantments = 0;
    bu->Item_Melee_Attack_Flags = 0;
    bu->Item_Ranged_Attack_Flags = 0;
    for (int place = 0; place < NUM_ITEM_PLACES; place++) {
        int16_t item_idx = Battle_Unit_Hero_Item(unit_idx, place);
        if (item_idx < 0) {
            continue;
        }
        const Item_Record &item = _ITEMS[item_idx];
        Item_Powers_To_Unit_Enchantments(item_idx, bu);
        if (item.type == it_Shield) {
            bu->Abilities |= UA_LARGESHIELD;
        }
        // Item spell skill helps a unit that can already cast and does not make a caster of
        // another.
        if (bu->Caster_Mana != 0) {
            Battle_Unit_Add(bu->Caster_Mana, item.spell_skill);
        }
        Battle_Unit_Add(bu->Defense, item.defense);
        Battle_Unit_Add(bu->Shown_Defense_Bonus, item.defense);
        Battle_Unit_Add(bu->Resist, item.resistance);
        Battle_Unit_Add(bu->Shown_Resist_Bonus, item.resistance);
        Battle_Unit_Add(bu->Move_Halves, item.moves2);

        // Relies on the melee weapons being numbered up to it_Axe. Miscellaneous items count here
        // and on the ranged side as well. A weapon with attack 2, Flaming and Giant Strength adds
        // 2 + 3 + 1 = 6 to melee.
        if (item.type <= it_Axe || item.type == it_Misc) {
            Battle_Unit_Add(bu->Melee, item.attack);
            Battle_Unit_Add(bu->Shown_Melee_Bonus, item.attack);
            Battle_Unit_Add(bu->Melee_To_Hit_Bonus, item.tohit);
            if (item.Powers & ip_Flaming) {
                Battle_Unit_Add(bu->Melee, 3);
                Battle_Unit_Add(bu->Shown_Melee_Bonus, 3);
            }
            if (item.Powers & ip_Giant_Strength) {
                Battle_Unit_Add(bu->Melee, 1);
                Battle_Unit_Add(bu->Shown_Melee_Bonus, 1);
            }
            uint16_t flags = bu->Item_Melee_Attack_Flags;
            Item_Powers_To_Attack_Attributes(&flags, item_idx);
            bu->Item_Melee_Attack_Flags = flags;
        }

        uint8_t kind = bu->Ranged_Type;
        // An axe carried by a thrower helps both melee and the thrown attack; bows, staffs and
        // wands need a ranged attack of their own kind.
        bool axe_thrown = item.type == it_Axe && kind == rk_Thrown;
        bool ranged_side =
            (item.type == it_Bow && Kind_In(kind, rk_Bow_First, rk_Bow_Last)) ||
            ((item.type == it_Staff || item.type == it_Wand) && Kind_In(kind, rk_Magic_First, rk_Magic_Last)) ||
            axe_thrown || item.type == it_Misc;
        if (ranged_side) {
            Battle_Unit_Add(bu->Ranged, item.attack);
            Battle_Unit_Add(bu->Shown_Ranged_Bonus, item.attack);
            Battle_Unit_Add(bu->Ranged_To_Hit_Bonus, item.tohit);
            if (item.Powers & ip_Flaming) {
                Battle_Unit_Add(bu->Ranged, 3);
                Battle_Unit_Add(bu->Shown_Ranged_Bonus, 3);
            }
            // Giant Strength reaches the ranged side through a thrown axe alone, so a
            // miscellaneous item gives it to melee only.
            if ((item.Powers & ip_Giant_Strength) && axe_thrown) {
                Battle_Unit_Add(bu->Ranged, 1);
                Battle_Unit_Add(bu->Shown_Ranged_Bonus, 1);
            }
            uint16_t flags = bu->Item_Ranged_Attack_Flags;
            Item_Powers_To_Attack_Attributes(&flags, item_idx);
            bu->Item_Ranged_Attack_Flags = flags;
        }
    }
    return bu->Item_Enchantments;
}

void Item_Powers_To_Unit_Enchantments(int16_t item_idx, Battle_Unit_Record *bu)
{
    // Powers that are unit enchantments of the same bit, and Holy Avenger, which blesses.
    constexpr uint32_t SAME_BIT_POWERS = ip_Guardian_Wind | ip_Cloak_of_Fear | ip_Wraithform | ip_Regeneration |
                                         ip_Pathfinding | ip_Water_Walking | ip_Resist_Elements | ip_Elemental_Armor |
                                         ip_Endurance | ip_Invisibility | ip_Flight | ip_Resist_Magic |
                                         ip_Magic_Immunity | ip_True_Sight | ip_Bless | ip_Lion_Heart |
                                         ip_Planar_Travel | ip_Righteousness | ip_Invulnerability;
    if (item_idx < 0 || item_idx >= NUM_ITEMS || _ITEMS == nullptr) {
        return;
    }
    uint32_t powers = _ITEMS[item_idx].Powers;
    // The power bits are used unchanged as enchantment bits, so a power may join the list only if
    // both constants have the same value.
    bu->Item_Enchantments |= powers & SAME_BIT_POWERS;
    if (powers & ip_Holy_Avenger) {
        bu->Item_Enchantments |= UE_BLESS;
    }
}

// Flags are added and none cleared, so a caller can collect several items in one mask. A bad item
// index leaves the mask unchanged.
void Item_Powers_To_Attack_Attributes(uint16_t *flags, int16_t item_idx)
{
    // The game pairs each power with its attack flag this way.
    static constexpr struct {
        uint32_t power;
        uint16_t flag;
    } m_power_flags[] = {
        {ip_Vampiric, UAF_LIFE_STEAL},      {ip_Lightning, UAF_ARMOR_PIERCING}, {ip_Destruction, UAF_DESTRUCTION},
        {ip_Doom, UAF_AUTOMATIC_DAMAGE},    {ip_Death, UAF_DEATH_TOUCH},        {ip_Power_Drain, UAF_POWER_DRAIN},
        {ip_Holy_Avenger, UAF_DISPEL_EVIL}, {ip_Phantasmal, UAF_ILLUSION},      {ip_Stoning, UAF_STONING_TOUCH},
    };
    if (item_idx < 0 || item_idx >= NUM_ITEMS || _ITEMS == nullptr) {
        return;
    }
    uint32_t powers = _ITEMS[item_idx].Powers;
    for (const auto &pair : m_power_flags) {
        if (powers & pair.power) {
            *flags |= pair.flag;
        }
    }
}

// Counts the enchantments stored on the world unit; those from items or cast in battle enter
// through Battle_Unit_Hit_Points.
int16_t Unit_Hit_Points(int16_t unit_idx)
{
    if (!Unit_Slot_Valid(unit_idx)) {
        return 0;
    }
    const Unit_Record &unit = _UNITS[unit_idx];
    int level = Level_With_Heroism(unit.Level, unit.enchantments);
    int hits = Hit_Points(unit, unit.owner_idx, level, unit.enchantments, nullptr);
    return (int16_t)(hits > 32767 ? 32767 : hits);
}

// Each call adds to Shown_Hits_Bonus, so that field must be reset beforehand, as
// Battle_Unit_Regular_Stats does.
int16_t Battle_Unit_Hit_Points(Battle_Unit_Record *bu)
{
    if (!Unit_Slot_Valid(bu->unit_idx)) {
        return 0;
    }
    const Unit_Record &unit = _UNITS[bu->unit_idx];
    uint32_t enchantments = unit.enchantments | bu->Combat_Enchantments | bu->Item_Enchantments;
    int level = Level_With_Heroism(unit.Level, enchantments);
    if (Player_Index_Valid(bu->owner_idx) && _players[bu->owner_idx].Globals[ge_Crusade] &&
        !(Type_Of(unit).Abilities & UA_FANTASTIC)) {
        // Crusade is added after Heroism: level 1 is lifted to 3 and then to 4, while level 8
        // stays 8.
        level = Clamp_Level(level + 1);
    }
    int hits = Hit_Points(unit, bu->owner_idx, level, enchantments, &bu->Shown_Hits_Bonus);
    // Added after Charm of Life, so extra hits do not raise its quarter.
    hits += bu->Extra_Hits;
    Battle_Unit_Add(bu->Shown_Hits_Bonus, bu->Extra_Hits);
    return (int16_t)(hits > 32767 ? 32767 : hits < -32768 ? -32768 : hits);
}
