// The one deterministic generator behind all chance in the game, with a per-draw trace when a
// seed was given on the command line.
#pragma once

#include <cstdint>

constexpr uint32_t RANDOM_LOAD_STATE = 0x35683568;
constexpr uint32_t RANDOM_ZERO_RESTART = 0x30BE;

extern uint32_t random_seed;
extern uint64_t g_random_call_count;
extern uint64_t g_rng_segment;
extern uint64_t g_rng_seg_idx;

// A draw from 1 to n (n above 512 still gives at most 512). n of 0 or below logs an error and gives 1.
int16_t Random(int16_t n);
int16_t Random_at(int16_t n, const char *file, int line, const char *function);
#define RANDOM(n) Random_at((n), __FILE__, __LINE__, __func__)

// A run of draws on a local copy of the generator, for a loop that draws thousands of numbers
// while nothing else draws: the same numbers as RANDOM, the state and the draw counters written
// back by Random_Run_End. With a seed given on the command line every draw is traced, so a run
// then draws through RANDOM.
struct Random_Run {
    uint32_t seed;
    uint64_t draws;
    bool traced;
};
Random_Run Random_Run_Begin(void);
void Random_Run_End(Random_Run &run);
// Per nine feedback bits, their prefix XOR; per nine bits, their order reversed; per range n up
// to 512, 2^32 / n + 1, which divides any nine-bit value by n exactly with a multiply and a shift.
constexpr int RANDOM_RECIPROCALS = 512;
struct Random_Tables {
    uint16_t prefix_xor[512];
    uint16_t reversed[512];
    uint64_t reciprocal[RANDOM_RECIPROCALS + 1];
};
extern const Random_Tables random_tables;

#define RANDOM_RUN(run, n) Random_Run_Draw((run), (n), __FILE__, __LINE__, __func__)
inline int16_t Random_Run_Draw(Random_Run &run, int16_t n, const char *file, int line, const char *function)
{
    if (run.traced || n <= 0) {
        Random_Run_End(run);
        int16_t result = Random_at(n, file, line, function);
        run.seed = random_seed;
        return result;
    }
    uint32_t s = run.seed;
    uint32_t fed = random_tables.prefix_xor[(s ^ (s >> 1) ^ (s >> 2) ^ (s >> 4) ^ (s >> 6)) & 0x1FFu];
    fed ^= (0u - (s >> 31)) & 0x1FFu;
    s = (s >> 9) | (fed << 23);
    run.seed = s == 0 ? RANDOM_ZERO_RESTART : s;
    ++run.draws;
    uint32_t value = random_tables.reversed[fed];
    if (n > RANDOM_RECIPROCALS) return (int16_t)((int16_t)value % n + 1);
    uint32_t quotient = (uint32_t)((value * random_tables.reciprocal[n]) >> 32);
    return (int16_t)(value - quotient * (uint32_t)n + 1);
}

void Set_Random_Seed(uint32_t seed);
uint32_t Get_Random_Seed(void);
void Randomize(void);

// Index chosen with probability proportional to its weight. Weights whose sum reaches 512 are
// halved in the caller's array until it does not.
int16_t Get_Weighted_Choice(uint16_t *weights, int16_t count);
int16_t Get_Weighted_Choice_Long(int32_t *weights, int16_t count);
