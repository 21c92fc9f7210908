#pragma once
// The engine's basic picture: a bitmap (or an atlas region) drawn at the
// graphic's position with an origin, rotation, scales, tint, alpha, a
// horizontal flip, a blend mode and a clip rectangle.
//
// Software path (`blit` set): the image keeps a buffer holding the clipped
// source with tint, alpha and flip already applied; render() copies it (the
// fast path) or draws it through a matrix (scale, rotation, blend).
// Hardware path (`blit` clear): the source is an atlas region drawn by
// renderAtlas() into the region's tile batch.
//
// Subclasses that must set up their own fields before the image takes its
// source (sprite maps, text) use the protected two-step construction:
// `Image()` followed by `construct(source, clipRect)` in their own
// constructor, so that the virtual createBuffer/updateBuffer called there
// already reach their overrides.

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/BlendMode.h"
#include "platform/geom.h"
#include "vornik/Graphic.h"
#include "vornik/graphics/ColorTint.h"

namespace vornik::graphics {

class Image : public Graphic, public ColorTint {
public:
    /// An image of a bitmap or atlas region. clipRect, when given, is the
    /// part of the source shown, in source pixels; a width or height of 0 in
    /// it is replaced by the source's (written into the caller's rectangle).
    /// Throws "Image source bitmap is missing." for a bitmap case without a
    /// bitmap and "Image source region is missing." for a region case without one.
    explicit Image(const ImageType& source, platform::Rectangle* clipRect = nullptr);
    explicit Image(std::shared_ptr<platform::BitmapData> source, platform::Rectangle* clipRect = nullptr);
    /// An image of the cached bitmap of an asset name. Throws
    /// "Image not found: <name>" when there is no such picture.
    explicit Image(const std::string& asset, platform::Rectangle* clipRect = nullptr);
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Rotation in degrees about the origin, counter-clockwise on screen.
    double angle = 0;
    double scaleX = 1;
    double scaleY = 1;
    /// The pivot of rotation and scaling, in picture pixels from the top-left corner.
    double originX = 0;
    double originY = 0;
    /// Blend mode of the transformed draw; none is normal drawing.
    std::optional<platform::BlendMode> blend;
    /// Smoothing of the hardware path's tile (the software path never smooths).
    bool smooth = true;

    virtual double get_scale() const { return _scale; }
    virtual double set_scale(double value) {
        _scale = value;
        return value;
    }

    /// Writes the construction defaults; touches no bitmap.
    virtual void init();
    /// Makes a transparent buffer of the source rectangle's size.
    virtual void createBuffer();
    /// Copies the source rectangle into the buffer and applies the tint.
    virtual void updateBuffer(bool clearFirst = false);
    virtual void updateColorTransform();
    /// Makes the buffer transparent until the next updateBuffer.
    virtual void clear();

    virtual double get_alpha() const { return _alpha; }
    /// Clamped to 0..1.
    virtual double set_alpha(double value);
    virtual int get_color() const { return _color; }
    /// 0xRRGGBB; an alpha byte is dropped.
    virtual int set_color(int value);
    virtual bool get_flipped() const { return _flipped; }
    virtual bool set_flipped(bool value);

    /// Origin at the (truncated) centre of the picture.
    virtual void centerOrigin();
    /// Origin to the centre, moving the position so the picture stays put.
    virtual void centerOO();

    virtual int get_width() const;
    virtual int get_height() const;
    virtual double get_scaledWidth() const;
    /// Returns the new scaleX.
    virtual double set_scaledWidth(double value);
    virtual double get_scaledHeight() const;
    virtual double set_scaledHeight(double value);
    /// The part of the source shown (a sprite map's current frame).
    virtual const platform::Rectangle& get_clipRect() const { return _sourceRect; }

