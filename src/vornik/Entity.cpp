#include "vornik/Entity.h"

#include <cmath>

#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Graphiclist.h"

namespace vornik {

namespace {

const platform::Point kZero;

/// The camera in use, (0, 0) before any exists.
const platform::Point& currentCamera() { return VNK::camera ? *VNK::camera : kZero; }

/// Places an entity at a test position and puts it back on every way out,
/// also when a mask test throws.
class TestPosition {
public:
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
    TestPosition(const TestPosition&) = delete;
    TestPosition& operator=(const TestPosition&) = delete;

private:
    Entity& e_;
    double savedX_;
    double savedY_;
};

}  // namespace

Entity::Entity(double x_, double y_, GraphicPtr graphic, MaskPtr mask) : x(x_), y(y_) {
    HITBOX = std::make_unique<Mask>();
    set_layer(0);
    // The base setters run here: a derived class's overrides are not yet in place.
    if (graphic) Entity::set_graphic(std::move(graphic));
    if (mask) Entity::set_mask(std::move(mask));
    HITBOX->set_parent(this);
}

Entity::~Entity() {
    // A mask shared with someone else must not keep pointing here.
    if (_mask && _mask->get_parent() == this) _mask->set_parent(nullptr);
}

Entity& Entity::_EMPTY() {
    // Never destroyed: masks may still refer to it while statics are torn down.
    static Entity* empty = new Entity();
    return *empty;
}

const std::string& Entity::get_class() const {
    if (_class.empty()) _class = classPath();
    return _class;
}

// ---------------------------------------------------------------- position

double Entity::get_x() const { return followCamera ? x + currentCamera().x : x; }
double Entity::set_x(double value) { return x = value; }
double Entity::get_y() const { return followCamera ? y + currentCamera().y : y; }
double Entity::set_y(double value) { return y = value; }

// ---------------------------------------------------------------- drawing

void Entity::render() {
    GraphicPtr g = _graphic;  // the graphic may be replaced while it draws
    if (!g || !g->get_visible()) return;
    platform::Point& point = VNK::point;
    platform::Point& camera = VNK::point2;
    if (g->relative) point.setTo(get_x(), get_y());
    else point.setTo(0, 0);
    const platform::Point& cam = _scene ? _scene->camera : currentCamera();
    camera.setTo(cam.x, cam.y);
    if (g->blit) {
        platform::BitmapData* target = renderTarget ? renderTarget.get() : VNK::buffer.get();
        if (target) g->render(*target, point, camera);
    } else {
        g->renderAtlas(_layer, point, camera);
    }
}

// ---------------------------------------------------------------- properties

bool Entity::get_onCamera() {
    if (!_scene) return false;
    return collideRect(get_x(), get_y(), _scene->camera.x, _scene->camera.y, VNK::width, VNK::height);
}

int Entity::set_layer(int value) {
    if (value == _layer) return _layer;
    if (_scene) {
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
        if (!_name.empty()) _scene->_entityNames.erase(_name);
        _name = value;
        if (!_name.empty()) _scene->_entityNames[_name] = shared_from_this();
    } else {
        _name = value;
    }
    return _name;
}

const MaskPtr& Entity::set_mask(MaskPtr value) {
    if (value == _mask) return _mask;
    if (_mask) _mask->set_parent(nullptr);
    _mask = std::move(value);
    if (_mask) _mask->set_parent(this);
    return _mask;
}

GraphicPtr Entity::set_graphic(GraphicPtr value) {
    if (value != _graphic) _graphic = value;
    return value;
}

GraphicPtr Entity::addGraphic(GraphicPtr graphic) {
    if (!_graphic) {
        set_graphic(graphic);
    } else if (auto list = std::dynamic_pointer_cast<graphics::Graphiclist>(_graphic)) {
        list->add(graphic);
    } else {
        auto list2 = std::make_shared<graphics::Graphiclist>();
        list2->add(_graphic);
        list2->add(graphic);  // may refuse a graphic of the other drawing path; nothing changed then
        set_graphic(list2);
    }
    return graphic;
}

void Entity::setHitbox(int w, int h, int ox, int oy) {
    width = w;
    height = h;
    originX = ox;
    originY = oy;
}

void Entity::setHitboxTo(const Reflectable& o) {
    auto read = [&o](std::string_view name) {
        MemberValue v;
        if (!o.getMember(name, v, true)) return 0;
        return toInt(memberNumber(v));
    };
    width = read("width");
    height = read("height");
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
    originX = toInt(width * 0.5);
    originY = toInt(height * 0.5);
}

void Entity::centerGraphicInRect() {
    if (!_graphic) return;
    _graphic->set_x(width * 0.5);
    _graphic->set_y(height * 0.5);
}

// ---------------------------------------------------------------- collision

bool Entity::boxOverlaps(double px, double py, const Entity& e) const {
    const double ex = e.get_x(), ey = e.get_y();
    return px - originX + width > ex - e.originX && py - originY + height > ey - e.originY &&
           px - originX < ex - e.originX + e.width && py - originY < ey - e.originY + e.height;
}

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
    auto found = _scene->_types.find(type);
    if (found == _scene->_types.end() || !collidable) return nullptr;
    const EntityList& list = found->second;
    TestPosition at(*this, px, py);
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& other = *list[i];
        if (!other.collidable || &other == this || !boxOverlaps(px, py, other)) continue;
        EntityPtr e = list[i];  // held while the masks meet
        if (masksMeet(*e)) return e;
    }
    return nullptr;
}

