// A hero's rise in level and the lines that show what its level brings.
#include <cstdio>

#include "heroes/Hero_Popups.h"
#include "heroes/Heroes_Services.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battle_Unit_Record.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"

const char *const USW_HeroLevels[9] = {"Hero", "Myrmidon",   "Captain",    "Commander", "Champion",
                                       "Lord", "Grand Lord", "Super Hero", "Demi-God"};

// The order here is the order of lines in the specials list. Abilities with two strengths have a
// plain entry followed by a super one with the same text, picture and help; the last three have
// one strength. Each mask is a single bit, and Agility's plain bit is the top one, so masks need
// an unsigned 32-bit type.
const Hero_Ability_Label hero_ability_labels[NUM_HERO_ABILITY_LABELS] = {
    {0x1, "Leadership", false, 43, 515},         {0x2, "Leadership", true, 43, 515},
    {0x8, "Legendary", false, 45, 516},          {0x10, "Legendary", true, 45, 516},
    {0x40, "Blademaster", false, 47, 517},       {0x80, "Blademaster", true, 47, 517},
    {0x200, "Armsmaster", false, 46, 518},       {0x400, "Armsmaster", true, 46, 518},
    {0x1000, "Constitution", false, 50, 519},    {0x2000, "Constitution", true, 50, 519},
    {0x8000, "Might", false, 52, 520},           {0x10000, "Might", true, 52, 520},
    {0x40000, "Arcane Power", false, 54, 521},   {0x80000, "Arcane Power", true, 54, 521},
    {0x200000, "Sage", false, 61, 522},          {0x400000, "Sage", true, 61, 522},
    {0x1000000, "Prayermaster", false, 57, 523}, {0x2000000, "Prayermaster", true, 57, 523},
    {0x80000000, "Agility", false, 143, 627},    {0x4000000, "Agility", true, 143, 627},
    {0x8000000, "Lucky", false, 58, 524},        {0x10000000, "Charmed", false, 59, 525},
    {0x20000000, "Noble", false, 60, 526},
};

// Takes exactly one ability bit; a combination of bits matches nothing and gives 0. Integer
// division drops fractions: at level 4, l1 is 5, so 0x1 gives 5 / 3 = 1, 0x2 gives 2, 0x10 gives
// 45 / 2 = 22 and 0x80 gives 15 / 4 = 3.
int Hero_Ability_Bonus(uint32_t mask, int level)
{
    const int l1 = level + 1;
    switch (mask) {
    case 0x1: return l1 / 3;
    case 0x2: return l1 / 2;
    case 0x8: return l1 / 3;
    case 0x10: return (9 * l1) / 2;
    case 0x40: return l1 / 2;
    case 0x80: return (3 * l1) / 4;
    case 0x200: return 2 * l1;
    case 0x400: return 3 * l1;
    case 0x200000: return 3 * l1;
    case 0x400000: return (9 * l1) / 2;
    // These have table entries too, so without this case the loop below would give them l1. The 0
    // also keeps them out of the specials list.
    case 0x8000000:
    case 0x10000000:
    case 0x20000000: return 0;
    default: break;
    }
    // Constitution, Might, Arcane Power, Prayermaster, Agility: L+1 plain, 3L+3 super.
    for (const Hero_Ability_Label &label : hero_ability_labels) {
        if (label.mask == mask) return label.super ? 3 * l1 : l1;
    }
    return 0;
}

namespace {

constexpr int HIGHEST_LEVEL = 8;

// The record of a wizard's hero unit, or nullptr.
const Hero_Record *Wizards_Hero(int16_t unit_idx)
{
    // The bounds are tested before the tables are indexed. Neutral units, ordinary unit types and
    // heroes without a valid slot all give nullptr, which callers take as nothing to do.
    if (_UNITS == nullptr || unit_idx < 0 || unit_idx >= _units) return nullptr;
    const Unit_Record &unit = _UNITS[unit_idx];
    if (unit.owner_idx < 0 || unit.owner_idx >= NEUTRAL_PLAYER_IDX || unit.type >= NUM_HERO_TYPES ||
        unit.Hero_Slot < 0 || unit.Hero_Slot >= NUM_HERO_SLOTS || _HEROES2[unit.owner_idx] == nullptr) {
        return nullptr;
    }
    // Hero records are kept per player by hero type, not by slot.
    return &_HEROES2[unit.owner_idx][unit.type];
}

}  // namespace

