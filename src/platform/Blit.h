#pragma once
// Software compositing primitives shared by bitmaps, the display list and
// the vector rasteriser. Every function works on straight ARGB pixels,
// clips against the target (and the optional clip rectangle, in target
// pixels) and never allocates per pixel.

#include <cstdint>

#include "platform/BitmapData.h"
#include "platform/BlendMode.h"
#include "platform/geom.h"

namespace platform {

/// Combines one straight ARGB source pixel with the destination pixel below
/// it. The source alpha weighs the result, so a fully transparent source
/// leaves the destination unchanged (except for ERASE and ALPHA, which act
/// on the destination alpha). LAYER composites like NORMAL.
uint32_t blendPixel(uint32_t dst, uint32_t src, BlendMode mode);

/// Composites `count` source pixels over `dst` with `mode`. `opaqueTarget`
/// keeps the results' alpha at 0xFF (an opaque bitmap). dst and src may be
/// the same buffer only when they do not partly overlap.
void blendRow(uint32_t* dst, const uint32_t* src, int count, BlendMode mode, bool opaqueTarget);

/// Draws `source` into `target`: `matrix` maps source pixels to target
/// pixels. Each target pixel whose centre maps inside the source takes the
/// nearest source pixel (bilinear when `smoothing`), is passed through
/// `colorTransform` (may be null), has its alpha multiplied by `alpha`, and
/// is composited with `blend`. `clip` (target pixels, may be null) limits
/// the pixels written. Drawing a bitmap into itself is allowed.
void blitBitmap(BitmapData& target, const BitmapData& source, const Matrix& matrix,
                const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip, bool smoothing,
                double alpha = 1.0);

/// blitBitmap for the rectangle (x, y, width, height) of source only:
/// `matrix` maps the rectangle's own pixels, (0, 0) at its top-left corner,
/// to target pixels, and sampling (bilinear too) never reads outside it.
/// The part of the rectangle outside the source is left out.
void blitRegion(BitmapData& target, const BitmapData& source, int x, int y, int width, int height, const Matrix& matrix,
                const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip, bool smoothing,
                double alpha = 1.0);

/// An 8-bit coverage mask in target pixels: coverage[row * stride + col]
/// (0 = not covered, 255 = fully covered) belongs to the target pixel
/// (x + col, y + row).
struct CoverageMask {
    const uint8_t* coverage = nullptr;
    int stride = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Composites one straight ARGB colour through a coverage mask: each pixel's
/// source alpha is the colour's alpha times its coverage. `colorTransform`
/// (may be null) is applied to the colour first.
void compositeCoverage(BitmapData& target, const CoverageMask& mask, uint32_t argb,
                       const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip);

/// Composites a bitmap pattern through a coverage mask. `patternMatrix` maps
/// pattern pixels to target pixels. With `repeat` the pattern tiles the
/// plane; without it the edge pixels extend outwards. `smooth` samples
/// bilinearly. The pattern's alpha is multiplied by `alpha` and by coverage.
void compositeCoveragePattern(BitmapData& target, const CoverageMask& mask, const BitmapData& pattern,
                              const Matrix& patternMatrix, bool repeat, bool smooth, double alpha,
                              const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip);

}  // namespace platform
