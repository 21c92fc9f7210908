// Gamepads through SDL's virtual joysticks: the numbering, slots, single
// delivery of every press and the button-ups of an unplugged pad.

#include "platform/sdl/Gamepads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;

namespace {

// One joystick event, copied when the listener sees it so that assertions can read it after
// dispatch. axes holds the size of the event's axis list.
struct Seen {
    std::string type;
    int device;
    int id;
    double x, y;
    size_t axes;
};

// Each test gets a fresh SDL session and Application on the SDL backend. Listeners on the stage
// append every joystick event to seen in arrival order, and pump() runs one pass of the backend's
// event handling. pads_ holds the virtual joysticks still open so TearDown can detach and close
// whatever a test leaves behind.
class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<sdl::Session>();
        // The tests need the game controller subsystem running; without it the virtual pads could
        // not be driven as controllers.
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
        app_ = std::make_unique<Application>(std::make_unique<sdl::SdlBackend>(), WindowConfig{});
        app_->start({});
        for (const char* type : {JoystickEvent::BUTTON_DOWN, JoystickEvent::BUTTON_UP, JoystickEvent::AXIS_MOVE,
                                 JoystickEvent::HAT_MOVE, JoystickEvent::DEVICE_ADDED, JoystickEvent::DEVICE_REMOVED})
            app_->stage().addEventListener(type, [this](Event& e) {
                auto& j = static_cast<JoystickEvent&>(e);
                seen.push_back({j.type, j.device, j.id, j.x, j.y, j.axis.size()});
            });
        // One pump and a clear drop whatever start-up produced, so each test sees only its own
        // events.
        pump();
        seen.clear();
    }

    // Pads are detached and closed while the session that opened them still exists, and the
    // application is released before the session it runs on.
    void TearDown() override {
        for (SDL_Joystick* js : pads_) {
            detach(js);
            SDL_JoystickClose(js);
        }
        app_.reset();
        session_.reset();
    }

    void pump() { app_->backend().pump(*app_); }

    /// Attaches a virtual device and returns a handle to drive it.
    SDL_Joystick* attach(bool controller) {
        // SDL_zero clears every field the test does not set, and version must match what
        // SDL_JoystickAttachVirtualEx expects. A controller gets the full SDL controller set of
        // axes and buttons, while a plain stick gets 2 axes, 3 buttons and 1 hat.
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = controller ? SDL_CONTROLLER_AXIS_MAX : 2;
        d.nbuttons = controller ? SDL_CONTROLLER_BUTTON_MAX : 3;
        d.nhats = controller ? 0 : 1;
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.name = controller ? "Virtual pad" : "Virtual stick";
        // This returns a device index, or a negative value on failure. EXPECT is used instead of
        // ASSERT because gtest's ASSERT can only return from a void function.
        int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* js = SDL_JoystickOpen(index);
        EXPECT_NE(js, nullptr) << SDL_GetError();
        pads_.push_back(js);
        return js;
    }

    // SDL_JoystickDetachVirtual takes a device index, and indices shift as devices come and go, so
    // the loop looks for the index whose instance ID matches the open handle.
    void detach(SDL_Joystick* js) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(js)) SDL_JoystickDetachVirtual(i);
    }

    // The pad is removed from pads_ so that TearDown does not detach or close it a second time.
    void unplug(SDL_Joystick* js) {
        detach(js);
        SDL_JoystickClose(js);
        pads_.erase(std::find(pads_.begin(), pads_.end(), js));
    }

    // Returns the recorded events of one type in their arrival order.
    std::vector<Seen> only(const std::string& type) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.type == type) out.push_back(s);
        return out;
    }

    std::vector<Seen> seen;

private:
    std::unique_ptr<sdl::Session> session_;
    std::unique_ptr<Application> app_;
    std::vector<SDL_Joystick*> pads_;
};

}  // namespace

// Each SDL controller button must reach the stage as the engine id given in the layout table, with
// exactly one down and one up per press and release, on device slot 0.
TEST_F(VirtualPads, ControllerButtonsArriveOnceInXboxNumbering) {
    SDL_Joystick* pad = attach(true);
    pump();
    ASSERT_EQ(only(JoystickEvent::DEVICE_ADDED).size(), 1u);
    EXPECT_EQ(only(JoystickEvent::DEVICE_ADDED)[0].device, 0);
    seen.clear();

    const struct {
        SDL_GameControllerButton button;
        int id;
    } layout[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
        {SDL_CONTROLLER_BUTTON_START, 4},        {SDL_CONTROLLER_BUTTON_BACK, 5},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_A, 10},           {SDL_CONTROLLER_BUTTON_B, 11},
        {SDL_CONTROLLER_BUTTON_X, 12},           {SDL_CONTROLLER_BUTTON_Y, 13},
        {SDL_CONTROLLER_BUTTON_GUIDE, 14},
    };
    for (const auto& b : layout) {
        SCOPED_TRACE("SDL button " + std::to_string(b.button));
        seen.clear();
        SDL_JoystickSetVirtualButton(pad, b.button, 1);
        pump();
        SDL_JoystickSetVirtualButton(pad, b.button, 0);
        pump();
        // SDL holds back a quick release of the guide button for a moment.
        for (int waited = 0; seen.size() < 2 && waited < 1000; waited += 10) {
            SDL_Delay(10);
            pump();
        }
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].type, JoystickEvent::BUTTON_DOWN);
        EXPECT_EQ(seen[1].type, JoystickEvent::BUTTON_UP);
        for (const Seen& s : seen) {
            EXPECT_EQ(s.device, 0);
            EXPECT_EQ(s.id, b.id);
        }
    }
}

