/*
 * Tests a circle against entity boxes, hit boxes, other circles, tile grids and sloped grids,
 * taking worldX and worldY as its centre. _x and _y hold the centre's offset in the entity, so the
 * constructor adds the radius and the header's getters subtract it. Box tests share touchesRect.
 * Both grid tests first narrow the search to the cells under the circle's bounding box, and sloped
 * cells are cut down to their solid polygon before a distance test. checks registers each collide
 * method under its mask class id.
 */
#include "vornik/masks/Circle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Graphics.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/SlopedGrid.h"

namespace vornik::masks {

Circle::Circle(int radius, int x, int y) {
    setKind(CLASS_ID);
    set_radius(radius);
    // Turns the given corner into the centre's offset: radius 5 at (0, 0) stores _x = 5, and get_x
    // gives 0 back.
    _x = x + radius;
    _y = y + radius;
}

const CollisionTable& Circle::checks() const {
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&Circle::collideMask>(maskclass::MASK),
        CollisionTable::entry<&Circle::collideCircle>(maskclass::CIRCLE),
        CollisionTable::entry<&Circle::collideHitbox>(maskclass::HITBOX),
        CollisionTable::entry<&Circle::collideGrid>(maskclass::GRID),
        CollisionTable::entry<&Circle::collideSlopedGrid>(maskclass::SLOPED_GRID),
    });
    return table;
}

int Circle::set_radius(int value) {
    // An unchanged radius returns early, skipping the size update and geometryChanged.
    if (value == _radius) return value;
    _radius = value;
    // Cached so that the corner and segment tests compare squared distances without a square root.
    _squaredRadius = double(value) * value;
    set_width(toInt(2.0 * value));
    set_height(toInt(2.0 * value));
    geometryChanged();
    return _radius;
}

void Circle::update() {
    if (!get_parent()) return;
    // With _x = 5 and radius 5, originX is 0, so the parent's hit box matches the circle's
    // bounding box.
    _parent->originX = _radius - _x;
    _parent->originY = _radius - _y;
    _parent->width = _parent->height = toInt(2.0 * _radius);
    if (list) list->update();
}

void Circle::project(const platform::Point& axis, math::Projection& projection) {
    (void)axis;
    // The axis is ignored because a circle reaches the same distance from its centre along every
    // direction.
    projection.min = -_radius;
    projection.max = _radius;
}

// ---------------------------------------------------------------- tests

bool Circle::touchesRect(double mx, double my, double hw, double hh, double cx, double cy) const {
    // Absolute offsets fold the test into one quadrant of the rectangle.
    const double dx = std::abs(cx - mx), dy = std::abs(cy - my);
    if (dx > hw + _radius || dy > hh + _radius) return false;
    // When one offset is within the half size, the previous test already bounds the other, so the
    // circle reaches a side.
    if (dx <= hw || dy <= hh) return true;
    const double ex = dx - hw, ey = dy - hh;
    // Otherwise the nearest point is a corner: hw = hh = 5, dx = 8, dy = 9 and radius 5 give 3*3 +
    // 4*4 = 25, which counts as touching.
    return ex * ex + ey * ey <= _squaredRadius;
}

bool Circle::collideGridTile(double tileCenterX, double tileCenterY, double halfTileWidth, double halfTileHeight,
                             double centerX, double centerY) const {
    return touchesRect(tileCenterX, tileCenterY, halfTileWidth, halfTileHeight, centerX, centerY);
}

bool Circle::collideMask(Mask& other) {
    const Entity& e = other.parentOrEmpty();
    const double hw = e.width * 0.5, hh = e.height * 0.5;
    // The entity's box centre: its left is x - originX, plus half its width (likewise for y).
    return touchesRect(e.get_x() - e.originX + hw, e.get_y() - e.originY + hh, hw, hh, worldX(), worldY());
}

bool Circle::collideHitbox(Hitbox& other) {
    const double hw = other.get_width() * 0.5, hh = other.get_height() * 0.5;
    return touchesRect(other.worldX() + hw, other.worldY() + hh, hw, hh, worldX(), worldY());
}

bool Circle::collideCircle(Circle& other) {
    const double dx = worldX() - other.worldX(), dy = worldY() - other.worldY();
    const double reach = double(_radius) + other._radius;
    // Strict comparison: radii 3 and 4 with centres 7 apart give 49 > 49, which is false.
    return reach * reach > dx * dx + dy * dy;
}

namespace {

/// The cells a circle's bounding box reaches or touches, clipped to the grid; c1 and r1 are exclusive.
struct CellRange {
    int c0, r0, c1, r1;
};

CellRange cellsUnder(double relX, double relY, int radius, int tw, int th, int columns, int rows) {
    // ceil minus one and floor plus one take in cells that only touch the box's edge: relX 20,
    // radius 4 and tw 8 give columns 1 to 3, where columns 1 and 3 end or start exactly at 16 and
    // 24.
    return {std::max(0, toInt(std::ceil((relX - radius) / tw)) - 1),
            std::max(0, toInt(std::ceil((relY - radius) / th)) - 1),
            std::min(columns, toInt(std::floor((relX + radius) / tw)) + 1),
            std::min(rows, toInt(std::floor((relY + radius) / th)) + 1)};
}

double squaredDistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay;
    const double len2 = ex * ex + ey * ey;
    // A zero-length segment falls back to its endpoint a.
    double t = len2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / len2 : 0;
    // Clamping keeps the nearest point on the segment, not on the infinite line.
    t = std::clamp(t, 0.0, 1.0);
    const double dx = px - (ax + t * ex), dy = py - (ay + t * ey);
    return dx * dx + dy * dy;
}

}  // namespace

