#include "Replay_Internal.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "Platform_Services.h"
#include "STU_Wrappers.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"
#include "sdl2_Viewport.h"

namespace replay {

namespace {

// A recording that does not start is said in the log and on standard error, with its whole name.
int Refuse_Recording(const char *path, const char *why)
{
    REPLAY_ERROR("REPLAY: recording not started (%s): %s", why, path);
    fprintf(stderr, "Tolva: recording %s not started: %s\n", path, why);
    m_record.failed = 1;
    return -1;
}

void Close_Recording(void)
{
    STU_Stream_Close(&m_record.file);
    STU_Stream_Close(&m_record.log);
    m_record.active = 0;
    Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, nullptr);
}

// A recording whose file or log could not be written whole stops at once: the frames after the
// failure would be lost as well, and a replay of the file cannot match the run. Said once, in the
// log and in one line on standard error that names the failed write (the streams only log it).
void Fail_Recording(void)
{
    const std::string &why = !m_record.file.failure.empty() ? m_record.file.failure : m_record.log.failure;
    REPLAY_ERROR("REPLAY: recording failed at frame %u: %s", m_record.frames, why.c_str());
    fprintf(stderr, "Tolva: recording %s failed at frame %u: %s\n", m_record.file.name.c_str(), m_record.frames,
            why.c_str());
    m_record.failed = 1;
    Close_Recording();
}

bool Recording_Whole(void) { return m_record.file.failure.empty() && m_record.log.failure.empty(); }

// What the recording wrote reaches the system at once: a run that is killed, or that crashes,
// keeps its frames up to the last pass, and the log its state changes.
void Flush_Recording(void)
{
    STU_Stream_Flush(&m_record.file);
    if (m_record.log.file != nullptr) STU_Stream_Flush(&m_record.log);
}

// Writes the final count over the padded header line in place (the blanks keep its length).
void Write_Frame_Count(void)
{
    STU_Stream &out = m_record.file;
    FILE *file = out.file;
    if (!STU_Stream_Flush(&out)) return;
    if (fseek(file, 0, SEEK_SET) != 0) {
        STU_Stream_Fail(&out, "seeking in", strerror(errno));
        return;
    }
    // The count is on a line of the header: a device that reads without end is not read further.
    char line[256];
    long at = 0;
    for (int lines = 0; lines < REPLAY_HEADER_LINES && fgets(line, sizeof line, file) != nullptr; lines++) {
        if (strncmp(line, "# frame_count=", 14) == 0) {
            if (fseek(file, at, SEEK_SET) != 0) {
                STU_Stream_Fail(&out, "seeking in", strerror(errno));
                return;
            }
            STU_Stream_Printf(&out, "# frame_count=%-10u", m_record.frames);
            return;
        }
        at = ftell(file);
    }
    STU_Stream_Fail(&out, "reading back",
                    ferror(file) ? strerror(errno) : "its \"# frame_count=\" line is gone, the count is not written");
}

// The seed a recording starts from: the time of day to the nanosecond mixed with the layer's
// millisecond counter; never 0.
uint32_t Recording_Seed(void)
{
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mixed = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
    mixed ^= Now() * 0x9E3779B97F4A7C15u;
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDu;
    mixed ^= mixed >> 33;
    const uint32_t seed = (uint32_t)(mixed ^ (mixed >> 32));
    return seed != 0 ? seed : REPLAY_ZERO_SEED_VALUE;
}

}  // namespace

