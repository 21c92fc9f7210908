// The screen: view matrix and scale, the swapped bitmaps, shake, capture and
// a window of no size.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "platform/geom.h"
#include "support/Window.h"
#include "vornik/Engine.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/atlas/Atlas.h"

using namespace vornik;

namespace {

class Game : public Engine {
public:
    explicit Game(std::optional<RenderMode> mode = RenderMode::BUFFER) : Engine(704, 704, 60, false, mode) {}
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::resetForTests();
        app = std::make_unique<platform::HeadlessApp>(testsupport::window());
    }
    void TearDown() override {
        game.reset();
        app.reset();
    }
    /// The game's set-up: a 352 × 352 game shown at scale 2, one frame run.
    void start(std::optional<RenderMode> mode = RenderMode::BUFFER) {
        app->start([&] { game = Engine::create<Game>(mode); });
        VNK::screen->set_scale(2);
        app->frame(17);
    }
    Screen& screen() { return *VNK::screen; }

    std::unique_ptr<platform::HeadlessApp> app;
    std::shared_ptr<Game> game;
};

TEST_F(ScreenTest, ScaleTwoGivesAPureScaleMatrixAndGameSizedBitmaps) {
    start();
    // At scale 2 the full scale reports the 2 that start set, while the screen's own scaleX stays
    // 1.
    EXPECT_EQ(screen().get_scaleX(), 1);
    EXPECT_EQ(screen().get_fullScaleX(), 2);
    EXPECT_EQ(screen().get_fullScaleY(), 2);
    EXPECT_EQ(screen().get_width(), 352);
    EXPECT_FALSE(screen().needsResize);
    // With no origin, offset or angle the view's matrix is a plain scale: a and d are 2, with no
    // shear and no translation.
    platform::Matrix m = screen().sprite()->get_matrix();
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.d, 2);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.c, 0);
    EXPECT_EQ(m.tx, 0);
    EXPECT_EQ(m.ty, 0);
    EXPECT_EQ(screen().sprite()->parent(), game.get());
    EXPECT_EQ(screen().bitmaps()[0]->pixelSnapping, platform::PixelSnapping::NEVER);
    EXPECT_FALSE(screen().get_smoothing());

    // The same value again changes nothing.
    screen().set_scale(2);
    EXPECT_FALSE(screen().needsResize);
    // A different scale only flags the resize, and the next rendered frame rebuilds the bitmaps,
    // as the smoothing test shows.
    screen().set_scale(1);
    EXPECT_TRUE(screen().needsResize);
}

TEST_F(ScreenTest, OriginOffsetAndAngleEnterTheMatrix) {
    start();
    screen().set_originX(10);
    screen().set_originY(20);
    screen().set_x(5);
    // Worked numbers: with origin (10, 20), scale 2 and x offset 5, the origin point maps to (25,
    // 40).
    platform::Matrix m = screen().sprite()->get_matrix();
    // Scaling about the origin leaves it where it is, then the offset applies.
    EXPECT_EQ(m.transformPoint(platform::Point(10, 20)).x, 25);
    EXPECT_EQ(m.transformPoint(platform::Point(10, 20)).y, 40);
    EXPECT_EQ(game->get_x(), 5);  // the engine moves with the offset

    screen().set_angle(90);
    EXPECT_NEAR(screen().get_angle(), 90, 1e-12);
    MemberValue stored;
    ASSERT_TRUE(screen().getMember("_angle", stored));
    // The angle is stored negated and in radians, so 90 degrees becomes −π/2, and reading it back
    // converts again, hence the tolerance above.
    EXPECT_DOUBLE_EQ(std::get<double>(stored), -3.141592653589793 / 2);
    m = screen().sprite()->get_matrix();
    // Still fixed at the origin, and a point right of it turns up the screen.
    platform::Point o = m.transformPoint(platform::Point(10, 20));
    EXPECT_NEAR(o.x, 25, 1e-9);
    EXPECT_NEAR(o.y, 40, 1e-9);
    // One game pixel to the right lands two screen pixels above the origin: a scale of 2 and a
    // quarter turn.
    platform::Point r = m.transformPoint(platform::Point(11, 20));
    EXPECT_NEAR(r.x, 25, 1e-9);
    EXPECT_NEAR(r.y, 38, 1e-9);

    // init puts the offset, origin and scale back to their defaults.
    screen().init();
    EXPECT_EQ(screen().get_x(), 0);
    EXPECT_EQ(screen().get_originX(), 0);
    EXPECT_EQ(screen().get_scale(), 1);
}

