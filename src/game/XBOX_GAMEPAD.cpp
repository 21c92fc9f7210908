/*
 * Publishes the game's four gamepad constants for lookup by the class path "XBOX_GAMEPAD". It does
 * this through one Reflectable object, which members() builds on the first call and returns again
 * on every later call.
 */
#include "game/XBOX_GAMEPAD.h"

#include <string>

namespace {

class Statics final : public vornik::Reflectable {
public:
    std::string classPath() const override { return "XBOX_GAMEPAD"; }
    const vornik::MemberTable& members() const override {
        using M = vornik::Members<Statics>;
        static const vornik::MemberTable table({
            M::constant("A_BUTTON", &XBOX_GAMEPAD::A_BUTTON),
            M::constant("START_BUTTON", &XBOX_GAMEPAD::START_BUTTON),
            M::constant("LEFT_ANALOGUE_X", &XBOX_GAMEPAD::LEFT_ANALOGUE_X),
            M::constant("LEFT_ANALOGUE_Y", &XBOX_GAMEPAD::LEFT_ANALOGUE_Y),
        });
        return table;
    }
};

}  // namespace

const std::shared_ptr<vornik::Reflectable>& XBOX_GAMEPAD::members() {
    // Made once, on the first call, so every caller shares the same pointer and the same member
    // table.
    static const std::shared_ptr<vornik::Reflectable> statics = std::make_shared<Statics>();
    return statics;
}
