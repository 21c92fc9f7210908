// Input through the real SDL translation, headless: keyboard events pushed
// into SDL's queue and SDL's virtual game controllers, seen by a running
// engine's input state.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/sdl/InputScript.h"
#include "platform/sdl/SdlBackend.h"
#include "vornik/Engine.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/XBOX_GAMEPAD.h"

using namespace vornik;
using namespace vornik::utils;

namespace {

// Runs a real SDL session and application around an engine: events go into SDL's queue, pump
// translates them into Input, and step runs a frame that rolls pressed and released flags over.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is made first and reset last in TearDown, and the application and engine sit
        // between, in reverse order.
        session_ = std::make_unique<platform::sdl::Session>();
        app_ = std::make_unique<platform::Application>(std::make_unique<platform::sdl::SdlBackend>(),
                                                       platform::WindowConfig{});
        app_->start([&] { game_ = Engine::create<Engine>(704, 704, 60, false, RenderMode::BUFFER); });
        pump();
        // One pump and one frame leave each test starting after the engine's first frame.
        step();
    }
    void TearDown() override {
        // Every pad still plugged is detached and closed before the engine, application and
        // session go.
        for (SDL_Joystick* js : pads_) {
            detach(js);
            SDL_JoystickClose(js);
        }
        game_.reset();
        app_.reset();
        session_.reset();
    }

    // Delivers queued SDL events to Input without running a frame, so tests can see pressed flags
    // before the roll-over.
    void pump() { app_->backend().pump(*app_); }
    /// One engine frame: the game's step and the input roll-over.
    void step() { app_->frame(); }

    void push(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod) {
        SDL_Event e = platform::sdl::keyEvent(type, sym, sc, mod);
        // SDL_PushEvent returns 1 when the event is queued; anything else fails the test with
        // SDL's error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    SDL_Joystick* plugPad() {
        SDL_Joystick* js = platform::sdl::plugVirtualGamepad("Virtual pad");
        EXPECT_NE(js, nullptr) << SDL_GetError();
        // Keeping the pad in pads_ lets TearDown release it; the pump lets the engine see the new
        // device.
        pads_.push_back(js);
        pump();
        return js;
    }

    void unplug(SDL_Joystick* js) {
        detach(js);
        SDL_JoystickClose(js);
        // Dropping the pad from pads_ keeps TearDown from closing it a second time.
        pads_.erase(std::find(pads_.begin(), pads_.end(), js));
        pump();
    }

private:
    static void detach(SDL_Joystick* js) {
        // SDL_JoystickDetachVirtual takes a device index, so the open joystick's instance id is
        // matched against each index.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(js)) SDL_JoystickDetachVirtual(i);
    }

    std::unique_ptr<platform::sdl::Session> session_;
    std::unique_ptr<platform::Application> app_;
    std::shared_ptr<Engine> game_;
    std::vector<SDL_Joystick*> pads_;
};

}  // namespace

TEST_F(SdlInput, KeysArriveAsKeyCodes) {
    push(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    push(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
    push(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LCTRL);
    pump();
    EXPECT_TRUE(Input::pressed(Key::CONTROL));
    EXPECT_TRUE(Input::pressed(Key::A));  // the letter A with Ctrl held
    EXPECT_TRUE(Input::pressed(Key::TILDE));
    EXPECT_EQ(Input::lastKey, 192);
    EXPECT_EQ(Input::keyString, "a");
    // After a frame, pressed clears but all three keys still read as held.
    step();
    EXPECT_FALSE(Input::pressed(Key::A));
    EXPECT_TRUE(Input::check(Key::A) && Input::check(Key::CONTROL) && Input::check(Key::TILDE));

    push(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
    push(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    pump();
    // An up and a down of A in one pump make it both released and pressed; the Shift-held A adds
    // "A" to the text.
    EXPECT_TRUE(Input::released(Key::A) && Input::pressed(Key::A));
    EXPECT_EQ(Input::keyString, "aA");
}

TEST_F(SdlInput, GamepadButtonsAndStick) {
    SDL_Joystick* pad = plugPad();
    Joystick& j = Input::joystick(0);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    EXPECT_TRUE(j.pressed(XBOX_GAMEPAD::A_BUTTON));
    EXPECT_TRUE(j.pressed(10));
    // The two pressed buttons also read by the raw engine numbers 10 and 4.
    EXPECT_TRUE(j.pressed(4));
    EXPECT_TRUE(j.get_connected());
    step();
    EXPECT_TRUE(j.check(10) && !j.pressed(10));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_TRUE(j.released(XBOX_GAMEPAD::A_BUTTON));
    EXPECT_TRUE(j.check(XBOX_GAMEPAD::START_BUTTON));

    // The left stick is axes 0 and 1; a small deflection reads as 0.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // -16384 is half of SDL's negative axis range, so it reads about -0.5, while 3000 falls inside
    // the dead zone and reads 0; 32767 reads as exactly 1.0.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    pump();
    EXPECT_EQ(j.getAxis(XBOX_GAMEPAD::LEFT_ANALOGUE_X), 0);
    EXPECT_NEAR(j.getAxis(XBOX_GAMEPAD::LEFT_ANALOGUE_Y), -0.5, 0.001);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    EXPECT_EQ(j.getAxis(0), 1.0);
    EXPECT_NEAR(j.getAxis(1), -0.5, 0.001);
}

// The second pad becomes joystick 1. Unplugging the first while X is held reports X released on
// joystick 0, and a pad plugged again takes device number 0, not 1.
TEST_F(SdlInput, RepluggedPadKeepsItsDeviceNumber) {
    SDL_Joystick* first = plugPad();
    SDL_Joystick* second = plugPad();
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    EXPECT_TRUE(Input::joystick(1).pressed(XBOX_GAMEPAD::B_BUTTON));

    // A pad unplugged with a button held lets it go.
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_X, 1);
    pump();
    step();
    unplug(first);
    EXPECT_TRUE(Input::joystick(0).released(XBOX_GAMEPAD::X_BUTTON));
    // The frame between unplug and replug rolls the release over before the new pad arrives.
    step();

    SDL_Joystick* again = plugPad();
    SDL_JoystickSetVirtualButton(again, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_TRUE(Input::joystick(0).pressed(XBOX_GAMEPAD::A_BUTTON));
    EXPECT_FALSE(Input::joystick(1).pressed(XBOX_GAMEPAD::A_BUTTON));
}
