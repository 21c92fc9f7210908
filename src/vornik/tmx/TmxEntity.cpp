/*
 * Builds an entity's graphics and collision masks from a shared TmxMap. Each load operation looks
 * up a layer or group by name and returns quietly when it is absent; otherwise it adds a graphic
 * or replaces the entity's mask. Tile layers are walked through forEachTile, which clips them to
 * the map and drops empty and skipped cells, so the tile-map graphics and both grid masks see the
 * same cells. The two grid masks go through takeGridMask, which also sets the entity's size to the
 * map's pixel size and its origin to 0.
 */
#include "vornik/tmx/TmxEntity.h"

#include <algorithm>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/SlopedGrid.h"
#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

namespace {

/// The largest picture a tile map may draw into (2^26 pixels, 256 MiB): a map
/// that declares more is refused rather than allocated.
constexpr int64_t MAX_TILEMAP_PIXELS = int64_t(1) << 26;

}  // namespace

// Wraps the loaded map in a shared_ptr and hands it to the shared-map constructor, which does the
// null check.
TmxEntity::TmxEntity(const std::string& mapAsset)
    : TmxEntity(std::shared_ptr<TmxMap>(TmxMap::loadFromFile(mapAsset))) {}

TmxEntity::TmxEntity(const MapData& document) : TmxEntity(std::make_shared<TmxMap>(document)) {}

// Every constructor ends here, so after construction map is never null and the operations below
// dereference it without checking.
TmxEntity::TmxEntity(std::shared_ptr<TmxMap> map_) : map(std::move(map_)) {
    if (!map) throw TmxError("TmxEntity - no map given");
}

template <class F>
void TmxEntity::forEachTile(const TmxLayer& layer, const std::vector<int>& skipList, F&& f) const {
    // Rows visited are the smallest of the layer's declared height, the map's height and the rows
    // actually read. For example, layer height 40, map height 30 and 35 rows read gives 30 rows,
    // so short data is never indexed past its end.
    const size_t rows = std::min({size_t(layer.height), size_t(map->height), layer.tileGIDs.size()});
    for (size_t r = 0; r < rows; ++r) {
        const std::vector<int>& row = layer.tileGIDs[r];
        // The same clipping per row: a row read shorter than the layer's width only yields the
        // cells it holds.
        const size_t columns = std::min({size_t(layer.width), size_t(map->width), row.size()});
        for (size_t c = 0; c < columns; ++c) {
            const int gid = row[c];
            // Gid 0 marks an empty cell; any value that is not positive is passed over too.
            if (gid <= 0) continue;
            // Gid 1 gives index 0, the first tile of the picture; the skip list is compared
            // against this index, not the gid.
            const int index = gid - 1;
            if (std::find(skipList.begin(), skipList.end(), index) != skipList.end()) continue;
            f(int(c), int(r), index, gid);
        }
    }
}

void TmxEntity::loadImageLayer(const std::string& name) {
    const auto it = map->imageLayers.find(name);
    if (it == map->imageLayers.end()) return;
    addGraphic(std::make_shared<graphics::Image>(it->second));
}

void TmxEntity::loadGraphic(const std::string& tileSetName, const std::vector<std::string>& layerNameList,
                            const std::vector<int>& skipList) {
    const auto named = [&](const std::string& name) { return map->getLayer(name) != nullptr; };
    if (std::none_of(layerNameList.begin(), layerNameList.end(), named)) return;
    // The size check applies only in BUFFER render mode. The product is taken in int64 so it
    // cannot overflow: 8192 × 8192 (exactly 2^26) passes, while 8193 × 8192 is refused.
    if (VNK::renderMode == RenderMode::BUFFER && int64_t(map->fullWidth) * map->fullHeight > MAX_TILEMAP_PIXELS)
        throw TmxError("TmxEntity - the map is " + std::to_string(map->fullWidth) + " × " +
                       std::to_string(map->fullHeight) + " pixels, more than a tile map draws (" +
                       std::to_string(MAX_TILEMAP_PIXELS) + " pixels)");

    const std::shared_ptr<platform::BitmapData> picture = VNK::getBitmap(tileSetName);
    if (!picture) throw TmxError("TmxEntity - there is no tile-set picture \"" + tileSetName + "\"");
    // The margin comes off both sides: a 100-pixel-wide picture with margin 2 leaves 96 pixels of
    // tiles. Without tile sets the margin is 0.
    const int margin = map->tilesets.empty() ? 0 : map->tilesets.front().margin;
    const int tilesWidth = picture->width() - 2 * margin;
    const int tilesHeight = picture->height() - 2 * margin;
    // The picture must hold at least one tile in each direction once the margins are removed.
    if (tilesWidth < map->tileWidth || tilesHeight < map->tileHeight)
        throw TmxError("TmxEntity - the tile-set picture \"" + tileSetName + "\" (" + std::to_string(picture->width()) +
                       " × " + std::to_string(picture->height()) + " pixels" +
                       (margin > 0 ? ", margin " + std::to_string(margin) : std::string()) +
                       ") holds no whole tile of " + std::to_string(map->tileWidth) + " × " +
                       std::to_string(map->tileHeight) + " pixels");
    // The tile map knows the spacing between tiles but no margin around
    // them: it is given the picture without its margin.
    std::shared_ptr<platform::BitmapData> tiles;
    // Without a margin, tiles stays null and each Tilemap is given the asset name rather than a
    // copy of the picture.
    if (margin > 0) {
        tiles = std::make_shared<platform::BitmapData>(tilesWidth, tilesHeight, true, 0);
        // Copies the inner rectangle starting at (margin, margin) to the corner of the new bitmap.
        tiles->copyPixels(*picture, platform::Rectangle(margin, margin, tilesWidth, tilesHeight),
                          platform::Point(0, 0));
    }

    // Names that match no layer are skipped. Each matching name adds its own Tilemap in list
    // order, so a name listed twice adds two.
    for (const std::string& name : layerNameList) {
        const TmxLayer* layer = map->getLayer(name);
        if (!layer) continue;
        const int spacing = map->getTileMapSpacing(name);
        const TileType source = tiles ? TileType::fromBitmapData(tiles) : TileType::fromString(tileSetName);
        // Each tile map covers the whole map in pixels, whatever the layer's own declared size.
        auto tilemap = std::make_shared<graphics::Tilemap>(source, map->fullWidth, map->fullHeight, map->tileWidth,
                                                           map->tileHeight, spacing, spacing);
        forEachTile(*layer, skipList,
                    [&](int column, int row, int index, int) { tilemap->setTile(column, row, index); });
        addGraphic(tilemap);
    }
}

