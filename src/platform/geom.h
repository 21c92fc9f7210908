#pragma once
// Geometry value types shared by every layer: points, rectangles, affine
// matrices and colour transforms.

#include <cstdint>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double length() const;
    /// Scales the point so that its length becomes `thickness` (a zero point stays zero).
    void normalize(double thickness);
    void setTo(double x_, double y_) {
        x = x_;
        y = y_;
    }
    Point clone() const { return *this; }
    Point add(const Point& o) const { return {x + o.x, y + o.y}; }
    Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    bool equals(const Point& o) const { return x == o.x && y == o.y; }
    static double distance(const Point& a, const Point& b);
    static Point interpolate(const Point& a, const Point& b, double f);
    static Point polar(double len, double angleRadians);
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }

    void setTo(double x_, double y_, double w, double h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    Rectangle clone() const { return *this; }
    /// True when width or height is zero or negative.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty() { x = y = width = height = 0; }
    /// Half-open: the left and top edges are inside, the right and bottom ones are not.
    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    /// True when the two rectangles share a non-empty area.
    bool intersects(const Rectangle& r) const;
    /// The common area, or an empty (0,0,0,0) rectangle when there is none.
    Rectangle intersection(const Rectangle& r) const;
    Rectangle unionWith(const Rectangle& r) const;
    void inflate(double dx, double dy);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    bool equals(const Rectangle& r) const;
};

/// An affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    void identity() { *this = Matrix(); }
    void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_);
    Matrix clone() const { return *this; }
    // Each of these is applied after the transform set so far.
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    /// Appends m: the result first applies this matrix, then m.
    void concat(const Matrix& m);
    /// Inverts in place; a singular matrix becomes the identity-free zero scale
    /// with a negated translation (never NaN).
    void invert();
    void createBox(double sx, double sy, double rotation = 0, double tx = 0, double ty = 0);
    Point transformPoint(const Point& p) const;
    Point deltaTransformPoint(const Point& p) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

/// Per-channel multiplier and offset: out = clamp(in * mul + offset).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    /// The offsets as an RGB colour; setting it zeroes the RGB multipliers.
    uint32_t get_color() const;
    void set_color(uint32_t rgb);
    /// Applies `second` after this transform.
    void concat(const ColorTransform& second);
    bool isIdentity() const;
    /// Transforms one straight ARGB pixel.
    uint32_t apply(uint32_t argb) const;
    /// A transformed channel as it is stored: truncated toward zero into 0..255, NaN as 0.
    static uint32_t channel(double v);
};

}  // namespace platform
