// The player's files while a recording is played back: those a playback the user asked for writes
// over are kept first, and the main menu's demo plays in a copy of them.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"

const char *const STU_GRAF_USER_FILES[STU_GRAF_USER_FILE_COUNT] = {"CONFIG.KEL", "RAROZ.SET", "SAVE1.GAM", "SAVE2.GAM",
                                                                   "SAVE3.GAM",  "SAVE4.GAM", "SAVE5.GAM", "SAVE6.GAM",
                                                                   "SAVE7.GAM",  "SAVE8.GAM", "SAVE9.GAM"};

namespace {

// What keeps the files it writes over ("" while nothing does), the backup folder it made at its
// first keep, and the files kept: each once, so the backup holds the player's own copy.
std::string m_keeper;
char m_kept_folder[96] = "";
std::set<std::string> m_kept;
bool m_keep_said = false;
// The files that could not be kept, each said once however often it is tried again.
std::set<std::string> m_not_kept;

// The scratch copy the user-data folder moved to ("" for none), and the descriptor of the copy's
// folder that holds its lock.
std::string m_scratch;
int m_scratch_lock = -1;

// How many folders a copy's making tries when another start's clean-up takes the one it made.
constexpr int SCRATCH_FOLDER_TRIES = 3;

std::string Upper(const char *name)
{
    std::string upper = name;
    for (char &c : upper) c = (char)toupper((unsigned char)c);
    return upper;
}

// The user's copy of name into folder (a folder the caller made new): STU_COPY_OK when copied.
int Copy_User_File(const char *name, const char *folder)
{
    char path[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(path, sizeof path, folder, name)) return STU_COPY_CANNOT_CREATE;
    FILE *file = STU_GRAF_Open_User(name, "rb");
    if (file == nullptr) return STU_COPY_CANNOT_CREATE;
    const int copied = STU_Copy_Stream_Atomic(file, path);
    fclose(file);
    return copied;
}

// Whether the user's file name holds exactly data: writing it again loses nothing.
bool Holds(const char *name, const void *data, size_t size)
{
    FILE *file = STU_GRAF_Open_User(name, "rb");
    if (file == nullptr) return false;
    std::vector<unsigned char> bytes;
    const bool read = STU_Read_Stream_At_Most(file, bytes, size + 1) != 0;
    fclose(file);
    return read && bytes.size() == size && (size == 0 || memcmp(bytes.data(), data, size) == 0);
}

// Whether the folder fd holds is still the one named path (not removed, nor another put there).
bool Still_Named(int fd, const char *path)
{
    struct stat held;
    struct stat named;
    return fstat(fd, &held) == 0 && lstat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Makes a new folder "demo-XXXXXX" in cache and locks it: the descriptor holding the lock, the
// folder's name in made; -1 and why when it cannot. Between the folder's making and its lock a start
// in another process may take it for one left behind and remove it: the folder is used only when,
// locked, it is still the one made; otherwise another is made.
int Make_Locked_Scratch_Folder(const char *cache, char *made, int size, std::string &why)
{
    for (int tries = 0; tries < SCRATCH_FOLDER_TRIES; tries++) {
        if (!STU_GRAF_Join(made, size, cache, "demo-XXXXXX")) {
            why = "its name is too long for a path";
            return -1;
        }
        if (mkdtemp(made) == nullptr) {
            why = strerror(errno);
            return -1;
        }
        const int fd = open(made, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        // Removed by a start's clean-up.
        if (fd < 0 && error == ENOENT) continue;
        if (fd < 0) {
            why = std::string("\"") + made + "\" cannot be opened (" + strerror(error) + ")";
            rmdir(made);
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lock_error = errno;
            close(fd);
            // Held by a start's clean-up, which removes it.
            if (lock_error == EWOULDBLOCK) continue;
            why = std::string("\"") + made + "\" cannot be locked (" + strerror(lock_error) + ")";
            rmdir(made);
            return -1;
        }
        if (Still_Named(fd, made)) return fd;
        close(fd);
    }
    why = "each folder made for it was removed by another start";
    return -1;
}

// Says at WARN why the copy of the player's files at path, which a game left, is not removed.
void Say_Not_Removed(const char *path, const char *why, const char *reason)
{
    STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: \"%s\", a copy of the player's files a game left, is not removed%s (%s)",
            path, why, reason);
}

// Removes the folder name of cache (its descriptor listing) when it is a copy no running game holds:
// true when removed.
bool Remove_Abandoned_Scratch_Folder(int listing, const char *cache, const char *name)
{
    struct stat entry;
    if (fstatat(listing, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(entry.st_mode)) return false;
    char path[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(path, sizeof path, cache, name)) {
        STU_LOG(SEV_WARN, LC_STU_GRAF,
                "STU_GRAF: %s in \"%s\", a copy of the player's files a game left, is not removed: its path would "
                "be too long",
                name, cache);
        return false;
    }
    const int fd = openat(listing, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Gone meanwhile: another start removed it.
        if (errno != ENOENT) Say_Not_Removed(path, ": it cannot be opened", strerror(errno));
        return false;
    }
    bool removed = false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Held: a running game plays its demo in it.
        if (errno != EWOULDBLOCK) Say_Not_Removed(path, ": it cannot be locked", strerror(errno));
    } else if (Still_Named(fd, path)) {
        // A link in it is removed, never followed.
        std::error_code error;
        std::filesystem::remove_all(path, error);
        removed = !error;
        if (removed)
            STU_LOG(SEV_INFO, LC_STU_GRAF, "STU_GRAF: removed \"%s\", a copy of the player's files a game left", path);
        else
            Say_Not_Removed(path, " whole", error.message().c_str());
    }
    close(fd);
    return removed;
}

// Removes the backup folder path the keeping made for a copy that failed, when it is still empty:
// the keeping then has no folder, and the next keep makes one. True when removed; what fails is
// said at WARN.
bool Remove_Empty_Backup_Folder(const char *path)
{
    if (rmdir(path) == 0) {
        STU_LOG(SEV_INFO, LC_STU_GRAF, "STU_GRAF: \"%s\", made for a copy that failed, is empty and removed again",
                path);
        m_kept_folder[0] = '\0';
        return true;
    }
    STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: \"%s\", made for a copy that failed, is not removed (%s)", path,
            strerror(errno));
    return false;
}

}  // namespace

