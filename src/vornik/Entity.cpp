/*
 * Implements the engine's game object: its camera-aware position, drawing its graphic, keeping the
 * owning scene's render, type and name lists in step with layer, type and name changes, and
 * collision, distance and movement queries. Collision queries first compare hit boxes and then run
 * the mask test, with a TestPosition guard moving the entity to the queried spot only for that
 * query. Movement accumulates sub-pixel remainders and, against solid types, steps one pixel at a
 * time, asking moveCollideX and moveCollideY whether a hit stops it. members() exposes fields and
 * properties by name on top of Tweener's table.
 */
#include "vornik/Entity.h"

#include <cmath>

#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Graphiclist.h"

namespace vornik {

namespace {

// currentCamera returns a reference, so the fallback must outlive every caller; a namespace-scope
// constant does.
const platform::Point kZero;

/// The camera in use, (0, 0) before any exists.
const platform::Point& currentCamera() { return VNK::camera ? *VNK::camera : kZero; }

}  // namespace

/// Places an entity at a test position and puts it back on every way out,
/// also when a mask test throws.
class Entity::TestPosition {
public:
    // _x and _y also receive the pre-test position and keep it after the test ends; the destructor
    // restores from the guard's own copies instead.
    TestPosition(Entity& e, double x, double y) : e_(e), savedX_(e.x), savedY_(e.y) {
        e._x = e.x;
        e._y = e.y;
        e.x = x;
        e.y = y;
    }
    ~TestPosition() {
        e_.x = savedX_;
        e_.y = savedY_;
    }
    // A copy would restore the position a second time from its own destructor.
    TestPosition(const TestPosition&) = delete;
    TestPosition& operator=(const TestPosition&) = delete;

private:
    // The guard holds a reference, so it must not outlive the entity it moved.
    Entity& e_;
    double savedX_;
    double savedY_;
};

Entity::Entity(double x_, double y_, GraphicPtr graphic, MaskPtr mask) : x(x_), y(y_) {
    // Every entity gets a HITBOX, so masksMeet and maskMeetsScratch can dereference it without a
    // check.
    HITBOX = std::make_unique<Mask>();
    set_layer(0);
    // The base setters run here: a derived class's overrides are not yet in place.
    if (graphic) Entity::set_graphic(std::move(graphic));
    // The base set_mask also makes this entity the passed mask's parent.
    if (mask) Entity::set_mask(std::move(mask));
    // HITBOX gets this entity as parent, so it stands for the entity in a mask test when _mask is
    // null.
    HITBOX->set_parent(this);
}

Entity::~Entity() {
    // A mask shared with someone else must not keep pointing here.
    if (_mask && _mask->get_parent() == this) _mask->set_parent(nullptr);
}

// Built on first call with the default arguments, so it sits at (0, 0) with zero width and height.
Entity& Entity::_EMPTY() {
    // Never destroyed: masks may still refer to it while statics are torn down.
    static Entity* empty = new Entity();
    return *empty;
}

// The first call fixes the result: classPath() is virtual, so a call after construction caches the
// most derived class's path.
const std::string& Entity::get_class() const {
    if (_class.empty()) _class = classPath();
    return _class;
}

// ---------------------------------------------------------------- position

double Entity::get_x() const { return followCamera ? x + currentCamera().x : x; }
// Stores value as given: with followCamera set, get_x() afterwards returns value plus the camera's
// x.
double Entity::set_x(double value) { return x = value; }
double Entity::get_y() const { return followCamera ? y + currentCamera().y : y; }
double Entity::set_y(double value) { return y = value; }

// ---------------------------------------------------------------- drawing

void Entity::render() {
    GraphicPtr g = _graphic;  // the graphic may be replaced while it draws
    if (!g || !g->get_visible()) return;
    // point and camera are shared VNK scratch points, overwritten on every render call and passed
    // to the graphic by reference.
    platform::Point& point = VNK::point;
    platform::Point& camera = VNK::point2;
    // A relative graphic draws at the entity's position, which includes the camera when
    // followCamera is set; any other graphic draws at (0, 0).
    if (g->relative) point.setTo(get_x(), get_y());
    else point.setTo(0, 0);
    // The scene's camera wins; without a scene the global camera is used, or (0, 0) when none
    // exists.
    const platform::Point& cam = _scene ? _scene->camera : currentCamera();
    camera.setTo(cam.x, cam.y);
    if (g->blit) {
        // renderTarget takes precedence over VNK's buffer; when both are null nothing is drawn.
        platform::BitmapData* target = renderTarget ? renderTarget.get() : VNK::buffer.get();
        if (target) g->render(*target, point, camera);
    } else {
        // The atlas path is told the render layer, not a bitmap.
        g->renderAtlas(_layer, point, camera);
    }
}

// ---------------------------------------------------------------- properties

bool Entity::get_onCamera() {
    if (!_scene) return false;
    // The screen-sized rectangle at the camera goes through collideRect, so edges are inclusive
    // and a mask, if present, must also meet it.
    return collideRect(get_x(), get_y(), _scene->camera.x, _scene->camera.y, VNK::width, VNK::height);
}

int Entity::set_layer(int value) {
    // Setting the same layer returns early, so the scene's lists are not touched.
    if (value == _layer) return _layer;
    if (_scene) {
        // The scene's render list is ordered by layer, so the entity is removed under the old
        // layer and re-added under the new one; self keeps a reference of its own across both
        // calls.
        EntityPtr self = shared_from_this();
        Scene* scene = _scene;
        scene->removeRender(self);
        _layer = value;
        scene->addRender(self);
    } else {
        _layer = value;
    }
    return _layer;
}

const std::string& Entity::set_type(const std::string& value) {
    if (value == _type) return _type;
    if (_scene) {
        EntityPtr self = shared_from_this();
        Scene* scene = _scene;
        // An empty type means no type-list entry: the old type is removed only if it was
        // non-empty, the new one added only if non-empty. For example, "" to "enemy" only calls
        // addType.
        if (!_type.empty()) scene->removeType(self);
        _type = value;
        if (!_type.empty()) scene->addType(self);
    } else {
        _type = value;
    }
    return _type;
}

const std::string& Entity::set_name(const std::string& value) {
    if (value == _name) return _name;
    if (_scene) {
        // The names map is keyed by name, so the old key is erased before _name changes and the
        // new key is written after.
        if (!_name.empty()) _scene->_entityNames.erase(_name);
        _name = value;
        if (!_name.empty()) _scene->_entityNames[_name] = shared_from_this();
    } else {
        _name = value;
    }
    return _name;
}

const MaskPtr& Entity::set_mask(MaskPtr value) {
    // Setting the same mask again changes nothing.
    if (value == _mask) return _mask;
    // The old mask stops pointing at this entity before it is dropped.
    if (_mask) _mask->set_parent(nullptr);
    _mask = std::move(value);
    if (_mask) _mask->set_parent(this);
    return _mask;
}

GraphicPtr Entity::set_graphic(GraphicPtr value) {
    // The graphic is simply stored; no parent or scene bookkeeping is done.
    if (value != _graphic) _graphic = value;
    return value;
}

GraphicPtr Entity::addGraphic(GraphicPtr graphic) {
    if (!_graphic) {
        set_graphic(graphic);
    } else if (auto list = std::dynamic_pointer_cast<graphics::Graphiclist>(_graphic)) {
        list->add(graphic);
    } else {
        // Otherwise the current graphic and the new one go into a fresh list, which replaces
        // _graphic; the added graphic, not the list, is returned.
        auto list2 = std::make_shared<graphics::Graphiclist>();
        list2->add(_graphic);
        list2->add(graphic);  // may refuse a graphic of the other drawing path; nothing changed then
        set_graphic(list2);
    }
    return graphic;
}

void Entity::setHitbox(int w, int h, int ox, int oy) {
    // Only the box fields change; a mask is left as it is.
    width = w;
    height = h;
    originX = ox;
    originY = oy;
}

void Entity::setHitboxTo(const Reflectable& o) {
    auto read = [&o](std::string_view name) {
        MemberValue v;
        // A member that is absent or cannot be read counts as 0.
        if (!o.getMember(name, v, true)) return 0;
        return toInt(memberNumber(v));
    };
    width = read("width");
    height = read("height");
    // Both origin members are needed; otherwise the origin is the negated x and y, so a rectangle
    // at (-8, -4) gives origin (8, 4) and the box starts 8 pixels left of the entity.
    if (o.hasMember("originX") && o.hasMember("originY")) {
        originX = read("originX");
        originY = read("originY");
    } else {
        originX = -read("x");
        originY = -read("y");
    }
}

void Entity::setOrigin(int ox, int oy) {
    originX = ox;
    originY = oy;
}

void Entity::centerOrigin() {
    // Width 16 and height 10 give origin (8, 5).
    originX = toInt(width * 0.5);
    originY = toInt(height * 0.5);
}

void Entity::centerGraphicInRect() {
    if (!_graphic) return;
    // The graphic's offset is set to half the box size; the origin is not taken into account.
    _graphic->set_x(width * 0.5);
    _graphic->set_y(height * 0.5);
}

// ---------------------------------------------------------------- collision

bool Entity::boxOverlaps(double px, double py, const Entity& e) const {
    // Comparisons are strict, so touching boxes do not overlap: this box at 0 with width 10 and
    // another starting at 10 gives 10 > 10, false. This entity uses px as given; the other uses
    // its camera-aware get_x().
    const double ex = e.get_x(), ey = e.get_y();
    return px - originX + width > ex - e.originX && py - originY + height > ey - e.originY &&
           px - originX < ex - e.originX + e.width && py - originY < ey - e.originY + e.height;
}

// Four cases: own mask against theirs or their HITBOX; no own mask against their mask using this
// HITBOX; neither has a mask, and the box overlap already decided, so true.
bool Entity::masksMeet(Entity& e) {
    if (MaskPtr mine = _mask) {
        MaskPtr theirs = e._mask;
        return mine->collide(theirs ? *theirs : *e.HITBOX);
    }
    MaskPtr theirs = e._mask;
    if (!theirs) return true;
    return theirs->collide(*HITBOX);
}

EntityPtr Entity::collide(const std::string& type, double px, double py) {
    if (!_scene) return nullptr;
    const EntityList* list = _scene->entitiesForType(type);
    // A non-collidable entity, a missing type list or no scene all give null.
    if (!list || !collidable) return nullptr;
    // The entity stands at (px, py) for the whole loop and is put back on every return, including
    // the early return of a hit.
    TestPosition at(*this, px, py);
    EntityList::Walk walk(*list);
    while (Entity* other = walk.next()) {
        // Boxes are compared first, so the mask test runs only for candidates that already
        // overlap.
        if (!other->collidable || other == this || !boxOverlaps(px, py, *other)) continue;
        EntityPtr e = other->_held;  // held while the masks meet
        if (masksMeet(*e)) return e;
    }
    return nullptr;
}

EntityPtr Entity::collideTypes(const SolidType& types, double px, double py) {
    if (!_scene || types.isNull()) return nullptr;
    const auto& t = types.get_type();
    // A single name is one query; a list is tried in order and the first hit wins, so an empty
    // list gives null.
    if (t.isLeft()) return collide(t.left(), px, py);
    for (const std::string& name : t.right()) {
        if (EntityPtr e = collide(name, px, py)) return e;
    }
    return nullptr;
}

EntityPtr Entity::collideWith(const EntityPtr& e, double px, double py) {
    // Unlike collide, no scene is needed and the other entity need not have a type.
    if (!e) return nullptr;
    TestPosition at(*this, px, py);
    if (collidable && e->collidable && boxOverlaps(px, py, *e) && masksMeet(*e)) return e;
    return nullptr;
}

bool Entity::maskMeetsScratch(double px, double py, double rx, double ry, int w, int h) {
    // The scratch entity is created once and shared, and its position and size are overwritten on
    // each call.
    if (!VNK::entity) VNK::entity = std::make_shared<Entity>();
    EntityPtr scratch = VNK::entity;
    MaskPtr mask = _mask;
    TestPosition at(*this, px, py);
    scratch->x = rx;
    scratch->y = ry;
    scratch->width = w;
    scratch->height = h;
    // Callers reach this only when _mask is non-null.
    return mask->collide(*scratch->HITBOX);
}

bool Entity::collideRect(double px, double py, double rX, double rY, double rWidth, double rHeight) {
    // Inclusive edges: a box spanning 0 to 10 meets a rectangle starting at 10.
    if (!(px - originX + width >= rX && py - originY + height >= rY && px - originX <= rX + rWidth &&
          py - originY <= rY + rHeight))
        return false;
    if (!_mask) return true;
    // The rectangle's size is converted to whole pixels for the scratch box.
    return maskMeetsScratch(px, py, rX, rY, toInt(rWidth), toInt(rHeight));
}

bool Entity::collidePoint(double px, double py, double pX, double pY) {
    // Half-open box: with the box at 0 and width 10, point 9.5 is inside and 10 is not.
    if (!(pX >= px - originX && pY >= py - originY && pX < px - originX + width && pY < py - originY + height))
        return false;
    if (!_mask) return true;
    // The point is tested as a 1×1 scratch box.
    return maskMeetsScratch(px, py, pX, pY, 1, 1);
}

void Entity::collideInto(const std::string& type, double px, double py, EntityArray& into) {
    if (!_scene) return;
    const EntityList* list = _scene->entitiesForType(type);
    // Like collide, but every hit is appended; into is never cleared.
    if (!list || !collidable) return;
    TestPosition at(*this, px, py);
    EntityList::Walk walk(*list);
    while (Entity* other = walk.next()) {
        if (!other->collidable || other == this || !boxOverlaps(px, py, *other)) continue;
        EntityPtr e = other->_held;  // held while the masks meet
        if (masksMeet(*e)) into.push_back(std::move(e));
    }
}

void Entity::collideTypesInto(const std::vector<std::string>& types, double px, double py, EntityArray& into) {
    if (!_scene) return;
    // Each name is queried separately, so a name that appears twice appends the same entities
    // twice.
    for (const std::string& name : types) collideInto(name, px, py, into);
}

// ---------------------------------------------------------------- distances

double Entity::distanceFrom(const Entity& e, bool useHitboxes) const {
    if (useHitboxes) {
        // With hitboxes, the rectangles are measured; otherwise the distance is between the raw
        // positions, not the box centres.
        return VNK::distanceRects(get_x() - originX, get_y() - originY, width, height, e.get_x() - e.originX,
                                  e.get_y() - e.originY, e.width, e.height);
    }
    const double dx = get_x() - e.get_x(), dy = get_y() - e.get_y();
    // Positions (0, 0) and (3, 4) give 5.
    return std::sqrt(dx * dx + dy * dy);
}

double Entity::distanceToPoint(double px, double py, bool useHitbox) const {
    if (useHitbox) return VNK::distanceRectPoint(px, py, get_x() - originX, get_y() - originY, width, height);
    const double dx = get_x() - px, dy = get_y() - py;
    return std::sqrt(dx * dx + dy * dy);
}

double Entity::distanceToRect(double rx, double ry, double rwidth, double rheight) const {
    return VNK::distanceRects(rx, ry, rwidth, rheight, get_x() - originX, get_y() - originY, width, height);
}

// ---------------------------------------------------------------- movement

void Entity::moveBy(double dx, double dy, const SolidType& solidType, bool sweep) {
    // A movement that is not a number, or infinite, has no pixel to walk to: it moves nothing.
    if (!std::isfinite(dx)) dx = 0;
    if (!std::isfinite(dy)) dy = 0;
    _moveX += dx;
    _moveY += dy;
    // Rounds half up and keeps the rest: a remainder of 1.7 moves 2 and keeps -0.3; a further 0.4
    // gives 0.1, which moves 0.
    double mx = std::floor(_moveX + 0.5);
    double my = std::floor(_moveY + 0.5);
    _moveX -= mx;
    _moveY -= my;
    // With no solid type the whole pixel step is applied at once, with no collision tests.
    if (solidType.isNull()) {
        x += mx;
        y += my;
        return;
    }
    if (mx != 0) {
        // Without sweep, a free destination is reached in one jump, skipping anything between; a
        // blocked destination, or sweep, walks pixel by pixel.
        if (collidable && (sweep || collideTypes(solidType, get_x() + mx, get_y()))) {
            const double sign = mx > 0 ? 1 : -1;
            while (mx != 0) {
                EntityPtr e = collideTypes(solidType, get_x() + sign, get_y());
                // A moveCollideX returning false lets the entity pass into that pixel; when the
                // loop stops, the pixels left over are dropped, not kept in _moveX.
                if (e && moveCollideX(*e)) break;
                x += sign;
                mx -= sign;
            }
        } else {
            x += mx;
        }
    }
    if (my != 0) {
        // The vertical pass runs after the horizontal one, from the x already reached.
        if (collidable && (sweep || collideTypes(solidType, get_x(), get_y() + my))) {
            const double sign = my > 0 ? 1 : -1;
            while (my != 0) {
                EntityPtr e = collideTypes(solidType, get_x(), get_y() + sign);
                if (e && moveCollideY(*e)) break;
                y += sign;
                my -= sign;
            }
        } else {
            y += my;
        }
    }
}

void Entity::moveTo(double tx, double ty, const SolidType& solidType, bool sweep) {
    // The offset is measured from get_x()/get_y(), which include the camera when followCamera is
    // set.
    moveBy(tx - get_x(), ty - get_y(), solidType, sweep);
}

void Entity::moveTowards(double tx, double ty, double amount, const SolidType& solidType, bool sweep) {
    platform::Point& p = VNK::point;
    p.setTo(tx - get_x(), ty - get_y());
    // The step is shortened to amount only when farther: a target (30, 40) away with amount 10
    // gives (6, 8); a nearer target is reached in full.
    if (p.x * p.x + p.y * p.y > amount * amount) p.normalize(amount);
    // The values are copied out of the shared VNK::point before moveBy runs.
    const double dx = p.x, dy = p.y;
    moveBy(dx, dy, solidType, sweep);
}

void Entity::moveAtAngle(double angle, double amount, const SolidType& solidType, bool sweep) {
    // The negative factor turns screen y upward: 90 gives r = -π/2, so dx is 0 and dy is -amount.
    const double r = angle * (M_PI / -180);
    moveBy(std::cos(r) * amount, std::sin(r) * amount, solidType, sweep);
}

void Entity::clampHorizontal(double left, double right, double padding) {
    // The left edge is checked first and the right edge second, so a box wider than the range ends
    // flush with the right. With range 0 to 100, width 20, origin 0 and x = 90, the right edge is
    // 110, so x becomes 80.
    if (get_x() - originX < left + padding) x = left + padding + originX;
    if (get_x() - originX + width > right - padding) x = right - padding - width + originX;
}

void Entity::clampVertical(double top, double bottom, double padding) {
    if (get_y() - originY < top + padding) y = top + padding + originY;
    if (get_y() - originY + height > bottom - padding) y = bottom - padding - height + originY;
}

// ---------------------------------------------------------------- by name

const MemberTable& Entity::members() const {
    using M = Members<Entity>;
    // Built once and shared by every entity; it extends Tweener's table.
    static const MemberTable table = Tweener::members().with({
        M::field("visible", &Entity::visible),
        M::field("collidable", &Entity::collidable),
        M::property("x", &Entity::get_x, &Entity::set_x, &Entity::x),
        M::property("y", &Entity::get_y, &Entity::set_y, &Entity::y),
        M::field("followCamera", &Entity::followCamera),
        M::field("width", &Entity::width),
        M::field("height", &Entity::height),
        M::field("originX", &Entity::originX),
        M::field("originY", &Entity::originY),
        M::field("renderTarget", &Entity::renderTarget),
        M::custom(
            "onCamera",
            [](const Entity& e, bool) -> MemberValue { return e._scene && const_cast<Entity&>(e).get_onCamera(); }),
        M::property("world", &Entity::get_world),
        M::property("scene", &Entity::get_scene),
        M::property("halfWidth", &Entity::get_halfWidth),
        M::property("halfHeight", &Entity::get_halfHeight),
        M::property("centerX", &Entity::get_centerX),
        M::property("centerY", &Entity::get_centerY),
        M::property("left", &Entity::get_left),
        M::property("right", &Entity::get_right),
        M::property("top", &Entity::get_top),
        M::property("bottom", &Entity::get_bottom),
        M::property("layer", &Entity::get_layer, &Entity::set_layer),
        M::property("type", &Entity::get_type, &Entity::set_type),
        M::property("mask", &Entity::get_mask, &Entity::set_mask),
        M::property("graphic", &Entity::get_graphic, &Entity::set_graphic),
        M::property("_class", &Entity::get_class),
        M::constant("_scene", &Entity::_scene),
        // Written by name through the setters, which keep the scene's lists right.
        M::property("_type", &Entity::_type, &Entity::set_type),
        M::property("_layer", &Entity::_layer, &Entity::set_layer),
        M::property("_name", &Entity::_name, &Entity::set_name),
        M::constant("_recycleNext", &Entity::_recycleNext),
        M::constant("HITBOX", &Entity::HITBOX),
        M::property("_mask", &Entity::_mask, &Entity::set_mask),
        M::field("_x", &Entity::_x),
        M::field("_y", &Entity::_y),
        M::field("_moveX", &Entity::_moveX),
        M::field("_moveY", &Entity::_moveY),
        M::property("_graphic", &Entity::_graphic, &Entity::set_graphic),
        M::listingOnly("_point"),
        M::listingOnly("_camera"),
        M::unlisted(M::property("name", &Entity::get_name, &Entity::set_name)),
    });
    return table;
}

}  // namespace vornik
