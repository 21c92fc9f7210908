#include "vornik/graphics/Backdrop.h"

#include <cmath>
#include <stdexcept>

#include "vornik/Numbers.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics {

Backdrop::Texture Backdrop::textureOf(const ImageType& texture, const std::string& asset) {
    Texture t;
    if (texture.type.isLeft()) {
        t.source = texture.type.left();
        if (!t.source && !asset.empty())
            throw std::runtime_error(missingPictureMessage("Backdrop texture is missing", asset));
        if (!t.source) throw std::runtime_error("Backdrop texture is missing.");
        t.width = t.source->width();
        t.height = t.source->height();
    } else {
        t.region = texture.type.right();
        if (!t.region) throw std::runtime_error("Backdrop texture is missing.");
        // The size as shown: a region stored turned has its sides swapped.
        const platform::Rectangle& r = t.region->rect();
        t.width = toInt(t.region->rotated ? r.height : r.width);
        t.height = toInt(t.region->rotated ? r.width : r.height);
    }
    return t;
}

Backdrop::Backdrop(const ImageType& texture, bool repeatX, bool repeatY)
    : Backdrop(textureOf(texture), repeatX, repeatY) {}

Backdrop::Backdrop(std::shared_ptr<platform::BitmapData> texture, bool repeatX, bool repeatY)
    : Backdrop(ImageType::fromBitmapData(std::move(texture)), repeatX, repeatY) {}

Backdrop::Backdrop(const std::string& asset, bool repeatX, bool repeatY)
    : Backdrop(textureOf(ImageType::fromString(asset), asset), repeatX, repeatY) {}

Backdrop::Backdrop(Texture texture, bool repeatX, bool repeatY)
    : Canvas(texture.width + (repeatX ? VNK::width : 0), texture.height + (repeatY ? VNK::height : 0)),
      _source(std::move(texture.source)),
      _region(std::move(texture.region)),
      _textWidth(texture.width),
      _textHeight(texture.height),
      _repeatX(repeatX),
      _repeatY(repeatY) {
    blit = _source != nullptr;
    // The texture laid edge to edge from each buffer's top-left corner,
    // merged tile by tile into the clear canvas: the pixels the canvas's
    // textured fill would draw, at the cost of copies. An empty texture
    // leaves the canvas clear.
    if (blit && _textWidth > 0 && _textHeight > 0) {
        const platform::Rectangle tile = _source->rect();
        forEachBuffer([&](platform::BitmapData& buffer, int, int) {
            for (int y = 0; y < buffer.height(); y += _textHeight)
                for (int x = 0; x < buffer.width(); x += _textWidth)
                    buffer.copyPixels(*_source, tile, platform::Point(x, y), nullptr, nullptr, true);
        });
        _redrawBuffers = true;
    }
}

void Backdrop::wrapOffset(const platform::Point& point, const platform::Point& camera) {
    double x = point.x + get_x() - camera.x * scrollX;
    double y = point.y + get_y() - camera.y * scrollY;
    // The pattern repeats every texture size as drawn, that is scaled, so
    // the offset wraps at that size and scrolling never jumps. A texture
    // without pixels in a direction has nothing to wrap to.
    const double periodX = _textWidth * scaleX * scale, periodY = _textHeight * scaleY * scale;
    if (_repeatX && periodX > 0) {
        x = std::fmod(x, periodX);
        if (x > 0) x -= periodX;
    }
    if (_repeatY && periodY > 0) {
        y = std::fmod(y, periodY);
        if (y > 0) y -= periodY;
    }
    _point.setTo(x, y);
}

void Backdrop::render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) {
    wrapOffset(point, camera);
    _x = get_x();
    _y = get_y();
    set_x(0);
    set_y(0);
    const platform::Point at = _point;
    Canvas::render(target, at, VNK::zero);
    set_x(_x);
    set_y(_y);
}

void Backdrop::renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) {
    wrapOffset(point, camera);
    if (!_region || _textWidth <= 0 || _textHeight <= 0) return;
    const double fsx = VNK::screen ? VNK::screen->get_fullScaleX() : 1;
    const double fsy = VNK::screen ? VNK::screen->get_fullScaleY() : 1;
    const double sx = scaleX * scale * fsx, sy = scaleY * scale * fsy;
    const double px = toInt(fsx * _point.x), py = toInt(fsy * _point.y);
    // One copy per texture size as drawn, over the canvas's extent.
    const double stepX = _textWidth * sx, stepY = _textHeight * sy;
    const double right = get_width() * sx, bottom = get_height() * sy;
    const double alpha = get_alpha();
    for (double oy = 0; bottom > oy; oy += stepY)
        for (double ox = 0; right > ox; ox += stepX)
            _region->draw(px + ox, py + oy, layer, sx, sy, 0, _red, _green, _blue, alpha);
}

const MemberTable& Backdrop::members() const {
    using M = Members<Backdrop>;
    static const MemberTable table = Canvas::members().with({
        M::constant("_source", &Backdrop::_source),
        M::constant("_region", &Backdrop::_region),
        M::field("_textWidth", &Backdrop::_textWidth),
        M::field("_textHeight", &Backdrop::_textHeight),
        M::field("_repeatX", &Backdrop::_repeatX),
        M::field("_repeatY", &Backdrop::_repeatY),
        M::field("_x", &Backdrop::_x),
        M::field("_y", &Backdrop::_y),
    });
    return table;
}

}  // namespace vornik::graphics
