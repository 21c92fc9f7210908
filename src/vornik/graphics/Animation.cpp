#include "vornik/graphics/Animation.h"

#include "vornik/VNK.h"
#include "vornik/graphics/MemberAccess.h"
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
    if (name) {
        _parent->play(*name, reset, reverse);
        return;
    }
    if (auto self = weak_from_this().lock()) _parent->playAnimation(self, reset, reverse);
}

void Animation::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"parent", "name", "frames", "frameRate", "frameCount", "loop", "_parent"}) out.emplace_back(n);
}

bool Animation::getMember(std::string_view member, MemberValue& out, bool) const {
    if (member == "name") return out = name ? MemberValue(*name) : MemberValue(), true;
    if (member == "frameRate") return out = frameRate, true;
    if (member == "frameCount") return out = frameCount, true;
    if (member == "loop") return out = loop, true;
    return false;
}

bool Animation::setMember(std::string_view member, const MemberValue& value, bool) {
    double v;
    if (member == "name") {
        if (auto* s = std::get_if<std::string>(&value)) return name = *s, true;
        if (std::holds_alternative<std::monostate>(value)) return name.reset(), true;
        return false;
    }
    if (!member::number(value, v)) return false;
    if (member == "frameRate") return frameRate = v, true;
    if (member == "frameCount") return frameCount = toInt(v), true;
    if (member == "loop") return loop = v != 0, true;
    return false;
}

}  // namespace vornik::graphics
