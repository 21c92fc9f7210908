/*
 * Runs the game loop and owns the switching between scenes. The constructor writes the VNK globals
 * and listens for ADDED_TO_STAGE. onStage runs once: it configures the stage, enables input,
 * checks the scene and calls init(). It then starts either a fixed-step timer (onTimer) or a
 * per-frame ENTER_FRAME handler (onEnterFrame). Each tick runs update (scene lists, pending
 * switch, global and scene tweens, scene update, screen) and then render, and stores the update,
 * render and whole-tick durations in VNK. pushScene, popScene and set_scene only edit the _scenes
 * deque; checkScene makes its front current through switchTo. Times are milliseconds from clock().
 */
#include "vornik/Engine.h"

#include <cmath>
#include <stdexcept>

#include "platform/Lib.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/utils/Draw.h"
#include "vornik/utils/Input.h"

namespace vornik {

namespace {

double clock() { return platform::Lib::getTimer(); }

bool isBuffer() { return VNK::renderMode == RenderMode::BUFFER; }

}  // namespace

Engine::Engine(int width, int height, double frameRate, bool fixed, std::optional<RenderMode> renderMode)
    : _scene(std::make_shared<Scene>()), baseWidth_(width), baseHeight_(height) {
    VNK::bounds = platform::Rectangle(0, 0, width, height);
    VNK::assignedFrameRate = frameRate;
    VNK::height = height;
    VNK::fixed = fixed;
    VNK::engine = this;
    VNK::width = width;

    VNK::renderMode = renderMode.value_or(RenderMode::HARDWARE);
    if (VNK::screen) VNK::screen->init();
    else VNK::screen = std::make_unique<Screen>();

    // A seed of 0 counts as unset and is replaced by the platform's random number scaled by
    // 2147483647.
    if (VNK::randomSeed == 0) {
        int v = toInt(platform::System::random() * 2147483647.0);
        VNK::set_randomSeed(v);
    }

    VNK::entity = std::make_shared<Entity>();
    // Input state belongs to the running engine: nothing held under an
    // earlier one carries over.
    utils::Input::reset();
    // In seconds, the unit VNK::timeFlag compares it with.
    VNK::_time = clock() / 1000.0;

    maxElapsed = 0.0333;
    paused = false;
    maxFrameSkip = 5;
    tickRate = 4;
    _frameList.clear();
    // render pushes before it trims, so the list briefly holds 11 durations.
    _frameList.reserve(11);
    _delta = _systemTime = _frameLast = 0;
    _frameListSum = 0;

    // The listener id is kept so onStage can remove this listener once it has run.
    addedToStageId_ = addEventListener(platform::Event::ADDED_TO_STAGE, [this](platform::Event& e) { onStage(e); });
}

Engine::~Engine() {
    _timer.reset();
    if (VNK::engine == this) {
        // Leave no global pointing into this engine or its scenes.
        if (VNK::screen && VNK::screen->sprite()->parent() == this) removeChild(*VNK::screen->sprite());
        VNK::engine = nullptr;
        VNK::stage = nullptr;
        VNK::useDefaultCamera();
    }
}

void Engine::attachToRoot() { platform::Lib::current().addChild(shared_from_this()); }

void Engine::onStage(platform::Event&) {
    // A second ADDED_TO_STAGE (the engine re-added) must not repeat the start-up or add a second
    // loop driver.
    if (onStageDone_) return;
    onStageDone_ = true;
    removeEventListener(platform::Event::ADDED_TO_STAGE, addedToStageId_);
    VNK::stage = stage();
    setStageProperties();
    utils::Input::enable();
    checkScene();
    utils::Draw::init();
    init();
    // Milliseconds per logic step: 60 fps gives 16.67 ms.
    _rate = 1000 / VNK::assignedFrameRate;
    if (VNK::fixed) {
        // The backlog cap: with 16.67 ms steps and maxFrameSkip 5 it is 100 ms, so one tick runs
        // at most six steps.
        _skip = _rate * (maxFrameSkip + 1);
        _last = _prev = clock();
        _timer = std::make_unique<platform::Timer>(tickRate, [this] { onTimer(); });
    } else {
        _last = clock();
        addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { onEnterFrame(e); });
    }
}

