/*
 * Drives one Application at a time. The constructor builds the stage and window picture and makes
 * the object current, and start() opens the backend window. Each step() then pumps input through
 * the inject* calls, runs due timers and, when the pace allows, dispatches "enterFrame" and
 * renders. Timers attach to the current application when made and are polled in order; removing
 * one during a poll only nulls its slot, which is compacted when the poll ends. Pointer input goes
 * to the topmost hit display object or else the stage; keyboard, joystick, focus and resize input
 * go to the stage.
 */
#include "platform/Application.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Sound.h"

namespace platform {

namespace {

// The one running application. It is set at the end of the constructor and cleared only by that
// same application's destructor.
Application* g_current = nullptr;

const std::string& enterFrameType() {
    static const std::string type = Event::ENTER_FRAME;
    return type;
}

}  // namespace

// ---------------------------------------------------------------- Timer

Timer::Timer(double delayMs, std::function<void()> run) : delayMs_(delayMs), run_(std::move(run)) {
    // A timer can only be made while an application exists; it attaches to that one and its first
    // tick counts from now.
    if (!Application::exists()) throw std::logic_error("Timer: no application is running");
    Application::current().addTimer(this);
}

Timer::~Timer() {
    // app_ is null once the timer was removed or its application destroyed, so no call reaches a
    // dead application.
    if (app_) app_->removeTimer(this);
}

void Timer::stop() { running_ = false; }

// ---------------------------------------------------------- Application

Application::Application(std::unique_ptr<Backend> backend, WindowConfig config)
    : backend_(std::move(backend)), config_(std::move(config)) {
    if (!backend_) throw std::invalid_argument("Application: no backend");
    // Only one application may exist at a time, since current() and every Timer rely on the single
    // g_current.
    if (g_current) throw std::logic_error("Application: another application is already running");
    stage_ = std::make_shared<Stage>(config_.width, config_.height, config_.background);
    stage_->frameRate = config_.frameRate;
    // The background colour gets a fully opaque alpha byte, e.g. 0x123456 becomes 0xFF123456.
    window_ = std::make_unique<BitmapData>(config_.width, config_.height, false, 0xFF000000u | config_.background);
    frame_.begin(*window_, config_.background);
    startMs_ = backend_->nowMs();
    nextFrame_ = double(startMs_);
    // Made current last, so a constructor that throws leaves no half-built application current.
    g_current = this;
}

Application::~Application() {
    // Detaching the timers first keeps their destructors from calling removeTimer on this
    // destroyed object.
    for (Timer* t : timers_)
        if (t) t->app_ = nullptr;
    timers_.clear();
    // The stage may outlive the application through stagePtr(), so the callback that captures this
    // is dropped.
    if (stage_) stage_->onDisplayStateRequest = nullptr;
    if (g_current == this) g_current = nullptr;
}

Application& Application::current() {
    if (!g_current) throw std::logic_error("No application is running");
    return *g_current;
}

bool Application::exists() { return g_current != nullptr; }

void Application::start(const std::function<void()>& onStart) {
    if (started_) throw std::logic_error("Application: already started");
    backend_->open(config_);
    stage_->onDisplayStateRequest = [this](StageDisplayState state) {
        backend_->setFullscreen(state != StageDisplayState::NORMAL);
    };
    started_ = true;
    // Restarts the pacing clock so the first frame is due on the first step(), however long the
    // window took to open.
    nextFrame_ = double(backend_->nowMs());
    if (onStart) onStart();
}

double Application::frameInterval() const {
    double rate = stage_->frameRate;
    // A frame rate of zero, below zero or NaN falls back to the configured rate, then to 60. For
    // example, 0 and 0 give 1000 / 60, about 16.7 ms.
    if (!(rate > 0)) rate = config_.frameRate;
    if (!(rate > 0)) rate = 60;
    return 1000.0 / rate;
}

bool Application::step() {
    if (!started_) throw std::logic_error("Application: step() before start()");
    if (quit_) return false;
    // A false pump means the window closed; quit_ then makes every later call return false at
    // once.
    if (!backend_->pump(*this)) {
        quit_ = true;
        return false;
    }
    pumpSoundEvents();
    pollTimers();
    // Input listeners and timer callbacks may have called quit(), which must stop the frame from
    // being drawn.
    if (quit_) return false;
    if (double(backend_->nowMs()) >= nextFrame_) frame();
    return !quit_;
}

void Application::frame() {
    const double interval = frameInterval();
    const double now = double(backend_->nowMs());
    // Example with a 16.7 ms interval and nextFrame_ at 100: a frame at now 105 schedules 116.7. A
    // frame at now 140 would give 116.7, already past, so 156.7 is used instead. A call before the
    // due time restarts the cadence from now.
    if (now >= nextFrame_) {
        // Keep the cadence, but never replay frames that were missed.
        nextFrame_ += interval;
        if (nextFrame_ <= now) nextFrame_ = now + interval;
    } else {
        nextFrame_ = now + interval;
    }
    ++frames_;
    dispatchEnterFrame();
    renderFrame();
}

void Application::dispatchEnterFrame() {
    // Snapshot the objects that listen first: listeners may change the display list.
    frameTargets_.clear();
    const std::string& type = enterFrameType();
    // A generic lambda that recurses by taking itself as its first argument; parents are visited
    // before children, and children in index order.
    auto visit = [&](auto& self, DisplayObject& obj) -> void {
        if (obj.hasEventListener(type)) {
            // Only objects owned by a shared_ptr can be kept. Holding the pointer keeps a listener
            // alive even if an earlier listener removes it from the display list.
            if (auto sp = obj.weak_from_this().lock()) frameTargets_.push_back(std::move(sp));
        }
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&obj)) {
            for (int i = 0; i < c->numChildren(); ++i)
                if (DisplayObject* child = c->getChildAt(i)) self(self, *child);
        }
    };
    visit(visit, *stage_);
    for (auto& target : frameTargets_) {
        Event event(type);
        // Broadcast: delivered to each listener directly, no capture or bubbling.
        target->EventDispatcher::dispatchEvent(event);
    }
    frameTargets_.clear();
}

