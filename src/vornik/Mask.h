#pragma once
// The base of every collision shape. A plain Mask stands for its entity's
// hit box; the shapes under vornik/masks derive from it.
//
// Two masks meet through tables of tests keyed by the other mask's class:
// collide() looks the pair up in this mask's table, then in the other's, and
// a pair that neither knows never collides. Each engine mask class builds its
// table once (a CollisionTable returned by checks()); its entries call the
// virtual methods of the mask they run for, so a class derived by a game
// answers through its base's entries with its own overrides. Class paths are
// interned to small numbers (MaskClassId), so a lookup compares numbers, not
// texts. A game's mask may add entries of its own with setCheck(); only such
// a mask carries a table of its own.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/geom.h"
#include "vornik/Reflect.h"
#include "vornik/math/Projection.h"

namespace platform {
class Graphics;
}

namespace vornik {

class Entity;
class Mask;

namespace masks {
class Masklist;
}

/// The number of an interned mask class path.
using MaskClassId = std::uint32_t;

/// The number of a class path; a path gets the same number for the whole run.
MaskClassId internMaskClass(std::string_view path);
/// The class path of an interned number.
const std::string& maskClassPath(MaskClassId id);

/// The engine's own mask classes, interned first, with these numbers.
namespace maskclass {
inline constexpr MaskClassId MASK = 0;         ///< "com.vornik.Mask"
inline constexpr MaskClassId MASKLIST = 1;     ///< "com.vornik.masks.Masklist"
inline constexpr MaskClassId HITBOX = 2;       ///< "com.vornik.masks.Hitbox"
inline constexpr MaskClassId GRID = 3;         ///< "com.vornik.masks.Grid"
inline constexpr MaskClassId SLOPED_GRID = 4;  ///< "com.vornik.masks.SlopedGrid"
inline constexpr MaskClassId CIRCLE = 5;       ///< "com.vornik.masks.Circle"
inline constexpr MaskClassId POLYGON = 6;      ///< "com.vornik.masks.Polygon"
inline constexpr MaskClassId PIXELMASK = 7;    ///< "com.vornik.masks.Pixelmask"
/// How many there are; a game's classes get the numbers from here on.
inline constexpr MaskClassId COUNT = 8;
}  // namespace maskclass

/// One mask class's tests against masks of other classes.
class CollisionTable {
public:
    /// Tests `self` (a mask of the table's class) against `other`.
    using Test = bool (*)(Mask& self, Mask& other);
    struct Entry {
        MaskClassId other;
        Test test;
    };

    CollisionTable(std::initializer_list<Entry> entries);
    /// This table with more entries; an entry under a class already present replaces it.
    CollisionTable with(std::initializer_list<Entry> entries) const;

    /// The test under a class, or null.
    Test find(MaskClassId other) const {
        for (const Entry& e : entries_)
            if (e.other == other) return e.test;
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

    /// The entry that calls `method` (a member function taking the other
    /// mask) on the mask that owns the table. When the method takes one of
    /// the engine's shape classes, a mask that claims that class's path
    /// without being one meets nothing.
    template <auto method>
    static Entry entry(MaskClassId other);

private:
    void set(const Entry& entry);

    std::vector<Entry> entries_;
};

class Mask : public Reflectable {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.Mask";
    static constexpr MaskClassId CLASS_ID = maskclass::MASK;

    /// A test that a game's mask adds for itself with setCheck.
    using CollisionTest = std::function<bool(Mask&)>;

    Mask() = default;
    ~Mask() override;
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    /// The mask list this mask is a member of, set and cleared by that list; null when in none.
    masks::Masklist* list = nullptr;

    /// The owning entity, or null when detached.
    virtual Entity* get_parent() const;
    /// Attaches (runs update()) or detaches (null; runs nothing). Returns value.
    virtual Entity* set_parent(Entity* value);
    /// Dispatches through this mask's tests, then the other's; false when neither knows the pair.
    virtual bool collide(Mask& mask);
    /// Strict overlap of the two parents' hit boxes.
    virtual bool collideMask(Mask& other);
    /// `other` is a mask list: it is asked to collide with this mask.
    virtual bool collideMasklist(Mask& other);
    /// Draws the outline for the debug console; nothing for a plain mask.
    virtual void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY);
    /// Reaction to a new parent or changed geometry; nothing for a plain mask.
    virtual void update() {}
    /// The extent of the parent's hit box along the axis, relative to the parent's position.
    virtual void project(const platform::Point& axis, math::Projection& projection);

    /// The interned class path (this object's classPath(), looked up once).
    MaskClassId get_classId() const { return _classId != UNKNOWN_CLASS ? _classId : internClassPath(); }
    /// Whether this mask is an instance of the engine's mask class `id` (or
    /// of a class derived from it), whatever class path it gives.
    bool isA(MaskClassId id) const { return id < maskclass::COUNT && ((_kinds >> id) & 1u); }
    /// The class path the tests of other masks are keyed by.
    const std::string& get_class() const { return maskClassPath(get_classId()); }
    /// The tests of this mask by the other mask's class path, each bound to this mask.
    std::unordered_map<std::string, CollisionTest> get_check();

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

    /// The parent, or the shared placeholder entity when detached; never null.
    Entity& parentOrEmpty() const;

protected:
    /// The tests of this class: its base's table with the class's own entries.
    virtual const CollisionTable& checks() const;
    /// Adds (or replaces) a test of this one mask for masks of a class path;
    /// it is tried before the class's table.
    void setCheck(const std::string& classPath, CollisionTest test);

    /// Marks this mask as an instance of the engine's mask class `id`; each
    /// engine mask class does so in its constructor.
    void setKind(MaskClassId id) { _kinds |= 1u << id; }
    /// The camera that debug drawing subtracts: VNK::camera, (0, 0) while there is none.
    static const platform::Point& debugCamera();

    /// Null stands for the placeholder entity Entity::_EMPTY().
    Entity* _parent = nullptr;

private:
    static constexpr MaskClassId UNKNOWN_CLASS = ~MaskClassId(0);

    /// Runs this mask's test for the other mask's class; nothing when it has none.
    std::optional<bool> check(Mask& other);
    /// Interns classPath() on first use.
    MaskClassId internClassPath() const;

    mutable MaskClassId _classId = UNKNOWN_CLASS;
    /// The engine classes this mask is an instance of, one bit per class number.
    std::uint8_t _kinds = 1u << maskclass::MASK;
    /// Tests added by setCheck; none for the engine's own masks.
    std::unique_ptr<std::vector<std::pair<MaskClassId, CollisionTest>>> _ownChecks;
};

using MaskPtr = std::shared_ptr<Mask>;

namespace detail {

template <class M>
struct TestMethod;
template <class Self, class Other>
struct TestMethod<bool (Self::*)(Other&)> {
    using self_type = Self;
    using other_type = Other;
};

}  // namespace detail

template <auto method>
CollisionTable::Entry CollisionTable::entry(MaskClassId other) {
    using Self = typename detail::TestMethod<decltype(method)>::self_type;
    using Other = typename detail::TestMethod<decltype(method)>::other_type;
    return {other, [](Mask& self, Mask& o) -> bool {
                if constexpr (std::is_same_v<Other, Mask>) {
                    return (static_cast<Self&>(self).*method)(o);
                } else {
                    return o.isA(Other::CLASS_ID) && (static_cast<Self&>(self).*method)(static_cast<Other&>(o));
                }
            }};
}

}  // namespace vornik
