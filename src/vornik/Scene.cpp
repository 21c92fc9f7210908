/*
 * Keeps a scene's entities in intrusive lists: one update list with every member, one render list
 * per layer and one list per type, plus a name map, per-class counts and per-class recycle chains.
 * add, remove and recycle only queue entities, and updateLists applies the queues, so membership
 * changes take effect between frames. update and render walk the lists with EntityList::Walk and
 * hold each entity by shared pointer while its hooks run. The collision and nearest queries read
 * the type lists, and members() exposes the scene's state by name on top of Tweener's table.
 */
#include "vornik/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "vornik/Numbers.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/AtlasData.h"

namespace vornik {

namespace {

/// Takes the first occurrence of e out of an array; false when it is not there.
bool eraseFirst(EntityArray& list, const EntityPtr& e) {
    auto it = std::find(list.begin(), list.end(), e);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

/// The entity of a list with the least `distance` among those `accept` takes; the first of equals
/// wins. `accept` is asked only about an entity nearer than the best so far.
template <class Distance, class Accept>
EntityPtr nearestBy(const EntityList& list, Distance&& distance, Accept&& accept) {
    // An entity wins only with a distance strictly below the best so far, so an empty list, or one
    // where accept rejects every candidate, returns null.
    double best = VNK::NUMBER_MAX_VALUE;
    EntityPtr near;
    EntityList::Walk walk(list);
    while (Entity* n = walk.next()) {
        const double d = distance(*n);
        // The distance is computed for every entity; one that accept rejects leaves best
        // unchanged, so a farther entity that accept takes can still win.
        if (d < best && accept(*n)) {
            best = d;
            // shared_from_this turns the raw pointer from the walk into an owning pointer for the
            // caller.
            near = n->shared_from_this();
        }
    }
    return near;
}

/// The list under the key, or null when there is none or it is empty.
template <class Map, class Key>
auto* nonEmpty(Map& lists, const Key& key) {
    auto it = lists.find(key);
    // An empty list counts as absent; empty lists can stay in the map while they are being walked.
    return it == lists.end() || it->second.empty() ? nullptr : &it->second;
}

/// The square of the distance from an entity's position to (px, py).
auto squareDistanceTo(double px, double py) {
    return [px, py](const Entity& n) {
        const double dx = n.get_x() - px, dy = n.get_y() - py;
        return dx * dx + dy * dy;
    };
}

// Accepts every entity, for the queries that have no class filter.
bool anyEntity(const Entity&) { return true; }

}  // namespace

// Each scene owns its own sprite, which the hardware render path draws into.
Scene::Scene() : sprite(std::make_shared<platform::Sprite>()) {}

Scene::~Scene() {
    // Entities outlive their scene when someone else holds them: leave them free.
    for (auto& [layer, list] : _layers) list.clear();
    for (auto& [type, list] : _types) list.clear();
    // Each pass erases the front entity, so the loop ends once the update list is empty and
    // front() gives null.
    while (Entity* e = _update.front()) {
        const EntityPtr last = std::move(e->_held);  // may be the last reference
        // The entity's back-pointers to this scene and to its count in _classCount are cleared,
        // since both are destroyed with the scene.
        e->_scene = nullptr;
        e->_classCounter = nullptr;
        _update.erase(*e);
    }
    // Recycle chains are cut link by link, so each recycled entity is left unlinked with
    // _recycleLinked cleared.
    clearRecycledAll();
    // The atlas's current scene is cleared so it does not point at this scene after it is
    // destroyed.
    if (graphics::atlas::AtlasData::_scene == this) graphics::atlas::AtlasData::_scene = nullptr;
}

// ---------------------------------------------------------------- layers

void Scene::showLayer(int layer, bool show) { _layerDisplay[layer] = show; }

// A layer that was never shown or hidden counts as visible.
bool Scene::layerVisible(int layer) const {
    auto it = _layerDisplay.find(layer);
    return it == _layerDisplay.end() || it->second;
}

int Scene::layerSort(int a, int b) const {
    // b - a, without overflowing for layer numbers far apart.
    const int64_t d = int64_t(b) - int64_t(a);
    if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(d);
}

// ---------------------------------------------------------------- frame

void Scene::update() {
    // Membership changes wait for updateLists, so the walk sees a stable list;
    // the walk and a held reference keep it safe should a hook change it anyway.
    EntityList::Walk walk(_update);
    while (Entity* at = walk.next()) {
        // The shared pointer keeps the entity alive for the whole step, even if a hook drops the
        // scene's own reference.
        const EntityPtr e = held(*at);
        if (e->active) {
            // Tweens advance before the entity's own update, and both happen only for active
            // entities.
            if (e->get_hasTween()) e->updateTweens();
            e->update();
        }
        // The graphic updates even when its entity is inactive. Copying the pointer keeps the
        // graphic alive if the entity replaces it during its update.
        GraphicPtr g = e->_graphic;
        if (g && g->active) g->update();
    }
}

void Scene::render() {
    using graphics::atlas::AtlasData;
    const bool hardware = VNK::renderMode == RenderMode::HARDWARE;
    // In the hardware mode graphics queue their tiles through renderAtlas
    // into batches, drawn into this scene's sprite (cleared first) each time
    // the texture changes, and at the end.
    if (hardware) AtlasData::startScene(*this);
    // _layerList's size is read again at each step, since a render hook may change the layer list.
    for (size_t li = 0; li < _layerList.size(); ++li) {
        const int layer = _layerList[li];
        auto shown = _layerDisplay.find(layer);
        // Only layers explicitly hidden are skipped; layers absent from _layerDisplay are drawn,
        // as in layerVisible.
        if (shown != _layerDisplay.end() && !shown->second) continue;
        auto list = _layers.find(layer);
        if (list == _layers.end()) continue;
        {
            // A render hook may move entities between layers: the walk follows.
            EntityList::Walk walk(list->second);
            while (Entity* at = walk.next()) {
                // Visibility is checked before an entity is held, so an invisible entity is never
                // held.
                if (!at->visible) continue;
                const EntityPtr e = held(*at);
                e->render();
            }
        }
        // Once the walk has ended, a layer whose list emptied during rendering can be dropped from
        // the map.
        dropIfEmpty(_layers, layer);
    }
    // The last batch is drawn here and active is reset, so the next scene starts with no open
    // batch.
    if (hardware && AtlasData::active) {
        AtlasData::active->flush();
        AtlasData::active = nullptr;
    }
}

int Scene::get_mouseX() const {
    const double mx = VNK::screen ? VNK::screen->get_mouseX() : 0;
    // The camera offset turns screen coordinates into scene coordinates; with no screen the mouse
    // counts as 0. Example: mouse 10 and camera.x 100.5 give toInt(110.5) = 110.
    return toInt(mx + camera.x);
}

int Scene::get_mouseY() const {
    const double my = VNK::screen ? VNK::screen->get_mouseY() : 0;
    return toInt(my + camera.y);
}

// ---------------------------------------------------------------- membership

EntityPtr Scene::add(EntityPtr e) {
    // The entity is only queued; it joins the lists at the next updateLists.
    _add.push_back(e);
    return e;
}

EntityPtr Scene::remove(EntityPtr e) {
    _remove.push_back(e);
    return e;
}

EntityPtr Scene::recycle(EntityPtr e) {
    // Queued both for recycling and for removal. updateLists handles removals first, so the entity
    // has left the scene by the time it is linked into its class's chain.
    _recycle.push_back(e);
    return remove(std::move(e));
}

void Scene::removeAll() {
    // Queues every current member; the update list itself does not change until updateLists.
    for (Entity* e : _update) _remove.push_back(held(*e));
}

EntityPtr Scene::addGraphic(GraphicPtr graphic, int layer, double x, double y) {
    auto e = std::make_shared<Entity>(x, y, std::move(graphic));
    e->set_layer(layer);
    // An inactive entity skips its own update, but update still updates its graphic.
    e->active = false;
    return add(e);
}

EntityPtr Scene::addMask(MaskPtr mask, const std::string& type, int x, int y) {
    auto e = std::make_shared<Entity>(x, y, nullptr, std::move(mask));
    // With an empty type the entity joins no type list, so the collision and nearest queries never
    // see it.
    if (!type.empty()) e->set_type(type);
    // A mask-only entity is neither drawn nor updated.
    e->visible = false;
    e->active = false;
    return add(e);
}

EntityPtr Scene::create(const EntityClass& cls, bool addToScene) {
    EntityPtr e;
    auto it = _recycled.find(cls.path);
    // A non-null chain head is popped: the next entity becomes the head, and the popped one is
    // unlinked so it can be recycled again later.
    if (it != _recycled.end() && it->second) {
        e = it->second;
        it->second = e->_recycleNext;
        e->_recycleNext = nullptr;
        e->_recycleLinked = false;
    } else {
        // With no recycled instance and no factory, creation throws.
        if (!cls.make) throw std::runtime_error("Cannot create an instance of " + cls.path);
        e = cls.make();
    }
    return addToScene ? add(e) : e;
}

void Scene::clearRecycled(const std::string& classPath) {
    auto it = _recycled.find(classPath);
    if (it == _recycled.end()) return;
    EntityPtr e = std::move(it->second);
    _recycled.erase(it);
    // Each entity gets its link and its _recycleLinked flag cleared, so one still held elsewhere
    // can be recycled again later.
    while (e) {
        EntityPtr next = std::move(e->_recycleNext);
        e->_recycleNext = nullptr;
        e->_recycleLinked = false;
        e = std::move(next);
    }
}

void Scene::clearRecycledAll() {
    while (!_recycled.empty()) clearRecycled(_recycled.begin()->first);
}

void Scene::updateLists(bool shouldAdd) {
    // Removals. The queue's length is read again at every step: a hook may queue more.
    for (size_t i = 0; i < _remove.size(); ++i) {
        EntityPtr e = std::move(_remove[i]);  // the entry is done with: clearing it later touches nothing
        // Null entries are skipped.
        if (!e) continue;
        // An entity with no scene is only pending. Example: add(e) then remove(e) before
        // updateLists cancels e's queued addition, so e never joins.
        if (!e->_scene) {
            eraseFirst(_add, e);  // a pending addition is cancelled
            continue;
        }
        // Entities that belong to another scene are left alone.
        if (e->_scene != this) continue;
        // removed() runs while the entity is still in every list; _scene is cleared right after
        // it.
        e->removed();
        e->_scene = nullptr;
        removeUpdate(e);
        removeRender(e);
        if (!e->_type.empty()) removeType(e);
        if (!e->_name.empty()) _entityNames.erase(e->_name);
        e->_held = nullptr;  // the scene lets go last: the entity was in its lists until now
        // Tweens are cleared on removal only for entities with autoClear set.
        if (e->autoClear && e->get_hasTween()) e->clearTweens();
    }
    _remove.clear();

    if (shouldAdd) {
        for (size_t i = 0; i < _add.size(); ++i) {
            EntityPtr e = std::move(_add[i]);
            // An entity already in a scene is skipped. Example: when e is queued twice, the first
            // entry sets _scene and the second entry does nothing.
            if (!e || e->_scene) continue;
            e->_scene = this;
            // The entity holds a reference to itself while it is in the lists; removal clears
            // _held.
            e->_held = e;
            addUpdate(e);
            addRender(e);
            if (!e->_type.empty()) addType(e);
            if (!e->_name.empty()) _entityNames[e->_name] = e;
            // added() runs once the entity is in every list and registered by name.
            e->added();
        }
        _add.clear();
    }

    for (size_t i = 0; i < _recycle.size(); ++i) {
        EntityPtr e = std::move(_recycle[i]);
        // An entity already in a chain (its tail included) is not linked again:
        // that would close the chain into a loop.
        if (!e || e->_scene || e->_recycleNext || e->_recycleLinked) continue;
        // Chains are keyed by class path, and the entity becomes the head, so create reuses the
        // most recently recycled instance first.
        EntityPtr& head = _recycled[e->get_class()];
        e->_recycleNext = head;
        e->_recycleLinked = true;
        head = e;
    }
    _recycle.clear();
}

void Scene::addUpdate(const EntityPtr& e) {
    // The guard keeps an entity already in the update list from being counted twice.
    if (_update.contains(*e)) return;
    _update.pushBack(*e);
    // A count's entry stays once made, so the entity can keep its address.
    e->_classCounter = &_classCount[e->get_class()];
    ++*e->_classCounter;
}

void Scene::removeUpdate(const EntityPtr& e) {
    if (!_update.contains(*e)) return;
    _update.erase(*e);
    // The count pointer set in addUpdate is decremented and then forgotten, so a later removal
    // cannot decrement it again.
    --*e->_classCounter;
    e->_classCounter = nullptr;
}

template <class Key>
void Scene::dropIfEmpty(std::unordered_map<Key, EntityList>& lists, const Key& key) {
    auto it = lists.find(key);
    // A list that is being walked is kept, because erasing it would destroy the list under the
    // walk; render drops it later.
    if (it != lists.end() && it->second.empty() && !it->second.walked()) lists.erase(it);
}

void Scene::addRender(const EntityPtr& e) {
    const int layer = e->_layer;
    // try_emplace makes an empty render list the first time a layer is used.
    EntityList& list = _layers.try_emplace(layer, EntityList::Kind::Render).first->second;
    // A layer enters _layerList only when its list goes from empty to non-empty, so each layer
    // appears once.
    if (list.empty()) {
        if (_layerList.empty()) _layerList.push_back(layer);
        else VNK::insertSortedKey(_layerList, layer, [this](int a, int b) { return layerSort(a, b); });
    }
    // A new entity goes to the back of its layer's list.
    list.pushBack(*e);
}

void Scene::removeRender(const EntityPtr& e) {
    // The entity's link names its list: the table is looked up only when the list empties.
    EntityList* list = e->_links[size_t(EntityList::Kind::Render)].list;
    if (!list) return;
    list->erase(*e);
    if (list->empty()) {
        // The layer leaves _layerList as soon as its list empties, even when dropIfEmpty keeps the
        // empty list in the map because it is being walked.
        const int layer = e->_layer;
        auto at = std::find(_layerList.begin(), _layerList.end(), layer);
        if (at != _layerList.end()) _layerList.erase(at);
        dropIfEmpty(_layers, layer);
    }
}

void Scene::addType(const EntityPtr& e) {
    // New entities go to the front, so the collision queries ask the newest entity of a type
    // first.
    _types.try_emplace(e->_type, EntityList::Kind::Type).first->second.pushFront(*e);
}

void Scene::removeType(const EntityPtr& e) {
    EntityList* list = e->_links[size_t(EntityList::Kind::Type)].list;
    if (!list) return;
    list->erase(*e);
    if (list->empty()) dropIfEmpty(_types, e->_type);
}

void Scene::registerName(const EntityPtr& e) { _entityNames[e->_name] = e; }

void Scene::unregisterName(const EntityPtr& e) { _entityNames.erase(e->_name); }

// ---------------------------------------------------------------- draw order

bool Scene::bringToFront(const EntityPtr& e) {
    if (!e || e->_scene != this) return false;
    auto it = _layers.find(e->_layer);
    // Returns true for any member of this scene, even one not found in its layer's list.
    if (it != _layers.end() && it->second.contains(*e)) it->second.pushFront(*e);
    return true;
}

bool Scene::sendToBack(const EntityPtr& e) {
    if (!e || e->_scene != this) return false;
    auto it = _layers.find(e->_layer);
    if (it != _layers.end() && it->second.contains(*e)) it->second.pushBack(*e);
    return true;
}

// Only reports membership; the draw order is not changed.
bool Scene::bringForward(const EntityPtr& e) { return e && e->_scene == this; }

bool Scene::sendBackward(const EntityPtr& e) { return e && e->_scene == this; }

bool Scene::isAtFront(const EntityPtr& e) const {
    if (!e) return false;
    const EntityList* list = nonEmpty(_layers, e->_layer);
    // Compares the raw pointer at the front of the layer's non-empty list with e.
    return list && list->front() == e.get();
}

bool Scene::isAtBack(const EntityPtr& e) const {
    if (!e) return false;
    const EntityList* list = nonEmpty(_layers, e->_layer);
    return list && list->back() == e.get();
}

// ---------------------------------------------------------------- collision queries

template <class Test, class Hit>
void Scene::eachCollidable(const std::string& type, Test&& test, Hit&& hit) const {
    const EntityList* list = nonEmpty(_types, type);
    if (!list) return;
    EntityList::Walk walk(*list);
    while (Entity* at = walk.next()) {
        // Non-collidable entities are skipped before they are held.
        if (!at->collidable) continue;
        EntityPtr e = held(*at);  // held while it is asked
        // The walk stops when hit returns false; collideRect returns false to keep only the first
        // match.
        if (test(*e) && !hit(std::move(e))) return;
    }
}

EntityPtr Scene::collideRect(const std::string& type, double rX, double rY, double rWidth, double rHeight) {
    EntityPtr found;
    eachCollidable(
        type, [&](Entity& e) { return e.collideRect(e.get_x(), e.get_y(), rX, rY, rWidth, rHeight); },
        [&](EntityPtr e) {
            found = std::move(e);
            return false;
        });
    return found;
}

EntityPtr Scene::collidePoint(const std::string& type, double pX, double pY) {
    EntityPtr result;
    eachCollidable(
        type, [&](Entity& e) { return e.collidePoint(e.get_x(), e.get_y(), pX, pY); },
        [&](EntityPtr e) {
            // Every match is visited and the one with the lowest layer number is kept; on equal
            // layers the first found stays. Example: hits on layers 3 and then 1 give the layer-1
            // entity.
            if (!result || e->_layer < result->_layer) result = std::move(e);
            return true;
        });
    return result;
}

EntityPtr Scene::collideLine(const std::string& type, int fromX, int fromY, int toX, int toY, int precision,
                             platform::Point* p) {
    // precision is the step between samples in pixels; anything under 1 is treated as 1.
    if (precision < 1) precision = 1;

    // In doubles: the squared length of a long segment does not fit 32 bits.
    const double spanX = double(toX) - double(fromX);
    const double spanY = double(toY) - double(fromY);
    // A segment shorter than one step is not walked: without p only its end is tested.
    if (std::sqrt(spanX * spanX + spanY * spanY) < precision) {
        if (p) {
            // A zero-length segment is a single point test, and p gets that point whether or not
            // anything is hit.
            if (fromX == toX && fromY == toY) {
                p->x = toX;
                p->y = toY;
                return collidePoint(type, toX, toY);
            }
            // This call does walk the segment: the ends differ, so its integer length is at least
            // 1, which is not below precision 1.
            if (EntityPtr e = collideLine(type, fromX, fromY, toX, toY, 1, p)) return e;
            // That walk stops before the end, which the call without a point
            // tests: test it too, p getting the walk's last sample.
            EntityPtr e = collidePoint(type, toX, toY);
            if (e) {
                const double longest = std::max(std::abs(spanX), std::abs(spanY));
                // p is set one step back from the end, a full pixel along the longer axis.
                // Example: from (0,0) to (3,1) with precision 5, longest is 3 and p becomes (2,
                // 0.667).
                p->x = toX - spanX / longest;
                p->y = toY - spanY / longest;
            }
            return e;
        }
        return collidePoint(type, toX, toY);
    }

    const double xDelta = std::abs(spanX);
    const double yDelta = std::abs(spanY);
    // Both steps start at the full precision in the segment's direction; the shorter axis is
    // scaled below so that each step advances precision pixels along the longer axis.
    double xSign = toX > fromX ? precision : -precision;
    double ySign = toY > fromY ? precision : -precision;
    double x = fromX, y = fromY;

    // With p, a hit between coarse samples is looked for again pixel by pixel
    // from the last free sample. That finer walk stops before the end and may
    // sample other rows, so when it finds nothing the coarse hit stands and p
    // gets the last free coarse sample.
    auto refine = [&](EntityPtr hit) -> EntityPtr {
        // x and y are the sample that hit, or one step past the last sample when the end hit, so
        // stepping back gives the last sample found free; the pixel walk starts there.
        const double freeX = x - xSign, freeY = y - ySign;
        // toInt truncates the free sample's coordinates toward zero.
        if (EntityPtr e = collideLine(type, toInt(freeX), toInt(freeY), toX, toY, 1, p)) return e;
        p->x = freeX;
        p->y = freeY;
        return hit;
    };
    auto onHit = [&](EntityPtr e) -> EntityPtr {
        if (!p) return e;
        // At precision 1 the samples are a pixel apart, so the previous sample is the answer
        // without refining.
        if (precision < 2) {
            p->x = x - xSign;
            p->y = y - ySign;
            return e;
        }
        return refine(std::move(e));
    };

    if (xDelta > yDelta) {
        // Example: from (0,0) to (10,4) at precision 2, xSign is 2 and ySign is 2*4/10 = 0.8. The
        // samples are (0,0), (2,0.8) up to (8,3.2); the loop never samples (10,4).
        ySign *= yDelta / xDelta;
        while (xSign > 0 ? x < toX : x > toX) {
            if (EntityPtr e = collidePoint(type, x, y)) return onHit(std::move(e));
            x += xSign;
            y += ySign;
        }
    } else {
        // yDelta is not 0 here: when both deltas are 0 the length is 0, which was handled above.
        xSign *= xDelta / yDelta;
        while (ySign > 0 ? y < toY : y > toY) {
            if (EntityPtr e = collidePoint(type, x, y)) return onHit(std::move(e));
            x += xSign;
            y += ySign;
        }
    }

    // Only a walk coarser than one pixel tests the end point itself; a precision-1 walk never
    // samples it.
    if (precision > 1) {
        if (!p) return collidePoint(type, toX, toY);
        if (EntityPtr e = collidePoint(type, toX, toY)) return refine(std::move(e));
    }
    if (p) {
        // With no hit, p gets the end point.
        p->x = toX;
        p->y = toY;
    }
    return nullptr;
}

void Scene::collideRectInto(const std::string& type, double rX, double rY, double rWidth, double rHeight,
                            EntityArray& into) {
    // Matches are appended in type-list order; into is not cleared first.
    eachCollidable(
        type, [&](Entity& e) { return e.collideRect(e.get_x(), e.get_y(), rX, rY, rWidth, rHeight); },
        [&](EntityPtr e) {
            into.push_back(std::move(e));
            return true;
        });
}

void Scene::collideCircleInto(const std::string& type, double circleX, double circleY, double radius,
                              EntityArray& into) {
    const EntityList* list = nonEmpty(_types, type);
    if (!list) return;
    const double r2 = radius * radius;
    EntityList::Walk walk(*list);
    // Unlike the other queries this one does not check collidable, and it compares positions only,
    // strictly inside: an entity exactly radius away is left out.
    while (Entity* e = walk.next()) {
        const double dx = e->get_x() - circleX, dy = e->get_y() - circleY;
        if (dx * dx + dy * dy < r2) into.push_back(held(*e));
    }
}

void Scene::collidePointInto(const std::string& type, double pX, double pY, EntityArray& into) {
    eachCollidable(
        type, [&](Entity& e) { return e.collidePoint(e.get_x(), e.get_y(), pX, pY); },
        [&](EntityPtr e) {
            into.push_back(std::move(e));
            return true;
        });
}

// ---------------------------------------------------------------- nearest queries

EntityPtr Scene::nearestToRect(const std::string& type, double x, double y, double width, double height) {
    const EntityList* list = nonEmpty(_types, type);
    if (!list) return nullptr;
    return nearestBy(
        *list,
        [&](const Entity& n) {
            // A candidate's box is its position minus its origin, with its width and height.
            return squareRects(x, y, width, height, n.get_x() - n.originX, n.get_y() - n.originY, n.width, n.height);
        },
        anyEntity);
}

EntityPtr Scene::nearestToEntity(const std::string& type, const Entity& e, bool useHitboxes) {
    if (useHitboxes) return nearestToRect(type, e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height);
    const EntityList* list = nonEmpty(_types, type);
    if (!list) return nullptr;
    // The query point is e's top-left, its position minus its origin, while each candidate is
    // measured at its position.
    return nearestBy(*list, squareDistanceTo(e.get_x() - e.originX, e.get_y() - e.originY), anyEntity);
}

EntityPtr Scene::nearestToClass(const std::string& type, const Entity& e, const EntityClass& classType,
                                bool useHitboxes) {
    if (useHitboxes) return nearestToRect(type, e.get_x() - e.originX, e.get_y() - e.originY, e.width, e.height);
    const EntityList* list = nonEmpty(_types, type);
    if (!list) return nullptr;
    return nearestBy(*list, squareDistanceTo(e.get_x() - e.originX, e.get_y() - e.originY),
                     [&classType](const Entity& n) { return classType.isInstance && classType.isInstance(n); });
}

EntityPtr Scene::nearestToPoint(const std::string& type, double x, double y, bool useHitboxes) {
    const EntityList* list = nonEmpty(_types, type);
    if (!list) return nullptr;
    if (!useHitboxes) return nearestBy(*list, squareDistanceTo(x, y), anyEntity);
    return nearestBy(
        *list,
        [x, y](const Entity& n) {
            return squarePointRect(x, y, n.get_x() - n.originX, n.get_y() - n.originY, n.width, n.height);
        },
        anyEntity);
}

double Scene::squareRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // The squared gap; 0 where the extents meet or overlap on both axes.
    const double gapX = std::max({0.0, x2 - (x1 + w1), x1 - (x2 + w2)});
    const double gapY = std::max({0.0, y2 - (y1 + h1), y1 - (y2 + h2)});
    return gapX * gapX + gapY * gapY;
}

double Scene::squarePointRect(double px, double py, double rx, double ry, double rw, double rh) {
    const bool inColumns = px >= rx && px <= rx + rw;
    const bool inRows = py >= ry && py <= ry + rh;
    if (inColumns && inRows) return 0;
    if (inColumns) {
        // Inside the columns the gap is vertical only: below the top edge it is measured from the
        // bottom edge, otherwise up to the top edge.
        const double g = py > ry ? py - (ry + rh) : ry - py;
        return g * g;
    }
    if (inRows) {
        const double g = px > rx ? px - (rx + rw) : rx - px;
        return g * g;
    }
    // Outside both ranges the offsets run to the nearest corner, and their signs vanish once
    // squared. Example: point (0,0) and rect (3,4,2,2) give gx = -3 and gy = -4, so the result is
    // 25.
    const double gx = px > rx ? px - (rx + rw) : px - rx;
    const double gy = py > ry ? py - (ry + rh) : py - ry;
    return gx * gx + gy * gy;
}

// ---------------------------------------------------------------- counts and accessors

int Scene::get_count() const { return int(_update.size()); }

int Scene::typeCount(const std::string& type) const {
    const EntityList* list = nonEmpty(_types, type);
    return list ? int(list->size()) : 0;
}

int Scene::classCount(const std::string& classPath) const {
    auto it = _classCount.find(classPath);
    // A class's count stays in the map, at 0, after its last member leaves, since addUpdate never
    // erases entries.
    return it == _classCount.end() ? 0 : it->second;
}

int Scene::layerCount(int layer) const {
    const EntityList* list = nonEmpty(_layers, layer);
    return list ? int(list->size()) : 0;
}

EntityPtr Scene::get_first() const { return _update.empty() ? nullptr : held(*_update.front()); }

int Scene::get_layers() const { return int(_layerList.size()); }

const EntityList* Scene::entitiesForType(const std::string& type) const { return nonEmpty(_types, type); }

EntityPtr Scene::classFirst(const EntityClass& cls) const {
    if (!cls.isInstance) return nullptr;
    // Walks every member in update-list order and returns the first that isInstance accepts.
    for (Entity* e : _update) {
        if (cls.isInstance(*e)) return held(*e);
    }
    return nullptr;
}

EntityPtr Scene::layerFirst(int layer) const {
    const EntityList* list = nonEmpty(_layers, layer);
    return list ? held(*list->front()) : nullptr;
}

EntityPtr Scene::layerLast(int layer) const {
    const EntityList* list = nonEmpty(_layers, layer);
    return list ? held(*list->back()) : nullptr;
}

// The farthest entity is the back of the last layer in _layerList, and the nearest is the front of
// the first layer.
EntityPtr Scene::get_farthest() const { return _layerList.empty() ? nullptr : layerLast(_layerList.back()); }

EntityPtr Scene::get_nearest() const { return _layerList.empty() ? nullptr : layerFirst(_layerList.front()); }

// An empty layer list also gives 0.
int Scene::get_layerFarthest() const { return _layerList.empty() ? 0 : _layerList.back(); }

int Scene::get_layerNearest() const { return _layerList.empty() ? 0 : _layerList.front(); }

int Scene::get_uniqueTypes() const {
    int n = 0;
    // Empty lists kept in the map during a walk are not counted.
    for (const auto& [type, list] : _types) n += list.empty() ? 0 : 1;
    return n;
}

void Scene::getType(const std::string& type, EntityArray& into) const {
    if (const EntityList* list = nonEmpty(_types, type)) {
        // Entities are appended to into in list order; into is not cleared first.
        for (Entity* e : *list) into.push_back(held(*e));
    }
}

void Scene::getClass(const EntityClass& cls, EntityArray& into) const {
    if (!cls.isInstance) return;
    for (Entity* e : _update) {
        if (cls.isInstance(*e)) into.push_back(held(*e));
    }
}

void Scene::getLayer(int layer, EntityArray& into) const {
    if (const EntityList* list = nonEmpty(_layers, layer)) {
        for (Entity* e : *list) into.push_back(held(*e));
    }
}

void Scene::getAll(EntityArray& into) const {
    for (Entity* e : _update) into.push_back(held(*e));
}

EntityPtr Scene::getInstance(const std::string& name) const {
    auto it = _entityNames.find(name);
    return it == _entityNames.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- by name

namespace {

/// A read-only scene property without a stored value: a plain read gives the
/// value a never-set field would hold.
template <class Get>
Member sceneProperty(const char* name, Get get, MemberValue plain) {
    // A plain read returns the fixed value without calling the getter. Example: a plain read of
    // mouseX gives 0, while a property read gives the live mouse position.
    return Members<Scene>::custom(
        name, [get, plain](const Scene& s, bool property) { return property ? member::toValue((s.*get)()) : plain; });
}

}  // namespace

const MemberTable& Scene::members() const {
    using M = Members<Scene>;
    // Built once, on the first call. Scene's entries come before Tweener's, and a name that Scene
    // repeats hides Tweener's entry. The internal containers are object members, which read as
    // null. count uses M::property, so a plain read of count also calls get_count, unlike the
    // sceneProperty entries.
    static const MemberTable table = Tweener::members().with({
        M::field("visible", &Scene::visible),
        M::object("camera", &Scene::camera),
        sceneProperty("mouseX", &Scene::get_mouseX, 0),
        sceneProperty("mouseY", &Scene::get_mouseY, 0),
        M::constant("sprite", &Scene::sprite),
        M::property("count", &Scene::get_count),
        sceneProperty("first", &Scene::get_first, {}),
        sceneProperty("layers", &Scene::get_layers, 0),
        sceneProperty("farthest", &Scene::get_farthest, {}),
        sceneProperty("nearest", &Scene::get_nearest, {}),
        sceneProperty("layerFarthest", &Scene::get_layerFarthest, 0),
        sceneProperty("layerNearest", &Scene::get_layerNearest, 0),
        sceneProperty("uniqueTypes", &Scene::get_uniqueTypes, 0),
        M::object("_add", &Scene::_add),
        M::object("_remove", &Scene::_remove),
        M::object("_recycle", &Scene::_recycle),
        M::object("_update", &Scene::_update),
        M::object("_layerList", &Scene::_layerList),
        M::object("_layerDisplay", &Scene::_layerDisplay),
        M::object("_layers", &Scene::_layers),
        M::object("_classCount", &Scene::_classCount),
        M::object("_types", &Scene::_types),
        M::object("_recycled", &Scene::_recycled),
        M::object("_entityNames", &Scene::_entityNames),
    });
    return table;
}

}  // namespace vornik
