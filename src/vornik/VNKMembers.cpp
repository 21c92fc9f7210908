// VNK: its statics read and written by name.

#include "vornik/VNK.h"

#include <memory>
#include <string>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/Sound.h"
#include "platform/geom.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Reflect.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Tweener.h"
#include "vornik/debug/Console.h"

namespace vornik {

namespace {

// The text that both console entries return in place of the console object; it equals
// Console::CLASS_PATH.
constexpr const char* CONSOLE_PATH = "com.vornik.debug.Console";

// Holds no state of its own: every entry reads or writes VNK's statics, so every instance sees the
// same values.
class VNKMembers final : public Reflectable {
public:
    std::string classPath() const override { return "VNK"; }

    // Each entry pairs a name with a VNK static or with accessor functions. The custom entries
    // build their value in a lambda that gets the adapter and a flag, which the random entry
    // treats as marking a property read.
    const MemberTable& members() const override {
        using M = Members<VNKMembers>;
        // Built on the first call and shared afterwards; a C++ function-local static is
        // initialised once, even with concurrent callers.
        static const MemberTable table({
            M::constant("VERSION", &VNK::VERSION),
            M::constant("INT_MIN_VALUE", &VNK::INT_MIN_VALUE),
            M::constant("INT_MAX_VALUE", &VNK::INT_MAX_VALUE),
            M::constant("blackColor", &VNK::blackColor),
            M::field("width", &VNK::width),
            M::field("height", &VNK::height),
            M::field("windowWidth", &VNK::windowWidth),
            M::field("windowHeight", &VNK::windowHeight),
            M::field("fixed", &VNK::fixed),
            M::field("frameRate", &VNK::frameRate),
            M::field("assignedFrameRate", &VNK::assignedFrameRate),
            M::field("elapsed", &VNK::elapsed),
            M::field("rate", &VNK::rate),
            M::constant("screen", &VNK::screen),
            M::object("buffer", &VNK::buffer),
            M::object("bounds", &VNK::bounds),
            M::field("defaultFont", &VNK::defaultFont),
            M::object("camera", &VNK::camera),
            M::constant("tweener", &VNK::tweener),
            M::field("focused", &VNK::focused),
            M::field("halfWidth", &VNK::halfWidth),
            M::field("halfHeight", &VNK::halfHeight),
            M::object("orientations", &VNK::orientations),
            M::custom("renderMode",
                      [](const VNKMembers&, bool) -> MemberValue {
                          // An unset renderMode reads as null, and a set one as its text.
                          return VNK::renderMode ? MemberValue(toString(*VNK::renderMode)) : MemberValue();
                      }),
            M::object("choose", static_cast<void (*)()>(&VNK::choose)),
            M::property(
                "randomSeed", [] { return VNK::randomSeed; }, &VNK::set_randomSeed, &VNK::randomSeed),
            M::object("log", &VNK::logValues),
            M::object("watch", &VNK::watchValues),
            M::custom("_console",
                      [](const VNKMembers&, bool) {
                          // Reads as the class path while a console exists and as null otherwise.
                          // Unlike console below, it never creates one.
                          return VNK::_console ? MemberValue(std::string(CONSOLE_PATH)) : MemberValue();
                      }),
            M::property(
                "_time", [] { return VNK::_time; }, &VNK::set_time),
            M::field("_updateTime", &VNK::_updateTime),
            M::field("_renderTime", &VNK::_renderTime),
            M::field("_gameTime", &VNK::_gameTime),
            M::field("_systemTime", &VNK::_systemTime),
            M::object("_bitmap", &VNK::_bitmap),
            M::field("_seed", &VNK::_seed),
            M::field("_volume", &VNK::_volume),
            M::field("_pan", &VNK::_pan),
            M::object("_soundTransform", &VNK::_soundTransform),
            M::object("stage", &VNK::stage),
            M::constant("engine", &VNK::engine),
            M::object("point", &VNK::point),
            M::object("point2", &VNK::point2),
            M::object("zero", &VNK::zero),
            M::object("rect", &VNK::rect),
            M::object("matrix", &VNK::matrix),
            M::object("sprite", &VNK::sprite),
            M::constant("entity", &VNK::entity),
            M::property("scene", &VNK::get_scene),
            M::property("world", &VNK::get_world),
            M::custom("console",
                      [](const VNKMembers&, bool) {
                          // Reading calls VNK::get_console, which creates the console on its first
                          // call, so even a check of this member makes one.
                          VNK::get_console();
                          return MemberValue(std::string(CONSOLE_PATH));
                      }),
            M::property("fullscreen", &VNK::get_fullscreen, &VNK::set_fullscreen),
            M::property("volume", &VNK::get_volume, &VNK::set_volume),
            M::property("pan", &VNK::get_pan, &VNK::set_pan),
            // Every property read advances the generator; a plain read gives a number nothing uses.
            M::custom(
                "random",
                [](const VNKMembers&, bool property) -> MemberValue { return property ? VNK::get_random() : 0.0; }),
            M::custom(
                "time", [](const VNKMembers&, bool) { return MemberValue(); },  // write only
                [](VNKMembers&, const MemberValue& v, bool) {
                    // A value that does not convert to a number makes the write fail without
                    // calling set_time. Otherwise the comma expression calls set_time and reports
                    // success.
                    double t = 0;
                    return vornik::member::fromValue(v, t) && (VNK::set_time(t), true);
                }),
            M::constant("DEG", &VNK::DEG),
            M::constant("RAD", &VNK::RAD),
            M::constant("NUMBER_MAX_VALUE", &VNK::NUMBER_MAX_VALUE),
        });
        return table;
    }
};

}  // namespace

// One adapter is made on the first call, and every caller gets the same pointer.
const std::shared_ptr<Reflectable>& VNK::members() {
    static const std::shared_ptr<Reflectable> members = std::make_shared<VNKMembers>();
    return members;
}

}  // namespace vornik
