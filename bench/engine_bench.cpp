// Per-frame cost of the whole engine, headless: a scene of moving boxes that
// collide, one logic step plus one render (software mode, 352 × 352 at scale
// 2, window composited) per iteration.
//
//   BM_EngineFrame/N          N boxes bouncing off 8 wall boxes
//   BM_EngineFrameAllPairs/N  N boxes that also collide with each other

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Headless.h"
#include "support/Boxes.h"
#include "support/Window.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"

using namespace vornik;
using testsupport::BouncingEntity;
using testsupport::BoxGraphic;

namespace {

// An entity that moves by its velocity on each update and bounces off the screen's edges. It is
// constructed with the entity type its moves are checked against.
class Mover : public BouncingEntity {
public:
    Mover(double x, double y, double vx, double vy, std::string solid)
        : BouncingEntity(x, y, vx, vy, std::make_shared<BoxGraphic>(4, 4, 0xFF80C0FF)), solid(std::move(solid)) {
        setHitbox(4, 4);
        set_type("mover");
    }
    void update() override {
        // Moves by the velocity, handing solid to moveBy so that the move is made against entities
        // of that type.
        moveBy(vx, vy, solid);
        // The far limit is width - 4 because the box is 4 pixels wide. The velocity flips once the
        // box touches or passes an edge.
        if (x <= 0 || x >= VNK::width - 4) vx = -vx;
        if (y <= 0 || y >= VNK::height - 4) vy = -vy;
        // Clamping after the flip puts back inside a box that overshot, so it cannot stay outside
        // and flip again on the next frame.
        clampHorizontal(0, VNK::width - 4);
        clampVertical(0, VNK::height - 4);
    }
    SolidType solid;
};

class Game : public Engine {
public:
    Game() : Engine(704, 704, 60, false, RenderMode::BUFFER) {}
};

// The setup order matters: the app creates the engine, then the scale and seed are set and the
// scene is built, and two frames run before timing starts.
void runFrames(benchmark::State& state, const std::string& solid) {
    const int n = int(state.range(0));
    platform::HeadlessApp app(testsupport::window());
    std::shared_ptr<Game> game;
    app.start([&] { game = Engine::create<Game>(); });
    VNK::screen->set_scale(2);
    VNK::set_randomSeed(7);
    auto scene = std::make_shared<Scene>();
    for (int i = 0; i < 8; ++i) {
        auto wall =
            std::make_shared<Entity>(40 + 36 * i, 40 + 30 * (i % 3), std::make_shared<BoxGraphic>(16, 60, 0xFF404040));
        wall->setHitbox(16, 60);
        wall->set_type("wall");
        scene->add(wall);
    }
    for (int i = 0; i < n; ++i)
        scene->add(std::make_shared<Mover>(VNK::rand(340) + 2, VNK::rand(340) + 2, VNK::rand(5) - 2 + 0.5,
                                           VNK::rand(5) - 2 + 0.25, solid));
    VNK::set_scene(scene);
    // These two untimed frames let the new scene settle before measurement begins.
    app.frame(16);
    app.frame(16);
    for (auto _ : state) app.frame(16);
    // Items are entities per frame, so the rate reads as entities updated and drawn per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["entities"] = n;
}

void BM_EngineFrame(benchmark::State& state) { runFrames(state, "wall"); }
void BM_EngineFrameAllPairs(benchmark::State& state) { runFrames(state, "mover"); }

}  // namespace

BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrameAllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
