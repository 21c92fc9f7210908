#pragma once
// One game controller as Input records it: its buttons with their per-frame
// life cycle, its axes, hat and track ball, and whether it was heard from
// lately. Input creates the records (one per device number), writes the
// platform's joystick events into them and steps each once per logic step.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geom.h"
#include "vornik/Reflect.h"

namespace vornik::utils {

/// The state of one button as the frame step sees it.
enum class JoyButtonState {
    BUTTON_ON = 0,        ///< held
    BUTTON_OFF = 1,       ///< not held
    BUTTON_PRESSED = 2,   ///< went down since the last step
    BUTTON_RELEASED = 3,  ///< went up since the last step
};

/// "BUTTON_ON", "BUTTON_OFF", "BUTTON_PRESSED" or "BUTTON_RELEASED".
std::string_view joyButtonStateName(JoyButtonState state);
/// "JoyButtonState." followed by the case name.
std::string toString(JoyButtonState state);
/// Makes a value by case name. Throws "Invalid constructor" for a name that
/// is not a case and "Invalid Arg Count" when argCount is not 0.
JoyButtonState createJoyButtonState(std::string_view name, std::size_t argCount = 0);

class Joystick : public Reflectable {
public:
    /// An axis, hat or ball value whose magnitude is below this reads as 0.
    static inline double deadZone = 0.15;
    /// Seconds of game time a record counts as connected after an event.
    static constexpr double CONNECTION_TIME = 3.0;

    /// State per button number; a button never reported is absent.
    std::map<int, JoyButtonState> buttons;
    /// The axis values of the device's last axis event, by axis number.
    std::vector<double> axis;
    platform::Point hat;
    platform::Point ball;
    /// Seconds of game time left before the record counts as disconnected.
    double _timeout = 0;

    /// The frame step: counts the connection time down by VNK::elapsed and
    /// turns presses into holds and releases into rests.
    void update();

    /// Whether the button went down since the last step.
    bool pressed(int button) const { return is(button, JoyButtonState::BUTTON_PRESSED); }
    /// Whether any button went down since the last step.
    bool pressed() const { return any(JoyButtonState::BUTTON_PRESSED); }
    /// Whether the button went up since the last step.
    bool released(int button) const { return is(button, JoyButtonState::BUTTON_RELEASED); }
    bool released() const { return any(JoyButtonState::BUTTON_RELEASED); }
    /// Whether the button is held (it went down and has not gone up).
    bool check(int button) const;
    bool check() const;

    /// The value of an axis; 0 for an axis the device did not report and
    /// inside the dead zone.
    double getAxis(int index) const;

    /// Whether an event of the device arrived within the last three seconds of game time.
    bool get_connected() const { return _timeout > 0; }
    /// true restarts the three seconds, false ends them at once.
    bool set_connected(bool value);

    std::string classPath() const override { return "com.vornik.utils.Joystick"; }
    const MemberTable& members() const override;

private:
    bool is(int button, JoyButtonState state) const;
    bool any(JoyButtonState state) const;
};

}  // namespace vornik::utils
