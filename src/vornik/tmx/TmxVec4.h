#pragma once
// A plain rectangle record: the map entity reports the solid cells of a
// collision layer with it.

namespace vornik::tmx {

struct TmxVec4 {
    TmxVec4(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

    double x;
    double y;
    double width;
    double height;

    bool operator==(const TmxVec4&) const = default;
};

}  // namespace vornik::tmx
