/*
 * Steps a 32-bit feedback shift register nine bits at a time and turns each nine-bit value into a
 * draw from 1 to n. Single draws, runs on a local copy and the weighted choices all share the
 * state in random_seed, so one draw more or less shifts the results after it. Seeding opens a new
 * segment, whose draw index restarts while the total call count goes on. The tables built here
 * serve the inlined Random_Run_Draw, which has to give the same numbers as Random_Draw.
 */
#include "random.h"

#include <cstdio>

#include "Core_Services.h"
#include "ORV2.h"
#include "STU_Log.h"

uint32_t random_seed = RANDOM_LOAD_STATE;
uint64_t g_random_call_count = 0;
uint64_t g_rng_segment = 0;
uint64_t g_rng_seg_idx = 0;

namespace {

// Bit b moves to bit 8 - b: 1 becomes 256, 3 becomes 384.
struct Reversed_9_Bits {
    uint16_t v[512];
    constexpr Reversed_9_Bits() : v()
    {
        for (int i = 0; i < 512; ++i) {
            for (int b = 0; b < 9; ++b) {
                if (i & (1 << b)) v[i] = (uint16_t)(v[i] | (1 << (8 - b)));
            }
        }
    }
    constexpr uint16_t operator[](uint32_t i) const { return v[i]; }
};
constexpr Reversed_9_Bits m_reversed_9_bits;

constexpr Random_Tables Make_Random_Tables(void)
{
    Random_Tables t{};
    for (int i = 0; i < 512; ++i) {
        int running = 0;
        for (int b = 0; b < 9; ++b) {
            // Bit b of the entry is the parity of bits 0 to b of i: 1 gives 0x1FF, 3 gives 0x001.
            running ^= (i >> b) & 1;
            if (running) t.prefix_xor[i] = (uint16_t)(t.prefix_xor[i] | (1 << b));
        }
        t.reversed[i] = m_reversed_9_bits[(uint32_t)i];
    }
    // The + 1 keeps exact multiples from falling one short: 6 * 715827882 is 4294967292, below
    // 2^32, so 6 / 6 would come out as 0.
    for (int n = 1; n <= RANDOM_RECIPROCALS; ++n) t.reciprocal[n] = (uint64_t{1} << 32) / (uint64_t)n + 1;
    return t;
}

int16_t Random_Draw(int16_t n, const char *caller, const char *file, int line)
{
    if (n <= 0) {
        // The DOS engine ended the program here ("RND no 0's"); a bad range is a caller's
        // fault that the game survives, so it is logged and the smallest result given.
        STU_LOG(SEV_ERROR, LC_RANDOM, "RND no 0's: Random(%d) called by %s at %s:%d; result 1", (int)n,
                caller != nullptr ? caller : "?", file != nullptr ? file : "?", line);
        return 1;
    }
    // Nine steps of the feedback register at once. Step k feeds back s_k ^ s_k+1 ^ s_k+2 ^ s_k+4 ^
    // s_k+6 ^ (the bit fed back by step k - 1, s_31 for the first step), so the nine bits fed back
    // are a running XOR of the taps; the first one fed back is the value's highest bit.
    uint32_t s = random_seed;
    uint32_t fed = (s ^ (s >> 1) ^ (s >> 2) ^ (s >> 4) ^ (s >> 6)) & 0x1FFu;
    // Doubling the shift each time carries every bit into all higher ones, a prefix XOR without a
    // loop; the mask then drops what spilled past bit 8.
    fed ^= fed << 1;
    fed ^= fed << 2;
    fed ^= fed << 4;
    fed ^= fed << 8;
    fed &= 0x1FFu;
    // s_31 enters the first step and, through it, each later one, so it flips all nine bits.
    if (s >> 31) fed ^= 0x1FFu;
    uint16_t value = m_reversed_9_bits[fed];
    s = (s >> 9) | (fed << 23);
    // A zero state would feed back zeros for good. Only a seed of 0 leads here: its first draw
    // gives 1, then the register restarts.
    if (s == 0) s = RANDOM_ZERO_RESTART;
    random_seed = s;
    // From state 1, fed and value are both 0x1FF, so n = 6 gives 511 % 6 + 1 = 2.
    return (int16_t)((int16_t)value % n + 1);
}

}  // namespace

// Advances the shared state but neither counts nor traces the draw.
int16_t Random(int16_t n) { return Random_Draw(n, "?", "?", 0); }

