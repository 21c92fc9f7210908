#pragma once
// A tile-map document in memory: one map of equal rectangular tiles with its
// size, tile sets, tile layers, image layers, object groups and properties.
// It is built in one pass from the document and not changed by the engine
// afterwards; entities share it (std::shared_ptr). Layers and groups point
// back at their map, so a map stays where it was made: it is neither copied
// nor moved.
//
// Documents are outside input. Every fault (not well-formed XML, a missing
// required element or attribute, a size below 1, sizes whose product leaves
// the 32-bit range, broken layer data, more than the limits of TmxError.h)
// throws a TmxError that names the document, the line and the element.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vornik/Reflect.h"
#include "vornik/tmx/MapData.h"
#include "vornik/tmx/TmxError.h"
#include "vornik/tmx/TmxLayer.h"
#include "vornik/tmx/TmxObjectGroup.h"
#include "vornik/tmx/TmxOrderedHash.h"
#include "vornik/tmx/TmxPropertySet.h"
#include "vornik/tmx/TmxTileSet.h"

namespace vornik::tmx {

class TmxMap : public Reflectable {
public:
    explicit TmxMap(const MapData& document);
    TmxMap(const TmxMap&) = delete;
    TmxMap& operator=(const TmxMap&) = delete;

    std::string classPath() const override { return "com.vornik.tmx.TmxMap"; }
    const MemberTable& members() const override;

    /// Reads the map from the text asset of that name. Throws TmxError when
    /// the asset store has no such text, and for every fault of the document.
    static std::unique_ptr<TmxMap> loadFromFile(const std::string& name);

    std::string version = "unknown";
    std::string orientation = "orthogonal";
    /// Size in tiles.
    int width = 0;
    int height = 0;
    /// Tile size in pixels.
    int tileWidth = 0;
    int tileHeight = 0;
    /// Size in pixels.
    int fullWidth = 0;
    int fullHeight = 0;
    TmxPropertySet properties;
    /// In document order.
    std::vector<TmxTileSet> tilesets;
    /// Tile layers by name, in order of first appearance.
    TmxOrderedHash<TmxLayer> layers;
    /// Image-layer name to picture path (the document's path less its first three characters).
    std::unordered_map<std::string, std::string> imageLayers;
    /// Object groups by name, in order of first appearance.
    TmxOrderedHash<TmxObjectGroup> objectGroups;

    /// The tile layer of that name, or null.
    const TmxLayer* getLayer(const std::string& name) const { return layers.get(name); }
    const TmxObjectGroup* getObjectGroup(const std::string& name) const { return objectGroups.get(name); }
    /// The first tile set in document order whose range holds gid, or null.
    const TmxTileSet* getGidOwner(int gid) const;
    /// The value of a property of gid's tile, from the first tile set that
    /// holds gid and has properties for that tile; nothing when none has.
    std::optional<std::string> getGidProperty(int gid, const std::string& propertyName) const;
    /// The first tile set's spacing when the map has a tile layer of that
    /// name (and a tile set); otherwise 0.
    int getTileMapSpacing(const std::string& name) const;
};

}  // namespace vornik::tmx
