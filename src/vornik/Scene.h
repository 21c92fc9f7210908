#pragma once
// One world of entities. A scene keeps its members in an update list, one
// render list per layer, one list per collision type, a count per class, a
// chain of recycled entities per class and a table of instance names.
// add/remove/recycle only queue; updateLists applies the queues at fixed
// points of the frame, so no list changes while the frame walks it.
//
// Layers: higher numbers are drawn first and lie beneath lower ones.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Display.h"
#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/EntityList.h"
#include "vornik/Graphic.h"
#include "vornik/Mask.h"
#include "vornik/Tweener.h"

namespace vornik {

class Scene : public Tweener {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.Scene";

    Scene();
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The engine renders the scene only while it is true.
    bool visible = true;
    /// This scene's camera offset; while the scene is current, VNK's camera is this very point.
    platform::Point camera;
    /// The scene's display object, shown while the scene is current.
    std::shared_ptr<platform::Sprite> sprite;

    // --- hooks ---
    virtual void begin() {}
    virtual void end() {}
    virtual void focusGained() {}
    virtual void focusLost() {}

    // --- layers ---
    virtual void showLayer(int layer, bool show = true);
    virtual bool layerVisible(int layer) const;
    /// Orders the layer numbers in use: negative puts a first. Highest first by default.
    virtual int layerSort(int a, int b) const;

    // --- frame ---
    /// Updates the members: an active entity's tweens and update, then an active graphic's update.
    void update() override;
    /// Draws the visible layers, highest number first.
    virtual void render();

    virtual int get_mouseX() const;
    virtual int get_mouseY() const;

    // --- membership (queued until updateLists) ---
    virtual EntityPtr add(EntityPtr e);
    virtual EntityPtr remove(EntityPtr e);
    virtual void removeAll();
    template <class Range>
    void addList(const Range& entities) {
        for (const auto& e : entities) add(e);
    }
    template <class Range>
    void removeList(const Range& entities) {
        for (const auto& e : entities) remove(e);
    }
    /// A new plain, inactive entity holding the graphic, queued for adding.
    virtual EntityPtr addGraphic(GraphicPtr graphic, int layer = 0, double x = 0, double y = 0);
    /// A new plain, invisible and inactive entity holding the mask, queued for adding.
    virtual EntityPtr addMask(MaskPtr mask, const std::string& type, int x = 0, int y = 0);
    /// A recycled entity of the class when there is one (unchanged), else a new one.
    virtual EntityPtr create(const EntityClass& cls, bool addToScene = true);
    /// create() for a class T that defines CLASS_PATH; a new instance is built from args.
    template <class T, class... Args>
    std::shared_ptr<T> create(bool addToScene = true, Args&&... args);
    /// Queues the entity for removal and for the recycle chain of its class.
    virtual EntityPtr recycle(EntityPtr e);
    virtual void clearRecycled(const std::string& classPath);
    void clearRecycled(const EntityClass& cls) { clearRecycled(cls.path); }
    virtual void clearRecycledAll();

    // --- draw order within a layer ---
    /// Moves the entity to the head of its layer (drawn first, beneath the others).
    virtual bool bringToFront(const EntityPtr& e);
    /// Moves the entity to the tail of its layer (drawn last, on top).
    virtual bool sendToBack(const EntityPtr& e);
    virtual bool bringForward(const EntityPtr& e);
    virtual bool sendBackward(const EntityPtr& e);
    virtual bool isAtFront(const EntityPtr& e) const;
    virtual bool isAtBack(const EntityPtr& e) const;

    // --- collision queries by type ---
    virtual EntityPtr collideRect(const std::string& type, double rX, double rY, double rWidth, double rHeight);
    /// Among the hits, the one on the lowest layer (drawn on top).
    virtual EntityPtr collidePoint(const std::string& type, double pX, double pY);
    /// The first entity of the type hit by sampling points along the segment
    /// every `precision` pixels (precision 1 stops before the end; coarser
    /// walks also test the end). p, when given, receives the last free
    /// position before the hit, or the end when nothing is hit.
    virtual EntityPtr collideLine(const std::string& type, int fromX, int fromY, int toX, int toY, int precision = 1,
                                  platform::Point* p = nullptr);
    virtual void collideRectInto(const std::string& type, double rX, double rY, double rWidth, double rHeight,
                                 EntityArray& into);
    /// Entities whose position lies strictly inside the circle.
    virtual void collideCircleInto(const std::string& type, double circleX, double circleY, double radius,
                                   EntityArray& into);
    virtual void collidePointInto(const std::string& type, double pX, double pY, EntityArray& into);

