/*
 * Puts a layer over libc that gives null strings a defined result in the comparing, copying and
 * parsing helpers, converts numbers and time to text without stdio, and opens files with checks
 * that fopen lacks. The number functions share one digit writer, and the two garbage draws share
 * the generator state. The case-blind opens try the exact path first and then search its folder.
 * The regular-file opens report a refusal through errno, and the text functions turn that errno,
 * or a fresh look at the path, into words. So errno has to reach those text functions unchanged by
 * calls in between.
 */
#include "STU_Wrappers.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

uint32_t stack_garbage_state = STACK_GARBAGE_START;

namespace {

// Xorshift step: every draw advances the shared state. Each of the three shifts can be undone, so
// a state that is not zero never becomes zero; a zero state would stay zero forever.
uint32_t Stack_Garbage_Step()
{
    uint32_t x = stack_garbage_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    stack_garbage_state = x;
    return x;
}

// Folds only the 26 ASCII letters, so the result does not depend on the locale as tolower does.
int Lower(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Writes value as given and puts a minus sign in front when negative is set, so callers pass the
// magnitude. The caller's buffer needs room for up to 64 digits in base 2 and the terminator. A
// base outside 2 to 36 gives an empty text.
char *Unsigned_To_Text(uint64_t value, char *buffer, int base, int negative)
{
    if (buffer == nullptr) return buffer;
    if (base < 2 || base > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char digits[72];
    int count = 0;
    // Digits come out lowest first and are copied back in reverse. Testing at the end of the loop
    // makes 0 yield "0" rather than an empty text.
    do {
        int d = (int)(value % (uint64_t)base);
        digits[count++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
        value /= (uint64_t)base;
    } while (value != 0);
    int out = 0;
    if (negative) buffer[out++] = '-';
    while (count > 0) buffer[out++] = digits[--count];
    buffer[out] = '\0';
    return buffer;
}

}  // namespace

int16_t Stack_Garbage(void) { return (int16_t)(Stack_Garbage_Step() >> 16); }

int16_t Stack_Garbage_Range(int16_t lo, int16_t hi)
{
    // An empty or one-value range returns without a draw, so the generator's state does not move.
    if (hi <= lo) return lo;
    // Both ends are included. The sum is made in 32 bits because -32768 to 32767 spans 65536
    // values, too many for 16 bits.
    uint32_t span = (uint32_t)((int32_t)hi - (int32_t)lo + 1);
    uint32_t x = Stack_Garbage_Step();
    return (int16_t)(lo + (int32_t)(x % span));
}

void get_datetime(char *buffer)
{
    // Civil date from the day count: pure arithmetic, so it is safe in a signal handler
    // and leaves the process time zone alone.
    int64_t seconds = (int64_t)time(nullptr);
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 leave a negative rest. Second -1 gives
    // day 0 and rest -1, corrected here to day -1 and rest 86399.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day falls
    // last, and 146097 days make one 400-year era. For day 0, z is 719468, era 4, doe 135080, yoe
    // 369, doy 306 and mp 10, which gives day 1, month 1, year 1970.
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = (int)(doy - (153 * mp + 2) / 5 + 1);
    int month = (int)(mp < 10 ? mp + 3 : mp - 9);
    int year = (int)(yoe + era * 400 + (month <= 2 ? 1 : 0));
    int fields[6] = {year % 10000, month, day, (int)(rest / 3600), (int)(rest % 3600 / 60), (int)(rest % 60)};
    // Digits written by hand: no stdio, so the crash path can use it too.
    static const char separators[6] = {'-', '-', 'T', ':', ':', 'Z'};
    int out = 0;
    for (int i = 0; i < 6; i++) {
        int width = i == 0 ? 4 : 2;
        int value = fields[i];
        // Fills each field from its last digit backwards, which keeps leading zeros. Six fields
        // and six separators take 20 characters, and the terminator is the 21st.
        for (int d = width - 1; d >= 0; d--) {
            buffer[out + d] = (char)('0' + value % 10);
            value /= 10;
        }
        out += width;
        buffer[out++] = separators[i];
    }
    buffer[out] = '\0';
}

char *stu_itoa(int value, char *buffer, int base)
{
    // Widened before negating, because the negation of INT_MIN does not fit an int.
    if (base == 10 && value < 0) return Unsigned_To_Text((uint64_t)(-(int64_t)value), buffer, base, 1);
    if (base == 10) return Unsigned_To_Text((uint64_t)value, buffer, base, 0);
    // Other bases show the 32-bit pattern without a sign: -1 in base 16 is "ffffffff".
    return Unsigned_To_Text((uint64_t)(uint32_t)value, buffer, base, 0);
}

char *stu_ltoa(int64_t value, char *buffer, int base)
{
    // Negated as unsigned, so INT64_MIN gives its magnitude 2^63 without signed overflow.
    if (base == 10 && value < 0) return Unsigned_To_Text(0 - (uint64_t)value, buffer, base, 1);
    return Unsigned_To_Text((uint64_t)value, buffer, base, 0);
}

char *stu_ultoa(uint64_t value, char *buffer, int base) { return Unsigned_To_Text(value, buffer, base, 0); }

int stu_stricmp(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr) return stu_strcmp(a, b);
    for (;; a++, b++) {
        // Going through unsigned char makes bytes above 127 positive, so they sort after ASCII
        // whether or not char is signed.
        int ca = Lower((unsigned char)*a), cb = Lower((unsigned char)*b);
        if (ca != cb || ca == 0) return ca - cb;
    }
}

int stu_strnicmp(const char *a, const char *b, size_t n)
{
    // Nulls are settled before n is looked at, so a null and a text differ even when n is 0.
    if (a == nullptr || b == nullptr) return stu_strcmp(a, b);
    for (size_t i = 0; i < n; i++) {
        int ca = Lower((unsigned char)a[i]), cb = Lower((unsigned char)b[i]);
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

// Null equals null and sorts before every text, the empty one included. The case-blind comparisons
// rely on this for their null cases.
int stu_strcmp(const char *a, const char *b)
{
    if (a == nullptr && b == nullptr) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    return strcmp(a, b);
}

char *stu_strcpy(char *dst, const char *src)
{
    if (dst == nullptr || src == nullptr) return dst;
    return strcpy(dst, src);
}

char *stu_strcat(char *dst, const char *src)
{
    if (dst == nullptr || src == nullptr) return dst;
    return strcat(dst, src);
}

char *stu_strncat(char *dst, const char *src, size_t n)
{
    if (dst == nullptr || src == nullptr) return dst;
    // Appends up to n characters and then a terminator, so dst needs n + 1 bytes beyond its
    // present text.
    return strncat(dst, src, n);
}

size_t stu_strlen(const char *text) { return text ? strlen(text) : 0; }

void stu_copy_name(char *out, size_t size, const char *name, size_t width)
{
    if (out == nullptr || size == 0) return;
    size_t n = 0;
    if (name != nullptr) {
        // The zero size was turned away above, so size - 1 cannot wrap. With width 8 and size 5,
        // at most 4 characters are copied.
        const size_t limit = width < size - 1 ? width : size - 1;
        while (n < limit && name[n] != '\0') ++n;
        memcpy(out, name, n);
    }
    out[n] = '\0';
}

long stu_strtol(const char *text, char **end, int base)
{
    if (text == nullptr) {
        // For a null text the end pointer is null too, so a caller must not read through it
        // unchecked.
        if (end) *end = nullptr;
        return 0;
    }
    return strtol(text, end, base);
}

// putenv keeps the pointer itself, so the string must outlive its place in the environment, and
// later changes to it change the variable.
int stu_putenv(char *assignment) { return putenv(assignment); }
void stu_tzset(void) { tzset(); }
struct tm *stu_localtime(const time_t *when, struct tm *out) { return localtime_r(when, out); }

int stu_sscanf(const char *text, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vsscanf(text, format, args);
    va_end(args);
    return result;
}

FILE *stu_fopen(const char *path, const char *mode) { return fopen(path, mode); }
int stu_fclose(FILE *stream) { return fclose(stream); }
size_t stu_fread(void *buffer, size_t size, size_t count, FILE *stream) { return fread(buffer, size, count, stream); }
size_t stu_fwrite(const void *buffer, size_t size, size_t count, FILE *stream)
{
    return fwrite(buffer, size, count, stream);
}
long stu_ftell(FILE *stream) { return ftell(stream); }

namespace {

// The entry of the folder of path whose name is path's last component without regard to case.
bool Find_Without_Case(const char *path, char *found, size_t found_size)
{
    // Only the last component is matched loosely; the folders before it must exist as spelled. A
    // path without a slash is looked up in the current folder.
    char folder[PATH_MAX];
    const char *name = path;
    const char *slash = strrchr(path, '/');
    if (slash != nullptr) {
        size_t folder_length = (size_t)(slash - path);
        if (folder_length >= sizeof folder) return false;
        memcpy(folder, path, folder_length);
        folder[folder_length] = '\0';
        // For "/name" the folder part is empty and means the root.
        if (folder_length == 0) snprintf(folder, sizeof folder, "/");
        name = slash + 1;
    } else {
        snprintf(folder, sizeof folder, ".");
    }
    if (name[0] == '\0') return false;

    DIR *dir = opendir(folder);
    if (dir == nullptr) return false;
    found[0] = '\0';
    for (struct dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
        // The first match in readdir's order wins, and that order is not sorted when several
        // entries differ only in case.
        if (stu_stricmp(entry->d_name, name) == 0) {
            int length = slash ? snprintf(found, found_size, "%s/%s", slash == path ? "" : folder, entry->d_name)
                               : snprintf(found, found_size, "%s", entry->d_name);
            // A name that was cut short counts as not found, since it could name some other file.
            if (length < 0 || length >= (int)found_size) found[0] = '\0';
            break;
        }
    }
    closedir(dir);
    return found[0] != '\0';
}

// True for "r" and "rb", false for "r+" and for the modes that write or append.
bool Reading(const char *mode) { return mode[0] == 'r' && strchr(mode, '+') == nullptr; }

}  // namespace

FILE *stu_fopen_ci(const char *path, const char *mode)
{
    if (path == nullptr || mode == nullptr) return nullptr;
    FILE *file = fopen(path, mode);
    if (file != nullptr) return file;
    char found[PATH_MAX];
    // Any failure of the exact open leads here, not only a missing file, unlike in
    // stu_fopen_ci_regular.
    if (!Find_Without_Case(path, found, sizeof found)) return nullptr;
    return fopen(found, mode);
}

FILE *stu_fopen_regular(const char *path, const char *mode)
{
    if (path == nullptr || mode == nullptr) return nullptr;
    if (!Reading(mode)) return fopen(path, mode);
    // Opening a pipe without a writer, or some devices, waits; without blocking it does not.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved because the lstat and stat below may overwrite errno.
        const int error = errno;
        struct stat entry;
        // The open found nothing yet lstat finds a link, so it is the link's target that is
        // missing.
        if (error == ENOENT && lstat(path, &entry) == 0 && S_ISLNK(entry.st_mode)) errno = STU_DANGLING_LINK;
        // A socket cannot be opened at all (ENXIO): it is refused as what it is, as a pipe is.
        else if (error != ENOENT && stat(path, &entry) == 0 && !S_ISREG(entry.st_mode))
            errno = STU_NOT_REGULAR;
        else
            errno = error;
        return nullptr;
    }
    struct stat info;
    // Checking the descriptor instead of the path means that the file checked is the file read,
    // even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = STU_NOT_REGULAR;
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    // Non-blocking mode served only the open; reads through the stream get ordinary behaviour.
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE *file = fdopen(fd, mode);
    // When fdopen fails it does not take over the descriptor, which would leak without this close.
    if (file == nullptr) close(fd);
    return file;
}

FILE *stu_fopen_ci_regular(const char *path, const char *mode)
{
    if (path == nullptr || mode == nullptr) return nullptr;
    errno = 0;
    FILE *file = stu_fopen_regular(path, mode);
    // Only plain absence starts the search. A dangling link, a refused pipe or a denied permission
    // under the exact name is reported as it is, not replaced by a similarly named file.
    if (file != nullptr || errno != ENOENT) return file;
    char found[PATH_MAX];
    if (!Find_Without_Case(path, found, sizeof found)) {
        // The folder search may have left another errno behind.
        errno = ENOENT;
        return nullptr;
    }
    return stu_fopen_regular(found, mode);
}

bool stu_open_error_is_absence(int error) { return error == 0 || error == ENOENT || error == ENOTDIR; }

const char *stu_open_error_text(int error)
{
    switch (error) {
    case STU_DANGLING_LINK: return "a link to a file that does not exist";
    case STU_NOT_REGULAR: return "not a regular file";
    default: return strerror(error);
    }
}

namespace {

// What stands at path, links followed, or at the entry its last component names without regard to
// case, which the case-blind opens reach when nothing has the name exactly.
bool Stat_Exact_Or_Without_Case(const char *path, struct stat *info)
{
    if (path == nullptr) return false;
    if (stat(path, info) == 0) return true;
    // Other errors mean that the exact name could not be examined, so no other spelling is tried.
    if (errno != ENOENT) return false;
    char found[PATH_MAX];
    return Find_Without_Case(path, found, sizeof found) && stat(found, info) == 0;
}

}  // namespace

const char *stu_not_regular_text(const char *path)
{
    // What stands there may have changed since the open: then its kind is not said.
    struct stat info;
    if (!Stat_Exact_Or_Without_Case(path, &info) || S_ISREG(info.st_mode)) return "is not a regular file";
    static char text[64];
    snprintf(text, sizeof text, "is not a regular file (%s)", stu_mode_kind_text(info.st_mode));
    return text;
}

const char *stu_read_error_text(const char *path, int error)
{
    if (error != STU_NOT_REGULAR) return stu_open_error_text(error);
    // A buffer apart from the one in stu_not_regular_text, whose text is formatted into this one.
    static char text[72];
    snprintf(text, sizeof text, "it %s", stu_not_regular_text(path));
    return text;
}

const char *stu_mode_kind_text(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    // Reached only with a mode from lstat, because stat follows links.
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a file";
}

const char *stu_entry_kind_text(const char *path)
{
    struct stat info;
    if (!Stat_Exact_Or_Without_Case(path, &info) || S_ISREG(info.st_mode)) return "not a regular file";
    return stu_mode_kind_text(info.st_mode);
}
