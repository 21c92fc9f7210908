#pragma once
// Immediate drawing of simple shapes in world coordinates, for debugging and
// for simple effects: lines, rectangles, circles, a quadratic curve, an
// entity's hit box, a graphic, an entity's graphic and a line of text.
//
// The engine prepares it once when it reaches the stage (init) and points it
// at the frame's screen bitmap and camera before every scene render
// (resetTarget); any code that runs while the scene renders may then draw.
// In the BUFFER render mode shapes go into the target bitmap at once: lines,
// circles and hit-box outlines are plotted pixel by pixel, opaque rectangles
// filled directly, everything else drawn as vector graphics through the
// scratch sprite VNK::sprite. In the HARDWARE mode shapes accumulate on an
// overlay sprite on top of the stage until the next resetTarget.
//
// Colours are 0xRRGGBB (or 0xAARRGGBB where only the low bytes count);
// the pixel-exact shapes draw them opaque.

#include <memory>
#include <optional>
#include <string>

#include "platform/BitmapData.h"
#include "platform/BlendMode.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/geom.h"

namespace vornik {
class Entity;
class Graphic;
namespace graphics {
class TextOptions;
}
}  // namespace vornik

namespace vornik::utils {

class Draw {
public:
    Draw() = delete;

    /// The blend mode of the vector shapes in the BUFFER mode; none draws normally.
    static std::optional<platform::BlendMode> blend;
    /// The bitmap the BUFFER mode draws into (VNK::buffer after resetTarget).
    static std::shared_ptr<platform::BitmapData> _target;
    /// The camera subtracted from every coordinate.
    static const platform::Point* _camera;
    /// The vector-drawing surface: the overlay sprite's (HARDWARE) or VNK::sprite's.
    static platform::Graphics* _graphics;
    /// The engine's scratch rectangle, reused for fills.
    static platform::Rectangle* _rect;

    /// Chooses the vector-drawing surface: in HARDWARE mode a new overlay
    /// sprite added to the stage (replacing an earlier engine's), otherwise
    /// the scratch sprite VNK::sprite.
    static void init();
    /// Makes VNK::buffer the target and VNK::camera the camera, clears the
    /// blend mode and the vector-drawing surface.
    static void resetTarget();
    /// Draws into another bitmap, against a camera (none: (0, 0)) and with a
    /// blend mode, until the next resetTarget. The camera is copied.
    static void setTarget(std::shared_ptr<platform::BitmapData> target, const platform::Point* camera = nullptr,
                          std::optional<platform::BlendMode> blend = std::nullopt);
    /// Renders VNK::sprite into the target with the blend mode.
    static void drawToScreen();

    /// A one-pixel line from (x1, y1) to (x2, y2), both ends included; the
    /// camera is taken to whole pixels (truncated).
    static void line(int x1, int y1, int x2, int y2, int color = 0xFFFFFF);
    /// A vector line of any thickness and alpha.
    static void linePlus(int x1, int y1, int x2, int y2, int color = static_cast<int>(0xFF000000), double alpha = 1,
                         double thickness = 1);
    /// A filled rectangle; with alpha 1 and no blend mode filled directly, opaque.
    static void rect(int x, int y, int width, int height, int color = 0xFFFFFF, double alpha = 1);
    /// A filled or outlined vector rectangle.
    static void rectPlus(double x, double y, double width, double height, int color = 0xFFFFFF, double alpha = 1,
                         bool fill = true, double thickness = 1);
    /// A one-pixel circle outline (midpoint algorithm); the camera is taken to whole pixels.
    static void circle(int x, int y, int radius, int color = 0xFFFFFF);
    /// A filled or outlined vector circle.
    static void circlePlus(int x, int y, double radius, int color = 0xFFFFFF, double alpha = 1, bool fill = true,
                           int thickness = 1);
    /// The entity's hit box: a one-pixel outline (opaque, alpha ignored) or a fill.
    static void hitbox(const Entity& e, bool outline = true, int color = 0xFFFFFF, double alpha = 1);
    /// A quadratic curve from (x1, y1) through the control point (x2, y2) to (x3, y3).
    static void curve(int x1, int y1, int x2, int y2, int x3, int y3, double thickness = 1, int color = 0,
                      double alpha = 1);
    /// Draws a visible graphic at (x, y) when it is relative (else at (0, 0))
    /// against VNK::camera; in HARDWARE mode into the given layer's batch.
    static void graphic(Graphic& g, int x = 0, int y = 0, int layer = 0);
    /// Draws a visible entity's graphic at (x, y), or at (x, y) plus the
    /// entity's position (truncated) with withEntityPosition.
    static void entity(const Entity& e, int x = 0, int y = 0, bool withEntityPosition = false);
    /// A line of text (a new Text graphic each call) at (x, y) in the target
    /// bitmap; nothing when there is no target bitmap (HARDWARE mode without setTarget).
    static void text(const std::string& text, double x = 0, double y = 0, graphics::TextOptions* options = nullptr);

private:
    /// The overlay sprite of the HARDWARE mode, or VNK::sprite.
    static std::shared_ptr<platform::Sprite> _sprite;
    /// The camera that setTarget was given.
    static platform::Point _setCamera;
};

}  // namespace vornik::utils
