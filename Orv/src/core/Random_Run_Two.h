// Two draws of a run in one call, for loops that draw their numbers in pairs.
#pragma once

#include <cstdint>

#include "random.h"

// Two draws in a row, from 1 to n1 and from 1 to n2: what two RANDOM_RUN give, with both steps
// of the register taken from the state at once (the second step's taps are bits the first only
// shifts down; its feedback's top bit is the first's tap parity), so that loops drawing pairs
// wait on the register half as long.
#define RANDOM_RUN_TWO(run, n1, n2, first, second)                                                                     \
    Random_Run_Draw_Two((run), (n1), (n2), (first), (second), __FILE__, __LINE__, __func__)
inline void Random_Run_Draw_Two(Random_Run &run, int16_t n1, int16_t n2, int16_t *first, int16_t *second,
                                const char *file, int line, const char *function)
{
    uint32_t s = run.seed;
    uint32_t taps1 = (s ^ (s >> 1) ^ (s >> 2) ^ (s >> 4) ^ (s >> 6)) & 0x1FFu;
    uint32_t u = s >> 9;
    uint32_t taps2 = (u ^ (u >> 1) ^ (u >> 2) ^ (u >> 4) ^ (u >> 6)) & 0x1FFu;
    uint32_t fed1 = random_tables.prefix_xor[taps1] ^ ((0u - (s >> 31)) & 0x1FFu);
    uint32_t s1 = u | (fed1 << 23);
    if (run.traced || n1 <= 0 || n2 <= 0 || n1 > RANDOM_RECIPROCALS || n2 > RANDOM_RECIPROCALS || s1 == 0) {
        *first = Random_Run_Draw(run, n1, file, line, function);
        *second = Random_Run_Draw(run, n2, file, line, function);
        return;
    }
    uint32_t top1 = (uint32_t)__builtin_parity(taps1) ^ (s >> 31);
    uint32_t fed2 = random_tables.prefix_xor[taps2] ^ ((0u - top1) & 0x1FFu);
    uint32_t s2 = (s1 >> 9) | (fed2 << 23);
    run.seed = s2 == 0 ? RANDOM_ZERO_RESTART : s2;
    run.draws += 2;
    uint32_t value1 = random_tables.reversed[fed1];
    uint32_t value2 = random_tables.reversed[fed2];
    uint32_t q1 = (uint32_t)((value1 * random_tables.reciprocal[n1]) >> 32);
    uint32_t q2 = (uint32_t)((value2 * random_tables.reciprocal[n2]) >> 32);
    *first = (int16_t)(value1 - q1 * (uint32_t)n1 + 1);
    *second = (int16_t)(value2 - q2 * (uint32_t)n2 + 1);
}
