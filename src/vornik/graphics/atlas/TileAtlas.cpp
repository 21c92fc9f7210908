/*
 * Cuts an atlas's texture into equal tiles, row by row, with one region per tile created on the
 * atlas data, and hands them out by index. Until prepare has run, every index yields the shared
 * null pointer.
 */
#include "vornik/graphics/atlas/TileAtlas.h"

#include <stdexcept>

namespace vornik::graphics::atlas {

const std::shared_ptr<AtlasRegion>& TileAtlas::getRegion(int index) const {
    // A function-level static so the returned reference outlives the call.
    static const std::shared_ptr<AtlasRegion> none;
    if (index < 0 || index >= int(_regions.size())) return none;
    return _regions[size_t(index)];
}

void TileAtlas::prepare(int tileWidth, int tileHeight, int tileMarginWidth, int tileMarginHeight) {
    if (!_regions.empty()) return;
    if (tileWidth <= 0 || tileHeight <= 0) throw std::runtime_error("Tile sizes must be above 0.");
    // Margins are not counted here: a texture 100 wide with tiles of 32 and margin 2 gives 3
    // columns, at x 0, 34 and 68.
    const int columns = get_width() / tileWidth;
    const int rows = get_height() / tileHeight;
    _regions.reserve(size_t(columns) * size_t(rows));
    platform::Rectangle rect(0, 0, tileWidth, tileHeight);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            rect.x = double(c) * (tileWidth + tileMarginWidth);
            rect.y = double(r) * (tileHeight + tileMarginHeight);
            _regions.push_back(_data->createRegion(rect));
        }
    }
}

const MemberTable& TileAtlas::members() const {
    using M = Members<TileAtlas>;
    static const MemberTable table = Atlas::members().with({M::object("_regions", &TileAtlas::_regions)});
    return table;
}

}  // namespace vornik::graphics::atlas
