#pragma once
// Internal pixel helpers of the software renderer: channel arithmetic,
// colour-transform lookup tables, per-thread scratch rows and clipping.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/geom.h"

namespace platform::pixels {

constexpr uint32_t kAlpha = 0xFF000000u;

/// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// Straight-alpha source-over of one pixel.
uint32_t blendOver(uint32_t dst, uint32_t src);
/// Source-over of a row, with the widest SIMD the processor offers; the
/// results equal blendOver's pixel for pixel.
void blendRowOver(uint32_t* dst, const uint32_t* src, int n);
using OverRowFn = void (*)(uint32_t* dst, const uint32_t* src, int n);
/// Source-over of a block of rows (strides in pixels).
void blendRectOver(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows);
using OverRectFn = void (*)(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows);
/// The same with the baseline instruction set only (for tests).
void blendRowOverPortable(uint32_t* dst, const uint32_t* src, int n);
/// Every source-over implementation this processor can run, the one
/// blendRowOver picks last (for tests).
struct OverImpl {
    const char* name;
    OverRowFn row;
    OverRectFn rect;
};
std::vector<OverImpl> overImpls();

/// Clamps a coordinate to a range where int conversion is safe.
inline double safeCoord(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -1e9, 1e9);
}

/// Toward zero, as fractional rectangles and points are read.
inline int truncCoord(double v) { return int(safeCoord(v)); }

/// First pixel whose centre lies at or after edge e.
inline int centreStart(double e) { return int(std::ceil(safeCoord(e) - 0.5)); }

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

/// The target pixels a clip rectangle admits (pixel centres inside it),
/// limited to a width x height target.
inline IRect clipRange(int width, int height, const Rectangle* clip) {
    IRect r{0, 0, width, height};
    if (clip) {
        if (std::isnan(clip->x) || std::isnan(clip->y) || std::isnan(clip->width) || std::isnan(clip->height))
            return {};
        r.x0 = std::max(r.x0, centreStart(clip->x));
        r.y0 = std::max(r.y0, centreStart(clip->y));
        r.x1 = std::min(r.x1, centreStart(clip->x + clip->width));
        r.y1 = std::min(r.y1, centreStart(clip->y + clip->height));
    }
    return r;
}

/// A colour transform (and an extra alpha factor) as four 256-entry tables;
/// identical results to ColorTransform::apply, at table-lookup speed.
struct ChannelLut {
    uint8_t a[256], r[256], g[256], b[256];
    bool identity = true;

    void build(const ColorTransform* ct, double alpha = 1.0);
    uint32_t apply(uint32_t p) const {
        return (uint32_t(a[p >> 24]) << 24) | (uint32_t(r[(p >> 16) & 0xFF]) << 16) |
               (uint32_t(g[(p >> 8) & 0xFF]) << 8) | b[p & 0xFF];
    }
    void applyRow(uint32_t* p, int n) const {
        for (int i = 0; i < n; ++i) p[i] = apply(p[i]);
    }
};

/// Rows reused between calls on one thread, so that drawing does not
/// allocate once the buffers have grown to the largest size needed.
struct Scratch {
    std::vector<uint32_t> row;
    std::vector<int> cols;
    std::vector<uint32_t> block;
    uint32_t* rowOf(int n) {
        if (int(row.size()) < n) row.resize(size_t(n));
        return row.data();
    }
    int* colsOf(int n) {
        if (int(cols.size()) < n) cols.resize(size_t(n));
        return cols.data();
    }
};
Scratch& scratch();

}  // namespace platform::pixels
