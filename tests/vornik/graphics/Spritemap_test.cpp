/*
 * Tests Spritemap on a 64x32 sheet cut into 16x16 frames, read row by row. Frames advance on
 * update by VNK::elapsed times fps and rate; any leftover fraction carries over to the next
 * update, and several frames can pass in one update. In fixed-step mode, frames are counted per
 * step instead. The tests cover looping, non-looping and reversed animations with the completion
 * callback, index wrapping on add and in the setters, playFrames, the seeded random frame, and
 * animations that outlive their sprite map.
 */
#include "vornik/graphics/Spritemap.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "vornik/VNK.h"

using gfxtest::expectThrowMessage;
using gfxtest::pattern;
using vornik::VNK;
using vornik::graphics::Animation;
using vornik::graphics::Spritemap;

namespace {

class SpritemapTest : public gfxtest::GraphicsTest {
protected:
    // The pattern's distinct pixels make any wrong or shifted frame visible. A 64x32 sheet gives 4
    // columns and 2 rows.
    std::shared_ptr<platform::BitmapData> sheet = pattern(64, 32);

    /// True when the buffer holds the 16x16 frame at (fx, fy) of the sheet.
    bool shows(const Spritemap& s, int fx, int fy, bool mirrored = false) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // When mirrored, buffer column x holds sheet column fx + 15 - x.
                const int sx = mirrored ? fx + 15 - x : fx + x;
                if (s.buffer()->getPixel32(x, y) != sheet->getPixel32(sx, fy + y)) return false;
            }
        return true;
    }

    /// Runs n updates of `step` seconds and records the frame after each.
    static std::vector<int> run(Spritemap& s, int n, double step) {
        std::vector<int> frames;
        // Sets the engine's elapsed time once, and every update in the batch reads it.
        VNK::elapsed = step;
        for (int i = 0; i < n; ++i) {
            s.update();
            frames.push_back(s.get_frame());
        }
        return frames;
    }
};

TEST_F(SpritemapTest, SheetIsCutIntoFramesRowByRow) {
    Spritemap s(sheet, 16, 16);
    EXPECT_EQ(s.get_columns(), 4);
    EXPECT_EQ(s.get_rows(), 2);
    EXPECT_EQ(s.get_frameCount(), 8);
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.get_width(), 16);
    EXPECT_TRUE(shows(s, 0, 0));
    // Frame 5 is row 5 / 4 = 1, column 5 % 4 = 1, which is the cell at (16, 16).
    s.set_frame(5);
    EXPECT_TRUE(shows(s, 16, 16));
    EXPECT_EQ(s.get_clipRect().x, 16);
    EXPECT_EQ(s.get_clipRect().y, 16);

    // Without a frame size the whole sheet is one frame.
    Spritemap whole(sheet);
    EXPECT_EQ(whole.get_frameCount(), 1);
    EXPECT_EQ(whole.get_width(), 64);

    // A height of 30 is not a multiple of 16, so construction throws.
    expectThrowMessage([] { Spritemap bad(pattern(64, 30), 16, 16); },
                       "Source image width and height should be multiples of the frame width and height.");
}

TEST_F(SpritemapTest, FlippedFrameIsTheFrameMirrored) {
    Spritemap s(sheet, 16, 16);
    s.set_frame(1);
    s.set_flipped(true);
    EXPECT_TRUE(shows(s, 16, 0, true));
    // Frame 6 is row 1, column 2, at (32, 16). The flip carries over to the new frame.
    s.set_frame(6);
    EXPECT_TRUE(shows(s, 32, 16, true));
    s.set_flipped(false);
    EXPECT_TRUE(shows(s, 32, 16));
}

TEST_F(SpritemapTest, FramesAdvanceByElapsedTimeAndSkip) {
    struct Case {
        double fps, rate, step;
        std::vector<int> frames;
    };
    // Frames per update are fps × rate × step, and positions wrap over the 8 frames. At 60 fps
    // with step 0.05 that is 3 per update: 3, 6, 9 → 1, 12 → 4.
    const Case cases[] = {
        {4, 1, 0.25, {1, 2, 3, 4}},    // one frame per update
        {4, 2, 0.25, {2, 4, 6, 0}},    // rate 2: two per update, looping
        {4, 0.5, 0.25, {0, 1, 1, 2}},  // half a step carries over
        {60, 1, 0.05, {3, 6, 1, 4}},   // three frames in one update
    };
    for (const Case& c : cases) {
        Spritemap s(sheet, 16, 16);
        s.add("all", {0, 1, 2, 3, 4, 5, 6, 7}, c.fps);
        s.play("all");
        s.rate = c.rate;
        EXPECT_EQ(run(s, 4, c.step), c.frames) << c.fps << " fps, rate " << c.rate;
    }
}

