#pragma once
// A tile-grid mask whose cells are empty, solid, or cut by a straight slope
// line with the solid part above or below it: ramps for platform levels.

#include <string>
#include <vector>

#include "vornik/masks/CellGrid.h"
#include "vornik/masks/TileType.h"

namespace vornik::masks {

class SlopedGrid : public CellGrid {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.SlopedGrid";
    static constexpr MaskClassId CLASS_ID = maskclass::SLOPED_GRID;

    /// One cell. The slope line of a cell whose top-left corner is (x1, y1)
    /// starts at (x1, y1 + yOffset) and falls by `slope` pixels per pixel to
    /// the right (y grows downwards).
    struct Tile {
        TileType type = TileType::Empty;
        double slope = 0;
        double yOffset = 0;
    };
    /// Every cell never set, and every cell outside the grid.
    static const Tile _emptyTile;

    /// As a Grid: throws std::invalid_argument("Illegal Grid, sizes cannot
    /// be 0.") when a size is 0 or less.
    SlopedGrid(int width, int height, int tileWidth, int tileHeight, int x = 0, int y = 0);

    /// Stores a cell; a cell outside the grid is ignored. The four corner
    /// kinds store a half of the cell as AboveSlope or BelowSlope; for the
    /// others yOffset is given in tile heights.
    virtual void setTile(int column = 0, int row = 0, TileType type = TileType::Solid, double slope = 0,
                         double yOffset = 0);
    virtual void clearTile(int column = 0, int row = 0) { setTile(column, row, TileType::Empty); }
    /// The cell, or _emptyTile outside the grid.
    virtual const Tile& getTile(int column = 0, int row = 0) const;
    virtual void setRect(int column = 0, int row = 0, int width = 1, int height = 1, TileType type = TileType::Solid,
                         double slope = 0, double yOffset = 0);
    virtual void clearRect(int column = 0, int row = 0, int width = 1, int height = 1) {
        setRect(column, row, width, height, TileType::Empty);
    }

    /// Whether a point in world pixels lies in a solid part.
    virtual bool collidePoint(double x, double y) const;
    /// Whether (px, py) lies in the solid part of a sloped tile whose cell has its top-left at (x1, y1).
    virtual bool collidePointInSlope(double x1, double y1, double px, double py, const Tile& tile) const;
    /// Whether the box (ox, oy, ow, oh) meets a solid part, the grid's top-left standing at (gx, gy).
    virtual bool collideBox(double ox, double oy, double ow, double oh, double gx, double gy) const;
    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    /// Solid cells as a grid draws them, sloped cells as their slope line.
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

protected:
    const CollisionTable& checks() const override;

private:
    friend class Circle;  // reads cells by index, whatever usePositions says

    /// Stores the record of a kind in a cell inside the grid.
    void store(int column, int row, TileType type, double slope, double yOffset);
    const Tile& cell(int column, int row) const { return _tiles[indexOf(column, row)]; }
    /// A sloped cell's line, clipped to the cell, and the sides that close its solid part.
    void drawSlope(platform::Graphics& graphics, const ScreenCell& at, const Tile& tile, double scaleY) const;

    /// Row by row.
    std::vector<Tile> _tiles;
};

}  // namespace vornik::masks
