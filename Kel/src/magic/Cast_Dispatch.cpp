// A fully paid overland spell takes effect: rivals' enchantments may make it fizzle, then the spell's
// type decides its target and effect, and the wizard's casting fields are cleared whatever happened.
#include <cstdio>
#include <cstring>

#include "Memory_Util.h"
#include "STU_Log.h"
#include "ai/AI_City_Square_Targets.h"
#include "ai/AI_Data.h"
#include "ai/AI_Unit_Wizard_Targets.h"
#include "heroes/Item_Making.h"
#include "magic/City_Node_Spells.h"
#include "magic/Damage_Spells.h"
#include "magic/Enchantment_Effects.h"
#include "magic/Fortress_Spells.h"
#include "magic/Global_Enchantment_Screen.h"
#include "magic/Hero_Spells.h"
#include "magic/Magic_Services.h"
#include "magic/Overland_Casting.h"
#include "magic/Overland_Dispel.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/Spell_Counters.h"
#include "magic/Spell_Of_Mastery.h"
#include "magic/Spell_Rewards.h"
#include "magic/Spell_Target_Kind.h"
#include "magic/Target_Wizard.h"
#include "magic/Terrain_Spells.h"
#include "magic/Unit_Spells.h"
#include "magic/Wizard_Spells.h"
#include "player/Magic_Power.h"
#include "player/Relations.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Army_Services.h"
#include "world/City_Record.h"
#include "world/Dispel_Rules.h"
#include "world/Game_Settings.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Saturate.h"
#include "world/Scouting.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Unit_Levels.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

// Set by Cast_Spell_Overland once a spell has got past the fizzle rolls and before its effect
// runs; a fizzled spell leaves the earlier value in place.
int16_t g_active_spell_idx = 0;

namespace {

// Numbered messages of the casting.
enum Cast_Message : int16_t {
    msg_Too_Many_Units = 21,
    msg_Stone_Skin_Over_Iron_Skin = 22,
    msg_Resist_Elements_Over_Elemental_Armor = 23,
    msg_Resist_Magic_Over_Wraith_Form = 24,
    msg_Summoning_Circle_There = 25,
    msg_Curse_On_Death_Wizard = 26,
    msg_No_Wizard_Target = 27,
    msg_Nothing_To_Disenchant = 28,
    msg_Unit_Has_Power = 87,
};

constexpr int CAST_NAME_ROOM = 20;
constexpr int16_t CITY_INDEX_LIMIT = 100;
// 125000 is 250 x 500, so Fizzle_Chance comes to 250 x 500 / (difficulty + 500).
constexpr int32_t FIZZLE_CHANCE_DIVIDEND = 125000;
constexpr int16_t FIZZLE_DIFFICULTY_BASE = 500;
constexpr int16_t SCOUTED_CITY_RADIUS = 5;
// Stands where Magic_Summon_Scene otherwise gets a unit type, since a made item has none.
constexpr int16_t ITEM_SUMMON_SUBJECT = -1;
constexpr int16_t ITEM_SUMMON_BAND = 3;

// The spell being cast overland and its caster, handed to every step of the cast.
struct Overland_Cast {
    int16_t spell;
    int16_t caster;
    char name[CAST_NAME_ROOM + 1];

