// The pointer images the screens of several subsystems set: image numbers of the palette's sixteen
// pointer pictures, as a Mouse_List_Entry names them.
#pragma once

#include <cstdint>

constexpr int16_t POINTER_PLAIN = 1;
constexpr int16_t POINTER_REFUSED = 3;  // no target under the pointer
constexpr int16_t POINTER_HOURGLASS = 6;
