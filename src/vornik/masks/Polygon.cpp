/*
 * Implements the polygon mask. Points sit in a local frame, and rotation turns them about origin;
 * each edge gives a unit normal axis, and an axis equal or opposite to an earlier one it is
 * compared with is dropped. update turns the points' horizontal and vertical extent into a rounded
 * box. It hands that box to the holding list, or writes it into the parent's origin and size.
 * Boxes, plain masks and other polygons are tested with separating axes, circles by inside-ness
 * and then edge distance, and grids one solid cell box at a time.
 */
#include "vornik/masks/Polygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/Graphics.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/math/Vector.h"

namespace vornik::masks {

namespace {

const platform::Point kVertical(0, 1);
const platform::Point kHorizontal(1, 0);

void requireSides(size_t n) {
    // Fewer than 3 points throws std::invalid_argument.
    if (n < 3) throw std::invalid_argument("The polygon needs at least 3 sides.");
}

/// Whether the polygon's interval on the axis, shifted by the offset (offX,
/// offY) of its frame from the other shape's, overlaps the other's interval.
template <class ProjectOther>
bool overlapOn(Polygon& polygon, const platform::Point& axis, double offX, double offY,
               const ProjectOther& projectOther) {
    math::Projection mine, theirs;
    polygon.project(axis, mine);
    projectOther(axis, theirs);
    // The dot product of the frame offset with the axis moves this polygon's interval into the
    // other shape's frame before comparing.
    const double shift = offX * axis.x + offY * axis.y;
    mine.min += shift;
    mine.max += shift;
    return mine.overlaps(theirs);
}

/// The separating-axis test on the vertical, the horizontal and the polygon's own axes.
template <class ProjectOther>
bool overlapOnBoxAxes(Polygon& polygon, double offX, double offY, const ProjectOther& projectOther) {
    // The first axis that separates the shapes ends the test.
    if (!overlapOn(polygon, kVertical, offX, offY, projectOther)) return false;
    if (!overlapOn(polygon, kHorizontal, offX, offY, projectOther)) return false;
    for (const platform::Point& axis : polygon.axes())
        if (!overlapOn(polygon, axis, offX, offY, projectOther)) return false;
    return true;
}

}  // namespace

Polygon::Polygon(std::vector<platform::Point> points, platform::Point origin_) : origin(origin_) {
    setKind(CLASS_ID);
    // Checked before the points are moved in, so a failed construction keeps nothing.
    requireSides(points.size());
    _points = std::move(points);
    updateAxes();
}

std::unique_ptr<Polygon> Polygon::createPolygon(int sides, double radius, double rotation) {
    // Clamping to 0 stops a negative count from wrapping to a huge size_t; fewer than 3 sides
    // throws before any division by sides.
    requireSides(size_t(std::max(sides, 0)));
    const double step = 2 * std::numbers::pi / sides;
    std::vector<platform::Point> points;
    points.reserve(size_t(sides));
    for (int i = 0; i < sides; ++i) {
        // Starting at pi puts the points on a circle centred at (radius, radius): 4 sides with
        // radius 10 give (0,10), (10,0), (20,10) and (10,20).
        const double a = i * step + std::numbers::pi;
        points.emplace_back(std::cos(a) * radius + radius, std::sin(a) * radius + radius);
    }
    auto polygon = std::make_unique<Polygon>(std::move(points));
    // The origin moves to the centre, so that rotation turns the shape in place.
    polygon->origin.setTo(radius, radius);
    polygon->set_angle(rotation);
    return polygon;
}

std::unique_ptr<Polygon> Polygon::createFromArray(const std::vector<double>& points) {
    std::vector<platform::Point> corners;
    for (size_t i = 0; i < points.size(); i += 2)
        corners.emplace_back(points[i], i + 1 < points.size() ? points[i + 1] : 0);
    return std::make_unique<Polygon>(std::move(corners));
}

const CollisionTable& Polygon::checks() const {
    // Built once from Hitbox's entries; boxes and plain masks share collideMask.
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&Polygon::collideMask>(maskclass::MASK),
        CollisionTable::entry<&Polygon::collideHitbox>(maskclass::HITBOX),
        CollisionTable::entry<&Polygon::collideGrid>(maskclass::GRID),
        CollisionTable::entry<&Polygon::collideCircle>(maskclass::CIRCLE),
        CollisionTable::entry<&Polygon::collidePolygon>(maskclass::POLYGON),
    });
    return table;
}

// ---------------------------------------------------------------- shape

double Polygon::set_angle(double value) {
    if (value == _angle) return value;
    // Rotates by the difference, so repeated sets do not add up. The bounds are recomputed only
    // when a list or a parent can see them.
    rotate(value - _angle);
    _angle = value;
    if (list || get_parent()) update();
    return value;
}

const std::vector<platform::Point>& Polygon::set_points(std::vector<platform::Point> value) {
    // The four-iterator std::equal is false for differing lengths. Equal points keep the current
    // axes and skip all the work.
    const bool same = std::equal(value.begin(), value.end(), _points.begin(), _points.end(),
                                 [](const platform::Point& a, const platform::Point& b) { return a.equals(b); });
    if (same) return _points;
    _points = std::move(value);
    // The axes are made at once, so the polygon is ready whenever it is attached.
    updateAxes();
    return _points;
}

