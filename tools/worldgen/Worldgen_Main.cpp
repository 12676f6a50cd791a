// tolva_worldgen --seed N --landsize L --magic M --difficulty D --opponents O --wizard W --race R
//                --banner B --out FILE
// Makes a new game as the new-game screens would leave it (the human a preset wizard), runs the
// world generator and the new game's set-up of the events and players once, and writes the
// 123,300-byte saved game to FILE through a temporary file and a rename. Game data come from the
// game's own search path (TOLVA_DATA_DIR); the log is the tool's own tolva_worldgen_log_new.txt.
// A test tool, not part of the game.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "Settings_Ini.h"
#include "Worldgen_New_Game.h"
#include "newgame/New_Game_Resets.h"
#include "newgame/Player_Setup.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/LOADER.h"
#include "world/LOADSAVE.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Presets.h"
#include "world/World_Blocks.h"
#include "worldgen/World_Generation.h"

namespace {

struct Option {
    const char *name;
    long low;
    long high;
    long value;
    bool given;
};

// why: what is wrong with the command line, said before the usage; null when the usage was asked
// for (--help). Standard error and exit code 2 either way, as tolva_standin does.
int Usage(const char *why)
{
    if (why != nullptr) fprintf(stderr, "tolva_worldgen: %s\n", why);
    fprintf(stderr, "usage: tolva_worldgen --seed N --landsize 0..2 --magic 0..2 --difficulty 0..4 "
                    "--opponents 1..4 --wizard 0..13 --race 0..13 --banner 0..4 --out FILE\n");
    return 2;
}

void Start_Log(void)
{
    STU_Log_Set_File_Stem("tolva_worldgen_log");
    STU_Log_Use_State_Dir();
    STU_Log_Startup(Settings_Ini_Find());
}

// A failure has been said on standard error, with the file and the reason, by the writer.
int Write_Image(const char *path)
{
    std::vector<uint8_t> image(SAVE_GAM_SIZE);
    Save_Game_Write_Image(image.data());
    return STU_Write_File_Atomic(path, image.data(), image.size());
}

}  // namespace

int main(int argc, char **argv)
{
    // A tool without a window: a write that fails is said on standard error by its writer.
    STU_File_Start_Program(1);
    Option options[] = {
        {"--seed", 1, 0x7FFFFFFFL, 0, false}, {"--landsize", 0, 2, 0, false},  {"--magic", 0, 2, 0, false},
        {"--difficulty", 0, 4, 0, false},     {"--opponents", 1, 4, 0, false}, {"--wizard", 0, 13, 0, false},
        {"--race", 0, 13, 0, false},          {"--banner", 0, 4, 0, false},
    };
    const char *out = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) return Usage(nullptr);
        if (i + 1 >= argc) {
            const std::string why = std::string(argv[i]) + " lacks its value";
            return Usage(why.c_str());
        }
        if (strcmp(argv[i], "--out") == 0) {
            out = argv[++i];
            continue;
        }
        bool known = false;
        for (Option &option : options) {
            if (strcmp(argv[i], option.name) != 0) continue;
            char *end = nullptr;
            errno = 0;
            long value = strtol(argv[i + 1], &end, 10);
            if (errno != 0 || end == argv[i + 1] || *end != '\0' || value < option.low || value > option.high) {
                return Usage("a value is out of range");
            }
            option.value = value;
            option.given = true;
            known = true;
            i++;
            break;
        }
        if (!known) return Usage("unknown option");
    }
    for (const Option &option : options) {
        if (!option.given) return Usage("every option is needed");
    }
    if (out == nullptr) return Usage("--out is needed");

    STU_GRAF_Set_Settings_Ini(Settings_Ini_Find());
    STU_GRAF_Init(GRAF_PROFILE_PLAYER);
    Start_Log();
    STU_LOG(SEV_INFO, LC_TOLVA, "tolva_worldgen: seed %ld land size %ld magic %ld difficulty %ld opponents %ld",
            options[0].value, options[1].value, options[2].value, options[3].value, options[4].value);

    Make_New_Game({(uint32_t)options[0].value, (int16_t)options[1].value, (int16_t)options[2].value,
                   (int16_t)options[3].value, (int16_t)(options[4].value + 1), (int16_t)options[5].value,
                   (int16_t)options[6].value, (int16_t)options[7].value});

    int written = Write_Image(out);
    STU_LOG(written ? SEV_INFO : SEV_ERROR, LC_TOLVA, "tolva_worldgen: %s %s", written ? "wrote" : "could not write",
            out);
    STU_Log_Shutdown();
    return written ? 0 : 1;
}
