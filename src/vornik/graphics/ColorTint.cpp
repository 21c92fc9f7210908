/*
 * Keeps a tint's colour, alpha and channels in step, and on request points the tint at a
 * multiplying colour transform or clears it. The setters report whether anything changed, so an
 * owner can redraw only then.
 */
#include "vornik/graphics/ColorTint.h"

namespace vornik::graphics {

bool ColorTint::storeColor(int value) {
    // Bits above the colour are dropped, so 0x12FFFFFF is stored as white.
    value &= 0xFFFFFF;
    if (value == _color) return false;
    _color = value;
    storeChannels();
    return true;
}

bool ColorTint::storeAlpha(double value) {
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (value == _alpha) return false;
    _alpha = value;
    return true;
}

void ColorTint::storeChannels() {
    // E.g. 0x80FF00 gives red 128/255, green 1 and blue 0.
    _red = double((_color >> 16) & 0xFF) / 255;
    _green = double((_color >> 8) & 0xFF) / 255;
    _blue = double(_color & 0xFF) / 255;
}

void ColorTint::updateTint() {
    if (_alpha == 1 && _color == 0xFFFFFF) {
        _tint = nullptr;
        return;
    }
    _tint = &_colorTransform;
    _colorTransform.redMultiplier = _red;
    _colorTransform.greenMultiplier = _green;
    _colorTransform.blueMultiplier = _blue;
    _colorTransform.alphaMultiplier = _alpha;
}

}  // namespace vornik::graphics
