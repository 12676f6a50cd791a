// Whether a picture fits where it is drawn: the one place that decides it. A picture rendered
// into a bitmap or a buffer of fixed size takes its header and width x height pixels; the sizes
// are computed wide, so that no width or height read from an archive wraps the product into a
// small one. A picture that does not fit is refused: the caller goes on without it, and the log
// names the archive and the entry it came from (once per picture).
#pragma once

#include <cstdint>

// The bytes a bitmap of width x height pixels takes, header included.
uint64_t Picture_Bitmap_Bytes(uint32_t width, uint32_t height);

// 1 when the picture (either form of Picture_Header) rendered into a bitmap takes at most
// target_bytes; 0, with a warning naming it, when it takes more, and 0 for no picture.
int Picture_Fits(const uint8_t *picture, uint64_t target_bytes);
