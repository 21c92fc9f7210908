/*
 * Builds and plays back a retained frame of textured quads. drawQuads blits a run with the
 * software blitter, DrawList gathers commands and quads over a base bitmap, and RenderTarget sends
 * drawing either straight into a bitmap or into a list. Software drawing asks canvas() or
 * canvasCovering(): these fill the background the first time the base is used, and once quads have
 * been added since the current canvas opened, they open a transparent overlay that is itself
 * listed as a quad. begin() must come first each frame; vertices() and indices() are built on
 * demand, and rasterize() draws the commands over the base.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Blit.h"

namespace platform {

namespace {

// Clamps a 0..1 multiplier and rounds it to a byte: 0.5 gives lround(127.5) = 128, and 1.2 clamps
// to 255.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Clips match only when both are unclipped or both clip to an equal rectangle, so a different clip
// starts a new command.
bool sameClip(const DrawCommand& c, const Rectangle* clip) {
    if (!clip) return !c.clipped;
    return c.clipped && c.clip.equals(*clip);
}

/// Quads drawn over a bitmap at once wait here between beginQuads and endQuads.
std::vector<DrawQuad>& pendingQuads() {
    // One reusable buffer per thread; what beginQuads hands out stays valid only until the next
    // beginQuads on the same thread.
    thread_local std::vector<DrawQuad> quads;
    return quads;
}

}  // namespace

void drawQuads(BitmapData& target, const BitmapData& texture, const DrawQuad* quads, int count, BlendMode blend,
               bool smooth, const Rectangle* clip) {
    if (texture.disposed()) return;
    ColorTransform ct;
    for (int i = 0; i < count; ++i) {
        const DrawQuad& q = quads[i];
        // Untinted quads pass no colour transform; tinted ones keep alpha 1 in ct because the
        // quad's alpha goes to blitRegion on its own.
        const bool tinted = q.red != 1 || q.green != 1 || q.blue != 1;
        if (tinted) ct = ColorTransform(q.red, q.green, q.blue, 1);
        blitRegion(target, texture, int(q.source.x), int(q.source.y), int(q.source.width), int(q.source.height),
                   q.matrix, tinted ? &ct : nullptr, blend, clip, smooth, q.alpha);
    }
}

// ---------------------------------------------------------------- DrawList

void DrawList::begin(BitmapData& base, uint32_t background) {
    base_ = &base;
    // Only the RGB bits are kept; fillBackground adds the opaque alpha.
    background_ = background & 0xFFFFFF;
    backgroundPending_ = true;
    baseDrawn_ = false;
    rasterized_ = false;
    verticesBuilt_ = false;
    current_ = &base;
    // A mark of 0 with no commands means the base is the open canvas and no quads lie over it yet.
    canvasMark_ = 0;
    commands_.clear();
    quads_.clear();
    // Overlays stay allocated for reuse; only the count in use restarts.
    usedOverlays_ = 0;
}

void DrawList::fillBackground(const Rectangle* covered) {
    // Runs at most once per frame: the flag is cleared before filling.
    if (!backgroundPending_) return;
    backgroundPending_ = false;
    BitmapData& b = *base_;
    const uint32_t colour = 0xFF000000u | background_;
    if (!covered) {
        b.fillRect(b.rect(), colour);
        return;
    }
    // The covered area is clamped into the bitmap, then the four bands around it are filled. For a
    // 100x100 base and covered (10,20,50,30), rows 0..20 and 50..100 are filled across, and
    // columns 0..10 and 60..100 within rows 20..50.
    const double w = b.width(), h = b.height();
    const double x0 = std::clamp(covered->x, 0.0, w), x1 = std::clamp(covered->right(), x0, w);
    const double y0 = std::clamp(covered->y, 0.0, h), y1 = std::clamp(covered->bottom(), y0, h);
    b.fillRect(Rectangle(0, 0, w, y0), colour);
    b.fillRect(Rectangle(0, y1, w, h - y1), colour);
    b.fillRect(Rectangle(0, y0, x0, y1 - y0), colour);
    b.fillRect(Rectangle(x1, y0, w - x1, y1 - y0), colour);
}

BitmapData& DrawList::canvasCovering(const Rectangle& area) {
    // The partial fill applies only while the base is still the canvas with no quads after it;
    // otherwise canvas() is used instead.
    if (commands_.size() == canvasMark_ && current_ == base_) {
        fillBackground(&area);
        baseDrawn_ = true;
        return *base_;
    }
    return canvas();
}

BitmapData& DrawList::canvas() {
    if (commands_.size() == canvasMark_) {
        if (current_ == base_) {
            fillBackground(nullptr);
            baseDrawn_ = true;
        }
        return *current_;
    }
    // Quads were drawn since the current canvas was opened: what comes now
    // lies above them.
    if (usedOverlays_ == overlays_.size()) overlays_.push_back(nullptr);
    // Overlays are taken in order; one is reallocated when the base size changed, else cleared to
    // transparent.
    std::shared_ptr<BitmapData>& overlay = overlays_[usedOverlays_++];
    if (!overlay || overlay->width() != base_->width() || overlay->height() != base_->height())
        overlay = std::make_shared<BitmapData>(base_->width(), base_->height(), true, 0);
    else overlay->fillRect(overlay->rect(), 0);
    // The overlay enters the list as one full-size quad at the identity matrix, so it composites
    // above the quads added before it.
    DrawQuad* q = addQuads(overlay, BlendMode::NORMAL, false, nullptr, 1);
    *q = DrawQuad{overlay->rect(), Matrix()};
    // The mark includes the overlay's own command, so further canvas() calls return this overlay
    // until more quads arrive.
    canvasMark_ = commands_.size();
    current_ = overlay.get();
    return *overlay;
}

DrawQuad* DrawList::addQuads(std::shared_ptr<const BitmapData> texture, BlendMode blend, bool smooth,
                             const Rectangle* clip, int count) {
    verticesBuilt_ = false;
    // The quads extend the last run only when texture, blend, smoothing and clip all match; runs
    // stay contiguous because quads are only appended.
    if (commands_.empty() || commands_.back().texture != texture || commands_.back().blend != blend ||
        commands_.back().smooth != smooth || !sameClip(commands_.back(), clip)) {
        DrawCommand& c = commands_.emplace_back();
        c.texture = std::move(texture);
        c.blend = blend;
        c.smooth = smooth;
        c.clipped = clip != nullptr;
        if (clip) c.clip = *clip;
        c.first = int(quads_.size());
    }
    commands_.back().count += count;
    // The returned pointer is valid only until the next addQuads, which may reallocate quads_.
    quads_.resize(quads_.size() + size_t(count));
    return quads_.data() + quads_.size() - size_t(count);
}

const std::vector<DrawVertex>& DrawList::vertices() {
    // Cached until addQuads marks the vertices stale.
    if (verticesBuilt_) return vertices_;
    vertices_.resize(quads_.size() * 4);
    DrawVertex* v = vertices_.data();
    for (const DrawCommand& c : commands_) {
        // A disposed texture has no size; its quads are not drawn.
        const float tw = float(std::max(c.texture->width(), 1));
        const float th = float(std::max(c.texture->height(), 1));
        for (int i = c.first; i < c.first + c.count; ++i, v += 4) {
            const DrawQuad& q = quads_[size_t(i)];
            const Matrix& m = q.matrix;
            const double w = q.source.width, h = q.source.height;
            const uint8_t r = toByte(q.red), g = toByte(q.green), b = toByte(q.blue), a = toByte(q.alpha);
            // Texture coordinates are source edges over the texture size: x 16, width 16 in a
            // 64-wide texture gives u0 0.25, u1 0.5.
            const float u0 = float(q.source.x) / tw, u1 = float(q.source.x + w) / tw;
            const float v0 = float(q.source.y) / th, v1 = float(q.source.y + h) / th;
            // The corners are the matrix applied to (0,0), (w,0), (w,h) and (0,h).
            v[0] = {float(m.tx), float(m.ty), r, g, b, a, u0, v0};
            v[1] = {float(m.a * w + m.tx), float(m.b * w + m.ty), r, g, b, a, u1, v0};
            v[2] = {float(m.a * w + m.c * h + m.tx), float(m.b * w + m.d * h + m.ty), r, g, b, a, u1, v1};
            v[3] = {float(m.c * h + m.tx), float(m.d * h + m.ty), r, g, b, a, u0, v1};
        }
    }
    verticesBuilt_ = true;
    return vertices_;
}

const std::vector<int>& DrawList::indices() {
    int most = 0;
    for (const DrawCommand& c : commands_) most = std::max(most, c.count);
    // Indices are only ever appended, continuing from the quads already covered, so they may
    // exceed this frame's needs.
    for (int k = int(indices_.size() / 6); k < most; ++k) {
        const int o = 4 * k;
        indices_.insert(indices_.end(), {o, o + 1, o + 2, o, o + 2, o + 3});
    }
    return indices_;
}

BitmapData& DrawList::rasterize() {
    if (!rasterized_) {
        rasterized_ = true;
        // Fills the background when no software drawing did.
        fillBackground(nullptr);
        for (const DrawCommand& c : commands_)
            drawQuads(*base_, *c.texture, quads_.data() + c.first, c.count, c.blend, c.smooth,
                      c.clipped ? &c.clip : nullptr);
    }
    return *base_;
}

// ---------------------------------------------------------------- RenderTarget

Rectangle RenderTarget::rect() { return bitmap_ ? bitmap_->rect() : list_->base().rect(); }

BitmapData& RenderTarget::pixels() { return bitmap_ ? *bitmap_ : list_->canvas(); }

BitmapData& RenderTarget::pixelsCovering(const Rectangle& area) {
    return bitmap_ ? *bitmap_ : list_->canvasCovering(area);
}

DrawQuad* RenderTarget::beginQuads(std::shared_ptr<const BitmapData> texture, BlendMode blend, bool smooth,
                                   const Rectangle* clip, int count) {
    // Over a list the quads go straight in; over a bitmap the state is held until endQuads draws
    // the pending buffer.
    if (list_) return list_->addQuads(std::move(texture), blend, smooth, clip, count);
    texture_ = std::move(texture);
    blend_ = blend;
    smooth_ = smooth;
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    count_ = count;
    std::vector<DrawQuad>& quads = pendingQuads();
    quads.resize(size_t(count));
    return quads.data();
}

void RenderTarget::endQuads() {
    // Resetting texture_ afterwards makes a repeated endQuads draw nothing.
    if (list_ || !texture_) return;
    drawQuads(*bitmap_, *texture_, pendingQuads().data(), count_, blend_, smooth_, clipped_ ? &clip_ : nullptr);
    texture_.reset();
}

}  // namespace platform
