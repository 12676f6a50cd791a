#include "LBX_Load.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "Core_Services.h"
#include "EXIT.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"

char lbxload_file_name[LBX_NAME_MAX] = "";
FILE *lbxload_fptr = nullptr;
uint8_t *lbxload_lbx_header = nullptr;
int16_t lbxload_num_entries = 0;
uint32_t lbxload_entry_length = 0;
int16_t lbxload_entry_unchanged = 0;
int16_t RAM_MinKbytes = 0;

namespace {

// Archives read whole stay in memory, so that going back to one is a copy rather than a search of
// the folders, an open and a read. What is kept is bounded: the archive used least recently goes
// first, and an archive larger than the bound is read from its file as it is needed.
constexpr uint64_t LBX_KEPT_BYTES_MAX = 64ull << 20;

struct Kept_Archive {
    char name[LBX_NAME_MAX];
    std::vector<uint8_t> bytes;  // the whole file, its header checked as LBX_Open checks it
    uint64_t last_use;
    // Opened for LBX_Get_Entry_Data and kept open with the bytes, so that a reader streaming an
    // entry while other archives are used in between does not open it again each time.
    FILE *file = nullptr;
};

struct Kept_Archives {
    std::vector<std::unique_ptr<Kept_Archive>> archives;
    uint64_t bytes = 0;
    uint64_t uses = 0;
    int search_generation = 0;  // the search folders the archives were found in
    // The open archive's bytes, or nullptr while it is read from lbxload_fptr (which then belongs
    // to the reader rather than to a kept archive).
    Kept_Archive *current = nullptr;
    uint32_t position = 0;      // where the next read of current starts
    bool file_checked = false;  // current's file was found unchanged since current was opened
};
Kept_Archives m_kept;
uint32_t m_kept_generation = 1;  // kept apart from m_kept, which LBX_Forget_Kept clears
// Why the system refused the read or seek of the archive's file that ends the program (0: the file
// was read, and what it held is wrong): a file whose read fails is no damaged archive.
int m_read_error = 0;

// errno of a read of file that failed (not one that found the file's end), else 0. errno is
// cleared before the read.
int Read_Error(FILE *file)
{
    if (file == nullptr || !ferror(file)) return 0;
    return errno != 0 ? errno : EIO;
}

// The archive is damaged (error 0) or its file could not be read or sought in (error an errno).
[[noreturn]] void Archive_Fault(const char *name, int16_t entry, int error)
{
    m_read_error = error;
    Error_Handler(name, 2, entry, 0);
}

enum LBX_Load_Mode { LBX_MODE_NEW = 0, LBX_MODE_RELOAD = 1, LBX_MODE_APPEND = 2 };

struct LBX_Name_Copy {
    char text[LBX_NAME_MAX];
    explicit LBX_Name_Copy(const char *name)
    {
        text[0] = '\0';
        if (name != nullptr) {
            strncpy(text, name, sizeof text - 1);
            text[sizeof text - 1] = '\0';
        }
    }
};

uint32_t LBX_Offset(int index) { return LE_U32(lbxload_lbx_header + LBX_HEADER_OFFSETS + index * 4); }

void LBX_Header_Area(void)
{
    if (lbxload_lbx_header != nullptr) return;
    POOL_NOTE_SITE();
    Pool_Note_Carve_Label("LBX header", -1);
    lbxload_lbx_header = Allocate_Space_No_Header(32);
}

// An archive header is adopted only when every offset it holds lies inside the file and the
// entries follow each other; a damaged header would otherwise direct reads anywhere.
bool LBX_Header_Sound(const uint8_t *header, long file_size)
{
    int16_t count = LE_I16(header);
    if (count < 0 || count > LBX_MAX_ENTRIES) return false;
    uint32_t previous = 0;
    for (int i = 0; i <= count; ++i) {
        uint32_t offset = LE_U32(header + LBX_HEADER_OFFSETS + i * 4);
        if (offset < previous || offset > (uint32_t)file_size) return false;
        previous = offset;
    }
    return true;
}

bool LBX_Is_Open(void) { return lbxload_fptr != nullptr || m_kept.current != nullptr; }

void LBX_Close_Current(void)
{
    if (lbxload_fptr != nullptr && m_kept.current == nullptr) fclose(lbxload_fptr);
    lbxload_fptr = nullptr;
    lbxload_file_name[0] = '\0';
    lbxload_num_entries = 0;
    m_kept.current = nullptr;
    m_kept.position = 0;
    m_kept.file_checked = false;
}

void LBX_Erase_Kept(std::vector<std::unique_ptr<Kept_Archive>>::iterator it)
{
    ++m_kept_generation;
    if ((*it)->file != nullptr) fclose((*it)->file);
    m_kept.bytes -= (*it)->bytes.size();
    m_kept.archives.erase(it);
}

void LBX_Drop_Kept(const Kept_Archive *archive)
{
    if (m_kept.current == archive) LBX_Close_Current();
    for (auto it = m_kept.archives.begin(); it != m_kept.archives.end(); ++it) {
        if (it->get() != archive) continue;
        LBX_Erase_Kept(it);
        return;
    }
}

// Archives found in other search folders than those searched now are not the ones asked for.
void LBX_Check_Search_Folders(void)
{
    int generation = STU_GRAF_Search_Generation();
    if (generation == m_kept.search_generation) return;
    LBX_Forget_Kept();
    m_kept.search_generation = generation;
}

Kept_Archive *LBX_Find_Kept(const char *name)
{
    for (auto &archive : m_kept.archives)
        if (strcmp(archive->name, name) == 0) return archive.get();
    return nullptr;
}

// Reads the whole checked file into memory, making room by dropping the archives used least
// recently. nullptr when it is larger than the bound or cannot be read whole: it is then read
// entry by entry from its file, which reports any fault where the entry is read.
Kept_Archive *LBX_Keep(const char *name, FILE *file, long file_size)
{
    if (file_size < LBX_HEADER_SIZE || (uint64_t)file_size > LBX_KEPT_BYTES_MAX) return nullptr;
    auto archive = std::make_unique<Kept_Archive>();
    archive->bytes.resize((size_t)file_size);
    if (fseek(file, 0, SEEK_SET) != 0 ||
        fread(archive->bytes.data(), 1, archive->bytes.size(), file) != archive->bytes.size())
        return nullptr;
    while (!m_kept.archives.empty() && m_kept.bytes + (uint64_t)file_size > LBX_KEPT_BYTES_MAX) {
        auto oldest = m_kept.archives.begin();
        for (auto it = m_kept.archives.begin(); it != m_kept.archives.end(); ++it)
            if ((*it)->last_use < (*oldest)->last_use) oldest = it;
        LBX_Erase_Kept(oldest);
    }
    snprintf(archive->name, sizeof archive->name, "%s", name);
    archive->last_use = ++m_kept.uses;
    m_kept.bytes += archive->bytes.size();
    m_kept.archives.push_back(std::move(archive));
    ++m_kept_generation;
    return m_kept.archives.back().get();
}

void LBX_Adopt_Header(const char *name, const uint8_t *header)
{
    memcpy(lbxload_lbx_header, header, LBX_HEADER_SIZE);
    strncpy(lbxload_file_name, name, sizeof lbxload_file_name - 1);
    lbxload_file_name[sizeof lbxload_file_name - 1] = '\0';
    lbxload_num_entries = LE_I16(header);
}

// Opens (or reuses) the archive and checks the entry number. name is already reduced, as are the
// names kept: reduced names name one archive, whatever the case it was asked in, exactly when they
// are equal.
void LBX_Open(const char *name, int16_t entry)
{
    lbxload_entry_unchanged = 0;
    LBX_Header_Area();
    LBX_Check_Search_Folders();
    if (!LBX_Is_Open() || strcmp(name, lbxload_file_name) != 0) {
        LBX_Close_Current();
        Kept_Archive *kept = LBX_Find_Kept(name);
        if (kept != nullptr) {
            kept->last_use = ++m_kept.uses;
            LBX_Adopt_Header(name, kept->bytes.data());
            m_kept.current = kept;
        } else {
            char file_name[LBX_NAME_MAX + 8];
            snprintf(file_name, sizeof file_name, "%s.LBX", name);
            FILE *file = STU_GRAF_Open_Asset(file_name, "rb");
            if (file == nullptr) Error_Handler(name, 1, entry, 0);
            uint8_t header[LBX_HEADER_SIZE];
            long file_size = -1;
            bool complete = false;
            int error = 0;
            errno = 0;
            if (fseek(file, 0, SEEK_END) != 0 || (file_size = ftell(file)) < 0 || fseek(file, 0, SEEK_SET) != 0) {
                error = errno != 0 ? errno : EIO;
            } else {
                complete = fread(header, 1, sizeof header, file) == sizeof header;
                error = Read_Error(file);
            }
            if (!complete || error != 0) {
                fclose(file);
                Archive_Fault(name, entry, error);
            }
            if (LE_U16(header + 2) != LBX_SIGNATURE) {
                fclose(file);
                Error_Handler(name, 7, entry, 0);
            }
            if (!LBX_Header_Sound(header, file_size)) {
                fclose(file);
                STU_LOG(SEV_ERROR, LC_LOADER, "%s.LBX: header entry count or offsets do not fit the file (%ld bytes)",
                        name, file_size);
                Error_Handler(name, 2, entry, 0);
            }
            LBX_Adopt_Header(name, header);
            // A kept archive needs no file until LBX_Get_Entry_Data asks for one.
            m_kept.current = LBX_Keep(name, file, file_size);
            if (m_kept.current != nullptr) {
                fclose(file);
            } else {
                lbxload_fptr = file;
            }
        }
    }
    if (entry < 0 || entry >= lbxload_num_entries) Error_Handler(name, 8, entry, 0);
}

void LBX_Read(const char *name, int16_t entry, uint8_t *destination, uint32_t length)
{
    if (m_kept.current != nullptr) {
        if (length > m_kept.current->bytes.size() - m_kept.position) Error_Handler(name, 2, entry, 0);
        if (length != 0) memcpy(destination, m_kept.current->bytes.data() + m_kept.position, length);
        m_kept.position += length;
        return;
    }
    uint32_t done = 0;
    while (done < length) {
        uint32_t piece = (length - done) < LBX_READ_PIECE ? (length - done) : LBX_READ_PIECE;
        errno = 0;
        if (fread(destination + done, 1, piece, lbxload_fptr) != piece)
            Archive_Fault(name, entry, Read_Error(lbxload_fptr));
        done += piece;
    }
}

// LBX_Read into an area that may already hold the entry: false when it held exactly these bytes,
// which are then left as they are. An archive read from its file always counts as a change.
bool LBX_Read_Over(const char *name, int16_t entry, uint8_t *destination, uint32_t length)
{
    if (m_kept.current != nullptr && length <= m_kept.current->bytes.size() - m_kept.position &&
        (length == 0 || memcmp(destination, m_kept.current->bytes.data() + m_kept.position, length) == 0)) {
        m_kept.position += length;
        return false;
    }
    LBX_Read(name, entry, destination, length);
    return true;
}

void LBX_Seek(const char *name, int16_t entry, uint32_t offset)
{
    if (m_kept.current != nullptr) {
        if (offset > m_kept.current->bytes.size()) Error_Handler(name, 2, entry, 0);
        m_kept.position = offset;
        return;
    }
    errno = 0;
    if (fseek(lbxload_fptr, (long)offset, SEEK_SET) != 0) Archive_Fault(name, entry, errno != 0 ? errno : EIO);
}

// The open archive's file, for readers that stream an entry themselves. The file of a kept archive
// is checked once each time the archive is opened: one that no longer has the kept size or starts
// with the kept header was rewritten, and the archive is read anew from it.
void LBX_Open_File(const char *name, int16_t entry)
{
    for (int attempt = 0;; ++attempt) {
        Kept_Archive *kept = m_kept.current;
        if (kept == nullptr || m_kept.file_checked) return;
        FILE *file = kept->file;
        kept->file = nullptr;
        if (file == nullptr) {
            char file_name[LBX_NAME_MAX + 8];
            snprintf(file_name, sizeof file_name, "%s.LBX", name);
            file = STU_GRAF_Open_Asset(file_name, "rb");
            if (file == nullptr) Error_Handler(name, 1, entry, 0);
        }
        uint8_t header[LBX_HEADER_SIZE];
        bool same = fseek(file, 0, SEEK_END) == 0 && ftell(file) == (long)kept->bytes.size() &&
                    fseek(file, 0, SEEK_SET) == 0 && fread(header, 1, sizeof header, file) == sizeof header &&
                    memcmp(header, kept->bytes.data(), sizeof header) == 0;
        if (same) {
            kept->file = file;
            lbxload_fptr = file;
            m_kept.file_checked = true;
            return;
        }
        fclose(file);
        LBX_Drop_Kept(kept);
        // A file that changes again while it is read is taken for a damaged one.
        if (attempt > 0) Error_Handler(name, 2, entry, 0);
        LBX_Open(name, entry);
    }
}

uint8_t *LBX_New_Area(const char *name, int16_t entry, uint32_t length)
{
    uint32_t nparas = length / 16 + 1;
    if (nparas > 0xFFFF || !Pool_Can_Carve((nparas + 1) * 16)) Error_Handler(name, 3, entry, (int32_t)nparas);
    Pool_Note_Carve_Site("Orv/src/core/LBX_Load", __LINE__);
    Pool_Note_Carve_Label(name, entry);
    return Allocate_Space_No_Header((uint16_t)nparas);
}

uint8_t *LBX_Load_Entry(char *name, int16_t entry, SAMB_ptr block, int mode)
{
    File_Name_Base(name);
    LBX_Open(name, entry);
    uint32_t start = LBX_Offset(entry);
    uint32_t length = LBX_Offset(entry + 1) - start;
    lbxload_entry_length = length;
    LBX_Seek(name, entry, start);
    uint32_t nparas = length / 16 + 1;
    uint8_t *data = nullptr;
    if (mode == LBX_MODE_NEW) {
        data = LBX_New_Area(name, entry, length);
    } else if (mode == LBX_MODE_RELOAD) {
        if (!Check_Allocation(block)) Error_Handler(name, 2, entry, 0);
        if ((int32_t)nparas > (int32_t)SAMB_Size(block) - 1) Error_Handler(name, 4, entry, 0);
        data = SAMB_Paragraph(block, 1);
        SAMB_Set_Word(block, SAMB_WORD_USED, (uint16_t)(nparas + 1));
    } else {
        if (!Check_Allocation(block)) Error_Handler(name, 2, entry, 0);
        int32_t room = (int32_t)SAMB_Size(block) - (int32_t)SAMB_Used(block);
        if ((int32_t)nparas > room) Error_Handler(name, 5, entry, (int32_t)nparas - room);
        uint16_t used = SAMB_Used(block);
        data = SAMB_Paragraph(block, (uint32_t)used + 1);
        SAMB_Set_Word(block, SAMB_WORD_USED, (uint16_t)(used + nparas));
    }
    // Caches keyed by address hold what they derived from the bytes there: an entry loaded again
    // over the same bytes leaves them standing.
    if (LBX_Read_Over(name, entry, data, length)) {
        Core_Forget_Area(data, length);
    } else {
        lbxload_entry_unchanged = 1;
    }
    return data;
}

uint8_t *LBX_Load_Records(char *name, int16_t entry, int16_t first)
{
    File_Name_Base(name);
    LBX_Open(name, entry);
    uint32_t start = LBX_Offset(entry);
    uint32_t length = LBX_Offset(entry + 1) - start;
    // The record count and size are read from the entry itself; an entry too short for them,
    // or a first record beyond its end, would make the read length negative.
    if (length < LBX_RECORD_TABLE_HEADER || first < 0) Error_Handler(lbxload_file_name, 9, entry, 0);
    LBX_Seek(name, entry, start);
    uint8_t table[LBX_RECORD_TABLE_HEADER];
    LBX_Read(name, entry, table, sizeof table);
    uint32_t record_size = LE_U16(table + 2);
    uint64_t skip = LBX_RECORD_TABLE_HEADER + (uint64_t)first * record_size;
    if (skip > length) Error_Handler(lbxload_file_name, 9, entry, 0);
    LBX_Seek(name, entry, start + (uint32_t)skip);
    uint8_t *data = LBX_New_Area(name, entry, length);
    LBX_Read(name, entry, data, length - (uint32_t)skip);
    return data;
}

void LBX_Load_Records_Static(char *name, int16_t entry, uint8_t *buffer, int16_t first, int16_t count, int16_t size)
{
    File_Name_Base(name);
    if (entry < 0) Error_Handler(name, 1, entry, 0);
    LBX_Open(name, entry);
    uint32_t start = LBX_Offset(entry);
    uint32_t length = LBX_Offset(entry + 1) - start;
    if (length < LBX_RECORD_TABLE_HEADER) Error_Handler(lbxload_file_name, 9, entry, 0);
    LBX_Seek(name, entry, start);
    uint8_t table[LBX_RECORD_TABLE_HEADER];
    LBX_Read(name, entry, table, sizeof table);
    int16_t record_count = LE_I16(table);
    int16_t record_size = LE_I16(table + 2);
    if (record_size == 0 || record_size != size) Error_Handler(lbxload_file_name, 9, entry, 0);
    if (first < 0 || count < 0 || (int32_t)first + count > record_count) Error_Handler(lbxload_file_name, 9, entry, 0);
    // A request of 60,000 bytes or more cannot be read in one piece; it fails rather than
    // loading part of what was asked. Records the entry claims but does not hold fail too.
    int32_t bytes = (int32_t)count * size;
    if (bytes >= LBX_STATIC_LOAD_LIMIT) Error_Handler(lbxload_file_name, 9, entry, 0);
    int64_t end = LBX_RECORD_TABLE_HEADER + ((int64_t)first + count) * size;
    if (size < 0 || end > (int64_t)length) Error_Handler(lbxload_file_name, 9, entry, 0);
    LBX_Seek(name, entry, start + LBX_RECORD_TABLE_HEADER + (uint32_t)first * (uint32_t)size);
    LBX_Read(name, entry, buffer, (uint32_t)bytes);
}

}  // namespace

