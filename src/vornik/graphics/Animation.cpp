/*
 * Builds an animation, replacing a zero frame rate with the engine's assigned rate at
 * construction, and hands play requests to the sprite map that owns it.
 */
#include "vornik/graphics/Animation.h"

#include "vornik/VNK.h"
#include "vornik/graphics/Spritemap.h"

namespace vornik::graphics {

Animation::Animation(std::optional<std::string> name_, std::vector<int> frames_, double frameRate_, bool loop_,
                     Spritemap* parent)
    : name(std::move(name_)),
      frames(std::move(frames_)),
      frameRate(frameRate_ == 0 ? VNK::assignedFrameRate : frameRate_),
      frameCount(int(frames.size())),
      loop(loop_) {
    set_parent(parent);
}

void Animation::play(bool reset, bool reverse) {
    if (!_parent) return;
    // A named animation is played through the sprite map by its name, so the map looks it up
    // itself.
    if (name) {
        _parent->play(*name, reset, reverse);
        return;
    }
    // An unnamed one is passed as itself; weak_from_this yields nothing unless a shared pointer
    // owns it, and in that case nothing is played.
    if (auto self = weak_from_this().lock()) _parent->playAnimation(self, reset, reverse);
}

const MemberTable& Animation::members() const {
    using M = Members<Animation>;
    static const MemberTable table({
        M::property("parent", &Animation::get_parent, &Animation::set_parent),
        M::field("name", &Animation::name),
        M::object("frames", &Animation::frames),
        M::field("frameRate", &Animation::frameRate),
        M::field("frameCount", &Animation::frameCount),
        M::field("loop", &Animation::loop),
        M::field("_parent", &Animation::_parent),
    });
    return table;
}

}  // namespace vornik::graphics
