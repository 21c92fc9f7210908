#pragma once
// A software drawing surface of any size, kept in a grid of bitmaps of at
// most 4000 pixels a side, that an entity can show with scale, rotation,
// tint, alpha and blend mode. It keeps no pixels in the hardware render mode.

#include <memory>
#include <optional>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/BlendMode.h"
#include "platform/Graphics.h"
#include "platform/geom.h"
#include "vornik/Graphic.h"
#include "vornik/graphics/ColorTint.h"

namespace vornik::graphics {

class Canvas : public Graphic, public ColorTint {
public:
    /// A transparent canvas of width x height pixels (no buffers for a size of 0 or less).
    Canvas(int width, int height);
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::optional<platform::BlendMode> blend;
    /// Rotation in degrees; each buffer turns about its own top-left corner.
    double angle = 0;
    /// Uniform scale, multiplied with scaleX and scaleY.
    double scale = 1;
    double scaleX = 1;
    double scaleY = 1;

    void render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) override;

    /// Copies rect of source (all of it when null) to (x, y), blended by the source's alpha.
    virtual void draw(double x, double y, const platform::BitmapData& source,
                      const platform::Rectangle* rect = nullptr);
    /// Replaces the pixels of rect with color at alpha.
    virtual void fill(const platform::Rectangle& rect, int color = 0, double alpha = 1);
    /// fill() when alpha is at least 1; otherwise blends a translucent rectangle over the pixels.
    virtual void drawRect(const platform::Rectangle& rect, int color = 0, double alpha = 1);
    /// Covers rect with the texture repeated (anchored at each buffer's corner), drawn over the pixels.
    virtual void fillTexture(const platform::Rectangle& rect, std::shared_ptr<platform::BitmapData> texture);
    /// Draws another graphic with its reference point at (x, y).
    virtual void drawGraphic(int x, int y, Graphic& source);
    /// Draws the canvas into itself offset by (x, y); nothing is cleared first.
    virtual void shift(int x = 0, int y = 0);

    virtual int get_color() const { return _color; }
    virtual int set_color(int value);
    virtual double get_alpha() const { return _alpha; }
    virtual double set_alpha(double value);
    virtual int get_width() const { return _width; }
    virtual int get_height() const { return _height; }

    /// The pixel buffers in row-major grid order (read-only view for tests and tools).
    const std::vector<std::shared_ptr<platform::BitmapData>>& buffers() const { return _buffers; }
    /// The canvas pixel at (x, y) as 0xAARRGGBB; 0 outside.
    uint32_t getPixel32(int x, int y) const;

    std::string classPath() const override { return "com.vornik.graphics.Canvas"; }
    const MemberTable& members() const override;

protected:
    /// Largest buffer size.
    static constexpr int MAX_SIZE = 4000;

    std::vector<std::shared_ptr<platform::BitmapData>> _buffers;
    std::vector<std::shared_ptr<platform::BitmapData>> _midBuffers;
    bool _redrawBuffers = false;
    int _width;
    int _height;
    int _maxWidth = MAX_SIZE;
    int _maxHeight = MAX_SIZE;
    platform::Matrix _matrix;
    /// The grid of buffers: columns and rows.
    int _refWidth = 0;
    int _refHeight = 0;
    platform::Rectangle _rect;

    /// Walks the buffers in index order with each one's offset in the canvas,
    /// so that an operation can be applied in the buffer's own coordinates.
    template <class F>
    void forEachBuffer(F&& f) {
        int ox = 0, oy = 0;
        for (auto& buffer : _buffers) {
            f(*buffer, ox, oy);
            ox += _maxWidth;
            if (ox >= _width) {
                oy += _maxHeight;
                ox = 0;
            }
        }
    }

private:
    /// Brings the tint up to date; the cached scaled buffers are then redrawn.
    void tintChanged();
};

}  // namespace vornik::graphics
