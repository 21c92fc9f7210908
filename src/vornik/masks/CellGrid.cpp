#include "vornik/masks/CellGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "vornik/Numbers.h"
#include "vornik/VNK.h"

namespace vornik::masks {

namespace {

/// Whole cells of `tile` pixels in `size` pixels.
int cellsAlong(int size, int tile) {
    if (size <= 0 || tile <= 0) throw std::invalid_argument("Illegal Grid, sizes cannot be 0.");
    return size / tile;
}

}  // namespace

CellGrid::CellGrid(int width, int height, int tileWidth, int tileHeight, int x, int y)
    : Hitbox(width, height, x, y),
      columns(cellsAlong(width, tileWidth)),
      rows(cellsAlong(height, tileHeight)),
      _tileWidth(tileWidth),
      _tileHeight(tileHeight) {}

bool CellGrid::checkTile(int column, int row) const {
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

void CellGrid::toCells(int& column, int& row) const {
    if (!usePositions) return;
    column /= _tileWidth;
    row /= _tileHeight;
}

CellSpan CellGrid::cellsIn(int column, int row, int width, int height) const {
    if (usePositions) {
        toCells(column, row);
        width /= _tileWidth;
        height /= _tileHeight;
    }
    // In 64 bits: the far edge of a rectangle near the int limits would overflow.
    const long long c1 = std::min((long long)columns, (long long)column + width);
    const long long r1 = std::min((long long)rows, (long long)row + height);
    const int c0 = std::max(0, column), r0 = std::max(0, row);
    if (c1 <= c0 || r1 <= r0) return {};
    return {c0, r0, int(c1), int(r1)};
}

CellSpan CellGrid::cellsUnder(double rx, double ry, double width, double height) const {
    // Truncation below would take a box wholly beside the grid to its first cells.
    if (!(rx + width > 0 && ry + height > 0 && rx < _width && ry < _height)) return {};
    // The last cell is limited before it is made an end, which a box reaching past the int range would overflow.
    return {std::max(0, toInt(rx / _tileWidth)), std::max(0, toInt(ry / _tileHeight)),
            std::min(columns - 1, toInt((rx + width - 1) / _tileWidth)) + 1,
            std::min(rows - 1, toInt((ry + height - 1) / _tileHeight)) + 1};
}

CellSpan CellGrid::cellsOnScreen(double ox, double oy) const {
    const int tw = _tileWidth, th = _tileHeight;
    const int c0 = toInt(std::floor(-ox / tw)), r0 = toInt(std::floor(-oy / th));
    const int c1 = toInt(std::ceil(double(VNK::width) / tw) + c0 + 1);
    const int r1 = toInt(std::ceil(double(VNK::height) / th) + r0 + 1);
    if (columns < c0 || rows < r0 || c1 < 0 || r1 < 0) return {};
    return {std::max(c0, 0), std::max(r0, 0), std::min(c1, columns), std::min(r1, rows)};
}

}  // namespace vornik::masks
