/*
 * Implements BitmapData's pixel operations on one flat row-major ARGB vector. Every operation that
 * writes pixels follows the same order: it clips coordinates, calls settle() so that a pending
 * whole-bitmap fill is written before any partial read or write, then calls changed() or touch()
 * to bump version_. changed() is also told whether the write keeps every alpha at 0xFF. version_
 * keys three caches: opaque_ (whether all pixels are opaque), coverage_ (the 16-pixel groups that
 * hold visible pixels) and mergedVersion_, which lets coverage be built only for a bitmap merged
 * twice without changing. Whole fills and whole copies can skip settle(), so pixels are never
 * written twice.
 */
#include "platform/BitmapData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "platform/Blit.h"
#include "platform/bitmap/Pixels.h"

namespace platform {

using pixels::div255;
using pixels::kAlpha;
using pixels::truncCoord;

namespace {

/// Pixels per bit of BitmapData::groupCoverage.
constexpr int kGroup = 16;
/// Merges at least this wide use the coverage; narrower ones (sprites) just merge.
constexpr int kGroupedMergeWidth = 64;

// A rectangle read the way pixel operations read it: each field truncated toward zero.
pixels::IRect truncRect(const Rectangle& r) {
    // Example: x = -1.5 and width = 3.7 truncate to -1 and 3, giving columns -1 up to 2 (end
    // excluded).
    int x = truncCoord(r.x), y = truncCoord(r.y);
    int w = truncCoord(r.width), h = truncCoord(r.height);
    return {x, y, x + w, y + h};
}

// Intersects with the bitmap's bounds; a rectangle lying wholly outside ends up empty, which
// callers test before they write.
pixels::IRect clampTo(pixels::IRect r, int w, int h) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, w);
    r.y1 = std::min(r.y1, h);
    return r;
}

// Clips a source block `s` (in a srcW x srcH bitmap) copied to (dx, dy) (in a dstW x dstH bitmap):
// first against the source, then against the destination, shifting the other side along.
// Returns false when nothing is left.
bool clipCopy(pixels::IRect& s, int& dx, int& dy, int srcW, int srcH, int dstW, int dstH) {
    // Example: s = {-3..10} with dx = 2, into an 8-wide destination (source 20 wide): dx becomes 5
    // and s.x0 becomes 0, then s.x1 = min(10, 0 + 3) = 3, so source columns 0 to 2 land on
    // destination columns 5 to 7.
    if (s.x0 < 0) {
        dx -= s.x0;
        s.x0 = 0;
    }
    if (s.y0 < 0) {
        dy -= s.y0;
        s.y0 = 0;
    }
    s.x1 = std::min(s.x1, srcW);
    s.y1 = std::min(s.y1, srcH);
    // A negative destination offset is paid for by skipping the same number of source pixels,
    // after the source side is already clipped.
    if (dx < 0) {
        s.x0 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        s.y0 -= dy;
        dy = 0;
    }
    s.x1 = std::min(s.x1, s.x0 + (dstW - dx));
    s.y1 = std::min(s.y1, s.y0 + (dstH - dy));
    return !s.empty();
}

// Atomic, so bitmaps made on different threads still get distinct ids; the first is 1.
uint64_t nextBitmapId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent), id_(nextBitmapId()) {
    // The area is multiplied in 64 bits so that the product of two sides up to MAX_SIDE cannot
    // overflow before it is compared with MAX_PIXELS.
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE || int64_t(width) * height > MAX_PIXELS)
        throw std::invalid_argument("Invalid bitmap size " + std::to_string(width) + "x" + std::to_string(height));
    if (!transparent) fillColor |= kAlpha;
    // The first fill waits, like any whole fill, until the pixels are used:
    // a bitmap replaced before it is drawn on never costs its memory.
    pixels_.resize(size_t(width) * size_t(height));
    fillColor_ = fillColor;
    fillPending_ = true;
    // Opacity is known at version 0 from the fill's alpha alone, without any pixel being read.
    knowOpacity((fillColor & kAlpha) == kAlpha);
}

