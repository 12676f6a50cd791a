// What the human may aim a combat spell at. Cells and units are read from the action map, which holds
// the units the human can see.
#include "combat/Combat_Spell_Targets.h"

#include <cstdio>

#include "combat/Combat_Checks.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

int16_t _combat_spell_target_type = ctk_Empty_Cell;

namespace {

constexpr int16_t HALF_LINE = 10;  // columns up to here are the defender's half

// Ties a spell to the word and bit of a battle unit that mean it has the quality by nature. The
// member pointer lets one loop in Check_Own test different words; a row with bit 0 matches
// nothing.
struct Native_Quality {
    int16_t spell;
    uint16_t Battle_Unit_Record::*word;
    uint16_t bit;
};

// The units the pointer can name: -1 none.
int16_t Unit_At(int16_t x, int16_t y)
{
    if (!Combat_Cell_On_Grid(x, y)) return -1;
    const uint8_t v = g_combat_grid_action_map[y][x];
    // Units and action marks share one byte per cell, so a value counts as a unit only below both
    // limits.
    return v < MAX_BATTLE_UNITS && v < _combat_total_unit_count ? (int16_t)v : (int16_t)-1;
}

// Reads the battle units themselves, not the action map, and so also finds a fighting unit the map
// leaves out.
bool Living_Unit_On(int16_t x, int16_t y)
{
    for (int i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        if (bu.Status == bus_Fighting && bu.Grid_X == x && bu.Grid_Y == y) return true;
    }
    return false;
}

bool Vortex_On(int16_t x, int16_t y)
{
    for (int i = 0; i < _vortex_count && i < MAX_VORTEXES; i++) {
        if (_vortexes[i].x == x && _vortexes[i].y == y) return true;
    }
    return false;
}

bool Normal(const Battle_Unit_Record &bu) { return bu.race < RACE_FANTASTIC; }
bool Hero(const Battle_Unit_Record &bu)
{
    // A battle unit without a valid world unit is not a hero; the index is tested before _UNITS is
    // read.
    return bu.unit_idx >= 0 && bu.unit_idx < _units && _UNITS[bu.unit_idx].Hero_Slot > -1;
}
// Summoned units belong on the human's own side: columns above HALF_LINE when attacking, the
// others when defending.
int16_t Summons_Kind(void)
{
    return _combat_attacker_player == HUMAN_PLAYER_IDX ? ctk_Attacker_Half : ctk_Defender_Half;
}

// Any_Cell and Unit_Or_Vortex appear both here and in Kind_Takes_Own, so those kinds accept units
// of either side.
bool Kind_Takes_Enemy(int16_t kind, const Battle_Unit_Record &bu)
{
    return kind == ctk_Enemy || kind == ctk_Any_Cell || kind == ctk_Unit_Or_Vortex ||
           (kind == ctk_Enemy_Normal && Normal(bu));
}
bool Kind_Takes_Own(int16_t kind, const Battle_Unit_Record &bu)
{
    return kind == ctk_Own || kind == ctk_Any_Cell || kind == ctk_Unit_Or_Vortex ||
           (kind == ctk_Own_Normal && Normal(bu)) || (kind == ctk_Own_Hero && Hero(bu));
}

void Name_Of(int16_t spell, char *name, int size)
{
    // The precision stops the read at the end of the record's name field, so the name needs no
    // terminator there.
    snprintf(name, (size_t)size, "%.*s", (int)sizeof spell_data_table[spell].name, spell_data_table[spell].name);
}

// Index -1 marks a refusal. With warning 0 and empty text it gives no reason; Already_Cast starts
// from that form and fills in the text.
Combat_Target_Verdict Refused(int16_t warning) { return Combat_Target_Verdict{-1, warning, {0}}; }
Combat_Target_Verdict Already_Cast(int16_t spell)
{
    Combat_Target_Verdict v = Refused(0);
    char name[24];
    Name_Of(spell, name, sizeof name);
    snprintf(v.text, sizeof v.text, "That unit already has %s cast on it", name);
    return v;
}

// The first test that fails decides the message, so the order of the tests settles what the player
// reads when several apply.
Combat_Target_Verdict Check_Enemy(int16_t spell, int16_t idx)
{
    const Battle_Unit_Record &bu = battle_units[idx];
    const Spell_Data_Record &s = spell_data_table[spell];
    if ((spell == spl_Creature_Binding || spell == spl_Sorcery_Rare_4) && Normal(bu))
        return Refused(TARGET_WARN_NORMAL_UNIT);
    if (spell == spl_Life_Common_2 && bu.race != rt_Chaos && bu.race != rt_Death) {
        return Refused(TARGET_WARN_NOT_CHAOS_DEATH);
    }
    if (spell == spl_Web && (bu.Abilities & UA_NONCORPOREAL)) return Refused(TARGET_WARN_NON_CORPOREAL);
    const int16_t kind = Battle_Unit_Ranged_Kind(&bu);
    // Ranged kinds 20 to 29 pass; 19 and 30 are refused.
    if (spell == spl_Warp_Wood && (kind < 20 || kind > 29)) return Refused(TARGET_WARN_NOT_MISSILE);
    if (s.type == st_Curse || s.type == st_Curse_Normal || s.type == st_Web) {
        // Curses are recognised by the spell's mask bits, but a web by its remaining strength, so
        // a unit whose web is gone can be webbed again.
        if (spell != spl_Web && ((uint16_t)bu.Curses & (uint16_t)s.Param_Mask)) return Already_Cast(spell);
        if (spell == spl_Web && bu.Web_Strength > 0) return Already_Cast(spell);
        // The two immunities are tested just for curse and web types; an attack spell of the same
        // realm is not refused here.
        if (s.magic_realm == REALM_SORCERY && (bu.Attribs_1 & UI_ILLUSIONS_IMMUNITY)) {
            return Refused(TARGET_WARN_ILLUSIONS_IMMUNE);
        }
        if (s.magic_realm == REALM_DEATH && (bu.Attribs_1 & UI_DEATH_IMMUNITY)) {
            Combat_Target_Verdict v = Refused(0);
            snprintf(v.text, sizeof v.text, "That unit is immune to Death spells");
            return v;
        }
    }
    return Combat_Target_Verdict{idx, 0, {0}};
}

Combat_Target_Verdict Check_Own(int16_t spell, int16_t idx)
{
    static const Native_Quality natives[] = {
        {99, &Battle_Unit_Record::Attribs_1, 0},  // attribute word 2, checked below
        {164, &Battle_Unit_Record::Attribs_1, 0},
        {131, &Battle_Unit_Record::Attribs_1, UI_ILLUSIONS_IMMUNITY},
        {69, &Battle_Unit_Record::Attribs_1, UI_MAGIC_IMMUNITY},
        {138, &Battle_Unit_Record::Abilities, UA_PLANESHIFT},
        {62, &Battle_Unit_Record::Abilities, UA_INVISIBILITY},
        {181, &Battle_Unit_Record::Abilities, UA_NONCORPOREAL},
        {63, &Battle_Unit_Record::Abilities, UA_WINDWALKING},
        {31, &Battle_Unit_Record::Abilities, UA_REGENERATION},
    };
    const Battle_Unit_Record &bu = battle_units[idx];
    const Spell_Data_Record &s = spell_data_table[spell];
    if (spell == spl_Healing) {
        // Looks at the world unit's mutations as well, because a unit raised as undead can keep a
        // race other than Death.
        const bool risen = bu.unit_idx >= 0 && bu.unit_idx < _units && (_UNITS[bu.unit_idx].mutations & UM_UNDEAD);
        if (bu.race == rt_Death || risen) return Refused(TARGET_WARN_UNDEAD);
    }
    // Every bit of the mask has to be present: with mask 3 and enchantments 1 the spell may still
    // be cast. A mask of 0 is excluded because it would match every unit. Haste is kept in the
    // curse word and tested separately.
    if ((s.type == st_Unit_Enchantment || s.type == st_Unit_Enchantment_Normal) && spell != spl_Haste &&
        s.Param_Mask != 0 && (Battle_Unit_Enchantments(&bu) & s.Param_Mask) == s.Param_Mask) {
        return Already_Cast(spell);
    }
    if (spell == spl_Haste && ((uint16_t)bu.Curses & BUC_HASTE)) return Already_Cast(spell);
    // These two qualities sit in Attribs_2 and are refused as native, without the already-cast
    // text.
    if ((spell == spl_Immolation && (bu.Attribs_2 & UI2_IMMOLATION)) ||
        (spell == spl_Cloak_Of_Fear && (bu.Attribs_2 & UI2_CAUSE_FEAR_SPELL))) {
        return Refused(TARGET_WARN_NATIVE);
    }
    for (const Native_Quality &q : natives) {
        if (q.spell == spell && q.bit != 0 && (bu.*q.word & q.bit)) return Refused(TARGET_WARN_NATIVE);
    }
    return Combat_Target_Verdict{idx, 0, {0}};
}

}  // namespace

