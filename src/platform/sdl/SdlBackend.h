#pragma once
// The SDL2 backend: one window showing each frame's draw list through an
// SDL renderer (or, when no renderer can be made, the rasterised frame
// through the window surface), the clock, input translation (keys, mouse,
// direct touch, gamepads) and the process's failure boundary.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/InputScript.h"
#include "platform/sdl/ListRenderer.h"

namespace platform::sdl {

/// Initialises SDL's video, event, joystick and game-controller subsystems
/// for its lifetime. Throws std::runtime_error when video cannot start.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    uint64_t nowMs() override;
    void open(const WindowConfig& config) override;
    bool pump(Application& app) override;
    void present(DrawList& frame) override;
    void waitUntil(uint64_t ms) override;
    bool scalesBitmaps() const override { return list_ && !rasterise_; }
    void setFullscreen(bool on) override;
    void showError(const std::string& caption, const std::string& message) override;
    /// SDL's clipboard (the system's, where the video driver has one).
    void setClipboard(const std::string& text) override;
    std::string getClipboard() override;

    /// From now on the clock moves only when the loop waits, by exactly the
    /// time it waits for: every run paces its frames the same way.
    void useFixedClock();
    /// Feeds the script's input before each frame (not owned; null for none).
    void setInputScript(InputScript* script) { script_ = script; }
    /// Before open(): makes a renderer also without a real display and
    /// submits every frame's draw list to it, SDL's software renderer
    /// included, so that tests run the renderer path headless.
    void useRendererAlways() { rendererAlways_ = true; }
    /// The draw-list renderer (null without a renderer): its figures
    /// describe the last frame shown.
    const ListRenderer* listRenderer() const { return list_.get(); }

private:
    void handle(const SDL_Event& e, Application& app);
    void openDevice(int deviceIndex, bool controller);
    void closeDevice(int32_t instance);

    /// Shows the rasterised frame through the window surface (no renderer).
    void presentToSurface(const BitmapData& frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // none on drivers without a screen (dummy, offscreen)
    std::unique_ptr<ListRenderer> list_;
    int logicalW_ = 0, logicalH_ = 0;
    bool surfaceOnly_ = false;  // a real display on which no renderer could be made
    bool rasterise_ = false;    // SDL's software renderer: the platform's blitter draws faster
    bool rendererAlways_ = false;
    Application* app_ = nullptr;  // during pump, for the gamepad events
    GamepadRouter pads_;
    std::vector<std::pair<int32_t, SDL_GameController*>> controllers_;
    std::vector<std::pair<int32_t, SDL_Joystick*>> joysticks_;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    int nextTouchId_ = 0;
    bool closed_ = false;
    bool fixedClock_ = false;
    uint64_t fixedNow_ = 0;
    InputScript* script_ = nullptr;
};

/// Creates the window and its stage, calls onStart once inside, and runs the
/// loop until the window closes; returns the exit status. For tests and
/// tooling it honours VORNIK_EXIT_AFTER_FRAMES=N (exit 0 after N frames; a
/// value that is not a whole number from 1 to 10,000,000 is refused with a
/// message and status 2 before anything starts),
/// VORNIK_SCREENSHOT=path.png (the last frame, written when exiting so),
/// VORNIK_FIXED_CLOCK=1 (SdlBackend::useFixedClock) and
/// VORNIK_INPUT_SCRIPT=path (scripted input and pictures, InputScript).
int run(const WindowConfig& config, const std::function<void()>& onStart);

/// The failure boundary of the program: runs body and returns its status; an
/// exception that escapes prints "Fatal Error : " and its message, shows a
/// box captioned "Error" when a real display exists, and gives status 1.
int guard(const std::function<int()>& body);

/// True when SDL video runs on a real display (not the dummy or offscreen driver).
bool hasRealDisplay();

}  // namespace platform::sdl
