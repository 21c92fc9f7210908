// Per-frame cost of the debug console, headless (software mode, 352 × 352 at
// scale 2, window composited), each beside the same frame without a console:
//
//   BM_Frame/without_console              the reference: 200 boxes, no console
//   BM_Frame/console_log_lines:L          the console running after L lines were logged
//                                         (the log keeps its last 1,000): flat in L
//   BM_LogFlood/lines_per_frame:N         N lines logged during every frame
//   BM_Overlay/entities:N/console:C       N boxes without a console (C = 0), played under
//                                         the paused console's debug view (C = 1: outlines,
//                                         lists and readouts redone every frame), or paused
//                                         under it (C = 2: the outlines only shown)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "support/Boxes.h"
#include "support/Window.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"

using namespace vornik;
using testsupport::BoxGraphic;

namespace {

class Game : public Engine {
public:
    Game() : Engine(704, 704, 60, false, RenderMode::BUFFER) {}
};

/// A headless engine showing n boxes, with or without the console enabled.
struct Bench {
    Bench(int n, bool console) {
        const char* pictures[] = {"console_logo",  "console_debug", "console_output",  "console_play",
                                  "console_pause", "console_step",  "console_visible", "console_hidden"};
        for (const char* p : pictures)
            platform::Assets::setBitmapData(std::string("graphics/debug/") + p + ".png",
                                            std::make_shared<platform::BitmapData>(20, 20, true, 0xFF808080));
        VNK::resetForTests();
        app.start([&] { game = Engine::create<Game>(); });
        VNK::screen->set_scale(2);
        VNK::set_randomSeed(7);
        auto scene = std::make_shared<Scene>();
        for (int i = 0; i < n; ++i) {
            auto e = std::make_shared<Entity>(VNK::rand(340), VNK::rand(340),
                                              std::make_shared<BoxGraphic>(8, 8, 0xFF80C0FF));
            e->setHitbox(8, 8);
            e->set_layer(i % 4);
            scene->add(e);
        }
        VNK::set_scene(scene);
        if (console) VNK::get_console().enable();
        frame();
        frame();
    }
    ~Bench() { VNK::resetForTests(); }
    void frame() { app.frame(16); }

    platform::HeadlessApp app{testsupport::window()};
    std::shared_ptr<Game> game;
};

void BM_Frame(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench bench(200, lines >= 0);
    for (int i = 0; i < lines; ++i) VNK::log("line", i, "of the flood");
    for (auto _ : state) bench.frame();
}

void BM_LogFlood(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench bench(200, true);
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) VNK::log("line", i, "of the flood");
        bench.frame();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
}

void BM_Overlay(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool console = state.range(1) != 0;
    Bench bench(n, console);
    if (console) {
        debug::Console& c = VNK::get_console();
        c.set_paused(true);
        bench.game->paused = state.range(1) == 2;  // 1: play under the paused console
    }
    for (auto _ : state) bench.frame();
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

}  // namespace

BENCHMARK(BM_Frame)->ArgName("without_console")->Arg(-1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->ArgName("console_log_lines")->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogFlood)->ArgName("lines_per_frame")->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overlay)
    ->ArgNames({"entities", "console"})
    ->ArgsProduct({{200, 2000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
