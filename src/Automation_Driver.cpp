/*
 * Plays a text scenario of input actions against the game, at most one action for each frame call.
 * Loading parses the scenario and its includes into one flat array; the frame call then walks that
 * array, queueing keys, moving the pointer, clicking or holding at a wait. Alias points must be
 * read before parsing, because names become coordinates while their line is parsed. The state is
 * file-wide, so one scenario exists at a time, and loading another shuts the former down first. A
 * failed load leaves no actions and a text saying why. Running out of actions requests a quit,
 * while an end action stops the driver and lets the game go on.
 */
#include "Automation_Driver.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Fields.h"
#include "Mouse.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "sdl2_Init.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"

#define AD_LOG(severity, ...) STU_LOG(severity, LC_AUTOMATION_DRIVER, "[Automation Driver] " __VA_ARGS__)

namespace {

// Counts characters after variables are expanded; Automation_Expand_Variables drops what goes
// beyond it.
constexpr int TYPE_MAX_CHARS = 127;

Automation_Action m_actions[AUTOMATION_ACTIONS_MAX];
int m_action_count = 0;
int m_next_action = 0;
Alias_Point m_alias_points[AUTOMATION_ALIAS_MAX];
int m_alias_count = 0;
// Set as soon as a load is tried, even when the table is not there, so later scenarios do not look
// again. A failed read or a new path clears it.
int m_alias_loaded = 0;
char m_alias_path[GRAF_PATH_MAX] = "tools/fields/alias_points.fwv";
Scenario_Variable m_variables[AUTOMATION_VARIABLES_MAX];
int m_variable_count = 0;

// Why the last load failed, or where the last scenario was cut; told on standard error too.
char m_load_error[2 * GRAF_PATH_MAX + 256] = "";
// Raised by Add_Action when the array is full. Parse_File clears it before a line and looks at it
// afterwards, which catches a line that ran out of room partway through its actions.
int m_add_refused = 0;
int m_cut = 0;
char m_cut_at[GRAF_PATH_MAX + 16] = "";

int m_active = 0;
// A plain wait runs after m_next_action has moved past it, so this flag is what holds the script.
// A state wait differs: it keeps the index on its own action until it ends.
int m_plain_wait = 0;
uint64_t m_plain_deadline = 0;
int m_state_wait = 0;
void (*m_turn_wait_callback)(int waiting) = nullptr;

// With no state wait under way the callback is not called, so Automation_Driver_Shutdown can call
// this without checking first.
void State_Wait_Ends(void)
{
    if (m_state_wait && m_turn_wait_callback != nullptr) m_turn_wait_callback(0);
    m_state_wait = 0;
}
uint64_t m_state_deadline = 0;

void Trim_In_Place(char *text)
{
    size_t length = std::strlen(text);
    while (length > 0 && std::isspace((unsigned char)text[length - 1])) text[--length] = '\0';
    size_t start = 0;
    while (text[start] != '\0' && std::isspace((unsigned char)text[start])) ++start;
    // The two ranges overlap, hence memmove; the + 1 carries the closing NUL along.
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

// Keyword with a following blank: the argument after it, else nullptr.
const char *Keyword_Argument(const char *line, const char *keyword)
{
    // Each keyword is passed with its blank included, so "wait " does not match "wait_turn 5" and
    // the order of the tests in Parse_Line does not decide between them. A tab after the keyword
    // is no match.
    size_t length = std::strlen(keyword);
    if (strncasecmp(line, keyword, length) != 0) return nullptr;
    return line + length;
}

// Copies at most size - 1 characters and closes the text, so a longer word is cut; blank text
// gives an empty word.
void First_Word(const char *text, char *out, int size)
{
    while (*text == ' ' || *text == '\t') ++text;
    int n = 0;
    while (text[n] != '\0' && !std::isspace((unsigned char)text[n]) && n < size - 1) {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

// The rest after the first word, for the optional time-out of state waits.
const char *After_First_Word(const char *text)
{
    while (*text == ' ' || *text == '\t') ++text;
    while (*text != '\0' && !std::isspace((unsigned char)*text)) ++text;
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// Names are compared with regard to case, unlike the scenario keywords, and the first of two equal
// names wins.
const Alias_Point *Find_Alias(const char *name)
{
    for (int i = 0; i < m_alias_count; ++i) {
        if (std::strcmp(m_alias_points[i].name, name) == 0) return &m_alias_points[i];
    }
    return nullptr;
}

// Two numbers are taken as game coordinates, so "160 100" gives x 160 and y 100; otherwise the
// first word is looked up as an alias. On failure 0 is returned and x and y are not written.
int Resolve_Target(const char *text, int16_t *x, int16_t *y)
{
    short a = 0;
    short b = 0;
    if (std::sscanf(text, "%hd %hd", &a, &b) == 2) {
        *x = a;
        *y = b;
        return 1;
    }
    char name[128];
    First_Word(text, name, sizeof(name));
    const Alias_Point *point = Find_Alias(name);
    if (point == nullptr) return 0;
    *x = point->x;
    *y = point->y;
    return 1;
}

__attribute__((format(printf, 1, 2))) void Set_Load_Error(const char *format, ...)
{
    if (m_load_error[0] != '\0') return;  // the first failure is the cause
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_load_error, sizeof(m_load_error), format, args);
    va_end(args);
}

// One line, without its line end, whole: a line is never read in pieces, whose tail would count as
// a line of its own. A line longer than any action can be (a path and its command) is refused where
// it passes the buffer, the rest of it not read: the file is refused there. So is a line holding a
// NUL byte, which would end its text there and drop what follows unseen. 1 for a line; 0 at the
// end of the file; -1 when the read fails (what was read of the line is not taken), with its errno
// in error. line holds STU_LINE_MAX bytes.
int Read_Action_Line(FILE *file, char *line, int *refused, int *error)
{
    // Cleared so that an errno left by an earlier call is not reported as the reason; if the
    // failed read sets none, EIO stands in.
    errno = 0;
    const int got = STU_Read_Line(file, line, STU_LINE_MAX, refused, STU_LINE_STOP_AT_REFUSED);
    if (std::ferror(file)) {
        *error = errno != 0 ? errno : EIO;
        return -1;
    }
    if (!got) return 0;
    const size_t length = std::strlen(line);
    // The last line of a file may have no line end, so its absence is normal.
    if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
    return 1;
}

// A file whose read failed is refused with the system's reason, never taken as what was read of it.
int Refuse_Unread(const char *path, int error)
{
    AD_LOG(SEV_ERROR, "could not read %s (%s)", path, std::strerror(error));
    Set_Load_Error("could not read %s (%s)", path, std::strerror(error));
    return 1;
}

// A refused line is an error of its file, named with its line, never taken as part of it.
bool Refuse_Line(int refused, const char *path, int line_number)
{
    if (refused == 0) return false;
    AD_LOG(SEV_ERROR, "%s:%d: the line %s", path, line_number, STU_Line_Refusal_Text(refused));
    Set_Load_Error("%s:%d: the line %s", path, line_number, STU_Line_Refusal_Text(refused));
    return true;
}

// 0 when the table was read or is not there; 1 when a line of it cannot be read (why, in the load error).
int Load_Alias_Points(void)
{
    m_alias_count = 0;
    m_alias_loaded = 1;
    errno = 0;
    FILE *file = stu_fopen_ci_regular(m_alias_path, "r");
    if (file == nullptr) {
        AD_LOG(SEV_INFO, "No alias points table at %s (%s; named clicks won't resolve)", m_alias_path,
               stu_read_error_text(m_alias_path, errno));
        return 0;
    }
    std::vector<char> buffer(STU_LINE_MAX);
    char *line = buffer.data();
    int line_number = 0;
    int refused = 0;
    int error = 0;
    int got = 0;
    // The count is tested before reading: with a full table the loop stops while got is still
    // positive, and the check below does not mistake that for a failed read.
    while (m_alias_count < AUTOMATION_ALIAS_MAX && (got = Read_Action_Line(file, line, &refused, &error)) > 0) {
        ++line_number;
        if (Refuse_Line(refused, m_alias_path, line_number)) {
            std::fclose(file);
            m_alias_count = 0;
            m_alias_loaded = 0;  // read again at the next load, mended or not
            return 1;
        }
        Alias_Point point = {};
        // A line counts when it holds a dotted name and two numbers, such as "Main.Next 280 180".
        // Others are passed over without a message, so headings and notes may stand in the table.
        if (std::sscanf(line, "%127s %hd %hd", point.name, &point.x, &point.y) != 3) continue;
        if (std::strchr(point.name, '.') == nullptr) continue;
        m_alias_points[m_alias_count++] = point;
    }
    std::fclose(file);
    if (got < 0) {
        m_alias_count = 0;
        m_alias_loaded = 0;
        return Refuse_Unread(m_alias_path, error);
    }
    AD_LOG(SEV_INFO, "Loaded %d alias points from %s", m_alias_count, m_alias_path);
    return 0;
}

// Keeps the first place where an action did not fit; later calls, also from the including files,
// leave it alone.
void Note_Cut(const char *path, int line_number)
{
    if (m_cut) return;
    m_cut = 1;
    std::snprintf(m_cut_at, sizeof(m_cut_at), "%s:%d", path, line_number);
}

// Returns nullptr when the array is full, so callers must check before filling in fields. Fields
// they leave alone are zero, even where an earlier scenario used the same slot.
Automation_Action *Add_Action(int32_t kind)
{
    if (m_action_count >= AUTOMATION_ACTIONS_MAX) {
        m_add_refused = 1;
        return nullptr;
    }
    Automation_Action *action = &m_actions[m_action_count++];
    std::memset(action, 0, sizeof(*action));
    action->kind = kind;
    return action;
}

// What reaches the keyboard buffer is packed; character is kept apart just for the log line, with
// 0 for keys that have none.
void Add_Key_Action(int32_t kind, uint32_t packed, uint8_t character)
{
    Automation_Action *action = Add_Action(kind);
    if (action == nullptr) return;
    action->packed_key = packed;
    action->character = character;
}

// Automation_Parse_Duration gives 0 for a missing time, a bad one and a written zero alike, so
// "wait_turn 5 0s" gets the default time-out too.
uint64_t Timeout_Or_Default(const char *text)
{
    uint64_t ms = Automation_Parse_Duration(text);
    return ms != 0 ? ms : AUTOMATION_DEFAULT_TIMEOUT_MS;
}

// Declared ahead because an include makes Parse_Line and Parse_File call each other.
int Parse_File(const char *path, int depth);

// 0 on success or a skipped bad line; a failing include returns its code.
int Parse_Line(const char *path, int line_number, char *line, int depth)
{
    const char *arg = nullptr;
    // Lines arrive trimmed and without their # comment, which is why the commands without an
    // argument can be compared with the whole line.
    if ((arg = Keyword_Argument(line, "include ")) != nullptr) {
        while (*arg == ' ' || *arg == '\t') ++arg;
        const char *slash = std::strrchr(path, '/');
        const char *backslash = std::strrchr(path, '\\');
        // Either separator may end the folder, so the later one counts. For "tools/runs/a.txt" the
        // folder becomes "tools/runs/", its separator kept for the join.
        if (backslash != nullptr && (slash == nullptr || backslash > slash)) slash = backslash;
        // A colon as second character marks a drive letter, as in "C:/a.txt"; such a path is not
        // put behind the folder.
        bool absolute = arg[0] == '/' || arg[0] == '\\' || (arg[0] != '\0' && arg[1] == ':');
        // Relative to the including file's folder; a path that would not be whole is refused.
        const std::string folder = absolute || slash == nullptr ? "" : std::string(path, (size_t)(slash - path + 1));
        char joined[GRAF_PATH_MAX];
        if (!STU_GRAF_Join(joined, sizeof(joined), folder.c_str(), arg)) {
            AD_LOG(SEV_INFO, "%s:%d: include path too long: %s", path, line_number, arg);
            Set_Load_Error("%s:%d: the path of include %s would be longer than the %d characters a path may have", path,
                           line_number, arg, GRAF_PATH_MAX - 1);
            return 1;
        }
        return Parse_File(joined, depth + 1);
    }
    if ((arg = Keyword_Argument(line, "wait ")) != nullptr) {
        uint64_t ms = Automation_Parse_Duration(arg);
        if (ms == 0) {
            AD_LOG(SEV_INFO, "%s:%d: bad wait duration (need NNNf|NNNms|NNNs|NNNm): %s", path, line_number, arg);
            return 0;
        }
        Automation_Action *action = Add_Action(AA_WAIT);
        if (action != nullptr) action->duration_ms = ms;
        return 0;
    }
    if ((arg = Keyword_Argument(line, "fkey ")) != nullptr) {
        char *end = nullptr;
        long n = std::strtol(arg, &end, 10);
        // The number must end at a blank or the end of the line: "3" passes, "3x" does not. end ==
        // arg means that no digit was read.
        if (end == arg || (*end != '\0' && !std::isspace((unsigned char)*end)) || n < 1 || n > 10) {
            AD_LOG(SEV_INFO, "%s:%d: bad function key (need 1 to 10): %s", path, line_number, arg);
            return 0;
        }
        // Function keys are taken as consecutive codes from KEY_F1, so "fkey 3" gives KEY_F1 + 2.
        Add_Key_Action(AA_KEY, (uint32_t)(KEY_F1 + n - 1), 0);
        return 0;
    }
    if ((arg = Keyword_Argument(line, "key ")) != nullptr) {
        // One character is taken, the first after the blank: "key abc" presses a. Text of several
        // characters needs a type line.
        if (arg[0] != '\0') Add_Key_Action(AA_KEY, Automation_Pack_Key(arg[0]), (uint8_t)arg[0]);
        return 0;
    }
    if (strcasecmp(line, "escape") == 0) {
        Add_Key_Action(AA_ESCAPE, KEY_ESCAPE, 0);
        return 0;
    }
    if (strcasecmp(line, "enter") == 0) {
        Add_Key_Action(AA_ENTER, KEY_ENTER, 0);
        return 0;
    }
    if (strcasecmp(line, "backspace") == 0) {
        Add_Key_Action(AA_BACKSPACE, KEY_BACKSPACE, 0);
        return 0;
    }
    // The order is the key code: the index plus one is queued, so left is 1, right 2 and downleft
    // 8. Moving an entry changes the key it sends.
    static const char *const directions[8] = {"left",    "right",     "up",     "down",
                                              "upright", "downright", "upleft", "downleft"};
    for (int d = 0; d < 8; ++d) {
        if (strcasecmp(line, directions[d]) == 0) {
            Add_Key_Action(AA_KEY, (uint32_t)(d + 1), 0);
            return 0;
        }
    }
    static const struct {
        const char *keyword;
        int32_t kind;
        const char *name;
    } targets[3] = {{"click ", AA_CLICK, "click"}, {"rclick ", AA_RCLICK, "rclick"}, {"move ", AA_MOVE, "move"}};
    for (const auto &target : targets) {
        if ((arg = Keyword_Argument(line, target.keyword)) == nullptr) continue;
        int16_t x = 0;
        int16_t y = 0;
        // Resolved while loading, so the action holds plain coordinates and a later change of the
        // alias table does not reach it. A target that cannot be resolved costs this line, not the
        // load.
        if (!Resolve_Target(arg, &x, &y)) {
            AD_LOG(SEV_INFO, "%s:%d: bad %s target (need X Y or Screen.Alias): %s", path, line_number, target.name,
                   target.kind == AA_MOVE ? line : arg);
            return 0;
        }
        Automation_Action *action = Add_Action(target.kind);
        if (action != nullptr) {
            action->x = x;
            action->y = y;
        }
        return 0;
    }
    if ((arg = Keyword_Argument(line, "wait_screen ")) != nullptr) {
        char name[64];
        First_Word(arg, name, sizeof(name));
        int screen = Automation_Screen_From_Name(name);
        if (screen < 0) {
            AD_LOG(SEV_INFO, "%s:%d: wait_screen unknown screen: %s", path, line_number, name);
            return 0;
        }
        Automation_Action *action = Add_Action(AA_WAIT_SCREEN);
        if (action != nullptr) {
            // x carries the screen number here and the turn number for wait_turn; State_Wait_Holds
            // reads it according to the kind.
            action->x = (int16_t)screen;
            action->duration_ms = Timeout_Or_Default(After_First_Word(arg));
        }
        return 0;
    }
    if ((arg = Keyword_Argument(line, "wait_turn ")) != nullptr) {
        char word[64];
        First_Word(arg, word, sizeof(word));
        char *end = nullptr;
        long turn = std::strtol(word, &end, 10);
        bool digits = word[0] != '\0';
        for (const char *p = word; *p != '\0'; ++p) digits = digits && std::isdigit((unsigned char)*p);
        // strtol would accept a sign, so the word is checked to be digits throughout. The upper
        // bound is there because the turn is stored in a 16-bit x: 32767 passes, 32768 is refused.
        if (!digits || end == word || turn < 0 || turn > INT16_MAX) {
            AD_LOG(SEV_INFO, "%s:%d: wait_turn bad number: %s", path, line_number, arg);
            return 0;
        }
        Automation_Action *action = Add_Action(AA_WAIT_TURN);
        if (action != nullptr) {
            action->x = (int16_t)turn;
            action->duration_ms = Timeout_Or_Default(After_First_Word(arg));
        }
        return 0;
    }
    if ((arg = Keyword_Argument(line, "wait_field ")) != nullptr) {
        char name[128];
        First_Word(arg, name, sizeof(name));
        // Just the point is kept, not a field index: the wait ends when some field covers that
        // point. Unlike click, this command takes no bare coordinates.
        const Alias_Point *point = Find_Alias(name);
        if (point == nullptr) {
            AD_LOG(SEV_INFO, "%s:%d: wait_field unresolved name (need Screen.Alias in alias_points): %s", path,
                   line_number, name);
            return 0;
        }
        Automation_Action *action = Add_Action(AA_WAIT_FIELD);
        if (action != nullptr) {
            action->x = point->x;
            action->y = point->y;
            action->duration_ms = Timeout_Or_Default(After_First_Word(arg));
        }
        return 0;
    }
    if (strcasecmp(line, "next_turn") == 0) {
        // The same action as "key n".
        Add_Key_Action(AA_KEY, Automation_Pack_Key('n'), 'n');
        return 0;
    }
    if (strcasecmp(line, "quit") == 0) {
        Add_Action(AA_QUIT);
        return 0;
    }
    if (strcasecmp(line, "end") == 0) {
        Add_Action(AA_END);
        return 0;
    }
    if ((arg = Keyword_Argument(line, "type ")) != nullptr) {
        char text[TYPE_MAX_CHARS + 1];
        Automation_Expand_Variables(arg, text, sizeof(text));
        // Each character becomes an action of its own, so a text of ten characters fills ten slots
        // and takes ten frames. If the array fills midway, the start of the text is still typed
        // and the cut is noted at this line.
        for (const char *p = text; *p != '\0'; ++p) Add_Key_Action(AA_KEY, Automation_Pack_Key(*p), (uint8_t)*p);
        return 0;
    }
    AD_LOG(SEV_INFO, "%s:%d: unknown action: %s", path, line_number, line);
    return 0;
}

int Parse_File(const char *path, int depth)
{
    // The scenario itself is depth 0, so depths 0 to the limit less one are allowed. This is also
    // what ends a file that includes itself.
    if (depth > AUTOMATION_INCLUDE_DEPTH_LIMIT - 1) {
        AD_LOG(SEV_INFO, "include depth exceeded (limit %d) at %s", AUTOMATION_INCLUDE_DEPTH_LIMIT, path);
        Set_Load_Error("include depth exceeded (limit %d) at %s; do the includes form a loop?",
                       AUTOMATION_INCLUDE_DEPTH_LIMIT, path);
        return 1;
    }
    // A folder reads as empty, a device may never end and a pipe may wait for a writer for ever.
    errno = 0;
    FILE *file = stu_fopen_ci_regular(path, "r");
    if (file == nullptr && errno == STU_NOT_REGULAR) {
        const char *what = stu_not_regular_text(path);
        AD_LOG(SEV_INFO, "Could not open scenario: %s %s", path, what);
        Set_Load_Error("%s %s", path, what);
        return 1;
    }
    if (file == nullptr) {
        const char *reason = stu_open_error_text(errno);
        AD_LOG(SEV_INFO, "Could not open scenario: %s (%s)", path, reason);
        Set_Load_Error("could not open %s (%s)", path, reason);
        return 1;
    }
    // An including file goes on reading after its include returns, so each level needs a buffer of
    // its own; on the heap these do not pile up on the stack.
    std::vector<char> buffer(STU_LINE_MAX);
    char *line = buffer.data();
    int line_number = 0;
    int result = 0;
    int refused = 0;
    int error = 0;
    int got = 0;
    while ((got = Read_Action_Line(file, line, &refused, &error)) > 0) {
        ++line_number;
        if (Refuse_Line(refused, path, line_number)) {
            result = 1;
            break;
        }
        Trim_In_Place(line);
        if (line[0] == '\0' || line[0] == '#') continue;
        // A # starts a comment wherever it stands, also inside the text of a type line.
        char *comment = std::strchr(line, '#');
        if (comment != nullptr) {
            *comment = '\0';
            Trim_In_Place(line);
            if (line[0] == '\0') continue;
        }
        // Tested after blank and comment lines are passed over, so a scenario that fills the array
        // exactly and then holds nothing but comments does not count as cut.
        if (m_action_count >= AUTOMATION_ACTIONS_MAX) {
            Note_Cut(path, line_number);
            break;
        }
        m_add_refused = 0;
        result = Parse_Line(path, line_number, line, depth);
        if (m_add_refused) Note_Cut(path, line_number);
        if (result != 0) break;
    }
    std::fclose(file);
    // After a break got is still positive, so this speaks for the read alone; an earlier failure
    // keeps its own result.
    if (got < 0 && result == 0) result = Refuse_Unread(path, error);
    return result;
}

// Makes a name from the local time down to the minute, so two loads within one minute get the same
// name. If the clock or its conversion fails, the fixed name stays.
void Set_Save_Name(void)
{
    char value[64] = "AD-00000000";
    time_t now = std::time(nullptr);
    struct tm local = {};
    if (now != (time_t)-1 && localtime_r(&now, &local) != nullptr) {
        // tm_year counts from 1900 and tm_mon from 0, hence the additions. The padding keeps the
        // name at one length: month 3 is written as 03.
        std::snprintf(value, sizeof(value), "AD-%04d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min);
    }
    Automation_Set_Variable("SAVE_NAME", value);
}

// Writes to the log and changes nothing. The edges belong to the rectangle, and where fields
// overlap the one with the lowest index is named.
void Log_Hit_Field(unsigned long long now, int16_t x, int16_t y)
{
    if (p_fields != nullptr) {
        for (int i = 0; i < fields_count && i < FIELDS_MAX; ++i) {
            const Field_Record &field = p_fields[i];
            if (x >= field.x1 && x <= field.x2 && y >= field.y1 && y <= field.y2) {
                AD_LOG(SEV_INFO, "t=%llu ms   -> hits field[%d] rect=(%d,%d)-(%d,%d) type=%d selectable=%d", now, i,
                       field.x1, field.y1, field.x2, field.y2, field.kind, field.selectable);
                return;
            }
        }
    }
    AD_LOG(SEV_INFO, "t=%llu ms   -> hits NO field (of %d)", now, (int)fields_count);
}

// The screen the player sees: one running inside the current screen, else the current one.
int Shown_Screen(void) { return g_modal_screen >= 0 ? g_modal_screen : current_screen; }

bool State_Wait_Holds(const Automation_Action &action)
{
    switch (action.kind) {
    case AA_WAIT_SCREEN: return Shown_Screen() == action.x;
    // A turn already passed counts as reached: waiting for turn 5 also ends on turn 6. A screen
    // must match exactly.
    case AA_WAIT_TURN: return _turn >= action.x;
    case AA_WAIT_FIELD:
        if (p_fields == nullptr) return false;
        for (int i = 0; i < fields_count && i < FIELDS_MAX; ++i) {
            const Field_Record &field = p_fields[i];
            if (action.x >= field.x1 && action.x <= field.x2 && action.y >= field.y1 && action.y <= field.y2)
                return true;
        }
        return false;
    default: return true;
    }
}

// 1 when the next action index advances.
int Run_Action(const Automation_Action &action, uint64_t now)
{
    unsigned long long t = (unsigned long long)now;
    switch (action.kind) {
    case AA_WAIT:
        // Returning 1 moves the index on at once; Automation_Driver_Frame then runs nothing until
        // the deadline.
        m_plain_wait = 1;
        m_plain_deadline = now + action.duration_ms;
        AD_LOG(SEV_INFO, "t=%llu ms wait %llu ms", t, (unsigned long long)action.duration_ms);
        return 1;
    case AA_KEY:
    case AA_ESCAPE:
    case AA_ENTER:
    case AA_BACKSPACE:
        // Takes apart what Automation_Pack_Key put together: key code in the low byte, character
        // in the second, modifiers in the upper half.
        Platform_Keyboard_Buffer_Add_Key_Press((int32_t)(action.packed_key & 0xFF),
                                               (int32_t)(action.packed_key & 0xFFFF0000u),
                                               (int32_t)((action.packed_key >> 8) & 0xFF));
        if (action.kind == AA_KEY) {
            // Function and direction keys have character 0, shown as a blank because a NUL would
            // end the log text early.
            AD_LOG(SEV_INFO, "t=%llu ms key '%c' (packed=0x%08X)", t, action.character != 0 ? action.character : ' ',
                   action.packed_key);
        } else if (action.kind == AA_ESCAPE) {
            AD_LOG(SEV_INFO, "t=%llu ms escape", t);
        } else if (action.kind == AA_ENTER) {
            AD_LOG(SEV_INFO, "t=%llu ms enter", t);
        } else {
            AD_LOG(SEV_INFO, "t=%llu ms backspace", t);
        }
        return 1;
    case AA_CLICK:
    case AA_RCLICK: {
        int16_t button = action.kind == AA_CLICK ? 1 : 2;
        int wx = 0;
        int wy = 0;
        // Two coordinate systems are in use: the pointer is set in game coordinates, while
        // User_Mouse_Handler is given the window point.
        Platform_Game_To_Window(action.x, action.y, &wx, &wy);
        Set_Pointer_Position(action.x, action.y);
        platform_frame_mouse_buttons = (uint16_t)(platform_frame_mouse_buttons | button);
        Platform_Set_Synthetic_Mouse_Button(button);
        AD_LOG(SEV_INFO, "t=%llu ms %s (%d, %d)", t, button == 1 ? "click" : "rclick", action.x, action.y);
        // Logged before the handler runs, so the line shows the fields as they stood at the moment
        // of the click.
        Log_Hit_Field(t, action.x, action.y);
        User_Mouse_Handler(button, (int16_t)wx, (int16_t)wy);
        return 1;
    }
    case AA_MOVE:
        Set_Pointer_Position(action.x, action.y);
        AD_LOG(SEV_INFO, "t=%llu ms move (%d, %d)", t, action.x, action.y);
        return 1;
    case AA_QUIT:
        // As a closed window does: a box open at the time closes too.
        Platform_Request_Quit();
        AD_LOG(SEV_INFO, "t=%llu ms quit", t);
        return 1;
    case AA_END:
        // From here Automation_Driver_Frame returns at once, so later actions do not run and,
        // unlike at the end of the array, no quit is requested.
        m_active = 0;
        // The player takes over: a box of the system's is answered from here.
        Platform_Set_Script_Drives(0);
        AD_LOG(SEV_INFO, "t=%llu ms end \xE2\x80\x94 Automation Driver stopped", t);
        // Without a window nobody takes the game over: from here it runs as one nobody drives, and
        // what waits on the player ends by itself. As a run event, so that its recording plays the
        // same.
        if (Platform_Is_Headless()) Platform_Run_Event(RUN_EVENT_NOBODY_DRIVES);
        return 0;
    case AA_WAIT_SCREEN:
    case AA_WAIT_TURN:
    case AA_WAIT_FIELD:
        // The deadline is set on the first frame of the wait. This action runs again each frame,
        // and setting it anew would push the time-out ahead for ever.
        if (!m_state_wait) {
            m_state_wait = 1;
            m_state_deadline = now + action.duration_ms;
            if (action.kind != AA_WAIT_FIELD && m_turn_wait_callback != nullptr) m_turn_wait_callback(1);
        }
        // Tested before the deadline, so a state that comes true on the very last frame still
        // counts as satisfied. A state that already holds ends the wait on its first frame.
        if (State_Wait_Holds(action)) {
            State_Wait_Ends();
            AD_LOG(SEV_INFO, "t=%llu ms wait satisfied (type=%d target=%d/%d)", t, action.kind, action.x, action.y);
            return 1;
        }
        // A time-out is a warning, not a stop: the script goes on with the next action.
        if (now >= m_state_deadline) {
            State_Wait_Ends();
            AD_LOG(SEV_WARN,
                   "t=%llu ms TIMEOUT on state-aware wait (type=%d target=%d/%d) \xE2\x80\x94 advancing; "
                   "current_screen=%d %s turn=%d",
                   t, action.kind, action.x, action.y, (int)Shown_Screen(),
                   Automation_Screen_Short_Name(Shown_Screen()), (int)_turn);
            return 1;
        }
        return 0;
    default: return 1;
    }
}

}  // namespace

// Reads a number and its unit, with or without blanks between: "2 m" gives 2 * 60000 = 120000. 0
// stands for failure, so a written zero cannot be told from a bad text.
uint64_t Automation_Parse_Duration(const char *text)
{
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    if (!std::isdigit((unsigned char)*text)) return 0;
    uint64_t number = 0;
    while (std::isdigit((unsigned char)*text)) {
        number = number * 10 + (uint64_t)(*text - '0');
        // Stops while there is still room: a number that passes can be multiplied by the minute's
        // 60000, or take one more digit, without wrapping.
        if (number > UINT64_MAX / 100000) return 0;
        ++text;
    }
    while (*text == ' ' || *text == '\t') ++text;
    char unit[8] = {};
    int n = 0;
    while (*text != '\0' && !std::isspace((unsigned char)*text) && n < 7)
        unit[n++] = (char)std::tolower((unsigned char)*text++);
    // Stays 0 when the unit is missing or unknown, so "5" and "5h" both come out as 0.
    uint64_t scale = 0;
    if (std::strcmp(unit, "f") == 0) {
        scale = AUTOMATION_FRAME_MS;
    } else if (std::strcmp(unit, "ms") == 0) {
        scale = 1;
    } else if (std::strcmp(unit, "s") == 0) {
        scale = 1000;
    } else if (std::strcmp(unit, "m") == 0) {
        scale = 60000;
    }
    return number * scale;
}

// A capital is sent as its small letter's code with shift: 'A' gives code 97, character 65 and
// KEY_MOD_SHIFT, so 0x4161 in the low half.
uint32_t Automation_Pack_Key(char c)
{
    uint8_t character = (uint8_t)c;
    // The code for characters not named below; they are told apart by the second byte. '7' gives
    // 0x3720: character 0x37, code 0x20.
    uint32_t code = 32;
    uint32_t shift = 0;
    if (c >= 'a' && c <= 'z') {
        code = character;
    } else if (c >= 'A' && c <= 'Z') {
        code = (uint32_t)(character + 32);
        shift = (uint32_t)KEY_MOD_SHIFT;
    } else if (c == '\t') {
        code = 13;
    } else if (c == '+') {
        code = 43;
    } else if (c == '-') {
        code = 45;
    }
    return code | ((uint32_t)character << 8) | shift;
}

int Automation_Screen_From_Name(const char *name) { return Screen_Table_From_Name(name); }

const char *Automation_Screen_Short_Name(int screen)
{
    const Screen_Table_Entry *entry = Screen_Table_Find(screen);
    return entry != nullptr ? entry->short_name : "?";
}

// Replaces the value of a known name, else adds one. Overlong names and values are cut to their
// fields, and with a full table a new name is dropped without a message.
void Automation_Set_Variable(const char *name, const char *value)
{
    for (int i = 0; i < m_variable_count; ++i) {
        if (std::strcmp(m_variables[i].name, name) == 0) {
            std::snprintf(m_variables[i].value, sizeof(m_variables[i].value), "%s", value);
            return;
        }
    }
    if (m_variable_count >= AUTOMATION_VARIABLES_MAX) return;
    Scenario_Variable &variable = m_variables[m_variable_count++];
    std::snprintf(variable.name, sizeof(variable.name), "%s", name);
    std::snprintf(variable.value, sizeof(variable.value), "%s", value);
}

// The pointer leads into the table itself, so its text changes when the variable is set again.
// nullptr means the name is unknown.
const char *Automation_Get_Variable(const char *name)
{
    for (int i = 0; i < m_variable_count; ++i) {
        if (std::strcmp(m_variables[i].name, name) == 0) return m_variables[i].value;
    }
    return nullptr;
}

// Output beyond out_size - 1 characters is dropped; out_size must be at least 1 for the closing
// NUL. A value is copied as it is, so a $ inside it is not expanded again.
void Automation_Expand_Variables(const char *text, char *out, int out_size)
{
    int n = 0;
    auto put = [&](char c) {
        if (n < out_size - 1) out[n++] = c;
    };
    while (*text != '\0') {
        if (*text != '$') {
            put(*text++);
            continue;
        }
        char name[32] = {};
        int length = 0;
        // Takes as many letters, digits and underscores as follow, up to 31: "$SAVE_NAMEx" looks
        // for SAVE_NAMEx, not SAVE_NAME. A $ with no name after it is copied as it is.
        while (length < 31 && (std::isalnum((unsigned char)text[1 + length]) || text[1 + length] == '_')) {
            name[length] = text[1 + length];
            ++length;
        }
        if (length == 0) {
            put(*text++);
            continue;
        }
        const char *value = Automation_Get_Variable(name);
        if (value != nullptr) {
            for (const char *p = value; *p != '\0'; ++p) put(*p);
        } else {
            AD_LOG(SEV_INFO, "unknown variable: $%s", name);
            // Counts up to and including length because the $ is copied back as well; an unknown
            // name thus stays visible in the typed text.
            for (int i = 0; i <= length; ++i) put(text[i]);
        }
        text += 1 + length;
    }
    out[n] = '\0';
}

int Automation_Driver_Load_Scenario(const char *path)
{
    m_load_error[0] = '\0';
    // Comes after the error text is emptied, since reading the table may set it. The former
    // scenario is shut down even if this fails.
    const int alias_result = m_alias_loaded ? 0 : Load_Alias_Points();
    Automation_Driver_Shutdown();
    // Variables last for one load: those set before it are gone. SAVE_NAME has to be set before
    // parsing, since type lines are expanded as they are read.
    m_variable_count = 0;
    Set_Save_Name();
    m_cut = 0;
    m_cut_at[0] = '\0';
    AD_LOG(SEV_INFO, "Loading scenario: %s", path != nullptr ? path : "");
    if (path == nullptr) return 1;
    int result = alias_result != 0 ? alias_result : Parse_File(path, 0);
    // Bad lines are skipped without failing the load, so a file holding nothing but bad lines ends
    // up here too.
    if (result == 0 && m_action_count == 0) {
        AD_LOG(SEV_INFO, "Scenario is empty");
        Set_Load_Error("the scenario is empty (no line holds an action)");
        result = 1;
    }
    if (result != 0) {
        // Drops the actions parsed before the failure, so no part of a refused scenario can be run
        // or counted.
        m_action_count = 0;
        AD_LOG(SEV_ERROR, "Scenario %s not loaded: %s", path, m_load_error);
        std::fprintf(stderr, "Tolva: scenario %s not loaded: %s\n", path, m_load_error);
        return result;
    }
    // A cut scenario is still a successful load: the actions that fitted are run and 0 is
    // returned.
    if (m_cut) {
        AD_LOG(SEV_WARN, "Scenario cut at %d actions: the actions from %s on are not run", AUTOMATION_ACTIONS_MAX,
               m_cut_at);
        std::fprintf(stderr, "Tolva: scenario %s cut at %d actions: the actions from %s on are not run\n", path,
                     AUTOMATION_ACTIONS_MAX, m_cut_at);
    }
    m_active = 1;
    // Until its end, or the run's: a box nobody answers would stop the script for good.
    Platform_Set_Script_Drives(1);
    AD_LOG(SEV_INFO, "Loaded %d actions", m_action_count);
    return 0;
}

void Automation_Driver_Frame(void)
{
    if (!m_active) return;
    uint64_t now = Platform_Get_Millies();
    // A scenario that ends in a wait still waits it out before it counts as complete.
    if (m_plain_wait) {
        // Once the deadline is reached the next action runs in this same call, without a frame in
        // between.
        if (now < m_plain_deadline) return;
        m_plain_wait = 0;
    }
    if (m_next_action >= m_action_count) {
        AD_LOG(SEV_INFO, "Scenario complete (%d actions)", m_action_count);
        // Cleared before the return, so the quit is requested once and later frames do nothing.
        m_active = 0;
        Platform_Request_Quit();
        return;
    }
    AD_LOG(SEV_INFO, "t=%llu ms [screen=%d %s, fields=%d]", (unsigned long long)now, (int)Shown_Screen(),
           Automation_Screen_Short_Name(Shown_Screen()), (int)fields_count);
    if (Run_Action(m_actions[m_next_action], now)) ++m_next_action;
}

// Forgets the actions and waits, telling the callback if a state wait was open. Alias points,
// variables and the load error stay.
void Automation_Driver_Shutdown(void)
{
    m_active = 0;
    Platform_Set_Script_Drives(0);
    m_action_count = 0;
    m_next_action = 0;
    m_plain_wait = 0;
    State_Wait_Ends();
    m_plain_deadline = 0;
    m_state_deadline = 0;
}

int Automation_Driver_Active(void) { return m_active; }

// nullptr turns the notice off.
void Automation_Driver_Register_Turn_Wait_Callback(void (*callback)(int waiting)) { m_turn_wait_callback = callback; }

void Automation_Driver_Set_Alias_Points_Path(const char *path)
{
    if (path == nullptr) return;
    // The new table is not read here but at the next load of a scenario; actions already parsed
    // keep their coordinates.
    m_alias_loaded = 0;
    if (std::strlen(path) < sizeof(m_alias_path)) {
        std::snprintf(m_alias_path, sizeof(m_alias_path), "%s", path);
        return;
    }
    // Never read under a cut name: no table then.
    AD_LOG(SEV_ERROR, "alias points table not used: its name is longer than the %d characters a path may have: %s",
           GRAF_PATH_MAX - 1, path);
    m_alias_path[0] = '\0';
}

int Automation_Action_Count(void) { return m_action_count; }
// The pointer leads into the action array, whose slots are filled anew by the next load; an index
// out of range gives nullptr.
const Automation_Action *Automation_Action_At(int index)
{
    return (index >= 0 && index < m_action_count) ? &m_actions[index] : nullptr;
}
int Automation_Alias_Count(void) { return m_alias_count; }
const char *Automation_Driver_Load_Error(void) { return m_load_error; }
int Automation_Driver_Scenario_Cut(void) { return m_cut; }
