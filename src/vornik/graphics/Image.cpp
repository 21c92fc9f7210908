/*
 * Draws a bitmap or an atlas region with origin, scale, rotation, tint and mirroring. On the
 * software path the clipped source is copied into a private buffer with the tint baked in, and
 * render draws that buffer into a target. On the hardware path a region is kept, and renderAtlas
 * hands it the placement, tint and scale each frame. Constructors run init and then construct,
 * which picks the path from the source type. Colour, alpha and flip changes rebuild the buffer
 * only on the software path.
 */
#include "vornik/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "platform/Display.h"
#include "platform/Graphics.h"
#include "vornik/Numbers.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/MemberAccess.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics {

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

namespace {

/// Mirrored copies of source bitmaps, shared by every image flipped over the
/// same source. Keyed by the source's address; the weak pointer guards
/// against a freed source whose address is reused.
struct FlipEntry {
    std::weak_ptr<BitmapData> source;
    // Held strongly, so every later flip of the same live source reuses this copy.
    std::shared_ptr<BitmapData> mirrored;
};

std::unordered_map<const BitmapData*, FlipEntry>& flips() {
    static std::unordered_map<const BitmapData*, FlipEntry> table;
    return table;
}

void mirrorInto(const BitmapData& from, BitmapData& into) {
    platform::Matrix& m = VNK::matrix;
    m.identity();
    // Column x of from lands at width - x; e.g. column 0 goes to the right edge of a 32-pixel
    // bitmap.
    m.a = -1;
    m.tx = into.width();
    into.draw(from, &m, nullptr, platform::BlendMode::NORMAL, nullptr, false);
}

std::shared_ptr<BitmapData> mirroredCopy(const std::shared_ptr<BitmapData>& old) {
    auto& table = flips();
    auto it = table.find(old.get());
    if (it != table.end()) {
        // Same address and the same live source means the copy is reused; otherwise the entry is
        // stale and gets replaced.
        if (it->second.source.lock() == old) return it->second.mirrored;
        table.erase(it);
    }
    auto copy = VNK::createBitmap(old->width(), old->height(), true, 0);
    mirrorInto(*old, *copy);
    table[old.get()] = FlipEntry{old, copy};
    return copy;
}

}  // namespace

void Image::drawMirrored(const BitmapData& from, BitmapData& into) { mirrorInto(from, into); }

Image::Image() { init(); }

Image::Image(const ImageType& source, Rectangle* clipRect) {
    init();
    construct(&source, clipRect);
}

Image::Image(std::shared_ptr<BitmapData> source, Rectangle* clipRect) {
    init();
    ImageType type = ImageType::fromBitmapData(std::move(source));
    construct(&type, clipRect);
}

Image::Image(const std::string& asset, Rectangle* clipRect) {
    init();
    ImageType type = ImageType::fromString(asset);
    if (type.type.isLeft() && !type.type.left())
        throw std::runtime_error(missingPictureMessage("Image not found", asset));
    construct(&type, clipRect);
}

Image::~Image() = default;

// Resets the transform and tint fields; _tint is left as the base class set it, which is null on a
// new object.
void Image::init() {
    angle = 0;
    _flipped = false;
    _color = 0xFFFFFF;
    scaleX = scaleY = _scale = _alpha = 1;
    originX = originY = 0;
    _red = _green = _blue = 1;
}

void Image::construct(const ImageType* source, Rectangle* clipRect) {
    if (source) {
        const auto& either = source->type;
        if (either.isLeft()) {
            if (!either.left()) throw std::runtime_error("Image source bitmap is missing.");
            blit = true;
            _source = either.left();
            _sourceRect = _source->rect();
        } else {
            // Hardware path: the region is drawn by renderAtlas. Its size is
            // taken as stored, not swapped for a rotated region.
            if (!either.right()) throw std::runtime_error("Image source region is missing.");
            blit = false;
            _region = either.right();
            // Only the region's size is kept; its position lies inside the atlas, so the source
            // rectangle starts at 0, 0.
            _sourceRect = Rectangle(0, 0, _region->rect().width, _region->rect().height);
        }
    }
    if (clipRect) {
        // A zero width or height means the whole source in that direction; the caller's rectangle
        // is changed in place.
        if (clipRect->width == 0) clipRect->width = _sourceRect.width;
        if (clipRect->height == 0) clipRect->height = _sourceRect.height;
        // The hardware region is replaced by its clipped part; the software path clips instead
        // when copying into the buffer.
        if (!blit && _region) _region = _region->clip(*clipRect);
        _sourceRect = *clipRect;
    }
    if (blit) {
        // Reset before the first buffer fill; with _tint still null, the buffer gets the plain
        // source pixels.
        _colorTransform = platform::ColorTransform();
        createBuffer();
        updateBuffer();
    }
}

