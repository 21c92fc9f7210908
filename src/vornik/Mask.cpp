/*
 * Interns mask class paths to small numbers in one process-wide registry, merges per-class
 * collision test tables, and implements the plain Mask's dispatch and hit-box geometry. collide()
 * first asks check() on this mask, which tries the tests added by setCheck before the class table
 * from checks(), then asks the other mask the same way; when both give std::nullopt the masks do
 * not collide. The plain Mask's own tests are a strict overlap of the two parents' boxes and a
 * hand-off to a mask list. get_check gathers both kinds of tests into one map keyed by class path
 * for reflection.
 */
#include "vornik/Mask.h"

#include <deque>
#include <limits>

#include "vornik/Entity.h"
#include "vornik/VNK.h"
#include "vornik/masks/Masklist.h"

namespace vornik {

namespace {

/// Every class path seen, numbered in order of first sight; the engine's own come first.
class MaskClassRegistry {
public:
    MaskClassRegistry() {
        // The order here must match the maskclass constants: the first path gets 0 and the eighth
        // gets 7, so the first path a game interns gets 8 (COUNT).
        for (const char* path : {"com.vornik.Mask", "com.vornik.masks.Masklist", "com.vornik.masks.Hitbox",
                                 "com.vornik.masks.Grid", "com.vornik.masks.SlopedGrid", "com.vornik.masks.Circle",
                                 "com.vornik.masks.Polygon", "com.vornik.masks.Pixelmask"})
            intern(path);
    }

    // A path seen before returns its old number; a new one gets paths_.size(), e.g. the ninth
    // distinct path gets 8.
    MaskClassId intern(std::string_view path) {
        auto found = ids_.find(path);
        if (found != ids_.end()) return found->second;
        const auto id = MaskClassId(paths_.size());
        const std::string& stored = paths_.emplace_back(path);
        // The key views the stored copy, not the caller's path, which need not outlive this call.
        ids_.emplace(stored, id);
        return id;
    }

    // at() throws std::out_of_range for a number never handed out.
    const std::string& path(MaskClassId id) const { return paths_.at(id); }

private:
    std::deque<std::string> paths_;  // a deque keeps the keys below in place
    std::unordered_map<std::string_view, MaskClassId> ids_;
};

MaskClassRegistry& registry() {
    // Created on first use, so the engine paths are numbered before any lookup, even one made from
    // another static initialiser.
    static MaskClassRegistry instance;
    return instance;
}

}  // namespace

MaskClassId internMaskClass(std::string_view path) { return registry().intern(path); }

const std::string& maskClassPath(MaskClassId id) { return registry().path(id); }

// ---------------------------------------------------------------- tables

CollisionTable::CollisionTable(std::initializer_list<Entry> entries) {
    // When the list names a class twice, the later entry replaces the earlier one through set.
    for (const Entry& e : entries) set(e);
}

CollisionTable CollisionTable::with(std::initializer_list<Entry> entries) const {
    // Works on a copy, so the base class's table stays as it is.
    CollisionTable table = *this;
    for (const Entry& e : entries) table.set(e);
    return table;
}

// Linear search; a replaced test keeps its entry's position.
void CollisionTable::set(const Entry& entry) {
    for (Entry& e : entries_)
        if (e.other == entry.other) {
            e.test = entry.test;
            return;
        }
    entries_.push_back(entry);
}

// ---------------------------------------------------------------- Mask

Mask::~Mask() = default;

const CollisionTable& Mask::checks() const {
    static const CollisionTable table{
        CollisionTable::entry<&Mask::collideMask>(maskclass::MASK),
        CollisionTable::entry<&Mask::collideMasklist>(maskclass::MASKLIST),
    };
    return table;
}

// Caches into the mutable _classId, so the const get_classId can fill it on first use.
MaskClassId Mask::internClassPath() const { return _classId = internMaskClass(classPath()); }

void Mask::setCheck(const std::string& classPath, CollisionTest test) {
    // Allocated on the first setCheck, so a mask without tests of its own carries only a null
    // pointer.
    if (!_ownChecks) _ownChecks = std::make_unique<std::vector<std::pair<MaskClassId, CollisionTest>>>();
    const MaskClassId id = internMaskClass(classPath);
    for (auto& [other, existing] : *_ownChecks)
        if (other == id) {
            existing = std::move(test);
            return;
        }
    _ownChecks->emplace_back(id, std::move(test));
}

std::unordered_map<std::string, Mask::CollisionTest> Mask::get_check() {
    std::unordered_map<std::string, CollisionTest> tests;
    // Own tests go in first and emplace never overwrites, so a path with both kinds keeps the own
    // test, matching the order check() tries them.
    if (_ownChecks)
        for (const auto& [other, test] : *_ownChecks) tests.emplace(maskClassPath(other), test);
    for (const CollisionTable::Entry& e : checks().entries())
        tests.emplace(maskClassPath(e.other), [this, test = e.test](Mask& other) { return test(*this, other); });
    return tests;
}

std::optional<bool> Mask::check(Mask& other) {
    const MaskClassId id = other.get_classId();
    if (_ownChecks)
        for (const auto& [key, test] : *_ownChecks)
            if (key == id) return test && test(other);
    if (CollisionTable::Test test = checks().find(id)) return test(*this, other);
    return std::nullopt;
}

const platform::Point& Mask::debugCamera() { return VNK::camera ? *VNK::camera : VNK::zero; }

Entity& Mask::parentOrEmpty() const { return _parent ? *_parent : Entity::_EMPTY(); }

// A parent set to the placeholder entity itself also reads back as null.
Entity* Mask::get_parent() const { return _parent == &Entity::_EMPTY() ? nullptr : _parent; }

Entity* Mask::set_parent(Entity* value) {
    _parent = value;
    if (value) update();
    return value;
}

bool Mask::collide(Mask& mask) {
    // This mask's answer stands even when false; the other mask is asked only when this one has no
    // test for its class.
    if (std::optional<bool> mine = check(mask)) return *mine;
    if (std::optional<bool> theirs = mask.check(*this)) return *theirs;
    return false;
}

bool Mask::collideMask(Mask& other) {
    const Entity& a = parentOrEmpty();
    const Entity& b = other.parentOrEmpty();
    const double aLeft = a.get_x() - a.originX, aTop = a.get_y() - a.originY;
    const double bLeft = b.get_x() - b.originX, bTop = b.get_y() - b.originY;
    // The comparisons are strict, so boxes that only touch do not collide: a box spanning x 6 to
    // 14 does not meet one starting at 14.
    return aLeft + a.width > bLeft && aTop + a.height > bTop && bLeft + b.width > aLeft && bTop + b.height > aTop;
}

// Swaps roles so that the list runs its own dispatch with this mask as the argument.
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
    // Starting at ±infinity lets the first corner set both bounds.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        // For width 8, originX 4 and axis (1, 0) the corners give -4 and 4, so min is -4 and max
        // is 4.
        const double d = cx[i] * axis.x + cy[i] * axis.y;
        if (d < lo) lo = d;
        if (d > hi) hi = d;
    }
    projection.min = lo;
    projection.max = hi;
}

const MemberTable& Mask::members() const {
    using M = Members<Mask>;
    static const MemberTable table({
        M::property("parent", &Mask::get_parent, &Mask::set_parent),
        M::constant("list", &Mask::list),
        M::property("_class", &Mask::get_class),
        M::object("_check", &Mask::get_check),
        M::field("_parent", &Mask::_parent),
    });
    return table;
}

}  // namespace vornik
