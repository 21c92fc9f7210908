#pragma once
// The output surface: the view transformation of the game picture, the
// screen colour and, in the BUFFER render mode, the two bitmaps that are
// drawn into and shown in turn. One instance lives in VNK::screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/geom.h"
#include "vornik/Reflect.h"

namespace vornik {

namespace graphics {
class Image;
}

class Screen : public Reflectable {
public:
    /// Resets the shake and the view, makes the sprite, then runs init().
    Screen();
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// Resets the view and attaches the sprite to the engine (BUFFER mode) or detaches it.
    virtual void init();
    /// Removes a display bitmap from the sprite and disposes its pixels; null does nothing.
    virtual void disposeBitmap(const std::shared_ptr<platform::Bitmap>& bitmap);
    /// Takes the game size from VNK::width/height and, in BUFFER mode, replaces both bitmaps.
    virtual void resize();
    /// BUFFER mode: the bitmap not on view becomes the draw target (VNK::buffer).
    virtual void swap();
    /// Fills VNK::buffer over VNK::bounds with the screen colour.
    virtual void refresh();
    /// BUFFER mode: shows the bitmap just drawn and hides the other one.
    virtual void redraw();
    /// Rebuilds the view matrix from offset, origin, full scale and angle.
    virtual void updateTransformation();
    /// One shake step (once per logic step).
    virtual void update();

    /// The stage's background colour (0xRRGGBB).
    virtual int get_color() const;
    virtual int set_color(int value);
    int get_x() const { return x_; }
    virtual int set_x(int value);
    int get_y() const { return y_; }
    virtual int set_y(int value);
    int get_originX() const { return originX_; }
    virtual int set_originX(int value);
    int get_originY() const { return originY_; }
    virtual int set_originY(int value);
    double get_scaleX() const { return scaleX_; }
    virtual double set_scaleX(double value);
    double get_scaleY() const { return scaleY_; }
    virtual double set_scaleY(double value);
    double get_scale() const { return scale_; }
    virtual double set_scale(double value);
    /// Window pixels per game pixel: scale × scaleX, scale × scaleY.
    double get_fullScaleX() const { return fullScaleX_; }
    double get_fullScaleY() const { return fullScaleY_; }
    /// Set when a scale changes; the engine's next render resizes.
    bool needsResize = false;
    /// Rotation of the picture about the origin, degrees (counter-clockwise on screen).
    virtual double get_angle() const;
    virtual double set_angle(double degrees);
    virtual bool get_smoothing() const;
    virtual bool set_smoothing(bool value);
    /// The game size the bitmaps were made for.
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    /// The mouse position in game pixels.
    virtual int get_mouseX() const;
    virtual int get_mouseY() const;

    /// A copy of the frame on view as an image. Throws
    /// "Screen.capture only supported with buffer rendering" in HARDWARE mode.
    virtual std::shared_ptr<graphics::Image> capture();
    /// Shakes the picture by up to magnitude pixels per axis for duration seconds;
    /// a shorter shake never cuts a longer one short.
    virtual void shake(int magnitude = 4, double duration = 0.5);
    /// Ends the shake; the next update takes the offset back.
    virtual void shakeStop();

    /// The sprite that carries the view matrix and the display bitmaps.
    const std::shared_ptr<platform::Sprite>& sprite() const { return _sprite; }
    /// The display bitmaps (two once resize has run in BUFFER mode).
    const std::vector<std::shared_ptr<platform::Bitmap>>& bitmaps() const { return _bitmap; }
    /// Index of the bitmap being drawn into and shown.
    int current() const { return _current; }
    /// The view matrix (identity before the first updateTransformation).
    platform::Matrix matrix() const { return _matrix ? *_matrix : platform::Matrix(); }
    double shakeTime() const { return _shakeTime; }
    int shakeX() const { return _shakeX; }
    int shakeY() const { return _shakeY; }

    std::string classPath() const override { return "com.vornik.Screen"; }
    const MemberTable& members() const override;

protected:
    int x_ = 0, y_ = 0;
    int originX_ = 0, originY_ = 0;
    double scaleX_ = 1, scaleY_ = 1, scale_ = 1;
    double fullScaleX_ = 1, fullScaleY_ = 1;
    int width_ = 0, height_ = 0;

    std::shared_ptr<platform::Sprite> _sprite;
    std::vector<std::shared_ptr<platform::Bitmap>> _bitmap;
    int _current = 0;
    std::unique_ptr<platform::Matrix> _matrix;
    double _angle = 0;
    double _shakeTime = 0;
    int _shakeMagnitude = 0;
    int _shakeX = 0, _shakeY = 0;
};

}  // namespace vornik