int16_t Random_at(int16_t n, const char *file, int line, const char *function)
{
    ++g_random_call_count;
    ++g_rng_seg_idx;
    uint32_t before = random_seed;
    int16_t result = Random_Draw(n, function, file, line);
    if (_cmd_line_seed != 0) {
        const char *func = function != nullptr ? function : "?";
        const char *at = file != nullptr ? file : "?";
        fprintf(
            stderr,
            "[RNG-CALL] seg=%lu  sidx=%lu  call=%llu  n=%d  before=0x%08X  after=0x%08X  result=%d  func=%s  at=%s:%d\n",
            (unsigned long)g_rng_segment, (unsigned long)g_rng_seg_idx, (unsigned long long)g_random_call_count, (int)n,
            before, random_seed, (int)result, func, at, line);
        STU_LOG(
            SEV_INFO, LC_RANDOM,
            "[RNG-CALL] seg=%lu  sidx=%lu  call=%llu  n=%d  before=0x%08X  after=0x%08X  result=%d  caller=%s  caller_at=%s:%d",
            (unsigned long)g_rng_segment, (unsigned long)g_rng_seg_idx, (unsigned long long)g_random_call_count, (int)n,
            before, random_seed, (int)result, func, at, line);
    }
    return result;
}

const Random_Tables random_tables = Make_Random_Tables();

Random_Run Random_Run_Begin(void) { return Random_Run{random_seed, 0, _cmd_line_seed != 0}; }

void Random_Run_End(Random_Run &run)
{
    // A traced run drew through Random_at, which has already updated the state and the counters.
    if (run.traced) return;
    random_seed = run.seed;
    g_random_call_count += run.draws;
    g_rng_seg_idx += run.draws;
    // Random_Run_Draw also ends a run midway when n is 0 or below; zeroed here, its draws are not
    // counted twice.
    run.draws = 0;
}

void Set_Random_Seed(uint32_t seed)
{
    ++g_rng_segment;
    g_rng_seg_idx = 0;
    STU_LOG(SEV_INFO, LC_RANDOM, "[RNG] Set_Random_Seed(0x%08X = %u)  (was 0x%08X)  seg=%lu  random_calls=%llu", seed,
            seed, random_seed, (unsigned long)g_rng_segment, (unsigned long long)g_random_call_count);
    random_seed = seed;
}

uint32_t Get_Random_Seed(void) { return random_seed; }

void Randomize(void)
{
    uint32_t timer = Core_Clock_Seed();
    ++g_rng_segment;
    g_rng_seg_idx = 0;
    STU_LOG(SEV_INFO, LC_RANDOM,
            "[RNG] Randomize() called  timer=0x%08X  (clobbers prior seed 0x%08X)  seg=%lu  random_calls=%llu", timer,
            random_seed, (unsigned long)g_rng_segment, (unsigned long long)g_random_call_count);
    random_seed = timer;
}

int16_t Get_Weighted_Choice(uint16_t *weights, int16_t count)
{
    if (weights == nullptr || count <= 0) return 0;
    // The sum is kept wide: a 16-bit sum could wrap past 512 and skip the halving.
    uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += weights[i];
        // A draw cannot exceed 512, so a larger total would leave the last weights out of reach.
        // {600, 200} becomes {300, 100}, and the sum restarts from the first weight.
        if (total >= 512) {
            for (int k = 0; k < count; ++k) weights[k] = (uint16_t)(weights[k] >> 1);
            total = 0;
            i = -1;
        }
    }
    // Returns without drawing, so the generator's sequence does not move.
    if (total == 0) return 0;
    int32_t r = RANDOM((int16_t)total);
    for (int i = 0; i < count; ++i) {
        // r is above 0 before each subtraction, so a weight of 0 is passed over.
        r -= weights[i];
        if (r <= 0) return (int16_t)i;
    }
    return (int16_t)(count - 1);
}

int16_t Get_Weighted_Choice_Long(int32_t *weights, int16_t count)
{
    if (weights == nullptr || count <= 0) return 0;
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += weights[i];
        if (total >= 512) {
            // Small weights can vanish beside a large one: {1000000, 1000} is halved eleven times
            // to {488, 0}, and index 1 can no longer be chosen.
            for (int k = 0; k < count; ++k) weights[k] = weights[k] / 2;
            total = 0;
            i = -1;
        }
    }
    if (total <= 0) return 0;
    int64_t r = RANDOM((int16_t)total);
    for (int i = 0; i < count; ++i) {
        r -= weights[i];
        if (r <= 0) return (int16_t)i;
    }
    return (int16_t)(count - 1);
}
