// The crash reporter: on a fault, the buffered log, a one-line reason and the files the run leaves
// unfinished go to the log, then the reason, those files and a back-trace to standard error, as
// far as it takes them at once, before the process dies by its signal.
#pragma once

void STU_BRAK_Install(void);
// Formats one report line, logs it at FATAL, flushes the log and prints it to standard error with
// a newline. Not for signal handlers (it formats with stdio).
void STU_BRAK_Emit(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Notes of the files the run is writing that a sudden end leaves unfinished (a recording, a
// capture), one a slot, each a whole line with its end: the crash report says them, as does
// whatever else ends the program at once (STU_BRAK_Say_Unfinished_Files). A note holds a whole
// path and its words.
constexpr int STU_BRAK_UNFINISHED_FILE_SLOTS = 4;
// Sets a slot's note; nullptr or "" clears it, once the file is finished or given up. Not from a
// signal handler; a handler that comes while a note changes says the note before or after.
void STU_BRAK_Set_Unfinished_File(int slot, const char *note);
// Says every note set, in the log, then on standard error (only what it takes at once once its
// waits are stopped: a quit pending, a crash); how many. Async-signal-safe.
int STU_BRAK_Say_Unfinished_Files(void);
