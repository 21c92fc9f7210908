/*
 * Implements the tile-grid mask: one flag per cell, stored row by row and indexed through the
 * CellGrid base. Cells are filled one at a time, by rectangle, from text or from nested arrays,
 * and can be written back out as text. Collision goes through a static table keyed by mask class
 * that extends Hitbox's table. Box-shaped partners reduce to collideBox, which scans the cells
 * under a world-space box; grid against grid steps over the shared area at the finer cell size. A
 * pixel mask never collides with a grid.
 */
#include "vornik/masks/Grid.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "platform/Lib.h"
#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/masks/Pixelmask.h"
#include "vornik/utils/ParseInt.h"
#include "vornik/utils/Split.h"

namespace vornik::masks {

Grid::Grid(int width, int height, int tileWidth, int tileHeight, int x, int y)
    : CellGrid(width, height, tileWidth, tileHeight, x, y), _cells(cellCount(), 0) {
    setKind(CLASS_ID);
}

const CollisionTable& Grid::checks() const {
    // Built once, on the first call, from Hitbox's entries plus this class's handlers for plain
    // masks, boxes, pixel masks and grids.
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&Grid::collideMask>(maskclass::MASK),
        CollisionTable::entry<&Grid::collideHitbox>(maskclass::HITBOX),
        CollisionTable::entry<&Grid::collidePixelmask>(maskclass::PIXELMASK),
        CollisionTable::entry<&Grid::collideGrid>(maskclass::GRID),
    });
    return table;
}

// ---------------------------------------------------------------- cells

void Grid::setTileXY(int column, int row, bool solid) {
    // Writes outside the grid are dropped rather than checked by the caller, because checkTile
    // guards indexOf.
    if (checkTile(column, row)) _cells[indexOf(column, row)] = solid;
}

// The && short-circuits, so cell() never indexes past _cells.
bool Grid::getTileXY(int column, int row) const { return checkTile(column, row) && cell(column, row); }

void Grid::setTile(int column, int row, bool solid) {
    // Per the header, toCells turns pixel positions into cell indices when usePositions is set; it
    // rewrites only these by-value copies.
    toCells(column, row);
    setTileXY(column, row, solid);
}

bool Grid::getTile(int column, int row) const {
    toCells(column, row);
    return getTileXY(column, row);
}

void Grid::setRect(int column, int row, int width, int height, bool solid) {
    // Only the cells inside the grid: the others would be ignored one by one.
    const CellSpan cells = cellsIn(column, row, width, height);
    for (int r = cells.r0; r < cells.r1; ++r)
        for (int c = cells.c0; c < cells.c1; ++c) setTileXY(c, r, solid);
}

void Grid::loadFromString(std::string_view text, std::string_view columnSep, std::string_view rowSep) {
    const auto lines = utils::split(text, rowSep);
    // Rows beyond the grid are ignored. An empty line leaves its row as it was, because loading
    // overlays cells and does not clear them. For example, "1,0\n,2" on a 2x2 grid makes (0,0)
    // solid, (1,0) empty and (1,1) solid, and leaves (0,1) untouched.
    for (size_t r = 0; r < lines.size() && r < size_t(rows); ++r) {
        if (lines[r].empty()) continue;
        const auto pieces = utils::split(lines[r], columnSep);
        for (size_t c = 0; c < pieces.size() && c < size_t(columns); ++c)
            if (!pieces[c].empty()) setTileXY(int(c), int(r), utils::parseInt(pieces[c]) > 0);
    }
}

void Grid::loadFrom2DArray(const std::vector<std::vector<int>>& array) {
    // Ragged rows are allowed, since each row is bounded by its own length and by the column
    // count.
    for (size_t r = 0; r < array.size() && r < size_t(rows); ++r)
        for (size_t c = 0; c < array[r].size() && c < size_t(columns); ++c) setTileXY(int(c), int(r), array[r][c] > 0);
}

std::string Grid::saveToString(std::string_view columnSep, std::string_view rowSep, std::string_view solid,
                               std::string_view empty) const {
    std::string out;
    // Separators go only between items, so a 2x1 grid with the first cell solid gives "true,false"
    // with no trailing separator.
    for (int r = 0; r < rows; ++r) {
        if (r > 0) out += rowSep;
        for (int c = 0; c < columns; ++c) {
            if (c > 0) out += columnSep;
            out += cell(c, r) ? solid : empty;
        }
    }
    return out;
}

std::unique_ptr<Grid> Grid::clone() const {
    // The new grid gets the same cell count from the same sizes, so copying the vector lines up
    // cell for cell; usePositions is not copied.
    auto copy = std::make_unique<Grid>(_width, _height, _tileWidth, _tileHeight, _x, _y);
    copy->_cells = _cells;
    return copy;
}