// A recording that cannot begin is said as not started and removes the files its start made.
bool Begin_Recording(void)
{
    m_record.begun = true;
    const std::string path = m_record.file.name;
    const std::string log_name = m_record.log.name;
    std::string why;
    if (!STU_Empty_Stream_File(m_record.file.file, &why) || !STU_Empty_Stream_File(m_record.log.file, &why)) {
        const std::string text = std::string("it cannot be emptied for writing (") + why + ")";
        STU_Remove_Made_Stream_File(path.c_str(), m_record.made);
        STU_Remove_Made_Stream_File(log_name.c_str(), m_record.log_made);
        Close_Recording();
        Refuse_Recording(path.c_str(), text.c_str());
        return false;
    }
    Write_Log_Header(m_record.log, path.c_str(), "RECORD");
    STU_Stream_Printf(&m_record.file, "%s\n# random_seed=%u\n# screen_scale=%d\n# scale_mode=%s\n# aspect_ratio=%s\n",
                      REPLAY_MAGIC, m_record.seed, Platform_Get_Scale(),
                      Viewport_Scale_Mode_Name(Platform_Video_Scale_Mode()),
                      Viewport_Aspect_Ratio_Name(Platform_Video_Pixel_Aspect()));
    STU_Stream_Printf(&m_record.file, "# frame_count=%-10u\n", 0u);
    STU_Stream_Printf(&m_record.file, "%s\n", REPLAY_LEGEND);
    Flush_Recording();
    if (!Recording_Whole()) {
        STU_Remove_Made_Stream_File(path.c_str(), m_record.made);
        STU_Remove_Made_Stream_File(log_name.c_str(), m_record.log_made);
        Fail_Recording();
        return false;
    }
    // Said should a second quit signal or a crash end the run before the stop.
    const std::string note = "Tolva: recording " + path + " is not whole\n";
    Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, note.c_str());
    return true;
}

bool Keep_Recording_Whole(void)
{
    Flush_Recording();
    if (Recording_Whole()) return true;
    Fail_Recording();
    return false;
}

// Leaves the files of a recording that never began as they stood (removing those its start made),
// and lets their locks go.
void Abandon_Recording(void)
{
    const std::string path = m_record.file.name;
    STU_Remove_Made_Stream_File(path.c_str(), m_record.made);
    STU_Remove_Made_Stream_File(m_record.log.name.c_str(), m_record.log_made);
    Close_Recording();
    REPLAY_LOG("REPLAY: recording not begun: the run ended before its first frame; %s is left as it stood",
               path.c_str());
}

}  // namespace replay

using namespace replay;

int Platform_Record_Start(const char *path)
{
    if (path == nullptr) return -1;
    m_record.failed = 0;
    if (m_record.active || m_play.active)
        return Refuse_Recording(path, m_record.active ? "a recording is running already" : "a playback is running");
    // Never a file or a log under a cut name.
    char log_name[GRAF_PATH_MAX];
    if (const char *why = Name_Too_Long(path, "RECORD", log_name, sizeof log_name)) return Refuse_Recording(path, why);
    // The file and its log are both opened, and locked for the run, before either is emptied: a
    // recording that cannot have both is not started, and an earlier recording of that name and its
    // log, or those another run is writing, are left as they were (a file this start made is
    // removed again, while its lock is held).
    std::string why;
    bool made = false;
    bool log_made = false;
    const int flags = STU_STREAM_KEPT | STU_STREAM_LOCK;
    FILE *file = STU_Open_Stream_File(path, STU_STREAM_READ_BACK | flags, &why, &made);
    if (file == nullptr) {
        const std::string text = Said_By_Name(errno) ? std::string("\"") + path + "\" " + why
                                                     : std::string("it cannot be opened for writing (") + why + ")";
        return Refuse_Recording(path, text.c_str());
    }
    // A log name that leads to the recording itself (a link, or a second name of the file) would
    // have both written into one file.
    struct stat file_info;
    struct stat log_info;
    if (fstat(fileno(file), &file_info) == 0 && stat(log_name, &log_info) == 0 && file_info.st_dev == log_info.st_dev &&
        file_info.st_ino == log_info.st_ino) {
        // The file this start made, where nothing stood under the name, goes again.
        STU_Remove_Made_Stream_File(path, made);
        fclose(file);
        const std::string text =
            std::string("its log \"") + log_name + "\" is the recording's own file; it is left as it is";
        return Refuse_Recording(path, text.c_str());
    }
    m_record.log.owner_says = true;
    if (!Open_Log(m_record.log, log_name, flags, &why, &log_made)) {
        const std::string text = Said_By_Name(errno) ? std::string("its log \"") + log_name + "\" " + why
                                                     : std::string("its log \"") + log_name +
                                                           "\" cannot be opened for writing (" + why + ")";
        STU_Remove_Made_Stream_File(path, made);
        fclose(file);
        return Refuse_Recording(path, text.c_str());
    }
    // Both are held, as they stood, until the first frame (Begin_Recording): a run that ends before
    // it (a game data file found damaged at start-up) leaves them so.
    STU_Stream_Attach(&m_record.file, file, path, nullptr);
    m_record.file.owner_says = true;
    m_record.made = made;
    m_record.log_made = log_made;
    m_record.begun = false;
    m_record.seed = 0;
    if (platform_services.set_random_seed != nullptr) {
        m_record.seed = Recording_Seed();
        platform_services.set_random_seed(m_record.seed);
    }
    m_run_seed = m_record.seed;
    m_record.frames = 0;
    m_record.start_ms = Now();
    m_record.previous_t = 0;
    Run_Reset(m_record.run);
    m_record.active = 1;
    Register_Exit_Handler();
    REPLAY_LOG("REPLAY: recording started -> %s  (random_seed=%u)", path, m_record.seed);
    return 0;
}

