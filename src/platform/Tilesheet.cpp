/*
 * Wraps a shared image and its tile rectangles; a tile's index is its position in registration
 * order.
 */
#include "platform/Tilesheet.h"

#include <stdexcept>

namespace platform {

Tilesheet::Tilesheet(std::shared_ptr<BitmapData> image) : image_(std::move(image)) {
    if (!image_) throw std::invalid_argument("Tilesheet: no image");
}

int Tilesheet::addTileRect(const Rectangle& rect) {
    rects_.push_back(rect);
    return int(rects_.size()) - 1;
}

int Tilesheet::recordSize(int flags) {
    // With TILE_RGB | TILE_ALPHA this gives 3 + 3 + 1 = 7 floats.
    return 3 + ((flags & TILE_TRANS_2x2) ? 4 : 0) + ((flags & TILE_RGB) ? 3 : 0) + ((flags & TILE_ALPHA) ? 1 : 0);
}

}  // namespace platform
