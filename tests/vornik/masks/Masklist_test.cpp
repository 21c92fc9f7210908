/*
 * Checks Masklist, a mask made of other masks. Its bounds are the union of its members' boxes, but
 * it collides only where some member collides. Removal keeps member order and detaches the removed
 * member, and a member's size changes climb through nested lists to the entity. A list refuses to
 * hold itself, and debug drawing outlines the members. Each test starts from reset globals and the
 * three boxes below.
 */
#include <gtest/gtest.h>

#include <climits>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "support/Thrown.h"
#include "vornik/masks/Masklist.h"

using namespace vornik;
using namespace vornik::masks;
using namespace mask_test;

namespace {

class MasklistTest : public ::testing::Test {
protected:
    void SetUp() override { scene_test::resetGlobals(); }

    // Spans x 0..10 and y 0..10.
    std::shared_ptr<Hitbox> a = std::make_shared<Hitbox>(10, 10);
    // Spans x 20..25 and y 5..10, so with a the union is 25 by 10, with a gap between x 10 and 20.
    std::shared_ptr<Hitbox> b = std::make_shared<Hitbox>(5, 5, 20, 5);
    // Spans x 40..42; with a alone the bounds become 42 by 10, which the removal and nesting tests
    // expect.
    std::shared_ptr<Hitbox> c = std::make_shared<Hitbox>(2, 2, 40, 0);
};

// The members in index order as raw pointers, so that order and identity can be compared with
// vector equality.
std::vector<Hitbox*> members(const Masklist& list) {
    std::vector<Hitbox*> out;
    for (int i = 0; i < list.get_count(); ++i) out.push_back(list.getMask(i).get());
    return out;
}

TEST_F(MasklistTest, BoundsCoverTheMembersAndMeetMemberByMember) {
    auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{a, b});
    auto e = holding(list, 100, 100);
    EXPECT_EQ(list->get_x(), 0);
    EXPECT_EQ(list->get_y(), 0);
    // a ends at 10 and b at 20 + 5, so the union spans 0..25; the height of 10 comes from a, and b
    // also ends at 5 + 5.
    EXPECT_EQ(list->get_width(), 25);
    EXPECT_EQ(list->get_height(), 10);
    EXPECT_EQ(e->originX, 0);
    EXPECT_EQ(e->originY, 0);
    EXPECT_EQ(e->width, 25);
    EXPECT_EQ(e->height, 10);
    EXPECT_EQ(a->get_parent(), e.get());
    EXPECT_EQ(b->list, list.get());

    // A plain box in the gap between the members: inside the hit box, touching no member.
    Entity gap(112, 106);
    gap.setHitbox(6, 3);
    // At x 112..118 the box lies inside the list's bounds (100..125) but between a (100..110) and
    // b (120..125), so only a member-by-member test gives false.
    EXPECT_FALSE(list->collide(*gap.HITBOX));
    EXPECT_FALSE(gap.HITBOX->collide(*list));
    gap.x = 118;  // now over b
    EXPECT_TRUE(list->collide(*gap.HITBOX));
    EXPECT_TRUE(gap.HITBOX->collide(*list));

    // Two lists meet only where members meet.
    auto other = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{std::make_shared<Hitbox>(3, 3)});
    auto oe = holding(other, 112, 106);
    EXPECT_FALSE(list->collide(*other));
    EXPECT_FALSE(other->collide(*list));
    EXPECT_FALSE(list->collideMasklist(*other));
    // Its 3x3 member now spans x 121..124 and y 106..109, inside b's 120..125 by 105..110.
    oe->x = 121;
    EXPECT_TRUE(list->collide(*other));
    EXPECT_TRUE(other->collide(*list));
    EXPECT_TRUE(list->collideMasklist(*other));
}

TEST_F(MasklistTest, EmptyList) {
    Masklist list;
    EXPECT_EQ(list.get_count(), 0);
    // With no members the bounds keep their starting values: position INT_MAX and size 1.
    EXPECT_EQ(list.get_x(), INT_MAX);
    EXPECT_EQ(list.get_y(), INT_MAX);
    EXPECT_EQ(list.get_width(), 1);
    EXPECT_EQ(list.get_height(), 1);
    EXPECT_EQ(list.getMask(0), nullptr);
    Entity e;
    e.setHitbox(100, 100, 50, 50);
    EXPECT_FALSE(list.collide(*e.HITBOX));
    EXPECT_FALSE(e.HITBOX->collide(list));
}

