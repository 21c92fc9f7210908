#pragma once
// Recorded vector drawing of a Sprite: fills and strokes rasterised
// anti-aliased (even-odd rule) when the sprite is drawn, and batches of
// tiles of a Tilesheet, kept as textured quads for a renderer.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/geom.h"

namespace platform {

class RenderTarget;
class Tilesheet;

enum class LineScaleMode { NORMAL, NONE, VERTICAL, HORIZONTAL };
enum class CapsStyle { ROUND, NONE, SQUARE };
enum class JointStyle { ROUND, MITER, BEVEL };

class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    /// Starts stroking following segments. NaN thickness (see lineStyleNone) ends strokes.
    void lineStyle(double thickness, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   LineScaleMode scaleMode = LineScaleMode::NORMAL, CapsStyle caps = CapsStyle::ROUND,
                   JointStyle joints = JointStyle::ROUND, double miterLimit = 3);
    /// lineStyle() with no arguments: no stroke from here on.
    void lineStyleNone();
    void beginFill(uint32_t color, double alpha = 1);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    /// Draws tiles of sheet, one record of tileData per tile (see
    /// Tilesheet::recordSize for the layout the flags give): the tile's
    /// rectangle, its top-left corner at (x, y), through the 2x2 transform
    /// with TILE_TRANS_2x2, its colour multiplied with TILE_RGB and its alpha
    /// with TILE_ALPHA, blended by the flags' blend bit. count limits the
    /// floats used (all of tileData when negative). Records with an unknown
    /// tile index or a value that is not finite are skipped.
    void drawTiles(const Tilesheet& sheet, std::span<const double> tileData, bool smooth = false, int flags = 0,
                   int count = -1);

    bool empty() const;
    /// Bounds of everything recorded, strokes included, in local coordinates.
    Rectangle bounds() const;
    /// Rasterises the recorded commands into target through matrix. Fills
    /// use the even-odd rule; every fill and every run of strokes of one
    /// line style is composited once, so overlaps within it blend once.
    void render(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform, BlendMode blend,
                const Rectangle* clip) const;
    /// The same into a render target, which keeps the tiles as quads when
    /// it draws into a draw list. Tiles take the colour transform's
    /// multipliers, and the blend mode unless their own flags set one.
    void render(RenderTarget& target, const Matrix& matrix, const ColorTransform* colorTransform, BlendMode blend,
                const Rectangle* clip) const;
    /// Whether the drawn shape (fills or strokes, whatever their alpha)
    /// covers the local point. Tiles take no hits.
    bool hitTest(double x, double y) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
