// VNK: numbers, frame lists, angles, positions and distances.

#include "vornik/VNK.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/geom.h"
#include "vornik/Numbers.h"
#include "vornik/Reflect.h"

namespace vornik {

// ---- Numbers ----------------------------------------------------------------------

int VNK::sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Steps amount toward target and stops on it instead of passing it: approach(10, 3, 2) is 8, and
// approach(4, 3, 2) is 3.
double VNK::approach(double value, double target, double amount) {
    if (value < target - amount) return value + amount;
    if (value > target + amount) return value - amount;
    return target;
}

double VNK::lerp(double a, double b, double t) { return a + t * (b - a); }

// The bounds may come in either order. When max is not above min, max is the lower bound, so
// clamp(12, 10, 0) is 10. Equal bounds always give min.
double VNK::clamp(double value, double min, double max) {
    if (max > min) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    if (value < max) return max;
    if (value > min) return min;
    return value;
}

double VNK::scale(double value, double min, double max, double min2, double max2) {
    return min2 + ((value - min) / (max - min)) * (max2 - min2);
}

// Maps like scale, then keeps the result inside the target range, whichever order its ends come
// in: scaleClamp(15, 0, 10, 200, 100) maps to 50 and is raised to 100. A NaN result fails every
// comparison and ends on a bound.
double VNK::scaleClamp(double value, double min, double max, double min2, double max2) {
    double r = min2 + ((value - min) / (max - min)) * (max2 - min2);
    if (max2 > min2) {
        if (!(max2 > r)) r = max2;
        return r > min2 ? r : min2;
    }
    if (!(min2 > r)) r = min2;
    return r > max2 ? r : max2;
}

// Rounds halves upward through floor(x + 0.5): round(1.25, 1) is 1.3, round(-1.25, 1) is -1.2, and
// a negative precision rounds to tens or hundreds, so round(1234, -2) is 1200.
double VNK::round(double num, int precision) {
    double p = std::pow(10.0, precision);
    return toInt(std::floor(num * p + 0.5)) / p;
}

// ---- Frame lists --------------------------------------------------------------------

std::vector<int> VNK::frames(int from, int to, int skip) {
    std::vector<int> out;
    // A step below 1 would never reach the end: give just the first frame.
    int64_t step = int64_t(skip) + 1;
    if (step < 1) {
        out.push_back(from);
        return out;
    }
    // Counts down when from is not below to, and equal ends give just from. frames(0, 6, 1) is 0,
    // 2, 4, 6, and frames(5, 0, 2) is 5, 2.
    if (from < to) {
        // The 64-bit counter can pass INT_MAX and end the loop instead of wrapping around to a
        // small int.
        for (int64_t v = from; v <= to; v += step) out.push_back(int(v));
    } else {
        for (int64_t v = from; v >= to; v -= step) out.push_back(int(v));
    }
    return out;
}

// ---- Angles and positions -----------------------------------------------------------

double VNK::Position::get_x() const {
    // A bound point wins. Otherwise the member "x" is read by name, and no object, a failed lookup
    // or a null value all read as 0.
    if (point_) return point_->x;
    MemberValue v;
    if (!object_ || !object_->getMember("x", v, true) || std::holds_alternative<std::monostate>(v)) return 0;
    return memberNumber(v);
}

double VNK::Position::get_y() const {
    if (point_) return point_->y;
    MemberValue v;
    if (!object_ || !object_->getMember("y", v, true) || std::holds_alternative<std::monostate>(v)) return 0;
    return memberNumber(v);
}

double VNK::Position::set_x(double value) {
    if (point_) return point_->x = value;
    if (object_) object_->setMember("x", value, true);
    return value;
}

double VNK::Position::set_y(double value) {
    if (point_) return point_->y = value;
    if (object_) object_->setMember("y", value, true);
    return value;
}

double VNK::angle(double x1, double y1, double x2, double y2) {
    double a = std::atan2(y2 - y1, x2 - x1) * DEG;
    return a < 0 ? a + 360 : a;
}

double VNK::angleDifference(double angle1, double angle2) {
    double d = angle2 - angle1;
    // A non-finite d would keep the loops below from ending, so it is returned as it is. A finite
    // d ends in -180 to 180, e.g. angleDifference(350, 10) is -340 + 360 = 20.
    if (!std::isfinite(d)) return d;
    while (d < -180) d += 360;
    while (d > 180) d -= 360;
    return d;
}

void VNK::angleXY(Position object, double angle, double length, double x, double y) {
    object.set_x(std::cos(angle * RAD) * length + x);
    object.set_y(std::sin(angle * RAD) * length + y);
}

void VNK::rotateAround(Position object, Position anchor, double angle, bool relative) {
    if (relative) angle += VNK::angle(anchor.get_x(), anchor.get_y(), object.get_x(), object.get_y());
    double dx = object.get_x() - anchor.get_x();
    double dy = object.get_y() - anchor.get_y();
    double d = std::sqrt(dx * dx + dy * dy);
    object.set_x(anchor.get_x() + std::cos(angle * RAD) * d);
    object.set_y(anchor.get_y() + std::sin(angle * RAD) * d);
}

void VNK::stepTowards(Position object, double x, double y, double distance) {
    // Overwrites the shared VNK::point. Within distance, the object lands exactly on the target.
    // Farther away, the offset is cut to distance: (3, 4) with distance 2 becomes (1.2, 1.6).
    point.x = x - object.get_x();
    point.y = y - object.get_y();
    if (point.length() <= distance) {
        object.set_x(x);
        object.set_y(y);
        return;
    }
    point.normalize(distance);
    object.set_x(object.get_x() + point.x);
    object.set_y(object.get_y() + point.y);
}

void VNK::anchorTo(Position object, Position anchor, double distance) {
    point.x = object.get_x() - anchor.get_x();
    point.y = object.get_y() - anchor.get_y();
    if (point.length() > distance) point.normalize(distance);
    object.set_x(anchor.get_x() + point.x);
    object.set_y(anchor.get_y() + point.y);
}

void VNK::clampInRect(Position object, double x, double y, double width, double height, double padding) {
    // A padding over half the size crosses the bounds, and clamp then takes them reversed: x 0,
    // width 10 and padding 6 hold x between 4 and 6.
    object.set_x(clamp(object.get_x(), x + padding, x + width - padding));
    object.set_y(clamp(object.get_y(), y + padding, y + height - padding));
}

// ---- Distances ------------------------------------------------------------------------

double VNK::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double VNK::distanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

double VNK::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // The gap on each axis, 0 where the extents meet or overlap; a rectangle of
    // no size on or inside the other is at distance 0, never below.
    const double gapX = std::max({0.0, x2 - (x1 + w1), x1 - (x2 + w2)});
    const double gapY = std::max({0.0, y2 - (y1 + h1), y1 - (y2 + h2)});
    // With no gap on one axis, the other gap is the distance. Otherwise the gaps combine: (0, 0,
    // 10, 10) and (15, 20, 5, 5) have gaps 5 and 10 and a distance of about 11.18.
    if (gapX == 0) return gapY;
    if (gapY == 0) return gapX;
    return distance(0, 0, gapX, gapY);
}

double VNK::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    if (px >= rx && px <= rx + rw) {
        if (py >= ry && py <= ry + rh) return 0;
        if (py > ry) return py - (ry + rh);
        return ry - py;
    }
    if (py >= ry && py <= ry + rh) {
        if (px > rx) return px - (rx + rw);
        return rx - px;
    }
    // Outside both spans, the nearest corner is chosen by the point's side of rx and ry: (15, 15)
    // against (0, 0, 10, 10) measures to (10, 10), about 7.07.
    if (px > rx) {
        if (py > ry) return distance(px, py, rx + rw, ry + rh);
        return distance(px, py, rx + rw, ry);
    }
    if (py > ry) return distance(px, py, rx, ry + rh);
    return distance(px, py, rx, ry);
}

}  // namespace vornik
