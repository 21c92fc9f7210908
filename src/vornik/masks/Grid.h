#pragma once
// The tile-grid mask: a rectangle of equal cells, each solid or empty,
// placed in its entity like a box. Tile-map collision layers become grids.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vornik/masks/CellGrid.h"

namespace vornik::masks {

class Pixelmask;

class Grid : public CellGrid {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.Grid";
    static constexpr MaskClassId CLASS_ID = maskclass::GRID;

    /// A grid of width x height pixels cut into cells of tileWidth x
    /// tileHeight (a remainder narrower than a cell holds none), at offset
    /// (x, y), every cell empty. Throws std::invalid_argument("Illegal Grid,
    /// sizes cannot be 0.") when a size is 0 or less.
    Grid(int width, int height, int tileWidth, int tileHeight, int x = 0, int y = 0);

    /// Sets a cell by index; a cell outside the grid is ignored.
    virtual void setTileXY(int column = 0, int row = 0, bool solid = true);
    /// A cell by index; false outside the grid.
    virtual bool getTileXY(int column = 0, int row = 0) const;
    /// setTileXY, with pixel positions when usePositions is set.
    virtual void setTile(int column = 0, int row = 0, bool solid = true);
    virtual bool getTile(int column = 0, int row = 0) const;
    virtual void clearTile(int column = 0, int row = 0) { setTile(column, row, false); }
    /// Sets every cell of a rectangle of cells (pixels when usePositions is set).
    virtual void setRect(int column = 0, int row = 0, int width = 1, int height = 1, bool solid = true);
    virtual void clearRect(int column = 0, int row = 0, int width = 1, int height = 1) {
        setRect(column, row, width, height, false);
    }
    /// Overlays cells from text: a cell reading a number above 0 (by the
    /// engine's integer reader, so "0x10" is 16) becomes solid, any other
    /// empty; empty pieces and cells beyond the grid are skipped.
    virtual void loadFromString(std::string_view text, std::string_view columnSep = ",",
                                std::string_view rowSep = "\n");
    /// Overlays cells from rows of numbers: above 0 is solid.
    virtual void loadFrom2DArray(const std::vector<std::vector<int>>& array);
    /// Every cell as the word solid or empty, row by row.
    virtual std::string saveToString(std::string_view columnSep = ",", std::string_view rowSep = "\n",
                                     std::string_view solid = "true", std::string_view empty = "false") const;
    /// A grid of the same sizes, offset and cells (usePositions cleared).
    virtual std::unique_ptr<Grid> clone() const;

    /// Never collides; warns on every call.
    virtual bool collidePixelmask(Pixelmask& other);
    /// Solid cells of both grids in the same place.
    virtual bool collideGrid(Grid& other);
    /// The smaller of axis.x and axis.y into point.x, the larger into point.y.
    virtual void squareProjection(const platform::Point& axis, platform::Point& point) const;
    /// A solid cell under the entity's box.
    bool collideMask(Mask& other) override;
    /// A solid cell under the box.
    bool collideHitbox(Hitbox& other) override;
    /// The solid cells that can be on screen, with blue lines where they border empty cells.
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

protected:
    const CollisionTable& checks() const override;

private:
    /// A solid cell under the box (left, top, width, height) in world pixels.
    bool collideBox(double left, double top, double width, double height) const;
    bool cell(int column, int row) const { return _cells[indexOf(column, row)] != 0; }

    /// Row by row, 1 for a solid cell.
    std::vector<std::uint8_t> _cells;
};

}  // namespace vornik::masks
