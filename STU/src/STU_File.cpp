#include "STU_File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "STU_Log.h"
#include "STU_Wrappers.h"

namespace {

// Whole, however long the names in it.
std::string m_last_failure;
// The path the write in progress was asked for, named with a failure said on standard error.
std::string m_writing;
int m_say_on_stderr = 0;
// While an unsaid write runs: its failure is only noted.
bool m_unsaid = false;
STU_File_Sync m_sync = nullptr;
STU_File_Close m_close = nullptr;
// Folders already said to be unusable: a write into one fails for that reason, which is not said
// again on standard error for every file.
std::vector<std::string> m_said_folders;

bool In_Said_Folder(const std::string &path)
{
    for (const std::string &folder : m_said_folders)
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            return true;
    return false;
}

void Say_Last_Failure(void)
{
    if (m_unsaid) return;
    STU_LOG(SEV_ERROR, LC_STU_FIO, "%s", m_last_failure.c_str());
    STU_File_Say_On_Stderr(m_writing.c_str(), m_last_failure.c_str());
}

void Note_Text(const char *step, const char *file, const char *why)
{
    m_last_failure = std::string(step) + " \"" + file + "\" failed: " + why;
    Say_Last_Failure();
}

int Close_Stream(FILE *file) { return m_close != nullptr ? m_close(file) : fclose(file); }

int Sync(int fd) { return m_sync != nullptr ? m_sync(fd) : fsync(fd); }

void Note_Failure(const char *step, const char *file, int error) { Note_Text(step, file, strerror(error)); }

// The file a write to path goes to: path itself when it is no symbolic link or when links are not
// followed, else the regular file at the end of its chain of links. A link that leads nowhere, in
// a loop or to a device, a pipe or a folder is refused: replacing it would lose the link, writing
// to it is no file write.
bool Write_Target(const char *path, bool follow_links, char *target, size_t size)
{
    struct stat info;
    if (!follow_links || lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) {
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
        char why[PATH_MAX + 80];
        snprintf(why, sizeof why, "it leads to \"%s\", which is not a regular file (%s)", resolved,
                 stu_mode_kind_text(info.st_mode));
        Note_Text("following the link", path, why);
        return false;
    }
    int length = snprintf(target, size, "%s", resolved);
    if (length >= 0 && (size_t)length < size) return true;
    Note_Text("following the link", path, "the name of its target is too long");
    return false;
}

// A leftover is what an interrupted write left, or something put in its way. It is removed, never
// opened: a link would carry the write to its target and a pipe would block it. A folder is left
// standing; a write then takes another name.
void Remove_Leftover(const char *temp)
{
    struct stat info;
    if (lstat(temp, &info) != 0 || S_ISDIR(info.st_mode)) return;
    if (unlink(temp) != 0) return;
    STU_LOG(S_ISREG(info.st_mode) ? SEV_INFO : SEV_WARN, LC_STU_FIO, "removed the leftover \"%s\" (%s)", temp,
            stu_mode_kind_text(info.st_mode));
}

// Creates a new file under the name, never opening one that stands there already, whatever it is.
int Create_New(const char *name)
{
    return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

// What keeps a name from being created: something standing under it that was not removed.
bool Name_Taken(int error) { return error == EEXIST || error == EISDIR || error == ELOOP; }

// The folder of a path ("." for a bare name) and where its last component begins.
const char *Split_Folder(const char *path, char *folder, size_t size)
{
    const char *slash = strrchr(path, '/');
    if (slash == nullptr) {
        snprintf(folder, size, ".");
        return path;
    }
    snprintf(folder, size, "%.*s", slash == path ? 1 : (int)(slash - path), path);
    return slash + 1;
}

// A number of decimal digits that fits a process id, ending at end; 0 otherwise.
long Process_Number(const char *text, char end, const char **after)
{
    long number = 0;
    const char *p = text;
    if (*p == '0') return 0;  // never a name of ours: it would name one number twice
    for (; *p >= '0' && *p <= '9'; p++) {
        number = number * 10 + (*p - '0');
        if (number > INT_MAX) return 0;
    }
    if (p == text || *p != end) return 0;
    *after = p + 1;
    return number;
}

// The temporaries of this process's writes in progress: the only ones under its number that are
// not leftovers (another process that had the number before has ended).
std::vector<std::string> m_in_progress;

bool In_Progress(const std::string &temp)
{
    for (const std::string &name : m_in_progress)
        if (name == temp) return true;
    return false;
}

void End_Of_Write(const char *temp)
{
    for (size_t i = 0; i < m_in_progress.size(); i++)
        if (m_in_progress[i] == temp) {
            m_in_progress.erase(m_in_progress.begin() + (long)i);
            return;
        }
}

// "<target>.tmp.<process>.<n>" left by a write that is over: one of a process no longer running, or
// of this process and not in progress, is removed, whatever it is. A running process's are its
// writes in progress and stay. "<target>.tmp", the name of older builds, may be a write in progress
// of one of them that still runs, and stays too.
void Remove_Leftovers(const char *target)
{
    char folder[STU_ATOMIC_PATH_MAX];
    const char *base = Split_Folder(target, folder, sizeof folder);
    std::string prefix = std::string(base) + ".tmp.";
    DIR *dir = opendir(folder);
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (const struct dirent *entry = readdir(dir)) {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        const char *after = nullptr;
        const long process = Process_Number(entry->d_name + prefix.size(), '.', &after);
        const char *end = nullptr;
        if (process <= 0 || Process_Number(after, '\0', &end) <= 0) continue;
        // Named as the write named it: the target's own way to its folder, then the entry.
        std::string path = std::string(target, (size_t)(base - target)) + entry->d_name;
        const bool ended =
            process == (long)getpid() ? !In_Progress(path) : kill((pid_t)process, 0) != 0 && errno == ESRCH;
        if (ended) leftovers.push_back(path);
    }
    closedir(dir);
    for (const std::string &leftover : leftovers) Remove_Leftover(leftover.c_str());
}

// The temporary lies beside the target, so that the rename never crosses file systems. Its name
// is "<target>.tmp.<process>.<n>" with the first n from 1 whose name is free: a name is taken only
// by something that cannot be removed (a folder), by a write of this process to the same target,
// or by a process of the same number elsewhere (another pid namespace). A failure is noted.
constexpr int TEMP_NAME_TRIES = 16;
static_assert(TEMP_NAME_TRIES <= 99, "n has at most the 2 digits STU_ATOMIC_TEMP_SUFFIX_MAX counts");

int Create_Temporary(STU_Atomic_Write *write)
{
    Remove_Leftovers(write->target);
    char first[sizeof write->temp];
    for (int n = 1; n <= TEMP_NAME_TRIES; n++) {
        snprintf(write->temp, sizeof write->temp, "%s.tmp.%u.%d", write->target, (unsigned)getpid(), n);
        if (n == 1) snprintf(first, sizeof first, "%s", write->temp);
        int fd = Create_New(write->temp);
        if (fd >= 0) {
            if (n > 1)
                STU_LOG(SEV_WARN, LC_STU_FIO, "\"%s\" is in the way; writing through \"%s\" instead", first,
                        write->temp);
            m_in_progress.push_back(write->temp);
            return fd;
        }
        if (!Name_Taken(errno)) {
            Note_Failure("creating", write->temp, errno);
            return -1;
        }
    }
    // Every name is taken: what matters is what stands under the first one.
    struct stat info;
    char why[sizeof write->temp + 128];
    snprintf(why, sizeof why, "%s is in the way there, and the %d other names tried up to \"%s\" are taken too",
             lstat(first, &info) == 0 ? stu_mode_kind_text(info.st_mode) : "something", TEMP_NAME_TRIES - 1,
             write->temp);
    Note_Text("creating", first, why);
    return -1;
}

// Removes the temporary of a write that failed.
void Drop_Temporary(const char *temp)
{
    remove(temp);
    End_Of_Write(temp);
}

// The rename is a change of the folder: until the folder itself is synced, a power cut may leave
// the name with the old file. A file system that cannot sync a folder (EINVAL) is left to itself.
void Sync_Folder_Of(const char *target)
{
    char folder[STU_ATOMIC_PATH_MAX];
    Split_Folder(target, folder, sizeof folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : (Sync(fd) != 0 ? errno : 0);
    if (fd >= 0) close(fd);
    if (error == 0 || error == EINVAL) return;
    STU_LOG(SEV_WARN, LC_STU_FIO,
            "syncing the folder \"%s\" failed: %s; \"%s\" is written, but may not outlast a power cut", folder,
            strerror(error), target);
}

}  // namespace

int STU_Create_New_File(const char *path)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    struct stat info;
    if (lstat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EEXIST : STU_NOT_REGULAR;
        return -1;
    }
    Remove_Leftover(path);
    return Create_New(path);
}

const char *STU_Not_Regular_Text(mode_t mode)
{
    static std::string text;
    text = std::string("is not a regular file (") + stu_mode_kind_text(mode) + "); it is left as it is";
    return text.c_str();
}

const char *STU_In_Use_Text(void) { return "is being written by another run; it is left as it is"; }

const char *STU_In_Use_Reading_Text(void) { return "is being replayed by another run; it is left as it is"; }

namespace {

// Which run holds the file's lock that a writer could not take: one that only reads it (a playback
// holds a shared lock) is told from one that writes it. The shared lock taken to tell is let go.
const char *In_Use_Reason(int fd)
{
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) return STU_In_Use_Text();
    flock(fd, LOCK_UN);
    return STU_In_Use_Reading_Text();
}

}  // namespace

