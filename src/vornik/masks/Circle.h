#pragma once
// The circular mask: a circle of whole-pixel radius whose centre stands at an
// offset inside its entity. Touching counts as a hit against boxes, grids
// and sloped grids; two circles must overlap.

#include "vornik/masks/Hitbox.h"

namespace vornik::masks {

class Grid;
class SlopedGrid;

class Circle : public Hitbox {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.Circle";
    static constexpr MaskClassId CLASS_ID = maskclass::CIRCLE;

    /// A circle whose bounding box has its top-left corner at (x, y) from the entity.
    explicit Circle(int radius = 1, int x = 0, int y = 0);

    /// The circle against the entity's hit box.
    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    /// Strict: circles that only touch do not collide.
    virtual bool collideCircle(Circle& other);
    /// A circle of this radius centred at (centerX, centerY) against one cell.
    virtual bool collideGridTile(double tileCenterX, double tileCenterY, double halfTileWidth, double halfTileHeight,
                                 double centerX, double centerY) const;
    virtual bool collideGrid(Grid& grid);
    /// Solid cells as boxes, sloped cells by the part on their solid side.
    virtual bool collideSlopedGrid(SlopedGrid& grid);

    /// The bounding box becomes the parent's hit box.
    void update() override;
    /// (-radius, radius) on any axis.
    void project(const platform::Point& axis, math::Projection& projection) override;
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    /// The bounding box's left and top. The setters (the box's) store the
    /// centre's offset, so reading back gives the value minus the radius.
    int get_x() const override { return _x - _radius; }
    int get_y() const override { return _y - _radius; }
    virtual int get_radius() const { return _radius; }
    virtual int set_radius(int value);

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

protected:
    const CollisionTable& checks() const override;

private:
    /// The circle-rectangle rule: touching an edge or a corner counts.
    bool touchesRect(double mx, double my, double hw, double hh, double cx, double cy) const;

    int _radius = 0;
    double _squaredRadius = 0;
};

}  // namespace vornik::masks
