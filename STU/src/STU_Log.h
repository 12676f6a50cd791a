// The log: one channel for every diagnostic line of the program.
// Lines are composed on the caller's thread into a 16 MiB ring and written to
// "tolva_log_new.txt" when the ring is drained (event pump, flush, shutdown, crash).
// A line that finds the ring full is left out, and counted: the log says how many were left out
// where they were ("[LOGGER] <n> messages dropped since last drain"), at the latest when the run
// ends. A line at WARN and above, or one its caller marks as kept, is never left out: it makes its
// room by writing what the ring holds before it to the file at once.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

enum Log_Severity : int {
    SEV_TRACE = 0,
    SEV_DEBUG = 1,
    SEV_INFO = 2,
    SEV_WARN = 3,
    SEV_ERROR = 4,
    SEV_FATAL = 5,
};

// Every log category once, in number order: its key (in a line and in [Logging]) is the name.
#define LOG_CATEGORY_TABLE(X)                                                                                          \
    X(GENERAL, 0)                                                                                                      \
    X(AIMOVE, 1)                                                                                                       \
    X(COMBAT, 2)                                                                                                       \
    X(SAVE, 3)                                                                                                         \
    X(PFL, 4)                                                                                                          \
    X(IKI, 5)                                                                                                          \
    X(LOADSAVE, 6)                                                                                                     \
    X(AIDUDES, 7)                                                                                                      \
    X(WINDOWLESS_PFL, 8)                                                                                               \
    X(REPLAY, 9)                                                                                                       \
    X(SDL2_AUDIO, 10)                                                                                                  \
    X(SDL2_INIT, 11)                                                                                                   \
    X(SDL2_PFL, 12)                                                                                                    \
    X(SDL3_AUDIO, 13)                                                                                                  \
    X(SDL3_INIT, 14)                                                                                                   \
    X(SDL3_PFL, 15)                                                                                                    \
    X(WIN_PFL, 16)                                                                                                     \
    X(DEKEL, 17)                                                                                                       \
    X(TOLVA, 18)                                                                                                       \
    X(AUTOMATION_DRIVER, 19)                                                                                           \
    X(GAME_SAVE_DUMP, 20)                                                                                              \
    X(STU_WRLD, 21)                                                                                                    \
    X(STU_VLD, 22)                                                                                                     \
    X(STU_SND, 23)                                                                                                     \
    X(STU_INIT, 24)                                                                                                    \
    X(STU_XTRC, 25)                                                                                                    \
    X(STU_FON, 26)                                                                                                     \
    X(STU_PRN, 27)                                                                                                     \
    X(STU_FIO, 28)                                                                                                     \
    X(STU_DBG, 29)                                                                                                     \
    X(STU_LOG, 30)                                                                                                     \
    X(NEXTTURN, 31)                                                                                                    \
    X(KEL_SCR, 32)                                                                                                     \
    X(LOADSCR, 33)                                                                                                     \
    X(LOADER, 34)                                                                                                      \
    X(NEWGAME, 35)                                                                                                     \
    X(SPELLBOOK, 36)                                                                                                   \
    X(SPELLS128, 37)                                                                                                   \
    X(SBOOKSCR, 38)                                                                                                    \
    X(MAINMENU, 39)                                                                                                    \
    X(MAINSCR, 40)                                                                                                     \
    X(INPUT, 41)                                                                                                       \
    X(RANDOM, 42)                                                                                                      \
    X(EXIT, 43)                                                                                                        \
    X(FONTS, 44)                                                                                                       \
    X(ORV2, 45)                                                                                                        \
    X(CALL_TRACE, 46)                                                                                                  \
    X(STU_GRAF, 47)                                                                                                    \
    X(OGBUG, 48)                                                                                                       \
    X(COMBAT_TEST, 49)                                                                                                 \
    X(INTEGRITY, 50)

enum Log_Category : int {
#define LOG_CATEGORY_NUMBER(key, number) LC_##key = number,
    LOG_CATEGORY_TABLE(LOG_CATEGORY_NUMBER)
#undef LOG_CATEGORY_NUMBER
};

#define LOG_CATEGORY_ONE(key, number) +1
constexpr int LOG_CATEGORY_COUNT = 0 LOG_CATEGORY_TABLE(LOG_CATEGORY_ONE);
#undef LOG_CATEGORY_ONE
static_assert(LOG_CATEGORY_COUNT == 51, "the log has 51 categories");
// A line holds three whole paths and the words around them (a failed rename names the file, its
// temporary and its target), its line end included; a longer one keeps its start and its end, the
// middle left out and said, so that the reason at the end of a message is never lost.
constexpr int LOG_LINE_MAX = 16384;
constexpr uint32_t LOG_RING_SIZE = 1u << 24;

