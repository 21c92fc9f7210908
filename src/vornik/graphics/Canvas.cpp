/*
 * In the buffer render mode, keeps a large drawable surface as a grid of bitmaps, each at most
 * _maxWidth by _maxHeight, stored row by row. The drawing calls write into every buffer through
 * forEachBuffer, which passes each buffer with its offset in the canvas, and then set
 * _redrawBuffers. render copies, scales or transforms each buffer onto the target. Scaled or
 * tinted output is cached per buffer in _midBuffers, and a cache is redrawn only when
 * _redrawBuffers is set or the scaled size changes. render clears the flag when it finishes.
 */
#include "vornik/graphics/Canvas.h"

#include <cmath>
#include <numbers>

#include "platform/Display.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/graphics/MemberAccess.h"

namespace vornik::graphics {

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

Canvas::Canvas(int width, int height) : _width(width), _height(height) {
    // In other render modes, or with an empty size, no buffers are made, and getPixel32 then reads
    // 0.
    if (VNK::renderMode != RenderMode::BUFFER) return;
    if (width <= 0 || height <= 0) return;
    // With a maximum of 100, a width of 250 gives 3 columns with the last 50 wide; a width of 200
    // gives 2 columns with the last a full 100, since an exact multiple leaves no remainder.
    _refWidth = toInt(std::ceil(double(width) / _maxWidth));
    _refHeight = toInt(std::ceil(double(height) / _maxHeight));
    const int lastWidth = width % _maxWidth == 0 ? _maxWidth : width % _maxWidth;
    const int lastHeight = height % _maxHeight == 0 ? _maxHeight : height % _maxHeight;
    _buffers.reserve(size_t(_refWidth) * size_t(_refHeight));
    for (int r = 0; r < _refHeight; ++r) {
        const int h = r == _refHeight - 1 ? lastHeight : _maxHeight;
        for (int c = 0; c < _refWidth; ++c) {
            const int w = c == _refWidth - 1 ? lastWidth : _maxWidth;
            _buffers.push_back(VNK::createBitmap(w, h, true));
        }
    }
    // One cache slot per buffer, empty until render first needs a scaled copy of that buffer.
    _midBuffers.resize(_buffers.size());
}

Canvas::~Canvas() = default;

void Canvas::render(BitmapData& target, const Point& point, const Point& camera) {
    const double sx = scaleX * scale;
    const double sy = scaleY * scale;
    _point.x = point.x + get_x() - camera.x * scrollX;
    _point.y = point.y + get_y() - camera.y * scrollY;
    // Kept so each new row starts again at the left edge.
    const double startX = _point.x;
    _rect.x = 0;
    _rect.y = 0;
    // The scaled size of a full buffer; the unscaled path below overwrites width and height for
    // each buffer.
    _rect.width = _maxWidth * sx;
    _rect.height = _maxHeight * sy;
    target.lock();
    size_t i = 0;  // the buffers are stored row by row
    for (int r = 0; r < _refHeight; ++r) {
        for (int c = 0; c < _refWidth; ++c, ++i) {
            BitmapData& buffer = *_buffers[i];
            // There are three paths. An unscaled, untinted buffer is copied directly. A scaled or
            // tinted one goes through its cached mid buffer. Rotation or a blend mode draws
            // through a matrix on every call.
            if (angle == 0 && !blend) {
                if (sx == 1 && sy == 1 && !_tint) {
                    _rect.width = buffer.width();
                    _rect.height = buffer.height();
                    // An opaque buffer (a floor, a backdrop) is copied, not merged.
                    target.copyPixels(buffer, _rect, _point, nullptr, nullptr, !buffer.opaque());
                } else {
                    // A scaled size that rounds to zero, such as a 10-pixel buffer at scale 0.04,
                    // skips the buffer.
                    const int w = toInt(buffer.width() * sx);
                    const int h = toInt(buffer.height() * sy);
                    if (w > 0 && h > 0) {
                        auto& mid = _midBuffers[i];
                        // The cache is reused only at exactly the scaled size; otherwise it is
                        // disposed and remade, which also forces a redraw.
                        const bool fits = mid && mid->width() == w && mid->height() == h;
                        bool redraw = true;
                        if (fits) {
                            // A reused cache is cleared before redrawing, because drawing merges
                            // over the pixels already there.
                            if (_redrawBuffers) mid->fillRect(mid->rect(), 0);
                            else redraw = false;
                        } else {
                            if (mid) mid->dispose();
                            mid = VNK::createBitmap(w, h, true);
                        }
                        if (redraw) {
                            _matrix.setTo(sx, 0, 0, sy, 0, 0);
                            mid->draw(buffer, &_matrix, _tint, platform::BlendMode::NORMAL, nullptr, true);
                        }
                        target.copyPixels(*mid, _rect, _point, nullptr, nullptr, !mid->opaque());
                    }
                }
            } else {
                _matrix.setTo(sx, 0, 0, sy, 0, 0);
                // angle is in degrees and turns opposite to the matrix's rotation, hence the
                // division by -180.
                if (angle != 0) _matrix.rotate(angle * std::numbers::pi / -180);
                _matrix.tx += _point.x;
                _matrix.ty += _point.y;
                target.draw(buffer, &_matrix, _tint, blend.value_or(platform::BlendMode::NORMAL), nullptr, true);
            }
            // Buffers are placed a full scaled _maxWidth apart; only the last column and the last
            // row can be narrower.
            _point.x += _maxWidth * sx;
        }
        _point.x = startX;
        _point.y += _maxHeight * sy;
    }
    target.unlock();
    // Clearing the flag here means each change redraws every cache at most once, on the next
    // render.
    _redrawBuffers = false;
}

void Canvas::draw(double x, double y, const BitmapData& source, const Rectangle* rect) {
    const Rectangle whole = source.rect();
    // A null rect copies the whole source.
    const Rectangle& from = rect ? *rect : whole;
    forEachBuffer([&](BitmapData& buffer, int ox, int oy) {
        // Canvas coordinates become buffer coordinates by subtracting the buffer's offset.
        Point at(x - ox, y - oy);
        buffer.copyPixels(source, from, at, nullptr, nullptr, true);
    });
    _redrawBuffers = true;
}

void Canvas::fill(const Rectangle& rect, int color, double alpha) {
    uint32_t value;
    // Full alpha forces an opaque colour and zero alpha gives a fully transparent pixel. In
    // between, alpha is scaled to 0-255 in the top byte, so 0.5 stores toInt(127.5).
    if (alpha >= 1) value = uint32_t(color) | 0xFF000000u;
    else if (alpha <= 0) value = 0;
    else value = (uint32_t(color) & 0xFFFFFF) | (uint32_t(toInt(alpha * 255)) << 24);
    _rect.width = rect.width;
    _rect.height = rect.height;
    forEachBuffer([&](BitmapData& buffer, int ox, int oy) {
        _rect.x = rect.x - ox;
        _rect.y = rect.y - oy;
        buffer.fillRect(_rect, value);
    });
    // Scaled or tinted rendering must show the change.
    _redrawBuffers = true;
}

void Canvas::drawRect(const Rectangle& rect, int color, double alpha) {
    // An opaque rectangle is a plain fill; a translucent one is drawn through the shared sprite so
    // that it blends with what the buffers already hold.
    if (alpha >= 1) {
        fill(rect, int(uint32_t(color) | 0xFF000000u), alpha);
        return;
    }
    // The shared sprite's graphics are cleared and redrawn for each buffer, so whatever that
    // sprite held before is lost.
    platform::Graphics& g = VNK::sprite->graphics();
    forEachBuffer([&](BitmapData& buffer, int ox, int oy) {
        g.clear();
        g.beginFill(uint32_t(color) & 0xFFFFFF, alpha);
        g.drawRect(rect.x - ox, rect.y - oy, rect.width, rect.height);
        buffer.draw(*VNK::sprite, nullptr, nullptr, platform::BlendMode::NORMAL, nullptr, true);
    });
    g.endFill();
    _redrawBuffers = true;
}

void Canvas::fillTexture(const Rectangle& rect, std::shared_ptr<BitmapData> texture) {
    platform::Graphics& g = VNK::sprite->graphics();
    forEachBuffer([&](BitmapData& buffer, int ox, int oy) {
        g.clear();
        // The texture is tiled with smoothing, starting from the sprite's origin, which lies at
        // the buffer's top-left corner.
        g.beginBitmapFill(texture, nullptr, true, true);
        g.drawRect(rect.x - ox, rect.y - oy, rect.width, rect.height);
        buffer.draw(*VNK::sprite, nullptr, nullptr, platform::BlendMode::NORMAL, nullptr, true);
    });
    g.endFill();
    _redrawBuffers = true;
}

void Canvas::drawGraphic(int x, int y, Graphic& source) {
    forEachBuffer([&](BitmapData& buffer, int ox, int oy) {
        Point at(x - ox, y - oy);
        // The graphic renders into each buffer with a zero camera, so its scroll factors do not
        // shift it.
        source.render(buffer, at, VNK::zero);
    });
    _redrawBuffers = true;
}

void Canvas::shift(int x, int y) {
    // Every buffer receives the whole canvas drawn at the offset. A buffer
    // reads from the buffers behind it against the shift, so the grid is
    // walked from the far end along the shift on each axis: each buffer is
    // drawn before any buffer it reads from changes (a buffer copying from
    // itself is the bitmap's own concern).
    for (int i = 0; i < _refHeight; ++i) {
        // For example, with x greater than 0 on a three-column grid, the columns are visited in
        // the order 2, 1, 0.
        const int row = y > 0 ? _refHeight - 1 - i : i;
        for (int j = 0; j < _refWidth; ++j) {
            const int column = x > 0 ? _refWidth - 1 - j : j;
            // The offset is the shift minus the buffer's own position in the canvas, so each
            // buffer receives the canvas moved by (x, y).
            const Point at(x - column * _maxWidth, y - row * _maxHeight);
            render(*_buffers[size_t(row) * size_t(_refWidth) + size_t(column)], at, VNK::zero);
        }
    }
    _redrawBuffers = true;
}

void Canvas::tintChanged() {
    updateTint();
    // Cached scaled buffers carry the old tint (or none) and must be redrawn.
    _redrawBuffers = true;
}

int Canvas::set_color(int value) {
    // Only a value that storeColor reports as changed rebuilds the tint and invalidates the
    // caches.
    if (storeColor(value)) tintChanged();
    return _color;
}

double Canvas::set_alpha(double value) {
    if (storeAlpha(value)) tintChanged();
    return _alpha;
}

uint32_t Canvas::getPixel32(int x, int y) const {
    // Outside the canvas, or without buffers, the pixel reads as 0.
    if (x < 0 || y < 0 || x >= _width || y >= _height || _buffers.empty()) return 0;
    // With a maximum of 100, x 250 falls in column 2 at local x 50.
    const int c = x / _maxWidth;
    const int r = y / _maxHeight;
    const auto& b = _buffers[size_t(r) * size_t(_refWidth) + size_t(c)];
    return b->getPixel32(x - c * _maxWidth, y - r * _maxHeight);
}

const MemberTable& Canvas::members() const {
    using M = Members<Canvas>;
    static const MemberTable table = Graphic::members().with({
        member::blend(&Canvas::blend),
        M::field("angle", &Canvas::angle),
        M::field("scale", &Canvas::scale),
        M::field("scaleX", &Canvas::scaleX),
        M::field("scaleY", &Canvas::scaleY),
        M::property("color", &Canvas::get_color, &Canvas::set_color, &Canvas::_color),
        M::property("alpha", &Canvas::get_alpha, &Canvas::set_alpha, &Canvas::_alpha),
        M::property("width", &Canvas::get_width),
        M::property("height", &Canvas::get_height),
        M::object("_buffers", &Canvas::_buffers),
        M::object("_midBuffers", &Canvas::_midBuffers),
        M::field("_redrawBuffers", &Canvas::_redrawBuffers),
        M::constant("_width", &Canvas::_width),
        M::constant("_height", &Canvas::_height),
        M::constant("_maxWidth", &Canvas::_maxWidth),
        M::constant("_maxHeight", &Canvas::_maxHeight),
        M::field("_color", &Canvas::_color),
        M::field("_alpha", &Canvas::_alpha),
        M::constant("_tint", &Canvas::_tint),
        M::object("_colorTransform", &Canvas::_colorTransform),
        M::object("_matrix", &Canvas::_matrix),
        M::field("_red", &Canvas::_red),
        M::field("_green", &Canvas::_green),
        M::field("_blue", &Canvas::_blue),
        M::listingOnly("_ref"),
        M::constant("_refWidth", &Canvas::_refWidth),
        M::constant("_refHeight", &Canvas::_refHeight),
        M::object("_rect", &Canvas::_rect),
        M::listingOnly("_graphics"),
    });
    return table;
}

}  // namespace vornik::graphics
