#include "STU_File.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "STU_Log.h"
#include "STU_Wrappers.h"

namespace {

char m_last_failure[2 * STU_ATOMIC_PATH_MAX + 256] = "";

void Note_Text(const char *step, const char *file, const char *why)
{
    snprintf(m_last_failure, sizeof m_last_failure, "%s \"%s\" failed: %s", step, file, why);
    STU_LOG(SEV_ERROR, LC_STU_FIO, "%s", m_last_failure);
}

void Note_Failure(const char *step, const char *file, int error) { Note_Text(step, file, strerror(error)); }

// The file a write to path goes to: path itself when it is no symbolic link, else the regular
// file at the end of its chain of links. A link that leads nowhere, in a loop or to a device, a
// pipe or a folder is refused: replacing it would lose the link, writing to it is no file write.
bool Write_Target(const char *path, char *target, size_t size)
{
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) {
        int length = snprintf(target, size, "%s", path);
        if (length >= 0 && (size_t)length < size) return true;
        Note_Text("naming", path, "the name is too long");
        return false;
    }
    char resolved[PATH_MAX];
    if (realpath(path, resolved) == nullptr) {
        int error = errno;
        if (error == ENOENT)
            Note_Text("following the link", path, "it leads to a file that does not exist");
        else
            Note_Failure("following the link", path, error);
        return false;
    }
    if (stat(resolved, &info) != 0) {
        Note_Failure("following the link", path, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        char why[PATH_MAX + 64];
        snprintf(why, sizeof why, "it leads to \"%s\", which is not a regular file", resolved);
        Note_Text("following the link", path, why);
        return false;
    }
    int length = snprintf(target, size, "%s", resolved);
    if (length >= 0 && (size_t)length < size) return true;
    Note_Text("following the link", path, "the name of its target is too long");
    return false;
}

const char *Kind_Of(mode_t mode)
{
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a file";
}

// A leftover under the temporary's own name is what an interrupted write left, or something put
// in its way. It is removed, never opened: a link would carry the write to its target and a pipe
// would block it. A folder is left standing; the caller then takes another name.
void Remove_Leftover(const char *temp)
{
    struct stat info;
    if (lstat(temp, &info) != 0 || S_ISDIR(info.st_mode)) return;
    if (unlink(temp) != 0) return;
    STU_LOG(S_ISREG(info.st_mode) ? SEV_INFO : SEV_WARN, LC_STU_FIO, "removed the leftover \"%s\" (%s)", temp,
            Kind_Of(info.st_mode));
}

// Creates a new file under the name, never opening one that stands there already, whatever it is.
int Create_New(const char *name)
{
    return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

// The temporary lies beside the target, so that the rename never crosses file systems. Its name
// is "<target>.tmp"; while that name is taken by something that cannot be removed (a folder, a
// file made in between), "<target>.tmp.<process>.<n>" is tried, a few times.
constexpr int TEMP_NAME_TRIES = 16;

int Create_Temporary(STU_Atomic_Write *write)
{
    snprintf(write->temp, sizeof write->temp, "%s.tmp", write->target);
    Remove_Leftover(write->temp);
    int fd = Create_New(write->temp);
    if (fd >= 0 || (errno != EEXIST && errno != EISDIR && errno != ELOOP)) return fd;
    char first[sizeof write->temp];
    snprintf(first, sizeof first, "%s", write->temp);
    for (int n = 1; n <= TEMP_NAME_TRIES; n++) {
        snprintf(write->temp, sizeof write->temp, "%s.tmp.%ld.%d", write->target, (long)getpid(), n);
        fd = Create_New(write->temp);
        if (fd >= 0) {
            STU_LOG(SEV_WARN, LC_STU_FIO, "\"%s\" is in the way; writing through \"%s\" instead", first, write->temp);
            return fd;
        }
        if (errno != EEXIST) return fd;
    }
    return fd;
}

}  // namespace

FILE *STU_Atomic_Begin(const char *path, STU_Atomic_Write *write)
{
    if (write == nullptr) return nullptr;
    write->file = nullptr;
    write->target[0] = write->temp[0] = '\0';
    m_last_failure[0] = '\0';
    if (path == nullptr || !Write_Target(path, write->target, sizeof write->target)) return nullptr;
    int fd = Create_Temporary(write);
    if (fd < 0) {
        Note_Failure("creating", write->temp, errno);
        return nullptr;
    }
    write->file = fdopen(fd, "wb");
    if (write->file == nullptr) {
        int error = errno;
        close(fd);
        remove(write->temp);
        Note_Failure("creating", write->temp, error);
    }
    return write->file;
}

// The first step that fails is the one reported: a full disk shows in the write or the flush,
// not the open.
int STU_Atomic_Finish(STU_Atomic_Write *write, int write_error)
{
    if (write == nullptr || write->file == nullptr) return 0;
    FILE *file = write->file;
    write->file = nullptr;
    const char *step = write_error != 0 ? "writing" : nullptr;
    int error = write_error;
    if (fflush(file) != 0 && step == nullptr) step = "writing", error = errno;
    if (step == nullptr && ferror(file)) step = "writing", error = EIO;
    if (step == nullptr && fsync(fileno(file)) != 0) step = "syncing", error = errno;
    if (fclose(file) != 0 && step == nullptr) step = "closing", error = errno;
    if (step != nullptr) {
        Note_Failure(step, write->temp, error);
        remove(write->temp);
        return 0;
    }
    if (rename(write->temp, write->target) != 0) {
        error = errno;
        char both[sizeof write->temp + sizeof write->target + 8];
        snprintf(both, sizeof both, "%s\" to \"%s", write->temp, write->target);
        Note_Failure("renaming", both, error);
        remove(write->temp);
        return 0;
    }
    return 1;
}

int STU_Write_File_Atomic(const char *path, const void *data, size_t size)
{
    if (path == nullptr || (data == nullptr && size > 0)) return 0;
    STU_Atomic_Write write;
    FILE *file = STU_Atomic_Begin(path, &write);
    if (file == nullptr) return 0;
    errno = 0;
    int error = size == 0 || fwrite(data, 1, size, file) == size ? 0 : (errno != 0 ? errno : EIO);
    return STU_Atomic_Finish(&write, error);
}

int STU_Copy_Stream_Atomic(FILE *source, const char *path)
{
    if (source == nullptr || path == nullptr) return STU_COPY_CANNOT_CREATE;
    STU_Atomic_Write write;
    FILE *file = STU_Atomic_Begin(path, &write);
    if (file == nullptr) return STU_COPY_CANNOT_CREATE;
    char block[4096];
    int error = 0;
    for (;;) {
        size_t got = fread(block, 1, sizeof block, source);
        errno = 0;
        if (got > 0 && fwrite(block, 1, got, file) != got) {
            error = errno != 0 ? errno : EIO;
            break;
        }
        if (got < sizeof block) {
            if (ferror(source)) {
                fclose(file);
                remove(write.temp);
                snprintf(m_last_failure, sizeof m_last_failure, "reading the source of \"%s\" failed", path);
                STU_LOG(SEV_ERROR, LC_STU_FIO, "%s", m_last_failure);
                return STU_COPY_SHORT_WRITE;
            }
            break;
        }
    }
    return STU_Atomic_Finish(&write, error) ? STU_COPY_OK : STU_COPY_SHORT_WRITE;
}

const char *STU_File_Last_Failure(void) { return m_last_failure; }

int STU_Read_Stream_At_Most(FILE *stream, std::vector<unsigned char> &out, size_t limit)
{
    out.clear();
    if (stream == nullptr) return 0;
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    unsigned char block[4096];
    while (out.size() < limit) {
        size_t want = limit - out.size() < sizeof block ? limit - out.size() : sizeof block;
        size_t got = fread(block, 1, want, stream);
        out.insert(out.end(), block, block + got);
        if (got < want) return ferror(stream) ? 0 : 1;
    }
    return 1;
}

int STU_Read_Stream(FILE *stream, std::vector<unsigned char> &out)
{
    return STU_Read_Stream_At_Most(stream, out, STU_READ_LIMIT);
}

int STU_Read_File(const char *path, std::vector<unsigned char> &out)
{
    out.clear();
    if (path == nullptr) return 0;
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr) return 0;
    int ok = STU_Read_Stream(file, out);
    fclose(file);
    return ok;
}

int STU_Read_Line(FILE *file, char *line, size_t size, int *too_long)
{
    if (too_long) *too_long = 0;
    if (file == nullptr || line == nullptr || size < 2) return 0;
    if (fgets(line, (int)size, file) == nullptr) return 0;
    size_t length = strlen(line);
    if (length == 0 || line[length - 1] == '\n' || length < size - 1) return 1;
    // The buffer is full without a line end: the line either ends right here or goes on.
    int next = getc(file);
    if (next == EOF || next == '\n') return 1;
    if (next == '\r') {
        int after = getc(file);
        if (after == EOF || after == '\n') return 1;
        next = after;
    }
    while (next != EOF && next != '\n') next = getc(file);
    line[0] = '\0';
    if (too_long) *too_long = 1;
    return 1;
}
