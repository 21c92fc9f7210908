/*
 * Tests Graphiclist, a graphic that holds child graphics, using Probe children that count calls
 * and keep the point and camera they were last given. The first child added fixes the list's blit
 * flag, and a later child with the other value is refused. The list's active flag follows its
 * children as they are added and removed. Drawing goes through render, renderList or renderAtlas,
 * and each adds the list's own offset and scroll before handing the point and camera to its
 * children, also across nested lists.
 */
#include "vornik/graphics/Graphiclist.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/BitmapData.h"

using vornik::Graphic;
using vornik::GraphicPtr;
using vornik::graphics::Graphiclist;

namespace {

/// A graphic that records what it was handed.
struct Probe : Graphic {
    // Sets the two inherited flags the list checks: blit must agree among children, and active
    // decides whether the list counts as active.
    Probe(bool blit_, bool active_) {
        blit = blit_;
        active = active_;
    }
    std::string classPath() const override { return "Probe"; }
    void update() override { ++updates; }
    void render(platform::BitmapData&, const platform::Point& p, const platform::Point& c) override {
        ++renders;
        point = p;
        camera = c;
    }
    void renderAtlas(int layer_, const platform::Point& p, const platform::Point& c) override {
        layer = layer_;
        point = p;
        camera = c;
    }
    // The -1 defaults mark a probe that was never drawn through the atlas path or handed a point.
    int updates = 0, renders = 0, layer = -1;
    platform::Point point{-1, -1}, camera{-1, -1};
};

// Defaults to a blit, inactive probe, which fits most tests.
std::shared_ptr<Probe> probe(bool blit = true, bool active = false) { return std::make_shared<Probe>(blit, active); }

}  // namespace

TEST(Graphiclist, DrawingPathIsSetByTheFirstGraphicAndEnforced) {
    Graphiclist list;
    auto atlasDrawn = probe(false);
    list.add(atlasDrawn);
    EXPECT_FALSE(list.blit);
    // The mismatching add throws, and the list keeps only its first child.
    try {
        list.add(probe(true));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't add graphic objects with different render methods.");
    }
    EXPECT_EQ(list.get_count(), 1);
    EXPECT_EQ(list.get_children().size(), 1u);

    list.removeAll();
    EXPECT_FALSE(list.blit);  // unchanged until the next add
    // The flag was false, yet a blit graphic is now accepted: on an empty list the first add sets
    // the flag again.
    list.add(probe(true));
    EXPECT_TRUE(list.blit);
    // A null graphic is returned as given and not stored.
    EXPECT_EQ(list.add(nullptr), nullptr);
    EXPECT_EQ(list.get_count(), 1);
}

TEST(Graphiclist, ActiveFollowsTheGraphics) {
    auto on = probe(true, true), off = probe(true, false);
    // One active child is enough to make the list active.
    Graphiclist list({on});
    EXPECT_TRUE(list.active);
    list.add(off);
    EXPECT_TRUE(list.active);
    // Removing the only active child leaves just the inactive one, so the list turns inactive.
    list.remove(on);
    EXPECT_FALSE(list.active);
    list.add(on);
    list.removeAll();
    EXPECT_FALSE(list.active);
}

TEST(Graphiclist, RemovalTakesEveryOccurrenceAndRemoveAtWrapsByIndexSign) {
    auto a = probe(), b = probe(), c = probe();
    // a is held twice. Removing it drops both entries and returns a.
    Graphiclist list({a, b, a});
    EXPECT_EQ(list.remove(a), a);
    EXPECT_EQ(list.get_count(), 1);
    EXPECT_EQ(list.get_children(), std::vector<GraphicPtr>{b});
    list.remove(c);  // not held: nothing changes
    EXPECT_EQ(list.get_count(), 1);

    struct Case {
        int index;
        std::vector<GraphicPtr> left;
    };
    // The expected results match C++ remainder on three children: 5 % 3 = 2 removes c, 0 and -3 %
    // 3 = 0 remove a, and -1 % 3 = -1 matches no position, so nothing is removed.
    for (const Case& k : {Case{5, {a, b}}, Case{-1, {a, b, c}}, Case{0, {b, c}}, Case{-3, {b, c}}}) {
        Graphiclist l({a, b, c});
        l.removeAt(k.index);
        EXPECT_EQ(l.get_children(), k.left) << k.index;
        EXPECT_EQ(l.get_count(), int(k.left.size())) << k.index;
    }
    Graphiclist empty;
    // On an empty list removeAt must neither throw nor change anything.
    empty.removeAt(3);
    EXPECT_EQ(empty.get_count(), 0);
}

