/*
 * Saves the world block before combat and puts it back afterwards. Combat_Cache_Write sends the
 * block to the scratch file and, once that has succeeded, copies it into m_copy; Combat_Cache_Read
 * restores from m_copy alone. A write must therefore come before a read, and tmp_World_Data_Paras
 * must have the same value at both.
 */
#include "combat/Combat_Cache.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "world/ALLOC.h"

namespace {

// Empty means nothing is saved; Combat_Cache_Read tells by its size whether it may restore.
std::vector<uint8_t> m_copy;

// A paragraph is 16 bytes, so 100 paragraphs give 1,600.
size_t World_Block_Bytes(void) { return (size_t)tmp_World_Data_Paras * 16; }

}  // namespace

int Combat_Cache_Path(char *buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    char folder[GRAF_PATH_MAX] = "";
    if (!STU_GRAF_User_Data_Dir(folder, sizeof folder) || folder[0] == '\0') return 0;
    // A path that does not fit is refused, never cut to another file's name.
    return STU_GRAF_Join(buffer, size, folder, COMBAT_CACHE_FILE);
}

int16_t Combat_Cache_Write(void)
{
    // Dropped ahead of the checks, so a failed write cannot leave an older copy to be restored.
    m_copy.clear();
    const size_t bytes = World_Block_Bytes();
    if (World_Data == nullptr) {
        STU_LOG(SEV_ERROR, LC_COMBAT, "Combat_Cache_Write() has no world data to save");
        STU_Log_Flush_All();
        return 0;
    }
    char path[GRAF_PATH_MAX + 16] = "";
    if (!Combat_Cache_Path(path, sizeof path)) {
        STU_LOG(SEV_ERROR, LC_COMBAT,
                "Combat_Cache_Write() has no user data folder to write %s in; the world data was not saved before "
                "combat",
                COMBAT_CACHE_FILE);
        STU_Log_Flush_All();
        return 0;
    }
    // Scratch that is never read back: a link under its name is replaced, never written through.
    if (!STU_Replace_File_Atomic(path, World_Data, bytes)) {
        STU_LOG(SEV_ERROR, LC_COMBAT,
                "Combat_Cache_Write() could not write \"%s\" (%s); the world data was not saved before combat", path,
                STU_File_Last_Failure());
        STU_Log_Flush_All();
        return 0;
    }
    m_copy.assign(World_Data, World_Data + bytes);
    return 1;
}

int16_t Combat_Cache_Read(void)
{
    const size_t bytes = World_Block_Bytes();
    // A block whose size changed since the write is refused too, as memcpy would run past the
    // shorter side.
    if (World_Data == nullptr || m_copy.size() != bytes) {
        STU_LOG(SEV_ERROR, LC_COMBAT,
                "Combat_Cache_Read() has nothing to restore: the world data was not saved before combat and is left "
                "as it is");
        STU_Log_Flush_All();
        return 0;
    }
    memcpy(World_Data, m_copy.data(), bytes);
    return 1;
}
