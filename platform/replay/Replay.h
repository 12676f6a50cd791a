// Recording and replay of the input of every event pass, with a readable log of the state
// changes beside each, a comparison of the two logs when a playback stops, and the demo.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr const char *REPLAY_MAGIC = "# Tolva Replay v2";
constexpr int REPLAY_MAGIC_LENGTH = 17;
// The lines a recording's header has: the magic, five settings and the frame count, the legend.
constexpr int REPLAY_HEADER_LINES = 7;
constexpr const char *DEMO_FILE_NAME = "DEMO.KPZ";
// What begins each verdict of the main menu's own demo ("=== The main menu's demo: PERFECT MATCH: ...").
constexpr const char *MENU_DEMO_VERDICT = "The main menu's demo: ";
// The line the stop writes last in a RECORD log, after the run line of the last frame, followed by
// the frames recorded. A whole log of frames is told by that run line, without this line; a whole
// log of no frame only by this line, as nothing else tells it from a run killed before its first.
constexpr const char *REPLAY_LOG_END = "# end of recording: ";
constexpr uint64_t DEMO_IDLE_MS = 30000;
// A frame's mouse_buttons: the buttons pressed in its event pass (1 left, 2 right), plus those the
// game reads as held until the next pass times REPLAY_HELD_BUTTONS. Its key: the key or run event
// (RUN_EVENT_...) the pass handed to the game, which a playback hands over, or carries out, again.
constexpr int REPLAY_HELD_BUTTONS = 4;

// Start-up's way of filling Platform_Services' random-seed pair and field log, right after the
// platform has started; each call sets only its own members of the installed table.
void Platform_Replay_Register_Random_Seed_Callbacks(uint32_t (*get_seed)(void), void (*set_seed)(uint32_t seed));
void Platform_Replay_Register_Field_Log_Callback(void (*field_log)(char *text, size_t size, int x, int y));

// A game is reproduced from its recording's seed: a recording's start takes one seed from the
// clock (never 0), gives it to the generator through the set-seed callback and writes it in the
// header ("# random_seed=", 0 without a set-seed callback); a playback gives the header's seed to
// the generator. While either runs, every clock seeding of the game takes that seed instead of the
// clock, so a playback meets the values its recording took even when it starts later in the
// program's life than its recording did (a demo started from the main menu); two new games of one
// recording are the same world. 1 with *seed set while one runs (REPLAY_ZERO_SEED_VALUE for a
// header whose seed is 0); 0 otherwise (the caller reads its clock).
int Platform_Replay_Clock_Seed(uint32_t *seed);
constexpr uint32_t REPLAY_ZERO_SEED_VALUE = 0x9E3779B9u;

// Starts recording into path, its readable log beside it; -1 when it cannot: a refusal (a name
// too long for a path, a file or a log that cannot be made, something that is not a regular file
// under either name, which is left as it is and never waited on, a file or log that another run
// records into, a recording or playback running) is said in the log and on standard error, and
// removes the files the start made. The file and its log are locked until the stop: a start on
// either name in another run is refused and leaves them whole. Both are emptied, and their headers
// written, at the first frame (or at a stop before one): a program that ends by itself before it (a
// game data file found damaged at start-up) did not play, and leaves what stood under both names
// as it was, removing what its start made. Each frame reaches the file, and
// each state change the log, in the event pass that captured it: a run killed keeps them, with a
// frame count of 0, which only the stop overwrites.
int Platform_Record_Start(const char *path);
void Platform_Record_Stop(void);
int Platform_Record_Active(void);
// 1 when the last recording asked for was refused, or stopped because its file or its log could not
// be written whole (each write, the flush, the frame count at the end and the close are checked):
// said in the log and in one line on standard error, and the file does not hold the run.
int Platform_Record_Failed(void);

// Starts playing path back; refused, with why in Platform_Replay_Start_Error, when it is not a
// replay file, is empty, another run records into it (the file is locked against a recording's
// start until the stop), was cut (inside its header, or frames after a frame count of 0, or no
// frame and a RECORD log without the stop's last line: its recording did not finish), or a line of
// its header's settings is not as a recording writes it, or says a setting twice. Its REPLAY
// log beside it is written as it goes, locked until the stop; one that cannot be opened (another
// run's playback of the file writes it) is said once and the playback goes on: it is compared with
// its recording from the state changes it keeps, as is one whose log could not be written whole.
int Platform_Replay_Start(const char *path);
void Platform_Replay_Stop(void);
int Platform_Replay_Active(void);
// Whether the next playback carries out its recorded quit (a closed window, a quit signal, a
// script's quit or end), ending the run as its recording ended: a --headless --replay. Otherwise
// (a demo, a replay in a window) the playback stops at it, compared up to there, and the game goes
// on under the player's hand. Each playback's stop sets it back to the latter.
void Platform_Replay_End_Run_At_Quit(int ends_run);
// 1 while a playback runs that ends the run where its recording ended (its recorded quit carried
// out, the program's own end where the recorded run ended by itself); 0 while none runs, or one
// that the game goes on after.
int Platform_Replay_Ends_Run(void);