// Scans the pixels only when neither the cheap test nor the cache for the current version can
// answer.
bool BitmapData::opaque() const {
    if (knownOpaque()) return true;
    if (disposed()) return false;
    if (opacityVersion_ == version_) return opaque_;
    // A pending fill means the pixel memory was never written, so it must be settled before it is
    // read.
    settle();
    uint32_t all = kAlpha;
    const uint32_t* p = pixels_.data();
    // ANDing every pixel keeps alpha at 0xFF only if each pixel has it; the row loop stops once a
    // row has broken that.
    for (int y = 0; y < height_ && all == kAlpha; ++y, p += width_)
        for (int x = 0; x < width_; ++x) all &= p[x];
    knowOpacity((all & kAlpha) == kAlpha);
    return opaque_;
}

BitmapData::~BitmapData() = default;

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // A pending fill is answered from fillColor_ itself, so a single read does not force the whole
    // bitmap to be written.
    if (fillPending_) return fillColor_;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    settle();
    // Only the colour bits change and the alpha stays, so a bitmap known to be opaque stays so.
    changed(true);
    uint32_t& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    p = (p & kAlpha) | (rgb & 0xFFFFFF);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    settle();
    // Opacity knowledge survives only when the new pixel is fully opaque.
    changed((argb & kAlpha) == kAlpha);
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = transparent_ ? argb : (argb | kAlpha);
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    pixels::IRect r = clampTo(truncRect(rect), width_, height_);
    if (r.empty()) return;
    if (!transparent_) argb |= kAlpha;
    const bool opaqueFill = (argb & kAlpha) == kAlpha;
    changed(opaqueFill);
    // A translucent fill anywhere makes the bitmap known not to be opaque; an opaque fill proves
    // opacity only when it covers the whole bitmap.
    if (!opaqueFill) knowOpacity(false);
    else if (r.x0 == 0 && r.y0 == 0 && r.x1 == width_ && r.y1 == height_) knowOpacity(true);
    // Whole fills are deferred; any earlier pending fill is simply replaced, and nothing is
    // written.
    if (r.x0 == 0 && r.y0 == 0 && r.x1 == width_ && r.y1 == height_) {
        fillColor_ = argb;
        fillPending_ = true;
        return;
    }
    // A partial fill needs the pending colour written first, or the pixels around the rectangle
    // would stay unwritten.
    settle();
    for (int y = r.y0; y < r.y1; ++y)
        std::fill_n(pixels_.data() + size_t(y) * size_t(width_) + size_t(r.x0), size_t(r.x1 - r.x0), argb);
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point* alphaPoint, bool mergeAlpha) {
    if (disposed() || source.disposed()) return;
    if (alphaBitmap && alphaBitmap->disposed()) alphaBitmap = nullptr;
    std::shared_ptr<BitmapData> alphaCopy;
    // When the mask is the destination itself, it is cloned so that its alpha is read as it was
    // before the copy started.
    if (alphaBitmap == this) {
        alphaCopy = clone();
        alphaBitmap = alphaCopy.get();
    }
    pixels::IRect s = truncRect(srcRect);
    // Kept so that the alpha position can follow however far clipping moved the source corner.
    const int origSx = s.x0, origSy = s.y0;
    int dx = truncCoord(destPoint.x), dy = truncCoord(destPoint.y);
    if (!clipCopy(s, dx, dy, source.width_, source.height_, width_, height_)) return;
    const int n = s.x1 - s.x0, rows = s.y1 - s.y0;
    // A merge keeps opaque pixels opaque; a copy brings the source's alpha.
    const bool sourceOpaque = !alphaBitmap && source.knownOpaque();
    const bool whole = dx == 0 && dy == 0 && n == width_ && rows == height_;
    source.settle();
    if (alphaBitmap) alphaBitmap->settle();
    // When every destination pixel is overwritten with no blending, the pending fill is dropped
    // unwritten instead of being settled.
    if (whole && !alphaBitmap && (!mergeAlpha || sourceOpaque)) fillPending_ = false;  // every pixel is replaced
    else settle();
    changed(mergeAlpha || sourceOpaque);
    if (sourceOpaque && whole) knowOpacity(true);

    // Copying within one bitmap: read from a snapshot of the source block.
    const uint32_t* src = source.pixels_.data() + size_t(s.y0) * size_t(source.width_) + size_t(s.x0);
    size_t srcStride = size_t(source.width_);
    // The source block is snapshotted so that overlapping rows of the same bitmap are read as they
    // were before any write.
    if (&source == this) {
        pixels::Scratch& scr = pixels::scratch();
        scr.block.resize(size_t(n) * size_t(rows));
        for (int j = 0; j < rows; ++j)
            std::memcpy(scr.block.data() + size_t(j) * size_t(n), src + size_t(j) * srcStride, size_t(n) * 4);
        src = scr.block.data();
        srcStride = size_t(n);
    }
    uint32_t* dst = pixels_.data() + size_t(dy) * size_t(width_) + size_t(dx);

    if (alphaBitmap) {
        // The alpha bitmap's pixel for the source's top-left corner sits at alphaPoint.
        int ax = (alphaPoint ? truncCoord(alphaPoint->x) : 0) + (s.x0 - origSx);
        int ay = (alphaPoint ? truncCoord(alphaPoint->y) : 0) + (s.y0 - origSy);
        const bool alphaOpaque = !alphaBitmap->transparent_;
        uint32_t* row = pixels::scratch().rowOf(n);
        for (int j = 0; j < rows; ++j) {
            const uint32_t* sr = src + size_t(j) * srcStride;
            for (int i = 0; i < n; ++i) {
                // getPixel32 gives 0 outside the mask bitmap, so source pixels beyond the mask
                // come out fully transparent.
                uint32_t aa = alphaOpaque ? 255 : alphaBitmap->getPixel32(ax + i, ay + j) >> 24;
                uint32_t p = sr[i];
                row[i] = (div255((p >> 24) * aa) << 24) | (p & 0xFFFFFF);
            }
            uint32_t* dr = dst + size_t(j) * size_t(width_);
            if (mergeAlpha) {
                blendRow(dr, row, n, BlendMode::NORMAL, !transparent_);
            } else {
                for (int i = 0; i < n; ++i) dr[i] = transparent_ ? row[i] : (row[i] | kAlpha);
            }
        }
        return;
    }

    const bool plainCopy = !mergeAlpha || sourceOpaque;
    if (!plainCopy) {
        // A wide picture merged again unchanged skips its empty groups unread.
        const uint32_t* groups = &source != this && n >= kGroupedMergeWidth ? source.groupCoverage() : nullptr;
        if (!groups) return pixels::blendRectOver(dst, size_t(width_), src, srcStride, n, rows);
        const size_t words = source.coverageWords();
        for (int j = 0; j < rows; ++j) {
            // The coverage is indexed by source row and column; destination offsets are x - s.x0.
            const uint32_t* bits = groups + size_t(s.y0 + j) * words;
            const auto covered = [bits](int g) { return (bits[g / 32] >> (g % 32) & 1u) != 0; };
            // Example: x = 70 lies in group 4; if that group is uncovered, x jumps to 80. Runs of
            // covered groups are blended in one call, cut at s.x1.
            for (int x = s.x0; x < s.x1;) {
                int g = x / kGroup;
                if (!covered(g)) {
                    x = (g + 1) * kGroup;
                    continue;
                }
                while ((g + 1) * kGroup < s.x1 && covered(g + 1)) ++g;
                const int end = std::min(s.x1, (g + 1) * kGroup);
                pixels::blendRowOver(dst + size_t(j) * size_t(width_) + size_t(x - s.x0),
                                     src + size_t(j) * srcStride + size_t(x - s.x0), end - x);
                x = end;
            }
        }
        return;
    }
    // Both strides equal n only when both sides are exactly n wide, so the block is contiguous on
    // each side.
    if (srcStride == size_t(n) && width_ == n) {
        // Whole rows on both sides: one block.
        std::memcpy(dst, src, size_t(n) * size_t(rows) * 4);
        // An opaque destination must keep alpha at 0xFF even when the source is transparent.
        if (!transparent_ && source.transparent_)
            for (size_t i = 0; i < size_t(n) * size_t(rows); ++i) dst[i] |= kAlpha;
        return;
    }
    for (int j = 0; j < rows; ++j) {
        const uint32_t* sr = src + size_t(j) * srcStride;
        uint32_t* dr = dst + size_t(j) * size_t(width_);
        std::memcpy(dr, sr, size_t(n) * 4);
        if (!transparent_ && source.transparent_)
            for (int i = 0; i < n; ++i) dr[i] |= kAlpha;
    }
}