void STU_GRAF_Backup_Folder_Name(char *out, int size)
{
    if (out == nullptr || size <= 0) return;
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr || strftime(out, (size_t)size, "backup-%Y%m%d-%H%M%S", &local) == 0)
        snprintf(out, (size_t)size, "backup");
}

void STU_GRAF_Start_Keeping_Replaced_User_Files(const char *who)
{
    STU_GRAF_End_Keeping_Replaced_User_Files();
    m_keeper = who != nullptr && who[0] != '\0' ? who : "a playback";
}

void STU_GRAF_End_Keeping_Replaced_User_Files(void)
{
    m_keeper.clear();
    m_kept.clear();
    m_not_kept.clear();
    m_kept_folder[0] = '\0';
    m_keep_said = false;
}

int STU_GRAF_Is_Keeping_Replaced_User_Files(void) { return m_keeper.empty() ? 0 : 1; }

const char *STU_GRAF_Kept_Files_Folder(void) { return m_kept_folder; }

int STU_GRAF_Keep_User_File(const char *name, const void *data, size_t size)
{
    if (m_keeper.empty() || name == nullptr) return 1;
    const std::string key = Upper(name);
    if (m_kept.count(key) != 0) return 1;
    const int state = STU_GRAF_User_File_State(name, nullptr, 0);
    // Nothing there to lose; one that cannot be read is never written over by its writers.
    if (state == 0) {
        m_kept.insert(key);
        return 1;
    }
    if (state == -1 || Holds(name, data, size)) return 1;
    const std::string user_folder = STU_GRAF_User_Data_Dir_Name();
    std::string why;
    bool made_now = false;
    if (m_kept_folder[0] == '\0') {
        char wanted[64];
        STU_GRAF_Backup_Folder_Name(wanted, sizeof wanted);
        made_now = STU_GRAF_Make_Backup_Folder(wanted, m_kept_folder, sizeof m_kept_folder) != 0;
        if (!made_now) {
            m_kept_folder[0] = '\0';
            why = "no backup folder could be made in it (the log says why)";
        }
    }
    if (why.empty()) {
        char folder[GRAF_PATH_MAX];
        const bool joined = STU_GRAF_Join(folder, sizeof folder, user_folder.c_str(), m_kept_folder);
        const int copied = joined ? Copy_User_File(name, folder) : STU_COPY_CANNOT_CREATE;
        if (copied != STU_COPY_OK) {
            const char *failure = STU_File_Last_Failure();
            why = std::string("it could not be copied into \"") + m_kept_folder + "/\"" +
                  (failure[0] != '\0' ? std::string(" (") + failure + ")" : std::string());
            // The folder made for this copy holds nothing: it goes again, and the next keep makes
            // its own. rmdir removes only an empty folder, and never where a link of its name leads.
            if (made_now && joined && Remove_Empty_Backup_Folder(folder)) why += ", which is removed again, empty";
        }
    }
    if (!why.empty()) {
        if (!m_not_kept.insert(key).second) return 0;
        STU_LOG(SEV_ERROR, LC_STU_GRAF,
                "STU_GRAF: %s would write over %s in \"%s\", which is not kept: %s; it is left "
                "as it is",
                m_keeper.c_str(), name, user_folder.c_str(), why.c_str());
        fprintf(stderr,
                "Tolva: %s would write over %s in your Tolva data folder '%s'; it could not be kept first (%s), "
                "so it is left as it is\n",
                m_keeper.c_str(), name, user_folder.c_str(), why.c_str());
        return 0;
    }
    m_kept.insert(key);
    // Which file the playback replaced, and where the player's copy is, is never left out of a
    // full log.
    STU_LOG_KEPT(SEV_INFO, LC_STU_GRAF, "STU_GRAF: %s writes over %s; the player's copy is kept in \"%s%s/\"",
                 m_keeper.c_str(), name, user_folder.c_str(), m_kept_folder);
    if (!m_keep_said) {
        m_keep_said = true;
        fprintf(stderr,
                "Tolva: %s writes over your saved games and settings as its recording did; each file it replaces is "
                "kept first in '%s/' in your Tolva data folder '%s'\n",
                m_keeper.c_str(), m_kept_folder, user_folder.c_str());
    }
    return 1;
}

