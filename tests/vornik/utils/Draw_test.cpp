// Debug drawing, pixel by pixel: the exact line and circle, the camera
// rules, hit boxes, the opaque and the blended rectangle, the vector
// shapes, graphics and entities, text, and the overlay of the HARDWARE mode.

#include "vornik/utils/Draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/VNK.h"

using namespace vornik;
using namespace vornik::utils;

namespace {

using XY = std::pair<double, double>;
using Pixels = std::set<std::pair<int, int>>;

XY xy(const platform::Point& p) { return {p.x, p.y}; }

/// The pixels of a bitmap that are not transparent black.
Pixels drawn(const platform::BitmapData& b) {
    Pixels out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.getPixel32(x, y) != 0) out.insert({x, y});
    return out;
}

/// A graphic that records where it is asked to draw.
class Probe : public Graphic {
public:
    void render(platform::BitmapData&, const platform::Point& p, const platform::Point& c) override {
        ++renders;
        point = p;
        camera = c;
    }
    void renderAtlas(int l, const platform::Point& p, const platform::Point&) override {
        layer = l;
        point = p;
    }
    int renders = 0;
    int layer = -1;
    platform::Point point, camera;
};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::resetForTests();
        VNK::renderMode = RenderMode::BUFFER;
        Draw::init();
        target = std::make_shared<platform::BitmapData>(16, 16, true, 0);
        Draw::setTarget(target);
    }
    void TearDown() override {
        VNK::resetForTests();
        Draw::resetTarget();
    }
    std::shared_ptr<platform::BitmapData> target;
};

}  // namespace

TEST_F(DrawTest, LinesArePlottedExactly) {
    const struct {
        int x1, y1, x2, y2;
        Pixels pixels;
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {0, 0, 0, 0, {{0, 0}}},
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {2, 3, 2, 1, {{2, 3}, {2, 2}, {2, 1}}},
        {-2, 0, 1, 0, {{0, 0}, {1, 0}}},  // clipped at the edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        target->fillRect(target->rect(), 0);
        Draw::line(c.x1, c.y1, c.x2, c.y2, 0x123456);
        EXPECT_EQ(drawn(*target), c.pixels);
    }
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF123456u);  // opaque, whatever the colour's top byte
}

TEST_F(DrawTest, CirclesAreMidpointOutlines) {
    Draw::circle(5, 5, 0, 0xFF0000);
    EXPECT_EQ(drawn(*target), (Pixels{{5, 5}}));

    target->fillRect(target->rect(), 0);
    Draw::circle(5, 5, 2, 0xFF0000);
    EXPECT_EQ(drawn(*target),
              (Pixels{{5, 3}, {5, 7}, {3, 5}, {7, 5}, {4, 3}, {6, 3}, {4, 7}, {6, 7}, {3, 4}, {7, 4}, {3, 6}, {7, 6}}));
    EXPECT_EQ(target->getPixel32(5, 3), 0xFFFF0000u);

    // Far-away shapes stay in bounds.
    Draw::circle(VNK::INT_MAX_VALUE, VNK::INT_MIN_VALUE, 3);
    Draw::line(VNK::INT_MIN_VALUE, 0, VNK::INT_MIN_VALUE + 3, 0);
}

TEST_F(DrawTest, CameraOffsets) {
    const platform::Point camera(10.7, 0);
    Draw::setTarget(target, &camera);
    // Lines and circles shift by the camera taken to whole pixels, rectangles by the exact camera.
    Draw::line(20, 1, 20, 1);
    Draw::circle(20, 3, 0);
    Draw::rect(20, 5, 1, 1);
    EXPECT_EQ(drawn(*target), (Pixels{{10, 1}, {10, 3}, {9, 5}}));

    // Without a camera nothing shifts.
    target->fillRect(target->rect(), 0);
    Draw::setTarget(target);
    Draw::line(2, 2, 2, 2);
    EXPECT_EQ(drawn(*target), (Pixels{{2, 2}}));

    // The next frame draws into the screen bitmap against the scene's camera.
    VNK::buffer = std::make_shared<platform::BitmapData>(8, 8, true, 0);
    VNK::camera->setTo(3, 1);
    Draw::resetTarget();
    Draw::line(5, 5, 5, 5);
    EXPECT_EQ(drawn(*VNK::buffer), (Pixels{{2, 4}}));
    EXPECT_EQ(Draw::_target, VNK::buffer);
}

TEST_F(DrawTest, HitBoxes) {
    Entity e(5, 6);
    e.width = e.height = 1;
    Draw::hitbox(e, true, 0x00FF00, 0.3);  // the outline is opaque whatever the alpha
    EXPECT_EQ(drawn(*target), (Pixels{{5, 6}}));
    EXPECT_EQ(target->getPixel32(5, 6), 0xFF00FF00u);

    target->fillRect(target->rect(), 0);
    e.width = 4;
    e.height = 3;
    e.originX = 1;
    Draw::hitbox(e);
    EXPECT_EQ(drawn(*target), (Pixels{{4, 6}, {5, 6}, {6, 6}, {7, 6}, {4, 7}, {7, 7}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}));

    target->fillRect(target->rect(), 0);
    Draw::hitbox(e, false);
    EXPECT_EQ(drawn(*target).size(), 12u);
}

