/*
 * Builds Graphic's reflection member table and the factory functions that turn an asset name,
 * bitmap, tile atlas or atlas region into the Either held by ImageType or TileType.
 * VNK::renderMode is read on each call: BUFFER yields the Left bitmap side, and any other mode
 * yields the Right atlas side. A name whose atlas data cannot be found throws std::runtime_error
 * carrying a message from missingPictureMessage.
 */
#include "vornik/Graphic.h"

#include <stdexcept>

#include "platform/Assets.h"
#include "vornik/Entity.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasRegion.h"
#include "vornik/graphics/atlas/TileAtlas.h"

namespace vornik {

namespace {

bool isBuffer() { return VNK::renderMode == RenderMode::BUFFER; }

}  // namespace

Graphic::Graphic() = default;

const MemberTable& Graphic::members() const {
    using M = Members<Graphic>;
    // Built once on the first call and shared by every Graphic; the x and y entries name their
    // backing fields x_ and y_ beside the accessors, while visible names only its accessors.
    static const MemberTable table({
        M::field("active", &Graphic::active),
        M::property("visible", &Graphic::get_visible, &Graphic::set_visible),
        M::property("x", &Graphic::get_x, &Graphic::set_x, &Graphic::x_),
        M::property("y", &Graphic::get_y, &Graphic::set_y, &Graphic::y_),
        M::field("scrollX", &Graphic::scrollX),
        M::field("scrollY", &Graphic::scrollY),
        M::field("relative", &Graphic::relative),
        M::field("blit", &Graphic::blit),
        M::field("_scroll", &Graphic::_scroll),
        M::object("_point", &Graphic::_point),
        M::field("_entity", &Graphic::_entity),
        M::field("_visible", &Graphic::_visible),
    });
    return table;
}

// In the HARDWARE render mode names and bitmaps become atlas regions and
// tile atlases; atlas sources stay atlas sources in either mode.

std::string missingPictureMessage(const std::string& what, const std::string& asset) {
    const std::string why = platform::Assets::whyNotLoaded(asset);
    // For example, what "Image not found", asset "hero" and reason "missing file" give "Image not
    // found: hero (missing file)"; an empty reason leaves off the bracketed part.
    return what + ": " + asset + (why.empty() ? "" : " (" + why + ")");
}

ImageType ImageType::fromString(const std::string& name) {
    // In BUFFER mode the name goes straight to VNK::getBitmap, and the atlas lookup and the throw
    // below are skipped.
    if (isBuffer()) return {Type::Left(VNK::getBitmap(name))};
    auto data = graphics::atlas::AtlasData::getAtlasDataByName(name, true);
    // Null atlas data means no picture for this name, so the call throws instead of returning an
    // empty Right.
    if (!data) throw std::runtime_error(missingPictureMessage("Image not found", name));
    return {Type::Right(graphics::atlas::Atlas::loadImageAsRegion(data))};
}

ImageType ImageType::fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap) {
    // No bitmap stays the bitmap case, which its consumer reports.
    if (isBuffer() || !bitmap) return {Type::Left(std::move(bitmap))};
    return {Type::Right(graphics::atlas::Atlas::loadImageAsRegion(std::move(bitmap)))};
}

ImageType ImageType::fromTileAtlas(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas) {
    // A null atlas gives a Right holding a null region, not a Left; otherwise the atlas's region
    // at index 0 is used.
    return {Type::Right(atlas ? atlas->getRegion(0) : nullptr)};
}

ImageType ImageType::fromAtlasRegion(std::shared_ptr<graphics::atlas::AtlasRegion> region) {
    // Passed through unchecked, so a null region is kept as a null Right.
    return {Type::Right(std::move(region))};
}

TileType TileType::fromString(const std::string& name) {
    if (isBuffer()) return {Type::Left(VNK::getBitmap(name))};
    auto data = graphics::atlas::AtlasData::getAtlasDataByName(name, true);
    if (!data) throw std::runtime_error(missingPictureMessage("Image not found", name));
    // Each call makes a new TileAtlas from the data, so two calls with one name give two separate
    // atlases.
    return {Type::Right(std::make_shared<graphics::atlas::TileAtlas>(data))};
}

TileType TileType::fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap) {
    // As with images, a null bitmap stays on the Left side whatever the render mode.
    if (isBuffer() || !bitmap) return {Type::Left(std::move(bitmap))};
    return {Type::Right(std::make_shared<graphics::atlas::TileAtlas>(std::move(bitmap)))};
}

TileType TileType::fromTileAtlas(std::shared_ptr<graphics::atlas::TileAtlas> atlas) {
    return {Type::Right(std::move(atlas))};
}

}  // namespace vornik
