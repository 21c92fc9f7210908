/*
 * Turns paths into an 8-bit coverage mask with FreeType's anti-aliasing scan converter. begin
 * fixes the pixel area and clears the mask; fill and stroke convert path points to 26.6
 * fixed-point outlines relative to that area and render them; SpanSink writes the resulting spans
 * into the mask, which mask() and coverageAt() then read. One shared instance reuses the point,
 * tag and contour buffers in Ft across calls. fill packs contours into several outlines, and
 * stroke cuts long subpaths into pieces, so that no outline passes FreeType's point limit.
 */
#include "platform/vector/Rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform::vector {

namespace {

// An outline holds at most 32767 points; paths are fed in pieces below that.
constexpr int kMaxOutlinePoints = 30000;
// Segments of one stroke piece: even with round joins on both borders the
// exported outline stays well below the outline limit.
constexpr int kMaxStrokeSegments = 1000;
// Coordinates further than this many pixels from the area are pulled in to
// that distance: the scan converter's area arithmetic overflows well before
// a million pixels. Shapes far larger than any window stay correct where
// their edges are axis-aligned; slanted edges that long bend slightly.
constexpr double kFar = 1.0e5;

// Coordinates become relative to the area origin, are clamped, then scaled by 64 into 26.6; for
// example, v = 10.5 with origin 4 gives 6.5 and then 416.
FT_Pos toFixed(double v, int origin) {
    double d = std::clamp(v - origin, -kFar, kFar);
    return FT_Pos(std::lround(d * 64.0));
}

}  // namespace

// The buffers only grow, so later paths of similar size allocate nothing.
struct Rasterizer::Ft {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;

    void reserve(size_t pointCount, size_t contourCount) {
        if (points.size() < pointCount) {
            points.resize(pointCount);
            tags.resize(pointCount);
        }
        if (contours.size() < contourCount) contours.resize(contourCount);
    }
};

struct SpanSink {
    // Even-odd pieces of one fill combine like an exclusive or of coverage;
    // strokes keep the larger coverage, so overlaps are not counted twice.
    static void run(int y, int count, const FT_Span* spans, void* user) {
        // user is the Rasterizer passed in by render; spans are already relative to the area, and
        // rows or columns outside it are dropped.
        auto* r = static_cast<Rasterizer*>(user);
        if (y < 0 || y >= r->height_) return;
        uint8_t* row = r->coverage_.data() + size_t(y) * size_t(r->width_);
        for (int i = 0; i < count; ++i) {
            int x0 = std::max<int>(spans[i].x, 0);
            int x1 = std::min<int>(spans[i].x + spans[i].len, r->width_);
            unsigned c = spans[i].coverage;
            if (r->evenOdd_) {
                for (int x = x0; x < x1; ++x) {
                    unsigned a = row[x];
                    // Coverages a and c combine as a + c − 2ac/255, rounded: 255 with 255 gives 0,
                    // 128 with 128 gives 127, and anything with 0 stays unchanged.
                    row[x] = uint8_t(a + c - (2 * a * c + 127) / 255);
                }
            } else {
                for (int x = x0; x < x1; ++x) row[x] = std::max<uint8_t>(row[x], uint8_t(c));
            }
        }
    }
};

Rasterizer::Rasterizer() : ft_(new Ft) {
    // The destructor does not run when the constructor throws, so each failure frees what was made
    // so far.
    if (FT_Init_FreeType(&ft_->library) != 0) {
        delete ft_;
        throw std::runtime_error("Vector drawing: the outline renderer could not start");
    }
    if (FT_Stroker_New(ft_->library, &ft_->stroker) != 0) {
        FT_Done_FreeType(ft_->library);
        delete ft_;
        throw std::runtime_error("Vector drawing: the stroker could not start");
    }
    ft_->reserve(256, 32);
}

Rasterizer::~Rasterizer() {
    FT_Stroker_Done(ft_->stroker);
    FT_Done_FreeType(ft_->library);
    delete ft_;
}

Rasterizer& Rasterizer::shared() {
    // Every caller shares this instance's buffers and mask, so one begin, draw and read sequence
    // must finish before the next begin.
    static Rasterizer instance;
    return instance;
}

