/*
 * Drives the game as a state machine over current_screen: each pass finds that number in
 * screen_table and calls the function at the same index of screen_functions. The path functions
 * wrap screens that need work around them, such as loading a game, setting the palette or clearing
 * the world records. A new game passes from New_Game_Path to Continue_Path, which loads it from
 * the continue slot like any saved game, and then to Main_Screen_Path. Running the main screen
 * marks a game as played, and the next main menu pass uses that mark to wipe the records.
 */
#include "shell/Screen_Control.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "shell/Background_Music.h"
#include "shell/Demo_Show.h"
#include "world/ALLOC.h"
#include <cstdio>

#include "Core_Services.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Input.h"
#include "Mouse.h"
#include "ORV2.h"
#include "Palette.h"
#include "STU_Log.h"
#include "Video.h"
#include "cities/screens/CityList_Screen.h"
#include "cities/screens/City_Screen.h"
#include "cities/screens/Production_Screen.h"
#include "combat/Combat_Entry.h"
#include "dev/PoC_Screen.h"
#include "dev/Test_Screen.h"
#include "heroes/screens/Item_Screen.h"
#include "info/screens/Advisor_Screen.h"
#include "info/screens/ArmyList_Screen.h"
#include "info/screens/Hall_Of_Fame.h"
#include "magic/screens/Magic_Screen.h"
#include "magic/screens/Spellbook_Screen.h"
#include "newgame/Newgame_Control.h"
#include "overland/Game_Resources.h"
#include "overland/Load_Screen.h"
#include "overland/Main_Menu.h"
#include "overland/Main_Screen.h"
#include "overland/Resume_Game.h"
#include "overland/Road_Build_Screen.h"
#include "player/Winner.h"
#include "random.h"
#include "turn/screens/Diplomacy_Screen.h"
#include "turn/screens/Next_Turn_Screen.h"
#include "world/Game_Settings.h"
#include "world/Item_Record.h"
#include "world/LOADSAVE.h"
#include "world/Map_Feature_Records.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/World_Blocks.h"

int16_t current_screen = scr_Main_Menu_Screen;
int16_t g_modal_screen = -1;
int16_t previous_screen = scr_Main_Menu_Screen;
int16_t quit_game_flag = 0;
int16_t g_magic_exe_context = 1;
int16_t g_headless_unattended = 0;
int16_t g_unattended_frames = HEADLESS_UNATTENDED_FRAMES;
int16_t g_headless_turn_wait = 0;
int16_t g_world_turn_running = 0;