// The caller provides room for HERO_SPECIALS_ROOM lines. The count is set even when the unit is
// not a wizard's hero, in which case it is 0.
void Hero_Build_Specials_List(int16_t unit_idx, Hero_Special_Line *list, int16_t *count)
{
    *count = 0;
    const Hero_Record *hero = Wizards_Hero(unit_idx);
    if (hero == nullptr) return;
    int level = _UNITS[unit_idx].Level;
    // Keeps the index into the nine level names, and the picture and help numbers built from it,
    // within range.
    level = level < 0 ? 0 : level > HIGHEST_LEVEL ? HIGHEST_LEVEL : level;
    // Claims the next line, fills in its numbers and returns its text buffer for the caller to
    // write. It does not check for room, so the caller must.
    auto add = [&](int16_t picture, int16_t help) -> char * {
        Hero_Special_Line &line = list[*count];
        line.picture = picture;
        line.help = help;
        (*count)++;
        return line.text;
    };
    // Level 3 gives "Commander" with picture 105 and help 536.
    snprintf(add((int16_t)(102 + level), (int16_t)(HERO_LEVEL_HELP_FIRST + level)), HERO_SPECIAL_TEXT, "%s",
             USW_HeroLevels[level]);
    if (level == 2 || level == 5 || level == 8)
        snprintf(add(125, (int16_t)(UNIT_ROW_HELP_FIRST + ur_To_Hit_Bonus)), HERO_SPECIAL_TEXT, "+1 To Hit");
    for (const Hero_Ability_Label &label : hero_ability_labels) {
        // Stops one line short of the room so that the caster line can still be added.
        if ((hero->abilities & label.mask) == 0 || *count >= HERO_SPECIALS_ROOM - 1) continue;
        const int value = Hero_Ability_Bonus(label.mask, level);
        // A bonus can round down to nothing: plain Leadership first appears at level 2, where 3 /
        // 3 = 1.
        if (value <= 0) continue;
        char *text = add(label.picture, label.help);
        const char *mark = label.super ? "}" : "";
        // Both Sage strengths show research points without a plus sign: at level 4, "Sage 15 rp",
        // where Might reads "Might +5".
        if (label.mask == 0x200000 || label.mask == 0x400000) {
            snprintf(text, HERO_SPECIAL_TEXT, "%s%s %d rp", label.text, mark, value);
        } else {
            snprintf(text, HERO_SPECIAL_TEXT, "%s%s +%d", label.text, mark, value);
        }
    }
    if (hero->Casting_Skill > 0 && *count < HERO_SPECIALS_ROOM) {
        // The mana figures come from a temporary battle record, zeroed first and filled from the
        // unit.
        Battle_Unit_Record bu = {};
        Load_Battle_Unit(unit_idx, &bu);
        Hero_Caster_Text(add(55, CASTER_HELP), HERO_SPECIAL_TEXT, bu.Mana_Left, bu.Caster_Mana);
    }
}

void Hero_Caster_Text(char *text, int size, int mana_left, int caster_mana)
{
    // With 12 left of 20 the text is "Caster 12 (20) mp"; at full mana it is "Caster 20 mp".
    if (mana_left < caster_mana) {
        snprintf(text, (size_t)size, "Caster %d (%d) mp", mana_left, caster_mana);
    } else {
        snprintf(text, (size_t)size, "Caster %d mp", caster_mana);
    }
}

void Hero_LevelUp_Popup(int16_t unit_idx)
{
    if (Wizards_Hero(unit_idx) == nullptr) return;
    Unit_Record &unit = _UNITS[unit_idx];
    // Level 7 may still rise to 8; a hero at 8 is left alone and nothing is shown.
    if (unit.Level > HIGHEST_LEVEL - 1) return;
    unit.Level = (int8_t)(unit.Level + 1);
    // Called after the level is stored, so the new level is the one in the unit's record.
    Heroes_Level_Up(unit_idx);
}
