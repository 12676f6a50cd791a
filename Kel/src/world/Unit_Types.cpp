// The built-in unit type table. The DOS game's figures are not part of this program's sources; the
// table is composed from the fixed frame that the rules rely on (heroes 0..34, four generic ships and
// engines, each race's own kinds from its first type on, summoned creatures 154..197, one of them the
// island) with plain values per kind, and creatures of our own by realm and rank.
#include <cstdio>
#include <cstring>

#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"

Unit_Type_Record _unit_type_table[NUM_UNIT_TYPES];
const char *_unit_type_names[NUM_UNIT_TYPES];

static char m_names[NUM_UNIT_TYPES][32];

struct Unit_Kind {
    const char *name;
    int8_t melee, ranged, ranged_type;
    int8_t defense, resist;
    uint8_t moves, hits, figures;
    int16_t cost;
    uint16_t move_flags, abilities;
    uint8_t transport;
    int8_t construction;
};

static const Unit_Kind m_race_kinds[] = {
    {"Spearmen", 1, 0, -1, 2, 4, 2, 1, 8, 10, MV_FOOT, 0, 0, 0},
    {"Swordsmen", 3, 0, -1, 2, 4, 2, 1, 6, 20, MV_FOOT, UA_LARGESHIELD, 0, 0},
    {"Bowmen", 1, 1, 10, 1, 4, 2, 1, 6, 30, MV_FOOT, 0, 0, 0},
    {"Settlers", 0, 0, -1, 1, 5, 2, 10, 1, 60, MV_FOOT, UA_CREATEOUTPOST, 0, 0},
    {"Engineers", 0, 0, -1, 1, 4, 2, 1, 6, 40, MV_FOOT, UA_WALLCRUSHER, 0, 1},
    {"Cavalry", 4, 0, -1, 2, 4, 4, 3, 4, 40, MV_FOOT, 0, 0, 0},
    {"Priests", 3, 4, 31, 4, 7, 2, 1, 4, 75, MV_FOOT, UA_HEALER | UA_PURIFY, 0, 0},
    {"Magicians", 1, 5, 30, 3, 8, 2, 1, 4, 120, MV_FOOT, UA_MELD, 0, 0},
    {"Halberdiers", 4, 0, -1, 3, 4, 2, 1, 6, 40, MV_FOOT, 0, 0, 0},
    {"Pikemen", 5, 0, -1, 2, 5, 2, 1, 8, 80, MV_FOOT, 0, 0, 0},
    {"Shamans", 2, 2, 31, 3, 6, 2, 1, 4, 50, MV_FOOT, UA_HEALER | UA_PURIFY, 0, 0},
};
constexpr int NUM_RACE_KINDS = (int)(sizeof(m_race_kinds) / sizeof(m_race_kinds[0]));

static const Unit_Kind m_generic_kinds[4] = {
    {"Trireme", 6, 0, -1, 4, 4, 4, 10, 1, 60, MV_SAILING, 0, 2, 0},
    {"Galley", 8, 0, -1, 4, 4, 8, 20, 1, 100, MV_SAILING, 0, 3, 0},
    {"Catapult", 0, 10, 11, 4, 4, 2, 10, 1, 100, MV_FOOT, UA_WALLCRUSHER | UA_LONGRANGE, 0, 0},
    {"Warship", 10, 10, 11, 5, 4, 8, 20, 1, 160, MV_SAILING, UA_LONGRANGE, 3, 0},
};

// The first unit type of each race 0..13; the races' ranges end at 154 where summoned creatures begin.
static const int16_t m_race_first_type[15] = {
    ut_Barbarian_Spearmen, ut_Beastmen_Spearmen, ut_Dark_Elf_Spearmen, ut_Draconian_Spearmen, ut_Dwarven_Spearmen,
    ut_Gnoll_Spearmen,     ut_Halfling_Spearmen, ut_High_Elf_Spearmen, ut_High_Men_Spearmen,  ut_Klackon_Spearmen,
    ut_Lizardman_Spearmen, ut_Nomad_Spearmen,    ut_Orc_Spearmen,      ut_Troll_Spearmen,     ut_Nature_Creature_1};

// The summoned creatures 154..197 in type order, each with its realm (its race byte) and its rank,
// which sets its strength and price; the odd ranks fly. Each realm holds creatures enough, ranks
// from 0 up, for every summoning spell of the stand-in's book to call one of its own (Nature 11
// and spell 201's first type, Sorcery 6 and the island, Chaos 10 with the Demon, Life 4, Death 7
// with the Zombie, as weak as the dead it rises from). The island's row gives only its slot: the
// island is a kind of its own. Names stay short enough for the battlefield's unit box (68 pixels
// in the small face).
struct Creature_Row {
    int16_t type;
    const char *name;
    uint8_t realm;
    uint8_t rank;
};