EntityPtr Entity::collideTypes(const SolidType& types, double px, double py) {
    if (!_scene || types.isNull()) return nullptr;
    const auto& t = types.get_type();
    if (t.isLeft()) return collide(t.left(), px, py);
    for (const std::string& name : t.right()) {
        if (EntityPtr e = collide(name, px, py)) return e;
    }
    return nullptr;
}

EntityPtr Entity::collideWith(const EntityPtr& e, double px, double py) {
    if (!e) return nullptr;
    TestPosition at(*this, px, py);
    if (collidable && e->collidable && boxOverlaps(px, py, *e) && masksMeet(*e)) return e;
    return nullptr;
}

bool Entity::maskMeetsScratch(double px, double py, double rx, double ry, int w, int h) {
    if (!VNK::entity) VNK::entity = std::make_shared<Entity>();
    EntityPtr scratch = VNK::entity;
    MaskPtr mask = _mask;
    TestPosition at(*this, px, py);
    scratch->x = rx;
    scratch->y = ry;
    scratch->width = w;
    scratch->height = h;
    return mask->collide(*scratch->HITBOX);
}

bool Entity::collideRect(double px, double py, double rX, double rY, double rWidth, double rHeight) {
    if (!(px - originX + width >= rX && py - originY + height >= rY && px - originX <= rX + rWidth &&
          py - originY <= rY + rHeight))
        return false;
    if (!_mask) return true;
    return maskMeetsScratch(px, py, rX, rY, toInt(rWidth), toInt(rHeight));
}

bool Entity::collidePoint(double px, double py, double pX, double pY) {
    if (!(pX >= px - originX && pY >= py - originY && pX < px - originX + width && pY < py - originY + height))
        return false;
    if (!_mask) return true;
    return maskMeetsScratch(px, py, pX, pY, 1, 1);
}

void Entity::collideInto(const std::string& type, double px, double py, EntityArray& into) {
    if (!_scene) return;
    auto found = _scene->_types.find(type);
    if (found == _scene->_types.end() || !collidable) return;
    const EntityList& list = found->second;
    TestPosition at(*this, px, py);
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& other = *list[i];
        if (!other.collidable || &other == this || !boxOverlaps(px, py, other)) continue;
        EntityPtr e = list[i];  // held while the masks meet
        if (masksMeet(*e)) into.push_back(std::move(e));
    }
}

void Entity::collideTypesInto(const std::vector<std::string>& types, double px, double py, EntityArray& into) {
    if (!_scene) return;
    for (const std::string& name : types) collideInto(name, px, py, into);
}

// ---------------------------------------------------------------- distances

