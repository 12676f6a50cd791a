// Where things live: the game-data search path, the per-user folders, the
// case-insensitive open, and seeding the user's writable copies from the installation.
#pragma once

#include <climits>
#include <cstdio>

#include "STU_Compat.h"

constexpr int GRAF_PROFILE_PLAYER = 0;
constexpr int GRAF_PROFILE_WINDOWLESS = 1;
constexpr int GRAF_MAX_SEARCH_DIRS = 8;
// A path the program opens holds at most GRAF_PATH_MAX - 1 characters, the system's own limit: one
// that would be longer is refused, never cut to another name.
constexpr int GRAF_PATH_MAX = PATH_MAX;
constexpr int STU_GRAF_PATH_TOO_LONG = -1;

void STU_GRAF_Init(int profile);
void STU_GRAF_Reset(void);
void STU_GRAF_Add_Search_Dir(const char *folder);
int STU_GRAF_Search_Dir_Count(void);
const char *STU_GRAF_Search_Dir(int index);
// Changes with every reset or addition of a search folder: what was found there before may differ.
int STU_GRAF_Search_Generation(void);
void STU_GRAF_Set_Settings_Ini(const char *path);

// A game-data file through the search path, or nullptr. Only a regular file is opened: the first
// entry of that name that is no regular file ends the search with a WARN naming it and what it is
// and errno STU_NOT_REGULAR. An entry that is there but cannot be opened is named at WARN with
// the reason and the search goes on; when no later folder opens, errno is the first such
// entry's reason. A file found nowhere leaves errno ENOENT.
FILE *STU_GRAF_Open_Asset(const char *name, const char *mode);
// The path of the entry that made the last STU_GRAF_Open_Asset fail other than by absence (the
// one errno speaks of); empty after a success or when the file was found nowhere.
const char *STU_GRAF_Asset_Failure_Path(void);
// The folder the last STU_GRAF_Open_Asset that opened a file found it in: the search folder as
// given ("." for the current one); empty after one that opened nothing.
const char *STU_GRAF_Asset_Folder(void);

// The [Paths] save_dir of the settings file as the user-data folder, said in the log; null or ""
// for none.
void STU_GRAF_Set_User_Data_Dir(const char *folder);
// The folder STU_GRAF_Set_User_Data_Dir set (ending in '/'), "" when none is set.
const char *STU_GRAF_User_Data_Override(void);
// The per-user folders, each ending in '/': 1 and the folder; 0 when none is known (no XDG variable
// and no HOME); STU_GRAF_PATH_TOO_LONG, the buffer emptied, when its name does not fit in size.
int STU_GRAF_User_Data_Dir(char *buffer, int size);
int STU_GRAF_User_Config_Dir(char *buffer, int size);
int STU_GRAF_User_Cache_Dir(char *buffer, int size);
int STU_GRAF_User_State_Dir(char *buffer, int size);
// The user-data, config and state folders' names, whole however long they are, for messages and
// for the log's folder; "" when none is known.
const char *STU_GRAF_User_Data_Dir_Name(void);
const char *STU_GRAF_User_Config_Dir_Name(void);
const char *STU_GRAF_User_State_Dir_Name(void);
// The user-data folder itself: 1 when it can be opened and searched, or is not there yet (it is
// made when a file is written); 0 when none is known; -1 when it is there but cannot be opened, is
// no folder, or its name is too long for a path (why, in reason).
int STU_GRAF_User_Folder_State(char *reason, int size);
int STU_GRAF_Executable_Dir(char *buffer, int size);
// Makes folder and the folders above it that are missing: 1 when folder is a folder at the end; 0
// otherwise, with STU_GRAF_Make_Path_Failure() naming the first folder that could not be made and
// why ("making \"/a/b\" failed: Permission denied"), and errno its error (EEXIST for one that is
// not a folder): the folders below it fail only for want of it.
int STU_GRAF_Make_Path(const char *folder);
const char *STU_GRAF_Make_Path_Failure(void);
// Makes the user-data folder: 1 when it is there (or none is known, or none is used). When it
// cannot be made, which folder could not be and why is said once for that folder, on standard
// error and in the log: every write into it would fail only with "No such file or directory".
// With tell 0 the caller says it, from STU_GRAF_Make_Path_Failure(), and it is not said again.
int STU_GRAF_Make_User_Data_Folder(int tell);

FILE *STU_GRAF_Open_User(const char *name, const char *mode);
int STU_GRAF_User_DIR(const char *name, char *found_name);
long STU_GRAF_User_LOF(const char *name);
// Full path of a user file: 1 and user-data folder + name; 0 and the bare name when no folder is
// known; STU_GRAF_PATH_TOO_LONG, the buffer emptied and an ERROR naming the folder logged, when the
// path would not fit in size. Open_User and the seeding refuse such a file the same way (errno
// ENAMETOOLONG).
int STU_GRAF_User_Path(const char *name, char *buffer, int size);