void Engine::setStageProperties() {
    platform::Stage& s = *VNK::stage;
    s.frameRate = VNK::assignedFrameRate;
    s.align = platform::StageAlign::TOP_LEFT;
    s.quality = platform::StageQuality::HIGH;
    s.scaleMode = platform::StageScaleMode::NO_SCALE;
    s.set_displayState(platform::StageDisplayState::NORMAL);
    VNK::windowWidth = s.stageWidth();
    VNK::windowHeight = s.stageHeight();
    resize();

    // The stage may outlive the engine: its listeners hold the engine weakly.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    // Runs f only while the engine is still alive.
    auto with = [self](auto&& f) {
        if (auto p = self.lock()) f(static_cast<Engine&>(*p));
    };
    s.addEventListener(platform::Event::RESIZE, [with](platform::Event&) { with([](Engine& e) { e.resize(); }); });
    s.addEventListener(platform::Event::ACTIVATE, [with](platform::Event&) {
        with([](Engine& e) {
            VNK::focused = true;
            e.focusGained();
            if (e._scene) e._scene->focusGained();
        });
    });
    s.addEventListener(platform::Event::DEACTIVATE, [with](platform::Event&) {
        with([](Engine& e) {
            VNK::focused = false;
            e.focusLost();
            if (e._scene) e._scene->focusLost();
        });
    });
    // Accepts an orientation only if it is listed in VNK::orientations. Both the game size and the
    // base size are swapped, so a 704x400 game becomes 400x704 and resize rescales it.
    s.shouldRotateInterface = [with](int orientation) {
        bool accepted = false;
        with([&](Engine& e) {
            if (VNK::indexOf(VNK::orientations, orientation) < 0) return;
            std::swap(VNK::width, VNK::height);
            std::swap(e.baseWidth_, e.baseHeight_);
            e.resize();
            accepted = true;
        });
        return accepted;
    };
}

void Engine::resize() {
    platform::Stage* s = VNK::stage;
    if (!s) return;
    int sw = s->stageWidth(), sh = s->stageHeight();
    // A window of no size (minimised) keeps the game size it had.
    if (sw <= 0 || sh <= 0) return;
    // The game keeps the size the engine was made with over the screen's own
    // scale; the window only stretches the picture (scaleX, scaleY).
    if (baseWidth_ == 0) baseWidth_ = sw;
    if (baseHeight_ == 0) baseHeight_ = sh;
    VNK::windowWidth = sw;
    VNK::windowHeight = sh;
    // A 1408x1408 window over a 704x704 base gives scale 2 on each axis.
    VNK::screen->set_scaleX(double(sw) / baseWidth_);
    VNK::screen->set_scaleY(double(sh) / baseHeight_);
    VNK::resize(sw, sh);
}

void Engine::onEnterFrame(platform::Event&) {
    double t = clock();
    _gameTime = t;
    _time = t;
    VNK::_systemTime = t - _systemTime;
    _updateTime = _time;

    // Seconds since the last frame, capped: a 50 ms gap gives 0.05, which is cut to 0.0333 and
    // then multiplied by the time scale VNK::rate.
    VNK::elapsed = (_time - _last) / 1000;
    if (VNK::elapsed > maxElapsed) VNK::elapsed = maxElapsed;
    VNK::elapsed *= VNK::rate;
    _last = _time;

    if (!paused) update();
    if (VNK::consoleEnabled()) VNK::_console->update();
    utils::Input::update();

    t = clock();
    _renderTime = t;
    _time = t;
    VNK::_updateTime = t - _updateTime;

    // While paused, _frameLast follows the clock so the paused span is not counted as one long
    // frame after resuming.
    if (paused) _frameLast = _time;
    else render();

    t = clock();
    _systemTime = t;
    _time = t;
    VNK::_renderTime = t - _renderTime;
    VNK::_gameTime = _time - _gameTime;
}

void Engine::onTimer() {
    _time = clock();
    // Time accumulates across timer ticks, and nothing runs until a full step's worth is waiting.
    _delta += _time - _last;
    _last = _time;
    if (_rate > _delta) return;

    _gameTime = toInt(_time);
    VNK::_systemTime = _time - _systemTime;
    if (_delta > _skip) _delta = _skip;

    // With _rate 16.67 and _delta 40, two steps run and 6.67 ms carry over to the next tick.
    while (_delta >= _rate) {
        VNK::elapsed = _rate * VNK::rate * 0.001;
        _updateTime = _time;
        _delta -= _rate;
        _prev = _time;
        if (!paused) update();
        if (VNK::consoleEnabled()) VNK::_console->update();
        utils::Input::update();
        _time = clock();
        VNK::_updateTime = _time - _updateTime;
    }

    _renderTime = _time;
    if (!paused) render();

    double t = clock();
    _systemTime = t;
    _time = t;
    VNK::_renderTime = t - _renderTime;
    VNK::_gameTime = _time - _gameTime;
}

void Engine::update() {
    // The local copy keeps this scene alive even if checkScene switches away from it.
    std::shared_ptr<Scene> scene = _scene;
    scene->updateLists();
    checkScene();
    if (VNK::tweener->active && VNK::tweener->get_hasTween()) VNK::tweener->updateTweens();
    // Read again because checkScene may have made another scene current.
    scene = _scene;
    if (scene->active) {
        if (scene->get_hasTween()) scene->updateTweens();
        scene->update();
    }
    scene->updateLists(false);
    VNK::screen->update();
}