TEST_F(SpritemapTest, FixedStepCountsFramesPerStep) {
    // With a fixed step, elapsed is ignored. A 30 fps animation at the engine's 60 advances half a
    // frame per update, giving 0, 1, 1, 2.
    VNK::fixed = true;
    Spritemap s(sheet, 16, 16);
    s.add("walk", {0, 1, 2, 3}, 30);
    s.play("walk");
    EXPECT_EQ(run(s, 4, 0), (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(SpritemapTest, NonLoopingAnimationStopsOnItsLastFrame) {
    int calls = 0;
    // The third argument is called when an animation completes or wraps.
    Spritemap s(sheet, 16, 16, [&] { ++calls; });
    s.add("once", {0, 1, 2}, 4, false);
    s.play("once");
    // One frame per update. After frame 2 the animation completes, stays there, and the callback
    // runs once.
    EXPECT_EQ(run(s, 5, 0.25), (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.get_index(), 2);

    s.play("once");  // finished: no reset, nothing changes
    EXPECT_EQ(s.get_frame(), 2);
    EXPECT_TRUE(s.complete);
    // Passing true as the second argument restarts the finished animation from its first frame.
    s.play("once", true);
    EXPECT_EQ(s.get_frame(), 0);
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(run(s, 1, 0.25), (std::vector<int>{1}));
}

TEST_F(SpritemapTest, ReversedLoopRunsTheCallbackAtEachWrapBeforeTheFrameChanges) {
    std::vector<std::pair<int, int>> seen;  // (index, frame) inside the callback
    Spritemap* self = nullptr;
    Spritemap s(sheet, 16, 16, [&] { seen.emplace_back(self->get_index(), self->get_frame()); });
    self = &s;
    s.add("spin", {0, 1, 2}, 4);
    // The third argument plays in reverse, starting from the last frame.
    s.play("spin", false, true);
    EXPECT_EQ(s.get_frame(), 2);
    EXPECT_EQ(run(s, 6, 0.25), (std::vector<int>{1, 0, 2, 1, 0, 2}));
    // The index is already wrapped, the frame not yet changed.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {2, 0}}));

    // Reversed, not looping: ends on the first frame.
    s.add("back", {0, 1, 2}, 4, false);
    s.play("back", false, true);
    // Reversed and not looping, the animation stops on frame 0 and is marked complete.
    EXPECT_EQ(run(s, 3, 0.25), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(s.complete);
}

TEST_F(SpritemapTest, AddWrapsFramesInTheCallersArray) {
    Spritemap s(sheet, 16, 16);
    // Out-of-range frames are wrapped over the 8 frames in the caller's own vector: 9 becomes 1
    // and -1 becomes 7.
    std::vector<int> frames{9, -1};
    auto anim = s.add("a", frames);
    EXPECT_EQ(frames, (std::vector<int>{1, 7}));
    EXPECT_EQ(anim->frames, frames);
    EXPECT_EQ(anim->frameRate, 60);  // the engine's assigned frame rate
    // A second animation under an existing name throws.
    expectThrowMessage([&] { s.add("a", {0}); }, "Cannot have multiple animations with the same name");
}

TEST_F(SpritemapTest, StopResetAndFrameSetters) {
    Spritemap s(sheet, 16, 16);
    s.add("four", {4, 5, 6, 7}, 4);
    s.play("four", false, true);
    s.stop(true);
    EXPECT_EQ(s.get_index(), 0);  // no animation: index reads 0
    EXPECT_EQ(s.get_frame(), 3);
    EXPECT_EQ(s.get_currentAnim(), "");

    s.play("four", false, true);
    EXPECT_EQ(s.get_currentAnim(), "four");
    // An unknown name returns null and leaves the frame as it was.
    EXPECT_EQ(s.play("missing", true), nullptr);
    EXPECT_EQ(s.get_frame(), 3);
    EXPECT_TRUE(s.complete);

    s.play("four");
    // Setting the frame directly wraps -1 to 7 and clears the current animation.
    s.set_frame(-1);
    EXPECT_EQ(s.get_frame(), 7);
    EXPECT_EQ(s.get_currentAnim(), "");

    s.play("four", true);
    EXPECT_EQ(s.set_index(-1), -1);
    EXPECT_EQ(s.get_frame(), 0);
    EXPECT_EQ(s.set_index(2), 2);
    // Index 2 of {4, 5, 6, 7} is frame 6.
    EXPECT_EQ(s.get_frame(), 6);

    EXPECT_EQ(s.getFrame(5, 1), 5);
    EXPECT_EQ(s.getFrame(-1, 0), -1);
    // Column 1, row 1 on a 4-column sheet is frame 1 + 1 × 4 = 5.
    s.setFrame(1, 1);
    EXPECT_EQ(s.get_frame(), 5);
    // Index -1 wraps to the last entry of "four", which is frame 7.
    s.setAnimFrame("four", -1);
    EXPECT_EQ(s.get_frame(), 7);
}

TEST_F(SpritemapTest, PlayFramesKeepsTheSameArrayPlaying) {
    Spritemap s(sheet, 16, 16);
    std::vector<int> frames{3, 4, 5};
    // Playing the same array again returns the running animation without restarting it, so the
    // frame stays 4 after one step from 3.
    auto first = s.playFrames(frames, 4);
    run(s, 1, 0.25);
    EXPECT_EQ(s.playFrames(frames, 4), first);
    EXPECT_EQ(s.get_frame(), 4);
    // An empty frame list plays nothing, returns null and leaves no current animation.
    EXPECT_EQ(s.playFrames(std::vector<int>{}), nullptr);
    EXPECT_EQ(s.get_currentAnim(), "");
    expectThrowMessage([&] { s.playAnimation(nullptr); }, "No animation supplied");
}

TEST_F(SpritemapTest, RandomFrameUsesTheSeededGenerator) {
    Spritemap s(sheet, 16, 16);
    // Reseeding reproduces the same draw from the 8 frames that randFrame makes.
    VNK::set_randomSeed(12345);
    const int expected = VNK::rand(8);
    VNK::set_randomSeed(12345);
    s.randFrame();
    EXPECT_EQ(s.get_frame(), expected);
}

TEST_F(SpritemapTest, OddPlaybackEndsQuietly) {
    Spritemap* self = nullptr;
    int calls = 0;
    // The callback stops the map from inside update, so the 60 steps of this update end at the
    // first wrap.
    Spritemap s(sheet, 16, 16, [&] {
        ++calls;
        self->stop();
    });
    self = &s;
    s.add("loop", {0, 1}, 60);
    s.play("loop");
    run(s, 1, 1.0);  // 60 steps, stopped at the first wrap
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(s.get_currentAnim(), "");

    // An idle map takes repeated stops, an empty animation, an out-of-range index and an unknown
    // name without throwing, and keeps frame 0.
    Spritemap idle(sheet, 16, 16);
    idle.stop(true);
    idle.stop();
    idle.add("empty", {}, 10);
    idle.play("empty");
    run(idle, 3, 1.0);
    idle.set_index(3);
    idle.setAnimFrame("empty", 2);
    idle.setAnimFrame("none", 2);
    EXPECT_EQ(idle.get_frame(), 0);

    // Without a sprite map, play does nothing. With one, an unnamed animation becomes the current
    // one and shows its first frame, 1.
    Animation orphan(std::nullopt, {1, 2}, 10);
    orphan.play();  // no sprite map: nothing to play on
    auto unnamed = std::make_shared<Animation>(std::nullopt, std::vector<int>{1, 2}, 10, true, &idle);
    unnamed->play();
    EXPECT_EQ(idle.get_anim(), unnamed);
    EXPECT_EQ(idle.get_frame(), 1);
}

TEST_F(SpritemapTest, AnimationKeptPastItsSpriteMapPlaysNothing) {
    std::shared_ptr<Animation> walk, unnamed;
    {
        // When the map goes out of scope, the animations it made or played lose their parent, and
        // playing them afterwards does nothing.
        Spritemap s(sheet, 16, 16);
        walk = s.add("walk", {0, 1}, 4);
        unnamed = std::make_shared<Animation>(std::nullopt, std::vector<int>{1, 2}, 4, true, &s);
        unnamed->play();
        ASSERT_EQ(s.get_anim(), unnamed);
    }
    EXPECT_EQ(walk->get_parent(), nullptr);
    EXPECT_EQ(unnamed->get_parent(), nullptr);
    walk->play(true);
    unnamed->play(true);
}

}  // namespace
