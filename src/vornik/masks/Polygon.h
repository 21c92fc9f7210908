#pragma once
// The polygon mask: corner points in order around the shape, turnable about
// an origin. It meets boxes, plain entity boxes and other polygons by the
// separating-axis test (exact for convex polygons), grids cell by cell and
// circles by their centre and nearest edge points. Touching counts as a hit.

#include <memory>
#include <vector>

#include "platform/geom.h"
#include "vornik/masks/Hitbox.h"

namespace vornik::masks {

class Circle;
class Grid;

class Polygon : public Hitbox {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.Polygon";
    static constexpr MaskClassId CLASS_ID = maskclass::POLYGON;
    /// The tolerance of the duplicate-axis test.
    static constexpr double EPSILON = 1e-9;

    /// A polygon of at least 3 points in its own frame (its offset, x and y,
    /// is added in the world), turning about origin. Throws
    /// std::invalid_argument("The polygon needs at least 3 sides.") for fewer points.
    explicit Polygon(std::vector<platform::Point> points, platform::Point origin = {});

    /// A regular polygon in the square (0, 0)-(2 radius, 2 radius), its first
    /// point (0, radius), turned by rotation degrees about the centre. Throws
    /// as the constructor for fewer than 3 sides.
    static std::unique_ptr<Polygon> createPolygon(int sides = 3, double radius = 100, double rotation = 0);
    /// A polygon of the points (x0, y0), (x1, y1), ...; a missing last y counts as 0.
    static std::unique_ptr<Polygon> createFromArray(const std::vector<double>& points);

    /// The centre of rotation, in the polygon's frame.
    platform::Point origin;
    /// The bounds relative to the parent's position, as the last update computed them.
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;

    virtual double get_angle() const { return _angle; }
    /// Turns to an absolute angle in degrees (counter-clockwise on the screen),
    /// then updates the bounds when the polygon has a parent or a list.
    virtual double set_angle(double value);
    virtual const std::vector<platform::Point>& get_points() const { return _points; }
    /// New points (any number, none included); the axes and bounds follow.
    virtual const std::vector<platform::Point>& set_points(std::vector<platform::Point> value);
    /// Turns the points and axes by angle degrees; the bounds stay until update runs.
    virtual void rotate(double angle);
    /// The unit normals of the edges, duplicates removed.
    const std::vector<platform::Point>& axes() const { return _axes; }
    virtual void generateAxes();
    virtual void removeDuplicateAxes();
    /// generateAxes, removeDuplicateAxes, then update.
    virtual void updateAxes();

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    virtual bool collideGrid(Grid& grid);
    virtual bool collideCircle(Circle& circle);
    virtual bool collidePolygon(Polygon& other);

    /// Recomputes the bounds; the parent's hit box (or the list's bounds) follows.
    void update() override;
    /// The least and greatest dot product of the points with the axis (0 and 0 without points).
    void project(const platform::Point& axis, math::Projection& projection) override;
    /// Filled faintly blue, with a small circle at the origin.
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

protected:
    const CollisionTable& checks() const override;

private:
    /// Whether the polygon meets the box (left, top, width, height) in world pixels.
    bool collideBox(double left, double top, double width, double height);

    double _angle = 0;
    std::vector<platform::Point> _points;
    std::vector<platform::Point> _axes;
};

}  // namespace vornik::masks