void Image::createBuffer() {
    const int w = toInt(_sourceRect.width);
    const int h = toInt(_sourceRect.height);
    if (w <= 0 || h <= 0) throw std::runtime_error("Illegal image, sizes cannot be 0.");
    _buffer = VNK::createBitmap(w, h, true, 0);
    _bufferRect = _buffer->rect();
}

void Image::updateBuffer(bool clearFirst) {
    if (!_source || !_buffer) return;
    if (clearFirst) _buffer->fillRect(_bufferRect, 0);
    _buffer->copyPixels(*_source, _sourceRect, VNK::zero, nullptr, nullptr, false);
    // The tint is baked into the buffer, so render draws the pixels without a colour transform.
    if (_tint) _buffer->colorTransform(_bufferRect, *_tint);
}

void Image::updateColorTransform() {
    updateTint();
    updateBuffer();
}

void Image::clear() {
    if (_buffer) _buffer->fillRect(_bufferRect, 0);
}

double Image::set_alpha(double value) {
    // Only a real change redraws; on the hardware path the stored alpha is passed to the region
    // each frame.
    if (storeAlpha(value) && blit) updateColorTransform();
    return _alpha;
}

int Image::set_color(int value) {
    if (storeColor(value) && blit) updateColorTransform();
    return _color;
}

bool Image::set_flipped(bool value) {
    if (value == _flipped) return value;
    if (blit && _source) {
        auto old = _source;
        // Unflipping, or flipping again while a copy is already held, swaps the two bitmaps; the
        // first flip fetches the shared mirrored copy.
        if (!value || _flip) {
            _source = _flip;
        } else {
            _source = mirroredCopy(old);
        }
        _flip = old;
        // The part shown mirrors with the picture (a sprite map picks its frame again).
        _sourceRect.x = old->width() - _sourceRect.x - _sourceRect.width;
        // The flag is set before the buffer is rebuilt, so that a sprite
        // map picks its frame from the mirrored sheet at once.
        _flipped = value;
        updateBuffer();
    }
    // On the hardware path only the flag changes; renderAtlas mirrors the region when drawing.
    _flipped = value;
    return value;
}

void Image::centerOrigin() {
    // Half the unscaled size: e.g. a 64 by 32 image gets origin 32, 16.
    originX = toInt(get_width() * 0.5);
    originY = toInt(get_height() * 0.5);
}

void Image::centerOO() {
    // The top-left corner (position minus origin) stays where it is.
    set_x(get_x() - originX);
    set_y(get_y() - originY);
    // E.g. x 50 with origin 0 on a 20-wide image: x goes to 50, the origin to 10, then x to 60.
    centerOrigin();
    set_x(get_x() + originX);
    set_y(get_y() + originY);
}

int Image::get_width() const {
    if (blit) return _buffer ? _buffer->width() : 0;
    if (!_region) return 0;
    // A region stored rotated in the atlas is shown upright, so its width and height swap.
    return toInt(_region->rotated ? _region->rect().height : _region->rect().width);
}

int Image::get_height() const {
    if (blit) return _buffer ? _buffer->height() : 0;
    if (!_region) return 0;
    return toInt(_region->rotated ? _region->rect().width : _region->rect().height);
}

double Image::get_scaledWidth() const { return get_width() * scaleX * _scale; }

double Image::set_scaledWidth(double value) {
    // Solves width * scaleX * _scale = value for scaleX; e.g. width 50, _scale 2 and value 200
    // give scaleX 2.
    scaleX = value / _scale / get_width();
    return scaleX;
}

double Image::get_scaledHeight() const { return get_height() * scaleY * _scale; }

double Image::set_scaledHeight(double value) {
    scaleY = value / _scale / get_height();
    return scaleY;
}

