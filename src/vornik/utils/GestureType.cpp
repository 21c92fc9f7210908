#include "vornik/utils/GestureType.h"

#include <cmath>

#include "vornik/VNK.h"

namespace vornik::utils {

void GestureType::reset() {
    x = y = x2 = y2 = time = 0;
    active = pressed = released = false;
}

void GestureType::start(double x_, double y_) {
    x = x_;
    y = y_;
    active = pressed = true;
    x2 = y2 = magnitude = time = 0;
}

void GestureType::update() {
    if (pressed) pressed = false;
    else if (released) reset();
    else if (active) time += VNK::elapsed;
}

double GestureType::get_distance() const { return std::sqrt((x2 - x) * (x2 - x) + (y2 - y) * (y2 - y)); }

double GestureType::get_velocity() const { return time == 0 ? 0 : get_distance() / time; }

// ---- By-name members ------------------------------------------------------------

void GestureType::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"x", "y", "x2", "y2", "magnitude", "time", "active", "pressed", "released", "distance",
                          "velocity", "angle"})
        out.emplace_back(n);
}

bool GestureType::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "x") out = x;
    else if (name == "y") out = y;
    else if (name == "x2") out = x2;
    else if (name == "y2") out = y2;
    else if (name == "magnitude") out = magnitude;
    else if (name == "time") out = time;
    else if (name == "active") out = active;
    else if (name == "pressed") out = pressed;
    else if (name == "released") out = released;
    else if (name == "distance") out = property ? MemberValue(get_distance()) : MemberValue();
    else if (name == "velocity") out = property ? MemberValue(get_velocity()) : MemberValue();
    else if (name == "angle") out = property ? MemberValue(get_angle()) : MemberValue();
    else return false;
    return true;
}

bool GestureType::setMember(std::string_view name, const MemberValue& value, bool) {
    if (auto* b = std::get_if<bool>(&value)) {
        if (name == "active") active = *b;
        else if (name == "pressed") pressed = *b;
        else if (name == "released") released = *b;
        else return false;
        return true;
    }
    if (!std::holds_alternative<int>(value) && !std::holds_alternative<double>(value)) return false;
    const double v = memberNumber(value);
    if (name == "x") x = v;
    else if (name == "y") y = v;
    else if (name == "x2") x2 = v;
    else if (name == "y2") y2 = v;
    else if (name == "magnitude") magnitude = v;
    else if (name == "time") time = v;
    else return false;
    return true;
}

}  // namespace vornik::utils
