/*
 * Implements the SDL backend that Application drives. Session brackets SDL start-up and shutdown.
 * SdlBackend opens the window and shows frames through a renderer, through the window surface, or
 * not at all, and during pump it turns SDL events into Application inject calls. Gamepad events
 * pass through a GamepadRouter, whose callback reaches the application only while pump holds app_.
 * run reads the VORNIK_ environment settings, builds the session, backend and Application, opens
 * audio after the first frame and steps the loop; guard turns an escaping exception into a message
 * and status 1.
 */
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/sdl/Keys.h"
#include "platform/sdl/SdlAudio.h"

namespace platform::sdl {

// ---------------------------------------------------------------- Session

Session::Session() {
    // A local game reads every pad, also while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Video and events are required and throw; a joystick or controller failure below only logs a
    // warning, and the game then runs without pads.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        Lib::trace(std::string("Warning: gamepads are unavailable (") + SDL_GetError() + ")");
}

// SDL_Quit shuts every subsystem still running, so the audio device must be closed before a
// Session ends.
Session::~Session() { SDL_Quit(); }

// ------------------------------------------------------------- SdlBackend

SdlBackend::SdlBackend()
    : pads_([this](JoystickEvent& e) {
          // An event that the router reports while no pump is running finds app_ null and is
          // dropped.
          if (app_) app_->injectJoystick(e);
      }) {}

// Pads are closed first; the draw-list renderer is released before the SDL renderer it was built
// on, and the renderer before its window.
SdlBackend::~SdlBackend() {
    for (auto& [id, gc] : controllers_) SDL_GameControllerClose(gc);
    for (auto& [id, js] : joysticks_) SDL_JoystickClose(js);
    list_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

uint64_t SdlBackend::nowMs() {
    if (fixedClock_) return fixedNow_;
    using namespace std::chrono;
    // The static origin is set on the first real-clock call and shared by every instance, so times
    // count from that call.
    static const auto origin = steady_clock::now();
    return uint64_t(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

void SdlBackend::open(const WindowConfig& config) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
    bool touchScreen = false;
    // Touch is reported as supported if any one device is a direct touch screen; touch pads do not
    // count.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        touchScreen = touchScreen || SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT;
    Multitouch::setSupportsTouchEvents(touchScreen);

    if (!hasRealDisplay() && !rendererAlways_) return;  // nothing to show: frames stay in the window bitmap
    // The loop paces frames by the clock and polls timers between them, so
    // presenting must not block on the vertical blank.
    Uint32 rflags = config.hardware ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Lib::trace(std::string("Warning: no renderer (") + SDL_GetError() + "); frames are drawn in software");
        surfaceOnly_ = true;
        return;
    }
    list_ = std::make_unique<ListRenderer>(renderer_);
    SDL_RendererInfo info;
    // This is true only for SDL's software renderer when useRendererAlways was not called; present
    // then rasterises each frame and hands ListRenderer the finished bitmap instead of the draw
    // list.
    rasterise_ =
        !rendererAlways_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Without a renderer the frame is still rasterised, so the window bitmap stays current; it is
// shown only when a real display lacked a renderer.
void SdlBackend::present(DrawList& frame) {
    if (!renderer_) {
        frame.rasterize();
        if (surfaceOnly_) presentToSurface(frame.base());
        return;
    }
    const BitmapData& base = frame.base();
    // The logical size is set only when the frame size changes; for example, an 800×600 stage in a
    // 1600×1200 window is drawn at twice the size.
    if (logicalW_ != base.width() || logicalH_ != base.height()) {
        // The frame is laid out in stage pixels, scaled to the window.
        SDL_RenderSetLogicalSize(renderer_, base.width(), base.height());
        logicalW_ = base.width();
        logicalH_ = base.height();
    }
    if (rasterise_) list_->show(frame.rasterize());
    else list_->draw(frame);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::presentToSurface(const BitmapData& frame) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window || frame.disposed()) return;
    // The surface wraps the frame's pixels without copying them, as tightly packed 32-bit ARGB
    // rows (pitch width × 4), and it is freed right after the blit.
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.data()), frame.width(), frame.height(), 32,
                                           frame.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    // Without blending, the frame's alpha replaces the window's old content instead of mixing with
    // it.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(picture, nullptr, window, nullptr);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(window_);
}

void SdlBackend::useFixedClock() {
    // From zero, not from the real clock: how long start-up took must not
    // shift the frame times of one run against another.
    fixedNow_ = 0;
    fixedClock_ = true;
}

void SdlBackend::waitUntil(uint64_t ms) {
    if (fixedClock_) {
        // The fixed clock only moves forward: from 100, waiting until 116 gives 116, and a later
        // wait until 90 leaves it at 116.
        fixedNow_ = std::max(fixedNow_, ms);
        return;
    }
    const uint64_t now = nowMs();
    if (ms <= now) return;
    // Wakes early when an event arrives; the loop then pumps it.
    SDL_WaitEventTimeout(nullptr, int(std::min<uint64_t>(ms - now, 1000)));
}

void SdlBackend::setFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlBackend::showError(const std::string& caption, const std::string& message) {
    if (hasRealDisplay()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), window_);
}

