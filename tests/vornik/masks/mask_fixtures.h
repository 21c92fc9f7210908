#pragma once
// Entities holding masks, and a mask's debug drawing read back as pixels.

#include <memory>
#include <utility>

#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "vornik/Entity.h"
#include "vornik/Mask.h"

namespace mask_test {

/// An entity at (x, y) whose mask is `mask`.
inline std::shared_ptr<vornik::Entity> holding(vornik::MaskPtr mask, double x = 0, double y = 0) {
    auto e = std::make_shared<vornik::Entity>(x, y);
    e->set_mask(std::move(mask));
    return e;
}

/// The mask's debug drawing at scale 1, stroked in opaque white where the
/// mask sets no line style of its own, on a transparent w x h bitmap.
inline std::shared_ptr<platform::BitmapData> debugDrawn(vornik::Mask& mask, int w, int h, double scale = 1) {
    platform::Graphics g;
    g.lineStyle(1, 0xFFFFFF);
    mask.debugDraw(g, scale, scale);
    auto bitmap = std::make_shared<platform::BitmapData>(w, h, true, 0);
    g.render(*bitmap, platform::Matrix(), nullptr, platform::BlendMode::NORMAL, nullptr);
    return bitmap;
}

/// Whether anything was drawn at (x, y).
inline bool inked(const platform::BitmapData& b, int x, int y) { return (b.getPixel32(x, y) >> 24) != 0; }

}  // namespace mask_test
