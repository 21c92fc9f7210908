// Source-over compositing of straight ARGB rows: the hot path of sprite
// drawing. Groups of fully transparent source pixels are skipped, fully
// opaque groups are stored, and mixed groups are blended in SIMD: 16-bit
// arithmetic over an opaque destination, single-precision division
// otherwise. The per-pixel kernel below computes exactly the same values.

#include <cstring>

#include "platform/bitmap/Pixels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VORNIK_X86 1
#endif

namespace platform::pixels {

namespace {

// Colour of a blend where both alphas are partial: the premultiplied sum
// divided by the output alpha, in single precision (every numerator is an
// integer below 2^24, so it is exact before the division).
inline uint32_t overChannel(uint32_t sc, uint32_t dc, uint32_t ws, uint32_t wd, float inv) {
    return uint32_t(float(sc * ws + dc * wd) * inv + 0.5f);
}

}  // namespace

uint32_t blendOver(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    if (da == 0) return src;
    uint32_t isa = 255 - sa;
    if (da == 255) {
        uint32_t r = div255(((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * isa);
        uint32_t g = div255(((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * isa);
        uint32_t b = div255((src & 0xFF) * sa + (dst & 0xFF) * isa);
        return kAlpha | (r << 16) | (g << 8) | b;
    }
    uint32_t ws = sa * 255, wd = da * isa, ao = ws + wd;
    float inv = 1.0f / float(ao);
    uint32_t r = overChannel((src >> 16) & 0xFF, (dst >> 16) & 0xFF, ws, wd, inv);
    uint32_t g = overChannel((src >> 8) & 0xFF, (dst >> 8) & 0xFF, ws, wd, inv);
    uint32_t b = overChannel(src & 0xFF, dst & 0xFF, ws, wd, inv);
    return (div255(ao) << 24) | (r << 16) | (g << 8) | b;
}

namespace {

[[maybe_unused]] void overRowScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = blendOver(dst[i], src[i]);
}

#if VORNIK_X86

void overRowSse2(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    const __m128i amask = _mm_set1_epi32(int(kAlpha));
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i sa = _mm_and_si128(s, amask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, amask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, amask), amask)) != 0xFFFF) {
            for (int k = 0; k < 4; ++k) dst[i + k] = blendOver(dst[i + k], src[i + k]);
            continue;
        }
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
        __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
        __m128i xlo = _mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo)));
        __m128i xhi = _mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi)));
        xlo = _mm_add_epi16(xlo, c128);
        xhi = _mm_add_epi16(xhi, c128);
        xlo = _mm_srli_epi16(_mm_add_epi16(xlo, _mm_srli_epi16(xlo, 8)), 8);
        xhi = _mm_srli_epi16(_mm_add_epi16(xhi, _mm_srli_epi16(xhi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(xlo, xhi), amask));
    }
    for (; i < n; ++i) dst[i] = blendOver(dst[i], src[i]);
}

#pragma GCC push_options
#pragma GCC target("avx2")

inline __m256i div255x32(__m256i x) {
    __m256i t = _mm256_add_epi32(x, _mm256_set1_epi32(128));
    return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

// Byte k of every pixel, zero-extended to its 32-bit lane.
inline __m256i extractByte(__m256i v, char k) {
    const char z = char(0x80);
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(k, z, z, z, char(k + 4), z, z, z, char(k + 8), z, z, z,
                                                   char(k + 12), z, z, z, k, z, z, z, char(k + 4), z, z, z,
                                                   char(k + 8), z, z, z, char(k + 12), z, z, z));
}

// Eight pixels over a destination with any alphas (the general formula).
// All products are integers below 2^24, so single precision holds them
// exactly and the result equals the per-pixel kernel's.
inline __m256i overGeneral8(__m256i s, __m256i d) {
    const __m256i m8 = _mm256_set1_epi32(0xFF);
    const __m256i zero = _mm256_setzero_si256();
    const __m256 f255 = _mm256_set1_ps(255.0f);
    __m256i sa = _mm256_srli_epi32(s, 24), da = _mm256_srli_epi32(d, 24);
    __m256 fsa = _mm256_cvtepi32_ps(sa), fda = _mm256_cvtepi32_ps(da);
    __m256 ws = _mm256_mul_ps(fsa, f255);
    __m256 wd = _mm256_mul_ps(fda, _mm256_sub_ps(f255, fsa));
    __m256 ao = _mm256_add_ps(ws, wd);
    // Lanes with ao == 0 divide by zero here; they are replaced below.
    __m256 inv = _mm256_div_ps(_mm256_set1_ps(1.0f), ao);
    const __m256 half = _mm256_set1_ps(0.5f);
    auto chan = [&](char k) {
        __m256 sc = _mm256_cvtepi32_ps(extractByte(s, k));
        __m256 dc = _mm256_cvtepi32_ps(extractByte(d, k));
        __m256 num = _mm256_add_ps(_mm256_mul_ps(sc, ws), _mm256_mul_ps(dc, wd));
        return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(num, inv), half));
    };
    __m256i b = chan(0), g = chan(1), r = chan(2);
    __m256i a = div255x32(_mm256_cvttps_epi32(ao));
    // Pack the four channel lanes to bytes (b0..b3 g0..g3 r0..r3 a0..a3 per
    // 128-bit half), then interleave them back into pixels.
    __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, a));
    __m256i out = _mm256_shuffle_epi8(bytes, _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                                              0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    __m256i takeSrc = _mm256_or_si256(_mm256_cmpeq_epi32(sa, m8), _mm256_cmpeq_epi32(da, zero));
    out = _mm256_blendv_epi8(out, s, takeSrc);
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(sa, zero));
}