void Grid::squareProjection(const platform::Point& axis, platform::Point& point) const {
    point.x = std::min(axis.x, axis.y);
    point.y = std::max(axis.x, axis.y);
}

// ---------------------------------------------------------------- tests

bool Grid::collideBox(double left, double top, double width, double height) const {
    // The box is moved into grid-local pixels by subtracting the grid's world corner. The scan
    // stops at the first solid cell in the span that cellsUnder gives.
    const CellSpan cells = cellsUnder(left - worldX(), top - worldY(), width, height);
    for (int r = cells.r0; r < cells.r1; ++r)
        for (int c = cells.c0; c < cells.c1; ++c)
            if (cell(c, r)) return true;
    return false;
}

bool Grid::collideMask(Mask& other) {
    const Entity& e = other.parentOrEmpty();
    // A plain mask stands for its entity's hit box, which starts at the position minus the origin.
    return collideBox(e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height);
}

bool Grid::collideHitbox(Hitbox& other) {
    return collideBox(other.worldX(), other.worldY(), other.get_width(), other.get_height());
}

bool Grid::collideGrid(Grid& other) {
    // A quick reject on the two grids' pixel rectangles. The comparisons are strict, so grids
    // whose edges only touch still go on to the cell scan.
    const double l1 = worldX(), t1 = worldY(), r1 = l1 + _width, b1 = t1 + _height;
    const double l2 = other.worldX(), t2 = other.worldY(), r2 = l2 + other._width, b2 = t2 + other._height;
    if (l2 > r1 || l1 > r2 || t2 > b1 || t1 > b2) return false;
    const double left = std::max(l1, l2), top = std::max(t1, t2);
    const double right = std::min(r1, r2), bottom = std::min(b1, b2);

    // Step over the overlap by the finer cell size, aligned to the grid that has it.
    const bool mineX = other._tileWidth > _tileWidth, mineY = other._tileHeight > _tileHeight;
    const double w = mineX ? _tileWidth : other._tileWidth, h = mineY ? _tileHeight : other._tileHeight;
    const double alignX = mineX ? l1 : l2, alignY = mineY ? t1 : t2;
    // left is never below alignX, so trunc acts as floor. For example, alignX 10, w 8 and left 30
    // give trunc(20 / 8) = 2 and startX = 26, the start of the finer grid's cell that holds left.
    const double startX = alignX + std::trunc((left - alignX) / w) * w;
    const double startY = alignY + std::trunc((top - alignY) / h) * h;

    // A world point counts only if it lands in a solid cell of both grids; getTileXY is false
    // outside a grid, so points past either edge never count.
    auto solidInBoth = [&](double x, double y) {
        return getTileXY(toInt((x - l1) / _tileWidth), toInt((y - t1) / _tileHeight)) &&
               other.getTileXY(toInt((x - l2) / other._tileWidth), toInt((y - t2) / other._tileHeight));
    };
    // Each step cell is sampled at its four corners, with the far corners pulled in by 1 pixel so
    // they stay inside that cell and do not fall into the next one.
    for (double y = startY; y < bottom; y += h)
        for (double x = startX; x < right; x += w)
            if (solidInBoth(x, y) || solidInBoth(x + w - 1, y) || solidInBoth(x, y + h - 1) ||
                solidInBoth(x + w - 1, y + h - 1))
                return true;
    return false;
}

bool Grid::collidePixelmask(Pixelmask& other) {
    (void)other;
    // The trace runs on every call, not once.
    platform::Lib::trace(
        "Pixelmasks will not work in targets other than flash due to hittest not being implemented in OpenFL.");
    return false;
}

// ---------------------------------------------------------------- drawing

void Grid::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    forCellsOnScreen(scaleX, scaleY, [&](const ScreenCell& at) {
        // The lambda tells drawSolidCell which neighbouring cells are empty, where the header says
        // the border lines go.
        if (cell(at.column, at.row)) drawSolidCell(graphics, at, [&](int c, int r) { return !cell(c, r); });
    });
}

// ---------------------------------------------------------------- by name

const MemberTable& Grid::members() const {
    using M = Members<Grid>;
    // Built once and extends Hitbox's table: columns and rows are constants, the tile sizes are
    // read-only properties, and "data" exposes the cell vector itself.
    static const MemberTable table = Hitbox::members().with({
        M::field("usePositions", &Grid::usePositions),
        M::constant("columns", &Grid::columns),
        M::constant("rows", &Grid::rows),
        M::property("tileWidth", &Grid::get_tileWidth),
        M::property("tileHeight", &Grid::get_tileHeight),
        M::object("data", &Grid::_cells),
        M::listingOnly("_tile"),
        M::listingOnly("_rect"),
        M::listingOnly("_point"),
        M::listingOnly("_point2"),
    });
    return table;
}

}  // namespace vornik::masks
