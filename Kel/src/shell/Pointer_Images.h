// The pointer images the screens of several subsystems set: image numbers of the palette's sixteen
// pointer pictures, as a Mouse_List_Entry names them.
#pragma once

#include <cstdint>

#include "Mouse.h"

constexpr int16_t POINTER_PLAIN = 1;
constexpr int16_t POINTER_REFUSED = 3;  // no target under the pointer
constexpr int16_t POINTER_HOURGLASS = 6;

// The hourglass over the whole screen, while the computer or the world turn works.
extern Mouse_List_Entry mouse_list_hourglass[1];
