// The cost of turning the 320 x 200 page of palette indices into the texture's ARGB8888
// pixels, next to a plain copy of the same 256,000 output bytes. The ratio is printed, for the
// conversion this processor takes and for the table conversion of processors without byte
// permutes, so that the table loop is measured on every machine.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sdl2_Video.h"

namespace {

struct Present_Data {
    std::vector<uint8_t> page = std::vector<uint8_t>(64000);
    std::vector<uint8_t> palette = std::vector<uint8_t>(1024);
    std::vector<uint32_t> source = std::vector<uint32_t>(64000);
    std::vector<uint32_t> out = std::vector<uint32_t>(64000);
    Present_Data()
    {
        for (int i = 0; i < 64000; ++i) page[i] = (uint8_t)((i * 7 + i / 320) & 0xFF);
        for (int i = 0; i < 1024; ++i) palette[i] = (uint8_t)(i * 3);
        for (int i = 0; i < 64000; ++i) source[i] = (uint32_t)i;
    }
};

Present_Data &Data(void)
{
    static Present_Data data;
    return data;
}

using Page_Conversion = void (*)(const uint8_t *page, const uint8_t *palette_rgba, void *out, int pitch);

// One page conversion: the one this processor takes, or the table conversion of the others.
void BM_Page_To_ARGB8888(benchmark::State &state, Page_Conversion convert)
{
    Present_Data &d = Data();
    for (auto _ : state) {
        convert(d.page.data(), d.palette.data(), d.out.data(), 320 * 4);
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * 256000);
}
BENCHMARK_CAPTURE(BM_Page_To_ARGB8888, this_processor, sdl2_Convert_Page_ARGB8888);
BENCHMARK_CAPTURE(BM_Page_To_ARGB8888, table, sdl2_Convert_Page_ARGB8888_Table);

void BM_Memcpy_Same_Output(benchmark::State &state)
{
    Present_Data &d = Data();
    for (auto _ : state) {
        std::memcpy(d.out.data(), d.source.data(), 256000);
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * 256000);
}
BENCHMARK(BM_Memcpy_Same_Output);

// The conversion SDL itself would do: an 8-bit surface with a palette blitted into ARGB8888.
void BM_SDL_Blit_8_To_ARGB8888(benchmark::State &state)
{
    Present_Data &d = Data();
    SDL_Surface *indexed = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface *argb =
        SDL_CreateRGBSurfaceWithFormatFrom(d.out.data(), 320, 200, 32, 320 * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = {d.palette[i * 4], d.palette[i * 4 + 1], d.palette[i * 4 + 2], 255};
    SDL_SetPaletteColors(indexed->format->palette, colors, 0, 256);
    for (auto _ : state) {
        SDL_LockSurface(indexed);
        for (int y = 0; y < 200; ++y)
            std::memcpy((uint8_t *)indexed->pixels + y * indexed->pitch, &d.page[y * 320], 320);
        SDL_UnlockSurface(indexed);
        SDL_BlitSurface(indexed, nullptr, argb, nullptr);
        benchmark::DoNotOptimize(d.out.data());
    }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(indexed);
}
BENCHMARK(BM_SDL_Blit_8_To_ARGB8888);

// The fastest of many short rounds, so that rounds in which the process lost its processor to
// others on a shared machine drop out.
template <typename F> double Best_Nanoseconds(F work)
{
    constexpr int rounds = 100, calls = 20;
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work();
        double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
        best = ns < best ? ns : best;
    }
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Present_Data &d = Data();
    double convert = Best_Nanoseconds([&] {
        sdl2_Convert_Page_ARGB8888(d.page.data(), d.palette.data(), d.out.data(), 320 * 4);
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    });
    double table = Best_Nanoseconds([&] {
        sdl2_Convert_Page_ARGB8888_Table(d.page.data(), d.palette.data(), d.out.data(), 320 * 4);
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    });
    double copy = Best_Nanoseconds([&] {
        std::memcpy(d.out.data(), d.source.data(), 256000);
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    });
    std::printf("present conversion %.1f us, memcpy of the same output %.1f us, ratio %.2f (goal <= 2)\n",
                convert / 1000.0, copy / 1000.0, convert / copy);
    std::printf("table conversion (processors without byte permutes) %.1f us, ratio %.2f to the memcpy\n",
                table / 1000.0, table / copy);
    return 0;
}
