/*
 * Tests the Alarm tween as a Tweener or a direct call drives it. Each step adds VNK::elapsed to
 * the alarm's elapsed time, finish runs the callback once and sets remaining to zero, and reset
 * restarts it with a new duration, firing start and finish again. The fixture resets engine-wide
 * state before and after each test, because VNK::elapsed and VNK::fixed are shared statics that
 * every test here writes.
 */
#include "vornik/tweens/misc/Alarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"

using vornik::Tweener;
using vornik::TweenType;
using vornik::VNK;
using vornik::tweens::misc::Alarm;

namespace {

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override { VNK::resetForTests(); }
    void TearDown() override { VNK::resetForTests(); }
};

// Three steps of 0.3 give 0.9 elapsed, so 1.0 - 0.9 = 0.1 remains and the callback has not run.
TEST_F(AlarmTest, CountsElapsedAndRemainingAndFinishesOnTheFourthStep) {
    Tweener tweener;
    int calls = 0;
    auto alarm = std::make_shared<Alarm>(1.0, [&](platform::Event&) { ++calls; });
    tweener.addTween(alarm, true);
    VNK::elapsed = 0.3;
    for (int i = 0; i < 3; ++i) tweener.updateTweens();
    EXPECT_NEAR(alarm->get_elapsed(), 0.9, 1e-12);
    EXPECT_NEAR(alarm->get_remaining(), 0.1, 1e-12);
    EXPECT_EQ(alarm->get_duration(), 1);
    EXPECT_EQ(calls, 0);

    alarm->update();  // overshoot, seen before finish corrects it
    // The direct update adds a fourth 0.3: elapsed is 1.2, so remaining is 1.0 - 1.2 = -0.2.
    EXPECT_NEAR(alarm->get_remaining(), -0.2, 1e-12);
    alarm->finish();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alarm->get_remaining(), 0);
}

TEST_F(AlarmTest, ResetRestartsWithANewDuration) {
    Tweener tweener;
    std::vector<std::string> events;
    auto alarm = std::make_shared<Alarm>(0.5);
    for (const char* type : {"start", "finish"})
        alarm->addEventListener(type, [&](platform::Event& e) { events.push_back(e.type); });
    tweener.addTween(alarm, true);
    // One step of 0.5 uses up the whole 0.5 duration, so the alarm emits start and finish and
    // stops being active.
    VNK::elapsed = 0.5;
    tweener.updateTweens();
    EXPECT_FALSE(alarm->active);

    alarm->reset(2);
    EXPECT_TRUE(alarm->active);
    EXPECT_EQ(alarm->get_duration(), 2);
    EXPECT_EQ(alarm->get_elapsed(), 0);
    alarm->reset(0);  // zero: finish at once
    EXPECT_FALSE(alarm->active);
    // The second "start" and "finish" come from the two resets, so each restart is heard like the
    // first run.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "finish", "start", "finish"}));
}

TEST_F(AlarmTest, FixedStepCountsSteps) {
    // With a fixed step the duration 2 counts updateTweens calls, not seconds: the OneShot is
    // still held after one call and removed after the second.
    VNK::fixed = true;
    Tweener tweener;
    auto alarm = std::make_shared<Alarm>(2, nullptr, TweenType::OneShot);
    tweener.addTween(alarm, true);
    tweener.updateTweens();
    EXPECT_TRUE(tweener.get_hasTween());
    tweener.updateTweens();
    EXPECT_FALSE(tweener.get_hasTween());
    VNK::fixed = false;
}

}  // namespace
