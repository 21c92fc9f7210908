// VNK: colour packing and RGB / HSV conversion.

#include "vornik/VNK.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vornik/Numbers.h"

namespace vornik {

namespace {
// The shift is done on an unsigned value, so bits moved into or past the sign bit are well
// defined; the result is then cast back to int.
int shiftLeft(int v, int n) { return int(uint32_t(v) << n); }
}  // namespace

// b is neither masked nor shifted, and r and g are not masked, so out-of-range channels spill into
// their neighbours: (0, 0, 256) packs the same as (0, 1, 0).
int VNK::getColorRGB(int r, int g, int b) { return shiftLeft(r, 16) | shiftLeft(g, 8) | b; }

int VNK::getColorHSV(double h, double s, double v) {
    // h is a fraction of the circle, turned into whole degrees. Example: h = 0.5 gives 180, so a =
    // 3, sector 3 and f = 0; with s = v = 1 that gives r = 0 and g = b = 1, which packs as
    // 0x00FFFF.
    int hd = toInt(h * 360);
    double a = hd / 60.0;
    int i = toInt(std::floor(a));
    double f = a - i;
    // h = 1 gives 360 degrees and i = 6, which the modulo folds back to sector 0.
    int sector = i % 6;
    double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    double r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    return shiftLeft(toInt(r * 255), 16) | shiftLeft(toInt(g * 255), 8) | toInt(b * 255);
}

// Hue comes back as a fraction 0 .. 1. Example: 0x00FF00 has g as its largest channel, giving (0 +
// 120) / 360 = 1/3.
double VNK::getColorHue(int color) {
    int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    int max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
    if (max == min) return 0;
    double range = max - min;
    // Adding 360 before fmod wraps negative hues. Example: 0xFF00FF gives -60 + 360 = 300, so
    // about 0.833.
    if (r == max) return std::fmod(60 * (g - b) / range + 360, 360.0) / 360;
    if (g == max) return (60 * (b - r) / range + 120) / 360;
    return (60 * (r - g) / range + 240) / 360;
}

double VNK::getColorSaturation(int color) {
    int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    int max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
    // Black returns 0 instead of dividing by a zero maximum.
    return max == 0 ? 0 : double(max - min) / max;
}

double VNK::getColorValue(int color) {
    int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    return std::max(r, std::max(g, b)) / 255.0;
}

uint32_t VNK::colorLerp(uint32_t fromColor, uint32_t toColor, double t) {
    if (t <= 0) return fromColor;
    if (t >= 1) return toColor;
    uint32_t out = 0;
    // The loop walks the four bytes from the top (A, R, G, B), interpolating each channel on its
    // own.
    for (int shift = 24; shift >= 0; shift -= 8) {
        int a = int((fromColor >> shift) & 0xFF), b = int((toColor >> shift) & 0xFF);
        int c = a + toInt((b - a) * t);
        // Masking keeps each interpolated channel inside its own byte.
        out |= uint32_t(c & 0xFF) << shift;
    }
    return out;
}

}  // namespace vornik
