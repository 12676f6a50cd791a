#include "Replay.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Platform_Services.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"
#include "sdl2_Viewport.h"

#define REPLAY_LOG(...) STU_Log_Write_At(SEV_INFO, LC_REPLAY, "platform/replay/Replay", __LINE__, __func__, __VA_ARGS__)
#define REPLAY_ERROR(...)                                                                                              \
    STU_Log_Write_At(SEV_ERROR, LC_REPLAY, "platform/replay/Replay", __LINE__, __func__, __VA_ARGS__)

namespace {

// The last logged input state of a recording or a playback; reset so the first frame differs.
struct Replay_Run {
    int16_t x;
    int16_t y;
    int16_t buttons;
    uint8_t key_pressed;
    uint32_t packed_key;
    uint32_t first_index;
    uint32_t count;
};

struct Replay_Frame {
    int valid;
    uint32_t index;
    unsigned long long timestamp;
    int x;
    int y;
    int buttons;
    int key_pressed;
    unsigned key_count;
    unsigned packed_key;
    unsigned long long delta;
};

int m_recording = 0;
// The recording's file and its log: once either cannot be written, the recording stops there.
STU_Stream m_record_file;
STU_Stream m_record_log;
int m_record_failed = 0;
// A recording begins (its files emptied and its header written) at its first frame, or at a stop
// before one; until then its files are held as they stood, with whether its start made them.
bool m_record_begun = false;
bool m_record_made = false;
bool m_record_log_made = false;
uint32_t m_record_seed = 0;
// The seed every clock seeding takes while a recording or playback runs.
uint32_t m_run_seed = 0;
uint32_t m_record_frames = 0;
uint64_t m_record_start_ms = 0;
uint64_t m_record_previous_t = 0;
Replay_Run m_record_run;

int m_playing = 0;
FILE *m_play_file = nullptr;
// The playback's readable log; the comparison reads the playback's state lines from memory, so
// that a REPLAY log that cannot be written does not keep the playback from being compared.
STU_Stream m_play_log;
// The REPLAY log is emptied and takes its header at the playback's first frame, or at a stop
// before one; until then it is held as it stood, with whether the start made it.
bool m_play_log_begun = false;
bool m_play_log_made = false;
std::string m_play_log_path;
std::vector<std::string> m_play_states;
uint32_t m_play_frame_count = 0;
uint32_t m_play_next_index = 0;
uint64_t m_play_clock_start = 0;
int m_play_clock_started = 0;
// The first frame's timestamp: a recording's clock starts before the program's start-up and the
// playback's at the first event pass, so the playback runs from that frame on.
uint64_t m_play_clock_offset = 0;
char m_play_path[GRAF_PATH_MAX] = "";
// The RECORD log the playback is compared with, held with a shared lock until the comparison: a
// recording in another run whose log has that name (the same name with another extension) is
// refused, as one of the played file is, and does not write the log over while it plays.
FILE *m_play_record_log = nullptr;
Replay_Frame m_peek = {};
Replay_Run m_play_run;
// The number of the file's line read last, the header's lines counted.
long m_play_line = 0;
bool m_play_count_given = false;  // the header gave a frame count (without one it counts none)
// Set once the file has given no frame (its end, or a line that holds none it can play): it is
// read no further, so that no line after that one is ever played.
bool m_play_read_over = false;
// What is wrong with the file where the playback stopped; empty when nothing is.
std::string m_play_fault;
std::string m_last_fault;

uint64_t (*m_clock)(void) = nullptr;
uint64_t m_demo_idle_start = 0;
Replay_Result m_last_result = {};
const char *m_start_error = "";
// The start error of a file that could not be opened, or whose log could not be named, with the reason.
char m_open_error[256] = "";
// The start error that names the replay file's log.
std::string m_log_error;
int m_exit_handler_registered = 0;

uint64_t Now(void) { return m_clock != nullptr ? m_clock() : Platform_Get_Millies(); }

// A log that could not be opened, or not written further, takes no more lines: its failure has
// been said once, and its lines are never poured onto standard error instead.
void __attribute__((format(printf, 2, 3))) Log_Printf(STU_Stream &log, const char *format, ...)
{
    if (log.file == nullptr) return;
    va_list args;
    va_start(args, format);
    STU_Stream_Vprintf(&log, format, args);
    va_end(args);
}

void Run_Reset(Replay_Run &run) { run = Replay_Run{-1, -1, -1, 255, 0, 0, 0}; }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Why a replay file or its log beside it cannot have its whole name; null when both fit.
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

// name: the log's whole name (Replay_Log_Name); flags and made: STU_Open_Stream_File's. 1 when it
// is open; otherwise why it is not, in why: only a regular file is written, and the open never
// waits (a pipe under the name).
int Open_Log(STU_Stream &log, const char *name, int flags, std::string *why, bool *made = nullptr)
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

// Returns 1 when the state differs from the run's: the finished run is written and a new one
// begins at this frame; otherwise the run grows.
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

// ---------------------------------------------------------------- playback frames

// How a replay file's header reads. A recording killed or crashed before its stop holds its frames
// after a frame count of 0, which only the stop overwrites.
enum Header_State {
    HEADER_WHOLE = 0,
    HEADER_EMPTY,
    HEADER_UNREADABLE,
    HEADER_BAD_MAGIC,
    HEADER_CUT,          // it ends inside its first line or its header
    HEADER_NOT_STOPPED,  // frames after "# frame_count=0"
    HEADER_LINE_TOO_LONG,
    HEADER_DAMAGED,  // a setting's line is not as a recording writes it
};
struct Replay_Header {
    unsigned seed = 0;
    unsigned scale = 1;
    unsigned frame_count = 0;
    char mode[32] = "not_recorded";
    char aspect[32] = "not_recorded";
    bool count_given = false;
    bool frames_follow = false;
    int long_line = 0;      // the number of the line too long to hold, with HEADER_LINE_TOO_LONG
    int lines = 0;          // the lines read before the first frame line
    char damage[256] = "";  // with HEADER_DAMAGED: which line, and what is wrong with it
};

// The header's last line: the frame lines' legend.
constexpr const char *REPLAY_LEGEND =
    "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...";

// The starts of the header lines a recording writes, in their order.
const char *const RECORDED_HEADER[REPLAY_HEADER_LINES] = {
    REPLAY_MAGIC, "# random_seed=", "# screen_scale=", "# scale_mode=", "# aspect_ratio=", "# frame_count=", "# idx,"};

// A line's text without its line end, LF or CR LF (a CR elsewhere is part of the text); false when
// it has no line end.
bool Without_Line_End(const char *line, std::string *text)
{
    const size_t length = strlen(line);
    if (length == 0 || line[length - 1] != '\n') return false;
    const size_t cut = length >= 2 && line[length - 2] == '\r' ? 2 : 1;
    text->assign(line, length - cut);
    return true;
}

// Text from a file as a message shows it: a control character or a byte above 126 as an escape,
// and no more than 80 characters shown, escapes counted, so that the reason after it in a message
// is never cut.
std::string Shown(const std::string &text)
{
    constexpr size_t SHOWN_MAX = 80;
    std::string out;
    size_t i = 0;
    for (; i < text.size(); i++) {
        const unsigned char c = (unsigned char)text[i];
        char escaped[8];
        if (c == '\r')
            snprintf(escaped, sizeof escaped, "\\r");
        else if (c == '\t')
            snprintf(escaped, sizeof escaped, "\\t");
        else if (c < 32 || c > 126)
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
        else
            snprintf(escaped, sizeof escaped, "%c", c);
        if (out.size() + strlen(escaped) > SHOWN_MAX) break;
        out += escaped;
    }
    if (i < text.size()) out += "...";
    return out;
}

// A number as a recording writes it with %u, %llu or %d: decimal digits without a leading zero (a
// lone 0 is one), a minus only where low is below 0, and no sign, blank or other character; its
// value from low to high. Returns "" and the value, or what is wrong with the text.
std::string Read_Number(const std::string &text, int64_t low, uint64_t high, int64_t *signed_value, uint64_t *value)
{
    if (text.empty()) return "is empty";
    size_t at = 0;
    const bool negative = text[0] == '-' && low < 0;
    if (negative) at = 1;
    if (at == text.size()) return "is not a number as a recording writes it";
    for (size_t i = at; i < text.size(); i++)
        if (text[i] < '0' || text[i] > '9') return "is not a number as a recording writes it";
    if (text[at] == '0' && text.size() > at + 1) return "has a leading zero";
    if (negative && text[at] == '0') return "is not a number as a recording writes it";
    const uint64_t limit = negative ? (uint64_t)(-(low + 1)) + 1 : high;
    uint64_t number = 0;
    for (size_t i = at; i < text.size(); i++) {
        const uint64_t digit = (uint64_t)(text[i] - '0');
        if (digit > limit || number > (limit - digit) / 10) {
            char range[64];
            snprintf(range, sizeof range, "is out of range (%lld to %llu)", (long long)low, (unsigned long long)high);
            return range;
        }
        number = number * 10 + digit;
    }
    if (value != nullptr) *value = number;
    if (signed_value != nullptr) *signed_value = negative ? -(int64_t)(number - 1) - 1 : (int64_t)number;
    return "";
}

// Room for a line of STU_LINE_MAX - 1 bytes and its line end, CR LF too.
constexpr size_t REPLAY_LINE_BUFFER = STU_LINE_MAX + 2;

// Reads one line of a replay file into line (REPLAY_LINE_BUFFER bytes): as STU_Read_Line stopping
// at a refused line, a line of more than STU_LINE_MAX - 1 bytes (its line end not counted) refused
// as too long.
int Read_Replay_Line(FILE *file, char *line, int *refused)
{
    if (!STU_Read_Line(file, line, REPLAY_LINE_BUFFER, refused, STU_LINE_STOP_AT_REFUSED)) return 0;
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') length -= length >= 2 && line[length - 2] == '\r' ? 2 : 1;
    if (length > STU_LINE_MAX - 1) *refused = STU_LINE_TOO_LONG;
    return 1;
}

// A setting of the header as a recording writes it: a number (the frame count padded with blanks),
// or a name of up to 31 characters without blanks. "" when it is; what is wrong otherwise.
std::string Read_Setting(const std::string &text, const char *key, bool padded, uint64_t high, unsigned *number,
                         char *name, size_t name_size)
{
    const std::string value = text.substr(strlen(key));
    const std::string setting = std::string(key + 2, strlen(key) - 3);
    if (name != nullptr) {
        bool plain = !value.empty() && value.size() < name_size;
        for (char c : value) plain = plain && c > ' ' && c < 127;
        if (!plain) return setting + " \"" + Shown(value) + "\" is not a name as a recording writes it";
        snprintf(name, name_size, "%s", value.c_str());
        return "";
    }
    const size_t digits = padded ? value.find_last_not_of(' ') + 1 : value.size();
    uint64_t read = 0;
    const std::string wrong = Read_Number(value.substr(0, digits), 0, high, nullptr, &read);
    if (!wrong.empty()) return setting + " \"" + Shown(value) + "\" " + wrong;
    *number = (unsigned)read;
    return "";
}

// Reads the header from the file's start; a file that can be played is left at its first frame line.
// A line longer than a line may hold is refused where the limit falls, never read on to its end
// (a large file could take minutes), nor read in pieces whose tail would count as a line. A line of
// a setting the header holds is read only as a recording writes it, and each setting only once;
// other lines that begin with "#" are comments.
Header_State Read_Header(FILE *file, Replay_Header *header)
{
    char line[REPLAY_LINE_BUFFER];
    int refused = 0;
    if (!Read_Replay_Line(file, line, &refused)) return ferror(file) ? HEADER_UNREADABLE : HEADER_EMPTY;
    bool whole = strchr(line, '\n') != nullptr;
    std::string first;
    // The first line is the magic whole: "# Tolva Replay v23" is another format's.
    if (strncmp(line, REPLAY_MAGIC, REPLAY_MAGIC_LENGTH) != 0 ||
        (Without_Line_End(line, &first) && first != REPLAY_MAGIC)) {
        const bool magic_begun = line[0] != '\0' && strncmp(line, REPLAY_MAGIC, strlen(line)) == 0;
        return !whole && feof(file) && magic_begun ? HEADER_CUT : HEADER_BAD_MAGIC;
    }
    if (refused == STU_LINE_TOO_LONG) {
        header->long_line = 1;
        return HEADER_LINE_TOO_LONG;
    }
    int lines = 1;
    bool as_recorded = true;  // each header line so far is the one a recording writes there
    bool count_given = false;
    bool legend_given = false;
    struct Setting {
        const char *key;
        bool given;
    };
    Setting settings[] = {
        {"# random_seed=", false},  {"# screen_scale=", false}, {"# scale_mode=", false},
        {"# aspect_ratio=", false}, {"# frame_count=", false},
    };
    for (;;) {
        long at = ftell(file);
        if (!Read_Replay_Line(file, line, &refused)) {
            if (ferror(file)) return HEADER_UNREADABLE;
            // No frame follows: a line without its end, or fewer lines than a recording's header.
            if (!whole || (as_recorded && lines < REPLAY_HEADER_LINES)) return HEADER_CUT;
            break;
        }
        // The legend ends the header: what follows is the frames', a line too long to hold or one
        // that begins with "#" too, which the playback stops at as at any later one.
        if (refused == STU_LINE_TOO_LONG && !legend_given && (line[0] == '#' || !count_given)) {
            header->long_line = lines + 1;
            return HEADER_LINE_TOO_LONG;
        }
        if (line[0] != '#' || legend_given) {
            fseek(file, at, SEEK_SET);
            const bool frame = line[0] != '\n' && line[0] != '\r';
            if (frame && count_given && header->frame_count == 0) return HEADER_NOT_STOPPED;
            header->frames_follow = frame;
            break;
        }
        whole = strchr(line, '\n') != nullptr;
        if (lines < REPLAY_HEADER_LINES && strncmp(line, RECORDED_HEADER[lines], strlen(RECORDED_HEADER[lines])) != 0)
            as_recorded = false;
        lines++;
        // A line without its end is the file's last: the header was cut inside it.
        std::string text;
        if (!Without_Line_End(line, &text)) continue;
        std::string wrong;
        bool known = false;
        for (Setting &setting : settings) {
            if (text.compare(0, strlen(setting.key), setting.key) != 0) continue;
            const std::string key = setting.key;
            if (setting.given) {
                wrong = "a second " + key.substr(2, key.size() - 3) + " line";
            } else if (key == "# random_seed=") {
                wrong = Read_Setting(text, setting.key, false, UINT32_MAX, &header->seed, nullptr, 0);
            } else if (key == "# screen_scale=") {
                wrong = Read_Setting(text, setting.key, false, INT32_MAX, &header->scale, nullptr, 0);
            } else if (key == "# scale_mode=") {
                wrong = Read_Setting(text, setting.key, false, 0, nullptr, header->mode, sizeof header->mode);
            } else if (key == "# aspect_ratio=") {
                wrong = Read_Setting(text, setting.key, false, 0, nullptr, header->aspect, sizeof header->aspect);
            } else {
                wrong = Read_Setting(text, setting.key, true, UINT32_MAX, &header->frame_count, nullptr, 0);
                count_given = wrong.empty();
            }
            setting.given = true;
            known = true;
            break;
        }
        // Besides its settings a recording writes its first line and the legend, once each, and
        // nothing else: any other line there is damage, never a comment passed over.
        if (!known && text == REPLAY_LEGEND && !legend_given)
            legend_given = true;
        else if (!known)
            wrong = "no recording writes a header line \"" + Shown(text) + "\"";
        if (!wrong.empty()) {
            snprintf(header->damage, sizeof header->damage, "header line %d is damaged: %s", lines, wrong.c_str());
            return HEADER_DAMAGED;
        }
    }
    if (header->scale == 0) header->scale = 1;
    header->count_given = count_given;
    header->lines = lines;
    return HEADER_WHOLE;
}

// A frame line's fields as a recording writes them ("%u,%llu,%llu,%d,%d,%d,%d,%d" and ",%u" with
// the key when the key count is 1), named as the header's legend names them, with the values the
// recorded state can take: the pointer's position is signed 16-bit, the buttons unsigned 16-bit, the
// key pressed a byte, the key count 0 or 1.
struct Frame_Field {
    const char *name;
    int64_t low;
    uint64_t high;
};
constexpr int FRAME_FIELDS = 9;
const Frame_Field FRAME_FIELD[FRAME_FIELDS] = {
    {"idx", 0, UINT32_MAX},
    {"timestamp_ms", 0, UINT64_MAX},
    {"delta_ms", 0, UINT64_MAX},
    {"mouse_x", INT16_MIN, INT16_MAX},
    {"mouse_y", INT16_MIN, INT16_MAX},
    {"mouse_buttons", 0, UINT16_MAX},
    {"key_pressed", 0, UINT8_MAX},
    {"key_count", 0, 1},
    {"keys", 0, UINT32_MAX},
};

// Reads a frame line (its line end taken off) as a recording writes it, the frame index expected
// at it. "" with the frame; what is wrong with the line otherwise.
std::string Read_Frame_Line(const std::string &text, uint32_t expected, Replay_Frame *frame)
{
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t comma = text.find(',', from);
        fields.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    const int count = (int)fields.size();
    if (count < FRAME_FIELDS - 1 || count > FRAME_FIELDS)
        return "has " + std::to_string(count) + (count == 1 ? " field" : " fields") +
               "; a frame line has 8, or 9 with its key";
    int64_t value[FRAME_FIELDS] = {};
    uint64_t unsigned_value[FRAME_FIELDS] = {};
    for (int i = 0; i < count; i++) {
        const Frame_Field &field = FRAME_FIELD[i];
        const std::string wrong = Read_Number(fields[i], field.low, field.high, &value[i], &unsigned_value[i]);
        if (!wrong.empty()) return "has " + std::string(field.name) + " \"" + Shown(fields[i]) + "\", which " + wrong;
    }
    const int key_count = (int)value[7];
    if (key_count == 1 && count == FRAME_FIELDS - 1) return "has key count 1 without its key";
    if (key_count == 0 && count == FRAME_FIELDS) return "has a key after key count 0";
    // A key of 0 is a press of no key, which the state lines compared cannot tell from none.
    if (key_count == 1 && unsigned_value[8] == 0) return "has key count 1 without its key (the key is 0)";
    const uint32_t index = (uint32_t)unsigned_value[0];
    if (index != expected)
        return "holds frame " + std::to_string(index) + " where frame " + std::to_string(expected) + " belongs";
    // A position off the 320 x 200 screen (an edited file) cannot put the pointer there.
    *frame = Replay_Frame{1,
                          index,
                          unsigned_value[1],
                          Clamp((int)value[3], 0, 319),
                          Clamp((int)value[4], 0, 199),
                          (int)value[5],
                          (int)value[6],
                          (unsigned)key_count,
                          (unsigned)unsigned_value[8],
                          unsigned_value[2]};
    return "";
}

// The playback stops at a line of its file that holds no frame it can play, or at the file's end
// short of the header's frames: said in the REPLAY log (with the line, when there is one) and in
// the program's log, kept for the verdict; the file is read no further.
void __attribute__((format(printf, 2, 3))) Stop_At_Line(const char *line, const char *format, ...)
{
    char why[256];
    va_list args;
    va_start(args, format);
    vsnprintf(why, sizeof why, format, args);
    va_end(args);
    m_play_read_over = true;
    m_play_fault = why;
    if (line != nullptr) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        Log_Printf(m_play_log, "PEEK FAIL: frame %u: %s: \"%s\"\n", m_play_next_index, why, Shown(text).c_str());
    } else {
        Log_Printf(m_play_log, "PEEK FAIL: frame %u: %s\n", m_play_next_index, why);
    }
    REPLAY_ERROR("REPLAY: playback of %s stops at frame %u: %s", m_play_path, m_play_next_index, why);
}