    // Indexes the table without a check. Cast_Spell_Overland builds the struct only after testing
    // the spell's range and the table pointer, and any other builder must do the same.
    const Spell_Data_Record &Record(void) const { return spell_data_table[spell]; }
    bool Human(void) const { return caster == HUMAN_PLAYER_IDX; }
};

// A game setting that by itself shows nothing: the scenes of rivals' spells also ask for
// Human_Watches_Rivals or for a scouted square, depending on the kind of spell.
bool Enemy_Spells_Shown(void) { return magic_set.words[GS_ENEMY_SPELLS] != 0; }
bool Human_Watches_Rivals(void) { return _players[HUMAN_PLAYER_IDX].Globals[ge_Spell_Watch] != 0; }

void Warn_With_Name(const Overland_Cast &cast, const char *before, const char *after)
{
    char text[160];
    snprintf(text, sizeof text, "%s%s%s", before, cast.name, after);
    Magic_Warn(text);
}

// ---- fizzles ----

// The caster's spell faces each rival holder of the slot in turn; 1 when one made it fizzle.
int16_t Fizzle_By_Slot(const Overland_Cast &cast, int16_t slot, const char *cause)
{
    const Player_Record &caster = _players[cast.caster];
    // Each holder gets a roll of his own and the first success ends the loop, so two rivals with
    // the same enchantment give the spell two chances to fail. The caster's own enchantment never
    // works against him.
    for (int16_t holder = 0; holder < Wizard_Count(); holder++) {
        if (holder == cast.caster || _players[holder].Globals[slot] == 0) continue;
        // Uses the full cost of the casting, which is why Cast_Spell_Overland may clear the
        // casting fields only after this has run.
        int16_t difficulty =
            Calculate_Dispel_Difficulty(caster.casting_cost_original, cast.caster, cast.Record().magic_realm);
        int16_t chance = Fizzle_Chance(difficulty);
        if (RANDOM(DISPEL_ROLL_SIDES) <= chance) {
            Fizzle_Notification(cast.caster, holder, cast.spell, cause);
            return 1;
        }
    }
    return 0;
}

// Suppress Magic is tried against spells of every realm; Chaos and Death spells that survive it
// then face a second enchantment. A Chaos spell against one rival holding both Suppress Magic and
// Tranquility therefore has to survive two rolls. Other realms are done after the first.
int16_t Spell_Fizzles(const Overland_Cast &cast)
{
    if (Fizzle_By_Slot(cast, ge_Suppress_Magic, "Suppress Magic")) return 1;
    if (cast.Record().magic_realm == REALM_CHAOS) return Fizzle_By_Slot(cast, ge_Tranquility, "Tranquility");
    if (cast.Record().magic_realm == REALM_DEATH) return Fizzle_By_Slot(cast, ge_Life_Force, "Life Force");
    return 0;
}

// ---- summoning ----

int16_t Cast_Summoning(const Overland_Cast &cast)
{
    // Computer players stop at their own cap as well as the common one. The 0 returned here still
    // ends the casting, and nothing gives the mana back.
    if (_units >= UNIT_SOFT_CAP_ALL || (!cast.Human() && _units >= UNIT_SOFT_CAP_COMPUTER)) {
        if (cast.Human()) Magic_Message_Record(msg_Too_Many_Units);
        return 0;
    }
    // The Floating Island has a routine of its own and skips the unit creation below, but it is
    // still subject to the unit cap above.
    if (cast.spell == spl_Floating_Island) {
        g_ai_recompute_needed = 1;
        Cast_Floating_Island(cast.caster);
        return 1;
    }
    Player_Record &caster = _players[cast.caster];
    // For a summoning spell the first parameter word is the unit type; other spell types read the
    // same word as an enchantment slot.
    int16_t unit_type = cast.Record().Param_Words[0];
    int16_t created =
        Create_Unit(unit_type, cast.caster, caster.summon_wx, caster.summon_wy, caster.summon_wp, UNIT_SOURCE_PLAIN);
    // A new unit is the last one in the table, so _units - 1 names it. The call is made only when
    // a unit was really created.
    if (created) Evict_Weakest_Unit((int16_t)(_units - 1));
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    // The human sees his own summonings. For a rival's he needs the setting switched on, contact
    // with that wizard and Spell Watch, all three together.
    if (cast.Human() || (Enemy_Spells_Shown() && human.Dipl_Contacted[cast.caster] != 0 && Human_Watches_Rivals())) {
        g_ai_recompute_needed = 1;
        Magic_Summon_Scene(unit_type, (int16_t)Spell_Band(cast.spell), cast.caster);
    }
    // A refused creation made no unit: the last unit of the table is somebody else's.
    if (!created || _units < 1) return 1;
    int16_t unit_idx = (int16_t)(_units - 1);
    Unit_Record &unit = _UNITS[unit_idx];
    // The new unit starts with full movement and not finished, so it can act at once.
    unit.Finished = 0;
    unit.moves2 = unit.moves2_max;
    if (cast.Human()) Magic_Select_New_Unit(unit_idx);
    return 1;
}

// ---- unit enchantments ----

struct Power_Refusal {
    int16_t spell;
    uint8_t word;  // 1 immunities, 2 second attributes, 3 abilities
    // The bit is looked up in whichever word of the unit type the field above names, so the two
    // must be changed together.
    uint16_t bit;
};

// clang-format off
const Power_Refusal Power_Refusals[] = {
    {spl_Immolation,     2, UI2_IMMOLATION},
    {spl_Cloak_Of_Fear,  2, UI2_CAUSE_FEAR_SPELL},
    {spl_True_Sight,     1, UI_ILLUSIONS_IMMUNITY},
    {spl_Magic_Immunity, 1, UI_MAGIC_IMMUNITY},
    {spl_Planar_Travel,  3, UA_PLANESHIFT},
    {spl_Invisibility,   3, UA_INVISIBILITY},
    {spl_Wraith_Form,    3, UA_NONCORPOREAL},
    {spl_Wind_Walking,   3, UA_WINDWALKING},
    {spl_Regenerate,     3, UA_REGENERATION},
};
// clang-format on

bool Type_Has_Power(const Unit_Type_Record &type, const Power_Refusal &refusal)
{
    // Any number other than 1 or 2 is read as the abilities word.
    switch (refusal.word) {
    case 1: return (type.Attribs_1 & refusal.bit) != 0;
    case 2: return (type.Attribs_2 & refusal.bit) != 0;
    default: return (type.Abilities & refusal.bit) != 0;
    }
}

}  // namespace

