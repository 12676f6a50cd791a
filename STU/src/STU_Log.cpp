#include "STU_Log.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Wrappers.h"

namespace {

constexpr int CATEGORY_DISPLAY_WIDTH = 23;
static_assert(LOG_LINE_MAX >= 3 * GRAF_PATH_MAX + 1024, "a log line holds three whole paths and its words");
constexpr uint32_t RING_MASK = LOG_RING_SIZE - 1;
constexpr uint32_t PUMP_LIMIT = 65536;

const char *const m_severity_names[6] = {"TRACE", "DEBUG", "INFO ", "WARN ", "ERROR", "FATAL"};

const char *const m_category_keys[LOG_CATEGORY_COUNT] = {
#define LOG_CATEGORY_KEY(key, number) #key,
    LOG_CATEGORY_TABLE(LOG_CATEGORY_KEY)
#undef LOG_CATEGORY_KEY
};
// The keys are indexed by number: the table lists the categories 0, 1, 2, ... in order.
constexpr bool Categories_In_Order(void)
{
    constexpr int numbers[] = {
#define LOG_CATEGORY_POSITION(key, number) number,
        LOG_CATEGORY_TABLE(LOG_CATEGORY_POSITION)
#undef LOG_CATEGORY_POSITION
    };
    for (int i = 0; i < LOG_CATEGORY_COUNT; ++i)
        if (numbers[i] != i) return false;
    return true;
}
static_assert(Categories_In_Order(), "log categories out of order");

int m_threshold = 0;
int m_category_on[LOG_CATEGORY_COUNT] = {};
// The folder the program chose for the log, whole however long; and why it cannot hold the log
// before anything is tried there ("" when nothing is known against it).
std::string m_base_dir;
std::string m_base_dir_problem;
// Paths are whole or not at all: a folder too long for them sends the log to the current folder.
char m_log_dir[GRAF_PATH_MAX] = "";
char m_log_path[GRAF_PATH_MAX] = "";
FILE *m_file = nullptr;
int m_file_fd = -1;

char *m_ring = nullptr;
uint32_t m_write_pos = 0;
uint32_t m_read_pos = 0;
unsigned long m_dropped = 0;

int m_exit_handler_registered = 0;
int m_signal_handlers_installed = 0;

// What the start said on standard error while the log was not open, for the log once it is.
std::vector<std::string> m_startup_notes;

uint32_t Ring_Used() { return (m_write_pos - m_read_pos) & RING_MASK; }

// Said on standard error now, and in the log once it is open.
__attribute__((format(printf, 1, 2))) void Tell(const char *format, ...)
{
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? (size_t)length : 0, '\0');
    if (length > 0) vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    fprintf(stderr, "STU_LOG: %s\n", text.c_str());
    m_startup_notes.push_back(std::move(text));
}

// Where the log goes when its folder cannot hold it.
std::string Current_Folder_Text()
{
    char here[GRAF_PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) return "the current folder";
    return std::string("the current folder '") + here + "'";
}

void Rotate_One(const char *from, const char *to)
{
    if (rename(from, to) == 0 || errno == ENOENT) return;
    Tell("log rotation: cannot rename '%s' to '%s' (%s)", from, to, strerror(errno));
}

// The log is not open yet: what goes wrong in the rotation is said on standard error. A name that
// is not there has nothing to move; a folder under the oldest name is never removed.
void Rotate(const char *previous, const char *current, const char *fresh)
{
    if (unlink(previous) != 0 && errno != ENOENT)
        Tell("log rotation: cannot remove '%s' (%s)", previous, strerror(errno));
    Rotate_One(current, previous);
    Rotate_One(fresh, current);
}

void Write_Dropped_Notice()
{
    if (m_dropped == 0 || m_file == nullptr) return;
    char stamp[32];
    get_datetime(stamp);
    fprintf(m_file, "[%s] [LOGGER] %lu messages dropped since last drain\n", stamp, m_dropped);
    m_dropped = 0;
}

// An emptied ring starts again at its front: the ring is 16 MiB of untouched memory, and lines
// written on round it would bring a new page of it into memory every few dozen lines, so that a
// long game grew by what it logged until the whole ring was in. Only as much of it is ever
// touched as the longest burst between two drains needs.
void Rewind_Empty_Ring()
{
    if (Ring_Used() == 0) m_read_pos = m_write_pos = 0;
}