// The next frame of the file, kept until it is consumed. 0 when there is none. Only a whole frame
// line as a recording writes it is played, and the file ends with the last of the header's frames:
// any other line stops the playback there, and nothing after it is read.
int Peek_Frame(void)
{
    if (m_peek.valid) return 1;
    if (m_play_read_over) return 0;
    char line[REPLAY_LINE_BUFFER];
    int refused = 0;
    if (m_play_next_index >= m_play_frame_count) {
        Log_Printf(m_play_log, "PEEK FAIL: frame_index=%u >= frame_count=%u\n", m_play_next_index, m_play_frame_count);
        m_play_read_over = true;
        if (Read_Replay_Line(m_play_file, line, &refused)) {
            if (m_play_count_given)
                Stop_At_Line(line, "line %ld is a line after the last of the header's %u frames", m_play_line + 1,
                             m_play_frame_count);
            else
                Stop_At_Line(line,
                             "its header has no frame_count line, so line %ld and the frames after it are not played",
                             m_play_line + 1);
        }
        return 0;
    }
    if (!Read_Replay_Line(m_play_file, line, &refused)) {
        Log_Printf(m_play_log, "PEEK FAIL: fgets returned NULL (frame_index=%u, ftell=%ld, feof=%d, ferror=%d)\n",
                   m_play_next_index, ftell(m_play_file), feof(m_play_file), ferror(m_play_file));
        if (ferror(m_play_file))
            Stop_At_Line(nullptr, "the file cannot be read after line %ld (%s)", m_play_line, strerror(errno));
        else
            Stop_At_Line(nullptr, "the file ends after line %ld, %u of the header's %u frames short", m_play_line,
                         m_play_frame_count - m_play_next_index, m_play_frame_count);
        return 0;
    }
    const long number = ++m_play_line;
    std::string text;
    const bool ended = Without_Line_End(line, &text);
    // A line too long to hold is not read on through: its tail is no line of its own.
    if (refused == STU_LINE_TOO_LONG) {
        Stop_At_Line(line, "line %ld %s", number, STU_Line_Refusal_Text(STU_LINE_TOO_LONG));
        return 0;
    }
    // Its fields would end at the NUL byte: what follows it would go unread.
    if (refused != 0) {
        Stop_At_Line(line, "line %ld %s", number, STU_Line_Refusal_Text(refused));
        return 0;
    }
    // A line without its end is the file's last, cut inside it wherever the cut fell: its fields
    // may read whole ("...,0,0," cut after the key pressed), and its key may be cut short.
    if (!ended) {
        Stop_At_Line(line, "its line was cut (it has no line end): line %ld, the file's last", number);
        return 0;
    }
    Replay_Frame frame = {};
    const std::string wrong = Read_Frame_Line(text, m_play_next_index, &frame);
    if (!wrong.empty()) {
        Stop_At_Line(line, "line %ld %s", number, wrong.c_str());
        return 0;
    }
    m_peek = frame;
    return 1;
}

