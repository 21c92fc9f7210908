/*
 * Exercises Scene's membership lifecycle: add and remove only queue changes, and updateLists
 * applies them, runs the added and removed hooks, and keeps the member, layer and type lists in
 * order. Probes made by probe() write "tag.hook" entries to the shared log, and joined() flattens
 * that log, so each expected string pins both which hooks ran and their order. Further tests cover
 * layer order and visibility, draw order within a layer, what update and render skip, class counts
 * and names, the recycle chains behind create, the addGraphic and addMask helpers, and hooks that
 * change lists during a walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "scene_fixtures.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/masks/Hitbox.h"

using namespace vornik;
using namespace scene_test;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }

    // Probes share the fixture's log, so their hooks are recorded there.
    std::shared_ptr<Probe> probe(const std::string& tag) { return std::make_shared<Probe>(tag, &log); }

    /// The tags of a list, joined with spaces.
    template <class List>
    static std::string tags(const List& list) {
        std::string out;
        for (const auto& e : list) {
            if (!out.empty()) out += " ";
            // The cast is unchecked, so lists passed here must hold Probe entities only.
            out += static_cast<Probe&>(*e).tag;
        }
        return out;
    }
    static std::string joined(const Log& l) {
        std::string out;
        for (const auto& s : l) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    /// The tags of the members, of a layer's members and of a type's, in list order.
    static std::string members(const Scene& s) {
        // getAll appends, so a fresh array is used on each call.
        EntityArray all;
        s.getAll(all);
        return tags(all);
    }
    static std::string layer(const Scene& s, int layer) {
        EntityArray all;
        s.getLayer(layer, all);
        return tags(all);
    }
    static std::string type(const Scene& s, const std::string& type) {
        EntityArray all;
        s.getType(type, all);
        return tags(all);
    }
    /// Whether an entity is linked to a next one in a recycle chain (read by name).
    static bool chained(const Entity& e) {
        MemberValue next;
        // getMember reads the field by name into a variant; a missing member and a monostate value
        // both count as unlinked.
        return e.getMember("_recycleNext", next) && !std::holds_alternative<std::monostate>(next);
    }

    Scene scene;
    Log log;
};

// Membership changes queued before one updateLists, and what they give.
struct ListCase {
    const char* name;
    std::function<void(Scene&, Probe& a, Probe& b, const EntityPtr& pa, const EntityPtr& pb)> queue;
    const char* members;  // update list afterwards
    const char* hooks;    // hooks run by the updateLists
};

TEST_F(SceneTest, QueuedMembershipIsAppliedByUpdateLists) {
    const ListCase cases[] = {
        {"add joins in call order",
         [](Scene& s, Probe&, Probe&, auto& a, auto& b) {
             s.add(b);
             s.add(a);
         },
         "b a", "b.added a.added"},
        {"add then remove of a free entity never joins",
         [](Scene& s, Probe&, Probe&, auto& a, auto&) {
             s.add(a);
             s.remove(a);
         },
         "", ""},
        {"remove then add of a free entity: the removal cancels the add",
         [](Scene& s, Probe&, Probe&, auto& a, auto&) {
             s.remove(a);
             s.add(a);
         },
         "", ""},
        {"add twice joins once",
         [](Scene& s, Probe&, Probe&, auto& a, auto&) {
             s.add(a);
             s.add(a);
         },
         "a", "a.added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        log.clear();
        auto a = probe("a"), b = probe("b");
        // All of a case's calls are queued before the single updateLists below.
        c.queue(s, *a, *b, a, b);
        s.updateLists();
        EXPECT_EQ(members(s), c.members);
        EXPECT_EQ(joined(log), c.hooks);
        for (auto* e : {a.get(), b.get()}) {
            // Tags are single letters, so finding one in the members string is enough to tell
            // membership; get_scene must then be s for members and null for the rest.
            const bool member = members(s).find(e->tag) != std::string::npos;
            EXPECT_EQ(e->get_scene(), member ? &s : nullptr);
        }
    }
}

TEST_F(SceneTest, MembersLeavingAndRejoining) {
    // remove + add of a member, in either order: leaves, then joins again at the tails.
    for (bool removeFirst : {true, false}) {
        SCOPED_TRACE(removeFirst ? "remove, add" : "add, remove");
        Scene s;
        auto a = probe("a"), b = probe("b"), c = probe("c");
        a->set_type("t");
        b->set_type("t");
        // a and b share type t; addList joins all three in vector order.
        s.addList(std::vector<EntityPtr>{a, b, c});
        s.updateLists();
        log.clear();
        if (removeFirst) {
            s.remove(a);
            s.add(a);
        } else {
            s.add(a);
            s.remove(a);
        }
        s.updateLists();
        EXPECT_EQ(joined(log), "a.removed a.added");
        // a rejoins at the tail of the member and layer lists, but heads the type list because
        // type lists run from the last joined.
        EXPECT_EQ(members(s), "b c a");
        EXPECT_EQ(layer(s, 0), "b c a");
        EXPECT_EQ(type(s, "t"), "a b");
    }

    auto c = probe("c");
    scene.add(c);
    scene.add(probe("d"));
    scene.updateLists();
    // adding a member again changes nothing
    log.clear();
    // Adding a current member runs no hook and leaves the count at 2.
    scene.add(c);
    scene.updateLists();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(scene.get_count(), 2);

    // a second removal of the same entity has no effect
    scene.remove(c);
    scene.remove(c);
    scene.updateLists();
    EXPECT_EQ(joined(log), "c.removed");
    EXPECT_EQ(scene.get_count(), 1);
}

TEST_F(SceneTest, UpdateListsWithoutAdditionsKeepsThemQueued) {
    auto a = probe("a"), b = probe("b");
    scene.add(a);
    scene.updateLists();
    scene.add(b);
    scene.remove(a);
    // With false, the removal of a is applied but b stays queued: the count drops to 0 and b has
    // no scene yet.
    scene.updateLists(false);
    EXPECT_EQ(scene.get_count(), 0);
    EXPECT_EQ(b->get_scene(), nullptr);
    scene.updateLists();
    EXPECT_EQ(members(scene), "b");
}

TEST_F(SceneTest, RemoveAllStillLetsQueuedAdditionsJoin) {
    auto a = probe("a"), b = probe("b"), c = probe("c");
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    scene.add(c);
    // removeAll removes the joined a and b, yet the queued c still joins in the same updateLists;
    // the log shows both removals before c.added.
    scene.removeAll();
    scene.updateLists();
    EXPECT_EQ(members(scene), "c");
    EXPECT_EQ(joined(log), "a.added b.added a.removed b.removed c.added");
}

TEST_F(SceneTest, EntitiesAddedDuringUpdateJoinNextFrame) {
    // One frame as the engine runs it: lists, update, lists without additions, render.
    auto frame = [&] {
        // Additions join only here, at the start of a frame; the second call applies removals
        // alone.
        scene.updateLists();
        scene.update();
        scene.updateLists(false);
        scene.render();
    };
    auto spawner = probe("s");
    auto child = probe("c");
    auto graphic = std::make_shared<RecordingGraphic>();
    child->set_graphic(graphic);
    scene.add(spawner);
    frame();
    log.clear();

    // Queued after the frame's first updateLists, c is held over by updateLists(false), so it
    // neither updates nor renders this frame.
    scene.add(child);  // as if queued by the spawner's update
    scene.update();
    scene.updateLists(false);
    scene.render();
    EXPECT_EQ(child->get_scene(), nullptr);
    EXPECT_EQ(graphic->renders, 0);

    log.clear();
    frame();
    // The next frame joins c first, then updates and renders in member order.
    EXPECT_EQ(joined(log), "c.added s.update c.update s.render c.render");
    EXPECT_EQ(graphic->renders, 1);

    // removed during an update: leaves at the end of it and is not drawn that frame
    log.clear();
    scene.update();
    // Removed after the update walk, c leaves at updateLists(false), before render, so no c.render
    // appears.
    scene.remove(child);
    scene.updateLists(false);
    scene.render();
    EXPECT_EQ(joined(log), "s.update c.update c.removed s.render");
}

TEST_F(SceneTest, HookThatQueuesDuringAPassIsHandledInTheSamePass) {
    struct Chain : Probe {
        using Probe::Probe;
        EntityPtr next;
        // This hook queues b's removal while updateLists is applying a's; the same call handles
        // it, so the count ends at 0.
        void removed() override {
            Probe::removed();
            if (next) get_scene()->remove(next);
        }
    };
    auto a = std::make_shared<Chain>("a", &log);
    auto b = probe("b");
    a->next = b;
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    scene.remove(a);
    scene.updateLists();
    EXPECT_EQ(scene.get_count(), 0);
    EXPECT_EQ(joined(log), "a.added b.added a.removed b.removed");
}

TEST_F(SceneTest, AnotherScenesEntityIsIgnored) {
    Scene other;
    auto a = probe("a");
    other.add(a);
    other.updateLists();
    // a belongs to other, so add and remove through scene change neither a nor either count.
    scene.add(a);
    scene.remove(a);
    scene.updateLists();
    EXPECT_EQ(a->get_scene(), &other);
    EXPECT_EQ(other.get_count(), 1);
    EXPECT_EQ(scene.get_count(), 0);
}

TEST_F(SceneTest, LayersAreOrderedHighestFirstAndDroppedWhenEmpty) {
    auto a = probe("a"), b = probe("b"), c = probe("c");
    // The layers used are 5, 0 and 10.
    a->set_layer(5);
    c->set_layer(10);
    scene.addList(std::vector<EntityPtr>{a, b, c});
    scene.updateLists();
    EXPECT_EQ(scene.get_layers(), 3);
    EXPECT_EQ(scene.get_layerNearest(), 10);
    EXPECT_EQ(scene.get_layerFarthest(), 0);

    log.clear();
    scene.render();
    // render walks layers from the highest number: 10, then 5, then 0.
    EXPECT_EQ(joined(log), "c.render a.render b.render");

    scene.showLayer(5, false);
    scene.remove(a);
    scene.updateLists();
    // Layer 5 is dropped once empty, even though it is hidden.
    EXPECT_EQ(scene.get_layers(), 2);
    EXPECT_EQ(scene.layerCount(5), 0);
    EXPECT_EQ(scene.layerFirst(5), nullptr);
    // the hidden state outlives the layer
    scene.add(a);
    scene.updateLists();
    EXPECT_FALSE(scene.layerVisible(5));
    // A layer that never held an entity reads as visible.
    EXPECT_TRUE(scene.layerVisible(3));
    log.clear();
    scene.render();
    EXPECT_EQ(joined(log), "c.render b.render");
}

TEST_F(SceneTest, LayerSetterMovesAMemberAtOnce) {
    auto a = probe("a"), b = probe("b");
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    // set_layer on a member refiles it at once, without updateLists.
    a->set_layer(-3);
    EXPECT_EQ(scene.get_layers(), 2);
    EXPECT_EQ(scene.get_layerNearest(), 0);
    EXPECT_EQ(scene.get_layerFarthest(), -3);
    EXPECT_EQ(layer(scene, -3), "a");
    EXPECT_EQ(layer(scene, 0), "b");
    // Layer 0 empties and is dropped, leaving -3 alone.
    b->set_layer(-3);
    EXPECT_EQ(scene.get_layers(), 1);
    EXPECT_EQ(scene.get_layerNearest(), -3);
    EXPECT_EQ(layer(scene, -3), "a b");
}

TEST_F(SceneTest, LayerOrderHoldsForExtremeLayerNumbers) {
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    for (int layer : {0, big, small, -1, 1}) {
        auto e = probe(std::to_string(layer));
        e->set_layer(layer);
        scene.add(e);
    }
    scene.updateLists();
    log.clear();
    scene.render();  // the layers in order, highest first
    EXPECT_EQ(joined(log),
              std::to_string(big) + ".render 1.render 0.render -1.render " + std::to_string(small) + ".render");
    // Subtracting int's minimum from its maximum would not fit an int; these check that the signs
    // still put the higher layer first.
    EXPECT_GT(scene.layerSort(small, big), 0);
    EXPECT_LT(scene.layerSort(big, small), 0);
}

TEST_F(SceneTest, DrawOrderWithinALayer) {
    auto a = probe("a"), b = probe("b"), c = probe("c"), stranger = probe("x");
    scene.addList(std::vector<EntityPtr>{a, b, c});
    scene.updateLists();

    // The front of a layer is the start of its list, and render draws the list in that order, as
    // the log at the end shows.
    EXPECT_TRUE(scene.bringToFront(c));
    EXPECT_EQ(layer(scene, 0), "c a b");
    EXPECT_TRUE(scene.isAtFront(c));
    EXPECT_TRUE(scene.sendToBack(a));
    EXPECT_EQ(layer(scene, 0), "c b a");
    EXPECT_TRUE(scene.isAtBack(a));
    EXPECT_TRUE(scene.bringForward(b));
    // Moving b one step forward and then one back restores c b a.
    EXPECT_TRUE(scene.sendBackward(b));
    EXPECT_EQ(layer(scene, 0), "c b a");

    // An entity that is not a member makes every reorder call return false and changes nothing.
    EXPECT_FALSE(scene.bringToFront(stranger));
    EXPECT_FALSE(scene.sendToBack(stranger));
    EXPECT_FALSE(scene.bringForward(stranger));
    EXPECT_FALSE(scene.sendBackward(stranger));
    // No member uses layer 7, so both checks answer false.
    stranger->set_layer(7);
    EXPECT_FALSE(scene.isAtFront(stranger));
    EXPECT_FALSE(scene.isAtBack(stranger));

    log.clear();
    scene.render();
    EXPECT_EQ(joined(log), "c.render b.render a.render");
}

TEST_F(SceneTest, UpdateSkipsInactiveEntitiesButNotActiveGraphics) {
    auto a = probe("a"), b = probe("b");
    auto ga = std::make_shared<RecordingGraphic>(), gb = std::make_shared<RecordingGraphic>();
    ga->active = true;
    gb->active = false;
    a->set_graphic(ga);
    b->set_graphic(gb);
    a->active = false;
    b->visible = false;
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    log.clear();
    scene.update();
    scene.render();
    // a is inactive and logs no update, yet its active graphic is still updated once; b updates
    // but is invisible, so it is not rendered; gb is inactive and never updated.
    EXPECT_EQ(joined(log), "b.update a.render");
    EXPECT_EQ(ga->updates, 1);
    EXPECT_EQ(gb->updates, 0);
}

TEST_F(SceneTest, ClassCountsAndNames) {
    auto a = probe("a"), b = probe("b");
    auto s = std::make_shared<SubProbe>("s", &log);
    a->set_name("hero");
    b->set_name("hero");
    scene.addList(std::vector<EntityPtr>{a, b, s});
    scene.updateLists();
    // classCount looks classes up by their name string.
    EXPECT_EQ(scene.classCount("Probe"), 2);
    EXPECT_EQ(scene.classCount("SubProbe"), 1);
    // Two members share the name hero; the lookup returns b, which joined later.
    EXPECT_EQ(scene.getInstance("hero"), b);

    // when either holder leaves, the name is no longer mapped
    scene.remove(a);
    // a's departure unmaps hero, even though b still carries the name.
    scene.updateLists();
    EXPECT_EQ(scene.classCount("Probe"), 1);
    EXPECT_EQ(scene.getInstance("hero"), nullptr);

    scene.remove(b);
    scene.updateLists();
    EXPECT_EQ(scene.classCount("Probe"), 0);
}

TEST_F(SceneTest, RecycleAndCreate) {
    auto a = probe("a");
    a->x = 42;
    scene.add(a);
    scene.updateLists();
    // recycle returns the entity and queues its removal, which updateLists applies.
    EXPECT_EQ(scene.recycle(a), a);
    scene.updateLists();
    EXPECT_EQ(a->get_scene(), nullptr);

    // With default arguments, create takes the head of the Probe chain, unchanged, and queues it
    // for adding, as checked at the end.
    auto again = scene.create<Probe>();
    EXPECT_EQ(again, a);  // the very entity, not reset
    EXPECT_EQ(again->x, 42);
    EXPECT_FALSE(chained(*again));

    // With false and constructor arguments on an empty chain, create builds a new Probe from them
    // and does not queue it.
    auto fresh = scene.create<Probe>(false, "f", nullptr, 3.0, 4.0);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->tag, "f");
    EXPECT_EQ(fresh->x, 3);

    // through a class descriptor
    auto made = scene.create(EntityClass::of<SubProbe>(), false);
    EXPECT_EQ(made->get_class(), "SubProbe");

    scene.updateLists();
    EXPECT_EQ(a->get_scene(), &scene);       // queued for adding
    EXPECT_EQ(fresh->get_scene(), nullptr);  // not queued
    EXPECT_EQ(made->get_scene(), nullptr);
}

TEST_F(SceneTest, RecyclingTwiceOrTheTailKeepsTheChainFinite) {
    auto a = probe("a"), b = probe("b");
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    scene.recycle(a);
    // A second recycle in the same pass adds no second link, so a is not chained to itself.
    scene.recycle(a);  // twice in one pass
    scene.updateLists();
    EXPECT_FALSE(chained(*a));

    // b is recycled after a, so the chain runs b -> a; recycling both again below leaves it as it
    // is.
    scene.recycle(b);
    scene.updateLists();
    scene.recycle(a);  // a is the chain's tail now
    scene.recycle(b);  // and b its head
    scene.updateLists();

    // The chain is b -> a and ends.
    EXPECT_TRUE(chained(*b));
    EXPECT_FALSE(chained(*a));
    // create pops the head b, then a; with the chain empty, the third call builds a new entity.
    EXPECT_EQ(scene.create<Probe>(false), b);
    EXPECT_EQ(scene.create<Probe>(false), a);
    auto third = scene.create<Probe>(false);
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);

    // a recycled entity of one scene is not linked into another's chain
    Scene other;
    scene.recycle(a);
    scene.updateLists();
    // a already sits in scene's chain, so other does not take it, and other.create builds a new
    // entity.
    other.recycle(a);
    other.updateLists();
    EXPECT_NE(other.create<Probe>(false), a);
}

TEST_F(SceneTest, ClearRecycledUnlinksEveryChain) {
    auto a = probe("a"), b = probe("b");
    auto s = std::make_shared<SubProbe>("s");
    // Entities that were never added can be recycled too; each class keeps its own chain.
    for (auto& e : std::vector<EntityPtr>{a, b, s}) scene.recycle(e);
    scene.updateLists();
    EXPECT_TRUE(chained(*b));  // b -> a
    // Only the Probe chain is cleared; the SubProbe chain keeps s.
    scene.clearRecycled(EntityClass::of<Probe>());
    EXPECT_FALSE(chained(*b));
    auto made = scene.create<Probe>(false);
    EXPECT_NE(made, a);
    EXPECT_NE(made, b);
    EXPECT_EQ(scene.create<SubProbe>(false), s);  // the other class's chain stays

    scene.recycle(s);
    scene.recycle(a);
    scene.updateLists();
    // clearRecycledAll empties the chains of every class.
    scene.clearRecycledAll();
    EXPECT_NE(scene.create<SubProbe>(false), s);
    EXPECT_NE(scene.create<Probe>(false), a);
    // unlinked entities can be recycled again
    scene.recycle(a);
    // Once unlinked, a can be recycled and handed out again.
    scene.updateLists();
    EXPECT_EQ(scene.create<Probe>(false), a);
}

TEST_F(SceneTest, AddGraphicAndAddMask) {
    auto g = std::make_shared<RecordingGraphic>();
    // addGraphic(graphic, layer, x, y) returns the entity it made, visible but inactive.
    EntityPtr eg = scene.addGraphic(g, 3, 1.5, 2.5);
    auto m = std::make_shared<masks::Hitbox>(4, 4);
    // addMask makes an invisible, inactive entity holding the mask, here with the empty type.
    EntityPtr em = scene.addMask(m, "");
    // With a type and a position, the new entity is counted under solid and placed at (7,8).
    EntityPtr et = scene.addMask(std::make_shared<masks::Hitbox>(), "solid", 7, 8);
    scene.updateLists();

    EXPECT_EQ(eg->get_graphic(), g);
    EXPECT_EQ(eg->get_layer(), 3);
    EXPECT_EQ(eg->x, 1.5);
    EXPECT_TRUE(eg->visible);
    EXPECT_FALSE(eg->active);
    EXPECT_EQ(em->get_mask(), m);
    EXPECT_EQ(em->get_type(), "");
    EXPECT_FALSE(em->visible);
    EXPECT_FALSE(em->active);
    EXPECT_EQ(scene.typeCount("solid"), 1);
    EXPECT_EQ(et->x, 7);
    EXPECT_EQ(scene.get_count(), 3);
}

TEST_F(SceneTest, MousePositionAddsTheCameraTruncated) {
    // With the pointer at (0,0), the camera gives -10.5 and 2.75, which truncate toward zero to
    // -10 and 2.
    scene.camera.setTo(-10.5, 2.75);
    VNK::screen.reset();  // no screen: the pointer reads (0, 0)
    EXPECT_EQ(scene.get_mouseX(), -10);
    EXPECT_EQ(scene.get_mouseY(), 2);
}

TEST_F(SceneTest, DestroyedSceneLeavesItsEntitiesFree) {
    auto a = probe("a");
    {
        Scene s;
        // Destroying the scene leaves a free, with get_scene null again.
        s.add(a);
        s.updateLists();
        EXPECT_EQ(a->get_scene(), &s);
    }
    EXPECT_EQ(a->get_scene(), nullptr);
}

}  // namespace

namespace {

// Hooks that refile entities while the scene walks its lists.
class Mover : public Probe {
public:
    using Probe::Probe;
    // The layer that the render hook moves this entity to.
    int toLayer = 0;
    // When set, update applies the queued list changes in the middle of the scene's update walk.
    bool dropOthers = false;
    void update() override {
        Probe::update();
        if (dropOthers) {
            get_scene()->updateLists();  // applies queued removals in the middle of the update walk
        }
    }
    void render() override {
        Probe::render();
        // Refiling inside render changes the layer lists while they are being walked.
        set_layer(toLayer);
    }
};

TEST_F(SceneTest, HooksMayRefileEntitiesDuringAWalk) {
    auto a = std::make_shared<Mover>("a", &log), b = std::make_shared<Mover>("b", &log);
    a->set_layer(1);
    a->toLayer = 5;  // leaves layer 1 empty while it is walked
    b->toLayer = 0;
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    // After the walk, a sits in layer 5 and b stays in 0, so layer 1 has been dropped and two
    // layers remain.
    scene.render();
    EXPECT_EQ(scene.get_layers(), 2);
    EXPECT_EQ(scene.get_layerNearest(), 5);
    EXPECT_EQ(scene.get_layerFarthest(), 0);

    auto c = probe("c");
    scene.add(c);
    scene.updateLists();
    // The removals of c and b are queued; a's update applies them mid-walk, so neither of them
    // updates, and only a remains.
    scene.remove(c);
    scene.remove(b);
    a->dropOthers = true;
    log.clear();
    scene.update();
    EXPECT_EQ(joined(log), "a.update c.removed b.removed");
    EXPECT_EQ(scene.get_count(), 1);
}

}  // namespace