TEST(Graphiclist, RemovingAnElementOfItsOwnChildrenIsSafe) {
    // The argument refers into the list's own array, and the list holds the
    // only other reference: the removed graphic must still come back whole.
    Graphiclist list;
    list.add(probe(true, true));
    list.add(probe());
    // The argument is a reference into the children array that remove changes. The returned
    // pointer still holds the graphic, and a use count of 1 shows the list kept no reference.
    const GraphicPtr removed = list.remove(list.get_children()[0]);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed.use_count(), 1);
    EXPECT_TRUE(removed->active);
    EXPECT_EQ(list.get_count(), 1);
    // The remaining probe is inactive, so the list's active flag drops.
    EXPECT_FALSE(list.active);
}

TEST(Graphiclist, HandsOnOffsetPointAndScrolledCamera) {
    auto rel = probe(), abs = probe(), hidden = probe(true, true);
    abs->relative = false;
    hidden->set_visible(false);
    Graphiclist list({rel, abs, hidden});
    list.set_x(10);
    list.set_y(20);
    list.scrollX = list.scrollY = 0.5;
    platform::BitmapData target(4, 4);
    const platform::Point point(100, 100), camera(40, 40);
    list.render(target, point, camera);
    // The point is offset by the list's position: 100 + 10 = 110 and 100 + 20 = 120. The camera is
    // scaled by scroll: 40 × 0.5 = 20.
    EXPECT_EQ(rel->point.x, 110);
    EXPECT_EQ(rel->point.y, 120);
    EXPECT_EQ(rel->camera.x, 20);
    EXPECT_EQ(rel->camera.y, 20);
    EXPECT_EQ(abs->point.x, 0);
    EXPECT_EQ(abs->point.y, 0);
    EXPECT_EQ(abs->camera.x, 20);
    EXPECT_EQ(hidden->renders, 0);

    // renderList hands each visible child, with the offset point, to the callback in place of
    // drawing, so the hidden probe is skipped and two calls are made.
    int handed = 0;
    list.renderList(
        [&](Graphic& g, const platform::Point& p, const platform::Point&) {
            ++handed;
            EXPECT_NE(&g, hidden.get());
            if (&g == rel.get()) {
                EXPECT_EQ(p.x, 110);
            }
        },
        point, camera);
    EXPECT_EQ(handed, 2);

    list.update();  // the hidden graphic is active and still updated
    EXPECT_EQ(hidden->updates, 1);
    // rel is inactive, so update passes over it.
    EXPECT_EQ(rel->updates, 0);
}

TEST(Graphiclist, NestedListsCompoundOffsetsAndScroll) {
    auto leaf = probe(false);
    auto inner = std::make_shared<Graphiclist>(std::vector<GraphicPtr>{leaf});
    inner->set_x(1);
    inner->scrollX = 0.5;
    Graphiclist outer({inner});
    outer.set_x(10);
    outer.scrollX = 0.5;
    // Offsets and scroll compound through both levels: point 100 + 10 + 1 = 111, camera 40 × 0.5 ×
    // 0.5 = 10. The layer reaches the leaf unchanged.
    outer.renderAtlas(3, platform::Point(100, 0), platform::Point(40, 0));
    EXPECT_EQ(leaf->layer, 3);
    EXPECT_EQ(leaf->point.x, 111);
    EXPECT_EQ(leaf->camera.x, 10);
}
