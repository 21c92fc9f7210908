// Source-over compositing of straight ARGB rows: the hot path of sprite
// drawing. Groups of fully transparent source pixels are skipped, fully
// opaque groups are stored, and mixed groups are blended in SIMD (SSE2,
// AVX2 or AVX-512, whichever is widest): 16-bit arithmetic over an opaque
// destination, single-precision division where both alphas are partial.
// The per-pixel kernel below computes exactly the same values.

#include <cstring>

#include "platform/bitmap/Pixels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VORNIK_X86 1
// The wider kernels are compiled for their instruction sets function by
// function and chosen at run time. The build compiles this file without
// floating-point contraction (-ffp-contract=off), so every rounding step is
// the same in every kernel and under every compiler.
#define VORNIK_AVX2 __attribute__((target("avx2")))
#define VORNIK_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))
#endif

namespace platform::pixels {

namespace {

// Colour of a blend where both alphas are partial: the premultiplied sum
// divided by the output alpha, in single precision (every numerator is an
// integer below 2^24, so it is exact before the division). The value is
// never negative, so adding 0.5 and truncating rounds to nearest.
inline uint32_t overChannel(uint32_t sc, uint32_t dc, uint32_t ws, uint32_t wd, float inv) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative (above); cheaper than lround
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

[[maybe_unused]] void overRectScalar(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n,
                                     int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) overRowScalar(dst, src, n);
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

VORNIK_AVX2 inline __m256i div255x32(__m256i x) {
    __m256i t = _mm256_add_epi32(x, _mm256_set1_epi32(128));
    return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

// Byte k of every pixel, zero-extended to its 32-bit lane.
VORNIK_AVX2 inline __m256i extractByte(__m256i v, char k) {
    const char z = char(0x80);
    return _mm256_shuffle_epi8(
        v, _mm256_setr_epi8(k, z, z, z, char(k + 4), z, z, z, char(k + 8), z, z, z, char(k + 12), z, z, z, k, z, z, z,
                            char(k + 4), z, z, z, char(k + 8), z, z, z, char(k + 12), z, z, z));
}

// Channel k of eight blended pixels: the premultiplied sum times the
// inverse output alpha, rounded, as overChannel does.
VORNIK_AVX2 inline __m256i channel8(__m256i s, __m256i d, __m256 ws, __m256 wd, __m256 inv, char k) {
    __m256 sc = _mm256_cvtepi32_ps(extractByte(s, k));
    __m256 dc = _mm256_cvtepi32_ps(extractByte(d, k));
    __m256 num = _mm256_add_ps(_mm256_mul_ps(sc, ws), _mm256_mul_ps(dc, wd));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(num, inv), _mm256_set1_ps(0.5f)));
}

// Eight pixels over a destination with any alphas (the general formula).
// All products are integers below 2^24, so single precision holds them
// exactly and the result equals the per-pixel kernel's.
VORNIK_AVX2 inline __m256i overGeneral8(__m256i s, __m256i d) {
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
    __m256i b = channel8(s, d, ws, wd, inv, 0), g = channel8(s, d, ws, wd, inv, 1);
    __m256i r = channel8(s, d, ws, wd, inv, 2);
    __m256i a = div255x32(_mm256_cvttps_epi32(ao));
    // Pack the four channel lanes to bytes (b0..b3 g0..g3 r0..r3 a0..a3 per
    // 128-bit half), then interleave them back into pixels.
    __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, a));
    __m256i out = _mm256_shuffle_epi8(bytes, _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0,
                                                              4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    __m256i takeSrc = _mm256_or_si256(_mm256_cmpeq_epi32(sa, m8), _mm256_cmpeq_epi32(da, zero));
    out = _mm256_blendv_epi8(out, s, takeSrc);
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(sa, zero));
}