// The log's folder (TOLVA_LOG_DIR, when set, comes first), made when it is not there; nullptr or
// "" for the current folder.
void STU_Log_Set_Base_Dir(const char *folder);
// Makes folder, with the folders above it, for the log: "" when it stands as a folder; otherwise
// why it cannot hold the log, naming it ("'<folder>' is a file, not a folder", "'<folder>' cannot
// be created (Permission denied)").
std::string STU_Log_Make_Folder(const char *folder);
// The names of the log files: the stem followed by "_new.txt" (this run), "_current.txt" and
// "_previous.txt" (the two runs before). "tolva_log", the game's, unless a program of its own
// (a tool) sets its stem before the start, so that it never rotates away the game's logs.
void STU_Log_Set_File_Stem(const char *stem);
// The per-user state folder as the log's folder. None known, or a name too long for a path, leaves
// the log in the current folder.
void STU_Log_Use_State_Dir(void);
// Rotates the logs and opens the new one. Only logs (regular files, and links, moved or removed as
// themselves) are moved or removed under the log's names; whatever else stands under one of them
// (a folder, a pipe, a device, a socket) is left as it is, never opened, and said by name on
// standard error and in the log. The log goes under a name of its own in the same folder,
// "<stem>_<process>.txt" ("<stem>_<process>_<n>.txt" while that one is taken), said on standard
// error and in the log, when the new log's name cannot be used: a log still written by a running
// program (another game on the same folder) would be removed by the rotation, which then leaves
// the names alone; the last run's log could not be moved away (the run before's log cannot be
// moved out of the way), and both are kept; or something other than a log stands under the new
// log's name. The folder then keeps the last two runs' logs besides this run's: of the other logs
// of this stem (the rotated names and the names of the runs' own), those no running program still
// writes are removed, the oldest first, down to two; a log still written is never removed. A write
// of the log file that fails is said once on standard error, and nothing more is written to the
// file. Whatever keeps the log from its folder (a folder that cannot be made or is a file, a name
// too long for a path, no log that can be created in it) sends it to the current folder, rotated
// there the same way, said on standard error and, once the log is open, in it.
void STU_Log_Startup(const char *settings_path);
int STU_Log_Write_At(int severity, int category, const char *file, int line, const char *function, const char *format,
                     ...) __attribute__((format(printf, 6, 7)));
int STU_Log_Write_At_V(int severity, int category, const char *file, int line, const char *function, const char *format,
                       va_list args);
// As STU_Log_Write_At, for a line of any severity that is never left out (a verdict the run ends
// with, and the lines that explain it).
int STU_Log_Write_Kept_At(int severity, int category, const char *file, int line, const char *function,
                          const char *format, ...) __attribute__((format(printf, 6, 7)));
void STU_Log_Pump(void);
void STU_Log_Flush_All(void);
void STU_Log_Shutdown(void);
int STU_Log_Get_Severity_Threshold(void);
const char *STU_Log_Severity_Name(int severity);
int STU_Log_Category_Enabled(int category);
const char *STU_Log_Category_Key(int category);

// The folder the log file was opened in ("" for the current directory), and its full path ("" while
// no log file is open).
const char *STU_Log_Dir(void);
const char *STU_Log_File_Path(void);

// Until a crash reporter takes over, the log writes a crash line of its own on a fatal signal.
// A reporter that writes the crash line itself hands the signals back first to what handled them
// before the log (the default action, or a sanitizer's handler), so that no second line follows.
void STU_Log_Release_Crash_Signals(void);

// Writes straight to the open log file, for the crash path (async-signal-safe: write(2) only).
void STU_Log_Crash_Write(const char *text, int length);
// Drains the ring into the file with write(2) only; used from signal handlers.
void STU_Log_Crash_Drain(void);

// A line for the log from a signal handler, after what is buffered, straight to the file
// (async-signal-safe: no formatting beyond the line's own prefix). text is one line, its end
// included or not.
void STU_Log_Handler_Line(int severity, int category, const char *file, int line, const char *function,
                          const char *text);

// Standard error. Its writers wait while it cannot take a line only until a quit is pending (a
// quit signal came) or a crash is being reported: from then on what it cannot take at once is left
// out (the log keeps what is logged), so that a pipe nobody reads does not hold the program from
// its quit or its end.
// Notes the pending quit and stops the waits (STU_Log_Stop_Stderr_Waits); async-signal-safe.
void STU_Log_Note_Quit_Pending(void);
int STU_Log_Quit_Pending(void);
// From now on standard error takes only what it can at once, and every writer that waits for it
// wakes; for the crash path before it says anything. Async-signal-safe.
void STU_Log_Stop_Stderr_Waits(void);
// Whether standard error takes a piece of up to PIPE_BUF bytes without waiting: until its waits
// are stopped it waits for that, then it only looks. Async-signal-safe.
bool STU_Log_Stderr_Ready(void);
// Writes text to standard error in pieces of up to PIPE_BUF bytes, each once STU_Log_Stderr_Ready;
// the rest is left out when it is not. Async-signal-safe.
void STU_Log_Say_On_Stderr(const char *text, size_t length);
// For a crash report's successor (a sanitizer's handler, which writes its own report straight to
// standard error): standard error never waits for this process from now on. A pipe or a terminal
// is opened again, for this process alone, not to wait (what the shell shares is left as it was);
// one that cannot be (a socket, a pipe whose reader is gone) and cannot take a piece at once is
// given up for /dev/null. Async-signal-safe.
void STU_Log_Stderr_Never_Waits(void);
// stdio's standard error writes through STU_Log_Say_On_Stderr from then on, unbuffered as before:
// every fprintf(stderr, ...) of the program and of its libraries. Once, before anything writes.
void STU_Log_Route_Stderr(void);

#define STU_LOG(severity, category, ...)                                                                               \
    STU_Log_Write_At((severity), (category), __FILE__, __LINE__, __func__, __VA_ARGS__)
// A line never left out (STU_Log_Write_Kept_At).
#define STU_LOG_KEPT(severity, category, ...)                                                                          \
    STU_Log_Write_Kept_At((severity), (category), __FILE__, __LINE__, __func__, __VA_ARGS__)
