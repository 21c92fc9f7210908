/*
 * Implements a tile grid mask whose cells are empty, solid or cut by a straight slope line. Cells
 * sit row by row in _tiles, and setTile and setRect write them through store, which turns the
 * corner shorthands into sloped records. Other masks and hit boxes are reduced to a world box.
 * collideBox then tests one point of that box in each sloped cell under it with
 * collidePointInSlope, and collidePoint tests a single point the same way.
 */
#include "vornik/masks/SlopedGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"

namespace vornik::masks {

// A default Tile is Empty; every lookup outside the grid returns this one by reference.
const SlopedGrid::Tile SlopedGrid::_emptyTile{};

SlopedGrid::SlopedGrid(int width, int height, int tileWidth, int tileHeight, int x, int y)
    : CellGrid(width, height, tileWidth, tileHeight, x, y), _tiles(cellCount()) {
    setKind(CLASS_ID);
}

const CollisionTable& SlopedGrid::checks() const {
    // Built once on first use, it adds entries routing the MASK and HITBOX kinds to collideMask
    // and collideHitbox on top of the Hitbox table.
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&SlopedGrid::collideMask>(maskclass::MASK),
        CollisionTable::entry<&SlopedGrid::collideHitbox>(maskclass::HITBOX),
    });
    return table;
}

// ---------------------------------------------------------------- cells

void SlopedGrid::setTile(int column, int row, TileType type, double slope, double yOffset) {
    // The range test runs on the column and row as toCells leaves them.
    toCells(column, row);
    if (checkTile(column, row)) store(column, row, type, slope, yOffset);
}

void SlopedGrid::store(int column, int row, TileType type, double slope, double yOffset) {
    const double th = _tileHeight;
    Tile tile;
    // The corner kinds store offsets already in pixels, while the others take yOffset in tile
    // heights (0.5 of a 32-pixel tile becomes 16). Slopes of 1 and -1 cross the cell corner to
    // corner only when it is square; TopRight, for instance, is a line falling from the top-left
    // corner with the part above it solid.
    switch (type) {
        case TileType::TopLeft: tile = {TileType::AboveSlope, -1, th}; break;
        case TileType::TopRight: tile = {TileType::AboveSlope, 1, 0}; break;
        case TileType::BottomLeft: tile = {TileType::BelowSlope, 1, 0}; break;
        case TileType::BottomRight: tile = {TileType::BelowSlope, -1, th}; break;
        default: tile = {type, slope, yOffset * th}; break;
    }
    _tiles[indexOf(column, row)] = tile;
}

const SlopedGrid::Tile& SlopedGrid::getTile(int column, int row) const {
    toCells(column, row);
    return checkTile(column, row) ? cell(column, row) : _emptyTile;
}

void SlopedGrid::setRect(int column, int row, int width, int height, TileType type, double slope, double yOffset) {
    const CellSpan cells = cellsIn(column, row, width, height);
    for (int r = cells.r0; r < cells.r1; ++r)
        for (int c = cells.c0; c < cells.c1; ++c) store(c, r, type, slope, yOffset);
}

// ---------------------------------------------------------------- tests

