// Every source-over implementation the processor runs (not only the one the
// dispatcher picks) must reproduce the per-pixel kernel bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/bitmap/Pixels.h"

using namespace platform;

namespace {

struct Block {
    int n = 0, rows = 0;
    size_t dstStride = 0, srcStride = 0;
    std::vector<uint32_t> dst, src;
    Block(int n_, int rows_) : n(n_), rows(rows_), dstStride(size_t(n_) + 5), srcStride(size_t(n_) + 3) {
        dst.assign(dstStride * size_t(rows), 0xDEADBEEF);
        src.assign(srcStride * size_t(rows), 0);
    }
    uint32_t& d(int x, int y) { return dst[size_t(y) * dstStride + size_t(x)]; }
    uint32_t& s(int x, int y) { return src[size_t(y) * srcStride + size_t(x)]; }
};

// Runs every implementation over the block, both a row at a time and as one
// rectangle, and compares each pixel (and the padding past each row) with
// the per-pixel kernel.
void expectAllAgree(const Block& b, const char* what) {
    for (const pixels::OverImpl& impl : pixels::overImpls()) {
        for (bool asRect : {false, true}) {
            std::vector<uint32_t> out = b.dst;
            if (asRect) impl.rect(out.data(), b.dstStride, b.src.data(), b.srcStride, b.n, b.rows);
            else
                for (int y = 0; y < b.rows; ++y)
                    impl.row(out.data() + size_t(y) * b.dstStride, b.src.data() + size_t(y) * b.srcStride, b.n);
            for (int y = 0; y < b.rows; ++y)
                for (size_t x = 0; x < b.dstStride; ++x) {
                    size_t i = size_t(y) * b.dstStride + x;
                    uint32_t want =
                        int(x) < b.n ? pixels::blendOver(b.dst[i], b.src[size_t(y) * b.srcStride + x]) : b.dst[i];
                    ASSERT_EQ(out[i], want)
                        << what << ", " << impl.name << (asRect ? " rect" : " row") << ", row " << y << " pixel " << x
                        << std::hex << ": src " << b.src[size_t(y) * b.srcStride + x] << " dst " << b.dst[i];
                }
        }
    }
}

}  // namespace

// Every (source alpha, destination alpha) pair, in groups where one side is
// uniform (so each short cut for wholly empty or opaque groups is taken)
// and the other runs through all values; row lengths vary so that every
// tail length occurs.
TEST(Over, EveryAlphaPairInEveryImplementation) {
    std::mt19937 rng(11);
    const int rows = 512;
    Block b(256 + 16, rows);
    for (int y = 0; y < rows; ++y) {
        const uint32_t fixed = uint32_t(y % 256);
        for (int x = 0; x < b.n; ++x) {
            const uint32_t running = uint32_t(x % 256);
            const uint32_t sa = y < 256 ? fixed : running, da = y < 256 ? running : fixed;
            b.s(x, y) = (sa << 24) | (rng() & 0xFFFFFF);
            b.d(x, y) = (da << 24) | (rng() & 0xFFFFFF);
        }
    }
    expectAllAgree(b, "alpha pairs");
    // The same pixels in rows of every length from 1 to 33 pixels.
    for (int n = 1; n <= 33; ++n) {
        Block shortRows(n, rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < n; ++x) {
                shortRows.s(x, y) = b.s(x + y % 7, y);
                shortRows.d(x, y) = b.d(x + y % 7, y);
            }
        expectAllAgree(shortRows, "short rows");
    }
}

// Groups mixing empty, opaque and partial pixels on both sides, from sparse
// partial pixels (no pixel needing the division) to dense ones.
TEST(Over, MixedGroupsInEveryImplementation) {
    std::mt19937 rng(5);
    for (int partialPercent : {0, 3, 20, 100}) {
        Block b(61, 400);
        auto alpha = [&]() -> uint32_t {
            if (int(rng() % 100) < partialPercent) return 1 + rng() % 254;
            return rng() % 2 ? 255 : 0;
        };
        for (int y = 0; y < b.rows; ++y)
            for (int x = 0; x < b.n; ++x) {
                b.s(x, y) = (alpha() << 24) | (rng() & 0xFFFFFF);
                b.d(x, y) = (alpha() << 24) | (rng() & 0xFFFFFF);
            }
        expectAllAgree(b, "mixed groups");
    }
}

// For a few alpha pairs, every pair of channel values (in each channel).
TEST(Over, EveryChannelPairForSomeAlphas) {
    const uint32_t pairs[][2] = {{1, 1}, {1, 254}, {254, 1}, {128, 128}, {200, 77}, {254, 254}, {77, 255}};
    for (const auto& p : pairs) {
        Block b(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint32_t sc = uint32_t(x), dc = uint32_t(y);
                b.s(x, y) = (p[0] << 24) | (sc << 16) | ((255 - sc) << 8) | ((sc * 7) & 0xFF);
                b.d(x, y) = (p[1] << 24) | (dc << 16) | (((dc * 7) & 0xFF) << 8) | (255 - dc);
            }
        expectAllAgree(b, "channel pairs");
    }
}

// The per-pixel kernel itself, pinned by a digest of many blends recorded
// once: a build whose compiler rounds differently (a fused multiply-add where
// the kernel has two steps) changes it.
TEST(Over, KernelGivesTheRecordedResults) {
    uint64_t digest = 0xcbf29ce484222325u;  // FNV-1a over the result bytes
    auto add = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) digest = (digest ^ ((v >> (8 * k)) & 0xFF)) * 0x100000001b3u;
    };
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t da = 0; da < 256; ++da)
            for (uint32_t c = 0; c < 256; c += 51) {
                const uint32_t src = (sa << 24) | (c << 16) | ((255 - c) << 8) | ((c * 7 + sa) & 0xFF);
                const uint32_t dst = (da << 24) | (((c * 3 + da) & 0xFF) << 16) | (c << 8) | (255 - c);
                add(pixels::blendOver(dst, src));
            }
    EXPECT_EQ(digest, 2524683913709872003u);
}