// Eight pixels over an opaque destination: c = (cs * sa + cd * (255 - sa)) / 255,
// computed as (cs - cd) * sa + cd * 255 + 128 in wrapping 16-bit arithmetic
// (the final value lies in 0..65153, so it comes out exact).
inline __m256i overOpaque8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c128 = _mm256_set1_epi16(128);
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
    __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
    __m256i xlo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(slo, dlo), alo),
                                   _mm256_sub_epi16(_mm256_slli_epi16(dlo, 8), dlo));
    __m256i xhi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(shi, dhi), ahi),
                                   _mm256_sub_epi16(_mm256_slli_epi16(dhi, 8), dhi));
    xlo = _mm256_add_epi16(xlo, c128);
    xhi = _mm256_add_epi16(xhi, c128);
    xlo = _mm256_srli_epi16(_mm256_add_epi16(xlo, _mm256_srli_epi16(xlo, 8)), 8);
    xhi = _mm256_srli_epi16(_mm256_add_epi16(xhi, _mm256_srli_epi16(xhi, 8)), 8);
    return _mm256_or_si256(_mm256_packus_epi16(xlo, xhi), _mm256_set1_epi32(int(kAlpha)));
}

// One loop per kind of destination, so that the only branches left inside
// are the ones that skip transparent and store opaque source groups.
enum class DstKind { Opaque, Empty, Mixed };

template <DstKind Kind>
inline int overLoopAvx2(uint32_t* dst, const uint32_t* src, int n) {
    const __m256i amask = _mm256_set1_epi32(int(kAlpha));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i sa = _mm256_and_si256(s, amask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, amask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i out;
        if constexpr (Kind == DstKind::Opaque)
            out = overOpaque8(s, d);
        else if constexpr (Kind == DstKind::Empty)
            out = _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(sa, zero));  // the source wherever it shows
        else {
            // Within a mixed row, groups over wholly empty or opaque pixels still take the cheap forms.
            __m256i da = _mm256_and_si256(d, amask);
            if (_mm256_testz_si256(da, da))
                out = _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(sa, zero));
            else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(da, amask)) == -1)
                out = overOpaque8(s, d);
            else
                out = overGeneral8(s, d);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

inline void overRowAvx2Inline(uint32_t* dst, const uint32_t* src, int n) {
    // One look at the destination decides the loop for the whole row.
    const __m256i amask = _mm256_set1_epi32(int(kAlpha));
    __m256i all = amask, any = _mm256_setzero_si256();
    int n8 = n & ~7;
    for (int i = 0; i < n8; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        all = _mm256_and_si256(all, d);
        any = _mm256_or_si256(any, d);
    }
    int i;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, amask), amask)) == -1)
        i = overLoopAvx2<DstKind::Opaque>(dst, src, n);
    else if (_mm256_testz_si256(any, amask))
        i = overLoopAvx2<DstKind::Empty>(dst, src, n);
    else
        i = overLoopAvx2<DstKind::Mixed>(dst, src, n);
    if (i < n) overRowSse2(dst + i, src + i, n - i);
}

void overRowAvx2(uint32_t* dst, const uint32_t* src, int n) { overRowAvx2Inline(dst, src, n); }

void overRectAvx2(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) overRowAvx2Inline(dst, src, n);
}

#pragma GCC pop_options

void overRectSse2(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) overRowSse2(dst, src, n);
}

bool haveAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

OverRowFn pickOverRow() { return haveAvx2() ? overRowAvx2 : overRowSse2; }
OverRectFn pickOverRect() { return haveAvx2() ? overRectAvx2 : overRectSse2; }

#endif

}  // namespace

OverRowFn overRow() {
#if VORNIK_X86
    static const OverRowFn row = pickOverRow();
    return row;
#else
    return overRowScalar;
#endif
}

void blendRowOver(uint32_t* dst, const uint32_t* src, int n) { overRow()(dst, src, n); }

void blendRectOver(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows) {
#if VORNIK_X86
    static const OverRectFn rect = pickOverRect();
    rect(dst, dstStride, src, srcStride, n, rows);
#else
    for (int j = 0; j < rows; ++j) overRowScalar(dst + j * dstStride, src + j * srcStride, n);
#endif
}

void blendRowOverPortable(uint32_t* dst, const uint32_t* src, int n) {
#if VORNIK_X86
    overRowSse2(dst, src, n);
#else
    overRowScalar(dst, src, n);
#endif
}

}  // namespace platform::pixels
