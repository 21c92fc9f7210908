/*
 * Implements the base atlas. Construction takes the atlas data out of a source and fails when
 * there is none. Every draw and destroy call is passed on to that shared atlas data. The static
 * smoothing default starts off, so draws that leave smoothing open go to the unsmoothed batch.
 */
#include "vornik/graphics/atlas/Atlas.h"

#include <stdexcept>

#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics::atlas {

bool Atlas::smooth = false;

namespace {

// Returns a reference into source, which the constructor copies into _data, so the source need not
// outlive the atlas.
const std::shared_ptr<AtlasData>& required(const AtlasDataType& source) {
    if (!source.data) throw std::runtime_error("Atlas source is missing.");
    return source.data;
}

}  // namespace

Atlas::Atlas(const AtlasDataType& source) : _data(required(source)) {}

void Atlas::destroy() { _data->destroy(); }

void Atlas::prepareTile(int tile, double x, double y, int layer, double scaleX, double scaleY, double angle, double red,
                        double green, double blue, double alpha, std::optional<bool> smooth_) {
    _data->prepareTile(tile, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, smooth_);
}

std::shared_ptr<AtlasRegion> Atlas::loadImageAsRegion(const AtlasDataType& source) {
    const auto& data = required(source);
    // The rectangle starts at 0,0 and spans the texture's width and height.
    return data->createRegion(platform::Rectangle(0, 0, data->width, data->height));
}

const MemberTable& Atlas::members() const {
    using M = Members<Atlas>;
    static const MemberTable table({
        M::field("smooth", &Atlas::smooth),
        M::constant("_data", &Atlas::_data),
        M::property("width", &Atlas::get_width),
        M::property("height", &Atlas::get_height),
    });
    return table;
}

}  // namespace vornik::graphics::atlas