void Engine::render() {
    if (VNK::screen->needsResize) VNK::resize(VNK::windowWidth, VNK::windowHeight);

    double t = clock();
    // The first rendered frame measures from now, so its duration comes out near 0.
    if (_frameLast == 0) _frameLast = t;

    if (isBuffer()) {
        VNK::screen->swap();
        VNK::screen->refresh();
    }
    utils::Draw::resetTarget();
    std::shared_ptr<Scene> scene = _scene;
    if (scene->visible) scene->render();
    if (isBuffer()) VNK::screen->redraw();

    t = clock();
    // This is a rolling window of the last 10 durations. Ten frames of 16 ms sum to 160, which
    // gives 1000 / 16 = 62.5 fps.
    int d = toInt(t - _frameLast);
    _frameList.push_back(d);
    _frameListSum += d;
    if (_frameList.size() > 10) {
        _frameListSum -= _frameList.front();
        _frameList.erase(_frameList.begin());
    }
    // Infinite while the summed frame times are 0 ms.
    VNK::frameRate = 1000 / (double(_frameListSum) / double(_frameList.size()));
    _frameLast = t;
}

void Engine::checkScene() {
    // Nothing switches when the stack is empty or its top is already the current scene.
    if (!_scene || _scenes.empty() || _scenes.front() == _scene) return;
    switchTo(_scenes.front());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): ending the old scene may change the stack it came from
void Engine::switchTo(std::shared_ptr<Scene> next) {
    std::shared_ptr<Scene> old = _scene;
    // The old scene ends and flushes its lists before its sprite leaves the display list. Its
    // tweens are cleared only when autoClear is set.
    old->end();
    old->updateLists();
    if (old->autoClear && old->get_hasTween()) old->clearTweens();
    if (old->sprite && old->sprite->parent() == this) removeChild(*old->sprite);

    _scene = next;
    if (next->sprite) addChild(next->sprite);
    // From here on, VNK::camera points at the new scene's own camera member.
    VNK::camera = &next->camera;

    // Lists are flushed before begin() and again after it, so entities added in begin() are in
    // place before the first update.
    next->updateLists();
    next->begin();
    next->updateLists();
}

void Engine::pushScene(std::shared_ptr<Scene> value) {
    if (!value) throw std::invalid_argument("Engine::pushScene: the scene is null");
    _scenes.push_front(std::move(value));
}

std::shared_ptr<Scene> Engine::popScene() {
    if (_scenes.empty()) return nullptr;
    std::shared_ptr<Scene> top = _scenes.front();
    _scenes.pop_front();
    return top;
}

std::shared_ptr<Scene> Engine::get_scene() const { return _scene; }

std::shared_ptr<Scene> Engine::set_scene(std::shared_ptr<Scene> value) {
    if (!value) throw std::invalid_argument("Engine::set_scene: the scene is null");
    // Setting the current scene again leaves the stack untouched.
    if (value == _scene) return value;
    // The top is replaced rather than buried; the switch waits for the next checkScene.
    if (!_scenes.empty()) popScene();
    pushScene(std::move(value));
    return _scene;
}

// ---- By-name members ------------------------------------------------------------

const MemberTable& Engine::members() const {
    using M = Members<Engine>;
    // One table, built on first use, serves every engine instance.
    static const MemberTable table({
        M::field("paused", &Engine::paused),
        M::field("maxElapsed", &Engine::maxElapsed),
        M::field("maxFrameSkip", &Engine::maxFrameSkip),
        M::field("tickRate", &Engine::tickRate),
        M::property("scene", &Engine::get_scene),
        M::constant("_scene", &Engine::_scene),
        M::object("_scenes", &Engine::_scenes),
        M::constant("_delta", &Engine::_delta),
        M::constant("_time", &Engine::_time),
        M::constant("_last", &Engine::_last),
        M::object("_timer", &Engine::_timer),
        M::constant("_rate", &Engine::_rate),
        M::constant("_skip", &Engine::_skip),
        M::constant("_prev", &Engine::_prev),
        M::constant("_updateTime", &Engine::_updateTime),
        M::constant("_renderTime", &Engine::_renderTime),
        M::constant("_gameTime", &Engine::_gameTime),
        M::constant("_systemTime", &Engine::_systemTime),
        M::constant("_frameLast", &Engine::_frameLast),
        M::constant("_frameListSum", &Engine::_frameListSum),
        M::object("_frameList", &Engine::_frameList),
    });
    return table;
}

}  // namespace vornik
