#include "STU_Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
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
// The log files are the stem followed by "_new.txt", "_current.txt" and "_previous.txt".
std::string m_file_stem = "tolva_log";
int m_file_fd = -1;
// A write of the log file failed (a full file system, a file size limit): it has been said, and
// nothing more is written to the file; the crash path reads it too.
volatile sig_atomic_t m_write_failed = 0;

// A quit signal came.
std::atomic<int> m_quit_pending{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler sets the pending quit");
// A quit is pending or a crash is being reported: standard error's writers no longer wait for it.
// A handler writes a byte to the wake pipe after setting the flag, so that a writer waiting in
// poll on another thread (holding stdio's lock on standard error) wakes and sees it.
std::atomic<int> m_stderr_waits_stopped{0};
int m_quit_wake[2] = {-1, -1};
int m_stderr_routed = 0;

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
    fprintf(stderr, "Tolva: %s\n", text.c_str());
    m_startup_notes.push_back(std::move(text));
}

// Where the log goes when its folder cannot hold it.
std::string Current_Folder_Text()
{
    char here[GRAF_PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) return "the current folder";
    return std::string("the current folder '") + here + "'";
}

// Moves the log at from to the name to; true when from's name is free afterwards.
bool Rotate_One(const char *from, const char *to)
{
    if (rename(from, to) == 0 || errno == ENOENT) return true;
    Tell("log rotation: cannot rename '%s' to '%s' (%s)", from, to, strerror(errno));
    return false;
}

// What stands under one of the log's names. A log is a regular file, or a link, which the rotation
// moves or removes as itself, never following it; whatever else stands there (a folder, a pipe, a
// device, a socket) is in the way: it is never removed, written over or opened.
enum class Entry { NONE, LOG, IN_THE_WAY };

Entry Look_At(const char *path, mode_t *mode)
{
    struct stat info;
    // What cannot be looked at is tried as a log, so that the failure of its move is said.
    if (lstat(path, &info) != 0) return errno == ENOENT ? Entry::NONE : Entry::LOG;
    *mode = info.st_mode;
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode) ? Entry::LOG : Entry::IN_THE_WAY;
}

// The log is not open yet: what goes wrong in the rotation is said on standard error. Each log
// moves one name on, onto a name that is free or holds a log (the oldest log, replaced). What is in
// the way under the two older names is left as it is and said; the last run's log leaves the new
// log's name only for a free current name, so that when the run before's log cannot be moved away
// both are kept.
void Rotate(const char *previous, const char *current, const char *fresh)
{
    mode_t previous_mode = 0, current_mode = 0, fresh_mode = 0;
    const Entry at_previous = Look_At(previous, &previous_mode);
    const Entry at_current = Look_At(current, &current_mode);
    if (at_previous == Entry::IN_THE_WAY) Tell("log rotation: '%s' %s", previous, STU_Not_Regular_Text(previous_mode));
    if (at_current == Entry::IN_THE_WAY) Tell("log rotation: '%s' %s", current, STU_Not_Regular_Text(current_mode));
    bool current_free = at_current == Entry::NONE;
    if (at_current == Entry::LOG && at_previous != Entry::IN_THE_WAY) current_free = Rotate_One(current, previous);
    if (current_free && Look_At(fresh, &fresh_mode) == Entry::LOG) Rotate_One(fresh, current);
}

// The reasons a signal handler may name: strerror may allocate, which a handler must not.
const char *Reason_In_Handler(int error)
{
    switch (error) {
    case ENOSPC: return "No space left on device";
    case EFBIG: return "File too large";
    case EDQUOT: return "Disk quota exceeded";
    case EIO: return "Input/output error";
    default: return "the write failed";
    }
}

void Say_On_Stderr(const char *text) { STU_Log_Say_On_Stderr(text, strlen(text)); }