void Consume_Frame(void)
{
    m_peek.valid = 0;
    m_play_next_index++;
}

// Where the comparison reads the playback's state lines: the REPLAY log, or what the playback kept.
struct State_Source {
    FILE *file;
    const std::vector<std::string> *lines;
    size_t next;
};
int Compare_Logs(const char *path, uint32_t played, uint32_t count, uint32_t recorded,
                 const std::vector<std::string> *replayed, const char *fault, Replay_Result *result);
bool Record_Log_Whole(FILE *log, uint32_t frames);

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

void Abandon_Recording(void);
void Abandon_Play_Log(void);

void Record_Exit_Handler(void)
{
    // However the program ends, the recording is finished with its frame count. A program that
    // ends by itself before the first frame (a fatal error at start-up) did not play: what stood
    // under the recording's names is left as it was.
    if (m_recording && !m_record_begun) Abandon_Recording();
    if (m_playing && !m_play_log_begun) Abandon_Play_Log();
    if (m_recording) Platform_Record_Stop();
    if (m_playing) Platform_Replay_Stop();
}

}  // namespace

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
    if (!m_recording && !m_playing) return 0;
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

// ---------------------------------------------------------------- recording

namespace {

// What stands under a name and is not written (no regular file, or one another run writes) is said
// by that name and the opener's reason.
bool Said_By_Name(int error) { return error == STU_NOT_REGULAR || error == STU_IN_USE; }

// A recording that does not start is said in the log and on standard error, with its whole name.
int Refuse_Recording(const char *path, const char *why)
{
    REPLAY_ERROR("REPLAY: recording not started (%s): %s", why, path);
    fprintf(stderr, "Tolva: recording %s not started: %s\n", path, why);
    m_record_failed = 1;
    return -1;
}

void Close_Recording(void)
{
    STU_Stream_Close(&m_record_file);
    STU_Stream_Close(&m_record_log);
    m_recording = 0;
    Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, nullptr);
}

