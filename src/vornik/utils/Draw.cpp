#include "vornik/utils/Draw.h"

#include "vornik/VNK.h"

namespace vornik::utils {

std::shared_ptr<platform::BitmapData> Draw::_target;
platform::Point* Draw::_camera = nullptr;
platform::BlendMode Draw::blend = platform::BlendMode::NORMAL;
std::shared_ptr<platform::Sprite> Draw::_sprite;
platform::Graphics* Draw::_graphics = nullptr;

void Draw::init() {
    if (VNK::renderMode == RenderMode::HARDWARE) {
        _sprite = std::make_shared<platform::Sprite>();
        if (VNK::stage) VNK::stage->addChild(_sprite);
    } else {
        _sprite = VNK::sprite;
    }
    _graphics = &_sprite->graphics();
}

void Draw::resetTarget() {
    _target = VNK::buffer;
    _camera = VNK::camera;
    blend = platform::BlendMode::NORMAL;
    if (_graphics) _graphics->clear();
}

}  // namespace vornik::utils