void Image::render(BitmapData& target, const Point& point, const Point& camera) {
    // This runs before the buffer check, so _point holds the placement even for an image with no
    // buffer. E.g. point.x 10, x 100, originX 8, camera.x 50 and scrollX 0.5 give 77.
    _point.x = point.x + get_x() - originX - camera.x * scrollX;
    _point.y = point.y + get_y() - originY - camera.y * scrollY;
    if (!_buffer) return;
    const double sx = scaleX * _scale;
    const double sy = scaleY * _scale;
    // Unscaled, unrotated and unblended images take copyPixels instead of the matrix draw.
    if (angle == 0 && sx == 1 && sy == 1 && !blend) {
        target.copyPixels(*_buffer, _bufferRect, _point, nullptr, nullptr, true);
        return;
    }
    platform::Matrix& m = VNK::matrix;
    // Scales about the origin: the origin is moved to 0, 0 and scaled, then rotated, then moved to
    // its place on the target.
    m.setTo(sx, 0, 0, sy, -(sx * originX), -(sy * originY));
    // Converts degrees to radians with the sign flipped; e.g. 90 becomes -pi/2.
    if (angle != 0) m.rotate(angle * std::numbers::pi / -180);
    m.tx += _point.x + originX;
    m.ty += _point.y + originY;
    target.draw(*_buffer, &m, nullptr, blend.value_or(platform::BlendMode::NORMAL), nullptr, false);
}

void Image::renderAtlas(int layer, const Point& point, const Point& camera) {
    // Tiles are placed in window pixels: the screen's full scale is applied here.
    const double fsx = VNK::screen ? VNK::screen->get_fullScaleX() : 1;
    const double fsy = VNK::screen ? VNK::screen->get_fullScaleY() : 1;
    double sx = scaleX * _scale;
    const double sy = scaleY * _scale;
    _point.x = point.x + get_x() - originX - camera.x * scrollX;
    _point.y = point.y + get_y() - originY - camera.y * scrollY;
    if (!_region) return;
    if (angle == 0) {
        if (sx != 1 || sy != 1) {
            // When scaled, the origin is scaled too, so the picture grows about its origin:
            // originX 10 at sx 2 moves the tile 20 left, not 10.
            _point.x = point.x + get_x() - originX * sx - camera.x * scrollX;
            _point.y = point.y + get_y() - originY * sy - camera.y * scrollY;
        }
        // The mirrored tile, drawn with a negative x scale, extends to the left of its x.
        if (_flipped) _point.x += get_width() * sx;
        // The tint reaches the region as channel and alpha multipliers, not through _tint.
        _region->draw(_point.x * fsx, _point.y * fsy, layer, sx * fsx * (_flipped ? -1 : 1), sy * fsy, 0, _red, _green,
                      _blue, _alpha, smooth);
        return;
    }
    // The software path's matrix (origin to 0, scale, rotate, origin back),
    // then the screen's scale. Flipped, the picture mirrors about its origin.
    if (_flipped) sx = -sx;
    const double theta = angle * std::numbers::pi / -180;
    const double co = std::cos(theta), si = std::sin(theta);
    // These are the software matrix's entries expanded: (sx, 0, 0, sy, -sx*originX, -sy*originY)
    // rotated by theta, with _point plus the origin added, then the x row multiplied by fsx and
    // the y row by fsy.
    const double tx = fsx * (originX + si * sy * originY - co * sx * originX + _point.x);
    const double ty = fsy * (originY - si * sx * originX - co * sy * originY + _point.y);
    _region->drawMatrix(tx, ty, co * sx * fsx, si * sx * fsy, -si * sy * fsx, co * sy * fsy, layer, _red, _green, _blue,
                        _alpha, smooth);
}

std::shared_ptr<Image> Image::createRect(int width, int height, int color, double alpha) {
    if (width <= 0 || height <= 0) throw std::runtime_error("Illegal rect, sizes cannot be 0.");
    // The solid picture takes its colour and alpha from the tint set below, which is baked into
    // the buffer.
    auto bitmap = VNK::createBitmap(width, height, true, 0xFFFFFFFF);
    auto image = std::make_shared<Image>(ImageType::fromBitmapData(bitmap));
    image->set_color(color);
    image->set_alpha(alpha);
    return image;
}

