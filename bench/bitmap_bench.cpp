// The software blitter side by side with SDL's own software blitter doing
// the same work on the same pixels, and with memcpy as the physical limit.
// Pairs share a prefix: compare BM_X/.../vornik with BM_X/.../sdl.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/bitmap/Pixels.h"

using platform::BitmapData;

namespace {

// kGame is the side of the game's target and kWindow is the side of the window at twice that size
// (352 × 2 = 704). Each merge frame draws kSprites 16-pixel sprites, picked from kVariants
// differently drawn ones.
constexpr int kGame = 352, kWindow = 704, kSprite = 16, kSprites = 1000, kVariants = 8;

// Sprites like a game's: an opaque body, a one-pixel anti-aliased rim, a
// translucent shadow or glow on some, and empty corners.
std::shared_ptr<BitmapData> makeSprite(int variant) {
    auto b = std::make_shared<BitmapData>(kSprite, kSprite, true, 0);
    // The seed is derived from the variant alone, so every run rebuilds exactly the same pixels
    // for both blitters.
    std::mt19937 rng(uint32_t(variant) * 977u + 1u);
    // The radius is 5.5, 6.5 or 7.5 depending on variant % 3. At 7.5 the rim's outer edge reaches
    // 8 from the centre, which is exactly the sprite's edge.
    double r = 5.5 + variant % 3;
    uint32_t body = 0xFF000000u | (rng() & 0xFFFFFF);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            // This is the distance from the pixel's centre to the sprite's centre at (8, 8). For
            // example, pixel (0, 0) gives hypot(-7.5, -7.5) ≈ 10.6, which is beyond every radius,
            // so corners get only shadow or nothing.
            double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
            uint32_t p = 0;
            // Inside r - 0.5 the pixel is the opaque body. In the one-pixel band up to r + 0.5,
            // alpha falls linearly from 255 to 0. For example, r = 5.5 and d = 5.5 give (6 - 5.5)
            // × 255 = 127.5, truncated to alpha 127.
            if (d < r - 0.5) p = body;
            else if (d < r + 0.5) p = (uint32_t((r + 0.5 - d) * 255) << 24) | (body & 0xFFFFFF);
            else if (variant % 2 == 0 && y > 11) p = 0x60000000;  // shadow under the body
            b->setPixel32(x, y, p);
        }
    return b;
}

// Holds the fixed input shared by the merge and scale benchmarks: the sprite bitmaps, SDL surfaces
// over their pixels, and for each of the 1000 draws a position and a variant index.
struct Scene {
    std::vector<std::shared_ptr<BitmapData>> sprites;
    std::vector<SDL_Surface*> surfaces;
    std::vector<SDL_Point> at;
    std::vector<int> which;

    Scene() {
        for (int v = 0; v < kVariants; ++v) {
            sprites.push_back(makeSprite(v));
            // The surface is built over the bitmap's own buffer with a pitch of 16 × 4 = 64 bytes,
            // so SDL reads the very pixels the engine reads. The bitmap is kept alive in sprites
            // for as long as the surface exists.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(sprites.back()->data(), kSprite, kSprite, 32,
                                                                kSprite * 4, SDL_PIXELFORMAT_ARGB8888);
            // With BLEND, SDL composites with per-pixel alpha, matching the alpha merge done on
            // the engine side.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            surfaces.push_back(s);
        }
        // The fixed seed repeats the layout on every run. Taking % (352 - 16) keeps x and y in
        // 0..335, so each sprite lies wholly inside the target and needs no clipping.
        std::mt19937 rng(42);
        for (int i = 0; i < kSprites; ++i) {
            at.push_back({int(rng() % (kGame - kSprite)), int(rng() % (kGame - kSprite))});
            which.push_back(int(rng() % kVariants));
        }
    }
    // SDL_FreeSurface does not free pixels passed in by the caller, so the bitmaps in sprites
    // still own their buffers.
    ~Scene() {
        for (auto* s : surfaces) SDL_FreeSurface(s);
    }
};

// A function-local static is built on first use and shared by every benchmark, so both sides of a
// pair draw identical sprites at identical places.
Scene& scene() {
    static Scene s;
    return s;
}

