/*
 * Records vector drawing calls as a command list, with fill, line and tile styles stored in side
 * tables that the commands refer to by index. While recording it also grows a local bounding box
 * for the segments that will paint. render replays the commands through run, which turns the path
 * into device-space points and paints each fill group and then its strokes through the shared
 * rasterizer. Tile batches go straight to the render target as quads. hitTest reuses the same
 * replay over a single pixel with no target and reads the coverage there instead of compositing.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/Blit.h"
#include "platform/DrawList.h"
#include "platform/Tilesheet.h"
#include "platform/bitmap/Pixels.h"
#include "platform/vector/Rasterizer.h"

namespace platform {

using vector::PathPoint;
using vector::Rasterizer;

namespace {

bool finite(double a) { return std::isfinite(a); }
template <typename... T>
bool finite(double a, T... rest) {
    return std::isfinite(a) && finite(rest...);
}

uint32_t withAlpha(uint32_t rgb, double alpha) {
    // NaN alpha counts as 0 and other values are clamped to 0..1; alpha 0.5 gives lround(127.5) =
    // 128 in the top byte. The colour's own top byte is discarded.
    double a = std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0);
    return (uint32_t(std::lround(a * 255.0)) << 24) | (rgb & 0xFFFFFFu);
}

// The quadratic curve's extent along one axis: its end points and, when the
// curve turns back, its extreme point.
void curveExtent(double p0, double p1, double p2, double& lo, double& hi) {
    lo = std::min(p0, p2);
    hi = std::max(p0, p2);
    // The derivative of the curve is zero at t = (p0 - p1) / den. For p0 = 0, p1 = 10, p2 = 0, den
    // is -20, t is 0.5 and the extreme is 5, so hi becomes 5.
    double den = p0 - 2 * p1 + p2;
    if (den != 0) {
        double t = (p0 - p1) / den;
        if (t > 0 && t < 1) {
            double v = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

}  // namespace

struct Graphics::Impl {
    struct FillStyle {
        uint32_t argb = 0;
        // When the bitmap is set, argb is not used for painting.
        std::shared_ptr<BitmapData> bitmap;  // a bitmap fill when set
        Matrix matrix;
        bool repeat = true;
        bool smooth = false;
    };
    struct LineStyle {
        double thickness;
        uint32_t argb;
        LineScaleMode scaleMode;
        CapsStyle caps;
        JointStyle joints;
        double miterLimit;
    };
    /// A drawTiles call: quads[first, first + count) of one texture.
    struct TileBatch {
        std::shared_ptr<const BitmapData> texture;
        BlendMode blend;
        bool smooth;
        int first, count;
    };
    enum class Op : uint8_t { Line, NoLine, Fill, EndFill, MoveTo, LineTo, CurveTo, Close, Tiles };
    struct Cmd {
        // style indexes fills, lines or batches depending on op, and is -1 where the op uses none.
        Op op;
        int style = -1;
        // x, y is the end point; cx, cy is the control point of a curve.
        double x = 0, y = 0, cx = 0, cy = 0;
    };

    std::vector<Cmd> cmds;
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<TileBatch> batches;
    std::vector<DrawQuad> tiles;  // in local coordinates

    // Recording state, used for the bounds.
    bool filling = false;
    // Index into lines of the current line style, or -1 when there is none. It mirrors what run
    // will see, so bounds grow only for segments that paint.
    int line = -1;
    double penX = 0, penY = 0, startX = 0, startY = 0;
    bool hasBounds = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    void extend(double x0, double y0, double x1, double y1) {
        // Pads by half the local thickness of the current line style, so a stroke's outer edge
        // falls inside the bounds.
        double r = line >= 0 ? lines[size_t(line)].thickness / 2 : 0;
        include(x0 - r, y0 - r, x1 + r, y1 + r);
    }
    void include(double x0, double y0, double x1, double y1) {
        // The first box is taken as it is; later boxes only widen it.
        if (!hasBounds) {
            minX = x0, minY = y0, maxX = x1, maxY = y1;
            hasBounds = true;
            return;
        }
        minX = std::min(minX, x0), minY = std::min(minY, y0);
        maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    }
    bool drawing() const { return filling || line >= 0; }

    void moveTo(double x, double y) {
        // A move alone never extends the bounds; only a painted segment after it does.
        cmds.push_back({Op::MoveTo, -1, x, y});
        penX = startX = x;
        penY = startY = y;
    }
    void lineTo(double x, double y) {
        cmds.push_back({Op::LineTo, -1, x, y});
        if (drawing()) extend(std::min(penX, x), std::min(penY, y), std::max(penX, x), std::max(penY, y));
        penX = x;
        penY = y;
    }
    void curveTo(double cx, double cy, double x, double y) {
        cmds.push_back({Op::CurveTo, -1, x, y, cx, cy});
        if (drawing()) {
            double x0, x1, y0, y1;
            curveExtent(penX, cx, x, x0, x1);
            curveExtent(penY, cy, y, y0, y1);
            extend(x0, y0, x1, y1);
        }
        penX = x;
        penY = y;
    }
    void close() {
        cmds.push_back({Op::Close});
        penX = startX;
        penY = startY;
    }
    // An elliptic arc around (cx, cy) from angle a0 to a1 (radians, at most
    // a quarter turn per call), as quadratic curves of an eighth turn each.
    void arc(double cx, double cy, double rx, double ry, double a0, double a1) {
        // Each curve covers at most an eighth of a turn. A quarter turn gives 2 curves; the small
        // tolerance keeps an exact multiple from rounding up to an extra curve.
        int n = std::max(1, int(std::ceil(std::abs(a1 - a0) / (std::numbers::pi / 4) - 1e-9)));
        double step = (a1 - a0) / n;
        // Scaling the mid-angle point by 1 / cos(step / 2) places the control point where the
        // tangents at the two ends meet. For an eighth turn, k is about 1.082.
        double k = 1 / std::cos(step / 2);
        for (int i = 0; i < n; ++i) {
            double mid = a0 + step * (i + 0.5), end = a0 + step * (i + 1);
            curveTo(cx + rx * k * std::cos(mid), cy + ry * k * std::sin(mid), cx + rx * std::cos(end),
                    cy + ry * std::sin(end));
        }
    }

    // ---- rasterising ------------------------------------------------------

    struct Subpath {
        int style;
        int begin, end;  // points [begin, end)
        bool closed;
    };

    // Everything below is scratch space kept between renders.
    mutable std::vector<PathPoint> fillPoints;
    // Index of the last point of each fill contour in fillPoints.
    mutable std::vector<int> fillEnds;
    mutable std::vector<PathPoint> strokePoints;
    mutable std::vector<Subpath> subpaths;

    struct Output {
        RenderTarget* target;  // null: hit testing
        const ColorTransform* colorTransform;
        BlendMode blend;
        const Rectangle* clip;
        // Half-open device box [x0, x1) by [y0, y1); nothing outside it is rasterised.
        int x0, y0, x1, y1;  // the device area that may be touched
        Matrix matrix;
        bool hit = false;
    };

    void run(Output& out) const;
    void emitTiles(Output& out, const TileBatch& batch) const;
    void flushFill(Output& out, int fillStyle) const;
    void flushStrokes(Output& out) const;
    bool area(const Output& out, const PathPoint* pts, size_t n, double pad, int& x0, int& y0, int& x1, int& y1) const;
    double deviceWidth(const LineStyle& s, const Matrix& m) const;
};

bool Graphics::Impl::area(const Output& out, const PathPoint* pts, size_t n, double pad, int& x0, int& y0, int& x1,
                          int& y1) const {
    // An empty point list yields no area.
    if (n == 0) return false;
    double lx = pts[0].x, ly = pts[0].y, hx = lx, hy = ly;
    for (size_t i = 1; i < n; ++i) {
        lx = std::min(lx, pts[i].x), ly = std::min(ly, pts[i].y);
        hx = std::max(hx, pts[i].x), hy = std::max(hy, pts[i].y);
    }
    lx -= pad, ly -= pad, hx += pad, hy += pad;
    x0 = std::max(out.x0, int(std::floor(pixels::safeCoord(lx))));
    y0 = std::max(out.y0, int(std::floor(pixels::safeCoord(ly))));
    x1 = std::min(out.x1, int(std::ceil(pixels::safeCoord(hx))));
    y1 = std::min(out.y1, int(std::ceil(pixels::safeCoord(hy))));
    // False when the padded box lies entirely outside the output box, in which case nothing is
    // rasterised.
    return x0 < x1 && y0 < y1;
}

double Graphics::Impl::deviceWidth(const LineStyle& s, const Matrix& m) const {
    double scale = 1;
    switch (s.scaleMode) {
        // Scales by the square root of the determinant, for example 4 for a scale of 2 by 8, so
        // uneven scaling gives one width.
        case LineScaleMode::NORMAL: scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c)); break;
        case LineScaleMode::NONE: scale = 1; break;
        // The length of the matrix's image of the x unit vector.
        case LineScaleMode::HORIZONTAL: scale = std::sqrt(m.a * m.a + m.b * m.b); break;
        // The length of the matrix's image of the y unit vector.
        case LineScaleMode::VERTICAL: scale = std::sqrt(m.c * m.c + m.d * m.d); break;
    }
    // Thickness 0 is a hairline, and nothing is drawn thinner than one pixel.
    return std::max(s.thickness * scale, 1.0);
}

void Graphics::Impl::flushFill(Output& out, int fillStyle) const {
    // Points are only collected while a fill is active; the lists are still cleared below in every
    // case.
    if (fillStyle >= 0 && !fillEnds.empty()) {
        int x0, y0, x1, y1;
        if (area(out, fillPoints.data(), fillPoints.size(), 0, x0, y0, x1, y1)) {
            Rasterizer& r = Rasterizer::shared();
            r.begin(x0, y0, x1 - x0, y1 - y0);
            r.fill(fillPoints.data(), fillEnds.data(), int(fillEnds.size()));
            const FillStyle& f = fills[size_t(fillStyle)];
            if (!out.target) {
                // In hit testing the output box is the single pixel 0..1, so this reads the
                // coverage of the tested point.
                out.hit = out.hit || r.coverageAt(0, 0) >= 128;
            } else if (f.bitmap) {
                if (!f.bitmap->disposed()) {
                    Matrix pm = f.matrix;
                    // The pattern's own matrix is combined with the render matrix, so the bitmap
                    // moves and scales with the shape.
                    pm.concat(out.matrix);
                    compositeCoveragePattern(out.target->pixels(), r.mask(), *f.bitmap, pm, f.repeat, f.smooth, 1.0,
                                             out.colorTransform, out.blend, out.clip);
                }
            } else {
                compositeCoverage(out.target->pixels(), r.mask(), f.argb, out.colorTransform, out.blend, out.clip);
            }
        }
    }
    // Cleared even when nothing was painted, so contours never carry over into the next fill
    // group.
    fillPoints.clear();
    fillEnds.clear();
}

void Graphics::Impl::flushStrokes(Output& out) const {
    size_t i = 0;
    while (i < subpaths.size()) {
        // One run: consecutive subpaths of the same line style, composited once.
        size_t j = i;
        while (j < subpaths.size() && subpaths[j].style == subpaths[i].style) ++j;
        const LineStyle& s = lines[size_t(subpaths[i].style)];
        vector::StrokeStyle style{deviceWidth(s, out.matrix), s.caps, s.joints, s.miterLimit};
        double pad = style.width / 2 + 1;
        // Miter spikes can reach up to the miter limit times half the width beyond the path, so
        // the padding grows with the limit, which is capped at 255.
        if (s.joints == JointStyle::MITER) pad *= std::clamp(s.miterLimit, 1.0, 255.0);
        const PathPoint* first = strokePoints.data() + subpaths[i].begin;
        // Subpaths are appended in order, so the points of one run are contiguous from its first
        // begin to its last end.
        size_t n = size_t(subpaths[j - 1].end - subpaths[i].begin);
        int x0, y0, x1, y1;
        if (area(out, first, n, pad, x0, y0, x1, y1)) {
            Rasterizer& r = Rasterizer::shared();
            r.begin(x0, y0, x1 - x0, y1 - y0);
            // All subpaths of the run are rasterised into one mask, which is composited once
            // below.
            for (size_t k = i; k < j; ++k) {
                const Subpath& sp = subpaths[k];
                r.stroke(strokePoints.data() + sp.begin, sp.end - sp.begin, sp.closed, style);
            }
            if (!out.target) out.hit = out.hit || r.coverageAt(0, 0) >= 128;
            else compositeCoverage(out.target->pixels(), r.mask(), s.argb, out.colorTransform, out.blend, out.clip);
        }
        i = j;
    }
    strokePoints.clear();
    subpaths.clear();
}

void Graphics::Impl::run(Output& out) const {
    const Matrix& m = out.matrix;
    auto dev = [&](double x, double y, bool on) {
        // Maps local to device: x' = a x + c y + tx, y' = b x + d y + ty.
        return PathPoint{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, on};
    };
    fillPoints.clear();
    fillEnds.clear();
    strokePoints.clear();
    subpaths.clear();

    int fill = -1, lineStyle = -1;
    double px = 0, py = 0;     // pen, local
    bool contourOpen = false;  // a fill contour is being built
    int openSub = -1;          // index of the stroke subpath being built
    double sx = 0, sy = 0;     // start of the current subpath, local

    auto endContour = [&] {
        // Only a contour with points is recorded, as the index of its last point.
        if (contourOpen) fillEnds.push_back(int(fillPoints.size()) - 1);
        contourOpen = false;
    };
    auto endSub = [&](bool closed) {
        if (openSub < 0) return;
        Subpath& sp = subpaths[size_t(openSub)];
        sp.end = int(strokePoints.size());
        const PathPoint& a = strokePoints[size_t(sp.begin)];
        const PathPoint& b = strokePoints[size_t(sp.end - 1)];
        // A path that comes back to where it started is joined there, not capped.
        sp.closed = closed || (sp.end - sp.begin > 2 && a.x == b.x && a.y == b.y);
        if (sp.end - sp.begin < 2) subpaths.pop_back();
        openSub = -1;
    };
    auto endGroup = [&] {
        endContour();
        endSub(false);
        // The fill is painted before the strokes, so lines recorded in the same group lie on top
        // of it.
        flushFill(out, fill);
        flushStrokes(out);
    };
    auto segment = [&](double cx, double cy, double x, double y, bool curve) {
        if (fill >= 0) {
            // The first segment after a move starts the contour at the pen.
            if (!contourOpen) {
                fillPoints.push_back(dev(px, py, true));
                contourOpen = true;
            }
            if (curve) fillPoints.push_back(dev(cx, cy, false));
            fillPoints.push_back(dev(x, y, true));
        }
        if (lineStyle >= 0) {
            // A stroke subpath likewise opens with the pen point, under the line style active at
            // this segment.
            if (openSub < 0) {
                subpaths.push_back({lineStyle, int(strokePoints.size()), 0, false});
                openSub = int(subpaths.size()) - 1;
                strokePoints.push_back(dev(px, py, true));
            }
            if (curve) strokePoints.push_back(dev(cx, cy, false));
            strokePoints.push_back(dev(x, y, true));
        }
        px = x;
        py = y;
    };

    for (const Cmd& c : cmds) {
        switch (c.op) {
            case Op::Line:
            case Op::NoLine:
                // A new line style only ends the stroke subpath; the fill contour continues, and
                // strokes wait for the group's end.
                endSub(false);
                lineStyle = c.op == Op::Line ? c.style : -1;
                break;
            case Op::Fill:
                // Paints the previous fill group with its own style before the new style takes
                // over.
                endGroup();
                fill = c.style;
                break;
            case Op::EndFill:
                endGroup();
                fill = -1;
                break;
            case Op::MoveTo:
                // A move ends both the fill contour and the stroke subpath, so the next segment
                // starts new ones here.
                endContour();
                endSub(false);
                px = sx = c.x;
                py = sy = c.y;
                break;
            case Op::LineTo: segment(0, 0, c.x, c.y, false); break;
            case Op::CurveTo: segment(c.cx, c.cy, c.x, c.y, true); break;
            case Op::Close:
                endContour();
                // Marks the stroke as closed, so it is joined instead of capped, and returns the
                // pen to the subpath's start.
                endSub(true);
                px = sx;
                py = sy;
                break;
            case Op::Tiles:
                // What was drawn before lies beneath the tiles.
                endGroup();
                emitTiles(out, batches[size_t(c.style)]);
                break;
        }
    }
    // Paints whatever is still open at the end, including a fill never ended by endFill.
    endGroup();
}

void Graphics::Impl::emitTiles(Output& out, const TileBatch& batch) const {
    // Hit testing has no target, so tiles never count as hit.
    if (!out.target) return;
    const ColorTransform* ct = out.colorTransform;
    // A batch's own blend mode replaces the render's; a batch with NORMAL uses the render's.
    const BlendMode blend = batch.blend != BlendMode::NORMAL ? batch.blend : out.blend;
    DrawQuad* q = out.target->beginQuads(batch.texture, blend, batch.smooth, out.clip, batch.count);
    for (int i = 0; i < batch.count; ++i) {
        q[i] = tiles[size_t(batch.first) + size_t(i)];
        q[i].matrix.concat(out.matrix);
        if (ct) {
            // Only the colour transform's multipliers are applied to the tint, each clamped to
            // 0..1.
            q[i].red = std::clamp(q[i].red * float(ct->redMultiplier), 0.0f, 1.0f);
            q[i].green = std::clamp(q[i].green * float(ct->greenMultiplier), 0.0f, 1.0f);
            q[i].blue = std::clamp(q[i].blue * float(ct->blueMultiplier), 0.0f, 1.0f);
            q[i].alpha = std::clamp(q[i].alpha * float(ct->alphaMultiplier), 0.0f, 1.0f);
        }
    }
    out.target->endQuads();
}

// ---- recording --------------------------------------------------------------

Graphics::Graphics() : impl_(std::make_unique<Impl>()) {}
Graphics::~Graphics() = default;

void Graphics::clear() {
    // Keeps the capacity of every list: drawings cleared and redrawn each
    // frame allocate nothing once warmed up.
    Impl& g = *impl_;
    g.cmds.clear();
    g.fills.clear();
    g.lines.clear();
    g.batches.clear();
    g.tiles.clear();
    g.filling = false;
    g.line = -1;
    g.penX = g.penY = g.startX = g.startY = 0;
    g.hasBounds = false;
}

// The unnamed flag is accepted but never read.
void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool, LineScaleMode scaleMode, CapsStyle caps,
                         JointStyle joints, double miterLimit) {
    // A NaN thickness turns the line off, as lineStyleNone does.
    if (std::isnan(thickness)) {
        lineStyleNone();
        return;
    }
    Impl& g = *impl_;
    // Thickness is clamped to 0..255, where 0 draws a one-pixel hairline, and a NaN miter limit
    // becomes 3. Each call adds a new style, even when it equals an earlier one.
    g.lines.push_back({std::clamp(thickness, 0.0, 255.0), withAlpha(color, alpha), scaleMode, caps, joints,
                       std::isnan(miterLimit) ? 3.0 : miterLimit});
    g.line = int(g.lines.size()) - 1;
    g.cmds.push_back({Impl::Op::Line, g.line});
}

void Graphics::lineStyleNone() {
    impl_->line = -1;
    impl_->cmds.push_back({Impl::Op::NoLine});
}

void Graphics::beginFill(uint32_t color, double alpha) {
    Impl& g = *impl_;
    Impl::FillStyle f;
    f.argb = withAlpha(color, alpha);
    g.fills.push_back(std::move(f));
    g.filling = true;
    // At replay this command paints the previous group before the new fill starts.
    g.cmds.push_back({Impl::Op::Fill, int(g.fills.size()) - 1});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat, bool smooth) {
    if (!bitmap) {
        // Nothing to paint with: ends the current fill like a fill of nothing.
        endFill();
        return;
    }
    Impl& g = *impl_;
    Impl::FillStyle f;
    f.bitmap = std::move(bitmap);
    if (matrix) f.matrix = *matrix;
    f.repeat = repeat;
    f.smooth = smooth;
    g.fills.push_back(std::move(f));
    g.filling = true;
    g.cmds.push_back({Impl::Op::Fill, int(g.fills.size()) - 1});
}

void Graphics::endFill() {
    impl_->filling = false;
    impl_->cmds.push_back({Impl::Op::EndFill});
}

void Graphics::moveTo(double x, double y) {
    // A non-finite point is dropped without moving the pen.
    if (finite(x, y)) impl_->moveTo(x, y);
}

void Graphics::lineTo(double x, double y) {
    if (finite(x, y)) impl_->lineTo(x, y);
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    if (finite(controlX, controlY, anchorX, anchorY)) impl_->curveTo(controlX, controlY, anchorX, anchorY);
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!finite(x, y, width, height)) return;
    Impl& g = *impl_;
    g.moveTo(x, y);
    g.lineTo(x + width, y);
    g.lineTo(x + width, y + height);
    g.lineTo(x, y + height);
    // The explicit edge back to the start is needed for strokes, which close() does not add as an
    // edge, and it makes the endpoints equal.
    g.lineTo(x, y);
    g.close();
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (!finite(x, y, width, height, ellipseWidth)) return;
    // A NaN or negative corner height takes the corner width.
    if (std::isnan(ellipseHeight) || ellipseHeight < 0) ellipseHeight = ellipseWidth;
    // Radii are capped at half the rectangle. For width 20 and ellipseWidth 30, rx = min(15, 10) =
    // 10.
    double rx = std::min(std::abs(ellipseWidth) / 2, std::abs(width) / 2);
    double ry = std::min(std::abs(ellipseHeight) / 2, std::abs(height) / 2);
    // With no corner radius on either axis, or an infinite corner height, a plain rectangle is
    // drawn.
    if (rx <= 0 || ry <= 0 || !std::isfinite(ellipseHeight)) {
        drawRect(x, y, width, height);
        return;
    }
    // Work on the normalised rectangle; the corners bulge outwards.
    if (width < 0) x += width, width = -width;
    // For example, x = 10 with width -4 becomes x = 6 with width 4.
    if (height < 0) y += height, height = -height;
    constexpr double q = std::numbers::pi / 2;
    Impl& g = *impl_;
    double r = x + width, b = y + height;
    g.moveTo(x + rx, y);
    g.lineTo(r - rx, y);
    // Angle -q points up in y-down coordinates, so the arcs trace the corners from the top right
    // round to the top left.
    g.arc(r - rx, y + ry, rx, ry, -q, 0);
    g.lineTo(r, b - ry);
    g.arc(r - rx, b - ry, rx, ry, 0, q);
    g.lineTo(x + rx, b);
    g.arc(x + rx, b - ry, rx, ry, q, 2 * q);
    g.lineTo(x, y + ry);
    g.arc(x + rx, y + ry, rx, ry, 2 * q, 3 * q);
    g.close();
}

void Graphics::drawCircle(double x, double y, double radius) {
    if (!finite(radius)) return;
    // A negative radius draws the same circle, because drawEllipse uses the absolute sizes; radius
    // 0 draws nothing.
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    if (!finite(x, y, width, height) || width == 0 || height == 0) return;
    double rx = std::abs(width) / 2, ry = std::abs(height) / 2;
    double cx = x + width / 2, cy = y + height / 2;
    Impl& g = *impl_;
    // The path starts at the rightmost point; four quarter arcs of two curves each form the
    // ellipse.
    g.moveTo(cx + rx, cy);
    constexpr double q = std::numbers::pi / 2;
    for (int i = 0; i < 4; ++i) g.arc(cx, cy, rx, ry, q * i, q * (i + 1));
    g.close();
}

namespace {

BlendMode tileBlend(int flags) {
    // When several blend flags are set, ADD takes precedence, then MULTIPLY, then SCREEN.
    if (flags & Tilesheet::TILE_BLEND_ADD) return BlendMode::ADD;
    if (flags & Tilesheet::TILE_BLEND_MULTIPLY) return BlendMode::MULTIPLY;
    if (flags & Tilesheet::TILE_BLEND_SCREEN) return BlendMode::SCREEN;
    return BlendMode::NORMAL;
}

float unit(double v) { return float(std::clamp(v, 0.0, 1.0)); }

}  // namespace

void Graphics::drawTiles(const Tilesheet& sheet, std::span<const double> tileData, bool smooth, int flags, int count) {
    Impl& g = *impl_;
    // Each record holds x, y and the tile index, then the optional 2x2 matrix, RGB and alpha
    // values chosen by the flags.
    const size_t stride = size_t(Tilesheet::recordSize(flags));
    // count limits the number of values, not records. With a stride of 3 and a count of 7, the
    // records at 0 and 3 are read and the trailing partial one is ignored.
    const size_t used = count < 0 ? tileData.size() : std::min(tileData.size(), size_t(count));
    const BitmapData& image = *sheet.image();
    const int first = int(g.tiles.size());
    for (size_t k = 0; k + stride <= used; k += stride) {
        const double* r = tileData.data() + k;
        // A record is skipped when its position or tile index is not finite or the index is out of
        // range; a fractional index is truncated.
        if (!finite(r[0], r[1], r[2]) || r[2] < 0 || r[2] >= sheet.tileCount()) continue;
        const Rectangle& rect = sheet.tileRect(int(r[2]));
        DrawQuad q;
        q.matrix = Matrix(1, 0, 0, 1, r[0], r[1]);
        size_t i = 3;
        if (flags & Tilesheet::TILE_TRANS_2x2) {
            q.matrix.a = r[i], q.matrix.b = r[i + 1], q.matrix.c = r[i + 2], q.matrix.d = r[i + 3];
            i += 4;
        }
        if (flags & Tilesheet::TILE_RGB) {
            if (!finite(r[i], r[i + 1], r[i + 2])) continue;
            q.red = unit(r[i]), q.green = unit(r[i + 1]), q.blue = unit(r[i + 2]);
            i += 3;
        }
        if (flags & Tilesheet::TILE_ALPHA) {
            if (!finite(r[i])) continue;
            q.alpha = unit(r[i]);
        }
        const Matrix& m = q.matrix;
        if (!finite(m.a, m.b, m.c, m.d)) continue;
        // The whole texture pixels of the rectangle that lie inside the
        // texture; the matrix keeps mapping them where they were.
        const double x0 = std::max(std::floor(pixels::safeCoord(rect.x)), 0.0);
        const double y0 = std::max(std::floor(pixels::safeCoord(rect.y)), 0.0);
        const double x1 = std::min(std::floor(pixels::safeCoord(rect.right())), double(image.width()));
        const double y1 = std::min(std::floor(pixels::safeCoord(rect.bottom())), double(image.height()));
        if (x0 >= x1 || y0 >= y1) continue;
        // For rect.x = 1.5, x0 is 1 and dx is -0.5, so the translation shifts back by half a pixel
        // along the matrix's x direction.
        const double dx = x0 - rect.x, dy = y0 - rect.y;
        q.matrix.tx += m.a * dx + m.c * dy;
        q.matrix.ty += m.b * dx + m.d * dy;
        q.source = Rectangle(x0, y0, x1 - x0, y1 - y0);
        g.tiles.push_back(q);
        const double w = q.source.width, h = q.source.height;
        // The four corners of the transformed quad, whose extremes widen the bounds.
        const double xs[4] = {m.tx, m.a * w + m.tx, m.c * h + m.tx, m.a * w + m.c * h + m.tx};
        const double ys[4] = {m.ty, m.b * w + m.ty, m.d * h + m.ty, m.b * w + m.d * h + m.ty};
        g.include(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                  *std::max_element(ys, ys + 4));
    }
    const int n = int(g.tiles.size()) - first;
    // A call whose records are all skipped records no batch and no command.
    if (n == 0) return;
    g.batches.push_back({sheet.image(), tileBlend(flags), smooth, first, n});
    g.cmds.push_back({Impl::Op::Tiles, int(g.batches.size()) - 1});
}

// Any recorded call counts, including style changes that draw nothing.
bool Graphics::empty() const { return impl_->cmds.empty(); }

Rectangle Graphics::bounds() const {
    const Impl& g = *impl_;
    // In local coordinates; nothing painted yet gives an empty rectangle.
    if (!g.hasBounds) return {};
    return {g.minX, g.minY, g.maxX - g.minX, g.maxY - g.minY};
}

void Graphics::render(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform, BlendMode blend,
                      const Rectangle* clip) const {
    if (target.disposed()) return;
    RenderTarget t(target);
    render(t, matrix, colorTransform, blend, clip);
}

void Graphics::render(RenderTarget& target, const Matrix& matrix, const ColorTransform* colorTransform, BlendMode blend,
                      const Rectangle* clip) const {
    if (impl_->cmds.empty()) return;
    // A non-finite matrix draws nothing instead of producing non-finite device points.
    if (!finite(matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty)) return;
    Rectangle area = target.rect();
    if (clip) area = area.intersection(*clip);
    if (area.isEmpty()) return;
    // The box is widened to whole pixels; a clip with x of 10.5 and width 5 gives x0 = 10 and x1 =
    // 16.
    Impl::Output out{&target,
                     colorTransform,
                     blend,
                     clip,
                     int(std::floor(area.x)),
                     int(std::floor(area.y)),
                     int(std::ceil(area.right())),
                     int(std::ceil(area.bottom())),
                     matrix};
    impl_->run(out);
}

bool Graphics::hitTest(double x, double y) const {
    if (impl_->cmds.empty() || !finite(x, y)) return false;
    // Rasterise just the pixel whose centre is the point.
    Impl::Output out{nullptr, nullptr, BlendMode::NORMAL, nullptr, 0, 0, 1, 1, Matrix(1, 0, 0, 1, 0.5 - x, 0.5 - y)};
    impl_->run(out);
    return out.hit;
}

}  // namespace platform
