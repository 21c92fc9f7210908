#pragma once
// An entity over a tile-map document: it turns tile layers into tile-map
// graphics, image layers into images, a tile layer into a collision grid or
// a sloped grid, and an object group into a mask list of the objects'
// shapes. It stands at (0, 0), so map pixels are world pixels until moved.
//
// Tile index rule: a cell's tile index is its gid - 1, whatever tile set the
// gid belongs to (the one tile-set picture an operation is given starts at
// gid 1). Empty cells (gid 0) and indices in the skip list do not count, nor
// do cells outside the map: a layer larger than the map is cut to it.
//
// A name the map does not have makes an operation do nothing. Anything that
// fails throws; the operations done before stay done.

#include <memory>
#include <string>
#include <vector>

#include "vornik/Entity.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/tmx/TmxMap.h"
#include "vornik/tmx/TmxVec4.h"

namespace vornik::tmx {

class TmxEntity : public Entity {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.tmx.TmxEntity";

    /// Over the map of that text asset (TmxMap::loadFromFile).
    explicit TmxEntity(const std::string& mapAsset);
    /// Over a new map of the document.
    explicit TmxEntity(const MapData& document);
    /// Over a map that several entities may share.
    explicit TmxEntity(std::shared_ptr<TmxMap> map);

    std::shared_ptr<TmxMap> map;
    /// A flag for the game's own use; no operation reads it.
    bool debugObjectMask = false;

    /// Adds the image layer of that name as an Image.
    virtual void loadImageLayer(const std::string& name);
    /// Adds one Tilemap per named tile layer, drawn from the tile-set picture
    /// of asset name tileSetName (the margin around its tiles and the spacing
    /// between them are those of the map's first tile set). Throws TmxError
    /// when there is no such picture or it holds no whole tile.
    virtual void loadGraphic(const std::string& tileSetName, const std::vector<std::string>& layerNameList,
                             const std::vector<int>& skipList = {});
    /// Makes the named tile layer the entity's Grid mask, of type maskType
    /// and size of the map, and returns the rectangles of its solid cells in
    /// cell order (none when there is no such layer).
    virtual std::vector<TmxVec4> loadMask(const std::string& layerName = "collide",
                                          const std::string& maskType = "solid", const std::vector<int>& skipList = {});
    /// Makes the named tile layer the entity's SlopedGrid mask. A tile's kind
    /// is its tile property "tileType" (Solid when absent; a cell whose value
    /// names no kind stays empty), with the reals "slope" and "yOffset" (NaN when absent).
    virtual void loadSlopedMask(const std::string& layerName = "collide", const std::string& maskType = "solid",
                                const std::vector<int>& skipList = {});
    /// Makes the named object group the entity's Masklist mask, of type
    /// maskType, of new shapes of its objects (shapeMask). The entity's
    /// size and origin follow the list's bounds.
    virtual void loadObjectMask(const std::string& groupName = "objects", const std::string& maskType = "solidObject");

    /// A new collision shape of an object, at its map position: for an
    /// ellipse a circle of half its smaller side touching its left and top
    /// edges, else a box of its size.
    static std::shared_ptr<masks::Hitbox> shapeMask(const TmxObject& object);

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

private:
    /// Calls f(column, row, index, gid) for each cell of the layer that counts.
    template <class F>
    void forEachTile(const TmxLayer& layer, const std::vector<int>& skipList, F&& f) const;
    /// Makes the mask the entity's, of that type, with the map's size and origin 0.
    void takeGridMask(MaskPtr mask, const std::string& maskType);
};

}  // namespace vornik::tmx
