#include "vornik/masks/Grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Graphics.h"
#include "platform/Lib.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/masks/Pixelmask.h"
#include "vornik/utils/ParseInt.h"
#include "vornik/utils/Split.h"

namespace vornik::masks {

int detail::cellsAlong(int size, int tile) {
    if (size <= 0 || tile <= 0) throw std::invalid_argument("Illegal Grid, sizes cannot be 0.");
    return size / tile;
}

detail::CellSpan detail::cellsOnScreen(double ox, double oy, int tw, int th, int columns, int rows) {
    const int c0 = toInt(std::floor(-ox / tw)), r0 = toInt(std::floor(-oy / th));
    const int c1 = toInt(std::ceil(double(VNK::width) / tw) + c0 + 1);
    const int r1 = toInt(std::ceil(double(VNK::height) / th) + r0 + 1);
    if (columns < c0 || rows < r0 || c1 < 0 || r1 < 0) return {};
    return {std::max(c0, 0), std::max(r0, 0), std::min(c1, columns), std::min(r1, rows)};
}

Grid::Grid(int width, int height, int tileWidth, int tileHeight, int x, int y)
    : Hitbox(width, height, x, y),
      columns(detail::cellsAlong(width, tileWidth)),
      rows(detail::cellsAlong(height, tileHeight)),
      _tileWidth(tileWidth),
      _tileHeight(tileHeight),
      _cells(size_t(columns) * size_t(rows), 0) {
    setKind(CLASS_ID);
}

const CollisionTable& Grid::checks() const {
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&Grid::collideMask>(maskclass::MASK),
        CollisionTable::entry<&Grid::collideHitbox>(maskclass::HITBOX),
        CollisionTable::entry<&Grid::collidePixelmask>(maskclass::PIXELMASK),
        CollisionTable::entry<&Grid::collideGrid>(maskclass::GRID),
    });
    return table;
}

// ---------------------------------------------------------------- cells

bool Grid::checkTile(int column, int row) const { return column >= 0 && column < columns && row >= 0 && row < rows; }

void Grid::setTileXY(int column, int row, bool solid) {
    if (checkTile(column, row)) _cells[size_t(row) * size_t(columns) + size_t(column)] = solid;
}

bool Grid::getTileXY(int column, int row) const { return checkTile(column, row) && cell(column, row); }

void Grid::setTile(int column, int row, bool solid) {
    if (usePositions) {
        column /= _tileWidth;
        row /= _tileHeight;
    }
    setTileXY(column, row, solid);
}

bool Grid::getTile(int column, int row) const {
    if (usePositions) {
        column /= _tileWidth;
        row /= _tileHeight;
    }
    return getTileXY(column, row);
}

void Grid::setRect(int column, int row, int width, int height, bool solid) {
    if (usePositions) {
        column /= _tileWidth;
        row /= _tileHeight;
        width /= _tileWidth;
        height /= _tileHeight;
    }
    // Only the cells inside the grid: the others would be ignored one by one.
    const long long c0 = std::max(0LL, (long long)column), c1 = std::min((long long)columns, (long long)column + width);
    const long long r0 = std::max(0LL, (long long)row), r1 = std::min((long long)rows, (long long)row + height);
    for (long long r = r0; r < r1; ++r)
        for (long long c = c0; c < c1; ++c) setTileXY(int(c), int(r), solid);
}

void Grid::loadFromString(std::string_view text, std::string_view columnSep, std::string_view rowSep) {
    const auto lines = utils::split(text, rowSep);
    for (size_t r = 0; r < lines.size() && r < size_t(rows); ++r) {
        if (lines[r].empty()) continue;
        const auto pieces = utils::split(lines[r], columnSep);
        for (size_t c = 0; c < pieces.size() && c < size_t(columns); ++c)
            if (!pieces[c].empty()) setTileXY(int(c), int(r), utils::parseInt(pieces[c]) > 0);
    }
}

void Grid::loadFrom2DArray(const std::vector<std::vector<int>>& array) {
    for (size_t r = 0; r < array.size() && r < size_t(rows); ++r)
        for (size_t c = 0; c < array[r].size() && c < size_t(columns); ++c)
            setTileXY(int(c), int(r), array[r][c] > 0);
}