// The first call at a version only records mergedVersion_ and gives null; a second call with no
// change between builds the bits. Any later change bumps version_, which invalidates both.
const uint32_t* BitmapData::groupCoverage() const {
    if (coverageVersion_ == version_) return coverage_.data();
    if (mergedVersion_ != version_) {
        mergedVersion_ = version_;
        return nullptr;
    }
    settle();
    const size_t words = coverageWords();
    coverage_.assign(words * size_t(height_), 0);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* p = pixels_.data() + size_t(y) * size_t(width_);
        uint32_t* bits = coverage_.data() + size_t(y) * words;
        for (int x = 0; x < width_; ++x)
            if (p[x] >> 24) bits[x / 512] |= 1u << (x / kGroup % 32);
    }
    coverageVersion_ = version_;
    return coverage_.data();
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                             unsigned sourceChannel, unsigned destChannel) {
    if (disposed() || source.disposed()) return;
    // Channel codes map to bit shifts; any other code makes the call a no-op.
    auto shiftOf = [](unsigned ch) -> int {
        switch (ch) {
            case 1: return 16;
            case 2: return 8;
            case 4: return 0;
            case 8: return 24;
            default: return -1;
        }
    };
    int ss = shiftOf(sourceChannel), ds = shiftOf(destChannel);
    if (ss < 0 || ds < 0) return;
    if (ds == 24 && !transparent_) return;  // an opaque bitmap keeps its alpha
    pixels::IRect s = truncRect(srcRect);
    int dx = truncCoord(destPoint.x), dy = truncCoord(destPoint.y);
    if (!clipCopy(s, dx, dy, source.width_, source.height_, width_, height_)) return;
    source.settle();
    settle();
    // Writing a colour channel leaves alpha alone, so only an alpha write can break opacity.
    changed(ds != 24);
    // Row order that stays correct when source and destination overlap.
    const int rows = s.y1 - s.y0, n = s.x1 - s.x0;
    // Same bitmap with the destination below, or to the right on the same row: walking from the
    // end reads each source pixel before it is overwritten.
    bool backwards = &source == this && (dy > s.y0 || (dy == s.y0 && dx > s.x0));
    for (int jj = 0; jj < rows; ++jj) {
        int j = backwards ? rows - 1 - jj : jj;
        const uint32_t* sr = source.pixels_.data() + size_t(s.y0 + j) * size_t(source.width_) + size_t(s.x0);
        uint32_t* dr = pixels_.data() + size_t(dy + j) * size_t(width_) + size_t(dx);
        for (int ii = 0; ii < n; ++ii) {
            int i = backwards ? n - 1 - ii : ii;
            uint32_t v = (sr[i] >> ss) & 0xFF;
            dr[i] = (dr[i] & ~(0xFFu << ds)) | (v << ds);
        }
    }
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
    pixels::IRect r = clampTo(truncRect(rect), width_, height_);
    if (r.empty() || ct.isIdentity()) return;
    pixels::ChannelLut lut;
    lut.build(&ct);
    settle();
    // Opaque pixels stay opaque only when the alpha table maps 255 to 255.
    changed(lut.a[255] == 255);
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* p = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = r.x0; x < r.x1; ++x) p[x] = transparent_ ? lut.apply(p[x]) : (lut.apply(p[x]) | kAlpha);
    }
}