// Raw stick values span -32768 to 32767 and map to -1 to 1, so 16384 gives about 0.5 (16384 /
// 32767 is about 0.50002, within the 0.001 tolerance). Triggers map to 0 to 1, so -32768 on a
// trigger gives 0.0. Moving a trigger must not also produce a button press.
TEST_F(VirtualPads, ControllerAxesAreSticksThenTriggers) {
    SDL_Joystick* pad = attach(true);
    pump();
    seen.clear();
    const struct {
        int axis;
        int16_t raw;
        double value;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1.0},       {SDL_CONTROLLER_AXIS_LEFTY, 32767, 1.0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 16384, 0.5},        {SDL_CONTROLLER_AXIS_RIGHTY, -16384, -0.5},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 1.0},   {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 1.0},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("axis " + std::to_string(c.axis) + " raw " + std::to_string(c.raw));
        seen.clear();
        SDL_JoystickSetVirtualAxis(pad, c.axis, c.raw);
        pump();
        auto moves = only(JoystickEvent::AXIS_MOVE);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].id, c.axis);
        EXPECT_NEAR(moves[0].x, c.value, 0.001);
        // 6 is the number of SDL controller axes: two per stick plus two triggers.
        EXPECT_EQ(moves[0].axes, 6u);
        EXPECT_TRUE(only(JoystickEvent::BUTTON_DOWN).empty());
    }
}

// Unplugging while A (id 10) and Start (id 4) are held must release each exactly once, in that
// order, and the removal event must come after both releases.
TEST_F(VirtualPads, UnpluggingReleasesHeldButtonsOnce) {
    SDL_Joystick* pad = attach(true);
    pump();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    seen.clear();
    unplug(pad);
    pump();
    auto ups = only(JoystickEvent::BUTTON_UP);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].id, 10);
    EXPECT_EQ(ups[1].id, 4);
    ASSERT_EQ(only(JoystickEvent::DEVICE_REMOVED).size(), 1u);
    EXPECT_EQ(seen.back().type, JoystickEvent::DEVICE_REMOVED);
}

// Slots follow the device, not its position. The second pad keeps slot 1 after the first leaves,
// and the next pad attached takes the freed slot 0.
TEST_F(VirtualPads, EachDeviceKeepsItsSlot) {
    SDL_Joystick* first = attach(true);
    pump();
    SDL_Joystick* second = attach(true);
    pump();
    auto added = only(JoystickEvent::DEVICE_ADDED);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].device, 0);
    EXPECT_EQ(added[1].device, 1);

    unplug(first);
    pump();
    seen.clear();
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    ASSERT_EQ(only(JoystickEvent::BUTTON_DOWN).size(), 1u);
    EXPECT_EQ(only(JoystickEvent::BUTTON_DOWN)[0].device, 1);

    attach(true);
    pump();
    ASSERT_EQ(only(JoystickEvent::DEVICE_ADDED).size(), 1u);
    EXPECT_EQ(only(JoystickEvent::DEVICE_ADDED)[0].device, 0);  // the freed slot
}

// A device that is not a controller reports raw indices. Button 2 stays id 2, axis 1 at 32767
// gives 1.0, and a left-up hat gives x = -1 and y = -1.
TEST_F(VirtualPads, PlainJoysticksPassRawNumbers) {
    SDL_Joystick* stick = attach(false);
    pump();
    ASSERT_EQ(only(JoystickEvent::DEVICE_ADDED).size(), 1u);
    seen.clear();
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTUP);
    pump();
    auto downs = only(JoystickEvent::BUTTON_DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].id, 2);
    // SDL reports an axis's resting value before its first move.
    auto moves = only(JoystickEvent::AXIS_MOVE);
    ASSERT_FALSE(moves.empty());
    for (const Seen& m : moves) EXPECT_EQ(m.id, 1);
    EXPECT_DOUBLE_EQ(moves.back().x, 1.0);
    auto hats = only(JoystickEvent::HAT_MOVE);
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0].x, -1);
    EXPECT_EQ(hats[0].y, -1);
}
