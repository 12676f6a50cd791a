/*
 * Chooses what a spell's scenes show and play: picture and sound sources, music entries, frame
 * counts, figure positions and captions. Nothing is drawn or played here; the functions return
 * numbers or fill in text for a caller. Most answers come from fixed tables or from the spell
 * table, with a fallback when the spell is not in it. The summon caption also depends on the spell
 * the caster has in progress.
 */
#include <cstddef>
#include <cstdio>

#include "magic/Spell_Animations.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Record.h"

namespace {

struct Own_Picture {
    int16_t spell;
    const char *archive;
    int16_t entry;
};

constexpr const char *CMBTFX = "CMBTFX";
constexpr const char *SPECFX = "SPECFX";

// Spells with a picture of their own; the others show their realm's or the summoning picture.
const Own_Picture OWN_PICTURES[] = {
    {1, CMBTFX, 14},   {5, CMBTFX, 13},   {11, CMBTFX, 15},  {13, SPECFX, 11},  {15, SPECFX, 8},   {22, SPECFX, 12},
    {119, SPECFX, 12}, {25, SPECFX, 10},  {35, CMBTFX, 24},  {42, CMBTFX, 26},  {46, CMBTFX, 20},  {50, CMBTFX, 16},
    {52, SPECFX, 13},  {177, SPECFX, 13}, {186, SPECFX, 13}, {192, SPECFX, 13}, {194, SPECFX, 13}, {202, SPECFX, 13},
    {53, CMBTFX, 17},  {58, SPECFX, 40},  {61, SPECFX, 47},  {64, CMBTFX, 19},  {67, CMBTFX, 21},  {68, SPECFX, 53},
    {76, SPECFX, 44},  {81, CMBTFX, 2},   {82, CMBTFX, 1},   {83, CMBTFX, 0},   {85, SPECFX, 7},   {96, CMBTFX, 23},
    {98, SPECFX, 11},  {101, CMBTFX, 3},  {104, CMBTFX, 5},  {105, CMBTFX, 25}, {107, SPECFX, 6},  {109, CMBTFX, 33},
    {112, CMBTFX, 4},  {122, CMBTFX, 9},  {134, CMBTFX, 10}, {167, CMBTFX, 6},  {171, SPECFX, 42}, {172, CMBTFX, 8},
    {187, SPECFX, 14}, {191, SPECFX, 41}, {204, SPECFX, 9},  {210, SPECFX, 48},
};

constexpr int16_t SUMMONING_PICTURE = 22;
constexpr int16_t MIN_SCENE_FRAMES = 12;
constexpr int16_t SCENE_TAIL_PASSES = 3;

}  // namespace

// Tries the sources from the most particular to the most general: the spell's own picture, the
// shared summoning picture, then the picture of its realm. Spell 35 gives CMBTFX entry 24 from the
// first table, while an index outside the spell table and without a picture of its own ends at
// SPECFX entry 0.
Spell_Picture_Source Spell_Animation_Picture(int16_t spell_idx)
{
    for (const Own_Picture &own : OWN_PICTURES) {
        // The third value is 1 only for these two spells here, while the realm pictures below
        // always carry 1.
        if (own.spell == spell_idx)
            return {own.archive, own.entry, (int16_t)(spell_idx == spl_Earth_To_Mud || spell_idx == spl_Black_Wind)};
    }
    const bool known = spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS;
    const int16_t type = known ? spell_data_table[spell_idx].type : -1;
    // Floating Island is kept out although its type may be summoning; the two raising spells are
    // named outright and get this picture whatever their type.
    if ((type == st_Summoning && spell_idx != spl_Floating_Island) || spell_idx == spl_Raise_Dead ||
        spell_idx == spl_Animate_Dead) {
        return {CMBTFX, SUMMONING_PICTURE, 0};
    }
    int16_t realm = known ? spell_data_table[spell_idx].magic_realm : 0;
    // Realms above 5 share entry 5.
    if (realm > 5) realm = 5;
    return {SPECFX, realm, 1};
}

// The low byte of Sound is read as signed, and its sign picks the archive: 0x05 is entry 5 of
// SOUNDFX, 0xFB is -5 and so entry 5 of NEWSOUND. A spell outside the table returns -1, with the
// archive still set to SOUNDFX.
int16_t Spell_Sound_Source(int16_t spell_idx, const char **archive)
{
    *archive = "SOUNDFX";
    if (spell_data_table == nullptr || spell_idx <= 0 || spell_idx >= NUM_SPELLS) return -1;
    const int8_t sound = (int8_t)(spell_data_table[spell_idx].Sound & 0xFF);
    if (sound < 0) {
        *archive = "NEWSOUND";
        return (int16_t)-sound;
    }
    return sound;
}

// Short animations are stretched to 12 passes before the tail of 3 is added: 8 frames give 15
// passes, 20 give 23.
int16_t Spell_Square_Scene_Passes(int16_t frames)
{
    return (int16_t)((frames < MIN_SCENE_FRAMES ? MIN_SCENE_FRAMES : frames) + SCENE_TAIL_PASSES);
}

