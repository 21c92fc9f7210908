#pragma once
// A block of pixels in memory and the software renderer's pixel operations.
//
// Pixels are straight (not premultiplied) 32-bit ARGB, row-major, no padding.
// An opaque bitmap keeps every alpha at 0xFF. After dispose() every operation
// is a harmless no-op: reads give 0, sizes are 0.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/BlendMode.h"
#include "platform/geom.h"

namespace platform {

class BitmapData;

/// Allocates pixels on cache-line boundaries: rows whose width is a multiple
/// of 16 pixels start on a line, so that wide stores fill whole lines.
template <class T>
struct LineAligned {
    using value_type = T;
    static constexpr std::align_val_t kAlign{64};
    LineAligned() = default;
    template <class U>
    LineAligned(const LineAligned<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kAlign); }
    /// New elements are left unwritten (pixels are written before they are
    /// read), so fresh pages of a large bitmap cost no memory until used.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U>
    bool operator==(const LineAligned<U>&) const {
        return true;
    }
};

/// Anything BitmapData::draw can render: a bitmap, or a display object
/// (Bitmap, Sprite, text field) with its children.
class IBitmapDrawable {
public:
    virtual ~IBitmapDrawable() = default;
    /// Draws this object into target through `matrix` (object space to
    /// target space). `colorTransform` may be null; `clip` (target space) may be null.
    virtual void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                          BlendMode blend, const Rectangle* clip, bool smoothing) const = 0;
};

class BitmapData : public IBitmapDrawable {
public:
    /// The largest bitmap: larger ones are refused rather than risking size
    /// overflow (1 GiB of pixels).
    static constexpr int MAX_SIDE = 32768;
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 28;

    /// Throws std::invalid_argument when a size is not positive or is beyond
    /// MAX_SIDE or MAX_PIXELS.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
    bool disposed() const { return pixels_.empty(); }

    /// 0xRRGGBB of the pixel; 0 outside the bitmap.
    uint32_t getPixel(int x, int y) const;
    /// 0xAARRGGBB of the pixel; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    /// Keeps the pixel's alpha (0xFF on an opaque bitmap). Ignored outside.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);

    /// Stores the colour exactly (forced opaque on an opaque bitmap). Clipped.
    void fillRect(const Rectangle& rect, uint32_t argb);
    /// Copies srcRect of source to destPoint. Fractional coordinates truncate
    /// toward zero. With mergeAlpha the source is alpha-blended over the
    /// destination; without it the destination takes the source pixels
    /// (alpha included). alphaBitmap, when given, multiplies the source alpha
    /// by its alpha channel, read at alphaPoint.
    void copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    /// Copies one channel (1 red, 2 green, 4 blue, 8 alpha) of source into one of this.
    void copyChannel(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint, unsigned sourceChannel,
                     unsigned destChannel);
    void colorTransform(const Rectangle& rect, const ColorTransform& ct);
    /// Renders source through matrix, colour transform, blend mode and clip.
    /// Without smoothing, each target pixel centre samples the nearest source
    /// pixel, so mirrors and quarter turns are exact permutations; with
    /// smoothing, bilinear. Drawing a bitmap onto itself works.
    void draw(const IBitmapDrawable& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blend = BlendMode::NORMAL,
              const Rectangle* clip = nullptr, bool smoothing = false);
    /// Shifts the content; uncovered pixels keep their old values.
    void scroll(int dx, int dy);
    /// True when some pixel's alpha reaches threshold, as a point or rectangle test.
    bool hitTestPoint(const Point& firstPoint, uint32_t alphaThreshold, const Point& p) const;
    bool hitTestRect(const Point& firstPoint, uint32_t alphaThreshold, const Rectangle& r) const;
    /// The smallest rectangle around the pixels where (pixel & mask) == color (or != when !findColor).
    Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;

    std::shared_ptr<BitmapData> clone() const;
    void dispose();
    void lock() {}
    void unlock() {}