TEST_F(DrawTest, RectanglesFillOpaqueOrBlend) {
    auto canvas = std::make_shared<platform::BitmapData>(4, 4, false, 0xFF000000);
    Draw::setTarget(canvas);
    Draw::rect(0, 0, 2, 2, 0x00FFFFFF);  // alpha 1: opaque fill
    EXPECT_EQ(canvas->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(canvas->getPixel32(2, 2), 0xFF000000u);

    Draw::rect(2, 2, 2, 2, 0xFFFFFF, 0.5);  // half over black
    const uint32_t p = canvas->getPixel32(3, 3);
    EXPECT_NEAR(int(p & 0xFF), 0x80, 1);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ(canvas->getPixel32(1, 2), 0xFF000000u);

    // With a blend mode even an opaque rectangle goes through the blend.
    canvas->fillRect(canvas->rect(), 0xFF808080);
    Draw::setTarget(canvas, nullptr, platform::BlendMode::MULTIPLY);
    Draw::rect(0, 0, 4, 4, 0xFF0000);
    EXPECT_EQ(canvas->getPixel32(1, 1), 0xFF800000u);
}

TEST_F(DrawTest, VectorShapes) {
    Draw::rectPlus(1, 1, 4, 4, 0xFF00FF);
    EXPECT_EQ(target->getPixel32(2, 2), 0xFFFF00FFu);
    EXPECT_EQ(target->getPixel32(6, 6), 0u);

    target->fillRect(target->rect(), 0);
    Draw::circlePlus(8, 8, 3, 0x0000FF);
    EXPECT_EQ(target->getPixel32(8, 8), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(8, 13), 0u);

    target->fillRect(target->rect(), 0);
    Draw::linePlus(0, 8, 15, 8, 0xFFFFFF, 1, 2);
    EXPECT_EQ(target->getPixel32(7, 8) >> 24, 0xFFu);
    EXPECT_EQ(target->getPixel32(7, 2), 0u);

    target->fillRect(target->rect(), 0);
    Draw::curve(0, 12, 8, 0, 15, 12, 2, 0xFFFFFF);
    EXPECT_FALSE(drawn(*target).empty());
    EXPECT_EQ(target->getPixel32(8, 12), 0u);
}

TEST_F(DrawTest, GraphicsAndEntities) {
    auto g = std::make_shared<Probe>();
    const platform::Point camera(7, 7);
    Draw::setTarget(target, &camera);
    VNK::camera->setTo(1, 2);
    Draw::graphic(*g, 3, 4);
    EXPECT_EQ(g->renders, 1);
    EXPECT_EQ(xy(g->point), XY(3, 4));
    EXPECT_EQ(xy(g->camera), XY(1, 2));  // the scene's camera, not the drawing camera

    g->relative = false;
    Draw::graphic(*g, 3, 4);
    EXPECT_EQ(xy(g->point), XY(0, 0));
    g->relative = true;
    g->set_visible(false);
    Draw::graphic(*g);
    EXPECT_EQ(g->renders, 2);
    g->set_visible(true);

    Entity e(2.7, 3.2, g);
    Draw::entity(e, 1, 0, true);
    EXPECT_EQ(xy(g->point), XY(3, 3));
    Draw::entity(e, 5, 6);
    EXPECT_EQ(xy(g->point), XY(5, 6));
    e.visible = false;
    Draw::entity(e);
    EXPECT_EQ(g->renders, 4);
    Draw::entity(Entity());  // no graphic: nothing

    Draw::text("Hi", 2, 2);
    EXPECT_FALSE(drawn(*target).empty());
}

TEST_F(DrawTest, HardwareModeDrawsOnAnOverlay) {
    auto stage = std::make_shared<platform::Stage>(8, 8, 0);
    VNK::stage = stage.get();
    VNK::renderMode = RenderMode::HARDWARE;
    Draw::init();
    Draw::init();                        // a second engine replaces the overlay
    EXPECT_EQ(stage->numChildren(), 2);  // the root and one overlay
    VNK::camera->setTo(1, 0);
    Draw::resetTarget();
    EXPECT_EQ(Draw::_target, nullptr);

    Draw::rect(3, 2, 2, 2, 0x00FF00);
    Draw::line(0, 6, 7, 6, 0xFF0000);
    Draw::text("no target");  // nothing to draw into
    platform::BitmapData window(8, 8, false, 0xFF000000);
    stage->renderTo(window);
    EXPECT_EQ(window.getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_NE(window.getPixel32(3, 6) & 0xFF0000, 0u);

    auto g = std::make_shared<Probe>();
    Draw::graphic(*g, 1, 1, 3);
    EXPECT_EQ(g->layer, 3);
    EXPECT_EQ(g->renders, 0);

    Draw::resetTarget();  // the next frame starts empty
    stage->renderTo(window);
    EXPECT_EQ(window.getPixel32(2, 2), 0xFF000000u);
}
