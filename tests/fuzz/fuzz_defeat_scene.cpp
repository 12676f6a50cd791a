// The defeat scene, whole, on the pictures of a damaged SPELLOSE archive: the wizard and the wizard
// in the sphere are rendered into the scene's work bitmaps, bent, scaled and faded there, and the
// backdrop, the sphere and the familiar drawn around them. Nothing may be read or written outside
// the work bitmaps or the page (the sanitizers watch); a picture the checked loaders refuse ends
// the input through the exit hook.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "Allocate.h"
#include "EXIT.h"
#include "Fuzz_Archive.h"
#include "Fuzz_Survive.h"
#include "Fuzz_Temp_Folder.h"
#include "Init_Drivers.h"
#include "Input.h"
#include "LBX_Load.h"
#include "Picture_Rows.h"
#include "STU_GRAF.h"
#include "Text_Rows.h"
#include "magic/Magic_Services.h"
#include "magic/screens/Mastery_Scenes.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"

namespace {
std::string m_folder;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    m_folder = Fuzz_Temp_Folder("defeat-scene");
    Install_Throw_On_Fatal();
    SDL_Init(SDL_INIT_EVENTS);
    Init_Drivers(-1, 0, nullptr);
    Allocate_Data_Space(6100);
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(m_folder.c_str());
    STU_GRAF_Set_User_Data_Dir(m_folder.c_str());
    Magic_Services services = magic_services;
    Magic_Install_Mastery_Scenes(services);
    Magic_Set_Services(services);
    _num_players = 2;
    magic_set.words[GS_BACKGROUND_MUSIC] = 0;
    magic_set.words[GS_SOUND_EFFECTS] = 0;
    // The scene ends by itself, and its frames wait for nothing.
    g_headless_unattended = 1;
    wait_for_input_unattended_frames = HEADLESS_UNATTENDED_FRAMES;
    Platform_Set_Clock(Fuzz_Racing_Clock);
    return 0;
}

// Byte 0: the human's portrait (bits 0-3, their remainder by the portraits), its familiar (bits
// 4-5), whether the input's picture is the wizard or the wizard in the sphere (bit 6) and whether
// the rest is the archive itself (bit 7); the rest: the archive or the picture. The scene reads the
// backdrop (28), the sphere (29), the wizard in the sphere (the portrait's entry), the wizard (the
// portraits' count on) and the familiar (30 on); in picture form the other four are blank.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    const int16_t in_sphere = (int16_t)((data[0] & 15) % NUM_WIZARD_PORTRAITS);
    const int16_t wizard = (int16_t)(in_sphere + NUM_WIZARD_PORTRAITS);
    const int16_t familiar = (int16_t)(data[0] >> 4 & 3);
    const int16_t picked = (data[0] & 0x40) ? wizard : in_sphere;
    _players[0].wizard_id = (uint8_t)in_sphere;
    _players[0].Prim_Realm = familiar;
    Fuzz_Write_Picture_Archive(m_folder, "SPELLOSE.LBX", (data[0] & 0x80) != 0, data + 1, size - 1,
                               {picked, picked == wizard ? in_sphere : wizard, 28, 29, (int16_t)(30 + familiar)});
    Survive([] { Magic_Mastery_Defeat_Scene(1); });
    // Every run leaves what it took as it found it: the archive closed, nothing kept drawn.
    LBX_Close();
    Picture_Rows_Forget_All();
    Text_Rows_Forget_All();
    return 0;
}
