// Capture of what the player sees and hears into a folder: raw 24-bit RGB video at a constant
// frame rate ("video_rgb24.raw"), the mixed sound ("audio.wav") and "capture_info.txt".
#pragma once

#include <cstdint>

// 0 when started; 1, said on standard error, when it cannot start.
int Platform_Capture_Start(const char *folder, int fps);
void Platform_Capture_Stop(void);
int Platform_Capture_Active(void);
// 1 when the capture started last stopped because a file of it could not be written whole (each
// write of the video and the sound, the WAV header's sizes at the stop, capture_info.txt, each
// flush and close): said on standard error, "[capture] failed: ...", and never as stopped.
int Platform_Capture_Failed(void);
void Platform_Capture_Video_Frame(const uint8_t *pixels, int width, int height, const uint8_t *palette_rgba);
void Platform_Capture_Set_Audio_Format(int frequency, int channels, int bits, int is_float);
// Runs on the mixer's audio thread.
void Platform_Capture_Audio(const uint8_t *data, int length);
uint64_t Platform_Capture_Frame_Count(void);
// Test seam: the capture's millisecond clock (null restores Platform_Get_Millies). Kept apart from
// Platform_Services like Platform_Set_Clock: only a test swaps it, and without the other clocks.
void Platform_Capture_Set_Clock(uint64_t (*clock)(void));