void Rasterizer::begin(int x, int y, int width, int height) {
    x_ = x;
    y_ = y;
    // A negative size becomes 0, which makes fill and stroke return without drawing.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    size_t n = size_t(width_) * size_t(height_);
    if (coverage_.size() < n) coverage_.resize(n);
    // Only the first width × height bytes are cleared; the buffer may be larger from an earlier,
    // bigger area.
    std::memset(coverage_.data(), 0, n);
}

CoverageMask Rasterizer::mask() const {
    CoverageMask m;
    // The mask points into the internal buffer, so it is valid only until the next begin, which
    // may reallocate that buffer.
    m.coverage = coverage_.data();
    m.stride = width_;
    m.x = x_;
    m.y = y_;
    m.width = width_;
    m.height = height_;
    return m;
}

uint8_t Rasterizer::coverageAt(int x, int y) const {
    x -= x_;
    y -= y_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return coverage_[size_t(y) * size_t(width_) + size_t(x)];
}

// The counts are narrowed to short; callers keep them within 32767 (fill caps outlines at 30000
// points, and stroke checks its exported counts).
void Rasterizer::render(int pointCount, int contourCount, bool evenOdd) {
    if (pointCount < 2 || contourCount < 1 || width_ == 0 || height_ == 0) return;
    FT_Outline outline{};
    outline.n_points = short(pointCount);
    outline.n_contours = short(contourCount);
    outline.points = ft_->points.data();
    outline.tags = ft_->tags.data();
    outline.contours = ft_->contours.data();
    outline.flags = evenOdd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;

    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = &SpanSink::run;
    params.user = this;
    params.clip_box.xMin = 0;
    params.clip_box.yMin = 0;
    params.clip_box.xMax = width_;
    params.clip_box.yMax = height_;
    // SpanSink reads this flag while the outline renders, so it must be set first.
    evenOdd_ = evenOdd;
    FT_Outline_Render(ft_->library, &outline, &params);
}

// contourEnds holds the inclusive index of each contour's last point; a contour of fewer than two
// points is skipped.
void Rasterizer::fill(const PathPoint* points, const int* contourEnds, int contourCount) {
    int used = 0, contoursUsed = 0;
    int first = 0;
    for (int c = 0; c < contourCount; ++c) {
        int last = contourEnds[c];
        int n = last - first + 1;
        if (n < 2) {
            first = last + 1;
            continue;
        }
        // A contour too long for one outline keeps every k-th point.
        int step = (n + kMaxOutlinePoints - 1) / kMaxOutlinePoints;
        // For example, n = 45000 gives step 2 and keeps 22500 points, and n = 60001 gives step 3
        // and keeps 20001; thinned contours lose their curve control points and become polylines.
        int kept = step == 1 ? n : (n + step - 1) / step;
        // When the next contour does not fit, the contours gathered so far are rendered first; a
        // first contour alone always fits because kept is at most 30000.
        if (used + kept > kMaxOutlinePoints) {
            render(used, contoursUsed, true);
            used = contoursUsed = 0;
        }
        ft_->reserve(size_t(used) + size_t(kept), size_t(contoursUsed) + 1);
        for (int i = first; i <= last; i += step) {
            const PathPoint& p = points[i];
            ft_->points[size_t(used)] = {toFixed(p.x, x_), toFixed(p.y, y_)};
            ft_->tags[size_t(used)] = (step == 1 && !p.onCurve) ? FT_CURVE_TAG_CONIC : FT_CURVE_TAG_ON;
            ++used;
        }
        // FreeType expects the outline index of each contour's last point.
        ft_->contours[size_t(contoursUsed++)] = short(used - 1);
        first = last + 1;
    }
    render(used, contoursUsed, true);
}

