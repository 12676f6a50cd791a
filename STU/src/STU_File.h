// Whole-file helpers. Every file the program writes goes through a temporary file in the
// same folder and a rename, so a failed or interrupted write never leaves a half file.
#pragma once

#include <sys/types.h>

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Where a write lands: path, or, when path is a symbolic link, the file at the end of its chain of
// links. The link stays a link and its target gets the new content, as an editor writes it.
// The temporary lies beside the target, so the rename never crosses file systems, and is the
// write's own: "<target>.tmp.<process>.<n>", which no other running process writes, so that two
// programs writing one file (two games on one user folder) never take or remove each other's.
// It is always a file the write creates, never one that stands there (a link, a pipe); while
// something holds the name, the next n is taken. A temporary is removed as a leftover only once
// the write that made it is over: another process's when that process has ended. The folder is
// synced after the rename, so that the new name outlasts a power cut.
// The system's own limit, as for every path the program opens (GRAF_PATH_MAX).
constexpr size_t STU_ATOMIC_PATH_MAX = PATH_MAX;
// The most characters the temporary's name adds to the target's: ".tmp.", a process id of up to
// 10 digits, '.' and n of up to 2. A folder in which the files written do not fit with it is
// refused by its name.
constexpr size_t STU_ATOMIC_TEMP_SUFFIX_MAX = 5 + 10 + 1 + 2;
struct STU_Atomic_Write {
    char target[STU_ATOMIC_PATH_MAX];
    char temp[STU_ATOMIC_PATH_MAX + STU_ATOMIC_TEMP_SUFFIX_MAX];
    FILE *file;
    bool follow_links;               // a link under the target is written through (a user's file), not replaced
    char name[STU_ATOMIC_PATH_MAX];  // the name the write was given, followed again at its end
};

// Starts a write to path and returns the temporary to write to. nullptr, with the failure noted,
// when path is a link that leads nowhere, in a loop or to something other than a regular file,
// when a pipe, a device, a socket or a folder stands under the name ("\"<path>\" is not a regular
// file (a named pipe); it is left as it is"), or the temporary cannot be created; nothing is then
// touched.
FILE *STU_Atomic_Begin(const char *path, STU_Atomic_Write *write);
// Flushes, syncs and closes the temporary and renames it over the target. write_error: errno of
// a failed write of the data, 0 when the data went out whole (an error the stream itself
// recorded counts too). 1 on success; otherwise the temporary is removed and the target left
// as it was. What stands under the name is looked at again just before the rename: a pipe, a
// device, a socket or a folder put there since the write began is left as it is, and the write
// fails as Begin refuses it; so does a link put there, changed or removed that now leads nowhere
// or to no regular file, and one that leads to a regular file (on another file system too) is
// written through, as Begin follows a link.
int STU_Atomic_Finish(STU_Atomic_Write *write, int write_error);
// Drops a write begun and not wanted: its temporary is closed and removed, the target left as it
// is, and nothing is noted.
void STU_Atomic_Drop(STU_Atomic_Write *write);

// Writes size bytes to path through the temporary and a rename. 1 on success, 0 on any failure
// (the old file, if any, is then untouched and the temporary removed).
int STU_Write_File_Atomic(const char *path, const void *data, size_t size);
// The same for a scratch file of the program's own: a link at path is replaced by the new file,
// never written through, so that the write never reaches a file elsewhere.
int STU_Replace_File_Atomic(const char *path, const void *data, size_t size);
// As STU_Write_File_Atomic, for a writer that says its failures itself (the game's settings, written
// again at each main menu, say a failure once a run): a failure is noted (STU_File_Last_Failure),
// neither logged nor said.
int STU_Write_File_Atomic_Unsaid(const char *path, const void *data, size_t size);

