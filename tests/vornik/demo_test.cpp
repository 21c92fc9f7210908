// Whole-engine runs, headless: a layered picture against a golden, and a
// seeded demo of moving, colliding entities that must replay identically.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "support/Boxes.h"
#include "support/Golden.h"
#include "support/Window.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"

using namespace vornik;
using testsupport::BouncingEntity;
using testsupport::BoxGraphic;

namespace {

/// The game as the real one starts: 704 × 704, software drawing, scale 2.
class DemoGame : public Engine {
public:
    explicit DemoGame(std::shared_ptr<Scene> first) : Engine(704, 704, 60, false, RenderMode::BUFFER), first(first) {}
    void init() override { VNK::set_scene(first); }
    std::shared_ptr<Scene> first;
};

std::shared_ptr<Entity> box(double x, double y, int w, int h, uint32_t argb, int layer) {
    auto e = std::make_shared<Entity>(x, y, std::make_shared<BoxGraphic>(w, h, argb));
    e->set_layer(layer);
    e->setHitbox(w, h);
    return e;
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::resetForTests();
        utils::Input::reset();
    }
    /// Starts a fresh application running scene at scale 2.
    std::unique_ptr<platform::HeadlessApp> run(const std::shared_ptr<Scene>& scene) {
        auto app = std::make_unique<platform::HeadlessApp>(testsupport::window());
        app->start([&] { game = Engine::create<DemoGame>(scene); });
        VNK::screen->set_scale(2);
        return app;
    }
    std::shared_ptr<DemoGame> game;
};

TEST_F(DemoTest, LayersDrawHighestFirstAndTheStageShowsThrough) {
    auto scene = std::make_shared<Scene>();
    scene->add(box(20, 20, 120, 120, 0xFFCC2020, 10));  // beneath everything
    scene->add(box(80, 80, 120, 120, 0xFF20CC20, 5));
    scene->add(box(140, 140, 120, 120, 0xFF2020CC, 0));  // on top
    scene->add(box(0, 0, 352, 352, 0xFFFFFF00, 3));      // its layer is hidden
    scene->add(box(200, 30, 60, 60, 0x80FFFFFF, 0));     // half transparent
    scene->showLayer(3, false);
    auto app = run(scene);
    app->frame(17);
    app->frame(17);

    const platform::BitmapData& window = app->window();
    ASSERT_EQ(window.width(), 704);
    ASSERT_EQ(window.height(), 704);
    // Pixel probes (window = 2 × game): stage colour where nothing is drawn,
    // each box where it lies on top.
    EXPECT_EQ(window.getPixel32(10, 10) & 0xFFFFFF, 0x333333u);
    EXPECT_EQ(window.getPixel32(2 * 30, 2 * 30) & 0xFFFFFF, 0xCC2020u);
    EXPECT_EQ(window.getPixel32(2 * 100, 2 * 100) & 0xFFFFFF, 0x20CC20u);
    EXPECT_EQ(window.getPixel32(2 * 150, 2 * 150) & 0xFFFFFF, 0x2020CCu);
    EXPECT_EQ(window.getPixel32(2 * 300, 2 * 300) & 0xFFFFFF, 0x333333u);
    // That grey is the stage's: the screen bitmap itself is transparent there.
    EXPECT_EQ(VNK::buffer->getPixel32(300, 300), 0x00333333u);
    EXPECT_EQ(VNK::buffer->getPixel32(230, 60), 0x80FFFFFFu);
    EXPECT_TRUE(testsupport::matchesGolden(window, "vornik/engine_layers", 1));
}

/// A box that flies straight, bounces off the screen edges and off other balls.
class Ball : public BouncingEntity {
public:
    static constexpr const char* CLASS_PATH = "Ball";
    Ball(double x, double y, double vx, double vy, uint32_t argb)
        : BouncingEntity(x, y, vx, vy, std::make_shared<BoxGraphic>(8, 8, argb)) {
        setHitbox(8, 8);
        set_type("ball");
    }
    std::string classPath() const override { return CLASS_PATH; }
    void update() override {
        moveBy(vx * VNK::elapsed * 60, vy * VNK::elapsed * 60, "ball");
        if (x < 0 || x > VNK::width - 8) vx = -vx;
        if (y < 0 || y > VNK::height - 8) vy = -vy;
        clampHorizontal(0, VNK::width - 8);
        clampVertical(0, VNK::height - 8);
    }
};

struct DemoRun {
    std::vector<double> positions;
    std::vector<uint64_t> pictures;
    int bounces = 0;
};

uint64_t fingerprint(const platform::BitmapData& b) {
    uint64_t h = 1469598103934665603ull;
    const uint32_t* p = b.data();
    for (int i = 0; i < b.width() * b.height(); ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

TEST_F(DemoTest, SeededDemoReplaysIdentically) {
    auto once = [&] {
        VNK::set_randomSeed(2024);
        auto scene = std::make_shared<Scene>();
        std::vector<std::shared_ptr<Ball>> balls;
        for (int i = 0; i < 60; ++i) {
            auto b = std::make_shared<Ball>(VNK::rand(340), VNK::rand(340), VNK::rand(7) - 3 + 0.5,
                                            VNK::rand(7) - 3 + 0.25, 0xFF000000u | uint32_t(VNK::rand(0xFFFFFF)));
            b->set_layer(VNK::rand(3));
            balls.push_back(b);
            scene->add(b);
        }
        DemoRun r;
        auto app = run(scene);
        for (int f = 1; f <= 600; ++f) {
            app->frame(f % 3 ? 16 : 17);
            if (f % 100 == 0) r.pictures.push_back(fingerprint(app->window()));
        }
        for (const auto& b : balls) {
            r.positions.push_back(b->x);
            r.positions.push_back(b->y);
            r.bounces += b->bounces;
        }
        game.reset();
        return r;
    };
    DemoRun a = once();
    DemoRun b = once();
    EXPECT_GT(a.bounces, 0);  // they did meet
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.pictures, b.pictures);
    EXPECT_NE(a.pictures.front(), a.pictures.back());  // and they did move
}

}  // namespace
