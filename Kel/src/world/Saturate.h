// A game quantity is computed wide and stored in its 16-bit field saturated, never wrapped.
#pragma once

#include <cstdint>

// The value held to -32768..32767.
inline int16_t Saturate_I16(int64_t value)
{
    return (int16_t)(value > INT16_MAX ? INT16_MAX : value < INT16_MIN ? INT16_MIN : value);
}

// The value held to 0..32767: a cost, a price or a count that is never below nothing.
inline int16_t Saturate_Nonnegative_I16(int64_t value)
{
    return (int16_t)(value > INT16_MAX ? INT16_MAX : value < 0 ? 0 : value);
}