// Answers 1 when at least one rule forbids the spell. It does not stop at the first: each broken
// rule shows its own message, so one pick can bring up several. The index is used unchecked, and
// Cast_Unit_Enchantment tests it with Unit_Index_Live before calling.
int16_t Unit_Enchantment_Refused(int16_t unit_idx, int16_t spell_idx)
{
    const Spell_Data_Record &spell = spell_data_table[spell_idx];
    const Unit_Record &unit = _UNITS[unit_idx];
    // A type number outside the table falls back to entry 0, so the lookup stays within bounds.
    const Unit_Type_Record &type = _unit_type_table[unit.type < NUM_UNIT_TYPES ? unit.type : 0];
    // Filled with zeros first, because memcpy adds no terminator and the name is printed with %s.
    char name[CAST_NAME_ROOM + 1] = {};
    memcpy(name, spell.name, sizeof spell.name);
    char text[160];
    int16_t refused = 0;
    // The mask holds the bits that the spell would set; one of them already being present is
    // enough to refuse.
    if ((unit.enchantments & spell.Param_Mask) != 0) {
        snprintf(text, sizeof text, "That unit already has %s cast on it", name);
        Magic_Warn(text);
        refused = 1;
    }
    // This and the next two tests refuse a spell when the unit already carries the other
    // enchantment of the pair. They work one way: Iron Skin over Stone Skin, for example, is not
    // refused here.
    if (spell_idx == spl_Stone_Skin && (unit.enchantments & UE_IRONSKIN) != 0) {
        Magic_Message_Record(msg_Stone_Skin_Over_Iron_Skin);
        refused = 1;
    }
    if (spell_idx == spl_Resist_Elements && (unit.enchantments & UE_ELEMENTALARMOR) != 0) {
        Magic_Message_Record(msg_Resist_Elements_Over_Elemental_Armor);
        refused = 1;
    }
    if (spell_idx == spl_Resist_Magic && (unit.enchantments & UE_WRAITHFORM) != 0) {
        Magic_Message_Record(msg_Resist_Magic_Over_Wraith_Form);
        refused = 1;
    }
    if ((spell.type == st_Unit_Enchantment_Normal || spell_idx == spl_Chaos_Channels) && !Unit_Is_Normal(unit_idx)) {
        snprintf(text, sizeof text, "Only normal units may have %s cast on them", name);
        Magic_Warn(text);
        refused = 1;
    }
    // Looks at what the unit's type has by nature, not at enchantments on this unit; those were
    // covered by the mask test above.
    for (const Power_Refusal &refusal : Power_Refusals) {
        if (refusal.spell == spell_idx && Type_Has_Power(type, refusal)) {
            Magic_Message_Record(msg_Unit_Has_Power);
            refused = 1;
        }
    }
    // Unlike the normal-units rule above, this one lets through a unit that is not normal if it
    // carries the undead mutation.
    if (spell_idx == spl_Black_Channels && !Unit_Is_Normal(unit_idx) && (unit.mutations & UM_UNDEAD) == 0) {
        snprintf(text, sizeof text, "Only normal units and created undead may have %s cast on them", name);
        Magic_Warn(text);
        refused = 1;
    }
    return refused;
}

// The harder the spell, the smaller the chance: difficulty 0 gives 250, 500 gives 125000 / 1000 =
// 125, and 2000 gives 50. Fizzle_By_Slot compares the result with a roll of DISPEL_ROLL_SIDES.
int16_t Fizzle_Chance(int16_t difficulty)
{
    int32_t divisor = (int32_t)difficulty + FIZZLE_DIFFICULTY_BASE;
    // A difficulty of -500 or less would make the divisor zero or negative. It is raised to 1, and
    // the resulting 125000 is then cut to INT16_MAX to fit the return type.
    if (divisor < 1) divisor = 1;
    return (int16_t)(FIZZLE_CHANCE_DIVIDEND / divisor > INT16_MAX ? INT16_MAX : FIZZLE_CHANCE_DIVIDEND / divisor);
}