FILE *STU_Open_Stream_File(const char *path, int flags, std::string *why, bool *made)
{
    const bool read_back = (flags & STU_STREAM_READ_BACK) != 0;
    std::string ignored;
    std::string &reason = why != nullptr ? *why : ignored;
    reason.clear();
    if (made != nullptr) *made = false;
    if (path == nullptr) {
        reason = strerror(EINVAL);
        errno = EINVAL;
        return nullptr;
    }
    // Looked at before it is opened: opening a device may act on it, and a pipe would wait for a
    // reader. The open itself never waits either, in case something took the name since.
    struct stat info;
    const bool there = stat(path, &info) == 0;
    if (there && !S_ISREG(info.st_mode)) {
        reason = STU_Not_Regular_Text(info.st_mode);
        errno = STU_NOT_REGULAR;
        return nullptr;
    }
    // A link that leads nowhere would have the open make its target, a file elsewhere.
    if (!there && errno == ENOENT && lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        reason = stu_open_error_text(STU_DANGLING_LINK);
        errno = STU_DANGLING_LINK;
        return nullptr;
    }
    // Made new where nothing stands, so that it is known whether this open made it.
    const int access = (read_back ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = there ? -1 : open(path, access | O_CREAT | O_EXCL, 0666);
    const bool created = fd >= 0;
    if (fd < 0 && (there || errno == EEXIST)) fd = open(path, access | O_CREAT, 0666);
    if (fd < 0) {
        const int error = errno;
        if ((error == ENXIO || error == EISDIR) && stat(path, &info) == 0 && !S_ISREG(info.st_mode))
            reason = STU_Not_Regular_Text(info.st_mode);
        else
            reason = strerror(error);
        errno = error == ENXIO || error == EISDIR ? STU_NOT_REGULAR : error;
        return nullptr;
    }
    int error = 0;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        reason = STU_Not_Regular_Text(info.st_mode), error = STU_NOT_REGULAR;
    else if ((flags & STU_STREAM_LOCK) != 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        reason = In_Use_Reason(fd), error = STU_IN_USE;
    else if ((flags & STU_STREAM_KEPT) == 0 && ftruncate(fd, 0) != 0)
        error = errno;
    const int status = error == 0 ? fcntl(fd, F_GETFL) : -1;
    if (status != -1) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    FILE *file = error == 0 ? fdopen(fd, read_back ? "w+b" : "wb") : nullptr;
    if (file == nullptr && error == 0) error = errno;
    if (file != nullptr) {
        if (made != nullptr) *made = created;
        return file;
    }
    // A file made here that another run locked since is that run's.
    if (error != STU_IN_USE) STU_Remove_Made_Stream_File(path, created);
    close(fd);
    if (reason.empty()) reason = strerror(error);
    errno = error;
    return nullptr;
}

void STU_Remove_Made_Stream_File(const char *path, bool made)
{
    struct stat info;
    if (made && path != nullptr && lstat(path, &info) == 0 && S_ISREG(info.st_mode)) unlink(path);
}

int STU_Empty_Stream_File(FILE *file, std::string *why)
{
    if (file == nullptr) {
        errno = EINVAL;
    } else if (fflush(file) == 0 && ftruncate(fileno(file), 0) == 0 && fseek(file, 0, SEEK_SET) == 0) {
        return 1;
    }
    const int error = errno;
    if (why != nullptr) *why = strerror(error);
    errno = error;
    return 0;
}

namespace {

// A pipe, a device, a socket or a folder under the target's name is no file of ours: the rename
// would replace it (a device node of the system, as root), and writing into it is no file write.
// Noted as the write's failure when it stands there. A link stands only where links are not
// followed, and is replaced by the file.
bool Not_Ours_Stands_At(const char *target)
{
    struct stat standing;
    if (lstat(target, &standing) != 0 || S_ISREG(standing.st_mode) || S_ISLNK(standing.st_mode)) return false;
    m_last_failure = std::string("\"") + target + "\" " + STU_Not_Regular_Text(standing.st_mode);
    Say_Last_Failure();
    return true;
}

FILE *Begin(const char *path, bool follow_links, STU_Atomic_Write *write)
{
    if (write == nullptr) return nullptr;
    write->file = nullptr;
    write->target[0] = write->temp[0] = write->name[0] = '\0';
    write->follow_links = follow_links;
    m_last_failure.clear();
    m_writing = path != nullptr ? path : "";
    if (path == nullptr || !Write_Target(path, follow_links, write->target, sizeof write->target)) return nullptr;
    if (Not_Ours_Stands_At(write->target)) return nullptr;
    snprintf(write->name, sizeof write->name, "%s", path);
    int fd = Create_Temporary(write);
    if (fd < 0) return nullptr;
    // The new file keeps the permissions of the one it replaces: a save the user made private
    // stays private. A new target takes the default the temporary was made with.
    struct stat old_file;
    if (stat(write->target, &old_file) == 0 && S_ISREG(old_file.st_mode)) (void)fchmod(fd, old_file.st_mode & 07777);
    write->file = fdopen(fd, "wb");
    if (write->file == nullptr) {
        int error = errno;
        close(fd);
        Drop_Temporary(write->temp);
        Note_Failure("creating", write->temp, error);
    }
    return write->file;
}

int Write_Atomic(const char *path, bool follow_links, const void *data, size_t size)
{
    if (path == nullptr || (data == nullptr && size > 0)) return 0;
    STU_Atomic_Write write;
    FILE *file = Begin(path, follow_links, &write);
    if (file == nullptr) return 0;
    errno = 0;
    int error = size == 0 || fwrite(data, 1, size, file) == size ? 0 : (errno != 0 ? errno : EIO);
    return STU_Atomic_Finish(&write, error);
}

}  // namespace

FILE *STU_Atomic_Begin(const char *path, STU_Atomic_Write *write) { return Begin(path, true, write); }

namespace {

// Copies the temporary's bytes into a new temporary beside the target, which the write now goes to:
// a rename never crosses file systems. The first temporary is removed; false, noted, when the
// copy fails (write->temp then names what is left to remove).
bool Move_Temporary_Beside_Target(STU_Atomic_Write *write)
{
    char folder[STU_ATOMIC_PATH_MAX];
    char temp_folder[STU_ATOMIC_PATH_MAX];
    Split_Folder(write->target, folder, sizeof folder);
    Split_Folder(write->temp, temp_folder, sizeof temp_folder);
    if (strcmp(folder, temp_folder) == 0) return true;
    char first[sizeof write->temp];
    snprintf(first, sizeof first, "%s", write->temp);
    struct stat info;
    const mode_t mode = stat(first, &info) == 0 ? info.st_mode & 07777 : 0644;
    const int out = Create_Temporary(write);
    if (out < 0) {
        snprintf(write->temp, sizeof write->temp, "%s", first);
        return false;
    }
    const int in = open(first, O_RDONLY | O_CLOEXEC);
    int error = in < 0 ? errno : 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, (size_t)(got - done));
            if (put > 0) done += put;
            if (put < 0 && errno != EINTR) error = errno;
        }
    }
    if (in >= 0) close(in);
    if (error == 0) (void)fchmod(out, mode);
    if (error == 0 && Sync(out) != 0) error = errno;
    if (close(out) != 0 && error == 0) error = errno;
    Drop_Temporary(first);
    if (error != 0) {
        char both[sizeof write->temp * 2 + 8];
        snprintf(both, sizeof both, "%s\" to \"%s", first, write->temp);
        Note_Failure("copying", both, error);
        return false;
    }
    return true;
}

