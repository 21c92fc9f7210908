#include "vornik/Mask.h"

#include <algorithm>
#include <limits>

#include "vornik/Entity.h"

namespace vornik {

Mask::Mask() {
    setCheck(Mask::CLASS_PATH, [this](Mask& other) { return collideMask(other); });
    setCheck("com.vornik.masks.Masklist", [this](Mask& other) { return collideMasklist(other); });
}

const std::string& Mask::get_class() const {
    if (_class.empty()) _class = classPath();
    return _class;
}

Entity& Mask::parentOrEmpty() const { return _parent ? *_parent : Entity::_EMPTY(); }

Entity* Mask::get_parent() const { return _parent == &Entity::_EMPTY() ? nullptr : _parent; }

Entity* Mask::set_parent(Entity* value) {
    _parent = value;
    if (value) update();
    return value;
}

bool Mask::collide(Mask& mask) {
    auto mine = _check.find(mask.get_class());
    if (mine != _check.end()) return mine->second && mine->second(mask);
    auto theirs = mask._check.find(get_class());
    if (theirs != mask._check.end()) return theirs->second && theirs->second(*this);
    return false;
}

bool Mask::collideMask(Mask& other) {
    const Entity& a = parentOrEmpty();
    const Entity& b = other.parentOrEmpty();
    const double aLeft = a.get_x() - a.originX, aTop = a.get_y() - a.originY;
    const double bLeft = b.get_x() - b.originX, bTop = b.get_y() - b.originY;
    return aLeft + a.width > bLeft && aTop + a.height > bTop && bLeft + b.width > aLeft &&
           bTop + b.height > aTop;
}

bool Mask::collideMasklist(Mask& other) { return other.collide(*this); }

void Mask::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    (void)graphics;
    (void)scaleX;
    (void)scaleY;
}

void Mask::project(const platform::Point& axis, math::Projection& projection) {
    const Entity& p = parentOrEmpty();
    const double cx[4] = {double(-p.originX), double(p.width - p.originX), double(-p.originX),
                          double(p.width - p.originX)};
    const double cy[4] = {double(-p.originY), double(-p.originY), double(p.height - p.originY),
                          double(p.height - p.originY)};
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        const double d = cx[i] * axis.x + cy[i] * axis.y;
        if (d < lo) lo = d;
        if (d > hi) hi = d;
    }
    projection.min = lo;
    projection.max = hi;
}

void Mask::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"parent", "list", "_class", "_check", "_parent"}) out.emplace_back(n);
}

bool Mask::getMember(std::string_view name, MemberValue& out, bool property) const {
    (void)property;
    if (name == "_class") {
        out = get_class();
        return true;
    }
    // Object-valued members have no plain value.
    if (name == "parent" || name == "_parent" || name == "list" || name == "_check") {
        out = std::monostate{};
        return true;
    }
    return false;
}

bool Mask::setMember(std::string_view name, const MemberValue& value, bool property) {
    (void)property;
    if ((name == "parent" || name == "_parent") && std::holds_alternative<std::monostate>(value)) {
        if (name == "parent") set_parent(nullptr);
        else _parent = nullptr;
        return true;
    }
    return false;
}

}  // namespace vornik
