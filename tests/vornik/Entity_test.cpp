/*
 * Tests Entity: its defaults, how its setters refile it in a Scene's layer, type and name lists,
 * how graphics pile up and are rendered against a camera, hitbox and origin helpers, by-name
 * members, and distances. Each test starts from reset globals and an empty fixture Scene, whose
 * layer and type lists are read back as space-joined Probe tags. Entities added to the scene show
 * up in its lists only after updateLists, so each test calls it before querying.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "scene_fixtures.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/masks/Hitbox.h"

using namespace vornik;
using namespace scene_test;

namespace {

class EntityTest : public ::testing::Test {
protected:
    // Globals such as VNK::camera, VNK::width and VNK::height are set by some tests, so they are
    // reset before each one.
    void SetUp() override { resetGlobals(); }

    /// The tags of a layer's members and of a type's, in list order.
    std::string layer(int layer) const {
        EntityArray list;
        scene.getLayer(layer, list);
        return tags(list);
    }
    std::string type(const std::string& type) const {
        EntityArray list;
        scene.getType(type, list);
        return tags(list);
    }
    static std::string tags(const EntityArray& list) {
        std::string out;
        // The cast is unchecked, so every entity in a list read here must be a Probe; the
        // separator is skipped before the first tag, giving "a b" rather than " a b".
        for (const auto& e : list) out += (out.empty() ? "" : " ") + static_cast<Probe&>(*e).tag;
        return out;
    }

    Scene scene;
};

TEST_F(EntityTest, NewEntityDefaults) {
    Entity e;
    EXPECT_EQ(e.get_type(), "");
    EXPECT_EQ(e.get_name(), "");
    EXPECT_EQ(e.get_layer(), 0);
    EXPECT_EQ(e.width, 0);
    EXPECT_EQ(e.height, 0);
    EXPECT_EQ(e.originX, 0);
    EXPECT_TRUE(e.visible);
    EXPECT_TRUE(e.collidable);
    EXPECT_TRUE(e.active);
    EXPECT_FALSE(e.followCamera);
    // A new entity already owns its default HITBOX mask, and that mask points back at it.
    EXPECT_EQ(e.HITBOX->get_parent(), &e);
    EXPECT_EQ(e.get_scene(), nullptr);
    EXPECT_EQ(e.toString(), "com.vornik.Entity");
    EXPECT_EQ(Probe().toString(), "Probe");
    EXPECT_EQ(SubProbe().get_class(), "SubProbe");

    auto g = std::make_shared<RecordingGraphic>();
    auto m = std::make_shared<masks::Hitbox>(4, 2, 1, 1);
    // Arguments are x, y, graphic and mask; the mask is parented to the entity and pushes its box
    // in, so Hitbox(4, 2, 1, 1) gives width 4 and an x offset of 1 that becomes originX -1.
    Entity full(3, 4, g, m);
    EXPECT_EQ(full.x, 3);
    EXPECT_EQ(full.get_graphic(), g);
    EXPECT_EQ(m->get_parent(), &full);
    EXPECT_EQ(full.width, 4);
    EXPECT_EQ(full.originX, -1);
}

TEST_F(EntityTest, SettersRefileAMember) {
    auto a = std::make_shared<Probe>("a"), b = std::make_shared<Probe>("b");
    a->set_type("t");
    b->set_type("t");
    scene.add(a);
    scene.add(b);
    // Without this the two adds are still pending and layer 0 would read empty.
    scene.updateLists();

    // the same layer again leaves the render list alone
    a->set_layer(0);
    EXPECT_EQ(layer(0), "a b");
    // Moving to layer 2 takes a out of layer 0's list, leaving b alone there.
    a->set_layer(2);
    EXPECT_EQ(layer(2), "a");
    EXPECT_EQ(layer(0), "b");

    // set_type returns the new type; the empty type takes a out of every type list.
    EXPECT_EQ(a->set_type(""), "");
    EXPECT_EQ(type("t"), "b");
    a->set_type("u");
    EXPECT_EQ(scene.typeCount("u"), 1);
    b->set_type("u");
    // Once its last member leaves, the type's list is dropped, not kept empty.
    EXPECT_EQ(scene.entitiesForType("t"), nullptr);
    // "b a" although a joined "u" first: a member joining a type list goes ahead of the earlier
    // ones.
    EXPECT_EQ(type("u"), "b a");

    a->set_name("hero");
    b->set_name("hero");
    // Two entities with one name: the later set_name wins the lookup.
    EXPECT_EQ(scene.getInstance("hero"), b);
    a->set_name("");  // drops the entry whatever it maps to
    EXPECT_EQ(scene.getInstance("hero"), nullptr);
    b->set_name("boss");
    EXPECT_EQ(scene.getInstance("boss"), b);

    // outside a scene only the fields change
    auto free = std::make_shared<Probe>("f");
    free->set_type("t");
    free->set_layer(9);
    free->set_name("f");
    EXPECT_EQ(free->get_type(), "t");
    EXPECT_EQ(scene.typeCount("t"), 0);
    EXPECT_EQ(scene.layerCount(9), 0);
    EXPECT_EQ(scene.getInstance("f"), nullptr);
}

TEST_F(EntityTest, AddGraphicBuildsAListOnTheSecond) {
    Entity e;
    auto g1 = std::make_shared<RecordingGraphic>(), g2 = std::make_shared<RecordingGraphic>(),
         g3 = std::make_shared<RecordingGraphic>();
    EXPECT_EQ(e.addGraphic(g1), g1);
    EXPECT_EQ(e.get_graphic(), g1);
    e.addGraphic(g2);
    auto list = std::dynamic_pointer_cast<graphics::Graphiclist>(e.get_graphic());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get_children(), (std::vector<GraphicPtr>{g1, g2}));
    e.addGraphic(g3);
    EXPECT_EQ(e.get_graphic(), list);
    EXPECT_EQ(list->get_count(), 3);

    // a graphic of the other drawing path is refused; the entity keeps its graphic
    Entity f;
    f.addGraphic(g1);
    auto atlas = std::make_shared<RecordingGraphic>();
    // With blit off this graphic takes the other drawing path from g1, so mixing them is refused.
    atlas->blit = false;
    EXPECT_THROW(f.addGraphic(atlas), std::runtime_error);
    EXPECT_EQ(f.get_graphic(), g1);
}

TEST_F(EntityTest, RenderHandsThePointAndCamera) {
    auto g = std::make_shared<RecordingGraphic>();
    auto e = std::make_shared<Entity>(10, 20, g);
    VNK::camera->setTo(3, 4);

    e->render();  // outside a scene: the global camera
    EXPECT_EQ(g->renders, 1);
    EXPECT_EQ(g->lastPoint.x, 10);
    EXPECT_EQ(g->lastPoint.y, 20);
    EXPECT_EQ(g->lastCamera.x, 3);

    e->followCamera = true;
    e->render();
    // followCamera adds the camera to the entity's point: 10 + 3 = 13 and 20 + 4 = 24.
    EXPECT_EQ(g->lastPoint.x, 13);
    EXPECT_EQ(g->lastPoint.y, 24);

    g->relative = false;
    e->render();
    // A graphic that is not relative is drawn at the origin, whatever the entity's position.
    EXPECT_EQ(g->lastPoint.x, 0);
    EXPECT_EQ(g->lastPoint.y, 0);

    scene.camera.setTo(-7, 8);
    scene.add(e);
    scene.updateLists();
    e->render();  // in a scene: the scene's camera
    EXPECT_EQ(g->lastCamera.x, -7);
    EXPECT_EQ(g->lastCamera.y, 8);

    g->blit = false;
    e->set_layer(6);
    e->render();
    // With blit off the atlas path runs instead of the plain render, and it is given the entity's
    // layer.
    EXPECT_EQ(g->atlasRenders, 1);
    EXPECT_EQ(g->lastLayer, 6);

    g->set_visible(false);
    e->render();
    // Four plain renders and one atlas render make 5; the invisible graphic's render is skipped.
    EXPECT_EQ(g->renders + g->atlasRenders, 5);
}

TEST_F(EntityTest, OnCamera) {
    VNK::width = 100;
    VNK::height = 50;
    auto e = std::make_shared<Entity>(500, 500);
    // The 10x10 box at (500, 500) lies far outside a 100x50 view at (0, 0).
    e->setHitbox(10, 10);
    EXPECT_FALSE(e->get_onCamera());
    scene.add(e);
    scene.updateLists();
    EXPECT_FALSE(e->get_onCamera());
    scene.camera.setTo(450, 455);
    // The view now spans x 450 to 550 and y 455 to 505, which takes in the box at (500, 500).
    EXPECT_TRUE(e->get_onCamera());
}

TEST_F(EntityTest, HitBoxHelpers) {
    Entity e;
    e.setHitbox(5, 3);
    e.centerOrigin();
    // Halving a 5x3 box truncates: 5/2 gives 2 and 3/2 gives 1.
    EXPECT_EQ(e.originX, 2);
    EXPECT_EQ(e.originY, 1);
    e.centerGraphicInRect();  // no graphic: nothing
    auto g = std::make_shared<RecordingGraphic>();
    e.set_graphic(g);
    e.centerGraphicInRect();
    // Unlike centerOrigin, the graphic is offset by exact halves: 5/2 = 2.5 and 3/2 = 1.5.
    EXPECT_EQ(g->get_x(), 2.5);
    EXPECT_EQ(g->get_y(), 1.5);
    e.setOrigin(7);
    EXPECT_EQ(e.originX, 7);
    // With one argument, originY falls back to 0.
    EXPECT_EQ(e.originY, 0);

    // copying from an object with origin members, or from a rectangle-like one
    Entity from;
    from.setHitbox(9, 8, 3, 2);
    e.setHitboxTo(from);
    EXPECT_EQ(e.width, 9);
    EXPECT_EQ(e.originX, 3);
    EXPECT_EQ(e.originY, 2);

    // only one origin member: the origin comes from -x and -y (missing members read 0)
    struct HalfOrigin : Reflectable {
        std::string classPath() const override { return "test.HalfOrigin"; }
        bool getMember(std::string_view name, MemberValue& out, bool) const override {
            if (name == "originX") out = 50;
            else if (name == "x") out = 4.7;
            else if (name == "width") out = 3.9;
            else return false;
            return true;
        }
    } half;
    e.setHitboxTo(half);
    EXPECT_EQ(e.width, 3);
    EXPECT_EQ(e.height, 0);
    // Only originX is present, so the origin comes from -x, truncated: -4.7 gives -4; width 3.9
    // truncates to 3, and the missing height reads 0.
    EXPECT_EQ(e.originX, -4);
    EXPECT_EQ(e.originY, 0);

    masks::Hitbox rect(6, 4, 2, -3);  // has x and y, no origin members
    e.setHitboxTo(rect);
    EXPECT_EQ(e.width, 6);
    EXPECT_EQ(e.height, 4);
    EXPECT_EQ(e.originX, -2);
    // A hitbox has no origin members, so its x 2 and y -3 become origin -2 and 3.
    EXPECT_EQ(e.originY, 3);
}

TEST_F(EntityTest, MembersByName) {
    auto e = std::make_shared<Entity>(5, 6);
    e->followCamera = true;
    VNK::camera->setTo(100, 0);
    MemberValue v;
    ASSERT_TRUE(e->getMember("x", v, true));
    // Read through the accessor, x includes the followed camera: 5 + 100 = 105; the stored read
    // gives 5.
    EXPECT_EQ(memberNumber(v), 105);
    ASSERT_TRUE(e->getMember("x", v, false));
    EXPECT_EQ(memberNumber(v), 5);

    scene.add(e);
    scene.updateLists();
    // A by-name write of layer or type refiles the entity in its scene, as the setters do.
    EXPECT_TRUE(e->setMember("layer", 4));
    EXPECT_EQ(scene.layerCount(4), 1);
    EXPECT_TRUE(e->setMember("type", std::string("solid")));
    EXPECT_EQ(scene.typeCount("solid"), 1);
    EXPECT_TRUE(e->setMember("x", 1.5));
    EXPECT_EQ(e->x, 1.5);

    std::vector<std::string> names;
    e->memberNames(names);
    ASSERT_GE(names.size(), 40u);
    EXPECT_EQ(names[0], "visible");
    EXPECT_EQ(names[2], "x");
    EXPECT_EQ(names[39], "_camera");
    // The list holds at least 40 names, and "name" is not among them.
    EXPECT_EQ(std::count(names.begin(), names.end(), "name"), 0);
}

// The fields behind layer, type, name and mask, written by name, change what
// their setters change: a member is refiled at once, and once removed it is
// neither drawn nor held.
TEST_F(EntityTest, ByNameWritesOfTheStoredFieldsGoThroughTheSetters) {
    auto a = std::make_shared<Probe>("a"), b = std::make_shared<Probe>("b");
    auto graphic = std::make_shared<RecordingGraphic>();
    auto mask = std::make_shared<masks::Hitbox>(4, 4);
    a->set_graphic(graphic);
    a->set_mask(mask);
    a->set_type("t");
    a->set_name("hero");
    scene.add(a);
    scene.add(b);
    scene.updateLists();

    // Writes to the underscored fields go through the setters, so a is refiled in the layer, type
    // and name lists at once.
    ASSERT_TRUE(a->setMember("_layer", 3));
    ASSERT_TRUE(a->setMember("_type", std::string("u")));
    ASSERT_TRUE(a->setMember("_name", std::string("villain")));
    ASSERT_TRUE(a->setMember("_mask", MemberValue()));
    EXPECT_EQ(a->get_layer(), 3);
    EXPECT_EQ(scene.layerCount(3), 1);
    EXPECT_EQ(scene.layerCount(0), 1);
    // a is on layer 3 and b stays on layer 0, so two layers are in use.
    EXPECT_EQ(scene.get_layers(), 2);
    EXPECT_EQ(scene.typeCount("t"), 0);
    EXPECT_EQ(scene.typeCount("u"), 1);
    EXPECT_EQ(scene.getInstance("hero"), nullptr);
    EXPECT_EQ(scene.getInstance("villain"), a);
    // Clearing _mask detaches the old mask from a.
    EXPECT_NE(mask->get_parent(), a.get());

    std::weak_ptr<Probe> gone = a;
    scene.remove(a);
    a.reset();
    scene.updateLists();
    // After removal and updateLists the scene holds no reference, so dropping the test's pointer
    // destroys a.
    EXPECT_TRUE(gone.expired());
    scene.render();
    EXPECT_EQ(graphic->renders, 0);
    // Layer 3 lost its only member, so only b's layer 0 is left.
    EXPECT_EQ(scene.get_layers(), 1);
    EXPECT_EQ(scene.layerFirst(0), b);
    // b has no type and a is gone, so no type lists remain.
    EXPECT_EQ(scene.get_uniqueTypes(), 0);

    // On a free entity they set the field and nothing else.
    auto free = std::make_shared<Probe>("f");
    ASSERT_TRUE(free->setMember("_layer", 2));
    ASSERT_TRUE(free->setMember("_type", std::string("t")));
    EXPECT_EQ(free->get_layer(), 2);
    EXPECT_EQ(free->get_type(), "t");
    EXPECT_EQ(scene.layerCount(2), 0);
}

TEST_F(EntityTest, Distances) {
    Entity a(0, 0), b(3, 4);
    a.setHitbox(1, 1);
    b.setHitbox(1, 1);
    // The entities sit 3 apart in x and 4 in y, giving 5.
    EXPECT_EQ(a.distanceFrom(b), 5);
    EXPECT_EQ(a.distanceToPoint(6, 8), 10);
    // With the last argument true, a point inside the 1x1 box is at distance 0.
    EXPECT_EQ(a.distanceToPoint(0.5, 0.5, true), 0);
    EXPECT_EQ(a.distanceToRect(0, 0, 2, 2), 0);
    // The boxes do not touch, so the distance between them stays above zero.
    EXPECT_GT(a.distanceFrom(b, true), 0);
}

}  // namespace
