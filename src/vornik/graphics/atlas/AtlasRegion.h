#pragma once
// One rectangle of an atlas texture, registered as one tile of its tile
// sheet: what graphics hold in the hardware render mode instead of a bitmap.
// A region draws itself by queuing a tile record on its atlas data.
//
// A region may be stored in the texture turned by a quarter turn
// (clockwise, as texture packers store them): `rotated` is then set, its
// rectangle is the stored one, and drawing turns it back, so that the
// picture lies at the given position as if it were stored upright.

#include <memory>
#include <optional>
#include <string>

#include "platform/geom.h"
#include "vornik/Reflect.h"

namespace vornik::graphics::atlas {

class AtlasData;

class AtlasRegion : public Reflectable {
public:
    AtlasRegion(std::shared_ptr<AtlasData> parent, int tileIndex, const platform::Rectangle& rect);

    /// The region's pixels are stored turned by a quarter turn.
    bool rotated = false;
    /// The region's tile index on its atlas data's tile sheet.
    int tileIndex;

    /// A new region of the part of this one given by clipRect (relative to
    /// this region's top-left corner; only its right and bottom edges are
    /// cut to the region). The new region is not rotated. The center is not used.
    virtual std::shared_ptr<AtlasRegion> clip(const platform::Rectangle& clipRect,
                                              const platform::Point* center = nullptr);
    /// Queues the region at (x, y), scaled and turned by angle degrees
    /// (counter-clockwise on screen) about that point. Smooth defaults to Atlas::smooth.
    virtual void draw(double x, double y, int layer, double scaleX = 1, double scaleY = 1, double angle = 0,
                      double red = 1, double green = 1, double blue = 1, double alpha = 1,
                      std::optional<bool> smooth = std::nullopt);
    /// Queues the region through the transform (a, b, c, d, tx, ty).
    virtual void drawMatrix(double tx, double ty, double a, double b, double c, double d, int layer, double red = 1,
                            double green = 1, double blue = 1, double alpha = 1,
                            std::optional<bool> smooth = std::nullopt);
    /// Destroys the atlas data (for every region of it) and leaves this
    /// region without one: it draws nothing from then on.
    virtual void destroy();
    /// The stored rectangle's size, whether or not the region is rotated.
    virtual double get_width() const { return _rect.width; }
    virtual double get_height() const { return _rect.height; }

    const platform::Rectangle& rect() const { return _rect; }
    const std::shared_ptr<AtlasData>& parent() const { return _parent; }
    /// "[AtlasRegion <width>, <height> <tileIndex>]".
    std::string toString() const;

    std::string classPath() const override { return "com.vornik.graphics.atlas.AtlasRegion"; }
    const MemberTable& members() const override;

private:
    platform::Rectangle _rect;
    std::shared_ptr<AtlasData> _parent;
};

}  // namespace vornik::graphics::atlas
