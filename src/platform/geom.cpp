/*
 * Implements the geometry value types declared in geom.h: point arithmetic, half-open rectangle
 * tests, affine matrices and per-channel colour transforms. Matrix edits go through concat or act
 * directly on the six fields, and each one applies after the transform built so far.
 * ColorTransform::apply and get_color clamp every channel through channel, so NaN or out-of-range
 * values never reach a stored pixel.
 */
#include "platform/geom.h"

#include <algorithm>
#include <cmath>

namespace platform {

// ---- Point ----------------------------------------------------------------

double Point::length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
    double len = length();
    // A zero-length point has no direction to scale along, so it is left as it is rather than
    // divided by zero.
    if (len == 0) return;
    double f = thickness / len;
    x *= f;
    y *= f;
}

double Point::distance(const Point& a, const Point& b) { return a.subtract(b).length(); }

// f = 1 gives a, f = 0 gives b.
Point Point::interpolate(const Point& a, const Point& b, double f) {
    // Written as b + f*(a - b), so f = 0.5 gives the midpoint and values outside 0..1 extrapolate
    // past a or b.
    return {b.x + f * (a.x - b.x), b.y + f * (a.y - b.y)};
}

Point Point::polar(double len, double angleRadians) {
    return {len * std::cos(angleRadians), len * std::sin(angleRadians)};
}

// ---- Rectangle ------------------------------------------------------------

bool Rectangle::contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty r is never contained, even when its position lies inside this rectangle.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    if (isEmpty() || r.isEmpty()) return {};
    double l = std::max(x, r.x), t = std::max(y, r.y);
    double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    // Rectangles that only touch are not treated as overlapping: (0,0,10,10) and (10,0,5,5) give l
    // = rr = 10, so the result is empty and intersects returns false.
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    // An empty operand is ignored, position included, so unioning with a default rectangle returns
    // the other one unchanged.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x), t = std::min(y, r.y);
    double rr = std::max(right(), r.right()), b = std::max(bottom(), r.bottom());
    return {l, t, rr - l, b - t};
}

// Each side moves out by dx or dy, so the width grows by 2*dx; negative values shrink it and can
// make it empty.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

bool Rectangle::equals(const Rectangle& r) const {
    return x == r.x && y == r.y && width == r.width && height == r.height;
}

// ---- Matrix ---------------------------------------------------------------

void Matrix::setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    tx = tx_;
    ty = ty_;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

// The translation is scaled too, because the scale applies after the existing transform:
// translate(5,0) then scale(2,1) maps the origin to (10,0).
void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // concat appends the rotation, so it turns the result of the existing transform, translation
    // included, about the origin.
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concat(const Matrix& m) {
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    // The new translation is the old one pushed through m, plus m's own offset.
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
    double det = a * d - b * c;
    // A non-finite determinant from overflow or NaN entries is handled like a singular one.
    if (det == 0 || !std::isfinite(det)) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return;
    }
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    // The translation is the old one mapped through the inverted linear part and negated: for a
    // pure translate(5,3), ntx = -5 and nty = -3.
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::createBox(double sx, double sy, double rotation, double tx_, double ty_) {
    // The order is rotate, then scale, then translate, so createBox(2,1,0,10,0) maps (1,0) to
    // (12,0).
    identity();
    rotate(rotation);
    scale(sx, sy);
    translate(tx_, ty_);
}

Point Matrix::transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// The translation is left out, which suits offsets and directions.
Point Matrix::deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

// ---- ColorTransform -------------------------------------------------------

void ColorTransform::set_color(uint32_t rgb) {
    // The alpha multiplier and offset are left as they are.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
    // The offsets are updated before the multipliers because they need s's multipliers: (in*m1 +
    // o1)*m2 + o2 becomes in*(m1*m2) + (o1*m2 + o2), with no clamping in between.
    redOffset = redOffset * s.redMultiplier + s.redOffset;
    greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
    blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
    alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

uint32_t ColorTransform::channel(double v) {
    // The negated test also sends NaN to 0; 254.9 truncates to 254.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return uint32_t(v);
}

uint32_t ColorTransform::get_color() const {
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    uint32_t a = channel(double(argb >> 24) * alphaMultiplier + alphaOffset);
    uint32_t r = channel(double((argb >> 16) & 0xFF) * redMultiplier + redOffset);
    uint32_t g = channel(double((argb >> 8) & 0xFF) * greenMultiplier + greenOffset);
    uint32_t b = channel(double(argb & 0xFF) * blueMultiplier + blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace platform