// Where a write goes at its end: what its name stands for then, looked at again as late as can be
// (a file written through the whole run may see its name taken since Begin). A pipe, a device, a
// socket or a folder there is left as it is and the write fails as Begin refuses it. A link put
// under the name, changed or removed since Begin is followed as Begin follows one: one that leads
// nowhere, in a loop or to no regular file is left as it is and the write fails, said once in the
// words of the start; otherwise the write goes where the name leads now, with the permissions of
// the file there, through a temporary beside it. false when the write cannot go there.
bool Target_At_The_End(STU_Atomic_Write *write)
{
    if (!write->follow_links) return !Not_Ours_Stands_At(write->target);
    if (Not_Ours_Stands_At(write->name)) return false;
    struct stat standing;
    if (lstat(write->name, &standing) == 0 && S_ISLNK(standing.st_mode)) {
        // Still leading to the file it led to at the start: that file is looked at as Begin did.
        char resolved[PATH_MAX];
        if (realpath(write->name, resolved) != nullptr && strcmp(resolved, write->target) == 0)
            return !Not_Ours_Stands_At(write->target);
    }
    char followed[sizeof write->target];
    if (!Write_Target(write->name, true, followed, sizeof followed)) return false;
    if (strcmp(followed, write->target) == 0) return true;
    snprintf(write->target, sizeof write->target, "%s", followed);
    if (!Move_Temporary_Beside_Target(write)) return false;
    struct stat target;
    if (stat(write->target, &target) == 0 && S_ISREG(target.st_mode)) (void)chmod(write->temp, target.st_mode & 07777);
    return true;
}

}  // namespace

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
    if (step == nullptr && Sync(fileno(file)) != 0) step = "syncing", error = errno;
    if (Close_Stream(file) != 0 && step == nullptr) step = "closing", error = errno;
    if (step != nullptr) {
        Drop_Temporary(write->temp);
        Note_Failure(step, write->temp, error);
        return 0;
    }
    if (!Target_At_The_End(write)) {
        Drop_Temporary(write->temp);
        return 0;
    }
    if (rename(write->temp, write->target) != 0) {
        error = errno;
        Drop_Temporary(write->temp);
        char both[sizeof write->temp + sizeof write->target + 8];
        snprintf(both, sizeof both, "%s\" to \"%s", write->temp, write->target);
        Note_Failure("renaming", both, error);
        return 0;
    }
    End_Of_Write(write->temp);
    Sync_Folder_Of(write->target);
    return 1;
}

