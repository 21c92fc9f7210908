#pragma once
// A background that repeats one texture horizontally, vertically or both,
// covering the screen at any camera position. In the software render mode
// it is a canvas filled once with the texture over an area one screen larger
// than the texture in each repeating direction, drawn every frame at an
// offset wrapped into (-texture size as drawn, 0]. In the hardware mode the
// texture's region is queued once per repetition over that area.

#include <memory>
#include <string>

#include "platform/BitmapData.h"
#include "vornik/Graphic.h"
#include "vornik/graphics/Canvas.h"

namespace vornik::graphics {

class Backdrop : public Canvas {
public:
    /// Throws "Backdrop texture is missing." for a source case without a bitmap or region.
    explicit Backdrop(const ImageType& texture, bool repeatX = true, bool repeatY = true);
    explicit Backdrop(std::shared_ptr<platform::BitmapData> texture, bool repeatX = true, bool repeatY = true);
    /// The cached bitmap of an asset name; throws "Backdrop texture is missing: <asset>"
    /// and why the store could not load it, when there is none.
    explicit Backdrop(const std::string& asset, bool repeatX = true, bool repeatY = true);

    void render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) override;
    /// Hardware path: queues one copy of the region per repetition, in window pixels.
    void renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) override;

    bool get_repeatX() const { return _repeatX; }
    bool get_repeatY() const { return _repeatY; }

    std::string classPath() const override { return "com.vornik.graphics.Backdrop"; }
    const MemberTable& members() const override;

private:
    struct Texture {
        std::shared_ptr<platform::BitmapData> source;
        std::shared_ptr<atlas::AtlasRegion> region;
        int width = 0;
        int height = 0;
    };
    /// The texture of a source; `asset` names it in the error when it has none.
    static Texture textureOf(const ImageType& texture, const std::string& asset = {});
    Backdrop(Texture texture, bool repeatX, bool repeatY);
    /// Sets the base's _point to the drawing offset, wrapped in the repeating directions.
    void wrapOffset(const platform::Point& point, const platform::Point& camera);

    std::shared_ptr<platform::BitmapData> _source;
    std::shared_ptr<atlas::AtlasRegion> _region;
    int _textWidth = 0;
    int _textHeight = 0;
    bool _repeatX = true;
    bool _repeatY = true;
    double _x = 0;
    double _y = 0;
};

}  // namespace vornik::graphics