void Drain(uint32_t limit)
{
    if (m_ring == nullptr) return;
    if (m_file == nullptr) {
        m_read_pos = m_write_pos;
        Rewind_Empty_Ring();
        return;
    }
    uint32_t count = Ring_Used();
    if (count > limit) count = limit;
    while (count > 0) {
        uint32_t start = m_read_pos & RING_MASK;
        uint32_t piece = LOG_RING_SIZE - start;
        if (piece > count) piece = count;
        fwrite(m_ring + start, 1, piece, m_file);
        m_read_pos = (m_read_pos + piece) & RING_MASK;
        count -= piece;
    }
    Rewind_Empty_Ring();
}

void Trim(char *text)
{
    char *start = text;
    while (*start == ' ' || *start == '\t' || *start == '\r' || *start == '\n') start++;
    if (start != text) memmove(text, start, strlen(start) + 1);
    size_t len = strlen(text);
    while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t' || text[len - 1] == '\r' || text[len - 1] == '\n'))
        text[--len] = '\0';
}

int Severity_From_Name(const char *value)
{
    static const char *const names[6] = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    for (int i = 0; i < 6; i++)
        if (stu_stricmp(value, names[i]) == 0) return i;
    return -1;
}

int Switch_From_Value(const char *value)
{
    static const char *const on[4] = {"true", "yes", "on", "1"};
    static const char *const off[4] = {"false", "no", "off", "0"};
    for (int i = 0; i < 4; i++) {
        if (stu_stricmp(value, on[i]) == 0) return 1;
        if (stu_stricmp(value, off[i]) == 0) return 0;
    }
    return -1;
}

void Read_Logging_Section(const char *settings_path)
{
    if (settings_path == nullptr) return;
    FILE *file = stu_fopen_regular(settings_path, "r");
    if (file == nullptr) return;
    char line[STU_LINE_MAX];
    int inside = 0;
    int number = 0;
    int refused = 0;
    while (STU_Read_Line(file, line, sizeof line, &refused)) {
        number++;
        if (refused) {
            STU_LOG(SEV_WARN, LC_STU_LOG, "%s: line %d %s; ignored", settings_path, number,
                    STU_Line_Refusal_Text(refused));
            continue;
        }
        Trim(line);
        if (line[0] == '\0' || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            inside = strncmp(line, "[Logging]", 9) == 0;
            continue;
        }
        if (!inside) continue;
        char *equals = strchr(line, '=');
        if (equals == nullptr) continue;
        *equals = '\0';
        char *key = line;
        char *value = equals + 1;
        Trim(key);
        value[strcspn(value, "#;")] = '\0';
        Trim(value);
        if (stu_stricmp(key, "severity_threshold") == 0) {
            int severity = Severity_From_Name(value);
            if (severity >= 0) m_threshold = severity;
            continue;
        }
        for (int c = 0; c < LOG_CATEGORY_COUNT; c++) {
            if (stu_stricmp(key, m_category_keys[c]) == 0) {
                int on = Switch_From_Value(value);
                if (on >= 0) m_category_on[c] = on;
                break;
            }
        }
    }
    fclose(file);
}

const char *Signal_Name(int signal_number)
{
    switch (signal_number) {
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGSEGV: return "SIGSEGV";
    default: return "SIGNAL_UNKNOWN";
    }
}

constexpr int CRASH_SIGNAL_COUNT = 4;
const int m_crash_signals[CRASH_SIGNAL_COUNT] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};
// What handled each crash signal before the log: the default action, or a sanitizer's handler.
struct sigaction m_before_log[CRASH_SIGNAL_COUNT];

void Log_Crash_Handler(int signal_number)
{
    char stamp[32];
    get_datetime(stamp);
    char line[128];
    int length = snprintf(line, sizeof line, "[%s] [CRASH] %s\n", stamp, Signal_Name(signal_number));
    STU_Log_Crash_Drain();
    STU_Log_Crash_Write(line, length);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// The log is created new, as a temporary is: whatever stands under its name after the rotation is
// removed, never opened (a pipe would hold the start, a link would carry the log to a file
// elsewhere). 0 on success, else why it failed (errno).
int Open_Log_File(void)
{
    int fd = STU_Create_New_File(m_log_path);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        m_file = fdopen(fd, "w");
        if (m_file == nullptr) {
            error = errno;
            close(fd);
        }
    }
    m_file_fd = m_file ? fd : -1;
    // Unbuffered: drains already write in large pieces, and the crash path writes the
    // descriptor directly, which must never overtake bytes held in a stdio buffer.
    if (m_file) setvbuf(m_file, nullptr, _IONBF, 0);
    return error;
}

