// The wipe: its rectangles at any scale, the grids that do not divide the
// screen, and the one call at its end.

#include "game/TransitionEntity.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"

namespace {

class WipeTest : public gametest::GameTest {
protected:
    /// A scene holding only the wipe, made current; returns after its first frame.
    TransitionEntity& show(int rows, int cols, bool in, double duration) {
        auto scene = std::make_shared<vornik::Scene>();
        wipe = std::make_shared<TransitionEntity>(ScreenSize{352, 352}, rows, cols, in, duration, [this] { ++calls; });
        scene->add(wipe);
        vornik::VNK::set_scene(scene);
        vornik::VNK::screen->set_color(0xFFFFFF);
        frames(2);
        return *wipe;
    }
    /// Whether the screen bitmap last drawn is black at (x, y).
    bool black(int x, int y) const { return (vornik::VNK::buffer->getPixel32(x, y) & 0xFFFFFF) == 0; }

    std::shared_ptr<TransitionEntity> wipe;
    int calls = 0;
};

}  // namespace

TEST_F(WipeTest, CellsShrinkAboutTheirCentres) {
    TransitionEntity& w = show(8, 8, false, 1.0);
    EXPECT_EQ(w.get_layer(), 0);
    EXPECT_EQ(w.get_graphic(), nullptr);
    // Its tween moves _scale by name; between two frames, draw it at 0.5.
    ASSERT_TRUE(w.setMember("_scale", 0.5));
    vornik::VNK::engine->render();
    // 22 by 22 at (44i + 11, 44j + 11).
    for (int i : {0, 3, 7}) {
        EXPECT_TRUE(black(44 * i + 11, 44 * i + 11)) << i;
        EXPECT_TRUE(black(44 * i + 32, 44 * i + 32)) << i;
        EXPECT_FALSE(black(44 * i + 10, 44 * i + 20)) << i;
        EXPECT_FALSE(black(44 * i + 33, 44 * i + 20)) << i;
    }
}

TEST_F(WipeTest, ACoveringWipeEndsOnceAndStaysBlack) {
    TransitionEntity& w = show(8, 8, true, 1.0);
    EXPECT_LT(w.get_scale(), 0.01);  // growing starts slowly
    frames(56);                      // 58 frames of 17 ms: 0.986 s
    EXPECT_EQ(calls, 0);
    frames();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.get_scale(), 1);
    frames(10);
    EXPECT_EQ(calls, 1);
    for (int x = 0; x < 352; x += 7) EXPECT_TRUE(black(x, 351 - x)) << x;
}

TEST_F(WipeTest, AGridThatDoesNotDivideTheScreenLeavesGaps) {
    // Cells 117.33 pixels wide: 117 at x 0, 117 and 235, so column 234 stays uncovered.
    show(3, 3, true, 0.01);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(black(233, 5));
    EXPECT_FALSE(black(234, 5));
    EXPECT_TRUE(black(235, 5));
}