// The log cannot hold what would say it: a failed write of the log file is said on standard
// error, once. From then on nothing more is written to the file, so that it ends where it failed
// instead of going on with lines missing. Written with write(2) alone, for the crash path too.
void Say_Write_Failure(int error, bool in_handler)
{
    if (m_write_failed) return;
    m_write_failed = 1;
    Say_On_Stderr("Tolva: could not write \"");
    Say_On_Stderr(m_log_path);
    Say_On_Stderr("\": ");
    Say_On_Stderr(in_handler ? Reason_In_Handler(error) : strerror(error));
    Say_On_Stderr("; nothing more is logged\n");
}

// Writes all of data to the log file, if it is still written. False when nothing more goes to it.
bool Write_Log_File(const char *data, size_t length, bool in_handler = false)
{
    if (m_file_fd < 0 || m_write_failed) return false;
    while (length > 0) {
        const ssize_t written = write(m_file_fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            Say_Write_Failure(written < 0 ? errno : EIO, in_handler);
            return false;
        }
        data += written;
        length -= (size_t)written;
    }
    return true;
}

// Closes the log file; a close that fails may have lost what was written, and is said as a write.
void Close_Log_File()
{
    if (m_file_fd < 0) return;
    if (close(m_file_fd) != 0 && errno != EINTR) Say_Write_Failure(errno, false);
    m_file_fd = -1;
}

// The decimal digits of number, written by hand (no stdio: the crash path and the handler's lines
// use it), ending at the end of digits; their start.
const char *Decimal(char (&digits)[24], unsigned long number)
{
    char *at = digits + sizeof digits - 1;
    *at = '\0';
    do {
        *--at = (char)('0' + number % 10);
        number /= 10;
    } while (number != 0);
    return at;
}

// The notice of the lines left out, "[<time>] [LOGGER] <n> messages dropped since last drain" and
// its line end, composed by hand (no stdio) so that the crash path can say it too. Its length.
constexpr uint32_t NOTICE_MAX = 128;
uint32_t Compose_Dropped_Notice(char (&notice)[NOTICE_MAX])
{
    uint32_t used = 0;
    const auto put = [&](const char *piece) {
        for (; *piece != '\0' && used < NOTICE_MAX; piece++) notice[used++] = *piece;
    };
    char stamp[32];
    get_datetime(stamp);
    char digits[24];
    put("[");
    put(stamp);
    put("] [LOGGER] ");
    put(Decimal(digits, m_dropped));
    put(" messages dropped since last drain\n");
    return used;
}

uint32_t Ring_Free() { return (LOG_RING_SIZE - 1) - Ring_Used(); }

// Copies text into the ring at its write position, round its end; the caller has made the room.
void Ring_Put(const char *text, uint32_t length)
{
    const uint32_t start = m_write_pos & RING_MASK;
    uint32_t first = LOG_RING_SIZE - start;
    if (first > length) first = length;
    memcpy(m_ring + start, text, first);
    memcpy(m_ring, text + first, length - first);
    m_write_pos = (m_write_pos + length) & RING_MASK;
}

// The lines left out are said where they were left out: the ring takes no line while it leaves
// lines out, so everything it holds came before them, and the notice goes in behind that, ahead of
// the next line it takes. The caller has made NOTICE_MAX bytes of room.
void Put_Dropped_Notice()
{
    char notice[NOTICE_MAX];
    Ring_Put(notice, Compose_Dropped_Notice(notice));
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
    uint32_t count = Ring_Used();
    if (count > limit) count = limit;
    while (count > 0) {
        uint32_t start = m_read_pos & RING_MASK;
        uint32_t piece = LOG_RING_SIZE - start;
        if (piece > count) piece = count;
        // Without a file, or once it cannot be written, what is buffered is discarded.
        if (!Write_Log_File(m_ring + start, piece)) {
            m_read_pos = m_write_pos;
            break;
        }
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
            STU_LOG(SEV_DEBUG, LC_STU_LOG, "%s: line %d %s; ignored", settings_path, number,
                    STU_Line_Refusal_Text(refused));
            if (STU_Line_Opens_Section(line)) inside = 0;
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
    case SIGBUS: return "SIGBUS";
    default: return "SIGNAL_UNKNOWN";
    }
}

