/*
 * Record of one gesture kind, driven by the recogniser. start turns a record on with pressed set,
 * and release marks it released. Once per step, update clears a fresh press first, then resets a
 * released record, and otherwise adds the step's elapsed time. distance and velocity are derived
 * from the start point, the end point and that time. The by-name table exposes the fields and the
 * derived values.
 */
#include "vornik/utils/GestureType.h"

#include <cmath>

#include "vornik/VNK.h"

namespace vornik::utils {

void GestureType::reset() {
    // magnitude is left alone here, so a reset pinch or move still shows its last value until it
    // starts again.
    x = y = x2 = y2 = time = 0;
    active = pressed = released = false;
}

void GestureType::start(double x_, double y_) {
    x = x_;
    y = y_;
    active = pressed = true;
    // Unlike reset, a start also clears magnitude.
    x2 = y2 = magnitude = time = 0;
}

void GestureType::update() {
    // The branch order makes a kind that is started and released in the same step lose pressed at
    // the first update and reset at the second, so it shows each flag for at least one step.
    if (pressed) pressed = false;
    else if (released) reset();
    else if (active) time += VNK::elapsed;
}

double GestureType::get_distance() const { return std::sqrt((x2 - x) * (x2 - x) + (y2 - y) * (y2 - y)); }

// Example: an end point 300 px from the start after 0.5 s gives 600 px per second.
double GestureType::get_velocity() const { return time == 0 ? 0 : get_distance() / time; }

// ---- By-name members ------------------------------------------------------------

const MemberTable& GestureType::members() const {
    using M = Members<GestureType>;
    // Built once and shared by every instance; the names are the keys used for by-name access.
    static const MemberTable table({
        M::field("x", &GestureType::x),
        M::field("y", &GestureType::y),
        M::field("x2", &GestureType::x2),
        M::field("y2", &GestureType::y2),
        M::field("magnitude", &GestureType::magnitude),
        M::field("time", &GestureType::time),
        M::field("active", &GestureType::active),
        M::field("pressed", &GestureType::pressed),
        M::field("released", &GestureType::released),
        M::property("distance", &GestureType::get_distance),
        M::property("velocity", &GestureType::get_velocity),
        M::property("angle", &GestureType::get_angle),
    });
    return table;
}

}  // namespace vornik::utils
