/*
 * Reads a <tileset> element into a TmxTileSet and maps gids to local tile ids, tile properties and
 * positions in the picture. Construction reads the sizes, spacing, margin and per-tile properties.
 * numTiles, numRows and numCols keep their defaults until set_image receives the picture and
 * counts its tiles. hasGid and getRect read those counts, so their answers change once set_image
 * has run.
 */
#include "vornik/tmx/TmxTileSet.h"

#include "vornik/tmx/MapData.h"
#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

namespace {

// An absent attribute gives 0; a negative one throws, naming the attribute.
int nonNegative(const detail::Element& e, const char* attribute) {
    const int value = e.integer(attribute, 0);
    if (value < 0) e.fail(std::string("has ") + attribute + " " + std::to_string(value) + "; it cannot be negative");
    return value;
}

}  // namespace

TmxTileSet::TmxTileSet(const detail::Element& e) {
    firstGID = e.integer("firstgid", 1);
    // A tile set with a source keeps only firstGID; name, picture, sizes and tile properties stay
    // at their defaults.
    if (e.has("source")) return;
    imageSource = e.requiredChild("image").required("source");
    name = e.required("name");
    // Tile sizes are optional but must be at least 1 when present; left at 0, set_image finds no
    // whole tile and throws.
    if (e.has("tilewidth")) tileWidth = e.size("tilewidth");
    if (e.has("tileheight")) tileHeight = e.size("tileheight");
    spacing = nonNegative(e, "spacing");
    margin = nonNegative(e, "margin");
    e.forEach("tile", [&](const detail::Element& tile) {
        // A <tile> without an id, or with a negative one, is skipped.
        if (!tile.has("id")) return;
        const int id = tile.integer("id");
        if (id < 0) return;
        // Assigning a fresh set drops what an earlier <tile> with the same id stored, so the last
        // one wins.
        TmxPropertySet& props = _tileProps[id] = TmxPropertySet();
        tile.forEach("properties", [&](const detail::Element& p) { props.extend(p); });
    });
}

TmxTileSet::TmxTileSet(const TileSetData& data)
    : TmxTileSet(detail::Element(data.document().root("tileset"), data.document())) {}

const std::shared_ptr<platform::BitmapData>& TmxTileSet::set_image(std::shared_ptr<platform::BitmapData> image) {
    // Tiles fitting along an axis are (size − 2·margin + spacing) / (tile + spacing), in 64 bits;
    // e.g. 100 pixels, margin 2, spacing 1, 32-pixel tiles give (100 − 4 + 1) / 33 = 2.
    const auto tilesAlong = [&](int size, int tile) {
        return tile <= 0 ? 0 : int((int64_t(size) - 2 * int64_t(margin) + spacing) / (int64_t(tile) + spacing));
    };
    // A null picture counts as zero columns and rows, so it throws like a picture too small for
    // one tile.
    const int columns = image ? tilesAlong(image->width(), tileWidth) : 0;
    const int rows = image ? tilesAlong(image->height(), tileHeight) : 0;
    if (columns <= 0 || rows <= 0)
        throw TmxError("TmxTileSet - the picture of tile set \"" + name + "\" (" + imageSource +
                       ") holds no whole tile of " + std::to_string(tileWidth) + " × " + std::to_string(tileHeight) +
                       " pixels");
    // The picture and counts change only after the check passes, so a throw leaves the earlier
    // state.
    _image = std::move(image);
    numCols = columns;
    numRows = rows;
    numTiles = columns * rows;
    return _image;
}

// The upper bound is taken in 64 bits so firstGID plus the large default numTiles cannot wrap.
bool TmxTileSet::hasGid(int gid) const { return gid >= firstGID && int64_t(gid) < int64_t(firstGID) + numTiles; }

TmxPropertySet* TmxTileSet::getPropertiesByGid(int gid) { return getProperties(fromGid(gid)); }
const TmxPropertySet* TmxTileSet::getPropertiesByGid(int gid) const { return getProperties(fromGid(gid)); }

TmxPropertySet* TmxTileSet::getProperties(int64_t id) {
    // Ids outside the int range, such as the negative ones a gid below firstGID yields, give null.
    if (id < 0 || id > INT32_MAX) return nullptr;
    const auto it = _tileProps.find(int(id));
    return it == _tileProps.end() ? nullptr : &it->second;
}

const TmxPropertySet* TmxTileSet::getProperties(int64_t id) const {
    return const_cast<TmxTileSet*>(this)->getProperties(id);
}

platform::Rectangle TmxTileSet::getRect(int id) const {
    // numCols is 1 until set_image runs, so until then id maps to column 0 and row id; with 8
    // columns, id 19 is column 3, row 2.
    const int column = id % numCols;
    const int row = id / numCols;
    return platform::Rectangle(double(column) * tileWidth, double(row) * tileHeight, 0, 0);
}

const MemberTable& TmxTileSet::members() const {
    using M = Members<TmxTileSet>;
    static const MemberTable table({
        M::object("_tileProps", &TmxTileSet::_tileProps),
        M::object("_image", &TmxTileSet::_image),
        M::field("firstGID", &TmxTileSet::firstGID),
        M::field("name", &TmxTileSet::name),
        M::field("tileWidth", &TmxTileSet::tileWidth),
        M::field("tileHeight", &TmxTileSet::tileHeight),
        M::field("spacing", &TmxTileSet::spacing),
        M::field("margin", &TmxTileSet::margin),
        M::field("imageSource", &TmxTileSet::imageSource),
        M::field("numTiles", &TmxTileSet::numTiles),
        M::field("numRows", &TmxTileSet::numRows),
        M::field("numCols", &TmxTileSet::numCols),
        M::unlisted(M::object("image", &TmxTileSet::get_image)),
    });
    return table;
}

}  // namespace vornik::tmx