// clang-format off
static constexpr Creature_Row m_creatures[] = {
    {ut_Nature_Creature_1, "Mossling", rt_Nature, 0},
    {ut_Sorcery_Creature_1, "Glimmer", rt_Sorcery, 0},
    {ut_Chaos_Creature_1, "Cinder Imp", rt_Chaos, 0},
    {ut_Life_Creature_1, "Candle Wisp", rt_Life, 0},
    {ut_Death_Creature_1, "Bone Rat", rt_Death, 0},
    {ut_Nature_Creature_2, "Thornwing", rt_Nature, 1},
    {ut_Sorcery_Creature_2, "Mist Moth", rt_Sorcery, 1},
    {ut_Chaos_Creature_2, "Ash Bat", rt_Chaos, 1},
    {ut_Nature_Creature_3, "Seed Kite", rt_Nature, 1},
    {ut_Death_Creature_2, "Grave Crow", rt_Death, 1},
    {ut_Nature_Creature_4, "Bramble Boar", rt_Nature, 2},
    {ut_Floating_Island, nullptr, rt_Sorcery, 0},
    {ut_Chaos_Creature_3, "Slag Crawler", rt_Chaos, 2},
    {ut_Life_Creature_2, "Halo Lion", rt_Life, 2},
    {ut_Death_Creature_3, "Tomb Jackal", rt_Death, 2},
    {ut_Demon, "Demon", rt_Chaos, 3},
    {ut_Sorcery_Creature_3, "Gale Serpent", rt_Sorcery, 3},
    {ut_Chaos_Creature_4, "Ember Hawk", rt_Chaos, 3},
    {ut_Nature_Creature_5, "Hornet Swarm", rt_Nature, 3},
    {ut_Death_Creature_4, "Wailing Shade", rt_Death, 3},
    {ut_Zombie, "Zombie", rt_Death, 0},
    {ut_Sorcery_Creature_4, "Glass Sentry", rt_Sorcery, 4},
    {ut_Chaos_Creature_5, "Lava Brute", rt_Chaos, 4},
    {ut_Nature_Creature_6, "Stone Tusk", rt_Nature, 4},
    {ut_Death_Creature_5, "Barrow Ogre", rt_Death, 4},
    {ut_Nature_Creature_7, "Briar Owl", rt_Nature, 5},
    {ut_Nature_Creature_8, "Vine Wyvern", rt_Nature, 5},
    {ut_Chaos_Creature_6, "Fire Manta", rt_Chaos, 5},
    {ut_Life_Creature_3, "Dawn Heron", rt_Life, 5},
    {ut_Death_Creature_6, "Night Harpy", rt_Death, 5},
    {ut_Nature_Creature_9, "Oak Warden", rt_Nature, 6},
    {ut_Sorcery_Creature_5, "Tide Golem", rt_Sorcery, 6},
    {ut_Chaos_Creature_7, "Rift Horror", rt_Chaos, 6},
    {ut_Nature_Creature_10, "Mire Lurker", rt_Nature, 6},
    {ut_Death_Creature_7, "Bone Tyrant", rt_Death, 6},
    {ut_Nature_Creature_11, "Sky Stag", rt_Nature, 7},
    {ut_Sorcery_Creature_6, "Storm Ray", rt_Sorcery, 7},
    {ut_Chaos_Creature_8, "Inferno Wing", rt_Chaos, 7},
    {ut_Life_Creature_4, "Sun Griffin", rt_Life, 7},
    {ut_Death_Creature_8, "Dread Wing", rt_Death, 7},
    {ut_Nature_Creature_12, "Mountain Hulk", rt_Nature, 8},
    {ut_Sorcery_Creature_7, "Rune Titan", rt_Sorcery, 8},
    {ut_Chaos_Creature_9, "Magma Titan", rt_Chaos, 8},
    {ut_Life_Creature_5, "Vow Keeper", rt_Life, 8},
};
// clang-format on
constexpr int NUM_CREATURE_ROWS = (int)(sizeof(m_creatures) / sizeof(m_creatures[0]));

// A creature id that no rule names carries its realm's word: "Nature_Creature_3" is of rt_Nature.
constexpr bool Id_Names_Realm(const char *id, uint8_t realm)
{
    constexpr const char *words[5] = {"Nature_", "Sorcery_", "Chaos_", "Life_", "Death_"};
    const char *word = words[realm - rt_Nature];
    int at = 0;
    while (word[at] != '\0' && id[at] == word[at]) at++;
    return word[at] == '\0';
}