namespace {

// Both branches end with a live unit index or return 0. The refusal rules are put to the human's
// picks; a computer's pick goes straight to the enchantment.
int16_t Cast_Unit_Enchantment(const Overland_Cast &cast)
{
    int16_t unit_idx = -1;
    if (!cast.Human()) {
        if (!AITP_Unit_Enchantment(0, &unit_idx, cast.spell, cast.caster) || !Unit_Index_Live(unit_idx)) return 0;
    } else {
        // A refused pick brings the target screen up again, until a unit is accepted or the human
        // cancels.
        for (;;) {
            int16_t wy = 0, wp = 0;
            if (!Magic_Spell_Target(stk_Friendly_Unit, &unit_idx, &wy, &wp, cast.spell) || !Unit_Index_Live(unit_idx))
                return 0;
            if (!Unit_Enchantment_Refused(unit_idx, cast.spell)) break;
        }
    }
    Unit_Record &unit = _UNITS[unit_idx];
    if (cast.Human()) Magic_Square_Scene(cast.spell, unit.wx, unit.wy, unit.wp);
    // Bits are added with OR, so the enchantments already on the unit stay.
    unit.enchantments |= cast.Record().Param_Mask;
    // The level is worked out after the enchantment bits are in, so that Calc_Unit_Level meets the
    // unit as already enchanted.
    if (cast.spell == spl_Heroism) unit.Level = (int8_t)Calc_Unit_Level(unit_idx);
    if (cast.spell == spl_Black_Channels) unit.mutations |= UM_UNDEAD;
    return 1;
}

// ---- city enchantments and curses ----

bool Human_Watches_City(const Overland_Cast &cast, int16_t city_idx)
{
    const City_Record &city = _CITIES[city_idx];
    // One's own casts and spells on one's own cities are shown without conditions. For a rival's
    // spell on another city the setting, an explored square and Spell Watch are all needed.
    return cast.Human() || city.owner_idx == HUMAN_PLAYER_IDX ||
           (Enemy_Spells_Shown() && Check_Square_Explored(city.wx, city.wy, city.wp) != 0 && Human_Watches_Rivals());
}

// The city enchantment slot comes from the spell's first parameter word. The result is -1 for a
// value outside the table, and callers must test for it before indexing enchantments.
int16_t City_Enchantment_Slot(const Overland_Cast &cast)
{
    int16_t slot = cast.Record().Param_Words[0];
    return slot >= 0 && slot < NUM_CITY_ENCHANTMENTS ? slot : -1;
}

// The human picks a city of the kind until one passes the checks; -1 when he cancels.
int16_t Human_City_Target(const Overland_Cast &cast, int16_t kind)
{
    for (;;) {
        int16_t city_idx = -1, wy = 0, wp = 0;
        if (!Magic_Spell_Target(kind, &city_idx, &wy, &wp, cast.spell) || !City_Index_Live(city_idx)) return -1;
        const City_Record &city = _CITIES[city_idx];
        const Player_Record &human = _players[HUMAN_PLAYER_IDX];
        int16_t slot = City_Enchantment_Slot(cast);
        int16_t refused = 0;
        // The Summoning Circle is kept as coordinates in the wizard's record, not as a city slot,
        // so its presence is found by comparing the city's square with them.
        if (kind == stk_Friendly_City && cast.spell == spl_Summoning_Circle) {
            if (city.wx == human.summon_wx && city.wy == human.summon_wy && city.wp == human.summon_wp) {
                Magic_Message_Record(msg_Summoning_Circle_There);
                refused = 1;
            }
        } else if (slot >= 0 && city.enchantments[slot] != 0) {
            Warn_With_Name(cast, "That city already has ", " cast on it");
            refused = 1;
        }
        // The owner is tested against the wizard range before it indexes _players, which leaves
        // out cities owned by anyone who is not a wizard.
        if (kind == stk_Enemy_City && cast.spell == spl_Evil_Presence && city.owner_idx >= 0 &&
            city.owner_idx < Wizard_Count() && _players[city.owner_idx].spellranks[REALM_DEATH] > 0) {
            Magic_Message_Record(msg_Curse_On_Death_Wizard);
            refused = 1;
        }
        if (!refused) return city_idx;
    }
}

// Used for both blessings and curses. The scene runs in two parts, 1 before the city changes and 2
// after, and whether it is watched is decided once beforehand so that both parts are shown or
// neither.
void Enchant_City(const Overland_Cast &cast, int16_t city_idx)
{
    City_Record &city = _CITIES[city_idx];
    bool watched = Human_Watches_City(cast, city_idx);
    if (watched) {
        g_ai_recompute_needed = 1;
        Magic_City_Scene(1, city_idx, cast.spell, cast.caster);
    }
    // Moves the caster's summoning point to this city. Cast_Summoning creates later units there.
    if (cast.spell == spl_Summoning_Circle) {
        Player_Record &caster = _players[cast.caster];
        caster.summon_wx = city.wx;
        caster.summon_wy = city.wy;
        caster.summon_wp = city.wp;
    } else if (City_Enchantment_Slot(cast) >= 0) {
        // Stored as the caster's index plus 1, because 0 means that the enchantment is absent:
        // wizard 0 writes 1, wizard 3 writes 4.
        city.enchantments[City_Enchantment_Slot(cast)] = (uint8_t)(cast.caster + 1);
    }
    if (watched) Magic_City_Scene(2, city_idx, cast.spell, cast.caster);
}

int16_t Cast_City_Enchantment(const Overland_Cast &cast)
{
    int16_t city_idx = -1;
    if (!cast.Human()) {
        if (!AITP_City_Enchantment(stk_Friendly_City, &city_idx, cast.spell, cast.caster) || !City_Index_Live(city_idx))
            return 0;
    } else {
        city_idx = Human_City_Target(cast, stk_Friendly_City);
        if (city_idx < 0) return 0;
    }
    Enchant_City(cast, city_idx);
    const City_Record &city = _CITIES[city_idx];
    // The wider view is opened on the map for the human alone; a computer's cast sets just the
    // enchantment slot.
    if (cast.Human() && cast.spell == spl_Natures_Eye) {
        Set_Square_Explored_Flags_Range(city.wx, city.wy, city.wp, SCOUTED_CITY_RADIUS);
    }
    if (cast.spell == spl_Consecration) Apply_Consecration(city_idx);
    return 1;
}

int16_t Cast_City_Curse(const Overland_Cast &cast)
{
    int16_t city_idx = -1;
    if (!cast.Human()) {
        // A failed pick is turned into -1, so that the single test below covers both the computer
        // and the human who cancels.
        if (!AITP_City_Enchantment(stk_Enemy_City, &city_idx, cast.spell, cast.caster)) city_idx = -1;
    } else {
        city_idx = Human_City_Target(cast, stk_Enemy_City);
    }
    if (!City_Index_Live(city_idx)) return 0;
    // The city's counters decide before anything is shown or changed; when they stop the spell,
    // Enchant_City is not reached.
    int16_t success = Apply_Automatic_Spell_Counters(cast.spell, city_idx, cast.caster, cast.Human() ? 1 : 0);
    if (success) Enchant_City(cast, city_idx);
    // The owner resents the attempt whether or not the city's wards stopped it.
    if (city_idx < CITY_INDEX_LIMIT) Change_Relations_For_Bad_City_Spell(cast.caster, cast.spell, city_idx);
    return success;
}

// ---- attacks on a stack ----

int16_t Cast_Attack_Stack(const Overland_Cast &cast)
{
    int16_t unit_idx = -1, wy = 0, wp = 0;
    if (!cast.Human()) {
        if (!Get_Map_Square_Target_For_Spell(stk_Enemy_Group, &unit_idx, &wy, &wp, cast.spell, cast.caster)) return 0;
    } else {
        if (!Magic_Spell_Target(stk_Enemy_Group, &unit_idx, &wy, &wp, cast.spell)) return 0;
    }
    if (!Unit_Index_Live(unit_idx)) return 0;
    const Unit_Record &unit = _UNITS[unit_idx];
    int16_t success = 1;
    // The target is a unit, so the city that may protect it has to be searched for by square. With
    // no city there, success stays 1.
    for (int16_t city_idx = 0; city_idx < _cities && _CITIES != nullptr; city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        if (city.wx == unit.wx && city.wy == unit.wy && city.wp == unit.wp) {
            success = Apply_Automatic_Spell_Counters(cast.spell, city_idx, cast.caster, cast.Human() ? 1 : 0);
        }
    }
    // A stack saved by a city's counters costs the caster no goodwill here, unlike a stopped city
    // curse.
    if (!success) return 0;
    // The scene is shown for the human's own cast, for an attack on his units, or, with the
    // setting on, for a square he has scouted. Spell Watch plays no part here.
    if (cast.Human() || unit.owner_idx == HUMAN_PLAYER_IDX ||
        (Check_Square_Scouted(unit.wx, unit.wy, unit.wp) && Enemy_Spells_Shown())) {
        Magic_Square_Scene(cast.spell, unit.wx, unit.wy, unit.wp);
        g_ai_recompute_needed = 1;
    }
    // Done before the attack, while the index still names the harmed unit and its owner can be
    // read.
    Change_Relations(HARMED_UNIT_RELATION, cast.caster, unit.owner_idx, do_Unit_Attacked, 0, unit_idx);
    Cast_Attack_Spell_On_Enemy_Stack(unit_idx, cast.spell);
    return 1;
}

// ---- special spells ----

int16_t Cast_Special(const Overland_Cast &cast)
{
    // Raised for every special spell before its result is known, so a cancelled target also leaves
    // it set.
    g_ai_recompute_needed = 1;
    switch (cast.spell) {
    case spl_Wall_Of_Stone: return Cast_Wall_Of_Stone(cast.caster);
    case spl_Earth_Lore: return Cast_Earth_Lore(cast.caster);
    case spl_Change_Terrain: return Cast_Change_Terrain(cast.caster);
    case spl_Transmute: return Cast_Transmute(cast.caster);
    case spl_Natures_Cures: return Cast_Natures_Cures(cast.caster);
    case spl_Earthquake: return Cast_Earthquake(cast.caster);
    case spl_Move_Fortress: return Cast_Move_Fortress(cast.caster);
    case spl_Word_Of_Recall: return Cast_Word_Of_Recall(cast.caster);
    case spl_Enchant_Road: return Cast_Enchant_Road(cast.caster);
    case spl_Stasis: return Cast_Stasis(cast.caster);
    case spl_Spell_Ward: return Cast_Spell_Ward(cast.caster);
    // A spell followed by a plain return 1 counts as cast whatever its routine did. That matters
    // in Cast_Spell_Overland, where only a result of 1 can provoke Nature's Wrath.
    case spl_Great_Unsummoning: Cast_Great_Unsummoning(cast.caster); return 1;
    case spl_Spell_Binding: Cast_Spell_Binding(cast.caster); return 1;
    case spl_Corruption: return Cast_Corruption(cast.caster);
    case spl_Chaos_Channels: return Cast_Chaos_Channels(cast.caster);
    case spl_Raise_Volcano: return Cast_Raise_Volcano(cast.caster);
    case spl_Call_The_Void: return Cast_Call_The_Void(cast.caster);
    case spl_Plane_Shift: return Cast_Plane_Shift(cast.caster);
    case spl_Resurrection: Cast_Resurrection(cast.caster); return 1;
    case spl_Incarnation: Cast_Incarnation(cast.caster); return 1;
    case spl_Lycantrophy: return Cast_Lycantrophy(cast.caster);
    case spl_Warp_Node: return Cast_Warp_Node(cast.caster);
    case spl_Black_Wind: return Cast_Black_Wind(cast.caster);
    case spl_Death_Wish: Cast_Death_Wish(cast.caster); return 1;
    // Hero and champion share one routine, told apart by the second argument.
    case spl_Summon_Hero: Cast_Summon_Hero(cast.caster, 1); return 1;
    case spl_Summon_Champion: Cast_Summon_Hero(cast.caster, 2); return 1;
    case spl_Spell_Of_Return: Cast_Spell_Of_Return(cast.caster); return 1;
    default: return 1;
    }
}

}  // namespace