// The user's copy of a file (any case): 1 when it opens for reading, 0 when there is none, -1 when
// it exists but cannot be read (why, in reason).
int STU_GRAF_User_File_State(const char *name, char *reason, int size);

// 1 when the user's copy is there or was copied from the installation; 0 when it could not be;
// STU_GRAF_SEED_UNREADABLE (logged) when the user's copy exists but cannot be read: it is left alone;
// STU_GRAF_SEED_PATH_TOO_LONG (logged) when its path in the user-data folder would be too long.
constexpr int STU_GRAF_SEED_UNREADABLE = -1;
constexpr int STU_GRAF_SEED_PATH_TOO_LONG = -2;
int STU_GRAF_Seed_User_File(const char *name);
// Makes a new folder in the user-data folder for the copies that re-seeding sets aside: named name,
// or name-2 to name-99 when something (a folder, a file, a link) already has the name, which is
// never followed or written into; the name taken is said at WARN. 1 with the name made in made.
int STU_GRAF_Make_Backup_Folder(const char *name, char *made, int size);
// Sets the user's copy aside into the folder backup_name of the user-data folder, which must be a
// folder itself, not a link (STU_GRAF_Make_Backup_Folder makes it; one not there is made new), then
// copies the installation's over it. The user's copy is never overwritten unless set aside.
int STU_GRAF_Backup_And_Reseed_User_File(const char *name, const char *backup_name);

// The player's own files in the user-data folder, each seeded from the installation.
constexpr int STU_GRAF_USER_FILE_COUNT = 11;
extern const char *const STU_GRAF_USER_FILES[STU_GRAF_USER_FILE_COUNT];
// The name of a backup folder made now: "backup-%Y%m%d-%H%M%S" in local time ("backup" when the
// time cannot be read).
void STU_GRAF_Backup_Folder_Name(char *out, int size);

// The keeping of the player's files that a playback the user asked for (a --replay or --demo given
// on the command line) writes over: each file written over with other bytes is first copied, once,
// into a backup folder of the user-data folder, made new at the first copy; the folder is said once
// on standard error (who: what writes, "replay x.kpz"), each file in the log in a line that a full
// log never leaves out. A folder made for a copy that failed, and left empty, is removed again.
// The program starts the keeping with the game, and ends it at the player's first key or button
// after the playback's stop, or where the main menu's demo starts.
void STU_GRAF_Start_Keeping_Replaced_User_Files(const char *who);
void STU_GRAF_End_Keeping_Replaced_User_Files(void);
// 1 between the keeping's start and its end.
int STU_GRAF_Is_Keeping_Replaced_User_Files(void);
// Called by a writer just before it writes data (size bytes) over the user's file name: 1 when it
// may write (kept, nothing there to keep, the file holding data already, or no keeping asked
// for); 0 when the file is there and could not be kept (logged, said on standard error): it must
// not be written over.
int STU_GRAF_Keep_User_File(const char *name, const void *data, size_t size);
// The backup folder the keeping made ("" before its first keep).
const char *STU_GRAF_Kept_Files_Folder(void);

// For a while (the main menu's demo), the user-data folder moves to a private copy of it: a folder
// "demo-XXXXXX" made new in the user cache folder, holding a copy of each of STU_GRAF_USER_FILES
// there that can be read. What the program writes meanwhile goes to the copies. The copy is locked
// (flock on the folder) from before anything is copied into it until it is removed, so that no
// other start takes it for one left behind. 1 when it moved (said in the log); 0 (logged) when no
// copy could be made whole, nothing moved.
int STU_GRAF_Enter_Scratch_User_Folder(void);
// Moves the user-data folder back (said in the log) and removes the copy with what the program
// wrote into it.
void STU_GRAF_Leave_Scratch_User_Folder(void);
int STU_GRAF_In_Scratch_User_Folder(void);
// Where the user-data folder is while the copy is in use, over any save_dir (null or "": where it
// was before); only the copy's making and removal set it.
void STU_GRAF_Set_Scratch_User_Data_Dir(const char *folder);
// Removes the copies that games killed while in them left in the user cache folder: each folder
// named "demo-*" whose lock no running game holds (taken without waiting). Anything else is left
// alone, a link of that name too, never followed. What was removed is said at INFO, what could not
// be at WARN. Returns how many were removed.
int STU_GRAF_Remove_Abandoned_Scratch_Folders(void);

int STU_GRAF_Read_Game_Data_From_Ini(const char *path, char *buffer, int size);
const char *STU_GRAF_First_Game_Data_Dir(const char *const *list);

// Joins folder and name with one '/': 1 when the whole path fits in size - 1 characters; 0, out
// emptied, when it does not (a path is never cut to a shorter name).
[[nodiscard]] int STU_GRAF_Join(char *out, int size, const char *folder, const char *name);
// The application folder name: "Tolva" or an accepted TOLVA_APP_DIR.
const char *STU_GRAF_App_Dir_Name(void);