void File_Name_Base(char *name)
{
    if (name == nullptr) return;
    for (char *p = name; *p != '\0'; ++p) {
        if (*p == '.') {
            *p = '\0';
            break;
        }
        if (*p >= 'a') *p = (char)(*p - 32);
    }
}

uint32_t LBX_Kept_Generation(void) { return m_kept_generation; }

void LBX_Forget_Kept(void)
{
    ++m_kept_generation;
    LBX_Close_Current();
    for (auto &archive : m_kept.archives)
        if (archive->file != nullptr) fclose(archive->file);
    int generation = m_kept.search_generation;
    m_kept = {};
    m_kept.search_generation = generation;
}

void LBX_Close(void)
{
    LBX_Forget_Kept();
    lbxload_lbx_header = nullptr;
}

uint8_t *LBX_Load(char *name, int16_t entry) { return LBX_Load_Entry(name, entry, nullptr, LBX_MODE_NEW); }
uint8_t *LBX_Load(const char *name, int16_t entry) { return LBX_Load(LBX_Name_Copy(name).text, entry); }

uint8_t *LBX_Reload(char *name, int16_t entry, SAMB_ptr block)
{
    return LBX_Load_Entry(name, entry, block, LBX_MODE_RELOAD);
}
uint8_t *LBX_Reload(const char *name, int16_t entry, SAMB_ptr block)
{
    return LBX_Reload(LBX_Name_Copy(name).text, entry, block);
}

