#pragma once
// A plain rectangle record: the map entity reports the solid cells of a
// collision layer with it.

#include <string>

#include "vornik/Reflect.h"

namespace vornik::tmx {

struct TmxVec4 : Reflectable {
    TmxVec4(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

    double x;
    double y;
    double width;
    double height;

    bool operator==(const TmxVec4& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }

    std::string classPath() const override { return "com.vornik.tmx.TmxVec4"; }
    const MemberTable& members() const override {
        using M = Members<TmxVec4>;
        static const MemberTable table({
            M::field("x", &TmxVec4::x),
            M::field("y", &TmxVec4::y),
            M::field("width", &TmxVec4::width),
            M::field("height", &TmxVec4::height),
        });
        return table;
    }
};

}  // namespace vornik::tmx
