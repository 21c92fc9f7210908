#include "vornik/Graphic.h"

#include <stdexcept>

#include "vornik/VNK.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasRegion.h"
#include "vornik/graphics/atlas/TileAtlas.h"

namespace vornik {

namespace {

bool isBuffer() { return VNK::renderMode == RenderMode::BUFFER; }

bool toNumber(const MemberValue& v, double& out) {
    if (auto* d = std::get_if<double>(&v)) return out = *d, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    return false;
}

bool toBool(const MemberValue& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    return false;
}

}  // namespace

Graphic::Graphic() = default;

void Graphic::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"active", "visible", "x", "y", "scrollX", "scrollY", "relative", "blit", "_scroll",
                          "_point", "_entity", "_visible"})
        out.emplace_back(n);
}

bool Graphic::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "active") return out = active, true;
    if (name == "visible") return out = get_visible(), true;
    if (name == "x") return out = property ? get_x() : x_, true;
    if (name == "y") return out = property ? get_y() : y_, true;
    if (name == "scrollX") return out = scrollX, true;
    if (name == "scrollY") return out = scrollY, true;
    if (name == "relative") return out = relative, true;
    if (name == "blit") return out = blit, true;
    if (name == "_scroll") return out = _scroll, true;
    if (name == "_visible") return out = _visible, true;
    // Object-valued members exist but have no by-name value form.
    if (name == "_point" || name == "_entity") return out = std::monostate{}, true;
    return false;
}

bool Graphic::setMember(std::string_view name, const MemberValue& value, bool property) {
    double d = 0;
    bool b = false;
    if (name == "active") return toBool(value, b) && (active = b, true);
    if (name == "visible") return toBool(value, b) && (set_visible(b), true);
    if (name == "x") {
        if (!toNumber(value, d)) return false;
        if (property) set_x(d);
        else x_ = d;
        return true;
    }
    if (name == "y") {
        if (!toNumber(value, d)) return false;
        if (property) set_y(d);
        else y_ = d;
        return true;
    }
    if (name == "scrollX") return toNumber(value, d) && (scrollX = d, true);
    if (name == "scrollY") return toNumber(value, d) && (scrollY = d, true);
    if (name == "relative") return toBool(value, b) && (relative = b, true);
    if (name == "blit") return toBool(value, b) && (blit = b, true);
    if (name == "_scroll") return toBool(value, b) && (_scroll = b, true);
    if (name == "_visible") return toBool(value, b) && (_visible = b, true);
    if (name == "_entity") {
        // Only "no entity" can be written by name.
        if (!std::holds_alternative<std::monostate>(value)) return false;
        _entity = nullptr;
        return true;
    }
    return false;
}

// In the HARDWARE render mode names and bitmaps become atlas regions and
// tile atlases; atlas sources stay atlas sources in either mode.

ImageType ImageType::fromString(const std::string& name) {
    if (isBuffer()) return {Type::Left(VNK::getBitmap(name))};
    auto data = graphics::atlas::AtlasData::getAtlasDataByName(name, true);
    if (!data) throw std::runtime_error("Image not found: " + name);
    return {Type::Right(graphics::atlas::Atlas::loadImageAsRegion(data))};
}

ImageType ImageType::fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap) {
    // No bitmap stays the bitmap case, which its consumer reports.
    if (isBuffer() || !bitmap) return {Type::Left(std::move(bitmap))};
    return {Type::Right(graphics::atlas::Atlas::loadImageAsRegion(std::move(bitmap)))};
}

ImageType ImageType::fromTileAtlas(std::shared_ptr<graphics::atlas::TileAtlas> atlas) {
    return {Type::Right(atlas ? atlas->getRegion(0) : nullptr)};
}

ImageType ImageType::fromAtlasRegion(std::shared_ptr<graphics::atlas::AtlasRegion> region) {
    return {Type::Right(std::move(region))};
}

TileType TileType::fromString(const std::string& name) {
    if (isBuffer()) return {Type::Left(VNK::getBitmap(name))};
    auto data = graphics::atlas::AtlasData::getAtlasDataByName(name, true);
    if (!data) throw std::runtime_error("Image not found: " + name);
    return {Type::Right(std::make_shared<graphics::atlas::TileAtlas>(data))};
}

TileType TileType::fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap) {
    if (isBuffer() || !bitmap) return {Type::Left(std::move(bitmap))};
    return {Type::Right(std::make_shared<graphics::atlas::TileAtlas>(std::move(bitmap)))};
}

TileType TileType::fromTileAtlas(std::shared_ptr<graphics::atlas::TileAtlas> atlas) {
    return {Type::Right(std::move(atlas))};
}

}  // namespace vornik