// A recording whose file or log could not be written whole stops at once: the frames after the
// failure would be lost as well, and a replay of the file cannot match the run. Said once, in the
// log and in one line on standard error that names the failed write (the streams only log it).
void Fail_Recording(void)
{
    const std::string &why = !m_record_file.failure.empty() ? m_record_file.failure : m_record_log.failure;
    REPLAY_ERROR("REPLAY: recording failed at frame %u: %s", m_record_frames, why.c_str());
    fprintf(stderr, "Tolva: recording %s failed at frame %u: %s\n", m_record_file.name.c_str(), m_record_frames,
            why.c_str());
    m_record_failed = 1;
    Close_Recording();
}

bool Recording_Whole(void) { return m_record_file.failure.empty() && m_record_log.failure.empty(); }

// What the recording wrote reaches the system at once: a run that is killed, or that crashes,
// keeps its frames up to the last pass, and the log its state changes.
void Flush_Recording(void)
{
    STU_Stream_Flush(&m_record_file);
    if (m_record_log.file != nullptr) STU_Stream_Flush(&m_record_log);
}

// Writes the final count over the padded header line in place (the blanks keep its length).
void Write_Frame_Count(void)
{
    STU_Stream &out = m_record_file;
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
            STU_Stream_Printf(&out, "# frame_count=%-10u", m_record_frames);
            return;
        }
        at = ftell(file);
    }
    STU_Stream_Fail(&out, "reading back",
                    ferror(file) ? strerror(errno) : "its \"# frame_count=\" line is gone, the count is not written");
}

// Empties the recording's file and log and writes their headers; 1 when done. A recording that
// cannot begin is said as not started and removes the files its start made.
bool Begin_Recording(void)
{
    m_record_begun = true;
    const std::string path = m_record_file.name;
    const std::string log_name = m_record_log.name;
    std::string why;
    if (!STU_Empty_Stream_File(m_record_file.file, &why) || !STU_Empty_Stream_File(m_record_log.file, &why)) {
        const std::string text = "it cannot be emptied for writing (" + why + ")";
        STU_Remove_Made_Stream_File(path.c_str(), m_record_made);
        STU_Remove_Made_Stream_File(log_name.c_str(), m_record_log_made);
        Close_Recording();
        Refuse_Recording(path.c_str(), text.c_str());
        return false;
    }
    Write_Log_Header(m_record_log, path.c_str(), "RECORD");
    STU_Stream_Printf(&m_record_file, "%s\n# random_seed=%u\n# screen_scale=%d\n# scale_mode=%s\n# aspect_ratio=%s\n",
                      REPLAY_MAGIC, m_record_seed, Platform_Get_Scale(),
                      Viewport_Scale_Mode_Name(Platform_Video_Scale_Mode()),
                      Viewport_Aspect_Ratio_Name(Platform_Video_Pixel_Aspect()));
    STU_Stream_Printf(&m_record_file, "# frame_count=%-10u\n", 0u);
    STU_Stream_Printf(&m_record_file, "%s\n", REPLAY_LEGEND);
    Flush_Recording();
    if (!Recording_Whole()) {
        STU_Remove_Made_Stream_File(path.c_str(), m_record_made);
        STU_Remove_Made_Stream_File(log_name.c_str(), m_record_log_made);
        Fail_Recording();
        return false;
    }
    // Said should a second quit signal or a crash end the run before the stop.
    const std::string note = "Tolva: recording " + path + " is not whole\n";
    Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, note.c_str());
    return true;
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

// Leaves the files of a recording that never began as they stood (removing those its start made),
// and lets their locks go.
void Abandon_Recording(void)
{
    const std::string path = m_record_file.name;
    STU_Remove_Made_Stream_File(path.c_str(), m_record_made);
    STU_Remove_Made_Stream_File(m_record_log.name.c_str(), m_record_log_made);
    Close_Recording();
    REPLAY_LOG("REPLAY: recording not begun: the run ended before its first frame; %s is left as it stood",
               path.c_str());
}

}  // namespace

