#include <gtest/gtest.h>

#include "scene_fixtures.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/masks/Masklist.h"
#include "vornik/math/Projection.h"

using namespace vornik;
using namespace scene_test;

namespace {

class MaskTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
};

/// A plain mask that counts its updates.
class CountingMask : public Mask {
public:
    void update() override { ++updates; }
    int updates = 0;
};

/// A box whose test against plain masks is recorded.
class RecordingBox : public masks::Hitbox {
public:
    using Hitbox::Hitbox;
    bool collideMask(Mask& other) override {
        asked = &other;
        return Hitbox::collideMask(other);
    }
    Mask* asked = nullptr;
};

/// A shape of its own class path with a fixed answer against plain masks.
class Answering : public Mask {
public:
    explicit Answering(bool answer) : answer_(answer) {}
    std::string classPath() const override { return "test.Answering"; }
    bool collideMask(Mask&) override { return answer_; }

private:
    bool answer_;
};

/// Stands in for a mask list: collides when any member does.
class FakeList : public Mask {
public:
    std::string classPath() const override { return "com.vornik.masks.Masklist"; }
    bool collide(Mask& other) override {
        for (Mask* m : members)
            if (m->collide(other)) return true;
        return false;
    }
    std::vector<Mask*> members;
};

TEST_F(MaskTest, PlainMasksMeetByStrictBoxOverlap) {
    Entity a, b;
    a.setHitbox(10, 10);
    b.setHitbox(10, 10);
    for (double bx : {10.0, -10.0}) {
        b.x = bx;
        EXPECT_FALSE(a.HITBOX->collide(*b.HITBOX)) << bx;
    }
    b.x = 9.999;
    EXPECT_TRUE(a.HITBOX->collide(*b.HITBOX));

    // detached masks measure the empty placeholder: never collide
    Mask m1, m2;
    EXPECT_FALSE(m1.collide(m2));
    EXPECT_EQ(m1.get_parent(), nullptr);
}

TEST_F(MaskTest, ParentSetter) {
    Entity e;
    CountingMask m;
    EXPECT_EQ(m.set_parent(&e), &e);
    EXPECT_EQ(m.get_parent(), &e);
    EXPECT_EQ(m.updates, 1);
    EXPECT_EQ(m.set_parent(nullptr), nullptr);
    EXPECT_EQ(m.get_parent(), nullptr);
    EXPECT_EQ(m.updates, 1);
    EXPECT_EQ(e.HITBOX->get_parent(), &e);
}

TEST_F(MaskTest, DispatchThroughTheTables) {
    Entity a, b;
    a.setHitbox(10, 10);
    b.setHitbox(10, 10);
    b.x = 5;

    // plain against box: the plain table has no box entry, the box's collideMask answers
    auto box = std::make_shared<RecordingBox>(10, 10);
    b.set_mask(box);
    EXPECT_TRUE(a.HITBOX->collide(*box));
    EXPECT_EQ(box->asked, a.HITBOX.get());
    box->asked = nullptr;
    EXPECT_TRUE(box->collide(*a.HITBOX));
    EXPECT_EQ(box->asked, a.HITBOX.get());

    // the first table with an entry answers alone, also with false
    struct Always : Mask {
        bool collideMask(Mask&) override { return true; }
    } always;
    Entity far(500, 500);
    always.set_parent(&far);
    EXPECT_FALSE(a.HITBOX->collide(always));
    EXPECT_TRUE(always.collide(*a.HITBOX));

    // two classes that neither table knows never collide
    Answering no(false), yes(true);
    EXPECT_FALSE(no.collide(yes));
    EXPECT_FALSE(yes.collide(no));

    // any mask meets a list through the list's members
    FakeList list;
    EXPECT_FALSE(a.HITBOX->collide(list));
    list.members.push_back(box.get());
    EXPECT_TRUE(a.HITBOX->collide(list));
    b.x = 50;
    EXPECT_FALSE(a.HITBOX->collide(list));
}

