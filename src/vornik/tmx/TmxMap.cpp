/*
 * Builds a TmxMap from a parsed document in one constructor pass and answers gid and layer lookups
 * over the tile sets it reads. The constructor reads the root <map> attributes and rejects
 * infinite maps and sizes whose pixel or cell counts pass their limits. It then reads properties,
 * tile sets, tile layers, image layers and object groups, in that order. loadFromFile fetches the
 * asset text and hands it to the constructor, and members lists the fields for reflection.
 */
#include "vornik/tmx/TmxMap.h"

#include "platform/Assets.h"
#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

namespace {

/// size × tile in pixels; throws when the product leaves the int range.
int pixels(const detail::Element& map, int size, int tile, const char* what) {
    // Multiplying in 64 bits keeps the check exact: 100000 tiles × 32768 pixels is 3276800000,
    // which passes INT32_MAX and throws instead of wrapping to a negative int.
    const int64_t product = int64_t(size) * tile;
    if (product > INT32_MAX)
        map.fail(std::string("is ") + std::to_string(product) + " pixels " + what + ", more than " +
                 std::to_string(INT32_MAX));
    return int(product);
}

}  // namespace

TmxMap::TmxMap(const MapData& data) {
    const detail::Document& document = data.document();
    // The root must be a <map> element; root throws otherwise, naming the document.
    const detail::Element map(document.root("map"), document);
    version = map.text("version", "unknown");
    orientation = map.text("orientation", "orthogonal");
    width = map.size("width");
    height = map.size("height");
    tileWidth = map.size("tilewidth");
    tileHeight = map.size("tileheight");
    // Checked before the pixel and cell limits, so an infinite map is reported as such and not by
    // its size.
    if (map.flag("infinite", false)) map.fail("is an infinite map made of chunks; such maps are not supported");
    fullWidth = pixels(map, width, tileWidth, "wide");
    fullHeight = pixels(map, height, tileHeight, "high");
    // The cell count is also taken in 64 bits: 50000 × 50000 tiles is 2500000000 cells, past the
    // int range, and is still compared correctly against LAYER_CELLS.
    if (int64_t(width) * height > limits::LAYER_CELLS)
        map.fail("is " + std::to_string(width) + " × " + std::to_string(height) + " tiles, more than the limit of " +
                 std::to_string(limits::LAYER_CELLS) + " cells");

    map.forEach("properties", [&](const detail::Element& p) { properties.extend(p); });
    // Tile sets are read before layers and object groups, which receive *this; objects look up
    // their tile's properties in tilesets.
    map.forEach("tileset", [&](const detail::Element& t) { tilesets.emplace_back(t); });
    // A later layer with an existing name replaces the earlier value but keeps the first one's
    // place in the order.
    map.forEach("layer",
                [&](const detail::Element& l) { layers.set(std::string(l.required("name")), TmxLayer(l, *this)); });
    map.forEach("imagelayer", [&](const detail::Element& layer) {
        layer.forEach("image", [&](const detail::Element& image) {
            const std::string_view source = image.required("source");
            // Every <image> child is stored, so with several images, or with repeated layer names,
            // the last one read wins; a source of three or fewer characters gives an empty path.
            imageLayers.insert_or_assign(std::string(layer.required("name")),
                                         std::string(source.substr(std::min<size_t>(3, source.size()))));
        });
    });
    map.forEach("objectgroup", [&](const detail::Element& g) {
        objectGroups.set(std::string(g.required("name")), TmxObjectGroup(g, *this));
    });
}

std::unique_ptr<TmxMap> TmxMap::loadFromFile(const std::string& name) {
    // The store's reason is added in parentheses only when it is not empty.
    const std::optional<std::string> text = platform::Assets::getText(name);
    if (!text) {
        const std::string why = platform::Assets::whyNotLoaded(name);
        throw TmxError("TmxMap - there is no tile-map asset \"" + name + "\"" + (why.empty() ? "" : " (" + why + ")"));
    }
    return std::make_unique<TmxMap>(MapData::fromString(*text, name));
}

// Scans in document order, so when ranges overlap the earlier tile set wins; a tile set not yet
// given a picture keeps its large default numTiles and so claims a wide range from its firstGID.
const TmxTileSet* TmxMap::getGidOwner(int gid) const {
    for (const TmxTileSet& set : tilesets)
        if (set.hasGid(gid)) return &set;
    return nullptr;
}

std::optional<std::string> TmxMap::getGidProperty(int gid, const std::string& propertyName) const {
    for (const TmxTileSet& set : tilesets) {
        // A tile set that holds gid but has no properties for that tile does not end the search;
        // later sets whose range also holds gid are still asked.
        if (!set.hasGid(gid)) continue;
        if (const TmxPropertySet* props = set.getPropertiesByGid(gid)) return props->resolve(propertyName);
    }
    return std::nullopt;
}

int TmxMap::getTileMapSpacing(const std::string& name) const {
    // Only the first tile set's spacing is returned, whichever tile set the layer's tiles come
    // from.
    return layers.exists(name) && !tilesets.empty() ? tilesets.front().spacing : 0;
}

const MemberTable& TmxMap::members() const {
    using M = Members<TmxMap>;
    // Built once, on the first call, and shared by every map.
    static const MemberTable table({
        M::field("version", &TmxMap::version),
        M::field("orientation", &TmxMap::orientation),
        M::field("width", &TmxMap::width),
        M::field("height", &TmxMap::height),
        M::field("tileWidth", &TmxMap::tileWidth),
        M::field("tileHeight", &TmxMap::tileHeight),
        M::field("fullWidth", &TmxMap::fullWidth),
        M::field("fullHeight", &TmxMap::fullHeight),
        M::object("properties", &TmxMap::properties),
        M::object("tilesets", &TmxMap::tilesets),
        M::object("layers", &TmxMap::layers),
        M::object("imageLayers", &TmxMap::imageLayers),
        M::object("objectGroups", &TmxMap::objectGroups),
    });
    return table;
}

}  // namespace vornik::tmx