// A missing layer leaves the current mask untouched. A present layer replaces the mask even when
// none of its cells count.
std::vector<TmxVec4> TmxEntity::loadMask(const std::string& layerName, const std::string& maskType,
                                         const std::vector<int>& skipList) {
    std::vector<TmxVec4> solid;
    const TmxLayer* layer = map->getLayer(layerName);
    if (!layer) return solid;
    const int tw = map->tileWidth;
    const int th = map->tileHeight;
    auto grid = std::make_shared<masks::Grid>(map->fullWidth, map->fullHeight, tw, th);
    forEachTile(*layer, skipList, [&](int column, int row, int, int) {
        grid->setTileXY(column, row);
        // Pixel rectangle of the cell: column 3, row 2 with 16 × 16 tiles gives (48, 32, 16, 16).
        // The order is row by row, because forEachTile walks rows in its outer loop.
        solid.emplace_back(double(column) * tw, double(row) * th, tw, th);
    });
    takeGridMask(std::move(grid), maskType);
    return solid;
}

void TmxEntity::loadSlopedMask(const std::string& layerName, const std::string& maskType,
                               const std::vector<int>& skipList) {
    const TmxLayer* layer = map->getLayer(layerName);
    if (!layer) return;
    auto grid = std::make_shared<masks::SlopedGrid>(map->fullWidth, map->fullHeight, map->tileWidth, map->tileHeight);
    // Reads a tile's property by gid; an absent property is parsed as empty text.
    const auto real = [&](int gid, const char* name) {
        const auto value = map->getGidProperty(gid, name);
        return detail::parseReal(value ? *value : std::string_view());
    };
    forEachTile(*layer, skipList, [&](int column, int row, int, int gid) {
        const auto kindName = map->getGidProperty(gid, "tileType");
        // A tile with no "tileType" property is a plain Solid cell.
        if (!kindName) return grid->setTile(column, row, masks::TileType::Solid);
        // A "tileType" value that names no kind leaves the cell as it is.
        if (const auto kind = masks::findTileType(*kindName))
            grid->setTile(column, row, *kind, real(gid, "slope"), real(gid, "yOffset"));
    });
    takeGridMask(std::move(grid), maskType);
}

void TmxEntity::loadObjectMask(const std::string& groupName, const std::string& maskType) {
    const TmxObjectGroup* group = map->getObjectGroup(groupName);
    if (!group) return;
    std::vector<std::shared_ptr<masks::Hitbox>> shapes;
    shapes.reserve(group->objects.size());
    // One shape per object, in group order; an empty group still installs an empty Masklist.
    for (const TmxObject& object : group->objects) shapes.push_back(shapeMask(object));
    set_mask(std::make_shared<masks::Masklist>(std::move(shapes)));
    set_type(maskType);
}

std::shared_ptr<masks::Hitbox> TmxEntity::shapeMask(const TmxObject& object) {
    // For a 30 × 20 ellipse the radius is 10, placed at the object's x and y.
    if (object.ellipse)
        return std::make_shared<masks::Circle>(toInt(std::min(object.width, object.height) * 0.5), object.x, object.y);
    return std::make_shared<masks::Hitbox>(object.width, object.height, object.x, object.y);
}

void TmxEntity::takeGridMask(MaskPtr mask, const std::string& maskType) {
    set_mask(std::move(mask));
    set_type(maskType);
    // The grid spans the whole map, so the entity takes the map's pixel size with its origin at
    // its top-left corner.
    width = map->fullWidth;
    height = map->fullHeight;
    originX = 0;
    originY = 0;
}

const MemberTable& TmxEntity::members() const {
    using M = Members<TmxEntity>;
    // Built once on the first call: Entity's table extended with map and debugObjectMask.
    static const MemberTable table = Entity::members().with({
        M::object("map", &TmxEntity::map),
        M::field("debugObjectMask", &TmxEntity::debugObjectMask),
    });
    return table;
}

}  // namespace vornik::tmx