// The last run's log is still under the new log's name: the rotation could not move it away.
constexpr int LAST_LOG_KEPT = -1;

// Rotates the logs in folder ("" for the current folder) and creates the new log there. 0 when it
// is open; otherwise errno of the failure, or LAST_LOG_KEPT: the last run's log, perhaps the one
// that holds a crash, is never removed to make room for the new one.
int Open_In(const char *folder)
{
    char previous[GRAF_PATH_MAX], current[GRAF_PATH_MAX];
    // A folder too long for any of the names is not rotated: its files cannot be named whole.
    if (!STU_GRAF_Join(previous, sizeof previous, folder, "tolva_log_previous.txt") ||
        !STU_GRAF_Join(current, sizeof current, folder, "tolva_log_current.txt") ||
        !STU_GRAF_Join(m_log_path, sizeof m_log_path, folder, "tolva_log_new.txt"))
        return ENAMETOOLONG;
    Rotate(previous, current, m_log_path);
    struct stat info;
    if (lstat(m_log_path, &info) == 0 && S_ISREG(info.st_mode)) return LAST_LOG_KEPT;
    return Open_Log_File();
}

bool Folder_In_The_Way(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Why the log cannot be created in m_log_dir, for a message.
std::string Open_Failure(int error)
{
    const std::string in =
        m_log_dir[0] != '\0' ? "the log folder '" + std::string(m_log_dir) + "'" : "the current folder";
    if (error == LAST_LOG_KEPT)
        return std::string("the last run's log '") + m_log_path + "' could not be moved away and is kept";
    if (error == ENAMETOOLONG) return in + " is too long for the log's names";
    if (Folder_In_The_Way(m_log_path)) return std::string("a folder stands under the log's name '") + m_log_path + "'";
    return "the log cannot be created in " + in + " (" + strerror(error) + ")";
}

// Why folder cannot hold the log, before anything is tried there; "" when it stands as a folder.
// make: the program's own choice of folder, made here with the folders above it when it is not
// there; a folder that TOLVA_LOG_DIR names is only looked at. The first level in the way is named.
std::string Folder_Problem(const char *folder, bool make)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string named = "'" + path + "'";
    for (size_t end = 1; end <= path.size(); end++) {
        if (end < path.size() && path[end] != '/') continue;
        const std::string level = path.substr(0, end);
        // A level above the folder is named: it is where the trouble is.
        const std::string above = level == path ? "" : "'" + level + "' ";
        struct stat info;
        if (stat(level.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            const std::string kind = std::string("is ") + stu_mode_kind_text(info.st_mode) + ", not a folder";
            if (above.empty()) return named + " " + kind;
            return named + (make ? " cannot be created: " : " cannot be reached: ") + above + kind;
        }
        if (errno != ENOENT) return named + " cannot be reached (" + strerror(errno) + ")";
        if (!make) return named + " does not exist";
        if (mkdir(level.c_str(), 0777) == 0 || errno == EEXIST) continue;
        const std::string why = strerror(errno);
        if (above.empty()) return named + " cannot be created (" + why + ")";
        return named + " cannot be created: " + above + "cannot be made (" + why + ")";
    }
    return "";
}

}  // namespace

void STU_Log_Set_Base_Dir(const char *folder)
{
    m_base_dir = folder != nullptr ? folder : "";
    m_base_dir_problem.clear();
}

void STU_Log_Use_State_Dir(void)
{
    STU_Log_Set_Base_Dir(STU_GRAF_User_State_Dir_Name());
    if (m_base_dir.empty())
        m_base_dir_problem = "no per-user state folder is known (XDG_STATE_HOME and HOME are not set)";
}