constexpr bool Creature_Rows_Fit(void)
{
    if (NUM_CREATURE_ROWS != NUM_UNIT_TYPES - ut_Nature_Creature_1) return false;
    for (int row = 0; row < NUM_CREATURE_ROWS; row++) {
        const Creature_Row &creature = m_creatures[row];
        if (creature.type != ut_Nature_Creature_1 + row) return false;
        if (creature.realm < rt_Nature || creature.realm > rt_Death) return false;
        const bool named_by_rules =
            creature.type == ut_Demon || creature.type == ut_Zombie || creature.type == ut_Floating_Island;
        if (!named_by_rules && !Id_Names_Realm(UNIT_TYPE_ID_NAMES[creature.type], creature.realm)) return false;
    }
    return m_creatures[ut_Demon - ut_Nature_Creature_1].realm == rt_Chaos &&
           m_creatures[ut_Zombie - ut_Nature_Creature_1].realm == rt_Death &&
           m_creatures[ut_Floating_Island - ut_Nature_Creature_1].realm == rt_Sorcery;
}
static_assert(Creature_Rows_Fit(), "one creature row per type from 154 on, in type order, of the realm its id names");

// The island the island spell raises: it carries units over the sea and does not fight. A type with
// a transport capacity guards no lair, node or tower, and the battle keeps the island off the field.
static const Unit_Kind m_island_kind = {"Drifting Isle", 0, 0, -1, 4, 8, 2, 10, 1, 120, MV_SAILING, UA_FANTASTIC, 8, 0};

static void Set_Kind(int type, const Unit_Kind &kind, const char *name, uint8_t race)
{
    Unit_Type_Record &record = _unit_type_table[type];
    memset(&record, 0, sizeof(record));
    snprintf(m_names[type], sizeof(m_names[type]), "%s", name);
    _unit_type_names[type] = m_names[type];
    record.name = m_names[type];
    record.Melee = kind.melee;
    record.Ranged = kind.ranged;
    record.Ranged_Type = kind.ranged_type;
    record.Ammo = kind.ranged > 0 ? 4 : 0;
    record.Defense = kind.defense;
    record.Resist = kind.resist;
    record.Move_Halves = kind.moves;
    record.cost = kind.cost;
    record.race = race;
    record.Hits = kind.hits;
    record.Sight = 1;
    record.Transport = kind.transport;
    record.Figures = kind.figures;
    record.Construction = kind.construction;
    record.Move_Flags = kind.move_flags;
    record.Abilities = kind.abilities;
}

void Unit_Type_Table_Reset(void)
{
    char name[32];
    for (int type = 0; type < NUM_HERO_TYPES; type++) {
        Unit_Kind hero = {"",
                          (int8_t)(4 + type % 4),
                          (int8_t)(type % 3 == 0 ? 3 : 0),
                          (int8_t)(type % 3 == 0 ? 20 : -1),
                          4,
                          6,
                          2,
                          (uint8_t)(6 + type % 5),
                          1,
                          (int16_t)(100 + 20 * type),
                          MV_FOOT,
                          0,
                          0,
                          0};
        snprintf(name, sizeof(name), "Hero %d", type);
        Set_Kind(type, hero, name, (uint8_t)(type % 14));
        _unit_type_table[type].hero_portrait = (uint8_t)type;
        _unit_type_table[type].hero_class = (uint8_t)(1 + type % 3);
    }
    for (int k = 0; k < 4; k++) {
        Set_Kind(ut_Trireme + k, m_generic_kinds[k], m_generic_kinds[k].name, 14);
    }
    for (int race = 0; race < 14; race++) {
        for (int type = m_race_first_type[race]; type < m_race_first_type[race + 1]; type++) {
            const Unit_Kind &kind = m_race_kinds[(type - m_race_first_type[race]) % NUM_RACE_KINDS];
            // Race units are named by kind alone: the race is the type's race byte, and rules match kinds by name.
            Set_Kind(type, kind, kind.name, (uint8_t)race);
        }
    }
    for (const Creature_Row &row : m_creatures) {
        const int rank = row.rank;
        Unit_Kind creature = {"",
                              (int8_t)(4 + 2 * rank),
                              0,
                              -1,
                              (int8_t)(3 + rank),
                              (int8_t)(6 + rank),
                              2,
                              (uint8_t)(5 + 3 * rank),
                              1,
                              (int16_t)(50 + 40 * rank),
                              (uint16_t)(rank % 2 ? MV_FLYING : MV_FOOT),
                              UA_FANTASTIC,
                              0,
                              0};
        if (row.type == ut_Floating_Island) {
            Set_Kind(row.type, m_island_kind, m_island_kind.name, row.realm);
        } else {
            Set_Kind(row.type, creature, row.name, row.realm);
        }
    }
}

static struct Unit_Type_Table_Init {
    Unit_Type_Table_Init() { Unit_Type_Table_Reset(); }
} m_unit_type_table_init;

uint8_t *Unit_Type_Figure_Picture(int unit_type)
{
    if (unit_type < 0 || unit_type >= NUM_UNIT_TYPES || _unit_type_table[unit_type].pict_ofs == 0 ||
        g_graphics_cache_seg == nullptr) {
        return nullptr;
    }
    return g_graphics_cache_seg + _unit_type_table[unit_type].pict_ofs;
}