bool Circle::collideGrid(Grid& grid) {
    const double gx = grid.worldX(), gy = grid.worldY();
    const double cx = worldX(), cy = worldY();
    const int tw = grid.get_tileWidth(), th = grid.get_tileHeight();
    const CellRange range = cellsUnder(cx - gx, cy - gy, _radius, tw, th, grid.columns, grid.rows);
    for (int r = range.r0; r < range.r1; ++r)
        for (int c = range.c0; c < range.c1; ++c)
            if (grid.getTileXY(c, r) &&
                touchesRect(gx + c * tw + tw * 0.5, gy + r * th + th * 0.5, tw * 0.5, th * 0.5, cx, cy))
                return true;
    return false;
}

bool Circle::collideSlopedGrid(SlopedGrid& grid) {
    const double gx = grid.worldX(), gy = grid.worldY();
    const double cx = worldX(), cy = worldY();
    const int tw = grid.get_tileWidth(), th = grid.get_tileHeight();
    const CellRange range = cellsUnder(cx - gx, cy - gy, _radius, tw, th, grid.columns, grid.rows);
    for (int r = range.r0; r < range.r1; ++r) {
        for (int c = range.c0; c < range.c1; ++c) {
            const SlopedGrid::Tile& tile = grid.cell(c, r);
            const double x1 = gx + c * tw, y1 = gy + r * th;
            if (tile.type == TileType::Solid) {
                if (touchesRect(x1 + tw * 0.5, y1 + th * 0.5, tw * 0.5, th * 0.5, cx, cy)) return true;
                continue;
            }
            // Cells of any other type are skipped as holding nothing solid.
            if (tile.type != TileType::AboveSlope && tile.type != TileType::BelowSlope) continue;
            // A circle that does not touch the whole cell cannot touch any part of it.
            if (!touchesRect(x1 + tw * 0.5, y1 + th * 0.5, tw * 0.5, th * 0.5, cx, cy)) continue;

            // The solid part of the cell: the cell cut along its slope line, a convex polygon.
            auto solid = [&](double px, double py) { return grid.collidePointInSlope(x1, y1, px, py, tile); };
            // Signed vertical distance from the slope line y = y1 + yOffset + slope * (px - x1);
            // zero on the line.
            auto side = [&](double px, double py) { return py - (y1 + tile.yOffset) - tile.slope * (px - x1); };
            const std::array<std::array<double, 2>, 4> corners{
                {{x1, y1}, {x1 + tw, y1}, {x1 + tw, y1 + th}, {x1, y1 + th}}};
            std::array<std::array<double, 2>, 6> part;
            int n = 0;
            // Walks the cell's edges, keeping solid corners and adding the crossing point on each
            // edge whose ends differ; part has room for the four corners and two crossings.
            for (int i = 0; i < 4; ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % 4];
                const bool inA = solid(a[0], a[1]);
                if (inA) part[n++] = a;
                if (inA != solid(b[0], b[1])) {
                    const double fa = side(a[0], a[1]), fb = side(b[0], b[1]);
                    const double t = fa / (fa - fb);
                    // When fa equals fb the division is not finite, and no crossing is added.
                    if (std::isfinite(t)) {
                        const double u = std::clamp(t, 0.0, 1.0);
                        part[n++] = {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])};
                    }
                }
            }
            // No solid corner and no crossing leave nothing solid to test.
            if (n == 0) continue;
            const bool centreInCell = cx >= x1 && cx <= x1 + tw && cy >= y1 && cy <= y1 + th;
            // A centre inside the solid part is a hit even when every edge of the part lies
            // farther away than the radius.
            if (centreInCell && solid(cx, cy)) return true;
            for (int i = 0; i < n; ++i) {
                const auto& a = part[i];
                const auto& b = part[(i + 1) % n];
                // Otherwise any edge of the part within the radius is a hit; with one point, the
                // edge has zero length and measures the distance to that point.
                if (squaredDistanceToSegment(cx, cy, a[0], a[1], b[0], b[1]) <= _squaredRadius) return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- drawing and by name

void Circle::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    const platform::Point& cam = debugCamera();
    // The radius is scaled by scaleX only.
    graphics.drawCircle((worldX() - cam.x) * scaleX, (worldY() - cam.y) * scaleY, _radius * scaleX);
}

const MemberTable& Circle::members() const {
    using M = Members<Circle>;
    // radius goes through set_radius, so a change by name also resizes the box; the two stored
    // fields can only be read.
    static const MemberTable table = Hitbox::members().with({
        M::property("radius", &Circle::get_radius, &Circle::set_radius),
        M::constant("_radius", &Circle::_radius),
        M::constant("_squaredRadius", &Circle::_squaredRadius),
    });
    return table;
}

}  // namespace vornik::masks
