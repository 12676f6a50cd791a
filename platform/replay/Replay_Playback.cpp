#include "Replay_Internal.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>

#include "Platform_Services.h"
#include "STU_Wrappers.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"
#include "sdl2_Viewport.h"

namespace replay {

namespace {
// Why the last Platform_Replay_Start was refused ("" when it was not), for the user.
const char *m_start_error = "";
// Whether the next playback's recorded quit ends the run; each playback's stop clears it.
bool m_quit_ends_run = false;
// The start error of a file that could not be opened, or whose log could not be named, with the reason.
char m_open_error[256] = "";
// The start error that names the replay file's log.
std::string m_log_error;
}  // namespace

namespace {

// A recording killed before its first frame holds only its header, with the frame count of 0 that
// the stop leaves as it is for a recording of no frame; only its log tells it from one stopped, by
// the line the stop writes last. 1, with the log's name, when the RECORD log beside path is there
// and does not end so; a log that cannot be read is left to the comparison.
int Stopped_Before_First_Frame(const char *path, const Replay_Header &header, char *record_log, int size)
{
    if (!header.count_given || header.frame_count != 0 || header.frames_follow) return 0;
    if (!Replay_Log_Name(path, "RECORD", record_log, size)) return 0;
    FILE *log = stu_fopen_regular(record_log, "r");
    if (log == nullptr) return 0;
    const bool whole = Record_Log_Whole(log, 0);
    fclose(log);
    return whole ? 0 : 1;
}

// Said once; the playback goes on, and is compared from what it keeps in memory.
void Play_Log_Not_Written(const std::string &why)
{
    const char *log_name = m_play.log_path.c_str();
    const std::string what = Said_By_Name(errno) ? why : "cannot be written (" + why + ")";
    REPLAY_ERROR("REPLAY: the REPLAY log \"%s\" %s; the playback is compared without it", log_name, what.c_str());
    fprintf(stderr, "Tolva: the REPLAY log \"%s\" %s; the replay is compared without it\n", log_name, what.c_str());
}

}  // namespace

// Empties the REPLAY log held since the start and writes its header.
void Begin_Play_Log(void)
{
    m_play.log_begun = true;
    if (m_play.log.file == nullptr) return;
    std::string why;
    if (!STU_Empty_Stream_File(m_play.log.file, &why)) {
        STU_Remove_Made_Stream_File(m_play.log_path.c_str(), m_play.log_made);
        fclose(m_play.log.file);
        m_play.log.file = nullptr;
        Play_Log_Not_Written(why);
        return;
    }
    Write_Log_Header(m_play.log, m_play.path, "REPLAY");
}

// Leaves the REPLAY log of a playback that never began as it stood (removing it when its start made it).
void Abandon_Play_Log(void)
{
    m_play.log_begun = true;
    if (m_play.log.file == nullptr) return;
    STU_Remove_Made_Stream_File(m_play.log_path.c_str(), m_play.log_made);
    fclose(m_play.log.file);
    m_play.log.file = nullptr;
    REPLAY_LOG("REPLAY: playback not begun: the run ended before its first frame; %s is left as it stood",
               m_play.log_path.c_str());
}

}  // namespace replay

using namespace replay;

