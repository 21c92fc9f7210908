// Gestures recognised from synthetic touch events, one logic step at a time.

#include "vornik/utils/Gesture.h"

#include <gtest/gtest.h>

#include "InputFixtures.h"

using namespace vornik::utils;
using namespace input_test;

namespace {

class GestureTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // Enabling happens after InputTest::SetUp has reset Input, so the recogniser starts from a
        // fresh input state; the disabled test below shows that without it, steps leave the
        // recogniser's mode and flags unchanged.
        Gesture::enable();
    }
    /// A finger down at (x, y) and up again `steps` steps later.
    static void tap(int id, double x, double y, int steps = 1) {
        touchBegin(id, x, y);
        // With the default of one, the finger is down for one step and the lift is seen on the
        // step after touchEnd, so a plain tap spans two steps.
        for (int i = 0; i < steps; ++i) step();
        touchEnd(id);
        step();
    }
    /// Active, pressed, released.
    static std::string flags(int kind) {
        // Gives one character per flag, '-' when false: "APR" means active, pressed and released
        // in the same step, and "A-R" is the step after.
        return std::string(Gesture::check(kind) ? "A" : "-") + (Gesture::pressed(kind) ? "P" : "-") +
               (Gesture::released(kind) ? "R" : "-");
    }
};

}  // namespace

TEST_F(GestureTest, TapAndItsRecordOverThreeSteps) {
    EXPECT_EQ(Gesture::get(Gesture::TAP), nullptr);
    tap(1, 10, 20);
    EXPECT_EQ(flags(Gesture::TAP), "APR");  // started and ended in one step
    ASSERT_NE(Gesture::get(Gesture::TAP), nullptr);
    EXPECT_EQ(Gesture::get(Gesture::TAP)->x, 10);
    EXPECT_EQ(Gesture::get(Gesture::TAP)->y, 20);
    // The finger never moved, so the tap's velocity is zero.
    EXPECT_EQ(Gesture::get(Gesture::TAP)->get_velocity(), 0);
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
    // The tap record lives for three steps: the step that ends it (APR), one more (A-R), then it
    // is cleared and get returns nullptr.
    step();
    EXPECT_EQ(flags(Gesture::TAP), "A-R");
    step();
    EXPECT_EQ(flags(Gesture::TAP), "---");
    EXPECT_EQ(Gesture::get(Gesture::TAP), nullptr);
}

TEST_F(GestureTest, TapBetweenTwoSteps) {
    // The finger touches and lifts before the recogniser ever runs.
    touchBegin(1, 30, 40);
    touchEnd(1);
    step();
    // Unlike tap(), the finger was never seen down on a step, and the tap only shows after a
    // second step.
    step();
    EXPECT_EQ(flags(Gesture::TAP), "APR");
    // gestures.at reads the record straight from the map and throws if it is missing, unlike get,
    // which returns nullptr.
    EXPECT_EQ(Gesture::gestures.at(Gesture::TAP).x, 30);
    EXPECT_EQ(Gesture::gestures.at(Gesture::TAP).y, 40);
}

TEST_F(GestureTest, DoubleTaps) {
    tap(1, 10, 10);
    step();
    step();
    // Default steps are 1/60 s; each tap() takes two, so this tap ends six steps, a tenth of a
    // second, after the first began.
    tap(2, 10, 10);  // within half a second of the tap
    EXPECT_EQ(flags(Gesture::DOUBLE_TAP), "APR");
    // A double tap takes the place of the single tap: TAP is not pressed in the same step.
    EXPECT_FALSE(Gesture::pressed(Gesture::TAP));
    step();
    step();
    tap(3, 10, 10);  // still within half a second of the first tap
    EXPECT_EQ(flags(Gesture::DOUBLE_TAP), "APR");

    // Half a second after the last single tap: a single tap again.
    for (int i = 0; i < 30; ++i) step();
    // Thirty default steps of 1/60 s make the half second, so the window has closed and this tap
    // counts alone.
    tap(4, 10, 10);
    EXPECT_EQ(flags(Gesture::TAP), "APR");
}

TEST_F(GestureTest, LongPressStartsWhileTheFingerIsDown) {
    touchBegin(1, 5, 6);
    step(0.3);
    step(0.3);
    // Two 0.3 s steps (0.6 s) are not enough, while the third (0.9 s) starts the long press, so
    // the threshold lies between the two.
    EXPECT_FALSE(Gesture::check(Gesture::LONG_PRESS));
    step(0.3);
    EXPECT_EQ(flags(Gesture::LONG_PRESS), "AP-");
    step(0.3);
    EXPECT_EQ(flags(Gesture::LONG_PRESS), "A--");
    touchEnd(1);
    step();
    EXPECT_EQ(flags(Gesture::LONG_PRESS), "A-R");
    // A finger lifted after a long press yields no tap.
    EXPECT_EQ(flags(Gesture::TAP), "---");
}

