/*
 * Implements the static drawing helpers over shared state: init picks the vector surface,
 * resetTarget or setTarget pick the bitmap, camera and blend mode, and every shape then reads that
 * state. In the BUFFER mode the exact shapes go through the templated plotters below, which store
 * pixels straight into the target's memory, and take an unclipped plotter when the shape's
 * bounding box fits. Vector shapes there clear the scratch sprite's graphics, draw one shape and
 * render it into the target. In the HARDWARE mode vector shapes accumulate on the overlay sprite,
 * with their line style reset after each.
 */
#include "vornik/utils/Draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Text.h"

namespace vornik::utils {

std::optional<platform::BlendMode> Draw::blend;
std::shared_ptr<platform::BitmapData> Draw::_target;
// Until resetTarget or setTarget runs, coordinates are taken against the origin.
const platform::Point* Draw::_camera = &VNK::zero;
platform::Graphics* Draw::_graphics = nullptr;
platform::Rectangle* Draw::_rect = &VNK::rect;
std::shared_ptr<platform::Sprite> Draw::_sprite;
// setTarget copies the camera it is given into this point, so the caller's Point may change or go
// away afterwards.
platform::Point Draw::_setCamera;

namespace {

bool hardware() { return VNK::renderMode == RenderMode::HARDWARE; }

// opaque forces the top byte to 0xFF and rgb keeps the low 24 bits: 0x12345678 gives 0xFF345678
// and 0x345678.
uint32_t opaque(int color) { return uint32_t(color) | 0xFF000000u; }
uint32_t rgb(int color) { return uint32_t(color) & 0xFFFFFFu; }

// The pixel plotter of the exact shapes, in 64 bits so that no coordinate
// overflows. The colour is opaque, so storing it is what setPixel32 does on
// any bitmap. A shape known to lie inside the bitmap skips the bounds test.
template <bool Clip>
class Plot {
public:
    Plot(platform::BitmapData& target, uint32_t color)
        : pixels_(target.data()), width_(target.width()), height_(target.height()), color_(color) {}
    void operator()(int64_t x, int64_t y) const {
        if constexpr (Clip)
            if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // Pixels are stored row by row, so (x, y) sits at y × width + x; the 64-bit product stays
        // in range for any int coordinate.
        pixels_[y * width_ + x] = color_;
    }

private:
    uint32_t* pixels_;
    int64_t width_, height_;
    uint32_t color_;
};

// Whether the box from (x0, y0) to (x1, y1), corners included, lies inside the bitmap.
bool inside(const platform::BitmapData& b, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // The smallest and largest corner coordinates are tested, so the order of the two corners does
    // not matter.
    return std::min(x0, x1) >= 0 && std::min(y0, y1) >= 0 && std::max(x0, x1) < b.width() &&
           std::max(y0, y1) < b.height();
}

// Zero counts as positive; sign is used only along an axis that actually moves, so this never
// shifts a pixel.
int sign(int64_t v) { return v < 0 ? -1 : 1; }

// One-pixel steps from (ax, ay) to (bx, by): along the longer axis, moving
// along the other whenever the accumulated slope reaches 1.
template <class P>
void plotLine(const P& plot, int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const int64_t xd = std::llabs(bx - ax), yd = std::llabs(by - ay);
    // A line of zero length is one pixel.
    if (xd == 0 && yd == 0) {
        plot(ax, ay);
        return;
    }
    const int sx = sign(bx - ax), sy = sign(by - ay);
    if (xd == 0) {
        // The axis-aligned loops stop short of the end point; the plot after the branches adds it.
        for (; ay != by; ay += sy) plot(ax, ay);
    } else if (yd == 0) {
        for (; ax != bx; ax += sx) plot(ax, ay);
    } else if (xd > yd) {
        // Traced for (0,0) to (4,2): slope 0.5 with e starting at 0.5 plots (0,0), (1,1), (2,1),
        // (3,2), then the end point (4,2).
        const double slope = double(yd) / double(xd);
        double e = 0.5;
        while (ax != bx) {
            plot(ax, ay);
            e += slope;
            ax += sx;
            const bool cross = e >= 1;  // without a branch: the crossings follow no pattern
            ay += cross ? sy : 0;
            e -= cross ? 1 : 0;
        }
    } else {
        // Also taken when both distances are equal: slope 1 crosses on every step, giving an exact
        // diagonal.
        const double slope = double(xd) / double(yd);
        double e = 0.5;
        while (ay != by) {
            plot(ax, ay);
            e += slope;
            ay += sy;
            const bool cross = e >= 1;  // without a branch: the crossings follow no pattern
            ax += cross ? sx : 0;
            e -= cross ? 1 : 0;
        }
    }
    plot(bx, by);
}

// The midpoint circle: the four axis points, then an octant mirrored eight ways.
template <class P>
void plotCircle(const P& plot, int64_t cx, int64_t cy, int64_t r) {
    // f is the midpoint decision value and fx, fy its running increments; yy drops by one whenever
    // f turns non-negative. A radius of 0 plots the centre four times and skips the loop, and with
    // radius 1 every mirrored plot repeats an axis point, which only stores the same colour again.
    int64_t f = 1 - r, fx = 1, fy = -2 * r, xx = 0, yy = r;
    plot(cx, cy + r);
    plot(cx, cy - r);
    plot(cx + r, cy);
    plot(cx - r, cy);
    while (xx < yy) {
        if (f >= 0) {
            --yy;
            fy += 2;
            f += fy;
        }
        ++xx;
        fx += 2;
        f += fx;
        plot(cx + xx, cy + yy);
        plot(cx - xx, cy + yy);
        plot(cx + xx, cy - yy);
        plot(cx - xx, cy - yy);
        plot(cx + yy, cy + xx);
        plot(cx - yy, cy + xx);
        plot(cx + yy, cy - xx);
        plot(cx - yy, cy - xx);
    }
}

}  // namespace

// ---- Target ------------------------------------------------------------------------

void Draw::init() {
    // Removes the overlay sprite an earlier init added, so a second init does not stack overlays;
    // VNK::sprite itself is never removed.
    if (_sprite && _sprite != VNK::sprite && _sprite->parent()) _sprite->parent()->removeChild(*_sprite);
    if (hardware()) {
        _sprite = std::make_shared<platform::Sprite>();
        // Without a stage the overlay is created but not shown.
        if (VNK::stage) VNK::stage->addChild(_sprite);
    } else {
        _sprite = VNK::sprite;
    }
    // _sprite keeps the sprite alive, so this raw pointer into it stays valid until the next init.
    _graphics = &_sprite->graphics();
    _rect = &VNK::rect;
}

void Draw::resetTarget() {
    _target = VNK::buffer;
    _camera = VNK::camera;
    blend.reset();
    // Clearing here empties the HARDWARE overlay once per frame, since the shapes drawn on it
    // accumulate until then.
    if (_graphics) _graphics->clear();
}

void Draw::setTarget(std::shared_ptr<platform::BitmapData> target, const platform::Point* camera,
                     std::optional<platform::BlendMode> blend_) {
    _target = std::move(target);
    if (camera) {
        // Stored by value, so the camera no longer follows the Point the caller passed.
        _setCamera = *camera;
        _camera = &_setCamera;
    } else {
        _camera = &VNK::zero;
    }
    blend = blend_;
}

void Draw::drawToScreen() {
    // Renders VNK::sprite rather than _sprite; the shapes call this only in the BUFFER mode, where
    // the two are the same.
    if (_target) _target->draw(*VNK::sprite, nullptr, nullptr, blend.value_or(platform::BlendMode::NORMAL));
}

// ---- Lines -------------------------------------------------------------------------

void Draw::line(int x1, int y1, int x2, int y2, int color) {
    if (hardware()) {
        // In the HARDWARE mode there is no bitmap to plot into, so the line becomes a vector line
        // of default alpha and thickness.
        linePlus(x1, y1, x2, y2, color);
        return;
    }
    if (!_target) return;
    // Only the camera is truncated; the line's ends are already whole pixels.
    const int64_t cx = toInt(_camera->x), cy = toInt(_camera->y);
    const int64_t ax = x1 - cx, ay = y1 - cy, bx = x2 - cx, by = y2 - cy;
    const uint32_t c = opaque(color);
    // The box of the two end points holds the whole line, so when it fits, every pixel does and
    // the bounds test is skipped.
    if (inside(*_target, ax, ay, bx, by)) plotLine(Plot<false>(*_target, c), ax, ay, bx, by);
    else plotLine(Plot<true>(*_target, c), ax, ay, bx, by);
}

void Draw::linePlus(int x1, int y1, int x2, int y2, int color, double alpha, double thickness) {
    if (!_graphics) return;
    const bool hw = hardware();
    // In the BUFFER mode the scratch sprite is cleared so that drawToScreen renders only this
    // shape.
    if (!hw) _graphics->clear();
    _graphics->lineStyle(thickness, rgb(color), alpha, false, platform::LineScaleMode::NONE);
    _graphics->moveTo(x1 - _camera->x, y1 - _camera->y);
    _graphics->lineTo(x2 - _camera->x, y2 - _camera->y);
    // Resetting the line style keeps the next shape on the overlay, such as a fill, from being
    // outlined with it.
    if (hw) _graphics->lineStyleNone();
    else drawToScreen();
}

void Draw::curve(int x1, int y1, int x2, int y2, int x3, int y3, double thickness, int color, double alpha) {
    if (!_graphics) return;
    const bool hw = hardware();
    if (!hw) _graphics->clear();
    _graphics->lineStyle(thickness, rgb(color), alpha);
    _graphics->moveTo(x1 - _camera->x, y1 - _camera->y);
    _graphics->curveTo(x2 - _camera->x, y2 - _camera->y, x3 - _camera->x, y3 - _camera->y);
    if (hw) _graphics->lineStyleNone();
    else drawToScreen();
}

// ---- Rectangles ----------------------------------------------------------------------

void Draw::rect(int x, int y, int width, int height, int color, double alpha) {
    const double left = x - _camera->x, top = y - _camera->y;
    // fillRect ignores alpha and blend mode, so the direct fill is taken only when neither would
    // change the result.
    if (!hardware() && alpha >= 1 && !blend) {
        if (!_target) return;
        // The scratch rectangle is reused; its coordinates may be fractional because the camera is
        // not truncated here.
        _rect->setTo(left, top, width, height);
        _target->fillRect(*_rect, opaque(color));
        return;
    }
    if (!_graphics) return;
    if (!hardware()) _graphics->clear();
    _graphics->beginFill(rgb(color), alpha);
    _graphics->drawRect(left, top, width, height);
    _graphics->endFill();
    if (!hardware()) drawToScreen();
}

void Draw::rectPlus(double x, double y, double width, double height, int color, double alpha, bool fill,
                    double thickness) {
    if (!_graphics) return;
    const bool hw = hardware();
    if (!hw) _graphics->clear();
    if (fill) _graphics->beginFill(rgb(color), alpha);
    else _graphics->lineStyle(thickness, rgb(color), alpha);
    _graphics->drawRect(x - _camera->x, y - _camera->y, width, height);
    // endFill runs for outlines as well as fills.
    _graphics->endFill();
    if (hw) _graphics->lineStyleNone();
    else drawToScreen();
}

void Draw::hitbox(const Entity& e, bool outline, int color, double alpha) {
    // The box starts at the entity's position minus its origin, e.g. x 100 with originX 8 and
    // camera x 40 gives left 52.
    const double left = e.get_x() - e.originX - _camera->x;
    const double top = e.get_y() - e.originY - _camera->y;
    const int w = e.width, h = e.height;
    // The HARDWARE mode always fills, whatever outline says.
    if (hardware()) {
        if (!_graphics) return;
        _graphics->beginFill(rgb(color), alpha);
        _graphics->drawRect(left, top, w, h);
        _graphics->endFill();
        return;
    }
    if (!outline) {
        if (alpha >= 1 && !blend) {
            if (!_target) return;
            _rect->setTo(left, top, w, h);
            _target->fillRect(*_rect, opaque(color));
            return;
        }
        if (!_graphics) return;
        _graphics->clear();
        _graphics->beginFill(rgb(color), alpha);
        _graphics->drawRect(left, top, w, h);
        _graphics->endFill();
        drawToScreen();
        return;
    }
    if (!_target) return;
    // Truncated to whole pixels so the four one-pixel sides meet exactly.
    const double l = toInt(left), t = toInt(top);
    const uint32_t c = opaque(color);
    // Top, bottom, left and right edges; the corners are filled twice. With h 1 the top and bottom
    // rows are the same row.
    for (const platform::Rectangle& side : {platform::Rectangle(l, t, w, 1), platform::Rectangle(l, t + h - 1, w, 1),
                                            platform::Rectangle(l, t, 1, h), platform::Rectangle(l + w - 1, t, 1, h)})
        _target->fillRect(side, c);
}

// ---- Circles -------------------------------------------------------------------------

void Draw::circle(int x, int y, int radius, int color) {
    if (hardware()) {
        circlePlus(x, y, radius, color, 1, false);
        return;
    }
    if (!_target) return;
    // Widened to 64 bits so that the centre and cx ± r cannot overflow.
    const int64_t cx = int64_t(x) - toInt(_camera->x), cy = int64_t(y) - toInt(_camera->y), r = radius;
    const uint32_t c = opaque(color);
    if (inside(*_target, cx - r, cy - r, cx + r, cy + r)) plotCircle(Plot<false>(*_target, c), cx, cy, r);
    else plotCircle(Plot<true>(*_target, c), cx, cy, r);
}

void Draw::circlePlus(int x, int y, double radius, int color, double alpha, bool fill, int thickness) {
    if (!_graphics) return;
    const bool hw = hardware();
    if (!hw) _graphics->clear();
    if (fill) _graphics->beginFill(rgb(color), alpha);
    else _graphics->lineStyle(thickness, rgb(color), alpha);
    _graphics->drawCircle(x - _camera->x, y - _camera->y, radius);
    // A fill ends with endFill; an outline on the overlay resets its line style instead. In the
    // BUFFER mode the next shape clears the surface anyway.
    if (fill) _graphics->endFill();
    else if (hw) _graphics->lineStyleNone();
    if (!hw) drawToScreen();
}

// ---- Graphics and text -----------------------------------------------------------------

void Draw::graphic(Graphic& g, int x, int y, int layer) {
    if (!g.get_visible()) return;
    // VNK's shared scratch points are reused instead of new ones on every call.
    platform::Point& point = VNK::point;
    platform::Point& camera = VNK::point2;
    if (g.relative) point.setTo(x, y);
    else point.setTo(0, 0);
    // The camera comes from VNK::camera, not from Draw's, so a camera given to setTarget does not
    // apply to graphics.
    camera.setTo(VNK::camera->x, VNK::camera->y);
    if (hardware()) g.renderAtlas(layer, point, camera);
    else if (_target) g.render(*_target, point, camera);
}

void Draw::entity(const Entity& e, int x, int y, bool withEntityPosition) {
    // The copy holds the graphic until it has drawn; the graphic's own visibility is checked in
    // graphic().
    const GraphicPtr g = e.get_graphic();  // kept alive while it draws
    if (!e.visible || !g) return;
    // The sum is truncated before it becomes the position.
    if (withEntityPosition) graphic(*g, toInt(x + e.get_x()), toInt(y + e.get_y()));
    else graphic(*g, x, y);
}

void Draw::text(const std::string& text, double x, double y, graphics::TextOptions* options) {
    if (!_target) return;
    // The Text is made and rendered here on every call, with width and height 0, against Draw's
    // current camera.
    graphics::Text t(text, x, y, 0, 0, options);
    t.render(*_target, VNK::zero, *_camera);
}

}  // namespace vornik::utils