void BitmapData::draw(const IBitmapDrawable& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blend, const Rectangle* clip, bool smoothing) {
    if (disposed()) return;
    settle();
    // ALPHA and ERASE can lower alpha, so opacity knowledge is dropped for them.
    changed(blend != BlendMode::ALPHA && blend != BlendMode::ERASE);
    source.drawInto(*this, matrix ? *matrix : Matrix(), colorTransform, blend, clip, smoothing);
}

void BitmapData::drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                          BlendMode blend, const Rectangle* clip, bool smoothing) const {
    blitBitmap(target, *this, matrix, colorTransform, blend, clip, smoothing, 1.0);
}

void BitmapData::scroll(int dx, int dy) {
    if (disposed()) return;
    // A shift as large as the bitmap's side moves nothing; the 64-bit absolute value keeps INT_MIN
    // from overflowing.
    if (std::abs(int64_t(dx)) >= width_ || std::abs(int64_t(dy)) >= height_) return;
    settle();
    changed(true);
    int n = width_ - std::abs(dx);
    // Example: dx = 3 on a 10-wide bitmap copies 7 pixels from column 0 to column 3; memmove
    // handles the overlap within the row.
    int sx = dx >= 0 ? 0 : -dx, tx = dx >= 0 ? dx : 0;
    int rows = height_ - std::abs(dy);
    for (int jj = 0; jj < rows; ++jj) {
        // Moving down: walk from the bottom so rows are read before being overwritten.
        int j = dy > 0 ? rows - 1 - jj : jj;
        // With dy = -2, row j reads row j + 2, walking from the top.
        int sy = dy >= 0 ? j : j - dy, ty = dy >= 0 ? j + dy : j;
        std::memmove(pixels_.data() + size_t(ty) * size_t(width_) + size_t(tx),
                     pixels_.data() + size_t(sy) * size_t(width_) + size_t(sx), size_t(n) * 4);
    }
}