int STU_GRAF_Enter_Scratch_User_Folder(void)
{
    if (!m_scratch.empty()) return 1;
    char cache[GRAF_PATH_MAX];
    char folder[GRAF_PATH_MAX];
    if (STU_GRAF_User_Cache_Dir(cache, sizeof cache) != 1 ||
        !STU_GRAF_Join(folder, sizeof folder, cache, "demo-XXXXXX")) {
        STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: no copy of the player's files made: the user cache folder is %s",
                STU_GRAF_User_Cache_Dir(cache, sizeof cache) == 0 ? "not known" : "too long for a path");
        return 0;
    }
    if (!STU_GRAF_Make_Path(cache)) {
        STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: no copy of the player's files made in \"%s\" (%s)", cache,
                STU_GRAF_Make_Path_Failure());
        return 0;
    }
    std::string why;
    const int lock = Make_Locked_Scratch_Folder(cache, folder, sizeof folder, why);
    if (lock < 0) {
        STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: no copy of the player's files made in \"%s\" (%s)", cache,
                why.c_str());
        return 0;
    }
    for (const char *name : STU_GRAF_USER_FILES) {
        if (STU_GRAF_User_File_State(name, nullptr, 0) != 1) continue;
        if (Copy_User_File(name, folder) != STU_COPY_OK) {
            STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: no copy of the player's files made: %s could not be copied (%s)",
                    name, STU_File_Last_Failure());
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            close(lock);
            return 0;
        }
    }
    m_scratch = folder;
    m_scratch_lock = lock;
    STU_GRAF_Set_Scratch_User_Data_Dir(folder);
    STU_LOG(SEV_INFO, LC_STU_GRAF, "user-data dir moved to the demo's copy \"%s\"", STU_GRAF_User_Data_Dir_Name());
    return 1;
}

void STU_GRAF_Leave_Scratch_User_Folder(void)
{
    if (m_scratch.empty()) return;
    STU_GRAF_Set_Scratch_User_Data_Dir(nullptr);
    STU_LOG(SEV_INFO, LC_STU_GRAF, "user-data dir moved back from the demo's copy to \"%s\"",
            STU_GRAF_User_Data_Dir_Name());
    // The folder was made new for the copy and nothing else writes into it; a link in it is removed,
    // never followed. Its lock is held until it is gone.
    std::error_code error;
    std::filesystem::remove_all(m_scratch, error);
    if (error)
        STU_LOG(SEV_WARN, LC_STU_GRAF, "STU_GRAF: \"%s\" not removed whole (%s)", m_scratch.c_str(),
                error.message().c_str());
    close(m_scratch_lock);
    m_scratch_lock = -1;
    m_scratch.clear();
}

int STU_GRAF_In_Scratch_User_Folder(void) { return m_scratch.empty() ? 0 : 1; }

int STU_GRAF_Remove_Abandoned_Scratch_Folders(void)
{
    char cache[GRAF_PATH_MAX];
    if (STU_GRAF_User_Cache_Dir(cache, sizeof cache) != 1) return 0;
    DIR *listing = opendir(cache);
    if (listing == nullptr) {
        // No cache folder yet: no copy either.
        const int error = errno;
        if (error != ENOENT)
            STU_LOG(SEV_WARN, LC_STU_GRAF,
                    "STU_GRAF: the copies of the player's files games left in \"%s\" cannot be looked for (%s)", cache,
                    strerror(error));
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent *entry = readdir(listing))
        if (strncmp(entry->d_name, "demo-", 5) == 0) names.push_back(entry->d_name);
    int removed = 0;
    for (const std::string &name : names)
        if (Remove_Abandoned_Scratch_Folder(dirfd(listing), cache, name.c_str())) removed++;
    closedir(listing);
    return removed;
}