    // --- nearest queries ---
    virtual EntityPtr nearestToRect(const std::string& type, double x, double y, double width, double height);
    virtual EntityPtr nearestToEntity(const std::string& type, const Entity& e, bool useHitboxes = false);
    virtual EntityPtr nearestToClass(const std::string& type, const Entity& e, const EntityClass& classType,
                                     bool useHitboxes = false);
    virtual EntityPtr nearestToPoint(const std::string& type, double x, double y, bool useHitboxes = false);

    // --- counts and accessors ---
    virtual int get_count() const;
    virtual int typeCount(const std::string& type) const;
    virtual int classCount(const std::string& classPath) const;
    virtual int layerCount(int layer) const;
    virtual EntityPtr get_first() const;
    virtual int get_layers() const;
    /// The type's list itself (valid until the type's last member leaves it), or null.
    virtual const EntityList* entitiesForType(const std::string& type) const;
    virtual EntityPtr classFirst(const EntityClass& cls) const;
    virtual EntityPtr layerFirst(int layer) const;
    virtual EntityPtr layerLast(int layer) const;
    virtual EntityPtr get_farthest() const;
    virtual EntityPtr get_nearest() const;
    virtual int get_layerFarthest() const;
    virtual int get_layerNearest() const;
    virtual int get_uniqueTypes() const;
    virtual void getType(const std::string& type, EntityArray& into) const;
    virtual void getClass(const EntityClass& cls, EntityArray& into) const;
    virtual void getLayer(int layer, EntityArray& into) const;
    virtual void getAll(EntityArray& into) const;
    virtual EntityPtr getInstance(const std::string& name) const;

    // --- list maintenance ---
    /// Applies the queues: removals, then additions (when asked), then recycling.
    virtual void updateLists(bool shouldAdd = true);
    virtual void addUpdate(const EntityPtr& e);
    virtual void removeUpdate(const EntityPtr& e);
    virtual void addRender(const EntityPtr& e);
    virtual void removeRender(const EntityPtr& e);
    virtual void addType(const EntityPtr& e);
    virtual void removeType(const EntityPtr& e);
    virtual void registerName(const EntityPtr& e);
    virtual void unregisterName(const EntityPtr& e);

    /// Squared gap between two rectangles (0 when they overlap).
    static double squareRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2);
    /// Squared distance from a point to a rectangle (0 inside or on an edge).
    static double squarePointRect(double px, double py, double rx, double ry, double rw, double rh);

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

private:
    /// The scene's own reference to one of its members (kept in the member
    /// from joining to leaving; the lists only link the members).
    static const EntityPtr& held(const Entity& e) { return e._held; }
    /// Walks the collidable members of a type, each held while asked: hit(e) for
    /// every e that test(*e) accepts, until hit returns false.
    template <class Test, class Hit>
    void eachCollidable(const std::string& type, Test&& test, Hit&& hit) const;
    /// Drops the list of a layer or a type once it is empty and no walk is on it.
    template <class Key>
    static void dropIfEmpty(std::unordered_map<Key, EntityList>& lists, const Key& key);

    // The name setter edits the name table as the scene's own additions do.
    friend const std::string& Entity::set_name(const std::string& value);

    // --- the lists ---
    EntityArray _add;
    EntityArray _remove;
    EntityArray _recycle;
    /// Every member, in the order it joined.
    EntityList _update{EntityList::Kind::Update};
    /// The layer numbers in use, ordered by layerSort.
    std::vector<int> _layerList;
    std::unordered_map<int, bool> _layerDisplay;
    /// Per layer in use, its render list. A list emptied while it was walked
    /// stays (empty) until the walk ends; every query treats it as absent.
    std::unordered_map<int, EntityList> _layers;
    std::unordered_map<std::string, int> _classCount;
    /// Per type, the member that joined last first (an empty list as for layers).
    std::unordered_map<std::string, EntityList> _types;
    /// Per class, the head of the chain of recycled entities.
    std::unordered_map<std::string, EntityPtr> _recycled;
    std::unordered_map<std::string, EntityPtr> _entityNames;
};

using ScenePtr = std::shared_ptr<Scene>;

template <class T, class... Args>
std::shared_ptr<T> Scene::create(bool addToScene, Args&&... args) {
    EntityPtr e;
    auto it = _recycled.find(T::CLASS_PATH);
    if (it != _recycled.end() && it->second) {
        EntityClass c;
        c.path = T::CLASS_PATH;
        e = create(c, false);
    } else {
        e = std::make_shared<T>(std::forward<Args>(args)...);
    }
    if (addToScene) add(e);
    return std::dynamic_pointer_cast<T>(e);
}

}  // namespace vornik
