// The entries of SOUNDFX.LBX that the screens of several subsystems play.
#pragma once

#include <cstdint>

// Silence: playing it cuts off the sound that was playing.
constexpr int16_t SILENT_SOUND = 106;