// Eight pixels over an opaque destination: c = (cs * sa + cd * (255 - sa)) / 255,
// computed as t = (cs - cd) * sa + cd * 255 + 128 in wrapping 16-bit
// arithmetic (the final value lies in 0..65153, so it comes out exact);
// the division by 255 of that t is (t * 257) >> 16.
VORNIK_AVX2 inline __m256i overOpaque8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const char z = char(0x80);
    const __m256i alo = _mm256_shuffle_epi8(s, _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z, 3, z, 3,
                                                                z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z));
    const __m256i ahi =
        _mm256_shuffle_epi8(s, _mm256_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z, 11, z, 11, z,
                                                11, z, 11, z, 15, z, 15, z, 15, z, 15, z));
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    const __m256i c128 = _mm256_set1_epi16(128), c257 = _mm256_set1_epi16(257);
    __m256i xlo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(slo, dlo), alo),
                                   _mm256_sub_epi16(_mm256_slli_epi16(dlo, 8), _mm256_sub_epi16(dlo, c128)));
    __m256i xhi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(shi, dhi), ahi),
                                   _mm256_sub_epi16(_mm256_slli_epi16(dhi, 8), _mm256_sub_epi16(dhi, c128)));
    xlo = _mm256_mulhi_epu16(xlo, c257);
    xhi = _mm256_mulhi_epu16(xhi, c257);
    return _mm256_or_si256(_mm256_packus_epi16(xlo, xhi), _mm256_set1_epi32(int(kAlpha)));
}

// Eight pixels over a partly covered destination. Only pixels whose two
// alphas are both partial need the division; when there are none, every
// pixel is the source, the destination, or the opaque form, chosen per lane.
VORNIK_AVX2 inline __m256i overPartlyCovered8(__m256i s, __m256i d, __m256i sa, __m256i da) {
    const __m256i amask = _mm256_set1_epi32(int(kAlpha));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i srcEmpty = _mm256_cmpeq_epi32(sa, zero), srcOpaque = _mm256_cmpeq_epi32(sa, amask);
    const __m256i dstEmpty = _mm256_cmpeq_epi32(da, zero), dstOpaque = _mm256_cmpeq_epi32(da, amask);
    const __m256i takeSrc = _mm256_or_si256(srcOpaque, dstEmpty);
    if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(takeSrc, srcEmpty), dstOpaque)) != -1)
        return overGeneral8(s, d);
    __m256i v = _mm256_blendv_epi8(overOpaque8(s, d), s, takeSrc);
    return _mm256_blendv_epi8(v, d, srcEmpty);
}

// One loop per kind of destination, so that the only branches left inside
// are the ones that skip transparent and store opaque source groups.
enum class DstKind { Opaque, Empty, Mixed };

template <DstKind Kind>
VORNIK_AVX2 inline int overLoopAvx2(uint32_t* dst, const uint32_t* src, int n) {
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
        if constexpr (Kind == DstKind::Opaque) out = overOpaque8(s, d);
        else if constexpr (Kind == DstKind::Empty)
            out = _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(sa, zero));  // the source wherever it shows
        else {
            // Within a mixed row, groups over wholly empty or opaque pixels still take the cheap forms.
            __m256i da = _mm256_and_si256(d, amask);
            if (_mm256_testz_si256(da, da)) out = _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(sa, zero));
            else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(da, amask)) == -1) out = overOpaque8(s, d);
            else out = overPartlyCovered8(s, d, sa, da);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

VORNIK_AVX2 inline void overRowAvx2Inline(uint32_t* dst, const uint32_t* src, int n) {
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
    else if (_mm256_testz_si256(any, amask)) i = overLoopAvx2<DstKind::Empty>(dst, src, n);
    else i = overLoopAvx2<DstKind::Mixed>(dst, src, n);
    if (i < n) overRowSse2(dst + i, src + i, n - i);
}

VORNIK_AVX2 void overRowAvx2(uint32_t* dst, const uint32_t* src, int n) { overRowAvx2Inline(dst, src, n); }

VORNIK_AVX2 void overRectAvx2(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) overRowAvx2Inline(dst, src, n);
}

// GCC 12's AVX-512 headers fill unused lanes from self-initialised variables.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The same forms over sixteen pixels, with masks for short rows.

VORNIK_AVX512 inline __m512i extractByte(__m512i v, char k) {
    const char z = char(0x80);
    const __m128i lane = _mm_setr_epi8(k, z, z, z, char(k + 4), z, z, z, char(k + 8), z, z, z, char(k + 12), z, z, z);
    return _mm512_shuffle_epi8(v, _mm512_broadcast_i32x4(lane));
}