// Creates path new for writing, for a file of one program's own (the log): a leftover file or a
// link under the name is removed, never opened. A descriptor, or -1 with errno: EEXIST while a
// folder, or something that could not be removed, holds the name; STU_NOT_REGULAR while a pipe,
// a device or a socket does, which is left as it is.
int STU_Create_New_File(const char *path);
// Why an entry of this mode is not written: "is not a regular file (a named pipe); it is left as
// it is". Valid until the next call.
const char *STU_Not_Regular_Text(mode_t mode);
// Opens path, a file written as the program goes (a capture, a recording and its logs), new and
// empty, for writing. A link to a regular file is written through; one that leads nowhere is
// refused (STU_DANGLING_LINK), never made to lead to a new file. Whatever else stands under the
// name (a pipe, a device, a socket, a folder) is refused and left as it is, and the open never
// waits on it. nullptr on failure, with errno (STU_NOT_REGULAR for such an entry) and why in words:
// STU_Not_Regular_Text's, or the system's reason. flags: STU_STREAM_READ_BACK opens it for reading
// back too; STU_STREAM_KEPT leaves what it holds until STU_Empty_Stream_File, for a caller that
// opens several files and must leave them all as they were when one of them cannot be opened.
// made, when given: whether this open made the file (nothing stood under its name), for a start
// that is refused after it and removes what it made (STU_Remove_Made_Stream_File); an open that
// fails removes a file it made itself.
// STU_STREAM_LOCK takes the file's lock for as long as the stream (or a descriptor dup'ed from it)
// is open, before anything is emptied: while another run holds it, the open fails with errno
// STU_IN_USE and STU_In_Use_Text's reason (STU_In_Use_Reading_Text's when that run only reads it),
// and the file is left whole as that run writes it. The lock is flock's, on the file (a link's
// target), and the system lets it go when the program ends, however it ends. A file system without
// locks opens the file without one.
enum STU_Stream_Open_Flags { STU_STREAM_READ_BACK = 1, STU_STREAM_KEPT = 2, STU_STREAM_LOCK = 4 };
// Above every errno the system sets, as STU_NOT_REGULAR is.
constexpr int STU_IN_USE = 4096 + 16;
// "is being written by another run; it is left as it is".
const char *STU_In_Use_Text(void);
// "is being replayed by another run; it is left as it is": the other run only reads the file (a
// playback holds it with a shared lock).
const char *STU_In_Use_Reading_Text(void);
FILE *STU_Open_Stream_File(const char *path, int flags, std::string *why, bool *made = nullptr);
// Removes path when made (the open made it) and a regular file still stands there; what stood there
// before the open is left as it is. Called before the stream is closed, while its lock is held, so
// that a file another run opened and locked since is never removed.
void STU_Remove_Made_Stream_File(const char *path, bool made);
// Empties a file opened with STU_STREAM_KEPT, before anything is written to it. 1 when done;
// otherwise 0 with errno and the system's reason in why.
int STU_Empty_Stream_File(FILE *file, std::string *why);

// Copies an open stream, from its current position to its end, into path atomically, in blocks
// of 4,096 bytes. STU_COPY_OK (1) on success; otherwise the temporary could not be created, or
// a block or the finishing failed (path is then untouched).
enum STU_Copy_Result { STU_COPY_OK = 1, STU_COPY_CANNOT_CREATE = 0, STU_COPY_SHORT_WRITE = -1 };
int STU_Copy_Stream_Atomic(FILE *source, const char *path);
// Which step of the last failed atomic write or copy failed and why ("writing \"<temporary>\"
// failed: No space left on device"; following the link, creating, writing, syncing, closing or
// renaming); empty after a success. Also logged at ERROR when it happens, and, once failures are
// said on standard error (a run without a window), said there with the file written.
const char *STU_File_Last_Failure(void);
// On (1) from the start of a run without a window, whose standard error is where its failures are
// said: the log may be what cannot be written.
void STU_File_Say_Failures_On_Stderr(int on);
int STU_File_Says_Failures_On_Stderr(void);
// Says a failed write of path that the file layer did not say, on standard error as it says its own:
// "Tolva: could not write \"<path>\": <why>", once failures are said there, unless path lies in a
// folder said to be unusable. For a write its writer refused before it began (a saved game that
// exists but cannot be read is never written over) and an unsaid write's; the writer logs it.
void STU_File_Say_On_Stderr(const char *path, const char *why);
// The first step of every program that writes files (the game and its tools), before anything
// is written: a write past the file size limit (ulimit -f) fails with EFBIG, as on a full disk,
// and is reported by its writer, instead of ending the program by SIGXFSZ with nothing said and
// the temporary left; failures are said on standard error when say_failures_on_stderr is 1.
void STU_File_Start_Program(int say_failures_on_stderr);

// The sync of the temporary and of the folder after the rename go through this (fsync unless a
// test sets its own; nullptr restores fsync).
using STU_File_Sync = int (*)(int fd);
void STU_File_Set_Sync(STU_File_Sync sync);
// The close of a stream and of a temporary go through this (fclose unless a test sets its own,
// which closes the file too; nullptr restores fclose).
using STU_File_Close = int (*)(FILE *file);
void STU_File_Set_Close(STU_File_Close close);
// A folder said to be unusable (it cannot be made): the writes into it that then fail are logged,
// and not said again on standard error one by one.
void STU_File_Folder_Said(const char *folder);
void STU_File_Forget_Said_Folders(void);
// 1 when path lies in a folder said to be unusable: its failed write was told with the folder.
int STU_File_In_Said_Folder(const char *path);

