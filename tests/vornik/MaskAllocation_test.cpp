// Masks find their tests in tables built once per class: creating a mask,
// or an entity with its default mask, builds no table, and a collision
// looks its pair up without allocating.

#include <gtest/gtest.h>

#include "support/Allocations.h"
#include "vornik/Entity.h"
#include "vornik/masks/Hitbox.h"

using namespace vornik;

namespace {

TEST(MaskAllocation, MasksAndDefaultEntitiesBuildNoTable) {
    // Warm up: the class tables and the class-path numbers exist from the first use on.
    {
        Entity a, b;
        masks::Hitbox h(4, 4);
        a.HITBOX->collide(*b.HITBOX);
        h.collide(*a.HITBOX);
    }

    EXPECT_EQ(testsupport::allocationsOf([] { Mask m; }), 0);
    EXPECT_EQ(testsupport::allocationsOf([] { masks::Hitbox h(8, 8, 2, 2); }), 0);
    // An entity is one block, its HITBOX another; neither brings a table along.
    EXPECT_EQ(testsupport::allocationsOf([] { auto e = std::make_shared<Entity>(); }), 2);

    Entity a, b(3, 0);
    a.setHitbox(10, 10);
    b.setHitbox(10, 10);
    masks::Hitbox box(10, 10);
    box.set_parent(&b);
    a.HITBOX->get_classId();
    box.get_classId();
    EXPECT_EQ(testsupport::allocationsOf([&] {
                  EXPECT_TRUE(a.HITBOX->collide(*b.HITBOX));
                  EXPECT_TRUE(a.HITBOX->collide(box));
                  EXPECT_TRUE(box.collide(*a.HITBOX));
              }),
              0);
}

}  // namespace
