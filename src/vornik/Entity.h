#pragma once
// The engine's game object: a position with a rectangular hit box, an
// optional graphic, an optional collision mask, a collision type, a render
// layer and an instance name. It belongs to at most one scene at a time.
//
// Entities are held through std::shared_ptr (EntityPtr): a scene shares in
// its members from joining to leaving. Always create them with std::make_shared.
// The scene's bookkeeping here is the scene's to write; the setters of layer,
// type and name (also by name) keep its lists right.
//
// A game entity class names itself: it defines
//     static constexpr const char* CLASS_PATH = "Rocket";
//     std::string classPath() const override { return CLASS_PATH; }
// The scene counts and recycles entities by that name.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Graphic.h"
#include "vornik/Mask.h"
#include "vornik/Tweener.h"
#include "vornik/ds/Either.h"

namespace vornik {

class Scene;
class Entity;
class EntityList;

using EntityPtr = std::shared_ptr<Entity>;
using EntityArray = std::vector<EntityPtr>;

/// The obstacles of a query or a movement: one collision type name (Left)
/// or a list of names (Right). A default-constructed value holds neither.
class SolidType {
public:
    using Type = ds::Either<std::string, std::vector<std::string>>;

    SolidType() = default;
    SolidType(const char* name) : type_(Type::Left(name)) {}
    SolidType(std::string name) : type_(Type::Left(std::move(name))) {}
    SolidType(std::vector<std::string> names) : type_(Type::Right(std::move(names))) {}
    SolidType(std::initializer_list<std::string> names) : type_(Type::Right(std::vector<std::string>(names))) {}

    static SolidType fromLeft(std::string name) { return SolidType(std::move(name)); }
    static SolidType fromRight(std::vector<std::string> names) { return SolidType(std::move(names)); }
    static SolidType _new(Type value) {
        SolidType t;
        t.type_ = std::move(value);
        return t;
    }

    /// True when the value holds neither case.
    bool isNull() const { return !type_.has_value(); }
    /// The two-case value; only valid when !isNull().
    const Type& get_type() const { return *type_; }

private:
    std::optional<Type> type_;
};

/// A class of entities as the scene sees it: the class path its entities
/// hold, an instance test (the class or one derived from it) and a factory.
struct EntityClass {
    std::string path;
    std::function<bool(const Entity&)> isInstance;
    std::function<EntityPtr()> make;

    /// The class T (which defines CLASS_PATH), built with T's default constructor.
    template <class T>
    static EntityClass of();
};

/// An entity's place in one list of its scene; kept by the list.
struct EntityLink {
    EntityList* list = nullptr;
    std::size_t index = 0;
};

class Entity : public Tweener, public std::enable_shared_from_this<Entity> {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.Entity";

    explicit Entity(double x = 0, double y = 0, GraphicPtr graphic = nullptr, MaskPtr mask = nullptr);
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    /// The placeholder entity that a detached mask measures: (0, 0), no size.
    static Entity& _EMPTY();

    // --- fields ---
    bool visible = true;
    bool collidable = true;
    /// The stored position; get_x/get_y add the camera when followCamera is set.
    double x = 0;
    double y = 0;
    bool followCamera = false;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    /// Where the graphic draws in the software path; null means VNK's buffer.
    std::shared_ptr<platform::BitmapData> renderTarget;
    /// Stands for the entity in mask tests when it has no mask.
    std::unique_ptr<Mask> HITBOX;

    // --- position ---
    virtual double get_x() const;
    virtual double set_x(double value);
    virtual double get_y() const;
    virtual double set_y(double value);

    // --- hooks ---
    virtual void added() {}
    virtual void removed() {}
    void update() override {}
    /// Draws the graphic at the entity's position.
    virtual void render();

    // --- collision (positions in pixels) ---
    /// The first collidable entity of the type in this scene, other than this
    /// one, that this entity placed at (x, y) meets; null when none.
    virtual EntityPtr collide(const std::string& type, double x, double y);
    virtual EntityPtr collideTypes(const SolidType& types, double x, double y);
    virtual EntityPtr collideWith(const EntityPtr& e, double x, double y);
    /// Inclusive on all four edges.
    virtual bool collideRect(double x, double y, double rX, double rY, double rWidth, double rHeight);
    /// The left and top edges belong to the box, the right and bottom ones do not.
    virtual bool collidePoint(double x, double y, double pX, double pY);
    virtual void collideInto(const std::string& type, double x, double y, EntityArray& into);
    virtual void collideTypesInto(const std::vector<std::string>& types, double x, double y, EntityArray& into);

    // --- read-only properties ---
    virtual bool get_onCamera();
    virtual Scene* get_world() const { return _scene; }
    virtual Scene* get_scene() const { return _scene; }
    virtual double get_halfWidth() const { return width * 0.5; }
    virtual double get_halfHeight() const { return height * 0.5; }
    virtual double get_centerX() const { return get_x() - originX + width * 0.5; }
    virtual double get_centerY() const { return get_y() - originY + height * 0.5; }
    virtual double get_left() const { return get_x() - originX; }
    virtual double get_right() const { return get_x() - originX + width; }
    virtual double get_top() const { return get_y() - originY; }
    virtual double get_bottom() const { return get_y() - originY + height; }

