#pragma once
// Synthetic platform events fed straight to Input's handlers, and a frame
// step with a chosen elapsed time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/geom.h"
#include "vornik/VNK.h"
#include "vornik/utils/Gesture.h"
#include "vornik/utils/Input.h"

namespace input_test {

using vornik::utils::Input;

/// A key event; the character defaults to the key code itself, which no
/// correction row uses, so the code arrives unchanged.
inline void key(bool down, int code, int charCode = -1, bool shift = false) {
    platform::KeyboardEvent e(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                              unsigned(charCode < 0 ? code : charCode), unsigned(code), 0, false, false, shift);
    if (down) Input::onKeyDown(e);
    else Input::onKeyUp(e);
}

inline void touch(const char* type, int id, double x, double y) {
    platform::TouchEvent e(type, id, x, y);
    if (type == std::string(platform::TouchEvent::TOUCH_BEGIN)) Input::onTouchBegin(e);
    else if (type == std::string(platform::TouchEvent::TOUCH_MOVE)) Input::onTouchMove(e);
    else Input::onTouchEnd(e);
}
inline void touchBegin(int id, double x, double y) { touch(platform::TouchEvent::TOUCH_BEGIN, id, x, y); }
inline void touchMove(int id, double x, double y) { touch(platform::TouchEvent::TOUCH_MOVE, id, x, y); }
inline void touchEnd(int id) { touch(platform::TouchEvent::TOUCH_END, id, 0, 0); }

inline platform::JoystickEvent joy(const char* type, int device, int id = 0, double x = 0, double y = 0) {
    return platform::JoystickEvent(type, device, id, x, y);
}
inline void button(bool down, int device, int id) {
    auto e = joy(down ? platform::JoystickEvent::BUTTON_DOWN : platform::JoystickEvent::BUTTON_UP, device, id);
    if (down) Input::onJoyButtonDown(e);
    else Input::onJoyButtonUp(e);
}

/// Ends one logic step that took `elapsed` seconds.
inline void step(double elapsed = 1.0 / 60) {
    vornik::VNK::elapsed = elapsed;
    Input::update();
}

/// Starts every test from the input state of a new engine, touch input on.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        vornik::VNK::resetForTests();
        Input::reset();
        Input::multiTouchSupported = true;
    }
    void TearDown() override {
        Input::reset();
        vornik::VNK::resetForTests();
    }
};

}  // namespace input_test
