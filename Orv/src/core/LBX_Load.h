// The one reader of the DOS game's .LBX archives. One archive is open between calls, and the
// archives read recently are kept in memory whole (up to a bound) until LBX_Close, LBX_Forget_Kept
// or a change of the search folders; every failure ends the program through Error_Handler with a
// composed message. An entry loaded over an area that holds exactly its bytes already leaves the
// caches of that area standing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Allocate.h"

constexpr int LBX_HEADER_SIZE = 512;
constexpr int LBX_MAX_ENTRIES = 125;  // offsets 0..125 fill the 512-byte header
constexpr uint16_t LBX_SIGNATURE = 0xFEAD;
constexpr int LBX_HEADER_OFFSETS = 8;
constexpr uint32_t LBX_READ_PIECE = 32768;
constexpr int32_t LBX_STATIC_LOAD_LIMIT = 60000;

// LBX_Header: u16 entry count, u16 signature 0xFEAD, 4 unused bytes, u32 offsets[count + 1].
// LBX_Record_Table: an entry that starts with u16 record count and u16 record size.
constexpr int LBX_RECORD_TABLE_HEADER = 4;

constexpr int LBX_NAME_MAX = 64;

extern char lbxload_file_name[LBX_NAME_MAX];
// The open archive's file; none while the open archive is read from memory, until
// LBX_Get_Entry_Data asks for it.
extern FILE *lbxload_fptr;
extern uint8_t *lbxload_lbx_header;
extern int16_t lbxload_num_entries;
extern uint32_t lbxload_entry_length;
// 1 when the entry loaded last went over an area that held exactly its bytes, read from an archive
// kept in memory, and was left as it was; 0 after any other load.
extern int16_t lbxload_entry_unchanged;
extern int16_t RAM_MinKbytes;

// Rewrites name in place: letters from 'a' upward lose 32 and the first '.' ends the name.
void File_Name_Base(char *name);

// Whole entries. The char * forms rewrite the caller's name as File_Name_Base does; the
// const forms work on a copy, for names written as literals.
uint8_t *LBX_Load(char *name, int16_t entry);
uint8_t *LBX_Load(const char *name, int16_t entry);
uint8_t *LBX_Reload(char *name, int16_t entry, SAMB_ptr block);
uint8_t *LBX_Reload(const char *name, int16_t entry, SAMB_ptr block);
uint8_t *LBX_Reload_Next(char *name, int16_t entry, SAMB_ptr block);
uint8_t *LBX_Reload_Next(const char *name, int16_t entry, SAMB_ptr block);

// Records.
uint8_t *LBX_Load_Data(char *name, int16_t entry, int16_t first, int16_t count, int16_t size);
uint8_t *LBX_Load_Data(const char *name, int16_t entry, int16_t first, int16_t count, int16_t size);
void LBX_Load_Data_Static(char *name, int16_t entry, uint8_t *buffer, int16_t first, int16_t count, int16_t size);
void LBX_Load_Data_Static(const char *name, int16_t entry, uint8_t *buffer, int16_t first, int16_t count, int16_t size);

// Opens and checks, then gives the entry's start offset and length in the open archive file
// (opened for the purpose when the archive was kept in memory).
FILE *LBX_Get_Entry_Data(char *name, int16_t entry, uint32_t *start, uint32_t *length);
FILE *LBX_Get_Entry_Data(const char *name, int16_t entry, uint32_t *start, uint32_t *length);
// Opens and checks as above and gives the entry's length, for callers that need no file.
uint32_t LBX_Entry_Length(const char *name, int16_t entry);

void RAM_Set_Minimum(int16_t kbytes);

// Composes the archive failure text and ends the program.
[[noreturn]] void Error_Handler(const char *name, int16_t code, int16_t entry, int32_t value);
void LBX_Error_Text(const char *name, int16_t code, int16_t entry, int32_t value, char *buffer, int size);

// Closes the open archive and forgets it, the archives kept in memory and the header area (the
// next call reopens and takes a new area). For tests and tools that rewrite archives or start the
// pool afresh.
void LBX_Close(void);
// As LBX_Close, keeping the header area: for those that rewrite archives in the same pool.
void LBX_Forget_Kept(void);
// Counts the archives kept in memory and dropped from it: two loads of one entry in the same count
// read the same kept bytes.
uint32_t LBX_Kept_Generation(void);