int16_t Combat_Spell_Target_Kind(int16_t spell)
{
    // A spell number outside the table gets the empty-cell kind, which accepts no unit.
    if (spell <= 0 || spell >= NUM_SPELLS) return ctk_Empty_Cell;
    switch (spell_data_table[spell].type) {
    case st_Summoning: return Summons_Kind();
    case st_Unit_Enchantment: return ctk_Own;
    case st_Attack_Stack:
    case st_Resist_Or_Die:
    case st_Curse:
    case st_Web:
    case st_Damage_Variable:
    case st_Resist_Or_Die_Variable: return ctk_Enemy;
    case st_Unit_Enchantment_Normal: return ctk_Own_Normal;
    case st_Curse_Normal: return ctk_Enemy_Normal;
    case st_Dispel: return ctk_Unit_Or_Vortex;
    // For the other types the record's type is enough; special spells are told apart by number.
    case st_Special:
        switch (spell) {
        case spl_Healing:
        case spl_Word_Of_Recall: return ctk_Own;
        case spl_Raise_Dead:
        case spl_Animate_Dead: return Summons_Kind();
        case spl_Warp_Creature:
        case spl_Creature_Binding:
        case spl_Warp_Wood: return ctk_Enemy;
        case spl_Earth_To_Mud:
        case spl_Cracks_Call: return ctk_Any_Cell;
        case spl_Magic_Vortex: return ctk_Empty_Cell;
        case spl_Disrupt: return ctk_Wall_Cell;
        case spl_Recall_Hero: return ctk_Own_Hero;
        default: return ctk_Any_Cell;  // a special spell without a kind of its own takes any cell
        }
    default: return ctk_Any_Cell;
    }
}

