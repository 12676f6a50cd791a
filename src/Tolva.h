// Process entry: start-up in its fixed order, the option loop, the game's main function,
// and shutdown.
#pragma once

#include <cstdint>
#include <cstdio>

#include "STU_GRAF.h"

// The saved game --load names, whole (Tolva_Load_Path).
extern char tolva_load_file[GRAF_PATH_MAX];
extern int32_t tolva_load_flag;
extern int32_t continue_flag;
extern const char *g_tst_patch_scenario;
extern const char *g_load_save_gam_name_override;
extern uint16_t config_kel[10];

// The exit status of a run whose recording or capture could not be written whole, or not made at
// all (0 is a normal end, 1 missing game data, an unusable or failed replay or another fatal end).
constexpr int TOLVA_EXIT_NOT_WRITTEN = 4;

int Tolva_Main(int argc, char **argv);
int KEL_main(int argc, char **argv);
void Field_Log_Callback(char *text, size_t size, int x, int y);

// Start-up steps of Tolva_Init.cpp.
void Tolva_Init_Engine(void);
// The first 18 bytes of CONFIG.KEL in the user folder as nine little-endian words; no file: zeros.
void Read_CONFIG_KEL(void);
int Tolva_Preflight_Game_Data(void);
void Tolva_Seed_User_Files(void);
void Tolva_Reseed_User_Files(void);
void Tolva_Check_Data_Compat(void);
// The file --load names as the loader opens it (a bare name is one of the current folder): 1 when
// the whole path fits in size - 1 characters; 0, out emptied, when it does not.
[[nodiscard]] int Tolva_Load_Path(const char *name, char *out, int size);
// The [Paths] save_dir of the settings file: 1 and the folder when set; a relative one is taken
// relative to the settings file's folder.
int Tolva_Save_Dir_From_Ini(const char *settings, char *out, int size);
// 1 when this run was asked to be headless (--headless or --offscreen).
int Tolva_Headless(void);
// What start-up gives the replay layer and the platform to call (the set-seed callback, a scripted
// wait through the world turn begun or ended, a playback stopped), reachable by the tests as well.
void Tolva_Replay_Set_Seed(uint32_t seed);
void Tolva_Unattended_Wait(int waiting);
void Tolva_Replay_Stopped(void);
