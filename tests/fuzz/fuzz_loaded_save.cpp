// The game's use of a loaded save, not only its check: an image that passes the saved-game check
// is repaired and read into the world as the load does, the resume runs as after a load
// (Loaded_Game_Update), then one stage is played: a frame of the main screen or a stage of the
// world turn, with every screen that opens ending by itself. Refusals and fatal ends of the
// archive path end one input, through the exit hook; a wild read or write shows under the
// sanitizers.
//
// A whole world turn costs as much as ten other inputs, and most of it goes to the computer players
// and what the screens show. Each input pays for one stage: the image's bytes at a wide stride choose
// it (Stage_Of), so that most mutations keep an input's stage and some move it; over a corpus
// every stage is reached, the whole turn among them.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "EXIT.h"
#include "Fuzz_Survive.h"
#include "Fuzz_Temp_Folder.h"
#include "Init_Drivers.h"
#include "Input.h"
#include "LBX_Load.h"
#include "STU_GRAF.h"
#include "Text_Rows.h"
#include "ai/AI_Next_Turn.h"
#include "cities/City_Records.h"
#include "heroes/Offers.h"
#include "magic/Spell_Learning.h"
#include "overland/Game_Resources.h"
#include "overland/Main_Screen.h"
#include "overland/Resume_Game.h"
#include "player/Magic_Power.h"
#include "player/Relations.h"
#include "player/Report_Queues.h"
#include "player/Winner.h"
#include "random.h"
#include "sdl2_PFL.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "turn/City_Changes.h"
#include "turn/City_Recalculation.h"
#include "turn/Computer_Diplomacy.h"
#include "turn/Experience_Healing.h"
#include "turn/Next_Turn.h"
#include "turn/Random_Events.h"
#include "turn/Treasury_Upkeep.h"
#include "turn/Turn_Services.h"
#include "turn/screens/Chancellor_Screen.h"
#include "turn/screens/Next_Turn_Screen.h"
#include "world/ALLOC.h"
#include "world/City_Growth.h"
#include "world/Game_Settings.h"
#include "world/LOADSAVE.h"
#include "world/Square_Queries.h"
#include "world/Stack_Orders.h"
#include "world/Unit_Record.h"
#include "world/Wizard_Economy.h"
#include "world/Wizard_History.h"

#ifndef TOLVA_BINARY_DIR
#error "fuzz_loaded_save needs TOLVA_BINARY_DIR"
#endif

namespace {

constexpr int16_t UNATTENDED_FRAMES = 2;

std::string m_user;
std::vector<uint8_t> m_image;

// A clock a second ahead at every reading, started anew with each input: every wait for a frame
// is over at once, and the resume's random seed, taken from the clock, is the same at every run
// of one input.
uint64_t m_now = 0;
uint64_t Racing_Clock(void)
{
    m_now += 1000;
    return m_now;
}

// The stages of the world turn, each the game's own steps in the turn's order, on the random
// stream the turn plays on.
void Computer_Players(void)
{
    AI_Kill_Lame_Units();
    AI_Next_Turn();
    Next_Turn_Process_Purify();
}

void Cities(void)
{
    All_City_Calculations();
    All_Outpost_Population_Growth();
    Apply_City_Changes();
    All_City_Nightshade_Count();
    All_City_Removed_Buildings();
    All_City_Calculations();
}

void Economy_And_Events(void)
{
    Decrease_Peace_Duration();
    Update_Players_Gold_Reserve();
    Players_Update_Magic_Power();
    Players_Apply_Magic_Power();
    Players_Check_Spell_Research();
    if (Turn_Events_Held() == 0 && magic_set.words[GS_RANDOM_EVENTS] == 1) Determine_Event();
    Event_Twiddle();
    if (magic_master_idx != -1) return;
    Players_Apply_Upkeeps__WIP();
    Determine_Offer();
}

void Diplomacy(void)
{
    Diplomacy_Growth_For_Enchantments();
    Diplomacy_Growth();
    Determine_First_Contacts();
    NPC_To_NPC_Treaty_Negotiations();
    NPC_To_Human_Diplomacy();
    Resolve_Delayed_Diplomacy_Orders();
    End_Of_Turn_Diplomacy_Adjustments();
    Modifier_Diplomacy_Adjustments();
}

void Spells_And_Units(void)
{
    All_Players_Apply_Spell_Casting();
    Delete_Dead_Units();
    Do_All_Units_XP_Check();
    Heal_All_Units();
    Record_History();
    Cool_Off_Volcanoes();
    Update_Units_MvsSts();
}

// The turn's reports, as far as the cities and the economy fill them, on the end-of-turn scroll.
void End_Of_Turn_Messages(void)
{
    Initialize_Reports();
    Economy_And_Events();
    Cities();
    Chancellor_Screen__WIP(0);
}

void Whole_Turn(void) { Next_Turn_Proc(); }

// The main screen as the player first sees it after the load.
void Main_Screen_Frame(void) { Main_Screen_Draw(); }

// The stages by weight: the whole turn and the end-of-turn scroll, which play most of the others
// and cost several inputs each, come once in 128 inputs; the computer players, the widest, most often.
struct Stage {
    void (*run)(void);
    uint32_t weight;
};
constexpr Stage STAGES[] = {
    {Whole_Turn, 1}, {End_Of_Turn_Messages, 1}, {Main_Screen_Frame, 16}, {Computer_Players, 29},
    {Cities, 20},    {Economy_And_Events, 20},  {Diplomacy, 16},         {Spells_And_Units, 25}};

constexpr uint32_t Total_Weight(void)
{
    uint32_t total = 0;
    for (const Stage &stage : STAGES) total += stage.weight;
    return total;
}
static_assert(Total_Weight() == 128);

// Every 61st byte of the image, summed: a mutation of one byte moves the stage about one time in 61.
constexpr size_t STAGE_STRIDE = 61;

const Stage &Stage_Of(const uint8_t *data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += STAGE_STRIDE) sum += data[i];
    uint32_t pick = sum % Total_Weight();
    for (const Stage &stage : STAGES) {
        if (pick < stage.weight) return stage;
        pick -= stage.weight;
    }
    return STAGES[0];
}

