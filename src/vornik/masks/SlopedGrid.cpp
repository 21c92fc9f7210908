#include "vornik/masks/SlopedGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/masks/Grid.h"

namespace vornik::masks {

const SlopedGrid::Tile SlopedGrid::_emptyTile{};

SlopedGrid::SlopedGrid(int width, int height, int tileWidth, int tileHeight, int x, int y)
    : Hitbox(width, height, x, y),
      columns(detail::cellsAlong(width, tileWidth)),
      rows(detail::cellsAlong(height, tileHeight)),
      _tileWidth(tileWidth),
      _tileHeight(tileHeight),
      _tiles(size_t(columns) * size_t(rows)) {
    setKind(CLASS_ID);
}

const CollisionTable& SlopedGrid::checks() const {
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&SlopedGrid::collideMask>(maskclass::MASK),
        CollisionTable::entry<&SlopedGrid::collideHitbox>(maskclass::HITBOX),
    });
    return table;
}

// ---------------------------------------------------------------- cells

bool SlopedGrid::checkTile(int column, int row) const {
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

void SlopedGrid::setTile(int column, int row, TileType type, double slope, double yOffset) {
    if (usePositions) {
        column /= _tileWidth;
        row /= _tileHeight;
    }
    if (checkTile(column, row)) store(column, row, type, slope, yOffset);
}

void SlopedGrid::store(int column, int row, TileType type, double slope, double yOffset) {
    const double th = _tileHeight;
    Tile tile;
    switch (type) {
        case TileType::TopLeft: tile = {TileType::AboveSlope, -1, th}; break;
        case TileType::TopRight: tile = {TileType::AboveSlope, 1, 0}; break;
        case TileType::BottomLeft: tile = {TileType::BelowSlope, 1, 0}; break;
        case TileType::BottomRight: tile = {TileType::BelowSlope, -1, th}; break;
        default: tile = {type, slope, yOffset * th}; break;
    }
    _tiles[size_t(row) * size_t(columns) + size_t(column)] = tile;
}

const SlopedGrid::Tile& SlopedGrid::getTile(int column, int row) const {
    if (usePositions) {
        column /= _tileWidth;
        row /= _tileHeight;
    }
    return checkTile(column, row) ? cell(column, row) : _emptyTile;
}

void SlopedGrid::setRect(int column, int row, int width, int height, TileType type, double slope, double yOffset) {
    if (usePositions) {
        column /= _tileWidth;
        row /= _tileHeight;
        width /= _tileWidth;
        height /= _tileHeight;
    }
    const long long c0 = std::max(0LL, (long long)column), c1 = std::min((long long)columns, (long long)column + width);
    const long long r0 = std::max(0LL, (long long)row), r1 = std::min((long long)rows, (long long)row + height);
    for (long long r = r0; r < r1; ++r)
        for (long long c = c0; c < c1; ++c) store(int(c), int(r), type, slope, yOffset);
}

// ---------------------------------------------------------------- tests

bool SlopedGrid::collidePointInSlope(double x1, double y1, double px, double py, const Tile& tile) const {
    y1 += tile.yOffset;
    // A flat line runs the width of the cell without rising.
    const double rise = tile.slope * _tileWidth;
    const double run = tile.slope == 0 ? double(_tileWidth) : rise / tile.slope;
    const bool below = run * (py - y1) > rise * (px - x1);
    if (tile.type == TileType::AboveSlope) return !below;
    if (tile.type == TileType::BelowSlope) return below;
    return false;
}

bool SlopedGrid::collidePoint(double x, double y) const {
    const double gx = worldX(), gy = worldY();
    // A point beside the grid is in no cell (truncation would take it to cell 0).
    if (!(x >= gx && y >= gy && x < gx + _width && y < gy + _height)) return false;
    const int column = toInt((x - gx) / _tileWidth), row = toInt((y - gy) / _tileHeight);
    const Tile& tile = checkTile(column, row) ? cell(column, row) : _emptyTile;
    if (tile.type == TileType::Solid) return true;
    if (tile.type != TileType::AboveSlope && tile.type != TileType::BelowSlope) return false;
    return collidePointInSlope(column * double(_tileWidth) + gx, row * double(_tileHeight) + gy, x, y, tile);
}

bool SlopedGrid::collideBox(double ox, double oy, double ow, double oh, double gx, double gy) const {
    const double rx = ox - gx, ry = oy - gy;
    // A box wholly beside the grid meets no cell (truncation would take it to cell 0).
    if (!(rx + ow > 0 && ry + oh > 0 && rx < _width && ry < _height)) return false;
    const int c1 = std::max(0, toInt(rx / _tileWidth));
    const int c2 = std::min(columns, toInt((rx + ow - 1) / _tileWidth) + 1);
    const int r1 = std::max(0, toInt(ry / _tileHeight));
    const int r2 = std::min(rows, toInt((ry + oh - 1) / _tileHeight) + 1);
    for (int r = r1; r < r2; ++r) {
        const double ty = r * double(_tileHeight) + gy;
        for (int c = c1; c < c2; ++c) {
            const double tx = c * double(_tileWidth) + gx;
            const Tile& tile = cell(c, r);
            double x, y;
            switch (tile.type) {
                case TileType::Solid: return true;
                case TileType::AboveSlope:
                    x = tile.slope > 0 ? ox + ow : ox;
                    y = oy;
                    break;
                case TileType::BelowSlope:
                    x = tile.slope < 0 ? ox + ow : ox;
                    y = oy + oh;
                    break;
                default: continue;
            }
            x = VNK::clamp(x, tx, tx + _tileWidth);
            y = VNK::clamp(y, ty, ty + _tileHeight);
            if (collidePointInSlope(tx, ty, x, y, tile)) return true;
        }
    }
    return false;
}

bool SlopedGrid::collideMask(Mask& other) {
    const Entity& e = other.parentOrEmpty();
    return collideBox(e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height, worldX(), worldY());
}

bool SlopedGrid::collideHitbox(Hitbox& other) {
    return collideBox(other.worldX(), other.worldY(), other.get_width(), other.get_height(), worldX(), worldY());
}

// ---------------------------------------------------------------- drawing

void SlopedGrid::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    const platform::Point& cam = debugCamera();
    const int tw = _tileWidth, th = _tileHeight;
    const double cw = tw * scaleX, ch = th * scaleY;
    const double ox = worldX() - cam.x, oy = worldY() - cam.y;

    const auto [c0, r0, c1, r1] = detail::cellsOnScreen(ox, oy, tw, th, columns, rows);

    auto line = [&](double x0, double y0, double x1, double y1) {
        graphics.moveTo(x0, y0);
        graphics.lineTo(x1, y1);
    };
    auto blueLine = [&](double x0, double y0, double x1, double y1) {
        graphics.lineStyle(1, 0x0000FF);
        line(x0, y0, x1, y1);
    };
    for (int r = r0; r < r1; ++r) {
        const double top = (r * th + oy) * scaleY;
        for (int c = c0; c < c1; ++c) {
            const Tile& tile = cell(c, r);
            const double left = (c * tw + ox) * scaleX;
            if (tile.type == TileType::Solid) {
                graphics.lineStyle(1, 0xFFFFFF, 0.3);
                graphics.drawRect(left, top, cw, ch);
                if (c < columns - 1 && cell(c + 1, r).type == TileType::Empty)
                    blueLine(left + cw, top, left + cw, top + ch);
                if (c > 0 && cell(c - 1, r).type == TileType::Empty) blueLine(left, top, left, top + ch);
                if (r < rows - 1 && cell(c, r + 1).type == TileType::Empty)
                    blueLine(left, top + ch, left + cw, top + ch);
                if (r > 0 && cell(c, r - 1).type == TileType::Empty) blueLine(left, top, left + cw, top);
                continue;
            }
            if (tile.type != TileType::AboveSlope && tile.type != TileType::BelowSlope) continue;

            // The slope line clipped to the cell, in screen pixels; where the
            // solid part meets a solid neighbour or the border, the cell's side too.
            const bool topClosed = r == 0 || cell(c, r - 1).type == TileType::Solid;
            const bool bottomClosed = r == rows - 1 || cell(c, r + 1).type == TileType::Solid;
            const double yo = tile.yOffset * scaleY, s = tile.slope;
            double sx = left, sy = top + yo, n = cw;
            if (s == 0) {
                if (yo < 0 || yo > ch) continue;  // a flat line outside the cell
            } else if (yo < 0) {
                const double t = -yo / s;
                sx = left + t;
                sy = top;
                n = cw - t;
                if (topClosed) line(left, top, left + t, top);
            } else if (yo > ch) {
                const double t = (ch - yo) / s;
                sx = left + t;
                sy = top + ch;
                n = cw - t;
                if (bottomClosed) line(left, top + ch, left + t, top + ch);
            } else {
                const double e = yo + s * cw;
                if (e < 0) {
                    n = -yo / s;
                    if (topClosed) line(left + n, top, left + cw, top);
                } else if (e > ch) {
                    n = (ch - yo) / s;
                    if (bottomClosed) line(left + n, top + ch, left + cw, top + ch);
                }
            }
            blueLine(sx, sy, sx + n, sy + s * n);
        }
    }
}

// ---------------------------------------------------------------- by name

const MemberTable& SlopedGrid::members() const {
    using M = Members<SlopedGrid>;
    static const MemberTable table(Hitbox::members(), {
        M::field("usePositions", &SlopedGrid::usePositions),
        M::constant("columns", &SlopedGrid::columns),
        M::constant("rows", &SlopedGrid::rows),
        M::property("tileWidth", &SlopedGrid::get_tileWidth),
        M::property("tileHeight", &SlopedGrid::get_tileHeight),
        M::object("data", &SlopedGrid::_tiles),
        M::listingOnly("_tile"),
        M::listingOnly("_rect"),
        M::listingOnly("_point"),
        M::listingOnly("_point2"),
    });
    return table;
}

}  // namespace vornik::masks