void Polygon::rotate(double angle) {
    _angle += angle;
    // Degrees become radians with the sign flipped.
    const double r = angle * (std::numbers::pi / -180);
    for (platform::Point& p : _points)
        p = math::Vector::add(origin, math::Vector::rotate(math::Vector::sub(p, origin), r));
    // Axes are directions, so they turn without moving around origin.
    for (platform::Point& a : _axes) a = math::Vector::rotate(a, r);
}

void Polygon::generateAxes() {
    _axes.clear();
    const size_t n = _points.size();
    for (size_t i = 0; i < n; ++i) {
        // Point i minus the point before it, with point 0 taking the last one as its neighbour,
        // gives a closed ring of edges.
        const platform::Point e = math::Vector::sub(_points[i], _points[i == 0 ? n - 1 : i - 1]);
        // (e.y, -e.x) is perpendicular to the edge; it is then scaled to unit length.
        platform::Point axis(e.y, -e.x);
        math::Vector::normalize(axis);
        _axes.push_back(axis);
    }
}

void Polygon::removeDuplicateAxes() {
    // Walks pairs (i, j) with j below i and erases the later axis when the two match within
    // EPSILON. Opposite axes give mirrored intervals, so testing both would repeat the same test.
    long i = long(_axes.size()) - 1, j = i - 1;
    while (i > 0) {
        const platform::Point& a = _axes[size_t(i)];
        const platform::Point& b = _axes[size_t(j)];
        const bool sameAxis = std::abs(a.x - b.x) < EPSILON && std::abs(a.y - b.y) < EPSILON;
        const bool opposite = std::abs(a.x + b.x) < EPSILON && std::abs(a.y + b.y) < EPSILON;
        if (sameAxis || opposite) {
            _axes.erase(_axes.begin() + i);
            --i;
        }
        if (--j < 0) {
            --i;
            j = i - 1;
        }
    }
}

void Polygon::updateAxes() {
    // Order matters: the axes are built, then thinned, and update recomputes the bounds last.
    generateAxes();
    removeDuplicateAxes();
    update();
}

void Polygon::update() {
    math::Projection across, down;
    project(kHorizontal, across);
    // Points spanning x from -3.4 to 6.2 give width 10 and minX = _x - 3.
    _width = roundToInt(across.max - across.min);
    project(kVertical, down);
    _height = roundToInt(down.max - down.min);
    minX = _x + roundToInt(across.min);
    minY = _y + roundToInt(down.min);
    maxX = minX + _width;
    maxY = minY + _height;
    // A holding list reads minX to maxX to form its own box. A lone polygon sets the parent's
    // origin to -minX, so the entity's hit box starts at minX.
    if (list) {
        list->update();
    } else if (get_parent()) {
        _parent->originX = -minX;
        _parent->originY = -minY;
        _parent->width = _width;
        _parent->height = _height;
    }
}