std::string Grid::saveToString(std::string_view columnSep, std::string_view rowSep, std::string_view solid,
                               std::string_view empty) const {
    std::string out;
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
    const double rx = left - worldX(), ry = top - worldY();
    // A box wholly beside the grid meets no cell (truncation below would take it to cell 0).
    if (!(rx + width > 0 && ry + height > 0 && rx < _width && ry < _height)) return false;
    const int c1 = std::max(0, toInt(rx / _tileWidth));
    const int c2 = std::min(columns - 1, toInt((width + rx - 1) / _tileWidth));
    const int r1 = std::max(0, toInt(ry / _tileHeight));
    const int r2 = std::min(rows - 1, toInt((height + ry - 1) / _tileHeight));
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (cell(c, r)) return true;
    return false;
}

bool Grid::collideMask(Mask& other) {
    const Entity& e = other.parentOrEmpty();
    return collideBox(e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height);
}

bool Grid::collideHitbox(Hitbox& other) {
    return collideBox(other.worldX(), other.worldY(), other.get_width(), other.get_height());
}

bool Grid::collideGrid(Grid& other) {
    const double l1 = worldX(), t1 = worldY(), r1 = l1 + _width, b1 = t1 + _height;
    const double l2 = other.worldX(), t2 = other.worldY(), r2 = l2 + other._width, b2 = t2 + other._height;
    if (l2 > r1 || l1 > r2 || t2 > b1 || t1 > b2) return false;
    const double left = std::max(l1, l2), top = std::max(t1, t2);
    const double right = std::min(r1, r2), bottom = std::min(b1, b2);

    // Step over the overlap by the finer cell size, aligned to the grid that has it.
    const bool mineX = other._tileWidth > _tileWidth, mineY = other._tileHeight > _tileHeight;
    const double w = mineX ? _tileWidth : other._tileWidth, h = mineY ? _tileHeight : other._tileHeight;
    const double alignX = mineX ? l1 : l2, alignY = mineY ? t1 : t2;
    const double startX = alignX + std::trunc((left - alignX) / w) * w;
    const double startY = alignY + std::trunc((top - alignY) / h) * h;

    auto solidInBoth = [&](double x, double y) {
        return getTileXY(toInt((x - l1) / _tileWidth), toInt((y - t1) / _tileHeight)) &&
               other.getTileXY(toInt((x - l2) / other._tileWidth), toInt((y - t2) / other._tileHeight));
    };
    for (double y = startY; y < bottom; y += h)
        for (double x = startX; x < right; x += w)
            if (solidInBoth(x, y) || solidInBoth(x + w - 1, y) || solidInBoth(x, y + h - 1) ||
                solidInBoth(x + w - 1, y + h - 1))
                return true;
    return false;
}

bool Grid::collidePixelmask(Pixelmask& other) {
    (void)other;
    platform::Lib::trace(
        "Pixelmasks will not work in targets other than flash due to hittest not being implemented in OpenFL.");
    return false;
}

// ---------------------------------------------------------------- drawing

void Grid::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    const platform::Point& cam = debugCamera();
    const int tw = _tileWidth, th = _tileHeight;
    const double cw = tw * scaleX, ch = th * scaleY;
    const double ox = worldX() - cam.x, oy = worldY() - cam.y;

    const auto [c0, r0, c1, r1] = detail::cellsOnScreen(ox, oy, tw, th, columns, rows);

    auto side = [&](double x0, double y0, double x1, double y1) {
        graphics.lineStyle(1, 0x0000FF);
        graphics.moveTo(x0, y0);
        graphics.lineTo(x1, y1);
    };
    for (int r = r0; r < r1; ++r) {
        const double top = (r * th + oy) * scaleY;
        for (int c = c0; c < c1; ++c) {
            if (!cell(c, r)) continue;
            const double left = (c * tw + ox) * scaleX;
            graphics.lineStyle(1, 0xFFFFFF, 0.3);
            graphics.drawRect(left, top, cw, ch);
            if (c < columns - 1 && !cell(c + 1, r)) side(left + cw, top, left + cw, top + ch);
            if (c > 0 && !cell(c - 1, r)) side(left, top, left, top + ch);
            if (r < rows - 1 && !cell(c, r + 1)) side(left, top + ch, left + cw, top + ch);
            if (r > 0 && !cell(c, r - 1)) side(left, top, left + cw, top);
        }
    }
}

// ---------------------------------------------------------------- by name

const MemberTable& Grid::members() const {
    using M = Members<Grid>;
    static const MemberTable table(Hitbox::members(), {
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