namespace {

constexpr int16_t SUMMON_FRAMES = 130;
constexpr int16_t SUMMON_FRAMES_STILL = 40;
constexpr int16_t SUMMON_RISE_FRAMES = 30;
// Indexed by realm; City_Enchantment_Music_Entry limits the realm to 5 to stay inside it.
constexpr int16_t CITY_MUSIC_BY_REALM[6] = {4, 5, 1, 3, 2, 0};

struct Scene_Building {
    int16_t spell;
    int16_t building;
};
const Scene_Building SCENE_BUILDINGS[] = {{28, 104},  {37, 101},  {146, 106}, {148, 102},
                                          {153, 103}, {163, 105}, {203, 100}};

bool Spell_In_Table(int16_t spell_idx)
{
    return spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS;
}

}  // namespace

int16_t Summon_Scene_Frames(int16_t animations_on) { return animations_on ? SUMMON_FRAMES : SUMMON_FRAMES_STILL; }

// Heroes, champions and items have fixed entries. Another subject is a unit type, counted from the
// one SUMMON_BOUND_SPELL summons: if that is 150, subject 153 gives entry 3. A result outside the
// monster entries becomes -1.
int16_t Summon_Subject_Figure(int16_t subject)
{
    int16_t entry = 0;
    if (subject == SUMMON_HERO_SECOND || subject == SUMMON_CHAMPION_SECOND) {
        entry = 44;
    } else if (subject == SUMMON_HERO || subject == SUMMON_CHAMPION) {
        entry = 45;
    } else if (subject == SUMMON_ITEM) {
        entry = 46;
    } else {
        const int16_t first = spell_data_table != nullptr ? spell_data_table[SUMMON_BOUND_SPELL].Param_Words[0] : 0;
        entry = (int16_t)(subject - first);
    }
    return entry >= 0 && entry < MONSTER_ENTRIES ? entry : (int16_t)-1;
}

int16_t Summon_Subject_Y(int16_t frame, int16_t rises)
{
    // The figure climbs 3 a frame from 152 to 65 at frame 29, then rests at 60.
    return rises && frame < SUMMON_RISE_FRAMES ? (int16_t)(152 - 3 * frame) : (int16_t)60;
}

void Summon_Caption(char *text, int size, int16_t subject, int16_t caster_idx)
{
    // Tested ahead of the ranges below, so that neither of them can claim the item. Subjects -1 to
    // -9 are heroes and lower ones champions.
    if (subject == SUMMON_ITEM) {
        snprintf(text, (size_t)size, "Item Enchanted");
    } else if (subject < -9) {
        snprintf(text, (size_t)size, "Champion Summoned");
    } else if (subject < 0) {
        snprintf(text, (size_t)size, "Hero Summoned");
    } else {
        int16_t type = subject;
        const int16_t spell = caster_idx >= 0 && caster_idx < NUM_PLAYERS ? _players[caster_idx].casting_spell_idx : 0;
        // The summoning spell in the caster's record overrides the subject passed in, so the
        // caption depends on casting_spell_idx still being set.
        if (Spell_In_Table(spell) && spell_data_table[spell].type == st_Summoning) {
            type = spell_data_table[spell].Param_Words[0];
        }
        const char *name =
            type >= 0 && type < NUM_UNIT_TYPES && _unit_type_names[type] != nullptr ? _unit_type_names[type] : "";
        snprintf(text, (size_t)size, "%s Summoned", name);
    }
}

int16_t City_Scene_Magic_Building(int16_t spell_idx)
{
    for (const Scene_Building &scene : SCENE_BUILDINGS) {
        if (scene.spell == spell_idx) return scene.building;
    }
    // 0 means that the spell's scene has no such building.
    return 0;
}

int16_t City_Enchantment_Music_Entry(int16_t spell_idx, int16_t base)
{
    // A spell outside the table is treated as realm 5, which adds 0 to the base; realm 2 adds 1.
    int16_t realm = Spell_In_Table(spell_idx) ? spell_data_table[spell_idx].magic_realm : 5;
    if (realm > 5) realm = 5;
    return (int16_t)(base + CITY_MUSIC_BY_REALM[realm]);
}

namespace {

// Two spells have fixed numbers; the others take theirs from the first parameter word, or 0 when
// the spell is not in the table.
int16_t Global_Scene_Number(int16_t spell_idx)
{
    if (spell_idx == spl_Death_Wish) return 23;
    if (spell_idx == spl_Great_Unsummoning) return 24;
    return Spell_In_Table(spell_idx) ? spell_data_table[spell_idx].Param_Words[0] : (int16_t)0;
}

}  // namespace

int16_t Global_Scene_Picture(int16_t spell_idx)
{
    // Awareness differs in its picture only; its music still follows its scene number.
    return spell_idx == spl_Awareness ? (int16_t)41 : Global_Scene_Number(spell_idx);
}

int16_t Global_Scene_Music_Entry(int16_t spell_idx)
{
    const int16_t number = Global_Scene_Number(spell_idx);
    // Number 5 plays entry 24 and number 21 entry 40; from 22 up, entry 40 is shared, which takes
    // in the fixed numbers 23 and 24.
    return number < 22 ? (int16_t)(number + 19) : (int16_t)40;
}
