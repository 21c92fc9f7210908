#pragma once
// One tile set of a tile-map document: a picture cut into equal tiles, the
// first global tile id (gid) its tiles take in the map, the tile size, the
// spacing between tiles and the margin around them, the picture's path and
// the named properties of single tiles.
//
// A tile set kept in a file of its own (a <tileset> with a "source") is not
// read: only its first gid is taken.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Reflect.h"
#include "vornik/tmx/TmxPropertySet.h"

namespace vornik::tmx {

namespace detail {
class Element;
}
class TileSetData;

class TmxTileSet : public Reflectable {
public:
    /// Reads a <tileset> element of a map.
    explicit TmxTileSet(const detail::Element& element);
    /// Reads the first <tileset> element of a tile-set document.
    explicit TmxTileSet(const TileSetData& data);

    std::string classPath() const override { return "com.vornik.tmx.TmxTileSet"; }
    const MemberTable& members() const override;

    int firstGID = 1;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    /// Gap between tiles in the picture, pixels.
    int spacing = 0;
    /// Border around the tiles in the picture, pixels.
    int margin = 0;
    /// The picture's path as written in the document.
    std::string imageSource;
    /// Known once a picture is given; until then every gid from firstGID on belongs here.
    int numTiles = 16777215;
    int numRows = 1;
    int numCols = 1;

    const std::shared_ptr<platform::BitmapData>& get_image() const { return _image; }
    /// Stores the picture and counts its tiles, margin and spacing taken into
    /// account. Throws TmxError when the picture holds no whole tile.
    const std::shared_ptr<platform::BitmapData>& set_image(std::shared_ptr<platform::BitmapData> image);

    /// firstGID <= gid < firstGID + numTiles.
    bool hasGid(int gid) const;
    /// The local tile id of a gid.
    int64_t fromGid(int gid) const { return int64_t(gid) - firstGID; }
    int64_t toGid(int id) const { return int64_t(id) + firstGID; }
    /// The properties of the tile of that gid, or null (numTiles is not consulted).
    TmxPropertySet* getPropertiesByGid(int gid);
    const TmxPropertySet* getPropertiesByGid(int gid) const;
    /// The properties of local tile id, or null.
    TmxPropertySet* getProperties(int64_t id);
    const TmxPropertySet* getProperties(int64_t id) const;
    /// Where local tile id lies in the picture: its column and row times the
    /// tile size (no margin or spacing); width and height 0.
    platform::Rectangle getRect(int id) const;

private:
    /// Tile properties by local id; only tiles that have a <tile> element.
    std::unordered_map<int, TmxPropertySet> _tileProps;
    std::shared_ptr<platform::BitmapData> _image;
};

}  // namespace vornik::tmx