TEST_F(ScreenTest, MouseIsReadInGamePixels) {
    start();
    app->app().injectMouseMove(101, 51);
    // Screen pixel (101, 51) divided by the full scale of 2 gives (50, 25), with the halves
    // dropped.
    EXPECT_EQ(screen().get_mouseX(), 50);
    EXPECT_EQ(screen().get_mouseY(), 25);
    screen().set_x(20);  // the offset moves the engine and the view: twice
    // The 20-pixel offset counts once for the engine and once for the view, so 101 − 40 = 61,
    // which halves to 30.
    EXPECT_EQ(screen().get_mouseX(), 30);
}

TEST_F(ScreenTest, SwapAndRedrawAlternateTheBitmaps) {
    start();
    auto first = VNK::buffer;
    screen().swap();
    // swap points VNK::buffer at the other bitmap's data, and a second swap returns it to the
    // first.
    EXPECT_NE(VNK::buffer, first);
    screen().redraw();
    // After redraw exactly one bitmap is visible, and it is the one current() names.
    EXPECT_EQ(screen().bitmaps()[0]->visible + screen().bitmaps()[1]->visible, 1);
    EXPECT_TRUE(screen().bitmaps()[size_t(screen().current())]->visible);
    screen().swap();
    EXPECT_EQ(VNK::buffer, first);
}

TEST_F(ScreenTest, ShakeKeepsTheLongerTimeAndRestoresThePosition) {
    start();
    screen().shake(4, 0.5);
    screen().shake(2, 0.1);
    // Overlapping shakes keep the longer remaining time (0.5 over 0.1) but take the latest
    // magnitude, 2.
    EXPECT_EQ(screen().shakeTime(), 0.5);
    MemberValue mag;
    screen().getMember("_shakeMagnitude", mag);
    EXPECT_EQ(std::get<int>(mag), 2);

    // Stopping and then one update clear the earlier shake before the offset is set to 7.
    screen().shakeStop();
    screen().update();
    screen().set_x(7);
    screen().shake(4, 0.1);
    std::set<int> seen;
    VNK::elapsed = 0.03;
    // Four updates of 0.03 s use up the 0.1 s shake: 0.09 s have gone after three, and the fourth
    // leaves the time at exactly 0, not below.
    for (int i = 0; i < 4; ++i) {
        screen().update();
        EXPECT_GE(screen().shakeX(), -4);
        EXPECT_LE(screen().shakeX(), 4);
        EXPECT_GE(screen().shakeY(), -4);
        EXPECT_LE(screen().shakeY(), 4);
        EXPECT_EQ(screen().get_x(), 7 + screen().shakeX());
    }
    EXPECT_EQ(screen().shakeTime(), 0);
    // One more update after the shake ends puts the screen back at its own offset, 7 and 0.
    screen().update();
    EXPECT_EQ(screen().get_x(), 7);
    EXPECT_EQ(screen().get_y(), 0);

    // A negative magnitude m gives the bound 2m + 1 <= 0: offsets are -m.
    screen().shake(-2, 0.1);
    screen().update();
    EXPECT_EQ(screen().shakeX(), 2);
    EXPECT_EQ(screen().shakeY(), 2);
    screen().shakeStop();
    screen().update();
    EXPECT_EQ(screen().get_x(), 7);

    // The largest magnitudes stay within their bounds (no overflow).
    screen().shake(2147483647, 0.1);
    screen().update();
    EXPECT_GE(screen().shakeX(), -2147483647);
    screen().shake(-2147483647 - 1, 0.1);
    screen().update();
    // For the lowest int the expected offset is the largest int, 2147483647.
    EXPECT_EQ(screen().shakeX(), 2147483647);
    screen().shakeStop();
    screen().update();
}