void STU_Log_Startup(const char *settings_path)
{
    if (m_file != nullptr) {
        fflush(m_file);
        fclose(m_file);
        m_file = nullptr;
        m_file_fd = -1;
    }
    if (m_ring == nullptr) m_ring = static_cast<char *>(malloc(LOG_RING_SIZE));
    m_write_pos = 0;
    m_read_pos = 0;
    m_dropped = 0;
    m_startup_notes.clear();

    m_threshold = 0;
    for (int c = 0; c < LOG_CATEGORY_COUNT; c++) m_category_on[c] = 1;
    m_category_on[LC_COMBAT_TEST] = 0;

    Read_Logging_Section(settings_path);

    const char *env_dir = getenv("TOLVA_LOG_DIR");
    const bool from_env = env_dir != nullptr && env_dir[0] != '\0';
    const std::string folder = from_env ? env_dir : m_base_dir;
    std::string problem = from_env ? "" : m_base_dir_problem;
    m_log_dir[0] = '\0';
    if (problem.empty() && !folder.empty() && folder != ".") {
        const std::string label = from_env ? "TOLVA_LOG_DIR's log folder " : "the log folder ";
        if (snprintf(m_log_dir, sizeof m_log_dir, "%s", folder.c_str()) >= (int)sizeof m_log_dir)
            problem = label + "'" + folder + "' is longer than the " + std::to_string(GRAF_PATH_MAX - 1) +
                      " characters a path may have";
        else if (const std::string why = Folder_Problem(m_log_dir, !from_env); !why.empty())
            problem = label + why;
    }
    if (!problem.empty()) {
        Tell("%s; logging to %s", problem.c_str(), Current_Folder_Text().c_str());
        m_log_dir[0] = '\0';
    }

    int error = Open_In(m_log_dir);
    if (m_file == nullptr && m_log_dir[0] != '\0') {
        Tell("%s; logging to %s", Open_Failure(error).c_str(), Current_Folder_Text().c_str());
        m_log_dir[0] = '\0';
        error = Open_In(m_log_dir);
    }
    if (m_file == nullptr) Tell("%s; no log is written", Open_Failure(error).c_str());
    if (m_file != nullptr)
        for (const std::string &note : m_startup_notes)
            STU_Log_Write_At(SEV_WARN, LC_STU_LOG, __FILE__, __LINE__, __func__, "%s", note.c_str());
    m_startup_notes.clear();

    if (!m_exit_handler_registered) {
        m_exit_handler_registered = 1;
        atexit(STU_Log_Shutdown);
    }
    if (!m_signal_handlers_installed) {
        m_signal_handlers_installed = 1;
        struct sigaction action;
        memset(&action, 0, sizeof action);
        action.sa_handler = Log_Crash_Handler;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < CRASH_SIGNAL_COUNT; i++) sigaction(m_crash_signals[i], &action, &m_before_log[i]);
    }
}

int STU_Log_Write_At(int severity, int category, const char *file, int line, const char *function, const char *format,
                     ...)
{
    va_list args;
    va_start(args, format);
    int result = STU_Log_Write_At_V(severity, category, file, line, function, format, args);
    va_end(args);
    return result;
}