std::shared_ptr<Image> Image::createCircle(int radius, int color, double alpha) {
    if (radius <= 0) throw std::runtime_error("Illegal circle, radius cannot be 0.");
    platform::Graphics& g = VNK::sprite->graphics();
    g.clear();
    // Drawn in white so that the tint's channel multipliers yield exactly color.
    g.beginFill(0xFFFFFF);
    g.drawCircle(radius, radius, radius);
    auto bitmap = VNK::createBitmap(radius * 2, radius * 2, true, 0);
    bitmap->draw(*VNK::sprite);
    auto image = std::make_shared<Image>(ImageType::fromBitmapData(bitmap));
    image->set_color(color);
    image->set_alpha(alpha);
    return image;
}

std::shared_ptr<BitmapData> Image::drawPolygonBitmap(const std::vector<Point>& points, int color, double alpha,
                                                     bool fill, int thickness, double& minX, double& minY) {
    if (points.empty()) throw std::runtime_error("Illegal polygon, it has no points.");
    // minX and minY are outputs too, so the caller can place the picture where the polygon's
    // top-left bound lies.
    minX = minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    for (const Point& p : points) {
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    // A polygon flat in one direction still gets a one-pixel picture.
    const int width = std::max(1, toInt(std::ceil(maxX - minX)));
    // E.g. x from 0 to 10.5 gives width 11, and points that all share one y give height 1.
    const int height = std::max(1, toInt(std::ceil(maxY - minY)));
    const uint32_t rgb = uint32_t(color) & 0xFFFFFF;

    platform::Graphics& g = VNK::sprite->graphics();
    g.clear();
    if (fill) {
        g.beginFill(rgb, alpha);
    } else {
        g.lineStyle(thickness, rgb, alpha, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
                    platform::JointStyle::MITER);
    }
    // Starting at the last point closes the shape: the first lineTo draws the edge from the last
    // point to the first.
    g.moveTo(points.back().x, points.back().y);
    for (const Point& p : points) g.lineTo(p.x, p.y);
    g.endFill();

    platform::Matrix& m = VNK::matrix;
    m.identity();
    // Shifts the polygon so that its top-left bound lands at the bitmap's 0, 0.
    m.translate(-minX, -minY);
    auto bitmap = VNK::createBitmap(width, height, true, 0);
    bitmap->draw(*VNK::sprite, &m);
    return bitmap;
}

const MemberTable& Image::members() const {
    using M = Members<Image>;
    // Built once, on the first call: Graphic's entries plus the image's own; _bitmap and _matrix
    // are listed without access.
    static const MemberTable table = Graphic::members().with({
        M::field("angle", &Image::angle),
        M::field("scaleX", &Image::scaleX),
        M::field("scaleY", &Image::scaleY),
        M::field("originX", &Image::originX),
        M::field("originY", &Image::originY),
        member::blend(&Image::blend),
        M::field("smooth", &Image::smooth),
        M::object("clipRect", &Image::get_clipRect),
        M::constant("_source", &Image::_source),
        M::object("_sourceRect", &Image::_sourceRect),
        M::constant("_buffer", &Image::_buffer),
        M::object("_bufferRect", &Image::_bufferRect),
        M::listingOnly("_bitmap"),
        M::constant("_region", &Image::_region),
        M::field("_alpha", &Image::_alpha),
        M::field("_color", &Image::_color),
        M::constant("_tint", &Image::_tint),
        M::object("_colorTransform", &Image::_colorTransform),
        M::listingOnly("_matrix"),
        M::field("_red", &Image::_red),
        M::field("_green", &Image::_green),
        M::field("_blue", &Image::_blue),
        M::field("_flipped", &Image::_flipped),
        M::constant("_flip", &Image::_flip),
        M::field("_scale", &Image::_scale),
        M::property("scale", &Image::get_scale, &Image::set_scale),
        M::property("alpha", &Image::get_alpha, &Image::set_alpha),
        M::property("color", &Image::get_color, &Image::set_color),
        M::property("flipped", &Image::get_flipped, &Image::set_flipped),
        M::property("width", &Image::get_width),
        M::property("height", &Image::get_height),
        M::property("scaledWidth", &Image::get_scaledWidth, &Image::set_scaledWidth),
        M::property("scaledHeight", &Image::get_scaledHeight, &Image::set_scaledHeight),
    });
    return table;
}

}  // namespace vornik::graphics
