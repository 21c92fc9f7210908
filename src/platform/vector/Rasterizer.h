#pragma once
// Anti-aliased coverage of filled and stroked paths, in device pixels.
// The scan conversion and the stroke outlines come from FreeType; this
// class only feeds it paths and collects the coverage of a pixel area.

#include <cstdint>
#include <vector>

#include "platform/Blit.h"
#include "platform/Graphics.h"

namespace platform::vector {

/// A point of a path in device pixels. A point that is not on the curve is
/// the control point of a quadratic segment ending at the next point.
struct PathPoint {
    double x, y;
    bool onCurve;
};

struct StrokeStyle {
    double width;  ///< device pixels, at least 1
    CapsStyle caps;
    JointStyle joints;
    double miterLimit;
};

class Rasterizer {
public:
    Rasterizer();
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    /// Starts a zeroed coverage area over the device pixels
    /// [x, x + width) x [y, y + height).
    void begin(int x, int y, int width, int height);
    /// Adds the even-odd fill of contours: contour i holds the points up to
    /// and including contourEnds[i]; each contour closes by itself.
    void fill(const PathPoint* points, const int* contourEnds, int contourCount);
    /// Adds the stroke of one subpath (its first point must be on the curve).
    /// Coverage of overlapping strokes combines to the larger value.
    void stroke(const PathPoint* points, int count, bool closed, const StrokeStyle& style);
    CoverageMask mask() const;
    /// Coverage of one pixel of the area (0 outside).
    uint8_t coverageAt(int x, int y) const;

    /// The rasteriser that every drawing on the main thread shares.
    static Rasterizer& shared();

private:
    struct Ft;
    Ft* ft_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::vector<uint8_t> coverage_;
    bool evenOdd_ = false;
    void render(int pointCount, int contourCount, bool evenOdd);
    friend struct SpanSink;
};

}  // namespace platform::vector
