#pragma once
// Coloured boxes that fly and bounce, for whole-engine runs in tests and benchmarks
// (header only, without GoogleTest).

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"

namespace testsupport {

/// A software graphic that fills its box with one colour.
class BoxGraphic : public vornik::Graphic {
public:
    BoxGraphic(int w, int h, uint32_t argb) : w(w), h(h), argb(argb) { blit = true; }
    void render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) override {
        target.fillRect(
            platform::Rectangle(point.x + get_x() - camera.x * scrollX, point.y + get_y() - camera.y * scrollY, w, h),
            argb);
    }
    int w, h;
    uint32_t argb;
};

/// An entity with a velocity that turns back along the axis on which its move hits
/// something, counting those hits; how it moves is up to the class deriving from it.
class BouncingEntity : public vornik::Entity {
public:
    BouncingEntity(double x, double y, double vx, double vy, vornik::GraphicPtr graphic = nullptr)
        : Entity(x, y, std::move(graphic)), vx(vx), vy(vy) {}
    bool moveCollideX(vornik::Entity&) override {
        vx = -vx;
        ++bounces;
        return true;
    }
    bool moveCollideY(vornik::Entity&) override {
        vy = -vy;
        ++bounces;
        return true;
    }
    double vx, vy;
    int bounces = 0;
};

}  // namespace testsupport