constexpr int CRASH_SIGNAL_COUNT = 5;
const int m_crash_signals[CRASH_SIGNAL_COUNT] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// What handled each crash signal before the log: the default action, or a sanitizer's handler.
struct sigaction m_before_log[CRASH_SIGNAL_COUNT];

// A program without the crash reporter (the tools): the crash at FATAL in the log, then one line on
// standard error, which is given only what it takes at once; a pipe whose reader is gone refuses
// the line rather than ending the process by SIGPIPE before its own signal does.
void Log_Crash_Handler(int signal_number)
{
    STU_Log_Stop_Stderr_Waits();
    struct sigaction ignore;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    char stamp[32];
    get_datetime(stamp);
    char line[128];
    int length = snprintf(line, sizeof line, "[%s] [%s] [CRASH] %s\n", stamp, STU_Log_Severity_Name(SEV_FATAL),
                          Signal_Name(signal_number));
    STU_Log_Crash_Drain();
    STU_Log_Crash_Write(line, length);
    STU_Log_Say_On_Stderr(program_invocation_short_name, strlen(program_invocation_short_name));
    STU_Log_Say_On_Stderr(": [CRASH] ", 10);
    STU_Log_Say_On_Stderr(Signal_Name(signal_number), strlen(Signal_Name(signal_number)));
    if (m_file_fd >= 0) {
        static const char where[] = "; the log of this run: ";
        STU_Log_Say_On_Stderr(where, sizeof where - 1);
        STU_Log_Say_On_Stderr(m_log_path, strlen(m_log_path));
    }
    STU_Log_Say_On_Stderr("\n", 1);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// The log is created new, as a temporary is: whatever stands under its name after the rotation is
// removed, never opened (a pipe would hold the start, a link would carry the log to a file
// elsewhere). 0 on success, else why it failed (errno). It is written with write(2) alone, in the
// drains' large pieces, so that the crash path's writes never overtake bytes held in a buffer. Its
// writer holds a lock on it while it runs, which the system lets go when the program ends, however
// it ends: until then no other start removes it.
int Open_Log_File(void)
{
    const int fd = STU_Create_New_File(m_log_path);
    if (fd < 0) return errno;
    flock(fd, LOCK_EX | LOCK_NB);
    m_file_fd = fd;
    m_write_failed = 0;
    return 0;
}

// Whether a running program still writes the log at path (it holds the log's lock).
bool Log_Still_Written(const char *path)
{
    // Only a regular file is opened: opening a device may act on it.
    struct stat entry;
    if (lstat(path, &entry) != 0 || !S_ISREG(entry.st_mode)) return false;
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    const bool held =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// The starts of the log in one folder take turns, so that a log that one start finds free is not
// taken by another before the rotation is over. A start is a few system calls; one that waits
// more than 3 s for its turn (a start stopped halfway) goes on without it.
class Folder_Turn {
public:
    explicit Folder_Turn(const char *folder)
        : m_fd(open(folder[0] != '\0' ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        for (int tries = 0; m_fd >= 0 && tries < 300; tries++) {
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
            usleep(10000);
        }
    }
    ~Folder_Turn()
    {
        if (m_fd >= 0) close(m_fd);
    }
    Folder_Turn(const Folder_Turn &) = delete;
    Folder_Turn &operator=(const Folder_Turn &) = delete;

private:
    int m_fd;
};

// A name of this run's own in folder, "<stem>_<process>.txt" (or "<stem>_<process>_<n>.txt" while
// that one is taken), for when the new log's name cannot be used. False when none fits.
bool Own_Log_Name(const char *folder, char *path, size_t size)
{
    for (int n = 1; n < 100; n++) {
        std::string name = m_file_stem;
        name += '_';
        name += std::to_string(getpid());
        if (n > 1) {
            name += '_';
            name += std::to_string(n);
        }
        name += ".txt";
        if (!STU_GRAF_Join(path, size, folder, name.c_str())) return false;
        struct stat info;
        if (lstat(path, &info) != 0 && errno == ENOENT) return true;
    }
    return false;
}

// Whether name is one of those names, of this stem.
bool Is_Own_Log_Name(const char *name)
{
    if (strncmp(name, m_file_stem.c_str(), m_file_stem.size()) != 0 || name[m_file_stem.size()] != '_') return false;
    const char *at = name + m_file_stem.size() + 1;
    for (int part = 0; part < 2; part++) {
        const char *digits = at;
        while (*at >= '0' && *at <= '9') at++;
        if (at == digits) return false;
        if (strcmp(at, ".txt") == 0) return true;
        if (*at++ != '_') return false;
    }
    return false;
}

// The last run's log is still under the new log's name: the rotation could not move it away.
constexpr int LAST_LOG_KEPT = -1;
// Something that is not a log (a folder, a pipe, a device, a socket) stands under the new log's name.
constexpr int NEW_NAME_IN_THE_WAY = -2;

// What stands under the new log's name when it is NEW_NAME_IN_THE_WAY, for the message.
mode_t m_new_name_mode = 0;

// Why the new log's name fresh is not used, for a message.
std::string Fresh_Name_Text(int kept, const char *fresh)
{
    if (kept == LAST_LOG_KEPT)
        return std::string("the last run's log '") + fresh + "' could not be moved away and is kept";
    return std::string("'") + fresh + "' " + STU_Not_Regular_Text(m_new_name_mode);
}

// Opens the log under a name of this run's own in folder, said with why the usual name is not
// used. no_name: the failure when no name of its own fits.
int Open_Own_Log(const char *folder, const std::string &why, int no_name)
{
    char own[sizeof m_log_path];
    if (!Own_Log_Name(folder, own, sizeof own)) return no_name;
    memcpy(m_log_path, own, sizeof own);
    Tell("%s; this run logs to '%s'", why.c_str(), m_log_path);
    return Open_Log_File();
}

// The folder keeps the logs of the last two runs besides this run's: the other logs that no
// running program writes (regular files under the rotated names and under the runs' own names, of
// this stem alone) are removed, the oldest first. A log still written is never removed.
constexpr size_t EARLIER_LOGS_KEPT = 2;

void Remove_Oldest_Logs(const char *folder, const std::vector<std::string> &rotated)
{
    struct Earlier_Log {
        struct timespec written;
        std::string path;
    };
    std::vector<Earlier_Log> logs;
    const auto consider = [&](const std::string &path) {
        struct stat info;
        if (path == m_log_path || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        if (!Log_Still_Written(path.c_str())) logs.push_back({info.st_mtim, path});
    };
    for (const std::string &path : rotated) consider(path);
    if (DIR *dir = opendir(folder[0] != '\0' ? folder : ".")) {
        while (const dirent *entry = readdir(dir)) {
            char path[GRAF_PATH_MAX];
            if (Is_Own_Log_Name(entry->d_name) && STU_GRAF_Join(path, sizeof path, folder, entry->d_name))
                consider(path);
        }
        closedir(dir);
    }
    if (logs.size() <= EARLIER_LOGS_KEPT) return;
    std::sort(logs.begin(), logs.end(), [](const Earlier_Log &a, const Earlier_Log &b) {
        if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec < b.written.tv_sec;
        if (a.written.tv_nsec != b.written.tv_nsec) return a.written.tv_nsec < b.written.tv_nsec;
        return a.path < b.path;
    });
    for (size_t i = 0; i + EARLIER_LOGS_KEPT < logs.size(); i++)
        if (unlink(logs[i].path.c_str()) != 0 && errno != ENOENT)
            Tell("log rotation: cannot remove '%s' (%s)", logs[i].path.c_str(), strerror(errno));
}

// Rotates the logs in folder ("" for the current folder) and creates the new log there, or under
// a name of this run's own in it when the new log's name cannot be used. 0 when it is open;
// otherwise errno of the failure, or why the new log's name could not be used (LAST_LOG_KEPT: the
// last run's log, perhaps the one that holds a crash, is never removed to make room for the new
// one; NEW_NAME_IN_THE_WAY) when no name of its own fits either.
int Open_In(const char *folder)
{
    const Folder_Turn turn(folder);
    char previous[GRAF_PATH_MAX], current[GRAF_PATH_MAX];
    // A folder too long for any of the names is not rotated: its files cannot be named whole.
    if (!STU_GRAF_Join(previous, sizeof previous, folder, (m_file_stem + "_previous.txt").c_str()) ||
        !STU_GRAF_Join(current, sizeof current, folder, (m_file_stem + "_current.txt").c_str()) ||
        !STU_GRAF_Join(m_log_path, sizeof m_log_path, folder, (m_file_stem + "_new.txt").c_str()))
        return ENAMETOOLONG;
    const std::vector<std::string> rotated = {previous, current, m_log_path};
    int result = 0;
    // The rotation would remove the oldest log while a program still writes it (games started one
    // after the other on one folder): the names are left as they are.
    if (Log_Still_Written(previous)) {
        result = Open_Own_Log(folder,
                              std::string("the log '") + previous +
                                  "' is still written by a running program, so the logs are not rotated",
                              ENAMETOOLONG);
    } else {
        Rotate(previous, current, m_log_path);
        struct stat info;
        // A link is removed as the log is created, never followed.
        if (lstat(m_log_path, &info) != 0 || S_ISLNK(info.st_mode)) {
            result = Open_Log_File();
        } else {
            const int kept = S_ISREG(info.st_mode) ? LAST_LOG_KEPT : NEW_NAME_IN_THE_WAY;
            m_new_name_mode = info.st_mode;
            result = Open_Own_Log(folder, Fresh_Name_Text(kept, m_log_path), kept);
        }
    }
    if (result == 0) Remove_Oldest_Logs(folder, rotated);
    return result;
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
    if (error == LAST_LOG_KEPT || error == NEW_NAME_IN_THE_WAY) return Fresh_Name_Text(error, m_log_path);
    if (error == ENAMETOOLONG) return in + " is too long for the log's names";
    if (Folder_In_The_Way(m_log_path)) return std::string("a folder stands under the log's name '") + m_log_path + "'";
    return "the log cannot be created in " + in + " (" + stu_open_error_text(error) + ")";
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

void STU_Log_Set_File_Stem(const char *stem) { m_file_stem = stem != nullptr && stem[0] != '\0' ? stem : "tolva_log"; }

std::string STU_Log_Make_Folder(const char *folder) { return Folder_Problem(folder, true); }

void STU_Log_Use_State_Dir(void)
{
    STU_Log_Set_Base_Dir(STU_GRAF_User_State_Dir_Name());
    if (m_base_dir.empty())
        m_base_dir_problem = "no per-user state folder is known (XDG_STATE_HOME and HOME are not set)";
}

void STU_Log_Startup(const char *settings_path)
{
    Close_Log_File();
    if (m_ring == nullptr) {
        // Mapped, not taken from the heap: a leak checker's scan at exit reads every heap block
        // whole, and the ring holds text only.
        void *mapped = mmap(nullptr, LOG_RING_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) m_ring = static_cast<char *>(mapped);
    }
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
    if (m_file_fd < 0 && m_log_dir[0] != '\0') {
        Tell("%s; logging to %s", Open_Failure(error).c_str(), Current_Folder_Text().c_str());
        m_log_dir[0] = '\0';
        error = Open_In(m_log_dir);
    }
    if (m_file_fd < 0) Tell("%s; no log is written", Open_Failure(error).c_str());
    if (m_file_fd >= 0)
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

namespace {

// kept: the line is never left out (with every line at WARN and above).
int Write_Line(bool kept, int severity, int category, const char *file, int line, const char *function,
               const char *format, va_list args)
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

    // The notice of lines left out before this one goes in ahead of it.
    const uint32_t needed = (uint32_t)length + (m_dropped != 0 ? NOTICE_MAX : 0);
    if (Ring_Free() < needed) {
        if (!kept && severity < SEV_WARN) {
            m_dropped++;
            return 0;
        }
        // A line that must not be left out makes its room: as much of what the ring holds before
        // it goes to the file at once (without a file, or past a failed write, it is discarded).
        Drain(needed - Ring_Free());
    }
    if (m_dropped != 0) Put_Dropped_Notice();
    Ring_Put(text, (uint32_t)length);
    return (int)length;
}

}  // namespace

int STU_Log_Write_At(int severity, int category, const char *file, int line, const char *function, const char *format,
                     ...)
{
    va_list args;
    va_start(args, format);
    int result = Write_Line(false, severity, category, file, line, function, format, args);
    va_end(args);
    return result;
}

int STU_Log_Write_At_V(int severity, int category, const char *file, int line, const char *function, const char *format,
                       va_list args)
{
    return Write_Line(false, severity, category, file, line, function, format, args);
}

int STU_Log_Write_Kept_At(int severity, int category, const char *file, int line, const char *function,
                          const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = Write_Line(true, severity, category, file, line, function, format, args);
    va_end(args);
    return result;
}

void STU_Log_Pump(void)
{
    if (m_dropped != 0 && Ring_Free() >= NOTICE_MAX) Put_Dropped_Notice();
    Drain(PUMP_LIMIT);
}

void STU_Log_Flush_All(void)
{
    Drain(LOG_RING_SIZE);
    if (m_dropped != 0) Put_Dropped_Notice();
    Drain(LOG_RING_SIZE);
}

void STU_Log_Shutdown(void)
{
    if (m_file_fd < 0) return;
    STU_Log_Flush_All();
    Close_Log_File();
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
    if (length > 0) Write_Log_File(text, (size_t)length, true);
}

void STU_Log_Crash_Drain(void)
{
    // Only write(2) here: stdio may hold its lock in the interrupted code.
    if (m_ring == nullptr) return;
    uint32_t count = Ring_Used();
    while (count > 0) {
        uint32_t start = m_read_pos & RING_MASK;
        uint32_t piece = LOG_RING_SIZE - start;
        if (piece > count) piece = count;
        if (!Write_Log_File(m_ring + start, piece, true)) return;
        m_read_pos = (m_read_pos + piece) & RING_MASK;
        count -= piece;
    }
    // The lines left out last, after all the ring held: the run may end here.
    if (m_dropped != 0 && m_file_fd >= 0) {
        char notice[NOTICE_MAX];
        if (Write_Log_File(notice, Compose_Dropped_Notice(notice), true)) m_dropped = 0;
    }
}

void STU_Log_Handler_Line(int severity, int category, const char *file, int line, const char *function,
                          const char *text)
{
    if (m_file_fd < 0 || m_write_failed) return;
    STU_Log_Crash_Drain();
    if (severity < 0 || severity > 5) severity = SEV_INFO;
    if (category < 0 || category >= LOG_CATEGORY_COUNT) category = LC_GENERAL;
    // A whole path and its words after the prefix; kept small, as a thread's stack may be (an
    // audio thread's).
    char composed[GRAF_PATH_MAX + 512];
    size_t used = 0;
    auto put = [&](const char *piece, size_t length) {
        if (length > sizeof composed - 1 - used) length = sizeof composed - 1 - used;
        memcpy(composed + used, piece, length);
        used += length;
    };
    auto put_text = [&](const char *piece) { put(piece, strlen(piece)); };
    char stamp[32];
    get_datetime(stamp);
    put_text("[");
    put_text(stamp);
    put_text("] [");
    put_text(m_severity_names[severity]);
    put_text("] [");
    const char *key = m_category_keys[category];
    put_text(key);
    for (size_t pad = strlen(key); pad < CATEGORY_DISPLAY_WIDTH; pad++) put_text(" ");
    put_text("] ");
    const char *base = file != nullptr ? file : "";
    for (const char *p = base; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    put_text(base);
    put_text(":");
    char digits[24];
    put_text(Decimal(digits, line > 0 ? (unsigned long)line : 0));
    put_text(" ");
    put_text(function != nullptr ? function : "");
    put_text(": ");
    put_text(text != nullptr ? text : "");
    if (used == 0 || composed[used - 1] != '\n') composed[used++] = '\n';
    Write_Log_File(composed, used, true);
}

void STU_Log_Note_Quit_Pending(void)
{
    m_quit_pending.store(1);
    STU_Log_Stop_Stderr_Waits();
}

int STU_Log_Quit_Pending(void) { return m_quit_pending.load(); }

void STU_Log_Stop_Stderr_Waits(void)
{
    const int saved = errno;
    m_stderr_waits_stopped.store(1);
    if (m_quit_wake[1] >= 0) {
        const char wake = 1;
        const ssize_t woken = write(m_quit_wake[1], &wake, 1);
        (void)woken;  // a full pipe has woken its readers already
    }
    errno = saved;
}

bool STU_Log_Stderr_Ready(void)
{
    const int saved = errno;
    bool ready = false;
    for (;;) {
        // Checked before the poll: waits stopped after it wake the poll through the wake pipe.
        const bool stopped = m_stderr_waits_stopped.load() != 0;
        struct pollfd watch[2] = {{STDERR_FILENO, POLLOUT, 0}, {stopped ? -1 : m_quit_wake[0], POLLIN, 0}};
        const int got = poll(watch, 2, stopped ? 0 : -1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // poll itself failed: the write is tried as it was before the waits stopped.
            ready = !stopped;
            break;
        }
        if (watch[0].revents != 0) {
            ready = (watch[0].revents & POLLNVAL) == 0;
            break;
        }
        if (stopped) break;
    }
    errno = saved;
    return ready;
}

void STU_Log_Say_On_Stderr(const char *text, size_t length)
{
    const int saved = errno;
    // A pipe that polls writable takes up to PIPE_BUF bytes without waiting.
    while (length > 0 && STU_Log_Stderr_Ready()) {
        const ssize_t written = write(STDERR_FILENO, text, length < PIPE_BUF ? length : (size_t)PIPE_BUF);
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) break;
        text += written;
        length -= (size_t)written;
    }
    errno = saved;
}

void STU_Log_Stderr_Never_Waits(void)
{
    const int saved = errno;
    struct stat info;
    if (fstat(STDERR_FILENO, &info) != 0 || S_ISREG(info.st_mode)) {
        errno = saved;
        return;
    }
    bool reopened = false;
    if (S_ISFIFO(info.st_mode) || (S_ISCHR(info.st_mode) && isatty(STDERR_FILENO))) {
        const int fd = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            reopened = dup2(fd, STDERR_FILENO) == STDERR_FILENO;
            close(fd);
        }
    }
    // A character device other than a terminal (/dev/null, /dev/full) never waits.
    if (!reopened && !S_ISCHR(info.st_mode) && !STU_Log_Stderr_Ready()) {
        const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
    }
    errno = saved;
}

namespace {
// What standard error cannot take after a quit is left out, not kept back for a later write.
ssize_t Write_Routed_Stderr(void *, const char *buffer, size_t size)
{
    STU_Log_Say_On_Stderr(buffer, size);
    return (ssize_t)size;
}
}  // namespace

void STU_Log_Route_Stderr(void)
{
    if (m_stderr_routed) return;
    m_stderr_routed = 1;
    if (pipe2(m_quit_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_quit_wake[0] = m_quit_wake[1] = -1;
    const cookie_io_functions_t routed_io = {nullptr, Write_Routed_Stderr, nullptr, nullptr};
    FILE *routed = fopencookie(nullptr, "w", routed_io);
    if (routed == nullptr) return;
    setvbuf(routed, nullptr, _IONBF, 0);
    fflush(stderr);
    stderr = routed;
}
