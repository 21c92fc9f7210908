/*
 * Keeps the screen's transform and, in buffer render mode, a pair of bitmaps it flips between.
 * resize builds both bitmaps at VNK's size, shows the first and points VNK::buffer at it; swap
 * moves _current and VNK::buffer to the other one, and redraw shows the current bitmap and hides
 * the other. A change to position, origin, scale or angle rebuilds the sprite's matrix through
 * updateTransformation, and scale changes also set needsResize. update adds a random shake offset
 * each frame and takes the previous one off, and members exposes the state by name.
 */
#include "vornik/Screen.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/Lib.h"
#include "vornik/Engine.h"
#include "vornik/Graphic.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/atlas/Atlas.h"

namespace vornik {

namespace {

constexpr double PI = 3.141592653589793;

bool isBuffer() { return VNK::renderMode == RenderMode::BUFFER; }

/// A shake offset in -magnitude .. magnitude from the system's generator,
/// worked out in 64 bits so that no magnitude overflows.
int shakeOffset(int magnitude) {
    // bound counts the possible offsets: magnitude 3 gives 7 values, r in 0..6, and the result is
    // -3..3. A negative magnitude leaves r at 0, so the result is -magnitude.
    const int64_t bound = 2 * int64_t(magnitude) + 1;
    int64_t r = 0;
    if (bound > 0) {
        r = int64_t(platform::System::random() * double(bound));
        // A random value close enough to 1 could round the product up to bound, one past the
        // range.
        if (r >= bound) r = bound - 1;
    }
    return toInt(double(r - magnitude));
}

}  // namespace

// The sprite must exist before init, which transforms it and attaches it.
Screen::Screen() : _sprite(std::make_shared<platform::Sprite>()) { init(); }

Screen::~Screen() {
    if (_sprite && _sprite->parent()) _sprite->parent()->removeChild(*_sprite);
}

// The setters return early on unchanged values, so a first call may leave some of them without
// effect.
void Screen::init() {
    set_originY(0);
    set_originX(0);
    set_y(0);
    set_x(0);
    _angle = 0;
    _current = 0;
    set_scaleY(1);
    set_scaleX(1);
    set_scale(1);
    // Called directly so the matrix is built even when every setter above returned early.
    updateTransformation();
    Engine* engine = VNK::engine;
    // Taking the sprite off the engine first keeps a repeated init from adding it twice; outside
    // buffer mode it stays off.
    if (engine && _sprite->parent() == engine) engine->removeChild(*_sprite);
    if (isBuffer() && engine) engine->addChild(_sprite);
}

void Screen::disposeBitmap(const std::shared_ptr<platform::Bitmap>& bitmap) {
    if (!bitmap) return;
    // The bitmap is detached only if this screen's sprite holds it.
    if (bitmap->parent() == _sprite.get()) _sprite->removeChild(*bitmap);
    if (bitmap->bitmapData) bitmap->bitmapData->dispose();
}

void Screen::resize() {
    width_ = VNK::width;
    height_ = VNK::height;
    // A window of no size (minimised) keeps the bitmaps it has: there is nothing to draw into.
    if (isBuffer() && width_ > 0 && height_ > 0) {
        // The old pair is detached and disposed before the new pair replaces it.
        for (auto& b : _bitmap) disposeBitmap(b);
        _bitmap.clear();
        for (int i = 0; i < 2; ++i)
            _bitmap.push_back(std::make_shared<platform::Bitmap>(VNK::createBitmap(width_, height_, true),
                                                                 platform::PixelSnapping::NEVER, false));
        _sprite->addChild(_bitmap[0]);
        _bitmap[0]->visible = true;
        _sprite->addChild(_bitmap[1]);
        _bitmap[1]->visible = false;
        // _current is 0 after this, matching the visible bitmap and VNK::buffer.
        VNK::buffer = _bitmap[0]->bitmapData;
    }
    _current = 0;
    needsResize = false;
}

void Screen::swap() {
    if (!isBuffer() || _bitmap.size() != 2) return;
    // Toggles 0 and 1, so drawing goes to the other bitmap until the next swap.
    _current = 1 - _current;
    VNK::buffer = _bitmap[size_t(_current)]->bitmapData;
}

void Screen::refresh() {
    // Clears the whole of VNK::bounds in the current buffer with the stage color.
    if (VNK::buffer) VNK::buffer->fillRect(VNK::bounds, uint32_t(get_color()));
}

void Screen::redraw() {
    if (!isBuffer() || _bitmap.size() != 2) return;
    _bitmap[size_t(_current)]->visible = true;
    _bitmap[size_t(1 - _current)]->visible = false;
}

void Screen::updateTransformation() {
    // The matrix is built on first use.
    if (!_matrix) _matrix = std::make_unique<platform::Matrix>();
    platform::Matrix& m = *_matrix;
    m.b = m.c = 0;
    m.a = fullScaleX_;
    m.d = fullScaleY_;
    m.tx = -originX_ * m.a;
    m.ty = -originY_ * m.d;
    if (_angle != 0) m.rotate(_angle);
    // With angle 0 the origin terms cancel: originX 100 and fullScaleX 2 give tx = -200, then -200
    // + 200 + x = x.
    m.tx += originX_ * fullScaleX_ + x_;
    m.ty += originY_ * fullScaleY_ + y_;
    _sprite->set_matrix(m);
}

void Screen::update() {
    if (_shakeTime > 0) {
        const int sx = shakeOffset(_shakeMagnitude);
        const int sy = shakeOffset(_shakeMagnitude);
        // Takes last frame's offset off and adds the new one, e.g. x_ 10, old offset 2, new -1
        // gives 7; 64-bit sums keep this from overflowing.
        set_x(toInt(double(int64_t(x_) - _shakeX + sx)));
        set_y(toInt(double(int64_t(y_) - _shakeY + sy)));
        _shakeX = sx;
        _shakeY = sy;
        _shakeTime -= VNK::elapsed;
        // Once the time runs out, the next update takes the last offset off.
        if (_shakeTime < 0) _shakeTime = 0;
    } else if (_shakeX != 0 || _shakeY != 0) {
        set_x(toInt(double(int64_t(x_) - _shakeX)));
        set_y(toInt(double(int64_t(y_) - _shakeY)));
        _shakeX = _shakeY = 0;
    }
}

// The color lives on the stage; with no stage it reads as 0 and writes are dropped.
int Screen::get_color() const { return VNK::stage ? int(VNK::stage->color) : 0; }

int Screen::set_color(int value) {
    if (VNK::stage) VNK::stage->color = uint32_t(value);
    return value;
}

int Screen::set_x(int value) {
    // An unchanged value skips both the engine move and the matrix rebuild.
    if (x_ == value) return value;
    x_ = value;
    if (VNK::engine) VNK::engine->set_x(value);
    updateTransformation();
    return x_;
}

int Screen::set_y(int value) {
    if (y_ == value) return value;
    y_ = value;
    if (VNK::engine) VNK::engine->set_y(value);
    updateTransformation();
    return y_;
}

int Screen::set_originX(int value) {
    if (originX_ == value) return value;
    originX_ = value;
    updateTransformation();
    return originX_;
}

int Screen::set_originY(int value) {
    if (originY_ == value) return value;
    originY_ = value;
    updateTransformation();
    return originY_;
}

double Screen::set_scaleX(double value) {
    if (scaleX_ == value) return value;
    scaleX_ = value;
    // The full scale is always the product of the axis scale and scale_, e.g. scale 2 and scaleX
    // 1.5 give 3.
    fullScaleX_ = value * scale_;
    updateTransformation();
    needsResize = true;
    return scaleX_;
}

double Screen::set_scaleY(double value) {
    if (scaleY_ == value) return value;
    scaleY_ = value;
    fullScaleY_ = value * scale_;
    updateTransformation();
    needsResize = true;
    return scaleY_;
}

double Screen::set_scale(double value) {
    if (scale_ == value) return value;
    scale_ = value;
    fullScaleX_ = value * scaleX_;
    fullScaleY_ = value * scaleY_;
    updateTransformation();
    needsResize = true;
    return scale_;
}

// The angle is kept in radians with its sign flipped: 90 degrees is stored as -PI/2 and read back
// as 90.
double Screen::get_angle() const { return -180 / PI * _angle; }

double Screen::set_angle(double degrees) {
    double a = PI / -180 * degrees;
    if (a == _angle) return degrees;
    _angle = a;
    updateTransformation();
    return degrees;
}

bool Screen::get_smoothing() const {
    if (!isBuffer()) return graphics::atlas::Atlas::smooth;
    // In buffer mode the first bitmap's flag stands for both; before resize it reads false.
    return !_bitmap.empty() && _bitmap[0]->smoothing;
}

bool Screen::set_smoothing(bool value) {
    if (!isBuffer()) {
        graphics::atlas::Atlas::smooth = value;
        return value;
    }
    for (size_t i = _bitmap.size(); i-- > 0;) _bitmap[i]->smoothing = value;
    return value;
}

int Screen::get_mouseX() const { return toInt(_sprite->get_mouseX()); }
int Screen::get_mouseY() const { return toInt(_sprite->get_mouseY()); }

std::shared_ptr<graphics::Image> Screen::capture() {
    if (!isBuffer()) throw std::runtime_error("Screen.capture only supported with buffer rendering");
    if (_bitmap.size() != 2) throw std::runtime_error("Screen.capture: the screen has no picture yet");
    // The image works on a clone, so later drawing into the buffer leaves it unchanged.
    auto copy = _bitmap[size_t(_current)]->bitmapData->clone();
    return std::make_shared<graphics::Image>(ImageType::fromBitmapData(copy), nullptr);
}

void Screen::shake(int magnitude, double duration) {
    // A shorter shake never cuts a running one short; the latest magnitude always takes over.
    if (duration > _shakeTime) _shakeTime = duration;
    _shakeMagnitude = magnitude;
}

// The offset still applied is taken off by the next update.
void Screen::shakeStop() { _shakeTime = 0; }

// ---- By-name members ------------------------------------------------------------

const MemberTable& Screen::members() const {
    using M = Members<Screen>;
    // Built once and shared by every screen; entries given only a getter are read-only.
    static const MemberTable table({
        M::property("color", &Screen::get_color, &Screen::set_color),
        M::property("x", &Screen::get_x, &Screen::set_x),
        M::property("y", &Screen::get_y, &Screen::set_y),
        M::property("originX", &Screen::get_originX, &Screen::set_originX),
        M::property("originY", &Screen::get_originY, &Screen::set_originY),
        M::property("scaleX", &Screen::get_scaleX, &Screen::set_scaleX),
        M::property("scaleY", &Screen::get_scaleY, &Screen::set_scaleY),
        M::property("scale", &Screen::get_scale, &Screen::set_scale),
        M::property("fullScaleX", &Screen::get_fullScaleX),
        M::property("fullScaleY", &Screen::get_fullScaleY),
        M::field("needsResize", &Screen::needsResize),
        M::property("angle", &Screen::get_angle, &Screen::set_angle),
        M::property("smoothing", &Screen::get_smoothing, &Screen::set_smoothing),
        M::property("width", &Screen::get_width),
        M::property("height", &Screen::get_height),
        M::property("mouseX", &Screen::get_mouseX),
        M::property("mouseY", &Screen::get_mouseY),
        M::object("_sprite", &Screen::_sprite),
        M::object("_bitmap", &Screen::_bitmap),
        M::constant("_current", &Screen::_current),
        M::object("_matrix", &Screen::_matrix),
        M::constant("_angle", &Screen::_angle),
        M::field("_shakeTime", &Screen::_shakeTime),
        M::field("_shakeMagnitude", &Screen::_shakeMagnitude),
        M::constant("_shakeX", &Screen::_shakeX),
        M::constant("_shakeY", &Screen::_shakeY),
    });
    return table;
}

}  // namespace vornik