void STU_Atomic_Drop(STU_Atomic_Write *write)
{
    if (write == nullptr || write->file == nullptr) return;
    fclose(write->file);
    write->file = nullptr;
    Drop_Temporary(write->temp);
}

int STU_Write_File_Atomic(const char *path, const void *data, size_t size)
{
    return Write_Atomic(path, true, data, size);
}

int STU_Replace_File_Atomic(const char *path, const void *data, size_t size)
{
    return Write_Atomic(path, false, data, size);
}

int STU_Write_File_Atomic_Unsaid(const char *path, const void *data, size_t size)
{
    m_unsaid = true;
    const int written = Write_Atomic(path, true, data, size);
    m_unsaid = false;
    return written;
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
        errno = 0;
        size_t got = fread(block, 1, sizeof block, source);
        if (got < sizeof block && ferror(source)) {
            const int read_error = errno != 0 ? errno : EIO;
            fclose(file);
            Drop_Temporary(write.temp);
            Note_Failure("reading the source of", path, read_error);
            return STU_COPY_SHORT_WRITE;
        }
        errno = 0;
        if (got > 0 && fwrite(block, 1, got, file) != got) {
            error = errno != 0 ? errno : EIO;
            break;
        }
        if (got < sizeof block) break;
    }
    return STU_Atomic_Finish(&write, error) ? STU_COPY_OK : STU_COPY_SHORT_WRITE;
}

