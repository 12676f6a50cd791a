#include "STU_BRAK.h"

#include <atomic>
#include <climits>
#include <csetjmp>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"

#if defined(__SANITIZE_ADDRESS__)
#define STU_BRAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STU_BRAK_SANITIZER 1
#endif
#endif
#ifdef STU_BRAK_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

volatile sig_atomic_t m_handling = 0;
// The thread taking the back-trace, 0 while none does: a fault of the unwinder itself in that
// thread (an instruction pointer left in unmapped memory by a call through a wild pointer, whose
// bytes it reads) returns here, and the report goes on without the back-trace. A fault of any other
// thread meanwhile is a second fault.
volatile sig_atomic_t m_back_trace_thread = 0;
sigjmp_buf m_back_trace_fault;

sig_atomic_t This_Thread(void) { return (sig_atomic_t)syscall(SYS_gettid); }
int m_installed = 0;

// Report lines are prepared before any fault: the handler only copies bytes and calls write(2),
// backtrace and backtrace_symbols_fd, which are safe once the unwinder is loaded.
struct Prepared_Report {
    int signal_number;
    char text[160];
    int length;
};

Prepared_Report m_reports[5];
char m_log_prefix[128];
const int m_signals[5] = {SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS};
// What handled each signal before us (the default action, or a sanitizer's handler), the log's
// own crash line left out. After the report it takes the signal over, so that a sanitizer's own
// report still follows ours.
struct sigaction m_previous[5];
// The signal being reported (0: none).
volatile sig_atomic_t m_reported_signal = 0;

// A sanitizer's report of the signal ends by its own exit status: the process ends by the signal
// all the same, as it does without one.
[[maybe_unused]] void End_By_Reported_Signal(void)
{
    const int signal_number = m_reported_signal;
    if (signal_number == 0) return;
    struct sigaction by_default;
    memset(&by_default, 0, sizeof by_default);
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(signal_number, &by_default, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
}

const char *Reason(int signal_number)
{
    switch (signal_number) {
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort / failed assertion)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    default: return "unknown signal";
    }
}

// Each slot has two texts: a new note is written into the one not shown, then shown. A handler
// reads the shown text whole unless the note changes twice while it reads it (from another thread).
constexpr int UNFINISHED_NOTE_SIZE = GRAF_PATH_MAX + 128;
char m_unfinished_notes[STU_BRAK_UNFINISHED_FILE_SLOTS][2][UNFINISHED_NOTE_SIZE];
// The text shown of each slot, counted from 1 (0: none).
std::atomic<int> m_unfinished_shown[STU_BRAK_UNFINISHED_FILE_SLOTS] = {};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the notes");

// The note shown in slot, or nullptr.
const char *Unfinished_Note(int slot)
{
    const int shown = m_unfinished_shown[slot].load();
    return shown == 0 ? nullptr : m_unfinished_notes[slot][shown - 1];
}

// Every note set, in the log; how many.
int Log_Unfinished_Files(void)
{
    int logged = 0;
    for (int slot = 0; slot < STU_BRAK_UNFINISHED_FILE_SLOTS; slot++) {
        const char *note = Unfinished_Note(slot);
        if (note == nullptr) continue;
        STU_Log_Handler_Line(SEV_ERROR, LC_GENERAL, __FILE__, __LINE__, __func__, note);
        logged++;
    }
    return logged;
}

void Say_Unfinished_Files_On_Stderr(void)
{
    for (int slot = 0; slot < STU_BRAK_UNFINISHED_FILE_SLOTS; slot++)
        if (const char *note = Unfinished_Note(slot)) STU_Log_Say_On_Stderr(note, strnlen(note, UNFINISHED_NOTE_SIZE));
}

// The back-trace's symbolic lines pass through a pipe of the reporter's own, which never waits,
// so that standard error is given them in pieces it takes at once, however long a frame's line.
int m_trace_pipe[2] = {-1, -1};

// A fault of the stack itself (a recursion past its end) leaves the handler no room there: it runs
// on a stack of its own, the installing (main) thread's, with room for the report's lines and the
// back-trace's unwinding.
constexpr size_t CRASH_STACK_SIZE = 256 * 1024;

void Say_Back_Trace(void *const *frames, int count)
{
    for (int i = 0; i < count && STU_Log_Stderr_Ready(); i++) {
        if (m_trace_pipe[0] < 0) {
            backtrace_symbols_fd(frames + i, 1, STDERR_FILENO);
            continue;
        }
        backtrace_symbols_fd(frames + i, 1, m_trace_pipe[1]);
        char piece[PIPE_BUF];
        ssize_t got;
        while ((got = read(m_trace_pipe[0], piece, sizeof piece)) > 0) STU_Log_Say_On_Stderr(piece, (size_t)got);
    }
}