TEST_F(MaskTest, Projections) {
    Entity e(100, 100);
    e.setHitbox(8, 6, 2, 3);
    math::Projection p;
    e.HITBOX->project(platform::Point(1, 0), p);
    EXPECT_EQ(p.min, -2);
    EXPECT_EQ(p.max, 6);
    e.HITBOX->project(platform::Point(0, -2), p);
    EXPECT_EQ(p.min, -6);
    EXPECT_EQ(p.max, 6);
    e.HITBOX->project(platform::Point(0, 0), p);
    EXPECT_EQ(p.min, 0);
    EXPECT_EQ(p.max, 0);

    masks::Hitbox h(8, 1, 2, 3);
    e.set_mask(std::shared_ptr<Mask>(&h, [](Mask*) {}));
    h.project(platform::Point(1, 0), p);
    EXPECT_EQ(p.min, 2);
    EXPECT_EQ(p.max, 10);
    e.set_mask(nullptr);

    math::Projection a{1, 0}, b{2, 1}, c{2, 1.5};
    EXPECT_TRUE(a.overlaps(b));
    EXPECT_TRUE(b.overlaps(a));
    EXPECT_FALSE(a.overlaps(c));
    EXPECT_FALSE(c.overlaps(a));
    math::Projection wide{3, 0}, inner{2, 1}, apart{3, 2};
    EXPECT_EQ(wide.getOverlap(inner), 2);
    EXPECT_EQ(a.getOverlap(apart), 3);
    EXPECT_EQ(math::Projection().toString(), "[ 0, 0 ]");
    EXPECT_EQ((math::Projection{3.5, -2}).toString(), "[ -2, 3.5 ]");
}

TEST_F(MaskTest, HitboxPushesItsBoxIntoTheEntity) {
    auto e = std::make_shared<Entity>();
    auto h = std::make_shared<masks::Hitbox>(8, 6, 2, 3);
    e->set_mask(h);
    EXPECT_EQ(e->originX, -2);
    EXPECT_EQ(e->originY, -3);
    EXPECT_EQ(e->width, 8);
    EXPECT_EQ(e->height, 6);

    // a setter with the stored value runs nothing: a hand-set origin stays
    e->originX = 7;
    EXPECT_EQ(h->set_x(2), 2);
    EXPECT_EQ(e->originX, 7);
    h->set_width(12);
    EXPECT_EQ(e->originX, -2);
    EXPECT_EQ(e->width, 12);

    // replacing the mask detaches the old one; setting the same one again changes nothing
    auto h2 = std::make_shared<masks::Hitbox>(4, 4);
    e->set_mask(h2);
    EXPECT_EQ(h->get_parent(), nullptr);
    EXPECT_EQ(h2->get_parent(), e.get());
    e->originX = 99;
    e->set_mask(h2);
    EXPECT_EQ(e->originX, 99);
    // a detached box's setters touch no entity
    h->set_width(1);
    EXPECT_EQ(e->width, 4);
}

TEST_F(MaskTest, BoxAgainstBox) {
    struct Case {
        int w1, h1;
        double x2;
        int w2, h2;
        bool hit;
    };
    // boxes of entities at x 0 and x2, both at y 0
    for (const Case& c : {Case{10, 10, 10, 10, 10, false}, Case{10, 10, 9.5, 10, 10, true},
                          Case{0, 10, 0, 0, 10, false}, Case{10, 10, 5, 0, 10, true}, Case{10, 10, 10, 0, 10, false}}) {
        Entity a, b(c.x2, 0);
        auto ma = std::make_shared<masks::Hitbox>(c.w1, c.h1);
        auto mb = std::make_shared<masks::Hitbox>(c.w2, c.h2);
        a.set_mask(ma);
        b.set_mask(mb);
        EXPECT_EQ(ma->collide(*mb), c.hit) << c.x2 << " w" << c.w2;
        EXPECT_EQ(mb->collide(*ma), c.hit) << c.x2 << " w" << c.w2;
    }
}

