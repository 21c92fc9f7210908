// Blend kernels and the generic "draw a bitmap through a matrix" path.

#include "platform/Blit.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/bitmap/Pixels.h"

namespace platform {

namespace pixels {

// One scratch set per thread, so threads that draw at the same time never share row or column
// buffers.
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

void ChannelLut::build(const ColorTransform* ct, double alpha) {
    // A NaN alpha counts as 0, making every table entry fully transparent.
    if (std::isnan(alpha)) alpha = 0;
    identity = (!ct || ct->isIdentity()) && alpha == 1;
    if (identity) return;  // the tables are not read then
    ColorTransform id;
    const ColorTransform& t = ct ? *ct : id;
    for (int v = 0; v < 256; ++v) {
        // The alpha table folds the extra alpha in after the transform's own multiplier and
        // offset. For example, an alpha multiplier of 0.5 and alpha 0.5 map 200 to 50 before
        // ColorTransform::channel.
        a[v] = uint8_t(ColorTransform::channel((double(v) * t.alphaMultiplier + t.alphaOffset) * alpha));
        r[v] = uint8_t(ColorTransform::channel(double(v) * t.redMultiplier + t.redOffset));
        g[v] = uint8_t(ColorTransform::channel(double(v) * t.greenMultiplier + t.greenOffset));
        b[v] = uint8_t(ColorTransform::channel(double(v) * t.blueMultiplier + t.blueOffset));
    }
}

}  // namespace pixels

using pixels::div255;
using pixels::kAlpha;

namespace {

// ---- per-pixel kernels -----------------------------------------------------

// Separable modes: B(cb, cs) is the blended colour where both are opaque;
// the source and destination alphas weigh it against the plain colours.
template <class B>
inline uint32_t blendSeparable(uint32_t dst, uint32_t src, B blendFn) {
    // Colours here are not premultiplied. Each channel is the average of source-only, both and
    // destination-only colours weighted by their coverage, divided by the output alpha times 255
    // (ao), rounded.
    uint32_t sa = src >> 24;
    // A fully transparent source leaves the destination as it is in every separable mode.
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    uint32_t ao = sa * 255 + da * (255 - sa);
    // For example, an opaque source over a transparent destination gives wOnlySrc = 255*255 and
    // the other weights 0, so every channel equals the source colour, and the alpha is 255.
    uint32_t wOnlySrc = sa * (255 - da), wBoth = sa * da, wOnlyDst = (255 - sa) * da;
    auto ch = [&](int sh) {
        uint32_t cs = (src >> sh) & 0xFF, cb = (dst >> sh) & 0xFF;
        uint32_t num = wOnlySrc * cs + wBoth * uint32_t(blendFn(int(cb), int(cs))) + wOnlyDst * cb;
        return (num + ao / 2) / ao;
    };
    return (div255(ao) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// The product of two 0..255 values scaled back to 0..255 through div255.
inline int mul255(int a, int b) { return int(div255(uint32_t(a * b))); }

struct FnAdd {
    int operator()(int cb, int cs) const { return std::min(255, cb + cs); }
};
struct FnSubtract {
    int operator()(int cb, int cs) const { return std::max(0, cb - cs); }
};
struct FnMultiply {
    int operator()(int cb, int cs) const { return mul255(cb, cs); }
};
struct FnScreen {
    int operator()(int cb, int cs) const { return cb + cs - mul255(cb, cs); }
};
struct FnLighten {
    int operator()(int cb, int cs) const { return std::max(cb, cs); }
};
struct FnDarken {
    int operator()(int cb, int cs) const { return std::min(cb, cs); }
};
struct FnDifference {
    int operator()(int cb, int cs) const { return cb > cs ? cb - cs : cs - cb; }
};
struct FnHardlight {
    int operator()(int cb, int cs) const {
        // Below the midpoint the source doubles and multiplies; from it upward it screens with
        // 2*cs - 255. For example, cs 200 screens with 145.
        if (cs < 128) return mul255(cb, 2 * cs);
        int s2 = 2 * cs - 255;
        return cb + s2 - mul255(cb, s2);
    }
};
struct FnOverlay {
    // Overlay is hard light with the two colours swapped.
    int operator()(int cb, int cs) const { return FnHardlight()(cs, cb); }
};
struct FnInvert {
    // Only the destination colour is inverted; the source still weighs the result through its
    // alpha.
    int operator()(int cb, int) const { return 255 - cb; }
};

inline uint32_t blendAlpha(uint32_t dst, uint32_t src) {
    // The destination keeps its colour, and its alpha is scaled by the source alpha. Erase below
    // scales it by the inverse instead.
    return (div255((dst >> 24) * (src >> 24)) << 24) | (dst & 0xFFFFFF);
}
inline uint32_t blendErase(uint32_t dst, uint32_t src) {
    return (div255((dst >> 24) * (255 - (src >> 24))) << 24) | (dst & 0xFFFFFF);
}

// ---- row kernels -------------------------------------------------------------

template <class F>
void blendRowWith(uint32_t* dst, const uint32_t* src, int n, F f) {
    for (int i = 0; i < n; ++i) dst[i] = f(dst[i], src[i]);
}

template <class B>
void blendRowSeparable(uint32_t* dst, const uint32_t* src, int n) {
    blendRowWith(dst, src, n, [](uint32_t d, uint32_t s) { return blendSeparable(d, s, B()); });
}

}  // namespace

uint32_t blendPixel(uint32_t dst, uint32_t src, BlendMode mode) {
    uint32_t out = dst;
    // A single pixel goes through the row path with a transparent target, so ALPHA and ERASE
    // always act on it.
    blendRow(&out, &src, 1, mode, false);
    return out;
}

void blendRow(uint32_t* dst, const uint32_t* src, int n, BlendMode mode, bool opaqueTarget) {
    if (n <= 0) return;
    switch (mode) {
        case BlendMode::NORMAL:
        // LAYER composites like NORMAL at this level.
        case BlendMode::LAYER: pixels::blendRowOver(dst, src, n); return;
        case BlendMode::ADD: blendRowSeparable<FnAdd>(dst, src, n); return;
        case BlendMode::SUBTRACT: blendRowSeparable<FnSubtract>(dst, src, n); return;
        case BlendMode::MULTIPLY: blendRowSeparable<FnMultiply>(dst, src, n); return;
        case BlendMode::SCREEN: blendRowSeparable<FnScreen>(dst, src, n); return;
        case BlendMode::LIGHTEN: blendRowSeparable<FnLighten>(dst, src, n); return;
        case BlendMode::DARKEN: blendRowSeparable<FnDarken>(dst, src, n); return;
        case BlendMode::DIFFERENCE: blendRowSeparable<FnDifference>(dst, src, n); return;
        case BlendMode::OVERLAY: blendRowSeparable<FnOverlay>(dst, src, n); return;
        case BlendMode::HARDLIGHT: blendRowSeparable<FnHardlight>(dst, src, n); return;
        case BlendMode::INVERT: blendRowSeparable<FnInvert>(dst, src, n); return;
        case BlendMode::ALPHA:
            // An opaque target keeps its alpha fixed, so ALPHA and ERASE change nothing on it.
            if (opaqueTarget) return;  // an opaque bitmap keeps its alpha
            blendRowWith(dst, src, n, blendAlpha);
            return;
        case BlendMode::ERASE:
            if (opaqueTarget) return;
            blendRowWith(dst, src, n, blendErase);
            return;
    }
}

// ---- drawing a bitmap through a matrix ---------------------------------------

namespace {

// Pixels of a bitmap, or of a rectangle of one: w x h pixels whose rows lie
// `stride` pixels apart.
struct Sampler {
    const uint32_t* px;
    int w, h;
    int stride;
    /// Every pixel is known to be opaque.
    bool opaque = false;

    uint32_t nearest(double u, double v) const {
        // Coordinates are floored and clamped, so points outside the pixels take the nearest edge
        // pixel.
        int x = std::clamp(int(std::floor(u)), 0, w - 1);
        int y = std::clamp(int(std::floor(v)), 0, h - 1);
        return px[size_t(y) * size_t(stride) + size_t(x)];
    }

    // Bilinear in premultiplied space, so transparent neighbours do not
    // bleed their colour. With `wrap` the neighbours tile; otherwise the
    // edge pixels extend.
    uint32_t bilinear(double u, double v, bool wrap) const {
        // The 0.5 shift puts pixel centres on whole numbers. For example, u 1.25 gives fx 0.75, so
        // x0 is 0, x1 is 1 and wx is 192 of 256.
        double fx = pixels::safeCoord(u) - 0.5, fy = pixels::safeCoord(v) - 0.5;
        double flx = std::floor(fx), fly = std::floor(fy);
        uint32_t wx = uint32_t((fx - flx) * 256), wy = uint32_t((fy - fly) * 256);
        int x0 = int(flx), y0 = int(fly), x1 = x0 + 1, y1 = y0 + 1;
        if (wrap) {
            x0 = mod(x0, w);
            x1 = mod(x1, w);
            y0 = mod(y0, h);
            y1 = mod(y1, h);
        } else {
            x0 = std::clamp(x0, 0, w - 1);
            x1 = std::clamp(x1, 0, w - 1);
            y0 = std::clamp(y0, 0, h - 1);
            y1 = std::clamp(y1, 0, h - 1);
        }
        const uint32_t* r0 = px + size_t(y0) * size_t(stride);
        const uint32_t* r1 = px + size_t(y1) * size_t(stride);
        uint32_t p[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
        // The four weights always sum to 65536, which is why the alpha below is rounded and
        // shifted by 16.
        uint32_t wt[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
        uint64_t A = 0, R = 0, G = 0, B = 0;
        for (int k = 0; k < 4; ++k) {
            uint64_t aw = uint64_t(p[k] >> 24) * wt[k];
            A += aw;
            // Colours are weighted by weight times alpha and divided by the total A, so a
            // transparent neighbour adds nothing to the colour.
            R += aw * ((p[k] >> 16) & 0xFF);
            G += aw * ((p[k] >> 8) & 0xFF);
            B += aw * (p[k] & 0xFF);
        }
        // All four neighbours transparent: the result is 0 rather than a division by zero.
        if (A == 0) return 0;
        uint32_t a = uint32_t((A + 32768) >> 16);
        uint32_t r = uint32_t((R + A / 2) / A), g = uint32_t((G + A / 2) / A), b = uint32_t((B + A / 2) / A);
        return (a << 24) | (r << 16) | (g << 8) | b;
    }

    static int mod(int v, int m) {
        // Remainder made non-negative: -1 mod 4 gives 3, which tiles to the left and upward.
        int r = v % m;
        return r < 0 ? r + m : r;
    }
};

inline bool isWhole(double v) { return std::floor(v) == v; }

/// Writes at least this large go past the cache where they can.
constexpr size_t kStreamBytes = size_t(1) << 20;

#if defined(__x86_64__)
// GCC 12's AVX-512 headers fill unused lanes from self-initialised variables.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

bool haveAvx512Stream() {
    // The processor check runs once, the first time it is asked.
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return have;
}

// The doubling of gatherDoubled, phase 0, streamed 64 bytes at a time into
// 16-byte aligned rows; returns how many target pixels it wrote (even).
__attribute__((target("avx2,avx512f"))) int streamDoubled512(uint32_t* row, const uint32_t* s, int n, uint32_t* twin,
                                                             uint32_t* all) {
    int i = 0;
    // Single pairs are written until the row reaches a 64-byte boundary, which the streaming
    // stores need.
    for (; i + 2 <= n && reinterpret_cast<uintptr_t>(row + i) % 64 != 0; i += 2, ++s) {
        row[i] = row[i + 1] = *s;
        if (twin) twin[i] = twin[i + 1] = *s;
        *all &= *s;
    }
    // When the twin row is not aligned at the same point, the rest is left to the 16-byte paths of
    // gatherDoubled.
    if (twin && reinterpret_cast<uintptr_t>(twin + i) % 64 != 0) return i;
    // These permutations duplicate each of 16 loaded pixels, so one load of 16 source pixels fills
    // 32 target pixels in two stores.
    const __m512i lo = _mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    const __m512i hi = _mm512_setr_epi32(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15);
    __m512i acc = _mm512_set1_epi32(-1);
    for (; i + 32 <= n; i += 32, s += 16) {
        const __m512i v = _mm512_loadu_si512(s);
        const __m512i a = _mm512_permutexvar_epi32(lo, v), b = _mm512_permutexvar_epi32(hi, v);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(row + i), a);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(row + i + 16), b);
        if (twin) {
            _mm512_stream_si512(reinterpret_cast<__m512i*>(twin + i), a);
            _mm512_stream_si512(reinterpret_cast<__m512i*>(twin + i + 16), b);
        }
        // The AND of the loaded pixels is merged into *all through the pointer, so the caller's
        // opacity test covers this part.
        acc = _mm512_and_si512(acc, v);
    }
    *all &= uint32_t(_mm512_reduce_and_epi32(acc));
    // i moves in steps of 2 and 32, so the count returned is even, and gatherDoubled keeps its
    // source pointer at done / 2.
    return i;
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// Writes n target pixels from source pixels that each repeat twice
// (after a single first pixel when phase is 1), into row and, when given,
// into twin as well; returns the AND of the pixels, whose alpha tells
// whether the row is opaque. With `stream` the stores bypass the cache
// where the rows are aligned for it (the caller fences afterwards).
uint32_t gatherDoubled(uint32_t* row, const uint32_t* s, int n, int phase, uint32_t* twin = nullptr,
                       bool stream = false) {
    uint32_t all = 0xFFFFFFFFu;
    int i = 0;
    if (phase == 1) {
        // Phase 1: the first target pixel is the second half of a pair whose first half lies
        // outside the span.
        row[0] = *s++;
        if (twin) twin[0] = row[0];
        all &= row[0];
        i = 1;
    }
#if defined(__SSE2__)
    // Starts with all bits set, so the AND over the loaded pixels begins neutral.
    __m128i acc = _mm_set1_epi32(-1);
    const auto doubleWith = [&](auto store) {
        for (; i + 8 <= n; i += 8, s += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            // Unpacking a vector with itself gives s0 s0 s1 s1 and s2 s2 s3 s3: four source pixels
            // double into eight target pixels.
            const __m128i lo = _mm_unpacklo_epi32(v, v), hi = _mm_unpackhi_epi32(v, v);
            store(row + i, lo);
            store(row + i + 4, hi);
            if (twin) {
                store(twin + i, lo);
                store(twin + i + 4, hi);
            }
            acc = _mm_and_si128(acc, v);
        }
    };
    const auto aligned = [](const uint32_t* p) { return p == nullptr || reinterpret_cast<uintptr_t>(p) % 16 == 0; };
    // Streaming needs both rows 16-byte aligned at the current pixel; a missing twin counts as
    // aligned.
    if (stream && aligned(row + i) && aligned(twin ? twin + i : nullptr)) {
#if defined(__x86_64__)
        if (haveAvx512Stream()) {
            const int done = streamDoubled512(row + i, s, n - i, twin ? twin + i : nullptr, &all);
            i += done;
            s += done / 2;
        }
#endif
        // The streamed loop takes whatever full groups of eight the 64-byte path left. The plain
        // loop below then finds only the rest, or all of it when not streaming.
        doubleWith([](uint32_t* p, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); });
    }
    doubleWith([](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); });
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#else
    (void)stream;
#endif
    // i - phase stays even through every loop above, so the tail starts on a pair boundary and s[k
    // / 2] continues with the next source pixel.
    for (int k = 0; i < n; ++i, ++k) {
        row[i] = s[k / 2];
        if (twin) twin[i] = row[i];
        all &= row[i];
    }
    return all;
}

void blitImpl(BitmapData& target, const Sampler& source, const Matrix& m, const ColorTransform* ct, BlendMode blend,
              const Rectangle* clip, bool smoothing, double alpha) {
    const int sw = source.w, sh = source.h;
    const size_t stride = size_t(source.stride);
    const int tw = target.width();
    pixels::IRect area = pixels::clipRange(tw, target.height(), clip);
    if (area.empty()) return;

    double det = m.a * m.d - m.b * m.c;
    // A singular or non-finite matrix draws nothing.
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;

    // Limit to the transformed source's bounding box.
    double xs[4], ys[4];
    // The four corners of the source, mapped into the target, bound the only area where anything
    // can be drawn.
    const double cx[4] = {0, double(sw), 0, double(sw)}, cy[4] = {0, 0, double(sh), double(sh)};
    for (int k = 0; k < 4; ++k) {
        xs[k] = m.a * cx[k] + m.c * cy[k] + m.tx;
        ys[k] = m.b * cx[k] + m.d * cy[k] + m.ty;
    }
    area.x0 = std::max(area.x0, pixels::centreStart(*std::min_element(xs, xs + 4)));
    area.x1 = std::min(area.x1, pixels::centreStart(*std::max_element(xs, xs + 4)));
    area.y0 = std::max(area.y0, pixels::centreStart(*std::min_element(ys, ys + 4)));
    area.y1 = std::min(area.y1, pixels::centreStart(*std::max_element(ys, ys + 4)));
    if (area.empty()) return;

    pixels::ChannelLut lut;
    lut.build(ct, alpha);
    const bool opaqueTarget = !target.transparent();
    const bool normal = blend == BlendMode::NORMAL || blend == BlendMode::LAYER;
    pixels::Scratch& scr = pixels::scratch();
    const uint32_t* spx = source.px;
    // A pending fill is written into the cache now: writes past the cache would then cost more.
    const bool cached = target.fillPending();
    // fillPending is read before the pixels are asked for with compositeData.
    uint32_t* tpx = target.compositeData(blend);

    // Pure translation: whole pixel offsets (a fractional offset rounds to
    // the nearest pixel centre; with smoothing only whole offsets qualify).
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && (!smoothing || (isWhole(m.tx) && isWhole(m.ty)))) {
        // ox and oy round each target pixel centre to the source pixel it falls in. For example,
        // tx 2.3 gives ox -2: centre 2.5 minus 2.3 is 0.2, which is source pixel 0, that is, 2 +
        // ox.
        int ox = int(std::floor(0.5 - m.tx)), oy = int(std::floor(0.5 - m.ty));  // source = target + o
        int x0 = std::max(area.x0, -ox), x1 = std::min(area.x1, sw - ox);
        int y0 = std::max(area.y0, -oy), y1 = std::min(area.y1, sh - oy);
        int n = x1 - x0;
        if (n <= 0 || y0 >= y1) return;
        // A colour transform needs a copy of the row, so the source bitmap itself is never
        // altered.
        uint32_t* row = lut.identity ? nullptr : scr.rowOf(n);
        for (int y = y0; y < y1; ++y) {
            const uint32_t* s = spx + size_t(y + oy) * stride + size_t(x0 + ox);
            uint32_t* d = tpx + size_t(y) * size_t(tw) + size_t(x0);
            if (row) {
                std::memcpy(row, s, size_t(n) * 4);
                lut.applyRow(row, n);
                s = row;
            }
            blendRow(d, s, n, blend, opaqueTarget);
        }
        return;
    }

    // Axis-aligned scale or mirror, nearest sampling: a column table, and
    // each source row gathered once however many target rows repeat it.
    if (m.b == 0 && m.c == 0 && !smoothing) {
        int x0 = area.x0, x1 = area.x1;
        int* cols = scr.colsOf(x1 - x0);
        int first = -1, last = -2;
        for (int x = x0; x < x1; ++x) {
            // A negative a mirrors the columns. For example, with a 2 and tx -1, targets 0, 1 and
            // 2 sample u 0.75, 1.25 and 1.75, so the columns are 0, 1, 1.
            double u = (x + 0.5 - m.tx) / m.a;  // divided, not inverted: exact on pixel edges
            if (u >= 0 && u < sw) {
                // The clamp guards u rounding to just below sw. The inside columns form one run
                // from first to last, because u changes monotonically with x.
                cols[x - x0] = std::min(int(u), sw - 1);
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) return;
        int n = last - first + 1;
        const int* c = cols + (first - x0);
        uint32_t* row = scr.rowOf(n);
        // A gathered row with no transparency drawn plainly is the result itself.
        const bool plain = normal && lut.identity;
        bool direct = false;
        // A plain 2x enlargement: every source pixel fills two target pixels
        // (the first one alone when the span starts half-way through a pair).
        const int phase = n >= 2 && c[1] != c[0] ? 1 : 0;
        bool doubling = n >= 2;
        // Doubling holds only if every column equals c[0] plus (i + phase) / 2, not just the first
        // two.
        for (int i = 0; doubling && i < n; ++i) doubling = c[i] == c[0] + (i + phase) / 2;
        int gathered = -1;
        if (plain && source.opaque) {
            // Known opaque: each source row is gathered straight into the
            // first target row that shows it, and copied from there. A target
            // area larger than a processor's cache (a window) not just filled
            // is written past the cache, so that it does not push out the
            // pictures drawn next.
            const bool stream = doubling && !cached && size_t(n) * size_t(area.y1 - area.y0) * 4 >= kStreamBytes;
            const uint32_t* shown = nullptr;
            for (int y = area.y0; y < area.y1; ++y) {
                double v = (y + 0.5 - m.ty) / m.d;
                if (!(v >= 0 && v < sh)) continue;
                int sy = std::min(int(v), sh - 1);
                uint32_t* d = tpx + size_t(y) * size_t(tw) + size_t(first);
                // A source row already drawn is copied from the target row that first showed it,
                // not gathered again.
                if (sy == gathered) {
                    std::memcpy(d, shown, size_t(n) * 4);
                    continue;
                }
                const uint32_t* s = spx + size_t(sy) * stride;
                gathered = sy;
                shown = d;
                if (doubling) {
                    // The next row, when it shows the same source row, is written alongside.
                    const double v2 = (y + 1.5 - m.ty) / m.d;
                    // The next target row is written in the same pass only when it lies in the
                    // area and maps to the same source row. The y increment below then skips it.
                    const bool twin = y + 1 < area.y1 && v2 >= 0 && v2 < sh && std::min(int(v2), sh - 1) == sy;
                    gatherDoubled(d, s + c[0], n, phase, twin ? d + tw : nullptr, stream);
                    if (twin) ++y;
                } else {
                    for (int i = 0; i < n; ++i) d[i] = s[c[i]];
                }
            }
#if defined(__SSE2__)
            // Orders the streamed stores before anything that reads the target afterwards.
            if (stream) _mm_sfence();
#endif
            return;
        }
        for (int y = area.y0; y < area.y1; ++y) {
            double v = (y + 0.5 - m.ty) / m.d;
            if (!(v >= 0 && v < sh)) continue;
            int sy = std::min(int(v), sh - 1);
            if (sy != gathered) {
                const uint32_t* s = spx + size_t(sy) * stride;
                // The AND of the pixels tells whether the gathered row is fully opaque; without
                // doubling it starts from kAlpha and takes in each pixel.
                uint32_t alphaAnd = doubling ? gatherDoubled(row, s + c[0], n, phase) : kAlpha;
                if (!doubling)
                    for (int i = 0; i < n; ++i) {
                        row[i] = s[c[i]];
                        alphaAnd &= row[i];
                    }
                if (!lut.identity) lut.applyRow(row, n);
                // It is measured before the table is applied, which is safe here because plain
                // requires an identity table.
                direct = plain && (alphaAnd & kAlpha) == kAlpha;
                gathered = sy;
            }
            uint32_t* d = tpx + size_t(y) * size_t(tw) + size_t(first);
            // An opaque row drawn plainly over anything is just copied.
            if (direct) std::memcpy(d, row, size_t(n) * 4);
            else blendRow(d, row, n, blend, opaqueTarget);
        }
        return;
    }

    // General affine: per row, the span of pixel centres that map inside
    // the source (a convex region, so one span), then sample it.
    Matrix inv = m;
    inv.invert();
    const Sampler& sampler = source;
    uint32_t* row = scr.rowOf(area.x1 - area.x0);
    for (int y = area.y0; y < area.y1; ++y) {
        // u and v are linear in x along a row, so cu and cv hold the parts that depend only on y.
        double cu = inv.c * (y + 0.5) + inv.tx, cv = inv.d * (y + 0.5) + inv.ty;
        auto uAt = [&](int x) { return inv.a * (x + 0.5) + cu; };
        auto vAt = [&](int x) { return inv.b * (x + 0.5) + cv; };
        auto inside = [&](int x) {
            double u = uAt(x), v = vAt(x);
            return u >= 0 && u < sw && v >= 0 && v < sh;
        };
        double lo = area.x0, hi = area.x1;
        bool none = false;
        auto limit = [&](double k, double c0, double size) {
            // k * (x + 0.5) + c0 must lie in [0, size)
            if (k == 0) {
                if (!(c0 >= 0 && c0 < size)) none = true;
                return;
            }
            // Solving k(x + 0.5) + c0 in [0, size) for x. For example, k 0.5, c0 -1 and size 10
            // give 1.5 to 21.5, swapped first when k is negative.
            double e0 = -c0 / k - 0.5, e1 = (size - c0) / k - 0.5;
            if (e0 > e1) std::swap(e0, e1);
            lo = std::max(lo, e0);
            hi = std::min(hi, e1);
        };
        limit(inv.a, cu, sw);
        limit(inv.b, cv, sh);
        // The bounds are only estimates, so the span is kept with a margin of 2 and then widened
        // by 1 and 2 pixels before the exact inside tests trim it.
        if (none || !(hi >= lo - 2)) continue;
        int xs0 = std::max(area.x0, int(std::floor(pixels::safeCoord(lo))) - 1);
        int xs1 = std::min(area.x1, int(std::ceil(pixels::safeCoord(hi))) + 2);
        while (xs0 < xs1 && !inside(xs0)) ++xs0;
        while (xs1 > xs0 && !inside(xs1 - 1)) --xs1;
        int n = xs1 - xs0;
        if (n <= 0) continue;
        if (smoothing)
            for (int i = 0; i < n; ++i) row[i] = sampler.bilinear(uAt(xs0 + i), vAt(xs0 + i), false);
        else
            for (int i = 0; i < n; ++i) row[i] = sampler.nearest(uAt(xs0 + i), vAt(xs0 + i));
        if (!lut.identity) lut.applyRow(row, n);
        blendRow(tpx + size_t(y) * size_t(tw) + size_t(xs0), row, n, blend, opaqueTarget);
    }
}

}  // namespace

void blitBitmap(BitmapData& target, const BitmapData& source, const Matrix& matrix,
                const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip, bool smoothing,
                double alpha) {
    blitRegion(target, source, 0, 0, source.width(), source.height(), matrix, colorTransform, blend, clip, smoothing,
               alpha);
}

void blitRegion(BitmapData& target, const BitmapData& source, int x, int y, int width, int height, const Matrix& matrix,
                const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip, bool smoothing,
                double alpha) {
    if (target.disposed() || source.disposed()) return;
    // Only the part of the rectangle inside the source is read; (x, y) stays the origin.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are taken in 64 bits, so a large x plus width cannot overflow; negative sizes count
    // as 0.
    const int x1 = int(std::min<int64_t>(int64_t(x) + std::max(width, 0), source.width()));
    const int y1 = int(std::min<int64_t>(int64_t(y) + std::max(height, 0), source.height()));
    if (x0 >= x1 || y0 >= y1) return;
    if (std::isnan(alpha)) alpha = 0;
    alpha = std::clamp(alpha, 0.0, 1.0);
    // Zero alpha leaves the target unchanged except for ALPHA, where it clears the destination
    // alpha.
    if (alpha == 0 && blend != BlendMode::ALPHA) return;
    Matrix m = matrix;
    if (x0 != x || y0 != y) {
        // The clipped rectangle starts at (x0, y0), so its origin is moved through the matrix. For
        // example, x -3 with an identity matrix moves tx by 3.
        m.tx += m.a * (x0 - x) + m.c * (y0 - y);
        m.ty += m.b * (x0 - x) + m.d * (y0 - y);
    }
    std::shared_ptr<BitmapData> copy;
    const BitmapData* from = &source;
    if (&target == &source) {
        // Drawing into itself: read from a snapshot of the pixels.
        copy = source.clone();
        from = copy.get();
    }
    // The sampler points at the clipped rectangle and keeps the full bitmap width as its row
    // stride.
    const Sampler view{from->data() + size_t(y0) * size_t(from->width()) + size_t(x0), x1 - x0, y1 - y0, from->width(),
                       from->knownOpaque()};
    blitImpl(target, view, m, colorTransform, blend, clip, smoothing, alpha);
}

// ---- coverage masks ------------------------------------------------------------

namespace {

// Calls f(x, y, covRow, n) for each run of non-zero coverage inside the
// target and clip, so uncovered pixels are never touched.
template <class F>
void forEachCoveredRun(const BitmapData& target, const CoverageMask& mask, const Rectangle* clip, F f) {
    if (!mask.coverage || mask.width <= 0 || mask.height <= 0) return;
    pixels::IRect area = pixels::clipRange(target.width(), target.height(), clip);
    // The mask is intersected with the target and clip; an empty intersection gives no rows or a
    // non-positive n, so f is never called.
    int x0 = std::max(area.x0, mask.x), x1 = std::min(area.x1, mask.x + mask.width);
    int y0 = std::max(area.y0, mask.y), y1 = std::min(area.y1, mask.y + mask.height);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* cov = mask.coverage + size_t(y - mask.y) * size_t(mask.stride) + size_t(x0 - mask.x);
        int n = x1 - x0;
        int i = 0;
        while (i < n) {
            while (i < n && cov[i] == 0) ++i;
            int start = i;
            while (i < n && cov[i] != 0) ++i;
            if (i > start) f(x0 + start, y, cov + start, i - start);
        }
    }
}

}  // namespace

void compositeCoverage(BitmapData& target, const CoverageMask& mask, uint32_t argb,
                       const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip) {
    if (target.disposed()) return;
    // The colour is transformed once for the whole mask.
    uint32_t c = colorTransform ? colorTransform->apply(argb) : argb;
    uint32_t ca = c >> 24, rgb = c & 0xFFFFFF;
    if (ca == 0 && blend != BlendMode::ALPHA) return;
    // Sized to the target width, which no covered run can exceed.
    uint32_t* row = pixels::scratch().rowOf(target.width());
    uint32_t* tpx = target.compositeData(blend);
    const int tw = target.width();
    const bool opaqueTarget = !target.transparent();
    forEachCoveredRun(target, mask, clip, [&](int x, int y, const uint8_t* cov, int n) {
        // The colour's alpha is scaled by each pixel's coverage; full coverage keeps it unchanged.
        for (int i = 0; i < n; ++i) row[i] = (div255(ca * cov[i]) << 24) | rgb;
        blendRow(tpx + size_t(y) * size_t(tw) + size_t(x), row, n, blend, opaqueTarget);
    });
}

void compositeCoveragePattern(BitmapData& target, const CoverageMask& mask, const BitmapData& pattern,
                              const Matrix& patternMatrix, bool repeat, bool smooth, double alpha,
                              const ColorTransform* colorTransform, BlendMode blend, const Rectangle* clip) {
    if (target.disposed() || pattern.disposed()) return;
    if (&target == &pattern) {
        // The clone is a different bitmap, so the recursive call reads it and draws into the
        // target just once.
        auto copy = pattern.clone();
        compositeCoveragePattern(target, mask, *copy, patternMatrix, repeat, smooth, alpha, colorTransform, blend,
                                 clip);
        return;
    }
    double det = patternMatrix.a * patternMatrix.d - patternMatrix.b * patternMatrix.c;
    if (det == 0 || !std::isfinite(det)) return;
    Matrix inv = patternMatrix;
    inv.invert();
    if (std::isnan(alpha)) alpha = 0;
    alpha = std::clamp(alpha, 0.0, 1.0);
    uint8_t covAlpha[256];
    // Coverage and the extra alpha are folded into one table, indexed by coverage value.
    for (int v = 0; v < 256; ++v) covAlpha[v] = uint8_t(std::lround(v * alpha));
    pixels::ChannelLut lut;
    lut.build(colorTransform);
    Sampler sampler{pattern.data(), pattern.width(), pattern.height(), pattern.width()};
    const int pw = pattern.width(), ph = pattern.height();
    uint32_t* row = pixels::scratch().rowOf(target.width());
    uint32_t* tpx = target.compositeData(blend);
    const int tw = target.width();
    const bool opaqueTarget = !target.transparent();
    forEachCoveredRun(target, mask, clip, [&](int x, int y, const uint8_t* cov, int n) {
        for (int i = 0; i < n; ++i) {
            double px = x + i + 0.5, py = y + 0.5;
            double u = inv.a * px + inv.c * py + inv.tx, v = inv.b * px + inv.d * py + inv.ty;
            uint32_t p;
            if (smooth) {
                p = sampler.bilinear(u, v, repeat);
            } else if (repeat) {
                double fu = std::floor(pixels::safeCoord(u)), fv = std::floor(pixels::safeCoord(v));
                // The fmod keeps a huge coordinate in range for the int cast, and mod makes it
                // non-negative. For example, u -0.5 with width 4 gives column 3.
                int su = Sampler::mod(int(std::fmod(fu, pw)), pw), sv = Sampler::mod(int(std::fmod(fv, ph)), ph);
                p = pattern.data()[size_t(sv) * size_t(pw) + size_t(su)];
            } else {
                p = sampler.nearest(pixels::safeCoord(u), pixels::safeCoord(v));
            }
            if (!lut.identity) p = lut.apply(p);
            // Pattern alpha times scaled coverage over 255; the pattern's colour channels are
            // kept.
            row[i] = (div255((p >> 24) * covAlpha[cov[i]]) << 24) | (p & 0xFFFFFF);
        }
        blendRow(tpx + size_t(y) * size_t(tw) + size_t(x), row, n, blend, opaqueTarget);
    });
}

}  // namespace platform
