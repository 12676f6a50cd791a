#include "Replay_Internal.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace replay {

static int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The starts of the header lines a recording writes, in their order.
static const char *const RECORDED_HEADER[REPLAY_HEADER_LINES] = {
    REPLAY_MAGIC, "# random_seed=", "# screen_scale=", "# scale_mode=", "# aspect_ratio=", "# frame_count=", "# idx,"};

// A line's text without its line end, LF or CR LF (a CR elsewhere is part of the text); false when
// it has no line end.
static bool Without_Line_End(const char *line, std::string *text)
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
static std::string Read_Number(const std::string &text, int64_t low, uint64_t high, int64_t *signed_value,
                               uint64_t *value)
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
static int Read_Replay_Line(FILE *file, char *line, int *refused)
{
    if (!STU_Read_Line(file, line, REPLAY_LINE_BUFFER, refused, STU_LINE_STOP_AT_REFUSED)) return 0;
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') length -= length >= 2 && line[length - 2] == '\r' ? 2 : 1;
    if (length > STU_LINE_MAX - 1) *refused = STU_LINE_TOO_LONG;
    return 1;
}

// A setting of the header as a recording writes it: a number (the frame count padded with blanks),
// or a name of up to 31 characters without blanks. "" when it is; what is wrong otherwise.
static std::string Read_Setting(const std::string &text, const char *key, bool padded, uint64_t high, unsigned *number,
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

// Which of the header's lines a line's text begins as (1 to 6); 0 for none.
static int Header_Line_Of(const std::string &text)
{
    for (int i = 1; i < REPLAY_HEADER_LINES; i++)
        if (text.compare(0, strlen(RECORDED_HEADER[i]), RECORDED_HEADER[i]) == 0) return i;
    return 0;
}

// A header line as a message names it: "legend", "random_seed line", ...
static std::string Header_Line_Name(int place)
{
    if (place >= REPLAY_HEADER_LINES) return "line after the legend";
    if (place == REPLAY_HEADER_LINES - 1) return "legend";
    const std::string key = RECORDED_HEADER[place];
    return key.substr(2, key.size() - 3) + " line";
}

// Reads the header from the file's start; a file that can be played is left at its first frame line.
// A line longer than a line may hold is refused where the limit falls, never read on to its end
// (a large file could take minutes), nor read in pieces whose tail would count as a line. The
// header is the seven lines a recording writes, in their order, each as a recording writes it:
// a line missing, doubled, out of its place or of another kind is damage.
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
            if (!whole || lines < REPLAY_HEADER_LINES) return HEADER_CUT;
            break;
        }
        // The legend ends the header: what follows is the frames', a line too long to hold or one
        // that begins with "#" too, which the playback stops at as at any later one.
        if (refused == STU_LINE_TOO_LONG && !legend_given && (line[0] == '#' || !count_given)) {
            header->long_line = lines + 1;
            return HEADER_LINE_TOO_LONG;
        }
        // A line of the header holding a NUL byte, whose text would end there.
        if (refused != 0 && refused != STU_LINE_TOO_LONG && !legend_given) {
            snprintf(header->damage, sizeof header->damage, "header line %d %s", lines + 1,
                     STU_Line_Refusal_Text(refused));
            return HEADER_DAMAGED;
        }
        if (line[0] != '#' && !legend_given) {
            snprintf(header->damage, sizeof header->damage,
                     "header line %d is damaged: a frame line stands where a recording writes its %s", lines + 1,
                     Header_Line_Name(lines).c_str());
            return HEADER_DAMAGED;
        }
        if (legend_given) {
            fseek(file, at, SEEK_SET);
            const bool frame = line[0] != '\n' && line[0] != '\r';
            if (frame && count_given && header->frame_count == 0) return HEADER_NOT_STOPPED;
            header->frames_follow = frame;
            break;
        }
        whole = strchr(line, '\n') != nullptr;
        const int place = lines;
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
        const bool legend = !known && text == REPLAY_LEGEND && !legend_given;
        if (legend)
            legend_given = true;
        else if (!known)
            wrong = "no recording writes a header line \"" + Shown(text) + "\"";
        // Each where a recording writes it: a setting's line in another's place, or a legend before
        // the settings are all given, is no header a recording writes.
        if (wrong.empty() && (place >= REPLAY_HEADER_LINES ||
                              strncmp(text.c_str(), RECORDED_HEADER[place], strlen(RECORDED_HEADER[place])) != 0))
            wrong = "the " + Header_Line_Name(Header_Line_Of(text)) + " stands where a recording writes its " +
                    Header_Line_Name(place);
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
static const Frame_Field FRAME_FIELD[FRAME_FIELDS] = {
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
static std::string Read_Frame_Line(const std::string &text, uint32_t expected, Replay_Frame *frame)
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
static void __attribute__((format(printf, 2, 3))) Stop_At_Line(const char *line, const char *format, ...)
{
    char why[256];
    va_list args;
    va_start(args, format);
    vsnprintf(why, sizeof why, format, args);
    va_end(args);
    m_play.read_over = true;
    m_play.fault = why;
    if (line != nullptr) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        Log_Printf(m_play.log, "PEEK FAIL: frame %u: %s: \"%s\"\n", m_play.next_index, why, Shown(text).c_str());
    } else {
        Log_Printf(m_play.log, "PEEK FAIL: frame %u: %s\n", m_play.next_index, why);
    }
    REPLAY_ERROR("REPLAY: playback of %s stops at frame %u: %s", m_play.path, m_play.next_index, why);
}

// The next frame of the file, kept until it is consumed. 0 when there is none. Only a whole frame
// line as a recording writes it is played, and the file ends with the last of the header's frames:
// any other line stops the playback there, and nothing after it is read.
int Peek_Frame(void)
{
    if (m_play.peek.valid) return 1;
    if (m_play.read_over) return 0;
    char line[REPLAY_LINE_BUFFER];
    int refused = 0;
    if (m_play.next_index >= m_play.frame_count) {
        Log_Printf(m_play.log, "PEEK FAIL: frame_index=%u >= frame_count=%u\n", m_play.next_index, m_play.frame_count);
        m_play.read_over = true;
        if (Read_Replay_Line(m_play.file, line, &refused)) {
            Stop_At_Line(line, "line %ld is a line after the last of the header's %u frames", m_play.line + 1,
                         m_play.frame_count);
        }
        return 0;
    }
    if (!Read_Replay_Line(m_play.file, line, &refused)) {
        Log_Printf(m_play.log, "PEEK FAIL: fgets returned NULL (frame_index=%u, ftell=%ld, feof=%d, ferror=%d)\n",
                   m_play.next_index, ftell(m_play.file), feof(m_play.file), ferror(m_play.file));
        if (ferror(m_play.file))
            Stop_At_Line(nullptr, "the file cannot be read after line %ld (%s)", m_play.line, strerror(errno));
        else
            Stop_At_Line(nullptr, "the file ends after line %ld, %u of the header's %u frames short", m_play.line,
                         m_play.frame_count - m_play.next_index, m_play.frame_count);
        return 0;
    }
    const long number = ++m_play.line;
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
    const std::string wrong = Read_Frame_Line(text, m_play.next_index, &frame);
    if (!wrong.empty()) {
        Stop_At_Line(line, "line %ld %s", number, wrong.c_str());
        return 0;
    }
    m_play.peek = frame;
    return 1;
}

void Consume_Frame(void)
{
    m_play.peek.valid = 0;
    m_play.next_index++;
}

}  // namespace replay
