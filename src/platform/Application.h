#pragma once
// The application: one window, its stage and the main loop that paces frames,
// polls timers and delivers input. A Backend supplies the clock, the input
// events and the window surface: SDL for the real program (platform/sdl),
// a scripted one for tests (platform/Headless.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/DrawList.h"
#include "platform/Event.h"

namespace platform {

/// The window a program asks for; the defaults are a plain 640 by 480 black window.
struct WindowConfig {
    int width = 640;
    int height = 480;
    double frameRate = 60;
    uint32_t background = 0x000000;
    std::string title;
    bool resizable = false;
    bool borderless = false;
    bool fullscreen = false;
    bool vsync = true;
    bool hardware = true;
    bool allowShaders = true;
};

class Application;

class Backend {
public:
    virtual ~Backend() = default;
    /// Monotonic milliseconds.
    virtual uint64_t nowMs() = 0;
    virtual void open(const WindowConfig& config) = 0;
    /// Delivers pending window and input events to app (through its
    /// inject* calls). Returns false once the window was closed.
    virtual bool pump(Application& app) = 0;
    /// Shows a frame. A backend that cannot submit the list's quads to a
    /// renderer rasterises them into the list's base (DrawList::rasterize).
    virtual void present(DrawList& frame) = 0;
    /// Whether the frames presented go to a renderer that scales bitmaps
    /// itself: a bitmap shown plainly at a whole-number scale then enters
    /// the frame as one quad instead of being enlarged in software.
    virtual bool scalesBitmaps() const { return false; }
    /// Sleeps (or, for a fake clock, advances) until nowMs() >= ms.
    virtual void waitUntil(uint64_t ms) = 0;
    virtual void setFullscreen(bool) {}
    /// Shows a blocking error box when a real display exists.
    virtual void showError(const std::string& /*caption*/, const std::string& /*message*/) {}
    /// The system clipboard's text; a backend without a system clipboard keeps it in memory.
    virtual void setClipboard(const std::string& text) { clipboard_ = text; }
    virtual std::string getClipboard() { return clipboard_; }

private:
    std::string clipboard_;
};

/// Repeating timer polled by the application's loop on the main thread.
/// Missed ticks are not replayed: a late poll calls `run` once.
class Timer {
public:
    Timer(double delayMs, std::function<void()> run);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void stop();
    bool running() const { return running_; }
    double delayMs() const { return delayMs_; }

private:
    friend class Application;
    double delayMs_;
    std::function<void()> run_;
    double next_ = 0;
    bool running_ = true;
    Application* app_ = nullptr;
};

class Application {
public:
    Application(std::unique_ptr<Backend> backend, WindowConfig config);
    ~Application();

    /// The running application; throws std::logic_error when there is none.
    static Application& current();
    static bool exists();

    Backend& backend() { return *backend_; }
    const WindowConfig& config() const { return config_; }
    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }

    /// Opens the window (the stage exists from construction) and runs onStart once.
    void start(const std::function<void()>& onStart);
    bool started() const { return started_; }
    /// The backend clock reading when the application was made (Lib::getTimer's zero).
    uint64_t startTime() const { return startMs_; }
    /// One pass of the loop: input, due timers, and when a frame is due,
    /// "enterFrame", compositing and presenting. Returns false once the
    /// window has closed or quit() was called.
    bool step();
    /// Runs one frame now, whatever the pacing says (tests).
    void frame();
    /// Loops until the window closes; returns the exit status.
    int run();
    /// Waits until the next frame or timer is due (at most 50 ms).
    void idle();
    void quit(int status = 0);
    bool quitting() const { return quit_; }
    int exitStatus() const { return status_; }
    int frameCount() const { return frames_; }

    /// The last frame's window picture (rasterised from the frame's draw
    /// list when a renderer showed it).
    const BitmapData& windowBitmap() { return frame_.rasterize(); }
    /// The last frame as it was handed to the backend.
    DrawList& frameList() { return frame_; }

    // Input entering the application (from a backend or a test).
    void injectKey(bool down, unsigned keyCode, unsigned charCode, int location = 0, bool ctrl = false,
                   bool alt = false, bool shift = false);
    /// button: 0 left, 1 middle, 2 right.
    void injectMouseButton(bool down, int button, double x, double y);
    void injectMouseMove(double x, double y);
    void injectMouseWheel(int delta, double x, double y);
    void injectTouch(const std::string& type, int id, double x, double y, bool primary);
    void injectJoystick(JoystickEvent& event);
    void injectFocus(bool gained);
    void injectResize(int width, int height);

    // Timers register themselves.
    void addTimer(Timer* timer);
    void removeTimer(Timer* timer);
    /// Runs every timer that is due (once each, however late).
    void pollTimers();

private:
    void renderFrame();
    void dispatchEnterFrame();
    std::shared_ptr<DisplayObject> mouseTarget(double x, double y);
    std::shared_ptr<DisplayObject> hitTarget(double x, double y);
    double frameInterval() const;

    std::unique_ptr<Backend> backend_;
    WindowConfig config_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<BitmapData> window_;
    DrawList frame_;
    std::vector<Timer*> timers_;
    bool pollingTimers_ = false;
    std::vector<std::shared_ptr<DisplayObject>> frameTargets_;
    uint64_t startMs_ = 0;
    double nextFrame_ = 0;
    int frames_ = 0;
    bool quit_ = false;
    int status_ = 0;
    bool started_ = false;
    std::weak_ptr<DisplayObject> mouseDownTarget_;
    bool leftButtonDown_ = false;
};

}  // namespace platform
