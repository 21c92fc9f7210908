#include "vornik/utils/Joystick.h"

#include <cmath>

#include "vornik/Reflect.h"
#include "vornik/VNK.h"

namespace vornik::utils {

namespace {

constexpr std::string_view kStateNames[] = {"BUTTON_ON", "BUTTON_OFF", "BUTTON_PRESSED", "BUTTON_RELEASED"};

bool holds(JoyButtonState s) { return s == JoyButtonState::BUTTON_ON || s == JoyButtonState::BUTTON_PRESSED; }

}  // namespace

std::string_view joyButtonStateName(JoyButtonState state) { return kStateNames[size_t(state)]; }

std::string toString(JoyButtonState state) { return "JoyButtonState." + std::string(joyButtonStateName(state)); }

JoyButtonState createJoyButtonState(std::string_view name, std::size_t argCount) {
    return JoyButtonState(findEnumCase(
        name, {{kStateNames[0], 0}, {kStateNames[1], 0}, {kStateNames[2], 0}, {kStateNames[3], 0}}, argCount));
}

void Joystick::update() {
    _timeout -= VNK::elapsed;
    for (auto& [button, state] : buttons) {
        if (state == JoyButtonState::BUTTON_PRESSED) state = JoyButtonState::BUTTON_ON;
        else if (state == JoyButtonState::BUTTON_RELEASED) state = JoyButtonState::BUTTON_OFF;
    }
}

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
    return std::abs(v) < deadZone ? 0 : v;
}

bool Joystick::set_connected(bool value) {
    _timeout = value ? CONNECTION_TIME : 0;
    return value;
}

// ---- By-name members ------------------------------------------------------------

void Joystick::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"buttons", "axis", "hat", "ball", "_timeout", "connected"}) out.emplace_back(n);
}

bool Joystick::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "_timeout") out = _timeout;
    else if (name == "connected") out = property ? MemberValue(get_connected()) : MemberValue();
    // Object-valued members exist but have no by-name value form.
    else if (name == "buttons" || name == "axis" || name == "hat" || name == "ball") out = std::monostate{};
    else return false;
    return true;
}

bool Joystick::setMember(std::string_view name, const MemberValue& value, bool property) {
    if (name == "connected" && property) {
        if (auto* b = std::get_if<bool>(&value)) return set_connected(*b), true;
        return false;
    }
    if (name != "_timeout" || (!std::holds_alternative<int>(value) && !std::holds_alternative<double>(value)))
        return false;
    _timeout = memberNumber(value);
    return true;
}

}  // namespace vornik::utils