void Replay_Capture_Frame(void)
{
    if (!m_record.active || m_record.file.file == nullptr) return;
    if (!m_record.begun && !Begin_Recording()) return;
    uint64_t t = Now() - m_record.start_ms;
    uint64_t delta = t - m_record.previous_t;
    m_record.previous_t = t;
    int x = Platform_Engine_Pointer_X();
    int y = Platform_Engine_Pointer_Y();
    // The buttons pressed in the pass, and those the game reads as held until the next one.
    int buttons = (platform_frame_mouse_buttons & 3) + REPLAY_HELD_BUTTONS * Platform_Get_Mouse_Button_State();
    int pressed = key_pressed;
    // The key (or run event) the pass handed to the game: while a recording runs it hands over one.
    uint32_t packed = Platform_Pass_Key();
    int key_count = packed != 0 ? 1 : 0;
    STU_Stream_Printf(&m_record.file, "%u,%llu,%llu,%d,%d,%d,%d,%d", m_record.frames, (unsigned long long)t,
                      (unsigned long long)delta, x, y, buttons, pressed, key_count);
    if (key_count) STU_Stream_Printf(&m_record.file, ",%u", packed);
    STU_Stream_Printf(&m_record.file, "\n");
    if (Track_Run(m_record.log, "REC", m_record.run, m_record.frames, x, y, buttons, pressed, packed)) {
        Log_Printf(m_record.log, "idx=%-6u t=%-8llu  mouse=(%3d,%3d) btn=%d  key=%d sccc=0x%04X  dt=%llu%s\n",
                   m_record.frames, (unsigned long long)t, x, y, buttons, pressed, packed, (unsigned long long)delta,
                   Game_State(x, y).c_str());
    }
    Flush_Recording();
    if (!Recording_Whole()) {
        Fail_Recording();
        return;
    }
    m_record.frames++;
}

void Platform_Record_Stop(void)
{
    if (!m_record.active || m_record.file.file == nullptr) return;
    // A run stopped before its first frame is a whole recording of no frame.
    if (!m_record.begun && !Begin_Recording()) return;
    Note_Game_At_Stop();
    Write_Run_Line(m_record.log, "REC", m_record.run);
    // After the last frame's run line, which tells a whole log, the frames recorded, for the reader.
    Log_Printf(m_record.log, "%s%u frames\n", REPLAY_LOG_END, m_record.frames);
    Write_Frame_Count();
    // Only a recording whose file and log were closed whole has captured its frames.
    if (m_record.log.file != nullptr) STU_Stream_Close(&m_record.log);
    if (STU_Stream_Close(&m_record.file) && Recording_Whole()) {
        REPLAY_LOG("REPLAY: recording stopped. %u frames captured.", m_record.frames);
        m_record.active = 0;
        Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, nullptr);
        return;
    }
    Fail_Recording();
}

int Platform_Record_Failed(void) { return m_record.failed; }

int Platform_Record_Active(void) { return m_record.active; }