// Reads a whole file into out. 1 on success; 0 when it cannot be opened or read, or is not a
// regular file (a device or a pipe could feed bytes without end). At most STU_READ_LIMIT bytes
// are read.
// why, when given: the reason in words for a message after the file's name ("it is not a regular
// file (a named pipe)", the system's reason); limit: as STU_Read_Stream_At_Most's.
constexpr size_t STU_READ_LIMIT = 64u << 20;
int STU_Read_File(const char *path, std::vector<unsigned char> &out, std::string *why = nullptr,
                  size_t limit = STU_READ_LIMIT);
int STU_Read_Stream(FILE *stream, std::vector<unsigned char> &out);
// The same with the limit of the caller's format: pass the largest size the format allows plus
// one byte, so that out.size() == limit tells a file too large without reading all of it.
// 0 with errno: STU_NOT_REGULAR for a stream of no regular file, else the failed read's.
int STU_Read_Stream_At_Most(FILE *stream, std::vector<unsigned char> &out, size_t limit);

// Settings files are read line by line in buffers of this size: room for a whole path (PATH_MAX - 1
// bytes, in quotes) with its key, the blanks around '=' and a comment after it. A longer line (its
// line end not counted) is one line too long, never several shorter ones.
constexpr size_t STU_LINE_MAX = PATH_MAX + 1024;

// Why STU_Read_Line refused a line: too long for the buffer, or holding a NUL byte, which would
// end its text early (a value cut there would be applied as another one).
enum STU_Line_Refusal { STU_LINE_TOO_LONG = 1, STU_LINE_HOLDS_NUL = 2 };
// What is read of a line found too long: its rest to its end, for a reader that goes on with the
// next line (a settings file); or nothing more, for a reader that refuses the whole file at that
// line (a scenario), so that a line of gigabytes is refused at the limit, not read through.
enum STU_Line_Past_Refusal { STU_LINE_SKIP_REFUSED = 0, STU_LINE_STOP_AT_REFUSED = 1 };
// Reads one line, with its line end, into line. A line that does not fit in size - 1 bytes, or that
// holds a NUL byte, is reported through refused (0 when read), line then holding only what fitted
// of its start, for naming it; past says how much of a line too long is read. 0 at the end of the
// file or when the read fails (ferror(file), with errno).
int STU_Read_Line(FILE *file, char *line, size_t size, int *refused,
                  STU_Line_Past_Refusal past = STU_LINE_SKIP_REFUSED);
// Whether a line (or what fitted of a refused one) is a section line, "[" after blanks: a refused
// section line still ends the section before it, so that its keys are not taken as that one's.
bool STU_Line_Opens_Section(const char *line);
// What a refused line is, for messages: "is longer than the N bytes a line may hold" or "holds a NUL
// byte" (N of STU_LINE_MAX).
const char *STU_Line_Refusal_Text(int refused);

// A file written piece by piece while the program runs (a recording and its logs, a capture, a
// table of measurements) through a stdio stream the caller opened. Each piece, the flush and the
// close are checked. The first failure is said once, as a failed whole-file write is: logged at
// ERROR and, while failures are said on standard error, there ("Tolva: could not write
// \"<name>\": writing \"<written>\" failed: <reason>"). Nothing is written after it.
struct STU_Stream {
    FILE *file = nullptr;
    std::string name;     // the file the user knows
    std::string written;  // the file the bytes go to (a temporary), named in the failure
    std::string failure;  // the first failure; empty while the file is whole
    // The owner says its failure on standard error in a line of its own (a recording, a capture):
    // the stream only logs it, so that one failure is said once.
    bool owner_says = false;
};
// written: null when the bytes go to name itself.
void STU_Stream_Attach(STU_Stream *stream, FILE *file, const char *name, const char *written);
// Each returns 1 while the file is whole, 0 once a piece failed (the pieces after it are not tried).
int STU_Stream_Printf(STU_Stream *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
int STU_Stream_Vprintf(STU_Stream *stream, const char *format, va_list args) __attribute__((format(printf, 2, 0)));
int STU_Stream_Write(STU_Stream *stream, const void *data, size_t size);
// After pieces written to stream->file by someone else (a callback): the stream's error flag.
int STU_Stream_Check(STU_Stream *stream);
// A failure the caller found itself (a seek, a read back, a write on another thread): step as
// "seeking in", why as strerror's text.
int STU_Stream_Fail(STU_Stream *stream, const char *step, const char *why);
int STU_Stream_Flush(STU_Stream *stream);
// Flushes and closes the stream (fclose): 1 when the file is whole. Detached either way.
int STU_Stream_Close(STU_Stream *stream);
// For a stream of STU_Atomic_Begin: a whole file is finished (it takes its name; a failure there
// is said once as above); a file that failed is dropped with its temporary, its failure said already.
int STU_Stream_Finish_Atomic(STU_Stream *stream, STU_Atomic_Write *write);
