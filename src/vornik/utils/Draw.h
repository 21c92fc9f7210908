#pragma once
// Debug drawing: the target bitmap, camera and vector surface that debug
// shapes are drawn through.

#include <memory>

#include "platform/BitmapData.h"
#include "platform/BlendMode.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/geom.h"

namespace vornik::utils {

class Draw {
public:
    /// Chooses the vector-drawing surface: in HARDWARE mode a new sprite
    /// added to the stage, otherwise the scratch sprite VNK::sprite.
    static void init();
    /// Makes VNK::buffer the target and VNK::camera the camera, clears the
    /// blend mode and the vector-drawing surface.
    static void resetTarget();

    /// The bitmap debug shapes are drawn into (VNK::buffer after resetTarget).
    static std::shared_ptr<platform::BitmapData> _target;
    /// The camera debug shapes are offset by.
    static platform::Point* _camera;
    /// The blend mode of debug shapes.
    static platform::BlendMode blend;
    /// The sprite whose Graphics holds the recorded vector shapes.
    static std::shared_ptr<platform::Sprite> _sprite;
    /// That sprite's Graphics (null before init).
    static platform::Graphics* _graphics;
};

}  // namespace vornik::utils