const char *STU_File_Last_Failure(void) { return m_last_failure.c_str(); }

void STU_File_Say_Failures_On_Stderr(int on) { m_say_on_stderr = on != 0; }

int STU_File_Says_Failures_On_Stderr(void) { return m_say_on_stderr; }

void STU_File_Say_On_Stderr(const char *path, const char *why)
{
    if (path == nullptr || !m_say_on_stderr || In_Said_Folder(path)) return;
    fprintf(stderr, "Tolva: could not write \"%s\": %s\n", path, why != nullptr ? why : "");
}

void STU_File_Start_Program(int say_failures_on_stderr)
{
    signal(SIGXFSZ, SIG_IGN);
    STU_File_Say_Failures_On_Stderr(say_failures_on_stderr);
}

void STU_File_Set_Sync(STU_File_Sync sync) { m_sync = sync; }

void STU_File_Set_Close(STU_File_Close close) { m_close = close; }

void STU_File_Folder_Said(const char *folder)
{
    if (folder == nullptr || folder[0] == '\0') return;
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (!In_Said_Folder(name + "/x")) m_said_folders.push_back(name);
}

void STU_File_Forget_Said_Folders(void) { m_said_folders.clear(); }

int STU_File_In_Said_Folder(const char *path) { return path != nullptr && In_Said_Folder(path) ? 1 : 0; }