    void render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) override;
    /// Hardware path: queues the region's tile, placed in window pixels.
    void renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) override;

    /// A filled rectangle, drawn white and tinted by color and alpha.
    /// Throws "Illegal rect, sizes cannot be 0." for a size of 0 or less.
    static std::shared_ptr<Image> createRect(int width, int height, int color = 0xFFFFFF, double alpha = 1);
    /// A filled circle of 2 * radius pixels a side, drawn white and tinted.
    /// Throws "Illegal circle, radius cannot be 0." for a radius of 0 or less.
    static std::shared_ptr<Image> createCircle(int radius, int color = 0xFFFFFF, double alpha = 1);
    /// A picture of a collision polygon, placed and turned like it. The
    /// polygon type (masks::Polygon) needs get_angle()/set_angle(deg) (turning
    /// its points), get_points() (items with x and y), `origin` (a Point), get_x()/get_y()
    /// and `minX`/`minY`. Throws "Illegal polygon, it has no points." for
    /// a polygon without points.
    template <class PolygonMask>
    static std::shared_ptr<Image> createPolygon(PolygonMask& polygon, int color = 0xFFFFFF, double alpha = 1,
                                                bool fill = true, int thickness = 1);

    /// The outline (or filled shape) of points as a picture, with the bounds'
    /// top-left corner at (0, 0). Used by createPolygon; minX/minY receive the bounds.
    static std::shared_ptr<platform::BitmapData> drawPolygonBitmap(const std::vector<platform::Point>& points,
                                                                   int color, double alpha, bool fill, int thickness,
                                                                   double& minX, double& minY);

    std::string classPath() const override { return "com.vornik.graphics.Image"; }
    const MemberTable& members() const override;

    /// The baked picture (software path), or null.
    const std::shared_ptr<platform::BitmapData>& buffer() const { return _buffer; }
    const std::shared_ptr<platform::BitmapData>& source() const { return _source; }

protected:
    /// First step of the two-step construction: the Graphic base and the
    /// defaults of init(); no source, no buffer.
    Image();
    /// Second step: takes the source (may be null) and the clip rectangle;
    /// on the software path (blit set by a bitmap source, or by the subclass
    /// beforehand) makes and fills the buffer through the virtual
    /// createBuffer and updateBuffer.
    void construct(const ImageType* source, platform::Rectangle* clipRect);
    /// Draws `from` mirrored left to right into `into` (of the same size), over its pixels.
    static void drawMirrored(const platform::BitmapData& from, platform::BitmapData& into);

    std::shared_ptr<platform::BitmapData> _source;
    platform::Rectangle _sourceRect;
    std::shared_ptr<platform::BitmapData> _buffer;
    platform::Rectangle _bufferRect;
    std::shared_ptr<atlas::AtlasRegion> _region;
    bool _flipped = false;
    /// The bitmap not currently shown: the unflipped source while flipped.
    std::shared_ptr<platform::BitmapData> _flip;
    double _scale = 1;
};

template <class PolygonMask>
std::shared_ptr<Image> Image::createPolygon(PolygonMask& polygon, int color, double alpha, bool fill, int thickness) {
    if (polygon.get_points().empty()) throw std::runtime_error("Illegal polygon, it has no points.");
    const double angle = polygon.get_angle();
    polygon.set_angle(0);
    std::vector<platform::Point> pts;
    pts.reserve(polygon.get_points().size());
    for (const auto& p : polygon.get_points()) pts.emplace_back(double(p.x), double(p.y));
    double minX = 0, minY = 0;
    std::shared_ptr<platform::BitmapData> bitmap;
    try {
        bitmap = drawPolygonBitmap(pts, color, alpha, fill, thickness, minX, minY);
    } catch (...) {
        polygon.set_angle(angle);
        throw;
    }
    auto image = std::make_shared<Image>(ImageType::fromBitmapData(bitmap));
    image->set_x(double(polygon.get_x()) + polygon.origin.x);
    image->set_y(double(polygon.get_y()) + polygon.origin.y);
    image->originX = image->get_x() - double(polygon.minX);
    image->originY = image->get_y() - double(polygon.minY);
    image->angle = angle;
    polygon.set_angle(angle);
    return image;
}

}  // namespace vornik::graphics
