#pragma once
// A texture with numbered tile rectangles, drawn in batches through
// Graphics::drawTiles.

#include <memory>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/geom.h"

namespace platform {

class Tilesheet {
public:
    // Flags of drawTiles: which optional values each tile record carries,
    // and at most one blend bit.
    static constexpr int TILE_RGB = 4;
    static constexpr int TILE_ALPHA = 8;
    static constexpr int TILE_TRANS_2x2 = 16;
    static constexpr int TILE_BLEND_NORMAL = 0;
    static constexpr int TILE_BLEND_ADD = 0x10000;
    static constexpr int TILE_BLEND_MULTIPLY = 0x20000;
    static constexpr int TILE_BLEND_SCREEN = 0x40000;

    /// Throws std::invalid_argument for a null image.
    explicit Tilesheet(std::shared_ptr<BitmapData> image);

    /// Registers a tile rectangle (texture pixels); returns its index, the
    /// number of rectangles registered before it.
    int addTileRect(const Rectangle& rect);

    const std::shared_ptr<BitmapData>& image() const { return image_; }
    int tileCount() const { return int(rects_.size()); }
    /// The rectangle of a tile; index must lie in 0 .. tileCount() - 1.
    const Rectangle& tileRect(int index) const { return rects_[size_t(index)]; }

    /// The number of floats of one tile record for the flags: x, y and the
    /// tile index, then a, b, c, d with TILE_TRANS_2x2, red, green and blue
    /// with TILE_RGB, alpha with TILE_ALPHA.
    static int recordSize(int flags);

private:
    std::shared_ptr<BitmapData> image_;
    std::vector<Rectangle> rects_;
};

}  // namespace platform