uint8_t *LBX_Reload_Next(char *name, int16_t entry, SAMB_ptr block)
{
    return LBX_Load_Entry(name, entry, block, LBX_MODE_APPEND);
}
uint8_t *LBX_Reload_Next(const char *name, int16_t entry, SAMB_ptr block)
{
    return LBX_Reload_Next(LBX_Name_Copy(name).text, entry, block);
}

uint8_t *LBX_Load_Data(char *name, int16_t entry, int16_t first, int16_t count, int16_t size)
{
    return LBX_Load_Records(name, entry, first);
}
uint8_t *LBX_Load_Data(const char *name, int16_t entry, int16_t first, int16_t count, int16_t size)
{
    return LBX_Load_Data(LBX_Name_Copy(name).text, entry, first, count, size);
}

void LBX_Load_Data_Static(char *name, int16_t entry, uint8_t *buffer, int16_t first, int16_t count, int16_t size)
{
    LBX_Load_Records_Static(name, entry, buffer, first, count, size);
}
void LBX_Load_Data_Static(const char *name, int16_t entry, uint8_t *buffer, int16_t first, int16_t count, int16_t size)
{
    LBX_Load_Data_Static(LBX_Name_Copy(name).text, entry, buffer, first, count, size);
}

FILE *LBX_Get_Entry_Data(char *name, int16_t entry, uint32_t *start, uint32_t *length)
{
    File_Name_Base(name);
    LBX_Open(name, entry);
    LBX_Open_File(name, entry);
    uint32_t offset = LBX_Offset(entry);
    if (start != nullptr) *start = offset;
    if (length != nullptr) *length = LBX_Offset(entry + 1) - offset;
    return lbxload_fptr;
}
FILE *LBX_Get_Entry_Data(const char *name, int16_t entry, uint32_t *start, uint32_t *length)
{
    return LBX_Get_Entry_Data(LBX_Name_Copy(name).text, entry, start, length);
}