void SdlBackend::setClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Lib::trace(std::string("Warning: could not copy to the clipboard (") + SDL_GetError() + ")");
}

std::string SdlBackend::getClipboard() {
    // SDL returns an allocated copy that must go back through SDL_free; a null result becomes an
    // empty string.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool SdlBackend::pump(Application& app) {
    app_ = &app;
    // Reset clears app_ when pump leaves by any path, including an exception from a handler.
    struct Reset {
        Application*& p;
        ~Reset() { p = nullptr; }
    } reset{app_};
    // Scripted input for the frame about to be stepped is fed before the real events are polled.
    if (script_) script_->feed(app.frameCount() + 1);
    SDL_Event e;
    while (!closed_ && SDL_PollEvent(&e)) handle(e, app);
    return !closed_;
}

// index is a device index, but pads are keyed by the instance id read from the opened device; a
// device already registered under that id is closed again, so it is never counted twice.
void SdlBackend::openDevice(int index, bool controller) {
    if (controller) {
        SDL_GameController* gc = SDL_GameControllerOpen(index);
        if (!gc) return;
        int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        if (pads_.slotOf(id) >= 0) {
            SDL_GameControllerClose(gc);
            return;
        }
        controllers_.emplace_back(id, gc);
        // A game controller always gets SDL's full standard axis count; a plain joystick gets its
        // own axis count.
        pads_.add(id, true, SDL_CONTROLLER_AXIS_MAX);
    } else {
        SDL_Joystick* js = SDL_JoystickOpen(index);
        if (!js) return;
        int32_t id = SDL_JoystickInstanceID(js);
        if (pads_.slotOf(id) >= 0) {
            SDL_JoystickClose(js);
            return;
        }
        joysticks_.emplace_back(id, js);
        pads_.add(id, false, SDL_JoystickNumAxes(js));
    }
}

// The device is dropped from the router and from whichever list holds it; each loop stops right
// after erasing, so it never uses an invalidated iterator.
void SdlBackend::closeDevice(int32_t instance) {
    pads_.remove(instance);
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->first == instance) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            break;
        }
    }
    for (auto it = joysticks_.begin(); it != joysticks_.end(); ++it) {
        if (it->first == instance) {
            SDL_JoystickClose(it->second);
            joysticks_.erase(it);
            break;
        }
    }
}

namespace {

// SDL buttons map to 0 left, 1 middle, 2 right; any other button (such as the side buttons) gives
// -1 and is ignored.
int mouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_MIDDLE: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        default: return -1;
    }
}

}  // namespace

