#pragma once

#include "platform/geom.h"
#include "vornik/graphics/Image.h"

/// Turns a 16 by 16 picture drawn pointing right to one of the four unit
/// directions along an axis; any other direction leaves it as drawn. It
/// turns about its top-left corner, so the turned picture is moved back
/// onto its cell: by 16 to the right when pointing down, by `upOffset`
/// downwards when pointing up.
inline void turnTo(vornik::graphics::Image& picture, const platform::Point& dir, double upOffset = 16) {
    picture.angle = 0;
    picture.set_flipped(false);
    picture.set_x(0);
    picture.set_y(0);
    if (dir.x == -1 && dir.y == 0) {
        picture.set_flipped(true);
    } else if (dir.x == 0 && dir.y == -1) {
        picture.angle = 90;
        picture.set_y(upOffset);
    } else if (dir.x == 0 && dir.y == 1) {
        picture.angle = 270;
        picture.set_x(16);
    }
}