// ---- spells aimed at a wizard ----

void Spell_Blast(int16_t caster_idx, int16_t target_idx)
{
    Player_Record &caster = _players[caster_idx];
    Player_Record &target = _players[target_idx];
    // The spell's cost from its table less what the target has still to put in, whatever the
    // target paid for it; never negative, nothing for a spell outside the table.
    const int16_t spell = target.casting_spell_idx;
    const int32_t table_cost =
        spell > 0 && spell < NUM_SPELLS && spell_data_table != nullptr ? spell_data_table[spell].casting_cost : 0;
    // A spell costing 500 with 300 still to pay has 200 put in, and 200 is what the blast costs
    // its caster.
    int32_t put_in = table_cost - target.casting_cost_remaining;
    if (put_in < 0) put_in = 0;
    // A caster who cannot match the sum loses nothing and the target's spell goes on; no result
    // tells the calling code so.
    if (caster.mana_reserve < put_in) return;
    // Must come before the fields are cleared, as the notice takes the spell's index from them.
    if (target_idx == HUMAN_PLAYER_IDX) {
        Fizzle_Notification(HUMAN_PLAYER_IDX, caster_idx, target.casting_spell_idx, "Spell Blast");
    }
    caster.mana_reserve = (int16_t)(caster.mana_reserve - put_in);
    // This spell is set back to its full cost and stays in casting, where any other is dropped.
    if (target.casting_spell_idx == spl_Spell_Of_Return) {
        target.casting_cost_remaining = Casting_Cost(target_idx, spl_Spell_Of_Return, 0);
    } else {
        target.casting_spell_idx = 0;
        target.casting_cost_remaining = 0;
        target.casting_cost_original = 0;
    }
}