// The surface aliases the bitmap's buffer, with a pitch of width × 4 bytes, so whatever SDL writes
// shows up in the bitmap. The caller must free the surface before the bitmap goes away.
SDL_Surface* wrap(BitmapData& b) {
    return SDL_CreateRGBSurfaceWithFormatFrom(b.data(), b.width(), b.height(), 32, b.width() * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

// ---- alpha-merged sprites -------------------------------------------------------

void mergeSprites(benchmark::State& state, bool transparentTarget, bool sdl) {
    Scene& sc = scene();
    // The flag chooses between merging onto an opaque grey background and merging onto fully clear
    // pixels.
    BitmapData target(kGame, kGame, transparentTarget, transparentTarget ? 0x00000000 : 0xFF333333);
    // Holds a snapshot of the starting pixels, restored before every iteration.
    std::vector<uint32_t> clean(target.data(), target.data() + kGame * kGame);
    SDL_Surface* dst = wrap(target);
    const platform::Rectangle rect(0, 0, kSprite, kSprite);
    for (auto _ : state) {
        // The restore runs with timing paused, so only the 1000 blits are measured and each
        // iteration merges onto the same starting picture instead of onto the previous frame's
        // pixels.
        state.PauseTiming();
        std::memcpy(target.data(), clean.data(), clean.size() * 4);
        state.ResumeTiming();
        for (int i = 0; i < kSprites; ++i) {
            if (sdl) {
                SDL_Rect d{sc.at[size_t(i)].x, sc.at[size_t(i)].y, kSprite, kSprite};
                SDL_BlitSurface(sc.surfaces[size_t(sc.which[size_t(i)])], nullptr, dst, &d);
            } else {
                // Copies the whole 16 × 16 source rectangle to the sprite's position. The trailing
                // true is the alpha-merge flag that this section measures.
                target.copyPixels(*sc.sprites[size_t(sc.which[size_t(i)])], rect,
                                  {double(sc.at[size_t(i)].x), double(sc.at[size_t(i)].y)}, nullptr, nullptr, true);
            }
        }
        // DoNotOptimize and ClobberMemory stop the compiler from dropping pixel writes that
        // nothing reads afterwards.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // Items are source pixels: 1000 × 16 × 16 = 256,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
    SDL_FreeSurface(dst);
}

// The same sprites merged by one source-over implementation called directly
// (every one the processor runs, not only the one the dispatcher picks), so
// that the narrower kernels can be measured on a wider machine; this skips
// copyPixels' clipping, which costs little at this size.
void mergeSpritesWith(benchmark::State& state, bool transparentTarget, platform::pixels::OverRectFn rectFn) {
    Scene& sc = scene();
    BitmapData target(kGame, kGame, transparentTarget, transparentTarget ? 0x00000000 : 0xFF333333);
    std::vector<uint32_t> clean(target.data(), target.data() + kGame * kGame);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(target.data(), clean.data(), clean.size() * 4);
        state.ResumeTiming();
        for (int i = 0; i < kSprites; ++i) {
            const SDL_Point p = sc.at[size_t(i)];
            // The destination pointer starts at row p.y, column p.x with a row length of kGame.
            // For p = (10, 20) that is 20 × 352 + 10 = 7050 pixels in. The three kSprite
            // arguments, all 16 here, give the source's row length and the rectangle's size.
            rectFn(target.data() + size_t(p.y) * kGame + size_t(p.x), kGame,
                   sc.sprites[size_t(sc.which[size_t(i)])]->data(), kSprite, kSprite, kSprite);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
}

// ---- opaque full-frame copy -------------------------------------------------------

enum class CopyWith { Vornik, Memcpy, Sdl };

void opaqueCopy(benchmark::State& state, CopyWith how) {
    // The opaque source gets a 3-row band every 7 rows, so its pixels are not all one value.
    BitmapData src(kWindow, kWindow, false, 0xFF102030);
    for (int y = 0; y < kWindow; y += 7) src.fillRect({0, double(y), kWindow, 3}, 0xFF8090A0);
    BitmapData dst(kWindow, kWindow, false, 0);
    SDL_Surface* ss = wrap(src);
    SDL_Surface* ds = wrap(dst);
    // NONE makes SDL copy the pixels straight across, like an opaque copy.
    SDL_SetSurfaceBlendMode(ss, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        switch (how) {
            case CopyWith::Vornik: dst.copyPixels(src, src.rect(), {0, 0}); break;
            case CopyWith::Memcpy: std::memcpy(dst.data(), src.data(), size_t(kWindow) * kWindow * 4); break;
            case CopyWith::Sdl: SDL_BlitSurface(ss, nullptr, ds, nullptr); break;
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Bytes are 704 × 704 × 4 = 1,982,464 per iteration.
    state.SetBytesProcessed(state.iterations() * int64_t(kWindow) * kWindow * 4);
    SDL_FreeSurface(ss);
    SDL_FreeSurface(ds);
}

// ---- nearest 2x scaled draw -------------------------------------------------------

// The game's frame (a transparent bitmap holding opaque pixels) drawn at 2x into the window.
void scale2x(benchmark::State& state, bool sdl, bool opaqueSource) {
    // The fill 0xFF333333 is opaque, so even the transparent variant holds only opaque pixels.
    // Only the bitmap's transparency flag differs between the variants.
    BitmapData src(kGame, kGame, !opaqueSource, 0xFF333333);
    Scene& sc = scene();
    // The sprites are merged once, before timing starts, so the source looks like a finished game
    // frame.
    for (int i = 0; i < kSprites; ++i)
        src.copyPixels(*sc.sprites[size_t(sc.which[size_t(i)])], {0, 0, kSprite, kSprite},
                       {double(sc.at[size_t(i)].x), double(sc.at[size_t(i)].y)}, nullptr, nullptr, true);
    BitmapData dst(kWindow, kWindow, false, 0);
    SDL_Surface* ss = wrap(src);
    SDL_Surface* ds = wrap(dst);
    SDL_SetSurfaceBlendMode(ss, SDL_BLENDMODE_NONE);
    // This matrix is a pure scale by 2 with no translation, so 352 × 2 fills the 704-pixel window
    // exactly.
    platform::Matrix m(2, 0, 0, 2, 0, 0);
    SDL_Rect full{0, 0, kWindow, kWindow};
    for (auto _ : state) {
        if (sdl) SDL_BlitScaled(ss, nullptr, ds, &full);
        else dst.draw(src, &m);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Items are destination pixels: 704 × 704 = 495,616 per iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(kWindow) * kWindow);
    SDL_FreeSurface(ss);
    SDL_FreeSurface(ds);
}

// ---- fillRect -------------------------------------------------------------------------

void fill(benchmark::State& state, bool sdl) {
    BitmapData dst(kWindow, kWindow, true, 0);
    SDL_Surface* ds = wrap(dst);
    uint32_t colour = 0xFF333333;
    for (auto _ : state) {
        if (sdl) SDL_FillRect(ds, nullptr, colour);
        else dst.fillRect(dst.rect(), colour);
        // Toggling the low bit of each colour channel alternates the colour between 0xFF333333 and
        // 0xFF323232, so consecutive fills write different values.
        colour ^= 0x00010101;
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWindow) * kWindow * 4);
    SDL_FreeSurface(ds);
}

// The lambda initialises a namespace-scope constant, so registration runs during static
// initialisation, before main. Kernel names are only known at run time, which this form of
// registration allows for.
const int registered = [] {
    benchmark::RegisterBenchmark("BM_MergeSprites/opaque/vornik", mergeSprites, false, false);
    benchmark::RegisterBenchmark("BM_MergeSprites/opaque/sdl", mergeSprites, false, true);
    benchmark::RegisterBenchmark("BM_MergeSprites/transparent/vornik", mergeSprites, true, false);
    benchmark::RegisterBenchmark("BM_MergeSprites/transparent/sdl", mergeSprites, true, true);
    // Registers one benchmark per source-over kernel and per target kind, for example
    // BM_MergeSprites/opaque/kernel_ followed by the kernel's name.
    for (const platform::pixels::OverImpl& impl : platform::pixels::overImpls())
        for (bool transparent : {false, true}) {
            const std::string name =
                std::string("BM_MergeSprites/") + (transparent ? "transparent" : "opaque") + "/kernel_" + impl.name;
            benchmark::RegisterBenchmark(name.c_str(), mergeSpritesWith, transparent, impl.rect);
        }
    benchmark::RegisterBenchmark("BM_OpaqueCopy/vornik", opaqueCopy, CopyWith::Vornik);
    benchmark::RegisterBenchmark("BM_OpaqueCopy/memcpy", opaqueCopy, CopyWith::Memcpy);
    benchmark::RegisterBenchmark("BM_OpaqueCopy/sdl", opaqueCopy, CopyWith::Sdl);
    benchmark::RegisterBenchmark("BM_Scale2x/vornik", scale2x, false, false);
    benchmark::RegisterBenchmark("BM_Scale2x/opaqueSource/vornik", scale2x, false, true);
    benchmark::RegisterBenchmark("BM_Scale2x/sdl", scale2x, true, false);
    benchmark::RegisterBenchmark("BM_FillRect/vornik", fill, false);
    benchmark::RegisterBenchmark("BM_FillRect/sdl", fill, true);
    return 0;
}();

}  // namespace