// The log is told first, whole; standard error then gets only what it takes at once, so that a
// pipe nobody reads never holds the process from its end.
void Crash_Handler(int signal_number, siginfo_t *info, void *)
{
    if (m_handling && m_back_trace_thread != 0 && m_back_trace_thread == This_Thread()) {
        m_back_trace_thread = 0;
        siglongjmp(m_back_trace_fault, 1);
    }
    if (m_handling) _exit(3);
    m_handling = 1;
    m_reported_signal = signal_number;
    STU_Log_Stop_Stderr_Waits();
    // A pipe whose reader is gone refuses the report's lines rather than ending the process by
    // SIGPIPE before it ends by its own signal.
    struct sigaction ignore;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);

    STU_Log_Crash_Drain();

    const Prepared_Report *report = nullptr;
    for (const Prepared_Report &r : m_reports)
        if (r.signal_number == signal_number) report = &r;
    static const char unknown[] = "\n[stu-brak] unknown signal\n\n";
    const char *text = report ? report->text : unknown;
    size_t length = report ? (size_t)report->length : sizeof unknown - 1;

    // The same line in the log, at FATAL, assembled from prepared pieces.
    char line[400];
    size_t used = 0;
    auto put = [&](const char *piece, size_t piece_length) {
        if (used + piece_length > sizeof line) piece_length = sizeof line - used;
        memcpy(line + used, piece, piece_length);
        used += piece_length;
    };
    char stamp[32];
    get_datetime(stamp);
    put("[", 1);
    put(stamp, strlen(stamp));
    put(m_log_prefix, strlen(m_log_prefix));
    put(text + 1, length - 2);  // the reason line with its newline, without the blank lines around it
    STU_Log_Crash_Write(line, (int)used);
    const int unfinished = Log_Unfinished_Files();

    // The reason; where the log is and what the run leaves unfinished, a paragraph before the
    // back-trace.
    STU_Log_Say_On_Stderr(text, length);
    const char *log_path = STU_Log_File_Path();
    if (log_path[0] != '\0') {
        static const char where[] = "[stu-brak] the log of this run: ";
        STU_Log_Say_On_Stderr(where, sizeof where - 1);
        STU_Log_Say_On_Stderr(log_path, strlen(log_path));
        STU_Log_Say_On_Stderr("\n", 1);
    }
    Say_Unfinished_Files_On_Stderr();
    if (log_path[0] != '\0' || unfinished > 0) STU_Log_Say_On_Stderr("\n", 1);

    // The two innermost frames are the handler's own.
    void *frames[64];
    volatile int count = 0;
    m_back_trace_thread = This_Thread();
    if (sigsetjmp(m_back_trace_fault, 1) == 0) {
        count = backtrace(frames, 64);
    } else {
        static const char no_trace[] = "[stu-brak] no back-trace: the stack could not be walked\n";
        STU_Log_Say_On_Stderr(no_trace, sizeof no_trace - 1);
    }
    m_back_trace_thread = 0;
    if (count > 2) Say_Back_Trace(frames + 2, count - 2);

    // What handled the signal before writes its own report (a sanitizer's), straight to standard
    // error: it must not wait there either.
    STU_Log_Stderr_Never_Waits();
    bool restored = false;
    for (int i = 0; i < 5; i++) {
        if (m_signals[i] != signal_number) continue;
        sigaction(signal_number, &m_previous[i], nullptr);
        restored = true;
    }
    if (!restored) signal(signal_number, SIG_DFL);
    // A fault raised by an instruction happens again on return, now for the previous handler,
    // with its true address; a signal sent by a process is sent again.
    bool fault = info != nullptr && info->si_code > 0 && signal_number != SIGABRT;
    if (!fault) raise(signal_number);
}

}  // namespace

void STU_BRAK_Install(void)
{
    if (m_installed) return;
    m_installed = 1;

    for (int i = 0; i < 5; i++) {
        m_reports[i].signal_number = m_signals[i];
        m_reports[i].length =
            snprintf(m_reports[i].text, sizeof m_reports[i].text, "\n[stu-brak] %s\n\n", Reason(m_signals[i]));
    }
    snprintf(m_log_prefix, sizeof m_log_prefix,
             "] [%s] [%-23s] STU_BRAK.cpp:%d Crash_Handler: ", STU_Log_Severity_Name(SEV_FATAL),
             STU_Log_Category_Key(LC_GENERAL), __LINE__);
    // Load the unwinder now: the first backtrace() call may allocate.
    void *warm[2];
    backtrace(warm, 2);
    if (pipe2(m_trace_pipe, O_CLOEXEC | O_NONBLOCK) != 0) m_trace_pipe[0] = m_trace_pipe[1] = -1;
    // Kept for the whole process: the handler may run on it at any time.
    static char *crash_stack = static_cast<char *>(malloc(CRASH_STACK_SIZE));
    if (crash_stack != nullptr) {
        stack_t stack;
        memset(&stack, 0, sizeof stack);
        stack.ss_sp = crash_stack;
        stack.ss_size = CRASH_STACK_SIZE;
        sigaltstack(&stack, nullptr);
    }
#ifdef STU_BRAK_SANITIZER
    __sanitizer_set_death_callback(End_By_Reported_Signal);
#endif

    // The report writes the log's crash line itself.
    STU_Log_Release_Crash_Signals();
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = Crash_Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_SIGINFO | SA_ONSTACK;
    for (int i = 0; i < 5; i++) sigaction(m_signals[i], &action, &m_previous[i]);
}

void STU_BRAK_Emit(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    STU_LOG(SEV_FATAL, LC_GENERAL, "%s", text);
    STU_Log_Flush_All();
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
}

void STU_BRAK_Set_Unfinished_File(int slot, const char *note)
{
    if (slot < 0 || slot >= STU_BRAK_UNFINISHED_FILE_SLOTS) return;
    if (note == nullptr || note[0] == '\0') {
        m_unfinished_shown[slot].store(0);
        return;
    }
    const int hidden = m_unfinished_shown[slot].load() == 1 ? 2 : 1;
    snprintf(m_unfinished_notes[slot][hidden - 1], UNFINISHED_NOTE_SIZE, "%s", note);
    m_unfinished_shown[slot].store(hidden);
}

int STU_BRAK_Say_Unfinished_Files(void)
{
    const int said = Log_Unfinished_Files();
    Say_Unfinished_Files_On_Stderr();
    return said;
}