int Platform_Record_Start(const char *path)
{
    if (path == nullptr) return -1;
    m_record_failed = 0;
    if (m_recording || m_playing)
        return Refuse_Recording(path, m_recording ? "a recording is running already" : "a playback is running");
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
        const std::string text = Said_By_Name(errno) ? "\"" + std::string(path) + "\" " + why
                                                     : "it cannot be opened for writing (" + why + ")";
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
            "its log \"" + std::string(log_name) + "\" is the recording's own file; it is left as it is";
        return Refuse_Recording(path, text.c_str());
    }
    m_record_log.owner_says = true;
    if (!Open_Log(m_record_log, log_name, flags, &why, &log_made)) {
        const std::string text = Said_By_Name(errno) ? "its log \"" + std::string(log_name) + "\" " + why
                                                     : "its log \"" + std::string(log_name) +
                                                           "\" cannot be opened for writing (" + why + ")";
        STU_Remove_Made_Stream_File(path, made);
        fclose(file);
        return Refuse_Recording(path, text.c_str());
    }
    // Both are held, as they stood, until the first frame (Begin_Recording): a run that ends before
    // it (a game data file found damaged at start-up) leaves them so.
    STU_Stream_Attach(&m_record_file, file, path, nullptr);
    m_record_file.owner_says = true;
    m_record_made = made;
    m_record_log_made = log_made;
    m_record_begun = false;
    m_record_seed = 0;
    if (platform_services.set_random_seed != nullptr) {
        m_record_seed = Recording_Seed();
        platform_services.set_random_seed(m_record_seed);
    }
    m_run_seed = m_record_seed;
    m_record_frames = 0;
    m_record_start_ms = Now();
    m_record_previous_t = 0;
    Run_Reset(m_record_run);
    m_recording = 1;
    if (!m_exit_handler_registered) {
        atexit(Record_Exit_Handler);
        m_exit_handler_registered = 1;
    }
    REPLAY_LOG("REPLAY: recording started -> %s  (random_seed=%u)", path, m_record_seed);
    return 0;
}

void Replay_Capture_Frame(void)
{
    if (!m_recording || m_record_file.file == nullptr) return;
    if (!m_record_begun && !Begin_Recording()) return;
    uint64_t t = Now() - m_record_start_ms;
    uint64_t delta = t - m_record_previous_t;
    m_record_previous_t = t;
    int x = Platform_Engine_Pointer_X();
    int y = Platform_Engine_Pointer_Y();
    int buttons = platform_frame_mouse_buttons;
    int pressed = key_pressed;
    // Only the latest waiting key press is kept.
    int key_count = Platform_Keyboard_Buffer_Pending_Count() > 0 ? 1 : 0;
    uint32_t packed = key_count ? (uint32_t)Platform_Keyboard_Buffer_Peek_Latest() : 0;
    STU_Stream_Printf(&m_record_file, "%u,%llu,%llu,%d,%d,%d,%d,%d", m_record_frames, (unsigned long long)t,
                      (unsigned long long)delta, x, y, buttons, pressed, key_count);
    if (key_count) STU_Stream_Printf(&m_record_file, ",%u", packed);
    STU_Stream_Printf(&m_record_file, "\n");
    if (Track_Run(m_record_log, "REC", m_record_run, m_record_frames, x, y, buttons, pressed, packed)) {
        Log_Printf(m_record_log, "idx=%-6u t=%-8llu  mouse=(%3d,%3d) btn=%d  key=%d sccc=0x%04X  dt=%llu%s\n",
                   m_record_frames, (unsigned long long)t, x, y, buttons, pressed, packed, (unsigned long long)delta,
                   Game_State(x, y).c_str());
    }
    Flush_Recording();
    if (!Recording_Whole()) {
        Fail_Recording();
        return;
    }
    m_record_frames++;
}

void Platform_Record_Stop(void)
{
    if (!m_recording || m_record_file.file == nullptr) return;
    // A run stopped before its first frame is a whole recording of no frame.
    if (!m_record_begun && !Begin_Recording()) return;
    Write_Run_Line(m_record_log, "REC", m_record_run);
    // After the last frame's run line, which tells a whole log, the frames recorded, for the reader.
    Log_Printf(m_record_log, "%s%u frames\n", REPLAY_LOG_END, m_record_frames);
    Write_Frame_Count();
    // Only a recording whose file and log were closed whole has captured its frames.
    if (m_record_log.file != nullptr) STU_Stream_Close(&m_record_log);
    if (STU_Stream_Close(&m_record_file) && Recording_Whole()) {
        REPLAY_LOG("REPLAY: recording stopped. %u frames captured.", m_record_frames);
        m_recording = 0;
        Platform_Quit_Signal_Note(PLATFORM_NOTE_RECORDING, nullptr);
        return;
    }
    Fail_Recording();
}

int Platform_Record_Failed(void) { return m_record_failed; }

int Platform_Record_Active(void) { return m_recording; }

// ---------------------------------------------------------------- playback

namespace {

// Said once; the playback goes on, and is compared from what it keeps in memory.
void Play_Log_Not_Written(const std::string &why)
{
    const char *log_name = m_play_log_path.c_str();
    const std::string what = Said_By_Name(errno) ? why : "cannot be written (" + why + ")";
    REPLAY_ERROR("REPLAY: the REPLAY log \"%s\" %s; the playback is compared without it", log_name, what.c_str());
    fprintf(stderr, "Tolva: the REPLAY log \"%s\" %s; the replay is compared without it\n", log_name, what.c_str());
}

// Empties the REPLAY log held since the start and writes its header.
void Begin_Play_Log(void)
{
    m_play_log_begun = true;
    if (m_play_log.file == nullptr) return;
    std::string why;
    if (!STU_Empty_Stream_File(m_play_log.file, &why)) {
        STU_Remove_Made_Stream_File(m_play_log_path.c_str(), m_play_log_made);
        fclose(m_play_log.file);
        m_play_log.file = nullptr;
        Play_Log_Not_Written(why);
        return;
    }
    Write_Log_Header(m_play_log, m_play_path, "REPLAY");
}

// Leaves the REPLAY log of a playback that never began as it stood (removing it when its start made it).
void Abandon_Play_Log(void)
{
    m_play_log_begun = true;
    if (m_play_log.file == nullptr) return;
    STU_Remove_Made_Stream_File(m_play_log_path.c_str(), m_play_log_made);
    fclose(m_play_log.file);
    m_play_log.file = nullptr;
    REPLAY_LOG("REPLAY: playback not begun: the run ended before its first frame; %s is left as it stood",
               m_play_log_path.c_str());
}

}  // namespace

