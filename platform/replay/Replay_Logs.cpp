#include "Replay_Internal.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Platform_Services.h"
#include "STU_Wrappers.h"
#include "sdl2_PFL.h"

namespace replay {

Record_State m_record;
Play_State m_play;
uint32_t m_run_seed = 0;
Replay_Result m_last_result = {};
std::string m_last_fault;
std::string m_last_game_fault;

namespace {
uint64_t (*m_clock)(void) = nullptr;
bool m_exit_handler_registered = false;

void Record_Exit_Handler(void)
{
    // However the program ends, the recording is finished with its frame count. A program that
    // ends by itself before the first frame (a fatal error at start-up) did not play: what stood
    // under the recording's names is left as it was.
    if (m_record.active && !m_record.begun) Abandon_Recording();
    if (m_play.active && !m_play.log_begun) Abandon_Play_Log();
    if (m_record.active) Platform_Record_Stop();
    if (m_play.active) Platform_Replay_Stop();
}
}  // namespace

uint64_t Now(void) { return m_clock != nullptr ? m_clock() : Platform_Get_Millies(); }

void Register_Exit_Handler(void)
{
    if (m_exit_handler_registered) return;
    atexit(Record_Exit_Handler);
    m_exit_handler_registered = true;
}

bool Said_By_Name(int error) { return error == STU_NOT_REGULAR || error == STU_IN_USE; }

void __attribute__((format(printf, 2, 3))) Log_Printf(STU_Stream &log, const char *format, ...)
{
    if (log.file == nullptr) return;
    va_list args;
    va_start(args, format);
    STU_Stream_Vprintf(&log, format, args);
    va_end(args);
}

void Run_Reset(Replay_Run &run) { run = Replay_Run{-1, -1, -1, 255, 0, 0, 0}; }

const char *Name_Too_Long(const char *path, const char *kind, char *log_name, int size)
{
    static char why[96];
    if (strlen(path) >= (size_t)GRAF_PATH_MAX) {
        snprintf(why, sizeof why, "its name is longer than the %d characters a path may have", GRAF_PATH_MAX - 1);
        return why;
    }
    if (!Replay_Log_Name(path, kind, log_name, size)) {
        snprintf(why, sizeof why,
                 "the name of its log beside it would be longer than the %d characters a path may have",
                 GRAF_PATH_MAX - 1);
        return why;
    }
    return nullptr;
}

int Open_Log(STU_Stream &log, const char *name, int flags, std::string *why, bool *made)
{
    STU_Stream_Attach(&log, STU_Open_Stream_File(name, flags, why, made), name, nullptr);
    return log.file != nullptr;
}

void Write_Log_Header(STU_Stream &log, const char *path, const char *kind)
{
    char stamp[32] = "";
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) != nullptr) strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    Log_Printf(log, "# Tolva Replay Log\n# mode=%s  file=%s\n# timestamp=%s\n#\n", kind, path, stamp);
}

void Write_Run_Line(STU_Stream &log, const char *prefix, const Replay_Run &run)
{
    if (run.count == 0) return;
    if (run.count == 1)
        Log_Printf(log, "%s  idx=%-6u  mouse=(%3d,%3d) btn=%d  key=%d  (1 frame)\n", prefix, run.first_index, run.x,
                   run.y, run.buttons, run.key_pressed);
    else
        Log_Printf(log, "%s  idx=%-6u..%-6u  mouse=(%3d,%3d) btn=%d  key=%d  (%u frames, no change)\n", prefix,
                   run.first_index, run.first_index + run.count - 1, run.x, run.y, run.buttons, run.key_pressed,
                   run.count);
}

int Track_Run(STU_Stream &log, const char *prefix, Replay_Run &run, uint32_t index, int x, int y, int buttons,
              int key_pressed, uint32_t packed_key)
{
    if (run.x == x && run.y == y && run.buttons == buttons && run.key_pressed == (uint8_t)key_pressed &&
        run.packed_key == packed_key) {
        if (run.count == 0) run.first_index = index;
        run.count++;
        return 0;
    }
    Write_Run_Line(log, prefix, run);
    run = Replay_Run{(int16_t)x, (int16_t)y, (int16_t)buttons, (uint8_t)key_pressed, packed_key, index, 1};
    return 1;
}

// What the game stands at when the input's state changes, written after the state line's time:
// the field under the pointer and the random generator's state. One game played from one seed with
// one input has drawn the same numbers by each state change, so a playback that takes another way
// (another game loaded, another seed) draws otherwise even where its input agrees.
std::string Game_State(int x, int y)
{
    char field[128] = "";
    if (platform_services.field_log != nullptr) platform_services.field_log(field, sizeof field, x, y);
    std::string text = field;
    if (platform_services.get_random_seed != nullptr)
        text += "  random=" + std::to_string(platform_services.get_random_seed());
    return text;
}

int Next_Log_Line(FILE *log, char *line, size_t size)
{
    int refused = 0;
    if (!STU_Read_Line(log, line, size, &refused, STU_LINE_STOP_AT_REFUSED) || refused != 0) {
        line[0] = '\0';
        return -refused;
    }
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        line[--length] = '\0';
    } else if (feof(log) || ferror(log)) {
        // Without its line end only where the log ends: a line that fills the buffer to the byte
        // has had its line end read past.
        line[0] = '\0';
        return 0;
    }
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
    return 1;
}

}  // namespace replay

using namespace replay;

int Replay_Log_Name(const char *path, const char *kind, char *out, int out_size)
{
    if (out == nullptr || out_size <= 0) return 0;
    const char *slash = strrchr(path, '/');
    const char *dot = strrchr(slash != nullptr ? slash + 1 : path, '.');
    const int stem = dot != nullptr ? (int)(dot - path) : (int)strlen(path);
    const int length = snprintf(out, (size_t)out_size, "%.*s-%s.log", stem, path, kind);
    if (length >= 0 && length < out_size) return 1;
    out[0] = '\0';
    return 0;
}

void Platform_Replay_Set_Clock(uint64_t (*clock)(void)) { m_clock = clock; }

int Platform_Replay_Clock_Seed(uint32_t *seed)
{
    if (!m_record.active && !m_play.active) return 0;
    if (seed != nullptr) *seed = m_run_seed != 0 ? m_run_seed : REPLAY_ZERO_SEED_VALUE;
    return 1;
}

void Platform_Replay_Register_Random_Seed_Callbacks(uint32_t (*get_seed)(void), void (*set_seed)(uint32_t seed))
{
    Platform_Services services = platform_services;
    services.get_random_seed = get_seed;
    services.set_random_seed = set_seed;
    Platform_Set_Services(services);
}

void Platform_Replay_Register_Field_Log_Callback(void (*field_log)(char *text, size_t size, int x, int y))
{
    Platform_Services services = platform_services;
    services.field_log = field_log;
    Platform_Set_Services(services);
}
