#pragma once
// The box mask: an integer box at an offset from its entity's position. It
// is also the base of every other shape mask, which all keep their place in
// the entity through its offset.

#include "vornik/Mask.h"

namespace vornik::masks {

class Hitbox : public Mask {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.Hitbox";
    static constexpr MaskClassId CLASS_ID = maskclass::HITBOX;

    explicit Hitbox(int width = 1, int height = 1, int x = 0, int y = 0);

    /// Box against box, strict on every edge.
    virtual bool collideHitbox(Hitbox& other);
    /// Box against the hit box of a plain mask's entity, strict on every edge.
    bool collideMask(Mask& other) override;
    /// Makes the parent's origin and size follow the box, then the holding list's bounds.
    void update() override;
    void project(const platform::Point& axis, math::Projection& projection) override;
    /// Draws the box only as a member of a list of more than one mask.
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    virtual int get_x() const { return _x; }
    virtual int set_x(int value);
    virtual int get_y() const { return _y; }
    virtual int set_y(int value);
    virtual int get_width() const { return _width; }
    virtual int set_width(int value);
    virtual int get_height() const { return _height; }
    virtual int set_height(int value);

    /// The parent's position plus the offset: where a box's top-left corner
    /// (a circle's centre) stands in the world.
    double worldX() const;
    double worldY() const;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

protected:
    const CollisionTable& checks() const override;
    /// After a geometry change: the holding list's update, else (with a parent) this mask's.
    void geometryChanged();

    int _width;
    int _height;
    int _x;
    int _y;
};

}  // namespace vornik::masks
