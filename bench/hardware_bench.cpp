// One engine frame (a logic step and a render) of 10,000 animated 16 x 16
// sprite maps, 352 x 352 at scale 2 in a 704 x 704 window, in each render
// mode and through each way of showing the HARDWARE mode's draw list:
//
//   BM_Sprites/buffer/S          BUFFER: drawn in software, window composited
//   BM_Sprites/hardware_list/S   HARDWARE: tiles queued and the draw list built,
//                                as a GPU renderer takes it (its own time not counted)
//   BM_Sprites/hardware_sdl/S    HARDWARE: the list submitted to SDL's software renderer
//   BM_Sprites/hardware_raster/S HARDWARE: the list rasterised by the platform's blitter
//                                (the path without a renderer)
//
// S is the number of sprite sheets: with 1 every sprite comes from one
// texture, one draw call a frame; with 2 the sprites alternate between two
// sheets, one draw call per sprite (each change of texture draws). The
// counter "draws" is the frame's number of draw calls.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "platform/geom.h"
#include "platform/sdl/ListRenderer.h"
#include "vornik/Engine.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/atlas/AtlasData.h"

using namespace vornik;
using platform::BitmapData;
using platform::Rectangle;

namespace {

constexpr int SPRITES = 10000;

enum class Show { Buffer, List, Sdl, Raster };

/// A fake clock, and the frame shown the way the benchmark asks.
class BenchBackend : public platform::HeadlessBackend {
public:
    explicit BenchBackend(Show show) : show_(show) {
        if (show_ != Show::Sdl) return;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 704, 704, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        lists_ = std::make_unique<platform::sdl::ListRenderer>(renderer_);
    }
    ~BenchBackend() override {
        lists_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void present(platform::DrawList& frame) override {
        draws = int(frame.commands().size());
        switch (show_) {
            case Show::Buffer:
            case Show::Raster: frame.rasterize(); break;
            case Show::List:
                frame.vertices();
                frame.indices();
                break;
            case Show::Sdl:
                lists_->draw(frame);
                SDL_RenderPresent(renderer_);
                break;
        }
    }
    int draws = 0;

private:
    Show show_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::sdl::ListRenderer> lists_;
};

std::shared_ptr<BitmapData> makeSheet(uint32_t tint) {
    auto sheet = std::make_shared<BitmapData>(64, 32, true, 0);
    for (int f = 0; f < 8; ++f) {
        sheet->fillRect(Rectangle((f % 4) * 16 + 2, (f / 4) * 16 + 2, 12, 12), 0xFF000000u | tint | uint32_t(f * 30));
        sheet->fillRect(Rectangle((f % 4) * 16 + 6, (f / 4) * 16 + 1, 4, 14), 0xC0FFFFFFu);
    }
    return sheet;
}

class Game : public Engine {
public:
    explicit Game(RenderMode mode) : Engine(704, 704, 60, false, mode) {}
};

void BM_Sprites(benchmark::State& state, Show show) {
    const int sheets = int(state.range(0));
    auto backendPtr = std::make_unique<BenchBackend>(show);
    BenchBackend& backend = *backendPtr;
    platform::Application app(std::move(backendPtr), platform::WindowConfig{});
    std::shared_ptr<Game> game;
    app.start([&] { game = Engine::create<Game>(show == Show::Buffer ? RenderMode::BUFFER : RenderMode::HARDWARE); });
    VNK::screen->set_scale(2);
    VNK::set_randomSeed(7);
    std::vector<TileType> sources;
    for (int s = 0; s < sheets; ++s) sources.push_back(TileType::fromBitmapData(makeSheet(0xE0A000u >> (8 * s))));
    auto scene = std::make_shared<Scene>();
    for (int i = 0; i < SPRITES; ++i) {
        auto sprite = std::make_shared<graphics::Spritemap>(sources[size_t(i % sheets)], 16, 16);
        sprite->add("run", {0, 1, 2, 3, 4, 5, 6, 7}, 12 + i % 7);
        sprite->play("run");
        sprite->smooth = false;
        scene->addGraphic(sprite, 0, VNK::rand(336), VNK::rand(336));
    }
    VNK::set_scene(scene);
    auto step = [&] {
        backend.advance(16);
        app.frame();
    };
    step();
    step();
    for (auto _ : state) step();
    state.SetItemsProcessed(int64_t(state.iterations()) * SPRITES);
    state.counters["draws"] = backend.draws;
    VNK::set_scene(std::make_shared<Scene>());
    step();
    graphics::atlas::AtlasData::destroyAll();
}

}  // namespace

BENCHMARK_CAPTURE(BM_Sprites, buffer, Show::Buffer)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites, hardware_list, Show::List)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites, hardware_sdl, Show::Sdl)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites, hardware_raster, Show::Raster)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