namespace {

constexpr int BLOCK_HEADER_BYTES = 16;

// Set by Main_Screen_Path and cleared by Main_Menu_Path once the records are reset, so one game
// causes one reset. No_Screen also reads it to choose where to go.
int16_t m_game_played = 0;
// 1 from a new game's making until the continue path has loaded it: that game still gets the
// turn-0 offer to name its starting city; any other loaded game has had it.
int16_t m_new_game_made = 0;
int16_t m_headers_saved = 0;
uint8_t m_units_header[BLOCK_HEADER_BYTES];
uint8_t m_items_header[BLOCK_HEADER_BYTES];
uint8_t m_lairs_header[BLOCK_HEADER_BYTES];

// The memory-block headers sit in the paragraph before each table.
uint8_t *Block_Header(void *table) { return static_cast<uint8_t *>(table) - BLOCK_HEADER_BYTES; }

// The three saved headers are put back after the fills, so they end as they were when copied,
// whatever the fills wrote there.
void Reset_Game_Records(void)
{
    // A nonzero command-line seed is set again at every reset, so each later game of the run
    // starts from the same seed.
    if (_cmd_line_seed != 0)
        Set_Random_Seed((uint32_t)_cmd_line_seed);
    else
        Randomize();

    _turn = 0;
    _given_chance_to_rename_home_city = 0;
    magic_master_idx = -1;
    g_conquest_winner_idx = -1;
    m_magic_winner_idx = -1;

    World_Block_Fill(WB_PLAYERS, 0);
    // A signed 16-bit field that nothing writes afterwards reads 0xCCCC, which is -13108 and not
    // 0; the player records above start from zero instead.
    for (World_Block_Id id : {WB_UNITS, WB_ITEMS, WB_CITIES, WB_LAIRS}) World_Block_Fill(id, 0xCC);

    if (m_headers_saved) {
        memcpy(Block_Header(_UNITS), m_units_header, BLOCK_HEADER_BYTES);
        memcpy(Block_Header(_ITEMS), m_items_header, BLOCK_HEADER_BYTES);
        memcpy(Block_Header(_LAIRS), m_lairs_header, BLOCK_HEADER_BYTES);
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Screen_Control: world records reset for a new game");
}

void Main_Menu_Path(void)
{
    if (m_game_played) {
        // The game as the player left it, before its records are cleared for the next.
        Core_Note_Game("the game left");
        Reset_Game_Records();
        m_game_played = 0;
    }
    g_magic_exe_context = 1;
    // Copied once and then kept, because every later reset restores from these copies.
    if (!m_headers_saved) {
        memcpy(m_units_header, Block_Header(_UNITS), BLOCK_HEADER_BYTES);
        memcpy(m_items_header, Block_Header(_ITEMS), BLOCK_HEADER_BYTES);
        memcpy(m_lairs_header, Block_Header(_LAIRS), BLOCK_HEADER_BYTES);
        m_headers_saved = 1;
    }
    Load_Palette(2, -1, 0);
    Apply_Palette();
    Main_Menu_Screen();
    previous_screen = scr_Main_Menu_Screen;
}

void Continue_Path(void)
{
    // Taken and cleared before the load, so a refused load uses the mark up too, and a later
    // continue counts as an ordinary saved game.
    int16_t new_game = m_new_game_made;
    m_new_game_made = 0;
    Load_VEZ_Resources_Once();
    Enable_Cancel();
    if (!Load_SAVE_GAM(SAVE_GAM_SLOT_CONTINUE)) {
        // A refused or missing continue file leaves the world as it was; the player is told why
        // and gets the main menu back instead of losing the session.
        const char *why = Load_SAVE_GAM_Refusal();
        STU_LOG(SEV_ERROR, LC_KEL_SCR, "Continue: the saved game was not loaded: %s", why);
        fprintf(stderr, "Tolva: the saved game could not be loaded: %s\n", why);
        LOADSAVE_Warn_Player("The saved game could not be loaded.");
        current_screen = scr_Main_Menu_Screen;
        return;
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Continue: the continue game loaded, turn %d", (int)_turn);
    Load_Palette(0, -1, 0);
    Calculate_Remap_Colors();
    Set_Button_Down_Offsets(1, 1);
    Cycle_Palette_Color(198, 40, 0, 0, 63, 0, 0, 1);
    Apply_Palette();
    Fade_In();
    current_screen = scr_Main_Screen;
    // After New_Game_Path the mark is 1 and this stores 0, leaving the naming offer open; a plain
    // continue stores 1 and closes it.
    _given_chance_to_rename_home_city = new_game ? 0 : 1;
    // Set after the load, so it replaces whatever banner the loaded record holds.
    _players[NEUTRAL_PLAYER_IDX].banner_id = NEUTRAL_BANNER;
    Clear_Fields();
    Loaded_Game_Update();
    m_magic_winner_idx = -1;
    g_conquest_winner_idx = -1;
}

void Load_Path(void)
{
    Load_VEZ_Resources_Once();
    // Read before the load screen runs so that a change of the setting can be seen afterwards.
    // Music starts here only when the value has become 1: 0 to 1 starts it, while 1 to 1 leaves it
    // alone.
    uint16_t music_before = magic_set.words[GS_BACKGROUND_MUSIC];
    Load_Screen();
    if (current_screen == scr_Main_Screen) Enable_Cancel();
    m_magic_winner_idx = -1;
    g_conquest_winner_idx = -1;
    destroy_combat_city = 0;
    uint16_t music_after = magic_set.words[GS_BACKGROUND_MUSIC];
    if (music_after != music_before && music_after == 1) Play_Background_Music();
}

void Main_Screen_Path(void)
{
    m_game_played = 1;
    g_magic_exe_context = 0;
    Load_Palette(0, -1, 0);
    Set_Button_Down_Offsets(1, 1);
    Cycle_Palette_Color(198, 40, 0, 0, 63, 0, 0, 1);
    Apply_Palette();
    // The two pages get different fill colours, each over the full 320 by 200 pixels since the
    // corners are inclusive. The off page must be selected again before Main_Screen runs.
    Set_Page_Off();
    Fill(0, 0, 319, 199, 7);
    Set_Page_On();
    Fill(0, 0, 319, 199, 5);
    Set_Page_Off();
    Main_Screen();
    previous_screen = scr_Main_Screen;
}

// Reached in two ways: for a number that is not in the table, and through the table for entries
// that name this function. For example, 116 leads to 105 while a game is in play and to 0
// otherwise.
void No_Screen(void)
{
    // Nothing in the game produces these numbers; a script may. The loop must not spin on them.
    int16_t next = m_game_played ? scr_Main_Screen : scr_Main_Menu_Screen;
    STU_LOG(SEV_WARN, LC_KEL_SCR, "Screen_Control: screen %d names no screen; going to screen %d", (int)current_screen,
            (int)next);
    current_screen = next;
}

void New_Game_Path(void)
{
    // Any nonzero result counts as a game made and goes on to the continue path; zero goes back to
    // the main menu.
    m_new_game_made = Newgame_Control() != 0 ? 1 : 0;
    current_screen = m_new_game_made ? scr_Continue : scr_Main_Menu_Screen;
}

// Nothing runs for it: the loop ends on it.
void Quit_Path(void) {}

void Hall_Of_Fame_Path(void)
{
    Hall_Of_Fame_Screen();
    current_screen = scr_Main_Menu_Screen;
}

// Shows nothing itself and passes straight on, so the next pass runs the main screen.
void Settings_Path(void) { current_screen = scr_Main_Screen; }

// The table holds functions without parameters, so this wrapper supplies the argument.
void Advisor_Path(void) { Advisor_Screen(-1); }

// The function of each screen, in the order of screen_table.
void (*const screen_functions[])(void) = {
#define SCREEN_FUNCTION(id, number, name, short_name, run) run,
    SCREEN_TABLE(SCREEN_FUNCTION)
#undef SCREEN_FUNCTION
};
// Both arrays must stay equally long and in the same order, because Screen_Control_Pass uses an
// index from one in the other.
static_assert(sizeof screen_functions / sizeof screen_functions[0] == SCREEN_TABLE_COUNT);

}  // namespace

int16_t Screen_Control_Game_Played(void) { return m_game_played; }

// Searches in order because the numbers have gaps, such as 15 to 100. The pointer leads into
// screen_table itself, and the caller's index arithmetic depends on that.
const Screen_Table_Entry *Screen_Table_Find(int screen)
{
    for (const Screen_Table_Entry &entry : screen_table) {
        if (entry.number == screen) return &entry;
    }
    return nullptr;
}

// Failure is -1 because 0 is the main menu's number. Only the long name matches: "item_screen"
// gives 109, but "Item" gives -1.
int Screen_Table_From_Name(const char *name)
{
    if (name == nullptr) return -1;
    for (const Screen_Table_Entry &entry : screen_table) {
        if (strcasecmp(entry.name, name) == 0) return entry.number;
    }
    return -1;
}

void Screen_Control_Pass(void)
{
    Clear_Fields();
    Set_Mouse_List(1, mouse_list_default);
    const Screen_Table_Entry *entry = Screen_Table_Find(current_screen);
    if (entry == nullptr) {
        No_Screen();
        return;
    }
    // The distance from the table's start is the index: City_Screen, number 100, is the eighth
    // entry and so gives index 7.
    screen_functions[entry - screen_table]();
}

// Demo_Show_Finish is called only once the quit number is current; when it returns true, the loop
// goes on with another pass.
void Screen_Control(void)
{
    // The main menu's demo at its end leaves every screen as a quit does, for the main menu.
    while (current_screen != scr_Quit_To_DOS || Demo_Show_Finish()) Screen_Control_Pass();
}