void Polygon::project(const platform::Point& axis, math::Projection& projection) {
    if (_points.empty()) {
        // set_points does not check the count, so an empty polygon projects to the point 0.
        projection.min = projection.max = 0;
        return;
    }
    double lo = math::Vector::dot(_points[0], axis), hi = lo;
    for (size_t i = 1; i < _points.size(); ++i) {
        const double d = math::Vector::dot(_points[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    projection.min = lo;
    projection.max = hi;
}

// ---------------------------------------------------------------- tests

bool Polygon::collideMask(Mask& other) {
    if (_points.empty()) return false;
    const Entity& q = other.parentOrEmpty();
    // The other shape projects in its entity's frame (Hitbox::project includes its own offset), so
    // the shift is this polygon's world corner minus that entity's position.
    return overlapOnBoxAxes(*this, worldX() - q.get_x(), worldY() - q.get_y(),
                            [&](const platform::Point& axis, math::Projection& p) { other.project(axis, p); });
}

bool Polygon::collideHitbox(Hitbox& other) { return collideMask(other); }

bool Polygon::collideBox(double left, double top, double width, double height) {
    return overlapOnBoxAxes(*this, worldX() - left, worldY() - top,
                            [&](const platform::Point& axis, math::Projection& p) {
                                // A box's interval relative to its top-left corner: axis (0.6,
                                // 0.8) with a 10x5 box gives x 6 and y 4, so [0, 10].
                                const double x = width * axis.x, y = height * axis.y;
                                p.min = std::min(0.0, x) + std::min(0.0, y);
                                p.max = std::max(0.0, x) + std::max(0.0, y);
                            });
}

bool Polygon::collidePolygon(Polygon& other) {
    if (_points.empty() || other._points.empty()) return false;
    const double offX = worldX() - other.worldX(), offY = worldY() - other.worldY();
    auto projectOther = [&](const platform::Point& axis, math::Projection& p) { other.project(axis, p); };
    // Only the two polygons' edge normals are tried, which is the separating-axis test for convex
    // shapes.
    for (const platform::Point& axis : _axes)
        if (!overlapOn(*this, axis, offX, offY, projectOther)) return false;
    for (const platform::Point& axis : other._axes)
        if (!overlapOn(*this, axis, offX, offY, projectOther)) return false;
    return true;
}

bool Polygon::collideCircle(Circle& circle) {
    if (_points.empty()) return false;
    const double ox = worldX(), oy = worldY();
    const double cx = circle.worldX(), cy = circle.worldY();
    const double r = circle.get_radius();
    const size_t n = _points.size();

    // The centre inside the polygon: an odd number of edges cross the ray to its right.
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const platform::Point& p = _points[i];
        const platform::Point& q = _points[i == 0 ? n - 1 : i - 1];
        const double py = oy + p.y, qy = oy + q.y;
        // Only edges that cross the horizontal line through the centre count. The half-open
        // comparison counts a vertex lying on that line once.
        if ((py > cy) == (qy > cy)) continue;
        const double px = ox + p.x, qx = ox + q.x;
        // The edge crosses the line at this x; qy differs from py here, so the division is
        // defined.
        if (px + (cy - py) * (qx - px) / (qy - py) > cx) ++crossings;
    }
    // An odd count means the centre lies inside, which holds even for a circle too small to reach
    // any edge.
    if (crossings % 2 == 1) return true;

    // Otherwise an edge within the radius (a zero-length edge is its point).
    for (size_t i = 0; i < n; ++i) {
        const platform::Point& p = _points[i];
        const platform::Point& q = _points[i == 0 ? n - 1 : i - 1];
        const double px = ox + p.x, py = oy + p.y, ex = q.x - p.x, ey = q.y - p.y;
        const double len2 = ex * ex + ey * ey;
        double nx = px, ny = py;
        if (len2 > 0) {
            // t places the centre's projection along the edge from p to q; t below 0 keeps p, and
            // t above 1 moves to q.
            const double t = ((cx - px) * ex + (cy - py) * ey) / len2;
            if (t > 1) {
                nx += ex;
                ny += ey;
            } else if (t >= 0) {
                nx += t * ex;
                ny += t * ey;
            }
        }
        // Squared distances avoid a square root, and a circle that only touches an edge counts as
        // a hit.
        if ((cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) <= r * r) return true;
    }
    return false;
}

bool Polygon::collideGrid(Grid& grid) {
    if (_points.empty()) return false;
    const double gx = grid.worldX(), gy = grid.worldY();
    const int tw = grid.get_tileWidth(), th = grid.get_tileHeight();
    math::Projection across, down;
    project(kHorizontal, across);
    project(kVertical, down);
    // Only the cells the polygon's bounds reach or touch can meet it.
    const double left = worldX() + across.min - gx, right = worldX() + across.max - gx;
    const double top = worldY() + down.min - gy, bottom = worldY() + down.max - gy;
    // With tile width 16, left 20 gives ceil(1.25) - 1 = column 1, and left 32 also gives column
    // 1, whose edge only touches. Cells met only at an edge are included, and the range is clamped
    // to the grid.
    const int c0 = std::max(0, toInt(std::ceil(left / tw)) - 1),
              c1 = std::min(grid.columns - 1, toInt(std::floor(right / tw)));
    const int r0 = std::max(0, toInt(std::ceil(top / th)) - 1),
              r1 = std::min(grid.rows - 1, toInt(std::floor(bottom / th)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (grid.getTileXY(c, r) && collideBox(gx + c * tw, gy + r * th, tw, th)) return true;
    return false;
}

// ---------------------------------------------------------------- drawing and by name

void Polygon::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    const platform::Point& cam = debugCamera();
    const double fx = worldX() - cam.x, fy = worldY() - cam.y;
    graphics.beginFill(0xFF, 0.3);
    if (!_points.empty()) {
        // Starting at the last point and drawing a line to each point closes the outline.
        graphics.moveTo((_points.back().x + fx) * scaleX, (_points.back().y + fy) * scaleY);
        for (const platform::Point& p : _points) graphics.lineTo((p.x + fx) * scaleX, (p.y + fy) * scaleY);
    }
    graphics.endFill();
    // Marks the rotation origin.
    graphics.drawCircle((origin.x + fx) * scaleX, (origin.y + fy) * scaleY, 2);
}

const MemberTable& Polygon::members() const {
    using M = Members<Polygon>;
    // Built once: the bounds, origin, angle (through set_angle), points and axes can be reached by
    // name.
    static const MemberTable table = Hitbox::members().with({
        M::object("origin", &Polygon::origin),
        M::field("minX", &Polygon::minX),
        M::field("minY", &Polygon::minY),
        M::field("maxX", &Polygon::maxX),
        M::field("maxY", &Polygon::maxY),
        M::property("angle", &Polygon::get_angle, &Polygon::set_angle, &Polygon::_angle),
        M::object("points", &Polygon::get_points),
        M::object("_axes", &Polygon::_axes),
        M::listingOnly("_fakeEntity"),
        M::listingOnly("_fakeTileHitbox"),
    });
    return table;
}

}  // namespace vornik::masks