int Platform_Replay_Start(const char *path)
{
    m_start_error = "";
    if (path == nullptr) {
        m_start_error = "no file named";
        return -1;
    }
    if (m_record.active || m_play.active) {
        m_start_error = "a recording or playback is already running";
        return -1;
    }
    char log_name[GRAF_PATH_MAX];
    if (const char *why = Name_Too_Long(path, "REPLAY", log_name, sizeof log_name)) {
        REPLAY_LOG("REPLAY: not played (%s): %s", why, path);
        snprintf(m_open_error, sizeof m_open_error, "%s", why);
        m_start_error = m_open_error;
        return -1;
    }
    snprintf(m_play.path, sizeof m_play.path, "%s", path);
    // A folder or a device never ends like a file does, and a pipe may wait for a writer for ever.
    errno = 0;
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr && errno == STU_NOT_REGULAR) {
        snprintf(m_open_error, sizeof m_open_error, "%s", stu_not_regular_text(path));
        REPLAY_LOG("REPLAY: failed to open %s (%s)", path, m_open_error);
        m_start_error = m_open_error;
        m_play.path[0] = '\0';
        return -1;
    }
    if (file == nullptr) {
        snprintf(m_open_error, sizeof m_open_error, "cannot be opened (%s)", stu_open_error_text(errno));
        REPLAY_LOG("REPLAY: failed to open %s: %s", path, m_open_error);
        m_start_error = m_open_error;
        m_play.path[0] = '\0';
        return -1;
    }
    // A recording another run is making of the file is not played: its frames are still coming. The
    // lock taken here, held until the stop, refuses a recording's start on the file while it plays.
    if (flock(fileno(file), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        snprintf(m_open_error, sizeof m_open_error, "%s", STU_In_Use_Text());
        REPLAY_LOG("REPLAY: not played (%s): %s", m_open_error, path);
        m_start_error = m_open_error;
        fclose(file);
        m_play.path[0] = '\0';
        return -1;
    }
    // Its RECORD log another run records into (a recording of the same name with another extension)
    // is not compared with: the playback is not started. Held from here, a recording's start in
    // another run on that log is refused by name.
    {
        char held_log[GRAF_PATH_MAX];
        FILE *log =
            Replay_Log_Name(path, "RECORD", held_log, sizeof held_log) ? stu_fopen_regular(held_log, "r") : nullptr;
        if (log != nullptr && flock(fileno(log), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            m_log_error = std::string("its log \"") + held_log + "\" " + STU_In_Use_Text();
            m_start_error = m_log_error.c_str();
            REPLAY_LOG("REPLAY: not played (%s): %s", m_start_error, path);
            fclose(log);
            fclose(file);
            m_play.path[0] = '\0';
            return -1;
        }
        m_play.record_log = log;
    }
    auto let_record_log_go = []() {
        if (m_play.record_log != nullptr) fclose(m_play.record_log);
        m_play.record_log = nullptr;
    };
    Replay_Header header;
    errno = 0;
    const Header_State state = Read_Header(file, &header);
    if (state != HEADER_WHOLE) {
        switch (state) {
        case HEADER_EMPTY: m_start_error = "is empty"; break;
        case HEADER_UNREADABLE:
            snprintf(m_open_error, sizeof m_open_error, "cannot be read (%s)", strerror(errno != 0 ? errno : EIO));
            m_start_error = m_open_error;
            break;
        case HEADER_CUT: m_start_error = "was cut (it ends inside its header)"; break;
        case HEADER_LINE_TOO_LONG:
            snprintf(m_open_error, sizeof m_open_error, "its line %d %s", header.long_line,
                     STU_Line_Refusal_Text(STU_LINE_TOO_LONG));
            m_start_error = m_open_error;
            break;
        case HEADER_NOT_STOPPED:
            m_start_error = "was cut (its recording did not finish: its frames follow \"# frame_count=0\")";
            break;
        case HEADER_DAMAGED:
            snprintf(m_open_error, sizeof m_open_error, "%s", header.damage);
            m_start_error = m_open_error;
            break;
        default: m_start_error = "is not a Tolva replay file (its first line is not \"# Tolva Replay v2\")"; break;
        }
        if (state == HEADER_BAD_MAGIC)
            REPLAY_LOG("REPLAY: bad magic in %s", path);
        else
            REPLAY_LOG("REPLAY: not played (%s): %s", m_start_error, path);
        fclose(file);
        let_record_log_go();
        m_play.path[0] = '\0';
        return -1;
    }
    char record_log[GRAF_PATH_MAX];
    if (Stopped_Before_First_Frame(path, header, record_log, sizeof record_log)) {
        m_log_error = std::string("was cut (its recording did not finish: no frame follows \"# frame_count=0\", and "
                                  "its log \"") +
                      record_log + "\" does not end with the stop's \"" + REPLAY_LOG_END + "0 frames\")";
        m_start_error = m_log_error.c_str();
        REPLAY_LOG("REPLAY: not played (%s): %s", m_start_error, path);
        fclose(file);
        let_record_log_go();
        m_play.path[0] = '\0';
        return -1;
    }
    m_play.record_log_cut = false;
    if (m_play.record_log != nullptr) {
        m_play.record_log_cut = !Record_Log_Whole(m_play.record_log, header.frame_count);
        rewind(m_play.record_log);
    }
    const unsigned seed = header.seed;
    const unsigned scale = header.scale;
    const unsigned frame_count = header.frame_count;
    const char *mode = header.mode;
    const char *aspect = header.aspect;
    m_play.file = file;
    m_play.frame_count = frame_count;
    m_play.next_index = 0;
    m_play.clock_started = 0;
    m_play.line = header.lines;
    m_play.read_over = false;
    m_play.fault.clear();
    m_play.game_fault.clear();
    m_play.quit_ends_run = m_quit_ends_run;
    m_play.stopped_at_quit = false;
    m_play.menu_demo = false;
    m_play.peek = Replay_Frame{};
    m_last_result = Replay_Result{};
    if (platform_services.set_random_seed != nullptr) platform_services.set_random_seed(seed);
    m_run_seed = seed;
    m_play.active = 1;
    m_play.states.clear();
    std::string why;
    // Held as it stands until the first frame (Begin_Play_Log): a run that ends before it (a game
    // data file found damaged at start-up) leaves it so.
    m_play.log_begun = false;
    m_play.log_made = false;
    m_play.log_path = log_name;
    // Locked for the playback, as a recording's files are: a second playback of the file at once
    // leaves it to the first and is compared without it.
    if (!Open_Log(m_play.log, log_name, STU_STREAM_KEPT | STU_STREAM_LOCK, &why, &m_play.log_made))
        Play_Log_Not_Written(why);
    Run_Reset(m_play.run);
    Start_Notes();
    Register_Exit_Handler();
    REPLAY_LOG(
        "REPLAY: playback started <- %s  (%u frames, random_seed=%u, recorded_screen_scale=%u, current_scale=%d, "
        "recorded_scale_mode=%s, current_scale_mode=%s, recorded_aspect_ratio=%s, current_aspect_ratio=%s)",
        path, frame_count, seed, scale, Platform_Get_Scale(), mode,
        Viewport_Scale_Mode_Name(Platform_Video_Scale_Mode()), aspect,
        Viewport_Aspect_Ratio_Name(Platform_Video_Pixel_Aspect()));
    return 0;
}

int Replay_Inject_Frame(void)
{
    if (!m_play.active) return 0;
    if (!m_play.log_begun) Begin_Play_Log();
    uint64_t now = Now();
    if (!m_play.clock_started) {
        m_play.clock_start = now;
        m_play.clock_started = 1;
        m_play.clock_offset = Peek_Frame() ? m_play.peek.timestamp : 0;
    }
    // The clock only annotates the log: each event pass takes the next recorded frame, so every
    // input arrives on the pass it was recorded on however fast or slow this machine runs.
    unsigned long long elapsed = now - m_play.clock_start + m_play.clock_offset;
    if (!Peek_Frame() || !Notes_Made_By(m_play.next_index)) {
        Platform_Replay_Stop();
        return 0;
    }
    Replay_Frame frame = m_play.peek;
    uint32_t packed = frame.key_count ? frame.packed_key : 0;
    const bool quit = frame.key_count != 0 && packed == RUN_EVENT_QUIT;
    // The game where its recording was asked to quit, noted at that frame as the recording noted it.
    if (quit) {
        Platform_Replay_Note_Game(REPLAY_NOTE_AT_QUIT);
        if (!m_play.active) return 0;
    }
    Consume_Frame();

    int wx = 0;
    int wy = 0;
    Platform_Game_To_Window(frame.x, frame.y, &wx, &wy);
    Platform_Engine_Set_Pointer((int16_t)frame.x, (int16_t)frame.y);

    if (Track_Run(m_play.log, "PLAY", m_play.run, frame.index, frame.x, frame.y, frame.buttons, frame.key_pressed,
                  packed)) {
        char state[256];
        snprintf(state, sizeof state, "idx=%-6u t=%-8llu  mouse=(%3d,%3d) btn=%d  key=%d sccc=0x%04X  elapsed=%llu",
                 frame.index, frame.timestamp, frame.x, frame.y, frame.buttons, frame.key_pressed, packed, elapsed);
        m_play.states.emplace_back(std::string(state) + Game_State(frame.x, frame.y));
        Log_Printf(m_play.log, "%s\n", m_play.states.back().c_str());
    }

    if ((frame.buttons & 3) != 0)
        Log_Printf(m_play.log,
                   "PLAY CLICK  btn=%d at window=(%d,%d) -> game=(%d,%d)  mouse_enabled=%d  "
                   "mouse_interrupt_active=%d\n",
                   frame.buttons, wx, wy, frame.x, frame.y, Platform_Engine_Mouse_Enabled(), 0);
    Platform_Engine_User_Mouse_Handler((int16_t)(frame.buttons & 3), (int16_t)wx, (int16_t)wy);
    Platform_Set_Pass_Buttons((int16_t)(frame.buttons / REPLAY_HELD_BUTTONS));
    if ((frame.buttons & 3) != 0)
        Log_Printf(m_play.log,
                   "PLAY AFTER  pointer=(%d,%d)  platform_frame_mouse_buttons=%d  mouse_buffer_x=%d  "
                   "mouse_buffer_y=%d\n",
                   Platform_Engine_Pointer_X(), Platform_Engine_Pointer_Y(), platform_frame_mouse_buttons,
                   Platform_Engine_Pointer_X(), Platform_Engine_Pointer_Y());

    if (quit && !m_play.quit_ends_run) {
        // A demo, or a replay in a window, stops at the recorded quit and the game goes on under the
        // player's hand; what the recording took after it was its program's way out.
        Log_Printf(m_play.log, "PLAY QUIT   the recorded quit: the playback stops here, the game goes on\n");
        m_play.stopped_at_quit = true;
        Platform_Replay_Stop();
        return 0;
    }
    if (frame.key_count != 0 && Platform_Is_Run_Event(packed)) {
        Log_Printf(m_play.log, "PLAY RUN EVENT %u\n", packed);
        Platform_Carry_Out_Run_Event((int32_t)packed);
    } else if (frame.key_count != 0) {
        int32_t code = (int32_t)(packed & 0xFF);
        int32_t character = (int32_t)((packed >> 8) & 0xFF);
        int32_t modifiers = (int32_t)(packed & 0xFFFF0000u);
        Log_Printf(m_play.log, "PLAY KBD_BUF packed=0x%08X  orv_key=%d  char=0x%02X  mod=0x%X  key_pressed_before=%d\n",
                   packed, code, character, (unsigned)modifiers, key_pressed);
        Platform_Keyboard_Buffer_Add_Key_Press(code, modifiers, character);
        Log_Printf(m_play.log, "PLAY KBD_BUF DONE  key_pressed_after=%d\n", key_pressed);
    }
    return 1;
}

namespace {

// A program that ends sooner than the run it recorded leaves the recording's last frames
// unplayed. They count as played when they repeat the last injected state and that state ends
// the run with a key or a button still held (the recorder kept capturing while the program
// closed); an idle state left over counts for one frame at most.
void Settle_Last_Frames(void)
{
    if (!m_play.clock_started || m_play.next_index >= m_play.frame_count || m_play.run.count == 0) return;
    bool ending_input = m_play.run.packed_key != 0 || m_play.run.buttons > 0;
    uint32_t first = m_play.next_index;
    uint32_t settled = 0;
    while (m_play.next_index < m_play.frame_count && Peek_Frame()) {
        uint32_t packed = m_play.peek.key_count ? m_play.peek.packed_key : 0;
        bool same = m_play.peek.x == m_play.run.x && m_play.peek.y == m_play.run.y &&
                    m_play.peek.buttons == m_play.run.buttons &&
                    (uint8_t)m_play.peek.key_pressed == m_play.run.key_pressed && packed == m_play.run.packed_key;
        if (!same || (!ending_input && settled == 1)) break;
        Consume_Frame();
        settled++;
    }
    if (m_play.next_index < m_play.frame_count) return;
    if (settled > 0)
        Log_Printf(m_play.log, "PLAY END    %u frames repeat the last state (idx %u..%u)\n", settled, first,
                   first + settled - 1);
}

}  // namespace

void Platform_Replay_Stop(void)
{
    if (!m_play.active || m_play.file == nullptr) return;
    // A playback stopped before its first frame has a log of no frame.
    if (!m_play.log_begun) Begin_Play_Log();
    const bool at_quit = m_play.stopped_at_quit;
    if (!at_quit) Settle_Last_Frames();
    // Every frame played: the file must end there, a line after the last frame is none of them.
    if (!at_quit && m_play.next_index >= m_play.frame_count) Peek_Frame();
    // A note the recording made before the frames played that the playback never made parts the two
    // games, however the playback ends; the game as it stands after every frame is the recording's
    // at its stop.
    if (!at_quit) Notes_Made_By(m_play.next_index);
    if (!at_quit && m_play.next_index >= m_play.frame_count && m_play.fault.empty()) Note_Game_At_Stop();
    REPLAY_LOG("REPLAY: playback stopped at frame %u / %u", m_play.next_index, m_play.frame_count);
    if (at_quit)
        REPLAY_LOG("REPLAY: %s stopped at its recorded quit (frame %u); the game goes on", m_play.path,
                   m_play.next_index - 1);
    Write_Run_Line(m_play.log, "PLAY", m_play.run);
    uint32_t played = m_play.next_index;
    uint32_t count = m_play.frame_count;
    // Compared up to the recorded quit it stopped at; otherwise every recorded frame.
    const uint32_t compared = at_quit ? played : count;
    const bool notes_absent = m_play.notes_absent;
    const bool menu_demo = m_play.menu_demo;
    m_play.menu_demo = false;
    m_play.stopped_at_quit = false;
    m_play.note_held = false;
    m_play.notes_absent = false;
    m_quit_ends_run = false;
    m_last_fault = m_play.fault;
    m_play.fault.clear();
    m_play.read_over = false;
    m_last_game_fault = m_play.game_fault;
    m_play.game_fault.clear();
    m_last_result = Replay_Result{REPLAY_VERDICT_NOT_COMPARED, played, count, 0, 0, m_last_fault.c_str()};
    fclose(m_play.file);
    m_play.file = nullptr;
    if (m_play.log.file != nullptr) STU_Stream_Close(&m_play.log);
    m_play.active = 0;
    m_play.frame_count = 0;
    m_play.next_index = 0;
    m_play.clock_started = 0;
    m_play.peek = Replay_Frame{};
    if (m_play.path[0] != '\0') {
        char path[GRAF_PATH_MAX];
        snprintf(path, sizeof path, "%s", m_play.path);
        m_play.path[0] = '\0';
        Notes_Outcome notes = {m_last_game_fault, !notes_absent};
        Compare_Logs(path, played, compared, count, compared, &m_play.states, m_last_fault.c_str(), &notes,
                     &m_last_result, menu_demo ? MENU_DEMO_VERDICT : "");
        m_last_game_fault = notes.game_fault;
        m_last_result.game_fault = m_last_game_fault.c_str();
    }
    // Another game is no match whatever its input, its RECORD log cut after the parting too.
    if (!m_last_game_fault.empty() && m_last_result.verdict != REPLAY_VERDICT_MISMATCH) {
        m_last_result.verdict = REPLAY_VERDICT_MISMATCH;
        m_last_result.mismatches = 1;
        m_last_result.game_fault = m_last_game_fault.c_str();
    }
    if (m_play.record_log != nullptr) fclose(m_play.record_log);
    m_play.record_log = nullptr;
    m_play.states.clear();
    Platform_Playback_Hands_Over();
    if (platform_services.replay_stopped != nullptr) platform_services.replay_stopped();
}

int Platform_Replay_Active(void) { return m_play.active; }

void Platform_Replay_End_Run_At_Quit(int ends_run) { m_quit_ends_run = ends_run != 0; }

int Platform_Replay_Ends_Run(void) { return m_play.active && m_play.quit_ends_run ? 1 : 0; }

const Replay_Result *Platform_Replay_Last_Result(void) { return &m_last_result; }

const char *Platform_Replay_Start_Error(void) { return m_start_error; }
