/*
 * Implements the camera-relative position of a touch, its aging step and the by-name member table,
 * where sceneX, sceneY and pressed are given only a getter.
 */
#include "vornik/utils/Touch.h"

#include "platform/geom.h"
#include "vornik/VNK.h"

namespace vornik::utils {

// The camera offset is added: a touch at x 100 with the camera at x 40 gives a sceneX of 140.
double Touch::get_sceneX() const { return VNK::camera->x + x; }
double Touch::get_sceneY() const { return VNK::camera->y + y; }

// pressed turns false after the first step in which elapsed is above zero; a step with zero
// elapsed keeps it true.
void Touch::update() { time += VNK::elapsed; }

// ---- By-name members ------------------------------------------------------------

const MemberTable& Touch::members() const {
    using M = Members<Touch>;
    static const MemberTable table({
        M::field("id", &Touch::id),
        M::field("x", &Touch::x),
        M::field("y", &Touch::y),
        M::field("startX", &Touch::startX),
        M::field("startY", &Touch::startY),
        M::field("time", &Touch::time),
        M::field("released", &Touch::released),
        M::property("sceneX", &Touch::get_sceneX),
        M::property("sceneY", &Touch::get_sceneY),
        M::property("pressed", &Touch::get_pressed),
    });
    return table;
}

}  // namespace vornik::utils
