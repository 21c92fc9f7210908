#pragma once
// The record of one gesture kind: where it started, where it is now, how
// long it has been on, and its per-step flags.

#include <string>

#include "vornik/Reflect.h"

namespace vornik::utils {

class GestureType : public Reflectable {
public:
    /// Where the gesture started.
    double x = 0;
    double y = 0;
    /// The current end point (a move's finger position).
    double x2 = 0;
    double y2 = 0;
    /// A move's distance from its start; a pinch's start distance over its current distance.
    double magnitude = 0;
    /// Seconds the gesture has been active.
    double time = 0;
    bool active = false;
    /// The gesture started in the last recogniser step.
    bool pressed = false;
    /// The gesture ended in the last recogniser step.
    bool released = false;

    /// Everything back to 0 and false but the magnitude.
    void reset();
    /// Switches the gesture on at (x, y) with a fresh end point, magnitude and time.
    void start(double x = 0, double y = 0);
    /// Marks the gesture as ended; the next step but one switches it off.
    void release() { released = true; }
    /// The recogniser's step: clears a fresh press, else ends a release, else ages an active gesture.
    void update();

    /// The distance from the start to the end point.
    double get_distance() const;
    /// distance / time, 0 while time is 0.
    double get_velocity() const;
    /// Always 0.
    int get_angle() const { return 0; }

    std::string classPath() const override { return "com.vornik.utils.GestureType"; }
    const MemberTable& members() const override;
};

}  // namespace vornik::utils