TEST_F(MaskTest, ClassPathsAreInternedOnce) {
    const std::pair<MaskClassId, const char*> engine[] = {{maskclass::MASK, Mask::CLASS_PATH},
                                                          {maskclass::MASKLIST, masks::Masklist::CLASS_PATH},
                                                          {maskclass::HITBOX, masks::Hitbox::CLASS_PATH},
                                                          {maskclass::GRID, "com.vornik.masks.Grid"},
                                                          {maskclass::SLOPED_GRID, "com.vornik.masks.SlopedGrid"},
                                                          {maskclass::CIRCLE, "com.vornik.masks.Circle"},
                                                          {maskclass::POLYGON, "com.vornik.masks.Polygon"},
                                                          {maskclass::PIXELMASK, "com.vornik.masks.Pixelmask"}};
    for (const auto& [id, path] : engine) {
        EXPECT_EQ(internMaskClass(path), id) << path;
        EXPECT_EQ(maskClassPath(id), path);
    }
    const MaskClassId mine = internMaskClass("test.Mine");
    EXPECT_GE(mine, 8u);
    EXPECT_EQ(internMaskClass(std::string("test.") + "Mine"), mine);

    Answering answering(true);
    EXPECT_EQ(answering.get_class(), "test.Answering");
    EXPECT_EQ(answering.get_classId(), internMaskClass("test.Answering"));
    MemberValue v;
    ASSERT_TRUE(answering.getMember("_class", v));
    EXPECT_EQ(std::get<std::string>(v), "test.Answering");
}

/// A game's mask that meets masks of its own class through an entry of its own.
class Magnet : public masks::Hitbox {
public:
    static constexpr const char* CLASS_PATH = "test.Magnet";
    explicit Magnet(bool attract) : Hitbox(1, 1) {
        if (attract) setCheck(CLASS_PATH, [](Mask&) { return true; });
    }
    std::string classPath() const override { return CLASS_PATH; }
};

TEST_F(MaskTest, TablesByClassPathWithEntriesOfAGamesOwn) {
    auto keys = [](Mask& m) {
        std::vector<std::string> out;
        for (const auto& [path, test] : m.get_check()) out.push_back(path);
        std::sort(out.begin(), out.end());
        return out;
    };
    Mask plain;
    masks::Hitbox box;
    EXPECT_EQ(keys(plain), (std::vector<std::string>{"com.vornik.Mask", "com.vornik.masks.Masklist"}));
    EXPECT_EQ(keys(box),
              (std::vector<std::string>{"com.vornik.Mask", "com.vornik.masks.Hitbox", "com.vornik.masks.Masklist"}));

    // get_check's entries are bound to their mask
    Entity a, b(5, 0);
    a.setHitbox(10, 10);
    b.setHitbox(10, 10);
    EXPECT_TRUE(a.HITBOX->get_check().at("com.vornik.Mask")(*b.HITBOX));
    b.x = 10;
    EXPECT_FALSE(a.HITBOX->get_check().at("com.vornik.Mask")(*b.HITBOX));

    // Only a mask that registers an entry of its own carries it: two
    // attracting magnets meet anywhere; a plain magnet keeps the box's tests.
    Magnet m1(true), m2(true), m3(false);
    Entity far(500, 500);
    m2.set_parent(&far);
    EXPECT_TRUE(m1.collide(m2));
    EXPECT_TRUE(m3.collide(m1));   // m3's table has no entry for magnets; m1's answers
    EXPECT_FALSE(m3.collide(m3));  // no entry on either side
    EXPECT_EQ(keys(m1).size(), 4u);
    EXPECT_EQ(keys(m3).size(), 3u);
    // ... and they still meet boxes as boxes do
    masks::Hitbox near(1, 1);
    EXPECT_TRUE(m1.collide(near));
    EXPECT_FALSE(m2.collide(near));
}

/// A game's mask that gives the box's class path without being a box.
class Impostor : public Mask {
public:
    std::string classPath() const override { return masks::Hitbox::CLASS_PATH; }
};

TEST_F(MaskTest, AClassPathAloneMakesNoShape) {
    Entity e;
    e.setHitbox(10, 10);
    Impostor impostor;
    impostor.set_parent(&e);
    masks::Hitbox box(10, 10);
    box.set_parent(&e);
    EXPECT_FALSE(impostor.isA(maskclass::HITBOX));
    EXPECT_TRUE(box.isA(maskclass::HITBOX));
    EXPECT_FALSE(box.isA(maskclass::GRID));
    // Both orders find the box's test of boxes, which is not run on what is no box.
    EXPECT_FALSE(box.collide(impostor));
    EXPECT_FALSE(impostor.collide(box));
}

}  // namespace