namespace {

int16_t Cast_Wizard_Spell(const Overland_Cast &cast)
{
    if (!cast.Human()) {
        int16_t target_idx = -1;
        if (!AITP_Attack_Wizard(&target_idx, cast.spell, cast.caster) || target_idx < 0 || target_idx >= NUM_PLAYERS) {
            return 0;
        }
        // The first parameter byte selects the effect, and a value not listed here acts as Spell
        // Blast.
        switch (cast.Record().Param_Bytes[0]) {
        case wss_Cruel_Unminding: Apply_Cruel_Unminding(target_idx); break;
        case wss_Drain_Power: Apply_Drain_Power(target_idx); break;
        case wss_Subversion: Apply_Subversion(target_idx); break;
        default: Spell_Blast(cast.caster, target_idx); break;
        }
        return 1;
    }
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    bool any_target = false;
    // Starts at 1, past the human. A wizard can be aimed at if he has been contacted and his
    // fortress is active; one such wizard is enough to open the target screen.
    for (int16_t wizard = 1; wizard < Wizard_Count(); wizard++) {
        if (human.Dipl_Contacted[wizard] != 0 && _FORTRESSES != nullptr && _FORTRESSES[wizard].active == 1) {
            any_target = true;
        }
    }
    if (!any_target) {
        char tail[CAST_NAME_ROOM + 24];
        snprintf(tail, sizeof tail, "%s spell has failed.", cast.name);
        Magic_Message_Record(msg_No_Wizard_Target, tail);
        return 0;
    }
    // The choice and the effect both happen inside this call. Its outcome is not looked at, so the
    // cast counts as successful.
    Magic_Target_Wizard(cast.spell);
    return 1;
}

// ---- global enchantments ----

int16_t Cast_Global_Enchantment(const Overland_Cast &cast)
{
    g_ai_recompute_needed = 1;
    Magic_Global_Scene(cast.caster, cast.spell);
    int16_t slot = cast.Record().Param_Words[0];
    // The slot is filled before the switch, so the follow-up effects run with the enchantment
    // already in force. As with cities, it holds the caster's index plus 1.
    if (slot >= 0 && slot < NUM_OVERLAND_ENCHANTMENTS) _players[cast.caster].Globals[slot] = (uint8_t)(cast.caster + 1);
    switch (cast.spell) {
    // Also one above the caster's index, so wizard 0 is stored as 1.
    case spl_Time_Stop: g_timestop_player_num = (int16_t)(cast.caster + 1); break;
    case spl_Natures_Awareness: Cast_Natures_Awareness(cast.caster); break;
    case spl_Holy_Arms: Cast_Holy_Arms(cast.caster); break;
    // The caster's existing units get their levels worked out anew at once; other wizards' units
    // are left alone.
    case spl_Crusade:
        for (int16_t unit_idx = 0; unit_idx < _units; unit_idx++) {
            if (_UNITS[unit_idx].owner_idx == cast.caster) _UNITS[unit_idx].Level = (int8_t)Calc_Unit_Level(unit_idx);
        }
        break;
    case spl_Awareness: Cast_Awareness(cast.caster); break;
    default: break;
    }
    Change_Relations_For_Enchantments(cast.caster, cast.spell, 1);
    return 1;
}

// ---- item creation ----

int16_t Cast_Item_Creation(const Overland_Cast &cast)
{
    // The item was prepared where its casting started it: a person's in the item being made, a
    // computer's (the human's too while the computer plays it) in the caster's own place.
    const bool person = Person_Plays(cast.caster);
    // Each caster has a place of his own just below ITEM_BEING_MADE: caster 0 uses the one
    // directly under it, caster 1 the next one down. The code that prepares the item must use the
    // same formula.
    int16_t prepared = person ? (int16_t)ITEM_BEING_MADE : (int16_t)(ITEM_BEING_MADE - 1 - cast.caster);
    if (person) Magic_Summon_Scene(ITEM_SUMMON_SUBJECT, ITEM_SUMMON_BAND, HUMAN_PLAYER_IDX);
    // Turns the prepared item into a real one and gives its index, or a negative number when there
    // is no free place.
    int16_t item_idx = Activate_Item(prepared);
    if (item_idx < 0) {
        // Every item place is taken: the prepared item is lost and nothing reaches the pool.
        if (person) Magic_Warn("The item could not be made: the world holds too many items.");
    } else if (person) {
        Process_Item_Pool(1, &item_idx);
    } else {
        Player_Process_Item_Pool(cast.caster, 1, &item_idx);
    }
    Magic_Back_To_Main_Screen();
    return 1;
}

// ---- disenchanting an area, disjunction ----

// The strength of the caster's dispel: the mana put in, doubled for a Runemaster, tripled for the
// stronger spell of the pair.
int32_t Dispel_Strength(const Overland_Cast &cast, int16_t stronger_spell)
{
    const Player_Record &caster = _players[cast.caster];
    int32_t strength = caster.casting_cost_original;
    // The factors multiply: 100 mana from a Runemaster casting the stronger spell gives 100 x 2 x
    // 3 = 600. The sum is kept in 32 bits because six times a large cost can pass 16.
    if (caster.retorts[rtr_Runemaster] != 0) strength *= 2;
    if (cast.spell == stronger_spell) strength *= 3;
    return strength;
}

// For a rival's cast something must stand on the square: a city or unit of the human's shows it
// outright, others only with the setting and Spell Watch on. Cities then ask for an explored
// square, units for a scouted one. An empty square is not shown.
bool Human_Watches_Square(const Overland_Cast &cast, int16_t wx, int16_t wy, int16_t wp)
{
    if (cast.Human()) return true;
    bool rivals_shown = Enemy_Spells_Shown() && Human_Watches_Rivals();
    for (int16_t city_idx = 0; city_idx < _cities && _CITIES != nullptr; city_idx++) {
        const City_Record &city = _CITIES[city_idx];
        if (city.wx != wx || city.wy != wy || city.wp != wp) continue;
        if (city.owner_idx == HUMAN_PLAYER_IDX || (rivals_shown && Check_Square_Explored(wx, wy, wp))) return true;
    }
    for (int16_t unit_idx = 0; unit_idx < _units && _UNITS != nullptr; unit_idx++) {
        const Unit_Record &unit = _UNITS[unit_idx];
        if (unit.wx != wx || unit.wy != wy || unit.wp != wp) continue;
        if (unit.owner_idx == HUMAN_PLAYER_IDX || (rivals_shown && Check_Square_Scouted(wx, wy, wp))) return true;
    }
    return false;
}

int16_t Cast_Disenchant_Area(const Overland_Cast &cast)
{
    int16_t wx = 0, wy = 0, wp = 0;
    if (!cast.Human()) {
        if (!Get_Map_Square_Target_For_Spell(stk_Map_Square, &wx, &wy, &wp, cast.spell, cast.caster)) return 0;
    } else {
        for (;;) {
            if (!Magic_Spell_Target(stk_Map_Square, &wx, &wy, &wp, cast.spell)) return 0;
            // A square with nothing to dispel is refused and asked for again, so the human's cast
            // is not spent on it.
            if (Square_Has_Disenchant_Target(wx, wy, wp)) break;
            Magic_Message_Record(msg_Nothing_To_Disenchant);
        }
    }
    // Asked before the dispel, so the scene is decided on the cities and units as they stand when
    // the spell arrives.
    if (Human_Watches_Square(cast, wx, wy, wp)) {
        g_ai_recompute_needed = 1;
        Magic_Square_Scene(cast.spell, wx, wy, wp);
    }
    // The strength is cut to the 16-bit range instead of being allowed to wrap to a negative
    // number.
    Cast_Disenchant(wx, wy, wp, cast.caster, Saturate_Nonnegative_I16(Dispel_Strength(cast, spl_Disenchant_True)));
    return 1;
}

int16_t Cast_Disjunction(const Overland_Cast &cast)
{
    // For the human the screen handles both the choice of enchantment and the attempt, and its
    // result becomes the result of the cast.
    if (cast.Human()) return Global_Enchantment_Screen(cast.spell, cast.caster);
    int16_t target_idx = -1, slot = -1;
    if (!AITP_Disjunction(&target_idx, &slot, cast.spell, cast.caster)) return 0;
    // Wizard and slot together index the Globals table, so the computer's pick is tested before
    // use.
    if (target_idx < 0 || target_idx >= NUM_PLAYERS || slot < 0 || slot >= NUM_OVERLAND_ENCHANTMENTS) return 0;
    // A failed attempt shows no notice, yet the spell still counts as cast.
    if (Global_Enchantment_Attempt(Dispel_Strength(cast, spl_Disjunction_True), cast.caster, target_idx, slot, 0)) {
        Fizzle_Notification(target_idx, cast.caster, Overland_Enchantment_Spell_Index(slot), "Disjunction");
    }
    return 1;
}

// A result of 1 means that the spell went through; 0 means it had no target, was cancelled or was
// stopped.
int16_t Dispatch_By_Type(const Overland_Cast &cast)
{
    switch (cast.Record().type) {
    case st_Summoning: return Cast_Summoning(cast);
    case st_Unit_Enchantment:
    case st_Unit_Enchantment_Normal: return Cast_Unit_Enchantment(cast);
    case st_City_Enchantment: return Cast_City_Enchantment(cast);
    case st_City_Curse: return Cast_City_Curse(cast);
    case st_Attack_Stack: return Cast_Attack_Stack(cast);
    case st_Special: return Cast_Special(cast);
    case st_Wizard:
    case st_Wizard_Variable: return Cast_Wizard_Spell(cast);
    case st_Global_Enchantment: return Cast_Global_Enchantment(cast);
    case st_Item_Creation: return Cast_Item_Creation(cast);
    case st_Disenchant_Area: return Cast_Disenchant_Area(cast);
    case st_Disjunction: return Cast_Disjunction(cast);
    default: return 1;  // the types that act only in battle
    }
}

bool Rival_Holds_Natures_Wrath(const Overland_Cast &cast)
{
    for (int16_t player = 0; player < Wizard_Count(); player++) {
        if (player != cast.caster && _players[player].Globals[ge_Natures_Wrath] != 0) return true;
    }
    return false;
}

}  // namespace