TEST_F(ScreenTest, SmoothingReachesBothBitmapsAndAResizeDropsIt) {
    start();
    screen().set_smoothing(true);
    EXPECT_TRUE(screen().get_smoothing());
    EXPECT_TRUE(screen().bitmaps()[0]->smoothing);
    EXPECT_TRUE(screen().bitmaps()[1]->smoothing);
    screen().set_scale(4);
    app->frame(17);  // the render resizes: new bitmaps start unsmoothed
    // 176 is the 704-pixel window divided by scale 4.
    EXPECT_EQ(screen().bitmaps()[0]->bitmapData->width(), 176);
    EXPECT_FALSE(screen().get_smoothing());
    EXPECT_FALSE(screen().bitmaps()[1]->smoothing);
}

TEST_F(ScreenTest, CaptureCopiesTheFrameOnView) {
    start();
    // Capture returns an image that is marked for blitting.
    auto image = screen().capture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->blit);

    // A 4 × 4 patch is painted straight into the bitmap on view, then captured and drawn into a
    // fresh 4 × 4 target.
    screen().bitmaps()[size_t(screen().current())]->bitmapData->fillRect(platform::Rectangle(0, 0, 4, 4), 0xFFFF0000);
    auto shot = screen().capture();
    platform::BitmapData target(4, 4, true, 0);
    shot->render(target, platform::Point(0, 0), platform::Point(0, 0));
    EXPECT_EQ(target.getPixel32(1, 1), 0xFFFF0000u);
    // Later frames do not change the copy.
    app->frame(17);
    app->frame(17);
    platform::BitmapData again(4, 4, true, 0);
    shot->render(again, platform::Point(0, 0), platform::Point(0, 0));
    EXPECT_EQ(again.getPixel32(1, 1), 0xFFFF0000u);
}

TEST_F(ScreenTest, HardwareModeHasNoBitmapsAndNoCapture) {
    start(RenderMode::HARDWARE);
    // In HARDWARE mode the view sprite is never attached to the game.
    EXPECT_TRUE(screen().bitmaps().empty() || screen().sprite()->parent() == nullptr);
    EXPECT_EQ(screen().sprite()->parent(), nullptr);
    try {
        screen().capture();
        FAIL() << "capture in HARDWARE mode";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Screen.capture only supported with buffer rendering");
    }
    // With no bitmaps, smoothing goes to the atlas-wide flag, which is static and so is set back
    // to false before the test ends.
    screen().set_smoothing(true);
    EXPECT_TRUE(graphics::atlas::Atlas::smooth);
    screen().set_smoothing(false);
}

TEST_F(ScreenTest, AWindowOfNoSizeKeepsTheGame) {
    start();
    auto before = VNK::buffer;
    // A 0 × 0 window and one frame leave the game at 352 pixels and keep its buffer.
    app->stage().resize(0, 0);
    app->frame(17);
    EXPECT_EQ(VNK::width, 352);
    EXPECT_EQ(VNK::buffer->width(), 352);

    // Straight through VNK too: no bitmap of no size is made.
    VNK::resize(0, 0);
    EXPECT_EQ(VNK::width, 0);
    // VNK's width follows the call, but both bitmaps keep their 352-pixel size.
    ASSERT_EQ(screen().bitmaps().size(), 2u);
    EXPECT_EQ(screen().bitmaps()[0]->bitmapData->width(), 352);

    // Restoring the window and running a frame brings VNK's width back to 352.
    app->stage().resize(704, 704);
    app->frame(17);
    EXPECT_EQ(VNK::width, 352);
}

}  // namespace