TEST_F(MasklistTest, RemovingKeepsTheOrderAndReleasesTheMembers) {
    {
        auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{a, b, c});
        auto e = holding(list);
        list->remove(b);
        EXPECT_EQ(members(*list), (std::vector<Hitbox*>{a.get(), c.get()}));
        EXPECT_EQ(b->list, nullptr);
        EXPECT_EQ(b->get_parent(), nullptr);
        // Without b the union runs from a's 0 to c's 42.
        EXPECT_EQ(e->width, 42);
        EXPECT_EQ(e->height, 10);
        list->remove(b);  // not a member: nothing happens
        EXPECT_EQ(list->get_count(), 2);
    }
    {
        auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{a, b, c});
        auto e = holding(list);
        list->removeAt(1);
        EXPECT_EQ(members(*list), (std::vector<Hitbox*>{a.get(), c.get()}));
        EXPECT_EQ(b->list, nullptr);
        EXPECT_EQ(b->get_parent(), nullptr);
        list->removeAt(-1);  // a negative position removes nothing
        EXPECT_EQ(members(*list), (std::vector<Hitbox*>{a.get(), c.get()}));
        list->removeAt(3);  // 3 modulo 2
        EXPECT_EQ(members(*list), (std::vector<Hitbox*>{a.get()}));
        // Only a remains after c left, so the width falls back to a's 10.
        EXPECT_EQ(e->width, 10);
        list->add(b);
        list->removeAll();
        EXPECT_EQ(list->get_count(), 0);
        EXPECT_EQ(a->list, nullptr);
        EXPECT_EQ(b->list, nullptr);
        EXPECT_EQ(a->get_parent(), nullptr);
        // A removed member's changes no longer reach the entity (which may be gone).
        e->width = 7;
        a->set_width(99);
        EXPECT_EQ(e->width, 7);
    }
    Masklist three({a, b, c});
    // Lookup wraps like removal: 4 modulo 3 picks b, while a negative index gives null.
    EXPECT_EQ(three.getMask(4), b);
    EXPECT_EQ(three.getMask(-1), nullptr);
}

TEST_F(MasklistTest, MemberChangesReachTheBoundsOfEveryEnclosingList) {
    auto inner = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{a});
    auto outer = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{inner, c});
    auto e = holding(outer);
    // c ends at 42, beyond a's 10.
    EXPECT_EQ(e->width, 42);
    a->set_width(50);
    EXPECT_EQ(inner->get_width(), 50);
    EXPECT_EQ(outer->get_width(), 50);
    EXPECT_EQ(e->width, 50);
    EXPECT_EQ(e->originX, 0);
    a->set_x(-5);
    // The entity's origin is the negated left edge of the bounds, so moving a to -5 gives originX
    // 5.
    EXPECT_EQ(e->originX, 5);
    EXPECT_EQ(e->width, 50);  // -5 .. 45
}

TEST_F(MasklistTest, AListNeverHoldsItself) {
    auto inner = std::make_shared<Masklist>();
    auto middle = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{inner});
    auto outer = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{middle});
    const std::string refused = "Cannot add a Masklist to itself or to a list it holds.";
    // Refused both for the list itself and for any list it holds at any depth: inner sits two
    // levels below outer.
    EXPECT_EQ(testsupport::thrownMessage([&] { outer->add(outer); }), refused);
    EXPECT_EQ(testsupport::thrownMessage([&] { inner->add(outer); }), refused);
    EXPECT_EQ(testsupport::thrownMessage([&] { middle->add(outer); }), refused);
    EXPECT_EQ(inner->get_count(), 0);
    EXPECT_EQ(testsupport::thrownMessage([&] { outer->add(nullptr); }), "Cannot add a null mask to a Masklist.");
    // the same list twice side by side is no cycle
    outer->add(inner);
    // outer now holds middle and inner; inner is empty, so the 1x1 probe at the origin meets
    // nothing.
    EXPECT_EQ(outer->get_count(), 2);
    Entity probe;
    probe.setHitbox(1, 1);
    EXPECT_FALSE(outer->collide(*probe.HITBOX));
}

TEST_F(MasklistTest, ABoxDrawsItselfOnlyAmongSeveral) {
    auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{a});
    auto e = holding(list, 2, 2);
    // With a single member, no outline is drawn at a's corner.
    EXPECT_FALSE(inked(*debugDrawn(*list, 50, 20), 2, 2));
    list->add(b);
    auto drawn = debugDrawn(*list, 50, 20);
    EXPECT_TRUE(inked(*drawn, 2, 2));    // a's top-left corner
    EXPECT_TRUE(inked(*drawn, 22, 7));   // b's top-left corner
    EXPECT_FALSE(inked(*drawn, 7, 7));   // inside a: only outlines
    EXPECT_FALSE(inked(*drawn, 40, 2));  // beyond both
}

}  // namespace
