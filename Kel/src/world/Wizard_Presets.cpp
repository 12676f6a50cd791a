/*
 * Holds the fixed data for setting up wizards in a new game: the presets with their books and
 * retort, and the default start spells grouped by realm. Wizard_Preset_Books translates a preset's
 * books into the order the player record uses. The start-spell rows and the chosen race are plain
 * globals that other code fills in.
 */
#include "world/Wizard_Presets.h"

#include "world/Spell_Ids.h"

// The initializers are positional, so the numbers read Life, Sorcery, Nature, Death, Chaos: the
// second row has 6 Sorcery and 5 Nature books. A row's position is its preset number, and the
// custom row must stay at WIZARD_PRESET_CUSTOM.
const Wizard_Preset_Record _wizard_presets_table[NUM_WIZARD_PRESETS] = {
    {"Merlin", 5, 0, 5, 0, 0, rtr_Sage_Master},
    {"Raven", 0, 6, 5, 0, 0, -1},
    {"Sharee", 0, 0, 0, 5, 5, rtr_Conjurer},
    {"Lo Pan", 0, 5, 0, 0, 5, rtr_Channeler},
    {"Jafar", 0, 10, 0, 0, 0, rtr_Alchemy},
    {"Oberic", 0, 0, 5, 0, 5, rtr_Mana_Focusing},
    {"Rjak", 0, 0, 0, 9, 0, rtr_Infernal_Power},
    {"Sss'ra", 4, 0, 0, 0, 4, rtr_Dudazan},
    {"Tauron", 0, 0, 0, 0, 10, rtr_Chaos_Mastery},
    {"Freya", 0, 0, 10, 0, 0, rtr_Nature_Mastery},
    {"Horus", 5, 5, 0, 0, 0, rtr_Archmage},
    {"Ariel", 10, 0, 0, 0, 0, rtr_Charismatic},
    {"Tlaloc", 0, 0, 4, 5, 0, rtr_Warlord},
    {"Kali", 0, 5, 0, 5, 0, rtr_Artificer},
    {"Custom", 0, 0, 0, 0, 0, -1},
};

// clang-format off
const int16_t _default_spells[NUM_START_SPELLS] = {
    // Nature
    spl_Nature_Common_6,     spl_Stone_Skin,          spl_Nature_Common_9,     spl_Water_Walking,
    spl_Giant_Strength,      spl_Web,                 spl_Earth_To_Mud,        spl_Wall_Of_Stone,
    spl_Resist_Elements,     spl_Earth_Lore,          spl_Nature_Uncommon_7,   spl_Change_Terrain,
    spl_Nature_Rare_7,
    // Sorcery
    spl_Sorcery_Common_9,    spl_Sorcery_Common_10,   spl_Sorcery_Common_5,    spl_Floating_Island,
    spl_Confusion,           spl_Counter_Magic,       spl_Word_Of_Recall,      spl_Sorcery_Common_2,
    spl_Resist_Magic,        spl_Guardian_Wind,       spl_Flight,              spl_Sorcery_Uncommon_10,
    spl_Sorcery_Rare_5,
    // Chaos
    spl_Chaos_Common_3,      spl_Chaos_Common_10,     spl_Eldritch_Weapon,     spl_Chaos_Common_4,
    spl_Corruption,          spl_Warp_Creature,       spl_Shatter,             spl_Wall_Of_Fire,
    spl_Disrupt,             spl_Warp_Wood,           spl_Chaos_Uncommon_1,    spl_Chaos_Uncommon_7,
    spl_Chaos_Rare_6,
    // Life
    spl_Heroism,             spl_Life_Common_9,       spl_Holy_Armor,          spl_Life_Common_7,
    spl_Healing,             spl_Holy_Weapon,         spl_Life_Common_2,       spl_Endurance,
    spl_Light,               spl_Bless,               spl_Resurrection,        spl_Life_Uncommon_6,
    spl_Life_Rare_7,
    // Death
    spl_Life_Drain,          spl_Death_Common_6,      spl_Weakness,            spl_Dark_Rituals,
    spl_Black_Sleep,         spl_Darkness,            spl_Death_Common_8,      spl_Death_Common_1,
    spl_Mana_Leak,           spl_Cloak_Of_Fear,       spl_Death_Uncommon_4,    spl_Black_Channels,
    spl_Death_Rare_4,
};
// clang-format on

int16_t _player_start_spells[NUM_PLAYERS][NUM_START_SPELLS];

int16_t NEWG_Clicked_Race;

void Wizard_Preset_Books(int16_t preset, int16_t books[NUM_REALMS])
{
    // A preset number out of range falls back to the custom row, which gives zero books in every
    // realm.
    const Wizard_Preset_Record &record =
        _wizard_presets_table[preset >= 0 && preset < NUM_WIZARD_PRESETS ? preset : WIZARD_PRESET_CUSTOM];
    // Copied field by field because the two orders differ: the second row's 0, 6, 5, 0, 0 comes
    // out as 5, 6, 0, 0, 0.
    books[sbr_Nature] = record.Nature;
    books[sbr_Sorcery] = record.Sorcery;
    books[sbr_Chaos] = record.Chaos;
    books[sbr_Life] = record.Life;
    books[sbr_Death] = record.Death;
}