void Rasterizer::stroke(const PathPoint* points, int count, bool closed, const StrokeStyle& style) {
    if (count < 2 || width_ == 0 || height_ == 0) return;
    // Unknown cap and joint styles both fall back to round.
    FT_Stroker_LineCap cap = style.caps == CapsStyle::NONE     ? FT_STROKER_LINECAP_BUTT
                             : style.caps == CapsStyle::SQUARE ? FT_STROKER_LINECAP_SQUARE
                                                               : FT_STROKER_LINECAP_ROUND;
    FT_Stroker_LineJoin join = style.joints == JointStyle::MITER   ? FT_STROKER_LINEJOIN_MITER_VARIABLE
                               : style.joints == JointStyle::BEVEL ? FT_STROKER_LINEJOIN_BEVEL
                                                                   : FT_STROKER_LINEJOIN_ROUND;
    double limit = std::clamp(style.miterLimit, 1.0, 255.0);
    // For example, a width of 3 pixels gives 96, which is 1.5 pixels; widths below 1 are drawn 1
    // pixel wide.
    FT_Fixed radius = FT_Fixed(std::lround(std::max(style.width, 1.0) * 32.0));  // half the width, 26.6
    // The miter limit is passed in 16.16 fixed point.
    FT_Stroker_Set(ft_->stroker, radius, cap, join, FT_Fixed(limit * 65536.0));

    // A long subpath is stroked in pieces; only a subpath stroked whole can close.
    int total = 0;
    // Every segment, line or conic, ends on one on-curve point, so this counts the segments.
    for (int k = 1; k < count; ++k)
        if (points[k].onCurve) ++total;
    const bool closeIt = closed && total <= kMaxStrokeSegments;

    int i = 0;
    while (i < count - 1) {
        FT_Vector start = {toFixed(points[i].x, x_), toFixed(points[i].y, y_)};
        FT_Vector last = start;
        bool begun = false;
        int segments = 0;
        int j = i + 1;
        auto segmentTo = [&](const FT_Vector* ctrl, const FT_Vector& to) {
            // A control point that coincides with either end adds no curve, so the segment is
            // drawn as a line.
            bool ctrlUseful =
                ctrl && !(ctrl->x == last.x && ctrl->y == last.y) && !(ctrl->x == to.x && ctrl->y == to.y);
            if (to.x == last.x && to.y == last.y && !ctrlUseful) return;  // zero length
            if (!begun) {
                // The third argument marks the subpath open, so pieces of a split path get caps at
                // their ends.
                FT_Stroker_BeginSubPath(ft_->stroker, &start, !closeIt);
                begun = true;
            }
            FT_Vector t = to;
            if (ctrlUseful) {
                FT_Vector c = *ctrl;
                FT_Stroker_ConicTo(ft_->stroker, &c, &t);
            } else {
                FT_Stroker_LineTo(ft_->stroker, &t);
            }
            last = to;
            ++segments;
        };
        // Each piece takes at most kMaxStrokeSegments segments.
        while (j < count && segments < kMaxStrokeSegments) {
            if (points[j].onCurve) {
                FT_Vector to = {toFixed(points[j].x, x_), toFixed(points[j].y, y_)};
                segmentTo(nullptr, to);
                ++j;
            } else if (j + 1 < count) {
                FT_Vector ctrl = {toFixed(points[j].x, x_), toFixed(points[j].y, y_)};
                FT_Vector to = {toFixed(points[j + 1].x, x_), toFixed(points[j + 1].y, y_)};
                segmentTo(&ctrl, to);
                j += 2;
            } else {
                j = count;  // a trailing control point without an end point
            }
        }
        if (begun) {
            FT_Stroker_EndSubPath(ft_->stroker);
            FT_UInt np = 0, nc = 0;
            // The exported counts must fit the outline's short fields; a piece that does not fit
            // is skipped.
            if (FT_Stroker_GetCounts(ft_->stroker, &np, &nc) == 0 && np > 0 && np <= 32767 && nc <= 32767) {
                ft_->reserve(np, nc);
                FT_Outline outline{};
                outline.points = ft_->points.data();
                outline.tags = ft_->tags.data();
                outline.contours = ft_->contours.data();
                FT_Stroker_Export(ft_->stroker, &outline);
                render(outline.n_points, outline.n_contours, false);
            }
            // Rewinding clears the stroker's stored outline before the next piece.
            FT_Stroker_Rewind(ft_->stroker);
        }
        // With 2500 line segments, the pieces run from point 0 to 1000, 1000 to 2000 and 2000 to
        // 2500, so neighbouring pieces share an end point. j always passes i + 1, so the loop
        // ends.
        i = j - 1;  // the next piece starts where this one ended
    }
}

}  // namespace platform::vector
