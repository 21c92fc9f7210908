// Cost of one 352 x 352 software frame of the graphics a game draws: a 22 x 22
// tile map of 16-pixel tiles, a repeating backdrop and 200 animated 16 x 16
// sprite maps, side by side with SDL2's software blitter (SDL_BlitSurface,
// alpha blending) doing the same copies.
//
//   BM_Frame_Vornik / BM_Frame_SDL      clear + backdrop + tile map + 200 sprites
//   BM_Tilemap_Vornik / BM_Tilemap_SDL  clear + tile map
//   BM_Sprites_Vornik / BM_Sprites_SDL  clear + 200 sprites (animated)

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/BitmapData.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Tilemap.h"

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;
using namespace vornik;
using namespace vornik::graphics;

namespace {

// Side of the square target, the number of sprites, and the opaque clear colour that the covered
// count is measured against.
constexpr int SIZE = 352;
constexpr int SPRITES = 200;
constexpr uint32_t CLEAR = 0xFF333333;

/// A small deterministic generator, so both sides draw the same scene.
struct Lcg {
    uint32_t s = 12345;
    uint32_t next(uint32_t n) {
        // One linear congruential step, wrapping modulo 2^32.
        s = s * 1664525u + 1013904223u;
        // The low 8 bits are dropped because the low bits of a power-of-two-modulus LCG repeat in
        // short cycles. The remaining bits are then reduced to 0..n-1.
        return (s >> 8) % n;
    }
};

// Builds 64 tiles of 16 × 16 in an 8 × 8 grid on a 128 × 128 set. Column 7 is half transparent
// (alpha 0x80), and red grows with i × 4. For example, i = 15 lands at (112, 16) with alpha 0x80
// and red 0x3C.
std::shared_ptr<BitmapData> makeTileSet() {
    auto set = std::make_shared<BitmapData>(128, 128, true, 0);
    for (int i = 0; i < 64; ++i) {
        const uint32_t argb = (i % 8 == 7 ? 0x80000000u : 0xFF000000u) | uint32_t(i * 4) << 16 | 0x8040u;
        set->fillRect(Rectangle((i % 8) * 16, (i / 8) * 16, 16, 16), argb);
        // Each tile gets a fully clear 8 × 8 hole in its middle, so blitting it must skip those
        // pixels.
        set->fillRect(Rectangle((i % 8) * 16 + 4, (i / 8) * 16 + 4, 8, 8), 0);  // a transparent hole
    }
    return set;
}

std::shared_ptr<BitmapData> makeTexture() {
    auto tex = std::make_shared<BitmapData>(64, 64, true, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tex->setPixel32(x, y, 0xFF000000u | uint32_t(x * 4) << 8 | uint32_t(y * 4));
    return tex;
}

// Builds 8 animation frames of 16 × 16, four per row. Each frame is an opaque 12 × 12 body crossed
// by a translucent 0xC0 white bar.
std::shared_ptr<BitmapData> makeSheet() {
    auto sheet = std::make_shared<BitmapData>(64, 32, true, 0);
    for (int f = 0; f < 8; ++f) {
        sheet->fillRect(Rectangle((f % 4) * 16 + 2, (f / 4) * 16 + 2, 12, 12), 0xFFE0A000u | uint32_t(f * 30));
        sheet->fillRect(Rectangle((f % 4) * 16 + 6, (f / 4) * 16 + 1, 4, 14), 0xC0FFFFFFu);
    }
    return sheet;
}

struct Scene {
    std::vector<int> tiles;                      // 22 x 22, -1 empty
    std::vector<std::pair<int, int>> positions;  // sprite positions
    Scene() {
        Lcg rng;
        // About one draw in five marks a tile empty (-1). Only non-empty tiles draw a tile index,
        // but both sides share this Scene, so the sequences always match.
        for (int i = 0; i < 22 * 22; ++i) tiles.push_back(rng.next(5) == 0 ? -1 : int(rng.next(64)));
        for (int i = 0; i < SPRITES; ++i) positions.emplace_back(int(rng.next(SIZE - 16)), int(rng.next(SIZE - 16)));
    }
};

// No Engine is created here, so the engine globals the graphics read are set by hand. The elapsed
// time of 1/60 s is what each sprite animation step advances by.
void setUpEngineState() {
    VNK::renderMode = RenderMode::BUFFER;
    VNK::width = VNK::height = SIZE;
    VNK::fixed = false;
    VNK::assignedFrameRate = 60;
    VNK::elapsed = 1.0 / 60;
}

struct VornikScene {
    Scene scene;
    BitmapData target{SIZE, SIZE, false, CLEAR};
    std::unique_ptr<Tilemap> map;
    std::unique_ptr<Backdrop> backdrop;
    std::vector<std::unique_ptr<Spritemap>> sprites;
    // The camera (37, 11) is the same offset the SDL side hard-codes for its backdrop.
    Point camera{37, 11};

    VornikScene() {
        setUpEngineState();
        map = std::make_unique<Tilemap>(makeTileSet(), SIZE, SIZE, 16, 16);
        for (int i = 0; i < 22 * 22; ++i) map->setTile(i % 22, i / 22, scene.tiles[size_t(i)]);
        // Scroll factors of 0 match the SDL side, which places the map and the sprites without the
        // camera offset.
        map->scrollX = map->scrollY = 0;
        backdrop = std::make_unique<Backdrop>(makeTexture());
        auto sheet = makeSheet();
        for (int i = 0; i < SPRITES; ++i) {
            auto s = std::make_unique<Spritemap>(sheet, 16, 16);
            // Animation rates run from 12 to 18 frames per second, so the sprites change frame at
            // different moments.
            s->add("run", {0, 1, 2, 3, 4, 5, 6, 7}, 12 + i % 7);
            s->play("run");
            s->scrollX = s->scrollY = 0;
            sprites.push_back(std::move(s));
        }
    }
    void clear() { target.fillRect(target.rect(), CLEAR); }
    uint32_t pixel(int x, int y) const { return target.getPixel32(x, y); }
    void drawMap() { map->render(target, Point(), camera); }
    void drawBackdrop() { backdrop->render(target, Point(), camera); }
    void drawSprites() {
        for (int i = 0; i < SPRITES; ++i) {
            // Advances the animation before drawing, as the SDL side does with its timers.
            sprites[size_t(i)]->update();
            const auto& p = scene.positions[size_t(i)];
            sprites[size_t(i)]->render(target, Point(p.first, p.second), camera);
        }
    }
};

SDL_Surface* surfaceOf(const BitmapData& b) {
    // Unlike wrapping, this copies each pixel into a new surface that SDL owns. It steps pitch / 4
    // pixels per row, since SDL may pad rows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, b.width(), b.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = b.getPixel32(x, y);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

struct SdlScene {
    Scene scene;
    SDL_Surface* target;
    SDL_Surface* map;
    SDL_Surface* texture;
    SDL_Surface* sheet;
    std::vector<double> timers = std::vector<double>(SPRITES, 0);
    std::vector<int> frames = std::vector<int>(SPRITES, 0);

    SdlScene() {
        target = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
        // The tile map is drawn once, as the engine keeps it drawn.
        auto set = makeTileSet();
        BitmapData mapPixels(SIZE, SIZE, true, 0);
        for (int i = 0; i < 22 * 22; ++i) {
            const int t = scene.tiles[size_t(i)];
            if (t < 0) continue;
            mapPixels.copyPixels(*set, Rectangle((t % 8) * 16, (t / 8) * 16, 16, 16),
                                 Point((i % 22) * 16, (i / 22) * 16), nullptr, nullptr, true);
        }
        map = surfaceOf(mapPixels);
        texture = surfaceOf(*makeTexture());
        sheet = surfaceOf(*makeSheet());
    }
    ~SdlScene() {
        SDL_FreeSurface(target);
        SDL_FreeSurface(map);
        SDL_FreeSurface(texture);
        SDL_FreeSurface(sheet);
    }
    void clear() { SDL_FillRect(target, nullptr, CLEAR); }
    uint32_t pixel(int x, int y) const {
        return static_cast<const uint32_t*>(target->pixels)[y * (target->pitch / 4) + x];
    }
    void drawMap() { SDL_BlitSurface(map, nullptr, target, nullptr); }
    void drawBackdrop() {
        // The texture repeated over the screen at the camera's wrapped offset.
        const int ox = -(37 % 64), oy = -(11 % 64);
        for (int y = oy; y < SIZE; y += 64)
            for (int x = ox; x < SIZE; x += 64) {
                SDL_Rect to{x, y, 64, 64};
                SDL_BlitSurface(texture, nullptr, target, &to);
            }
    }
    void drawSprites() {
        for (int i = 0; i < SPRITES; ++i) {
            // Each frame adds rate / 60 to the timer. For sprite 0, 12 / 60 = 0.2, so its frame
            // advances every fifth call, wrapping after 8 frames.
            timers[size_t(i)] += (12 + i % 7) / 60.0;
            while (timers[size_t(i)] >= 1) {
                timers[size_t(i)] -= 1;
                frames[size_t(i)] = (frames[size_t(i)] + 1) % 8;
            }
            const int f = frames[size_t(i)];
            SDL_Rect from{(f % 4) * 16, (f / 4) * 16, 16, 16};
            const auto& p = scene.positions[size_t(i)];
            SDL_Rect to{p.first, p.second, 16, 16};
            SDL_BlitSurface(sheet, &from, target, &to);
        }
    }
};

// S supplies clear, drawBackdrop, drawMap, drawSprites and pixel. The flags choose which layers
// each variant times, always after a clear.
template <class S>
void frame(benchmark::State& state, bool backdrop, bool map, bool sprites) {
    S s;
    for (auto _ : state) {
        s.clear();
        if (backdrop) s.drawBackdrop();
        if (map) s.drawMap();
        if (sprites) s.drawSprites();
        benchmark::ClobberMemory();
    }
    // How much of the last frame was drawn over the clear colour, so that
    // both sides can be seen to draw the same amount.
    int covered = 0;
    // Counts the pixels of the last frame that differ from CLEAR, as a check that both sides drew
    // the same coverage.
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) covered += s.pixel(x, y) != CLEAR;
    state.counters["covered"] = covered;
}

void BM_Frame_Vornik(benchmark::State& st) { frame<VornikScene>(st, true, true, true); }
void BM_Frame_SDL(benchmark::State& st) { frame<SdlScene>(st, true, true, true); }
void BM_Tilemap_Vornik(benchmark::State& st) { frame<VornikScene>(st, false, true, false); }
void BM_Tilemap_SDL(benchmark::State& st) { frame<SdlScene>(st, false, true, false); }
void BM_Sprites_Vornik(benchmark::State& st) { frame<VornikScene>(st, false, false, true); }
void BM_Sprites_SDL(benchmark::State& st) { frame<SdlScene>(st, false, false, true); }

BENCHMARK(BM_Frame_Vornik);
BENCHMARK(BM_Frame_SDL);
BENCHMARK(BM_Tilemap_Vornik);
BENCHMARK(BM_Tilemap_SDL);
BENCHMARK(BM_Sprites_Vornik);
BENCHMARK(BM_Sprites_SDL);

}  // namespace