TEST_F(GestureTest, MoveFollowsTheFinger) {
    touchBegin(1, 10, 10);
    step();
    touchMove(1, 14, 13);  // 5 pixels: not moving yet
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_TOUCH);
    touchMove(1, 20, 10);
    // (20, 10) is 10 pixels from the start, past the limit that (14, 13) at 5 pixels stayed under.
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_MOVE);
    // The mode turns SINGLE_MOVE on one step, while the MOVE gesture only becomes active and
    // pressed on the next.
    EXPECT_FALSE(Gesture::check(Gesture::MOVE));
    step();
    EXPECT_EQ(flags(Gesture::MOVE), "AP-");
    touchMove(1, 13, 14);
    step();
    // The record keeps the start point in x, y and the finger's current point in x2, y2: from (10,
    // 10) to (13, 14) is 3 across and 4 down, so distance and magnitude are 5.
    const GestureType& move = *Gesture::get(Gesture::MOVE);
    EXPECT_EQ(move.x, 10);
    EXPECT_EQ(move.y, 10);
    EXPECT_EQ(move.x2, 13);
    EXPECT_EQ(move.y2, 14);
    EXPECT_EQ(move.magnitude, 5);
    EXPECT_EQ(move.get_distance(), 5);
    touchEnd(1);
    step();
    EXPECT_EQ(flags(Gesture::MOVE), "A-R");
    // Lifting after a move ends the move and yields no tap.
    EXPECT_EQ(flags(Gesture::TAP), "---");
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
}

TEST_F(GestureTest, TwoFingerTapAtTheMidpoint) {
    touchBegin(1, 10, 10);
    touchBegin(2, 30, 50);
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::MULTI_TOUCH);
    touchEnd(1);
    touchEnd(2);
    step();
    EXPECT_EQ(flags(Gesture::TWO_FINGER_TAP), "APR");
    // Fingers at (10, 10) and (30, 50) give the midpoint (20, 30).
    EXPECT_EQ(Gesture::gestures.at(Gesture::TWO_FINGER_TAP).x, 20);
    EXPECT_EQ(Gesture::gestures.at(Gesture::TWO_FINGER_TAP).y, 30);
    EXPECT_EQ(Gesture::mode, GestureMode::READY);

    // One finger lifted first: FINISHED until the other lifts.
    for (int i = 0; i < 40; ++i) step();
    touchBegin(3, 0, 0);
    touchBegin(4, 10, 0);
    step();
    touchEnd(3);
    step();
    // With one finger lifted, the mode is FINISHED and the two-finger tap is already pressed; the
    // second lift returns to READY without a single tap.
    EXPECT_EQ(Gesture::mode, GestureMode::FINISHED);
    EXPECT_TRUE(Gesture::pressed(Gesture::TWO_FINGER_TAP));
    touchEnd(4);
    step();
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
    EXPECT_FALSE(Gesture::pressed(Gesture::TAP));
}

// Magnitude is the start spacing over the end spacing: spreading from 20 to 40 pixels gives 0.5,
// and closing from 100 to 60 gives 100/60. x is the start midpoint (110 or 150).
TEST_F(GestureTest, PinchMagnitude) {
    const struct {
        const char* name;
        double startA, startB, endA, endB;
        double magnitude;
    } cases[] = {
        {"spreading", 100, 120, 90, 130, 0.5},
        {"closing", 100, 200, 120, 180, 100.0 / 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass repeats the fixture's setup by hand, since SetUp runs once per test and the
        // same touch ids are reused.
        Input::reset();
        Input::multiTouchSupported = true;
        Gesture::enable();
        touchBegin(1, c.startA, 50);
        touchBegin(2, c.startB, 50);
        step();
        touchMove(1, c.endA, 50);
        touchMove(2, c.endB, 50);
        step();
        const GestureType* pinch = Gesture::get(Gesture::PINCH);
        ASSERT_NE(pinch, nullptr);
        EXPECT_DOUBLE_EQ(pinch->magnitude, c.magnitude);
        EXPECT_EQ(pinch->x, (c.startA + c.startB) / 2);
        EXPECT_EQ(pinch->y, 50);
        touchEnd(1);
        touchEnd(2);
        step();
        EXPECT_EQ(flags(Gesture::PINCH), "A-R");
        // Fingers that pinched yield no two-finger tap when they lift.
        EXPECT_EQ(flags(Gesture::TWO_FINGER_TAP), "---");
    }
}

TEST_F(GestureTest, DisabledRecogniserKeepsItsState) {
    touchBegin(1, 0, 0);
    step();
    Gesture::disable();
    touchEnd(1);
    step();
    // While disabled, the lift and step leave the recogniser in SINGLE_TOUCH with no tap.
    EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_TOUCH);
    EXPECT_FALSE(Gesture::check(Gesture::TAP));
    // toString and createGestureMode convert between a mode and its name.
    EXPECT_EQ(toString(GestureMode::MULTI_MOVE), "GestureMode.MULTI_MOVE");
    EXPECT_EQ(createGestureMode("FINISHED"), GestureMode::FINISHED);
}

// Starting at (3, 4) and ending at (6, 8) is 3 by 4, so distance is 5; over time 2 that gives a
// velocity of 2.5. distance is derived, so setting it by name fails.
TEST_F(GestureTest, RecordMembersByName) {
    GestureType g;
    g.start(3, 4);
    EXPECT_TRUE(g.setMember("x2", 6));
    EXPECT_TRUE(g.setMember("y2", 8.0));
    EXPECT_TRUE(g.setMember("time", 2));
    vornik::MemberValue v;
    ASSERT_TRUE(g.getMember("distance", v));
    EXPECT_EQ(v, vornik::MemberValue(5.0));
    ASSERT_TRUE(g.getMember("velocity", v));
    EXPECT_EQ(v, vornik::MemberValue(2.5));
    EXPECT_FALSE(g.setMember("distance", 1));
    EXPECT_TRUE(g.setMember("active", false));
    EXPECT_FALSE(g.active);
    std::vector<std::string> names;
    g.memberNames(names);
    EXPECT_EQ(names.size(), 12u);
}