uint32_t LBX_Entry_Length(const char *name, int16_t entry)
{
    LBX_Name_Copy base(name);
    File_Name_Base(base.text);
    LBX_Open(base.text, entry);
    return LBX_Offset(entry + 1) - LBX_Offset(entry);
}

void RAM_Set_Minimum(int16_t kbytes) { RAM_MinKbytes = kbytes; }

void LBX_Error_Text(const char *name, int16_t code, int16_t entry, int32_t value, char *buffer, int size)
{
    if (name == nullptr) name = "";
    size_t room = (size_t)size;
    if (code == 3) {
        snprintf(buffer, room, "Insufficient memory. You need at least %dK free. Try removing all TSR's.",
                 (int)RAM_MinKbytes);
        return;
    }
    if (code == 11) {
        snprintf(buffer, room, "%s.LBX cannot be reloaded into EMS w/o being first released.", name);
        return;
    }
    int written = snprintf(buffer, room, "%s.LBX [entry %d] ", name, (int)entry);
    if (written < 0 || written >= size) return;
    char *tail = buffer + written;
    size_t tail_room = room - (size_t)written;
    switch (code) {
    case 1: snprintf(tail, tail_room, " could not be found."); break;
    case 2: snprintf(tail, tail_room, " has been corrupted."); break;
    case 4: snprintf(tail, tail_room, " was not properly allocated or has been corrupted."); break;
    case 5: snprintf(tail, tail_room, " failed to reload. Allocation too small by %d pages", (int)value); break;
    case 7: snprintf(tail, tail_room, " is not an LBX file"); break;
    case 8: snprintf(tail, tail_room, " exceeds number of LBX entries"); break;
    case 9: snprintf(tail, tail_room, " has an incorrect record size"); break;
    case 10: snprintf(tail, tail_room, " exceeds number of defined records"); break;
    case 12: snprintf(tail, tail_room, " EMM loading error. Insufficient EMM."); break;
    case 13: snprintf(tail, tail_room, " Only pictures may be loaded into reserved EMM"); break;
    case 16: snprintf(tail, tail_room, " Vga file animation frames cannot exceed 65536 bytes"); break;
    default: break;
    }
}

