// Masks find their tests in tables built once per class: creating a mask,
// or an entity with its default mask, builds no table, and a collision
// looks its pair up without allocating.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "vornik/Entity.h"
#include "vornik/masks/Hitbox.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace vornik;

namespace {

template <class F>
long allocationsOf(F&& f) {
    const long before = allocations.load();
    f();
    return allocations.load() - before;
}

TEST(MaskAllocation, MasksAndDefaultEntitiesBuildNoTable) {
    // Warm up: the class tables and the class-path numbers exist from the first use on.
    {
        Entity a, b;
        masks::Hitbox h(4, 4);
        a.HITBOX->collide(*b.HITBOX);
        h.collide(*a.HITBOX);
    }

    EXPECT_EQ(allocationsOf([] { Mask m; }), 0);
    EXPECT_EQ(allocationsOf([] { masks::Hitbox h(8, 8, 2, 2); }), 0);
    // An entity is one block, its HITBOX another; neither brings a table along.
    EXPECT_EQ(allocationsOf([] { auto e = std::make_shared<Entity>(); }), 2);

    Entity a, b(3, 0);
    a.setHitbox(10, 10);
    b.setHitbox(10, 10);
    masks::Hitbox box(10, 10);
    box.set_parent(&b);
    a.HITBOX->get_classId();
    box.get_classId();
    EXPECT_EQ(allocationsOf([&] {
                  EXPECT_TRUE(a.HITBOX->collide(*b.HITBOX));
                  EXPECT_TRUE(a.HITBOX->collide(box));
                  EXPECT_TRUE(box.collide(*a.HITBOX));
              }),
              0);
}

}  // namespace
