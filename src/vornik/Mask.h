#pragma once
// The base of every collision shape. A plain Mask stands for its entity's
// hit box; the shapes under vornik/masks derive from it. Every mask keeps a
// table from another mask's class path to the test that meets it, and
// collide() finds a pair's test through the two tables.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/geom.h"
#include "vornik/Reflect.h"
#include "vornik/math/Projection.h"

namespace platform {
class Graphics;
}

namespace vornik {

class Entity;

class Mask : public Reflectable {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.Mask";

    /// A test of this mask against another mask; entries are bound to the
    /// mask that owns the table and call its virtual methods.
    using CollisionTest = std::function<bool(Mask&)>;

    Mask();
    ~Mask() override = default;
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    /// The mask list this mask is a member of (itself a Mask), set and
    /// cleared by that list; null when in none.
    Mask* list = nullptr;

    /// The owning entity, or null when detached.
    virtual Entity* get_parent() const;
    /// Attaches (runs update()) or detaches (null; runs nothing). Returns value.
    virtual Entity* set_parent(Entity* value);
    /// Dispatches through this mask's table, then the other's; false when neither knows the pair.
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

    /// The class path this mask's table entries are keyed by (cached after first use).
    const std::string& get_class() const;
    /// The collision table.
    const std::unordered_map<std::string, CollisionTest>& get_check() const { return _check; }

    std::string classPath() const override { return CLASS_PATH; }
    void memberNames(std::vector<std::string>& out) const override;
    bool getMember(std::string_view name, MemberValue& out, bool property = true) const override;
    bool setMember(std::string_view name, const MemberValue& value, bool property = true) override;

    /// The parent, or the shared placeholder entity when detached; never null.
    Entity& parentOrEmpty() const;

protected:
    /// Enters (or replaces) the test for masks of class path `classPath`.
    void setCheck(const std::string& classPath, CollisionTest test) { _check[classPath] = std::move(test); }

    std::unordered_map<std::string, CollisionTest> _check;
    /// Null stands for the placeholder entity Entity::_EMPTY().
    Entity* _parent = nullptr;

private:
    mutable std::string _class;
};

using MaskPtr = std::shared_ptr<Mask>;

}  // namespace vornik
