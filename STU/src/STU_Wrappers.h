// Thin layer between the DOS-era code and libc: null-tolerant string and number
// functions, stdio pass-throughs, the log's timestamp, and substitute values for
// locals the original code read before setting.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/types.h>

// The substitute values' generator: a state the program starts with and every draw steps.
constexpr uint32_t STACK_GARBAGE_START = 0x5354524Bu;
extern uint32_t stack_garbage_state;

int16_t Stack_Garbage(void);
int16_t Stack_Garbage_Range(int16_t lo, int16_t hi);

// Writes the current UTC time as "YYYY-MM-DDThh:mm:ssZ" (buffer of at least 21 bytes).
// Async-signal-safe; never touches the process time zone.
void get_datetime(char *buffer);

char *stu_itoa(int value, char *buffer, int base);
char *stu_ltoa(int64_t value, char *buffer, int base);
char *stu_ultoa(uint64_t value, char *buffer, int base);
int stu_stricmp(const char *a, const char *b);
int stu_strnicmp(const char *a, const char *b, size_t n);
int stu_strcmp(const char *a, const char *b);
char *stu_strcpy(char *dst, const char *src);
char *stu_strcat(char *dst, const char *src);
char *stu_strncat(char *dst, const char *src, size_t n);
size_t stu_strlen(const char *text);
// Copies a name field of `width` bytes, which need not hold its terminator, into a text of `size`
// bytes: at most width characters and size - 1, always terminated (nothing written when size is 0).
void stu_copy_name(char *out, size_t size, const char *name, size_t width);
long stu_strtol(const char *text, char **end, int base);
int stu_putenv(char *assignment);
void stu_tzset(void);
struct tm *stu_localtime(const time_t *when, struct tm *out);
int stu_sscanf(const char *text, const char *format, ...) __attribute__((format(scanf, 2, 3)));

FILE *stu_fopen(const char *path, const char *mode);
int stu_fclose(FILE *stream);
size_t stu_fread(void *buffer, size_t size, size_t count, FILE *stream);
size_t stu_fwrite(const void *buffer, size_t size, size_t count, FILE *stream);
long stu_ftell(FILE *stream);
// Opens path exactly; failing that, matches only its last component without regard to case.
FILE *stu_fopen_ci(const char *path, const char *mode);
// The same for reading the user's files: only a regular file is opened. A pipe, a device, a socket
// or a folder is refused (nullptr, errno STU_NOT_REGULAR) without waiting on it: the open itself
// does not block, and the kind is checked on the opened descriptor (or, for what cannot be opened
// at all, a socket, on what stands there). Write modes open as fopen
// does (the program writes through a temporary file and a rename).
// A symbolic link whose target does not exist is there all the same: reading it fails with errno
// STU_DANGLING_LINK, not ENOENT, so that it is named as the link it is rather than as missing.
// STU_NOT_REGULAR lies above every errno the system sets (they stay below 4096), so that a failed
// open of the system's own (EINVAL from a name the file system refuses) is never taken for it;
// strerror has no words for it: stu_open_error_text has.
constexpr int STU_NOT_REGULAR = 4096 + 1;
constexpr int STU_DANGLING_LINK = ENOLINK;
FILE *stu_fopen_regular(const char *path, const char *mode);
FILE *stu_fopen_ci_regular(const char *path, const char *mode);
// Whether the errno of a failed open says only that nothing of that name is there (or that a
// folder on the way is no folder), rather than that an entry is there and cannot be opened.
bool stu_open_error_is_absence(int error);
// Why an entry that is there could not be opened, in words for a message ("Permission denied",
// "a link to a file that does not exist").
const char *stu_open_error_text(int error);
// Why the file path could not be opened for reading, in words for a message after its name: for
// STU_NOT_REGULAR "it is not a regular file (a named pipe)", with what stands there; otherwise
// stu_open_error_text's. Valid until the next call.
const char *stu_read_error_text(const char *path, int error);
// What is said after the name of path refused as no regular file: "is not a regular file (a
// socket)", with what stands there, or "is not a regular file" when that cannot be told. Valid
// until the next call.
const char *stu_not_regular_text(const char *path);
// What an entry of this mode is, in words for a message: "a folder", "a symbolic link", "a named
// pipe", "a socket", "a device", or "a file".
const char *stu_mode_kind_text(mode_t mode);
// What stands at path (its links followed) when it is not a regular file, in words for a message:
// "a folder", "a named pipe", "a device", "a socket"; "not a regular file" when it cannot be told.
const char *stu_entry_kind_text(const char *path);
