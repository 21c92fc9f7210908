#include "vornik/utils/Touch.h"

#include "vornik/Numbers.h"
#include "vornik/VNK.h"

namespace vornik::utils {

double Touch::get_sceneX() const { return VNK::camera->x + x; }
double Touch::get_sceneY() const { return VNK::camera->y + y; }

void Touch::update() { time += VNK::elapsed; }

// ---- By-name members ------------------------------------------------------------

void Touch::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"id", "x", "y", "startX", "startY", "time", "released", "sceneX", "sceneY", "pressed"})
        out.emplace_back(n);
}

bool Touch::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "id") out = id;
    else if (name == "x") out = x;
    else if (name == "y") out = y;
    else if (name == "startX") out = startX;
    else if (name == "startY") out = startY;
    else if (name == "time") out = time;
    else if (name == "released") out = released;
    else if (name == "sceneX") out = property ? MemberValue(get_sceneX()) : MemberValue();
    else if (name == "sceneY") out = property ? MemberValue(get_sceneY()) : MemberValue();
    else if (name == "pressed") out = property ? MemberValue(get_pressed()) : MemberValue();
    else return false;
    return true;
}

bool Touch::setMember(std::string_view name, const MemberValue& value, bool) {
    if (name == "released") {
        if (auto* b = std::get_if<bool>(&value)) return released = *b, true;
        return false;
    }
    if (!std::holds_alternative<int>(value) && !std::holds_alternative<double>(value)) return false;
    const double v = memberNumber(value);
    if (name == "id") id = toInt(v);
    else if (name == "x") x = v;
    else if (name == "y") y = v;
    else if (name == "startX") startX = v;
    else if (name == "startY") startY = v;
    else if (name == "time") time = v;
    else return false;
    return true;
}

}  // namespace vornik::utils