// Channel k of sixteen blended pixels, as channel8.
VORNIK_AVX512 inline __m512i channel16(__m512i s, __m512i d, __m512 ws, __m512 wd, __m512 inv, char k) {
    __m512 sc = _mm512_cvtepi32_ps(extractByte(s, k));
    __m512 dc = _mm512_cvtepi32_ps(extractByte(d, k));
    // Both products and their sum are exact, so fusing them changes nothing.
    __m512 num = _mm512_fmadd_ps(sc, ws, _mm512_mul_ps(dc, wd));
    return _mm512_cvttps_epi32(_mm512_add_ps(_mm512_mul_ps(num, inv), _mm512_set1_ps(0.5f)));
}

// The blend of sixteen pixels by overGeneral8's operations, lane for lane.
// Lanes with both alphas 0 divide by zero; the caller replaces them, with
// every lane whose result is just the source or the destination.
VORNIK_AVX512 inline __m512i blendGeneral16(__m512i s, __m512i d) {
    const __m512 f255 = _mm512_set1_ps(255.0f);
    const __m512 half = _mm512_set1_ps(0.5f);
    __m512 fsa = _mm512_cvtepi32_ps(_mm512_srli_epi32(s, 24));
    __m512 fda = _mm512_cvtepi32_ps(_mm512_srli_epi32(d, 24));
    __m512 ws = _mm512_mul_ps(fsa, f255);
    __m512 wd = _mm512_mul_ps(fda, _mm512_sub_ps(f255, fsa));
    __m512 ao = _mm512_add_ps(ws, wd);
    __m512 inv = _mm512_div_ps(_mm512_set1_ps(1.0f), ao);
    __m512i b = channel16(s, d, ws, wd, inv, 0), g = channel16(s, d, ws, wd, inv, 1);
    __m512i r = channel16(s, d, ws, wd, inv, 2);
    // div255(ao): ao / 255 lies at least 1/510 from a rounding boundary,
    // far beyond the error of one fused multiply by 1/255.
    __m512i a = _mm512_cvttps_epi32(_mm512_fmadd_ps(ao, _mm512_set1_ps(1.0f / 255.0f), half));
    __m512i bytes = _mm512_packus_epi16(_mm512_packus_epi32(b, g), _mm512_packus_epi32(r, a));
    const __m128i order = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm512_shuffle_epi8(bytes, _mm512_broadcast_i32x4(order));
}

// Sixteen pixels over an opaque destination, as overOpaque8.
VORNIK_AVX512 inline __m512i overOpaque16(__m512i s, __m512i d) {
    const __m512i zero = _mm512_setzero_si512();
    const char z = char(0x80);
    const __m512i alo =
        _mm512_shuffle_epi8(s, _mm512_broadcast_i32x4(_mm_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z)));
    const __m512i ahi = _mm512_shuffle_epi8(
        s, _mm512_broadcast_i32x4(_mm_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z)));
    __m512i slo = _mm512_unpacklo_epi8(s, zero), shi = _mm512_unpackhi_epi8(s, zero);
    __m512i dlo = _mm512_unpacklo_epi8(d, zero), dhi = _mm512_unpackhi_epi8(d, zero);
    const __m512i c128 = _mm512_set1_epi16(128), c257 = _mm512_set1_epi16(257);
    __m512i xlo = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(slo, dlo), alo),
                                   _mm512_sub_epi16(_mm512_slli_epi16(dlo, 8), _mm512_sub_epi16(dlo, c128)));
    __m512i xhi = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(shi, dhi), ahi),
                                   _mm512_sub_epi16(_mm512_slli_epi16(dhi, 8), _mm512_sub_epi16(dhi, c128)));
    xlo = _mm512_mulhi_epu16(xlo, c257);
    xhi = _mm512_mulhi_epu16(xhi, c257);
    return _mm512_or_si512(_mm512_packus_epi16(xlo, xhi), _mm512_set1_epi32(int(kAlpha)));
}

template <bool Full>
VORNIK_AVX512 inline void storeGroup16(uint32_t* dst, __mmask16 m, __m512i v) {
    if (Full) _mm512_storeu_si512(dst, v);
    else _mm512_mask_storeu_epi32(dst, m, v);
}

