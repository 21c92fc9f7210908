#pragma once
// An atlas cut into a grid of equal tiles addressed by index, row by row:
// the tile sets of sprite maps and tile maps in the hardware render mode.

#include <memory>
#include <vector>

#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics::atlas {

class TileAtlas : public Atlas {
public:
    explicit TileAtlas(const AtlasDataType& source) : Atlas(source) {}

    /// The region of a tile index; null outside 0 .. count - 1.
    virtual const std::shared_ptr<AtlasRegion>& getRegion(int index) const;
    /// Cuts the texture into tiles, once: later calls change nothing. The
    /// gaps lie between tiles and are not counted in the number of columns
    /// and rows. Throws "Tile sizes must be above 0." otherwise.
    virtual void prepare(int tileWidth, int tileHeight, int tileMarginWidth = 0, int tileMarginHeight = 0);

    int regionCount() const { return int(_regions.size()); }

    std::string classPath() const override { return "com.vornik.graphics.atlas.TileAtlas"; }
    const MemberTable& members() const override;

private:
    std::vector<std::shared_ptr<AtlasRegion>> _regions;
};

}  // namespace vornik::graphics::atlas
