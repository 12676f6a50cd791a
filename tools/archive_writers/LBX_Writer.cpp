/*
 * Builds archive bytes in memory: a fixed-size header with the entry count, signature and offsets,
 * then the entries back to back. A record table made here can serve as one such entry.
 */
#include "LBX_Writer.h"

#include <algorithm>

#include "LBX_Load.h"
#include "STU_LE.h"

Bytes LBX_Writer_Archive(const std::vector<Bytes> &entries)
{
    Bytes file(LBX_HEADER_SIZE, 0);
    LE_Put_U16(file.data(), (uint16_t)entries.size());
    LE_Put_U16(file.data() + 2, LBX_SIGNATURE);
    uint32_t offset = LBX_HEADER_SIZE;
    // Runs one step past the last entry so the final offset marks the end of the data: entries of
    // 10 and 20 bytes after a header of H give H, H+10, H+30.
    for (size_t i = 0; i <= entries.size(); ++i) {
        LE_Put_U32(file.data() + LBX_HEADER_OFFSETS + i * 4, offset);
        if (i < entries.size()) offset += (uint32_t)entries[i].size();
    }
    for (const Bytes &entry : entries) file.insert(file.end(), entry.begin(), entry.end());
    return file;
}

// The records arrive already joined end to end; only their count and size go in front.
Bytes LBX_Writer_Record_Table(uint16_t count, uint16_t size, const Bytes &records)
{
    // Sized once and filled in place: no growth for the compiler to misjudge.
    Bytes entry(LBX_RECORD_TABLE_HEADER + records.size());
    LE_Put_U16(entry.data(), count);
    LE_Put_U16(entry.data() + 2, size);
    std::copy(records.begin(), records.end(), entry.begin() + LBX_RECORD_TABLE_HEADER);
    return entry;
}
