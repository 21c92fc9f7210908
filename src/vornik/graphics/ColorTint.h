#pragma once
// The colour and alpha tint of a picture, shared by images and canvases: the
// colour 0xRRGGBB with its channels over 255, the alpha 0..1, and the one
// colour transform that `_tint` points to while a tint is in force (null
// while the colour is white and the alpha 1). The owner decides when the
// tint is brought up to date and what that redraws.

#include "platform/geom.h"

namespace vornik::graphics {

class ColorTint {
public:
    ColorTint() = default;
    // `_tint` points into the object itself.
    ColorTint(const ColorTint&) = delete;
    ColorTint& operator=(const ColorTint&) = delete;

protected:
    ~ColorTint() = default;

    /// Stores value & 0xFFFFFF and its channels; false, storing nothing, when that is the colour already.
    bool storeColor(int value);
    /// Stores value clamped to 0..1; false, storing nothing, when that is the alpha already.
    bool storeAlpha(double value);
    /// The channels of the stored colour, over 255.
    void storeChannels();
    /// Points `_tint` at the transform that multiplies by the channels and
    /// the alpha, or clears it while the colour is white and the alpha 1.
    void updateTint();

    double _alpha = 1;
    int _color = 0xFFFFFF;
    platform::ColorTransform* _tint = nullptr;
    platform::ColorTransform _colorTransform;
    double _red = 1;
    double _green = 1;
    double _blue = 1;
};

}  // namespace vornik::graphics
