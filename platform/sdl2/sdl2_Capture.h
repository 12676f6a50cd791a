// Capture of what the player sees and hears into a folder: raw 24-bit RGB video at a constant
// frame rate ("video_rgb24.raw"), the mixed sound ("audio.wav") and "capture_info.txt".
#pragma once

#include <cstdint>

// 0 when started; 1, said on standard error with the reason, when it cannot start: its folder
// cannot be made, or one of its files cannot be written (only a regular file, or a link to one, is
// written, never a pipe, a device, a socket or a folder under the name, and no open waits), or
// another run captures into the folder (its files are locked from its start until its stop has
// written its description). A start refused leaves an earlier capture in the folder as it was:
// every file is opened before any is emptied, and only a file the start made is removed again.
// Nothing is emptied or written before the first frame (or a stop before one): then the new
// description (no frame yet) replaces an earlier one before the video is emptied, and one that
// cannot be written fails the capture with the earlier one whole. The sound file is emptied only
// once the sound's format is known too; a capture that ends without sound removes the one it made,
// and leaves an earlier one.
int Platform_Capture_Start(const char *folder, int fps);
// The rates a capture takes: whole frames a second, timed on a millisecond clock.
constexpr int CAPTURE_FPS_MIN = 1;
constexpr int CAPTURE_FPS_MAX = 1000;
// 1 and the rate when text is a whole number from CAPTURE_FPS_MIN to CAPTURE_FPS_MAX; 0 otherwise.
int Platform_Capture_Parse_Fps(const char *text, int *fps);
void Platform_Capture_Stop(void);
// For the program's end, however it ends: a capture that began is stopped; one that ends before its
// first frame (a fatal error at start-up) leaves what stood in its folder as it was, said once.
void Platform_Capture_End_At_Exit(void);
int Platform_Capture_Active(void);
// 1 when the capture started last could not start, or stopped because a file of it could not be
// written whole (the sound file that could not be emptied for its header, each write of the video
// and the sound, the WAV header's sizes at the stop, capture_info.txt, each flush and close): said
// once on standard error, "[capture] failed at frame N: ...", and never as stopped.
int Platform_Capture_Failed(void);
// Why the last start was refused, as said on standard error ("" when it started).
const char *Platform_Capture_Start_Refusal(void);
void Platform_Capture_Video_Frame(const uint8_t *pixels, int width, int height, const uint8_t *palette_rgba);
void Platform_Capture_Set_Audio_Format(int frequency, int channels, int bits, int is_float);
// Runs on the mixer's audio thread.
void Platform_Capture_Audio(const uint8_t *data, int length);
uint64_t Platform_Capture_Frame_Count(void);
// Test seam: the capture's millisecond clock (null restores Platform_Get_Millies). Kept apart from
// Platform_Services like Platform_Set_Clock: only a test swaps it, and without the other clocks.
void Platform_Capture_Set_Clock(uint64_t (*clock)(void));
