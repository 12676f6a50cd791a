// Hand-typed bytes put into a record's or a file's image, bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

inline void Poke(std::vector<uint8_t> &bytes, size_t offset, std::initializer_list<uint8_t> values)
{
    for (uint8_t v : values) bytes.at(offset++) = v;
}

// text and its terminating zero.
inline void Poke_Text(std::vector<uint8_t> &bytes, size_t offset, const char *text)
{
    while (*text != '\0') bytes.at(offset++) = (uint8_t)*text++;
    bytes.at(offset) = 0;
}
