#pragma once
// A frame as a retained list: the picture of what was drawn in software
// (the base), and runs of textured quads drawn over it in order. Software
// content that comes after quads goes into a transparent overlay, which the
// list draws as one more quad at that point, so the order of the display
// list is kept.
//
// A renderer submits the list: vertex and index arrays, with one texture,
// blend mode, sampling and clip rectangle per command. Without a renderer,
// rasterize() draws the same list with the platform's own blitter.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/BlendMode.h"
#include "platform/geom.h"

namespace platform {

/// One textured parallelogram.
struct DrawQuad {
    /// The part of the texture drawn, in whole texture pixels, inside the texture.
    Rectangle source;
    /// Maps the source rectangle's own pixels ((0, 0) at its top-left corner) to target pixels.
    Matrix matrix;
    /// Colour and alpha multipliers, 0..1.
    float red = 1, green = 1, blue = 1, alpha = 1;
};

/// A vertex in the layout renderers take: the target position, the colour
/// multipliers as bytes, and texture coordinates as fractions of the texture size.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

/// A run of quads drawn from one texture with one state.
struct DrawCommand {
    std::shared_ptr<const BitmapData> texture;
    BlendMode blend = BlendMode::NORMAL;
    bool smooth = false;
    bool clipped = false;
    /// The target pixels drawn to, while clipped.
    Rectangle clip;
    int first = 0;  ///< index of the first quad
    int count = 0;  ///< number of quads
};

/// Draws quads of a texture into a bitmap with the platform's blitter:
/// nearest or bilinear sampling within each quad's source rectangle, the
/// colour multipliers, the blend mode and the clip rectangle (may be null).
void drawQuads(BitmapData& target, const BitmapData& texture, const DrawQuad* quads, int count, BlendMode blend,
               bool smooth, const Rectangle* clip);

class DrawList {
public:
    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    /// Starts a frame whose software content goes into base (kept alive by
    /// the caller until the next begin), on the opaque background colour
    /// 0xRRGGBB: the base is filled with it when software drawing first goes
    /// into it, or by rasterize().
    void begin(BitmapData& base, uint32_t background);

    /// Where software drawing goes now: the base until the first quad; after
    /// quads, a transparent overlay drawn at this point of the list.
    BitmapData& canvas();
    /// canvas(), for drawing that covers area (whole target pixels) with
    /// opaque pixels: when it is the first drawing into the base, the
    /// background is filled around the area only.
    BitmapData& canvasCovering(const Rectangle& area);

    /// Whether bitmaps shown plainly at a whole-number scale go into the
    /// list as quads, for a renderer to scale, rather than being drawn into
    /// the canvas. The application sets it from its backend.
    bool bitmapQuads() const { return bitmapQuads_; }
    void setBitmapQuads(bool on) { bitmapQuads_ = on; }

    /// Room for count quads of texture drawn with the state: the caller
    /// fills every one. They join the last command when it has the same
    /// texture and state. A null clip draws everywhere.
    DrawQuad* addQuads(std::shared_ptr<const BitmapData> texture, BlendMode blend, bool smooth, const Rectangle* clip,
                       int count);

    BitmapData& base() { return *base_; }
    /// Whether software drawing went into the base; when not, the base is
    /// plain background and a renderer may just clear to it.
    bool baseDrawn() const { return baseDrawn_; }
    uint32_t background() const { return background_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<DrawQuad>& quads() const { return quads_; }

    /// Four vertices per quad, in quad order: the corners of its source
    /// rectangle at top-left, top-right, bottom-right and bottom-left (the
    /// order in which renderers recognise rectangles).
    const std::vector<DrawVertex>& vertices();
    /// Two triangles per quad (0 1 2 and 0 2 3), counted from a command's
    /// first vertex: the same indices serve every command (6 per quad of the
    /// largest one).
    const std::vector<int>& indices();

    /// Draws the commands over the base with the software blitter; the
    /// base then holds the whole frame. Only the first call of a frame draws.
    BitmapData& rasterize();

private:
    /// Fills the base with the background unless done already this frame,
    /// around the covered area only when one is given.
    void fillBackground(const Rectangle* covered);

    BitmapData* base_ = nullptr;
    uint32_t background_ = 0;
    bool baseDrawn_ = false;
    bool backgroundPending_ = false;
    bool bitmapQuads_ = false;
    bool rasterized_ = false;
    bool verticesBuilt_ = false;
    /// The bitmap software content goes into, and the number of commands when it was opened.
    BitmapData* current_ = nullptr;
    size_t canvasMark_ = 0;
    std::vector<DrawCommand> commands_;
    std::vector<DrawQuad> quads_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    /// Overlays kept from frame to frame; the first usedOverlays_ serve this frame.
    std::vector<std::shared_ptr<BitmapData>> overlays_;
    size_t usedOverlays_ = 0;
};

/// Where the display list draws. Over a bitmap, quads are rasterised into
/// it at once; over a draw list they are kept in the list.
class RenderTarget {
public:
    explicit RenderTarget(BitmapData& bitmap) : bitmap_(&bitmap) {}
    explicit RenderTarget(DrawList& list) : list_(&list) {}

    /// The target's area in target pixels.
    Rectangle rect();
    /// The bitmap software drawing goes into now.
    BitmapData& pixels();
    /// pixels(), for drawing that covers area (whole target pixels) with
    /// opaque pixels (see DrawList::canvasCovering).
    BitmapData& pixelsCovering(const Rectangle& area);
    /// Whether plain whole-number enlargements of bitmaps go in as quads
    /// (see DrawList::bitmapQuads).
    bool takesBitmapQuads() const { return list_ && list_->bitmapQuads(); }
    /// Room for count quads (see DrawList::addQuads); endQuads() must follow
    /// once they are filled, before anything else is drawn.
    DrawQuad* beginQuads(std::shared_ptr<const BitmapData> texture, BlendMode blend, bool smooth, const Rectangle* clip,
                         int count);
    void endQuads();

private:
    BitmapData* bitmap_ = nullptr;
    DrawList* list_ = nullptr;
    // The quads begun over a bitmap.
    std::shared_ptr<const BitmapData> texture_;
    BlendMode blend_ = BlendMode::NORMAL;
    bool smooth_ = false;
    bool clipped_ = false;
    Rectangle clip_;
    int count_ = 0;
};

}  // namespace platform
