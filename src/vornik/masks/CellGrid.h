#pragma once
// What the tile-grid masks (Grid, SlopedGrid) share: a rectangle of equal
// cells placed in its entity like a box, cell indices from pixel positions,
// the cells under a box or on the screen, and the outline of a solid cell.
// The cells themselves, and what they hold, are the grid's own.

#include <cstddef>

#include "platform/Graphics.h"
#include "vornik/masks/Hitbox.h"

namespace vornik::masks {

/// The cells [c0, c1) x [r0, r1); none when c0 == c1 or r0 == r1.
struct CellSpan {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
};

/// A cell as the debug drawing places it: its indices and its rectangle in screen pixels.
struct ScreenCell {
    int column, row;
    double left, top, width, height;
};

class CellGrid : public Hitbox {
public:
    /// When set, the cell operations take pixel positions and sizes instead of cell indices.
    bool usePositions = false;
    /// Whole cells across and down (a remainder narrower than a cell holds none).
    const int columns;
    const int rows;

    /// Whether a cell index lies in the grid (never converted from pixels).
    virtual bool checkTile(int column, int row) const;
    virtual int get_tileWidth() const { return _tileWidth; }
    virtual int get_tileHeight() const { return _tileHeight; }

protected:
    /// Throws std::invalid_argument("Illegal Grid, sizes cannot be 0.") when a size is 0 or less.
    CellGrid(int width, int height, int tileWidth, int tileHeight, int x, int y);

    /// Pixel positions to cell indices (truncating toward zero) when usePositions is set.
    void toCells(int& column, int& row) const;
    /// The cells of a rectangle of cells (of pixels when usePositions is set) that lie in the grid.
    CellSpan cellsIn(int column, int row, int width, int height) const;
    /// The cells under a box whose corner lies at (rx, ry) from the grid's;
    /// none for a box wholly beside the grid.
    CellSpan cellsUnder(double rx, double ry, double width, double height) const;
    /// Where a cell lies in storage kept row by row.
    std::size_t indexOf(int column, int row) const {
        return std::size_t(row) * std::size_t(columns) + std::size_t(column);
    }
    std::size_t cellCount() const { return std::size_t(columns) * std::size_t(rows); }

    /// Calls draw(cell) for every cell that can be on the screen, row by row,
    /// at the given scale, the camera being that of the debug drawing.
    template <class Draw>
    void forCellsOnScreen(double scaleX, double scaleY, Draw draw) const;
    /// A solid cell: a faint white rectangle, and a blue side towards every
    /// neighbour for which empty(column, row) holds (never on the grid's border).
    template <class Empty>
    void drawSolidCell(platform::Graphics& graphics, const ScreenCell& at, Empty empty) const;

    int _tileWidth;
    int _tileHeight;

private:
    /// The cells that can be on the screen for a grid whose corner lies at (ox, oy) from the camera.
    CellSpan cellsOnScreen(double ox, double oy) const;
};

template <class Draw>
void CellGrid::forCellsOnScreen(double scaleX, double scaleY, Draw draw) const {
    const platform::Point& cam = debugCamera();
    const int tw = _tileWidth, th = _tileHeight;
    const double ox = worldX() - cam.x, oy = worldY() - cam.y;
    const auto [c0, r0, c1, r1] = cellsOnScreen(ox, oy);
    for (int r = r0; r < r1; ++r) {
        const double top = (r * th + oy) * scaleY;
        for (int c = c0; c < c1; ++c) draw(ScreenCell{c, r, (c * tw + ox) * scaleX, top, tw * scaleX, th * scaleY});
    }
}

template <class Empty>
void CellGrid::drawSolidCell(platform::Graphics& graphics, const ScreenCell& at, Empty empty) const {
    const int c = at.column, r = at.row;
    const double left = at.left, top = at.top, right = at.left + at.width, bottom = at.top + at.height;
    auto side = [&](double x0, double y0, double x1, double y1) {
        graphics.lineStyle(1, 0x0000FF);
        graphics.moveTo(x0, y0);
        graphics.lineTo(x1, y1);
    };
    graphics.lineStyle(1, 0xFFFFFF, 0.3);
    graphics.drawRect(left, top, at.width, at.height);
    if (c < columns - 1 && empty(c + 1, r)) side(right, top, right, bottom);
    if (c > 0 && empty(c - 1, r)) side(left, top, left, bottom);
    if (r < rows - 1 && empty(c, r + 1)) side(left, bottom, right, bottom);
    if (r > 0 && empty(c, r - 1)) side(left, top, right, top);
}

}  // namespace vornik::masks
