/*
 * Implements the mask list: a vector of shared members, each pointing back to the list through its
 * list field. Adding or removing a member changes the member's list and parent and then recomputes
 * the list's box. That box is the union of the members' boxes, or of a polygon's minX to maxX
 * bounds. Hitbox::update then pushes the box into the entity and into an enclosing list. During
 * construction and set_parent, _deferUpdate holds back the updates the members ask for, and one
 * update runs at the end.
 */
#include "vornik/masks/Masklist.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "vornik/masks/Polygon.h"

namespace vornik::masks {

namespace {

/// A 64-bit result taken to 32 bits the way 32-bit arithmetic wraps.
int wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

Masklist::Masklist(std::vector<std::shared_ptr<Hitbox>> masks) {
    setKind(CLASS_ID);
    _masks.reserve(masks.size());
    // Each add would update; with the deferral on, those updates return at once until the single
    // update below.
    _deferUpdate = true;
    for (auto& m : masks) add(std::move(m));
    _deferUpdate = false;
    update();  // an empty list has empty bounds too
}

Masklist::~Masklist() {
    // A member that was since added to another list points there, so only back-pointers to this
    // list are cleared.
    for (const auto& m : _masks)
        if (m->list == this) m->list = nullptr;
}

bool Masklist::holds(const Mask& mask) const {
    for (const auto& m : _masks) {
        if (m.get() == &mask) return true;
        // Searches nested lists too, so that add can refuse a cycle at any depth.
        if (m->isA(CLASS_ID) && static_cast<const Masklist&>(*m).holds(mask)) return true;
    }
    return false;
}

std::shared_ptr<Hitbox> Masklist::add(std::shared_ptr<Hitbox> mask) {
    if (!mask) throw std::invalid_argument("Cannot add a null mask to a Masklist.");
    // A cycle would make holds and collide recurse without end.
    if (mask->isA(CLASS_ID) && (mask.get() == this || static_cast<const Masklist&>(*mask).holds(*this)))
        throw std::invalid_argument("Cannot add a Masklist to itself or to a list it holds.");
    _masks.push_back(mask);
    mask->list = this;
    // The member takes the list's parent at once, so its worldX and worldY use the same entity as
    // the list's.
    mask->set_parent(get_parent());
    update();
    return mask;
}

const std::shared_ptr<Hitbox>& Masklist::remove(const std::shared_ptr<Hitbox>& mask) {
    // std::remove moves every equal pointer to the tail. When none is found, the list and its box
    // are left as they were.
    auto removed = std::remove(_masks.begin(), _masks.end(), mask);
    if (removed == _masks.end()) return mask;
    _masks.erase(removed, _masks.end());
    release(*mask);
    update();
    return mask;
}

void Masklist::release(Hitbox& mask) {
    mask.list = nullptr;
    mask.set_parent(nullptr);
}

int Masklist::position(int index, int n) {
    // Checking n first avoids % by zero. C++'s % keeps the sign of index, so with 3 members, index
    // 5 gives 2, and index -1 gives -1, which means no member.
    if (n == 0) return -1;
    const int p = index % n;
    return p < 0 ? -1 : p;
}

void Masklist::removeAt(int index) {
    const int p = position(index, get_count());
    if (p < 0) return;
    // The member is held by a copy of its pointer, so it stays alive through release after the
    // erase.
    const std::shared_ptr<Hitbox> removed = _masks[p];
    _masks.erase(_masks.begin() + p);
    release(*removed);
    update();
}

void Masklist::removeAll() {
    std::vector<std::shared_ptr<Hitbox>> removed;
    // The vector is emptied before the members are released, so each member is let go from a list
    // that no longer holds it.
    removed.swap(_masks);
    for (const auto& m : removed) release(*m);
    update();
}

std::shared_ptr<Hitbox> Masklist::getMask(int index) const {
    const int p = position(index, get_count());
    return p < 0 ? nullptr : _masks[p];
}

Entity* Masklist::set_parent(Entity* value) {
    // With the deferral on, each member's parent change cannot run this list's update; the list's
    // own change comes last.
    _deferUpdate = true;
    for (const auto& m : _masks) m->set_parent(value);
    _deferUpdate = false;
    return Hitbox::set_parent(value);
}

bool Masklist::collide(Mask& other) {
    for (const auto& m : _masks)
        if (m->collide(other)) return true;
    return false;
}

bool Masklist::collideMasklist(Mask& other) {
    // A partner that is not a list goes to Hitbox's handling; two lists are tested member by
    // member.
    if (!other.isA(CLASS_ID)) return Hitbox::collideMasklist(other);
    for (const auto& m : _masks)
        for (const auto& o : static_cast<Masklist&>(other)._masks)
            if (m->collide(*o)) return true;
    return false;
}

void Masklist::update() {
    if (_deferUpdate) return;
    // 64-bit extremes and sums mean that x plus width cannot overflow while the bounds are
    // gathered.
    std::int64_t minX = std::numeric_limits<int>::max(), minY = minX;
    std::int64_t maxX = std::numeric_limits<int>::min(), maxY = maxX;
    for (const auto& m : _masks) {
        if (m->isA(Polygon::CLASS_ID)) {
            const auto& polygon = static_cast<const Polygon&>(*m);
            // A polygon's minX to maxX already include its offset and its rounded rotated extent,
            // as Polygon::update computes them.
            minX = std::min<std::int64_t>(minX, polygon.minX);
            minY = std::min<std::int64_t>(minY, polygon.minY);
            maxX = std::max<std::int64_t>(maxX, polygon.maxX);
            maxY = std::max<std::int64_t>(maxY, polygon.maxY);
            continue;
        }
        const std::int64_t x = m->get_x(), y = m->get_y();
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + m->get_width());
        maxY = std::max(maxY, y + m->get_height());
    }
    _x = int(minX);
    _y = int(minY);
    // The size is cut back to 32 bits the way int arithmetic would wrap.
    _width = wrap32(maxX - minX);
    _height = wrap32(maxY - minY);
    // Writes the box into the parent's origin and size, then tells an enclosing list, if any.
    Hitbox::update();
}

void Masklist::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    // Members decide for themselves: a box member draws only when its list has more than one
    // member.
    for (const auto& m : _masks) m->debugDraw(graphics, scaleX, scaleY);
}

const MemberTable& Masklist::members() const {
    using M = Members<Masklist>;
    static const MemberTable table = Hitbox::members().with({
        M::property("count", &Masklist::get_count),
        M::object("_masks", &Masklist::_masks),
        M::listingOnly("_temp"),
        M::property("_count", &Masklist::get_count),
    });
    return table;
}

}  // namespace vornik::masks