int STU_Log_Write_At_V(int severity, int category, const char *file, int line, const char *function, const char *format,
                       va_list args)
{
    if (severity < 0 || severity > 5) severity = SEV_INFO;
    if (category < 0 || category >= LOG_CATEGORY_COUNT) category = LC_GENERAL;
    if (severity < m_threshold || !m_category_on[category]) return 0;
    if (m_ring == nullptr) return 0;

    char stamp[32];
    get_datetime(stamp);

    const char *base = "";
    if (file != nullptr) {
        base = file;
        for (const char *p = file; *p; p++)
            if (*p == '/' || *p == '\\') base = p + 1;
    }
    // Most lines fit the short buffer; a longer one is formed again in one of its own size.
    char short_text[1024];
    int prefix =
        snprintf(short_text, sizeof short_text, "[%s] [%s] [%-*s] %s:%d %s: ", stamp, m_severity_names[severity],
                 CATEGORY_DISPLAY_WIDTH, m_category_keys[category], base, line, function ? function : "");
    if (prefix < 0 || prefix >= (int)sizeof short_text) return 0;
    va_list again;
    va_copy(again, args);
    int body = vsnprintf(short_text + prefix, sizeof short_text - prefix, format ? format : "", args);
    if (body < 0) {
        va_end(again);
        return 0;
    }
    char *text = short_text;
    std::vector<char> long_text;
    if ((size_t)prefix + (size_t)body >= sizeof short_text) {
        long_text.resize((size_t)prefix + (size_t)body + 1);
        memcpy(long_text.data(), short_text, (size_t)prefix);
        vsnprintf(long_text.data() + prefix, (size_t)body + 1, format ? format : "", again);
        text = long_text.data();
    }
    va_end(again);
    size_t length = strlen(text);
    constexpr size_t room = LOG_LINE_MAX - 2;  // the line end follows
    if (length > room) {
        // Its start and its end are kept: the end of a message holds the reason.
        char marker[64];
        const int widest = snprintf(marker, sizeof marker, " [... %zu bytes left out ...] ", length);
        const size_t keep = room - (size_t)widest;
        const int marked = snprintf(marker, sizeof marker, " [... %zu bytes left out ...] ", length - keep);
        const size_t head = keep / 2, tail = keep - head;
        memmove(text + head + marked, text + length - tail, tail);
        memcpy(text + head, marker, (size_t)marked);
        length = head + (size_t)marked + tail;
    }
    text[length++] = '\n';

    uint32_t free_space = (LOG_RING_SIZE - 1) - Ring_Used();
    if (free_space < length) {
        m_dropped++;
        return 0;
    }
    uint32_t start = m_write_pos & RING_MASK;
    uint32_t first = LOG_RING_SIZE - start;
    if (first > length) first = (uint32_t)length;
    memcpy(m_ring + start, text, first);
    memcpy(m_ring, text + first, length - first);
    m_write_pos = (m_write_pos + (uint32_t)length) & RING_MASK;
    return (int)length;
}

void STU_Log_Pump(void)
{
    Write_Dropped_Notice();
    Drain(PUMP_LIMIT);
    if (m_file) fflush(m_file);
}

void STU_Log_Flush_All(void)
{
    Write_Dropped_Notice();
    Drain(LOG_RING_SIZE);
    if (m_file) fflush(m_file);
}

void STU_Log_Shutdown(void)
{
    if (m_file == nullptr) return;
    STU_Log_Flush_All();
    fclose(m_file);
    m_file = nullptr;
    m_file_fd = -1;
}

int STU_Log_Get_Severity_Threshold(void) { return m_threshold; }

const char *STU_Log_Severity_Name(int severity)
{
    if (severity < 0 || severity > 5) return "?";
    return m_severity_names[severity];
}

int STU_Log_Category_Enabled(int category)
{
    if (category < 0 || category >= LOG_CATEGORY_COUNT) return 0;
    return m_category_on[category];
}

const char *STU_Log_Category_Key(int category)
{
    if (category < 0 || category >= LOG_CATEGORY_COUNT) return nullptr;
    return m_category_keys[category];
}

const char *STU_Log_Dir(void) { return m_log_dir; }
const char *STU_Log_File_Path(void) { return m_file_fd >= 0 ? m_log_path : ""; }

void STU_Log_Release_Crash_Signals(void)
{
    if (!m_signal_handlers_installed) return;
    for (int i = 0; i < CRASH_SIGNAL_COUNT; i++) {
        struct sigaction current;
        if (sigaction(m_crash_signals[i], nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == Log_Crash_Handler)
            sigaction(m_crash_signals[i], &m_before_log[i], nullptr);
    }
}

void STU_Log_Crash_Write(const char *text, int length)
{
    if (m_file_fd < 0 || length <= 0) return;
    ssize_t ignored = write(m_file_fd, text, (size_t)length);
    (void)ignored;
}

void STU_Log_Crash_Drain(void)
{
    // Only write(2) here: stdio may hold its lock in the interrupted code.
    if (m_file_fd < 0 || m_ring == nullptr) return;
    uint32_t count = Ring_Used();
    while (count > 0) {
        uint32_t start = m_read_pos & RING_MASK;
        uint32_t piece = LOG_RING_SIZE - start;
        if (piece > count) piece = count;
        ssize_t written = write(m_file_fd, m_ring + start, piece);
        if (written <= 0) break;
        m_read_pos = (m_read_pos + (uint32_t)written) & RING_MASK;
        count -= (uint32_t)written;
    }
}
