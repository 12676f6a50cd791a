#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "STU_Compat.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "STU_SHA256.h"
#include "STU_Wrappers.h"

namespace {

// Files left out of the check, matched in any case; the nullptr ends the list and must stay last.
const char *const m_excluded[] = {"ITEMDATA.LBX", nullptr};

bool Is_Excluded(const char *name)
{
    for (int i = 0; m_excluded[i] != nullptr; i++)
        if (stu_stricmp(name, m_excluded[i]) == 0) return true;
    return false;
}

// Case-insensitive substring test over ASCII letters.
bool Contains_No_Case(const char *text, const char *word)
{
    if (text == nullptr || text[0] == '\0') return false;
    size_t length = strlen(word);
    for (const char *p = text; *p; p++)
        if (stu_strnicmp(p, word, length) == 0) return true;
    return false;
}

}  // namespace

// Returns 1 only when the folder holds a regular file of the marker's name whose first line is
// exactly the marker line. A null or empty folder, a path too long or a failed read gives 0.
int STU_GRAF_Folder_Is_Standin(const char *folder)
{
    char path[GRAF_PATH_MAX];
    if (folder == nullptr || folder[0] == '\0' || !STU_GRAF_Join(path, sizeof path, folder, STANDIN_MARKER_NAME))
        return 0;
    // Looked at before it is opened: a device or a pipe of that name is never opened, a link never
    // followed.
    struct stat named;
    if (lstat(path, &named) != 0 || !S_ISREG(named.st_mode)) return 0;
    // O_NOFOLLOW and O_NONBLOCK cover a name that changes after the lstat: a link put there makes
    // the open fail, and a pipe does not make it wait for a writer.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat opened;
    char head[128];
    ssize_t got = 0;
    // Device and inode must equal those lstat saw, so a file swapped in between is not read and
    // got stays 0.
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev)
        got = read(fd, head, sizeof head - 1);
    close(fd);
    if (got <= 0) return 0;
    head[got] = '\0';
    const size_t length = strlen(STANDIN_MARKER_LINE);
    // The marker must fill its line: "\n", "\r\n" or the end of what was read may follow it, but a
    // longer line starting with the same text is refused.
    return strncmp(head, STANDIN_MARKER_LINE, length) == 0 &&
           (head[length] == '\n' || head[length] == '\0' || (head[length] == '\r' && head[length + 1] == '\n'));
}

int STU_GRAF_Check_Compat_Against(const Manifest_Row *manifest, Compat_Result *result)
{
    if (result == nullptr) return 0;
    memset(result, 0, sizeof *result);
    // manifest_present stays 0 here, which tells this 0 from that of a check that found no
    // problems.
    if (manifest == nullptr || manifest[0].name == nullptr) {
        STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: empty compat manifest; skipping data check");
        return 0;
    }
    result->manifest_present = 1;

    // Kept between calls, so a slot holds old data until it is taken again, cleared and filled.
    static Compat_File files[COMPAT_MAX_FILES];
    // The folder each file was read from.
    static std::string folders[COMPAT_MAX_FILES];
    int file_count = 0;
    for (const Manifest_Row *row = manifest; row->name != nullptr; row++) {
        if (row->sha256 == nullptr || row->name[0] == '\0' || Is_Excluded(row->name)) continue;
        Compat_File *file = nullptr;
        for (int i = 0; i < file_count; i++)
            if (stu_stricmp(files[i].name, row->name) == 0) file = &files[i];
        if (file == nullptr) {
            if (file_count == COMPAT_MAX_FILES) {
                STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: compat manifest exceeds %d files; truncating check",
                        COMPAT_MAX_FILES);
                break;
            }
            file = &files[file_count++];
            memset(file, 0, sizeof *file);
            snprintf(file->name, sizeof file->name, "%s", row->name);
            FILE *stream = STU_GRAF_Open_Asset(row->name, "rb");
            folders[file_count - 1].clear();
            if (stream != nullptr) {
                folders[file_count - 1] = STU_GRAF_Asset_Folder();
                file->hashed = STU_SHA256_Stream(stream, file->digest);
                fclose(stream);
            }
        }
        // Several rows may name one file, one per known version; any of them may match. A file
        // that could not be opened has hashed 0 and matches none.
        if (file->hashed && stu_stricmp(file->digest, row->sha256) == 0) {
            file->matched_row = 1;
            if (Contains_No_Case(row->version, "v1.31")) file->matched_v131 = 1;
        }
    }

    // The last folder looked at for the stand-in's marker, and what was found there.
    std::string looked_at;
    bool looked = false, marked = false;
    for (int i = 0; i < file_count; i++) {
        const Compat_File *file = &files[i];
        // A file not found or not hashed counts neither as checked nor as a problem.
        if (!file->hashed) continue;
        result->checked++;
        // Only a v1.31 match is ok; a digest known solely from another version is still a problem.
        if (file->matched_v131) {
            result->ok++;
            continue;
        }
        result->problems++;
        const std::string &folder = folders[i];
        // Neighbouring files mostly share a folder, so the marker is read again only when the
        // folder changes.
        if (!looked || folder != looked_at) {
            marked = STU_GRAF_Folder_Is_Standin(folder.c_str()) != 0;
            looked_at = folder;
            looked = true;
        }
        if (marked && result->standin++ == 0)
            snprintf(result->standin_folder, sizeof result->standin_folder, "%s", folder.c_str());
        const char *suffix = file->matched_row ? " (wrong/unsupported version)" : " (unrecognized)";
        STU_LOG(SEV_WARN, LC_GENERAL, "STU_GRAF: data compat: %s%s", file->name, suffix);
        size_t used = strlen(result->flagged);
        // The 2 is for "; ". With 485 characters used, a 12-character name and " (unrecognized)"
        // (15) make 514, so that entry is left out whole, though still counted and logged.
        if (used + strlen(file->name) + strlen(suffix) + 2 <= 511) {
            if (used > 0) strcat(result->flagged, "; ");
            strcat(result->flagged, file->name);
            strcat(result->flagged, suffix);
        }
    }
    STU_LOG(SEV_INFO, LC_GENERAL, "STU_GRAF: compat pass -- %d checked, %d ok, %d problem(s), %d in the stand-in",
            result->checked, result->ok, result->problems, result->standin);
    return result->problems;
}

int STU_GRAF_Check_Data_Compat(Compat_Result *result) { return STU_GRAF_Check_Compat_Against(g_lbx_manifest, result); }
