#include "vornik/graphics/Backdrop.h"

#include <cmath>
#include <stdexcept>

#include "vornik/VNK.h"
#include "vornik/graphics/MemberAccess.h"

namespace vornik::graphics {

Backdrop::Texture Backdrop::textureOf(const ImageType& texture) {
    Texture t;
    if (texture.type.isLeft()) {
        t.source = texture.type.left();
        if (!t.source) throw std::runtime_error("Backdrop texture is missing.");
        t.width = t.source->width();
        t.height = t.source->height();
    } else {
        // Atlas regions carry their size once atlas drawing is in place.
        t.region = texture.type.right();
    }
    return t;
}

Backdrop::Backdrop(const ImageType& texture, bool repeatX, bool repeatY)
    : Backdrop(textureOf(texture), repeatX, repeatY) {}

Backdrop::Backdrop(std::shared_ptr<platform::BitmapData> texture, bool repeatX, bool repeatY)
    : Backdrop(ImageType::fromBitmapData(std::move(texture)), repeatX, repeatY) {}

Backdrop::Backdrop(const std::string& asset, bool repeatX, bool repeatY)
    : Backdrop(ImageType::fromString(asset), repeatX, repeatY) {}

Backdrop::Backdrop(Texture texture, bool repeatX, bool repeatY)
    : Canvas(texture.width + (repeatX ? VNK::width : 0), texture.height + (repeatY ? VNK::height : 0)),
      _source(std::move(texture.source)),
      _region(std::move(texture.region)),
      _textWidth(texture.width),
      _textHeight(texture.height),
      _repeatX(repeatX),
      _repeatY(repeatY) {
    blit = _source != nullptr;
    // An empty texture leaves the canvas transparent.
    if (blit && _textWidth > 0 && _textHeight > 0) {
        VNK::rect.setTo(0, 0, get_width(), get_height());
        fillTexture(VNK::rect, _source);
    }
}

void Backdrop::wrapOffset(const platform::Point& point, const platform::Point& camera) {
    double x = point.x + get_x() - camera.x * scrollX;
    double y = point.y + get_y() - camera.y * scrollY;
    // A texture without pixels in a direction has nothing to wrap to.
    if (_repeatX && _textWidth > 0) {
        x = std::fmod(x, double(_textWidth));
        if (x > 0) x -= _textWidth;
    }
    if (_repeatY && _textHeight > 0) {
        y = std::fmod(y, double(_textHeight));
        if (y > 0) y -= _textHeight;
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
    (void)layer;
    wrapOffset(point, camera);
}

void Backdrop::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"_source", "_region", "_textWidth", "_textHeight", "_repeatX", "_repeatY", "_x", "_y"})
        out.emplace_back(n);
    Canvas::memberNames(out);
}

bool Backdrop::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "_textWidth") return out = _textWidth, true;
    if (name == "_textHeight") return out = _textHeight, true;
    if (name == "_repeatX") return out = _repeatX, true;
    if (name == "_repeatY") return out = _repeatY, true;
    if (name == "_x") return out = _x, true;
    if (name == "_y") return out = _y, true;
    if (name == "_source" || name == "_region") return out = std::monostate{}, true;
    return Canvas::getMember(name, out, property);
}

bool Backdrop::setMember(std::string_view name, const MemberValue& value, bool property) {
    double d = 0;
    if (name == "_repeatX" || name == "_repeatY") {
        const bool* b = std::get_if<bool>(&value);
        if (!b) return false;
        (name == "_repeatX" ? _repeatX : _repeatY) = *b;
        return true;
    }
    if (name == "_textWidth" || name == "_textHeight") {
        if (!member::number(value, d)) return false;
        (name == "_textWidth" ? _textWidth : _textHeight) = int(d);
        return true;
    }
    if (name == "_x" || name == "_y") {
        if (!member::number(value, d)) return false;
        (name == "_x" ? _x : _y) = d;
        return true;
    }
    if (name == "_source" || name == "_region") return false;
    return Canvas::setMember(name, value, property);
}

}  // namespace vornik::graphics
