/*
 * Steps and queries one controller's buttons, axes and connection timer, and converts
 * JoyButtonState to and from its case names. Input writes states into the buttons map as events
 * arrive, and update() runs once per logic step, so PRESSED and RELEASED last until the next
 * update before settling into ON and OFF.
 */
#include "vornik/utils/Joystick.h"

#include <cmath>

#include "vornik/Reflect.h"
#include "vornik/VNK.h"

namespace vornik::utils {

namespace {

// Indexed by the enum's value, so the order must stay ON, OFF, PRESSED, RELEASED to match the
// values 0 to 3.
constexpr std::string_view kStateNames[] = {"BUTTON_ON", "BUTTON_OFF", "BUTTON_PRESSED", "BUTTON_RELEASED"};

// PRESSED counts as held, so check() is already true in the step a button went down, while
// RELEASED counts as not held.
bool holds(JoyButtonState s) { return s == JoyButtonState::BUTTON_ON || s == JoyButtonState::BUTTON_PRESSED; }

}  // namespace

std::string_view joyButtonStateName(JoyButtonState state) { return kStateNames[size_t(state)]; }

std::string toString(JoyButtonState state) { return "JoyButtonState." + std::string(joyButtonStateName(state)); }

JoyButtonState createJoyButtonState(std::string_view name, std::size_t argCount) {
    return JoyButtonState(findEnumCase(
        name, {{kStateNames[0], 0}, {kStateNames[1], 0}, {kStateNames[2], 0}, {kStateNames[3], 0}}, argCount));
}

void Joystick::update() {
    // The timer can go below zero because get_connected only tests for more than 0; for example,
    // 3.0 seconds with an elapsed of 0.5 reach 0 after six steps.
    _timeout -= VNK::elapsed;
    for (auto& [button, state] : buttons) {
        if (state == JoyButtonState::BUTTON_PRESSED) state = JoyButtonState::BUTTON_ON;
        else if (state == JoyButtonState::BUTTON_RELEASED) state = JoyButtonState::BUTTON_OFF;
    }
}

// A button never reported is absent and matches no state, not even BUTTON_OFF.
bool Joystick::is(int button, JoyButtonState state) const {
    auto it = buttons.find(button);
    return it != buttons.end() && it->second == state;
}

bool Joystick::any(JoyButtonState state) const {
    for (const auto& [button, s] : buttons)
        if (s == state) return true;
    return false;
}

bool Joystick::check(int button) const {
    auto it = buttons.find(button);
    return it != buttons.end() && holds(it->second);
}

bool Joystick::check() const {
    for (const auto& [button, s] : buttons)
        if (holds(s)) return true;
    return false;
}

double Joystick::getAxis(int index) const {
    if (index < 0 || size_t(index) >= axis.size()) return 0;
    const double v = axis[size_t(index)];
    // The magnitude is compared but the sign is kept: with deadZone 0.15, -0.1 gives 0 and -0.4
    // gives -0.4.
    return std::abs(v) < deadZone ? 0 : v;
}

bool Joystick::set_connected(bool value) {
    _timeout = value ? CONNECTION_TIME : 0;
    return value;
}

// ---- By-name members ------------------------------------------------------------

const MemberTable& Joystick::members() const {
    using M = Members<Joystick>;
    // The table is built once, on the first call, and is shared by every record; writing connected
    // by name goes through set_connected and so resets the timer.
    static const MemberTable table({
        M::object("buttons", &Joystick::buttons),
        M::object("axis", &Joystick::axis),
        M::object("hat", &Joystick::hat),
        M::object("ball", &Joystick::ball),
        M::field("_timeout", &Joystick::_timeout),
        M::property("connected", &Joystick::get_connected, &Joystick::set_connected),
    });
    return table;
}

}  // namespace vornik::utils