namespace {

// Where the archive came from, for the line under the error text: the folder that holds it, the
// first entry of its name that is there but cannot be read (and why: read_error, an errno, when it
// opens but its read failed), or the folders searched when none is. True when an entry was found
// that cannot be read.
bool LBX_Archive_Where(const char *base, char *out, size_t size, int read_error)
{
    char file_name[LBX_NAME_MAX + 8];
    snprintf(file_name, sizeof file_name, "%s.LBX", base);
    char unreadable[GRAF_PATH_MAX + 160] = "";
    int count = STU_GRAF_Search_Dir_Count();
    for (int i = 0; i < count; ++i) {
        char path[GRAF_PATH_MAX];
        if (!STU_GRAF_Join(path, sizeof path, STU_GRAF_Search_Dir(i), file_name)) continue;
        errno = 0;
        FILE *file = stu_fopen_ci_regular(path, "rb");
        int error = errno;
        if (file == nullptr && error == STU_NOT_REGULAR) {
            // The search ends at an entry that is no regular file.
            if (unreadable[0] == '\0')
                snprintf(unreadable, sizeof unreadable, "Not a regular file: %s (%s)", path, stu_entry_kind_text(path));
            break;
        }
        if (file == nullptr) {
            if (!stu_open_error_is_absence(error) && unreadable[0] == '\0')
                snprintf(unreadable, sizeof unreadable, "There but cannot be read: %s (%s)", path,
                         stu_open_error_text(error));
            continue;
        }
        fclose(file);
        if (read_error != 0) {
            snprintf(out, size, "There but cannot be read: %s (%s)", path, strerror(read_error));
            return true;
        }
        snprintf(out, size, "Archive folder: %s", STU_GRAF_Search_Dir(i));
        return false;
    }
    if (unreadable[0] != '\0') {
        snprintf(out, size, "%s", unreadable);
        return true;
    }
    size_t used = (size_t)snprintf(out, size, "Archive folders searched:");
    if (count == 0 && used < size) snprintf(out + used, size - used, " the current folder");
    for (int i = 0; i < count && used < size; ++i)
        used += (size_t)snprintf(out + used, size - used, "%s %s", i == 0 ? "" : ";", STU_GRAF_Search_Dir(i));
    return false;
}

}  // namespace

void Error_Handler(const char *name, int16_t code, int16_t entry, int32_t value)
{
    // Callers may pass the name as written ("SPELLDAT.LBX"); the message names the base.
    char base[LBX_NAME_MAX];
    snprintf(base, sizeof base, "%s", name != nullptr ? name : "");
    File_Name_Base(base);
    char text[256 + 2 * GRAF_PATH_MAX];
    LBX_Error_Text(base, code, entry, value, text, (int)sizeof text);
    if (code != 3) {
        char where[GRAF_PATH_MAX * 2];
        const int read_error = code == 2 ? m_read_error : 0;
        m_read_error = 0;
        bool unreadable = LBX_Archive_Where(base, where, sizeof where, read_error);
        // An archive that is there is not one that could not be found, nor one that is damaged when
        // its read failed: the line below says why.
        if ((code == 1 || read_error != 0) && unreadable)
            snprintf(text, sizeof text, "%s.LBX [entry %d]  is there but cannot be read.", base, (int)entry);
        size_t used = strlen(text);
        snprintf(text + used, sizeof text - used, "\n%s", where);
    }
    Exit_With_Message(text);
}