void SdlBackend::handle(const SDL_Event& e, Application& app) {
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: app.injectFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: app.injectFocus(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // With a renderer the picture is scaled to the window: the stage keeps its size.
                    if (!renderer_) app.injectResize(e.window.data1, e.window.data2);
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& k = e.key.keysym;
            // A key that translateKey cannot map is dropped.
            if (auto info = translateKey(k.sym, k.scancode, k.mod))
                app.injectKey(e.type == SDL_KEYDOWN, info->keyCode, info->charCode, info->location,
                              (k.mod & KMOD_CTRL) != 0, (k.mod & KMOD_ALT) != 0, (k.mod & KMOD_SHIFT) != 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = mouseButton(e.button.button);
            if (b >= 0) app.injectMouseButton(e.type == SDL_MOUSEBUTTONDOWN, b, e.button.x, e.button.y);
            break;
        }
        case SDL_MOUSEMOTION: app.injectMouseMove(e.motion.x, e.motion.y); break;
        case SDL_MOUSEWHEEL: {
            // Flipped wheels report inverted values; negating them keeps the sign meaning the same
            // direction on every device.
            int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // The wheel is placed at the stage's last known mouse position.
            if (delta != 0) app.injectMouseWheel(delta, app.stage().mouseX, app.stage().mouseY);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch screens only; touch pads move the mouse instead.
            if (SDL_GetTouchDeviceType(e.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;
            // SDL gives finger positions from 0 to 1 across the window; on an 800-pixel-wide
            // stage, x = 0.5 becomes 400.
            const double x = double(e.tfinger.x) * app.stage().stageWidth();
            const double y = double(e.tfinger.y) * app.stage().stageHeight();
            // fingers_ pairs each SDL finger with a touch id counting up from 0; ids are never
            // reused within a backend.
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger already held is ignored, as are move and up events
                // for unknown fingers.
                if (it != fingers_.end()) break;
                const bool primary = fingers_.empty();
                const int id = nextTouchId_++;
                fingers_.emplace_back(e.tfinger.fingerId, id);
                app.injectTouch(TouchEvent::TOUCH_BEGIN, id, x, y, primary);
            } else if (it != fingers_.end()) {
                const int id = it->second;
                // The primary touch is whichever finger is first in the list, so once the first
                // finger lifts, the next oldest one is reported as primary.
                const bool primary = it == fingers_.begin();
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
                app.injectTouch(e.type == SDL_FINGERUP ? TouchEvent::TOUCH_END : TouchEvent::TOUCH_MOVE, id, x, y,
                                primary);
            }
            break;
        }
        case SDL_JOYDEVICEADDED:
            // Game controllers also raise this joystick event; they are skipped here and opened
            // through the controller event instead.
            if (!SDL_IsGameController(e.jdevice.which)) openDevice(e.jdevice.which, false);
            break;
        case SDL_CONTROLLERDEVICEADDED: openDevice(e.cdevice.which, true); break;
        case SDL_JOYDEVICEREMOVED: closeDevice(e.jdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closeDevice(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            pads_.controllerButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: pads_.controllerAxis(e.caxis.which, e.caxis.axis, e.caxis.value); break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: pads_.joyButton(e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN); break;
        case SDL_JOYAXISMOTION: pads_.joyAxis(e.jaxis.which, e.jaxis.axis, e.jaxis.value); break;
        case SDL_JOYHATMOTION: pads_.joyHat(e.jhat.which, e.jhat.hat, e.jhat.value); break;
        case SDL_JOYBALLMOTION: pads_.joyBall(e.jball.which, e.jball.ball, e.jball.xrel, e.jball.yrel); break;
        default: break;
    }
}

// ------------------------------------------------------------ entry points

bool hasRealDisplay() {
    // Video is started only to ask for the driver name; if this call started it and the driver is
    // not a real display, it is shut down again, and otherwise it stays running.
    bool started = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        started = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name counts as no display.
    const bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (started && !real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

namespace {

constexpr long kMaxFramesToRun = 10'000'000;  // over 46 hours at 60 frames a second

/// VORNIK_EXIT_AFTER_FRAMES: 0 when unset or empty, else a whole number of
/// frames from 1 to kMaxFramesToRun; anything else gives -1.
long framesToRun() {
    // Examples: "120" gives 120; "0" and "10000001" are out of range; "-5", "+5" and " 5" fail the
    // first-character test; "12abc" leaves unread text; and too many digits make from_chars report
    // an error. Each of these gives -1.
    const char* v = std::getenv("VORNIK_EXIT_AFTER_FRAMES");
    if (!v || !*v) return 0;
    const std::string_view text(v);
    long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    const bool whole =
        text.front() >= '0' && text.front() <= '9' && error == std::errc() && end == text.data() + text.size();
    return whole && n >= 1 && n <= kMaxFramesToRun ? n : -1;
}

bool fixedClockAsked() {
    const char* v = std::getenv("VORNIK_FIXED_CLOCK");
    // Any non-empty value other than "0" turns the fixed clock on.
    return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

int run(const WindowConfig& config, const std::function<void()>& onStart) {
    const long exitAfter = framesToRun();
    if (exitAfter < 0) {
        // A tool waiting for the program to end must not wait for ever.
        std::fprintf(stderr, "VORNIK_EXIT_AFTER_FRAMES must be a whole number of frames from 1 to %ld, not \"%s\"\n",
                     kMaxFramesToRun, std::getenv("VORNIK_EXIT_AFTER_FRAMES"));
        std::fflush(stderr);
        return 2;
    }
    std::string screenshot;
    if (const char* v = std::getenv("VORNIK_SCREENSHOT"); v && *v)
        screenshot = std::filesystem::absolute(v).string();  // before start-up moves the working directory

    // Session is declared before the audio holder, so at return the audio device closes before
    // SDL_Quit runs.
    Session session;
    // The sound device opens once the first frame is shown: the window does
    // not wait for it. Until then the mixer's silent output stands in.
    struct Audio {
        bool opened = false;
        void open() {
            if (!opened) openAudioDevice();  // silence when there is no device
            opened = true;
        }
        ~Audio() { closeAudioDevice(); }
    } audio;
    // The script is declared before the backend and Application, so it outlives the pointer the
    // backend keeps to it.
    std::optional<InputScript> script;
    if (const char* v = std::getenv("VORNIK_INPUT_SCRIPT"); v && *v) script.emplace(InputScript::load(v));
    auto backend = std::make_unique<SdlBackend>();
    if (fixedClockAsked()) backend->useFixedClock();
    if (script) backend->setInputScript(&*script);
    Application app(std::move(backend), config);
    app.start(onStart);
    long shotFrame = 0;
    while (app.step()) {
        // frameCount becomes positive only after the first step, so the device opens after the
        // first frame; open() tries only once, even when it fails.
        if (app.frameCount() > 0) audio.open();
        // A picture is taken only once per new frame count.
        if (script && app.frameCount() != shotFrame) {
            shotFrame = app.frameCount();
            script->shoot(shotFrame, app);
        }
        // Returning here destroys the application, the audio holder and the session in reverse
        // order of declaration.
        if (exitAfter > 0 && app.frameCount() >= exitAfter) {
            if (!screenshot.empty()) savePng(app.windowBitmap(), screenshot);
            return 0;
        }
        app.idle();
    }
    // The loop ends when step returns false, for example after the window is closed; the
    // application's exit status is returned.
    return app.exitStatus();
}

int guard(const std::function<int()>& body) {
    std::string message;
    try {
        return body();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    std::fprintf(stderr, "Fatal Error : %s\n", message.c_str());
    std::fflush(stderr);
    // The box has no parent window, because the window may already be gone or may never have been
    // made.
    if (hasRealDisplay()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr);
    return 1;
}

}  // namespace platform::sdl