double Entity::distanceFrom(const Entity& e, bool useHitboxes) const {
    if (useHitboxes) {
        return VNK::distanceRects(get_x() - originX, get_y() - originY, width, height, e.get_x() - e.originX,
                                  e.get_y() - e.originY, e.width, e.height);
    }
    const double dx = get_x() - e.get_x(), dy = get_y() - e.get_y();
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
    double mx = std::floor(_moveX + 0.5);
    double my = std::floor(_moveY + 0.5);
    _moveX -= mx;
    _moveY -= my;
    if (solidType.isNull()) {
        x += mx;
        y += my;
        return;
    }
    if (mx != 0) {
        if (collidable && (sweep || collideTypes(solidType, get_x() + mx, get_y()))) {
            const double sign = mx > 0 ? 1 : -1;
            while (mx != 0) {
                EntityPtr e = collideTypes(solidType, get_x() + sign, get_y());
                if (e && moveCollideX(*e)) break;
                x += sign;
                mx -= sign;
            }
        } else {
            x += mx;
        }
    }
    if (my != 0) {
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
    moveBy(tx - get_x(), ty - get_y(), solidType, sweep);
}

void Entity::moveTowards(double tx, double ty, double amount, const SolidType& solidType, bool sweep) {
    platform::Point& p = VNK::point;
    p.setTo(tx - get_x(), ty - get_y());
    if (p.x * p.x + p.y * p.y > amount * amount) p.normalize(amount);
    const double dx = p.x, dy = p.y;
    moveBy(dx, dy, solidType, sweep);
}

void Entity::moveAtAngle(double angle, double amount, const SolidType& solidType, bool sweep) {
    const double r = angle * (M_PI / -180);
    moveBy(std::cos(r) * amount, std::sin(r) * amount, solidType, sweep);
}

void Entity::clampHorizontal(double left, double right, double padding) {
    if (get_x() - originX < left + padding) x = left + padding + originX;
    if (get_x() - originX + width > right - padding) x = right - padding - width + originX;
}

void Entity::clampVertical(double top, double bottom, double padding) {
    if (get_y() - originY < top + padding) y = top + padding + originY;
    if (get_y() - originY + height > bottom - padding) y = bottom - padding - height + originY;
}

// ---------------------------------------------------------------- by name

void Entity::memberNames(std::vector<std::string>& out) const {
    for (const char* n :
         {"visible", "collidable", "x", "y", "followCamera", "width", "height", "originX", "originY",
          "renderTarget", "onCamera", "world", "scene", "halfWidth", "halfHeight", "centerX", "centerY", "left",
          "right", "top", "bottom", "layer", "type", "mask", "graphic", "_class", "_scene", "_type", "_layer",
          "_name", "_recycleNext", "HITBOX", "_mask", "_x", "_y", "_moveX", "_moveY", "_graphic", "_point",
          "_camera"})
        out.emplace_back(n);
    Tweener::memberNames(out);
}

bool Entity::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "visible") out = visible;
    else if (name == "collidable") out = collidable;
    else if (name == "x") out = property ? get_x() : x;
    else if (name == "y") out = property ? get_y() : y;
    else if (name == "followCamera") out = followCamera;
    else if (name == "width") out = width;
    else if (name == "height") out = height;
    else if (name == "originX") out = originX;
    else if (name == "originY") out = originY;
    else if (name == "onCamera") out = _scene ? const_cast<Entity*>(this)->get_onCamera() : false;
    else if (name == "halfWidth") out = get_halfWidth();
    else if (name == "halfHeight") out = get_halfHeight();
    else if (name == "centerX") out = get_centerX();
    else if (name == "centerY") out = get_centerY();
    else if (name == "left") out = get_left();
    else if (name == "right") out = get_right();
    else if (name == "top") out = get_top();
    else if (name == "bottom") out = get_bottom();
    else if (name == "layer" || name == "_layer") out = _layer;
    else if (name == "type" || name == "_type") out = _type;
    else if (name == "name" || name == "_name") out = _name;
    else if (name == "_class") out = get_class();
    else if (name == "_x") out = _x;
    else if (name == "_y") out = _y;
    else if (name == "_moveX") out = _moveX;
    else if (name == "_moveY") out = _moveY;
    else if (name == "renderTarget" || name == "world" || name == "scene" || name == "_scene" || name == "mask" ||
             name == "_mask" || name == "graphic" || name == "_graphic" || name == "_recycleNext" ||
             name == "HITBOX" || name == "_point" || name == "_camera")
        out = std::monostate{};  // object members have no plain value
    else return Tweener::getMember(name, out, property);
    return true;
}

bool Entity::setMember(std::string_view name, const MemberValue& value, bool property) {
    const bool isNumber = std::holds_alternative<int>(value) || std::holds_alternative<double>(value);
    const bool isBool = std::holds_alternative<bool>(value);
    const std::string* text = std::get_if<std::string>(&value);
    const double n = memberNumber(value);
    if (isNumber) {
        if (name == "x") property ? set_x(n) : (x = n);
        else if (name == "y") property ? set_y(n) : (y = n);
        else if (name == "width") width = toInt(n);
        else if (name == "height") height = toInt(n);
        else if (name == "originX") originX = toInt(n);
        else if (name == "originY") originY = toInt(n);
        else if (name == "layer") set_layer(toInt(n));
        else if (name == "_layer") _layer = toInt(n);
        else if (name == "_x") _x = n;
        else if (name == "_y") _y = n;
        else if (name == "_moveX") _moveX = n;
        else if (name == "_moveY") _moveY = n;
        else return Tweener::setMember(name, value, property);
        return true;
    }
    if (isBool) {
        const bool b = std::get<bool>(value);
        if (name == "visible") visible = b;
        else if (name == "collidable") collidable = b;
        else if (name == "followCamera") followCamera = b;
        else return Tweener::setMember(name, value, property);
        return true;
    }
    if (text) {
        if (name == "type") set_type(*text);
        else if (name == "name") set_name(*text);
        else if (name == "_type") _type = *text;
        else if (name == "_name") _name = *text;
        else return Tweener::setMember(name, value, property);
        return true;
    }
    if (std::holds_alternative<std::monostate>(value)) {
        if (name == "mask") set_mask(nullptr);
        else if (name == "graphic") set_graphic(nullptr);
        else if (name == "_mask") _mask = nullptr;
        else if (name == "_graphic") _graphic = nullptr;
        else if (name == "renderTarget") renderTarget = nullptr;
        else return Tweener::setMember(name, value, property);
        return true;
    }
    return Tweener::setMember(name, value, property);
}

}  // namespace vornik