// The quick yes or no for a cell. It also records the unit found there in _scanned_battle_unit; a
// cell without a unit leaves the previous value. The tests after the first answer narrow or
// replace it.
int16_t Combat_Target_Cell_Allowed(int16_t kind, int16_t x, int16_t y)
{
    bool allowed;
    const int16_t idx = Unit_At(x, y);
    if (idx < 0) {
        // Looser than Combat_Spell_Target_Check, which refuses a cell without a unit for the kinds
        // that need one.
        allowed = kind <= 9;
    } else {
        _scanned_battle_unit = idx;
        const Battle_Unit_Record &bu = battle_units[idx];
        allowed = bu.owner_idx != HUMAN_PLAYER_IDX ? Kind_Takes_Enemy(kind, bu) : Kind_Takes_Own(kind, bu);
    }
    // The border column belongs to the defender: x = 10 fails for the attacker's half, x = 11 for
    // the defender's.
    if (kind == ctk_Attacker_Half && x <= HALF_LINE) allowed = false;
    if (kind == ctk_Defender_Half && x > HALF_LINE) allowed = false;
    // Replaces the earlier answer completely, so a unit standing on the wall section makes no
    // difference.
    if (kind == ctk_Wall_Cell) allowed = Combat_Grid_Cell_Has_City_Wall(x, y) != 0;
    if (kind == ctk_Unit_Or_Vortex && Vortex_On(x, y)) allowed = true;
    return allowed ? 1 : 0;
}

// The verdict holds a battle-unit index, COMBAT_TARGET_CELL when the cell itself is the target, or
// -1 with an optional reason.
Combat_Target_Verdict Combat_Spell_Target_Check(int16_t spell, int16_t kind, int16_t x, int16_t y)
{
    if (spell < 0 || spell >= NUM_SPELLS || !Combat_Cell_On_Grid(x, y)) return Refused(0);
    const int16_t idx = Unit_At(x, y);
    if (kind == ctk_Wall_Cell) {
        return Combat_Grid_Cell_Has_City_Wall(x, y) ? Combat_Target_Verdict{COMBAT_TARGET_CELL, 0, {0}} : Refused(0);
    }
    // When a unit shares the cell with the vortex, the unit is the target and goes through the
    // checks below.
    if (kind == ctk_Unit_Or_Vortex && Vortex_On(x, y) && idx < 0)
        return Combat_Target_Verdict{COMBAT_TARGET_CELL, 0, {0}};
    if (idx < 0) {
        if (kind == ctk_Empty_Cell || kind == ctk_Any_Cell) return Combat_Target_Verdict{COMBAT_TARGET_CELL, 0, {0}};
        if ((kind == ctk_Defender_Half && x <= HALF_LINE) || (kind == ctk_Attacker_Half && x > HALF_LINE)) {
            // The action map shows no unit here, but one may still be standing there unseen; the
            // summons is refused as occupied instead of sharing the cell.
            if (Living_Unit_On(x, y)) return Refused(TARGET_WARN_OCCUPIED);
            return Combat_Target_Verdict{COMBAT_TARGET_CELL, 0, {0}};
        }
        return Refused(0);
    }
    const Battle_Unit_Record &bu = battle_units[idx];
    if (kind == ctk_Attacker_Half || kind == ctk_Defender_Half) {
        // A visible unit blocks the summons in either half; the occupied warning is given just
        // where the half itself was right.
        const bool own_half = kind == ctk_Defender_Half ? x <= HALF_LINE : x > HALF_LINE;
        return Refused(own_half ? TARGET_WARN_OCCUPIED : 0);
    }
    if (bu.owner_idx != HUMAN_PLAYER_IDX) return Kind_Takes_Enemy(kind, bu) ? Check_Enemy(spell, idx) : Refused(0);
    return Kind_Takes_Own(kind, bu) ? Check_Own(spell, idx) : Refused(0);
}

void Combat_Spell_Target_Prompt(int16_t spell, char *text, int size)
{
    // An invalid spell leaves the name empty and the prompt is still written. A name longer than
    // 23 characters is cut to fit.
    char name[24] = "";
    if (spell > 0 && spell < NUM_SPELLS) Name_Of(spell, name, sizeof name);
    snprintf(text, (size_t)size, "Select a target for a %s spell.", name);
}