// One group of up to sixteen pixels; lanes outside `m` are neither read
// nor written (masked loads read them as transparent pixels).
template <bool Full>
VORNIK_AVX512 inline void overGroup16(uint32_t* dst, const uint32_t* src, __mmask16 m) {
    const __m512i amask = _mm512_set1_epi32(int(kAlpha));
    const __mmask16 out = __mmask16(~m);
    __m512i s = Full ? _mm512_loadu_si512(src) : _mm512_maskz_loadu_epi32(m, src);
    __m512i sa = _mm512_and_si512(s, amask);
    const __mmask16 srcEmpty = _mm512_testn_epi32_mask(sa, sa);
    if (__mmask16(srcEmpty | out) == 0xFFFF) return;
    const __mmask16 srcOpaque = _mm512_cmpeq_epi32_mask(sa, amask);
    if (__mmask16(srcOpaque | out) == 0xFFFF) return storeGroup16<Full>(dst, m, s);
    __m512i d = Full ? _mm512_loadu_si512(dst) : _mm512_maskz_loadu_epi32(m, dst);
    __m512i da = _mm512_and_si512(d, amask);
    const __mmask16 dstOpaque = _mm512_cmpeq_epi32_mask(da, amask);
    if (__mmask16(dstOpaque | out) == 0xFFFF) return storeGroup16<Full>(dst, m, overOpaque16(s, d));
    const __mmask16 dstEmpty = _mm512_testn_epi32_mask(da, da);
    if (__mmask16(dstEmpty | out) == 0xFFFF) return storeGroup16<Full>(dst, m, _mm512_mask_mov_epi32(s, srcEmpty, d));
    // Only pixels whose two alphas are both partial need the division; the
    // others are the source, the destination, or the opaque form.
    const bool divide = __mmask16(~(srcEmpty | srcOpaque | dstEmpty | dstOpaque) & m) != 0;
    __m512i v = divide ? blendGeneral16(s, d) : overOpaque16(s, d);
    v = _mm512_mask_mov_epi32(v, __mmask16(srcOpaque | dstEmpty), s);
    storeGroup16<Full>(dst, m, _mm512_mask_mov_epi32(v, srcEmpty, d));
}

VORNIK_AVX512 inline void overRowAvx512Inline(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) overGroup16<true>(dst + i, src + i, 0xFFFF);
    if (i < n) overGroup16<false>(dst + i, src + i, __mmask16((1u << (n - i)) - 1));
}

VORNIK_AVX512 void overRowAvx512(uint32_t* dst, const uint32_t* src, int n) { overRowAvx512Inline(dst, src, n); }

VORNIK_AVX512 void overRectAvx512(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n,
                                  int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) overRowAvx512Inline(dst, src, n);
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void overRectSse2(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows) {
    for (int j = 0; j < rows; ++j, dst += dstStride, src += srcStride) overRowSse2(dst, src, n);
}

bool haveAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool haveAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

OverRowFn pickOverRow() { return haveAvx512() ? overRowAvx512 : haveAvx2() ? overRowAvx2 : overRowSse2; }
OverRectFn pickOverRect() { return haveAvx512() ? overRectAvx512 : haveAvx2() ? overRectAvx2 : overRectSse2; }

#endif

}  // namespace

void blendRowOver(uint32_t* dst, const uint32_t* src, int n) {
#if VORNIK_X86
    static const OverRowFn row = pickOverRow();
    row(dst, src, n);
#else
    overRowScalar(dst, src, n);
#endif
}

void blendRectOver(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride, int n, int rows) {
#if VORNIK_X86
    static const OverRectFn rect = pickOverRect();
    rect(dst, dstStride, src, srcStride, n, rows);
#else
    overRectScalar(dst, dstStride, src, srcStride, n, rows);
#endif
}

std::vector<OverImpl> overImpls() {
#if VORNIK_X86
    std::vector<OverImpl> impls{{"sse2", overRowSse2, overRectSse2}};
    if (haveAvx2()) impls.push_back({"avx2", overRowAvx2, overRectAvx2});
    if (haveAvx512()) impls.push_back({"avx512", overRowAvx512, overRectAvx512});
    return impls;
#else
    return {{"scalar", overRowScalar, overRectScalar}};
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
