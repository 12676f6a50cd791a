#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Allocate.h"
#include "LBX_Load.h"
#include "LBX_Writer.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "Standin.h"

int16_t Standin_Archive::Add(const Bytes &entry)
{
    if (entries.size() >= (size_t)LBX_MAX_ENTRIES) Standin_Fail(name + ".LBX: more than 125 entries");
    entries.push_back(entry);
    return (int16_t)(entries.size() - 1);
}

int16_t Standin_Archive::Add_Record_Table(int16_t count, int16_t size, const Bytes &records)
{
    if (records.size() != (size_t)count * (size_t)size) Standin_Fail(name + ".LBX: record table of the wrong length");
    int16_t index = Add(LBX_Writer_Record_Table((uint16_t)count, (uint16_t)size, records));
    record_checks.push_back({index, count, size});
    return index;
}

// The archive being read back before it is moved into the installation, and its folder: a run
// that fails leaves neither behind.
static std::string g_staging_folder;
static std::string g_staging_file;

[[noreturn]] static void Exit_Failed()
{
    if (!g_staging_file.empty()) unlink(g_staging_file.c_str());
    if (!g_staging_folder.empty()) rmdir(g_staging_folder.c_str());
    exit(1);
}

void Standin_Fail(const std::string &what)
{
    fprintf(stderr, "tolva_standin: %s\n", what.c_str());
    Exit_Failed();
}

static std::string Joined(const std::string &folder, const std::string &name)
{
    char path[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(path, sizeof path, folder.c_str(), name.c_str()))
        Standin_Fail("the path of " + name + " in " + folder + " would be too long");
    return path;
}

void Standin_Write_File(const std::string &folder, const std::string &name, const Bytes &bytes)
{
    std::string path = Joined(folder, name);
    // The writer has said the failure on standard error, with the file and the reason.
    if (!STU_Write_File_Atomic(path.c_str(), bytes.data(), bytes.size())) Exit_Failed();
}

void Standin_Make_Folder(const std::string &folder)
{
    // Level by level, so that the level that cannot be made is the one named, with its own reason.
    // A level that stands already is passed: one that is no folder fails the level below it.
    size_t end = 0;
    do {
        end = folder.find('/', end + 1);
        const std::string level = folder.substr(0, end);
        if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
            const int error = errno;
            Standin_Fail("cannot create the folder \"" + level + "\": " + strerror(error));
        }
    } while (end != std::string::npos);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        Standin_Fail("cannot create the folder \"" + folder + "\": something that is no folder stands there");
}

namespace {

// An entry is loaded whole only up to 0xFFFF paragraphs; a larger one is a record table whose
// readers take one record at a time, and is read back the same way.
constexpr size_t WHOLE_LOAD_PARAGRAPHS_MAX = 0xFFFF;

void Read_Back_Records(const std::string &name, int16_t entry, const Bytes &expected, const std::string &file_name)
{
    const std::string what = file_name + Standin_Numbered(": entry ", entry);
    if (expected.size() < 4) Standin_Fail(what + " is too large to load and holds no record table");
    const size_t count = (size_t)expected[0] | ((size_t)expected[1] << 8);
    const size_t size = (size_t)expected[2] | ((size_t)expected[3] << 8);
    if (size == 0 || 4 + count * size != expected.size())
        Standin_Fail(what + " is too large to load and is not a record table");
    Bytes record(size);
    for (size_t r = 0; r < count; ++r) {
        LBX_Load_Data_Static(name.c_str(), entry, record.data(), (int16_t)r, 1, (int16_t)size);
        if (memcmp(record.data(), expected.data() + 4 + r * size, size) != 0)
            Standin_Fail(what + Standin_Numbered(": record ", (long long)r) + " does not read back as written");
    }
}

}  // namespace

void Standin_Write_Archive(const std::string &folder, const Standin_Archive &archive)
{
    std::string staging = Joined(folder, ".staging");
    Standin_Make_Folder(staging);
    std::string file_name = archive.name + ".LBX";
    g_staging_folder = staging;
    g_staging_file = Joined(staging, file_name);
    Standin_Write_File(staging, file_name, LBX_Writer_Archive(archive.entries));

    // Read every entry back through the program's own reader, with guard bands on.
    Pool_Init_Guard_Mode(1);
    LBX_Close();
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(staging.c_str());
    for (size_t i = 0; i < archive.entries.size(); ++i) {
        const Bytes &expected = archive.entries[i];
        if (expected.size() / 16 + 1 > WHOLE_LOAD_PARAGRAPHS_MAX) {
            Read_Back_Records(archive.name, (int16_t)i, expected, file_name);
            continue;
        }
        uint8_t *data = LBX_Load(archive.name.c_str(), (int16_t)i);
        if (lbxload_entry_length != expected.size() ||
            (expected.size() > 0 && memcmp(data, expected.data(), expected.size()) != 0))
            Standin_Fail(file_name + Standin_Numbered(": entry ", i) + " does not read back as written");
    }
    for (const Standin_Archive::Record_Check &check : archive.record_checks) {
        Bytes buffer((size_t)check.count * (size_t)check.size);
        LBX_Load_Data_Static(archive.name.c_str(), check.entry, buffer.data(), 0, check.count, check.size);
        if (memcmp(buffer.data(), archive.entries[(size_t)check.entry].data() + 4, buffer.size()) != 0)
            Standin_Fail(file_name + Standin_Numbered(": records of entry ", check.entry) + " do not read back");
    }
    if (Pool_Check_Guards(nullptr, 0) != 0) Standin_Fail(file_name + ": the reader wrote outside its areas");
    LBX_Close();
    STU_GRAF_Reset();

    std::string from = Joined(staging, file_name);
    std::string to = Joined(folder, file_name);
    // The rename would put the archive in the place of whatever stands there: a pipe, a device, a
    // socket or a folder under the archive's name is left as it is and named.
    struct stat there;
    if (lstat(to.c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode))
        Standin_Fail("cannot write \"" + to + "\": \"" + to + "\" " + STU_Not_Regular_Text(there.st_mode));
    if (rename(from.c_str(), to.c_str()) != 0)
        Standin_Fail("cannot move \"" + from + "\" to \"" + to + "\": " + strerror(errno));
    g_staging_file.clear();
    g_staging_folder.clear();
    rmdir(staging.c_str());
}

void Put_Name(Bytes &record, size_t offset, size_t width, const std::string &name)
{
    size_t n = name.size() < width - 1 ? name.size() : width - 1;
    memcpy(record.data() + offset, name.data(), n);
    memset(record.data() + offset + n, 0, width - n);
}