void Application::renderFrame() {
    // The window follows the stage, however the stage was resized.
    const int w = stage_->stageWidth(), h = stage_->stageHeight();
    // A zero or negative stage size keeps the old window picture.
    if (w > 0 && h > 0 && (w != window_->width() || h != window_->height()))
        window_ = std::make_unique<BitmapData>(w, h, false, 0xFF000000u | config_.background);
    frame_.setBitmapQuads(backend_->scalesBitmaps());
    stage_->renderTo(frame_, *window_);
    backend_->present(frame_);
}

int Application::run() {
    if (!started_) start({});
    while (step()) idle();
    return status_;
}

void Application::idle() {
    const uint64_t now = backend_->nowMs();
    double next = nextFrame_;
    // Wakes for whichever comes first: the next frame or the due time of any running timer.
    for (Timer* t : timers_)
        if (t && t->running_) next = std::min(next, t->next_);
    // Wake at least every 50 ms so that the window stays responsive.
    next = std::min(next, double(now) + 50);
    // Rounded up so the wake never comes before the due time; nothing is waited for when something
    // is already due.
    if (next > double(now)) backend_->waitUntil(uint64_t(std::ceil(next)));
}

void Application::quit(int status) {
    quit_ = true;
    status_ = status;
}

// ---------------------------------------------------------------- timers

void Application::addTimer(Timer* timer) {
    timer->app_ = this;
    // A delay of zero or below counts as 1 ms, so such a timer runs at most once per millisecond
    // instead of on every poll.
    timer->next_ = double(backend_->nowMs()) + std::max(timer->delayMs_, 1.0);
    timers_.push_back(timer);
}

void Application::removeTimer(Timer* timer) {
    auto it = std::find(timers_.begin(), timers_.end(), timer);
    if (it == timers_.end()) return;
    timer->app_ = nullptr;
    // Erasing would shift the entries the running poll indexes, so the slot is nulled instead.
    if (pollingTimers_) *it = nullptr;  // compacted when the poll ends
    else timers_.erase(it);
}

void Application::pollTimers() {
    // A callback that calls pollTimers itself gets no nested poll.
    if (pollingTimers_) return;
    // Clears the flag and drops nulled slots when the poll ends, even when a callback throws.
    struct Guard {
        Application& app;
        ~Guard() {
            app.pollingTimers_ = false;
            app.timers_.erase(std::remove(app.timers_.begin(), app.timers_.end(), nullptr), app.timers_.end());
        }
    } guard{*this};
    pollingTimers_ = true;
    const double now = double(backend_->nowMs());
    // Timers created by a callback wait for the next poll.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i];
        if (!t || !t->running_ || now < t->next_) continue;
        const double delay = std::max(t->delayMs_, 1.0);
        // With a delay of 10 and next_ at 100, a poll at 103 sets 110. A poll at 135 would give
        // 110, already past, so next_ becomes 145.
        t->next_ += delay;
        if (t->next_ <= now) t->next_ = now + delay;  // late: run once, do not catch up
        if (t->run_) t->run_();
    }
}

