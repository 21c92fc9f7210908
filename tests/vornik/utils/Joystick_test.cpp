// Gamepad records fed with synthetic joystick events: the button life
// cycle, axes, hat and ball with the dead zone, the connection window and
// the records' identity by device number.

#include "vornik/utils/Joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "InputFixtures.h"
#include "support/Thrown.h"
#include "vornik/utils/Input.h"

using namespace vornik::utils;
using namespace input_test;

namespace {

struct Seen {
    bool pressed, check, released;
    bool operator==(const Seen&) const = default;
};

Seen seen(const Joystick& j, int b) { return {j.pressed(b), j.check(b), j.released(b)}; }

}  // namespace

TEST_F(InputTest, JoystickButtonLifeCycle) {
    // Events since the last step (true: down) and the state the game then sees.
    const struct {
        const char* name;
        std::vector<bool> events;
        JoyButtonState state;
        Seen seen;
    } cases[] = {
        {"down", {true}, JoyButtonState::BUTTON_PRESSED, {true, true, false}},
        {"up", {false}, JoyButtonState::BUTTON_RELEASED, {false, false, true}},
        {"down, then up", {true, false}, JoyButtonState::BUTTON_RELEASED, {false, false, true}},
        {"up, then down", {false, true}, JoyButtonState::BUTTON_PRESSED, {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::reset();
        for (bool down : c.events) button(down, 2, 10);
        const Joystick& j = Input::joystick(2);
        EXPECT_EQ(j.buttons.at(10), c.state);
        EXPECT_EQ(seen(j, 10), c.seen);
        step();
        // No events: a press becomes a hold, a release a rest.
        const bool held = c.state == JoyButtonState::BUTTON_PRESSED;
        EXPECT_EQ(j.buttons.at(10), held ? JoyButtonState::BUTTON_ON : JoyButtonState::BUTTON_OFF);
        EXPECT_EQ(seen(j, 10), (Seen{false, held, false}));
    }

    // Without a number: any button; never-reported buttons answer false.
    Input::reset();
    Joystick& j = Input::joystick(0);
    EXPECT_FALSE(j.check());
    EXPECT_FALSE(j.pressed());
    button(true, 0, 3);
    button(true, 0, 1 << 30);  // a huge button number is just another button
    button(false, 0, -4);
    EXPECT_TRUE(j.pressed() && j.check() && j.released());
    EXPECT_TRUE(j.pressed(1 << 30));
    EXPECT_EQ(seen(j, 7), (Seen{false, false, false}));
    step();
    EXPECT_FALSE(j.pressed() || j.released());
    EXPECT_TRUE(j.check());
    EXPECT_EQ(toString(JoyButtonState::BUTTON_OFF), "JoyButtonState.BUTTON_OFF");
    EXPECT_EQ(createJoyButtonState("BUTTON_RELEASED"), JoyButtonState::BUTTON_RELEASED);
    EXPECT_EQ(testsupport::thrownMessage([] { createJoyButtonState("BUTTON_UP"); }), "Invalid constructor");
}

TEST_F(InputTest, JoystickAxesHatAndBall) {
    auto axes = joy(platform::JoystickEvent::AXIS_MOVE, 1);
    axes.axis = {0.5, -0.1, -0.2, 0.15};
    Input::onJoyAxisMove(axes);
    const Joystick& j = Input::joystick(1);
    const struct {
        int index;
        double value;
    } cases[] = {{0, 0.5}, {1, 0}, {2, -0.2}, {3, 0.15}, {4, 0}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(j.getAxis(c.index), c.value) << c.index;

    Input::onJoyHatMove(joy(platform::JoystickEvent::HAT_MOVE, 1, 0, 0.1, -1));
    EXPECT_EQ(j.hat.x, 0);
    EXPECT_EQ(j.hat.y, -1);
    Input::onJoyBallMove(joy(platform::JoystickEvent::BALL_MOVE, 1, 0, 3, -0.149));
    EXPECT_EQ(j.ball.x, 3);
    EXPECT_EQ(j.ball.y, 0);
}

TEST_F(InputTest, JoystickConnectionWindow) {
    Joystick& j = Input::joystick(3);
    EXPECT_FALSE(j.get_connected());  // made before any event
    EXPECT_EQ(Input::get_joysticks(), 0);

    Input::onJoyHatMove(joy(platform::JoystickEvent::HAT_MOVE, 3));  // any event connects
    EXPECT_TRUE(j.get_connected());
    EXPECT_EQ(Input::get_joysticks(), 1);
    for (int i = 0; i < 5; ++i) step(0.5);
    EXPECT_TRUE(j.get_connected());
    step(0.5);  // three seconds without events
    EXPECT_FALSE(j.get_connected());
    EXPECT_EQ(Input::get_joysticks(), 0);

    button(true, 3, 1);  // heard from again: three more seconds
    EXPECT_TRUE(j.get_connected());
    EXPECT_TRUE(j.set_connected(true));
    EXPECT_EQ(j._timeout, 3.0);
    EXPECT_FALSE(j.set_connected(false));
    EXPECT_FALSE(j.get_connected());
}

TEST_F(InputTest, JoystickRecordsByDeviceNumber) {
    // Any device number gets its record, the same one every time.
    for (int id : {0, 3, -1, 1 << 30}) EXPECT_EQ(&Input::joystick(id), &Input::joystick(id)) << id;
    EXPECT_NE(&Input::joystick(0), &Input::joystick(1));

    // A reset empties the records in place: a kept reference stays usable.
    Joystick& pad = Input::joystick(0);
    button(true, 0, 10);
    Input::reset();
    EXPECT_EQ(&Input::joystick(0), &pad);
    EXPECT_TRUE(pad.buttons.empty());
    EXPECT_FALSE(pad.get_connected());
}

TEST_F(InputTest, JoystickMembersByName) {
    Joystick& j = Input::joystick(0);
    std::vector<std::string> names;
    j.memberNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"buttons", "axis", "hat", "ball", "_timeout", "connected"}));
    EXPECT_EQ(j.classPath(), "com.vornik.utils.Joystick");
    EXPECT_TRUE(j.setMember("connected", true));
    vornik::MemberValue v;
    ASSERT_TRUE(j.getMember("_timeout", v));
    EXPECT_EQ(v, vornik::MemberValue(3.0));
    EXPECT_TRUE(j.setMember("_timeout", 0));
    ASSERT_TRUE(j.getMember("connected", v));
    EXPECT_EQ(v, vornik::MemberValue(false));
    EXPECT_FALSE(j.setMember("hat", 1));
}