int Platform_Replay_Start(const char *path)
{
    m_start_error = "";
    if (path == nullptr) {
        m_start_error = "no file named";
        return -1;
    }
    if (m_recording || m_playing) {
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
    snprintf(m_play_path, sizeof m_play_path, "%s", path);
    // A folder or a device never ends like a file does, and a pipe may wait for a writer for ever.
    errno = 0;
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr && errno == STU_NOT_REGULAR) {
        snprintf(m_open_error, sizeof m_open_error, "%s", stu_not_regular_text(path));
        REPLAY_LOG("REPLAY: failed to open %s (%s)", path, m_open_error);
        m_start_error = m_open_error;
        m_play_path[0] = '\0';
        return -1;
    }
    if (file == nullptr) {
        snprintf(m_open_error, sizeof m_open_error, "cannot be opened (%s)", stu_open_error_text(errno));
        REPLAY_LOG("REPLAY: failed to open %s: %s", path, m_open_error);
        m_start_error = m_open_error;
        m_play_path[0] = '\0';
        return -1;
    }
    // A recording another run is making of the file is not played: its frames are still coming. The
    // lock taken here, held until the stop, refuses a recording's start on the file while it plays.
    if (flock(fileno(file), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        snprintf(m_open_error, sizeof m_open_error, "%s", STU_In_Use_Text());
        REPLAY_LOG("REPLAY: not played (%s): %s", m_open_error, path);
        m_start_error = m_open_error;
        fclose(file);
        m_play_path[0] = '\0';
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
            m_play_path[0] = '\0';
            return -1;
        }
        m_play_record_log = log;
    }
    auto let_record_log_go = []() {
        if (m_play_record_log != nullptr) fclose(m_play_record_log);
        m_play_record_log = nullptr;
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
        m_play_path[0] = '\0';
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
        m_play_path[0] = '\0';
        return -1;
    }
    const unsigned seed = header.seed;
    const unsigned scale = header.scale;
    const unsigned frame_count = header.frame_count;
    const char *mode = header.mode;
    const char *aspect = header.aspect;
    m_play_file = file;
    m_play_frame_count = frame_count;
    m_play_next_index = 0;
    m_play_clock_started = 0;
    m_play_line = header.lines;
    m_play_count_given = header.count_given;
    m_play_read_over = false;
    m_play_fault.clear();
    m_peek = Replay_Frame{};
    m_last_result = Replay_Result{};
    if (platform_services.set_random_seed != nullptr) platform_services.set_random_seed(seed);
    m_run_seed = seed;
    m_playing = 1;
    m_play_states.clear();
    std::string why;
    // Held as it stands until the first frame (Begin_Play_Log): a run that ends before it (a game
    // data file found damaged at start-up) leaves it so.
    m_play_log_begun = false;
    m_play_log_made = false;
    m_play_log_path = log_name;
    // Locked for the playback, as a recording's files are: a second playback of the file at once
    // leaves it to the first and is compared without it.
    if (!Open_Log(m_play_log, log_name, STU_STREAM_KEPT | STU_STREAM_LOCK, &why, &m_play_log_made))
        Play_Log_Not_Written(why);
    Run_Reset(m_play_run);
    if (!m_exit_handler_registered) {
        atexit(Record_Exit_Handler);
        m_exit_handler_registered = 1;
    }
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
    if (!m_playing) return 0;
    if (!m_play_log_begun) Begin_Play_Log();
    uint64_t now = Now();
    if (!m_play_clock_started) {
        m_play_clock_start = now;
        m_play_clock_started = 1;
        m_play_clock_offset = Peek_Frame() ? m_peek.timestamp : 0;
    }
    // The clock only annotates the log: each event pass takes the next recorded frame, so every
    // input arrives on the pass it was recorded on however fast or slow this machine runs.
    unsigned long long elapsed = now - m_play_clock_start + m_play_clock_offset;
    if (!Peek_Frame()) {
        Platform_Replay_Stop();
        return 0;
    }
    Replay_Frame frame = m_peek;
    Consume_Frame();

    int wx = 0;
    int wy = 0;
    Platform_Game_To_Window(frame.x, frame.y, &wx, &wy);
    Platform_Engine_Set_Pointer((int16_t)frame.x, (int16_t)frame.y);

    uint32_t packed = frame.key_count ? frame.packed_key : 0;
    if (Track_Run(m_play_log, "PLAY", m_play_run, frame.index, frame.x, frame.y, frame.buttons, frame.key_pressed,
                  packed)) {
        char state[256];
        snprintf(state, sizeof state, "idx=%-6u t=%-8llu  mouse=(%3d,%3d) btn=%d  key=%d sccc=0x%04X  elapsed=%llu",
                 frame.index, frame.timestamp, frame.x, frame.y, frame.buttons, frame.key_pressed, packed, elapsed);
        m_play_states.emplace_back(std::string(state) + Game_State(frame.x, frame.y));
        Log_Printf(m_play_log, "%s\n", m_play_states.back().c_str());
    }

    if (frame.buttons != 0)
        Log_Printf(m_play_log,
                   "PLAY CLICK  btn=%d at window=(%d,%d) -> game=(%d,%d)  mouse_enabled=%d  "
                   "mouse_interrupt_active=%d\n",
                   frame.buttons, wx, wy, frame.x, frame.y, Platform_Engine_Mouse_Enabled(), 0);
    Platform_Engine_User_Mouse_Handler((int16_t)frame.buttons, (int16_t)wx, (int16_t)wy);
    if (frame.buttons != 0)
        Log_Printf(m_play_log,
                   "PLAY AFTER  pointer=(%d,%d)  platform_frame_mouse_buttons=%d  mouse_buffer_x=%d  "
                   "mouse_buffer_y=%d\n",
                   Platform_Engine_Pointer_X(), Platform_Engine_Pointer_Y(), platform_frame_mouse_buttons,
                   Platform_Engine_Pointer_X(), Platform_Engine_Pointer_Y());

    if (frame.key_count != 0) {
        int32_t code = (int32_t)(packed & 0xFF);
        int32_t character = (int32_t)((packed >> 8) & 0xFF);
        int32_t modifiers = (int32_t)(packed & 0xFFFF0000u);
        Log_Printf(m_play_log, "PLAY KBD_BUF packed=0x%08X  orv_key=%d  char=0x%02X  mod=0x%X  key_pressed_before=%d\n",
                   packed, code, character, (unsigned)modifiers, key_pressed);
        Platform_Keyboard_Buffer_Add_Key_Press(code, modifiers, character);
        Log_Printf(m_play_log, "PLAY KBD_BUF DONE  key_pressed_after=%d\n", key_pressed);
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
    if (!m_play_clock_started || m_play_next_index >= m_play_frame_count || m_play_run.count == 0) return;
    bool ending_input = m_play_run.packed_key != 0 || m_play_run.buttons > 0;
    uint32_t first = m_play_next_index;
    uint32_t settled = 0;
    while (m_play_next_index < m_play_frame_count && Peek_Frame()) {
        uint32_t packed = m_peek.key_count ? m_peek.packed_key : 0;
        bool same = m_peek.x == m_play_run.x && m_peek.y == m_play_run.y && m_peek.buttons == m_play_run.buttons &&
                    (uint8_t)m_peek.key_pressed == m_play_run.key_pressed && packed == m_play_run.packed_key;
        if (!same || (!ending_input && settled == 1)) break;
        Consume_Frame();
        settled++;
    }
    if (m_play_next_index < m_play_frame_count) return;
    if (settled > 0)
        Log_Printf(m_play_log, "PLAY END    %u frames repeat the last state (idx %u..%u)\n", settled, first,
                   first + settled - 1);
}

}  // namespace

void Platform_Replay_Stop(void)
{
    if (!m_playing || m_play_file == nullptr) return;
    // A playback stopped before its first frame has a log of no frame.
    if (!m_play_log_begun) Begin_Play_Log();
    Settle_Last_Frames();
    // Every frame played: the file must end there, a line after the last frame is none of them.
    if (m_play_next_index >= m_play_frame_count) Peek_Frame();
    REPLAY_LOG("REPLAY: playback stopped at frame %u / %u", m_play_next_index, m_play_frame_count);
    Write_Run_Line(m_play_log, "PLAY", m_play_run);
    uint32_t played = m_play_next_index;
    uint32_t count = m_play_frame_count;
    m_last_fault = m_play_fault;
    m_play_fault.clear();
    m_play_read_over = false;
    m_last_result = Replay_Result{REPLAY_VERDICT_NOT_COMPARED, played, count, 0, 0, m_last_fault.c_str()};
    fclose(m_play_file);
    m_play_file = nullptr;
    if (m_play_log.file != nullptr) STU_Stream_Close(&m_play_log);
    m_playing = 0;
    m_play_frame_count = 0;
    m_play_next_index = 0;
    m_play_clock_started = 0;
    m_peek = Replay_Frame{};
    if (m_play_path[0] != '\0') {
        char path[GRAF_PATH_MAX];
        snprintf(path, sizeof path, "%s", m_play_path);
        m_play_path[0] = '\0';
        Compare_Logs(path, played, count, count, &m_play_states, m_last_fault.c_str(), &m_last_result);
    }
    if (m_play_record_log != nullptr) fclose(m_play_record_log);
    m_play_record_log = nullptr;
    m_play_states.clear();
    if (platform_services.replay_stopped != nullptr) platform_services.replay_stopped();
}