// ----------------------------------------------------------------- input

std::shared_ptr<DisplayObject> Application::mouseTarget(double x, double y) {
    stage_->mouseX = x;
    stage_->mouseY = y;
    return hitTarget(x, y);
}

std::shared_ptr<DisplayObject> Application::hitTarget(double x, double y) {
    DisplayObject* hit = stage_->hitTarget(x, y);
    std::shared_ptr<DisplayObject> target = hit ? hit->weak_from_this().lock() : nullptr;
    // Falls back to the stage when nothing is hit or the hit object is not owned by a shared_ptr,
    // so a target always exists.
    return target ? target : std::static_pointer_cast<DisplayObject>(stage_);
}

namespace {

// Fills in a mouse or touch event's point in the target's coordinates.
template <class PointerEvent>
void setLocal(PointerEvent& e, DisplayObject& target) {
    Point local = target.globalToLocal(Point(e.stageX, e.stageY));
    e.localX = local.x;
    e.localY = local.y;
}

}  // namespace

void Application::injectKey(bool down, unsigned keyCode, unsigned charCode, int location, bool ctrl, bool alt,
                            bool shift) {
    KeyboardEvent event(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, charCode, keyCode, location, ctrl, alt,
                        shift);
    stage_->dispatchEvent(event);
}

void Application::injectMouseButton(bool down, int button, double x, double y) {
    static const char* const downTypes[] = {MouseEvent::MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_DOWN,
                                            MouseEvent::RIGHT_MOUSE_DOWN};
    static const char* const upTypes[] = {MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_UP,
                                          MouseEvent::RIGHT_MOUSE_UP};
    // Buttons outside 0 to 2 are ignored.
    if (button < 0 || button > 2) return;
    // Updated before dispatching, so this event and later moves report the left button's new
    // state.
    if (button == 0) leftButtonDown_ = down;
    std::shared_ptr<DisplayObject> target = mouseTarget(x, y);
    // A left press gives the focus to what it lands on, or takes it away.
    if (button == 0 && down) stage_->set_focus(target->takesFocus() ? target.get() : nullptr);
    MouseEvent event(down ? downTypes[button] : upTypes[button], x, y, 0, leftButtonDown_);
    setLocal(event, *target);
    target->dispatchEvent(event);
    // Only the left button records presses and produces clicks.
    if (button != 0) return;
    if (down) {
        mouseDownTarget_ = target;
        return;
    }
    // "click" when the button went down and up over the same object.
    std::shared_ptr<DisplayObject> pressed = mouseDownTarget_.lock();
    mouseDownTarget_.reset();
    // No click is sent when the pressed object has gone, differs from the one released over, or
    // has left the stage.
    if (pressed != target || !target->stage()) return;
    MouseEvent click(MouseEvent::CLICK, x, y, 0, false);
    setLocal(click, *target);
    target->dispatchEvent(click);
}

void Application::injectMouseMove(double x, double y) {
    std::shared_ptr<DisplayObject> target = mouseTarget(x, y);
    MouseEvent event(MouseEvent::MOUSE_MOVE, x, y, 0, leftButtonDown_);
    setLocal(event, *target);
    target->dispatchEvent(event);
}

void Application::injectMouseWheel(int delta, double x, double y) {
    std::shared_ptr<DisplayObject> target = mouseTarget(x, y);
    MouseEvent event(MouseEvent::MOUSE_WHEEL, x, y, delta, leftButtonDown_);
    setLocal(event, *target);
    target->dispatchEvent(event);
}

void Application::injectTouch(const std::string& type, int id, double x, double y, bool primary) {
    // Touches find their target without moving the stage's mouse position.
    std::shared_ptr<DisplayObject> target = hitTarget(x, y);
    TouchEvent event(type, id, x, y, primary);
    setLocal(event, *target);
    target->dispatchEvent(event);
}

void Application::injectJoystick(JoystickEvent& event) { stage_->dispatchEvent(event); }

void Application::injectFocus(bool gained) {
    Event event(gained ? Event::ACTIVATE : Event::DEACTIVATE);
    stage_->dispatchEvent(event);
}

void Application::injectResize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // A zero or negative size, or the size the stage already has, sends no resize.
    if (width == stage_->stageWidth() && height == stage_->stageHeight()) return;
    stage_->resize(width, height);
}

}  // namespace platform
