// VNK: the engine-wide state; the scene, screen, stage and camera; volume
// and pan; the time flag; the console.

#include "vornik/VNK.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/Lib.h"
#include "platform/Sound.h"
#include "platform/geom.h"
#include "vornik/Engine.h"
#include "vornik/Numbers.h"
#include "vornik/Screen.h"
#include "vornik/Tweener.h"
#include "vornik/debug/Console.h"

namespace vornik {

const double VNK::NUMBER_MAX_VALUE = 179 * std::pow(10.0, 306);

// Each static from here down is put back to this same starting value by resetForTests, so a new
// static needs a matching line there.
int VNK::width = 0;
int VNK::height = 0;
int VNK::windowWidth = 0;
int VNK::windowHeight = 0;
bool VNK::fixed = false;
double VNK::frameRate = 0;
double VNK::assignedFrameRate = 0;
double VNK::elapsed = 0;
double VNK::rate = 1;
std::unique_ptr<Screen> VNK::screen;
std::shared_ptr<platform::BitmapData> VNK::buffer;
platform::Rectangle VNK::bounds;
namespace {
// The font name is kept as a constant so that resetForTests can restore defaultFont to exactly the
// text it held at load.
constexpr const char* kDefaultFont = "font/04B_03__.ttf";
/// The camera in use before any scene has become current.
platform::Point defaultCamera;
}  // namespace
std::string VNK::defaultFont = kDefaultFont;
// camera starts out aimed at defaultCamera. useDefaultCamera and resetForTests aim it back there,
// and setCamera and resetCamera write through whatever camera currently points to.
platform::Point* VNK::camera = &defaultCamera;
// The global tweener is built during static initialisation, so tweens can be added before any
// engine exists.
std::shared_ptr<Tweener> VNK::tweener = std::make_shared<Tweener>();
bool VNK::focused = false;
double VNK::halfWidth = 0;
double VNK::halfHeight = 0;
std::vector<int> VNK::orientations;
std::optional<RenderMode> VNK::renderMode;
int VNK::randomSeed = 0;
std::unique_ptr<debug::Console> VNK::_console;
double VNK::_time = 0;
double VNK::_updateTime = 0;
double VNK::_renderTime = 0;
double VNK::_gameTime = 0;
double VNK::_systemTime = 0;
std::unordered_map<std::string, std::shared_ptr<platform::BitmapData>> VNK::_bitmap;
int VNK::_seed = 0;
double VNK::_volume = 1;
double VNK::_pan = 0;
platform::SoundTransform VNK::_soundTransform;
platform::Stage* VNK::stage = nullptr;
Engine* VNK::engine = nullptr;
platform::Point VNK::point;
platform::Point VNK::point2;
platform::Point VNK::zero;
platform::Rectangle VNK::rect;
platform::Matrix VNK::matrix;
std::shared_ptr<platform::Sprite> VNK::sprite = std::make_shared<platform::Sprite>();
std::shared_ptr<Entity> VNK::entity;

void VNK::resetForTests() {
    // The console and the screen go first: they take their sprites off the stage.
    _console.reset();
    screen.reset();
    width = height = windowWidth = windowHeight = 0;
    fixed = false;
    frameRate = assignedFrameRate = elapsed = 0;
    rate = 1;
    buffer.reset();
    bounds = {};
    defaultFont = kDefaultFont;
    defaultCamera = {};
    // defaultCamera is zeroed before camera is aimed back at it, so any scene camera left over
    // from a test is dropped and the restored camera reads (0, 0).
    camera = &defaultCamera;
    // The old tweener is replaced rather than cleared; once nobody else shares it, destroying it
    // takes every tween out of its list.
    tweener = std::make_shared<Tweener>();
    focused = false;
    halfWidth = halfHeight = 0;
    orientations.clear();
    renderMode.reset();
    randomSeed = 0;
    _time = _updateTime = _renderTime = _gameTime = _systemTime = 0;
    _bitmap.clear();
    _seed = 0;
    _volume = 1;
    _pan = 0;
    _soundTransform = {};
    stage = nullptr;
    engine = nullptr;
    point = point2 = zero = {};
    rect = {};
    matrix = {};
    sprite = std::make_shared<platform::Sprite>();
    entity.reset();
}

// ---- Scene, screen and stage -------------------------------------------------

std::shared_ptr<Scene> VNK::get_scene() { return engine ? engine->get_scene() : nullptr; }

std::shared_ptr<Scene> VNK::set_scene(std::shared_ptr<Scene> value) {
    // Reading the scene without an engine gives null, but setting one throws, because there is
    // nothing to hand it to.
    if (!engine) throw std::logic_error("VNK::set_scene needs an engine");
    return engine->set_scene(std::move(value));
}

RenderMode VNK::set_renderMode(RenderMode value) {
    renderMode = value;
    // An existing screen is re-initialised in place, so a Screen pointer taken earlier stays
    // valid; only the first call builds one.
    if (screen) screen->init();
    else screen = std::make_unique<Screen>();
    return value;
}

namespace {

/// Window pixels over full scale, truncated, but a quotient that misses a
/// whole number only by rounding error (800 / (800 / 352)) counts as that number.
int gameSize(int window, double fullScale) {
    // Example: a window of 800 over a scale of 800 / 352 may come out as 351.99999999999994, and
    // truncating that would give 351. The tolerance, about 3.5e-7 here, counts it as 352.
    const double q = window / fullScale;
    const double nearest = std::round(q);
    // The tolerance grows with q for large quotients and stays at 1e-9 for quotients below 1.
    if (std::abs(q - nearest) <= 1e-9 * std::max(1.0, std::abs(q))) return toInt(nearest);
    return toInt(q);
}

}  // namespace

void VNK::resize(int w, int h) {
    if (!screen) throw std::logic_error("VNK::resize needs the screen");
    // Each axis uses its own full scale, so the game width and height can shrink by different
    // factors.
    width = gameSize(w, screen->get_fullScaleX());
    height = gameSize(h, screen->get_fullScaleY());
    // The half sizes and bounds are derived before screen->resize, so the screen sees the new game
    // size.
    halfWidth = width * 0.5;
    halfHeight = height * 0.5;
    bounds.width = width;
    bounds.height = height;
    screen->resize();
}

void VNK::resizeStage(int w, int h) {
    if (!stage) throw std::logic_error("VNK::resizeStage needs the stage");
    // The stage is resized first, then the game size is derived from the same window size.
    stage->resize(w, h);
    resize(w, h);
}

// With no stage this reads as not fullscreen, while setting the value throws.
bool VNK::get_fullscreen() { return stage && stage->get_displayState() == platform::StageDisplayState::FULL_SCREEN; }

bool VNK::set_fullscreen(bool value) {
    if (!stage) throw std::logic_error("VNK::set_fullscreen needs the stage");
    stage->set_displayState(value ? platform::StageDisplayState::FULL_SCREEN : platform::StageDisplayState::NORMAL);
    return value;
}

// ---- Camera -------------------------------------------------------------------

void VNK::setCamera(double x, double y) {
    // This writes through the pointer, so after a scene switch it moves that scene's own camera
    // point.
    camera->x = x;
    camera->y = y;
}

void VNK::useDefaultCamera() { camera = &defaultCamera; }

void VNK::resetCamera() {
    camera->x = 0;
    camera->y = 0;
}

// ---- Volume and pan -------------------------------------------------------------

double VNK::set_volume(double value) {
    // Volume is floored at 0 but has no upper bound: -0.5 gives 0, and 2 stays 2.
    double v = value < 0 ? 0 : value;
    // An unchanged value returns early without touching _soundTransform.
    if (v == _volume) return v;
    _volume = v;
    _soundTransform.volume = v;
    return _volume;
}

double VNK::set_pan(double value) {
    // Pan is clamped to -1 .. 1: 1.5 gives 1.
    double v = value < -1 ? -1 : (value > 1 ? 1 : value);
    if (v == _pan) return v;
    _pan = v;
    _soundTransform.pan = v;
    return _pan;
}

// ---- Time -----------------------------------------------------------------------

// timeFlag and the engine's constructor both read the application clock in
// seconds, so the first flag after start-up measures from the engine's birth.
double VNK::timeFlag() {
    // The timer reads milliseconds, so 2500 becomes 2.5 seconds; the result is the gap since the
    // stored reference.
    double t = platform::Lib::getTimer() / 1000.0;
    double r = t - _time;
    // Each call moves the reference, so two calls in a row measure only the time between them.
    _time = t;
    return r;
}

double VNK::set_time(double value) {
    // This moves the reference without reading the clock; the next timeFlag measures from value.
    _time = value;
    return value;
}

// ---- Console --------------------------------------------------------------------

debug::Console& VNK::get_console() {
    // The console is created on first request; until then consoleEnabled is false and log and
    // watch do nothing.
    if (!_console) _console = std::make_unique<debug::Console>();
    return *_console;
}

bool VNK::consoleEnabled() { return _console != nullptr; }

void VNK::logValues(const std::vector<MemberValue>& values) {
    // When no console exists the values are dropped; logging never creates the console.
    if (_console) _console->log(values);
}

void VNK::watchValues(const std::vector<MemberValue>& values) {
    if (_console) _console->watch(values);
}

}  // namespace vornik