void Run_Stage(const Stage &stage)
{
    if (stage.run == Whole_Turn || stage.run == Main_Screen_Frame) {
        stage.run();
        return;
    }
    // As inside the world turn: its flag raised (also through a fatal end), its random stream in place.
    struct World_Turn_Running {
        World_Turn_Running() { g_world_turn_running = 1; }
        ~World_Turn_Running() { g_world_turn_running = 0; }
    } running;
    Set_Random_Seed(RNG_AI_Turn_Seed);
    stage.run();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    m_user = Fuzz_Temp_Folder("loaded-save");
    Install_Throw_On_Fatal();
    SDL_Init(SDL_INIT_EVENTS);
    Init_Drivers(-1, 0, nullptr);
    Allocate_Data_Space(6100);
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(TOLVA_BINARY_DIR "/standin");
    STU_GRAF_Set_User_Data_Dir(m_user.c_str());
    LBX_Close();
    Load_VEZ_Resources_Once();
    // Screens that wait on the player end by themselves after two frames (the first draws, the
    // second runs the loop once more), and their frames wait for nothing.
    g_headless_unattended = 1;
    g_unattended_frames = UNATTENDED_FRAMES;
    wait_for_input_unattended_frames = UNATTENDED_FRAMES;
    Platform_Set_Clock(Racing_Clock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char why[256];
    if (!Save_Game_Check_Image(data, size, why, (int)sizeof why)) return 0;
    m_image.assign(data, data + size);
    Save_Game_Repair_Image(m_image.data(), m_image.size());
    Save_Game_Read_Image(m_image.data(), m_image.size());
    // Nothing of the input before: the clock starts anew, and the world turn's random stream, which
    // a game some turns on may have anywhere, is the image's own.
    m_now = 0;
    RNG_AI_Turn_Seed = (uint32_t)std::hash<std::string_view>{}(std::string_view((const char *)data, size));
    magic_set.words[GS_BACKGROUND_MUSIC] = 0;
    magic_set.words[GS_SOUND_EFFECTS] = 0;
    magic_master_idx = -1;
    m_magic_winner_idx = -1;
    g_conquest_winner_idx = -1;
    g_timestop_player_num = 0;
    quit_game_flag = 0;
    const Stage &stage = Stage_Of(data, size);
    Survive([&stage] {
        Loaded_Game_Update();
        Run_Stage(stage);
    });
    // The texts kept drawn are of no use to the next input; dropped here, an input leaves the heap
    // as it found it. The pictures kept drawn are the same archive entries at the same places at
    // every resume, which reloads them over the same bytes: they stay, formed once.
    Text_Rows_Forget_All();
    return 0;
}