int Platform_Replay_Active(void) { return m_playing; }

const Replay_Result *Platform_Replay_Last_Result(void) { return &m_last_result; }

const char *Platform_Replay_Start_Error(void) { return m_start_error; }

// ---------------------------------------------------------------- comparison

namespace {

// The next "idx=" line of a log, whole, without its line end: 1; 0 at the log's end. A line longer
// than a line may hold, or holding a NUL byte, is no line a run writes: it is read no further (its
// tail is never taken for a line of its own) and its refusal returned negated.
int Next_State_Line(FILE *log, char *line, int size)
{
    int refused = 0;
    while (STU_Read_Line(log, line, (size_t)size, &refused, STU_LINE_STOP_AT_REFUSED)) {
        if (refused != 0) {
            line[0] = '\0';
            return -refused;
        }
        if (strncmp(line, "idx=", 4) != 0) continue;
        // Its line end, a CR before it too (a log copied through another system); a CR elsewhere
        // is part of the line.
        size_t length = strlen(line);
        if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
        return 1;
    }
    line[0] = '\0';
    return 0;
}

int Next_State_Line(State_Source &source, char *line, int size)
{
    if (source.file != nullptr) return Next_State_Line(source.file, line, size);
    if (source.lines == nullptr || source.next >= source.lines->size()) {
        line[0] = '\0';
        return 0;
    }
    snprintf(line, (size_t)size, "%s", (*source.lines)[source.next++].c_str());
    return 1;
}

// Whether a RECORD log ends as the stop of a recording of frames frames ends it: with the run line
// of the recording's last frame, whose last index is frames - 1 (its own count of frames agreeing),
// and the REPLAY_LOG_END line after it, which is not needed there; when it is there, its count is
// the recording's. A recording of no frame has no run line: its header's last line "#" and the
// REPLAY_LOG_END line after it, which only the stop writes, end it (a run killed before its first
// frame leaves the header alone). A log cut short (a full disk, a copy that stopped, a run killed)
// ends elsewhere; one whose lines end in CR LF is whole as its content is. Only its last bytes
// are read.
bool Record_Log_Whole(FILE *log, uint32_t frames)
{
    char tail[512];
    if (fseek(log, 0, SEEK_END) != 0) return false;
    const long size = ftell(log);
    const long from = size > (long)sizeof tail - 1 ? size - ((long)sizeof tail - 1) : 0;
    if (size <= 0 || fseek(log, from, SEEK_SET) != 0) return false;
    size_t got = fread(tail, 1, (size_t)(size - from), log);
    rewind(log);
    if (got == 0 || tail[got - 1] != '\n') return false;
    // A CR before a line end is part of the line end (a log copied through another system).
    size_t kept = 0;
    for (size_t i = 0; i < got; i++)
        if (tail[i] != '\r' || i + 1 == got || tail[i + 1] != '\n') tail[kept++] = tail[i];
    got = kept;
    tail[got - 1] = '\0';
    // The last whole line of what was read, cut off it; null when it began before what was read.
    auto last_line = [&](char *text) -> char * {
        char *end = strrchr(text, '\n');
        if (end != nullptr) {
            *end = '\0';
            return end + 1;
        }
        return from == 0 ? text : nullptr;
    };
    const char *last = last_line(tail);
    const bool ended = last != nullptr && strncmp(last, REPLAY_LOG_END, strlen(REPLAY_LOG_END)) == 0;
    if (ended) {
        unsigned said = 0;
        if (sscanf(last + strlen(REPLAY_LOG_END), "%u frames", &said) != 1 || said != frames) return false;
        // Its own line is cut off the text, so the line before it is the last one now.
        last = last - tail > 0 ? last_line(tail) : nullptr;
    }
    if (last == nullptr) return false;
    if (frames == 0) return ended && strcmp(last, "#") == 0;
    unsigned first = 0;
    unsigned last_index = 0;
    unsigned count = 0;
    int x = 0;
    int y = 0;
    int buttons = 0;
    int key = 0;
    int end = -1;
    if (sscanf(last, "REC  idx=%u ..%u mouse=(%d,%d) btn=%d key=%d (%u frames, no change)%n", &first, &last_index, &x,
               &y, &buttons, &key, &count, &end) == 7 &&
        end >= 0 && last[end] == '\0')
        return last_index >= first && last_index - first + 1 == count && last_index + 1 == frames;
    end = -1;
    if (sscanf(last, "REC  idx=%u mouse=(%d,%d) btn=%d key=%d (1 frame)%n", &first, &x, &y, &buttons, &key, &end) ==
            5 &&
        end >= 0 && last[end] == '\0')
        return first + 1 == frames;
    return false;
}

// The input's part of a state line, compared whole (the key code at its end too): up to its time
// ("  dt=" or "  elapsed="), or the whole line without one.
int Compared_Length(const char *line, const char *tail)
{
    const char *at = strstr(line, tail);
    return (int)(at != nullptr ? (size_t)(at - line) : strlen(line));
}

// The random generator's state a state line gives after its time, "" without one (a log written
// before the logs held it, compared by its input alone). It is compared up to the recording's first
// press of a button, that press's own line included: how long a button is held down reaches the
// game from the device, which no recording holds, so after a press the game may take it up some
// passes sooner in a playback than it did, and draw the same numbers on other passes. The field under
// the pointer beside it is shown, not compared, for the same reason.
std::string Random_Part(const char *line)
{
    const char *at = strstr(line, "  random=");
    if (at == nullptr) return "";
    const char *end = at + strlen("  random=");
    while (*end >= '0' && *end <= '9') end++;
    return std::string(at + 2, (size_t)(end - at - 2));
}

void Log_Rest_Of_Record(FILE *record, const char *first)
{
    REPLAY_LOG("  %s", first);
    char line[STU_LINE_MAX];
    for (int i = 0; i < 5 && Next_State_Line(record, line, sizeof line) > 0; i++) REPLAY_LOG("  %s", line);
}

// played and count: the frames of the playback that just stopped (0 and 0 for a comparison on
// its own); recorded: the frame count of the replay file's header; replayed: the playback's state
// lines (null: the REPLAY log is read); fault: what is wrong with the replay file where the
// playback stopped ("" when nothing). The result holds the verdict; the mismatches are returned,
// or -1 when a log is missing or the RECORD log is not whole. A playback stopped by its file's
// fault is incomplete whatever its logs are (a mismatch before it is a mismatch): the file, not
// the log, is what is wrong, and the header's frame count the log is judged by may be wrong too.
int Compare_Logs(const char *path, uint32_t played, uint32_t count, uint32_t recorded,
                 const std::vector<std::string> *replayed, const char *fault, Replay_Result *result)
{
    bool stopped_short = played < count;
    const bool file_fault = fault[0] != '\0';
    const int not_compared = file_fault ? REPLAY_VERDICT_INCOMPLETE : REPLAY_VERDICT_NOT_COMPARED;
    *result = Replay_Result{not_compared, played, count, 0, 0, fault};
    char record_name[GRAF_PATH_MAX];
    char replay_name[GRAF_PATH_MAX];
    if (!Replay_Log_Name(path, "RECORD", record_name, sizeof record_name) ||
        !Replay_Log_Name(path, "REPLAY", replay_name, sizeof replay_name)) {
        REPLAY_LOG("COMPARE: the names of the logs would be longer than the %d characters a path may have: %s",
                   GRAF_PATH_MAX - 1, path);
        return -1;
    }
    FILE *record = stu_fopen_regular(record_name, "r");
    if (record == nullptr) {
        REPLAY_LOG("COMPARE: cannot open %s: %s", record_name, stu_read_error_text(record_name, errno));
        return -1;
    }
    const bool log_whole = Record_Log_Whole(record, recorded);
    if (!log_whole && file_fault) {
        // The header's count it is judged by may be what is wrong with the file.
        REPLAY_LOG("COMPARE: %s is not compared with its recording: the playback stopped at the file's fault (%s)",
                   path, fault);
        fclose(record);
        return -1;
    }
    if (!log_whole) {
        REPLAY_ERROR("COMPARE: %s is not compared with its recording: its RECORD log \"%s\" is not whole (it does not "
                     "end as the stop of a recording of %u frames ends it)",
                     path, record_name, recorded);
        *result = Replay_Result{REPLAY_VERDICT_RECORD_LOG_NOT_WHOLE, played, count, 0, 0, fault};
        fclose(record);
        return -1;
    }
    State_Source replay = {nullptr, replayed, 0};
    if (replayed == nullptr) replay.file = stu_fopen_regular(replay_name, "r");
    if (replayed == nullptr && replay.file == nullptr) {
        REPLAY_LOG("COMPARE: cannot open %s: %s", replay_name, stu_read_error_text(replay_name, errno));
        fclose(record);
        return -1;
    }
    char dashes[61];
    memset(dashes, '-', 60);
    dashes[60] = '\0';
    REPLAY_LOG("\n========== REPLAY LOG COMPARISON ==========");
    REPLAY_LOG("%-60s | %-60s", "RECORD", "REPLAY");
    REPLAY_LOG("%-60s | %-60s", dashes, dashes);

    int changes = 0;
    int mismatches = 0;
    bool replay_ended = false;
    bool pressed = false;  // the recording has pressed a button before this state
    char left[STU_LINE_MAX];
    char right[STU_LINE_MAX];
    for (;;) {
        int has_left = Next_State_Line(record, left, sizeof left);
        int has_right = Next_State_Line(replay, right, sizeof right);
        if (has_left < 0 || has_right < 0) {
            REPLAY_LOG("%-60s  <-- the %s log's line %s: not compared further", "(a line no run writes)",
                       has_left < 0 ? "RECORD" : "REPLAY",
                       STU_Line_Refusal_Text(has_left < 0 ? -has_left : -has_right));
            mismatches++;
            break;
        }
        if (!has_left && !has_right) break;
        changes++;
        // What is compared is shown.
        const int l = Compared_Length(left, "  dt=");
        const int r = Compared_Length(right, "  elapsed=");
        if (has_left && has_right) {
            const std::string left_random = pressed ? "" : Random_Part(left);
            const std::string right_random = Random_Part(right);
            const char *buttons = strstr(left, " btn=");
            if (buttons != nullptr && atoi(buttons + 5) != 0) pressed = true;
            const bool same_input = l == r && memcmp(left, right, (size_t)l) == 0;
            const bool same_draws = left_random.empty() || left_random == right_random;
            if (same_input && same_draws) {
                REPLAY_LOG("%-60.*s | %-60.*s", l, left, r, right);
                continue;
            }
            if (same_input)
                REPLAY_LOG("%-60.*s | %-60.*s  <-- MISMATCH: the game drew other random numbers (%s | %s)", l, left, r,
                           right, left_random.c_str(), right_random.empty() ? "none" : right_random.c_str());
            else
                REPLAY_LOG("%-60.*s | %-60.*s  <-- MISMATCH", l, left, r, right);
            if (++mismatches > 2) {
                REPLAY_LOG("\n--- Too many mismatches, stopping. ---");
                REPLAY_LOG("--- REPLAY should have been: ---");
                Log_Rest_Of_Record(record, left);
                break;
            }
            continue;
        }
        if (has_left) {
            // A state the playback never reached is no state change compared.
            changes--;
            REPLAY_LOG("%-60.*s | %-60s  <-- REPLAY ended", l, left, "(end)");
            REPLAY_LOG("\n--- REPLAY should have continued with: ---");
            Log_Rest_Of_Record(record, left);
            replay_ended = true;
            break;
        }
        REPLAY_LOG("%-60s | %-60.*s  <-- RECORD ended", "(end)", r, right);
        mismatches++;
        break;
    }
    int verdict = REPLAY_VERDICT_MATCH;
    if (mismatches > 0) {
        verdict = REPLAY_VERDICT_MISMATCH;
        REPLAY_LOG("\n=== COMPARISON DONE: %d mismatches found in %d state changes. ===", mismatches, changes);
    } else if (file_fault) {
        verdict = REPLAY_VERDICT_INCOMPLETE;
        REPLAY_LOG(
            "\n=== REPLAY INCOMPLETE: stopped at frame %u of %u, %s; %d state changes compared, all identical. ===",
            played, count, fault, changes);
    } else if (stopped_short) {
        verdict = REPLAY_VERDICT_INCOMPLETE;
        REPLAY_LOG("\n=== REPLAY INCOMPLETE: stopped at frame %u of %u; %d state changes compared, all identical. ===",
                   played, count, changes);
    } else if (replay_ended) {
        verdict = REPLAY_VERDICT_INCOMPLETE;
        REPLAY_LOG("\n=== REPLAY INCOMPLETE: the replay ended before the recording; %d state changes compared, all "
                   "identical. ===",
                   changes);
    } else {
        REPLAY_LOG("\n=== PERFECT MATCH: %d state changes compared, all identical. ===", changes);
    }
    *result = Replay_Result{verdict, played, count, mismatches, changes, fault};
    fclose(record);
    if (replay.file != nullptr) fclose(replay.file);
    return mismatches;
}

}  // namespace

int Platform_Replay_Compare_Logs(const char *path)
{
    // The RECORD log is whole for the frames the replay file says it holds.
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr) {
        REPLAY_LOG("COMPARE: cannot open %s: %s", path, stu_read_error_text(path, errno));
        return -1;
    }
    Replay_Header header;
    Read_Header(file, &header);
    fclose(file);
    Replay_Result result;
    return Compare_Logs(path, 0, 0, header.frame_count, nullptr, "", &result);
}

// ---------------------------------------------------------------- demo

int Platform_Demo_Start(void)
{
    FILE *probe = stu_fopen_regular(DEMO_FILE_NAME, "rb");
    if (probe == nullptr) return -1;
    fclose(probe);
    return Platform_Replay_Start(DEMO_FILE_NAME);
}

void Platform_Demo_Reset_Idle_Timer(void) { m_demo_idle_start = Now(); }

int Platform_Demo_Idle_Expired(uint64_t milliseconds)
{
    if (m_demo_idle_start == 0) {
        m_demo_idle_start = Now();
        return 0;
    }
    return Now() - m_demo_idle_start >= milliseconds ? 1 : 0;
}