bool STU_Line_Opens_Section(const char *line)
{
    if (line == nullptr) return false;
    while (*line == ' ' || *line == '\t') line++;
    return *line == '[';
}

int STU_Read_Stream_At_Most(FILE *stream, std::vector<unsigned char> &out, size_t limit)
{
    out.clear();
    if (stream == nullptr) {
        errno = EINVAL;
        return 0;
    }
    struct stat info;
    if (fstat(fileno(stream), &info) != 0) return 0;
    if (!S_ISREG(info.st_mode)) {
        errno = STU_NOT_REGULAR;
        return 0;
    }
    unsigned char block[4096];
    while (out.size() < limit) {
        size_t want = limit - out.size() < sizeof block ? limit - out.size() : sizeof block;
        errno = 0;
        size_t got = fread(block, 1, want, stream);
        const int error = errno;
        out.insert(out.end(), block, block + got);
        if (got < want) {
            if (!ferror(stream)) return 1;
            errno = error != 0 ? error : EIO;
            return 0;
        }
    }
    return 1;
}

int STU_Read_Stream(FILE *stream, std::vector<unsigned char> &out)
{
    return STU_Read_Stream_At_Most(stream, out, STU_READ_LIMIT);
}

int STU_Read_File(const char *path, std::vector<unsigned char> &out, std::string *why, size_t limit)
{
    out.clear();
    if (why != nullptr) why->clear();
    if (path == nullptr) {
        if (why != nullptr) *why = strerror(EINVAL);
        return 0;
    }
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr) {
        if (why != nullptr) *why = stu_read_error_text(path, errno);
        return 0;
    }
    const int ok = STU_Read_Stream_At_Most(file, out, limit);
    const int error = errno;
    fclose(file);
    if (!ok && why != nullptr) *why = stu_read_error_text(path, error);
    return ok;
}

int STU_Read_Line(FILE *file, char *line, size_t size, int *refused, STU_Line_Past_Refusal past)
{
    if (refused) *refused = 0;
    if (file == nullptr || line == nullptr || size < 2) return 0;
    // Byte by byte, not fgets: with a NUL byte in the line, the length fgets leaves gives no sign
    // of where the line ended, and its tail would read as a line of its own.
    size_t length = 0;
    int c = 0;
    bool nul = false;
    while (length < size - 1 && c != '\n' && (c = getc(file)) != EOF) {
        nul = nul || c == '\0';
        line[length++] = (char)c;
    }
    if (length == 0) return 0;
    line[length] = '\0';
    int why = 0;
    if (line[length - 1] != '\n' && length == size - 1) {
        // The buffer is full without a line end: the line either ends right here or goes on.
        int next = getc(file);
        if (next == '\r') {
            int after = getc(file);
            next = after == '\n' ? EOF : after;
        }
        if (next != EOF && next != '\n') {
            why = STU_LINE_TOO_LONG;
            while (past == STU_LINE_SKIP_REFUSED && next != EOF && next != '\n') next = getc(file);
        }
    }
    if (why == 0 && nul) why = STU_LINE_HOLDS_NUL;
    if (refused) *refused = why;
    return 1;
}

