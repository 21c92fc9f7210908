// The input state fed with synthetic events: the key life cycle across
// steps, any key, named controls, strange key codes, the correction table,
// the typed text, the mouse flags and the touch points.

#include "vornik/utils/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixtures.h"
#include "platform/Display.h"
#include "platform/Lib.h"
#include "vornik/VNK.h"

using namespace vornik;
using namespace vornik::utils;
using namespace input_test;

namespace {

struct Seen {
    bool check, pressed, released;
    bool operator==(const Seen&) const = default;
};

Seen seen(const InputType& input) { return {Input::check(input), Input::pressed(input), Input::released(input)}; }

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{check " << s.check << ", pressed " << s.pressed << ", released " << s.released << "}";
}

}  // namespace

TEST_F(InputTest, KeyLifeCycleAcrossSteps) {
    // Events between two steps (true: down), then what the next two steps see.
    const struct {
        const char* name;
        std::vector<bool> events;
        Seen next, after;
    } cases[] = {
        {"down", {true}, {true, true, false}, {true, false, false}},
        {"down and up", {true, false}, {false, true, true}, {false, false, false}},
        {"auto-repeat", {true, true, true}, {true, true, false}, {true, false, false}},
        {"up while not held", {false}, {false, false, false}, {false, false, false}},
        {"down, up, down", {true, false, true}, {true, true, true}, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::reset();
        for (bool down : c.events) key(down, Key::Q);
        EXPECT_EQ(seen(Key::Q), c.next);
        step();
        EXPECT_EQ(seen(Key::Q), c.after);
    }

    // A held key stays held across steps and goes up once.
    Input::reset();
    key(true, Key::Q);
    step();
    step();
    key(false, Key::Q);
    EXPECT_EQ(seen(Key::Q), (Seen{false, false, true}));
}

TEST_F(InputTest, AnyKeyAndNamedControls) {
    EXPECT_EQ(seen(Key::ANY), (Seen{false, false, false}));
    key(true, Key::W);
    key(true, Key::S);
    EXPECT_EQ(seen(Key::ANY), (Seen{true, true, false}));
    EXPECT_EQ(seen(-7), (Seen{true, true, false}));  // every negative code is any key
    key(false, Key::W);
    EXPECT_EQ(seen(Key::ANY), (Seen{true, true, true}));  // S is still held
    key(false, Key::S);
    EXPECT_FALSE(Input::check(Key::ANY));
    step();
    EXPECT_EQ(seen(Key::ANY), (Seen{false, false, false}));

    Input::define("jump", {Key::SPACE, Key::UP});
    Input::define("any", {Key::ANY});
    key(true, Key::UP);
    EXPECT_EQ(seen("jump"), (Seen{true, true, false}));
    EXPECT_EQ(seen(std::string("any")), (Seen{true, true, false}));
    EXPECT_EQ(seen("nothing"), (Seen{false, false, false}));
    EXPECT_EQ(seen(InputType::fromLeft("")), (Seen{false, false, false}));

    // A new definition replaces the old one.
    Input::define("jump", {Key::SPACE});
    EXPECT_FALSE(Input::check("jump"));
    key(true, Key::SPACE);
    EXPECT_TRUE(Input::pressed(InputType::fromLeft("jump")));
}

TEST_F(InputTest, StrangeKeyCodesAreIgnoredAndQueriesStayInBounds) {
    for (unsigned code : {256u, 300u, 100000u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        platform::KeyboardEvent down(platform::KeyboardEvent::KEY_DOWN, 0, code);
        platform::KeyboardEvent up(platform::KeyboardEvent::KEY_UP, 0, code);
        Input::onKeyDown(down);
        Input::onKeyUp(up);
        EXPECT_EQ(seen(Key::ANY), (Seen{false, false, false}));
        EXPECT_EQ(Input::lastKey, 0);
    }
    for (int code : {255, 256, 1 << 20, VNK::INT_MAX_VALUE}) EXPECT_EQ(seen(code), (Seen{false, false, false}));

    key(true, 255);  // the highest code kept
    EXPECT_EQ(seen(255), (Seen{true, true, false}));
}

TEST_F(InputTest, CorrectionTableRewritesNativeCodes) {
    const struct {
        unsigned charCode, keyCode;
        int code;
    } rows[] = {
        {0, 64, Key::INSERT},
        {0, 68, Key::LEFT},
        {0, 73, Key::PAGE_UP},
        {0, 266, Key::DELETE},
        {123, 222, Key::LEFT_SQUARE_BRACKET},
        {126, 233, Key::TILDE},
        {0, 80, Key::F1},
        {0, 90, Key::F11},
        {48, 224, Key::DIGIT_0},
        {53, 40, Key::DIGIT_5},
        {48, 64, Key::NUMPAD_0},
        {57, 73, Key::NUMPAD_9},
        {46, 266, Key::NUMPAD_DECIMAL},
        {44, 266, Key::NUMPAD_DECIMAL},
        {47, 267, Key::NUMPAD_DIVIDE},
        // No row: the reported code stays.
        {0, 123, Key::F12},
        {13, 108, Key::NUMPAD_ENTER},
        {97, 65, Key::A},
        {0, 37, Key::LEFT},
    };
    for (const auto& r : rows) {
        platform::KeyboardEvent e(platform::KeyboardEvent::KEY_DOWN, r.charCode, r.keyCode);
        EXPECT_EQ(Input::keyCode(e), r.code) << r.charCode << "_" << r.keyCode;
    }

    // A synthetic event with character 0: recorded under the corrected code.
    key(true, 80, 0);
    EXPECT_TRUE(Input::pressed(Key::F1));
    EXPECT_FALSE(Input::check(Key::P));
    EXPECT_EQ(Input::lastKey, Key::F1);
    key(false, 80, 0);
    EXPECT_TRUE(Input::released(Key::F1));

    // Character 0 with key code 69 vanishes completely.
    step();
    key(true, 69, 0);
    EXPECT_EQ(seen(Key::ANY), (Seen{false, false, false}));
    EXPECT_EQ(Input::lastKey, Key::F1);
    EXPECT_EQ(Input::keyString, "");
}

TEST_F(InputTest, KeyStringKeepsTheLastTypedCharacters) {
    key(true, Key::BACKSPACE);
    EXPECT_EQ(Input::keyString, "");  // nothing to remove

    // Case: upper when Shift differs from the Caps Lock key being held.
    const struct {
        bool shift, caps;
        int code;
        const char* typed;
    } cases[] = {
        {false, false, Key::A, "a"},   {true, false, Key::A, "A"},       {false, true, Key::A, "A"},
        {true, true, Key::A, "a"},     {true, false, Key::DIGIT_7, "7"}, {false, true, Key::SPACE, " "},
        {true, false, Key::ENTER, ""}, {false, false, Key::TILDE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.shift ? " shift" : "") + (c.caps ? " caps" : ""));
        Input::reset();
        if (c.caps) key(true, Key::CAPS_LOCK);
        key(true, c.code, -1, c.shift);
        EXPECT_EQ(Input::keyString, c.typed);
    }

    // Repeats of a held key type again and set lastKey, but press once.
    Input::reset();
    key(true, Key::B);
    key(true, Key::C);
    key(true, Key::B);
    EXPECT_EQ(Input::keyString, "bcb");
    EXPECT_EQ(Input::lastKey, Key::B);
    key(true, Key::BACKSPACE);
    EXPECT_EQ(Input::keyString, "bc");

    // 150 letters leave the last 101.
    Input::reset();
    std::string typed;
    for (int i = 0; i < 150; ++i) {
        const int code = Key::A + i % 26;
        key(true, code);
        key(false, code);
        typed += char('a' + i % 26);
    }
    EXPECT_EQ(Input::keyString, typed.substr(150 - 101));
}

TEST_F(InputTest, MouseButtonsAndWheel) {
    const platform::MouseEvent e(platform::MouseEvent::MOUSE_DOWN);
    EXPECT_FALSE(Input::mouseUp);  // before any release

    // An up without a down still counts as a release.
    Input::onRightMouseUp(e);
    EXPECT_TRUE(Input::rightMouseReleased);
    EXPECT_TRUE(Input::rightMouseUp);

    Input::onMouseDown(e);
    EXPECT_TRUE(Input::mouseDown && Input::mousePressed && !Input::mouseUp);
    step();
    EXPECT_TRUE(Input::mouseDown);
    EXPECT_FALSE(Input::mousePressed);
    Input::onMouseDown(e);  // a second down changes nothing
    EXPECT_FALSE(Input::mousePressed);
    Input::onMouseUp(e);
    EXPECT_TRUE(Input::mouseUp && Input::mouseReleased && !Input::mouseDown);

    Input::onMiddleMouseDown(e);
    Input::onMiddleMouseUp(e);
    EXPECT_TRUE(Input::middleMousePressed && Input::middleMouseReleased && Input::middleMouseUp);
    step();
    EXPECT_FALSE(Input::mouseReleased || Input::middleMousePressed || Input::middleMouseReleased ||
                 Input::rightMouseReleased);
    EXPECT_TRUE(Input::mouseUp && Input::middleMouseUp && Input::rightMouseUp);

    // Each wheel event is read once; the last of a step wins.
    Input::onMouseWheel(platform::MouseEvent(platform::MouseEvent::MOUSE_WHEEL, 0, 0, 3));
    Input::onMouseWheel(platform::MouseEvent(platform::MouseEvent::MOUSE_WHEEL, 0, 0, -2));
    EXPECT_TRUE(Input::mouseWheel);
    EXPECT_EQ(Input::get_mouseWheelDelta(), -2);
    EXPECT_EQ(Input::get_mouseWheelDelta(), 0);
    Input::onMouseWheel(platform::MouseEvent(platform::MouseEvent::MOUSE_WHEEL, 0, 0, 1));
    step();  // an unread delta survives the step
    EXPECT_EQ(Input::get_mouseWheelDelta(), 1);
}

TEST_F(InputTest, TouchPointLifeCycle) {
    touchBegin(4, 10, 20);
    ASSERT_EQ(Input::get_touches().size(), 1u);
    Touch& t = Input::get_touches().at(4);
    EXPECT_TRUE(t.get_pressed());
    touchMove(4, 15, 25);
    EXPECT_EQ(t.x, 15);
    EXPECT_EQ(t.startX, 10);
    step(0.25);
    EXPECT_FALSE(t.get_pressed());
    EXPECT_EQ(t.time, 0.25);
    touchEnd(4);
    EXPECT_TRUE(t.released);
    EXPECT_EQ(Input::get_touches().size(), 1u);  // until the step
    step();
    EXPECT_TRUE(Input::get_touches().empty());
    EXPECT_TRUE(Input::get_touchOrder().empty());

    // Begun and ended between two steps: seen pressed and released, then dropped.
    touchBegin(7, 1, 1);
    touchEnd(7);
    ASSERT_EQ(Input::get_touches().count(7), 1u);
    EXPECT_TRUE(Input::get_touches().at(7).get_pressed());
    EXPECT_TRUE(Input::get_touches().at(7).released);
    step();
    EXPECT_TRUE(Input::get_touches().empty());

    // The world position follows the camera.
    touchBegin(1, 10, 5);
    VNK::camera->setTo(100, 0);
    EXPECT_EQ(Input::get_touches().at(1).get_sceneX(), 110);
    EXPECT_EQ(Input::get_touches().at(1).get_sceneY(), 5);

    // By name, as the console and tweens see it.
    Touch& t1 = Input::get_touches().at(1);
    MemberValue v;
    ASSERT_TRUE(t1.getMember("sceneX", v));
    EXPECT_EQ(v, MemberValue(110.0));
    EXPECT_TRUE(t1.setMember("x", 20));
    EXPECT_EQ(t1.x, 20);
    EXPECT_FALSE(t1.setMember("pressed", false));
    EXPECT_EQ(t1.classPath(), "com.vornik.utils.Touch");
}

TEST_F(InputTest, TouchEventsOfUnknownOrRepeatedIdentifiers) {
    touchMove(9, 5, 5);  // never begun: ignored
    touchEnd(9);
    EXPECT_TRUE(Input::get_touches().empty());

    touchBegin(1, 0, 0);
    touchBegin(2, 0, 0);
    touchBegin(1, 50, 60);  // the same identifier again: a new touch, listed once, last
    EXPECT_EQ(Input::get_touchOrder(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Input::get_touches().at(1).startX, 50);

    int visited = 0;
    Input::touchPoints([&](Touch&) { ++visited; });
    EXPECT_EQ(visited, 2);

    // Without touch support the step neither ages nor drops touches.
    Input::multiTouchSupported = false;
    touchEnd(2);
    step();
    EXPECT_EQ(Input::get_touches().size(), 2u);
}

TEST_F(InputTest, EnableListensOnTheStageOnceAndResetLetsGo) {
    auto stage = std::make_shared<platform::Stage>(100, 100, 0);
    auto press = [&] {
        platform::KeyboardEvent e(platform::KeyboardEvent::KEY_DOWN, 'x', Key::X);
        stage->dispatchEvent(e);
    };
    VNK::stage = nullptr;
    Input::enable();  // no stage yet: nothing
    VNK::stage = stage.get();
    platform::Multitouch::setSupportsTouchEvents(false);
    Input::enable();
    Input::enable();  // only once
    EXPECT_FALSE(Input::multiTouchSupported);
    EXPECT_FALSE(stage->hasEventListener(platform::TouchEvent::TOUCH_BEGIN));
    press();
    EXPECT_EQ(Input::keyString, "x");
    EXPECT_TRUE(Input::pressed(Key::X));

    Input::reset();
    EXPECT_FALSE(stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN));
    press();
    EXPECT_EQ(Input::keyString, "");

    platform::Multitouch::setSupportsTouchEvents(true);
    Input::enable();
    EXPECT_TRUE(Input::multiTouchSupported);
    EXPECT_EQ(platform::Multitouch::inputMode(), platform::Multitouch::InputMode::TOUCH_POINT);
    platform::TouchEvent begin(platform::TouchEvent::TOUCH_BEGIN, 3, 4, 5);
    stage->dispatchEvent(begin);
    EXPECT_EQ(Input::get_touches().count(3), 1u);
    platform::JoystickEvent down(platform::JoystickEvent::BUTTON_DOWN, 1, 10);
    stage->dispatchEvent(down);
    EXPECT_TRUE(Input::joystick(1).pressed(10));

    platform::Multitouch::setSupportsTouchEvents(false);
    Input::reset();
    VNK::stage = nullptr;
}