bool SlopedGrid::collidePointInSlope(double x1, double y1, double px, double py, const Tile& tile) const {
    y1 += tile.yOffset;
    // A flat line runs the width of the cell without rising.
    const double rise = tile.slope * _tileWidth;
    // For a non-zero slope this gives run back as tileWidth; the guard stops a flat line from
    // computing 0 / 0, which would make below false for every point.
    const double run = tile.slope == 0 ? double(_tileWidth) : rise / tile.slope;
    // With run positive this is py - y1 > slope * (px - x1), the point lying strictly lower on
    // screen than the line. Example: tileWidth 32, slope 0.5, yOffset 8, cell at (0, 0): at px 16
    // the line is at y 16, and py 20 gives 32 * 12 = 384 > 16 * 16 = 256, so below.
    const bool below = run * (py - y1) > rise * (px - x1);
    // A point exactly on the line is solid for AboveSlope but not for BelowSlope.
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
    const CellSpan cells = cellsUnder(ox - gx, oy - gy, ow, oh);
    for (int r = cells.r0; r < cells.r1; ++r) {
        const double ty = r * double(_tileHeight) + gy;
        for (int c = cells.c0; c < cells.c1; ++c) {
            const double tx = c * double(_tileWidth) + gx;
            const Tile& tile = cell(c, r);
            double x, y;
            switch (tile.type) {
                case TileType::Solid: return true;
                case TileType::AboveSlope:
                    // Because the line is straight, one point of the box decides each cell: the
                    // one deepest in the solid part. Above a line falling to the right (slope > 0)
                    // that is the top-right corner, otherwise the top-left.
                    x = tile.slope > 0 ? ox + ow : ox;
                    y = oy;
                    break;
                case TileType::BelowSlope:
                    // Below a line rising to the right (slope < 0) the bottom-right corner lies
                    // deepest, otherwise the bottom-left.
                    x = tile.slope < 0 ? ox + ow : ox;
                    y = oy + oh;
                    break;
                default: continue;
            }
            // Clamping moves the corner to the nearest point inside this cell. Example: 32-pixel
            // TopRight cell at (0, 0), box (20, 5, 30, 10): the corner (50, 5) becomes (32, 5),
            // where the line is at y 32, so the box hits.
            x = VNK::clamp(x, tx, tx + _tileWidth);
            y = VNK::clamp(y, ty, ty + _tileHeight);
            if (collidePointInSlope(tx, ty, x, y, tile)) return true;
        }
    }
    return false;
}

bool SlopedGrid::collideMask(Mask& other) {
    // The other mask is taken as its entity's box: the position less the origin, with the entity's
    // width and height.
    const Entity& e = other.parentOrEmpty();
    return collideBox(e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height, worldX(), worldY());
}

bool SlopedGrid::collideHitbox(Hitbox& other) {
    return collideBox(other.worldX(), other.worldY(), other.get_width(), other.get_height(), worldX(), worldY());
}

// ---------------------------------------------------------------- drawing

void SlopedGrid::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    forCellsOnScreen(scaleX, scaleY, [&](const ScreenCell& at) {
        const Tile& tile = cell(at.column, at.row);
        if (tile.type == TileType::Solid)
            drawSolidCell(graphics, at, [&](int c, int r) { return cell(c, r).type == TileType::Empty; });
        else if (tile.type == TileType::AboveSlope || tile.type == TileType::BelowSlope)
            drawSlope(graphics, at, tile, scaleY);
    });
}

void SlopedGrid::drawSlope(platform::Graphics& graphics, const ScreenCell& at, const Tile& tile, double scaleY) const {
    auto line = [&](double x0, double y0, double x1, double y1) {
        graphics.moveTo(x0, y0);
        graphics.lineTo(x1, y1);
    };
    // The slope line clipped to the cell, in screen pixels; where the solid
    // part meets a solid neighbour or the border, the cell's side too.
    const int c = at.column, r = at.row;
    const double left = at.left, top = at.top, cw = at.width, ch = at.height;
    // A side counts as closed only at the grid's edge or against a Solid neighbour.
    const bool topClosed = r == 0 || cell(c, r - 1).type == TileType::Solid;
    const bool bottomClosed = r == rows - 1 || cell(c, r + 1).type == TileType::Solid;
    const double yo = tile.yOffset * scaleY, s = tile.slope;
    double sx = left, sy = top + yo, n = cw;
    if (s == 0) {
        if (yo < 0 || yo > ch) return;  // a flat line outside the cell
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
        // e is the line's height at the right edge; if the line leaves through the top or bottom,
        // n stops at the crossing and the rest of that side is drawn when closed.
        const double e = yo + s * cw;
        if (e < 0) {
            n = -yo / s;
            if (topClosed) line(left + n, top, left + cw, top);
        } else if (e > ch) {
            n = (ch - yo) / s;
            if (bottomClosed) line(left + n, top + ch, left + cw, top + ch);
        }
    }
    graphics.lineStyle(1, 0x0000FF);
    line(sx, sy, sx + n, sy + s * n);
}

// ---------------------------------------------------------------- by name

const MemberTable& SlopedGrid::members() const {
    using M = Members<SlopedGrid>;
    // Extends the Hitbox names; data exposes _tiles, and the four listingOnly names are registered
    // with no accessor.
    static const MemberTable table = Hitbox::members().with({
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