    /// Row-major pixels; empty after dispose. Asking for writable pixels
    /// counts as a change (see version()).
    uint32_t* data() {
        settle();
        touch();
        return pixels_.data();
    }
    const uint32_t* data() const {
        settle();
        return pixels_.data();
    }

    /// Writable pixels for compositing with `blend` only; a change, like
    /// data(), after which a bitmap known to be opaque stays known so (every
    /// blend mode but ALPHA and ERASE keeps an opaque pixel opaque).
    uint32_t* compositeData(BlendMode blend) {
        settle();
        changed(blend != BlendMode::ALPHA && blend != BlendMode::ERASE);
        return pixels_.data();
    }

    /// Whether a fill of the whole bitmap waits to be written at the next
    /// use of the pixels (which then brings them all into the cache).
    bool fillPending() const { return fillPending_; }

    /// Whether every pixel is known to be opaque without reading them:
    /// always for an opaque bitmap; for a transparent one after it was made,
    /// wholly filled or wholly copied over with opaque pixels, or after
    /// opaque() found it so, for as long as only changes that keep alpha at
    /// 0xFF follow (opaque fills and copies, merges, compositing other than
    /// ALPHA and ERASE). Never for a disposed bitmap.
    bool knownOpaque() const { return !disposed() && (!transparent_ || (opacityVersion_ == version_ && opaque_)); }
    /// Whether every pixel is opaque: knownOpaque(), or else read from the
    /// pixels, at most once per change.
    bool opaque() const;

    /// A number that no other bitmap of the process has: renderers key the
    /// textures they keep for a bitmap by it.
    uint64_t id() const { return id_; }
    /// Grows whenever the pixels may have changed, so that a copy of them
    /// (a texture) is refreshed only when needed.
    uint64_t version() const { return version_; }

    void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform, BlendMode blend,
                  const Rectangle* clip, bool smoothing) const override;

private:
    void touch() { ++version_; }
    /// Writes a pending fill of the whole bitmap. A fill of the whole bitmap
    /// waits until the pixels are next used, so that a copy that covers them
    /// all (a screen's background under an opaque floor) spares it.
    void settle() const {
        if (fillPending_) {
            std::fill(pixels_.begin(), pixels_.end(), fillColor_);
            fillPending_ = false;
        }
    }
    /// A change of the pixels (touch) after which a bitmap known to be
    /// opaque stays known so when keepsOpaque.
    void changed(bool keepsOpaque) {
        const bool was = knownOpaque();
        touch();
        if (was && keepsOpaque) knowOpacity(true);
    }
    void knowOpacity(bool opaque) const {
        opaque_ = opaque;
        opacityVersion_ = version_;
    }
    /// Which 16-pixel groups of each row hold a pixel that is not wholly
    /// transparent: bit g % 32 of word y * coverageWords() + g / 32. Made
    /// when the bitmap is merged a second time unchanged (a picture drawn
    /// every frame), kept until it changes; null before that.
    const uint32_t* groupCoverage() const;
    size_t coverageWords() const { return (size_t(width_) + 511) / 512; }

    int width_;
    int height_;
    bool transparent_;
    mutable std::vector<uint32_t, LineAligned<uint32_t>> pixels_;
    mutable bool fillPending_ = false;
    uint32_t fillColor_ = 0;
    uint64_t id_;
    uint64_t version_ = 0;
    /// Whether every pixel is opaque, as known at version opacityVersion_.
    mutable bool opaque_ = false;
    mutable uint64_t opacityVersion_ = ~uint64_t(0);
    /// groupCoverage()'s bits, as at version coverageVersion_.
    mutable std::vector<uint32_t> coverage_;
    mutable uint64_t coverageVersion_ = ~uint64_t(0);
    /// The version at which the bitmap was last merged into another.
    mutable uint64_t mergedVersion_ = ~uint64_t(0);
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace platform