    // --- read-write properties ---
    virtual int get_layer() const { return _layer; }
    virtual int set_layer(int value);
    virtual const std::string& get_type() const { return _type; }
    virtual const std::string& set_type(const std::string& value);
    virtual const MaskPtr& get_mask() const { return _mask; }
    virtual const MaskPtr& set_mask(MaskPtr value);
    virtual const GraphicPtr& get_graphic() const { return _graphic; }
    virtual GraphicPtr set_graphic(GraphicPtr value);
    virtual const std::string& get_name() const { return _name; }
    virtual const std::string& set_name(const std::string& value);

    // --- hit box and graphic helpers ---
    /// With no graphic the graphic itself; else appended to a graphic list.
    virtual GraphicPtr addGraphic(GraphicPtr graphic);
    virtual void setHitbox(int width = 0, int height = 0, int originX = 0, int originY = 0);
    /// Copies width, height and origin (or -x, -y) from any object's members, read by name.
    virtual void setHitboxTo(const Reflectable& o);
    virtual void setOrigin(int x = 0, int y = 0);
    virtual void centerOrigin();

    // --- distances ---
    virtual double distanceFrom(const Entity& e, bool useHitboxes = false) const;
    virtual double distanceToPoint(double px, double py, bool useHitbox = false) const;
    virtual double distanceToRect(double rx, double ry, double rwidth, double rheight) const;

    // --- movement ---
    /// Moves by whole pixels, keeping sub-pixel remainders; with solid types
    /// it stops at the first pixel that would collide.
    virtual void moveBy(double x, double y, const SolidType& solidType = {}, bool sweep = false);
    virtual void moveTo(double x, double y, const SolidType& solidType = {}, bool sweep = false);
    virtual void moveTowards(double x, double y, double amount, const SolidType& solidType = {}, bool sweep = false);
    /// Angle in degrees, counter-clockwise on the screen (90 moves up).
    virtual void moveAtAngle(double angle, double amount, const SolidType& solidType = {}, bool sweep = false);
    /// True stops the horizontal movement at e.
    virtual bool moveCollideX(Entity& e) {
        (void)e;
        return true;
    }
    /// True stops the vertical movement at e.
    virtual bool moveCollideY(Entity& e) {
        (void)e;
        return true;
    }
    virtual void clampHorizontal(double left, double right, double padding = 0);
    virtual void clampVertical(double top, double bottom, double padding = 0);

    virtual void centerGraphicInRect();

    /// The class path (same as _class).
    virtual std::string toString() const { return get_class(); }
    /// The class path the scene counts and recycles this entity by (cached after first use).
    const std::string& get_class() const;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

private:
    // The scene sets its own bookkeeping here and keeps the rest consistent
    // with its lists through the setters above (also by name).
    friend class EntityList;
    friend class Scene;
    /// Places the entity at a test position and back.
    class TestPosition;

    /// Box overlap with e, this entity standing at (px, py), strict on every edge.
    bool boxOverlaps(double px, double py, const Entity& e) const;
    /// The mask step after a box overlap.
    bool masksMeet(Entity& e);
    /// collideRect/collidePoint's mask test against the scratch entity.
    bool maskMeetsScratch(double px, double py, double rx, double ry, int w, int h);

    // --- kept by the scene ---
    Scene* _scene = nullptr;
    std::string _type;
    int _layer = 0;
    std::string _name;
    /// The next entity of the scene's recycle chain of this class.
    EntityPtr _recycleNext;
    /// Set while the entity is linked in a recycle chain (its tail included).
    bool _recycleLinked = false;
    /// The entity's positions in its scene's update, render and type lists (EntityList::Kind).
    EntityLink _links[3];
    /// Its scene's reference to it, held from joining to leaving.
    EntityPtr _held;
    /// Its scene's count of members of its class, while it is a member.
    int* _classCounter = nullptr;

    // --- the entity's own ---
    MaskPtr _mask;
    /// The stored position saved while a test moves the entity.
    double _x = 0;
    double _y = 0;
    /// Sub-pixel movement remainders, in [-0.5, 0.5).
    double _moveX = 0;
    double _moveY = 0;
    GraphicPtr _graphic;
    mutable std::string _class;
};

template <class T>
EntityClass EntityClass::of() {
    EntityClass c;
    c.path = T::CLASS_PATH;
    if constexpr (std::is_same_v<T, Entity>) {
        c.isInstance = [](const Entity&) { return true; };
    } else {
        c.isInstance = [](const Entity& e) { return dynamic_cast<const T*>(&e) != nullptr; };
    }
    if constexpr (std::is_default_constructible_v<T>) {
        c.make = []() -> EntityPtr { return std::make_shared<T>(); };
    }
    return c;
}

}  // namespace vornik
