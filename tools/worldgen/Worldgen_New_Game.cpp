// The steps of a new game around the world generator, as the menus take them.
#include "Worldgen_New_Game.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "newgame/New_Game_Resets.h"
#include "newgame/Player_Setup.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/LOADER.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Presets.h"
#include "world/World_Blocks.h"
#include "worldgen/World_Generation.h"

namespace {

// Common, uncommon and rare start spells of a realm of b books (b = 1..10), as the wizard screens
// fill them for a preset wizard.
const int m_select_count_common[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const int m_select_count_uncommon[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
const int m_select_count_rare[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

}  // namespace

// The world records as the main menu leaves them before a new game.
void Reset_Game_Records(void)
{
    _turn = 0;
    World_Block_Fill(WB_PLAYERS, 0);
    for (World_Block_Id id : {WB_UNITS, WB_ITEMS, WB_CITIES, WB_LAIRS}) World_Block_Fill(id, 0xCC);
}

// The human as the wizard screens leave a preset wizard, with the race and banner screens' choices.
void Human_Preset_Wizard(int16_t preset, int16_t race, int16_t banner)
{
    const Wizard_Preset_Record &record = _wizard_presets_table[preset];
    Player_Record &human = _players[0];
    human.wizard_id = (uint8_t)preset;
    snprintf(human.name, sizeof human.name, "%.*s", WIZARD_PRESET_NAME_SIZE, record.name);
    const int16_t books[NUM_REALMS] = {record.Nature, record.Sorcery, record.Chaos, record.Life, record.Death};
    memset(human.retorts, 0, sizeof human.retorts);
    if (record.retort >= 0 && record.retort < NUM_RETORTS) human.retorts[record.retort] = 1;
    int16_t *spells = _player_start_spells[0];
    memset(spells, 0, sizeof(int16_t) * NUM_START_SPELLS);
    for (int realm = 0; realm < NUM_REALMS; realm++) {
        human.spellranks[realm] = books[realm];
        int b = books[realm] > 10 ? 10 : books[realm];
        if (b <= 1) continue;
        int base = realm * START_SPELLS_PER_REALM;
        for (int k = 0; k < m_select_count_common[b - 1]; k++) spells[base + k] = _default_spells[base + k];
        for (int k = 0; k < m_select_count_uncommon[b - 1]; k++) spells[base + 10 + k] = _default_spells[base + 10 + k];
        if (m_select_count_rare[b - 1] > 0) spells[base + 12] = _default_spells[base + 12];
    }
    human.banner_id = (uint8_t)banner;
    NEWG_Clicked_Race = race;
}

// What the new game does after the map generator: quiet events, then the players' first values
// (gold, tax rate, casting skill, power shares, the computer wizards' personalities and strategy
// counters, summoning circles, relations). The neutral player's hero and item places stay empty.
void Finish_New_Game(void)
{
    Initialize_Events();
    Init_Runtime();
    for (int p = 0; p < NUM_PLAYERS; p++) {
        for (int k = 0; k < NUM_HERO_SLOTS; k++) {
            _players[p].Heroes[k].unit_idx = -1;
            for (int i = 0; i < 3; i++) _players[p].Heroes[k].Items[i] = -1;
        }
        for (int i = 0; i < 4; i++) _players[p].Vault_Items[i] = -1;
    }
}

void Make_New_Game(const New_Game_Choices &choices)
{
    Allocate_Data_Space(6100);
    Unit_Type_Table_Reset();
    Load_TERRSTAT();
    Load_SPELLDAT();
    Units_Upkeeps();
    Reset_Game_Records();
    _landsize = choices.landsize;
    _magic = choices.magic;
    _difficulty = choices.difficulty;
    _num_players = choices.players;
    Human_Preset_Wizard(choices.wizard, choices.race, choices.banner);
    Set_Random_Seed(choices.seed);
    Init_New_Game();
    Finish_New_Game();
}