const char *STU_Line_Refusal_Text(int refused)
{
    static const std::string too_long =
        "is longer than the " + std::to_string(STU_LINE_MAX - 1) + " bytes a line may hold";
    return refused == STU_LINE_HOLDS_NUL ? "holds a NUL byte" : too_long.c_str();
}

namespace {

// Said once: the pieces after the first failure are not written, so nothing else fails.
int Stream_Noted(STU_Stream *stream, const char *step, const char *why)
{
    if (!stream->failure.empty()) return 0;
    const std::string &file = stream->written.empty() ? stream->name : stream->written;
    stream->failure = std::string(step) + " \"" + file + "\" failed: " + why;
    STU_LOG(SEV_ERROR, LC_STU_FIO, "%s", stream->failure.c_str());
    if (m_say_on_stderr && !stream->owner_says)
        fprintf(stderr, "Tolva: could not write \"%s\": %s\n", stream->name.c_str(), stream->failure.c_str());
    return 0;
}

// errno of the stdio call that failed; a stream may record an error without one.
const char *Stream_Reason(void) { return strerror(errno != 0 ? errno : EIO); }

bool Stream_Open(const STU_Stream *stream)
{
    return stream != nullptr && stream->file != nullptr && stream->failure.empty();
}

}  // namespace

void STU_Stream_Attach(STU_Stream *stream, FILE *file, const char *name, const char *written)
{
    if (stream == nullptr) return;
    stream->file = file;
    stream->name = name != nullptr ? name : "";
    stream->written = written != nullptr ? written : "";
    stream->failure.clear();
}

int STU_Stream_Vprintf(STU_Stream *stream, const char *format, va_list args)
{
    if (!Stream_Open(stream)) return 0;
    errno = 0;
    if (vfprintf(stream->file, format, args) < 0 || ferror(stream->file))
        return Stream_Noted(stream, "writing", Stream_Reason());
    return 1;
}

int STU_Stream_Printf(STU_Stream *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int whole = STU_Stream_Vprintf(stream, format, args);
    va_end(args);
    return whole;
}

int STU_Stream_Write(STU_Stream *stream, const void *data, size_t size)
{
    if (!Stream_Open(stream)) return 0;
    errno = 0;
    if ((size > 0 && fwrite(data, 1, size, stream->file) != size) || ferror(stream->file))
        return Stream_Noted(stream, "writing", Stream_Reason());
    return 1;
}

int STU_Stream_Check(STU_Stream *stream)
{
    if (!Stream_Open(stream)) return 0;
    return ferror(stream->file) ? Stream_Noted(stream, "writing", Stream_Reason()) : 1;
}

int STU_Stream_Fail(STU_Stream *stream, const char *step, const char *why)
{
    return stream != nullptr ? Stream_Noted(stream, step, why) : 0;
}

int STU_Stream_Flush(STU_Stream *stream)
{
    if (!Stream_Open(stream)) return 0;
    errno = 0;
    return fflush(stream->file) != 0 || ferror(stream->file) ? Stream_Noted(stream, "writing", Stream_Reason()) : 1;
}

int STU_Stream_Close(STU_Stream *stream)
{
    if (stream == nullptr || stream->file == nullptr) return 0;
    int whole = STU_Stream_Flush(stream);
    errno = 0;
    if (Close_Stream(stream->file) != 0 && whole) whole = Stream_Noted(stream, "closing", Stream_Reason());
    stream->file = nullptr;
    return whole;
}

int STU_Stream_Finish_Atomic(STU_Stream *stream, STU_Atomic_Write *write)
{
    if (stream == nullptr || write == nullptr || write->file == nullptr) return 0;
    // The last pieces leave with the flush: a failure there is the stream's own.
    STU_Stream_Flush(stream);
    stream->file = nullptr;
    if (!stream->failure.empty()) {
        Close_Stream(write->file);
        write->file = nullptr;
        Drop_Temporary(write->temp);
        return 0;
    }
    // The sync, the close and the rename fail as any whole-file write's, named by the stream's file.
    m_writing = stream->name;
    if (STU_Atomic_Finish(write, 0)) return 1;
    stream->failure = m_last_failure;
    return 0;
}
