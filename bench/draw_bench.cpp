// Debug drawing side by side with SDL's software renderer doing the same
// work on the same pixels. Pairs share a prefix: compare BM_X/vornik with BM_X/sdl.
//
//   BM_Wipe         the screen transition's frame: 64 opaque 22 × 22 rectangles
//   BM_Lines        100 one-pixel lines across the screen
//   BM_HalfAlpha    one 200 × 200 rectangle at alpha 0.5 (the vector path)

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/BitmapData.h"
#include "vornik/VNK.h"
#include "vornik/utils/Draw.h"

using vornik::VNK;
using vornik::utils::Draw;

namespace {

constexpr int kScreen = 352, kCells = 8, kCell = kScreen / kCells, kLines = 100;

// A 352 × 352 opaque screen bitmap, with an SDL surface and renderer over the same pixels.
struct Screen {
    std::shared_ptr<platform::BitmapData> bitmap =
        std::make_shared<platform::BitmapData>(kScreen, kScreen, false, 0xFF336699);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(bitmap->data(), kScreen, kScreen, 32, kScreen * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = nullptr;

    explicit Screen(bool withRenderer = true) {
        if (withRenderer) renderer = SDL_CreateSoftwareRenderer(surface);
        VNK::renderMode = vornik::RenderMode::BUFFER;
        Draw::init();
        Draw::setTarget(bitmap);
    }
    ~Screen() {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The wipe at half scale: each rectangle half its cell, centred.
void BM_Wipe_vornik(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) Draw::rect(i * kCell + 11, j * kCell + 11, 22, 22, 0);
        benchmark::ClobberMemory();
    }
}

void BM_Wipe_sdl(benchmark::State& state) {
    Screen s(false);
    const Uint32 black = SDL_MapRGB(s.surface->format, 0, 0, 0);
    for (auto _ : state) {
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                const SDL_Rect r{i * kCell + 11, j * kCell + 11, 22, 22};
                SDL_FillRect(s.surface, &r, black);
            }
        benchmark::ClobberMemory();
    }
}

void BM_Lines_vornik(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) Draw::line(0, i * 3, kScreen - 1, kScreen - 1 - i * 3, 0xFFFFFF);
        benchmark::ClobberMemory();
    }
}

void BM_Lines_sdl(benchmark::State& state) {
    Screen s;
    SDL_SetRenderDrawColor(s.renderer, 255, 255, 255, 255);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) SDL_RenderDrawLine(s.renderer, 0, i * 3, kScreen - 1, kScreen - 1 - i * 3);
        SDL_RenderFlush(s.renderer);
        benchmark::ClobberMemory();
    }
}

void BM_HalfAlpha_vornik(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        Draw::rect(76, 76, 200, 200, 0xFFFFFF, 0.5);
        benchmark::ClobberMemory();
    }
}

void BM_HalfAlpha_sdl(benchmark::State& state) {
    Screen s;
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, 255, 255, 255, 128);
    const SDL_Rect r{76, 76, 200, 200};
    for (auto _ : state) {
        SDL_RenderFillRect(s.renderer, &r);
        SDL_RenderFlush(s.renderer);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_Wipe_vornik)->Name("BM_Wipe/vornik");
BENCHMARK(BM_Wipe_sdl)->Name("BM_Wipe/sdl");
BENCHMARK(BM_Lines_vornik)->Name("BM_Lines/vornik");
BENCHMARK(BM_Lines_sdl)->Name("BM_Lines/sdl");
BENCHMARK(BM_HalfAlpha_vornik)->Name("BM_HalfAlpha/vornik");
BENCHMARK(BM_HalfAlpha_sdl)->Name("BM_HalfAlpha/sdl");