// Writes the comparison of the RECORD and REPLAY logs of a replay file to the program's log;
// returns the mismatches found, or -1 when the replay file or either log cannot be opened or the
// RECORD log is not whole (it does not end with the run line of the last of the frames the replay
// file holds, or, for none, with its header and the stop's last line: never read as a playback that
// differs). The state part of each state line is compared whole, up to its time. A REPLAY log
// that ends before the RECORD log, or a playback that stopped before its last frame, is never
// reported as a perfect match. A CR before a line end of either log is part of the line end; a last
// line without its line end (a log cut short) is no line of its log, neither a state nor a note.
int Platform_Replay_Compare_Logs(const char *path);

// How the last playback ended. A match needs every recorded frame replayed and both logs
// compared without a difference.
enum Replay_Verdict : int {
    REPLAY_VERDICT_NONE = 0,  // no playback has stopped yet
    REPLAY_VERDICT_MATCH = 1,
    REPLAY_VERDICT_MISMATCH = 2,              // the logs differ
    REPLAY_VERDICT_INCOMPLETE = 3,            // stopped before the last recorded frame or state change
    REPLAY_VERDICT_NOT_COMPARED = 4,          // a log could not be opened
    REPLAY_VERDICT_RECORD_LOG_NOT_WHOLE = 5,  // the recording's log was cut: nothing to compare with
    // Its input matched, but the RECORD log notes no game (written before logs noted it, or its notes
    // taken out): the game itself was not compared, and that is no match.
    REPLAY_VERDICT_GAME_NOT_COMPARED = 6,
};
struct Replay_Result {
    int verdict;
    uint32_t frames_played;
    uint32_t frame_count;
    int mismatches;
    int state_changes;
    // What is wrong with the replay file where the playback stopped: a line that is no frame line
    // as a recording writes it, a line after the header's last frame, the file's end short of it
    // ("" when nothing is; a playback so stopped is never a match). Kept until the next playback.
    const char *file_fault = "";
    // Where the playback's game parted from its recording's, said for the user ("" when it did not;
    // a playback so stopped does not match). Kept until the next playback.
    const char *game_fault = "";
};
const Replay_Result *Platform_Replay_Last_Result(void);
// Why the last Platform_Replay_Start was refused ("" when it was not), for the user.
const char *Platform_Replay_Start_Error(void);

// A place where a playback may part from its recording (a game made or loaded, a world turn
// ended, a battle ended, the game left for the main menu, a quit asked): while a recording or a
// playback runs, its log takes a note of the game there, "GAME  idx=<frame>  <place>
// digest=<digest>", the frame the next to come and the digest what a saved game of the game in
// play would hold (Platform_Services' game_digest). A playback compares each note at once with its
// recording's next, and stops at the first that differs as a playback that does not match, naming
// the place; so it does when it comes to a frame the recording's next note was made before
// without having made that note. Its stop after every frame notes the game once more ("the end"),
// as the recording's stop does. A RECORD log that holds no note (written before logs held them) is
// compared by its input alone, and is no match. A RECORD log cut short (it does not end as its
// recording's stop ends it) is compared as far as it holds whole notes, a note cut without its line
// end being none, and its verdict is that it is not whole. Nothing while neither runs.
void Platform_Replay_Note_Game(const char *place);
constexpr const char *REPLAY_NOTE_AT_STOP = "the end";
constexpr const char *REPLAY_NOTE_AT_QUIT = "a quit asked";
void Platform_Replay_Register_Game_Digest_Callback(void (*digest)(char *text, size_t size));

// Called at the end of each event pass while recording.
void Replay_Capture_Frame(void);
// Called by the event pass in place of real input while playing back: injects the next recorded
// frame, one per call whatever the time, and returns 1; 0 once playback has ended. Only a frame line
// as a recording writes it is injected (its fields of decimal digits without a leading zero, a
// minus only on the pointer's position, the frame's own index, the key exactly when the key count
// is 1, then the line end, LF or CR LF); any other line, wherever it stands, ends the playback
// there, and nothing after it is read, nor is a line after the header's last frame played: the
// file must end there. No empty or comment line stands between frames.
int Replay_Inject_Frame(void);

int Platform_Demo_Start(void);
// The time without input before the main menu's demo: counted afresh on the menu's entry, on every
// input and at a playback's stop (Platform_Playback_Hands_Over).
void Platform_Demo_Reset_Idle_Timer(void);
int Platform_Demo_Idle_Expired(uint64_t milliseconds);
// For tests: the idle timer back to never started.
void Platform_Demo_Forget_Idle_Timer(void);

// The name of a replay file's readable log: the path without its extension, then "-" kind
// ".log". Only a "." in the last path component starts an extension. 1 when the whole name fits
// in out_size - 1 characters; 0, out emptied, when it does not (a name is never cut).
[[nodiscard]] int Replay_Log_Name(const char *path, const char *kind, char *out, int out_size);

// Test seam: the layer's millisecond clock (null restores Platform_Get_Millies). Kept apart from
// Platform_Services like Platform_Set_Clock: only a test swaps it, and without the other clocks.
void Platform_Replay_Set_Clock(uint64_t (*clock)(void));
