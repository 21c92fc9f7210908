#pragma once
// One finger on a touch screen, from the moment it touches until the frame
// step after it lifts. Input creates, moves, ages and drops the records.

#include <string>

#include "vornik/Reflect.h"

namespace vornik::utils {

class Touch : public Reflectable {
public:
    Touch(double x, double y, int id) : id(id), x(x), y(y), startX(x), startY(y) {}

    /// The platform's touch point identifier.
    int id;
    /// Position in logical screen pixels.
    double x;
    double y;
    /// Where the touch began.
    double startX;
    double startY;
    /// Age in seconds of game time; 0 until the first frame step after the begin.
    double time = 0;
    /// The finger has lifted.
    bool released = false;

    /// The position in the world: the camera's position plus the screen position.
    double get_sceneX() const;
    double get_sceneY() const;
    /// True until the record's first frame step.
    bool get_pressed() const { return time == 0; }
    /// The frame step: the age grows by VNK::elapsed.
    void update();

    std::string classPath() const override { return "com.vornik.utils.Touch"; }
    const MemberTable& members() const override;
};

}  // namespace vornik::utils