bool BitmapData::hitTestPoint(const Point& firstPoint, uint32_t alphaThreshold, const Point& p) const {
    if (disposed()) return false;
    // Floor rather than truncation, so a point 0.5 left of the bitmap falls at -1, outside it.
    int x = int(std::floor(pixels::safeCoord(p.x - firstPoint.x)));
    int y = int(std::floor(pixels::safeCoord(p.y - firstPoint.y)));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (getPixel32(x, y) >> 24) >= alphaThreshold;
}

bool BitmapData::hitTestRect(const Point& firstPoint, uint32_t alphaThreshold, const Rectangle& r) const {
    if (disposed()) return false;
    Rectangle local(r.x - firstPoint.x, r.y - firstPoint.y, r.width, r.height);
    // A rectangle clipped to nothing runs no loop and gives false.
    pixels::IRect a = clampTo(truncRect(local), width_, height_);
    settle();
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            if ((pixels_[size_t(y) * size_t(width_) + size_t(x)] >> 24) >= alphaThreshold) return true;
    return false;
}

Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    settle();
    for (int y = 0; y < height_; ++y) {
        const uint32_t* p = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_; ++x) {
            if (((p[x] & mask) == color) == findColor) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                // Rows are scanned in ascending order, so the last matching row is the largest.
                y1 = y;
            }
        }
    }
    // When no pixel matches, the result is an empty Rectangle.
    if (x1 < 0) return {};
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (disposed()) {
        // A disposed bitmap is cloned as a 1x1 bitmap that is disposed straight away.
        auto b = std::make_shared<BitmapData>(1, 1, transparent_, 0);
        b->dispose();
        return b;
    }
    auto b = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    settle();
    b->pixels_ = pixels_;
    // The copied pixels are final, so no pending fill remains; touch() drops the opacity that the
    // constructor guessed from its fill 0.
    b->fillPending_ = false;
    b->touch();
    if (opacityVersion_ == version_) b->knowOpacity(opaque_);
    return b;
}

void BitmapData::dispose() {
    fillPending_ = false;
    // The version changes so that anything keyed by it, such as a texture, is refreshed.
    touch();
    // Swapping with an empty vector releases the memory; empty pixels are what make disposed()
    // true.
    decltype(pixels_)().swap(pixels_);
    width_ = 0;
    height_ = 0;
}

}  // namespace platform