// Carries one casting from the fizzle rolls through its effect to the rivals' answer. Call it when
// the spell is fully paid: it does not look at the remaining cost. A spell index of 0 means that
// nothing is being cast, and the record is left untouched.
void Cast_Spell_Overland(int16_t player_idx)
{
    if (player_idx < 0 || player_idx >= NUM_PLAYERS) return;
    Player_Record &wizard = _players[player_idx];
    int16_t spell_idx = wizard.casting_spell_idx;
    if (spell_idx == 0) return;
    // An index outside the table skips the effect but still reaches the clearing below, so a bad
    // value does not stay in the record.
    if (spell_idx > 0 && spell_idx < NUM_SPELLS && spell_data_table != nullptr) {
        Overland_Cast cast{spell_idx, player_idx, {}};
        memcpy(cast.name, cast.Record().name, sizeof cast.Record().name);
        // Reset here and raised by whichever steps need it, so afterwards it speaks for this cast
        // alone.
        g_ai_recompute_needed = 0;
        int16_t success = Spell_Fizzles(cast) ? 0 : 1;
        if (success) {
            g_active_spell_idx = spell_idx;
            // The Spell of Mastery does not go through the types, but it can fizzle like any other
            // spell.
            if (spell_idx == spl_Spell_Of_Mastery) {
                Spell_Of_Mastery(player_idx);
                g_ai_recompute_needed = 1;
            } else {
                success = Dispatch_By_Type(cast);
            }
        }
        uint8_t realm = cast.Record().magic_realm;
        // Nature's Wrath answers Chaos and Death spells that took effect; a fizzled, stopped or
        // cancelled one does not provoke it.
        if (success == 1 && Rival_Holds_Natures_Wrath(cast) && (realm == REALM_CHAOS || realm == REALM_DEATH)) {
            g_ai_recompute_needed = 1;
            Call_Forth_The_Force_Of_Nature(player_idx);
        }
        STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] player=%d spell=%d success=%d", (int)player_idx, (int)spell_idx,
                (int)success);
    }
    // Cleared last, because the fizzle rolls and the dispel strength read the original cost from
    // these fields while the spell takes effect.
    wizard.casting_cost_remaining = 0;
    wizard.casting_cost_original = 0;
    wizard.casting_spell_idx = 0;
}

void Cast_Awareness(int16_t player_idx)
{
    for (int16_t city_idx = 0; city_idx < _cities && _CITIES != nullptr; city_idx++) {
        City_Record &city = _CITIES[city_idx];
        // The current player has the squares around each city opened on the explored map; for any
        // other player knowledge of the city is a bit of its own in the city's contacts.
        if (player_idx == _current_player_idx) {
            Set_Square_Explored_Flags_Range(city.wx, city.wy, city.wp, 1);
        } else {
            Set_Bit_Field(player_idx, (uint8_t *)&city.contacts);
        }
    }
}
