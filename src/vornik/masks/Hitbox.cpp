/*
 * Implements the box mask: an integer size and an offset from the parent entity, so the world
 * corner is the parent's position plus the offset. Setters act only on a real change, then go
 * through geometryChanged. That sends the new geometry to the holding list, which recomputes its
 * bounds, or else writes it straight into the parent's origin and size through update. Box-to-box
 * and box-to-entity tests use one strict overlap, so boxes that only share an edge do not collide.
 */
#include "vornik/masks/Hitbox.h"

#include <limits>

#include "platform/Graphics.h"
#include "vornik/Entity.h"
#include "vornik/masks/Masklist.h"

namespace vornik::masks {

Hitbox::Hitbox(int width, int height, int x, int y) : _width(width), _height(height), _x(x), _y(y) {
    setKind(CLASS_ID);
}

const CollisionTable& Hitbox::checks() const {
    // Built once: Mask's entries plus the box-against-box handler.
    static const CollisionTable table =
        Mask::checks().with({CollisionTable::entry<&Hitbox::collideHitbox>(maskclass::HITBOX)});
    return table;
}

double Hitbox::worldX() const { return parentOrEmpty().get_x() + _x; }
double Hitbox::worldY() const { return parentOrEmpty().get_y() + _y; }

namespace {

bool strictOverlap(double aLeft, double aTop, double aWidth, double aHeight, double bLeft, double bTop, double bWidth,
                   double bHeight) {
    // Strict on every side: a box at x 0 with width 10 and one at x 10 give 10 > 10, which is
    // false, so they do not collide.
    return aLeft + aWidth > bLeft && aTop + aHeight > bTop && bLeft + bWidth > aLeft && bTop + bHeight > aTop;
}

}  // namespace

bool Hitbox::collideHitbox(Hitbox& other) {
    return strictOverlap(worldX(), worldY(), _width, _height, other.worldX(), other.worldY(), other._width,
                         other._height);
}

bool Hitbox::collideMask(Mask& other) {
    const Entity& e = other.parentOrEmpty();
    // The other mask's entity hit box starts at its position minus its origin.
    return strictOverlap(worldX(), worldY(), _width, _height, e.get_x() - e.originX, e.get_y() - e.originY, e.width,
                         e.height);
}

void Hitbox::update() {
    if (!get_parent()) return;
    // The origin is the negated offset, so the entity's position minus its origin equals worldX
    // and worldY, and the entity's hit box matches this box.
    _parent->originX = -_x;
    _parent->originY = -_y;
    _parent->width = _width;
    _parent->height = _height;
    // A list holding this box is told after the parent is written, so that the list's bounds
    // follow this box.
    if (list) list->update();
}

void Hitbox::geometryChanged() {
    // In a list, only the list's update runs. That update writes the bounds of all members into
    // the parent, which this box's own update would replace with its own box alone.
    if (list) list->update();
    else if (get_parent()) update();
}

int Hitbox::set_x(int value) {
    // An unchanged value returns early, so no update runs; the other three setters do the same.
    if (value == _x) return value;
    _x = value;
    geometryChanged();
    return _x;
}

int Hitbox::set_y(int value) {
    if (value == _y) return value;
    _y = value;
    geometryChanged();
    return _y;
}

int Hitbox::set_width(int value) {
    if (value == _width) return value;
    _width = value;
    geometryChanged();
    return _width;
}

int Hitbox::set_height(int value) {
    if (value == _height) return value;
    _height = value;
    geometryChanged();
    return _height;
}

void Hitbox::project(const platform::Point& axis, math::Projection& projection) {
    // The far corners are computed in double, so offset plus size cannot overflow int.
    const double x0 = _x, y0 = _y, x1 = double(_x) + _width, y1 = double(_y) + _height;
    const double cx[4] = {x0, x1, x0, x1};
    const double cy[4] = {y0, y0, y1, y1};
    // The extremes start at the infinities so that the first corner sets both.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        const double d = axis.x * cx[i] + axis.y * cy[i];
        if (d < lo) lo = d;
        if (d > hi) hi = d;
    }
    projection.min = lo;
    projection.max = hi;
}

void Hitbox::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    // A box drawn on its own would only repeat the entity's hit box, so it is drawn only beside
    // other members of a list.
    if (!list || !get_parent() || list->get_count() <= 1) return;
    const platform::Point& cam = debugCamera();
    graphics.drawRect((_parent->get_x() - cam.x + _x) * scaleX, (_parent->get_y() - cam.y + _y) * scaleY,
                      _width * scaleX, _height * scaleY);
}

const MemberTable& Hitbox::members() const {
    using M = Members<Hitbox>;
    static const MemberTable table = Mask::members().with({
        M::property("x", &Hitbox::get_x, &Hitbox::set_x, &Hitbox::_x),
        M::property("y", &Hitbox::get_y, &Hitbox::set_y, &Hitbox::_y),
        M::property("width", &Hitbox::get_width, &Hitbox::set_width, &Hitbox::_width),
        M::property("height", &Hitbox::get_height, &Hitbox::set_height, &Hitbox::_height),
        M::field("_width", &Hitbox::_width),
        M::field("_height", &Hitbox::_height),
        M::field("_x", &Hitbox::_x),
        M::field("_y", &Hitbox::_y),
    });
    return table;
}

}  // namespace vornik::masks
