// What the replay layer's files share, and nothing outside platform/replay/ includes: the state of
// the one recording and the one playback a run has at most, the lines of the readable logs beside
// a replay file, the frame reader and the comparison's entry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Replay.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"

// The layer's lines are few, and hold its verdict and the comparison: the log never leaves them out.
#define REPLAY_LOG(...)                                                                                                \
    STU_Log_Write_Kept_At(SEV_INFO, LC_REPLAY, "platform/replay/Replay", __LINE__, __func__, __VA_ARGS__)
#define REPLAY_ERROR(...)                                                                                              \
    STU_Log_Write_At(SEV_ERROR, LC_REPLAY, "platform/replay/Replay", __LINE__, __func__, __VA_ARGS__)

namespace replay {

// The last logged input state of a recording or a playback; reset so the first frame differs.
struct Replay_Run {
    int16_t x;
    int16_t y;
    int16_t buttons;
    uint8_t key_pressed;
    uint32_t packed_key;
    uint32_t first_index;
    uint32_t count;
};

// A note of the game in a RECORD or REPLAY log: the frame to come, the place, the digest.
struct Game_Note {
    uint32_t index = 0;
    std::string place;
    std::string digest;
};

struct Replay_Frame {
    int valid;
    uint32_t index;
    unsigned long long timestamp;
    int x;
    int y;
    int buttons;
    int key_pressed;
    unsigned key_count;
    unsigned packed_key;
    unsigned long long delta;
};

struct Record_State {
    int active = 0;
    // The recording's file and its log: once either cannot be written, the recording stops there.
    STU_Stream file;
    STU_Stream log;
    int failed = 0;
    // A recording begins (its files emptied and its header written) at its first frame, or at a stop
    // before one; until then its files are held as they stood, with whether its start made them.
    bool begun = false;
    bool made = false;
    bool log_made = false;
    uint32_t seed = 0;
    uint32_t frames = 0;
    uint64_t start_ms = 0;
    uint64_t previous_t = 0;
    Replay_Run run = {};
};

struct Play_State {
    int active = 0;
    FILE *file = nullptr;
    // The playback's readable log; the comparison reads the playback's state lines from memory, so
    // that a REPLAY log that cannot be written does not keep the playback from being compared.
    STU_Stream log;
    // The REPLAY log is emptied and takes its header at the playback's first frame, or at a stop
    // before one; until then it is held as it stood, with whether the start made it.
    bool log_begun = false;
    bool log_made = false;
    std::string log_path;
    std::vector<std::string> states;
    uint32_t frame_count = 0;
    uint32_t next_index = 0;
    uint64_t clock_start = 0;
    int clock_started = 0;
    // The first frame's timestamp: a recording's clock starts before the program's start-up and the
    // playback's at the first event pass, so the playback runs from that frame on.
    uint64_t clock_offset = 0;
    char path[GRAF_PATH_MAX] = "";
    // The RECORD log the playback is compared with, held with a shared lock until the comparison: a
    // recording in another run whose log has that name (the same name with another extension) is
    // refused, as one of the played file is, and does not write the log over while it plays.
    FILE *record_log = nullptr;
    Replay_Frame peek = {};
    Replay_Run run = {};
    // The number of the file's line read last, the header's lines counted.
    long line = 0;
    // Set once the file has given no frame (its end, or a line that holds none it can play): it is
    // read no further, so that no line after that one is ever played.
    bool read_over = false;
    // What is wrong with the file where the playback stopped; empty when nothing is.
    std::string fault;
    // The notes of the game: the RECORD log's next, read ahead so that one the playback has not
    // made by its frame parts the two games there; whether the log holds any (a log written before
    // it held them is compared by its input alone, and is no match); and where the playback's game
    // parted from its recording's ("" while it has not).
    Game_Note next_note;
    bool note_held = false;
    bool notes_absent = false;
    // The RECORD log does not end as its recording's stop ends it (a copy that stopped): its notes
    // are compared as far as it holds them, and the end of its notes parts nothing.
    bool record_log_cut = false;
    std::string game_fault;
    // Whether the recorded quit ends the run (a --headless --replay) or stops the playback there,
    // the game going on (a demo, a replay in a window); and whether it stopped there.
    bool quit_ends_run = false;
    bool stopped_at_quit = false;
    // The main menu's own demo, a show after whatever the run played: its verdict says whose it is,
    // so that the log's last verdict is not taken for the run's playback's.
    bool menu_demo = false;
};

extern Record_State m_record;
extern Play_State m_play;
// The seed every clock seeding takes while a recording or playback runs.
extern uint32_t m_run_seed;
extern Replay_Result m_last_result;
extern std::string m_last_fault;
extern std::string m_last_game_fault;

// ---- the layer (Replay_Logs.cpp)

uint64_t Now(void);
// Finishes a recording and a playback however the program ends; registered once, by the first start.
void Register_Exit_Handler(void);
// What stands under a name and is not written (no regular file, or one another run writes) is said
// by that name and the opener's reason.
bool Said_By_Name(int error);

// ---- the readable logs (Replay_Logs.cpp)

// A log that could not be opened, or not written further, takes no more lines: its failure has
// been said once, and its lines are never poured onto standard error instead.
void __attribute__((format(printf, 2, 3))) Log_Printf(STU_Stream &log, const char *format, ...);
void Run_Reset(Replay_Run &run);
// Why a replay file or its log beside it cannot have its whole name; null when both fit.
const char *Name_Too_Long(const char *path, const char *kind, char *log_name, int size);
// name: the log's whole name (Replay_Log_Name); flags and made: STU_Open_Stream_File's. 1 when it
// is open; otherwise why it is not, in why: only a regular file is written, and the open never
// waits (a pipe under the name).
int Open_Log(STU_Stream &log, const char *name, int flags, std::string *why, bool *made = nullptr);
void Write_Log_Header(STU_Stream &log, const char *path, const char *kind);
void Write_Run_Line(STU_Stream &log, const char *prefix, const Replay_Run &run);
// Returns 1 when the state differs from the run's: the finished run is written and a new one
// begins at this frame; otherwise the run grows.
int Track_Run(STU_Stream &log, const char *prefix, Replay_Run &run, uint32_t index, int x, int y, int buttons,
              int key_pressed, uint32_t packed_key);
// What the game stands at when the input's state changes, written after the state line's time.
std::string Game_State(int x, int y);
// The next line of a readable log, without its line end (a CR before it too; a CR elsewhere is
// part of the line): 1. 0 at the log's end, or when it cannot be read further: a last line without
// its line end was cut short (a copy that stopped, a run killed) and is no line a run wrote, read as
// none. A line longer than size - 1 bytes, or holding a NUL byte, is no line a run writes either: it
// is read no further (its tail is never taken for a line of its own) and its refusal returned
// negated.
int Next_Log_Line(FILE *log, char *line, size_t size);

// ---- the frame reader (Replay_Frames.cpp)

// How a replay file's header reads. A recording killed or crashed before its stop holds its frames
// after a frame count of 0, which only the stop overwrites.
enum Header_State {
    HEADER_WHOLE = 0,
    HEADER_EMPTY,
    HEADER_UNREADABLE,
    HEADER_BAD_MAGIC,
    HEADER_CUT,          // it ends inside its first line or its header
    HEADER_NOT_STOPPED,  // frames after "# frame_count=0"
    HEADER_LINE_TOO_LONG,
    HEADER_DAMAGED,  // a setting's line is not as a recording writes it
};
struct Replay_Header {
    unsigned seed = 0;
    unsigned scale = 1;
    unsigned frame_count = 0;
    char mode[32] = "not_recorded";
    char aspect[32] = "not_recorded";
    bool count_given = false;
    bool frames_follow = false;
    int long_line = 0;      // the number of the line too long to hold, with HEADER_LINE_TOO_LONG
    int lines = 0;          // the lines read before the first frame line
    char damage[256] = "";  // with HEADER_DAMAGED: which line, and what is wrong with it
};

// The header's last line: the frame lines' legend.
constexpr const char *REPLAY_LEGEND =
    "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...";

// Text from a file as a message shows it: a control character or a byte above 126 as an escape,
// and no more than 80 characters shown, escapes counted, so that the reason after it in a message
// is never cut.
std::string Shown(const std::string &text);
// Reads the header from the file's start; a file that can be played is left at its first frame line.
Header_State Read_Header(FILE *file, Replay_Header *header);
// The next frame of the playback's file, kept in m_play.peek until it is consumed. 0 when there is
// none.
int Peek_Frame(void);
void Consume_Frame(void);

// ---- the comparison (Replay_Compare.cpp)

// played and count: the frames of the playback that just stopped (0 and 0 for a comparison on
// its own); recorded: the frame count of the replay file's header; compared: the recorded frames
// the comparison covers (recorded, or those up to the recorded quit a playback stopped at: the
// RECORD log's states after it are not compared); replayed: the playback's state lines (null: the
// REPLAY log is read, its notes of the game too); fault: what is wrong with the replay file where
// the playback stopped ("" when nothing); notes: where the playback's game parted from its
// recording's ("" when it did not), and whether the RECORD log notes the game at all. The result
// holds the verdict; the mismatches are returned, or -1 when a log is missing or the RECORD log is
// not whole. whose: what begins each verdict line ("" for the run's own playback).
struct Notes_Outcome {
    std::string game_fault;
    bool recorded_any = true;
};
int Compare_Logs(const char *path, uint32_t played, uint32_t count, uint32_t recorded, uint32_t compared,
                 const std::vector<std::string> *replayed, const char *fault, Notes_Outcome *notes,
                 Replay_Result *result, const char *whose = "");
// Whether a RECORD log ends as the stop of a recording of frames frames ends it.
bool Record_Log_Whole(FILE *log, uint32_t frames);

// ---- recording and playback

// Empty a recording's files, or a playback's log, and write their headers, at the first frame or
// note of the game (or a stop before either). Begin_Recording: false when the recording cannot begin.
bool Begin_Recording(void);
void Begin_Play_Log(void);
// Flushes what the recording wrote; one of its files that could not be written whole fails it
// (false).
bool Keep_Recording_Whole(void);
// For the exit handler: what a run that ends before its first frame leaves.
void Abandon_Recording(void);
void Abandon_Play_Log(void);

// ---- the notes of the game (Replay_Notes.cpp)

// The note a stop makes of the game: the recording's always, a playback's when it played every
// frame of its file. A playback's is compared with its recording's at once, as every note of its.
void Note_Game_At_Stop(void);
// A playback's start reads the RECORD log's first note ahead (none: the playback is compared by
// its input alone, and is no match).
void Start_Notes(void);
// With next_index frames played (before the next is injected, or at the stop): a note the recording
// made by then that the playback has not made parts the two games (false; an injection stops the
// playback).
bool Notes_Made_By(uint32_t next_index);
// Where the notes of a RECORD and a REPLAY log part, read from where each file stands; "" when
// they agree. recorded_any: whether the RECORD log holds any.
std::string Compare_Notes(FILE *record_log, FILE *replay_log, bool *recorded_any);

}  // namespace replay
