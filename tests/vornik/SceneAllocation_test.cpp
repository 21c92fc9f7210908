// A frame of a scene in its steady state allocates nothing: updating,
// moving with collisions, applying empty queues and drawing.

#include <gtest/gtest.h>

#include "scene_fixtures.h"
#include "support/Allocations.h"
#include "support/Boxes.h"
#include "vornik/masks/Hitbox.h"

using namespace vornik;
using namespace scene_test;

namespace {

class Bouncer : public testsupport::BouncingEntity {
public:
    Bouncer(double x, double y, double vx, double vy) : BouncingEntity(x, y, vx, vy), solid{"wall", "bouncer"} {
        setHitbox(4, 4);
        set_type("bouncer");
    }
    void update() override {
        moveBy(vx, vy, solid);
        clampHorizontal(0, 200);
        clampVertical(0, 200);
    }
    SolidType solid;
};

TEST(SceneAllocation, SteadyFramesAllocateNothing) {
    resetGlobals();
    Scene scene;
    for (int i = 0; i < 50; ++i) {
        auto b = std::make_shared<Bouncer>(10 + (i % 10) * 18, 10 + (i / 10) * 30, 1.3 - i * 0.05, 0.7 + i * 0.03);
        b->set_graphic(std::make_shared<RecordingGraphic>());
        b->set_layer(i % 3);
        if (i % 5 == 0) {
            b->set_mask(std::make_shared<masks::Hitbox>(4, 4));
            b->get_mask()->get_class();  // a mask's class path is looked up once, on first use
        }
        scene.add(b);
    }
    auto wall = box("wall", 100, 0, 4, 200);
    scene.add(wall);
    auto frame = [&] {
        scene.updateLists();
        scene.update();
        scene.updateLists(false);
        scene.render();
        EntityArray into;
        scene.collidePoint("bouncer", 50, 50);
        scene.collideRect("bouncer", 20, 20, 40, 40);
        scene.collideLine("bouncer", 0, 0, 200, 150, 3);
        scene.nearestToPoint("bouncer", 100, 100);
    };
    for (int i = 0; i < 10; ++i) frame();  // warm-up: lists reach their sizes

    EXPECT_EQ(testsupport::allocationsOf([&] {
                  for (int i = 0; i < 100; ++i) frame();
              }),
              0);
    EXPECT_EQ(scene.get_count(), 51);
}

}  // namespace
