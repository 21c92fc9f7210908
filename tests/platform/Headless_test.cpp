/*
 * Tests that drive a headless application by hand. start runs the given setup, frame advances the
 * timer by the given milliseconds and runs one frame, and run paces frames over a span until the
 * backend is closed. Results are read back from the frame counter, the backend's presented-frame
 * count, Lib::getTimer and the composited window bitmap.
 */
#include "platform/Headless.h"

#include <gtest/gtest.h>

#include "platform/Lib.h"

using namespace platform;

TEST(Headless, FrameAdvancesTheClockAndRunsExactlyOneFrame) {
    HeadlessApp h;
    int frames = 0;
    h.start([&] { h.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; }); });
    h.frame(17);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(h.app().frameCount(), 1);
    EXPECT_EQ(h.backend().presentedFrames(), 1);
    EXPECT_EQ(Lib::getTimer(), 17);
    h.frame(0);  // a frame without time passing still runs
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(Lib::getTimer(), 17);
}

// The 4x4 red bitmap placed at (10, 5) covers columns 10 to 13 and rows 5 to 8. So (13, 8) is its
// last red pixel, and (14, 8) shows the opaque background 0x123456, read back as 0xFF123456.
TEST(Headless, WindowShowsTheCompositedStage) {
    WindowConfig config;
    config.width = 40;
    config.height = 30;
    config.background = 0x123456;
    HeadlessApp h(config);
    h.start([&] {
        auto pixels = std::make_shared<BitmapData>(4, 4, false, 0xFFFF0000);
        auto bitmap = std::make_shared<Bitmap>(pixels);
        bitmap->set_x(10);
        bitmap->set_y(5);
        Lib::current().addChild(bitmap);
    });
    h.frame();
    const BitmapData& w = h.window();
    ASSERT_EQ(w.width(), 40);
    ASSERT_EQ(w.height(), 30);
    EXPECT_EQ(w.getPixel32(0, 0), 0xFF123456u);
    EXPECT_EQ(w.getPixel32(10, 5), 0xFFFF0000u);
    EXPECT_EQ(w.getPixel32(13, 8), 0xFFFF0000u);
    EXPECT_EQ(w.getPixel32(14, 8), 0xFF123456u);
}

// Half a second of run gives about 30 frames, a pace near 60 per second. Once the backend is
// closed, a second run adds no frames and the app reports quitting.
TEST(Headless, RunPacesFramesAndStopsWhenClosed) {
    HeadlessApp h;
    h.start();
    h.run(500);
    EXPECT_NEAR(h.app().frameCount(), 30, 1);
    h.backend().close();
    h.run(500);
    EXPECT_NEAR(h.app().frameCount(), 30, 1);
    EXPECT_TRUE(h.app().quitting());
}
