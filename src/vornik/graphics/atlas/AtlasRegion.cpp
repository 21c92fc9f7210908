#include "vornik/graphics/atlas/AtlasRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vornik/Numbers.h"
#include "vornik/graphics/atlas/AtlasData.h"

namespace vornik::graphics::atlas {

AtlasRegion::AtlasRegion(std::shared_ptr<AtlasData> parent, int tileIndex_, const platform::Rectangle& rect)
    : tileIndex(tileIndex_), _rect(rect), _parent(std::move(parent)) {}

std::shared_ptr<AtlasRegion> AtlasRegion::clip(const platform::Rectangle& clipRect, const platform::Point*) {
    platform::Rectangle r = clipRect;
    if (r.x + r.width > _rect.width) r.width = _rect.width - r.x;
    if (r.y + r.height > _rect.height) r.height = _rect.height - r.y;
    r.width = std::max(r.width, 0.0);
    r.height = std::max(r.height, 0.0);
    r.x += _rect.x;
    r.y += _rect.y;
    // A destroyed region's clip has no texture either.
    if (!_parent) return std::make_shared<AtlasRegion>(nullptr, -1, r);
    return _parent->createRegion(r);
}

// A rotated region is stored turned a quarter clockwise: its stored
// (u, v) shows at (v, storedWidth - u). That is the transform of a
// 90-degree turn (0, -1, 1, 0), moved down by the stored width so that
// the picture's top-left corner stays where the caller put it.

void AtlasRegion::draw(double x, double y, int layer, double scaleX, double scaleY, double angle, double red,
                       double green, double blue, double alpha, std::optional<bool> smooth) {
    if (!_parent) return;
    if (rotated) {
        // The caller's turn and scale, applied to the downward shift: its c and d (see prepareTile).
        const double theta = angle * std::numbers::pi / 180;
        x += std::sin(theta) * scaleX * _rect.width;
        y += std::cos(theta) * scaleY * _rect.width;
        angle += 90;
    }
    _parent->prepareTile(tileIndex, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, smooth);
}

void AtlasRegion::drawMatrix(double tx, double ty, double a, double b, double c, double d, int layer, double red,
                             double green, double blue, double alpha, std::optional<bool> smooth) {
    if (!_parent) return;
    if (rotated) {
        // The quarter turn first, then the caller's matrix; the caller's
        // translation is not turned.
        tx += c * _rect.width;
        ty += d * _rect.width;
        const double na = -c, nb = -d, nc = a, nd = b;
        a = na, b = nb, c = nc, d = nd;
    }
    _parent->prepareTileMatrix(tileIndex, layer, tx, ty, a, b, c, d, red, green, blue, alpha, smooth);
}

void AtlasRegion::destroy() {
    if (!_parent) return;
    auto parent = std::move(_parent);
    _parent = nullptr;
    parent->destroy();
}

std::string AtlasRegion::toString() const {
    return "[AtlasRegion " + numberToString(_rect.width) + ", " + numberToString(_rect.height) + " " +
           std::to_string(tileIndex) + "]";
}

const MemberTable& AtlasRegion::members() const {
    using M = Members<AtlasRegion>;
    static const MemberTable table({
        M::field("rotated", &AtlasRegion::rotated),
        M::field("tileIndex", &AtlasRegion::tileIndex),
        M::object("_rect", &AtlasRegion::_rect),
        M::constant("_parent", &AtlasRegion::_parent),
        M::property("width", &AtlasRegion::get_width),
        M::property("height", &AtlasRegion::get_height),
    });
    return table;
}

}  // namespace vornik::graphics::atlas
